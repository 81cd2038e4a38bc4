/*
 * Checks the text, code, number and money helpers by comparing their results with fixed values,
 * many of them held in tables of cases. The local decimal and thousands separators are
 * process-wide state that the parsing and formatting helpers read, so a test that changes them
 * does it through a scope object whose destructor undoes the change. Tests without a scope expect
 * the Spanish writing, with a decimal comma, to be in force already. Amounts are compared as whole
 * units of 1/10,000, which keeps floating-point error out of the money checks.
 */
#include "Z72.Util.Marcadors.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QBuffer>
#include <QLocale>
#include <gtest/gtest.h>

#include <limits>

namespace {

// As amounts these limits are 922337203685477.5807 and -922337203685477.5808. The lower one has no
// positive counterpart, which is why several cases treat the two ends differently.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// Runs a test under another default locale and puts the Spanish one back afterwards.
class LocaleScope {
public:
    // Separators given to SetLocalSeparators outrank the locale, so they are dropped here for the
    // new default locale to show through.
    explicit LocaleScope(const QLocale& locale) { ResetLocalSeparators(); QLocale::setDefault(locale); }
    ~LocaleScope()
    {
        ResetLocalSeparators();
        // Restores a fixed locale, not the one found on entry, so an inner scope would leave an
        // outer one under Spanish.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    }
};

// Sets the process-wide separators for one test.
class SeparatorScope {
public:
    // Declare it as a named local: the separators last until the end of the enclosing block, then
    // follow the default locale again.
    SeparatorScope(QChar decimal, QChar thousands) { SetLocalSeparators(decimal, thousands); }
    ~SeparatorScope() { ResetLocalSeparators(); }
};

// Takes raw units, not whole money: units(12345) is 1.2345.
Money units(qint64 u) { return Money::fromUnits(u); }

} // namespace

// --- Texts ---------------------------------------------------------------------------------

TEST(Text, PadsCutsAndOvershootsAsTyped)
{
    // The width is also a maximum for the text: a longer one keeps its first characters, even when
    // the padding is on the left.
    EXPECT_EQ(OmpleEsquerra("123456", 4), "1234");
    EXPECT_EQ(OmpleEsquerra("7", 3, "0"), "007");
    // The filler is added whole until the width is reached, and the result isn't cut afterwards:
    // "7" grows to "ab7" (3), then to "abab7" (5), one more than the 4 asked for.
    EXPECT_EQ(OmpleEsquerra("7", 4, "ab"), "abab7");
    // An empty filler could not lengthen the text, so a blank takes its place.
    EXPECT_EQ(OmpleEsquerra("7", 3, ""), "  7");
    EXPECT_EQ(OmpleEsquerra("7", 0), "");
    EXPECT_EQ(OmpleDreta("7", 4, "ab"), "7abab");
    EXPECT_EQ(OmpleDreta("123456", 4, "x"), "1234");
    EXPECT_EQ(OmpleDreta("", 2), "  ");
}

TEST(Text, CutsLeftAndRightForAnyCount)
{
    EXPECT_EQ(DonaEsquerra("abc", 2), "ab");
    EXPECT_EQ(DonaEsquerra("abc", 9), "abc");
    // Counts outside the text are accepted: a negative one gives an empty text, one past the
    // length gives the whole text.
    EXPECT_EQ(DonaEsquerra("abc", -1), "");
    EXPECT_EQ(DonaDreta("abc", 2), "bc");
    EXPECT_EQ(DonaDreta("abc", 9), "abc");
    EXPECT_EQ(DonaDreta("abc", -3), "");
}

TEST(Text, TrimsBlanksAndControlCharacters)
{
    EXPECT_EQ(TreuEspais(QString("\t\r\n a b \x01\x1f ")), "a b");
    EXPECT_EQ(TreuEspais("   "), "");
    // The no-break space stays, although QString::trimmed() would remove it; swapping that in
    // would change the result.
    EXPECT_EQ(TreuEspais(QString::fromUtf16(u"\u00a0x")), QString::fromUtf16(u"\u00a0x"));
}

TEST(Text, FieldsByMultiCharacterSeparator)
{
    EXPECT_EQ(DonaCampN("a;;c", 2, ";"), "");
    EXPECT_EQ(DonaCampN("a;;c", 3, ";"), "c");
    // A field past the end reads as empty, just like the real but empty field 2 above, so the
    // result alone can't tell them apart. Fields count from 1, and 0 is read as 1.
    EXPECT_EQ(DonaCampN("a;;c", 4, ";"), "");
    EXPECT_EQ(DonaCampN("a;;c", 0, ";"), "a");
    EXPECT_EQ(DonaCampN("x<>y<>z", 2, "<>"), "y");
    EXPECT_EQ(DonaCampN("", 1, ";"), "");
}

TEST(Text, ReplaceAllNeverRescansTheReplacement)
{
    // The last argument set to true ignores case, so three matches give six letters. Searching
    // goes on after the inserted text; starting again inside "aa" would find "a" without end.
    EXPECT_EQ(ReemplacaTot("aAa", "a", "aa", true), "aaaaaa");
    EXPECT_EQ(ReemplacaTot("aAa", "a", "aa", false), "aaAaa");
    // An empty search text leaves the input unchanged.
    EXPECT_EQ(ReemplacaTot("abc", "", "x", false), "abc");
    EXPECT_EQ(ReemplacaTot("abc", "b", "b", false), "abc");
    EXPECT_EQ(ReemplacaTot("", "a", "b", false), "");
    EXPECT_EQ(ReemplacaTot("a.b.c", ".", "", false), "abc");
}

TEST(Text, MarkersAreFilledOnceEachInOrder)
{
    // The cases include lists of the wrong length: a marker with no value left stays in the text,
    // and surplus values are ignored. "%%" becomes a single "%" without using up a value, while a
    // "%" that starts no marker is kept.
    struct Cas {
        const char* text;
        QStringList values;
        const char* result;
    } cases[] = {
        {"Empresa %d del ejercicio %d", {"3", "2019"}, "Empresa 3 del ejercicio 2019"},
        {"Cliente %s %s: %s", {"7", "BAR", "moroso"}, "Cliente 7 BAR: moroso"},
        {"%s de %u", {"1", "4"}, "1 de 4"},
        {"Empresa %d del ejercicio %d", {"3"}, "Empresa 3 del ejercicio %d"},
        {"Empresa %d", {"3", "2019"}, "Empresa 3"},
        {"Descuento %d%% sobre %s", {"10", "20"}, "Descuento 10% sobre 20"},
        {"un valor con %d dentro", {"%d"}, "un valor con %d dentro"},
        {"100% fin %", {"x"}, "100% fin %"},
        {"", {"x"}, ""},
    };
    for (const Cas& c : cases)
        EXPECT_EQ(OmpleMarcadors(QString::fromUtf8(c.text), c.values), QString::fromUtf8(c.result)) << c.text;
}

TEST(Text, FindsTheValueOfAKeyedLine)
{
    // "Ciudad" appears twice to show that the first line wins. Its line also has blanks around it,
    // which don't hinder the match.
    const QString lines = "Nombre: Juan\r\n  Ciudad:x  \r\nCiudad:y";
    // Starts with a leftover value so that the failed search below proves the output is cleared,
    // not just left alone.
    QString value = "stale";
    EXPECT_TRUE(BuscaValorDeLinia(lines, "ciudad", value));
    EXPECT_EQ(value, "x");
    EXPECT_TRUE(BuscaValorDeLinia(lines, "nombre", value));
    // Blanks at the ends of the line go, but the one right after the colon belongs to the value.
    EXPECT_EQ(value, " Juan");
    EXPECT_FALSE(BuscaValorDeLinia(lines, "pais", value));
    EXPECT_EQ(value, "");
    // The key alone is not enough: without a colon the line doesn't match.
    EXPECT_FALSE(BuscaValorDeLinia("Nombre Juan", "nombre", value));
}

TEST(Text, UpperCaseWithoutAccentsKeepsCedillaAndEnye)
{
    EXPECT_EQ(MajusculesSenseAccents(QString::fromUtf8("àéìòùàà")), "AEIOUAA");
    // Cedilla and enye count as letters of their own, so they change case but keep their marks,
    // while the accented "Ý" and "ÿ" both become a plain "Y".
    EXPECT_EQ(MajusculesSenseAccents(QString::fromUtf8("Ýÿ çañón")), QString::fromUtf8("YY ÇAÑON"));
    EXPECT_EQ(PassaAMinuscules(QString::fromUtf8("ÀÉÍÓÚÜÇÑ X")), QString::fromUtf8("àéíóúüçñ x"));
}

TEST(Text, SmallPredicatesAndFlags)
{
    // An empty text passes, so a caller that needs a number must check for emptiness as well.
    // ComencaAmbDigit below answers false for the same input.
    EXPECT_TRUE(NomesDigits(""));
    EXPECT_TRUE(NomesDigits("0123"));
    EXPECT_FALSE(NomesDigits("12 "));
    // QChar::isDigit() would accept this character; the check here is limited to 0 to 9.
    EXPECT_FALSE(NomesDigits(QString::fromUtf16(u"\u0663"))); // Arabic-Indic three
    EXPECT_FALSE(ComencaAmbDigit(""));
    EXPECT_TRUE(ComencaAmbDigit("1a"));
    EXPECT_TRUE(EsSi("s"));
    // Case is ignored but blanks are not, so the text must be trimmed beforehand.
    EXPECT_FALSE(EsSi(" S"));
    EXPECT_EQ(BooleaASN(true), "S");
    EXPECT_EQ(BooleaASN(false), "N");
    EXPECT_EQ(ComptaCaracter("a;b;;c", u';'), 3);
    EXPECT_EQ(RepeteixText("ab", 3), "ababab");
    EXPECT_EQ(RepeteixText("ab", -1), "");
    // The result is a code, not a signed order: 1 for equal, 0 when the first is larger, 2 when
    // the second is. A difference of 1e-12 falls within the tolerance and counts as equal.
    EXPECT_EQ(ComparaReals(1.0, 1.0 + 1e-12), 1);
    EXPECT_EQ(ComparaReals(2.0, 1.0), 0);
    EXPECT_EQ(ComparaReals(1.0, 2.0), 2);
    EXPECT_EQ(IIFVariant(false, 1, "x"), QVariant("x"));
    EXPECT_FALSE(RetornaFals());
}

TEST(Text, CompanyAndYearCodesAreFourCharacters)
{
    EXPECT_EQ(FormataNumEmpresa("1"), "0001");
    // A code that is too long keeps its first four characters, so 12345 and 1234 give the same
    // result.
    EXPECT_EQ(FormataNumEmpresa("12345"), "1234");
    // A blank code stays empty and doesn't turn into "0000". Blanks next to a digit are kept and
    // count towards the width, as the next case shows.
    EXPECT_EQ(FormataNumEmpresa("  "), "");
    EXPECT_EQ(FormataNumEmpresa(" 1"), "00 1");
    EXPECT_EQ(FormataNumEmpresaEnter(7), "0007");
    EXPECT_EQ(FormataExercici("24"), "0024");
    EXPECT_EQ(FormataExerciciEnter(2024), "2024");
}

TEST(Text, SpreadsheetSheetNames)
{
    // Characters not allowed in a sheet name become blanks and the ends are trimmed afterwards.
    // The colon and the blank after it therefore leave two blanks, while the closing "]? "
    // disappears.
    EXPECT_EQ(NetejaNomFullaCalcul(" Ventas: 1/2 [x]? "), "Ventas  1 2  x");
    // Spreadsheet programs such as Excel limit a sheet name to 31 characters.
    EXPECT_EQ(NetejaNomFullaCalcul(QString(40, u'a')), QString(31, u'a'));
}

TEST(Text, ReadsAStreamFromItsStartInTheWindowsCodePage)
{
    // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so this input
    // tells the two decodings apart.
    QByteArray bytes("caf\xe9 \x80 5", 8);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Moves off the start on purpose: reading from the current position would lose "caf".
    buffer.seek(3);
    EXPECT_EQ(StreamAText(&buffer), QString::fromUtf8("café € 5"));
    EXPECT_EQ(StreamAText(nullptr), "");
}

// --- Codes ---------------------------------------------------------------------------------

TEST(Codes, SplitsSignLetterAndRest)
{
    // A missing sign is reported as "0", not as an empty text. The character after the sign is
    // taken as the letter unless it is a digit, so in "--5" the second dash lands there.
    struct Case { const char* code; const char* sign; const char* letter; const char* rest; };
    const Case cases[] = {
        {" -a123 ", "-", "A", "123"},
        {"123", "0", "", "123"},
        {"b", "0", "B", ""},
        {"", "0", "", ""},
        {"-", "-", "", ""},
        {"--5", "-", "-", "5"},
    };
    for (const Case& c : cases) {
        QString sign, letter, rest;
        SeparaSigneLletraCodi(c.code, &sign, &letter, &rest);
        EXPECT_EQ(sign, c.sign) << c.code;
        EXPECT_EQ(letter, c.letter) << c.code;
        EXPECT_EQ(rest, c.rest) << c.code;
    }
    QString rest;
    // A caller may pass null for the parts it doesn't want.
    SeparaSigneLletraCodi("x9", nullptr, nullptr, &rest);
    EXPECT_EQ(rest, "9");
}

TEST(Codes, NormalisesTypeCodesAndSeriesCharacters)
{
    EXPECT_EQ(NormalitzaCodiTipus("v"), "A");
    // A blank code has a value of its own, "Z"; "v" is mapped to "A", and "b" is only put in upper
    // case.
    EXPECT_EQ(NormalitzaCodiTipus("  "), "Z");
    EXPECT_EQ(NormalitzaCodiTipus("b"), "B");
    EXPECT_EQ(ValorCaracterSerie(u'7', 0), 7);
    EXPECT_EQ(ValorCaracterSerie(u'A', 0), 1);
    EXPECT_EQ(ValorCaracterSerie(u'Z', 0), 26);
    EXPECT_EQ(ValorCaracterSerie(u'N', 0), 0);
    EXPECT_EQ(ValorCaracterSerie(u'I', 0), 9);
    EXPECT_EQ(ValorCaracterSerie(u'I', 1), 0);
    EXPECT_EQ(ValorCaracterSerie(u'I', 2), 0);
    EXPECT_EQ(ValorCaracterSerie(u'N', 2), 0);
}

// --- Numbers -------------------------------------------------------------------------------

TEST(Numbers, ReadsIntegersOn32Bits)
{
    struct Case { const char* text; int value; };
    // Reading takes blanks, one sign, more blanks and then digits up to the first other character,
    // so "  - 12abc" is -12 and "+-5" has no digits to read. A number outside the range gives 0,
    // not the nearest limit. Overflow depends on the value, not on the length, hence the case with
    // many leading zeros.
    const Case cases[] = {
        {"  - 12abc", -12}, {"12.5", 12}, {"abc", 0}, {"", 0}, {"+-5", 0}, {"   -0", 0},
        {"+ 7", 7}, {"99999999999", 0}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"2147483648", 0}, {"-2147483649", 0}, {"0000000000000000000042", 42},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextAEnter(c.text), c.value) << c.text;
}

TEST(Numbers, Reads64BitIntegersWithTheSameRules)
{
    struct Case { const char* text; qint64 value; };
    const Case cases[] = {
        {"99999999999", 99999999999}, {"  - 12abc", -12}, {"+-5", 0},
        {"9223372036854775807", kMax}, {"-9223372036854775808", kMin},
        {"9223372036854775808", 0}, {"-9223372036854775809", 0}, {"99999999999999999999999", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextAEnter64(c.text), c.value) << c.text;
}

TEST(Numbers, LooksAtNoMoreThan999Characters)
{
    // The digit is character 999 here and character 1000 in the next line, where it is no longer
    // seen.
    EXPECT_EQ(TextAEnter(QString(998, u' ') + "5"), 5);
    EXPECT_EQ(TextAEnter(QString(999, u' ') + "5"), 0);
}

TEST(Numbers, ReadsRealsWithTheLocalDecimalSeparator)
{
    EXPECT_DOUBLE_EQ(TextAReal("1,5"), 1.5);
    EXPECT_DOUBLE_EQ(TextAReal(" -2,25 "), -2.25);
    EXPECT_DOUBLE_EQ(TextAReal("1,5E3"), 1500.0);
    // The thousands separator is not dropped here, so the text fails as a whole. TextAMoneda reads
    // the same text as 15.
    EXPECT_EQ(TextAReal("1.5"), 0.0);
    EXPECT_EQ(TextAReal(""), 0.0);
    EXPECT_EQ(TextAReal("abc"), 0.0);
    // Infinity can't get in, whether spelled out or reached by overflow; both read as 0, like text
    // that isn't a number.
    EXPECT_EQ(TextAReal("inf"), 0.0);
    EXPECT_EQ(TextAReal("1e999"), 0.0);
    SeparatorScope english(u'.', u',');
    EXPECT_DOUBLE_EQ(TextAReal("1.5"), 1.5);
}

TEST(Numbers, SeparatorsFollowTheDefaultLocaleUntilSet)
{
    EXPECT_EQ(DonaSeparadorDecimal(), u',');
    EXPECT_EQ(DonaSeparadorMilers(), u'.');
    {
        LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(DonaSeparadorDecimal(), u'.');
        EXPECT_EQ(DonaSeparadorMilers(), u',');
        // Explicit separators win even while another locale is the default.
        SetLocalSeparators(u',', u'\'');
        EXPECT_EQ(DonaSeparadorDecimal(), u',');
        EXPECT_EQ(DonaSeparadorMilers(), u'\'');
    }
    // The scope has ended, so both the explicit separators and the English locale must be gone.
    EXPECT_EQ(DonaSeparadorDecimal(), u',');
}

TEST(Numbers, FormatsDigitsOrAnOverflowMask)
{
    struct Case { int integers; int decimals; qint64 value; const char* text; };
    // A value whose integer part doesn't fit is shown as nines, and a minus sign takes up one
    // integer place: -5.5 with one integer gives "-,99", while -1.2345 with two gives "-1,23".
    // Otherwise decimals are rounded and trailing zeros dropped, so 123.456 with one decimal gives
    // "123,5".
    const Case cases[] = {
        {2, 2, 1234560, "99,99"},
        {1, 2, -55000, "-,99"},
        {3, 2, 123000, "12,3"},
        {2, 0, 1234560, "99,"},
        {3, 0, 1234560, "123"},
        {4, 1, 1234560, "123,5"},
        {4, 3, 10000, "1"},
        {2, 2, -12345, "-1,23"},
        {1, 2, -12345, "-,99"},
        {5, 2, 0, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormataNumeroDigits(c.integers, c.decimals, units(c.value)), c.text) << c.value;
}

// --- Money ---------------------------------------------------------------------------------

TEST(Money, RoundsHalfAwayFromZero)
{
    struct Case { int decimals; qint64 in; qint64 out; };
    // With two decimals the step is 100 units, so a remainder of 50 already moves away from zero:
    // 12350 gives 12400, but -12349 gives -12300. Four decimals change nothing, as a unit is the
    // fourth decimal. The counts 7 and -1 round to three decimals, turning 12345 into 12350.
    const Case cases[] = {
        {2, 12345, 12300},     {2, 12350, 12400},    {2, -12350, -12400}, {2, -12349, -12300},
        {2, 0, 0},             {2, -50, -100},       {2, 49, 0},          {0, 25000, 30000},
        {0, -25000, -30000},   {0, -24999, -20000},  {1, 500, 1000},      {3, 5, 10},
        {3, -5, -10},          {4, 12345, 12345},    {7, 12345, 12350},   {-1, 12345, 12350},
        {65538, 12345, 12300}, // the count of decimals is a 16-bit value: 65538 is 2
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArrodoneixMoneda(c.decimals, units(c.in)).units(), c.out) << c.decimals << " " << c.in;
    EXPECT_EQ(ArrodoneixA2Decimals(units(-12350)).units(), -12400);
}

TEST(Money, RoundingAtThe64BitLimitsNeverWraps)
{
    // The maximum ends in 07 units and the minimum in 08, both below half of 100, so rounding
    // moves towards zero and stays in range.
    EXPECT_EQ(ArrodoneixMoneda(2, units(kMax)).units(), kMax - 7);
    EXPECT_EQ(ArrodoneixMoneda(2, units(kMin)).units(), kMin + 8);
    // Away from zero would not fit: the amount keeps its truncated value instead.
    EXPECT_EQ(ArrodoneixMoneda(0, units(kMax)).units(), kMax - 5807);
    EXPECT_EQ(ArrodoneixMoneda(0, units(kMin)).units(), kMin + 5808);
    EXPECT_EQ(ArrodoneixMoneda(4, units(kMin)).units(), kMin);
}

TEST(Money, AProportionIsExactAndRoundedOnceHalfAwayFromZero)
{
    // Reads the table with a decimal point whatever the local separators are.
    const auto m = [](const char* t) { return TextAMonedaAmbPunt(QString::fromLatin1(t)); };
    struct Case { const char *a, *b, *divisor; int decimals; const char* out; };
    // Each result is a times b divided by the divisor. A zero divisor gives 0 and no exception. In
    // the last case the product is 9e15 by 1e6 units, 9e21, which needs more than 64 bits before
    // the division brings it back.
    const Case cases[] = {
        // 20.454980: not 20.4550 and then 20.46.
        {"1461.07", "1.4", "100", 2, "20.45"},   {"-1461.07", "1.4", "100", 2, "-20.45"},
        {"1461.07", "-1.4", "100", 2, "-20.45"}, {"107.98", "5.2", "100", 2, "5.61"},
        {"110.99", "0.5", "100", 2, "0.55"},     {"0.5", "21", "100", 2, "0.11"},    // an exact half
        {"-0.5", "21", "100", 2, "-0.11"},       {"0.0001", "0.0001", "100", 2, "0"},
        {"1461.07", "1.4", "100", 4, "20.455"},  {"1461.07", "1.4", "100", 3, "20.455"},
        {"1461.07", "1.4", "100", 1, "20.5"},    {"1461.07", "1.4", "100", 0, "20"},
        {"1461.07", "1.4", "100", 7, "20.455"},  {"1461.07", "1.4", "100", -1, "20.455"},
        // A gross worked back from what is left after a discount.
        {"33.33", "100", "67", 2, "49.75"},      {"10", "1", "-3", 2, "-3.33"},
        {"-10", "1", "-3", 2, "3.33"},           {"5", "7", "0", 2, "0"},
        // Beyond 64 bits on the way, within them at the end.
        {"900000000000", "100", "100", 2, "900000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MonedaATextAmbPunt(ProporcioArrodonida(m(c.a), m(c.b), m(c.divisor), c.decimals)), c.out)
            << c.a << " x " << c.b << " / " << c.divisor << " to " << c.decimals;
    EXPECT_EQ(PercentatgeArrodonit(m("1461.07"), m("1.4"), 2), m("20.45"));
    EXPECT_EQ(PercentatgeArrodonit(units(kMax), m("100"), 4).units(), kMax);
    EXPECT_THROW(PercentatgeArrodonit(units(kMax), m("200"), 2), Exception);
    // The whole unit nearest the lowest amount lies beyond it.
    EXPECT_THROW(PercentatgeArrodonit(units(kMin), m("100"), 0), Exception);
}

TEST(Money, ArithmeticBeyondThe64BitRangeThrowsInsteadOfWrapping)
{
    const Money max = units(kMax), min = units(kMin), one = units(1);
    // Evaluated from left to right, so no step leaves the range; max + one - one would throw at
    // its first step.
    EXPECT_EQ((max - one + one).units(), kMax);
    EXPECT_EQ((min + one - one).units(), kMin);
    EXPECT_EQ((-units(kMax)).units(), -kMax);
    EXPECT_EQ((units(kMax / 3) * 3).units(), kMax / 3 * 3);
    // The largest whole amount that fits once multiplied by 10,000; one more, tried below, throws.
    EXPECT_EQ(Money::fromInteger(-922337203685477).units(), -9223372036854770000);
    EXPECT_THROW(max + one, Exception);
    EXPECT_THROW(min - one, Exception);
    EXPECT_THROW(-min, Exception);
    EXPECT_THROW(max * 2, Exception);
    EXPECT_THROW(min * -1, Exception);
    EXPECT_THROW(Money::fromInteger(922337203685478), Exception);
    Money acumulat = max;
    EXPECT_THROW(acumulat += one, Exception);
    EXPECT_EQ(acumulat.units(), kMax);  // a refused sum leaves the total as it was
    // Subtracting a negative amount is an addition, so it must be checked at the upper limit too.
    // This relies on the total still being at the maximum.
    EXPECT_THROW(acumulat -= units(-1), Exception);
}

TEST(Money, ReadsTextWithTheLocalSeparators)
{
    struct Case { const char* text; qint64 value; };
    // Unlike TextAEnter, which reads "12abc" as 12, text that isn't entirely a number gives 0.
    // Blanks are accepted at the ends but not between digits, and an exponent is allowed: "2,5E2"
    // is 250.
    const Case cases[] = {
        {"1.234,5", 12345000},
        {"  -1.234,5 ", -12345000},
        {"+3", 30000},
        {"0,0001", 1},
        {",5", 5000},
        {"1.5", 150000}, // a thousands separator is dropped wherever it stands
        {"", 0},
        {"   ", 0},
        {"abc", 0},
        {"12abc", 0},
        {"1,2,3", 0},
        {"-", 0},
        {"1 234", 0},
        {"2,5E2", 2500000},
        {"1E-4", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextAMoneda(c.text).units(), c.value) << c.text;
    EXPECT_EQ(TextAMonedaSenseMilers("1.234,5").units(), 12345000);
}

TEST(Money, ReadingRoundsToTheEvenUnitOnTies)
{
    struct Case { const char* text; qint64 value; };
    // Digits beyond the fourth decimal round to the nearest unit, and an exact half goes to the
    // even one: "0,00015" is 1.5 units and gives 2, "0,00025" is 2.5 and also gives 2. The
    // smallest excess breaks the tie, so "0,000250001" gives 3. ArrodoneixMoneda differs, taking
    // halves away from zero.
    const Case cases[] = {
        {"0,00005", 0},       {"0,00015", 2},        {"0,00025", 2},        {"-0,00005", 0},
        {"-0,00015", -2},     {"0,000250001", 3},    {"0,00014999", 1},     {"-0,00026", -3},
        {"0,000049999999999", 0}, {"1,23455", 12346}, {"1,23465", 12346},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextAMoneda(c.text).units(), c.value) << c.text;
}

TEST(Money, ReadsTheLargestAndSmallestAmountsAndZeroBeyond)
{
    struct Case { const char* text; qint64 value; };
    // The range is checked after rounding. "922337203685477,58074" rounds down to the maximum, but
    // with a final 5 it is a tie whose even neighbour is one unit too high, so it reads as 0.
    const Case cases[] = {
        {"922.337.203.685.477,5807", kMax},
        {"-922.337.203.685.477,5808", kMin},
        {"922337203685477,58074", kMax},
        // Amounts that don't fit 64 bits of 1/10,000 read as 0, like any non-number.
        {"922337203685477,5808", 0},
        {"922337203685477,58075", 0},
        {"-922337203685477,5809", 0},
        {"99999999999999999999", 0},
        {"1E20", 0},
        {"0,0000000000000000000000000001", 0},
        {"000000000000000000000000000012", 120000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextAMoneda(c.text).units(), c.value) << c.text;
}

TEST(Money, WritesTheShortestText)
{
    struct Case { qint64 value; const char* text; const char* withPoint; };
    const Case cases[] = {
        {125000, "12,5", "12.5"},
        {30000, "3", "3"},
        {-1, "-0,0001", "-0.0001"},
        {0, "0", "0"},
        {12345000, "1234,5", "1234.5"},
        {kMax, "922337203685477,5807", "922337203685477.5807"},
        {kMin, "-922337203685477,5808", "-922337203685477.5808"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MonedaAText(units(c.value)), c.text);
        EXPECT_EQ(MonedaATextAmbPunt(units(c.value)), c.withPoint);
        // Both written forms must read back to the same units, including the two limits, so saving
        // an amount as text loses nothing.
        EXPECT_EQ(TextAMoneda(MonedaAText(units(c.value))).units(), c.value);
        EXPECT_EQ(TextAMonedaAmbPunt(MonedaATextAmbPunt(units(c.value))).units(), c.value);
    }
}

TEST(Money, PointTextReadsTheSameUnderAnySeparators)
{
    EXPECT_EQ(TextAMonedaAmbPunt("1234.5").units(), 12345000);
    {
        SeparatorScope english(u'.', u',');
        EXPECT_EQ(TextAMonedaAmbPunt("1234.5").units(), 12345000);
        EXPECT_EQ(TextAMoneda("1,234.5").units(), 12345000);
        EXPECT_EQ(TextAMoneda("1.234,5").units(), 12345); // its thousands separator is dropped
        // With the point as decimal separator a second one makes the text invalid.
        EXPECT_EQ(TextAMoneda("1.234.5").units(), 0);
        EXPECT_EQ(MonedaAText(units(12345000)), "1234.5");
    }
    {
        SeparatorScope swiss(u'.', u'\'');
        EXPECT_EQ(TextAMoneda("1'234.5").units(), 12345000);
        EXPECT_EQ(TextAMonedaAmbPunt("1234.5").units(), 12345000);
    }
}

TEST(Money, ReadsTheFormatOfOtherLocales)
{
    const QLocale locales[] = {
        QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::French, QLocale::France),
        QLocale(QLocale::German, QLocale::Switzerland), QLocale(QLocale::Catalan, QLocale::Spain),
    };
    for (const QLocale& locale : locales) {
        // Built anew in each pass, so the previous locale is undone before the next one is set.
        LocaleScope scope(locale);
        // The locale's own writing of 1234567.8912, thousands separators included.
        const QString text = locale.toString(1234567.8912, 'f', 4);
        // The text comes from QLocale because thousands separators vary between locales and aren't
        // always a plain point or comma; French groups digits with a kind of space.
        EXPECT_EQ(TextAMoneda(text).units(), 12345678912) << text.toStdString();
        EXPECT_EQ(TextAMoneda(MonedaAText(units(-5))).units(), -5) << locale.name().toStdString();
        EXPECT_EQ(TextAMonedaAmbPunt("-1234567.8912").units(), -12345678912) << locale.name().toStdString();
    }
}

TEST(Money, FromDoubleTakesTheNearestUnitTiesToEven)
{
    struct Case { double value; qint64 units; };
    // 0.03125 is exactly 312.5 units and goes to the even 312, while 0.09375 is 937.5 and goes to
    // 938. Values out of range give 0 without an exception, unlike Money's own arithmetic: 1e15
    // would need 1e19 units, above the limit of about 9.22e18. NaN and infinity also give 0.
    const Case cases[] = {
        {1.5, 15000},       {1.1, 11000},         {0.1 + 0.2, 3000},   {-1.23456, -12346},
        {0.03125, 312},     {0.09375, 938},       {-0.03125, -312},    // exact ties in binary
        {9e14, 9000000000000000000}, {-9e14, -9000000000000000000},
        {1e15, 0},          {-1e15, 0},           {1e300, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Money::fromDouble(c.value).units(), c.units) << c.value;
}
