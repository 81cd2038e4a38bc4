// The release of the risk of receipts whose risk date has come (tKDCBMC_B::ActualitzaRiscRebuts)
// over 200,000 due receipts of 1,000 customers (QUORVA_BENCH_RECEIPTS sets another number), on a
// company of each engine (embedded Firebird, and the MariaDB test server whose address comes
// from the file named by QUORVA_TEST_ENV). Its floor, in the same run: one plain UPDATE that
// empties the risk date of the same rows. It prints figures; it never fails.
#include "support/EmpresaBench.h"
#include "KD.Operacions.Cobraments_B.h"
#include "Z72.Util.Exception.h"

#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Rellotge;
using benchempresa::Segons;

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

QString Omple(benchempresa::EmpresaBench& e, int n)
{
    const QString columnes = QStringLiteral(
        "INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_SBC_CLI,R_FOR_PAGO,R_DIAPAGOA,"
        "R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_IMPAGADO,R_TOT_FAC,R_IMP_REC,R_IMP_COB,R_FECH_RGO,"
        "R_NUM_VEN,R_STATUS,R_USUARIO) ");
    return e.OmpleFiles(
        n,
        columnes + QStringLiteral("SELECT 'A', seq, '2026-01-15', 1, MOD(seq, 1000) + 1, 'C', 0, '0000000', 0, 0, '', '', "
                                  "'0102', '2026-02-15', 'N', 10, 10, 10, '2026-03-01', 0, 1, 'X'"),
        columnes + QStringLiteral("VALUES ('A', :I, DATE '2026-01-15', 1, MOD(:I, 1000) + 1, 'C', 0, '0000000', 0, 0, '', "
                                  "'', '0102', DATE '2026-02-15', 'N', 10, 10, 10, DATE '2026-03-01', 0, 1, 'X')"));
}

void BM_ActualitzaRiscRebuts(benchmark::State& state)
{
    benchempresa::EmpresaBench e;
    QString error = e.Obre(Motor(state.range(0)), u'R', false);
    const int n = benchempresa::Entorn("QUORVA_BENCH_RECEIPTS", 200000, 100);
    if (error.isEmpty()) {
        (*e.glob)->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        error = e.Executa({QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)")});
    }
    if (error.isEmpty())
        error = e.OmpleFiles(1000, QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_RIESGO,C_IMPAGADO) SELECT seq, 0, 0"),
                             QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_RIESGO,C_IMPAGADO) VALUES (:I, 0, 0)"));
    if (error.isEmpty())
        error = Omple(e, n);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    double segons = 0, floor = 0;
    int lots = 0;
    for (auto _ : state) {
        auto t0 = Rellotge::now();
        try {
            lots = tKDCBMC_B::ActualitzaRiscRebuts(&e.C());
        } catch (const Exception& ex) {
            state.SkipWithError(ex.what());
            return;
        }
        segons = Segons(t0);
        // The floor: the same rows due again, and emptied by one statement.
        state.PauseTiming();
        error = e.Executa({QStringLiteral("UPDATE KDREV SET R_FECH_RGO = '2026-03-01'")});
        state.ResumeTiming();
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        t0 = Rellotge::now();
        error = e.Executa({QStringLiteral("UPDATE KDREV SET R_FECH_RGO = NULL WHERE R_FECH_RGO <= '2026-03-10'")});
        floor = Segons(t0);
    }
    state.counters["receipts"] = n;
    state.counters["batches"] = lots;
    state.counters["release_s"] = segons;
    state.counters["floor_update_s"] = floor;
    state.counters["over_floor"] = floor > 0 ? segons / floor : 0;
    state.SetLabel(std::string(NomMotor(state)) + ", " + std::to_string(n) + " due receipts");
}

void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine");
    b->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL));
}

BENCHMARK(BM_ActualitzaRiscRebuts)->Apply(Motors)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
