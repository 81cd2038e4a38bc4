#include "MotorsProva.h"
#include "TestSupport.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DriverMySQL.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SenyalsTancament.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <csignal>
#include <iostream>
#include <string>

// Logical locks between workstations. The second workstation is this test program run again as
// a child process (LockWorkstation.Holder, registered only in the child): it opens the same
// company, takes a lock and holds it until told to release, or until it is killed.

namespace {

using motorsprova::Motor;

const char* const VarMotor = "QUORVA_LOCK_MOTOR";
const char* const VarIP = "QUORVA_LOCK_IP";
const char* const VarArrel = "QUORVA_LOCK_ARREL";
const char* const VarId = "QUORVA_LOCK_ID";
const char* const VarDatos = "QUORVA_LOCK_DATOS";
// Set: the workstation waits for a signal instead of stdin; "1" closes on it, "2" keeps asking.
const char* const VarSenyal = "QUORVA_LOCK_SENYAL";

const QString SenseTitular = QString(QChar(1));

// Opens the common database and company KD 2019/1 in the main context, as a workstation does.
::testing::AssertionResult ObraEmpresa(tZ72GLOB& glob, Motor motor, const QString& ip)
{
    tZ72DadesDeThread& context = *glob.ThreadPrincipal;
    context.Engine = motor == Motor::MySQL ? te_MySql : te_FireBird;
    context.IPServidor = ip;
    context.InicialitzaDefinicioTaules(QString(), true);
    context.SetLUsuari("X");
    if (!context.ObraBDComu() || !context.ConnexioComu().Connected())
        return ::testing::AssertionFailure() << "common database: " << context.ConnexioComu().LastError().message.toStdString();
    if (!context.ObraBDEmpresaDeterminada("KD", "2019", "1", context.ConnexioEmpresa()))
        return ::testing::AssertionFailure() << "company: " << context.ConnexioEmpresa().LastError().message.toStdString();
    context.EstableixEmpresaActual("2019", "1");
    return ::testing::AssertionSuccess();
}

// The second workstation: takes the lock of the environment, says so on stdout, then releases
// on "ALLIBERA" and ends at the end of stdin.
class EstacioTitular : public ::testing::Test {
    void EsperaSenyal(tZ72GLOB& glob);

public:
    void TestBody() override
    {
        testsupport::TempInstallRoot arrelPropia;
        SetInstallRoot(qEnvironmentVariable(VarArrel));
        tZ72GLOBInstancia glob;
        ASSERT_TRUE(ObraEmpresa(*glob, Motor(qEnvironmentVariableIntValue(VarMotor)), qEnvironmentVariable(VarIP)));
        if (qEnvironmentVariableIsSet(VarSenyal)) {
            EsperaSenyal(*glob);
            return;
        }
        tZ72BDLock lock;
        const bool pres = lock.Get_Lock(qEnvironmentVariable(VarId), tZ72BD_Empresa, qEnvironmentVariable(VarDatos));
        std::cout << (pres ? "ESTACIO:PRES" : "ESTACIO:REFUSAT") << std::endl;
        for (std::string linia; std::getline(std::cin, linia);) {
            if (linia == "ALLIBERA") {
                lock.Release_Lock();
                std::cout << "ESTACIO:ALLIBERAT" << std::endl;
            }
        }
    }
};

// Holds the lock in the event loop, as the program does, until a signal asks the close: then
// the lock goes with its owner and the company is closed; "2" refuses the close (a window that
// asks the user), so that only a second signal ends the process.
void EstacioTitular::EsperaSenyal(tZ72GLOB& glob)
{
    auto lock = std::make_unique<tZ72BDLock>();
    ASSERT_TRUE(lock->Get_Lock(qEnvironmentVariable(VarId), tZ72BD_Empresa, qEnvironmentVariable(VarDatos)));
    const bool tanca = qEnvironmentVariable(VarSenyal) == "1";
    tZ72SenyalsTancament senyals([tanca](int senyal) {
        std::cout << "ESTACIO:TANCANT " << senyal << std::endl;
        if (tanca)
            QCoreApplication::quit();
    });
    std::cout << "ESTACIO:PRES" << std::endl;
    QCoreApplication::exec();
    lock.reset();
    glob.ThreadPrincipal->TancaBDEmpresa();
    glob.ThreadPrincipal->TancaBDComu();
    std::cout << "ESTACIO:TANCAT" << std::endl;
}

const bool EstacioRegistrada = [] {
    if (qEnvironmentVariableIsSet(VarMotor))
        ::testing::RegisterTest("LockWorkstation", "Holder", nullptr, nullptr, __FILE__, __LINE__,
                                []() -> ::testing::Test* { return new EstacioTitular; });
    return true;
}();

// The locks on each engine: company KD 2019/1 with its lock table, and a lock table of a
// second module code.
class Bloquejos : public motorsprova::EntornMotor {
protected:
    void SetUp() override
    {
        PreparaContext();
        if (IsSkipped() || HasFatalFailure())
            return;
        {
            dal::Connection c;
            ASSERT_TRUE(context.DonaDriver()->Driver_CreaBDEmpresa(ip, "KD", "2019", "1", "C", c));
            ASSERT_TRUE(c.ExecSQL("CREATE TABLE KDBLQ (B_ID VARCHAR(16) NOT NULL PRIMARY KEY, B_DATOS VARCHAR(16))"));
            ASSERT_TRUE(c.ExecSQL("CREATE TABLE XXBLQ (B_ID VARCHAR(16) NOT NULL PRIMARY KEY, B_DATOS VARCHAR(16))"));
        }
        ASSERT_TRUE(ObraEmpresa(*glob, GetParam(), ip));
    }

    void TearDown() override
    {
        for (auto& p : estacions) {
            p->kill();
            p->waitForFinished();
        }
        estacions.clear();
        if (GetParam() != Motor::MySQL)
            return;
        context.TancaBDEmpresa();
        context.TancaBDComu();
        motorsprova::EsborraBasesMySQL(ip);
    }

    // Starts a second workstation that takes lock id with holder datos; answers whether it took it.
    QProcess* ObreEstacio(const QString& id, const QString& datos, const QString& senyal = {})
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(VarMotor, QString::number(int(GetParam())));
        env.insert(VarIP, ip);
        env.insert(VarArrel, root.path());
        env.insert(VarId, id);
        env.insert(VarDatos, datos);
        if (!senyal.isEmpty())
            env.insert(VarSenyal, senyal);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=LockWorkstation.Holder"});
        estacions.push_back(std::move(p));
        return estacions.back().get();
    }

    // The next "ESTACIO:" line of a workstation; empty when it ended first.
    static QString Resposta(QProcess* p)
    {
        for (;;) {
            while (p->canReadLine()) {
                const QString linia = QString::fromUtf8(p->readLine()).trimmed();
                if (linia.startsWith("ESTACIO:"))
                    return linia.mid(8);
            }
            if (!p->waitForReadyRead(60000))
                return QString();
        }
    }

    // Tries the lock from this workstation until it is taken, for a server that has still to
    // notice a dead client; false when it never is.
    bool EsperaBloqueig(tZ72BDLock& lock, const QString& id)
    {
        const QDeadlineTimer limit(30000);
        while (!lock.Get_Lock(id, tZ72BD_Empresa, "B")) {
            if (limit.hasExpired())
                return false;
            QThread::msleep(100);
        }
        return true;
    }

    std::vector<std::unique_ptr<QProcess>> estacions;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Engines, Bloquejos, MOTORS_PROVA);

TEST_P(Bloquejos, SecondWorkstationIsRefusedAtOnceWithTheHolderUntilRelease)
{
    if (GetParam() == Motor::FirebirdIncrustat)
        GTEST_SKIP() << "the embedded engine serves one workstation";
    // Id and holder with an apostrophe travel as values.
    QProcess* a = ObreEstacio("USU=O'NEIL", "O'NEIL");
    ASSERT_EQ(Resposta(a), "PRES");

    tZ72BDLock lock;
    EXPECT_FALSE(lock.Get_Lock("USU=O'NEIL", tZ72BD_Empresa, "B"));
    EXPECT_FALSE(lock.HiHaAlgunBloqueig());
    EXPECT_EQ(lock.Get_QuiBloqueja("USU=O'NEIL", tZ72BD_Empresa), "O'NEIL");
    // Another object is free to take.
    EXPECT_TRUE(lock.Get_Lock("USU=O'NEILL", tZ72BD_Empresa, "B"));
    lock.Release_Lock();

    a->write("ALLIBERA\n");
    ASSERT_EQ(Resposta(a), "ALLIBERAT");
    EXPECT_EQ(lock.Get_QuiBloqueja("USU=O'NEIL", tZ72BD_Empresa), "");
    ASSERT_TRUE(lock.Get_Lock("USU=O'NEIL", tZ72BD_Empresa, "B"));
    EXPECT_TRUE(lock.HiHaAlgunBloqueig());
    EXPECT_EQ(lock.Get_QuiBloqueja("USU=O'NEIL", tZ72BD_Empresa), "B");

    // Now the other workstation is the one refused.
    QProcess* b = ObreEstacio("USU=O'NEIL", "C");
    EXPECT_EQ(Resposta(b), "REFUSAT");
    lock.Release_Lock();
    EXPECT_FALSE(lock.HiHaAlgunBloqueig());
    EXPECT_EQ(lock.Get_QuiBloqueja("USU=O'NEIL", tZ72BD_Empresa), "");
}

TEST_P(Bloquejos, KilledHolderFreesTheLock)
{
    if (GetParam() == Motor::FirebirdIncrustat)
        GTEST_SKIP() << "the embedded engine serves one workstation";
    QProcess* a = ObreEstacio("cap=15", "A");
    ASSERT_EQ(Resposta(a), "PRES");
    tZ72BDLock lock;
    EXPECT_FALSE(lock.Get_Lock("cap=15", tZ72BD_Empresa, "B"));
    a->kill();
    a->waitForFinished();
    EXPECT_TRUE(EsperaBloqueig(lock, "cap=15"));
    // Rows the dead workstation left are taken over.
    EXPECT_EQ(lock.Get_QuiBloqueja("cap=15", tZ72BD_Empresa), "B");
}

// SIGTERM, SIGINT and SIGHUP reach the program's close even though the Firebird client put its
// own handlers in place when it attached: the workstation ends normally (exit 0) and its lock
// is free, its holder gone. A second signal while the close waits ends the process at once.
TEST_P(Bloquejos, ASignalClosesTheWorkstationNormallyAndASecondEndsItAtOnce)
{
    const bool incrustat = GetParam() == Motor::FirebirdIncrustat;
    // A workstation holding id, sent one signal; it has started its close when this returns.
    // The embedded engine serves one process at a time: this one steps aside meanwhile.
    auto senyala = [&](const char* id, const char* mode, int senyal) -> QProcess* {
        if (incrustat) {
            context.TancaBDEmpresa();
            context.TancaBDComu();
        }
        QProcess* p = ObreEstacio(id, "A", mode);
        EXPECT_EQ(Resposta(p), "PRES");
        EXPECT_EQ(::kill(pid_t(p->processId()), senyal), 0);
        EXPECT_EQ(Resposta(p), QStringLiteral("TANCANT %1").arg(senyal));
        return p;
    };
    auto acaba = [&](QProcess* p) {
        EXPECT_TRUE(p->waitForFinished(60000));
        if (incrustat) {
            EXPECT_TRUE(ObraEmpresa(*glob, GetParam(), ip));
        }
    };
    for (const int senyal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(senyal);
        QProcess* a = senyala("cap=15", "1", senyal);
        EXPECT_EQ(Resposta(a), "TANCAT");
        acaba(a);
        EXPECT_EQ(a->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(a->exitCode(), 0);
        tZ72BDLock lock;
        EXPECT_EQ(lock.Get_QuiBloqueja("cap=15", tZ72BD_Empresa), "");
        EXPECT_TRUE(lock.Get_Lock("cap=15", tZ72BD_Empresa, "B"));
    }

    QProcess* b = senyala("cap=16", "2", SIGTERM);
    EXPECT_EQ(::kill(pid_t(b->processId()), SIGTERM), 0);
    acaba(b);
    EXPECT_EQ(b->exitStatus(), QProcess::CrashExit);
}

TEST_P(Bloquejos, HoldingObjectRefusesAnyOtherAcquisition)
{
    tZ72BDLock lock;
    ASSERT_TRUE(lock.Get_Lock("cap=15", tZ72BD_Empresa, "A"));
    EXPECT_EQ(lock.LockedID(), "cap=15");
    EXPECT_FALSE(lock.Get_Lock("cap=15", tZ72BD_Empresa, "Z"));
    EXPECT_FALSE(lock.Get_Lock("cap=16", tZ72BD_Empresa, "Z"));
    EXPECT_EQ(lock.LockedID(), "cap=15");
    EXPECT_EQ(lock.Get_QuiBloqueja("cap=15", tZ72BD_Empresa), "A");

    // A second object of the same workstation is refused on every engine (a MySQL named lock
    // belongs to the session, which both objects share, so the program keeps count itself),
    // and its refusal leaves the first one's lock in place.
    tZ72BDLock segon;
    EXPECT_FALSE(segon.Get_Lock("cap=15", tZ72BD_Empresa, "Z"));
    segon.Release_Lock();
    EXPECT_TRUE(lock.HiHaAlgunBloqueig());
    EXPECT_EQ(lock.Get_QuiBloqueja("cap=15", tZ72BD_Empresa), "A");
    {
        tZ72BDLock tercer;
        ASSERT_TRUE(tercer.Get_Lock("cap=17", tZ72BD_Empresa, "B"));
    }  // its destructor frees it for the next one
    tZ72BDLock quart;
    EXPECT_TRUE(quart.Get_Lock("cap=17", tZ72BD_Empresa, "B"));
    quart.Release_Lock();

    lock.Release_Lock();
    EXPECT_TRUE(segon.Get_Lock("cap=15", tZ72BD_Empresa, "Z"));
    segon.Release_Lock();
    EXPECT_FALSE(lock.HiHaAlgunBloqueig());
    EXPECT_TRUE(lock.LockedID().isEmpty());
    // Releasing again does nothing.
    lock.Release_Lock();
    EXPECT_FALSE(lock.HiHaAlgunBloqueig());
    ASSERT_TRUE(lock.Get_Lock("cap=16", tZ72BD_Empresa, "A"));
}

TEST_P(Bloquejos, HolderRowsOnlyWithAHolderAndModuleKD)
{
    struct Cas {
        const char* modul;
        QString titular;
        QString esperat;
    };
    const Cas casos[] = {
        {"KD", "PEPE", "PEPE"},
        {"KD", SenseTitular, ""},
        {"XX", "PEPE", ""},
    };
    for (const Cas& cas : casos) {
        SCOPED_TRACE(cas.modul + (" " + cas.titular).toStdString());
        glob->SetPrograma2(cas.modul);
        tZ72BDLock lock;
        ASSERT_TRUE(lock.Get_Lock("CLI=7", tZ72BD_Empresa, cas.titular));
        EXPECT_EQ(lock.Get_QuiBloqueja("CLI=7", tZ72BD_Empresa), cas.esperat);
        lock.Release_Lock();
    }
    glob->SetPrograma2("KD");
    // With no holder recorded, a holder row left behind is what is read.
    ASSERT_TRUE(context.ConnexioEmpresa().ExecSQL("INSERT INTO KDBLQ (B_ID,B_DATOS) VALUES ('*CLI=7','VELL')"));
    tZ72BDLock lock;
    ASSERT_TRUE(lock.Get_Lock("CLI=7", tZ72BD_Empresa, SenseTitular));
    EXPECT_EQ(lock.Get_QuiBloqueja("CLI=7", tZ72BD_Empresa), "VELL");
}

TEST_P(Bloquejos, ProgramCommonLocks)
{
    tZ72BDLock lock;
    ASSERT_TRUE(lock.Get_Lock("USU=X", tZ72BD_ComuPrograma, SenseTitular));
    EXPECT_TRUE(lock.HiHaAlgunBloqueig());
    tZ72BDLock segon;
    // One holder per process as well, on every engine.
    EXPECT_FALSE(segon.Get_Lock("USU=X", tZ72BD_ComuPrograma, SenseTitular));
    segon.Release_Lock();
    lock.Release_Lock();
    EXPECT_FALSE(lock.HiHaAlgunBloqueig());

    // The product that keeps no program-wide locks: true, nothing held, nothing to release.
    glob->SetPrograma("JOVRASTE");
    tZ72BDLock jovraste;
    EXPECT_TRUE(jovraste.Get_Lock("USU=X", tZ72BD_ComuPrograma, SenseTitular));
    EXPECT_FALSE(jovraste.HiHaAlgunBloqueig());
    jovraste.Release_Lock();
    EXPECT_FALSE(jovraste.HiHaAlgunBloqueig());
}

TEST_P(Bloquejos, OtherDatabaseKindsAreRefused)
{
    tZ72BDLock lock;
    EXPECT_EQ(motorsprova::Error([&] { lock.Get_Lock("A=1", tZ72BD_Temporal, "X"); }), "Tipo BD no aceptado para bloqueo");
    EXPECT_EQ(motorsprova::Error([&] { lock.Get_QuiBloqueja("A=1", tZ72BD_ComuPrograma); }),
              "Tipo BD no aceptado para bloqueo");
    EXPECT_FALSE(lock.HiHaAlgunBloqueig());
}

TEST_P(Bloquejos, ServerWideNameCarriesCompanyOrProduct)
{
    // The test's MySQL address shares the server under prefixes of its own, which lead the name.
    const QString servidor = DonaCampN(ip, 1, QString(QChar(1)));
    const QString prefix = DonaPrefixBD(servidor);
    EXPECT_EQ(prefix.isEmpty(), GetParam() != Motor::MySQL);
    EXPECT_EQ(tZ72BDLock::DonaNomBloqueig("cap=15", tZ72BD_Empresa), prefix + "KD_2019_0001#cap=15");
    EXPECT_EQ(tZ72BDLock::DonaNomBloqueig("USU=X", tZ72BD_ComuPrograma),
              prefix + DonaPrefixBDComu(servidor) + "VQ#USU=X");
    // A server of one installation: the plain name.
    context.IPServidor = "servidor";
    EXPECT_EQ(tZ72BDLock::DonaNomBloqueig("cap=15", tZ72BD_Empresa), "KD_2019_0001#cap=15");
    context.IPServidor = ip;
}

TEST_P(Bloquejos, LostMySQLConnectionMeansTheLockIsGone)
{
    if (GetParam() != Motor::MySQL)
        GTEST_SKIP() << "a Firebird lock lives in its transaction";
    tZ72BDLock lock;
    ASSERT_TRUE(lock.Get_Lock("cap=15", tZ72BD_Empresa, "A"));
    ASSERT_TRUE(lock.HiHaAlgunBloqueig());
    qint64 sessio = 0;
    {
        dal::Query q(context.ConnexioEmpresa(), "SELECT CONNECTION_ID()");
        ASSERT_TRUE(q.Open());
        sessio = q.Value(0).toLongLong();
    }
    dal::Connection altra;
    altra.Params() = context.ConnexioEmpresa().Params();
    ASSERT_TRUE(altra.Open());
    ASSERT_TRUE(altra.ExecSQL(QString("KILL %1").arg(sessio)));

    EXPECT_FALSE(lock.HiHaAlgunBloqueig());
    EXPECT_TRUE(lock.LockedID().isEmpty());
    EXPECT_NO_THROW(lock.Release_Lock());
    // Another session takes it, and a new attempt on the dead link is reported, not answered.
    dal::Query q(altra, "SELECT GET_LOCK(:id,0)");
    q.SetParam("id", tZ72BDLock::DonaNomBloqueig("cap=15", tZ72BD_Empresa));
    ASSERT_TRUE(q.Open());
    EXPECT_EQ(q.Value(0).toInt(), 1);
    q.Close();
    EXPECT_THROW(lock.Get_Lock("cap=15", tZ72BD_Empresa, "A"), Exception);
    EXPECT_FALSE(lock.HiHaAlgunBloqueig());
}
