/*
 * Measures a string grid's fill, sort and repaint as means over the benchmark's iterations, and
 * sets each beside the best of five runs of a bare equivalent. Each benchmark first calls
 * aplicacio(), because Qt widgets need a QApplication, then gets its grid from novaReixa() and its
 * rows from omple(). The grid and the floors work on the strings that Text() makes, so the two
 * sides stay comparable only while they share it. Filling builds a new grid in every iteration,
 * while sorting and repainting reuse one that was filled before the clock starts.
 */
#include "Z72.Controls.SGrid.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <vector>

// The string grid with 10,000 document lines: filling it, sorting by a column and repainting
// the visible part (a grab, as a screen refresh). Beside each figure its floor, measured in the
// same run (floor_ms, and x_floor the figure over it): the same texts made into a plain vector;
// the rows' order by the same column's texts and rule; the visible cells' texts drawn onto a pixmap of
// the grid's size.
namespace {

QApplication& aplicacio()
{
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
    // static rather than locals of the call.
    static int argc = 1;
    static char nom[] = "bench_StringGrid";
    static char* argv[] = {nom, nullptr};
    static QApplication* app = [] {
        // Qt picks its platform plugin while QApplication is constructed, so the variable has to
        // be set before that; offscreen lets the grid paint without a display.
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
    // The row parameter is ignored, so all the cells of a column share the same properties.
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

// The caller owns the grid and deletes it. The 600 pixel height also decides how many rows the
// repaint floor draws.
tZ72StringGrid* novaReixa()
{
    auto* g = new tZ72StringGrid();
    g->OnObtePropietatsCelda = propietats;
    g->SetColCount(kColumnes);
    g->resize(900, 600);
    return g;
}

// Builds a cell's text from the column and the row's key k alone. For k = 7919 the columns read
// "ART07919", "Artículo de prueba 7919", "62", "19,19", "119,00" and "N".
QString Text(int col, int k)
{
    switch (col) {
    case 0: return QStringLiteral("ART%1").arg(k, 5, 10, QLatin1Char('0'));
    case 1: return QStringLiteral("Artículo de prueba %1").arg(k);
    case 2: return QString::number(k % 97);
    case 3: return QStringLiteral("%1,%2").arg(k % 50).arg(k % 100, 2, 10, QLatin1Char('0'));
    case 4: return QStringLiteral("%1,00").arg(k % 300);
    default: return (k % 3) ? QStringLiteral("N") : QStringLiteral("S");
    }
}

using Rellotge = std::chrono::steady_clock;

double Ms(Rellotge::time_point t0) { return std::chrono::duration<double, std::milli>(Rellotge::now() - t0).count(); }

// The best of five runs of f, in milliseconds.
template <class F>
double BestMs(F f)
{
    double best = 0;
    for (int i = 0; i < 5; ++i) {
        const auto t0 = Rellotge::now();
        f();
        const double ms = Ms(t0);
        // The first run is taken unconditionally, since the initial 0 would otherwise beat every
        // real time.
        best = i == 0 || ms < best ? ms : best;
    }
    return best;
}

void PutFloor(benchmark::State& state, double ms, double floorMs)
{
    state.counters["floor_ms"] = floorMs;
    // A floor of zero gives a ratio of 0 instead of a division by zero.
    state.counters["x_floor"] = floorMs > 0 ? ms / floorMs : 0;
}

void omple(tZ72StringGrid* g)
{
    g->BeginUpdate();
    g->SetRowCount(kFiles);
    for (int r = 0; r < kFiles; ++r) {
        // 7919 shares no factor with 10,000, so every key from 0 to 9999 appears exactly once, in
        // scattered order: rows 0, 1 and 2 get 0, 7919 and 5838. Changing kFiles to a multiple of
        // 7919 would repeat keys.
        const int k = (r * 7919) % kFiles;
        for (int col = 0; col < kColumnes; ++col)
            g->SetCells(col, r, Text(col, k));
    }
    g->EndUpdate();
}

void BM_StringGridOmple(benchmark::State& state)
{
    aplicacio();
    const auto t0 = Rellotge::now();
    for (auto _ : state) {
        tZ72StringGrid* g = novaReixa();
        omple(g);
        benchmark::DoNotOptimize(g->RowCount());
        delete g;
    }
    // The clock spans the whole loop, so creating and deleting the grid count in this mean.
    const double ms = Ms(t0) / double(state.iterations());
    PutFloor(state, ms, BestMs([] {
                 std::vector<QString> cells;
                 cells.reserve(kFiles * kColumnes);
                 for (int r = 0; r < kFiles; ++r)
                     for (int col = 0; col < kColumnes; ++col)
                         cells.push_back(Text(col, (r * 7919) % kFiles));
                 benchmark::DoNotOptimize(cells.data());
             }));
}
BENCHMARK(BM_StringGridOmple)->Unit(benchmark::kMillisecond);

void BM_StringGridOrdenaPerColumna(benchmark::State& state)
{
    aplicacio();
    tZ72StringGrid* g = novaReixa();
    omple(g);
    bool desc = false;
    const auto t0 = Rellotge::now();
    for (auto _ : state) {
        // The sign flips in each iteration, so no sort repeats the order requested just before it.
        g->SetColumnesOrdenades(desc ? QStringLiteral("-1") : QStringLiteral("1"));
        desc = !desc;
        benchmark::DoNotOptimize(g->Cells(1, 0));
    }
    const double ms = Ms(t0) / double(state.iterations());
    // The floor orders by the grid's own rule (the locale's order, case-free), each text
    // lowered once instead of at every comparison.
    std::vector<QString> textos;
    for (int r = 0; r < kFiles; ++r)
        textos.push_back(g->Cells(1, r));
    bool floorDesc = false;
    PutFloor(state, ms, BestMs([&textos, &floorDesc] {
                 std::vector<QString> claus;
                 claus.reserve(textos.size());
                 for (const QString& t : textos)
                     claus.push_back(t.toLower());
                 std::vector<int> ordre(textos.size());
                 std::iota(ordre.begin(), ordre.end(), 0);
                 // Only the indices move; textos keeps its order, so each of the five runs starts
                 // from the same input, with the direction alternating.
                 std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) {
                     const int c = QString::localeAwareCompare(claus[size_t(a)], claus[size_t(b)]);
                     return floorDesc ? c > 0 : c < 0;
                 });
                 floorDesc = !floorDesc;
                 benchmark::DoNotOptimize(ordre.data());
             }));
    delete g;
}
BENCHMARK(BM_StringGridOrdenaPerColumna)->Unit(benchmark::kMillisecond);

void BM_StringGridRepinta(benchmark::State& state)
{
    aplicacio();
    tZ72StringGrid* g = novaReixa();
    omple(g);
    g->show();
    // Pending show events are handled here so that they stay out of the timed grabs.
    QCoreApplication::processEvents();
    const auto t0 = Rellotge::now();
    for (auto _ : state) {
        const QPixmap pm = g->grab();
        benchmark::DoNotOptimize(pm.cacheKey());
    }
    const double ms = Ms(t0) / double(state.iterations());
    const int alt = std::max(1, g->DefaultRowHeight());
    // The extra row covers one cut off by the bottom edge: with rows 20 pixels high, 600 / 20 + 1
    // gives 31. The minimum of 1 above keeps the division valid.
    const int files = std::min(kFiles, g->height() / alt + 1);
    PutFloor(state, ms, BestMs([g, alt, files] {
                 QPixmap pm(g->size());
                 pm.fill(Qt::white);
                 QPainter p(&pm);
                 p.setFont(g->font());
                 for (int r = 0; r < files; ++r) {
                     int x = 0;
                     for (int col = 0; col < kColumnes; ++col) {
                         const int w = g->ColWidths(col);
                         p.drawText(QRect(x, r * alt, w, alt), Qt::AlignVCenter | Qt::AlignLeft, g->Cells(col, r));
                         x += w;
                     }
                 }
                 // Painting has to end before the pixmap is used, and the grid is deleted only
                 // after BestMs returns because the lambda reads its cells and widths.
                 p.end();
                 benchmark::DoNotOptimize(pm.cacheKey());
             }));
    delete g;
}
BENCHMARK(BM_StringGridRepinta)->Unit(benchmark::kMillisecond);

}  // namespace
