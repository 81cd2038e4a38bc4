// Warehouse movements on a company of each engine (embedded Firebird, and the MariaDB test server
// whose address comes from the file named by QUORVA_TEST_ENV):
// - a stock count of N articles (QUORVA_BENCH_COUNT_ARTICLES, 2,000 by default; 50,000 for the
//   figures): the articles read as lines with quantity 0, then N lines saved through the stock
//   procedure, beside the same N rows inserted and deleted by a bare prepared statement;
// - the delete process over M rows of channel "MA" in 100 movements (QUORVA_BENCH_MOVEMENT_ROWS,
//   5,000 by default; 500,000 for the figures), beside a bare DELETE of the same rows.
// Prints figures and the ratio.
#include "support/EmpresaBench.h"
#include "KD.Operacions.Magatzem_B.h"
#include "Z72.Core.Data.h"

#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Entorn;
using benchempresa::Rellotge;
using benchempresa::Segons;

QString S(const char* s) { return QString::fromLatin1(s); }

// Both benchmarks append their own SELECT or VALUES to this text, hence the trailing space.
// Whatever is appended must give twelve values in this column order.
const char* const kLinia = "INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_FECH_DOC,L_CODIGO,L_DESCRIP,L_CANTIDAD,"
                           "L_P_UNIT,L_ALMACEN_E,L_ST_STOCK,L_USUARIO) ";

// Passes the same rows in two forms: a SELECT over seq and a VALUES row taking :I. Row 42 becomes
// article A0000042 with stock 5. The callers treat an empty result as success.
QString OmpleArticles(benchempresa::EmpresaBench& e, int n)
{
    return e.OmpleFiles(n,
                        S("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_EXISTEN) SELECT CONCAT('A',LPAD(seq,7,'0')),'ART','01A',5"),
                        S("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_EXISTEN) VALUES "
                          "('A' || LPAD(:I,7,'0'),'ART','01A',5)"));
}

// The company and its articles are set up once, outside the loop. Each pass then times the floor,
// the read and the save separately, and any failure ends the run before the counters are set.
void BM_RecompteMagatzem(benchmark::State& state)
{
    const int n = Entorn("QUORVA_BENCH_COUNT_ARTICLES", 2000, 1);
    benchempresa::EmpresaBench e;
    QString error = e.Obre(Motor(state.range(0)), u'M', true);
    if (error.isEmpty())
        error = e.Executa({S("UPDATE KDINI SET I_EJERCIC=2026, I_MULTIALM='N', I_TRAZABI='N', I_CAN_CAJ='N'")});
    if (error.isEmpty())
        error = OmpleArticles(e, n);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // The UPDATE above wrote KDINI directly, so the context is refreshed before the movement
    // options are taken from it.
    e.Context().RefrescaValorsTaulaINI();
    tKDOpcionsMoviment o = tKDOpcionsMoviment::DeLEmpresa(&e.Context(), false);
    o.Usuari = S("X");
    double llegir = 0, gravar = 0, floor = 0;
    for (auto _ : state) {
        // Floor: the same rows through one prepared statement, then deleted.
        auto t0 = Rellotge::now();
        {
            // The block ends before the floor is read, so destroying the queries and the
            // transaction counts in it too.
            dal::Transaction t(e.C());
            t.Start();
            dal::Query q(e.C(), S(kLinia) + S("VALUES ('MA','A',900000,:l,:f,:c,'ART',2,0,0,1,'X')"), &t);
            for (int i = 1; i <= n; ++i) {
                q.SetParam(S("l"), i);
                q.SetParam(S("f"), QDate(2026, 3, 10));
                // Must pad exactly as OmpleArticles does, so that i = 42 names the existing
                // article A0000042.
                q.SetParam(S("c"), S("A") + QString::number(i).rightJustified(7, u'0'));
                q.Exec();
            }
            // Number 900000 keeps these rows apart from movement 1, saved below. The delete shares
            // the transaction of the inserts, so the commit leaves none of them behind.
            dal::Query d(e.C(), S("DELETE FROM KDLIN WHERE (L_CANAL='MA') AND (L_NUM_DOC=900000)"), &t);
            d.Exec();
            t.Commit();
        }
        floor = Segons(t0);
        t0 = Rellotge::now();
        tKDCriteriInsercio c;
        QList<tKDCellesMoviment> linies = ArticlesPerInserir(e.C(), c, o);
        llegir = Segons(t0);
        // Every line gets a count of 7, unlike the 5 the articles were filled with. This loop
        // falls between the two timings and counts in neither.
        for (tKDCellesMoviment& l : linies)
            l[itQuantitat] = S("7");
        tKDMoviment m;
        m.Numero = 1;
        m.Data = QDate(2026, 3, 10);
        m.Tipus = tKDTipusMoviment::Existencia;
        m.Linies = linies;
        t0 = Rellotge::now();
        const tKDErrorMoviment r = GravaMoviment(e.C(), m, o, false);
        gravar = Segons(t0);
        if (r.Resultat != tKDResultatMoviment::Gravat) {
            state.SkipWithError(r.Text.toStdString().c_str());
            return;
        }
    }
    state.counters["read_s"] = llegir;
    state.counters["save_s"] = gravar;
    state.counters["floor_s"] = floor;
    // Read and save together over the floor: 0.5 s and 1.5 s against 0.4 s give 5. A zero floor
    // gives 0 instead of a division by zero.
    state.counters["ratio"] = floor > 0 ? (llegir + gravar) / floor : 0;
    state.SetLabel(std::string(state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded") + ", " +
                   std::to_string(n) + " articles counted");
}

// The same rows are deleted twice, first by the bare statement and then by the process, with a
// refill between them so that both start from equal data.
void BM_EsborraMovimentsDesDe(benchmark::State& state)
{
    const int n = Entorn("QUORVA_BENCH_MOVEMENT_ROWS", 5000, 100);
    // Rounded up so that the rows never need more than 100 movements: 5,000 rows give 50 each,
    // while 5,050 give 51 each with a single row in the last.
    const int perMoviment = (n + 99) / 100;
    benchempresa::EmpresaBench e;
    QString error = e.Obre(Motor(state.range(0)), u'D', true);
    if (error.isEmpty())
        error = e.Executa({S("UPDATE KDINI SET I_EJERCIC=2026"),
                           S("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_EXISTEN) VALUES ('A0','A0','01A',0)")});
    const auto omple = [&] {
        return e.OmpleFiles(
            n,
            S(kLinia) + QStringLiteral("SELECT 'MA','A',FLOOR((seq-1)/%1)+1,MOD(seq-1,%1)+1,'2026-03-10','A0','A0',1,0,0,1,'X'")
                            .arg(perMoviment),
            S(kLinia) + QStringLiteral("VALUES ('MA','A',(:I-1)/%1+1,MOD(:I-1,%1)+1,DATE '2026-03-10','A0','A0',1,0,0,1,'X')")
                            .arg(perMoviment));
    };
    if (error.isEmpty())
        error = omple();
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    double segons = 0, floor = 0;
    for (auto _ : state) {
        auto t0 = Rellotge::now();
        // Movements are numbered from 1, so this matches every row of the fill, as does the
        // starting number 1 passed to the process below.
        error = e.Executa({S("DELETE FROM KDLIN WHERE (L_CANAL='MA') AND (L_NUM_DOC>=1)")});
        floor = Segons(t0);
        if (error.isEmpty())
            error = omple();
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        // The clock restarts here, leaving the refill out of both figures.
        t0 = Rellotge::now();
        QString err;
        if (!EsborraMovimentsDesDe(e.C(), 1, &err)) {
            state.SkipWithError(err.toStdString().c_str());
            return;
        }
        segons = Segons(t0);
    }
    state.counters["delete_s"] = segons;
    state.counters["floor_s"] = floor;
    state.counters["ratio"] = floor > 0 ? segons / floor : 0;
    state.SetLabel(std::string(state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded") + ", " +
                   std::to_string(n) + " rows in 100 movements");
}

// Registers one run per engine. The enum's number travels as the argument, and the benchmarks turn
// state.range(0) back into a Motor.
void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine");
    b->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL));
}

// Wall-clock time is used because the MariaDB work happens in the server's process, which this
// one's CPU time would miss. The library's own time covers the whole loop body, floor included, so
// the separate figures are in the counters. Those hold the last pass, not a sum, which suits a
// single iteration.
BENCHMARK(BM_RecompteMagatzem)->Apply(Motors)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_EsborraMovimentsDesDe)->Apply(Motors)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
