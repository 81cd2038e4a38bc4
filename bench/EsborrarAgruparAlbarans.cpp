// Two treatments of a company's documents, on a company of each engine (embedded Firebird, and the
// MariaDB test server whose address comes from the file named by QUORVA_TEST_ENV):
// - deleting the last 5,000 invoices of a series, each with its line and its receipt, through
//   the document deletion (one transaction per invoice, receipts, risk, counters and the log),
//   beside plain prepared deletes of the same rows in one transaction (QUORVA_BENCH_INVOICES);
// - merging 100,000 delivery-note lines of 1,000 customers into one note per customer, beside
//   reading the same lines once (QUORVA_BENCH_NOTE_LINES), and the engine's cost of one DELETE of
//   the same lines with their stock triggers (the lines written again first), and the ratio to
//   the read and that delete together.
// It prints figures and ratios; it never fails.
#include "support/EmpresaBench.h"
#include "KD.Operacions.Vendes.Albarans.h"
#include "KD.Operacions.Vendes.Esborrar.h"
#include "Z72.Core.Data.h"

#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Entorn;
using benchempresa::Rellotge;
using benchempresa::Segons;

QString S(const char* s) { return QString::fromLatin1(s); }

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

QString Comuns(benchempresa::EmpresaBench& e)
{
    return e.Executa({S("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"), S("INSERT INTO KDSEC (S_NUMERO) VALUES (0)"),
                      S("UPDATE KDINI SET I_DEC_PREC=2, I_BLOQ_M3='N'"),
                      S("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA) VALUES ('A0','A0',1)"),
                      S("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA) VALUES ('A1','A1',1)"),
                      S("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA) VALUES ('A2','A2',1)"),
                      S("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA) VALUES ('A3','A3',1)"),
                      S("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA) VALUES ('A4','A4',1)")});
}

const char* const kLinia =
    "INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_DTO_GEN,L_DTO_PP,L_FOR_PAGO,L_REM_BCO,"
    "L_FECH_DOC,L_FECH_ENT,L_CODIGO,L_DESCRIP,L_ATTR,L_ADIC1,L_ADIC2,L_TIPO_IVA,L_DTO,L_P_UNIT,L_CANTIDAD,L_IMP_COM,"
    "L_IMP_BEN,L_ST_STOCK,L_USUARIO) ";

void BM_EsborraFactures(benchmark::State& state)
{
    const int n = Entorn("QUORVA_BENCH_INVOICES", 5000);
    benchempresa::EmpresaBench e;
    QString error = e.Obre(Motor(state.range(0)), u'E', true);
    if (error.isEmpty())
        error = Comuns(e);
    if (error.isEmpty())
        error = e.Executa({S("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO) VALUES (25,'BAR',0,0)")});
    const auto omple = [&] {
        QString err = e.OmpleFiles(
            n,
            S("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_NOM_CLPR,F_TOTAL,F_PEN_COBR,F_IMP_IMPA,"
              "F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_B_IMPO1) SELECT 'C','A',seq,'2026-03-10',25,'BAR',121,121,0,"
              "'0100000',0,0,0,100"),
            S("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_NOM_CLPR,F_TOTAL,F_PEN_COBR,F_IMP_IMPA,"
              "F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_B_IMPO1) VALUES ('C','A',:I,DATE '2026-03-10',25,'BAR',121,"
              "121,0,'0100000',0,0,0,100)"));
        if (err.isEmpty())
            err = e.OmpleFiles(n,
                               S(kLinia) + S("SELECT 'C3','A',seq,1,NULL,25,0,0,'0100000',0,'2026-03-10','2026-03-10','A0',"
                                             "'A0',' ','','',1,0,100,1,0,0,1,'X'"),
                               S(kLinia) + S("VALUES ('C3','A',:I,1,NULL,25,0,0,'0100000',0,DATE '2026-03-10',"
                                             "DATE '2026-03-10','A0','A0',' ','','',1,0,100,1,0,0,1,'X')"));
        if (err.isEmpty())
            err = e.OmpleFiles(n,
                               S("INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_IMP_REC,R_IMP_COB,"
                                 "R_REM_BCO,R_IMPAGADO) SELECT 'A',seq,'2026-03-10',1,25,121,0,'0000','N'"),
                               S("INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_IMP_REC,R_IMP_COB,"
                                 "R_REM_BCO,R_IMPAGADO) VALUES ('A',:I,DATE '2026-03-10',1,25,121,0,'0000','N')"));
        return err;
    };
    if (error.isEmpty())
        error = omple();
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    e.Context().RefrescaValorsTaulaINI();
    double segons = 0, floor = 0;
    int esborrades = 0;
    for (auto _ : state) {
        // The floor: the same rows, one prepared delete each per table, in one transaction.
        auto t0 = Rellotge::now();
        {
            dal::Transaction t(e.C());
            t.Start();
            dal::Query lin(e.C(), S("DELETE FROM KDLIN WHERE L_CANAL='C3' AND L_SERIE=:s AND L_NUM_DOC=:n"), &t);
            dal::Query fac(e.C(), S("DELETE FROM KDFAC WHERE F_CANAL='C' AND F_SERIE=:s AND F_NUM_FAC=:n"), &t);
            dal::Query rec(e.C(), S("DELETE FROM KDREV WHERE R_SERIE=:s AND R_NUM_FAC=:n"), &t);
            for (int i = n; i >= 1; --i)
                for (dal::Query* q : {&lin, &fac, &rec}) {
                    q->SetParam(S("s"), S("A"));
                    q->SetParam(S("n"), i);
                    if (!q->Exec()) {
                        state.SkipWithError(q->LastError().message.toStdString().c_str());
                        return;
                    }
                }
            t.Rollback();
        }
        floor = Segons(t0);
        kdvecl::tKDEsborraDocuments d(e.Context());
        d.Usuari = S("X");
        d.DataTreball = QDate(2026, 3, 31);
        t0 = Rellotge::now();
        const kdvecl::tKDResultatEsborrat r = d.Executa(S("C3"), S("A"), 1, -1);
        segons = Segons(t0);
        esborrades = r.Esborrats;
        if (!r.Complet()) {
            state.SkipWithError((r.DocumentAturat + S(": ") + r.TextError).toStdString().c_str());
            return;
        }
    }
    state.counters["invoices"] = esborrades;
    state.counters["delete_s"] = segons;
    state.counters["floor_s"] = floor;
    state.counters["ratio"] = floor > 0 ? segons / floor : 0;
    state.SetLabel(std::string(NomMotor(state)) + ", last " + std::to_string(n) + " invoices with receipts");
}

void BM_AgrupaAlbarans(benchmark::State& state)
{
    const int n = Entorn("QUORVA_BENCH_NOTE_LINES", 100000);
    const int clients = std::max(1, std::min(1000, n / 10));
    benchempresa::EmpresaBench e;
    QString error = e.Obre(Motor(state.range(0)), u'G', true);
    if (error.isEmpty())
        error = Comuns(e);
    if (error.isEmpty())
        error = e.OmpleFiles(clients, S("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO) SELECT seq,'C',0,0"),
                             S("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO) VALUES (:I,'C',0,0)"));
    // Ten lines per note, five articles, the notes of a customer spread over the numbers.
    const QString c = QString::number(clients);
    const auto omple = [&] {
        return e.OmpleFiles(
            n,
            S(kLinia) + S("SELECT 'C2','A',FLOOR((seq-1)/10)+1,MOD(seq-1,10)+1,FLOOR((seq-1)/10)+1,MOD(FLOOR((seq-1)/10),") +
                c +
                S(")+1,0,0,'0100000',0,'2026-03-10','2026-03-10',CONCAT('A',MOD(seq,5)),'ART',' ','','',1,0,5,1,0,0,1,"
                  "'X'"),
            S(kLinia) + S("VALUES ('C2','A',(:I-1)/10+1,MOD(:I-1,10)+1,(:I-1)/10+1,MOD((:I-1)/10,") + c +
                S(")+1,0,0,'0100000',0,DATE '2026-03-10',DATE '2026-03-10','A'||MOD(:I,5),'ART',' ','','',1,0,5,1,0,0,1,"
                  "'X')"));
    };
    if (error.isEmpty())
        error = omple();
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    e.Context().RefrescaValorsTaulaINI();
    double segons = 0, floor = 0, esborrar = 0;
    int escrites = 0;
    for (auto _ : state) {
        // The floor: every line read once, in the merge's order.
        auto t0 = Rellotge::now();
        {
            dal::Query q(e.C(), S("SELECT * FROM KDLIN WHERE (L_CANAL=:pCanal) ORDER BY L_NUM_CLI, L_SERIE, L_NUM_DOC, L_LINEA"));
            q.SetParam(S("pCanal"), S("C2"));
            int files = 0;
            for (bool ok = q.Open(); ok && !q.Eof(); q.Next()) {
                for (int i = 0; i < q.FieldCount(); ++i)
                    benchmark::DoNotOptimize(q.Value(i));
                ++files;
            }
            q.Close();
            e.C().Commit();
            benchmark::DoNotOptimize(files);
        }
        floor = Segons(t0);
        kdvecl::tKDTractamentAlbarans t(e.Context());
        t0 = Rellotge::now();
        const kdvecl::tKDResultatTractament r = t.Agrupa();
        segons = Segons(t0);
        if (!r.Fet) {
            state.SkipWithError(r.Error.toStdString().c_str());
            return;
        }
        escrites = r.LiniesEscrites;
        // The engine's cost of deleting the same lines once with their stock triggers: the lines
        // written again (not timed), then one DELETE.
        state.PauseTiming();
        error = e.Executa({S("DELETE FROM KDLIN WHERE L_CANAL='C2'")});
        if (error.isEmpty())
            error = omple();
        state.ResumeTiming();
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        t0 = Rellotge::now();
        error = e.Executa({S("DELETE FROM KDLIN WHERE L_CANAL='C2'")});
        esborrar = Segons(t0);
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
    state.counters["lines"] = n;
    state.counters["merged_lines"] = escrites;
    state.counters["merge_s"] = segons;
    state.counters["read_s"] = floor;
    state.counters["ratio"] = floor > 0 ? segons / floor : 0;
    state.counters["delete_alone_s"] = esborrar;
    // Beside the read alone, the engine's own share: reading the lines and deleting them once.
    state.counters["ratio_to_read_and_delete"] = floor + esborrar > 0 ? segons / (floor + esborrar) : 0;
    state.SetLabel(std::string(NomMotor(state)) + ", " + std::to_string(n) + " lines of " + std::to_string(clients) +
                   " customers");
}

void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine");
    b->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL));
}

BENCHMARK(BM_EsborraFactures)->Apply(Motors)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_AgrupaAlbarans)->Apply(Motors)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
