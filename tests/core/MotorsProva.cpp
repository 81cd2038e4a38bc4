/*
 * Supplies engine-parameterised tests with a server address and with checks that put every driver
 * through the same company-database work. AdrecaMotor turns a Motor into an engine and an address
 * string; PreparaContext loads both into the fixture's main context, while the checks hand the
 * address straight to the driver. The checks depend on databases the caller has prepared, so their
 * order matters: the lists expect company 2019/3, and the deletion expects it renamed to 2019/4.
 * On MySQL the prefix carried inside the address is also what EsborraBasesMySQL later uses to find
 * the databases to drop.
 */
#include "MotorsProva.h"

#include "TestSupport.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DriverMySQL.h"
#include "Z72.Core.ServerSettings.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>
#include <atomic>

namespace motorsprova {

// GoogleTest puts this in the test's name, so each result must be unique within a suite and hold
// only letters, digits or underscores.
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
    // An empty address is a valid result for the embedded engine, so callers must judge by the
    // return value, not by ip.
    ip.clear();
    engine = motor == Motor::MySQL ? te_MySql : te_FireBird;
    if (motor == Motor::FirebirdIncrustat)
        return true;
    const bool mysql = motor == Motor::MySQL;
    const QString variable = mysql ? QStringLiteral("QUORVA_TEST_MYSQL") : QStringLiteral("QUORVA_TEST_FB");
    const QString h = testsupport::TestServer(variable);
    if (h.isEmpty())
        return false;
    // Handed out before the MySQL prefix is added, so the caller gets the plain server name.
    if (host)
        *host = h;
    QString servidor = h;
    if (mysql) {
        // The process id separates test programs running side by side, the counter separates calls
        // within one: the second call in process 4321 for server db gives "M4321X2#db".
        static std::atomic<int> comptador{0};
        servidor = QStringLiteral("M%1X%2#").arg(QCoreApplication::applicationPid()).arg(++comptador) + h;
    }
    ip = ComposaIPServidor(servidor, testsupport::TestServer(variable + QStringLiteral("_USER")),
                           testsupport::TestServer(variable + QStringLiteral("_PASSWORD")));
    return true;
}

void EsborraBasesMySQL(const QString& ip)
{
    // Without a prefix the pattern below would be plain "Z72%" and would match unprefixed
    // databases on the server, hence the early return.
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
        // The names are gathered first and the query's scope ends before the drops run on the same
        // connection.
        dal::Query q(servidor, QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME LIKE :P"));
        q.SetParam(QStringLiteral("P"), prefix + QStringLiteral("Z72%"));
        if (q.Open())
            for (; !q.Eof(); q.Next())
                noms << q.Value(0).toString();
    }
    for (const QString& nom : std::as_const(noms))
        servidor.ExecSQL(QStringLiteral("DROP DATABASE ") + dal::QuoteMySqlIdentifier(nom));
}

QString Error(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const Exception& e) {
        // Only Exception is turned into text; anything else thrown passes through to the caller.
        return e.message();
    }
    return QString();
}

QString EntradaEmpresa(const char* any, const char* empresa)
{
    const QString sep(SeparadorLlistaDriver);
    // The separator after the company is part of the entry, so EntradaInfoEmpresa can append the
    // name directly.
    return QLatin1String(any) + sep + QLatin1String(empresa) + sep;
}

QString EntradaInfoEmpresa(const char* any, const char* empresa, const QString& nom, const char* estat)
{
    return EntradaEmpresa(any, empresa) + nom + SeparadorLlistaDriver + QLatin1String(estat);
}

void ComprovaLlistesEmpreses(tZ72BD_Driver& driver, const QString& ip, dal::Connection& comu)
{
    const QString e1901 = EntradaEmpresa("2019", "0001");
    const QString e1903 = EntradaEmpresa("2019", "0003");
    const QString e2001 = EntradaEmpresa("2020", "0001");
    EXPECT_EQ(driver.Driver_DonaLlistaExercicis(ip, "KD", "C", comu, ""), QStringList({"2019", "2020"}));
    // Company 3 exists only in 2019, so 2020 drops out. The filter must work both short ("3") and
    // padded ("0001").
    EXPECT_EQ(driver.Driver_DonaLlistaExercicis(ip, "KD", "C", comu, "3"), QStringList({"2019"}));
    EXPECT_EQ(driver.Driver_DonaLlistaExercicis(ip, "KD", "C", comu, "0001"), QStringList({"2019", "2020"}));
    EXPECT_EQ(driver.Driver_DonaLlistaExercicis(ip, "KD", "C", comu, "9"), QStringList());
    EXPECT_EQ(driver.Driver_DonaLlistaEmpreses(ip, "KD", "C", comu, ""), QStringList({e1901, e1903, e2001}));
    EXPECT_EQ(driver.Driver_DonaLlistaEmpreses(ip, "KD", "C", comu, "2019"), QStringList({e1901, e1903}));
    EXPECT_EQ(driver.Driver_DonaLlistaEmpreses(ip, "KD", "C", comu, "1999"), QStringList());
    EXPECT_THROW(driver.Driver_DonaLlistaEmpreses(ip, "K'D", "C", comu, ""), Exception);
    QStringList buida;
    driver.Driver_DonaInfoEmpreses(ip, "KD", "C", comu, buida);
    EXPECT_TRUE(buida.isEmpty());
}

void PosaNomEmpresa(tZ72BD_Driver& driver, const QString& ip, const char* any, const char* empresa,
                    const char* tipus, const QString& nom)
{
    dal::Connection c;
    driver.Driver_ObraBDEmpresa(ip, "KD", any, empresa, "C", c);
    ASSERT_TRUE(c.Connected()) << driver.DarrerError().toStdString();
    // A column type cannot be a bound parameter, so it goes into the statement text; the name is
    // bound.
    ASSERT_TRUE(c.ExecSQL(QStringLiteral("CREATE TABLE KDINI (I_ID INTEGER, I_EMPRESA %1)").arg(QLatin1String(tipus))))
        << c.LastError().message.toStdString();
    ASSERT_TRUE(c.ExecSQL("INSERT INTO KDINI VALUES (1, :N)", {{"N", nom}})) << c.LastError().message.toStdString();
}

void ComprovaConnexionsActives(tZ72BD_Driver& driver, const QString& ip, dal::Connection& a, dal::Connection& b)
{
    driver.Driver_ObraBDEmpresa(ip, "KD", "2019", "3", "C", a);
    ASSERT_TRUE(a.Connected()) << driver.DarrerError().toStdString();
    // Counted before b opens, since a alone must give 1.
    EXPECT_EQ(driver.Driver_DonaConnexionsActives(a, "KD", ip, "2019", "3", "C"), 1);
    driver.Driver_ObraBDEmpresa(ip, "KD", "2019", "3", "C", b);
    ASSERT_TRUE(b.Connected()) << driver.DarrerError().toStdString();
    EXPECT_EQ(driver.Driver_DonaConnexionsActives(a, "KD", ip, "2019", "3", "C"), 2);
}

void ComprovaEsborrat(tZ72BD_Driver& driver, const QString& ip, dal::Connection& comu)
{
    EXPECT_TRUE(driver.Driver_EsborraBDEmpresa(ip, "KD", "2019", "4", "C")) << driver.DarrerError().toStdString();
    // The same call again must fail, because the first one removed the database.
    EXPECT_FALSE(driver.Driver_EsborraBDEmpresa(ip, "KD", "2019", "4", "C"));
    EXPECT_FALSE(driver.Driver_EsborraBDEmpresa(ip, "KD", "", "1", "C"));
    EXPECT_EQ(driver.Driver_DonaLlistaEmpreses(ip, "KD", "C", comu, "2019"),
              QStringList({EntradaEmpresa("2019", "0001")}));
}

void ComprovaEmpresaInexistent(tZ72BD_Driver& driver, const QString& ip)
{
    dal::Connection cap;
    // Failure must show as a closed connection; an exception here would fail the test.
    driver.Driver_ObraBDEmpresa(ip, "KD", "2030", "1", "C", cap);
    EXPECT_FALSE(cap.Connected());
    EXPECT_EQ(driver.Driver_DonaConnexionsActives(cap, "KD", ip, "2030", "1", "C"), 0);
}

void EntornMotor::PreparaContext(const tZ72HookTaulesEmpresa& hook)
{
    if (!AdrecaMotor(GetParam(), context.Engine, ip)) {
        // The index 0 is a filler: NomMotor reads only the parameter.
        if (testsupport::UnderCI())
            FAIL() << "the test server of " << NomMotor({GetParam(), 0}) << " is not set: start scripts/test-servers";
        GTEST_SKIP() << "no test server (scripts/test-servers start)";
    }
    context.IPServidor = ip;
    // Registered before the table definitions are initialised below; an empty hook leaves glob as
    // it is.
    if (hook)
        glob->SetOnInicialitzaDefinicioTaulesEmpresa(hook);
    context.InicialitzaDefinicioTaules(QString(), true);
    context.SetLUsuari(QStringLiteral("X"));
    ASSERT_TRUE(context.ObraBDComu());
}

}  // namespace motorsprova
