/*
 * Builds the calendar demo page as a real window, looks up its child widgets by type and checks
 * their settings, their placement and that something was painted. It then works the second edit by
 * keyboard until the picker window opens, and closes that again. All steps share the one page, so
 * the picker part depends on the window having been shown and exposed first.
 */
#include "Z72.Controls.Calendari.h"
#include "Z72.Controls.DemoCalendari.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SeleccioData.h"

#include <QSet>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(CalendarDemo, PageShowsCalendarsAndOpensThePicker)
{
    std::unique_ptr<QWidget> pagina(CreaPaginaDemoCalendari(nullptr));
    pagina->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pagina.get()));

    const QList<tZ72Calendari*> calendaris = pagina->findChildren<tZ72Calendari*>();
    ASSERT_EQ(calendaris.size(), 2);
    EXPECT_TRUE(calendaris[0]->ShowNumWeek());
    EXPECT_TRUE(calendaris[1]->OnlyMonth());
    const QList<tZ72Edit*> edits = pagina->findChildren<tZ72Edit*>();
    ASSERT_EQ(edits.size(), 2);
    for (const QWidget* w : pagina->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(pagina->rect().contains(w->geometry())) << w->metaObject()->className();

    const QImage imatge = pagina->grab().toImage();
    ASSERT_FALSE(imatge.isNull());
    imatge.save(QStringLiteral("/tmp/calendar-demo.png"));
    // Every second pixel in each direction is enough to tell a painted page from a flat one, which
    // would give one colour.
    QSet<QRgb> colors;
    for (int y = 0; y < imatge.height(); y += 2)
        for (int x = 0; x < imatge.width(); x += 2)
            colors.insert(imatge.pixel(x, y));
    EXPECT_GT(colors.size(), 10);

    // The limited edit's owner sets the range when the picker opens for it.
    edits[1]->setFocus();
    QTest::keyClick(edits[1], Qt::Key_Plus);
    // Asked for only after the key press.
    TZ72FinestraCalendari* finestra = TZ72FinestraCalendari::FinestraActual();
    ASSERT_NE(finestra, nullptr);
    EXPECT_TRUE(finestra->isVisible());
    EXPECT_EQ(finestra->DataMin(), QDate::currentDate().addDays(-10));
    finestra->grab().save(QStringLiteral("/tmp/calendar-demo-picker.png"));
    finestra->BotoESCClick();
    EXPECT_FALSE(finestra->isVisible());
}

}  // namespace
