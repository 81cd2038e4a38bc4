/*
 * Builds the paste dialog TZ72SgridPegarF and checks its geometry, its button bar and the answer
 * it gives when run modally. One helper fills a fresh dialog with five columns and four rows, so
 * no state passes from one test to the next. The geometry test has to show the window, because the
 * dialog is fitted to the screen only then; the bar test reads the buttons without showing
 * anything. The modal tests queue their key or click before calling exec(), which blocks until the
 * dialog is answered.
 */
#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Finestres.SgridPegar.h"
#include "Z72.Util.Hooks.h"

#include <QDir>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The paste dialog filled as a sales window does it: its columns plus the accept mark.
std::unique_ptr<TZ72SgridPegarF> DialegAmbLinies()
{
    // Form set-up is a separate call after the constructor; the grid is filled only once it has
    // run.
    auto d = std::make_unique<TZ72SgridPegarF>(nullptr, 0, tZ72Opcions());
    d->ExecutaFormCreate();
    d->setWindowTitle(QStringLiteral("Albaranes de venta"));
    tZ72StringGrid* r = d->ReixaPegar;
    const QStringList titols = {QStringLiteral("Artículo"), QStringLiteral("Descripción"),
                                QStringLiteral("Cantidad"), QStringLiteral("Precio"), QStringLiteral("Pegar")};
    const int amplades[] = {110, 480, 100, 120, 60};
    // The handler keeps its own copies of the titles and widths, since the grid still holds it
    // after this function has returned. A column past the list gets an empty title from value(),
    // but the width array has no such fallback, so col must stay between 0 and 4.
    r->OnObtePropietatsCelda = [titols, amplades](tZ72GridAbstracte*, int col, int, tZ72GridPropietatsCelda& p) {
        p.TitolText = titols.value(col);
        p.AmpladaPixelsForcada = amplades[col];
    };
    r->SetColCount(titols.size());
    const QList<QStringList> linies = {
        {"1001", "Café con leche", "2", "1,80", "S"},
        {"1002", "Tostada con tomate", "1", "2,50", "S"},
        {"9999", "Artículo que no existe", "1", "0,00", "N"},
        {"1003", "Zumo de naranja natural", "3", "3,20", "S"},
    };
    r->SetRowCount(linies.size());
    for (int f = 0; f < linies.size(); ++f)
        for (int c = 0; c < linies[f].size(); ++c)
            r->SetCells(c, f, linies[f][c]);
    // Titles and widths come from the handler, so it and the column count must be in place before
    // this call.
    r->AplicaColWidthsiTitols();
    return d;
}

}  // namespace

TEST(SgridPegar, ShowsTheRowsToPasteInTheDesignedPlace)
{
    auto d = DialegAmbLinies();
    // The designed place; shown on a screen narrower than the dialog, it is narrowed to fit.
    EXPECT_EQ(d->width(), 993);
    EXPECT_EQ(d->ReixaPegar->geometry(), QRect(24, 80, 953, 240));
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    const QRect pantalla = d->screen()->availableGeometry();
    EXPECT_TRUE(pantalla.contains(d->frameGeometry())) << pantalla.width();
    // frameGeometry() includes the window system's border and width() does not, so the screen
    // needs 993 plus this difference to show the dialog at full width.
    const int vora = d->frameGeometry().width() - d->width();
    if (pantalla.width() >= 993 + vora) {
        EXPECT_EQ(d->width(), 993);
    } else {
        // Narrowed to the screen; the grid keeps following the window's edges.
        EXPECT_EQ(d->width(), pantalla.width() - vora);
        // The grid loses exactly what the window loses: a window 800 wide is short by 193, which
        // leaves a grid of 760.
        EXPECT_EQ(d->ReixaPegar->width(), 953 - (993 - d->width()));
    }
    // Back to the designed width, so that the checks below also hold on a narrow screen.
    d->resize(993, d->height());
    EXPECT_EQ(DonaTag(d->Titol), 170);
    EXPECT_EQ(d->ReixaPegar->geometry(), QRect(24, 80, 953, 240));
    EXPECT_EQ(d->ReixaPegar->DefaultRowHeight(), 20);
    EXPECT_TRUE(d->ReixaPegar->Opcions().testFlag(toGrid_CursorLineaEntera));
    ASSERT_EQ(d->ReixaPegar->RowCount(), 4);
    // Cells takes the column first and then the row, both from 0: this is the description in the
    // third row.
    EXPECT_EQ(d->ReixaPegar->Cells(1, 2), QStringLiteral("Artículo que no existe"));
    EXPECT_EQ(d->ReixaPegar->Cells(4, 2), QStringLiteral("N"));

    // The grid follows the window's edges.
    d->resize(1100, d->height() + 50);
    // The window grew by 1100 - 993 = 107 across and 50 down; the top left corner of the grid
    // stays put.
    EXPECT_EQ(d->ReixaPegar->geometry(), QRect(24, 80, 953 + 107, 290));

    QDir().mkpath(QStringLiteral("/tmp/clip"));
    d->resize(993, d->height() - 50);
    const QImage imatge = d->grab().toImage();
    imatge.save(QStringLiteral("/tmp/clip/sgrid-pegar.png"));
    // The picture is measured in device pixels: with a ratio of 2 it is 1986 wide.
    EXPECT_EQ(imatge.width(), 993 * imatge.devicePixelRatio());
}

TEST(SgridPegar, BarShowsOnlyAcceptEscAndADisabledF3)
{
    auto d = DialegAmbLinies();
    // isHidden() tells whether a button itself was hidden, which works on a dialog that was never
    // shown; isVisible() would be false for the whole bar.
    for (QWidget* b : std::initializer_list<QWidget*>{d->BotoConfig, d->Boto2LinA, d->Boto2LinB, d->Boto2LinC,
                                                      d->Boto2LinD, d->BotoF2, d->BotoF4, d->BotoANTERIOR,
                                                      d->BotoSEGUENT, d->BotoINS, d->BotoSUP, d->BotoINI,
                                                      d->BotoFIN})
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    EXPECT_FALSE(d->BotoF3->isHidden());
    EXPECT_FALSE(d->BotoF3->isEnabled());
    EXPECT_FALSE(d->BotoINT->isHidden());
    EXPECT_TRUE(d->BotoINT->isEnabled());
    EXPECT_EQ(DonaTag(d->BotoINT), 5021);
    EXPECT_EQ(d->BotoINT->TipusImatge(), tBoto_INT_Aceptar);
    EXPECT_FALSE(d->BotoESC->isHidden());
    EXPECT_TRUE(d->BotoESC->isEnabled());
}

TEST(SgridPegar, AcceptAnswersOkAndEscPastesNothing)
{
    {
        auto d = DialegAmbLinies();
        // exec() runs its own event loop, so the click is queued first and delivered once the
        // dialog is waiting.
        QTimer::singleShot(0, d.get(), [&d] { d->BotoINT->click(); });
        EXPECT_EQ(d->exec(), int(mrOk));
    }
    {
        auto d = DialegAmbLinies();
        QTimer::singleShot(0, d.get(), [&d] { QTest::keyClick(d.get(), Qt::Key_Escape); });
        EXPECT_EQ(d->exec(), int(mrCancel));
    }
    {
        auto d = DialegAmbLinies();
        QTimer::singleShot(0, d.get(), [&d] { d->BotoESCClick(); });
        EXPECT_EQ(d->exec(), int(mrCancel));
    }
}
