/*
 * Runs the on-screen designer for extra fields: a frame covers a host form, shows a copy of its
 * field model as live controls and lets the user select, move, resize, add and delete them.
 * Prepara must run first, since it builds the copy, the design pages and the controls. From then
 * on eventFilter routes the mouse events of areas, controls and tool buttons, while the selection
 * handles forward their own. The handlers share FNodesMarcatge, the handle list that is the
 * selection, and OperacioFrame, which tells selecting from adding. Widget geometry is written back
 * to the model items, and Enter or Escape ends the design with a result.
 */
#include "Z72.CampsExtra.Disseny.h"

#include "Z72.CampsExtra.Controls.h"
#include "Z72.CampsExtra.Estructura.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.MarquesSeleccio.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Manteniment.h"
#include "Z72.Finestres.Manteniment_B.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDomDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <climits>

namespace {

// Posted to the frame itself: show the container dialog.
constexpr int WM_MostraFinestraObjectes = 0x770;

const char* kPropPestanya = "cExtraPestanya";  // a design page's index among the model tabs

bool EsEtiqueta(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) != nullptr;
}

bool EsMarc(const QWidget* w)
{
    return qobject_cast<const tZ72MarcCampsExtra*>(w) != nullptr;
}

bool EsEditCamp(const QWidget* w)
{
    return qobject_cast<const tZ72Edit*>(w) != nullptr;
}

// The search starts at the parent, so a scroll area passed in does not find itself. The result is
// null for a null widget or one outside a scroll area, and callers then treat the width as
// unlimited.
QScrollArea* AreaDeControl(const QWidget* w)
{
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* a = qobject_cast<QScrollArea*>(p))
            return a;
    return nullptr;
}

// The point of handle i of a control's bounds.
QPoint PuntNode(const QRect& r, int i)
{
    // Handles are numbered clockwise from the top left corner: even numbers are corners, odd ones
    // the middles of sides. The far edges are x + w and y + h, one pixel past QRect::right() and
    // bottom(). For a control at (100, 50) of 80 x 20, handle 3 is at (180, 60) and handle 4 at
    // (180, 70).
    const int l = r.x(), t = r.y(), w = r.width(), h = r.height();
    switch (i) {
    case 0: return {l, t};
    case 1: return {l + w / 2, t};
    case 2: return {l + w, t};
    case 3: return {l + w, t + h / 2};
    case 4: return {l + w, t + h};
    case 5: return {l + w / 2, t + h};
    case 6: return {l, t + h};
    case 7: return {l, t + h / 2};
    default: return {l, t};
    }
}

// Uses the numbering of PuntNode, so opposite handles, whose numbers differ by four, share a
// cursor. The two functions and the switch in NodeMouseMove must agree on that numbering.
Qt::CursorShape CursorNode(int i)
{
    switch (i) {
    case 0: case 4: return Qt::SizeFDiagCursor;
    case 1: case 5: return Qt::SizeVerCursor;
    case 2: case 6: return Qt::SizeBDiagCursor;
    case 3: case 7: return Qt::SizeHorCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace

// ---- Rules --------------------------------------------------------------------------------------

QString TextCampsExtra(int parId, const QString& parReserva)
{
    // A text equal to its own number counts as missing, just like an empty one: for 3650 both ""
    // and "3650" give the fallback.
    const QString text = DonaTextIdioma(parId);
    return text.isEmpty() || text == QString::number(parId) ? parReserva : text;
}

// Snaps a memo height to 15 n + 8 with n at least 1, rounding to the nearer step. A height of 100
// leaves a remainder of 2 and becomes 98; 106 leaves 8, so n goes from 6 to 7 and the height
// becomes 113. Anything under 23 becomes 23.
int AlcadaMemoAjustada(int parAlcada)
{
    int n = (parAlcada - 8) / 15;
    if (n < 1)
        return 23;
    const int r = (parAlcada - 8) % 15;
    if (r == 0)
        return parAlcada;
    if (r > 7)
        ++n;
    return n * 15 + 8;
}

// Returns 0 for a usable name, otherwise the number of the message to show; the first failed test
// decides. parInicial is the name the field had before the edit and is needed to tell the field
// itself from a duplicate.
int ValidaNomCampDisseny(const QString& parNom, const QString& parInicial, const tZ72cExtraEstructura& parEstructura)
{
    if (!EsNomCampValid(parNom))
        return 3726;
    const QString nom = parNom.trimmed();
    if (nom.isEmpty())
        return 3722;
    // Refuses an underscore as the second character, so "A_NOM" fails while "AB_NOM" passes this
    // test. The size test keeps at(1) inside the string for one-letter names.
    if (nom.size() > 1 && nom.at(1) == u'_')
        return 3723;
    if (nom.at(0).isDigit())
        return 3734;
    // The field's own entry is skipped by its earlier name, so keeping the name or changing just
    // its case is no duplicate. Both comparisons ignore case.
    for (const tZ72cExtraEstructuraCamp& c : parEstructura)
        if (c.NomCamp.compare(parInicial, Qt::CaseInsensitive) != 0 && c.NomCamp.compare(nom, Qt::CaseInsensitive) == 0)
            return 3720;
    return 0;
}

// Returns 0 or a message number, first failure first. The length may not drop below parInicial,
// numeric fields stop at 15 and the general limit is 255. Text that is not a number reads as 0
// through toInt and is then judged as a length of 0.
int ValidaLongitudDisseny(const QString& parText, QChar parTipus, int parDecimals, int parInicial)
{
    if (parText.trimmed().isEmpty())
        return 3722;
    const int l = parText.trimmed().toInt();
    if (l < parInicial)
        return 3733;
    if (parTipus == u'N' && l > 15)
        return 3728;
    // A numeric length must exceed its decimals by at least 2: with 4 decimals a length of 5 is
    // refused and 6 is accepted. ValidaDecimalsDisseny applies the same relation from the other
    // side, so the two must change together.
    if (parTipus == u'N' && parDecimals > 0 && l < parDecimals + 2)
        return 3730;
    if (l > 255)
        return 3729;
    return 0;
}

// Counterpart of ValidaLongitudDisseny for the decimals. With a length of 6 up to 4 decimals pass
// and 5 gives 3731. A length of 0 or less switches that test off, and a numeric field may not go
// below the decimals in parInicial.
int ValidaDecimalsDisseny(const QString& parText, QChar parTipus, int parLongitud, int parInicial)
{
    if (parText.trimmed().isEmpty())
        return 3722;
    const int c = parText.trimmed().toInt();
    if (parTipus == u'N' && parLongitud > 0 && c > parLongitud - 2)
        return 3731;
    if (parTipus == u'N' && c < parInicial)
        return 3735;
    return 0;
}

// Counts up from 1 until the name is free: with CAMPO1 and CAMPO2 in the structure, the base CAMPO
// gives CAMPO3. The name is not added here, so a second call before the caller stores the field
// returns the same name.
QString NomCampNou(const QString& parBase, const tZ72cExtraEstructura& parEstructura)
{
    QString nom = parBase + QStringLiteral("1");
    for (int i = 2; IndexCampEstructura(parEstructura, nom) >= 0; ++i)
        nom = parBase + QString::number(i);
    return nom;
}

// Puts the fields in the order of parOrdre by turning the part of the list from place i onwards.
// With A, B, C and the order C, A, B, the first place takes C from the end and the rest already
// fits. The passos limit ends the loop when a wanted name is not in the structure; without it the
// turning would go on forever.
void ReordenaEstructura(tZ72cExtraEstructura& parEstructura, const QStringList& parOrdre)
{
    for (int i = 0; i < parOrdre.size() && i < int(parEstructura.size()); ++i) {
        // The last field moves to place i until the field there is the one the order wants.
        for (size_t passos = 0; passos < parEstructura.size()
                                && parEstructura[size_t(i)].NomCamp.compare(parOrdre.at(i), Qt::CaseInsensitive) != 0;
             ++passos) {
            tZ72cExtraEstructuraCamp darrer = parEstructura.back();
            parEstructura.pop_back();
            parEstructura.insert(parEstructura.begin() + i, darrer);
        }
    }
}

// Returns false and leaves the structure as it was when the name is not found. Erasing shifts the
// later fields, so indexes and pointers into the structure taken earlier no longer hold.
bool EliminaCampEstructura(tZ72cExtraEstructura& parEstructura, const QString& parNom)
{
    const int i = IndexCampEstructura(parEstructura, parNom);
    if (i < 0)
        return false;
    parEstructura.erase(parEstructura.begin() + i);
    return true;
}

// ---- Handles ------------------------------------------------------------------------------------

tNodeMarcatge::tNodeMarcatge(TZ72cExtraFrame* parFrame, QWidget* parControl, int parTipus)
    : QWidget(parControl->parentWidget()), TipusResize(parTipus), MantX(parFrame), Control(parControl)
{
    // The handle is a child of the control's parent, not of the control, so it shares the
    // control's coordinates and can stick out over its edges. Type -1 is the single handle of a
    // label, 0 to 7 are the resize handles. It starts hidden, until PosicionaNodesMarcatge has
    // placed it and AmagaNodesMarcatge(false) shows it.
    setObjectName(QStringLiteral("NodeMarcatge%1").arg(parTipus));
    resize(kMidaMarcaSeleccio, kMidaMarcaSeleccio);
    setCursor(parTipus < 0 ? Qt::ArrowCursor : CursorNode(parTipus));
    hide();
}

// Red marks the object the others will be aligned to, which is the owner of the first handle in
// FNodesMarcatge. It appears with more than one object selected and no frame among them, because
// CompteObjectesMarcats(true, true) returns 0 as soon as it meets a frame.
void tNodeMarcatge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QColor color = Qt::black;
    if (MantX && Control && !MantX->FNodesMarcatge.isEmpty() && MantX->CompteObjectesMarcats(true, true) > 1) {
        QWidget* referencia = MantX->FNodesMarcatge.first()->Control;
        if (TipusResize == 0 && Control == referencia && !EsEtiqueta(Control))
            color = Qt::red;
        else if (TipusResize < 0) {
            // A label also turns red when the reference is the field it belongs to, so the pair
            // shows as one. For other controls just the top left handle changes colour.
            auto* label = qobject_cast<QLabel*>(Control.data());
            if (Control == referencia || (label && label->buddy() == referencia))
                color = Qt::red;
        }
    }
    p.fillRect(rect(), color);
}

// A label's handle stands for the label itself and takes the route of a press on the control; a
// numbered handle starts a resize. Positions are passed on in global coordinates because the
// handle moves along with the control, so its local ones would shift during the drag.
void tNodeMarcatge::mousePressEvent(QMouseEvent* e)
{
    if (!MantX || !Control)
        return;
    if (TipusResize < 0)
        MantX->ControlMouseDown(Control, e->button(), e->modifiers(), e->globalPosition().toPoint());
    else
        MantX->NodeMouseDown(this, e->globalPosition().toPoint());
}

void tNodeMarcatge::mouseMoveEvent(QMouseEvent* e)
{
    if (!MantX || !Control)
        return;
    if (TipusResize < 0)
        MantX->ControlMouseMove(Control, e->globalPosition().toPoint());
    else
        MantX->NodeMouseMove(this, e->globalPosition().toPoint());
}

void tNodeMarcatge::mouseReleaseEvent(QMouseEvent* e)
{
    if (!MantX || !Control)
        return;
    if (TipusResize < 0)
        MantX->ControlMouseUp(Control, e->button(), e->modifiers(), e->globalPosition().toPoint());
    else
        MantX->NodeMouseUp(this);
}

// ---- The frame ----------------------------------------------------------------------------------

TZ72cExtraFrame::TZ72cExtraFrame(QWidget* parOwner) : QWidget(parOwner)
{
    // The frame takes the keyboard focus while its buttons and design controls take none, so
    // Delete, Enter, Escape and the paging keys arrive in keyPressEvent.
    setObjectName(QStringLiteral("cExtraFrame"));
    setFocusPolicy(Qt::StrongFocus);
    auto* grup = new QButtonGroup(this);
    grup->setExclusive(true);
    const auto boto = [&](const QString& nom, const QString& text, const QString& pista) {
        auto* b = new QToolButton(this);
        b->setObjectName(nom);
        b->setText(text);
        b->setToolTip(pista);
        b->setCheckable(true);
        b->setFixedSize(34, 34);
        b->setFocusPolicy(Qt::NoFocus);
        grup->addButton(b);
        // The four buttons share one slot. The exclusive group has already switched the checked
        // state when clicked arrives, and BotoFletxaClick reads from it which tool was chosen.
        connect(b, &QToolButton::clicked, this, [this] { BotoFletxaClick(); });
        // The filter lets ArrossegamentEina turn a press on a tool into a drag; a plain click
        // still reaches the button.
        b->installEventFilter(this);
        return b;
    };
    BotoFletxa = boto(QStringLiteral("BotoFletxa"), QStringLiteral("\u2196"), QStringLiteral("Seleccionar"));
    BotoEtiqueta = boto(QStringLiteral("BotoEtiqueta"), QStringLiteral("A"), QStringLiteral("Nueva etiqueta"));
    BotoCamp = boto(QStringLiteral("BotoCamp"), QStringLiteral("ab|"), QStringLiteral("Nuevo campo"));
    BotoMarc = boto(QStringLiteral("BotoMarc"), QStringLiteral("\u25ad"), QStringLiteral("Nuevo marco"));
    BotoFletxa->setChecked(true);
    CExtraPopupMenu = new QMenu(this);
    CExtraPopupMenu->setObjectName(QStringLiteral("CExtraPopupMenu"));
    Eliminar1 = CExtraPopupMenu->addAction(TextCampsExtra(3652, QStringLiteral("Eliminar")));
    CExtraPopupMenu->addSeparator();
    AlineamentHoritzontal1 = CExtraPopupMenu->addAction(TextCampsExtra(3653, QStringLiteral("Alinear a la izquierda")));
    AlineamentVertical1 = CExtraPopupMenu->addAction(TextCampsExtra(3654, QStringLiteral("Alinear arriba")));
    connect(Eliminar1, &QAction::triggered, this, [this] { Eliminar1Click(); });
    connect(AlineamentHoritzontal1, &QAction::triggered, this, [this] { AlineamentHoritzontal1Click(); });
    connect(AlineamentVertical1, &QAction::triggered, this, [this] { AlineamentVertical1Click(); });
    // The entries are enabled each time the menu is about to open, so they follow the selection of
    // that moment.
    connect(CExtraPopupMenu, &QMenu::aboutToShow, this, [this] { CExtraPopupMenuPopup(); });
}

TZ72cExtraFrame::~TZ72cExtraFrame()
{
    // Set before anything is deleted: the destroyed handler from CreaNodesMarcatgeSiCal tests it
    // and then leaves the handle list alone. The dialog goes next, then the handles, and the child
    // widgets last.
    fDestruint = true;
    if (fFormContenidora)
        fFormContenidora->removeEventFilter(this);
    delete FinestraObjectes;
    FinestraObjectes = nullptr;
    AlliveraNodesMarcatge();
    // The design controls go while the frame's lists still exist.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

// Finds the field as it was when the design began, following renames. NomsOriginals maps the
// current name to the original one, both in upper case. After A was renamed to B, asking for B
// returns the entry of A, and asking for A returns null, since an A present now is a different
// field. The pointer refers into cDissenyExtraEstructuraBDInicial and holds until that structure
// is replaced.
const tZ72cExtraEstructuraCamp* TZ72cExtraFrame::CampInicial(const QString& parNomActual) const
{
    const QString actual = parNomActual.toUpper();
    QString original = actual;
    if (NomsOriginals.contains(actual))
        original = NomsOriginals.value(actual);
    else if (NomsOriginals.values().contains(actual))
        return nullptr;  // the old name of a renamed field, now carried by a new one
    const int i = IndexCampEstructura(cDissenyExtraEstructuraBDInicial, original);
    return i < 0 ? nullptr : &cDissenyExtraEstructuraBDInicial[size_t(i)];
}

// Keeps the map pointing at the first name through several renames: A to B stores B -> A, then B
// to C removes that entry and stores C -> A. A field that did not exist at the start has no
// initial entry, so nothing is recorded for it.
void TZ72cExtraFrame::CanviatNomCamp(const QString& parAntic, const QString& parNou)
{
    const QString antic = parAntic.toUpper();
    if (const tZ72cExtraEstructuraCamp* c = CampInicial(antic)) {
        NomsOriginals.remove(antic);
        NomsOriginals.insert(parNou.toUpper(), c->NomCamp.toUpper());
    }
}


void TZ72cExtraFrame::Prepara(QWidget* parFormContenidora, tZ72cExtraControls* parModel, TColor parColorMarc,
                              int parNumPestanyes, bool parGravarAmpladaAlcada, bool parPrimeraVegada)
{
    OperacioFrame = opSeleccio;
    cExtraResultat = 0;
    fFormContenidora = parFormContenidora;
    cExtraControlsCompartit = parModel;
    // The design works on a copy: the shared model changes only when a design is stored.
    QDomDocument doc;
    // The model is written to a document, the copy is built from it, and CopiaDe then runs on top.
    // From here on the edits go to cExtraControls, while parModel is kept in
    // cExtraControlsCompartit.
    parModel->GravaADocXML(doc);
    cExtraControls = new tZ72cExtraControls(this, parModel->NomTaula, parModel->NumPestanyes, parModel->Amplada,
                                            parModel->Alcada, &doc);
    cExtraControls->CopiaDe(*parModel);
    // The structure at the start is kept for CampInicial, which compares renamed and edited fields
    // with it.
    cDissenyExtraEstructuraBDInicial = parModel->EstructuraBD;
    fColorMarc = parColorMarc;
    fNumPestanyes = parNumPestanyes;
    fGravarAmpladaAlcada = parGravarAmpladaAlcada;
    NoPermetreSolaparMarcs = false;
    // The host as it looks now is the backdrop.
    fFons = parFormContenidora->grab();
    // The host was grabbed before this point, thus before the resize below. Changing the parent
    // hides a widget in Qt, which is why show() is called explicitly at the end.
    setParent(parFormContenidora);
    if (fGravarAmpladaAlcada && cExtraControls->Amplada > 0 && cExtraControls->Alcada > 0)
        parFormContenidora->resize(cExtraControls->Amplada, cExtraControls->Alcada);
    // Set by hand because the event filter that follows the host's size is installed further down.
    // The pages built next take their sizes from this geometry.
    setGeometry(parFormContenidora->rect());
    PreparaPestanyes();
    // The tool buttons stand right of the host's configuration button.
    QWidget* config = nullptr;
    // Takes the first widget outside the frame whose name contains BOTOCONFIG in upper or lower
    // case. The frame's own children are left out because the frame is already a child of the host
    // here.
    for (QWidget* w : parFormContenidora->findChildren<QWidget*>())
        if (w != this && !isAncestorOf(w) && w->objectName().toUpper().contains(QLatin1String("BOTOCONFIG"))) {
            config = w;
            break;
        }
    // The tool buttons are placed on the first preparation and keep their place on later ones.
    // Without a configuration button the row starts at x 8, 42 pixels above the bottom. With one,
    // it starts at that button, moved 16 pixels past its right edge if there are tabs: a button at
    // x 100 and 34 wide gives x 150.
    if (parPrimeraVegada) {
        QPoint lloc(8, height() - 42);
        if (config) {
            const QPoint p = config->mapTo(parFormContenidora, QPoint(0, 0));
            lloc = QPoint(p.x() + (fPageControl ? config->width() + 16 : 0), p.y());
        }
        int x = lloc.x();
        for (QToolButton* b : {BotoFletxa, BotoEtiqueta, BotoCamp, BotoMarc}) {
            b->move(x, lloc.y());
            b->raise();
            b->show();
            x += b->width();
        }
    }
    OmpleContingutScrollboxes();
    parFormContenidora->installEventFilter(this);
    show();
    raise();
    setFocus();
    // Posted rather than called, so the dialog opens from the event loop, after Prepara has
    // returned and the frame is in place.
    QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_MostraFinestraObjectes));
}

// Builds one of two layouts. Without a tab widget in the host, or with no design pages wanted,
// there is a single area with index 0 directly on the frame. Otherwise a tab widget is laid over
// the host's own, with the same tabs plus the design pages. fPageControl stays null in the first
// layout, and many methods here decide by that.
void TZ72cExtraFrame::PreparaPestanyes()
{
    delete fPageControl;
    fPageControl = nullptr;
    delete fTitol;
    fTitol = nullptr;
    QTabWidget* original = nullptr;
    // The frame is itself inside the host, so its own descendants are skipped and the first tab
    // widget outside it is taken.
    for (QWidget* w : fFormContenidora->findChildren<QTabWidget*>())
        if (!isAncestorOf(w)) {
            original = qobject_cast<QTabWidget*>(w);
            break;
        }
    if (!original || fNumPestanyes <= 0) {
        // One design area on the frame itself, under a title.
        fTitol = new QLabel(TextCampsExtra(3650, QStringLiteral("Diseño")), this);
        fTitol->setObjectName(QStringLiteral("CAMPO_EXTRA_Titol"));
        fTitol->setGeometry(19, 20, qMax(1, width() - 38), 24);
        auto* area = CreaScrollBoxPestanya(this);
        area->setProperty(kPropPestanya, 0);
        ColocaDisseny();
        return;
    }
    fPageControl = new QTabWidget(this);
    fPageControl->setObjectName(QStringLiteral("CAMPO_EXTRA_") + original->objectName());
    fPageControl->setGeometry(QRect(original->mapTo(fFormContenidora, QPoint(0, 0)), original->size()));
    // The host's pages, but for its extra pages, as disabled pictures.
    for (int i = 0; i < original->count(); ++i) {
        QWidget* pagina = original->widget(i);
        if (pagina->objectName().startsWith(QLatin1String("Extra_"), Qt::CaseInsensitive))
            continue;
        auto* copia = new QLabel();
        copia->setObjectName(QStringLiteral("CAMPO_EXTRA_") + pagina->objectName());
        // Just the page showing now gets a picture; the other copies stay blank. Their tabs are
        // disabled below, so they serve to keep the host's row of tabs recognisable.
        if (i == original->currentIndex())
            copia->setPixmap(pagina->grab());
        copia->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        const int k = fPageControl->addTab(copia, original->tabText(i));
        fPageControl->setTabEnabled(k, false);
    }
    for (int n = 1; n <= fNumPestanyes; ++n) {
        auto* pagina = new QWidget();
        pagina->setObjectName(QStringLiteral("CAMPO_EXTRA_HOJA%1").arg(n));
        // This property marks a page as a design page and holds its place among the model tabs.
        // ColocaDisseny passes over pages without it, and the same number on the area links it to
        // its model tab.
        pagina->setProperty(kPropPestanya, n - 1);
        // Design pages go in right after the first host page: host tabs A, B, C with two design
        // pages become A, D1, D2, B, C. That makes the tab at index 1 the first design page, which
        // is the one selected below.
        const int k = fPageControl->insertTab(qMin(n, fPageControl->count()), pagina,
                                              TextCampsExtra(3650, QStringLiteral("Diseño")));
        fPageControl->setTabEnabled(k, true);
        auto* cap = new tZ72Descripcio(pagina);
        cap->setObjectName(QStringLiteral("DescripcioDisseny"));
        cap->SetUsarColorsIndicats(true);
        cap->SetColor(DonaColorClar(fColorMarc));
        cap->SetColorMarc(fColorMarc);
        cap->SetAlignment(Qt::AlignHCenter);
        cap->SetCaption(TextCampsExtra(3651, QStringLiteral("Arrastre los campos y etiquetas a su sitio")));
        auto* marc = new tZ72Marc(pagina);
        marc->setObjectName(QStringLiteral("MarcDisseny"));
        marc->SetColorMarc(fColorMarc);
        auto* area = CreaScrollBoxPestanya(pagina);
        area->setProperty(kPropPestanya, n - 1);
    }
    fPageControl->setCurrentIndex(1);
    fPageControl->show();
    // Connected after the tabs are built and the first design page is chosen, so that setup does
    // not run CanviPestanya.
    connect(fPageControl, &QTabWidget::currentChanged, this, [this] { CanviPestanya(true); });
    ColocaDisseny();
}

// The names given here are used as keys: ScrollBoxes finds areas by AreaDisseny, and
// ControlDisseny recognises the parent of a design control by scrollbox_interior. Renaming either
// one breaks those lookups.
QScrollArea* TZ72cExtraFrame::CreaScrollBoxPestanya(QWidget* parPare)
{
    auto* area = new QScrollArea(parPare);
    area->setObjectName(QStringLiteral("AreaDisseny"));
    area->setFrameShape(QFrame::NoFrame);
    // The inner widget keeps its own size instead of following the viewport. It can then be larger
    // than what is visible, and ColocaDisseny and DeixaObjecte enlarge it as needed.
    area->setWidgetResizable(false);
    auto* interior = new QWidget();
    interior->setObjectName(QStringLiteral("scrollbox_interior"));
    area->setWidget(interior);
    MostraFonsPagina(area);
    // Both the inner widget and the viewport are watched, since either may receive the mouse
    // depending on where the pointer is. eventFilter maps the two to the same inner coordinates.
    interior->installEventFilter(this);
    area->viewport()->installEventFilter(this);
    interior->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(interior, &QWidget::customContextMenuRequested, this,
            [this, interior](const QPoint& p) { CExtraPopupMenu->popup(interior->mapToGlobal(p)); });
    return area;
}

// Lays out heading, frame and area from the present size, with qMax keeping sizes at 1 or more in
// a tiny window. With a page control 600 wide, w is 592: the frame spans x 16 to 577 and the area
// x 19 to 574, so the area lies 3 pixels inside on both sides.
void TZ72cExtraFrame::ColocaDisseny()
{
    if (fPageControl) {
        for (int i = 0; i < fPageControl->count(); ++i) {
            QWidget* pagina = fPageControl->widget(i);
            if (!pagina->property(kPropPestanya).isValid())
                continue;
            const int w = fPageControl->width() - 8;
            const int h = fPageControl->height() - fPageControl->tabBar()->height() - 8;
            if (auto* d = pagina->findChild<tZ72Descripcio*>(QStringLiteral("DescripcioDisseny")))
                d->setGeometry(16, 9, qMax(1, w - 32), 24);
            if (auto* m = pagina->findChild<tZ72Marc*>(QStringLiteral("MarcDisseny")))
                m->setGeometry(16, 40, qMax(1, w - 31), qMax(1, h - 55));
            if (auto* a = pagina->findChild<QScrollArea*>(QStringLiteral("AreaDisseny")))
                a->setGeometry(19, 53, qMax(1, w - 37), qMax(1, h - 72));
        }
    } else if (auto* a = findChild<QScrollArea*>(QStringLiteral("AreaDisseny"), Qt::FindDirectChildrenOnly)) {
        // Leaves 59 pixels free under the area, where the tool buttons stand if the host has no
        // configuration button. At a height of 500 the area ends at 441 and the buttons begin at
        // 458.
        a->setGeometry(19, 53, qMax(1, width() - 37), qMax(1, height() - 112));
    }
    // The inner widgets grow to fill the viewport but are not shrunk here, so controls placed far
    // right or far down stay reachable by scrolling after the window gets smaller.
    for (QScrollArea* a : ScrollBoxes())
        if (QWidget* i = a->widget())
            i->resize(qMax(i->width(), a->viewport()->width()), qMax(i->height(), a->viewport()->height()));
}

// Sorted by the page property so that the list follows the model tabs; findChildren returns the
// areas in object tree order, which need not match.
QList<QScrollArea*> TZ72cExtraFrame::ScrollBoxes() const
{
    QList<QScrollArea*> arees;
    for (QScrollArea* a : findChildren<QScrollArea*>(QStringLiteral("AreaDisseny")))
        if (a->property(kPropPestanya).isValid())
            arees << a;
    std::sort(arees.begin(), arees.end(), [](QScrollArea* a, QScrollArea* b) {
        return a->property(kPropPestanya).toInt() < b->property(kPropPestanya).toInt();
    });
    return arees;
}

// With tabs the result is null when the current page is not a design page, such as a copied host
// page. Callers must test for that.
QScrollArea* TZ72cExtraFrame::ScrollBoxActiu() const
{
    if (!fPageControl)
        return findChild<QScrollArea*>(QStringLiteral("AreaDisseny"));
    QWidget* pagina = fPageControl->currentWidget();
    return pagina ? pagina->findChild<QScrollArea*>(QStringLiteral("AreaDisseny")) : nullptr;
}

// Gives 0 when there is no active area, so a result of 0 alone does not prove that the first
// design page is showing.
int TZ72cExtraFrame::IndexPestanyaActiva() const
{
    QScrollArea* a = ScrollBoxActiu();
    return a ? a->property(kPropPestanya).toInt() : 0;
}

// Turns the visible page into its model tab, or null when there is no model yet or it has fewer
// tabs than the screen.
tZ72cExtraControlScrollbox* TZ72cExtraFrame::PestanyaActiva() const
{
    const QList<tZ72cExtraControlScrollbox*> p = cExtraControls ? cExtraControls->Pestanyes() : QList<tZ72cExtraControlScrollbox*>();
    const int i = IndexPestanyaActiva();
    return i >= 0 && i < p.size() ? p.at(i) : nullptr;
}

void TZ72cExtraFrame::OmpleContingutScrollboxes()
{
    const QList<tZ72cExtraControlScrollbox*> pestanyes = cExtraControls->Pestanyes();
    for (QScrollArea* a : ScrollBoxes()) {
        const int i = a->property(kPropPestanya).toInt();
        if (i >= pestanyes.size())
            continue;
        tZ72cExtraControlScrollbox* p = pestanyes.at(i);
        // Links the model tab to its area. ScrollMouseDown, ArrossegamentEina and DeixaObjecte
        // later use this pointer to get from an area to its tab and back, so it must be set before
        // anything can be dropped.
        p->fPtrControl = a;
        p->ColorMarcs = fColorMarc;
        ConstrueixControlsCampsExtra(mceDisseny, p, cExtraControls->EstructuraBD);
        if (fPageControl) {
            // The design page keeps its own caption when the tab has none.
            const int k = fPageControl->indexOf(a->parentWidget());
            if (k >= 0 && !p->Texte.isEmpty())
                fPageControl->setTabText(k, p->Texte);
        } else if (fTitol && !p->Items().isEmpty()) {
            fTitol->setText(p->Texte);
        }
        for (QWidget* w : a->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!qobject_cast<tNodeMarcatge*>(w))
                PreparaControlDisseny(w);
    }
    ColocaDisseny();
}

// Turns a working control into something to be dragged: it becomes read-only, takes no focus and
// sends its mouse events through eventFilter. Child widgets are filtered too, because a compound
// control would otherwise swallow the clicks on its parts.
void TZ72cExtraFrame::PreparaControlDisseny(QWidget* parControl)
{
    parControl->setCursor(Qt::PointingHandCursor);
    parControl->installEventFilter(this);
    for (QWidget* w : parControl->findChildren<QWidget*>()) {
        w->installEventFilter(this);
        w->setCursor(Qt::PointingHandCursor);
    }
    // The menu for a control is opened by ControlMouseDown on the right press, so the control must
    // not offer one of its own.
    parControl->setContextMenuPolicy(Qt::NoContextMenu);
    if (auto* e = qobject_cast<QLineEdit*>(parControl))
        e->setReadOnly(true);
    if (auto* m = qobject_cast<QPlainTextEdit*>(parControl))
        m->setReadOnly(true);
    if (auto* m = qobject_cast<tZ72MarcCampsExtra*>(parControl))
        m->SetColorMarc(fColorMarc);
    parControl->setFocusPolicy(Qt::NoFocus);
}

// Creates the widget for an item and selects it with visible handles. Handles already in the list
// stay, so DeixaObjecte clears the selection beforehand. Null means that no widget was created.
QWidget* TZ72cExtraFrame::NouControlAlFrame(tZ72cExtraControl* parItem, tZ72cExtraControlScrollbox* parPestanya)
{
    QWidget* c = CreaControlCampExtra(mceDisseny, parPestanya, cExtraControls->EstructuraBD, parItem);
    if (!c)
        return nullptr;
    PreparaControlDisseny(c);
    CreaNodesMarcatgeSiCal(c);
    PosicionaNodesMarcatge(c);
    AmagaNodesMarcatge(false);
    return c;
}

// Climbs from the widget under the mouse to the direct child of a design area, so a click on an
// inner part counts for the whole control. The ancestor test rules out an equally named inner
// widget outside this frame. A handle gives null, as it deals with the mouse itself.
QWidget* TZ72cExtraFrame::ControlDisseny(QObject* parObjecte) const
{
    auto* w = qobject_cast<QWidget*>(parObjecte);
    while (w) {
        QWidget* pare = w->parentWidget();
        if (pare && pare->objectName() == QLatin1String("scrollbox_interior") && isAncestorOf(pare))
            return qobject_cast<tNodeMarcatge*>(w) ? nullptr : w;
        w = pare;
    }
    return nullptr;
}

// Searches the tabs for the item whose fPtrControl is this widget. Parts inside a control are not
// found, so pass the widget that ControlDisseny returns.
tZ72cExtraControl* TZ72cExtraFrame::ItemDeControl(const QWidget* parControl) const
{
    if (!parControl || !cExtraControls)
        return nullptr;
    for (tZ72cExtraControlScrollbox* p : cExtraControls->Pestanyes())
        for (tZ72cExtraControl* c : p->Items())
            if (c->fPtrControl == parControl)
                return c;
    return nullptr;
}

int TZ72cExtraFrame::PosicioVertical() const
{
    QScrollArea* a = ScrollBoxActiu();
    return a ? a->verticalScrollBar()->value() : 0;
}

// ---- Selection ----------------------------------------------------------------------------------

bool TZ72cExtraFrame::TeNodesMarcatge(const QWidget* parControl) const
{
    // Being selected means owning at least one handle; there is no separate flag.
    for (tNodeMarcatge* n : FNodesMarcatge)
        if (n->Control == parControl)
            return true;
    return false;
}

// Adds a control to the selection, or does nothing if it is already there. New handles go at the
// end of the list, so the first selected control remains the reference for alignment, and the
// handles of one control stay next to each other, which ControlsMarcats relies on.
void TZ72cExtraFrame::CreaNodesMarcatgeSiCal(QWidget* parControl)
{
    if (!parControl || TeNodesMarcatge(parControl))
        return;
    const QList<tNodeMarcatge*> abans = FNodesMarcatge;
    if (EsEtiqueta(parControl)) {
        FNodesMarcatge << new tNodeMarcatge(this, parControl, -1);
    } else {
        for (int i = 0; i < 8; ++i)
            FNodesMarcatge << new tNodeMarcatge(this, parControl, i);
    }
    // Takes the handles out of the list when the control is destroyed elsewhere. Control may
    // already read as null by then, hence the two tests, and the loop runs backwards because it
    // removes entries.
    connect(parControl, &QObject::destroyed, this, [this, parControl] {
        if (fDestruint)
            return;
        for (qsizetype i = FNodesMarcatge.size() - 1; i >= 0; --i)
            if (FNodesMarcatge.at(i)->Control.isNull() || FNodesMarcatge.at(i)->Control == parControl) {
                FNodesMarcatge.at(i)->deleteLater();
                FNodesMarcatge.removeAt(i);
            }
    });
    // Earlier handles are repainted because the larger count can turn the reference red.
    for (tNodeMarcatge* n : abans)
        n->update();
}

void TZ72cExtraFrame::PosicionaNodesMarcatge(QWidget* parControl)
{
    for (tNodeMarcatge* n : FNodesMarcatge) {
        if (n->Control != parControl)
            continue;
        // A label's single handle sits at its top left corner, the others at their numbered
        // points. The shift of 2 pixels lets the handle overlap the edge: a point at (180, 70)
        // puts it at (178, 68).
        const QPoint p = n->TipusResize < 0 ? parControl->pos() : PuntNode(parControl->geometry(), n->TipusResize);
        n->move(p - QPoint(2, 2));
        n->raise();
    }
}

void TZ72cExtraFrame::AmagaNodesMarcatge(bool parAmagat)
{
    for (tNodeMarcatge* n : FNodesMarcatge) {
        n->setVisible(!parAmagat);
        if (!parAmagat)
            n->raise();
    }
}

// Empties the selection. The list is cleared before the handles are deleted, so code reached
// meanwhile finds no selection. The destroyed connection is cut as well; otherwise selecting the
// control again would add a second one.
void TZ72cExtraFrame::AlliveraNodesMarcatge()
{
    const QList<tNodeMarcatge*> nodes = FNodesMarcatge;
    FNodesMarcatge.clear();
    for (tNodeMarcatge* n : nodes) {
        if (n->Control)
            disconnect(n->Control, &QObject::destroyed, this, nullptr);
        delete n;
    }
}

// Takes one control out of the selection. The rest is repainted because the first handle, and with
// it the reference, may now belong to another control.
void TZ72cExtraFrame::AlliveraNodesMarcatgeDeObjecte(QWidget* parControl)
{
    for (qsizetype i = FNodesMarcatge.size() - 1; i >= 0; --i)
        if (FNodesMarcatge.at(i)->Control == parControl)
            delete FNodesMarcatge.takeAt(i);
    if (parControl)
        disconnect(parControl, &QObject::destroyed, this, nullptr);
    for (tNodeMarcatge* n : FNodesMarcatge)
        n->update();
}

// Compares with the last entry alone, which is enough because the handles of a control are
// adjacent. The result is in order of selection, and Alinea takes its references from that order.
QList<QWidget*> TZ72cExtraFrame::ControlsMarcats() const
{
    QList<QWidget*> controls;
    for (tNodeMarcatge* n : FNodesMarcatge)
        if (n->Control && (controls.isEmpty() || controls.last() != n->Control))
            controls << n->Control;
    return controls;
}

// Counts selected objects. With parEtiquetesAmbCamp a label is counted as its field when the two
// are neighbours in the list: a field followed by its label gives 1, and 2 without the flag. With
// parZeroSiMarc one selected frame makes the result 0, which is how alignment and the red mark are
// switched off.
int TZ72cExtraFrame::CompteObjectesMarcats(bool parEtiquetesAmbCamp, bool parZeroSiMarc) const
{
    int compte = 0;
    QWidget* anterior = nullptr;
    for (tNodeMarcatge* n : FNodesMarcatge) {
        QWidget* c = n->Control;
        if (!c)
            continue;
        if (parZeroSiMarc && EsMarc(c))
            return 0;
        if (auto* l = qobject_cast<QLabel*>(c); parEtiquetesAmbCamp && l && l->buddy())
            c = l->buddy();
        if (c != anterior)
            ++compte;
        anterior = c;
    }
    return compte;
}

// Copies the widget's geometry to its model item. Memos and frames store a size as well; for other
// items the position is what gets written. The changes are worked out before the values are
// overwritten, and the property dialog is told just when something differs.
void TZ72cExtraFrame::ActualitzaObjecteDeControl(QWidget* parControl)
{
    tZ72cExtraControl* item = ItemDeControl(parControl);
    if (!item)
        return;
    const bool canviX = item->x != parControl->x();
    const bool canviY = item->y != parControl->y();
    bool canviW = false;
    bool canviH = false;
    item->x = parControl->x();
    item->y = parControl->y();
    if (auto* m = dynamic_cast<tZ72cExtraControlMemo*>(item)) {
        canviW = m->Amplada != parControl->width();
        canviH = m->Alcada != parControl->height();
        m->Amplada = parControl->width();
        m->Alcada = parControl->height();
    } else if (auto* f = dynamic_cast<tZ72cExtraControlMarc*>(item)) {
        canviW = f->Amplada != parControl->width();
        canviH = f->Alcada != parControl->height();
        f->Amplada = parControl->width();
        f->Alcada = parControl->height();
    }
    if (canviX || canviY || canviW || canviH)
        AvisaCanvi(parControl, canviX, canviY, canviW, canviH);
}

void TZ72cExtraFrame::AvisaCanvi(QWidget* parControl, bool x, bool y, bool w, bool h)
{
    if (FinestraObjectes && FinestraObjectes->DlgPropietats)
        FinestraObjectes->DlgPropietats->CanviadaPosicioOMida(parControl, x, y, w, h);
}

// Stores the positions of the visible tab in one go, without telling the property dialog. Items
// with no widget keep their values, and sizes of items are not touched.
void TZ72cExtraFrame::GravaPosicionsPestanya()
{
    if (fGravarAmpladaAlcada && fFormContenidora) {
        cExtraControls->Amplada = fFormContenidora->width();
        cExtraControls->Alcada = fFormContenidora->height();
    }
    if (tZ72cExtraControlScrollbox* p = PestanyaActiva())
        for (tZ72cExtraControl* c : p->Items())
            if (auto* w = qobject_cast<QWidget*>(c->fPtrControl.data())) {
                c->x = w->x();
                c->y = w->y();
            }
}

// Decides what a press selects. Without Shift, a press outside a group drops the group; a press on
// a member starts moving the whole group; anything else selects that control alone, with its label
// if it is a field. With Shift the control joins the selection. A field and its neighbouring label
// count as one object here, so such a pair is not a group.
void TZ72cExtraFrame::ControlMouseDown(QWidget* parControl, Qt::MouseButton parBoto, Qt::KeyboardModifiers parShift,
                                       QPoint parGlobal)
{
    const bool shift = parShift.testFlag(Qt::ShiftModifier);
    auto* estructura = FinestraObjectes ? FinestraObjectes->DlgEstructura : nullptr;
    if (!shift && CompteObjectesMarcats(true, false) > 1 && !TeNodesMarcatge(parControl)) {
        AlliveraNodesMarcatge();
        if (estructura)
            estructura->TreeView->clearSelection();
    }
    if (parBoto == Qt::RightButton) {
        // A right press on a selected control keeps the selection, so the menu can act on a whole
        // group. On an unselected one that control becomes the only selection first.
        if (!TeNodesMarcatge(parControl)) {
            AlliveraNodesMarcatge();
            CreaNodesMarcatgeSiCal(parControl);
            PosicionaNodesMarcatge(parControl);
            AmagaNodesMarcatge(false);
            if (estructura)
                estructura->MarcaTreeNodesDelFrame();
        }
        CExtraPopupMenu->popup(parGlobal);
        return;
    }
    if (!shift) {
        if (CompteObjectesMarcats(true, false) > 1) {
            Reposicionant = true;
            oldPos = parGlobal;
            oldVertPos = PosicioVertical();
            // The starting point and scroll position are remembered so that ControlMouseUp can
            // tell a click on the group from a drag of it.
            MultiSelectPos = oldPos;
            MultiSelectVertPos = oldVertPos;
            return;
        }
        AlliveraNodesMarcatge();
        if (estructura)
            estructura->TreeView->clearSelection();
    }
    // The field gets its handles before its label does, so the field is the reference of the pair.
    // It works in one direction: pressing a field brings its label along, pressing a label selects
    // just the label.
    CreaNodesMarcatgeSiCal(parControl);
    PosicionaNodesMarcatge(parControl);
    if (!EsEtiqueta(parControl))
        if (QWidget* interior = parControl->parentWidget())
            for (QLabel* l : interior->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                if (l->buddy() == parControl) {
                    CreaNodesMarcatgeSiCal(l);
                    PosicionaNodesMarcatge(l);
                    break;
                }
    AmagaNodesMarcatge(false);
    if (estructura)
        estructura->MarcaTreeNodesDelFrame();
    if (parBoto == Qt::LeftButton) {
        Reposicionant = true;
        oldPos = parGlobal;
        oldVertPos = PosicioVertical();
    }
}

// Moves the whole selection or nothing. The first loop checks the new place of each control, and
// the second moves them once they all fit, so a group keeps its shape at the borders. Left, top
// and right are limited; there is no lower limit, as the area can scroll.
bool TZ72cExtraFrame::MouSeleccio(QPoint parPunter, int parVert)
{
    const int dx = parPunter.x() - oldPos.x();
    // Scrolling counts as movement: with the pointer still and the area scrolled from 0 to 30, dy
    // is 30 and the selection stays under the pointer.
    const int dy = (parPunter.y() + parVert) - (oldPos.y() + oldVertPos);
    const QList<QWidget*> controls = ControlsMarcats();
    for (QWidget* c : controls) {
        QScrollArea* a = AreaDeControl(c);
        const int l = c->x() + dx;
        const int t = c->y() + dy;
        const int amplada = a ? qMax(a->viewport()->width(), a->widget()->width()) : INT_MAX;
        if (l < 0 || l + c->width() > amplada || t < 0)
            return false;
        if (NoPermetreSolaparMarcs && EsMarc(c))
            for (QWidget* altre : c->parentWidget()->findChildren<tZ72MarcCampsExtra*>(Qt::FindDirectChildrenOnly))
                if (altre != c && QRect(l, t, c->width(), c->height()).intersects(altre->geometry()))
                    return false;
    }
    for (QWidget* c : controls) {
        c->move(c->x() + dx, c->y() + dy);
        PosicionaNodesMarcatge(c);
    }
    return true;
}

void TZ72cExtraFrame::ControlMouseMove(QWidget*, QPoint parGlobal)
{
    if (!Reposicionant || SemaforReposicionant)
        return;
    // Moving widgets can bring further mouse events into this method; the flag makes such a nested
    // call return at once. It has to be cleared on each way out.
    SemaforReposicionant = true;
    const int v = PosicioVertical();
    if (parGlobal.x() == oldPos.x() && parGlobal.y() + v == oldPos.y() + oldVertPos) {
        SemaforReposicionant = false;
        return;
    }
    AmagaNodesMarcatge(true);
    // The reference point advances only after an accepted move. If the pointer runs 50 pixels past
    // the border, the distance stays open and the selection moves again once the pointer is back
    // where it fits.
    if (MouSeleccio(parGlobal, v)) {
        oldPos = parGlobal;
        oldVertPos = v;
    }
    for (QWidget* c : ControlsMarcats())
        ActualitzaObjecteDeControl(c);
    SemaforReposicionant = false;
}

// Ends a move. ControlMouseMove leaves the handles hidden while dragging, so they are shown again
// here.
void TZ72cExtraFrame::ControlMouseUp(QWidget* parControl, Qt::MouseButton parBoto, Qt::KeyboardModifiers parShift,
                                     QPoint parGlobal)
{
    if (!Reposicionant)
        return;
    // Without Shift, a release at the same point and scroll position as the press means that the
    // group was clicked and not dragged.
    if (parShift != Qt::ShiftModifier && CompteObjectesMarcats(true, false) > 1 && parGlobal == MultiSelectPos
        && PosicioVertical() == MultiSelectVertPos) {
        // A click on a member of a group selects that member alone.
        AlliveraNodesMarcatge();
        if (FinestraObjectes && FinestraObjectes->DlgEstructura)
            FinestraObjectes->DlgEstructura->TreeView->clearSelection();
        Reposicionant = false;
        // This call selects the member but also sets Reposicionant again, as for a new press. The
        // reset below therefore has to come after it, or the control would go on following the
        // pointer with no button held.
        ControlMouseDown(parControl, parBoto, parShift, parGlobal);
    }
    AmagaNodesMarcatge(false);
    Reposicionant = false;
    if (QScrollArea* a = ScrollBoxActiu())
        a->widget()->update();
}

// Shares oldPos and oldVertPos with the move of controls, but has its own flag so that the two
// kinds of drag stay apart.
void TZ72cExtraFrame::NodeMouseDown(tNodeMarcatge*, QPoint parGlobal)
{
    ReposicionantNodeMarcatge = true;
    oldPos = parGlobal;
    oldVertPos = PosicioVertical();
}

void TZ72cExtraFrame::NodeMouseMove(tNodeMarcatge* parNode, QPoint parGlobal)
{
    if (!ReposicionantNodeMarcatge || !parNode->Control)
        return;
    QWidget* c = parNode->Control;
    const int v = PosicioVertical();
    if (parGlobal.x() == oldPos.x() && parGlobal.y() + v == oldPos.y() + oldVertPos)
        return;
    // A field editor's width follows its field's length.
    if (EsEditCamp(c) && !qobject_cast<tZ72cExtraComboDisseny*>(c))
        return;
    const int dx = parGlobal.x() - oldPos.x();
    const int dy = (v + parGlobal.y()) - (oldPos.y() + oldVertPos);
    // r and b are exclusive edges, x + width and y + height. Hence r - l and b - t are the new
    // size further down, while the QRect in the overlap test needs r - 1 and b - 1.
    int l = c->x(), t = c->y(), r = c->x() + c->width(), b = c->y() + c->height();
    switch (parNode->TipusResize) {
    case 0: l += dx; t += dy; break;
    case 1: t += dy; break;
    case 2: r += dx; t += dy; break;
    case 3: r += dx; break;
    case 4: r += dx; b += dy; break;
    case 5: b += dy; break;
    case 6: l += dx; b += dy; break;
    case 7: l += dx; break;
    default: break;
    }
    bool solapa = false;
    if (NoPermetreSolaparMarcs && EsMarc(c))
        for (QWidget* altre : c->parentWidget()->findChildren<tZ72MarcCampsExtra*>(Qt::FindDirectChildrenOnly))
            if (altre != c && QRect(QPoint(l, t), QPoint(r - 1, b - 1)).intersects(altre->geometry()))
                solapa = true;
    // The new shape is applied when it is more than 40 pixels wide and high and stays inside the
    // area on the left, top and right. With l at 10, r must be at least 51.
    QScrollArea* a = AreaDeControl(c);
    const int amplada = a ? qMax(a->viewport()->width(), a->widget()->width()) : INT_MAX;
    if (!solapa && t + 40 < b && l + 40 < r && t >= 0 && l > 0 && r < amplada)
        c->setGeometry(l, t, r - l, b - t);
    // Unlike in ControlMouseMove, the reference point advances here even when the new shape was
    // refused.
    oldPos = parGlobal;
    oldVertPos = v;
    PosicionaNodesMarcatge(c);
    ActualitzaObjecteDeControl(c);
}

void TZ72cExtraFrame::NodeMouseUp(tNodeMarcatge* parNode)
{
    if (!ReposicionantNodeMarcatge)
        return;
    if (QWidget* c = parNode->Control) {
        // The memo snaps to a full step when the handle is let go, so resizing stays smooth during
        // the drag. This comes before the item is updated, so the model receives the adjusted
        // height.
        if (qobject_cast<tZ72Memo*>(c)) {
            c->resize(c->width(), AlcadaMemoAjustada(c->height()));
            PosicionaNodesMarcatge(c);
        }
        ActualitzaObjecteDeControl(c);
    }
    ReposicionantNodeMarcatge = false;
}

// ---- Band selection -----------------------------------------------------------------------------

void TZ72cExtraFrame::ScrollMouseDown(QScrollArea* parArea, QPoint parPunt)
{
    // A press on the empty area either drops the pending item or starts a selection band. parPunt
    // is in coordinates of the area's inner widget, which is what both the item and the band need.
    if (OperacioFrame == opAlta && NouControl) {
        // The pending item goes where the user clicked.
        tZ72cExtraControlScrollbox* pestanya = nullptr;
        for (tZ72cExtraControlScrollbox* p : cExtraControls->Pestanyes())
            if (p->fPtrControl == parArea)
                pestanya = p;
        if (!pestanya)
            return;
        DeixaObjecte(NouControl, pestanya, parPunt);
        // The release that follows this press belongs to the drop. The flag makes ScrollMouseUp
        // swallow it, so the new object keeps its selection.
        fIgnoraAlliberament = true;
        return;
    }
    if (OperacioFrame != opSeleccio)
        return;
    // A band starts from an empty selection, and the tree's selection is cleared along with it.
    AlliveraNodesMarcatge();
    if (FinestraObjectes && FinestraObjectes->DlgEstructura)
        FinestraObjectes->DlgEstructura->TreeView->clearSelection();
    SeleccioPerArrastre = true;
    fAreaBanda = parArea;
    fAnclaBanda = parPunt;
    delete Seleccio;
    Seleccio = new QRubberBand(QRubberBand::Rectangle, parArea->widget());
    Seleccio->setGeometry(QRect(parPunt, QSize(0, 0)));
    Seleccio->show();
}

void TZ72cExtraFrame::ScrollMouseMove(QScrollArea*, QPoint parPunt)
{
    if (!SeleccioPerArrastre || !Seleccio)
        return;
    // normalized() allows dragging up or left from the anchor: from (50, 50) to (20, 30) the band
    // becomes a rectangle that starts at (20, 30).
    Seleccio->setGeometry(QRect(fAnclaBanda, parPunt).normalized());
}

void TZ72cExtraFrame::ScrollMouseUp(QScrollArea* parArea)
{
    // Three outcomes: the release of a drop is ignored, a release without a band marks the tab in
    // the page tree, and a band selects what it touched. A band that touched nothing also ends by
    // marking the tab.
    if (fIgnoraAlliberament) {
        fIgnoraAlliberament = false;
        return;
    }
    if (!SeleccioPerArrastre || !Seleccio) {
        MarcaPestanyaArbre();
        return;
    }
    SeleccioPerArrastre = false;
    const QRect banda = Seleccio->geometry().normalized();
    delete Seleccio;
    Seleccio = nullptr;
    QList<QWidget*> tocats;
    // Handles and rubber bands are children of the same inner widget, so they are filtered out;
    // the item lookup drops other widgets that do not belong to the model.
    for (QWidget* w : parArea->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<tNodeMarcatge*>(w) && !qobject_cast<QRubberBand*>(w) && ItemDeControl(w)
            && BandaMarcaRectangle(banda, w->geometry(), false))
            tocats << w;
    if (tocats.isEmpty()) {
        MarcaPestanyaArbre();
        return;
    }
    // The leftmost touched control is selected first and so becomes the reference. If it is a
    // label whose field was touched too, the field goes ahead of it. The loop afterwards passes
    // over these again without harm, as existing handles are not created twice.
    QWidget* primer = tocats.first();
    for (QWidget* w : tocats)
        if (w->x() < primer->x())
            primer = w;
    if (auto* l = qobject_cast<QLabel*>(primer); l && l->buddy() && tocats.contains(l->buddy())) {
        CreaNodesMarcatgeSiCal(l->buddy());
        PosicionaNodesMarcatge(l->buddy());
    }
    CreaNodesMarcatgeSiCal(primer);
    PosicionaNodesMarcatge(primer);
    for (QWidget* w : tocats) {
        CreaNodesMarcatgeSiCal(w);
        PosicionaNodesMarcatge(w);
    }
    AmagaNodesMarcatge(false);
    if (FinestraObjectes && FinestraObjectes->DlgEstructura)
        FinestraObjectes->DlgEstructura->MarcaTreeNodesDelFrame();
}

// ---- Menu, alignment, deletion ------------------------------------------------------------------

void TZ72cExtraFrame::CExtraPopupMenuPopup()
{
    // Deleting needs at least one selected object. Aligning needs two or more and no frame among
    // them; a field with its own label next to it in the list counts as one.
    Eliminar1->setEnabled(CompteObjectesMarcats(true, false) > 0);
    const bool alinea = CompteObjectesMarcats(true, true) > 1;
    AlineamentHoritzontal1->setEnabled(alinea);
    AlineamentVertical1->setEnabled(alinea);
}

// Labels and other controls are lined up separately, each group to its first selected member. With
// labels at x 20 and 25 and fields at x 100 and 130, in that order, the labels go to 20 and the
// fields to 100. For the vertical case the same is done with y.
void TZ72cExtraFrame::Alinea(bool parHoritzontal)
{
    AmagaNodesMarcatge(true);
    QList<QWidget*> etiquetes;
    QList<QWidget*> altres;
    int refEtiquetes = -1;
    int refAltres = -1;
    for (QWidget* c : ControlsMarcats()) {
        const bool etiqueta = EsEtiqueta(c);
        int& ref = etiqueta ? refEtiquetes : refAltres;
        // A value of -1 means that the group has no reference yet. The first member supplies it
        // and is not moved.
        if (ref < 0) {
            ref = parHoritzontal ? c->x() : c->y();
            continue;
        }
        QScrollArea* a = AreaDeControl(c);
        // A control that would reach past the right edge at the new x is left where it is, and the
        // others are still aligned.
        if (parHoritzontal && a && c->width() + ref > qMax(a->viewport()->width(), a->widget()->width()))
            continue;
        (etiqueta ? etiquetes : altres) << c;
    }
    for (QWidget* c : etiquetes)
        parHoritzontal ? c->move(refEtiquetes, c->y()) : c->move(c->x(), refEtiquetes);
    for (QWidget* c : altres)
        parHoritzontal ? c->move(refAltres, c->y()) : c->move(c->x(), refAltres);
    for (QWidget* c : ControlsMarcats())
        PosicionaNodesMarcatge(c);
    if (refEtiquetes >= 0 || refAltres >= 0)
        GravaPosicionsPestanya();
    AmagaNodesMarcatge(false);
}

void TZ72cExtraFrame::AlineamentHoritzontal1Click()
{
    if (CompteObjectesMarcats(true, true) > 1)
        Alinea(true);
}

void TZ72cExtraFrame::AlineamentVertical1Click()
{
    if (CompteObjectesMarcats(true, true) > 1)
        Alinea(false);
}

void TZ72cExtraFrame::Eliminar1Click()
{
    // With the structure tree open the deletion is left to it, so that the tree and the model
    // change together. The code below serves when that dialog is absent.
    if (FinestraObjectes && FinestraObjectes->DlgEstructura) {
        FinestraObjectes->DlgEstructura->EliminarObjecte(false);
        return;
    }
    // The controls are read before the handles go, because the selection exists nowhere else. For
    // the same reason the item is looked up before its widget is deleted.
    const QList<QWidget*> controls = ControlsMarcats();
    if (controls.isEmpty())
        return;
    AlliveraNodesMarcatge();
    for (QWidget* c : controls)
        if (tZ72cExtraControl* item = ItemDeControl(c)) {
            delete c;
            delete item;
        }
}

// Removes each item bound to this field, on whatever tab, together with its widget. The comparison
// is case-sensitive, unlike the name checks elsewhere. Handles go first, then the widget, then the
// item that pointed to it.
void TZ72cExtraFrame::cExtra_BorraDeMemoriaiPantallaSiCal(const QString& parCamp)
{
    for (tZ72cExtraControlScrollbox* p : cExtraControls->Pestanyes()) {
        const QList<tZ72cExtraControl*> items = p->Items();
        for (qsizetype i = items.size() - 1; i >= 0; --i)
            if (auto* e = dynamic_cast<tZ72cExtraControlEnllacataCamp*>(items.at(i)); e && e->Camp == parCamp) {
                if (auto* w = qobject_cast<QWidget*>(e->fPtrControl.data())) {
                    AlliveraNodesMarcatgeDeObjecte(w);
                    delete w;
                }
                delete e;
            }
    }
}

// ---- Adding items -------------------------------------------------------------------------------

void TZ72cExtraFrame::CancelaAlta()
{
    // Does nothing unless an item is waiting to be dropped, so it can be called before any change
    // of mode. Both states are reset before the item is taken apart.
    if (OperacioFrame != opAlta || !NouControl)
        return;
    tZ72cExtraControl* item = NouControl;
    NouControl = nullptr;
    OperacioFrame = opSeleccio;
    // A pending field was entered in the structure when it was created, so giving it up must take
    // that entry out again.
    if (auto* e = dynamic_cast<tZ72cExtraControlEnllacataCamp*>(item))
        EliminaCampEstructura(cExtraControls->EstructuraBD, e->Camp);
    if (FinestraObjectes && FinestraObjectes->DlgEstructura) {
        QTreeWidget* arbre = FinestraObjectes->DlgEstructura->TreeView;
        // The nodes are collected first and deleted afterwards, so the iterator does not walk a
        // tree that is changing. They must go before the item, since they refer to it.
        QList<QTreeWidgetItem*> pendents;
        for (QTreeWidgetItemIterator it(arbre); *it; ++it)
            if (TZ72CampsExtraFinestraDlgEstructura::ItemDeNode(*it) == item)
                pendents << *it;
        qDeleteAll(pendents);
    }
    delete item;
}

// Runs for whichever of the four tools was clicked, and also from ArrossegamentEina. An earlier
// pending item is dropped first, so there is at most one. Without an active design page the choice
// falls back to the arrow.
void TZ72cExtraFrame::BotoFletxaClick()
{
    CancelaAlta();
    if (BotoFletxa->isChecked()) {
        OperacioFrame = opSeleccio;
        return;
    }
    tZ72cExtraControlScrollbox* pestanya = PestanyaActiva();
    if (!pestanya) {
        BotoFletxa->setChecked(true);
        return;
    }
    OperacioFrame = opAlta;
    // Until it is dropped the item belongs to no tab.
    if (BotoEtiqueta->isChecked())
        NouControl = new tZ72cExtraControlStaticText(this);
    else if (BotoCamp->isChecked())
        NouControl = new tZ72cExtraControlEdit(this);
    else {
        auto* m = new tZ72cExtraControlMarc(this);
        m->Amplada = 65;
        m->Alcada = 65;
        NouControl = m;
    }
    IniciaAltaNouControl();
}

// Tells a click on a tool from a drag. Returning true keeps the event from the button. The press
// is passed on, so a click still ends in the button's clicked signal and leaves the item waiting
// for a press on an area.
bool TZ72cExtraFrame::ArrossegamentEina(QToolButton* parEina, QMouseEvent* parEvent)
{
    const QPoint g = parEvent->globalPosition().toPoint();
    switch (parEvent->type()) {
    case QEvent::MouseButtonPress:
        if (parEvent->button() == Qt::LeftButton) {
            fEinaPremuda = parEina;
            fIniciEina = g;
        }
        return false;
    case QEvent::MouseMove:
        if (fEinaPremuda != parEina || (parEvent->buttons() & Qt::LeftButton) == 0)
            return false;
        if (!fArrossegantEina && (g - fIniciEina).manhattanLength() >= QApplication::startDragDistance()) {
            // The tool's new item leaves with the pointer, as the tree's items do.
            parEina->setChecked(true);
            // The button has not been clicked at this point, so checking it and calling the slot
            // are done by hand. The drag counts as begun only if that really produced a pending
            // item.
            BotoFletxaClick();
            fArrossegantEina = OperacioFrame == opAlta && NouControl;
            if (fArrossegantEina)
                QGuiApplication::setOverrideCursor(Qt::DragMoveCursor);
        }
        return fArrossegantEina;
    case QEvent::MouseButtonRelease: {
        if (parEvent->button() != Qt::LeftButton || fEinaPremuda != parEina)
            return false;
        fEinaPremuda = nullptr;
        if (!fArrossegantEina)
            return false;  // a click: the item waits for a click on a design area
        // The override cursor set at the start of the drag is taken back once here. As the button
        // does not see this release, it is also raised by hand, and no clicked signal follows to
        // create a second item.
        fArrossegantEina = false;
        QGuiApplication::restoreOverrideCursor();
        parEina->setDown(false);
        // Dropped on a design area: placed there; anywhere else: given up.
        for (QScrollArea* a : ScrollBoxes()) {
            // Areas on hidden tabs can lie at the same screen position, so they are skipped. The
            // viewport decides whether the point is inside, while the item's place is measured in
            // the inner widget, which includes the scrolling.
            if (!a->isVisible() || !a->viewport()->rect().contains(a->viewport()->mapFromGlobal(g)))
                continue;
            for (tZ72cExtraControlScrollbox* p : cExtraControls->Pestanyes())
                if (p->fPtrControl == a && NouControl) {
                    DeixaObjecte(NouControl, p, a->widget()->mapFromGlobal(g));
                    return true;
                }
        }
        CancelaAlta();
        BotoFletxa->setChecked(true);
        return true;
    }
    default:
        return false;
    }
}

void TZ72cExtraFrame::IniciaAltaNouControl()
{
    // The tree, when open, takes over the new item through NouNode. Without it a field still needs
    // an entry in the structure, and gets a free name, type A and length 10; labels and frames
    // need none.
    if (FinestraObjectes && FinestraObjectes->DlgEstructura)
        FinestraObjectes->DlgEstructura->NouNode(NouControl);
    else if (auto* e = dynamic_cast<tZ72cExtraControlEdit*>(NouControl)) {
        // Without the tree the field is named as the tree would name it.
        e->Camp = NomCampNou(TextCampsExtra(3757, QStringLiteral("CAMPO")), cExtraControls->EstructuraBD);
        tZ72cExtraEstructuraCamp c;
        c.NomCamp = e->Camp;
        c.Tipus = u'A';
        c.Longitud = 10;
        cExtraControls->EstructuraBD.push_back(c);
    }
}

// Places an item on a tab by creating a fresh one that belongs to the tab and deleting parItem.
// Callers must go on with the returned pointer, not the one they passed in. When null is returned,
// for a missing area or an unhandled kind of item, parItem still exists.
tZ72cExtraControl* TZ72cExtraFrame::DeixaObjecte(tZ72cExtraControl* parItem, tZ72cExtraControlScrollbox* parPestanya,
                                                 QPoint parPunt)
{
    auto* area = qobject_cast<QScrollArea*>(parPestanya->fPtrControl.data());
    if (!area || !parItem)
        return nullptr;
    AlliveraNodesMarcatge();
    tZ72cExtraControl* nou = nullptr;
    if (auto* l = dynamic_cast<tZ72cExtraControlStaticText*>(parItem)) {
        auto* n = new tZ72cExtraControlStaticText(parPestanya);
        n->Texte = l->Texte;
        nou = n;
    } else if (auto* m = dynamic_cast<tZ72cExtraControlMarc*>(parItem)) {
        auto* n = new tZ72cExtraControlMarc(parPestanya);
        n->Texte = m->Texte;
        nou = n;
    } else if (auto* me = dynamic_cast<tZ72cExtraControlMemo*>(parItem)) {
        auto* n = new tZ72cExtraControlMemo(parPestanya);
        n->Camp = me->Camp;
        // A memo fills the space from the drop point to the edge of the viewport. In a viewport of
        // 400 x 300 a drop at (100, 100) gives 283 x 188, and 188 is already a full step.
        const int wb = area->viewport()->width();
        const int hb = area->viewport()->height();
        // A point below the viewport height occurs in a scrolled area. The remaining height would
        // be negative there, so the memo takes nearly the full viewport height and leaves width
        // for scroll bars.
        if (parPunt.y() > hb) {
            n->Amplada = wb - parPunt.x() - 2 * QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 17;
            n->Alcada = hb - 12;
        } else {
            n->Amplada = wb - parPunt.x() - 17;
            n->Alcada = hb - parPunt.y() - 12;
        }
        // The least width of 41 matches the limit in NodeMouseMove, which refuses shapes of 40 or
        // less. The height goes through the same snapping as after a resize.
        n->Amplada = qMax(41, n->Amplada);
        n->Alcada = AlcadaMemoAjustada(qMax(23, n->Alcada));
        nou = n;
    } else if (auto* e = dynamic_cast<tZ72cExtraControlEdit*>(parItem)) {
        auto* n = new tZ72cExtraControlEdit(parPestanya);
        n->Camp = e->Camp;
        n->Valors = e->Valors;
        nou = n;
    } else {
        return nullptr;
    }
    nou->x = parPunt.x();
    nou->y = parPunt.y();
    // If the item was already on screen, its old widget and handles go, so that it does not appear
    // twice.
    if (auto* w = qobject_cast<QWidget*>(parItem->fPtrControl.data())) {
        AlliveraNodesMarcatgeDeObjecte(w);
        delete w;
    }
    // The tree's node now shows the new item.
    if (FinestraObjectes && FinestraObjectes->DlgEstructura)
        for (QTreeWidgetItemIterator it(FinestraObjectes->DlgEstructura->TreeView); *it; ++it)
            if (TZ72CampsExtraFinestraDlgEstructura::ItemDeNode(*it) == parItem)
                TZ72CampsExtraFinestraDlgEstructura::PosaItemANode(*it, nou);
    // Cleared before the deletion so that NouControl is not left pointing at a deleted item and
    // CancelaAlta finds nothing to undo.
    if (NouControl == parItem)
        NouControl = nullptr;
    delete parItem;
    QWidget* c = NouControlAlFrame(nou, parPestanya);
    if (auto* m = dynamic_cast<tZ72cExtraControlMarc*>(nou); m && c) {
        // A frame goes behind its siblings, or it would cover the controls it is drawn around and
        // take their clicks. Its item then receives the size the widget really got.
        c->lower();
        m->Amplada = c->width();
        m->Alcada = c->height();
    }
    // The inner widget grows to contain an object that ends outside it; right() and bottom() are
    // the last pixels inside, hence the + 1.
    if (QWidget* interior = area->widget(); c && interior)
        interior->resize(qMax(interior->width(), c->geometry().right() + 1), qMax(interior->height(), c->geometry().bottom() + 1));
    BotoFletxa->setChecked(true);
    OperacioFrame = opSeleccio;
    if (FinestraObjectes && FinestraObjectes->DlgEstructura)
        FinestraObjectes->DlgEstructura->MarcaTreeNodesDelFrame();
    return nou;
}

// ---- Pages, keys, events ------------------------------------------------------------------------

void TZ72cExtraFrame::CanviaPaginaSiEsPot(int parIndex, bool pIndexNomesHabilitades)
{
    if (!fPageControl)
        return;
    int index = parIndex;
    if (pIndexNomesHabilitades) {
        int primera = -1;
        for (int i = 0; i < fPageControl->count() && primera < 0; ++i)
            if (fPageControl->isTabEnabled(i))
                primera = i;
        if (primera < 0)
            return;
        index = primera + parIndex;
    }
    if (index < 0 || index >= fPageControl->count() || index == fPageControl->currentIndex())
        return;
    // Signals are blocked because CanviPestanya would otherwise run with true and clear the tree's
    // selection. It is called directly with false, which keeps it.
    QSignalBlocker bloc(fPageControl);
    fPageControl->setCurrentIndex(index);
    CanviPestanya(false);
}

void TZ72cExtraFrame::CanviPestanya(bool parDesDelPageControl)
{
    // The selection belongs to the page being left, so its handles are removed. On a page with no
    // design area nothing happens.
    if (!ScrollBoxActiu())
        return;
    AlliveraNodesMarcatge();
    if (parDesDelPageControl && FinestraObjectes && FinestraObjectes->DlgEstructura)
        FinestraObjectes->DlgEstructura->TreeView->clearSelection();
    MarcaPestanyaArbre();
}

void TZ72cExtraFrame::MarcaPestanyaArbre()
{
    if (FinestraObjectes && FinestraObjectes->DlgPestanyes)
        FinestraObjectes->DlgPestanyes->MarcaTreeNodePestanyaDelFrame(fPageControl ? IndexPestanyaActiva() : 0);
}

void TZ72cExtraFrame::keyPressEvent(QKeyEvent* e)
{
    const int k = e->key();
    // The keypad flag is removed so that the paging keys of the numeric keypad work with Ctrl as
    // well.
    const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
    if (k == Qt::Key_Delete)
        Eliminar1Click();
    else if (k == Qt::Key_Return || k == Qt::Key_Enter)
        BotoINTClick();
    else if (k == Qt::Key_Escape)
        BotoESCClick();
    else if ((k == Qt::Key_PageUp || k == Qt::Key_PageDown) && m == Qt::ControlModifier && fPageControl) {
        const int pas = k == Qt::Key_PageDown ? 1 : -1;
        const int n = fPageControl->count();
        // With tabs A, D1, D2, B and just the design pages enabled, Ctrl+PageDown goes from D1 to
        // D2. From D2 the search steps over B and ends outside the range, so the page stays.
        int i = fPageControl->currentIndex() + pas;
        // Disabled pages are skipped, at most ten further steps.
        for (int passos = 0; passos < 10 && i >= 0 && i < n && !fPageControl->isTabEnabled(i); ++passos)
            i += pas;
        if (i >= 0 && i < n)
            fPageControl->setCurrentIndex(i);
    } else if (k == Qt::Key_Up || k == Qt::Key_Down) {
        if (QScrollArea* a = ScrollBoxActiu())
            a->verticalScrollBar()->setValue(a->verticalScrollBar()->value() + (k == Qt::Key_Down ? 1 : -1));
    }
    // Keys are accepted whether or not they did something, so they do not travel on to the host
    // form beneath.
    e->accept();
}

// Draws the picture of the host at 45 per cent over the window colour, so the form stays
// recognisable but looks faded behind the design.
void TZ72cExtraFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (!fFons.isNull()) {
        p.setOpacity(0.45);
        p.drawPixmap(0, 0, fFons);
    }
}

bool TZ72cExtraFrame::event(QEvent* e)
{
    // Answers the message posted at the end of Prepara; other events go to QWidget.
    if (e->type() == tZ72MissatgeEvent::Tipus(WM_MostraFinestraObjectes)) {
        MostraFinestraObjectes();
        return true;
    }
    return QWidget::event(e);
}

bool TZ72cExtraFrame::eventFilter(QObject* watched, QEvent* e)
{
    // The host's events are watched but passed on. On a resize the frame follows, the page control
    // is laid over the host's tabs again, and then the design areas are arranged from the new
    // sizes.
    if (watched == fFormContenidora) {
        if (e->type() == QEvent::Resize) {
            setGeometry(fFormContenidora->rect());
            if (fPageControl)
                if (auto* original = fFormContenidora->findChild<QTabWidget*>(); original && !isAncestorOf(original))
                    fPageControl->setGeometry(QRect(original->mapTo(fFormContenidora, QPoint(0, 0)), original->size()));
            ColocaDisseny();
        }
        return false;
    }
    const QEvent::Type t = e->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseMove && t != QEvent::MouseButtonRelease
        && t != QEvent::MouseButtonDblClick && t != QEvent::Wheel && t != QEvent::ContextMenu)
        return false;
    if (auto* eina = qobject_cast<QToolButton*>(watched); eina && eina != BotoFletxa
        && (eina == BotoEtiqueta || eina == BotoCamp || eina == BotoMarc))
        return ArrossegamentEina(eina, static_cast<QMouseEvent*>(e));
    // The design area itself: bands and drops.
    auto* w = qobject_cast<QWidget*>(watched);
    QScrollArea* area = nullptr;
    for (QScrollArea* a : ScrollBoxes())
        if (w == a->widget() || w == a->viewport())
            area = a;
    // Events from the viewport and from the inner widget end up in the same coordinates. The order
    // matters: areas are tested before controls, since ControlDisseny knows nothing of the area
    // itself.
    if (area) {
        if (t == QEvent::Wheel || t == QEvent::ContextMenu)
            return false;
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint punt = area->widget()->mapFrom(w, me->position().toPoint());
        if (t == QEvent::MouseButtonPress && me->button() == Qt::LeftButton)
            ScrollMouseDown(area, punt);
        else if (t == QEvent::MouseMove)
            ScrollMouseMove(area, punt);
        else if (t == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton)
            ScrollMouseUp(area);
        // Mouse events on the area stop here, but for the right press, which is let through for
        // normal handling; the context menu event is passed on above and opens the popup.
        return t != QEvent::MouseButtonPress || me->button() != Qt::RightButton;
    }
    QWidget* control = ControlDisseny(watched);
    if (!control)
        return false;
    if (t == QEvent::Wheel)
        return false;
    // The right press has already opened the menu through ControlMouseDown, and a double click
    // must not start editing in the control.
    if (t == QEvent::ContextMenu || t == QEvent::MouseButtonDblClick)
        return true;
    auto* me = static_cast<QMouseEvent*>(e);
    const QPoint g = me->globalPosition().toPoint();
    if (t == QEvent::MouseButtonPress) {
        if (OperacioFrame == opAlta && NouControl && me->button() == Qt::LeftButton) {
            // A new item dropped on a control goes to the same spot of the area beneath.
            if (QScrollArea* a = AreaDeControl(control))
                ScrollMouseDown(a, a->widget()->mapFrom(w, me->position().toPoint()));
            // The release will arrive at the control and not at the area, so ScrollMouseUp will
            // not use up the flag. Left set, it would swallow the next release on the area.
            fIgnoraAlliberament = false;
            return true;
        }
        ControlMouseDown(control, me->button(), me->modifiers(), g);
    } else if (t == QEvent::MouseMove) {
        ControlMouseMove(control, g);
    } else {
        ControlMouseUp(control, me->button(), me->modifiers(), g);
    }
    return true;
}

// Accepts the design. An item not yet dropped is given up first, so that neither it nor its field
// stays in the result. The message is posted, so the host reacts after the present event has been
// handled and finds mrOk in cExtraResultat.
void TZ72cExtraFrame::BotoINTClick()
{
    CancelaAlta();
    if (fGravarAmpladaAlcada && fFormContenidora) {
        cExtraControls->Amplada = fFormContenidora->width();
        cExtraControls->Alcada = fFormContenidora->height();
    }
    cExtraResultat = mrOk;
    if (fFormContenidora)
        QCoreApplication::postEvent(fFormContenidora, new tZ72MissatgeEvent(WM_FiDissenyCampsExtra));
}

// Cancels the design. With tabs the host gets the same message as on acceptance and must tell the
// two apart by cExtraResultat; without tabs the host form itself is closed.
void TZ72cExtraFrame::BotoESCClick()
{
    CancelaAlta();
    cExtraResultat = mrCancel;
    if (!fFormContenidora)
        return;
    if (fPageControl)
        QCoreApplication::postEvent(fFormContenidora, new tZ72MissatgeEvent(WM_FiDissenyCampsExtra));
    else
        fFormContenidora->close();
}
