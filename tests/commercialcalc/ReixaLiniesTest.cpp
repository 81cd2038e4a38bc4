// Column layout of a document's lines grid from the line-variable meanings, and the small rules the
// document windows share.
#include "EmpresaProva.h"
#include "KD.Defs.ReixaLinies.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Opcions.h"

#include <vector>

using empresaprova::EmpresaProva;

namespace {

// The logical columns in grid order, with "|" where the hidden columns begin.
std::string Ordre(const tKDVECLConfColumnesaReixa& c)
{
    // The bar is written just before the first hidden column and each number is followed by a
    // blank, so the expected texts end in a blank. A layout that hides nothing would show no bar.
    std::string s;
    for (int g = 0; g < c.ColumnesTotals; ++g) {
        if (g == c.ColumnesVisibles)
            s += "| ";
        s += std::to_string(DonaColumnaLogica(c, g)) + " ";
    }
    return s;
}

// A key left out of the list is never set in the result, so a case can tell a missing option from
// one that is present but null or blank.
tZ72Opcions Valors(std::initializer_list<std::pair<const char*, QVariant>> valors)
{
    tZ72Opcions o;
    for (const auto& [k, v] : valors)
        o.fPosaValorOpcio(QString::fromUtf8(k), v);
    return o;
}

}  // namespace

TEST(ReixaLinies, LayoutFromTheVariableMeanings)
{
    // A case gives its meaning either as one combined code (codi12) or as a pair (codi1, codi2),
    // never both. The first one lays out nine visible and eight hidden columns. Stock mode moves
    // 15 and 16 from the head of the hidden part to just after 1. An empty width list leaves only
    // the order to be checked.
    const struct {
        const char* nom;
        tEstatCompraVenda costat;
        int codi12, codi1, codi2;
        bool stock;
        const char* ordre;
        std::vector<std::pair<int, int>> amplades;  // logical column, width
    } casos[] = {
        {"supplier reference", eVenda, 1, 0, 0, false, "0 1 10 2 3 4 5 28 6 | 15 16 7 8 9 31 29 30 ",
         {{0, 108}, {1, 244}, {10, 137}, {2, 20}, {4, 92}, {5, 100}, {28, 100}, {15, 0}}},
        // long descriptions: no price-after-discount column, a wide description
        {"long descriptions", eVenda, 2, 0, 0, false, "0 1 2 3 4 5 6 | 15 16 7 8 9 31 29 30 ", {{1, 484}}},
        {"long descriptions, stock mode", eVenda, 2, 0, 0, true, "0 1 15 16 2 3 4 5 28 6 | 7 8 9 31 29 30 ",
         {{1, 244}, {28, 84}, {15, 68}}},
        // the delivery-note column is already after the description: variable 1 takes none
        {"stock mode, variable 1 document", eVenda, 0, 1, 3, true,
         "0 1 15 16 2 3 4 5 28 6 | 17 7 8 9 31 29 30 ", {{17, 68}}},
        // a batch column leaves out the price after discounts
        {"no meaning and batch", eVenda, 0, 0, 7, false, "0 1 26 25 27 2 3 4 5 6 | 15 16 7 8 9 31 29 30 ",
         {{25, 108}, {27, 68}, {26, 68}}},
        {"formula columns", eCompra, 3, 0, 0, false, "0 1 12 13 2 3 4 5 28 6 | 15 16 7 8 9 31 29 30 ", {}},
        {"manufacturing numbers", eCompra, 4, 0, 0, false, "0 1 11 2 3 4 5 28 6 | 15 16 7 8 9 31 29 30 ",
         {{11, 137}}},
        {"free combined", eVenda, 5, 0, 0, false, "0 1 14 2 3 4 5 28 6 | 15 16 7 8 9 31 29 30 ", {{14, 137}}},
        {"two free variables", eVenda, 0, 8, 9, false, "0 1 19 20 2 3 4 5 28 6 | 15 16 7 8 9 31 29 30 ", {}},
        {"date and document", eVenda, 0, 2, 1, false, "0 1 16 15 2 3 4 5 28 6 | 7 8 9 31 29 30 ", {}},
        {"warehouse and green point", eVenda, 0, 3, 4, false, "0 1 17 24 2 3 4 5 28 6 | 15 16 7 8 9 31 29 30 ",
         {}},
        {"boxes and levy", eVenda, 0, 4, 5, false, "0 1 18 21 2 3 4 5 28 6 | 15 16 7 8 9 31 29 30 ", {}},
        {"currency amount and value", eCompra, 0, 7, 8, false, "0 1 22 23 2 3 4 5 28 6 | 15 16 7 8 9 31 29 30 ",
         {}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nom);
        tKDVECLConfColumnesaReixa c;
        OmpleConfColumnesDocument(k.costat, k.codi12, k.codi1, k.codi2, k.stock, c);
        // Comparing the text checks the order, the number of visible columns and the total at
        // once. Posicio maps the other way, from logical to grid column, so in the last loop a
        // count of 0 means a hole in the grid and 2 means two columns claiming one place.
        EXPECT_EQ(Ordre(c), k.ordre);
        for (const auto& [logica, amplada] : k.amplades)
            EXPECT_EQ(c.Amplada[logica], amplada) << logica;
        // every logical column sits at one grid column at most
        for (int g = 0; g < c.ColumnesTotals; ++g)
            EXPECT_EQ(std::count(c.Posicio.begin(), c.Posicio.end(), g), 1) << g;
    }
}

TEST(ReixaLinies, VariableCodesOfADocument)
{
    // Outside invoices the pair 1, 2 loses both codes, which leaves nothing set, and the result
    // then falls back to combined code 1. The pair 2, 3 loses only the 2, so the remaining 3 is
    // enough to prevent that fallback.
    const struct {
        bool factura;
        int in12, in1, in2, out12, out1, out2;
    } casos[] = {
        {false, 0, 0, 0, 1, 0, 0},  // no meanings: supplier reference
        {true, 0, 0, 0, 1, 0, 0},
        {false, 0, 2, 3, 0, 0, 3},  // line date is for invoices only
        {true, 0, 2, 3, 0, 2, 3},
        {false, 0, 1, 2, 1, 0, 0},
        {true, 0, 1, 2, 0, 1, 2},
        {false, 4, 0, 0, 4, 0, 0},
    };
    for (const auto& k : casos) {
        // The function changes its arguments in place, so it works on copies and the failure
        // message can still print the codes that went in.
        int c12 = k.in12, c1 = k.in1, c2 = k.in2;
        AjustaTipusVariablesDocument(k.factura, c12, c1, c2);
        // The extra parentheses are needed: without them the macro would take the commas inside
        // the braces as separators between its own arguments.
        EXPECT_EQ((std::array{c12, c1, c2}), (std::array{k.out12, k.out1, k.out2}))
            << k.factura << " " << k.in12 << k.in1 << k.in2;
    }
}

TEST(ReixaLinies, SeriesAndWarehouseFromSalesmanOrCustomer)
{
    // The V_ value wins when it holds something; a blank, a null and a missing key each lead to
    // the C_ value. The warehouse may be stored as text ("2") or as a number (4), and both must
    // come out as an integer.
    const struct {
        tZ72Opcions valors;
        const char* serie;
        int magatzem;
    } casos[] = {
        {Valors({{"V_SER_FAC", "B"}, {"C_SER_FAC", "A"}, {"V_ALMACEN", "3"}, {"C_ALMACEN", "2"}}), "B", 3},
        {Valors({{"V_SER_FAC", " "}, {"C_SER_FAC", "A"}, {"V_ALMACEN", " "}, {"C_ALMACEN", "2"}}), "A", 2},
        {Valors({{"V_SER_FAC", QVariant()}, {"C_SER_FAC", "A"}, {"V_ALMACEN", QVariant()}, {"C_ALMACEN", 4}}), "A", 4},
        {Valors({{"C_SER_FAC", "C"}, {"C_ALMACEN", "1"}}), "C", 1},
    };
    for (const auto& k : casos) {
        QString serie;
        DonaSerieFacturaClientVenedor(k.valors, serie);
        EXPECT_EQ(serie.toStdString(), k.serie);
        EXPECT_EQ(DonaMagatzemClientVenedor(k.valors), k.magatzem);
    }
}

// The empty subclass gives these parameterised tests a suite name of their own, while the company
// and the engine it runs on come from the base.
class ReixaLiniesEmpresa : public EmpresaProva {};

// The codes and titles from the company options: a delivery note loses the line-date meaning,
// the free titles are cut from the side's title text, the meat-sector option adds a hidden levy.
TEST_P(ReixaLiniesEmpresa, CodesAndTitlesFromTheCompany)
{
    // The sales letters F and K come back below as codes 2 and 9, and the blank purchase letters
    // as no meaning at all. In the title text "Primer titol" and its three blanks fill 15
    // characters, and the second title starts right after them.
    Executa("UPDATE KDINI SET I_VEN_CV1='F', I_VEN_CV2='K', I_VEN_CV12=' ', I_COM_CV1=' ', I_COM_CV2=' ', "
            "I_COM_CV12=' ', I_VEN_TIT='Primer titol   Segon titol', I_S_CARNIC='S'");
    // The UPDATE goes straight to the table, so the context has to reread its option values before
    // the calls below can see them.
    context.RefrescaValorsTaulaINI();
    // No expected code is -1, so an output that the function leaves unset shows up in the
    // comparison.
    int c12 = -1, c1 = -1, c2 = -1;
    DonaTipusVariablesDocument(eVenda, false, c12, c1, c2, &context);
    // Code 2 is dropped but 9 remains, so the combined code stays 0 instead of falling back to 1.
    EXPECT_EQ((std::array{c12, c1, c2}), (std::array{0, 0, 9}));
    tKDVECLConfColumnesaReixa c;
    OmpleConfColumnesDocument(eVenda, c12, c1, c2, false, c, &context);
    // The first variable has no meaning, yet it still takes column 26, because the second one has
    // a meaning. Column 21 comes after the bar here, whereas code 5 in the layout test puts it
    // among the visible columns.
    EXPECT_EQ(Ordre(c), "0 1 26 20 2 3 4 5 28 6 | 15 16 21 7 8 9 31 29 30 ");
    EXPECT_EQ(c.TitolConfig2.trimmed().toStdString(), "Segon titol");
    DonaTipusVariablesDocument(eVenda, true, c12, c1, c2, &context);
    EXPECT_EQ((std::array{c12, c1, c2}), (std::array{0, 2, 9}));
    DonaTipusVariablesDocument(eCompra, true, c12, c1, c2, &context);
    // Both purchase letters are blank, so even an invoice gets combined code 1.
    EXPECT_EQ((std::array{c12, c1, c2}), (std::array{1, 0, 0}));
    OmpleConfColumnesDocument(eVenda, 0, 8, 0, false, c, &context);
    // The first title keeps the blanks that pad it to 15 characters; only the check of the second
    // one trims.
    EXPECT_EQ(c.TitolConfig1.toStdString(), "Primer titol   ");
}

EMPRESA_PROVA_MOTORS(ReixaLiniesEmpresa);

// Up to four "#" text lines from the current one, in fixed places whatever the engine pads.
TEST_P(ReixaLiniesEmpresa, TextLinesOfADocument)
{
    const struct {
        int linia;
        const char *descripcio, *adic1, *adic2;
    } linies[] = {
        {1, "#Uno", "12345678", "XYZW"}, {2, "#Dos", "", ""},     {3, "Articulo", "", ""}, {4, "#a", "", ""},
        {5, "#b", "", "Q"},              {6, "#c", "", ""},       {7, "#d", "", ""},       {8, "#e", "", ""},
    };
    for (const auto& l : linies)
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_ST_STOCK,L_CODIGO,L_DESCRIP,L_ADIC1,L_ADIC2) "
                "VALUES ('C1','A',1,:n,0,NULL,:d,:a1,:a2)",
                {{"n", l.linia}, {"d", QString::fromUtf8(l.descripcio)}, {"a1", QString::fromUtf8(l.adic1)},
                 {"a2", QString::fromUtf8(l.adic2)}});
    // The text lines are taken from the cursor's current row onwards, so the rows must arrive in
    // line order.
    dal::Query q(Empresa(), "SELECT L_LINEA,L_DESCRIP,L_ADIC1,L_ADIC2 FROM KDLIN ORDER BY L_LINEA");
    ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
    // The "x" marks show which places the call writes and which it leaves alone.
    std::array<QString, 4> textos{"x", "x", "x", "x"};
    DonaDescripcioMultilinia(textos, q);
    // The "#" goes, the description is padded to 29 characters, L_ADIC1 takes the next 8 and
    // L_ADIC2 the last 3, so "XYZW" loses its W and the text is 40 long.
    EXPECT_EQ(textos[0], QString("Uno").leftJustified(29) + "12345678XYZ");
    EXPECT_EQ(textos[1], QString("Dos"));
    EXPECT_EQ(textos[2], QString("x"));  // beyond the last text line: kept
    EXPECT_EQ(q.Value("L_LINEA").toInt(), 3);
    q.Next();
    DonaDescripcioMultilinia(textos, q);
    // An empty L_ADIC1 still keeps its 8 places, which puts the Q at 29 + 8 = 37. Where both extra
    // fields are empty the text has no trailing blanks.
    EXPECT_EQ((QStringList{textos[0], textos[1], textos[2], textos[3]}),
              (QStringList{"a", QString("b").leftJustified(37) + "Q", "c", "d"}));
    EXPECT_EQ(q.Value("L_LINEA").toInt(), 8);  // four at most
}
