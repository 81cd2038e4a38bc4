// The database grid over 1,000,000 articles, on embedded Firebird and on the MariaDB test
// server (address from the file named by QUORVA_TEST_ENV; skipped when absent): the first page
// shown, a jump to the last row, a sort by a column without index and one keystroke of a like
// filter. Each figure is the time from the request to the painted grid. It prints figures; it
// never fails.
#include "Z72.Controls.DBGrid.h"
#include "BasesBench.h"
#include "Z72.Core.Data.h"

#include <QApplication>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int kFiles = 1000000;

// An article table shaped like the company's (the columns the grid shows), filled on the server.
const char* kCreate =
    "CREATE TABLE KDART (A_CODIGO VARCHAR(13) NOT NULL PRIMARY KEY, A_DESCRIP VARCHAR(30), "
    "A_SECCION NUMERIC(3,0), A_P_VENTA1 NUMERIC(12,4), A_COMENTAR VARCHAR(35))";

bool Omple(BaseBench& b)
{
    if (!b.c->ExecSQL(QString::fromLatin1(kCreate)))
        return false;
    if (b.mysql) {
        // MariaDB's sequence engine gives the numbers; a recursive CTE when it is missing.
        const QString cos = QStringLiteral(
            "SELECT CONCAT('A', LPAD(seq, 7, '0')), CONCAT('ARTICULO ', LPAD((seq * 7919) MOD 1000003, 7, '0')), "
            "seq MOD 100, (seq MOD 5000) / 4, '' ");
        if (b.c->ExecSQL(QStringLiteral("INSERT INTO KDART ") + cos + QStringLiteral("FROM seq_1_to_1000000")))
            return true;
        return b.c->ExecSQL(QStringLiteral("SET SESSION cte_max_recursion_depth = 2000000")) &&
               b.c->ExecSQL(QStringLiteral("INSERT INTO KDART WITH RECURSIVE s(seq) AS (SELECT 1 UNION ALL "
                                           "SELECT seq + 1 FROM s WHERE seq < 1000000) ") +
                            cos + QStringLiteral("FROM s"));
    }
    return b.c->ExecSQL(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1000000) DO BEGIN "
        "INSERT INTO KDART VALUES ('A' || LPAD(:I, 7, '0'), 'ARTICULO ' || LPAD(MOD(:I * 7919, 1000003), 7, '0'), "
        "MOD(:I, 100), MOD(:I, 5000) / 4.0, ''); I = I + 1; END END"));
}

// A grid of four columns over the table, painted once so every shown row is fetched.
std::unique_ptr<tZ72DBGrid> NouGrid(dal::Connection* c)
{
    auto g = std::make_unique<tZ72DBGrid>();
    g->resize(900, 600);
    g->OnObtePropietatsDBCelda = [](QObject*, tZ72GridPropietatsCelda& p, int col, const QVariantList&,
                                    const QVariantList&) {
        static const char* camps[] = {"A_CODIGO", "A_DESCRIP", "A_SECCION", "A_P_VENTA1"};
        p.CampTaula = QString::fromLatin1(camps[col]);
        p.TitolText = p.CampTaula;
        if (col >= 2)
            p.Tipus = tNumeric;
    };
    g->SetOpcions(todbGrid_PermetOrdenarColumnes);
    g->SetConnection(c);
    g->SetNomTaula(QStringLiteral("KDART"));
    g->SetKeyFieldNames(QStringLiteral("A_CODIGO"));
    g->SetColCount(4);
    return g;
}

void Pinta(tZ72DBGrid& g)
{
    g.grab();
}

template <typename F>
void Mesura(benchmark::State& state, size_t base, F&& f)
{
    if (base >= BasesBench().size()) {
        state.SkipWithError("database not available");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto g = NouGrid(BasesBench()[base]->c.get());
        state.ResumeTiming();
        f(*g);
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
}

void BM_PrimeraPagina(benchmark::State& state)
{
    Mesura(state, size_t(state.range(0)), [](tZ72DBGrid& g) {
        g.SetActive(true);
        Pinta(g);
    });
}

void BM_UltimaFila(benchmark::State& state)
{
    Mesura(state, size_t(state.range(0)), [&state](tZ72DBGrid& g) {
        state.PauseTiming();
        g.SetActive(true);
        Pinta(g);
        state.ResumeTiming();
        const int n = g.Model()->ComptaExacte();
        g.SetFilaActiva(n - 1, 0);
        g.Vista()->scrollToBottom();
        Pinta(g);
        if (g.Model()->Valor(n - 1, 0).toString() != QStringLiteral("A1000000"))
            state.SkipWithError("wrong last row");
    });
}

void BM_OrdreSenseIndex(benchmark::State& state)
{
    Mesura(state, size_t(state.range(0)), [&state](tZ72DBGrid& g) {
        state.PauseTiming();
        g.SetActive(true);
        Pinta(g);
        state.ResumeTiming();
        g.SetColumnesOrdenades(QStringLiteral("-1"));
        Pinta(g);
    });
}

void BM_TeclaFiltreLike(benchmark::State& state)
{
    Mesura(state, size_t(state.range(0)), [&state](tZ72DBGrid& g) {
        state.PauseTiming();
        g.SetActive(true);
        g.AplicaFiltre({{QStringLiteral("A_DESCRIP"), QStringLiteral("*12*"), tobcf_and, tcf_Like}});
        Pinta(g);
        state.ResumeTiming();
        // The next keystroke: "*123*".
        g.AplicaFiltre({{QStringLiteral("A_DESCRIP"), QStringLiteral("*123*"), tobcf_and, tcf_Like}});
        Pinta(g);
    });
}

void Arguments(benchmark::internal::Benchmark* b)
{
    b->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
}

BENCHMARK(BM_PrimeraPagina)->Apply(Arguments);
BENCHMARK(BM_UltimaFila)->Apply(Arguments);
BENCHMARK(BM_OrdreSenseIndex)->Apply(Arguments)->Iterations(2);
BENCHMARK(BM_TeclaFiltreLike)->Apply(Arguments);

}  // namespace

// Argument 0 is embedded Firebird, 1 MariaDB.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("Filling %d articles...\n", kFiles);
    std::fflush(stdout);
    CreaBasesBench(QStringLiteral("DBGRID.FDB"), QStringLiteral("qbench_dbgrid"), Omple);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    AlliberaBasesBench();
    return 0;
}
