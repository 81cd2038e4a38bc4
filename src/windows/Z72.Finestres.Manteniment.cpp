/*
 * Runs a maintenance window with data pages that edit one record, found by Codi, and a grid page
 * that edits many rows of the same table. A tab change passes through PageControlChanging, which
 * may refuse it, and then PageControlChange; the grid is made ready before it is shown, and
 * leaving it loads its current row through Codi. The grid's columns are described by fNumTaula and
 * two parallel lists of names and widths, which must stay in step with its column count.
 * PreparaModificacions and AplicaModificacions set the buttons from state and page, and
 * TancaTaules stores the layout before emptying the grid.
 */
#include "Z72.Finestres.Manteniment.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.DBGridDades.h"
#include "Z72.Controls.GridAbstracte.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.BuscaDBGrid.h"
#include "Z72.Finestres.ConfiguraColumnes.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.EdicioGlobal.h"
#include "Z72.Finestres.Manteniment_B.h"
#include "Z72.Tractaments.CanviGlobal.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"

#include <QDebug>
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTabBar>
#include <QScrollBar>
#include <QTableView>

namespace {

// Texts of the window's own captions and messages.
constexpr int kTextMant = 1650;
constexpr int kTextEdGlo = 1651;
constexpr int kTextObservacions = 6100;
constexpr int kTextNoDisponible = 40740;
constexpr int kTextOrdenar = 1653;
constexpr int kTextBuscar = 1654;
constexpr int kTextCanviGlobal = 1655;
constexpr int kTagIconaFiltre = 239;

constexpr int kAlcadaPanellPrincipal = 257;
constexpr int kEsquerraEtiquetes = 13;
constexpr int kEsquerraEditors = 149;

}  // namespace

// Matches the object name exactly, case included. The first match wins, and null means the list
// has no such edit.
tZ72Edit* BuscaEditCodi(const tZ72LlistaObjectes& parLlista)
{
    for (QObject* o : parLlista)
        if (auto* e = qobject_cast<tZ72Edit*>(o); e && e->objectName() == QLatin1String("Codi"))
            return e;
    return nullptr;
}

tZ72MantMDIF::tZ72MantMDIF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : tZ72FillaMDIF(aOwner, parNumFinestra, parOpcions)
{
    TitolEdGlo = new QLabel(this);
    TitolEdGlo->setObjectName(QStringLiteral("TitolEdGlo"));
    TitolEdGlo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TitolEdGlo->hide();

    PageControl = new tZ72Pagecontrol(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setFocusPolicy(Qt::NoFocus);

    Mant = new QWidget;
    Mant->setObjectName(QStringLiteral("Mant"));
    PosaTag(Mant, kTextMant);
    PageControl->addTab(Mant, QStringLiteral("Mantenimiento"));

    EdGlo = new QWidget;
    EdGlo->setObjectName(QStringLiteral("EdGlo"));
    PosaTag(EdGlo, kTextEdGlo);
    EdGlo->setProperty("HelpContext", 23300);
    PageControl->addTab(EdGlo, QStringLiteral("Edición Global"));
    DBGrid = new tZ72DBGrid(EdGlo);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->move(13, 20);
    DBGrid->setProperty("HelpContext", 23300);
    DBGrid->SetOpcions(todbGrid_PermetCanviarTamanyColumnes | todbGrid_PermetMoureColumnes |
                       todbGrid_PermetOrdenarColumnes);
    DBGrid->OnObtePropietatsDBCelda = [this](QObject* Sender, tZ72GridPropietatsCelda& parPropietats, int parCol,
                                             const QVariantList& parValorsClau, const QVariantList& parValorsColumnes) {
        DBGridObtePropietatsDBCelda(Sender, parPropietats, parCol, parValorsClau, parValorsColumnes);
    };
    DBGrid->OnCellSelect = [this](tZ72GridAbstracte*, int, int) { DBGridCellSelect(); };
    // The grid applies the widths again each time it opens or is resized: a width the user
    // gives a column is kept as that column's width.
    connect(DBGrid->Vista()->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int parCol, int, int parAmple) {
                // The header reports the grid's own column index, which is also the index of the
                // width list. Reports that come while the list is empty are ignored, and so is a
                // width of 0, which the header sends for a hidden column and which in this list
                // means that no width is stored.
                if (parCol >= 0 && parCol < fLlistaAmpladaCamps.size() && parAmple > 0)
                    fLlistaAmpladaCamps[parCol] = parAmple;
            });

    PopupMenuEdGlo = new QMenu(this);
    PopupMenuEdGlo->setObjectName(QStringLiteral("PopupMenuEdGlo"));
    auto itemMenu = [this](const char* nom, int tag, const QString& text, const QKeySequence& tecla) {
        auto* a = PopupMenuEdGlo->addAction(text);
        a->setObjectName(QLatin1String(nom));
        a->setProperty("Tag", tag);
        a->setShortcut(tecla);
        // The keys act through the window's bar; the menu only shows them.
        a->setShortcutContext(Qt::WidgetShortcut);
        return a;
    };
    MenuItemEdGloOrdenar = itemMenu("MenuItemEdGloOrdenar", kTextOrdenar, QStringLiteral("Ordenar"), Qt::Key_F2);
    MenuItemEdGloBuscar = itemMenu("MenuItemEdGloBuscar", kTextBuscar, QStringLiteral("Buscar"), Qt::Key_F3);
    MenuItemEdGloCambioGlobal = itemMenu("MenuItemEdGloCambioGlobal", kTextCanviGlobal, QStringLiteral("Cambio Global"),
                                         QKeySequence(Qt::CTRL | Qt::Key_F3));
    connect(MenuItemEdGloOrdenar, &QAction::triggered, this, [this] { MenuItemEdGloOrdenarClick(); });
    connect(MenuItemEdGloBuscar, &QAction::triggered, this, [this] { MenuItemEdGloBuscarClick(); });
    connect(MenuItemEdGloCambioGlobal, &QAction::triggered, this, [this] { MenuItemEdGloCambioGlobalClick(); });
    DBGrid->Vista()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid->Vista(), &QWidget::customContextMenuRequested, this, [this](const QPoint& parPunt) {
        // The entries copy the state of their buttons at the moment the menu opens, so the menu
        // and the bar offer the same commands.
        MenuItemEdGloOrdenar->setEnabled(BotoF2->isEnabled());
        MenuItemEdGloBuscar->setEnabled(BotoF3->isEnabled());
        MenuItemEdGloCambioGlobal->setEnabled(Boto2LinA->isEnabled());
        PopupMenuEdGlo->popup(DBGrid->Vista()->viewport()->mapToGlobal(parPunt));
    });

    IconoFiltreDBGRID = new QWidget(this);
    IconoFiltreDBGRID->setObjectName(QStringLiteral("IconoFiltreDBGRID"));
    PosaTag(IconoFiltreDBGRID, kTagIconaFiltre);
    IconoFiltreDBGRID->resize(20, 20);
    IconoFiltreDBGRID->setCursor(Qt::PointingHandCursor);
    IconoFiltreDBGRID->hide();
    ImatgeFiltratEdGlo = new QLabel(IconoFiltreDBGRID);
    ImatgeFiltratEdGlo->setObjectName(QStringLiteral("ImatgeFiltratEdGlo"));
    PosaTag(ImatgeFiltratEdGlo, kTagIconaFiltre);
    ImatgeFiltratEdGlo->setGeometry(0, 0, 20, 20);
    ImatgeFiltratEdGlo->setScaledContents(true);
    ImatgeFiltratEdGlo->setPixmap(DonaImatgeBoto(tBoto_Filtre));
    // A QLabel has no click signal, so the mouse release on the icon is caught in eventFilter.
    ImatgeFiltratEdGlo->installEventFilter(this);

    PanellPrincipal = new QWidget(Mant);
    PanellPrincipal->setObjectName(QStringLiteral("PanellPrincipal"));
    // The page and its panels share the window's background.
    Mant->setAutoFillBackground(true);
    Mant->setBackgroundRole(QPalette::Window);
    PanellPrincipal->setAutoFillBackground(true);

    TitolFitxer = new QLabel(PanellPrincipal);
    TitolFitxer->setObjectName(QStringLiteral("TitolFitxer"));
    TitolFitxer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TitolFitxer->setText(QStringLiteral("Titol"));

    LabelCodi = new tZ72Label(PanellPrincipal);
    LabelCodi->setObjectName(QStringLiteral("LabelCodi"));
    LabelCodi->move(kEsquerraEtiquetes, 22);

    Codi = new tZ72Edit(PanellPrincipal);
    Codi->setObjectName(QStringLiteral("Codi"));
    Codi->setGeometry(kEsquerraEditors, 20, 121, Codi->height());
    Codi->Majuscules = true;
    LabelCodi->setBuddy(Codi);

    PanelOBSERVACIO = new QWidget(Mant);
    PanelOBSERVACIO->setObjectName(QStringLiteral("PanelOBSERVACIO"));
    PanelOBSERVACIO->hide();
    MemoEditOBSERVACIO = new tZ72Memo(PanelOBSERVACIO);
    MemoEditOBSERVACIO->setObjectName(QStringLiteral("MemoEditOBSERVACIO"));
    MemoEditOBSERVACIO->setGeometry(kEsquerraEditors, 16, 811, 72);
    MemoEditOBSERVACIO->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab must not stop here: entering the notes of a shown record switches it to editing, which
    // should take a deliberate click.
    MemoEditOBSERVACIO->setFocusPolicy(Qt::ClickFocus);
    LOBSERVACIO = new tZ72Label(PanelOBSERVACIO);
    LOBSERVACIO->setObjectName(QStringLiteral("LOBSERVACIO"));
    PosaTag(LOBSERVACIO, kTextObservacions);
    LOBSERVACIO->move(kEsquerraEtiquetes, 16);
    LOBSERVACIO->setBuddy(MemoEditOBSERVACIO);


    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    connect(BotoConfig, &QAbstractButton::clicked, this, [this] { BotoConfigClick(); });
    connect(BotoF2, &QAbstractButton::clicked, this, [this] { BotoF2Click(); });
    connect(BotoF3, &QAbstractButton::clicked, this, [this] { BotoF3EdGloClick(); });
    connect(BotoF4, &QAbstractButton::clicked, this, [this] { BotoF4Click(); });
    connect(Boto2LinA, &QAbstractButton::clicked, this, [this] { Boto2LinAClick(); });
    // Connected after both pages are added, because adding the first one already changes the
    // current page. The signal comes when the tab has changed, so a refusal has to put the old
    // page back, and fCanviantPagina keeps that second change from being asked about again. Going
    // from page 0 to 1 and being refused, the control returns to 0 while fPaginaActual has stayed
    // at 0.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int parIndex) {
        if (fCanviantPagina)
            return;
        if (parIndex != fPaginaActual && !PageControlChanging(parIndex)) {
            fCanviantPagina = true;
            PageControl->setCurrentIndex(fPaginaActual);
            fCanviantPagina = false;
            return;
        }
        // The page being left must be noted before fPaginaActual moves on, because
        // PageControlChange uses it to recognise a return from the grid.
        fPestanyaOrigen = PageControl->widget(fPaginaActual);
        fPaginaActual = parIndex;
        PageControlChange();
    });
}

tZ72MantMDIF::~tZ72MantMDIF() = default;

tZ72MantMDI_B* tZ72MantMDIF::BackEnd() const
{
    // Null when no data half is set or when it is of another class, so the methods here test the
    // result before using it.
    return qobject_cast<tZ72MantMDI_B*>(fBackEnd);
}

QString tZ72MantMDIF::TextIdioma(int parId, const QString& parDefecte)
{
    return TextIdiomaOReserva(parId, parDefecte);
}

void tZ72MantMDIF::FormCreate()
{
    tZ72FillaMDIF::FormCreate();
    BotoConfig->setEnabled(true);
    LOBSERVACIO2 = nullptr;
    MemoEditOBSERVACIO2 = nullptr;
    NomFormMDIOrigen.clear();
    CarregaLlistaObjectes();

    QFont titol(FamiliaPantalla(QStringLiteral("MS Sans Serif")));
    titol.setPixelSize(24);
    titol.setBold(true);
    TitolFitxer->setFont(titol);
    QPalette p = TitolFitxer->palette();
    p.setColor(QPalette::WindowText, QColorDeTColor(ColorMarcs));
    TitolFitxer->setPalette(p);
    QFont titolEdGlo(titol.family(), 14);
    titolEdGlo.setBold(true);
    TitolEdGlo->setFont(titolEdGlo);
    TitolEdGlo->setPalette(p);
    TZ72BuscaDinsDBGrid::ActivaBusquedaTipusEdGloADBGrid(DBGrid);
    // Set at creation, so a descendant that wants fixed columns has to clear it after calling this
    // method.
    fColumnesEdGloConfigurables = true;
    fCalGravarConfigEdGlo = false;
    // A negative number means that no table is known yet. The methods that index Taules with this
    // field test it first.
    fNumTaula = -1;
    fLListaFieldNamesEdGlo.clear();
    fLlistaAmpladaCamps.clear();
    DBGrid->SetColor(ColorMarcs);
    DBGrid->SetMostraScrollBarHotitzontal(true);

    PageControl->setCurrentWidget(Mant);
    // Taken by hand, since no change signal comes when Mant was the current page already.
    fPaginaActual = PageControl->currentIndex();
    if (!Codi->isHidden())
        Codi->setFocus();
    // Emptied so that the next name lookup reads the users again.
    CacheUsuaris.Llista.clear();
    ColocaControls();
}

void tZ72MantMDIF::CarregaIdioma()
{
    tZ72FillaMDIF::CarregaIdioma();
    if (!PageControl)
        return;
    // Tab captions keep their design text while the language has none.
    PageControl->setTabText(PageControl->indexOf(Mant), TextIdioma(kTextMant, QStringLiteral("Mantenimiento")));
    PageControl->setTabText(PageControl->indexOf(EdGlo), TextIdioma(kTextEdGlo, QStringLiteral("Edición Global")));
    MenuItemEdGloOrdenar->setText(TextIdioma(kTextOrdenar, QStringLiteral("Ordenar")));
    MenuItemEdGloBuscar->setText(TextIdioma(kTextBuscar, QStringLiteral("Buscar")));
    MenuItemEdGloCambioGlobal->setText(TextIdioma(kTextCanviGlobal, QStringLiteral("Cambio Global")));
    if (LOBSERVACIO && LOBSERVACIO->text().isEmpty())
        LOBSERVACIO->setText(QStringLiteral("Observaciones"));
    // These labels are in no layout, so they do not grow with a longer text by themselves.
    for (QLabel* l : {static_cast<QLabel*>(LabelCodi), static_cast<QLabel*>(LOBSERVACIO)})
        if (l)
            l->adjustSize();
    ColocaControls();
}

void tZ72MantMDIF::ColocaControls()
{
    if (!PageControl)
        return;
    // With a visible tab the control starts 4 pixels down, otherwise 2. Its height makes up for
    // the difference, so the bottom edge stays in the same place, just above the button row.
    bool algunaPestanya = false;
    for (int i = 0; i < PageControl->count(); ++i)
        algunaPestanya = algunaPestanya || PageControl->isTabVisible(i);
    const int top = algunaPestanya ? 4 : 2;
    PageControl->setGeometry(3, top, width() - 4, height() - top - BotoESC->height() - 5);
    // While the page has no width of its own yet, one is estimated from the control around it.
    const int ampladaPagina = Mant->width() > 0 ? Mant->width() : PageControl->width() - 4;
    PanellPrincipal->setGeometry(0, 0, ampladaPagina, kAlcadaPanellPrincipal);
    // The title keeps its right edge and grows to the left to show its whole text.
    const int ampladaTitol = qMax(224, TitolFitxer->fontMetrics().horizontalAdvance(TitolFitxer->text()) + 8);
    // On a page 865 wide, a text of 292 pixels gives a label of 300 that starts at 865 - 300 - 12
    // = 553. Short titles still get 224 pixels.
    TitolFitxer->setGeometry(ampladaPagina - ampladaTitol - 12, 15, ampladaTitol, 29);
    TitolEdGlo->setGeometry(PageControl->geometry().right() - 200, 2, 200, 24);
    const int alcadaPagina = Mant->height() > 0 ? Mant->height() : PageControl->height() - 24;
    PanelOBSERVACIO->setGeometry(0, kAlcadaPanellPrincipal, ampladaPagina, qMax(0, alcadaPagina - kAlcadaPanellPrincipal));
    // The memo ends level with the title: a title whose right edge is 852 gives a width of 852 - 1
    // - 149 = 702. The height takes what the panel leaves, but never less than 72.
    MemoEditOBSERVACIO->setGeometry(kEsquerraEditors, MemoEditOBSERVACIO->y(),
                                    TitolFitxer->geometry().right() - 1 - kEsquerraEditors,
                                    qMax(72, PanelOBSERVACIO->height() - MemoEditOBSERVACIO->y() - 13));
    if (DBGrid)
        DBGrid->setGeometry(13, 20, qMax(0, EdGlo->width() - 26), qMax(0, EdGlo->height() - 33));
    // Must follow the memo's placing above, which gives it the full height; when a second memo is
    // shown, this cuts the first one to half. The filter icon comes last because it is placed from
    // the title's position.
    PanelOBSERVACIOResize();
    ActualitzaIconaFiltre();
}

void tZ72MantMDIF::resizeEvent(QResizeEvent* e)
{
    tZ72FillaMDIF::resizeEvent(e);
    ColocaControls();
}

void tZ72MantMDIF::showEvent(QShowEvent* e)
{
    tZ72FillaMDIF::showEvent(e);
    ColocaControls();
    // Posted, not sent, so a descendant that acts on it does so after the show event is over. This
    // class only consumes it.
    QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_FinestraMostrada));
}

// Shares the panel between two notes memos, and leaves everything alone unless both exist and
// neither is hidden. For a panel 245 high with the first label and memo at 16, h is 245 - 16 - 29
// = 200: the first memo gets 100, the second starts at 16 + 100 + 16 = 132 and gets 245 - 132 - 13
// = 100.
void tZ72MantMDIF::PanelOBSERVACIOResize()
{
    if (!MemoEditOBSERVACIO2 || !LOBSERVACIO2 || MemoEditOBSERVACIO->isHidden() || MemoEditOBSERVACIO2->isHidden())
        return;
    const int h = PanelOBSERVACIO->height() - MemoEditOBSERVACIO->y() - 29;
    MemoEditOBSERVACIO->resize(MemoEditOBSERVACIO->width(), h / 2);
    const int top = LOBSERVACIO->y() + MemoEditOBSERVACIO->height() + 16;
    LOBSERVACIO2->move(LOBSERVACIO2->x(), top);
    MemoEditOBSERVACIO2->setGeometry(MemoEditOBSERVACIO2->x(), top, MemoEditOBSERVACIO2->width(),
                                     PanelOBSERVACIO->height() - top - 13);
}

void tZ72MantMDIF::CarregaLlistaObjectes()
{
    // Every extra-field page brings its record caption and the bound editors of its scroll box.
    for (int i = 1; PageControl && i < PageControl->count(); ++i) {
        // The count starts at 1 because Mant is added first; the global-edit page drops out by its
        // name.
        QWidget* pagina = PageControl->widget(i);
        if (!EsPestanyaCampsExtra(pagina))
            continue;
        // The search goes down through all nested widgets. The contains test lets the method run
        // again, as it does from FormCreate and ObraTaules, without listing an editor twice.
        for (QWidget* w : pagina->findChildren<QWidget*>())
            if (CalAfegirALlistaObjectes(w) && !vLlistaObj.contains(w))
                vLlistaObj.append(w);
    }
}

bool tZ72MantMDIF::EsPestanyaCampsExtra(const QWidget* parPagina)
{
    // The name decides, in any case: "Extra_1" counts, while "Extra" without the underscore does
    // not.
    return parPagina && parPagina->objectName().left(6).toUpper() == QLatin1String("EXTRA_");
}

bool tZ72MantMDIF::EsPestanyaDades()
{
    QWidget* activa = PageControl ? PageControl->currentWidget() : nullptr;
    if (!activa)
        return false;
    return activa == Mant || EsPestanyaCampsExtra(activa);
}

bool tZ72MantMDIF::EnEdicioGlobal() const
{
    return PageControl && PageControl->currentWidget() == EdGlo;
}

bool tZ72MantMDIF::PotCanviGlobal()
{
    // Supervisors only, on a column whose field the dictionary lets everyone change.
    if (!EnEdicioGlobal() || !ExisteixGLOB() || !GLOB().EsSupervisor() || fNumTaula < 0 || !BackEnd())
        return false;
    // This is the grid's column index, the one the name list uses. With no current cell it is -1
    // and the change is refused.
    const int col = DBGrid->Vista()->currentIndex().column();
    if (col < 0 || col >= fLListaFieldNamesEdGlo.size())
        return false;
    const tZ72DefTaula& def = BackEnd()->Context().Taules[size_t(fNumTaula)];
    const int i = def.DefCamps.IndexOf(fLListaFieldNamesEdGlo.at(col));
    // A field that the dictionary does not define is refused as well.
    return i >= 0 && def.DefCamps.Items(i)->Acces == d_Total;
}

// Runs twice in a refresh on the grid page, from PreparaModificacions and again from
// AplicaModificacions, so it must only set values and never depend on those already there.
void tZ72MantMDIF::PosaModificacionsEdGlo(tModificacionsAFerAControls& parModificacions)
{
    parModificacions[tBotoConfig].pTipusImatge = tBoto_ConfigReixa;
    parModificacions[tBotoConfig].pTag = 5034;
    parModificacions[tBotoConfig].pEnabled = fColumnesEdGloConfigurables;
    parModificacions[tBotoConfig].pVisible = true;
    parModificacions[tBoto2LinA].pVisible = true;
    parModificacions[tBoto2LinA].pTag = 1652;
    parModificacions[tBoto2LinA].pEnabled = PotCanviGlobal();
    parModificacions[tBotoF2].pTipusImatge = tboto_F2_Ordre;
    parModificacions[tBotoF2].pEnllac = 0;
    parModificacions[tBotoF2].pTag = 5035;
    parModificacions[tBotoF2].pEnabled = true;
    parModificacions[tBotoF2].pVisible = true;
    // While a search is on, F3 ends it instead of starting one (see BotoF3EdGloClick), so its
    // picture and text change with it.
    const bool buscant = DBGrid->EstaBuscant();
    parModificacions[tBotoF3].pTipusImatge = buscant ? tBoto_F3_Desactivat : tBoto_F3;
    parModificacions[tBotoF3].pTag = buscant ? 5006 : 5036;
    parModificacions[tBotoF3].pEnabled = true;
    parModificacions[tBotoF3].pVisible = true;
    parModificacions[tBotoF4].pTipusImatge = tBoto_F4_Fitxa;
    parModificacions[tBotoF4].pEnllac = 0;
    parModificacions[tBotoF4].pTag = 5037;
    parModificacions[tBotoF4].pEnabled = true;
    parModificacions[tBotoF4].pVisible = true;
    parModificacions[tBotoINS].pTag = 5012;
}

void tZ72MantMDIF::PreparaModificacions(tModificacionsAFerAControls& parModificacions)
{
    tZ72FillaMDIF::PreparaModificacions(parModificacions);
    // The code and the grid page are open only while no record is loaded. A record must be left,
    // through PosaTotEnBlanc for example, before another code is typed or the grid entered.
    parModificacions[tModFullaEdGlo].pEnabled = fEstat == etBuit;
    parModificacions[tModCodi].pEnabled = fEstat == etBuit;
    if (EnEdicioGlobal()) {
        PosaModificacionsEdGlo(parModificacions);
    } else {
        parModificacions[tBotoConfig].pTipusImatge = tBoto_CampsExtra;
        parModificacions[tBotoConfig].pTag = 5000;
    }
    // Of the second-line buttons, the grid page uses Boto2LinA alone, so the other three are
    // hidden there.
    for (tControlsAModificar c : {tBoto2LinB, tBoto2LinC, tBoto2LinD})
        parModificacions[c].pVisible = !EnEdicioGlobal();
    parModificacions[tBotoINI].pEnabled = false;
    parModificacions[tBotoFIN].pEnabled = false;
}

void tZ72MantMDIF::AplicaModificacions(const tModificacionsAFerAControls& parModificacions)
{
    // While the global-edit page is active its entries hold, whatever a descendant set for
    // its own data page.
    tModificacionsAFerAControls m = parModificacions;
    if (EnEdicioGlobal())
        PosaModificacionsEdGlo(m);
    fExecuta1PropietatSetPosicio(Mant, m[tModFulla1]);
    // The page being shown stays reachable; leaving it decides the rest.
    const bool edGloActiva = EnEdicioGlobal();
    fExecuta1PropietatSetPosicio(EdGlo, m[tModFullaEdGlo]);
    // The call above may have disabled the page, and a disabled page disables everything in it,
    // the grid included.
    if (edGloActiva)
        EdGlo->setEnabled(true);
    PageControl->setTabEnabled(PageControl->indexOf(EdGlo), m[tModFullaEdGlo].pEnabled || edGloActiva);
    fExecuta1PropietatSetPosicio(Codi, m[tModCodi]);
    tZ72FillaMDIF::AplicaModificacions(m);
    // Read after the base has applied the button's state, otherwise the menu entry would keep the
    // previous one.
    MenuItemEdGloCambioGlobal->setEnabled(Boto2LinA->isEnabled());
}

void tZ72MantMDIF::SetPosicio(tZ72Posicio Value)
{
    // The title goes first because ActualitzaIconaFiltre looks at its visibility to decide about
    // the icon.
    TitolEdGlo->setVisible(EnEdicioGlobal());
    ActualitzaIconaFiltre();
    tZ72FillaMDIF::SetPosicio(Value);
}

void tZ72MantMDIF::ActualitzaIconaFiltre()
{
    // isVisibleTo leaves aside whether the window itself is on screen, so the answer is right
    // before the first show too. The test is on the saved condition and not on the grid's filter:
    // the icon must stay when the filter is switched off, since clicking it is what switches it on
    // again.
    const bool visible = TitolEdGlo->isVisibleTo(this) && !fFiltreAfegit.trimmed().isEmpty();
    IconoFiltreDBGRID->setVisible(visible);
    if (!visible)
        return;
    ImatgeFiltratEdGlo->setPixmap(DonaImatgeBoto(DBGrid->FiltreAfegit.isEmpty() ? tBoto_Filtre_Desactivat : tBoto_Filtre));
    ImatgeFiltratEdGlo->setProperty("FiltreActiu", !DBGrid->FiltreAfegit.isEmpty());
    // Left of the right-aligned title text.
    const QRect t = TitolEdGlo->geometry();
    const int ampleText = TitolEdGlo->fontMetrics().horizontalAdvance(TitolEdGlo->text());
    // The title is right-aligned, so its text starts at the right edge less its own width. With
    // the edge at 899, a text of 150 and an icon of 20, x is 899 + 1 - 150 - 20 - 4 = 726.
    IconoFiltreDBGRID->move(t.right() + 1 - ampleText - IconoFiltreDBGRID->width() - 4,
                            t.top() + (t.height() - IconoFiltreDBGRID->height()) / 2);
    IconoFiltreDBGRID->raise();
}

void tZ72MantMDIF::PosaTotEnBlanc()
{
    tZ72FillaMDIF::PosaTotEnBlanc();
    Codi->clear();
    Codi->vOriginal.clear();
    NomFormMDIOrigen.clear();
    // The state goes before the position: the code is enabled only in etBuit, and poMRCodi puts
    // the input there.
    SetEstat(etBuit);
    SetPosicio(poMRCodi);
    PosaLlistaObjEnBlanc(vLlistaObj);
}

void tZ72MantMDIF::CodiEnter()
{
    SetPosicio(poMRCodi);
}

void tZ72MantMDIF::BotoINTEnter()
{
    SetPosicio(poMRBotons);
}

void tZ72MantMDIF::BotoINTClick()
{
    PosaTotEnBlanc();
}

void tZ72MantMDIF::MemoEditOBSERVACIOEnter()
{
    // Focus alone turns a shown record into one being edited. In any other state, such as empty or
    // new, the state is left as it is.
    if (fEstat == etMostra)
        SetEstat(etModificant);
    SetPosicio(poMRPeu1);
}

void tZ72MantMDIF::BotoConfigClick()
{
    // On the grid page the button sets up the columns. On a data page it opens the extra-field
    // designer, or shows a message when no designer is set or the extra pages are turned off.
    if (EnEdicioGlobal()) {
        if (!fColumnesEdGloConfigurables || DBGrid->ColCount() == 0)
            return;
        // No cell may be left in editing while its column can disappear in the rebuild below.
        if (DBGrid->InplaceDBEdit() && DBGrid->InplaceDBEdit()->isVisible())
            DBGrid->InplaceDBEdit()->hide();
        if (DBGrid->EstaBuscant()) {
            DBGrid->CancelaBusqueda();
            RefrescaBotonsSegonsPosicio();
        }
        tZ72Opcions opcions;
        opcions.fPosaValorOpcio(QStringLiteral("taula"), DBGrid->NomTaula());
        opcions.fPosaValorOpcio(QStringLiteral("campsfixes"), DBGrid->FixedCols());
        opcions.fPosaValorOpcio(QStringLiteral("condicions"), fFiltreAfegit);
        opcions.fPosaValorOpcio(QStringLiteral("tipusconfig"), QStringLiteral("edglo"));
        // The fields are passed in the order seen on screen, numbered from 1: if the user has
        // dragged field C to the front, camp1 is C. DonaIndexDeIndexVisible turns the place on
        // screen into the index of the name list.
        for (int v = 0; v < DBGrid->VisibleColCount(); ++v) {
            const int c = DBGrid->DonaIndexDeIndexVisible(v);
            opcions.fPosaValorOpcio(QStringLiteral("camp%1").arg(v + 1), fLListaFieldNamesEdGlo.value(c));
        }
        if (MostraFinestraModalAmbOpcions<TZ72FinestraCFGCol>(TagDretAccesFinestra, opcions) == mrOk) {
            DBGrid->SetActive(false);
            ConstrueixReixaEdGlo();
            // With the flag down, GravaConfigEdGlo writes nothing until PreparaEdGlo raises it at
            // the next entry to the page, so the layout just read is not written over.
            fCalGravarConfigEdGlo = false;
        }
        return;
    }
    if (OnDissenyaCampsExtra && !NoMostrarPestanyesCampsExtra && EsPestanyaDades()) {
        OnDissenyaCampsExtra(*this);
        return;
    }
    // Without the extra-fields layer there is no designer.
    MostraMissatge(TextIdioma(kTextNoDisponible, QStringLiteral("Esta opción todavía no está disponible.")),
                   mtInformation, mbOK, 0, windowTitle(), bdAceptar);
}

void tZ72MantMDIF::ObraTaules()
{
    tZ72FillaMDIF::ObraTaules();
    // Emptied before the extra pages are built and filled after, so it holds no editor of an
    // earlier set of pages. A descendant that lists editors of its own has to add them after
    // calling this method.
    vLlistaObj.clear();
    if (!NoMostrarPestanyesCampsExtra && OnConstrueixPestanyesCampsExtra) {
        try {
            OnConstrueixPestanyesCampsExtra(*this);
        } catch (const std::exception& e) {
            // The window still opens with its own pages and editors.
            qWarning("Extra-field pages of %s: %s", qPrintable(objectName()), e.what());
        }
    }
    CarregaLlistaObjectes();
}

// The window closes from the Mant page only. Getting there from the grid goes through
// PageControlChanging, so a cell editor that will not end keeps the window open.
bool tZ72MantMDIF::PotTancarTaules()
{
    if (PageControl->currentWidget() != Mant)
        CanviaAPagina(PageControl->indexOf(Mant));
    return PageControl->currentWidget() == Mant;
}

void tZ72MantMDIF::TancaTaules()
{
    try {
        // The layout is read from the live columns, so it has to be stored before they are removed
        // below. Without an open connection or columns there is nothing to store.
        dal::Connection* c = DBGrid->Connection();
        if (c && c->Connected() && DBGrid->ColCount() > 0)
            GravaConfigEdGlo();
    } catch (...) {
        // The layout is a convenience: a failure to store it never stops the window closing.
    }
    DBGrid->SetActive(false);
    DBGrid->SetColCount(0);
    fLListaFieldNamesEdGlo.clear();
    fLlistaAmpladaCamps.clear();
    // The base comes last, when the grid is closed and no longer reads the tables.
    tZ72FillaMDIF::TancaTaules();
}

bool tZ72MantMDIF::PageControlChanging(int)
{
    // The page being left (the control may already show the new one).
    QWidget* actual = PageControl->widget(fPaginaActual);
    if (actual == EdGlo) {
        // A cell being edited ends first; the page stays while its editor does.
        if (DBGrid->InplaceDBEdit() && DBGrid->InplaceDBEdit()->isVisible()) {
            // Moving the focus gives the editor a chance to finish by itself. If it is still there
            // SortidaEditor asks it to end, and one that remains visible after that refuses the
            // change.
            DBGrid->Vista()->setFocus();
            if (DBGrid->InplaceDBEdit()->isVisible())
                DBGrid->SortidaEditor();
        }
        return !(DBGrid->InplaceDBEdit() && DBGrid->InplaceDBEdit()->isVisible());
    }
    const int i = PageControl->indexOf(EdGlo);
    // The target page is not looked at: while the global-edit tab can be reached, a move between
    // two data pages readies the grid too. An error in that work is shown and keeps the user on
    // the present page.
    if (PageControl->isTabEnabled(i) && PageControl->isTabVisible(i)) {
        try {
            PreparaEdGlo();
        } catch (const std::exception& e) {
            MostraMissatge(QString::fromUtf8(e.what()), mtError, mbOK, 0, windowTitle(), bdAceptar);
            return false;
        }
    }
    return true;
}

void tZ72MantMDIF::PageControlChange()
{
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == EdGlo) {
        // The input is placed on the buttons first, which also brings up the grid page's title and
        // filter icon.
        SetPosicio(poMRBotons);
        if (DBGrid->Vista()->isVisible() && DBGrid->isEnabled())
            DBGrid->Vista()->setFocus();
        return;
    }
    // Only a return from the grid loads a row. Moving between data pages keeps the record in view.
    if (fPestanyaOrigen == EdGlo && (pagina == Mant || EsPestanyaCampsExtra(pagina)))
        TornaDeEdGlo();
    if (fEstat != etBuit && EsPestanyaCampsExtra(pagina))
        QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_RefrescaTitolCampsExtra));
}

// Also false when the page asked for is the current one, so a caller for whom that is a success
// has to check the current page itself, as PotTancarTaules does.
bool tZ72MantMDIF::CanviaAPagina(int parIndex)
{
    if (parIndex < 0 || parIndex >= PageControl->count() || parIndex == PageControl->currentIndex())
        return false;
    // The change handler asks PageControlChanging and turns back a refused change.
    PageControl->setCurrentIndex(parIndex);
    return PageControl->currentIndex() == parIndex;
}

void tZ72MantMDIF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // Key is a reference, and 0 marks it as used. The base goes first, so a key it sets to 0
    // matches none of the tests below.
    tZ72FillaMDIF::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_F3 && (Shift & Qt::ControlModifier) && EnEdicioGlobal()) {
        Key = 0;
        // Goes through the menu handler, which checks that the button is enabled.
        MenuItemEdGloCambioGlobalClick();
        return;
    }
    if (Key != Qt::Key_PageDown && Key != Qt::Key_PageUp)
        return;
    const bool ctrl = Shift & Qt::ControlModifier;
    const int n = PageControl->count();
    auto seleccionable = [&](int i) { return PageControl->isTabEnabled(i) && PageControl->isTabVisible(i); };
    int i = PageControl->currentIndex();
    if (Key == Qt::Key_PageDown) {
        // On the grid page Ctrl+PageDown counts as used even when there is no page to go to, so
        // the grid does not get it.
        if (EnEdicioGlobal() && ctrl)
            Key = 0;
        // With pages 0, 1 and 2 and page 1 disabled, PageDown on page 0 tries 1, passes over it
        // and goes to 2. On page 2 the next is 3, past the end: Ctrl wraps it to 0, and without
        // Ctrl nothing changes.
        int desti = i + 1;
        if (desti >= n && ctrl)
            desti = 0;
        while (desti < n && !seleccionable(desti))
            ++desti;
        if (desti < n && desti != i) {
            CanviaAPagina(desti);
            Key = 0;
        }
    } else {
        // Without Ctrl the key is left unused here, so the grid can scroll with it.
        if (EnEdicioGlobal() && !ctrl)
            return;
        // The same walk downwards: Ctrl on page 0 turns -1 into the last page and steps back from
        // there. If only page 0 can be reached, the walk ends where it began and the key stays
        // unused.
        int desti = i - 1;
        if (desti < 0 && ctrl)
            desti = n - 1;
        while (desti >= 0 && !seleccionable(desti))
            --desti;
        if (desti >= 0 && desti != i) {
            CanviaAPagina(desti);
            Key = 0;
        }
    }
}

bool tZ72MantMDIF::event(QEvent* e)
{
    if (e->type() >= QEvent::User && e->type() < QEvent::MaxUser) {
        // The program's messages travel as user events, numbered from QEvent::User; taking that
        // base off gives the WM_ number back. Numbers not handled here go to the base.
        switch (int(e->type()) - int(QEvent::User)) {
        case WM_FinestraMostrada:
            return true;
        case WM_RefrescaTitolCampsExtra:
            return true;
        case WM_FiDissenyCampsExtra:
            if (OnFiDissenyCampsExtra)
                OnFiDissenyCampsExtra(*this);
            return true;
        default:
            break;
        }
    }
    return tZ72FillaMDIF::event(e);
}

bool tZ72MantMDIF::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        // Without the test on the reason, coming back to the notes from a message box would run
        // their entry handler and put a shown record into editing.
        const auto motiu = static_cast<QFocusEvent*>(e)->reason();
        // Coming back from a message box or another window is no new entry.
        if (motiu != Qt::ActiveWindowFocusReason && motiu != Qt::PopupFocusReason) {
            if (watched == Codi)
                CodiEnter();
            else if (watched == BotoINT)
                BotoINTEnter();
            else if (watched == MemoEditOBSERVACIO)
                MemoEditOBSERVACIOEnter();
        }
    } else if (e->type() == QEvent::Resize && watched == PanelOBSERVACIO) {
        PanelOBSERVACIOResize();
    } else if (e->type() == QEvent::MouseButtonRelease && watched == ImatgeFiltratEdGlo &&
               static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        ImatgeFiltratEdGloClick();
        // Only the click on the filter icon ends here. Focus and resize events go on to the base
        // filter after their handlers have run.
        return true;
    }
    return tZ72FillaMDIF::eventFilter(watched, e);
}

// ---- Global-edit page -------------------------------------------------------------------------

void tZ72MantMDIF::PreparaEdGlo()
{
    // From this point the user can move and resize columns, so the layout is due to be stored at
    // closing.
    fCalGravarConfigEdGlo = true;
    if (DBGrid->EstaBuscant())
        DBGrid->CancelaBusqueda();
    TitolEdGlo->setText(TitolFitxer->text());
    DBGrid->setGeometry(13, 20, qMax(0, EdGlo->width() - 26), qMax(0, EdGlo->height() - 33));
    // No columns means that the grid has not been built, or was emptied by TancaTaules. Otherwise
    // the columns stay, and closing and opening the grid reads the rows again.
    if (DBGrid->ColCount() == 0) {
        ConstrueixReixaEdGlo();
        return;
    }
    DBGrid->SetActive(false);
    DBGrid->SetActive(true);
    DBGrid->Vista()->horizontalScrollBar()->setValue(0);
    // An empty table has no row to stand on, so the active row is -1.
    DBGrid->SetFilaActiva(DBGrid->Model()->rowCount() > 0 ? 0 : -1, DBGrid->ColIndex(0));
    // The focus moves past the fixed columns.
    const int col = DBGrid->ColIndex(qMin(DBGrid->FixedCols(), qMax(0, DBGrid->VisibleColCount() - 1)));
    if (DBGrid->FilaActiva() >= 0)
        DBGrid->SetFilaActiva(DBGrid->FilaActiva(), col);
}

// Rebuilds the grid from the table's definition and the stored layout. The checks and the column
// list come first, so an unknown table or a failed query throws before the grid is touched;
// PageControlChanging shows that error and refuses the page.
void tZ72MantMDIF::ConstrueixReixaEdGlo()
{
    tZ72MantMDI_B* b = BackEnd();
    if (!b)
        return;
    tZ72DadesDeThread& ctx = b->Context();
    const int numTaula = ctx.QuinaTaulaEs(b->NomTaula);
    if (numTaula < 0)
        throw Exception(QStringLiteral("Tabla incorrecta : ") + b->NomTaula);
    fNumTaula = numTaula;
    const tZ72DefTaula& def = ctx.Taules[size_t(numTaula)];
    const int fixesDefecte = DonaNumCampsFixosPerDefecte(numTaula, &ctx);

    // An empty configuration is a usable one: no columns means every field of the table. A layout
    // that is missing or cannot be read therefore ends up here instead of stopping the window.
    tZ72ConfiguracioEdGlo cfg;
    if (fColumnesEdGloConfigurables) {
        try {
            if (!LlegeixConfiguracioEdGlo(def.Nom, cfg, &ctx))
                cfg = tZ72ConfiguracioEdGlo();
        } catch (...) {
            cfg = tZ72ConfiguracioEdGlo();
        }
    }
    dal::Connection* connexio = ctx.QuinaConnexioEs(numTaula);
    if (!connexio)
        throw Exception(QStringLiteral("Tabla incorrecta : ") + b->NomTaula);
    // The stored condition goes into the grid's statements as the expression grammar writes it
    // (the table's fields, literals bound); one the grammar or the table refuses is dropped.
    tZ72ExpressioUsuari condicio;
    if (!cfg.Condicio.trimmed().isEmpty() && CondicioColumnesValida(def.Nom, cfg.Condicio, &ctx))
        condicio = LlegeixCondicioTaula(def.Nom, cfg.Condicio, &ctx);
    if (!condicio.Ok) {
        if (!cfg.Condicio.trimmed().isEmpty())
            qWarning().noquote() << QStringLiteral("Condición guardada de %1 rechazada: %2").arg(def.Nom, condicio.Error);
        // Clearing the text as well keeps the icon, the stored layout and the grid in agreement
        // that there is no filter. The refused condition is then missing from the next layout that
        // GravaConfigEdGlo writes.
        cfg.Condicio.clear();
    }

    // The table's fields in table order.
    QStringList campsTaula;
    {
        // The query is prepared and never opened, since only its field names are wanted. The table
        // name comes from the program's own definition.
        dal::Query q(*connexio, QStringLiteral("SELECT * FROM ") + def.Nom + QStringLiteral(" {LIMIT(1)}"));
        if (!q.Prepare())
            throw Exception(q.LastError().toString());
        for (int i = 0; i < q.FieldCount(); ++i)
            campsTaula << q.FieldName(i).toUpper();
    }
    QList<tZ72ColumnaEdGlo> columnes;
    if (!cfg.Columnes.isEmpty()) {
        // A stored column whose field is no longer in the table is left out without a message, and
        // fields missing from the layout are not added.
        for (const tZ72ColumnaEdGlo& c : std::as_const(cfg.Columnes))
            if (campsTaula.contains(c.Camp, Qt::CaseInsensitive))
                columnes << tZ72ColumnaEdGlo{c.Camp.toUpper(), c.Ample};
    } else {
        // A width of 0 means that none is stored.
        for (const QString& c : std::as_const(campsTaula))
            columnes << tZ72ColumnaEdGlo{c, 0};
    }
    // Goes backwards, so that removing a column does not shift those still to be looked at. Fields
    // without access and memo fields go; a field without a definition stays, and
    // DBGridObtePropietatsDBCelda makes it read-only.
    for (qsizetype i = columnes.size() - 1; i >= 0; --i) {
        const int n = def.DefCamps.IndexOf(columnes.at(i).Camp);
        const tZ72DefinicioCamp* d = n >= 0 ? def.DefCamps.Items(n) : nullptr;
        if (d && (d->Acces == d_No || d->Tipus == tMemorandum))
            columnes.removeAt(i);
    }

    // Key fields A and B give the grid "A;B". DBGridObtePropietatsDBCelda splits the list at the
    // same character.
    QStringList clau;
    for (int i = 0; i < def.DefCamps.Count(); ++i) {
        const tZ72DefinicioCamp* d = def.DefCamps.Items(i);
        if (d && (d->Constraints == tcPrimarykey || d->Constraints == tcPrimaryKeyGenerator))
            clau << d->NomCamp;
    }

    // The grid is closed before its connection, table and columns change, and opened again when
    // all of them fit together.
    DBGrid->SetActive(false);
    DBGrid->SetConnection(connexio);
    DBGrid->SetNomTaula(def.Nom);
    DBGrid->SetKeyFieldNames(clau.join(QLatin1Char(';')));
    DBGrid->setUpdatesEnabled(false);
    DBGrid->Vista()->horizontalScrollBar()->setValue(0);
    // The sort order names columns by index, so an old one would point at the wrong fields once
    // the columns are replaced.
    DBGrid->SetColumnesOrdenades(QString());
    // The columns go before the lists are emptied and come back once they are full, because the
    // grid asks for each column's field and width through DBGridObtePropietatsDBCelda, which reads
    // both lists by index.
    DBGrid->SetColCount(0);
    fLListaFieldNamesEdGlo.clear();
    fLlistaAmpladaCamps.clear();
    for (const tZ72ColumnaEdGlo& c : std::as_const(columnes)) {
        fLListaFieldNamesEdGlo << c.Camp;
        fLlistaAmpladaCamps << c.Ample;
    }
    DBGrid->SetColCount(int(columnes.size()));
    // The condition is kept in two forms: as typed, for storing and showing, and as SQL with its
    // literals apart, for the grid. Both stay when the user switches the grid's filter off, which
    // is how it can be switched on again.
    fFiltreAfegit = cfg.Condicio;
    fFiltreAfegitSQL = condicio.SQL;
    DBGrid->FiltreAfegit = fFiltreAfegitSQL;
    DBGrid->ParametresAfegits = condicio.Parametres;
    DBGrid->FiltreAfegit2.clear();
    // Columns take their fields and the stored widths; a column without one takes the width of
    // its field, which it then keeps.
    DBGrid->AplicaColWidthsiTitols(-1);
    // 0 is a real choice, no fixed columns; only a negative number gives way to the table's
    // default.
    DBGrid->SetFixedCols(cfg.ColumnesFixes >= 0 ? cfg.ColumnesFixes : fixesDefecte);
    DBGrid->setUpdatesEnabled(true);
    DBGrid->SetActive(true);
    // The position does not change; setting it again brings the icon and the buttons into line
    // with the new columns and filter.
    SetPosicio(fPosicio);
}

void tZ72MantMDIF::GravaConfigEdGlo()
{
    if (!fColumnesEdGloConfigurables || !fCalGravarConfigEdGlo || !BackEnd())
        return;
    // Lowered before the write, so a write that fails is not tried again until the page has been
    // entered anew.
    fCalGravarConfigEdGlo = false;
    tZ72ConfiguracioEdGlo cfg;
    // Goes by place on screen, so the user's order is what gets stored. Columns that are not
    // visible are left out.
    for (int v = 0; v < DBGrid->VisibleColCount(); ++v) {
        const int c = DBGrid->DonaIndexDeIndexVisible(v);
        // The empty lists ask about the column and not about a cell. A column without a field name
        // is skipped.
        const QString camp = DBGrid->ObtePropietatsDBCelda(c, {}, {}).CampTaula.toUpper();
        if (!camp.isEmpty())
            cfg.Columnes << tZ72ColumnaEdGlo{camp, DBGrid->ColWidths(c)};
    }
    cfg.ColumnesFixes = DBGrid->FixedCols();
    if (!fFiltreAfegit.trimmed().isEmpty())
        cfg.Condicio = fFiltreAfegit;
    GravaConfiguracioEdGlo(DBGrid->NomTaula(), cfg, &BackEnd()->Context());
}

// Loads the grid's current row into the data page by writing its code into Codi and pressing Enter
// there. Without a current row, or with a key of more than one field, the data page stays as it
// was.
void tZ72MantMDIF::TornaDeEdGlo()
{
    tZ72MantMDI_B* b = BackEnd();
    const QVariantList clau = DBGrid->ObteClauRegistreActual();
    if (!b || clau.size() != 1 || fNumTaula < 0)
        return;
    QVariant codi = clau.first();
    const tZ72DefTaula& def = b->Context().Taules[size_t(fNumTaula)];
    if (def.DefCamps.IndexOf(Codi->CampTaula) >= 0) {
        QString campClau;
        for (int i = 0; i < def.DefCamps.Count() && campClau.isEmpty(); ++i) {
            const tZ72DefinicioCamp* d = def.DefCamps.Items(i);
            if (d && (d->Constraints == tcPrimarykey || d->Constraints == tcPrimaryKeyGenerator))
                campClau = d->NomCamp;
        }
        // When the key is field A and Codi is bound to field B, a row with A = 57 is looked up to
        // get its B. The field names come from the definitions and the value is bound as a
        // parameter.
        if (!campClau.isEmpty() && campClau.compare(Codi->CampTaula, Qt::CaseInsensitive) != 0) {
            // The record window is reached by its code, not by the key the grid knows.
            dal::Connection* c = b->Context().QuinaConnexioEs(fNumTaula);
            if (!c)
                return;
            dal::Query q(*c, QStringLiteral("SELECT ") + Codi->CampTaula + QStringLiteral(" FROM ") + def.Nom +
                                 QStringLiteral(" WHERE ") + campClau + QStringLiteral("=:P1 {LIMIT(1)}"));
            q.SetParam(QStringLiteral("P1"), codi);
            // If the row has gone in the meantime, the data page is left untouched.
            if (!q.Open() || q.Eof() || q.FieldCount() != 1)
                return;
            codi = q.Value(0);
            q.Close();
        }
    }
    // Blanking comes before the code is written, as it clears Codi, and it leaves the window in
    // the empty state in which the code can be used.
    PosaTotEnBlanc();
    SetPosicio(poMRCodi);
    if (Codi->isVisible() && Codi->isEnabled())
        Codi->setFocus();
    Codi->setText(codi.toString().trimmed());
    // Lets events that are already waiting run before the key is queued.
    QCoreApplication::processEvents();
    // Posted, so the record loads through the same path as a typed code, once the tab change has
    // finished. Qt owns the event from here on.
    QCoreApplication::postEvent(Codi, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
}

// Tells the grid what a column is and whether a cell may be edited. The value lists are empty when
// the question is about the column alone, as from GravaConfigEdGlo.
void tZ72MantMDIF::DBGridObtePropietatsDBCelda(QObject*, tZ72GridPropietatsCelda& parPropietatsCelda, int parCol,
                                               const QVariantList& parValorsClau,
                                               const QVariantList& parValorsColumnes)
{
    tZ72GridPropietatsCelda& p = parPropietatsCelda;
    if (parCol < DBGrid->FixedCols())
        p.FontStyle |= fsBold;
    if (parCol < 0 || parCol >= fLListaFieldNamesEdGlo.size())
        return;
    const QString camp = fLListaFieldNamesEdGlo.at(parCol);
    p.CampTaula = camp;
    // A stored width is forced on the column; 0 leaves the choice to the grid.
    if (fLlistaAmpladaCamps.value(parCol) != 0)
        p.AmpladaPixelsForcada = fLlistaAmpladaCamps.at(parCol);
    tZ72MantMDI_B* b = BackEnd();
    if (!b || fNumTaula < 0)
        return;
    const tZ72DefTaula& def = b->Context().Taules[size_t(fNumTaula)];
    const int n = def.DefCamps.IndexOf(camp);
    const tZ72DefinicioCamp* d = n >= 0 ? def.DefCamps.Items(n) : nullptr;
    // The fixed colours here and below serve only when there is no global object.
    const quint32 inactiu = ExisteixGLOB() ? GLOB().InactiuFonsColor : 0x00E1FFFF;
    // Without a definition neither the type nor the access is known, so the field is shown and
    // cannot be changed.
    if (!d) {
        p.Editable = false;
        p.ColorFons = inactiu;
        return;
    }
    p.Tipus = d->Tipus;
    p.Longitud = int(d->Longitud);
    // Currency shows 2 decimals whatever its definition says.
    p.Decimals = d->Tipus == tMoneda ? 2 : int(d->Decimals);
    p.Formatat = d->Tipus != tNumeric && d->Tipus != tNumericPositiu;
    // Where a field admits null, a painted zero tells a real 0 from an empty cell. The first field
    // of the definition shows its zeros too.
    if (d->Tipus == tNumeric || d->Tipus == tNumericPositiu || d->Tipus == tMoneda)
        p.PintarZero = n == 0 || d->Constraints == tcAdmetNull;
    bool editable = TeDretModificar() && d->Acces == d_Total;
    // FnActiva is asked only when the user's right and the field's access already allow editing,
    // so it can take the permission away but not give it.
    if (editable && d->FnActiva) {
        QStringList noms = fLListaFieldNamesEdGlo;
        QVariantList valors;
        // Names and values must match by position. With columns A and B and key K, the names are
        // A, B, K and the values a, b, k. Without a row there is one null for each column and no
        // key is added to either list.
        if (parValorsColumnes.isEmpty()) {
            for (int i = 0; i < fLListaFieldNamesEdGlo.size(); ++i)
                valors << QVariant();
        } else {
            const QStringList clau = DBGrid->KeyFieldNames().split(QLatin1Char(';'), Qt::SkipEmptyParts);
            for (int i = 0; i < parValorsClau.size() && i < clau.size(); ++i)
                noms << clau.at(i);
            valors = parValorsColumnes;
            // Cut to the number of key names, so that this list does not run longer than the names
            // collected above.
            valors << parValorsClau.mid(0, clau.size());
        }
        QString expressio;
        editable = d->FnActiva(camp, false, expressio, noms, valors);
    }
    p.Editable = editable;
    p.ColorFons = editable ? (ExisteixGLOB() ? GLOB().EdicioFonsColor : 0x00FFFFFF) : inactiu;
}

// PotCanviGlobal depends on the current column, so moving to another cell can enable or disable
// the global change.
void tZ72MantMDIF::DBGridCellSelect()
{
    // The bar follows the focused column.
    if (EnEdicioGlobal())
        SetPosicio(fPosicio);
}

void tZ72MantMDIF::OrdenaEdGlo(Qt::KeyboardModifiers parModificadors)
{
    if (!EnEdicioGlobal() || DBGrid->ColCount() == 0)
        return;
    // With no current cell the index is -1, and the first column is sorted.
    const int col = qMax(0, DBGrid->Vista()->currentIndex().column());
    DBGrid->SetColumnesOrdenades(NouOrdreEdGlo(DBGrid->ColumnesOrdenades(), col, parModificadors));
}

void tZ72MantMDIF::BotoF2Click()
{
    // The clicked signal does not tell which modifier keys are down, so they are read at this
    // moment.
    OrdenaEdGlo(QApplication::keyboardModifiers());
}

void tZ72MantMDIF::MenuItemEdGloOrdenarClick()
{
    // A menu entry runs under the same condition as its button, here and in the two other menu
    // handlers.
    if (BotoF2->isEnabled())
        BotoF2Click();
}

void tZ72MantMDIF::BotoF3EdGloClick()
{
    // The button's click is connected for all pages; outside the grid page this handler leaves it
    // alone.
    if (!EnEdicioGlobal())
        return;
    if (DBGrid->EstaBuscant()) {
        DBGrid->CancelaBusqueda();
    } else {
        tZ72Opcions opcions;
        opcions.fPosaValorOpcio(QStringLiteral("captionfinestra"), DonaTag(this));
        opcions.fPosaValorOpcio(QStringLiteral("iconofinestra"), TagDretAccesFinestra);
        DBGrid->IniciaBusqueda(opcions);
    }
    // Starting or ending the search changes what F3 offers, so the buttons are worked out again.
    RefrescaBotonsSegonsPosicio();
}

void tZ72MantMDIF::MenuItemEdGloBuscarClick()
{
    if (BotoF3->isEnabled())
        BotoF3EdGloClick();
}

void tZ72MantMDIF::BotoF4Click()
{
    if (!EnEdicioGlobal())
        return;
    // The list is reached through a hook, and without one the user gets a message.
    if (!OnMostraLlistaEdicioGlobal) {
        MostraMissatge(TextIdioma(kTextNoDisponible, QStringLiteral("Esta opción todavía no está disponible.")),
                       mtInformation, mbOK, 0, windowTitle(), bdAceptar);
        return;
    }
    OnMostraLlistaEdicioGlobal(TagDretAccesFinestra, property("HelpContext").toInt(), OpcionsLlistaEdicioGlobal());
    RefrescaBotonsSegonsPosicio();
}

// Describes what the grid is showing (columns, filter and order) as options from which a list can
// be made.
tZ72Opcions tZ72MantMDIF::OpcionsLlistaEdicioGlobal() const
{
    tZ72Opcions o;
    QStringList visibles;
    for (int v = 0; v < DBGrid->VisibleColCount(); ++v)
        visibles << fLListaFieldNamesEdGlo.value(DBGrid->DonaIndexDeIndexVisible(v));
    // An index without a name gives an empty string, which would leave a gap in the
    // comma-separated list.
    visibles.removeAll(QString());
    o.fPosaValorOpcio(QStringLiteral("Expresion_ListaCampos"), visibles.join(u','));
    // This list has all the grid's columns in their own order, hidden ones included, unlike the
    // one above.
    o.fPosaValorOpcio(QStringLiteral("Expresion_ListaCamposEXPORT"), fLListaFieldNamesEdGlo.join(u','));
    o.fPosaValorOpcio(QStringLiteral("Expresion_Tabla"), DBGrid->NomTaula());
    // Filters A=1 and B=2 give "(A=1) AND (B=2)"; the brackets keep an OR inside one of them from
    // mixing with the AND. A single filter goes as it is, and none becomes "(1=1)", so the
    // condition is never empty.
    const QString f1 = DBGrid->FiltreAfegit.trimmed(), f2 = DBGrid->FiltreAfegit2.trimmed();
    const QString condicio = !f1.isEmpty() && !f2.isEmpty() ? u'(' + f1 + QStringLiteral(") AND (") + f2 + u')'
                                                            : (f1.isEmpty() ? f2 : f1);
    // The condition as the user reads it: the saved one as typed, with the grid's search.
    const QString llegible = !f1.isEmpty() ? fFiltreAfegit.trimmed() : QString();
    const QString text = !llegible.isEmpty() && !f2.isEmpty() ? u'(' + llegible + QStringLiteral(") AND (") + f2 + u')'
                                                              : (llegible.isEmpty() ? f2 : llegible);
    // The text for reading carries U+00B4 in place of single quotes; the condition for the
    // statement, on the next line, keeps the real ones.
    o.fPosaValorOpcio(QStringLiteral("TextoCondicion"), QString(text).replace(u'\'', QChar(0x00B4)));
    o.fPosaValorOpcio(QStringLiteral("Expresion_CondicionWhere"), condicio.isEmpty() ? QStringLiteral("(1=1)") : condicio);
    // The literals of a user's saved condition travel apart and are bound, never written into the statement.
    o.fPosaValorOpcio(QStringLiteral("Parametros_CondicionWhere"), f1.isEmpty() ? QVariantMap() : DBGrid->ParametresAfegits);
    // The rows in the order the grid shows them: its sorted columns by priority, or the first column.
    QStringList ordre;
    // The order is a list of column indexes, with a minus for descending. For columns A, B and C,
    // "2,-0" becomes "C,A DESC". An index without a name is skipped.
    for (const QString& c : DBGrid->ColumnesOrdenades().split(u',', Qt::SkipEmptyParts)) {
        const bool desc = c.trimmed().startsWith(u'-');
        const QString camp = fLListaFieldNamesEdGlo.value(c.trimmed().remove(u'-').toInt(), QString());
        if (!camp.isEmpty())
            ordre << camp + (desc ? QStringLiteral(" DESC") : QString());
    }
    if (ordre.isEmpty() && !fLListaFieldNamesEdGlo.isEmpty())
        ordre << fLListaFieldNamesEdGlo.first();
    o.fPosaValorOpcio(QStringLiteral("Expresion_Orden"), ordre.join(u','));
    return o;
}

void tZ72MantMDIF::Boto2LinAClick()
{
    // Asked again at the click, because the current column may differ from the one the button was
    // enabled for. It also ensures that the index used below has a name in the list.
    if (!EnEdicioGlobal() || !PotCanviGlobal())
        return;
    if (DBGrid->InplaceDBEdit() && DBGrid->InplaceDBEdit()->isVisible())
        DBGrid->InplaceDBEdit()->hide();
    const int col = DBGrid->Vista()->currentIndex().column();
    // The filter passed on is the one in force: with the saved condition switched off by the icon
    // only the search filter goes along, so the change follows what the grid is showing.
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("taula"), DBGrid->NomTaula());
    opcions.fPosaValorOpcio(QStringLiteral("camp"), fLListaFieldNamesEdGlo.value(col));
    // The change reads the saved condition again itself, as typed.
    opcions.fPosaValorOpcio(QStringLiteral("filtre"),
                            FiltreCanviGlobalEdGlo(DBGrid->FiltreAfegit.isEmpty() ? QString() : fFiltreAfegit,
                                                   DBGrid->FiltreAfegit2));
    opcions.fPosaValorOpcio(QStringLiteral("captionfinestra"), DonaTag(this));
    opcions.fPosaValorOpcio(QStringLiteral("iconofinestra"), TagDretAccesFinestra);
    if (MostraFinestraModalAmbOpcions<TZ72CanviGlobal>(TagDretAccesFinestra, opcions) == mrOk)
        DBGrid->Refresca();
}

void tZ72MantMDIF::MenuItemEdGloCambioGlobalClick()
{
    // Ctrl+F3 arrives here directly from FormKeyDown, so the button's state has to be checked in
    // this method.
    if (Boto2LinA->isEnabled())
        Boto2LinAClick();
}

void tZ72MantMDIF::ImatgeFiltratEdGloClick()
{
    if (fFiltreAfegit.trimmed().isEmpty())
        return;
    DBGrid->SetActive(false);
    // Only the grid's own filter is switched; the saved condition remains in fFiltreAfegit and its
    // SQL form is what brings it back. ParametresAfegits is not touched, so the bound values still
    // fit when the filter returns. The grid is closed around the change so that opening it reads
    // the rows under the new filter.
    DBGrid->FiltreAfegit = DBGrid->FiltreAfegit.isEmpty() ? fFiltreAfegitSQL : QString();
    DBGrid->SetActive(true);
    // Setting the same position again gives the icon the picture for the new filter state.
    SetPosicio(fPosicio);
}
