#pragma once
// A restaurant company with the masters a sale needs, and a sale document on an in-memory grid
// and touch footer, for the point-of-sale engine's tests on every engine.
#include "EmpresaProva.h"
#include "VQ.Operacions.TPC.h"
#include "Z72.Util.Text.h"

#include <memory>

class VendaTPVProva : public empresaprova::EmpresaProva {
protected:
    void SetUp() override;
    void TearDown() override;

    // The company's settings and masters of a sale (the fixture's, on the company open now).
    void CreaMestres();
    // A new model on a fresh grid of rows rows (restaurant product unless retail).
    void NouModel(tModus parModus = moTactilExecucio, int parFiles = 1);
    // Types a code into row parFila (growing the grid) and, when given, its quantity.
    bool Entra(int parFila, const QString& parCodi, const QString& parQuantitat = QString());
    bool Valida(int parCol, int parFila, QString parValor, bool parMissatges = true);
    QString Cel(int parCol, int parFila) const { return fReixa->fGetCells(parCol, parFila); }
    Money Mon(int parCol, int parFila) const { return TextAMoneda(Cel(parCol, parFila)); }
    // The model's rows as stored lines, and back into the grid (as parking and loading do).
    tVQTPC_B_DadesDocumentAparcat DocumentDeReixa();
    void PosaDocumentAReixa(const tVQTPC_B_DadesDocumentAparcat& parDoc);
    // After any step: the line amounts add up to the gross total, the bands to the header.
    void ComprovaInvariants(const char* parPas);
    // Stored state of one open document for comparisons (header columns and lines as text).
    QString Estat(int parNumCap);

    std::unique_ptr<tVQReixaMemoria> fReixa;
    std::unique_ptr<tVQPeuMemoria> fPeu;
    std::unique_ptr<tVQTPC_Dades> fDades;
    QList<int> fMissatges;
    int fAvisos = 0;
};

inline Money Mn(const char* text)
{
    return TextAMonedaAmbPunt(QString::fromLatin1(text));
}
