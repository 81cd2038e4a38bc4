// The sales statistics summed by article ("KDEAVC05": every sales line read, only the article and
// customer totals printed) and the pending order lines by customer ("KDVELC02") printed whole to a PDF
// file over a filled company of each engine (embedded Firebird, and the MariaDB test server whose
// address comes from the file named by QUORVA_TEST_ENV), each set beside its floor in the same run:
// the format's own statement, its options filled in, read to the end. Sizes: QUORVA_BENCH_SALES_LINES
// sales lines (default 20,000) and QUORVA_BENCH_ORDER_LINES order lines (default 5,000). It prints
// figures; it never fails.
#include "support/EmpresaBench.h"
#include "KD.Informes.Vendes.Pendents_B.h"
#include "Llistats.Motor.AdaptacioSQL.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Z72.Core.Data.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Rellotge;
using benchempresa::Segons;

// The engine travels as the benchmark's integer argument, range(0). Only the MySQL value reads as
// MariaDB; any other value is labelled as embedded Firebird.
const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

// Returns the first error met, or an empty string. Each step runs only while error is still empty,
// so a failure leaves the later steps undone and the caller skips the benchmark with that text.
// canal goes into L_CANAL of the filled lines: the statistics ask for C3, the pending orders for
// C1.
QString Prepara(benchempresa::EmpresaBench& e, benchmark::State& state, const QString& canal, int linies)
{
    QString error = e.Obre(Motor(state.range(0)), u'V', false);
    if (error.isEmpty())
        error = e.Executa({QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"), QStringLiteral("UPDATE KDINI SET I_EJERCIC='2026', I_IVA1=21")});
    if (error.isEmpty())
        error = e.OmpleFiles(1000, QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_CL_IVA,C_TARIFA) SELECT seq, 'CLIENTE', 'G', 1"),
                             QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_CL_IVA,C_TARIFA) VALUES (:I, 'CLIENTE', 'G', 1)"));
    if (error.isEmpty())
        error = e.Executa({QStringLiteral("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (101, 'SECCION')")});
    // Codes run from ART0 to ART199, since row 200 gives MOD 0. The sales lines below build their
    // codes with the same MOD, so each one finds its article.
    if (error.isEmpty())
        error = e.OmpleFiles(200, QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) SELECT CONCAT('ART', MOD(seq, 200)), 'ARTICULO', 101"),
                             QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) VALUES ('ART' || MOD(:I, 200), 'ARTICULO', 101)"));
    // Ten lines a document, 200 articles, a customer a document.
    const QString lin = QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_FECH_DOC,L_FECH_ENT,L_NUM_CLI,L_NUM_VEN,L_CODIGO,"
                                       "L_DESCRIP,L_SECCION,L_CANTIDAD,L_P_UNIT,L_DTO,L_DTO_GEN,L_TIPO_IVA,L_ST_STOCK) ");
    if (error.isEmpty())
        error = e.OmpleFiles(linies,
                             lin + QStringLiteral("SELECT '%1', 'A', FLOOR((seq - 1) / 10) + 1, MOD(seq - 1, 10) + 1, '2026-03-01', '2026-04-01', "
                                                  "MOD(FLOOR((seq - 1) / 10), 1000) + 1, 0, CONCAT('ART', MOD(seq, 200)), 'ARTICULO', 101, 2, 1.5, "
                                                  "0, 0, 1, 1").arg(canal),
                             lin + QStringLiteral("VALUES ('%1', 'A', ((:I - 1) / 10) + 1, MOD(:I - 1, 10) + 1, DATE '2026-03-01', DATE '2026-04-01', "
                                                  "MOD((:I - 1) / 10, 1000) + 1, 0, 'ART' || MOD(:I, 200), 'ARTICULO', 101, 2, 1.5, 0, 0, 1, 1)")
                                       .arg(canal));
    // Format loads its reports by name later on, so a failed installation stops here with a
    // message instead of ending as a time of -1.
    if (error.isEmpty() && !InstallaArxiuMasters())
        error = QStringLiteral("report archive not installed");
    // KDINI was updated by plain SQL after the company was opened, so the context has to take up
    // the new values before a report is prepared.
    if (error.isEmpty())
        e.Context().RefrescaValorsTaulaINI();
    return error;
}

// Gives null when the named format is not found or its text cannot be read. The document keeps a
// bare pointer to the context of e, so it must not outlive e.
std::unique_ptr<tLLDocument> Format(benchempresa::EmpresaBench& e, const QString& nom)
{
    QByteArray text;
    auto doc = std::make_unique<tLLDocument>();
    doc->ThreadZ72Ptr = &e.Context();
    if (!DonaLlistatMaster(nom, text) || !LlegeixDocumentLlistat(*doc, text, nullptr, true, nullptr))
        return nullptr;
    return doc;
}

// The format's statement with the options its preparation writes, read to the end.
double Terra(benchempresa::EmpresaBench& e, const QString& format, const tKDPreparacioVendes& p, const tZ72Opcions& respostes)
{
    // This document is loaded just for its SQL; Imprimeix loads another one, so the floor leaves
    // no state behind in the printed report.
    auto doc = Format(e, format);
    if (!doc || doc->NumInformes() == 0)
        return -1;
    // Works on a copy, so the options added for the floor do not reach the print, which gets the
    // same respostes afterwards.
    tZ72Opcions o = respostes;
    for (auto it = p.Opcions.cbegin(); it != p.Opcions.cend(); ++it)
        o.fPosaValorOpcio(it.key(), it.value());
    // The options are filled in first and the finished text is then adapted to the engine. Both
    // happen before the clock starts, so the floor holds only the query and its reading.
    QString sql = AdaptaSQLSegonsOpcions(doc->Informe(0)->SQL, o);
    sql = AdaptaSQLaMySQL(sql, &e.Context());
    const auto t0 = Rellotge::now();
    dal::Query q(e.C(), sql);
    if (q.Open())
        for (; !q.Eof(); q.Next())
            benchmark::DoNotOptimize(q.Value(0));
    return Segons(t0);
}

// Returns seconds, or -1 when the format cannot be loaded or the print cannot start. previ is the
// report's own preparation hook, so its work counts in the print, whereas Terra receives the
// prepared options ready made.
double Imprimeix(benchempresa::EmpresaBench& e, const QString& format, const tZ72Opcions& respostes, bool (*previ)(tLLComponent&))
{
    // Declared before doc, so it is destroyed after it: the PDF's directory is removed once the
    // document is gone.
    QTemporaryDir dir;
    auto doc = Format(e, format);
    if (!doc)
        return -1;
    doc->Previ = previ;
    tZ72Opcions o = respostes;
    o.fPosaValorOpcio(QStringLiteral("NombreDocumento"), format);
    o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), dir.filePath(QStringLiteral("b.pdf")));
    o.fPosaValorOpcio(QStringLiteral("{NoMostrarMensajeNoHayDatos}"), QStringLiteral("S"));
    const auto t0 = Rellotge::now();
    if (!doc->InicialitzaImprimir(&e.C(), o, tLLTDIExportPDF, static_cast<QIODevice*>(nullptr)))
        return -1;
    // The next page is asked for before EstaTotImpres is tested, so the number obtained when
    // printing turns out to be complete is not printed. A page of -1 also ends the loop.
    for (int p = doc->DonaSeguentPlanaaImprimir(); !doc->EstaTotImpres() && p != -1; p = doc->DonaSeguentPlanaaImprimir())
        doc->ImprimirPlana(p, nullptr, nullptr);
    // Inside the timed span, so closing the document counts as part of printing.
    doc->FinalitzaImprimir();
    return Segons(t0);
}

// A print of 6 s over a floor of 2 s gives over_floor 3. A floor of 0 or -1 gives 0 instead of a
// division, and a print that returned -1 shows as a negative print_s.
void Informa(benchmark::State& state, int linies, double segons, double terra, const char* que)
{
    state.counters["lines"] = linies;
    state.counters["print_s"] = segons;
    state.counters["floor_query_s"] = terra;
    state.counters["over_floor"] = terra > 0 ? segons / terra : 0;
    state.SetLabel(std::string(NomMotor(state)) + ", " + que);
}

tZ72Opcions Respostes(std::initializer_list<std::pair<const char*, const char*>> l)
{
    tZ72Opcions o;
    for (const auto& [k, v] : l)
        o.fPosaValorOpcio(QString::fromLatin1(k), QString::fromLatin1(v));
    return o;
}

void BM_EstadistiquesPerArticle(benchmark::State& state)
{
    benchempresa::EmpresaBench e;
    const int linies = benchempresa::Entorn("QUORVA_BENCH_SALES_LINES", 20000, 10);
    const QString error = Prepara(e, state, QStringLiteral("C3"), linies);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // The filled lines are dated 1 March 2026, inside this period; moving either date past them
    // would leave the report empty.
    tZ72Opcions o = Respostes({{"Orden", "C"}, {"Detalle", "COD"}, {"Solo_Totales", "true"}, {"Fecha_Inicial", "01/01/26"},
                               {"Fecha_Final", "31/12/26"}, {"NombreDocumento", "KDEAVC05"}});
    // Prepared once, outside the loop, and used only by the floor.
    const tKDPreparacioVendes p = tKDEAVC_B::Prepara(o, &e.Context());
    double segons = 0, terra = 0;
    // The floor runs first, so the print finds whatever the engine has cached from that read.
    // Swapping the two calls would change what the ratio means.
    for (auto _ : state) {
        terra = Terra(e, QStringLiteral("KDEAVC05"), p, o);
        segons = Imprimeix(e, QStringLiteral("KDEAVC05"), o, &tKDEAVC_B::Previ);
    }
    Informa(state, linies, segons, terra, "sales statistics summed by article to PDF");
}

void BM_LiniesPendentsComandes(benchmark::State& state)
{
    benchempresa::EmpresaBench e;
    const int linies = benchempresa::Entorn("QUORVA_BENCH_ORDER_LINES", 5000, 10);
    const QString error = Prepara(e, state, QStringLiteral("C1"), linies);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // NombreDocumento is not among these answers: Imprimeix adds it for the print, and Prepara
    // takes the format name as an argument.
    const tZ72Opcions o = Respostes({{"Detalle", "PorCliente"}, {"Tipo", "PorLineas"}, {"Solo_Totales", "0"}});
    const tKDPreparacioVendes p = tKDVELC_B::Prepara(o, QStringLiteral("KDVELC02"));
    double segons = 0, terra = 0;
    for (auto _ : state) {
        terra = Terra(e, QStringLiteral("KDVELC02"), p, o);
        segons = Imprimeix(e, QStringLiteral("KDVELC02"), o, &tKDVELC_B::Previ);
    }
    Informa(state, linies, segons, terra, "pending order lines by customer to PDF");
}

// Real time is used because the MariaDB server works in another process, whose CPU time is not
// counted here. The benchmark's own time covers floor and print together; the counters separate
// them.
BENCHMARK(BM_EstadistiquesPerArticle)
    ->ArgName("engine")
    ->Arg(int(Motor::FirebirdIncrustat))
    ->Arg(int(Motor::MySQL))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_LiniesPendentsComandes)
    ->ArgName("engine")
    ->Arg(int(Motor::FirebirdIncrustat))
    ->Arg(int(Motor::MySQL))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform when built. Offscreen needs no
    // display, and a value already set is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication takes its own arguments out of argv first, and benchmark::Initialize then reads
    // its flags from what is left.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
