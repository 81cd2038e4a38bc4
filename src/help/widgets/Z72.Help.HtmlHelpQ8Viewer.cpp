/*
 * Turns a help context number into a shown page: DisplayHelpByContext passes the number to
 * CallHtmlHelp, which picks the target help window from the active one, shows it and loads the
 * page there. F1 arrives through an application event filter, tries the focused control's hint
 * first and otherwise takes the number from ContextAjudaControl. Links clicked in a page come back
 * through enllacClicat and may open a browser, start a program, or trigger a menu item and point
 * at a control. The registered viewer and the two help window pointers are shared by all these
 * paths, so InstallaAjuda must run before F1 can open a page.
 */
#include "Z72.Help.HtmlHelpQ8Viewer.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Complements.h"
#include "Z72.Controls.Hint.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.ImpressioText.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.Defs.Macros.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Finestres.h"
#include "Z72.Help.Enllacos.h"
#include "Z72.Help.HtmlHelpQ8ViewerFinestra.h"
#include "Z72.Help.Magatzem.h"
#include "Z72.Help.VisorHtml.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDomDocument>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QUrl>

// While these two are empty, web links go to the desktop services and programs start as detached
// processes. When set, they are called after the same checks, so they receive an accepted address
// or a resolved program.
std::function<void(const QString&)> OnObreNavegador;
std::function<void(const QString&, const QStringList&)> OnIniciaPrograma;

namespace {

// Returned by reference so that the viewer's constructor and destructor can register and clear
// themselves here. The pointer does not own the viewer.
THTMLQ8HelpViewer*& visor()
{
    static THTMLQ8HelpViewer* v = nullptr;
    return v;
}

// The global object's window is preferred; the scan of top-level widgets serves when there is no
// global object or its window is of another class. The result can be null, so callers check it.
TZ72MainF* finestraPrincipal()
{
    if (ExisteixGLOB())
        if (auto* m = qobject_cast<TZ72MainF*>(GLOB().FinestraPrincipal()))
            return m;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<TZ72MainF*>(w))
            return m;
    return nullptr;
}

// Compares the exact class name, ignoring case. Unlike qobject_cast it does not accept derived
// classes, so a tZ72Label is not taken for a QLabel; a null object gives false.
bool classe(const QObject* parObjecte, const char* parNom)
{
    return parObjecte && qstricmp(parObjecte->metaObject()->className(), parNom) == 0;
}

// A window's tag: its operation code.
int tagFinestra(const QWidget* parForma)
{
    // The access tag of a framework window wins over the widget's general tag, and 0 counts as not
    // set.
    if (const auto* f = qobject_cast<const TZ72FinestraF*>(parForma))
        if (f->TagDretAccesFinestra != 0)
            return f->TagDretAccesFinestra;
    return DonaTag(parForma);
}

// The help of the menu item whose tag is the operation.
int contextOperacio(int parOperacio)
{
    TZ72MainF* principal = finestraPrincipal();
    if (!principal || parOperacio == 0)
        return 0;
    // A result of 0 means no help was found, which lets ContextAjudaControl go on climbing to the
    // parents.
    QAction* a = principal->AccioPerTag(parOperacio);
    return a ? a->property("HelpContext").toInt() : 0;
}

bool hiHaModal()
{
    return QApplication::activeModalWidget() != nullptr;
}

// The visible forms of the screen: top-level windows and the MDI children.
QList<QWidget*> formesVisibles()
{
    QList<QWidget*> formes;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        formes.append(w);
        // MDI children are not top-level widgets, so they are reached through the main window. The
        // inner form is listed and not its sub-window frame, because the form carries the tag. A
        // hidden main window was skipped above, and its children with it.
        if (auto* principal = qobject_cast<TZ72MainF*>(w))
            for (QMdiSubWindow* sub : principal->AreaMDI()->subWindowList())
                if (sub->isVisible() && sub->widget())
                    formes.append(sub->widget());
    }
    return formes;
}

QWidget* formaAmbTag(int parTag)
{
    // When several visible forms share a tag, the first in list order wins.
    for (QWidget* f : formesVisibles())
        if (tagFinestra(f) == parTag)
            return f;
    return nullptr;
}

// The help window's link, while its menu command runs.
QString enllacEnCurs()
{
    return FinestraAjuda() ? FinestraAjuda()->UltimaURL : QString();
}

void focusRule(QWidget* parControl, bool parDinsPagina)
{
    if (!parControl)
        return;
    // Accepts null, which is what a label without a buddy gives. A control that is disabled,
    // hidden or refuses focus is left alone, and the focus stays where it was.
    const auto enfoca = [](QWidget* w) {
        if (w && w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus)
            w->setFocus();
    };
    // A label hands the focus to its buddy, the field it describes. Labels of other classes end
    // here too and change nothing.
    if (auto* label = qobject_cast<QLabel*>(parControl)) {
        if (classe(label, "QLabel") || (parDinsPagina && classe(label, "tZ72Label")) || classe(label, "tZ72Label"))
            enfoca(label->buddy());
        return;
    }
    if (classe(parControl, "tZ72CheckBox") || qobject_cast<QCheckBox*>(parControl) || classe(parControl, "QWidget")) {
        enfoca(parControl);
        return;
    }
    // Other editable controls take the focus themselves.
    if (parControl->focusPolicy() != Qt::NoFocus)
        enfoca(parControl);
}

}  // namespace

// --- Viewer ---

THTMLQ8HelpViewer::THTMLQ8HelpViewer(const TDadesHelp& parDades, QObject* parent) : QObject(parent), DadesHelp(parDades)
{
    // Stored first because GetHelpFile and the contents window read the file name back when the
    // caller names none.
    PosaFitxerAjudaAplicacio(NomFitxerAjuda(DadesHelp));
    FInitialized = false;
    FInitializedCookie = 0;
    visor() = this;
}

THTMLQ8HelpViewer::~THTMLQ8HelpViewer()
{
    // Clears only its own registration: if a newer viewer has taken the place, destroying this one
    // must not unregister it.
    if (visor() == this)
        visor() = nullptr;
}

QStringList THTMLQ8HelpViewer::GetHelpStrings(const QString& parKeyword) const
{
    return {GetViewerName() + QStringLiteral(": ") + parKeyword};
}

void THTMLQ8HelpViewer::inicialitza()
{
    // The flag describes the help window's life, so once that window is gone the initialisation is
    // done again on the next request.
    if (!FinestraAjuda())
        FInitialized = false;
    if (!FInitialized) {
        CallHtmlHelp(HH_INITIALIZE, QString(), FInitializedCookie);
        FInitialized = true;
    }
}

void THTMLQ8HelpViewer::ShowHelp(const QString& parKeyword)
{
    inicialitza();
    // A keyword lookup: the routing ignores it, so keyword help shows nothing.
    CallHtmlHelp(HH_ALINK_LOOKUP, parKeyword, 0);
}

void THTMLQ8HelpViewer::SoftShutDown()
{
    CallHtmlHelp(HH_CLOSE_ALL, QString(), 0);
}

void THTMLQ8HelpViewer::ShutDown()
{
    SoftShutDown();
    if (FInitialized) {
        CallHtmlHelp(HH_UNINITIALIZE, QString(), FInitializedCookie);
        FInitialized = false;
        FInitializedCookie = 0;
    }
    // The commands sent above leave the windows untouched, so the help window is deleted here. The
    // loose window is not covered; FinalitzaAjuda deletes it before calling this.
    if (FinestraAjuda())
        delete FinestraAjuda().data();
    FinestraAjuda().clear();
}

void THTMLQ8HelpViewer::DisplayTopic(const QString& parTopic)
{
    inicialitza();
    CallHtmlHelp(HH_DISPLAY_TOPIC, FitxerAjudaAplicacio() + QStringLiteral("::/") + parTopic + QStringLiteral(".htm"), 0);
}

QString THTMLQ8HelpViewer::GetHelpFile(const QString& parNom) const
{
    // CridaHelpContext relies on this by passing an empty name for the application's own file.
    return parNom.isEmpty() ? FitxerAjudaAplicacio() : parNom;
}

void THTMLQ8HelpViewer::DisplayHelpByContext(int parContext, const QString& parFitxer)
{
    inicialitza();
    const QString fitxer = GetHelpFile(parFitxer);
    NetejaFinestresTancades();
    const QString adreca = QStringLiteral("MK:@MSITSTORE:") + fitxer.toLower();
    // Context 1 is sent as 0 and other numbers go through unchanged: 1 becomes 0, 250 stays 250.
    // Only the file part of the address was lowered, so a file Ajuda.chm gives
    // MK:@MSITSTORE:ajuda.chm.
    CallHtmlHelp(HH_HELP_CONTEXT, adreca, parContext == 1 ? 0 : parContext);
}

void THTMLQ8HelpViewer::CridaGuiaUsuari()
{
    ShowTableOfContents();
}

void THTMLQ8HelpViewer::CridaHelpContext(int parContext)
{
    DisplayHelpByContext(parContext, QString());
}

void THTMLQ8HelpViewer::ShowTableOfContents(bool parModal)
{
    // The ordinary help window is disabled while the contents window exists; reactiva enables it
    // again once the contents window is destroyed.
    if (FinestraAjuda())
        FinestraAjuda()->setEnabled(false);
    // There is one slot for loose help windows, shared with the window CallHtmlHelp makes for the
    // preview and generator forms, so whatever occupies it is deleted before the contents window
    // takes it.
    if (FinestraAjudaSolta())
        delete FinestraAjudaSolta().data();
    auto* contingut = new tZ72HELP3FTableOfContents(nullptr, DadesHelp);
    contingut->setObjectName(QStringLiteral("Z72HELP3FTableOfContents"));
    FinestraAjudaSolta() = contingut;
    contingut->CarregaHelpContext(FitxerAjudaAplicacio(), 5, false);
    contingut->PanellContingut->show();
    // The first pane gets a third of the width. The second is found by subtraction so that integer
    // division loses no pixel: 1000 gives 333 and 667.
    contingut->SplitterH->setSizes({contingut->width() / 3, contingut->width() - contingut->width() / 3});
    contingut->VisorHtmlContingut->CarregaIDH(0, false);
    ColocaFinestraAjuda(contingut, false, true);
    QPointer<TZ72HELP3F> guard(contingut);
    // Looks the window up again when it runs, since the help window may have been deleted while
    // the contents window was open.
    const auto reactiva = [] {
        if (FinestraAjuda())
            FinestraAjuda()->setEnabled(true);
    };
    if (!parModal) {
        QObject::connect(contingut, &QObject::destroyed, contingut, reactiva);
        contingut->show();
        // Shown, its frame is known: the bounds are for the frame.
        ColocaFinestraAjuda(contingut, false, true);
        contingut->ObligaX = contingut->x();
        return;
    }
    contingut->setWindowModality(Qt::ApplicationModal);
    QEventLoop bucle;
    // The local loop ends when the contents window is destroyed, not when it is hidden. A window
    // that only hid itself would keep this call from returning.
    QObject::connect(contingut, &QObject::destroyed, &bucle, &QEventLoop::quit);
    contingut->show();
    ColocaFinestraAjuda(contingut, false, true);
    // Taken after the second placement, so the remembered left edge is the final one.
    contingut->ObligaX = contingut->x();
    bucle.exec();
    reactiva();
}

THTMLQ8HelpViewer* VisorAjudaPrograma()
{
    return visor();
}

// --- Routing ---

int CallHtmlHelp(int parComanda, const QString& parFitxer, int parContext, QWidget* parFormaActiva)
{
    if (parComanda != HH_HELP_CONTEXT)
        return 0;
    THTMLQ8HelpViewer* v = visor();
    // Without a viewer the windows are still created, with default help data.
    const TDadesHelp dades = v ? v->DadesHelp : TDadesHelp();
    QWidget* activa = parFormaActiva ? parFormaActiva : QApplication::activeWindow();
    // 1. The target window and whether its pages show the operation links.
    TZ72HELP3F* desti = nullptr;
    bool enllacos = false;
    auto* ajudaActiva = qobject_cast<TZ72HELP3F*>(activa);
    // Help windows are tested first, so a request made from inside help goes to the window already
    // held in the matching slot and creates none. That slot can be empty, which is why desti is
    // checked below. Operation links stay off for the loose window.
    if (ajudaActiva && (ajudaActiva->EsContingut() || ajudaActiva->ObligaNoDocked())) {
        desti = FinestraAjudaSolta().data();
    } else if (ajudaActiva) {
        desti = FinestraAjuda().data();
        enllacos = true;
    } else if (activa && (qstricmp(activa->metaObject()->className(), "TLLPreviewF") == 0
                          || qstricmp(activa->metaObject()->className(), "tLLGeneradorF") == 0)) {
        if (!FinestraAjudaSolta())
            FinestraAjudaSolta() = new tZ72HELP3FObligaNoDocked(nullptr, dades);
        desti = FinestraAjudaSolta().data();
    } else {
        // Any other active window, or none at all, leads to the ordinary help window. It is
        // created on the first request without a parent and reused afterwards.
        if (!FinestraAjuda())
            FinestraAjuda() = new TZ72HELP3F(nullptr, dades);
        desti = FinestraAjuda().data();
        enllacos = true;
    }
    if (!desti)
        return 0;
    // 2.
    NetejaFinestresTancades();
    int context = parContext;
    // 3. Report-list windows give the help of their active page.
    if (activa && qstricmp(activa->metaObject()->className(), "TZ72LLISTF") == 0) {
        // The page name found for the context may carry its own number: in idh_19000.htm the
        // marker is at 0, so the five characters from position 4, 19000, are read. A name without
        // the marker leaves the context as it came.
        const QString nom = DonaPaginaIDH(context);
        const qsizetype idh = nom.indexOf(QLatin1String("idh_"));
        if (idh >= 0)
            context = EnterInicial(nom.mid(idh + 4, 5));
        // The active tab has the last word, but a tab whose context is 0 keeps the number found so
        // far.
        if (auto* pagines = activa->findChild<QTabWidget*>(QStringLiteral("PageControl"))) {
            const int c = pagines->currentWidget() ? pagines->currentWidget()->property("HelpContext").toInt() : 0;
            if (c != 0)
                context = c;
        }
    }
    // 4-6. Show the target, keeping its left; a docked help keeps the main window beside it.
    const int left = desti->x();
    if (desti->isHidden()) {
        desti->show();
        // Shown for the first time, its frame is known: the bounds are for the frame.
        ColocaFinestraAjuda(desti, false, true);
    } else {
        desti->move(left, desti->y());
    }
    if (ModePresentacioHelp() == tZ72ModeHelp_Docked && !desti->ObligaNoDocked())
        if (TZ72MainF* principal = finestraPrincipal())
            principal->show();
    // 7.
    desti->CarregaHelpContext(parFitxer, context, enllacos);
    return 0;
}

int ContextAjudaControl(const QWidget* parControl)
{
    // The nearest answer wins, and at each level the control's own number comes before the help of
    // the window's operation. A button with 0 inside a panel with 1200 gives 1200, whatever the
    // form around them says. A null control gives 0.
    for (const QWidget* w = parControl; w; w = w->parentWidget()) {
        const int propi = w->property("HelpContext").toInt();
        if (propi != 0)
            return propi;
        if (const auto* f = qobject_cast<const TZ72FinestraF*>(w)) {
            const int c = contextOperacio(f->TagDretAccesFinestra);
            if (c != 0)
                return c;
        }
    }
    return 0;
}

void MostraAjudaF1(QWidget* parControl)
{
    NetejaFinestresTancades();
    // The first F1 shows the field's help hint, unless one is showing or the help is docked open.
    const bool ajudaOberta = FinestraAjuda() && ModePresentacioHelp() == tZ72ModeHelp_Docked;
    // A window itself has no field help: its page shows at once.
    const bool camp = parControl && !parControl->isWindow();
    // This makes F1 a two-step key: the first press shows the hint and returns; on the second the
    // hint is already showing, so the test fails and the page opens. A field for which
    // MostraHelpHint shows nothing goes to its page at the first press.
    if (camp && !HiHaHelpHint() && !ajudaOberta && !qobject_cast<TZ72HELP3F*>(QApplication::activeWindow())) {
        if (MostraHelpHint())
            return;
    }
    if (HiHaHelpHint())
        AlliberaHelpHint();
    QWidget* control = parControl;
    if (!control) {
        control = QApplication::activeWindow();
    }
    int context = ContextAjudaControl(control);
    // The fallback page for a control where neither it nor its parents gave a context.
    if (context == 0)
        context = 19000;
    if (THTMLQ8HelpViewer* v = visor())
        v->CridaHelpContext(context);
}

// --- Links ---

void ObreNavegador(const QString& parAdreca)
{
    const QUrl url(parAdreca.trimmed());
    const QString esquema = url.scheme().toLower();
    // An address with no scheme, or with another such as file or mailto, is dropped without a
    // message, before the hook or the desktop sees it.
    if (esquema != QLatin1String("http") && esquema != QLatin1String("https"))
        return;
    if (OnObreNavegador) {
        OnObreNavegador(url.toString());
        return;
    }
    QDesktopServices::openUrl(url);
}

// The three numbers are widget tags, not indexes, and 0 means not given. A page number decides
// first, then a focus number; the click number counts only when both are 0.
void LocalitzaControlAjuda(QWidget* parForma, int parPagina, int parFocus, bool parRedimensiona, int parClick)
{
    if (!parForma)
        return;
    // An MDI child must be raised and activated through its sub-window, because activateWindow
    // acts on the top-level window that contains it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parForma->parentWidget())) {
        sub->raise();
        if (sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
    }
    parForma->raise();
    parForma->activateWindow();
    if (parPagina == 0 && parFocus == 0 && parClick == 0)
        return;
    if (parPagina != 0) {
        QTabWidget* pagines = nullptr;
        // The search covers all levels below the form, and the first tab widget found is the one
        // used.
        for (QObject* o : parForma->findChildren<QTabWidget*>())
            if (!pagines)
                pagines = static_cast<QTabWidget*>(o);
        if (!pagines)
            return;
        for (int i = 0; i < pagines->count(); ++i) {
            QWidget* pagina = pagines->widget(i);
            if (DonaTag(pagina) != parPagina)
                continue;
            // A disabled page or hidden tab ends the call with the current page unchanged, so a
            // link cannot open a page the user is not offered.
            if (!pagina->isEnabled() || !pagines->isTabVisible(i))
                return;
            // Must come before focusing: controls on a page that is not current are not visible,
            // and focusRule skips invisible controls.
            pagines->setCurrentIndex(i);
            if (parRedimensiona)
                parForma->updateGeometry();
            for (QWidget* w : pagina->findChildren<QWidget*>()) {
                // The zero test keeps a link that names only a page from matching controls whose
                // tag is 0.
                if (DonaTag(w) == parFocus && parFocus != 0) {
                    focusRule(w, true);
                    return;
                }
                if (auto* r = qobject_cast<QRadioButton*>(w))
                    if (parFocus != 0 && DonaTag(r) == parFocus && r->focusPolicy() != Qt::NoFocus) {
                        r->setFocus();
                        return;
                    }
            }
            return;
        }
        return;
    }
    if (parFocus != 0 || parClick == 0) {
        // Looks two levels deep: the form's direct children, then the children of those that are
        // plain QWidget or QFrame containers. A control nested deeper, or inside another kind of
        // container, is not found.
        for (QWidget* w : parForma->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (DonaTag(w) == parFocus) {
                focusRule(w, false);
                return;
            }
            if (classe(w, "QWidget") || classe(w, "QFrame"))
                for (QWidget* fill : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (DonaTag(fill) == parFocus) {
                        focusRule(fill, false);
                        return;
                    }
        }
        return;
    }
    // A report list's click number names a row of its grid, never a button.
    if (qstricmp(parForma->metaObject()->className(), "TZ72LLISTF") == 0)
        return;
    for (QWidget* w : parForma->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (classe(w, "tZ72Boto2Lin") && DonaTag(w) == parClick) {
            // The first button with the tag ends the search even when it is disabled or hidden; in
            // that case nothing is clicked.
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isEnabled() && b->isVisible())
                b->click();
            return;
        }
}

void SegueixEnllacPrograma(const QString& parEnllac)
{
    // The link is read five times, once for each number: 0 the menu item, 1 the window, 2 the
    // page, 3 the control to focus, 4 the button to click.
    const int m = ExecutaEnllacAjuda(parEnllac, 0);
    const int w = ExecutaEnllacAjuda(parEnllac, 1);
    const int s = ExecutaEnllacAjuda(parEnllac, 2);
    const int f = ExecutaEnllacAjuda(parEnllac, 3);
    const int c = ExecutaEnllacAjuda(parEnllac, 4);
    if (w != 0) {
        QWidget* forma = formaAmbTag(w);
        // A window already open is pointed at directly, without running the menu item again. While
        // a modal window is open, this applies only if the target is itself modal, since other
        // windows cannot take input.
        if (forma && (!hiHaModal() || forma->isModal())) {
            LocalitzaControlAjuda(forma, s, f, false, c);
            return;
        }
    }
    TZ72MainF* principal = finestraPrincipal();
    if (!principal || hiHaModal())
        return;
    QAction* item = principal->AccioPerTag(m);
    // The link obeys the menu: an operation whose item is hidden or disabled does not run.
    if (!item || !item->isVisible() || !item->isEnabled())
        return;
    // trigger() runs the command before it returns, so a window opened by it can read this link
    // through OnEnllacAjudaEnCurs. It is cleared straight afterwards so that later windows do not
    // take it for theirs.
    if (FinestraAjuda())
        FinestraAjuda()->UltimaURL = parEnllac;
    item->trigger();
    NetejaFinestresTancades();
    // Checked again because the command may have closed the help window.
    if (FinestraAjuda())
        FinestraAjuda()->UltimaURL.clear();
    if (hiHaModal() || (f == 0 && c == 0))
        return;
    if (QWidget* forma = formaAmbTag(w))
        LocalitzaControlAjuda(forma, s, f, true, c);
}

void TZ72HELP3F::enllacClicat(const QString& parAdreca, bool& parTractat)
{
    const tZ72AccioEnllac a = AnalitzaEnllacAjuda(parAdreca, VisorHtml->FontDocument(), DadesHelp.Programa,
                                                  DadesHelp.NumIdioma == 2);
    // Set to true in advance; only a topic link sets it back to false, handing the link to the
    // page viewer to follow.
    parTractat = true;
    switch (a.Tipus) {
    case tZ72AccioEnllac::Navegador: ObreNavegador(a.Adreca); return;
    case tZ72AccioEnllac::ProgramaExtern: {
        // Only a program of the installation's own add-ons, with its arguments as a list.
        const QString local = ResolModulComplement(a.Programa);
        // An empty result means the program was not accepted, and nothing is started, minimised or
        // hidden.
        if (local.isEmpty())
            return;
        if (ModePresentacioHelp() == tZ72ModeHelp_Docked) {
            if (TZ72MainF* principal = finestraPrincipal())
                principal->showMinimized();
            hide();
        }
        // Splits on spaces but keeps double-quoted parts together: -a "two words" gives the two
        // items -a and two words. They reach the program as a list, without passing through a
        // shell.
        const QStringList arguments = QProcess::splitCommand(a.Arguments);
        if (OnIniciaPrograma)
            OnIniciaPrograma(local, arguments);
        else
            QProcess::startDetached(local, arguments);
        return;
    }
    case tZ72AccioEnllac::PanellProgrames: return;  // no programs panel here
    case tZ72AccioEnllac::Operacio: SegueixEnllacPrograma(a.Adreca); return;
    case tZ72AccioEnllac::Topic: parTractat = false; return;
    case tZ72AccioEnllac::Cap: return;
    }
}

// --- Start-up ---

namespace {

// F1 that no control took: the program's help for the focused control.
class tFiltreF1 : public QObject {
public:
    using QObject::QObject;
    // Installed on the application, so it sees events before their receivers do. Returning true
    // stops an event there; returning false lets it go on as usual.
    bool eventFilter(QObject* parObj, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            auto* w = qobject_cast<QWidget*>(parObj);
            if (k->key() == Qt::Key_Escape && w && w->isWindow()) {
                // Escape closes a floating help window that is active, and hides the help hint.
                auto* ajuda = qobject_cast<TZ72HELP3F*>(w);
                if (ajuda && ajuda == FinestraAjuda().data() && ModePresentacioHelp() != tZ72ModeHelp_Docked
                    && QApplication::activeWindow() == ajuda) {
                    ajuda->close();
                    return true;
                }
                // Without a hint to hide, Escape goes on to the window, so dialogs keep their
                // normal use of the key.
                if (HiHaHelpHint()) {
                    AlliberaHelpHint();
                    return true;
                }
            }
            // The key reaches a window when no control of it took it.
            if (k->key() == Qt::Key_F1 && k->modifiers() == Qt::NoModifier && w && w->isWindow()) {
                if (qobject_cast<TZ72HELP3F*>(w)) {
                    // F1 in the help window itself: the help of a hint's "+h=" number.
                    if (HintAplicacio() && HintAplicacio()->isVisible()) {
                        const QString t = HintAplicacio()->Text();
                        // The number follows the three-character marker: in a text holding +h=1200
                        // the reading starts at the 1. A missing marker or a number of 0 opens
                        // nothing.
                        const qsizetype h = t.indexOf(QLatin1String("+h="));
                        const int n = h >= 0 ? EnterInicial(t.mid(h + 3, 100)) : 0;
                        if (n != 0 && visor())
                            visor()->CridaHelpContext(n);
                    }
                    // The key is consumed even when no number was found, so F1 in a help window
                    // does not reach the field help below.
                    return true;
                }
                MostraAjudaF1(QApplication::focusWidget() ? QApplication::focusWidget() : w);
                return true;
            }
        }
        // Moving the focus while a help hint is showing notifies the main window. The message is
        // posted, not sent, so it is handled after the focus change has finished, and the focus
        // event itself still goes through.
        if (e->type() == QEvent::FocusIn && HiHaHelpHint() && !ProgramaAcabant) {
            if (TZ72MainF* principal = finestraPrincipal(); principal && principal->isVisible())
                QCoreApplication::postEvent(principal, new tZ72MissatgeEvent(0x866));
        }
        return false;
    }
};

}  // namespace

TDadesHelp DadesAjudaPrograma(const QString& parPrograma, const QString& parPrograma2, const QString& parComple,
                              const QString& parModul, const QString& parAnyRevisio, unsigned parIdioma)
{
    TDadesHelp d;
    d.Programa = parPrograma;
    d.Programa2 = parPrograma2;
    d.ProgramaComple = parComple;
    d.DescripcionPrograma = TextIdiomaOReserva(1, QString());
    d.Subdir = SubdirAjuda(parComple, parModul, parAnyRevisio);
    d.NumIdioma = parIdioma;
    d.EsTrueColor = true;
    return d;
}

void InstallaAjuda(const TDadesHelp& parDades)
{
    // Makes a repeated call replace the viewer. The destructor clears the registration and the
    // constructor fills it again, which is why the result of new is not kept; the application owns
    // the object as its parent.
    delete visor();
    new THTMLQ8HelpViewer(parDades, qApp);
    // Kept across calls so the filter is installed once; a second one would post the focus message
    // twice for each change.
    static tFiltreF1* filtre = nullptr;
    if (!filtre && qApp) {
        filtre = new tFiltreF1(qApp);
        qApp->installEventFilter(filtre);
    }
    InstallaHints();
    tZ72SpeedButton::OnMostraAjudaPrograma = [](QWidget* control) { MostraAjudaF1(control); };
    // This hook and the others look up the viewer and windows each time they run instead of
    // capturing them, so they survive a replaced viewer and do nothing when there is none.
    TZ72VisorHTML::OnDemanaAjudaContext = [](int context) {
        if (THTMLQ8HelpViewer* v = visor())
            v->CridaHelpContext(context);
    };
    TZ72VisorHTML::OnIconaOperacio = [](int operacio) -> QPixmap {
        TZ72MainF* principal = finestraPrincipal();
        QAction* a = principal ? principal->AccioPerTag(operacio) : nullptr;
        // A missing main window, menu item or icon gives a null pixmap.
        return a && !a->icon().isNull() ? a->icon().pixmap(16, 16) : QPixmap();
    };
    TZ72MainF::OnMostraGuiaUsuari = [] {
        if (THTMLQ8HelpViewer* v = visor())
            v->CridaGuiaUsuari();
    };
    TZ72MainF::OnAjudaAcoblada = [] { return ModePresentacioHelp() == tZ72ModeHelp_Docked && FinestraAjuda(); };
    TZ72MainF::OnRecolocaAjuda = [] {
        TZ72MainF* principal = finestraPrincipal();
        if (!principal || !FinestraAjuda() || ModePresentacioHelp() != tZ72ModeHelp_Docked)
            return;
        // A docked help follows the main window: it is hidden when that is minimised, and shown
        // again by a later call once the main window is back and visible.
        if (principal->isMinimized()) {
            FinestraAjuda()->hide();
            return;
        }
        FinestraAjuda()->setGeometry(principal->RectSeparadorAjuda());
        if (FinestraAjuda()->isHidden() && principal->isVisible())
            FinestraAjuda()->show();
    };
    TZ72MainF::OnGravaPosicioAjuda = [] {
        TZ72MainF* principal = finestraPrincipal();
        if (!principal || !ExisteixGLOB())
            return;
        // The help window stores its placement first, so that the text built next can carry the
        // current one.
        if (FinestraAjuda())
            FinestraAjuda()->GuardaPosicioAjuda();
        QDomDocument doc;
        doc.setContent(TextPosicioAjuda(MonitorsActuals().FinestraPrincipal));
        tZ72DadesDeThread* principalThread = GLOB().ThreadPrincipal.get();
        // The placement is saved for the main thread's user; without a main thread nothing is
        // written.
        if (principalThread)
            GravaConfiguracioXML(2, QStringLiteral("Z72HELP"), principalThread->LUsuari(), principalThread, doc);
    };
    OnAlliberaHelpHint = [] { AlliberaHelpHint(); };
    OnEnllacAjudaEnCurs = [] { return enllacEnCurs(); };
    OnLocalitzaControlAjuda = [](QWidget* forma, const QString& enllac) {
        LocalitzaControlAjuda(forma, ExecutaEnllacAjuda(enllac, 2), ExecutaEnllacAjuda(enllac, 3), true,
                              ExecutaEnllacAjuda(enllac, 4));
    };
    // Sets the stored mode and the two placements, one for the help window and one for the
    // contents window. Windows already open are not moved here.
    HooksSessio().RecuperaPosicioFinestraAjuda = [](const tZ72PosicioFinestraAjuda& p) {
        ModePresentacioHelp() = p.Acoblada ? tZ72ModeHelp_Docked : tZ72ModeHelp_Normal;
        PosicioHelp() = tZ72PosicioHelp{p.M, p.X, p.Y, p.W, p.H};
        PosicioHelpContingut() = tZ72PosicioHelp{p.MG, p.XG, p.YG, p.WG, p.HG};
    };
}

void FinalitzaAjuda()
{
    // The loose window goes first because ShutDown deletes only the ordinary one. The help store
    // is closed last, when both windows that show its pages are gone. The viewer object remains
    // until the application destroys it.
    if (FinestraAjudaSolta())
        delete FinestraAjudaSolta().data();
    if (THTMLQ8HelpViewer* v = visor())
        v->ShutDown();
    AlliberaHelpHint();
    TancaMagatzemAjuda();
}

void InstallaImpressioCapitolsAjuda()
{
    TZ72HELP3F::OnImprimeixCapitol = [](const QTextDocument& parDocument, const QString& parTitol) {
        // The printer is asked for at each print, so a printer changed during the run is used from
        // the next chapter on.
        return ImprimeixTextACua(parDocument, parTitol, ImpressoraPrograma());
    };
}
