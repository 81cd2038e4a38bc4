// Report formulas: compiling many distinct formulas, and evaluating compiled ones over many variable rows.
#include "Llistats.Motor.Avaluador.QexParser.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

struct Variables {
    TRealVariable* Price;
    TIntegerVariable* Units;
    TBooleanVariable* Paid;
    TStringVariable* Code;
};

double FloorSeconds(const QString& formula);

Variables MakeVariables(TQexParser& parser)
{
    return {parser.CreateVariable(QStringLiteral("PRICE"), QString(), 0.0),
            parser.CreateVariable(QStringLiteral("UNITS"), QString(), qint32(0)),
            parser.CreateVariable(QStringLiteral("PAID"), QString(), false),
            parser.CreateVariable(QStringLiteral("CODE"), QString(), QString())};
}

// 500 distinct formulas of the size a report line carries; beside it the floor, one plain pass
// over the same characters (see FloorSeconds).
void CompileDistinctFormulas(benchmark::State& state)
{
    std::vector<QString> formulas;
    for (int i = 0; i < 500; ++i)
        formulas.push_back(QStringLiteral("IfR(PAID AND UNITS > %1, PRICE * UNITS * (1 + %2 / 100), Max(PRICE, %3.5)) + "
                                          "CaseI(UNITS MOD 3 + 1, %1, %2, %3) - Sqr(%3) + Iif(CODE = 'A%3', 1, 0)")
                               .arg(i % 7)
                               .arg(i % 21)
                               .arg(i));
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        TQexParser parser;
        MakeVariables(parser);
        for (const QString& formula : formulas) {
            QString text = formula;
            benchmark::DoNotOptimize(parser.Compile(text));
        }
    }
    const double compile = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count()
                           / double(state.iterations());
    QString all;
    for (const QString& formula : formulas)
        all += formula;
    const double floor = FloorSeconds(all);
    state.counters["formulas/s"] = benchmark::Counter(double(state.iterations()) * 500, benchmark::Counter::kIsRate);
    state.counters["compile_ms"] = compile * 1000;
    state.counters["floor_ms"] = floor * 1000;
    state.counters["x_floor"] = floor > 0 ? compile / floor : 0;
}
BENCHMARK(CompileDistinctFormulas)->Unit(benchmark::kMillisecond);

// The report line's formula mix: 12 formulas over the same variables.
const QString kFormulas[] = {
    QStringLiteral("PRICE * UNITS"),
    QStringLiteral("PRICE * UNITS * (1 + 21 / 100)"),
    QStringLiteral("IfR(PAID, PRICE * UNITS, 0.0)"),
    QStringLiteral("UNITS > 10 AND PAID"),
    QStringLiteral("NOT PAID OR PRICE < 5.0"),
    QStringLiteral("CODE + '-' + CODE"),
    QStringLiteral("CODE = 'A7'"),
    QStringLiteral("Max(PRICE, 3.0, UNITS * 1.0)"),
    QStringLiteral("CaseT(UNITS MOD 3 + 1, 'uno', 'dos', 'tres')"),
    QStringLiteral("Abs(UNITS - 50) DIV 7"),
    QStringLiteral("Trunc(PRICE * 100) MOD 100"),
    QStringLiteral("Iif(UNITS > 0, PRICE / UNITS, PRICE)"),
};
constexpr int kNumFormulas = int(std::size(kFormulas));

struct Row {
    double price;
    qint32 units;
    bool paid;
    QString code;
};

// 100,000 rows of variable values.
const std::vector<Row>& Rows()
{
    static const std::vector<Row> rows = [] {
        std::vector<Row> r;
        r.reserve(100000);
        for (int i = 0; i < 100000; ++i)
            r.push_back({(i % 997) * 0.37, i % 101, i % 3 == 0, QStringLiteral("A%1").arg(i % 13)});
        return r;
    }();
    return rows;
}

double Since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The best of five passes of f over the rows, in seconds.
template <class F>
double BestPass(F f)
{
    double best = 0;
    for (int pass = 0; pass < 5; ++pass) {
        const auto t0 = std::chrono::steady_clock::now();
        for (const Row& row : Rows())
            benchmark::DoNotOptimize(f(row));
        const double s = Since(t0);
        best = pass == 0 || s < best ? s : best;
    }
    return best;
}

// The floor of formula i: the same computation written in C++ over the same rows, in seconds.
double NativeSeconds(int i)
{
    static const QString kCases[] = {QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("tres")};
    switch (i) {
    case 0: return BestPass([](const Row& r) { return r.price * r.units; });
    case 1: return BestPass([](const Row& r) { return r.price * r.units * (1 + 21.0 / 100); });
    case 2: return BestPass([](const Row& r) { return r.paid ? r.price * r.units : 0.0; });
    case 3: return BestPass([](const Row& r) { return r.units > 10 && r.paid; });
    case 4: return BestPass([](const Row& r) { return !r.paid || r.price < 5.0; });
    case 5: return BestPass([](const Row& r) { return r.code + QLatin1Char('-') + r.code; });
    case 6: return BestPass([](const Row& r) { return r.code == QLatin1String("A7"); });
    case 7: return BestPass([](const Row& r) { return std::max({r.price, 3.0, r.units * 1.0}); });
    case 8: return BestPass([](const Row& r) { return kCases[r.units % 3]; });
    case 9: return BestPass([](const Row& r) { return std::abs(r.units - 50) / 7; });
    case 10: return BestPass([](const Row& r) { return qint64(r.price * 100) % 100; });
    case 11: return BestPass([](const Row& r) { return r.units > 0 ? r.price / r.units : r.price; });
    default: return 0;
    }
}

// Setting the four variables row by row, nothing evaluated: the part every formula shares.
double SetOnlySeconds(const Variables& v)
{
    return BestPass([&v](const Row& row) {
        v.Price->SetValue(row.price);
        v.Units->SetValue(row.units);
        v.Paid->SetValue(row.paid);
        v.Code->SetValue(row.code);
        return 0;
    });
}

// The given formulas compiled and evaluated over the rows; each iteration sets the variables of
// every row and evaluates them all. Prints nanoseconds per row beside the floor: the same
// formulas written in C++ over the same rows (floor_ns, and x_floor the ratio), and the share of
// setting the variables alone (set_ns).
void Evaluate(benchmark::State& state, const std::vector<int>& which)
{
    TQexParser parser;
    const Variables v = MakeVariables(parser);
    std::vector<TExpression*> expressions;
    for (int i : which) {
        QString text = kFormulas[i];
        expressions.push_back(parser.GetExpressions(parser.Compile(text)));
    }
    const std::vector<Row>& rows = Rows();
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (const Row& row : rows) {
            v.Price->SetValue(row.price);
            v.Units->SetValue(row.units);
            v.Paid->SetValue(row.paid);
            v.Code->SetValue(row.code);
            for (TExpression* e : expressions)
                e->Evaluate();
        }
        benchmark::ClobberMemory();
        seconds += Since(t0);
    }
    double floor = 0;
    for (int i : which)
        floor += NativeSeconds(i);
    const double n = double(rows.size());
    const double ns = 1e9 * seconds / double(state.iterations()) / n;
    state.counters["evaluations/s"] =
        benchmark::Counter(double(state.iterations()) * n * double(expressions.size()), benchmark::Counter::kIsRate);
    state.counters["ns_per_row"] = ns;
    state.counters["floor_ns"] = 1e9 * floor / n;
    state.counters["set_ns"] = 1e9 * SetOnlySeconds(v) / n;
    state.counters["x_floor"] = floor > 0 ? ns / (1e9 * floor / n) : 0;
}

// The 12 formulas over 100,000 rows: 1.2 million evaluations per iteration.
void EvaluateOverRows(benchmark::State& state)
{
    std::vector<int> all;
    for (int i = 0; i < kNumFormulas; ++i)
        all.push_back(i);
    Evaluate(state, all);
}
BENCHMARK(EvaluateOverRows)->Unit(benchmark::kMillisecond);

// Each formula of the mix alone over the same rows (the argument is its place in the mix; the
// label its text).
void EvaluateFormula(benchmark::State& state)
{
    const int i = int(state.range(0));
    Evaluate(state, {i});
    state.SetLabel(kFormulas[i].toStdString());
}
BENCHMARK(EvaluateFormula)->DenseRange(0, kNumFormulas - 1)->Unit(benchmark::kMillisecond);

// A formula of 100 KB: one call with many arguments, each a short expression over the variables.
QString LongFormula()
{
    QString text = QStringLiteral("MaxR(0.0");
    for (int i = 0; text.size() < 100 * 1024; ++i)
        text += QStringLiteral(", IfR(PAID AND UNITS > %1, PRICE * (UNITS + %2), PRICE / (%3 + 1))").arg(i % 7).arg(i % 50).arg(i);
    return text + QLatin1Char(')');
}

// 20,000 brackets around one variable.
QString NestedFormula()
{
    return QString(20000, QLatin1Char('(')) + QStringLiteral("PRICE") + QString(20000, QLatin1Char(')'));
}

// The floor: one plain pass over the formula's characters, which every compiler must at least make.
double FloorSeconds(const QString& formula)
{
    const auto t0 = std::chrono::steady_clock::now();
    int depth = 0, commas = 0;
    for (int repeat = 0; repeat < 10; ++repeat)
        for (QChar c : formula) {
            depth += c == QLatin1Char('(') ? 1 : c == QLatin1Char(')') ? -1 : 0;
            commas += c == QLatin1Char(',');
        }
    benchmark::DoNotOptimize(depth + commas);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 10;
}

// Compile time of a long or deep formula; the target is under one second in a Release build. Prints the
// floor and the ratio beside it.
void CompileFormula(benchmark::State& state, const QString& formula)
{
    double seconds = 0;
    for (auto _ : state) {
        TQexParser parser;
        MakeVariables(parser);
        QString text = formula;
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(parser.Compile(text));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double compile = seconds / double(state.iterations());
    const double floor = FloorSeconds(formula);
    state.counters["chars"] = double(formula.size());
    state.counters["compile_ms"] = compile * 1000;
    state.counters["target_ms"] = 1000;
    state.counters["floor_ms"] = floor * 1000;
    state.counters["x_floor"] = floor > 0 ? compile / floor : 0;
}
BENCHMARK_CAPTURE(CompileFormula, Long100KB, LongFormula())->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(CompileFormula, Nested20000, NestedFormula())->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
