#pragma once
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class tKDOperacioBD;

// The receipt treatments on whole remittances and on a party's open receipts: a new remittance
// code for the open receipts of one remittance, a remittance marked collected (paid), the open
// receipts of one customer (supplier) marked collected or paid from the advance balance, and
// the customer advances applied to open receipts. No widgets: the process dialogs and the
// pending receipts window call these.
//
// Every treatment writes in one transaction of its own on the company connection: everything
// of it is stored or nothing is, and a failure throws Exception (rolled back) with the reason.
// Rows are read before anything is written, never through a cursor left open over them.

// The side of a treatment: sales receipts (KDREV, customers) or purchase receipts (KDREC,
// suppliers).
enum class tKDCostatRebuts { Cobraments, Pagaments };
// "Tipus" of the process dialogs: "P" (or 0) the payments side, anything else collections.
tKDCostatRebuts CostatDeTipus(const QVariant& parTipus);
QString TaulaRebuts(tKDCostatRebuts parCostat);
// The collected (paid) amount column of the side.
QString CampCobrat(tKDCostatRebuts parCostat);

// --- New remittance code ---------------------------------------------------------------------

// What a change of remittance code will do: the table, the condition and its bound values.
struct tKDCanviRemesa {
    bool Ok = false;
    int IdError = 0;       // 41606 new code refused, 41610 condition refused
    QString Error;         // the reason, naming the word refused
    QString Taula;
    QString Condicio;      // "(R_IMP_COB = 0) AND ..." with parameters
    QVariantMap Parametres;
    QString CodiNou;
};
// A new code is refused when blank once trimmed, holding a blank anywhere or longer than 4.
bool CodiRemesaNouValid(const QString& parCodi);
// Builds the change: open receipts of the side, of the current code when given (bound), meeting
// the typed condition (read by the user-expression grammar over the side's receipt columns;
// 'dd/mm/yy' literals are dates). The condition is tried on the engine.
tKDCanviRemesa PreparaCanviRemesa(tKDCostatRebuts parCostat, const QString& parCodiActual, const QString& parCodiNou,
                                  const QString& parCondicio);
// How many receipts the change reaches; throws on an engine error.
int CompteCanviRemesa(const tKDCanviRemesa& parCanvi);
// Runs the change in one transaction; the receipts changed. Throws on failure.
qint64 ExecutaCanviRemesa(const tKDCanviRemesa& parCanvi);

// --- Remittance collected or paid ------------------------------------------------------------

// Whether the remittance holds at least one open receipt of the side.
bool RemesaTeRebutsOberts(tKDCostatRebuts parCostat, const QString& parRemesa);
struct tKDRemesaCobrada {
    QString Remesa;
    QDate DataAbonament;  // null: credit dates are left as they are (collections only)
    int DiesRisc = 60;    // collections only
};
// Marks every open receipt of the remittance collected (paid) and carries each amount into its
// invoice (and, for payments, the supplier's pending balance), in one transaction; a receipt
// collected meanwhile by someone else is left alone together with its invoice. The new due,
// risk and credit dates follow from each receipt's due date as read. Answers the receipts
// marked; throws (nothing changed) on failure.
int MarcaRemesaCobrada(tKDCostatRebuts parCostat, const tKDRemesaCobrada& parRemesa);
// Runs after each receipt's statements, inside the transaction (a test seam: throwing rolls
// the whole remittance back).
extern std::function<void(int parRebut)> OnDespresRebutRemesa;

// --- Open receipts of one party -----------------------------------------------------------------

// One receipt of the pending receipts window.
struct tKDRebutPendent {
    QString Serie;
    int NumeroFactura = 0;
    int Linia = 0;
    QString FacturaProveidor;  // R_NUM_FCO (suppliers)
    QDate Venciment;
    QString Remesa;
    QString Iban, Bic;
    Money Import, Cobrat;
    QString Impagat;
    bool Comptabilitzat = false;  // R_STATUS 0
    QDate DataFactura;
    // Marks of the window.
    bool Marcat = false;
    Money Pendent() const { return ArrodoneixA2Decimals(Import - Cobrat); }
};
// The receipts of a party, ordered by series, due date, invoice and line: open ones only or all,
// of one series or all.
QList<tKDRebutPendent> CarregaRebutsPendents(tKDCostatRebuts parCostat, int parNumero, bool parNomesOberts,
                                             const QString& parSerie);
// Writes the marked receipts in one transaction: each collected (paid) for its open amount as
// stored, its invoice's pending amount lowered, then the customer's risk (supplier's balance)
// lowered, or, for a receipt paid from the advances ("AAAA"), the advance use of its invoice;
// a cash-journal movement for a receipt whose remittance names a payment means. A receipt found
// already collected is refused (nothing written). Answers the receipts written.
int GravaRebutsMarcats(tKDCostatRebuts parCostat, int parNumero, const QList<tKDRebutPendent>& parRebuts);

// --- Customer advances -------------------------------------------------------------------------

struct tKDResultatAnticips {
    int RebutsPagats = 0;   // receipts settled in full or in part
    int LiniesNoves = 0;    // open lines added for the rest of a receipt
    int Aplicacions = 0;    // advance use rows written
};
// Pays the open receipts of every customer whose advance balance is not 0 out of it, oldest
// invoice first, in one transaction: a receipt paid in full becomes collected with code "AAAA";
// one larger than the balance left is collected for that balance and a new open line takes the
// rest. Each settled amount lowers its invoice's pending amount. parSerie blank: every series.
tKDResultatAnticips AplicaAnticipsClients(const QString& parSerie);
// The advance balance of every customer holding one (received less applied), by customer.
QMap<int, Money> SaldosAnticipsClients();
