/*
 * Converts between sale price, purchase price and margin with integer arithmetic on Money units,
 * rounding halves away from zero. PreuNetPerMarge supplies the VAT-free price that MargePreuVenda
 * expects, TextMargePreu formats the margin, and PreuDesDeMarge goes the other way.
 */
#include "KD.Operacions.MantenimentART.Preus.h"

#include "KD.Defs.Funcions.h"
#include "Z72.Util.Text.h"

namespace {

// a x b / c to the nearest unit, halves away from zero (no overflow on 64-bit amounts).
qint64 MultiplicaDivideix(qint64 a, qint64 b, qint64 c)
{
    const __int128 n = __int128(a) * b;
    __int128 q = n / c;
    const __int128 r = n % c;
    const __int128 doble = (r < 0 ? -r : r) * 2;
    const __int128 absC = c < 0 ? -__int128(c) : __int128(c);
    if (doble >= absC)
        q += ((n < 0) != (c < 0)) ? -1 : 1;
    return qint64(q);
}

}  // namespace

std::optional<Money> MargePreuVenda(int parNivell, Money parPreuNet, Money parCompra, Money parDtoPV2)
{
    if (parPreuNet.isZero())
        return std::nullopt;
    Money q = parPreuNet;
    // The discount lowers the numerator only: price 10, cost 6 and discount 10 give q = 9 and (9 -
    // 6) / 10 = 30 percent.
    if (parNivell == 2 && parDtoPV2 > Money())
        q = Money::fromUnits(
            MultiplicaDivideix(parPreuNet.units(), 100 * Money::Scale - parDtoPV2.units(), 100 * Money::Scale));
    return Money::fromUnits(MultiplicaDivideix((q - parCompra).units(), 100 * Money::Scale, parPreuNet.units()));
}

QString TextMargePreu(int parNivell, Money parMarge)
{
    // Rounding comes before the zero test, so 0.004 is shown as a zero margin.
    const Money m = ArrodoneixA2Decimals(parMarge);
    if (m.isZero())
        return parNivell == 2 ? QString() : QStringLiteral("0");
    // "##0.00": two decimals always, the local decimal separator.
    const qint64 centesimes = (m.units() < 0 ? -m.units() : m.units()) / 100;
    return (m.units() < 0 ? QStringLiteral("-") : QString()) + QString::number(centesimes / 100) + DonaSeparadorDecimal() +
           QStringLiteral("%1").arg(centesimes % 100, 2, 10, QLatin1Char('0'));
}

Money PreuNetPerMarge(tZ72DadesDeThread* parThread, int parNivell, int parTipusIva, Money parPreu)
{
    if (parTipusIva < 0 || !PreuAmbIvaSegonsTarifa(parNivell, parThread))
        return parPreu;
    tKDPercentatgesIVA ivas{};
    OmpleTaulaIvas(parThread, ivas);
    return TreuIva(NormalitzaTipusIva(parTipusIva), DonaDecimalsPreu(parThread), ivas, parPreu);
}

std::optional<Money> PreuDesDeMarge(Money parMarge, Money parCompra)
{
    // 999900 units are 99.99, so the divisor below stays at least 100 units and never reaches
    // zero. Cost 6 at margin 40 gives 10.
    if (parMarge > Money::fromUnits(999900))
        return std::nullopt;
    return Money::fromUnits(
        MultiplicaDivideix(parCompra.units(), 100 * Money::Scale, 100 * Money::Scale - parMarge.units()));
}
