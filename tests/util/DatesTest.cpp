/*
 * Pins how dates and times are written, read, completed and normalised, mostly through tables of
 * typed text and expected result. The strict readers raise ConversionError on impossible input,
 * while the OAvui and OZero variants and DataDeResposta give a substitute value. Two-digit years
 * are resolved by a pivot shared by the whole process, so a test that changes it does so through
 * PivotScope, which puts the old value back for the tests that follow.
 */
#include "Z72.Util.Dates.h"
#include "Z72.Util.DataResposta.h"

#include "Z72.Util.Exception.h"

#include <gtest/gtest.h>

namespace {

// Changes the two-digit-year pivot for one test.
class PivotScope {
public:
    // The old pivot is read in the initialiser, before the body overwrites it. The destructor
    // restores it however the test ends, including an early return from a failed ASSERT.
    explicit PivotScope(int pivot) : fPrevious(DonaPivotAnys()) { SetPivotAnys(pivot); }
    ~PivotScope() { SetPivotAnys(fPrevious); }

private:
    int fPrevious;
};

} // namespace

TEST(Dates, WritesFixedForms)
{
    const QDate date(2019, 2, 1);
    EXPECT_EQ(FormataDataAAAAMMDD(date), "20190201");
    EXPECT_EQ(FormataDataISO(date), "2019-02-01");
    EXPECT_EQ(FormataDataCurta(date), "01/02/19");
    // A year below 1000 is padded to four digits, which keeps the text at eight characters.
    EXPECT_EQ(FormataDataAAAAMMDD(QDate(987, 6, 5)), "09870605");
    const QTime time(9, 5, 7);
    EXPECT_EQ(FormataHoraHHMMSS(time), "090507");
    EXPECT_EQ(FormataHoraHHMM(time), "09:05");
    EXPECT_EQ(FormataHoraHHMMSSAmbSeparador(time), "09:05:07");
}

TEST(Dates, AbsentValuesWriteAsDayZeroOrEmpty)
{
    // The fixed date forms write a null date as 30 December 1899, so the reader cannot tell it
    // from that real day. The short form and the times with a colon give an empty text instead.
    EXPECT_EQ(FormataDataAAAAMMDD(QDate()), "18991230");
    EXPECT_EQ(FormataDataISO(QDate()), "1899-12-30");
    EXPECT_EQ(FormataDataCurta(QDate()), "");
    EXPECT_EQ(FormataHoraHHMMSS(QTime()), "000000");
    EXPECT_EQ(FormataHoraHHMM(QTime()), "");
    EXPECT_EQ(FormataHoraHHMMSSAmbSeparador(QTime()), "");
    EXPECT_EQ(DonaDia(QDate()), 30);
    EXPECT_EQ(DonaMes(QDate()), 12);
    EXPECT_EQ(DonaAny(QDate()), 1899);
}

TEST(Dates, ReadsFixedFormsAndRaisesOnImpossibleValues)
{
    EXPECT_EQ(DataDeAAAAMMDD("20190201"), QDate(2019, 2, 1));
    EXPECT_EQ(HoraDeHHMMSS("235959"), QTime(23, 59, 59));
    EXPECT_EQ(HoraDeHHMMSS("000000"), QTime(0, 0, 0));
    // The calendar is checked as well as the shape: 30 February, month 13 and year 0 are all
    // refused.
    for (const char* text : {"20190230", "20191301", "00000101", "", "abcdefgh"})
        EXPECT_THROW(DataDeAAAAMMDD(text), ConversionError) << text;
    for (const char* text : {"240000", "006000", "000060"})
        EXPECT_THROW(HoraDeHHMMSS(text), ConversionError) << text;
}

TEST(Dates, ReadsTypedDatesWithThePivot)
{
    struct Case { const char* text; QDate date; };
    // With the pivot at 80, years 00 to 80 fall in 2000 to 2080 and 81 to 99 in 1981 to 1999.
    // Four-digit years bypass the pivot.
    const Case cases[] = {
        {"1/2/19", QDate(2019, 2, 1)},     {"15/6/85", QDate(1985, 6, 15)},
        {"31/12/80", QDate(2080, 12, 31)}, {"31/12/81", QDate(1981, 12, 31)},
        {"01/02/2019", QDate(2019, 2, 1)}, {"1/2/2019", QDate(2019, 2, 1)},
        {"29/02/00", QDate(2000, 2, 29)},  {"01/02/19 ", QDate(2019, 2, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataDeText(c.text), c.date) << c.text;
    for (const char* text : {"", "30/02/19", "1/13/19", "abc", "01/02", "01-02-19", "1/2/x9"})
        EXPECT_THROW(DataDeText(text), ConversionError) << text;
}

TEST(Dates, PivotIsAProcessWideSetting)
{
    // This holds only while earlier tests leave the pivot as they found it. At 25, year 25 reads
    // as 2025 and 26 as 1926, in typed dates and SQL literals alike.
    EXPECT_EQ(DonaPivotAnys(), 80);
    PivotScope pivot(25);
    EXPECT_EQ(DataDeText("1/2/26"), QDate(1926, 2, 1));
    EXPECT_EQ(DataDeText("1/2/25"), QDate(2025, 2, 1));
    EXPECT_EQ(ConverteixDatesSQL("'01/02/26'"), "'1926-02-01'");
}

TEST(Dates, TodayOrZeroVariantsSwallowTheError)
{
    EXPECT_EQ(DataDeTextOAvui("1/2/19"), QDateTime(QDate(2019, 2, 1), QTime(0, 0)));
    for (const char* text : {"", "31/02/19"}) {
        // The fallback is the current moment, not midnight, so it cannot be compared with a fixed
        // value; it has to lie between clock readings taken before and after the call.
        const QDateTime before = QDateTime::currentDateTime();
        const QDateTime value = DataDeTextOAvui(text);
        EXPECT_GE(value, before) << text;
        EXPECT_LE(value, QDateTime::currentDateTime()) << text;
    }
    EXPECT_EQ(HoraDeTextOZero("25:00"), QTime(0, 0));
    EXPECT_EQ(HoraDeTextOZero("9:30"), QTime(9, 30));
}

TEST(Dates, ReadsTypedTimes)
{
    EXPECT_EQ(HoraDeText("9:05"), QTime(9, 5));
    EXPECT_EQ(HoraDeText("23:59"), QTime(23, 59));
    EXPECT_EQ(HoraDeText("00:00"), QTime(0, 0));
    // "9:" is refused here, whereas NormalitzaHora takes "0:" as 00:00.
    for (const char* text : {"24:00", "9:60", "ab:cd", "9:", "", "-1:00"})
        EXPECT_THROW(HoraDeText(text), ConversionError) << text;
}

TEST(Dates, DaysOfTheMonthFollowTheGregorianRule)
{
    struct Case { int month; int year; int days; };
    // 2100 and 1900 divide by 100 but not by 400, so February has 28 days; 2000 divides by 400 and
    // has 29. Months 0 and 13 give 31 and raise nothing.
    const Case cases[] = {
        {2, 2100, 28}, {2, 1900, 28}, {2, 2000, 29}, {2, 2024, 29}, {2, 2023, 28},
        {4, 2023, 30}, {6, 2023, 30}, {9, 2023, 30}, {11, 2023, 30}, {1, 2023, 31},
        {12, 2023, 31}, {13, 2023, 31}, {0, 2023, 31},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DiesDelMes(c.month, c.year), c.days) << c.month << "/" << c.year;
}

TEST(Dates, NormalisesShortTypedDates)
{
    struct Case { const char* typed; const char* normal; };
    // The result fills eight places, with blanks for what was not typed. In "1/2/19" the day is
    // padded, but "2/" then sits where two month digits belong, so the month stays single and a
    // blank is added at the end.
    const Case cases[] = {
        {"", "  /  /  "},
        {"1/ 2/19", "01/02/19"},
        {"5", "05/  /  "},
        {"01/02/2019", "01/02/19"},
        {"15/3", "15/03/  "},
        {"15/03/9", "15/03/09"},
        {"15", "15/  /  "},
        // The month and year are only padded where they sit in their fixed positions.
        {"1/2/19", "01/2/19 "},
    };
    for (const Case& c : cases) {
        QString text = c.typed;
        NormalitzaDataCurta(text);
        EXPECT_EQ(text, c.normal) << c.typed;
    }
}

TEST(Dates, NormalisesLongTypedDatesWithoutPivot)
{
    struct Case { const char* typed; const char* normal; };
    // Short years are filled from 2000 whatever the pivot says: 85 becomes 2085 and 123 becomes
    // 2123. The result has ten places.
    const Case cases[] = {
        {"", "  /  /    "},
        {"1/ 2/19", "01/02/2019"},
        {"01/02/5", "01/02/2005"},
        {"01/02/85", "01/02/2085"},
        {"01/02/123", "01/02/2123"},
        {"01/02/1985", "01/02/1985"},
        {"7", "07/  /    "},
        {"1/2/2019", "01/2/2019 "},
    };
    for (const Case& c : cases) {
        QString text = c.typed;
        NormalitzaDataLlarga(text);
        EXPECT_EQ(text, c.normal) << c.typed;
    }
}

TEST(Dates, CompletesTypedDatesFromTheReference)
{
    // Missing parts come from the second argument, or from today when that is empty; the flag
    // selects four-digit years.
    EXPECT_EQ(CompletaData("15", "10/03/19", false), "15/03/19");
    EXPECT_EQ(CompletaData("15/4", "10/03/19", false), "15/04/19");
    EXPECT_EQ(CompletaData("", "10/03/19", false), "10/03/19");
    EXPECT_EQ(CompletaData("15/04/20", "10/03/19", false), "15/04/20");
    EXPECT_EQ(CompletaData("1/2/19", "10/03/2019", true), "01/02/2019");
    // In long mode a date the month has not stays as typed, to be refused; a half-typed one
    // takes the reference's missing parts.
    EXPECT_EQ(CompletaData("31/02/2026", "10/03/2019", true), "31/02/2026");
    EXPECT_EQ(CompletaData("15", "10/03/2019", true), "15/03/2019");
    const QString today = FormataDataCurta(QDate::currentDate());
    EXPECT_EQ(CompletaData("", "", false), today);
    // mid(2) drops today's day and keeps the month and year with their slashes.
    EXPECT_EQ(CompletaData("1", "", false), "01" + today.mid(2));
    // In long mode a text that is not a date becomes today.
    const QDate now = QDate::currentDate();
    EXPECT_EQ(CompletaData("x", "", true),
              QStringLiteral("%1/%2/%3").arg(now.day(), 2, 10, QChar(u'0')).arg(now.month(), 2, 10, QChar(u'0')).arg(now.year()));
}

TEST(Dates, NormalisesTypedTimes)
{
    // A default-constructed QTime is null, not midnight, so unreadable input gives an empty text
    // with it and 08:15 with the other default.
    const QTime zero;
    const QTime deflt(8, 15);
    struct Case { const char* typed; const char* withZero; const char* withDefault; };
    const Case cases[] = {
        {"0930", "09:30", "09:30"},
        {"930", "", "08:15"},   // hours 93
        {"9", "09:00", "09:00"},
        {"9:5", "09:05", "09:05"},
        {" 23 :59 ", "23:59", "23:59"},
        {"23: 59", "23:05", "23:05"}, // the two characters after the colon are " 5"
        {"24:00", "", "08:15"},
        {"12:60", "", "08:15"},
        {"", "", "08:15"},
        {"ab", "", "08:15"},    // letters are not an hour 0
        {"12:345", "12:34", "12:34"},
        {"0:", "00:00", "00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NormalitzaHora(c.typed, zero), c.withZero) << c.typed;
        EXPECT_EQ(NormalitzaHora(c.typed, deflt), c.withDefault) << c.typed;
    }
}

TEST(Dates, RewritesShortDateLiteralsOfSqlWithThePivot)
{
    // A literal is rewritten only when its quotes enclose exactly two digits for each part, so
    // '1/2/19' stays. A literal that is never closed stays too.
    EXPECT_EQ(ConverteixDatesSQL("WHERE F='31/12/19' AND N='1/2/19'"),
              "WHERE F='2019-12-31' AND N='1/2/19'");
    EXPECT_EQ(ConverteixDatesSQL("F BETWEEN '01/01/85' AND '31/12/80'"),
              "F BETWEEN '1985-01-01' AND '2080-12-31'");
    EXPECT_EQ(ConverteixDatesSQL("X='31/12/19"), "X='31/12/19");
    // A date shape inside a longer text is text, not a date literal.
    EXPECT_EQ(ConverteixDatesSQL("'a''01/02/03'"), "'a''01/02/03'");
    EXPECT_EQ(ConverteixDatesSQL("'01/02/03''x' OR F='01/02/03'"), "'01/02/03''x' OR F='2003-02-01'");
    EXPECT_EQ(ConverteixDatesSQL("'a' || '01/02/03'"), "'a' || '2003-02-01'");
    EXPECT_EQ(ConverteixDatesSQL(""), "");
}

TEST(Dates, AnswerOfADateQuestionInEveryFormItArrives)
{
    PivotScope pivot(80);
    const QDate d(2026, 3, 5);
    // A time of day is dropped, and text may be short, long or ISO. Blank, zero or impossible
    // answers give a null date instead of raising.
    const struct {
        QVariant answer;
        QDate expected;
    } cases[] = {
        {QVariant(), QDate()},
        {QVariant(d), d},
        {QVariant(QDateTime(d, QTime(13, 45))), d},
        {QVariant(QStringLiteral("05/03/26")), d},
        {QVariant(QStringLiteral(" 05/03/2026 ")), d},
        {QVariant(QStringLiteral("2026-03-05")), d},
        {QVariant(QStringLiteral("")), QDate()},
        {QVariant(QStringLiteral("00/00/00")), QDate()},
        {QVariant(QStringLiteral("00/00/0000")), QDate()},
        {QVariant(QStringLiteral("/  /")), QDate()},
        {QVariant(QStringLiteral("31/02/26")), QDate()},
        {QVariant(QStringLiteral("no date")), QDate()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataDeResposta(c.answer), c.expected) << c.answer.toString().toStdString();
}
