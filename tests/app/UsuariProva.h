#pragma once
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <source_location>

class QAction;
class QMdiSubWindow;
class TZ72LISRF;
class TZ72MainF;

namespace journey {

// A person in front of the program: answers each modal window that opens (login, new password,
// message boxes, dialogs) with the next step of a script, records what every window showed,
// saves a picture of it, and checks that it fits on the screen. Runs on a timer, so it answers
// windows opened inside the program's own event loops.
class ScriptedUser : public QObject {
    Q_OBJECT
public:
    // One expected window: matched by object name or class name; the action fills and closes it.
    struct Step {
        QString window;
        std::function<void(QWidget*)> action;
        // Only a window no earlier step answered: not one a step is still working in, shown
        // again as the active window when a message it asked closes.
        bool another = false;
    };

    // pictures: the folder the PNG pictures go to.
    explicit ScriptedUser(QString pictures);
    ~ScriptedUser() override;

    // Adds expected windows at the end of the script.
    void Expect(const QString& window, std::function<void(QWidget*)> action);
    // Same, for a window opened anew: the one an earlier step answered, still closing, is not it.
    void ExpectAnother(const QString& window, std::function<void(QWidget*)> action);
    // Answers the next message box with this button ("Si", "No", "Aceptar", "Cancelar").
    void ExpectMessage(const QString& button);
    // Runs body once the main window shows and nothing modal is open (the user at the menus).
    void AtMainWindow(std::function<void(TZ72MainF&)> body);
    // Every scripted step has been used.
    bool ScriptDone() const { return fSteps.isEmpty(); }
    QList<Step> PendingSteps() const { return fSteps; }

    // Message boxes shown, as "caption: text"; windows that were not in the script; windows
    // that did not fit on the screen; bare numbers found in captions.
    QStringList Messages;
    QStringList Unexpected;
    QStringList OffScreen;
    QStringList BareNumbers;
    // Labels that show their accelerator's "&" to the user.
    QStringList Ampersands;
    // With AnswerAnyWindow, a window out of the script is looked at, pictured and closed, and
    // listed in Seen instead of Unexpected (a walk through the menus).
    bool AnswerAnyWindow = false;
    QStringList Seen;

    // Saves a picture of the window under a numbered name; returns the file.
    QString Picture(QWidget* w, const QString& name);
    // Checks the window is inside the available screen and its captions are texts.
    void Inspect(QWidget* w, const QString& name);
    // Clicks a button found by object name or text, from a queued call so that a modal window it
    // opens runs its own loop outside the timer.
    static void Click(QWidget* parent, const QString& button);
    // Sets the text of a line edit found by object name (the focused one when empty).
    static void Type(QWidget* parent, const QString& edit, const QString& text);

private:
    void Poll();
    QTimer fTimer;
    // Since when the main window has been waiting for its company to finish opening.
    qint64 fMainDesDe = -1;
    QString fPictures;
    int fNumber = 0;
    QList<Step> fSteps;
    QPointer<QWidget> fLast;
    // Windows a step is working in: shown again when a window they opened closes, they are not new.
    QList<QPointer<QWidget>> fHandled;
    std::function<void(TZ72MainF&)> fBody;
};

// Runs the event loop until cond holds or ms pass; true when it held. Running out fails the test
// at the line that waited: the journey goes on and shows what followed, but does not pass.
bool WaitFor(const std::function<bool()>& cond, int ms = 5000,
             std::source_location where = std::source_location::current());

// Runs the event loop until cond holds or ms pass, without failing: for a wait whose running out
// is an answer the caller reads (a menu item that may open a window or only say something, a
// window that must not appear).
bool WaitForMaybe(const std::function<bool()>& cond, int ms);

// Runs the event loop for ms, whatever happens meanwhile.
void RunEventsFor(int ms);

// The control the keys of its window go to: the focused one of the active window, or the window's
// own focus control while no window is active (the offscreen platform activates none when a
// dialog closes).
bool HoldsTheFocus(const QWidget* w);

// A key pressed on the keyboard at the window of w: it reaches the control that has the focus there,
// whichever that is (the window itself on its button bar). The offscreen platform activates no
// window when a dialog closes, where a desktop gives the activation back to the window under it:
// the window of w is activated first when it is not the active one.
void PressKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Runs the main window's menu item of an operation once it is enabled (the company's items are
// enabled when the company chosen at the start is open); false when it never was.
bool TriggerWhenEnabled(TZ72MainF& main, int code);
// Runs the menu item of an operation and answers the window it opened inside the main window
// (the one of that operation, whatever else opened meanwhile); nullptr when none did.
QMdiSubWindow* OpenByOperation(TZ72MainF& main, int code);

// A print dialog with the focus on its confirm button, as the keyboard leaves it, so that its
// buttons follow that position.
void EnfocaINT(TZ72LISRF* d);

// The captions a window shows to its user (title, labels, buttons, group boxes, headers) that
// are a bare number; empty when every caption is a text.
QStringList BareNumberCaptions(QWidget* w);

// The labels of a window that show a "&" meant as an accelerator: plain-text labels with no
// buddy field, on which Qt draws the ampersand as it is ("&Hoy :").
QStringList StrayAmpersands(QWidget* w);

}  // namespace journey
