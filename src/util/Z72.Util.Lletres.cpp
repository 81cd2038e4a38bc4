/*
 * Turns amounts and days into words, and month names, amounts, account codes and times into
 * formatted text. Words are fetched by id through the text hooks, so the code holds only the
 * grammar: which word goes where, and when one is left out or joined. An amount in words is
 * rounded, cut into ten digits and written group by group into fixed slots that are joined at the
 * end; the two-line form splits that finished text. Nothing here keeps state between calls.
 */
#include "Z72.Util.Lletres.h"

#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Text ids of the words combined into amounts and days.
constexpr int IdDiaU = 30001;
constexpr int IdDiaVintIU = 30002;
constexpr int IdPrefixDiaVint = 30003;
constexpr int IdDiaTrentaIU = 30004;
constexpr int IdMilers = 30005;
constexpr int IdMilersMilions = 30006;
constexpr int IdUnMilio = 30007;
constexpr int IdMilions = 30008;
constexpr int IdCentims = 30010;   // also the base of the units 1..9 (30010 + digit)
constexpr int IdOnzeADinou = 30020;  // + digit 1..9
constexpr int IdDeu = 30031;
constexpr int IdDiaVint = 30032;
constexpr int IdDesenes = 30030;   // + digit 3..9
constexpr int IdCent = 30040;
constexpr int IdCentAmbMes = 30041;
constexpr int IdVint = 30046;
constexpr int IdPrefixVint = 30047;
constexpr int IdUnioDesenesUnitats = 30048;
constexpr int IdDiaDos = 30049;
constexpr int IdCincCents = 30050;
constexpr int IdSetCents = 30051;
constexpr int IdNouCents = 30052;
constexpr int IdSufixCents = 30053;
constexpr int IdMil = 30054;
constexpr int IdUnioCentenes = 30055;
constexpr int IdDosMilions = 30056;
constexpr int IdUDavantNom = 30057;
constexpr int IdUnioCentims = 30059;
constexpr int IdMonedaPlural = 301;
constexpr int IdMonedaSingular = 303;

const QChar Blank = QLatin1Char(' ');

// A units word: the form of "one" that stands before a noun, else the plain digit word.
QString unitat(int u, int idioma)
{
    return DonaTextIdioma(u == 1 ? IdUDavantNom : IdCentims + u, idioma);
}

// The hundreds word of a group of three digits h, t, u.
QString centenes(int h, int t, int u, int idioma)
{
    // 350 is built from digit 3, the hundreds suffix and the joining word; 300 stops before the
    // joining word. 5, 7 and 9 have whole words of their own, and 100 has a different word from
    // 101 to 199.
    const bool mes = t != 0 || u != 0;
    QString s;
    switch (h) {
    case 0:
        return s;
    case 1:
        return DonaTextIdioma(mes ? IdCentAmbMes : IdCent, idioma);
    case 5:
        s = DonaTextIdioma(IdCincCents, idioma);
        break;
    case 7:
        s = DonaTextIdioma(IdSetCents, idioma);
        break;
    case 9:
        s = DonaTextIdioma(IdNouCents, idioma);
        break;
    default:
        s = DonaTextIdioma(IdCentims + h, idioma) + DonaTextIdioma(IdSufixCents, idioma);
        break;
    }
    if (mes)
        s += DonaTextIdioma(IdUnioCentenes, idioma);
    return s;
}

// The tens and units of a group followed by a blank. ometUnitat leaves out a lone unit word
// that the group word already says ("mil", "un millón", "dos millones").
QString desenesUnitats(int t, int u, bool ometUnitat, int idioma)
{
    // 35 joins texts 30033, 30048 and 30015; 14 is the single text 30024. ometUnitat counts only
    // when the tens digit is 0, so 21 thousand keeps its unit.
    switch (t) {
    case 0:
        if (u == 0 || ometUnitat)
            return QString();
        return unitat(u, idioma) + Blank;
    case 1:
        return DonaTextIdioma(u == 0 ? IdDeu : IdOnzeADinou + u, idioma) + Blank;
    case 2:
        if (u == 0)
            return DonaTextIdioma(IdVint, idioma) + Blank;
        return DonaTextIdioma(IdPrefixVint, idioma) + unitat(u, idioma) + Blank;
    default: {
        QString s = DonaTextIdioma(IdDesenes + t, idioma);
        if (u != 0)
            s += DonaTextIdioma(IdUnioDesenesUnitats, idioma) + unitat(u, idioma);
        return s + Blank;
    }
    }
}

// Whether units < 10^exp10, exactly, for any exponent (a negative one is a fraction of a unit).
bool menorQuePotencia(qint64 units, int exp10)
{
    // The only whole numbers below a positive fraction are zero and the negatives.
    if (exp10 < 0)
        return units <= 0;
    // 10^19 exceeds the largest qint64 (about 9.2 x 10^18), so every value is below it. Stopping
    // here also keeps the product in the loop from overflowing.
    if (exp10 >= 19)
        return true;
    qint64 p = 1;
    for (int i = 0; i < exp10; ++i)
        p *= 10;
    return units < p;
}

}  // namespace

QString TextImportEnLletres(int idioma, Money import)
{
    const qint64 arrodonit = ArrodoneixA2Decimals(import).units();
    const bool negatiu = arrodonit < 0;
    // Negating in unsigned arithmetic also works for the most negative qint64, whose positive
    // counterpart does not fit the signed type.
    const quint64 magnitud = negatiu ? quint64(0) - quint64(arrodonit) : quint64(arrodonit);
    const quint64 enter = magnitud / quint64(Money::Scale);
    // Units are ten-thousandths: 1234.56 is 12,345,600 units, which gives 1234 whole and 5600 /
    // 100 = 56 cents.
    const int centims = int((magnitud % quint64(Money::Scale)) / 100);
    // The limit is checked after rounding, so 9,999,999,999.996 becomes 10,000,000,000 and is
    // refused. Past this point the ten digits below hold the whole number.
    if (enter > quint64(MaximEnterEnLletres))
        throw ConversionError(DonaTextIdioma(IdTextImportMassaGran, 0));

    // Zero is handled apart because the slots below would all stay empty. An amount such as -0.004
    // also ends here and reads without the minus word.
    if (enter == 0 && centims == 0)
        return (DonaTextIdioma(IdTextZero, idioma) + Blank + DonaTextIdioma(IdMonedaPlural, idioma))
            .simplified();

    // Ten digits: the thousand millions, then the millions, thousands and units groups.
    std::array<int, 10> d{};
    quint64 resta = enter;
    for (int i = 9; i >= 0; --i) {
        d[size_t(i)] = int(resta % 10);
        resta /= 10;
    }
    // For 1,234,567 the groups starting at 1, 4 and 7 are 1, 234 and 567.
    const auto grup = [&d](int i) { return d[size_t(i)] * 100 + d[size_t(i + 1)] * 10 + d[size_t(i + 2)]; };
    // Slot 0 takes the thousand millions. Slots 1 to 3, 4 to 6 and 7 to 9 take each group's
    // hundreds, its tens with units, and its closing word, which for the last group is the
    // currency. Slots 11 and 12 take the cents.
    std::array<QString, 13> s;

    if (d[0] == 1)
        s[0] = DonaTextIdioma(IdMilersMilions, idioma);
    else if (d[0] > 1)
        s[0] = DonaTextIdioma(IdCentims + d[0], idioma) + DonaTextIdioma(IdMilersMilions, idioma);

    for (int g : {1, 4, 7}) {
        const int h = d[size_t(g)], t = d[size_t(g + 1)], u = d[size_t(g + 2)];
        s[size_t(g)] = centenes(h, t, u, idioma);
        // A lone 1 or 2 of millions is said by "un millón"/"dos millones" only when no thousand
        // millions come before it ("dos mil un millones" keeps its "un").
        bool omet = false;
        if (h == 0 && g == 4)
            omet = u == 1;
        else if (h == 0 && g == 1)
            omet = (u == 1 || u == 2) && s[0].isEmpty();
        s[size_t(g + 1)] = desenesUnitats(t, u, omet, idioma);
    }

    // d[0] counts too: 3,000,000,000 has an empty millions group but still needs the word for
    // millions. 1,000,000 takes the singular form, while 2,001,000,000 takes the plural because
    // slot 0 is filled.
    if (d[0] != 0 || grup(1) != 0) {
        if (grup(1) == 1 && s[0].isEmpty())
            s[3] = DonaTextIdioma(IdUnMilio, idioma);
        else if (grup(1) == 2 && s[0].isEmpty())
            s[3] = DonaTextIdioma(IdDosMilions, idioma);
        else
            s[3] = DonaTextIdioma(IdMilions, idioma);
    }
    if (grup(4) != 0)
        s[6] = DonaTextIdioma(grup(4) == 1 ? IdMil : IdMilers, idioma);

    if (enter > 1)
        s[9] = DonaTextIdioma(IdMonedaPlural, idioma);
    else if (enter == 1)
        s[9] = DonaTextIdioma(IdMonedaSingular, idioma);
    // A round number of millions takes a joining word before the currency ("un millón de euros").
    if (!s[3].isEmpty() && grup(4) == 0 && grup(7) == 0)
        s[9] = DonaTextIdioma(IdTextDeMilions, idioma) + Blank + s[9];

    if (centims > 0) {
        // Below one whole unit, as in 0.50, slots 0 to 9 are empty, so there is nothing for the
        // cents to be joined to.
        if (enter > 0)
            s[9] += DonaTextIdioma(IdUnioCentims, idioma);
        s[11] = desenesUnitats(centims / 10, centims % 10, false, idioma);
        s[12] = DonaTextIdioma(centims == 1 ? IdTextCentimSingular : IdCentims, idioma);
    }

    QString text;
    if (negatiu)
        text = DonaTextIdioma(IdTextMenys, idioma) + Blank;
    for (const QString& slot : s)
        text += slot;
    // The words carry their own blanks; the joined text keeps single blanks only.
    return text.simplified();
}

void ImportEnLletres(int linia, int amplada, int idioma, QString& text, Money import)
{
    const QString tot = TextImportEnLletres(idioma, import);
    const qsizetype ample = std::max(amplada, 0);
    const QChar igual = QLatin1Char('=');
    QString linia1;
    QString linia2;
    if (tot.size() <= ample - 5) {
        linia1 = tot + QString(ample - tot.size(), igual);
        linia2 = QString(ample, igual);
    } else {
        const qsizetype blanc =
            ample > 0 ? tot.lastIndexOf(Blank, std::min(ample, tot.size()) - 1) : -1;
        linia1 = tot.left(blanc + 1);
        linia2 = tot.mid(blanc + 1);
        if (linia2.size() < ample)
            linia2 += QString(ample - linia2.size(), igual);
    }
    text = linia == 1 ? linia1 : linia2;
}

void DiaEnLletres(int idioma, QString& text, const QDate& data)
{
    text.clear();
    if (!data.isValid())
        return;
    const int t = data.day() / 10;
    const int u = data.day() % 10;
    // Days have their own words for 1, 2, 20 and 21 and their own prefix for the twenties, apart
    // from those of amounts: 22 is IdPrefixDiaVint followed by IdDiaDos.
    switch (t) {
    case 0:
        text = DonaTextIdioma(u == 1 ? IdDiaU : u == 2 ? IdDiaDos : IdCentims + u, idioma);
        break;
    case 1:
        text = DonaTextIdioma(u == 0 ? IdDeu : IdOnzeADinou + u, idioma);
        break;
    case 2:
        if (u == 0)
            text = DonaTextIdioma(IdDiaVint, idioma);
        else if (u == 1)
            text = DonaTextIdioma(IdDiaVintIU, idioma);
        else
            text = DonaTextIdioma(IdPrefixDiaVint, idioma)
                + DonaTextIdioma(u == 2 ? IdDiaDos : IdCentims + u, idioma);
        break;
    // A valid date leaves only 30 and 31 for this case.
    default:
        text = DonaTextIdioma(u == 0 ? IdDesenes + 3 : IdDiaTrentaIU, idioma);
        break;
    }
}

void DonaNomMesLlistat(int mes, bool majuscules, bool alternatiu, QString& text, int idioma)
{
    text.clear();
    if (mes < 1 || mes > 12)
        return;
    const QString nom = DonaTextIdioma((alternatiu ? 304 : 200) + mes, idioma);
    text = majuscules ? nom.toUpper() : nom.left(1).toUpper() + nom.mid(1).toLower();
}

void DonaNomMesInterficie(int mes, bool complet, bool ambHint, QString& text)
{
    text.clear();
    if (mes < 1 || mes > 12)
        return;
    const QString nom = ambHint ? DonaHintIdioma(300 + mes, 0) : DonaTextIdioma(300 + mes, 0);
    text = complet ? nom : nom.left(1) + nom.mid(1).toLower();
}

QString FormataImport(bool forca, Money import)
{
    // Zero is tested before rounding, so 0.004 is not left empty: it shows as zero with two
    // decimals even without forca.
    if (import.isZero() && !forca)
        return QString();
    const qint64 arrodonit = ArrodoneixA2Decimals(import).units();
    const quint64 magnitud = arrodonit < 0 ? quint64(0) - quint64(arrodonit) : quint64(arrodonit);
    QString enter = QString::number(magnitud / quint64(Money::Scale));
    const QChar milers = DonaSeparadorMilers();
    // Going from right to left keeps the remaining positions valid: "1234567" takes a separator at
    // 4, then at 1. Three digits start at 0 and take none.
    for (qsizetype i = enter.size() - 3; i > 0; i -= 3)
        enter.insert(i, milers);
    const QString centims =
        QString::number((magnitud % quint64(Money::Scale)) / 100).rightJustified(2, QLatin1Char('0'));
    // The sign follows the rounded value, so -0.004 shows no minus.
    return (arrodonit < 0 ? QStringLiteral("-") : QString()) + enter + DonaSeparadorDecimal()
        + centims;
}

void FormataImportAjustat(int digits, bool forca, QString& text, Money import)
{
    // In 1/10,000 units: import < 10^(digits-1) and -import < 10^(digits-2).
    const qint64 u = import.units();
    // One unit is 10^-4, hence 4 more in each exponent: with digits 8 the amount must be below
    // 10^7 (10^11 units) and above -10^6 (10^10 units). The minimum is ruled out before -u is
    // computed, since negating it would overflow.
    const bool cap = menorQuePotencia(u, digits + 3)
        && u != std::numeric_limits<qint64>::min() && menorQuePotencia(-u, digits + 2);
    text = cap ? FormataImport(forca, import) : MonedaAText(import);
}

int LongitudSubcompte(const QString& nomPrograma)
{
    return nomPrograma == QLatin1String("HOSKET") ? 6 : 8;
}

QString ExpandeixSubcompte(const QString& codi, int longitud)
{
    const QChar zero = QLatin1Char('0');
    QString c = codi.trimmed();
    c.remove(QLatin1Char('_'));
    qsizetype inici = 0;
    // Leading zeros do not count towards the length: "0043.1" expands just as "43.1" does.
    while (inici < c.size() && c.at(inici) == zero)
        ++inici;
    c = c.mid(inici).trimmed();

    if (c.contains(QLatin1Char('.'))) {
        // Each pass replaces the first dot with the missing zeros, the + 1 making up for the dot
        // itself: "43.1" gets 8 - 4 + 1 = 5. The first dot takes the padding, so "4.3.1" becomes
        // "400003.1" and then "40000301".
        for (qsizetype p = c.indexOf(QLatin1Char('.')); p >= 0; p = c.indexOf(QLatin1Char('.'))) {
            const qsizetype zeros = std::max<qsizetype>(longitud - c.size() + 1, 0);
            c = c.left(p) + QString(zeros, zero) + c.mid(p + 1, longitud);
        }
    } else {
        // Without a dot the zeros go after the third character: "4301" becomes "430", four zeros
        // and "1". A code already longer than longitud is not shortened.
        const qsizetype zeros = std::max<qsizetype>(longitud - c.size(), 0);
        c = c.left(3) + QString(zeros, zero) + c.mid(3);
    }
    // "000" is stripped to nothing above, padded back to zeros and ends here as the empty text.
    if (std::all_of(c.cbegin(), c.cend(), [zero](QChar ch) { return ch == zero; }))
        return QString();
    return c;
}

void DonaHoraActualMarcada(QString& text, const QDate& dataUsuari, const QDateTime& ara)
{
    text = ara.time().toString(QStringLiteral("hh:mm"));
    // On the working date itself the time stays unmarked. A day later, 09:15 becomes "A9:15" and
    // 23:59 becomes "C3:59"; letters follow digits in character order, which gives the sorting.
    if (dataUsuari.isValid() && ara.date() > dataUsuari && !text.isEmpty()) {
        const char primer = text.at(0).toLatin1();
        if (primer >= '0' && primer <= '2')
            text[0] = QLatin1Char(char('A' + (primer - '0')));
    }
}

void DonaHoraActualMarcada(QString& text, const QDate& dataUsuari)
{
    DonaHoraActualMarcada(text, dataUsuari, QDateTime::currentDateTime());
}
