// Loading a stored invoice and proposing document numbers, on a company of each engine (engine 0
// embedded Firebird, 2 the MariaDB test server named by QUORVA_TEST_ENV).
// BM_CarregaFactura: an invoice of QUORVA_BENCH_LOAD_LINES lines (5,000 by default) read as the
// document window reads it (header, lines with their article, VAT-type count, party texts); its
// floor is the plain read of the same lines, same run. Target: under 1 s.
// BM_PropostesNumero: the number proposals and last-document look-ups (supplier's own number,
// last invoice of a series, next template number, last document of a channel) over
// QUORVA_BENCH_LOAD_KDLIN lines (2,000,000 by default) and QUORVA_BENCH_LOAD_INVOICES purchase
// invoices (100,000 by default); its floor is a one-row keyed read of an invoice, same run.
// It prints figures and ratios; it never fails.
#include "support/EmpresaBench.h"
#include "KD.Operacions.Vendes.Documents.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Text.h"

#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Entorn;
using benchempresa::Rellotge;
using benchempresa::Segons;

// The benchmark argument is the engine number; anything other than MySQL is labelled
// FirebirdEmbedded, so a third engine would need its own name here.
const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

// The order of these 23 columns must match the value list in OmpleLinies, which is written
// separately. The trailing space matters too, as SELECT or VALUES is appended directly.
const char* const ColumnesLinia =
    "INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_CLI,L_DTO_GEN,L_DTO_PP,L_FOR_PAGO,L_REM_BCO,L_FECH_DOC,"
    "L_CODIGO,L_DESCRIP,L_ATTR,L_ADIC1,L_ADIC2,L_TIPO_IVA,L_DTO,L_P_UNIT,L_CANTIDAD,L_IMP_COM,L_IMP_BEN,L_ST_STOCK,"
    "L_USUARIO) ";

// Lines of channel canal, document doc (or one document per row when doc is 0).
QString OmpleLinies(benchempresa::EmpresaBench& e, int n, const char* canal, int doc)
{
    // The row counter goes into exactly one of two places. With doc 1 the number is fixed and the
    // line varies ('C3','A',1,%1,...); with doc 0 the number varies and the line stays 1
    // ('C@','A',%1,1,...).
    const QString numDoc = doc ? QString::number(doc) : QStringLiteral("%1");
    const QString linia = doc ? QStringLiteral("%1") : QStringLiteral("1");
    // The three arguments go in through a single arg() call, which leaves the "%1" carried by
    // numDoc or linia untouched. Chained arg() calls would take that inserted "%1" for a
    // placeholder and fill it with the next argument.
    const QString valors = QStringLiteral("'%1','A',%2,%3,1,0,0,'0100000',0,'2026-03-10','X','LINEA',' ','','',1,0,2.5,3,0,0,0,'X'")
                               .arg(QString::fromLatin1(canal), numDoc, linia);
    // The same row is given in two forms, with the surviving "%1" turned into the column seq or
    // the parameter :I. replace() edits in place, hence the copies of valors.
    return e.OmpleFiles(n, QString::fromLatin1(ColumnesLinia) + QStringLiteral("SELECT ") + QString(valors).replace(QStringLiteral("%1"), QStringLiteral("seq")),
                        QString::fromLatin1(ColumnesLinia) + QStringLiteral("VALUES (") + QString(valors).replace(QStringLiteral("%1"), QStringLiteral(":I")) + u')');
}

// Opens the company and adds the client 1, supplier 3 and article X that the generated rows refer
// to. On failure it has already marked the benchmark as skipped and returns null, so the caller
// only has to return.
std::unique_ptr<benchempresa::EmpresaBench> Empresa(benchmark::State& state, QChar lletra)
{
    auto e = std::make_unique<benchempresa::EmpresaBench>();
    QString error = e->Obre(Motor(state.range(0)), lletra, true);
    // Each step runs only while error is empty, so the message reported is that of the first
    // failure.
    if (error.isEmpty())
        error = e->Executa({QStringLiteral("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (1, 'BAR')"),
                            QStringLiteral("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (3, 'VINOS')"),
                            QStringLiteral("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_TIPO_IVA) VALUES ('X', 'VINO', 1)")});
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return nullptr;
    }
    return e;
}

void BM_CarregaFactura(benchmark::State& state)
{
    const int n = Entorn("QUORVA_BENCH_LOAD_LINES", 5000);
    auto e = Empresa(state, u'L');
    if (!e)
        return;
    // The header is stored under channel C and its lines under C3; series A and number 1 are what
    // they share.
    QString error = e->Executa({QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_NOM_CLPR,"
                                               "F_TOTAL,F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB) VALUES "
                                               "('C','A',1,'2026-03-10',1,'BAR',10,'0100000',0,0,0)")});
    if (error.isEmpty())
        error = OmpleLinies(*e, n, "C3", 1);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // The best of three passes is kept, so a slow first read does not raise the floor. 1e9 is just
    // a start above any real time.
    double floor = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = Rellotge::now();
        dal::Query q(e->C(), QStringLiteral("SELECT * FROM KDLIN WHERE L_CANAL='C3' AND L_SERIE='A' AND L_NUM_DOC=1 "
                                            "ORDER BY L_LINEA"));
        int files = 0;
        // One value of each row is read and counted, and the count is kept alive below so the
        // reads are not optimised away.
        for (q.Open(); !q.Eof(); q.Next())
            files += q.Value(0).isNull() ? 0 : 1;
        floor = std::min(floor, Segons(t0));
        benchmark::DoNotOptimize(files);
    }
    // Overwritten on each iteration: the counters show the last load, while the time in the report
    // comes from all of them through SetIterationTime.
    double darrer = 0;
    int linies = 0;
    for (auto _ : state) {
        const auto t0 = Rellotge::now();
        kdvecl::tKDDocumentCarregat d;
        if (!kdvecl::CarregaDocument(e->Context(), QStringLiteral("C3"), QStringLiteral("1"), 4, false, 1,
                                     QStringLiteral("A"), d)) {
            state.SkipWithError("the invoice did not load");
            return;
        }
        // The label shows the lines actually loaded, not the number asked for, so a short load is
        // visible.
        linies = int(d.Linies.size());
        darrer = Segons(t0);
        state.SetIterationTime(darrer);
    }
    state.counters["s"] = darrer;
    state.counters["floor_s"] = floor;
    state.counters["ratio"] = floor > 0 ? darrer / floor : 0;
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(linies) + " lines, target < 1 s");
}

void BM_PropostesNumero(benchmark::State& state)
{
    const int nLinies = Entorn("QUORVA_BENCH_LOAD_KDLIN", 2000000);
    const int nFactures = std::min(Entorn("QUORVA_BENCH_LOAD_INVOICES", 100000), 999999);
    auto e = Empresa(state, u'N');
    if (!e)
        return;
    // The rows are split between two channels, the second taking the odd one: 2,000,001 gives
    // 1,000,000 in C@ and 1,000,001 in C0.
    QString error = OmpleLinies(*e, nLinies / 2, "C@", 0);
    if (error.isEmpty())
        error = OmpleLinies(*e, nLinies - nLinies / 2, "C0", 0);
    // F_NUM_FCO receives the invoice number as text, 12 becoming '12'. The casts differ because in
    // Firebird a CHAR without a length holds one character.
    if (error.isEmpty())
        error = e->OmpleFiles(
            nFactures,
            QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_PRO,F_NOM_CLPR,F_TOTAL,F_FOR_PAGO,"
                           "F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_NUM_FCO) SELECT 'P','A',seq,'2026-03-10',3,'VINOS',10,"
                           "'0100000',0,0,0,CAST(seq AS CHAR)"),
            QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_PRO,F_NOM_CLPR,F_TOTAL,F_FOR_PAGO,"
                           "F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_NUM_FCO) VALUES ('P','A',:I,'2026-03-10',3,'VINOS',10,"
                           "'0100000',0,0,0,CAST(:I AS VARCHAR(25)))"));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    double floor = 1e9;
    // Each pass reads a different invoice, 50 to 54, so the invoice count must be large enough to
    // include them.
    for (int i = 0; i < 5; ++i) {
        const auto t0 = Rellotge::now();
        dal::Query q(e->C(), QStringLiteral("SELECT F_TOTAL FROM KDFAC WHERE F_CANAL='P' AND F_SERIE='A' AND F_NUM_FAC=:n"));
        q.SetParam(QStringLiteral("n"), 50 + i);
        q.Open();
        benchmark::DoNotOptimize(q.Value(0));
        floor = std::min(floor, Segons(t0));
    }
    double proveidor = 0, serie = 0, plantilla = 0, darrer = 0;
    for (auto _ : state) {
        // The clock restarts before each look-up so that each gets its own figure; the iteration
        // time is their sum.
        auto t0 = Rellotge::now();
        benchmark::DoNotOptimize(kdvecl::ProposaNumeroProveidor(e->Context()));
        proveidor = Segons(t0);
        t0 = Rellotge::now();
        benchmark::DoNotOptimize(kdvecl::DonaUltimNumeroSerie(e->Context(), eCompra, QStringLiteral("A")));
        serie = Segons(t0);
        t0 = Rellotge::now();
        benchmark::DoNotOptimize(kdvecl::ProposaNumero(e->Context(), QStringLiteral("C@"), QStringLiteral("A")));
        plantilla = Segons(t0);
        t0 = Rellotge::now();
        kdvecl::tKDCercaDocument h;
        // Only the type is set; the other search fields keep their defaults.
        h.Tipus = ePressupost;
        benchmark::DoNotOptimize(kdvecl::BuscaDocument(e->Context(), h).Numero);
        darrer = Segons(t0);
        state.SetIterationTime(proveidor + serie + plantilla + darrer);
    }
    state.counters["supplier_no_s"] = proveidor;
    state.counters["last_of_series_s"] = serie;
    state.counters["template_no_s"] = plantilla;
    state.counters["last_of_channel_s"] = darrer;
    state.counters["floor_s"] = floor;
    // All four ratios share the one-row floor. A look-up near 1 costs about as much as a keyed
    // read, whereas one that scans rows grows with the table.
    state.counters["ratio_supplier_no"] = floor > 0 ? proveidor / floor : 0;
    state.counters["ratio_last_of_series"] = floor > 0 ? serie / floor : 0;
    state.counters["ratio_template_no"] = floor > 0 ? plantilla / floor : 0;
    state.counters["ratio_last_of_channel"] = floor > 0 ? darrer / floor : 0;
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(nLinies) + " lines, " + std::to_string(nFactures) +
                   " purchase invoices");
}

}  // namespace

// The fixed iteration count spares the library's trial runs, each of which would create and fill
// the company again. With manual time, only what is passed to SetIterationTime counts, so the
// filling stays out of the figure.
BENCHMARK(BM_CarregaFactura)->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL))->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PropostesNumero)->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL))->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
