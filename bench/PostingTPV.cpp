// Parking and posting of point-of-sale documents on a company of each engine (engine 0 embedded
// Firebird, 1 the Firebird test server, 2 the MariaDB test server; servers from the file named by
// QUORVA_TEST_ENV, skipped when absent):
// - parking a document of 5 and of 500 lines (header and lines in one transaction): time per
//   park; its floor, the same lines inserted by one statement per line in one transaction;
// - posting paid tickets and billed invoices of one series (QUORVA_BENCH_DOCS each, 500 by
//   default, 5 lines each), each in one transaction with its open document: documents per second;
//   its floor, the same KDLIN rows inserted directly, one transaction per
//   document, and the ratio.
// Posting from several processes at once is left to the two-workstation tests.
// It prints figures; it never fails.
#include "support/EmpresaBench.h"
#include "VQ.Operacions.TPC.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using empresaprova::Motor;
using benchempresa::Rellotge;
using benchempresa::Segons;

QString L(const char* s)
{
    return QString::fromLatin1(s);
}

std::unique_ptr<benchempresa::EmpresaBench> Empresa(benchmark::State& state)
{
    auto e = std::make_unique<benchempresa::EmpresaBench>();
    const QString error = e->Obre(Motor(state.range(0)), u'P', false);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return nullptr;
    }
    (*e->glob)->SetPrograma(L("QUORVA"));
    (*e->glob)->SetPrograma2B(L("VQ"));
    (*e->glob)->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    const QString base = e->Executa({L("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"),
                                     L("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (100,'S',1)"),
                                     L("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_SIS_FACT,C_TARIFA,C_CL_IVA) "
                                       "VALUES (0,'CONTADO',9,1,'A')"),
                                     L("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1) "
                                       "VALUES ('A1','ENTRECOT',100,1,10)"),
                                     L("UPDATE KDINI SET I_FACT_TIC='G', I_SER_FACT='A', I_N_TICKET=0, I_N_CAP=0")});
    if (!base.isEmpty()) {
        state.SkipWithError(base.toStdString().c_str());
        return nullptr;
    }
    e->Context().RefrescaValorsTaulaINI();
    return e;
}

const char* NomMotor(benchmark::State& state)
{
    switch (Motor(state.range(0))) {
    case Motor::FirebirdIncrustat:
        return "FirebirdEmbedded";
    case Motor::FirebirdServidor:
        return "FirebirdServer";
    default:
        return "MariaDB";
    }
}

tVQTPC_B_DadesDocumentAparcat Document(int parLinies)
{
    tVQTPC_B_DadesDocumentAparcat d;
    d.Capcalera.V_SER_FAC = L("A");
    for (int i = 0; i < parLinies; ++i) {
        tVQTPC_B_DadesTPL l;
        l.V_CODIGO = L("A1");
        l.V_DESCRIP = L("ENTRECOT");
        l.V_TIPO_IVA = 1;
        l.V_CANTIDAD = Money::fromInteger(1 + i % 3);
        l.V_P_UNIT = Money::fromInteger(10);
        l.V_SECCION = 100;
        d.Linies << l;
    }
    return d;
}

void BM_Aparca(benchmark::State& state)
{
    auto e = Empresa(state);
    if (!e)
        return;
    const int linies = int(state.range(1));
    tVQTPC_B_DadesDocumentAparcat d = Document(linies);
    d.Capcalera.V_MESA = 5;
    try {
        tVQTPC_B::GravaDocument(d, etdTPV_Ticket, etOcupat, 0, tExplotacio{}, tAcumulats{}, L("A"), Money());
        long n = 0;
        const auto t0 = Rellotge::now();
        for (auto _ : state) {
            tVQTPC_B::GravaDocument(d, etdTPV_Ticket, etOcupat, 0, tExplotacio{}, tAcumulats{}, L("A"), Money());
            ++n;
        }
        const double temps = Segons(t0) / double(n);
        // Floor: the same lines by one insert each, in one transaction.
        const int m = 10;
        const auto t1 = Rellotge::now();
        for (int k = 0; k < m; ++k) {
            e->C().StartTransaction();
            e->C().ExecSQL(L("DELETE FROM KDTPL WHERE V_NUM_CAP=:n"), {{L("n"), d.Capcalera.V_NUM_CAP}});
            tVQTPC_B::GravaKDTPL(d, 0);
            e->C().Commit();
        }
        const double terra = Segons(t1) / m;
        state.counters["park_ms"] = 1e3 * temps;
        state.counters["floor_ms"] = 1e3 * terra;
        state.counters["ratio"] = terra > 0 ? temps / terra : 0;
    } catch (const Exception& ex) {
        state.SkipWithError(ex.what());
        return;
    }
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(linies) + "-line document");
}

void BM_Comptabilitza(benchmark::State& state)
{
    auto e = Empresa(state);
    if (!e)
        return;
    const int docs = benchempresa::Entorn("QUORVA_BENCH_DOCS", 500, 10);
    const bool factures = state.range(1) == 1;
    for (auto _ : state) {
        try {
            const auto t0 = Rellotge::now();
            for (int i = 0; i < docs; ++i) {
                tVQTPC_B_DadesDocumentAparcat d = Document(5);
                tVQTPC_B::GravaDocument(d, factures ? etdTPV_Factura : etdTPV_Ticket, factures ? etFacturat : etCobrat, 0,
                                        tExplotacio{}, tAcumulats{}, L("A"), Money());
            }
            const double temps = Segons(t0);
            // Floor: the same KDLIN rows, numbers known, one transaction per document.
            const auto t1 = Rellotge::now();
            for (int i = 0; i < docs; ++i) {
                e->C().StartTransaction();
                for (int l = 1; l <= 5; ++l)
                    e->C().ExecSQL(L("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_CLI,L_CODIGO,L_DESCRIP,"
                                     "L_TIPO_IVA,L_P_UNIT,L_CANTIDAD,L_SECCION) VALUES ('C3','Z',:n,:l,0,'A1','ENTRECOT',1,"
                                     "10,1,100)"),
                                   {{L("n"), 1 + i}, {L("l"), l}});
                e->C().Commit();
            }
            const double terra = Segons(t1);
            state.counters["docs_per_s"] = docs / temps;
            state.counters["floor_docs_per_s"] = docs / terra;
            state.counters["ratio"] = terra > 0 ? temps / terra : 0;
        } catch (const Exception& ex) {
            state.SkipWithError(ex.what());
            return;
        }
    }
    state.SetLabel(std::string(NomMotor(state)) + (factures ? " invoices" : " tickets"));
}

void Motors(benchmark::internal::Benchmark* b, int parSegon)
{
    for (Motor m : {Motor::FirebirdIncrustat, Motor::FirebirdServidor, Motor::MySQL})
        b->Args({int(m), parSegon});
}

BENCHMARK(BM_Aparca)
    ->Apply([](benchmark::internal::Benchmark* b) {
        Motors(b, 5);
        Motors(b, 500);
    })
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Comptabilitza)
    ->Apply([](benchmark::internal::Benchmark* b) {
        Motors(b, 0);
        Motors(b, 1);
    })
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
