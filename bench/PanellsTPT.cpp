// Opening the touch sale window's panels over 5,000 articles in 150 sections with 5,000 picture
// attachments, on embedded Firebird: with a cold thumbnail cache (every picture made from its
// attachment) and a warm one (every button picture read from the disk), the time until the panels
// can be shown (their lists) and until every picture is in (made by the pictures' workers, one per
// core: run it under `taskset -c 0,1` for a till's two cores).
// Beside each, its floor: reading the same article, section and attachment rows with no picture
// work, and the ratio. It prints figures; it never fails.
#include "KD.Calc.Schema.ValorsInicials.h"
#include "KD.Calc.Schema.h"
#include "VQ.Operacions.TPT.Panells.h"
#include "Z72.Correu.Annexos.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Paths.h"

#include "support/RatiosBench.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kArticles = 5000, kSeccions = 150;

QTemporaryDir& Arrel()
{
    static QTemporaryDir arrel(QDir::tempPath() + QStringLiteral("/quorva-bench-tpt-XXXXXX"));
    return arrel;
}

std::unique_ptr<tZ72GLOBInstancia>& Glob()
{
    static std::unique_ptr<tZ72GLOBInstancia> glob;
    return glob;
}

QByteArray Jpeg(int i)
{
    QImage img(160, 120, QImage::Format_RGB32);
    img.fill(QColor::fromHsv(i % 360, 160, 220));
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG", 80);
    return b;
}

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
    if (!c.ObraBDComu() || !c.CreaBDEmpresa(QStringLiteral("2026"), QStringLiteral("0001"), false, te_edEstructura | te_edProcessos))
        return false;
    dal::Connection& e = c.ConnexioEmpresa();
    e.ExecSQL(QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"));
    bool ok = e.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                       "INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (100 + :I, 'SECCION ' || :I); "
                                       "I = I + 1; END END")
                            .arg(kSeccions));
    ok = ok && e.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                        "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1) VALUES "
                                        "('A' || LPAD(:I, 7, '0'), 'ARTICULO ' || :I, 100 + MOD(:I, %2), 1, 1); "
                                        "I = I + 1; END END")
                             .arg(kArticles)
                             .arg(kSeccions));
    const QDateTime data = QDateTime::currentDateTime().addDays(-1);
    for (int i = 1; ok && i <= kArticles; ++i)
        ok = e.ExecSQL(QStringLiteral("INSERT INTO KDANX (X_TABLA,X_CODIGO,X_NOMBRE,X_EXTENSION,X_AFICHA,X_FECHA,X_ANEXO) "
                                      "VALUES ('KDART',:C,'FOTO','.jpg','S',:F,:X)"),
                       {{QStringLiteral("C"), QStringLiteral("A%1").arg(i, 7, 10, QLatin1Char('0'))},
                        {QStringLiteral("F"), data},
                        {QStringLiteral("X"), ComprimeixAnnex(Jpeg(i))}});
    ok = ok && e.Commit();
    if (!ok)
        std::fprintf(stderr, "fill: %s\n", qPrintable(e.LastError().toString()));
    return ok;
}

// One opening of the panels. Cold: no thumbnail on the disk (the cache emptied before, untimed);
// warm: every one there. "Shown" stops when the lists are there and the window can paint its
// buttons with their captions; "all in" also waits until the pictures' workers have brought every
// picture in through the event loop, as the window gets them.
void Obre(benchmark::State& state, bool fred, bool totes)
{
    tZ72DadesDeThread& c = *(*Glob())->ThreadPrincipal;
    tTPTParametresCarrega p;
    p.MidaArticles = QSize(90, 60);
    p.MidaSeccions = QSize(60, 40);
    int fetes = 0, imatges = 0;
    // The processor time of the whole process (every worker's too), beside the wall time: on a
    // shared machine the wall time of two cores waits for the other programs on them.
    double cpu = 0;
    for (auto _ : state) {
        const std::clock_t c0 = std::clock();
        if (fred) {
            state.PauseTiming();
            EsborraCaches();
            state.ResumeTiming();
        }
        tTPTLlistesPanells ll;
        CarregaLlistesPanells(c, p, ll);
        if (totes && !ll.ImatgesPendents.isEmpty()) {
            tTPTCarregadorImatges carregador(c, ll.ImatgesPendents, [&](const QList<tTPTImatgeFeta>& parFetes) {
                for (const tTPTImatgeFeta& f : parFetes)
                    AplicaImatgePanell(ll, f);
            });
            carregador.start();
            // Each picture comes with an event: wait for the next one while any is missing.
            while (!ll.TotesLesImatges())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        cpu += double(std::clock() - c0) / CLOCKS_PER_SEC;
        fetes = ll.MiniaturesFetes;
        imatges = 0;
        for (const QImage& i : ll.ImatgesArticles)
            imatges += totes ? !i.isNull() : 1;
    }
    if (imatges != kArticles)
        state.SkipWithError("not every picture was loaded");
    state.counters["drawn"] = fetes;
    state.counters["process_cpu_ms"] = 1000 * cpu / double(state.iterations());
    state.SetLabel(std::string(fred ? "cold" : "warm") + (totes ? " all in" : " shown"));
}

// Before a warm run the cache is filled once (untimed) by a cold opening.
void Omple()
{
    tTPTParametresCarrega p;
    p.MidaArticles = QSize(90, 60);
    p.MidaSeccions = QSize(60, 40);
    tTPTLlistesPanells ll;
    CarregaDadesPanells(*(*Glob())->ThreadPrincipal, p, ll);
}

void BM_FredMostrat(benchmark::State& state) { Obre(state, true, false); }
void BM_FredTotes(benchmark::State& state) { Obre(state, true, true); }
void BM_CalentMostrat(benchmark::State& state)
{
    Omple();
    Obre(state, false, false);
}
void BM_CalentTotes(benchmark::State& state)
{
    Omple();
    Obre(state, false, true);
}

// The floor: the rows the load reads, with no picture work.
void BM_Terra(benchmark::State& state)
{
    dal::Connection& e = (*Glob())->ThreadPrincipal->ConnexioEmpresa();
    for (auto _ : state) {
        int files = 0;
        for (const char* sql : {"SELECT A_CODIGO,A_DESCRIP,A_DESCRIP2,A_SECCION,A_CLAVE FROM KDART ORDER BY A_CODIGO",
                                "SELECT S_NUMERO,S_NOMBRE,S_CLAVE FROM KDSEC ORDER BY S_NUMERO",
                                "SELECT X_TABLA,X_CODIGO,X_FECHA FROM KDANX WHERE X_AFICHA='S'"}) {
            dal::Query q(e, QString::fromLatin1(sql));
            q.Open();
            for (; !q.Eof(); q.Next())
                ++files;
        }
        benchmark::DoNotOptimize(files);
    }
    state.SetLabel("floor");
}

BENCHMARK(BM_Terra)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FredMostrat)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FredTotes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CalentMostrat)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CalentTotes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("Filling %d articles, %d sections and %d picture attachments...\n", kArticles, kSeccions, kArticles);
    if (!Prepara())
        return 0;
    RatiosBench reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double terra = reporter.temps["floor"];
    std::printf("\nTouch window panels over %d articles with pictures (floor %.1f ms: the rows alone;\n"
                "targets: shown at once, all pictures in under 2 s cold and 0.5 s warm; %d picture workers):\n",
                kArticles, terra, std::clamp(QThread::idealThreadCount(), 1, kTPTFilsImatges));
    for (const char* etiqueta : {"cold shown", "cold all in", "warm shown", "warm all in"}) {
        const double t = reporter.temps[etiqueta];
        const double objectiu = std::string(etiqueta).rfind("cold", 0) == 0 ? 2000 : 500;
        std::printf("  %-12s %9.1f ms   floor %.1f ms   ratio %6.1f   %s\n", etiqueta, t, terra,
                    terra > 0 ? t / terra : 0.0, t < objectiu ? "(under target)" : "(OVER target)");
    }
    (*Glob())->ThreadPrincipal->TancaBDEmpresa();
    Glob().reset();
    benchmark::Shutdown();
    return 0;
}
