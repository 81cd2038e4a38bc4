// Making the company a database test starts from, on each engine: created from nothing (every
// table, procedure and trigger) against copied from the run's template. Each iteration is one
// test's set-up: install root, common database and company 2026/0001, opened. The template
// figure carries "times_faster", the from-nothing time of the same run divided by its own.
// The templates are made in a temporary folder of their own and removed at the end.
#include "EmpresaProva.h"
#include "KD.Calc.Schema.h"
#include "PlantillaEmpresa.h"

#include <QCoreApplication>
#include <QDir>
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
