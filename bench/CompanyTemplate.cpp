// Making the company a database test starts from, on each engine: created from nothing (every
// table, procedure and trigger) against copied from the run's template. Each iteration is one
// test's set-up: install root, common database and company 2026/0001, opened. The template
// figure carries "times_faster", the from-nothing time of the same run divided by its own, and
// its floor measured in the same run (floor_ms, and x_floor its time over it): on Firebird the
// template's files copied into a fresh folder, nothing opened; on MariaDB as many empty tables as
// the copied company has, made in a scratch database by one statement each.
// The templates are made in a temporary folder of their own and removed at the end.
#include "EmpresaProva.h"
#include "KD.Calc.Schema.h"
#include "PlantillaEmpresa.h"
#include "Z72.Core.DriverMySQL.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>

namespace {

using empresaprova::Motor;

QTemporaryDir& CarpetaBench()
{
    static QTemporaryDir carpeta(QDir::tempPath() + QStringLiteral("/quorva-bench-templates-XXXXXX"));
    return carpeta;
}

// Seconds per company made from nothing, per engine, for the ratio.
std::map<int, double> gDeZero;

// One test's company: its own install root and, on MariaDB, its own database prefix.
struct EmpresaBench {
    testsupport::TempInstallRoot root;
    std::unique_ptr<tZ72GLOBInstancia> glob = std::make_unique<tZ72GLOBInstancia>();
    QString prefix;
    tZ72DadesDeThread& Context() { return *(*glob)->ThreadPrincipal; }

    // False when the engine has no server here.
    bool Prepara(Motor motor)
    {
        static std::atomic<int> comptador{0};
        if (motor == Motor::MySQL)
            prefix = QStringLiteral("B%1X%2").arg(QCoreApplication::applicationPid()).arg(++comptador);
        if (!empresaprova::PreparaMotor(motor, Context(), prefix).isEmpty())
            return false;
        (*glob)->SetOnInicialitzaDefinicioTaulesEmpresa(&DefineixTaulesEmpresaVQ);
        Context().InicialitzaDefinicioTaules(QString(), true);
        Context().SetLUsuari(QStringLiteral("X"));
        return true;
    }

    ~EmpresaBench()
    {
        Context().TancaBDEmpresa();
        if (!prefix.isEmpty())
            empresaprova::EsborraBasesMySQLDelPrefix(Context(), prefix);
        Context().TancaBDComu();
    }
};

double Des(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Firebird's floor: every file of the engine's template copied into a fresh folder; seconds,
// negative when there is no template or a copy failed.
double FloorFitxers(Motor motor)
{
    const QString nom = QString::fromStdString(empresaprova::NomMotor(::testing::TestParamInfo<Motor>(motor, 0)));
    const QStringList carpetes = QDir(CarpetaBench().path()).entryList({nom + QStringLiteral("-*")}, QDir::Dirs);
    if (carpetes.size() != 1)
        return -1;
    const QString origen = CarpetaBench().filePath(carpetes.first());
    QTemporaryDir desti(QDir::tempPath() + QStringLiteral("/quorva-bench-floor-XXXXXX"));
    const auto t0 = std::chrono::steady_clock::now();
    QDirIterator it(origen, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString cami = it.next();
        const QString copia = desti.filePath(QDir(origen).relativeFilePath(cami));
        if (it.fileInfo().isDir() ? !QDir().mkpath(copia) : !QFile::copy(cami, copia))
            return -1;
    }
    return Des(t0);
}

// MariaDB's floor: a test's copy made once more (untimed) to count its tables, then as many
// one-column tables made in a scratch database of the same prefix; seconds, negative on failure.
double FloorTaules()
{
    EmpresaBench empresa;
    QString error;
    if (!empresa.Prepara(Motor::MySQL)
        || !empresaprova::ObreCopiaPlantilla(Motor::MySQL, empresa.Context(), empresa.root.path(), empresa.prefix, error))
        return -1;
    const QString ip = empresa.Context().IPServidor;
    const QString prefix = DonaPrefixBD(DonaCampN(ip, 1, QString(QChar(1))));
    dal::Connection servidor;
    PosaParametresConnexioMySQL(servidor, ip, QString(), {});
    if (prefix.isEmpty() || !servidor.Open())
        return -1;
    int taules = 0;
    {
        dal::Query q(servidor, QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA LIKE :P"));
        q.SetParam(QStringLiteral("P"), prefix + u'%');
        if (!q.Open() || q.Eof())
            return -1;
        taules = q.Value(0).toInt();
    }
    const QString bd = dal::QuoteMySqlIdentifier(prefix + QStringLiteral("FLOOR"));
    if (taules <= 0 || !servidor.ExecSQL(QStringLiteral("CREATE DATABASE ") + bd))
        return -1;
    const auto t0 = std::chrono::steady_clock::now();
    bool ok = true;
    for (int i = 0; ok && i < taules; ++i)
        ok = servidor.ExecSQL(QStringLiteral("CREATE TABLE %1.T%2 (A INT)").arg(bd).arg(i));
    const double segons = Des(t0);
    servidor.ExecSQL(QStringLiteral("DROP DATABASE ") + bd);
    return ok ? segons : -1;
}

void Mesura(benchmark::State& state, bool deLaPlantilla)
{
    const Motor motor = Motor(state.range(0));
    qputenv("QUORVA_TEST_TEMPLATES", CarpetaBench().path().toUtf8());
    if (deLaPlantilla) {
        QString error;
        if (!empresaprova::CreaPlantilla(motor, error)) {
            state.SkipWithError(("no template: " + error).toStdString().c_str());
            return;
        }
    }
    double total = 0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto empresa = std::make_unique<EmpresaBench>();
        if (!empresa->Prepara(motor)) {
            state.SkipWithError("no test server for this engine");
            break;
        }
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        bool ok = false;
        QString error;
        if (deLaPlantilla)
            ok = empresaprova::ObreCopiaPlantilla(motor, empresa->Context(), empresa->root.path(), empresa->prefix, error);
        else
            ok = empresa->Context().ObraBDComu() && empresaprova::CreaEmpresaDeZero(empresa->Context());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++n;
        state.PauseTiming();
        if (!ok) {
            state.SkipWithError(("company not made: " + error).toStdString().c_str());
            break;
        }
        empresa.reset();
        state.ResumeTiming();
    }
    // The floor while the template is still there.
    const double floor = deLaPlantilla && n > 0 ? (motor == Motor::MySQL ? FloorTaules() : FloorFitxers(motor)) : 0;
    if (deLaPlantilla && motor == Motor::MySQL) {
        EmpresaBench servidor;
        QString error;
        if (servidor.Prepara(motor))
            empresaprova::EsborraPlantillesMySQL(servidor.Context(), error);
    }
    if (n == 0)
        return;
    const double mitjana = total / n;
    state.counters["company_s"] = mitjana;
    if (!deLaPlantilla)
        gDeZero[int(motor)] = mitjana;
    else if (gDeZero.count(int(motor)) && mitjana > 0)
        state.counters["times_faster"] = gDeZero[int(motor)] / mitjana;
    if (deLaPlantilla) {
        if (floor > 0) {
            state.counters["floor_ms"] = floor * 1000;
            state.counters["x_floor"] = mitjana / floor;
        } else {
            state.SetLabel("floor not measured");
        }
    }
}

void BM_CompanyFromNothing(benchmark::State& state) { Mesura(state, false); }
void BM_CompanyFromTemplate(benchmark::State& state) { Mesura(state, true); }

void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine");
    b->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::FirebirdServidor))->Arg(int(Motor::MySQL));
}

// From nothing first, so that the template figure has its ratio; engine 0 is embedded Firebird,
// 1 the Firebird server, 2 MariaDB.
BENCHMARK(BM_CompanyFromNothing)->Apply(Motors)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompanyFromTemplate)->Apply(Motors)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
