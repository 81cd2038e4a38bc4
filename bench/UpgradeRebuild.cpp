// The data upgrade's discount repair and the rebuild of balances and stock on a company of each
// engine (engine 0 embedded Firebird, 2 the MariaDB test server named by QUORVA_TEST_ENV):
// - step 00E over QUORVA_BENCH_00E_LIN invoice lines (500,000 by default, 5 per invoice, every
//   invoice to correct); its floor, the same lines read once with the same query;
// - the customers' risk rebuilt over QUORVA_BENCH_RISC_LIN open delivery-note lines (1,000,000)
//   and QUORVA_BENCH_RISC_REB receipts (200,000); its floor, both scans read once;
// - on Firebird, the stock rebuilt through the triggers over QUORVA_BENCH_STOCK_LIN lines
//   (1,000,000), in rows per second beside the triggers' own rate: every line rewritten once by
//   one UPDATE with the company's triggers on, in the same run.
// It prints figures and ratios; it never fails.
#include "support/EmpresaBench.h"
#include "KD.Tractaments.Reconstruccio_B.h"
#include "KD.Tractaments.TransformacioVer17.h"
#include "Z72.Util.Exception.h"

#include <benchmark/benchmark.h>

namespace {

using benchempresa::Entorn;
using benchempresa::Rellotge;
using benchempresa::Segons;
using empresaprova::Motor;

// The engine argument is the Motor value itself, and whatever is not MySQL is named embedded
// Firebird, the one other engine registered below.
const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

// Opens a company on the engine of the first argument and leaves a single row in KDINI. On failure
// the state already carries the error and null comes back, so the caller only has to return. The
// company lives as long as the pointer, which must outlast whatever uses its connection.
std::unique_ptr<benchempresa::EmpresaBench> Empresa(benchmark::State& state, QChar lletra)
{
    auto e = std::make_unique<benchempresa::EmpresaBench>();
    QString error = e->Obre(Motor(state.range(0)), lletra, true);
    if (error.isEmpty())
        error = e->Executa({QStringLiteral("DELETE FROM KDINI"),
                            QStringLiteral("INSERT INTO KDINI (I_EMPRESA, I_VERDAT, I_EJERCIC, I_DEC_PREC, I_DEC_CANT) "
                                           "VALUES ('E', '16.A00D', 2026, 2, 2)"),
                            QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"),
                            QStringLiteral("INSERT INTO KDSEC (S_NUMERO) VALUES (0)")});
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return nullptr;
    }
    // KDINI has just been replaced by plain SQL, so the context has to take the new values before
    // any work is measured.
    e->Context().RefrescaValorsTaulaINI();
    return e;
}

// Reads every row of a query once; the seconds it took.
double Llegeix(dal::Connection& c, const QString& sql)
{
    const auto t0 = Rellotge::now();
    dal::Query q(c, sql);
    // A query that does not open gives the time of the attempt alone. One column is read from each
    // row, and DoNotOptimize keeps the compiler from dropping the read.
    if (q.Open())
        for (; !q.Eof(); q.Next())
            benchmark::DoNotOptimize(q.Value(0));
    q.Close();
    return Segons(t0);
}

// Fills the invoices and their lines once, reads the lines for the floor and then times the step
// alone. The fill is outside the loop and the step changes the data, so one iteration is
// registered: another would measure invoices already corrected.
void BM_Pas00EDescomptes(benchmark::State& state)
{
    const int n = Entorn("QUORVA_BENCH_00E_LIN", 500000);
    auto e = Empresa(state, u'E');
    if (!e)
        return;
    QString error = e->Executa({QStringLiteral("INSERT INTO KDCLI (C_NUMERO, C_TARIFA) VALUES (1, 1)")});
    // One invoice more than n / 5, since a line numbered n belongs to invoice n / 5 + 1: with
    // 500,000 lines, invoice 100,001. F_IMP_DTO starts at 0 while the lines carry an L_DTO of 10,
    // which gives the step its work.
    if (error.isEmpty())
        error = e->OmpleFiles(n / 5 + 1,
                              QStringLiteral("INSERT INTO KDFAC (F_CANAL, F_SERIE, F_NUM_FAC, F_FECH_FAC, F_NUM_CLI, F_IMP_DTO) "
                                             "SELECT 'C', 'A', seq, '2026-02-01', 1, 0"),
                              QStringLiteral("INSERT INTO KDFAC (F_CANAL, F_SERIE, F_NUM_FAC, F_FECH_FAC, F_NUM_CLI, F_IMP_DTO) "
                                             "VALUES ('C', 'A', :I, '2026-02-01', 1, 0)"));
    if (error.isEmpty())
        error = e->OmpleFiles(n,
                              QStringLiteral("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_NUM_CLI, L_FECH_DOC, "
                                             "L_CODIGO, L_CANTIDAD, L_P_UNIT, L_DTO, L_DTO_GEN, L_TIPO_IVA) "
                                             "SELECT 'C3', 'A', seq DIV 5 + 1, seq MOD 5, 1, '2026-02-01', NULL, 2, 10, 10, 0, 1"),
                              QStringLiteral("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_NUM_CLI, L_FECH_DOC, "
                                             "L_CODIGO, L_CANTIDAD, L_P_UNIT, L_DTO, L_DTO_GEN, L_TIPO_IVA) "
                                             "VALUES ('C3', 'A', :I / 5 + 1, MOD(:I, 5), 1, '2026-02-01', NULL, 2, 10, 10, 0, 1)"));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // Read before the step runs, while the rows are still as filled.
    const double floor = Llegeix(e->C(), QStringLiteral("SELECT L_NUM_CLI,L_CANAL,L_SERIE,L_NUM_DOC,L_CANTIDAD,L_P_UNIT, L_TIPO_IVA,"
                                                        "L_DTO,L_DTO_GEN,L_DTO_PP,KDFAC.*,C_SER_FAC,C_CL_IVA,C_TARIFA FROM KDLIN "
                                                        "LEFT JOIN KDCLI ON (C_NUMERO=L_NUM_CLI) LEFT JOIN KDFAC ON (F_CANAL='C') "
                                                        "AND (F_SERIE=L_SERIE) AND (L_NUM_DOC=F_NUM_FAC) WHERE (L_CANAL='C3') "
                                                        "ORDER BY L_NUM_CLI,L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA"));
    for (auto _ : state) {
        tKDTransforma000E pas(e->C());
        const auto t0 = Rellotge::now();
        const bool ok = ExecutaPasTransformacio(pas, false);
        const double segons = Segons(t0);
        if (!ok) {
            state.SkipWithError(pas.Error.toStdString().c_str());
            return;
        }
        state.counters["step_s"] = segons;
        state.counters["floor_s"] = floor;
        state.counters["ratio"] = floor > 0 ? segons / floor : 0;
        // The step's own count of corrected invoices shows whether the time covers the whole fill.
        state.counters["invoices"] = pas.FacturesCorregides;
        state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(n) + " invoice lines");
    }
}

// Lines and receipts are shared out evenly among customers 1 to 1000: with the default sizes,
// about 1000 lines and 200 receipts for each.
void BM_RiscClients(benchmark::State& state)
{
    const int lin = Entorn("QUORVA_BENCH_RISC_LIN", 1000000);
    const int reb = Entorn("QUORVA_BENCH_RISC_REB", 200000);
    auto e = Empresa(state, u'R');
    if (!e)
        return;
    QString error = e->OmpleFiles(1000, QStringLiteral("INSERT INTO KDCLI (C_NUMERO, C_TARIFA) SELECT seq, 1"),
                                  QStringLiteral("INSERT INTO KDCLI (C_NUMERO, C_TARIFA) VALUES (:I, 1)"));
    if (error.isEmpty())
        error = e->OmpleFiles(lin,
                              QStringLiteral("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_NUM_CLI, L_FECH_DOC, "
                                             "L_CODIGO, L_CANTIDAD, L_P_UNIT, L_DTO, L_DTO_GEN, L_TIPO_IVA) "
                                             "SELECT 'C2', 'A', seq DIV 10, seq MOD 10, seq MOD 1000 + 1, '2026-02-01', NULL, 1, 3, 0, 0, 1"),
                              QStringLiteral("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_NUM_CLI, L_FECH_DOC, "
                                             "L_CODIGO, L_CANTIDAD, L_P_UNIT, L_DTO, L_DTO_GEN, L_TIPO_IVA) "
                                             "VALUES ('C2', 'A', :I / 10, MOD(:I, 10), MOD(:I, 1000) + 1, '2026-02-01', NULL, 1, 3, 0, 0, 1)"));
    // An amount of 10 with nothing collected leaves each receipt outstanding. Receipt 1234 also
    // goes to customer 235.
    if (error.isEmpty())
        error = e->OmpleFiles(reb,
                              QStringLiteral("INSERT INTO KDREV (R_NUM_CLI, R_SERIE, R_NUM_FAC, R_LINEA, R_FECH_FAC, R_IMP_REC, "
                                             "R_IMP_COB) SELECT seq MOD 1000 + 1, 'A', seq, 1, '2026-02-01', 10, 0"),
                              QStringLiteral("INSERT INTO KDREV (R_NUM_CLI, R_SERIE, R_NUM_FAC, R_LINEA, R_FECH_FAC, R_IMP_REC, "
                                             "R_IMP_COB) VALUES (MOD(:I, 1000) + 1, 'A', :I, 1, '2026-02-01', 10, 0)"));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // The seconds of both scans are added: 3 s for the lines and 1 s for the receipts would make a
    // floor of 4 s.
    const double floor =
        Llegeix(e->C(), QStringLiteral("SELECT L_NUM_CLI, L_CANAL, L_SERIE, L_NUM_DOC, L_CANTIDAD, L_P_UNIT, L_TIPO_IVA, L_DTO, "
                                       "L_DTO_GEN, L_DTO_PP, C_CL_IVA, C_TARIFA FROM KDLIN LEFT JOIN KDCLI ON (C_NUMERO=L_NUM_CLI) "
                                       "WHERE L_CANAL IN ('C1','C2','C5') ORDER BY L_NUM_CLI, L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA"))
        + Llegeix(e->C(), QStringLiteral("SELECT R_NUM_CLI, R_SERIE, R_NUM_FAC, R_LINEA, R_IMP_REC, R_IMP_COB, R_FECH_RGO, "
                                         "R_FECH_ABO FROM KDREV ORDER BY R_NUM_CLI, R_SERIE, R_NUM_FAC, R_LINEA"));
    for (auto _ : state) {
        tKDReconstruccio_B r(e->Context());
        const auto t0 = Rellotge::now();
        // An exception from the rebuild becomes a skipped run here, so that the remaining
        // benchmarks still go on.
        try {
            r.KDReconstrueixSaldosClients();
        } catch (const Exception& ex) {
            state.SkipWithError(ex.message().toStdString().c_str());
            return;
        }
        const double segons = Segons(t0);
        state.counters["rebuild_s"] = segons;
        state.counters["floor_s"] = floor;
        state.counters["ratio"] = floor > 0 ? segons / floor : 0;
        state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(lin) + " lines, " + std::to_string(reb) + " receipts");
    }
}

// Compares the rebuild with the speed of the triggers themselves, both over the same n lines.
void BM_ExistenciesFirebird(benchmark::State& state)
{
    const int n = Entorn("QUORVA_BENCH_STOCK_LIN", 1000000);
    auto e = Empresa(state, u'S');
    if (!e)
        return;
    QString error = e->Executa({QStringLiteral("INSERT INTO KDART (A_CODIGO, A_EX_INICI, A_UBICACIO) VALUES ('A1', 0, '')"),
                                QStringLiteral("INSERT INTO KDART (A_CODIGO, A_EX_INICI, A_UBICACIO) VALUES ('A2', 0, '')")});
    if (error.isEmpty())
        error = e->OmpleFiles(n, QString(),
                              QStringLiteral("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_FECH_DOC, L_CODIGO, "
                                             "L_CANTIDAD, L_P_UNIT, L_DTO, L_DTO_GEN, L_TIPO_IVA, L_ST_STOCK, L_ALMACEN_E, L_ALMACEN_S) "
                                             "VALUES (IIF(MOD(:I, 2) = 0, 'P2', 'C2'), 'A', :I / 10, MOD(:I, 10), '2026-02-01', "
                                             "IIF(MOD(:I, 3) = 0, 'A1', 'A2'), 1, 2, 0, 0, 1, 1, 0, 0)"));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // The triggers' own rate: every line rewritten once with the triggers on.
    auto t0 = Rellotge::now();
    // The column is set to its own value, yet Firebird still fires the update triggers for each
    // row.
    e->Executa({QStringLiteral("UPDATE KDLIN SET L_ATTR=L_ATTR")});
    const double base = Segons(t0);
    for (auto _ : state) {
        tKDReconstruccio_B r(e->Context());
        QString err;
        t0 = Rellotge::now();
        const bool ok = r.RecalculaExistencies(err);
        const double segons = Segons(t0);
        if (!ok) {
            state.SkipWithError(err.toStdString().c_str());
            return;
        }
        state.counters["rows_per_s"] = segons > 0 ? n / segons : 0;
        state.counters["trigger_rows_per_s"] = base > 0 ? n / base : 0;
        // This comes to base / segons, so a higher ratio is better here, unlike the time ratios
        // above. With 1,000,000 lines, 20 s for the triggers and 40 s for the rebuild give 50,000
        // and 25,000 rows per second and a ratio of 0.5.
        state.counters["ratio"] = base > 0 && segons > 0 ? (n / segons) / (n / base) : 0;
        state.SetLabel(std::to_string(n) + " lines");
    }
}

}  // namespace

// One iteration each: the library could otherwise repeat the whole function, fill included, to
// reach its minimum time.
BENCHMARK(BM_Pas00EDescomptes)->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL))->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_RiscClients)->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL))->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ExistenciesFirebird)->Arg(int(Motor::FirebirdIncrustat))->Iterations(1)->Unit(benchmark::kSecond);
