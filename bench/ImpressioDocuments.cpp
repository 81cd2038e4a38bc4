// Document printing on a company of each engine (embedded Firebird, and the MariaDB test server
// whose address comes from the file named by QUORVA_TEST_ENV), to PDF files:
//  - BM_ReimpressioFactures: a range of QUORVA_BENCH_REPRINT_INVOICES invoices (100 by default; 1,000
//    for the full figure) of QUORVA_BENCH_REPRINT_LINES lines (10) reprinted to one file each; the
//    time per invoice as a ratio to printing the first invoice alone, same run;
//  - BM_FacturaGlobal: a global invoice folding QUORVA_BENCH_GLOBAL_NOTES delivery notes (100 by
//    default; 500 for the full figure) as a ratio to an ordinary invoice of as many lines;
//  - BM_FacturaeFacturaLlarga: one invoice of QUORVA_BENCH_FACTURAE_LINES lines (500 by default;
//    5,000 for the full figure) printed to a Facturae 3.2 file as a ratio to its PDF export, both
//    through the same print run;
//  - BM_FacturaeReimpressio: a range of QUORVA_BENCH_FACTURAE_INVOICES invoices (50 by default;
//    1,000 for the full figure) of QUORVA_BENCH_REPRINT_LINES lines reprinted to one Facturae file
//    each; the time per file beside the first invoice printed to Facturae alone.
// Every document of a run is checked: a PDF or Facturae file per invoice of a range, the file of
// the one printed alone; a run whose files are missing is skipped with an error and the program
// ends with exit code 1.
#include "support/EmpresaBench.h"
#include "KD.Operacions.Vendes.Impressio.h"
#include "KD.Operacions.Vendes.ReimpressioDocuments.h"
#include "Llistats.Dialegs.h"
#include "Llistats.Motor.Document.h"
#include "VQ.Defs.Restaurant.h"
#include "Z72.Core.Data.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A run whose work did not happen (a file missing): the program ends with exit code 1.
bool gFallada = false;

void Falla(benchmark::State& state, const std::string& motiu)
{
    gFallada = true;
    state.SkipWithError(motiu.c_str());
}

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
        // An invoice is printed only with the company's tax id and address.
        error = e.Executa({QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"),
                           QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO,C_COPIAS,C_SIS_FACT) "
                                          "VALUES (1,'BAR',0,0,0,0)"),
                           QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA) VALUES ('X','VINO',1)"),
                           QStringLiteral("UPDATE KDINI SET I_EMPRESA='QUORVA PRUEBAS SL', I_NIF='B12345678', "
                                          "I_NIF_IMP='B12345678', I_DOMICIL='CALLE MAYOR 1', I_DOM_IMP='CALLE MAYOR 1', "
                                          "I_LOCALID='46001 VALENCIA'")});
        if (error.isEmpty())
            e.Context().RefrescaValorsTaulaINI();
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

// One document to a file (PDF unless told); the seconds it took, -1 when no file was written.
double AlFitxer(const QString& canal, int numero, const QString& fitxer, tLLTipusDestiImpressio tipus = tLLTDIExportPDF)
{
    QFile::remove(fitxer);
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("canal"), canal);
    o.fPosaValorOpcio(QStringLiteral("serie"), QStringLiteral("A"));
    o.fPosaValorOpcio(QStringLiteral("numerodocumento"), numero);
    o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), fitxer);
    o.fPosaValorOpcio(QStringLiteral("{TipoExportacion}"), int(tipus));
    o.fPosaValorOpcio(QStringLiteral("{NoMostrarMensajeNoHayDatos}"), QStringLiteral("S"));
    const auto t0 = Rellotge::now();
    const bool imprès = ImprimeixDocumentComercial(tZ72DestiLlistaExporta, o);
    const double segons = Segons(t0);
    return imprès && QFileInfo(fitxer).size() > 0 ? segons : -1;
}

// Invoices 1..n of channel C3 reprinted by range to files named after fitxer; the invoices done,
// the seconds taken into segons; motiu says why the range could not be read.
int Reimprimeix(benchempresa::EmpresaBench& e, int n, const QString& fitxer, tLLTipusDestiImpressio tipus, double& segons,
                QString& motiu)
{
    tKDProcessaImprimir p;
    p.Canal = QStringLiteral("C3");
    p.Serie = QStringLiteral("A");
    p.DocumentoInicial = 1;
    p.DocumentoFinal = n;
    p.Destino = tZ72DestiLlistaExporta;
    QList<tKDDocumentReimpressio> docs;
    const auto t0 = Rellotge::now();
    if (!kdreimpressio::Documents(&e.Context(), p, docs, motiu))
        return 0;
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), fitxer);
    o.fPosaValorOpcio(QStringLiteral("{TipoExportacion}"), int(tipus));
    const int fets = ReimprimeixDocuments(p, docs, o);
    segons = Segons(t0);
    return fets;
}

// Company e (its databases named after lletra) with invoices 1 to n of series A, of linies lines
// each; empty, or why they could not be made.
QString PreparaFactures(benchempresa::EmpresaBench& e, benchmark::State& state, QChar lletra, int n, int linies)
{
    QString error = Prepara(e, state, lletra);
    const QString l = QString::number(linies);
    if (error.isEmpty())
        error = OmpleLinies(e, n * linies, QStringLiteral("(N-1)/") + l + QStringLiteral("+1"), QStringLiteral("(N-1)/") + l + QStringLiteral("+1"),
                            QStringLiteral("N-((N-1)/") + l + QStringLiteral(")*") + l);
    if (error.isEmpty())
        error = Factures(e, 1, n);
    return error;
}

// The times of a reprint of invoices 1 to n: the first invoice alone (the best of three) and the
// whole range, to files "factura" + extensio in a folder of the run.
struct Reimpressio {
    QTemporaryDir dir;
    double sola = 1e9;
    double rang = 0;
    int fets = 0;
    // The files the range wrote, one per invoice ("facturaA1" + extensio ...).
    int Fitxers(const QString& extensio) const
    {
        return int(QDir(dir.path()).entryList({QStringLiteral("facturaA*") + extensio}, QDir::Files).size());
    }
};

// Measures r on company e; false, the run failed, when the reprint refused or a file is missing.
bool MesuraReimpressio(benchmark::State& state, benchempresa::EmpresaBench& e, int n, const QString& extensio,
                       tLLTipusDestiImpressio tipus, Reimpressio& r)
{
    for (int i = 0; i < 3; ++i) {
        const double s = AlFitxer(QStringLiteral("C3"), 1, r.dir.filePath(QStringLiteral("sola") + extensio), tipus);
        if (s < 0) {
            Falla(state, "the invoice printed alone wrote no file");
            return false;
        }
        r.sola = std::min(r.sola, s);
    }
    for (auto _ : state) {
        for (const QString& f : QDir(r.dir.path()).entryList({QStringLiteral("facturaA*") + extensio}, QDir::Files))
            QFile::remove(r.dir.filePath(f));
        QString motiu;
        r.fets = Reimprimeix(e, n, r.dir.filePath(QStringLiteral("factura") + extensio), tipus, r.rang, motiu);
        if (!motiu.isEmpty()) {
            Falla(state, motiu.toStdString());
            return false;
        }
        if (r.fets != n || r.Fitxers(extensio) != n) {
            Falla(state, std::to_string(r.Fitxers(extensio)) + " files written for " + std::to_string(n) + " invoices");
            return false;
        }
        state.SetIterationTime(r.rang);
    }
    return true;
}

void BM_ReimpressioFactures(benchmark::State& state)
{
    const int n = Entorn("QUORVA_BENCH_REPRINT_INVOICES", 100);
    const int linies = Entorn("QUORVA_BENCH_REPRINT_LINES", 10);
    benchempresa::EmpresaBench e;
    const QString error = PreparaFactures(e, state, u'R', n, linies);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    Reimpressio r;
    if (!MesuraReimpressio(state, e, n, QStringLiteral(".pdf"), tLLTDIExportPDF, r))
        return;
    const double perDocument = r.fets > 0 ? r.rang / r.fets : 0;
    state.counters["per_invoice_s"] = perDocument;
    state.counters["alone_s"] = r.sola;
    state.counters["ratio"] = r.sola > 0 ? perDocument / r.sola : 0;
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(r.Fitxers(QStringLiteral(".pdf"))) + " files of " +
                   std::to_string(linies) + " lines");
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
    for (int i = 0; i < 2; ++i) {
        const double s = AlFitxer(QStringLiteral("C3"), 2, dir.filePath(QStringLiteral("ordinaria.pdf")));
        if (s < 0) {
            Falla(state, "the ordinary invoice wrote no PDF");
            return;
        }
        ordinaria = std::min(ordinaria, s);
    }
    double global = 0;
    for (auto _ : state) {
        global = AlFitxer(QStringLiteral("C3FG"), 1, dir.filePath(QStringLiteral("global.pdf")));
        if (global < 0) {
            Falla(state, "the global invoice wrote no PDF");
            return;
        }
        state.SetIterationTime(global);
    }
    state.counters["global_s"] = global;
    state.counters["ordinary_s"] = ordinaria;
    state.counters["ratio"] = ordinaria > 0 ? global / ordinaria : 0;
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(n) + " delivery notes");
}

// The seller and buyer data a Facturae file needs, and the invoices' bases and taxes: every line
// is 3 x 2.50 at the first VAT rate (21 %), so an invoice of l lines has a base of 7.50 x l.
QString PreparaFacturae(benchempresa::EmpresaBench& e, int desde, int fins, int linies)
{
    const double base = 7.5 * linies;
    const double iva = base * 0.21;
    const QString error = e.Executa(
        {QStringLiteral("UPDATE KDINI SET I_EMPRESA='QUORVA PRUEBAS SL', I_NIF='B12345678', I_NIF_IMP='B12345678', "
                        "I_DOM_IMP='CALLE MAYOR 1', I_LOCALID='46001 VALENCIA', I_DEC_MON=2, I_DEC_PREC=2, I_IVA1=21, "
                        "I_IVA2=10, I_IVA3=4, I_RE1=5.2, I_RE2=1.4, I_RE3=0.5, I_IVA_INC='N', I_IVA_INC2='N', "
                        "I_IVA_INC3='N'"),
         QStringLiteral("UPDATE KDCLI SET C_EMPRESA='RESTAURANTE SOL SL', C_DOMICIL='PASEO DEL PRADO 3', "
                        "C_LOCALID='28014 MADRID', C_NIF='B87654321', C_TARIFA=1, C_CL_IVA='G', C_CODPAIS='E', "
                        "C_RET_IRPF=0 WHERE C_NUMERO=1"),
         QStringLiteral("UPDATE KDFAC SET F_NIF_CLPR='B87654321', F_B_IMPO1=%1, F_IMP_IVA1=%2, F_T_IVA1=21, F_T_IRPF=0, "
                        "F_RET_IRPF=0, F_TOTAL=%3 WHERE F_CANAL='C' AND F_SERIE='A' AND F_NUM_FAC BETWEEN %4 AND %5")
             .arg(QString::number(base, 'f', 2), QString::number(iva, 'f', 2), QString::number(base + iva, 'f', 2))
             .arg(desde)
             .arg(fins)});
    if (error.isEmpty())
        e.Context().RefrescaValorsTaulaINI();
    return error;
}

// Closes the print run's messages as they open, and counts them: a benchmark has nobody to answer.
struct TancaMissatges {
    QTimer timer;
    int missatges = 0;
    TancaMissatges()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // The run's own progress window is left alone: closing it would cancel the run.
            if (w != nullptr && w->isVisible() && qobject_cast<TZ72OENPRF*>(w) == nullptr) {
                ++missatges;
                QStringList t;
                for (const QLabel* l : w->findChildren<QLabel*>())
                    t << l->text();
                qWarning("message closed: %s", qPrintable(t.join(u' ')));
                w->reject();
            }
        });
        timer.start();
    }
};

// 1 when xmllint finds the file valid against the Facturae schema of QUORVA_FACTURAE_SCHEMAS
// (/work/shared/schemas unless set), 0 when not, -1 when it could not be checked.
double ValidaFacturae(const QString& fitxer)
{
    const QString esquemes = qEnvironmentVariableIsSet("QUORVA_FACTURAE_SCHEMAS") ? qEnvironmentVariable("QUORVA_FACTURAE_SCHEMAS")
                                                                                  : QStringLiteral("/work/shared/schemas");
    const QString xsd = esquemes + QStringLiteral("/Facturaev3_2.xsd");
    if (!QFile::exists(xsd) || !QFile::exists(fitxer))
        return -1;
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--nonet"), QStringLiteral("--noout"), QStringLiteral("--schema"), xsd, fitxer});
    if (!p.waitForFinished(300000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? 1 : 0;
}

void BM_FacturaeFacturaLlarga(benchmark::State& state)
{
    const int linies = Entorn("QUORVA_BENCH_FACTURAE_LINES", 500);
    benchempresa::EmpresaBench e;
    // One invoice of all the lines.
    QString error = PreparaFactures(e, state, u'F', 1, linies);
    if (error.isEmpty())
        error = PreparaFacturae(e, 1, 1, linies);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    TancaMissatges tanca;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("llarga.pdf"));
    const QString xml = dir.filePath(QStringLiteral("llarga.xml"));
    double senseFacturae = 1e9;
    double facturae = 1e9;
    for (auto _ : state) {
        // Each export twice, alternated; the best of each.
        for (int i = 0; i < 2; ++i) {
            const double p = AlFitxer(QStringLiteral("C3"), 1, pdf);
            const double x = AlFitxer(QStringLiteral("C3"), 1, xml, tLLTDIExportFacturae32);
            if (p < 0 || x < 0) {
                Falla(state, p < 0 ? "the invoice wrote no PDF" : "the invoice wrote no Facturae file");
                return;
            }
            senseFacturae = std::min(senseFacturae, p);
            facturae = std::min(facturae, x);
        }
        state.SetIterationTime(facturae);
    }
    state.counters["facturae_s"] = facturae;
    state.counters["pdf_s"] = senseFacturae;
    state.counters["ratio"] = senseFacturae > 0 ? facturae / senseFacturae : 0;
    state.counters["xml_bytes"] = double(QFileInfo(xml).size());
    state.counters["pdf_bytes"] = double(QFileInfo(pdf).size());
    state.counters["valid"] = ValidaFacturae(xml);
    state.counters["messages"] = tanca.missatges;
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(linies) + " lines");
}

void BM_FacturaeReimpressio(benchmark::State& state)
{
    const int n = Entorn("QUORVA_BENCH_FACTURAE_INVOICES", 50);
    const int linies = Entorn("QUORVA_BENCH_REPRINT_LINES", 10);
    benchempresa::EmpresaBench e;
    QString error = PreparaFactures(e, state, u'E', n, linies);
    if (error.isEmpty())
        error = PreparaFacturae(e, 1, n, linies);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    TancaMissatges tanca;
    Reimpressio r;
    if (!MesuraReimpressio(state, e, n, QStringLiteral(".xml"), tLLTDIExportFacturae32, r))
        return;
    const double perFitxer = r.fets > 0 ? r.rang / r.fets : 0;
    state.counters["per_file_s"] = perFitxer;
    state.counters["alone_s"] = r.sola;
    state.counters["ratio"] = r.sola > 0 ? perFitxer / r.sola : 0;
    state.counters["valid_last"] = ValidaFacturae(r.dir.filePath(QStringLiteral("facturaA%1.xml").arg(n)));
    state.counters["messages"] = tanca.missatges;
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(r.Fitxers(QStringLiteral(".xml"))) + " files of " +
                   std::to_string(linies) + " lines");
}

void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine");
    b->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL));
}

BENCHMARK(BM_ReimpressioFactures)->Apply(Motors)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_FacturaGlobal)->Apply(Motors)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_FacturaeFacturaLlarga)->Apply(Motors)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_FacturaeReimpressio)->Apply(Motors)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return gFallada ? 1 : 0;
}
