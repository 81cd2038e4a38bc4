/*
 * Exercises a string grid through its public calls and through events sent to its view, each test
 * working on a fresh form with its own grid. Two hooks of that form feed the grid: functions per
 * column in columnes, and one per cell in cella, which fill in the properties the grid applies. A
 * test sets options and hooks first, then fills the cells, acts, and reads cells, focus and sort
 * state back. The order matters, because options change what a later step does: without
 * toGrid_PermetFilesEnBlanc, an empty row vanishes when the focus leaves it. The drag test adds a
 * second grid to the same form, and the last test runs a ready-made demo page instead.
 */
#include "StringGridTestSupport.h"
#include "Z72.Controls.SGrid.Intern.h"
#include "Z72.Controls.DemoReixes.h"

#include <QDropEvent>
#include <QMimeData>
#include <QHeaderView>
#include <QLayout>
#include <QTest>
#include <memory>
#include <gtest/gtest.h>

namespace {

// Fills column c of every row with the given texts.
void OmpleColumna(tZ72StringGrid* g, int c, const QStringList& valors)
{
    // The loop runs over the texts, not the rows: a list shorter than the grid leaves the
    // remaining rows as they were.
    for (int r = 0; r < valors.size(); ++r)
        g->SetCells(c, r, valors[r]);
}

QStringList Columna(tZ72StringGrid* g, int c)
{
    // Reads down to the current RowCount, so comparing the list with an expected one checks the
    // number of rows, their order and their contents at once.
    QStringList l;
    for (int r = 0; r < g->RowCount(); ++r)
        l << g->Cells(c, r);
    return l;
}

}  // namespace

TEST(StringGrid, CellsOutsideTheGridReadEmptyAndIgnoreWrites)
{
    FormulariReixa f(2, 2);
    f.grid->SetCells(1, 1, QStringLiteral("x"));
    EXPECT_EQ(f.grid->Cells(1, 1), QStringLiteral("x"));
    // One step past each edge of the 2x2 grid: column -1, column 2, row -1 and row 2. The first
    // element names its type so that the braced ones after it can be read as pairs.
    for (auto [c, r] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {0, 2}}) {
        f.grid->SetCells(c, r, QStringLiteral("fora"));
        EXPECT_TRUE(f.grid->Cells(c, r).isEmpty());
    }
    // The write to row 2 must not have made the grid grow.
    EXPECT_EQ(f.grid->RowCount(), 2);
    EXPECT_TRUE(f.grid->ColTitles(5).isEmpty());
    EXPECT_EQ(f.grid->ColWidths(5), 0);
}

TEST(StringGrid, RowCountGrowsAndShrinksAtTheEnd)
{
    FormulariReixa f(1, 2);
    OmpleColumna(f.grid, 0, {"a", "b"});
    f.grid->SetRowCount(4);
    // Growing from 2 to 4 keeps the old texts and adds empty rows below them.
    EXPECT_EQ(Columna(f.grid, 0), QStringList({"a", "b", "", ""}));
    f.grid->SetRowCount(1);
    EXPECT_EQ(Columna(f.grid, 0), QStringList({"a"}));
    f.grid->SetRowCount(0);  // allowed when the owner does it
    EXPECT_EQ(f.grid->RowCount(), 0);
    EXPECT_TRUE(f.grid->EstaReixaBuida());
}

TEST(StringGrid, EsborraFilesRemovesConsecutiveRowsAndFocusesTheFirstPlace)
{
    FormulariReixa f(1, 6);
    f.grid->SetOpcions(f.grid->Opcions() | toGrid_PermetFilesEnBlanc);
    OmpleColumna(f.grid, 0, {"0", "1", "2", "3", "4", "5"});
    // Cleared after the filling, so that the check below can be true only because of the deletion.
    f.grid->UsuariHaModificat = false;
    // The arguments are the first and the last row, both included: 2 to 4 takes out three rows,
    // and the old row 5 moves up to index 2, which gets the focus.
    f.grid->EsborraFiles(2, 4);
    EXPECT_EQ(Columna(f.grid, 0), QStringList({"0", "1", "5"}));
    EXPECT_EQ(f.grid->Row(), 2);
    EXPECT_TRUE(f.grid->UsuariHaModificat);
    // Fewer rows than asked: stops at the end and focuses the last row.
    f.grid->EsborraFiles(1, 9);
    EXPECT_EQ(Columna(f.grid, 0), QStringList({"0"}));
    // Rows 1 and 2 went, so index 1 no longer exists and the focus falls back to row 0.
    EXPECT_EQ(f.grid->Row(), 0);
}

TEST(StringGrid, InsertaFilaGoesBeforeTheRowOrAtTheEnd)
{
    FormulariReixa f(1, 2);
    OmpleColumna(f.grid, 0, {"a", "b"});
    f.grid->InsertaFila(1);
    EXPECT_EQ(Columna(f.grid, 0), QStringList({"a", "", "b"}));
    // An index past the end appends instead of being ignored: with three rows, 99 gives a new row
    // 3.
    f.grid->InsertaFila(99);
    EXPECT_EQ(Columna(f.grid, 0), QStringList({"a", "", "b", ""}));
    EXPECT_TRUE(f.grid->UsuariHaModificat);
}

TEST(StringGrid, ColumnesOrdenadesReadsAndWritesTheSortState)
{
    FormulariReixa f(3, 4);
    OmpleColumna(f.grid, 0, {"b", "a", "d", "c"});
    OmpleColumna(f.grid, 1, {"x", "Y", "w", "z"});
    // Entries that name no column are dropped: "x" is no number and 3 is past the last column, 2.
    // What stays is -1, column 1 in descending order.
    f.grid->SetColumnesOrdenades(QStringLiteral("x,3,-1"));
    EXPECT_EQ(f.grid->ColumnesOrdenades(), QStringLiteral("-1"));
    // "Y" lands between "z" and "x" because case is ignored; by character code it would come last
    // in descending order.
    EXPECT_EQ(Columna(f.grid, 1), QStringList({"z", "Y", "x", "w"}));
    EXPECT_EQ(f.grid->Row(), 0);
    f.grid->SetColumnesOrdenades(QStringLiteral("0"));
    EXPECT_EQ(Columna(f.grid, 0), QStringList({"a", "b", "c", "d"}));
    f.grid->SetColumnesOrdenades(QString());
    EXPECT_TRUE(f.grid->ColumnesOrdenades().isEmpty());
}

TEST(StringGrid, SortComparesDatesAsDatesAndTextsIgnoringCase)
{
    FormulariReixa f(2, 3);
    f.columnes[0] = [](tZ72GridPropietatsCelda& p) { p.Tipus = tData; };
    OmpleColumna(f.grid, 0, {"05/03/26", "20/01/26", "01/12/25"});
    OmpleColumna(f.grid, 1, {"beta", "Alfa", "gamma"});
    f.grid->SetColumnesOrdenades(QStringLiteral("0"));
    // As plain text 05/03/26 would come before 20/01/26; read as day, month and year, 20 January
    // precedes 5 March.
    EXPECT_EQ(Columna(f.grid, 0), QStringList({"01/12/25", "20/01/26", "05/03/26"}));
    f.grid->SetColumnesOrdenades(QStringLiteral("-1"));
    EXPECT_EQ(Columna(f.grid, 1), QStringList({"gamma", "beta", "Alfa"}));
    // The sign has to survive for column 0 too. As a plain integer -0 equals 0, so the direction
    // cannot be kept in the sign of a number.
    f.grid->SetColumnesOrdenades(QStringLiteral("1,-0"));
    EXPECT_EQ(f.grid->ColumnesOrdenades(), QStringLiteral("1,-0"));
}

TEST(StringGrid, HeaderClickSortsOnlySortableColumns)
{
    FormulariReixa f(2, 3);
    f.columnes[0] = [](tZ72GridPropietatsCelda& p) { p.Ordenable = tZ72Co_Si; };
    f.grid->AplicaColWidthsiTitols();
    OmpleColumna(f.grid, 0, {"b", "c", "a"});
    OmpleColumna(f.grid, 1, {"2", "3", "1"});
    QHeaderView* h = f.grid->Site()->horizontalHeader();
    // The header's signal is emitted directly, so no mouse position is involved. Column 1 was not
    // marked Ordenable, and the click must leave the sort state empty.
    emit h->sectionClicked(1);
    EXPECT_TRUE(f.grid->ColumnesOrdenades().isEmpty());
    emit h->sectionClicked(0);
    EXPECT_EQ(f.grid->ColumnesOrdenades(), QStringLiteral("0"));
    // Checked on the other column to show that whole rows move: "a" was beside "1", "b" beside "2"
    // and "c" beside "3".
    EXPECT_EQ(Columna(f.grid, 1), QStringList({"1", "2", "3"}));
    emit h->sectionClicked(0);
    EXPECT_EQ(f.grid->ColumnesOrdenades(), QStringLiteral("-0"));
    EXPECT_EQ(Columna(f.grid, 1), QStringList({"3", "2", "1"}));
}

TEST(StringGrid, OnlyTheLastAutomaticWidthColumnTakesTheRest)
{
    FormulariReixa f(3, 1);
    f.grid->SetColWidths(0, 33);
    f.columnes[0] = [](tZ72GridPropietatsCelda& p) { p.AmpladaAutomatica = true; };
    f.columnes[1] = [](tZ72GridPropietatsCelda& p) { p.AmpladaAutomatica = true; };
    f.columnes[2] = [](tZ72GridPropietatsCelda& p) { p.Longitud = 10; };
    f.grid->AplicaColWidthsiTitols();
    // Both columns 0 and 1 ask for the automatic width, but only the later one gets it; column 0
    // keeps the 33 set by hand.
    EXPECT_EQ(f.grid->ColWidths(0), 33);
    EXPECT_EQ(f.grid->ColWidths(2), 87);
    // The remainder depends on the size of the grid, so it is held between bounds: more than 100,
    // yet with column 2 still narrower than the grid.
    EXPECT_GT(f.grid->ColWidths(1), 100);
    EXPECT_LT(f.grid->ColWidths(1) + 87, f.grid->width());
}

TEST(StringGrid, TitlesAndVisibilityComeFromColumnProperties)
{
    FormulariReixa f(3, 1);
    f.columnes[0] = [](tZ72GridPropietatsCelda& p) { p.TitolText = QStringLiteral("Codi"); };
    f.columnes[1] = [](tZ72GridPropietatsCelda& p) { p.Visible = false; };
    f.grid->AplicaColWidthsiTitols();
    EXPECT_EQ(f.grid->ColTitles(0), QStringLiteral("Codi"));
    EXPECT_TRUE(f.grid->Site()->isColumnHidden(1));
    EXPECT_FALSE(f.grid->Site()->isColumnHidden(2));
}

// A title set on the column holds through every later layout (a resize lays the columns out
// again) while the column properties give none; a title of the properties is the one shown.
TEST(StringGrid, TitlesSetOnAColumnHoldThroughResizesUnlessThePropertiesNameOne)
{
    FormulariReixa f(3, 1);
    f.columnes[0] = [](tZ72GridPropietatsCelda& p) { p.TitolText = QStringLiteral("Codi"); };
    f.grid->SetColTitles(0, QStringLiteral("Posat"));
    f.grid->SetColTitles(1, QStringLiteral("Quantitat"));
    f.grid->SetColTitles(2, QStringLiteral("OK"));
    // Setting an empty title takes back the earlier one, and "OK" must not reappear in any later
    // layout.
    f.grid->SetColTitles(2, QString());
    // 0 stands for a direct layout call without a resize; the other values are form widths, one
    // wider and then one narrower. The trace names the value when a check fails.
    for (const int amplada : {0, 500, 320}) {
        SCOPED_TRACE(amplada);
        if (amplada) {
            f.form.resize(amplada, 300);
            QCoreApplication::processEvents();
        } else {
            f.grid->AplicaColWidthsiTitols();
        }
        EXPECT_EQ(f.grid->ColTitles(0), QStringLiteral("Codi"));
        EXPECT_EQ(f.grid->ColTitles(1), QStringLiteral("Quantitat"));
        EXPECT_TRUE(f.grid->ColTitles(2).isEmpty());
    }
    // isVisibleTo asks about the header relative to the grid, so the answer does not depend on
    // whether the form itself is on screen.
    EXPECT_TRUE(f.grid->Site()->horizontalHeader()->isVisibleTo(f.grid));
}

TEST(StringGrid, SelectionIsEmptyInCellModeAndFollowsRowMode)
{
    FormulariReixa f(2, 4);
    // The point holds the first and last selected row. For no selection the last lies one below
    // the first, so last - first + 1 gives -2 + 1 + 1 = 0 rows.
    EXPECT_EQ(f.grid->Selection(), QPoint(-1, -2));
    f.grid->SeleccionaFila(1, true);
    EXPECT_EQ(f.grid->NumFilesSeleccionades(), 0);  // cell selection mode
    EXPECT_FALSE(f.grid->EstaFilaSeleccionada(1));
    f.grid->SetOpcions(f.grid->Opcions() | toGrid_CursorLineaEntera | toGrid_MultiSelect);
    f.grid->SeleccionaFila(2, true);
    EXPECT_EQ(f.grid->NumFilesSeleccionades(), 2);
    // The selection spans rows 1 and 2, although only row 2 was selected after the switch to row
    // mode.
    EXPECT_EQ(f.grid->Selection(), QPoint(1, 2));
    EXPECT_TRUE(f.grid->EstaFilaSeleccionada(2));
    EXPECT_FALSE(f.grid->EstaFilaSeleccionada(9));
}

TEST(StringGrid, DeletingSelectedRowsLeavesOneRowAtLeast)
{
    FormulariReixa f(1, 4);
    f.grid->SetOpcions(f.grid->Opcions() | toGrid_CursorLineaEntera | toGrid_MultiSelect | toGrid_PermetFilesEnBlanc);
    OmpleColumna(f.grid, 0, {"a", "b", "c", "d"});
    f.grid->SeleccionaFila(1, true);
    f.grid->SeleccionaFila(3, true);
    // The selected rows are not adjacent: "b" and "d" go, "c" stays and moves up to index 1, where
    // the focus ends.
    f.grid->EsborraFilesSeleccionades();
    EXPECT_EQ(Columna(f.grid, 0), QStringList({"a", "c"}));
    EXPECT_EQ(f.grid->Row(), 1);
    for (int r = 0; r < 2; ++r)
        f.grid->SeleccionaFila(r, true);
    // Both remaining rows are selected, yet one must survive; going down to zero rows takes
    // SetRowCount(0).
    f.grid->EsborraFilesSeleccionades();
    EXPECT_EQ(f.grid->RowCount(), 1);
    EXPECT_EQ(f.grid->NumFilesSeleccionades(), 0);
}

TEST(StringGrid, LeavingAnEmptyRowDeletesItUnlessBlankRowsAreAllowed)
{
    for (bool blanc : {false, true}) {
        FormulariReixa f(1, 4);
        if (blanc)
            f.grid->SetOpcions(f.grid->Opcions() | toGrid_PermetFilesEnBlanc);
        OmpleColumna(f.grid, 0, {"a", "", "c", "d"});
        f.Posiciona(0, 1);
        f.Tecla(Qt::Key_Down);
        if (blanc) {
            EXPECT_EQ(f.grid->RowCount(), 4);
            EXPECT_EQ(f.grid->Row(), 2);
        } else {
            EXPECT_EQ(Columna(f.grid, 0), QStringList({"a", "c", "d"}));
            // Compared by text, since deleting row 1 moves "c" from index 2 to index 1.
            EXPECT_EQ(f.grid->Cells(0, f.grid->Row()), QStringLiteral("c"));  // the row the user moved to
        }
    }
}

TEST(StringGrid, RowWithNoFocusableCellCannotBeFocused)
{
    FormulariReixa f(2, 3);
    f.grid->SetOpcions(f.grid->Opcions() | toGrid_PermetFilesEnBlanc);
    // Row 1 is closed in two ways at once, its first cell disabled and its second hidden, so
    // neither can take the focus. The conditional yields the member itself, which is what lets it
    // be assigned.
    f.cella = [](int c, int r, tZ72GridPropietatsCelda& p) {
        if (r == 1)
            (c == 0 ? p.Enabled : p.Visible) = false;
    };
    f.Posiciona(0, 0);
    f.Clic(1, 1);
    EXPECT_EQ(f.grid->Row(), 0);
    f.Tecla(Qt::Key_Down);
    // The Down key does not jump over the closed row to row 2; the focus stays where it was.
    EXPECT_EQ(f.grid->Row(), 0);
    EXPECT_FALSE(f.grid->Posiciona(0, 1));
}

TEST(StringGrid, ClickFocusesCellAndReportsIt)
{
    FormulariReixa f(3, 3);
    f.grid->SetOpcions(f.grid->Opcions() | toGrid_PermetFilesEnBlanc);
    f.cella = [](int, int, tZ72GridPropietatsCelda& p) { p.Longitud = 8; };
    f.grid->AplicaColWidthsiTitols();
    QList<QPoint> clics;
    f.grid->OnCellClick = [&](tZ72GridAbstracte*, int c, int r, Qt::MouseButton, Qt::KeyboardModifiers) {
        clics << QPoint(c, r);
    };
    f.Clic(2, 1);
    EXPECT_EQ(f.grid->Row(), 1);
    EXPECT_EQ(f.grid->Col(), 2);
    // Comparing the whole list also proves that one click gives exactly one report.
    EXPECT_EQ(clics, QList<QPoint>({QPoint(2, 1)}));
    int c = -1, r = -1;
    f.grid->MouseToCell(1, 1, c, r);  // on the border
    EXPECT_EQ(c, -1);
    EXPECT_EQ(r, -1);
    EXPECT_FALSE(f.grid->CellRect(0, 1).isEmpty());
    EXPECT_TRUE(f.grid->CellRect(0, 7).isEmpty());
}

// A line dragged from one grid onto another: the owner of the target says whether it takes it at that
// point and does the work on the drop, with the source grid named. Data that is no drag of a grid of this
// program (another program's, or a grid gone) is never taken. The drag and drop events are sent as the
// platform sends them (the offscreen platform runs no drag of its own).
TEST(StringGrid, LinesDragFromOneGridToAnotherWhereTheOwnerTakesThem)
{
    FormulariReixa f(1, 3);
    f.grid->SetCells(0, 0, QStringLiteral("x"));
    f.grid->SetCells(0, 1, QStringLiteral("y"));
    f.grid->SetCells(0, 2, QStringLiteral("z"));
    auto* desti = new tZ72StringGrid(&f.form);
    f.form.layout()->addWidget(desti);
    desti->SetColCount(1);
    desti->SetRowCount(2);
    QCoreApplication::processEvents();

    // The handlers capture this and the counters by reference, so the test can change the owner's
    // answer between drops. They must stay alive for as long as events reach the target.
    bool accepta = true;
    int consultes = 0;
    QList<QObject*> origens;
    desti->OnDragOver = [&](tZ72StringGrid* sender, QObject*, int, int) {
        // Counted before answering, so refused requests count as well.
        ++consultes;
        return sender == desti && accepta;
    };
    desti->OnDragDrop = [&](tZ72StringGrid* sender, QObject* source, int x, int y) {
        origens << source;
        int c = -1, r = -1;
        sender->MouseToCell(x, y, c, r);
        auto* font = qobject_cast<tZ72StringGrid*>(source);
        // A drop that hits no line is ignored. The text comes from the source's focused row at the
        // time of the drop, so the test places that focus before each drag.
        if (font && r >= 0)
            sender->SetCells(0, r, font->Cells(0, font->Row()));
    };
    // Over a line of the target, then dropped there; true when the drop was taken.
    auto deixa = [desti](QMimeData* dades, int fila) {
        // The events go to the viewport, the child widget that receives drag and drop in Qt's item
        // views, and the point is in its coordinates.
        QTableView* v = desti->Site();
        const QPoint p = v->visualRect(v->model()->index(fila, 0)).center();
        QDragEnterEvent entra(p, Qt::MoveAction | Qt::CopyAction, dades, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(v->viewport(), &entra);
        QDragMoveEvent mou(p, Qt::MoveAction | Qt::CopyAction, dades, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(v->viewport(), &mou);
        // Sent even if the earlier events were refused, so the drop itself must refuse too and
        // cannot rely on the move having been checked.
        QDropEvent cau(QPointF(p), Qt::MoveAction | Qt::CopyAction, dades, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(v->viewport(), &cau);
        return entra.isAccepted() && mou.isAccepted() && cau.isAccepted();
    };
    auto dadesDe = [](tZ72StringGrid* g) {
        // The caller owns the returned data, so it is wrapped here. Used as a temporary in a call
        // to deixa, it lives until that whole expression ends.
        return std::unique_ptr<QMimeData>(static_cast<sgrid_intern::Site*>(g->Site())->DadesArrossegament());
    };

    f.Posiciona(0, 1);
    EXPECT_TRUE(deixa(dadesDe(f.grid).get(), 1));
    EXPECT_EQ(desti->Cells(0, 1), QStringLiteral("y"));
    EXPECT_EQ(origens, QList<QObject*>{f.grid});
    EXPECT_GT(consultes, 0);

    // Refused by the owner: nothing dropped.
    accepta = false;
    f.Posiciona(0, 2);
    EXPECT_FALSE(deixa(dadesDe(f.grid).get(), 0));
    EXPECT_TRUE(desti->Cells(0, 0).isEmpty());
    accepta = true;

    // Another program's data, a made-up mark and a grid that is gone: never asked, never dropped.
    const int abans = consultes;
    QMimeData text;
    text.setText(QStringLiteral("y"));
    EXPECT_FALSE(deixa(&text, 0));
    auto falsa = dadesDe(f.grid);
    // Only the value is replaced, under the format name the grid itself wrote, so the data looks
    // right by format and has to be rejected by its content.
    falsa->setData(falsa->formats().first(), QByteArray("{00000000-0000-0000-0000-000000000000}"));
    EXPECT_FALSE(deixa(falsa.get(), 0));
    auto* efimera = new tZ72StringGrid(&f.form);
    auto dadesEfimera = dadesDe(efimera);
    // The data was made while its grid still existed. Looking up the source afterwards must find
    // nothing, not a pointer to the deleted grid.
    delete efimera;
    EXPECT_FALSE(deixa(dadesEfimera.get(), 0));
    EXPECT_EQ(consultes, abans);
    EXPECT_TRUE(desti->Cells(0, 0).isEmpty());
    EXPECT_EQ(origens.size(), 1);

    // A drag asked for on a press and one started at once both end without dropping anything here.
    QTableView* v = f.grid->Site();
    const QPoint premut = v->visualRect(v->model()->index(0, 0)).center();
    QTest::mousePress(v->viewport(), Qt::LeftButton, Qt::NoModifier, premut);
    f.grid->BeginDragQ8(false, 12);
    // The move of 15 pixels is larger than the 12 passed to BeginDragQ8.
    QTest::mouseMove(v->viewport(), premut + QPoint(15, 0));
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, Qt::NoModifier, premut + QPoint(15, 0));
    f.grid->BeginDragQ8(true);
    EXPECT_EQ(origens.size(), 1);
}

TEST(StringGrid, DemoPageShowsSampleLines)
{
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    l->addWidget(CreaPaginaDemoReixes(&w));
    w.resize(760, 320);
    w.show();
    QCoreApplication::processEvents();
    auto* g = w.findChild<tZ72StringGrid*>(QStringLiteral("DemoStringGrid"));
    // Stops the test here when the page has no grid under that object name; the lines below use
    // the pointer.
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->RowCount(), 6);
    EXPECT_EQ(g->Cells(4, 1), QStringLiteral("4,5"));
    w.grab().save(QStringLiteral("/tmp/sgrid/demo.png"));
    // Editing a price in place.
    g->SetRow(2);
    // Row and column are set first because EntraACellActual opens the editor in the current cell.
    g->SetCol(3);
    g->EntraACellActual();
    EXPECT_TRUE(g->MostrantInplaceEdit());
    w.grab().save(QStringLiteral("/tmp/sgrid/demo-edicio.png"));
    // The editor is closed before sorting, which moves the rows.
    g->AmagaEditor(false);
    g->SetColumnesOrdenades(QStringLiteral("-1"));
    EXPECT_EQ(g->Cells(1, 0), QStringLiteral("Tostada con tomate"));
    w.grab().save(QStringLiteral("/tmp/sgrid/demo-ordenat.png"));
}
