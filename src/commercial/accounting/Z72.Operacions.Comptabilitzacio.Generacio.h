#pragma once
// The entry generator of one accounting transfer run: it reads the company's pending sales and
// purchase invoices, collections and payments, writes one entry per invoice, per receipt and per
// bank remittance into the transfer file, and lists what it wrote. Nothing is marked
// transferred here: the caller marks the listed documents (MarcaTraspassats) once the file has
// been delivered, so a run that fails or is cancelled leaves every document pending.
#include "Z72.Operacions.Comptabilitzacio.Fitxer.h"
#include "Z72.Operacions.Comptabilitzacio.Imports.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace dal {
class Connection;
}

// The answers of a run.
struct tZ72OpcionsCNT {
    QString Fitxer;                    // path and name of the transfer file
    QString Serie;                     // one series letter, or blank for "A" to "U"
    bool FacturesVendes = false, FacturesCompres = false;
    bool Cobraments = false, Pagaments = false;
    bool VencimentsVendes = false, VencimentsCompres = false;
    QDate DataLimit;                   // null: no date limit
    bool AmbDataDocument = false;      // post each document on its own date
    QDate DataComptabilitzacio;        // otherwise this date
    int Exercici = 0;                  // the company's fiscal year
    QString Usuari;                    // written into every line
    QChar SeparadorDecimal = SeparadorDecimalComptabilitatPerDefecte;
};

// A document written, to be marked transferred after delivery.
struct tZ72DocumentCNT {
    QString Taula;   // "KDFAC", "KDREV" or "KDREC"
    QString Canal;   // "C" or "P" (invoices)
    QString Serie;
    qint64 Numero = 0;
    int Linia = 0;   // receipts
    int Assentament = 0;  // the entry number (L_NUMERO) its lines carry in the file
};

// A pending bank remittance of the run.
struct RegListR {
    enum tTipusIndicaClientoProveidor { tpClient, tpProveidor };
    QString RemesaBanc;
    QDate DataRemesa;
    Money Import;
    qint64 NumeroClientoProveidor = 0;
    qint64 SubcompteClientoProveidor = 0;
    tTipusIndicaClientoProveidor IndicaClientoProveidor = tpClient;
    qint64 NumeroFactura = 0;
    Money ImportComissioBanc;
};

struct RegListBases_0 {
    QString Serie;
    qint64 NumDoc = 0;
    int TipoIva = 0;
};

class tZ72CNCN0F {
public:
    tZ72CNCN0F(dal::Connection& parConnexio, const tZ72OpcionsCNT& parOpcions);
    ~tZ72CNCN0F();

    // Writes the transfer file. False when the company has no settings row (no file). Throws
    // the data layer's or the file's error, or when OnProgres answers false (cancelled); the
    // file is then not left behind.
    bool GeneraComptabilitzacio();

    // Called after each document written with the count so far; false cancels the run.
    std::function<bool(int parDocuments)> OnProgres;

    QList<tZ72DocumentCNT> DocumentsEscrits;
    QDate DataPrimerAssentament, DataUltimAssentament;
    int LiniesEscrites = 0;

    // The generator's state, open to the entry writers and the tests.
    QVariantMap fIni;
    tZ72TaulaSubcomptes SubcomptesVendes{}, SubcomptesCompres{};
    QChar SerieAProcessar = u' ';
    QList<RegListR> LlistaRemeses;
    QStringList LlistaTPCBancPerRemesa;
    QList<RegListBases_0> LlistaFacturesAmbBasesImposables_0;
    QStringList LlistaFacturesCompraAduanaAmbNomesQuota;
    QStringList LlistaFacturesCompraAduanaAmbNomesLiniesIva0iIva4;

    // The entry of one invoice row (side 0 sales, 1 purchases) and of one receipt row (kind 2
    // collections, 3 payments); public for the tests that feed rows by hand.
    void GeneraAssentamentFactura(int parCostat, const QVariantMap& parFila);
    void GeneraAssentamentRebut(int parTipus, const QVariantMap& parFila, const QString& parSerie);
    void GeneraAssentamentsRemeses();
    // Opens the transfer file (tests that write entries by hand).
    void ObreFitxer();
    tZ72FitxerCNT* Fitxer() { return fFitxer.get(); }
    void CarregaSubcomptes();
    void PrefixaSerie();

private:
    bool SeguentSerie();
    void CarregaBancsRemesa();
    void CarregaFacturesBase0();
    void CarregaFacturesDuanaNomesQuota();
    void CarregaFacturesDuanaIva0iIva4();
    void GeneraAssentamentsFactures(int parCostat, const QString& parSerie);
    void GeneraAssentamentsRebuts(int parTipus, const QString& parSerie);
    void Progres();
    QList<QVariantMap> Files(const QString& parSQL, const QVariantMap& parParametres);
    QDate DataApuntRebut(int parTipus, const QVariantMap& parFila, bool parFlag) const;
    Money PercentatgeComissioBanc(const QString& parRemesa) const;

    dal::Connection& fConnexio;
    tZ72OpcionsCNT fOpcions;
    std::unique_ptr<tZ72FitxerCNT> fFitxer;
    bool fPrimeraSerie = true;
    QHash<QString, Money> fDtoPP;  // invoice key → first line's early-payment discount
};

// Marks the documents transferred (F_STATUS / R_STATUS 0) in one transaction on the company
// connection; throws (nothing marked) on failure.
void MarcaTraspassats(dal::Connection& parConnexio, const QList<tZ72DocumentCNT>& parDocuments);
