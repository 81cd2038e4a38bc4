// An article's stock statistics over a filled company of each engine (embedded Firebird, and the
// MariaDB test server whose address comes from the file named by QUORVA_TEST_ENV): 2,000,000 document
// lines over a year (QUORVA_BENCH_STOCK_LINES), one in ten of the article listed, printed line by line
// to a PDF file ("KDEAMA01"), set beside its floor in the same run: the format's statement alone, read
// to the end. It prints figures; it never fails.
#include "support/EmpresaBench.h"
#include "support/OmpleRapid.h"
#include "KD.Informes.Magatzem.Funcions.h"
#include "Llistats.Motor.AdaptacioSQL.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Z72.Core.Data.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

using empresaprova::Motor;
using benchempresa::Rellotge;
using benchempresa::Segons;

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

// Builds and fills the company in steps. Each step runs only while error is empty, so the first
// failure skips the later fills and its text is returned; an empty string means the company is
// ready. Articles and customers go in before the document lines that name them.
QString Prepara(benchempresa::EmpresaBench& e, benchmark::State& state, int linies)
{
    QString error = e.Obre(Motor(state.range(0)), u'E', false);
    if (error.isEmpty())
        error = e.Executa({QStringLiteral("UPDATE KDINI SET I_EJERCIC='2026', I_MULTIALM='N', I_TALL_COL='N'"),
                           QStringLiteral("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES ('A0001', 'TORNILLO')"),
                           QStringLiteral("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES ('B0002', 'TUERCA')"),
                           QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)")});
    // The 1,000 customers are numbered 1 to 1000, exactly the range that MOD(n, 1000) + 1 produces
    // in the lines below.
    if (error.isEmpty())
        error = e.OmpleFiles(1000, QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) SELECT seq, 'CLIENTE'"),
                             QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (:I, 'CLIENTE')"));
    const QString lin = QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_DESCRIP,L_FECH_DOC,L_CANTIDAD,"
                                       "L_P_UNIT,L_DTO,L_ST_STOCK,L_NUM_CLI) ");
    // The lines' triggers, foreign keys and indices are off for the fill and back on after it.
    std::optional<omplerapid::Taula> rapida;
    // The optional lets the object outlive this block: it must stay until the fill is over, and it
    // is created only if the earlier steps worked.
    if (error.isEmpty()) {
        rapida.emplace(e.C(), QStringLiteral("KDLIN"));
        error = rapida->Error();
    }
    // Row 10 becomes document 10 of article A0001, dated 2026-01-11, for customer 11. Row 11 goes
    // to B0002. The day offset runs from 0 to 364, so every date falls within 2026, the year set
    // in KDINI and asked for by the report.
    if (error.isEmpty())
        error = e.OmpleFiles(linies,
                             lin + QStringLiteral("SELECT 'C2', 'A', seq, 1, IF(MOD(seq, 10) = 0, 'A0001', 'B0002'), 'LINEA', "
                                                  "DATE_ADD('2026-01-01', INTERVAL MOD(seq, 365) DAY), 2, 3, 0, 1, MOD(seq, 1000) + 1"),
                             lin + QStringLiteral("VALUES ('C2', 'A', :I, 1, IIF(MOD(:I, 10) = 0, 'A0001', 'B0002'), 'LINEA', "
                                                  "DATE '2026-01-01' + MOD(:I, 365), 2, 3, 0, 1, MOD(:I, 1000) + 1)"));
    // The restore runs even when the fill failed, or the table would keep its triggers, keys and
    // indices off. Its own error is reported only if there was none before, so the original cause
    // is not hidden.
    if (rapida) {
        const QString restaurada = rapida->Restaura();
        if (error.isEmpty())
            error = restaurada;
    }
    if (error.isEmpty() && !InstallaArxiuMasters())
        error = QStringLiteral("report archive not installed");
    // KDINI was changed by plain SQL above, behind the context's back, so its values are refreshed
    // before any report reads them.
    if (error.isEmpty())
        e.Context().RefrescaValorsTaulaINI();
    return error;
}

// The one set of answers behind both the floor and the printed report, so that the two work on the
// same article and period. Each caller gets its own copy and can add to it or have it changed. The
// dates span the whole filled year, and the filter 1=1 excludes nothing.
tZ72Opcions Respostes()
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Codigo_Articulo"), QStringLiteral("A0001"));
    o.fPosaValorOpcio(QStringLiteral("Datos"), QStringLiteral("L"));
    o.fPosaValorOpcio(QStringLiteral("Modalidad"), QStringLiteral("D"));
    o.fPosaValorOpcio(QStringLiteral("Fecha_Inicial"), QStringLiteral("01/01/26"));
    o.fPosaValorOpcio(QStringLiteral("Fecha_Final"), QStringLiteral("31/12/26"));
    o.fPosaValorOpcio(QStringLiteral("Valor_Stock_Inicial"), 0);
    o.fPosaValorOpcio(QStringLiteral("Valor_Stock_Final"), 9);
    o.fPosaValorOpcio(QStringLiteral("Expresion_Filtro"), QStringLiteral("1=1"));
    o.fPosaValorOpcio(QStringLiteral("NombreDocumento"), QStringLiteral("KDEAMA01"));
    return o;
}

// Reads the master into a new document owned by the caller; nullptr means that the master was not
// found or could not be parsed. The context is attached before parsing.
std::unique_ptr<tLLDocument> Format(benchempresa::EmpresaBench& e)
{
    QByteArray text;
    auto doc = std::make_unique<tLLDocument>();
    doc->ThreadZ72Ptr = &e.Context();
    if (!DonaLlistatMaster(QStringLiteral("KDEAMA01"), text) || !LlegeixDocumentLlistat(*doc, text, nullptr, true, nullptr))
        return nullptr;
    return doc;
}

// The format's statement with the answers as the run prepares them, read to the end.
double Consulta(benchempresa::EmpresaBench& e, tLLDocument& doc, qint64& files)
{
    // PreparaOpcions takes the answers first, because the next statement adapts the SQL from those
    // prepared options and then turns the result into the engine's dialect. The clock starts after
    // this, so the floor holds only opening and fetching.
    tZ72Opcions o = Respostes();
    QVariantMap parametres;
    tKDEAMA_B::PreparaOpcions(o, tKDOpcionsMagatzem::De(&e.Context()), &e.Context(), parametres);
    const QString sql = AdaptaSQLaMySQL(AdaptaSQLSegonsOpcions(doc.Informe(0)->SQL, o), &e.Context());
    const auto t0 = Rellotge::now();
    dal::Query q(e.C(), sql);
    files = 0;
    if (q.Open())
        for (; !q.Eof(); q.Next(), ++files)
            benchmark::DoNotOptimize(q.Value(0));
    return Segons(t0);
}

// Returns the seconds from initialising to finalising the print, or -1 if it could not be
// initialised. The PDF lives in a temporary directory that is removed with its contents on return.
double Imprimeix(benchempresa::EmpresaBench& e, tLLDocument& doc)
{
    QTemporaryDir dir;
    doc.Previ = [](tLLComponent& c) { return tKDEAMA_B::Previ(c); };
    tZ72Opcions o = Respostes();
    o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), dir.filePath(QStringLiteral("b.pdf")));
    o.fPosaValorOpcio(QStringLiteral("{NoMostrarMensajeNoHayDatos}"), QStringLiteral("S"));
    const auto t0 = Rellotge::now();
    if (!doc.InicialitzaImprimir(&e.C(), o, tLLTDIExportPDF, static_cast<QIODevice*>(nullptr)))
        return -1;
    // The next page is requested before the condition is tested, both on entry and after each
    // page. The loop ends when the document reports that all is printed or when the page number is
    // -1.
    for (int p = doc.DonaSeguentPlanaaImprimir(); !doc.EstaTotImpres() && p != -1; p = doc.DonaSeguentPlanaaImprimir())
        doc.ImprimirPlana(p, nullptr, nullptr);
    doc.FinalitzaImprimir();
    return Segons(t0);
}

void BM_EstadisticaArticle(benchmark::State& state)
{
    benchempresa::EmpresaBench e;
    const int linies = benchempresa::Entorn("QUORVA_BENCH_STOCK_LINES", 2000000, 10);
    const auto t0 = Rellotge::now();
    const QString error = Prepara(e, state, linies);
    const double preparacio = Segons(t0);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    double segons = 0, floor = 0;
    qint64 files = 0;
    // Two separate documents are parsed, so reading the statement for the floor cannot leave any
    // state in the one that is printed.
    for (auto _ : state) {
        auto consulta = Format(e);
        auto informe = Format(e);
        if (!consulta || !informe) {
            state.SkipWithError("format KDEAMA01 not readable");
            return;
        }
        floor = Consulta(e, *consulta, files);
        segons = Imprimeix(e, *informe);
    }
    state.counters["lines"] = linies;
    state.counters["setup_s"] = preparacio;
    state.counters["article_lines"] = double(files);
    state.counters["print_s"] = segons;
    state.counters["floor_query_s"] = floor;
    state.counters["over_floor"] = floor > 0 ? segons / floor : 0;
    state.SetLabel(std::string(NomMotor(state)) + ", an article's stock statistics to PDF");
}

// One fixed iteration keeps the library from calling the function again with a higher count, which
// would rebuild and refill the whole company. Its reported time covers floor and print together;
// the counters separate them.
BENCHMARK(BM_EstadisticaArticle)
    ->ArgName("engine")
    ->Arg(int(Motor::FirebirdIncrustat))
    ->Arg(int(Motor::MySQL))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin when the application object is built, so this must come
    // first. A value already set in the environment is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
