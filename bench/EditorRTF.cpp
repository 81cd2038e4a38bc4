#include "Z72.EditorRTF.Document.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

// The rich-text document's per-recipient work of a serial mailing: reading a two-page letter
// with 20 merge fields, filling the fields and writing it back; and a 50-page document written
// as PDF. Beside each figure its floor, measured in the same run (floor_ms, and x_floor the
// figure over it): for the letter, the same RTF read by the plainest reader (groups, control words
// and text runs, nothing kept but the list of them) and written back from that list; for the PDF,
// the same body laid out and printed by a bare QTextDocument onto a QPdfWriter.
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

// One token of RTF as the plainest reader sees it.
struct PecaRTF {
    enum Classe { Obre, Tanca, Paraula, Simbol, Text } Tipus = Text;
    QByteArray Nom;  // the control word or symbol; the text of a run
    int Parametre = 0;
    bool TeParametre = false;
};

bool EsLletra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool EsDigit(char c) { return c >= '0' && c <= '9'; }

std::vector<PecaRTF> LlegeixPla(const QByteArray& parRTF)
{
    std::vector<PecaRTF> v;
    const char* p = parRTF.constData();
    const qsizetype n = parRTF.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = p[i];
        if (c == '{' || c == '}') {
            v.push_back({c == '{' ? PecaRTF::Obre : PecaRTF::Tanca, {}, 0, false});
            ++i;
        } else if (c == '\\' && i + 1 < n && EsLletra(p[i + 1])) {
            const qsizetype inici = ++i;
            while (i < n && EsLletra(p[i]))
                ++i;
            PecaRTF peca{PecaRTF::Paraula, QByteArray(p + inici, i - inici), 0, false};
            const bool negatiu = i < n && p[i] == '-';
            if (negatiu && i + 1 < n && EsDigit(p[i + 1]))
                ++i;
            if (i < n && EsDigit(p[i])) {
                peca.TeParametre = true;
                while (i < n && EsDigit(p[i]))
                    peca.Parametre = peca.Parametre * 10 + (p[i++] - '0');
                if (negatiu)
                    peca.Parametre = -peca.Parametre;
            }
            if (i < n && p[i] == ' ')
                ++i;
            v.push_back(std::move(peca));
        } else if (c == '\\' && i + 1 < n) {
            if (p[i + 1] == '\'' && i + 3 < n) {
                v.push_back({PecaRTF::Simbol, QByteArray(p + i + 1, 3), 0, false});
                i += 4;
            } else {
                v.push_back({PecaRTF::Simbol, QByteArray(1, p[i + 1]), 0, false});
                i += 2;
            }
        } else if (c == '\r' || c == '\n') {
            ++i;
        } else {
            const qsizetype inici = i;
            while (i < n && p[i] != '{' && p[i] != '}' && p[i] != '\\' && p[i] != '\r' && p[i] != '\n')
                ++i;
            v.push_back({PecaRTF::Text, QByteArray(p + inici, i - inici), 0, false});
        }
    }
    return v;
}

QByteArray EscriuPla(const std::vector<PecaRTF>& parPeces)
{
    QByteArray b;
    for (const PecaRTF& peca : parPeces) {
        switch (peca.Tipus) {
        case PecaRTF::Obre:
            b += '{';
            break;
        case PecaRTF::Tanca:
            b += '}';
            break;
        case PecaRTF::Paraula:
            b += '\\';
            b += peca.Nom;
            if (peca.TeParametre)
                b += QByteArray::number(peca.Parametre);
            b += ' ';
            break;
        case PecaRTF::Simbol:
            b += '\\';
            b += peca.Nom;
            break;
        case PecaRTF::Text:
            b += peca.Nom;
        }
    }
    return b;
}

double Ms(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The floor of a letter: read by the plainest reader and written back, on average.
double LlegeixIEscriuPlaMs(const QByteArray& parRTF, int parVegades)
{
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < parVegades; ++i) {
        const QByteArray b = EscriuPla(LlegeixPla(parRTF));
        benchmark::DoNotOptimize(b.constData());
    }
    return Ms(t0) / parVegades;
}

// The floor of the PDF: the same body printed by a bare QTextDocument onto a PDF writer.
double PdfPlaMs(const tZ72DocumentRTF& parDoc)
{
    const std::unique_ptr<QTextDocument> cos(parDoc.Cos()->clone());
    const auto t0 = std::chrono::steady_clock::now();
    QByteArray pdf;
    QBuffer b(&pdf);
    b.open(QIODevice::WriteOnly);
    QPdfWriter w(&b);
    w.setPageSize(QPageSize(QPageSize::A4));
    cos->print(&w);
    benchmark::DoNotOptimize(pdf.constData());
    return Ms(t0);
}

void PosaTerra(benchmark::State& state, double parTotalMs, double terra)
{
    const double ms = parTotalMs / double(state.iterations());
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
    PosaTerra(state, total, LlegeixIEscriuPlaMs(rtf, 200));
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
    PosaTerra(state, total, PdfPlaMs(doc));
}
BENCHMARK(BM_PDF50Pagines)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
