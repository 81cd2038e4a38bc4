// The cash closing over a full journal: 200,000 open KDCAJ rows of 50 terminals (QUORVA_BENCH_ROWS
// sets another number) on the Firebird test server and on the MariaDB test server (addresses from
// the file named by QUORVA_TEST_ENV). Measured: the balances of every terminal (what an X or a cash
// count reads), a cash count of one terminal, and a Z of every terminal (preparation, marking and the
// new rows in one transaction). Its floors, in the same run: a plain grouped SUM over the same open
// rows for the readings; for the Z, which also marks every open row, that SUM and one plain UPDATE
// of the same rows' mark. The ratio is printed beside each figure. It prints
// figures; it never fails.
#include "EmpresaProva.h"
#include "support/EmpresaBench.h"
#include "VQ.Operacions.TPC.Caixa.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Exception.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using empresaprova::Motor;
using Rellotge = std::chrono::steady_clock;

double Segons(Rellotge::time_point t0) { return std::chrono::duration<double>(Rellotge::now() - t0).count(); }

struct EmpresaBench : benchempresa::EmpresaBench {};

const char* NomMotor(benchmark::State& state)
{
    return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdServer";
}

// The plain grouped SUM of the open rows: the floor of every reading.
double Floor(dal::Connection& c)
{
    const auto t0 = Rellotge::now();
    dal::Query q(c, QStringLiteral("SELECT J_TERMINAL, J_MONEDA, SUM(J_IMPORTE) FROM KDCAJ WHERE J_ACUMULAD<>'S' "
                                   "GROUP BY J_TERMINAL, J_MONEDA"));
    if (q.Open())
        while (q.Next()) {
        }
    c.Commit();
    return Segons(t0);
}

// What a Z does beyond the SUM: one plain UPDATE of every open row's mark. Timed after the Z, on
// the rows it marked (their mark set back, and undone), so that the readings and the Z measured
// before it meet no row versions it left.
double MarcaFiles(dal::Connection& c)
{
    const auto t0 = Rellotge::now();
    dal::Transaction t(c);
    t.Start();
    c.ExecSQL(QStringLiteral("UPDATE KDCAJ SET J_ACUMULAD='N' WHERE J_ACUMULAD='S'"), {}, &t);
    const double marca = Segons(t0);
    t.Rollback();
    return marca;
}

void BM_TancamentCaixa(benchmark::State& state)
{
    EmpresaBench e;
    const QString error = e.Obre(Motor(state.range(0)), u'Z', true);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    e.Context().SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    bool ok = false;
    int n = qEnvironmentVariableIntValue("QUORVA_BENCH_ROWS", &ok);
    if (!ok || n < 1000)
        n = 200000;
    QString fallo = e.Executa({QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"),
                               QStringLiteral("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE) VALUES ('TJ', 'Tarjeta')")});
    if (fallo.isEmpty())
        fallo = e.OmpleFiles(
            n,
            QStringLiteral("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_SERIE,J_NUM_DOC,J_TERMINAL,J_VENDEDOR,J_FECHA,"
                           "J_HORA,J_MONEDA,J_IMPORTE,J_DESCRIP,J_BASE_IMP,J_TOTAL,J_PERSONAS,J_ACUMULAD,J_TRA_FAC) "
                           "SELECT seq, 1, IF(MOD(seq,10)=0,'M','T'), '', seq, CONCAT('T', MOD(seq, 50)), 0, '2026-03-10', "
                           "'10:00', IF(MOD(seq,3)=0,'TJ',NULL), 1.25, 'b', 0, 0, 1, 'N', ''"),
            QStringLiteral("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_SERIE,J_NUM_DOC,J_TERMINAL,J_VENDEDOR,J_FECHA,"
                           "J_HORA,J_MONEDA,J_IMPORTE,J_DESCRIP,J_BASE_IMP,J_TOTAL,J_PERSONAS,J_ACUMULAD,J_TRA_FAC) "
                           "VALUES (:I, 1, IIF(MOD(:I,10)=0,'M','T'), '', :I, 'T' || MOD(:I, 50), 0, DATE '2026-03-10', "
                           "'10:00', IIF(MOD(:I,3)=0,'TJ',NULL), 1.25, 'b', 0, 0, 1, 'N', '')"));
    if (!fallo.isEmpty()) {
        state.SkipWithError(fallo.toStdString().c_str());
        return;
    }
    double floor = 0, floorZ = 0, saldos = 0, arqueig = 0, z = 0;
    try {
        for (auto _ : state) {
            floor = Floor(e.C());
            auto t0 = Rellotge::now();
            QList<tVQSaldoCaixa> resum;
            QList<tVQDetallCaixa> detall;
            tVQTPCSaldosCaixa::CalculSaldos(&e.Context(), QString(), false, false, QDate(2026, 3, 10),
                                            tVQTPCSaldosCaixa::DarrerMovimentCaixa(&e.Context()), resum, detall);
            saldos = Segons(t0);
            t0 = Rellotge::now();
            benchmark::DoNotOptimize(tVQTPC_ArqueigCaixa::SaldosEsperats(&e.Context(), QStringLiteral("T7")));
            arqueig = Segons(t0);
            t0 = Rellotge::now();
            tVQConfiguracioZ cfg;
            cfg.Impressio = tVQTPC_ZNoImprimir;
            cfg.Terminal.clear();
            tVQTPC_Z::Executa(&e.Context(), cfg);
            z = Segons(t0);
            floorZ = floor + MarcaFiles(e.C());
        }
    } catch (const Exception& ex) {
        state.SkipWithError(ex.message().toStdString().c_str());
        return;
    }
    state.counters["floor_s"] = floor;
    state.counters["balances_s"] = saldos;
    state.counters["balances_ratio"] = floor > 0 ? saldos / floor : 0;
    state.counters["count_s"] = arqueig;
    state.counters["count_ratio"] = floor > 0 ? arqueig / floor : 0;
    state.counters["z_s"] = z;
    state.counters["floor_z_s"] = floorZ;
    state.counters["z_ratio"] = floorZ > 0 ? z / floorZ : 0;
    state.counters["z_ratio_to_sum"] = floor > 0 ? z / floor : 0;
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(n) + " open rows, 50 terminals");
}

BENCHMARK(BM_TancamentCaixa)
    ->ArgName("engine")
    ->Arg(int(Motor::FirebirdServidor))
    ->Arg(int(Motor::MySQL))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
