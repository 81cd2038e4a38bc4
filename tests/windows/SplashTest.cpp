/*
 * Follows the splash window through its static show and hide call: a second show reuses the first
 * window, hiding destroys it, and a start with either of two options creates none. The tests
 * compare the current window pointer with a count of the real top level windows, so a window left
 * behind is noticed too. A tZ72GLOBInstancia is created before the splash is used.
 */
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Splash.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Counts hidden splash windows as well, since topLevelWidgets() lists them too.
int FinestresSplash()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TZ72FinestraSplash*>(w))
            ++n;
    return n;
}

}  // namespace

TEST(Splash, ShowingTwiceKeepsOneWindowAndHidingFreesIt)
{
    tZ72GLOBInstancia glob;
    TZ72FinestraSplash::MostraFinestra(true);
    // A QPointer becomes null when its object is destroyed, so the check after hiding proves
    // deletion, not mere hiding.
    QPointer<TZ72FinestraSplash> primera = TZ72FinestraSplash::FinestraActual();
    ASSERT_TRUE(primera);
    EXPECT_TRUE(primera->isVisible());
    EXPECT_EQ(primera->size(), QSize(391, 130));
    TZ72FinestraSplash::MostraFinestra(true);
    EXPECT_EQ(TZ72FinestraSplash::FinestraActual(), primera.data());
    EXPECT_EQ(FinestresSplash(), 1);

    QDir().mkpath(QStringLiteral("/tmp/clip"));
    primera->grab().save(QStringLiteral("/tmp/clip/splash.png"));

    TZ72FinestraSplash::MostraFinestra(false);
    EXPECT_FALSE(primera);
    EXPECT_EQ(TZ72FinestraSplash::FinestraActual(), nullptr);
    // Hiding again with nothing shown only lets pending events run.
    TZ72FinestraSplash::MostraFinestra(false);
    EXPECT_EQ(FinestresSplash(), 0);
}

TEST(Splash, UnattendedStartsNeverShowIt)
{
    for (const tZ72OpcioInici opcio : {OpcioCopia, OpcioContab}) {
        tZ72GLOBInstancia glob;
        GLOB().Opcions |= opcio;
        TZ72FinestraSplash::MostraFinestra(true);
        EXPECT_EQ(TZ72FinestraSplash::FinestraActual(), nullptr);
        EXPECT_EQ(FinestresSplash(), 0);
    }
}
