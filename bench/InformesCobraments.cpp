// The receipt reports over a filled company of each engine (embedded Firebird, and the MariaDB test
// server whose address comes from the file named by QUORVA_TEST_ENV), each printed whole to a PDF
// file and set beside its floor in the same run: its statement alone, read to the end.
//  - the receipts of a remittance of 20,000 receipts (QUORVA_BENCH_REMITTANCE) on "KDCBIR01";
//  - the outstanding position of a customer with 50,000 document lines (QUORVA_BENCH_RISK_LINES) on "KDCBRI12";
//  - the bank risk over 100,000 remitted receipts (QUORVA_BENCH_BANK_RISK) on "KDCBRI04".
// It prints figures; it never fails.
#include "support/EmpresaBench.h"
#include "KD.Informes.Cobraments.KDCBIR_B.h"
#include "KD.Informes.Cobraments.Llistes_B.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Core.Data.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Rellotge;
using benchempresa::Segons;

// Only the two engines registered by Motors reach this, so whatever isn't MySQL is the embedded
// Firebird.
const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

// Adds n receipts of 10 to one remittance and returns the error text, empty when it worked. The
// invoice number is the row number, so no two rows share one. Customers go round 1 to 1000: row
// 999 gets customer 1000 and row 1000 gets customer 1, all of them rows Prepara has added.
QString OmpleRebuts(benchempresa::EmpresaBench& e, int n, const char* remesa, bool cobrats)
{
    const QString columnes = QStringLiteral(
        "INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_SBC_CLI,R_FOR_PAGO,R_DIAPAGOA,"
        "R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_IMPAGADO,R_TOT_FAC,R_IMP_REC,R_IMP_COB,R_FECH_ABO,R_FECH_RGO,"
        "R_NUM_VEN,R_STATUS,R_USUARIO) ");
    // Collected in full (10 of 10) or not at all. The remittance query keeps R_IMP_COB = 0 and the
    // bank risk one R_IMP_COB > 0, so the wrong flag would leave either with no rows.
    const QString cob = cobrats ? QStringLiteral("10") : QStringLiteral("0");
    const QString rem = QString::fromLatin1(remesa);
    return e.OmpleFiles(
        n,
        columnes + QStringLiteral("SELECT 'A', seq, '2026-01-15', 1, MOD(seq, 1000) + 1, 'CLIENTE', 0, '0100000', 0, 0, "
                                  "'ES9121000418450200051332', 'CAIXESBBXXX', '%1', '2026-02-15', 'N', 10, 10, %2, '2026-01-20', "
                                  "'2026-03-01', 0, 1, 'X'").arg(rem, cob),
        columnes + QStringLiteral("VALUES ('A', :I, DATE '2026-01-15', 1, MOD(:I, 1000) + 1, 'CLIENTE', 0, '0100000', 0, 0, "
                                  "'ES9121000418450200051332', 'CAIXESBBXXX', '%1', DATE '2026-02-15', 'N', 10, 10, %2, "
                                  "DATE '2026-01-20', DATE '2026-03-01', 0, 1, 'X')").arg(rem, cob));
}

// Steps run in order and each is passed over once error holds text, so the first failure is the
// one returned. Callers must run it before adding their own rows, which name its agent and
// customers.
QString Prepara(benchempresa::EmpresaBench& e, benchmark::State& state, QChar lletra)
{
    QString error = e.Obre(Motor(state.range(0)), lletra, false);
    if (error.isEmpty()) {
        (*e.glob)->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        error = e.Executa({QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)")});
    }
    // Customers 1 to 1000, the range the receipts' MOD(seq, 1000) + 1 covers; customer 1 also owns
    // all the lines of BM_RiscClient.
    if (error.isEmpty())
        error = e.OmpleFiles(1000, QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO) SELECT seq, 'CLIENTE', 0, 0"),
                             QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO) VALUES (:I, 'CLIENTE', 0, 0)"));
    if (error.isEmpty() && !InstallaArxiuMasters())
        error = QStringLiteral("report archive not installed");
    return error;
}

// Reads a statement to its end; the seconds it took.
double Consulta(dal::Connection& c, const QString& sql, const QVariantMap& p = {})
{
    // The clock starts before the query is built, so the floor includes preparing and opening it
    // as well as fetching the rows.
    const auto t0 = Rellotge::now();
    dal::Query q(c, sql);
    for (auto it = p.constBegin(); it != p.constEnd(); ++it)
        q.SetParam(it.key(), it.value());
    if (q.Open())
        for (; !q.Eof(); q.Next())
            benchmark::DoNotOptimize(q.Value(0));
    return Segons(t0);
}

// Seconds spent printing alone, or -1 when the layout could not be loaded. Loading the layout
// stays outside the clock.
double Imprimeix(benchempresa::EmpresaBench& e, const char* format, const tZ72Opcions& o,
                 const std::function<bool(tLLComponent&)>& previ)
{
    // Removes itself and the PDF on return; being declared before doc, it is destroyed after it.
    QTemporaryDir dir;
    auto doc = CarregaFormatRebuts(QString::fromLatin1(format), &e.Context());
    if (!doc)
        return -1;
    doc->Previ = previ;
    const auto t0 = Rellotge::now();
    ImprimeixAPdf(*doc, e.C(), o, dir.filePath(QStringLiteral("b.pdf")));
    return Segons(t0);
}

void Publica(benchmark::State& state, double segons, double floor, int n, const char* que)
{
    state.counters["rows"] = n;
    state.counters["print_s"] = segons;
    state.counters["floor_query_s"] = floor;
    // How many times the bare query's time the report takes: 3 s over a floor of 0.5 s gives 6. A
    // floor of zero gives 0 rather than a division by zero.
    state.counters["over_floor"] = floor > 0 ? segons / floor : 0;
    state.SetLabel(std::string(NomMotor(state)) + ", " + std::to_string(n) + " " + que);
}

void BM_RebutsRemesa(benchmark::State& state)
{
    benchempresa::EmpresaBench e;
    const int n = benchempresa::Entorn("QUORVA_BENCH_REMITTANCE", 20000, 10);
    QString error = Prepara(e, state, u'I');
    if (error.isEmpty())
        error = OmpleRebuts(e, n, "0001", false);
    // Leaves before the state loop is entered, so the case shows the error text in place of
    // figures.
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Lista"), true);
    // Must be the remittance given to OmpleRebuts, and Expresion_Cobrado below must agree with its
    // uncollected receipts.
    o.fPosaValorOpcio(QStringLiteral("Numero_Remesa"), QStringLiteral("0001"));
    o.fPosaValorOpcio(QStringLiteral("Negativos"), QStringLiteral("1"));
    o.fPosaValorOpcio(QStringLiteral("Agrupar_Cliente"), QStringLiteral("0"));
    o.fPosaValorOpcio(QStringLiteral("Expresion_Cobrado"), QStringLiteral("(R_IMP_COB = 0)"));
    double segons = 0, floor = 0;
    for (auto _ : state) {
        // Every receipt added passes this filter (remittance 0001, nothing collected, series A),
        // so the floor reads all n rows. It runs just before the report, on the same connection.
        floor = Consulta(e.C(), QStringLiteral("SELECT R_SERIE, R_NUM_FAC, R_FECH_FAC, R_IMP_REC, R_IMP_COB, R_NUM_CLI, R_NOM_CLI, "
                                               "R_LINEA, R_VEN_REC, R_IBAN_BCO, R_BIC_BCO, R_FOR_PAGO, R_TOT_FAC, KDCLI.* FROM KDREV "
                                               "LEFT JOIN KDCLI ON (KDREV.R_NUM_CLI = KDCLI.C_NUMERO) WHERE (R_REM_BCO = '0001') AND "
                                               "(R_IMP_COB = 0) AND (R_SERIE <> '*') ORDER BY R_VEN_REC,R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA"));
        segons = Imprimeix(e, "KDCBIR01", o, [](tLLComponent& c) { return tKDCBIR_B::Previ(c); });
    }
    Publica(state, segons, floor, n, "receipts of a remittance to PDF");
}

void BM_RiscClient(benchmark::State& state)
{
    benchempresa::EmpresaBench e;
    const int n = benchempresa::Entorn("QUORVA_BENCH_RISK_LINES", 50000, 10);
    QString error = Prepara(e, state, u'J');
    if (error.isEmpty()) {
        const QString col = QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_NUM_ALB,L_LINEA,L_FECH_DOC,L_ST_STOCK,L_NUM_CLI,"
                                           "L_CANTIDAD,L_P_UNIT,L_DTO,L_DTO_GEN,L_DTO_PP,L_TIPO_IVA,L_IMP_BEN,L_IMP_COM) ");
        error = e.OmpleFiles(n, col + QStringLiteral("SELECT 'C1', 'A', FLOOR(seq / 5) + 1, 0, MOD(seq, 5) + 1, '2026-02-01', 0, 1, 1, 10, 0, 0, 0, 1, 0, 0"),
                             col + QStringLiteral("VALUES ('C1', 'A', (:I / 5) + 1, 0, MOD(:I, 5) + 1, DATE '2026-02-01', 0, 1, 1, 10, 0, 0, 0, 1, 0, 0)"));
    }
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Tipo"), QStringLiteral("1"));
    o.fPosaValorOpcio(QStringLiteral("Numero_Cliente"), QStringLiteral("1"));
    double segons = 0, floor = 0;
    for (auto _ : state) {
        floor = Consulta(e.C(), QStringLiteral("SELECT L_CANAL, L_SERIE, L_NUM_DOC, L_FECH_DOC, L_NUM_CLI, C_EMPRESA, L_CANTIDAD, L_P_UNIT, L_DTO "
                                               "FROM KDLIN LEFT JOIN KDCLI ON (KDCLI.C_NUMERO = KDLIN.L_NUM_CLI) WHERE (L_NUM_CLI = 1) "
                                               "ORDER BY 1, 2, 3"));
        segons = Imprimeix(e, "KDCBRI12", o, [](tLLComponent& c) { return tKDCBRI_B::Previ(c); });
    }
    Publica(state, segons, floor, n, "document lines of a customer's risk to PDF");
}

void BM_RiscBancari(benchmark::State& state)
{
    benchempresa::EmpresaBench e;
    const int n = benchempresa::Entorn("QUORVA_BENCH_BANK_RISK", 100000, 10);
    // The receipts go to remittance 0101, whose first two characters are the bank 01 asked for
    // below and in the floor's SUBSTRING.
    QString error = Prepara(e, state, u'K');
    if (error.isEmpty())
        error = OmpleRebuts(e, n, "0101", true);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Tipo"), QStringLiteral("3"));
    o.fPosaValorOpcio(QStringLiteral("Numero_Banco"), QStringLiteral("01"));
    o.fPosaValorOpcio(QStringLiteral("Modalidad"), QStringLiteral("1"));
    // The same day Prepara sets as the user's date, nine days after the R_FECH_RGO of the
    // receipts.
    o.fPosaValorOpcio(QStringLiteral("Fecha"), QDate(2026, 3, 10));
    double segons = 0, floor = 0;
    for (auto _ : state) {
        floor = Consulta(e.C(), QStringLiteral("SELECT R_FECH_ABO, R_VEN_REC, R_FECH_RGO, R_REM_BCO, R_LINEA, R_NUM_CLI, C_EMPRESA, R_IMP_COB "
                                               "FROM KDREV LEFT JOIN KDCLI ON (KDCLI.C_NUMERO = KDREV.R_NUM_CLI) WHERE "
                                               "({SUBSTRING(R_REM_BCO, 1, 2)} = '01') AND (R_FECH_RGO IS NOT NULL) AND (R_IMP_COB > 0)"));
        segons = Imprimeix(e, "KDCBRI04", o, [](tLLComponent& c) { return tKDCBRI_B::Previ(c); });
    }
    Publica(state, segons, floor, n, "remitted receipts of the bank risk to PDF");
}

void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine");
    // The engine travels as an int and is cast back to Motor from state.range(0).
    b->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL));
}

// One iteration, so the company is filled and the report printed once per engine. Real time counts
// the waits for the database server, which CPU time would miss; it spans floor and print together,
// and the counters tell them apart.
BENCHMARK(BM_RebutsRemesa)->Apply(Motors)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_RiscClient)->Apply(Motors)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_RiscBancari)->Apply(Motors)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    // Lets the reports print without a display, unless the caller has chosen a platform. It has to
    // come before QApplication, which reads the variable when built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes Qt's own arguments out of argv before the benchmark library parses the rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
