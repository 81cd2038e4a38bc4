// A company database on the embedded Firebird engine, created with every table, procedure,
// trigger and new-company value; then 100,000 document lines inserted, updated and deleted one
// statement per line (as documents save them, 100 lines to a transaction) with the stock triggers
// firing on each. Prints the rows per second of each phase and the creation time; it never fails.
// Each phase runs twice, on a company of its own: in /dev/shm (tmpfs, when there is one), where
// the figures measure the engine and the triggers alone, and on disk (/var/tmp), where the
// database's forced writes wait for the disk as a workstation's would. The disk figures carry
// x_tmpfs, their time over the same phase's on tmpfs in the same run (the floor).
// QUORVA_BENCH_ROWS sets another number of lines (a quick run: QUORVA_BENCH_ROWS=5000),
// QUORVA_BENCH_BATCH the lines per transaction.
#include "FinalBench.h"
#include "KD.Calc.Schema.ValorsInicials.h"
#include "KD.Calc.Schema.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Paths.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

namespace {

int Linies()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("QUORVA_BENCH_ROWS", &ok);
    return ok && n > 0 ? n : 100000;
}

constexpr int kArticles = 1000;

// Lines written per transaction, as a few documents saved together (QUORVA_BENCH_BATCH).
int LiniesPerTransaccio()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("QUORVA_BENCH_BATCH", &ok);
    return ok && n > 0 ? n : 100;
}

// Where a company's files live: tmpfs or disk.
enum class Lloc { Tmpfs, Disc };

// The folder of a place; empty when the machine has none (no /dev/shm).
QString Carpeta(Lloc lloc)
{
    if (lloc == Lloc::Tmpfs)
        return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QString();
    return QDir(QStringLiteral("/var/tmp")).exists() ? QStringLiteral("/var/tmp") : QDir::tempPath();
}

// One company per place, under a temporary install root there.
struct Empresa {
    explicit Empresa(Lloc lloc) : arrel(Carpeta(lloc) + QStringLiteral("/quorva-bench-XXXXXX"))
    {
        finalbench::EsborraEnAcabar(arrel.path());
    }
    QTemporaryDir arrel;
    std::unique_ptr<tZ72GLOBInstancia> glob;
    double segonsCreacio = 0;

    tZ72DadesDeThread& Context() { return *(*glob)->ThreadPrincipal; }
    dal::Connection& Connexio() { return Context().ConnexioEmpresa(); }

    bool Crea()
    {
        SetInstallRoot(arrel.path());
        glob = std::make_unique<tZ72GLOBInstancia>();
        (*glob)->SetOnInicialitzaDefinicioTaulesEmpresa(&DefineixTaulesEmpresaVQ);
        (*glob)->OnInicialitzaTaulesEmpresa = &InicialitzaTaulesEmpresaKD;
        tZ72DadesDeThread& c = Context();
        c.InicialitzaDefinicioTaules(QString(), true);
        c.SetLUsuari(QStringLiteral("X"));
        if (!c.ObraBDComu())
            return false;
        const auto t0 = std::chrono::steady_clock::now();
        if (!c.CreaBDEmpresa(QStringLiteral("2026"), QStringLiteral("0001"), false, te_edEstructura | te_edProcessos))
            return false;
        segonsCreacio = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // Every option that gives the triggers work: boxes, batches; warehouses on the lines.
        dal::Connection& e = Connexio();
        bool ok = e.ExecSQL(QStringLiteral("UPDATE KDINI SET I_EJERCIC=2026,I_CAN_CAJ='S',I_TRAZABI='S'"));
        dal::Query art(e, QStringLiteral("INSERT INTO KDART (A_CODIGO,A_EXISTEN,A_P_C_PROM) VALUES (:C,1000,2)"));
        for (int i = 0; ok && i < kArticles; ++i) {
            art.SetParam(QStringLiteral("C"), QStringLiteral("ART%1").arg(i));
            ok = art.Exec();
        }
        return ok && e.Commit();
    }
};

Empresa* g_empresa = nullptr;
Lloc g_lloc = Lloc::Tmpfs;
bool g_creada = false;

void TancaEmpresa()
{
    if (!g_empresa)
        return;
    g_empresa->Context().TancaBDEmpresa();
    g_empresa->Context().TancaBDComu();
    delete g_empresa;
    g_empresa = nullptr;
}

// The company of a place, created on first use (the other place's closed first); nullptr (and
// the benchmark skipped) when it could not be.
Empresa* LaEmpresa(benchmark::State& state, Lloc lloc)
{
    if (Carpeta(lloc).isEmpty()) {
        state.SkipWithError("no tmpfs here");
        return nullptr;
    }
    if (g_empresa && g_lloc != lloc)
        TancaEmpresa();
    if (!g_empresa) {
        g_empresa = new Empresa(lloc);
        g_lloc = lloc;
        g_creada = g_empresa->Crea();
    }
    if (!g_creada) {
        state.SkipWithError(("company not created: " + g_empresa->Connexio().LastError().message).toStdString().c_str());
        return nullptr;
    }
    return g_empresa;
}

// Line i: a sale (warehouse out, batch, boxes), a purchase (warehouse in, cost), an order or an
// invoice line, over 1,000 articles and the days of the year.
const char* const kCanals[4] = {"C2", "P2", "C1", "C3"};

QString Canal(int i) { return QString::fromLatin1(kCanals[i % 4]); }

void Clau(dal::Query& q, int i)
{
    q.SetParam(QStringLiteral("CANAL"), Canal(i));
    q.SetParam(QStringLiteral("DOC"), i / 10 + 1);
    q.SetParam(QStringLiteral("LIN"), i % 10 + 1);
}

qint64 Files(dal::Connection& c)
{
    dal::Query q(c, QStringLiteral("SELECT COUNT(*) FROM KDLIN"));
    const qint64 n = q.Open() ? q.Value(0).toLongLong() : -1;
    q.Close();
    c.Commit();
    return n;
}

bool Insereix(dal::Connection& c, int linies)
{
    dal::Transaction t(c);
    dal::Query q(c,
                 QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_FECH_DOC,L_CODIGO,L_CANTIDAD,"
                                "L_P_UNIT,L_ALMACEN_E,L_ALMACEN_S,L_ADIC1,L_ADIC2,L_ST_STOCK) VALUES (:CANAL,'A',:DOC,:LIN,"
                                ":DATA,:CODI,:Q,:PREU,:MAGE,:MAGS,'1',:LOT,1)"),
                 &t);
    const QDate inici(2026, 1, 1);
    for (int i = 0; i < linies; ++i) {
        const bool compra = i % 4 == 1;
        Clau(q, i);
        q.SetParam(QStringLiteral("DATA"), inici.addDays(i % 365));
        q.SetParam(QStringLiteral("CODI"), QStringLiteral("ART%1").arg(i % kArticles));
        q.SetParam(QStringLiteral("Q"), 1 + i % 7);
        q.SetParam(QStringLiteral("PREU"), QVariant::fromValue(Money::fromUnits(15000 + (i % 100) * 100)));
        q.SetParam(QStringLiteral("MAGE"), compra ? QVariant(1) : QVariant());
        q.SetParam(QStringLiteral("MAGS"), compra ? QVariant() : QVariant(1));
        q.SetParam(QStringLiteral("LOT"), QStringLiteral("L%1").arg(i % 10));
        if (!q.Exec() || ((i + 1) % LiniesPerTransaccio() == 0 && !t.Commit()))
            return false;
    }
    return t.Commit();
}

bool Modifica(dal::Connection& c, int linies)
{
    dal::Transaction t(c);
    dal::Query q(c,
                 QStringLiteral("UPDATE KDLIN SET L_CANTIDAD=L_CANTIDAD+1 "
                                "WHERE L_CANAL=:CANAL AND L_SERIE='A' AND L_NUM_DOC=:DOC AND L_LINEA=:LIN"),
                 &t);
    for (int i = 0; i < linies; ++i) {
        Clau(q, i);
        if (!q.Exec() || ((i + 1) % LiniesPerTransaccio() == 0 && !t.Commit()))
            return false;
    }
    return t.Commit();
}

bool Esborra(dal::Connection& c, int linies)
{
    dal::Transaction t(c);
    dal::Query q(c, QStringLiteral("DELETE FROM KDLIN WHERE L_CANAL=:CANAL AND L_SERIE='A' AND L_NUM_DOC=:DOC AND L_LINEA=:LIN"),
                 &t);
    for (int i = 0; i < linies; ++i) {
        Clau(q, i);
        if (!q.Exec() || ((i + 1) % LiniesPerTransaccio() == 0 && !t.Commit()))
            return false;
    }
    return t.Commit();
}

// Brings the table to the state a phase starts from (untimed).
bool Prepara(benchmark::State& state, dal::Connection& c, bool ambLinies)
{
    const qint64 hi = Files(c);
    bool ok = true;
    if (ambLinies && hi != Linies())
        ok = (hi == 0 || Esborra(c, Linies())) && Insereix(c, Linies());
    else if (!ambLinies && hi != 0)
        ok = Esborra(c, Linies());
    if (!ok)
        state.SkipWithError(c.LastError().message.toStdString().c_str());
    return ok;
}

// Seconds per phase on tmpfs, for the disk figures' ratio.
std::map<const void*, double> g_tmpfs;
std::map<const void*, double> g_creacioTmpfs;

void Fase(benchmark::State& state, Lloc lloc, bool ambLinies, bool (*fase)(dal::Connection&, int))
{
    Empresa* e = LaEmpresa(state, lloc);
    if (!e)
        return;
    dal::Connection& c = e->Connexio();
    double segons = 0;
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        if (!(ok = Prepara(state, c, ambLinies)))
            break;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        if (!(ok = fase(c, Linies()))) {
            state.SkipWithError(c.LastError().message.toStdString().c_str());
            break;
        }
        segons += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    if (!ok)
        return;
    segons /= double(state.iterations());
    const void* clau = reinterpret_cast<const void*>(fase);
    state.counters["rows_per_s"] = benchmark::Counter(double(Linies()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["company_creation_s"] = e->segonsCreacio;
    if (lloc == Lloc::Tmpfs) {
        g_tmpfs[clau] = segons;
        g_creacioTmpfs[clau] = e->segonsCreacio;
    } else if (g_tmpfs.count(clau) && g_tmpfs[clau] > 0) {
        state.counters["tmpfs_rows_per_s"] = double(Linies()) / g_tmpfs[clau];
        state.counters["x_tmpfs"] = segons / g_tmpfs[clau];
        if (g_creacioTmpfs[clau] > 0)
            state.counters["creation_x_tmpfs"] = e->segonsCreacio / g_creacioTmpfs[clau];
    }
    state.SetLabel(e->arrel.path().toStdString());
}

void BM_InsertKDLIN(benchmark::State& state, Lloc lloc) { Fase(state, lloc, false, &Insereix); }
void BM_UpdateKDLIN(benchmark::State& state, Lloc lloc) { Fase(state, lloc, true, &Modifica); }
void BM_DeleteKDLIN(benchmark::State& state, Lloc lloc) { Fase(state, lloc, true, &Esborra); }

// Tmpfs first, so that each disk figure has its ratio.
BENCHMARK_CAPTURE(BM_InsertKDLIN, Tmpfs, Lloc::Tmpfs)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UpdateKDLIN, Tmpfs, Lloc::Tmpfs)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeleteKDLIN, Tmpfs, Lloc::Tmpfs)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InsertKDLIN, Disk, Lloc::Disc)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UpdateKDLIN, Disk, Lloc::Disc)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeleteKDLIN, Disk, Lloc::Disc)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TancaEmpresa();
    return 0;
}
