// The lookups a line makes while it is typed, over a company of 1,000,000 articles
// (QUORVA_BENCH_ROWS sets another number, at least 100,000), on embedded Firebird and on the
// MariaDB test server (address from the file named by QUORVA_TEST_ENV; skipped when absent):
// the article by typed code (article code, lower-case supplier reference typed in upper case,
// additional code), the special price over 100,000 agreements, the quantity scale over 50,000
// scale rows and the promotions over 10,000 promotions. Beside each, its floor: a primary-key read
// of one article row through the same one-row fetch, in the same run, and the ratio of the two.
// Last, the cost of a recipe ten levels deep over 50 recipe articles (5 per level, each using the
// 5 of the next): time and statements, beside as many primary-key reads as it ran statements
// (its floor). It prints figures; it never fails.
#include "FinalBench.h"
#include "BasesBench.h"
#include "KD.Calc.Schema.ValorsInicials.h"
#include "KD.Calc.Schema.h"
#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.Promocions.h"
#include "KD.Defs.Funcions.Vecl1.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Core.ServerSettings.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// Reads the table size from the environment. An unset, non-numeric or too small value gives the
// default, not the nearest allowed number: 99999 yields 1000000. The lower limit matters because
// the fill attaches agreements to article 100000 and promotions up to article 90000 whatever the
// size.
int Articles()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("QUORVA_BENCH_ROWS", &ok);
    return ok && n >= 100000 ? n : 1000000;
}

// One company per engine, filled once for the run.
struct Empresa {
    // Doubles as the first half of each benchmark label ("MariaDB scale"), and main finds the
    // measured times again by that text.
    QString nom;
    std::unique_ptr<tZ72DadesDeThread> propi;  // the MariaDB context (the embedded one is the main one)
    // Not owned here: it points at the main context held by the global instance, or at the object
    // in propi.
    tZ72DadesDeThread* context = nullptr;
    // Covers the row inserts and their commit, not the creation of the database.
    double segonsOmplir = 0;
};

// Temporary root for the whole process, placed in /dev/shm when that exists so the files sit in
// memory rather than on disk. Both statics are set up on the first call, so the path is registered
// with EsborraEnAcabar once, however often the function is called.
QTemporaryDir& Arrel()
{
    static QTemporaryDir arrel(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/quorva-bench-XXXXXX")
                                                                         : QDir::tempPath() + QStringLiteral("/quorva-bench-XXXXXX"));
    static const bool esborrada = (finalbench::EsborraEnAcabar(arrel.path()), true);
    (void)esborrada;
    return arrel;
}

// Hands out the pointer itself by reference, so that Prepara can fill it and Allibera can empty
// it. It is null outside that span.
std::unique_ptr<tZ72GLOBInstancia>& Glob()
{
    static std::unique_ptr<tZ72GLOBInstancia> glob;
    return glob;
}

// Companies in the order they were created successfully. Benchmarks use their first argument as an
// index into this list, and it does not change while they run, so pointers to its elements stay
// valid.
std::vector<Empresa>& Empreses()
{
    static std::vector<Empresa> empreses;
    return empreses;
}

// Fills one company with rows that follow from their number, so the benchmarks can compute a key
// that exists instead of reading one. Article 10 becomes code A0000010, reference r0000010 and
// additional code 8400000000010. Both engine branches must produce the same rows, and Codi must
// keep the same prefixes and widths. After a failed statement, ok skips the remaining ones, the
// commit included.
bool Omple(tZ72DadesDeThread& c, bool mysql)
{
    const int n = Articles();
    dal::Connection& e = c.ConnexioEmpresa();
    bool ok = e.ExecSQL(QStringLiteral("UPDATE KDINI SET I_COD_ADI='S'"));
    if (mysql) {
        // MariaDB's sequence engine, else a recursive row source.
        const QString desde = QStringLiteral("FROM seq_1_to_%1").arg(n);
        const QString art = QStringLiteral("SELECT CONCAT('A', LPAD(seq, 7, '0')), CONCAT('r', LPAD(seq, 7, '0')), "
                                           "CONCAT('ARTICULO ', seq) ");
        // Additional codes go to multiples of ten, which is why the benchmark for that kind of
        // code multiplies its row number by ten.
        ok = ok && e.ExecSQL(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_REF_PROV,A_DESCRIP) ") + art + desde)
             && e.ExecSQL(QStringLiteral("INSERT INTO KDARA (D_CODIGO,D_CODADI) SELECT CONCAT('A', LPAD(seq, 7, '0')), "
                                         "CONCAT('84', LPAD(seq, 11, '0')) FROM seq_1_to_%1 WHERE seq MOD 10 = 0")
                                  .arg(n));
    } else {
        // On Firebird the loop runs inside one EXECUTE BLOCK, so a million inserts cost one
        // statement from the client instead of one round trip per row.
        ok = ok
             && e.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                         "INSERT INTO KDART (A_CODIGO,A_REF_PROV,A_DESCRIP) VALUES ('A' || LPAD(:I, 7, '0'), "
                                         "'r' || LPAD(:I, 7, '0'), 'ARTICULO ' || :I); "
                                         "IF (MOD(:I, 10) = 0) THEN INSERT INTO KDARA (D_CODIGO,D_CODADI) VALUES "
                                         "('A' || LPAD(:I, 7, '0'), '84' || LPAD(:I, 11, '0')); I = I + 1; END END")
                                  .arg(n));
    }
    ok = ok && e.ExecSQL(QStringLiteral("UPDATE KDINI SET I_PREC_ESP='S', I_ART_BAR='S'"));
    // Ten sections, 101 to 110, match the 101 + n mod 10 used both by the section promotions and
    // by the articles the benchmarks build.
    for (int s = 101; s <= 110 && ok; ++s)
        ok = e.ExecSQL(QStringLiteral("INSERT INTO KDSEC (S_NUMERO) VALUES (%1)").arg(s));
    if (mysql) {
        // Agreement n joins article n to customer 1 + n mod 1000, so article 7920 belongs to
        // customer 921. Scale rows come five per article: rows 1 to 5 go to A0000001 with
        // quantities 10, 20, 30, 40 and 50, and 50,000 rows cover articles 1 to 10000. Promotions
        // 1 to 9000 name article n*10, the next 500 a section (50 for each), the last 500 a
        // department from 2 to 9; the scope columns that do not apply stay NULL.
        ok = ok && e.ExecSQL(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_GRUPO) SELECT seq, MOD(seq,10) FROM seq_1_to_1000"))
             && e.ExecSQL(QStringLiteral("INSERT INTO KDAPE (Q_CODIGO,Q_NUM_CLI,Q_PRECIO,Q_DTO) SELECT CONCAT('A', LPAD(seq, 7, '0')), "
                                         "1+MOD(seq,1000), 9.5, 0 FROM seq_1_to_100000"))
             && e.ExecSQL(QStringLiteral("INSERT INTO KDBAR (B_CODIGO,B_PV,B_CANTIDAD,B_PRECIO,B_DTO) SELECT CONCAT('A', LPAD(1+FLOOR((seq-1)/5), 7, '0')), "
                                         "MOD(seq,4), 10*(1+MOD(seq-1,5)), 8, 0 FROM seq_1_to_50000"))
             && e.ExecSQL(QStringLiteral("INSERT INTO KDPRM (O_NOMPRO,O_AMBITO,O_COD_ART,O_COD_SEC,O_COD_DEP,O_P_VENTA1) SELECT "
                                         "CONCAT('PROMO', seq), CASE WHEN seq<=9000 THEN 'A' WHEN seq<=9500 THEN 'S' ELSE 'D' END, "
                                         "CASE WHEN seq<=9000 THEN CONCAT('A', LPAD(seq*10, 7, '0')) END, "
                                         "CASE WHEN seq>9000 AND seq<=9500 THEN 101+MOD(seq,10) END, "
                                         "CASE WHEN seq>9500 THEN 2+MOD(seq,8) END, 9 FROM seq_1_to_10000"));
    } else {
        // The same rows as the MariaDB branch. Here (:I-1)/5 needs no FLOOR, because Firebird
        // divides integers to an integer, while MariaDB's slash gives decimals.
        ok = ok
             && e.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1000) DO BEGIN "
                                         "INSERT INTO KDCLI (C_NUMERO,C_GRUPO) VALUES (:I, MOD(:I,10)); I = I + 1; END END"))
             && e.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 100000) DO BEGIN "
                                         "INSERT INTO KDAPE (Q_CODIGO,Q_NUM_CLI,Q_PRECIO,Q_DTO) VALUES ('A' || LPAD(:I, 7, '0'), "
                                         "1+MOD(:I,1000), 9.5, 0); I = I + 1; END END"))
             && e.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 50000) DO BEGIN "
                                         "INSERT INTO KDBAR (B_CODIGO,B_PV,B_CANTIDAD,B_PRECIO,B_DTO) VALUES "
                                         "('A' || LPAD(1+(:I-1)/5, 7, '0'), MOD(:I,4), 10*(1+MOD(:I-1,5)), 8, 0); I = I + 1; END END"))
             && e.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 10000) DO BEGIN "
                                         "INSERT INTO KDPRM (O_NOMPRO,O_AMBITO,O_COD_ART,O_COD_SEC,O_COD_DEP,O_P_VENTA1) VALUES "
                                         "('PROMO' || :I, IIF(:I<=9000,'A',IIF(:I<=9500,'S','D')), "
                                         "IIF(:I<=9000,'A' || LPAD(:I*10, 7, '0'),NULL), IIF(:I>9000 AND :I<=9500,101+MOD(:I,10),NULL), "
                                         "IIF(:I>9500,2+MOD(:I,8),NULL), 9); I = I + 1; END END"));
    }
    // The recipe: E<level><j>, level 0..9, 5 per level, each using the 5 of the next; level 9
    // uses five plain articles.
    for (int nivell = 0; nivell < 10 && ok; ++nivell)
        for (int j = 1; j <= 5 && ok; ++j)
            ok = e.ExecSQL(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_UBICACIO) VALUES ('E%1%2','00000')").arg(nivell).arg(j));
    // Writes 250 component lines, 25 per level: E01 to E05 each use E11 to E15, and E91 to E95
    // each use A0000001 to A0000005. Since the branches share their components, following each
    // path from E01 down would reach 5^10 = 9,765,625 plain articles, although there are just 50
    // recipes.
    for (int nivell = 0; nivell < 10 && ok; ++nivell)
        for (int j = 1; j <= 5 && ok; ++j) {
            const QString codi = QStringLiteral("E%1%2").arg(nivell).arg(j);
            for (int k = 1; k <= 5 && ok; ++k)
                ok = e.ExecSQL(QStringLiteral("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_CANT_SIM,E_MERMA) VALUES ('%1',%2,'%3',1,0)")
                                   .arg(codi)
                                   .arg(k)
                                   .arg(nivell < 9 ? QStringLiteral("E%1%2").arg(nivell + 1).arg(k) : QStringLiteral("A%1").arg(k, 7, 10, QLatin1Char('0'))));
        }
    // The comparison is on text. Of the rows filled above it reaches A0000001 to A0000005, the
    // ingredients of the last level; the E codes sort after them and get no price.
    ok = ok && e.ExecSQL(QStringLiteral("UPDATE KDART SET A_P_COMPRA=0.01 WHERE A_CODIGO<='A0000005'"));
    // One commit closes the whole fill, so the lookups run against committed rows and a partial
    // fill is not committed.
    ok = ok && e.Commit();
    if (!ok)
        std::fprintf(stderr, "fill: %s\n", qPrintable(e.LastError().toString()));
    // Comes after the commit because the two KDINI updates went straight to the table, behind the
    // back of the context that the lookups receive.
    c.RefrescaValorsTaulaINI();
    return ok;
}

// Opens the common database, creates the company, fills it, and adds it to Empreses as the very
// last step. A failure at any earlier point therefore leaves no entry, and nothing keeps a pointer
// to the context passed in.
bool CreaEmpresa(tZ72DadesDeThread& c, bool mysql, const QString& nom)
{
    c.InicialitzaDefinicioTaules(QString(), true);
    c.SetLUsuari(QStringLiteral("X"));
    if (!c.ObraBDComu()) {
        std::fprintf(stderr, "%s: common database not opened\n", qPrintable(nom));
        return false;
    }
    // Clears a company of the same year and number that may be left over, so that creation starts
    // from nothing. The outcome is not checked here; the creation that follows is.
    c.EsborraBDEmpresa(QStringLiteral("KD"), QStringLiteral("2026"), QStringLiteral("0001"));
    if (!c.CreaBDEmpresa(QStringLiteral("2026"), QStringLiteral("0001"), false, te_edEstructura | te_edProcessos)) {
        std::fprintf(stderr, "%s: company not created: %s\n", qPrintable(nom),
                     qPrintable(c.ConnexioEmpresa().LastError().toString()));
        return false;
    }
    // The clock starts after the creation, so the printed figure is the cost of the rows alone.
    const auto t0 = std::chrono::steady_clock::now();
    if (!Omple(c, mysql)) {
        std::fprintf(stderr, "%s: company not filled\n", qPrintable(nom));
        return false;
    }
    Empresa e;
    e.nom = nom;
    e.context = &c;
    e.segonsOmplir = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // The entry has to be moved, since its unique_ptr member cannot be copied.
    Empreses().push_back(std::move(e));
    return true;
}

// Builds the shared state in a fixed order: root folder, global instance, the two table callbacks,
// then the companies. The callbacks must be in place before the first CreaEmpresa. A Firebird
// failure is printed and MariaDB is still tried.
void Prepara()
{
    SetInstallRoot(Arrel().path());
    Glob() = std::make_unique<tZ72GLOBInstancia>();
    (*Glob())->SetOnInicialitzaDefinicioTaulesEmpresa(&DefineixTaulesEmpresaVQ);
    (*Glob())->OnInicialitzaTaulesEmpresa = &InicialitzaTaulesEmpresaKD;
    if (!CreaEmpresa(*(*Glob())->ThreadPrincipal, false, QStringLiteral("FirebirdEmbedded")))
        std::fprintf(stderr, "Firebird company not created\n");
    const auto env = EntornProves();
    // A missing key reads as an empty string, so without an address the run goes on with the
    // embedded engine alone.
    const QString adreca = env.value(QStringLiteral("QUORVA_TEST_MYSQL"));
    if (adreca.isEmpty())
        return;
    // The second context takes the program's identity from the main one: with it come the
    // company's table declarations, without which the company would be made with no tables.
    auto c = std::make_unique<tZ72DadesDeThread>((*Glob())->ThreadPrincipal->Identitat());
    c->Engine = te_MySql;
    // The process number in front of the address makes the text differ between two runs that are
    // alive at the same time.
    c->IPServidor = ComposaIPServidor(QStringLiteral("B%1#").arg(QCoreApplication::applicationPid()) + adreca,
                                      env.value(QStringLiteral("QUORVA_TEST_MYSQL_USER")),
                                      env.value(QStringLiteral("QUORVA_TEST_MYSQL_PASSWORD")));
    // The reference is taken before the pointer is moved. Moving the unique_ptr changes the owner
    // but not the object's address, so the context pointer stored by CreaEmpresa stays good. If
    // creation fails, c destroys the context on return and no entry refers to it.
    tZ72DadesDeThread& ref = *c;
    if (CreaEmpresa(ref, true, QStringLiteral("MariaDB")))
        Empreses().back().propi = std::move(c);
    else
        std::fprintf(stderr, "MariaDB company not created\n");
}

// Undoes Prepara in reverse. The company is closed before it is erased, and the erase applies to
// an entry that owns its context, because that database lives on a server and would outlast the
// process; the embedded one sits under the temporary root.
void Allibera()
{
    for (Empresa& e : Empreses()) {
        e.context->TancaBDEmpresa();
        if (e.propi) {
            e.context->EsborraBDEmpresa(QStringLiteral("KD"), QStringLiteral("2026"), QStringLiteral("0001"));
            e.context->TancaBDComu();
        }
    }
    // Destroys the second context while the global instance still exists, since it was built from
    // the identity of that instance's main context.
    Empreses().clear();
    Glob().reset();
}

// The company of the engine a benchmark runs on (its first argument); none, with the run marked,
// when that engine is not available.
Empresa* EmpresaDelMotor(benchmark::State& state)
{
    // Callers must return on a null result before entering their loop; the skip mark alone does
    // not stop their code.
    const size_t motor = size_t(state.range(0));
    if (motor >= Empreses().size()) {
        state.SkipWithError("engine not available");
        return nullptr;
    }
    return &Empreses()[motor];
}

// What is typed: 0 the article code, 1 the supplier reference, 2 an additional code.
QString Codi(int tipus, int i)
{
    // Number 42 gives A0000042, R0000042 or 8400000000042. The capital R is deliberate input: the
    // stored reference begins with a small r, so a match has to disregard case.
    switch (tipus) {
    case 0: return QStringLiteral("A%1").arg(i, 7, 10, QLatin1Char('0'));
    case 1: return QStringLiteral("R%1").arg(i, 7, 10, QLatin1Char('0'));
    default: return QStringLiteral("84%1").arg(i, 11, 10, QLatin1Char('0'));
    }
}

void BM_BuscaArticlePerCodi(benchmark::State& state)
{
    const int tipus = int(state.range(1));
    Empresa* empresa = EmpresaDelMotor(state);
    if (!empresa)
        return;
    Empresa& e = *empresa;
    const int n = Articles();
    int i = 0;
    // Successive calls land 7919 numbers apart, so neighbouring rows are not read one after the
    // other. With a million articles, the second call asks for article 7920, or for additional
    // code 8400000079200, that is 10 * (1 + 7919).
    for (auto _ : state) {
        // Spread over the table; additional codes exist for every tenth article.
        const int k = tipus == 2 ? 10 * (1 + (i * 7919) % (n / 10)) : 1 + (i * 7919) % n;
        ++i;
        QString referencia;
        tZ72Opcions fila;
        BuscaArticlePerCodi(Codi(tipus, k), QVariant(), referencia, fila, e.context);
        // An empty row means the lookup missed a key that the fill created. Marking the run as an
        // error keeps its time out of the ratios, where a fast miss would look like a good result.
        if (fila.Count() == 0) {
            state.SkipWithError("article not found");
            return;
        }
    }
    // Indexed by the second argument, in the same order as the cases of Codi. Main searches for
    // these exact words, so a change here drops the line from the final table.
    static const char* const noms[] = {"code", "reference", "additional"};
    state.SetLabel(e.nom.toStdString() + " " + noms[tipus]);
}

// The special price of an article for its customer (an article agreement: ORDEN 1).
void BM_BuscaPreuEspecial(benchmark::State& state)
{
    Empresa* empresa = EmpresaDelMotor(state);
    if (!empresa)
        return;
    Empresa& e = *empresa;
    int i = 0;
    for (auto _ : state) {
        // Stays within 1 to 100000, the articles that have an agreement. The customer passed below
        // repeats the fill's formula, 1 + k mod 1000; any other customer would have no agreement
        // of its own for that article.
        const int k = 1 + (i++ * 7919) % 100000;
        tZ72Opcions article, client;
        article.fPosaValorOpcio(QStringLiteral("A_SECCION"), 101 + k % 10);
        client.fPosaValorOpcio(QStringLiteral("C_GRUPO"), k % 10);
        tZ72ArrayOfVariant fila;
        BuscaPreuEspecial(Codi(0, k), 1 + k % 1000, 1, article, client, fila, e.context);
        if (fila.isEmpty()) {
            state.SkipWithError("special price not found");
            return;
        }
    }
    state.SetLabel(e.nom.toStdString() + " special price");
}

// The quantity scale of an article with five scale rows.
void BM_BuscaPreuBarem(benchmark::State& state)
{
    Empresa* empresa = EmpresaDelMotor(state);
    if (!empresa)
        return;
    Empresa& e = *empresa;
    int i = 0;
    for (auto _ : state) {
        // Articles 1 to 10000 are the ones with scale rows. The 35 passed below falls between the
        // steps of 30 and 40 instead of exactly on one.
        const int k = 1 + (i++ * 7919) % 10000;
        bool hiHa = false;
        tZ72ArrayOfVariant fila;
        BuscaPreuBarem(Codi(0, k), 1, 1, Money::fromInteger(35), hiHa, fila, e.context);
        if (!hiHa) {
            state.SkipWithError("scales not found");
            return;
        }
    }
    state.SetLabel(e.nom.toStdString() + " scale");
}

// The promotions of an article (article, section and department scopes) among 10,000.
void BM_BuscaPromocions(benchmark::State& state)
{
    Empresa* empresa = EmpresaDelMotor(state);
    if (!empresa)
        return;
    Empresa& e = *empresa;
    int i = 0;
    // A fixed day keeps the work the same whenever the benchmark is run.
    const QDate data(2026, 6, 1);
    for (auto _ : state) {
        // Gives multiples of ten from 10 to 90000, each the article of one promotion. As k mod 10
        // is then 0, the section is 101 in each call, and 50 section promotions compete with the
        // article's own.
        const int k = 10 * (1 + (i++ * 7919) % 9000);
        tZ72Opcions article, client;
        article.fPosaValorOpcio(QStringLiteral("A_CODIGO"), Codi(0, k));
        article.fPosaValorOpcio(QStringLiteral("A_SECCION"), 101 + k % 10);
        client.fPosaValorOpcio(QStringLiteral("C_TARIFA"), 1);
        Money preu, dto, senseCarrec;
        bool fora = false;
        QVariant minima;
        if (!BuscaPromocions(article, client, 0, data, Money::fromInteger(10), 0, QString(), false, preu, dto, fora,
                             senseCarrec, minima, e.context)) {
            state.SkipWithError("promotion not found");
            return;
        }
    }
    state.SetLabel(e.nom.toStdString() + " promotions");
}

// The floor: one article row by its primary key through the same one-row fetch.
void BM_LecturaClauPrimaria(benchmark::State& state)
{
    Empresa* empresa = EmpresaDelMotor(state);
    if (!empresa)
        return;
    Empresa& e = *empresa;
    const int n = Articles();
    int i = 0;
    for (auto _ : state) {
        // The same stride and range as the search by article code, so both touch the same rows in
        // the same order and their times can be compared.
        const int k = 1 + (i++ * 7919) % n;
        tZ72Opcions parametres;
        parametres.fPosaValorOpcio(QStringLiteral("C"), Codi(0, k));
        tZ72Opcions fila;
        DonaPrimeraFilaComOpcions(QStringLiteral("SELECT * FROM KDART WHERE A_CODIGO=:C"), parametres,
                                  &e.context->GetConnexioEmpresa(), fila, false);
        if (fila.Count() == 0) {
            state.SkipWithError("article not found");
            return;
        }
    }
    state.SetLabel(e.nom.toStdString() + " primary key");
}

// The second argument is a filler that the floor does not read. Microseconds are part of the
// contract with main, which divides by 1000 to get milliseconds.
BENCHMARK(BM_LecturaClauPrimaria)->Args({0, 0})->Args({1, 0})->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_BuscaArticlePerCodi)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

BENCHMARK(BM_BuscaPreuEspecial)->Args({0})->Args({1})->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_BuscaPreuBarem)->Args({0})->Args({1})->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_BuscaPromocions)->Args({0})->Args({1})->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Collects each benchmark's time per call, to print the ratios to the floor at the end.
class Ratios : public benchmark::ConsoleReporter {
public:
    // Prints as usual, then keeps the time per iteration, in the unit the benchmark was registered
    // with, under its label. A later run with the same label replaces the earlier one. Failed runs
    // are left out, so a missing key means there is no figure to compare.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred && r.iterations > 0)
                temps[r.report_label] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> temps;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("Filling %d articles (every tenth with an additional code) on each engine...\n", Articles());
    // Must come before the benchmarks run, as they find their companies in Empreses and skip
    // themselves if it is empty.
    Prepara();
    for (const Empresa& e : Empreses())
        std::printf("  %s: filled in %.1f s\n", qPrintable(e.nom), e.segonsOmplir);
    Ratios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nBuscaArticlePerCodi per call against a primary-key read of one article (same run):\n");
    for (const Empresa& e : Empreses()) {
        const std::string motor = e.nom.toStdString();
        // Zero stands for no floor, for example when a command-line filter left the primary-key
        // benchmark out. The lines below are then skipped rather than divided by zero.
        const double floor = reporter.temps.count(motor + " primary key") ? reporter.temps[motor + " primary key"] : 0;
        for (const char* tipus : {"code", "reference", "additional", "special price", "scale", "promotions"}) {
            const std::string clau = motor + " " + tipus;
            if (!reporter.temps.count(clau) || floor <= 0)
                continue;
            std::printf("  %-16s %-14s %9.1f us   floor %9.1f us   ratio %.2f\n", motor.c_str(), tipus,
                        reporter.temps[clau], floor, reporter.temps[clau] / floor);
        }
    }
    std::printf("\nRecipe cost ten levels deep (50 recipe articles, 5 per level, each using the 5 of the next):\n");
    for (const Empresa& e : Empreses()) {
        const auto t0 = std::chrono::steady_clock::now();
        // Created inside the timed span and anew for each engine, so its statement count covers
        // this one calculation.
        tKDCostEscandall cost(e.context);
        const Money m = cost.Cost(QStringLiteral("E01"));
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        // Its floor: as many primary-key reads as it ran statements, at this run's time per read.
        const std::string clau = e.nom.toStdString() + " primary key";
        // Turns microseconds per read into milliseconds for the whole: 200 statements at 50 us
        // give a floor of 10 ms. Without a measured floor, the ratio is printed as 0.00.
        const double floor = reporter.temps.count(clau) ? reporter.temps[clau] * cost.Sentencies() / 1000.0 : 0;
        std::printf("  %-16s cost %s  %8.1f ms  %d statements   floor %8.1f ms   ratio %.2f\n", qPrintable(e.nom),
                    qPrintable(MonedaATextAmbPunt(m)), ms, cost.Sentencies(), floor, floor > 0 ? ms / floor : 0.0);
    }
    // Called explicitly because the companies and the global instance are held in statics, which
    // would otherwise be destroyed after main returns, when the QCoreApplication is already gone.
    Allibera();
    benchmark::Shutdown();
    return 0;
}
