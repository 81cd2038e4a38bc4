#pragma once
// The program's hint window: every tooltip drawn as a small HTML page (plain hints, rich "+*"
// hints, "++" help hints), placed inside the monitor and above low buttons; and the help hint,
// the field help shown for the focused control on the first F1.
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class QTimer;
class TZ72VisorHTML;

class TZ72Hint : public QWidget {
    Q_OBJECT
public:
    explicit TZ72Hint(QWidget* parOwner = nullptr);

    TZ72VisorHTML* HtmlViewer = nullptr;
    bool FActivating = false;

    // Builds, sizes, places and shows the hint for a text at the rectangle's top-left.
    void ActivateHint(const QRect& parRect, const QString& parText);
    // The control the hint was placed against (none for help hints).
    QPointer<QWidget> Ancora;
    QString Text() const { return fText; }

private:
    QElapsedTimer fLastActive;
    QString fText;
};

// The control under the mouse or its first parent that has a hint.
QWidget* DonaControlAmbHint();
// Shows the help hint of the focused control; true when shown.
bool MostraHelpHint();
// Where the help hint of a control opens (screen point of its top-left): 2 pixels left of the
// control, just below it; for the cell area of a string grid with help, at the top of its data rows.
QPoint PosicioHelpHint(const QWidget* parControl);
void AlliberaHelpHint();
bool HiHaHelpHint();
TZ72Hint* HelpHint();

// The no-hint flag file ("Z72_NO_HINT.TXT" in the install root) is looked up once per run; tests
// look again with this.
void ReiniciaConsultaNoHint();
bool SenseHints();

// Makes TZ72Hint the application's hint window: every tooltip of the program goes through it.
void InstallaHints();
// The application's hint window, or none while no hint has been shown.
TZ72Hint* HintAplicacio();
// Shows the application's hint of a control, as hovering would (the placement point in screen
// coordinates); false when the hint is not shown.
bool MostraHintControl(QWidget* parControl, const QPoint& parPunt);
void AmagaHintAplicacio();
