// The sales diary: the format its answers choose, the condition its answers write, and every format
// printed on a company of each engine.
#include "KD.Informes.Vendes.Comu.h"
#include "KD.Informes.Vendes.KDDIVE_B.h"
#include "VendesComu.h"

#include <gtest/gtest.h>

using namespace vendesprova;
using comprovacioformats::Opcions;

namespace {

// Asking for totals leaves order 0 at KDDIVE01 but moves order 2 from KDDIVE03 to the DIVE04
// format of the product. With seleccionar 1, having an agent or not decides between KDDIVE05 and
// KDDIVE06.
TEST(DiariVendes, TheAnswersChooseTheFormat)
{
    struct Cas {
        int orden, seleccionar;
        bool totals, venedor;
        const char* P;
        const char* format;
    } casos[] = {
        {0, 0, false, false, "KD", "KDDIVE01"}, {0, 0, true, false, "VQ", "KDDIVE01"}, {1, 0, false, false, "VQ", "KDDIVE02"},
        {2, 0, false, false, "VQ", "KDDIVE03"}, {2, 0, true, false, "VQ", "VQDIVE04"},  {2, 0, true, false, "KD", "KDDIVE04"},
        {2, 1, false, true, "VQ", "KDDIVE05"},  {2, 1, false, false, "VQ", "KDDIVE06"},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(tKDDIVE_B::NomFormat(c.orden, c.seleccionar, c.totals, c.venedor, U(c.P)), U(c.format))
            << c.orden << c.seleccionar << c.totals << c.venedor << c.P;
    // The product code before "DIVE04" only for the restaurant product.
    EXPECT_EQ(kdvendes::CodiProducteFormats(U("QUORVA"), U("KD"), U("VQ")), U("VQ"));
    EXPECT_EQ(kdvendes::CodiProducteFormats(U("OTRO"), U("KD"), U("VQ")), U("KD"));
    // Two places of the formula are pinned: the totals format carries the product code that was
    // passed in, and the last entry, the one without a condition, is KDDIVE01.
    EXPECT_TRUE(tKDDIVE_B::FormulaNomFormat(U("VQ")).contains(U("$VQDIVE04#")));
    EXPECT_TRUE(tKDDIVE_B::FormulaNomFormat(U("VQ")).endsWith(U("#KDDIVE01")));
}

// The variables follow the condition: naming a customer or a department adds its clause and sets
// the matching IMPRIMIR_TODOS variable to 0, and DR is 1 only in the totals case. In the customer
// window case the series answer A leaves no clause. At the end, an impossible day and a range that
// ends before it starts must both make Valida false.
TEST(DiariVendes, TheAnswersWriteTheCondition)
{
    const QString dates = U("((F_FECH_FAC>='2026-01-01') AND (F_FECH_FAC<='2026-06-30'))");
    struct Cas {
        const char* nom;
        tZ72Opcions o;
        QString expressio;
        QMap<QString, int> variables;
        QStringList funcions;
    } casos[] = {
        {"by customer, every customer and series", Opcions({{"Orden", 0}, {"Serie", U("")}}), dates,
         {{U("IMPRIMIR_TODOS_LOS_CLIENTES"), 1}, {U("DR"), 0}}, {U("OTROS_IMPORTES_FACTURAS")}},
        {"a customer answer of -12 filters customer 12", Opcions({{"Orden", 0}, {"Serie", U("A")}, {"NumeroCliente", U("-12")},
                                                                  {"Solo_Totales", U("true")}}),
         U("(F_SERIE='A') AND ") + dates + U(" AND (F_NUM_CLI=12)"), {{U("IMPRIMIR_TODOS_LOS_CLIENTES"), 0}, {U("DR"), 1}},
         {U("OTROS_IMPORTES_FACTURAS")}},
        {"by department, one department", Opcions({{"Orden", 1}, {"NumeroDepartamento", U("2")}}),
         dates + U(" AND (DEPARTAMENTO=2)"),
         {{U("IMPRIMIR_TODOS_LOS_CLIENTES"), 1}, {U("IMPRIMIR_TODOS_LOS_DEPARTAMENTOS"), 0}, {U("DR"), 0}},
         {U("OTROS_IMPORTES_FACTURAS"), U("TITULO_DEPARTAMENTO")}},
        {"by agent: no customer condition whatever the customer answer holds",
         Opcions({{"Orden", 2}, {"NumeroCliente", U("7")}, {"NumeroVendedor", U("3")}}), dates + U(" AND (F_NUM_VEN=3)"),
         {{U("DR"), 0}}, {U("OTROS_IMPORTES_FACTURAS"), U("TITULO_VENDEDOR")}},
        {"typed text reaches the condition as a literal or a whole number",
         Opcions({{"Orden", 1}, {"Serie", U("A') OR ('1'='1")}, {"NumeroCliente", U("1) OR (1=1")},
                  {"NumeroDepartamento", U("1) OR (1=1")}}),
         U("(F_SERIE='A'') OR (''1''=''1') AND ") + dates + U(" AND (F_NUM_CLI=") + QString::number(TextAEnter(U("1) OR (1=1")))
             + U(") AND (DEPARTAMENTO=") + QString::number(TextAEnter(U("1) OR (1=1"))) + U(")"),
         {{U("IMPRIMIR_TODOS_LOS_CLIENTES"), 0}, {U("IMPRIMIR_TODOS_LOS_DEPARTAMENTOS"), 0}, {U("DR"), 0}},
         {U("OTROS_IMPORTES_FACTURAS"), U("TITULO_DEPARTAMENTO")}},
        {"a series that names an option selects nothing", Opcions({{"Orden", 0}, {"Serie", U("[SQL]")}}),
         U("(1=0) AND ") + dates, {{U("IMPRIMIR_TODOS_LOS_CLIENTES"), 1}, {U("DR"), 0}}, {U("OTROS_IMPORTES_FACTURAS")}},
        {"from the customer window: the customer, no dates, every series",
         Opcions({{"{PreviewDirecto}", U("S")}, {"NumeroCliente", U("-5")}, {"Serie", U("A")}}), U("(F_NUM_CLI=5)"),
         {{U("DR"), 0}, {U("IMPRIMIR_TODOS_LOS_CLIENTES"), 0}, {U("IMPRIMIR_TODOS_LOS_DEPARTAMENTOS"), 1}},
         {U("OTROS_IMPORTES_FACTURAS")}},
    };
    // By reference, since the dates are written into the case's own answers before Prepara sees
    // them.
    for (Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // The customer window asks for no dates, so its case goes without them and must still be
        // valid.
        if (!c.o.ExisteixOpcio(U("{PreviewDirecto}"))) {
            c.o.fPosaValorOpcio(U("Fecha_Inicial"), U("01/01/26"));
            c.o.fPosaValorOpcio(U("Fecha_Final"), U("30/06/26"));
        }
        // The context is null, so these conditions have to come from the answers alone, with no
        // company open.
        const tKDDIVEPreparacio p = tKDDIVE_B::Prepara(c.o, nullptr);
        EXPECT_TRUE(p.Valida);
        EXPECT_EQ(p.Expressio, c.expressio);
        EXPECT_EQ(p.Variables, c.variables);
        EXPECT_EQ(p.Funcions, c.funcions);
    }
    // Dates that cannot be used print nothing.
    for (const auto& [a, b] : {std::pair{"31/02/26", "30/06/26"}, std::pair{"01/07/26", "30/06/26"}})
        EXPECT_FALSE(tKDDIVE_B::Prepara(Opcions({{"Fecha_Inicial", U(a)}, {"Fecha_Final", U(b)}}), nullptr).Valida) << a << b;
}

// Four of the six invoices belong to the ordinary lists. A/1 and A/10 are of agent 1 and
// department 1, A/2 and B/1 of agent 2 and department 2, so a filter by either splits them into
// the same two pairs. Customer 1 has A/1 and B/1, one of each agent.
class DiariVendesImpres : public EmpresaVendes {
protected:
    void SetUp() override
    {
        EmpresaVendes::SetUp();
        // Without a company from the base class the inserts below have nowhere to go.
        if (HasFatalFailure() || IsSkipped())
            return;
        Factura("A", 1, QDate(2026, 2, 10), 1, 1, 1, 100, 21);
        Factura("A", 2, QDate(2026, 3, 5), 2, 2, 2, 50, 5);
        Factura("A", 10, QDate(2026, 4, 1), 12, 1, 1, 10, 2.10);
        Factura("B", 1, QDate(2026, 5, 1), 1, 2, 2, 200, 42);
        Factura("A", 3, QDate(2025, 12, 31), 1, 1, 1, 999, 0);  // before the period
        // The condition written for every series holds no series clause, so this invoice is kept
        // out by something other than Expressio.
        Factura("_", 1, QDate(2026, 6, 1), 1, 1, 1, 888, 0);    // the series that never lists
    }
    static bool Previ(tLLComponent& c) { return tKDDIVE_B::Previ(c); }
};

TEST_P(DiariVendesImpres, EveryFormatPrintsItsSelection)
{
    // Starts from every series and the whole of 2026; an extra with the same name replaces the
    // default because it is written later.
    const auto o = [](std::initializer_list<std::pair<const char*, QVariant>> extra) {
        tZ72Opcions r = Opcions({{"Serie", U("")}, {"Fecha_Inicial", U("01/01/26")}, {"Fecha_Final", U("31/12/26")}});
        for (const auto& [k, v] : extra)
            r.fPosaValorOpcio(U(k), v);
        return r;
    };
    // The expected texts show that a selection found its invoices, the forbidden ones that it did
    // not take others. The department answer with extra text acts as department 1, so A/1 is
    // printed and B/1, of department 2, is not. The customer window sets no dates, so A/3 of 2025
    // is printed too, while series _ still stays out.
    const QList<comprovacioformats::tJocRespostes> jocs = {
        {"by customer", U("KDDIVE01"), o({{"Orden", 0}}),
         {U("Cliente 1 BAR UNO"), U("A/1"), U("A/10"), U("B/1"), U("Total cliente 12 HOTEL DOCE")}, {U("A/3"), U("_/1")}},
        {"customer -12", U("KDDIVE01"), o({{"Orden", 0}, {"NumeroCliente", U("-12")}}), {U("A/10")}, {U("BAR UNO"), U("A/2")}},
        {"by customer, totals only", U("KDDIVE01"), o({{"Orden", 0}, {"Solo_Totales", U("true")}}),
         {U("Total cliente 1 BAR UNO")}, {U("A/10")}},
        {"series A", U("KDDIVE01"), o({{"Orden", 0}, {"Serie", U("A")}}), {U("A/1"), U("A/2")}, {U("B/1")}},
        {"a series that tries to widen the statement selects nothing", U("KDDIVE01"),
         o({{"Orden", 0}, {"Serie", U("A') OR ('1'='1")}}), {}, {U("A/1"), U("B/1")}},
        {"by department", U("KDDIVE02"), o({{"Orden", 1}}),
         {U("Departamento 1 COCINA"), U("Total departamento 2 BARRA"), U("A/2")}, {U("A/3")}},
        {"one department", U("KDDIVE02"), o({{"Orden", 1}, {"NumeroDepartamento", U("1")}}), {U("A/1"), U("A/10")}, {U("A/2"), U("B/1")}},
        {"a department answer that tries to widen the statement", U("KDDIVE02"),
         o({{"Orden", 1}, {"NumeroDepartamento", U("1) OR (1=1")}}), {U("A/1")}, {U("B/1")}},
        {"by agent", U("KDDIVE03"), o({{"Orden", 2}, {"NumeroVendedor", U("2")}}),
         {U("Vendedor 2 LUIS"), U("A/2"), U("B/1"), U("Total vendedor 2 LUIS")}, {U("A/1"), U("ANA")}},
        {"agent totals", U("VQDIVE04"), o({{"Orden", 2}, {"Solo_Totales", U("true")}}),
         {U("Total vendedor 1 ANA"), U("Total vendedor 2 LUIS")}, {U("A/10")}},
        {"one agent by customer", U("KDDIVE05"), o({{"Orden", 2}, {"Seleccionar", 1}, {"NumeroVendedor", U("1")}}),
         {U("Vendedor 1 ANA"), U("Cliente 12 HOTEL DOCE"), U("A/10")}, {U("LUIS")}},
        {"every agent by customer", U("KDDIVE06"), o({{"Orden", 2}, {"Seleccionar", 1}}),
         {U("Vendedor 1 ANA"), U("Vendedor 2 LUIS"), U("Total cliente 2 CAFE DOS")}, {}},
        {"one customer from the customer window", U("KDDIVE11"),
         Opcions({{"{PreviewDirecto}", U("S")}, {"NumeroCliente", U("1")}, {"DescripcionDocumento", U("Diario de ventas BAR UNO")}}),
         {U("Diario de ventas BAR UNO"), U("A/1"), U("B/1"), U("A/3")}, {U("A/2"), U("_/1")}},
    };
    Comprova(jocs, &Previ);

    // The general total of the year's invoices, read back from the PDF.
    const tResultat r = Imprimeix(U("KDDIVE01"), o({{"Orden", 0}}), &Previ);
    // Net, tax and total of the four invoices: 100 + 50 + 10 + 200 = 360 and 21 + 5 + 2.10 + 42 =
    // 70.10, together 430.10. Letting in A/3 would add 999 to the net, and _/1 would add 888.
    EXPECT_EQ(comprovacioformats::ImportsDeLinia(r.Text, U("Total general")), (QList<double>{360, 70.1, 430.1})) << r.Text.toStdString();
    const tResultat d = Imprimeix(U("KDDIVE02"), o({{"Orden", 1}}), &Previ);
    // Department 2 has A/2 with 50 and B/1 with 200.
    EXPECT_EQ(comprovacioformats::ImportsDeLinia(d.Text, U("Total departamento 2")), (QList<double>{250})) << d.Text.toStdString();
}

EMPRESA_PROVA_MOTORS(DiariVendesImpres);

}  // namespace

namespace {

// Every built-in format of the sales reports is in the archive and reads and writes back unchanged.
class FormatsVendes : public EmpresaVendes {};

// The class adds nothing to its base, but being a type of its own lets this suite be instantiated
// with a different choice of engines.
TEST_P(FormatsVendes, EveryFormatReadsAndWritesBackUnchanged)
{
    // The names are written by hand, so a new built-in format is covered only once it is added
    // here. EXPECT keeps the loop going after a failure, and the trace tells which name it was.
    for (const char* nom : {"KDDIVE01", "KDDIVE02", "KDDIVE03", "VQDIVE04", "KDDIVE05", "KDDIVE06", "KDDIVE11", "KDDVCO01", "KDDVCO02",
                            "VQDVCO03", "VQDVCO04", "KDDVCO05", "KDDVBB01", "KDDVBB02", "KDDVBB03", "KDDVBB04",
                            "KDDVBB05", "KDDVBB06", "KDDVBB07", "KDDVBB08", "KDDVBB09", "KDDVBB11", "KDDVBB12", "KDDVBB17"}) {
        SCOPED_TRACE(nom);
        EXPECT_TRUE(comprovacioformats::CarregaFormat(U(nom), &context) != nullptr);
    }
}

// Runs on the embedded Firebird only, where the printing suites run on each engine.
EMPRESA_PROVA_NOMES(FormatsVendes, empresaprova::Motor::FirebirdIncrustat);

}  // namespace
