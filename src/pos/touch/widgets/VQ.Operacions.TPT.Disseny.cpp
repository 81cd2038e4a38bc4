/*
 * Runs the touch window as a layout editor, where a transparent layer over each panel catches the
 * mouse and hands it to the designer. A left press picks a panel, and eight handles then appear
 * round it for resizing; a right click or a double click opens its properties. The layers and
 * handles hold no drag state themselves: the designer keeps the picked panel, the last cursor
 * position and the drag flags, so a press must come before the moves that rely on it. Edits go
 * into DatosConfiguracion in memory at once, and are stored only when the user leaves with Esc and
 * answers yes.
 */
#include "VQ.Operacions.TPT.Disseny.h"

#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>

// --- Layers and handles ----------------------------------------------------------------------

tTPTCapaDisseny::tTPTCapaDisseny(TVQTPT0* parFinestra, QWidget* parPanell) : QWidget(parPanell), fFinestra(parFinestra)
{
    setGeometry(parPanell->rect());
    // Watching the panel lets the layer follow its size and stay on top of children added later.
    parPanell->installEventFilter(this);
    raise();
    show();
}

bool tTPTCapaDisseny::eventFilter(QObject* o, QEvent* e)
{
    // The layer only reacts to these events and passes them on, so the panel still handles its own
    // resize. A child added later would stack above the layer and take the mouse, hence the new
    // raise.
    if (o == parentWidget() && (e->type() == QEvent::Resize || e->type() == QEvent::ChildAdded)) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    return QWidget::eventFilter(o, e);
}

void tTPTCapaDisseny::mousePressEvent(QMouseEvent* e)
{
    fFinestra->PremPanell(parentWidget(), e->button(), e->globalPosition().toPoint());
}

void tTPTCapaDisseny::mouseMoveEvent(QMouseEvent* e)
{
    fFinestra->MouPanell(e->globalPosition().toPoint());
}

void tTPTCapaDisseny::mouseReleaseEvent(QMouseEvent*)
{
    fFinestra->DeixaPanell();
}

// Qt sends a double click in place of the second press, so PremPanell runs once, for the first
// click, before the dialog opens.
void tTPTCapaDisseny::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        fFinestra->CridadesPropietats(parentWidget());
}

tTPTNode::tTPTNode(TVQTPT0* parFinestra, int parIndex) : QWidget(parFinestra), Index(parIndex), fFinestra(parFinestra)
{
    setObjectName(QStringLiteral("Node%1").arg(parIndex));
    setFixedSize(TVQTPT0::kMidaNode, TVQTPT0::kMidaNode);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    // Handles are numbered clockwise from the top left corner, so opposite handles such as 0 and 4
    // share a cursor. The index must stay within 0 to 7, and PosicioNode and MouNode rely on the
    // same numbering.
    static const Qt::CursorShape cursors[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                               Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                               Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    setCursor(cursors[parIndex]);
    hide();
}

void tTPTNode::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        fFinestra->PremNode(e->globalPosition().toPoint());
}

void tTPTNode::mouseMoveEvent(QMouseEvent* e)
{
    fFinestra->MouNode(this, e->globalPosition().toPoint());
}

void tTPTNode::mouseReleaseEvent(QMouseEvent*)
{
    fFinestra->DeixaNode();
}

// --- The designer ----------------------------------------------------------------------------

TVQTPT0::TVQTPT0(QWidget* aOwner, const tZ72Opcions& parOpcions) : TVQTPTA(aOwner, 0, parOpcions) {}

void TVQTPT0::MostraConfiguracioTPT(const QString& parUsuari, tModus parModus)
{
    // Runs on every way out. The guard is declared before the window, so the window is destroyed
    // first and still sees the design mode while it closes.
    const auto restaura = qScopeGuard([] {
        ModusTPT = moTactilExecucio;
        UsuariConfiguracioTPT.clear();
    });
    UsuariConfiguracioTPT = parUsuari;
    // The execution mode is not a design mode, so it is replaced by the plain touch design mode;
    // other modes pass unchanged.
    ModusTPT = parModus == moTactilExecucio ? moTactilDisseny : parModus;
    TVQTPT0 f(QApplication::activeWindow(), tZ72Opcions());
    f.ExecutaFormCreate();
    f.setWindowModality(Qt::ApplicationModal);
    f.show();
    if (OnMostrat)
        OnMostrat(f);
    // The callback may already have closed the window, and exec would show it again.
    if (f.isVisible())
        f.exec();
}

void TVQTPT0::FormCreate()
{
    // Covers a window created without MostraConfiguracioTPT; the mode is set before the base class
    // builds the form.
    if (ModusTPT == moTactilExecucio)
        ModusTPT = moTactilDisseny;
    TVQTPTA::FormCreate();
    setObjectName(QStringLiteral("TVQTPT0"));
    PanellEsquerre = new QWidget(this);
    PanellEsquerre->setObjectName(QStringLiteral("PanellEsquerre"));
    PanellDret = new QWidget(this);
    PanellDret->setObjectName(QStringLiteral("PanellDret"));
    for (QWidget* w : {PanellEsquerre, PanellDret}) {
        w->setAutoFillBackground(true);
        QPalette p = w->palette();
        p.setColor(QPalette::Window, QColor(64, 64, 64));
        w->setPalette(p);
    }
    static const char* noms[kTPTNumPanells] = {"PaintBoxNumeros",    "PaintBoxBotones",  "PaintBoxProcesos",
                                               "PaintBoxVendedores", "PaintBoxArticulos", "PaintBoxSecciones",
                                               "PaintBoxDetalle",    "PaintBoxDisplay"};
    for (int k = 0; k < kTPTNumPanells; ++k) {
        auto* c = new tTPTCapaDisseny(this, Panell(k));
        c->setObjectName(QLatin1String(noms[k]));
        Capes << c;
        // A panel hidden at run time keeps a border in the designer.
        if (!DatosConfiguracion.Panells[k].Visible) {
            // The selector uses the panel's object name so that the border does not spread to the
            // widgets inside it.
            Panell(k)->setStyleSheet(QStringLiteral("#%1 { border: 2px dashed #808080; }").arg(Panell(k)->objectName()));
            Panell(k)->setAttribute(Qt::WA_StyledBackground);
        }
    }
    for (int k = 0; k < 8; ++k)
        fNodes << new tTPTNode(this, k);
    PanelDisplay->setEnabled(false);
    for (QLabel* l : {DisplayLinia1, DisplayLinia2})
        l->setAutoFillBackground(true);
    // The side panels exist only now, so the layout is run once by hand; the null event skips the
    // base class's handling.
    resizeEvent(nullptr);
}

void TVQTPT0::resizeEvent(QResizeEvent* e)
{
    if (e)
        TVQTPTA::resizeEvent(e);
    // A resize can arrive before FormCreate has built these panels.
    if (!PanellEsquerre || !PanellCentral)
        return;
    if (ModusTPT == moDispositiuMobilVerticalDisseny) {
        const int w = MidaPantallaTPT().width();
        // The fixed-width design area is centred between two filler strips. On a screen 1024 wide
        // each strip takes (1024 - 536) / 2 = 244 and the right one starts at 780. On a screen
        // narrower than 536 the strips shrink to 0.
        const int costat = std::max(0, (w - kAmpladaDissenyVertical) / 2);
        PanellEsquerre->setGeometry(0, 0, costat, height());
        PanellDret->setGeometry(costat + kAmpladaDissenyVertical, 0, costat, height());
        PanellEsquerre->show();
        PanellDret->show();
        PanellCentral->setGeometry(costat, 0, kAmpladaDissenyVertical, height());
    } else {
        PanellEsquerre->setGeometry(0, 0, 0, height());
        PanellDret->setGeometry(width(), 0, 0, height());
        PanellEsquerre->hide();
        PanellDret->hide();
    }
    // Panels shown or raised earlier could cover the handles.
    for (tTPTNode* n : fNodes)
        n->raise();
    ColocaNodes();
}

void TVQTPT0::CreaBotonsExtra(const QString& parLletres)
{
    TVQTPTA::CreaBotonsExtra(parLletres);
    // The new buttons must lie under the layer or they would take the clicks. The size check
    // allows a call before FormCreate has created this layer.
    if (Capes.size() > tpProcesos)
        Capes[tpProcesos]->raise();
}

// The returned bits decide what the property dialog is given to edit for each panel. The
// preselected waiter is added only for the waiter panel and only under one program name, compared
// without regard to case.
ttptTipoPropiedades TVQTPT0::PropietatsPanell(int parPanell)
{
    const ttptTipoPropiedades llistes = Prop(ttpVisible) | Prop(ttpDescripcionVisible) | Prop(tppDescripcionFont) |
                                        Prop(ttpImagenVisible) | Prop(ttpOrdenPresentacion) | Prop(ttpFilas) |
                                        Prop(ttpColumnas);
    switch (parPanell) {
    case tpNumeros: return Prop(ttpVisible) | Prop(ttpColumnas) | Prop(ttpBotonesFont);
    case tpBotones: return Prop(ttpColumnas);
    case tpProcesos: return Prop(ttpColumnas) | Prop(ttpBotonesFont) | Prop(ttpBotonesExtra);
    case tpVendedores: {
        ttptTipoPropiedades r = llistes | Prop(ttpFilas2) | Prop(ttpColumnas2);
        if (ExisteixGLOB() && GLOB().Programa().compare(QLatin1String("BLINTEX"), Qt::CaseInsensitive) == 0)
            r |= Prop(ttpVenedorPreassignat);
        return r;
    }
    case tpArticulos: return llistes | Prop(ttpFilas2) | Prop(ttpColumnas2);
    case tpSecciones: return llistes;
    case tpDetalle: return Prop(ttpMostrarDescompte);
    default: return Prop(ttpDescripcionVisible) | Prop(ttpImagenVisible);
    }
}

QPoint TVQTPT0::PosicioNode(int k, QWidget* p) const
{
    // With 8-pixel handles, a panel at (100, 50) sized 200 by 80 gets handle 0 at (95, 45), handle
    // 1 at (196, 45) and handle 4 at (296, 126).
    const int l = p->x(), t = p->y(), w = p->width(), h = p->height(), n = kMidaNode;
    QPoint r;
    switch (k) {
    case 0: r = {l - 5, t - 5}; break;
    case 1: r = {l + w / 2 - n / 2, t - 5}; break;
    case 2: r = {l + w - n / 2, t - 5}; break;
    case 3: r = {l + w - n / 2, t + h / 2 - n / 2}; break;
    case 4: r = {l + w - n / 2, t + h - n / 2}; break;
    case 5: r = {l + w / 2 - n / 2, t + h - n / 2}; break;
    case 6: r = {l - 5, t + h - n / 2}; break;
    default: r = {l - 5, t + h / 2 - n / 2}; break;
    }
    // The panel's position is relative to its own parent, while the handles are children of the
    // window, so the point goes through global coordinates.
    return mapFromGlobal(p->parentWidget()->mapToGlobal(r));
}

void TVQTPT0::ColocaNodes()
{
    // Nothing is picked yet, or the picked panel was deleted and the QPointer cleared itself.
    if (!fCurrentNodeControl)
        return;
    for (tTPTNode* n : fNodes)
        n->move(PosicioNode(n->Index, fCurrentNodeControl));
}

void TVQTPT0::PremPanell(QWidget* p, Qt::MouseButton parBoto, const QPoint& parGlobal)
{
    if (parBoto == Qt::RightButton) {
        CridadesPropietats(p);
        return;
    }
    if (parBoto != Qt::LeftButton)
        return;
    if (inFetDobleClick) {
        inFetDobleClick = false;
        return;
    }
    // The panel comes up first and the handles after it, otherwise it would cover them.
    p->raise();
    inReposition = true;
    oldPos = parGlobal;
    fCurrentNodeControl = p;
    ColocaNodes();
    for (tTPTNode* n : fNodes) {
        n->show();
        n->raise();
    }
}

void TVQTPT0::MouPanell(const QPoint& parGlobal)
{
    if (!inReposition || !fCurrentNodeControl)
        return;
    if (QWidget* capa = QApplication::widgetAt(parGlobal))
        capa->setCursor(Qt::SizeAllCursor);
    // Moves by the step since the last event, so oldPos must be renewed each time. A cursor going
    // from (300, 200) to (310, 195) shifts the panel by (10, -5).
    fCurrentNodeControl->move(fCurrentNodeControl->pos() + (parGlobal - oldPos));
    oldPos = parGlobal;
    ColocaNodes();
    update();
}

void TVQTPT0::DeixaPanell()
{
    // The drag may have set its cursor on several layers, so each one is reset. The picked panel
    // and its handles stay as they are.
    for (tTPTCapaDisseny* c : Capes)
        c->unsetCursor();
    inReposition = false;
}

void TVQTPT0::PremNode(const QPoint& parGlobal)
{
    fNodePositioning = true;
    oldPos = parGlobal;
}

void TVQTPT0::MouNode(tTPTNode* parNode, const QPoint& parGlobal)
{
    if (!fNodePositioning || !fCurrentNodeControl)
        return;
    QWidget* p = fCurrentNodeControl;
    const QPoint c = p->parentWidget()->mapFromGlobal(parGlobal);
    // The four edges are kept apart so that a handle shifts only its own and the opposite ones
    // stay put. With the panel at x 100 and 200 wide, dragging handle 3 to x 250 leaves a width of
    // 150.
    int l = p->x(), t = p->y(), r = p->x() + p->width(), b = p->y() + p->height();
    switch (parNode->Index) {
    case 0: t = c.y(), l = c.x(); break;
    case 1: t = c.y(); break;
    case 2: t = c.y(), r = c.x(); break;
    case 3: r = c.x(); break;
    case 4: r = c.x(), b = c.y(); break;
    case 5: b = c.y(); break;
    case 6: b = c.y(), l = c.x(); break;
    default: l = c.x(); break;
    }
    // Too small a result is refused whole, so the panel keeps its last accepted size; this also
    // stops an edge from crossing the opposite one.
    if (r - l < kMidaMinima || b - t < kMidaMinima)
        return;
    p->setGeometry(l, t, r - l, b - t);
    ActualitzaFilesColumnes(p);
    oldPos = parGlobal;
    ColocaNodes();
    update();
}

void TVQTPT0::DeixaNode()
{
    fNodePositioning = false;
}

bool TVQTPT0::CridadesPropietats(QWidget* p)
{
    inFetDobleClick = true;
    const int k = [&] {
        for (int i = 0; i < kTPTNumPanells; ++i)
            if (Panell(i) == p)
                return i;
        return -1;
    }();
    if (k < 0)
        return false;
    // A reference into the live configuration: LegeixControls below writes straight into it.
    tTPTDatosPanel& d = DatosConfiguracion.Panells[k];
    // The discount setting belongs to the detail panel, but the dialog receives only this panel's
    // record, so the value is copied in first.
    d.MostarDescompte = DatosConfiguracion.DatosPanelDetalle().MostarDescompte;
    const QString taula = k == tpVendedores ? QStringLiteral("KDVEN")
                          : k == tpArticulos ? QStringLiteral("KDART")
                          : k == tpSecciones ? QStringLiteral("KDSEC")
                                             : QString();
    // Stays 0 both for panels without a table and when the table is not found in the dictionary.
    int numTaula = 0;
    if (!taula.isEmpty() && ExisteixGLOB() && GLOB().ThreadPrincipal) {
        const auto& taules = GLOB().ThreadPrincipal->Taules;
        for (size_t i = 0; i < taules.size(); ++i)
            if (taules[i].Nom.compare(taula, Qt::CaseInsensitive) == 0) {
                numTaula = int(i);
                break;
            }
    }
    TVQTPT0Dialegs dlg(this, tZ72Opcions());
    dlg.ExecutaFormCreate();
    dlg.ActivaControls(PropietatsPanell(k), d, numTaula, taula);
    const bool ok = OnDialegPropietats ? OnDialegPropietats(dlg) : dlg.exec() == mrOk;
    if (!ok)
        return false;
    // Only the properties reported as changed trigger a refresh below.
    const ttptTipoPropiedades c = dlg.LegeixControls(d);
    if (TeProp(c, ttpFilas) || TeProp(c, ttpColumnas))
        ActualitzaFilesColumnes(p);
    if (TeProp(c, ttpDescripcionVisible)) {
        update();
        p->update();
    }
    if (TeProp(c, tppDescripcionFont) || TeProp(c, ttpBotonesFont))
        ActualitzaFont(p);
    if (TeProp(c, ttpVisible) || TeProp(c, ttpBotonesFont))
        ActualitzaVisibilitat(p);
    if (TeProp(c, ttpImagenVisible) || TeProp(c, ttpOrdenPresentacion))
        p->update();
    if (k == tpNumeros && TeProp(c, ttpColumnas))
        ColocaTeclat();
    if (k == tpProcesos && TeProp(c, ttpBotonesExtra)) {
        // The buttons are created before the process panel is laid out, so that the layout can
        // include them.
        CreaBotonsExtra(d.BotonesExtra);
        ColocaProcessos();
    }
    if (TeProp(c, ttpMostrarDescompte)) {
        SetMostrantColumnaDescompte(d.MostarDescompte);
        ColocaDetall();
        Reixa->viewport()->update();
    }
    return true;
}

int TVQTPT0::Missatge(const QString& parText, int parTipus, int parBotons)
{
    if (OnMissatge)
        return OnMissatge(parText, parTipus, parBotons);
    return MostraMissatge(parText, parTipus, parBotons, 0, windowTitle(), parBotons == (mbYes | mbNo) ? 2 : 1);
}

bool TVQTPT0::Surt()
{
    const int r = Missatge(TextIdiomaOReserva(55350, QStringLiteral("¿Desea guardar el diseño del teclado?")),
                           mtConfirmation, mbYes | mbNo);
    if (r == mrNo) {
        done(mrNo);
        return true;
    }
    // Any answer other than yes or no keeps the designer open with the edits intact.
    if (r != mrYes)
        return false;
    // Brings the panels' current state into DatosConfiguracion, which is what gets saved, so it
    // must run before GuardaConfiguracio.
    OmpleDatosConfiguracionDePanellsFinestra();
    // The user being designed comes first, then the logged-in user; without either the name is
    // empty.
    const QString usuari = !UsuariConfiguracioTPT.isEmpty()
                               ? UsuariConfiguracioTPT
                               : (ExisteixGLOB() && GLOB().ThreadPrincipal ? GLOB().ThreadPrincipal->LUsuari() : QString());
    const QSize pantalla = MidaPantallaTPT();
    if (!DatosConfiguracion.GuardaConfiguracio(usuari, ModusTPT, pantalla.width(), pantalla.height())) {
        // The stored layout stays as it was; the designer stays open so nothing is lost.
        Missatge(QStringLiteral("No se ha podido guardar el diseño del teclado del usuario %1.").arg(usuari), mtError,
                 mbOK);
        return false;
    }
    done(mrYes);
    return true;
}

void TVQTPT0::keyPressEvent(QKeyEvent* e)
{
    // Returns before the base handler, so Surt alone decides whether Esc closes the window.
    if (e->key() == Qt::Key_Escape) {
        Surt();
        return;
    }
    TVQTPTA::keyPressEvent(e);
}
