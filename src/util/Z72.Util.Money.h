#pragma once
#include <QMetaType>
#include <QtGlobal>
#include <compare>

// An exact amount of money: a signed 64-bit count of 1/10,000 units (four implied decimals).
// Never a double; rounding and text conversions live in Z72.Util.Text.h.
class Money {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units) { Money m; m.fUnits = units; return m; }
    static constexpr Money fromInteger(qint64 whole) { return fromUnits(whole) * Scale; }
    // Nearest unit, ties to even; used where a double arrives from outside (a spreadsheet, a device).
    static Money fromDouble(double value);

    constexpr qint64 units() const { return fUnits; }
    double toDouble() const { return double(fUnits) / double(Scale); }
    constexpr bool isZero() const { return fUnits == 0; }

    // Arithmetic never wraps: a result beyond the 64-bit range throws (see Desborda).
    constexpr Money operator-() const { return Money() - *this; }
    constexpr Money operator+(Money o) const
    {
        qint64 r = 0;
        if (__builtin_add_overflow(fUnits, o.fUnits, &r))
            Desborda();
        return fromUnits(r);
    }
    constexpr Money operator-(Money o) const
    {
        qint64 r = 0;
        if (__builtin_sub_overflow(fUnits, o.fUnits, &r))
            Desborda();
        return fromUnits(r);
    }
    constexpr Money& operator+=(Money o) { return *this = *this + o; }
    constexpr Money& operator-=(Money o) { return *this = *this - o; }
    constexpr Money operator*(qint64 n) const
    {
        qint64 r = 0;
        if (__builtin_mul_overflow(fUnits, n, &r))
            Desborda();
        return fromUnits(r);
    }
    constexpr auto operator<=>(const Money&) const = default;

private:
    // Throws the program's exception for an amount beyond the 64-bit range.
    [[noreturn]] static void Desborda();
    qint64 fUnits = 0;
};

// Money travels in QVariant (option lists, query rows) as QVariant::fromValue(Money).
Q_DECLARE_METATYPE(Money)
