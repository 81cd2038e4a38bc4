#include "MotorsProva.h"
#include "ProcesFill.h"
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
// a child process (body LockHolder): it opens the same company, takes a lock and holds it until
// told to release, or until it is killed.

namespace {

using motorsprova::Motor;

// The values the parent passes to the workstation.
const QString VarMotor = QStringLiteral("MOTOR");
const QString VarIP = QStringLiteral("IP");
const QString VarArrel = QStringLiteral("ARREL");
const QString VarId = QStringLiteral("ID");
const QString VarDatos = QStringLiteral("DATOS");
// Set: the workstation waits for a signal instead of stdin; "1" closes on it, "2" keeps asking.
const QString VarSenyal = QStringLiteral("SENYAL");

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

// Holds the lock in the event loop, as the program does, until a signal asks the close: then
// the lock goes with its owner and the company is closed; "2" refuses the close (a window that
// asks the user), so that only a second signal ends the process.
void EsperaSenyal(tZ72GLOB& glob)
{
    auto lock = std::make_unique<tZ72BDLock>();
    ASSERT_TRUE(lock->Get_Lock(testsupport::ValorFill(VarId), tZ72BD_Empresa, testsupport::ValorFill(VarDatos)));
    const bool tanca = testsupport::ValorFill(VarSenyal) == "1";
    tZ72SenyalsTancament senyals([tanca](int senyal) {
        testsupport::DiuAlPare(QStringLiteral("TANCANT %1").arg(senyal));
        if (tanca)
            QCoreApplication::quit();
    });
    testsupport::DiuAlPare("PRES");
    QCoreApplication::exec();
    lock.reset();
    glob.ThreadPrincipal->TancaBDEmpresa();
    glob.ThreadPrincipal->TancaBDComu();
    testsupport::DiuAlPare("TANCAT");
}

}  // namespace

// The second workstation: takes the lock the parent names, says so, then releases on "ALLIBERA"
// and ends when the parent closes its input.
QUORVA_FILL(LockHolder)
{
    testsupport::TempInstallRoot arrelPropia;
    SetInstallRoot(testsupport::ValorFill(VarArrel));
    tZ72GLOBInstancia glob;
    ASSERT_TRUE(ObraEmpresa(*glob, Motor(testsupport::ValorFill(VarMotor).toInt()), testsupport::ValorFill(VarIP)));
    if (!testsupport::ValorFill(VarSenyal).isEmpty()) {
        EsperaSenyal(*glob);
        return;
    }
    tZ72BDLock lock;
    const bool pres = lock.Get_Lock(testsupport::ValorFill(VarId), tZ72BD_Empresa, testsupport::ValorFill(VarDatos));
    testsupport::DiuAlPare(pres ? "PRES" : "REFUSAT");
    for (QString linia = testsupport::LiniaDelPare(); !linia.isEmpty(); linia = testsupport::LiniaDelPare()) {
        if (linia == "ALLIBERA") {
            lock.Release_Lock();
            testsupport::DiuAlPare("ALLIBERAT");
        }
    }
}

namespace {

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
        estacions.clear();
        if (GetParam() != Motor::MySQL)
            return;
        context.TancaBDEmpresa();
        context.TancaBDComu();
        motorsprova::EsborraBasesMySQL(ip);
    }

    // Starts a second workstation that takes lock id with holder datos; answers whether it took it.
    testsupport::ProcesFill* ObreEstacio(const QString& id, const QString& datos, const QString& senyal = {})
    {
        QMap<QString, QString> valors{{VarMotor, QString::number(int(GetParam()))},
                                      {VarIP, ip},
                                      {VarArrel, root.path()},
                                      {VarId, id},
                                      {VarDatos, datos}};
        if (!senyal.isEmpty())
            valors.insert(VarSenyal, senyal);
        estacions.push_back(std::make_unique<testsupport::ProcesFill>(QStringLiteral("LockHolder"), valors));
        return estacions.back().get();
    }

    // The next line of a workstation; empty when it ended first.
    static QString Resposta(testsupport::ProcesFill* p) { return p->Resposta(60000); }

    // Tries the lock from this workstation until it is taken, for a server that has still to
    // notice a dead client; false when it never is.
    [[nodiscard]] bool EsperaBloqueig(tZ72BDLock& lock, const QString& id)
    {
        const QDeadlineTimer limit(30000);
        while (!lock.Get_Lock(id, tZ72BD_Empresa, "B")) {
            if (limit.hasExpired())
                return false;
            QThread::msleep(100);
        }
        return true;
    }

    std::vector<std::unique_ptr<testsupport::ProcesFill>> estacions;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Engines, Bloquejos, MOTORS_PROVA);

// A MySQL lock lives in its session, not in a transaction.
class BloquejosMySQL : public Bloquejos {};
INSTANTIATE_TEST_SUITE_P(Engines, BloquejosMySQL, MOTORS_PROVA_MYSQL);

// Two workstations holding locks at once: on the servers only, as the embedded engine serves one.
class BloquejosEntreEstacions : public Bloquejos {};
INSTANTIATE_TEST_SUITE_P(Servers, BloquejosEntreEstacions,
                         ::testing::Values(motorsprova::Motor::FirebirdServidor, motorsprova::Motor::MySQL),
                         motorsprova::NomMotor);

TEST_P(BloquejosEntreEstacions, SecondWorkstationIsRefusedAtOnceWithTheHolderUntilRelease)
{
    // Id and holder with an apostrophe travel as values.
    testsupport::ProcesFill* a = ObreEstacio("USU=O'NEIL", "O'NEIL");
    ASSERT_EQ(Resposta(a), "PRES");

    tZ72BDLock lock;
    EXPECT_FALSE(lock.Get_Lock("USU=O'NEIL", tZ72BD_Empresa, "B"));
    EXPECT_FALSE(lock.HiHaAlgunBloqueig());
    EXPECT_EQ(lock.Get_QuiBloqueja("USU=O'NEIL", tZ72BD_Empresa), "O'NEIL");
    // Another object is free to take.
    EXPECT_TRUE(lock.Get_Lock("USU=O'NEILL", tZ72BD_Empresa, "B"));
    lock.Release_Lock();

    a->Envia("ALLIBERA");
    ASSERT_EQ(Resposta(a), "ALLIBERAT");
    EXPECT_EQ(lock.Get_QuiBloqueja("USU=O'NEIL", tZ72BD_Empresa), "");
    ASSERT_TRUE(lock.Get_Lock("USU=O'NEIL", tZ72BD_Empresa, "B"));
    EXPECT_TRUE(lock.HiHaAlgunBloqueig());
    EXPECT_EQ(lock.Get_QuiBloqueja("USU=O'NEIL", tZ72BD_Empresa), "B");

    // Now the other workstation is the one refused.
    testsupport::ProcesFill* b = ObreEstacio("USU=O'NEIL", "C");
    EXPECT_EQ(Resposta(b), "REFUSAT");
    lock.Release_Lock();
    EXPECT_FALSE(lock.HiHaAlgunBloqueig());
    EXPECT_EQ(lock.Get_QuiBloqueja("USU=O'NEIL", tZ72BD_Empresa), "");
}

TEST_P(BloquejosEntreEstacions, KilledHolderFreesTheLock)
{
    testsupport::ProcesFill* a = ObreEstacio("cap=15", "A");
    ASSERT_EQ(Resposta(a), "PRES");
    tZ72BDLock lock;
    EXPECT_FALSE(lock.Get_Lock("cap=15", tZ72BD_Empresa, "B"));
    a->Mata();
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
    auto senyala = [&](const char* id, const char* mode, int senyal) -> testsupport::ProcesFill* {
        if (incrustat) {
            context.TancaBDEmpresa();
            context.TancaBDComu();
        }
        testsupport::ProcesFill* p = ObreEstacio(id, "A", mode);
        EXPECT_EQ(Resposta(p), "PRES");
        EXPECT_EQ(::kill(pid_t(p->Pid()), senyal), 0);
        EXPECT_EQ(Resposta(p), QStringLiteral("TANCANT %1").arg(senyal));
        return p;
    };
    auto acaba = [&](testsupport::ProcesFill* p) {
        EXPECT_TRUE(p->EsperaFi(60000));
        if (incrustat) {
            EXPECT_TRUE(ObraEmpresa(*glob, GetParam(), ip));
        }
    };
    for (const int senyal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(senyal);
        testsupport::ProcesFill* a = senyala("cap=15", "1", senyal);
        EXPECT_EQ(Resposta(a), "TANCAT");
        acaba(a);
        EXPECT_EQ(a->Estat(), QProcess::NormalExit);
        EXPECT_EQ(a->Codi(), 0) << a->Sortida().toStdString();
        tZ72BDLock lock;
        EXPECT_EQ(lock.Get_QuiBloqueja("cap=15", tZ72BD_Empresa), "");
        EXPECT_TRUE(lock.Get_Lock("cap=15", tZ72BD_Empresa, "B"));
    }

    testsupport::ProcesFill* b = senyala("cap=16", "2", SIGTERM);
    EXPECT_EQ(::kill(pid_t(b->Pid()), SIGTERM), 0);
    acaba(b);
    EXPECT_EQ(b->Estat(), QProcess::CrashExit);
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

// The server ends the session that holds a lock: the lock is gone on the server with it, but the
// object keeps it (answering that it holds it, as the step that asks meets the dead link right
// after) and takes it back once the connection is open again, before anything else. Released on
// the dead link, it is let go: another session takes it, and a new attempt there is reported.
TEST_P(BloquejosMySQL, ALostMySQLConnectionKeepsTheLockToTakeItBack)
{
    tZ72BDLock lock;
    ASSERT_TRUE(lock.Get_Lock("cap=15", tZ72BD_Empresa, "A"));
    ASSERT_TRUE(lock.HiHaAlgunBloqueig());
    dal::Connection altra;
    altra.Params() = context.ConnexioEmpresa().Params();
    ASSERT_TRUE(altra.Open());
    const auto acabaSessio = [&] {
        qint64 sessio = 0;
        {
            dal::Query q(context.ConnexioEmpresa(), "SELECT CONNECTION_ID()");
            ASSERT_TRUE(q.Open());
            sessio = q.Value(0).toLongLong();
        }
        ASSERT_TRUE(altra.ExecSQL(QString("KILL %1").arg(sessio)));
        // KILL only flags the session: its named locks are let go when it leaves the process list.
        QDeadlineTimer limit(std::chrono::seconds(30));
        for (;;) {
            dal::Query q(altra, "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = :ID");
            q.SetParam("ID", sessio);
            ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
            if (q.Value(0).toLongLong() == 0)
                break;
            ASSERT_FALSE(limit.hasExpired()) << "session " << sessio << " still listed after KILL";
            q.Close();
            QThread::msleep(20);
        }
    };
    const auto lliure = [&] {
        dal::Query q(altra, "SELECT IS_FREE_LOCK(:id)");
        q.SetParam("id", tZ72BDLock::DonaNomBloqueig("cap=15", tZ72BD_Empresa));
        return q.Open() && q.Value(0).toInt() == 1;
    };
    ASSERT_NO_FATAL_FAILURE(acabaSessio());
    EXPECT_TRUE(lliure());
    EXPECT_TRUE(lock.HiHaAlgunBloqueig());
    EXPECT_EQ(lock.LockedID(), "cap=15");
    EXPECT_TRUE(lock.HiHaAlgunBloqueig());

    // Connected again: taken back.
    dal::Connection& empresa = context.ConnexioEmpresa();
    empresa.Close();
    ASSERT_TRUE(empresa.Open()) << empresa.LastError().message.toStdString();
    EXPECT_TRUE(tZ72BDLock::ReprenBloquejos().isEmpty());
    EXPECT_FALSE(lliure());
    EXPECT_TRUE(lock.HiHaAlgunBloqueig());

    // Lost again and released there: let go.
    ASSERT_NO_FATAL_FAILURE(acabaSessio());
    EXPECT_NO_THROW(lock.Release_Lock());
    EXPECT_TRUE(lock.LockedID().isEmpty());
    EXPECT_FALSE(lock.HiHaAlgunBloqueig());
    EXPECT_TRUE(tZ72BDLock::ReprenBloquejos().isEmpty());
    // Another session takes it, and a new attempt on the dead link is reported, not answered.
    dal::Query q(altra, "SELECT GET_LOCK(:id,0)");
    q.SetParam("id", tZ72BDLock::DonaNomBloqueig("cap=15", tZ72BD_Empresa));
    ASSERT_TRUE(q.Open());
    EXPECT_EQ(q.Value(0).toInt(), 1);
    q.Close();
    EXPECT_THROW(lock.Get_Lock("cap=15", tZ72BD_Empresa, "A"), Exception);
    EXPECT_FALSE(lock.HiHaAlgunBloqueig());
}
