// A new manufacturing order on a company of each engine (engine 0 embedded Firebird, 2 the MariaDB
// test server, whose address comes from the file named by QUORVA_TEST_ENV): the finished article's
// recipe of QUORVA_BENCH_COMPONENTS components (30 unless set), each with QUORVA_BENCH_PARTIDES
// batches of stock 3 (100 unless set). Timed apart: the recipe exploded for 10 units, the automatic
// batches of every component (each split over four batches), and the pending-stock update after
// one cell is changed. Its floor, in the same run: the recipe read and every component's batches
// with stock read, oldest first, through bare queries. It prints figures; it never fails.
#include "support/EmpresaBench.h"
#include "KD.Operacions.Fabricacio_B.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Text.h"

#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Rellotge;
using benchempresa::Segons;

QString Prepara(benchempresa::EmpresaBench& e, int n, int partides)
{
    QString error = e.Executa(
        {QStringLiteral("UPDATE KDINI SET I_DEC_PREC=2, I_DEC_CANT=3, I_TRAZABI='S', I_VEN_CV12='N', I_VEN_CV1='N', "
                        "I_VEN_CV2='T'"),
         QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_ESCAND,A_EXISTEN) VALUES ('PAN','PAN','S',0)")});
    if (error.isEmpty())
        error = e.OmpleFiles(n,
                             QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_P_COMPRA,A_EXISTEN) "
                                            "SELECT CONCAT('C', seq), CONCAT('COMPONENTE ', seq), 0.5, 0"),
                             QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_P_COMPRA,A_EXISTEN) "
                                            "VALUES ('C' || :I, 'COMPONENTE ' || :I, 0.5, 0)"));
    if (error.isEmpty())
        error = e.OmpleFiles(n,
                             QStringLiteral("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM,E_FASE,"
                                            "E_MERMA) SELECT 'PAN', seq, CONCAT('C', seq), 'COMPONENTE', 1, 1, 5"),
                             QStringLiteral("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM,E_FASE,"
                                            "E_MERMA) VALUES ('PAN', :I, 'C' || :I, 'COMPONENTE', 1, 1, 5)"));
    // Batch i of component c: dated i days after the first, so that the oldest go first.
    if (error.isEmpty())
        error = e.OmpleFiles(
            n * partides,
            QStringLiteral("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) SELECT CONCAT('C', 1 + MOD(seq - 1, %1)), "
                           "CONCAT('P', seq), DATE_ADD('2020-01-01', INTERVAL (seq - 1) DIV %1 DAY), 3")
                .arg(n),
            QStringLiteral("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('C' || (1 + MOD(:I - 1, %1)), "
                           "'P' || :I, DATEADD(DAY, (:I - 1) / %1, DATE '2020-01-01'), 3)")
                .arg(n));
    return error;
}

void BM_OrdreFabricacio(benchmark::State& state)
{
    auto e = std::make_unique<benchempresa::EmpresaBench>();
    const int n = benchempresa::Entorn("QUORVA_BENCH_COMPONENTS", 30);
    const int partides = benchempresa::Entorn("QUORVA_BENCH_PARTIDES", 100);
    QString error = e->Obre(Motor(state.range(0)), u'F', false);
    if (error.isEmpty())
        error = Prepara(*e, n, partides);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    e->Context().RefrescaValorsTaulaINI();
    e->Context().SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
    tKDFAGO_B b(e->Context());
    b.SetConfCol(topc12_Cap, topc1_Cap, topc2_Trazabilitat);
    tKDFAGOCapcalera cap;
    cap.Numero = 1;
    cap.Codi = QStringLiteral("PAN");
    cap.Quantitat = Money::fromInteger(10);
    cap.Fase = 9;
    cap.DataFase = QDate(2026, 3, 10);
    dal::Connection& c = e->C();
    double explosio = 0, lots = 0, cella = 0, floor = 0;
    int voltes = 0, files = 0;
    for (auto _ : state) {
        const auto t0 = Rellotge::now();
        b.CarregaStocks(cap, {}, false);
        tKDFAGOFiles f = b.CarregaComposicio(cap.Codi, cap.Quantitat, cap.DataFase, 0);
        b.ActualitzaEstocsPendents(cap, f);
        const auto t1 = Rellotge::now();
        explosio += Segons(t0);
        b.AssignaPartidesOrdre(f, cap);
        b.ActualitzaEstocsPendents(cap, f);
        const auto t2 = Rellotge::now();
        lots += Segons(t1);
        // One cell typed: the first row's quantity.
        f[0][fcQuantitat] = QStringLiteral("2");
        b.RecalculaFila(f[0]);
        b.ActualitzaEstocsPendents(cap, f);
        cella += Segons(t2);
        files = int(f.size());
        b.FinalitzaStocks(cap);

        // The floor: the recipe and the batches with stock of each component, bare.
        const auto t3 = Rellotge::now();
        QStringList codis;
        dal::Query r(c, QStringLiteral("SELECT A_CODIGO, A_DESCRIP, A_REF_PROV, A_TIPO_IVA, A_SECCION, A_UBICACIO, "
                                       "A_ESCAND, E_DESCRIP, E_REF_PROV, E_CANT_SIM, E_FASE, E_MERMA, A_P_COMPRA FROM "
                                       "KDESC LEFT JOIN KDART ON (E_COD_SIM=A_CODIGO) LEFT JOIN KDSEC ON "
                                       "(A_SECCION=S_NUMERO) WHERE (E_COD_COM=:c) ORDER BY E_LINEA"));
        r.SetParam(QStringLiteral("c"), cap.Codi);
        for (bool ok = r.Open(); ok && !r.Eof(); r.Next())
            codis << r.Value(0).toString();
        r.Close();
        dal::Query p(c, QStringLiteral("SELECT Z_PARTIDA, Z_FECHA, Z_EXISTEN FROM KDPAR WHERE (Z_CODIGO=:c) AND "
                                       "(Z_EXISTEN>0) ORDER BY Z_FECHA"));
        qint64 llegides = 0;
        for (const QString& codi : codis) {
            p.SetParam(QStringLiteral("c"), codi);
            for (bool ok = p.Open(); ok && !p.Eof(); p.Next())
                llegides += p.Value(2).isValid() ? 1 : 0;
            p.Close();
        }
        benchmark::DoNotOptimize(llegides);
        floor += Segons(t3);
        ++voltes;
        state.SetIterationTime(Segons(t0) - Segons(t3));
    }
    state.counters["components"] = n;
    state.counters["batches"] = partides;
    state.counters["rows"] = files;
    state.counters["explosion_s"] = explosio / voltes;
    state.counters["batches_s"] = lots / voltes;
    state.counters["cell_s"] = cella / voltes;
    state.counters["floor_s"] = floor / voltes;
    state.counters["ratio"] = floor > 0 ? (explosio + lots) / floor : 0;
    state.SetLabel(state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded");
}

void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine");
    b->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL));
}

BENCHMARK(BM_OrdreFabricacio)->Apply(Motors)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
