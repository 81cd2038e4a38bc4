// The database grid over 1,000,000 articles, on embedded Firebird, the MariaDB test server and
// the Firebird test server (addresses from the file named by QUORVA_TEST_ENV; skipped when
// absent): the first page shown, a jump to the last row, a sort by a column without index and one
// keystroke of a like filter. Each figure is the time from the request to the painted grid,
// printed beside its floor from the same run: the same page statement the grid sends, read bare
// on the same connection (no model, no painting), and the ratio of the two. It prints figures;
// it never fails.
#include "Z72.Controls.DBGrid.h"
#include "BasesBench.h"
#include "Z72.Core.Data.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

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

const QStringList kCamps{QStringLiteral("A_CODIGO"), QStringLiteral("A_DESCRIP"), QStringLiteral("A_SECCION"),
                         QStringLiteral("A_P_VENTA1")};

// The first page statement the grid sends for a state (sort entries, like filter on the
// description), built by the same code the grid's model uses.
tZ72SentenciaSQL PaginaDeLaReixa(const dal::Connection& c, const QList<tZ72DBGridOrdre>& ordre,
                                 const QString& filtreDescripcio)
{
    tZ72DBGridSQL s;
    s.Engine = c.engine();
    s.NomTaula = QStringLiteral("KDART");
    s.CampsClau = {QStringLiteral("A_CODIGO")};
    s.Camps = kCamps;
    s.Ordre = ordre;
    if (!filtreDescripcio.isEmpty())
        s.Filtre = ConstrueixFiltre({{QStringLiteral("A_DESCRIP"), filtreDescripcio, tobcf_and, tcf_Like}}, tobcf_or,
                                    {}, kCamps);
    return s.Pagina(0, tZ72DBGridModel::MidaPagina + 1);
}

// The floor of a figure: the median time of the bare statement, read to its end on the same
// connection, over several runs (the first, which warms the cache, not counted). Kept per
// base and statement so each benchmark prints the floor of its own statement.
double TerraMs(size_t base, const tZ72SentenciaSQL& s)
{
    static std::map<std::pair<size_t, QString>, double> fets;
    const auto clau = std::make_pair(base, s.SQL + QString::number(s.Parametres.size()));
    if (auto it = fets.find(clau); it != fets.end())
        return it->second;
    dal::Connection& c = *BasesBench()[base]->c;
    std::vector<double> temps;
    for (int i = 0; i < 8; ++i) {
        QElapsedTimer t;
        t.start();
        int files = 0;
        {
            dal::Query q(c, s.SQL);
            for (auto jt = s.Parametres.cbegin(); jt != s.Parametres.cend(); ++jt)
                q.SetParam(jt.key(), jt.value());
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
    return fets[clau] = temps[temps.size() / 2];
}

// Runs a fresh grid per iteration: prepara (not timed), then mesura (timed, wall clock). Prints
// the mean wall time of mesura beside the floor of the grid's page statement and their ratio.
template <typename P, typename M>
void Mesura(benchmark::State& state, size_t base, const tZ72SentenciaSQL* terra, P&& prepara, M&& mesura)
{
    if (base >= BasesBench().size()) {
        state.SkipWithError("database not available");
        return;
    }
    double totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto g = NouGrid(BasesBench()[base]->c.get());
        prepara(*g);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        mesura(*g);
        totalMs += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
    const double ms = state.iterations() ? totalMs / double(state.iterations()) : 0;
    state.counters["grid_ms"] = ms;
    if (terra) {
        const double terraMs = TerraMs(base, *terra);
        state.counters["floor_ms"] = terraMs;
        state.counters["x_floor"] = terraMs > 0 ? ms / terraMs : 0;
    }
}

void Res(tZ72DBGrid&) {}

const tZ72SentenciaSQL* Terra(benchmark::State& state, const QList<tZ72DBGridOrdre>& ordre,
                              const QString& filtre = QString())
{
    static std::vector<std::unique_ptr<tZ72SentenciaSQL>> sentencies;
    const size_t base = size_t(state.range(0));
    if (base >= BasesBench().size())
        return nullptr;
    sentencies.push_back(
        std::make_unique<tZ72SentenciaSQL>(PaginaDeLaReixa(*BasesBench()[base]->c, ordre, filtre)));
    return sentencies.back().get();
}

void BM_PrimeraPagina(benchmark::State& state)
{
    // Split in its two parts: opening (the page read) and painting.
    double obrirMs = 0;
    Mesura(state, size_t(state.range(0)), Terra(state, {}), Res, [&obrirMs](tZ72DBGrid& g) {
        QElapsedTimer t;
        t.start();
        g.SetActive(true);
        obrirMs += double(t.nsecsElapsed()) / 1e6;
        Pinta(g);
    });
    if (state.iterations())
        state.counters["open_ms"] = obrirMs / double(state.iterations());
}

// Its floor is the first page, read backwards from the end (the statement the last page sends);
// the figure also holds the exact count the last row needs.
void BM_UltimaFila(benchmark::State& state)
{
    Mesura(
        state, size_t(state.range(0)), Terra(state, {{QStringLiteral("A_CODIGO"), true}}),
        [](tZ72DBGrid& g) {
            g.SetActive(true);
            Pinta(g);
        },
        [&state](tZ72DBGrid& g) {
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
    Mesura(
        state, size_t(state.range(0)), Terra(state, {{QStringLiteral("A_DESCRIP"), true}}),
        [](tZ72DBGrid& g) {
            g.SetActive(true);
            Pinta(g);
        },
        [](tZ72DBGrid& g) {
            g.SetColumnesOrdenades(QStringLiteral("-1"));
            Pinta(g);
        });
}

void BM_TeclaFiltreLike(benchmark::State& state)
{
    Mesura(
        state, size_t(state.range(0)), Terra(state, {}, QStringLiteral("*123*")),
        [](tZ72DBGrid& g) {
            g.SetActive(true);
            g.AplicaFiltre({{QStringLiteral("A_DESCRIP"), QStringLiteral("*12*"), tobcf_and, tcf_Like}});
            Pinta(g);
        },
        [](tZ72DBGrid& g) {
            // The next keystroke: "*123*".
            g.AplicaFiltre({{QStringLiteral("A_DESCRIP"), QStringLiteral("*123*"), tobcf_and, tcf_Like}});
            Pinta(g);
        });
}

void Arguments(benchmark::internal::Benchmark* b)
{
    b->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
}

BENCHMARK(BM_PrimeraPagina)->Apply(Arguments)->Iterations(20);
BENCHMARK(BM_UltimaFila)->Apply(Arguments);
BENCHMARK(BM_OrdreSenseIndex)->Apply(Arguments)->Iterations(2);
BENCHMARK(BM_TeclaFiltreLike)->Apply(Arguments)->Iterations(20);

}  // namespace

// Argument 0 is embedded Firebird, 1 MariaDB, 2 the Firebird server (as printed at the start).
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
