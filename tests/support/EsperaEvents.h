#pragma once
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>

namespace testsupport {

// Runs the event loop until cond holds or ms milliseconds pass; answers cond.
template <class F>
bool Espera(F cond, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return cond();
}

// Shows a top-level window and waits until it is the active one.
inline bool ActivaFinestra(QWidget* w)
{
    w->show();
    w->activateWindow();
    return Espera([w] { return QApplication::activeWindow() == w; }, 5000);
}

}  // namespace testsupport
