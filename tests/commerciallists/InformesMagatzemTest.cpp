// The warehouse reports' and the customer sales list's back ends on a company of each engine: every
// built-in format passes the format check and prints the lines its answers select; the options the
// movements list writes (range, filter, warehouses, sort keys); the customer or supplier column of
// the stock statistics; the article's default dates.
#include "ComprovacioFormats.h"
#include "EmpresaProva.h"
#include "KD.Informes.Magatzem.Funcions.h"
#include "KD.Llistes.Clients.KDVEMC_B.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QTemporaryDir>

using empresaprova::EmpresaProva;
using namespace comprovacioformats;

namespace {

// Each test starts from this small company. Article A1 has a sale of 4, a purchase of 9, an
// adjustment of 6 and a line with status 10; B2 has a sale of 1 and a transfer of 2. The totals
// and dates expected below are worked out from these lines, so changing one can move several
// tests.
class InformesMagatzemFormats : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        ASSERT_TRUE(InstallaIdiomes(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
        Executa("UPDATE KDINI SET I_EJERCIC='2026', I_MULTIALM='S', I_TALL_COL='N'");
        // The context keeps the values of KDINI, so they are read again after the update;
        // otherwise the reports would still work with the old settings.
        context.RefrescaValorsTaulaINI();
        Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES ('A1', 'TORNILLO')");
        Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES ('B2', 'TUERCA')");
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (123, 'BAR CIENTO')");
        Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (45, 'ALMACENES SUR')");
        // Sales and purchases of A1, a sale of B2, a status outside the window's range, and
        // movements: an adjustment in warehouse 1 and a transfer from 1 to 2.
        Linia("C2", 10, "A1", QDate(2026, 3, 5), 4, 1, 123);
        Linia("P2", 11, "A1", QDate(2026, 4, 9), 9, 1, {}, 45);
        Linia("C2", 12, "B2", QDate(2026, 2, 1), 1, 1, 123);
        // Status 10 lies outside the 0 to 9 that the format test asks for, so this line of A1 must
        // not be counted there.
        Linia("C0", 13, "A1", QDate(2026, 1, 2), 1, 10, 123);
        Linia("MA", 3, "A1", QDate(2026, 5, 2), 6, 1, {}, {}, {}, 1);
        // An exit and an entry warehouse make this line a transfer; the one above has only an
        // entry, which makes it an adjustment.
        Linia("MA", 8, "B2", QDate(2026, 7, 1), 2, 1, {}, {}, 1, 2);
    }
    void Linia(const char* canal, int doc, const char* codi, const QDate& data, int quantitat, int estat,
               const QVariant& client = {}, const QVariant& proveidor = {}, const QVariant& sortida = {},
               const QVariant& entrada = {})
    {
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_DESCRIP,L_FECH_DOC,L_CANTIDAD,L_P_UNIT,L_DTO,"
                "L_ST_STOCK,L_NUM_CLI,L_NUM_PRO,L_ALMACEN_S,L_ALMACEN_E) VALUES (:c,'A',:d,1,:a,:a,:f,:q,2,0,:s,:n,:p,:ms,:me)",
                {{"c", U(canal)}, {"d", doc}, {"a", U(codi)}, {"f", data}, {"q", quantitat}, {"s", estat}, {"n", client},
                 {"p", proveidor}, {"ms", sortida}, {"me", entrada}});
    }
    QTemporaryDir dir;
    // Numbers the outputs, so prints made in a loop do not share a name.
    int n = 0;
};

// Picks the back end by the format's prefix. Whatever is neither KDEAMA nor KDALLR goes to KDVEMC,
// so another family of reports needs its branch before the last return.
std::function<bool(tLLComponent&)> PreviDe(const QString& format)
{
    if (format.startsWith(U("KDEAMA")))
        return [](tLLComponent& c) { return tKDEAMA_B::Previ(c); };
    if (format.startsWith(U("KDALLR")))
        return [](tLLComponent& c) { return tKDALLR_B::Previ(c); };
    return [](tLLComponent& c) { return tKDVEMC_B::Previ(c); };
}

// Three families of formats go through the same steps: load, print, check that no formula failed,
// then look for texts and totals on the pages. A format that does not load or print ends the whole
// test, while a wrong text lets the loop go on.
TEST_P(InformesMagatzemFormats, EveryFormatPassesTheCheckAndPrintsItsSelection)
{
    const tZ72Opcions eamaA1 = Opcions({{"Codigo_Articulo", U("A1")}, {"Datos", U("L")}, {"Modalidad", U("D")},
                                        {"Fecha_Inicial", U("01/01/26")}, {"Fecha_Final", U("31/12/26")},
                                        {"Numero_Almacen", U("")}, {"Valor_Stock_Inicial", U("0")},
                                        {"Valor_Stock_Final", U("9")}, {"Expresion_Filtro", U("1=1")},
                                        {"Tipo_Tallas_Colores", U("I")}, {"Mostrar_Movimientos_Almacen", U("S")}});
    QStringList eama;
    for (const char* n : {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "15", "16", "19", "20", "30",
                          "31", "40", "41"})
        eama << U("KDEAMA") + U(n);
    for (const QString& format : eama) {
        SCOPED_TRACE(format.toStdString());
        auto doc = CarregaFormat(format, &context);
        ASSERT_TRUE(doc);
        tZ72Opcions o = eamaA1;
        o.fPosaValorOpcio(U("NombreDocumento"), format);
        const tResultat r = Imprimeix(*doc, Empresa(), o, PreviDe(format), dir.path(), QStringLiteral("e%1").arg(++n));
        ASSERT_TRUE(r.Imprimit);
        EXPECT_TRUE(r.ErrorsFormules.isEmpty()) << r.ErrorsFormules.join(u'\n').toStdString();
        // A1's sale to customer 123 and purchase from supplier 45; B2 and the status-10 line stay out.
        EXPECT_TRUE(r.Text.contains(U("123"))) << r.Text.toStdString();
        EXPECT_TRUE(r.Text.contains(U("45"))) << r.Text.toStdString();
        EXPECT_FALSE(r.Text.contains(U("B2"))) << r.Text.toStdString();
        const QList<double> totals = ImportsDeLinia(r.Text, U("Total entradas y salidas"));
        // The list is indexed below, so its size has to be certain first. For A1 the entries are 9
        // + 6 = 15 and the exits 4.
        ASSERT_EQ(totals.size(), 3) << r.Text.toStdString();
        EXPECT_DOUBLE_EQ(totals[0], 15);  // the purchase and the adjustment come in
        EXPECT_DOUBLE_EQ(totals[1], 4);   // the delivery note goes out
    }
    struct Cas {
        const char* format;
        tZ72Opcions respostes;
        const char* surt;
        const char* noSurt;
    };
    // Tipo T selects the transfer of B2 and R the adjustment of A1, so one description must appear
    // and the other must not. The transfer goes from warehouse 1 to 2 and is found under both:
    // KDALLR01 asks for 1 and KDALLR02 for 2. In KDALLR07 the filter holds for both movements,
    // with quantities 6 and 2, so it is Tipo that leaves TORNILLO out.
    const Cas allr[] = {
        {"KDALLR01", Opcions({{"Orden", U("PorNumeros")}, {"Numero_Movimiento_Inicial", U("1")}, {"Numero_Movimiento_Final", U("9")},
                              {"Tipo", U("T")}, {"Numero_Almacen", U("1")}}), "TUERCA", "TORNILLO"},
        {"KDALLR02", Opcions({{"Orden", U("PorFechas")}, {"Fecha_Inicial", U("01/06/26")}, {"Fecha_Final", U("31/12/26")},
                              {"Tipo", U("T")}, {"Numero_Almacen", U("2")}}), "TUERCA", "TORNILLO"},
        {"KDALLR03", Opcions({{"Orden", U("PorCodigos")}, {"Codigo_Articulo_Inicial", U("B")}, {"Codigo_Articulo_Final", U("Z")},
                              {"Tipo", U("T")}, {"Numero_Almacen", U("")}}), "TUERCA", "TORNILLO"},
        {"KDALLR04", Opcions({{"Orden", U("PorNumeros")}, {"Tipo", U("R")}}), "TORNILLO", "TUERCA"},
        {"KDALLR05", Opcions({{"Orden", U("PorFechas")}, {"Tipo", U("R")}}), "TORNILLO", "TUERCA"},
        {"KDALLR06", Opcions({{"Orden", U("PorCodigos")}, {"Codigo_Articulo_Inicial", U("A1")}, {"Codigo_Articulo_Final", U("A1")},
                              {"Tipo", U("R")}}), "TORNILLO", "TUERCA"},
        {"KDALLR07", Opcions({{"Orden", U("PorNumeros")}, {"Tipo", U("T")}, {"Expresion_Filtro", U("L_CANTIDAD > 1")}}),
         "TUERCA", "TORNILLO"},
    };
    for (const Cas& c : allr) {
        SCOPED_TRACE(c.format);
        auto doc = CarregaFormat(U(c.format), &context);
        ASSERT_TRUE(doc);
        tZ72Opcions o = c.respostes;
        o.fPosaValorOpcio(U("NombreDocumento"), U(c.format));
        const tResultat r = Imprimeix(*doc, Empresa(), o, PreviDe(U(c.format)), dir.path(), QStringLiteral("m%1").arg(++n));
        ASSERT_TRUE(r.Imprimit);
        EXPECT_TRUE(r.ErrorsFormules.isEmpty()) << r.ErrorsFormules.join(u'\n').toStdString();
        EXPECT_TRUE(r.Text.contains(U(c.surt))) << r.Text.toStdString();
        EXPECT_FALSE(r.Text.contains(U(c.noSurt))) << r.Text.toStdString();
    }
    {
        auto doc = CarregaFormat(U("KDVEMC01"), &context);
        ASSERT_TRUE(doc);
        const tResultat r = Imprimeix(*doc, Empresa(),
                                      Opcions({{"Numero_Cliente", U("123")}, {"Valor_Stock_Inicial", U("0")},
                                               {"Valor_Stock_Final", U("3")}, {"Fecha_Inicial", U("01/01/26")},
                                               {"Fecha_Final", U("31/12/26")}, {"Solo_Totales", U("false")},
                                               {"NumeroAnysEnrrera", 0}, {"Expresion_Filtro", U("")}}),
                                      PreviDe(U("KDVEMC01")), dir.path(), U("vemc"));
        ASSERT_TRUE(r.Imprimit);
        EXPECT_TRUE(r.ErrorsFormules.isEmpty()) << r.ErrorsFormules.join(u'\n').toStdString();
        EXPECT_TRUE(r.Text.contains(U("A1")) && r.Text.contains(U("B2"))) << r.Text.toStdString();
        // The status-10 quotation is outside 0 to 3.
        const QList<double> totals = ImportsDeLinia(r.Text, U("Total del cliente"));
        ASSERT_FALSE(totals.isEmpty()) << r.Text.toStdString();
        // The sales of 4 and 1; counting the status 10 line would give 6.
        EXPECT_DOUBLE_EQ(totals[0], 5);
    }
}

// A selection with no lines prints nothing (the framework's no-data ending), and a hostile answer
// stays a literal.
TEST_P(InformesMagatzemFormats, AnEmptySelectionPrintsNothingAndAnswersStayLiterals)
{
    // ZZ is no article. The second code would select A1's lines if its quotes closed the literal;
    // taken as plain text it names no article either, so both must end with nothing printed.
    for (const char* codi : {"ZZ", "A1' OR '1'='1"}) {
        SCOPED_TRACE(codi);
        auto doc = CarregaFormat(U("KDEAMA01"), &context);
        ASSERT_TRUE(doc);
        const tResultat r = Imprimeix(*doc, Empresa(),
                                      Opcions({{"Codigo_Articulo", U(codi)}, {"Datos", U("L")}, {"Fecha_Inicial", U("01/01/26")},
                                               {"Fecha_Final", U("31/12/26")}, {"Valor_Stock_Inicial", 0},
                                               {"Valor_Stock_Final", 9}}),
                                      PreviDe(U("KDEAMA01")), dir.path(), QStringLiteral("v%1").arg(++n));
        EXPECT_FALSE(r.Imprimit) << r.Text.toStdString();
    }
    // A filter the grammar refuses never reaches the statement: nothing prints.
    auto doc = CarregaFormat(U("KDALLR07"), &context);
    ASSERT_TRUE(doc);
    // Wrapping alone would not stop this filter: between the added brackets it becomes (1=1) OR
    // (SELECT 1 FROM KDINI)=(1), which is balanced. It has to be refused for its grammar.
    const tResultat r = Imprimeix(*doc, Empresa(),
                                  Opcions({{"Orden", U("PorNumeros")}, {"Tipo", U("T")},
                                           {"Expresion_Filtro", U("1=1) OR (SELECT 1 FROM KDINI)=(1")}}),
                                  PreviDe(U("KDALLR07")), dir.path(), U("refusat"));
    EXPECT_FALSE(r.Imprimit);
}

// With sizes and colours, the grouped statistics select every size and colour of the asked
// article's global article and show the global code on each line; one by one, only the asked
// article. The global code is matched as written ("_" is no wildcard), and an article that only
// begins like it stays out.
TEST_P(InformesMagatzemFormats, GroupedSizesAndColoursGatherTheGlobalArticle)
{
    Executa("UPDATE KDINI SET I_MULTIALM='N', I_TALL_COL='S'");
    context.RefrescaValorsTaulaINI();
    for (const char* a : {"CAMISA", "CAMISA M ROJO", "CAMISA L AZUL", "CAMISAS", "CAMIS_ L NEGR"})
        Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_OTALLCOL) VALUES (:a, 'PRENDA', :a)", {{"a", U(a)}});
    // Each article moves a different quantity, so a total tells which ones were gathered: CAMISA
    // with its sizes gives 5 in and 3 out, and letting CAMISAS in would make 10 out.
    Linia("C2", 20, "CAMISA M ROJO", QDate(2026, 3, 1), 3, 1, 123);
    Linia("P2", 21, "CAMISA L AZUL", QDate(2026, 3, 2), 5, 1, {}, 45);
    Linia("C2", 22, "CAMISAS", QDate(2026, 3, 3), 7, 1, 123);
    // Read as a pattern, the underscore would stand for any one character and match CAMISA as
    // well; the last case expects 0 in and 2 out.
    Linia("C2", 23, "CAMIS_ L NEGR", QDate(2026, 3, 4), 2, 1, 123);
    const struct {
        const char* codi;
        const char* tipus;
        double entrades, sortides;
        const char* noSurt;
    } casos[] = {
        {"CAMISA M ROJO", "G", 5, 3, "NEGRO"},
        {"CAMISA", "G", 5, 3, "CAMISAS"},
        {"CAMISA M ROJO", "I", 0, 3, "AZUL"},
        {"CAMIS_ L NEGR", "G", 0, 2, "CAMISA "},
    };
    for (const auto& cas : casos) {
        SCOPED_TRACE(std::string(cas.codi) + " " + cas.tipus);
        auto doc = CarregaFormat(U("KDEAMA11"), &context);
        ASSERT_TRUE(doc);
        const tResultat r = Imprimeix(*doc, Empresa(),
                                      Opcions({{"Codigo_Articulo", U(cas.codi)}, {"Datos", U("L")}, {"Modalidad", U("D")},
                                               {"Fecha_Inicial", U("01/01/26")}, {"Fecha_Final", U("31/12/26")},
                                               {"Valor_Stock_Inicial", U("0")}, {"Valor_Stock_Final", U("9")},
                                               {"Expresion_Filtro", U("1=1")}, {"Tipo_Tallas_Colores", U(cas.tipus)},
                                               {"NombreDocumento", U("KDEAMA11")}}),
                                      PreviDe(U("KDEAMA11")), dir.path(), QStringLiteral("g%1").arg(++n));
        ASSERT_TRUE(r.Imprimit);
        EXPECT_TRUE(r.ErrorsFormules.isEmpty()) << r.ErrorsFormules.join(u'\n').toStdString();
        EXPECT_FALSE(r.Text.contains(U(cas.noSurt))) << r.Text.toStdString();
        const QList<double> totals = ImportsDeLinia(r.Text, U("Total entradas y salidas"));
        ASSERT_EQ(totals.size(), 3) << r.Text.toStdString();
        EXPECT_DOUBLE_EQ(totals[0], cas.entrades);
        EXPECT_DOUBLE_EQ(totals[1], cas.sortides);
        // Grouped, every line shows the global code: no line carries a size or colour.
        if (cas.tipus == std::string("G") && cas.entrades > 0) {
            // AZUL belongs to the purchase of 5. Its absence from a page whose entries are 5 shows
            // that the line was counted but printed under the global code.
            EXPECT_FALSE(r.Text.contains(U("AZUL"))) << r.Text.toStdString();
        }
    }
}

// PreparaOpcions writes its results back into the answers and puts the filter's literals in
// parametres. The cases vary two KDINI settings along with the answers, as both decide the
// outcome: without several warehouses, the 3 that was asked turns into 0 and every warehouse is
// selected.
TEST_P(InformesMagatzemFormats, MovementsOptionsFromTheAnswers)
{
    struct Cas {
        const char* nom;
        bool multi, talles;
        tZ72Opcions respostes;
        const char* todosAlmacenes;
        int almacen;
        const char* orden;
        // With sizes and colours on, the article field is A_OTALLCOL instead of L_CODIGO, and the
        // order by codes starts with that same field.
        const char* campo;
        // S when the answers give no limits for the chosen order, as in the case by dates; a first
        // number or a range of codes makes it N.
        const char* todos;
        const char* filtro;
        // True only for an order by codes whose first and last codes differ: A to A gives false, A
        // to B true.
        bool unico;
    };
    const Cas casos[] = {
        {"one warehouse: forced to 0", false, false,
         Opcions({{"Orden", U("PorNumeros")}, {"Numero_Almacen", U("3")}, {"Numero_Movimiento_Inicial", U("1")}}), "S", 0,
         "L_NUM_DOC,L_LINEA", "L_CODIGO", "N", "(1=1)", false},
        {"several, one asked, dates, a filter", true, false,
         Opcions({{"Orden", U("PorFechas")}, {"Numero_Almacen", U("2")}, {"Expresion_Filtro", U("L_CANTIDAD>1")}}), "N", 2,
         "L_FECH_DOC,L_NUM_DOC,L_LINEA", "L_CODIGO", "S", nullptr, false},
        {"codes A to A", true, false,
         Opcions({{"Orden", U("PorCodigos")}, {"Codigo_Articulo_Inicial", U("A")}, {"Codigo_Articulo_Final", U("A")}}), "S", 0,
         "L_CODIGO,L_NUM_DOC,L_LINEA", "L_CODIGO", "N", "(1=1)", false},
        {"codes A to B", false, false,
         Opcions({{"Orden", U("PorCodigos")}, {"Codigo_Articulo_Inicial", U("A")}, {"Codigo_Articulo_Final", U("B")}}), "S", 0,
         "L_CODIGO,L_NUM_DOC,L_LINEA", "L_CODIGO", "N", "(1=1)", true},
        {"codes with sizes and colours", false, true,
         Opcions({{"Orden", U("PorCodigos")}, {"Codigo_Articulo_Inicial", U("A")}, {"Codigo_Articulo_Final", U("B")}}), "S", 0,
         "A_OTALLCOL,L_NUM_DOC,L_LINEA", "A_OTALLCOL", "N", "(1=1)", true},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        Executa("UPDATE KDINI SET I_MULTIALM=:m, I_TALL_COL=:t", {{"m", c.multi ? U("S") : U("N")}, {"t", c.talles ? U("S") : U("N")}});
        context.RefrescaValorsTaulaINI();
        // The cases are constant and PreparaOpcions changes what it is given, so it works on a
        // copy.
        tZ72Opcions o = c.respostes;
        QVariantMap parametres;
        ASSERT_TRUE(tKDALLR_B::PreparaOpcions(o, &context, parametres));
        EXPECT_EQ(o.fBuscaValorOpcio(U("Todos_los_Almacenes")).toString(), U(c.todosAlmacenes));
        EXPECT_EQ(o.fBuscaValorOpcio(U("Numero_Almacen")).toInt(), c.almacen);
        EXPECT_EQ(o.fBuscaValorOpcio(U("Expresion_Orden")).toString(), U(c.orden));
        EXPECT_EQ(o.fBuscaValorOpcio(U("Expresion_Campo_Articulo")).toString(), U(c.campo));
        EXPECT_EQ(o.fBuscaValorOpcio(U("Todos")).toString(), U(c.todos));
        // The filter is one expression, wrapped, its literal kept apart from the statement.
        const QString filtre = o.fBuscaValorOpcio(U("Expresion_Filtro")).toString();
        if (c.filtro == nullptr) {
            EXPECT_TRUE(filtre.startsWith(u"(L_CANTIDAD") && filtre.endsWith(u')')) << filtre.toStdString();
            EXPECT_FALSE(filtre.contains(u"> 1") || filtre.contains(u">1")) << filtre.toStdString();
            // first() needs a map that is not empty. The 1 of L_CANTIDAD>1 is expected here, as
            // the only parameter, and not in the text of the filter.
            ASSERT_EQ(parametres.size(), 1);
            EXPECT_EQ(parametres.first().toInt(), 1);
        } else {
            EXPECT_EQ(filtre, U(c.filtro));
            EXPECT_TRUE(parametres.isEmpty());
        }
        EXPECT_EQ(tKDALLR_B::UnicArticle(o.fBuscaValorOpcio(U("Orden")).toString(), o), c.unico);
    }
}

// ClientProveidor fits both parts in eight characters: the channel takes two, padded on the right,
// and the number six, aligned right. P and 45 thus have five blanks between them.
TEST_P(InformesMagatzemFormats, ArticleDatesAndTheCustomerOrSupplierColumn)
{
    EXPECT_EQ(tKDEAMA_B::ClientProveidor(U("C2"), U("123")), U("C2   123"));
    EXPECT_EQ(tKDEAMA_B::ClientProveidor(U("P"), U("45")), U("P     45"));
    struct Cas {
        const char* codi;
        int minim, maxim;
        QDate primera, darrera;
    };
    // DatesArticle gives the first and last dates of the lines within the status range. Raising
    // the maximum from 9 to 10 lets in A1's line of 2 January, so the first date moves back from 5
    // March. ZZ has no lines and gets the limits of the fiscal year, as does an empty code with
    // the range 1 to 1. An empty code with 0 to 9 covers both articles, from 1 February to 1 July.
    for (const Cas& c : {Cas{"A1", 0, 9, QDate(2026, 3, 5), QDate(2026, 5, 2)}, Cas{"A1", 0, 10, QDate(2026, 1, 2), QDate(2026, 5, 2)},
                         Cas{"ZZ", 0, 9, QDate(2026, 1, 1), QDate(2026, 12, 31)}, Cas{"", 1, 1, QDate(2026, 1, 1), QDate(2026, 12, 31)},
                         Cas{"", 0, 9, QDate(2026, 2, 1), QDate(2026, 7, 1)}}) {
        QDate primera, darrera;
        tKDEAMA_B::DatesArticle(&context, U(c.codi), QString(), c.minim, c.maxim, primera, darrera);
        EXPECT_EQ(primera, c.primera) << c.codi << " " << c.maxim;
        EXPECT_EQ(darrera, c.darrera) << c.codi << " " << c.maxim;
    }
}

}  // namespace

EMPRESA_PROVA_MOTORS(InformesMagatzemFormats);
