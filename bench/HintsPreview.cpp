// Record cards of report previews: a sales-lines report of 100,000 lines (about 50 hinted
// customer numbers a page) run to its last page on a canvas with the commercial recognition
// hooked in, beside the same run without any hook (the floor) and their ratio; and the hit
// lookup of one mouse move over a page of 50 hint areas, beside its floor in the same run (the same
// areas walked by a bare loop and the provider asked for the one hit) and their ratio.
#include "KD.Calc.Schema.h"
#include "KD.Defs.HintAPreview.h"
#include "KD.Defs.ImportsLinia.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Preview.Calculs.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kLinies = 100000;

void Aplicacio()
{
    static int argc = 1;
    static char nom[] = "bench";
    static char* argv[] = {nom, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

struct Dades {
    LocalConnection lc;
    tZ72DefTaules taules;
    Dades()
    {
        DefineixTaulesEmpresa(taules, nullptr);
        dal::Query(lc.Connection(), QStringLiteral("CREATE TABLE KDLIN (L_CANAL VARCHAR(2), L_NUM_CLI INTEGER, L_DESCRIP VARCHAR(40))")).Exec();
        dal::Query(lc.Connection(), QStringLiteral("BEGIN")).Exec();
        for (int i = 1; i <= kLinies; ++i)
            dal::Query(lc.Connection(), QStringLiteral("INSERT INTO KDLIN VALUES ('C2', %1, 'Linea %2')").arg(i % 500 + 1).arg(i)).Exec();
        dal::Query(lc.Connection(), QStringLiteral("COMMIT")).Exec();
    }
};

Dades& LesDades()
{
    Aplicacio();
    static Dades d;
    return d;
}

std::unique_ptr<tLLDocument> Document()
{
    auto doc = std::make_unique<tLLDocument>();
    auto* inf = doc->Crea<tLLInforme>();
    inf->SQL = QStringLiteral("SELECT L_CANAL, L_NUM_CLI, L_DESCRIP FROM KDLIN");
    inf->Papel.Tipo = tLLTP_DINA4;
    tLLBanda* det = inf->Bandas->fGetBanda(0);
    det->HeightCm = 0.5;
    const char* formules[] = {"L_NUM_CLI", "L_DESCRIP"};
    for (int i = 0; i < 2; ++i) {
        auto* f = det->Crea<tLLFormula>();
        f->Formula = QString::fromUtf8(formules[i]);
        f->TipoCampo = tLLtcpCaracter;
        f->LeftCm = i * 4;
        f->WidthCm = 4;
    }
    doc->InicialitzaImprimir(&LesDades().lc.Connection(), tZ72Opcions(), tLLTDIPreview, static_cast<tLLImpressora*>(nullptr));
    return doc;
}

// Runs the report to its last page on one page image; the seconds and the hint areas a page holds on average.
double Executa(int& parAreesPlana)
{
    auto doc = Document();
    QImage imatge(800, 1130, QImage::Format_RGB32);
    const auto t0 = std::chrono::steady_clock::now();
    int planes = 0;
    qint64 arees = 0;
    for (int n = 1; !doc->EstaTotImpres(); ++n) {
        QPainter p(&imatge);
        doc->ImprimirPlana(n, &p, nullptr);
        ++planes;
        // The page's hint areas, as the preview keeps them for the mouse.
        arees += doc->cLlistaCamps ? doc->cLlistaCamps->Count() : 0;
    }
    parAreesPlana = planes > 0 ? int(arees / planes) : 0;
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    doc->FinalitzaImprimir();
    return s;
}

void InstallaReconeixement()
{
    FuncioHintAPreviewText = [](const QString& parExpressio, const QVariant& parValor, tLLAvaluador& parAvaluador, QVariant& parClau,
                                qint32& parTaula) {
        QString nom = parExpressio;
        if (!tZ72HintAPreview::EsExpressioHintAPreview({}, nom))
            return false;
        std::unique_ptr<tKDFila> q, t;
        tKDHintAPreviewFonts fo = KDFontsHintAPreview(parAvaluador, q, t);
        fo.Taules = &LesDades().taules;
        return KDReconeixHintAPreview(nom, parValor, fo, parTaula, parClau);
    };
}

void BM_PreviewAmbISenseHints(benchmark::State& state)
{
    LesDades();
    for (auto _ : state) {
        int arees = 0, areesSense = 0;
        FuncioHintAPreviewText = nullptr;
        const double sense = Executa(areesSense);
        InstallaReconeixement();
        const double amb = Executa(arees);
        FuncioHintAPreviewText = nullptr;
        state.counters["floor_ms"] = sense * 1000;
        state.counters["hints_ms"] = amb * 1000;
        state.counters["x_floor"] = amb / sense;
        state.counters["areas_page"] = arees;
    }
}
BENCHMARK(BM_PreviewAmbISenseHints)->Iterations(1)->Unit(benchmark::kMillisecond);

// One mouse move over a page of 50 areas, the point on the last one (the whole list walked).
void BM_CercaAreaHint(benchmark::State& state)
{
    Aplicacio();
    tLLDocument doc;
    doc.LlistesCampsPlana();
    auto& v = *doc.vLlistaCamps;
    for (int i = 0; i < 50; ++i) {
        v.ValorsLeft << 40;
        v.ValorsRight << 120;
        v.ValorsTop << 40 + i * 20;
        v.ValorsBottom << 55 + i * 20;
        v.Taula << NumTaulaKDCLI;
        v.Clau << QString::number(i);
    }
    ProveidorHintPreview = [](int, const QString&, tZ72DadesHintPreview& d) {
        d.Titols << QStringLiteral("Número");
        return true;
    };
    tZ72DadesHintPreview d;
    const QPoint punt(80, 40 + 49 * 20 + 5);
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(BuscaCampHint(doc, punt, d));
    const double cerca = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    // The floor: the same lookups by a bare walk of the areas and one question to the provider.
    const auto n = state.iterations();
    t0 = std::chrono::steady_clock::now();
    const auto& arees = v;
    tZ72DadesHintPreview dades;
    for (benchmark::IterationCount k = 0; k < n; ++k) {
        int trobada = -1;
        for (int i = 0; i < arees.ValorsLeft.size(); ++i)
            if (punt.x() >= arees.ValorsLeft[i] && punt.x() <= arees.ValorsRight[i] && punt.y() >= arees.ValorsTop[i] &&
                punt.y() <= arees.ValorsBottom[i]) {
                dades = {};
                if (ProveidorHintPreview(arees.Taula[i], arees.Clau[i], dades)) {
                    trobada = i;
                    break;
                }
            }
        benchmark::DoNotOptimize(trobada);
    }
    const double terra = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    state.counters["floor_ns"] = n > 0 ? terra / double(n) : 0;
    state.counters["ratio"] = terra > 0 ? cerca / terra : 0;
    ProveidorHintPreview = nullptr;
}
BENCHMARK(BM_CercaAreaHint);

}  // namespace
