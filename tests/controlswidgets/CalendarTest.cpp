/*
 * Exercises the calendar widget through its public calls, synthetic keys and mouse events, and
 * grabbed images. The usual path is to set a date, send input, then compare the date, the cell
 * index and the callbacks that fired. Mouse and grab checks first show the widget and wait until
 * it is exposed. Cell positions are asked from the widget itself, so they follow its font and the
 * month in view. The language test swaps a shared text source and must put it back, and the
 * printing test draws the same twelve calendars on a PDF and on an image.
 */
#include "WidgetTestSupport.h"
#include "Z72.Controls.Calendari.h"
#include "Z72.Util.Hooks.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

QDate D(int y, int m, int d) { return QDate(y, m, d); }

// The middle of a cell keeps simulated mouse events clear of the grid edge, which does not count
// as inside.
QPoint centre(const tZ72Calendari& c, int index) { return c.GetRectFromIndex(index).center(); }

// Cells count from 1 and GetMonthBegin is the cell of day 1, so in August 2021, which begins in
// cell 7, day 15 is in 7 + 15 - 1 = 21. The result holds only for the month in view: ask again
// after the date moves to another month.
int indexDeDia(const tZ72Calendari& c, int dia) { return c.GetMonthBegin() + dia - 1; }

// ---- Keyboard navigation ---------------------------------------------------------------------

struct CasTecla {
    // Printed with a failed expectation, to tell which row of the table broke.
    const char* nom;
    QDate desde;
    int tecla;
    Qt::KeyboardModifiers mods;
    QDate esperat;
    // The switches default to true so that ordinary rows can leave them out. The rows are
    // positional, so turning off a later switch means writing the ones before it too.
    bool deixaCanviarDeMes = true;
    bool botonsSuperiors = true;
    bool botonsAny = true;
};

// Each row gets a fresh calendar and a single key press, so no row depends on the one before.
TEST(CalendarKeys, StepTable)
{
    const QDate avui = QDate::currentDate();
    // A month or year step keeps the day number, or takes the last day of the target month when
    // that day does not exist. With a fixed month, the week steps stop at the month's ends: up
    // from the 5th would be 29 March and stops at the 1st, while up from the 12th has room and
    // reaches the 5th. Page and year steps, and a jump to today in another month, are refused
    // whole.
    const CasTecla casos[] = {
        {"page down from 31 Jan", D(2025, 1, 31), Qt::Key_PageDown, {}, D(2025, 2, 28)},
        {"page down from 31 Jan, leap year", D(2024, 1, 31), Qt::Key_PageDown, {}, D(2024, 2, 29)},
        {"page up from 31 Mar", D(2025, 3, 31), Qt::Key_PageUp, {}, D(2025, 2, 28)},
        {"page up from 31 Mar, leap year", D(2024, 3, 31), Qt::Key_PageUp, {}, D(2024, 2, 29)},
        {"page up from 15 Jan", D(2025, 1, 15), Qt::Key_PageUp, {}, D(2024, 12, 15)},
        {"page down from 15 Dec", D(2025, 12, 15), Qt::Key_PageDown, {}, D(2026, 1, 15)},
        {"page down from 31 May", D(2025, 5, 31), Qt::Key_PageDown, {}, D(2025, 6, 30)},
        // The year step is exactly one year, whatever the month.
        {"end from 15 Mar 2024", D(2024, 3, 15), Qt::Key_End, {}, D(2025, 3, 15)},
        {"end from 15 Apr 2024", D(2024, 4, 15), Qt::Key_End, {}, D(2025, 4, 15)},
        {"home from 15 Jan 2024", D(2024, 1, 15), Qt::Key_Home, {}, D(2023, 1, 15)},
        {"end from 29 Feb", D(2024, 2, 29), Qt::Key_End, {}, D(2025, 2, 28)},
        {"home from 29 Feb", D(2024, 2, 29), Qt::Key_Home, {}, D(2023, 2, 28)},
        {"home from 1 Mar 2025", D(2025, 3, 1), Qt::Key_Home, {}, D(2024, 3, 1)},
        {"left from the 1st", D(2025, 3, 1), Qt::Key_Left, {}, D(2025, 2, 28)},
        {"right from 31 Dec", D(2025, 12, 31), Qt::Key_Right, {}, D(2026, 1, 1)},
        {"up", D(2025, 3, 3), Qt::Key_Up, {}, D(2025, 2, 24)},
        {"down", D(2025, 2, 28), Qt::Key_Down, {}, D(2025, 3, 7)},
        {"up with Alt", D(2025, 3, 3), Qt::Key_Up, Qt::AltModifier, D(2025, 3, 3)},
        {"space goes to today", D(2000, 1, 1), Qt::Key_Space, {}, avui},
        {"other keys do nothing", D(2025, 3, 3), Qt::Key_X, {}, D(2025, 3, 3)},
        // A calendar that keeps its month.
        {"fixed: left on the 1st", D(2025, 4, 1), Qt::Key_Left, {}, D(2025, 4, 1), false},
        {"fixed: right on the last", D(2025, 4, 30), Qt::Key_Right, {}, D(2025, 4, 30), false},
        {"fixed: up from the 5th", D(2025, 4, 5), Qt::Key_Up, {}, D(2025, 4, 1), false},
        {"fixed: up from the 12th", D(2025, 4, 12), Qt::Key_Up, {}, D(2025, 4, 5), false},
        {"fixed: down from the 27th", D(2025, 4, 27), Qt::Key_Down, {}, D(2025, 4, 30), false},
        {"fixed: down from the 10th", D(2025, 4, 10), Qt::Key_Down, {}, D(2025, 4, 17), false},
        {"fixed: page down", D(2025, 4, 10), Qt::Key_PageDown, {}, D(2025, 4, 10), false},
        {"fixed: end", D(2025, 4, 10), Qt::Key_End, {}, D(2025, 4, 10), false},
        {"fixed: space to another month", D(2000, 4, 10), Qt::Key_Space, {}, D(2000, 4, 10), false},
        // Without the top buttons, or without the year buttons.
        {"no top buttons: page down", D(2025, 4, 10), Qt::Key_PageDown, {}, D(2025, 4, 10), true, false},
        {"no year buttons: end", D(2025, 4, 10), Qt::Key_End, {}, D(2025, 4, 10), true, true, false},
        {"no year buttons: page down", D(2025, 4, 10), Qt::Key_PageDown, {}, D(2025, 5, 10), true, true, false},
    };
    for (const CasTecla& cas : casos) {
        tZ72Calendari c;
        // The start date is set before the switches and the handler, so the count below can only
        // come from the key.
        c.SetDate(cas.desde);
        c.DeixaCanviarDeMes = cas.deixaCanviarDeMes;
        c.MostraBotonsSuperiors = cas.botonsSuperiors;
        c.MostraBotonsCanviAny = cas.botonsAny;
        int canvis = 0;
        c.OnDateChange = [&](tZ72Calendari*) { ++canvis; };
        QTest::keyClick(&c, Qt::Key(cas.tecla), cas.mods);
        EXPECT_EQ(c.Date(), cas.esperat) << cas.nom;
        // Exactly one notice when the date moved and none when the key was refused or led to the
        // same day.
        EXPECT_EQ(canvis, cas.esperat != cas.desde ? 1 : 0) << cas.nom;
        // The current cell has to follow into the new month. Left from 1 March 2025 lands on 28
        // February, a month that begins on a Saturday in cell 6, so the cell becomes 6 + 28 - 1 =
        // 33.
        EXPECT_EQ(c.CurrentDateIndex(), indexDeDia(c, c.Date().day())) << cas.nom;
    }
}

TEST(CalendarKeys, EnterEscapeAndOwnerKeyHandler)
{
    tZ72Calendari c;
    c.SetDate(D(2025, 3, 10));
    int enter = 0, escape = 0;
    c.OnKeyEnter = [&](tZ72Calendari*) { ++enter; };
    c.OnKeyCancel = [&](tZ72Calendari*) { ++escape; };
    QTest::keyClick(&c, Qt::Key_Return);
    QTest::keyClick(&c, Qt::Key_Escape);
    EXPECT_EQ(enter, 1);
    EXPECT_EQ(escape, 1);
    // The owner's handler sees the key first and can swallow it.
    c.OnKeyDown = [](tZ72Calendari*, int& key, Qt::KeyboardModifiers) {
        // The key arrives by reference, and zero tells the calendar that nothing is left to
        // handle. Other keys pass through unchanged, which is why Left still moves from the 10th
        // to the 9th below.
        if (key == Qt::Key_Right)
            key = 0;
    };
    QTest::keyClick(&c, Qt::Key_Right);
    EXPECT_EQ(c.Date(), D(2025, 3, 10));
    QTest::keyClick(&c, Qt::Key_Left);
    EXPECT_EQ(c.Date(), D(2025, 3, 9));
}

// OnDateChange reports moves made by the user, while the new-month callbacks report any change of
// the month in view, including one made by SetDate.
TEST(CalendarKeys, SettingTheDateFiresNoChangeButNewMonthEvents)
{
    tZ72Calendari c;
    int canvis = 0;
    QList<QPair<QDate, QDate>> abans, despres;
    c.OnDateChange = [&](tZ72Calendari*) { ++canvis; };
    c.BeforeNewMonth = [&](tZ72Calendari*, const QDate& a, const QDate& b) { abans.append({a, b}); };
    c.AfterNewMonth = [&](tZ72Calendari*, const QDate& a, const QDate& b) { despres.append({a, b}); };
    c.SetDate(D(2024, 2, 10));
    EXPECT_EQ(canvis, 0);
    ASSERT_EQ(abans.size(), 1);
    // The callbacks receive the first and last day of the month being entered, here 29 days
    // because 2024 is a leap year.
    EXPECT_EQ(abans[0], qMakePair(D(2024, 2, 1), D(2024, 2, 29)));
    EXPECT_EQ(despres, abans);
    QTest::keyClick(&c, Qt::Key_Right);  // same month: no new-month events
    EXPECT_EQ(abans.size(), 1);
    QTest::keyClick(&c, Qt::Key_PageDown);
    // One change from Right and one from Page Down. The earlier SetDate adds nothing.
    EXPECT_EQ(canvis, 2);
    ASSERT_EQ(abans.size(), 2);
    EXPECT_EQ(abans[1], qMakePair(D(2024, 3, 1), D(2024, 3, 31)));
}

// ---- Grid --------------------------------------------------------------------------------------

TEST(CalendarGrid, MonthCellsFollowTheFirstWeekday)
{
    tZ72Calendari c;
    // August 2021 has 31 days and starts on a Sunday: cells 7 to 37, into the sixth row.
    c.SetDate(D(2021, 8, 15));
    EXPECT_EQ(c.GetMonthBegin(), 7);
    EXPECT_EQ(c.DateArray(6), QStringLiteral("  "));
    EXPECT_EQ(c.DateArray(7), QStringLiteral("1"));
    EXPECT_EQ(c.DateArray(37), QStringLiteral("31"));
    EXPECT_EQ(c.DateArray(38), QStringLiteral("  "));
    EXPECT_EQ(c.GetRectFromIndex(37).top(), c.GetRectFromIndex(36).top());
    // Rows hold seven cells, so cell 37 has (37 - 1) / 7 = 5 full rows above it.
    EXPECT_EQ(c.GetRectFromIndex(37).top(), c.GetCalendarRect().top() + 5 * c.FontHeight());
    EXPECT_EQ(c.CurrentDateIndex(), 7 + 14);
    // DataDeIndex also gives real dates for cells outside the month, although DateArray leaves
    // their text blank. Cell 6 is the day before 1 August.
    EXPECT_EQ(c.DataDeIndex(6), D(2021, 7, 31));
    // With Sunday first the same month starts in cell 1.
    c.SetStartOfWeek(7);
    EXPECT_EQ(c.GetMonthBegin(), 1);
    EXPECT_EQ(c.DateArray(1), QStringLiteral("1"));
    EXPECT_EQ(c.CurrentDateIndex(), 15);
    // February 2021 starts on a Monday and fills exactly four rows.
    tZ72Calendari f;
    f.SetDate(D(2021, 2, 1));
    EXPECT_EQ(f.GetMonthBegin(), 1);
    EXPECT_EQ(f.DateArray(28), QStringLiteral("28"));
    EXPECT_EQ(f.DateArray(29), QStringLiteral("  "));
}

TEST(CalendarGrid, PointsMapToCellsInsideTheGridOnly)
{
    tZ72Calendari c;
    c.SetDate(D(2025, 6, 15));
    // Both ends of the first row, the start of the second, one cell in the middle and the last of
    // the six rows of seven.
    for (int i : {1, 7, 8, 20, 42})
        EXPECT_EQ(c.GetIndexFromPoint(centre(c, i).x(), centre(c, i).y()), i) << i;
    const QRect g = c.GetCalendarRect();
    EXPECT_EQ(c.GetIndexFromPoint(g.left(), g.top() + 5), -1);  // the edge itself is outside
    EXPECT_EQ(c.GetIndexFromPoint(g.left() + 1, g.top() + 1), 1);
    EXPECT_EQ(c.GetIndexFromPoint(5, 5), -1);
    // The far edge is left plus width and belongs to the rectangle: 10 + 5 = 15 is inside and 16
    // is not. QRect::right() would give 14, so the two must not be mixed.
    EXPECT_TRUE(tZ72Calendari::PointInRect(QRect(10, 10, 5, 5), 15, 15));
    EXPECT_FALSE(tZ72Calendari::PointInRect(QRect(10, 10, 5, 5), 16, 15));
    // Indexes outside 1..42 use the first row.
    EXPECT_EQ(c.GetRectFromIndex(0).top(), c.GetRectFromIndex(1).top());
}

TEST(CalendarGrid, SizeFollowsTheFont)
{
    tZ72Calendari c;
    QFont f = c.font();
    f.setPixelSize(20);
    c.setFont(f);
    // Measured from the font the widget really holds, so the expected sizes do not depend on the
    // fonts installed.
    const QFontMetrics fm(c.font());
    // Both sizes are rounded to whole pixels before anything else is derived from them. An average
    // character width of 10 gives 16, and a font height of 24 gives rows of 32.
    const int FW = int(std::nearbyint(1.6 * fm.averageCharWidth()));
    const int FH = int(std::nearbyint(4.0 / 3.0 * fm.height()));
    EXPECT_EQ(c.FontWidth(), FW);
    EXPECT_EQ(c.FontHeight(), FH);
    // Integer arithmetic throughout: a FontWidth of 16 gives buttons of 24 and a border of 24 / 8
    // + 1 = 4.
    EXPECT_EQ(c.ButtonWidth(), std::max(16, FW * 3 / 2));
    EXPECT_EQ(c.Border(), c.ButtonWidth() / 8 + 1);
    // Eight rows plus a border above and below. With rows of 32 and a border of 4 this is 264.
    EXPECT_EQ(c.height(), 8 * FH + 2 * c.Border());
    // With a FontWidth of 16 and a border of 4 this is 336 + 16 + 5 = 357. Week numbers add three
    // more character widths, giving 405.
    EXPECT_EQ(c.width(), 21 * FW + 4 * c.Border() + 5);
    c.SetShowNumWeek(true);
    EXPECT_EQ(c.width(), 24 * FW + 4 * c.Border() + 5);
    // The correction is taken off the row height, so rows of 32 become 30.
    c.SetCorreccio(2);
    EXPECT_EQ(c.FontHeight(), FH - 2);
    // A tiny font still gets 16-pixel buttons and a border of 3.
    f.setPixelSize(4);
    c.setFont(f);
    EXPECT_EQ(c.ButtonWidth(), 16);
    EXPECT_EQ(c.Border(), 3);
}

// ---- Week numbers ------------------------------------------------------------------------------

TEST(CalendarWeekNumbers, MatchTheSystemDateCommand)
{
    // ISO weeks belong to the year that holds their Thursday. 1 January 2021 is a Friday whose
    // Thursday falls in 2020, so it is still in week 53. 31 December 2024 is a Tuesday whose
    // Thursday is 2 January, so it is already in week 1. An invalid date gives 0, which no real
    // week uses.
    EXPECT_EQ(tZ72Calendari::WeekNumber(D(2021, 1, 1)), 53);
    EXPECT_EQ(tZ72Calendari::WeekNumber(D(2024, 12, 31)), 1);
    EXPECT_EQ(tZ72Calendari::WeekNumber(D(2025, 12, 29)), 1);
    EXPECT_EQ(tZ72Calendari::WeekNumber(QDate()), 0);

    // Every year end and start from 1995 to 2035, and every fifth day of 2019 to 2027.
    QList<QDate> dates;
    // Sixteen days around each New Year, where the week number and the calendar year can disagree.
    for (int y = 1995; y <= 2035; ++y)
        for (QDate d = D(y, 12, 24); d <= D(y + 1, 1, 8); d = d.addDays(1))
            dates.append(d);
    // Five and seven share no factor, so the steps pass through all the weekdays.
    for (QDate d = D(2019, 1, 1); d < D(2028, 1, 1); d = d.addDays(5))
        dates.append(d);
    QByteArray entrada;
    for (const QDate& d : dates)
        entrada += d.toString(Qt::ISODate).toLatin1() + '\n';
    QProcess date;
    // With -f - the command reads one date per line from its input and prints one ISO week number
    // for each.
    date.start(QStringLiteral("date"), {QStringLiteral("-f"), QStringLiteral("-"), QStringLiteral("+%V")});
    ASSERT_TRUE(date.waitForStarted());
    date.write(entrada);
    // This signals the end of the input. Without it the command would keep waiting for more dates
    // and waitForFinished would time out.
    date.closeWriteChannel();
    ASSERT_TRUE(date.waitForFinished());
    const QList<QByteArray> linies = date.readAllStandardOutput().trimmed().split('\n');
    // Answers are paired with dates by position, so a single missing line would shift all those
    // after it.
    ASSERT_EQ(linies.size(), dates.size());
    // toInt reads base 10, so the zero-padded "08" is 8.
    for (int i = 0; i < dates.size(); ++i)
        EXPECT_EQ(tZ72Calendari::WeekNumber(dates[i]), linies[i].toInt()) << dates[i].toString(Qt::ISODate).toStdString();
}

// ---- Valid dates ------------------------------------------------------------------------------

TEST(CalendarValidDates, ListKeepsDateOrderAndComparesWholeDates)
{
    tZ72Calendari c;
    // Added out of order on purpose: the list has to sort them itself, with 1925 first.
    c.AddValidDate(D(2025, 3, 20));
    c.AddValidDate(D(1925, 3, 15));
    c.AddValidDate(D(2025, 3, 10));
    c.AddValidDate(D(2025, 3, 15));
    ASSERT_EQ(c.ValidDates().size(), 4);
    EXPECT_EQ(c.ValidDates()[0].Date, D(1925, 3, 15));
    EXPECT_EQ(c.ValidDates()[2].Date, D(2025, 3, 15));
    // Two dates a century apart share the short text but not the date.
    EXPECT_EQ(c.ValidDates()[0].Text(), c.ValidDates()[2].Text());
    EXPECT_TRUE(c.DateInList(D(2025, 3, 15)));
    EXPECT_FALSE(c.DateInList(D(2025, 3, 16)));
    c.ClearValidDates();
    // Only the 1925 date is left, so a comparison by short text would wrongly find 2025 here.
    c.AddValidDate(D(1925, 3, 15));
    EXPECT_FALSE(c.DateInList(D(2025, 3, 15)));
    c.ClearValidDates();
    EXPECT_TRUE(c.ValidDates().isEmpty());
}

// Left and Right go to the neighbouring entry of the list, however far away it is. Up, Down and
// Page Down work out the usual target date and move only if it is in the list.
TEST(CalendarValidDates, ArrowsWalkTheListByDate)
{
    tZ72Calendari c;
    // 15 March 2025 is entered twice. Right from it must still reach the 22nd and not stay on the
    // duplicate.
    for (const QDate& d : {D(1925, 3, 15), D(2025, 3, 10), D(2025, 3, 15), D(2025, 3, 15), D(2025, 3, 22)})
        c.AddValidDate(d);
    c.SetOnlyValidDates(true);
    c.SetDate(D(2025, 3, 15));
    QTest::keyClick(&c, Qt::Key_Right);
    EXPECT_EQ(c.Date(), D(2025, 3, 22));
    QTest::keyClick(&c, Qt::Key_Right);  // the last entry
    EXPECT_EQ(c.Date(), D(2025, 3, 22));
    QTest::keyClick(&c, Qt::Key_Up);     // the 15th: in the list
    EXPECT_EQ(c.Date(), D(2025, 3, 15));
    QTest::keyClick(&c, Qt::Key_Left);
    EXPECT_EQ(c.Date(), D(2025, 3, 10));
    QTest::keyClick(&c, Qt::Key_Left);   // the entry before is a century earlier
    EXPECT_EQ(c.Date(), D(1925, 3, 15));
    c.SetDate(D(2025, 3, 10));
    // 10 + 7 = 17, so the move is refused and not rounded to the nearest listed day.
    QTest::keyClick(&c, Qt::Key_Down);   // the 17th is not in the list
    EXPECT_EQ(c.Date(), D(2025, 3, 10));
    QTest::keyClick(&c, Qt::Key_PageDown);  // nor is 10 April
    EXPECT_EQ(c.Date(), D(2025, 3, 10));
    // SetDate does not filter by the list, so the calendar can stand on a date that has no
    // neighbours to walk to.
    c.SetDate(D(2025, 3, 11));           // a date out of the list: arrows do nothing
    QTest::keyClick(&c, Qt::Key_Right);
    EXPECT_EQ(c.Date(), D(2025, 3, 11));
}

// With the restriction on, an empty list means that no date is allowed, not that there is no
// limit.
TEST(CalendarValidDates, EmptyListMakesEveryDayUnselectable)
{
    tZ72Calendari c;
    c.SetDate(D(2025, 3, 12));
    c.SetOnlyValidDates(true);
    c.SetTabStop(false);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    // All 42 cells, including those that belong to the months before and after.
    for (int i = 1; i <= 42; ++i)
        EXPECT_FALSE(c.EsSeleccionable(c.DataDeIndex(i)));
    int premuts = 0;
    c.OnDateMouseDown = [&](tZ72Calendari*, int) { ++premuts; };
    QTest::mouseClick(&c, Qt::LeftButton, {}, centre(c, indexDeDia(c, 20)));
    EXPECT_EQ(premuts, 0);
    EXPECT_EQ(c.Date(), D(2025, 3, 12));
    for (Qt::Key k : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down})
        QTest::keyClick(&c, k);
    EXPECT_EQ(c.Date(), D(2025, 3, 12));
    // Every number is drawn in silver: no black pixel in the grid.
    const QImage img = c.grab().toImage();
    const QRect g = c.GetCalendarRect();
    int negres = 0;
    for (int y = g.top(); y < g.top() + g.height(); ++y)
        for (int x = g.left(); x < g.left() + g.width(); ++x)
            negres += img.pixelColor(x, y) == QColor(Qt::black) ? 1 : 0;
    EXPECT_EQ(negres, 0);
}

// ---- Mouse -----------------------------------------------------------------------------------

class CalendarMouse : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so the calendar and the recorded lists start
    // empty. April 2025 begins on a Tuesday, in cell 2, which puts day 10 in cell 11 and day 28 in
    // cell 29.
    void SetUp() override
    {
        c.SetDate(D(2025, 4, 1));
        // The mouse callbacks carry cell indexes, not dates, so expectations go through cella.
        c.OnDateMouseDown = [this](tZ72Calendari*, int i) { premuts.append(i); };
        c.OnDateMouseUp = [this](tZ72Calendari*, int a, int b) { intervals.append({a, b}); };
        c.OnDateClick = [this](tZ72Calendari*, int i) { clics.append(i); };
        c.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    }
    // Uses the month in view at the time of the call, so a cell taken before a month change is no
    // longer good after it.
    int cella(int dia) const { return indexDeDia(c, dia); }

    tZ72Calendari c;
    QList<int> premuts, clics;
    QList<QPair<int, int>> intervals;
};

TEST_F(CalendarMouse, DragPastTheMonthEndsOnItsLastSelectableDay)
{
    // Days 29 and 30 are left out, so the last selectable day differs from the last day of the
    // month.
    for (int d = 1; d <= 28; ++d)
        c.AddValidDate(D(2025, 4, d));
    c.SetOnlyValidDates(true);
    const int deu = cella(10);
    QTest::mousePress(&c, Qt::LeftButton, {}, centre(c, deu));
    EXPECT_EQ(c.Date(), D(2025, 4, 10));
    EXPECT_EQ(premuts, QList<int>{deu});
    EXPECT_TRUE(c.MouseIsDown());
    // Day 30 is in cell 31, so this is cell 33.
    const int fora = cella(30) + 2;  // an empty cell after the month
    ASSERT_EQ(c.DateArray(fora), QStringLiteral("  "));
    QTest::mouseMove(&c, centre(c, fora));
    // While dragging, the index is pulled back to the last day that can be selected, cell 29,
    // although the pointer is over cell 33.
    EXPECT_EQ(c.IndexMouseMove(), cella(28));
    QTest::mouseRelease(&c, Qt::LeftButton, {}, centre(c, fora));
    ASSERT_EQ(intervals.size(), 1);
    // The release reports the pulled-back end, not the cell under the pointer, and the date
    // follows it.
    EXPECT_EQ(intervals[0], qMakePair(deu, cella(28)));
    EXPECT_EQ(c.Date(), D(2025, 4, 28));
    // The pointer was let go over a cell with no day, so there is no click.
    EXPECT_TRUE(clics.isEmpty());
    EXPECT_FALSE(c.MouseIsDown());
    // Zero means that no drag is under way, as cells start at 1.
    EXPECT_EQ(c.IndexMouseMove(), 0);
}

TEST_F(CalendarMouse, ReleaseOnThePressedDayIsAClickOnly)
{
    QTest::mouseClick(&c, Qt::LeftButton, {}, centre(c, cella(10)));
    // Press and release in the same cell make no interval.
    EXPECT_TRUE(intervals.isEmpty());
    EXPECT_EQ(clics, QList<int>{cella(10)});
    // A drag onto another day ends there and is also a click on it.
    QTest::mousePress(&c, Qt::LeftButton, {}, centre(c, cella(10)));
    QTest::mouseMove(&c, centre(c, cella(14)));
    QTest::mouseRelease(&c, Qt::LeftButton, {}, centre(c, cella(14)));
    ASSERT_EQ(intervals.size(), 1);
    // Day 10 to day 14 is cell 11 to cell 15.
    EXPECT_EQ(intervals[0], qMakePair(cella(10), cella(14)));
    EXPECT_EQ(clics.last(), cella(14));
    EXPECT_EQ(c.Date(), D(2025, 4, 14));
}

TEST_F(CalendarMouse, TopButtonsMoveMonthAndYear)
{
    QTest::mousePress(&c, Qt::LeftButton, {}, c.RectBoto(cbtNextMonth).center());
    QTest::mouseRelease(&c, Qt::LeftButton, {}, c.RectBoto(cbtNextMonth).center());
    EXPECT_EQ(c.Date(), D(2025, 5, 1));
    // The rectangle is asked for again at each click, so it matches the title row as it is then.
    // The year goes back and forward and the month returns, ending on the starting date.
    QTest::mouseClick(&c, Qt::LeftButton, {}, c.RectBoto(cbtPrevYear).center());
    EXPECT_EQ(c.Date(), D(2024, 5, 1));
    QTest::mouseClick(&c, Qt::LeftButton, {}, c.RectBoto(cbtNextYear).center());
    QTest::mouseClick(&c, Qt::LeftButton, {}, c.RectBoto(cbtPrevMonth).center());
    EXPECT_EQ(c.Date(), D(2025, 4, 1));
    // A calendar that keeps its month ignores them.
    c.DeixaCanviarDeMes = false;
    QTest::mouseClick(&c, Qt::LeftButton, {}, c.RectBoto(cbtNextMonth).center());
    EXPECT_EQ(c.Date(), D(2025, 4, 1));
}

TEST_F(CalendarMouse, TodayAndCancelButtonsAndTheMonthMenu)
{
    int cancel = 0;
    c.OnKeyCancel = [&](tZ72Calendari*) { ++cancel; };
    // Turned on before its rectangle is asked for, so that the button is there to be clicked.
    c.SetShowCancel(true);
    QTest::mouseClick(&c, Qt::LeftButton, {}, c.RectCancel().center());
    EXPECT_EQ(cancel, 1);
    QTest::mouseClick(&c, Qt::LeftButton, {}, c.RectAvui().center());
    EXPECT_EQ(c.Date(), QDate::currentDate());

    c.SetDate(D(2025, 1, 31));
    // The press alone opens the menu.
    QTest::mousePress(&c, Qt::LeftButton, {}, c.RectTitol().center());
    ASSERT_TRUE(c.MenuMesos()->isVisible());
    // Actions count from 0, so 1 is February. Triggering an action from code does not close the
    // menu, so it is hidden by hand.
    c.MenuMesos()->actions().at(1)->trigger();  // February: the day becomes its last
    c.MenuMesos()->hide();
    EXPECT_EQ(c.Date(), D(2025, 2, 28));
}

TEST(CalendarMonthOnly, KeepsTheFirstDayAndTakesNoPresses)
{
    tZ72Calendari c;
    // Turned on first to show that month-only mode switches it off again.
    c.SetShowNumWeek(true);
    c.SetOnlyMonth(true);
    EXPECT_FALSE(c.ShowNumWeek());
    EXPECT_FALSE(c.ShowToday());
    c.SetDate(D(2025, 4, 1));
    // One step is a whole month here: Left from 1 April gives 1 March, not 31 March.
    QTest::keyClick(&c, Qt::Key_Left);
    EXPECT_EQ(c.Date(), D(2025, 3, 1));
    QTest::keyClick(&c, Qt::Key_PageDown);
    EXPECT_EQ(c.Date(), D(2025, 4, 1));
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    QTest::mouseClick(&c, Qt::LeftButton, {}, centre(c, indexDeDia(c, 15)));
    EXPECT_EQ(c.Date(), D(2025, 4, 1));
    // The low byte of a TColor is red, so this is a pale yellow.
    EXPECT_EQ(c.ObteColorFonsDates(), TColor(0xE1FFFF));
}

// ---- Colours and language ------------------------------------------------------------------------

// Clearly red pixels inside a cell (antialiased text blends into the background).
int pixelsVermells(const QImage& img, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y < r.top() + r.height(); ++y)
        for (int x = r.left(); x < r.left() + r.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Pure red counts. Red blended halfway into white is about (255, 128, 128) and does
            // not, so a cell passes only if it has solid strokes.
            n += c.red() > 150 && c.green() < 100 && c.blue() < 100 ? 1 : 0;
        }
    return n;
}

TEST(CalendarColours, WeekendsAndHolidaysOfAnyYearInTheirColour)
{
    tZ72Calendari c;
    c.SetDate(D(2025, 12, 1));  // a Monday
    // Holidays match by day and month, whatever the year. 25 December 2025 is a Thursday, so its
    // red can only come from this entry, and the 24th serves as the plain weekday to compare with.
    c.DatesFestives = {D(1990, 12, 25)};
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    const QImage img = c.grab().toImage();
    auto cella = [&](int dia) { return c.GetRectFromIndex(indexDeDia(c, dia)); };
    EXPECT_GT(pixelsVermells(img, cella(25)), 0);  // holiday
    EXPECT_EQ(pixelsVermells(img, cella(24)), 0);
    EXPECT_GT(pixelsVermells(img, cella(6)), 0);   // Saturday
    EXPECT_GT(pixelsVermells(img, cella(7)), 0);   // Sunday
    EXPECT_EQ(pixelsVermells(img, cella(9)), 0);
    // Only Sunday as weekend.
    c.SetStartOfWeekEnd(7);
    c.SetWeekEndDays(1);
    // A new grab paints with the new weekend settings at once, with no need to wait for a repaint
    // event.
    const QImage img2 = c.grab().toImage();
    EXPECT_EQ(pixelsVermells(img2, cella(6)), 0);
    EXPECT_GT(pixelsVermells(img2, cella(7)), 0);
    img.save(QStringLiteral("/tmp/calendar-colours.png"));
}

TEST(CalendarColours, OwnerFontAndCurrentDayHooks)
{
    tZ72Calendari c;
    EXPECT_FALSE(c.Date().isValid());
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    EXPECT_EQ(c.Date(), QDate::currentDate());  // the zero date became today
    c.SetDate(D(2025, 2, 10));
    // The hooks are attached after the window is exposed, so earlier paints are not counted.
    QList<int> dies;
    c.OnObteFontDia = [&](tZ72Calendari*, int dia, QFont& font) {
        // The font arrives by reference, so the handler changes it in place for that one day.
        dies.append(dia);
        if (dia == 14)
            font.setItalic(true);
    };
    QList<QRect> pistes;
    c.OnDrawTrack = [&](tZ72Calendari*, QPainter&, const QRect& r, bool) { pistes.append(r); };
    c.SetTrackStyle(tsOwnerDraw);
    c.grab();
    // Every day once in the grid, and the current day again for its own look.
    EXPECT_EQ(dies.size(), 28 + 1);
    EXPECT_EQ(dies.count(10), 2);
    ASSERT_EQ(pistes.size(), 1);
    // February 2025 begins in cell 6, so the 10th is in cell 15.
    EXPECT_EQ(pistes[0], c.GetRectFromIndex(c.CurrentDateIndex()));
    // Month-only calendars draw no current day.
    pistes.clear();
    c.SetOnlyMonth(true);
    c.grab();
    EXPECT_TRUE(pistes.isEmpty());
}

// A language catalogue in memory.
class TextosProva : public TextSource {
public:
    QHash<int, QString> textos;
    // An unknown number gives an empty string, the default value of the hash.
    QString LlegeixTextiHint(int id) const override { return textos.value(id); }
};

TEST(CalendarLanguage, NamesComeFromTheInterfaceLanguage)
{
    // The text source is shared beyond this test, so the current one is kept and set back at the
    // end. Otherwise later tests would see the Spanish names.
    const auto anterior = DonaTextSource(0);
    tZ72Calendari c;
    // Without language texts the stored (locale) names are drawn.
    SetTextSource(0, nullptr);
    c.DayNames().SetMonday(QStringLiteral("Mon"));
    c.MonthNames().SetNom(3, QStringLiteral("March"));
    EXPECT_EQ(c.DayArray()[0], QStringLiteral("Mon"));
    EXPECT_EQ(c.MonthArray()[2], QStringLiteral("March"));

    auto textos = std::make_shared<TextosProva>();
    // Sunday comes first in the numbered texts: 6525 is "Do" and 6526 is "Lu". DayArray starts on
    // Monday, so the calendar has to rotate them, which the checks on entries 0 and 6 show.
    const char* dies[] = {"Do", "Lu", "Ma", "Mi", "Ju", "Vi", "Sá"};
    for (int i = 0; i < 7; ++i)
        textos->textos.insert(6525 + i, QString::fromUtf8(dies[i]));
    const char* mesos[] = {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO",
                           "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
    for (int m = 0; m < 12; ++m) {
        // The same names go in under both number ranges, 301 to 312 and 6513 to 6524, so this test
        // does not tell which of them a given call reads.
        textos->textos.insert(301 + m, QString::fromUtf8(mesos[m]));
        textos->textos.insert(6513 + m, QString::fromUtf8(mesos[m]));
    }
    SetTextSource(0, textos);
    // Read before RefrescaIdioma, so these names come straight from the text source and win over
    // the stored "Mon" and "March".
    EXPECT_EQ(c.DayArray()[0], QStringLiteral("Lu"));
    EXPECT_EQ(c.DayArray()[6], QStringLiteral("Do"));
    EXPECT_EQ(c.MonthArray()[2], QStringLiteral("Marzo"));  // first letter as written, rest lower
    int canvis = 0;
    c.DayNames().OnChange = [&] { ++canvis; };
    // Copies the language texts into the stored name lists. They keep the capitals as written,
    // unlike MonthArray, which recases them.
    c.RefrescaIdioma();
    EXPECT_EQ(c.DayNames().Monday(), QStringLiteral("Lu"));
    EXPECT_EQ(c.DayNames().Sunday(), QStringLiteral("Do"));
    EXPECT_EQ(c.MonthNames().Nom(3), QStringLiteral("MARZO"));
    EXPECT_EQ(canvis, 0);  // assigned quietly, repainted once
    SetTextSource(0, anterior);
}

TEST(CalendarSupport, NameAndColourSettersNotifyRealChangesOnly)
{
    TZ61CalendarColors colors;
    // The low byte is red, so this is pure red, and the title colour below is a dark blue.
    EXPECT_EQ(colors.ColorWeekEnd(), TColor(0x0000FF));
    EXPECT_EQ(colors.ColorTitle(), TColor(0x800000));
    int canvis = 0;
    colors.OnChange = [&] { ++canvis; };
    // This is already the title colour, so only the next call notifies.
    colors.SetColorTitle(0x800000);
    colors.SetColorTitle(0x008000);
    EXPECT_EQ(canvis, 1);
    TZ61CalendarColors altres;
    altres.Assign(colors);
    EXPECT_EQ(altres.ColorTitle(), TColor(0x008000));

    TDayName dies;
    int canvisDies = 0;
    dies.OnChange = [&] { ++canvisDies; };
    // Setting a name to its own value must stay silent.
    dies.SetFriday(dies.Friday());
    dies.SetFriday(QStringLiteral("Vi"));
    EXPECT_EQ(canvisDies, 1);
    TDayName copia;
    copia.Assign(dies);
    EXPECT_EQ(copia.Friday(), QStringLiteral("Vi"));
}

TEST(CalendarSupport, NameListsStartFromTheLocaleAndIgnoreNumbersOutOfRange)
{
    const QLocale locale;
    TDayName dies;
    // Days are numbered as in QLocale, 1 for Monday to 7 for Sunday. Numbers just outside give an
    // empty string.
    EXPECT_EQ(dies.Monday(), locale.dayName(1, QLocale::ShortFormat));
    EXPECT_EQ(dies.Sunday(), locale.dayName(7, QLocale::ShortFormat));
    EXPECT_EQ(dies.Nom(0), QString());
    EXPECT_EQ(dies.Nom(8), QString());

    TMonthName mesos;
    EXPECT_EQ(mesos.Nom(1), locale.monthName(1, QLocale::LongFormat));
    EXPECT_EQ(mesos.Nom(12), locale.monthName(12, QLocale::LongFormat));
    EXPECT_EQ(mesos.Nom(13), QString());
    int canvis = 0;
    mesos.OnChange = [&] { ++canvis; };
    mesos.SetNom(0, QStringLiteral("X"));
    mesos.SetNom(13, QStringLiteral("X"));
    EXPECT_EQ(canvis, 0);
    mesos.SetNom(3, QStringLiteral("Marzo"));
    mesos.SetNom(3, QStringLiteral("Marzo"));
    EXPECT_EQ(canvis, 1);

    TMonthName copia;
    int canvisCopia = 0;
    copia.OnChange = [&] { ++canvisCopia; };
    copia.Assign(mesos);
    // The second copy changes nothing, so the count stays at one. The first copy also notifies
    // once for the whole list, not once for each month.
    copia.Assign(mesos);
    EXPECT_EQ(copia.Nom(3), QStringLiteral("Marzo"));
    EXPECT_EQ(canvisCopia, 1);
}

// ---- Printing ------------------------------------------------------------------------------

TEST(CalendarPrinting, TwelveMonthsFillAPdfPage)
{
    const QString fitxer = QStringLiteral("/tmp/calendar-print.pdf");
    QFile::remove(fitxer);
    QPdfWriter pdf(fitxer);
    // Page size and resolution are settled before the painter begins, because the width and height
    // read below depend on them.
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(150);
    QPainter p(&pdf);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(12);
    p.setFont(font);
    const int ample = pdf.width(), alt = pdf.height();
    // Widgets cannot be copied, so they are held by pointer, and they stay alive to be drawn
    // twice.
    std::array<std::unique_ptr<tZ72Calendari>, 12> mesos;
    for (int m = 1; m <= 12; ++m) {
        mesos[m - 1] = std::make_unique<tZ72Calendari>();
        tZ72Calendari& c = *mesos[m - 1];
        c.DatesFestives = {D(2000, 1, 1), D(2000, 12, 25)};
        // Four rows of three months with 20 pixels between rows. Each calendar is sized on its own
        // from the same figures, so the first one's size can stand for all when placing them.
        c.DimensionarSegonsEspaiDisponible(p, 4, 3, ample, alt, 20);
        c.SetDate(D(2025, m, 1));
    }
    const tZ72Calendari& primer = *mesos[0];
    // Sizing for a page also switches the calendar to print mode, where the buttons take no width.
    EXPECT_TRUE(primer.Print_or_Preview);
    EXPECT_EQ(primer.ButtonWidth(), 0);
    EXPECT_LE(3 * primer.width(), ample);
    // The size must be the largest that fits. One more pixel of FontWidth would widen a month by
    // 21, and three of those would no longer fit across the page.
    EXPECT_GT(3 * (primer.width() + 21), ample);
    // Four months have three gaps between them, hence the 20 taken off at the end. The next line
    // adds 8, what one more pixel of row height costs over eight rows.
    EXPECT_LE(4 * (primer.height() + 20) - 20, alt);
    EXPECT_GT(4 * (primer.height() + 8 + 20) - 20, alt);
    // The remainder gives the column and the quotient the row: August is m = 7, so column 1 and
    // row 2.
    for (int m = 0; m < 12; ++m)
        mesos[m]->PrintTo(p, (m % 3) * primer.width(), (m / 3) * (primer.height() + 20));
    p.end();
    QFile f(fitxer);
    ASSERT_TRUE(f.exists());
    EXPECT_GT(f.size(), 2000);

    // The same page drawn on an image, to look at.
    QImage img(ample, alt, QImage::Format_RGB32);
    // Dots per inch become dots per metre, so 150 gives 5905. With the same density as the PDF,
    // the 12-point font comes out equally large in pixels and the layout matches.
    img.setDotsPerMeterX(pdf.logicalDpiX() * 10000 / 254);
    img.setDotsPerMeterY(pdf.logicalDpiY() * 10000 / 254);
    // A new QImage holds undefined pixels, so the paper has to be painted first.
    img.fill(Qt::white);
    QPainter pi(&img);
    pi.setFont(font);
    for (int m = 0; m < 12; ++m)
        mesos[m]->PrintTo(pi, (m % 3) * primer.width(), (m / 3) * (primer.height() + 20));
    pi.end();
    img.save(QStringLiteral("/tmp/calendar-print.png"));
    EXPECT_FALSE(img.isNull());
}

}  // namespace
