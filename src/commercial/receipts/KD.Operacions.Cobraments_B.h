#pragma once
#include "Z72.Util.Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace dal {
class Connection;
class Transaction;
}
class tKDOperacioBD;

// The data side of the receipts window: the receipts of one sales invoice (rows of KDREV) or
// the advances of one customer (receipts of series "*", invoice 0), read into a grid of text
// cells and written back with their effect on the invoice, the customer's risk, the cash
// journal and the advance applications. No widgets: the window copies its grid into a
// tKDCBMCReixa and back.
//
// Every value typed in the header reaches the engine as a bound parameter. A save runs in one
// transaction of its own on the company connection: either everything of it is stored or
// nothing is, and the caller's grid and reference figures are left as they were on failure.

// Search order of the window.
enum tKDREVOrdreCerca {
    toc_Client,
    toc_Serie,
    toc_SerieNumero,
    toc_SerieNumeroDataFactura,
    toc_ClientAnticips,
    toc_ClientSerieFacturaDataFactura,
};

// What the grid shows: the receipts of an invoice or the advances of a customer.
enum TKDCBMCTipusVista { tvNormal, tvAnticips };

// Movements of the window between receipt sets.
enum class tKDCBMCMoviment { Primer, Anterior, Seguent, Ultim, BuscaCodi, IniciBusca, CancelaBusca, Actual };

// Columns of the receipts grid.
namespace kdcbmc {
enum Columna {
    cLinia,          // R_LINEA
    cVenciment,      // R_VEN_REC
    cRemesa,         // R_REM_BCO
    cIban,           // R_IBAN_BCO
    cBic,            // R_BIC_BCO
    cImport,         // R_IMP_REC
    cCobrat,         // R_IMP_COB
    cDataAbonament,  // R_FECH_ABO
    cDataRisc,       // R_FECH_RGO
    cEstat,          // state text (computed)
    cImpagat,        // R_IMPAGADO
    cStatus,         // R_STATUS
    cPendent,        // pending amount (computed)
    cUsuari,         // R_USUARIO
    NombreColumnes
};
// Field names of the columns, in column order ("ESTADO" and "IMPORTE_PENDIENTE" are computed).
const QStringList& CampsColumnes();
// The operation code and access-right number of the receipts window.
inline constexpr int OperacioCobraments = 21060;
// The zero date a payment-date cell may show.
inline const QString DataZeroText = QStringLiteral("00/00/00");
}  // namespace kdcbmc

// One grid row: NombreColumnes text cells.
using tKDCBMCFila = QStringList;
using tKDCBMCReixa = QList<tKDCBMCFila>;
// A new empty row.
tKDCBMCFila FilaBuidaCBMC();

// The header editors of the window, as texts.
struct tKDCBMCCapcalera {
    QString Client;  // R_NUM_CLI
    QString NomClient;
    QString Serie;
    QString Numero;  // R_NUM_FAC, negative for an earlier year's invoice
    QString Data;    // R_FECH_FAC, "dd/MM/yy"
    QString Total;   // R_TOT_FAC
    QString FormaPagament;
    QString DiaPagamentA;
    QString DiaPagamentB;
};

// The figures of the receipts as loaded or last saved; a save stores the differences.
struct tKDCBMCReferencies {
    Money RiscInicial;
    Money ImpagatInicial;
    Money ImportSaldatAmbAnticipsInicial;
    // Collected amounts per bank and payment means: "BBMM" + amount (restaurant and retail products).
    QStringList MediCobroCobrat;
};

// What loading a receipt set found besides the rows.
struct tKDCBMCCarrega {
    bool RebutsActualitzables = false;  // the receipts may be regenerated from the payment terms
    int BancRebuts = 0;                 // bank of the first row's remittance code
};

class tKDCBMC_B {
public:
    tKDCBMC_B();
    ~tKDCBMC_B();
    tKDCBMC_B(const tKDCBMC_B&) = delete;
    tKDCBMC_B& operator=(const tKDCBMC_B&) = delete;

    void AssignarBackEndOrdre(tKDREVOrdreCerca parOrdre) { fOrdre = parOrdre; }
    tKDREVOrdreCerca LlegirBackEndOrdre() const { return fOrdre; }
    void AssignarBackEndVista(TKDCBMCTipusVista parVista) { fVista = parVista; }
    TKDCBMCTipusVista Vista() const { return fVista; }
    void AssignarBackEndColumaImportPendent(int parColumna) { fCol_MANImportPendent = parColumna; }
    void AssignarBackEndNumVenedor(int parVenedor) { fNumVenedor = parVenedor; }
    void AssignarBackEndNumSubcompte(const QString& parSubcompte) { fNumSubcompte = parSubcompte; }
    int NumVenedor() const { return fNumVenedor; }
    QString NumSubcompte() const { return fNumSubcompte; }
    void AssignacioParametresFactures(const QString& parSerie, int parNumero, Money parPendent, Money parImpagat);
    void AssignacioParametresRisc(int parClient, Money parRisc, Money parImpagat);
    const QVariantMap& ScriptParametres() const { return fScriptParametres; }

    // State texts of a receipt (receipts view) and of an advance (advances view); empty outside
    // their view. Dates are grid texts; the working date is the user's.
    QString EstatRebutCobrament(Money parCobrat, Money parImport, const QString& parVenciment,
                                const QString& parDataRisc) const;
    QString EstatRebutAnticip(const QString& parRemesa, Money parImport, Money parCobrat, const QString& parVenciment,
                              const QString& parDataRisc) const;
    // The text id of a receipt's state (41581 to 41585) on a working date.
    static int IdEstatCobrament(Money parCobrat, Money parImport, const QDate& parVenciment, const QDate& parDataRisc,
                                const QDate& parDataTreball);
    bool EsAnticipRemesat(const QString& parRemesa) const;
    bool EsAnticipMetalic(const QString& parRemesa) const;
    bool EsAnticipAplicat(Money parImport) const;

    // The key-and-order list of a search order ("R_NUM_CLI;R_SERIE;R_NUM_FAC;R_FECH_FAC;+R_LINEA").
    static QString DonaCampCodi(tKDREVOrdreCerca parOrdre);
    // The query of a movement, with its bound values.
    void ConstrueixConsulta(tKDCBMCMoviment parMoviment, const tKDCBMCCapcalera& parCap, const QString& parLlista,
                            QString& parSQL, QVariantMap& parParametres) const;
    // The condition of first and last movements from the typed header values.
    void PreparaFiltrePrimerUltim(const tKDCBMCCapcalera& parCap, QString& parCondicio,
                                  QVariantMap& parParametres) const;
    // Finds the receipt set of the movement and, with parCarrega, fills the header and the grid;
    // false, everything left as it was, when there is none.
    bool Moure(tKDCBMCMoviment parMoviment, tKDCBMCCapcalera& parCap, tKDCBMCReixa& parReixa, bool parCarrega = true);
    // The state and pending columns of every row.
    void RecalculaEstatIPendent(tKDCBMCReixa& parReixa) const;

    // Stores the rows under the header's key (deleting the stored ones first when asked) and runs
    // the invoice and customer updates with the parameters set before, in one transaction.
    bool GravaReixa(tKDCBMCCapcalera& parCap, const tKDCBMCReixa& parReixa, bool parEsborrarAbans, QString& parError);

    // The figures of a loaded receipt set and whether it may be regenerated.
    tKDCBMCCarrega CarregaRebut(const tKDCBMCCapcalera& parCap, const tKDCBMCReixa& parReixa,
                                tKDCBMCReferencies& parRefs) const;
    // Saves the receipts shown: rows, invoice, customer risk, cash journal and advance application,
    // all in one transaction. On success the grid loses its rows without due date and the
    // references describe what was saved; on failure nothing changes and parError says why.
    // parCreant: new receipts (the stored ones are not deleted first).
    bool GravaRebuts(tKDCBMCCapcalera& parCap, tKDCBMCReixa& parReixa, tKDCBMCReferencies& parRefs, bool parCreant,
                     QString& parError);
    // Replaces an invoice's receipts by those its payment terms give, in one transaction.
    bool RegeneraRebuts(tKDCBMCCapcalera& parCap, tKDCBMCReixa& parReixa, tKDCBMCReferencies& parRefs,
                        QString& parError);

    // Adds a collected amount to the per-means list under its bank.
    static void AcumulaMitjaCobrament(QStringList& parLlista, const QString& parBanc, Money parImport);

    // Risk release: receipts whose risk date has come stop counting in their customer's risk, in
    // one transaction of a few statements (the risk summed by customer on the server, the
    // customers' risks, the receipts' risk dates). Returns the receipts released counted in
    // batches of MidaLotRisc (rounded up). Throws (everything rolled back) on failure.
    static int ActualitzaRiscRebuts(dal::Connection* parConnexio = nullptr);
    static constexpr int MidaLotRisc = 100;

    // Lookups: the first row as name/value options (empty when none).
    QVariantMap ConsultaClient(int parClient) const;
    QVariantMap ConsultaFraPerSerieiFactura(const QString& parSerie, int parNumero) const;
    QVariantMap ConsultaFraPerSerieiFacturaiData(const QString& parSerie, int parNumero, const QDate& parData) const;
    QVariantMap ConsultaSoftFraPerSerieiFactura(const QString& parSerie, int parNumero) const;
    QVariantMap ConsultaRebutPerSerieiNumero(const QString& parSerie, int parNumero) const;
    QVariantMap ConsultaRebutPerClientSerieiNumero(int parClient, const QString& parSerie, int parNumero) const;
    QVariantMap ConsultaRebutPerSerieiNumeroiData(const QString& parSerie, int parNumero, const QDate& parData) const;
    QVariantMap ConsultaRebutsPerClientiSerieiFacturaiData(const QString& parSerie, int parNumero, const QDate& parData,
                                                           int parClient) const;
    QVariantMap ConsultaRebutsAnysAnteriorperSerieiFacturaiAny(const QString& parSerie, int parNumero,
                                                               const QDate& parData) const;
    // The language the customer's receipts print in: its C_IDIOMA (1 to 3) when the company keeps
    // several languages (I_IDIOMAS "S"), else 0.
    int IdiomaClient(int parClient) const;
    // The customer's advance balance (received less applied).
    Money SaldoBestretes(int parClient) const;
    // That balance corrected by the settlements with advances changed in the grid and not saved.
    Money SaldoBestretesCorregit(int parClient, const tKDCBMCReixa& parReixa, const tKDCBMCReferencies& parRefs) const;

    // Runs after the rows of a save were inserted, inside its transaction (a test seam that
    // lets a failure be injected at that point; throwing rolls the save back).
    std::function<void(dal::Transaction&)> OnDespresInsercio;

private:
    QVariantMap PrimeraFila(const QString& parSQL, const QVariantMap& parParametres) const;
    void LlegeixFila(const QVariantMap& parRegistre, tKDCBMCFila& parFila, Money& parPendentAnterior);
    bool GravaReixaEn(tKDOperacioBD& parOp, tKDCBMCCapcalera& parCap, const tKDCBMCReixa& parReixa,
                      bool parEsborrarAbans, QString& parError);
    // The whole save inside the transaction of parOp; throws on failure.
    // The reads run first; parOp (made when null) then holds the transaction of the writes.
    void GravaRebutsEn(std::unique_ptr<tKDOperacioBD>& parOp, tKDCBMCCapcalera& parCap, tKDCBMCReixa& parReixa,
                       tKDCBMCReferencies& parRefs, bool parCreant, const QVariantMap& parFactura);

    tKDREVOrdreCerca fOrdre = toc_ClientSerieFacturaDataFactura;
    int fElement = 0;
    TKDCBMCTipusVista fVista = tvNormal;
    QVariantMap fScriptParametres;
    int fNumVenedor = 0;
    QString fNumSubcompte;
    int fCol_MANImportPendent = kdcbmc::cPendent;
};
