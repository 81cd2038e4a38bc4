/*
 * Google Test cases for editing in a string grid, from the key or click to the text that ends up
 * in a cell. A test builds a FormulariReixa, sets its cella callback to describe the cells and the
 * grid's On... handlers to play the owner, puts the cursor on a cell, sends input, and then checks
 * the cursor, the cells and whether an editor is open. An edit lives in the editor until it is
 * accepted, so many tests check the cell and the editor separately. Cell and cursor arguments come
 * as column first, then row, both counted from 0.
 */
#include "StringGridTestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// Reads a column from top to bottom, so one comparison shows row count, order and contents after
// rows were inserted or deleted.
QStringList Columna(tZ72StringGrid* g, int c)
{
    QStringList l;
    for (int r = 0; r < g->RowCount(); ++r)
        l << g->Cells(c, r);
    return l;
}

// Column stop kinds set per column, text cells of 6 characters.
void Parades(FormulariReixa& f, std::vector<tZ72PararEnAutoIncrementa> parades)
{
    // The vector is captured by value because the callback stays in use after this function has
    // returned. Columns outside the vector keep the default stop kind.
    f.cella = [parades](int c, int, tZ72GridPropietatsCelda& p) {
        p.Longitud = 6;
        if (c >= 0 && c < int(parades.size()))
            p.PararEnAutoIncrementa = parades[size_t(c)];
    };
    // Called after cella is set, so that the grid lays out its columns from the new properties.
    f.grid->AplicaColWidthsiTitols();
}

}  // namespace

// ---- Auto-advance ---------------------------------------------------------------------------

struct CasAvanc {
    // Used as the suffix of the Google Test name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* nom;
    std::vector<tZ72PararEnAutoIncrementa> parades;
    int col, row;
    bool endavant;
    int colEsperada, rowEsperada;
    bool esdevenimentFinal;  // INTRO at the last cell / Backspace at the first fired
};

class StringGridAvanc : public ::testing::TestWithParam<CasAvanc> {};

TEST_P(StringGridAvanc, EnterAndBackspaceMoveToTheNextStop)
{
    const CasAvanc& c = GetParam();
    FormulariReixa f(int(c.parades.size()), 2);
    f.grid->SetOpcions(f.grid->Opcions() | toGrid_PermetFilesEnBlanc);
    Parades(f, c.parades);
    // Text in both rows keeps either of them from counting as empty, which matters because empty
    // rows get special treatment in other moves.
    for (int r = 0; r < 2; ++r)
        f.grid->SetCells(0, r, QStringLiteral("x"));
    // Both end events add to one counter. A case moves in one direction only, so a count of 1 can
    // come just from the event for that direction.
    int finals = 0;
    f.grid->OnPolsatINTROUltimaCasella = [&](tZ72StringGrid*) { ++finals; };
    f.grid->OnPolsatRetroCol1Fila1 = [&](tZ72StringGrid*) { ++finals; };
    f.Posiciona(c.col, c.row);
    f.Tecla(c.endavant ? Qt::Key_Return : Qt::Key_Backspace);
    EXPECT_EQ(f.grid->Col(), c.colEsperada);
    EXPECT_EQ(f.grid->Row(), c.rowEsperada);
    EXPECT_EQ(finals, c.esdevenimentFinal ? 1 : 0);
}

// With stops Si, No, No, Enter in column 0 finds nothing more in the row and lands at column 0 of
// row 1. Backwards from column 0 of row 1 with Si, Si, No it lands on column 1 of row 0, the last
// stop there. A SiNomesRETRO column is passed over going forward and stopped at going back. At
// either end the cursor stays and the event fires.
INSTANTIATE_TEST_SUITE_P(
    Casos, StringGridAvanc,
    ::testing::Values(
        CasAvanc{"seguentColumna", {tpaa_Si, tpaa_Si, tpaa_Si}, 0, 0, true, 1, 0, false},
        CasAvanc{"saltaNo", {tpaa_Si, tpaa_No, tpaa_Si}, 0, 0, true, 2, 0, false},
        CasAvanc{"seguentFila", {tpaa_Si, tpaa_No, tpaa_No}, 0, 0, true, 0, 1, false},
        CasAvanc{"retroSaltatEndavant", {tpaa_Si, tpaa_SiNomesRETRO, tpaa_Si}, 0, 0, true, 2, 0, false},
        CasAvanc{"retroAturaEnrere", {tpaa_Si, tpaa_SiNomesRETRO, tpaa_Si}, 2, 0, false, 1, 0, false},
        CasAvanc{"enrereFilaAnterior", {tpaa_Si, tpaa_Si, tpaa_No}, 0, 1, false, 1, 0, false},
        CasAvanc{"darreraCasella", {tpaa_Si, tpaa_Si, tpaa_No}, 1, 1, true, 1, 1, true},
        CasAvanc{"primeraCasella", {tpaa_Si, tpaa_Si}, 0, 0, false, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(StringGridEdicio, EnterOnLastStopAppendsRowAndOpensEditorWhenGrowing)
{
    FormulariReixa f(2, 1);
    f.grid->SetOpcions(f.grid->Opcions() | toGrid_PermetCreixer);
    Parades(f, {tpaa_Si, tpaa_Si});
    // The row needs content: an empty last row does not make the grid grow.
    f.grid->SetCells(0, 0, QStringLiteral("a"));
    QList<int> inserides;
    f.grid->OnUsuariInsertaFila = [&](tZ72StringGrid*, int fila) { inserides << fila; };
    f.Posiciona(1, 0);
    f.Tecla(Qt::Key_Return);
    EXPECT_EQ(f.grid->RowCount(), 2);
    // The handler gets the index of the new row, 1, and is called once.
    EXPECT_EQ(inserides, QList<int>({1}));
    EXPECT_EQ(f.grid->Row(), 1);
    EXPECT_EQ(f.grid->Col(), 0);
    EXPECT_TRUE(f.grid->MostrantInplaceEdit());
}

TEST(StringGridEdicio, EnterInEditorWritesValueAndMovesOn)
{
    FormulariReixa f(3, 2);
    Parades(f, {tpaa_Si, tpaa_Si, tpaa_Si});
    f.Posiciona(0, 0);
    // Typing on the focused cell opens the editor by itself; no separate step is needed.
    f.Escriu(QStringLiteral("ab"));
    ASSERT_TRUE(f.grid->MostrantInplaceEdit());
    EXPECT_EQ(f.grid->ValorInplaceEdit(), QStringLiteral("ab"));
    f.Tecla(Qt::Key_Return);
    EXPECT_EQ(f.grid->Cells(0, 0), QStringLiteral("ab"));
    EXPECT_EQ(f.grid->Col(), 1);
    // UsuariHaModificat is set by the accepted edit; other tests check that a cancelled or refused
    // one leaves it false.
    EXPECT_TRUE(f.grid->UsuariHaModificat);
}

TEST(StringGridEdicio, SharedCellIsStoppedAtTwiceAndLowerHalfWritesThePartner)
{
    FormulariReixa f(3, 1);
    // The two columns name each other as partners, and the second is hidden because it is shown in
    // the lower half of the first. The hidden one counts as the second half.
    f.cella = [](int c, int, tZ72GridPropietatsCelda& p) {
        p.Longitud = 6;
        if (c == 0)
            p.ComparteixCeldaAmbColumna = 2;
        if (c == 2) {
            p.ComparteixCeldaAmbColumna = 0;
            p.Visible = false;
        }
    };
    f.grid->AplicaColWidthsiTitols();
    EXPECT_TRUE(f.grid->EsSegonaDeCeldaCompartida(2));
    EXPECT_FALSE(f.grid->EsSegonaDeCeldaCompartida(0));
    f.Posiciona(0, 0);
    f.Escriu(QStringLiteral("up"));
    // Enter advances inside the shared cell first: Col stays 0 and only ColumnaMostrantEditor
    // tells which half is being edited. Code that writes the value must go by that field, or "low"
    // would overwrite "up" in column 0.
    f.Tecla(Qt::Key_Return);
    EXPECT_EQ(f.grid->Cells(0, 0), QStringLiteral("up"));
    EXPECT_EQ(f.grid->Col(), 0);  // same cell, lower half
    ASSERT_TRUE(f.grid->MostrantInplaceEdit());
    EXPECT_EQ(f.grid->ColumnaMostrantEditor, 2);
    f.grid->InplaceEdit()->setText(QStringLiteral("low"));
    f.Tecla(Qt::Key_Return);
    EXPECT_EQ(f.grid->Cells(2, 0), QStringLiteral("low"));
    EXPECT_EQ(f.grid->Cells(0, 0), QStringLiteral("up"));
    // After both halves the advance goes on to column 1. The full path is 0 upper, 0 lower, 1.
    EXPECT_EQ(f.grid->Col(), 1);
}

TEST(StringGridEdicio, RestartCellRemovesEmptyLastRowAndStartsAgain)
{
    FormulariReixa f(3, 3);
    f.grid->SetOpcions(f.grid->Opcions() | toGrid_PermetFilesEnBlanc);
    f.cella = [](int c, int r, tZ72GridPropietatsCelda& p) {
        p.Longitud = 6;
        if (c == 2)
            p.PararEnAutoIncrementa = r == 1 ? tpaa_Reinicia : tpaa_No;
    };
    f.grid->AplicaColWidthsiTitols();
    f.grid->SetCells(0, 0, QStringLiteral("a"));
    f.grid->SetCells(0, 1, QStringLiteral("b"));
    f.Posiciona(1, 1);
    // From column 1 of row 1 the advance reaches the restart cell. Row 2 is empty and last, so it
    // is removed (3 rows become 2), and the cursor goes back to the first stop, column 0 of row 0.
    f.Tecla(Qt::Key_Return);
    EXPECT_EQ(f.grid->RowCount(), 2);
    EXPECT_EQ(f.grid->Row(), 0);
    EXPECT_EQ(f.grid->Col(), 0);
}

TEST(StringGridEdicio, RestartWithNoStopAnywhereEndsTheAdvance)
{
    FormulariReixa f(2, 2);
    f.grid->SetOpcions(f.grid->Opcions() | toGrid_PermetFilesEnBlanc);
    f.cella = [](int c, int, tZ72GridPropietatsCelda& p) {
        // Column 0 is never a stop and column 1 always restarts, so each restart leads to the next
        // one. The advance has to notice this and give up, leaving the cursor where it was.
        p.PararEnAutoIncrementa = c == 1 ? tpaa_Reinicia : tpaa_No;
    };
    f.grid->SetCells(0, 0, QStringLiteral("a"));
    f.grid->SetCells(0, 1, QStringLiteral("b"));
    f.Posiciona(0, 0);
    int calls = 0;
    f.grid->OnExecutaAutoIncrementa = [&](tZ72StringGrid*, bool, int&, int&) { ++calls; };
    f.Tecla(Qt::Key_Return);  // must come back
    EXPECT_EQ(f.grid->Row(), 0);
    EXPECT_EQ(f.grid->Col(), 0);
    // A loose bound: the exact number of tries is left open, as long as the search ends.
    EXPECT_LT(calls, 100);
}

TEST(StringGridEdicio, ForcedEditStopOpensTheEditor)
{
    FormulariReixa f(3, 1);
    Parades(f, {tpaa_Si, tpaa_No, tpaa_SiForcantEdicio});
    f.Posiciona(0, 0);
    // No editor was open when Enter was pressed, so it is the stop kind of column 2 that opens
    // one.
    f.Tecla(Qt::Key_Return);
    EXPECT_EQ(f.grid->Col(), 2);
    EXPECT_TRUE(f.grid->MostrantInplaceEdit());
}

TEST(StringGridEdicio, OwnerMayRedirectTheAdvance)
{
    FormulariReixa f(3, 2);
    f.grid->SetOpcions(f.grid->Opcions() | toGrid_PermetFilesEnBlanc);
    Parades(f, {tpaa_Si, tpaa_Si, tpaa_Si});
    // The handler gets the position by reference before the step is taken. Changing 0 to 1 makes
    // the search go on from column 1, so the first stop found is column 2.
    f.grid->OnExecutaAutoIncrementa = [](tZ72StringGrid*, bool endavant, int& c, int&) {
        if (endavant && c == 0)
            c = 1;  // skip column 1
    };
    f.Posiciona(0, 0);
    f.Tecla(Qt::Key_Return);
    EXPECT_EQ(f.grid->Col(), 2);
}

// ---- Typing, Delete, Escape -----------------------------------------------------------------

TEST(StringGridEdicio, TypingOpensEditorWithTheCharacterAndSpaceOpensItEmptyHanded)
{
    FormulariReixa f(2, 1);
    Parades(f, {tpaa_Si, tpaa_Si});
    f.grid->SetCells(0, 0, QStringLiteral("old"));
    f.Posiciona(0, 0);
    // The typed character replaces the old content: the editor holds "q", not "oldq". The cell
    // itself keeps "old" until the edit is accepted, and Escape drops it without setting the
    // modified flag.
    f.Tecla(Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    ASSERT_TRUE(f.grid->MostrantInplaceEdit());
    EXPECT_EQ(f.grid->ValorInplaceEdit(), QStringLiteral("q"));
    f.Tecla(Qt::Key_Escape);
    EXPECT_FALSE(f.grid->MostrantInplaceEdit());
    EXPECT_EQ(f.grid->Cells(0, 0), QStringLiteral("old"));
    EXPECT_FALSE(f.grid->UsuariHaModificat);

    // Space only opens the editor; it shows the existing text and the space is not added to it.
    f.Tecla(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    ASSERT_TRUE(f.grid->MostrantInplaceEdit());
    EXPECT_EQ(f.grid->ValorInplaceEdit(), QStringLiteral("old"));
}

TEST(StringGridEdicio, DeleteOpensEmptyEditorAndLeavingWritesEmpty)
{
    FormulariReixa f(2, 1);
    Parades(f, {tpaa_Si, tpaa_Si});
    f.grid->SetCells(0, 0, QStringLiteral("old"));
    f.Posiciona(0, 0);
    // Delete does not clear the cell directly. It opens an empty editor, so Escape can still bring
    // the old text back.
    f.Tecla(Qt::Key_Delete);
    ASSERT_TRUE(f.grid->MostrantInplaceEdit());
    EXPECT_TRUE(f.grid->ValorInplaceEdit().isEmpty());
    // Closing with true writes the editor's text, and an empty text is a valid value to write. The
    // result is true when the close was accepted.
    EXPECT_TRUE(f.grid->AmagaEditor(true));
    EXPECT_TRUE(f.grid->Cells(0, 0).isEmpty());
}

TEST(StringGridEdicio, NotEditableCellsAndWholeRowCursorDoNotOpenTheEditor)
{
    FormulariReixa f(2, 1);
    f.cella = [](int c, int, tZ72GridPropietatsCelda& p) { p.Editable = c != 0; };
    f.Posiciona(0, 0);
    f.Tecla(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_FALSE(f.grid->MostrantInplaceEdit());
    // Without the callback the cell is editable by default, so the whole-row cursor is now the
    // only thing that can keep the editor closed.
    f.cella = nullptr;
    f.grid->SetOpcions(f.grid->Opcions() | toGrid_CursorLineaEntera);
    f.Tecla(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_FALSE(f.grid->MostrantInplaceEdit());
}

TEST(StringGridEdicio, EditorFollowsCellKindAndFormatting)
{
    FormulariReixa f(2, 1);
    f.cella = [](int c, int, tZ72GridPropietatsCelda& p) {
        if (c == 0) {
            p.Tipus = tMoneda;
            p.Longitud = 12;
            p.Decimals = 2;
            p.PintarZero = false;
        }
    };
    f.grid->SetCells(0, 0, QStringLiteral("1234,5"));
    f.Posiciona(0, 0);
    f.grid->EntraACellActual();
    ASSERT_TRUE(f.grid->MostrantInplaceEdit());
    EXPECT_EQ(f.grid->InplaceEdit()->Tipus(), tMoneda);
    // The editor shows the cell's text formatted for its kind: with 2 decimals, "1234,5" becomes
    // "1234,50".
    EXPECT_EQ(f.grid->ObteValorDeCeldaActiva(), QStringLiteral("1234,50"));
    f.grid->AmagaEditor(false);
    f.grid->SetCells(0, 0, QStringLiteral("0"));
    // With PintarZero off a zero opens as an empty editor, so the user need not delete it before
    // typing.
    f.grid->EntraACellActual();
    EXPECT_TRUE(f.grid->ValorInplaceEdit().isEmpty());
}

// ---- Validation -----------------------------------------------------------------------------

TEST(StringGridEdicio, RefusedCellKeepsEditorAndWritesNothing)
{
    FormulariReixa f(2, 1);
    Parades(f, {tpaa_Si, tpaa_Si});
    QList<QString> vistos;
    // The text is passed by reference, so the owner can refuse and correct it in one call. The
    // correction goes to the editor only: "no" becomes "NO" there while the cell stays empty.
    f.grid->OnValidaCell = [&](tZ72StringGrid*, int, int, QString& t, bool) {
        vistos << t;
        if (t == QStringLiteral("ok"))
            return true;
        t = t.toUpper();  // the owner's correction is shown
        return false;
    };
    f.Posiciona(0, 0);
    f.Escriu(QStringLiteral("no"));
    f.Tecla(Qt::Key_Return);
    EXPECT_TRUE(f.grid->MostrantInplaceEdit());
    EXPECT_EQ(f.grid->Col(), 0);
    EXPECT_TRUE(f.grid->Cells(0, 0).isEmpty());
    EXPECT_EQ(f.grid->ValorInplaceEdit(), QStringLiteral("NO"));
    EXPECT_FALSE(f.grid->UsuariHaModificat);
    // The editor stayed open on the same cell, so the user can fix the text and press Enter again.
    // Only this accepted value is written and moves the cursor.
    f.grid->InplaceEdit()->setText(QStringLiteral("ok"));
    f.Tecla(Qt::Key_Return);
    EXPECT_EQ(f.grid->Cells(0, 0), QStringLiteral("ok"));
    EXPECT_EQ(f.grid->Col(), 1);
}

TEST(StringGridEdicio, RefusedLineStopsVerticalMoves)
{
    FormulariReixa f(1, 3);
    f.grid->SetOpcions(f.grid->Opcions() | toGrid_PermetFilesEnBlanc);
    bool accepta = false;
    QList<int> validades;
    f.grid->OnValidaLinea = [&](tZ72StringGrid*, int fila, bool) {
        validades << fila;
        return accepta;
    };
    f.grid->SetCells(0, 0, QStringLiteral("a"));
    f.Posiciona(0, 0);
    // Placing the cursor may itself run the check, so the record is cleared to see only what Down
    // causes.
    validades.clear();
    f.Tecla(Qt::Key_Down);
    EXPECT_EQ(f.grid->Row(), 0);
    EXPECT_FALSE(validades.isEmpty());
    accepta = true;
    f.Tecla(Qt::Key_Down);
    EXPECT_EQ(f.grid->Row(), 1);
    // An empty row is never validated.
    validades.clear();
    accepta = false;
    // Row 1 has no text, so Down leaves it without asking, even though the handler would refuse.
    f.Tecla(Qt::Key_Down);
    EXPECT_EQ(f.grid->Row(), 2);
    EXPECT_TRUE(validades.isEmpty());
}

TEST(StringGridEdicio, ValidaEditoriLineaChecksEditorThenLine)
{
    FormulariReixa f(1, 1);
    f.grid->OnValidaCell = [](tZ72StringGrid*, int, int, QString& t, bool) { return t != QStringLiteral("bad"); };
    bool linia = true;
    f.grid->OnValidaLinea = [&](tZ72StringGrid*, int, bool) { return linia; };
    f.Posiciona(0, 0);
    f.Escriu(QStringLiteral("bad"));
    // The editor is checked first, and a refused text ends the call. An accepted text is written
    // to the cell before the line is checked, so the line handler sees the new value.
    EXPECT_FALSE(f.grid->ValidaEditoriLinea(false));
    f.grid->InplaceEdit()->setText(QStringLiteral("fine"));
    EXPECT_TRUE(f.grid->ValidaEditoriLinea(false));
    EXPECT_EQ(f.grid->Cells(0, 0), QStringLiteral("fine"));
    linia = false;
    // The editor's content is fine this time; the refusal comes from the line alone.
    EXPECT_FALSE(f.grid->ValidaEditoriLinea(false));
}

// ---- Rows: insert, append, delete -----------------------------------------------------------

TEST(StringGridEdicio, CtrlInsertInsertsRowOnlyWhenTheRowIsNotEmpty)
{
    FormulariReixa f(2, 2);
    f.grid->SetOpcions(f.grid->Opcions() | toGrid_PermetInsertar);
    f.grid->SetCells(0, 0, QStringLiteral("a"));
    QList<int> inserides;
    f.grid->OnUsuariInsertaFila = [&](tZ72StringGrid*, int fila) { inserides << fila; };
    f.Posiciona(1, 0);
    // The row goes in above the current one: "a" moves from row 0 to row 1, the cursor stays on
    // row 0 and jumps from column 1 to the first column with the editor open.
    f.Tecla(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(Columna(f.grid, 0), QStringList({"", "a", ""}));
    EXPECT_EQ(inserides, QList<int>({0}));
    EXPECT_EQ(f.grid->Row(), 0);
    EXPECT_EQ(f.grid->Col(), 0);
    EXPECT_TRUE(f.grid->MostrantInplaceEdit());
    // The new row is empty: a second Ctrl+Insert (from the editor) inserts nothing.
    f.Tecla(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(f.grid->RowCount(), 3);
    EXPECT_EQ(inserides.size(), 1);
}

TEST(StringGridEdicio, InsertAndDeleteNeedTheirOptions)
{
    FormulariReixa f(1, 2);
    // Deleting is on by default and has to be switched off here, while inserting must be switched
    // on to work, so that option is left as it is.
    f.grid->SetOpcions(f.grid->Opcions() & ~toGrid_PermetEsborrar);
    f.grid->SetCells(0, 0, QStringLiteral("a"));
    f.Posiciona(0, 0);
    f.Tecla(Qt::Key_Insert, Qt::ControlModifier);
    f.Tecla(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(f.grid->RowCount(), 2);
}

TEST(StringGridEdicio, CtrlDeleteDeletesTheRowAsksTheOwnerAndKeepsOneRow)
{
    FormulariReixa f(1, 2);
    f.grid->SetOpcions(f.grid->Opcions() | toGrid_PermetFilesEnBlanc);
    f.grid->SetCells(0, 0, QStringLiteral("a"));
    f.grid->SetCells(0, 1, QStringLiteral("b"));
    bool deixa = false;
    // The owner is asked before anything is deleted, and false keeps the rows as they are.
    f.grid->OnUsuariEsborraFilesSeleccionades = [&](tZ72StringGrid*) { return deixa; };
    f.Posiciona(0, 0);
    f.Tecla(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(f.grid->RowCount(), 2);
    deixa = true;
    f.Tecla(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Columna(f.grid, 0), QStringList({"b"}));
    // One row is left, so it is emptied instead of removed. The grid never drops below one row,
    // and the cursor keeps a valid place.
    f.Tecla(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(f.grid->RowCount(), 1);
    EXPECT_TRUE(f.grid->Cells(0, 0).isEmpty());
    EXPECT_EQ(f.grid->Row(), 0);
}

TEST(StringGridEdicio, DownOnLastRowAppendsWhenGrowingAndTheRowIsFilled)
{
    FormulariReixa f(2, 1);
    f.grid->SetOpcions(f.grid->Opcions() | toGrid_PermetCreixer);
    f.Posiciona(1, 0);
    f.Tecla(Qt::Key_Down);
    // Growing from an empty last row would pile up blank rows, so Down waits until the row has
    // text. The new row is then entered at column 0, not at the column the cursor came from.
    EXPECT_EQ(f.grid->RowCount(), 1);  // empty last row: nothing
    f.grid->SetCells(0, 0, QStringLiteral("a"));
    f.Tecla(Qt::Key_Down);
    EXPECT_EQ(f.grid->RowCount(), 2);
    EXPECT_EQ(f.grid->Row(), 1);
    EXPECT_EQ(f.grid->Col(), 0);
    EXPECT_TRUE(f.grid->MostrantInplaceEdit());
}

TEST(StringGridEdicio, ShiftStartsRowSelectionAndArrowsReturnToCells)
{
    FormulariReixa f(2, 4);
    f.grid->SetOpcions(f.grid->Opcions() | toGrid_PermetSelect | toGrid_MultiSelect | toGrid_PermetFilesEnBlanc);
    f.Posiciona(0, 1);
    f.Tecla(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_TRUE(f.grid->Seleccionant());
    // The selection is a range of rows packed in a QPoint: x is the first row, y the last.
    // Shift+Down from row 1 gives 1 to 2.
    EXPECT_EQ(f.grid->Selection(), QPoint(1, 2));
    // An arrow without Shift ends the selection and returns to the single-cell cursor.
    f.Tecla(Qt::Key_Left);
    EXPECT_FALSE(f.grid->Seleccionant());
    EXPECT_EQ(f.grid->NumFilesSeleccionades(), 0);
}

// ---- Clicks ---------------------------------------------------------------------------------

TEST(StringGridEdicio, ClickOnFocusedMarkerCycles)
{
    struct Cas {
        QString llista;
        QString inicial;
        QStringList seguents;
    };
    // Each click takes the value after the current one and wraps around. A value that is not
    // listed, like Z, goes to the first. In the list of five, D is followed by A, so the fifth is
    // not reached by clicking. An entry that ends in character 2 is passed over: from N the next
    // is X, not S.
    const Cas casos[] = {
        {"N;S", "N", {"S", "N", "S"}},
        {"N;S;X", "N", {"S", "X", "N"}},
        {"N;S", "Z", {"N", "S"}},
        {"A;B;C;D;E", "D", {"A", "B"}},
        {QStringLiteral("N;S") + QChar(2) + QStringLiteral(";X"), "N", {"X", "N"}},
    };
    for (const Cas& c : casos) {
        FormulariReixa f(2, 1);
        f.cella = [&](int col, int, tZ72GridPropietatsCelda& p) {
            p.Longitud = 5;
            if (col == 1)
                p.ValorsColumnaMarca = c.llista;
        };
        f.grid->AplicaColWidthsiTitols();
        f.grid->SetCells(1, 0, c.inicial);
        // Clicks change a marker only on the focused cell, so the cursor is placed there first;
        // otherwise the first click would just move it.
        f.Posiciona(1, 0);
        for (const QString& s : c.seguents) {
            f.Clic(1, 0);
            EXPECT_EQ(f.grid->Cells(1, 0), s) << c.llista.toStdString();
        }
        EXPECT_TRUE(f.grid->UsuariHaModificat);
        // A marker is changed in place and counts as a user's change, with no editor involved.
        EXPECT_FALSE(f.grid->MostrantInplaceEdit());
    }
}

TEST(StringGridEdicio, ClickOnFocusedCellOpensTheEditor)
{
    FormulariReixa f(2, 2);
    f.grid->SetOpcions(f.grid->Opcions() | toGrid_PermetFilesEnBlanc);
    f.cella = [](int, int, tZ72GridPropietatsCelda& p) { p.Longitud = 6; };
    f.grid->AplicaColWidthsiTitols();
    // The first click only moves the cursor to the cell; the second finds it focused and opens the
    // editor.
    f.Clic(1, 1);
    EXPECT_FALSE(f.grid->MostrantInplaceEdit());
    f.Clic(1, 1);
    EXPECT_TRUE(f.grid->MostrantInplaceEdit());
}

// ---- Combo ----------------------------------------------------------------------------------

TEST(StringGridEdicio, ComboCellPicksFromItsList)
{
    FormulariReixa f(2, 1);
    f.cella = [](int c, int, tZ72GridPropietatsCelda& p) {
        if (c == 1) {
            p.TipusBotoDinsEdit = TbDropDownNoEditable;
            // Items are separated by a vertical bar, and the one equal to the cell's text is
            // preselected.
            p.ItemsCombo = QStringLiteral("General|Reducido|Exento");
        }
    };
    f.grid->SetCells(1, 0, QStringLiteral("Reducido"));
    f.Posiciona(1, 0);
    f.grid->EntraACellActual();
    ASSERT_TRUE(f.grid->MostrantInplaceComboBox());
    tZ72InplaceComboBox* cb = f.grid->InplaceComboBox();
    EXPECT_EQ(cb->count(), 3);
    EXPECT_EQ(cb->currentText(), QStringLiteral("Reducido"));
    cb->setCurrentIndex(2);
    // Picking an item does not touch the cell yet; the choice is written when the editor is closed
    // with true.
    EXPECT_TRUE(f.grid->AmagaEditor(true));
    EXPECT_EQ(f.grid->Cells(1, 0), QStringLiteral("Exento"));
    EXPECT_TRUE(f.grid->UsuariHaModificat);
}

TEST(StringGridEdicio, ComboItemsKeepTheFirstThousandCharactersAfterEachSeparator)
{
    FormulariReixa f(1, 1);
    // Declared after f, so it is destroyed first, while the grid it was built on still exists.
    tZ72InplaceComboBox cb(f.grid);
    const QString llarg(1500, QLatin1Char('x'));
    // After "a|" the rest is 1500 letters and "|b". Only its first 1000 characters are kept, and
    // the second separator lies beyond that point, so it is cut off together with "b" and two
    // items remain.
    cb.PosaItemsAEditCombo(QStringLiteral("a|") + llarg + QStringLiteral("|b"));
    ASSERT_EQ(cb.count(), 2);
    EXPECT_EQ(cb.itemText(0), QStringLiteral("a"));
    EXPECT_EQ(cb.itemText(1), QString(1000, QLatin1Char('x')));
}

// ---- Keys inside the editor -----------------------------------------------------------------

TEST(StringGridEdicio, BackspaceAtTheStartOfTheEditorMovesBack)
{
    FormulariReixa f(2, 1);
    Parades(f, {tpaa_Si, tpaa_Si});
    f.Posiciona(1, 0);
    f.Escriu(QStringLiteral("ab"));
    // While there is text before the caret, Backspace is an ordinary editing key and the cursor
    // stays in column 1.
    f.Tecla(Qt::Key_Backspace);
    EXPECT_EQ(f.grid->ValorInplaceEdit(), QStringLiteral("a"));
    EXPECT_EQ(f.grid->Col(), 1);
    f.Tecla(Qt::Key_Backspace);
    // The first of these two removes the last letter; the second finds the caret at 0 and becomes
    // a move back. That move accepts the edit, so the cell is written as empty.
    f.Tecla(Qt::Key_Backspace);  // empty edit, caret at 0
    EXPECT_EQ(f.grid->Col(), 0);
    EXPECT_TRUE(f.grid->Cells(1, 0).isEmpty());
}

TEST(StringGridEdicio, DownInTheEditorWritesAndMovesToTheNextRow)
{
    FormulariReixa f(1, 2);
    f.grid->SetOpcions(f.grid->Opcions() | toGrid_PermetFilesEnBlanc);
    f.Posiciona(0, 0);
    f.Escriu(QStringLiteral("x"));
    // Down is handled by the grid even though the editor has the focus: the text is accepted
    // first, then the cursor moves, and no editor opens in the next row.
    f.Tecla(Qt::Key_Down);
    EXPECT_FALSE(f.grid->MostrantInplaceEdit());
    EXPECT_EQ(f.grid->Cells(0, 0), QStringLiteral("x"));
    EXPECT_EQ(f.grid->Row(), 1);
}

TEST(StringGridEdicio, LeavingTheGridClosesTheEditorAndReportsExit)
{
    FormulariReixa f(1, 1);
    // A second widget in the same form gives the focus somewhere to go. The form is its parent and
    // deletes it.
    auto* altre = new QLineEdit(&f.form);
    f.form.layout()->addWidget(altre);
    int sortides = 0;
    f.grid->OnExit = [&](tZ72StringGrid*) { ++sortides; };
    f.Posiciona(0, 0);
    f.Escriu(QStringLiteral("y"));
    altre->setFocus(Qt::TabFocusReason);
    // Handles whatever the focus change has left in the event queue before the checks.
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.grid->MostrantInplaceEdit());
    EXPECT_EQ(f.grid->Cells(0, 0), QStringLiteral("y"));
    // Exactly one exit is reported, although the focus was in the editor and not on the grid
    // itself. Leaving this way keeps the text, unlike Escape.
    EXPECT_EQ(sortides, 1);
}

TEST(StringGridEdicio, ScrollBarMoveDiscardsTheOpenEdit)
{
    // Sixty rows are more than fit in view, so the scroll bar has a range to move in.
    FormulariReixa f(1, 60);
    f.grid->SetOpcions(f.grid->Opcions() | toGrid_PermetFilesEnBlanc);
    f.grid->SetCells(0, 0, QStringLiteral("keep"));
    f.Posiciona(0, 0);
    f.Escriu(QStringLiteral("lost"));
    ASSERT_TRUE(f.grid->MostrantInplaceEdit());
    // triggerAction acts like a user's page step and emits actionTriggered, which setValue does
    // not. Scrolling this way drops the typed text, so the cell still holds "keep".
    f.grid->Site()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_FALSE(f.grid->MostrantInplaceEdit());
    EXPECT_EQ(f.grid->Cells(0, 0), QStringLiteral("keep"));
}

TEST(StringGridEdicio, EntraAPrimeraCellSkipsANonStopFirstCellAndOpensTheEditor)
{
    FormulariReixa f(3, 2);
    Parades(f, {tpaa_No, tpaa_Si, tpaa_Si});
    // Column 0 is not a stop, so the search goes on to column 1 in the same row. The editor opens
    // at once, without a key or click.
    f.grid->EntraAPrimeraCell();
    EXPECT_EQ(f.grid->Row(), 0);
    EXPECT_EQ(f.grid->Col(), 1);
    EXPECT_TRUE(f.grid->MostrantInplaceEdit());
}
