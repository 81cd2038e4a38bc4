/*
 * Provides the device side of the port tests: a pseudo-terminal pair run by socat, a TCP peer in
 * its own thread, a reader of terminal settings and a writer of .xls workbooks. The terminal pair
 * is read with timed polls in the caller's thread, while the TCP peer answers from its own and
 * shares its records under fMutex. Much of the work is done by external programs, so a failure
 * shows as a negative descriptor, an empty text or false, which the test has to check.
 */
#include "PeersDispositius.h"

#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace testsupport {

ParellPty::ParellPty(const QString& dir)
    : fLocal(dir + QStringLiteral("/pty-local")), fRemot(dir + QStringLiteral("/pty-remot"))
{
    // The link options give both terminals fixed names in the directory; raw and echo=0 let bytes
    // through unchanged.
    fSocat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + fLocal,
                                           QStringLiteral("pty,raw,echo=0,link=") + fRemot});
    if (!fSocat.waitForStarted(3000))
        return;
    // A started socat has not necessarily made its links yet, so both are polled for up to 5
    // seconds.
    const QDeadlineTimer limit(5000);
    while (!(QFileInfo::exists(fLocal) && QFileInfo::exists(fRemot)) && !limit.hasExpired())
        QThread::msleep(10);
    if (!QFileInfo::exists(fRemot))
        return;
    // O_NOCTTY keeps the terminal from becoming the controlling one, and O_NONBLOCK keeps reads
    // from hanging. On any failure fFd stays negative and Preparat() is false.
    fFd = ::open(QFile::encodeName(fRemot).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
}

ParellPty::~ParellPty()
{
    if (fFd >= 0)
        ::close(fFd);
    fSocat.terminate();
    if (!fSocat.waitForFinished(3000)) {
        fSocat.kill();
        fSocat.waitForFinished(3000);
    }
}

QByteArray ParellPty::Llegeix(int n, int ms)
{
    QByteArray r;
    const QDeadlineTimer limit(ms);
    while (r.size() < n && !limit.hasExpired()) {
        pollfd p{fFd, POLLIN, 0};
        // Each poll lasts 1 to 50 ms, whatever is left of the limit: with 30 ms remaining it waits
        // 30.
        if (::poll(&p, 1, int(std::max<qint64>(1, std::min<qint64>(50, limit.remainingTime())))) > 0) {
            char buf[256];
            // Never asks for more than is still missing, so later bytes stay for the next call.
            // For n = 300 the requests are at most 256 and then 44 bytes.
            const ssize_t k = ::read(fFd, buf, size_t(std::min<int>(int(sizeof buf), n - int(r.size()))));
            if (k > 0)
                r.append(buf, int(k));
        }
    }
    return r;
}

QByteArray ParellPty::LlegeixTot(int ms)
{
    QByteArray r;
    const QDeadlineTimer limit(ms);
    // Runs for the whole time even after data arrives, which lets an empty result show that
    // nothing was sent during it.
    while (!limit.hasExpired()) {
        pollfd p{fFd, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0) {
            char buf[256];
            const ssize_t k = ::read(fFd, buf, sizeof buf);
            if (k > 0)
                r.append(buf, int(k));
        }
    }
    return r;
}

void ParellPty::Escriu(const QByteArray& bytes)
{
    const ssize_t k = ::write(fFd, bytes.constData(), size_t(bytes.size()));
    (void)k;
}

QString Stty(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("stty"), {QStringLiteral("-F"), path, QStringLiteral("-a")});
    p.waitForFinished(5000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

PeerTCP::PeerTCP(std::function<QByteArray(const QByteArray&)> resposta, bool perLinies)
    : fResposta(std::move(resposta)), fPerLinies(perLinies)
{
    std::atomic<bool> llest{false};
    fFil = std::thread([this, &llest] {
        QTcpServer servidor;
        servidor.listen(QHostAddress::LocalHost, 0);
        fPort = servidor.serverPort();
        llest = true;
        // After this one connection the server accepts no other; when it closes, the thread
        // finishes.
        QTcpSocket* s = nullptr;
        while (!fAtura && !s)
            if (servidor.waitForNewConnection(50))
                s = servidor.nextPendingConnection();
        QByteArray pendent;
        while (!fAtura && s && s->state() == QAbstractSocket::ConnectedState) {
            // A timeout with nothing buffered only goes back to check fAtura and the connection
            // state.
            if (!s->waitForReadyRead(50) && s->bytesAvailable() == 0)
                continue;
            const QByteArray dades = s->readAll();
            {
                // fCru keeps the bytes with their line ends, while fRebut gets the pieces without
                // them.
                std::lock_guard<std::mutex> g(fMutex);
                fCru += dades;
            }
            pendent += dades;
            int fi;
            // Given "AB\r\nCD", line mode answers "AB" and keeps "CD" until its line end comes.
            // Without line mode "CD" is answered at once as a piece of its own.
            while ((fi = pendent.indexOf('\n')) >= 0 || (!fPerLinies && !pendent.isEmpty())) {
                QByteArray linia = fi >= 0 ? pendent.left(fi) : pendent;
                pendent = fi >= 0 ? pendent.mid(fi + 1) : QByteArray();
                if (linia.endsWith('\r'))
                    linia.chop(1);
                {
                    std::lock_guard<std::mutex> g(fMutex);
                    fRebut << linia;
                }
                const QByteArray r = fResposta(linia);
                if (!r.isEmpty()) {
                    s->write(r);
                    s->waitForBytesWritten(1000);
                }
            }
        }
        delete s;
    });
    // The thread refers to the local llest, so the constructor waits here; the port is known by
    // then.
    while (!llest)
        QThread::msleep(1);
}

PeerTCP::~PeerTCP()
{
    fAtura = true;
    fFil.join();
}

QList<QByteArray> PeerTCP::Rebut() const
{
    std::lock_guard<std::mutex> g(fMutex);
    return fRebut;
}

QByteArray PeerTCP::RebutCru() const
{
    std::lock_guard<std::mutex> g(fMutex);
    return fCru;
}

bool EscriuLlibre(const QString& path, const QStringList& columnes, const QList<QStringList>& files)
{
    auto llista = [](const QStringList& l) {
        QStringList q;
        // Builds a Python string literal. Backslashes are doubled first, otherwise those added
        // before quotes would be doubled too: it's becomes 'it\'s'.
        for (const QString& s : l)
            q << QStringLiteral("'") + QString(s).replace(QStringLiteral("\\"), QStringLiteral("\\\\")).replace(QStringLiteral("'"), QStringLiteral("\\'")) + QStringLiteral("'");
        return QStringLiteral("[") + q.join(QLatin1Char(',')) + QStringLiteral("]");
    };
    QStringList totes{llista(columnes)};
    for (const QStringList& f : files)
        totes << llista(f);
    // The rows are embedded as a Python list of lists of strings, so xlwt stores numbers as text
    // cells. The path travels as an argument and needs no quoting.
    const QString codi = QStringLiteral("import sys, xlwt\n"
                                        "rows = [") + totes.join(QLatin1Char(',')) + QStringLiteral("]\n"
                                        "b = xlwt.Workbook(encoding='utf-8')\n"
                                        "s = b.add_sheet('Dispositivos')\n"
                                        "for r, row in enumerate(rows):\n"
                                        "    for c, v in enumerate(row):\n"
                                        "        s.write(r, c, v)\n"
                                        "b.save(sys.argv[1])\n");
    QProcess p;
    p.start(DebianPython(), {QStringLiteral("-c"), codi, path});
    return p.waitForFinished(20000) && p.exitCode() == 0;
}

}  // namespace testsupport
