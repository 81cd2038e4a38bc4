// The card-picture lookup of the attachment store over 10,000 articles with pictures, on embedded
// Firebird: the lookup with its inflate, thumbnails written with a cold cache and read back with a
// warm one. Beside each, its floor: reading the same blobs by key in the same run, and the ratio.
// It prints figures; it never fails.
#include "KD.Calc.Schema.ValorsInicials.h"
#include "KD.Calc.Schema.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.Annexos.h"
#include "Z72.Util.Paths.h"

#include "support/RatiosBench.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

// Fill, floor, lookup, cold and warm runs all go over articles 1 to kArticles, so their times
// compare like with like.
constexpr int kArticles = 10000;

// The directory is made on the first call and removed with its contents when the static is
// destroyed at exit.
QTemporaryDir& Arrel()
{
    static QTemporaryDir arrel(QDir::tempPath() + QStringLiteral("/quorva-bench-anx-XXXXXX"));
    return arrel;
}

// Empty until Prepara fills it. Prepara calls Arrel first, so even when main returns early this
// static is destroyed before the directory is removed.
std::unique_ptr<tZ72GLOBInstancia>& Glob()
{
    static std::unique_ptr<tZ72GLOBInstancia> glob;
    return glob;
}

// Seven digits padded with zeros: 1 gives A0000001 and 10000 gives A0010000. The fill and the
// lookups must build the code the same way, or no row matches.
QString Codi(int i)
{
    return QStringLiteral("A%1").arg(i, 7, 10, QLatin1Char('0'));
}

// A plain 160x120 picture encoded in memory. The hue is i % 360, so articles 1 and 361 carry
// identical bytes.
QByteArray Png(int i)
{
    QImage img(160, 120, QImage::Format_RGB32);
    img.fill(QColor::fromHsv(i % 360, 160, 220));
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

// False on the first failure, and main then ends without running a benchmark.
bool Prepara()
{
    SetInstallRoot(Arrel().path());
    Glob() = std::make_unique<tZ72GLOBInstancia>();
    (*Glob())->SetOnInicialitzaDefinicioTaulesEmpresa(&DefineixTaulesEmpresaVQ);
    (*Glob())->OnInicialitzaTaulesEmpresa = &InicialitzaTaulesEmpresaKD;
    (*Glob())->SetPrograma(QStringLiteral("QUORVA"));
    tZ72DadesDeThread& c = *(*Glob())->ThreadPrincipal;
    c.InicialitzaDefinicioTaules(QString(), true);
    c.SetLUsuari(QStringLiteral("X"));
    c.SetDataUsuari(QDateTime::currentDateTime());
    // The company is created only if the common database opened, as || stops at the first failure.
    if (!c.ObraBDComu() || !c.CreaBDEmpresa(QStringLiteral("2026"), QStringLiteral("0001"), false, te_edEstructura | te_edProcessos))
        return false;
    dal::Connection& e = c.ConnexioEmpresa();
    const QDateTime ara = QDateTime::currentDateTime();
    for (int i = 1; i <= kArticles; ++i) {
        QString error;
        if (!InsereixAnnex(e, QStringLiteral("KDANX"), QStringLiteral("KDART"), Codi(i), Png(i), ara, QStringLiteral("S"),
                           QStringLiteral("png"), QStringLiteral("FOTO"), &error)) {
            std::fprintf(stderr, "fill: %s\n", qPrintable(error));
            return false;
        }
    }
    return true;
}

// Dereferences Glob(), so it is valid only between Prepara and the reset at the end of main.
tZ72DadesDeThread& Context() { return *(*Glob())->ThreadPrincipal; }

// The floor: the same blobs read by key, no inflate.
void BM_Terra(benchmark::State& state)
{
    dal::Connection& e = Context().ConnexioEmpresa();
    for (auto _ : state) {
        qint64 bytes = 0;
        for (int i = 1; i <= kArticles; ++i) {
            // The query is built anew for each article, so the floor includes that cost as well as
            // the fetch.
            dal::Query q(e, QStringLiteral("SELECT X_ANEXO FROM KDANX WHERE (X_TABLA=:T) AND (X_CODIGO=:C)"));
            q.SetParam(QStringLiteral("T"), QStringLiteral("KDART"));
            q.SetParam(QStringLiteral("C"), Codi(i));
            if (q.Open() && !q.Eof())
                bytes += q.Value(0).toByteArray().size();
        }
        // Keeps the compiler from dropping the summed sizes as unused.
        benchmark::DoNotOptimize(bytes);
    }
    state.SetLabel("floor");
}

// The lookup as callers make it: the marked row found, its blob inflated.
void BM_Cerca(benchmark::State& state)
{
    int trobats = 0;
    for (auto _ : state) {
        // Reset on each iteration, so the check after the loop compares one pass with kArticles,
        // not the sum of three.
        trobats = 0;
        for (int i = 1; i <= kArticles; ++i)
            trobats += LlegeixAnnexFitxa(Context(), QStringLiteral("KDART"), Codi(i), 2, true).Resultat != 0;
    }
    if (trobats != kArticles)
        state.SkipWithError("not every card picture was found");
    state.SetLabel("lookup");
}

// Path without extension: BM_Fred passes it to the thumbnail writer and BM_Calent reads it with
// .jpg added, so both must share it.
QString Base(int i)
{
    return QDir(DirectoriCacheAnnexos()).filePath(QStringLiteral("Cache100x100.") + CodificaNomFitxer(QStringLiteral("KDART") + Codi(i)));
}

// Cold cache: every thumbnail made from its attachment.
void BM_Fred(benchmark::State& state)
{
    for (auto _ : state) {
        // Emptying the cache is left out of the measured time.
        state.PauseTiming();
        EsborraCACHES();
        state.ResumeTiming();
        for (int i = 1; i <= kArticles; ++i) {
            QImage img;
            bool annexes = false;
            QColor f, t;
            // An article without a picture gets no thumbnail and raises no error here; the count
            // in BM_Calent shows it.
            if (BuscaAnnexFitxa(Context(), QStringLiteral("KDART"), Codi(i), &img, annexes, f, t, 2))
                CreaMiniaturaImatge(img, Base(i), 100, 100);
        }
    }
    state.SetLabel("cold");
}

// Warm cache: every thumbnail read from its file.
void BM_Calent(benchmark::State& state)
{
    int llegides = 0;
    for (auto _ : state) {
        llegides = 0;
        // QImage loads and decodes the file in its constructor and is null when the file is
        // missing or unreadable, so each valid thumbnail adds 1.
        for (int i = 1; i <= kArticles; ++i)
            llegides += !QImage(Base(i) + QStringLiteral(".jpg")).isNull();
    }
    if (llegides != kArticles)
        state.SkipWithError("not every thumbnail was in the cache");
    state.SetLabel("warm");
}

BENCHMARK(BM_Terra)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Cerca)->Unit(benchmark::kMillisecond)->Iterations(3);
// Benchmarks run in the order registered, and this one must stay before BM_Calent, which reads the
// thumbnails it leaves. One iteration is enough, since each one starts by emptying the cache.
BENCHMARK(BM_Fred)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Calent)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("Filling %d articles with a card picture each...\n", kArticles);
    if (!Prepara())
        return 0;
    RatiosBench reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Times are looked up by the label each benchmark sets, so a label changed there must be
    // changed here and in the list below.
    const double terra = reporter.temps["floor"];
    std::printf("\nCard pictures of %d articles (floor %.1f ms: the same blobs read by key):\n", kArticles, terra);
    for (const char* k : {"lookup", "cold", "warm"}) {
        const double t = reporter.temps[k];
        // With a floor of 200 ms, a time of 500 ms prints ratio 2.50; without a floor time the
        // ratio prints as 0.00.
        std::printf("  %-6s %9.1f ms   floor %.1f ms   ratio %.2f\n", k, t, terra, terra > 0 ? t / terra : 0.0);
    }
    // The company is closed first because Context() needs the instance that the next line
    // destroys.
    Context().TancaBDEmpresa();
    Glob().reset();
    benchmark::Shutdown();
    return 0;
}
