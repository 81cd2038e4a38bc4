#include "Llistats.Generador.h"
#include "Llistats.GeneradorF.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <chrono>

// The report designer on a report of 1,000 formulas over 20 bands, offscreen: a zoom change (every
// sprite laid out again), a rubber band dragged across all bands (every item marked), the property
// panel rebuilt for 300 selected items, and the expression check after one edit. The first three
// print, beside their time, their floor measured in the same run: the same 1,000 items painted once
// by their own painting onto a picture of each band (floor_ms, and ratio: the step over it). The
// last prints its floor: the same 1,000 expressions compiled into a bare evaluator (x_bare: the
// check's time over it).
namespace {

QApplication& aplicacio() {
    static int argc = 1;
    static char nom[] = "bench_ReportDesigner";
    static char* argv[] = {nom, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

QString Expressio(int i) { return QStringLiteral("%1*2+%1/3-(%1 mod 7)").arg(i); }

struct Dissenyador {
    tLLGeneradorF f;
    tLLInforme* inf = nullptr;
    Dissenyador() {
        inf = f.Document->Crea<tLLInforme>();
        inf->Papel.Tipo = tLLTP_DINA4;
        tLLBanda* primera = inf->Bandas->fGetBanda(0);
        primera->HeightCm = 1.2;
        for (int b = 1; b < 20; ++b) inf->AfegeixBanda(tLLTB_Detalle)->HeightCm = 1.2;
        for (int b = 0; b < 20; ++b)
            for (int i = 0; i < 50; ++i) {
                auto* fo = inf->Bandas->fGetBanda(b)->Crea<tLLFormula>();
                fo->Formula = Expressio(b * 50 + i);
                fo->LeftCm = (i % 10) * 1.9;
                fo->TopCm = (i / 10) * 0.2;
                fo->WidthCm = 1.8;
                fo->HeightCm = 0.2;
            }
        f.Prepara();
    }
};

Dissenyador& dissenyador() {
    aplicacio();
    static Dissenyador d;
    return d;
}

double Ms(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The floor: every band's items painted by their own painting onto a picture of the band.
double PintaItemsMs(Dissenyador& d) {
    const auto zones = d.f.Zones();
    const int voltes = 5;
    int pintats = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int v = 0; v < voltes; ++v)
        for (tLLSpriteZonaAmbSprites* z : zones) {
            QImage imatge(z->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
            imatge.fill(Qt::white);
            QPainter p(&imatge);
            for (tLLSprite* s : z->LlistaSprites->Items()) {
                s->DibuixaSprite(p);
                ++pintats;
            }
        }
    benchmark::DoNotOptimize(pintats);
    return Ms(t0) / voltes;
}

void PosaRatio(benchmark::State& state, Dissenyador& d, double parTotalMs) {
    const double ms = state.iterations() > 0 ? parTotalMs / double(state.iterations()) : 0;
    const double terra = PintaItemsMs(d);
    state.counters["floor_ms"] = terra;
    state.counters["ratio"] = terra > 0 ? ms / terra : 0;
}

void BM_SetZoom(benchmark::State& state) {
    auto& d = dissenyador();
    int z = 78;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        z = z == 78 ? 100 : 78;
        d.f.SetZoom(z);
    }
    PosaRatio(state, d, Ms(t0));
    state.counters["items"] = 1000;
}
BENCHMARK(BM_SetZoom)->Unit(benchmark::kMillisecond);

void BM_RubberBandAcrossAllBands(benchmark::State& state) {
    auto& d = dissenyador();
    const auto zones = d.f.Zones();
    tLLSpriteZonaAmbSprites* primera = zones.first();
    const int finalY = zones[zones.size() - 2]->y() + zones[zones.size() - 2]->height() - 1 - primera->y();
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // From the empty right edge of the first band to the left edge of the last.
        primera->PremRatoli(Qt::LeftButton, {}, d.f.PanelInforme->width() - 2, 1);
        primera->MouRatoli(Qt::LeftButton, {}, 0, finalY);
        primera->DeixaRatoli(Qt::LeftButton, {}, 0, finalY);
    }
    PosaRatio(state, d, Ms(t0));
    int marcats = 0;
    for (auto* z : d.f.Zones())
        for (tLLSprite* s : z->LlistaSprites->Items()) marcats += s->EstaSpriteMarcat() != tLLSpriteSPRM_No;
    state.counters["marked"] = marcats;
    state.counters["tree_selected"] = double(d.f.DialegEstructura->TreeView->selectedItems().size());
}
BENCHMARK(BM_RubberBandAcrossAllBands)->Unit(benchmark::kMillisecond);

void BM_PropertyPanel300Items(benchmark::State& state) {
    auto& d = dissenyador();
    auto* est = d.f.DialegEstructura;
    est->fSemafor = true;
    est->TreeView->clearSelection();
    int n = 0;
    for (int i = 0; i < est->Items.size() && n < 300; ++i)
        if (dynamic_cast<tLLFormula*>(est->Nodes[size_t(i)].Objecte)) {
            est->Items[i]->setSelected(true);
            ++n;
        }
    est->fSemafor = false;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) d.f.DialegPropietats->CarregaPropietats();
    PosaRatio(state, d, Ms(t0));
    state.counters["selected"] = double(d.f.DialegPropietats->ObjectesReferenciats.size());
}
BENCHMARK(BM_PropertyPanel300Items)->Unit(benchmark::kMillisecond);

void BM_ExpressionCheckAfterOneEdit(benchmark::State& state) {
    auto& d = dissenyador();
    tLLFormula* f = d.inf->FormulesBandes().front();
    int n = 0;
    double total = 0;
    for (auto _ : state) {
        f->Formula = Expressio(100000 + n++);
        const auto t = std::chrono::steady_clock::now();
        VerificaExpressionsCorrectes(*d.inf);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
    }
    const double check = n > 0 ? total / n : 0;
    // The floor: the same 1,000 expressions compiled into a bare evaluator.
    const auto t0 = std::chrono::steady_clock::now();
    const int voltes = 5;
    for (int v = 0; v < voltes; ++v) {
        tLLAvaluador a;
        for (int i = 0; i < 1000; ++i) a.Compila(Expressio(i));
    }
    const double bare = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / voltes;
    state.counters["bare_ms"] = bare;
    state.counters["check_ms"] = check;
    state.counters["x_bare"] = bare > 0 ? check / bare : 0;
}
BENCHMARK(BM_ExpressionCheckAfterOneEdit)->Unit(benchmark::kMillisecond);

}  // namespace
