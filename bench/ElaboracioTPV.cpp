// The kitchen-ticket difference of a restaurant document: the stored lines of the last park and the
// lines on screen turned into per-area entries (observations, supplements and menus with their
// components) and compared, for a document of 500 lines against one of 5. Beside each figure its
// floor, the bare cost of building every entry key of the same lines once, and the ratio; then the
// ratio of the 500-line figure to the 5-line one. It prints figures; it never fails.
#include "VQ.Operacions.TPC.Elaboracio.h"
#include "VQ.Operacions.TPC.h"

#include <QCoreApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>

namespace {

// A document of n lines: every tenth a menu of no kitchen area with two same-quantity components,
// every seventh article followed by an observation, a course separator in the middle; the stored
// copy differs from the screen in a few quantities and one observation.
QList<tVQLiniaElaboracio> Linies(int n, bool pantalla)
{
    QList<tVQLiniaElaboracio> r;
    for (int i = 0; r.size() < n; ++i) {
        if (r.size() == n / 2 && n > 2)
            r.append({QString(), QString(), Money(), 0});
        const Money q = Money::fromInteger(1 + (pantalla && i % 11 == 0 ? 1 : 0));
        if (i % 10 == 0) {
            r.append({QStringLiteral("MENU%1").arg(i), QStringLiteral("MENU DEL DIA %1").arg(i), q, 600});
            r.append({QStringLiteral("C%1").arg(i), QStringLiteral("*PRIMERO %1").arg(i), q, 100});
            r.append({QStringLiteral("D%1").arg(i), QStringLiteral("*SEGUNDO %1").arg(i), q, 300});
            continue;
        }
        r.append({QStringLiteral("A%1").arg(i), QStringLiteral("ARTICULO %1").arg(i), q, 100 * (1 + i % 5)});
        if (i % 7 == 0)
            r.append({QString(), pantalla && i % 14 == 0 ? QStringLiteral("SIN SAL") : QStringLiteral("POCO HECHO"), Money(), 0});
    }
    while (r.size() > n)
        r.removeLast();
    return r;
}

tVQTPC_Dades& Model()
{
    static int argc = 1;
    static char nom[] = "bench";
    static char* argv[] = {nom, nullptr};
    static QCoreApplication app(argc, argv);
    static tVQTPC_Dades model;
    static bool fet = false;
    if (!fet) {
        model.TimerDisplay->stop();
        for (const auto& [seccio, area] : {std::pair{100, "1"}, {200, "2"}, {300, "3"}, {400, "4"}, {500, "5"}, {600, "0"}}) {
            model.VQLlistaSeccionsELABORACIOCodi.append(QString::number(seccio));
            model.VQLlistaSeccionsELABORACIOFamilia.append(QString::fromLatin1(area));
        }
        fet = true;
    }
    return model;
}

std::map<int, double>& Temps() { static std::map<int, double> t; return t; }
std::map<int, double>& Terra() { static std::map<int, double> t; return t; }

void BM_Diferencia(benchmark::State& state)
{
    const int n = int(state.range(0));
    tVQTPC_Dades& model = Model();
    const QList<tVQLiniaElaboracio> guardades = Linies(n, false), pantalla = Linies(n, true);
    int entrades = 0;
    for (auto _ : state) {
        tVQElaboracio e;
        tVQElaboracio::OmpleDadesComparacio(guardades, model, e.DadesComparacioC);
        tVQElaboracio::OmpleDadesComparacio(pantalla, model, e.DadesComparacioR);
        e.CalculaDiferencies();
        entrades = e.DadesComparacioD.Count();
        benchmark::DoNotOptimize(entrades);
    }
    state.counters["entries"] = entrades;
    // The floor: every key of both documents built once, nothing compared.
    const auto t0 = std::chrono::steady_clock::now();
    const int voltes = n < 50 ? 2000 : 50;
    for (int v = 0; v < voltes; ++v)
        for (const QList<tVQLiniaElaboracio>* l : {&guardades, &pantalla})
            for (const tVQLiniaElaboracio& x : *l) {
                QString k = tDadesComparacio::CodificaArticle(1, 1, x.Codi, x.Descripcio);
                benchmark::DoNotOptimize(k);
            }
    Terra()[n] = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / voltes;
}
BENCHMARK(BM_Diferencia)->Arg(5)->Arg(500)->Unit(benchmark::kMicrosecond);

class Informe : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration)
                continue;
            const int n = r.benchmark_name().ends_with("/500") ? 500 : 5;
            Temps()[n] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [n, t] : Temps())
            std::printf("kitchen difference, %d lines: %.1f us; floor (keys only) %.1f us; ratio %.1f\n", n, t, Terra()[n],
                        Terra()[n] > 0 ? t / Terra()[n] : 0.0);
        if (Temps().count(5) && Temps().count(500) && Temps()[5] > 0)
            std::printf("500 lines against 5 lines: ratio %.1f\n", Temps()[500] / Temps()[5]);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Informe informe;
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    return 0;
}
