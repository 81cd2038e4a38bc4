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

namespace {

// Units of 1/10,000 in one step of the given decimals.
qint64 PasDecimals(int decimals)
{
    switch (qint16(decimals)) {
    case 0: return 10000;
    case 1: return 1000;
    case 2: return 100;
    case 4: return 1;
    default: return 10;
    }
}

}  // namespace

Money ProporcioArrodonida(Money a, Money b, Money divisor, int decimals)
{
    if (divisor.isZero())
        return Money();
    // In units: a.units × b.units / divisor.units, counted in steps of the decimals. |a × b| is
    // below 2^126 and |divisor × step| below 2^78, so nothing here overflows 128 bits.
    const qint64 pas = PasDecimals(decimals);
    __int128 n = __int128(a.units()) * b.units();
    __int128 d = __int128(divisor.units()) * pas;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const bool negatiu = n < 0;
    const __int128 absolut = negatiu ? -n : n;
    __int128 passos = absolut / d;
    if ((absolut % d) * 2 >= d)
        ++passos;
    const __int128 units = (negatiu ? -passos : passos) * pas;
    if (units > std::numeric_limits<qint64>::max() || units < std::numeric_limits<qint64>::min())
        Money::Desborda();
    return Money::fromUnits(qint64(units));
}

Money PercentatgeArrodonit(Money import, Money percentatge, int decimals)
{
    return ProporcioArrodonida(import, percentatge, Money::fromInteger(100), decimals);
}

void Money::Desborda()
{
    throw Exception(QStringLiteral("Desbordamiento: el importe no cabe en el rango de los importes."));
}
