// The gross margin report: the format each set of answers chooses, the answers it proposes, the
// options its formats take in, the supplier format's amounts, and every format printed on a company
// of each engine.
#include "KD.Informes.Vendes.Comu.h"
#include "KD.Informes.Vendes.KDDVBB_B.h"
#include "VendesComu.h"

#include <gtest/gtest.h>

using namespace vendesprova;
using comprovacioformats::ImportsDeLinia;
using comprovacioformats::Opcions;

namespace {

// Needs no company, because the format name depends on the answers alone.
TEST(MargeBrut, TheAnswersChooseTheFormat)
{
    // Detalle decides the family of formats, and each of the other answers matters only in some of
    // them. L instead of G moves F from 01 to 02 and V from 04 to 05. For C the customer type R
    // leads to 08, or to 09 when the rappel order is R too. For D the grouped flag chooses between
    // 17 and 07.
    struct Cas {
        const char *detall, *tipus, *client, *rappel;
        bool agrupat;
        const char* format;
    } casos[] = {
        {"F", "G", "B", "C", false, "KDDVBB01"}, {"F", "L", "B", "C", false, "KDDVBB02"}, {"C", "G", "B", "C", false, "KDDVBB03"},
        {"C", "G", "R", "C", false, "KDDVBB08"}, {"C", "G", "R", "R", false, "KDDVBB09"}, {"V", "G", "B", "C", false, "KDDVBB04"},
        {"V", "L", "B", "C", false, "KDDVBB05"}, {"D", "G", "B", "C", true, "KDDVBB17"},  {"D", "G", "B", "C", false, "KDDVBB07"},
        {"A", "G", "B", "C", false, "KDDVBB06"}, {"P", "G", "B", "C", false, "KDDVBB12"},
    };
    for (const Cas& c : casos) {
        // The flag is passed as the words true and false, the same form the printing test uses for
        // it.
        const tZ72Opcions o = Opcions({{"Detalle", U(c.detall)}, {"Tipo_Factura_Vendedor_Departamento_Articulo", U(c.tipus)},
                                       {"Tipo_Cliente", U(c.client)}, {"Orden_Cliente_Rappel", U(c.rappel)},
                                       {"Agrupado", c.agrupat ? U("true") : U("false")}});
        EXPECT_EQ(tKDDVBB_B::NomFormat(o), U(c.format)) << c.detall << c.tipus << c.client << c.rappel << c.agrupat;
    }
    // "Detalle" blanks the series for departments, articles and suppliers, and gives "A" back.
    for (const auto& [d, s] : {std::pair{"D", ""}, std::pair{"F", "A"}, std::pair{"A", ""}, std::pair{"V", "A"}, std::pair{"P", ""},
                               std::pair{"C", "A"}})
        EXPECT_EQ(tKDDVBB_B::SerieDeDetall(U(d)), U(s)) << d;
}

TEST(MargeBrut, TheArticleStatementLeavesDisbursementsOutOfTheProfitOnly)
{
    // Two recognisable pieces of SQL, so their places in the finished statement can be counted.
    // The first ends in AND because another condition has to follow it.
    const QString E = U("(NOT X) AND \r\n"), D = U("(F_FECH_FAC>='2026-01-01') ");
    // The first argument asks for the order by profit; without it the articles come by code.
    const QString codi = tKDDVBB_B::SQLArticles(false, E, D), benefici = tKDDVBB_B::SQLArticles(true, E, D);
    EXPECT_TRUE(codi.endsWith(U("\r\nORDER BY L_CODIGO")));
    EXPECT_EQ(codi.count(E), 1);
    EXPECT_TRUE(benefici.endsWith(U("ORDER BY BENEFICIO DESC,L_CODIGO")));
    // This count also supports the comparison of positions that follows: indexOf gives -1 for a
    // text that is missing, which would pass as coming earlier.
    EXPECT_EQ(benefici.count(E), 1);
    // The exclusion stands before the grouping by article, in the part that adds up the profit.
    // The date condition appears twice and the exclusion once, so the other part that is limited
    // by dates keeps those lines.
    EXPECT_LT(benefici.indexOf(E), benefici.indexOf(U("GROUP BY L_CODIGO")));
    EXPECT_EQ(benefici.count(D), 2);
}

// A company with three sales invoices and one purchase. The amounts are small enough to add by
// hand, and the totals expected below come from them.
class MargeBrutImpres : public EmpresaVendes {
protected:
    void SetUp() override
    {
        EmpresaVendes::SetUp();
        // The base SetUp can fail or skip without leaving this function, and the inserts below
        // need the company it prepares.
        if (HasFatalFailure() || IsSkipped())
            return;
        Articles(Empresa());
        Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (5, 'CAFES SA')");
        // Only CAFE gets a supplier. TAPA stays without one, which is what the supplier ranges are
        // later told apart by.
        Executa("UPDATE KDART SET A_PROVEED=5 WHERE A_CODIGO='CAFE'");
        // The invoice amount is the sum of its lines: 10 x 1.50 + 2 x 5 = 25. The formats that
        // read invoices and those that read lines can then be held to the same figures.
        Factura("A", 1, QDate(2026, 2, 10), 1, 1, 1, 25, 5.25);
        Linia(Empresa(), "A", 1, 1, "CAFE", 10, 1.50, 0, 101, 1, 0, 12);
        Linia(Empresa(), "A", 1, 2, "TAPA", 2, 5, 0, 201, 1, 0, 4);
        Factura("A", 2, QDate(2026, 3, 5), 2, 2, 2, 20, 4.20);
        Linia(Empresa(), "A", 2, 1, "TAPA", 4, 5, 0, 201, 2, 0, 40);
        Factura("B", 1, QDate(2026, 5, 1), 12, 1, 1, 30, 6.30);
        Linia(Empresa(), "B", 1, 1, "CAFE", 20, 1.50, 0, 101, 1, 0, 24);
        // The profit of each invoice equals that of its lines, 12 + 4 = 16 for A/1. It is written
        // apart because formats by invoice and by line must agree.
        Executa("UPDATE KDFAC SET F_IMP_BEN=16 WHERE F_SERIE='A' AND F_NUM_FAC=1");
        Executa("UPDATE KDFAC SET F_IMP_BEN=40 WHERE F_SERIE='A' AND F_NUM_FAC=2");
        Executa("UPDATE KDFAC SET F_IMP_BEN=24 WHERE F_SERIE='B' AND F_NUM_FAC=1");
        // A purchase of coffee.
        Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_PRO,F_NOM_CLPR,F_TOTAL) VALUES ('P','A',50,'2026-02-01',5,'CAFES SA',30)");
        // The lines added from here on belong to the purchase channel. The value is put back
        // straight after the purchase line, otherwise later lines would be stored as purchases
        // too.
        fCanal = U("P3");
        Linia(Empresa(), "A", 50, 1, "CAFE", 100, 0.30, 0, 101, QVariant(), 0);
        fCanal = U("C3");
    }
    static bool Previ(tLLComponent& c) { return tKDDVBB_B::Previ(c); }
    // Starts from a blank series and the whole of 2026, then applies the case's own answers. They
    // go last so that a case can replace a default, as the one that gives its own Serie does.
    static tZ72Opcions O(std::initializer_list<std::pair<const char*, QVariant>> extra)
    {
        tZ72Opcions r = Opcions({{"Serie", U("")}, {"Fecha_Inicial", U("01/01/26")}, {"Fecha_Final", U("31/12/26")}});
        for (const auto& [k, v] : extra)
            r.fPosaValorOpcio(U(k), v);
        return r;
    }
};

TEST_P(MargeBrutImpres, EveryGroupingPrintsItsProfit)
{
    // The minimums follow from the rows. Profits by customer are 16, 40 and 24, so a minimum of 20
    // removes BAR UNO. Sales are 25, 20 and 30, so a minimum of 25 removes CAFE DOS and keeps BAR
    // UNO, which reaches it exactly. A/50 is the purchase and must stay out of the sales lists. A
    // quote in the series is part of its name, and no invoice has that series.
    const QList<comprovacioformats::tJocRespostes> jocs = {
        {"by invoice", U("KDDVBB01"), O({{"Detalle", U("F")}, {"Tipo_Factura_Vendedor_Departamento_Articulo", U("G")}}),
         {U("A/1"), U("A/2"), U("B/1")}, {U("A/50")}},
        {"one customer's invoices", U("KDDVBB01"), O({{"Detalle", U("F")}, {"Numero_Cliente", U("12")}}), {U("B/1")}, {U("A/1 "), U("A/2")}},
        {"a series that tries to widen the statement selects nothing", U("KDDVBB01"),
         O({{"Detalle", U("F")}, {"Serie", U("A') OR ('1'='1")}}), {}, {U("A/1"), U("B/1")}},
        {"by invoice line", U("KDDVBB02"), O({{"Detalle", U("F")}, {"Tipo_Factura_Vendedor_Departamento_Articulo", U("L")}}),
         {U("Factura A/1"), U("TAPA"), U("Total factura A/2")}, {}},
        {"customers by profit, a minimum", U("KDDVBB03"), O({{"Detalle", U("C")}, {"Beneficio_Minimo", U("20")}}),
         {U("2 CAFE DOS"), U("12 HOTEL DOCE")}, {U("BAR UNO")}},
        {"customers by sales, a minimum", U("KDDVBB09"),
         O({{"Detalle", U("C")}, {"Tipo_Cliente", U("R")}, {"Orden_Cliente_Rappel", U("R")}, {"Venta_Minima", U("25")}}),
         {U("1 BAR UNO"), U("12 HOTEL DOCE")}, {U("CAFE DOS")}},
        {"customers by sales, by number", U("KDDVBB08"), O({{"Detalle", U("C")}, {"Tipo_Cliente", U("R")}}),
         {U("1 BAR UNO"), U("2 CAFE DOS")}, {}},
        {"by agent", U("KDDVBB04"), O({{"Detalle", U("V")}, {"Numero_Vendedor", U("1")}}), {U("Vendedor 1 ANA"), U("B/1")}, {U("LUIS")}},
        {"by agent and line", U("KDDVBB05"), O({{"Detalle", U("V")}, {"Tipo_Factura_Vendedor_Departamento_Articulo", U("L")}}),
         {U("Vendedor 2 LUIS"), U("Factura A/2")}, {}},
        {"by department", U("KDDVBB07"), O({{"Detalle", U("D")}}), {U("Departamento 1 COCINA"), U("Total departamento 2 BARRA")}, {}},
        {"by article", U("KDDVBB06"), O({{"Detalle", U("A")}}), {U("Art\u00edculo CAFE"), U("Total art\u00edculo TAPA")}, {U("A/50")}},
        {"by supplier", U("KDDVBB12"), O({{"Detalle", U("P")}, {"Primer_Proveedor", U("0")}}),
         {U("Proveedor 5 CAFES SA"), U("Total art\u00edculo CAFE"), U("Total art\u00edculo TAPA")}, {}},
        {"from the customer window", U("KDDVBB11"),
         Opcions({{"CridatDesdeMantenimentCLI", U("S")}, {"Numero_Cliente", U("1")}, {"Fecha_Inicial", U("01/01/26")},
                  {"Fecha_Final", U("31/12/26")}, {"DescripcionDocumento", U("Margen bruto BAR UNO")}}),
         {U("Margen bruto BAR UNO"), U("A/1")}, {U("A/2"), U("B/1")}},
    };
    Comprova(jocs, &Previ);

    // Prints a format and returns the amounts found on the line with the given label, in printed
    // order. An empty result is reported with the whole text, which shows whether the label or the
    // figures are missing.
    const auto imports = [&](const char* format, const tZ72Opcions& o, const char* marca) {
        const tResultat r = Imprimeix(U(format), o, &Previ);
        const QList<double> v = ImportsDeLinia(r.Text, U(marca));
        EXPECT_FALSE(v.isEmpty()) << marca << "\n" << r.Text.toStdString();
        return v;
    };
    // Sales first and profit second: 25 + 20 + 30 = 75 and 16 + 40 + 24 = 80.
    EXPECT_EQ(imports("KDDVBB01", O({{"Detalle", U("F")}}), "Total general"), (QList<double>{75, 80}));
    EXPECT_EQ(imports("KDDVBB02", O({{"Detalle", U("F")}, {"Tipo_Factura_Vendedor_Departamento_Articulo", U("L")}}), "Total factura A/1"),
              (QList<double>{25, 16}));
    // Agent 1 has A/1 and B/1, so 25 + 30 = 55 in sales and 16 + 24 = 40 in profit.
    EXPECT_EQ(imports("KDDVBB04", O({{"Detalle", U("V")}}), "Total vendedor 1 ANA"), (QList<double>{55, 40}));
    // Both TAPA lines belong to section 201: 10 + 20 = 30 in sales and 4 + 40 = 44 in profit.
    EXPECT_EQ(imports("KDDVBB07", O({{"Detalle", U("D")}}), "Total departamento 2 BARRA"), (QList<double>{30, 44}));
    EXPECT_EQ(imports("KDDVBB17", O({{"Detalle", U("D")}, {"Agrupado", U("true")}}), "1 COCINA"), (QList<double>{36}));
    // Three amounts for coffee: the purchase of 100 x 0.30 = 30, the sales of 15 + 30 = 45 and the
    // profit of 12 + 24 = 36.
    EXPECT_EQ(imports("KDDVBB06", O({{"Detalle", U("A")}}), "Total art\u00edculo CAFE"), (QList<double>{30, 45, 36}));
    // The supplier's coffee: its purchase against its sales (the company keeps no opening stock here;
    // the opening stock value is checked line by line below).
    EXPECT_EQ(imports("KDDVBB12", O({{"Detalle", U("P")}, {"Primer_Proveedor", U("0")}}), "Total art\u00edculo CAFE"), (QList<double>{30, 45}));
    // A first supplier other than 0 leaves out the articles without one.
    const tResultat p = Imprimeix(U("KDDVBB12"), O({{"Detalle", U("P")}, {"Primer_Proveedor", U("5")}, {"Ultimo_Proveedor", U("5")}}), &Previ);
    EXPECT_TRUE(p.Text.contains(U("CAFES SA")) && !p.Text.contains(U("TAPA"))) << p.Text.toStdString();
    // Ordered by profit, the more profitable article comes first; by code, the other way round.
    for (const auto& [ordre, primer, segon] : {std::tuple{"B", "TAPA", "CAFE"}, std::tuple{"C", "CAFE", "TAPA"}}) {
        // TAPA earns 44 and CAFE 36, so order B puts TAPA first, while the alphabet puts CAFE
        // first.
        const tResultat r = Imprimeix(U("KDDVBB06"), O({{"Detalle", U("A")}, {"Orden_Articulo", U(ordre)}}), &Previ);
        EXPECT_LT(r.Text.indexOf(U("Total art\u00edculo ") + U(primer)), r.Text.indexOf(U("Total art\u00edculo ") + U(segon)))
            << ordre << "\n" << r.Text.toStdString();
    }
    // Customers by profit, ordered by profit.
    const tResultat r = Imprimeix(U("KDDVBB03"), O({{"Detalle", U("C")}, {"Orden_Cliente_Beneficio", U("B")}}), &Previ);
    // Profits of 40, 24 and 16 give the order CAFE DOS, HOTEL DOCE, BAR UNO. Two comparisons of
    // neighbours are enough to fix all three places.
    EXPECT_LT(r.Text.indexOf(U("CAFE DOS")), r.Text.indexOf(U("HOTEL DOCE"))) << r.Text.toStdString();
    EXPECT_LT(r.Text.indexOf(U("HOTEL DOCE")), r.Text.indexOf(U("BAR UNO"))) << r.Text.toStdString();
}

TEST_P(MargeBrutImpres, TheSeriesProposesItsLastInvoiceDate)
{
    // Series A ends on 5 March although series B has an invoice in May, so the date is looked up
    // within the series. An unknown series, a blank one, and a text with quotes that matches no
    // series fall back to the working date.
    EXPECT_EQ(tKDDVBB_B::DataFinalSerie(U("A"), &context), QDate(2026, 3, 5));
    EXPECT_EQ(tKDDVBB_B::DataFinalSerie(U("Z"), &context), kdvendes::DataTreball());
    EXPECT_EQ(tKDDVBB_B::DataFinalSerie(U(""), &context), kdvendes::DataTreball());
    EXPECT_EQ(tKDDVBB_B::DataFinalSerie(U("A' OR '1'='1"), &context), kdvendes::DataTreball());
}

TEST_P(MargeBrutImpres, TheSupplierAmountsTakeTheInitialStockOncePerArticle)
{
    // Kept through all the steps below: the result of a line depends on the lines that went before
    // it.
    TKDDVBBVariables v;
    // Every row carries an opening stock of 10 at 0.30, which is worth 3. That makes it easy to
    // see in which steps this value was counted.
    const auto fila = [](const char* canal, int numero, int linia, const char* article, double quantitat, double preu) {
        return tKDFilaValors({{U("L_CANAL"), U(canal)}, {U("L_SERIE"), U("A")}, {U("L_NUM_DOC"), numero}, {U("L_LINEA"), linia},
                              {U("A_CODIGO"), U(article)}, {U("L_CODIGO"), U(article)}, {U("A_EX_INICI"), 10}, {U("A_P_C_PROM"), 0.30},
                              {U("L_CANTIDAD"), quantitat}, {U("L_P_UNIT"), preu}, {U("L_DTO"), 0}, {U("L_DTO_GEN"), 0},
                              {U("C_TARIFA"), 1}, {U("L_TIPO_IVA"), 1}});
    };
    // The steps form one sequence and cannot be reordered. Incoming is the purchase amount, or the
    // opening value on an article's first line; outgoing is the sale, such as 10 x 1.50 = 15. The
    // last step shows that the first line of an article is remembered as such, and not merely that
    // the article has been seen.
    struct Pas {
        tKDFilaValors fila;
        double entrades, sortides;
    } passos[] = {
        {fila("C3", 1, 1, "CAFE", 10, 1.50), 3, 15},   // the article's first line: its initial stock value
        {fila("C3", 1, 1, "CAFE", 10, 1.50), 3, 15},   // the same line again: nothing recomputed
        {fila("C3", 2, 1, "CAFE", 20, 1.50), 0, 30},   // the next line of the article: no stock value
        {fila("P3", 50, 1, "CAFE", 100, 0.30), 30, 0},  // a purchase line
        {fila("C3", 3, 1, "TAPA", 2, 5), 3, 10},       // a new article
        {fila("C3", 4, 1, "TAPA", 1, 5), 0, 5},
        {fila("C3", 3, 1, "TAPA", 2, 5), 3, 10},       // its first line read again after the next: still the first
    };
    for (const Pas& p : passos) {
        tKDDVBB_B::CalculaSiCal(v, p.fila, &context);
        // Compared as Money and not as double, so binary rounding cannot upset the result. The key
        // of the current line goes into the message to identify the step.
        EXPECT_EQ(v.Entrades, Money::fromDouble(p.entrades)) << v.Clau.toStdString();
        EXPECT_EQ(v.Sortides, Money::fromDouble(p.sortides)) << v.Clau.toStdString();
    }
}

// Only the printed tests depend on an engine; the two plain TEST cases at the top run once without
// it.
EMPRESA_PROVA_MOTORS(MargeBrutImpres);

}  // namespace
