// The master-file lists (payment means, sales agents, sections, cost breakdowns) on a company of each
// engine: the options their back ends hand the formats, the report functions of their cards, and every
// built-in format printed with a set of answers and checked.
#include "ComprovacioFormats.h"
#include "EmpresaProva.h"
#include "KD.Llistes.Mestres.Funcions.h"
#include "Llistats.Motor.Avaluador.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QTemporaryDir>

#include <cmath>

using empresaprova::EmpresaProva;
using namespace comprovacioformats;

namespace {

// The value is turned to text before it is compared, so an option written as a number and one
// written as a string go through the same check.
QString Op(const tZ72Opcions& o, const char* n) { return o.fBuscaValorOpcio(U(n)).toString(); }

// Fixture behind the tests in this suite. SetUp builds one small set of rows, and the expected
// ranges, names and printed texts further down are worked out from them, so changing a row here
// means going through those expectations again.
class LlistesMestres : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A fatal assertion inside the base SetUp only leaves that function, and a skip does the
        // same. Without this test the inserts below would go on without a company to write to.
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        ASSERT_TRUE(InstallaIdiomes(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
        CreaVenedorZero();
        // The 1.5 commission of TJ is what the payment means list must later print as "1,50", with
        // two decimals and a decimal comma.
        Executa("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE, M_NUMDEC, M_CAMBIO, M_TPC_COM) VALUES ('EF', 'EFECTIVO', 2, 1, 0)");
        Executa("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE, M_NUMDEC, M_CAMBIO, M_TPC_COM) VALUES ('TJ', 'TARJETA', 2, 1, 1.5)");
        // The numbers leave gaps, the commission types cover 0 to 3 and one name carries a quote,
        // so ranges, type texts and quoting can all be told apart. Only the first element spells
        // out std::tuple: it fixes the element type, and the other braces convert to it. The
        // loop's n hides the fixture's counter of the same name.
        for (const auto& [n, nom, tipus] : {std::tuple{1, "ANA", 1}, {3, "BEATRIZ", 2}, {5, "CARLOS", 3}, {7, "O'NEIL", 0}})
            Executa("INSERT INTO KDVEN (V_NUMERO, V_NOMBRE, V_TIP_COM, V_LOCALID, V_DOMICIL) VALUES (:n, :o, :t, 'SORIA', 'CALLE MAYOR 1')",
                    {{"n", n}, {"o", U(nom)}, {"t", tipus}});
        // The third value is the family, which the group text depends on along with the number.
        // Row 100 also serves as the department of section 123, so its name COCINA is expected
        // when that department is looked up.
        for (const auto& [n, nom, f] : {std::tuple{99, "CAFES", 2}, {100, "COCINA", 2}, {123, "CARNES", 1}, {201, "BARRA", 0}, {245, "VINOS", 0}})
            Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE, S_FAMILIA) VALUES (:n, :o, :f)", {{"n", n}, {"o", U(nom)}, {"f", f}});
        // The department row of sections 201 and 245. Its number is below both, so a listing of
        // 201 to 245 can show this name only by looking the department up.
        Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE, S_FAMILIA) VALUES (200, 'DEPARTAMENTO BEBIDAS', 0)");
    }
    // The printed files go here. GoogleTest builds a new fixture object for each test, so the
    // directory is new each time and is removed with the fixture.
    QTemporaryDir dir;
    // Raised before each print to give files called m1, m2 and so on, so that no print in a test
    // overwrites an earlier one.
    int n = 0;
};

// Checks how the answers about agents become an SQL condition and an order, then how the format
// name and the commission text are chosen.
TEST_P(LlistesMestres, AgentOptionsByNumberByNameAndFromTheWindow)
{
    struct Cas {
        const char* nom;
        tZ72Opcions respostes;
        const char* venedors;
        const char* ordre;
    };
    // Orden 0 selects by number and 1 by name, and either may arrive as a number or as text: "7"
    // from the window still gives V_NUMERO>=7 without quotes. Names are quoted and an inner quote
    // is doubled, so O'NEIL becomes 'O''NEIL'.
    const Cas casos[] = {
        {"by number 1 to 5", Opcions({{"Orden", 0}, {"Numero_Primer_Vendedor", 1}, {"Numero_Ultimo_Vendedor", 5}}),
         "(V_NUMERO>=1) AND (V_NUMERO<=5)", "V_NUMERO"},
        {"by name, a quote in a name", Opcions({{"Orden", U("1")}, {"Nombre_Primer_Vendedor", U("ANA")}, {"Nombre_Ultimo_Vendedor", U("O'NEIL")}}),
         "(V_NOMBRE>='ANA') AND (V_NOMBRE<='O''NEIL')", "V_NOMBRE"},
        {"from the window, agent 7", Opcions({{"Orden", 0}, {"Numero_Primer_Vendedor", U("7")}, {"Numero_Ultimo_Vendedor", U("7")}}),
         "(V_NUMERO>=7) AND (V_NUMERO<=7)", "V_NUMERO"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // The case is const and EscriuVenedors adds its expressions to the options it is given, so
        // it works on a copy.
        tZ72Opcions o = c.respostes;
        tKDVNFX_B::EscriuVenedors(o, &context);
        // The exact text is pinned first. The same text is then run in a WHERE on the engine under
        // test, where a badly quoted name would break the statement. The range 1 to 5, for
        // example, finds ANA, BEATRIZ and CARLOS.
        EXPECT_EQ(Op(o, "Expresion_Vendedores"), U(c.venedors));
        EXPECT_EQ(Op(o, "Expresion_Orden"), U(c.ordre));
        // The range selects by SQL what it says.
        EXPECT_GE(Valor(U("SELECT COUNT(*) FROM KDVEN WHERE ") + Op(o, "Expresion_Vendedores")).toInt(), 1);
    }
    // Language VQ gets a format with its own prefix while LQ gets the KD one. The {NoPautado}
    // suffix belongs to the name in both cases.
    EXPECT_EQ(tKDVNFX_B::NomFormat(U("VQ")), U("VQVNFX01{NoPautado}"));
    EXPECT_EQ(tKDVNFX_B::NomFormat(U("LQ")), U("KDVNFX01{NoPautado}"));
    // The program decides the prefix, VQ for QUORVA and KD for the other one, though both prefixes
    // are passed on every call. The data choice decides the number, one higher than the choice:
    // OTRO with 1 gives KDVNLG02.
    const std::tuple<const char*, int, const char*> llistes[] = {{"QUORVA", 0, "VQVNLG01"}, {"QUORVA", 1, "VQVNLG02"},
                                                                 {"QUORVA", 2, "VQVNLG03"}, {"OTRO", 1, "KDVNLG02"}};
    for (const auto& [programa, dades, format] : llistes)
        EXPECT_EQ(tKDVNLG_B::NomFormat(U(programa), U("VQ"), U("KD"), dades), U(format));
    // Types 0 and 3 are the two ends of the range and their text ids lie equally far apart. The
    // values just outside, -1 and 4, must give 0 instead of the id of some neighbouring text.
    const std::pair<int, int> comissions[] = {{0, 32073}, {3, 32076}, {4, 0}, {-1, 0}};
    for (const auto& [t, id] : comissions)
        EXPECT_EQ(TextDESC_COMIS(t), id) << t;
}

TEST_P(LlistesMestres, AnswersThatCannotBeUsedAreRefused)
{
    // The first and last option names travel in one string, separated by a bar. Both pairs are
    // passed on every call, whichever order the answers ask for.
    const char* num = "Numero_Primer_Vendedor|Numero_Ultimo_Vendedor";
    const char* nom = "Nombre_Primer_Vendedor|Nombre_Ultimo_Vendedor";
    struct Cas {
        const char* nom;
        tZ72Opcions respostes;
        bool valides;
    };
    // A condition has to stay one expression inside the statement it is put into. "1=0) OR (1=1"
    // has as many opening as closing parentheses, so counting them is not enough: its first one
    // closes what it never opened. A semicolon within quotes is plain data and is accepted, and so
    // is a condition of blanks.
    const Cas casos[] = {
        {"first after last", Opcions({{"Orden", 0}, {"Numero_Primer_Vendedor", 5}, {"Numero_Ultimo_Vendedor", 1}}), false},
        {"not a number", Opcions({{"Orden", 0}, {"Numero_Primer_Vendedor", U("uno")}}), false},
        {"names reversed", Opcions({{"Orden", 1}, {"Nombre_Primer_Vendedor", U("Z")}, {"Nombre_Ultimo_Vendedor", U("A")}}), false},
        {"a second statement", Opcions({{"Orden", 0}, {"Expresion_Condiciones", U("1=1; DELETE FROM KDVEN")}}), false},
        {"a comment", Opcions({{"Orden", 0}, {"Expresion_Condiciones", U("V_NUMERO=1 -- x")}}), false},
        {"leaving its parentheses", Opcions({{"Orden", 0}, {"Expresion_Condiciones", U("1=0) OR (1=1")}}), false},
        {"a quote left open", Opcions({{"Orden", 0}, {"Expresion_Condiciones", U("V_NOMBRE='ANA")}}), false},
        {"one expression with a quoted semicolon", Opcions({{"Orden", 0}, {"Expresion_Condiciones", U("(V_NOMBRE<>'A;B') AND V_NUMERO>0")}}),
         true},
        {"blank condition", Opcions({{"Orden", 0}, {"Expresion_Condiciones", U("   ")}}), true},
    };
    for (const Cas& c : casos) {
        // A new message for each case, because the check is two-sided: a refusal must leave a text
        // and an accepted set must leave none. A message kept from the previous case would spoil
        // the second half.
        QString m;
        EXPECT_EQ(tKDLlistesMestres_B::ComprovaRespostes(c.respostes, U(num), U(nom), &m), c.valides) << c.nom;
        EXPECT_EQ(m.isEmpty(), c.valides) << c.nom;
    }
}

TEST_P(LlistesMestres, SectionFunctionsAndSpecialPriceFormats)
{
    // Sections 100 and 99 share family 2 and still get different texts, so the group depends on
    // the section number as well as on the family.
    const std::tuple<int, int, int> grups[] = {{100, 2, 25002}, {99, 2, 25009}, {245, 0, 25000}};
    for (const auto& [s, f, id] : grups)
        EXPECT_EQ(TextNOMBRE_GRUPO(s, f), id) << s;
    // The key is the section number rounded down to the hundred and written with three digits: 250
    // gives "200", while 7 and 45 both give "000".
    const std::pair<int, const char*> claus[] = {{7, "000"}, {250, "200"}, {123, "100"}, {150, "100"}, {45, "000"}};
    for (const auto& [s, clau] : claus)
        EXPECT_EQ(ClauDepartament(s), U(clau)) << s;

    // Sections 201 and 245 share department 200: the second name comes from the cache, even after
    // the row changed; a department without a row is empty and asked again.
    tKDSEFXVariables cache;
    // The first call for department 200 reads the row and fills the cache that the following calls
    // share, so the order of these calls matters.
    EXPECT_EQ(DescripcioDepartament(cache, 201, &context), U("DEPARTAMENTO BEBIDAS"));
    // Changing the row makes the source of the next answer visible: the old name can now come only
    // from the cache.
    Executa("UPDATE KDSEC SET S_NOMBRE='CAMBIADO' WHERE S_NUMERO=200");
    EXPECT_EQ(DescripcioDepartament(cache, 245, &context), U("DEPARTAMENTO BEBIDAS"));
    // Section 345 belongs to department 300, which has no row. QString() compares equal to an
    // empty string, so either one satisfies this.
    EXPECT_EQ(DescripcioDepartament(cache, 345, &context), QString());
    // The department that was not found has not replaced the remembered one, which is still 200.
    EXPECT_EQ(cache.DarrerNumDepartament, U("200"));
    // A different department that does exist is read afresh: 123 leads to row 100, COCINA.
    EXPECT_EQ(DescripcioDepartament(cache, 123, &context), U("COCINA"));

    // The line-variable switches follow the company's settings.
    struct Camp {
        const char* com;
        const char* ven;
        const char* codi;
        bool esperat;
    };
    // FC and C12 follow the first setting and V12 the second: with "@" and a blank, C12 is printed
    // and V12 is not. The code XX, which is neither, is not printed.
    const Camp camps[] = {{"@", "", "FC", true}, {"@", "", "V12", false}, {"@", "", "C12", true}, {"", "R", "V12", true},
                          {"", "", "FC", false}, {"", "", "XX", false}};
    for (const Camp& c : camps) {
        // Both settings are written for each case, so nothing is left over from the one before.
        // The context then has to take the KDINI values in again before ImprimirCamp consults it.
        Executa("UPDATE KDINI SET I_COM_CV12=:c, I_VEN_CV12=:v", {{"c", U(c.com)}, {"v", U(c.ven)}});
        context.RefrescaValorsTaulaINI();
        EXPECT_EQ(ImprimirCamp(U(c.codi), &context), c.esperat) << c.com << "/" << c.ven << " " << c.codi;
    }

    struct Preu {
        const char* nom;
        tZ72Opcions respostes;
        const char* format;
        const char* seccions;
        const char* ordre;
    };
    // Datos chooses customers (0), groups (1) or suppliers (2), and the matching order and number
    // options choose the format. With a blank supplier number the list covers them all, so
    // KDSEPE03 needs a condition that keeps only supplier prices, and an order. For the single
    // supplier, customer or group both expressions stay empty. Ordering by section puts S_NUMERO
    // in front.
    const Preu preus[] = {
        {"suppliers by supplier, one given", Opcions({{"Datos", 2}, {"OrdenProveedor", 0}, {"NumeroProveedor", 4}}), "KDSEPE02", "", ""},
        {"suppliers, none given", Opcions({{"Datos", 2}, {"OrdenProveedor", 0}, {"NumeroProveedor", U("")}}), "KDSEPE03",
         "(NOT Q_NUM_PRO IS NULL)", "CGP,NUMERO"},
        {"customers by section", Opcions({{"Datos", 0}, {"OrdenCliente", 1}, {"NumeroSeccion", U("")}}), "KDSEPE03",
         "(NOT Q_NUM_CLI IS NULL)", "S_NUMERO,CGP,NUMERO"},
        {"groups by section, one given", Opcions({{"Datos", 1}, {"OrdenGrupo", 1}, {"NumeroSeccion", 100}}), "KDSEPE06",
         "(NOT Q_GRUPO IS NULL)", ""},
        {"one customer", Opcions({{"Datos", 0}, {"OrdenCliente", 0}, {"NumeroCliente", 3}}), "KDSEPE01", "", ""},
        {"one group", Opcions({{"Datos", 1}, {"OrdenGrupo", 0}, {"NumeroGrupo", 2}}), "KDSEPE05", "", ""},
    };
    for (const Preu& p : preus) {
        SCOPED_TRACE(p.nom);
        tZ72Opcions o = p.respostes;
        const QString format = tKDSEPE_B::NomFormat(o);
        EXPECT_EQ(format, U(p.format));
        // EscriuOpcions receives nothing but the options, so the chosen format is put among them,
        // and this has to happen before the call.
        o.fPosaValorOpcio(U("NombreDocumento"), format);
        tKDSEPE_B::EscriuOpcions(o);
        EXPECT_EQ(Op(o, "Expresion_Secciones"), U(p.seccions));
        EXPECT_EQ(Op(o, "Expresion_Orden"), U(p.ordre));
    }
}

TEST_P(LlistesMestres, CostBreakdownOptionsAndLineAmounts)
{
    // Shared by the three tables below, one for each back end: the answers given, then the
    // condition and the order expected from them.
    struct Cas {
        const char* nom;
        tZ72Opcions respostes;
        const char* escandalls;
        const char* ordre;
    };
    // Builds the expected range from a column and two limits that bring their own quotes: M_CODIGO
    // with 'M1' and 'M9' gives (M_CODIGO>='M1') AND (M_CODIGO<='M9'). The three values are
    // replaced in a single pass, so a percent sign in one of them would not be taken for a marker.
    const auto rang = [](const char* c, const char* p, const char* u) { return QStringLiteral("(%1>=%2) AND (%1<=%3)").arg(U(c), U(p), U(u)); };
    // With an order by section the condition is an equality on the section, and without a section
    // number it becomes (1=1), which is true for every row and keeps the statement valid. The
    // menus case gives no Orden and must still get a fixed one.
    const Cas primer[] = {
        {"by code, a quote in a code", Opcions({{"Detalle", U("ARTICULOS")}, {"Orden", U("KDESC.E_COD_COM")}, {"Codigo_Primero", U("A'1")},
                                                {"Codigo_Ultimo", U("Z")}}),
         "(KDESC.E_COD_COM>='A''1') AND (KDESC.E_COD_COM<='Z')", "KDESC.E_COD_COM"},
        {"by section", Opcions({{"Detalle", U("ARTICULOS")}, {"Orden", U("A_SECCION,CODIGO")}, {"Numero_Seccion", 123}}), "(A_SECCION=123)",
         "A_SECCION,CODIGO"},
        {"by section, none", Opcions({{"Detalle", U("ARTICULOS")}, {"Orden", U("A_SECCION,CODIGO")}}), "(1=1)", "A_SECCION,CODIGO"},
        {"menus", Opcions({{"Detalle", U("SECCIONES")}, {"Codigo_Primero", U("M1")}, {"Codigo_Ultimo", U("M9")}}), "", "S_NUMERO, M_CODIGO"},
    };
    for (const Cas& c : primer) {
        SCOPED_TRACE(c.nom);
        tZ72Opcions o = c.respostes;
        tKDESAC_B::EscriuOpcions(o, &context);
        // The menus case leaves its condition empty in the table, which here means the range built
        // by rang. An expectation of a truly empty condition therefore cannot be written in this
        // table.
        const QString esperat = QString::fromUtf8(c.escandalls).isEmpty() ? rang("M_CODIGO", "'M1'", "'M9'") : U(c.escandalls);
        EXPECT_EQ(Op(o, "Expresion_Escandallos"), esperat);
        EXPECT_EQ(Op(o, "Expresion_Orden"), U(c.ordre));
    }
    // Here Orden is a key and not the final text. E_COD_COM puts range and order on KDART and
    // E_COD_SIM puts them on KDART2, with the compound's code as second order column. With
    // SECCIONES the range stays the same and the order ends in the section.
    const Cas components[] = {
        {"by compound", Opcions({{"Detalle", U("ARTICULOS")}, {"Orden", U("E_COD_COM")}, {"Codigo_Primero", U("A")}, {"Codigo_Ultimo", U("B")}}),
         "(KDART.A_CODIGO>='A') AND (KDART.A_CODIGO<='B')", "KDART.A_CODIGO,KDESC.E_FASE,KDESC.E_LINEA"},
        {"by component", Opcions({{"Detalle", U("ARTICULOS")}, {"Orden", U("E_COD_SIM")}, {"Codigo_Primero", U("A")}, {"Codigo_Ultimo", U("B")}}),
         "(KDART2.A_CODIGO>='A') AND (KDART2.A_CODIGO<='B')", "KDART2.A_CODIGO,KDART.A_CODIGO"},
        {"menus", Opcions({{"Detalle", U("SECCIONES")}, {"Orden", U("E_COD_COM")}, {"Codigo_Primero", U("A")}, {"Codigo_Ultimo", U("B")}}),
         "(KDART.A_CODIGO>='A') AND (KDART.A_CODIGO<='B')", "KDART.A_CODIGO,KDART.A_SECCION"},
    };
    for (const Cas& c : components) {
        SCOPED_TRACE(c.nom);
        tZ72Opcions o = c.respostes;
        tKDESLC_B::EscriuOpcions(o, &context);
        EXPECT_EQ(Op(o, "Expresion_Escandallos"), U(c.escandalls));
        EXPECT_EQ(Op(o, "Expresion_Orden"), U(c.ordre));
    }
    // For articles the text in Orden passes unchanged into Expresion_Orden, unlike the component
    // lists above. One breakdown is simply a range whose two ends are equal, as in PAELLA to
    // PAELLA.
    const Cas fitxa[] = {
        {"one breakdown from the window", Opcions({{"Detalle", U("ARTICULOS")}, {"Orden", U("KDESC.E_COD_COM,KDESC.E_FASE,KDESC.E_LINEA")},
                                                   {"Codigo_Primero", U("PAELLA")}, {"Codigo_Ultimo", U("PAELLA")}}),
         "(KDESC.E_COD_COM>='PAELLA') AND (KDESC.E_COD_COM<='PAELLA')", "KDESC.E_COD_COM,KDESC.E_FASE,KDESC.E_LINEA"},
        {"a menu", Opcions({{"Detalle", U("SECCIONES")}, {"Codigo_Primero", U("MENU")}, {"Codigo_Ultimo", U("MENU")}}),
         "(KDMEZ.M_CODIGO>='MENU') AND (KDMEZ.M_CODIGO<='MENU')", "M_CODIGO,M_SECCION"},
        {"by section", Opcions({{"Detalle", U("ARTICULOS")}, {"Orden", U("KDART.A_SECCION,KDESC.E_COD_COM,KDESC.E_FASE,KDESC.E_LINEA")},
                                {"Numero_Seccion", 100}}),
         "(KDART.A_SECCION=100)", "KDART.A_SECCION,KDESC.E_COD_COM,KDESC.E_FASE,KDESC.E_LINEA"},
    };
    for (const Cas& c : fitxa) {
        SCOPED_TRACE(c.nom);
        tZ72Opcions o = c.respostes;
        tKDESFX_B::EscriuOpcions(o, &context);
        EXPECT_EQ(Op(o, "Expresion_Escandallos"), U(c.escandalls));
        EXPECT_EQ(Op(o, "Expresion_Orden"), U(c.ordre));
    }
    // Cost by quantity, raised by the waste percentage: 1.5 x 2 = 3, and 10 per cent more gives
    // 3.3. A blank code or a zero cost gives 0 whatever the rest says.
    const std::tuple<const char*, double, double, double, double> imports[] = {
        {"C1", 1.5, 2, 10, 3.3}, {"C1", 1.5, 2, 0, 3.0}, {"  ", 1.5, 2, 10, 0}, {"C1", 0, 2, 10, 0}};
    // 3.3 has no exact binary form, so the result is compared within a tiny tolerance.
    for (const auto& [codi, cost, q, w, esperat] : imports)
        EXPECT_NEAR(ImportLiniaEscandall(U(codi), cost, q, w), esperat, 1e-9) << codi << " " << w;
}

// Each built-in format printed with a set of answers: what the PDF must and must not show, and the
// formulas compiled again as the designer does.
TEST_P(LlistesMestres, EveryFormatPrintsWhatItsAnswersSelect)
{
    // PAELLA is the only article marked as having a breakdown, and its own purchase price is 0.
    // The amounts on its cost card therefore have to come from the prices of its components.
    Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_SECCION, A_ESCAND, A_P_COMPRA) VALUES ('PAELLA', 'PAELLA MIXTA', 100, 'S', 0)");
    Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_SECCION, A_ESCAND, A_P_COMPRA) VALUES ('ARROZ', 'ARROZ BOMBA', 123, 'N', 1.5)");
    // The doubled quote is SQL writing for one, so the stored code is GAMBA'S. It takes part in a
    // code range and in the component lists further down.
    Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_SECCION, A_ESCAND, A_P_COMPRA) VALUES ('GAMBA''S', 'GAMBA ROJA', 123, 'N', 10)");
    Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_SECCION, A_ESCAND) VALUES ('MENU1', 'MENU DEL DIA', 100, 'N')");
    // These two lines give the amounts the cost card must show: 2 of ARROZ at 1.5 with 10 per cent
    // waste is 3,30, and 1 of GAMBA'S at 10 without waste is 10,00.
    Executa("INSERT INTO KDESC (E_COD_COM, E_LINEA, E_COD_SIM, E_DESCRIP, E_CANT_SIM, E_MERMA, E_FASE) VALUES "
            "('PAELLA', 1, 'ARROZ', 'ARROZ BOMBA', 2, 10, 0)");
    Executa("INSERT INTO KDESC (E_COD_COM, E_LINEA, E_COD_SIM, E_DESCRIP, E_CANT_SIM, E_MERMA, E_FASE) VALUES "
            "('PAELLA', 2, 'GAMBA''S', 'GAMBA ROJA', 1, 0, 0)");
    // Links the menu to section 99, which is why the menu formats are expected to show CAFES.
    Executa("INSERT INTO KDMEZ (M_CODIGO, M_LINEA, M_SECCION, M_REPETIR, M_ACU_PRE) VALUES ('MENU1', 1, 99, 'N', 'N')");
    Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (4, 'CARNICAS DEL NORTE')");
    Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (2, 'BAR DOS')");
    // One price for a supplier and one for a customer, each on a different section, so a list that
    // mixed the two kinds would show the wrong section name. Neither row has a group.
    Executa("INSERT INTO KDAPE (Q_CODIGO, Q_SECCION, Q_NUM_PRO, Q_PRECIO, Q_DTO) VALUES (NULL, 123, 4, 7.25, 0)");
    Executa("INSERT INTO KDAPE (Q_CODIGO, Q_SECCION, Q_NUM_CLI, Q_PRECIO, Q_DTO) VALUES (NULL, 245, 2, 3.5, 5)");

    using Previ = std::function<bool(tLLComponent&)>;
    // Brings the back ends' plain functions to the same type as the lambdas that do nothing but
    // return true, so both kinds fit in one table.
    const auto B = [](bool (*f)(tLLComponent&)) { return Previ(f); };
    struct Joc {
        tJocRespostes joc;
        Previ previ;
    };
    // Each entry gives a name, a format, the answers, the texts that must appear and those that
    // must not. Excluded texts are picked to show what the answer does: with V_TIP_COM >= 2, ANA
    // (type 1) and O'NEIL (type 0) drop out although both names lie between A and Z. Decimals are
    // expected with a comma.
    const Joc jocs[] = {
        {{"payment means", U("KDMCLG01"), {}, {U("EFECTIVO"), U("TARJETA"), U("1,50")}, {}}, Previ([](tLLComponent&) { return true; })},
        {{"agents, general data 1 to 5", U("VQVNLG01"), Opcions({{"Numero_Primer_Vendedor", 1}, {"Numero_Ultimo_Vendedor", 5}}),
          {U("ANA"), U("BEATRIZ"), U("CARLOS"), U("Camareros del 1 al 5")}, {U("O'NEIL")}},
         B(tKDVNLG_B::Previ)},
        {{"agents, commissions", U("VQVNLG02"), Opcions({{"Numero_Primer_Vendedor", 0}, {"Numero_Ultimo_Vendedor", 99}, {"NombreDocumento", U("VQVNLG02")}}),
          {U("Sobre precio de venta bruto"), U("Sobre margen neto"), U("Sin comisi\u00f3n"), U("O'NEIL")}, {}},
         B(tKDVNLG_B::Previ)},
        {{"agents, addresses", U("VQVNLG03"), Opcions({{"Numero_Primer_Vendedor", 3}, {"Numero_Ultimo_Vendedor", 3}}),
          {U("BEATRIZ"), U("CALLE MAYOR 1")}, {U("ANA"), U("CARLOS")}},
         B(tKDVNLG_B::Previ)},
        {{"agent cards by name with a condition", U("VQVNFX01"),
          Opcions({{"Orden", 1}, {"Nombre_Primer_Vendedor", U("A")}, {"Nombre_Ultimo_Vendedor", U("Z")},
                   {"Expresion_Condiciones", U("V_TIP_COM >= 2")}}),
          {U("BEATRIZ"), U("CARLOS"), U("Sobre margen neto"), U("Margen dep.")}, {U("ANA"), U("O'NEIL")}},
         B(tKDVNFX_B::Previ)},
        {{"agent labels, a blank condition", U("KDVNET01"),
          Opcions({{"Orden", 0}, {"Numero_Primer_Vendedor", 1}, {"Numero_Ultimo_Vendedor", 3}, {"Expresion_Condiciones", U("  ")},
                   {"Etiquetas_Primera_Fila", 1}, {"Etiquetas_Primera_Columna", 1}, {"Etiquetas_Cantidad", 1}}),
          {U("ANA"), U("BEATRIZ")}, {U("CARLOS")}},
         B(tKDVNET_B::Previ)},
        {{"sections by number", U("VQSELG01"), Opcions({{"Orden", 0}, {"Numero_Primera_Seccion", 99}, {"Numero_Ultima_Seccion", 123}}),
          {U("CAFES"), U("COCINA"), U("CARNES"), U("Materias primas de bar"), U("Bebidas"), U("Comidas")}, {U("BARRA")}},
         B(tKDSELG_B::Previ)},
        {{"section cards", U("KDSEFX01"), Opcions({{"Orden", 0}, {"Numero_Primera_Seccion", 201}, {"Numero_Ultima_Seccion", 245}}),
          {U("BARRA"), U("VINOS"), U("DEPARTAMENTO BEBIDAS")}, {U("CARNES")}},
         B(tKDSEFX_B::Previ)},
        {{"sections and their formulas", U("KDSEDE01"), {}, {U("CAFES"), U("VINOS")}, {}}, Previ([](tLLComponent&) { return true; })},
        {{"special prices of supplier 4", U("KDSEPE02"), Opcions({{"Datos", 2}, {"OrdenProveedor", 0}, {"NumeroProveedor", 4}}),
          {U("CARNES"), U("7,25")}, {U("VINOS")}},
         B(tKDSEPE_B::Previ)},
        {{"special prices of every customer", U("KDSEPE03"), Opcions({{"Datos", 0}, {"OrdenCliente", 0}, {"NombreDocumento", U("KDSEPE03")}}),
          {U("VINOS"), U("3,50")}, {U("CARNES")}},
         B(tKDSEPE_B::Previ)},
        {{"special prices of customer 2", U("KDSEPE01"), Opcions({{"Datos", 0}, {"OrdenCliente", 0}, {"NumeroCliente", 2}}), {U("VINOS")}, {}},
         B(tKDSEPE_B::Previ)},
        {{"special prices of group 1", U("KDSEPE05"), Opcions({{"Datos", 1}, {"OrdenGrupo", 0}, {"NumeroGrupo", 1}}), {}, {U("VINOS")}},
         B(tKDSEPE_B::Previ)},
        {{"special prices of section 245", U("KDSEPE06"), Opcions({{"Datos", 0}, {"OrdenCliente", 1}, {"NumeroSeccion", 245}}),
          {U("VINOS")}, {U("CARNES")}},
         B(tKDSEPE_B::Previ)},
        {{"articles with a breakdown, a code range with a quote", U("KDESAC01"),
          Opcions({{"Detalle", U("ARTICULOS")}, {"Orden", U("KDESC.E_COD_COM")}, {"Codigo_Primero", U("GAMBA'S")}, {"Codigo_Ultimo", U("Z")}}),
          {U("PAELLA MIXTA")}, {U("ARROZ BOMBA")}},
         B(tKDESAC_B::Previ)},
        {{"articles with a breakdown by section", U("KDESAC02"),
          Opcions({{"Detalle", U("ARTICULOS")}, {"Orden", U("A_SECCION,CODIGO")}, {"Numero_Seccion", 100}}), {U("PAELLA MIXTA")}, {}},
         B(tKDESAC_B::Previ)},
        {{"menus and their sections", U("KDESAC03"), Opcions({{"Detalle", U("SECCIONES")}, {"Codigo_Primero", U("A")}, {"Codigo_Ultimo", U("Z")}}),
          {U("MENU DEL DIA"), U("CAFES")}, {}},
         B(tKDESAC_B::Previ)},
        {{"components by component", U("KDESLC01"),
          Opcions({{"Detalle", U("ARTICULOS")}, {"Orden", U("E_COD_SIM")}, {"Codigo_Primero", U("A")}, {"Codigo_Ultimo", U("Z")}}),
          {U("GAMBA'S"), U("ARROZ"), U("PAELLA")}, {}},
         B(tKDESLC_B::Previ)},
        {{"components by compound", U("KDESLC02"),
          Opcions({{"Detalle", U("ARTICULOS")}, {"Orden", U("E_COD_COM")}, {"Codigo_Primero", U("PAELLA")}, {"Codigo_Ultimo", U("PAELLA")}}),
          {U("PAELLA MIXTA"), U("GAMBA'S")}, {}},
         B(tKDESLC_B::Previ)},
        {{"menus' sections", U("KDESLC03"), Opcions({{"Detalle", U("SECCIONES")}, {"Codigo_Primero", U("A")}, {"Codigo_Ultimo", U("Z")}}),
          {U("MENU DEL DIA"), U("CAFES")}, {}},
         B(tKDESLC_B::Previ)},
        {{"cost card of one breakdown", U("KDESFA01"),
          Opcions({{"Detalle", U("ARTICULOS")}, {"Orden", U("KDESC.E_COD_COM,KDESC.E_FASE,KDESC.E_LINEA")}, {"Codigo_Primero", U("PAELLA")},
                   {"Codigo_Ultimo", U("PAELLA")}}),
          {U("ARROZ BOMBA"), U("GAMBA ROJA"), U("3,30"), U("10,00")}, {}},
         B(tKDESFX_B::Previ)},
        {{"card of a menu", U("KDESFA02"), Opcions({{"Detalle", U("SECCIONES")}, {"Codigo_Primero", U("MENU1")}, {"Codigo_Ultimo", U("MENU1")}}),
          {U("MENU DEL DIA"), U("CAFES")}, {}},
         B(tKDESFX_B::Previ)},
    };
    for (const Joc& j : jocs) {
        SCOPED_TRACE(j.joc.Nom);
        auto doc = CarregaFormat(j.joc.Format, &context);
        // Without a document there is nothing to print, and the assertion ends the whole test, so
        // the formats after this one are not tried.
        ASSERT_TRUE(doc);
        const tResultat r = Imprimeix(*doc, Empresa(), j.joc.Respostes, j.previ, dir.path(), QStringLiteral("m%1").arg(++n));
        // Placed before the early continue, so the formulas are checked even for answers that
        // select no rows.
        EXPECT_TRUE(r.ErrorsFormules.isEmpty()) << r.ErrorsFormules.join(u'\n').toStdString();
        // A set of answers with no expected text, such as the group without prices, is checked for
        // its formulas only and is not required to print.
        if (j.joc.Surten.isEmpty())
            continue;
        ASSERT_TRUE(r.Imprimit);
        // The whole printed text goes into the failure message, since a missing word alone does
        // not say what came out instead.
        for (const QString& t : j.joc.Surten)
            EXPECT_TRUE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
        // The search is for a piece of text anywhere in the output. A word added to this list must
        // not form part of a title or of a longer name that is rightly printed.
        for (const QString& t : j.joc.NoSurten)
            EXPECT_FALSE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
    }
}

// TEST_P bodies run only once the suite is given its parameters, so this line is what makes the
// tests above run.
EMPRESA_PROVA_MOTORS(LlistesMestres);

}  // namespace
