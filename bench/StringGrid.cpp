#include "Z72.Controls.SGrid.h"

#include <QApplication>
#include <QPixmap>
#include <benchmark/benchmark.h>

// The string grid with 10,000 document lines: filling it, sorting by a column and repainting
// the visible part (a grab, as a screen refresh).
namespace {

QApplication& aplicacio()
{
    static int argc = 1;
    static char nom[] = "bench_StringGrid";
    static char* argv[] = {nom, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

constexpr int kFiles = 10000;
constexpr int kColumnes = 6;

// A typical document-line owner: code, description, quantity, price, amount and a marker.
void propietats(tZ72GridAbstracte*, int col, int, tZ72GridPropietatsCelda& p)
{
    switch (col) {
    case 0: p.Longitud = 10; p.Ordenable = tZ72Co_Si; break;
    case 1: p.Longitud = 30; p.Ordenable = tZ72Co_Si; break;
    case 2: p.Tipus = tNumeric; p.Longitud = 9; p.Decimals = 2; p.Ordenable = tZ72Co_Si; break;
    case 3: p.Tipus = tMoneda; p.Longitud = 10; break;
    case 4: p.Tipus = tMoneda; p.Longitud = 11; p.Editable = false; break;
    case 5: p.Longitud = 3; p.ValorsColumnaMarca = QStringLiteral("N;S"); break;
    default: break;
    }
}

tZ72StringGrid* novaReixa()
{
    auto* g = new tZ72StringGrid();
    g->OnObtePropietatsCelda = propietats;
    g->SetColCount(kColumnes);
    g->resize(900, 600);
    return g;
}

void omple(tZ72StringGrid* g)
{
    g->BeginUpdate();
    g->SetRowCount(kFiles);
    for (int r = 0; r < kFiles; ++r) {
        const int k = (r * 7919) % kFiles;
        g->SetCells(0, r, QStringLiteral("ART%1").arg(k, 5, 10, QLatin1Char('0')));
        g->SetCells(1, r, QStringLiteral("Artículo de prueba %1").arg(k));
        g->SetCells(2, r, QString::number(k % 97));
        g->SetCells(3, r, QStringLiteral("%1,%2").arg(k % 50).arg(k % 100, 2, 10, QLatin1Char('0')));
        g->SetCells(4, r, QStringLiteral("%1,00").arg(k % 300));
        g->SetCells(5, r, (k % 3) ? QStringLiteral("N") : QStringLiteral("S"));
    }
    g->EndUpdate();
}

void BM_StringGridOmple(benchmark::State& state)
{
    aplicacio();
    for (auto _ : state) {
        tZ72StringGrid* g = novaReixa();
        omple(g);
        benchmark::DoNotOptimize(g->RowCount());
        delete g;
    }
}
BENCHMARK(BM_StringGridOmple)->Unit(benchmark::kMillisecond);

void BM_StringGridOrdenaPerColumna(benchmark::State& state)
{
    aplicacio();
    tZ72StringGrid* g = novaReixa();
    omple(g);
    bool desc = false;
    for (auto _ : state) {
        g->SetColumnesOrdenades(desc ? QStringLiteral("-1") : QStringLiteral("1"));
        desc = !desc;
        benchmark::DoNotOptimize(g->Cells(1, 0));
    }
    delete g;
}
BENCHMARK(BM_StringGridOrdenaPerColumna)->Unit(benchmark::kMillisecond);

void BM_StringGridRepinta(benchmark::State& state)
{
    aplicacio();
    tZ72StringGrid* g = novaReixa();
    omple(g);
    g->show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const QPixmap pm = g->grab();
        benchmark::DoNotOptimize(pm.cacheKey());
    }
    delete g;
}
BENCHMARK(BM_StringGridRepinta)->Unit(benchmark::kMillisecond);

}  // namespace
