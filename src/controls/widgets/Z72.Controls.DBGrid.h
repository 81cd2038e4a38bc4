#pragma once
#include "Z72.Controls.DBGridDades.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.GridAbstracte.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>

class QTableView;
class tZ72DBGrid;
struct tZ72Opcions;

// Options of a database grid.
enum tZ72DBGridOpcio {
    todbGrid_CursorLineaEntera = 0x1,          // the cursor is the whole row: no cell cursor, no editing
    todbGrid_PermetCanviarTamanyColumnes = 0x2,
    todbGrid_PermetMoureColumnes = 0x4,
    todbGrid_PermetOrdenarColumnes = 0x8,     // header clicks sort; sort glyphs show
    todbGrid_PostRetardat = 0x10,             // changes are not written at once
};
using tZ72DBGridOpcions = QFlags<tZ72DBGridOpcio>;
Q_DECLARE_OPERATORS_FOR_FLAGS(tZ72DBGridOpcions)

using tZ72OnDBGRIDBuscaEdGlo_IniciaBusqueda = std::function<bool(tZ72DBGrid* Sender, tZ72Opcions& parOpcions)>;
using tZ72OnDBGRIDBuscaEdGlo_ContinuaBusqueda = std::function<bool(tZ72DBGrid* Sender, bool parCapEndavant)>;
using tZ72OnDBGRIDBuscaEdGlo_EstaBuscant = std::function<bool(tZ72DBGrid* Sender)>;
using tZ72OnDBGRIDBuscaEdGlo_CancelaBusqueda = std::function<void(tZ72DBGrid* Sender)>;
// The owner's cell-properties handler of a database grid, with the row's key and column values.
using tZ72OnObtePropietatsDBCelda =
    std::function<void(QObject* Sender, tZ72GridPropietatsCelda& parPropietatsCelda, int parCol,
                       const QVariantList& parValorsClau, const QVariantList& parValorsColumnes)>;
class tZ72InplaceDBEdit;
using tZ72DBReixaOnShowEditor = std::function<void(tZ72DBGrid* parGrid, tZ72InplaceDBEdit* parEdit)>;
// Custom cell painting: set ADone to skip the grid's own.
using tZ72OnDBGRIDDrawCelda = std::function<void(tZ72DBGrid* Sender, QPainter& ACanvas, const QRect& ARect,
                                                 const QVariantList& parMatriuClaus,
                                                 const QVariantList& parMatriuValors, bool& ADone)>;
// The text of a calculated column from all the row's column values.
using tZ72DBGridOnCalculaCamps =
    std::function<void(tZ72DBGrid* Sender, int parNumItem, const QVariantList& Valors, QString& parText)>;

// The in-place editor of a database grid cell.
class tZ72InplaceDBEdit : public tZ72Edit {
    Q_OBJECT
public:
    explicit tZ72InplaceDBEdit(tZ72DBGrid* grid);
    tZ72DBGrid* DBGrid = nullptr;
    QString CampReferenciat;
    tZ72ValidaEvent ValidacioReferenciadaPerCamp;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

// A grid over a table or a SELECT that fetches only the rows it shows: the server sorts,
// filters and pages. The owner gives each cell's properties; cells are edited in place.
class tZ72DBGrid : public tZ72GridAbstracte {
    Q_OBJECT
public:
    explicit tZ72DBGrid(QWidget* parent = nullptr);
    ~tZ72DBGrid() override;

    // Incremental search run by the owning window.
    tZ72OnDBGRIDBuscaEdGlo_IniciaBusqueda OnDBGRIDBuscaEdGlo_IniciaBusqueda;
    tZ72OnDBGRIDBuscaEdGlo_ContinuaBusqueda OnDBGRIDBuscaEdGlo_ContinuaBusqueda;
    tZ72OnDBGRIDBuscaEdGlo_EstaBuscant OnDBGRIDBuscaEdGlo_EstaBuscant;
    tZ72OnDBGRIDBuscaEdGlo_CancelaBusqueda OnDBGRIDBuscaEdGlo_CancelaBusqueda;

    tZ72OnObtePropietatsDBCelda OnObtePropietatsDBCelda;
    tZ72DBReixaOnShowEditor OnShowEditor;
    tZ72OnDBGRIDDrawCelda OnDrawCelda;
    tZ72DBGridOnCalculaCamps OnCalculaCamps;
    // Cells merged down a column: whether the cell of parCol shows as one with the cell above it,
    // from the two rows' column values. A run of merged cells shows its text once (in its first
    // row on screen) and no line between its rows.
    using tZ72OnCeldaUnidaAmbAnterior =
        std::function<bool(int parCol, const QVariantList& parValorsAnterior, const QVariantList& parValors)>;
    void SetCeldesUnides(tZ72OnCeldaUnidaAmbAnterior parFuncio);
    std::function<void(QObject* Sender)> OnMouseDownPreviCanvi;
    tZ72OnCellSelect OnCellSelect;
    std::function<void(QObject* Sender)> OnDblClick;

    // Two SQL conditions the window adds: program text, or a user's condition as the
    // expression grammar (LlegeixExpressioUsuari) wrote it, its literals in ParametresAfegits.
    QString FiltreAfegit;
    QString FiltreAfegit2;
    // The values of FiltreAfegit's ":U<n>" parameters.
    QVariantMap ParametresAfegits;
    bool EstaDinsFinestraBuscar = false;

    // --- Data source ---
    dal::Connection* Connection() const;
    void SetConnection(dal::Connection* connexio);
    QString NomTaula() const;
    void SetNomTaula(const QString& valor);
    QString SQL() const;
    void SetSQL(const QString& valor);
    QString KeyFieldNames() const;
    void SetKeyFieldNames(const QString& valor);
    bool Active() const;
    // Opens or closes; a server error closes the grid and is kept in the model's LastError.
    bool SetActive(bool valor);
    tZ72DBGridModel* Model() const { return fModel; }
    QTableView* Vista() const { return fVista; }

    // --- Columns ---
    int ColCount() const;
    void SetColCount(int n);
    int FixedCols() const { return fFixedCols; }
    // The fixed columns (the first FixedCols() in the shown order) stay in place while the
    // others scroll sideways.
    void SetFixedCols(int n);
    // The width of the fixed columns in pixels.
    int AmpladaColumnesFixes() const;
    // The view that shows the fixed columns over the main one; nullptr before any is fixed.
    QTableView* VistaFixa() const { return fVistaFixa; }
    tZ72DBGridOpcions Opcions() const { return fOpcions; }
    void SetOpcions(tZ72DBGridOpcions valor);
    int ColWidths(int columna) const;
    void SetMostraScrollBarHotitzontal(bool valor);
    void SetColor(TColor valor) override;
    bool CursorLineaEntera() const override { return fOpcions.testFlag(todbGrid_CursorLineaEntera); }
    void AplicaColWidthsiTitols(int parColumna = -1);

    // --- Cells and rows ---
    tZ72GridPropietatsCelda ObtePropietatsDBCelda(int parCol, const QList<QVariant>& parValorsClau,
                                                 const QList<QVariant>& parValorsColumnes) override;
    tZ72GridPropietatsCelda ObtePropietatsDBCelda(int parCol) override;
    tZ72GridPropietatsCelda ObtePropietatsZonaBuida(int parCol) override;
    // parFila -1: the focused row.
    QVariant ObteValorDBFilaActiva(int parCol, int parFila = -1) const;
    void GravaValorDBFilaActiva(int parCol, const QVariant& parValor, int parFila = -1);
    QVariantList ObteClauRegistreActual() const;
    int ColumnaActiva() const;
    int FilaActiva() const;
    void SetFilaActiva(int fila, int columna = -1);
    int DonaIndexDeIndexVisible(int parVisibleIndexColumna) const;
    int VisibleColCount() const;
    int ColIndex(int parVisibleIndex) const;
    int VisibleColIndex(int parColIndex) const;
    QString ObteValorCamp(int parCol, int ARecordIndex);
    QString DonaLlistaColumnes(const QString& parSeparador) const;
    QString DonaLlistaColumnesVisiblesPantalla(const QString& parSeparador) const;
    int CalculaGridWidth() const;
    bool TeDades() const { return FilaActiva() >= 0; }
    void CentraView();
    void SetDefaultRowHeight(int parRowHeigth);
    QString NomTaulaSegonsNomTaulaoSQL() const;

    // --- Editing and keys ---
    void MostraEditor();
    void AutoIncrementa(bool parEndavant);
    tZ72InplaceDBEdit* InplaceDBEdit() const { return fInplaceDBEdit; }
    void DoKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void SimulaKeyDown(int Key, Qt::KeyboardModifiers Shift);

    // --- Search ---
    bool IniciaBusqueda(tZ72Opcions& parOpcions);
    bool ContinuaBusqueda(bool parCapEndavant);
    bool EstaBuscant();
    void CancelaBusqueda();
    void AplicaFiltre(const QList<tZ72ConficioFiltreBusca>& parFiltres);
    void AplicaFiltre(const QList<tZ72ConficioFiltreBusca>& parFiltres1,
                      tZ72OperadorBooleaCondicioFiltre parOperadorBoolea,
                      const QList<tZ72ConficioFiltreBusca>& parFiltres2);
    // Re-reads the rows, keeping the focused row by its key.
    void Refresca();

    // --- Sort state: "2,-0" sorts by column 2 ascending, then column 0 descending ---
    QString ColumnesOrdenades() const;
    void SetColumnesOrdenades(const QString& valor);
    // The same order, without looking for the focused row again (the caller reads the rows anew).
    void CanviaOrdreSenseLocalitzar(const QString& valor);

    // Paints one cell (the view's delegate calls it).
    void PintaCelda(QPainter& p, const QRect& rect, int fila, int col, bool seleccionada);
    void PintaTitolColumna(QPainter& p, const QRect& rect, int col);
    // The shown text of a calculated column.
    QString DonaTextCampCalculat(int col, int fila);
    // The cell of column col in row fila is merged with the one above it (SetCeldesUnides).
    bool CeldaUnidaAmbAnterior(int fila, int col) const;
    // Whether the cell's text is painted: not in a merged run's later rows, unless the row is the
    // first one on screen.
    bool MostraTextCelda(int fila, int col) const;
    // Leaving the editor: validates and writes its value; false keeps the user in it.
    bool SortidaEditor();
    // Keys of the view (true: handled).
    bool VistaKeyDown(QKeyEvent* e);
    void VistaClick(int fila, int col, bool mateixaCella);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;

private:
    // After the user scrolled or the grid changed height: a focused row that left the screen comes back
    // to its edge (the top row from above, the last whole row from below).
    void mantenFilaActivaVisible();
    void aplicaOrdre(bool mantenirFila);
    void clicTitol(int col, bool afegeix);
    void actualitzaVistaFixa();
    void recalculaBandes();
    void amagaEditor();
    // Writes a cell; a failure (engine error, no row written) is shown to the user.
    bool gravaOAvisa(int fila, int col, const QVariant& valor);

    tZ72DBGridModel* fModel = nullptr;
    QTableView* fVista = nullptr;
    QTableView* fVistaFixa = nullptr;
    tZ72InplaceDBEdit* fInplaceDBEdit = nullptr;
    tZ72DBGridOpcions fOpcions;
    int fFixedCols = 0;
    QList<QPair<int, bool>> fOrdre;  // column, descending
    QList<bool> fOrdenable;
    QStringList fCampsPropietats;    // CampTaula of every column (for calculated columns)
    bool fSortint = false;
    tZ72OnCeldaUnidaAmbAnterior fCeldesUnides;
};

// The message posted to the grid after the user moved a column.
inline constexpr int MSG_DBGRID_COLUMNAMOGUDA = 1112;
// The vertical-scroll message (WParam the scroll code) sent to the grid: a line down or up moves the
// focused row by one, within the records; other codes are ignored.
inline constexpr int WM_VScroll = 0x115;
inline constexpr int SB_LiniaAmunt = 0;
inline constexpr int SB_LiniaAvall = 1;
