/*
 * Turns province numbers and period positions into their texts and checks the control digits of a
 * Spanish bank account. ValidaCompteBancari relies on DigitControlModul11; the other two functions
 * stand alone and answer a null text for a number out of range.
 */
#include "Z72.Util.SpanishCodes.h"

#include "Z72.Util.Text.h"

#include <array>

QString DonaNomProvincia(int code)
{
    static const std::array<const char*, 52> kNames = {
        "ARABA", "ALBACETE", "ALICANTE", "ALMERIA", "AVILA", "BADAJOZ", "ILLES BALEARS",
        "BARCELONA", "BURGOS", "CACERES", "CADIZ", "CASTELLON", "CIUDAD REAL", "CORDOBA",
        "A CORUÑA", "CUENCA", "GIRONA", "GRANADA", "GUADALAJARA", "GIPUZKOA", "HUELVA", "HUESCA",
        "JAEN", "LEON", "LLEIDA", "LA RIOJA", "LUGO", "MADRID", "MALAGA", "MURCIA", "NAVARRA",
        "OURENSE", "ASTURIAS", "PALENCIA", "LAS PALMAS G. CANARIA", "PONTEVEDRA", "SALAMANCA",
        "SANTA CRUZ DE TENERIFE", "CANTABRIA", "SEGOVIA", "SEVILLA", "SORIA", "TARRAGONA",
        "TERUEL", "TOLEDO", "VALENCIA", "VALLADOLID", "BIZKAIA", "ZAMORA", "ZARAGOZA", "CEUTA",
        "MELILLA"};
    if (code < 1 || code > int(kNames.size()))
        return QString();
    return QString::fromUtf8(kNames[size_t(code - 1)]);
}

// Weighs up to ten digits by position. "1234567890" sums to 280, the remainder by 11 is 5, and the
// answer is "6". Remainders 0 and 1 stand for themselves, since 11 - r would give two digits.
QString DigitControlModul11(const QString& digits)
{
    static const std::array<int, 10> kWeights = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
    int sum = 0;
    const int n = int(qMin<qsizetype>(digits.size(), kWeights.size()));
    for (int i = 0; i < n; ++i)
        sum += TextAEnter(QString(digits.at(i))) * kWeights[size_t(i)];
    const int r = sum % 11;
    return QString::number(r < 2 ? r : 11 - r);
}

bool ValidaCompteBancari(const QString& account)
{
    const QString trimmed = TreuEspais(account);
    // An account left blank counts as valid.
    if (trimmed.isEmpty())
        return true;
    if (trimmed.size() < 20)
        return false;
    // Characters are taken from the text as given, blanks included.
    const QString first = DigitControlModul11(QStringLiteral("00") + account.left(8));
    // The first digit covers the leading eight characters, padded with "00" to ten; the second
    // covers the last ten.
    const QString second = DigitControlModul11(account.right(10));
    return account.mid(8, 1) == first && account.mid(9, 1) == second;
}

// Positions 1 to 13 give " 0" to "12", padded to two characters, and 14 to 19 give "E1" to "E6".
QString DonaCodiPeriode(int index)
{
    if (index == 0)
        return QStringLiteral(" 0");
    if (index >= 1 && index <= 13)
        return QString::number(index - 1).rightJustified(2, QLatin1Char(' '));
    if (index >= 14 && index <= 19)
        return QStringLiteral("E") + QString::number(index - 13);
    if (index == 20)
        return QStringLiteral("A");
    if (index == 21)
        return QStringLiteral("AA");
    return QString();
}
