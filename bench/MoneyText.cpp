#include "Z72.Util.Text.h"

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>

// Money text conversions as a sale window and a report run them: many short amounts.
namespace {

const QStringList& amountTexts()
{
    static const QStringList texts = {"0", "1,5", "-12,25", "1.234,5678", "99.999,99", "0,0001",
                                      "922.337.203.685.477,5807", "  17,3  ", "abc", ""};
    return texts;
}

void BM_TextAMoneda(benchmark::State& state)
{
    SetLocalSeparators(u',', u'.');
    const QStringList& texts = amountTexts();
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextAMoneda(texts.at(i)));
        i = (i + 1) % texts.size();
    }
    ResetLocalSeparators();
}
BENCHMARK(BM_TextAMoneda);

void BM_MonedaAText(benchmark::State& state)
{
    SetLocalSeparators(u',', u'.');
    qint64 units = -1234567;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MonedaAText(Money::fromUnits(units)));
        units += 7919;
    }
    ResetLocalSeparators();
}
BENCHMARK(BM_MonedaAText);

void BM_ArrodoneixMoneda(benchmark::State& state)
{
    const int decimals = int(state.range(0));
    qint64 units = -1234567;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ArrodoneixMoneda(decimals, Money::fromUnits(units)));
        units += 7919;
    }
}
BENCHMARK(BM_ArrodoneixMoneda)->Arg(0)->Arg(2)->Arg(4);

} // namespace
