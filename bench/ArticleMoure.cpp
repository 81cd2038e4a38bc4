// The article window's moves over a company with every article option on: QUORVA_BENCH_ARTICLES
// articles (default 5,000) with descriptions, scales and additional codes, and
// QUORVA_BENCH_LINES document lines (default 200,000) spread over them, on embedded Firebird and
// on the MariaDB test server (address from the file named by QUORVA_TEST_ENV; skipped when
// absent). Measured in the same run: QUORVA_BENCH_MOVES (default 200) "next" moves of the article back end
// loading every view a move loads (informative grid with the last stock date, descriptions,
// the options tab's seven grids) against as many plain moves of the framework's record back end
// on the same table, and the all-variants stock summary of a base code with
// QUORVA_BENCH_VARIANTS size/colour variants (default 500). It prints times and ratios; it never
// fails.
#include "BasesBench.h"
#include "KD.Calc.Schema.ValorsInicials.h"
#include "KD.Calc.Schema.h"
#include "KD.Operacions.MantenimentART.Dades.h"
#include "KD.Operacions.MantenimentART_B.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.MantenimentR_B.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// The first letter of this benchmark's MariaDB databases.
const QChar kPrefixMariaDB(u'M');

// kArticles is the modulus that spreads the document lines and kMoviments divides the per-move
// times, so both need to be at least 1. With the defaults each article gets 200,000 / 5,000 = 40
// lines.
const int kArticles = EntornBench("QUORVA_BENCH_ARTICLES", 5000);
const int kLinies = EntornBench("QUORVA_BENCH_LINES", 200000);
const int kMoviments = EntornBench("QUORVA_BENCH_MOVES", 200);
const int kVariants = EntornBench("QUORVA_BENCH_VARIANTS", 500);

// Uses the steady clock, so a change of the system time during a long fill does not distort the
// figure.
double Segons(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Turns the article options on and fills the tables with the same rows on both engines: MariaDB
// selects from its seq_1_to_N sequence tables, Firebird loops in EXECUTE BLOCK. A change to one
// branch has to be made in the other, or the engines are no longer comparable. The first statement
// that fails stops the rest through ok, and its error goes to stderr.
bool Omple(tZ72DadesDeThread& c, bool mysql)
{
    dal::Connection& e = c.ConnexioEmpresa();
    bool ok = e.ExecSQL(QStringLiteral("UPDATE KDINI SET I_IDIOMAS='S', I_MULTILIN='S', I_ART_BAR='S', I_COD_ADI='S', "
                                       "I_NUM_FAB='S', I_TRAZABI='S', I_MULTIALM='S', I_PREC_ESP='S', I_SEC_ADI='S', "
                                       "I_TALL_COL='S', I_OTALL='S|M|L', I_OCOL='AZUL|ROJO'"));
    if (mysql) {
        ok = ok && e.ExecSQL(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_OTALLCOL,A_DESCRIP,A_EXISTEN) SELECT CONCAT('A', LPAD(seq, 7, '0')), "
                                            "CONCAT('A', LPAD(seq, 7, '0')), CONCAT('ARTICULO ', seq), MOD(seq, 50) FROM seq_1_to_%1")
                                 .arg(kArticles))
             && e.ExecSQL(QStringLiteral("INSERT INTO KDDMM (K_CODIGO,K_LINEA,K_DESCRIP) SELECT CONCAT('A', LPAD(seq, 7, '0')), 1, "
                                         "'PRIMERA LINEA' FROM seq_1_to_%1").arg(kArticles))
             && e.ExecSQL(QStringLiteral("INSERT INTO KDDMM (K_CODIGO,K_LINEA,K_DESCRIP) SELECT CONCAT('A', LPAD(seq, 7, '0')), 2, "
                                         "'SEGUNDA LINEA' FROM seq_1_to_%1").arg(kArticles))
             && e.ExecSQL(QStringLiteral("INSERT INTO KDBAR (B_CODIGO,B_PV,B_CANTIDAD,B_PRECIO,B_DTO) SELECT CONCAT('A', LPAD(seq, 7, '0')), "
                                         "1, 10, 5, 0 FROM seq_1_to_%1 WHERE seq MOD 10 = 0").arg(kArticles))
             && e.ExecSQL(QStringLiteral("INSERT INTO KDARA (D_CODIGO,D_CODADI) SELECT CONCAT('A', LPAD(seq, 7, '0')), "
                                         "CONCAT('84', LPAD(seq, 11, '0')) FROM seq_1_to_%1 WHERE seq MOD 10 = 0").arg(kArticles))
             && e.ExecSQL(QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_FECH_DOC,L_CANTIDAD,L_ST_STOCK) "
                                         "SELECT 'C2', 'A', 1 + FLOOR(seq / 100), MOD(seq, 100), CONCAT('A', LPAD(1 + MOD(seq, %1), 7, '0')), "
                                         "DATE_ADD('2026-01-01', INTERVAL MOD(seq, 300) DAY), 1, 1 FROM seq_1_to_%2")
                                  .arg(kArticles)
                                  .arg(kLinies))
             && e.ExecSQL(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_OTALLCOL,A_EXISTEN) SELECT CONCAT('VB ', LPAD(1 + FLOOR((seq-1)/10), 3, '0'), ' ', "
                                         "LPAD(1 + MOD(seq-1, 10), 2, '0')), CONCAT('VB$', seq), 1 FROM seq_1_to_%1").arg(kVariants));
    } else {
        ok = ok
             && e.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE C VARCHAR(13); BEGIN WHILE (I <= %1) DO BEGIN "
                                         "C = 'A' || LPAD(:I, 7, '0'); "
                                         "INSERT INTO KDART (A_CODIGO,A_OTALLCOL,A_DESCRIP,A_EXISTEN) VALUES (:C, :C, 'ARTICULO ' || :I, MOD(:I, 50)); "
                                         "INSERT INTO KDDMM (K_CODIGO,K_LINEA,K_DESCRIP) VALUES (:C, 1, 'PRIMERA LINEA'); "
                                         "INSERT INTO KDDMM (K_CODIGO,K_LINEA,K_DESCRIP) VALUES (:C, 2, 'SEGUNDA LINEA'); "
                                         "IF (MOD(:I, 10) = 0) THEN BEGIN "
                                         "INSERT INTO KDBAR (B_CODIGO,B_PV,B_CANTIDAD,B_PRECIO,B_DTO) VALUES (:C, 1, 10, 5, 0); "
                                         "INSERT INTO KDARA (D_CODIGO,D_CODADI) VALUES (:C, '84' || LPAD(:I, 11, '0')); END "
                                         "I = I + 1; END END")
                                  .arg(kArticles))
             && e.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                         "INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_FECH_DOC,L_CANTIDAD,L_ST_STOCK) VALUES "
                                         "('C2', 'A', 1 + :I / 100, MOD(:I, 100), 'A' || LPAD(1 + MOD(:I, %2), 7, '0'), "
                                         "DATEADD(MOD(:I, 300) DAY TO DATE '2026-01-01'), 1, 1); I = I + 1; END END")
                                  .arg(kLinies)
                                  .arg(kArticles))
             && e.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                         "INSERT INTO KDART (A_CODIGO,A_OTALLCOL,A_EXISTEN) VALUES ('VB ' || LPAD(1 + (:I-1)/10, 3, '0') || ' ' || "
                                         "LPAD(1 + MOD(:I-1, 10), 2, '0'), 'VB$' || :I, 1); I = I + 1; END END")
                                  .arg(kVariants));
    }
    // Reached with ok still true only when every statement above succeeded; otherwise the commit
    // is skipped.
    ok = ok && e.Commit();
    if (!ok)
        std::fprintf(stderr, "fill: %s\n", qPrintable(e.LastError().toString()));
    // KDINI was changed by plain SQL, behind the context's back, so its INI values are refreshed
    // before anything is measured with the options on.
    c.RefrescaValorsTaulaINI();
    return ok;
}

// A filled company ready to measure. context is the pointer to use; propi owns that same object
// for MariaDB and is null for Firebird, whose context belongs to the global instance. The cleanup
// in main tells the two cases apart by propi.
struct Empresa {
    QString nom;
    std::unique_ptr<tZ72DadesDeThread> propi;
    tZ72DadesDeThread* context = nullptr;
};

// Creates and fills company 0001 on the engine already set in c, so Engine and IPServidor have to
// be assigned before the call. The table definitions and the user come first, then the common
// database, then the company. A false return means that the company must not be measured.
bool CreaEmpresa(tZ72DadesDeThread& c, bool mysql, const QString& nom)
{
    c.InicialitzaDefinicioTaules(QString(), true);
    c.SetLUsuari(QStringLiteral("X"));
    if (!c.ObraBDComu())
        return false;
    // Drops a company of the same key left by an earlier run, so that the fill does not meet its
    // rows.
    c.EsborraBDEmpresa(QStringLiteral("KD"), QStringLiteral("2026"), QStringLiteral("0001"));
    if (!c.CreaBDEmpresa(QStringLiteral("2026"), QStringLiteral("0001"), false, te_edEstructura | te_edProcessos))
        return false;
    // The clock starts after the databases are created: the printed time is the fill alone, and it
    // is printed even when the fill failed.
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = Omple(c, mysql);
    std::printf("  %s: filled in %.1f s\n", qPrintable(nom), Segons(t0));
    std::fflush(stdout);
    return ok;
}

// The window's views as a move loads them.
struct Vistes {
    // Parent of the views, directly or through the page control, so it deletes them; llista holds
    // plain pointers to them and must not be used after it.
    QWidget pare;
    tZ72LlistaObjectes llista;
    Vistes()
    {
        // Has to stay the first in the list: Mesura takes llista.first() as the only view of the
        // plain moves.
        auto* codi = new tZ72Edit(&pare);
        codi->setObjectName(QStringLiteral("Codi"));
        codi->CampTaula = QStringLiteral("A_CODIGO");
        llista << codi;
        auto* informativa = new tZ72StringGrid(&pare);
        informativa->setObjectName(QStringLiteral("ReixaInformativa"));
        informativa->SetColCount(2);
        informativa->SetRowCount(8);
        // Column 1 shows one field per row and column 0 none: row 5 is A_P_VENTA1, and row 6 has
        // no field. The row indexes camps directly, so the array needs as many entries as
        // SetRowCount gives rows, eight here.
        informativa->OnObtePropietatsCelda = [](tZ72GridAbstracte*, int col, int row, tZ72GridPropietatsCelda& p) {
            static const char* const camps[] = {"A_EXISTEN", "A_ENT_ANU", "A_SAL_ANU", "A_P_C_PROM", "A_P_COMPRA", "A_P_VENTA1", "", "A_UBICACIO"};
            p.CampTaula = col == 1 ? QString::fromLatin1(camps[row]) : QString();
        };
        llista << informativa;
        auto* memo = new tZ72Memo(&pare);
        memo->setObjectName(QStringLiteral("MemoMultilinia"));
        llista << memo;
        auto* pagines = new tZ72Pagecontrol(&pare);
        pagines->setObjectName(QStringLiteral("PageControl"));
        // Created without a parent because addTab hands it to the page control. It is then made
        // the current page, so the moves run with the options tab open.
        auto* opcions = new QWidget;
        opcions->setObjectName(QStringLiteral("HojaOpciones"));
        pagines->addTab(opcions, QStringLiteral("Opciones"));
        pagines->setCurrentWidget(opcions);
        llista << pagines;
        // Grid names with the field of each column, in column order. An empty list leaves that
        // grid with no field in any column.
        const std::pair<const char*, QStringList> reixes[] = {
            {"ReixaPreusEspecials", {}},
            {"ReixaBarems", {"B_PV", "B_CANTIDAD", "B_PRECIO", "B_DTO"}},
            {"ReixaCodisAddicionals", {"D_CODADI"}},
            {"ReixaSeccionsAddicionals", {}},
            {"ReixaNumerosFabricacio", {"D_NUMFAB"}},
            {"ReixaPartides", {"Z_PARTIDA", "Z_FECHA", "Z_EXISTEN"}},
            {"ReixaMultimagatzem", {"Y_ALMACEN", "Y_ENT_ANU", "Y_SAL_ANU", "Y_EXISTEN"}},
        };
        for (const auto& [nom, camps] : reixes) {
            auto* g = new tZ72StringGrid(&pare);
            g->setObjectName(QString::fromLatin1(nom));
            // At least six columns, even with fewer fields: ReixaBarems has four, so its columns 4
            // and 5 get an empty field name from the callback below.
            g->SetColCount(qMax(6, int(camps.size())));
            g->SetRowCount(5);
            // camps is captured by copy because the grid calls this long after reixes has gone out
            // of scope.
            g->OnObtePropietatsCelda = [camps](tZ72GridAbstracte*, int col, int, tZ72GridPropietatsCelda& p) {
                p.CampTaula = col < camps.size() ? camps.at(col) : QString();
                p.Visible = true;
            };
            llista << g;
        }
    }
};

// Times kMoviments "next" moves on either back end; being a template, it calls the methods of each
// one's own type. Opening and closing the tables stay outside the measured time.
template <class B>
double Mou(B& dades, const tZ72LlistaObjectes& llista)
{
    dades.ObraTaules();
    // Stands on the first record before the clock starts, so the first load is not counted.
    dades.Moure(t40MRM_Primer, llista);
    const auto t0 = std::chrono::steady_clock::now();
    // A "next" that returns false, as at the end of the table, goes back to the first record, and
    // that turn then costs two calls. The default 200 moves are far fewer than the 5,500 articles
    // filled.
    for (int i = 0; i < kMoviments; ++i)
        if (!dades.Moure(t40MRM_Seguent, llista))
            dades.Moure(t40MRM_Primer, llista);
    const double s = Segons(t0);
    dades.TancaTaules();
    return s;
}

void Mesura(Empresa& e)
{
    Vistes vistes;
    // The plain back end loads only the code field, so the ratio shows what the article's own
    // views and queries add to a move.
    tZ72LlistaObjectes nomesCodi{vistes.llista.first()};
    TZ72MANTRF_B pla;
    // The framework's back end is told its table here, and both back ends need their context
    // before Mou opens the tables.
    pla.NomTaula = QStringLiteral("KDART");
    pla.DadesDeThread = e.context;
    tKDARMF_B article;
    article.DadesDeThread = e.context;
    const double tPla = Mou(pla, nomesCodi);
    const double tArticle = Mou(article, vistes.llista);
    std::printf("  %-16s %d moves: article back end %8.2f s (%7.2f ms each), framework %8.2f s (%7.2f ms each), ratio %.2f\n",
                qPrintable(e.nom), kMoviments, tArticle, 1000 * tArticle / kMoviments, tPla, 1000 * tPla / kMoviments,
                tPla > 0 ? tArticle / tPla : 0.0);
    dal::Connection& c = e.context->ConnexioEmpresa();
    // Each summary is run 20 times and the mean is reported, since a single one may be too short
    // to time well.
    const int repeticions = 20;
    const auto t0 = std::chrono::steady_clock::now();
    Money existencies;
    // With true the summary covers the variants that share the base of VB 001 01; the loop further
    // down passes false for that one article. The stock of the last run is kept to be printed
    // beside the time.
    for (int i = 0; i < repeticions; ++i)
        existencies = ValorsStockArticle(c, QStringLiteral("VB 001 01"), true)[28];
    const double tResum = Segons(t0) / repeticions;
    const auto t1 = std::chrono::steady_clock::now();
    for (int i = 0; i < repeticions; ++i)
        ValorsStockArticle(c, QStringLiteral("VB 001 01"), false);
    const double tUn = Segons(t1) / repeticions;
    std::printf("  %-16s all-variants summary of %d variants: %8.2f ms (stock %s), one article %6.2f ms, ratio %.2f\n",
                qPrintable(e.nom), kVariants, 1000 * tResum, qPrintable(MonedaATextAmbPunt(existencies)), 1000 * tUn,
                tUn > 0 ? tResum / tUn : 0.0);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    // Has to be set before QApplication is constructed, which is when Qt picks its platform; the
    // widgets then need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Declared before the global instance, so it is destroyed after it and after every context
    // that worked under it.
    const auto arrel = ArrelBench();
    std::vector<Empresa> empreses;
    {
        tZ72GLOBInstancia glob;
        // Both hooks are in place before the first CreaEmpresa, which is where the company's
        // tables are defined and created.
        glob->SetOnInicialitzaDefinicioTaulesEmpresa(&DefineixTaulesEmpresaVQ);
        glob->OnInicialitzaTaulesEmpresa = &InicialitzaTaulesEmpresaKD;
        std::printf("Filling %d articles with every option on, %d document lines and a base of %d variants...\n", kArticles,
                    kLinies, kVariants);
        // Firebird runs on the main thread's own context, hence the null owner. If it fails, it is
        // left out of the list and MariaDB is still tried.
        if (CreaEmpresa(*glob->ThreadPrincipal, false, QStringLiteral("FirebirdEmbedded")))
            empreses.push_back({QStringLiteral("FirebirdEmbedded"), nullptr, glob->ThreadPrincipal.get()});
        const QString ip = IPServidorMariaDBBench(kPrefixMariaDB);
        if (!ip.isEmpty()) {
            // A second context with the main one's identity, so both companies can be open at once
            // and measured one after the other.
            auto c = std::make_unique<tZ72DadesDeThread>(glob->ThreadPrincipal->Identitat());
            c->Engine = te_MySql;
            c->IPServidor = ip;
            // Taken before c is moved into the list: the move changes the owner, not the object,
            // so this pointer stays valid.
            tZ72DadesDeThread* ref = c.get();
            EsborraBasesMariaDBBench(ref->IPServidor, kPrefixMariaDB);
            if (CreaEmpresa(*ref, true, QStringLiteral("MariaDB")))
                empreses.push_back({QStringLiteral("MariaDB"), std::move(c), ref});
            else
                std::fprintf(stderr, "MariaDB company not created\n");
        }
        std::printf("\nMoves and summaries (same run):\n");
        for (Empresa& e : empreses)
            Mesura(e);
        // The company is closed before its databases are dropped. Only a context with its own
        // owner, the MariaDB one, goes on to delete the company, close the common database and
        // clear the server of this benchmark's prefix.
        for (Empresa& e : empreses) {
            e.context->TancaBDEmpresa();
            if (e.propi) {
                e.context->EsborraBDEmpresa(QStringLiteral("KD"), QStringLiteral("2026"), QStringLiteral("0001"));
                e.context->TancaBDComu();
                EsborraBasesMariaDBBench(e.context->IPServidor, kPrefixMariaDB);
            }
        }
        // The list outlives this block, so it is emptied here to destroy the MariaDB context while
        // the global instance still exists.
        empreses.clear();
    }
    benchmark::Shutdown();
    return 0;
}
