// Splitting a manufacturing order of 500 components (QUORVA_BENCH_COMPONENTS sets another number)
// on a company of each engine (engine 0 embedded Firebird, 2 the MariaDB test server, whose address
// comes from the file named by QUORVA_TEST_ENV): the split (the order's row held, its components
// read, one insert per component for the new order and one update per component of the old, the
// stock procedure of each row, one transaction) against its floor, the same component rows copied
// directly with one INSERT ... SELECT in one transaction, in the same run, with the ratio.
// It prints figures; it never fails.
#include "support/EmpresaBench.h"
#include "KD.Operacions.Fabricacio.DesdoblarOrdres_B.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Text.h"

#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Rellotge;
using benchempresa::Segons;

void BM_DesdoblaOrdre(benchmark::State& state)
{
    auto e = std::make_unique<benchempresa::EmpresaBench>();
    QString error = e->Obre(Motor(state.range(0)), u'O', false);
    const int n = benchempresa::Entorn("QUORVA_BENCH_COMPONENTS", 500);
    if (error.isEmpty())
        error = e->Executa({QStringLiteral("UPDATE KDINI SET I_DEC_PREC=2, I_DEC_CANT=3"),
                            QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_EXISTEN) VALUES ('PAN','PAN',0)"),
                            QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_EXISTEN) VALUES ('HARINA','HARINA',0)")});
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    e->Context().RefrescaValorsTaulaINI();
    dal::Connection& c = e->C();
    // Order 1 of a large quantity, so that every split leaves a rest.
    c.StartTransaction();
    c.ExecSQL(QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_DESCRIP,L_CANTIDAD,"
                             "L_TIPO_IVA,L_FECH_DOC,L_ALMACEN_E,L_P_UNIT,L_DTO,L_ST_STOCK,L_USUARIO) VALUES "
                             "('OC','A',1,1,'PAN','PAN',1000000,1,'2026-03-10',0,1,0,2,'X')"));
    dal::Query q(c, QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_DESCRIP,L_CANTIDAD,"
                                   "L_TIPO_IVA,L_FECH_DOC,L_ALMACEN_S,L_P_UNIT,L_DTO,L_DTO_GEN,L_ST_STOCK,L_USUARIO) "
                                   "VALUES ('OS','A',1,:l,'HARINA','HARINA',1000.123,1,'2026-03-10',0,0.5,5,1,1,'X')"));
    q.Prepare();
    for (int i = 0; i < n; ++i) {
        q.SetParam(QStringLiteral("l"), i + 1);
        q.Exec();
    }
    c.Commit();
    tKDFAGODesdoblament d(c, 3);
    double split = 0, floor = 0;
    int voltes = 0;
    for (auto _ : state) {
        const auto t0 = Rellotge::now();
        if (d.Desdobla(1, TextAMonedaAmbPunt(QStringLiteral("1.5"))) != tKDResultatDesdoblament::Fet) {
            state.SkipWithError(d.MissatgeError.toStdString().c_str());
            return;
        }
        split += Segons(t0);
        // The floor: the same component rows copied straight into another order.
        const auto t1 = Rellotge::now();
        c.StartTransaction();
        c.ExecSQL(QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_DESCRIP,L_CANTIDAD,"
                                 "L_TIPO_IVA,L_FECH_DOC,L_ALMACEN_S,L_P_UNIT,L_DTO,L_DTO_GEN,L_ST_STOCK,L_USUARIO) "
                                 "SELECT L_CANAL,L_SERIE,%1,L_LINEA,L_CODIGO,L_DESCRIP,L_CANTIDAD,L_TIPO_IVA,L_FECH_DOC,"
                                 "L_ALMACEN_S,L_P_UNIT,L_DTO,L_DTO_GEN,L_ST_STOCK,L_USUARIO FROM KDLIN WHERE "
                                 "L_CANAL='OS' AND L_SERIE='A' AND L_NUM_DOC=1")
                      .arg(900000 + voltes));
        c.Commit();
        floor += Segons(t1);
        ++voltes;
        state.SetIterationTime(Segons(t0));
    }
    state.counters["components"] = n;
    state.counters["split_s"] = split / voltes;
    state.counters["floor_s"] = floor / voltes;
    state.counters["ratio"] = floor > 0 ? split / floor : 0;
    state.SetLabel(state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded");
}

void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine");
    b->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL));
}

BENCHMARK(BM_DesdoblaOrdre)->Apply(Motors)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
