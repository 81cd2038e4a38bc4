// The help file: the anchor table of a large string table, a word search in a large word index,
// and a chapter of 200 topics printed to PDF; each beside its floor, in the same run. Each floor
// has its own row and is also measured beside its work, whose row prints floor_ms and the ratio.
#include "Z72.Help.Cerca.h"
#include "Z72.Help.HtmlHelpQ8ViewerFinestra.h"
#include "Z72.Help.Magatzem.h"
#include "Z72.Help.VisorHtml.h"
#include "Z72.Util.Paths.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

double Ms(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The mean time of a step run n times, in milliseconds.
template <class F>
double MitjanaMs(int n, F&& pas)
{
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i)
        pas();
    return Ms(t0) / n;
}

// The counters of a work row timed by the benchmark's own loop: its floor and the ratio.
void PosaRatio(benchmark::State& state, double parTotalMs, double parTerraMs)
{
    const double ms = state.iterations() > 0 ? parTotalMs / double(state.iterations()) : 0;
    state.counters["floor_ms"] = parTerraMs;
    state.counters["ratio"] = parTerraMs > 0 ? ms / parTerraMs : 0;
}

QApplication& aplicacio()
{
    static int argc = 1;
    static char nom[] = "bench_HelpFile";
    static char* argv[] = {nom, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A string table of n anchors, as a compiled help file holds it.
QByteArray taulaStrings(int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i) {
        b += QStringLiteral("idh_%1.htm#idh_%2").arg(i / 10 + 1, 5, 10, QLatin1Char('0')).arg(i + 10000, 5, 10, QLatin1Char('0')).toLatin1();
        b += '\0';
        b += "styles.css";
        b += '\0';
    }
    return b;
}

// Floor: the same bytes split at their zeros, nothing else.
void TerraTaula(const QByteArray& strings)
{
    const QList<QByteArray> parts = strings.split('\0');
    benchmark::DoNotOptimize(parts);
}

void BM_TaulaIDH20000(benchmark::State& state)
{
    const QByteArray strings = taulaStrings(20000);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        QStringList a, p;
        LlegeixTaulaIDH(strings, a, p);
        benchmark::DoNotOptimize(a);
    }
    const double total = Ms(t0);
    PosaRatio(state, total, MitjanaMs(20, [&] { TerraTaula(strings); }));
    state.counters["bytes"] = double(strings.size());
}
BENCHMARK(BM_TaulaIDH20000)->Unit(benchmark::kMillisecond);

void BM_TaulaIDH20000_Terra(benchmark::State& state)
{
    const QByteArray strings = taulaStrings(20000);
    for (auto _ : state)
        TerraTaula(strings);
}
BENCHMARK(BM_TaulaIDH20000_Terra)->Unit(benchmark::kMillisecond);

// A word index of about 5 MB; the word searched is the last one.
QByteArray index5MB()
{
    QByteArray b = "var dictwords = [\r\n";
    int i = 0;
    while (b.size() < 5 * 1024 * 1024) {
        b += "\"paraula" + QByteArray::number(i++) + " 1 2 17 3 230 1 \",\r\n";
    }
    b += "\"ultima 4 1 \",\r\n];\r\n";
    return b;
}

void BM_CercaIndex5MB(benchmark::State& state)
{
    const QByteArray index = index5MB();
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        QStringList r;
        BuscaParaulaIndex(index, QStringLiteral("ultima"), r);
        benchmark::DoNotOptimize(r);
    }
    const double total = Ms(t0);
    PosaRatio(state, total, MitjanaMs(20, [&] { benchmark::DoNotOptimize(index.indexOf("\"ultima ")); }));
    state.counters["MB"] = double(index.size()) / (1024 * 1024);
}
BENCHMARK(BM_CercaIndex5MB)->Unit(benchmark::kMillisecond);

// Floor: finding the word's line in the bytes.
void BM_CercaIndex5MB_Terra(benchmark::State& state)
{
    const QByteArray index = index5MB();
    for (auto _ : state)
        benchmark::DoNotOptimize(index.indexOf("\"ultima "));
}
BENCHMARK(BM_CercaIndex5MB_Terra)->Unit(benchmark::kMillisecond);

// A help file with one chapter of 200 topics, built with chmcmd in a temporary install root.
struct FitxerCapitol {
    QTemporaryDir Arrel;
    bool Valid = false;
    FitxerCapitol()
    {
        aplicacio();
        QDir().mkpath(Arrel.filePath(QStringLiteral("font")));
        QStringList fitxers;
        QString contingut = QStringLiteral("<html><body>\r\n<!--ZOOMRESTART-->\r\n<p>I. Parte</p>\r\n");
        for (int i = 1; i <= 200; ++i) {
            const QString nom = QStringLiteral("idh_%1.htm").arg(i, 5, 10, QLatin1Char('0'));
            QString pagina = QStringLiteral("<html><head><title>Tema %1</title></head><body><h2>Tema %1</h2>").arg(i);
            for (int p = 0; p < 6; ++p)
                pagina += QStringLiteral("<p>Párrafo %1 del tema %2: texto de la ayuda con varias palabras para ocupar una línea "
                                         "o dos en la página impresa.</p>").arg(p).arg(i);
            pagina += QStringLiteral("</body></html>\r\n");
            QFile f(Arrel.filePath(QStringLiteral("font/") + nom));
            f.open(QIODevice::WriteOnly);
            f.write(pagina.toLatin1());
            fitxers << nom;
            contingut += QStringLiteral("<p style=\"margin: 0px 0px 0px %1px;\"><span style=\"x\"><a href=\"%2\">Tema</a></span></p>\r\n")
                             .arg(i == 1 ? 13 : 26)
                             .arg(nom);
        }
        contingut += QStringLiteral("<!--ZOOMSTOP-->\r\n</body></html>\r\n");
        QFile c(Arrel.filePath(QStringLiteral("font/idh_00000.htm")));
        c.open(QIODevice::WriteOnly);
        c.write(contingut.toLatin1());
        fitxers << QStringLiteral("idh_00000.htm");
        QFile hhp(Arrel.filePath(QStringLiteral("font/p.hhp")));
        hhp.open(QIODevice::WriteOnly);
        hhp.write(("[OPTIONS]\r\nCompiled file=VQHELP01.CHM\r\nDefault topic=idh_00000.htm\r\n\r\n[FILES]\r\n" + fitxers.join(QStringLiteral("\r\n")) + "\r\n").toLatin1());
        hhp.close();
        QProcess p;
        p.setWorkingDirectory(Arrel.filePath(QStringLiteral("font")));
        p.start(QStringLiteral("chmcmd"), {QStringLiteral("p.hhp")});
        p.waitForFinished(120000);
        QDir().mkpath(Arrel.filePath(QStringLiteral("NN2026")));
        Valid = QFile::copy(Arrel.filePath(QStringLiteral("font/VQHELP01.CHM")), Arrel.filePath(QStringLiteral("NN2026/VQHELP01.CHM")));
        SetInstallRoot(Arrel.path());
        TancaMagatzemAjuda();
        PosaFitxerAjudaAplicacio(QStringLiteral("C:\\TOVRANE\\NN2026\\VQHELP01.CHM"));
        // A help file built here, not the program's: its digest is accepted in place of the build's.
        QFile fet(Arrel.filePath(QStringLiteral("NN2026/VQHELP01.CHM")));
        if (Valid && fet.open(QIODevice::ReadOnly))
            AcceptaDigestAjuda(QCryptographicHash::hash(fet.readAll(), QCryptographicHash::Sha256).toHex());
    }
};

FitxerCapitol& fitxerCapitol()
{
    static FitxerCapitol f;
    return f;
}

void imprimeixAPdf(QPrinter& p, const QString& fitxer)
{
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(fitxer);
}

// Floor: the same 200 pages read, joined once and printed to PDF.
void TerraCapitol(const QString& pdf)
{
    QByteArray junts;
    for (int i = 1; i <= 200; ++i) {
        QByteArray b;
        LlegeixEntradaAjuda(QStringLiteral("idh_%1.htm").arg(i, 5, 10, QLatin1Char('0')), b);
        junts += b;
    }
    QTextDocument doc;
    doc.setHtml(QString::fromLatin1(junts));
    QPrinter p(QPrinter::HighResolution);
    imprimeixAPdf(p, pdf);
    doc.print(&p);
}

void BM_CapitolDe200TemesAPdf(benchmark::State& state)
{
    FitxerCapitol& f = fitxerCapitol();
    if (!f.Valid) {
        state.SkipWithError("chmcmd did not build the help file");
        return;
    }
    const QString pdf = f.Arrel.filePath(QStringLiteral("capitol.pdf"));
    TZ72HELP3F::OnPreparaImpressora = [pdf](QPrinter& p) { imprimeixAPdf(p, pdf); };
    TDadesHelp dades;
    auto* finestra = new TZ72HELP3F(nullptr, dades);
    finestra->CarregaHelpContext(QString(), 150, false);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        finestra->ImprimeixCapitol();
    const double total = Ms(t0);
    state.counters["PDF_KB"] = double(QFileInfo(pdf).size()) / 1024;
    delete finestra;
    TZ72HELP3F::OnPreparaImpressora = nullptr;
    const QString terra = f.Arrel.filePath(QStringLiteral("terra.pdf"));
    PosaRatio(state, total, MitjanaMs(2, [&] { TerraCapitol(terra); }));
}
BENCHMARK(BM_CapitolDe200TemesAPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CapitolDe200TemesAPdf_Terra(benchmark::State& state)
{
    FitxerCapitol& f = fitxerCapitol();
    if (!f.Valid) {
        state.SkipWithError("chmcmd did not build the help file");
        return;
    }
    const QString pdf = f.Arrel.filePath(QStringLiteral("terra.pdf"));
    for (auto _ : state)
        TerraCapitol(pdf);
}
BENCHMARK(BM_CapitolDe200TemesAPdf_Terra)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
