// The point-of-sale line entry over a company of 1,000,000 articles (QUORVA_BENCH_ROWS sets
// another number, at least 100,000), on embedded Firebird and on the MariaDB test server (address
// from the file named by QUORVA_TEST_ENV; skipped when absent):
// - one line entered (code validation, price, VAT, amount, margin and the document's totals) in
//   documents of 10, 500 and 1,000 lines: the time per line and its ratio to the 10-line figure
//   (the target is under 30 ms at 1,000 lines);
// - an unknown code typed (every lookup the entry makes, all of them missing) against a known one;
// beside each, its floor: a primary-key read of one article row in the same run, and the ratio.
// It prints figures; it never fails.
#include "FinalBench.h"
#include "BasesBench.h"
#include "KD.Calc.Schema.ValorsInicials.h"
#include "KD.Calc.Schema.h"
#include "VQ.Operacions.TPC.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Core.ServerSettings.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>

namespace {

// Unset, non-numeric or too small settings all fall back to the default: 50000 gives 1,000,000,
// while 250000 is kept. The fill and the benchmarks both call this, so the codes asked for stay
// within the rows inserted.
int Articles()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("QUORVA_BENCH_ROWS", &ok);
    return ok && n >= 100000 ? n : 1000000;
}

struct Empresa {
    // Also the first part of each benchmark label, by which main finds the times again.
    QString nom;
    // Null for Firebird, whose company lives in the program's main context.
    std::unique_ptr<tZ72DadesDeThread> propi;  // the MariaDB context while it is not the main one
    double segonsOmplir = 0;
};

QTemporaryDir& Arrel()
{
    static QTemporaryDir arrel(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/quorva-bench-XXXXXX")
                                                                         : QDir::tempPath() + QStringLiteral("/quorva-bench-XXXXXX"));
    // The comma expression makes the call run once, when the static is first initialised, however
    // often the root is asked for.
    static const bool esborrada = (finalbench::EsborraEnAcabar(arrel.path()), true);
    (void)esborrada;
    return arrel;
}

std::unique_ptr<tZ72GLOBInstancia>& Glob()
{
    static std::unique_ptr<tZ72GLOBInstancia> glob;
    return glob;
}

// The position here is the first argument of each benchmark: 0 is Firebird, 1 is MariaDB. The list
// is filled before the benchmarks run and cleared after them, so a pointer to an element holds
// throughout a run.
std::vector<Empresa>& Empreses()
{
    static std::vector<Empresa> empreses;
    return empreses;
}

// Must give the same text as the LPAD expressions in Omple: 1 gives A0000001 and 1000000 gives
// A1000000. Numbering starts at 1.
QString Codi(int i)
{
    return QStringLiteral("A%1").arg(i, 7, 10, QLatin1Char('0'));
}

bool Omple(tZ72DadesDeThread& c, bool mysql)
{
    const int n = Articles();
    dal::Connection& e = c.ConnexioEmpresa();
    // The rows every company made by the program has (they may be there already).
    e.ExecSQL(QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"));
    e.ExecSQL(QStringLiteral("INSERT INTO KDSEC (S_NUMERO) VALUES (0)"));
    e.ExecSQL(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_SIS_FACT,C_TARIFA,C_CL_IVA) VALUES (0,9,1,'A')"));
    // From here on failures count: once ok is false, the && skips the remaining statements and the
    // commit.
    bool ok = e.ExecSQL(QStringLiteral("UPDATE KDINI SET I_DEC_PREC=2, I_IVA1=21, I_IVA2=10, I_IVA3=4, I_PREC_ESP='S'"));
    if (mysql) {
        // The server's sequence table supplies the numbers, so one statement inserts all the rows.
        // Article 7 gets VAT type 1+7%3 = 2 and price 1+7%50 = 8.
        ok = ok && e.ExecSQL(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_P_VENTA1,A_P_C_PROM) "
                                            "SELECT CONCAT('A', LPAD(seq, 7, '0')), CONCAT('ARTICULO ', seq), 1+MOD(seq,3), "
                                            "1+MOD(seq,50), 1 FROM seq_1_to_%1")
                                 .arg(n));
    } else {
        // The same rows as in the other branch, made by a loop that runs inside the engine, so
        // there is no call per article.
        ok = ok && e.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                            "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_P_VENTA1,A_P_C_PROM) VALUES "
                                            "('A' || LPAD(:I, 7, '0'), 'ARTICULO ' || :I, 1+MOD(:I,3), 1+MOD(:I,50), 1); "
                                            "I = I + 1; END END")
                                 .arg(n));
    }
    ok = ok && e.Commit();
    if (!ok)
        std::fprintf(stderr, "fill: %s\n", qPrintable(e.LastError().toString()));
    // KDINI was changed by direct SQL above, so the context's INI values are refreshed before any
    // line is entered.
    c.RefrescaValorsTaulaINI();
    return ok;
}

bool CreaEmpresa(tZ72DadesDeThread& c, bool mysql)
{
    c.InicialitzaDefinicioTaules(QString(), true);
    c.SetLUsuari(QStringLiteral("X"));
    c.SetDataUsuari(QDateTime::currentDateTime());
    if (!c.ObraBDComu())
        return false;
    // The result is ignored, because on a new root there is no company to remove. The same three
    // identifiers are used again just below and in main's clean-up.
    c.EsborraBDEmpresa(QStringLiteral("KD"), QStringLiteral("2026"), QStringLiteral("0001"));
    if (!c.CreaBDEmpresa(QStringLiteral("2026"), QStringLiteral("0001"), false, te_edEstructura | te_edProcessos))
        return false;
    return Omple(c, mysql);
}

// The table hooks must be in place before CreaEmpresa, which initialises the table definitions. If
// Firebird fails, MariaDB is not tried either, so position 0 never holds another engine.
void Prepara()
{
    SetInstallRoot(Arrel().path());
    Glob() = std::make_unique<tZ72GLOBInstancia>();
    (*Glob())->SetOnInicialitzaDefinicioTaulesEmpresa(&DefineixTaulesEmpresaVQ);
    (*Glob())->OnInicialitzaTaulesEmpresa = &InicialitzaTaulesEmpresaKD;
    (*Glob())->SetPrograma(QStringLiteral("QUORVA"));
    {
        Empresa e;
        e.nom = QStringLiteral("FirebirdEmbedded");
        const auto t0 = std::chrono::steady_clock::now();
        if (!CreaEmpresa(*(*Glob())->ThreadPrincipal, false)) {
            std::fprintf(stderr, "Firebird company not created\n");
            return;
        }
        e.segonsOmplir = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        Empreses().push_back(std::move(e));
    }
    const auto env = EntornProves();
    const QString adreca = env.value(QStringLiteral("QUORVA_TEST_MYSQL"));
    if (adreca.isEmpty())
        return;
    auto c = std::make_unique<tZ72DadesDeThread>((*Glob())->ThreadPrincipal->Identitat());
    c->Engine = te_MySql;
    // The process id in front of the address tells this run's databases from those of another
    // process: process 4321 passes T4321# followed by the address.
    c->IPServidor = ComposaIPServidor(QStringLiteral("T%1#").arg(QCoreApplication::applicationPid()) + adreca,
                                      env.value(QStringLiteral("QUORVA_TEST_MYSQL_USER")),
                                      env.value(QStringLiteral("QUORVA_TEST_MYSQL_PASSWORD")));
    const auto t0 = std::chrono::steady_clock::now();
    if (!CreaEmpresa(*c, true)) {
        std::fprintf(stderr, "MariaDB company not created\n");
        return;
    }
    Empresa e;
    e.nom = QStringLiteral("MariaDB");
    // The list now owns the context, which has to stay alive until main has closed and deleted its
    // company.
    e.propi = std::move(c);
    e.segonsOmplir = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    Empreses().push_back(std::move(e));
}

// The sale engine works on the main context: a benchmark on MariaDB makes that context the main
// one while it runs.
class MotorActiu {
public:
    // On failure fEmpresa stays null and the run is already marked as skipped, so each benchmark
    // must test it and return before its loop.
    explicit MotorActiu(benchmark::State& state)
    {
        const size_t motor = size_t(state.range(0));
        if (motor >= Empreses().size()) {
            state.SkipWithError("engine not available");
            return;
        }
        fEmpresa = &Empreses()[motor];
        // For MariaDB the swap parks the Firebird context in propi until the destructor runs.
        // Firebird needs no swap.
        if (fEmpresa->propi)
            std::swap((*Glob())->ThreadPrincipal, fEmpresa->propi);
    }
    // Swapping back is what lets the next Firebird run find its own context as the main one, and
    // main tell the two apart at the end.
    ~MotorActiu()
    {
        if (fEmpresa && fEmpresa->propi)
            std::swap((*Glob())->ThreadPrincipal, fEmpresa->propi);
    }
    Empresa* fEmpresa = nullptr;
};

// A sale document of n lines on an in-memory grid.
struct Document {
    // Declared before dades, which keeps a pointer to it: members are destroyed in reverse order,
    // so the grid outlives its user.
    tVQReixaMemoria reixa{14, 0};
    tVQTPC_Dades dades;
    explicit Document(int n)
    {
        dades.Reixa = &reixa;
        dades.fModus = moTactilExecucio;
        dades.ObraTaules();
        // Rows 0 to n-1 are filled below and row n stays empty for the entry being timed.
        reixa.SetRowCount(n + 1);
        // The cells are written directly, with only the amount worked out per row, so building a
        // long document does not go through the code validation.
        for (int r = 0; r < n; ++r) {
            reixa.fSetCells(dades.kColTPVCodi, r, Codi(1 + r));
            reixa.fSetCells(dades.kColTPVDescripcio, r, QStringLiteral("ARTICULO %1").arg(1 + r));
            reixa.fSetCells(dades.kColTPVIVA, r, QString::number(1 + r % 3));
            reixa.fSetCells(dades.kColTPVQuantitat, r, QStringLiteral("1"));
            reixa.fSetCells(dades.kColTPVPreu, r, MonedaAText(Money::fromInteger(1 + r % 50)));
            dades.PosaImportLinea(&reixa, r);
        }
        reixa.SetRow(n);
    }
    bool Entra(int fila, const QString& codi)
    {
        // The validation gets a local copy, so the caller's code stays as it was whatever happens
        // to the argument.
        QString v = codi;
        return dades.MatriuFesValida(&reixa, dades.kColTPVCodi, fila, v, false);
    }
};

void BM_EntradaLinia(benchmark::State& state)
{
    MotorActiu motor(state);
    if (!motor.fEmpresa)
        return;
    const int n = int(state.range(1));
    // Built before the loop, so its cost is not in the time per line. Every iteration then enters
    // its code on the same row n.
    Document d(n);
    const int articles = Articles();
    // The step of 7919 spreads the codes over the table: the first three are A0000001, A0007920
    // and A0015839, so neighbouring rows are not read one after another.
    int i = 0;
    for (auto _ : state) {
        // A new article on the last row each time: the whole entry path.
        if (!d.Entra(n, Codi(1 + (i++ * 7919) % articles))) {
            state.SkipWithError("line refused");
            return;
        }
    }
    state.SetLabel(motor.fEmpresa->nom.toStdString() + " line " + std::to_string(n));
}

void BM_Codi(benchmark::State& state)
{
    MotorActiu motor(state);
    if (!motor.fEmpresa)
        return;
    const bool conegut = state.range(1) != 0;
    Document d(10);
    const int articles = Articles();
    int i = 0;
    for (auto _ : state) {
        const int k = 1 + (i++ * 7919) % articles;
        // The fill creates only codes that begin with A, so one such as Z7920 can match no
        // article.
        const bool valid = d.Entra(10, conegut ? Codi(k) : QStringLiteral("Z%1").arg(k));
        // A known code must be accepted and an unknown one refused; any other answer would mean
        // that the wrong path was timed.
        if (valid != conegut) {
            state.SkipWithError("unexpected answer");
            return;
        }
    }
    state.SetLabel(motor.fEmpresa->nom.toStdString() + (conegut ? " known" : " unknown"));
}

// The floor: one article row by its primary key.
void BM_ClauPrimaria(benchmark::State& state)
{
    MotorActiu motor(state);
    if (!motor.fEmpresa)
        return;
    const int articles = Articles();
    int i = 0;
    for (auto _ : state) {
        // Both option lists are made anew in each iteration, so the floor includes building the
        // parameter and receiving the row, not just the engine's work.
        tZ72Opcions p, fila;
        p.fPosaValorOpcio(QStringLiteral("C"), Codi(1 + (i++ * 7919) % articles));
        DonaPrimeraFilaComOpcions(QStringLiteral("SELECT * FROM KDART WHERE A_CODIGO=:C"), p,
                                  &GLOB().ThreadPrincipal->GetConnexioEmpresa(), fila, false);
        if (fila.Count() == 0) {
            state.SkipWithError("article not found");
            return;
        }
    }
    state.SetLabel(motor.fEmpresa->nom.toStdString() + " primary key");
}

// The second argument is not read by this benchmark; only the engine number matters.
BENCHMARK(BM_ClauPrimaria)->Args({0, 0})->Args({1, 0})->Unit(benchmark::kMicrosecond)->MinTime(1.0);
// Six runs, two engines by three lengths. Keep to milliseconds or microseconds here, since Ratios
// converts only the former and takes any other unit as microseconds.
BENCHMARK(BM_EntradaLinia)->ArgsProduct({{0, 1}, {10, 500, 1000}})->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Codi)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMicrosecond)->MinTime(1.0);

class Ratios : public benchmark::ConsoleReporter {
public:
    // Prints the usual table, then keeps each successful time under its label: 4.2 ms is stored as
    // 4200. Skipped runs leave no entry, and a repeated label keeps the last time.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred && r.iterations > 0)
                temps[r.report_label] = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMillisecond ? 1000.0 : 1.0);
    }
    std::map<std::string, double> temps;  // microseconds
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("Filling %d articles on each engine...\n", Articles());
    // The companies must exist before the benchmarks start, because each run looks its engine up
    // in the list.
    Prepara();
    for (const Empresa& e : Empreses())
        std::printf("  %s: filled in %.1f s\n", qPrintable(e.nom), e.segonsOmplir);
    Ratios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A label that was not run gives 0, which the code below reads as no figure. Testing with
    // count first keeps the lookup from adding empty entries.
    auto temps = [&](const std::string& clau) { return reporter.temps.count(clau) ? reporter.temps[clau] : 0.0; };
    std::printf("\nOne line entered (validation and totals), per line; floor a primary-key read of one article:\n");
    for (const Empresa& e : Empreses()) {
        const std::string m = e.nom.toStdString();
        const double floor = temps(m + " primary key"), deu = temps(m + " line 10");
        for (int n : {10, 500, 1000}) {
            const double t = temps(m + " line " + std::to_string(n));
            if (t <= 0)
                continue;
            // With 4200 us at 500 lines, 2100 us at 10 lines and a floor of 70 us, this prints
            // 4.200 ms, 2.00 against 10 lines and a ratio of 60.0.
            std::printf("  %-16s %5d lines %9.3f ms   against 10 lines %6.2f   floor %8.1f us   ratio %.1f%s\n", m.c_str(), n,
                        t / 1000.0, deu > 0 ? t / deu : 0.0, floor, floor > 0 ? t / floor : 0.0,
                        n == 1000 ? (t < 30000 ? "   (under 30 ms)" : "   (OVER 30 ms)") : "");
        }
    }
    std::printf("\nAn unknown code against a known one among %d articles:\n", Articles());
    for (const Empresa& e : Empreses()) {
        const std::string m = e.nom.toStdString();
        const double desconegut = temps(m + " unknown"), conegut = temps(m + " known"), floor = temps(m + " primary key");
        std::printf("  %-16s unknown %9.1f us   known %9.1f us   ratio %.2f   floor %8.1f us\n", m.c_str(), desconegut,
                    conegut, conegut > 0 ? desconegut / conegut : 0.0, floor);
    }
    for (Empresa& e : Empreses()) {
        // Every swap has been undone by now, so a non-null propi is the MariaDB context and the
        // main one is Firebird's.
        tZ72DadesDeThread& c = e.propi ? *e.propi : *(*Glob())->ThreadPrincipal;
        c.TancaBDEmpresa();
        // Only the MariaDB company is deleted by name, as it lives on a server; the Firebird one
        // was created under the temporary root.
        if (e.propi) {
            c.EsborraBDEmpresa(QStringLiteral("KD"), QStringLiteral("2026"), QStringLiteral("0001"));
            c.TancaBDComu();
        }
    }
    // The MariaDB context goes first, while the global instance whose identity it was built from
    // still exists.
    Empreses().clear();
    Glob().reset();
    benchmark::Shutdown();
    return 0;
}
