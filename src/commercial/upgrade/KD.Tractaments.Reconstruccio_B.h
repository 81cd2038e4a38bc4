#pragma once
#include <QDate>
#include <QMap>
#include <QString>
#include <functional>

#include "Z72.Util.Money.h"

class tZ72DadesDeThread;

// The rebuild of figures other operations keep up to date as they go: customer risk and supplier
// pending balance from open documents and receipts, and (on Firebird) stock, yearly counters and
// cost prices by resetting them and letting the database triggers post every line again.
// Statements run on the company connection of the context given.
class tKDReconstruccio_B {
public:
    explicit tKDReconstruccio_B(tZ72DadesDeThread& parContext);

    // Per-party totals of a balance rebuild (at most one entry per party).
    using tSaldos = QMap<int, Money>;

    // C_RIESGO of every customer from the open orders, delivery notes and work orders (C1, C2,
    // C5) and the receipts; every customer without any gets 0. The reset and the new values go
    // in one transaction: a failure rolls it back, keeping the previous values, and raises
    // Exception with the reason.
    void KDReconstrueixSaldosClients();
    // P_SALD_PEN of every supplier from the open purchase orders and delivery notes (P1, P2) and
    // the payments, the same way.
    void KDReconstrueixSaldosProveidors();
    // The totals the last rebuild computed (for the log and the tests).
    tSaldos SaldosClients;
    tSaldos SaldosProveidors;

    // Stock, yearly counters and cost prices rebuilt through the triggers (Firebird; elsewhere
    // nothing is done and the answer is true). The four delete triggers are switched back on
    // whatever fails in between; false with the reason when anything failed.
    bool RecalculaExistencies(QString& parError);
    // The initial cost of articles still without one: the net unit price of their first
    // purchase line of the fiscal year. Raises Exception on failure.
    void CalculaPreuCostInicial();

    static constexpr int MidaLotSaldos = 50;
    static constexpr int MidaLotCost = 100;
    // The date receipts are judged at (the user's working date unless set).
    QDate DataTreball;
    // Statements run in batches by the last rebuild (for the tests).
    int LotsExecutats = 0;

    // Called before each script of the stock rebuild (1 switch off, 2 reset, 3 initial cost,
    // 4 post again); answering false makes it fail (tests inject faults with it).
    static inline std::function<bool(int parScript)> OnAbansScriptExistencies;

private:
    tZ72DadesDeThread& fContext;
    // Writes the totals of one side: the reset and every entry, in batches, in one transaction.
    void GravaSaldos(const QString& parReset, const QString& parActualitza, const QString& parImport,
                     const QString& parNumero, const tSaldos& parSaldos);
};
