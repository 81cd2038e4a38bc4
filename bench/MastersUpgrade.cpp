// The master files and the oldest data-upgrade step on a company of each engine (engine 0
// embedded Firebird, 2 the MariaDB test server, whose address comes from the file named by
// QUORVA_TEST_ENV):
// - step 007 rebuilding the point-of-sale tables of an old-layout company holding
//   QUORVA_BENCH_TIK ticket lines (200,000 by default) and QUORVA_BENCH_CAJ cash rows (100,000):
//   the whole step; its floor, a plain INSERT ... SELECT of the same rows into a table of the
//   same columns, in the same run;
// - the document range of the point of sale (tickets not yet grouped) over those ticket lines;
//   its floor, one COUNT(*) of the table;
// - why a section cannot be deleted, for a section no table uses, among QUORVA_BENCH_LIN
//   document lines (200,000) of other sections; its floor, one document line read by its key.
// It prints figures and ratios; it never fails.
#include "EmpresaProva.h"
#include "support/EmpresaBench.h"
#include "KD.Calc.Schema.h"
#include "KD.Mestres.Seccions.h"
#include "KD.Tractaments.ActualitzaVersio.h"
#include "PlantillaEmpresa.h"
#include "VQ.Defs.Restaurant.h"
#include "Z72.Core.Data.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>

namespace {

using empresaprova::Motor;
using Rellotge = std::chrono::steady_clock;

// A variable that is unset, not a number, zero or negative gives the default, so the callers can
// count on at least one row.
int Entorn(const char* nom, int perDefecte)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(nom, &ok);
    return ok && n > 0 ? n : perDefecte;
}

double Segons(Rellotge::time_point t0) { return std::chrono::duration<double>(Rellotge::now() - t0).count(); }

// The benchmark's company, made from nothing, at an older data version with agent 0 and two sections.
struct EmpresaBench : benchempresa::EmpresaBench {
    // Returns the first error, or an empty string when the company is ready.
    QString Prepara(Motor motor)
    {
        const QString error = Obre(motor, u'M', false);
        if (!error.isEmpty())
            return error;
        // KDINI is emptied first so that it holds this one row. Its old I_VERDAT is what gives
        // ActualitzaVersioDadesKD something to upgrade. Section 7 is created but no benchmark here
        // writes a row that uses it; BM_MotiuNoEsborratSeccio depends on that.
        return Executa({QStringLiteral("DELETE FROM KDINI"),
                        QStringLiteral("INSERT INTO KDINI (I_EMPRESA, I_VERDAT, I_FACT_TIC) VALUES ('E', '16.A001', 'C')"),
                        QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"),
                        QStringLiteral("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (0, 'General')"),
                        QStringLiteral("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (7, 'Libre')")});
    }
};

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

// Null means the state has already been marked as skipped with the error, so a caller only has to
// return.
std::unique_ptr<EmpresaBench> Empresa(benchmark::State& state)
{
    auto e = std::make_unique<EmpresaBench>();
    const QString error = e->Prepara(Motor(state.range(0)));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return nullptr;
    }
    return e;
}

// The ticket lines and cash rows in the layout of an older program.
QString OmpleDisposicioAntiga(EmpresaBench& e, int tik, int caj)
{
    // The tables of the current layout are dropped and made again under the same names, because
    // the upgrade step looks for the old columns in KDTIK and KDCAJ themselves.
    QString error = e.Executa({QStringLiteral("DROP TABLE KDTIK"), QStringLiteral("DROP TABLE KDCAJ"),
                               QStringLiteral("CREATE TABLE KDTIK (T_NUMERO INTEGER NOT NULL, T_LINEA INTEGER NOT NULL, "
                                              "T_FECHA DATE, T_DESCRIP VARCHAR(20), T_CANTIDAD NUMERIC(11,3), "
                                              "T_P_UNIT NUMERIC(12,4), T_ACUMULAD CHAR(1), PRIMARY KEY (T_NUMERO, T_LINEA))"),
                               QStringLiteral("CREATE TABLE KDCAJ (J_NUMERO INTEGER NOT NULL, J_LINEA INTEGER NOT NULL, "
                                              "J_FECHA DATE, J_IMPORTE NUMERIC(12,2), J_DESCRIP VARCHAR(30), "
                                              "PRIMARY KEY (J_NUMERO, J_LINEA))")});
    if (!error.isEmpty())
        return error;
    error = e.OmpleFiles(tik,
                    QStringLiteral("INSERT INTO KDTIK (T_NUMERO, T_LINEA, T_FECHA, T_DESCRIP, T_CANTIDAD, T_P_UNIT, T_ACUMULAD) "
                                   "SELECT seq DIV 4, seq MOD 4, '2015-05-01', 'Caña', 1.5, 2.25, IF(seq > %1, 'N', 'S')")
                        .arg(tik - 1000),
                    QStringLiteral("INSERT INTO KDTIK (T_NUMERO, T_LINEA, T_FECHA, T_DESCRIP, T_CANTIDAD, T_P_UNIT, T_ACUMULAD) "
                                   "VALUES (:I / 4, MOD(:I, 4), '2015-05-01', 'Caña', 1.5, 2.25, IIF(:I > %1, 'N', 'S'))")
                        .arg(tik - 1000));
    if (!error.isEmpty())
        return error;
    // Each cash row has a J_NUMERO of its own, so J_LINEA can stay 1 without breaking the key.
    return e.OmpleFiles(caj,
                   QStringLiteral("INSERT INTO KDCAJ (J_NUMERO, J_LINEA, J_FECHA, J_IMPORTE, J_DESCRIP) "
                                  "SELECT seq, 1, '2015-05-01', 12.5, 'Cobro'"),
                   QStringLiteral("INSERT INTO KDCAJ (J_NUMERO, J_LINEA, J_FECHA, J_IMPORTE, J_DESCRIP) "
                                  "VALUES (:I, 1, '2015-05-01', 12.5, 'Cobro')"));
}

// The step transforms the tables it is measured on, so each iteration needs a new company filled
// again. The floor is taken first, while KDTIK and KDCAJ still have the old layout that the copies
// share.
void BM_Pas007TaulesTPV(benchmark::State& state)
{
    const int tik = Entorn("QUORVA_BENCH_TIK", 200000);
    const int caj = Entorn("QUORVA_BENCH_CAJ", 100000);
    for (auto _ : state) {
        auto e = Empresa(state);
        if (!e)
            return;
        if (const QString error = OmpleDisposicioAntiga(*e, tik, caj); !error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        // The floor: the same rows through one INSERT ... SELECT each, into copies of the columns.
        const QString floor = e->Executa(
            {QStringLiteral("CREATE TABLE TIKCOPIA (T_NUMERO INTEGER NOT NULL, T_LINEA INTEGER NOT NULL, T_FECHA DATE, "
                            "T_DESCRIP VARCHAR(20), T_CANTIDAD NUMERIC(11,3), T_P_UNIT NUMERIC(12,4), T_ACUMULAD CHAR(1))"),
             QStringLiteral("CREATE TABLE CAJCOPIA (J_NUMERO INTEGER NOT NULL, J_LINEA INTEGER NOT NULL, J_FECHA DATE, "
                            "J_IMPORTE NUMERIC(12,2), J_DESCRIP VARCHAR(30))")});
        if (!floor.isEmpty()) {
            state.SkipWithError(floor.toStdString().c_str());
            return;
        }
        auto t0 = Rellotge::now();
        // SELECT * pairs the columns by position, so the copies must list theirs in the same order
        // as the tables made in OmpleDisposicioAntiga.
        e->Executa({QStringLiteral("INSERT INTO TIKCOPIA SELECT * FROM KDTIK"), QStringLiteral("INSERT INTO CAJCOPIA SELECT * FROM KDCAJ")});
        const double segonsFloor = Segons(t0);
        QString error;
        t0 = Rellotge::now();
        const auto r = ActualitzaVersioDadesKD(e->C(), false, &error);
        const double segons = Segons(t0);
        // Only a finished transformation counts as a measurement; with another result the time
        // would not be that of the whole step.
        if (r != tZ72Transf_OkTransformades) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        // The registration uses manual time, so this is the only time the benchmark reports:
        // making the company, filling it and the floor stay out of it.
        state.SetIterationTime(segons);
        state.counters["step_s"] = segons;
        state.counters["floor_s"] = segonsFloor;
        state.counters["ratio"] = segonsFloor > 0 ? segons / segonsFloor : 0;
        state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(tik) + " ticket lines, " + std::to_string(caj)
                       + " cash rows");
    }
}

void BM_RangDocumentsSerie(benchmark::State& state)
{
    const int tik = Entorn("QUORVA_BENCH_TIK", 200000);
    auto e = Empresa(state);
    if (!e)
        return;
    // Ten cash rows are enough here, since the floor and the ratio are about the ticket lines.
    if (const QString error = OmpleDisposicioAntiga(*e, tik, 10); !error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    QString error;
    // The rows were written in the old layout, so the upgrade runs before the range is asked for,
    // and then the context's values are refreshed from the changed KDINI. Both stay outside the
    // clock.
    ActualitzaVersioDadesKD(e->C(), false, &error);
    e->Context().RefrescaValorsTaulaINI();
    double floor = 0;
    {
        const auto t0 = Rellotge::now();
        dal::Query q(e->C(), QStringLiteral("SELECT COUNT(*) FROM KDTIK"));
        q.Open();
        q.Close();
        floor = Segons(t0);
    }
    long n = 0;
    const auto t0 = Rellotge::now();
    for (auto _ : state) {
        // New options for every call, so that no call finds the values left by the one before.
        tZ72Opcions o;
        DonaRangDocumentsSerie(e->Context(), QString(), o);
        benchmark::DoNotOptimize(o);
        ++n;
    }
    // The mean of one call in seconds, the same unit as floor: 0.010 s a call over a floor of
    // 0.004 s gives a ratio of 2.5, with floor_ms 4.
    const double cadaU = n ? Segons(t0) / double(n) : 0;
    state.counters["floor_ms"] = 1e3 * floor;
    state.counters["ratio"] = floor > 0 ? cadaU / floor : 0;
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(tik) + " ticket lines");
}

// All the lines carry section 0 and the question is about section 7, so no line can give an early
// match and the answer is the costly one.
void BM_MotiuNoEsborratSeccio(benchmark::State& state)
{
    const int lin = Entorn("QUORVA_BENCH_LIN", 200000);
    auto e = Empresa(state);
    if (!e)
        return;
    const QString error = e->OmpleFiles(
        lin,
        QStringLiteral("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_SECCION) SELECT 'C3', 'A', seq DIV 100, seq MOD 100, 0"),
        QStringLiteral("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_SECCION) VALUES ('C3', 'A', :I / 100, MOD(:I, 100), 0)"));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    double floor = 0;
    {
        const auto t0 = Rellotge::now();
        for (int i = 0; i < 100; ++i) {
            dal::Query q(e->C(), QStringLiteral("SELECT L_SECCION FROM KDLIN WHERE L_CANAL='C3' AND L_SERIE='A' AND L_NUM_DOC=:d AND L_LINEA=1"));
            q.SetParam(QStringLiteral("d"), i);
            q.Open();
            q.Close();
        }
        floor = Segons(t0) / 100;
    }
    long n = 0;
    const auto t0 = Rellotge::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(MotiuNoEsborratSeccio(e->C(), 7));
        ++n;
    }
    const double cadaU = n ? Segons(t0) / double(n) : 0;
    state.counters["floor_us"] = 1e6 * floor;
    state.counters["ratio"] = floor > 0 ? cadaU / floor : 0;
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(lin) + " document lines");
}

// Shared by the three registrations, so each runs once per engine and Empresa and NomMotor can
// read the engine from range(0).
void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine");
    b->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL));
}

BENCHMARK(BM_Pas007TaulesTPV)->Apply(Motors)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
// To reach the 2 seconds the library may call the function again with more iterations, and every
// call makes and fills its company anew. A run therefore lasts much longer than the time it
// reports.
BENCHMARK(BM_RangDocumentsSerie)->Apply(Motors)->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MotiuNoEsborratSeccio)->Apply(Motors)->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
