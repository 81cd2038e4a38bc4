#include "Z72.Operacions.Comptabilitzacio.Recepcio.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <benchmark/benchmark.h>

// The reception's reader over a delimited transfer file of 100,000 lines, beside reading the same
// lines without parsing them in the same run (floor_ms, and x_floor the figure over it).
namespace {

QString FitxerProva(QTemporaryDir& dir)
{
    const QString nom = dir.filePath(QStringLiteral("B.TXD"));
    tZ72FitxerCNT f(nom);
    f.Usuari = QStringLiteral("X");
    tZ72ApuntCNT a;
    a.L_CODIGO = QStringLiteral("V");
    a.L_FECHA = QDate(2026, 3, 10);
    a.L_DESCRIP = QStringLiteral("Factura de prueba");
    a.L_CONCEPTO = QStringLiteral("Cliente de prueba, S.L.");
    a.L_IMPORTE = Money::fromUnits(1215000);
    for (int i = 0; i < 50000; ++i) {
        a.L_NUM_DOC = QStringLiteral("A%1").arg(i + 1);
        a.L_SUBCNTA = 43000001 + i % 30000;
        a.L_DEB_HAB = QStringLiteral("D");
        f.EscriuApunt(a, true);
        a.L_SUBCNTA = 70000000;
        a.L_DEB_HAB = QStringLiteral("H");
        f.EscriuApunt(a, true);
        ++f.NumeroAssentamentCorrelatiu;
    }
    f.Tanca();
    return nom;
}

void BM_LecturaDelimitada(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString nom = FitxerProva(dir);
    double ms = 0, floorMs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        tZ72LectorCNT l(nom);
        l.Obre({});
        int n = 0;
        while (l.LlegeixApunt() == tZ72LectorCNT::Llegit)
            ++n;
        benchmark::DoNotOptimize(n);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (n != 100000)
            state.SkipWithError("not every line read");
        t0 = std::chrono::steady_clock::now();
        QFile f(nom);
        f.open(QIODevice::ReadOnly);
        int linies = 0;
        while (!f.atEnd())
            linies += f.readLine().isEmpty() ? 0 : 1;
        benchmark::DoNotOptimize(linies);
        floorMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["ms"] = ms / double(state.iterations());
    state.counters["floor_ms"] = floorMs / double(state.iterations());
    state.counters["x_floor"] = floorMs > 0 ? ms / floorMs : 0;
}
BENCHMARK(BM_LecturaDelimitada)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
