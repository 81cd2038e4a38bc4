#pragma once
#include <QObject>
#include <functional>

class QSocketNotifier;
class QTimer;

// The program's answer to SIGTERM, SIGINT and SIGHUP (a desktop logout, Ctrl+C in a terminal):
// the first one starts the normal close from the event loop (windows asked to save, locks
// released, company closed); a second one ends the process at once. The handler only writes
// the signal's number into a pipe that the event loop watches. Libraries may put their own
// handlers in place later (the Firebird client does on its first attachment): create the
// object once the databases are open; a timer puts ours back every second while it lives.
// One object at a time; it restores the signals' default action when destroyed.
class tZ72SenyalsTancament : public QObject {
public:
    explicit tZ72SenyalsTancament(std::function<void(int parSenyal)> parTanca, QObject* aOwner = nullptr);
    ~tZ72SenyalsTancament() override;
    tZ72SenyalsTancament(const tZ72SenyalsTancament&) = delete;
    tZ72SenyalsTancament& operator=(const tZ72SenyalsTancament&) = delete;

    // Puts our handlers back where another one replaced them; cheap, callable at any time.
    static void Reinstalla();
    // Whether a close was asked by a signal.
    bool Demanat() const;

private:
    void LlegeixPipe();

    std::function<void(int)> fTanca;
    QSocketNotifier* fNotificador = nullptr;
    QTimer* fVigilant = nullptr;
};
