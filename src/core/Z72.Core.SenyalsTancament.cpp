/*
 * Carries a signal from its handler to the owner's callback. GestorSenyal writes the number to
 * gPipe, the notifier wakes LlegeixPipe, and Executa either calls fTanca or, while gAjornaments is
 * above zero, keeps the number in fPendent. The last tZ72TancamentAjornat to end then queues the
 * kept close. The handler shares just the pipe and the gRebuts counter with the rest.
 */
#include "Z72.Core.SenyalsTancament.h"

#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSenyals[] = {SIGTERM, SIGINT, SIGHUP};

int gPipe[2] = {-1, -1};
std::atomic<bool> gActiu{false};
std::atomic<int> gRebuts{0};
// The object that lives now and the works that hold its close back (main thread only).
tZ72SenyalsTancament* gActual = nullptr;
int gAjornaments = 0;

// Async-signal-safe: a counter, a write to the pipe; the second signal takes the default action.
void GestorSenyal(int sig)
{
    // fetch_add returns the count before adding: 0 for the first signal, 1 for the second, which
    // is raised again under its default action.
    if (gRebuts.fetch_add(1) > 0) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    // write may change errno, which the interrupted code could be about to read.
    const int errnoAbans = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t escrits = ::write(gPipe[1], &byte, 1);
    errno = errnoAbans;
}

void PosaGestor(int sig)
{
    struct sigaction accio {};
    accio.sa_handler = GestorSenyal;
    sigemptyset(&accio.sa_mask);
    accio.sa_flags = SA_RESTART;
    sigaction(sig, &accio, nullptr);
}

}  // namespace

tZ72SenyalsTancament::tZ72SenyalsTancament(std::function<void(int)> parTanca, QObject* aOwner)
    : QObject(aOwner), fTanca(std::move(parTanca))
{
    // Made once and kept for later objects; on failure no handler is installed. O_NONBLOCK lets
    // the read loop in LlegeixPipe end on an empty pipe.
    if (gPipe[0] < 0 && ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        gPipe[0] = gPipe[1] = -1;
        return;
    }
    gRebuts.store(0);
    gActiu.store(true);
    gActual = this;
    fNotificador = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(fNotificador, &QSocketNotifier::activated, this, [this] { LlegeixPipe(); });
    for (int sig : kSenyals)
        PosaGestor(sig);
    fVigilant = new QTimer(this);
    fVigilant->setInterval(1000);
    connect(fVigilant, &QTimer::timeout, this, [] { Reinstalla(); });
    fVigilant->start();
}

tZ72SenyalsTancament::~tZ72SenyalsTancament()
{
    if (gActual == this)
        gActual = nullptr;
    gActiu.store(false);
    for (int sig : kSenyals)
        std::signal(sig, SIG_DFL);
}

void tZ72SenyalsTancament::Reinstalla()
{
    if (!gActiu.load())
        return;
    for (int sig : kSenyals) {
        struct sigaction actual {};
        if (sigaction(sig, nullptr, &actual) == 0 && actual.sa_handler != GestorSenyal)
            PosaGestor(sig);
    }
}

bool tZ72SenyalsTancament::Demanat() const
{
    return gRebuts.load() > 0;
}

bool tZ72SenyalsTancament::TancamentDemanat()
{
    return gActual && gActiu.load() && gRebuts.load() > 0;
}

void tZ72SenyalsTancament::LlegeixPipe()
{
    unsigned char byte = 0;
    int sig = 0;
    while (::read(gPipe[0], &byte, 1) == 1)
        sig = byte;
    if (sig != 0)
        Executa(sig);
}

void tZ72SenyalsTancament::Executa(int parSenyal)
{
    if (gAjornaments > 0) {
        fPendent = parSenyal;
        return;
    }
    fPendent = 0;
    if (fTanca)
        fTanca(parSenyal);
}

tZ72TancamentAjornat::tZ72TancamentAjornat()
{
    ++gAjornaments;
}

tZ72TancamentAjornat::~tZ72TancamentAjornat()
{
    if (--gAjornaments > 0 || !gActual || gActual->fPendent == 0)
        return;
    const int senyal = gActual->fPendent;
    // With gActual as context the call is dropped if the object dies first. The second test of
    // fPendent skips a close already run, and Executa defers again if new work has begun.
    QTimer::singleShot(0, gActual, [objecte = gActual, senyal] {
        if (objecte->fPendent == senyal)
            objecte->Executa(senyal);
    });
}
