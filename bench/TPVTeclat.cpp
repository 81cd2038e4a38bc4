// The keyboard point of sale on embedded Firebird and on the MariaDB test server (address from the
// file named by QUORVA_TEST_ENV; skipped when absent):
// - lines pasted into an empty document from the clipboard text (read, validated as typed,
//   amounts computed again): 500 lines against 10, per line and as a ratio;
// - the pending-documents list filled from 1,000 open documents against 10;
// beside each, its floor in the same run and the ratio: for the paste, the articles of its 500 lines
// read as one set by one statement; for the list, the same open documents read as one set.
// It prints figures; it never fails.
#include "FinalBench.h"
#include "BasesBench.h"
#include "KD.Calc.Schema.ValorsInicials.h"
#include "KD.Calc.Schema.h"
#include "VQ.Operacions.TPC.h"
#include "VQ.Operacions.TPV.Portapapers.h"
#include "VQ.Operacions.TPVPendents.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.ServerSettings.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <utility>

namespace {

// Codes run from A00001 to A00600. A paste must not have more lines than this, or ArticleLinia
// would repeat articles.
constexpr int kArticles = 600;

// One company per engine. A null propi means that the company belongs to the main thread context;
// otherwise propi owns a context of its own, which MotorActiu swaps in while a benchmark runs.
struct Empresa {
    QString nom;
    std::unique_ptr<tZ72DadesDeThread> propi;
    int documents = -1;  // open documents stored now
};

// The directory is in memory when /dev/shm exists. The static flag makes EsborraEnAcabar run once,
// on first use.
QTemporaryDir& Arrel()
{
    static QTemporaryDir arrel(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/quorva-bench-XXXXXX")
                                                                         : QDir::tempPath() + QStringLiteral("/quorva-bench-XXXXXX"));
    static const bool esborrada = (finalbench::EsborraEnAcabar(arrel.path()), true);
    (void)esborrada;
    return arrel;
}

std::unique_ptr<tZ72GLOBInstancia>& Glob()
{
    static std::unique_ptr<tZ72GLOBInstancia> glob;
    return glob;
}

// The position is the engine argument of the benchmarks: 0 Firebird, 1 MariaDB. The list must not
// grow while a benchmark runs, since MotorActiu keeps a pointer to an element.
std::vector<Empresa>& Empreses()
{
    static std::vector<Empresa> empreses;
    return empreses;
}

// Five padded digits, 7 giving A00007, make text order follow number order; the BETWEEN of
// BM_ConjuntArticles relies on it.
QString Codi(int i) { return QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0')); }

// Builds the company on the given context and fills what the benchmarks need. Returns false when
// the common database does not open, the creation fails, or a step from the KDINI update to the
// commit fails.
bool CreaEmpresa(tZ72DadesDeThread& c)
{
    c.InicialitzaDefinicioTaules(QString(), true);
    c.SetLUsuari(QStringLiteral("X"));
    c.SetDataUsuari(QDateTime::currentDateTime());
    if (!c.ObraBDComu())
        return false;
    c.EsborraBDEmpresa(QStringLiteral("KD"), QStringLiteral("2026"), QStringLiteral("0001"));
    if (!c.CreaBDEmpresa(QStringLiteral("2026"), QStringLiteral("0001"), false, te_edEstructura | te_edProcessos))
        return false;
    dal::Connection& e = c.ConnexioEmpresa();
    for (int v = 0; v < 5; ++v)
        e.ExecSQL(QStringLiteral("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE) VALUES (%1,'CAMARERO %1')").arg(v));
    e.ExecSQL(QStringLiteral("INSERT INTO KDSEC (S_NUMERO) VALUES (0)"));
    e.ExecSQL(QStringLiteral("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (100,'COCINA',1)"));
    e.ExecSQL(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_SIS_FACT,C_TARIFA,C_CL_IVA) VALUES (0,9,1,'A')"));
    bool ok = e.ExecSQL(QStringLiteral("UPDATE KDINI SET I_DEC_PREC=2, I_IVA1=21, I_IVA2=10, I_IVA3=4"));
    for (int i = 1; ok && i <= kArticles; ++i) {
        dal::Query q(e, QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) "
                                       "VALUES (:c,:d,100,:t,:p,'')"));
        q.SetParam(QStringLiteral("c"), Codi(i));
        q.SetParam(QStringLiteral("d"), QStringLiteral("ARTICULO %1").arg(i));
        // Article 7 gets VAT type 2 and price 8. TextLinies repeats both formulas, so that a
        // pasted line carries the stored type and price; change them together.
        q.SetParam(QStringLiteral("t"), 1 + i % 3);
        q.SetParam(QStringLiteral("p"), 1 + i % 50);
        ok = q.Exec();
    }
    ok = ok && e.Commit();
    if (!ok)
        std::fprintf(stderr, "fill: %s\n", qPrintable(e.LastError().toString()));
    // KDINI was changed by plain SQL, so the context has to read its values again.
    c.RefrescaValorsTaulaINI();
    return ok;
}

// Firebird goes first and its failure ends the setup: the list stays empty and each benchmark is
// skipped. Without a MariaDB address, or if that company fails, only engine 0 is listed.
void Prepara()
{
    SetInstallRoot(Arrel().path());
    Glob() = std::make_unique<tZ72GLOBInstancia>();
    (*Glob())->SetOnInicialitzaDefinicioTaulesEmpresa(&DefineixTaulesEmpresaVQ);
    (*Glob())->OnInicialitzaTaulesEmpresa = &InicialitzaTaulesEmpresaKD;
    (*Glob())->SetPrograma(QStringLiteral("QUORVA"));
    SetLocalSeparators(u',', u'.');
    if (!CreaEmpresa(*(*Glob())->ThreadPrincipal)) {
        std::fprintf(stderr, "Firebird company not created\n");
        return;
    }
    Empreses().push_back({QStringLiteral("FirebirdEmbedded"), nullptr});
    const auto env = EntornProves();
    const QString adreca = env.value(QStringLiteral("QUORVA_TEST_MYSQL"));
    if (adreca.isEmpty())
        return;
    auto c = std::make_unique<tZ72DadesDeThread>((*Glob())->ThreadPrincipal->Identitat());
    c->Engine = te_MySql;
    // The process number in the prefix, U4321# for process 4321, tells apart runs that go on at
    // the same time.
    c->IPServidor = ComposaIPServidor(QStringLiteral("U%1#").arg(QCoreApplication::applicationPid()) + adreca,
                                      env.value(QStringLiteral("QUORVA_TEST_MYSQL_USER")),
                                      env.value(QStringLiteral("QUORVA_TEST_MYSQL_PASSWORD")));
    if (!CreaEmpresa(*c)) {
        std::fprintf(stderr, "MariaDB company not created\n");
        return;
    }
    Empreses().push_back({QStringLiteral("MariaDB"), std::move(c)});
}

// Makes the company of the first argument the current one for the life of the object. The
// connections are reached through ThreadPrincipal, so swapping that pointer changes the engine.
// Declare it before any query or document: locals are destroyed in reverse order, and those must
// go before the context is swapped back.
class MotorActiu {
public:
    explicit MotorActiu(benchmark::State& state)
    {
        const size_t motor = size_t(state.range(0));
        // With only Firebird listed, engine 1 stops here. fEmpresa stays null, and the caller must
        // test it and return.
        if (motor >= Empreses().size()) {
            state.SkipWithError("engine not available");
            return;
        }
        fEmpresa = &Empreses()[motor];
        // After the swap propi holds the Firebird context, so it is still not null and the
        // destructor knows that it has to swap back.
        if (fEmpresa->propi)
            std::swap((*Glob())->ThreadPrincipal, fEmpresa->propi);
    }
    ~MotorActiu()
    {
        if (fEmpresa && fEmpresa->propi)
            std::swap((*Glob())->ThreadPrincipal, fEmpresa->propi);
    }
    Empresa* fEmpresa = nullptr;
};

// The article of each of n pasted lines.
int ArticleLinia(int i) { return 1 + (i * 7) % kArticles; }

// The clipboard text of n lines of articles in three VAT bands.
QByteArray TextLinies(int n)
{
    QList<QStringList> l;
    for (int i = 0; i < n; ++i) {
        const int a = ArticleLinia(i);
        // The fields go by position, so the empty ones must stay. Section 100 is the one
        // CreaEmpresa stores; article 8 gives type 3 and price 9.
        l.append({Codi(a), QStringLiteral("ARTICULO %1").arg(a), QString(), QString::number(1 + a % 3), QString(),
                  QStringLiteral("2"), MonedaAText(Money::fromInteger(1 + a % 50)), QString(), QStringLiteral("100"),
                  QString(), QString(), QString()});
    }
    return SerialitzaLiniesTPV(l);
}

void BM_Pega(benchmark::State& state)
{
    MotorActiu motor(state);
    if (!motor.fEmpresa)
        return;
    const int n = int(state.range(1));
    const QByteArray text = TextLinies(n);
    for (auto _ : state) {
        // A new grid and document each time, so that every paste starts empty; their setup is part
        // of the time. The grid is declared first because dades points to it and must be destroyed
        // before it.
        tVQReixaMemoria reixa(14, 1);
        tVQTPC_Dades dades;
        dades.Reixa = &reixa;
        dades.fModus = moTactilExecucio;
        dades.ObraTaules();
        const auto linies = LlegeixLiniesTPV(text);
        const QList<bool> fets = PegaLiniesTPV(dades, *linies, 0, false);
        if (fets.count(true) != n) {
            state.SkipWithError("lines refused");
            return;
        }
    }
    // The label is the key that main looks up, as in "MariaDB paste 500"; changing it here alone
    // leaves a zero in the summary.
    state.SetLabel(motor.fEmpresa->nom.toStdString() + " paste " + std::to_string(n));
}

// Leaves exactly n open documents of one line each in the active company, which must be e. The
// library may call a benchmark several times while it looks for the number of iterations; the
// stored count spares a refill each time.
bool OmpleDocuments(Empresa& e, int n)
{
    if (e.documents == n)
        return true;
    dal::Connection& c = GLOB().ThreadPrincipal->ConnexioEmpresa();
    bool ok = c.ExecSQL(QStringLiteral("DELETE FROM KDTPL")) && c.ExecSQL(QStringLiteral("DELETE FROM KDTPV"));
    // Numbers run from 1 to n without gaps, as BM_ClauPrimaria needs. Document 250 gets table 50,
    // salesperson 0 and total 80.
    for (int i = 1; ok && i <= n; ++i) {
        ok = c.ExecSQL(QStringLiteral("INSERT INTO KDTPV (V_NUM_CAP,V_TIP_DOC,V_ESTADO,V_MESA,V_CLIENTE,V_VEN_CAM,V_TOTAL,"
                                      "V_NUM_DOC) VALUES (%1,'T',' ',%2,0,%3,%4,0)")
                           .arg(i)
                           .arg(i % 200)
                           .arg(i % 5)
                           .arg(10 + i % 90))
             && c.ExecSQL(QStringLiteral("INSERT INTO KDTPL (V_NUM_CAP,V_LINEA,V_CODIGO,V_DESCRIP,V_TIPO_IVA,V_DTO,"
                                         "V_CANTIDAD,V_P_UNIT,V_SECCION,V_IMP_COM,V_IMP_BEN) VALUES (%1,1,'A00001','X',1,0,1,"
                                         "10,100,0,0)")
                              .arg(i));
    }
    ok = ok && c.Commit();
    if (ok)
        e.documents = n;
    else
        std::fprintf(stderr, "documents: %s\n", qPrintable(c.LastError().toString()));
    return ok;
}

void BM_Pendents(benchmark::State& state)
{
    MotorActiu motor(state);
    if (!motor.fEmpresa)
        return;
    const int n = int(state.range(1));
    if (!OmpleDocuments(*motor.fEmpresa, n)) {
        state.SkipWithError("documents not stored");
        return;
    }
    for (auto _ : state) {
        QString titol;
        Money suma;
        const auto files = tVQTPC_DocumentsPendents::Carrega(false, 0, titol, suma);
        if (files.size() != n) {
            state.SkipWithError("wrong list");
            return;
        }
    }
    state.SetLabel(motor.fEmpresa->nom.toStdString() + " pending " + std::to_string(n));
}

void BM_ClauPrimaria(benchmark::State& state)
{
    MotorActiu motor(state);
    if (!motor.fEmpresa)
        return;
    if (!OmpleDocuments(*motor.fEmpresa, 10)) {
        state.SkipWithError("documents not stored");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        tVQTPC_B_DadesDocumentAparcat d;
        // Goes round keys 1 to 10, the numbers that OmpleDocuments stores for a count of 10.
        if (!tVQTPC_B::CarregaDocumentSegonsID(1 + (i++ % 10), d)) {
            state.SkipWithError("document not found");
            return;
        }
    }
    state.SetLabel(motor.fEmpresa->nom.toStdString() + " primary key");
}

// The floor of a paste: the articles of its n lines read as one set, by one statement over the
// range of codes they span (an IN list of 500 codes is slower on Firebird than the whole range).
void BM_ConjuntArticles(benchmark::State& state)
{
    MotorActiu motor(state);
    if (!motor.fEmpresa)
        return;
    const int n = int(state.range(1));
    QString primer = Codi(ArticleLinia(0)), darrer = primer;
    for (int i = 1; i < n; ++i) {
        primer = std::min(primer, Codi(ArticleLinia(i)));
        darrer = std::max(darrer, Codi(ArticleLinia(i)));
    }
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(),
                 QStringLiteral("SELECT A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1 FROM KDART WHERE A_CODIGO "
                                "BETWEEN :a AND :b"));
    q.SetParam(QStringLiteral("a"), primer);
    q.SetParam(QStringLiteral("b"), darrer);
    for (auto _ : state) {
        int files = 0;
        for (q.Open(); !q.Eof(); q.Next())
            files += q.Value(0).isNull() ? 0 : 1;
        q.Close();
        if (files < n) {
            state.SkipWithError("articles missing");
            return;
        }
    }
    state.SetLabel(motor.fEmpresa->nom.toStdString() + " set " + std::to_string(n));
}

// The floor of the pending list: its n open documents read as one set, by one bare statement.
void BM_ConjuntDocuments(benchmark::State& state)
{
    MotorActiu motor(state);
    if (!motor.fEmpresa)
        return;
    const int n = int(state.range(1));
    if (!OmpleDocuments(*motor.fEmpresa, n)) {
        state.SkipWithError("documents not stored");
        return;
    }
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(),
                 QStringLiteral("SELECT V_NUM_CAP,V_MESA,V_NOMBRE,V_TOTAL,V_NUM_DOC,V_VEN_CAM,V_ESTADO,V_TIP_DOC FROM KDTPV"));
    for (auto _ : state) {
        int files = 0;
        for (q.Open(); !q.Eof(); q.Next())
            files += q.Value(0).isNull() ? 0 : 1;
        q.Close();
        if (files != n) {
            state.SkipWithError("wrong documents");
            return;
        }
    }
    state.SetLabel(motor.fEmpresa->nom.toStdString() + " documents " + std::to_string(n));
}

BENCHMARK(BM_ClauPrimaria)->Args({0, 0})->Args({1, 0})->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_ConjuntArticles)->Args({0, 500})->Args({1, 500})->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_Pega)->ArgsProduct({{0, 1}, {10, 500}})->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(BM_Pendents)->ArgsProduct({{0, 1}, {10, 1000}})->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ConjuntDocuments)->Args({0, 1000})->Args({1, 1000})->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// Prints as the console reporter does and also keeps the time of each label, so that main can
// divide the figures of different benchmarks.
class Ratios : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Failed runs leave no entry. Times are kept in microseconds, 2.5 ms becoming 2500; a unit
        // other than milliseconds is taken as microseconds, so register benchmarks in one of these
        // two.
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
    Prepara();
    Ratios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A benchmark left out by a filter or skipped gives 0 without adding a map entry, and the
    // ratios below print 0 instead of dividing by it.
    auto temps = [&](const std::string& clau) { return reporter.temps.count(clau) ? reporter.temps[clau] : 0.0; };
    std::printf("\nFloors in the same run: the paste's 500 articles read as one set; the list's 1,000 open documents "
                "read as one set (a primary-key read of one document beside them).\n");
    for (const Empresa& e : Empreses()) {
        const std::string m = e.nom.toStdString();
        const double clau = temps(m + " primary key"), conjunt = temps(m + " set 500"),
                     documents = temps(m + " documents 1000");
        const double p10 = temps(m + " paste 10"), p500 = temps(m + " paste 500");
        const double l10 = temps(m + " pending 10"), l1000 = temps(m + " pending 1000");
        // Microseconds over 500 lines and over 1000 give milliseconds a line: 50,000 us is 50 ms,
        // or 0.1 ms a line.
        std::printf("  %-16s paste 500 lines %9.2f ms (%.3f ms a line)   10 lines %8.2f ms   ratio %6.1f   floor %7.1f us   "
                    "x floor %.1f\n",
                    m.c_str(), p500 / 1000.0, p500 / 500000.0, p10 / 1000.0, p10 > 0 ? p500 / p10 : 0.0, conjunt,
                    conjunt > 0 ? p500 / conjunt : 0.0);
        std::printf("  %-16s pending 1,000 docs %7.2f ms   10 docs %8.2f ms   ratio %6.1f   floor %7.1f us   x floor %.1f   "
                    "(primary key %.1f us)\n",
                    m.c_str(), l1000 / 1000.0, l10 / 1000.0, l10 > 0 ? l1000 / l10 : 0.0, documents,
                    documents > 0 ? l1000 / documents : 0.0, clau);
    }
    // The swaps are undone by now, so each company is closed through its own context. Only a
    // company with a context in propi is also deleted, after it is closed.
    for (Empresa& e : Empreses()) {
        tZ72DadesDeThread& c = e.propi ? *e.propi : *(*Glob())->ThreadPrincipal;
        c.TancaBDEmpresa();
        if (e.propi) {
            c.EsborraBDEmpresa(QStringLiteral("KD"), QStringLiteral("2026"), QStringLiteral("0001"));
            c.TancaBDComu();
        }
    }
    // The extra contexts go before the global instance, whose main context gave them their
    // identity.
    Empreses().clear();
    Glob().reset();
    benchmark::Shutdown();
    return 0;
}
