/*
 * Builds the demo page of the panel controls as a whole, finds its parts by type and checks that
 * each holds data, then saves one picture per usable sheet.
 */
#include "Z72.Controls.DGrid.h"
#include "Z72.Controls.DemoPanells.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.Sprite.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(PanelDemo, PageBuildsAndShowsEveryControlWithData)
{
    std::unique_ptr<QWidget> pagina(CreaPaginaDemoPanells(nullptr));
    pagina->resize(760, 560);
    pagina->show();
    // Lets pending show and layout events run before the page is examined.
    QCoreApplication::processEvents();
    auto* pagines = pagina->findChild<tZ72Pagecontrol*>();
    ASSERT_NE(pagines, nullptr);
    EXPECT_EQ(pagines->count(), 5);
    EXPECT_FALSE(pagines->isTabEnabled(4));
    auto* zona = pagina->findChild<tZ72ZonaAmbSprites*>();
    ASSERT_NE(zona, nullptr);
    EXPECT_GT(zona->LlistaSprites->Count(), 12);
    EXPECT_EQ(pagina->findChildren<tZ72Memo*>().size(), 2);
    auto* reixa = pagina->findChild<tZ72DGrid*>();
    ASSERT_NE(reixa, nullptr);
    EXPECT_TRUE(reixa->Active());
    EXPECT_EQ(reixa->DataSource()->rowCount(), 30);
    // Stops at 3 because the fifth sheet, index 4, is the disabled one checked above.
    for (int i = 0; i < 4; ++i) {
        pagines->setCurrentIndex(i);
        pagina->grab().toImage().save(QStringLiteral("/tmp/panels_demo_%1.png").arg(i));
    }
}

}  // namespace
