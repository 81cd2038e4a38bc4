#include "MotorsProva.h"

#include "TestSupport.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DriverMySQL.h"
#include "Z72.Core.ServerSettings.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>
#include <atomic>

namespace motorsprova {

std::string NomMotor(const ::testing::TestParamInfo<Motor>& info)
{
    switch (info.param) {
    case Motor::FirebirdIncrustat: return "Embedded";
    case Motor::FirebirdServidor: return "Server";
    default: return "MySQL";
    }
}

bool AdrecaMotor(Motor motor, tZ72Engine& engine, QString& ip, QString* host)
{
    ip.clear();
    engine = motor == Motor::MySQL ? te_MySql : te_FireBird;
    if (motor == Motor::FirebirdIncrustat)
        return true;
    const bool mysql = motor == Motor::MySQL;
    const QString variable = mysql ? QStringLiteral("QUORVA_TEST_MYSQL") : QStringLiteral("QUORVA_TEST_FB");
    const QString h = testsupport::TestServer(variable);
    if (h.isEmpty())
        return false;
    if (host)
        *host = h;
    QString servidor = h;
    if (mysql) {
        static std::atomic<int> comptador{0};
        servidor = QStringLiteral("M%1X%2#").arg(QCoreApplication::applicationPid()).arg(++comptador) + h;
    }
    ip = ComposaIPServidor(servidor, testsupport::TestServer(variable + QStringLiteral("_USER")),
                           testsupport::TestServer(variable + QStringLiteral("_PASSWORD")));
    return true;
}

void EsborraBasesMySQL(const QString& ip)
{
    const QString prefix = DonaPrefixBD(DonaCampN(ip, 1, QString(QChar(1))));
    if (prefix.isEmpty())
        return;
    dal::Connection servidor;
    PosaParametresConnexioMySQL(servidor, ip, QString(), {});
    if (!servidor.Open())
        return;
    // A connection left in a transaction would hold a drop for good: wait a little at most.
    servidor.ExecSQL(QStringLiteral("SET SESSION lock_wait_timeout = 10"));
    QStringList noms;
    {
        dal::Query q(servidor, QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME LIKE :P"));
        q.SetParam(QStringLiteral("P"), prefix + QStringLiteral("Z72%"));
        if (q.Open())
            for (; !q.Eof(); q.Next())
                noms << q.Value(0).toString();
    }
    for (const QString& nom : std::as_const(noms))
        servidor.ExecSQL(QStringLiteral("DROP DATABASE ") + dal::QuoteMySqlIdentifier(nom));
}

}  // namespace motorsprova
