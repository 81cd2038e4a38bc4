// The new fiscal year on a company of each engine (engine 0 embedded Firebird, 2 the MariaDB test
// server, whose address comes from the file named by QUORVA_TEST_ENV):
// - the first closing of a company of QUORVA_BENCH_LINES delivery-note lines (100,000 by
//   default; 1,000,000 for the full size), QUORVA_BENCH_ARTICLES articles (10,000; 100,000),
//   QUORVA_BENCH_RECEIPTS receipts (20,000; 200,000) and QUORVA_BENCH_ATTACHMENTS attachments
//   (5,000; 50,000): seconds and peak memory; its floor, the same tables copied row by row into
//   another empty company through the data layer, 200 rows a commit, without the field rules, in
//   the same run, and the ratio of the two;
// - the second closing after every article and batch changed in the old year, with the delivery
//   notes open and QUORVA_BENCH_BATCHES batches (30,000; 300,000): seconds; its floor, the same
//   articles updated by their key in one transaction.
// The stock lists of the second closing are looked up through hashes (not linear searches), so
// its time grows with the rows, not with their square. It prints figures; it never fails.
#include "support/EmpresaBench.h"

#include "KD.Tractaments.KDCNCI.Proces.h"
#include "Z72.Core.DriverFirebird.h"
#include "Z72.Core.DriverMySQL.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Entorn;
using benchempresa::Rellotge;
using benchempresa::Segons;

// Peak resident memory of the process so far, in megabytes.
double PicMemoriaMB()
{
    // Linux reports this line in kB: "VmHWM: 204800 kB" loses its six-character label, keeps the
    // first word and gives 200. Where the file or the line does not exist the result is 0.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

// The sizes are read from the environment when an object is built. The benchmark builds one and
// uses it for the fill, the update floor and the label, so all three agree.
struct Mides {
    int linies = Entorn("QUORVA_BENCH_LINES", 100000);
    int articles = Entorn("QUORVA_BENCH_ARTICLES", 10000);
    int rebuts = Entorn("QUORVA_BENCH_RECEIPTS", 20000);
    int annexos = Entorn("QUORVA_BENCH_ATTACHMENTS", 5000);
    int partides = Entorn("QUORVA_BENCH_BATCHES", 30000);
};

// Fills the company of the old year (2026).
QString Omple(benchempresa::EmpresaBench& e, const Mides& m)
{
    // Section 1, customer 1 and seller 0 go in first because the articles, lines and receipts
    // below refer to them.
    QString error = e.Executa({QStringLiteral("UPDATE KDINI SET I_EJERCIC=2026, I_TRAZABI='S', I_MULTIALM='N'"),
                               QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"),
                               QStringLiteral("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (1,'GENERAL')"),
                               QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_TARIFA,C_NUM_VEN) VALUES (1,'BAR',1,0)")});
    if (!error.isEmpty())
        return error;
    e.Context().RefrescaValorsTaulaINI();
    // Builds the SQL expression for an article code from a row-number expression. With 10,000
    // articles, row 1 passed as seq-1 gives A0000001, while row 10000 passed as seq wraps round to
    // A0000001. The number stays between 1 and the article count, so lines and batches can name
    // only articles that exist.
    const auto codi = [&](const char* n) {
        return e.mysql ? QStringLiteral("CONCAT('A',LPAD(MOD(%1,%2)+1,7,'0'))").arg(QLatin1String(n)).arg(m.articles)
                       : QStringLiteral("'A'||LPAD(MOD(%1,%2)+1,7,'0')").arg(QLatin1String(n)).arg(m.articles);
    };
    const QString seqM = QStringLiteral("seq");
    const QString seqF = QStringLiteral(":I");
    const auto omple = [&](int n, const QString& camps, const QString& valorsM, const QString& valorsF) {
        return e.OmpleFiles(n, QStringLiteral("INSERT INTO ") + camps + QStringLiteral(" SELECT ") + valorsM,
                            QStringLiteral("INSERT INTO ") + camps + QStringLiteral(" VALUES (") + valorsF + u')');
    };
    const auto article = [&](const QString& i) {
        return codi(i.toLatin1().constData()) + QStringLiteral(",'ART',1,'',10,2");
    };
    error = omple(m.articles, QStringLiteral("KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_UBICACIO,A_EXISTEN,A_P_C_PROM)"),
                  article(QStringLiteral("seq-1")), article(QStringLiteral(":I-1")));
    if (!error.isEmpty())
        return error;
    // The article codes cycle through the catalogue: with the default sizes, 100,000 lines over
    // 10,000 articles give each article ten lines. The DATE literal is valid in both engines, so
    // one text serves both.
    const auto linia = [&](const QString& i) {
        return QStringLiteral("'C2','A',(%1-1)/10+1,MOD(%1-1,10)+1,1,").arg(i) + codi(i.toLatin1().constData())
               + QStringLiteral(",DATE '2026-06-01',1,1,2,0,0,0,0,0");
    };
    error = omple(m.linies,
                  QStringLiteral("KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_CODIGO,L_FECH_DOC,L_NUM_CLI,"
                                 "L_CANTIDAD,L_P_UNIT,L_TIPO_IVA,L_ST_STOCK,L_DTO,L_DTO_GEN,L_DTO_PP)"),
                  linia(seqM), linia(seqF));
    if (!error.isEmpty())
        return error;
    // Odd receipts are fully collected and even ones not at all: number 1 has 10 collected out of
    // 10, number 2 has 0 out of 10. All fall due in January 2027, after the year being closed.
    const auto rebut = [&](const QString& i) {
        return QStringLiteral("'A',%1,DATE '2026-05-01',1,1,'0000',10,MOD(%1,2)*10,1,DATE '2027-01-15','N'").arg(i);
    };
    error = omple(m.rebuts,
                  QStringLiteral("KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_REM_BCO,R_IMP_REC,R_IMP_COB,"
                                 "R_STATUS,R_VEN_REC,R_IMPAGADO)"),
                  rebut(seqM), rebut(seqF));
    if (!error.isEmpty())
        return error;
    // All attachments hang from customer 1 and differ by name: DOC1, DOC2 and so on.
    const auto annex = [&](const QString& i) {
        return QStringLiteral("'KDCLI','1',") + (e.mysql ? QStringLiteral("CONCAT('DOC',%1)") : QStringLiteral("'DOC'||%1")).arg(i)
               + QStringLiteral(",TIMESTAMP '2026-03-01 10:00:00','Una nota de texto de un anexo del cliente'");
    };
    error = omple(m.annexos, QStringLiteral("KDANX (X_TABLA,X_CODIGO,X_NOMBRE,X_FECHA,X_ANEXO)"), annex(seqM), annex(seqF));
    if (!error.isEmpty())
        return error;
    // The batch name carries the row number, so it is never repeated. With the defaults, 30,000
    // batches give three to each of the 10,000 articles.
    const auto partida = [&](const QString& i) {
        return codi(i.toLatin1().constData()) + u',' + (e.mysql ? QStringLiteral("CONCAT('L',%1)") : QStringLiteral("'L'||%1")).arg(i)
               + QStringLiteral(",NULL,5,5");
    };
    return omple(m.partides, QStringLiteral("KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN,Z_EX_INICI)"), partida(seqM),
                 partida(seqF));
}

// The floor: the same tables copied into an empty company of 2030, row by row, 200 a commit.
double Terra(benchempresa::EmpresaBench& e, QString& error)
{
    // Returns the seconds taken, or 0 with the reason in error. The year 2030 keeps this company
    // apart from the old year, 2026, and from 2027, which the closing uses.
    tZ72DadesDeThread& ctx = e.Context();
    dal::Connection nova;
    // The new connection is opened here only if creating the company left it closed.
    if (!ctx.fCreaBDEmpresaSenseTaules(ctx.Identitat().Programa2, QStringLiteral("2030"), ctx.NumEmpresa(), nova)
        || (!nova.Connected() && !nova.Open())) {
        error = QStringLiteral("floor company: ") + nova.LastError().message;
        return 0;
    }
    const auto t0 = Rellotge::now();
    for (const tZ72DefTaula& t : ctx.Taules) {
        if (t.TipusBaseDades != tZ72BD_Empresa)
            continue;
        // The structure of each company table is created, and this counts in the time; rows are
        // copied only for the tables that the closing itself would carry over.
        ctx.CreaTaula(nova, t, te_edEstructura);
        if (!tKDCNCIProces::EsTaulaTraspassable(t.Nom))
            continue;
        // Columns come from the table definition and feed both the SELECT and the INSERT, so
        // position i means the same field in each. Columns with a generated primary key are left
        // out of both.
        QStringList camps, params;
        for (int i = 0; i < t.DefCamps.Count(); ++i)
            if (t.DefCamps.Items(i) && t.DefCamps.Items(i)->Constraints != tcPrimaryKeyGenerator) {
                // The parameter takes its number before the column is appended: the first column
                // pairs with V0, the index used when the values are set. Swapping these two lines
                // would shift every name by one.
                params << QStringLiteral(":V") + QString::number(camps.size());
                camps << t.DefCamps.Items(i)->NomCamp;
            }
        dal::Query q(ctx.ConnexioEmpresa(), QStringLiteral("SELECT ") + camps.join(u',') + QStringLiteral(" FROM ") + t.Nom);
        dal::Query ins(nova, QStringLiteral("INSERT INTO ") + t.Nom + QStringLiteral(" (") + camps.join(u',')
                                 + QStringLiteral(") VALUES (") + params.join(u',') + u')');
        if (!q.Open())
            continue;
        int n = 0;
        nova.StartTransaction();
        for (; !q.Eof(); q.Next()) {
            for (int i = 0; i < camps.size(); ++i)
                ins.SetParam(QStringLiteral("V") + QString::number(i), q.Value(i));
            if (!ins.Exec()) {
                error = t.Nom + QStringLiteral(": ") + ins.LastError().message;
                return 0;
            }
            // A table of 450 rows commits after rows 200 and 400, and the commit after the loop
            // writes the last 50.
            if (++n % 200 == 0) {
                nova.Commit();
                nova.StartTransaction();
            }
        }
        nova.Commit();
    }
    // The clock stops before the clean-up, and the connection is closed before its database is
    // dropped.
    const double s = Segons(t0);
    nova.Close();
    ctx.EsborraBDEmpresa(ctx.Identitat().Programa2, QStringLiteral("2030"), ctx.NumEmpresa());
    return s;
}

void BM_ExerciciSeguent(benchmark::State& state)
{
    benchempresa::EmpresaBench e;
    const QString error = e.Obre(Motor(state.range(0)), u'Y', false);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // The working date is placed at the end of the old year, before anything is filled or closed.
    e.Context().SetDataUsuari(QDateTime(QDate(2026, 12, 30), QTime(0, 0)));
    const Mides m;
    const auto t0 = Rellotge::now();
    QString falla = Omple(e, m);
    if (!falla.isEmpty()) {
        state.SkipWithError(falla.toStdString().c_str());
        return;
    }
    const double omplir = Segons(t0);
    tKDCNCIRespostes r;
    r.Mode = 0;
    r.Existencies = true;
    r.Rebuts = true;
    r.TotsArticles = true;
    r.PressupostosDesDe = QDate(2026, 10, 1);
    double primer = 0, memoria = 0, terra = 0, segon = 0, terraSegon = 0;
    for (auto _ : state) {
        // The peak never goes down, so the difference below is how far the closing raised it above
        // the fill, and 0 if it stayed under that mark. It is read before the floor copy runs,
        // which would otherwise count too.
        const double memoriaAbans = PicMemoriaMB();
        tKDCNCIProces p(e.Context(), r);
        const auto t1 = Rellotge::now();
        if (!p.FerProcesPrimerTancament()) {
            state.SkipWithError(p.Error().toStdString().c_str());
            return;
        }
        primer = Segons(t1);
        memoria = PicMemoriaMB() - memoriaAbans;
        terra = Terra(e, falla);
        if (!falla.isEmpty()) {
            state.SkipWithError(falla.toStdString().c_str());
            return;
        }
        // Every article and batch changes in the old year.
        falla = e.Executa({QStringLiteral("UPDATE KDART SET A_EXISTEN=A_EXISTEN-1"),
                           QStringLiteral("UPDATE KDPAR SET Z_EXISTEN=Z_EXISTEN-1")});
        if (!falla.isEmpty()) {
            state.SkipWithError(falla.toStdString().c_str());
            return;
        }
        // The same answers serve the second closing with only the mode changed. It is set before
        // the process is constructed from them.
        r.Mode = 1;
        tKDCNCIProces s(e.Context(), r);
        const auto t2 = Rellotge::now();
        if (!s.FerSegonTancament()) {
            state.SkipWithError(s.Error().toStdString().c_str());
            return;
        }
        segon = Segons(t2);
        // Its floor: the same articles updated by their key in one transaction.
        dal::Connection& c = e.C();
        const auto t3 = Rellotge::now();
        c.StartTransaction();
        // The column is assigned to itself, so the stock figures stay as they were and the cost is
        // one prepared statement and one key lookup per article. The codes are padded to seven
        // digits, A0000001 onwards, to match those of the fill.
        dal::Query u(c, QStringLiteral("UPDATE KDART SET A_EX_INICI=A_EX_INICI WHERE A_CODIGO=:C"));
        for (int i = 1; i <= m.articles; ++i) {
            u.SetParam(QStringLiteral("C"), QStringLiteral("A%1").arg(i, 7, 10, QLatin1Char('0')));
            u.Exec();
        }
        c.Commit();
        terraSegon = Segons(t3);
        // The next year's company is dropped once all timings are taken.
        e.Context().EsborraBDEmpresa(e.Context().Identitat().Programa2, QStringLiteral("2027"), e.Context().NumEmpresa());
    }
    state.counters["fill_s"] = omplir;
    state.counters["first_s"] = primer;
    state.counters["first_peak_MB"] = memoria;
    state.counters["floor_copy_s"] = terra;
    state.counters["first_over_floor"] = terra > 0 ? primer / terra : 0;
    state.counters["second_s"] = segon;
    state.counters["floor_updates_s"] = terraSegon;
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(m.linies) + " lines, " + std::to_string(m.articles)
                   + " articles, " + std::to_string(m.rebuts) + " receipts, " + std::to_string(m.annexos)
                   + " attachments, " + std::to_string(m.partides) + " batches");
}

void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine");
    b->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL));
}

// A single iteration is required: the closing, the stock changes and the mode switch all alter
// what a second pass would start from. The library's own time includes the floors, so the closings
// are to be read from the counters.
BENCHMARK(BM_ExerciciSeguent)->Apply(Motors)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    // The application object must exist before the benchmarks use Qt, and it lives until they have
    // finished.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
