#pragma once
// A Firebird server login of a test's own (for tests linking quorva_core): made through the test
// server's administrator with the right to create databases, and dropped at the end. What the
// server keeps with a login (the installation it belongs to) is then the test's alone, whatever
// other tests and checkouts run on the shared server meanwhile.
#include "Z72.Core.Data.h"
#include "Z72.Core.DriverFirebird.h"
#include "Z72.Core.ServerSettings.h"
#include "Z72.Util.Text.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <unistd.h>

namespace testsupport {

class LoginFirebirdPropi {
public:
    // ipAdministrador: the test server's address with its administrator (server, char 1, user, char 1,
    // stored password).
    explicit LoginFirebirdPropi(const QString& ipAdministrador)
        : fIPAdministrador(ipAdministrador)
    {
        fNom = QStringLiteral("CAJA_") + QString::number(::getpid()) + u'_'
               + QString::number(QRandomGenerator::global()->bounded(1000000));
        fClau = QString::number(QRandomGenerator::global()->generate64(), 36);
        dal::Connection c;
        PosaParametresConnexioRutaServidor(c, fIPAdministrador, fDir.filePath(QStringLiteral("USUARIOS.GDB")));
        if (!c.CreateDatabase() || !c.ExecSQL(QStringLiteral("CREATE USER ") + fNom + QStringLiteral(" PASSWORD ")
                                              + dal::QuoteString(fClau) + QStringLiteral(" USING PLUGIN Srp"))
            || !c.ExecSQL(QStringLiteral("GRANT CREATE DATABASE TO USER ") + fNom) || !c.Commit()) {
            fError = c.LastError().message;
            return;
        }
        c.Close();
        fIP = ComposaIPServidor(DonaCampN(ipAdministrador, 1, QString(QChar(1))), fNom, fClau);
    }
    ~LoginFirebirdPropi()
    {
        dal::Connection c;
        PosaParametresConnexioRutaServidor(c, fIPAdministrador, fDir.filePath(QStringLiteral("USUARIOS.GDB")));
        if (c.Open()) {
            if (!fIP.isEmpty())
                c.ExecSQL(QStringLiteral("DROP USER ") + fNom + QStringLiteral(" USING PLUGIN Srp"));
            c.Commit();
            c.DropDatabase();
        }
    }
    LoginFirebirdPropi(const LoginFirebirdPropi&) = delete;
    LoginFirebirdPropi& operator=(const LoginFirebirdPropi&) = delete;

    // The server address with this login; empty when it could not be made (Error says why).
    const QString& IP() const { return fIP; }
    const QString& Nom() const { return fNom; }
    const QString& Clau() const { return fClau; }
    const QString& Error() const { return fError; }

private:
    QTemporaryDir fDir;
    QString fIPAdministrador;
    QString fNom, fClau, fIP, fError;
};

}  // namespace testsupport
