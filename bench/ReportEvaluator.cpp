// The report evaluator over a bound query: 12 formulas (one through the statement's alias) over
// 100,000 rows of an embedded Firebird table, beside the same rows fetched and read without
// evaluating; and the placeholder step on a 10 KB statement with 50 placeholders, beside one copy
// of the text. Prints rows per second and both ratios; it never fails.
#include "Llistats.Motor.AdaptacioSQL.h"
#include "Llistats.Motor.Avaluador.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The fill loop writes this many rows, and the item count and printed rates use the same figure;
// RunOverRows does not count what it reads.
constexpr int kRows = 100000;
// Serves both as the iteration count of the two row benchmarks and as the "best of" number printed
// at the end.
constexpr int kRuns = 3;

// The alias b has to stay, because the formula b.IMPORTE - 1 reaches its field through it.
const char* kSelect = "SELECT b.ID, b.CODIGO, b.NOMBRE, b.IMPORTE, b.FECHA, b.CANTIDAD FROM BENCH as b";

const char* const kFormulas[] = {
    "IMPORTE * 1.21",
    "Round(IMPORTE * CANTIDAD, 2)",
    "Upper(NOMBRE)",
    "Trim(CODIGO) + '-' + Str(ID)",
    "Year(FECHA)",
    "DtoS(FECHA)",
    "IIF(CANTIDAD > 5, 'MUCHO', 'POCO')",
    "Len(NOMBRE) + ID",
    "b.IMPORTE - 1",
    "Left(NOMBRE, 5)",
    "Mes(FECHA)",
    "ID mod 7 = 0",
};

// Best seconds by phase name, shared by the benchmarks and main. The names are plain strings, so a
// phase renamed in one place silently drops its line from the printout.
std::map<std::string, double>& Seconds() {
    static std::map<std::string, double> s;
    return s;
}

// Keeps the shortest time seen for a phase: runs of 0.9, 0.7 and 0.8 s leave 0.7.
void Record(const std::string& name, std::chrono::steady_clock::duration d) {
    const double secs = std::chrono::duration<double>(d).count();
    auto it = Seconds().find(name);
    if (it == Seconds().end() || secs < it->second) Seconds()[name] = secs;
}

// One embedded database with the rows, made once for the run.
struct Base {
    // Declared before the connection so that it is destroyed after it: the directory is removed
    // once the connection is gone.
    QTemporaryDir dir;
    dal::Connection c;
    // Stays false on each early return of the constructor; a successful commit alone sets it.
    bool ok = false;
    Base() {
        c.Params() << QStringLiteral("Server=") << QStringLiteral("CharacterSet=ISO8859_1")
                   << QStringLiteral("DriverID=FIREBIRDQ8") << QStringLiteral("Database=") + dir.filePath("bench.fdb")
                   << QStringLiteral("User_Name=SYSDBA") << QStringLiteral("Password=");
        if (!c.CreateDatabase()
            || !c.ExecSQL(QStringLiteral("CREATE TABLE BENCH (ID INTEGER NOT NULL PRIMARY KEY, CODIGO CHAR(12), "
                                         "NOMBRE VARCHAR(60), IMPORTE NUMERIC(18,4), FECHA DATE, CANTIDAD INTEGER)")))
            return;
        dal::Transaction t(c);
        dal::Query q(c, QStringLiteral("INSERT INTO BENCH VALUES (:ID, :CODIGO, :NOMBRE, :IMPORTE, :FECHA, :CANTIDAD)"), &t);
        const QDate base(2024, 1, 1);
        for (int i = 0; i < kRows; ++i) {
            q.SetParam(QStringLiteral("ID"), i);
            // Row 42 gives ART000042, nine characters in a CHAR(12) column, so Trim in the
            // formulas has padding to work on.
            q.SetParam(QStringLiteral("CODIGO"), QStringLiteral("ART%1").arg(i, 6, 10, QLatin1Char('0')));
            q.SetParam(QStringLiteral("NOMBRE"), QStringLiteral("Artículo número %1, café con leche").arg(i));
            // The largest product is 99,999 * 12,345 = 1,234,487,655, which still fits an int; the
            // 64-bit cast leaves room for a larger kRows.
            q.SetParam(QStringLiteral("IMPORTE"), QVariant::fromValue(Money::fromUnits(qint64(i) * 12345)));
            q.SetParam(QStringLiteral("FECHA"), base.addDays(i % 3000));
            // Values run from 0 to 10, so the IIF formula takes both branches: 6 to 10 give MUCHO,
            // 0 to 5 give POCO.
            q.SetParam(QStringLiteral("CANTIDAD"), i % 11);
            if (!q.Exec()) return;
        }
        ok = t.Commit();
    }
};

// Built on the first call, which RunOverRows makes before its clock starts, so the fill is not
// timed. A failed build is kept and not tried again.
Base& TheBase() {
    static Base b;
    return b;
}

// Runs the rows through `perRow` (given the open query) once per iteration, timed as `phase`.
template <class Prepare, class PerRow>
void RunOverRows(benchmark::State& state, const char* phase, Prepare prepare, PerRow perRow) {
    Base& b = TheBase();
    if (!b.ok) {
        state.SkipWithError("database not created");
        return;
    }
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        dal::Query q(b.c, QString::fromLatin1(kSelect));
        // Prepared before the query opens and inside the timed span, so compiling the formulas
        // counts towards "evaluate". Being declared after q, the context is destroyed first, while
        // the query it may point to still exists.
        auto context = prepare(q);
        q.Open();
        qint64 check = 0;
        for (; !q.Eof(); q.Next()) check += perRow(q, *context);
        // Makes the sum of the perRow results count as used, so the compiler cannot drop the work
        // behind it.
        benchmark::DoNotOptimize(check);
        Record(phase, std::chrono::steady_clock::now() - t0);
    }
    b.c.Commit();
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_FetchOnly(benchmark::State& state) {
    // RunOverRows dereferences whatever prepare returns, so this phase hands over a dummy int.
    RunOverRows(
        state, "fetch", [](dal::Query&) { return std::make_unique<int>(0); },
        [](dal::Query& q, int&) {
            qint64 n = 0;
            for (int i = 0; i < q.FieldCount(); ++i) n += q.Value(i).isValid();
            return n;
        });
}

// The evaluator and the numbers of its formulas, compiled before the rows are read.
struct Evaluation {
    tLLAvaluador a;
    std::vector<int> numbers;
};

void BM_FetchAndEvaluate(benchmark::State& state) {
    RunOverRows(
        state, "evaluate",
        [](dal::Query& q) {
            auto e = std::make_unique<Evaluation>();
            e->a.SetQuerySQL(&q);
            // Each formula is compiled once per iteration and then evaluated by its number,
            // spreading the compile cost over 100,000 rows.
            for (const char* f : kFormulas) e->numbers.push_back(e->a.Compila(QString::fromLatin1(f)));
            return e;
        },
        [](dal::Query&, Evaluation& e) {
            for (int n : e.numbers) e.a.Avalua(n);
            return qint64(e.numbers.size());
        });
}

// A 10 KB statement with 50 placeholders of every kind, and its options.
struct Statement {
    QString sql;
    tZ72Opcions options;
    // Placeholders appear in the text as [P0] to [P49], while the options are stored under the
    // bare names. The cycle of three gives 17 texts, 17 dates and 16 numbers, and spaces pad a
    // shorter text to 10,240 characters.
    Statement() {
        sql = QStringLiteral("SELECT F_SERIE, F_NUM_FAC, F_NOM_CLPR FROM KDFAC WHERE 1=1");
        for (int i = 0; i < 50; ++i) {
            const QString key = QStringLiteral("P%1").arg(i);
            sql += QStringLiteral("\r\n AND (F_NOM_CLPR LIKE [%1] OR F_NUM_FAC BETWEEN 1 AND 999999 OR F_FECH_FAC <> CURRENT_DATE"
                                  " OR F_SERIE IN ('A','B','C','D','E','F','G','H','I','J','K','L','M','N','O','P','Q'))")
                       .arg(key);
            switch (i % 3) {
            // The apostrophe makes the text value one that needs escaping inside an SQL literal.
            case 0: options.fPosaValorOpcio(key, QStringLiteral("O'Brien %1").arg(i)); break;
            case 1: options.fPosaValorOpcio(key, QDate(2024, 1, 1).addDays(i)); break;
            default: options.fPosaValorOpcio(key, i * 1.5); break;
            }
        }
        while (sql.size() < 10240) sql += u' ';
    }
};

const Statement& TheStatement() {
    static Statement s;
    return s;
}

// Repetitions within one timed iteration; main divides by it, so 0.002 s for 2,000 copies prints
// as 1 us.
constexpr int kAdaptations = 2000;

void BM_CopyText(benchmark::State& state) {
    const Statement& s = TheStatement();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kAdaptations; ++i) {
            // Building from pointer and length copies the characters; copying the QString itself
            // would just share its buffer.
            QString copy(s.sql.constData(), s.sql.size());
            benchmark::DoNotOptimize(copy.data());
        }
        Record("copy", std::chrono::steady_clock::now() - t0);
    }
}

void BM_Placeholders(benchmark::State& state) {
    const Statement& s = TheStatement();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kAdaptations; ++i) {
            QString adapted = AdaptaSQLSegonsOpcions(s.sql, s.options);
            benchmark::DoNotOptimize(adapted.data());
        }
        Record("placeholders", std::chrono::steady_clock::now() - t0);
    }
}

BENCHMARK(BM_FetchOnly)->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchAndEvaluate)->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyText)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Placeholders)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& s = Seconds();
    // A benchmark filter or a failed database can leave a phase unrecorded, and at() would throw
    // on the absent name, so each line needs both of its phases.
    if (s.count("fetch") && s.count("evaluate"))
        std::printf("evaluator: %d rows x %zu formulas, best of %d: fetch only %.3f s (%.0f rows/s, the floor), "
                    "fetch and evaluate %.3f s (%.0f rows/s), ratio %.2f\n",
                    kRows, std::size(kFormulas), kRuns, s.at("fetch"), kRows / s.at("fetch"), s.at("evaluate"),
                    kRows / s.at("evaluate"), s.at("evaluate") / s.at("fetch"));
    if (s.count("copy") && s.count("placeholders"))
        std::printf("placeholders: %lld-character statement, 50 placeholders: one copy %.2f us (the floor), "
                    "adapted %.2f us, ratio %.1f\n",
                    static_cast<long long>(TheStatement().sql.size()), 1e6 * s.at("copy") / kAdaptations,
                    1e6 * s.at("placeholders") / kAdaptations, s.at("placeholders") / s.at("copy"));
    return 0;
}
