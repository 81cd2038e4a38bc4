// Document printing on a company of each engine (embedded Firebird, and the MariaDB test server
// whose address comes from the file named by QUORVA_TEST_ENV), to PDF files:
//  - BM_ReimpressioFactures: a range of QUORVA_BENCH_REPRINT_INVOICES invoices (100 by default; 1,000
//    for the full figure) of QUORVA_BENCH_REPRINT_LINES lines (10) reprinted to one file each; the
//    time per invoice as a ratio to printing the first invoice alone, same run;
//  - BM_FacturaGlobal: a global invoice folding QUORVA_BENCH_GLOBAL_NOTES delivery notes (100 by
//    default; 500 for the full figure) as a ratio to an ordinary invoice of as many lines.
// It prints figures and ratios; it never fails.
#include "support/EmpresaBench.h"
#include "KD.Operacions.Vendes.Impressio.h"
#include "KD.Operacions.Vendes.ReimpressioDocuments.h"
#include "Llistats.Motor.Document.h"
#include "VQ.Defs.Restaurant.h"
#include "Z72.Core.Data.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Entorn;
using benchempresa::Rellotge;
using benchempresa::Segons;

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

const char* const ColumnesLinia =
    "INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_NUM_ALB,L_LINEA,L_NUM_CLI,L_DTO_GEN,L_DTO_PP,L_FOR_PAGO,L_REM_BCO,"
    "L_FECH_DOC,L_CODIGO,L_DESCRIP,L_ATTR,L_ADIC1,L_ADIC2,L_TIPO_IVA,L_DTO,L_P_UNIT,L_CANTIDAD,L_IMP_COM,L_IMP_BEN,"
    "L_ST_STOCK,L_USUARIO) ";

// Invoice lines: number, delivery note and line worked out from the row counter by the engine's
// own arithmetic (parDoc, parAlb, parLinia over "seq" on MySQL and ":I" on Firebird).
QString OmpleLinies(benchempresa::EmpresaBench& e, int n, const QString& parDoc, const QString& parAlb, const QString& parLinia)
{
    const QString valors = QStringLiteral("'C3','A',%1,%2,%3,1,0,0,'0100000',0,'2026-03-10','X','LINEA IMPRESA',' ','','',"
                                          "1,0,2.5,3,0,0,0,'X'");
    auto amb = [&](const QString& comptador, const QString& divisio) {
        auto x = [&](QString t) { return t.replace(QStringLiteral("N"), comptador).replace(QStringLiteral("/"), divisio); };
        return valors.arg(x(parDoc), x(parAlb), x(parLinia));
    };
    return e.OmpleFiles(n, QString::fromLatin1(ColumnesLinia) + QStringLiteral("SELECT ") + amb(QStringLiteral("seq"), QStringLiteral(" DIV ")),
                        QString::fromLatin1(ColumnesLinia) + QStringLiteral("VALUES (") + amb(QStringLiteral(":I"), QStringLiteral("/")) + u')');
}

QString Prepara(benchempresa::EmpresaBench& e, benchmark::State& state, QChar lletra)
{
    QString error = e.Obre(Motor(state.range(0)), lletra, false);
    if (error.isEmpty()) {
        (*e.glob)->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        error = e.Executa({QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"),
                           QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO,C_COPIAS,C_SIS_FACT) "
                                          "VALUES (1,'BAR',0,0,0,0)"),
                           QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA) VALUES ('X','VINO',1)")});
    }
    if (error.isEmpty() && !InstallaArxiuMasters())
        error = QStringLiteral("report archive not installed");
    OnRegistraFuncionsAvaluador = &PreparaAvaluadorZ72;
    InstallaImpressioDocuments();
    return error;
}

QString Factures(benchempresa::EmpresaBench& e, int desde, int n)
{
    return e.OmpleFiles(
        n,
        QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_NOM_CLPR,F_TOTAL,F_FOR_PAGO,"
                       "F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB) SELECT 'C','A',seq+%1,'2026-03-10',1,'BAR',90.75,'0100000',0,0,0")
            .arg(desde - 1),
        QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_NOM_CLPR,F_TOTAL,F_FOR_PAGO,"
                       "F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB) VALUES ('C','A',:I+%1,DATE '2026-03-10',1,'BAR',90.75,'0100000',0,0,0)")
            .arg(desde - 1));
}

// One document to a PDF file; the seconds it took.
double AlFitxer(const QString& canal, int numero, const QString& fitxer)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("canal"), canal);
    o.fPosaValorOpcio(QStringLiteral("serie"), QStringLiteral("A"));
    o.fPosaValorOpcio(QStringLiteral("numerodocumento"), numero);
    o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), fitxer);
    o.fPosaValorOpcio(QStringLiteral("{TipoExportacion}"), int(tLLTDIExportPDF));
    o.fPosaValorOpcio(QStringLiteral("{NoMostrarMensajeNoHayDatos}"), QStringLiteral("S"));
    const auto t0 = Rellotge::now();
    ImprimeixDocumentComercial(tZ72DestiLlistaExporta, o);
    return Segons(t0);
}

void BM_ReimpressioFactures(benchmark::State& state)
{
    const int n = Entorn("QUORVA_BENCH_REPRINT_INVOICES", 100);
    const int linies = Entorn("QUORVA_BENCH_REPRINT_LINES", 10);
    benchempresa::EmpresaBench e;
    QString error = Prepara(e, state, u'R');
    const QString l = QString::number(linies);
    if (error.isEmpty())
        error = OmpleLinies(e, n * linies, QStringLiteral("(N-1)/") + l + QStringLiteral("+1"), QStringLiteral("(N-1)/") + l + QStringLiteral("+1"),
                            QStringLiteral("N-((N-1)/") + l + QStringLiteral(")*") + l);
    if (error.isEmpty())
        error = Factures(e, 1, n);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    QTemporaryDir dir;
    double sol = 1e9;
    for (int i = 0; i < 3; ++i)
        sol = std::min(sol, AlFitxer(QStringLiteral("C3"), 1, dir.filePath(QStringLiteral("sola.pdf"))));
    double rang = 0;
    int fets = 0;
    for (auto _ : state) {
        tKDProcessaImprimir p;
        p.Canal = QStringLiteral("C3");
        p.Serie = QStringLiteral("A");
        p.DocumentoInicial = 1;
        p.DocumentoFinal = n;
        p.Destino = tZ72DestiLlistaExporta;
        QList<tKDDocumentReimpressio> docs;
        QString motiu;
        const auto t0 = Rellotge::now();
        if (!kdreimpressio::Documents(&e.Context(), p, docs, motiu)) {
            state.SkipWithError(motiu.toStdString().c_str());
            return;
        }
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), dir.filePath(QStringLiteral("factura.pdf")));
        o.fPosaValorOpcio(QStringLiteral("{TipoExportacion}"), int(tLLTDIExportPDF));
        fets = ReimprimeixDocuments(p, docs, o);
        rang = Segons(t0);
        state.SetIterationTime(rang);
    }
    const int fitxers = int(QDir(dir.path()).entryList({QStringLiteral("facturaA*.pdf")}, QDir::Files).size());
    const double perDocument = fets > 0 ? rang / fets : 0;
    state.counters["per_invoice_s"] = perDocument;
    state.counters["alone_s"] = sol;
    state.counters["ratio"] = sol > 0 ? perDocument / sol : 0;
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(fitxers) + " files of " + std::to_string(linies) +
                   " lines");
}

void BM_FacturaGlobal(benchmark::State& state)
{
    const int n = Entorn("QUORVA_BENCH_GLOBAL_NOTES", 100);
    benchempresa::EmpresaBench e;
    QString error = Prepara(e, state, u'G');
    // Invoice 1: one line from each of n delivery notes; invoice 2: n lines of one.
    if (error.isEmpty())
        error = OmpleLinies(e, n, QStringLiteral("1"), QStringLiteral("N"), QStringLiteral("N"));
    if (error.isEmpty())
        error = OmpleLinies(e, n, QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("N"));
    if (error.isEmpty())
        error = Factures(e, 1, 2);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    QTemporaryDir dir;
    double ordinaria = 1e9;
    for (int i = 0; i < 2; ++i)
        ordinaria = std::min(ordinaria, AlFitxer(QStringLiteral("C3"), 2, dir.filePath(QStringLiteral("ordinaria.pdf"))));
    double global = 0;
    for (auto _ : state) {
        global = AlFitxer(QStringLiteral("C3FG"), 1, dir.filePath(QStringLiteral("global.pdf")));
        state.SetIterationTime(global);
    }
    state.counters["global_s"] = global;
    state.counters["ordinary_s"] = ordinaria;
    state.counters["ratio"] = ordinaria > 0 ? global / ordinaria : 0;
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(n) + " delivery notes");
}

void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine");
    b->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL));
}

BENCHMARK(BM_ReimpressioFactures)->Apply(Motors)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_FacturaGlobal)->Apply(Motors)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
