// The bulk price update on a company of each engine (engine 0 embedded Firebird, 2 the MariaDB
// test server, whose address comes from the file named by QUORVA_TEST_ENV): QUORVA_BENCH_ART
// articles (200,000 by default) in QUORVA_BENCH_SEC sections (900), every section with a
// purchase formula and a sale-price percentage.
// - "all prices": every price of every article from its section's formulas;
// - "one price under a condition": sale price 1 raised 10 % for the sections below the middle;
// each against its floor, a plain UPDATE KDART SET A_P_VENTA1=A_P_VENTA1 over the same rows,
// measured in the same run. It prints times and ratios; it never fails.
#include "support/EmpresaBench.h"
#include "KD.Tractaments.KDARAP.Proces.h"

#include <benchmark/benchmark.h>

namespace {

using benchempresa::Entorn;
using benchempresa::Rellotge;
using benchempresa::Segons;
using empresaprova::Motor;

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

std::unique_ptr<benchempresa::EmpresaBench> Empresa(benchmark::State& state, int articles, int seccions)
{
    auto e = std::make_unique<benchempresa::EmpresaBench>();
    QString error = e->Obre(Motor(state.range(0)), u'P', true);
    if (error.isEmpty())
        error = e->Executa({QStringLiteral("UPDATE KDINI SET I_DEC_PREC=2")});
    if (error.isEmpty())
        error = e->OmpleFiles(seccions,
                              QStringLiteral("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE, S_FOR_PC, S_FOR_PV1) "
                                             "SELECT seq, 'S', 'A_P_COMPRA * 1.01', '+2%'"),
                              QStringLiteral("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE, S_FOR_PC, S_FOR_PV1) "
                                             "VALUES (:I, 'S', 'A_P_COMPRA * 1.01', '+2%')"));
    if (error.isEmpty())
        error = e->OmpleFiles(
            articles,
            QStringLiteral("INSERT INTO KDART (A_CODIGO, A_OTALLCOL, A_DESCRIP, A_SECCION, A_UBICACIO, A_P_COMPRA, "
                           "A_P_C_PROM, A_P_VENTA1) SELECT CONCAT('B', seq), CONCAT('B', seq), 'D', 1 + MOD(seq, %1), "
                           "IF(MOD(seq, 2) = 0, '00000', '01 01'), 10, 10, 20")
                .arg(seccions),
            QStringLiteral("INSERT INTO KDART (A_CODIGO, A_OTALLCOL, A_DESCRIP, A_SECCION, A_UBICACIO, A_P_COMPRA, "
                           "A_P_C_PROM, A_P_VENTA1) VALUES ('B' || :I, 'B' || :I, 'D', 1 + MOD(:I, %1), "
                           "IIF(MOD(:I, 2) = 0, '00000', '01 01'), 10, 10, 20)")
                .arg(seccions));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return nullptr;
    }
    e->Context().RefrescaValorsTaulaINI();
    return e;
}

void Mesura(benchmark::State& state, int camp, const QString& valor, const QString& condicio, const QString& floorWhere,
            const char* nom)
{
    const int articles = Entorn("QUORVA_BENCH_ART", 200000);
    const int seccions = Entorn("QUORVA_BENCH_SEC", 900);
    for (auto _ : state) {
        auto e = Empresa(state, articles, seccions);
        if (!e)
            return;
        auto t0 = Rellotge::now();
        e->Executa({QStringLiteral("UPDATE KDART SET A_P_VENTA1=A_P_VENTA1") + floorWhere});
        const double floor = Segons(t0);
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("Campo"), camp);
        o.fPosaValorOpcio(QStringLiteral("Valor"), valor);
        o.fPosaValorOpcio(QStringLiteral("Condicio"), condicio);
        t0 = Rellotge::now();
        const tKDResultatPreus r = tKDARAPProces(&e->Context(), o).Executa();
        const double segons = Segons(t0);
        if (!r.Ok) {
            state.SkipWithError(r.Error.toStdString().c_str());
            return;
        }
        state.SetIterationTime(segons);
        state.counters["floor_s"] = floor;
        state.counters["ratio"] = floor > 0 ? segons / floor : 0;
        state.counters["statements"] = r.Sentencies;
        state.counters["rows"] = double(r.Files);
        state.SetLabel(std::string(NomMotor(state)) + " " + nom + ", " + std::to_string(articles) + " articles, " +
                       std::to_string(seccions) + " sections");
        std::printf("%s %s: %.3f s, floor %.3f s, ratio %.1f, %d statements, %lld rows\n", NomMotor(state), nom, segons,
                    floor, floor > 0 ? segons / floor : 0.0, r.Sentencies, static_cast<long long>(r.Files));
    }
}

void BM_TotsPreus(benchmark::State& state) { Mesura(state, capTotsPreus, QString(), QString(), QString(), "all prices"); }

void BM_UnPreuAmbCondicio(benchmark::State& state)
{
    const int meitat = Entorn("QUORVA_BENCH_SEC", 900) / 2;
    Mesura(state, capPreuVenda1, QStringLiteral("+10%"), QStringLiteral("A_SECCION < %1").arg(meitat),
           QStringLiteral(" WHERE A_SECCION < %1").arg(meitat), "one price under a condition");
}

void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine");
    b->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL));
}

}  // namespace

BENCHMARK(BM_TotsPreus)->Apply(Motors)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_UnPreuAmbCondicio)->Apply(Motors)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
