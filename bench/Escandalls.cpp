// Recipes on a company of each engine (engine 0 embedded Firebird, 2 the MariaDB test server,
// whose address comes from the file named by QUORVA_TEST_ENV):
// - the price update of every composite: 20,000 composites (QUORVA_BENCH_COMPOSITES) of ten lines
//   each, chained ten deep, settled over nine levels; its floor, one plain aggregate over KDESC
//   (sum of the quantities per composite) fetched whole in the same run;
// - loading a recipe of 150 lines whose components are composites five levels deep, in that
//   catalogue: the lines read with their components and each component rolled up as the recipe
//   window does; its floor, the same lines read without roll-up.
// It prints times and ratios; it never fails.
#include "EmpresaProva.h"
#include "support/EmpresaBench.h"
#include "KD.Defs.Funcions.h"
#include "KD.Escandalls.Calcul.h"
#include "Z72.Core.Data.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Rellotge;
using benchempresa::Segons;

constexpr int LiniesPerCompost = 10;
constexpr int Simples = 1000;

struct Cataleg {
    std::unique_ptr<benchempresa::EmpresaBench> e;
    int composts = 0;
    int pas = 0;  // composites per level
};

// The catalogue: simple articles S00001.., composites C000001.. priced by recipe, whose first line
// names the composite one level down; and R150, 150 lines over composites five levels deep.
QString Omple(Cataleg& c, Motor motor)
{
    c.e = std::make_unique<benchempresa::EmpresaBench>();
    QString error = c.e->Obre(motor, u'E', true);
    if (!error.isEmpty())
        return error;
    c.composts = benchempresa::Entorn("QUORVA_BENCH_COMPOSITES", 20000, 200);
    c.pas = c.composts / 10;
    const bool my = motor == Motor::MySQL;
    const QString codi = my ? QStringLiteral("CONCAT('%1',LPAD(%2,%3,'0'))") : QStringLiteral("('%1'||LPAD(%2,%3,'0'))");
    auto C = [&](const QString& lletra, const QString& expr, int ample) { return codi.arg(lletra, expr, QString::number(ample)); };
    const QString i = my ? QStringLiteral("seq") : QStringLiteral(":I");
    const QString div = my ? QStringLiteral(" DIV ") : QStringLiteral("/");
    auto insert = [&](const QString& mySelect, const QString& fbValues, const QString& taula, int n) {
        return c.e->OmpleFiles(n, QStringLiteral("INSERT INTO %1 SELECT %2").arg(taula, mySelect),
                               QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(taula, fbValues));
    };
    const QString art = QStringLiteral("KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_ESCAND,A_P_COMPRA,A_P_C_PROM,A_P_VENTA1,A_P_VENTA2,A_P_VENTA3)");
    QString v = C(QStringLiteral("S"), i, 5) + QStringLiteral(",'Simple','01A','',1.25,1.25,2,2,2");
    if (!(error = insert(v, v, art, Simples)).isEmpty())
        return error;
    v = C(QStringLiteral("C"), i, 6) + QStringLiteral(",'Compuesto','00000','S',1,1,1,1,1");
    if (!(error = insert(v, v, art, c.composts)).isEmpty())
        return error;
    const QString lin = QStringLiteral("KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_CANT_SIM,E_MERMA,E_FASE)");
    const QString comp = QStringLiteral("((%1-1)%2%3+1)").arg(i, div).arg(LiniesPerCompost);
    const QString num = QStringLiteral("(MOD(%1-1,%2)+1)").arg(i).arg(LiniesPerCompost);
    v = C(QStringLiteral("C"), comp, 6) + QStringLiteral(",") + num + QStringLiteral(",CASE WHEN ") + num +
        QStringLiteral("=1 AND ") + comp + QStringLiteral(">%1 THEN ").arg(c.pas) +
        C(QStringLiteral("C"), comp + QStringLiteral("-%1").arg(c.pas), 6) + QStringLiteral(" ELSE ") +
        C(QStringLiteral("S"), QStringLiteral("(MOD(%1,%2)+1)").arg(i).arg(Simples), 5) + QStringLiteral(" END,2,10,1");
    if (!(error = insert(v, v, lin, c.composts * LiniesPerCompost)).isEmpty())
        return error;
    // R150: its lines name composites of the fifth level (each with four levels below it).
    error = c.e->Executa({QStringLiteral("INSERT INTO KDART (A_CODIGO,A_UBICACIO,A_ESCAND,A_P_COMPRA) VALUES ('R150','00000','S',1)")});
    if (!error.isEmpty())
        return error;
    v = QStringLiteral("'R150',%1,").arg(i) + C(QStringLiteral("C"), QStringLiteral("(%1+%2)").arg(i).arg(4 * c.pas), 6) +
        QStringLiteral(",1,0,1");
    return insert(v, v, lin, 150);
}

void Falla(benchmark::State& state, const QString& error) { state.SkipWithError(error.toStdString().c_str()); }

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

void BM_ActualitzaPreusEscandalls(benchmark::State& state)
{
    Cataleg c;
    if (const QString error = Omple(c, Motor(state.range(0))); !error.isEmpty())
        return Falla(state, error);
    double terra = 0, actualitza = 0;
    for (auto _ : state) {
        auto t0 = Rellotge::now();
        dal::Query q(c.e->C(), QStringLiteral("SELECT E_COD_COM,SUM(E_CANT_SIM) FROM KDESC GROUP BY E_COD_COM"));
        int files = 0;
        if (q.Open())
            for (; !q.Eof(); q.Next())
                ++files;
        c.e->C().Commit();
        terra = Segons(t0);
        t0 = Rellotge::now();
        const auto r = ActualitzaPreusEscandalls(c.e->C(), &c.e->Context(), {true, true, 9});
        actualitza = Segons(t0);
        if (!r.Correcte)
            return Falla(state, r.Error);
        state.SetIterationTime(actualitza);
        state.counters["composites_written"] = r.ArticlesActualitzats;
        state.counters["floor_rows"] = files;
    }
    state.counters["floor_s"] = terra;
    state.counters["update_s"] = actualitza;
    state.counters["ratio"] = terra > 0 ? actualitza / terra : 0;
    std::printf("%s: update of %d composites at level 9 %.3f s, plain aggregate %.3f s, ratio %.1f\n",
                NomMotor(state), c.composts, actualitza, terra, terra > 0 ? actualitza / terra : 0.0);
}

void BM_CarregaEscandall(benchmark::State& state)
{
    Cataleg c;
    if (const QString error = Omple(c, Motor(state.range(0))); !error.isEmpty())
        return Falla(state, error);
    const QString sql = QStringLiteral("SELECT E.E_COD_SIM,E.E_CANT_SIM,E.E_MERMA,S.A_UBICACIO,S.A_P_COMPRA,S.A_P_VENTA1,"
                                       "S.A_P_VENTA2,S.A_P_VENTA3,S.A_DESCRIP FROM KDESC E LEFT JOIN KDART S ON "
                                       "(S.A_CODIGO=E.E_COD_SIM) WHERE E.E_COD_COM=:par0 ORDER BY E.E_LINEA");
    double terra = 0, carrega = 0;
    for (auto _ : state) {
        auto t0 = Rellotge::now();
        {
            dal::Query q(c.e->C(), sql);
            q.SetParam(QStringLiteral("par0"), QStringLiteral("R150"));
            if (q.Open())
                for (; !q.Eof(); q.Next())
                    benchmark::DoNotOptimize(q.Value(0));
        }
        terra = Segons(t0);
        t0 = Rellotge::now();
        Money total;
        {
            tKDValoracioEscandall valoracio(c.e->C(), &c.e->Context(), true);
            dal::Query q(c.e->C(), sql);
            q.SetParam(QStringLiteral("par0"), QStringLiteral("R150"));
            if (q.Open())
                for (; !q.Eof(); q.Next()) {
                    tESMFArrayPreus fitxa{};
                    for (int k = 0; k < 4; ++k)
                        fitxa[size_t(k)] = VariantAMoneda(q.Value(4 + k));
                    const tESMFArrayPreus p = valoracio.Valora(q.Value(0).toString(), q.Value(3).toString(), fitxa);
                    total += p[pCost];
                }
        }
        carrega = Segons(t0);
        c.e->C().Commit();
        state.SetIterationTime(carrega);
        benchmark::DoNotOptimize(total);
    }
    state.counters["floor_ms"] = terra * 1000;
    state.counters["load_ms"] = carrega * 1000;
    state.counters["ratio"] = terra > 0 ? carrega / terra : 0;
    std::printf("%s: 150-line recipe five levels deep, with roll-up %.1f ms, lines alone %.1f ms, ratio %.1f\n",
                NomMotor(state), carrega * 1000, terra * 1000, terra > 0 ? carrega / terra : 0.0);
}

void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine");
    b->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL));
}

BENCHMARK(BM_ActualitzaPreusEscandalls)->Apply(Motors)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_CarregaEscandall)->Apply(Motors)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
