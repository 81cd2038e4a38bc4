// The article window's detail page over an article with many document lines: a company of
// QUORVA_BENCH_LINES lines (default 2,000,000; 20,000,000 for the full figure, about a quarter of
// an hour of fill on the two engines) of which QUORVA_BENCH_ARTICLE_LINES (default one in twenty)
// are one article's, on embedded Firebird and on the MariaDB test server (address from the file
// named by QUORVA_TEST_ENV; skipped when absent). Measured in the same run, each
// QUORVA_BENCH_REPEATS times (default 5): the floor, one keyed page read of the article's lines
// (the statement alone, through the article's index); the first page of the operations grid as
// the page opens it; the jump to its last row (Ctrl+End); a filter typed by the user and the
// grid read again; and the explanation of a refused delete of the article. It prints times and
// ratios to the floor; it never fails.
#include "BasesBench.h"
#include "OmpleRapid.h"
#include "KD.Calc.Schema.ValorsInicials.h"
#include "KD.Calc.Schema.h"
#include "KD.Operacions.MantenimentART.Pagines.h"
#include "KD.Operacions.MantenimentART.Dades.h"
#include "KD.Operacions.MantenimentART.Regles.h"
#include "KD.Operacions.MantenimentART_B.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The first letter of this benchmark's MariaDB databases.
const QChar kPrefixMariaDB(u'O');

const int kLinies = EntornBench("QUORVA_BENCH_LINES", 2000000);
const int kLiniesArticle = std::min(EntornBench("QUORVA_BENCH_ARTICLE_LINES", kLinies / 20), kLinies);
const int kRepeticions = EntornBench("QUORVA_BENCH_REPEATS", 5);
constexpr int kArticles = 1000;
const QString kArticle = QStringLiteral("A0000001");

using Rellotge = std::chrono::steady_clock;

double Ms(Rellotge::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Rellotge::now() - t0).count();
}

// The median of the runs of parFeina.
template <class F>
double Mediana(F&& parFeina)
{
    std::vector<double> t;
    for (int i = 0; i < kRepeticions; ++i) {
        const auto t0 = Rellotge::now();
        parFeina();
        t.push_back(Ms(t0));
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

bool Omple(tZ72DadesDeThread& c, bool mysql)
{
    dal::Connection& e = c.ConnexioEmpresa();
    // The lines' triggers, foreign keys and indices are off for the fill and back on after it.
    omplerapid::Taula rapida(e, QStringLiteral("KDLIN"));
    bool ok = rapida.Error().isEmpty();
    // Three channels in turn (orders, delivery notes, invoices): unique keys, one document per 100 lines.
    if (mysql) {
        ok = ok && e.ExecSQL(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_OTALLCOL,A_DESCRIP) SELECT CONCAT('A', LPAD(seq, 7, '0')), "
                                            "CONCAT('A', LPAD(seq, 7, '0')), CONCAT('ARTICULO ', seq) FROM seq_1_to_%1")
                                 .arg(kArticles))
             && e.Commit();
        for (int inici = 1; ok && inici <= kLinies; inici += 1000000) {
            const int fi = std::min(kLinies, inici + 999999);
            ok = e.ExecSQL(QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_FECH_DOC,L_CANTIDAD,"
                                          "L_P_UNIT,L_DTO,L_DTO_GEN,L_TIPO_IVA,L_ST_STOCK) "
                                          "SELECT ELT(1 + MOD(seq, 3), 'C1', 'C2', 'C3'), 'A', 1 + FLOOR(seq / 100), MOD(seq, 100), "
                                          "IF(seq <= %3, 'A0000001', CONCAT('A', LPAD(2 + MOD(seq, %1 - 1), 7, '0'))), "
                                          "DATE_ADD('2026-01-01', INTERVAL MOD(seq, 300) DAY), 1 + MOD(seq, 5), 10, MOD(seq, 20), 5, 1, 1 "
                                          "FROM seq_%4_to_%2")
                               .arg(kArticles)
                               .arg(fi)
                               .arg(kLiniesArticle)
                               .arg(inici))
                 && e.Commit();
        }
    } else {
        ok = ok
             && e.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                         "INSERT INTO KDART (A_CODIGO,A_OTALLCOL,A_DESCRIP) VALUES ('A' || LPAD(:I, 7, '0'), "
                                         "'A' || LPAD(:I, 7, '0'), 'ARTICULO ' || :I); I = I + 1; END END")
                                  .arg(kArticles))
             && e.Commit();
        for (int inici = 1; ok && inici <= kLinies; inici += 1000000) {
            const int fi = std::min(kLinies, inici + 999999);
            ok = e.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = %4; BEGIN WHILE (I <= %1) DO BEGIN "
                                          "INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_FECH_DOC,L_CANTIDAD,"
                                          "L_P_UNIT,L_DTO,L_DTO_GEN,L_TIPO_IVA,L_ST_STOCK) VALUES "
                                          "(DECODE(MOD(:I, 3), 0, 'C1', 1, 'C2', 'C3'), 'A', 1 + :I / 100, MOD(:I, 100), "
                                          "IIF(:I <= %3, 'A0000001', 'A' || LPAD(2 + MOD(:I, %2 - 1), 7, '0')), "
                                          "DATEADD(MOD(:I, 300) DAY TO DATE '2026-01-01'), 1 + MOD(:I, 5), 10, MOD(:I, 20), 5, 1, 1); "
                                          "I = I + 1; END END")
                               .arg(fi)
                               .arg(kArticles)
                               .arg(kLiniesArticle)
                               .arg(inici))
                 && e.Commit();
        }
    }
    if (!ok)
        std::fprintf(stderr, "fill: %s\n", qPrintable(e.LastError().toString()));
    const QString restaurada = rapida.Restaura();
    if (!restaurada.isEmpty()) {
        std::fprintf(stderr, "fill: %s\n", qPrintable(restaurada));
        ok = false;
    }
    c.RefrescaValorsTaulaINI();
    return ok;
}

struct Empresa {
    QString nom;
    void* reservat = nullptr;
    tZ72DadesDeThread* context = nullptr;
};

bool CreaEmpresa(tZ72DadesDeThread& c, bool mysql, const QString& nom)
{
    c.InicialitzaDefinicioTaules(QString(), true);
    c.SetLUsuari(QStringLiteral("X"));
    if (!c.ObraBDComu())
        return false;
    c.EsborraBDEmpresa(QStringLiteral("KD"), QStringLiteral("2026"), QStringLiteral("0001"));
    if (!c.CreaBDEmpresa(QStringLiteral("2026"), QStringLiteral("0001"), false, te_edEstructura | te_edProcessos))
        return false;
    const auto t0 = Rellotge::now();
    const bool ok = Omple(c, mysql);
    std::printf("  %s: filled in %.1f s\n", qPrintable(nom), Ms(t0) / 1000);
    std::fflush(stdout);
    return ok;
}

void Mesura(Empresa& e)
{
    tZ72DadesDeThread* ctx = e.context;
    dal::Connection& c = ctx->ConnexioEmpresa();
    // The floor: one page of the article's lines read by its key, the statement alone.
    const double terra = Mediana([&] {
        dal::Query q(c, QStringLiteral("SELECT L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_FECH_DOC,L_CANTIDAD,L_P_UNIT,L_DTO "
                                       "FROM KDLIN WHERE L_CODIGO = :C {LIMIT(0,51)}"));
        q.SetParam(QStringLiteral("C"), kArticle);
        int n = 0;
        if (q.Open())
            for (; !q.Eof(); q.Next())
                ++n;
        benchmark::DoNotOptimize(n);
    });

    if (qEnvironmentVariableIsSet("QUORVA_BENCH_PROBE")) {
        const QString ops = SQLOperacionsArticle(ctx, kArticle);
        const QString sense = ops.left(ops.indexOf(QStringLiteral("ORDER BY")));
        const QString clau = QStringLiteral(" ORDER BY L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA");
        const QStringList variants = {
            QStringLiteral("SELECT * FROM (") + ops + QStringLiteral(") Q") + clau + QStringLiteral(" {LIMIT(0,51)}"),
            QStringLiteral("SELECT * FROM (") + sense + QStringLiteral(") Q") + clau + QStringLiteral(" {LIMIT(0,51)}"),
            QStringLiteral("SELECT * FROM (") + ops + QStringLiteral(") Q {LIMIT(0,51)}"),
            sense + clau + QStringLiteral(" {LIMIT(0,51)}"),
            QStringLiteral("SELECT * FROM (") + sense + QStringLiteral(") Q ORDER BY L_CANAL DESC, L_SERIE DESC, L_NUM_DOC DESC, L_LINEA DESC {LIMIT(0,51)}"),
        };
        for (int v = 0; v < variants.size(); ++v) {
            const double t = Mediana([&] {
                dal::Query q(c, variants.at(v));
                int n = 0;
                if (q.Open())
                    for (; !q.Eof(); q.Next())
                        ++n;
                else
                    std::printf("   error %s\n", qPrintable(q.LastError().message));
            });
            std::printf("  probe %d: %9.2f ms\n", v, t);
        }
    }
    // The page as the window holds it: the back end on the article.
    QWidget pare;
    auto* codi = new tZ72Edit(&pare);
    codi->setObjectName(QStringLiteral("Codi"));
    codi->CampTaula = QStringLiteral("A_CODIGO");
    tKDARMF_B dades;
    dades.DadesDeThread = ctx;
    dades.ObraTaules();
    codi->setText(kArticle);
    dades.Moure(t40MRM_BuscarCodi, {codi});
    dades.AnysOperacions().InicialitzaDadesAnyAnterior(kArticle);
    tKDPaginaOperacionsArticle pagina;
    pagina.fDades = &dades;
    pagina.resize(1000, 600);
    pagina.show();
    QCoreApplication::processEvents();
    tZ72DBGrid* g = pagina.ReixaOperacionsO;

    const double primera = Mediana([&] {
        g->SetActive(false);
        pagina.ActivaReixaOperacions();
        QCoreApplication::processEvents();
    });
    int files = 0;
    const double darrera = Mediana([&] {
        pagina.ActivaReixaOperacions();
        QKeyEvent fi(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::sendEvent(g->Vista(), &fi);
        QCoreApplication::processEvents();
        files = g->FilaActiva() + 1;
    });
    // What the jump showed: the key of the row it reached, and the rows the grid counts then
    // (the count comes later, as the user scrolls up or asks for it).
    QStringList clauDarrera;
    for (const QVariant& v : g->Model()->ClauFila(g->FilaActiva()))
        clauDarrera << v.toString().trimmed();
    const bool exacte = g->Model()->CompteExacte();
    double compte = 0;
    {
        const auto t0 = Rellotge::now();
        g->Model()->ComptaExacte();
        compte = Ms(t0);
    }
    int i = 0;
    const double filtre = Mediana([&] {
        // Each run a new filter, as a user typing one more condition.
        pagina.PosaFiltreOperacions(QStringLiteral("L_CANTIDAD > %1").arg(i++ % 3));
        QCoreApplication::processEvents();
    });
    pagina.PosaFiltreOperacions(QString());
    int motiu = 0;
    const double explicacio = Mediana([&] { motiu = MotiuNoEsborratArticle(c, kArticle); });
    dades.TancaTaules();

    auto linia = [&](const char* que, double ms) {
        std::printf("  %-16s %-34s %9.2f ms  %8.1fx floor\n", qPrintable(e.nom), que, ms, terra > 0 ? ms / terra : 0.0);
    };
    std::printf("  %-16s %-34s %9.2f ms\n", qPrintable(e.nom), "floor: one keyed page read", terra);
    linia("first page of the operations grid", primera);
    linia("jump to the last row", darrera);
    linia("a filter typed and the grid read", filtre);
    linia("the delete explanation", explicacio);
    linia("the exact count asked after it", compte);
    std::printf("  %-16s last row reached: row %d (key %s), count %s; %d lines in all; explanation text %d\n",
                qPrintable(e.nom), files, qPrintable(clauDarrera.join(u'/')), exacte ? "exact" : "not yet counted",
                g->Model()->rowCount(), motiu);
    if (files == 0)
        std::printf("  %-16s the grid did not open: %s\n", qPrintable(e.nom), qPrintable(g->Model()->LastError().message));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const auto arrel = ArrelBench();
    std::printf("Filling %d document lines, %d of them of article %s (median of %d runs)...\n", kLinies, kLiniesArticle,
                qPrintable(kArticle), kRepeticions);
    const QString motors = qEnvironmentVariable("QUORVA_BENCH_ENGINES", QStringLiteral("FM"));
    // One engine at a time as the program's own: the window and its back end work on the main
    // thread's context.
    for (const bool mysql : {false, true}) {
        if (!motors.contains(mysql ? u'M' : u'F'))
            continue;
        tZ72GLOBInstancia glob;
        glob->SetOnInicialitzaDefinicioTaulesEmpresa(&DefineixTaulesEmpresaVQ);
        glob->OnInicialitzaTaulesEmpresa = &InicialitzaTaulesEmpresaKD;
        tZ72DadesDeThread& c = *glob->ThreadPrincipal;
        if (mysql) {
            const QString ip = IPServidorMariaDBBench(kPrefixMariaDB);
            if (ip.isEmpty())
                continue;
            c.Engine = te_MySql;
            c.IPServidor = ip;
            EsborraBasesMariaDBBench(c.IPServidor, kPrefixMariaDB);
        }
        Empresa e{mysql ? QStringLiteral("MariaDB") : QStringLiteral("FirebirdEmbedded"), nullptr, &c};
        if (!CreaEmpresa(c, mysql, e.nom)) {
            std::fprintf(stderr, "%s company not created\n", qPrintable(e.nom));
            continue;
        }
        Mesura(e);
        c.TancaBDEmpresa();
        if (mysql) {
            c.EsborraBDEmpresa(QStringLiteral("KD"), QStringLiteral("2026"), QStringLiteral("0001"));
            c.TancaBDComu();
            EsborraBasesMariaDBBench(c.IPServidor, kPrefixMariaDB);
        }
    }
    benchmark::Shutdown();
    return 0;
}
