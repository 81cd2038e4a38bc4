// The recompute of every article's size/colour sort key after the company's size or colour order
// changed, on a company of each engine (engine 0 embedded Firebird, 2 the MariaDB test server,
// whose address comes from the file named by QUORVA_TEST_ENV), over QUORVA_BENCH_ARTICLES articles
// (200,000 by default), half of them size/colour variants: seconds in one transaction; its floor,
// a plain "UPDATE KDART SET A_OTALLCOL=A_CODIGO" over the same rows in the same run, and the ratio
// of the two. It prints figures; it never fails.
#include "support/EmpresaBench.h"

#include "KD.Operacions.Configuracio.Dades.h"

#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Entorn;
using benchempresa::Rellotge;
using benchempresa::Segons;

void BM_OrdreTallesColors(benchmark::State& state)
{
    const int articles = Entorn("QUORVA_BENCH_ARTICLES", 200000);
    benchempresa::EmpresaBench e;
    const QString error = e.Obre(Motor(state.range(0)), u'T', false);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // Even numbers plain articles, odd ones variants of size M and colour RJ.
    const QString falla = e.OmpleFiles(
        articles,
        QStringLiteral("INSERT INTO KDART (A_CODIGO,A_OTALLCOL) SELECT IF(MOD(seq,2)=0,CONCAT('A',LPAD(seq,6,'0')),"
                       "CONCAT('V',LPAD(seq,6,'0'),' M RJ')), CONCAT('A',LPAD(seq,6,'0'))"),
        QStringLiteral("INSERT INTO KDART (A_CODIGO,A_OTALLCOL) VALUES (IIF(MOD(:I,2)=0,'A'||LPAD(:I,6,'0'),"
                       "'V'||LPAD(:I,6,'0')||' M RJ'), 'A'||LPAD(:I,6,'0'))"));
    if (!falla.isEmpty()) {
        state.SkipWithError(falla.toStdString().c_str());
        return;
    }
    double recalcul = 0, terra = 0;
    for (auto _ : state) {
        tKDRecalculOrdre r;
        auto t0 = Rellotge::now();
        if (!RecalculaOrdreTallesColors(e.Context(), QStringLiteral("XS|S|M|L|XL|XXL"), QStringLiteral("AZ|RJ"), r)) {
            state.SkipWithError(r.Error.toStdString().c_str());
            return;
        }
        recalcul = Segons(t0);
        t0 = Rellotge::now();
        if (!e.C().ExecSQL(QStringLiteral("UPDATE KDART SET A_OTALLCOL=A_CODIGO"))) {
            state.SkipWithError(e.C().LastError().message.toStdString().c_str());
            return;
        }
        e.C().Commit();
        terra = Segons(t0);
    }
    state.counters["articles"] = articles;
    state.counters["recompute_s"] = recalcul;
    state.counters["floor_update_s"] = terra;
    state.counters["recompute_over_floor"] = terra > 0 ? recalcul / terra : 0;
}

void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine");
    b->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL));
}

}  // namespace

BENCHMARK(BM_OrdreTallesColors)->Apply(Motors)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
