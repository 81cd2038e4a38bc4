#include "Z72.Util.Text.h"

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <chrono>

// Money text conversions as a sale window and a report run them: many short amounts. Beside each
// figure, its floor measured in the same run over as many calls: the least any such conversion
// does (floor_ns, and x_floor the figure over it).
namespace {

const QStringList& amountTexts()
{
    static const QStringList texts = {"0", "1,5", "-12,25", "1.234,5678", "99.999,99", "0,0001",
                                      "922.337.203.685.477,5807", "  17,3  ", "abc", ""};
    return texts;
}

// Nanoseconds per call of f over n calls (f takes the call's number).
template <class F>
double NsPerCall(qint64 n, F f)
{
    const auto t0 = std::chrono::steady_clock::now();
    for (qint64 i = 0; i < n; ++i)
        benchmark::DoNotOptimize(f(i));
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / double(n);
}

// The figure's nanoseconds per call since t0 (taken before the floor runs), and the floor's
// beside it.
template <class F>
void PutFloor(benchmark::State& state, std::chrono::steady_clock::time_point t0, F floor)
{
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count()
                      / double(state.iterations());
    const double floorNs = NsPerCall(state.iterations(), floor);
    state.counters["floor_ns"] = floorNs;
    state.counters["x_floor"] = floorNs > 0 ? ns / floorNs : 0;
}

// The floor of reading an amount: one pass over the text's characters gathering its digits.
qint64 Digits(const QString& text)
{
    qint64 v = 0;
    for (QChar c : text)
        if (c.isDigit())
            v = v * 10 + (c.unicode() - u'0');
    return v;
}

void BM_TextAMoneda(benchmark::State& state)
{
    SetLocalSeparators(u',', u'.');
    const QStringList& texts = amountTexts();
    qsizetype i = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextAMoneda(texts.at(i)));
        i = (i + 1) % texts.size();
    }
    PutFloor(state, t0, [&texts](qint64 k) { return Digits(texts.at(k % texts.size())); });
    ResetLocalSeparators();
}
BENCHMARK(BM_TextAMoneda);

// Floor: the units written as a plain integer.
void BM_MonedaAText(benchmark::State& state)
{
    SetLocalSeparators(u',', u'.');
    qint64 units = -1234567;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(MonedaAText(Money::fromUnits(units)));
        units += 7919;
    }
    PutFloor(state, t0, [](qint64 k) { return QString::number(-1234567 + k * 7919); });
    ResetLocalSeparators();
}
BENCHMARK(BM_MonedaAText);

// Floor: the units rounded half away from zero by integer arithmetic.
void BM_ArrodoneixMoneda(benchmark::State& state)
{
    const int decimals = int(state.range(0));
    qint64 units = -1234567;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ArrodoneixMoneda(decimals, Money::fromUnits(units)));
        units += 7919;
    }
    qint64 pas = 1;
    for (int d = decimals; d < 4; ++d)
        pas *= 10;
    PutFloor(state, t0, [pas](qint64 k) {
        const qint64 u = -1234567 + k * 7919;
        const qint64 meitat = u < 0 ? -pas / 2 : pas / 2;
        return (u + meitat) / pas * pas;
    });
}
BENCHMARK(BM_ArrodoneixMoneda)->Arg(0)->Arg(2)->Arg(4);

} // namespace
