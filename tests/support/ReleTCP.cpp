/*
 * Relays bytes between loopback clients and a server port on one thread, which runs Bucle: it
 * polls a wake-up pipe, the listening socket and both sockets of each link. While that thread
 * runs, it alone changes the list of links; fMutex lets EnllacosAmbServidor read the list from
 * another thread. Talla closes nothing itself: it raises a counter, wakes the loop and waits until
 * the loop reports the cut done. The destructor stops and joins the thread before it closes what
 * is left.
 */
#include "ReleTCP.h"

#include <QDeadlineTimer>
#include <QThread>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

void Tanca(int& parFd)
{
    if (parFd >= 0)
        ::close(parFd);
    // Marks the descriptor as closed, so a second call does nothing; the system may by then have
    // given the same number to another file.
    parFd = -1;
}

int ConnectaLocal(int parPort)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(parPort));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    // Small pieces go out at once and do not wait for earlier ones to be acknowledged.
    const int u = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &u, sizeof u);
    return fd;
}

// Copies what one side has to the other; false when the reading side closed or failed.
bool Passa(int parDe, int parA)
{
    char buf[65536];
    const ssize_t n = ::read(parDe, buf, sizeof buf);
    // Zero is the end of the stream. An interrupted read, or one with nothing to read yet, leaves
    // the link alive.
    if (n <= 0)
        return n < 0 && (errno == EINTR || errno == EAGAIN);
    if (parA < 0)
        return true;  // a cut link: what the server sends goes nowhere
    ssize_t fet = 0;
    // A write may take only part: of 1000 bytes the first may send 600, and the next round sends
    // the other 400.
    while (fet < n) {
        const ssize_t w = ::write(parA, buf + fet, size_t(n - fet));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        fet += w;
    }
    return true;
}

}  // namespace

ReleTCP::ReleTCP(int parPortServidor) : fPortServidor(parPortServidor)
{
    fEscolta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // Port 0 lets the system choose a free port; getsockname below reads which one it was.
    a.sin_port = 0;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t l = sizeof a;
    // Any failed step leaves fPort at 0 and starts no thread.
    if (fEscolta < 0 || ::bind(fEscolta, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fEscolta, 16) != 0
        || ::getsockname(fEscolta, reinterpret_cast<sockaddr*>(&a), &l) != 0 || ::pipe2(fTub, O_CLOEXEC) != 0) {
        Tanca(fEscolta);
        return;
    }
    fPort = ntohs(a.sin_port);
    fFil = std::thread([this] { Bucle(); });
}

ReleTCP::~ReleTCP()
{
    // Set before the wake-up: the loop polls without a time limit and looks at the flag only after
    // it returns.
    fAtura = true;
    Desperta();
    if (fFil.joinable())
        fFil.join();
    for (Enllac& e : fEnllacos) {
        Tanca(e.client);
        Tanca(e.servidor);
    }
    Tanca(fEscolta);
    Tanca(fTub[0]);
    Tanca(fTub[1]);
}

void ReleTCP::Desperta()
{
    if (fTub[1] >= 0) {
        const char c = 0;
        [[maybe_unused]] const ssize_t n = ::write(fTub[1], &c, 1);
    }
}

void ReleTCP::Talla()
{
    // The first call makes fTalls 1; the loop finds fTallsFets at 0, cuts, and sets it to 1, which
    // ends the wait below. After 30 seconds the wait ends anyway.
    const int objectiu = ++fTalls;
    Desperta();
    // The relay's thread does the cut between two waits, so that no copy is half done.
    QDeadlineTimer limit(std::chrono::seconds(30));
    while (fTallsFets.load() < objectiu && !limit.hasExpired())
        QThread::msleep(2);
}

int ReleTCP::EnllacosAmbServidor()
{
    std::lock_guard<std::mutex> lock(fMutex);
    int n = 0;
    for (const Enllac& e : fEnllacos)
        n += e.servidor >= 0 ? 1 : 0;
    return n;
}

void ReleTCP::Bucle()
{
    while (!fAtura) {
        std::vector<pollfd> fds{{fTub[0], POLLIN, 0}, {fEscolta, POLLIN, 0}};
        {
            // Held only while the list is copied, not during poll, which could otherwise block
            // EnllacosAmbServidor for as long as the links are quiet.
            std::lock_guard<std::mutex> lock(fMutex);
            for (const Enllac& e : fEnllacos) {
                // Poll ignores a descriptor of -1, so a cut side keeps its place and each link
                // keeps two entries: link 0 has 2 and 3, link 1 has 4 and 5.
                fds.push_back({e.client, short(e.client >= 0 ? POLLIN : 0), 0});
                fds.push_back({e.servidor, short(e.servidor >= 0 ? POLLIN : 0), 0});
            }
        }
        if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0 && errno != EINTR)
            return;
        if (fds[0].revents & POLLIN) {
            char buf[64];
            [[maybe_unused]] const ssize_t n = ::read(fTub[0], buf, sizeof buf);
        }
        std::lock_guard<std::mutex> lock(fMutex);
        const int talls = fTalls.load();
        if (fTallsFets.load() < talls) {
            // The server's side stays open, so the link remains in the list. A connection still
            // waiting to be accepted is not cut, as accepting comes last.
            for (Enllac& e : fEnllacos)
                Tanca(e.client);
            fTallsFets = talls;
        }
        // Pairs in the same order as the poll list (new links are added only below).
        for (size_t i = 0; i < fEnllacos.size(); ++i) {
            Enllac& e = fEnllacos[i];
            const pollfd& pc = fds[2 + 2 * i];
            const pollfd& ps = fds[3 + 2 * i];
            // The comparison skips a side closed since the poll, by the cut above for instance,
            // whose events no longer apply.
            if (e.client >= 0 && pc.fd == e.client && (pc.revents & (POLLIN | POLLHUP | POLLERR))
                && !Passa(e.client, e.servidor)) {
                // The workstation closed: so does the server's side, as the network would tell it.
                Tanca(e.client);
                Tanca(e.servidor);
            }
            // A cut link is still read here: data left unread would make every poll return at
            // once.
            if (e.servidor >= 0 && ps.fd == e.servidor && (ps.revents & (POLLIN | POLLHUP | POLLERR))
                && !Passa(e.servidor, e.client)) {
                Tanca(e.servidor);
                Tanca(e.client);
            }
        }
        // Done after the loop, since removing a link inside it would shift the pairs against the
        // poll list.
        std::erase_if(fEnllacos, [](const Enllac& e) { return e.client < 0 && e.servidor < 0; });
        if (fds[1].revents & POLLIN) {
            Enllac e;
            e.client = ::accept4(fEscolta, nullptr, nullptr, SOCK_CLOEXEC);
            if (e.client >= 0) {
                e.servidor = ConnectaLocal(fPortServidor);
                // With no server to reach, the client is closed at once and sees its connection
                // end.
                if (e.servidor < 0)
                    Tanca(e.client);
                else
                    fEnllacos.push_back(e);
            }
        }
    }
}

}  // namespace testsupport
