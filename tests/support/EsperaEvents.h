#pragma once
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>

namespace testsupport {

// Runs the event loop until cond holds or ms milliseconds pass; answers cond, which the caller
// checks: a wait that runs out and goes unchecked lets a test pass while nothing happened.
template <class F>
[[nodiscard]] bool Espera(F cond, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return cond();
}

// Runs the event loop for ms milliseconds, whatever happens meanwhile (to see that nothing more
// arrives).
inline void ProcessaDurant(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
}

// Shows a top-level window and waits until it is the active one.
[[nodiscard]] inline bool ActivaFinestra(QWidget* w)
{
    w->show();
    w->activateWindow();
    return Espera([w] { return QApplication::activeWindow() == w; }, 5000);
}

}  // namespace testsupport
