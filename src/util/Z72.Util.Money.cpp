#include "Z72.Util.Money.h"
#include "Z72.Util.Exception.h"

#include <cmath>
#include <limits>

// The product value × 10,000 is exact in long double (53 + 10 significant bits, the other
// factor 16 being a power of two), so the only rounding is the one asked for.
static_assert(std::numeric_limits<long double>::digits >= 63, "Money::fromDouble needs an exact product");

Money Money::fromDouble(double value)
{
    const long double scaled = static_cast<long double>(value) * static_cast<long double>(Scale);
    // A value that is not a number or does not fit 64 bits gives 0, as any unreadable amount.
    constexpr long double limit = 9223372036854775808.0L; // 2^63
    if (!std::isfinite(scaled) || scaled >= limit || scaled < -limit)
        return Money();
    // rint rounds to the nearest, ties to even, in the default rounding mode (as nearbyint, without
    // saving and restoring the floating-point environment to keep the inexact flag unraised).
    const long double rounded = std::rint(scaled);
    if (rounded >= limit)
        return Money();
    return fromUnits(static_cast<qint64>(rounded));
}

void Money::Desborda()
{
    throw Exception(QStringLiteral("Desbordamiento: el importe no cabe en el rango de los importes."));
}
