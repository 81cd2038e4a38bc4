// The pre-customer file on a company of each engine (engine 0 embedded Firebird, 2 the MariaDB test
// server, whose address comes from the file named by QUORVA_TEST_ENV):
// - a new pre-customer's number among QUORVA_BENCH_PRECLIENTS pre-customers (8,000 by default)
//   from 10000 on, so that up to 89,999 of them leave MAX + 1 within the range; its floor, the
//   MAX + 1 read;
// - the first page of the detail page of a pre-customer with QUORVA_BENCH_LINES document lines in
//   the table (100,000 by default; one in a hundred its own), as the grid reads it once the
//   processes pass has run over the lines (before_pass_ms, before it), its lines on three days or
//   their dates spread; its floor, one page of the same rows read by the pre-customer's key.
// It prints figures and ratios; it never fails.
#include "EmpresaProva.h"
#include "support/EmpresaBench.h"
#include "KD.Operacions.MantenimentPCL.Regles.h"
#include "KD.Tercers.Historic.h"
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
    QString error = e->Obre(Motor(state.range(0)), u'P', true);
    if (error.isEmpty())
        error = e->Executa({QStringLiteral("DELETE FROM KDLIN"), QStringLiteral("DELETE FROM KDCRM"), QStringLiteral("DELETE FROM KDPCL"),
                            QStringLiteral("DELETE FROM KDCLI"), QStringLiteral("DELETE FROM KDVEN"),
                            QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)")});
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return nullptr;
    }
    return e;
}

void BM_NumeroPreclientNou(benchmark::State& state)
{
    const int n = Entorn("QUORVA_BENCH_PRECLIENTS", 8000);
    auto e = Empresa(state);
    if (!e)
        return;
    QString error = e->OmpleFiles(n, QStringLiteral("INSERT INTO KDPCL (C_NUMERO, C_EMPRESA, C_NUM_VEN) SELECT 9999 + seq, 'X', 0"),
                                  QStringLiteral("INSERT INTO KDPCL (C_NUMERO, C_EMPRESA, C_NUM_VEN) VALUES (9999 + :I, 'X', 0)"));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    double floor = 0;
    {
        const auto t0 = Rellotge::now();
        for (int i = 0; i < 20; ++i) {
            dal::Query q(e->C(), QStringLiteral("SELECT MAX(C_NUMERO) FROM KDPCL"));
            q.Open();
            q.Close();
        }
        floor = Segons(t0) / 20;
    }
    int numero = 0;
    long veces = 0;
    const auto t0 = Rellotge::now();
    for (auto _ : state) {
        numero = ProximNumeroPreclient(e->C(), 10000);
        benchmark::DoNotOptimize(numero);
        ++veces;
    }
    const double cadaU = veces ? Segons(t0) / double(veces) : 0;
    state.counters["ms"] = 1e3 * cadaU;
    state.counters["floor_ms"] = 1e3 * floor;
    state.counters["ratio"] = floor > 0 ? cadaU / floor : 0;
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(n) + " pre-customers, number " + std::to_string(numero));
}

void BM_DetallPreclient(benchmark::State& state)
{
    const int n = Entorn("QUORVA_BENCH_LINES", 100000);
    // The lines' dates go round 300 days; the pre-customer's (one line in a hundred) then fall on
    // three days, 333 lines each, so its first page reads and sorts a whole day of them (the case
    // of many lines of one day). With dates spread, its own lines go round the 300 days.
    const bool escampades = state.range(1) != 0;
    const QString diaMy = escampades ? QStringLiteral("(seq DIV 100) MOD 300") : QStringLiteral("seq MOD 300");
    const QString diaFb = escampades ? QStringLiteral("MOD(:I / 100, 300)") : QStringLiteral("MOD(:I, 300)");
    auto e = Empresa(state);
    if (!e)
        return;
    QString error = e->Executa({QStringLiteral("INSERT INTO KDPCL (C_NUMERO, C_EMPRESA, C_NUM_VEN) VALUES (20000, 'X', 0)"),
                                QStringLiteral("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN) VALUES (1, 'Y', 0)"),
                                QStringLiteral("DELETE FROM KDARA"), QStringLiteral("DELETE FROM KDART"),
                                QStringLiteral("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES ('ART', 'Art')")});
    // One line in a hundred names the pre-customer; the rest a customer.
    if (error.isEmpty())
        error = e->OmpleFiles(
            n,
            QStringLiteral("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_NUM_ALB, L_LINEA, L_FECH_DOC, L_CODIGO, L_DESCRIP, "
                           "L_NUM_PCL, L_NUM_CLI, L_CANTIDAD, L_P_UNIT, L_DTO, L_DTO_GEN) SELECT 'C0', 'A', seq DIV 10, seq DIV 10, "
                           "seq MOD 10, '2026-03-01' + INTERVAL (") + diaMy + QStringLiteral(") DAY, 'ART', 'Línea', "
                           "IF(seq MOD 100 = 0, 20000, NULL), IF(seq MOD 100 = 0, NULL, 1), 2, 10, 5, 0"),
            QStringLiteral("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_NUM_ALB, L_LINEA, L_FECH_DOC, L_CODIGO, L_DESCRIP, "
                           "L_NUM_PCL, L_NUM_CLI, L_CANTIDAD, L_P_UNIT, L_DTO, L_DTO_GEN) VALUES ('C0', 'A', :I / 10, :I / 10, "
                           "MOD(:I, 10), DATEADD((") + diaFb + QStringLiteral(") DAY TO DATE '2026-03-01'), 'ART', 'Línea', "
                           "IIF(MOD(:I, 100) = 0, 20000, NULL), IIF(MOD(:I, 100) = 0, NULL, 1), 2, 10, 5, 0)"));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    static const QStringList camps{QStringLiteral("L_CANAL"), QStringLiteral("L_SERIE"), QStringLiteral("L_NUM_DOC"),
                                   QStringLiteral("L_NUM_ALB"), QStringLiteral("L_LINEA"), QStringLiteral("L_DTO"),
                                   QStringLiteral("L_DTO_GEN"), QStringLiteral("L_CANTIDAD"), QStringLiteral("L_P_UNIT"),
                                   QString(), QStringLiteral("L_FECH_DOC"), QString(), QString(), QStringLiteral("L_CODIGO"),
                                   QStringLiteral("L_DESCRIP"), QStringLiteral("ALMACEN"), QStringLiteral("L_CANTIDAD"), QString(),
                                   QString()};
    const auto pagina = [&e]() {
        tZ72DBGridModel m;
        m.SetConnexio(&e->C());
        m.SetSQL(SQLLiniesPreclient(20000, false));
        // As the pre-customer window sets it.
        m.OrdresAmbIndex = OrdresLiniesAmbIndex(e->C().engine(), {QStringLiteral("L_NUM_DOC"), QStringLiteral("L_LINEA"),
                                                                  QStringLiteral("L_CANAL"), QStringLiteral("L_SERIE")});
        m.SetCampsClau({QStringLiteral("L_CANAL"), QStringLiteral("L_SERIE"), QStringLiteral("L_NUM_DOC"), QStringLiteral("L_LINEA")});
        m.SetCamps(camps);
        m.SetOrdre({{QStringLiteral("L_FECH_DOC"), true}, {QStringLiteral("L_NUM_DOC"), false}, {QStringLiteral("L_LINEA"), false}});
        m.SetActive(true);
        return m.rowCount();
    };
    // The lines came after the company's last processes pass (on Firebird its party indexes keep
    // the selectivity of the empty table); then as the next pass (an upgrade, a repair) leaves it.
    double abansPassada = 0;
    {
        const auto t0 = Rellotge::now();
        for (int i = 0; i < 3; ++i)
            pagina();
        abansPassada = Segons(t0) / 3;
    }
    error = e->PassaProcessos(QStringLiteral("KDLIN"));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    double floor = 0;
    {
        const auto t0 = Rellotge::now();
        for (int i = 0; i < 10; ++i) {
            dal::Query q(e->C(), QStringLiteral("SELECT L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_FECH_DOC, L_CODIGO, L_DESCRIP, "
                                                "L_CANTIDAD, L_P_UNIT FROM KDLIN WHERE L_NUM_PCL=20000 {LIMIT(65)}"));
            q.Open();
            while (!q.Eof())
                q.Next();
            q.Close();
        }
        floor = Segons(t0) / 10;
    }
    long veces = 0;
    int files = 0;
    const auto t0 = Rellotge::now();
    for (auto _ : state) {
        files = pagina();
        ++veces;
    }
    const double cadaU = veces ? Segons(t0) / double(veces) : 0;
    state.counters["ms"] = 1e3 * cadaU;
    state.counters["floor_ms"] = 1e3 * floor;
    state.counters["ratio"] = floor > 0 ? cadaU / floor : 0;
    state.counters["before_pass_ms"] = 1e3 * abansPassada;
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(n / 100) + " lines of the pre-customer in " + std::to_string(n)
                   + ", first page " + std::to_string(files) + " rows" + (escampades ? ", its dates spread" : ", on three days"));
}

}  // namespace

BENCHMARK(BM_NumeroPreclientNou)->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL))->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetallPreclient)
    ->ArgsProduct({{int(Motor::FirebirdIncrustat), int(Motor::MySQL)}, {0, 1}})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
