/*
 * Draws and runs a grid of text cells: the Model keeps the rows, the Site is the scrolling view
 * inside the grid, and tZ72StringGrid holds the focused row and column, the row selection and the
 * sort order. Keys, clicks and the wheel reach the Site, which passes them to the grid; painting
 * goes the same way, through Delegat and Capcalera back to the grid. How a cell looks and behaves
 * is asked from the owner through ObtePropietatsCelda each time it is needed. Focus moves go
 * through EnfocaFila and EnfocaColumna, which ask the PotEnfocar methods first. Code that sets
 * fRow to -1 before EnfocaFila does so to make it run in full even for the row that already has
 * the focus.
 */
#include "Z72.Controls.SGrid.h"

#include "Z72.Controls.Format.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Controls.Base.h"
#include "Z72.Controls.SGrid.Intern.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QUuid>
#include <algorithm>

using namespace sgrid_intern;

// ---- Model ----------------------------------------------------------------------------------

QVariant Model::data(const QModelIndex& index, int role) const
{
    // Only the display text is served here; colours, fonts and alignment come from the grid's own
    // painting, so other roles get an empty variant.
    if (role == Qt::DisplayRole && index.isValid())
        return Cella(index.column(), index.row());
    return QVariant();
}

void Model::PosaCella(int col, int row, const QString& valor)
{
    // A write outside the grid is dropped silently, matching Cella, which reads such a cell as an
    // empty string.
    if (row < 0 || row >= files.size() || col < 0 || col >= columnes)
        return;
    auto& f = files[row].cells;
    // New rows start with no cells at all, and Cella reads the missing ones as empty. The first
    // write widens the row: with 5 columns, writing column 3 of a new row gives it 5 cells.
    if (f.size() < columnes)
        f.resize(columnes);
    // An unchanged value returns before the signal, so it causes no repaint.
    if (f[col] == valor)
        return;
    f[col] = valor;
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i);
}

// Grows or shrinks at the end only: going from 3 rows to 5 announces the insertion of 3 to 4, and
// from 5 to 2 the removal of 2 to 4. The change must stay between the begin and end calls, since
// the view updates its own row bookkeeping from them.
void Model::PosaFiles(int n)
{
    n = qMax(0, n);
    const int actual = int(files.size());
    if (n > actual) {
        beginInsertRows(QModelIndex(), actual, n - 1);
        files.resize(n);
        endInsertRows();
    } else if (n < actual) {
        beginRemoveRows(QModelIndex(), n, actual - 1);
        files.resize(n);
        endRemoveRows();
    }
}

void Model::PosaColumnes(int n)
{
    // A negative count is taken as 0.
    n = qMax(0, n);
    if (n == columnes)
        return;
    if (n > columnes) {
        beginInsertColumns(QModelIndex(), columnes, n - 1);
        columnes = n;
        endInsertColumns();
    } else {
        beginRemoveColumns(QModelIndex(), n, columnes - 1);
        columnes = n;
        // The cut cells are really dropped, so their old text does not come back if the columns
        // are added again later. Growing needs no such loop because PosaCella widens a row when it
        // is written.
        for (auto& f : files)
            if (f.cells.size() > n)
                f.cells.resize(n);
        endRemoveColumns();
    }
}

void Model::InsereixFila(int row)
{
    // The position is clamped, so any value past the end appends and a negative one inserts at the
    // top.
    row = qBound(0, row, int(files.size()));
    beginInsertRows(QModelIndex(), row, row);
    files.insert(row, Fila());
    endInsertRows();
}

void Model::EsborraFila(int row)
{
    if (row < 0 || row >= files.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    files.removeAt(row);
    endRemoveRows();
}

// Each entry of ordre is the old index of the row that goes to that place: {2, 0, 1} puts old row
// 2 first. Rows are moved out of the old list, so ordre must name every row exactly once; a row
// left out would be lost. Selection flags travel with their rows.
void Model::Reordena(const QVector<int>& ordre)
{
    emit layoutAboutToBeChanged();
    QVector<Fila> noves;
    noves.reserve(files.size());
    for (int i : ordre)
        noves.append(std::move(files[i]));
    files = std::move(noves);
    emit layoutChanged();
}

// ---- Delegate and header --------------------------------------------------------------------

void Delegat::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The view's own state in the option is not used: the grid decides the highlight from its
    // focus and selection fields, and only the rectangle and the cell position matter here.
    fReixa->PintaCelda(*painter, option.rect, index.column(), index.row());
}

void Capcalera::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    fReixa->PintaTitolColumna(*painter, rect, logicalIndex);
}

// ---- Site -----------------------------------------------------------------------------------

namespace {

// The grids of this program by the random mark their drags carry: a drop is taken only from a grid
// that is still there, never from what another program offers.
const QString kFormatArrossegament = QStringLiteral("application/x-quorva-linies-reixa");

// The table is created on first use. Its values are QPointers, so an entry whose grid has been
// destroyed reads as null.
QHash<QByteArray, QPointer<tZ72StringGrid>>& ReixesPerMarca()
{
    static QHash<QByteArray, QPointer<tZ72StringGrid>> reixes;
    return reixes;
}

// Shared by all the grids, because the drag runs its own event loop and another grid could ask for
// a drag meanwhile.
bool gArrossegant = false;

}  // namespace

Site::Site(tZ72StringGrid* reixa) : QTableView(reixa), fReixa(reixa)
{
    setHorizontalHeader(new Capcalera(reixa, this));
    setItemDelegate(new Delegat(reixa, this));
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    // Selection, editing and Tab moves of the view are switched off because the grid keeps its own
    // focused cell and row flags; with both active there would be two cursors.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    // Rows all keep the default height, which VisibleRowCount relies on when it divides the
    // viewport height by that one value.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setMinimumSectionSize(0);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    // With tracking on, move events arrive without a pressed button, so OnMouseMove also runs
    // while the mouse only hovers.
    setMouseTracking(true);
    // Lines dragged here are offered to the owner (OnDragOver); the drag events below replace the
    // view's own model drops.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // The mark is made once for each Site and stays the same for all its drags; the destructor
    // takes it out of the table again.
    fMarca = QUuid::createUuid().toByteArray();
    ReixesPerMarca().insert(fMarca, reixa);
}

Site::~Site()
{
    ReixesPerMarca().remove(fMarca);
}

QMimeData* Site::DadesArrossegament() const
{
    auto* dades = new QMimeData;
    dades->setData(kFormatArrossegament, fMarca);
    return dades;
}

// The base class is not called, so the view's own keyboard navigation does not run beside the
// grid's.
void Site::keyPressEvent(QKeyEvent* e) { fReixa->ReixaKeyDown(e); }

void Site::mousePressEvent(QMouseEvent* e)
{
    // Any earlier drag request is cleared before the grid sees the press. The order matters: a
    // BeginDragQ8 made while the press is handled arms a new request, which clearing afterwards
    // would lose.
    fArrossegamentPendent = false;
    fPuntPremut = e->position().toPoint();
    fReixa->ReixaMouseDown(e);
}

void Site::mouseMoveEvent(QMouseEvent* e)
{
    if (fReixa->OnMouseMove)
        fReixa->OnMouseMove(fReixa, e);
    // The distance is the sum of the horizontal and vertical moves: with a threshold of 10, going
    // 6 right and 4 down from the press starts the drag.
    if (fArrossegamentPendent && e->buttons().testFlag(Qt::LeftButton)
        && (e->position().toPoint() - fPuntPremut).manhattanLength() >= fLlindar)
        Arrossega();
}

void Site::mouseReleaseEvent(QMouseEvent* e)
{
    // Without this, a request whose press ended with no move would still be pending.
    fArrossegamentPendent = false;
    e->accept();
}


void Site::PreparaArrossegament(int parLlindar)
{
    fArrossegamentPendent = true;
    // A negative threshold takes the system's drag distance; 0 starts the drag at the first move
    // with the left button down.
    fLlindar = parLlindar < 0 ? QApplication::startDragDistance() : parLlindar;
}

void Site::Arrossega()
{
    // Cleared before the drag starts, so that later mouse moves do not ask for the same drag
    // again.
    fArrossegamentPendent = false;
    if (gArrossegant)
        return;  // one drag at a time
    gArrossegant = true;
    QDrag drag(this);
    // The QDrag becomes the owner of the data created here.
    drag.setMimeData(DadesArrossegament());
    // This call returns only when the drag has ended, so gArrossegant stays set for its whole
    // duration. Copy and move are both offered, with move as the default.
    drag.exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    gArrossegant = false;
}

tZ72StringGrid* Site::OrigenAcceptat(QDropEvent* e) const
{
    // Without an OnDragOver callback the grid takes no drops at all, and data in any other format
    // is refused before the owner is asked.
    if (!fReixa->OnDragOver || !e->mimeData() || !e->mimeData()->hasFormat(kFormatArrossegament))
        return nullptr;
    // An unknown mark gives an empty pointer and a destroyed grid gives a null one, so the single
    // test below covers both.
    tZ72StringGrid* origen = ReixesPerMarca().value(e->mimeData()->data(kFormatArrossegament));
    if (!origen)
        return nullptr;
    // The event's position is relative to the viewport; the owner gets it relative to the grid,
    // the same coordinates that MouseToCell takes.
    const QPoint p = viewport()->mapTo(fReixa, e->position().toPoint());
    return fReixa->OnDragOver(fReixa, origen, p.x(), p.y()) ? origen : nullptr;
}

void Site::dragEnterEvent(QDragEnterEvent* e)
{
    if (OrigenAcceptat(e))
        e->acceptProposedAction();
    else
        e->ignore();
}

void Site::dragMoveEvent(QDragMoveEvent* e)
{
    // The owner is asked again at every move, so it can accept the drop over some rows and refuse
    // it over others.
    if (OrigenAcceptat(e))
        e->acceptProposedAction();
    else
        e->ignore();
}

void Site::dropEvent(QDropEvent* e)
{
    // The owner is asked once more at the drop point itself, so OnDragOver runs just before
    // OnDragDrop and the source is looked up again rather than remembered from the last move.
    tZ72StringGrid* origen = OrigenAcceptat(e);
    if (!origen || !fReixa->OnDragDrop) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    const QPoint p = viewport()->mapTo(fReixa, e->position().toPoint());
    fReixa->OnDragDrop(fReixa, origen, p.x(), p.y());
}

void Site::mouseDoubleClickEvent(QMouseEvent* e) { fReixa->ReixaDblClick(e); }

void Site::wheelEvent(QWheelEvent* e)
{
    // While an editor is open the wheel is swallowed, since moving the focused row would take it
    // away from the cell being edited.
    if (fReixa->MostrantInplaceEdit() || fReixa->MostrantInplaceComboBox()) {
        e->accept();
        return;
    }
    const int delta = e->angleDelta().y();
    if (delta != 0) {
        // Each wheel event becomes one Up or Down key whatever its size: a delta of 240 moves one
        // row, as 120 does. It then follows the same path as a real key.
        QKeyEvent k(QEvent::KeyPress, delta > 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        fReixa->ReixaKeyDown(&k);
    }
    // Accepted even with no vertical delta, so a parent widget does not scroll instead.
    e->accept();
}

void Site::paintEvent(QPaintEvent* e)
{
    QTableView::paintEvent(e);
    // The base class must have finished its own painting first: only then can a second painter be
    // opened on the viewport to draw the area that has no cells.
    QPainter p(viewport());
    PintaZonaBuidaReixa(p, this, fReixa, fReixa->Opcions().testFlag(toGrid_MostraLiniesH),
                        fReixa->Opcions().testFlag(toGrid_MostraLiniesV));
}

void Site::enterEvent(QEnterEvent* e)
{
    QTableView::enterEvent(e);
    if (fReixa->OnMouseEnter)
        fReixa->OnMouseEnter(fReixa);
}

void Site::leaveEvent(QEvent* e)
{
    QTableView::leaveEvent(e);
    if (fReixa->OnMouseLeave)
        fReixa->OnMouseLeave(fReixa);
}

void Site::focusOutEvent(QFocusEvent* e)
{
    QTableView::focusOutEvent(e);
    // PintaCelda chooses the highlight by whether the grid has the focus, so the whole viewport
    // must be drawn again when it is lost.
    viewport()->update();
}

void Site::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // An open editor follows its cell when the program scrolls the view (the user's scroll-bar
    // moves close it first).
    QWidget* editor = fReixa->MostrantInplaceEdit()       ? static_cast<QWidget*>(fReixa->InplaceEdit())
                      : fReixa->MostrantInplaceComboBox() ? static_cast<QWidget*>(fReixa->InplaceComboBox())
                                                          : nullptr;
    if (editor)
        editor->move(editor->pos() + QPoint(dx, dy));
}

// Works out the target row from the key, lets EnfocaFila decide whether the focus may go there,
// and then brings the row selection into line when row selection is active.
bool Site::MouVertical(QKeyEvent* e)
{
    const int n = fReixa->RowCount();
    if (n == 0)
        return false;
    int fila = fReixa->Row();
    // A page is one row less than what fits, so a row of the old page stays in sight: with 10
    // visible rows, Page Down moves 9.
    const int pagina = qMax(1, fReixa->VisibleRowCount() - 1);
    const bool ctrl = e->modifiers().testFlag(Qt::ControlModifier);
    switch (e->key()) {
    // With no focused row (-1), Up and Down both go to row 0.
    case Qt::Key_Up: fila = fila < 0 ? 0 : fila - 1; break;
    case Qt::Key_Down: fila = fila < 0 ? 0 : fila + 1; break;
    case Qt::Key_PageUp: fila = qMax(0, fila - pagina); break;
    case Qt::Key_PageDown: fila = qMin(n - 1, fila + pagina); break;
    // Home and End change the row only with Ctrl; without it the target stays equal to the current
    // row and the test below returns false.
    case Qt::Key_Home: if (ctrl) fila = 0; break;
    case Qt::Key_End: if (ctrl) fila = n - 1; break;
    default: break;
    }
    // Up on row 0 gives -1 and Down on the last row gives n; both count as no move.
    if (fila < 0 || fila >= n || fila == fReixa->Row())
        return false;
    const int anterior = fReixa->Row();
    if (!fReixa->EnfocaFila(fila))
        return false;
    // Shift extends the row selection from the anchor.
    if (fReixa->Seleccionant()) {
        const bool shift = e->modifiers().testFlag(Qt::ShiftModifier);
        if (shift && fReixa->Opcions().testFlag(toGrid_MultiSelect) && fReixa->fAncora >= 0) {
            // An anchor at 5 and the focus at 2 select rows 2 to 5 and clear the rest; the anchor
            // stays, so the range can grow or shrink with the next key. Row() is read again
            // because leaving a blank row can delete it and shift the focus. The loop may then run
            // one row past the end, which SeleccionaFila ignores.
            for (int r = 0; r < n; ++r) {
                const int a = qMin(fReixa->fAncora, fReixa->Row()), b = qMax(fReixa->fAncora, fReixa->Row());
                fReixa->SeleccionaFila(r, r >= a && r <= b);
            }
        } else {
            // Without Shift the focused row becomes the only selected one and the new anchor.
            for (int r = 0; r < n; ++r)
                fReixa->SeleccionaFila(r, r == fReixa->Row());
            fReixa->fAncora = fReixa->Row();
        }
    }
    Q_UNUSED(anterior);
    return true;
}

// Finds the next column that is shown and can take the focus in the current row; when there is
// none, the focus stays where it is.
void Site::MouHoritzontal(QKeyEvent* e)
{
    const int n = fReixa->ColCount();
    int c = fReixa->Col();
    const int pas = e->key() == Qt::Key_Left || e->key() == Qt::Key_Home ? -1 : 1;
    const bool extrem = e->key() == Qt::Key_Home || e->key() == Qt::Key_End;
    int trobat = -1;
    if (extrem) {
        // Home and End search from the far edge inwards: End starts at n - 1 and goes down, Home
        // starts at 0 and goes up, so the first hit is the outermost usable column.
        for (int i = pas > 0 ? n - 1 : 0; i >= 0 && i < n; i -= pas) {
            if (fReixa->PotEnfocarColumna(i, fReixa->Row()) && !isColumnHidden(i)) {
                trobat = i;
                break;
            }
        }
    } else {
        // Left and Right step away from the current column, skipping hidden and refused ones. With
        // no focused column (-1), Right starts at 0.
        for (int i = c + pas; i >= 0 && i < n; i += pas) {
            if (!isColumnHidden(i) && fReixa->PotEnfocarColumna(i, fReixa->Row())) {
                trobat = i;
                break;
            }
        }
    }
    if (trobat >= 0)
        fReixa->EnfocaColumna(trobat);
}

// ---- Construction ---------------------------------------------------------------------------

tZ72StringGrid::tZ72StringGrid(QWidget* parent) : tZ72GridAbstracte(parent)
{
    RebreKeyDownsDeBotonera = true;
    resize(400, 200);
    fModel = new Model(this);
    // The model asks the grid for titles, so there is one copy of them, in fColumnes.
    fModel->titol = [this](int c) { return ColTitles(c); };
    fSite = new sgrid_intern::Site(this);
    fSite->setModel(fModel);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    layout->addWidget(fSite);
    // Focus given to the grid itself lands on the Site, which is why Focused asks the Site.
    setFocusProxy(fSite);
    QFont f = font();
    f.setFamily(FamiliaPantalla(QStringLiteral("QuenterbolixFX8")));
    f.setPointSize(9);
    fSite->setFont(f);
    fSite->horizontalHeader()->setFont(f);
    // The row height follows the font: a font 15 pixels high gives rows of 20 and, below, a header
    // of 25.
    fSite->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 5);
    fSite->horizontalHeader()->setFixedHeight(QFontMetrics(f).height() + 10);
    // Must come after the Site and its model exist, because it sets up the header and asks for a
    // repaint.
    SetOpcions(OpcionsStringGridDefecte);
    connect(fSite->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { ClickCapcalera(c, QApplication::keyboardModifiers()); });
    // The vertical bar, when the grid has one, stays on screen, disabled while every row fits.
    QScrollBar* barraV = fSite->verticalScrollBar();
    connect(barraV, &QAbstractSlider::rangeChanged, barraV,
            [barraV](int minim, int maxim) { barraV->setEnabled(maxim > minim); });
    // The signal above comes only when the range changes, so the starting state is set by hand.
    barraV->setEnabled(false);
    // A scroll bar moved by the user discards the open edit.
    for (QScrollBar* sb : {fSite->verticalScrollBar(), fSite->horizontalScrollBar()})
        connect(sb, &QAbstractSlider::actionTriggered, this, [this](int) {
            // The signal comes from user moves and also from triggerAction, so FerScroll and
            // FerScrollH close the editor too; setValue does not send it, so SetTopRow leaves the
            // editor open.
            if (MostrantInplaceEdit() || MostrantInplaceComboBox())
                AmagaEditor(false);
        });
    // Entering and leaving the grid (its area or its editors) as a whole.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antic, QWidget* nou) {
        // The combo's drop-down list is a window of its own, but still part of the grid.
        auto dins = [this](QWidget* w) {
            // Climbs the parent widgets, across window borders too. A null widget, as when the
            // application loses the focus, counts as outside.
            for (; w; w = w->parentWidget())
                if (w == this)
                    return true;
            return false;
        };
        // Focus moves between the Site and an editor are inside on both sides and so cause neither
        // OnEnter nor OnExit.
        const bool eraDins = dins(antic);
        const bool esDins = dins(nou);
        if (!eraDins && esDins && OnEnter)
            OnEnter(this);
        // While the typed editor is shown, the exit is not handled here. An open combo is finished
        // before OnExit, so the owner is called after the list cell has been dealt with.
        if (eraDins && !esDins && !MostrantInplaceEdit()) {
            if (MostrantInplaceComboBox())
                FinalitzaCombo();
            RepintaView();
            if (OnExit)
                OnExit(this);
        }
    });
    connect(fSite->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        // Widths set by code, as in AplicaColWidthsiTitols, send this signal too. The editor is
        // closed rather than left over the cell's old rectangle.
        if (MostrantInplaceEdit() || MostrantInplaceComboBox())
            AmagaEditor(true);
    });
}

tZ72StringGrid::~tZ72StringGrid()
{
    // The child widgets are destroyed only after this body and may still lose the focus then.
    // Clearing the callbacks and raising the editor's flag keeps its exit handling from running
    // for a grid that is half gone.
    fDestruint = true;
    OnValidaCell = nullptr;
    OnValidaLinea = nullptr;
    if (inplaceEdit)
        inplaceEdit->fSemaforNoActualitzarReixa = true;
}

QTableView* tZ72StringGrid::Site() const { return fSite; }

// ---- Cell properties ------------------------------------------------------------------------

tZ72GridPropietatsCelda tZ72StringGrid::ObtePropietatsCelda(int parCol, int parRow)
{
    // The order matters: defaults first, then the owner's changes, then the red rule for negative
    // money, and last the derived values, which must see all of these. This runs for each painted
    // cell and for many focus tests, so the owner's callback has to be quick. The row can be a
    // number with no real row behind it, such as -1 or -2, or 0 in an empty grid.
    tZ72GridPropietatsCelda p;
    p.Inicialitza(this);
    if (OnObtePropietatsCelda)
        OnObtePropietatsCelda(this, parCol, parRow, p);
    // Only a colour the owner left unset is replaced: a money cell holding "-3" turns red, while
    // one with its own FontColor keeps it.
    if (p.FontColor == clNone && p.Tipus == tMoneda && Cells(parCol, parRow).trimmed().startsWith(u'-'))
        p.FontColor = clRed;
    p.CalculaValors();
    return p;
}

// Row -2 tells the owner that no real cell is meant; Cells reads it as empty text.
tZ72GridPropietatsCelda tZ72StringGrid::ObtePropietatsZonaBuida(int parCol) { return ObtePropietatsCelda(parCol, -2); }

bool tZ72StringGrid::EsSegonaDeCeldaCompartida(int parCol)
{
    // Row 0 speaks for the whole column. A column counts as second when it names a partner and is
    // itself not visible; the partner then draws its text, in PintaCelda.
    const tZ72GridPropietatsCelda p = ObtePropietatsCelda(parCol, 0);
    return p.ComparteixCeldaAmbColumna != -1 && !p.Visible;
}

// ---- Cells, rows, columns -------------------------------------------------------------------

QString tZ72StringGrid::Cells(int ACol, int ARow) const { return fModel->Cella(ACol, ARow); }

void tZ72StringGrid::SetCells(int ACol, int ARow, const QString& valor) { fModel->PosaCella(ACol, ARow, valor); }

int tZ72StringGrid::RowCount() const { return int(fModel->files.size()); }

void tZ72StringGrid::SetRowCount(int valor)
{
    BeginUpdate();
    fModel->PosaFiles(valor);
    // The focused row moves up to the new last row when its own was cut off, or to -1 when no rows
    // remain.
    AjustaFocusDespresEsborrar();
    EndUpdate();
}

int tZ72StringGrid::ColCount() const { return fModel->columnes; }

// Everything that refers to a column must follow the new count. Going from 5 to 3 columns drops a
// sort key on column 4, moves the focus from column 4 to 2 and leaves at most 2 fixed columns.
void tZ72StringGrid::SetColCount(int valor)
{
    valor = qMax(0, valor);
    BeginUpdate();
    fModel->PosaColumnes(valor);
    fColumnes.resize(valor);
    for (auto& o : fOrdenacio)
        if (o.first >= valor)
            o.first = -1;
    fOrdenacio.removeIf([](const QPair<int, bool>& o) { return o.first < 0; });
    if (fCol >= valor)
        fCol = valor - 1;
    if (fFixedCols > qMax(0, valor - 1))
        fFixedCols = qMax(0, valor - 1);
    // Comes last, since it reads fColumnes for every column of the new count.
    AplicaColWidthsiTitols();
    EndUpdate();
}

QString tZ72StringGrid::ColTitles(int ACol) const
{
    return ACol >= 0 && ACol < fColumnes.size() ? fColumnes[ACol].titol : QString();
}

void tZ72StringGrid::SetColTitles(int ACol, const QString& valor)
{
    if (ACol < 0 || ACol >= fColumnes.size())
        return;
    fColumnes[ACol].titol = valor;
    // Kept apart from the shown title, which AplicaColWidthsiTitols overwrites; it is the fallback
    // when the owner's properties give no title.
    fColumnes[ACol].titolPropi = valor;
    fSite->horizontalHeader()->viewport()->update();
}

int tZ72StringGrid::ColWidths(int ACol) const
{
    return ACol >= 0 && ACol < ColCount() ? fSite->columnWidth(ACol) : 0;
}

void tZ72StringGrid::SetColWidths(int ACol, int valor)
{
    if (ACol >= 0 && ACol < ColCount())
        fSite->setColumnWidth(ACol, qMax(0, valor));
}

void tZ72StringGrid::SetFixedRows(int valor)
{
    fFixedRows = qMax(0, valor);
    // Titles live in the header and not in the model, so model row 0 is the first data row. Any
    // value above 0 shows the same single header.
    fSite->horizontalHeader()->setVisible(fFixedRows > 0);
}

void tZ72StringGrid::SetFixedCols(int valor)
{
    // At least one column is always left unfixed: with 3 columns the most is 2, and with one
    // column it is 0.
    fFixedCols = qBound(0, valor, qMax(0, ColCount() - 1));
    RepintaView();
}

int tZ72StringGrid::DefaultRowHeight() const { return fSite->verticalHeader()->defaultSectionSize(); }

void tZ72StringGrid::SetDefaultRowHeight(int valor)
{
    fDefaultRowHeight = valor;
    // A value of 0 or less is remembered but leaves the height as it is.
    if (valor > 0)
        fSite->verticalHeader()->setDefaultSectionSize(valor);
}

void tZ72StringGrid::SetScrollBarsVerticals(bool valor)
{
    fScrollBarsV = valor;
    fSite->setVerticalScrollBarPolicy(valor ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void tZ72StringGrid::InsertaFila(int parRow)
{
    const int fila = parRow >= RowCount() ? RowCount() : qMax(0, parRow);
    fModel->InsereixFila(fila);
    // The focus stays on the same record: with row 4 focused, inserting at 2 or at 4 makes it row
    // 5.
    if (fRow >= fila)
        ++fRow;
    // Holds until the focus goes from one real row to another, when CanviFilaEnfocada clears it.
    fEditantNovaFilaInsertada = true;
    UsuariHaModificat = true;
}

// Keeps the focus and the anchor on their records when a row above them goes. Deleting the focused
// row itself leaves fRow unchanged, so it then names the following row; an anchor on the deleted
// row is forgotten.
void tZ72StringGrid::EsborraFilaModel(int row)
{
    fModel->EsborraFila(row);
    if (fRow > row)
        --fRow;
    if (fAncora > row)
        --fAncora;
    else if (fAncora == row)
        fAncora = -1;
    AjustaFocusDespresEsborrar();
}

void tZ72StringGrid::AjustaFocusDespresEsborrar()
{
    if (fRow >= RowCount())
        fRow = RowCount() - 1;
}

void tZ72StringGrid::EsborraFiles(int parFila1, int parFila2)
{
    BeginUpdate();
    // The same index is deleted each time because the rows below move up: for rows 2 to 4, index 2
    // goes three times. The loop also ends when that index no longer exists.
    for (int i = 0; i < parFila2 - parFila1 + 1 && parFila1 >= 0 && parFila1 < RowCount(); ++i) {
        SeleccionaFila(parFila1, false);
        EsborraFilaModel(parFila1);
        UsuariHaModificat = true;
    }
    EndUpdate();
    const int desti = parFila1 < RowCount() ? parFila1 : RowCount() - 1;
    if (desti >= 0) {
        // The flag is saved and put back rather than cleared, so that a caller that had already
        // suspended the checks keeps them suspended.
        const bool n = fNoVerificaCeldaCorrecta;
        fNoVerificaCeldaCorrecta = true;
        // With no previous row, EnfocaFila does its full work and CanviFilaEnfocada does not take
        // the old index for a blank row to delete.
        fRow = -1;
        EnfocaFila(desti);
        fNoVerificaCeldaCorrecta = n;
    }
}

void tZ72StringGrid::EsborraFilesSeleccionades()
{
    QVector<int> files;
    // Each index already allows for the rows deleted before it: selected rows 1, 3 and 4 are
    // stored as 1, 2 and 2, so they can be deleted in this order. Without a selection nothing is
    // deleted and the focused row is the one returned to.
    for (int r = 0; r < RowCount(); ++r)
        if (fModel->files[r].seleccionada)
            files.append(r - int(files.size()));
    const int primera = files.isEmpty() ? fRow : files.first();
    for (int f : files)
        EsborraFiles(f);
    // The grid is never left without a row here, so there is always one to focus below.
    if (RowCount() == 0)
        SetRowCount(1);
    const int desti = primera >= RowCount() ? RowCount() - 1 : qMax(0, primera);
    fRow = -1;
    const bool n = fNoVerificaCeldaCorrecta;
    fNoVerificaCeldaCorrecta = true;
    EnfocaFila(desti);
    fNoVerificaCeldaCorrecta = n;
    for (int r = 0; r < RowCount(); ++r)
        SeleccionaFila(r, false);
    TornaASeleccioCella();
}

bool tZ72StringGrid::EstaFilaBuida(int parRow)
{
    // A row that does not exist counts as blank.
    if (parRow < 0 || parRow >= RowCount())
        return true;
    for (int c = 0; c < ColCount(); ++c) {
        const tZ72GridPropietatsCelda p = ObtePropietatsCelda(c, parRow);
        // Hidden columns and mark columns do not count, so a row holding only marks is still
        // blank. Text of only spaces does count as content.
        if (p.Visible && p.ValorsColumnaMarca.isEmpty() && !Cells(c, parRow).isEmpty())
            return false;
    }
    // Text still in the open editor may not be in the cells yet, so it keeps the row from being
    // taken as blank and deleted.
    if (MostrantInplaceEdit() && !ValorInplaceEdit().isEmpty())
        return false;
    return true;
}

bool tZ72StringGrid::EstaReixaBuida()
{
    // A grid without rows is empty too.
    for (int r = 0; r < RowCount(); ++r)
        if (!EstaFilaBuida(r))
            return false;
    return true;
}

// Reads each column's properties for row 0, which stands for the whole column even when the grid
// has no rows, and sets visibility, title, width and whether a header click may sort it. Hidden
// columns add nothing to the width sum.
void tZ72StringGrid::AplicaColWidthsiTitols()
{
    BeginUpdate();
    int automatica = -1;
    int suma = 0;
    for (int c = 0; c < ColCount(); ++c) {
        const tZ72GridPropietatsCelda p = ObtePropietatsCelda(c, 0);
        fSite->setColumnHidden(c, !p.Visible);
        if (!p.Visible)
            continue;
        fColumnes[c].ordenable = p.Ordenable == tZ72Co_Si || p.Ordenable == tZ72Co_Especial;
        // The title is taken from the language text when there is a number for it, else from the
        // owner's text, else from what SetColTitles gave.
        fColumnes[c].titol = p.TitolNumIdioma > 0 ? Idioma().LlegeixSenseHint(p.TitolNumIdioma)
                             : !p.TitolText.isEmpty() ? p.TitolText
                                                      : fColumnes[c].titolPropi;
        if (p.AmpladaAutomatica) {
            automatica = c;
        } else {
            const int w = p.CalculaWidth();
            fSite->setColumnWidth(c, w);
            suma += w;
        }
    }
    if (automatica >= 0) {
        // The automatic column gets what the others leave: a Site 396 wide with a 16 pixel bar and
        // other columns totalling 300 leaves 80. When the others already fill the space it gets 0,
        // never a negative width.
        int ample = fSite->width() - 2 * fSite->frameWidth();
        if (fScrollBarsV)
            ample -= qMax(style()->pixelMetric(QStyle::PM_ScrollBarExtent), fSite->verticalScrollBar()->sizeHint().width());
        fSite->setColumnWidth(automatica, qMax(0, ample - suma));
    }
    EndUpdate();
}

void tZ72StringGrid::SetOpcions(tZ72StringGridOpcions valor)
{
    fOpcions = valor;
    // The grid's columns keep their own sizing and moving switched off, which these view-level
    // options do not override: the user neither resizes nor moves them.
    fSite->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fSite->horizontalHeader()->setSectionsMovable(false);
    // The whole-line cursor and the cell cursor exclude each other, and several rows can be
    // selected only with the first.
    fSeleccioCella = !valor.testFlag(toGrid_CursorLineaEntera);
    fMultiSelect = fSeleccioCella ? false : valor.testFlag(toGrid_MultiSelect);
    RepintaView();
}

// ---- Position and view ----------------------------------------------------------------------

void tZ72StringGrid::SetRow(int valor)
{
    // The open editor is closed while fRow still names its row.
    if (MostrantInplaceEdit() || MostrantInplaceComboBox())
        AmagaEditor(true);
    // Choosing the current row again thus still runs the whole focus change, and the owner hears
    // of it. A row out of range leaves the grid with no focused row.
    fRow = -1;
    if (valor >= 0 && valor < RowCount()) {
        EnfocaFila(valor);
        if (!fSeleccioCella) {
            SeleccionaFila(valor, true);
            fAncora = valor;
        }
    }
    RepintaView();
}

void tZ72StringGrid::SetCol(int valor)
{
    if (valor < 0) {
        fCol = -1;
        RepintaView();
        return;
    }
    EnfocaColumna(valor);
}

// An empty grid has no row at the top and gives 0 instead of -1.
int tZ72StringGrid::TopRow() const { return qMax(0, fSite->rowAt(0)); }

void tZ72StringGrid::SetTopRow(int valor)
{
    if (valor >= 0 && valor < RowCount())
        fSite->verticalScrollBar()->setValue(valor);
}

// The Site scrolls sideways by pixels, so this is a pixel offset; SetLeftCol takes the same unit.
int tZ72StringGrid::LeftCol() const { return fSite->horizontalScrollBar()->value(); }

void tZ72StringGrid::SetLeftCol(int valor) { fSite->horizontalScrollBar()->setValue(valor); }

int tZ72StringGrid::VisibleRowCount() const
{
    const int h = DefaultRowHeight();
    // Counts whole rows only: 205 pixels with rows of 20 give 10.
    return h > 0 ? fSite->viewport()->height() / h : 0;
}

bool tZ72StringGrid::Posiciona(int parColumna, int parFila)
{
    // Only the target cell is tested. The two moves then run with the checks off, because the
    // halfway cell, the new row with the old column, might be one that refuses the focus.
    const bool enabled = ObtePropietatsCelda(parColumna, parFila).Enabled;
    if (enabled) {
        const bool n = fNoVerificaCeldaCorrecta;
        fNoVerificaCeldaCorrecta = true;
        EnfocaFila(parFila);
        EnfocaColumna(parColumna);
        fNoVerificaCeldaCorrecta = n;
    }
    return enabled;
}

void tZ72StringGrid::BeginDragQ8(bool Immediate, int Threshold)
{
    if (Immediate)
        fSite->Arrossega();
    else
        fSite->PreparaArrossegament(Threshold);
}

void tZ72StringGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const
{
    const QPoint p = fSite->viewport()->mapFrom(this, QPoint(X, Y));
    const QModelIndex i = fSite->indexAt(p);
    // Both tests are needed: the index is invalid in the empty area, and the rectangle turns away
    // points over the header or the scroll bars.
    if (!i.isValid() || !fSite->viewport()->rect().contains(p)) {
        ACol = -1;
        ARow = -1;
        return;
    }
    ACol = i.column();
    ARow = i.row();
}

// The column is ignored: the result is the strip of the whole row across the viewport, in the
// grid's coordinates, or an empty rectangle when the row is scrolled out of sight.
QRect tZ72StringGrid::CellRect(int, int parRow) const
{
    if (parRow < 0 || parRow >= RowCount())
        return QRect();
    const int y = fSite->rowViewportPosition(parRow);
    const int h = fSite->rowHeight(parRow);
    if (y + h < 0 || y > fSite->viewport()->height())
        return QRect();
    const QPoint o = fSite->viewport()->mapTo(this, QPoint(0, y));
    return QRect(o.x(), o.y(), fSite->viewport()->width(), h);
}

QRect tZ72StringGrid::RectEdicioCelda(int parCol, int parRow) const
{
    if (parCol < 0 || parRow < 0 || parCol >= ColCount() || parRow >= RowCount())
        return QRect();
    const QRect r = fSite->visualRect(fModel->index(parRow, parCol));
    // Unlike CellRect, this is the single cell, moved from viewport to grid coordinates.
    return QRect(fSite->viewport()->mapTo(this, r.topLeft()), r.size());
}

void tZ72StringGrid::FerScroll(int parScrollCode)
{
    // The code is used directly as a QAbstractSlider action, so callers must pass those values; 1,
    // for example, is a single step forward.
    fSite->verticalScrollBar()->triggerAction(QAbstractSlider::SliderAction(parScrollCode));
}

void tZ72StringGrid::FerScrollH(int parScrollCode)
{
    fSite->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderAction(parScrollCode));
}

void tZ72StringGrid::SimulaKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // The event is handled at once, within this call, by the same method that takes real keys. Key
    // is not changed.
    QKeyEvent e(QEvent::KeyPress, Key, Shift);
    ReixaKeyDown(&e);
}

void tZ72StringGrid::SetTabStopDeSite(bool parValor)
{
    // Without the tab stop the grid is skipped by Tab but still takes the focus on a click.
    fSite->setFocusPolicy(parValor ? Qt::StrongFocus : Qt::ClickFocus);
}

// ---- Selection ------------------------------------------------------------------------------

QPoint tZ72StringGrid::Selection() const
{
    // Gives the first selected row and, counted from the number of selected rows, the last: 3 rows
    // from row 2 on give (2, 4). This describes the selection when its rows are adjacent. With
    // none selected, (-1, -2) makes last - first + 1 come to 0.
    int primera = -1, n = 0;
    for (int r = 0; r < RowCount(); ++r)
        if (fModel->files[r].seleccionada) {
            if (primera < 0)
                primera = r;
            ++n;
        }
    if (primera < 0)
        return QPoint(-1, -2);
    return QPoint(primera, primera + n - 1);
}

void tZ72StringGrid::SeleccionaFila(int parRow, bool parSeleccionada)
{
    if (parRow < 0 || parRow >= RowCount())
        return;
    // Repaints only on a real change, since callers run this over all the rows. The anchor is left
    // to the caller.
    if (fModel->files[parRow].seleccionada != parSeleccionada) {
        fModel->files[parRow].seleccionada = parSeleccionada;
        RepintaView();
    }
}

bool tZ72StringGrid::EstaFilaSeleccionada(int parRow) const
{
    // In cell mode the row flags may still be set from before but are not reported, so they are
    // not painted either.
    if (fSeleccioCella || parRow < 0 || parRow >= RowCount())
        return false;
    return fModel->files[parRow].seleccionada;
}

int tZ72StringGrid::NumFilesSeleccionades() const
{
    if (fSeleccioCella)
        return 0;
    int n = 0;
    for (const auto& f : fModel->files)
        n += f.seleccionada ? 1 : 0;
    return n;
}

void tZ72StringGrid::TornaASeleccioCella()
{
    // Goes back to what the options say; the row flags stay as they are.
    fSeleccioCella = !CursorLineaEntera();
    fMultiSelect = fSeleccioCella ? false : fOpcions.testFlag(toGrid_MultiSelect);
    RepintaView();
}

void tZ72StringGrid::IniciaSeleccioFiles()
{
    fSeleccioCella = false;
    fMultiSelect = fOpcions.testFlag(toGrid_MultiSelect);
    // Starts with just the focused row selected and anchored, dropping flags left from an earlier
    // selection.
    for (int r = 0; r < RowCount(); ++r)
        fModel->files[r].seleccionada = r == fRow;
    fAncora = fRow;
    RepintaView();
}

// ---- Focus moves ----------------------------------------------------------------------------

bool tZ72StringGrid::PotEnfocarColumna(int parCol, int parRow)
{
    // Comes before the fixed-column test, so with the checks suspended even a fixed column can
    // take the focus, and during destruction the owner is not asked.
    if (fDestruint || fNoVerificaCeldaCorrecta)
        return true;
    if (parCol < fFixedCols)
        return false;
    return ObtePropietatsCelda(parCol, parRow).Enabled;
}

// A row can take the focus when at least one of its columns is unfixed, enabled and visible, and
// when the row being left passes its validation.
bool tZ72StringGrid::PotEnfocarFila(int parRow)
{
    if (parRow == fRow) {
        AmagaEditor(true);
        return true;
    }
    if (!fNoVerificaCeldaCorrecta) {
        bool pot = false;
        auto enfocable = [&](int c) {
            const tZ72GridPropietatsCelda p = ObtePropietatsCelda(c, parRow);
            return c >= fFixedCols && p.Enabled && p.Visible;
        };
        // The current column is tried first because it is the likely one; the others are asked
        // only if it refuses.
        if (fCol >= 0 && fCol < ColCount())
            pot = enfocable(fCol);
        for (int c = 0; !pot && c < ColCount(); ++c)
            pot = enfocable(c);
        if (!pot)
            return false;
    }
    // Comes last, so the line being left is not validated for a move that could not happen anyway.
    // It runs even with the cell checks suspended.
    return ValidaLineaActual(true);
}

bool tZ72StringGrid::EnfocaFila(int parRow)
{
    if (parRow < 0 || parRow >= RowCount())
        return false;
    if (parRow == fRow)
        return true;
    if (!PotEnfocarFila(parRow))
        return false;
    // fRow changes only once nothing has refused, so a failed move leaves the focus as it was.
    const int anterior = fRow;
    fRow = parRow;
    // Keep the column when it can take the focus in the new row, else the first that can.
    if (fCol < 0 || !PotEnfocarColumna(fCol, fRow)) {
        for (int c = fFixedCols; c < ColCount(); ++c)
            if (!fSite->isColumnHidden(c) && PotEnfocarColumna(c, fRow)) {
                fCol = c;
                break;
            }
    }
    // This can delete the blank row just left and shift fRow, so the lines below use fRow, checked
    // again, and not parRow.
    CanviFilaEnfocada(anterior, fRow);
    if (fRow >= 0 && fRow < RowCount())
        fSite->scrollTo(fModel->index(fRow, qMax(0, fCol)));
    RepintaView();
    return true;
}

bool tZ72StringGrid::EnfocaColumna(int parCol)
{
    if (parCol < 0 || parCol >= ColCount())
        return false;
    if (parCol == fCol)
        return true;
    // With no focused row this asks about row -1, and the scroll below is skipped.
    if (!PotEnfocarColumna(parCol, fRow))
        return false;
    fCol = parCol;
    CanviColumnaEnfocada();
    if (fRow >= 0)
        fSite->scrollTo(fModel->index(fRow, fCol));
    RepintaView();
    return true;
}

void tZ72StringGrid::CanviFilaEnfocada(int anterior, int nova)
{
    if (anterior >= 0 && nova >= 0)
        fEditantNovaFilaInsertada = false;
    const Qt::KeyboardModifiers m = QApplication::keyboardModifiers();
    // On a grid that allows inserting, a plain move ends row selection; with Ctrl or Shift held it
    // goes on.
    if (fOpcions.testFlag(toGrid_PermetInsertar) && !(m & (Qt::ControlModifier | Qt::ShiftModifier)))
        TornaASeleccioCella();
    // Deletes the row just left when it is blank and blank rows are not allowed. Going from blank
    // row 2 to row 5 removes row 2 and makes the focused row 4; going up from 5 to 2 changes
    // nothing for fRow. A move from no row (-1) deletes nothing, and fDinsCanviFila stops a nested
    // call from deleting a second row.
    if (!fOpcions.testFlag(toGrid_PermetFilesEnBlanc) && anterior >= 0 && nova >= 0 && nova != anterior
        && !fDinsCanviFila && EstaFilaBuida(anterior)) {
        fDinsCanviFila = true;
        fModel->EsborraFila(anterior);
        if (fAncora > anterior)
            --fAncora;
        if (fRow > anterior)
            --fRow;
        if (RowCount() == 0) {
            fModel->PosaFiles(1);
            fRow = 0;
        }
        fDinsCanviFila = false;
    }
    // The callback gets the row that was left, numbered as before any deletion, or -1 when there
    // was none.
    if (nova >= 0 && OnCellSelect)
        OnCellSelect(this, fCol, anterior);
}

void tZ72StringGrid::CanviColumnaEnfocada()
{
    if (OnCellSelect) {
        OnCellSelect(this, fCol < 0 ? 0 : fCol, fRow);
        const int help = ObtePropietatsCelda(fCol, fRow).HelpContext;
        setProperty("HelpContext", help);
    }
}

// ---- Sorting --------------------------------------------------------------------------------

int tZ72StringGrid::OrdreColumna(int parCol) const
{
    // 0 means not sorted, 1 ascending, 2 descending; the header painting and ClickCapcalera both
    // go by these values.
    for (const auto& o : fOrdenacio)
        if (o.first == parCol)
            return o.second ? 2 : 1;
    return 0;
}

QString tZ72StringGrid::ColumnesOrdenades() const
{
    QStringList peces;
    // The pieces follow the sort priority: ascending by column 2, then descending by column 0,
    // gives "2,-0".
    for (const auto& o : fOrdenacio)
        peces << (o.second ? QStringLiteral("-") : QString()) + QString::number(o.first);
    return peces.join(u',');
}

void tZ72StringGrid::SetColumnesOrdenades(const QString& valor)
{
    BeginUpdate();
    fOrdenacio.clear();
    const QStringList peces = (valor + u',').split(u',');
    for (const QString& peca : peces) {
        const QString t = peca.trimmed();
        if (t.isEmpty())
            continue;
        bool ok = false;
        const int n = t.toInt(&ok);
        // Pieces that are not numbers or name a column past the end are skipped without stopping
        // the rest.
        if (!ok || qAbs(n) >= ColCount())
            continue;
        // The sign is read from the text because "-0" converts to plain 0; this way column 0 can
        // be descending too.
        const bool desc = t.startsWith(u'-');
        // A repeated column counts once, at its last place: "1,2,-1" sorts by 2 ascending, then 1
        // descending.
        fOrdenacio.removeIf([&](const QPair<int, bool>& o) { return o.first == qAbs(n); });
        fOrdenacio.append({qAbs(n), desc});
    }
    OrdenaFiles();
    EndUpdate();
    // After the new order the focus goes to the first row, whatever record is there now.
    fRow = -1;
    if (RowCount() > 0) {
        const bool nv = fNoVerificaCeldaCorrecta;
        fNoVerificaCeldaCorrecta = true;
        EnfocaFila(0);
        fNoVerificaCeldaCorrecta = nv;
    }
}

void tZ72StringGrid::ClickCapcalera(int parCol, Qt::KeyboardModifiers mods)
{
    if (parCol < 0 || parCol >= fColumnes.size() || !fColumnes[parCol].ordenable)
        return;
    // Sorting moves the rows under the editor, so it must close first; if it refuses, the order
    // stays as it was.
    if (!AmagaEditor(true))
        return;
    const int ordre = OrdreColumna(parCol);
    // A column sorted ascending turns descending, and any other state gives ascending.
    const bool desc = ordre == 1;
    if (mods.testFlag(Qt::ShiftModifier)) {
        bool trobat = false;
        // With Shift the column keeps its place among the sort keys and only turns round, or joins
        // as the last key; without Shift it becomes the only key.
        for (auto& o : fOrdenacio)
            if (o.first == parCol) {
                o.second = desc;
                trobat = true;
            }
        if (!trobat)
            fOrdenacio.append({parCol, false});
    } else {
        fOrdenacio.clear();
        fOrdenacio.append({parCol, desc});
    }
    OrdenaFiles();
}

int tZ72StringGrid::ComparaValorsCelda(int col, int recA, const QString& a, const QString& b)
{
    // Only the type is used here, so the defaults and derived values of ObtePropietatsCelda are
    // not worked out for each comparison.
    tZ72GridPropietatsCelda p;
    if (OnObtePropietatsCelda)
        OnObtePropietatsCelda(this, col, recA, p);
    if (p.Tipus == tData) {
        const QDateTime da = DataDeTextOAvui(a), db = DataDeTextOAvui(b);
        return da < db ? -1 : (da > db ? 1 : 0);
    }
    // Every type but tData is compared as text, ignoring case and in the locale's order. The
    // result is reduced to -1, 0 or 1 so that the caller can turn its sign round.
    const int r = QString::localeAwareCompare(a.toLower(), b.toLower());
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

void tZ72StringGrid::OrdenaFiles()
{
    const int n = RowCount();
    // With no sort keys the rows stay in their present order; an earlier order is not brought
    // back.
    if (!fOrdenacio.isEmpty() && n > 1) {
        QVector<int> ordre(n);
        for (int i = 0; i < n; ++i)
            ordre[i] = i;
        // Sorts a list of indexes and leaves the rows in place, since the comparison reads them
        // through Cells. The first key that differs decides, and rows equal in all keys keep their
        // order.
        std::stable_sort(ordre.begin(), ordre.end(), [this](int x, int y) {
            for (const auto& o : fOrdenacio) {
                int r = ComparaValorsCelda(o.first, x, Cells(o.first, x), Cells(o.first, y));
                if (o.second)
                    r = -r;
                if (r != 0)
                    return r < 0;
            }
            return false;
        });
        // The focused record stays focused.
        int novaFila = fRow;
        // With the order {2, 0, 1} and row 0 focused, the record is now at position 1. With no
        // focused row, -1 matches nothing and stays.
        for (int i = 0; i < n; ++i)
            if (ordre[i] == fRow)
                novaFila = i;
        fModel->Reordena(ordre);
        fRow = novaFila;
    }
    fSite->horizontalHeader()->viewport()->update();
    RepintaView();
}

// ---- Focus and updates ----------------------------------------------------------------------

void tZ72StringGrid::SetFocus()
{
    bool visible = true;
    for (QWidget* w = this; w; w = w->parentWidget())
        visible = visible && w->isVisible();
    if (visible)
        fSite->setFocus(Qt::OtherFocusReason);
    if (!MostrantInplaceEdit() && RowCount() > 0) {
        // Focuses the same row again, or the first when there was none, so the owner gets its
        // OnCellSelect on each call. An open typed editor is left alone.
        const int fila = fRow < 0 ? 0 : fRow;
        fRow = -1;
        const bool nv = fNoVerificaCeldaCorrecta;
        fNoVerificaCeldaCorrecta = true;
        EnfocaFila(fila);
        fNoVerificaCeldaCorrecta = nv;
        if (!fSeleccioCella) {
            SeleccionaFila(fila, true);
            fAncora = fila;
        }
    }
}

bool tZ72StringGrid::Focused() const { return fSite->hasFocus(); }

void tZ72StringGrid::BeginUpdate()
{
    // Calls can be nested: only the first stops the painting and only the matching last EndUpdate
    // allows it again.
    if (fUpdates++ == 0)
        fSite->setUpdatesEnabled(false);
}

void tZ72StringGrid::EndUpdate()
{
    // The counter must be 0 before RepintaView, which does nothing during an update. An EndUpdate
    // without its BeginUpdate is ignored.
    if (fUpdates > 0 && --fUpdates == 0) {
        fSite->setUpdatesEnabled(true);
        RepintaView();
    }
}

void tZ72StringGrid::Invalidate()
{
    // The grid's own area holds the border, drawn in paintEvent; the cells and header are separate
    // widgets.
    update();
    RepintaView();
}

void tZ72StringGrid::RepintaView()
{
    if (fUpdates == 0) {
        fSite->viewport()->update();
        fSite->horizontalHeader()->viewport()->update();
    }
}

void tZ72StringGrid::SetColor(TColor valor)
{
    tZ72GridAbstracte::SetColor(valor);
    RepintaView();
}

// ---- Painting -------------------------------------------------------------------------------

void tZ72StringGrid::PintaCelda(QPainter& canvas, const QRect& rect, int parCol, int parRow)
{
    const tZ72GridPropietatsCelda p = ObtePropietatsCelda(parCol, parRow);
    canvas.save();
    QFont font = p.Font(fSite->font());
    canvas.setFont(font);
    QString text = Cells(parCol, parRow);
    const bool numeric = p.Tipus == tNumeric || p.Tipus == tNumericPositiu || p.Tipus == tMoneda;
    // Where zeros are not to be shown, a numeric cell with no text or a zero amount is painted
    // blank; the stored text is not touched.
    if (numeric && !p.PintarZero && (text.trimmed().isEmpty() || TextAMoneda(text) == Money()))
        text.clear();
    const bool seleccionada = fSeleccioCella ? (parCol == fCol && parRow == fRow) : EstaFilaSeleccionada(parRow);
    // While a value is being typed the focus is on the editor and not the Site, but the grid must
    // still look focused.
    const bool enfocada = Focused() || (inplaceEdit && inplaceEdit->isVisible() && inplaceEdit->hasFocus());
    const bool destacada = seleccionada
                           && ((enfocada && !fOpcions.testFlag(toGrid_NoMostrarMaiCursor))
                               || fOpcions.testFlag(toGrid_MostrarCursorQuanNoEnfocat));
    TColor colorText, colorFons;
    if (destacada) {
        colorText = clHighlightText;
        colorFons = clHighlight;
    } else {
        colorText = ExisteixGLOB() ? GLOB().EdicioFontColor : 0x000000;
        colorFons = p.ColorFons != clNone ? p.ColorFons : (ExisteixGLOB() ? GLOB().EdicioFonsColor : 0xFFFFFF);
    }
    // Gives the distance of the text from the left edge, to which the callers add 2. For a 40
    // pixel text in an ordinary cell of 100: right gives 56, so it ends 2 pixels before the edge,
    // and centred gives 28.
    auto alinea = [&](int ampleRect, int ampleText, bool fixa) {
        const tZ72AlineacioCelda a = p.AlineacioEfectiva();
        if (fixa) {
            if (a == tZ72alcDreta)
                return ampleRect - ampleText;
            if (a == tZ72alcCentrat)
                return (ampleRect - ampleText - 4) / 2;
            return 0;
        }
        if (a == tZ72alcDreta)
            return ampleRect - ampleText - 4;
        if (a == tZ72alcCentrat)
            return (ampleRect - ampleText - 4) / 2;
        return 0;
    };
    // Cells of the fixed columns are finished here, so they get no highlight, no marks and no
    // images.
    if (parCol < fFixedCols) {
        const QRect r = rect.adjusted(0, 0, -1, -1);
        PintaCeldaFixa(canvas, r, Color());
        QFont ff = font;
        ff.setFamily(FamiliaPantalla(QStringLiteral("QuenterbolixPR9")));
        canvas.setFont(ff);
        const QFontMetrics fm(ff);
        const int x = r.left() + alinea(r.width(), fm.horizontalAdvance(text), true) + 2;
        canvas.setPen(QColorGrid(clWindowText));
        canvas.drawText(QRect(x, r.top() + 1, qMax(0, r.right() - x), r.height() - 1), Qt::AlignLeft | Qt::AlignTop,
                        text);
        canvas.restore();
        return;
    }
    QRect r = rect;
    // One pixel is kept free on each side that has a line, so the background does not cover it.
    if (fOpcions.testFlag(toGrid_MostraLiniesV))
        r.setWidth(r.width() - 1);
    if (fOpcions.testFlag(toGrid_MostraLiniesH))
        r.setHeight(r.height() - 1);
    canvas.fillRect(r, QColorGrid(colorFons));
    canvas.setPen(QColorGrid(clSilver));
    if (fOpcions.testFlag(toGrid_MostraLiniesV))
        canvas.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    if (fOpcions.testFlag(toGrid_MostraLiniesH))
        canvas.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());

    // A mark column shows a bitmap chosen by its text and never the text itself; a value without a
    // bitmap leaves the cell blank. The drawn part is the left half of the picture.
    if (p.ValorsColumnaMarca.contains(u';')) {
        const int n = CampMarcaDeValor(p.ValorsColumnaMarca, text);
        const int index = IndexBitmapMarca(n);
        if (index >= 0) {
            const QPixmap& pm = DonaBitmapReixa(index);
            const int w = pm.width() / 2;
            canvas.drawPixmap(QPoint(r.left() + (r.width() - w) / 2, r.top()), pm, QRect(0, 0, w, pm.height()));
        }
        canvas.restore();
        return;
    }
    if (p.TipusBotoDinsEdit == TbDropDownNoEditable) {
        const QPixmap& pm = DonaImatgeDropDown();
        canvas.drawPixmap(r.right() + 1 - pm.width() - 3, r.top() + (r.bottom() + 1 - r.top() - pm.height()) / 2, pm);
    }
    if (p.UsarImageList) {
        if (!text.isEmpty()) {
            // The text is the index of the picture; one outside the list draws nothing.
            const int i = TextAEnter(text);
            if (i >= 0 && i < ImageList.size()) {
                const QPixmap& pm = ImageList[i];
                canvas.drawPixmap(r.left() + 4, r.top() + (r.height() - pm.height()) / 2, pm);
            }
        }
        canvas.restore();
        return;
    }
    QString formatat;
    FormataTextSegonsTipus(p.Tipus, text, p.LongitudInt(), formatat, true, p.Formatat, p.DecimalsInt());
    // Line breaks and other control characters are shown as spaces; only the painted copy changes.
    if (p.Ordenable == tZ72Co_Especial)
        for (QChar& ch : formatat)
            if (ch.unicode() < 32)
                ch = u' ';
    TColor color;
    // A colour from the properties wins even over the highlight. Otherwise a negative number is
    // red, then a disabled cell or grid takes the inactive colour unless it shows the cursor, and
    // the rest take the colour chosen above.
    if (p.FontColor == clNone) {
        const bool mostradaEnfocada = seleccionada && (enfocada || fOpcions.testFlag(toGrid_MostrarCursorQuanNoEnfocat));
        if (p.NumericsNegatiusEnVermell && (p.Tipus == tNumeric || p.Tipus == tMoneda)
            && formatat.trimmed().startsWith(u'-'))
            color = clRed;
        else if ((!p.Enabled || !isEnabled()) && !mostradaEnfocada)
            color = ExisteixGLOB() ? GLOB().InactiuFontColor : 0x808080;
        else
            color = colorText;
    } else {
        color = p.FontColor;
    }
    canvas.setPen(QColorGrid(color));
    const QFontMetrics fm(font);
    int altura = r.height();
    int partner = p.ComparteixCeldaAmbColumna;
    // Two columns share the cell only when the partner is a hidden second column; this text then
    // takes the upper half and the partner's the lower.
    const bool compartida = partner >= 0 && partner != parCol && EsSegonaDeCeldaCompartida(partner);
    if (compartida)
        altura = r.height() / 2;
    const int x = r.left() + alinea(r.width(), fm.horizontalAdvance(formatat), false) + 2;
    // Keeps a text wider than the cell from running over its neighbours.
    canvas.setClipRect(r);
    canvas.drawText(QRect(x, r.top() + 2, qMax(0, r.right() - x + 1), altura), Qt::AlignLeft | Qt::AlignTop,
                    formatat);
    if (compartida) {
        const QString segon = Cells(partner, parRow);
        // For an odd height the lower half gets the extra pixel: 41 splits into 20 and 21. The
        // partner's text is drawn as stored, with the colour and alignment of the first column.
        const int top = r.top() + r.height() / 2;
        const int x2 = r.left() + alinea(r.width(), fm.horizontalAdvance(segon), false) + 2;
        canvas.drawText(QRect(x2, top + 3, qMax(0, r.right() - x2 + 1), r.height() - r.height() / 2), Qt::AlignLeft | Qt::AlignTop,
                        segon);
    }
    canvas.restore();
}

void tZ72StringGrid::PintaTitolColumna(QPainter& canvas, const QRect& rect, int parCol)
{
    // As in AplicaColWidthsiTitols, row 0 supplies the properties of the whole column.
    const tZ72GridPropietatsCelda p = ObtePropietatsCelda(parCol, 0);
    PintaTitolColumnaReixa(canvas, rect, Color(), ColTitles(parCol), p.AlineacioEfectiva(), OrdreColumna(parCol),
                           p.TitolText == QLatin1String("*"), parCol < fFixedCols, fSite->font(), rect.top());
}

void tZ72StringGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Only the border is drawn here, in the 2 pixel margin that the layout leaves around the Site.
    PintaVoraReixa(p, rect(), Color());
}

void tZ72StringGrid::resizeEvent(QResizeEvent* e)
{
    tZ72GridAbstracte::resizeEvent(e);
    // The layout is applied at once so that the Site already has its new width when the automatic
    // column is worked out from it. The owner is told last, with the columns in place.
    if (layout())
        layout()->activate();
    AplicaColWidthsiTitols();
    if (OnResize)
        OnResize(this);
}

void tZ72StringGrid::focusOutEvent(QFocusEvent* e) { tZ72GridAbstracte::focusOutEvent(e); }

void tZ72StringGrid::changeEvent(QEvent* e)
{
    tZ72GridAbstracte::changeEvent(e);
    // Disabled grids paint their text in another colour, so the cells must be drawn again.
    if (e->type() == QEvent::EnabledChange)
        RepintaView();
}
