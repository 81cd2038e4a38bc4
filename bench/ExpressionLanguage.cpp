// Report formulas: compiling many distinct formulas, and evaluating compiled ones over many variable rows.
#include "Llistats.Motor.Avaluador.QexParser.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

struct Variables {
    TRealVariable* Price;
    TIntegerVariable* Units;
    TBooleanVariable* Paid;
    TStringVariable* Code;
};

Variables MakeVariables(TQexParser& parser)
{
    return {parser.CreateVariable(QStringLiteral("PRICE"), QString(), 0.0),
            parser.CreateVariable(QStringLiteral("UNITS"), QString(), qint32(0)),
            parser.CreateVariable(QStringLiteral("PAID"), QString(), false),
            parser.CreateVariable(QStringLiteral("CODE"), QString(), QString())};
}

// 500 distinct formulas of the size a report line carries.
void CompileDistinctFormulas(benchmark::State& state)
{
    std::vector<QString> formulas;
    for (int i = 0; i < 500; ++i)
        formulas.push_back(QStringLiteral("IfR(PAID AND UNITS > %1, PRICE * UNITS * (1 + %2 / 100), Max(PRICE, %3.5)) + "
                                          "CaseI(UNITS MOD 3 + 1, %1, %2, %3) - Sqr(%3) + Iif(CODE = 'A%3', 1, 0)")
                               .arg(i % 7)
                               .arg(i % 21)
                               .arg(i));
    for (auto _ : state) {
        TQexParser parser;
        MakeVariables(parser);
        for (const QString& formula : formulas) {
            QString text = formula;
            benchmark::DoNotOptimize(parser.Compile(text));
        }
    }
    state.counters["formulas/s"] = benchmark::Counter(double(state.iterations()) * 500, benchmark::Counter::kIsRate);
}
BENCHMARK(CompileDistinctFormulas)->Unit(benchmark::kMillisecond);

// 12 compiled formulas over 100,000 rows of variable values: 1.2 million evaluations per iteration.
void EvaluateOverRows(benchmark::State& state)
{
    TQexParser parser;
    const Variables v = MakeVariables(parser);
    const QString texts[] = {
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
    std::vector<TExpression*> expressions;
    for (QString text : texts)
        expressions.push_back(parser.GetExpressions(parser.Compile(text)));
    struct Row {
        double price;
        qint32 units;
        bool paid;
        QString code;
    };
    std::vector<Row> rows;
    rows.reserve(100000);
    for (int i = 0; i < 100000; ++i)
        rows.push_back({(i % 997) * 0.37, i % 101, i % 3 == 0, QStringLiteral("A%1").arg(i % 13)});
    for (auto _ : state) {
        for (const Row& row : rows) {
            v.Price->SetValue(row.price);
            v.Units->SetValue(row.units);
            v.Paid->SetValue(row.paid);
            v.Code->SetValue(row.code);
            for (TExpression* e : expressions)
                e->Evaluate();
        }
        benchmark::ClobberMemory();
    }
    state.counters["evaluations/s"] =
        benchmark::Counter(double(state.iterations()) * rows.size() * expressions.size(), benchmark::Counter::kIsRate);
}
BENCHMARK(EvaluateOverRows)->Unit(benchmark::kMillisecond);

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
