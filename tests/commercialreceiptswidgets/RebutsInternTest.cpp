// The helpers the collections and the payments windows share for their grids' selections and
// for going back, on confirm, to the window that opened them.
#include "KD.Operacions.Rebuts.Intern.h"
#include "Z72.Finestres.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using namespace kdrebutsintern;

struct Reixa {
    QTableWidget t{5, 4};
    Reixa() { t.setSelectionMode(QAbstractItemView::MultiSelection); }
    void Selecciona(int f0, int c0, int f1, int c1) { t.setRangeSelected(QTableWidgetSelectionRange(f0, c0, f1, c1), true); }
};

// Whole rows and ranges of several rows count where the window asks for whole rows; a lone cell
// counts only where any range does; rows past the grid's receipts never count.
TEST(RebutsIntern, TheSelectionPicksWholeRowsOrSeveralRowsBelowTheReceipts)
{
    Reixa r;
    r.Selecciona(1, 0, 1, 3);  // row 1 whole
    r.Selecciona(0, 2, 0, 2);  // a lone cell of row 0
    r.Selecciona(3, 1, 4, 1);  // rows 3 and 4 of one column
    EXPECT_EQ(FilesSeleccionades(&r.t, 5, 4, true), QList<int>({1, 3, 4}));
    EXPECT_EQ(FilesSeleccionades(&r.t, 4, 4, true), QList<int>({1, 3}));
    QList<int> totes = FilesSeleccionades(&r.t, 5, 0, true);
    std::sort(totes.begin(), totes.end());
    EXPECT_EQ(totes, QList<int>({0, 1, 3, 4}));
}

// A copy takes the rows picked once each and in order, or every receipt when none is picked.
TEST(RebutsIntern, ACopyTakesThePickedRowsInOrderOrEveryRow)
{
    Reixa r;
    EXPECT_EQ(FilesACopiar(&r.t, 3, 4), QList<int>({0, 1, 2}));
    EXPECT_TRUE(FilesACopiar(&r.t, 0, 4).isEmpty());
    r.Selecciona(2, 0, 3, 0);
    r.Selecciona(0, 0, 0, 3);
    EXPECT_EQ(FilesACopiar(&r.t, 5, 4), QList<int>({0, 2, 3}));
    EXPECT_EQ(FilesACopiar(&r.t, 3, 4), QList<int>({0, 2}));
}

// Confirm goes back to the window of that name, never to the receipts window itself.
TEST(RebutsIntern, ConfirmBringsForwardTheWindowThatAskedForIt)
{
    QMdiArea area;
    area.resize(600, 400);
    area.show();
    SetAreaMDI(&area);
    auto* documents = new QWidget;
    documents->setObjectName(QStringLiteral("KDVECLF"));
    auto* rebuts = new QWidget;
    rebuts->setObjectName(QStringLiteral("KDCBMC"));
    QMdiSubWindow* subDocuments = area.addSubWindow(documents);
    QMdiSubWindow* subRebuts = area.addSubWindow(rebuts);
    subDocuments->show();
    subRebuts->show();
    area.setActiveSubWindow(subRebuts);
    TornaAFinestra(rebuts, QStringLiteral("KDCBMC"), true);
    EXPECT_EQ(area.activeSubWindow(), subRebuts);
    TornaAFinestra(rebuts, QStringLiteral("KDVECLF"), true);
    EXPECT_EQ(area.activeSubWindow(), subDocuments);
    area.setActiveSubWindow(subRebuts);
    TornaAFinestra(rebuts, QStringLiteral("KDVECLF"), false);
    EXPECT_EQ(area.activeSubWindow(), subDocuments);
    TornaAFinestra(rebuts, QStringLiteral("NoOberta"), false);
    EXPECT_EQ(area.activeSubWindow(), subDocuments);
    SetAreaMDI(nullptr);
}

}  // namespace
