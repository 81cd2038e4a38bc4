// The import of customers from another company (tZ72ImportacioDades_B) on a company of each
// engine (0 embedded Firebird, 2 the MariaDB test server, address from QUORVA_TEST_ENV): the
// origin company holds QUORVA_BENCH_ROWS customers (50,000 by default), imported into an empty
// company; its floor, a plain INSERT ... SELECT of the same rows inside the destination (into the
// pre-customers, which keep the customers' layout). It prints rows per second and the ratio; it
// never fails.
#include "support/EmpresaBench.h"
#include "Z72.Tractaments.ImportacioDades_B.h"

#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using empresaprova::Motor;
using namespace benchempresa;

void BM_ImportacioClients(benchmark::State& state)
{
    const Motor motor = Motor(state.range(0));
    const int files = Entorn("QUORVA_BENCH_ROWS", 50000, 1);
    for (auto _ : state) {
        state.PauseTiming();
        EmpresaBench e;
        QString error = e.Obre(motor, u'I', false);
        if (error.isEmpty())
            error = e.Executa({QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)")});
        if (error.isEmpty())
            error = e.OmpleFiles(files,
                                 QStringLiteral("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NIF, C_DOMICIL, C_NUM_VEN) "
                                                "SELECT seq, CONCAT('Cliente ', seq), '11111111H', 'Calle Mayor', 0"),
                                 QStringLiteral("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NIF, C_DOMICIL, C_NUM_VEN) "
                                                "VALUES (:I, 'Cliente ' || :I, '11111111H', 'Calle Mayor', 0)"));
        tZ72DadesDeThread& ctx = e.Context();
        // The destination: a second company, empty but for its agent 0.
        if (error.isEmpty()) {
            ctx.TancaBDEmpresa();
            ctx.EsborraBDEmpresa(QStringLiteral("KD"), QStringLiteral("2026"), QStringLiteral("0002"));
            if (!ctx.CreaBDEmpresa(QStringLiteral("2026"), QStringLiteral("0002"), false, te_edEstructura))
                error = QStringLiteral("destination not created");
            else
                error = e.Executa({QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)")});
        }
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        tZ72ImportacioDadesPeticio p;
        p.ProgramaDesti = p.ProgramaOrigen = QStringLiteral("PADURE");
        p.TaulaDesti = QStringLiteral("KDCLI");
        p.ExerciciOrigen = QStringLiteral("2026");
        p.NumEmpresaOrigen = QStringLiteral("0001");
        state.ResumeTiming();
        const auto t0 = Rellotge::now();
        const tZ72ImportacioDadesResultat r = tZ72ImportacioDades_B(ctx).Executa(p);
        const double importacio = Segons(t0);
        state.PauseTiming();
        const auto t1 = Rellotge::now();
        const QString terra = e.Executa({QStringLiteral("INSERT INTO KDPCL SELECT * FROM KDCLI")});
        const double insertSelect = Segons(t1);
        const qint64 escrites = r.Escrites;
        ctx.TancaBDEmpresa();
        ctx.EsborraBDEmpresa(QStringLiteral("KD"), QStringLiteral("2026"), QStringLiteral("0002"));
        ctx.EsborraBDEmpresa(QStringLiteral("KD"), QStringLiteral("2026"), QStringLiteral("0001"));
        state.ResumeTiming();
        if (r.Resultat != 0 || !terra.isEmpty()) {
            state.SkipWithError((r.Detall + terra).toStdString().c_str());
            return;
        }
        state.counters["rows"] = double(escrites);
        state.counters["import_rows_per_s"] = escrites / importacio;
        state.counters["insert_select_rows_per_s"] = escrites / insertSelect;
        state.counters["ratio"] = importacio / insertSelect;
        std::printf("%s: %lld rows imported in %.2f s; INSERT ... SELECT %.2f s; ratio %.1f\n",
                    motor == Motor::MySQL ? "MariaDB" : "FirebirdEmbedded", static_cast<long long>(escrites),
                    importacio, insertSelect, importacio / insertSelect);
    }
}

BENCHMARK(BM_ImportacioClients)->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL))->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
