// The customer file on a company of each engine (engine 0 embedded Firebird, 2 the MariaDB test
// server, whose address comes from the file named by QUORVA_TEST_ENV):
// - a new customer's number among QUORVA_BENCH_CLIENTS customers (99,000 by default) whose free
//   numbers are near the end, so the free-number search runs (timed apart, the first search after
//   the rows were loaded, which walks them once); its floor, the MAX + 1 read;
// - the first page of the movements page of a customer with QUORVA_BENCH_LINES document lines
//   (500,000 by default), as the grid reads it (its statement, key and order); its floor, one page
//   of the same rows read by the customer's key in key order (on MariaDB that walks the primary key
//   itself, the table's rows in place, while a page newest first walks the customer's index and
//   looks each row up by its key); on MariaDB also floor_newest_ms, the page's own rows and
//   columns newest first along that index through the same bare client loop, read after the
//   grid's pages so that it warms nothing for them; the first read of the page and of the floor
//   apart (first_ms, floor_first_ms: the pages of the rows read from the engine's files) and the
//   ratio of the reads after them (warm_ratio);
// - saving QUORVA_BENCH_PRICES special prices (5,000) of a customer in one transaction; its floor,
//   one prepared insert per row of the same rows.
// It prints figures and ratios; it never fails.
#include "EmpresaProva.h"
#include "support/EmpresaBench.h"
#include "KD.Clients.Historic.h"
#include "KD.Clients.Regles.h"
#include "KD.Tractaments.KDARPE.Dades.h"
#include "Z72.Controls.DBGridDades.h"
#include "Z72.Core.Data.h"

#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Entorn;
using benchempresa::Rellotge;
using benchempresa::Segons;

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

std::unique_ptr<benchempresa::EmpresaBench> Empresa(benchmark::State& state)
{
    auto e = std::make_unique<benchempresa::EmpresaBench>();
    QString error = e->Obre(Motor(state.range(0)), u'C', true);
    if (error.isEmpty())
        error = e->Executa({QStringLiteral("DELETE FROM KDAPE"), QStringLiteral("DELETE FROM KDLIN"), QStringLiteral("DELETE FROM KDCLI"),
                            QStringLiteral("DELETE FROM KDVEN"), QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)")});
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return nullptr;
    }
    return e;
}

void BM_NumeroClientNou(benchmark::State& state)
{
    const int n = Entorn("QUORVA_BENCH_CLIENTS", 99000);
    auto e = Empresa(state);
    if (!e)
        return;
    // Customers 1 to n, then the last number 99999: the free numbers lie between n and 99999.
    QString error = e->OmpleFiles(n, QStringLiteral("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN) SELECT seq, 'X', 0"),
                                  QStringLiteral("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN) VALUES (:I, 'X', 0)"));
    if (error.isEmpty())
        error = e->Executa({QStringLiteral("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN) VALUES (99999, 'X', 0)")});
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    double floor = 0;
    {
        const auto t0 = Rellotge::now();
        for (int i = 0; i < 20; ++i) {
            dal::Query q(e->C(), QStringLiteral("SELECT MAX(C_NUMERO) FROM KDCLI"));
            q.Open();
            q.Close();
        }
        floor = Segons(t0) / 20;
    }
    // The first search after the rows were loaded walks the used numbers once and leaves its
    // note; the ones after it start from that note.
    int numero = 0;
    double primer = 0;
    {
        const auto t1 = Rellotge::now();
        numero = ProximNumeroClient(e->C(), 99999);
        primer = Segons(t1);
    }
    long veces = 0;
    const auto t0 = Rellotge::now();
    for (auto _ : state) {
        numero = ProximNumeroClient(e->C(), 99999);
        benchmark::DoNotOptimize(numero);
        ++veces;
    }
    const double cadaU = veces ? Segons(t0) / double(veces) : 0;
    state.counters["ms"] = 1e3 * cadaU;
    state.counters["floor_ms"] = 1e3 * floor;
    state.counters["ratio"] = floor > 0 ? cadaU / floor : 0;
    state.counters["first_ms"] = 1e3 * primer;
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(n) + " customers, number " + std::to_string(numero));
}

void BM_MovimentsClient(benchmark::State& state)
{
    const int n = Entorn("QUORVA_BENCH_LINES", 500000);
    auto e = Empresa(state);
    if (!e)
        return;
    QString error = e->Executa({QStringLiteral("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN) VALUES (1, 'X', 0)"),
                                QStringLiteral("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN) VALUES (2, 'Y', 0)"),
                                QStringLiteral("DELETE FROM KDARA"), QStringLiteral("DELETE FROM KDART"),
                                QStringLiteral("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES ('ART', 'Art')")});
    if (error.isEmpty())
        error = e->OmpleFiles(
            n,
            QStringLiteral("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_NUM_ALB, L_LINEA, L_FECH_DOC, L_CODIGO, L_DESCRIP, "
                           "L_NUM_CLI, L_CANTIDAD, L_P_UNIT, L_DTO, L_DTO_GEN) SELECT 'C3', 'A', seq DIV 10, seq DIV 10, "
                           "seq MOD 10, '2026-03-01' + INTERVAL (seq MOD 300) DAY, 'ART', 'Línea', 1 + seq MOD 2, 2, 10, 5, 0"),
            QStringLiteral("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_NUM_ALB, L_LINEA, L_FECH_DOC, L_CODIGO, L_DESCRIP, "
                           "L_NUM_CLI, L_CANTIDAD, L_P_UNIT, L_DTO, L_DTO_GEN) VALUES ('C3', 'A', :I / 10, :I / 10, MOD(:I, 10), "
                           "DATEADD(MOD(:I, 300) DAY TO DATE '2026-03-01'), 'ART', 'Línea', 1 + MOD(:I, 2), 2, 10, 5, 0)"));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    double floor = 0;
    double floorPrimer = 0;  // the first read after the rows were loaded (its pages maybe not cached yet)
    {
        const auto t0 = Rellotge::now();
        for (int i = 0; i < 10; ++i) {
            dal::Query q(e->C(), QStringLiteral("SELECT L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_FECH_DOC, L_CODIGO, L_DESCRIP, "
                                                "L_CANTIDAD, L_P_UNIT FROM KDLIN WHERE L_NUM_CLI=1 "
                                                "ORDER BY L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA {LIMIT(65)}"));
            q.Open();
            while (!q.Eof())
                q.Next();
            q.Close();
            if (i == 0)
                floorPrimer = Segons(t0);
        }
        floor = Segons(t0) / 10;
    }
    static const QStringList camps{QStringLiteral("L_CANAL"), QStringLiteral("L_SERIE"), QStringLiteral("L_NUM_DOC"),
                                   QStringLiteral("L_NUM_ALB"), QStringLiteral("L_LINEA"), QStringLiteral("L_DTO"),
                                   QStringLiteral("L_DTO_GEN"), QStringLiteral("L_CANTIDAD"), QStringLiteral("L_P_UNIT"),
                                   QString(), QStringLiteral("L_ST_STOCK"), QStringLiteral("L_FECH_DOC"), QString(), QString(),
                                   QStringLiteral("L_CODIGO"), QStringLiteral("L_DESCRIP"), QStringLiteral("ALMACEN"),
                                   QStringLiteral("L_CANTIDAD"), QString(), QString()};
    long veces = 0;
    int files = 0;
    double primer = 0;
    const auto t0 = Rellotge::now();
    for (auto _ : state) {
        tZ72DBGridModel m;
        m.SetConnexio(&e->C());
        m.SetSQL(SQLMovimentsClient(1, false));
        // As the customer window sets it.
        m.OrdresAmbIndex = OrdresLiniesAmbIndex(e->C().engine(), {QStringLiteral("L_CANAL"), QStringLiteral("L_SERIE"),
                                                                  QStringLiteral("L_NUM_DOC"), QStringLiteral("L_LINEA")});
        m.SetCampsClau({QStringLiteral("L_CANAL"), QStringLiteral("L_SERIE"), QStringLiteral("L_NUM_DOC"), QStringLiteral("L_LINEA")});
        m.SetCamps(camps);
        m.SetOrdre({{QStringLiteral("L_FECH_DOC"), true}, {QStringLiteral("L_CANAL"), false}, {QStringLiteral("L_SERIE"), false},
                    {QStringLiteral("L_NUM_DOC"), false}, {QStringLiteral("L_LINEA"), false}});
        m.SetActive(true);
        files = m.rowCount();
        if (++veces == 1)
            primer = Segons(t0);
    }
    const double total = Segons(t0);
    const double cadaU = veces ? total / double(veces) : 0;
    state.counters["ms"] = 1e3 * cadaU;
    state.counters["floor_ms"] = 1e3 * floor;
    state.counters["ratio"] = floor > 0 ? cadaU / floor : 0;
    // The first read of each apart (the engine fetching the pages the rows lie in), and the
    // ratio of the reads after it.
    state.counters["first_ms"] = 1e3 * primer;
    state.counters["floor_first_ms"] = 1e3 * floorPrimer;
    const double calentU = veces > 1 ? (total - primer) / double(veces - 1) : 0;
    const double floorCalent = (10 * floor - floorPrimer) / 9;
    state.counters["warm_ratio"] = floorCalent > 0 ? calentU / floorCalent : 0;
    if (e->mysql) {
        // The same page as a bare statement: the grid's columns (the warehouse a constant), the
        // customer's lines newest first, then the key, one row longer than a page as the grid
        // reads it. MariaDB's index of a customer's lines holds that whole order, so no sort.
        double floorRecents = 0;
        const auto t1 = Rellotge::now();
        for (int i = 0; i < 10; ++i) {
            dal::Query q(e->C(), QStringLiteral("SELECT L_CANAL, L_SERIE, L_NUM_DOC, L_NUM_ALB, L_LINEA, L_DTO, L_DTO_GEN, "
                                                "L_CANTIDAD, L_P_UNIT, L_ST_STOCK, L_FECH_DOC, L_CODIGO, L_DESCRIP, '' AS ALMACEN "
                                                "FROM KDLIN WHERE L_NUM_CLI=1 ORDER BY L_FECH_DOC DESC, L_CANAL, L_SERIE, "
                                                "L_NUM_DOC, L_LINEA {LIMIT(%1)}")
                                     .arg(tZ72DBGridModel::MidaPagina + 1));
            q.Open();
            while (!q.Eof())
                q.Next();
            q.Close();
        }
        floorRecents = Segons(t1) / 10;
        state.counters["floor_newest_ms"] = 1e3 * floorRecents;
        state.counters["ratio_newest"] = floorRecents > 0 ? cadaU / floorRecents : 0;
    }
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(n / 2) + " lines of the customer, first page "
                   + std::to_string(files) + " rows");
}

void BM_GravaPreusEspecials(benchmark::State& state)
{
    const int n = Entorn("QUORVA_BENCH_PRICES", 5000);
    auto e = Empresa(state);
    if (!e)
        return;
    QString error = e->Executa({QStringLiteral("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN) VALUES (1, 'X', 0)"),
                                QStringLiteral("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN) VALUES (2, 'Y', 0)"),
                                QStringLiteral("DELETE FROM KDARA"), QStringLiteral("DELETE FROM KDART")});
    if (error.isEmpty())
        error = e->OmpleFiles(n, QStringLiteral("INSERT INTO KDART (A_CODIGO, A_DESCRIP) SELECT CONCAT('P', seq), 'Art'"),
                              QStringLiteral("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES ('P' || :I, 'Art')"));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    QList<tKDFilaPreuEspecial> files;
    for (int i = 1; i <= n; ++i)
        files.append({QStringLiteral("A"), QStringLiteral("P%1").arg(i), QString(), QString(), QStringLiteral("1,25"),
                      QStringLiteral("5")});
    double floor = 0;
    {
        // One prepared insert per row, for another customer, in one transaction.
        const auto t0 = Rellotge::now();
        dal::Transaction t(e->C());
        dal::Query q(e->C(), QStringLiteral("INSERT INTO KDAPE (Q_CODIGO, Q_NUM_CLI, Q_PRECIO, Q_DTO) VALUES (:c, 2, 1.25, 5)"), &t);
        q.Prepare();
        for (const tKDFilaPreuEspecial& f : std::as_const(files)) {
            q.SetParam(QStringLiteral("c"), f.Codi);
            q.Exec();
        }
        t.Commit();
        floor = Segons(t0);
    }
    double darrer = 0;
    for (auto _ : state) {
        const auto t0 = Rellotge::now();
        QString e2;
        if (!GravaPreusEspecialsPart(e->C(), {tKDPartPreusEspecials::Client, 1}, files, &e2)) {
            state.SkipWithError(e2.toStdString().c_str());
            return;
        }
        darrer = Segons(t0);
        state.SetIterationTime(darrer);
    }
    state.counters["s"] = darrer;
    state.counters["floor_s"] = floor;
    state.counters["ratio"] = floor > 0 ? darrer / floor : 0;
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(n) + " special prices");
}

}  // namespace

BENCHMARK(BM_NumeroClientNou)->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL))->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovimentsClient)->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL))->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GravaPreusEspecials)->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL))->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
