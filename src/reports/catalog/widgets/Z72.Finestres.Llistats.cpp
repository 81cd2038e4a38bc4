/*
 * Shows one report group at a time in a single window with three grids (fixed reports, user lists
 * and texts, user charts) and runs what the user picks. MostraGrupLlistes opens the window and
 * hands it a catalogue; CarregaTitoliReixes turns that catalogue and the stored documents into
 * rows; moving to a row builds its definition and questions through CarregaFilaActual. Buttons and
 * keys end in BotonsClick, which passes the collected options to the definition. fReixaActiva
 * tells which grid rules the bar, and fSemaforCarregantReixes silences the row changes made by
 * code.
 */
#include "Z72.Finestres.Llistats.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.InfoImpre.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Z72.LlistesDef.Destins.h"
#include "Z72.LlistesDef.Programables.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.System.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWindow>
#include <functional>
#include <QTableWidget>

namespace {

// Paints the cells of the window's grids with the colours the window gives them.
class DelegatCeldesLlistes : public QStyledItemDelegate {
public:
    // The window is not owned: the delegate belongs to a grid that is itself inside that window.
    DelegatCeldesLlistes(TZ72LLISTF* parFinestra, QObject* parent) : QStyledItemDelegate(parent), fFinestra(parFinestra) {}

protected:
    void initStyleOption(QStyleOptionViewItem* parOpcio, const QModelIndex& parIndex) const override
    {
        // The base call fills the option from the item, so it has to run before the changes below;
        // after them it would overwrite the colours.
        QStyledItemDelegate::initStyleOption(parOpcio, parIndex);
        const auto* reixa = qobject_cast<const QTableWidget*>(parOpcio->widget);
        if (reixa == nullptr)
            return;
        const tZ72ColorsCeldaLlistes c = fFinestra->ObtePropietatsCelda(reixa, parIndex.row(), parIndex.column());
        if (c.Fons.isValid())
            parOpcio->backgroundBrush = c.Fons;
        // Text and HighlightedText both take the colour, so the letters look the same whether the
        // style draws the cell as selected or not.
        if (c.Lletra.isValid())
            for (QPalette::ColorRole rol : {QPalette::Text, QPalette::HighlightedText})
                parOpcio->palette.setColor(rol, c.Lletra);
        // The selection painted is the window's, not the view's: each grid keeps a selected row of
        // its own, but just the active grid with the focus shows it as selected.
        if (c.Seleccionada) {
            parOpcio->state |= QStyle::State_Selected;
        } else {
            // The view has already painted the row of a selected item as selected: covered here.
            parOpcio->state &= ~QStyle::State_Selected;
            if (parOpcio->backgroundBrush.style() == Qt::NoBrush)
                parOpcio->backgroundBrush = parOpcio->palette.brush(QPalette::Base);
        }
        // The row is marked as a whole, so no focus rectangle is drawn on a single cell.
        parOpcio->state &= ~QStyle::State_HasFocus;
    }

private:
    TZ72LLISTF* fFinestra;
};

// Sees every mouse press of the program before the focus follows it, for the window that owns it.
class FiltrePremsa : public QObject {
public:
    FiltrePremsa(QObject* parent, std::function<void(QObject*, const QPoint&)> parPremsa) : QObject(parent), fPremsa(std::move(parPremsa)) {}

    bool eventFilter(QObject* parObjecte, QEvent* parEvent) override
    {
        // Qt delivers a press first to the QWindow and then to the widget under the mouse. Taking
        // only the window's copy calls the function once per press, before the widget's turn, when
        // the focus may move.
        if (parEvent->type() == QEvent::MouseButtonPress && parObjecte->isWindowType())
            fPremsa(parObjecte, static_cast<QMouseEvent*>(parEvent)->globalPosition().toPoint());
        // False lets the press go on to its target; this object only watches.
        return false;
    }

private:
    std::function<void(QObject*, const QPoint&)> fPremsa;
};

// Messages the window posts to itself to move between grids.
constexpr int WM_ReixaSeguent = 0x714;
constexpr int WM_ReixaAnterior = 0x715;

// The pointer to the one window, returned by reference so that the opening call and the destructor
// change the same variable.
TZ72LLISTF*& FinestraGlobal()
{
    static TZ72LLISTF* f = nullptr;
    return f;
}

// A cell's text; the kind column of the user grids keeps it behind its picture.
QString Cel(const QTableWidget* r, int fila, int col)
{
    // A null grid or a cell that does not exist gives an empty text, so callers may pass the
    // current row even when it is -1.
    const QTableWidgetItem* i = r != nullptr ? r->item(fila, col) : nullptr;
    if (i == nullptr)
        return QString();
    // In the kind column the visible text is empty and "0", "1" or "2" sits under UserRole; the
    // other cells have no such value and give their text.
    const QVariant amagat = i->data(Qt::UserRole);
    return amagat.isValid() ? amagat.toString() : i->text();
}

// Keeps the part of a language text before the first bar: "Clientes|Ayuda" gives "Clientes".
QString CaptionText(int id) { return DonaTextIdioma(id).section(u'|', 0, 0); }

}  // namespace

// Builds the grids, labels, small buttons and context menu. The grids start empty, with the fixed
// one active; the buttons of the bar are connected later, in FormCreate.
TZ72LLISTF::TZ72LLISTF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : tZ72FillaMDIF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72LLISTF"));
    Titol = new QLabel(this);
    Titol->setObjectName(QStringLiteral("Titol"));
    QFont f = Titol->font();
    f.setPointSize(14);
    f.setBold(true);
    Titol->setFont(f);
    LSeleccionDocumento = new QLabel(this);
    LSeleccionDocumento->setObjectName(QStringLiteral("LSeleccionDocumento"));
    Marc = new QFrame(this);
    Marc->setObjectName(QStringLiteral("Marc"));
    Marc->setFrameShape(QFrame::StyledPanel);
    // Whole-row single selection without editing lets the current row stand for the chosen report.
    // The window filters the events of each grid to notice when the focus enters it.
    const auto reixa = [this](const char* nom, int columnes) {
        auto* r = new QTableWidget(0, columnes, Marc);
        r->setObjectName(QString::fromLatin1(nom));
        r->setEditTriggers(QAbstractItemView::NoEditTriggers);
        r->setSelectionBehavior(QAbstractItemView::SelectRows);
        r->setSelectionMode(QAbstractItemView::SingleSelection);
        r->horizontalHeader()->setVisible(false);
        r->verticalHeader()->setVisible(false);
        r->verticalHeader()->setDefaultSectionSize(20);
        r->setShowGrid(false);
        r->setItemDelegate(new DelegatCeldesLlistes(this, r));
        r->installEventFilter(this);
        // currentCellChanged also fires when just the column changes and when code refills or
        // selects. A report is loaded only for a new row of the active grid while the semaphore is
        // down.
        connect(r, &QTableWidget::currentCellChanged, this, [this, r](int fila, int, int filaAnterior, int) {
            if (fila != filaAnterior && !fSemaforCarregantReixes && r == fReixaActiva) {
                CarregaFilaActual();
                RefrescaBotonsSegonsPosicio();
            }
        });
        return r;
    };
    ReixaFixes = reixa("ReixaFixes", 2);
    // A press on the fixed grid is seen before the focus moves (the focus follows the press).
    qApp->installEventFilter(new FiltrePremsa(this, [this](QObject* parFinestra, const QPoint& parGlobal) {
        // The filter sits on the whole application, so presses that do not concern the grid are
        // dropped here: those in another window, those while the grid is hidden or disabled, and
        // those under a modal dialog. The filter object is a child of this window, so it goes when
        // the window does.
        QWidget* dalt = ReixaFixes->window();
        if (dalt->windowHandle() != parFinestra || !ReixaFixes->isVisible() || !ReixaFixes->isEnabled() ||
            QApplication::activeModalWidget() != nullptr)
            return;
        // The viewport is the part of the grid that holds the rows. A press there drops the
        // validation of the focused question before the focus leaves it.
        if (dalt->childAt(dalt->mapFromGlobal(parGlobal)) == ReixaFixes->viewport())
            TreuValidacioPreguntaEnfocada();
    }));
    ReixaLProg = reixa("ReixaLProg", 5);
    ReixaGProg = reixa("ReixaGProg", 5);
    // The caption column takes the width the mark or picture column leaves.
    ReixaFixes->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    ReixaFixes->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    for (QTableWidget* r : {ReixaLProg, ReixaGProg}) {
        r->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
        r->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    }
    // Columns 2 to 4 carry the group code, the master mark and the access code. They stay hidden,
    // and the rest of the window reads them through Cel.
    for (QTableWidget* r : {ReixaLProg, ReixaGProg})
        for (int c = 2; c <= 4; ++c)
            r->setColumnHidden(c, true);
    LReixaFixes = new QLabel(Marc);
    LReixaLProg = new QLabel(Marc);
    LReixaGProg = new QLabel(Marc);
    MarcFinestraOpcions = new QFrame(this);
    MarcFinestraOpcions->setObjectName(QStringLiteral("MarcFinestraOpcions"));
    MarcFinestraOpcions->setFrameShape(QFrame::StyledPanel);
    TitolFinestraOpcions = new QLabel(this);
    TitolFinestraOpcions->setObjectName(QStringLiteral("TitolFinestraOpcions"));
    FinestraOpcions = new QWidget(this);
    FinestraOpcions->setObjectName(QStringLiteral("FinestraOpcions"));
    InfoImpre = new tZ72InfoImpre(this);
    // Each button made here passes itself to BotonsClick as the sender, which is how that method
    // tells them apart.
    const auto speed = [this](const char* nom, int tag, tZ72TipusImatge imatge) {
        auto* b = new tZ72SpeedButton(this);
        b->setObjectName(QString::fromLatin1(nom));
        b->SetTipusBoto(tZ72Indefinit);  // no function key of its own
        b->SetTipusImatge(imatge);
        PosaTag(b, tag);
        connect(b, &QAbstractButton::clicked, this, [this, b] { BotonsClick(b); });
        return b;
    };
    BotoConfigImpressora = speed("BotoConfigImpressora", 5041, tBoto_ConfigReixa);
    BotoIdioma = speed("BotoIdioma", 5042, tBoto_Espanyol);
    BotoMarca = speed("BotoMarca", 5043, tBoto_Asterisc);
    BotoPautat = speed("BotoPautat", 5044, tBoto_Pautat);
    BotoMembret = speed("BotoMembret", 5045, tBoto_Membret);
    PopupMenuProgramables = new QMenu(this);
    PopUpItemNuevo = PopupMenuProgramables->addAction(QStringLiteral("&Nuevo"), this, [this] { NouProgramable(); });
    PopupItemPropiedades = PopupMenuProgramables->addAction(QStringLiteral("&Propiedades"), this, [this] { PropietatsProgramable(); });
    PopUpItemSuprimir = PopupMenuProgramables->addAction(QStringLiteral("&Suprimir"), this, [this] { SuprimeixProgramable(); });
    for (QTableWidget* r : {ReixaLProg, ReixaGProg}) {
        r->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(r, &QWidget::customContextMenuRequested, this, [this, r](const QPoint& p) {
            // EntraReixa comes first because it refreshes the bar for the grid under the mouse.
            // The menu then copies the state of the buttons, so it allows no more than the bar
            // does. Properties follows the delete button: both need a stored document that the
            // user may change.
            EntraReixa(r);
            const bool ins = BotoINS != nullptr && BotoINS->isEnabled();
            const bool sup = BotoSUP != nullptr && BotoSUP->isEnabled();
            PopUpItemNuevo->setEnabled(ins);
            PopupItemPropiedades->setEnabled(sup);
            PopUpItemSuprimir->setEnabled(sup);
            PopupMenuProgramables->popup(r->viewport()->mapToGlobal(p));
        });
    }
    fReixaActiva = ReixaFixes;
}

// Clears the shared pointer only if it still points here, so the next opening does not find a
// destroyed window.
TZ72LLISTF::~TZ72LLISTF()
{
    if (FinestraGlobal() == this)
        FinestraGlobal() = nullptr;
}

TZ72LLISTF* TZ72LLISTF::Finestra() { return FinestraGlobal(); }

void TZ72LLISTF::FormCreate()
{
    tZ72FillaMDIF::FormCreate();
    for (QWidget* b : {static_cast<QWidget*>(BotoConfig), static_cast<QWidget*>(BotoF1), static_cast<QWidget*>(BotoF2),
                       static_cast<QWidget*>(BotoF3), static_cast<QWidget*>(BotoF4), static_cast<QWidget*>(BotoINS),
                       static_cast<QWidget*>(BotoSUP), static_cast<QWidget*>(BotoINI), static_cast<QWidget*>(BotoFIN),
                       static_cast<QWidget*>(BotoINT), static_cast<QWidget*>(BotoESC)})
        if (auto* boto = qobject_cast<QAbstractButton*>(b))
            connect(boto, &QAbstractButton::clicked, this, [this, boto] { BotonsClick(boto); });
    // eventFilter watches these four: the accept button for the mouse entering and leaving, the
    // other three for changes of their enabled state.
    for (QWidget* b : {static_cast<QWidget*>(BotoINT), static_cast<QWidget*>(BotoINS), static_cast<QWidget*>(BotoSUP),
                       static_cast<QWidget*>(BotoConfig)})
        if (b != nullptr)
            b->installEventFilter(this);
    // A double click on a list runs it, as Enter on the list and then on its button do.
    for (QTableWidget* r : {ReixaFixes, ReixaLProg, ReixaGProg})
        if (r != nullptr)
            connect(r, &QTableWidget::cellDoubleClicked, this, [this, r](int fila, int) { ExecutaFila(r, fila); });
    fReixaActiva = ReixaFixes;
    fPosicio = tZ72Posicio(PosicioReixaFixes);
    IniciaImpressora();
    fAcabadaCrearFinestra = true;
    CarregaIdioma();
    ColocaControls();
}

// Null until the globals and the main thread's data exist. Callers check it: the grids are then
// filled from the catalogue alone, and deleting does nothing.
dal::Connection* TZ72LLISTF::ConnexioLlistats()
{
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return nullptr;
    return GLOB().ThreadPrincipal->ConnexioComuLlistats();
}

// Without the globals the context has no user and no supervisor rights, which is the narrowest
// one.
tZ72ContextLlistes TZ72LLISTF::Context() const
{
    tZ72ContextLlistes c;
    if (ExisteixGLOB()) {
        c.Programa2 = GLOB().Programa2();
        c.Programa2B = GLOB().Programa2B();
        c.Usuari = GLOB().LUsuari();
        c.EsSupervisor = GLOB().EsSupervisorReal();
    }
    return c;
}

QString TZ72LLISTF::ColorTitolHex() const { return QColorDeTColor(fPropietats.Color).name(); }

// ---- Opening ----

void TZ72LLISTF::MostraGrupLlistes(std::unique_ptr<tZ72LlistDEFF> parDefinicions, const tZ72Opcions& parOpcions)
{
    // f refers to the shared pointer itself, so what the opening call leaves there is the window
    // that receives the catalogue; null means that there is none and the method ends.
    TZ72LLISTF*& f = FinestraGlobal();
    ObreFinestraMDIDesDe(f, 0, parOpcions, nullptr);
    if (f == nullptr)
        return;
    f->AssignaCataleg(std::move(parDefinicions));
    QPointer<TZ72LLISTF> guard(f);
    if (!guard)
        return;
    // The focus goes to the first grid that can take it.
    for (QTableWidget* r : {f->ReixaFixes, f->ReixaLProg, f->ReixaGProg})
        if (r->isEnabled()) {
            // The focus event already enters a grid that was not active, but it is ignored for the
            // one that was. The explicit EntraReixa covers that case.
            r->setFocus();
            f->EntraReixa(r);
            break;
        }
    // This option names a fixed report by its class, in upper or lower case. The first match is
    // selected; a name that matches no row leaves the selection as it is.
    const QString buscada = parOpcions.fBuscaValorOpcio(QStringLiteral("LlistaAMostrar")).toString();
    if (!buscada.isEmpty()) {
        for (int i = 0; i < f->fCataleg.Fixes.size(); ++i) {
            if (f->fCataleg.Fixes.at(i).Classe.toUpper() != buscada.toUpper())
                continue;
            f->fOpcionsConstantsATenirEnCompta1Vegada = tZ72Opcions();
            for (int k = 0; k < parOpcions.Count(); ++k)
                if (parOpcions.fGetOpcio(k).Clau.compare(QLatin1String("LlistaAMostrar"), Qt::CaseInsensitive) != 0)
                    f->fOpcionsConstantsATenirEnCompta1Vegada.fPosaValorOpcio(parOpcions.fGetOpcio(k).Clau,
                                                                              parOpcions.fGetOpcio(k).Valor);
            f->fUltimaLlistaFixaCarregada = -2147483647;
            f->EntraReixa(f->ReixaFixes);
            f->SeleccionaFila(f->ReixaFixes, i);
            break;
        }
    }
}

void TZ72LLISTF::AssignaCataleg(std::unique_ptr<tZ72LlistDEFF> parDefinicions)
{
    // The questions on screen and their definition belong to the old group, so they go before its
    // catalogue is replaced.
    BuidaFinestraOpcions();
    fDefinicions = std::move(parDefinicions);
    ObraTaules();
}

void TZ72LLISTF::ObraTaules()
{
    // Nothing can be filled before AssignaCataleg has given the window a catalogue.
    if (!fDefinicions)
        return;
    fPropietats = fDefinicions->DefineixPropietatsGrupLlistes();
    // The window's own rights follow the group on show, so the node changes with the catalogue.
    TagDretAccesFinestra = fPropietats.NumTagMenu;
    CarregaTitoliReixes(true);
    IniciaImpressora();
    tZ72FillaMDIF::ObraTaules();
}

void TZ72LLISTF::CarregaIdioma()
{
    tZ72FillaMDIF::CarregaIdioma();
    LReixaFixes->setText(QStringLiteral("Predefinidos"));
    LReixaLProg->setText(QStringLiteral("Listados y Textos Programables"));
    LReixaGProg->setText(QStringLiteral("Gráficos Programables"));
    TitolFinestraOpcions->setText(QStringLiteral("Condiciones del Documento"));
    LSeleccionDocumento->setText(QStringLiteral("Selección del documento"));
    // The texts above are fixed, while the group's captions come from the language table and are
    // read again here if a catalogue is present.
    if (fDefinicions)
        CarregaTitoliReixes(true);
}

// ---- Grids ----

void TZ72LLISTF::OmpleReixa(QTableWidget* parReixa, const QList<QStringList>& parFiles, int parColumnes)
{
    // Writes each cell anew. setItem makes the table the owner of the item and deletes the one it
    // replaces. A row with fewer texts than columns gets empty cells, because value(c) returns an
    // empty string past the end.
    parReixa->setRowCount(int(parFiles.size()));
    const bool ambImatges = parReixa != ReixaFixes;
    for (int i = 0; i < parFiles.size(); ++i)
        for (int c = 0; c < parColumnes; ++c) {
            auto* item = new QTableWidgetItem(parFiles.at(i).value(c));
            if (ambImatges && c == 0) {
                // The kind shows as a picture: list, rich text or chart.
                const QString tipus = parFiles.at(i).value(0);
                // The cell shows just an icon, so the kind is kept under UserRole, where Cel finds
                // it. Without it the kind would read as empty and a text would be taken for a
                // list.
                item->setData(Qt::UserRole, tipus);
                item->setText(QString());
                item->setIcon(QIcon(DonaImatgeBoto(tipus == QLatin1String("1")   ? tBoto_Redef_Txt
                                                   : tipus == QLatin1String("2") ? tBoto_Redef_Grafic
                                                                                 : tBoto_Redef_Doc)));
            }
            parReixa->setItem(i, c, item);
        }
}

bool TZ72LLISTF::FilaFixaActiva(int parFila) const
{
    // A row is usable when it lies inside the catalogue and the user has some right on its node.
    // The range test lets callers pass -1 or a row past the end. Grid rows and catalogue positions
    // have to match one to one.
    return parFila >= 0 && parFila < fCataleg.Fixes.size() && NivellAccesOperacio(fCataleg.Fixes.at(parFila).NumTag) != AcNingun;
}

// Rebuilds what depends on the group: titles, colours, catalogue, documents and rows. With true,
// the predefined report is selected and its questions are built again. With false, the current
// fixed row and the questions on screen stay, for callers that select a row themselves afterwards.
void TZ72LLISTF::CarregaTitoliReixes(bool parRecarregarValorsperDefecteFormulariSiCal)
{
    if (!fDefinicions)
        return;
    // While the semaphore is up, refilling the grids and moving the current cell load nothing. It
    // has to come down before the selection at the end, which relies on the row-change signal.
    fSemaforCarregantReixes = true;
    // This value is no possible row, so the next CarregaLlistaFixa cannot take its row as already
    // loaded.
    fUltimaLlistaFixaCarregada = -2147483647;
    fPropietats = fDefinicions->DefineixPropietatsGrupLlistes();
    TagEnllacF4 = fPropietats.TagMantenimentAssociat;
    setWindowTitle(CaptionText(fPropietats.NumTagCaption));
    if (ExisteixGLOB())
        GLOB().PostaMissatgePrincipal(WM_RefrescaMenuFinestres);
    Titol->setText(CaptionText(fPropietats.NumTagMenu).remove(u'&'));
    const QString estil = QStringLiteral("color: %1;").arg(ColorTitolHex());
    for (QWidget* w : std::initializer_list<QWidget*>{Titol, TitolFinestraOpcions, LSeleccionDocumento})
        w->setStyleSheet(estil);
    for (QTableWidget* r : {ReixaFixes, ReixaLProg, ReixaGProg})
    {
        // Through the palette: the cells' own colours (their delegate) are painted over it.
        QPalette paleta = r->palette();
        paleta.setColor(QPalette::Text, QColorDeTColor(fPropietats.Color));
        r->setPalette(paleta);
    }

    // The captions are appended below, so the catalogue starts empty each time; each caption list
    // must keep the same positions as its definitions.
    fCataleg = tZ72CatalegLlistes();
    fCataleg.Fixes = fDefinicions->DefineixArrayLlistesFixes();
    for (const tZ72DefLlistaFixa& d : fCataleg.Fixes)
        fCataleg.CaptionsFixes << CaptionText(d.NumTag);
    fCataleg.LlistesUsuari = fDefinicions->DefineixArrayLlistesUsuari();
    for (const tZ72DefLlistaUsuari& d : fCataleg.LlistesUsuari)
        fCataleg.CaptionsLlistesUsuari << CaptionText(d.NumTag);
    fCataleg.GraficsUsuari = fDefinicions->DefineixArrayGraficsUsuari();
    for (const tZ72DefGraficsUsuari& d : fCataleg.GraficsUsuari)
        fCataleg.CaptionsGraficsUsuari << CaptionText(d.NumTag);

    const tZ72ContextLlistes context = Context();
    QList<tZ72DocumentLlistat> documents;
    // Without an open connection the document list stays empty and the grids show the catalogue's
    // rows alone. A failed read is reported and the filling goes on.
    if (dal::Connection* c = ConnexioLlistats(); c != nullptr && c->Connected()) {
        QString error;
        if (!LlegeixDocumentsGrups(*c, CodisGrupCataleg(fCataleg, context), context, documents, &error))
            MostraMissatge(error, mtError, mbOK, 0, windowTitle(), bdAceptar);
    }
    const tZ72ReixesLlistes reixes = ConstrueixReixesLlistes(fCataleg, documents, context);
    // Taken before the refill, so that the same row can be kept when the caller passed false.
    const int filaFixa = ReixaFixes->currentRow();
    OmpleReixa(ReixaFixes, reixes.Fixes, 2);
    OmpleReixa(ReixaLProg, reixes.LProg, 5);
    OmpleReixa(ReixaGProg, reixes.GProg, 5);

    // Reports without rights stay in view but cannot be selected. The grid as a whole is disabled
    // only when no usable row is left.
    bool algunaFixa = false;
    for (int i = 0; i < fCataleg.Fixes.size(); ++i) {
        const bool activa = FilaFixaActiva(i);
        algunaFixa = algunaFixa || activa;
        for (int c = 0; c < 2; ++c)
            if (QTableWidgetItem* item = ReixaFixes->item(i, c))
                item->setFlags(activa ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags);
    }
    ReixaFixes->setEnabled(algunaFixa);
    // Number 0 means that the group has no rights node for programmable lists, and both user grids
    // are then disabled. An empty grid is disabled too, so the opening focus passes it by.
    const bool programables = fPropietats.NumTagProgramables != 0 && NivellAccesOperacio(fPropietats.NumTagProgramables) != AcNingun;
    ReixaLProg->setEnabled(programables && ReixaLProg->rowCount() > 0);
    ReixaGProg->setEnabled(programables && ReixaGProg->rowCount() > 0);
    for (QTableWidget* r : {ReixaLProg, ReixaGProg})
        r->setColumnWidth(0, 22);
    ReixaFixes->setColumnWidth(1, 20);
    // Tall enough for the rows without scrolling: 20 pixels each, the section size set in the
    // constructor, plus 4 for the frame. Three reports give 64.
    ReixaFixes->setFixedHeight(int(fCataleg.Fixes.size()) * 20 + 4);

    // The predefined report of the group's rights node is preselected.
    int preseleccio = 0;
    // The predefined report is looked up by its number; if no fixed report on show has it, row 0
    // stays chosen.
    if (ExisteixGLOB()) {
        const qint32 predefinit = DretsAccesPrograma().DonaFillPredefinitActual(fPropietats.NumTagMenu);
        for (int i = 0; i < fCataleg.Fixes.size(); ++i)
            if (fCataleg.Fixes.at(i).NumTag == predefinit)
                preseleccio = i;
    }
    // The row that was current wins over the predefined one when no reload was asked for, provided
    // that it still exists after the refill.
    if (filaFixa >= 0 && filaFixa < ReixaFixes->rowCount() && !parRecarregarValorsperDefecteFormulariSiCal)
        preseleccio = filaFixa;
    ColocaControls();
    fSemaforCarregantReixes = false;
    // A disabled grid shows no questions. If the wanted row is already current, no signal would
    // come, so the report is loaded here, and only on request. Otherwise setCurrentCell fires
    // currentCellChanged, whose handler does the loading. This works because the semaphore is down
    // again.
    if (fReixaActiva == ReixaFixes) {
        if (!ReixaFixes->isEnabled()) {
            BuidaFinestraOpcions();
        } else if (ReixaFixes->currentRow() == preseleccio) {
            if (parRecarregarValorsperDefecteFormulariSiCal)
                CarregaLlistaFixa(preseleccio);
        } else if (parRecarregarValorsperDefecteFormulariSiCal || ReixaFixes->currentRow() < 0) {
            ReixaFixes->setCurrentCell(preseleccio, 0);
        }
    }
    RefrescaBotonsSegonsPosicio();
}

void TZ72LLISTF::BuidaFinestraOpcions()
{
    // Just the direct children are deleted, since each takes its own children with it; a recursive
    // list would go on to pointers already freed.
    for (QWidget* w : FinestraOpcions->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete w;
    if (fDefinicio != nullptr) {
        delete fDefinicio;
        // A null definition tells the rest of the window that no report is loaded:
        // PreparaModificacions turns the run buttons off and BotonsClick stops before running one.
        fDefinicio = nullptr;
    }
    MarcFinestraOpcions->hide();
    TitolFinestraOpcions->hide();
    FinestraOpcions->hide();
}

// A fixed row is known by its position in the catalogue, a user row by the cells of its grid.
void TZ72LLISTF::CarregaFilaActual()
{
    if (fReixaActiva == ReixaFixes)
        CarregaLlistaFixa(ReixaFixes->currentRow());
    else
        CarregaProgramable(fReixaActiva, fReixaActiva->currentRow());
}

// Builds the questions of a fixed report and records its rights for the bar. A second call for the
// same row does nothing until fUltimaLlistaFixaCarregada is reset, as EntraReixa, SeleccionaFila
// and CarregaTitoliReixes do to force a rebuild.
void TZ72LLISTF::CarregaLlistaFixa(int parFila)
{
    // The one-time options are copied and cleared ahead of the early returns, so a call that loads
    // nothing uses them up too.
    const tZ72Opcions unCop = fOpcionsConstantsATenirEnCompta1Vegada;
    fOpcionsConstantsATenirEnCompta1Vegada = tZ72Opcions();
    if (parFila == fUltimaLlistaFixaCarregada || !fDefinicions || fSemaforCarregantReixes)
        return;
    fUltimaLlistaFixaCarregada = parFila;
    // The rights drop to none before anything can fail; a report that cannot be created must not
    // keep those of the one before it.
    fDretsUltimaLlistaFixaAccedida = AcNingun;
    fTagDretLlistaActual = 0;
    BuidaFinestraOpcions();
    if (parFila < 0 || parFila >= fCataleg.Fixes.size()) {
        if (BotoINT != nullptr && BotoINT->isEnabled())
            BotoINT->setFocus();
        return;
    }
    const tZ72DefLlistaFixa& d = fCataleg.Fixes.at(parFila);
    const tZ72ClasseLlista classe = BuscaClasseLlista(d.Classe);
    if (classe.EsBuida())
        return;
    // The window keeps this object until BuidaFinestraOpcions deletes it at the next change of
    // row, group or catalogue.
    fDefinicio = classe.CreaObjecte(this);
    if (fDefinicio == nullptr)
        return;
    ReixaFixes->setProperty("HelpContext", d.HelpContext);
    tZ72Opcions opcions = unCop;
    opcions.fPosaValorOpcio(QStringLiteral("{color_Z72.finestres.llistats}"), fPropietats.Color);
    fDefinicio->ConstrueixFormulari(FinestraOpcions, opcions);
    fDefinicio->RefrescaBotonsSegonsPosicio();
    MarcFinestraOpcions->show();
    TitolFinestraOpcions->show();
    FinestraOpcions->show();
    ColocaControls();
    // The rights are recorded last. The paths that lead here refresh the bar afterwards, and only
    // then do the buttons follow the new rights.
    fDretsUltimaLlistaFixaAccedida = NivellAccesOperacio(d.NumTag);
    fTagDretLlistaActual = d.NumTag;
}

// Loads a user list, text or chart: finds its definition class, reads its format to learn the
// tables and the user condition, and builds the questions. No last row is remembered here, unlike
// with the fixed reports, so each call builds them again.
void TZ72LLISTF::CarregaProgramable(QTableWidget* parReixa, int parFila)
{
    if (fSemaforCarregantReixes || !fDefinicions)
        return;
    BuidaFinestraOpcions();
    fTagDretLlistaActual = 0;
    if (parFila < 0 || parFila >= parReixa->rowCount())
        return;
    const bool grafic = parReixa == ReixaGProg;
    const QString tipusFila = Cel(parReixa, parFila, 0);
    // A chart is known by its grid and a text by kind "1"; anything else is a list. The letter
    // decides both the class and the group code.
    const QChar tipus = grafic ? u'G' : (tipusFila == QLatin1String("1") ? u'T' : u'L');
    const QString grup = Cel(parReixa, parFila, 2);
    const QString nom = Cel(parReixa, parFila, 1);
    const bool master = Cel(parReixa, parFila, 3) == QLatin1String("1");
    // A user-programmed list answers to the group's programmable lists' rights node.
    fTagDretLlistaActual = fPropietats.NumTagProgramables;
    // The catalogue entry must match group and kind: for a text of "CLI" it is the one with
    // EsRTFenllocInforme true. Charts, and lists whose class is not registered, fall back to the
    // general definition.
    tZ72ClasseLlista classe;
    if (!grafic)
        for (const tZ72DefLlistaUsuari& l : fCataleg.LlistesUsuari)
            if (!l.Classe.isEmpty() && l.GrupLlistes == grup && l.EsRTFenllocInforme == (tipus == u'T')) {
                classe = BuscaClasseLlista(l.Classe);
                break;
            }
    if (classe.EsBuida())
        classe = BuscaClasseLlista(QStringLiteral("tZ72LISRDefProgramablesUsuari"));
    if (classe.EsBuida())
        return;
    fDefinicio = classe.CreaObjecte(this);
    const QString codi = CodiGrupProgramable(Context().Programa2, tipus, grup);
    tZ72Opcions opcions;
    // A master is named by its group code alone, a stored document by code, underscore and name.
    // With code X and name Ventas this gives X_Ventas; for a text or a chart the two marks below
    // are added at the end.
    QString nomDocument = master ? codi : codi + u'_' + nom;
    if (tipus != u'L')
        nomDocument += QStringLiteral("{NoPautado}{NoHintAPreview}");
    opcions.fPosaValorOpcio(QString::fromLatin1(NomPreguntaNomDocument), nomDocument);
    opcions.fPosaValorOpcio(QStringLiteral("{LTGprog_titulo}"), nom);
    opcions.fPosaValorOpcio(QStringLiteral("{LTGprog_color}"), fPropietats.Color);
    // The format: the stored row's, or the master's.
    QByteArray format;
    // A master's format is read by its code and needs no connection. If nothing can be read, the
    // questions are still built, with no tables and an empty condition.
    bool llegit = false;
    if (master)
        llegit = DonaLlistatMaster(codi, format);
    else if (dal::Connection* c = ConnexioLlistats())
        llegit = LlegeixFormatDocument(*c, codi, nom, format);
    // Both values are handed to the properties dialog by MostraPropietats, so those of the
    // previous row must not survive a failed read.
    fTaulesCondicions.clear();
    fCondicionFiltroUsuario.clear();
    if (llegit) {
        tLLDocument doc;
        if (LlegeixDocumentLlistat(doc, format, nullptr, true, nullptr)) {
            // The tables come from the query of the document's first component. A chart may carry
            // its query in a band instead, so the bands are searched in order and the loops stop
            // at the first chart that yields a table.
            if (doc.ComponentCount() > 0)
                if (auto* inf = dynamic_cast<tLLInforme*>(doc.Components(0))) {
                    fTaulesCondicions = DonaTaulesConsulta(inf->SQL);
                    if (grafic && fTaulesCondicions.isEmpty())
                        for (int b = 0; b < inf->Bandas->Count() && fTaulesCondicions.isEmpty(); ++b) {
                            tLLBanda* banda = inf->Bandas->fGetBanda(b);
                            for (int k = 0; k < banda->ComponentCount() && fTaulesCondicions.isEmpty(); ++k)
                                if (auto* g = dynamic_cast<tLLGrafico*>(banda->Components(k)))
                                    fTaulesCondicions = DonaTaulesConsulta(g->SQL);
                        }
                }
            fCondicionFiltroUsuario = doc.CondicionFiltroUsuario;
        }
    }
    opcions.fPosaValorOpcio(QStringLiteral("{LTGprog_kCondiciones}"), fCondicionFiltroUsuario);
    fDefinicio->ConstrueixFormulari(FinestraOpcions, opcions);
    MarcFinestraOpcions->show();
    TitolFinestraOpcions->show();
    FinestraOpcions->show();
    RefrescaBotonsSegonsPosicio();
    ColocaControls();
}

// Makes a grid the active one and loads its current row. The fixed grid is loaded again at each
// entry, a user grid only if it was not active before. Callers that need a user grid reloaded
// therefore set fReixaActiva to null first.
void TZ72LLISTF::EntraReixa(QTableWidget* parReixa)
{
    const bool canvi = fReixaActiva != parReixa;
    fReixaActiva = parReixa;
    // A grid with rows needs a current one. It is set with the semaphore up because
    // CarregaFilaActual loads it below, and the signal would load it a second time.
    if (parReixa->currentRow() < 0 && parReixa->rowCount() > 0) {
        fSemaforCarregantReixes = true;
        parReixa->setCurrentCell(0, 0);
        fSemaforCarregantReixes = false;
    }
    // fPosicio is what the bar and the rights checks read, so it has to change before the refresh
    // further down.
    if (parReixa == ReixaFixes) {
        fUltimaLlistaFixaCarregada = -2147483647;
        fPosicio = tZ72Posicio(PosicioReixaFixes);
    } else {
        fPosicio = tZ72Posicio(parReixa == ReixaLProg ? PosicioReixaLProg : PosicioReixaGProg);
    }
    if (canvi || parReixa == ReixaFixes)
        CarregaFilaActual();
    RefrescaBotonsSegonsPosicio();
    // The row colours depend on which grid is active, so the grid left behind needs repainting as
    // much as the one entered.
    for (QTableWidget* r : {ReixaFixes, ReixaLProg, ReixaGProg})
        r->viewport()->update();
}

// Selects a row and has its report loaded even when the row was already current: no signal comes
// then, so the loading is done here. In the other case the row-change handler does it. The grid
// must be active first, as the handler ignores the rest.
void TZ72LLISTF::SeleccionaFila(QTableWidget* parReixa, int parFila)
{
    if (fReixaActiva != parReixa)
        EntraReixa(parReixa);
    if (parReixa->currentRow() == parFila) {
        if (parReixa == ReixaFixes)
            fUltimaLlistaFixaCarregada = -2147483647;
        CarregaFilaActual();
        RefrescaBotonsSegonsPosicio();
    } else {
        parReixa->setCurrentCell(parFila, 0);
    }
}

QWidget* TZ72LLISTF::DonaReixaActiva() { return fReixaActiva; }

// ---- Rights of the selected report ----

bool TZ72LLISTF::LlistatSeleccionatEsRectificablePerDretsAcces()
{
    // Changing a report's format takes full rights on the report and on the group's programmable lists.
    if (fPropietats.NumTagProgramables == 0 || NivellAccesOperacio(fPropietats.NumTagProgramables) != AcTotal)
        return false;
    // A fixed report goes by the rights noted when it was loaded. On the user grids a master row
    // is refused, since it is no stored document, and so is another user's read-only document
    // unless the supervisor asks. An empty grid ends in false.
    const int pos = int(fPosicio);
    if (pos == PosicioReixaFixes)
        return fDretsUltimaLlistaFixaAccedida == AcTotal;
    if ((pos == PosicioReixaLProg || pos == PosicioReixaGProg) && fReixaActiva->rowCount() > 0) {
        const int fila = fReixaActiva->currentRow();
        if (Cel(fReixaActiva, fila, 3) == QLatin1String("1"))
            return false;
        return Context().EsSupervisor || Cel(fReixaActiva, fila, 4) != QLatin1String("r");
    }
    return false;
}

// Deleting on a fixed report means removing its stored format, so the mark has to show that there
// is one. "N" counts as much as "*", since it only tells a run to ignore the format; an empty mark
// or "U" refuses. On the user grids the right to change the document is the right to delete it.
bool TZ72LLISTF::CalActivarBotoSUP()
{
    const int pos = int(fPosicio);
    if (pos == PosicioReixaFixes) {
        if (fDretsUltimaLlistaFixaAccedida != AcTotal)
            return false;
        const QString marca = Cel(ReixaFixes, ReixaFixes->currentRow(), 1).trimmed();
        return !marca.isEmpty() && marca != QLatin1String("U");
    }
    return LlistatSeleccionatEsRectificablePerDretsAcces();
}

// ---- The bar ----

void TZ72LLISTF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    tZ72FillaMDIF::PreparaModificacions(m);
    // The selected report's definition sets its run buttons first; the window's own settings go on top.
    if (fDefinicio != nullptr)
        fDefinicio->fPreparaBotons(m);
    const int pos = int(fPosicio);
    QWidget* focus = QApplication::focusWidget();
    // With the focus in a grid the bar serves the list of reports. With the focus among the
    // questions, the pictures and states that the definition chose for F2, F3, F4 and the run
    // buttons are left as they are.
    const bool enReixa = focus != nullptr && (focus == ReixaFixes || focus == ReixaLProg || focus == ReixaGProg);
    if (fDefinicio == nullptr)
        m[tBotoConfig].pEnabled = false;
    m[tBotoConfig].pVisible = true;
    m[tBotoConfig].pTag = pos == PosicioReixaLProg ? 5039 : (pos == PosicioReixaGProg ? 5040 : 5038);
    for (tControlsAModificar c : {tBoto2LinA, tBoto2LinB, tBoto2LinC, tBoto2LinD, tBotoANT, tBotoSIG})
        m[c].pVisible = false;
    m[tBotoF1].pVisible = true;
    m[tBotoF1].pEnabled = true;
    m[tBotoF1].pTag = 5002;
    if (fDefinicio == nullptr || enReixa) {
        m[tBotoF2].pEnabled = false;
        m[tBotoF2].pTag = 5004;
        m[tBotoF3].pEnabled = false;
        m[tBotoF3].pTag = 5005;
        // From the grids F4 leads to the maintenance window linked to the group, so it is off for
        // a group without one.
        m[tBotoF4].pEnabled = TagEnllacF4 != 0;
        m[tBotoF4].pTag = 5051;
        m[tBotoF4].pTipusImatge = tBoto_F4_Manteniment;
    }
    for (tControlsAModificar c : {tBotoF2, tBotoF3, tBotoF4, tBotoINS, tBotoSUP, tBotoINI, tBotoFIN, tBotoINT, tBotoESC})
        m[c].pVisible = true;
    // A new document is a copy of the selected row, so an empty grid offers none, and read-only
    // rights on the programmable lists are not enough.
    const bool ambFiles = (pos == PosicioReixaLProg && ReixaLProg->rowCount() > 0) ||
                          (pos == PosicioReixaGProg && ReixaGProg->rowCount() > 0);
    const tZ72Acces programables = fPropietats.NumTagProgramables != 0 ? NivellAccesOperacio(fPropietats.NumTagProgramables)
                                                                       : AcNingun;
    m[tBotoINS].pEnabled = ambFiles && programables > AcLectura;
    m[tBotoINS].pTag = 19218;
    // While a question holds the focus the delete button stays off, even if the selected document
    // could be deleted.
    m[tBotoSUP].pEnabled = CalActivarBotoSUP() && (fDefinicio == nullptr || fDefinicio->DonaZonaFocus() != ZonaPregunta);
    m[tBotoSUP].pTag = 19220;
    if (fDefinicio == nullptr || enReixa) {
        m[tBotoINI].pTipusImatge = tBoto_INI_Rectificar;
        m[tBotoINI].pTag = 5014;
        m[tBotoINI].pEnabled = false;
        m[tBotoFIN].pTipusImatge = tBoto_FIN_Impres;
        m[tBotoFIN].pTag = 5020;
        m[tBotoFIN].pEnabled = false;
        m[tBotoINT].pTipusImatge = tBoto_INT_Aceptar;
        m[tBotoINT].pTag = 19230;
        m[tBotoINT].pEnabled = fDefinicio != nullptr;
    }
    m[tBotoESC].pTag = 5023;
}

void TZ72LLISTF::AplicaModificacions(const tModificacionsAFerAControls& m)
{
    // The flag tells eventFilter that the enabled changes come from this method, so it queues no
    // refresh for them; otherwise one refresh could call for the next. Restoring the old value
    // keeps a nested call from lowering the flag too early.
    const bool abans = fAplicantBarra;
    // Read before the base call, because a button that gets disabled loses the focus.
    const bool intEnfocat = BotoINT != nullptr && BotoINT->hasFocus();
    fAplicantBarra = true;
    tZ72FillaMDIF::AplicaModificacions(m);
    fAplicantBarra = abans;
    // A report without preview disables its run button: the focus it had would fall on the reports
    // grid, where the write or print button does nothing. The window itself takes it, at the bar.
    if (intEnfocat && !BotoINT->isEnabled() && fDefinicio != nullptr)
        setFocus(Qt::OtherFocusReason);
    // The mark can be switched only on the active fixed grid, and only where a stored format has
    // put one; "U" is not switchable.
    const QString marca = Cel(ReixaFixes, ReixaFixes->currentRow(), 1).trimmed();
    BotoMarca->setEnabled(fReixaActiva == ReixaFixes && ReixaFixes->currentRow() >= 0 && !marca.isEmpty() &&
                          marca != QLatin1String("U"));
}

// Turns the state of the small buttons into the options that the definition receives. The sender
// matters twice: BotoPautat asks for the opposite of its picture, and BotoF4 with Shift held asks
// for the exported file to be shown.
tZ72Opcions TZ72LLISTF::OpcionsExecucio(QObject* Sender) const
{
    tZ72Opcions o;
    // Mark "N" makes the run ignore the stored format; with "*" the option is simply absent.
    if (fReixaActiva == ReixaFixes && Cel(ReixaFixes, ReixaFixes->currentRow(), 1) == QLatin1String("N"))
        o.fPosaValorOpcio(QStringLiteral("{NoUsarFormatoModificado}"), QStringLiteral("S"));
    // With picture tBoto_Pautat, a run from another button sends "S" and a click on BotoPautat
    // itself "N"; with the other picture the two swap. When the button is disabled or hidden, "D"
    // is sent whatever the picture.
    const bool pautat = BotoPautat->TipusImatge() == tBoto_Pautat;
    if (!BotoPautat->isEnabled() || BotoPautat->isHidden())
        o.fPosaValorOpcio(QStringLiteral("{Pautado}"), QStringLiteral("D"));
    else if (Sender == BotoPautat)
        o.fPosaValorOpcio(QStringLiteral("{Pautado}"), pautat ? QStringLiteral("N") : QStringLiteral("S"));
    else
        o.fPosaValorOpcio(QStringLiteral("{Pautado}"), pautat ? QStringLiteral("S") : QStringLiteral("N"));
    o.fPosaValorOpcio(QStringLiteral("{MembreteEnBlanco}"),
                      BotoMembret->TipusImatge() == tBoto_MembretBlanc ? QStringLiteral("S") : QStringLiteral("N"));
    // A picture without a case below, the Spanish one among them, gives language 1.
    int idioma = 1;
    switch (BotoIdioma->TipusImatge()) {
    case tBoto_Catala: idioma = 2; break;
    case tBoto_Angles: idioma = 3; break;
    case tBoto_ID4: idioma = 4; break;
    case tBoto_ID5: idioma = 5; break;
    case tBoto_ID6: idioma = 6; break;
    default: break;
    }
    o.fPosaValorOpcio(QStringLiteral("{NumeroIdioma}"), idioma);
    o.fPosaValorOpcio(QStringLiteral("{MostrarFicheroDespuesExportar}"),
                      Sender == BotoF4 && (QApplication::keyboardModifiers() & Qt::ShiftModifier) ? QStringLiteral("S")
                                                                                                   : QString());
    if (BotoConfig != nullptr && !BotoConfig->isEnabled())
        o.fPosaValorOpcio(QStringLiteral("{PreviewBotonDefinirListaDesactivado}"), QStringLiteral("S"));
    // The rights the preview and the designer check before changing the report's format.
    o.fPosaValorOpcio(OpcioDretLlista, fTagDretLlistaActual);
    o.fPosaValorOpcio(OpcioDretLlistesProgramables, fPropietats.NumTagProgramables);
    if (InfoImpre->Impressora().Apaisada())
        o.fPosaValorOpcio(QStringLiteral("{PDF_Apaisado}"), QStringLiteral("S"));
    return o;
}

// Runs the report of a double-clicked row. Rows outside the grid and fixed reports without rights
// are ignored. The focus goes to the accept button before the run, so that leaving a question
// checks its value.
void TZ72LLISTF::ExecutaFila(QTableWidget* parReixa, int parFila)
{
    if (parFila < 0 || parFila >= parReixa->rowCount() || BotoINT == nullptr)
        return;
    if (parReixa == ReixaFixes && !FilaFixaActiva(parFila))
        return;
    SeleccionaFila(parReixa, parFila);
    BotoINT->setFocus();
    RefrescaBotonsSegonsPosicio();
    // A question whose value is refused keeps the focus: the list does not run.
    if (BotoINT->window()->focusWidget() == BotoINT && BotoINT->isEnabled())
        BotonsClick(BotoINT);
}

// Handles the window's own commands first, each ending in a return; what is left needs a loaded
// definition and is passed to it. Double clicks and keys come through here too, with the button
// they stand for as the sender.
void TZ72LLISTF::BotonsClick(QObject* Sender)
{
    // A click on the accept button that had no focus first gives it the focus, which checks the question
    // being left; the list runs when that question took its value.
    if (Sender == BotoINT && fBotoINTAcabatEnfocarAmbRata) {
        // eventFilter raised the flag when the mouse entered the button without the focus. It is
        // lowered at once, so the check is made for the first click after that entry and not for
        // the following ones.
        fBotoINTAcabatEnfocarAmbRata = false;
        BotoINT->setFocus();
        RefrescaBotonsSegonsPosicio();
        if (BotoINT->window()->focusWidget() != BotoINT || !BotoINT->isEnabled())
            return;
    }
    // Switches between "*" (use the stored format) and "N" (ignore it); other marks stay as they
    // are. The choice lives in the cell alone: OpcionsExecucio reads it at the next run, and
    // refilling the grid sets it back.
    if (Sender == BotoMarca) {
        if (fReixaActiva == ReixaFixes && ReixaFixes->currentRow() >= 0) {
            QTableWidgetItem* item = ReixaFixes->item(ReixaFixes->currentRow(), 1);
            if (item != nullptr && item->text() == QLatin1String("*"))
                item->setText(QStringLiteral("N"));
            else if (item != nullptr && item->text() == QLatin1String("N"))
                item->setText(QStringLiteral("*"));
        }
        return;
    }
    if (Sender == BotoConfigImpressora) {
        InfoImpre->DialegConfigImpressora();
        return;
    }
    if (Sender == BotoINS) {
        NouProgramable();
        return;
    }
    if (Sender == BotoSUP) {
        SuprimeixProgramable();
        return;
    }
    if (Sender == BotoESC) {
        close();
        return;
    }
    // F4 opens the linked window unless the accept button has the focus, in which case it goes on
    // to the definition. The menu action is found by the number in its data, and a disabled one is
    // not triggered.
    if (Sender == BotoF4 && BotoINT != nullptr && !BotoINT->hasFocus() && TagEnllacF4 != 0) {
        // The maintenance window linked to the group.
        if (auto* principal = ExisteixGLOB() ? qobject_cast<QMainWindow*>(GLOB().FinestraPrincipal()) : nullptr)
            for (QAction* a : principal->findChildren<QAction*>())
                if (a->data().toInt() == TagEnllacF4 && a->isEnabled()) {
                    a->trigger();
                    break;
                }
        return;
    }
    if (fDefinicio == nullptr)
        return;
    // The same options object is read again after the run: if it then holds {ListadoModificado},
    // the grids are filled again so that the marks match the stored formats.
    tZ72Opcions opcions = OpcionsExecucio(Sender);
    const bool disseny = Sender == BotoConfig;
    fDefinicio->ExecutaBoto(Sender, opcions, &InfoImpre->Impressora());
    if (fReixaActiva == ReixaFixes && opcions.ExisteixOpcio(QStringLiteral("{ListadoModificado}"))) {
        const int fila = ReixaFixes->currentRow();
        // After the design button the refill keeps the current row, after the others it goes to
        // the predefined one. Either way the row noted above is selected again and its questions
        // are rebuilt.
        CarregaTitoliReixes(!disseny);
        SeleccionaFila(ReixaFixes, fila);
        if (BotoINT != nullptr)
            BotoINT->setFocus();
    }
}

// ---- User lists and charts ----

int TZ72LLISTF::MostraPropietats(bool parEsNou, QString& parNom)
{
    const int fila = fReixaActiva->currentRow();
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("color"), fPropietats.Color);
    o.fPosaValorOpcio(QStringLiteral("es_nuevo"), parEsNou ? QStringLiteral("S") : QStringLiteral("N"));
    o.fPosaValorOpcio(QStringLiteral("tipo"), fReixaActiva == ReixaGProg ? QStringLiteral("G")
                                              : Cel(fReixaActiva, fila, 0) == QLatin1String("1") ? QStringLiteral("T")
                                                                                                   : QStringLiteral("L"));
    o.fPosaValorOpcio(QStringLiteral("grupo"), Cel(fReixaActiva, fila, 2));
    o.fPosaValorOpcio(QStringLiteral("nombre_listado_original"), Cel(fReixaActiva, fila, 1));
    o.fPosaValorOpcio(QStringLiteral("es_master"), Cel(fReixaActiva, fila, 3));
    o.fPosaValorOpcio(QStringLiteral("TaulesCondic"), fTaulesCondicions);
    o.fPosaValorOpcio(QStringLiteral("ExpCondic"), fCondicionFiltroUsuario);
    o.fPosaValorOpcio(QStringLiteral("acceso_original"), Cel(fReixaActiva, fila, 4));
    // No caption comes from the operation code: the dialog is named by its own text.
    o.fPosaValorOpcio(QStringLiteral("CaptionVentana"), TextIdiomaOReserva(1705, QStringLiteral("Listados programables")));
    tZ72Opcions respostes;
    const int r = MostraTractamentAmbResposta(ClasseTractament<tZ72DefDialegProgramablesUsuari>(),
                                              OperacioPropietatsProgramables, 0, respostes, o);
    parNom = respostes.fBuscaValorOpcio(QStringLiteral("Nombre")).toString().trimmed();
    return r;
}

// Makes a copy of the current row under a new name and opens it in the designer. Nothing is saved
// in this method: once the dialog returns mrOk, the grids are read again and the copy is looked up
// by its name.
void TZ72LLISTF::NouProgramable()
{
    if (fReixaActiva == ReixaFixes || fReixaActiva->rowCount() == 0 || BotoINS == nullptr || !BotoINS->isEnabled())
        return;
    QTableWidget* reixa = fReixaActiva;
    // Read before the dialog, because the refill may move the rows. Lists and texts share a grid,
    // so the kind tells two documents of the same name apart; the charts need no such test.
    const QString tipus = Cel(reixa, reixa->currentRow(), 0);
    QString nom;
    if (MostraPropietats(true, nom) != mrOk)
        return;
    CarregaTitoliReixes(false);
    for (int i = 0; i < reixa->rowCount(); ++i)
        if (Cel(reixa, i, 1) == nom && (reixa == ReixaGProg || Cel(reixa, i, 0) == tipus)) {
            // The row becomes current without loading anything. Setting the active grid to null
            // then makes EntraReixa see a change, so the report is loaded exactly once.
            fSemaforCarregantReixes = true;
            reixa->setCurrentCell(i, 0);
            fSemaforCarregantReixes = false;
            fReixaActiva = nullptr;
            EntraReixa(reixa);
            // The new list opens in the report designer.
            if (BotoConfig != nullptr)
                BotonsClick(BotoConfig);
            break;
        }
}

void TZ72LLISTF::PropietatsProgramable()
{
    if (fReixaActiva == ReixaFixes || fReixaActiva->rowCount() == 0)
        return;
    QTableWidget* reixa = fReixaActiva;
    const int fila = reixa->currentRow();
    // Another user's read-only document stops here unless the supervisor asks, whatever the state
    // of the menu item.
    if (!Context().EsSupervisor && Cel(reixa, fila, 4) == QLatin1String("r"))
        return;
    // The dialog may change the name, and the rows are ordered by it, so the position is no guide
    // afterwards. Kind and group, noted here, find the row again together with the new name.
    const QString tipus = Cel(reixa, fila, 0), grup = Cel(reixa, fila, 2);
    QString nom;
    if (MostraPropietats(false, nom) != mrOk)
        return;
    CarregaTitoliReixes(false);
    for (int i = 0; i < reixa->rowCount(); ++i)
        if (Cel(reixa, i, 1) == nom && Cel(reixa, i, 0) == tipus && Cel(reixa, i, 2) == grup) {
            fSemaforCarregantReixes = true;
            reixa->setCurrentCell(i, 0);
            fSemaforCarregantReixes = false;
            fReixaActiva = nullptr;
            EntraReixa(reixa);
            break;
        }
}

// Deletes the stored format of a fixed report or the selected user document, after asking. Both
// branches end in the same check of the result, so a failure shows its message and leaves the rows
// as they were.
void TZ72LLISTF::SuprimeixProgramable()
{
    // The state of the button already holds the rights worked out by CalActivarBotoSUP, so the
    // context menu is bound by them too.
    if (BotoSUP == nullptr || !BotoSUP->isEnabled())
        return;
    dal::Connection* c = ConnexioLlistats();
    if (c == nullptr)
        return;
    const tZ72ContextLlistes context = Context();
    QString error;
    tZ72ResultatDocument resultat = rdOk;
    if (fReixaActiva == ReixaFixes) {
        const int fila = ReixaFixes->currentRow();
        if (fila < 0 || fila >= fCataleg.Fixes.size())
            return;
        const QString pregunta = TextIdiomaOReserva(1708, QStringLiteral("¿Desea borrar el formato modificado de \"%s\"?"))
                                     .replace(QLatin1String("%s"), fCataleg.CaptionsFixes.value(fila));
        if (MostraMissatgeTitolId(pregunta, mtConfirmation, mbOK | mbCancel, 0, 100, bdAceptar) != mrOk)
            return;
        // The format may be stored under more than one group code. The variants are deleted
        // together, or a format left under one of them would bring the mark back at the next
        // reading.
        const QString codi = CodiGrupLlistaFixa(fCataleg.Fixes.at(fila).Classe, context.Programa2);
        resultat = EsborraFormatsLlistaFixa(*c, VariantsCodiGrup(codi, context.Programa2B), &error);
        if (resultat == rdOk) {
            // Reading the documents again takes the mark away. The false keeps the row current,
            // and SeleccionaFila then builds its questions again.
            CarregaTitoliReixes(false);
            SeleccionaFila(ReixaFixes, fila);
        }
    } else if (fReixaActiva->rowCount() > 0) {
        QTableWidget* reixa = fReixaActiva;
        const int fila = reixa->currentRow();
        const bool grafic = reixa == ReixaGProg;
        const QString nom = Cel(reixa, fila, 1);
        const QString pregunta =
            (grafic ? TextIdiomaOReserva(1710, QStringLiteral("¿Desea borrar el gráfico \"%s\"?"))
                    : TextIdiomaOReserva(1709, QStringLiteral("¿Desea borrar el listado \"%s\"?")))
                .replace(QLatin1String("%s"), nom);
        if (MostraMissatgeTitolId(pregunta, mtConfirmation, mbOK | mbCancel, 0, 100, bdAceptar) != mrOk)
            return;
        const QChar tipus = grafic ? u'G' : (Cel(reixa, fila, 0) == QLatin1String("1") ? u'T' : u'L');
        resultat = EsborraDocumentUsuari(*c, CodiGrupProgramable(context.Programa2, tipus, Cel(reixa, fila, 2)), nom,
                                         context, &error);
        // The grid changes only once the row is gone from the database.
        if (resultat == rdOk) {
            reixa->removeRow(fila);
            // Setting the active grid to null forces a load of the row that is now current. If the
            // grid became empty, its current row is -1 and the questions are just cleared.
            fReixaActiva = nullptr;
            EntraReixa(reixa);
        }
    }
    if (resultat != rdOk)
        MostraMissatge(TextIdiomaOReserva(1743, QStringLiteral("No se ha podido borrar: %1")).arg(error), mtError, mbOK, 0,
                       windowTitle(), bdAceptar);
    RefrescaBotonsSegonsPosicio();
}

// ---- Keys ----

void TZ72LLISTF::MouAReixaSeguent()
{
    // The last usable fixed row counts as the end of that grid. With three reports and rights to
    // the first two it is row 1, so the step down from there goes to the user grids. With no
    // usable row it is -1, which any current row reaches.
    const auto ultimaActiva = [this]() {
        for (int i = ReixaFixes->rowCount() - 1; i >= 0; --i)
            if (FilaFixaActiva(i))
                return i;
        return -1;
    };
    if (fReixaActiva == ReixaFixes && ReixaFixes->currentRow() >= ultimaActiva()) {
        // Takes the first user grid that is enabled and has rows; if there is none, the selection
        // stays where it is.
        for (QTableWidget* r : {ReixaLProg, ReixaGProg})
            if (r->isEnabled() && r->rowCount() > 0) {
                r->setFocus();
                EntraReixa(r);
                SeleccionaFila(r, 0);
                return;
            }
        return;
    }
    if (fReixaActiva == ReixaLProg && ReixaLProg->currentRow() >= ReixaLProg->rowCount() - 1) {
        if (ReixaGProg->isEnabled() && ReixaGProg->rowCount() > 0) {
            ReixaGProg->setFocus();
            EntraReixa(ReixaGProg);
            SeleccionaFila(ReixaGProg, 0);
        }
        return;
    }
    // An ordinary step, held at the last row by qMin. The validation of a focused question is
    // dropped first: the move builds new questions anyway, and a refused value would hold the
    // focus back.
    if (fReixaActiva->isEnabled()) {
        TreuValidacioPreguntaEnfocada();
        fReixaActiva->setFocus();
        SeleccionaFila(fReixaActiva, qMin(fReixaActiva->currentRow() + 1, fReixaActiva->rowCount() - 1));
    }
}

void TZ72LLISTF::MouAReixaAnterior()
{
    // The first chart leads back to the last list. Otherwise the first row of a user grid leads to
    // the last usable fixed report.
    if (fReixaActiva == ReixaGProg && ReixaGProg->currentRow() <= 0 && ReixaLProg->rowCount() > 0) {
        ReixaLProg->setFocus();
        EntraReixa(ReixaLProg);
        SeleccionaFila(ReixaLProg, ReixaLProg->rowCount() - 1);
        return;
    }
    if (fReixaActiva != ReixaFixes && fReixaActiva->currentRow() <= 0) {
        if (ReixaFixes->isEnabled() && ReixaFixes->rowCount() > 0) {
            int ultima = -1;
            // Searches upwards from the end: with three reports and rights to rows 0 and 1 it
            // stops at 1.
            for (int i = ReixaFixes->rowCount() - 1; i >= 0 && ultima < 0; --i)
                if (FilaFixaActiva(i))
                    ultima = i;
            ReixaFixes->setFocus();
            EntraReixa(ReixaFixes);
            SeleccionaFila(ReixaFixes, ultima);
        }
        return;
    }
    // An ordinary step up, held at row 0 by qMax, with the same care for the focused question as
    // the step down.
    TreuValidacioPreguntaEnfocada();
    fReixaActiva->setFocus();
    SeleccionaFila(fReixaActiva, qMax(fReixaActiva->currentRow() - 1, 0));
}

void TZ72LLISTF::TreuValidacioPreguntaEnfocada()
{
    // The focus may be on an inner part of the edit, so its parents are tried as well, up to the
    // options panel. Clearing OnValida lets the focus leave that edit without its value being
    // checked.
    for (QWidget* w = QApplication::focusWidget(); w != nullptr && w != FinestraOpcions; w = w->parentWidget())
        if (auto* e = qobject_cast<tZ72Edit*>(w); e != nullptr && FinestraOpcions->isAncestorOf(e)) {
            e->OnValida = nullptr;
            return;
        }
}

tZ72ColorsCeldaLlistes TZ72LLISTF::ObtePropietatsCelda(const QTableWidget* parReixa, int parFila, int parColumna) const
{
    tZ72ColorsCeldaLlistes c;
    // The current row of the active grid is drawn as selected while the grid has the focus, and
    // over a pale shade of the group's colour when it has not. The other two grids mark no row.
    const bool actual = parReixa == fReixaActiva && parFila == parReixa->currentRow();
    if (actual && parReixa->hasFocus())
        c.Seleccionada = true;
    else if (actual)
        c.Fons = QColorDeTColor(DonaColorClar(fPropietats.Color));
    // Just the captions of the fixed reports get further colours; the other cells leave theirs
    // unset and the delegate keeps the view's own.
    if (parReixa != ReixaFixes || parColumna != 0)
        return c;
    const quint32 fons = ExisteixGLOB() ? GLOB().InactiuFonsColor : 0x00E1FFFF;
    const quint32 lletra = ExisteixGLOB() ? GLOB().InactiuFontColor : 0x00000000;
    // The pale shade of the current row, when set above, wins over the inactive background.
    if (!c.Fons.isValid())
        c.Fons = QColorDeTColor(fons);
    // The selected row comes first, then the usable ones; reports without rights take the
    // palette's disabled text colour.
    if (c.Seleccionada)
        c.Lletra = QColorDeTColor(clSystemColor | 14u);
    else if (FilaFixaActiva(parFila))
        c.Lletra = QColorDeTColor(lletra);
    else
        c.Lletra = QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
    return c;
}

// Keys are tried from the most specific use to the most general. A handled key is set to 0 before
// the return, and one that no branch takes goes on to the base window.
void TZ72LLISTF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // The flag is up while a neighbouring group is being opened. Keys that arrive meanwhile are
    // swallowed, so a held arrow does not start a second change inside the first.
    if (fSemaforMovimentHoritzontal) {
        Key = 0;
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    const bool enReixaOBoto = focus == fReixaActiva || (BotoINT != nullptr && focus == BotoINT);
    if ((Key == Qt::Key_Left || Key == Qt::Key_Right) && enReixaOBoto) {
        // The neighbouring group of the same menu: the nearest usable item before or after this group's.
        const bool endavant = Key == Qt::Key_Right;
        Key = 0;
        auto* principal = ExisteixGLOB() ? qobject_cast<QMainWindow*>(GLOB().FinestraPrincipal()) : nullptr;
        if (principal == nullptr)
            return;
        // The first menu that holds this group's number is used. From there the search steps over
        // separators, hidden and disabled items and stops at the ends without wrapping: from item
        // 2, with item 3 disabled, Right triggers item 4.
        for (QMenu* menu : principal->findChildren<QMenu*>()) {
            const QList<QAction*> accions = menu->actions();
            int p = -1;
            for (int i = 0; i < accions.size() && p < 0; ++i)
                if (!accions.at(i)->isSeparator() && accions.at(i)->data().toInt() == fPropietats.NumTagMenu)
                    p = i;
            if (p < 0)
                continue;
            for (int i = p + (endavant ? 1 : -1); i >= 0 && i < accions.size(); i += endavant ? 1 : -1) {
                QAction* a = accions.at(i);
                if (a->isSeparator() || !a->isEnabled() || !a->isVisible() || a->text() == QLatin1String("-"))
                    continue;
                fSemaforMovimentHoritzontal = true;
                // The action may destroy this window, so the flag is lowered only if the window
                // still exists.
                QPointer<TZ72LLISTF> guard(this);
                a->trigger();
                if (guard)
                    fSemaforMovimentHoritzontal = false;
                break;
            }
            break;
        }
        return;
    }
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && focus == fReixaActiva) {
        if (BotoINT != nullptr && BotoINT->isEnabled())
            BotoINT->setFocus();
        Key = 0;
        return;
    }
    if (Key == Qt::Key_Backspace && BotoINT != nullptr && focus == BotoINT) {
        // Backspace on the accept button returns to the last question that can take the focus. The
        // loop overwrites its result, so the last match in child order remains; without any
        // question the active grid gets the focus.
        QWidget* darrera = nullptr;
        for (QWidget* w : FinestraOpcions->findChildren<QWidget*>())
            if (w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus)
                darrera = w;
        if (darrera != nullptr)
            darrera->setFocus();
        else
            fReixaActiva->setFocus();
        Key = 0;
        return;
    }
    // A letter or digit is a shortcut to the caption that starts with it and a space: 2 finds "2
    // Fichas" but not "20 Fichas". Zero is not among them. The first match ends the search, and it
    // is selected only if the user has rights to it.
    const bool teclat = (Key >= Qt::Key_1 && Key <= Qt::Key_9) || (Key >= Qt::Key_A && Key <= Qt::Key_Z);
    if (teclat && enReixaOBoto && !(Shift & (Qt::ControlModifier | Qt::AltModifier))) {
        const QString lletra = QString(QChar(Key)).toUpper();
        for (int i = 0; i < ReixaFixes->rowCount(); ++i)
            if (Cel(ReixaFixes, i, 0).startsWith(lletra + u' ')) {
                if (FilaFixaActiva(i)) {
                    ReixaFixes->setFocus();
                    SeleccionaFila(ReixaFixes, i);
                }
                break;
            }
        Key = 0;
        return;
    }
    if (Key == Qt::Key_Asterisk && BotoMarca->isEnabled()) {
        BotonsClick(BotoMarca);
        Key = 0;
        return;
    }
    if (Key == Qt::Key_Down && fReixaActiva != nullptr) {
        // For the fixed grid the end is reached when no usable report remains below, even if
        // disabled rows follow; for the user grids it is the last row.
        const bool alFinal = fReixaActiva->currentRow() >= fReixaActiva->rowCount() - 1 ||
                             (fReixaActiva == ReixaFixes && [this] {
                                 for (int i = ReixaFixes->currentRow() + 1; i < ReixaFixes->rowCount(); ++i)
                                     if (FilaFixaActiva(i))
                                         return false;
                                 return true;
                             }());
        if ((alFinal && fReixaActiva != ReixaGProg) || (fReixaActiva->isEnabled() && focus != fReixaActiva)) {
            // The move is posted instead of made at once, so the grid and the focus change only
            // after this key press has been dealt with.
            QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_ReixaSeguent));
            Key = 0;
            return;
        }
    }
    if (Key == Qt::Key_Up && fReixaActiva != nullptr) {
        // The mirror of Down, except that nothing lies above the fixed grid: with the focus there,
        // Up goes on to the base window.
        if ((fReixaActiva->currentRow() <= 0 && fReixaActiva != ReixaFixes) ||
            (fReixaActiva->isEnabled() && focus != fReixaActiva)) {
            QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_ReixaAnterior));
            Key = 0;
            return;
        }
    }
    tZ72FillaMDIF::FormKeyDown(Key, Shift);
}

bool TZ72LLISTF::event(QEvent* e)
{
    // The type range is tested first, so the cast is tried for user events only. The moves posted
    // by FormKeyDown end here.
    if (e->type() > QEvent::User && e->type() <= QEvent::MaxUser)
        if (auto* m = dynamic_cast<tZ72MissatgeEvent*>(e)) {
            if (m->Numero() == WM_ReixaSeguent) {
                MouAReixaSeguent();
                return true;
            }
            if (m->Numero() == WM_ReixaAnterior) {
                MouAReixaAnterior();
                return true;
            }
        }
    return tZ72FillaMDIF::event(e);
}

bool TZ72LLISTF::eventFilter(QObject* watched, QEvent* e)
{
    // Notes on entry whether the accept button lacked the focus, because by the time BotonsClick
    // runs the click itself may have moved it.
    if (watched == BotoINT && e->type() == QEvent::Enter)
        fBotoINTAcabatEnfocarAmbRata = !BotoINT->hasFocus();
    else if (watched == BotoINT && e->type() == QEvent::Leave)
        fBotoINTAcabatEnfocarAmbRata = false;
    // The definition refreshes the bar by itself when its questions take the focus: the window's own
    // buttons (new, delete, design) are then set again on top, once the definition is done.
    if (e->type() == QEvent::EnabledChange && !fAplicantBarra && !fRefrescPendent && fDefinicio != nullptr &&
        (watched == BotoINS || watched == BotoSUP || watched == BotoConfig)) {
        // Several buttons can change in one go; the flag lets a single refresh be queued for them
        // and is lowered just before it runs. The call is bound to this window, so Qt drops it if
        // the window is destroyed first.
        fRefrescPendent = true;
        QMetaObject::invokeMethod(this, [this] {
            fRefrescPendent = false;
            RefrescaBotonsSegonsPosicio();
        }, Qt::QueuedConnection);
    }
    // A grid that takes the focus by mouse or keyboard becomes the active one. The grid already
    // active is left alone, so coming back to it from a question does not rebuild the form.
    if (e->type() == QEvent::FocusIn)
        if (auto* r = qobject_cast<QTableWidget*>(watched); r != nullptr && r != fReixaActiva &&
                                                            (r == ReixaFixes || r == ReixaLProg || r == ReixaGProg))
            EntraReixa(r);
    return tZ72FillaMDIF::eventFilter(watched, e);
}

void TZ72LLISTF::closeEvent(QCloseEvent* e)
{
    // The base call decides whether the window closes. A refused close must leave the questions
    // and the catalogue in place, so they are released only after an accepted one.
    tZ72FillaMDIF::closeEvent(e);
    if (e->isAccepted()) {
        BuidaFinestraOpcions();
        fDefinicions.reset();
    }
}

// ---- Printer settings and layout ----

void TZ72LLISTF::IniciaImpressora()
{
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return;
    tZ72DadesDeThread& t = *GLOB().ThreadPrincipal;
    BotoIdioma->setVisible(t.ValorINI(QStringLiteral("I_IDIOMAS")).toString().trimmed() == QLatin1String("S"));
    // The rest runs only when the user has changed; otherwise each group opened would set the
    // buttons back to the stored preferences.
    const QString usuari = GLOB().LUsuari();
    if (usuari == fUsuariPropietatsImpressoraCarregades)
        return;
    fUsuariPropietatsImpressoraCarregades = usuari;
    // A value other than 2 or 3, also a missing one, which reads as 0, shows the Spanish picture.
    switch (t.ValorUSU(QStringLiteral("U_I_IDIOMA")).toInt()) {
    case 2: BotoIdioma->SetTipusImatge(tBoto_Catala); break;
    case 3: BotoIdioma->SetTipusImatge(tBoto_Angles); break;
    default: BotoIdioma->SetTipusImatge(tBoto_Espanyol); break;
    }
    BotoPautat->SetTipusImatge(t.ValorUSU(QStringLiteral("U_I_PAUTA")).toString().trimmed() == QLatin1String("S") ? tBoto_Pautat
                                                                                                               : tBoto_PautatBlanc);
    BotoMembret->SetTipusImatge(t.ValorUSU(QStringLiteral("U_I_MEMBR")).toString().trimmed() == QLatin1String("S")
                                    ? tBoto_Membret
                                    : tBoto_MembretBlanc);
    if (!fAcabadaCrearFinestra)
        InfoImpre->ActivaSegonsPropietatsUsuari();
    fAcabadaCrearFinestra = false;
}

void TZ72LLISTF::resizeEvent(QResizeEvent* e)
{
    tZ72FillaMDIF::resizeEvent(e);
    ColocaControls();
}

// Places the widgets from the window's size and is called again after each change of size or
// content. The order counts, since most blocks start from the geometry just given to an earlier
// one.
void TZ72LLISTF::ColocaControls()
{
    const int marge = 10;
    const int ample = width() - 2 * marge;
    // baixBarra is the lower limit of the lists and the questions, 8 pixels above the bar; without
    // an accept button the window height less 60 stands in for it.
    const int baixBarra = BotoINT != nullptr ? BotoINT->y() - 8 : height() - 60;
    Titol->setGeometry(marge, 6, ample - 345, 26);
    InfoImpre->setGeometry(width() - marge - 335, 4, 335, 34);
    // The buttons run from right to left starting at the printer box, so the first one in the list
    // ends up rightmost.
    int x = InfoImpre->x() - 4;
    for (tZ72SpeedButton* b : {BotoMembret, BotoPautat, BotoIdioma, BotoMarca, BotoConfigImpressora}) {
        const QSize s = b->sizeHint();
        x -= s.width() + 2;
        b->move(x, 6);
    }
    LSeleccionDocumento->setGeometry(marge, 40, ample, 18);
    // The lists give up width to questions laid out wider than half the window (a pair of
    // questions on one row), down to a floor that keeps the lists readable.
    const int ampleOpcions = FinestraOpcions->property("AmpladaPreguntes").toInt() + 8;
    // In a window 1000 wide, ample is 980. Questions 600 wide leave the lists min(490, 980 - 608 -
    // 24) = 348; with 300 the half, 490, holds; with 800 the result of 148 is raised to the floor
    // of 300.
    const int mig = qMax(300, qMin(ample / 2, ample - ampleOpcions - 24));
    Marc->setGeometry(marge, 60, mig, qMax(100, baixBarra - 60));
    const int xr = 8, wr = mig - 16;
    LReixaFixes->setGeometry(xr, 6, wr, 16);
    ReixaFixes->setGeometry(xr, 23, wr, ReixaFixes->height());
    // The user lists get two thirds of what the fixed grid leaves, cut to whole rows of 20 plus 4:
    // 250 gives 166, then 160 + 4 = 164. The charts take the remaining height, with a minimum of
    // 24.
    const int restant = qMax(80, Marc->height() - ReixaFixes->geometry().bottom() - 62);
    const int altLProg = qMax(20, (restant * 2 / 3) / 20 * 20 + 4);
    LReixaLProg->setGeometry(xr, ReixaFixes->geometry().bottom() + 8, wr, 16);
    ReixaLProg->setGeometry(xr, LReixaLProg->geometry().bottom() + 2, wr, altLProg);
    LReixaGProg->setGeometry(xr, ReixaLProg->geometry().bottom() + 8, wr, 16);
    ReixaGProg->setGeometry(xr, LReixaGProg->geometry().bottom() + 2, wr,
                            qMax(24, Marc->height() - LReixaGProg->geometry().bottom() - 10));
    const int xo = Marc->geometry().right() + 12, wo = width() - marge - xo;
    // The panel is as tall as its questions, at least 40 and at most what the space above the bar
    // allows, and it grows upwards from there. With baixBarra at 600 and altOpcions at 200, the
    // panel starts at 394 and its frame at 382.
    int altOpcions = FinestraOpcions->childrenRect().bottom() + 8;
    altOpcions = qBound(40, altOpcions, qMax(40, baixBarra - 100));
    FinestraOpcions->setGeometry(xo + 6, baixBarra - altOpcions - 29 + 23, wo - 12, altOpcions);
    MarcFinestraOpcions->setGeometry(xo, FinestraOpcions->y() - 12, wo, altOpcions + 23);
    TitolFinestraOpcions->setGeometry(xo + 8, MarcFinestraOpcions->y() - 18, wo - 16, 16);
}

// ---- Rights ----

void TZ72LLISTF::CarregaEstructuraDretsAccesLlistatsGrup(tZ72DretsAcces& parDrets, const tZ72ClasseLlistDEFF& parClasse)
{
    if (!parClasse)
        return;
    // A temporary catalogue is made just to read its numbers, so the rights can be set up without
    // opening the window; it is freed on return.
    std::unique_ptr<tZ72LlistDEFF> cataleg = parClasse();
    if (!cataleg)
        return;
    const tZ72PropietatsGrupLlistes p = cataleg->DefineixPropietatsGrupLlistes();
    QList<qint32> fills;
    for (const tZ72DefLlistaFixa& f : cataleg->DefineixArrayLlistesFixes())
        fills << f.NumTag;
    if (p.NumTagProgramables != 0)
        fills << p.NumTagProgramables;
    const tZ72ConjuntAccessos nivells = ConjuntAccessos({AcNingun, AcLectura, AcTotal});
    const tZ72ConjuntDisponibilitat oberta = ConjuntDisponibilitat({aoOberta});
    parDrets.DefineixAcces(p.NumTagMenu, nivells, AcTotal, oberta);
    for (qint32 f : fills)
        parDrets.DefineixAcces(f, nivells, AcTotal, oberta);
    // The tree is set only if the group has no children yet, so existing ones are kept. The
    // predefined report is passed on only when it is among the children; otherwise 0 is given,
    // since a default outside the list would point to no child.
    if (!fills.isEmpty() && parDrets.DonaFills(p.NumTagMenu).isEmpty())
        parDrets.DefineixRelacioPareFills(p.NumTagMenu, fills, fills.contains(p.TagLlistaPredefinida) ? p.TagLlistaPredefinida : 0);
}
