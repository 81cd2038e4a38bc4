// The SQL test-run window over a result of 1,000,000 rows (a 1,000-row table joined with itself), on
// embedded Firebird, the MariaDB test server and the Firebird test server (addresses from the file named
// by QUORVA_TEST_ENV; skipped when absent): the first page (the statement opened and shown), the next
// page and the previous page, each printed beside its floor from the same run, a plain fetch of 100 rows
// of the same statement on the same connection, and the ratio of the two. It prints figures; it never
// fails.
#include "BasesBench.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Data.h"
#include "Z72.Finestres.ConstructorExpressionsSQL.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

const QString kSQL = QStringLiteral("SELECT A.N, B.N AS M, A.D FROM NUMS A CROSS JOIN NUMS B");

bool Omple(BaseBench& b)
{
    if (!b.c->ExecSQL(QStringLiteral("CREATE TABLE NUMS (N INTEGER NOT NULL PRIMARY KEY, D VARCHAR(30))")))
        return false;
    if (b.mysql)
        return b.c->ExecSQL(QStringLiteral("INSERT INTO NUMS WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s "
                                           "WHERE n < 1000) SELECT n, CONCAT('FILA ', n) FROM s"));
    return b.c->ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1000) DO BEGIN "
                                       "INSERT INTO NUMS VALUES (:I, 'FILA ' || :I); I = I + 1; END END"));
}

// The floor: 100 rows of the same join, read to the end, median of several runs.
double TerraMs(size_t base)
{
    static std::map<size_t, double> fets;
    if (auto it = fets.find(base); it != fets.end())
        return it->second;
    dal::Connection& c = *BasesBench()[base]->c;
    const QString sql = BasesBench()[base]->mysql ? kSQL + QStringLiteral(" LIMIT 100")
                                                  : kSQL + QStringLiteral(" ROWS 100");
    std::vector<double> temps;
    for (int i = 0; i < 8; ++i) {
        QElapsedTimer t;
        t.start();
        int files = 0;
        {
            dal::Query q(c, sql);
            if (!q.Open())
                return 0;
            for (; !q.Eof(); q.Next())
                ++files;
        }
        c.Commit();
        benchmark::DoNotOptimize(files);
        if (i > 0)
            temps.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(temps.begin(), temps.end());
    return fets[base] = temps[temps.size() / 2];
}

// A fresh window per iteration: prepara (not timed), then mesura (timed, wall clock).
template <typename P, typename M>
void Mesura(benchmark::State& state, P&& prepara, M&& mesura)
{
    const size_t base = size_t(state.range(0));
    if (base >= BasesBench().size()) {
        state.SkipWithError("database not available");
        return;
    }
    double totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* f = CreaFinestra<TZ72ConstructorExpressionsExecutaSQL>(0, tZ72Opcions());
        prepara(*f, *BasesBench()[base]->c);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        mesura(*f, *BasesBench()[base]->c);
        f->ReixaResultat->grab();
        totalMs += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        if (f->ReixaResultat->RowCount() != 100)
            state.SkipWithError("wrong page");
        delete f;
        BasesBench()[base]->c->Commit();
        state.ResumeTiming();
    }
    const double ms = state.iterations() ? totalMs / double(state.iterations()) : 0;
    const double terra = TerraMs(base);
    state.counters["window_ms"] = ms;
    state.counters["floor_ms"] = terra;
    state.counters["x_floor"] = terra > 0 ? ms / terra : 0;
}

void Obre(TZ72ConstructorExpressionsExecutaSQL& f, dal::Connection& c)
{
    QString error;
    if (!f.Obre(c, kSQL, error))
        std::fprintf(stderr, "%s\n", qPrintable(error));
    f.BotoSEGUENTClick();
}

void BM_PrimeraPagina(benchmark::State& state)
{
    Mesura(state, [](TZ72ConstructorExpressionsExecutaSQL&, dal::Connection&) {}, Obre);
}

void BM_PaginaSeguent(benchmark::State& state)
{
    Mesura(
        state, Obre, [](TZ72ConstructorExpressionsExecutaSQL& f, dal::Connection&) { f.BotoSEGUENTClick(); });
}

void BM_PaginaAnterior(benchmark::State& state)
{
    Mesura(
        state,
        [](TZ72ConstructorExpressionsExecutaSQL& f, dal::Connection& c) {
            Obre(f, c);
            f.BotoSEGUENTClick();
        },
        [](TZ72ConstructorExpressionsExecutaSQL& f, dal::Connection&) { f.BotoANTERIORClick(); });
}

void Arguments(benchmark::internal::Benchmark* b)
{
    b->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
}

BENCHMARK(BM_PrimeraPagina)->Apply(Arguments);
BENCHMARK(BM_PaginaSeguent)->Apply(Arguments);
BENCHMARK(BM_PaginaAnterior)->Apply(Arguments);

}  // namespace

// Argument 0 is embedded Firebird, 1 MariaDB, 2 the Firebird server (as printed at the start).
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CreaBasesBench(QStringLiteral("PROVASQL.FDB"), QStringLiteral("qbench_provasql"), Omple);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    AlliberaBasesBench();
    return 0;
}
