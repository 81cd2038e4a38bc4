#pragma once
// Runs a step on the first modal window of class T that opens, once: for tests that drive a
// window which opens a modal dialog of its own (a search, a filter, a confirmation).
#include <QApplication>
#include <QTimer>
#include <functional>

template <class T>
class EnObrir {
public:
    explicit EnObrir(std::function<void(T*)> parPas) : fPas(std::move(parPas))
    {
        fTimer.setInterval(10);
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!w || !w->isVisible() || fFet)
                return;
            fFet = true;
            fPas(w);
        });
        fTimer.start();
    }
    bool Fet() const { return fFet; }

private:
    std::function<void(T*)> fPas;
    QTimer fTimer;
    bool fFet = false;
};
