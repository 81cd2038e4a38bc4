// The SEPA file of a remittance on a company of each engine (embedded Firebird, and the MariaDB
// test server whose address comes from the file named by QUORVA_TEST_ENV): 20,000 open receipts
// of 1,000 customers over five due dates (QUORVA_BENCH_SEPA sets another number), grouped, from
// the remittance query to the closed direct-debit file. Its floor, in the same run: the
// remittance query alone, every row read. It prints figures; it never fails.
#include "support/EmpresaBench.h"
#include "KD.Informes.Cobraments.KDCBGR_B.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Rellotge;
using benchempresa::Segons;

// The benchmark argument carries the numeric value of a Motor, and every value other than MySQL is
// reported as FirebirdEmbedded, which holds because Motors registers just these two.
const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

// Shared head of the receipts' INSERT for both engines. Each engine's SELECT or VALUES tail must
// give its 22 values in exactly this column order.
const QString kColumnes = QStringLiteral(
    "INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_SBC_CLI,R_FOR_PAGO,R_DIAPAGOA,"
    "R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_IMPAGADO,R_TOT_FAC,R_IMP_REC,R_IMP_COB,R_FECH_RGO,"
    "R_NUM_VEN,R_STATUS,R_USUARIO) ");

// Seeds the company once, outside the timed loop, then times the grouped file and the bare query
// one after the other with their own clock. Each seeding step runs only while error is empty, so
// the first failure is the one reported.
void BM_FitxerRemesaSepa(benchmark::State& state)
{
    benchempresa::EmpresaBench e;
    const int n = benchempresa::Entorn("QUORVA_BENCH_SEPA", 20000, 100);
    const int clients = 1000;
    const QString c = QString::number(clients);
    QString error = e.Obre(Motor(state.range(0)), u'S', false);
    if (error.isEmpty())
        error = e.Executa({QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"),
                           QStringLiteral("UPDATE KDINI SET I_NIF_IMP='B12345678', I_EMPRESA='BAR LA PLAZA'")});
    // Customers 1 to 1000 must exist because the floor query joins KDCLI with an INNER JOIN and
    // would drop receipts without one. Since 5 divides 1000, all receipts of a customer share one
    // due date: receipts 7 and 1007 both go to customer 8, due 2026-04-03.
    if (error.isEmpty())
        error = e.OmpleFiles(clients,
                             QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NIF,C_RIESGO,C_IMPAGADO) SELECT seq, "
                                            "'CLIENTE', 'A58818501', 0, 0"),
                             QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NIF,C_RIESGO,C_IMPAGADO) VALUES "
                                            "(:I, 'CLIENTE', 'A58818501', 0, 0)"));
    // Receipts of invoice A/i for customer i mod 1000 + 1, due on one of five dates.
    if (error.isEmpty())
        error = e.OmpleFiles(
            n,
            kColumnes + QStringLiteral("SELECT 'A', seq, '2026-01-15', 1, MOD(seq, ") + c +
                QStringLiteral(") + 1, 'C', 0, '0000000', 0, 0, 'ES7921000813610123456789', 'CAIXESBBXXX', '0103', "
                               "DATE_ADD('2026-04-01', INTERVAL MOD(seq, 5) DAY), 'N', 10, 10.5, 0, NULL, 0, 1, 'X'"),
            kColumnes + QStringLiteral("VALUES ('A', :I, DATE '2026-01-15', 1, MOD(:I, ") + c +
                QStringLiteral(") + 1, 'C', 0, '0000000', 0, 0, 'ES7921000813610123456789', 'CAIXESBBXXX', '0103', "
                               "DATEADD(MOD(:I, 5) DAY TO DATE '2026-04-01'), 'N', 10, 10.5, 0, NULL, 0, 1, 'X')"));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // KDINI was changed by plain SQL above, so the context's values are refreshed before the file
    // is built.
    e.Context().RefrescaValorsTaulaINI();
    QTemporaryDir carpeta;
    double segons = 0, floor = 0;
    int transaccions = 0;
    qint64 bytes = 0;
    // Nothing pauses the framework's timer here, so its reported time covers the file and the
    // floor together; file_s and floor_query_s hold them apart.
    for (auto _ : state) {
        auto t0 = Rellotge::now();
        tKDParametresRemesaSepa p;
        p.Remesa = QStringLiteral("0103");
        p.IBAN = QStringLiteral("ES9121000418450200051332");
        p.Agrupar = true;
        p.NormaCarrecs = 0;
        tKDRemesaSepa r = ConstrueixRemesaSepa(p);
        const QString fitxer = NomFitxerRemesaSepa(carpeta.path(), QStringLiteral("RECIBO"));
        // The file is written only when the remittance was built without error; either failure
        // reports r.Error.
        if (r.IdError != 0 || !GravaFitxerRemesaSepa(r, fitxer)) {
            state.SkipWithError(r.Error.toStdString().c_str());
            return;
        }
        // The clock stops once the file is saved, so counting debits and reading the size stay out
        // of the figure.
        segons = Segons(t0);
        transaccions = r.NumTransaccions();
        bytes = QFileInfo(fitxer).size();
        // The floor: the remittance query alone, every row read.
        t0 = Rellotge::now();
        dal::Query q(e.C(), QStringLiteral(
                                "SELECT R_IMP_REC, R_NUM_CLI, R_NOM_CLI, R_IBAN_BCO, R_BIC_BCO, R_SERIE, R_NUM_FAC, R_LINEA, "
                                "R_VEN_REC, R_FECH_FAC, C_EMPRESA, C_NOM_FIS, C_LOCALID, C_DOMICIL, C_NIF, C_IDIOMA, C_IBAN_BCO, "
                                "C_BIC_BCO FROM KDREV INNER JOIN KDCLI ON (KDREV.R_NUM_CLI = KDCLI.C_NUMERO) WHERE (R_IMP_COB = 0) "
                                "AND (R_REM_BCO = :pRemesa) ORDER BY R_REM_BCO, R_VEN_REC, {SUBSTRING(R_IBAN_BCO,5,8)}, "
                                "R_NUM_CLI, R_IBAN_BCO, R_SERIE, R_NUM_FAC, R_LINEA"));
        // Must match p.Remesa and the R_REM_BCO of the seeded receipts, or the two timings would
        // cover different rows.
        q.SetParam("pRemesa", QStringLiteral("0103"));
        int files = 0;
        if (q.Open())
            for (; !q.Eof(); q.Next()) {
                // Every column is fetched, and DoNotOptimize keeps the compiler from discarding
                // the unused values.
                for (int i = 0; i < q.FieldCount(); ++i)
                    benchmark::DoNotOptimize(q.Value(i));
                ++files;
            }
        floor = Segons(t0);
        // A query that fails to open leaves files at 0 and is caught here too, so no ratio is
        // given against an incomplete floor.
        if (files != n) {
            state.SkipWithError("the remittance query did not read every receipt");
            return;
        }
    }
    state.counters["receipts"] = n;
    state.counters["debits"] = transaccions;
    state.counters["file_bytes"] = double(bytes);
    state.counters["file_s"] = segons;
    state.counters["floor_query_s"] = floor;
    // File time over query time: 3 s against 1.5 s gives 2. A zero floor gives 0 instead of a
    // division by zero.
    state.counters["over_floor"] = floor > 0 ? segons / floor : 0;
    state.SetLabel(std::string(NomMotor(state)) + ", remittance of " + std::to_string(n) + " receipts, grouped");
}

void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine");
    b->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL));
}

// Real time is used because the MariaDB server works in another process, whose CPU time this one
// would not count.
BENCHMARK(BM_FitxerRemesaSepa)->Apply(Motors)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
