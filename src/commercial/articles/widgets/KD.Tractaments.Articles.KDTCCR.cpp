/*
 * Lets the user tick the missing size and colour combinations of a model and creates them as
 * articles on confirmation. FormCreate reduces the code received in the options to its base, loads
 * sizes and colours, fills the grid and records the existing codes in fArticles; from then on
 * CeldaEditable uses that list to tell fixed ticks from the user's own. Clicks, keys and buttons
 * change cells and then refresh the buttons, which depend on fPosicio and the current cell.
 * BotoINTClick walks the grid, creates what is ticked and not in fArticles, and closes the window.
 */
#include "KD.Tractaments.Articles.KDTCCR.h"

#include "KD.Defs.Articles.h"
#include "KD.Tractaments.Articles.CapcaleraTallesColors.h"
#include "KD.Tractaments.Articles.NovaTallaColor.h"
#include "KD.Tractaments.Articles.TallesColors.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TipusDada.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.FinestresDef.Tractament.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.System.h"

#include <QApplication>
#include <QLabel>
#include <QMetaObject>
#include <QMouseEvent>
#include <QTableView>

namespace {

constexpr int kOperacioArticles = 21016;
constexpr TColor kColorMarc = 16512;
constexpr int kAmpleColors = kKDAmpleColumnaColors;
constexpr int kAmpleTalla = 45;
constexpr int kMaxVisibles = 15;
// Wide enough for the three two-line buttons beside the function keys.
constexpr int kAmpleMinim = 760;

// Null when the global object does not exist, so whoever takes this pointer has to allow for that.
tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

QString Texte(int parId, const char* parDefecte) { return TextIdiomaOReserva(parId, QString::fromUtf8(parDefecte)); }


// Empty text and "0" count as unticked, and other text as ticked; blanks around the value are
// ignored, so " 0 " is unticked too.
bool Marcada(const QString& parValor)
{
    const QString t = parValor.trimmed();
    return !t.isEmpty() && t != QLatin1String("0");
}

}  // namespace

TKDCTCR::TKDCTCR(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDCTCR"));
    const tKDCapcaleraTallesColors capcalera = CreaCapcaleraTallesColors(this);
    NumeroDescripcio = capcalera.NumeroDescripcio;
    Numero = capcalera.Numero;
    Concepte = capcalera.Concepte;
    TexteTalles = capcalera.TexteTalles;
    TexteColors = capcalera.TexteColors;
    Reixa = capcalera.Reixa;

    // Called by the grid for the properties of one cell. Column 0 holds the colour names, so the
    // size of column col is fTalles[col - 1]; columns past the last size are inert filler.
    Reixa->OnObtePropietatsCelda = [this](tZ72GridAbstracte*, int col, int row, tZ72GridPropietatsCelda& p) {
        p.Visible = true;
        p.Ordenable = tZ72Co_No;
        if (col == 0) {
            p.TitolText = QStringLiteral("  ");
            p.Enabled = false;
            p.Editable = false;
            p.Tipus = tCaracter;
            p.AmpladaPixelsForcada = kAmpleColors;
            return;
        }
        if (col - 1 >= fTalles.size()) {
            p.TitolText = QStringLiteral("  ");
            p.Enabled = false;
            p.Editable = false;
            p.AmpladaPixelsForcada = kAmpleTalla;
            p.ColorFons = ColorEdicioTallesColors(false);
            p.ColorFonsCeldesInactives = ColorEdicioTallesColors(false);
            return;
        }
        p.TitolText = fTalles.at(col - 1).trimmed();
        p.Enabled = true;
        p.Tipus = tCaracter;
        p.ValorsColumnaMarca = QStringLiteral("0;1");
        p.Alineacio = tZ72alcCentrat;
        p.AmpladaPixelsForcada = kAmpleTalla;
        p.PararEnAutoIncrementa = tpaa_Si;
        // Asked afresh on each call, so a change in the sizes, the colours or fArticles shows
        // without updating the cells themselves.
        p.Editable = CeldaEditable(col, row);
        // The background also looks at the right to modify: without it a cell that could otherwise
        // be ticked is painted as read-only.
        p.ColorFons = ColorEdicioTallesColors(p.Editable && TeDretModificar());
        p.ColorFonsCeldesInactives = ColorEdicioTallesColors(false);
    };
    Reixa->OnMouseDown = [this](tZ72StringGrid* g, QMouseEvent* e) {
        int c = -1, r = -1;
        // The mouse event comes in the coordinates of the inner view's viewport, while MouseToCell
        // is given those of the grid, hence the mapping when there is an inner view.
        const QPoint pos = g->Site() ? g->Site()->viewport()->mapTo(g, e->position().toPoint()) : e->position().toPoint();
        g->MouseToCell(pos.x(), pos.y(), c, r);
        ReixaMouseDown(c, r);
    };
    Reixa->OnCellSelect = [this](tZ72GridAbstracte*, int, int) {
        RefrescaBotonsSegonsPosicio();
    };

    // The Ctrl key is read at the moment of the click: with it the button acts on the whole grid,
    // without it on the current cell.
    connect(Boto2LinA, &QAbstractButton::clicked, this,
            [this] { Boto2LinAClick(QApplication::keyboardModifiers().testFlag(Qt::ControlModifier)); });
    connect(Boto2LinB, &QAbstractButton::clicked, this, [this] { Boto2LinBClick(); });
    connect(Boto2LinC, &QAbstractButton::clicked, this, [this] { Boto2LinCClick(); });
    connect(BotoINI, &QAbstractButton::clicked, this, [this] { BotoINIClick(); });
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] { BotoFINClick(); });
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
}

// The order matters: the grid's shape and the base code come first, then sizes and colours, then
// the existing articles, and only after that the list in fArticles that decides which cells can be
// edited.
void TKDCTCR::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    const QString titol = Texte(33300, "Detalle Tallas / Colores");
    setWindowTitle(titol);
    Titol->setText(titol);
    const QColor marc = QColorDeTColor(kColorMarc);
    for (QWidget* w : {static_cast<QWidget*>(Titol), static_cast<QWidget*>(TexteTalles), static_cast<QWidget*>(TexteColors)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, marc);
        w->setPalette(p);
    }
    Reixa->SetColor(kColorMarc);
    NumeroDescripcio->setAttribute(Qt::WA_StyledBackground, true);
    NumeroDescripcio->setStyleSheet(QStringLiteral("QWidget#NumeroDescripcio { border: 1px solid %1; background: %2; }")
                                        .arg(marc.name(), QColorDeTColor(DonaColorClar(kColorMarc)).name()));
    QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
    font.setBold(true);
    Numero->setFont(font);
    Concepte->setFont(font);
    const QString codi = Opcions.fBuscaValorOpcio(QStringLiteral("Codi")).toString();
    Numero->setText(Texte(33304, "Artículo") + QStringLiteral("  ") + codi);
    Concepte->setText(Opcions.fBuscaValorOpcio(QStringLiteral("Descripcio")).toString());

    Reixa->SetOpcions(Reixa->Opcions() & ~tZ72StringGridOpcions(toGrid_PermetEsborrar));
    Reixa->SetColCount(11);
    Reixa->SetRowCount(1);
    Reixa->SetFixedCols(1);
    Reixa->AplicaColWidthsiTitols();

    QString base, talla, color;
    // An article that already has a size and colour opens the grid of its whole model, because
    // only the base part is kept.
    SeparaCodiTallaColor(codi.trimmed().toUpper(), base, talla, color);
    fCodiBase = base.trimmed();
    // The leading :: is needed: the member of the same name hides the free function inside the
    // class.
    LongitudTallaiColorMax = ::LongitudTallaiColorMax(fCodiBase);
    CarregaTallesColorsEmpresa(Reixa, fTalles, fColors);
    for (int r = 0; r < fColors.size(); ++r)
        Reixa->SetCells(0, r, fColors.at(r));
    // Leaves at least one row more than there are colours. Its column 0 has no colour name, so its
    // cells stand for codes with a size alone, such as "BASE XL".
    if (Reixa->RowCount() < fColors.size() + 1)
        Reixa->SetRowCount(fColors.size() + 1);
    OmpleExistents();
    // This has to happen before the user can tick anything. Right now a "1" means that the article
    // exists; later it may also be a tick of the user's, and the two could no longer be told apart
    // by the cell.
    fArticles.clear();
    for (int r = 0; r < Reixa->RowCount(); ++r)
        for (int c = 1; c <= fTalles.size() && c < Reixa->ColCount(); ++c)
            if (Reixa->Cells(c, r).trimmed() == QLatin1String("1"))
                fArticles << CodiCelda(c, r);
    fArticles.sort();
    DarreraColumna = int(fTalles.size());
    AjustaMidaReixa();
    SetPosicio(poARTC_Botons);
    // Queued, so that focus and position are set once control is back in the event loop and not in
    // the middle of the form's creation. The grid is checked again then, because
    // AplicaModificacions disables it when the user may not modify.
    if (HiHaCelesEditables())
        QMetaObject::invokeMethod(
            this,
            [this] {
                int c = 0, r = 0;
                if (Reixa->isEnabled() && PrimeraCeldaEditable(c, r)) {
                    Reixa->SetFocus();
                    Reixa->Posiciona(c, r);
                    SetPosicio(poARTC_Grid);
                }
            },
            Qt::QueuedConnection);
}

// A failure is shown to the user and the window goes on with whatever the grid holds. Used both at
// opening and when the marks are undone.
void TKDCTCR::OmpleExistents()
{
    QString error;
    if (!OmpleReixaTallesColors(fCodiBase, Reixa, fTalles, false, LongitudTallaiColorMax, tvtcExisteix, fColors, &error))
        MostraMissatge(error, mtError, mbOK, 0, windowTitle(), bdAceptar);
    // Columns without a size hold nothing.
    for (int r = 0; r < Reixa->RowCount(); ++r)
        for (int c = int(fTalles.size()) + 1; c < Reixa->ColCount(); ++c)
            Reixa->SetCells(c, r, QString());
    Reixa->AplicaColWidthsiTitols();
}

// An index outside the grid gives an empty part instead of an error. The parts are joined with one
// blank and only the ends are trimmed, so a missing size leaves two blanks inside: "BASE  RED".
// The codes in fArticles are made here too, which is what makes the comparison in CeldaEditable
// exact.
QString TKDCTCR::CodiCelda(int parCol, int parRow) const
{
    const QString talla = parCol >= 1 && parCol - 1 < fTalles.size() ? fTalles.at(parCol - 1).trimmed() : QString();
    const QString color = parRow >= 0 && parRow < Reixa->RowCount() ? Reixa->Cells(0, parRow).trimmed() : QString();
    return (fCodiBase + QLatin1Char(' ') + talla + QLatin1Char(' ') + color).trimmed().toUpper();
}

// Editable means that the article could still be created: the column has a size, the row exists,
// the suffix fits the code and the article was not there at opening. The user's right to modify is
// not part of the answer; callers check it separately.
bool TKDCTCR::CeldaEditable(int parCol, int parRow) const
{
    if (parCol < 1 || parCol - 1 >= fTalles.size() || parRow < 0 || parRow >= Reixa->RowCount())
        return false;
    const QString talla = fTalles.at(parCol - 1).trimmed();
    const QString color = Reixa->Cells(0, parRow).trimmed();
    // The blank between size and colour uses up length as well: "XL" and "RED" make "XL RED", 6
    // characters, so with a maximum of 5 the cell stays closed. With no colour only "XL" counts, 2
    // characters.
    if ((talla + QLatin1Char(' ') + color).trimmed().size() > LongitudTallaiColorMax)
        return false;
    return !fArticles.contains(CodiCelda(parCol, parRow));
}

// Searches row by row, left to right. When it answers false, parCol and parRow keep the values
// they came with, so callers must look at the result first.
bool TKDCTCR::PrimeraCeldaEditable(int& parCol, int& parRow) const
{
    for (int r = 0; r < Reixa->RowCount(); ++r)
        for (int c = 1; c < Reixa->ColCount(); ++c)
            if (CeldaEditable(c, r)) {
                parCol = c;
                parRow = r;
                return true;
            }
    return false;
}

bool TKDCTCR::HiHaCelesEditables() const
{
    int c = 0, r = 0;
    return PrimeraCeldaEditable(c, r);
}

// Sizes the grid to at most 15 rows and 15 size columns, then the window around it. With 11
// columns the grid is 53 + 10 * 45 + 20 = 523 wide; 16 + 523 + 16 = 555 is under the minimum, so
// the window is 760. With 15 size columns it is 748, and the window grows to 780.
void TKDCTCR::AjustaMidaReixa()
{
    const int files = qMin(qMax(1, Reixa->RowCount()), kMaxVisibles);
    const int columnes = qMin(Reixa->ColCount() - 1, kMaxVisibles);
    const int alt = Reixa->DefaultRowHeight() > 0 ? Reixa->DefaultRowHeight() : 20;
    const int ample = kAmpleColors + columnes * kAmpleTalla + 20;
    const int altReixa = 26 + files * (alt + 1) + 20;
    const QRect abans = geometry();
    Reixa->resize(ample, altReixa);
    const int nouAmple = qMax(kAmpleMinim, Reixa->x() + ample + 16);
    const int nouAlt = Reixa->y() + altReixa + 80;
    // The window keeps its bottom and right edges.
    setGeometry(abans.right() + 1 - nouAmple, abans.bottom() + 1 - nouAlt, nouAmple, nouAlt);
}

// Changes of position go through here so that the buttons are recalculated with them; setting
// fPosicio alone would leave their state behind.
void TKDCTCR::SetPosicio(tARTCPosicio parPosicio)
{
    fPosicio = parPosicio;
    RefrescaBotonsSegonsPosicio();
}

// The base class fills its values first and the ones set here replace them. It only describes the
// wanted state of the buttons.
void TKDCTCR::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::PreparaModificacions(m);
    const bool modificar = TeDretModificar();
    const int c = Reixa->Col(), r = Reixa->Row();
    m[tBoto2LinA].pVisible = true;
    // The current cell must name something: a size from its column or, failing that, a colour from
    // its row.
    bool ambValor = c >= 1 && c - 1 < fTalles.size();
    if (!ambValor && r >= 0 && r < Reixa->RowCount())
        ambValor = !Reixa->Cells(0, r).trimmed().isEmpty();
    m[tBoto2LinA].pEnabled = modificar && fPosicio == poARTC_Grid && CeldaEditable(c, r) && ambValor;
    // The tag depends on whether the current cell is ticked, so the buttons have to be refreshed
    // after a toggle as well as after a move.
    m[tBoto2LinA].pTag = c >= 0 && r >= 0 && r < Reixa->RowCount() && Marcada(Reixa->Cells(c, r)) ? 33308 : 33307;
    m[tBoto2LinB].pVisible = true;
    m[tBoto2LinB].pEnabled = modificar;
    m[tBoto2LinB].pTag = 33309;
    m[tBoto2LinC].pVisible = true;
    m[tBoto2LinC].pEnabled = modificar;
    m[tBoto2LinC].pTag = 33310;
    m[tBoto2LinD].pVisible = false;
    m[tBotoF1].pVisible = true;
    for (const auto b : {tBotoF2, tBotoF4, tBotoINS, tBotoSUP})
        m[b].pVisible = false;
    m[tBotoF3].pVisible = true;
    m[tBotoF3].pEnabled = false;
    m[tBotoINI].pVisible = true;
    m[tBotoINI].pEnabled = modificar;
    // The same two cases as in BotoINIClick: from the buttons this one enters the grid, from the
    // grid it offers to undo the marks. Both places must change together.
    m[tBotoINI].pTag = fPosicio == poARTC_Botons ? 5014 : 5015;
    m[tBotoINI].pTipusImatge = fPosicio == poARTC_Botons ? 36 : 33;
    m[tBotoFIN].pVisible = true;
    m[tBotoFIN].pEnabled = modificar && fPosicio == poARTC_Grid;
    m[tBotoFIN].pTag = 5018;
    m[tBotoFIN].pTipusImatge = 25;
    m[tBotoINT].pVisible = true;
    m[tBotoINT].pEnabled = true;
    m[tBotoINT].pTag = 5024;
    m[tBotoINT].pTipusImatge = 41;
    m[tBotoESC].pEnabled = true;
}

void TKDCTCR::AplicaModificacions(const tModificacionsAFerAControls& m)
{
    Reixa->setEnabled(TeDretModificar());
    TZ72TRAREspecialF::AplicaModificacions(m);
}

// Only an exact "1" turns into "0"; an empty cell becomes "1" like one that holds "0". Whether the
// cell may be changed is not checked here, so the callers do it beforehand.
void TKDCTCR::Commuta(int parCol, int parRow)
{
    Reixa->SetCells(parCol, parRow, Reixa->Cells(parCol, parRow).trimmed() == QLatin1String("1") ? QStringLiteral("0")
                                                                                              : QStringLiteral("1"));
    Reixa->UsuariHaModificat = true;
    Reixa->Invalidate();
}

// Cells outside the grid arrive as negative numbers and follow the same path as fixed cells.
void TKDCTCR::ReixaMouseDown(int parCol, int parRow)
{
    if (parCol >= 0 && parRow >= 0 && TeDretModificar() && CeldaEditable(parCol, parRow) &&
        Reixa->ObtePropietatsCelda(parCol, parRow).Editable) {
        // (A click on the focused cell is toggled by the grid's own tick box and never gets here.)
        Commuta(parCol, parRow);
        Reixa->Posiciona(parCol, parRow);
        SetPosicio(poARTC_Grid);
        return;
    }
    if (BotoINT->isEnabled() && BotoINT->isVisible()) {
        // Queued, so that the focus moves after the current mouse press has been dealt with;
        // otherwise the grid could take it back.
        QMetaObject::invokeMethod(BotoINT, [this] { BotoINT->setFocus(); }, Qt::QueuedConnection);
        SetPosicio(poARTC_Botons);
    }
}

void TKDCTCR::Boto2LinAClick(bool parTotes)
{
    if (!TeDretModificar())
        return;
    if (parTotes) {
        // Every editable cell of the rows after the first empty: all ticked; otherwise all emptied.
        bool buides = true;
        // Empty means no text at all, so a "0" counts as filled: the first press then empties the
        // editable cells and the next one ticks them. The break leaves only the inner loop; the
        // buides condition stops the outer one.
        for (int r = 1; r < Reixa->RowCount() && buides; ++r)
            for (int c = 1; c < Reixa->ColCount(); ++c)
                if (CeldaEditable(c, r) && !Reixa->Cells(c, r).isEmpty()) {
                    buides = false;
                    break;
                }
        // Row 0 is written although it does not take part in the decision above. Cells of existing
        // articles are skipped, so their ticks stay.
        for (int r = 0; r < Reixa->RowCount(); ++r)
            for (int c = 1; c < Reixa->ColCount(); ++c)
                if (CeldaEditable(c, r))
                    Reixa->SetCells(c, r, buides ? QStringLiteral("1") : QString());
        Reixa->UsuariHaModificat = true;
        Reixa->Invalidate();
    } else {
        const int c = Reixa->Col(), r = Reixa->Row();
        if (c >= 1 && c - 1 < fTalles.size() && CeldaEditable(c, r))
            Commuta(c, r);
    }
    SetPosicio(poARTC_Grid);
}

// The dialog receives the known sizes as Talla0, Talla1 and so on, with their number in
// NombreTalles, and leaves its answer in NovaTalla of the same options object. Cancelling or an
// empty answer changes nothing.
void TKDCTCR::Boto2LinBClick()
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Codi"), Opcions.fBuscaValorOpcio(QStringLiteral("Codi")));
    o.fPosaValorOpcio(QStringLiteral("Descripcio"), Opcions.fBuscaValorOpcio(QStringLiteral("Descripcio")));
    o.fPosaValorOpcio(QStringLiteral("NombreTalles"), int(fTalles.size()));
    for (int i = 0; i < fTalles.size(); ++i)
        o.fPosaValorOpcio(QStringLiteral("Talla") + QString::number(i), fTalles.at(i));
    o.fPosaValorOpcio(QStringLiteral("NovaTalla"), QString());
    if (MostraFinestraModalAmbOpcions<TKDTCCRT>(kOperacioArticles, o) != mrOk)
        return;
    const QString nova = o.fBuscaValorOpcio(QStringLiteral("NovaTalla")).toString().trimmed().toUpper();
    if (nova.isEmpty())
        return;
    fTalles << nova;
    // After the append, the count of sizes is also the new size's column. With 8 sizes in 11
    // columns the ninth takes the free column 9; with 10 sizes the eleventh needs a twelfth column
    // and the grid grows.
    if (Reixa->ColCount() < fTalles.size() + 1)
        Reixa->SetColCount(int(fTalles.size()) + 1);
    Reixa->SetColTitles(int(fTalles.size()), nova);
    // The filler column held empty text; its cells now start as unticked marks.
    for (int r = 0; r < Reixa->RowCount(); ++r)
        Reixa->SetCells(int(fTalles.size()), r, QStringLiteral("0"));
    Reixa->AplicaColWidthsiTitols();
    DarreraColumna = int(fTalles.size());
    AjustaMidaReixa();
    Reixa->Posiciona(DarreraColumna, qMax(0, Reixa->Row()));
    RefrescaBotonsSegonsPosicio();
}

// Works as Boto2LinBClick does, with Color0, Color1 and so on going in and NouColor coming back.
void TKDCTCR::Boto2LinCClick()
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Codi"), Opcions.fBuscaValorOpcio(QStringLiteral("Codi")));
    o.fPosaValorOpcio(QStringLiteral("Descripcio"), Opcions.fBuscaValorOpcio(QStringLiteral("Descripcio")));
    o.fPosaValorOpcio(QStringLiteral("NombreColors"), int(fColors.size()));
    for (int i = 0; i < fColors.size(); ++i)
        o.fPosaValorOpcio(QStringLiteral("Color") + QString::number(i), fColors.at(i));
    o.fPosaValorOpcio(QStringLiteral("NouColor"), QString());
    if (MostraFinestraModalAmbOpcions<TKDTCCRC>(kOperacioArticles, o) != mrOk)
        return;
    const QString nou = o.fBuscaValorOpcio(QStringLiteral("NouColor")).toString().trimmed().toUpper();
    if (nou.isEmpty())
        return;
    fColors << nou;
    // The new colour goes in the row right after the earlier colours. With 4 colours before, that
    // is row 4, and the grid only grows if it had fewer than 5 rows.
    const int fila = int(fColors.size()) - 1;
    if (Reixa->RowCount() < fColors.size())
        Reixa->SetRowCount(int(fColors.size()));
    Reixa->SetCells(0, fila, nou);
    for (int c = 1; c <= fTalles.size(); ++c)
        Reixa->SetCells(c, fila, QStringLiteral("0"));
    AjustaMidaReixa();
    Reixa->Posiciona(qMax(1, Reixa->Col()), Reixa->RowCount() - 1);
    RefrescaBotonsSegonsPosicio();
}

void TKDCTCR::BotoINIClick()
{
    if (fPosicio == poARTC_Botons) {
        int c = 0, r = 0;
        // When no cell can be edited the focus and the position stay on the buttons.
        if (PrimeraCeldaEditable(c, r)) {
            Reixa->SetFocus();
            Reixa->Posiciona(c, r);
            SetPosicio(poARTC_Grid);
        }
        return;
    }
    // Only an explicit no stops the undo; other answers go ahead.
    if (MostraMissatge(Texte(33330, "¿Desea deshacer todas las marcas?"), mtInformation, mbYes | mbNo, 0,
                       Texte(175, "Atención"), bdSi) == mrNo)
        return;
    Reixa->SetRowCount(Reixa->RowCount() + 1);
    // fArticles is not rebuilt: it still holds the codes found at opening, and articles are not
    // created until the window is confirmed.
    OmpleExistents();
    DarreraColumna = Reixa->ColCount() - 1;
    AjustaMidaReixa();
    SetPosicio(poARTC_Botons);
    BotoINT->setFocus();
}

void TKDCTCR::BotoFINClick()
{
    BotoINT->setFocus();
    SetPosicio(poARTC_Botons);
}

void TKDCTCR::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // The base class sees the key first and sets it to 0 when it has used it, in which case
    // nothing is left to do here. The branches below do the same with the keys they use.
    TZ72TRAREspecialF::FormKeyDown(Key, Shift);
    if (Key == 0)
        return;
    if (fPosicio == poARTC_Grid && (Key == Qt::Key_Return || Key == Qt::Key_Enter) && Reixa->Focused()) {
        Reixa->AutoIncrementa(true);
        Key = 0;
    } else if (fPosicio == poARTC_Botons && Key == Qt::Key_Backspace) {
        int c = 0, r = 0;
        if (PrimeraCeldaEditable(c, r)) {
            Reixa->SetFocus();
            Reixa->Posiciona(c, r);
            SetPosicio(poARTC_Grid);
            Key = 0;
        }
    }
}

// Goes on after a failure, so one bad code does not stop the rest; the reason is kept in
// ErrorsCreacio with the code. The list is cleared first and describes the last run only.
int TKDCTCR::CreaArticlesMarcats()
{
    ErrorsCreacio.clear();
    tZ72DadesDeThread* ctx = Principal();
    bool copiaPreusEspecials = false;
    int creats = 0;
    for (int r = 0; r < Reixa->RowCount(); ++r) {
        for (int c = 1; c <= fTalles.size() && c < Reixa->ColCount(); ++c) {
            // Existing articles are ticked in the grid too, so the mark alone is not enough:
            // without the look in fArticles they would be created again.
            if (!Marcada(Reixa->Cells(c, r)) || fArticles.contains(CodiCelda(c, r)))
                continue;
            QString nou;
            NormalitzaCodiArticleFil(CodiCelda(c, r), ctx, nou);
            QString error;
            if (CreaArticleTallaColor(ctx, nou, fCodiBase, copiaPreusEspecials, &error))
                ++creats;
            else
                ErrorsCreacio << nou + QStringLiteral(": ") + error;
        }
    }
    return creats;
}

void TKDCTCR::BotoINTClick()
{
    // The creation runs inside the progress operation, and its errors are shown once that call has
    // returned. The window then closes with mrOk, also when some articles could not be created.
    ExecutaOperacioEnProces(33340, 111, false, [this] { CreaArticlesMarcats(); });
    if (!ErrorsCreacio.isEmpty())
        MostraMissatge(QStringLiteral("No se han podido crear estos artículos:\n") + ErrorsCreacio.join(QLatin1Char('\n')),
                       mtError, mbOK, 0, windowTitle(), bdAceptar);
    done(mrOk);
}

// The option names must match the ones FormCreate reads. The answer is the modal result of the
// window.
int MostraTallesColorsArticle(const QString& parCodi, const QString& parDescripcio)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Codi"), parCodi);
    o.fPosaValorOpcio(QStringLiteral("Descripcio"), parDescripcio);
    return MostraFinestraModalAmbOpcions<TKDCTCR>(kOperacioArticles, o);
}
