#include "Z72.EditorRTF.Document.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

// The rich-text document's per-recipient work of a serial mailing: reading a two-page letter
// with 20 merge fields, filling the fields and writing it back; and a 50-page document written
// as PDF. Beside each figure its floor, measured in the same run: copying the same bytes
// (floor_ms, and x_floor the figure over it).
namespace {

QGuiApplication& aplicacio()
{
    static int argc = 1;
    static char nom[] = "bench_EditorRTF";
    static char* argv[] = {nom, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return *app;
}

QByteArray Carta(int parParagrafs, int parCamps)
{
    tZ72DocumentRTF doc;
    QTextCursor c(doc.Cos());
    QTextCharFormat negreta;
    negreta.setFontWeight(QFont::Bold);
    for (int p = 0; p < parParagrafs; ++p) {
        c.insertText(QStringLiteral("Párrafo %1 de la carta: ").arg(p + 1), negreta);
        c.setCharFormat(QTextCharFormat());
        c.insertText(QStringLiteral("le informamos de las novedades de la carta de temporada, los menús del día y "
                                    "las reservas para grupos; el precio incluye pan, bebida y postre. "));
        if (p < parCamps)
            doc.InsereixCamp(c, QStringLiteral("0030Campo%1").arg(p + 1), QStringLiteral("valor"));
        c.insertBlock();
    }
    QTextCursor h(doc.Capcalera(trpTotes));
    h.insertText(QStringLiteral("Restaurante La Marina"));
    return doc.EscriuRTF();
}

double CopiaMs(const QByteArray& parDades, int parVegades)
{
    std::vector<char> desti(size_t(parDades.size()));
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < parVegades; ++i) {
        std::memcpy(desti.data(), parDades.constData(), size_t(parDades.size()));
        benchmark::DoNotOptimize(desti.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / parVegades;
}

void PosaTerra(benchmark::State& state, double parTotalMs, const QByteArray& parDades)
{
    const double ms = parTotalMs / double(state.iterations());
    const double terra = CopiaMs(parDades, 1000);
    state.counters["ms"] = ms;
    state.counters["floor_ms"] = terra;
    state.counters["x_floor"] = terra > 0 ? ms / terra : 0;
}

// One recipient: read, fill the 20 fields, write (10,000 recipients in the mailing).
void BM_CartaFusio(benchmark::State& state)
{
    aplicacio();
    const QByteArray rtf = Carta(40, 20);
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        tZ72DocumentRTF doc;
        doc.LlegeixRTF(rtf);
        int n = 0;
        for (const tZ72CampRTF& c : doc.Camps())
            doc.PosaTextCamp(c.Id, QStringLiteral("Destinatario %1").arg(++n));
        const QByteArray sortida = doc.EscriuRTF();
        benchmark::DoNotOptimize(sortida.size());
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    PosaTerra(state, total, rtf);
}
BENCHMARK(BM_CartaFusio)->Iterations(10000)->Unit(benchmark::kMillisecond);

void BM_PDF50Pagines(benchmark::State& state)
{
    aplicacio();
    const QByteArray rtf = Carta(1600, 20);  // about 50 pages
    tZ72DocumentRTF doc;
    doc.LlegeixRTF(rtf);
    state.counters["pages"] = tZ72PaginacioRTF(doc).Pagines();
    double total = 0;
    QByteArray pdf;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        pdf.clear();
        QBuffer b(&pdf);
        b.open(QIODevice::WriteOnly);
        EscriuPDFRTF(doc, &b);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    PosaTerra(state, total, pdf);
}
BENCHMARK(BM_PDF50Pagines)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
