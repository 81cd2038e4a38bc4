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
class Transaction;
}
class tKDOperacioBD;

// The data side of the supplier payments window: the receipts of one purchase invoice (rows of
// KDREC) or the advances of one supplier (series "*", number 0), read into a grid of text cells
// and written back with their effect on the invoice's pending amount, the supplier's pending
// balance and the advances settled. No widgets: the window copies its grid into a tKDPAMPReixa
// and back.
//
// Every value typed in the header reaches the engine as a bound parameter. Every write runs in
// one transaction of its own: a save, a delete and a regeneration either store everything or
// nothing, and the caller's grid and baseline figures are left as they were on failure. The
// supplier's balance moves by the difference between the rows written and the stored rows they
// replace, read inside that transaction, so saves of two users on one supplier add up.

// Search order of the window.
enum class tKDRECOrdreCerca {
    toc_Proveidor,
    toc_Serie,
    toc_SerieRecepcio,
    toc_SerieRecepcioDataRecepcio,
    toc_ProveidorFactura,
    toc_ProveidorAnticips,
    toc_ProveidorSerieRecepcioDataRecepcio,
};

// What the grid shows: the receipts of an invoice or the advances of a supplier.
enum class tKDPAMPTipusVista { tvNormal, tvAnticips };

// Movements between receipt sets.
enum class tKDPAMPMoviment { Primer, Anterior, Seguent, Ultim, IniciBusca };

namespace kdpamp {
enum Columna {
    cLinia,      // R_LINEA
    cVenciment,  // R_VEN_REC (payment date once paid)
    cRemesa,     // R_REM_BCO
    cIban,       // R_IBAN_BCO
    cBic,        // R_BIC_BCO
    cImport,     // R_IMP_REC
    cPagat,      // R_IMP_PAG
    cEstat,      // state text (computed)
    cStatus,     // R_STATUS
    cPendent,    // pending amount or running balance (computed)
    cUsuari,     // R_USUARIO
    NombreColumnes
};
// Field names of the columns in column order ("ESTADO" and "IMPORTE_PENDIENTE" are computed).
const QStringList& CampsColumnes();
inline constexpr int OperacioPagaments = 21059;
// State texts.
inline constexpr int TextNoPagat = 41054, TextPagat = 41055, TextPagatEnPart = 41056, TextResta = 31170,
                     TextRetornat = 31530;
}  // namespace kdpamp

using tKDPAMPFila = QStringList;
using tKDPAMPReixa = QList<tKDPAMPFila>;
tKDPAMPFila FilaBuidaPAMP();

// The header editors of the window, as texts.
struct tKDPAMPCapcalera {
    QString Proveidor;      // R_NUM_PRO
    QString NomProveidor;   // R_NOM_PRO
    QString Serie;          // R_SERIE
    QString Recepcio;       // R_NUM_FAC, negative for a payment without invoice
    QString NumeroFactura;  // R_NUM_FCO
    QString DataFactura;    // R_FECH_FCO, "dd/MM/yy"
    QString DataRecepcio;   // R_FECH_FAC, "dd/MM/yy"
    QString Total;          // R_TOT_FAC
    QString FormaPagament;  // R_FOR_PAGO
    QString DiaPagamentA, DiaPagamentB;
};

// The figures of the receipts as loaded or last saved.
struct tKDPAMPReferencies {
    Money RiscInicial;                     // the supplier-balance figure of the rows
    Money ImportSaldatAmbAnticipsInicial;  // paid with advances ("AA" codes)
    QString DataRecepcioDesada;            // the reception date the stored rows are keyed by
};

class tKDPAMP_B {
public:
    tKDPAMP_B();
    ~tKDPAMP_B();
    tKDPAMP_B(const tKDPAMP_B&) = delete;
    tKDPAMP_B& operator=(const tKDPAMP_B&) = delete;

    void AssignarBackEndOrdre(tKDRECOrdreCerca parOrdre) { fOrdre = parOrdre; }
    tKDRECOrdreCerca LlegirBackEndOrdre() const { return fOrdre; }
    void AssignarBackEndVista(tKDPAMPTipusVista parVista) { fVista = parVista; }
    tKDPAMPTipusVista Vista() const { return fVista; }
    void AssignarBackEndNumSubcompte(qint64 parNumSubcompte) { fNumSubcompte = parNumSubcompte; }
    qint64 NumSubcompte() const { return fNumSubcompte; }
    void AssignarBackEndColumaImportPendent(int parColumna) { fCol_MANImportPendent = parColumna; }

    // State texts; empty outside their view.
    QString EstatRebutPagament(Money parImportPagat, Money parImportVenciment) const;
    QString EstatRebutAnticip(const QString& parRemesa, Money parImportAcompte, Money parImportAplicatoCobrat) const;
    static int IdEstatPagament(Money parPagat, Money parImport);
    bool EsAnticipRemesat(const QString& parRemesa) const;
    bool EsAnticipMetalic(const QString& parRemesa) const;
    bool EsAnticipAplicat(Money parImportACompte) const;

    // The key-and-order list of a search order, closed by ";+R_LINEA".
    static QString DonaCampCodi(tKDRECOrdreCerca parOrdre);
    // The query of a movement with its bound values.
    void ConstrueixConsulta(tKDPAMPMoviment parMoviment, const tKDPAMPCapcalera& parCap, const QString& parLlista,
                            QString& parSQL, QVariantMap& parParametres) const;
    // The condition of first and last from the typed header values, every value bound.
    void PreparaFiltrePrimerUltim(const tKDPAMPCapcalera& parCap, QString& parCondicio,
                                  QVariantMap& parParametres) const;
    // Finds the receipt set of the movement and fills the header and the grid; false, both left
    // as they were, when there is none.
    bool Moure(tKDPAMPMoviment parMoviment, tKDPAMPCapcalera& parCap, tKDPAMPReixa& parReixa);
    // The state and pending columns of every row.
    void RecalculaEstatsiPendents(tKDPAMPReixa& parReixa) const;

    // Completes a loaded record: its baseline figures, and whether its receipts differ from
    // what the invoice's payment terms give (then they may be regenerated).
    bool CarregaRebut(const tKDPAMPCapcalera& parCap, const tKDPAMPReixa& parReixa, tKDPAMPReferencies& parRefs,
                      bool parPotModificar = true) const;
    // The balance figure of a set of rows: unpaid amounts and amounts paid with "AAAA" (ordinary
    // view); paid advances less applications (advances view).
    Money FiguraSaldo(const tKDPAMPReixa& parReixa) const;
    // Paid with advances: the paid amounts of dated rows whose code begins "AA".
    static Money ImportAplicatAnticips(const tKDPAMPReixa& parReixa);

    // Saves the receipts shown with the invoice's pending amount, the supplier's balance and the
    // advances settled, in one transaction. On success the grid loses its rows without due date
    // and the references describe what was saved; on failure nothing is stored or changed and
    // parError says why. parCreant: new receipts (the stored ones are left alone).
    bool GravaRebuts(tKDPAMPCapcalera& parCap, tKDPAMPReixa& parReixa, tKDPAMPReferencies& parRefs, bool parCreant,
                     QString& parError);
    // Deletes the stored receipts of the header (every row of the key) with their effect on the
    // invoice and the balance, in one transaction.
    bool EsborraRebuts(const tKDPAMPCapcalera& parCap, QString& parError);
    // Replaces an invoice's receipts by those its payment terms give, in one transaction, and
    // loads them; on failure the stored receipts stay.
    bool RegeneraRebuts(tKDPAMPCapcalera& parCap, tKDPAMPReixa& parReixa, tKDPAMPReferencies& parRefs,
                        QString& parError);

    // The supplier's advance balance (paid less applied).
    Money SaldoAnticips(int parProveidor) const;
    // That balance corrected by the settlements changed in the grid and not saved.
    Money SaldoAnticipsCorregit(int parProveidor, const tKDPAMPReixa& parReixa,
                                const tKDPAMPReferencies& parRefs) const;

    // Look-ups: the first row as name/value options (empty when none).
    QVariantMap ConsultaProveidor(int parProveidor) const;
    QVariantMap ConsultaFraPerProveidoriFactura(int parProveidor, const QString& parFactura) const;
    QVariantMap ConsultaFraPerSerieiRecepcio(const QString& parSerie, int parRecepcio) const;
    QVariantMap ConsultaSoftFraPerSerieiRecepcio(const QString& parSerie, int parRecepcio) const;
    QVariantMap ConsultaSoftFraPerSerieiNumero(const QString& parSerie, int parNumero) const;
    QVariantMap ConsultaRebutsperProveidoriSerieiRecepcioiData(const QString& parSerie, int parRecepcio,
                                                               const QDate& parDataRecepcio, int parProveidor) const;
    QVariantMap ConsultaRebutPerSerieiRecepcio(const QString& parSerie, int parRecepcio) const;
    QVariantMap ConsultaRebutPerSerieiRecepcioiData(const QString& parSerie, int parRecepcio,
                                                    const QDate& parDataRecepcio) const;
    QVariantMap ConsultaRebutPerSerieiRecepcioiAny(const QString& parSerie, int parRecepcio,
                                                   const QDate& parDataRecepcio) const;

    // Runs after the rows of a save were inserted, inside its transaction (a test seam that
    // lets a failure be injected there; throwing rolls the save back).
    std::function<void(dal::Transaction&)> OnDespresInsercio;

private:
    QVariantMap PrimeraFila(const QString& parSQL, const QVariantMap& parParametres) const;
    void LlegeixFila(const QVariantMap& parRegistre, tKDPAMPFila& parFila);
    // The stored rows of the header's key inside parOp's transaction.
    tKDPAMPReixa FilesDesades(tKDOperacioBD& parOp, const tKDPAMPCapcalera& parCap, QVariantMap& parClau) const;
    // The save inside parOp's transaction; throws on failure.
    // The reads run first; parOp (made when null) then holds the transaction of the writes.
    void GravaRebutsEn(std::unique_ptr<tKDOperacioBD>& parOp, tKDPAMPCapcalera& parCap, tKDPAMPReixa& parReixa,
                       tKDPAMPReferencies& parRefs, bool parCreant);

    tKDRECOrdreCerca fOrdre = tKDRECOrdreCerca::toc_SerieRecepcioDataRecepcio;
    tKDPAMPTipusVista fVista = tKDPAMPTipusVista::tvNormal;
    qint64 fNumSubcompte = 0;
    int fCol_MANImportPendent = kdpamp::cPendent;
};
