/*
 * Each test gets a freshly built, visible control with four empty sheets and checks it through the
 * tab bar's rectangles, simulated clicks and keys, and the current index. The sheets are also kept
 * in a list, so a test can change one directly and see whether its tab follows.
 */
#include "Z72.Controls.Base.h"
#include "Z72.Controls.PageControl.h"

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

// The page control of the maintenance windows: tab height and font, disabled and hidden
// sheets, and the Tab key.
namespace {

class Pagines : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* nom : {"General", "Tarifas", "Stock", "Notas"}) {
            // Created without a parent: addTab hands the sheet to the control, which then owns it.
            // The list keeps borrowed pointers only.
            auto* full = new QWidget;
            pagines.addTab(full, QString::fromLatin1(nom));
            fulls << full;
        }
        pagines.resize(400, 200);
        pagines.show();
    }
    void ClicaPestanya(int index)
    {
        // tabRect answers in the bar's own coordinates, so the click goes to the bar and not to
        // the control around it.
        QTabBar* barra = pagines.tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, Qt::NoModifier, barra->tabRect(index).center());
    }

    tZ72Pagecontrol pagines;
    QList<QWidget*> fulls;
};

TEST_F(Pagines, TabsAreTwentyPixelsHighInTheProgramsFont)
{
    EXPECT_EQ(pagines.tabBar()->tabRect(0).height(), 20);
    EXPECT_EQ(pagines.font().family(), FamiliaPantalla(QStringLiteral("QuenterbolixPR9")));
    EXPECT_EQ(pagines.font().pointSize(), 9);
    // A font given to the control is not kept.
    QFont gran(QStringLiteral("Serif"), 20);
    gran.setItalic(true);
    pagines.setFont(gran);
    // The whole font is compared, so the italic must be dropped along with the family and size.
    EXPECT_EQ(pagines.font(), tZ72Pagecontrol::FontPagines());
    EXPECT_EQ(pagines.tabBar()->font().pointSize(), 9);
}

TEST_F(Pagines, HiddenTabsAreSkippedAndDisabledOnesRefuseTheMouse)
{
    // Sheets A (hidden tab), B (disabled), C, D.
    pagines.setTabVisible(0, false);
    pagines.setTabEnabled(1, false);
    // Starting on the last sheet lets a refused click (still 3) be told from one that selects 1 or
    // 2.
    pagines.setCurrentIndex(3);
    ClicaPestanya(1);
    EXPECT_EQ(pagines.currentIndex(), 3) << "the first tab shown is the disabled sheet";
    ClicaPestanya(2);
    EXPECT_EQ(pagines.currentIndex(), 2);
    EXPECT_LT(pagines.tabBar()->tabRect(1).left(), pagines.tabBar()->tabRect(2).left());
    EXPECT_TRUE(pagines.tabBar()->tabRect(0).isEmpty());
    // Code may still choose the disabled sheet.
    pagines.setCurrentIndex(1);
    EXPECT_EQ(pagines.currentIndex(), 1);
    QImage img = pagines.grab().toImage();
    img.save(QStringLiteral("/tmp/panels_pagecontrol.png"));
}

TEST_F(Pagines, ASheetDisabledOnItsOwnTakesItsTabAlong)
{
    // The sheet is disabled directly, without setTabEnabled, so the control has to notice the
    // change by itself.
    fulls[2]->setEnabled(false);
    EXPECT_FALSE(pagines.isTabEnabled(2));
    ClicaPestanya(2);
    EXPECT_EQ(pagines.currentIndex(), 0);
    fulls[2]->setEnabled(true);
    EXPECT_TRUE(pagines.isTabEnabled(2));
    ClicaPestanya(2);
    EXPECT_EQ(pagines.currentIndex(), 2);
    // Disabling the whole control is no sheet's own state.
    pagines.setEnabled(false);
    pagines.setEnabled(true);
    EXPECT_TRUE(pagines.isTabEnabled(2));
}

TEST_F(Pagines, TheTabKeyDoesNotSwitchSheets)
{
    QApplication::setActiveWindow(&pagines);
    pagines.setFocus();
    // A QTabWidget by itself changes page on these two key combinations.
    QTest::keyClick(&pagines, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(&pagines, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pagines.currentIndex(), 0);
}

}  // namespace
