/*
 * Gives the MDI child windows their common behaviour: opening and closing tables through a back
 * end, closing under the control of the global semaphores, and answering the program's own
 * messages. Those messages arrive as Qt events and event() hands them to the matching method.
 * FormCloseQuery is the one gate for both closing the window and releasing its tables. The main
 * window is told to refresh its window menu when the language is loaded or a window goes away.
 */
#include "Z72.Finestres.FillaMDI.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.FillaMDI_B.h"
#include "Z72.Util.System.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>

namespace {

// True only for a primary screen exactly 1024 pixels wide; false without a screen.
bool monitorDe1024()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s && s->geometry().width() == 1024;
}

// The number that follows a key ("&tagsheet=") in a help link; 0 when absent.
int numeroEnllac(const QString& enllac, const QString& clau)
{
    // For "&tagsheet=12&tagfocus=305" the keys give 12 and 305. A key with no digits right after
    // it gives 0, like a missing one.
    const qsizetype i = enllac.indexOf(clau, 0, Qt::CaseInsensitive);
    if (i < 0)
        return 0;
    static const QRegularExpression digits(QStringLiteral("^\\d+"));
    return digits.match(enllac.mid(i + clau.length())).captured().toInt();
}

}  // namespace

// The window deletes itself on closing, so it has to be created with new and not kept by its
// creator without a check.
tZ72FillaMDIF::tZ72FillaMDIF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72FinestraAmbBotonsF(aOwner, parNumFinestra, parOpcions)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    connect(BotoESC, &QAbstractButton::clicked, this, [this] { BotoESCClick(); });
}

// Deregisters before asking for the menu refresh, so that the list no longer holds this window;
// skipped when the global state is already gone.
tZ72FillaMDIF::~tZ72FillaMDIF()
{
    if (ExisteixGLOB()) {
        GLOB().DesregistraFillaMDI(this);
        GLOB().PostaMissatgePrincipal(WM_RefrescaMenuFinestres);
    }
}

void tZ72FillaMDIF::FormCreate()
{
    TZ72FinestraAmbBotonsF::FormCreate();
    // The fields are set directly because SetPosicio would also refresh the buttons.
    fPosicio = poMRBotons;
    fPosicioAnterior = poMRBotons;
    SetEstat(etBuit);
    setFont(QFont(FamiliaPantalla(QStringLiteral("QuenterbolixPR9")), 9));
    AlturaTitolNonClient = 0;
    AjustaFinestraAPantalla(this, AmpladaEstandard);
    // Set after the window has been fitted to the screen; paintEvent draws the strip from this
    // height.
    if (monitorDe1024())
        AlturaTitolNonClient = 10;
}

void tZ72FillaMDIF::ObraTaules()
{
    // A user without access to the window never gets its tables: it closes at once.
    if (NivellAccesOperacio(TagDretAccesFinestra) == AcNingun) {
        // Posted, not called, so that the closing starts from the event loop after the current
        // handler has returned.
        QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_TancaFinestra));
        return;
    }
    if (fBackEnd)
        fBackEnd->ObraTaules();
}

bool tZ72FillaMDIF::PotTancarTaules()
{
    return FormCloseQuery();
}

void tZ72FillaMDIF::TancaTaules()
{
    if (fBackEnd)
        fBackEnd->TancaTaules();
}

// Setting the same position twice makes the previous one equal to the current one. The buttons are
// refreshed last, when both fields are up to date.
void tZ72FillaMDIF::SetPosicio(tZ72Posicio Value)
{
    fPosicioAnterior = fPosicio;
    fPosicio = Value;
    RefrescaBotonsSegonsPosicio();
}

void tZ72FillaMDIF::SetEstat(tEstat Value)
{
    fEstat = Value;
}

void tZ72FillaMDIF::PosaTotEnBlanc()
{
    SetEstat(etBuit);
}

void tZ72FillaMDIF::CarregaIdioma()
{
    TZ72FinestraAmbBotonsF::CarregaIdioma();
    if (ExisteixGLOB())
        GLOB().PostaMissatgePrincipal(WM_RefrescaMenuFinestres);
}

void tZ72FillaMDIF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // F5 to F12 belong to the main window's function-key bar.
    if (Key >= Qt::Key_F5 && Key <= Qt::Key_F12) {
        if (ExisteixGLOB())
            if (QObject* principal = GLOB().FinestraPrincipal())
                QCoreApplication::postEvent(principal, new QKeyEvent(QEvent::KeyPress, Key, Shift));
        // Consumed even without a main window, so these keys never reach the base class.
        Key = 0;
        return;
    }
    TZ72FinestraAmbBotonsF::FormKeyDown(Key, Shift);
}

void tZ72FillaMDIF::BotoESCClick()
{
    close();
}

// Refuses while either semaphore is up, that is, while destruction is barred or a window is being
// opened.
bool tZ72FillaMDIF::FormCloseQuery()
{
    if (ExisteixGLOB() && (GLOB().SemaforImpedirDestruccioFillaMDI || GLOB().SemaforObrintFinestra))
        return false;
    return true;
}

void tZ72FillaMDIF::closeEvent(QCloseEvent* e)
{
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    e->accept();
    // The window frees itself, and with it the MDI frame that holds it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->deleteLater();
}

bool tZ72FillaMDIF::event(QEvent* e)
{
    // The program's messages are numbered from QEvent::User, so the difference is the WM_ number.
    const int numero = int(e->type()) - int(QEvent::User);
    if (e->type() >= QEvent::User) {
        auto* m = static_cast<tZ72MissatgeEvent*>(e);
        switch (numero) {
        case WM_ObraTaules:
            ObraTaules();
            return true;
        case WM_TancaTaules:
            TancaTaules();
            return true;
        case WM_PotTancarTaules:
            // The answer, -1 for yes and 0 for no, goes back inside the event, so the sender must
            // deliver it directly and still own it afterwards; Qt deletes a posted event once
            // handled.
            m->Resultat = PotTancarTaules() ? -1 : 0;
            return true;
        case WM_TancaFinestra:
            close();
            return true;
        case WM_LocalitzaControlAjuda: {
            // Brings the window forward and focuses the control a help page points to.
            const QString enllac = m->LParam.toString();
            // An installed hook replaces the whole search below.
            if (OnLocalitzaControlAjuda) {
                OnLocalitzaControlAjuda(this, enllac);
                return true;
            }
            const int fulla = numeroEnllac(enllac, QStringLiteral("&tagsheet="));
            const int focus = numeroEnllac(enllac, QStringLiteral("&tagfocus="));
            if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
                sub->raise();
            raise();
            for (QTabWidget* pagines : findChildren<QTabWidget*>())
                for (int i = 0; i < pagines->count(); ++i)
                    if (fulla != 0 && DonaTag(pagines->widget(i)) == fulla) {
                        // The page is turned before the focus is set, because a control on a
                        // hidden page cannot take it. Tag 0 means no target, so untagged pages and
                        // controls are never matched.
                        pagines->setCurrentIndex(i);
                        for (QWidget* w : pagines->widget(i)->findChildren<QWidget*>())
                            if (focus != 0 && DonaTag(w) == focus) {
                                w->setFocus();
                                break;
                            }
                    }
            return true;
        }
        default:
            break;
        }
    }
    if (e->type() == QEvent::WindowDeactivate) {
        // The base class finishes first, and its result is kept as the answer.
        const bool r = TZ72FinestraAmbBotonsF::event(e);
        if (ExisteixGLOB())
            GLOB().EnviaMissatgePrincipal(WM_MarcaFinestraActiva);
        return r;
    }
    return TZ72FinestraAmbBotonsF::event(e);
}

void tZ72FillaMDIF::paintEvent(QPaintEvent* e)
{
    // The strip is painted after the base class so that it lies on top.
    TZ72FinestraAmbBotonsF::paintEvent(e);
    // The extra strip on top of the window on 1024-pixel screens.
    if (AlturaTitolNonClient > 0 && EstilVisualActiuFinestres()) {
        QPainter p(this);
        p.fillRect(0, 0, width(), AlturaTitolNonClient, palette().color(QPalette::Button));
    }
}
