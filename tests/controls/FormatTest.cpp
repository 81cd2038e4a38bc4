/*
 * Runs FormataTextSegonsTipus over tables of texts, widths and options and compares what comes
 * back. The wrapper format turns the output parameter into a return value, and a Case row holds
 * the wrapper's arguments in the same order, followed by the expected text. The number tests
 * depend on separators set for the whole program, so each keeps a Separators object alive while
 * its checks run.
 */
#include "Z72.Controls.Format.h"
#include "Z72.Util.Text.h"

#include <gtest/gtest.h>

namespace {

std::string format(tZ72TipusDada kind, const char* text, int width, bool padDecimals, bool thousands,
                   int decimals)
{
    // Starts with a marker, since an empty result is the right answer in some rows: a call that
    // leaves the parameter untouched then fails instead of passing for empty.
    QString result = QStringLiteral("not set");
    FormataTextSegonsTipus(kind, QString::fromUtf8(text), width, result, padDecimals, thousands,
                           decimals);
    return result.toStdString();
}

// Sets the program's separators for one test and restores the default after.
class Separators {
public:
    // Has to be held in a named local variable: a temporary would restore the defaults at the end
    // of its own statement, before anything is formatted.
    Separators(QChar decimal, QChar thousands) { SetLocalSeparators(decimal, thousands); }
    ~Separators() { ResetLocalSeparators(); }
};

struct Case {
    tZ72TipusDada kind;
    const char* text;
    int width;
    bool pad;
    bool thousands;
    int decimals;
    const char* shown;
};

}  // namespace

// With the Spanish settings: thousands "." and decimal ",".
TEST(FormataTextSegonsTipus, NumbersAndMoney)
{
    Separators spanish(QLatin1Char(','), QLatin1Char('.'));
    // Width 0 sets no limit. With separators 1.234,50 takes 8 characters, so width 7 gives 1234,50
    // and width 6 gives 1234,5. For the edit, 1234567 at width 8 becomes the largest amount that
    // leaves room for the comma and two decimals, 99999,99, or -9999,99 when a minus takes one
    // place. A zero loses its minus sign, also when it only becomes zero at the decimals asked
    // for.
    const Case cases[] = {
        {tMoneda, "1234,5", 12, true, true, 2, "1.234,50"},
        // Too wide with separators: they are dropped, then the padded decimals.
        {tMoneda, "1234,5", 7, true, true, 2, "1234,50"},
        {tMoneda, "1234,5", 6, true, true, 2, "1234,5"},
        {tMoneda, "-1234567,891", 0, true, true, 2, "-1.234.567,89"},
        {tMoneda, "-0,00", 0, true, true, 2, "0,00"},
        {tNumeric, "-0", 0, false, false, 0, "0"},
        {tNumeric, "-000,001", 0, true, false, 2, "0,00"},
        {tNumeric, "-0,001", 0, true, false, 3, "-0,001"},
        {tNumericPositiu, "007", 0, false, false, 0, "7"},
        {tNumeric, "1.234.567", 0, false, true, 0, "1.234.567"},
        {tNumeric, "-123456", 0, false, true, 0, "-123.456"},
        {tNumeric, ",5", 0, true, true, 2, "0,50"},
        {tNumeric, "12,3,4", 0, false, false, 2, "12,4"},
        // Unformatting for the edit: no padding, no separators.
        {tMoneda, "1.234,50", 12, false, false, 2, "1234,50"},
        {tMoneda, "1234567", 8, false, false, 2, "99999,99"},
        {tMoneda, "-1234567", 8, false, false, 2, "-9999,99"},
        {tMoneda, "1234567,5", 8, false, false, 2, "1234567,5"},
        // Whole numbers that do not fit come back plain.
        {tNumeric, "1234567", 5, false, true, 0, "1234567"},
        // A text that is no number comes back after grouping only.
        {tNumeric, "a12", 2, true, true, 2, "a12"},
        {tNumeric, "a1234", 0, false, true, 2, "a1.234"},
        {tMoneda, "", 8, true, true, 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format(c.kind, c.text, c.width, c.pad, c.thousands, c.decimals), c.shown)
            << c.text << " width " << c.width;
}

// The separators are the program's format settings, not fixed characters.
TEST(FormataTextSegonsTipus, FollowsTheProgramSeparators)
{
    Separators english(QLatin1Char('.'), QLatin1Char(','));
    EXPECT_EQ(format(tMoneda, "1,234.5", 12, true, true, 2), "1,234.50");
    EXPECT_EQ(format(tMoneda, "-1234567.891", 0, true, true, 2), "-1,234,567.89");
    EXPECT_EQ(format(tMoneda, "1234567", 8, false, false, 2), "99999.99");
}

TEST(FormataTextSegonsTipus, DatesAndTimes)
{
    // For dates the width picks the form: 10 keeps the full year, 8 shortens it to two digits and
    // 5 leaves day and month. At width 5 a time loses its seconds.
    const Case cases[] = {
        {tData, "15/03/2024", 8, false, false, 0, "15/03/24"},
        {tDataHora, "15/03/2024", 8, false, false, 0, "15/03/24"},
        {tData, "15/03/2024", 10, false, false, 0, "15/03/2024"},
        {tData, "15/03/2024", 5, false, false, 0, "15/03"},
        {tData, "15/03/24", 8, false, false, 0, "15/03/24"},
        {tData, "", 8, false, false, 0, ""},
        {tHora, "1230", 5, false, false, 0, "12:00"},
        {tHora, "5:3", 5, false, false, 0, "50:30"},
        {tHora, "09:45", 5, false, false, 0, "09:45"},
        {tHora, "09:45:10", 5, false, false, 0, "09:45"},
        {tHora, "", 5, false, false, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format(c.kind, c.text, c.width, c.pad, c.thousands, c.decimals), c.shown)
            << c.text << " width " << c.width;
}

TEST(FormataTextSegonsTipus, OtherKindsComeBackUnchanged)
{
    // The text has leading zeros and is longer than width 3, so coming back whole shows that
    // neither the number rules nor the width were applied.
    for (tZ72TipusDada kind : {tCaracter, tSubcompte, tMemorandum, tBoolea})
        EXPECT_EQ(format(kind, "-0012,5", 3, true, true, 2), "-0012,5") << kind;
}
