/*
 * Builds the controls gallery window, shows it, and checks that its tabs hold the expected
 * controls and really paint. The first page gets a detailed inventory by control type; the later
 * pages are switched to one by one, waited for and grabbed. The window must be exposed before
 * anything is grabbed, and the tab widget and its count are asserted first because the rest
 * indexes into them.
 */
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Demo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.RadioGroup.h"

#include <QApplication>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(ControlsDemo, ShowsEveryControlAndPaints)
{
    TZ72ControlsDemoF demo;
    demo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&demo));
    auto* pestanyes = demo.findChild<QTabWidget*>(QStringLiteral("pestanyesDemo"));
    ASSERT_NE(pestanyes, nullptr);
    ASSERT_EQ(pestanyes->count(), 8);
    QWidget& basics = *pestanyes->widget(0);

    // A set, so several edits of one type count once and the loop below asks only whether each
    // type is present.
    QSet<int> tipus;
    for (const tZ72Edit* e : basics.findChildren<tZ72Edit*>())
        tipus.insert(e->Tipus());
    for (tZ72TipusDada t : {tCaracter, tNumeric, tNumericPositiu, tMoneda, tSubcompte, tData, tHora, tDataHora})
        EXPECT_TRUE(tipus.contains(t)) << t;
    // findChildren also returns objects of derived classes, so the exact counts below include
    // subclasses.
    EXPECT_FALSE(basics.findChildren<tZ72Label*>().isEmpty());
    EXPECT_GE(basics.findChildren<tZ72Marc*>().size(), 3);
    EXPECT_EQ(basics.findChildren<tZ72Bevel*>().size(), 1);
    EXPECT_EQ(basics.findChildren<tZ72RadioGroup*>().size(), 1);
    EXPECT_GE(basics.findChildren<tZ72CheckBox*>().size(), 1);
    EXPECT_EQ(basics.findChildren<tZ72ComboBox*>().size(), 1);
    EXPECT_EQ(basics.findChildren<tZ72EditCombo*>().size(), 1);
    EXPECT_GE(basics.findChildren<tZ72SpeedButton*>().size(), 5);
    EXPECT_EQ(basics.findChildren<tZ72Button*>().size(), 2);
    EXPECT_GE(basics.findChildren<tZ72BotoLlarg*>().size(), 2);
    EXPECT_GE(basics.findChildren<tZ72Boto2Lin*>().size(), 3);
    // Every control lies inside the window.
    for (const QWidget* w : basics.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(basics.rect().contains(w->geometry())) << w->metaObject()->className();

    const QImage imatge = demo.grab().toImage();
    ASSERT_FALSE(imatge.isNull());
    imatge.save(QStringLiteral("/tmp/c1d-demo.png"));
    // Every third pixel in both directions is enough here: more than 20 different colours rules
    // out a blank window.
    QSet<QRgb> colors;
    for (int y = 0; y < imatge.height(); y += 3)
        for (int x = 0; x < imatge.width(); x += 3)
            colors.insert(imatge.pixel(x, y));
    EXPECT_GT(colors.size(), 20);

    // The gallery's other pages show their controls too.
    for (int i = 1; i < pestanyes->count(); ++i) {
        // The grab below takes the whole window, so page i is in the picture only once it is the
        // current tab.
        pestanyes->setCurrentIndex(i);
        QWidget* pagina = pestanyes->widget(i);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pagina->isVisible(); })) << i;
        EXPECT_GE(pagina->findChildren<QWidget*>().size(), 3) << i;
        const QImage pagina_ = demo.grab().toImage();
        EXPECT_FALSE(pagina_.isNull());
        pagina_.save(QStringLiteral("/tmp/c4-demo-%1.png").arg(i));
    }
}

}  // namespace
