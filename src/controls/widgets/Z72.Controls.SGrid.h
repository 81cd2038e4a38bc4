#pragma once
#include "Z72.Controls.GridAbstracte.h"

#include <QFlags>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>
#include <functional>

class QKeyEvent;
class QMouseEvent;
class QTableView;
class tZ72InplaceEdit;
class tZ72InplaceComboBox;
class tZ72StringGrid;

// Options of a string grid (stored in two bytes).
enum tZ72StringGridOpcio {
    toGrid_CursorLineaEntera = 0x0001,           // whole-row cursor; cells default to not editable
    toGrid_NoMostrarMaiCursor = 0x0002,          // never highlight the focused selection
    toGrid_MostrarCursorQuanNoEnfocat = 0x0004,  // keep the highlight when the grid loses the focus
    toGrid_PermetSelect = 0x0008,                // Shift switches to row selection
    toGrid_MultiSelect = 0x0010,                 // several rows may be selected
    toGrid_PermetCanviarTamanyColumnes = 0x0020,
    toGrid_PermetMoureColumnes = 0x0040,
    toGrid_PermetCreixer = 0x0080,        // rows may be appended past the last one
    toGrid_PermetInsertar = 0x0100,       // Ctrl+Insert inserts a row
    toGrid_PermetEsborrar = 0x0200,       // Ctrl+Delete deletes rows
    toGrid_PermetFilesEnBlanc = 0x0400,   // empty rows stay when left
    toGrid_MostraLiniesV = 0x0800,
    toGrid_MostraLiniesH = 0x1000,
    toGrid_ClickCeldaActivaEntraAEditor = 0x2000,  // a click on the focused cell opens the editor
};
using tZ72StringGridOpcions = QFlags<tZ72StringGridOpcio>;
Q_DECLARE_OPERATORS_FOR_FLAGS(tZ72StringGridOpcions)

inline constexpr tZ72StringGridOpcions OpcionsStringGridDefecte =
    tZ72StringGridOpcions(toGrid_PermetEsborrar | toGrid_MostraLiniesV | toGrid_MostraLiniesH
                          | toGrid_ClickCeldaActivaEntraAEditor);

// Events of the string grid.
using tZ72OnValidaLinea = std::function<bool(tZ72StringGrid* Sender, int parRowAValidar, bool parMostrarMissatges)>;
using tZ72ValidaCellEvent = std::function<bool(tZ72StringGrid* Sender, int parCol, int parRow,
                                               QString& StringAValidar, bool parMostrarMissatges)>;
using tZ72OnPolsatINTRO = std::function<void(tZ72StringGrid* Sender, bool& parCalQuedarseMateixaColumna)>;
using tZ72UsuariInsertaFila = std::function<void(tZ72StringGrid* Sender, int parNovaFila)>;
using tZ72UsuariEsborraFileSeleccionades = std::function<bool(tZ72StringGrid* Sender)>;
using tZ72OnExecutaAutoIncrementa =
    std::function<void(tZ72StringGrid* parSender, bool parEndavant, int& parCol, int& parRow)>;
using tZ72ReixaOnShowEditor = std::function<void(tZ72StringGrid* parGrid, tZ72InplaceEdit* parEdit)>;
using tZ72ReixaNotify = std::function<void(tZ72StringGrid* Sender)>;
using tZ72ReixaMouseEvent = std::function<void(tZ72StringGrid* Sender, QMouseEvent* e)>;
// Lines dragged onto a grid: whether its owner takes what Source (the grid dragged from) carries at a
// point of the grid (grid coordinates), and the work when it is dropped there.
using tZ72ReixaDragOver = std::function<bool(tZ72StringGrid* Sender, QObject* Source, int X, int Y)>;
using tZ72ReixaDragDrop = std::function<void(tZ72StringGrid* Sender, QObject* Source, int X, int Y)>;

namespace sgrid_intern {
class Model;
class Site;
}

// The framework's editable table of text cells: rows of texts kept in memory; the owner says how
// every column and cell looks and behaves (OnObtePropietatsCelda). Cells are edited in place with
// the typed edit or, for drop-down list cells, the combo box.
class tZ72StringGrid : public tZ72GridAbstracte {
    Q_OBJECT
public:
    explicit tZ72StringGrid(QWidget* parent = nullptr);
    ~tZ72StringGrid() override;

    // --- Events ---
    tZ72OnObtePropietatsCelda OnObtePropietatsCelda;
    tZ72OnCellClick OnCellClick;
    tZ72OnCellDblClick OnCellDblClick;
    tZ72OnCellSelect OnCellSelect;
    tZ72OnValidaLinea OnValidaLinea;
    tZ72ValidaCellEvent OnValidaCell;
    tZ72OnPolsatINTRO OnPolsatINTRO;
    tZ72UsuariInsertaFila OnUsuariInsertaFila;
    tZ72UsuariEsborraFileSeleccionades OnUsuariEsborraFilesSeleccionades;
    tZ72OnExecutaAutoIncrementa OnExecutaAutoIncrementa;
    tZ72ReixaNotify OnPolsatINTROUltimaCasella;
    tZ72ReixaNotify OnPolsatRetroCol1Fila1;
    tZ72ReixaOnShowEditor OnShowEditor;
    tZ72ReixaMouseEvent OnMouseDown;
    tZ72ReixaMouseEvent OnMouseMove;
    tZ72ReixaDragOver OnDragOver;
    tZ72ReixaDragDrop OnDragDrop;
    tZ72ReixaNotify OnMouseEnter;
    tZ72ReixaNotify OnMouseLeave;
    tZ72ReixaNotify OnEnter;
    tZ72ReixaNotify OnExit;
    tZ72ReixaNotify OnResize;

    // --- Public state ---
    bool UsuariHaModificat = false;  // the user changed data; only the owner clears it
    int ColumnaMostrantEditor = -1;  // column where the in-place edit was last opened
    QList<QPixmap> ImageList;        // images of the cells with UsarImageList

    // --- Cell properties ---
    tZ72GridPropietatsCelda ObtePropietatsCelda(int parCol, int parRow) override;
    tZ72GridPropietatsCelda ObtePropietatsZonaBuida(int parCol) override;
    bool CursorLineaEntera() const override { return fOpcions.testFlag(toGrid_CursorLineaEntera); }
    // Whether column parCol is the hidden second value of a shared cell.
    bool EsSegonaDeCeldaCompartida(int parCol);

    // --- Cells, rows, columns ---
    QString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString& valor);
    int RowCount() const;
    void SetRowCount(int valor);
    int ColCount() const;
    void SetColCount(int valor);
    QString ColTitles(int ACol) const;
    // A column's own title: it stays through AplicaColWidthsiTitols (and so through resizes)
    // unless the cell properties give the column a title of their own.
    void SetColTitles(int ACol, const QString& valor);
    int ColWidths(int ACol) const;
    void SetColWidths(int ACol, int valor);
    int FixedRows() const { return fFixedRows; }
    void SetFixedRows(int valor);
    int FixedCols() const { return fFixedCols; }
    void SetFixedCols(int valor);
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int valor);
    bool ScrollBarsVerticals() const { return fScrollBarsV; }
    void SetScrollBarsVerticals(bool valor);
    void InsertaFila(int parRow);
    void EsborraFiles(int parFila1, int parFila2);
    void EsborraFiles(int parFila) { EsborraFiles(parFila, parFila); }
    void EsborraFilesSeleccionades();
    bool EstaFilaBuida(int parRow);
    bool EstaReixaBuida();
    void AplicaColWidthsiTitols();

    tZ72StringGridOpcions Opcions() const { return fOpcions; }
    void SetOpcions(tZ72StringGridOpcions valor);

    // --- Position and view ---
    int Row() const { return fRow; }
    void SetRow(int valor);
    int Col() const { return fCol; }
    void SetCol(int valor);
    int TopRow() const;
    void SetTopRow(int valor);
    int LeftCol() const;
    void SetLeftCol(int valor);
    int VisibleRowCount() const;
    bool Posiciona(int parColumna, int parFila);
    void MouseToCell(int X, int Y, int& ACol, int& ARow) const;
    QRect CellRect(int parCol, int parRow) const;
    // The cell's edit bounds in grid coordinates.
    QRect RectEdicioCelda(int parCol, int parRow) const;
    void FerScroll(int parScrollCode);
    void FerScrollH(int parScrollCode);
    void SimulaKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void SetTabStopDeSite(bool parValor);
    // The inner grid area (where keys and clicks arrive).
    QTableView* Site() const;
    // Starts dragging from the grid area (the pending left-button state is cleared first): at once, or
    // once the pressed mouse moved Threshold pixels (-1: the platform's distance). Only grids of this
    // program whose owner takes it (OnDragOver) accept the drop; returns when the drag ended.
    void BeginDragQ8(bool Immediate, int Threshold = -1);

    // --- Selection ---
    bool Seleccionant() const { return !fSeleccioCella; }
    QPoint Selection() const;  // x = first, y = last selected row; (-1, -2) when none
    void SeleccionaFila(int parRow, bool parSeleccionada);
    bool EstaFilaSeleccionada(int parRow) const;
    int NumFilesSeleccionades() const;
    bool EstaCeldaSeleccionada(int parCol, int parRow) const { return parCol == fCol && parRow == fRow; }

    // --- Sorting ---
    QString ColumnesOrdenades() const;
    void SetColumnesOrdenades(const QString& valor);
    // Sort state of a column: 0 none, 1 ascending, 2 descending.
    int OrdreColumna(int parCol) const;

    // --- Focus and updates ---
    void SetFocus();
    bool Focused() const;
    void BeginUpdate();
    void EndUpdate();
    void fBeginUpdateView() { BeginUpdate(); }
    void fEndUpdateView() { EndUpdate(); }
    void Invalidate();
    void SetColor(TColor valor) override;

    // --- Editing ---
    // Closes the showing editor; false when the edited value was refused and the editor stays.
    bool AmagaEditor(bool parAcceptaCanvis);
    void PosaValorACeldaActiva(const QString& parValor);
    QString ObteValorDeCeldaActiva() const;
    QString ValorInplaceEdit() const;
    bool MostrantInplaceEdit() const;
    bool MostrantInplaceComboBox() const;
    void CanviaFontInplaceEdit(const QString& parFontName, tZ72FontEstils parStyles, int parSize);
    void EnfocaEditor();
    void AutoIncrementa(bool parEndavant);
    void EntraAPrimeraCell();
    void EntraACellActual() { MostraEditorCelda(); }
    bool ValidaEditoriLinea(bool parMostrarMissatges);
    tZ72InplaceEdit* InplaceEdit() const { return inplaceEdit; }
    tZ72InplaceComboBox* InplaceComboBox() const { return inplaceComboBox; }

    // --- Painting (the view's custom drawing) ---
    void PintaCelda(QPainter& canvas, const QRect& rect, int parCol, int parRow);
    void PintaTitolColumna(QPainter& canvas, const QRect& rect, int parCol);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    friend class sgrid_intern::Site;
    friend class tZ72InplaceEdit;
    friend class tZ72InplaceComboBox;

    struct Columna {
        QString titol;
        QString titolPropi;  // set by SetColTitles: shown while the cell properties name no title
        bool visible = true;
        bool ordenable = false;
        int ordre = 0;  // 0 none, 1 ascending, 2 descending
    };

    // Focus moves, with the row veto and column checks; false when refused.
    bool EnfocaFila(int parRow);
    bool EnfocaColumna(int parCol);
    bool PotEnfocarFila(int parRow);
    bool PotEnfocarColumna(int parCol, int parRow);
    void CanviFilaEnfocada(int anterior, int nova);
    void CanviColumnaEnfocada();
    bool ValidaLineaActual(bool parMostrarMissatges);
    void TornaASeleccioCella();
    void IniciaSeleccioFiles();
    void MostraEditorCelda();
    void ReixaKeyDown(QKeyEvent* e);
    void ReixaMouseDown(QMouseEvent* e);
    void ReixaDblClick(QMouseEvent* e);
    void ClickCapcalera(int parCol, Qt::KeyboardModifiers mods);
    int SeguentValorMarca(const QString& valors, int index) const;
    void ClickMarca();
    void OrdenaFiles();
    int ComparaValorsCelda(int col, int recA, const QString& a, const QString& b);
    void AfegeixFila();
    void EsborraFilaModel(int row);
    void AjustaFocusDespresEsborrar();
    void FinalitzaCombo();
    void AmagaEditSenseValidar();
    void RetornaFocusReixa();
    void RepintaView();

    sgrid_intern::Site* fSite = nullptr;
    sgrid_intern::Model* fModel = nullptr;
    tZ72InplaceEdit* inplaceEdit = nullptr;
    tZ72InplaceComboBox* inplaceComboBox = nullptr;
    tZ72StringGridOpcions fOpcions = OpcionsStringGridDefecte;
    bool fEditantNovaFilaInsertada = false;
    bool fEditantEditSegonDeCelda = false;
    int fFixedRows = 1;
    int fFixedCols = 0;
    bool fNoVerificaCeldaCorrecta = false;
    bool fScrollBarsV = true;
    int fDefaultRowHeight = 0;
    int fRow = -1;
    int fCol = -1;
    bool fSeleccioCella = true;
    bool fMultiSelect = false;
    int fAncora = -1;
    int fUpdates = 0;
    bool fDinsCanviFila = false;
    bool fDestruint = false;
    QVector<Columna> fColumnes;
    QList<QPair<int, bool>> fOrdenacio;  // sorted columns in priority: (column, descending)
};
