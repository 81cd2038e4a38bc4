#pragma once
#include <QObject>
#include <functional>

class QSocketNotifier;
class QTimer;

// The program's answer to SIGTERM, SIGINT and SIGHUP (a desktop logout, Ctrl+C in a terminal):
// the first one starts the normal close from the event loop (windows asked to save, locks
// released, company closed); a second one ends the process at once. The handler only writes
// the signal's number into a pipe that the event loop watches. Libraries may put their own
// handlers in place later (the Firebird client does on its first attachment): call Reinstalla
// right after such an attachment; a timer also puts ours back every second while it lives.
// One object at a time; it restores the signals' default action when destroyed.
// Work that must not be cut in two (a company being created) holds a tZ72TancamentAjornat:
// a signal that arrives meanwhile runs the close once the work has finished or rolled back.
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
    // Whether a close was asked by a signal to the object that lives now; false without one.
    static bool TancamentDemanat();

private:
    friend class tZ72TancamentAjornat;
    void LlegeixPipe();
    void Executa(int parSenyal);

    std::function<void(int)> fTanca;
    QSocketNotifier* fNotificador = nullptr;
    QTimer* fVigilant = nullptr;
    int fPendent = 0;
};

// While one lives (on the main thread), the close a signal asks waits; when the last one ends
// the waiting close runs from the event loop, never inside the work it waited for.
class tZ72TancamentAjornat {
public:
    tZ72TancamentAjornat();
    ~tZ72TancamentAjornat();
    tZ72TancamentAjornat(const tZ72TancamentAjornat&) = delete;
    tZ72TancamentAjornat& operator=(const tZ72TancamentAjornat&) = delete;
};
