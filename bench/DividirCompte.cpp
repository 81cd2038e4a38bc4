// The split bill on embedded Firebird: one unit moved from the left bill to the right one and
// back (both sides re-totalled each time), in a billed document of 200 lines against one of 5
// lines; per move, with the ratio of the two. Floor beside each figure: a primary-key read of
// one article row in the same run. It prints figures; it never fails.
#include "FinalBench.h"
#include "BasesBench.h"
#include "KD.Calc.Schema.ValorsInicials.h"
#include "KD.Calc.Schema.h"
#include "VQ.Operacions.TPC.Dividir.h"
#include "VQ.Operacions.TPC.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

// Must be at least the largest line count passed to BM_MouUnitat (200), because line r of a bill
// uses article r + 1 of the KDART rows inserted here.
constexpr int kArticles = 200;

// The directory is created on the first call and shared by later ones. It goes in /dev/shm when
// that exists, so on Linux the database files sit in memory, and in the system temporary directory
// otherwise.
QTemporaryDir& Arrel()
{
    static QTemporaryDir arrel(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/quorva-bench-XXXXXX")
                                                                         : QDir::tempPath() + QStringLiteral("/quorva-bench-XXXXXX"));
    // The comma expression yields true, so initialising this static runs EsborraEnAcabar exactly
    // once, with the path already fixed.
    static const bool esborrada = (finalbench::EsborraEnAcabar(arrel.path()), true);
    (void)esborrada;
    return arrel;
}

// Empty until Prepara fills it. main resets it explicitly, so the instance does not wait for
// static destruction.
std::unique_ptr<tZ72GLOBInstancia>& Glob()
{
    static std::unique_ptr<tZ72GLOBInstancia> glob;
    return glob;
}

// Pads to four digits, so 7 gives "A0007". The inserts, the bill lines and the key lookups all
// build their codes here and therefore match.
QString Codi(int i)
{
    return QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0'));
}

// Builds the company and its articles before any benchmark runs. A false result makes main stop
// without measuring.
bool Prepara()
{
    SetInstallRoot(Arrel().path());
    Glob() = std::make_unique<tZ72GLOBInstancia>();
    (*Glob())->SetOnInicialitzaDefinicioTaulesEmpresa(&DefineixTaulesEmpresaVQ);
    (*Glob())->OnInicialitzaTaulesEmpresa = &InicialitzaTaulesEmpresaKD;
    (*Glob())->SetPrograma(QStringLiteral("QUORVA"));
    tZ72DadesDeThread& c = *(*Glob())->ThreadPrincipal;
    c.InicialitzaDefinicioTaules(QString(), true);
    c.SetLUsuari(QStringLiteral("X"));
    c.SetDataUsuari(QDateTime::currentDateTime());
    if (!c.ObraBDComu())
        return false;
    if (!c.CreaBDEmpresa(QStringLiteral("2026"), QStringLiteral("0001"), false, te_edEstructura | te_edProcessos))
        return false;
    dal::Connection& e = c.ConnexioEmpresa();
    e.ExecSQL(QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"));
    e.ExecSQL(QStringLiteral("INSERT INTO KDSEC (S_NUMERO) VALUES (0)"));
    e.ExecSQL(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_SIS_FACT,C_TARIFA,C_CL_IVA) VALUES (0,9,1,'A')"));
    bool ok = e.ExecSQL(QStringLiteral("UPDATE KDINI SET I_DEC_PREC=2, I_DEC_CANT=3, I_IVA1=21, I_IVA2=10, I_IVA3=4, "
                                       "I_SER_FACT='A'"));
    // VAT types cycle through 1 to 3 and prices through 1 to 50: article 1 gets type 2 and price
    // 2, article 50 gets type 3 and price 1. The first failed insert ends the loop.
    for (int i = 1; ok && i <= kArticles; ++i)
        ok = e.ExecSQL(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_P_C_PROM) "
                                      "VALUES ('%1','ARTICULO %2',0,%3,%4,1)")
                           .arg(Codi(i))
                           .arg(i)
                           .arg(1 + i % 3)
                           .arg(1 + i % 50));
    ok = ok && e.Commit();
    // Comes after the KDINI update, so the context picks up the decimals and VAT rates just
    // written.
    c.RefrescaValorsTaulaINI();
    return ok;
}

// A billed invoice of n lines (three units each) on table n, open in the split engine.
struct Divisio {
    // Member order matters: div is built with the address of dades, and dades later points at
    // reixa. The object must stay where it was built, since a copy would still point into the
    // original.
    tVQReixaMemoria reixa{14, 0};
    tVQTPC_Dades dades;
    tVQTPC_Dividir div{&dades};
    bool ok = false;
    explicit Divisio(int n)
    {
        dades.Reixa = &reixa;
        dades.fModus = moNormalExecucio;
        dades.ObraTaules();
        dades.pTaula = QString::number(n);
        dades.DadesEmpresa.TipusOperacio = etdTPV_Factura;
        dades.DadesEmpresa.SerieFactura = QStringLiteral("A");
        reixa.SetRowCount(n);
        for (int r = 0; r < n; ++r) {
            reixa.fSetCells(dades.kColTPVCodi, r, Codi(1 + r));
            reixa.fSetCells(dades.kColTPVDescripcio, r, QStringLiteral("ARTICULO %1").arg(1 + r));
            // Same formulas as in Prepara with i = r + 1, so each line carries the VAT type and
            // price of its article.
            reixa.fSetCells(dades.kColTPVIVA, r, QString::number(1 + (1 + r) % 3));
            reixa.fSetCells(dades.kColTPVQuantitat, r, QStringLiteral("3"));
            reixa.fSetCells(dades.kColTPVPreu, r, MonedaAText(Money::fromInteger(1 + (1 + r) % 50)));
            reixa.fSetCells(dades.kColTPVSeccio, r, QStringLiteral("0"));
            dades.PosaImportLinea(&reixa, r);
        }
        // Totals come after every line has its amount, and before the document is saved.
        dades.PeuCalculaTotals();
        dades.SerFEstat(eTPC_Alta);
        try {
            dades.FerGravaDocument(etFacturat, n, 1);
        } catch (...) {
            // ok stays false here, which BM_MouUnitat reports as a skipped run.
            return;
        }
        div.Inicialitza(tEsquerra);
        // The left bill is read back from the saved document, while the right one starts blank, so
        // it holds only what MouArticle brings over.
        ok = div.CarregaDeFitxer(tEsquerra);
        div.PosaTotEnBlanc(tDreta);
    }
};

void BM_MouUnitat(benchmark::State& state)
{
    const int n = int(state.range(0));
    Divisio d(n);
    if (!d.ok) {
        state.SkipWithError("document not billed");
        return;
    }
    int i = 0;
    // Stepping by 7 shares no factor with 5 or 200, so successive iterations reach every row: with
    // 5 lines the order is 0, 2, 4, 1, 3.
    for (auto _ : state) {
        // A unit of a row in the middle goes right, then comes back.
        const int fila = (i++ * 7) % n;
        d.div.Matriu[0].SetRow(fila);
        d.div.MouArticle(tEsquerra);
        // Undoes the move above, so a line of three units is back at three and the next iteration
        // starts from the same bill.
        d.div.MouArticle(tDreta);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 2);
    // main looks the time up by this exact text, "move 5" or "move 200".
    state.SetLabel("move " + std::to_string(n));
}

// The floor: one article row by its primary key.
void BM_ClauPrimaria(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        tZ72Opcions p, fila;
        // The index stays between 1 and kArticles, so each lookup asks for an article that Prepara
        // inserted.
        p.fPosaValorOpcio(QStringLiteral("C"), Codi(1 + (i++ * 7) % kArticles));
        DonaPrimeraFilaComOpcions(QStringLiteral("SELECT * FROM KDART WHERE A_CODIGO=:C"), p,
                                  &GLOB().ThreadPrincipal->GetConnexioEmpresa(), fila, false);
    }
    state.SetLabel("primary key");
}

// The unit also sets the scale of the times the reporter stores, so both registrations must keep
// microseconds for main's figures to hold.
BENCHMARK(BM_ClauPrimaria)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_MouUnitat)->Arg(5)->Arg(200)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

class Temps : public benchmark::ConsoleReporter {
public:
    // Prints as usual, then keeps each successful run's time under its label. A skipped run leaves
    // no entry, and a repeated label keeps the last time.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred && r.iterations > 0)
                temps[r.report_label] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> temps;  // microseconds per iteration
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!Prepara()) {
        std::fprintf(stderr, "company not created\n");
        return 0;
    }
    SetLocalSeparators(u',', u'.');
    Temps reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A label with no stored time, such as a skipped or filtered-out benchmark, reads as 0.
    auto t = [&](const std::string& k) { return reporter.temps.count(k) ? reporter.temps[k] : 0.0; };
    const double floor = t("primary key");
    // Each iteration makes two moves, so 400 us per iteration is 200 us per move.
    const double cinc = t("move 5") / 2, dos = t("move 200") / 2;
    std::printf("\nOne unit moved (both sides re-totalled), per move; floor a primary-key read of one article:\n");
    std::printf("  FirebirdEmbedded    5 lines %9.1f us   floor %7.1f us\n", cinc, floor);
    std::printf("  FirebirdEmbedded  200 lines %9.1f us   floor %7.1f us   against 5 lines %.2f\n", dos, floor,
                cinc > 0 ? dos / cinc : 0.0);
    (*Glob())->ThreadPrincipal->TancaBDEmpresa();
    // Destroyed after the company database is closed and while the QCoreApplication still exists.
    Glob().reset();
    benchmark::Shutdown();
    return 0;
}
