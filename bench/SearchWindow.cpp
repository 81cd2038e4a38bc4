// The search window over 1,000,000 articles, on embedded Firebird, the MariaDB test server and
// the Firebird test server (addresses from the file named by QUORVA_TEST_ENV; skipped when
// absent): one keystroke of the prefix filter in the description box (at lengths 1, 4, 8 and 16,
// beside its floor: one page read by key on the same connection), the same in the name box of
// 99,999 customers, and one keystroke of the locate in the code box of a numeric-code table.
// Each figure is the time from the typed text to the painted grid, and carries its floor from
// the same run: one page of the same table read by its key, bare on the same connection
// (floor_ms), with key_ms the time of one timed key and x_floor the ratio. It prints figures; it
// never fails.
#include "KD.Calc.Schema.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Core.DadesDeThread.h"
#include "BasesBench.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Busca.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int kFiles = 1000000;

// Articles and customers shaped like the company's (the columns the search window shows).
const char* kCreateArt =
    "CREATE TABLE KDART (A_CODIGO VARCHAR(13) NOT NULL PRIMARY KEY, A_REF_PROV VARCHAR(16), A_DESCRIP VARCHAR(30))";
const char* kCreateCli =
    "CREATE TABLE KDCLI (C_NUMERO NUMERIC(5,0) NOT NULL PRIMARY KEY, C_EMPRESA VARCHAR(30))";

bool Omple(BaseBench& b)
{
    if (!b.c->ExecSQL(QString::fromLatin1(kCreateArt)) || !b.c->ExecSQL(QString::fromLatin1(kCreateCli)))
        return false;
    if (b.mysql) {
        const QString art = QStringLiteral(
            "SELECT CONCAT('A', LPAD(seq, 7, '0')), CONCAT('R', seq MOD 9973), "
            "CONCAT('ARTICULO ', LPAD((seq * 7919) MOD 1000003, 7, '0')) ");
        const QString cli = QStringLiteral("SELECT seq, CONCAT('CLIENTE ', LPAD(seq, 5, '0')) ");
        const bool seq = b.c->ExecSQL(QStringLiteral("INSERT INTO KDART ") + art + QStringLiteral("FROM seq_1_to_1000000")) &&
                         b.c->ExecSQL(QStringLiteral("INSERT INTO KDCLI ") + cli + QStringLiteral("FROM seq_1_to_99999"));
        const bool omplert =
            seq || (b.c->ExecSQL(QStringLiteral("SET SESSION cte_max_recursion_depth = 2000000")) &&
                    b.c->ExecSQL(QStringLiteral("INSERT INTO KDART WITH RECURSIVE s(seq) AS (SELECT 1 UNION ALL "
                                                "SELECT seq + 1 FROM s WHERE seq < 1000000) ") +
                                 art + QStringLiteral("FROM s")) &&
                    b.c->ExecSQL(QStringLiteral("INSERT INTO KDCLI WITH RECURSIVE s(seq) AS (SELECT 1 UNION ALL "
                                                "SELECT seq + 1 FROM s WHERE seq < 99999) ") +
                                 cli + QStringLiteral("FROM s")));
        return omplert && b.c->ExecSQL(QStringLiteral("CREATE INDEX KDART_DESCRIP ON KDART (A_DESCRIP)")) &&
               b.c->ExecSQL(QStringLiteral("CREATE INDEX IDX_KDCLI_EMPRESA ON KDCLI (C_EMPRESA)"));
    }
    return b.c->ExecSQL(QStringLiteral(
               "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1000000) DO BEGIN "
               "INSERT INTO KDART VALUES ('A' || LPAD(:I, 7, '0'), 'R' || MOD(:I, 9973), "
               "'ARTICULO ' || LPAD(MOD(:I * 7919, 1000003), 7, '0')); I = I + 1; END END")) &&
           b.c->ExecSQL(QStringLiteral(
               "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 99999) DO BEGIN "
               "INSERT INTO KDCLI VALUES (:I, 'CLIENTE ' || LPAD(:I, 5, '0')); I = I + 1; END END")) &&
           b.c->ExecSQL(QStringLiteral("CREATE INDEX KDART_DESCRIP ON KDART (A_DESCRIP)")) &&
           // As the company database has them: the typed search compares the upper-cased start.
           b.c->ExecSQL(QStringLiteral("CREATE INDEX IDX_KDART_DESCRIP_UP ON KDART COMPUTED BY (UPPER(A_DESCRIP))")) &&
           b.c->ExecSQL(QStringLiteral("CREATE INDEX IDX_KDCLI_EMPRESA_UP ON KDCLI COMPUTED BY (UPPER(C_EMPRESA))"));
}

// A search window on a table of the base, prepared and with its grid open (not shown modally:
// the typed search runs through the same routine the box's change event calls).
TZ72FinestraBuscar* NovaFinestra(BaseBench& b, const QString& taula)
{
    TZ72FinestraBuscar* w = CreaFinestraBuscar();
    w->Taules = {taula};
    w->ConnexioEspecial = b.c.get();
    w->TaulaActual = taula;
    w->PreparaTaula();
    QApplication::processEvents();
    w->DBGrid->SetActive(true);
    return w;
}

tZ72Edit* Box(TZ72FinestraBuscar* w, const char* camp)
{
    for (tZ72Edit* e : w->EditsCerca())
        if (e->CampTaula == QLatin1String(camp))
            return e;
    return nullptr;
}

// Seconds and count of the timed keys of the running figure.
double g_segonsTecles = 0;
int g_tecles = 0;

// One keystroke: the box holds parText, the typed search runs, the grid paints. Counted in the
// figure's key time unless the key only prepares the box (untimed).
void Tecla(TZ72FinestraBuscar* w, tZ72Edit* e, const QString& parText, bool compta = true)
{
    const auto t0 = std::chrono::steady_clock::now();
    const QSignalBlocker bloc(e);
    e->setText(parText);
    w->ExecutaConsultaLocal(e->property("ColumnaCerca").toInt());
    w->DBGrid->grab();
    if (compta) {
        g_segonsTecles += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++g_tecles;
    }
}

// One page of 40 rows of the table read by its key from the middle, bare; false when it failed.
bool PaginaPerClau(dal::Connection& c, const QString& taula)
{
    const bool articles = taula == QLatin1String("KDART");
    int files = 0;
    {
        dal::Query q(c, articles ? QStringLiteral("SELECT A_CODIGO, A_REF_PROV, A_DESCRIP FROM KDART WHERE A_CODIGO >= :C "
                                                  "ORDER BY A_CODIGO {LIMIT(40)}")
                                 : QStringLiteral("SELECT C_NUMERO, C_EMPRESA FROM KDCLI WHERE C_NUMERO >= :C "
                                                  "ORDER BY C_NUMERO {LIMIT(40)}"));
        q.SetParam(QStringLiteral("C"), articles ? QVariant(QStringLiteral("A0012345")) : QVariant(54321));
        if (!q.Open())
            return false;
        for (; !q.Eof(); q.Next())
            ++files;
    }
    c.Commit();
    benchmark::DoNotOptimize(files);
    return true;
}

// The floor of a key on a table: milliseconds per bare keyed page, the mean of 20 after one
// untimed; negative when the page failed.
double FloorMs(dal::Connection& c, const QString& taula)
{
    if (!PaginaPerClau(c, taula))
        return -1;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i)
        if (!PaginaPerClau(c, taula))
            return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / 20;
}

template <typename F>
void Mesura(benchmark::State& state, const QString& taula, const char* camp, F&& f)
{
    const size_t base = size_t(state.range(0));
    if (base >= BasesBench().size()) {
        state.SkipWithError("database not available");
        return;
    }
    TZ72FinestraBuscar* w = NovaFinestra(*BasesBench()[base], taula);
    tZ72Edit* e = Box(w, camp);
    if (!e) {
        state.SkipWithError("no search box");
        w->Allibera();
        return;
    }
    g_segonsTecles = 0;
    g_tecles = 0;
    for (auto _ : state)
        f(w, e);
    w->Allibera();
    const double floor = FloorMs(*BasesBench()[base]->c, taula);
    if (g_tecles > 0 && floor > 0) {
        const double tecla = 1000 * g_segonsTecles / g_tecles;
        state.counters["key_ms"] = tecla;
        state.counters["floor_ms"] = floor;
        state.counters["x_floor"] = tecla / floor;
    }
}

void BM_FiltrePrefixDescripcio(benchmark::State& state)
{
    // Typing "ARTICULO 0012345" one character at a time: each keystroke is one filter.
    Mesura(state, QStringLiteral("KDART"), "A_DESCRIP", [](TZ72FinestraBuscar* w, tZ72Edit* e) {
        const QString text = QStringLiteral("ARTICULO 0012345");
        for (int i = 1; i <= text.size(); ++i)
            Tecla(w, e, text.left(i));
    });
}

void BM_FiltrePrefixUnaTecla(benchmark::State& state)
{
    Mesura(state, QStringLiteral("KDART"), "A_DESCRIP", [](TZ72FinestraBuscar* w, tZ72Edit* e) {
        Tecla(w, e, QStringLiteral("ARTICULO 00"));
    });
}

const QString kDescripcio = QStringLiteral("ARTICULO 0012345");

// The key that brings the description box to a length (argument 1): the box already holds the
// text one character shorter (not timed). At 16 characters the prefix matches one article.
void BM_TeclaALlargada(benchmark::State& state)
{
    const int llargada = int(state.range(1));
    Mesura(state, QStringLiteral("KDART"), "A_DESCRIP", [&state, llargada](TZ72FinestraBuscar* w, tZ72Edit* e) {
        state.PauseTiming();
        Tecla(w, e, kDescripcio.left(llargada - 1), false);
        state.ResumeTiming();
        Tecla(w, e, kDescripcio.left(llargada));
    });
}

// The same in the customers' name box (the customer number has five digits: 99,999 customers,
// the most a company holds); at 13 characters the prefix matches one customer.
void BM_TeclaClientALlargada(benchmark::State& state)
{
    const int llargada = int(state.range(1));
    const QString nom = QStringLiteral("CLIENTE 54321");
    Mesura(state, QStringLiteral("KDCLI"), "C_EMPRESA", [&state, llargada, &nom](TZ72FinestraBuscar* w, tZ72Edit* e) {
        state.PauseTiming();
        Tecla(w, e, nom.left(llargada - 1), false);
        state.ResumeTiming();
        Tecla(w, e, nom.left(llargada));
    });
}

// The floor of a key alone: one page of the articles read by key, bare on the same connection
// (no window, no painting).
void BM_PaginaPerClau(benchmark::State& state)
{
    const size_t base = size_t(state.range(0));
    if (base >= BasesBench().size()) {
        state.SkipWithError("database not available");
        return;
    }
    dal::Connection& c = *BasesBench()[base]->c;
    for (auto _ : state)
        if (!PaginaPerClau(c, QStringLiteral("KDART"))) {
            state.SkipWithError("page query failed");
            break;
        }
}

void BM_LocalitzaCodiNumeric(benchmark::State& state)
{
    // Typing "54321" one digit at a time in the code box: each keystroke is one locate.
    Mesura(state, QStringLiteral("KDCLI"), "C_NUMERO", [](TZ72FinestraBuscar* w, tZ72Edit* e) {
        const QString text = QStringLiteral("54321");
        for (int i = 1; i <= text.size(); ++i)
            Tecla(w, e, text.left(i));
    });
}

void Arguments(benchmark::internal::Benchmark* b)
{
    b->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);
}

void ArgumentsLlargada(benchmark::internal::Benchmark* b)
{
    for (int base : {0, 1, 2})
        for (int llargada : {1, 4, 8, 16})
            b->Args({base, llargada});
    b->Unit(benchmark::kMillisecond)->Iterations(5);
}

BENCHMARK(BM_PaginaPerClau)->Apply(Arguments)->Iterations(20);
BENCHMARK(BM_TeclaALlargada)->Apply(ArgumentsLlargada);
BENCHMARK(BM_TeclaClientALlargada)->Apply([](benchmark::internal::Benchmark* b) {
    for (int base : {0, 1, 2})
        for (int llargada : {1, 4, 8, 13})
            b->Args({base, llargada});
    b->Unit(benchmark::kMillisecond)->Iterations(5);
});
BENCHMARK(BM_FiltrePrefixUnaTecla)->Apply(Arguments);
BENCHMARK(BM_FiltrePrefixDescripcio)->Apply(Arguments);
BENCHMARK(BM_LocalitzaCodiNumeric)->Apply(Arguments);

}  // namespace

// Argument 0 is embedded Firebird, 1 MariaDB, 2 the Firebird server (as printed at the start).
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tZ72GLOBInstancia glob;
    glob->SetOnInicialitzaDefinicioTaulesEmpresa(&DefineixTaulesEmpresaVQ);
    glob->ThreadPrincipal->InicialitzaDefinicioTaules(QString(), true);
    std::printf("Filling %d articles...\n", kFiles);
    std::fflush(stdout);
    CreaBasesBench(QStringLiteral("BUSCA.FDB"), QStringLiteral("qbench_busca"), Omple);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    AlliberaBasesBench();
    return 0;
}
