// Bringing lines into a document, on a company of each engine (engine 0 embedded Firebird, 2 the
// MariaDB test server, whose address comes from the file named by QUORVA_TEST_ENV):
//  - the sales history of a customer with QUORVA_BENCH_HISTORY delivery-note and invoice lines
//    (default 10,000; 50,000 for the full figure) over two years and QUORVA_BENCH_ARTICLES articles
//    (default 1,000; 5,000 full), listed as the order-from-history window lists it (one row per
//    article with its latest sale), beside its statement alone read to the end;
//  - importing every line of QUORVA_BENCH_IMPORT_NOTES delivery notes of ten lines (default 50;
//    200 full) into an invoice: the origin lines recorded in the table of imported lines and
//    deleted in batches, in one transaction, and copied into the target grid; beside the same rows
//    copied to that table and deleted by plain prepared statements, one execution a row, in one
//    transaction.
// It prints figures and ratios in the same run; it never fails.
#include "support/EmpresaBench.h"
#include "KD.Defs.ReixaLinies.h"
#include "KD.Operacions.Vendes.Importacio.h"
#include "KD.Operacions.Vendes.Linies.h"
#include "Llistats.Motor.AdaptacioSQL.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Text.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using empresaprova::Motor;
using benchempresa::Entorn;
using benchempresa::Rellotge;
using benchempresa::Segons;
using namespace kdvecl;

// Any engine value other than MySQL is labelled FirebirdEmbedded, so registering a third engine
// also needs a new name here.
const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

// KDLIN rows from a row source; the key columns and the values that vary are given per engine.
QString OmpleLinies(benchempresa::EmpresaBench& e, int n, const QString& canalMy, const QString& canalFb, int part,
                    const QString& docMy, const QString& docFb, const QString& liniaMy, const QString& liniaFb,
                    int articles)
{
    // One column list heads both statements, so a column added here needs its value at the same
    // position in the MariaDB SELECT and in the Firebird VALUES.
    const QString camps = QStringLiteral(
        "INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_DTO_GEN,L_DTO_PP,L_FOR_PAGO,L_REM_BCO,"
        "L_FECH_DOC,L_FECH_ENT,L_CODIGO,L_DESCRIP,L_ATTR,L_TIPO_IVA,L_DTO,L_P_UNIT,L_CANTIDAD,L_IMP_COM,L_IMP_BEN,"
        "L_ST_STOCK,L_USUARIO,L_NUM_VEN) ");
    return e.OmpleFiles(
        n,
        camps + QStringLiteral("SELECT %1,'A',%2,%3,%2,%4,0,0,'0100000',0,DATE_ADD('2025-01-01', INTERVAL seq MOD 730 DAY),"
                               "DATE_ADD('2025-01-01', INTERVAL seq MOD 730 DAY),CONCAT('A', seq MOD %5),"
                               "CONCAT('ARTICULO ', seq MOD %5),' ',1,0,2.5,1 + seq MOD 7,0,0,0,'X',0")
                    .arg(canalMy, docMy, liniaMy)
                    .arg(part)
                    .arg(articles),
        camps + QStringLiteral("VALUES (%1,'A',%2,%3,%2,%4,0,0,'0100000',0,DATEADD(MOD(:I, 730) DAY TO DATE '2025-01-01'),"
                               "DATEADD(MOD(:I, 730) DAY TO DATE '2025-01-01'),'A' || MOD(:I, %5),"
                               "'ARTICULO ' || MOD(:I, %5),' ',1,0,2.5,1 + MOD(:I, 7),0,0,0,'X',0)")
                    .arg(canalFb, docFb, liniaFb)
                    .arg(part)
                    .arg(articles));
}

// Puts the company in the state both benchmarks start from and returns the error text, empty on
// success. KDLIN is emptied first, so the lines added afterwards are the only ones. Customer 7 is
// the one the history uses and customer 9 the one the import uses; the rows numbered 0 match the 0
// that customers, lines and articles carry in C_NUM_VEN, L_NUM_VEN and A_PROVEED.
QString Prepara(benchempresa::EmpresaBench& e, int articles)
{
    QString error = e.Executa(
        {QStringLiteral("DELETE FROM KDLIN"),
         QStringLiteral("UPDATE KDINI SET I_PRECLI='N', I_MULTIALM='N', I_S_CARNIC='N', I_AZUCAR='N', I_P_VERDE='N', "
                        "I_PREC_ESP='N'"),
         QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"), QStringLiteral("INSERT INTO KDSEC (S_NUMERO) VALUES (0)"),
         QStringLiteral("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (0, '')"),
         QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (7,'BAR SIETE',0)"),
         QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (9,'BAR NUEVE',0)")});
    // Codes start at A0 because of seq - 1: 1,000 articles give A0 to A999, exactly the range of
    // seq MOD 1000 in the lines. Without the shift, lines with A0 would have no article.
    if (error.isEmpty())
        error = e.OmpleFiles(articles,
                             QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_P_COMPRA,A_UBICACIO,A_PROVEED) "
                                            "SELECT CONCAT('A', seq - 1), CONCAT('ARTICULO ', seq - 1), 1, 1, '', 0"),
                             QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_P_COMPRA,A_UBICACIO,A_PROVEED) "
                                            "VALUES ('A' || (:I - 1), 'ARTICULO ' || (:I - 1), 1, 1, '', 0)"));
    // Comes after the UPDATE of KDINI so that the context works with the settings just written. It
    // also runs when a statement failed, and the caller still gets that error.
    e.Context().RefrescaValorsTaulaINI();
    return error;
}

// Takes the vector by value, so sorting leaves the caller's order alone. With an even count it
// returns the upper of the two middle values: {0.20, 0.30} gives 0.30. An empty vector gives 0,
// which the callers check before dividing by it.
double Mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Times CarregaLiniesImport for customer 7 against its own SQL read row by row. Preparing the data
// and measuring the floor happen before the benchmark loop, so neither enters the reported time.
void BM_HistoricClient(benchmark::State& state)
{
    const int linies = Entorn("QUORVA_BENCH_HISTORY", 10000);
    // The same number goes to Prepara and to OmpleLinies; if they differed, lines could name
    // articles that KDART lacks.
    const int articles = Entorn("QUORVA_BENCH_ARTICLES", 1000);
    benchempresa::EmpresaBench e;
    QString error = e.Obre(Motor(state.range(0)), u'I', true);
    if (error.isEmpty())
        error = Prepara(e, articles);
    // Half delivery notes, half invoices, twenty lines a document, dated over 2025 and 2026.
    if (error.isEmpty())
        error = OmpleLinies(e, linies, QStringLiteral("IF(seq MOD 2 = 0, 'C2', 'C3')"),
                            QStringLiteral("IIF(MOD(:I, 2) = 0, 'C2', 'C3')"), 7, QStringLiteral("seq DIV 20 + 1"),
                            QStringLiteral("(:I / 20) + 1"), QStringLiteral("seq MOD 20 + 1"), QStringLiteral("MOD(:I, 20) + 1"),
                            articles);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // Set only after the early returns above, so those need no reset. From here on, errors leave
    // the loop with break and still reach ResetLocalSeparators.
    SetLocalSeparators(u',', u'.');
    tKDParametresImport p;
    p.TipusFinestra = tfi_GenAutoComandesVenda;
    p.Costat = eVenda;
    p.Tipus = eComanda;
    // Must be the customer number given to OmpleLinies above, or the history would find none of
    // its lines.
    p.Part = 7;
    // The floor: the same statement, adapted the same way, read to its end.
    const tKDConsultaImport c = ConsultaImport(p);
    // Both adaptations are applied whichever engine runs, the FnQ8 one first and the MySQL one on
    // its result.
    const QString sql = AdaptaSQLaMySQL(AdaptaSQLaFnQ8(c.SQL, &e.Context()), &e.Context());
    std::vector<double> terres;
    int filesTerra = 0;
    for (int i = 0; i < 4; ++i) {
        const auto t0 = Rellotge::now();
        // Reset on each pass, so floor_rows is the count of one reading and not the sum of four.
        filesTerra = 0;
        {
            // The inner block destroys the query before the Commit that follows; both are still
            // inside the measured time.
            dal::Query q(e.C(), sql);
            for (auto it = c.Parametres.cbegin(); it != c.Parametres.cend(); ++it)
                q.SetParam(it.key(), it.value());
            if (q.Open())
                for (; !q.Eof(); q.Next())
                    ++filesTerra;
        }
        e.C().Commit();
        // The first reading only warms up and is dropped, which leaves three times for the median.
        if (i > 0)
            terres.push_back(Segons(t0));
    }
    int files = 0;
    double total = 0;
    for (auto _ : state) {
        QList<tKDFilaImport> f;
        const auto t0 = Rellotge::now();
        try {
            CarregaLiniesImport(e.Context(), p, f);
        } catch (const std::exception& x) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError(x.what());
            break;
        }
        const double t = Segons(t0);
        // Manual timing takes the iteration's time from this call. The total is kept as well,
        // because x_floor needs the mean: three passes adding up to 0.9 s over a floor of 0.1 s
        // give 3.
        state.SetIterationTime(t);
        total += t;
        files = int(f.size());
    }
    ResetLocalSeparators();
    const double terra = Mediana(terres);
    state.counters["rows"] = files;
    state.counters["floor_ms"] = terra * 1000;
    state.counters["floor_rows"] = filesTerra;
    state.SetLabel(std::string(NomMotor(state)) + " history of " + std::to_string(linies) + " lines, " +
                   std::to_string(articles) + " articles");
    if (state.iterations() > 0 && terra > 0)
        state.counters["x_floor"] = total / double(state.iterations()) / terra;
}

// Times Importa alone: each pass first refills the origin lines, loads them and marks them with
// the clock paused. The variable error is shared by the preparation, the floor and the loop, so a
// failure in the floor is reported by the first iteration.
void BM_ImportaAlbarans(benchmark::State& state)
{
    const int albarans = Entorn("QUORVA_BENCH_IMPORT_NOTES", 50);
    // The factor 10 goes with the divisor 10 in omple; 50 notes make 500 lines.
    const int linies = albarans * 10;
    benchempresa::EmpresaBench e;
    QString error = e.Obre(Motor(state.range(0)), u'J', true);
    // The 1000 here and the one at the end of the OmpleLinies call in omple must stay equal, so
    // that each line's article exists.
    if (error.isEmpty())
        error = Prepara(e, 1000);
    if (error.isEmpty()) {
        // Goes before the DELETE, which needs KDLIM to exist.
        tKDTaulaImportades::AsseguraTaula(e.Context());
        error = e.Executa({QStringLiteral("DELETE FROM KDLIM")});
    }
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // The delivery notes of customer 9: ten lines each.
    const auto omple = [&] {
        QString r = e.Executa({QStringLiteral("DELETE FROM KDLIN WHERE L_NUM_CLI=9"), QStringLiteral("DELETE FROM KDLIM")});
        if (r.isEmpty())
            r = OmpleLinies(e, linies, QStringLiteral("'C2'"), QStringLiteral("'C2'"), 9, QStringLiteral("(seq - 1) DIV 10 + 1"),
                            QStringLiteral("((:I - 1) / 10) + 1"), QStringLiteral("(seq - 1) MOD 10 + 1"),
                            QStringLiteral("MOD(:I - 1, 10) + 1"), 1000);
        return r;
    };
    SetLocalSeparators(u',', u'.');
    tKDParametresImport p;
    p.Tipus = eFactura;
    p.Part = 9;
    // The floor: each origin row copied to the table of imported lines and deleted, by two
    // prepared statements executed once a row, in one transaction.
    const QString usuari = QStringLiteral("X"), finestra = QStringLiteral("BENCH");
    std::vector<double> terres;
    for (int i = 0; i < 2 && error.isEmpty(); ++i) {
        error = omple();
        if (!error.isEmpty())
            break;
        QStringList camps;
        {
            // No customer is numbered -1, so this reads no rows and serves only for the column
            // names. The copy lists them on both sides, so KDLIM must have each KDLIN column under
            // the same name, besides its three IM_ columns.
            dal::Query q(e.C(), QStringLiteral("SELECT * FROM KDLIN WHERE L_NUM_CLI=-1"));
            q.Open();
            for (int k = 0; k < q.FieldCount(); ++k)
                camps << q.FieldName(k).toUpper();
        }
        QList<QVariantList> claus;
        {
            // The keys are read into memory before the clock starts, so the floor measures only
            // the writing, and no reading of KDLIN is open while its rows are deleted.
            dal::Query q(e.C(), QStringLiteral("SELECT L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA FROM KDLIN WHERE L_NUM_CLI=9"));
            if (q.Open())
                for (; !q.Eof(); q.Next())
                    claus << q.Row();
        }
        e.C().Commit();
        const QString clau = QStringLiteral("(L_CANAL=:C) AND (L_SERIE=:S) AND (L_NUM_DOC=:D) AND (L_LINEA=:L)");
        const auto t0 = Rellotge::now();
        dal::Transaction t(e.C());
        t.Start();
        dal::Query copia(e.C(), QStringLiteral("INSERT INTO KDLIM (IM_USUARIO,IM_FINESTRA,IM_BORRADO,%1) SELECT :U,:F,'S',%1 "
                                               "FROM KDLIN WHERE %2")
                                    .arg(camps.join(u','), clau),
                         &t);
        dal::Query esborra(e.C(), QStringLiteral("DELETE FROM KDLIN WHERE ") + clau, &t);
        // Prepared once, outside the row loop, so each row costs only its parameters and two
        // executions.
        copia.Prepare();
        esborra.Prepare();
        for (const QVariantList& k : std::as_const(claus)) {
            copia.SetParam(QStringLiteral("U"), usuari);
            copia.SetParam(QStringLiteral("F"), finestra);
            // The copy has to run before the deletion: it selects the row from KDLIN, and in the
            // reverse order it would find nothing to insert.
            for (dal::Query* q : {&copia, &esborra}) {
                q->SetParam(QStringLiteral("C"), k.value(0));
                q->SetParam(QStringLiteral("S"), k.value(1));
                q->SetParam(QStringLiteral("D"), k.value(2));
                q->SetParam(QStringLiteral("L"), k.value(3));
                if (!q->Exec()) {
                    error = q->LastError().message;
                    break;
                }
            }
            // The inner break leaves only the pair of statements; this one ends the row loop, and
            // the Commit below is then not attempted.
            if (!error.isEmpty())
                break;
        }
        if (error.isEmpty() && !t.Commit())
            error = e.C().LastError().message;
        terres.push_back(Segons(t0));
    }
    int copiades = 0;
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (error.isEmpty())
            error = omple();
        QList<tKDFilaImport> f;
        if (error.isEmpty()) {
            try {
                CarregaLiniesImport(e.Context(), p, f);
            } catch (const std::exception& x) {
                error = QString::fromUtf8(x.what());
            }
        }
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        // The mark goes on all the loaded rows, so the whole set is put forward for import.
        for (tKDFilaImport& x : f)
            x[iiMarca] = QStringLiteral("*");
        // Each pass gets a new window identifier and, below, an empty target grid, so copied lines
        // do not pile up from one pass to the next.
        tKDTaulaImportades taula(e.Context(), usuari, tKDTaulaImportades::NouIdFinestra());
        tKDLiniesMemoria desti({kdcCodi, kdcDescripcio, kdcTipusIva, kdcDto, kdcQuantitat, kdcPreu, kdcImport, kdcComissio,
                                kdcNumAlbara, kdcDataLinia});
        tKDImportaLinies imp(e.Context(), taula, p);
        state.ResumeTiming();
        const auto t0 = Rellotge::now();
        const tKDResultatImport r = imp.Importa(f, desti);
        const double t = Segons(t0);
        state.SetIterationTime(t);
        total += t;
        // The time is already recorded when the result is checked; a failed import ends the loop
        // and leaves the copied count at that of the last good pass.
        if (!r.Fet) {
            state.SkipWithError(r.Error.toStdString().c_str());
            break;
        }
        copiades = r.Copiades;
    }
    ResetLocalSeparators();
    // There are at most two floor times and no warm-up is dropped, so with both present this is
    // the slower one.
    const double terra = Mediana(terres);
    state.counters["lines"] = copiades;
    state.counters["floor_ms"] = terra * 1000;
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(linies) + " lines from " +
                   std::to_string(albarans) + " delivery notes");
    if (state.iterations() > 0 && terra > 0)
        state.counters["x_floor"] = total / double(state.iterations()) / terra;
}

}  // namespace

// Without UseManualTime the values given to SetIterationTime would not be the reported times. Each
// Arg reaches the function as range(0), the engine.
BENCHMARK(BM_HistoricClient)->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL))->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
// The iterations are fixed at two, as each one needs its own refill and reload of the origin
// lines.
BENCHMARK(BM_ImportaAlbarans)->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL))->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
