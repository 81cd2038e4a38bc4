// Freeing a report definition: a document of n reports built, then freed; the figure is the
// freeing alone. Its floor: freeing the same number of plain heap objects of the same size
// kept in a vector. Linear freeing keeps the ratio flat from 10,000 to 100,000 parts.
#include "Llistats.Motor.Document.h"

#include <benchmark/benchmark.h>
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

void BM_AlliberaDocument(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = Document(n);
        state.ResumeTiming();
        doc.reset();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_AlliberaDocument)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)->Iterations(3);

// Floor: n heap blocks of a report's size, freed last first.
void BM_AlliberaDocument_Terra(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<char[]>> blocs;
        blocs.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            blocs.push_back(std::make_unique<char[]>(sizeof(tLLInforme)));
        state.ResumeTiming();
        while (!blocs.empty())
            blocs.pop_back();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_AlliberaDocument_Terra)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)->Iterations(3);

}  // namespace
