// Opening the touch sale window's panels over 5,000 articles in 150 sections with 5,000 picture
// attachments, on embedded Firebird: the panel lists and pictures loaded with a cold thumbnail
// cache (every thumbnail rebuilt from its attachment) and with a warm one (every thumbnail read
// from the cache). Beside each, its floor: reading the same article, section and attachment rows
// with no picture work, and the ratio; then warm against cold (the target is warm under 1 s).
// It prints figures; it never fails.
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
#include <QGuiApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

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

void Carrega(benchmark::State& state, bool fred)
{
    tZ72DadesDeThread& c = *(*Glob())->ThreadPrincipal;
    tTPTParametresCarrega p;
    p.MidaArticles = QSize(90, 60);
    p.MidaSeccions = QSize(60, 40);
    int refets = 0, imatges = 0;
    for (auto _ : state) {
        p.EsborraCache = fred;
        tTPTLlistesPanells ll;
        CarregaDadesPanells(c, p, ll);
        refets = ll.ThumbnailsRefets;
        imatges = int(ll.ImatgesArticles.size());
    }
    if (imatges != kArticles)
        state.SkipWithError("not every picture was loaded");
    state.counters["rebuilt"] = refets;
    state.SetLabel(fred ? "cold" : "warm");
}

void BM_Fred(benchmark::State& state) { Carrega(state, true); }
void BM_Calent(benchmark::State& state) { Carrega(state, false); }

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
BENCHMARK(BM_Fred)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Calent)->Unit(benchmark::kMillisecond)->Iterations(3);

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
    const double terra = reporter.temps["floor"], fred = reporter.temps["cold"], calent = reporter.temps["warm"];
    std::printf("\nTouch window panels over %d articles with pictures (floor %.1f ms: the rows alone):\n", kArticles, terra);
    std::printf("  cold cache %9.1f ms   floor %.1f ms   ratio %.1f\n", fred, terra, terra > 0 ? fred / terra : 0.0);
    std::printf("  warm cache %9.1f ms   floor %.1f ms   ratio %.1f%s\n", calent, terra, terra > 0 ? calent / terra : 0.0,
                calent < 1000 ? "   (under 1 s)" : "   (OVER 1 s)");
    std::printf("  warm against cold %.2f\n", fred > 0 ? calent / fred : 0.0);
    (*Glob())->ThreadPrincipal->TancaBDEmpresa();
    Glob().reset();
    benchmark::Shutdown();
    return 0;
}
