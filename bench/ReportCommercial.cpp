// The document report over invoices (QUORVA_BENCH_INVOICES invoices of 10 lines, 200 by default)
// on a company of each engine (embedded Firebird; the MariaDB test server, whose address comes from
// the file named by QUORVA_TEST_ENV), run twice in the same process:
// - "plain": lines and a footer per invoice with the row's own columns, no program hooks;
// - "commercial": the same bands with the document variables (P_TOTAL, P_BASE0, P_BASE1,
//   L_IMPORTE) and the report functions (DOCUMENTO, IMPORTE_IVA_Y_REQ) with the program's hooks.
// Counters: seconds of each, their ratio (commercial / plain) and, on MariaDB, the statements the
// server ran per invoice in each (session "Questions"). It prints figures; it never fails.
#include "EmpresaProva.h"
#include "support/EmpresaBench.h"
#include "KD.Calc.Schema.h"
#include "KD.Defs.VariablesDocument.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "PlantillaEmpresa.h"
#include "VQ.Defs.Restaurant.h"
#include "Z72.Core.Data.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>

namespace {

using empresaprova::Motor;
using Rellotge = std::chrono::steady_clock;

// Falls back to perDefecte when the variable is unset, is not an integer or lies below minim. With
// (200, 1), "50" gives 50, while "0" and "abc" both give 200.
int Entorn(const char* nom, int perDefecte, int minim)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(nom, &ok);
    return ok && n >= minim ? n : perDefecte;
}

// Adds the invoice data and the statement counter to the shared bench company. Prepara must come
// before Omple, which writes through the connection Prepara opened; both return an empty string on
// success and the error text otherwise.
struct EmpresaBench : benchempresa::EmpresaBench {
    QString Prepara(Motor motor) { return Obre(motor, u'R', true); }
    // Invoices 1..n of series A, customer 7, ten lines of 2 x 10.00 at 21 % each.
    QString Omple(int n)
    {
        // VAT type 1 is set to 21 % and the surcharge columns get their own rates; the lines
        // written below all use type 1 and the customer has an empty C_CL_IVA.
        QString e = Executa(
            {QStringLiteral("UPDATE KDINI SET I_DEC_MON=2, I_DEC_PREC=2, I_IVA1=21, I_IVA2=10, I_IVA3=4, I_RE1=5.2, "
                            "I_RE2=1.4, I_RE3=0.5, I_IVA_INC='N', I_IVA_INC2='N', I_IVA_INC3='N', I_FACT_TIC='', "
                            "I_DEP_EMB='', I_DEP_TRA='', I_DEP_SUP=''"),
             QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_TARIFA,C_CL_IVA,C_RIESGO,C_IMPAGADO) VALUES (7,1,'',0,0)"),
             QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP) VALUES ('ART','Article')")});
        if (!e.isEmpty())
            return e;
        // KDINI has just been changed by plain SQL, so the context is told to refresh its values
        // from that table before a report uses them.
        if (Context().ConnexioEmpresa().Connected())
            Context().RefrescaValorsTaulaINI();
        const QString linia = QStringLiteral(
            "INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_NUM_ALB,L_LINEA,L_FECH_DOC,L_ST_STOCK,L_CODIGO,L_NUM_CLI,"
            "L_CANTIDAD,L_P_UNIT,L_DTO,L_DTO_GEN,L_DTO_PP,L_TIPO_IVA,L_IMP_BEN,L_IMP_COM) ");
        const QString factura = QStringLiteral(
            "INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_TOTAL,F_B_IMPO1,F_IMP_IVA1,F_T_IVA1,"
            "F_T_RE1) ");
        // The sequence tables give all rows in one statement per table: n invoices crossed with 10
        // line numbers, so 200 invoices make 2,000 lines. The invoice figures agree with the
        // lines: 10 x 2 x 10.00 = 200 base, 42 VAT at 21 %, 242 total.
        if (mysql)
            return Executa({linia + QStringLiteral("SELECT 'C3','A',a.seq,a.seq,b.seq,'2026-03-02',0,'ART',7,2,10,0,0,"
                                                   "0,1,0,0 FROM seq_1_to_%1 a, seq_1_to_10 b").arg(n),
                            factura + QStringLiteral("SELECT 'C','A',seq,'2026-03-02',7,242,200,42,21,0 FROM "
                                                     "seq_1_to_%1").arg(n)});
        // Firebird gets the same rows from one block with two nested loops. J goes back to 1 for
        // each invoice, so its lines are numbered 1 to 10. The values must stay equal to those of
        // the MariaDB branch, or the engines would print different reports.
        return Executa({QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE J INTEGER; BEGIN "
                                       "WHILE (I <= %1) DO BEGIN J = 1; WHILE (J <= 10) DO BEGIN ")
                             .arg(n)
                         + linia
                         + QStringLiteral("VALUES ('C3','A',:I,:I,:J,DATE '2026-03-02',0,'ART',7,2,10,0,0,0,1,0,0); "
                                          "J = J + 1; END ")
                         + factura
                         + QStringLiteral("VALUES ('C','A',:I,DATE '2026-03-02',7,242,200,42,21,0); I = I + 1; END END")});
    }
    // Statements the server ran on this session so far (MariaDB); -1 elsewhere.
    long Sentencies()
    {
        // Also -1 when the query does not open. The counter belongs to the session, and each SHOW
        // counts as a question itself, so a difference between two calls includes one statement of
        // the measuring.
        if (!mysql)
            return -1;
        dal::Query q(C(), QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'"));
        return q.Open() ? q.Value(1).toString().toLong() : -1;
    }
    // The hooks are global and outlive this object. They are cleared here, before the base part is
    // destroyed, so the next engine's run does not start with hooks set for this company.
    ~EmpresaBench() override
    {
        OnDadesInformeObertes = nullptr;
        OnRegistraFuncionsAvaluador = nullptr;
    }
};

// Adds one formula to the band. Numeric items print two decimals, text items carry -1; the width
// of 2.5 cm fits the steps of 3 cm or more between the callers' left positions.
tLLFormula* Item(tLLBanda* b, const QString& formula, bool numeric, double left)
{
    auto* x = b->Crea<tLLFormula>();
    x->Formula = formula;
    x->TipoCampo = numeric ? tLLtcpNumerico : tLLtcpCaracter;
    x->Decimales = numeric ? 2 : -1;
    x->LeftCm = left;
    x->WidthCm = 2.5;
    x->AnchuraAlExportar = 12;
    return x;
}

// The report grouped per invoice; "commercial" takes the document variables and functions.
tLLInforme* DefineixInforme(tLLDocument& doc, bool comercial)
{
    auto* inf = doc.Crea<tLLInforme>();
    // Both variants read the same rows, so the ratio reflects the expressions and hooks. The order
    // must keep each invoice's lines together, because the group below changes on channel, series
    // and number; unsorted rows would split an invoice into several groups.
    inf->SQL = QStringLiteral(
        "SELECT L.L_CANAL, L.L_SERIE, L.L_NUM_DOC, L.L_NUM_ALB, L.L_LINEA, L.L_NUM_CLI, L.L_NUM_PRO, "
        "L.L_CANTIDAD, L.L_P_UNIT, L.L_DTO, L.L_DTO_GEN, L.L_DTO_PP, L.L_TIPO_IVA, L.L_SECCION, "
        "L.L_IMP_BEN, L.L_IMP_COM, F.F_SERIE, F.F_TOTAL, C.C_TARIFA, C.C_CL_IVA FROM KDLIN L "
        "LEFT JOIN KDFAC F ON (L.L_CANAL='C3' AND F.F_CANAL='C' AND F.F_SERIE=L.L_SERIE AND "
        "F.F_NUM_FAC=L.L_NUM_DOC) LEFT JOIN KDCLI C ON (C.C_NUMERO=L.L_NUM_CLI) "
        "ORDER BY L.L_CANAL, L.L_SERIE, L.L_NUM_DOC, L.L_LINEA");
    inf->Papel.Tipo = tLLTP_DINA4;
    // The callback can receive any component; the cast lets only the report itself reach
    // InicialitzaCalculs, and every component gets true.
    if (comercial)
        doc.Previ = [](tLLComponent& c) {
            if (auto* i = dynamic_cast<tLLInforme*>(&c))
                tKDVECLVariables::InicialitzaCalculs(*i);
            return true;
        };
    tLLBanda* det = inf->Bandas->fGetBanda(0);
    det->HeightCm = 0.6;
    // Each commercial item has a plain twin at the same position, so both variants print the same
    // number of values: 4 per line and 5 per footer, 45 for an invoice of 10 lines.
    Item(det, comercial ? QStringLiteral("DOCUMENTO") : QStringLiteral("L_SERIE + Str(L_NUM_DOC, 6)"), false, 0);
    Item(det, comercial ? QStringLiteral("P_TOTAL") : QStringLiteral("F_TOTAL"), true, 3);
    Item(det, comercial ? QStringLiteral("P_BASE1") : QStringLiteral("L_CANTIDAD * L_P_UNIT"), true, 6);
    Item(det, comercial ? QStringLiteral("L_IMPORTE") : QStringLiteral("L_CANTIDAD * L_P_UNIT"), true, 9);
    inf->AfegeixGrup()->FormulaCambio = QStringLiteral("L_CANAL + L_SERIE + Str(L_NUM_DOC, 6)");
    tLLBanda* peu = inf->AfegeixBanda(tLLTB_PieGrupo);
    peu->HeightCm = 0.6;
    Item(peu, comercial ? QStringLiteral("'Total ' + DOCUMENTO") : QStringLiteral("'Total ' + L_SERIE"), false, 0);
    Item(peu, comercial ? QStringLiteral("P_TOTAL") : QStringLiteral("F_TOTAL"), true, 4);
    Item(peu, comercial ? QStringLiteral("P_BASE0") : QStringLiteral("0"), true, 7);
    // The plain twins work from the stored total: 242 / 1.21 = 200 for the base and 242 - 200 = 42
    // for the VAT.
    Item(peu, comercial ? QStringLiteral("P_BASE1") : QStringLiteral("F_TOTAL / 1.21"), true, 10);
    Item(peu, comercial ? QStringLiteral("IMPORTE_IVA_Y_REQ(P_BASE1, 1)") : QStringLiteral("F_TOTAL - F_TOTAL / 1.21"),
         true, 13);
    return inf;
}

// One whole run of the report, serialised to memory; seconds, or -1 on a failure.
double Executa(EmpresaBench& e, bool comercial, QString& error)
{
    // Hooks are set or cleared on every run, so the result does not depend on which variant ran
    // before.
    if (comercial)
        AssignaModulsPrograma(**e.glob);
    else {
        OnDadesInformeObertes = nullptr;
        OnRegistraFuncionsAvaluador = nullptr;
    }
    tLLDocument doc;
    doc.ThreadZ72Ptr = &e.Context();
    tLLInforme* inf = DefineixInforme(doc, comercial);
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    // The clock starts after the definition is built and stops after FinalitzaImprimir, so it
    // covers starting, every page and closing.
    const auto t0 = Rellotge::now();
    if (!doc.InicialitzaImprimir(&e.C(), tZ72Opcions(), tLLTDIExporSerialitzat, &b)) {
        error = QStringLiteral("report not started");
        return -1;
    }
    // The next page is asked for before the end is tested; the loop stops when all is printed or
    // the page is -1.
    for (int pagina = doc.DonaSeguentPlanaaImprimir(); !doc.EstaTotImpres() && pagina != -1;
         pagina = doc.DonaSeguentPlanaaImprimir())
        doc.ImprimirPlana(pagina, nullptr, nullptr);
    doc.FinalitzaImprimir();
    const double s = std::chrono::duration<double>(Rellotge::now() - t0).count();
    // A formula error still returns the time, so the caller must check error too. A clean run
    // leaves error untouched, which keeps a message from the plain run after the commercial one
    // succeeds.
    if (!inf->ErrorsFormules.isEmpty())
        error = inf->ErrorsFormules.first();
    return s;
}

void BM_InformeFactures(benchmark::State& state)
{
    const int factures = Entorn("QUORVA_BENCH_INVOICES", 200, 1);
    EmpresaBench e;
    if (const QString error = e.Prepara(Motor(state.range(0))); !error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    if (const QString error = e.Omple(factures); !error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    double pla = 0, comercial = 0;
    long sentPla = 0, sentComercial = 0;
    for (auto _ : state) {
        QString error;
        // The counter is read between the timed runs, so its query does not enter either time.
        long s0 = e.Sentencies();
        pla = Executa(e, false, error);
        long s1 = e.Sentencies();
        comercial = Executa(e, true, error);
        long s2 = e.Sentencies();
        sentPla = s1 - s0;
        sentComercial = s2 - s1;
        if (pla < 0 || comercial < 0 || !error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
    state.counters["invoices"] = factures;
    state.counters["plain_s"] = pla;
    state.counters["commercial_s"] = comercial;
    state.counters["ratio"] = pla > 0 ? comercial / pla : 0;
    // Elsewhere both readings are -1 and the differences 0, which would look like a real count, so
    // nothing is reported.
    if (e.mysql) {
        state.counters["plain_statements_per_invoice"] = double(sentPla) / factures;
        state.counters["commercial_statements_per_invoice"] = double(sentComercial) / factures;
    }
}

void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine");
    b->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL));
}

// One iteration runs one plain and commercial pair. The benchmark's own time covers both runs and
// their setup; the separate times are in the counters.
BENCHMARK(BM_InformeFactures)->Apply(Motors)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is built, which loads the platform plugin; a value already
    // given in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
