#pragma once
#include "Z72.Util.Money.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace dal {
class Connection;
class Transaction;
}

// The cash journal (KDCAJ): every movement of money through a terminal's cash. Rows are written
// in the caller's transaction when one is given, else in one of their own; failures throw.

// How automatic numbering of a movement retries when another workstation took the number, and
// how a cash closing (which runs again whole after a conflict) waits and retries.
struct tKDLimitsNumeracioCaixa {
    int MaxIntents = 200;       // inserts tried before giving up
    int MaxMilisegons = 60000;  // time spent before giving up
    int EsperaBloqueigTancament = 10;  // seconds a closing waits for a row another workstation holds
};
tKDLimitsNumeracioCaixa& LimitsNumeracioCaixa();

// Inserts one row. parNumero 0 takes the next movement number (the first row of a movement,
// line 1) from the journal's counter, which no writer's transaction holds: writers on several
// workstations number side by side and commit each at its own pace; a number taken by a
// transaction that is then rolled back stays unused. On return parNumero holds the number used.
// A company without the counter yet (its processes pass not run since) reads the next number as
// the journal's highest plus one, on Firebird under a row lock held to the end of the
// transaction. parData null: the user's working date. parFlagHora "0" stores an empty hour.
// parReintents, when given, receives how many times the number was tried again (an insert that
// found the number taken, written by another workstation outside the counter, or a lock refused).
// parConnexio: a worker's own connection (nullptr: the main context's company connection).
// Throws on a kind outside S, T, F, A, M, R, on a new movement whose line is not 1, and on any
// failure of the database (a repeated number the caller gave among them).
void GravaMovimentCaixa(int& parNumero, int parNumLinea, const QString& parTerminal, const QString& parTipus,
                        const QString& parSerie, int parNumDoc, int parVenedor, const QString& parDescripcio,
                        Money parImport, const QString& parMoneda, const QString& parAutoritzacio, Money parBase,
                        Money parTotal, int parPersones, const QString& parAcumulat, const QDateTime& parData,
                        const QString& parFlagHora, dal::Transaction* parTransaccio = nullptr,
                        int* parReintents = nullptr, dal::Connection* parConnexio = nullptr);

// The first of parCount consecutive movement numbers for a caller that numbers several movements
// together in its own transaction (the cash closing, a ticket's payment rows), taken from the
// counter past the journal's highest number. Without the counter: the highest plus one, on
// Firebird read under the lock GravaMovimentCaixa takes for an automatic number, held by
// parTransaccio to its end; throws when that lock is refused (another workstation committed a
// number while this one waited: read it again).
int NextCashMovementNumber(dal::Transaction& parTransaccio, int parCount = 1);

// After a number of the run parFirst..parHeldUpTo was found written by another workstation: the
// first of parCount consecutive numbers from parFirst on (past the journal's highest), keeping
// the numbers still held and taking from the counter what the run lacks; a run further on when
// another workstation took the numbers after the held ones meanwhile.
int ContinueCashMovementNumbers(dal::Transaction& parTransaccio, int parFirst, int parHeldUpTo, int parCount);

// Whether the company numbers its journal from the counter (then numbers may commit out of their
// order; without it each number is taken under a lock held to commit, and they commit in order).
bool CashMovementCounterExists(dal::Transaction& parTransaccio);

// The payment of a commercial document (with a series, kind F; without, kind M for the party),
// then the terminal's pending opening row moved back to it. Nothing for a zero amount.
void GravaMovimentCaixaDocument(const QString& parTerminal, const QString& parSerie, const QString& parNumDoc,
                                const QString& parMoneda, Money parImport, Money parBase, Money parTotal,
                                int parNumClientProveidor, dal::Transaction* parTransaccio = nullptr);

// Moves the terminal's opening row that no closing took, dated after parData, back to it.
void ActualitzaDataHoraCaixa(const QString& parTerminal, const QString& parHora, const QDateTime& parData,
                             dal::Transaction* parTransaccio = nullptr);

// "hh:mm", its first digit coded A, B, C when the day is later than the working date.
QString DonaHoraCaixa();
QString DonaHoraCaixa(const QDateTime& parAra, const QDate& parDataUsuari);

// Cash is a payment with no means (the drawer's own row) or one through a means whose kind
// (M_LECTOR, the device a means goes through) is the drawer: "E". The sale windows, the cash
// closings, the count and the movements report all read cash so.
inline constexpr char16_t kTipusMitjaEfectiu = u'E';
// The codes of the company's means of the cash kind.
QStringList CodisMitjansEfectiu(dal::Connection* parConnexio = nullptr, dal::Transaction* parTransaccio = nullptr);
// The means a journal row keeps for a payment by parCodi: none for a means of the cash kind, else
// the code as given.
QString CodiMitjaCaixa(const QString& parCodi, dal::Connection* parConnexio = nullptr,
                       dal::Transaction* parTransaccio = nullptr);
// The condition a query of KDCAJ puts for its cash rows (no means, or a means of the cash kind).
QString CondicioEfectiuCaixa();

// Creates the payment means when missing (RR rounding, PE pending, with their names).
void CreaMitjaCobramentSiNoExisteix(const QString& parCodi, dal::Transaction* parTransaccio = nullptr,
                                    dal::Connection* parConnexio = nullptr);
