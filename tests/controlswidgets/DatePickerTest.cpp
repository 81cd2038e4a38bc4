/*
 * Drives the calendar window that serves the date edits, with key presses, mouse clicks and direct
 * calls to its button handlers, and checks the date it holds, the text it writes back, its size
 * and its place on screen. A test puts text in an edit, may install an OnMostraCalendari callback,
 * and opens the window through obre; tecla then types into it. The callback runs during the
 * opening, once FinestraActual already answers, so limits, blocked days and a forced date must be
 * set there to count for the starting date. Accepting writes the edit and hides the window; a
 * refused date leaves it visible, so visibility is how the tests tell the two apart.
 */
#include "WidgetTestSupport.h"
#include "Z72.Controls.Calendari.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SeleccioData.h"
#include "Z72.Util.Dates.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QDate D(int y, int m, int d) { return QDate(y, m, d); }

// A form with two date edits; the picker window belongs to the form and goes with it.
class DatePicker : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.setGeometry(100, 100, 400, 200);
        editA = nouEdit(10, 10);
        editB = nouEdit(10, 50);
        form.show();
        // A fatal failure here also skips the test body, so no test sends keys or measures
        // positions on a form that never reached the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    // The edit is a child of the form, which deletes it; tests can add edits of their own without
    // freeing them.
    tZ72Edit* nouEdit(int x, int y)
    {
        auto* e = new tZ72Edit(&form);
        e->SetTipus(tData);
        e->setGeometry(x, y, 110, 23);
        return e;
    }

    // The opening call returns while the window is still up, so the test can go on to type into
    // it. The result is null if no window was ever made, so a test that is not sure of one checks
    // it before use.
    TZ72FinestraCalendari* obre(tZ72Edit* edit)
    {
        TZ72FinestraCalendari::MostraCalendariPerEdit(edit);
        TZ72FinestraCalendari* f = TZ72FinestraCalendari::FinestraActual();
        return f;
    }

    // A key as the user types it: to the focused calendar, seen by the window first.
    static void tecla(TZ72FinestraCalendari* f, Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        // In the year view the single calendar is hidden, so the key goes to the month calendar
        // whose date equals the window's date. This relies on the other eleven holding different
        // dates; if none matches, the key falls back to the single calendar.
        QWidget* desti = f->Calendari;
        if (f->Mostrar12Mesos())
            for (tZ72Calendari* c : f->Calendaris)
                if (c->Date() == f->Data())
                    desti = c;
        QTest::keyClick(desti, key, mods);
    }

    // Held by value and built anew for each test, so a picker window made in one test is gone
    // before the next one asks for FinestraActual.
    QWidget form;
    tZ72Edit* editA = nullptr;
    tZ72Edit* editB = nullptr;
};

TEST_F(DatePicker, OnlyDateEditsGetTheWindow)
{
    // A numeric edit and then a widget that is no edit at all: neither request may create the
    // window.
    tZ72Edit* numero = nouEdit(200, 10);
    numero->SetTipus(tNumeric);
    TZ72FinestraCalendari::MostraCalendariPerEdit(numero);
    TZ72FinestraCalendari::MostraCalendariPerEdit(&form);
    EXPECT_EQ(TZ72FinestraCalendari::FinestraActual(), nullptr);
}

TEST_F(DatePicker, StartsOnTheEditsDateAndAcceptWritesIt)
{
    // Day, month and two-digit year: 12/03/25 opens on 12 March 2025.
    editA->SetTextSenseFormat(QStringLiteral("12/03/25"));
    TZ72FinestraCalendari* f = obre(editA);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->Data(), D(2025, 3, 12));
    EXPECT_EQ(f->Calendari->Date(), D(2025, 3, 12));
    EXPECT_EQ(f->size(), QSize(203, 230));
    EXPECT_LE(f->Calendari->width(), 185);
    EXPECT_LE(f->Calendari->height(), 150);
    f->grab().save(QStringLiteral("/tmp/calendar-picker.png"));
    tecla(f, Qt::Key_Right);
    EXPECT_EQ(f->Data(), D(2025, 3, 13));
    EXPECT_TRUE(f->PanellTitol->text().endsWith(QStringLiteral(" de 2025")));
    tecla(f, Qt::Key_Return);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(editA->text(), QStringLiteral("13/03/25"));
}

TEST_F(DatePicker, AcceptKeepsTheCenturyOfALongYearEdit)
{
    // nouEdit has already set the type, so it is set once more after the flag and before the text
    // goes in.
    editA->DataAmbAny4Digits = true;
    editA->SetTipus(tData);
    editA->SetTextSenseFormat(QStringLiteral("15/03/1925"));
    TZ72FinestraCalendari* f = obre(editA);
    // A two-digit 25 opens on 2025 in the other tests, so 1925 proves that the century is read
    // from the text and survives being written back.
    EXPECT_EQ(f->Data(), D(1925, 3, 15));
    f->BotoINTClick();
    EXPECT_EQ(editA->text(), QStringLiteral("15/03/1925"));
}

TEST_F(DatePicker, ClickOnADayAcceptsAndEscapeWritesNothing)
{
    editA->SetTextSenseFormat(QStringLiteral("12/03/25"));
    TZ72FinestraCalendari* f = obre(editA);
    tecla(f, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(editA->text(), QStringLiteral("12/03/25"));

    f = obre(editA);
    tZ72Calendari* c = f->Calendari;
    // GetMonthBegin is the cell index of day 1, so adding 19 gives day 20. The click lands in the
    // middle of that cell and accepts at once, with no Return.
    const QPoint vint = c->GetRectFromIndex(c->GetMonthBegin() + 19).center();
    QTest::mouseClick(c, Qt::LeftButton, {}, vint);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(editA->text(), QStringLiteral("20/03/25"));
}

TEST_F(DatePicker, AnImpossibleDateStartsOnToday)
{
    // 31 February does not exist, and further down the other edit is empty; both fall back to the
    // current date instead of opening on an invalid one.
    editA->setText(QStringLiteral("31/02/25"));
    TZ72FinestraCalendari* f = obre(editA);
    EXPECT_EQ(f->Data(), QDate::currentDate());
    editB->setText(QString());
    f = obre(editB);
    EXPECT_EQ(f->Data(), QDate::currentDate());
}

TEST_F(DatePicker, OwnerLimitsClampTheStartAndRefuseToday)
{
    editA->SetTextSenseFormat(QStringLiteral("01/03/25"));
    // The text says 1 March, before the minimum of 10 March, so the window starts on the 10th.
    editA->OnMostraCalendari = [](tZ72Edit*) {
        TZ72FinestraCalendari* f = TZ72FinestraCalendari::FinestraActual();
        f->SetDataMin(D(2025, 3, 10));
        f->SetDataMax(D(2025, 3, 20));
    };
    TZ72FinestraCalendari* f = obre(editA);
    EXPECT_EQ(f->Data(), D(2025, 3, 10));
    EXPECT_TRUE(f->Calendari->OnlyValidDates());
    // Both ends count: 10 to 20 March is 11 days.
    EXPECT_EQ(f->Calendari->ValidDates().size(), 11);
    // Today lies outside the range: the shortcut does nothing.
    tecla(f, Qt::Key_A);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->Data(), D(2025, 3, 10));
    // The calendar refuses days outside the range.
    tecla(f, Qt::Key_Left);
    EXPECT_EQ(f->Data(), D(2025, 3, 10));
    tecla(f, Qt::Key_PageDown);
    EXPECT_EQ(f->Data(), D(2025, 3, 10));
    tecla(f, Qt::Key_Down);
    EXPECT_EQ(f->Data(), D(2025, 3, 17));
    tecla(f, Qt::Key_Return);
    EXPECT_EQ(editA->text(), QStringLiteral("17/03/25"));
}

TEST_F(DatePicker, OnlyOneLimitIsNoLimit)
{
    editA->SetTextSenseFormat(QStringLiteral("01/03/25"));
    editA->OnMostraCalendari = [](tZ72Edit*) {
        // With a minimum but no maximum the range is not applied: the start stays on 1 March,
        // before that minimum, and the shortcut for today is accepted and closes the window.
        TZ72FinestraCalendari::FinestraActual()->SetDataMin(D(2025, 3, 10));
    };
    TZ72FinestraCalendari* f = obre(editA);
    EXPECT_EQ(f->Data(), D(2025, 3, 1));
    EXPECT_FALSE(f->Calendari->OnlyValidDates());
    tecla(f, Qt::Key_A);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(editA->Date().date(), QDate::currentDate());
}

TEST_F(DatePicker, BlockedDateCanBeFocusedButNotChosen)
{
    const QDate avui = QDate::currentDate();
    editA->SetTextSenseFormat(QStringLiteral("12/03/25"));
    editA->OnMostraCalendari = [avui](tZ72Edit*) {
        // The window takes blocked days as yyyymmdd text. Today is blocked as well so that the
        // shortcut for today can be tried further down.
        TZ72FinestraCalendari::FinestraActual()->DatesBloquejades = {QStringLiteral("20250312"),
                                                                     FormataDataAAAAMMDD(avui)};
    };
    TZ72FinestraCalendari* f = obre(editA);
    tZ72Calendari* c = f->Calendari;
    EXPECT_EQ(f->Data(), D(2025, 3, 12));
    // Day 12 lies 11 cells after day 1.
    const int dotze = c->GetMonthBegin() + 11;
    EXPECT_EQ(c->TramatDeIndex(dotze), (tZ61TramatDia{tZ19ttCale_Segueix, tZ19ttCale_Segueix, 0xC0C0C0, 0xC0C0C0}));
    // A blocked day is refused by each way of accepting: Return, a click on its cell and the
    // shortcut for today. Unlike a limit, it does not move the starting date, and the arrow keys
    // can still leave it.
    tecla(f, Qt::Key_Return);
    EXPECT_TRUE(f->isVisible());
    QTest::mouseClick(c, Qt::LeftButton, {}, c->GetRectFromIndex(dotze).center());
    EXPECT_TRUE(f->isVisible());
    tecla(f, Qt::Key_H);  // today is blocked too
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(editA->text(), QStringLiteral("12/03/25"));
    tecla(f, Qt::Key_Right);
    tecla(f, Qt::Key_Return);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(editA->text(), QStringLiteral("13/03/25"));
}

// The shared window reads the requesting edit, and its owner's settings, every time it opens.
TEST_F(DatePicker, EveryOpeningRereadsTheEditAndItsOwner)
{
    // The callback captures these by reference, so the new values given to them later reach the
    // window at the next opening without installing it again.
    QDate min = D(2025, 3, 10), max = D(2025, 3, 20);
    editA->SetTextSenseFormat(QStringLiteral("15/03/25"));
    editA->OnMostraCalendari = [&](tZ72Edit*) {
        TZ72FinestraCalendari* f = TZ72FinestraCalendari::FinestraActual();
        f->SetDataMin(min);
        f->SetDataMax(max);
        f->DatesBloquejades = {QStringLiteral("20250316")};
    };
    TZ72FinestraCalendari* f = obre(editA);
    EXPECT_EQ(f->Data(), D(2025, 3, 15));
    // The text list set on the window arrives in the calendar as real dates.
    EXPECT_EQ(f->Calendari->DatesBloquejades, QList<QDate>{D(2025, 3, 16)});
    f->BotoESCClick();

    // Another edit, whose owner sets nothing: none of the first one's settings remain.
    editB->SetTextSenseFormat(QStringLiteral("05/07/24"));
    TZ72FinestraCalendari* f2 = obre(editB);
    // The same window object serves both edits, so anything left over from the first opening would
    // show in the checks that follow.
    ASSERT_EQ(f2, f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->EditorOrigen, editB);
    EXPECT_EQ(f->Data(), D(2024, 7, 5));
    EXPECT_FALSE(f->DataMin().isValid());
    EXPECT_FALSE(f->DataMax().isValid());
    EXPECT_FALSE(f->Calendari->OnlyValidDates());
    EXPECT_TRUE(f->Calendari->DatesBloquejades.isEmpty());
    EXPECT_TRUE(f->DatesBloquejades.isEmpty());
    tecla(f, Qt::Key_Return);
    EXPECT_EQ(editB->text(), QStringLiteral("05/07/24"));

    // Back to the first edit, with a new text and new limits from its owner.
    editA->SetTextSenseFormat(QStringLiteral("02/04/25"));
    min = D(2025, 4, 5);
    max = D(2025, 4, 30);
    f = obre(editA);
    // 2 April lies before the new minimum, so the start moves to the 5th.
    EXPECT_EQ(f->Data(), D(2025, 4, 5));
    EXPECT_EQ(f->DataMin(), min);
    EXPECT_EQ(f->Calendari->ValidDates().first().Date, min);
    EXPECT_EQ(f->Calendari->ValidDates().last().Date, max);
}

TEST_F(DatePicker, ForcedDateWinsOverTheEdit)
{
    editA->SetTextSenseFormat(QStringLiteral("15/03/25"));
    editA->OnMostraCalendari = [](tZ72Edit*) {
        TZ72FinestraCalendari::FinestraActual()->DataForzada = D(2024, 11, 2);
    };
    EXPECT_EQ(obre(editA)->Data(), D(2024, 11, 2));
    // With the callback gone, the next opening goes back to the edit's own date: a forced date
    // lasts for one opening.
    editA->OnMostraCalendari = nullptr;
    EXPECT_EQ(obre(editA)->Data(), D(2025, 3, 15));
}

TEST_F(DatePicker, YearViewCrossesMonthBorders)
{
    editA->SetTextSenseFormat(QStringLiteral("31/01/25"));
    TZ72FinestraCalendari* f = obre(editA);
    tecla(f, Qt::Key_Plus, Qt::KeypadModifier);
    ASSERT_TRUE(f->Mostrar12Mesos());
    EXPECT_EQ(f->size(), QSize(748, 597));
    EXPECT_FALSE(f->Calendari->isVisible());
    for (tZ72Calendari* c : f->Calendaris) {
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->isVisible());
        EXPECT_TRUE(f->rect().contains(c->geometry()));
    }
    // Neighbouring months overlap by 5 pixels, and the fifth calendar sits one full height lower,
    // at the start of the next row.
    EXPECT_EQ(f->Calendaris[1]->x() - f->Calendaris[0]->x(), f->Calendaris[0]->width() - 5);
    EXPECT_EQ(f->Calendaris[4]->y() - f->Calendaris[0]->y(), f->Calendaris[0]->height());
    EXPECT_EQ(f->PanellTitol->text(), QStringLiteral("2025"));
    f->grab().save(QStringLiteral("/tmp/calendar-picker-year.png"));
    // A second plus changes nothing.
    tecla(f, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_TRUE(f->Mostrar12Mesos());
    EXPECT_EQ(f->size(), QSize(748, 597));

    // From 31 January, Right must pass both the date and the keyboard focus to February's
    // calendar, and Left must bring them back.
    tecla(f, Qt::Key_Right);
    EXPECT_EQ(f->Data(), D(2025, 2, 1));
    EXPECT_EQ(f->Calendaris[1]->Date(), D(2025, 2, 1));
    EXPECT_EQ(f->focusWidget(), f->Calendaris[1]);
    EXPECT_EQ(f->Calendaris[0]->Date().month(), 1);  // January's calendar stays in January
    tecla(f, Qt::Key_Left);
    EXPECT_EQ(f->Data(), D(2025, 1, 31));
    EXPECT_EQ(f->focusWidget(), f->Calendaris[0]);
    // The day is cut to the length of the target month: 31 January gives 28 February in 2025 and,
    // after the jump to 2024, 29 February in a leap year.
    tecla(f, Qt::Key_PageDown);
    EXPECT_EQ(f->Data(), D(2025, 2, 28));
    f->SetData(D(2024, 1, 31));
    tecla(f, Qt::Key_PageDown);
    EXPECT_EQ(f->Data(), D(2024, 2, 29));
    tecla(f, Qt::Key_Down);  // 29 Feb + 7
    EXPECT_EQ(f->Data(), D(2024, 3, 7));
    // In the year view this button moves a whole year; in the month view it moves one month.
    f->PeriodePujaClick();
    EXPECT_EQ(f->Data(), D(2025, 3, 7));
    // Inside a month the month's calendar moves by itself.
    tecla(f, Qt::Key_Right);
    EXPECT_EQ(f->Data(), D(2025, 3, 8));

    // The month view takes over the date reached in the year view, and Return writes that one.
    tecla(f, Qt::Key_Minus);
    EXPECT_FALSE(f->Mostrar12Mesos());
    EXPECT_EQ(f->size(), QSize(203, 230));
    EXPECT_TRUE(f->Calendari->isVisible());
    EXPECT_EQ(f->Calendari->Date(), D(2025, 3, 8));
    tecla(f, Qt::Key_Return);
    EXPECT_EQ(editA->text(), QStringLiteral("08/03/25"));
}

TEST_F(DatePicker, YearViewKeepsToTheLimits)
{
    editA->SetTextSenseFormat(QStringLiteral("10/03/25"));
    editA->OnMostraCalendari = [](tZ72Edit*) {
        TZ72FinestraCalendari* f = TZ72FinestraCalendari::FinestraActual();
        f->SetDataMin(D(2025, 3, 1));
        f->SetDataMax(D(2025, 4, 30));
        // Set from the callback, so the window comes up in the year view already.
        f->SetMostrar12Mesos(true);
    };
    TZ72FinestraCalendari* f = obre(editA);
    ASSERT_TRUE(f->Mostrar12Mesos());
    EXPECT_TRUE(f->Calendaris[2]->OnlyValidDates());
    // March's calendar holds the whole range, not just its own month: 31 + 30 = 61 days.
    EXPECT_EQ(f->Calendaris[2]->ValidDates().size(), 61);
    // At each end of the range, the arrow key that would step outside leaves the date where it
    // was.
    f->SetData(D(2025, 3, 1));
    tecla(f, Qt::Key_Left);
    EXPECT_EQ(f->Data(), D(2025, 3, 1));
    f->SetData(D(2025, 4, 30));
    tecla(f, Qt::Key_Right);
    EXPECT_EQ(f->Data(), D(2025, 4, 30));
    // A date outside the limits reached by the year buttons cannot be accepted.
    f->PeriodePujaClick();
    EXPECT_EQ(f->Data(), D(2026, 4, 30));
    f->BotoINTClick();
    EXPECT_TRUE(f->isVisible());
}

TEST_F(DatePicker, PeriodButtonsOfTheMonthView)
{
    editA->SetTextSenseFormat(QStringLiteral("31/03/25"));
    TZ72FinestraCalendari* f = obre(editA);
    f->PeriodeBaixaClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->Data(), D(2025, 2, 28));
    // The 31st is not remembered: once cut to 28 February, going forward gives 28 March.
    f->PeriodePujaClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->Data(), D(2025, 3, 28));
    f->BotoCALENDARIClick();
    EXPECT_TRUE(f->Mostrar12Mesos());
    f->BotoCALENDARIClick();
    EXPECT_FALSE(f->Mostrar12Mesos());
}

TEST_F(DatePicker, PlacedAgainstTheEdit)
{
    const QRect monitor = form.screen()->geometry();
    // In the upper half: below the edit, right edges aligned.
    form.move(monitor.left() + 300, monitor.top() + 20);
    QCoreApplication::processEvents();
    TZ72FinestraCalendari* f = obre(editA);
    const QPoint e = editA->mapToGlobal(QPoint(0, 0));
    // 203 by 230 is the size of the month view; the window is shifted 2 pixels left of the edit's
    // right edge and overlaps its bottom by 2.
    EXPECT_EQ(f->x(), e.x() + editA->width() - 203 - 2);
    EXPECT_EQ(f->y(), e.y() + editA->height() - 2);
    f->BotoESCClick();
    // In the lower half: above it; near the left edge: clamped to the monitor.
    form.move(monitor.left(), monitor.top() + monitor.height() / 2 + 50);
    QCoreApplication::processEvents();
    f = obre(editA);
    const QPoint e2 = editA->mapToGlobal(QPoint(0, 0));
    // Confirms that the form really landed in the lower half, since the side is chosen by the
    // edit's position on the monitor.
    ASSERT_GT(e2.y() - monitor.top(), monitor.height() / 2);
    EXPECT_EQ(f->y(), e2.y() - 230 - 2);
    // The edit's right edge is about 120 pixels from the monitor's left, and 120 - 203 - 2 is
    // negative, so the window stops at the edge.
    EXPECT_EQ(f->x(), monitor.left());
    // The year view is centred on the monitor.
    f->SetMostrar12Mesos(true);
    // On a monitor 1920 pixels wide this gives (1920 - 748) / 2 = 586 pixels from its left edge,
    // wherever the edit is.
    EXPECT_EQ(f->x(), monitor.left() + (monitor.width() - 748) / 2);
    EXPECT_EQ(f->y(), monitor.top() + (monitor.height() - 597) / 2);
}

}  // namespace
