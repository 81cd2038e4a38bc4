/*
 * Shows two lines of text with amounts at their right and an optional clock panel at the left, and
 * asks for the cash drawer to open when clicked. Both visibility setters end in
 * ActualitzaVisibilitat, which shows or hides the parts, paints the backgrounds and then calls
 * FrameResize. A resize goes straight to FrameResize, the one place that computes positions and
 * fits the fonts. A timer refreshes the date and time while the clock is shown, and an event
 * filter on the child widgets catches the clicks.
 */
#include "Z72.TPV.FrameDisplay.h"

#include "Z72.Core.Glob.h"
#include "Z72.Util.Lletres.h"
#include "Z72.TPV.Calaix.h"
#include "Z72.Controls.Base.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

namespace {

// The transparent background lets the colour of PanellDisplay show through, so SetColor need not
// touch the labels.
QLabel* Etiqueta(QWidget* pare, Qt::Alignment alineacio)
{
    auto* l = new QLabel(pare);
    l->setAlignment(alineacio);
    l->setStyleSheet(QStringLiteral("background: transparent; color: rgb(0, 255, 0);"));
    return l;
}

// The session's date goes before the computer's, so the display can show a day other than today
// when the user works on another date.
QDate DataTreball()
{
    if (ExisteixGLOB() && GLOB().DataUsuari().isValid())
        return GLOB().DataUsuari().date();
    return QDate::currentDate();
}

// A child widget does not paint its palette's Window colour by itself; autoFillBackground makes it
// do so.
void PintaFons(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

}  // namespace

TZ72FrameDisplay::TZ72FrameDisplay(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("FrameDisplay"));
    PanellDisplay = new QWidget(this);
    PanellDisplay->setObjectName(QStringLiteral("PanellDisplay"));
    PanellRellotge = Etiqueta(PanellDisplay, Qt::AlignCenter);
    PanellRellotge->setObjectName(QStringLiteral("PanellRellotge"));
    // This replaces the whole style set by Etiqueta, so the transparent background has to be
    // repeated.
    PanellRellotge->setStyleSheet(QStringLiteral("background: transparent; border: 1px solid rgb(0, 160, 0);"));
    LDia = Etiqueta(PanellDisplay, Qt::AlignCenter);
    LDia->setObjectName(QStringLiteral("LDia"));
    LHora = Etiqueta(PanellDisplay, Qt::AlignCenter);
    LHora->setObjectName(QStringLiteral("LHora"));
    PanelDisplayInterno = Etiqueta(PanellDisplay, Qt::AlignLeft);
    PanelDisplayInterno->setObjectName(QStringLiteral("PanelDisplayInterno"));
    Linea1 = Etiqueta(PanellDisplay, Qt::AlignLeft | Qt::AlignVCenter);
    Linea1->setObjectName(QStringLiteral("Linea1"));
    Linea2 = Etiqueta(PanellDisplay, Qt::AlignLeft | Qt::AlignVCenter);
    Linea2->setObjectName(QStringLiteral("Linea2"));
    Linea1Dreta = Etiqueta(PanellDisplay, Qt::AlignRight | Qt::AlignVCenter);
    Linea1Dreta->setObjectName(QStringLiteral("Linea1Dreta"));
    Linea2Dreta = Etiqueta(PanellDisplay, Qt::AlignRight | Qt::AlignVCenter);
    Linea2Dreta->setObjectName(QStringLiteral("Linea2Dreta"));
    // Created after the labels, so it stacks above them and can cover the text area.
    PanelTapaDisplay = new QFrame(PanellDisplay);
    PanelTapaDisplay->setObjectName(QStringLiteral("PanelTapaDisplay"));
    const QString familia = FamiliaPantalla(QStringLiteral("QuenterbolixFX8B"));
    for (QLabel* l : {Linea1, Linea2, Linea1Dreta, Linea2Dreta, LDia, LHora}) {
        QFont f = l->font();
        // An empty family keeps the label's default font.
        if (!familia.isEmpty())
            f.setFamily(familia);
        l->setFont(f);
    }
    for (QWidget* w : {static_cast<QWidget*>(PanellDisplay), static_cast<QWidget*>(PanellRellotge),
                       static_cast<QWidget*>(LDia), static_cast<QWidget*>(LHora),
                       static_cast<QWidget*>(PanelDisplayInterno), static_cast<QWidget*>(Linea1),
                       static_cast<QWidget*>(Linea2), static_cast<QWidget*>(Linea1Dreta),
                       static_cast<QWidget*>(Linea2Dreta)}) {
        w->installEventFilter(this);
        w->setCursor(Qt::PointingHandCursor);
    }
    TimerRellotge = new QTimer(this);
    TimerRellotge->setInterval(30000);
    connect(TimerRellotge, &QTimer::timeout, this, &TZ72FrameDisplay::ActualitzaRellotge);
    // These calls come last because they use the widgets and the timer created above.
    SetColor(fColor);
    ActualitzaRellotge();
    ActualitzaVisibilitat();
}

void TZ72FrameDisplay::SetColor(const QColor& parColor)
{
    fColor = parColor;
    PintaFons(PanellDisplay, fColor);
}

void TZ72FrameDisplay::SetMostrarRellotge(bool parValor)
{
    fMostrarRellotge = parValor;
    ActualitzaVisibilitat();
}

void TZ72FrameDisplay::SetMostrarDisplayTexte(bool parValor)
{
    fMostrarDisplayTexte = parValor;
    ActualitzaVisibilitat();
}

QColor TZ72FrameDisplay::ColorFormulari() const
{
    const QWidget* w = window();
    return (w ? w : this)->palette().color(QPalette::Window);
}

// Must run after any change of the two flags. Outside design mode the panel disappears when both
// are off; in design mode it stays, in the form's colour and with a box outline, so that it can
// still be seen and selected.
void TZ72FrameDisplay::ActualitzaVisibilitat()
{
    PanellRellotge->setVisible(fMostrarRellotge);
    LDia->setVisible(fMostrarRellotge);
    LHora->setVisible(fMostrarRellotge);
    PanelDisplayInterno->setVisible(fMostrarDisplayTexte);
    for (QLabel* l : {Linea1, Linea2, Linea1Dreta, Linea2Dreta})
        l->setVisible(fMostrarDisplayTexte);
    const bool algunVisible = fMostrarRellotge || fMostrarDisplayTexte;
    PanellDisplay->setVisible(EsDisseny || algunVisible);
    if (!EsDisseny || algunVisible) {
        PintaFons(PanellDisplay, fColor);
        setFrameStyle(QFrame::NoFrame);
    } else {
        PintaFons(PanellDisplay, ColorFormulari());
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    }
    // The cover is needed only with the clock on and the text off: it hides the empty text area
    // under the form's colour, leaving just the clock.
    PanelTapaDisplay->setVisible(fMostrarRellotge && !fMostrarDisplayTexte);
    PintaFons(PanelTapaDisplay, ColorFormulari());
    for (QLabel* l : {Linea1, Linea1Dreta}) {
        QFont f = l->font();
        // FrameResize reads Linea1's font as the starting point of its search, so 36 is a first
        // guess and not the final size.
        f.setPointSize(36);
        l->setFont(f);
    }
    FrameResize();
    if (!EsDisseny && fMostrarRellotge)
        TimerRellotge->start();
    else
        TimerRellotge->stop();
}

void TZ72FrameDisplay::ActualitzaRellotge()
{
    const QDate dia = DataTreball();
    LDia->setText(dia.toString(QStringLiteral("dd/MM/yy")));
    QString hora;
    DonaHoraActualMarcada(hora, dia);
    LHora->setText(hora);
}

void TZ72FrameDisplay::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    FrameResize();
}

void TZ72FrameDisplay::FrameResize()
{
    const int ample = width();
    const int alt = height();
    PanellDisplay->setGeometry(0, 0, ample, alt);
    int esquerraText = 8;
    int ampleText = ample - 16;
    if (fMostrarRellotge) {
        const QScreen* pantalla = QGuiApplication::primaryScreen();
        const int amplePantalla = pantalla ? pantalla->geometry().width() : 1024;
        // The clock's width follows the screen and not the frame: 180 pixels on a screen 1920
        // wide, 96 with the fallback of 1024.
        const int ampleRellotge = amplePantalla * 75 / 800;
        const int altRellotge = alt - 16;
        const int esquerraRellotge = 8;
        PanellRellotge->setGeometry(esquerraRellotge, 8, ampleRellotge, altRellotge);
        esquerraText = ampleRellotge + 16;
        // With a frame 600 wide and a clock of 96, the text starts at 112 and is 480 wide, ending
        // at 592, which leaves 8 pixels at the right. Without the clock it starts at 8 and is 584
        // wide.
        ampleText = ample - esquerraRellotge - ampleRellotge - 16;
        const int altDia = std::max(1, (altRellotge - 12) / 2);
        LDia->setGeometry(14, 20, ampleRellotge - 12, altDia);
        LHora->setGeometry(14, altRellotge - altDia - 6, ampleRellotge - 12, altDia);
        QFont f = LDia->font();
        const QString mostra = QStringLiteral("00/00/00");
        // pointSize() is -1 for a font sized in pixels, and setPointSize needs a positive value.
        int mida = std::max(1, f.pointSize());
        auto cap = [&](int punts) {
            QFont g = f;
            g.setPointSize(punts);
            const QFontMetrics m(g);
            return std::pair{m.horizontalAdvance(mostra), m.height()};
        };
        // Grows until the sample date fills the width, then shrinks until it fits both width and
        // height. Measuring a fixed sample keeps the size steady whatever the day's digits; the
        // hour takes the same font without being measured.
        while (mida < 200 && cap(mida).first < LDia->width())
            ++mida;
        while (mida > 1 && (cap(mida).first > LDia->width() || cap(mida).second > LDia->height()))
            --mida;
        f.setPointSize(mida);
        LDia->setFont(f);
        LHora->setFont(f);
        // isVisibleTo also holds before the window is on screen, when isVisible would still be
        // false. ActualitzaVisibilitat sets the cover's visibility before it calls this method.
        if (PanelTapaDisplay->isVisibleTo(this)) {
            if (EsDisseny)
                PanelTapaDisplay->setGeometry(ampleRellotge + 16, 0, ample - esquerraRellotge - ampleRellotge - 8, alt);
            else
                PanelTapaDisplay->setGeometry(ampleRellotge + 16, 0, ample - esquerraRellotge - ampleRellotge - 7,
                                              alt + 1);
            PanelTapaDisplay->setFrameStyle(EsDisseny ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
        }
    }
    const int altText = alt - 16;
    PanelDisplayInterno->setGeometry(esquerraText, 8, ampleText, altText);
    // A frame 130 high leaves 114 for the text and 53 for each line, so the lines start at 12 and
    // 65. The minimum of 1 keeps very low frames from giving a zero or negative height.
    const int altLinia = std::max(1, altText / 2 - 4);
    const int ampleLinia = ampleText - 10;
    Linea1->setGeometry(esquerraText + 5, 12, ampleLinia, altLinia);
    Linea2->setGeometry(esquerraText + 5, 12 + altLinia, ampleLinia, altLinia);
    // The text and its amount share one rectangle and are kept apart only by their left and right
    // alignment, so a long text can run into the amount.
    Linea1Dreta->setGeometry(Linea1->geometry());
    Linea2Dreta->setGeometry(Linea2->geometry());

    // The line font: as large as the sample text allows in one line.
    const QString mostra = QStringLiteral("*** Gràcies per ****");
    QFont f = Linea1->font();
    int mida = std::max(1, f.pointSize());
    auto mesura = [&](int punts) {
        QFont g = f;
        g.setPointSize(punts);
        const QFontMetrics m(g);
        return std::pair{m.height(), m.horizontalAdvance(mostra)};
    };
    // Growth stops only when both height and width reach their limits, so one of them may
    // overshoot; the next loop shrinks until both fit. The font's height may exceed the line by 7
    // pixels: 60 for a line of 53.
    while (mida < 400) {
        const auto [h, w] = mesura(mida);
        if (h >= altLinia + 7 && w >= ampleLinia)
            break;
        ++mida;
    }
    while (mida > 6) {
        const auto [h, w] = mesura(mida);
        if (h <= altLinia + 7 && w <= ampleLinia)
            break;
        --mida;
    }
    f.setPointSize(mida);
    Linea1->setFont(f);
    if (mida <= 6)
        return;
    for (QLabel* l : {Linea2, Linea1Dreta, Linea2Dreta})
        l->setFont(f);
}

bool TZ72FrameDisplay::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        PanellDisplayClick();
        // Consuming the release keeps it from passing on from a label to PanellDisplay, whose
        // filter would open the drawer a second time.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void TZ72FrameDisplay::PanellDisplayClick()
{
    ObreCalaixCaixa();
    // Sent right after the call without looking at any result, so a listener learns that opening
    // was requested, not that the drawer did open.
    emit CalaixObert();
}
