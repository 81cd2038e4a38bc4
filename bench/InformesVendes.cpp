// Two sales reports over a filled company of each engine (embedded Firebird and the MariaDB test
// server whose address comes from the file named by QUORVA_TEST_ENV; the Firebird test server too
// when QUORVA_BENCH_SALES_FB_SERVER is set), each printed whole to a PDF file and set beside its
// floor in the same run: its main statement alone, read to the end.
//  - the commissions of collected invoices ("KDDVCO05") over QUORVA_BENCH_COMMISSION_LINES sales
//    lines a year, five to an invoice, in this fiscal year and the previous one: every invoice of
//    both years is collected this year, so the walk over the previous year's lines runs as long as
//    the one over this year's. The line cursors read alone are shown as well.
//  - the gross margin by article ordered by profit ("KDDVBB06") over QUORVA_BENCH_MARGIN_LINES
//    sales lines, ten to an invoice, printed in full and then with totals only.
// The defaults (5,000 and 10,000 lines) are small, for a quick run of a Debug build. Each run also checks what the
// commissions report listed (every invoice of both years, each line's commission once) and that
// each floor statement is the one the report ran; a mismatch ends that case with an error.
#include "support/EmpresaBench.h"
#include "KD.Defs.Funcions.h"
#include "KD.Informes.Vendes.KDDVBB_B.h"
#include "KD.Informes.Vendes.KDDVCO_B.h"
#include "Llistats.Motor.AdaptacioSQL.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.SQL.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Rellotge;
using benchempresa::Segons;

QString U(const char* s) { return QString::fromLatin1(s); }

const char* NomMotor(benchmark::State& state)
{
    switch (Motor(state.range(0))) {
    case Motor::MySQL: return "MariaDB";
    case Motor::FirebirdServidor: return "FirebirdServer";
    default: return "FirebirdEmbedded";
    }
}

const QString kAny = U("2026"), kAnyAnterior = U("2025"), kEmpresa = U("0001");
constexpr int kAgents = 10, kArticles = 1000, kClients = 1000;
constexpr double kComissioLinia = 0.10;

// n rows into a connection of either engine, as EmpresaBench::OmpleFiles does on the company.
QString Omple(dal::Connection& c, bool mysql, int n, const QString& insertMySQL, const QString& insertFirebird)
{
    const QString sql = mysql ? insertMySQL + QStringLiteral(" FROM seq_1_to_%1").arg(n)
                              : QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN ").arg(n)
                                    + insertFirebird + QStringLiteral("; I = I + 1; END END");
    if (!c.ExecSQL(sql)) {
        const QString e = sql.left(80) + QStringLiteral(": ") + c.LastError().message;
        c.Rollback();
        return e;
    }
    c.Commit();
    return QString();
}

// The rows both reports read, on one connection; each step runs only while the last one worked.
struct Ompliment {
    dal::Connection& c;
    bool mysql;
    QString error;
    void operator()(int n, const QString& insert, const QString& selectMySQL, const QString& valuesFirebird)
    {
        if (error.isEmpty() && n > 0)
            error = Omple(c, mysql, n, insert + selectMySQL, insert + valuesFirebird);
    }
    // Department 1 and its section 101, the articles' section.
    void Seccions()
    {
        for (const char* sql : {"INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (100, 'BAR')",
                                "INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (101, 'CAFES')"})
            if (error.isEmpty() && !c.ExecSQL(U(sql)))
                error = c.LastError().message;
        if (error.isEmpty())
            c.Commit();
        else
            c.Rollback();
    }
    void Articles()
    {
        (*this)(kArticles, U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_MAR_PV3,A_P_C_PROM) "),
                U("SELECT CONCAT('A', seq), CONCAT('ARTICULO ', seq), 101, 1, 1.20"),
                U("VALUES ('A' || CAST(:I AS VARCHAR(10)), 'ARTICULO ' || CAST(:I AS VARCHAR(10)), 101, 1, 1.20)"));
    }
    // Sales lines of series A, perFactura to an invoice; the agent of a line is its invoice's.
    void Linies(int n, int perFactura)
    {
        const QString f = QString::number(perFactura);
        (*this)(n,
                U("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_DESCRIP,L_CANTIDAD,L_P_UNIT,L_DTO,L_DTO_GEN,"
                  "L_SECCION,L_NUM_VEN,L_IMP_COM,L_TIPO_IVA,L_IMP_BEN) "),
                U("SELECT 'C3', 'A', (seq - 1) DIV %1 + 1, MOD(seq - 1, %1) + 1, CONCAT('A', MOD(seq, %2) + 1), 'ARTICULO', "
                  "MOD(seq, 7) + 1, 2.50, MOD(seq, 4) * 5, 0, 101, MOD((seq - 1) DIV %1 + 1, %3) + 1, %4, 1, MOD(seq, 13) * 0.5")
                    .arg(f).arg(kArticles).arg(kAgents).arg(kComissioLinia),
                U("VALUES ('C3', 'A', (:I - 1) / %1 + 1, MOD(:I - 1, %1) + 1, 'A' || CAST(MOD(:I, %2) + 1 AS VARCHAR(10)), "
                  "'ARTICULO', MOD(:I, 7) + 1, 2.50, MOD(:I, 4) * 5, 0, 101, MOD((:I - 1) / %1 + 1, %3) + 1, %4, 1, MOD(:I, 13) * 0.5)")
                    .arg(f).arg(kArticles).arg(kAgents).arg(kComissioLinia));
    }
    // One receipt per invoice 1..n, collected in full; signe -1 numbers them as the previous year's.
    void Rebuts(int n, int signe, const char* factura, const char* venciment)
    {
        const QString s = QString::number(signe);
        (*this)(n,
                U("INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_VEN_REC,R_TOT_FAC,R_IMP_REC,"
                  "R_IMP_COB,R_NUM_VEN) "),
                U("SELECT 'A', %1 * CAST(seq AS SIGNED), '%2', 1, MOD(seq, %3) + 1, 'CLIENTE', '%4', 100, 100, 100, MOD(seq, %5) + 1")
                    .arg(s, U(factura)).arg(kClients).arg(U(venciment)).arg(kAgents),
                U("VALUES ('A', %1 * :I, DATE '%2', 1, MOD(:I, %3) + 1, 'CLIENTE', DATE '%4', 100, 100, 100, MOD(:I, %5) + 1)")
                    .arg(s, U(factura)).arg(kClients).arg(U(venciment)).arg(kAgents));
    }
    // Sales invoices 1..n spread over the year, one customer and agent each.
    void Factures(int n)
    {
        (*this)(n,
                U("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_NOM_CLPR,F_NUM_VEN,F_B_IMPO1,F_T_IVA1,"
                  "F_IMP_IVA1,F_TOTAL) "),
                U("SELECT 'C', 'A', seq, DATE_ADD('2026-01-01', INTERVAL MOD(seq, 365) DAY), MOD(seq, %1) + 1, 'CLIENTE', "
                  "MOD(seq, %2) + 1, 100, 21, 21, 121").arg(kClients).arg(kAgents),
                U("VALUES ('C', 'A', :I, DATEADD(MOD(:I, 365) DAY TO DATE '2026-01-01'), MOD(:I, %1) + 1, 'CLIENTE', "
                  "MOD(:I, %2) + 1, 100, 21, 21, 121)").arg(kClients).arg(kAgents));
    }
};

// A company of one engine with agents, customers and articles, its fiscal year 2026.
struct EmpresaVendes : benchempresa::EmpresaBench {
    bool ambAnterior = false;
    QString Prepara(benchmark::State& state, QChar lletra)
    {
        QString error = Obre(Motor(state.range(0)), lletra, true);
        if (error.isEmpty())
            error = Executa({U("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"), U("UPDATE KDINI SET I_EJERCIC='2026', I_IVA1=21")});
        Ompliment o{C(), mysql, error};
        o(kAgents, U("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE,V_TIP_COM) "), U("SELECT seq, 'AGENTE', MOD(seq, 3)"),
          U("VALUES (:I, 'AGENTE', MOD(:I, 3))"));
        o(kClients, U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_TARIFA) "), U("SELECT seq, 'CLIENTE', 1"), U("VALUES (:I, 'CLIENTE', 1)"));
        o.Seccions();
        o.Articles();
        if (o.error.isEmpty() && !InstallaArxiuMasters())
            o.error = U("report archive not installed");
        if (o.error.isEmpty())
            Context().RefrescaValorsTaulaINI();
        return o.error;
    }
    // The previous fiscal year's company with its articles, lines and receipts, then the company
    // opened again so that it finds that year.
    QString PreparaAnyAnterior(int linies, int factures)
    {
        tZ72DadesDeThread& th = Context();
        th.EsborraBDEmpresa(U("KD"), kAnyAnterior, kEmpresa);
        ambAnterior = true;
        QString error;
        {
            dal::Connection c;
            if (!th.fCreaBDEmpresaSenseTaules(U("KD"), kAnyAnterior, kEmpresa, c) || !c.Open())
                return U("previous year not created: ") + c.LastError().message;
            for (const char* nom : {"KDINI", "KDSEC", "KDCLI", "KDVEN", "KDART", "KDFAC", "KDLIN", "KDREV"}) {
                const int i = th.QuinaTaulaEs(U(nom));
                if (i < 0 || !th.CreaTaula(c, th.Taules.at(size_t(i)), te_edEstructura))
                    return U("previous year's table not created: ") + U(nom);
            }
            dal::Query versio(C(), U("SELECT I_VERDAT, I_VERPAS2 FROM KDINI"));
            if (!versio.Open() || versio.Eof())
                return U("no data version");
            if (!c.ExecSQL(U("INSERT INTO KDINI (I_VERDAT, I_VERPAS2, I_EJERCIC) VALUES (:V, :P, '2025')"),
                           {{U("V"), versio.Value(0)}, {U("P"), versio.Value(1)}}))
                return c.LastError().message;
            versio.Close();
            c.Commit();
            Ompliment o{c, mysql, error};
            o.Seccions();
            o.Articles();
            o.Linies(linies, 5);
            o.Rebuts(factures, 1, "2025-11-01", "2025-12-01");
            error = o.error;
            c.Close();
        }
        if (!error.isEmpty())
            return error;
        th.TancaBDEmpresa();
        if (!th.ObraBDEmpresa(kAny, kEmpresa))
            return U("company not opened again: ") + C().LastError().message;
        if (!th.ConnexioEmpresaAnterior().Connected())
            return U("the previous year's company is not open");
        th.RefrescaValorsTaulaINI();
        return QString();
    }
    ~EmpresaVendes() override
    {
        if (ambAnterior) {
            Context().TancaBDEmpresa();
            Context().EsborraBDEmpresa(U("KD"), kAnyAnterior, kEmpresa);
        }
    }
};

// Reads a statement to its end; the seconds it took, or -1 when it failed.
double Consulta(dal::Connection& c, const QString& sql)
{
    const auto t0 = Rellotge::now();
    dal::Query q(c, sql);
    if (!q.Open())
        return -1;
    for (; !q.Eof(); q.Next())
        benchmark::DoNotOptimize(q.Value(0));
    return Segons(t0);
}

// The statement a report runs for its options, through the steps the report takes.
QString SentenciaDe(const QString& sql, const tZ72Opcions& o, const tZ72DadesDeThread* th)
{
    return AdaptaSQLaMySQL(AdaptaSQLaFnQ8(AdaptaSQLSegonsOpcions(sql, o), th), th);
}

struct Impressio {
    std::unique_ptr<tLLDocument> doc;
    double segons = -1;
    int pagines = 0;
    QString error;
    tLLInforme* Informe() const { return doc ? doc->Informe(0) : nullptr; }
};

Impressio Imprimeix(EmpresaVendes& e, const char* format, const tZ72Opcions& parOpcions,
                    const std::function<bool(tLLComponent&)>& previ)
{
    Impressio r;
    QTemporaryDir dir;
    QByteArray text;
    r.doc = std::make_unique<tLLDocument>();
    r.doc->ThreadZ72Ptr = &e.Context();
    if (!DonaLlistatMaster(U(format), text) || !LlegeixDocumentLlistat(*r.doc, text, nullptr, true, nullptr)) {
        r.error = U("format not read: ") + U(format);
        return r;
    }
    r.doc->Previ = previ;
    tZ72Opcions o = parOpcions;
    o.fPosaValorOpcio(U("{NombreFicheroExportacion}"), dir.filePath(U("b.pdf")));
    o.fPosaValorOpcio(U("{NoMostrarMensajeNoHayDatos}"), U("S"));
    const auto t0 = Rellotge::now();
    if (!r.doc->InicialitzaImprimir(&e.C(), o, tLLTDIExportPDF, static_cast<QIODevice*>(nullptr))) {
        r.error = U("nothing printed");
        return r;
    }
    for (int p = r.doc->DonaSeguentPlanaaImprimir(); !r.doc->EstaTotImpres() && p != -1; p = r.doc->DonaSeguentPlanaaImprimir()) {
        r.doc->ImprimirPlana(p, nullptr, nullptr);
        ++r.pagines;
    }
    r.doc->FinalitzaImprimir();
    r.segons = Segons(t0);
    if (tLLInforme* inf = r.Informe(); inf != nullptr && !inf->ErrorsFormules.isEmpty())
        r.error = inf->ErrorsFormules.join(u'\n');
    return r;
}

void Publica(benchmark::State& state, const Impressio& r, double floor, int linies, const std::string& que)
{
    state.counters["lines"] = linies;
    state.counters["pages"] = r.pagines;
    state.counters["print_s"] = r.segons;
    state.counters["floor_query_s"] = floor;
    state.counters["over_floor"] = floor > 0 ? r.segons / floor : 0;
    state.SetLabel(std::string(NomMotor(state)) + ", " + que);
}

void BM_ComissionsCobrades(benchmark::State& state)
{
    EmpresaVendes e;
    const int linies = benchempresa::Entorn("QUORVA_BENCH_COMMISSION_LINES", 5000, 10) / 5 * 5;
    const int factures = linies / 5;
    const QString preparada = e.Prepara(state, u'K');
    Ompliment o{e.C(), e.mysql, preparada};
    o.Linies(linies, 5);
    o.Rebuts(factures, 1, "2026-02-01", "2026-03-01");
    o.Rebuts(factures, -1, "2025-11-01", "2026-01-15");
    QString error = o.error;
    if (error.isEmpty())
        error = e.PreparaAnyAnterior(linies, factures);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    tZ72Opcions respostes;
    for (const auto& [k, v] : {std::pair{"Datos", "1"}, std::pair{"Detalle", "0"}, std::pair{"Serie", ""},
                               std::pair{"Fecha_Inicial", "01/01/26"}, std::pair{"Fecha_Final", "31/12/26"}})
        respostes.fPosaValorOpcio(U(k), U(v));
    const tKDDVCOCondicions cond = tKDDVCO_B::Condicions(respostes, &e.Context());
    tZ72Opcions sql = respostes;
    sql.fPosaValorOpcio(U("Expresion_Ventas"), cond.Ventas);
    // The main statement as the format holds it, its condition put in as the report does.
    QString principal;
    QByteArray text;
    tLLDocument format;
    if (DonaLlistatMaster(U("KDDVCO05"), text) && LlegeixDocumentLlistat(format, text, nullptr, true, nullptr))
        principal = SentenciaDe(format.Informe(0)->SQL, sql, &e.Context());
    Impressio r;
    double floor = 0, cursors = 0;
    for (auto _ : state) {
        floor = Consulta(e.C(), principal);
        const double ara = Consulta(e.C(), tKDDVCO_B::SQLLinies(tKDDVCOMode::Cobrades, false, cond.Ventas));
        const double abans = Consulta(e.Context().ConnexioEmpresaAnterior(),
                                      tKDDVCO_B::SQLLinies(tKDDVCOMode::Cobrades, true, cond.VentasAnterior));
        cursors = ara < 0 || abans < 0 ? -1 : ara + abans;
        r = Imprimeix(e, "KDDVCO05", respostes, [](tLLComponent& c) { return tKDDVCO_B::Previ(c); });
    }
    if (floor < 0 || cursors < 0)
        error = U("a floor statement failed");
    else if (!r.error.isEmpty())
        error = r.error;
    else if (tLLInforme* inf = r.Informe(); inf == nullptr || SentenciaDe(inf->SQL, inf->Opcions, &e.Context()) != principal)
        error = U("the floor statement is not the one the report ran");
    // Every invoice of both years listed, each line's commission counted once.
    qint64 files = 0;
    Money comissio, base;
    if (error.isEmpty()) {
        auto* v = dynamic_cast<tKDDVCOVariables*>(r.Informe()->Variables.get());
        if (v == nullptr || v->Taula == nullptr)
            error = U("the report wrote no table");
        else
            for (v->Taula->First(); !v->Taula->Eof(); v->Taula->Next()) {
                ++files;
                comissio += VariantAMoneda(v->Taula->Value(U("COMISION")));
                base += VariantAMoneda(v->Taula->Value(U("BASECOMISION")));
            }
        const Money esperada = Money::fromDouble(kComissioLinia * 2 * linies);
        if (error.isEmpty() && (files != 2 * factures || comissio != esperada))
            error = QStringLiteral("listed %1 invoices with commission %2; expected %3 and %4")
                        .arg(files)
                        .arg(comissio.toDouble())
                        .arg(2 * factures)
                        .arg(esperada.toDouble());
    }
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    Publica(state, r, floor, linies, std::to_string(linies) + " lines a year, commissions of collected invoices of two years to PDF");
    state.counters["invoices"] = double(files);
    state.counters["line_cursors_s"] = cursors;
    state.counters["commission_base"] = base.toDouble();
}

void BM_MargeArticlesPerBenefici(benchmark::State& state)
{
    EmpresaVendes e;
    const int linies = benchempresa::Entorn("QUORVA_BENCH_MARGIN_LINES", 10000, 10) / 10 * 10;
    const QString preparada = e.Prepara(state, u'M');
    Ompliment o{e.C(), e.mysql, preparada};
    o.Factures(linies / 10);
    o.Linies(linies, 10);
    if (!o.error.isEmpty()) {
        state.SkipWithError(o.error.toStdString().c_str());
        return;
    }
    tZ72Opcions respostes;
    for (const auto& [k, v] : {std::pair{"Detalle", "A"}, std::pair{"Orden_Articulo", "B"}, std::pair{"Serie", ""},
                               std::pair{"Fecha_Inicial", "01/01/26"}, std::pair{"Fecha_Final", "31/12/26"}})
        respostes.fPosaValorOpcio(U(k), U(v));
    tZ72Opcions nomesTotals = respostes;
    nomesTotals.fPosaValorOpcio(U("Solo_Totales"), U("true"));
    const QString dates = U("(F_FECH_FAC>=") + DataSQL(true, QDate(2026, 1, 1)) + U(") AND (F_FECH_FAC<=")
                          + DataSQL(true, QDate(2026, 12, 31)) + U(") ");
    tZ72Opcions sql;
    sql.fPosaValorOpcio(U("SQL"), tKDDVBB_B::SQLArticles(true, tKDDVBB_B::Exclusio(&e.Context()), dates));
    const QString principal = SentenciaDe(U("[SQL]"), sql, &e.Context());
    const auto previ = [](tLLComponent& c) { return tKDDVBB_B::Previ(c); };
    Impressio r, t;
    double floor = 0;
    for (auto _ : state) {
        floor = Consulta(e.C(), principal);
        r = Imprimeix(e, "KDDVBB06", respostes, previ);
        t = Imprimeix(e, "KDDVBB06", nomesTotals, previ);
    }
    QString error = floor < 0 ? U("the floor statement failed") : !r.error.isEmpty() ? r.error : t.error;
    for (const Impressio* i : {&r, &t})
        if (error.isEmpty())
            if (tLLInforme* inf = i->Informe(); inf == nullptr || SentenciaDe(inf->SQL, inf->Opcions, &e.Context()) != principal)
                error = U("the floor statement is not the one the report ran");
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    Publica(state, r, floor, linies, std::to_string(linies) + " lines, gross margin by article ordered by profit to PDF, in full and totals only");
    state.counters["totals_pages"] = t.pagines;
    state.counters["totals_print_s"] = t.segons;
    state.counters["totals_over_floor"] = floor > 0 ? t.segons / floor : 0;
}

void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine")->Arg(int(Motor::FirebirdIncrustat));
    if (!qEnvironmentVariableIsEmpty("QUORVA_BENCH_SALES_FB_SERVER"))
        b->Arg(int(Motor::FirebirdServidor));
    b->Arg(int(Motor::MySQL));
}

BENCHMARK(BM_ComissionsCobrades)
    ->Apply(Motors)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

BENCHMARK(BM_MargeArticlesPerBenefici)
    ->Apply(Motors)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
