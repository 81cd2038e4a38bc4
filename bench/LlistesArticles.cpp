// The article list with the descriptions in a second language ("KDARLG01", language 2) and the labels
// of every article ("KDARET01") printed to PDF files over a filled company of each engine (embedded
// Firebird, and the MariaDB test server whose address comes from the file named by QUORVA_TEST_ENV):
// QUORVA_BENCH_ART_ARTICLES articles (small by default), each with its description in language 2.
// Each is set beside its floor in the same run: its own statement, as the report adapts it, read to
// the end. It prints figures; it never fails.
#include "support/EmpresaBench.h"
#include "KD.Llistes.Articles.Funcions.h"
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

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

// Each step runs only while error is still empty, so the first failure is the one Executa reports;
// an empty string means the company is ready.
QString Prepara(benchempresa::EmpresaBench& e, benchmark::State& state, int articles)
{
    QString error = e.Obre(Motor(state.range(0)), u'V', false);
    if (error.isEmpty())
        error = e.Executa({QStringLiteral("UPDATE KDINI SET I_IDIOMAS='S', I_MULTILIN='N', I_IVA1=21, I_IVA2=10, I_IVA3=4")});
    // The two statements write the same rows in the SQL of MariaDB and of Firebird: number 42
    // becomes code '00000042' with A_TIPO_IVA 2. Padding to eight digits keeps the codes inside
    // the range that Tots asks for.
    if (error.isEmpty())
        error = e.OmpleFiles(articles,
                             QStringLiteral("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_TIPO_IVA, A_P_VENTA1) "
                                            "SELECT LPAD(seq, 8, '0'), CONCAT('ARTICULO ', seq), MOD(seq, 4), 1.25"),
                             QStringLiteral("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_TIPO_IVA, A_P_VENTA1) "
                                            "VALUES (LPAD(:I, 8, '0'), 'ARTICULO ' || :I, MOD(:I, 4), 1.25)"));
    // K_LINEA 2 matches the "Idioma" that BM_LlistaArticlesIdioma asks for, and the codes are
    // padded as in KDART so that each article has its description.
    if (error.isEmpty())
        error = e.OmpleFiles(articles,
                             QStringLiteral("INSERT INTO KDDMM (K_CODIGO, K_LINEA, K_DESCRIP) SELECT LPAD(seq, 8, '0'), 2, CONCAT('ITEM ', seq)"),
                             QStringLiteral("INSERT INTO KDDMM (K_CODIGO, K_LINEA, K_DESCRIP) VALUES (LPAD(:I, 8, '0'), 2, 'ITEM ' || :I)"));
    if (error.isEmpty() && !InstallaArxiuMasters())
        error = QStringLiteral("report archive not installed");
    // KDINI was changed above by plain SQL, so the context's values are refreshed before a report
    // uses them.
    if (error.isEmpty())
        e.Context().RefrescaValorsTaulaINI();
    return error;
}

// Fetches every row and reads its first column, so the figure covers the whole result and not just
// the opening; DoNotOptimize keeps the reads from being dropped.
double Consulta(dal::Connection& c, const QString& sql)
{
    const auto t0 = Rellotge::now();
    dal::Query q(c, sql);
    if (q.Open())
        for (; !q.Eof(); q.Next())
            benchmark::DoNotOptimize(q.Value(0));
    return Segons(t0);
}

// Prints the format with its preparation; the seconds of the run, and the statement it ran.
double Imprimeix(benchempresa::EmpresaBench& e, const QString& format, const std::function<bool(tLLComponent&)>& previ,
                 const tZ72Opcions& parOpcions, QString& parSQL)
{
    // Declared before doc and so destroyed after it: the folder outlives the document that writes
    // into it, then takes the PDF with it.
    QTemporaryDir dir;
    QByteArray text;
    auto doc = std::make_unique<tLLDocument>();
    doc->ThreadZ72Ptr = &e.Context();
    // A failure here or in InicialitzaImprimir returns -1 and leaves parSQL untouched, which for
    // Executa means empty.
    if (!DonaLlistatMaster(format, text) || !LlegeixDocumentLlistat(*doc, text, nullptr, true, nullptr))
        return -1;
    doc->Previ = previ;
    tZ72Opcions o = parOpcions;
    o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), dir.filePath(QStringLiteral("b.pdf")));
    o.fPosaValorOpcio(QStringLiteral("{NoMostrarMensajeNoHayDatos}"), QStringLiteral("S"));
    // The format is already loaded when the clock starts, so reading it is left out, while
    // preparing the print and closing the PDF count.
    const auto t0 = Rellotge::now();
    if (!doc->InicialitzaImprimir(&e.C(), o, tLLTDIExportPDF, static_cast<QIODevice*>(nullptr)))
        return -1;
    // Page -1 ends the loop as well as EstaTotImpres, so ImprimirPlana never receives -1.
    for (int p = doc->DonaSeguentPlanaaImprimir(); !doc->EstaTotImpres() && p != -1; p = doc->DonaSeguentPlanaaImprimir())
        doc->ImprimirPlana(p, nullptr, nullptr);
    doc->FinalitzaImprimir();
    const double s = Segons(t0);
    parSQL = AdaptaSQLSegonsOpcions(doc->Informe(0)->SQL, doc->Informe(0)->Opcions);
    return s;
}

void Executa(benchmark::State& state, const char* format, const tZ72Opcions& o, const std::function<bool(tLLComponent&)>& previ,
             const char* que)
{
    benchempresa::EmpresaBench e;
    const int articles = benchempresa::Entorn("QUORVA_BENCH_ART_ARTICLES", 5000, 10);
    const QString error = Prepara(e, state, articles);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    double segons = 0, floor = 0;
    for (auto _ : state) {
        QString sql;
        segons = Imprimeix(e, QString::fromLatin1(format), previ, o, sql);
        floor = sql.isEmpty() ? 0 : Consulta(e.C(), sql);
    }
    state.counters["articles"] = articles;
    state.counters["print_s"] = segons;
    state.counters["floor_query_s"] = floor;
    // 3 s of printing over a 0.5 s query gives 6. After a failed print sql stays empty, so the
    // floor is 0, print_s shows -1 and the ratio is 0 instead of a division by zero.
    state.counters["over_floor"] = floor > 0 ? segons / floor : 0;
    state.SetLabel(std::string(NomMotor(state)) + ", " + que);
}

// An empty first code and 99999999 as the last take in every eight-digit code that Prepara writes.
tZ72Opcions Tots()
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Orden"), 0);
    o.fPosaValorOpcio(QStringLiteral("Primer_Codigo_Articulo"), QString());
    o.fPosaValorOpcio(QStringLiteral("Ultimo_Codigo_Articulo"), QStringLiteral("99999999"));
    return o;
}

void BM_LlistaArticlesIdioma(benchmark::State& state)
{
    tZ72Opcions o = Tots();
    o.fPosaValorOpcio(QStringLiteral("Datos"), 0);
    o.fPosaValorOpcio(QStringLiteral("Idioma"), QStringLiteral("2"));
    Executa(state, "KDARLG01", o, [](tLLComponent& c) { return tKDARLG_B::Previ(c); }, "article list in language 2 to PDF");
}

void BM_EtiquetesArticles(benchmark::State& state)
{
    tZ72Opcions o = Tots();
    o.fPosaValorOpcio(QStringLiteral("Etiquetas_Primera_Fila"), 1);
    o.fPosaValorOpcio(QStringLiteral("Etiquetas_Primera_Columna"), 1);
    o.fPosaValorOpcio(QStringLiteral("Etiquetas_Cantidad"), 1);
    Executa(state, "KDARET01", o, [](tLLComponent& c) { return tKDARET_B::Previ(c); }, "labels of every article to PDF");
}

// The floor query runs inside the timed loop, so the benchmark's own time holds both; print_s is
// the printing alone. Real time is used because a database server's work is not in this process's
// CPU time.
BENCHMARK(BM_LlistaArticlesIdioma)
    ->ArgName("engine")
    ->Arg(int(Motor::FirebirdIncrustat))
    ->Arg(int(Motor::MySQL))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_EtiquetesArticles)
    ->ArgName("engine")
    ->Arg(int(Motor::FirebirdIncrustat))
    ->Arg(int(Motor::MySQL))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    // The platform plugin is chosen while QApplication is built, so the default has to be set
    // before it; a value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
