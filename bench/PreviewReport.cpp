// The report preview over a 5,000-page document: time to page 1, to the last page while the background
// renderer runs, a search that finds nothing across every page, and the cache bytes a page takes. Each time is
// printed beside its floor, the same document run to page 5,000 without a canvas in the same process; the last
// page also as this thread's processor time beside the floor's (a loaded machine stretches the wall clock).
// The same document over a database file is rendered by the preview's worker thread: the last page asked for
// at once, and the window thread's time to handle an event while the worker renders, beside (as a ratio to)
// the same time with nothing rendering.
#include "Llistats.Motor.Document.h"
#include "Llistats.Preview.Cache.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>
#include <climits>
#include <ctime>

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

// The same rows in a database file, which the worker opens again on a connection of its own.
struct DadesFitxer {
    QTemporaryDir carpeta;
    dal::Connection c;
    DadesFitxer() {
        c.Params() = QStringList{QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + carpeta.filePath(QStringLiteral("planes.db"))};
        c.Open();
        dal::Query(c, QStringLiteral("CREATE TABLE LINIES (N INTEGER, NOM VARCHAR(40), IMPORT NUMERIC(15,4))")).Exec();
        c.StartTransaction();
        for (int i = 1; i <= kPlanes; ++i)
            dal::Query(c, QStringLiteral("INSERT INTO LINIES VALUES (%1, 'Cliente %1', %2)").arg(i).arg(i * 12.5)).Exec();
        c.Commit();
    }
};

DadesFitxer& LesDadesFitxer() {
    Aplicacio();
    static DadesFitxer d;
    return d;
}

std::unique_ptr<tLLDocument> Document(bool parFitxer = false) {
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
    doc->InicialitzaImprimir(parFitxer ? &LesDadesFitxer().c : &LesDades().lc.Connection(), tZ72Opcions(), tLLTDIPreview, static_cast<tLLImpressora*>(nullptr));
    return doc;
}

double Segons(std::chrono::steady_clock::time_point t0) { return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); }

// The processor time of this thread, in seconds: on a loaded machine the wall clock also counts the time other
// programs take, and the page requests below run in this thread only.
double SegonsCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The floor: the same document to its last page without a canvas (wall clock, and this thread's processor time).
double TerraCpu = 0;
double Terra() {
    static double segons = [] {
        auto doc = Document();
        const double c0 = SegonsCpu();
        const auto t0 = std::chrono::steady_clock::now();
        for (int n = 1; !doc->EstaTotImpres(); ++n) doc->ImprimirPlana(n, nullptr, nullptr);
        const double s = Segons(t0);
        TerraCpu = SegonsCpu() - c0;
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
        const double c0 = SegonsCpu();
        const auto t0 = std::chrono::steady_clock::now();
        b.ThreadActivat = true;
        b.EngegaThreadCache();
        const int darrera = b.CarregaPlana(INT_MAX, true);
        const double sDarrera = Segons(t0);
        const double cpuDarrera = SegonsCpu() - c0;
        state.counters["last_page"] = darrera;
        state.counters["last_ms"] = sDarrera * 1000;
        state.counters["last_x_floor"] = sDarrera / Terra();
        state.counters["last_cpu_ms"] = cpuDarrera * 1000;
        state.counters["floor_cpu_ms"] = TerraCpu * 1000;
        state.counters["last_cpu_x_floor"] = TerraCpu > 0 ? cpuDarrera / TerraCpu : 0;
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

// The last page of the document asked for at once: the worker renders every page into the caches while the
// window's thread waits handling events.
void BM_PreviewFilDarreraPlana(benchmark::State& state) {
    Terra();
    double s = 0;
    for (auto _ : state) {
        auto doc = Document(true);
        TLLPreview_B b(*doc);
        const auto t0 = std::chrono::steady_clock::now();
        state.counters["last_page"] = b.CarregaPlana(INT_MAX, true);
        s += Segons(t0);
        state.counters["worker"] = b.Fil() != nullptr;
        b.AlliberaDocument();
        doc->FinalitzaImprimir();
    }
    Informa(state, s / double(state.iterations()));
}

// Key events posted to the window's thread every 2 ms; the time from posting to handling is measured.
class Receptor : public QObject {
public:
    std::vector<double> Latencies;
    void Envia() {
        auto* e = new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        fEnviats.push_back(std::chrono::steady_clock::now());
        QCoreApplication::postEvent(this, e);
    }
    bool event(QEvent* e) override {
        if (e->type() != QEvent::KeyPress || fEnviats.empty()) return QObject::event(e);
        Latencies.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - fEnviats.front()).count());
        fEnviats.erase(fEnviats.begin());
        return true;
    }
    double Mitjana() const {
        if (Latencies.empty()) return 0;
        double t = 0;
        for (double x : Latencies) t += x;
        return t / double(Latencies.size());
    }
    double Maxim() const { return Latencies.empty() ? 0 : *std::max_element(Latencies.begin(), Latencies.end()); }

private:
    std::vector<std::chrono::steady_clock::time_point> fEnviats;
};

// The window's answer to a key while the worker renders the whole document, as a ratio to an idle window.
void BM_PreviewRespostaTeclaMentreRenderitza(benchmark::State& state) {
    for (auto _ : state) {
        // Idle: the same events, with the window's thread waiting in its event loop.
        Receptor repos;
        {
            QTimer t;
            QObject::connect(&t, &QTimer::timeout, [&] { repos.Envia(); });
            t.start(2);
            QEventLoop bucle;
            QTimer::singleShot(500, &bucle, &QEventLoop::quit);
            bucle.exec();
        }
        // Rendering: the window's thread waits for the last page.
        Receptor ocupat;
        auto doc = Document(true);
        TLLPreview_B b(*doc);
        {
            QTimer t;
            QObject::connect(&t, &QTimer::timeout, [&] { ocupat.Envia(); });
            t.start(2);
            b.CarregaPlana(INT_MAX, true);
        }
        QCoreApplication::processEvents();
        b.AlliberaDocument();
        doc->FinalitzaImprimir();
        state.counters["idle_ms"] = repos.Mitjana();
        state.counters["busy_ms"] = ocupat.Mitjana();
        state.counters["busy_max_ms"] = ocupat.Maxim();
        state.counters["events"] = double(ocupat.Latencies.size());
        state.counters["x_idle"] = repos.Mitjana() > 0 ? ocupat.Mitjana() / repos.Mitjana() : 0;
    }
}

}  // namespace

BENCHMARK(BM_PreviewFilDarreraPlana)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PreviewRespostaTeclaMentreRenderitza)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PreviewPrimeraPlana)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PreviewDarreraPlanaICerca)->Unit(benchmark::kMillisecond)->Iterations(1);
