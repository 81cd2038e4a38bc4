/*
 * Plays the user of the program under test. A timer looks at the active modal window, records and
 * pictures it, and then queues its answer: the next step of the script, a harmless button for an
 * unforeseen message box, or a plain close. With no modal window open it hands the main window,
 * once, to the body the test gave. The free functions serve that body: they wait by running the
 * event loop, so the timer goes on answering windows meanwhile, and they press keys, open menu
 * operations and look for faulty captions.
 */
#include "UsuariProva.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.h"
#include "Z72.Finestres.Main.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QTextDocument>
#include <QTextEdit>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace journey {

namespace {

// A caption that is only a number (a text id shown in place of its text), optionally with an
// accelerator, a colon or a dash before it.
bool IsBareNumber(const QString& caption)
{
    // Two to six digits with nothing else but spaces, "&", colons or dots around them: "&1234:"
    // matches, "7" and "Caja 12" do not.
    static const QRegularExpression bare(QStringLiteral("^[&\\s]*\\d{2,6}[\\s:.]*$"));
    // A number after a dash at the end, where the dash needs a space before it: "Ventas - 1234"
    // matches, "Ventas-1234" does not.
    static const QRegularExpression trailing(QStringLiteral("\\s[-–]\\s*\\d{3,6}\\s*$"));
    return bare.match(caption).hasMatch() || trailing.match(caption).hasMatch();
}

QString NameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

bool Matches(const QWidget* w, const QString& window)
{
    // The wildcard leaves message boxes out, so a box that comes up first does not use up the step
    // meant for a window.
    if (window == QLatin1String("*"))
        return !qobject_cast<const TZ72DLGF*>(w);
    // The last test also accepts the name of a base class.
    return w->objectName() == window || QLatin1String(w->metaObject()->className()) == window
           || w->inherits(window.toLatin1().constData());
}

}  // namespace

ScriptedUser::ScriptedUser(QString pictures) : fPictures(std::move(pictures))
{
    QDir().mkpath(fPictures);
    fTimer.setInterval(10);
    connect(&fTimer, &QTimer::timeout, this, &ScriptedUser::Poll);
    fTimer.start();
}

ScriptedUser::~ScriptedUser() = default;

void ScriptedUser::Expect(const QString& window, std::function<void(QWidget*)> action)
{
    fSteps.append({window, std::move(action)});
}

void ScriptedUser::ExpectAnother(const QString& window, std::function<void(QWidget*)> action)
{
    fSteps.append({window, std::move(action), true});
}

void ScriptedUser::ExpectMessage(const QString& button)
{
    Expect(QStringLiteral("TZ72DLGF"), [button](QWidget* w) { Click(w, button); });
}

void ScriptedUser::AtMainWindow(std::function<void(TZ72MainF&)> body)
{
    // One body is held at a time: a second call before the first has run replaces it.
    fBody = std::move(body);
}

QString ScriptedUser::Picture(QWidget* w, const QString& name)
{
    // The number grows with each picture, so the files sort in the order they were taken; a third
    // picture named "Caja 1" becomes 03-Caja_1.png.
    const QString file = QDir(fPictures).filePath(
        QStringLiteral("%1-%2.png").arg(++fNumber, 2, 10, QLatin1Char('0')).arg(QString(name).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"))));
    // The screen is painted after the layouts a change of caption or text asked for have run: the
    // picture is taken after them too, not with the sizes of before the change.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    w->grab().save(file);
    return file;
}

void ScriptedUser::Inspect(QWidget* w, const QString& name)
{
    for (const QString& n : BareNumberCaptions(w))
        BareNumbers << name + QStringLiteral(": ") + n;
    for (const QString& n : StrayAmpersands(w))
        Ampersands << name + QStringLiteral(": ") + n;
    if (!w->isWindow()) {
        // A window inside the main window: it fits the area, or the area scrolls to it.
        QMdiArea* area = nullptr;
        QWidget* sub = w;
        // Climbs from the window to the area, noting on the way the subwindow that frames it,
        // since that is what is placed in the viewport. Outside any area the loop ends with area
        // null and nothing is reported.
        for (QWidget* p = w; p; p = p->parentWidget()) {
            if (qobject_cast<QMdiSubWindow*>(p))
                sub = p;
            if ((area = qobject_cast<QMdiArea*>(p)))
                break;
        }
        // One bar switched off is enough: a 900x500 subwindow in an 800x600 area is listed when
        // either policy is always off.
        if (area && !area->viewport()->rect().contains(sub->geometry())
            && (area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                || area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff))
            OffScreen << QStringLiteral("%1 is %2x%3 in an area of %4x%5 that does not scroll")
                             .arg(name)
                             .arg(sub->width())
                             .arg(sub->height())
                             .arg(area->viewport()->width())
                             .arg(area->viewport()->height());
        return;
    }
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    // The frame counts too, so a title bar above the screen's edge is reported even if the
    // contents fit.
    const QRect frame = w->frameGeometry();
    if (!area.contains(frame))
        OffScreen << QStringLiteral("%1 at %2,%3 %4x%5 on %6x%7")
                         .arg(name)
                         .arg(frame.x())
                         .arg(frame.y())
                         .arg(frame.width())
                         .arg(frame.height())
                         .arg(area.width())
                         .arg(area.height());
}

void ScriptedUser::Click(QWidget* parent, const QString& button)
{
    QAbstractButton* found = nullptr;
    for (QAbstractButton* b : parent->findChildren<QAbstractButton*>()) {
        if (!b->isVisible())
            continue;
        // The accelerator mark is taken out of the text first, so "Aceptar" finds a button
        // captioned "&Aceptar".
        if (b->objectName() == button || b->text().remove(u'&') == button) {
            found = b;
            break;
        }
    }
    // Without a visible match a dialog is rejected, which ends its loop instead of leaving the
    // test stuck in it; another kind of window stays open.
    if (found)
        found->click();
    else if (auto* d = qobject_cast<QDialog*>(parent))
        d->reject();
}

void ScriptedUser::Type(QWidget* parent, const QString& edit, const QString& text)
{
    auto* e = edit.isEmpty() ? qobject_cast<QLineEdit*>(QApplication::focusWidget())
                             : parent->findChild<QLineEdit*>(edit);
    if (!e)
        return;
    e->setFocus();
    // The insertion replaces the selected text, so the old contents do not remain in front of the
    // new.
    e->selectAll();
    e->insert(text);
}

void ScriptedUser::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) {
        // Forgotten so that the same dialog, shown again later, is looked at anew.
        fLast = nullptr;
        if (!fBody)
            return;
        TZ72MainF* main = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<TZ72MainF*>(w); m && m->isVisible())
                main = m;
        if (!main)
            return;
        // The main window may show a moment before its company has opened: the body waits for it
        // (at most 10 s, for walks where no company opens).
        static QElapsedTimer rellotge;
        if (!rellotge.isValid())
            rellotge.start();
        // Remembers when the main window was first seen: seen at 2500 ms, the body starts at the
        // first poll from 12500 ms on, even if no company has connected.
        if (fMainDesDe < 0)
            fMainDesDe = rellotge.elapsed();
        tZ72DadesDeThread* t = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
        if ((!t || !t->ConnexioEmpresa().Connected()) && rellotge.elapsed() - fMainDesDe < 10000)
            return;
        // Taken out before it runs: the body runs event loops in which this method is called
        // again, and a body still stored would start a second time. Queued on main, it is dropped
        // if that window is destroyed first.
        auto body = std::move(fBody);
        fBody = nullptr;
        QTimer::singleShot(0, main, [main, body] { body(*main); });
        return;
    }
    // Already dealt with and still open; without this it would be inspected and pictured at every
    // tick.
    if (modal == fLast)
        return;
    // The progress window of an operation is not answered: the operation closes it.
    if (modal->inherits("TZ72OENPRF"))
        return;
    // Nor is a window that runs its work by itself (marked "FinestraProgres"): it is looked at
    // once and left to close.
    if (modal->property("FinestraProgres").toBool()) {
        fLast = modal;
        Inspect(modal, NameOf(modal));
        Picture(modal, NameOf(modal));
        return;
    }
    fLast = modal;
    // A plain step may match a window that an earlier step answered, so two steps in a row can
    // work on the same dialog; one added with ExpectAnother passes over it.
    const bool esPas = !fSteps.isEmpty() && Matches(modal, fSteps.first().window)
                       && !(fSteps.first().another && fHandled.contains(QPointer<QWidget>(modal)));
    // When a message closes, the dialog that asked it is active again while fLast still points to
    // the message. Without this check that dialog would be listed as unexpected and closed under
    // the step working in it.
    if (!esPas && fHandled.contains(QPointer<QWidget>(modal)))
        return;
    const QString name = NameOf(modal);
    auto* box = qobject_cast<TZ72DLGF*>(modal);
    if (box)
        Messages << modal->windowTitle() + QStringLiteral(": ") + box->Texto->toPlainText();
    Inspect(modal, name);
    Picture(modal, name);
    QPointer<QWidget> target(modal);
    if (esPas) {
        // Leaves the script before its action runs, because the action may open a window that the
        // following step has to answer.
        const Step step = fSteps.takeFirst();
        // Drops the entries whose windows have been destroyed, which have become null.
        fHandled.removeAll(QPointer<QWidget>());
        fHandled << target;
        // Queued so that this method returns first: an action that opens a modal window stays
        // inside that window's loop, and the timer has to be free to fire there. The guarded
        // pointer covers a window destroyed in between.
        QTimer::singleShot(0, this, [target, step] {
            if (target)
                step.action(target);
        });
        return;
    }
    if (box) {
        // A box nobody expected: read, then the harmless answer.
        QTimer::singleShot(0, this, [target] {
            if (!target)
                return;
            // The order decides: a box with Si and No gets No, one with Aceptar and Cancelar gets
            // Aceptar. With none of the three visible the box is rejected.
            for (const char* b : {"Aceptar", "No", "Cancelar"}) {
                auto* button = target->findChild<QAbstractButton*>(QLatin1String(b));
                if (button && button->isVisible()) {
                    button->click();
                    return;
                }
            }
            static_cast<QDialog*>(target.data())->reject();
        });
        return;
    }
    (AnswerAnyWindow ? Seen : Unexpected) << name + QStringLiteral(" \"") + modal->windowTitle() + u'"';
    QTimer::singleShot(0, this, [target] {
        if (auto* d = qobject_cast<QDialog*>(target.data()))
            d->reject();
        else if (target)
            target->close();
    });
}

// The condition is tested before the clock, so one that already holds succeeds even with ms at 0.
// The default for where is evaluated at the call, which is how the failure gets the caller's line.
bool WaitFor(const std::function<bool()>& cond, int ms, std::source_location where)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > ms) {
            ADD_FAILURE_AT(where.file_name(), int(where.line())) << "waited " << ms << " ms for a condition that never held";
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

bool WaitForMaybe(const std::function<bool()>& cond, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

bool HoldsTheFocus(const QWidget* w)
{
    return w->hasFocus() || (QApplication::activeWindow() == nullptr && w->window()->focusWidget() == w);
}

void RunEventsFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
}

void PressKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* window = w->window();
    if (!window->isActiveWindow()) {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window)) {
            ADD_FAILURE() << "the window did not become active to take the key "
                          << QKeySequence(key | modifiers).toString().toStdString();
            return;
        }
    }
    QWidget* focus = QApplication::focusWidget();
    // With no focused control the window itself takes the key. If the key opens a modal dialog,
    // this call returns only after it has closed, so its answer must be scripted beforehand.
    QTest::keyClick(focus != nullptr ? focus : window, key, modifiers);
    QCoreApplication::processEvents();
}

void EnfocaINT(TZ72LISRF* d)
{
    QApplication::setActiveWindow(d);
    d->BotoINT->setFocus(Qt::TabFocusReason);
    // The buttons are refreshed by position below, so the focus has to have arrived first; after a
    // second without it the test fails but the refresh still runs.
    WaitFor([d] { return d->BotoINT->hasFocus(); }, 1000);
    if (d->DefinicioFinestraActual)
        d->DefinicioFinestraActual->RefrescaBotonsSegonsPosicio();
}

QStringList BareNumberCaptions(QWidget* w)
{
    QStringList found;
    // An empty title is reported as well, while empty labels, buttons and groups are not.
    if (IsBareNumber(w->windowTitle()) || w->windowTitle().trimmed().isEmpty())
        found << QStringLiteral("title \"%1\"").arg(w->windowTitle());
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->isVisibleTo(w) && IsBareNumber(l->text()))
            found << QStringLiteral("label %1 \"%2\"").arg(NameOf(l), l->text());
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(w) && IsBareNumber(b->text()))
            found << QStringLiteral("button %1 \"%2\"").arg(NameOf(b), b->text());
    for (QGroupBox* g : w->findChildren<QGroupBox*>())
        if (g->isVisibleTo(w) && IsBareNumber(g->title()))
            found << QStringLiteral("group %1 \"%2\"").arg(NameOf(g), g->title());
    for (QHeaderView* h : w->findChildren<QHeaderView*>()) {
        if (!h->isVisibleTo(w) || !h->model())
            continue;
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i))
                continue;
            const QString t = h->model()->headerData(i, h->orientation()).toString();
            // Only column headings count, as a vertical header normally shows row numbers.
            if (h->orientation() == Qt::Horizontal && IsBareNumber(t))
                found << QStringLiteral("header %1 \"%2\"").arg(NameOf(h), t);
        }
    }
    return found;
}

QStringList StrayAmpersands(QWidget* w)
{
    QStringList found;
    for (QLabel* l : w->findChildren<QLabel*>()) {
        const QString t = l->text();
        // Doubled ampersands are removed before the search: "A && B" is not listed, "&Hoy :" is,
        // unless the label has a buddy.
        if (!l->isVisibleTo(w) || l->buddy() || !QString(t).remove(QLatin1String("&&")).contains(u'&'))
            continue;
        // In rich text an ampersand begins an entity such as &amp; and is not drawn as it stands.
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(t)))
            continue;
        found << QStringLiteral("label %1 \"%2\"").arg(NameOf(l), t);
    }
    return found;
}

bool TriggerWhenEnabled(TZ72MainF& main, int code)
{
    QAction* a = main.AccioPerTag(code);
    // An unknown code answers false at once; an item that stays disabled for 20 s also fails the
    // test, through WaitFor.
    if (!a || !WaitFor([a] { return a->isEnabled(); }, 20000))
        return false;
    a->trigger();
    return true;
}

QMdiSubWindow* OpenByOperation(TZ72MainF& main, int code)
{
    if (!TriggerWhenEnabled(main, code))
        return nullptr;
    // Recognises the window by the operation code it carries, not by being the newest or the
    // active one.
    auto deLOperacio = [&main, code]() -> QMdiSubWindow* {
        for (QMdiSubWindow* sub : main.AreaMDI()->subWindowList())
            if (auto* f = qobject_cast<TZ72FinestraF*>(sub->widget()); f && f->TagDretAccesFinestra == code)
                return sub;
        return nullptr;
    };
    WaitForMaybe([&] { return deLOperacio() != nullptr; }, 10000);
    QMdiSubWindow* sub = deLOperacio();
    // If no window with the code came within 10 s, the area's active subwindow is answered, which
    // may carry another code, or null when there is none.
    return sub ? sub : main.AreaMDI()->activeSubWindow();
}

}  // namespace journey
