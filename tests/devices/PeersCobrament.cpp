/*
 * Plays the remote ends that payment tests talk to: a raw TCP service, a refused port, a
 * file-exchange cash machine and an HTTPS service run as a child process. The TCP service and the
 * cash machine work in a thread started by their constructor; the destructor sets fAtura, which
 * the loops poll, and joins. What those threads record is guarded by fMutex, and the getters
 * return copies. The HTTPS service shares nothing in memory with its child: certificate, answers
 * and request log all pass through files in one directory.
 */
#include "PeersCobrament.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include "TestSupport.h"
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace testsupport {

PeerPagament::PeerPagament(int mida, std::function<AccioPeer(const QByteArray&)> accio)
    : fMida(mida), fAccio(std::move(accio))
{
    // The thread holds a reference to this local, so the constructor must not return before the
    // flag is set. Waiting for it also means Port() is already filled in when the caller gets the
    // object.
    std::atomic<bool> llest{false};
    fFil = std::thread([this, &llest] {
        // Server and sockets are created inside the thread because Qt sockets belong to the thread
        // that makes them. The blocking waitFor calls need no event loop.
        QTcpServer servidor;
        servidor.listen(QHostAddress::LocalHost, 0);
        fPort = servidor.serverPort();
        llest = true;
        // Short timeouts here and below bound how long the destructor's join can take.
        while (!fAtura) {
            if (!servidor.waitForNewConnection(50))
                continue;
            QTcpSocket* s = servidor.nextPendingConnection();
            QByteArray peticio;
            QElapsedTimer quiet;
            quiet.start();
            while (!fAtura && s->state() == QAbstractSocket::ConnectedState) {
                if (s->waitForReadyRead(20)) {
                    peticio += s->readAll();
                    quiet.restart();
                }
                // With fMida 16, chunks of 10 and 6 bytes end the read at 16; a peer that closes
                // earlier leaves a shorter request.
                if (fMida > 0 && peticio.size() >= fMida)
                    break;
                if (fMida == 0 && !peticio.isEmpty() && quiet.elapsed() > 100)
                    break;
            }
            // A connection that closes without sending a byte is neither recorded nor passed to
            // fAccio.
            if (peticio.isEmpty()) {
                delete s;
                continue;
            }
            {
                // The lock ends before fAccio runs, so the callback may call Peticions() without
                // deadlock.
                std::lock_guard<std::mutex> g(fMutex);
                fPeticions << peticio;
            }
            const AccioPeer a = fAccio(peticio);
            if (!a.Resposta.isEmpty()) {
                s->write(a.Resposta);
                s->waitForBytesWritten(1000);
            }
            // Silenci wins over Tanca, which is true by default.
            if (a.Silenci || !a.Tanca) {
                // Held open until the program gives up or the test ends.
                while (!fAtura && s->state() == QAbstractSocket::ConnectedState)
                    s->waitForReadyRead(20);
            }
            s->disconnectFromHost();
            if (s->state() != QAbstractSocket::UnconnectedState)
                s->waitForDisconnected(500);
            delete s;
        }
    });
    while (!llest)
        QThread::msleep(1);
}

PeerPagament::~PeerPagament()
{
    fAtura = true;
    fFil.join();
}

QList<QByteArray> PeerPagament::Peticions() const
{
    std::lock_guard<std::mutex> g(fMutex);
    return fPeticions;
}

quint16 PortTancat()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    // Read before close(), after which serverPort() returns 0.
    const quint16 port = s.serverPort();
    s.close();
    return port;
}

CaixoFitxers::CaixoFitxers(const QString& peticio, const QString& resposta, const QString& nom, const QString& extensio,
                           const QByteArray& contingut)
{
    // The strings are captured by copy, since the thread outlives the constructor's reference
    // arguments.
    fFil = std::thread([=, this] {
        const QString fitxer = peticio + nom + QStringLiteral(".txt");
        while (!fAtura) {
            QFile f(fitxer);
            if (f.exists() && f.open(QIODevice::ReadOnly)) {
                const QByteArray dades = f.readAll();
                // An empty file counts as not yet written and is looked at again 20 ms later.
                if (!dades.isEmpty()) {
                    {
                        std::lock_guard<std::mutex> g(fMutex);
                        fPeticio = dades;
                    }
                    if (extensio.isEmpty())
                        return;
                    QThread::msleep(150);
                    // Written under a temporary name and then renamed, so a reader polling for the
                    // answer never finds it half written.
                    QFile r(resposta + nom + extensio + QStringLiteral(".tmp"));
                    if (r.open(QIODevice::WriteOnly)) {
                        r.write(contingut);
                        r.close();
                        r.rename(resposta + nom + extensio);
                    }
                    return;
                }
            }
            QThread::msleep(20);
        }
    });
}

CaixoFitxers::~CaixoFitxers()
{
    fAtura = true;
    fFil.join();
}

QByteArray CaixoFitxers::Peticio() const
{
    std::lock_guard<std::mutex> g(fMutex);
    return fPeticio;
}

ServeiTarjaUrbana::ServeiTarjaUrbana(const QString& dir, const QByteArray& guio) : fDir(dir)
{
    // The key is made without a passphrase, so loading it prompts for nothing, and the address
    // goes in subjectAltName, where clients look for it. If any step fails the constructor returns
    // early and Port() stays 0.
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), dir + QStringLiteral("/clau.pem"),
                   QStringLiteral("-out"), dir + QStringLiteral("/cert.pem")});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        return;
    QFile g(dir + QStringLiteral("/guio.json"));
    if (!g.open(QIODevice::WriteOnly))
        return;
    g.write(guio);
    g.close();
    fServidor.start(testsupport::DebianPython(),
                    {testsupport::SourceDir() + QStringLiteral("/tests/devices/servidor_tarja_urbana.py"),
                     dir + QStringLiteral("/cert.pem"), dir + QStringLiteral("/clau.pem"), dir + QStringLiteral("/guio.json"),
                     dir + QStringLiteral("/peticions.log")});
    // Blocks until the child prints its port as the first line; text that is no number gives 0.
    if (fServidor.waitForReadyRead(15000))
        fPort = fServidor.readLine().trimmed().toInt();
}

ServeiTarjaUrbana::~ServeiTarjaUrbana()
{
    fServidor.kill();
    fServidor.waitForFinished(3000);
}

QList<QJsonObject> ServeiTarjaUrbana::Peticions() const
{
    // The log is read afresh on each call. Blank lines, such as the piece after the last line
    // break, are skipped, and a line that is not a JSON object becomes an empty one.
    QList<QJsonObject> r;
    QFile f(fDir + QStringLiteral("/peticions.log"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& l : f.readAll().split('\n'))
            if (!l.trimmed().isEmpty())
                r << QJsonDocument::fromJson(l).object();
    return r;
}

}  // namespace testsupport
