// Freeing a report definition: a document of n reports built, then freed; the figure is the
// freeing alone. Its floor: freeing the same number of plain heap objects of the same size
// kept in a vector. Linear freeing keeps the ratio flat from 10,000 to 100,000 parts. The floor
// has its own row and is also measured beside each freeing, whose row prints the ratio.
#include "Llistats.Motor.Document.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<tLLDocument> Document(int n)
{
    auto doc = std::make_unique<tLLDocument>();
    for (int i = 0; i < n; ++i)
        doc->Crea<tLLInforme>();
    return doc;
}

// n heap blocks of a report's size.
std::vector<std::unique_ptr<char[]>> Blocs(int n)
{
    std::vector<std::unique_ptr<char[]>> blocs;
    blocs.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        blocs.push_back(std::make_unique<char[]>(sizeof(tLLInforme)));
    return blocs;
}

// Freed last first.
void Allibera(std::vector<std::unique_ptr<char[]>>& blocs)
{
    while (!blocs.empty())
        blocs.pop_back();
}

double Ms(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_AlliberaDocument(benchmark::State& state)
{
    const int n = int(state.range(0));
    double total = 0, terra = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = Document(n);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        doc.reset();
        total += Ms(t0);
        state.PauseTiming();
        auto blocs = Blocs(n);
        const auto t1 = std::chrono::steady_clock::now();
        Allibera(blocs);
        terra += Ms(t1);
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
    state.counters["floor_ms"] = terra / double(state.iterations());
    state.counters["ratio"] = terra > 0 ? total / terra : 0;
}
BENCHMARK(BM_AlliberaDocument)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)->Iterations(3);

// Floor: n heap blocks of a report's size, freed last first.
void BM_AlliberaDocument_Terra(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto blocs = Blocs(n);
        state.ResumeTiming();
        Allibera(blocs);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_AlliberaDocument_Terra)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)->Iterations(3);

}  // namespace
