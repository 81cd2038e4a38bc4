// The program's start: the executable started on an install root that has its databases, until its
// login window shows (offscreen), beside a bare Qt program that shows one dialog (support/DialegNu.cpp);
// each figure is the median of its runs, printed with its ratio, the resident memory of each process at
// that moment and the size of the executable. The window is seen by a small library preloaded into the process
// (support/MarcaFinestra.cpp), which then asks the program to close. It prints figures; it never fails.
#include "Z72.Core.Data.h"
#include "Z72.Util.Secrets.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const QString kPrograma = QStringLiteral(QUORVA_EXECUTABLE);
const QString kMarca = QStringLiteral(QUORVA_BENCH_MARCA);
const QString kDialegNu = QStringLiteral(QUORVA_BENCH_DIALEG);

struct tMostra {
    std::vector<double> ms;
    long long rssKb = -1;
};
std::map<std::string, tMostra> gMostres;

// Starts a program until the window of that object name shows; the milliseconds from the start (-1 on
// failure) and the resident kB the process had then. The program is then left to close.
double Arrenca(const QString& parPrograma, const QStringList& parArguments, const QString& parFinestra,
               long long& parRssKb)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LD_PRELOAD"), kMarca);
    env.insert(QStringLiteral("QUORVA_BENCH_FINESTRA"), parFinestra);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(parPrograma, parArguments);
    QByteArray sortida;
    double ms = -1;
    while (p.waitForReadyRead(120000)) {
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
    return ms;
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

BENCHMARK(BM_ProgramaFinsLogin)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
BENCHMARK(BM_DialegQtNu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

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
    return 0;
}
