#pragma once
// How the consumption store and the quick entry read the values the engines return for their
// rows, and hand back a failure's reason: one place for both.
#include "KD.Defs.Funcions.h"
#include "Z72.Util.Money.h"

#include <QString>
#include <QVariant>

namespace consum {

// A whole number: the integer part of a fixed-point value, the value itself otherwise.
inline qint64 Enter(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().units() / Money::Scale;
    return v.toLongLong();
}

// An amount or quantity of any kind an engine returns (fixed point, integer, double or text),
// decimals kept; null is 0.
inline Money Diners(const QVariant& v) { return VariantAMoneda(v); }

inline void Falla(QString* parError, const QString& parMotiu)
{
    if (parError != nullptr)
        *parError = parMotiu;
}

}  // namespace consum
