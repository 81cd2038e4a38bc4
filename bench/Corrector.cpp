#include "Z72.Controls.Memo.h"
#include "Z72.Corrector.Motor.h"
#include "Z72.Corrector.Servei.h"

#include <QApplication>
#include <QDir>
#include <QTextBlock>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <hunspell/hunspell.hxx>

#include <chrono>
#include <memory>
#include <vector>

// Spelling: the full check of a 50-page text (the engine's words of every paragraph, with the
// options applied and the personal dictionary consulted), beside its floor measured in the same
// run: the same words checked through the hunspell library alone (floor_ms, x_floor the figure
// over it); and live checking switched on with 200 registered memos.
namespace {

QApplication& aplicacio()
{
    static int argc = 1;
    static char nom[] = "bench_Corrector";
    static char* argv[] = {nom, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// 50 pages of 40 lines of about 12 words, a few of them misspelt.
std::unique_ptr<QTextDocument> Text50Pagines()
{
    auto doc = std::make_unique<QTextDocument>();
    QStringList linies;
    for (int i = 0; i < 50 * 40; ++i)
        linies << QStringLiteral("El camarero sirve la paella con limón y una ensalada de la huerta, linea %1 %2.")
                      .arg(i)
                      .arg(i % 7 == 0 ? QStringLiteral("probedor") : QStringLiteral("proveedor"));
    doc->setPlainText(linies.join(QLatin1Char('\n')));
    return doc;
}

void BM_Correccio50Pagines(benchmark::State& state)
{
    aplicacio();
    if (!DiccionariInstallat(1)) {
        state.SkipWithError("hunspell-es is not installed");
        return;
    }
    const auto doc = Text50Pagines();
    tZ72MotorOrtografic motor;
    motor.PosaLlengua(1);
    // The floor: each word of the text through hunspell alone.
    std::vector<std::string> paraules;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (const tZ72ParaulaText& p : ParaulesText(b.text()))
            paraules.push_back(b.text().mid(p.Inici, p.Longitud).toStdString());
    const QDir d(CarpetaDiccionarisOrtografics());
    Hunspell h(QFile::encodeName(d.filePath(QStringLiteral("es_ES.aff"))).constData(),
               QFile::encodeName(d.filePath(QStringLiteral("es_ES.dic"))).constData());
    const auto t0 = std::chrono::steady_clock::now();
    int dolentes = 0;
    for (const std::string& p : paraules)
        dolentes += !h.spell(p);
    const double terra = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(dolentes);
    double ms = 0;
    for (auto _ : state) {
        const auto t = std::chrono::steady_clock::now();
        int errors = 0;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            errors += int(motor.Errors(b.text()).size());
        benchmark::DoNotOptimize(errors);
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
    }
    state.counters["floor_ms"] = terra;
    state.counters["x_floor"] = terra > 0 ? ms / terra : 0;
}
BENCHMARK(BM_Correccio50Pagines)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ActivaAmb200Controls(benchmark::State& state)
{
    aplicacio();
    if (!DiccionariInstallat(1)) {
        state.SkipWithError("hunspell-es is not installed");
        return;
    }
    QWidget finestra;
    std::vector<tZ72Memo*> memos;
    for (int i = 0; i < 200; ++i) {
        memos.push_back(new tZ72Memo(&finestra));
        memos.back()->setPlainText(QStringLiteral("Nota %1 del camarero con un probedor").arg(i));
    }
    TZ72CorrectorOrtografic servei;
    for (tZ72Memo* m : memos)
        servei.AfegeixControl(m);
    servei.Motor();
    double ms = 0;
    for (auto _ : state) {
        const auto t = std::chrono::steady_clock::now();
        servei.SetLiveSpellingActiu(true);
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
        state.PauseTiming();
        servei.SetLiveSpellingActiu(false);
        state.ResumeTiming();
    }
    // Its floor: the same texts checked by the engine without marking them.
    const auto t0 = std::chrono::steady_clock::now();
    int errors = 0;
    for (tZ72Memo* m : memos)
        errors += int(servei.Motor()->Errors(m->toPlainText()).size());
    benchmark::DoNotOptimize(errors);
    const double terra = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    state.counters["floor_ms"] = terra;
    state.counters["x_floor"] = terra > 0 ? ms / terra : 0;
}
BENCHMARK(BM_ActivaAmb200Controls)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
