// The report preview over a 5,000-page document: time to page 1, to the last page while the background
// renderer runs, a search that finds nothing across every page, and the cache bytes a page takes. Each time is
// printed beside its floor, the same document run to page 5,000 without a canvas in the same process.
#include "Llistats.Motor.Document.h"
#include "Llistats.Preview.Cache.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>

namespace {

constexpr int kPlanes = 5000;

void Aplicacio() {
    static int argc = 1;
    static char nom[] = "bench";
    static char* argv[] = {nom, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

// A local table of one row a page and a document that prints each row on a page of its own.
struct Dades {
    LocalConnection lc;
    Dades() {
        dal::Query(lc.Connection(), QStringLiteral("CREATE TABLE LINIES (N INTEGER, NOM VARCHAR(40), IMPORT NUMERIC(15,4))")).Exec();
        dal::Query(lc.Connection(), QStringLiteral("BEGIN")).Exec();
        for (int i = 1; i <= kPlanes; ++i)
            dal::Query(lc.Connection(), QStringLiteral("INSERT INTO LINIES VALUES (%1, 'Cliente %1', %2)").arg(i).arg(i * 12.5)).Exec();
        dal::Query(lc.Connection(), QStringLiteral("COMMIT")).Exec();
    }
};

Dades& LesDades() {
    Aplicacio();
    static Dades d;
    return d;
}

std::unique_ptr<tLLDocument> Document() {
    auto doc = std::make_unique<tLLDocument>();
    auto* inf = doc->Crea<tLLInforme>();
    inf->SQL = QStringLiteral("SELECT N, NOM, IMPORT FROM LINIES ORDER BY N");
    inf->Papel.Tipo = tLLTP_DINA4;
    tLLBanda* det = inf->Bandas->fGetBanda(0);
    det->HeightCm = 20;
    const char* formules[] = {"Str(N, 6)", "NOM", "IMPORT", "IMPORT * 1.21", "Upper(NOM)", "'Texto fijo de la línea'"};
    for (int i = 0; i < 6; ++i) {
        auto* f = det->Crea<tLLFormula>();
        f->Formula = QString::fromUtf8(formules[i]);
        f->TipoCampo = i == 2 || i == 3 ? tLLtcpNumerico : tLLtcpCaracter;
        f->Decimales = 2;
        f->TopCm = i * 0.7;
        f->WidthCm = 8;
    }
    doc->InicialitzaImprimir(&LesDades().lc.Connection(), tZ72Opcions(), tLLTDIPreview, static_cast<tLLImpressora*>(nullptr));
    return doc;
}

double Segons(std::chrono::steady_clock::time_point t0) { return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); }

// The floor: the same document to its last page without a canvas.
double Terra() {
    static double segons = [] {
        auto doc = Document();
        const auto t0 = std::chrono::steady_clock::now();
        for (int n = 1; !doc->EstaTotImpres(); ++n) doc->ImprimirPlana(n, nullptr, nullptr);
        const double s = Segons(t0);
        doc->FinalitzaImprimir();
        return s;
    }();
    return segons;
}

void Informa(benchmark::State& state, double parSegons) {
    state.counters["floor_ms"] = Terra() * 1000;
    state.counters["x_floor"] = parSegons / Terra();
}

void BM_PreviewPrimeraPlana(benchmark::State& state) {
    Terra();
    double s = 0;
    for (auto _ : state) {
        auto doc = Document();
        TLLPreview_B b(*doc);
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(b.CarregaPlana(1, true));
        s += Segons(t0);
        doc->FinalitzaImprimir();
    }
    Informa(state, s / double(state.iterations()));
}

// The last page while the renderer works behind the thumbnails, then a search that finds nothing.
void BM_PreviewDarreraPlanaICerca(benchmark::State& state) {
    Terra();
    for (auto _ : state) {
        auto doc = Document();
        TLLPreview_B b(*doc);
        b.CarregaPlana(1, true);
        const auto t0 = std::chrono::steady_clock::now();
        b.ThreadActivat = true;
        b.EngegaThreadCache();
        const int darrera = b.CarregaPlana(INT_MAX, true);
        const double sDarrera = Segons(t0);
        state.counters["last_page"] = darrera;
        state.counters["last_ms"] = sDarrera * 1000;
        state.counters["last_x_floor"] = sDarrera / Terra();
        // The search: every page read back from the cache and walked once.
        const auto t1 = std::chrono::steady_clock::now();
        QImage fora(b.TamanyPlana, QImage::Format_RGB32);
        tZ72Metafile m;
        int trobades = 0;
        for (int p = 1; p <= b.Caches.Cache->UltimaPagina(); ++p) {
            b.CarregaDeCache(p, &m, nullptr);
            m.CadenaARemarcar = QStringLiteral("inexistente");
            m.NumCoincidenciaARemarcar = 1;
            QPainter pintor(&fora);
            m.Draw(pintor, QRectF(QPointF(0, 0), QSizeF(b.TamanyPlana)));
            trobades += m.NumCoincidenciaARemarcar;
        }
        const double sCerca = Segons(t1);
        state.counters["search_ms"] = sCerca * 1000;
        state.counters["search_x_floor"] = sCerca / Terra();
        state.counters["found"] = trobades;
        const qint64 bytes = b.Caches.Cache->MidaFitxer() + b.Caches.CachePautat->MidaFitxer() + b.Caches.CacheHintInfo->MidaFitxer();
        state.counters["cache_bytes_per_page"] = double(bytes) / std::max(1, b.Caches.Cache->UltimaPagina());
        state.counters["page_bytes_per_page"] = double(b.Caches.Cache->MidaFitxer()) / std::max(1, b.Caches.Cache->UltimaPagina());
        doc->FinalitzaImprimir();
    }
    state.counters["floor_ms"] = Terra() * 1000;
}

}  // namespace

BENCHMARK(BM_PreviewPrimeraPlana)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PreviewDarreraPlanaICerca)->Unit(benchmark::kMillisecond)->Iterations(1);
