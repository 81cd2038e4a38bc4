#pragma once
#include "Z72.Util.Money.h"

#include <QDateTime>
#include <QString>

namespace dal {
class Connection;
class Transaction;
}

// The cash journal (KDCAJ): every movement of money through a terminal's cash. Rows are written
// in the caller's transaction when one is given, else in one of their own; failures throw.

// How automatic numbering of a movement retries when another workstation took the number.
struct tKDLimitsNumeracioCaixa {
    int MaxIntents = 200;       // inserts tried before giving up
    int MaxMilisegons = 60000;  // time spent before giving up
};
tKDLimitsNumeracioCaixa& LimitsNumeracioCaixa();

// Inserts one row. parNumero 0 takes the next movement number (the first row of a movement,
// line 1); on return it holds the number used. On Firebird the next number is read under a row
// lock that writers of automatic numbers queue on (see the .cpp), held to the end of the
// transaction. parData null: the user's working date. parFlagHora "0" stores an empty hour.
// parReintents, when given, receives how many times the number was tried again (a lock refused,
// or an insert that found the number taken). parConnexio: a worker's own connection (nullptr: the
// main context's company connection). Throws on a kind outside S, T, F, A, M, R, on a new
// movement whose line is not 1, and on any failure of the database (a repeated number the caller
// gave among them).
void GravaMovimentCaixa(int& parNumero, int parNumLinea, const QString& parTerminal, const QString& parTipus,
                        const QString& parSerie, int parNumDoc, int parVenedor, const QString& parDescripcio,
                        Money parImport, const QString& parMoneda, const QString& parAutoritzacio, Money parBase,
                        Money parTotal, int parPersones, const QString& parAcumulat, const QDateTime& parData,
                        const QString& parFlagHora, dal::Transaction* parTransaccio = nullptr,
                        int* parReintents = nullptr, dal::Connection* parConnexio = nullptr);

// The next movement number for a caller that numbers several movements together in its own
// transaction (the cash closing): on Firebird read under the lock GravaMovimentCaixa takes for an
// automatic number, held by parTransaccio to its end, so no workstation numbering automatically
// takes one of the numbers that follow meanwhile. Throws when the lock is refused (another
// workstation committed a number while this one waited: read it again).
int NextCashMovementNumber(dal::Transaction& parTransaccio);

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

// Creates the payment means when missing (RR rounding, PE pending, with their names).
void CreaMitjaCobramentSiNoExisteix(const QString& parCodi, dal::Transaction* parTransaccio = nullptr,
                                    dal::Connection* parConnexio = nullptr);
