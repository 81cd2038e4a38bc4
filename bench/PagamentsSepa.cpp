// The transfer file of a remittance of supplier receipts on a company of each engine (embedded
// Firebird, and the MariaDB test server whose address comes from the file named by
// QUORVA_TEST_ENV): a remittance of 5,000 unpaid receipts (QUORVA_BENCH_PAYMENTS) among 300,000
// rows of KDREC (QUORVA_BENCH_PAYMENT_ROWS) of 500 suppliers, every receipt due on one day or the
// due dates spread over a year, read with each supplier's unpaid total of each due date and built
// into the checked document; its floor, in the same run: a plain select of the remittance's rows,
// and beside it the engine's part, the statement of the sums alone. The sums need every unpaid
// receipt of the remittance's suppliers on its due dates, in it or not (all the unpaid receipts
// when every one is due on one day): the floor of the file's rule is the remittance's rows read and
// those rows read once, each row where it lies next to the others (a copy of them in a table of
// their own, summed in one pass).
// It runs twice and prints the second run's figures: the first leaves the file's rows in the
// server's cache as the floors' reads after it find them, so the file and its floors are measured
// alike (on MariaDB the test server's buffer pool is smaller than the table).
// It prints figures; it skips the run when the document does not hold a credit per receipt.
#include "support/EmpresaBench.h"
#include "KD.Informes.Pagaments.KDPAGR_B.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"

#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Rellotge;
using benchempresa::Segons;

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

const QString kColumnes = QStringLiteral(
    "INSERT INTO KDREC (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_PRO,R_NOM_PRO,R_SBC_PRO,R_NUM_FCO,R_FECH_FCO,R_FOR_PAGO,"
    "R_DIAPAGOA,R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_TOT_FAC,R_IMP_REC,R_IMP_PAG,R_STATUS,R_USUARIO) ");

void BM_FitxerTransferencies(benchmark::State& state)
{
    const bool escampats = state.range(1) != 0;
    benchempresa::EmpresaBench e;
    const int n = benchempresa::Entorn("QUORVA_BENCH_PAYMENTS", 5000, 10);
    const int files = std::max(n, benchempresa::Entorn("QUORVA_BENCH_PAYMENT_ROWS", 300000, 10));
    const int proveidors = std::max(1, n / 10);
    QString error = e.Obre(Motor(state.range(0)), u'P', false);
    if (error.isEmpty())
        error = e.Executa({QStringLiteral("UPDATE KDINI SET I_NIF_IMP='B12345678', I_EMPRESA='BENCH'")});
    const QString p = QString::number(proveidors);
    if (error.isEmpty())
        error = e.OmpleFiles(proveidors,
                             QStringLiteral("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA,P_NIF,P_IBAN_BCO) SELECT seq, 'P', 'B1', "
                                            "'ES7921000813610123456789'"),
                             QStringLiteral("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA,P_NIF,P_IBAN_BCO) VALUES (:I, 'P', 'B1', "
                                            "'ES7921000813610123456789')"));
    // The first n rows in remittance 0101, the rest paid or in other remittances.
    const QString nn = QString::number(n);
    const QString venMy = escampats ? QStringLiteral("DATE_ADD('2026-04-01', INTERVAL MOD(seq, 365) DAY)") : QStringLiteral("'2026-04-01'");
    const QString venFb = escampats ? QStringLiteral("DATE '2026-04-01' + MOD(:I, 365)") : QStringLiteral("DATE '2026-04-01'");
    if (error.isEmpty())
        error = e.OmpleFiles(
            files,
            kColumnes + QStringLiteral("SELECT 'A', seq, '2026-01-15', 1, MOD(seq, ") + p +
                QStringLiteral(") + 1, 'P', 0, 'F', '2026-01-15', '0000000', 0, 0, 'ES7921000813610123456789', 'CAIXESBBXXX', "
                               "CASE WHEN seq <= ") + nn + QStringLiteral(" THEN '0101' ELSE '0202' END, ") + venMy + QStringLiteral(", 0, 10, "
                               "CASE WHEN MOD(seq, 3) = 0 AND seq > ") + nn + QStringLiteral(" THEN 10 ELSE 0 END, 1, 'X'"),
            kColumnes + QStringLiteral("VALUES ('A', :I, DATE '2026-01-15', 1, MOD(:I, ") + p +
                QStringLiteral(") + 1, 'P', 0, 'F', DATE '2026-01-15', '0000000', 0, 0, 'ES7921000813610123456789', 'CAIXESBBXXX', "
                               "CASE WHEN :I <= ") + nn + QStringLiteral(" THEN '0101' ELSE '0202' END, ") + venFb + QStringLiteral(", 0, 10, "
                               "CASE WHEN MOD(:I, 3) = 0 AND :I > ") + nn + QStringLiteral(" THEN 10 ELSE 0 END, 1, 'X')"));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // The rows the sums need, copied to a table of KDREC's columns.
    const QString necessaries = QStringLiteral("KDRECNEC");
    if (error.isEmpty()) {
        error = QStringLiteral("KDREC: no such table");
        for (const tZ72DefTaula& t : e.Context().Taules)
            if (t.TipusBaseDades == tZ72BD_Empresa && t.Nom == QLatin1String("KDREC")) {
                tZ72DefTaula copia = t;
                copia.Nom = necessaries;
                error = e.Context().CreaTaula(e.C(), copia, te_edEstructura) ? QString() : e.C().LastError().message;
            }
    }
    if (error.isEmpty())
        error = e.Executa({QStringLiteral("INSERT INTO ") + necessaries +
                           QStringLiteral(" SELECT X.* FROM (SELECT DISTINCT R_NUM_PRO, R_VEN_REC FROM KDREC WHERE (R_IMP_PAG = 0) "
                                          "AND (R_REM_BCO = '0101')) P INNER JOIN KDREC X ON (X.R_NUM_PRO = P.R_NUM_PRO) AND "
                                          "(X.R_VEN_REC = P.R_VEN_REC) AND (X.R_IMP_PAG = 0)")});
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    e.Context().RefrescaValorsTaulaINI();
    double segons = 0, floor = 0, sumes = 0, necessari = 0;
    qint64 filesNecessaries = 0;
    int credits = 0;
    for (auto _ : state) {
        auto t0 = Rellotge::now();
        tKDParametresPagamentsSepa par;
        par.Remesa = QStringLiteral("0101");
        par.IBAN = QStringLiteral("ES9121000418450200051332");
        par.DataEmissio = QDate(2026, 3, 20);
        tKDRemesaPagaments r = ConstrueixRemesaPagaments(par);
        if (r.IdError != 0) {
            state.SkipWithError(r.Error.toStdString().c_str());
            return;
        }
        QByteArray xml;
        r.Norma34->OmpleStreamXML(xml);
        credits = r.NumTransferencies();
        segons = Segons(t0);
        if (credits != n || xml.isEmpty()) {
            state.SkipWithError("the document does not hold one credit per receipt");
            return;
        }
        // The floor: the remittance's rows alone, every row read.
        t0 = Rellotge::now();
        dal::Query q(e.C(), QStringLiteral("SELECT R_NUM_PRO, R_IMP_REC, R_VEN_REC, R_SERIE, R_NUM_FAC, R_LINEA, R_IBAN_BCO, "
                                           "R_BIC_BCO FROM KDREC WHERE (R_IMP_PAG = 0) AND (R_REM_BCO = :pRemesa)"));
        q.SetParam(QStringLiteral("pRemesa"), QStringLiteral("0101"));
        int llegides = 0;
        if (q.Open())
            for (; !q.Eof(); q.Next()) {
                for (int i = 0; i < q.FieldCount(); ++i)
                    benchmark::DoNotOptimize(q.Value(i));
                ++llegides;
            }
        floor = Segons(t0);
        if (llegides != n) {
            state.SkipWithError("the plain select did not read every receipt of the remittance");
            return;
        }
        // The engine's part: the statement of the suppliers' sums alone, read to its end.
        t0 = Rellotge::now();
        dal::Query s(e.C(), SQLSumesRemesaPagaments(e.C().engine()));
        s.SetParam(QStringLiteral("pRemesa"), QStringLiteral("0101"));
        if (s.Open())
            for (; !s.Eof(); s.Next())
                benchmark::DoNotOptimize(s.Value(2));
        sumes = Segons(t0);
        // The least the sums need: their rows read once, one after the other.
        t0 = Rellotge::now();
        dal::Query c(e.C(), QStringLiteral("SELECT COUNT(*), SUM(R_IMP_REC) FROM ") + necessaries);
        if (c.Open() && !c.Eof()) {
            filesNecessaries = c.Value(0).toLongLong();
            benchmark::DoNotOptimize(c.Value(1));
        }
        c.Close();
        necessari = Segons(t0);
        if (filesNecessaries < n) {
            state.SkipWithError("the copy does not hold the rows the sums need");
            return;
        }
    }
    state.counters["rows"] = files;
    state.counters["credits"] = credits;
    state.counters["file_s"] = segons;
    state.counters["floor_select_s"] = floor;
    state.counters["over_floor"] = floor > 0 ? segons / floor : 0;
    state.counters["sums_alone_s"] = sumes;
    state.counters["over_floor_and_sums"] = floor + sumes > 0 ? segons / (floor + sumes) : 0;
    state.counters["needed_rows"] = double(filesNecessaries);
    state.counters["needed_read_s"] = necessari;
    state.counters["floor_needed_s"] = floor + necessari;
    state.counters["over_floor_needed"] = floor + necessari > 0 ? segons / (floor + necessari) : 0;
    state.SetLabel(std::string(NomMotor(state)) + ", remittance of " + std::to_string(n) + " receipts, " +
                   (escampats ? "due dates spread over a year" : "all due on one day"));
}

void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"engine", "spread"});
    b->ArgsProduct({{int(Motor::FirebirdIncrustat), int(Motor::MySQL)}, {0, 1}});
}

BENCHMARK(BM_FitxerTransferencies)->Apply(Motors)->Iterations(2)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
