#pragma once
// A MariaDB server of a test's own, on a free loopback port, run from the same server binaries as
// scripts/test-servers with a data folder of its own and one login with every right, so that a test
// may stop and start it again without touching the servers other tests share.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class ServidorMariaDBPropi {
public:
    // The login the server is given on its first start.
    ServidorMariaDBPropi(const QString& parUsuari, const QString& parClau);
    ~ServidorMariaDBPropi();  // stopped
    ServidorMariaDBPropi(const ServidorMariaDBPropi&) = delete;
    ServidorMariaDBPropi& operator=(const ServidorMariaDBPropi&) = delete;

    // Starts it (with its data folder and login made on the first start); false with Error() when
    // it does not answer within 30 seconds.
    bool Arrenca();
    // Stops it as an administrator does (SIGTERM, then waits for the process to end); every
    // session on it goes.
    bool Atura();
    bool Reinicia() { return Atura() && Arrenca(); }

    // "127.0.0.1:port", as a server field names it.
    QString Adreca() const { return QStringLiteral("127.0.0.1:") + QString::number(fPort); }
    QString Error() const { return fError; }
    // Whether this machine has the server binaries.
    static bool Disponible();

private:
    bool Client(const QString& parSql, QString* parSortida = nullptr);

    QString fUsuari, fClau;
    QTemporaryDir fDir;
    QString fSocol;
    int fPort = 0;
    bool fPreparat = false;
    QString fError;
    QProcess fProces;
};

}  // namespace testsupport
