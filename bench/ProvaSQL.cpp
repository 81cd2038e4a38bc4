// The SQL test-run window over a result of 1,000,000 rows (a 1,000-row table joined with itself), on
// embedded Firebird, the MariaDB test server and the Firebird test server (addresses from the file named
// by QUORVA_TEST_ENV; skipped when absent): the first page (the statement opened and shown), the next
// page and the previous page, each beside its floors measured in the same iterations, one after the
// other, so that the machine's load falls on both alike; every figure is the median of the iterations
// after the first (QUORVA_BENCH_ITERATIONS, 11 by default).
// - The first page's floor is the least a program can do for the same result: the same statement
//   opened in a read-only transaction and its first 100 rows read (x_floor). Beside it, the ratio to a
//   plain fetch of 100 rows (the statement cut to 100 rows by the engine, on the connection's default
//   transaction: x_rows100), and the window's own parts: the statement opened (its read-only
//   transaction, prepare, run and first row: open_ms), the page's rows read and put in the grid
//   (page_ms), the grid painted (paint_ms).
// - The next and previous pages are measured against the plain 100-row fetch (x_floor).
// - The window reads its first pages from the statement bounded to them (see tZ72ConsultaProvaSQL), so
//   its first page may take less than the first page's floor. The page after that first read (page 11,
//   BM_PaginaDespresPrimeraLectura) runs the statement whole and passes over the rows already shown; it
//   too is measured against the plain 100-row fetch.
// It prints figures; it never fails.
#include "BasesBench.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.ConstructorExpressions.ProvaSQL.h"
#include "Z72.Core.Data.h"
#include "Z72.Finestres.ConstructorExpressionsSQL.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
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

double Mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The plain fetch: 100 rows of the same join cut by the engine, read to the end on the
// connection's default transaction.
double Fila100Ms(dal::Connection& c, bool mysql)
{
    const QString sql = mysql ? kSQL + QStringLiteral(" LIMIT 100") : kSQL + QStringLiteral(" ROWS 100");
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
    return Ms(t);
}

// The least work for the window's first page: the same statement in a read-only transaction, its
// first 100 rows read (the rest left unread, as the window leaves it; letting it go is not timed).
double MateixaSentenciaMs(dal::Connection& c)
{
    dal::TransactionOptions o;
    o.readOnly = true;
    o.wait = false;
    QElapsedTimer t;
    t.start();
    dal::Transaction tr(c, o);
    if (!tr.Start())
        return 0;
    dal::Query q(c, &tr);
    q.SetSQL(kSQL);
    q.SetFetchAsNeeded(true);
    int files = 0;
    if (q.Open())
        for (; !q.Eof() && files < 100; q.Next())
            ++files;
    const double ms = Ms(t);
    benchmark::DoNotOptimize(files);
    q.Close();
    tr.Rollback();
    return ms;
}

struct Fases {
    double obre = 0, pagina = 0;  // for the first page: the statement opened, the page shown
};

// Each iteration: a fresh window (not timed), prepara, then mesura and the grid painted (timed, wall
// clock), then the floors; medians of the iterations after the first.
template <typename P, typename M>
void Mesura(benchmark::State& state, bool parPrimera, P&& prepara, M&& mesura)
{
    const size_t base = size_t(state.range(0));
    if (base >= BasesBench().size()) {
        state.SkipWithError("database not available");
        return;
    }
    dal::Connection& c = *BasesBench()[base]->c;
    const bool mysql = BasesBench()[base]->mysql;
    std::vector<double> finestra, obre, pagina, pinta, terra, fila100;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* f = CreaFinestra<TZ72ConstructorExpressionsExecutaSQL>(0, tZ72Opcions());
        prepara(*f, c);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        Fases fases = mesura(*f, c, t);
        const double abansPintar = Ms(t);
        f->ReixaResultat->grab();
        const double ms = Ms(t);
        state.PauseTiming();
        if (f->ReixaResultat->RowCount() != 100)
            state.SkipWithError("wrong page");
        delete f;
        c.Commit();
        const double mateixa = MateixaSentenciaMs(c);
        const double cent = Fila100Ms(c, mysql);
        if (n++ > 0) {
            finestra.push_back(ms);
            obre.push_back(fases.obre);
            pagina.push_back(fases.pagina - fases.obre);
            pinta.push_back(ms - abansPintar);
            terra.push_back(mateixa);
            fila100.push_back(cent);
        }
        state.ResumeTiming();
    }
    const double ms = Mediana(finestra), mateixa = Mediana(terra), cent = Mediana(fila100);
    state.counters["window_ms"] = ms;
    state.counters["rows100_floor_ms"] = cent;
    state.counters["x_rows100"] = cent > 0 ? ms / cent : 0;
    if (parPrimera) {
        state.counters["floor_ms"] = mateixa;
        state.counters["x_floor"] = mateixa > 0 ? ms / mateixa : 0;
        state.counters["open_ms"] = Mediana(obre);
        state.counters["page_ms"] = Mediana(pagina);
        state.counters["paint_ms"] = Mediana(pinta);
    } else {
        state.counters["floor_ms"] = cent;
        state.counters["x_floor"] = cent > 0 ? ms / cent : 0;
    }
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
    Mesura(state, true, [](TZ72ConstructorExpressionsExecutaSQL&, dal::Connection&) {},
           [](TZ72ConstructorExpressionsExecutaSQL& f, dal::Connection& c, const QElapsedTimer& t) {
               Fases fases;
               QString error;
               if (!f.Obre(c, kSQL, error))
                   std::fprintf(stderr, "%s\n", qPrintable(error));
               fases.obre = Ms(t);
               f.BotoSEGUENTClick();
               fases.pagina = Ms(t);
               return fases;
           });
}

void BM_PaginaSeguent(benchmark::State& state)
{
    Mesura(state, false, Obre, [](TZ72ConstructorExpressionsExecutaSQL& f, dal::Connection&, const QElapsedTimer&) {
        f.BotoSEGUENTClick();
        return Fases{};
    });
}

void BM_PaginaAnterior(benchmark::State& state)
{
    Mesura(
        state, false,
        [](TZ72ConstructorExpressionsExecutaSQL& f, dal::Connection& c) {
            Obre(f, c);
            f.BotoSEGUENTClick();
        },
        [](TZ72ConstructorExpressionsExecutaSQL& f, dal::Connection&, const QElapsedTimer&) {
            f.BotoANTERIORClick();
            return Fases{};
        });
}

void BM_PaginaDespresPrimeraLectura(benchmark::State& state)
{
    Mesura(
        state, false,
        [](TZ72ConstructorExpressionsExecutaSQL& f, dal::Connection& c) {
            Obre(f, c);
            while (f.PaginaResultat() * 100 < tZ72ConsultaProvaSQL::FilesPrimeraLectura - 1)
                f.BotoSEGUENTClick();
        },
        [](TZ72ConstructorExpressionsExecutaSQL& f, dal::Connection&, const QElapsedTimer&) {
            f.BotoSEGUENTClick();
            return Fases{};
        });
}

void Arguments(benchmark::internal::Benchmark* b)
{
    b->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(EntornBench("QUORVA_BENCH_ITERATIONS", 11))
        ->UseRealTime();
}

BENCHMARK(BM_PrimeraPagina)->Apply(Arguments);
BENCHMARK(BM_PaginaSeguent)->Apply(Arguments);
BENCHMARK(BM_PaginaAnterior)->Apply(Arguments);
BENCHMARK(BM_PaginaDespresPrimeraLectura)->Apply(Arguments);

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
