#pragma once
#include "KD.Tercers.Historic.h"
#include "Z72.Util.Money.h"

#include <QList>
#include <QString>
#include <QVariantMap>

class tZ72DadesDeThread;
namespace dal {
class Connection;
}

// What the customer window shows of a customer's history: the query of its movements page,
// last year's summary and the accounting databases a series reads (the
// movements' computed columns and the monthly balances, which the other parties' windows show
// alike, in KD.Tercers.Historic.h).

// --- Movements ------------------------------------------------------------------------------

// The movements query of a customer (the customer number as an integer), with the warehouse
// column as the company keeps warehouses.
QString SQLMovimentsClient(int parClient, bool parMultiMagatzem);

// --- Summary of the data page ---------------------------------------------------------------

// Last fiscal year's billing and benefit of a customer, read from that year's company database;
// false when it has no row.
bool ResumAnyAnterior(dal::Connection& parConnexio, int parClient, Money& parFacturacio, Money& parBenefici);

// --- Accounting balances --------------------------------------------------------------------

// Which pair of the accounting connections a series uses: 'A' ("A" or empty), 'B' ("B" to
// "Z"), 'N' ("_"), or 0 (none: both years stay empty).
char ParellConnexioSerie(const QString& parSerie);

