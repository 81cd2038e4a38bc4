// The VAT book of issued invoices over a filled company of each engine (embedded Firebird, and the
// MariaDB test server whose address comes from the file named by QUORVA_TEST_ENV): 120,000 invoices
// (QUORVA_BENCH_VAT_INVOICES) and 200,000 collected receipts (QUORVA_BENCH_VAT_RECEIPTS) printed whole
// to a PDF file under the cash-basis scheme ("KDDVIV02"), set beside its floor in the same run: the
// book's statement alone, read to the end. It prints figures; it never fails.
#include "support/EmpresaBench.h"
#include "KD.Informes.Fiscalitat.KDDVIV_B.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Z72.Core.Data.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Rellotge;
using benchempresa::Segons;

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

// Fills customers, then invoices, then receipts, which point back to the invoice numbers. Stops at
// the first error and returns its text; an empty string means the company is ready.
QString Prepara(benchempresa::EmpresaBench& e, benchmark::State& state, int factures, int rebuts)
{
    QString error = e.Obre(Motor(state.range(0)), u'V', false);
    // I_IVA_CAJA='S' puts the company under the cash-basis scheme, so the receipts filled below
    // matter to the book.
    if (error.isEmpty())
        error = e.Executa({QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"), QStringLiteral("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (0, '')"),
                           QStringLiteral("UPDATE KDINI SET I_EJERCIC='2026', I_IVA1=21, I_IVA_CAJA='S'")});
    if (error.isEmpty())
        error = e.OmpleFiles(1000, QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NOM_FIS,C_CL_IVA) SELECT seq, 'CLIENTE', 'CLIENTE SL', 'G'"),
                             QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NOM_FIS,C_CL_IVA) VALUES (:I, 'CLIENTE', 'CLIENTE SL', 'G')"));
    // Each invoice adds up: 100 at 21 % gives 21, 50 at 10 % gives 5, and the total is 176.
    // Customers go round by MOD, so invoice 999 belongs to customer 1,000 and invoice 1,000 to
    // customer 1.
    const QString fac = QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,F_NUM_CLI,F_NOM_CLPR,F_NIF_CLPR,"
                                       "F_B_IMPO1,F_T_IVA1,F_IMP_IVA1,F_B_IMPO2,F_T_IVA2,F_IMP_IVA2,F_TOTAL,F_FOR_PAGO) ");
    if (error.isEmpty())
        error = e.OmpleFiles(factures,
                             fac + QStringLiteral("SELECT 'C', 'A', seq, '2026-03-01', '2026-03-01', MOD(seq, 1000) + 1, 'CLIENTE', 'B12345678', "
                                                  "100, 21, 21, 50, 10, 5, 176, '0100000'"),
                             fac + QStringLiteral("VALUES ('C', 'A', :I, DATE '2026-03-01', DATE '2026-03-01', MOD(:I, 1000) + 1, 'CLIENTE', "
                                                  "'B12345678', 100, 21, 21, 50, 10, 5, 176, '0100000')"));
    const QString rev = QStringLiteral(
        "INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_SBC_CLI,R_FOR_PAGO,R_DIAPAGOA,R_DIAPAGOB,"
        "R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_IMPAGADO,R_TOT_FAC,R_IMP_REC,R_IMP_COB,R_NUM_VEN,R_STATUS,R_USUARIO) ");
    // Receipts spread over the invoices, two lines where there are more receipts than invoices.
    if (error.isEmpty())
        error = e.OmpleFiles(rebuts,
                             rev + QStringLiteral("SELECT 'A', MOD(seq - 1, %1) + 1, '2026-03-01', FLOOR((seq - 1) / %1) + 1, 1, 'CLIENTE', 0, "
                                                  "'0100000', 0, 0, '', '', '', '2026-04-01', 'N', 176, 88, 88, 0, 1, 'X'").arg(factures),
                             rev + QStringLiteral("VALUES ('A', MOD(:I - 1, %1) + 1, DATE '2026-03-01', ((:I - 1) / %1) + 1, 1, 'CLIENTE', 0, "
                                                  "'0100000', 0, 0, '', '', '', DATE '2026-04-01', 'N', 176, 88, 88, 0, 1, 'X')").arg(factures));
    // The book's format is loaded by name when printing, so the archive has to be in place before
    // the first measurement.
    if (error.isEmpty() && !InstallaArxiuMasters())
        error = QStringLiteral("report archive not installed");
    // Comes after the KDINI update above, which went straight to the database without passing
    // through the context.
    if (error.isEmpty())
        e.Context().RefrescaValorsTaulaINI();
    return error;
}

// Times the opening and a full read of the rows. DoNotOptimize keeps the compiler from dropping
// the value read, which nothing else uses.
double Consulta(dal::Connection& c, const QString& sql)
{
    const auto t0 = Rellotge::now();
    dal::Query q(c, sql);
    if (q.Open())
        for (; !q.Eof(); q.Next())
            benchmark::DoNotOptimize(q.Value(0));
    return Segons(t0);
}

// Returns the seconds from starting the print to closing it, or -1 if the format cannot be loaded
// or the print refuses to start. Reading the format stays outside the time.
double Imprimeix(benchempresa::EmpresaBench& e, const tZ72Opcions& parOpcions)
{
    QTemporaryDir dir;
    QByteArray text;
    auto doc = std::make_unique<tLLDocument>();
    doc->ThreadZ72Ptr = &e.Context();
    if (!DonaLlistatMaster(QStringLiteral("KDDVIV02"), text) || !LlegeixDocumentLlistat(*doc, text, nullptr, true, nullptr))
        return -1;
    // The hook is set before InicialitzaImprimir, so the report's preparation is in place when
    // printing starts and its cost is measured with it.
    doc->Previ = [](tLLComponent& c) { return tKDDVIV_B::Previ(c); };
    // A copy takes the export options, so parOpcions stays as the caller filled it and can serve
    // another pass.
    tZ72Opcions o = parOpcions;
    // The path in this option says where the PDF goes; the device passed to InicialitzaImprimir is
    // null. The directory outlives the document, being declared first, and is deleted on return.
    o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), dir.filePath(QStringLiteral("b.pdf")));
    o.fPosaValorOpcio(QStringLiteral("{NoMostrarMensajeNoHayDatos}"), QStringLiteral("S"));
    const auto t0 = Rellotge::now();
    if (!doc->InicialitzaImprimir(&e.C(), o, tLLTDIExportPDF, static_cast<QIODevice*>(nullptr)))
        return -1;
    // Two things end the loop: the document reporting that it is all printed, or a page number of
    // -1. The test comes after asking for the page, so a number obtained at the end is left
    // unprinted.
    for (int p = doc->DonaSeguentPlanaaImprimir(); !doc->EstaTotImpres() && p != -1; p = doc->DonaSeguentPlanaaImprimir())
        doc->ImprimirPlana(p, nullptr, nullptr);
    doc->FinalitzaImprimir();
    return Segons(t0);
}

void BM_LlibreIVA(benchmark::State& state)
{
    benchempresa::EmpresaBench e;
    const int factures = benchempresa::Entorn("QUORVA_BENCH_VAT_INVOICES", 120000, 10);
    const int rebuts = benchempresa::Entorn("QUORVA_BENCH_VAT_RECEIPTS", 200000, 10);
    const QString error = Prepara(e, state, factures, rebuts);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // The report reads its answers as text, with dates as day/month/year. The invoices and
    // receipts filled above are dated 1 March 2026, within the period.
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Serie"), QString());
    o.fPosaValorOpcio(QStringLiteral("Fecha_Inicial"), QStringLiteral("01/01/26"));
    o.fPosaValorOpcio(QStringLiteral("Fecha_Final"), QStringLiteral("31/12/26"));
    o.fPosaValorOpcio(QStringLiteral("Sumar_Trimestres"), QStringLiteral("1"));
    // Must describe the same book as the answers above: 01/01/26 there is QDate(2026, 1, 1) here.
    // If only one side changes, floor and print read different rows and the ratio loses its sense.
    // Built outside the loop, so it is not timed.
    const QString sql = tKDDVIV_B::SQL(QString(), QDate(2026, 1, 1), QDate(2026, 12, 31), QStringLiteral("21"), true);
    double segons = 0, floor = 0;
    for (auto _ : state) {
        // The statement is read before the report is printed, so the print may profit from data
        // the engine already holds in memory.
        floor = Consulta(e.C(), sql);
        segons = Imprimeix(e, o);
    }
    state.counters["invoices"] = factures;
    state.counters["receipts"] = rebuts;
    state.counters["print_s"] = segons;
    state.counters["floor_query_s"] = floor;
    // 0 stands for no usable floor; otherwise a print of 9 s over a query of 3 s gives 3.
    state.counters["over_floor"] = floor > 0 ? segons / floor : 0;
    state.SetLabel(std::string(NomMotor(state)) + ", VAT book with collections to PDF");
}

// One pass per engine, since each prints the whole book. The reported time is wall-clock and
// includes both the floor query and the print, so the counters are the figures to compare.
BENCHMARK(BM_LlibreIVA)
    ->ArgName("engine")
    ->Arg(int(Motor::FirebirdIncrustat))
    ->Arg(int(Motor::MySQL))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    // Set ahead of QApplication, which reads it on construction; this lets the report print on a
    // machine without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object has to exist before the benchmarks run, because printing a report
    // uses Qt's graphics; hence a main of its own.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
