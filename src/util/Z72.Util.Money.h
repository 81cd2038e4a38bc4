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
    friend Money ProporcioArrodonida(Money a, Money b, Money divisor, int decimals);
    qint64 fUnits = 0;
};

// a × b / divisor worked out exactly (a 128-bit product) and rounded once, half away from zero, to
// the given decimals, taken as ArrodoneixMoneda takes them (0, 1, 2 or 4; any other, 3). A zero
// divisor gives 0; a result beyond the 64-bit range throws. Rounding the product to four decimals
// first and then to cents would round twice: 1,461.07 × 1.4 % is 20.454980, 20.4550, then 20.46.
Money ProporcioArrodonida(Money a, Money b, Money divisor, int decimals);
// The share of an amount a percentage gives (a VAT, a surcharge, a withholding, a discount):
// import × percentatge / 100, rounded once as above.
Money PercentatgeArrodonit(Money import, Money percentatge, int decimals);

// Money travels in QVariant (option lists, query rows) as QVariant::fromValue(Money).
Q_DECLARE_METATYPE(Money)
