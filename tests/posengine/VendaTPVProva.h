#pragma once
// A restaurant company with the masters a sale needs, and a sale document on an in-memory grid
// and touch footer, for the point-of-sale engine's tests on every engine.
#include "EmpresaProva.h"
#include "ProcesFill.h"
#include "ServidorFirebirdPropi.h"
#include "ServidorMariaDBPropi.h"
#include "VQ.Operacions.TPC.h"
#include "Z72.Util.Text.h"

#include <memory>
#include <optional>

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

    // Whether this machine can run a database server of the test's own for the engine tested.
    bool ServidorPropiDisponible() const;
    // The company moves to a database server of the test's own, which the test may stop and start
    // without touching the shared ones: on Firebird the files go to it (closed on the shared server
    // first); on MariaDB the installation and the company are made anew on it, under the test's
    // prefix, with the fixture's masters. The main context is back on the shared server at TearDown.
    void PassaAServidorPropi();  // wrap in ASSERT_NO_FATAL_FAILURE
    // Stops and starts that server: every session on it goes.
    bool ReiniciaServidorPropi();
    QString ErrorServidorPropi() const;
    // What is stored, read on a connection of its own (the fixture's may be the closed one): the
    // first column of parSql's rows, with :M (when it has it) bound to parTaula.
    QStringList LlegeixAPart(const QString& parSql, int parTaula);
    // Table parTaula's document states ("-" without one) and the codes of its stored lines, in order,
    // read that way.
    QString EstatTaula(int parTaula);
    QString LiniesTaula(int parTaula);
    // The other till, a program of its own, holds the stored row of table parTaula's open document
    // (changing it, not committed) until a session of this program waits on it to write it; the
    // server then ends that session, as a link lost half-way through a step, and the other till lets
    // the row go. Started before the step (wrap in ASSERT_NO_FATAL_FAILURE); FiRetencio() after the
    // step answers "TALLADA" once the session was ended.
    void ReteDocumentTaula(int parTaula);
    std::string FiRetencio();
    // From here on each question to connect again is kept in fPreguntes and answered with the next
    // of fRespostesReconnexio (Sí once they are used), after the other till of ReteDocumentTaula has
    // seen the ended session leave the server; and no document is printed. Undone at TearDown.
    void ContestaReconnexions();
    // fPreguntes holds one question, in the program's words; emptied.
    void ComprovaUnaPregunta();
    QStringList fPreguntes;
    QList<bool> fRespostesReconnexio;
    // How long the own server took to start, and to hold the company (ms).
    qint64 fArrencadaServidorPropi = 0, fPreparacioServidorPropi = 0;

    std::unique_ptr<tVQReixaMemoria> fReixa;
    std::unique_ptr<tVQPeuMemoria> fPeu;
    std::unique_ptr<tVQTPC_Dades> fDades;
    QList<int> fMissatges;
    int fAvisos = 0;

private:
    std::unique_ptr<testsupport::ProcesFill> fRetencio;
    std::string fRespostaRetencio;  // its word, once read before FiRetencio
    bool fContestaReconnexions = false;
    std::optional<testsupport::ServidorFirebirdPropi> fFirebirdPropi;
    std::optional<testsupport::ServidorMariaDBPropi> fMariaDBPropi;
    QString fIPServidorCompartit;
};

inline Money Mn(const char* text)
{
    return TextAMonedaAmbPunt(QString::fromLatin1(text));
}

// Two tills through a restart of their data server: the company on a server of the test's own
// (skipped without the server binaries, failed under CI), every question to connect again answered
// Sí and kept, and the other till a child process of this executable taking orders line by line.
class DuesCaixesProva : public VendaTPVProva {
protected:
    void SetUp() override;
    void TearDown() override;
    // The other till: the child body parCos, ready once it says "LLEST" (wrap in
    // ASSERT_NO_FATAL_FAILURE).
    void ObreAltraCaixa(const QString& parCos);
    // An order to the other till, and its answer.
    std::string Ordre(const QString& parOrdre);
    // The test's server stopped and started: every session on it goes (wrap in ASSERT_NO_FATAL_FAILURE).
    void Reinicia();

    std::unique_ptr<testsupport::ProcesFill> altra;
    QStringList preguntes;
};
