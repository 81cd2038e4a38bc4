#pragma once
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace dal {
class Connection;
}

// Small reads shared by the master-file rules.

// The first column of the first row of a SELECT with bound parameters (the row limit is
// added here); a null value when there is no row. Raises Exception with the engine's message.
QVariant PrimerValor(dal::Connection& parConnexio, const QString& parSelect, const QVariantMap& parParametres = {});
// Whether a SELECT with bound parameters finds at least one row (reads one row at most).
bool HiHaFila(dal::Connection& parConnexio, const QString& parSelect, const QVariantMap& parParametres = {});
