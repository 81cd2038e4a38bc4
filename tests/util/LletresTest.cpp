/*
 * Checks the functions that turn amounts, days, months, account codes and times into text. Much of
 * the wording comes from text sources registered per language number, so the tests install their
 * own: the shipped catalogues to check real Spanish, small fakes to check which id is read or how
 * letter case changes. These registrations are global, so a test that replaces one keeps the old
 * source and puts it back. Amounts in words are checked from two sides, the wording against
 * num2words and the chosen ids against a table.
 */
#include "TestSupport.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.TextCatalogue.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// "1234.56" or "-0.005" as money, read here so the cases don't rest on the helpers under test.
Money amount(const QString& text)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QString body = negative ? text.mid(1) : text;
    const qsizetype dot = body.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? body : body.left(dot);
    const QString fraction = dot < 0 ? QString() : body.mid(dot + 1);
    // Keeps four decimals: the fraction of "-0.005" is "005", padded to "0050", which is 50 units.
    // Digits past the fourth are cut, not rounded. The sign is handled apart because "-0" read as
    // a whole number would lose it.
    const qint64 units = whole.toLongLong() * Money::Scale
        + fraction.leftJustified(4, QLatin1Char('0')).left(4).toLongLong();
    return Money::fromUnits(negative ? -units : units);
}

std::string str(const QString& text)
{
    return text.toStdString();
}

// A text source that answers a fixed table.
class MapSource : public TextSource {
public:
    explicit MapSource(QHash<int, QString> texts) : fTexts(std::move(texts)) {}
    // An id missing from the table reads as empty text, the default of QHash::value.
    QString LlegeixTextiHint(int id) const override { return fTexts.value(id); }

private:
    QHash<int, QString> fTexts;
};

// A text source that names every id ("<30007>"), to check which ids are combined.
class IdSource : public TextSource {
public:
    // The blanks around the id double up where two texts meet. The expected strings have single
    // blanks and none at the ends, so the code under test has to tidy them.
    QString LlegeixTextiHint(int id) const override { return QStringLiteral(" <%1> ").arg(id); }
};

// Installs text sources for the interface (0) and report language 1, restoring them after.
class Lletres : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both old sources are stored before the ASSERTs below, because gtest runs TearDown even
        // when SetUp fails and would otherwise register empty pointers.
        fPrevious0 = DonaTextSource(0);
        fPrevious1 = DonaTextSource(1);
        auto screens = std::make_shared<TextCatalogue>();
        auto reports = std::make_shared<TextCatalogue>();
        ASSERT_TRUE(screens->Load(testsupport::DataFile(QStringLiteral("data/lang/VQLANG01.txt"))));
        ASSERT_TRUE(reports->Load(testsupport::DataFile(QStringLiteral("data/lang/VQLANL01.txt"))));
        SetTextSource(0, screens);
        SetTextSource(1, reports);
    }
    void TearDown() override
    {
        SetTextSource(0, fPrevious0);
        SetTextSource(1, fPrevious1);
    }

private:
    std::shared_ptr<const TextSource> fPrevious0;
    std::shared_ptr<const TextSource> fPrevious1;
};

QString line(int linia, int amplada, Money value)
{
    QString text;
    ImportEnLletres(linia, amplada, 1, text, value);
    return text;
}

}  // namespace

// Our Spanish against Debian's num2words (to='currency', 'EUR'). Two differences hold for every
// row and are applied to num2words' text first: a whole amount carries no cents words (it says
// "con cero céntimos"), and an amount of cents only names no currency ("cero euros con ...").
// Rows whose wording differs beyond that give our text and the reason.
TEST_F(Lletres, AmountInWordsMatchesNum2wordsExceptWhereKnown)
{
    struct Case {
        const char* amount;
        const char* ours;  // empty: the same as num2words
        const char* why;
    };
    const Case cases[] = {
        {"0", "", ""},
        {"0.01", "", ""},
        {"0.50", "", ""},
        {"1", "", ""},
        {"1.01", "", ""},
        {"16", "dieciséis euros", "num2words drops the written accent of dieciséis"},
        {"21", "", ""},  // both write veintiun where veintiún is correct (see 22)
        {"21.21", "", ""},
        {"22", "veintidos euros",
         "the twenties join the prefix veinti with the plain unit word, which has no accent"},
        {"26.26", "veintiseis euros con veintiseis céntimos", "as for 22"},
        {"31", "", ""},
        {"100", "", ""},
        {"101", "", ""},
        {"115", "", ""},
        {"200", "", ""},
        {"555", "", ""},
        {"777.77", "", ""},
        {"999", "", ""},
        {"1000", "", ""},
        {"1001", "", ""},
        {"21000", "", ""},
        {"100000", "", ""},
        {"1000000", "un millón de euros",
         "Spanish puts \"de\" between a round number of millions and the noun"},
        {"1000001", "", ""},
        {"1001000", "", ""},
        {"2000000", "dos millones de euros", "as for 1000000"},
        {"1200000.50", "", ""},
        {"1234567.89", "", ""},
        {"1000000000", "mil millones de euros", "as for 1000000"},
        {"2001000000", "dos mil un millones de euros", "as for 1000000"},
        {"2001000005", "", ""},
        {"2002345678.90", "", ""},
        {"9999999999.99", "", ""},
        {"-5.25", "", ""},
    };

    QByteArray input;
    for (const Case& c : cases)
        input += QByteArray(c.amount) + '\n';
    const QString script = QStringLiteral(
        "import sys\n"
        "from decimal import Decimal\n"
        "from num2words import num2words\n"
        "for l in sys.stdin.read().split():\n"
        "    print(num2words(Decimal(l), lang='es', to='currency', currency='EUR'))\n");
    int exitCode = 0;
    const QString output = testsupport::RunProgram(testsupport::DebianPython(),
                                                   {QStringLiteral("-c"), script}, &exitCode, input);
    // A missing num2words fails the test under CI and skips it elsewhere, so the comparison can't
    // drop out of a CI run unnoticed.
    if (exitCode != 0) {
        if (testsupport::UnderCI())
            FAIL() << "python3-num2words is not available";
        GTEST_SKIP() << "python3-num2words is not available";
    }
    const QStringList theirs = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Answers are matched to rows by position, so a lost or extra line would compare the later
    // rows with the wrong text.
    ASSERT_EQ(theirs.size(), qsizetype(std::size(cases)));

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        QString reference = theirs[qsizetype(i)].simplified();
        const QString noCents = QStringLiteral(" con cero céntimos");
        const QString noEuros = QStringLiteral("cero euros con ");
        // The order matters for "0": "cero euros con cero céntimos" loses its ending and stays
        // "cero euros". Taking the prefix off first would leave "cero céntimos". For 0.01 the
        // second step turns "cero euros con un céntimo" into "un céntimo".
        if (reference.endsWith(noCents))
            reference.chop(noCents.size());
        if (reference.startsWith(noEuros))
            reference.remove(0, noEuros.size());

        const QString ours = TextImportEnLletres(1, amount(QLatin1String(c.amount)));
        if (*c.ours) {
            EXPECT_EQ(str(ours), c.ours) << c.amount;
            // Fails once num2words agrees with our text, so a row can't go on claiming a
            // difference that no longer exists.
            EXPECT_NE(str(reference), str(ours)) << c.amount << ": no longer differs (" << c.why << ")";
        } else {
            EXPECT_EQ(str(ours), str(reference)) << c.amount;
        }
    }
}

// Which text ids are combined, independent of the Spanish wording (where "mil" is both 30005
// and 30054, and "veinti" both 30003 and 30047).
TEST(LletresIds, AmountCombinesTheTextIdsOfEachRule)
{
    // Using language 2 leaves the sources of 0 and 1 alone. A failed EXPECT doesn't end the test,
    // so the line that restores the old source is still reached.
    const auto previous = DonaTextSource(2);
    SetTextSource(2, std::make_shared<IdSource>());
    // The noun is 303 when the whole part is 1 and 301 in the other rows that name the currency. A
    // thousand alone is 30054, after a multiplier 30005, and 30006 when it counts millions. 30044
    // stands before the noun when nothing follows the millions: 2001000000 has it, 2002000001 does
    // not. The cents end in 30058 for one and 30010 for fifty.
    const struct {
        const char* amount;
        const char* ids;
    } cases[] = {
        {"0", "<30042> <301>"},
        {"1", "<30057> <303>"},
        {"0.50", "<30035> <30010>"},
        {"0.01", "<30057> <30058>"},
        {"1.01", "<30057> <303> <30059> <30057> <30058>"},
        {"-1", "<30043> <30057> <303>"},
        {"21", "<30047> <30057> <301>"},
        {"111", "<30041> <30021> <301>"},
        {"100", "<30040> <301>"},
        {"250", "<30012> <30053> <30055> <30035> <301>"},
        {"921", "<30052> <30055> <30047> <30057> <301>"},
        {"1000", "<30054> <301>"},
        {"2000", "<30012> <30005> <301>"},
        {"1000000", "<30007> <30044> <301>"},
        {"2000000", "<30056> <30044> <301>"},
        {"1001000", "<30007> <30054> <301>"},
        {"1000000000", "<30006> <30008> <30044> <301>"},
        {"2001000000", "<30012> <30006> <30057> <30008> <30044> <301>"},
        {"2002000001", "<30012> <30006> <30012> <30008> <30057> <301>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(str(TextImportEnLletres(2, amount(QLatin1String(c.amount)))), c.ids)
            << c.amount;
    SetTextSource(2, previous);
}

TEST_F(Lletres, AmountIsRoundedToCentsHalfAwayFromZero)
{
    // One cent is 100 units, so 0.005 is 50 units and goes up, while 0.0049 is 49 and goes to
    // zero. -0.0049 also becomes zero and must lose its "menos", so the sign has to follow the
    // rounded amount.
    EXPECT_EQ(str(TextImportEnLletres(1, amount(QStringLiteral("0.005")))), "un céntimo");
    EXPECT_EQ(str(TextImportEnLletres(1, amount(QStringLiteral("0.0049")))), "cero euros");
    EXPECT_EQ(str(TextImportEnLletres(1, amount(QStringLiteral("-0.0049")))), "cero euros");
    EXPECT_EQ(str(TextImportEnLletres(1, amount(QStringLiteral("-0.5")))),
              "menos cincuenta céntimos");
    EXPECT_EQ(str(TextImportEnLletres(1, amount(QStringLiteral("1.995")))), "dos euros");
}

// Above ten integer digits the words would name a wrong amount; they are refused instead.
TEST_F(Lletres, AmountTooLargeForWordsIsRefused)
{
    const QString refusal = DonaTextIdioma(IdTextImportMassaGran, 0);
    EXPECT_FALSE(refusal.isEmpty());
    // The limit applies after rounding: 9999999999.995 becomes 10000000000.00, which has eleven
    // digits, while the 9999999999.994 further down rounds to .99 and is accepted.
    for (const char* text : {"10000000000", "9999999999.995", "-10000000000", "123456789012.34"}) {
        QString result;
        try {
            ImportEnLletres(1, 55, 1, result, amount(QLatin1String(text)));
            ADD_FAILURE() << text << " gave " << result.toStdString();
        } catch (const ConversionError& e) {
            EXPECT_EQ(str(e.message()), str(refusal)) << text;
        }
    }
    QString result;
    EXPECT_THROW(ImportEnLletres(1, 55, 1, result, Money::fromUnits(std::numeric_limits<qint64>::max())),
                 ConversionError);
    // The lowest qint64 has no positive counterpart, so its sign can't be dropped by plain
    // negation; it must still end in the same refusal.
    EXPECT_THROW(ImportEnLletres(1, 55, 1, result, Money::fromUnits(std::numeric_limits<qint64>::min())),
                 ConversionError);
    EXPECT_NO_THROW(ImportEnLletres(1, 55, 1, result, amount(QStringLiteral("9999999999.994"))));
}

TEST_F(Lletres, AmountSplitsIntoTwoLinesAtFixedWidth)
{
    const Money m = amount(QStringLiteral("1200000.50"));
    // "un millón doscientos mil euros con cincuenta céntimos": 53 characters.
    const struct {
        int width;
        const char* line1;
        const char* line2;
    } cases[] = {
        {60, "un millón doscientos mil euros con cincuenta céntimos=======",
         "============================================================"},
        {58, "un millón doscientos mil euros con cincuenta céntimos=====",
         "=========================================================="},
        // Four characters to spare are not enough for one line.
        {57, "un millón doscientos mil euros con cincuenta ", "céntimos================================================="},
        {30, "un millón doscientos mil ", "euros con cincuenta céntimos=="},
        {25, "un millón doscientos mil ", "euros con cincuenta céntimos"},
        {24, "un millón doscientos ", "mil euros con cincuenta céntimos"},
        // No blank within the width: everything goes to line 2.
        {2, "", "un millón doscientos mil euros con cincuenta céntimos"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(str(line(1, c.width, m)), c.line1) << c.width;
        EXPECT_EQ(str(line(2, c.width, m)), c.line2) << c.width;
    }
    EXPECT_EQ(str(line(1, 55, amount(QStringLiteral("1000")))), "mil euros" + std::string(46, '='));
    EXPECT_EQ(str(line(2, 55, amount(QStringLiteral("1000")))), std::string(55, '='));
}

// A text longer than two lines keeps every word: line 2 is not cut at the width.
TEST_F(Lletres, AmountLongerThanTwoLinesLosesNoWords)
{
    const Money m = amount(QStringLiteral("9999999999.99"));
    const QString whole = TextImportEnLletres(1, m);
    EXPECT_GT(whole.size(), 110);
    const QString first = line(1, 55, m);
    EXPECT_LE(first.size(), 55);
    EXPECT_TRUE(first.endsWith(QLatin1Char(' ')));
    EXPECT_EQ(str(first + line(2, 55, m)), str(whole));
}

TEST_F(Lletres, DayOfMonthInWords)
{
    // Day 21 is the full "veintiuno", not the "veintiun" that amounts put before the noun.
    const struct {
        int day;
        const char* words;
    } cases[] = {
        {1, "uno"},        {2, "dos"},        {3, "tres"},      {9, "nueve"},
        {10, "diez"},      {11, "once"},      {16, "dieciséis"}, {19, "diecinueve"},
        {20, "veinte"},    {21, "veintiuno"}, {22, "veintidos"}, {25, "veinticinco"},
        {29, "veintinueve"}, {30, "treinta"}, {31, "treinta y uno"},
    };
    for (const auto& c : cases) {
        QString text;
        DiaEnLletres(1, text, QDate(2024, 1, c.day));
        EXPECT_EQ(str(text), c.words) << c.day;
    }
    // Starts with some text, so the check fails if an invalid date leaves the variable untouched
    // instead of emptying it.
    QString text = QStringLiteral("x");
    DiaEnLletres(1, text, QDate());
    EXPECT_TRUE(text.isEmpty());
}

TEST(LletresMonths, ReportMonthNameTakesTheAskedCase)
{
    const auto previous = DonaTextSource(3);
    // Month 5 reads id 205, or 309 when the second flag is set; the text under 309 names another
    // month, so the result shows which id was read. The odd capitals show that case is set and not
    // kept: the first letter raised and the rest lowered, or everything raised by the first flag.
    SetTextSource(3, std::make_shared<MapSource>(QHash<int, QString>{
                         {205, QStringLiteral("mAYO")}, {309, QStringLiteral("de sEPTIEMBRE")}}));
    QString text;
    DonaNomMesLlistat(5, false, false, text, 3);
    EXPECT_EQ(str(text), "Mayo");
    DonaNomMesLlistat(5, true, false, text, 3);
    EXPECT_EQ(str(text), "MAYO");
    DonaNomMesLlistat(5, true, true, text, 3);
    EXPECT_EQ(str(text), "DE SEPTIEMBRE");
    DonaNomMesLlistat(5, false, true, text, 3);
    EXPECT_EQ(str(text), "De septiembre");
    DonaNomMesLlistat(13, false, false, text, 3);
    EXPECT_TRUE(text.isEmpty());
    SetTextSource(3, previous);
}

TEST(LletresMonths, InterfaceMonthNameWithHintAndCompleteFlag)
{
    const auto previous = DonaTextSource(0);
    // One entry holds both forms, and the second flag picks the part after the bar. The first flag
    // returns the text as stored; it is no upper case switch as in DonaNomMesLlistat, since the
    // shipped "Diciembre" below is read with it set.
    SetTextSource(0, std::make_shared<MapSource>(QHash<int, QString>{{301, QStringLiteral("ENERO|ENE")}}));
    QString text;
    DonaNomMesInterficie(1, true, false, text);
    EXPECT_EQ(str(text), "ENERO");
    DonaNomMesInterficie(1, false, false, text);
    EXPECT_EQ(str(text), "Enero");
    DonaNomMesInterficie(1, false, true, text);
    EXPECT_EQ(str(text), "Ene");
    DonaNomMesInterficie(0, true, false, text);
    EXPECT_TRUE(text.isEmpty());
    SetTextSource(0, previous);
}

TEST_F(Lletres, ShippedMonthNamesAreSpanish)
{
    QString text;
    DonaNomMesLlistat(9, false, false, text, 1);
    EXPECT_EQ(str(text), "Septiembre");
    DonaNomMesInterficie(12, true, false, text);
    EXPECT_EQ(str(text), "Diciembre");
}

TEST(FormataImport, GroupsThousandsWithTwoDecimals)
{
    // Whether the text is empty depends on the exact amount, not the rounded one: an unforced 0
    // gives nothing, while -0.004 gives "0,00", without a minus sign.
    const struct {
        const char* amount;
        bool forca;
        const char* text;
    } cases[] = {
        {"1234567.891", false, "1.234.567,89"},
        {"0", false, ""},
        {"0", true, "0,00"},
        {"-1234.5", false, "-1.234,50"},
        {"999.995", false, "1.000,00"},
        {"0.005", false, "0,01"},
        {"-0.004", false, "0,00"},
        {"100", false, "100,00"},
        {"123456789012.34", false, "123.456.789.012,34"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(str(FormataImport(c.forca, amount(QLatin1String(c.amount)))), c.text) << c.amount;
    // 50 units are half a cent, so this is the lowest amount that can move half a cent away from
    // zero and still fit in qint64. Its decimals are .5758, hence ",58".
    EXPECT_EQ(str(FormataImport(true, Money::fromUnits(std::numeric_limits<qint64>::min() + 50))),
              "-922.337.203.685.477,58");
}

TEST(FormataImport, AdjustedDropsSeparatorsWhenTheAmountReachesTheDigits)
{
    // With 6 digits the limit is 100000 for positive amounts and 10000 for negative ones, as the
    // minus sign takes a place. From there the thousands points go, and a whole amount also loses
    // its decimals: 123456.78 gives "123456,78", 100000 gives "100000".
    const struct {
        int digits;
        const char* amount;
        const char* text;
    } cases[] = {
        {6, "123456.78", "123456,78"},
        {6, "12345.67", "12.345,67"},
        {6, "99999.99", "99.999,99"},
        {6, "100000", "100000"},
        {6, "-9999.99", "-9.999,99"},
        {6, "-10000", "-10000"},
        {6, "0", ""},
    };
    for (const auto& c : cases) {
        QString text;
        FormataImportAjustat(c.digits, false, text, amount(QLatin1String(c.amount)));
        EXPECT_EQ(str(text), c.text) << c.amount;
    }
}

TEST(ExpandeixSubcompte, ExpandsAbbreviatedCodes)
{
    // Zeros fill the code to its length at the first point: 43.1 becomes 43, 00000, 1 for length 8
    // and 43, 000, 1 for length 6. A second point leaves a single zero, so 4.3.1 reads 4 0000 3 0
    // 1. Outer blanks, underscores and leading zeros are dropped, and a code longer than the
    // length stays as it is.
    const struct {
        const char* code;
        int length;
        const char* expanded;
    } cases[] = {
        {"43.1", 8, "43000001"},   {"4301", 8, "43000001"},  {" 0043.1 ", 8, "43000001"},
        {"4_3.1", 8, "43000001"},  {"4.3.1", 8, "40000301"}, {"43", 8, "43000000"},
        {"430000001", 8, "430000001"}, {"0", 8, ""},          {"   ", 8, ""},
        {"", 8, ""},               {".0", 8, ""},            {"43.1", 6, "430001"},
        {"4301", 6, "430001"},     {"0", 6, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(str(ExpandeixSubcompte(QLatin1String(c.code), c.length)), c.expanded)
            << c.code << " " << c.length;
    EXPECT_EQ(LongitudSubcompte(QStringLiteral("HOSKET")), 6);
    EXPECT_EQ(LongitudSubcompte(QStringLiteral("QUORVA")), 8);
}

TEST(DonaHoraActualMarcada, MarksTimesTakenWhileWorkingOnAPastDate)
{
    const QDate today(2024, 3, 15);
    // When the working date is before today, the first digit of the hour becomes a letter, 0 to A,
    // 1 to B and 2 to C. The text keeps its five characters and the hour stays readable: 13:05
    // gives "B3:05". An empty QDate sorts before valid dates, so a plain comparison would mark it
    // too.
    const struct {
        QDate working;
        QTime now;
        const char* text;
    } cases[] = {
        {today, QTime(9, 30), "09:30"},
        {today.addDays(1), QTime(9, 30), "09:30"},
        {QDate(), QTime(9, 30), "09:30"},
        {today.addDays(-1), QTime(9, 30), "A9:30"},
        {today.addDays(-1), QTime(13, 5), "B3:05"},
        {today.addYears(-1), QTime(23, 59), "C3:59"},
        {today.addDays(-1), QTime(0, 0), "A0:00"},
    };
    for (const auto& c : cases) {
        QString text;
        DonaHoraActualMarcada(text, c.working, QDateTime(today, c.now));
        EXPECT_EQ(str(text), c.text) << c.working.toString().toStdString();
    }
}
