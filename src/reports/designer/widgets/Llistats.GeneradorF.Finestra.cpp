/*
 * Runs the report designer's window: it shows a report as a sheet with one zone per band, and
 * writes what the user does there back into the report's items. Items are kept in centimetres and
 * sprites in pixels; CmAPixels and PixelsACm convert with the current zoom. Loading a report
 * builds zones and sprites and wires their events to the window, which extends marking, dragging
 * and the rubber band across bands. The structure tree and the property panel are brought into
 * line after each such change. Sprites only point at items, so the surface has to be emptied
 * before the document's items are replaced.
 */
#include "Llistats.Generador.Estructura.h"
#include "Z72.TransZ61Z72.h"
#include "Llistats.Generador.Intercanvi.h"
#include "Llistats.Generador.Regla.h"
#include "Llistats.GeneradorF.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Opcions.h"

#include <map>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kNoDisponible = QStringLiteral("No está disponible todavía.");
// Indexed by tool button, 0 to 8; 0 is the arrow and creates nothing. Tools 5 and 6 both make a
// tLLImagen, but BotoEinaClick loads a file only for 5.
const char* kClassesEina[] = {nullptr, "tLLEtiqueta", "tLLFormula", "tLLLinea", "tLLFigura", "tLLImagen", "tLLImagen",
                              "tLLCodigoBarras", "tLLGrafico"};
// Null for the arrow and for numbers outside 1..8. The static cast requires that each class named
// in the table derives from tLLfItem.
std::unique_ptr<tLLfItem> CreaItem(int eina) {
    if (eina <= 0 || eina > 8) return nullptr;
    auto c = CreaComponentRegistrat(QString::fromLatin1(kClassesEina[eina]));
    return std::unique_ptr<tLLfItem>(static_cast<tLLfItem*>(c.release()));
}
// Turns "text|mask" pairs into Qt's form: "Informe|*.a;*.b" becomes "Informe (*.a *.b)", with ";;"
// between pairs. A last text without a mask is dropped.
QString FiltreQt(const QString& filtre) {
    const QStringList p = filtre.split(u'|', Qt::SkipEmptyParts);
    QStringList r;
    for (int i = 0; i + 1 < p.size(); i += 2) r << p[i] + QStringLiteral(" (") + QString(p[i + 1]).replace(u';', u' ') + u')';
    return r.join(QStringLiteral(";;"));
}
// The template item a placing cursor sprite draws; owned by the window, keyed by the sprite.
std::map<const tLLSprite*, std::unique_ptr<tLLfItem>>& Plantilles() {
    // One map for the whole process, so it outlives any window. It owns the items while the
    // sprites hold raw pointers to them: once an entry is erased, its sprite must not be drawn
    // again.
    static std::map<const tLLSprite*, std::unique_ptr<tLLfItem>> p;
    return p;
}
}  // namespace

tLLGeneradorF::tLLGeneradorF(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("tLLGeneradorF"));
    // F1 outside the property editors: the designer's own page.
    setProperty("HelpContext", AjudaGeneradorLlistats);
    resize(1204, 682);
    setMinimumSize(1020, 300);
    // The dots per inch feed every conversion between centimetres and pixels; without a primary
    // screen the field keeps its initial value.
    if (QScreen* s = QGuiApplication::primaryScreen()) fPpp = s->logicalDotsPerInchX();
    // An empty document, so that Document points at something from the start; DissenyaDocument
    // puts the caller's in its place.
    DocumentPropi = std::make_unique<tLLDocument>();
    Document = DocumentPropi.get();

    auto* arrel = new QVBoxLayout(this);
    arrel->setContentsMargins(0, 0, 0, 0);
    arrel->setSpacing(0);
    auto* split = new QSplitter(Qt::Horizontal, this);
    arrel->addWidget(split, 1);
    auto* contenidor = new QWidget(split);
    contenidor->setObjectName(QStringLiteral("ContenidorInformeiRegles"));
    auto* grid = new QGridLayout(contenidor);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    PanelReglaH = new QWidget(contenidor);
    PanelReglaH->setFixedHeight(15);
    PanelReglaH->setStyleSheet(QStringLiteral("background: white"));
    PanelReglaV = new QWidget(contenidor);
    PanelReglaV->setFixedWidth(18);
    PanelReglaV->setStyleSheet(QStringLiteral("background: white"));
    ScrollBoxInforme = new tLLScrollBox(contenidor);
    ScrollBoxInforme->setBackgroundRole(QPalette::Dark);
    grid->addWidget(PanelReglaH, 0, 1);
    grid->addWidget(PanelReglaV, 1, 0);
    grid->addWidget(ScrollBoxInforme, 1, 1);
    // Shares grid cell (1, 1) with the scroll box; CarregaInformeAPanelInforme hides it when it
    // brings the scroll box back.
    PanellAltres = new QLabel(contenidor);
    PanellAltres->setAlignment(Qt::AlignCenter);
    PanellAltres->hide();
    grid->addWidget(PanellAltres, 1, 1);
    auto* area = new QWidget;
    area->setStyleSheet(QStringLiteral("background: palette(dark)"));
    FullInforme = new QWidget(area);
    FullInforme->setAutoFillBackground(true);
    FullInforme->setStyleSheet(QStringLiteral("background: white"));
    FullInforme->move(8, 8);
    FullInforme->setMouseTracking(true);
    FullInforme->installEventFilter(this);
    ScrollBoxInforme->setWidget(area);
    // The area keeps the size RecalculaMidaPaperiMarges gives it; a resizable widget would be
    // fitted to the viewport instead.
    ScrollBoxInforme->setWidgetResizable(false);
    PanelInforme = new tLLSpriteZonaAmbSprites(FullInforme);
    PanelInforme->move(8, 8);
    PanelInforme->SetOperacioCursor(tLLSpriteOPZ_Seleccio);
    // The zones' own band is switched off here and in each band zone, because RectangleMarcatge
    // draws one that can cross bands.
    PanelInforme->DibuixarRectangleMultiMarcatge = false;
    ReglaH = new tLLRegla(PanelReglaH);
    ReglaH->SetTipus(rHoritzontal);
    ReglaH->resize(4000, 15);
    RectangleMarcatge = new tfLLRectangleMarcatge(PanelInforme);
    ReglaV = new tLLRegla(PanelReglaV);
    ReglaV->SetTipus(rVertical);
    ReglaV->resize(18, 2000);
    MarcaReglaH = new QWidget(PanelReglaH);
    MarcaReglaH->setStyleSheet(QStringLiteral("background: red"));
    MarcaReglaH->setGeometry(0, 0, 1, 16);
    MarcaReglaH->hide();
    MarcaReglaV = new QWidget(PanelReglaV);
    MarcaReglaV->setStyleSheet(QStringLiteral("background: red"));
    MarcaReglaV->setGeometry(0, 0, 16, 1);
    MarcaReglaV->hide();
    // The rulers move against the scroll, starting from the sheet's own 8-pixel offset: at scroll
    // 0 the ruler stands at 8, at scroll 100 it stands at -92.
    ScrollBoxInforme->FScrollHEvent = [this](tLLScrollBox* s) { ReglaH->move(8 - s->horizontalScrollBar()->value(), 0); };
    ScrollBoxInforme->FScrollVEvent = [this](tLLScrollBox* s) { ReglaV->move(0, 8 - s->verticalScrollBar()->value()); };

    auto* dock = new QSplitter(Qt::Vertical, split);
    dock->setObjectName(QStringLiteral("PanelPerDockDialegs"));
    DialegEstructura = new TLLDlgEstructuraF(this);
    DialegPropietats = new TLLDlgPropietatsF(this);
    dock->addWidget(DialegEstructura);
    dock->addWidget(DialegPropietats);
    dock->setSizes({287, 395});
    // Both panes are already children of the splitter; adding them again moves each to the end in
    // turn, which fixes the sheet on the left and the dock on the right.
    split->addWidget(contenidor);
    split->addWidget(dock);
    split->setSizes({884, 320});

    auto* peu = new QWidget(this);
    peu->setObjectName(QStringLiteral("PanelPeu"));
    peu->setFixedHeight(40);
    arrel->addWidget(peu);
    auto* lp = new QHBoxLayout(peu);
    lp->setContentsMargins(4, 3, 4, 3);
    PanelBotonsInforme = new QWidget(peu);
    auto* le = new QHBoxLayout(PanelBotonsInforme);
    le->setContentsMargins(0, 0, 0, 0);
    static const char* icones[] = {"↖", "A", "ƒ", "—", "▭", "▣", "▤", "▥", "▦"};
    for (int i = 0; i < 9; ++i) {
        auto* b = new QToolButton(PanelBotonsInforme);
        b->setText(QString::fromUtf8(icones[i]));
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setFixedSize(34, 34);
        b->setChecked(i == 0);
        // The button's position is the tool number. Qt raises clicked for the user's clicks and
        // not for setChecked, so checking a button from code does not run its tool again.
        connect(b, &QToolButton::clicked, this, [this, i] { BotoEinaClick(i); });
        le->addWidget(b);
        BotonsEina << b;
    }
    lp->addWidget(PanelBotonsInforme);
    lp->addStretch();
    LZoom = new QLabel(QStringLiteral("Zoom"), peu);
    ZoomTrackBar = new QSlider(Qt::Horizontal, peu);
    ZoomTrackBar->setRange(10, 300);
    ZoomTrackBar->setFixedWidth(150);
    // Set before the signal is connected, so SetZoom does not run while the window is half built.
    ZoomTrackBar->setValue(78);
    connect(ZoomTrackBar, &QSlider::valueChanged, this, [this](int v) {
        // Blocks a nested valueChanged while SetZoom is at work.
        if (fSemafor) return;
        fSemafor = true;
        SetZoom(v);
        fSemafor = false;
    });
    lp->addWidget(LZoom);
    lp->addWidget(ZoomTrackBar);
    auto boto = [&](const QString& text, auto fn) {
        auto* b = new QPushButton(text, peu);
        b->setMinimumHeight(34);
        // Enter in the panels never presses a footer button.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, fn);
        lp->addWidget(b);
        return b;
    };
    BotoDefectoInforme = boto(QStringLiteral("Defecto"), [this] { DefectoInforme(); });
    BotoImportar = boto(QStringLiteral("Importar"), [this] { Importar(); });
    BotoExportar = boto(QStringLiteral("Exportar"), [this] { Exportar(); });
    BotoPreview = boto(QStringLiteral("Vista previa"), [this] { Preview(); });
    BotoINT = boto(QStringLiteral("Aceptar"), [this] {
        // Taking the focus away lets a field still being typed in handle its focus-out before
        // OnAccepta looks at the document.
        if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
        if (OnAccepta && !OnAccepta()) return;
        // Has to be set before done, which ignores an Accepted result without it.
        fAcceptat = true;
        done(QDialog::Accepted);
    });
    BotoESC = boto(QStringLiteral("Cancelar"), [this] { reject(); });

    PopupMenu = new QMenu(this);
    // The index is what MenuItemClick receives. The texts stay empty until AplicaTexts, and the
    // separators split the six actions into the pairs 0-1, 2-3 and 4-5.
    for (int i = 0; i < 6; ++i) {
        if (i == 2 || i == 4) PopupMenu->addSeparator();
        QAction* a = PopupMenu->addAction(QString());
        connect(a, &QAction::triggered, this, [this, i] { MenuItemClick(i); });
        AccionsMenu << a;
    }
    // Called last because SetEditantMembrete touches the preview button and the ninth tool, and
    // SetZoom touches the rulers, the scroll bars and the slider.
    SetEditantMembrete(tLLem_No);
    SetZoom(78);
    if (QWidget* m = parent ? parent->window() : nullptr) setGeometry(m->geometry());
}

tLLGeneradorF::~tLLGeneradorF() {
    // Done here while the child widgets still exist: the sprites are the keys under which their
    // templates leave the static map.
    BuidaSuperficie();
}

QString tLLGeneradorF::LlegeixText(int n) const { return LlegeixTextGenerador(n, IdiomaMostraIDEnllocLang); }
QString tLLGeneradorF::LlegeixHint(int n) const { return LlegeixHintGenerador(n, IdiomaMostraIDEnllocLang); }

// The inverse of PixelsACm at the same resolution and zoom. Pixels are whole numbers, so a value
// read back from the screen is only as fine as one pixel at the current zoom.
int tLLGeneradorF::CmAPixels(double cm) const { return CmAPixelsDisseny(cm, fPpp, fZoom); }
double tLLGeneradorF::PixelsACm(int px) const { return PixelsACmDisseny(px, fPpp, fZoom); }

// The callbacks keep this window and the main thread's raw pointer, so the context must not
// outlive either. Without the global object or its main thread, the table callbacks stay unset.
tLLContextLlistes tLLGeneradorF::ContextLlistes() const {
    tLLContextLlistes c;
    c.InformeMostrat = InformeMostrat;
    c.Document = Document;
    c.Text = [this](int n) { return LlegeixText(n); };
    // Picture tables: the running product's, as the main thread's dictionary knows them.
    if (ExisteixGLOB() && GLOB().ThreadPrincipal) {
        c.Programa2 = GLOB().Programa2();
        tZ72DadesDeThread* t = GLOB().ThreadPrincipal.get();
        c.PosicioTaula = [t](const QString& nom) { return t->QuinaTaulaEs(nom); };
        c.TitolTaula = [this, t](const QString& nom) {
            // An unknown table (index below 0 or past the end) or an empty title falls back to the
            // table's own name.
            const int i = t->QuinaTaulaEs(nom);
            const QString titol = i >= 0 && i < int(t->Taules.size()) ? LlegeixText(t->Taules[size_t(i)].TitolFitxeriCamps) : QString();
            return titol.isEmpty() ? nom : titol;
        };
    }
    return c;
}

// Gives the property panel its ways back to the surface. Refresca reloads what shows the changed
// object: its sprite, its title in the tree, or its band's zone together with the stacking of the
// bands.
tLLContextAplica tLLGeneradorF::ContextAplica() {
    tLLContextAplica c;
    c.InformeMostrat = InformeMostrat;
    c.Refresca = [this](tLLComponent* o) {
        if (EsItemImprimible(o)) {
            if (tLLSprite* s = BuscaSprite(o)) {
                CarregaPropietatsASprite(s);
                s->Invalidate();
            }
        }
        if (DialegEstructura) DialegEstructura->PosaTitolaEstructura(o);
        if (dynamic_cast<tLLBanda*>(o))
            if (auto* z = ZonaDeBanda(o)) {
                CarregaPropietatsAZonaSprites(z);
                z->update();
            }
        if (DialegPropietats && !DialegPropietats->ObjectesReferenciats.isEmpty())
            if (auto* inf = dynamic_cast<tLLInforme*>(DialegPropietats->ObjectesReferenciats.first())) RecalculaMidaPaperiMarges(inf);
    };
    // A diagonal line gets neither flag and so keeps all its handles. CreaSpriteItem sets the same
    // pair when the line is loaded, so the two places must agree.
    c.OrientacioCanviada = [this](tLLLinea* l) {
        if (tLLSprite* s = BuscaSprite(l)) {
            s->NomesMarquesM21iM23 = l->OrientacionLinea == tLLolHorizontal;
            s->NomesMarquesM12iM32 = l->OrientacionLinea == tLLolVertical;
            s->Invalidate();
        }
    };
    return c;
}

// In any mode but tLLem_No, the preview and tool 8 (tLLGrafico) are disabled. The buttons must
// exist already.
void tLLGeneradorF::SetEditantMembrete(tLLEditantMembrete m) {
    fEditantMembrete = m;
    BotoPreview->setEnabled(m == tLLem_No);
    BotonsEina[8]->setEnabled(m == tLLem_No);
}

void tLLGeneradorF::AplicaTexts() {
    const QString t = LlegeixText(4100);
    setWindowTitle(t.isEmpty() ? QStringLiteral("Generador de Listados") : t);
    // Text numbers in menu order, which is not numeric order: actions 0 and 1 take 4651 and 4650.
    static const int menu[] = {4651, 4650, 4652, 4653, 4654, 4655};
    for (int i = 0; i < 6; ++i) AccionsMenu[i]->setText(LlegeixText(menu[i]));
    // Tool tips run from 19501 for the arrow to 19509 for the ninth tool.
    for (int i = 0; i < 9; ++i) BotonsEina[i]->setToolTip(LlegeixText(19501 + i));
    BotoExportar->setToolTip(LlegeixText(fEditantMembrete == tLLem_No ? 19510 : 19511));
    BotoImportar->setToolTip(LlegeixText(fEditantMembrete == tLLem_No ? 19513 : 19514));
    BotoPreview->setToolTip(LlegeixText(19231));
    BotoINT->setToolTip(LlegeixText(19512));
    BotoESC->setToolTip(LlegeixHint(5023));
}

// Opens the first top-level component that can be shown: a report, a fusion whose first child is a
// tLLRTF, or a PDF. Others are passed over; if none fits, the tree is built with nothing selected.
void tLLGeneradorF::Prepara() {
    setWindowTitle(QStringLiteral("Generador de Listados"));
    // Going back to the default needs a name to look it up by, so an unnamed document has no such
    // button.
    BotoDefectoInforme->setVisible(!NomDocumentEditant.isEmpty());
    tLLComponent* trobat = nullptr;
    for (int i = 0; i < Document->ComponentCount() && trobat == nullptr; ++i) {
        tLLComponent* p = Document->Components(i);
        if (auto* inf = dynamic_cast<tLLInforme*>(p)) {
            CarregaInformeAPanelInforme(inf);
            trobat = inf;
        } else if (auto* fu = dynamic_cast<tLLFusionRTF*>(p); fu != nullptr && fu->ComponentCount() > 0 && dynamic_cast<tLLRTF*>(fu->Components(0))) {
            CarregaRTFAPanelRTF(static_cast<tLLRTF*>(fu->Components(0)));
            trobat = fu->Components(0);
        } else if (auto* pdf = dynamic_cast<tLLPDF*>(p)) {
            CarregaPDFAPanelPDF(pdf);
            trobat = pdf;
        }
    }
    // The tree has to be built before NodeDe can find the node of what was loaded.
    DialegEstructura->ConstrueixArbre();
    if (trobat != nullptr)
        if (QTreeWidgetItem* n = DialegEstructura->NodeDe(trobat)) {
            DialegEstructura->TreeView->setCurrentItem(n);
            n->setSelected(true);
        }
}

int tLLGeneradorF::ShowModal() {
    Prepara();
    return exec();
}

// Template items leave the static map first, while the sprites used as keys still exist; then the
// panel's sprites and the nested zones go. The report's items are not freed. Calling it again on
// an empty surface does nothing more.
void tLLGeneradorF::BuidaSuperficie() {
    if (PanelInforme == nullptr) return;
    for (tLLSprite* s : PanelInforme->LlistaSprites->Items()) Plantilles().erase(s);
    PanelInforme->LlistaSprites->Clear();
    // findChildren returns a list of its own, so zones can be deleted while it is walked.
    for (auto* z : PanelInforme->findChildren<tLLSpriteZonaAmbSprites*>(Qt::FindDirectChildrenOnly)) {
        for (tLLSprite* s : z->LlistaSprites->Items()) Plantilles().erase(s);
        delete z;
    }
    PanelInforme->DadesPtr = nullptr;
}

// Child order is creation order, so the bands come from top to bottom with the filler zone last.
// The loops that add up heights depend on this.
QList<tLLSpriteZonaAmbSprites*> tLLGeneradorF::Zones() const {
    QList<tLLSpriteZonaAmbSprites*> r;
    if (PanelInforme == nullptr) return r;
    for (QObject* o : PanelInforme->children())
        if (auto* z = qobject_cast<tLLSpriteZonaAmbSprites*>(o)) r << z;
    return r;
}

// Null for a null zone and for the filler zone, which carries no data. DadesPtr is read back as a
// tLLComponent, so whatever is stored there must have that base at the same address.
tLLBanda* tLLGeneradorF::BandaDeZona(tLLSpriteZonaAmbSprites* z) const {
    return z != nullptr ? dynamic_cast<tLLBanda*>(static_cast<tLLComponent*>(z->DadesPtr)) : nullptr;
}

tLLSpriteZonaAmbSprites* tLLGeneradorF::ZonaDeBanda(const tLLComponent* b) const {
    for (auto* z : Zones())
        if (z->DadesPtr == b) return z;
    return nullptr;
}

// Rebuilds the surface for a report: background items on the panel itself, then a zone per band
// from the top down, the footer at the bottom and a filler zone for what is left. A null report
// leaves the surface empty.
void tLLGeneradorF::CarregaInformeAPanelInforme(tLLInforme* inf) {
    PanellAltres->hide();
    AmagaPanellsPagines();
    ScrollBoxInforme->show();
    PanelBotonsInforme->show();
    ZoomTrackBar->show();
    LZoom->show();
    RTFMostrat = nullptr;
    PDFMostrat = nullptr;
    InformeMostrat = inf;
    BuidaSuperficie();
    AplicaTexts();
    if (inf == nullptr) return;
    // The first set of hooks goes to every zone wired here. A zone that is not editable lacks
    // those for moving, resizing and dragging, but keeps OnMouseDown, so pressing it still selects
    // its band in the tree.
    auto cabla = [this](tLLSpriteZonaAmbSprites* z, bool editable) {
        z->OnPopUp = [this](auto* a, int x, int y, auto* s) { MostraPopUp(a, x, y, s); };
        z->OnAdaptaMarquesGrup = [this](auto* a) { AdaptaMarquesGrupBandes(a); };
        // Lowers the first of the four limits to 1 for lines; other items keep the limits the zone
        // passed in.
        z->OnObteMinMaxInfoSprite = [](tZ72Sprite* s, int& mh, int&, int&, int&) {
            if (dynamic_cast<tLLLinea*>(static_cast<tLLComponent*>(static_cast<tLLSprite*>(s)->DadesPtr))) mh = 1;
        };
        z->OnPintaFondoZona = [this](auto* a) { PintaFondoBanda(a); };
        z->OnOperacioAlta = [this](auto* a, auto b, auto m, int x, int y) {
            OnAltaObjecte(static_cast<tLLSpriteZonaAmbSprites*>(a), b, m, x, y);
        };
        // Empty but set on purpose of effect: mouseDoubleClickEvent drops a band in progress only
        // when this hook exists.
        z->OnDefineixPropietats = [](auto*, auto*) {};
        z->OnMarcaSprite = [this](auto* s, auto m) { OnMarcaSprite(s, m); };
        z->OnMouseDown = [this](auto* a, auto b, auto m, int x, int y) { ZonaMouseDown(a, b, m, x, y); };
        if (editable) {
            z->OnCanviadaPosiciooMida = [this](auto* s, bool x, bool y, bool w, bool h) { SpriteCanviatPosicioOMida(s, x, y, w, h); };
            z->OnMouseMove = [this](auto* a, auto b, auto m, int x, int y) { ZonaMouseMove(a, b, m, x, y); };
            z->OnMouseUp = [this](auto* a, auto b, auto m, int x, int y) { ZonaMouseUp(a, b, m, x, y); };
            // Dragging is refused while any sprite of a zone without data is marked, since that
            // zone has no band to hold items.
            z->OnDragOver = [this](auto*, auto*) {
                for (auto* zz : Zones())
                    if (zz->DadesPtr == nullptr)
                        for (tLLSprite* s : zz->LlistaSprites->Items())
                            if (s->EstaSpriteMarcat() != tLLSpriteSPRM_No) return false;
                return true;
            };
        }
    };
    // Background editing uses a single zone over the whole panel and builds no bands.
    if (EditantFondo) {
        PanelInforme->DadesPtr = inf->Fondo;
        auto* z = new tLLSpriteZonaAmbSprites(PanelInforme);
        z->DadesPtr = inf->Fondo;
        z->SetOperacioCursor(tLLSpriteOPZ_Seleccio);
        z->DibuixarRectangleMultiMarcatge = false;
        cabla(z, true);
        for (int i = 0; i < inf->Fondo->ComponentCount(); ++i)
            if (auto* it = dynamic_cast<tLLfItem*>(inf->Fondo->Components(i))) CreaSpriteItem(it, z);
        RecalculaMidaPaperiMarges(inf);
        // Has to follow RecalculaMidaPaperiMarges, which gives the panel its size.
        z->setGeometry(0, 0, PanelInforme->width(), PanelInforme->height());
        z->show();
        VerificaExpressions(inf);
        return;
    }
    // With bands on show, the background items are sprites of the panel. It has no parent zone, so
    // PremRatoli ignores presses on it; the items are seen through the bands, which copy the
    // panel's picture as their backdrop.
    for (int i = 0; i < inf->Fondo->ComponentCount(); ++i)
        if (auto* it = dynamic_cast<tLLfItem*>(inf->Fondo->Components(i))) CreaSpriteItem(it, PanelInforme);
    // Needed before the bands are made: their width and the footer's position are taken from the
    // panel.
    RecalculaMidaPaperiMarges(inf);
    bool primerMembrete = true;
    int dalt = 0;
    tLLSpriteZonaAmbSprites* peu = nullptr;
    for (int b = 0; b < inf->Bandas->Count(); ++b) {
        tLLBanda* banda = inf->Bandas->fGetBanda(b);
        const bool membrete = banda->TipoBanda == tLLTB_MembretePagina;
        if (membrete) {
            // Of the tLLTB_MembretePagina bands only the first can appear, and only with
            // ImprimirMembretes on. It is shown read-only.
            const bool mostra = primerMembrete && inf->ImprimirMembretes;
            primerMembrete = false;
            if (!mostra) continue;
        }
        auto* z = new tLLSpriteZonaAmbSprites(PanelInforme);
        z->DadesPtr = banda;
        z->SetOperacioCursor(tLLSpriteOPZ_Seleccio);
        z->DibuixarRectangleMultiMarcatge = false;
        z->ReadOnly = membrete;
        cabla(z, !membrete);
        // At least one pixel, so a band of height 0 still gets a zone.
        const int h = std::max(1, CmAPixels(banda->HeightCm));
        if (banda->TipoBanda == tLLTB_PiePagina) peu = z;
        z->setGeometry(0, dalt, PanelInforme->width(), h);
        // The footer adds nothing to the running height because it is placed from the bottom once
        // all bands are known.
        if (banda->TipoBanda != tLLTB_PiePagina) dalt += h;
        for (int i = 0; i < banda->ComponentCount(); ++i)
            if (auto* it = dynamic_cast<tLLfItem*>(banda->Components(i))) CreaSpriteItem(it, z);
        z->show();
    }
    if (peu != nullptr) peu->move(0, PanelInforme->height() - peu->height());
    // The filler covers the panel below the last band. Its null DadesPtr is how the other methods
    // recognise it.
    auto* resta = new tLLSpriteZonaAmbSprites(PanelInforme);
    resta->SetOperacioCursor(tLLSpriteOPZ_Seleccio);
    resta->DibuixarRectangleMultiMarcatge = false;
    cabla(resta, true);
    // With bands of 60 and 200 pixels and a footer of 40 in a panel of 1000, the footer stands at
    // 960 and the filler runs from 260 for 700 pixels. The max keeps bands taller than the panel
    // from giving a negative height.
    resta->setGeometry(0, dalt, PanelInforme->width(), std::max(0, (peu ? peu->y() : PanelInforme->height()) - dalt));
    resta->show();
    // A report without data yet (added or imported here) opens its query on the first record, so that
    // expressions naming its fields compile; an error leaves the designer without data.
    const bool ambDades = inf->Avaluador && (inf->Avaluador->TaulaPIPE() != nullptr || inf->Avaluador->QuerySQL() != nullptr);
    if (!ambDades && Document->ConnexioSQL != nullptr) {
        inf->ConnexioSQL = Document->ConnexioSQL;
        if (inf->ThreadZ72Ptr == nullptr) inf->ThreadZ72Ptr = Document->ThreadZ72Ptr;
        try {
            inf->IniciaExpressionsAvaluador(true);
            inf->fSalta(tLLS_Primer);
        } catch (...) {
        }
    }
    VerificaExpressions(inf);
    // The zones were created after the rectangle and would cover it, so it is brought back to the
    // top.
    RectangleMarcatge->raise();
}

// Ignored unless the report is the one on show. The sheet takes the paper's size and the panel
// what the margins leave: paper 21 cm wide with margins of 2 and 1 gives a panel of 18 cm.
void tLLGeneradorF::RecalculaMidaPaperiMarges(tLLInforme* inf) {
    if (inf == nullptr || inf != InformeMostrat) return;
    const tLLPapel& p = inf->Papel;
    const tLLPapel::Dispositiu* d = inf->DispositiuImpressora();
    FullInforme->resize(CmAPixels(p.AnchoCm(d)), CmAPixels(p.AltoCm(d)));
    PanelInforme->setGeometry(CmAPixels(p.MargenIzquierdoCm), CmAPixels(p.MargenSuperiorCm),
                              CmAPixels(p.AnchoCm(d) - p.MargenIzquierdoCm - p.MargenDerechoCm),
                              CmAPixels(p.AltoCm(d) - p.MargenSuperiorCm - p.MargenInferiorCm));
    // The 16 pixels are the sheet's 8-pixel offset on both sides; the bottom gets 10 more.
    if (QWidget* a = ScrollBoxInforme->widget()) a->resize(FullInforme->width() + 16, FullInforme->height() + 16 + 10);
    // Only the width follows the panel here; a zone's height comes from its band or from the
    // caller.
    for (auto* z : Zones()) z->resize(PanelInforme->width(), z->height());
}

void tLLGeneradorF::VerificaExpressions(tLLInforme* inf) {
    if (inf != nullptr) VerificaExpressionsCorrectes(*inf);
}

// Null for an item that is not printable. The sprite only points at the item, which must already
// belong to a band or to the background, or be kept alive elsewhere.
tLLSprite* tLLGeneradorF::CreaSpriteItem(tLLfItem* it, tLLSpriteZonaAmbSprites* z) {
    if (!EsItemImprimible(it)) return nullptr;
    tLLSprite* s = z->AddSprite(QPixmap(), 0, CmAPixels(it->LeftCm), CmAPixels(it->TopCm));
    if (auto* l = dynamic_cast<tLLLinea*>(it)) {
        s->NomesMarquesM21iM23 = l->OrientacionLinea == tLLolHorizontal;
        s->NomesMarquesM12iM32 = l->OrientacionLinea == tLLolVertical;
    }
    // Set before CarregaPropietatsASprite, which finds the item through this pointer.
    s->DadesPtr = it;
    s->OnDibuixaSprite = [this](tZ72Sprite* x, QPainter& c) { return DibuixaItemSprite(static_cast<tLLSprite*>(x), c); };
    CarregaPropietatsASprite(s);
    return s;
}

// Copies centimetres to pixels, the opposite way to SpriteCanviatPosicioOMida. A formula may also
// hide its sprite.
void tLLGeneradorF::CarregaPropietatsASprite(tLLSprite* s) {
    auto* it = static_cast<tLLfItem*>(static_cast<tLLComponent*>(s->DadesPtr));
    if (it == nullptr) return;
    s->SetX(CmAPixels(it->LeftCm));
    s->SetY(CmAPixels(it->TopCm));
    s->SetWidth(CmAPixels(it->WidthCm));
    s->SetHeight(CmAPixels(it->HeightCm));
    if (auto* f = dynamic_cast<tLLFormula*>(it)) s->Visible = f->CalMostrarFormulaaGenerador();
}

// Sizes a band's zone from its stored height and stacks all zones again. The footer takes no part
// in the stacking, and the filler, last in the list, gets what remains of the panel, down to 0.
void tLLGeneradorF::CarregaPropietatsAZonaSprites(tLLSpriteZonaAmbSprites* z) {
    auto* b = BandaDeZona(z);
    if (b == nullptr) return;
    z->resize(PanelInforme->width(), CmAPixels(b->HeightCm));
    // The bands below follow.
    int dalt = 0;
    for (auto* zz : Zones()) {
        auto* bb = BandaDeZona(zz);
        if (bb != nullptr && bb->TipoBanda == tLLTB_PiePagina) continue;
        zz->move(0, dalt);
        if (bb == nullptr) zz->resize(PanelInforme->width(), std::max(0, PanelInforme->height() - dalt));
        dalt += zz->height();
    }
}

// Looks in the band zones and not on the panel, so a background item shown behind the bands is not
// found.
tLLSprite* tLLGeneradorF::BuscaSprite(const tLLComponent* item) const {
    if (item == nullptr) return nullptr;
    for (auto* z : Zones())
        for (tLLSprite* s : z->LlistaSprites->Items())
            if (s->DadesPtr == item) return s;
    return nullptr;
}

// Works out every pixel position again from the stored centimetres and writes none back, so
// zooming in and out does not make items drift.
void tLLGeneradorF::SetZoom(int z) {
    if (z == fZoom) return;
    fZoom = z;
    ReglaH->SetZoom(z);
    ReglaV->SetZoom(z);
    ReglaV->move(0, 8 - ScrollBoxInforme->verticalScrollBar()->value());
    ReglaH->move(8 - ScrollBoxInforme->horizontalScrollBar()->value(), 0);
    // fZoom already holds the new value, so a call coming back from the slider stops at the first
    // test.
    if (ZoomTrackBar->value() != z) ZoomTrackBar->setValue(z);
    if (InformeMostrat == nullptr) return;
    RecalculaMidaPaperiMarges(InformeMostrat);
    auto posa = [this](tLLSprite* s) {
        auto* it = dynamic_cast<tLLfItem*>(static_cast<tLLComponent*>(s->DadesPtr));
        // The template sprite is left out: it follows the pointer, not its item's stored position.
        if (it == nullptr || s == s->ZonaAmbSprites->SpriteCursor) return;
        s->SetX(CmAPixels(it->LeftCm));
        s->SetY(CmAPixels(it->TopCm));
        s->SetWidth(CmAPixels(it->WidthCm));
        s->SetHeight(CmAPixels(it->HeightCm));
        if (auto* l = dynamic_cast<tLLLinea*>(it)) {
            // Horizontal and vertical lines get a box 0.3 cm thick whatever size is stored, which
            // leaves something to grab at a small zoom.
            if (l->OrientacionLinea == tLLolHorizontal) s->SetHeight(CmAPixels(0.3));
            else if (l->OrientacionLinea == tLLolVertical) s->SetWidth(CmAPixels(0.3));
            // diagonal lines keep their stored box, as when they are loaded
        }
    };
    for (tLLSprite* s : PanelInforme->LlistaSprites->Items()) posa(s);
    for (auto* zz : Zones()) {
        // The filler has no stored height; the stacking pass below sizes it.
        if (zz->DadesPtr == nullptr) continue;
        auto* b = BandaDeZona(zz);
        if (b == nullptr) throw std::runtime_error("tLLGeneradorF : DadesPtr no es tLLBanda");
        zz->resize(PanelInforme->width(), std::max(1, CmAPixels(b->HeightCm)));
        for (tLLSprite* s : zz->LlistaSprites->Items()) posa(s);
    }
    // A second pass, because a zone's position depends on the new heights of those above it.
    int dalt = 0;
    for (auto* zz : Zones()) {
        auto* bb = BandaDeZona(zz);
        if (bb != nullptr && bb->TipoBanda == tLLTB_PiePagina) {
            zz->move(0, PanelInforme->height() - zz->height());
            continue;
        }
        zz->move(0, dalt);
        if (bb == nullptr) zz->resize(PanelInforme->width(), std::max(0, PanelInforme->height() - dalt));
        dalt += zz->height();
    }
    PanelInforme->update();
}

// Lets the item print itself at the designer's zoom. The result is true in all cases, which keeps
// the sprite's built-in fill from painting over it.
bool tLLGeneradorF::DibuixaItemSprite(tLLSprite* s, QPainter& c) {
    auto* it = static_cast<tLLfItem*>(static_cast<tLLComponent*>(s->DadesPtr));
    tLLInforme* inf = InformeDe(it);
    const bool plantilla = s == s->ZonaAmbSprites->SpriteCursor;
    if (plantilla || inf == nullptr) {
        inf = InformeMostrat;
        // A template belongs to no report, so it borrows the one on show. It draws from its own
        // centimetres, hence the sprite's pointer position is written into it first.
        if (plantilla) {
            it->LeftCm = PixelsACm(s->X());
            it->TopCm = PixelsACm(s->Y());
        }
    }
    if (inf == nullptr) return true;
    c.save();
    tLLTamanyPlana zona;
    zona.WidthCm = PixelsACm(s->ZonaAmbSprites->width());
    zona.HeightCm = PixelsACm(s->ZonaAmbSprites->height());
    // An item that fails to draw is left as it is, so the rest of the surface is still painted;
    // restore then undoes any painter state it left behind.
    try {
        it->Imprimir(*inf, &c, zona, fZoom, true);
    } catch (...) {
    }
    c.restore();
    // Lines and figures end here and get no dotted frame.
    if (dynamic_cast<tLLLinea*>(it) || dynamic_cast<tLLFigura*>(it)) return true;
    const auto* f = dynamic_cast<tLLFormula*>(it);
    const auto* e = dynamic_cast<tLLEtiqueta*>(it);
    // An empty formula or label would leave nothing to see, so it gets a pale frame; a template or
    // a marked item gets a darker one.
    const bool buit = (f != nullptr && f->Formula.isEmpty()) || (e != nullptr && (e->Textos.isEmpty() || e->Textos.first().isEmpty()));
    if (plantilla || s->EstaSpriteMarcat() != tLLSpriteSPRM_No || buit) {
        QPen p(plantilla || s->EstaSpriteMarcat() != tLLSpriteSPRM_No ? QColor(0x80, 0x80, 0x80) : QColor(0xEE, 0xEE, 0xEE));
        p.setStyle(Qt::DotLine);
        c.setPen(p);
        c.setBrush(Qt::NoBrush);
        // A one-pixel outline covers one column and row more than the size given: for a width of
        // 100, passing 99 covers exactly 100 columns.
        c.drawRect(s->X(), s->Y(), s->Width() - 1, s->Height() - 1);
    }
    return true;
}

// Drops the template items and puts the zones back into selection mode. Erasing does nothing for
// ordinary sprites, which have no entry in the map.
void tLLGeneradorF::TornaASeleccio() {
    for (auto* z : Zones()) {
        for (tLLSprite* s : z->LlistaSprites->Items()) Plantilles().erase(s);
        z->SetOperacioCursor(tLLSpriteOPZ_Seleccio);
    }
}

// Tool 0 returns to selection and tool 5 asks for a picture first. Any tool but 0 puts a template
// sprite into each editable zone, so that one is ready whichever zone the pointer enters.
void tLLGeneradorF::BotoEinaClick(int eina) {
    EinaActiva = eina;
    if (eina >= 0 && eina < BotonsEina.size()) BotonsEina[eina]->setChecked(true);
    if (eina == 0) {
        TornaASeleccio();
        return;
    }
    if (eina == 5) {
        FitxerImatgeEina = OnDemanaFitxer ? OnDemanaFitxer(false, FiltreFitxersImatge(), QString()) : DemanaFitxerImatge();
        // A cancelled file dialog falls back to the arrow through this same method, which resets
        // EinaActiva, the button and the zones together.
        if (FitxerImatgeEina.isEmpty()) {
            BotoEinaClick(0);
            return;
        }
    }
    for (auto* z : Zones()) {
        if (z->ReadOnly) continue;
        // The item of the previous tool leaves the map before its sprite is replaced, while that
        // sprite can still serve as the key.
        if (z->SpriteCursor) Plantilles().erase(z->Plantilla());
        z->SetOperacioCursor(tLLSpriteOPZ_Alta);
        tLLSprite* cursor = z->PosaSpriteaCursor(QPixmap(), 0);
        auto item = CreaItem(eina);
        if (auto* im = dynamic_cast<tLLImagen*>(item.get()); im != nullptr && eina == 5) {
            CarregaImatgeDeFitxer(FitxerImatgeEina, *im);
            const QImage b = im->Bitmap();
            // Keeps the picture's proportions at the item's initial width: 400 by 300 pixels at 4
            // cm wide gives 3 cm high. The test keeps an unreadable picture from dividing by zero.
            if (b.width() > 0) im->HeightCm = b.height() * im->WidthCm / b.width();
        }
        cursor->DadesPtr = item.get();
        cursor->SetWidth(CmAPixels(item->WidthCm));
        cursor->SetHeight(CmAPixels(item->HeightCm));
        cursor->OnDibuixaSprite = [this](tZ72Sprite* x, QPainter& c) { return DibuixaItemSprite(static_cast<tLLSprite*>(x), c); };
        // Ownership moves to the map last; item is null afterwards, and the lines above still read
        // it.
        Plantilles()[cursor] = std::move(item);
    }
}

// Places a new item where the user clicked and leaves it marked with its M33 handle held, so
// dragging on from the same press sizes it. The template only lends its size and picture and does
// not itself become the item.
void tLLGeneradorF::OnAltaObjecte(tLLSpriteZonaAmbSprites* z, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    if (EinaActiva == 0) return;
    tLLBanda* banda = BandaDeZona(z);
    // Items live in bands, so a click on the filler zone, which has none, ends in this exception.
    if (banda == nullptr) throw std::runtime_error("OnAltaObjecte en zona no Banda");
    auto nou = CreaItem(EinaActiva);
    tLLSprite* cursor = z->Plantilla();
    auto* plantilla = cursor != nullptr ? static_cast<tLLfItem*>(static_cast<tLLComponent*>(cursor->DadesPtr)) : nullptr;
    if (auto* im = dynamic_cast<tLLImagen*>(nou.get()))
        if (auto* pl = dynamic_cast<tLLImagen*>(plantilla)) {
            im->HeightCm = pl->HeightCm;
            im->WidthCm = pl->WidthCm;
            im->EsMetaFile = pl->EsMetaFile;
            im->ImagenBinario = pl->ImagenBinario;
            im->MetaFile = pl->MetaFile;
        }
    if (dynamic_cast<tLLGrafico*>(nou.get()) && plantilla) {
        nou->HeightCm = plantilla->HeightCm;
        nou->WidthCm = plantilla->WidthCm;
    }
    const int cw = cursor ? cursor->Width() : 0, ch = cursor ? cursor->Height() : 0;
    // The item is centred on the pointer: a click at 200 with a template 60 wide puts its left
    // edge at 170. Without a template the click is the corner.
    nou->LeftCm = PixelsACm(cursor ? x - cw / 2 : x);
    nou->TopCm = PixelsACm(cursor ? y - ch / 2 : y);
    // The band takes ownership here. The position had to be set before, since CreaSpriteItem reads
    // it to place the sprite.
    auto* item = static_cast<tLLfItem*>(banda->InsereixComponent(std::move(nou)));
    tLLSprite* s = CreaSpriteItem(item, z);
    // The marks in all zones are dropped directly, without the marking call that would adapt the
    // group each time.
    for (auto* zz : Zones()) {
        if (zz->DadesPtr != nullptr && BandaDeZona(zz) == nullptr) throw std::runtime_error("tLLGeneradorF : DadesPtr no es tLLBanda");
        for (tLLSprite* o : zz->LlistaSprites->Items())
            if (o->EdicioMarquesSeleccio) o->EdicioMarquesSeleccio.reset();
    }
    s->EdicioMostraMarquesSeleccio(tLLSpriteSPRM_Si);
    // From here to the heights below, the state of a press on the M33 handle is set up by hand:
    // active handle, press point and the size to grow from.
    s->EdicioMarquesSeleccio->fQuadratActiu = tLLSpriteSPR_msM33;
    z->fZXDown = x;
    z->fZYDown = y;
    s->EdicioMarquesSeleccio->fSpriteWidthDown = cursor ? cw : s->Width();
    s->EdicioMarquesSeleccio->fSpriteHeightDown = cursor ? ch : s->Height();
    // The number is kept because the tool is reset before it is needed: it decides whether the
    // focus goes to the formula field or to the first text.
    const int eina = EinaActiva;
    EinaActiva = 0;
    BotonsEina[0]->setChecked(true);
    DialegEstructura->ConstrueixArbre();
    if (QTreeWidgetItem* n = DialegEstructura->NodeDe(item)) {
        // Raised while the selection is set from code and lowered straight after.
        DialegEstructura->fSemafor = true;
        DialegEstructura->TreeView->clearSelection();
        DialegEstructura->TreeView->setCurrentItem(n, 0, QItemSelectionModel::NoUpdate);
        n->setSelected(true);
        DialegEstructura->fSemafor = false;
    }
    DialegPropietats->CarregaPropietats();
    if (tLLPropEdit* e = DialegPropietats->BuscaComponent(eina == 2 ? QStringLiteral("formula") : QStringLiteral("texto1"))) e->setFocus();
    z->update();
}

// On empty ground or in a read-only zone, all marks go, the zone's object is selected in the tree
// and a rubber band may start. On a sprite, the marks of the other zones are adjusted and the
// starting positions for a drag are stored. The zone has already dealt with its own marks by now.
void tLLGeneradorF::ZonaMouseDown(tLLSpriteZonaAmbSprites* z, Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
    if (z->OperacioCursor() != tLLSpriteOPZ_Seleccio) return;
    if (z->fDownAZonaBuidaEnEdicio || z->ReadOnly) {
        for (auto* zz : Zones())
            for (tLLSprite* s : zz->LlistaSprites->Items())
                if (s->EstaSpriteMarcat() != tLLSpriteSPRM_No) {
                    s->EdicioMarquesSeleccio.reset();
                    zz->update();
                }
        // A zone without data selects the whole report instead, or its background while that is
        // being edited.
        if (z->DadesPtr != nullptr) DialegEstructura->MarcaTreeNode(z->DadesPtr, false, false);
        else DialegEstructura->MarcaTreeNode(EditantFondo ? static_cast<tLLComponent*>(InformeMostrat->Fondo) : InformeMostrat, false, false);
        DialegPropietats->CarregaPropietats();
        // No band starts when the vertical size cursor shows that a band's edge is being grabbed,
        // nor with another button, nor in a read-only zone.
        if (!(BandaDeZona(z) && z->CursorActual() == Qt::SizeVerCursor) && b == Qt::LeftButton && !z->ReadOnly) {
            // The rectangle is a child of the panel, so the zone's own y is added; zones start at
            // the panel's left edge and need nothing for x.
            RectangleMarcatge->setGeometry(x, y + z->y(), 1, 1);
            RectangleMarcatge->show();
            fDinsRubberBand = true;
            RectangleMarcatge->raise();
        }
        return;
    }
    tLLSprite* sota = z->SpriteaPosicio(x, y);
    // A plain press on a member keeps the group's marks in the other zones, so the whole group can
    // be dragged.
    const bool agrupat = sota != nullptr && (sota->EstaSpriteMarcat() == tLLSpriteSPRM_Grup || sota->EstaSpriteMarcat() == tLLSpriteSPRM_PrimerGrup);
    const bool ctrl = m.testFlag(Qt::ControlModifier);
    for (auto* zz : Zones()) {
        for (tLLSprite* s : QList<tLLSprite*>(zz->LlistaSprites->Items())) {
            if (zz != z) {
                if (!ctrl && s->EstaSpriteMarcat() != tLLSpriteSPRM_No && !agrupat) {
                    s->EdicioMarquesSeleccio.reset();
                    zz->update();
                } else if (ctrl && s->EstaSpriteMarcat() == tLLSpriteSPRM_Si) {
                    // With Ctrl, a sprite marked alone in another zone joins the group being
                    // built.
                    s->EdicioMarquesSeleccio->TipusMarcatge = tLLSpriteSPRM_Grup;
                    zz->update();
                }
            }
            if (s->EdicioMarquesSeleccio) {
                // Stored for marked sprites in all zones, so that a drag moves a group spread over
                // several bands by the same offset. The release also compares with it to tell a
                // click from a drag.
                s->EdicioMarquesSeleccio->fSpriteXDown = s->X();
                s->EdicioMarquesSeleccio->fSpriteYDown = s->Y();
            }
        }
        // Copying the press point to the other zones makes them all measure from the same place.
        zz->fZXDown = z->fZXDown;
        zz->fZYDown = z->fZYDown;
    }
    fMogutsPas.clear();
}

// Tried in turn: placing an item, resizing a band by its edge, stretching the rubber band,
// dragging marked sprites. A case that applies returns before the next.
void tLLGeneradorF::ZonaMouseMove(tLLSpriteZonaAmbSprites* z, Qt::MouseButtons b, Qt::KeyboardModifiers m, int x, int y) {
    if (z->parentWidget() != nullptr) MostraMarquesRegles(x + PanelInforme->x(), y + z->y() + PanelInforme->y());
    if (z->OperacioCursor() == tLLSpriteOPZ_Alta) {
        // The first move with the button held after placing an item ends adding mode, so the
        // following moves reach the new item's held handle.
        if (b.testFlag(Qt::LeftButton)) TornaASeleccio();
        return;
    }
    tLLBanda* banda = BandaDeZona(z);
    if (!!RectangleMarcatge->isHidden() && banda != nullptr) {
        int nova = -1;
        // The footer is held by its top edge and grows upwards: 40 pixels high with the pointer at
        // y -10, it becomes 50 and its top moves up by 10. Other bands are held by the last pixels
        // at the bottom, and the pointer's y is their new height.
        if (banda->TipoBanda == tLLTB_PiePagina) {
            if (y < 5 || z->CursorActual() == Qt::SizeVerCursor) {
                if (z->CursorActual() == Qt::ArrowCursor) z->PosaCursor(Qt::SizeVerCursor);
                if (z->fDownAZonaBuidaEnEdicio && b.testFlag(Qt::LeftButton)) nova = std::max(0, z->height() - y);
            }
        } else if (y > z->height() - 5 || z->CursorActual() == Qt::SizeVerCursor) {
            if (z->CursorActual() == Qt::ArrowCursor) z->PosaCursor(Qt::SizeVerCursor);
            if (z->fDownAZonaBuidaEnEdicio && b.testFlag(Qt::LeftButton)) nova = std::max(0, y);
        }
        if (nova >= 0) {
            if (banda->TipoBanda == tLLTB_PiePagina) z->setGeometry(z->x(), z->y() + z->height() - nova, z->width(), nova);
            else z->resize(z->width(), nova);
            // The height is stored before the call below, which sizes the zone again from it and
            // moves the bands beneath.
            banda->HeightCm = PixelsACm(nova);
            CarregaPropietatsAZonaSprites(z);
            DialegPropietats->CanviadaPosicioOMida(z, false, false, false, true);
            return;
        }
    }
    if (!RectangleMarcatge->isHidden() && z->fDownAZonaBuidaEnEdicio) {
        // The minimum and the absolute difference let the band open in any direction. In a zone at
        // 200, a press at y 80 with the pointer at 30 gives a top of 230 and a height of 51.
        RectangleMarcatge->setGeometry(std::min(x, z->fZXDown), std::min(y, z->fZYDown) + z->y(), std::abs(x - z->fZXDown) + 1,
                                       std::abs(y - z->fZYDown) + 1);
        return;
    }
    if (!b.testFlag(Qt::LeftButton) || m.testFlag(Qt::ControlModifier) || z->fDownAZonaBuidaEnEdicio) return;
    // A held handle means that a resize is in progress, so nothing is dragged.
    for (tLLSprite* s : z->LlistaSprites->Items())
        if (s->EdicioMarquesSeleccio && s->EdicioMarquesSeleccio->fQuadratActiu != tLLSpriteSPR_msCap) return;
    // Measured from the press and not from the last move, so a sprite stopped at an edge rejoins
    // the pointer when it comes back.
    const int dx = x - z->fZXDown, dy = y - z->fZYDown;
    bool creuat = false;
    const auto zones = Zones();
    for (auto* zz : zones) {
        bool algun = false;
        for (tLLSprite* s : QList<tLLSprite*>(zz->LlistaSprites->Items())) {
            // A sprite that crossed into another band stays put until a release or a new press
            // empties fMogutsPas. Without this, the same pass could move it again on reaching its
            // new zone.
            if (!s->EdicioMarquesSeleccio || fMogutsPas.contains(s)) continue;
            algun = true;
            bool canviX = false, canviY = false;
            int nx = s->EdicioMarquesSeleccio->fSpriteXDown + dx;
            if (nx != s->X()) {
                // Kept inside the zone's width: the left edge stops at 0 and the right edge at the
                // border.
                nx = std::max(0, nx);
                if (nx + s->Width() > zz->width()) nx = zz->width() - s->Width();
                s->SetX(nx);
                canviX = true;
            }
            int ny = s->EdicioMarquesSeleccio->fSpriteYDown + dy;
            if (ny != s->Y()) {
                if (ny >= 0 && ny < zz->height()) {
                    s->SetY(ny);
                    canviY = true;
                } else {
                    // The new top lies outside the zone, so the nearest zone in that direction is
                    // sought by its y. Going up, the tLLTB_MembretePagina band is passed over.
                    tLLSpriteZonaAmbSprites* desti = nullptr;
                    for (auto* o : zones) {
                        if (o == zz) continue;
                        auto* ob = BandaDeZona(o);
                        if (ny < 0) {
                            if (o->y() < zz->y() && !(ob && ob->TipoBanda == tLLTB_MembretePagina) && (!desti || o->y() > desti->y())) desti = o;
                        } else if (o->y() > zz->y() && (!desti || o->y() < desti->y())) {
                            desti = o;
                        }
                    }
                    // A drop below the last band is refused: the filler zone stands for no band.
                    if (desti != nullptr && desti->DadesPtr == nullptr) desti = nullptr;
                    if (desti == nullptr) {
                        const int y0 = s->Y();
                        // With no band to go to, the sprite stops at 0 above; below it stays where
                        // it was, but at least 5 pixels from the edge. In a zone 200 high, a
                        // sprite at 198 goes to 195.
                        s->SetY(ny < 0 ? 0 : std::max(0, std::min(y0, zz->height() - 5)));
                        canviY = s->Y() != y0;
                    } else if (!desti->ReadOnly) {
                        auto* it = static_cast<tLLfItem*>(static_cast<tLLComponent*>(s->DadesPtr));
                        tLLBanda* bd = BandaDeZona(desti);
                        tLLBanda* bo = BandaDeZona(zz);
                        // The item changes owner before its new sprite is made, passing straight
                        // from one band to the other.
                        if (bd && bo) bd->InsereixComponent(bo->TreuComponent(it));
                        // The position is translated into the new zone. Going up, -10 in a target
                        // 60 high becomes 50; going down, 90 in a zone at 100 becomes 10 in a
                        // target at 180.
                        const int novaY = ny < 0 ? ny + desti->height() : ny + zz->y() - desti->y();
                        tLLSprite* n = CreaSpriteItem(it, desti);
                        n->SetY(novaY);
                        SpriteCanviatPosicioOMida(n, false, true, false, false);
                        // The marks are copied by hand, because the usual marking call would adapt
                        // the group in the middle of the drag.
                        n->EdicioMarquesSeleccio = std::make_unique<tLLSpriteMarquesSeleccioSprite>(n);
                        n->EdicioMarquesSeleccio->TipusMarcatge = s->EstaSpriteMarcat();
                        n->EdicioMarquesSeleccio->fSpriteXDown = s->EdicioMarquesSeleccio->fSpriteXDown;
                        // Chosen so that start plus offset gives the present position; the release
                        // then still sees the sprite as moved.
                        n->EdicioMarquesSeleccio->fSpriteYDown = novaY - dy;
                        fMogutsPas << n;
                        // Freed last, since its marks are read above. The loop walks a copy of the
                        // list, so the deletion does not upset it.
                        zz->DeleteSprite(s);
                        desti->update();
                        creuat = true;
                        continue;
                    }
                }
            }
            if (canviX || canviY) SpriteCanviatPosicioOMida(s, canviX, canviY, false, false);
        }
        if (!algun) zz->PosaCursor(Qt::ArrowCursor);
        else zz->repaint();
    }
    // Rebuilt once after the pass, however many items changed band.
    if (creuat && DialegEstructura) {
        DialegEstructura->ConstrueixArbre();
    }
}

// Finishes a click, a drag or a rubber band in the zones other than z. DeixaRatoli has already
// marked z's own share of the band and treats z's clicked group after this returns.
void tLLGeneradorF::ZonaMouseUp(tLLSpriteZonaAmbSprites* z, Qt::MouseButton, Qt::KeyboardModifiers m, int, int) {
    QApplication::restoreOverrideCursor();
    fMogutsPas.clear();
    // A plain click that moved nothing drops the marks left in the other zones; sprites that were
    // dragged keep theirs.
    if (!!RectangleMarcatge->isHidden() && !m.testFlag(Qt::ControlModifier))
        for (auto* zz : Zones()) {
            if (zz == z) continue;
            for (tLLSprite* s : zz->LlistaSprites->Items())
                if (s->EdicioMarquesSeleccio && s->X() == s->EdicioMarquesSeleccio->fSpriteXDown && s->Y() == s->EdicioMarquesSeleccio->fSpriteYDown) {
                    s->EdicioMarquesSeleccio.reset();
                    zz->update();
                }
        }
    if (z->fDownAZonaBuidaEnEdicio && !RectangleMarcatge->isHidden()) {
        const QRect rm = RectangleMarcatge->geometry();
        for (auto* zz : Zones()) {
            if (zz == z) continue;
            // The band is in panel coordinates, so it is cut to each zone and shifted by the
            // zone's y: rows 150 to 349 over a zone at 200 that is 80 high become rows 0 to 79.
            const QRect inter = rm.intersected(zz->geometry());
            if (inter.isEmpty()) continue;
            zz->MarcaObjectesDeRectangle(inter.translated(0, -zz->y()));
        }
    }
    // Lowered before the group is adapted, as AdaptaMarquesGrupBandes would otherwise only
    // postpone itself again.
    fDinsRubberBand = false;
    if (fAdaptaPendent) AdaptaMarquesGrupBandes(z);
    fAdaptaPendent = false;
    if (!fArbrePendent.isEmpty() && DialegEstructura) {
        // The pending list only tells that something was marked; the selection is built from the
        // marks that stand now, in all zones.
        QSet<void*> marcats;
        for (auto* zz : Zones())
            for (tLLSprite* s : zz->LlistaSprites->Items())
                if (s->EstaSpriteMarcat() != tLLSpriteSPRM_No) marcats.insert(s->DadesPtr);
        DialegEstructura->AfegeixASeleccio(marcats);
    }
    fArbrePendent.clear();
    // Items marked by the band: the bands and reports selected at its start leave the selection.
    if (DialegEstructura) DialegEstructura->DeixaNomesItems();
    // Comes after the tree's selection is settled, so the panel is loaded once for the final set.
    if (fPropietatsPendents && DialegPropietats) DialegPropietats->CarregaPropietats();
    fPropietatsPendents = false;
    // Hidden last, because the steps above use its visibility to tell a band from a click.
    RectangleMarcatge->hide();
}

// While a band is open, marked items are queued for ZonaMouseUp. An unmarking goes to the tree at
// once and only the panel's reload waits.
void tLLGeneradorF::OnMarcaSprite(tLLSprite* s, tLLSpriteTipusMarcatge m) {
    if (fDinsRubberBand && m != tLLSpriteSPRM_No) {
        // Added to the tree's selection all at once when the band ends.
        fArbrePendent << s->DadesPtr;
        fPropietatsPendents = true;
        return;
    }
    if (DialegEstructura) DialegEstructura->MarcaTreeNode(s, true, m == tLLSpriteSPRM_Grup || QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
    // A rubber band marks many sprites in one release: the panel is loaded once, at its end.
    if (fDinsRubberBand) fPropietatsPendents = true;
    else if (DialegPropietats) DialegPropietats->CarregaPropietats();
}

// Writes back just the sides that changed; the others keep their exact centimetres instead of
// being rounded to a pixel. A sprite whose data is no item is ignored.
void tLLGeneradorF::SpriteCanviatPosicioOMida(tLLSprite* s, bool X, bool Y, bool W, bool H) {
    auto* it = dynamic_cast<tLLfItem*>(static_cast<tLLComponent*>(s->DadesPtr));
    if (it == nullptr) return;
    if (X) it->LeftCm = PixelsACm(s->X());
    if (Y) it->TopCm = PixelsACm(s->Y());
    if (W) it->WidthCm = PixelsACm(s->Width());
    if (H) it->HeightCm = PixelsACm(s->Height());
    if (DialegPropietats) DialegPropietats->CanviadaPosicioOMida(s, X, Y, W, H);
}

void tLLGeneradorF::PintaFondoBanda(tLLSpriteZonaAmbSprites* z) {
    tLLBanda* b = BandaDeZona(z);
    if (b == nullptr) return;
    // Possible because PintaWorkSpace ends its own painter before raising this hook. The cast is
    // needed as WorkSpace gives out a constant reference.
    QPainter p(const_cast<QPixmap*>(&z->WorkSpace()));
    QPen pen(QColor(0xC0, 0xC0, 0xC0));
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    // The footer's border is its top row, any other band's its bottom row, which are also the
    // edges by which they are resized.
    const int fila = b->TipoBanda == tLLTB_PiePagina ? 0 : z->height() - 1;
    p.drawLine(0, fila, z->width(), fila);
    // For a band with labels across, the part to the right of the band's own width is greyed out.
    if (b->NumeroEtiquetasLinea > 0) {
        const int x = CmAPixels(b->WidthCm);
        p.fillRect(QRect(QPoint(x, 0), QPoint(z->width(), fila)), QColor(0xC0, 0xC0, 0xC0));
        p.drawLine(x, 0, x, z->height());
    }
}

// Stands in for the zone's own AdaptaMarquesGrup so that a group may span bands with a single
// first member among them all. The zone passed in is not used.
void tLLGeneradorF::AdaptaMarquesGrupBandes(tLLSpriteZonaAmbSprites*) {
    if (fSemaforAdaptantMarquesSeleccio) return;
    // A rubber band marks many sprites in one release: the marks are adapted once, at its end.
    if (fDinsRubberBand) {
        fAdaptaPendent = true;
        return;
    }
    fSemaforAdaptantMarquesSeleccio = true;
    bool banda = false, primer = false, grup = false;
    for (auto* z : Zones()) {
        banda = banda || z->fDownAZonaBuidaEnEdicio;
        for (tLLSprite* s : z->LlistaSprites->Items()) {
            if (!s->EdicioMarquesSeleccio) continue;
            auto& t = s->EdicioMarquesSeleccio->TipusMarcatge;
            if (t == tLLSpriteSPRM_PrimerGrup) {
                if (primer) t = tLLSpriteSPRM_Grup;
                primer = true;
            }
            if (t == tLLSpriteSPRM_Grup || t == tLLSpriteSPRM_PrimerGrup) grup = true;
        }
    }
    if (grup) {
        // Once there is a group, a sprite marked alone joins it, so the two kinds of mark do not
        // stand side by side.
        for (auto* z : Zones())
            for (tLLSprite* s : z->LlistaSprites->Items())
                if (s->EstaSpriteMarcat() == tLLSpriteSPRM_Si) s->EdicioMarquesSeleccio->TipusMarcatge = tLLSpriteSPRM_Grup;
        if (!primer) {
            const bool ctrl = QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
            for (auto* z : Zones())
                for (tLLSprite* s : z->LlistaSprites->Items())
                    if (s->EstaSpriteMarcat() == tLLSpriteSPRM_Grup) {
                        // The first member found, in zone and list order, leads the group when
                        // Ctrl is held or a band is in progress; otherwise it becomes a sprite
                        // marked alone.
                        s->EdicioMarquesSeleccio->TipusMarcatge = (ctrl || banda) ? tLLSpriteSPRM_PrimerGrup : tLLSpriteSPRM_Si;
                        goto fet;
                    }
        }
    }
// The jump leaves both loops after one promotion and still passes here, where the zones are
// updated and the guard is lowered; a return in its place would leave the guard up for good.
fet:
    for (auto* z : Zones()) z->update();
    fSemaforAdaptantMarquesSeleccio = false;
}

// Aligning needs two printable items, copying one, pasting the designer's own clipboard format,
// and restacking exactly one selected object. The states are set even when the window is not
// visible and no menu opens.
void tLLGeneradorF::MostraPopUp(tLLSpriteZonaAmbSprites* z, int x, int y, tLLSprite* s) {
    int items = 0;
    for (tLLComponent* o : DialegPropietats->ObjectesReferenciats)
        if (EsItemImprimible(o)) ++items;
    AccionsMenu[0]->setEnabled(items > 1);
    AccionsMenu[1]->setEnabled(items > 1);
    AccionsMenu[2]->setEnabled(items >= 1);
    const QMimeData* md = QGuiApplication::clipboard()->mimeData();
    AccionsMenu[3]->setEnabled(md != nullptr && md->hasFormat(QString::fromLatin1(kFormatPortapapersLL)));
    AccionsMenu[4]->setEnabled(DialegPropietats->ObjectesReferenciats.size() == 1);
    AccionsMenu[5]->setEnabled(DialegPropietats->ObjectesReferenciats.size() == 1);
    SpritePopUp = s;
    if (isVisible()) PopupMenu->popup(z->mapToGlobal(QPoint(x, y)));
}

// Actions 0 and 1 align the selected items to the one under the menu: its value is put into the
// property field and the field's exit processing is run, as if it had been typed.
void tLLGeneradorF::MenuItemClick(int i) {
    if (i == 0 || i == 1) {
        tLLPropEdit* e = DialegPropietats->BuscaComponent(i == 0 ? QStringLiteral("topcm") : QStringLiteral("leftcm"));
        if (e != nullptr) {
            if (SpritePopUp != nullptr)
                if (auto* it = dynamic_cast<tLLfItem*>(static_cast<tLLComponent*>(SpritePopUp->DadesPtr))) {
                    // The left value adds the paper's margin, so an item at 3 cm in a report with
                    // a 2 cm margin gives 5. The top value is taken as stored.
                    const double v = i == 0 ? it->TopCm : it->LeftCm + (InformeMostrat ? InformeMostrat->Papel.MargenIzquierdoCm : 0);
                    e->setText(TextValorPropietat(v));
                }
            e->ProcessaSortida();
        }
    } else if (i == 2) {
        Copiar();
    } else if (i == 3) {
        Pegar();
    } else if (SpritePopUp != nullptr) {
        auto* it = static_cast<tLLComponent*>(SpritePopUp->DadesPtr);
        if (i == 4) {
            SpritePopUp->BringToFront();
            // The component moves in its owner as the sprite does in the zone. Sprites are created
            // in component order, so the stacking is the same when the report is loaded again.
            if (it && it->Owner()) it->Owner()->MouComponent(it->Owner()->IndexDe(it), it->Owner()->ComponentCount() - 1);
        } else {
            SpritePopUp->SendToBack();
            if (it && it->Owner()) it->Owner()->MouComponent(it->Owner()->IndexDe(it), 0);
        }
        SpritePopUp->Invalidate();
    }
    // Forgotten after each action, since the sprite may be freed before the menu opens again.
    SpritePopUp = nullptr;
}

// Puts the selected printable items on the clipboard as text in the designer's own format.
void tLLGeneradorF::Copiar() {
    if (DialegPropietats == nullptr) return;
    QList<tLLComponent*> items;
    for (tLLComponent* o : DialegPropietats->ObjectesReferenciats)
        if (EsItemImprimible(o)) items << o;
    auto* md = new QMimeData;
    md->setData(QString::fromLatin1(kFormatPortapapersLL), CopiaObjectesText(items));
    // A single picture that comes from no table and is no metafile is offered as an image too,
    // which other programs can paste.
    if (items.size() == 1)
        if (auto* im = dynamic_cast<tLLImagen*>(items.first()); im != nullptr && im->TablaFichero.trimmed().isEmpty() && !im->EsMetaFile)
            md->setImageData(im->Bitmap());
    // The clipboard takes ownership of the data object.
    QGuiApplication::clipboard()->setMimeData(md);
}

void tLLGeneradorF::Pegar() {
    const QMimeData* md = QGuiApplication::clipboard()->mimeData();
    if (md == nullptr || !md->hasFormat(QString::fromLatin1(kFormatPortapapersLL)) || DialegEstructura == nullptr) return;
    const QByteArray dades = md->data(QString::fromLatin1(kFormatPortapapersLL));
    if (dades.isEmpty()) return;
    QTreeWidgetItem* n = DialegEstructura->NodeSeleccionat();
    tLLBanda* banda = nullptr;
    // Climbs from the selected node to the nearest band around it; without one there is nowhere to
    // paste.
    for (QTreeWidgetItem* k = n; k != nullptr && banda == nullptr; k = k->parent()) {
        tLLComponent* o = DialegEstructura->ObjecteDe(k);
        if (dynamic_cast<tLLBanda*>(o)) banda = static_cast<tLLBanda*>(o);
    }
    if (banda == nullptr) return;
    QList<tLLfItem*> nous;
    QString error;
    if (!EnganxaObjectesText(dades, *banda, nous, error)) {
        QMessageBox::warning(this, windowTitle(), error);
        return;
    }
    tLLSpriteZonaAmbSprites* z = ZonaDeBanda(banda);
    // The band may have no zone on the surface, in which case no sprites are made; an item that
    // already has one is not given a second.
    for (tLLfItem* it : nous)
        if (z != nullptr && BuscaSprite(it) == nullptr) CreaSpriteItem(it, z);
    DialegEstructura->ConstrueixArbre();
    DialegEstructura->fSemafor = true;
    DialegEstructura->TreeView->clearSelection();
    for (tLLfItem* it : nous)
        if (QTreeWidgetItem* k = DialegEstructura->NodeDe(it)) k->setSelected(true);
    DialegEstructura->fSemafor = false;
    if (z) z->update();
    VerificaExpressions(InformeDe(banda));
}

// With 3 as botons it asks a yes/no question and gives 6 for Yes and 7 for No; otherwise it
// informs and gives 1. Text 0 shows nothing and gives 0. OnMissatge, when set, answers in place of
// the box.
int tLLGeneradorF::Missatge(int text, int botons) {
    if (text == 0) return 0;
    if (OnMissatge) return OnMissatge(text, botons);
    if (botons == 3) return QMessageBox::question(this, windowTitle(), LlegeixText(text)) == QMessageBox::Yes ? 6 : 7;
    QMessageBox::information(this, windowTitle(), LlegeixText(text));
    return 1;
}

QString tLLGeneradorF::DemanaFitxer(bool desar, const QString& filtre, const QString& proposta) {
    // The hook receives the filter in its "text|mask" form; only Qt's dialogs need FiltreQt.
    if (OnDemanaFitxer) return OnDemanaFitxer(desar, filtre, proposta);
    // The overwrite question is asked by the dialog itself.
    return desar ? QFileDialog::getSaveFileName(this, QString(), proposta, FiltreQt(filtre))
                 : QFileDialog::getOpenFileName(this, QString(), proposta, FiltreQt(filtre));
}

// False when the name is empty, the overwrite is declined or the export fails; only the last shows
// a warning of its own.
bool tLLGeneradorF::ExportaAFitxer(const QString& nom) {
    const QString fitxer = NomFitxerExportacio(nom);
    if (fitxer.isEmpty()) return false;
    // The save dialog asks about the name it was given back; asked here when the extension was
    // added after it, or when a test or another caller gave the name without the dialog.
    if ((OnDemanaFitxer || fitxer != nom) && QFile::exists(fitxer) && Missatge(166, 3) != 6) return false;
    QString error;
    if (!ExportaDocument(*Document, fitxer, error)) {
        QMessageBox::warning(this, windowTitle(), error);
        return false;
    }
    return true;
}

void tLLGeneradorF::Exportar() {
    // Lets a field being typed in finish before the document is written.
    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    if (DialegEstructura && (DialegEstructura->NodeSeleccionatEsRTF() || DialegEstructura->NodeSeleccionatEsPDF())) {
        ExportaPaginaSeleccionada();
        return;
    }
    QString proposta = Document->Opcions.fBuscaValorOpcio(QStringLiteral("NombreDocumento")).toString();
    if (proposta.isEmpty()) proposta = QStringLiteral("Documento");
    ExportaAFitxer(DemanaFitxer(true, QStringLiteral("Documento Listado(*.docifr)|*.docifr"), NomFitxerExportacio(proposta)));
}

// Reads a document file into the current document. An .ifr is first converted to a .docifr beside
// it, and any other extension is replaced: "listas/ventas.txt" opens "listas/ventas.docifr".
bool tLLGeneradorF::ImportaFitxer(const QString& nom) {
    QString fitxer = nom;
    const QString ext = QFileInfo(fitxer).suffix().toLower();
    if (ext == QLatin1String("ifr")) {
        // A report of the previous generation goes through the maker's converter first.
        const QString docifr = QFileInfo(fitxer).path() + u'/' + QFileInfo(fitxer).completeBaseName() + QStringLiteral(".docifr");
        if (!ConverteixFormatZ61(ExisteixGLOB() ? GLOB().Programa2B() : QString(), fitxer, docifr))
            return false;
        fitxer = docifr;
    } else if (ext != QLatin1String("docifr")) fitxer = QFileInfo(fitxer).path() + u'/' + QFileInfo(fitxer).completeBaseName() + QStringLiteral(".docifr");
    QFile f(fitxer);
    if (!f.open(QIODevice::ReadOnly)) {
        Missatge(4217, 4);
        return false;
    }
    const QByteArray text = f.readAll();
    QString error;
    // The surface goes before the import, which replaces the document's contents: the sprites and
    // InformeMostrat point into them.
    BuidaSuperficie();
    InformeMostrat = nullptr;
    if (!ImportaDocument(*Document, text, fEditantMembrete != tLLem_No, TeMembretesLlistes ? &StreamMembretesLlistes : nullptr,
                         TeMembretesTextes ? &StreamMembretesTextes : nullptr, error)) {
        Missatge(4217, 4);
        // After a failure the surface is built again from whatever the document holds, as it was
        // emptied above.
        Prepara();
        return false;
    }
    DialegEstructura->ConstrueixArbre();
    if (DialegEstructura->Items.size() > 1) {
        DialegEstructura->TreeView->setCurrentItem(DialegEstructura->Items[1]);
        DialegEstructura->Items[1]->setSelected(true);
    }
    return true;
}

void tLLGeneradorF::Importar() {
    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    if (DialegEstructura == nullptr) return;
    // With an RTF or PDF page selected, the button imports into that page and not into the whole
    // document.
    if (DialegEstructura->NodeSeleccionatEsRTF() || DialegEstructura->NodeSeleccionatEsPDF()) {
        ImportaPaginaSeleccionada();
        return;
    }
    QString proposta = Document->Opcions.fBuscaValorOpcio(QStringLiteral("NombreDocumento")).toString();
    if (proposta.isEmpty()) proposta = QStringLiteral("Documento");
    const QString nom =
        DemanaFitxer(false, QStringLiteral("Documento Listado(*.docifr)|*.docifr|Documento Listado (*.ifr)|*.ifr"), NomFitxerExportacio(proposta));
    if (!nom.isEmpty()) ImportaFitxer(nom);
}

void tLLGeneradorF::DefectoInforme() {
    // Needs both a document name and the owner's hook that supplies the master text; without
    // either nothing changes.
    if (NomDocumentEditant.isEmpty() || !DonaStreamLlistatMaster) return;
    const QByteArray master = DonaStreamLlistatMaster(NomDocumentEditant);
    // Read into a scratch document first; the caller's document object stays the one it saves.
    QString error;
    // Emptied first for the same reason as in ImportaFitxer: the sprites point at items about to
    // be replaced.
    BuidaSuperficie();
    InformeMostrat = nullptr;
    if (!ImportaDocument(*Document, master, false, nullptr, nullptr, error)) {
        Prepara();
        return;
    }
    DialegEstructura->ConstrueixArbre();
    if (DialegEstructura->Items.size() > 1) {
        DialegEstructura->TreeView->setCurrentItem(DialegEstructura->Items[1]);
        DialegEstructura->Items[1]->setSelected(true);
    }
}

// Hands the designer's own document to the owner's hook, not a copy, so the expressions of all
// reports are verified again when it returns.
void tLLGeneradorF::Preview() {
    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    if (!OnPreviewDocumentGenerador) {
        QMessageBox::information(this, windowTitle(), QStringLiteral("Vista previa: ") + kNoDisponible);
        return;
    }
    for (int i = 0; i < Document->NumInformes(); ++i)
        for (tLLFormula* f : Document->Informe(i)->FormulesBandes()) f->fHintAPreviewFormula_NumExpressio = -1;
    // The option is switched from "S" to "N" before the document is handed over, and is not
    // switched back here.
    if (Document->Opcions.fBuscaValorOpcio(QStringLiteral("{MostrarGenerador}")).toString() == QLatin1String("S"))
        Document->Opcions.fPosaValorOpcio(QStringLiteral("{MostrarGenerador}"), QStringLiteral("N"));
    OnPreviewDocumentGenerador(*Document, this);
    for (int i = 0; i < Document->NumInformes(); ++i) VerificaExpressions(Document->Informe(i));
}

// Takes sheet coordinates and turns them into ruler positions by adding the sheet's 8-pixel offset
// and taking off the scroll: x 100 with the view scrolled by 30 puts the mark at 78.
void tLLGeneradorF::MostraMarquesRegles(int x, int y) {
    MarcaReglaH->move(x - ScrollBoxInforme->horizontalScrollBar()->value() + 8, 0);
    MarcaReglaH->show();
    MarcaReglaV->move(0, y - ScrollBoxInforme->verticalScrollBar()->value() + 8);
    MarcaReglaV->show();
}

void tLLGeneradorF::AmagaMarquesRegles() {
    MarcaReglaH->hide();
    MarcaReglaV->hide();
}

void tLLGeneradorF::keyPressEvent(QKeyEvent* e) {
    QWidget* f = QApplication::focusWidget();
    const bool edit = qobject_cast<QLineEdit*>(f) != nullptr;
    // A line edit with the focus keeps Ctrl+C and Ctrl+V for its own text.
    if (e->modifiers() == Qt::ControlModifier && !edit && (e->key() == Qt::Key_C || e->key() == Qt::Key_V)) {
        if (e->key() == Qt::Key_C) Copiar();
        else Pegar();
        return;
    }
    // Delete removes items only with the focus nowhere, on the zoom slider or in the tree, so that
    // correcting text in a property field cannot delete the item.
    if (e->key() == Qt::Key_Delete && (f == nullptr || f == ZoomTrackBar || (DialegEstructura && DialegEstructura->TreeView->isAncestorOf(f)) ||
                                       (DialegEstructura && f == DialegEstructura->TreeView))) {
        if (DialegEstructura) DialegEstructura->EsborraObjectesMarcats();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool tLLGeneradorF::eventFilter(QObject* o, QEvent* e) {
    // Leaving the sheet hides the pointer marks of the rulers.
    if (o == FullInforme && e->type() == QEvent::Leave) AmagaMarquesRegles();
    return QDialog::eventFilter(o, e);
}

void tLLGeneradorF::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // On a small screen the window is narrowed to it (the sheet scrolls) and kept on it.
    MantenirDinsPantalla(this);
    // The rows are laid out for the panel's real width once the window has one.
    if (DialegPropietats) DialegPropietats->CarregaPropietats();
}

// Closing the window comes through here as well, because QDialog's close event calls reject.
void tLLGeneradorF::reject() {
    // Leaving without OK asks first; only Yes leaves.
    if (Missatge(4003, 3) != 6) return;
    QDialog::reject();
}

// Accepted counts only once the accept button has set fAcceptat, so no other route to accept() can
// close the window with that result.
void tLLGeneradorF::done(int r) {
    if (r == QDialog::Accepted && !fAcceptat) return;
    QDialog::done(r);
}

// Lends the caller's document to the window and gives it back whether the user accepts or cancels.
// Edits are made in place, so after a false result the document still carries them.
bool DissenyaDocument(std::unique_ptr<tLLDocument>& doc, const QString& nom, QWidget* parent, tLLEditantMembrete mode) {
    tLLGeneradorF f(parent);
    f.DocumentPropi = std::move(doc);
    // The assignment above freed the constructor's empty document, so the raw pointer is renewed
    // at once.
    f.Document = f.DocumentPropi.get();
    f.NomDocumentEditant = nom;
    f.SetEditantMembrete(mode);
    f.OnMostraConstructorExpressions = OnConstructorExpressionsPrograma;
    const bool ok = f.ShowModal() == QDialog::Accepted;
    // The sprites point at the document's items, so they go before the document leaves the window.
    f.BuidaSuperficie();
    doc = std::move(f.DocumentPropi);
    return ok;
}
