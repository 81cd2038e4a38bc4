// Consumption documents on a company of each engine (embedded Firebird, and the MariaDB test
// server whose address comes from the file named by QUORVA_TEST_ENV):
// - a new document's numbers over N rows of channel "C4" (QUORVA_BENCH_CONSUMPTION_ROWS, 20,000 by
//   default; 1,000,000 for the figures), beside MAX of the indexed internal number alone;
// - a quick-entry line of an article with L lots of 1 (QUORVA_BENCH_CONSUMPTION_LOTS, 10,000),
//   spread oldest first and written in one transaction under the document's lock, beside the same
//   L rows inserted by a bare prepared statement.
// Prints figures and the ratio.
#include "support/EmpresaBench.h"
#include "KD.Consums.EntradaRapida.h"
#include "Z72.Core.Data.h"

#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Entorn;
using benchempresa::Rellotge;
using benchempresa::Segons;

// Takes Latin-1 bytes, so the literals passed here have to stay within that set; those in this
// file are plain ASCII.
QString S(const char* s) { return QString::fromLatin1(s); }

// Anything that is not MySQL is labelled embedded Firebird, which holds because Motors registers
// just those two engines. Another engine added there needs its own name here.
std::string Motor_(const benchmark::State& state)
{
    return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded";
}

void BM_NumerosNouConsum(benchmark::State& state)
{
    const int n = Entorn("QUORVA_BENCH_CONSUMPTION_ROWS", 20000, 10);
    benchempresa::EmpresaBench e;
    QString error = e.Obre(Motor(state.range(0)), u'C', true);
    // Clears the account range that the next fill inserts, so each number from 1 to 100 is there
    // once.
    if (error.isEmpty())
        error = e.Executa({S("DELETE FROM KDCLI WHERE C_NUMERO BETWEEN 1 AND 100")});
    // The same rows in two dialects: the first text draws them from seq, the second takes the row
    // number as :I.
    if (error.isEmpty())
        error = e.OmpleFiles(100, S("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) SELECT seq,'CLIENTE',NULL"),
                             S("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (:I,'CLIENTE',NULL)"));
    // Ten rows a document, accounts 1 to 100.
    if (error.isEmpty())
        error = e.OmpleFiles(
            n,
            S("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_DESCRIP,L_CANTIDAD,L_ST_STOCK,"
              "L_TIPO_IVA) SELECT 'C4','A',FLOOR((seq-1)/10)+1,MOD(seq-1,10)+1,FLOOR((seq-1)/1000)+1,"
              "MOD(FLOOR((seq-1)/10),100)+1,'LINEA',1,0,0"),
            S("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_DESCRIP,L_CANTIDAD,L_ST_STOCK,"
              "L_TIPO_IVA) VALUES ('C4','A',(:I-1)/10+1,MOD(:I-1,10)+1,(:I-1)/1000+1,MOD((:I-1)/10,100)+1,'LINEA',1,0,0)"));
    // One check serves all the set-up: each step runs only while error is empty, so the first
    // failure is the one reported.
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // One call is short, so each figure is the mean of 20.
    constexpr int vegades = 20;
    double numeros = 0, floor = 0;
    for (auto _ : state) {
        auto t0 = Rellotge::now();
        for (int i = 0; i < vegades; ++i) {
            // The query is built anew on each round, so its preparation counts in the floor. With
            // 20,000 rows the highest document is 2000.
            dal::Query q(e.C(), S("SELECT MAX(L_NUM_DOC) FROM KDLIN WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie)"));
            q.SetParam(S("pCanal"), S("C4"));
            q.SetParam(S("pSerie"), S("A"));
            // MAX without GROUP BY gives one row even when nothing matches, so an empty result
            // here means failure.
            if (!q.Open() || q.Eof()) {
                state.SkipWithError("MAX failed");
                return;
            }
        }
        floor = Segons(t0) / vegades;
        t0 = Rellotge::now();
        for (int i = 0; i < vegades; ++i) {
            qint64 numero = 0, numDoc = 0;
            // The account changes on each call, 1 to 20 over the batch, all within the 100 seeded
            // above.
            if (!NumerosNouConsum(e.C(), 1 + i % 100, std::nullopt, numero, numDoc)) {
                state.SkipWithError("numbers failed");
                return;
            }
        }
        numeros = Segons(t0) / vegades;
    }
    // The library's own time covers both batches together, so these counters are the figures to
    // read.
    state.counters["numbers_s"] = numeros;
    state.counters["floor_s"] = floor;
    state.counters["ratio"] = floor > 0 ? numeros / floor : 0;
    state.SetLabel(Motor_(state) + ", " + std::to_string(n) + " rows");
}

// Measures the floor first and removes its rows before the entry runs, so the entry does not find
// them in KDLIN.
void BM_EntradaRapidaPartides(benchmark::State& state)
{
    const int n = Entorn("QUORVA_BENCH_CONSUMPTION_LOTS", 10000, 10);
    benchempresa::EmpresaBench e;
    QString error = e.Obre(Motor(state.range(0)), u'Q', true);
    // Sets the year and I_TRAZABI in KDINI, and creates the article and the account that both
    // measurements name in their lines.
    if (error.isEmpty())
        error = e.Executa({S("UPDATE KDINI SET I_EJERCIC=2026, I_TRAZABI='S'"),
                           S("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_EXISTEN) VALUES ('A0','A0','01A',0)"),
                           S("DELETE FROM KDCLI WHERE C_NUMERO=5"),
                           S("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (5,'CLIENTE',NULL)")});
    // Lot 12 is P0000012 in both dialects. Seven digits keep the codes distinct up to 9,999,999
    // lots.
    if (error.isEmpty())
        error = e.OmpleFiles(n,
                             S("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) "
                               "SELECT 'A0',CONCAT('P',LPAD(seq,7,'0')),'2026-01-01',1"),
                             S("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) "
                               "VALUES ('A0','P' || LPAD(:I,7,'0'),DATE '2026-01-01',1)"));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // KDINI was changed by plain SQL after the company was opened, so the context has to refresh
    // its values before the entry.
    e.Context().RefrescaValorsTaulaINI();
    double entrada = 0, floor = 0;
    // Kept outside the loop so that each iteration would enter a new number, starting at 1.
    qint64 numero = 0;
    for (auto _ : state) {
        // Floor: the same rows through one prepared statement, then deleted.
        auto t0 = Rellotge::now();
        {
            // The block ends the transaction and its queries before the entry starts work on the
            // same connection.
            dal::Transaction t(e.C());
            t.Start();
            dal::Query q(e.C(),
                         S("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_FECH_DOC,"
                           "L_CODIGO,L_DESCRIP,L_CANTIDAD,L_P_UNIT,L_ADIC2,L_ST_STOCK,L_USUARIO,L_TIPO_IVA) "
                           "VALUES ('C4','A',900000,:l,900000,5,:f,'A0','A0',1,0,:p,1,'X',0)"),
                         &t);
            for (int i = 1; i <= n; ++i) {
                q.SetParam(S("l"), i);
                q.SetParam(S("f"), QDate(2026, 3, 10));
                // Same padding as the lots seeded in KDPAR, so the floor writes equally long lot
                // codes.
                q.SetParam(S("p"), S("P") + QString::number(i).rightJustified(7, u'0'));
                q.Exec();
            }
            // Runs in the same transaction and inside the timed span; the filter on document
            // 900000 confines it to the floor's own rows.
            dal::Query d(e.C(), S("DELETE FROM KDLIN WHERE (L_CANAL='C4') AND (L_NUM_DOC=900000)"), &t);
            d.Exec();
            t.Commit();
        }
        floor = Segons(t0);
        tKDLiniaRapida l;
        l.Data = QDate(2026, 3, 10);
        l.Codi = S("A0");
        l.Descripcio = S("A0");
        l.Compte = 5;
        l.Numero = ++numero;
        // Equal to the whole seeded stock: 10,000 units against 10,000 lots of 1, so no lot can be
        // left out.
        l.Quantitat = Money::fromInteger(n);
        l.Usuari = S("X");
        tKDOpcionsRapida o;
        o.Tracabilitat = true;
        QString err;
        // The clock restarts here so that filling the line and its options is not counted.
        t0 = Rellotge::now();
        // Only Gravada counts as a measurement; any other result stops the benchmark with the text
        // left in err.
        if (GravaLiniaRapida(e.C(), l, o, &err) != tKDResultatRapida::Gravada) {
            state.SkipWithError(err.toStdString().c_str());
            return;
        }
        entrada = Segons(t0);
    }
    state.counters["entry_s"] = entrada;
    state.counters["floor_s"] = floor;
    state.counters["ratio"] = floor > 0 ? entrada / floor : 0;
    state.SetLabel(Motor_(state) + ", " + std::to_string(n) + " lots");
}

// The engine travels as an integer argument, and the benchmarks cast state.range(0) back to Motor.
void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine");
    b->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL));
}

// A fixed count stops the library from calibrating by running the function again, which would open
// and fill another company each time.
BENCHMARK(BM_NumerosNouConsum)->Apply(Motors)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_EntradaRapidaPartides)->Apply(Motors)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
