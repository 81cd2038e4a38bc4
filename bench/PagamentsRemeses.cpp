// The supplier payments' remittances page over a receipts table of 300,000 rows of which 200,000
// are unpaid (QUORVA_BENCH_PAYMENTS sets another total; two thirds stay unpaid; the default is a
// small 3,000), on embedded Firebird, the MariaDB test server and the Firebird test server
// (addresses from the file named by QUORVA_TEST_ENV; skipped when absent): the first page shown
// (sorted by remittance code and due date, unpaid rows only), a change to the next page, and the
// refresh after a process (the grid closed and opened again). Each figure is printed beside its
// floor from the same run: the grid's own first-page statement read bare on the same connection,
// one page read by the primary key, and the ratio to each. It prints figures; it never fails.
#include "Z72.Controls.DBGrid.h"
#include "BasesBench.h"
#include "Z72.Core.Data.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

int Files()
{
    const int n = qEnvironmentVariableIntValue("QUORVA_BENCH_PAYMENTS");
    return n > 0 ? n : 3000;
}

const QString kFiltre = QStringLiteral(
    "(R_IMP_PAG = 0) AND (R_IMP_REC <> 0) AND ((R_SERIE <> '*') OR ((R_SERIE = '*') AND (R_REM_BCO <> '0000')))");
const QStringList kCamps{QStringLiteral("R_REM_BCO"), QStringLiteral("R_SERIE"),  QStringLiteral("R_NUM_FAC"),
                         QStringLiteral("R_FECH_FCO"), QStringLiteral("R_LINEA"), QStringLiteral("R_VEN_REC"),
                         QStringLiteral("R_NUM_PRO"), QStringLiteral("R_NOM_PRO"), QStringLiteral("R_IMP_REC")};

// The receipts table with the company's key and its remittances index; every third row paid.
bool Omple(BaseBench& b)
{
    const QString crea = QStringLiteral(
        "CREATE TABLE KDREC (R_SERIE CHAR(1) NOT NULL, R_NUM_FAC NUMERIC(7,0) NOT NULL, R_FECH_FAC DATE NOT NULL, "
        "R_LINEA NUMERIC(6,0) NOT NULL, R_NUM_PRO NUMERIC(6,0) NOT NULL, R_NOM_PRO VARCHAR(30), R_FECH_FCO DATE, "
        "R_REM_BCO CHAR(4), R_VEN_REC DATE, R_IMP_REC NUMERIC(13,2), R_IMP_PAG NUMERIC(13,2), "
        "PRIMARY KEY (R_SERIE, R_NUM_FAC, R_FECH_FAC, R_LINEA, R_NUM_PRO))");
    // The company's index for the page's order (remittance code, due date, then the grid's key).
    if (!b.c->ExecSQL(crea) ||
        !b.c->ExecSQL(QStringLiteral("CREATE INDEX IDX_KDREC_REM_VEN ON KDREC "
                                     "(R_REM_BCO, R_VEN_REC, R_SERIE, R_NUM_FAC, R_LINEA, R_FECH_FAC, R_NUM_PRO)")))
        return false;
    const QString n = QString::number(Files());
    if (b.mysql) {
        const QString cos = QStringLiteral(
            "SELECT 'A', seq, '2026-01-15', 1, MOD(seq, 500) + 1, 'PROVEEDOR', '2026-01-10', LPAD(MOD(seq, 20), 4, '0'), "
            "DATE_ADD('2026-01-15', INTERVAL MOD(seq, 365) DAY), 10, CASE WHEN MOD(seq, 3) = 0 THEN 10 ELSE 0 END ");
        if (b.c->ExecSQL(QStringLiteral("INSERT INTO KDREC ") + cos + QStringLiteral("FROM seq_1_to_") + n))
            return true;
        return b.c->ExecSQL(QStringLiteral("SET SESSION cte_max_recursion_depth = 2000000")) &&
               b.c->ExecSQL(QStringLiteral("INSERT INTO KDREC WITH RECURSIVE s(seq) AS (SELECT 1 UNION ALL "
                                           "SELECT seq + 1 FROM s WHERE seq < ") +
                            n + QStringLiteral(") ") + cos + QStringLiteral("FROM s"));
    }
    return b.c->ExecSQL(QStringLiteral(
                            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                            "INSERT INTO KDREC VALUES ('A', :I, DATE '2026-01-15', 1, MOD(:I, 500) + 1, 'PROVEEDOR', "
                            "DATE '2026-01-10', LPAD(MOD(:I, 20), 4, '0'), DATEADD(MOD(:I, 365) DAY TO DATE '2026-01-15'), "
                            "10, CASE WHEN MOD(:I, 3) = 0 THEN 10 ELSE 0 END); I = I + 1; END END")
                            .arg(n));
}

// The page's grid as the window sets it up: its columns, filter and sort by code and due date.
std::unique_ptr<tZ72DBGrid> NouGrid(dal::Connection* c)
{
    auto g = std::make_unique<tZ72DBGrid>();
    g->resize(900, 600);
    g->OnObtePropietatsDBCelda = [](QObject*, tZ72GridPropietatsCelda& p, int col, const QVariantList&,
                                    const QVariantList&) {
        p.CampTaula = kCamps.value(col);
        p.TitolText = p.CampTaula;
        if (col == 2 || col == 4 || col == 6)
            p.Tipus = tNumeric;
        else if (col == 3 || col == 5)
            p.Tipus = tData;
        else if (col == 8)
            p.Tipus = tMoneda;
    };
    g->SetOpcions(todbGrid_PermetOrdenarColumnes);
    g->FiltreAfegit = kFiltre;
    g->SetConnection(c);
    g->SetNomTaula(QStringLiteral("KDREC"));
    g->SetKeyFieldNames(QStringLiteral("R_SERIE;R_NUM_FAC;R_LINEA;R_FECH_FAC;R_NUM_PRO"));
    g->SetColCount(int(kCamps.size()));
    g->AplicaColWidthsiTitols(-1);
    g->SetColumnesOrdenades(QStringLiteral("0,5"));
    return g;
}

// The grid's first page statement, built by the code its model uses.
tZ72SentenciaSQL PrimeraPagina(const dal::Connection& c)
{
    tZ72DBGridSQL s;
    s.Engine = c.engine();
    s.NomTaula = QStringLiteral("KDREC");
    s.CampsClau = {QStringLiteral("R_SERIE"), QStringLiteral("R_NUM_FAC"), QStringLiteral("R_LINEA"),
                   QStringLiteral("R_FECH_FAC"), QStringLiteral("R_NUM_PRO")};
    s.Camps = kCamps;
    s.Ordre = {{QStringLiteral("R_REM_BCO")}, {QStringLiteral("R_VEN_REC")}};
    s.FiltreAfegit = kFiltre;
    return s.Pagina(0, tZ72DBGridModel::MidaPagina + 1);
}

// Median time of reading every row of a statement on the bench's connection (the first run warms
// the cache and is not counted).
double MedianaMs(dal::Connection& c, const QString& sql, const QVariantMap& parametres)
{
    std::vector<double> temps;
    for (int i = 0; i < 8; ++i) {
        QElapsedTimer t;
        t.start();
        int files = 0;
        {
            dal::Query q(c, sql);
            for (auto jt = parametres.cbegin(); jt != parametres.cend(); ++jt)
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
    return temps[temps.size() / 2];
}

struct Terres {
    double sentencia = -1;  // the grid's own first-page statement, bare
    double clau = -1;       // one page read by the primary key
};

Terres TerraMs(size_t base)
{
    static std::vector<Terres> fets(8);
    if (fets[base].sentencia >= 0)
        return fets[base];
    dal::Connection& c = *BasesBench()[base]->c;
    const tZ72SentenciaSQL s = PrimeraPagina(c);
    const QString pagina = QString::number(tZ72DBGridModel::MidaPagina + 1);
    const QString camps = kCamps.join(QStringLiteral(", "));
    const QString perClau =
        BasesBench()[base]->mysql
            ? QStringLiteral("SELECT ") + camps +
                  QStringLiteral(" FROM KDREC WHERE R_SERIE = 'A' AND R_NUM_FAC >= :N ORDER BY R_SERIE, R_NUM_FAC LIMIT ") +
                  pagina
            : QStringLiteral("SELECT FIRST ") + pagina + QStringLiteral(" ") + camps +
                  QStringLiteral(" FROM KDREC WHERE R_SERIE = 'A' AND R_NUM_FAC >= :N ORDER BY R_SERIE, R_NUM_FAC");
    fets[base].sentencia = MedianaMs(c, s.SQL, s.Parametres);
    fets[base].clau = MedianaMs(c, perClau, {{QStringLiteral("N"), Files() / 2}});
    return fets[base];
}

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
    const Terres terra = TerraMs(base);
    state.counters["grid_ms"] = ms;
    state.counters["floor_ms"] = terra.sentencia;
    state.counters["x_floor"] = terra.sentencia > 0 ? ms / terra.sentencia : 0;
    state.counters["keyed_ms"] = terra.clau;
    state.counters["x_keyed"] = terra.clau > 0 ? ms / terra.clau : 0;
}

void Obre(tZ72DBGrid& g)
{
    g.SetActive(true);
    g.grab();
}
void Res(tZ72DBGrid&) {}

void BM_PrimeraPagina(benchmark::State& state) { Mesura(state, Res, Obre); }

void BM_CanviPagina(benchmark::State& state)
{
    Mesura(state, Obre, [](tZ72DBGrid& g) {
        g.SetFilaActiva(tZ72DBGridModel::MidaPagina + 8, 0);
        g.grab();
    });
}

void BM_RefrescDespresProces(benchmark::State& state)
{
    Mesura(state, Obre, [](tZ72DBGrid& g) {
        g.SetActive(false);
        g.SetActive(true);
        g.grab();
    });
}

void Arguments(benchmark::internal::Benchmark* b)
{
    b->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
}

BENCHMARK(BM_PrimeraPagina)->Apply(Arguments);
BENCHMARK(BM_CanviPagina)->Apply(Arguments);
BENCHMARK(BM_RefrescDespresProces)->Apply(Arguments);

}  // namespace

// Argument 0 is embedded Firebird, 1 MariaDB, 2 the Firebird server (as printed at the start).
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("Filling %d receipts...\n", Files());
    std::fflush(stdout);
    CreaBasesBench(QStringLiteral("PAGAMENTS.FDB"), QStringLiteral("qbench_pagaments"), Omple);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    AlliberaBasesBench();
    return 0;
}
