// The program's start: the executable started on an install root that has its databases, until its
// login window shows (offscreen), beside a bare Qt program that shows one dialog (support/DialegNu.cpp);
// each figure is the median of its runs, printed with its ratio, the resident memory of each process at
// that moment and the size of the executable. The window is seen by a small library preloaded into the process
// (support/MarcaFinestra.cpp), which then asks the program to close. It prints figures; it never fails.
//
// The first start on an empty folder, to a main window that takes input: the supervisor's password and
// the first company (number 1) answered as a user answers them, each run on a folder of its own. Its
// floor, from the same run: the bare dialog's start plus the engine's own restore tool (gbak) making
// the same databases that start made, from backups of them taken untimed. SIGTERM ends the run: the
// program being measured is asked to close first, and the folders go.
#include "Z72.Core.Data.h"
#include "Z72.Util.Secrets.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

namespace {

const QString kPrograma = QStringLiteral(QUORVA_EXECUTABLE);
const QString kMarca = QStringLiteral(QUORVA_BENCH_MARCA);
const QString kDialegNu = QStringLiteral(QUORVA_BENCH_DIALEG);

struct tMostra {
    std::vector<double> ms;
    long long rssKb = -1;
};
std::map<std::string, tMostra> gMostres;

// SIGTERM: the program being measured is handed the signal (it closes on it) and the run stops.
volatile std::sig_atomic_t gAturat = 0;
volatile pid_t gFill = 0;

extern "C" void Atura(int)
{
    gAturat = 1;
    if (gFill > 0)
        ::kill(gFill, SIGTERM);
}

// Starts a program until the window of that object name shows; the milliseconds from the start (-1 on
// failure) and the resident kB the process had then. The program is then left to close. parEntorn
// adds to the environment (the marking library's answers).
double Arrenca(const QString& parPrograma, const QStringList& parArguments, const QString& parFinestra,
               long long& parRssKb, const QProcessEnvironment& parEntorn = {})
{
    if (gAturat)
        return -1;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LD_PRELOAD"), kMarca);
    env.insert(QStringLiteral("QUORVA_BENCH_FINESTRA"), parFinestra);
    env.insert(parEntorn);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(parPrograma, parArguments);
    gFill = pid_t(p.processId());
    QByteArray sortida;
    double ms = -1;
    while (!gAturat && p.waitForReadyRead(120000)) {
        sortida += p.readAllStandardOutput();
        const qsizetype i = sortida.indexOf("FINESTRA ");
        if (i >= 0 && sortida.indexOf('\n', i) > i) {
            ms = double(t.nsecsElapsed()) / 1e6;
            parRssKb = sortida.mid(i + 9, sortida.indexOf('\n', i) - i - 9).toLongLong();
            break;
        }
    }
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    gFill = 0;
    return gAturat ? -1 : ms;
}

// The install root of the runs ($QUORVA_BENCH_ARREL when set, kept for profiling; else a temporary
// folder): a first start makes its databases (it is closed at the supervisor's first password), and
// the supervisor is given a password, so that the next starts stop at the login.
QString Arrel()
{
    static QTemporaryDir temporal;
    static const QString cami = qEnvironmentVariableIsEmpty("QUORVA_BENCH_ARREL")
                                    ? temporal.path()
                                    : qEnvironmentVariable("QUORVA_BENCH_ARREL");
    static const QDir arrel(cami);
    static const bool preparada = [] {
        if (QFileInfo::exists(arrel.filePath(QStringLiteral("VQ.GDB"))))
            return true;
        QDir().mkpath(cami);
        long long rss = 0;
        if (Arrenca(kPrograma, {QStringLiteral("--home"), cami}, QStringLiteral("Z72ClauNovaF"), rss) < 0) {
            std::fprintf(stderr, "the first start never reached the supervisor's password\n");
            return false;
        }
        dal::Connection c;
        c.Params() << QStringLiteral("Server=") << QStringLiteral("DriverID=FIREBIRDQ8")
                   << QStringLiteral("Database=") + arrel.filePath(QStringLiteral("VQ.GDB"))
                   << QStringLiteral("User_Name=SYSDBA") << QStringLiteral("Password=");
        if (!c.Open()) {
            std::fprintf(stderr, "common database: %s\n", qPrintable(c.LastError().toString()));
            return false;
        }
        const bool fet = c.ExecSQL(QStringLiteral("UPDATE USUARIOS SET U_CLAVE = :C WHERE U_CODIGO = 'X'"),
                                   {{QStringLiteral("C"), HashClauUsuari(QStringLiteral("arrencada1"))}})
                         && c.Commit();
        c.Close();
        return fet;
    }();
    if (!preparada)
        std::fprintf(stderr, "install root not prepared\n");
    return cami;
}

void Mesura(benchmark::State& state, const std::string& parNom, const QString& parPrograma,
            const QStringList& parArguments, const QString& parFinestra)
{
    tMostra& m = gMostres[parNom];
    for (auto _ : state) {
        const double ms = Arrenca(parPrograma, parArguments, parFinestra, m.rssKb);
        if (ms < 0) {
            state.SkipWithError("the window never showed");
            return;
        }
        m.ms.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["rss_kB"] = double(m.rssKb);
}

void BM_ProgramaFinsLogin(benchmark::State& state)
{
    const QString arrel = Arrel();
    Mesura(state, "login", kPrograma, {QStringLiteral("--home"), arrel}, QStringLiteral("Z72IDUSF"));
}

void BM_DialegQtNu(benchmark::State& state)
{
    Mesura(state, "dialeg", kDialegNu, {}, QStringLiteral("DialegNu"));
}

// The first start's answers, as the first-start journey gives them: the supervisor's password twice,
// then company 1 created from the company list; the mark waits for the main window to take input.
QProcessEnvironment EntornPrimeraArrencada()
{
    QProcessEnvironment e;
    e.insert(QStringLiteral("QUORVA_BENCH_RESPOSTES"),
             QStringLiteral("Z72ClauNovaF|EClau=arrencada1|ERepeticio=arrencada1|@Aceptar;"
                            "Z72EMPLF|EditNumEmpresa=1|@BotoINT"));
    e.insert(QStringLiteral("QUORVA_BENCH_UTILITZABLE"), QStringLiteral("1"));
    return e;
}

// The install root of the last first start, kept for the floor's backups.
std::unique_ptr<QTemporaryDir> gDarreraPrimera;

void BM_PrimeraArrencadaFinsPrincipal(benchmark::State& state)
{
    tMostra& m = gMostres["primera"];
    for (auto _ : state) {
        auto arrel = std::make_unique<QTemporaryDir>();
        const double ms = Arrenca(kPrograma, {QStringLiteral("--home"), arrel->path()}, QStringLiteral("VQMainF"), m.rssKb,
                                  EntornPrimeraArrencada());
        if (ms < 0) {
            state.SkipWithError("the main window never took input");
            return;
        }
        m.ms.push_back(ms);
        state.SetIterationTime(ms / 1e3);
        gDarreraPrimera = std::move(arrel);
    }
    state.counters["rss_kB"] = double(m.rssKb);
}

// The floor's own part: the databases of the last first start (every file gbak reads as one), backed
// up untimed, then made again by gbak's restore, one after another, into a fresh folder; the
// milliseconds of the restores and how many databases; -1 when there is no gbak or one fails.
double RestauraBasesPrimeraArrencada(int& parBases)
{
    parBases = 0;
    const QString gbak = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    if (gbak.isEmpty() || !gDarreraPrimera)
        return -1;
    QTemporaryDir copies;
    QStringList fbk;
    QDirIterator it(gDarreraPrimera->path(), {QStringLiteral("*.GDB"), QStringLiteral("*.FDB")}, QDir::Files,
                    QDirIterator::Subdirectories);
    auto gbakFa = [&gbak](const QStringList& parArguments) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(gbak, parArguments + QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA")});
        return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    while (it.hasNext()) {
        const QString bd = it.next();
        const QString copia = copies.filePath(QStringLiteral("%1.fbk").arg(fbk.size()));
        if (!gbakFa({QStringLiteral("-b"), QStringLiteral("-g"), bd, copia}))
            return -1;
        fbk << copia;
    }
    if (fbk.isEmpty())
        return -1;
    QTemporaryDir desti;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < fbk.size(); ++i)
        if (!gbakFa({QStringLiteral("-c"), fbk.at(i), desti.filePath(QStringLiteral("%1.GDB").arg(i))}))
            return -1;
    parBases = int(fbk.size());
    return double(t.nsecsElapsed()) / 1e6;
}

BENCHMARK(BM_ProgramaFinsLogin)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
BENCHMARK(BM_DialegQtNu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
BENCHMARK(BM_PrimeraArrencadaFinsPrincipal)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

double Mediana(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::signal(SIGTERM, Atura);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double login = Mediana(gMostres["login"].ms);
    const double dialeg = Mediana(gMostres["dialeg"].ms);
    std::printf("start to the login window: %.0f ms (RSS %lld kB); bare Qt dialog: %.0f ms (RSS %lld kB); "
                "ratio %.1fx; executable %.1f MB\n",
                login, gMostres["login"].rssKb, dialeg, gMostres["dialeg"].rssKb, dialeg > 0 ? login / dialeg : 0.0,
                double(QFileInfo(kPrograma).size()) / 1e6);
    const double primera = Mediana(gMostres["primera"].ms);
    int bases = 0;
    const double restauracio = gAturat ? -1 : RestauraBasesPrimeraArrencada(bases);
    if (primera > 0 && restauracio > 0 && dialeg > 0)
        std::printf("first start on an empty folder to a usable main window: %.0f ms (RSS %lld kB); floor: bare Qt "
                    "dialog %.0f ms + the engine's restore of the same %d databases %.0f ms = %.0f ms; ratio %.1fx\n",
                    primera, gMostres["primera"].rssKb, dialeg, bases, restauracio, dialeg + restauracio,
                    primera / (dialeg + restauracio));
    else if (primera > 0)
        std::printf("first start on an empty folder to a usable main window: %.0f ms (RSS %lld kB); floor not measured\n",
                    primera, gMostres["primera"].rssKb);
    gDarreraPrimera.reset();
    return gAturat ? 143 : 0;
}
