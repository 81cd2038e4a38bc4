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

// Confirm goes back, once, to the window that asked for it, never to the receipts window itself.
TEST(RebutsIntern, ConfirmBringsForwardTheWindowThatAskedForItOnce)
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
    struct Cas {
        bool calTornar;
        const char* nom;
        bool aixeca;
        QMdiSubWindow* activa;
    };
    const Cas casos[] = {{false, "KDVECLF", true, subRebuts},
                         {true, "KDCBMC", true, subRebuts},
                         {true, "KDVECLF", true, subDocuments},
                         {true, "KDVECLF", false, subDocuments},
                         {true, "NoOberta", false, subRebuts}};
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        area.setActiveSubWindow(subRebuts);
        bool calTornar = c.calTornar;
        QString nom = QString::fromLatin1(c.nom);
        TornaAFinestraQueLHaCridat(rebuts, calTornar, nom, c.aixeca);
        EXPECT_EQ(area.activeSubWindow(), c.activa);
        EXPECT_FALSE(calTornar);
        EXPECT_EQ(nom.isEmpty(), c.calTornar);
    }
    SetAreaMDI(nullptr);
}

}  // namespace
