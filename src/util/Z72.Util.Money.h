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
    static constexpr Money fromInteger(qint64 whole) { return fromUnits(whole * Scale); }
    // Nearest unit, ties to even; used where a double arrives from outside (a spreadsheet, a device).
    static Money fromDouble(double value);

    constexpr qint64 units() const { return fUnits; }
    double toDouble() const { return double(fUnits) / double(Scale); }
    constexpr bool isZero() const { return fUnits == 0; }

    constexpr Money operator-() const { return fromUnits(-fUnits); }
    constexpr Money operator+(Money o) const { return fromUnits(fUnits + o.fUnits); }
    constexpr Money operator-(Money o) const { return fromUnits(fUnits - o.fUnits); }
    constexpr Money& operator+=(Money o) { fUnits += o.fUnits; return *this; }
    constexpr Money& operator-=(Money o) { fUnits -= o.fUnits; return *this; }
    constexpr Money operator*(qint64 n) const { return fromUnits(fUnits * n); }
    constexpr auto operator<=>(const Money&) const = default;

private:
    qint64 fUnits = 0;
};

// Money travels in QVariant (option lists, query rows) as QVariant::fromValue(Money).
Q_DECLARE_METATYPE(Money)
