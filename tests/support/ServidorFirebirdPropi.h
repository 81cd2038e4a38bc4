#pragma once
// A Firebird server of a test's own, on a free loopback port, run from the same server binaries as
// scripts/test-servers with a security database of its own (SYSDBA with the password given), so
// that a test may stop and start it again without touching the servers other tests share.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class ServidorFirebirdPropi {
public:
    explicit ServidorFirebirdPropi(const QString& parClauSysdba);
    ~ServidorFirebirdPropi();  // stopped
    ServidorFirebirdPropi(const ServidorFirebirdPropi&) = delete;
    ServidorFirebirdPropi& operator=(const ServidorFirebirdPropi&) = delete;

    // Starts it (with the security database made on the first start); false with Error() when
    // it does not listen within 30 seconds.
    bool Arrenca();
    // Stops it as an administrator does (SIGTERM, then waits for the process to end); every
    // session on it goes.
    bool Atura();
    bool Reinicia() { return Atura() && Arrenca(); }

    int Port() const { return fPort; }
    // "127.0.0.1/port", as a server field names it.
    QString Adreca() const { return QStringLiteral("127.0.0.1/") + QString::number(fPort); }
    QString Error() const { return fError; }
    // Whether this machine has the server binaries.
    static bool Disponible();

private:
    bool Prepara();
    QProcessEnvironment Entorn() const;

    QString fClau;
    QTemporaryDir fDir;
    int fPort = 0;
    bool fPreparat = false;
    QString fError;
    QProcess fProces;
};

}  // namespace testsupport
