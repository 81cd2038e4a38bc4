// The accounting transfer on a company of each engine (engine 0 embedded Firebird, 2 the MariaDB
// test server, whose address comes from the file named by QUORVA_TEST_ENV): QUORVA_BENCH_INVOICES
// pending sales invoices (5,000 by default; 50,000 for the full size), QUORVA_BENCH_RECEIPTS
// collected receipts (10,000; 100,000) and QUORVA_BENCH_LINES document lines (200,000;
// 2,000,000). It prints the seconds of the generation of the transfer file and its floor: the
// same invoice and receipt rows read through a bare query loop in the same run, and the ratio.
// It prints figures; it never fails.
#include "support/EmpresaBench.h"

#include "KD.Tractaments.KDCNCN.Lliurament.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Entorn;
using benchempresa::Rellotge;
using benchempresa::Segons;

QString Omple(benchempresa::EmpresaBench& e, int factures, int rebuts, int linies)
{
    QString error = e.Executa({QStringLiteral("UPDATE KDINI SET I_EJERCIC=2026, I_SCVEIVA=47700000"),
                               QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"),
                               QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (1,'BAR',0)"),
                               QStringLiteral("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (1,'GENERAL')"),
                               QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP) VALUES ('CAFE','Café')")});
    if (!error.isEmpty())
        return error;
    const QString fac = QStringLiteral(
        "INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_STATUS,F_NUM_CLI,F_SBC_CLPR,F_NOM_CLPR,F_B_IMPO1,F_T_IVA1,"
        "F_IMP_IVA1,F_IMP_IVA,F_IMP_DEP1,F_TOTAL,F_FOR_PAGO) ");
    error = e.OmpleFiles(factures, fac + QStringLiteral("SELECT 'C','A',seq,'2026-03-10',1,1,43000001,'BAR',100,21,21,21,100,121,'0100000'"),
                         fac + QStringLiteral("VALUES ('C','A',:I,'2026-03-10',1,1,43000001,'BAR',100,21,21,21,100,121,'0100000')"));
    if (!error.isEmpty())
        return error;
    const QString rev = QStringLiteral(
        "INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_SBC_CLI,R_REM_BCO,R_VEN_REC,R_IMP_REC,"
        "R_IMP_COB,R_STATUS,R_NUM_VEN) ");
    error = e.OmpleFiles(rebuts, rev + QStringLiteral("SELECT 'A',seq,'2026-03-10',1,1,'BAR',43000001,'0100','2026-03-20',121,121,1,0"),
                         rev + QStringLiteral("VALUES ('A',:I,'2026-03-10',1,1,'BAR',43000001,'0100','2026-03-20',121,121,1,0)"));
    if (!error.isEmpty())
        return error;
    // The lines, spread over the invoices (and past them, as other documents' lines would be).
    const QString lin = QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_DESCRIP,L_TIPO_IVA) ");
    return e.OmpleFiles(linies, lin + QStringLiteral("SELECT 'C3','A',1 + seq DIV 40,1 + seq MOD 40,'CAFE','Café',1"),
                        lin + QStringLiteral("VALUES ('C3','A',1 + :I / 40,1 + MOD(:I,40),'CAFE','Café',1)"));
}

void BM_TraspasComptabilitat(benchmark::State& state)
{
    const Motor motor = Motor(state.range(0));
    const int factures = Entorn("QUORVA_BENCH_INVOICES", 5000);
    const int rebuts = Entorn("QUORVA_BENCH_RECEIPTS", 10000);
    const int linies = Entorn("QUORVA_BENCH_LINES", 200000);
    benchempresa::EmpresaBench e;
    if (const QString falta = e.Obre(motor, u'T', true); !falta.isEmpty()) {
        state.SkipWithError(falta.toStdString().c_str());
        return;
    }
    auto t0 = Rellotge::now();
    if (const QString error = Omple(e, factures, rebuts, linies); !error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const double omplir = Segons(t0);
    double generacio = 0, terra = 0;
    int liniesFitxer = 0;
    for (auto _ : state) {
        tZ72OpcionsCNT o;
        o.Fitxer = e.root.file(QStringLiteral("KDCNTA0001.TXT"));
        o.FacturesVendes = o.Cobraments = true;
        o.DataComptabilitzacio = QDate(2026, 3, 31);
        o.Exercici = 2026;
        o.Usuari = QStringLiteral("X");
        t0 = Rellotge::now();
        tZ72CNCN0F g(e.C(), o);
        g.GeneraComptabilitzacio();
        generacio = Segons(t0);
        liniesFitxer = g.LiniesEscrites;

        // The floor: the same rows read through a bare loop.
        t0 = Rellotge::now();
        qint64 n = 0;
        for (const char* sql : {"SELECT KDFAC.*, KDCLI.* FROM KDFAC LEFT JOIN KDCLI ON (C_NUMERO=F_NUM_CLI) WHERE (F_CANAL='C') "
                                "AND (F_SERIE='A') AND (F_STATUS=1) ORDER BY F_NUM_FAC",
                                "SELECT KDREV.*, KDCLI.* FROM KDREV LEFT JOIN KDCLI ON (C_NUMERO=R_NUM_CLI) WHERE (R_SERIE='A') "
                                "AND (R_STATUS=1) ORDER BY R_NUM_FAC, R_LINEA"}) {
            dal::Query q(e.C(), QString::fromLatin1(sql));
            if (q.Open())
                while (!q.Eof()) {
                    for (int i = 0; i < q.FieldCount(); ++i)
                        benchmark::DoNotOptimize(q.Value(i));
                    ++n;
                    q.Next();
                }
        }
        terra = Segons(t0);
        benchmark::DoNotOptimize(n);
    }
    state.SetLabel(motor == Motor::MySQL ? "MariaDB" : "FirebirdEmbedded");
    state.counters["fill_s"] = omplir;
    state.counters["transfer_s"] = generacio;
    state.counters["file_lines"] = liniesFitxer;
    state.counters["floor_read_s"] = terra;
    state.counters["transfer_over_floor"] = terra > 0 ? generacio / terra : 0;
}

void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine");
    b->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL));
}

}  // namespace

BENCHMARK(BM_TraspasComptabilitat)->Apply(Motors)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
