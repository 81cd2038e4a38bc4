/*
 * Shows hints in the program's own window instead of the toolkit's tooltips. Two windows of the
 * same class are kept, each created on first use: one for the help of the focused control, opened
 * by MostraHelpHint, and one for the hint of the control under the mouse. An application-wide
 * event filter turns tooltip requests into delayed calls of MostraHintControl and hides that
 * second window on mouse, key and wheel events. Both kinds go through ActivateHint, which loads
 * the page, measures it and finds a place on the screen. Showing a control's hint first deletes
 * the help hint.
 */
#include "Z72.Controls.Hint.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Help.Enllacos.h"
#include "Z72.Help.TextHint.h"
#include "Z72.Help.VisorHtml.h"
#include "Z72.Util.Paths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QHelpEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

// Milliseconds the mouse rests on a control before its hint shows, and the hint stays.
constexpr int PausaHint = 1000;
constexpr int PausaAmagaHint = 15000;

// The QPointer turns null when the window is destroyed, so the tests for existence stay right
// whoever deletes it.
QPointer<TZ72Hint>& helpHint()
{
    static QPointer<TZ72Hint> h;
    return h;
}

QPointer<TZ72Hint>& hintAplicacio()
{
    static QPointer<TZ72Hint> h;
    return h;
}

// Without a value the question has not been asked yet; SenseHints fills it in.
std::optional<bool>& senseHints()
{
    static std::optional<bool> s;
    return s;
}

// Compares the object's own class name without regard to case; a class derived from parNom does
// not match. A null object gives false.
bool esClasse(const QObject* parObjecte, const char* parNom)
{
    return parObjecte && qstricmp(parObjecte->metaObject()->className(), parNom) == 0;
}

// The size of a page laid out at a width: the width it takes (at most that) and its height,
// measured on a copy so that the view's own width does not count.
QSize midaPagina(TZ72VisorHTML* parVisor, int parAmplada)
{
    std::unique_ptr<QTextDocument> doc(parVisor->document()->clone());
    doc->setTextWidth(parAmplada);
    // Laid out twice, since the height depends on the final width. With a limit of 200 and an
    // ideal width of 120 the page takes 122, and its height is measured at 122.
    const int w = qMin(parAmplada, int(doc->idealWidth()) + 2);
    doc->setTextWidth(w);
    return QSize(w, int(doc->size().height()) + 2);
}

}  // namespace

TZ72Hint::TZ72Hint(QWidget* parOwner) : QWidget(parOwner, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TZ72Hint"));
    // The hint must not take the focus: MostraHelpHint works on the focused widget, and the user
    // goes on typing there.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(1, 1, 1, 1);
    // The page decides the size: the view's own minimum must not grow the hint.
    l->setSizeConstraint(QLayout::SetNoConstraint);
    HtmlViewer = new TZ72VisorHTML(this);
    HtmlViewer->setMinimumSize(1, 1);
    HtmlViewer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HtmlViewer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HtmlViewer->document()->setDocumentMargin(1);
    l->addWidget(HtmlViewer);
    QPalette p = palette();
    p.setColor(QPalette::Window, QApplication::palette().color(QPalette::ToolTipBase));
    setPalette(p);
    setAutoFillBackground(true);
    fLastActive.start();
}

// The page is loaded before it is measured, and the size must be known before the place is chosen.
// Each placement step corrects the one before it, so their order matters.
void TZ72Hint::ActivateHint(const QRect& parRect, const QString& parText)
{
    // While this is set the event filter leaves the window alone, so events caused by showing it
    // do not hide it at once.
    FActivating = true;
    fText = parText;
    // The ground follows the application's hint colour (a report preview's record card sets its own).
    QPalette fons = palette();
    fons.setColor(QPalette::Window, QApplication::palette().color(QPalette::ToolTipBase));
    setPalette(fons);
    // The active window's screen comes first, then the one under the requested point, then the
    // primary one; a fixed 1024 x 768 area stands in when there is none.
    QScreen* monitor = nullptr;
    if (QWidget* activa = QApplication::activeWindow())
        monitor = activa->screen();
    if (!monitor)
        monitor = QGuiApplication::screenAt(parRect.topLeft());
    if (!monitor)
        monitor = QGuiApplication::primaryScreen();
    const QRect pantalla = monitor ? monitor->geometry() : QRect(0, 0, 1024, 768);
    const QRect treball = monitor ? monitor->availableGeometry() : pantalla;
    const bool esHelp = parText.startsWith(QLatin1String("++"));
    const bool esRic = parText.startsWith(QLatin1String("+*"));
    QSize mida;
    int amplada = 0;
    const QString pagina = PreparaHtmlHint(parText, &amplada);
    HtmlViewer->CarregaHtml(pagina);
    // Help hints may take up to half the screen's width, rich hints 200 pixels, and plain hints
    // the width of their widest line plus 10.
    if (esHelp) {
        mida = midaPagina(HtmlViewer, pantalla.width() / 2) + QSize(5, 10);
    } else if (esRic) {
        mida = midaPagina(HtmlViewer, 200);
        mida.setHeight(qMax(20, mida.height()));
    } else {
        mida = midaPagina(HtmlViewer, amplada + 10) + QSize(4, 4);
    }
    QRect r(parRect.topLeft(), mida);
    QWidget* ancora = nullptr;
    // Only control hints have an anchor. For a help hint it stays null, which also skips the
    // button placement further down.
    if (!esHelp) {
        ancora = DonaControlAmbHint();
        if (!ancora && esClasse(QApplication::focusWidget(), "tZ72Memo"))
            ancora = QApplication::focusWidget();
    }
    Ancora = ancora;
    // bottom() is the last pixel inside, hence the + 1. With 20 pixels to spare: on a screen 768
    // high, a hint at 700 with height 60 needs 780, so it moves up until its lower edge touches
    // the top of the anchor, or the mouse when there is no anchor.
    if (pantalla.bottom() + 1 < r.top() + r.height() + 20) {
        int top = QCursor::pos().y();
        if (ancora) {
            const int topAncora = ancora->mapToGlobal(QPoint(0, 0)).y();
            if (!esRic || topAncora > 0)
                top = topAncora;
        }
        r.moveTop(top - r.height());
    }
    if (r.right() > treball.right())
        r.moveLeft(treball.right() + 1 - r.width());
    // Tested after the right edge, so that a hint wider than the work area keeps its left side,
    // where the lines begin, in view.
    if (r.left() < treball.left())
        r.moveLeft(treball.left());
    // Buttons low on the screen get their hint right above them, except in the main button bars.
    auto* boto = qobject_cast<QAbstractButton*>(ancora);
    if (boto && boto->parentWidget()) {
        const QPoint origen = boto->mapToGlobal(QPoint(0, 0));
        const QString pare = boto->parentWidget()->objectName().toUpper();
        if (origen.y() > pantalla.top() + pantalla.height() * 2 / 3 && pare != QLatin1String("BARRABOTONS")
            && !pare.startsWith(QLatin1String("PANELV1024"))) {
            // Normally one pixel right of the button's left edge. If that passes the work area,
            // the hint ends one pixel before the button's right edge: a button at 900, 30 wide,
            // with a hint 200 wide gives 901, then 901 + 30 - 200 - 2 = 729, and the hint ends at
            // 929.
            int left = origen.x() + 1;
            if (left + r.width() > treball.right() + 1)
                left += boto->width() - r.width() - 2;
            r.moveTopLeft(QPoint(left, origen.y() - r.height()));
        }
    }
    setGeometry(r);
    show();
    raise();
    update();
    fLastActive.restart();
    FActivating = false;
}

QWidget* DonaControlAmbHint()
{
    // Climbs from the widget under the mouse to the nearest one with a tooltip, so a part inside a
    // compound control finds the compound's hint. Null when none has one.
    QWidget* w = QApplication::widgetAt(QCursor::pos());
    while (w && w->toolTip().isEmpty())
        w = w->parentWidget();
    return w;
}

// Two pixels left of the control and at its lower edge, in screen coordinates. parControl must not
// be null.
QPoint PosicioHelpHint(const QWidget* parControl)
{
    // A string grid's cell area with the grid's help: at the top of its data rows, below the titles.
    const QWidget* pare = parControl->parentWidget();
    if (const auto* reixa = qobject_cast<const tZ72StringGrid*>(pare))
        if (reixa->Site() == parControl && reixa->property("HelpContext").toInt() != 0)
            return parControl->mapToGlobal(QPoint(-2, reixa->Site()->viewport()->y()));
    return parControl->mapToGlobal(QPoint(-2, parControl->height()));
}

bool MostraHelpHint()
{
    QWidget* control = QApplication::focusWidget();
    if (!control)
        return false;
    // A control without the property reads as 0, which means no help.
    int context = control->property("HelpContext").toInt();
    if (context == 0) {
        // Controls inside a compound control take the compound's help.
        for (QWidget* pare = control->parentWidget(); pare && context == 0; pare = pare->parentWidget()) {
            if (esClasse(pare, "tZ72RadioGroup") || esClasse(pare, "tZ72Preg") || esClasse(pare, "tZ72StringGrid"))
                context = pare->property("HelpContext").toInt();
            if (pare->isWindow())
                break;
        }
    }
    // An open list is closed even when no help is found afterwards.
    if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->hidePopup();
    if (context == 0)
        return false;
    // Empty when the page or its anchor is missing; no window is opened then and the caller gets
    // false.
    QString seccio = DonaHtmlHelpHint(context);
    if (seccio.trimmed().isEmpty())
        return false;
    if (seccio.contains(QLatin1String("<a href=\"javascript:hhctrl_")))
        seccio = AmagaEnllacosOperacio(seccio);
    // For these classes the section's heading is dropped: it is shown from its first styled span
    // on. The rebuilt text keeps the marker and html tag that PreparaHtmlHint strips.
    for (const char* c : {"tLLPropEdit", "tLLPropCheck", "tLLCombo", "tLLSpeedButton"})
        if (esClasse(control, c)) {
            const qsizetype span = seccio.indexOf(QLatin1String("<span style"));
            seccio = QStringLiteral("++<html><p>") + (span >= 0 ? seccio.mid(span).trimmed() : QString());
            break;
        }
    if (!helpHint())
        helpHint() = new TZ72Hint(nullptr);
    helpHint()->ActivateHint(QRect(PosicioHelpHint(control), QSize(1, 1)), seccio);
    return true;
}

void AlliberaHelpHint()
{
    // Deleted rather than hidden, because HiHaHelpHint answers by the window's existence, not by
    // its visibility.
    if (helpHint())
        delete helpHint().data();
    helpHint().clear();
}

bool HiHaHelpHint()
{
    return !helpHint().isNull();
}

TZ72Hint* HelpHint()
{
    return helpHint().data();
}

void ReiniciaConsultaNoHint()
{
    senseHints().reset();
}

bool SenseHints()
{
    // The file is looked for once and the answer kept; ReiniciaConsultaNoHint makes the next call
    // look again.
    if (!senseHints().has_value())
        senseHints() = QFileInfo::exists(LocalPath(QStringLiteral("C:\\TOVRANE\\Z72_NO_HINT.TXT")));
    return *senseHints();
}

TZ72Hint* HintAplicacio()
{
    return hintAplicacio().data();
}

void AmagaHintAplicacio()
{
    if (hintAplicacio())
        hintAplicacio()->hide();
}

bool MostraHintControl(QWidget* parControl, const QPoint& parPunt)
{
    if (!parControl)
        return false;
    const QString text = parControl->toolTip();
    // A disabled control, or the help button while the help hint shows, gets no hint.
    if (text.isEmpty() || !parControl->isEnabled())
        return false;
    auto* speed = qobject_cast<tZ72SpeedButton*>(parControl);
    // Must come before AlliberaHelpHint: afterwards no help hint would exist, and resting on the
    // help button would close the help just opened.
    if (speed && speed->TipusBoto() == tZ72TSB_F1 && HiHaHelpHint())
        return false;
    AlliberaHelpHint();
    const bool plain = !text.startsWith(QLatin1String("++")) && !text.startsWith(QLatin1String("+*"));
    // The switch file silences plain hints only; help and rich hints still show.
    if (plain && SenseHints())
        return false;
    if (!hintAplicacio())
        hintAplicacio() = new TZ72Hint(nullptr);
    hintAplicacio()->ActivateHint(QRect(parPunt, QSize(1, 1)), text);
    // Hidden again after the hide pause.
    QTimer::singleShot(PausaAmagaHint, hintAplicacio().data(), [h = hintAplicacio()] {
        if (h)
            h->hide();
    });
    return true;
}

namespace {

// Takes the application's tooltips and shows them in the program's hint window.
class tFiltreHints : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* parObj, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::ToolTip: {
            auto* w = qobject_cast<QWidget*>(parObj);
            // Returning false lets the toolkit go on with the request, for instance to a parent
            // that has a tooltip.
            if (!w || w->toolTip().isEmpty())
                return false;
            // The toolkit asks after its own pause; the hint shows one second after the mouse
            // stopped, while it is still over the control.
            auto* h = static_cast<QHelpEvent*>(e);
            // Copied now, since the event is gone when the timer fires; the 20 pixels put the hint
            // below the pointer.
            const QPoint punt = h->globalPos() + QPoint(0, 20);
            // With a wake-up delay of 700 the remaining wait is 300; a delay of 1000 or more
            // leaves none.
            const int resta = qMax(0, PausaHint - QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay));
            // With w as the timer's context, nothing runs if the control is destroyed during the
            // wait.
            QTimer::singleShot(resta, w, [w = QPointer<QWidget>(w), punt] {
                QWidget* sota = QApplication::widgetAt(QCursor::pos());
                if (w && sota && (sota == w || w->isAncestorOf(sota)))
                    MostraHintControl(w, punt);
            });
            return true;
        }
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            // Events of the hint window itself do not hide it. The event is only observed: after
            // this it goes on to its receiver.
            if (hintAplicacio() && hintAplicacio()->isVisible() && parObj != hintAplicacio().data()
                && !hintAplicacio()->FActivating)
                hintAplicacio()->hide();
            break;
        default: break;
        }
        return false;
    }
};

}  // namespace

void InstallaHints()
{
    static tFiltreHints* filtre = nullptr;
    // One filter per run: a second one would handle each event again. A call before the
    // application object exists does nothing and may be repeated later.
    if (filtre || !qApp)
        return;
    filtre = new tFiltreHints(qApp);
    qApp->installEventFilter(filtre);
}
