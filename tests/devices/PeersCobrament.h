#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

class QTemporaryDir;

namespace testsupport {

// What a payment peer does with one request.
struct AccioPeer {
    QByteArray Resposta;      // written back (nothing when empty)
    bool Tanca = true;        // closes the connection afterwards
    bool Silenci = false;     // answers nothing and keeps the connection open
};

// A payment service on 127.0.0.1 in a thread of its own. It accepts connection after
// connection; on each it reads a request of exactly `mida` bytes (0: whatever arrives until
// 100 ms pass without more) and acts as Accio(request) says.
class PeerPagament {
public:
    PeerPagament(int mida, std::function<AccioPeer(const QByteArray&)> accio);
    ~PeerPagament();
    quint16 Port() const { return fPort; }
    QList<QByteArray> Peticions() const;

private:
    int fMida;
    std::function<AccioPeer(const QByteArray&)> fAccio;
    std::atomic<bool> fAtura{false};
    std::atomic<quint16> fPort{0};
    mutable std::mutex fMutex;
    QList<QByteArray> fPeticions;
    std::thread fFil;
};

// A free TCP port of 127.0.0.1 with nothing listening on it (a refused connection).
quint16 PortTancat();

// The cash machine of the file exchange: watches the request folder for `nom`.txt and answers
// in the answer folder with `nom` + extensio (".OK", ".KO") holding `contingut`; an empty
// extension never answers. It records the request file's content.
class CaixoFitxers {
public:
    CaixoFitxers(const QString& peticio, const QString& resposta, const QString& nom, const QString& extensio,
                 const QByteArray& contingut);
    ~CaixoFitxers();
    QByteArray Peticio() const;

private:
    std::atomic<bool> fAtura{false};
    mutable std::mutex fMutex;
    QByteArray fPeticio;
    std::thread fFil;
};

// The city-card service over HTTPS on 127.0.0.1: python3's http.server with ssl, run from
// tests/devices/servidor_tarja_urbana.py with a self-signed certificate that openssl makes in
// `dir`, answering each "METHOD path" as `guio` (JSON) says and logging every request.
class ServeiTarjaUrbana {
public:
    ServeiTarjaUrbana(const QString& dir, const QByteArray& guio);
    ~ServeiTarjaUrbana();
    int Port() const { return fPort; }
    QString Ca() const { return fDir + QStringLiteral("/cert.pem"); }
    QList<QJsonObject> Peticions() const;

private:
    QString fDir;
    QProcess fServidor;
    int fPort = 0;
};

}  // namespace testsupport
