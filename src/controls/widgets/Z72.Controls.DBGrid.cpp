/*
 * Shows and edits the rows of a database table or query in a grid: a tZ72DBGridModel holds the
 * data, a QTableView subclass shows it, and its delegate and header hand the painting back to the
 * grid. How a column or cell looks, which field it reads and whether it can be edited come from
 * ObtePropietatsDBCelda, which asks the owner through a callback. Keys and clicks reach the grid
 * through VistaKeyDown and VistaClick, which open one reused in-place editor; SortidaEditor
 * validates and writes its text, and a false result keeps it open. Refresh and title sorts find
 * the focused row again by its key. Fixed columns are a second view on the same model and
 * selection.
 */
#include "Z72.Controls.DBGrid.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Format.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>

namespace {

QFont fontPR9(bool negreta = false)
{
    QFont f(FamiliaPantalla(QStringLiteral("QuenterbolixPR9")), 9);
    f.setBold(negreta);
    return f;
}

// A value as text with "." as decimal point (money values included).
QString textValor(const QVariant& v)
{
    if (v.typeId() == qMetaTypeId<Money>())
        return MonedaATextAmbPunt(v.value<Money>());
    return v.toString();
}

// The view: keys and clicks go to the grid first.
class VistaDBGrid : public QTableView {
public:
    explicit VistaDBGrid(tZ72DBGrid* grid)
        : QTableView(grid), fGrid(grid)
    {
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_End && (e->modifiers() & Qt::ControlModifier))
            fGrid->Model()->VesAlFinal();  // the last rows, read from the end without a count
        // True from VistaKeyDown means the grid has used the key up, so the base class must not
        // act on it as well. Ctrl+End still comes through here after the model has gone to its
        // end, and the base class then makes the actual move.
        if (!fGrid->VistaKeyDown(e))
            QTableView::keyPressEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (fGrid->CursorLineaEntera()) {
            // The hook runs before the base class handles the press, so the owner can still act
            // while the old row is the focused one.
            if (fGrid->OnMouseDownPreviCanvi)
                fGrid->OnMouseDownPreviCanvi(viewport());
            QTableView::mousePressEvent(e);
            return;
        }
        // The focused cell is noted before the base class moves it. The editor opens on a click
        // that lands on the cell that already had the focus: the first click on a cell focuses it,
        // the next one edits it. The last comparison drops the case where a handler moved the
        // focus elsewhere during the press.
        const QModelIndex abans = currentIndex();
        QTableView::mousePressEvent(e);
        const QModelIndex ara = indexAt(e->position().toPoint());
        fGrid->VistaClick(ara.row(), ara.column(),
                          e->button() == Qt::LeftButton && ara.isValid() && ara == abans && ara == currentIndex());
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        QTableView::mouseDoubleClickEvent(e);
        if (fGrid->OnDblClick)
            fGrid->OnDblClick(fGrid);
    }
    void paintEvent(QPaintEvent* e) override
    {
        QTableView::paintEvent(e);
        QPainter p(viewport());
        PintaZonaBuidaReixa(p, this, fGrid, true, true);
    }
    // A column that scrolls stops at the right edge of the fixed ones, not under them.
    void scrollTo(const QModelIndex& index, ScrollHint hint) override
    {
        // Width in pixels that the overlaid fixed columns cover at the left of this view. With no
        // fixed columns, or when this is the overlay itself, nothing is covered and the standard
        // scroll is enough.
        const int fixes = fGrid->AmpladaColumnesFixes();
        const bool fixa = index.isValid() && horizontalHeader()->visualIndex(index.column()) < fGrid->FixedCols();
        if (fixes <= 0 || this == fGrid->VistaFixa()) {
            QTableView::scrollTo(index, hint);
            return;
        }
        // The horizontal position is kept because a fixed column is on screen whatever the scroll;
        // without restoring it, focusing such a column would pull the scrolling columns back to
        // the left.
        const int horitzontal = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        if (fixa) {
            horizontalScrollBar()->setValue(horitzontal);
            return;
        }
        // With 100 pixels of fixed columns and a target column that starts at 60, the bar goes
        // back by 40, which puts the column's left edge at 100. The sum is in pixels, so it relies
        // on the ScrollPerPixel mode that actualitzaVistaFixa sets while there are fixed columns.
        const int x = columnViewportPosition(index.column());
        if (x < fixes)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (fixes - x));
    }

public:
    // updateGeometries is protected in Qt; this opens it to the grid, which needs the scroll range
    // recomputed at once when rows are added above.
    void ActualitzaGeometries() { updateGeometries(); }

private:
    tZ72DBGrid* fGrid;
};

// Cells are painted by the grid.
class DelegatDBGrid : public QStyledItemDelegate {
public:
    explicit DelegatDBGrid(tZ72DBGrid* grid)
        : QStyledItemDelegate(grid), fGrid(grid)
    {
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        fGrid->PintaCelda(*p, option.rect, index.row(), index.column(),
                          option.state.testFlag(QStyle::State_Selected));
    }

private:
    tZ72DBGrid* fGrid;
};

// Headers are painted by the grid.
class TitolsDBGrid : public QHeaderView {
public:
    explicit TitolsDBGrid(tZ72DBGrid* grid)
        : QHeaderView(Qt::Horizontal, grid), fGrid(grid)
    {
    }

    // The keyboard modifiers of the last press on a title: Ctrl adds a sort column.
    Qt::KeyboardModifiers Modificadors = Qt::NoModifier;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // The sectionClicked signal carries the column but no modifiers, so they are stored at the
        // press, before the base class can lead to that signal.
        Modificadors = e->modifiers();
        QHeaderView::mousePressEvent(e);
    }

    void paintSection(QPainter* p, const QRect& rect, int logicalIndex) const override
    {
        fGrid->PintaTitolColumna(*p, rect, logicalIndex);
    }

private:
    tZ72DBGrid* fGrid;
};

}  // namespace

// ---- In-place editor ------------------------------------------------------------------

tZ72InplaceDBEdit::tZ72InplaceDBEdit(tZ72DBGrid* grid)
    : tZ72Edit(grid->Vista()->viewport()), DBGrid(grid)
{
    // A hidden editor means that no edit is open: MostraEditor loads the cell's text when it finds
    // it hidden, and SortidaEditor then has nothing to commit. Its parent is the view's viewport,
    // so the cell rectangles from visualRect can be used as its geometry unchanged.
    hide();
}

void tZ72InplaceDBEdit::keyPressEvent(QKeyEvent* e)
{
    // A false result from SortidaEditor means the text was refused, so the movement is dropped and
    // the user stays in the editor with the same cell focused.
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Back to the grid (which commits through the exit), then the key acts there.
        if (!DBGrid->SortidaEditor())
            return;
        DBGrid->Vista()->setFocus();
        DBGrid->DoKeyDown(e->key(), e->modifiers());
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!DBGrid->SortidaEditor())
            return;
        DBGrid->Vista()->setFocus();
        DBGrid->AutoIncrementa(true);
        return;
    case Qt::Key_Escape:
        // The opening text goes back before the focus moves, because losing the focus runs
        // SortidaEditor, which would otherwise commit what had been typed.
        setText(TexteInicial);
        DBGrid->Vista()->setFocus();
        hide();
        return;
    default:
        tZ72Edit::keyPressEvent(e);
    }
}

void tZ72InplaceDBEdit::focusOutEvent(QFocusEvent* e)
{
    // Leaving the editor by mouse or by Tab commits too. When the focus loss comes from
    // SortidaEditor's own closing, the fSortint flag makes this nested call return at once.
    if (isVisible())
        DBGrid->SortidaEditor();
    tZ72Edit::focusOutEvent(e);
}

// ---- Grid -----------------------------------------------------------------------------

tZ72DBGrid::tZ72DBGrid(QWidget* parent)
    : tZ72GridAbstracte(parent)
{
    setFont(fontPR9());
    RebreKeyDownsDeBotonera = true;
    // The order of these steps matters: the custom header has to be installed before its signals
    // are connected, and the model has to be set before selectionModel() is used, since setModel
    // creates that object.
    fModel = new tZ72DBGridModel(this);
    fVista = new VistaDBGrid(this);
    fVista->setHorizontalHeader(new TitolsDBGrid(this));
    fVista->setModel(fModel);
    fVista->setItemDelegate(new DelegatDBGrid(this));
    fVista->setFrameShape(QFrame::NoFrame);
    fVista->verticalHeader()->hide();
    fVista->verticalHeader()->setDefaultSectionSize(18);
    fVista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fVista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fVista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fVista->setGridStyle(Qt::SolidLine);
    fVista->setFont(QFont(FamiliaPantalla(QStringLiteral("QuenterbolixFX8")), 9));
    fVista->setFocusPolicy(Qt::StrongFocus);
    fVista->horizontalHeader()->setHighlightSections(false);
    connect(fVista->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        const auto* titols = static_cast<TitolsDBGrid*>(fVista->horizontalHeader());
        clicTitol(col, titols->Modificadors.testFlag(Qt::ControlModifier));
    });
    connect(fVista->horizontalHeader(), &QHeaderView::sectionMoved, this, [this]() {
        // Posted instead of handled here, so that the header finishes its move before the fixed
        // part is laid out again from the new visual order.
        QCoreApplication::postEvent(this, new tZ72MissatgeEvent(MSG_DBGRID_COLUMNAMOGUDA));
    });
    connect(fModel, &QAbstractItemModel::modelReset, this, [this]() { recalculaBandes(); });
    // Rows counted above the ones shown (a grid read from its end): the same rows stay in view.
    connect(fModel, &tZ72DBGridModel::FilesAlPrincipi, this, [this](int n) {
        // The geometries are brought up to date first, so that the bar's range already includes
        // the new rows; otherwise the new value could be cut to the old maximum.
        for (QTableView* v : {fVista, fVistaFixa})
            if (v)
                static_cast<VistaDBGrid*>(v)->ActualitzaGeometries();
        // The bar counts rows in ScrollPerItem mode and pixels otherwise. With 200 rows added
        // above and a row height of 18, the value grows by 200 in the first case and by 3600 in
        // the second.
        const int pas = fVista->verticalScrollMode() == QAbstractItemView::ScrollPerItem
                            ? 1
                            : fVista->verticalHeader()->defaultSectionSize();
        fVista->verticalScrollBar()->setValue(fVista->verticalScrollBar()->value() + n * pas);
    });
    // The owner hears of every change of focused column and of focused row.
    connect(fVista->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& actual, const QModelIndex& anterior) {
                if (!OnCellSelect || !actual.isValid())
                    return;
                // Each call pairs one old coordinate with one new one. Going from row 2, column 1
                // to row 5, column 3 gives first (1, 5), the old column with the new row, and then
                // (3, 2), the new column with the old row. With no previous cell, the old column
                // is passed as 0 and the old row as -1.
                if (actual.column() != anterior.column())
                    OnCellSelect(this, anterior.isValid() ? anterior.column() : 0, actual.row());
                if (actual.row() != anterior.row())
                    OnCellSelect(this, actual.column(), anterior.isValid() ? anterior.row() : -1);
            });
    // The vertical bar is always there, disabled while every row fits; a scroll by the user keeps the
    // focused row on screen (once the new position is applied).
    QScrollBar* barra = fVista->verticalScrollBar();
    connect(barra, &QAbstractSlider::rangeChanged, barra,
            [barra](int minim, int maxim) { barra->setEnabled(maxim > minim); });
    barra->setEnabled(false);
    connect(barra, &QAbstractSlider::actionTriggered, this, [this](int) {
        QMetaObject::invokeMethod(this, [this] { mantenFilaActivaVisible(); }, Qt::QueuedConnection);
    });
    // Comes last because SetOpcions works on the view, its header and the model, which must all
    // exist by then.
    SetOpcions({});
}

tZ72DBGrid::~tZ72DBGrid() = default;

void tZ72DBGrid::resizeEvent(QResizeEvent* e)
{
    // The view is inset by 2 pixels on each side, which leaves uncovered the border that
    // paintEvent draws. The columns are laid out next, because the automatic one depends on the
    // grid's width, and the fixed view follows so that it copies the final widths.
    fVista->setGeometry(rect().adjusted(2, 2, -2, -2));
    AplicaColWidthsiTitols(-1);
    tZ72GridAbstracte::resizeEvent(e);
    actualitzaVistaFixa();
    // A change of width alone does not alter which rows are in view, so the focused row is left as
    // it is.
    if (e->size().height() != e->oldSize().height())
        mantenFilaActivaVisible();
}

// Moves the focus to the nearest row that is wholly on screen. With rows of 18 pixels and a
// viewport of 100 showing rows 10 to 15, row 15 ends at 108 and is cut, so the last whole row is
// 14: focus on row 8 goes to 10, and focus on 15 goes to 14.
void tZ72DBGrid::mantenFilaActivaVisible()
{
    const QModelIndex actual = fVista->currentIndex();
    const int superior = fVista->rowAt(0);
    if (!actual.isValid() || superior < 0)
        return;
    const int alt = fVista->viewport()->height();
    int inferior = fVista->rowAt(alt - 1);
    // No row at the bottom edge means that the rows end above it, so the last row of the model is
    // the lower limit.
    if (inferior < 0)
        inferior = fModel->rowCount() - 1;
    else if (inferior > superior && fVista->rowViewportPosition(inferior) + fVista->rowHeight(inferior) > alt)
        --inferior;  // the last row is cut: the one above is the last whole row
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    const int fila = std::clamp(actual.row(), superior, std::max(superior, inferior));
    if (fila == actual.row())
        return;
    // The row moves without scrolling: it is on screen already. The focused-row signal tells the owner.
    const bool autoScroll = fVista->hasAutoScroll();
    fVista->setAutoScroll(false);
    fVista->setCurrentIndex(fModel->index(fila, std::max(0, actual.column())));
    fVista->setAutoScroll(autoScroll);
}

void tZ72DBGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PintaVoraReixa(p, rect(), fColor);
}

bool tZ72DBGrid::event(QEvent* e)
{
    // A line-scroll message moves the focused row by one, not the bar. The model is asked whether
    // the new row exists first, because SetFilaActiva clears the focus for a row it does not have;
    // at either end the message leaves the focus in place.
    if (e->type() == tZ72MissatgeEvent::Tipus(WM_VScroll)) {
        const int codi = static_cast<tZ72MissatgeEvent*>(e)->WParam.toInt();
        const QModelIndex actual = fVista->currentIndex();
        const int fila = actual.isValid() ? actual.row() : -1;
        if (fila >= 0 && (codi == SB_LiniaAvall || codi == SB_LiniaAmunt)) {
            const int nova = codi == SB_LiniaAvall ? fila + 1 : fila - 1;
            if (nova >= 0 && fModel->HiHaFila(nova))
                SetFilaActiva(nova, std::max(0, actual.column()));
        }
        return true;
    }
    if (e->type() == tZ72MissatgeEvent::Tipus(MSG_DBGRID_COLUMNAMOGUDA)) {
        // A column moved into or out of the fixed part: the fixed count follows.
        int fixes = 0;
        for (int v = 0; v < fFixedCols && v < VisibleColCount(); ++v)
            ++fixes;
        // Fixed columns need at least one column left to scroll, so a count that takes in all the
        // columns becomes 0: with three columns and three fixed, none stays fixed.
        SetFixedCols(fixes >= ColCount() ? 0 : fixes);
        return true;
    }
    return tZ72GridAbstracte::event(e);
}

// --- Data source ---

dal::Connection* tZ72DBGrid::Connection() const
{
    return fModel->Connexio();
}

void tZ72DBGrid::SetConnection(dal::Connection* connexio)
{
    fModel->SetConnexio(connexio);
}

QString tZ72DBGrid::NomTaula() const
{
    return fModel->NomTaula();
}

void tZ72DBGrid::SetNomTaula(const QString& valor)
{
    fModel->SetNomTaula(valor);
    // For this one table, compared without regard to case, the key is set here as well; other
    // names leave the key fields as they were.
    if (valor.compare(QLatin1String("LQGAR_VIEW"), Qt::CaseInsensitive) == 0)
        SetKeyFieldNames(QStringLiteral("REGISTRE"));
}

QString tZ72DBGrid::SQL() const
{
    return fModel->SQL();
}

void tZ72DBGrid::SetSQL(const QString& valor)
{
    fModel->SetSQL(valor);
}

QString tZ72DBGrid::KeyFieldNames() const
{
    return fModel->CampsClau().join(QLatin1Char(';'));
}

void tZ72DBGrid::SetKeyFieldNames(const QString& valor)
{
    // Empty pieces are skipped and spaces trimmed: "A; B;;C" gives the three fields A, B and C.
    QStringList camps;
    for (const QString& c : valor.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        camps << c.trimmed();
    fModel->SetCampsClau(camps);
}

bool tZ72DBGrid::Active() const
{
    return fModel->Active();
}

bool tZ72DBGrid::SetActive(bool valor)
{
    // The owner's extra filters and their parameters are plain members of the grid, so they are
    // handed to the model again before it opens. The columns are laid out before that too, because
    // AplicaColWidthsiTitols is what gives the model its field names.
    fModel->SetFiltresAfegits(FiltreAfegit, FiltreAfegit2, ParametresAfegits);
    if (valor)
        AplicaColWidthsiTitols(-1);
    const bool ok = fModel->SetActive(valor);
    // An open that succeeds with no rows still returns true; there is just no row to focus.
    if (ok && valor && fModel->rowCount() > 0)
        SetFilaActiva(0);
    return ok;
}

void tZ72DBGrid::Refresca()
{
    // Key and column are read before the refresh, since row numbers may mean other records
    // afterwards. If the key is no longer found, the focus falls back to the first row, or to none
    // when the result is empty.
    const QVariantList clau = ObteClauRegistreActual();
    const int col = std::max(0, fVista->currentIndex().column());
    fModel->SetFiltresAfegits(FiltreAfegit, FiltreAfegit2, ParametresAfegits);
    fModel->Refresca();
    const int fila = clau.isEmpty() ? -1 : fModel->FilaDeClau(clau);
    SetFilaActiva(fila >= 0 ? fila : (fModel->rowCount() > 0 ? 0 : -1), col);
}

// --- Columns ---

int tZ72DBGrid::ColCount() const
{
    return fModel->columnCount();
}

// Grows the column list with empty field names or cuts it from the end. fCampsPropietats and
// fOrdenable are kept at the same length, because they are indexed by column; new columns cannot
// be sorted until AplicaColWidthsiTitols reads their properties.
void tZ72DBGrid::SetColCount(int n)
{
    QStringList camps = fModel->Camps();
    while (camps.size() < n)
        camps << QString();
    while (camps.size() > n)
        camps.removeLast();
    fCampsPropietats = camps;
    while (fOrdenable.size() < n)
        fOrdenable << false;
    while (fOrdenable.size() > n)
        fOrdenable.removeLast();
    fModel->SetCamps(camps);
}

void tZ72DBGrid::SetFixedCols(int n)
{
    // The count refers to visual positions from the left, not to model columns, so a column
    // becomes fixed or free when the user moves it across the limit.
    fFixedCols = std::clamp(n, 0, ColCount());
    fVista->viewport()->update();
    fVista->horizontalHeader()->viewport()->update();
    actualitzaVistaFixa();
}

int tZ72DBGrid::AmpladaColumnesFixes() const
{
    int ample = 0;
    const QHeaderView* h = fVista->horizontalHeader();
    // A hidden column still takes up one of the fixed positions but adds no width: with two fixed
    // positions, one of 60 pixels and one hidden, the result is 60.
    for (int v = 0; v < fFixedCols && v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (!fVista->isColumnHidden(c))
            ample += fVista->columnWidth(c);
    }
    return ample;
}

// The fixed columns are a second view laid over the left of the main one, on the same model
// and selection: it never scrolls sideways, and scrolls up and down with the main view.
void tZ72DBGrid::actualitzaVistaFixa()
{
    if (fFixedCols <= 0 || ColCount() <= 0) {
        if (fVistaFixa)
            fVistaFixa->hide();
        // Without an overlay no pixel correction is needed in scrollTo, so the main view goes back
        // to scrolling by whole columns.
        fVista->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
        return;
    }
    if (!fVistaFixa) {
        auto* fixa = new VistaDBGrid(this);
        // The constructor needs the grid, but the overlay has to live inside the main view, so it
        // changes parent here; its geometry below is therefore in the main view's coordinates.
        fixa->setParent(fVista);
        fixa->setHorizontalHeader(new TitolsDBGrid(this));
        // The model has to come before the shared selection model: setModel installs a new
        // selection model of its own, and setSelectionModel requires one that works on the same
        // model. Sharing it makes focus and selection the same in both views.
        fixa->setModel(fModel);
        fixa->setSelectionModel(fVista->selectionModel());
        fixa->setItemDelegate(fVista->itemDelegate());
        fixa->setFrameShape(QFrame::NoFrame);
        fixa->verticalHeader()->hide();
        fixa->setFocusPolicy(Qt::NoFocus);
        fixa->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        fixa->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        fixa->setGridStyle(Qt::SolidLine);
        fixa->setFont(fVista->font());
        fixa->horizontalHeader()->setHighlightSections(false);
        fixa->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        connect(fixa->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, fixa](int col) {
            clicTitol(col, static_cast<TitolsDBGrid*>(fixa->horizontalHeader())->Modificadors.testFlag(Qt::ControlModifier));
        });
        // The two bars drive each other without looping, because setValue emits valueChanged only
        // when the value really changes.
        connect(fVista->verticalScrollBar(), &QAbstractSlider::valueChanged, fixa->verticalScrollBar(),
                &QAbstractSlider::setValue);
        connect(fixa->verticalScrollBar(), &QAbstractSlider::valueChanged, fVista->verticalScrollBar(),
                &QAbstractSlider::setValue);
        // These signals come from the main header alone. The widths set on the overlay's header
        // further down are not connected back, so the update does not call itself through them.
        connect(fVista->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { actualitzaVistaFixa(); });
        connect(fVista->horizontalHeader(), &QHeaderView::geometriesChanged, this, [this] { actualitzaVistaFixa(); });
        fVistaFixa = fixa;
    }
    // VistaDBGrid::scrollTo moves the bar by a number of pixels to clear the fixed columns, which
    // only makes sense when the bar counts pixels.
    fVista->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView* h = fVista->horizontalHeader();
    QHeaderView* hf = fVistaFixa->horizontalHeader();
    fVistaFixa->setSelectionBehavior(fVista->selectionBehavior());
    fVistaFixa->setShowGrid(fVista->showGrid());
    fVistaFixa->verticalHeader()->setDefaultSectionSize(fVista->verticalHeader()->defaultSectionSize());
    // Repeats the main header's order from left to right. Each move brings a section from a later
    // position into position v, so those already placed before it stay put. The columns beyond the
    // fixed count are hidden in the overlay, not removed, since both views share the model.
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (hf->visualIndex(c) != v)
            hf->moveSection(hf->visualIndex(c), v);
        fVistaFixa->setColumnHidden(c, v >= fFixedCols || fVista->isColumnHidden(c));
        fVistaFixa->setColumnWidth(c, fVista->columnWidth(c));
    }
    hf->setFixedHeight(h->height());
    const int ample = AmpladaColumnesFixes();
    // As wide as the fixed columns and as tall as the header plus the viewport, so that it covers
    // the same titles and rows of the main view exactly.
    fVistaFixa->setGeometry(fVista->frameWidth(), fVista->frameWidth(), ample,
                            fVista->viewport()->height() + h->height());
    // The bars are linked only for later changes, so a newly made or newly shown overlay needs the
    // current position set by hand.
    fVistaFixa->verticalScrollBar()->setValue(fVista->verticalScrollBar()->value());
    fVistaFixa->show();
    fVistaFixa->raise();
}

void tZ72DBGrid::recalculaBandes()
{
    // Runs after each model reset: a result with fewer columns lowers the fixed count, which is
    // not raised again here if the columns come back.
    fFixedCols = std::min(fFixedCols, ColCount());
}

void tZ72DBGrid::SetOpcions(tZ72DBGridOpcions valor)
{
    // The whole set is replaced: an option that is absent from the argument is switched off, both
    // in the view and in the model.
    fOpcions = valor;
    const bool fila = valor.testFlag(todbGrid_CursorLineaEntera);
    fVista->setSelectionBehavior(fila ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    fVista->setSelectionMode(QAbstractItemView::SingleSelection);
    fVista->horizontalHeader()->setSectionResizeMode(valor.testFlag(todbGrid_PermetCanviarTamanyColumnes)
                                                         ? QHeaderView::Interactive
                                                         : QHeaderView::Fixed);
    fVista->horizontalHeader()->setSectionsMovable(valor.testFlag(todbGrid_PermetMoureColumnes));
    fVista->horizontalHeader()->setSectionsClickable(valor.testFlag(todbGrid_PermetOrdenarColumnes));
    fModel->PostRetardat = valor.testFlag(todbGrid_PostRetardat);
    // Whole-row mode has no cell editing, as MostraEditor and VistaKeyDown also check, so an
    // editor left from the other mode must not stay on screen.
    if (fila && fInplaceDBEdit)
        fInplaceDBEdit->hide();
}

int tZ72DBGrid::ColWidths(int columna) const
{
    if (columna < 0 || columna >= ColCount())
        return 0;
    return fVista->columnWidth(columna);
}

void tZ72DBGrid::SetMostraScrollBarHotitzontal(bool valor)
{
    fVista->setHorizontalScrollBarPolicy(valor ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void tZ72DBGrid::SetColor(TColor valor)
{
    tZ72GridAbstracte::SetColor(valor);
    update();
    fVista->horizontalHeader()->viewport()->update();
}

// Reads the properties of one column, or of all of them when the argument is negative, and sets
// visibility, field, title and width from them. It runs on each resize as well, so the widths are
// then taken from the properties again. The automatic column gets its final width only in a full
// pass, because that needs the sum of the others.
void tZ72DBGrid::AplicaColWidthsiTitols(int parColumna)
{
    if (ColCount() == 0)
        return;
    const QString nomTaula = NomTaulaSegonsNomTaulaoSQL();
    const tZ72DefTaula* taula = nullptr;
    if (ExisteixGLOB() && GLOB().ThreadPrincipal) {
        const int n = GLOB().ThreadPrincipal->QuinaTaulaEs(nomTaula);
        if (n >= 0)
            taula = &GLOB().ThreadPrincipal->Taules.at(size_t(n));
    }
    // Titles are measured in bold when columns can be moved, because PintaTitolColumna draws the
    // title of a fixed column in bold and any column may end up in that part.
    const QFontMetrics fm(fontPR9(fOpcions.testFlag(todbGrid_PermetMoureColumnes)));
    QStringList camps = fModel->Camps();
    while (fOrdenable.size() < camps.size())
        fOrdenable << false;
    while (fCampsPropietats.size() < camps.size())
        fCampsPropietats << QString();
    int suma = 0;
    int automatica = -1;
    const int primera = parColumna < 0 ? 0 : parColumna;
    const int ultima = parColumna < 0 ? ColCount() - 1 : std::min(parColumna, ColCount() - 1);
    for (int c = primera; c <= ultima; ++c) {
        // Empty key and value lists ask about the column as a whole, with no row, so the owner's
        // handler must accept them.
        const tZ72GridPropietatsCelda p = ObtePropietatsDBCelda(c, {}, {});
        if (p.AmpladaAutomatica)
            automatica = c;
        if (!p.Visible)
            fVista->setColumnHidden(c, true);
        fOrdenable[c] = p.Ordenable == tZ72Co_Si || p.Ordenable == tZ72Co_Especial;
        fCampsPropietats[c] = p.CampTaula;
        // A name with an asterisk stays in fCampsPropietats but reaches the model as an empty
        // field. PintaCelda takes an empty field as a calculated column and gets its text from
        // OnCalculaCamps.
        camps[c] = p.CampTaula.contains(QLatin1Char('*')) ? QString() : p.CampTaula;
        QString titol;
        if (p.TitolNumIdioma > 0) {
            QString text, hint;
            Idioma().LlegeixTextiHintSeparats(p.TitolNumIdioma, text, hint);
            titol = hint.isEmpty() ? text : hint;
            // A text the catalogue lacks reads as its own number; the owner's own title says
            // more (never while the ids are shown on purpose).
            const QString llegit = titol.trimmed();
            if (!p.TitolText.isEmpty() && Idioma().MostraIDEnllocLang() == 0
                && (llegit.isEmpty() || llegit == QString::number(p.TitolNumIdioma)))
                titol = p.TitolText;
        } else {
            // Without a title number, the title comes from the table definition when the field is
            // one of its regular ones. An unknown table, an unknown field or an extra field uses
            // the owner's title, or the field name if there is none.
            const int pos = taula ? taula->DefCamps.IndexOf(p.CampTaula) : -1;
            if (!taula || pos < 0 || (taula->DefCamps.PotTenirCampsExtra && pos >= taula->DefCamps.NumCampsNoExtra)) {
                titol = p.TitolText.isEmpty() ? p.CampTaula : p.TitolText;
            } else {
                QString text, hint;
                // Field titles follow the table's own number in the catalogue: with
                // TitolFitxeriCamps at 500, the field in position 2 has text 503.
                Idioma().LlegeixTextiHintSeparats(taula->TitolFitxeriCamps + pos + 1, text, hint);
                titol = hint.isEmpty() ? text : hint;
            }
        }
        fModel->SetTitol(c, titol);
        int w;
        if (p.AmpladaPixelsForcada != 0)
            w = p.AmpladaPixelsForcada == -1000 ? 0 : p.AmpladaPixelsForcada;
        else
            w = std::max(p.CalculaWidth(), fm.horizontalAdvance(titol) + 26);
        if (!p.AmpladaAutomatica && p.Visible)
            suma += w;
        fVista->setColumnWidth(c, w);
    }
    // The fields are sent only if they changed, so an ordinary resize does not touch the data.
    // When they did change, a model that was open is activated again with the new list.
    if (camps != fModel->Camps()) {
        const bool actiu = fModel->Active();
        fModel->SetCamps(camps);
        if (actiu)
            fModel->SetActive(true);
    }
    if (parColumna < 0 && automatica >= 0) {
        // The automatic column takes what the other visible ones leave. In a grid 400 wide with a
        // bar of 17 and 250 in other columns it gets 396 - 17 - 250 = 129; it never goes below 0.
        // If several columns ask for it, the last one wins.
        const int ample = fVista->viewport()->width() > 0 ? width() - 4 : width();
        fVista->setColumnWidth(automatica,
                               std::max(0, ample - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - suma));
    }
}

// --- Cells and rows ---

tZ72GridPropietatsCelda tZ72DBGrid::ObtePropietatsDBCelda(int parCol, const QList<QVariant>& parValorsClau,
                                                          const QList<QVariant>& parValorsColumnes)
{
    tZ72GridPropietatsCelda p;
    p.Inicialitza(nullptr);
    // Defaults go in before the owner's callback, which can change any of them, and CalculaValors
    // works out the derived values afterwards from the result.
    p.Ordenable = tZ72Co_Si;
    if (OnObtePropietatsDBCelda)
        OnObtePropietatsDBCelda(this, p, parCol, parValorsClau, parValorsColumnes);
    p.CalculaValors();
    return p;
}

tZ72GridPropietatsCelda tZ72DBGrid::ObtePropietatsDBCelda(int parCol)
{
    const int fila = FilaActiva();
    return ObtePropietatsDBCelda(parCol, fModel->ClauFila(fila), fModel->ValorsFila(fila));
}

tZ72GridPropietatsCelda tZ72DBGrid::ObtePropietatsZonaBuida(int parCol)
{
    return ObtePropietatsDBCelda(parCol, {}, {});
}

QVariant tZ72DBGrid::ObteValorDBFilaActiva(int parCol, int parFila) const
{
    // A column out of range gives an invalid value instead of reaching the model. A negative row
    // stands for the focused one, here and in GravaValorDBFilaActiva.
    if (parCol < 0 || parCol >= ColCount())
        return QVariant();
    return fModel->Valor(parFila < 0 ? FilaActiva() : parFila, parCol);
}

void tZ72DBGrid::GravaValorDBFilaActiva(int parCol, const QVariant& parValor, int parFila)
{
    if (parCol < 0 || parCol >= ColCount())
        return;
    fModel->GravaValor(parFila < 0 ? FilaActiva() : parFila, parCol, parValor);
}

QVariantList tZ72DBGrid::ObteClauRegistreActual() const
{
    const int fila = FilaActiva();
    return fila < 0 ? QVariantList() : fModel->ClauFila(fila);
}

int tZ72DBGrid::ColumnaActiva() const
{
    const QModelIndex i = fVista->currentIndex();
    // This is the position on screen, not the model's column; the two differ once columns have
    // been moved.
    return i.isValid() ? fVista->horizontalHeader()->visualIndex(i.column()) : -1;
}

int tZ72DBGrid::FilaActiva() const
{
    const QModelIndex i = fVista->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void tZ72DBGrid::SetFilaActiva(int fila, int columna)
{
    // A row outside the model, -1 included, clears the focus; callers use this when there is
    // nothing to select.
    if (fila < 0 || fila >= fModel->rowCount()) {
        fVista->setCurrentIndex(QModelIndex());
        return;
    }
    // A negative column keeps the current one. A hidden column cannot hold the focus, so the first
    // visible one takes its place.
    if (columna < 0)
        columna = std::max(0, fVista->currentIndex().column());
    if (fVista->isColumnHidden(columna))
        columna = ColIndex(0);
    fVista->setCurrentIndex(fModel->index(fila, columna));
}

// Counts the visible columns in screen order. With model columns 2, 0, 1 from left to right and 0
// hidden, visible index 0 is column 2, index 1 is column 1, and index 2 gives -1.
int tZ72DBGrid::DonaIndexDeIndexVisible(int parVisibleIndexColumna) const
{
    int v = 0;
    for (int pos = 0; pos < ColCount(); ++pos) {
        const int c = fVista->horizontalHeader()->logicalIndex(pos);
        if (fVista->isColumnHidden(c))
            continue;
        if (v++ == parVisibleIndexColumna)
            return c;
    }
    return -1;
}

int tZ72DBGrid::VisibleColCount() const
{
    int n = 0;
    for (int c = 0; c < ColCount(); ++c)
        n += fVista->isColumnHidden(c) ? 0 : 1;
    return n;
}

int tZ72DBGrid::ColIndex(int parVisibleIndex) const
{
    // Unlike DonaIndexDeIndexVisible, an index that is not there gives column 0, so the result
    // cannot be used to detect a missing column.
    const int c = DonaIndexDeIndexVisible(parVisibleIndex);
    return c < 0 ? 0 : c;
}

int tZ72DBGrid::VisibleColIndex(int parColIndex) const
{
    // The inverse of ColIndex. A hidden or out-of-range column also gives 0, the same answer as
    // for the first visible column.
    if (parColIndex < 0 || parColIndex >= ColCount() || fVista->isColumnHidden(parColIndex))
        return 0;
    int v = 0;
    for (int pos = 0; pos < fVista->horizontalHeader()->visualIndex(parColIndex); ++pos)
        v += fVista->isColumnHidden(fVista->horizontalHeader()->logicalIndex(pos)) ? 0 : 1;
    return v;
}

QString tZ72DBGrid::ObteValorCamp(int parCol, int ARecordIndex)
{
    // The callback receives the stored text and may replace it, whereas DonaTextCampCalculat
    // starts from an empty text.
    QString text = textValor(fModel->Valor(ARecordIndex, parCol));
    if (OnCalculaCamps)
        OnCalculaCamps(this, parCol, fModel->ValorsFila(ARecordIndex), text);
    return text;
}

QString tZ72DBGrid::DonaLlistaColumnes(const QString& parSeparador) const
{
    return fModel->Camps().join(parSeparador);
}

QString tZ72DBGrid::DonaLlistaColumnesVisiblesPantalla(const QString& parSeparador) const
{
    QStringList camps;
    for (int c = 0; c < ColCount(); ++c) {
        if (fVista->isColumnHidden(c))
            continue;
        const int x = fVista->columnViewportPosition(c);
        // A column counts when its left edge is on screen: one cut off at the left is left out,
        // one cut off at the right is included. The list follows the model's column order, not the
        // order on screen.
        if (x >= 0 && x < fVista->viewport()->width())
            camps << fModel->Camps().at(c);
    }
    return camps.join(parSeparador);
}

int tZ72DBGrid::CalculaGridWidth() const
{
    int suma = 0;
    for (int c = 0; c < ColCount(); ++c)
        suma += fVista->isColumnHidden(c) ? 0 : fVista->columnWidth(c);
    // The view sits 2 pixels inside the grid's border, with its vertical bar always shown. Its
    // own sizes are not asked: a grid not shown yet has not laid its viewport out.
    const int barra = fVista->verticalScrollBar()->sizeHint().width();
    const int titolsFiles = fVista->verticalHeader()->isVisibleTo(fVista) ? fVista->verticalHeader()->width() : 0;
    return suma + 4 + 2 * fVista->frameWidth() + titolsFiles +
           std::max(barra, style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void tZ72DBGrid::CentraView()
{
    const int alt = std::max(1, fVista->verticalHeader()->defaultSectionSize());
    // Two thirds of the rows that fit: a viewport of 360 with rows of 18 holds 20, so t is 13. The
    // bar advances by that amount when the focused row is beyond it.
    const int t = (2 * (fVista->viewport()->height() / alt)) / 3;
    const int superior = fVista->rowAt(0);
    if (FilaActiva() > t && superior >= 0)
        fVista->verticalScrollBar()->setValue(fVista->verticalScrollBar()->value() + t);
}

void tZ72DBGrid::SetDefaultRowHeight(int parRowHeigth)
{
    fVista->verticalHeader()->setDefaultSectionSize(parRowHeigth);
}

QString tZ72DBGrid::NomTaulaSegonsNomTaulaoSQL() const
{
    return NomTaula().isEmpty() ? NomTaulaDeSQL(SQL()) : NomTaula();
}

// --- Search ---

bool tZ72DBGrid::IniciaBusqueda(tZ72Opcions& parOpcions)
{
    // A search exists only if the owner has set the handlers; without one, this and the two
    // following queries answer false.
    return OnDBGRIDBuscaEdGlo_IniciaBusqueda && OnDBGRIDBuscaEdGlo_IniciaBusqueda(this, parOpcions);
}

bool tZ72DBGrid::ContinuaBusqueda(bool parCapEndavant)
{
    return OnDBGRIDBuscaEdGlo_ContinuaBusqueda && OnDBGRIDBuscaEdGlo_ContinuaBusqueda(this, parCapEndavant);
}

bool tZ72DBGrid::EstaBuscant()
{
    return OnDBGRIDBuscaEdGlo_EstaBuscant && OnDBGRIDBuscaEdGlo_EstaBuscant(this);
}

void tZ72DBGrid::CancelaBusqueda()
{
    if (OnDBGRIDBuscaEdGlo_CancelaBusqueda)
        OnDBGRIDBuscaEdGlo_CancelaBusqueda(this);
}

void tZ72DBGrid::AplicaFiltre(const QList<tZ72ConficioFiltreBusca>& parFiltres)
{
    AplicaFiltre(parFiltres, tobcf_or, {});
}

void tZ72DBGrid::AplicaFiltre(const QList<tZ72ConficioFiltreBusca>& parFiltres1,
                              tZ72OperadorBooleaCondicioFiltre parOperadorBoolea,
                              const QList<tZ72ConficioFiltreBusca>& parFiltres2)
{
    // The owner's extra filters are renewed first, so that the search filter is applied together
    // with their present values.
    fModel->SetFiltresAfegits(FiltreAfegit, FiltreAfegit2, ParametresAfegits);
    fModel->SetFiltre(ConstrueixFiltre(parFiltres1, parOperadorBoolea, parFiltres2, fModel->Camps()));
    if (fModel->rowCount() > 0)
        SetFilaActiva(0);
}

// --- Sort ---

QString tZ72DBGrid::ColumnesOrdenades() const
{
    QStringList parts;
    for (const auto& o : fOrdre)
        parts << (o.second ? QStringLiteral("-") : QString()) + QString::number(o.first);
    return parts.join(QLatin1Char(','));
}

void tZ72DBGrid::SetColumnesOrdenades(const QString& valor)
{
    // A search window keeps the row whose key is the focused row's first column.
    QVariantList clau;
    // Both keys have to be read while the old order is still in force, since the focused row may
    // be another record once the order changes.
    if (EstaDinsFinestraBuscar && FilaActiva() >= 0)
        clau = {ObteValorDBFilaActiva(0)};
    const QVariantList clauCompleta = ObteClauRegistreActual();
    CanviaOrdreSenseLocalitzar(valor);
    int fila = -1;
    if (EstaDinsFinestraBuscar) {
        // The first column's value is tried first, then the full key. Outside a search window
        // neither is used and the focus goes to the first row.
        if (!clau.isEmpty())
            fila = fModel->FilaDeClau(clau);
        if (fila < 0 && !clauCompleta.isEmpty())
            fila = fModel->FilaDeClau(clauCompleta);
    }
    SetFilaActiva(fila >= 0 ? fila : (fModel->rowCount() > 0 ? 0 : -1));
}

// Reads the format that ColumnesOrdenades writes: column numbers separated by commas, with a minus
// for descending. With five columns, "2,-0,2,9" gives column 2 ascending and column 0 descending;
// the repeated 2 and the out-of-range 9 are ignored.
void tZ72DBGrid::CanviaOrdreSenseLocalitzar(const QString& valor)
{
    fOrdre.clear();
    for (const QString& peca : (valor + QLatin1Char(',')).split(QLatin1Char(','))) {
        const QString t = peca.trimmed();
        if (t.isEmpty())
            continue;
        bool ok = false;
        const int n = t.toInt(&ok);
        if (!ok || std::abs(n) >= ColCount())
            continue;
        bool jaHi = false;
        for (const auto& o : fOrdre)
            jaHi = jaHi || o.first == std::abs(n);
        // Zero has no sign as an integer, so descending order on column 0 is recognised from the
        // text "-0".
        if (!jaHi)
            fOrdre << qMakePair(std::abs(n), n < 0 || t == QLatin1String("-0"));
    }
    aplicaOrdre(false);
}

void tZ72DBGrid::aplicaOrdre(bool mantenirFila)
{
    const QVariantList clau = mantenirFila ? ObteClauRegistreActual() : QVariantList();
    // Taken before the model changes its order, since the current index may not survive that. If
    // there was none it is -1, which SetFilaActiva accepts.
    const int col = fVista->currentIndex().column();
    QList<tZ72DBGridOrdre> ordre;
    for (const auto& o : fOrdre) {
        const QString camp = fModel->Camps().value(o.first);
        // A search window orders texts without regard to case on every engine, which lets its
        // typed search read the page through the case-free search index.
        const bool senseMajuscules = EstaDinsFinestraBuscar && ObtePropietatsDBCelda(o.first, {}, {}).Tipus == tCaracter;
        // A calculated column has no field to sort by, so it adds nothing to the order given to
        // the model, though it stays in fOrdre.
        if (!camp.isEmpty())
            ordre << tZ72DBGridOrdre{camp, o.second, senseMajuscules};
    }
    fModel->SetOrdre(ordre);
    fVista->horizontalHeader()->viewport()->update();
    if (mantenirFila) {
        const int fila = clau.isEmpty() ? -1 : fModel->FilaDeClau(clau);
        SetFilaActiva(fila >= 0 ? fila : (fModel->rowCount() > 0 ? 0 : -1), col);
        if (fila >= 0)
            fVista->scrollTo(fVista->currentIndex(), QAbstractItemView::PositionAtCenter);
    }
}

void tZ72DBGrid::clicTitol(int col, bool afegeix)
{
    if (!fOpcions.testFlag(todbGrid_PermetOrdenarColumnes) || !fOrdenable.value(col))
        return;
    // Ctrl+click: a column already in the order turns round where it stands; another one is
    // added after the others (at most three). A plain click sorts by that column alone.
    constexpr int kMaxColumnesOrdre = 3;
    for (auto& o : fOrdre) {
        if (o.first != col)
            continue;
        if (afegeix) {
            o.second = !o.second;
        } else {
            // This replaces the list that the loop is walking, so the reference o must not be used
            // again; the return below ends the loop in time.
            fOrdre = {qMakePair(col, !o.second)};
        }
        aplicaOrdre(true);
        return;
    }
    if (afegeix && !fOrdre.isEmpty()) {
        // With columns 1, 3 and 4 already in the order, Ctrl+click on 5 gives 1, 3, 5: the newest
        // column takes the last place and the leading ones keep theirs.
        if (fOrdre.size() >= kMaxColumnesOrdre)
            fOrdre.removeLast();
        fOrdre << qMakePair(col, false);
    } else {
        fOrdre = {qMakePair(col, false)};
    }
    aplicaOrdre(true);
}

// --- Painting ---

void tZ72DBGrid::PintaTitolColumna(QPainter& p, const QRect& rect, int col)
{
    PintaCeldaFixa(p, rect, fColor);
    const tZ72GridPropietatsCelda prop = ObtePropietatsDBCelda(col, {}, {});
    // 0 stands for unsorted, 1 for ascending and 2 for descending. It stays 0 when sorting is not
    // permitted, even if fOrdre holds the column.
    int ordre = 0;
    if (fOpcions.testFlag(todbGrid_PermetOrdenarColumnes)) {
        for (const auto& o : fOrdre) {
            if (o.first == col)
                ordre = o.second ? 2 : 1;
        }
    }
    const bool fixa = fVista->horizontalHeader()->visualIndex(col) < fFixedCols;
    PintaTitolColumnaReixa(p, rect, fColor, fModel->headerData(col, Qt::Horizontal).toString(),
                           prop.AlineacioEfectiva(), ordre, false, fixa, fontPR9(fixa));
}

QString tZ72DBGrid::DonaTextCampCalculat(int col, int fila)
{
    QString text;
    if (OnCalculaCamps)
        OnCalculaCamps(this, col, fModel->ValorsFila(fila), text);
    return text;
}

void tZ72DBGrid::PintaCelda(QPainter& p, const QRect& rect, int fila, int col, bool seleccionada)
{
    const QVariantList valors = fModel->ValorsFila(fila);
    const QVariantList clau = fModel->ClauFila(fila);
    // The owner is asked before anything is painted. If it sets fet the cell is finished; if not,
    // the normal background is painted over whatever it drew.
    if (OnDrawCelda) {
        bool fet = false;
        OnDrawCelda(this, p, rect, clau, valors, fet);
        if (fet)
            return;
    }
    const tZ72GridPropietatsCelda prop = ObtePropietatsDBCelda(col, clau, valors);
    const bool fixa = fVista->horizontalHeader()->visualIndex(col) < fFixedCols;
    QColor fons, text = palette().color(QPalette::Text);
    if (seleccionada) {
        fons = palette().color(QPalette::Highlight);
        text = palette().color(QPalette::HighlightedText);
    } else {
        // clNone means that the owner chose no background: the global editing colour is used if
        // the globals exist, and white if they do not.
        const TColor c = prop.ColorFons == clNone
                             ? (ExisteixGLOB() ? TColor(GLOB().EdicioFonsColor) : clWhite)
                             : prop.ColorFons;
        fons = QColorGrid(c);
    }
    p.save();
    if (fixa && !seleccionada) {
        PintaCeldaFixa(p, rect.adjusted(0, 0, -1, -1), fColor);
    } else {
        p.fillRect(rect, fons);
    }
    QFont font = fVista->font();
    if (!prop.FontName.isEmpty())
        font.setFamily(FamiliaPantalla(prop.FontName));
    font.setBold(fixa);
    p.setFont(font);
    const QString campCol = fModel->Camps().value(col);
    const QVariant valor = fModel->Valor(fila, col);
    // Marker column: a glyph in place of the text.
    if (prop.ValorsColumnaMarca.contains(QLatin1Char(';'))) {
        // Fifteen separators are appended so that all fifteen positions can be read even from a
        // short list. With "S;N" and a value of N, the match is at n = 2, which selects that
        // marker's glyph.
        const QString llista = prop.ValorsColumnaMarca + QString(15, QLatin1Char(';'));
        const QString t = textValor(valor).trimmed();
        for (int n = 1; n <= 15; ++n) {
            const QString camp = DonaCampN(llista, n, QStringLiteral(";")).trimmed();
            if (camp.isEmpty() || camp != t)
                continue;
            const int index = IndexBitmapMarca(n);
            if (index >= 0) {
                const QPixmap& glif = DonaBitmapReixa(index);
                // Only the left half of the pixmap is drawn, centred across the cell and aligned
                // to its top.
                const int w = glif.width() / 2;
                p.drawPixmap(rect.left() + (rect.width() - w) / 2, rect.top(), glif, 0, 0, w, glif.height());
            }
            break;
        }
        p.restore();
        return;
    }
    QString mostrat = campCol.isEmpty() ? DonaTextCampCalculat(col, fila) : textValor(valor);
    // Dates replace the text obtained above. Those that are invalid or not later than the year
    // 1900 are shown as blank.
    if (valor.typeId() == QMetaType::QDate || valor.typeId() == QMetaType::QDateTime) {
        const QDate d = valor.typeId() == QMetaType::QDate ? valor.toDate() : valor.toDateTime().date();
        mostrat = d.isValid() && d.year() > 1900
                      ? d.toString(prop.DataAmbAny4Digits ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yy"))
                      : QString();
    }
    if (campCol.compare(QLatin1String("U_U_EMPRESA"), Qt::CaseInsensitive) == 0 && !mostrat.isEmpty())
        mostrat = OmpleEsquerra(mostrat, 4, QStringLiteral("0"));
    const bool numeric = prop.Tipus == tNumeric || prop.Tipus == tNumericPositiu || prop.Tipus == tMoneda;
    if (numeric) {
        // textValor writes the decimal point as a period, so it is changed to the user's separator
        // before the text is read as an amount or formatted.
        mostrat.replace(QLatin1Char('.'), DonaSeparadorDecimal());
        // A zero that should not show keeps its text but takes the colour of the background. The
        // minus sign for red is looked for here, before formatting can rewrite the text.
        if (!prop.PintarZero && !valor.isNull() && TextAMoneda(mostrat) == Money())
            text = fons;
        else if (prop.NumericsNegatiusEnVermell && mostrat.trimmed().startsWith(QLatin1Char('-')))
            text = Qt::red;
        if (prop.Formatat) {
            QString f;
            FormataTextSegonsTipus(prop.Tipus, mostrat, prop.LongitudInt(), f, true, true, prop.DecimalsInt());
            mostrat = f.trimmed();
        }
    }
    // An unselected fixed cell gets its colour last, and this replaces whichever one was chosen
    // above.
    if (fixa && !seleccionada)
        text = palette().color(QPalette::WindowText);
    p.setPen(text);
    const QRect r = rect.adjusted(2, 2, -2, -2);
    const Qt::Alignment al =
        (prop.AlineacioEfectiva() == tZ72alcDreta ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    if (MostraTextCelda(fila, col))
        p.drawText(r, int(al), mostrat);
    if (fCeldesUnides) {
        // The grid's own lines, so that none is drawn between the rows of a merged run.
        QStyleOption opcio;
        opcio.initFrom(fVista);
        const int color = fVista->style()->styleHint(QStyle::SH_Table_GridLineColor, &opcio, fVista);
        p.setPen(color != -1 ? QColor::fromRgba(QRgb(uint(color))) : fVista->palette().color(QPalette::Mid));
        p.drawLine(rect.topRight(), rect.bottomRight());
        // The bottom line is left out when the next row joins this one, so a merged run is closed
        // only under its last row.
        if (!CeldaUnidaAmbAnterior(fila + 1, col))
            p.drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    p.restore();
}

void tZ72DBGrid::SetCeldesUnides(tZ72OnCeldaUnidaAmbAnterior parFuncio)
{
    fCeldesUnides = std::move(parFuncio);
    // The view's own grid would draw a line under each row, so it is switched off while a merge
    // function is set and PintaCelda draws the lines instead. An empty function turns merging off
    // and brings the grid back.
    fVista->setShowGrid(!fCeldesUnides);
    if (fVistaFixa)
        fVistaFixa->setShowGrid(!fCeldesUnides);
    fVista->viewport()->update();
}

bool tZ72DBGrid::CeldaUnidaAmbAnterior(int fila, int col) const
{
    // The first row has nothing above it, and both rows must exist before their values are
    // compared; PintaCelda asks about fila + 1, which may lie past the end.
    if (!fCeldesUnides || fila <= 0 || !fModel->HiHaFila(fila) || !fModel->HiHaFila(fila - 1))
        return false;
    return fCeldesUnides(col, fModel->ValorsFila(fila - 1), fModel->ValorsFila(fila));
}

bool tZ72DBGrid::MostraTextCelda(int fila, int col) const
{
    // The text of a merged run appears in its first row, and also in the top row on screen, so
    // that it can still be read when the start of the run has scrolled out of view.
    return !CeldaUnidaAmbAnterior(fila, col) || fila == fVista->rowAt(0);
}

// --- Editing ---

void tZ72DBGrid::MostraEditor()
{
    const QModelIndex i = fVista->currentIndex();
    if (!i.isValid() || CursorLineaEntera())
        return;
    // A cell scrolled wholly out of view gets no editor, since there would be nowhere to place it.
    const QRect r = fVista->visualRect(i);
    if (!r.intersects(fVista->viewport()->rect()))
        return;
    if (!fInplaceDBEdit)
        fInplaceDBEdit = new tZ72InplaceDBEdit(this);
    const tZ72GridPropietatsCelda p = ObtePropietatsDBCelda(i.column());
    if (!p.Editable)
        return;
    fInplaceDBEdit->SetTipus(p.Tipus);
    fInplaceDBEdit->DataAmbAny4Digits = p.DataAmbAny4Digits;
    fInplaceDBEdit->setGeometry(r.adjusted(-2, -2, 2, 2));
    fInplaceDBEdit->Longitud = p.LongitudInt();
    fInplaceDBEdit->SetMaxLength(p.LongitudInt());
    fInplaceDBEdit->LongitudDecimals = p.DecimalsInt();
    // The editor is reused for all cells, so the previous field's validation is cleared first;
    // otherwise it would also apply to a field that has none.
    fInplaceDBEdit->ValidacioReferenciadaPerCamp = {};
    fInplaceDBEdit->CampReferenciat.clear();
    if (ExisteixGLOB() && GLOB().ThreadPrincipal) {
        const int n = GLOB().ThreadPrincipal->QuinaTaulaEs(NomTaulaSegonsNomTaulaoSQL());
        if (n >= 0) {
            const auto& camps = GLOB().ThreadPrincipal->Taules.at(size_t(n)).DefCamps;
            const int pos = camps.IndexOf(p.CampTaula);
            if (pos >= 0 && camps.Items(pos)) {
                fInplaceDBEdit->ValidacioReferenciadaPerCamp = camps.Items(pos)->FnValida;
                fInplaceDBEdit->CampReferenciat = camps.Items(pos)->NomCamp;
            }
        }
    }
    // The cell's value is loaded only if the editor was closed. Calling this on an open editor
    // keeps what the user has typed.
    if (fInplaceDBEdit->isHidden()) {
        const QVariant v = fModel->Valor(i.row(), i.column());
        QString t;
        if (v.isNull())
            t.clear();
        else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
            const QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : v.toDateTime().date();
            t = d.year() > 1900 ? d.toString(p.DataAmbAny4Digits ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yy"))
                                : QString();
        } else {
            t = textValor(v).trimmed();
            if (p.Tipus == tNumeric || p.Tipus == tNumericPositiu || p.Tipus == tMoneda)
                t.replace(QLatin1Char('.'), DonaSeparadorDecimal());
        }
        fInplaceDBEdit->SetTextSenseFormat(t);
        // Read back from the editor, not from t, so that Escape or a failed write restores exactly
        // the text that was shown at the start.
        fInplaceDBEdit->TexteInicial = fInplaceDBEdit->text();
    }
    fInplaceDBEdit->show();
    if (OnShowEditor)
        OnShowEditor(this, fInplaceDBEdit);
    fInplaceDBEdit->setFocus();
}

bool tZ72DBGrid::SortidaEditor()
{
    // True means that the caller may move on: nothing was open, the value had not changed, or it
    // was written. False means that the editor is still open with the focus in it. A nested call
    // also returns true, because closing the editor moves the focus and so comes back here through
    // focusOutEvent.
    if (!fInplaceDBEdit || fInplaceDBEdit->isHidden() || fSortint)
        return true;
    fSortint = true;
    // Clears the flag on each way out of the function; if one return left it set, later edits
    // would be closed without being committed.
    struct Guarda {
        bool& f;
        ~Guarda() { f = false; }
    } guarda{fSortint};
    const int fila = FilaActiva();
    const int col = fVista->currentIndex().column();
    QString text = fInplaceDBEdit->TextSenseFormat();
    if (fInplaceDBEdit->ValidacioReferenciadaPerCamp) {
        QString expressio;
        if (!fInplaceDBEdit->ValidacioReferenciadaPerCamp(fInplaceDBEdit->CampReferenciat, false, expressio, text,
                                                          true)) {
            fInplaceDBEdit->setFocus();
            return false;
        }
    }
    const tZ72GridPropietatsCelda p = ObtePropietatsDBCelda(col);
    const QVariant v = fModel->Valor(fila, col);
    bool admetNull = false;
    if (ExisteixGLOB() && GLOB().ThreadPrincipal) {
        const int n = GLOB().ThreadPrincipal->QuinaTaulaEs(NomTaulaSegonsNomTaulaoSQL());
        if (n >= 0) {
            const auto& camps = GLOB().ThreadPrincipal->Taules.at(size_t(n)).DefCamps;
            const int pos = camps.IndexOf(p.CampTaula);
            admetNull = pos >= 0 && camps.Items(pos) && camps.Items(pos)->Constraints == tcAdmetNull;
        }
    }
    // In a field that admits null, an empty text means null, whatever the type. It is written only
    // if the cell held something.
    if (text.isEmpty() && admetNull) {
        if (!v.isNull() && !gravaOAvisa(fila, col, QVariant())) {
            fInplaceDBEdit->setText(fInplaceDBEdit->TexteInicial);
            fInplaceDBEdit->setFocus();
            return false;
        }
        amagaEditor();
        return true;
    }
    // A null cell whose text is still empty was not changed, so no write is made.
    if (!v.isNull() || !text.isEmpty()) {
        QVariant nou;
        bool escriu = false;
        switch (p.Tipus) {
        case tNumeric:
        case tNumericPositiu:
        case tMoneda: {
            const QString anterior = textValor(v).replace(QLatin1Char('.'), DonaSeparadorDecimal());
            // Compared as amounts, so another spelling of the same number causes no write. A null
            // cell has no amount to compare, and there any text is written.
            if (v.isNull() || TextAMoneda(anterior) != TextAMoneda(text)) {
                QString t = text;
                // The order matters: periods go first and the comma becomes a period afterwards,
                // so "1.234,5" turns into "1234.5". The other way round, the decimal point would
                // be removed too.
                t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
                nou = t;
                escriu = true;
            }
            break;
        }
        case tData: {
            const QString ref = ExisteixGLOB() && GLOB().ThreadPrincipal
                                    ? FormataDataCurta(GLOB().ThreadPrincipal->DataUsuari().date())
                                    : FormataDataCurta(QDate::currentDate());
            // The typed date is completed with the user's current date as reference before it is
            // read. A text that is still no date keeps the editor open, while an empty one gives
            // an invalid date and is written as null.
            const QString completa = CompletaData(text, ref, p.DataAmbAny4Digits);
            const QDate d = DataDeText(completa);
            if (!text.isEmpty() && !d.isValid()) {
                fInplaceDBEdit->setFocus();
                return false;
            }
            const QDate anterior = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
            if (d != anterior) {
                nou = d.isValid() ? QVariant(FormataDataISO(d)) : QVariant();
                escriu = true;
            }
            break;
        }
        case tSubcompte:
            // An empty text leaves nou without a value, so null is written; the default case below
            // writes the empty text itself.
            if (text.isEmpty()) {
                escriu = !v.isNull();
            } else if (text != textValor(v).trimmed()) {
                nou = text;
                escriu = true;
            }
            break;
        default:
            if (text != textValor(v).trimmed()) {
                nou = text;
                escriu = true;
            }
        }
        if (escriu && !gravaOAvisa(fila, col, nou)) {
            fInplaceDBEdit->setText(fInplaceDBEdit->TexteInicial);
            fInplaceDBEdit->setFocus();
            return false;
        }
    }
    amagaEditor();
    return true;
}

bool tZ72DBGrid::gravaOAvisa(int fila, int col, const QVariant& valor)
{
    // The model's last error is read straight after the failed write, before another operation can
    // replace it.
    if (fModel->GravaValor(fila, col, valor))
        return true;
    MostraInformacio(fModel->LastError().message, windowTitle());
    return false;
}

void tZ72DBGrid::amagaEditor()
{
    // Hiding the focused editor would make the view take the focus as a Tab to the next cell.
    if (fInplaceDBEdit->hasFocus() || QApplication::focusWidget() == fInplaceDBEdit)
        fVista->setFocus();
    fInplaceDBEdit->hide();
}

// Looks for the next or previous editable cell, going on to the neighbouring row past either edge.
// The focus moves only when one is found: at the first or last row the search stops and the focus
// stays. With three visible columns, going forward from the last one in row 4 continues at the
// first one in row 5.
void tZ72DBGrid::AutoIncrementa(bool parEndavant)
{
    int fila = FilaActiva();
    if (fila < 0)
        return;
    const QVariantList valors = fModel->ValorsFila(fila);
    int pos = ColumnaActiva();
    const int n = VisibleColCount();

    while (true) {
        pos += parEndavant ? 1 : -1;
        if (pos >= n) {
            if (!fModel->HiHaFila(fila + 1))
                return;
            ++fila;
            pos = 0;
        } else if (pos < 0) {
            if (fila == 0)
                return;
            --fila;
            pos = n - 1;
        }
        const int col = ColIndex(pos);
            if (ObtePropietatsDBCelda(col, fModel->ClauFila(fila), valors).Editable) {
            SetFilaActiva(fila, col);
            return;
        }
    }
}

void tZ72DBGrid::DoKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    // sendEvent delivers the key at once, so an event on the stack is enough. It carries no text,
    // so VistaKeyDown cannot take it as typing and open the editor with it.
    QKeyEvent e(QEvent::KeyPress, Key, Shift);
    QCoreApplication::sendEvent(fVista, &e);
}

void tZ72DBGrid::SimulaKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    // During a search the up and down arrows go to the previous or next match; other keys act on
    // the grid as usual.
    if (EstaBuscant() && (Key == Qt::Key_Up || Key == Qt::Key_Down))
        ContinuaBusqueda(Key == Qt::Key_Down);
    else
        DoKeyDown(Key, Shift);
}

bool tZ72DBGrid::VistaKeyDown(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        AutoIncrementa(true);
        return true;
    case Qt::Key_Backspace:
        AutoIncrementa(false);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Tab:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Control:
    case Qt::Key_Shift:
        return false;  // the view's own movement
    default:
        break;
    }
    if (e->text().isEmpty() || CursorLineaEntera())
        return false;
    // Whether the editor was already open is noted before MostraEditor opens it, so that only a
    // newly opened one is emptied.
    const bool obert = fInplaceDBEdit && fInplaceDBEdit->isVisible();
    MostraEditor();
    if (!obert && fInplaceDBEdit && fInplaceDBEdit->isVisible() && e->key() != Qt::Key_Space) {
        // The first character replaces the old value: the editor is emptied and a copy of the key
        // is sent to it. TexteInicial still holds the old text, so Escape brings it back. A space
        // just opens the editor empty and is not typed into it.
        fInplaceDBEdit->setText(QString());
        QKeyEvent copia(QEvent::KeyPress, e->key(), e->modifiers(), e->text());
        QCoreApplication::sendEvent(fInplaceDBEdit, &copia);
    } else if (!obert && fInplaceDBEdit && fInplaceDBEdit->isVisible()) {
        fInplaceDBEdit->setText(QString());
    }
    // The key counts as used even when the cell is not editable; otherwise the base view would
    // start its own keyboard search with it.
    return true;
}

void tZ72DBGrid::VistaClick(int fila, int col, bool mateixaCella)
{
    Q_UNUSED(fila);
    Q_UNUSED(col);
    if (mateixaCella)
        MostraEditor();
    else if (fInplaceDBEdit && fInplaceDBEdit->isVisible() && SortidaEditor())
        amagaEditor();
}
