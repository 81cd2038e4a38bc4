#include "FinalBench.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace finalbench {
namespace {

// The handler only writes the signal's number to a pipe; a thread of its own does the rest, out
// of the signal's context, so that removing folders and flushing streams are safe to call.
int gTub[2] = {-1, -1};
volatile sig_atomic_t gSenyal = 0;

void EnSenyal(int senyal)
{
    if (gSenyal != 0)
        _exit(128 + senyal);  // a second signal while the first one is handled: at once
    gSenyal = senyal;
    const unsigned char b = static_cast<unsigned char>(senyal);
    if (write(gTub[1], &b, 1) != 1)
        _exit(128 + senyal);
}

struct Final {
    std::mutex m;
    std::string temporal;
    std::vector<std::string> carpetes;

    Final()
    {
        const char* base = std::getenv("TMPDIR");
        std::string plantilla = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/quorva-bench-XXXXXX";
        if (mkdtemp(plantilla.data()) != nullptr) {
            temporal = plantilla;
            setenv("TMPDIR", temporal.c_str(), 1);
            std::atexit([] {
                // The benchmark removed its own folders; what is left is not its own (the
                // runtime folder Qt makes there when the session names none).
                std::error_code ec;
                std::filesystem::remove_all(Instancia().temporal, ec);
            });
        }
        if (pipe2(gTub, O_CLOEXEC) != 0)
            return;
        PosaGestors();
        std::thread([this] { Vigila(); }).detach();
    }

    // The Firebird client puts handlers of its own in place of ours on its first attachment
    // (they close the connections and leave the process running): the thread that waits puts
    // ours back whenever another one took their place.
    static void PosaGestors()
    {
        for (const int senyal : {SIGTERM, SIGINT}) {
            struct sigaction actual {};
            if (sigaction(senyal, nullptr, &actual) == 0 && actual.sa_handler == &EnSenyal)
                continue;
            struct sigaction sa {};
            sa.sa_handler = &EnSenyal;
            sigemptyset(&sa.sa_mask);
            sa.sa_flags = SA_RESTART;
            sigaction(senyal, &sa, nullptr);
        }
    }

    [[noreturn]] void Acaba(int senyal)
    {
        std::fflush(stdout);
        std::fprintf(stderr, "\nended by signal %d: temporary folders removed, databases left as they are\n", senyal);
        std::vector<std::string> totes;
        {
            std::lock_guard<std::mutex> l(m);
            totes = carpetes;
        }
        if (!temporal.empty())
            totes.push_back(temporal);
        for (const std::string& c : totes) {
            std::error_code ec;
            std::filesystem::remove_all(c, ec);
        }
        std::fflush(stderr);
        _exit(128 + senyal);
    }

    void Vigila()
    {
        for (;;) {
            pollfd p{gTub[0], POLLIN, 0};
            const int n = poll(&p, 1, 100);
            if (n == 0) {
                PosaGestors();
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            unsigned char b = 0;
            if (n > 0 && read(gTub[0], &b, 1) == 1)
                Acaba(b);
            return;
        }
    }

    static Final& Instancia()
    {
        // Never destroyed: the thread that waits for a signal outlives the static destructors.
        static Final* f = new Final;
        return *f;
    }
};

// Installed before main, before any engine's library installs handlers of its own.
[[maybe_unused]] const bool gInstallat = (Final::Instancia(), true);

}  // namespace

void EsborraEnAcabar(const QString& carpeta)
{
    Final& f = Final::Instancia();
    std::lock_guard<std::mutex> l(f.m);
    f.carpetes.push_back(carpeta.toStdString());
}

QString CarpetaTemporal() { return QString::fromStdString(Final::Instancia().temporal); }

}  // namespace finalbench
