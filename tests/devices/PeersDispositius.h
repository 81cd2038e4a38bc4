#pragma once
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QTemporaryDir;

namespace testsupport {

// A pseudo-terminal pair made by socat: the program opens Local(), the simulated device reads
// and writes Remote() (raw, no echo).
class ParellPty {
public:
    explicit ParellPty(const QString& dir);
    ~ParellPty();
    bool Preparat() const { return fFd >= 0; }
    QString Local() const { return fLocal; }
    // Reads exactly n bytes within ms milliseconds (fewer when time runs out).
    QByteArray Llegeix(int n, int ms = 3000);
    // Whatever arrives within ms milliseconds.
    QByteArray LlegeixTot(int ms = 300);
    void Escriu(const QByteArray& bytes);
    int Fd() const { return fFd; }

private:
    QProcess fSocat;
    QString fLocal, fRemot;
    int fFd = -1;
};

// "stty -F <path> -a" of a terminal.
QString Stty(const QString& path);

// A TCP peer on 127.0.0.1 in a thread of its own: it accepts one connection and answers each
// received line (CR LF or LF ended) with Resposta(line); an empty answer sends nothing.
class PeerTCP {
public:
    explicit PeerTCP(std::function<QByteArray(const QByteArray&)> resposta, bool perLinies = true);
    ~PeerTCP();
    quint16 Port() const { return fPort; }
    QList<QByteArray> Rebut() const;
    QByteArray RebutCru() const;

private:
    std::function<QByteArray(const QByteArray&)> fResposta;
    bool fPerLinies;
    std::atomic<bool> fAtura{false};
    std::atomic<quint16> fPort{0};
    mutable std::mutex fMutex;
    QList<QByteArray> fRebut;
    QByteArray fCru;
    std::thread fFil;
};

// Writes an .xls workbook with python3-xlwt: the first row the column names, then the rows.
bool EscriuLlibre(const QString& path, const QStringList& columnes, const QList<QStringList>& files);

}  // namespace testsupport
