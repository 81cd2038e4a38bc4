// The agent commissions report: its formats and conditions, the net amount of the department
// summary, and every mode printed on a company of each engine with its previous fiscal year, the
// commission bases read back from the PDF.
#include "KD.Informes.Vendes.KDDVCO_B.h"
#include "VendesComu.h"

#include <gtest/gtest.h>

using namespace vendesprova;
using comprovacioformats::ImportsDeLinia;
using comprovacioformats::Opcions;

namespace {

// Datos decides first: 1 gives the collected mode even though Detalle is 1 in that row. With Datos
// 0, Detalle picks the layout, and its values 0 and 2 share the Factures mode under different
// formats. The two rows for Detalle 3 show the product code changing the prefix.
TEST(Comissions, TheAnswersChooseTheModeAndFormat)
{
    struct Cas {
        int datos, detalle;
        const char* P;
        tKDDVCOMode mode;
        const char* format;
    } casos[] = {
        {0, 0, "VQ", tKDDVCOMode::Factures, "KDDVCO01"},     {0, 1, "VQ", tKDDVCOMode::Linies, "KDDVCO02"},
        {0, 2, "VQ", tKDDVCOMode::Factures, "VQDVCO03"},     {0, 3, "VQ", tKDDVCOMode::Departaments, "VQDVCO04"},
        {0, 3, "KD", tKDDVCOMode::Departaments, "KDDVCO04"}, {1, 1, "VQ", tKDDVCOMode::Cobrades, "KDDVCO05"},
    };
    for (const Cas& c : casos) {
        EXPECT_EQ(tKDDVCO_B::Mode(c.datos, c.detalle), c.mode) << c.datos << c.detalle;
        EXPECT_EQ(tKDDVCO_B::NomFormat(c.datos, c.detalle, U(c.P)), U(c.format)) << c.datos << c.detalle << c.P;
    }
    // The same choice as one text: pairs of condition and name joined by $ and separated by #,
    // ending in a name without a condition, the fallback. Datos 0 with Detalle 2 fails the first
    // two conditions and stops at VQDVCO03, as NomFormat does above.
    EXPECT_EQ(tKDDVCO_B::FormulaNomFormat(U("VQ")),
              U("(Datos.ItemIndex=1)$KDDVCO05#(Datos.ItemIndex=0)and(Detalle.ItemIndex=3)$VQDVCO04#(Datos.ItemIndex=0)and"
                "(Detalle.ItemIndex=2)$VQDVCO03#(Datos.ItemIndex=0)and(Detalle.ItemIndex=1)$KDDVCO02#KDDVCO01"));
    // The table's columns per mode, in order.
    EXPECT_EQ(tKDDVCO_B::Columnes(tKDDVCOMode::Departaments).join(u','),
              U("ID,NUMVEN,NOMVEN,VENDEDOR,NUMDEP,NOMDEP,BASECOMISION,COMISION"));
    EXPECT_EQ(tKDDVCO_B::Columnes(tKDDVCOMode::Cobrades).join(u','),
              U("ID,NUMVEN,NOMVEN,FECHCOB,FECHFAC,SERIE,NUMFAC,NUMCLI,NOMCLI,TOTAL,BASECOMISION,COMISION"));
    EXPECT_EQ(tKDDVCO_B::Columnes(tKDDVCOMode::Factures).join(u','),
              U("ID,NUMVEN,NOMVEN,FECHFAC,SERIE,NUMFAC,NUMCLI,NOMCLI,TOTAL,BASECOMISION,COMISION"));
}

// Condicions gives two texts, Ventas for the current year and VentasAnterior for the previous one.
// Invoices leave the second empty; collected receipts repeat the first without its date range.
TEST(Comissions, TheAnswersWriteTheConditions)
{
    const QString dates = U("((F_FECH_FAC>='2026-01-01') AND (F_FECH_FAC<='2026-03-31'))");
    const QString venc = U("((R_VEN_REC>='2026-01-01') AND (R_VEN_REC<='2026-03-31'))");
    struct Cas {
        const char* nom;
        tZ72Opcions o;
        QString ventas, anterior;
    } casos[] = {
        {"invoices, no series, no agent", Opcions({{"Datos", 0}}), dates + U(" AND (NOT(F_NUM_VEN IS NULL))"), U("")},
        {"invoices of a series and agent", Opcions({{"Datos", 0}, {"Serie", U("B")}, {"NumeroVendedor", U("4")}}),
         U("(F_SERIE='B') AND ") + dates + U(" AND (NOT(F_NUM_VEN IS NULL)) AND (F_NUM_VEN=4)"), U("")},
        {"collected, no series: A to Z", Opcions({{"Datos", 1}}),
         U("((R_SERIE>='A') AND (R_SERIE<='Z')) AND ") + venc + U(" AND (NOT(R_NUM_VEN IS NULL))"),
         U("((R_SERIE>='A') AND (R_SERIE<='Z')) AND (NOT(R_NUM_VEN IS NULL))")},
        {"typed text reaches the conditions as a literal or a whole number",
         Opcions({{"Datos", 1}, {"Serie", U("A') OR ('1'='1")}, {"NumeroVendedor", U("1) OR (1=1")}}),
         U("(R_SERIE='A'') OR (''1''=''1') AND ") + venc + U(" AND (NOT(R_NUM_VEN IS NULL)) AND (R_NUM_VEN=")
             + QString::number(TextAEnter(U("1) OR (1=1"))) + U(")"),
         U("(R_SERIE='A'') OR (''1''=''1') AND (NOT(R_NUM_VEN IS NULL)) AND (R_NUM_VEN=") + QString::number(TextAEnter(U("1) OR (1=1")))
             + U(")")},
    };
    // By reference, because the dates are added to the case's own answers. In the last case the
    // quotes typed in the series come out doubled, so the whole text stays one literal. The agent
    // is expected as whatever TextAEnter makes of it: the case fixes that a number arrives, not
    // which one.
    for (Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        c.o.fPosaValorOpcio(U("Fecha_Inicial"), U("01/01/26"));
        c.o.fPosaValorOpcio(U("Fecha_Final"), U("31/03/26"));
        const tKDDVCOCondicions r = tKDDVCO_B::Condicions(c.o, nullptr);
        EXPECT_TRUE(r.Valida);
        EXPECT_EQ(r.Ventas, c.ventas);
        EXPECT_EQ(r.VentasAnterior, c.anterior);
    }
    EXPECT_FALSE(tKDDVCO_B::Condicions(Opcions({{"Fecha_Inicial", U("02/02/26")}, {"Fecha_Final", U("01/02/26")}}), nullptr).Valida);
    // The line cursors: text, condition, a blank, CR LF and the order.
    EXPECT_TRUE(tKDDVCO_B::SQLLinies(tKDDVCOMode::Cobrades, true, U("X")).endsWith(U("AND X \r\nORDER BY L_NUM_VEN, L_SERIE, L_NUM_DOC DESC")));
    // Only the tail is pinned, so the fixed part of the statement can change without touching this
    // test. Both orders begin with the agent, which keeps an agent's lines together.
    EXPECT_TRUE(tKDDVCO_B::SQLLinies(tKDDVCOMode::Departaments, false, U("X")).endsWith(U("AND X \r\nORDER BY L_NUM_VEN, L_SECCION")));
}

// The fourth row is 5 × 2 = 10.00 less 10 %, 9.00. In the fifth, a line discount of 12.5 counts as
// 12: keeping the half would take off 1.25 and end at 8.30, not 8.35. At 99, 1.50 × 4 = 6.00 gives
// 0 rather than 0.06. A negative price keeps its sign: -7.50 less -0.75 is -6.75.
TEST(Comissions, TheDepartmentNetRoundsEachStepAndReads99As100)
{
    struct Cas {
        double preu, quantitat, dte, general, net;
    } casos[] = {
        {1.50, 10, 0, 0, 15.00}, {1.50, 4, 99, 0, 0}, {1.50, 4, 100, 0, 0}, {5, 2, 10, 0, 9.00},
        {3.33, 3, 12.5, 5, 8.35},  // 9.99, less 12 % (1.20) is 8.79, less 5 % (0.44)
        {-2.50, 3, 0, 10, -6.75},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(ImportNetLiniaDepartament(Money::fromDouble(c.preu), Money::fromDouble(c.quantitat), Money::fromDouble(c.dte),
                                            Money::fromDouble(c.general)),
                  Money::fromDouble(c.net))
            << c.preu << " " << c.quantitat << " " << c.dte << " " << c.general;
}

// Fixture with two fiscal years. SetUp fills 2026 with invoices, lines and receipts, creates 2025
// with lines of its own, and reopens 2026 so that both connections exist. The invoices differ in
// amount, so a line credited to the wrong one shows in the printed bases.
class ComissionsImpres : public EmpresaVendes {
protected:
    void SetUp() override
    {
        EmpresaVendes::SetUp();
        // A fatal assertion inside the base SetUp ends only that function, so this one has to look
        // for itself before using the company.
        if (HasFatalFailure() || IsSkipped())
            return;
        // These values set how the agents are paid: 2 makes agent 1 earn on net amounts, 1 makes
        // agent 2 earn on gross amounts.
        Executa("UPDATE KDVEN SET V_TIP_COM=2 WHERE V_NUMERO=1");
        Executa("UPDATE KDVEN SET V_TIP_COM=1 WHERE V_NUMERO=2");
        Articles(Empresa());
        // Invoices 9 and 10 of agent 1: their bases must not trade lines in a text order.
        Factura("A", 9, QDate(2026, 2, 1), 1, 1, 1, 15, 3.15);
        Linia(Empresa(), "A", 9, 1, "CAFE", 10, 1.50, 0, 101, 1, 0.75);
        Factura("A", 10, QDate(2026, 2, 2), 2, 1, 2, 9, 0.90);
        Linia(Empresa(), "A", 10, 1, "TAPA", 2, 5, 10, 201, 1, 0.45);
        // Invoice 10 adds up to 9.00: 2 × 5 less 10 %, plus 4 × 1.50 at 99 %, which counts as
        // nothing.
        Linia(Empresa(), "A", 10, 2, "CAFE", 4, 1.50, 99, 101, 1, 0);
        // Agent 2's invoice whose line carries agent 1: base 0, and it counts for no invoice of agent 1.
        Factura("A", 11, QDate(2026, 2, 3), 1, 2, 3, 30, 0);
        Linia(Empresa(), "A", 11, 1, "TAPA", 6, 5, 0, 301, 1, 1.00);
        // An invoice without agent, and one of series B of agent 2.
        Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_NOM_CLPR,F_TOTAL) "
                "VALUES ('C','B',7,'2026-02-04',1,'SIN VENDEDOR',50)");
        Linia(Empresa(), "B", 7, 1, "CAFE", 1, 50, 0, 101, QVariant(), 0);
        Factura("B", 1, QDate(2026, 2, 5), 12, 2, 1, 20, 0);
        Linia(Empresa(), "B", 1, 1, "CAFE", 4, 5, 0, 101, 2, 0.20);
        // Receipts: invoice 9 collected in full, 10 in part, and invoices 37 and 5 of the previous year.
        Rebut(Empresa(), "A", 9, 1, 15, 15, QDate(2026, 3, 1));
        Rebut(Empresa(), "A", 10, 1, 9, 5, QDate(2026, 3, 2));
        // A negative number points to the previous year: -37 stands for invoice 37, whose line of
        // 5 × 2 = 10.00 goes into the 2025 database below.
        Rebut(Empresa(), "A", -37, 1, 10, 10, QDate(2026, 1, 15));
        Rebut(Empresa(), "A", -5, 1, 5, 5, QDate(2026, 1, 20));
        Rebut(Empresa(), "A", -6, 1, 8, 4, QDate(2026, 1, 21));
        dal::Connection anterior;
        CreaEmpresaAny(U("2025"), {U("KDINI"), U("KDSEC"), U("KDCLI"), U("KDVEN"), U("KDART"), U("KDFAC"), U("KDLIN"), U("KDREV")},
                       anterior);
        if (HasFatalFailure())
            return;
        Seccions(anterior);
        Articles(anterior);
        Linia(anterior, "A", 37, 1, "CAFE", 5, 2, 0, 101, 1, 0.40);
        Linia(anterior, "A", 5, 1, "TAPA", 1, 5, 0, 201, 1, 0.25);
        Rebut(anterior, "A", 37, 1, 10, 0, QDate(2025, 12, 1));
        Rebut(anterior, "A", 5, 1, 5, 0, QDate(2025, 12, 1));
        // Another connection reads these rows later, and it can see only committed ones.
        anterior.Commit();
        anterior.Close();
        // 2026 is opened afresh now that 2025 exists, and the last assertion checks that this also
        // connected the previous year.
        context.TancaBDEmpresa();
        ASSERT_TRUE(context.ObraBDEmpresa(U("2026"), U("0001")));
        ASSERT_TRUE(context.ConnexioEmpresaAnterior().Connected());
    }
    void TearDown() override
    {
        // The company is closed before 2025, which this class created, is deleted; the base class
        // then does its own cleaning up.
        context.TancaBDEmpresa();
        context.EsborraBDEmpresa(U("KD"), U("2025"), U("0001"));
        EmpresaVendes::TearDown();
    }
    static bool Previ(tLLComponent& c) { return tKDDVCO_B::Previ(c); }
    // The default answers are no series and the first quarter of 2026. The extras are written
    // afterwards, so they replace a default of the same name.
    tZ72Opcions O(std::initializer_list<std::pair<const char*, QVariant>> extra)
    {
        tZ72Opcions r = Opcions({{"Serie", U("")}, {"Fecha_Inicial", U("01/01/26")}, {"Fecha_Final", U("31/03/26")}});
        for (const auto& [k, v] : extra)
            r.fPosaValorOpcio(U(k), v);
        return r;
    }
    // Prints the report and returns the numbers on the line that holds marca. Callers end an
    // invoice mark with a blank so that its number is matched whole.
    QList<double> Imports(const char* format, const tZ72Opcions& o, const char* marca)
    {
        const tResultat r = Imprimeix(U(format), o, &Previ);
        return ImportsDeLinia(r.Text, U(marca));
    }
};

// Each list reads total, commission base and commission, the last three columns of the mode.
// Invoice 9 is 15 plus 3.15 of tax, 18.15, with a base of 15.
TEST_P(ComissionsImpres, InvoicesGetTheBaseOfTheirOwnLines)
{
    // Agent 1 is paid on net amounts: invoice 9 is 15.00, invoice 10 is 9.00 (its 99 % line is worth nothing).
    EXPECT_EQ(Imports("KDDVCO01", O({{"Datos", 0}, {"Detalle", 0}}), "A/9 "), (QList<double>{18.15, 15, 0})) << "";
    EXPECT_EQ(Imports("KDDVCO01", O({{"Datos", 0}, {"Detalle", 0}}), "A/10 "), (QList<double>{9.90, 9, 0}));
    // Agent 2's invoice whose line carries agent 1 gets base 0; agent 2 is paid on gross amounts.
    EXPECT_EQ(Imports("KDDVCO01", O({{"Datos", 0}, {"Detalle", 0}}), "A/11 "), (QList<double>{30, 0, 0}));
    EXPECT_EQ(Imports("KDDVCO01", O({{"Datos", 0}, {"Detalle", 0}}), "B/1 "), (QList<double>{20, 20, 0}));
    // The totals are 18.15 + 9.90 + 30 + 20 = 78.05 and the bases 15 + 9 + 0 + 20 = 44. Invoice
    // B/7 has no agent and would add 50 to the total if it were let in.
    EXPECT_EQ(Imports("KDDVCO01", O({{"Datos", 0}, {"Detalle", 0}}), "Total general"), (QList<double>{78.05, 44, 0}));

    // Each set holds a name, a format, its answers, the texts that must be printed and those that
    // must not. Asking for agent 2 lists A/11 although its line names agent 1: the invoice's agent
    // decides.
    const QList<comprovacioformats::tJocRespostes> jocs = {
        {"no agent: invoices without one stay out", U("KDDVCO01"), O({{"Datos", 0}, {"Detalle", 0}}),
         {U("Vendedor 1 ANA"), U("Vendedor 2 LUIS")}, {U("SIN VENDEDOR"), U("B/7")}},
        {"one agent", U("KDDVCO01"), O({{"Datos", 0}, {"NumeroVendedor", U("2")}}), {U("A/11"), U("B/1")}, {U("A/9 ")}},
        {"series B", U("KDDVCO01"), O({{"Datos", 0}, {"Serie", U("B")}}), {U("B/1")}, {U("A/9 "), U("A/11")}},
        {"a series that tries to widen the statement selects nothing", U("KDDVCO01"),
         O({{"Datos", 0}, {"Serie", U("A') OR ('1'='1")}}), {}, {U("A/9"), U("B/1")}},
        {"totals only", U("KDDVCO01"), O({{"Datos", 0}, {"Solo_Totales", U("true")}}), {U("Total vendedor 1")}, {U("A/9 ")}},
        {"second invoice layout", U("VQDVCO03"), O({{"Datos", 0}, {"Detalle", 2}}), {U("Vendedor 1 ANA"), U("A/10")}, {}},
        {"by line", U("KDDVCO02"), O({{"Datos", 0}, {"Detalle", 1}}),
         {U("Vendedor 1 ANA"), U("Factura A/10"), U("Total factura A/9"), U("TAPA")}, {U("SIN VENDEDOR")}},
    };
    Comprova(jocs, &Previ);
    EXPECT_EQ(Imports("KDDVCO02", O({{"Datos", 0}, {"Detalle", 1}}), "Total factura A/10"), (QList<double>{9, 0.45}));
}

// Agent 1's total is 15 + 9 = 24, so the 30.00 line of invoice 11, which names agent 1 on an
// invoice of agent 2, stays out. The agent's name is expected once, not once per department.
TEST_P(ComissionsImpres, TheDepartmentSummaryNamesEachAgentOnce)
{
    const tResultat r = Imprimeix(U("VQDVCO04"), O({{"Datos", 0}, {"Detalle", 3}}), &Previ);
    ASSERT_TRUE(r.Imprimit);
    // Agent 1: department 1 is 15.00 (the 99 % line adds nothing), department 2 is 9.00.
    EXPECT_EQ(ImportsDeLinia(r.Text, U("1 COCINA")), (QList<double>{15, 0.75})) << r.Text.toStdString();
    EXPECT_EQ(ImportsDeLinia(r.Text, U("2 BARRA")), (QList<double>{9, 0.45})) << r.Text.toStdString();
    EXPECT_EQ(r.Text.count(U("1 ANA")), 1) << r.Text.toStdString();
    EXPECT_EQ(ImportsDeLinia(r.Text, U("Total vendedor 1")), (QList<double>{24, 1.20})) << r.Text.toStdString();
}

TEST_P(ComissionsImpres, CollectedInvoicesReadThePreviousYear)
{
    const tZ72Opcions o = O({{"Datos", 1}});
    // Fully collected: listed, with the previous year's lines for the negative numbers.
    EXPECT_EQ(Imports("KDDVCO05", o, "A/9 "), (QList<double>{15, 15, 0.75}));
    EXPECT_EQ(Imports("KDDVCO05", o, "A/-37 "), (QList<double>{10, 10, 0.40}));
    EXPECT_EQ(Imports("KDDVCO05", o, "A/-5 "), (QList<double>{5, 5, 0.25}));
    // Invoices 10 and -6 are collected only in part, 5 of 9 and 4 of 8, so neither may be listed.
    EXPECT_TRUE(Imports("KDDVCO05", o, "A/10 ").isEmpty());
    EXPECT_TRUE(Imports("KDDVCO05", o, "A/-6 ").isEmpty());
    // Without the previous year's database those invoices are still listed, with base 0.
    context.ConnexioEmpresaAnterior().Close();
    EXPECT_EQ(Imports("KDDVCO05", o, "A/-37 "), (QList<double>{10, 0, 0}));
    EXPECT_EQ(Imports("KDDVCO05", o, "A/9 "), (QList<double>{15, 15, 0.75}));
}

EMPRESA_PROVA_MOTORS(ComissionsImpres);

}  // namespace
