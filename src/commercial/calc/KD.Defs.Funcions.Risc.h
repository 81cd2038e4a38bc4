#pragma once
#include "Z72.Util.Money.h"

#include <QStringList>

class tZ72DadesDeThread;
class tZ72Opcions;

// Credit risk of customers and suppliers, and the per-customer list of risk changes that a
// sales document collects while it is edited.

// Side 1 customer (C_RIESGO, C_CRED_CON), side 0 supplier (P_CRED_CON). A customer's limit of 0
// or more is not controlled, -1 allows no credit, any other -L is exceeded above L; a supplier
// with any negative setting is exceeded.
bool RiscSuperat(const tZ72Opcions& valors, int costat);
// Side "C" reads the customer's risk and limit from the company; any other side, or no such
// customer, answers false.
bool SuperaCreditClientProveidor(int numero, const QString& costat, tZ72DadesDeThread* thread = nullptr);

// Entries "customer number left-aligned in 10 characters" + amount in the user's number format,
// only ever appended: one customer may appear several times and the callers add them up.
class tAcumRisc : public QStringList {
public:
    void AddRisc(qint64 Client, Money Risc);
    qint64 DonaClient(int Index) const;
    Money DonaRisc(int Index) const;
};
