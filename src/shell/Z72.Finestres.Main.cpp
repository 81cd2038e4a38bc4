#include "Z72.Finestres.Main.h"
#include "Z72.Defs.HintAPreview.h"

#include "Z72.Finestres.Main.Privat.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Corrector.Servei.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.SeleccioData.h"
#include "Z72.Core.Arrenca.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Defs.Macros.h"
#include "Z72.EditorRTF.Preguntes.h"
#include "Z72.Finestres.BuscaF3.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.Operacions.MantenimentDretsAcces.h"
#include "Z72.Operacions.MantenimentTerminals_EscollirIcons.h"
#include "Z72.Operacions.SeleccioEmpresa_B.h"
#include "Z72.Operacions.ServeisiEines.h"
#include "Z72.Util.Bank.h"
#include "Z72.Util.Geometry.h"
#include "Z72.Util.Hooks.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDomDocument>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <utility>

bool ProgramaAcabant = false;

std::function<void()> TZ72MainF::OnMostraMacrosFinestra;
std::function<void()> TZ72MainF::OnMostraGuiaUsuari;
std::function<void()> TZ72MainF::OnGravaPosicioAjuda;
std::function<void()> TZ72MainF::OnRecolocaAjuda;
std::function<bool()> TZ72MainF::OnAjudaAcoblada;
std::function<void()> TZ72MainF::OnMostraDadesInicials;
std::function<void()> TZ72MainF::OnMostraUltimesMillores;
std::function<void()> TZ72MainF::OnMostraServeisiEines;
std::function<void()> TZ72MainF::OnMostraInformacioPrograma;
std::function<void()> TZ72MainF::OnMostraSuportSQL;
std::function<void()> TZ72MainF::OnExecutaAssistenciaRemota;
std::function<void(int)> TZ72MainF::OnReprodueixMacroTecla;
std::function<int()> TZ72MainF::OnTreballsCuaImpressio;

namespace {

// Messages of the table without a constant in the layers below.
constexpr int MissatgeRecolocaBarres = 0x771;
constexpr int MissatgeTreuControlCorrector = 0x767;
constexpr int MissatgeAfegeixControlCorrector = 0x768;
// A fiscal year of another edition: at the creation of a company, in a backup to restore.
constexpr int kTextExerciciAltraRevisio = 92007;
constexpr int kTextCopiaAltraRevisio = 92008;

// A message parameter: a text as it stands, or a language text id.
QString TextDeParametre(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return v.isValid() ? DonaTextIdioma(v.toInt()) : QString();
}

// An MDI child's caption as the Windows menu compares it: without "&", trimmed.
QString CaptionNet(const QString& parCaption)
{
    QString c = parCaption;
    c.remove(u'&');
    return c.trimmed();
}

QString TitolSubfinestra(const QMdiSubWindow* parSub)
{
    if (!parSub)
        return QString();
    if (parSub->widget() && !parSub->widget()->windowTitle().isEmpty())
        return parSub->widget()->windowTitle();
    return parSub->windowTitle();
}

}  // namespace

TZ72MainF::TZ72MainF(tZ72DadesDeThread& parPrincipal, QWidget* parent)
    : QMainWindow(parent), d(new tPrivat)
{
    d->Principal = &parPrincipal;
    setObjectName(QStringLiteral("Z72MainF"));
    setWindowTitle(QStringLiteral("Z72MainF"));
    // F1 with no control focused shows the main window's help.
    setProperty("HelpContext", 19000);
    ProgramaAcabant = false;
    DonaModificadors = [] { return QGuiApplication::keyboardModifiers(); };
    CreaBarres();
    CreaMenus();
    setMinimumSize(qMin(DonaAmpladaFinestra1024(), 1024), qMin(DonaAlcadaFinestra768(), 768));
    resize(1008, 824);
}

TZ72MainF::~TZ72MainF()
{
    // The spelling service lives as long as this window.
    AlliberaCorrectorOrtografic();
    // The hooks that reach this window go with it.
    if (d->Inicialitzada) {
        OnObteElementsMenuPrincipal = nullptr;
        OnObteImatgeBotoPrograma = nullptr;
        OnDonaMenuPrincipalDrets = nullptr;
        ::OnObteDefinicionsIconesBotonsPrograma = nullptr;
        HooksSessio().CarregaIconesiShortCuts = nullptr;
        HooksSessio().PrimerIniciFinestraPrincipal = nullptr;
        HooksSessio().RecuperaPosicioFinestraPrincipal = nullptr;
        HooksDretsAcces().OnRefrescaMenuIBotons = nullptr;
        SetFinestraPrincipalProvider(nullptr);
        if (::AreaMDI() == d->AreaMDI)
            SetAreaMDI(nullptr);
        if (ExisteixGLOB() && GLOB().FinestraPrincipal() == this) {
            GLOB().SetFinestraPrincipal(nullptr);
            GLOB().OnTancaFillaMDI = nullptr;
            GLOB().OnPortaAlDavant = nullptr;
            GLOB().OnFinestraPrincipalVisible = nullptr;
            tZ72SpeedButton::OnExecutaOperacioPrograma = nullptr;
        }
    }
    delete d;
}

void TZ72MainF::Inicialitza()
{
    if (d->Inicialitzada)
        return;
    d->Inicialitzada = true;
    SetAreaMDI(d->AreaMDI);
    if (ExisteixGLOB()) {
        GLOB().SetFinestraPrincipal(this);
        GLOB().OnTancaFillaMDI = [](QObject* filla) {
            if (auto* w = qobject_cast<QWidget*>(filla))
                w->close();
        };
        GLOB().OnPortaAlDavant = [this](QObject* filla) {
            for (QMdiSubWindow* sub : d->AreaMDI->subWindowList()) {
                if (sub == filla || sub->widget() == filla) {
                    d->AreaMDI->setActiveSubWindow(sub);
                    sub->raise();
                }
            }
        };
        GLOB().OnFinestraPrincipalVisible = [this] { return isVisible(); };
        // A linked button of a child runs its operation as the menu entry, once the child's
        // click has returned.
        tZ72SpeedButton::OnExecutaOperacioPrograma = [](int parOperacio) {
            if (ExisteixGLOB())
                GLOB().PostaMissatgePrincipal(WM_ExecutaOperacio, parOperacio);
        };
    }
    OnObteElementsMenuPrincipal = [this] {
        QList<tZ72ElementMenuPrincipal> llista;
        for (QAction* menu : menuBar()->actions()) {
            if (menu->isSeparator() || !menu->menu())
                continue;
            llista.append({menu->data().toInt(), menu->text(), menu->isVisible(), false});
            for (QAction* a : menu->menu()->actions()) {
                if (a->isSeparator())
                    continue;
                llista.append({a->data().toInt(), a->text(), a->isVisible(), a->property("ImageIndex").toInt() > 0});
            }
        }
        return llista;
    };
    OnObteImatgeBotoPrograma = [](int parNumero) { return mainf::ImatgeBoto(parNumero); };
    QApplication::setWindowIcon(mainf::IconaPrograma());
    OnDonaMenuPrincipalDrets = [this] {
        QList<tZ72ElementMenuDrets> r;
        for (QAction* menu : menuBar()->actions()) {
            if (!menu->menu() || !menu->isVisible())
                continue;
            tZ72ElementMenuDrets e;
            e.Tag = menu->data().toInt();
            e.Caption = menu->text();
            e.SubElements = mainf::ElementsMenuDrets(menu->menu(), true);
            r.append(e);
        }
        return r;
    };
    ::OnObteDefinicionsIconesBotonsPrograma = [this] {
        QString defecte;
        tZ72ArrayDeficinioIconos definicions;
        OnObteDefinicionsIconesBotonsPrograma(defecte, definicions);
        return definicions;
    };
    HooksSessio().CarregaIconesiShortCuts = [this](const QString& parIcones) { CarregaIconesiShortCuts(parIcones, this); };
    HooksSessio().PrimerIniciFinestraPrincipal = [this] { return d->ArrancantPrograma; };
    HooksSessio().RecuperaPosicioFinestraPrincipal = [this](const tZ72PosicioFinestraPrincipal& p) {
        d->PosicioDesada = p;
        if (!p.Trobada)
            return;
        Coloca(ColocacioInicialFinestraPrincipal(p, AreaFinestra(), size()));
        QCoreApplication::postEvent(this, new tZ72MissatgeEvent(MissatgeRecolocaBarres));
    };
    HooksDretsAcces().OnRefrescaMenuIBotons = [this](const tZ72DretsAcces& parDrets) { AplicaDrets(parDrets); };
    SetFinestraPrincipalProvider([this]() -> std::optional<EstatFinestraPrincipal> {
        EstatFinestraPrincipal e;
        e.marc = frameGeometry();
        e.client = d->Fons->size();
        e.maximitzada = isMaximized();
        e.visible = isVisible();
        e.amplePanellSeparador = d->PanelV1024Separador->isVisible() ? d->PanelV1024Separador->width() : -1;
        return e;
    });
    if (qApp && !d->FiltreAplicacio) {
        d->FiltreAplicacio = new tZ72FiltreAplicacio(this);
        qApp->installEventFilter(d->FiltreAplicacio);
    }
    CarregaIconesiShortCuts(fCadenaIconesUsuari, this);
    // Before the start-up has declared the operations the items wait, disabled, for the rights
    // loaded at login.
    if (DretsAccesPrograma().EstaDeclarat(1018))
        AplicaDrets(DretsAccesPrograma());
    else
        MarcaNoDisponibles();
    RefrescaBarraEstat();
    RecolocaBarres();
}

QMdiArea* TZ72MainF::AreaMDI() const { return d->AreaMDI; }
tZ72DadesDeThread& TZ72MainF::Principal() const { return *d->Principal; }

int TZ72MainF::LimitaCoordenada(int parValor) { return qBound(-999, parValor, 9999); }

QRect TZ72MainF::AreaFinestra() const
{
    const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    const QMargins marcs = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    return pantalla ? pantalla->availableGeometry().marginsRemoved(marcs) : QRect();
}

void TZ72MainF::Coloca(const tZ72ColocacioFinestraPrincipal& parColocacio)
{
    // The window system's window first, so that its frame is known where the platform tells it
    // before the window shows.
    if (!windowHandle())
        winId();
    // The smallest size the layout wants is never more than the screen can show.
    if (const QRect area = AreaFinestra(); area.isValid())
        setMinimumSize(minimumSize().boundedTo(area.size()));
    if (parColocacio.Geometria.isValid()) {
        setWindowState(windowState() & ~Qt::WindowMaximized);
        setGeometry(parColocacio.Geometria);
    }
    if (parColocacio.Maximitzada)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TZ72MainF::ColocaAlPrimerInici()
{
    Coloca(ColocacioInicialFinestraPrincipal(d->PosicioDesada, AreaFinestra(), size()));
}

QString TZ72MainF::TextPosicioFinestraPrincipal() const
{
    QDomDocument doc;
    PreparaDocumentXML(doc);
    QDomElement arrel = doc.createElement(QStringLiteral("cfg_z72mainform"));
    doc.appendChild(arrel);
    const auto afegeix = [&](const QString& parNom, const QString& parValor) {
        QDomElement e = doc.createElement(parNom);
        e.appendChild(doc.createTextNode(parValor));
        arrel.appendChild(e);
    };
    // The window's own rectangle without the frame, which the window system may size
    // differently from one start to the next; a maximised window keeps the one it returns to.
    const QRect g = isMaximized() ? normalGeometry() : geometry();
    afegeix(QStringLiteral("version"), QStringLiteral("72.A"));
    afegeix(QStringLiteral("WindowState"), isMaximized() ? QStringLiteral("M") : QString());
    afegeix(QStringLiteral("X"), QString::number(LimitaCoordenada(g.x())));
    afegeix(QStringLiteral("Y"), QString::number(LimitaCoordenada(g.y())));
    afegeix(QStringLiteral("W"), QString::number(LimitaCoordenada(g.width())));
    afegeix(QStringLiteral("H"), QString::number(LimitaCoordenada(g.height())));
    return doc.toString(8);
}

// ---- Showing, keyboard, logo ----

void TZ72MainF::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!d->ArrancantPrograma)
        return;
    d->ArrancantPrograma = false;
    RecolocaBarres();
    if (d->Principal->NumEmpresa().trimmed().isEmpty()) {
        QCoreApplication::postEvent(this, new tZ72MissatgeEvent(0x468));
        return;
    }
    if (!d->Principal->ConnexioEmpresa().Connected())
        return;
    const QString agenda = d->Principal->ValorINI(QStringLiteral("I_AGENDA")).toString().trimmed();
    if (!agenda.isEmpty() && agenda != QLatin1String("."))
        QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_ObreAgenda));
}

void TZ72MainF::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    if (!ProgramaAcabant && OnRecolocaAjuda)
        OnRecolocaAjuda();
}

void TZ72MainF::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    if (ProgramaAcabant)
        return;
    RecolocaBarres();
    if (OnRecolocaAjuda)
        OnRecolocaAjuda();
    // Children hidden while maximising or restoring show again in the new layout.
    for (QMdiSubWindow* sub : d->AreaMDI->subWindowList()) {
        if (sub->property("AmagadaPerRedimensio").toBool()) {
            sub->setProperty("AmagadaPerRedimensio", false);
            sub->show();
        }
    }
}

void TZ72MainF::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || ProgramaAcabant)
        return;
    // A docked help follows the window: hidden while it is minimised.
    if (OnRecolocaAjuda)
        OnRecolocaAjuda();
    // Maximising or restoring: the children wait hidden until the new layout is done, so they
    // never show the sizes in between; the resize handler shows them again.
    const Qt::WindowStates abans = static_cast<QWindowStateChangeEvent*>(e)->oldState();
    if ((abans & Qt::WindowMaximized) == (windowState() & Qt::WindowMaximized))
        return;
    for (QMdiSubWindow* sub : d->AreaMDI->subWindowList()) {
        if (sub->isVisible()) {
            sub->setProperty("AmagadaPerRedimensio", true);
            sub->hide();
        }
    }
    // A state change that brings no resize must not leave them hidden.
    QTimer::singleShot(0, this, [this] {
        for (QMdiSubWindow* sub : d->AreaMDI->subWindowList()) {
            if (sub->property("AmagadaPerRedimensio").toBool()) {
                sub->setProperty("AmagadaPerRedimensio", false);
                sub->show();
            }
        }
    });
}

bool tZ72FiltreAplicacio::eventFilter(QObject* parObj, QEvent* e)
{
    switch (e->type()) {
    case QEvent::Wheel:
        if (static_cast<QWheelEvent*>(e)->modifiers() & Qt::AltModifier)
            fRodaAmbAlt = true;
        break;
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Alt) {
            // Releasing Alt after turning the wheel does not select the menu bar.
            const bool roda = std::exchange(fRodaAmbAlt, false);
            if (roda && !k->isAutoRepeat())
                return true;
        }
        if (k->key() == Qt::Key_F6 && (k->modifiers() & Qt::ControlModifier) && !k->isAutoRepeat()) {
            // Ctrl+F6 acts as F6 on the function keys.
            QKeyEvent f6(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
            QCoreApplication::sendEvent(fPrincipal, &f6);
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape)
            NetejaFinestresTancades();
        if (k->key() == Qt::Key_F10 && qobject_cast<QMenuBar*>(parObj)) {
            // F10 plays the key macro there: it does not open the menu bar.
            tZ72SpeedButton* b = fPrincipal->BotoFuncio(10);
            if (b && b->isVisible() && b->isEnabled() && DonaTag(b) == 1045)
                return true;
        }
        break;
    }
    default: break;
    }
    return QObject::eventFilter(parObj, e);
}

void TZ72MainF::keyPressEvent(QKeyEvent* e)
{
    const int tecla = e->key();
    if (tecla == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Escape leaves the program from the main window itself, once the user says so; one that a
        // child window left unused stops here, since it was meant for that window.
        if (!d->AreaMDI->activeSubWindow() &&
            (TancarProgramaSenseCapPregunta ||
             MostraMissatgeTexteId(50050, mtConfirmation, mbYes | mbNo, 0, DonaNomPrograma(), bdNo) == mrYes))
            close();
        return;
    }
    if (tecla >= Qt::Key_F5 && tecla <= Qt::Key_F12) {
        tZ72SpeedButton* boto = d->SpeedButton.at(tecla - Qt::Key_F5);
        if (boto && boto->isVisible() && boto->isEnabled()) {
            if (!d->AreaMDI->activeSubWindow())
                SpeedButtonClick(tecla - Qt::Key_F5 + 5);
            return;
        }
    }
    QMainWindow::keyPressEvent(e);
}

void TZ72MainF::ImageLogoClick()
{
    const Qt::KeyboardModifiers m = DonaModificadors();
    const bool tres = (m & Qt::ShiftModifier) && (m & Qt::AltModifier) && (m & Qt::ControlModifier);
    if (tres) {
        // The support console is for the installation's supervisor with a company open only; a
        // company's "Supervisor" group does not get it.
        if (d->Principal->ConnexioEmpresa().Connected() && ExisteixGLOB() && GLOB().EsSupervisorReal()
            && OnMostraSuportSQL)
            OnMostraSuportSQL();
        return;
    }
    QAction* serveis = AccioPerTag(1062);
    if (serveis && serveis->isVisible() && serveis->isEnabled())
        serveis->trigger();
}

bool TZ72MainF::eventFilter(QObject* parObj, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (parObj == d->ImageLogo && m->button() == Qt::RightButton) {
            // Remote assistance, once at a time, for a supervisor only.
            if (!d->SemaforAssistenciaPersonalitzada && ExisteixGLOB() && GLOB().EsSupervisor()
                && OnExecutaAssistenciaRemota) {
                d->SemaforAssistenciaPersonalitzada = true;
                const auto neteja = qScopeGuard([this] { d->SemaforAssistenciaPersonalitzada = false; });
                OnExecutaAssistenciaRemota();
            }
            return true;
        }
        for (int i = 0; i < 8; ++i) {
            if (parObj != d->SpeedButton.at(i))
                continue;
            if (m->button() == Qt::RightButton) {
                SpeedButtonMouseDown(i + 5);
                return true;
            }
            if (DonaTag(d->SpeedButton.at(i)) == 1045) {
                // The keyboard-macro key plays the user's macro of this key a moment later, once
                // the click has left the input queue.
                const int tecla = i + 5;
                QTimer::singleShot(100, this, [tecla] {
                    if (OnReprodueixMacroTecla)
                        OnReprodueixMacroTecla(tecla);
                });
                return true;
            }
        }
        if (parObj == d->DExercici && m->button() == Qt::RightButton) {
            OmplePopupExercici();
            if (!d->PopupMenuExercici->isEmpty())
                d->PopupMenuExercici->popup(m->globalPosition().toPoint());
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton)
            return QMainWindow::eventFilter(parObj, e);
        const auto clica = [this](int parCodi) {
            QAction* a = AccioPerTag(parCodi);
            if (a && a->isEnabled())
                a->trigger();
        };
        if (parObj == d->ImageLogo) {
            ImageLogoClick();
            return true;
        }
        if (parObj == d->DNumEmp || parObj == d->DNomEmp) {
            clica(1016);
            return true;
        }
        if (parObj == d->DData) {
            clica(1019);
            return true;
        }
        if (parObj == d->DlUsuari || parObj == d->DNomUsuari) {
            clica(1015);
            return true;
        }
        if (parObj == d->DExercici) {
            ClicExercici();
            return true;
        }
        for (int i = 0; i < 12; ++i) {
            if (parObj == d->BarraBoto.at(i) || parObj == d->BarraBotoLabel.at(i)) {
                if (d->SpeedButton.at(i) && d->SpeedButton.at(i)->isEnabled())
                    d->SpeedButton.at(i)->click();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(parObj, e);
}

// ---- Windows menu ----

void TZ72MainF::RefrescaMenuFinestres()
{
    QMenu* menu = d->MenuFinestres;
    if (!menu)
        return;
    const QList<QAction*> accions = menu->actions();
    for (qsizetype i = d->NumAccionsFixesFinestres; i < accions.size(); ++i) {
        menu->removeAction(accions.at(i));
        delete accions.at(i);
    }
    const QString activa = CaptionNet(TitolSubfinestra(d->AreaMDI->activeSubWindow()));
    for (QMdiSubWindow* sub : d->AreaMDI->subWindowList(QMdiArea::CreationOrder)) {
        const QString caption = CaptionNet(TitolSubfinestra(sub));
        QAction* a = menu->addAction(caption);
        a->setCheckable(true);
        a->setChecked(!activa.isEmpty() && caption == activa);
        connect(a, &QAction::triggered, this, [this, a] {
            // The first child whose caption matches comes forward.
            const QString buscat = CaptionNet(a->text());
            for (QMdiSubWindow* s : d->AreaMDI->subWindowList(QMdiArea::CreationOrder)) {
                if (CaptionNet(TitolSubfinestra(s)) == buscat) {
                    s->show();
                    d->AreaMDI->setActiveSubWindow(s);
                    break;
                }
            }
        });
    }
}

void TZ72MainF::MarcaMenuFinestres()
{
    QMenu* menu = d->MenuFinestres;
    if (!menu)
        return;
    const QString activa = CaptionNet(TitolSubfinestra(d->AreaMDI->activeSubWindow()));
    const QList<QAction*> accions = menu->actions();
    for (qsizetype i = d->NumAccionsFixesFinestres; i < accions.size(); ++i)
        accions.at(i)->setChecked(!activa.isEmpty() && CaptionNet(accions.at(i)->text()) == activa);
}

// ---- The framework messages ----

bool TZ72MainF::event(QEvent* e)
{
    if (e->type() < QEvent::User || e->type() > QEvent::MaxUser)
        return QMainWindow::event(e);
    auto* m = dynamic_cast<tZ72MissatgeEvent*>(e);
    if (!m)
        return QMainWindow::event(e);
    const auto informacio = [](int parText, int parTitol) {
        return MostraMissatgeId(parText, mtInformation, mbOK, 0, parTitol, bdAceptar);
    };
    switch (m->Numero()) {
    case 0x42C:  // the print queue changed
        if (OnRefrescaCuaImpressio)
            OnRefrescaCuaImpressio();
        return true;
    case 0x42D:
        NetejaFinestresTancades();
        return true;
    case WM_RefrescaBarraEstat:
        RefrescaBarraEstat();
        return true;
    case WM_ExecutaOperacio: {
        // The child that sent it may still be on the call stack: it must not be freed meanwhile.
        const bool hiHaGlob = ExisteixGLOB();
        if (hiHaGlob)
            GLOB().SemaforImpedirDestruccioFillaMDI = true;
        const auto neteja = qScopeGuard([hiHaGlob] {
            if (hiHaGlob && ExisteixGLOB())
                GLOB().SemaforImpedirDestruccioFillaMDI = false;
        });
        ExecutaOperacio(m->WParam.toInt(), QApplication::focusWidget());
        return true;
    }
    case WM_MostraMissatge:
        m->Resultat = MostraMissatge(TextDeParametre(m->WParam), mtInformation, mbOK, 0,
                                     TextDeParametre(m->LParam), bdAceptar);
        return true;
    case WM_PreguntaMissatge:
        m->Resultat = MostraMissatge(TextDeParametre(m->WParam), mtInformation, mbYes | mbNo, 0,
                                     TextDeParametre(m->LParam), bdNo);
        return true;
    case 0x468:
        OfereixEmpresa();
        return true;
    case WM_ObreFinestraInici:
        ClicBotoInici();
        return true;
    case WM_ObreAgenda:
        QCoreApplication::processEvents();
        ObreAgenda();
        QCoreApplication::processEvents();
        return true;
    case 0x46B:  // go to the record of a kept preview's frozen link
        if (OnVesARegistrePreview)
            OnVesARegistrePreview(m->WParam.toString(), m->LParam);
        else if (HooksHintAPreview().OnHintAPreviewObreDocument && ExisteixGLOB() && GLOB().FinestraPreview())
            HooksHintAPreview().OnHintAPreviewObreDocument(m->WParam.toInt(), m->LParam.toString());
        return true;
    case WM_CanviFinestraPreview: {
        const bool hiHa = ExisteixGLOB() && GLOB().FinestraPreview();
        QAction* tornar = AccioPerTag(1050);
        if (tornar)
            tornar->setVisible(hiHa);
        for (int i = 0; i < 8; ++i) {
            tZ72SpeedButton* b = d->SpeedButton.at(i);
            if (b && DonaTag(b) == 1050)
                b->setEnabled(tornar && tornar->isVisible() && tornar->isEnabled());
        }
        return true;
    }
    case WM_VerificaIBAN: {
        if (auto* edit = qobject_cast<tZ72Edit*>(QApplication::focusWidget())) {
            QString text = edit->text();
            const bool bo = ValidaIBAN(text, true, true, true);
            edit->setText(text);
            if (!bo && edit->isEnabled())
                edit->setFocus();
        }
        return true;
    }
    case WM_BuscaF3:
        ExecutaBuscaF3(*m);
        return true;
    case WM_AvisKDSECAmbF2:
        informacio(126, 100);
        return true;
    case WM_AvisKDPROAmbF2:
        informacio(127, 100);
        return true;
    case WM_AvisKDVENAmbF2:
        informacio(128, 100);
        return true;
    case WM_BDEmpresaNoCreada:
        informacio(d->Principal->Engine == te_MySql ? 5116 : 5115, 100);
        return true;
    case WM_ActualitzaPrograma:
        // The update window, shown, as from the services window.
        if (TZ72ServeisiEinesF::OnActualitzaPrograma)
            TZ72ServeisiEinesF::OnActualitzaPrograma();
        return true;
    case WM_ExerciciAltraRevisio: {
        // A fiscal year this edition does not keep: a company being created (LParam its number)
        // or a backup chosen for restore (LParam -2) is for the edition of that year.
        const int any = m->WParam.toInt();
        const int text = m->LParam.toInt() == -2 ? kTextCopiaAltraRevisio : kTextExerciciAltraRevisio;
        m->Resultat = MostraMissatge(DonaTextIdioma(text).arg(any).arg(GLOB().RevisioProgramaAny()), mtInformation,
                                     mbOK, 0, DonaNomPrograma(), bdAceptar);
        return true;
    }
    case WM_BuscaCorreuPendent:
        TestCorrespondenciaPendent();
        return true;
    case WM_DemanaPreguntesRTF:
        // The questions of a rich text: the answers go to the record's lists; the result is not kept.
        if (auto* p = m->WParam.value<tZ72PeticioPreguntesRTF*>(); p && p->Editor && p->Globals) {
            int indexLocal = 0;
            DemanaPreguntesRTF(p->Editor, p->Locals, indexLocal, p->Locals ? int(p->Locals->size()) : 0, *p->Globals);
        }
        return true;
    case WM_CorreccioOrtografica:
        // 0 off, 1 on, -1 toggled, -3 check the focused control; the answer is the live state.
        m->Resultat = DonaCorrectorOrtografic()->Ordre(m->WParam.toInt());
        return true;
    case MissatgeTreuControlCorrector:
    case MissatgeAfegeixControlCorrector:
        if (auto* control = qobject_cast<QWidget*>(m->WParam.value<QObject*>())) {
            if (m->Numero() == MissatgeAfegeixControlCorrector)
                DonaCorrectorOrtografic()->AfegeixControl(control, false);
            else
                DonaCorrectorOrtografic()->TreuControl(control);
        }
        return true;
    case 0x866:
        // Hide the help hint.
        if (OnAlliberaHelpHint)
            OnAlliberaHelpHint();
        return true;
    case WM_MostraCalendari: {
        auto* edit = qobject_cast<QWidget*>(m->WParam.value<QObject*>());
        if (edit)
            TZ72FinestraCalendari::MostraCalendariPerEdit(edit);
        return true;
    }
    case MissatgeRecolocaBarres:
        RecolocaBarres();
        if (OnRecolocaAjuda)
            OnRecolocaAjuda();
        return true;
    case WM_RefrescaMenuFinestres:
        RefrescaMenuFinestres();
        return true;
    case WM_MarcaFinestraActiva:
        MarcaMenuFinestres();
        return true;
    default:
        break;
    }
    return QMainWindow::event(e);
}

// ---- Close ----

bool TZ72MainF::FormCloseQuery()
{
    const bool modeSenseFinestres = ExisteixGLOB() && (GLOB().Opcions & (OpcioContab | OpcioCopia));
    if (modeSenseFinestres || TancarProgramaSenseCapPregunta)
        return true;
    // A window with unsaved changes asks first, and may keep the program open.
    if (!FillsAcceptenTancar())
        return false;
    if (OnTreballsCuaImpressio && OnTreballsCuaImpressio() > 0) {
        if (MostraMissatgeTexteId(1028, mtInformation, mbYes | mbNo, 0, DonaNomPrograma(), bdNo) != mrYes)
            return false;
    }
    if (EnviantCorreu && EnviantCorreu()) {
        // Never leave in the middle of a message: ask, then let the queue finish it.
        if (MostraMissatgeTexteId(1048, mtInformation, mbYes | mbNo, 0, DonaNomPrograma(), bdNo) != mrYes)
            return false;
        if (AturaCorreu)
            AturaCorreu();
        for (int i = 0; i < fEsperesCorreu && EnviantCorreu(); ++i) {
            QThread::msleep(ulong(qMax(0, fMsEsperaCorreu)));
            QCoreApplication::processEvents();
        }
        if (AbandonaCorreu && EnviantCorreu())
            AbandonaCorreu();
    }
    return true;
}

void TZ72MainF::FormClose()
{
    const bool modeSenseFinestres = ExisteixGLOB() && (GLOB().Opcions & (OpcioContab | OpcioCopia));
    if (!modeSenseFinestres && d->Principal->ConnexioComu().Connected()) {
        try {
            if (OnGravaPosicioAjuda)
                OnGravaPosicioAjuda();
        } catch (...) {
            // The help placement is a convenience too.
        }
        try {
            // The user's personal dictionary, when it changed in this run.
            if (auto* corrector = DonaCorrectorOrtografic())
                corrector->GravaDiccionariUsuariActiu();
        } catch (...) {
            // The words stay for the next change; the close goes on.
        }
        try {
            const QString usuari = d->Principal->LUsuari();
            QDomDocument doc;
            doc.setContent(TextPosicioFinestraPrincipal());
            GravaConfiguracioXML(2, QStringLiteral("Z72MAINFORM"), usuari, d->Principal, doc);
        } catch (...) {
            // The placement is a convenience: the close goes on.
        }
        ProgramaAcabant = true;
        if (ExisteixGLOB()) {
            GLOB().GravaDataUsuari();
            GLOB().MarcaUsuariActiu(GLOB().LUsuari(), false);
        }
    }
    ProgramaAcabant = true;
    SetProgramaTancant(true);
}

void TZ72MainF::closeEvent(QCloseEvent* e)
{
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    FormClose();
    // The help windows go with the main window (they are top-level windows of their own).
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && w->objectName().startsWith(QLatin1String("Z72HELP3F"), Qt::CaseInsensitive))
            w->close();
    QMainWindow::closeEvent(e);
}
