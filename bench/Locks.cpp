// Taking and releasing one logical lock 10,000 times on each engine there is: the embedded
// Firebird engine, the Firebird server and the MySQL/MariaDB server of scripts/test-servers
// (addresses from the environment or the file named by QUORVA_TEST_ENV; an engine without
// server is left out). A cycle is a company lock with its holder recorded, then its release;
// the time per iteration is the time per cycle. Beside it, in the same run and on the same
// connection: the floor, the lock's row updated by its key and committed by one prepared
// statement (floor_update_us, and x_floor the cycle's time over it), and a refused lock, the same
// lock asked for while a second connection of the same company holds it (refused_us). It prints
// figures; it never fails.
#include "Z72.Core.BDLock.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DriverMySQL.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.ServerSettings.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

constexpr int kCicles = 10000;
// Floor updates and refused locks per engine.
constexpr int kMesures = 2000;
const QString kClau = QStringLiteral("cap=15");

double Microsegons(std::chrono::steady_clock::time_point t0, int n)
{
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / n;
}

// The floor: the lock's own row updated by its key and committed, by one prepared statement.
// Negative when the engine refused.
double FloorUpdate(dal::Connection& c)
{
    if (!c.ExecSQL(QStringLiteral("DELETE FROM KDBLQ WHERE B_ID=:id"), {{QStringLiteral("id"), kClau}})
        || !c.ExecSQL(QStringLiteral("INSERT INTO KDBLQ (B_ID,B_DATOS) VALUES (:id,'0')"), {{QStringLiteral("id"), kClau}}))
        return -1;
    double us = -1;
    {
        dal::Query q(c, QStringLiteral("UPDATE KDBLQ SET B_DATOS=:d WHERE B_ID=:id"));
        q.SetParam(QStringLiteral("id"), kClau);
        if (!q.Prepare())
            return -1;
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kMesures; ++i) {
            q.SetParam(QStringLiteral("d"), QString::number(i));
            if (!q.Exec() || !c.Commit())
                return -1;
        }
        us = Microsegons(t0, kMesures);
    }
    c.ExecSQL(QStringLiteral("DELETE FROM KDBLQ WHERE B_ID=:id"), {{QStringLiteral("id"), kClau}});
    return us;
}

// A refused lock: a second connection of the same company holds the lock as another workstation
// would (Firebird: its row updated in a transaction left open; MySQL: the server's named lock),
// and this process asks for it. Negative when the hold could not be set up or a lock was granted.
double RefusedLock(tZ72DadesDeThread& context)
{
    dal::Connection altra;
    if (!context.ObraBDEmpresaDeterminada(QStringLiteral("KD"), QStringLiteral("2019"), QStringLiteral("1"), altra))
        return -1;
    std::unique_ptr<dal::Transaction> retencio;
    if (context.Engine == te_MySql) {
        dal::Query q(altra, QStringLiteral("SELECT GET_LOCK(:id,0)"));
        q.SetParam(QStringLiteral("id"), tZ72BDLock::DonaNomBloqueig(kClau, tZ72BD_Empresa));
        if (!q.Open() || q.Eof() || q.Value(0).toInt() != 1)
            return -1;
    } else {
        const QVariantMap id{{QStringLiteral("id"), kClau}};
        dal::TransactionOptions opcions;
        opcions.isolation = dal::Isolation::ReadCommittedRecordVersion;
        opcions.wait = false;
        retencio = std::make_unique<dal::Transaction>(altra, opcions);
        if (!altra.ExecSQL(QStringLiteral("UPDATE OR INSERT INTO KDBLQ (B_ID) VALUES (:id)"), id)
            || !retencio->Start()
            || !altra.ExecSQL(QStringLiteral("UPDATE OR INSERT INTO KDBLQ (B_ID) VALUES (:id)"), id, retencio.get()))
            return -1;
    }
    tZ72BDLock lock;
    int concedits = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kMesures; ++i)
        if (lock.Get_Lock(kClau, tZ72BD_Empresa, QStringLiteral("BENCH"))) {
            ++concedits;
            lock.Release_Lock();
        }
    const double us = Microsegons(t0, kMesures);
    if (retencio)
        retencio->Rollback();
    return concedits == 0 ? us : -1;
}

// A test server's setting, from the environment or the servers' env file.
QString Servidor(const QString& variable)
{
    const QString env = qEnvironmentVariable(variable.toUtf8().constData());
    if (!env.isEmpty())
        return env;
    QString fitxer = qEnvironmentVariable("QUORVA_TEST_ENV");
    if (fitxer.isEmpty())
        fitxer = QStringLiteral(".runtime/test-servers.env");
    QFile f(fitxer);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&f);
    QString linia;
    while (in.readLineInto(&linia))
        if (linia.startsWith(variable + QLatin1Char('=')))
            return linia.mid(variable.size() + 1).trimmed();
    return QString();
}

// The server address of an engine; false when its server is not configured.
bool Adreca(tZ72Engine engine, bool servidor, QString& ip)
{
    ip.clear();
    if (!servidor)
        return true;
    const QString variable = engine == te_MySql ? QStringLiteral("QUORVA_TEST_MYSQL") : QStringLiteral("QUORVA_TEST_FB");
    QString host = Servidor(variable);
    if (host.isEmpty())
        return false;
    if (engine == te_MySql)
        host = QStringLiteral("B%1X#").arg(QCoreApplication::applicationPid()) + host;  // databases of our own
    ip = ComposaIPServidor(host, Servidor(variable + QStringLiteral("_USER")),
                           Servidor(variable + QStringLiteral("_PASSWORD")));
    return true;
}

// Drops the databases of the bench's own MySQL prefix.
void EsborraBasesMySQL(const QString& ip)
{
    const QString prefix = DonaPrefixBD(DonaCampN(ip, 1, QString(QChar(1))));
    if (prefix.isEmpty())
        return;
    dal::Connection servidor;
    PosaParametresConnexioMySQL(servidor, ip, QString(), {});
    if (!servidor.Open())
        return;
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

void BM_LockCycle(benchmark::State& state, tZ72Engine engine, bool servidor)
{
    QString ip;
    if (!Adreca(engine, servidor, ip)) {
        state.SkipWithError("no server");
        return;
    }
    QTemporaryDir arrel;
    SetInstallRoot(arrel.path());
    {
        tZ72GLOBInstancia glob;
        tZ72DadesDeThread& context = *glob->ThreadPrincipal;
        context.Engine = engine;
        context.IPServidor = ip;
        context.InicialitzaDefinicioTaules(QString(), true);
        context.SetLUsuari(QStringLiteral("X"));
        bool ok = context.ObraBDComu() && context.ConnexioComu().Connected();
        if (ok) {
            dal::Connection c;
            ok = context.DonaDriver()->Driver_CreaBDEmpresa(ip, "KD", "2019", "1", "C", c)
                 && c.ExecSQL(QStringLiteral("CREATE TABLE KDBLQ (B_ID VARCHAR(16) NOT NULL PRIMARY KEY, B_DATOS VARCHAR(16))"));
        }
        ok = ok && context.ObraBDEmpresaDeterminada("KD", "2019", "1", context.ConnexioEmpresa());
        if (!ok) {
            state.SkipWithError("the databases could not be made");
        } else {
            context.EstableixEmpresaActual("2019", "1");
            tZ72BDLock lock;
            int refusats = 0;
            const auto t0 = std::chrono::steady_clock::now();
            for (auto _ : state) {
                if (!lock.Get_Lock(kClau, tZ72BD_Empresa, QStringLiteral("BENCH")))
                    ++refusats;
                lock.Release_Lock();
            }
            const double cicle = Microsegons(t0, int(state.iterations()));
            state.counters["refused"] = refusats;
            state.counters["cycle_us"] = cicle;
            const double floor = FloorUpdate(context.ConnexioEmpresa());
            const double refusat = RefusedLock(context);
            if (floor > 0) {
                state.counters["floor_update_us"] = floor;
                state.counters["x_floor"] = cicle / floor;
            }
            if (refusat > 0)
                state.counters["refused_us"] = refusat;
            if (floor <= 0 || refusat <= 0)
                state.SetLabel(floor <= 0 ? "floor not measured" : "refused lock not measured");
        }
        context.TancaBDEmpresa();
        context.TancaBDComu();
    }
    if (engine == te_MySql)
        EsborraBasesMySQL(ip);
}

BENCHMARK_CAPTURE(BM_LockCycle, Embedded, te_FireBird, false)
    ->Iterations(kCicles)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LockCycle, FirebirdServer, te_FireBird, true)
    ->Iterations(kCicles)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LockCycle, MySQL, te_MySql, true)
    ->Iterations(kCicles)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
