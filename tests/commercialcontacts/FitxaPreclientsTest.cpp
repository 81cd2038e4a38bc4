// The pre-customer card and sales list printed from its built-in format on a company of each engine: by number,
// by name (a name with a quote is a value, never SQL), with a condition, and one pre-customer as
// its window asks it; the options the card hands its format.
#include "ComprovacioFormats.h"
#include "EmpresaProva.h"
#include "KD.Llistes.PreClients.KDPCFX_B.h"
#include "KD.Llistes.LiniesTercer.h"
#include "KD.Llistes.Preclients.KDVEMP_B.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QTemporaryDir>

using empresaprova::EmpresaProva;
using namespace comprovacioformats;

namespace {

// Seeds four pre-customers, then follows a set of answers from the options to the printed page:
// Imprimeix runs a loaded format through the report's Previ, and the text it returns is searched
// for names that must or must not appear. Other checks call the steps beneath directly and compare
// the options, dates or refusals they give back. The tests depend on the masters, languages and
// rows that SetUp installs, so nothing may print before it finishes. The last test also builds a
// 2025 database beside the 2026 one and removes it at the end.
class FitxaPreclients : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so without
        // this check the inserts below would run with no company prepared.
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        ASSERT_TRUE(InstallaIdiomes(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
        CreaVenedorZero();
        context.EstableixEmpresaActual("2026", "0001");
        Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES ('ART', 'Art')");
        // The rows differ in number, name, tariff and VAT letter so that each filter separates
        // them: C_TARIFA = 2 picks only ZUMOS, and a range ending at 20010 leaves out 20020. A
        // fifth row would break the count of 4 checked after each typed condition.
        Preclient(20000, "ASADOR NORTE", 1, "G");
        Preclient(20005, "BAR O'HARA", 5, "R");
        Preclient(20010, "CAFE DOS", 0, "E");
        Preclient(20020, "ZUMOS", 2, "X");
    }
    // Binds the name once as :e for both name columns, so the quote in O'HARA needs no doubling.
    // The parameter n hides the member counter of the same name, which an insert therefore leaves
    // alone.
    void Preclient(int n, const char* nom, int tarifa, const char* iva)
    {
        Executa("INSERT INTO KDPCL (C_NUMERO, C_EMPRESA, C_NOM_FIS, C_TARIFA, C_CL_IVA, C_SIS_FACT, C_FOR_PAGO, C_DOMICIL) "
                "VALUES (:n, :e, :e, :t, :i, 4, '0303030', 'CALLE MAYOR 1')",
                {{"n", n}, {"e", U(nom)}, {"t", tarifa}, {"i", U(iva)}});
    }
    QTemporaryDir dir;
    // Raised before each print to give the output its own name in dir (p1, p2 and so on), so one
    // case never reads the page of another. GoogleTest builds a new fixture per test, which
    // restarts it at 0.
    int n = 0;
};

TEST_P(FitxaPreclients, TheCardPrintsThePreCustomersItsAnswersSelect)
{
    // Both ends of a range are included: 20000 to 20010 prints CAFE DOS, and the name range prints
    // both of its limits. The last case passes the numbers as text and an empty condition, which
    // must not narrow the selection.
    const tJocRespostes jocs[] = {
        {"numbers 20000 to 20010", U("KDPCFX01"),
         Opcions({{"Orden", U("C_NUMERO")}, {"Numero_Primer_Precliente", 20000}, {"Numero_Ultimo_Precliente", 20010}}),
         {U("ASADOR NORTE"), U("BAR O'HARA"), U("CAFE DOS"), U("Pre-clientes del 20000 al 20010"), U("Precio venta 1")},
         {U("ZUMOS")}},
        {"by name, a name with a quote", U("KDPCFX01"),
         Opcions({{"Orden", U("C_EMPRESA")}, {"Nombre_Primer_Precliente", U("BAR O'HARA")}, {"Nombre_Ultimo_Precliente", U("CAFE DOS")}}),
         {U("BAR O'HARA"), U("CAFE DOS")},
         {U("ASADOR"), U("ZUMOS")}},
        {"with a condition", U("KDPCFX01"),
         Opcions({{"Orden", U("C_NUMERO")}, {"Numero_Primer_Precliente", 1}, {"Numero_Ultimo_Precliente", 99999},
                  {"Expresion_Condiciones", U("C_TARIFA = 2")}}),
         {U("ZUMOS"), U("Exportaci\u00f3n")},
         {U("ASADOR"), U("CAFE DOS")}},
        {"one pre-customer, as its window asks it", U("KDPCFX01"),
         Opcions({{"Orden", U("C_NUMERO")}, {"Numero_Primer_Precliente", U("20010")}, {"Numero_Ultimo_Precliente", U("20010")},
                  {"Expresion_Condiciones", U("")}}),
         {U("CAFE DOS"), U("Exento"), U("Precio de coste"), U("Mensual")},
         {U("ASADOR"), U("ZUMOS")}},
    };
    for (const tJocRespostes& j : jocs) {
        SCOPED_TRACE(j.Nom);
        auto doc = CarregaFormat(j.Format, &context);
        ASSERT_TRUE(doc);
        const tResultat r = Imprimeix(*doc, Empresa(), j.Respostes, [](tLLComponent& c) { return tKDPCFX_B::Previ(c); },
                                      dir.path(), QStringLiteral("p%1").arg(++n));
        // Leaves the whole test, not just this case, because the text searches below mean nothing
        // without a printed page.
        ASSERT_TRUE(r.Imprimit);
        EXPECT_TRUE(r.ErrorsFormules.isEmpty()) << r.ErrorsFormules.join(u'\n').toStdString();
        for (const QString& t : j.Surten)
            EXPECT_TRUE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
        for (const QString& t : j.NoSurten)
            EXPECT_FALSE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
    }
}

// The card's typed condition reaches the report's statement only as the expression grammar writes
// it over the pre-customers' columns, its literals bound: a value with a quote selects as a value,
// and anything that is not one expression over those columns is refused with nothing printed.
TEST_P(FitxaPreclients, TheTypedConditionIsBoundOrRefused)
{
    struct Cas {
        const char* condicio;
        QStringList surten;  // empty: refused
        QStringList noSurten;
    };
    // The second condition keeps tariffs 1 and 5, drops CAFE DOS for its tariff 0 and ZUMOS for
    // its letter X. The third has unbalanced parentheses that would close up if pasted between a
    // pair, giving (C_TARIFA = 2) OR (1=1), which is true for every row; it must be refused as it
    // stands.
    const Cas casos[] = {
        {"C_EMPRESA = 'BAR O''HARA'", {U("BAR O'HARA")}, {U("ASADOR"), U("ZUMOS")}},
        {"(C_TARIFA >= 1) AND (C_CL_IVA <> 'X')", {U("ASADOR NORTE"), U("BAR O'HARA")}, {U("CAFE DOS"), U("ZUMOS")}},
        {"C_TARIFA = 2) OR (1=1", {}, {}},
        {"1=1; DELETE FROM KDPCL", {}, {}},
        {"C_NUMERO IN (SELECT C_NUMERO FROM KDCLI)", {}, {}},
        {"NO_SUCH_COLUMN = 1", {}, {}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.condicio);
        const tZ72Opcions respostes = Opcions({{"Orden", U("C_NUMERO")}, {"Numero_Primer_Precliente", 1},
                                               {"Numero_Ultimo_Precliente", 99999}, {"Expresion_Condiciones", U(c.condicio)}});
        // LlegeixCondicio rewrites the options it receives, so it works on a copy. The print
        // further down gets the untouched answers and has to read the typed condition for itself.
        tZ72Opcions o = respostes;
        QString motiu;
        EXPECT_EQ(tKDPCFX_B::LlegeixCondicio(o, &context, &motiu), !c.surten.isEmpty()) << motiu.toStdString();
        if (c.surten.isEmpty())
            EXPECT_FALSE(motiu.isEmpty());
        else
            EXPECT_FALSE(o.fBuscaValorOpcio(U("Expresion_Condiciones")).toString().contains(u'\'')) << "literals are placeholders";
        auto doc = CarregaFormat(U("KDPCFX01"), &context);
        ASSERT_TRUE(doc);
        const tResultat r = Imprimeix(*doc, Empresa(), respostes, [](tLLComponent& cm) { return tKDPCFX_B::Previ(cm); }, dir.path(),
                                      QStringLiteral("c%1").arg(++n));
        // An empty surten list doubles as the mark of a refused condition, so the expected result
        // is derived from it. For those cases the two text loops below have nothing to run over.
        EXPECT_EQ(r.Imprimit, !c.surten.isEmpty());
        for (const QString& t : c.surten)
            EXPECT_TRUE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
        for (const QString& t : c.noSurten)
            EXPECT_FALSE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDPCL").toInt(), 4);
    }
}

TEST_P(FitxaPreclients, TheOptionsBoundTheRange)
{
    struct Cas {
        const char* nom;
        tZ72Opcions respostes;
        QString expressio;
        const char* ordre;
    };
    // The second case shows both defaults: text that is not a number becomes the lower limit 0,
    // and the absent upper limit becomes 99999. The name case builds its expected literals with
    // DonaValorConstantCamp, so the test does not repeat the quoting rules by hand.
    const Cas casos[] = {
        {"by number", Opcions({{"Orden", U("C_NUMERO")}, {"Numero_Primer_Precliente", 20000}, {"Numero_Ultimo_Precliente", 20010}}),
         U("(C_NUMERO>=20000) AND (C_NUMERO<=20010)"), "C_NUMERO"},
        {"a number that is no number", Opcions({{"Orden", U("C_NUMERO")}, {"Numero_Primer_Precliente", U("1 OR 1=1")}}),
         U("(C_NUMERO>=0) AND (C_NUMERO<=99999)"), "C_NUMERO"},
        {"by name", Opcions({{"Orden", U("C_EMPRESA")}, {"Nombre_Primer_Precliente", U("A'B")}, {"Nombre_Ultimo_Precliente", U("C")}}),
         U("(C_EMPRESA>=") + context.DonaValorConstantCamp(U("A'B")) + U(") AND (C_EMPRESA<=")
             + context.DonaValorConstantCamp(U("C")) + u')',
         "C_EMPRESA"},
    };
    for (const Cas& c : casos) {
        tZ72Opcions o = c.respostes;
        // Turns the answers into three SQL pieces inside the same options: range, order and
        // condition. With no condition typed the last is 1=1, which keeps a WHERE joined with AND
        // well formed.
        tKDPCFX_B::EscriuPreclients(o, &context);
        EXPECT_EQ(o.fBuscaValorOpcio(U("Expresion_PreClientes")).toString(), c.expressio) << c.nom;
        EXPECT_EQ(o.fBuscaValorOpcio(U("Expresion_Orden")).toString(), U(c.ordre)) << c.nom;
        EXPECT_EQ(o.fBuscaValorOpcio(U("Expresion_Condiciones")).toString(), U("1=1")) << c.nom;
        // The expression is SQL the engine runs as it is.
        EXPECT_TRUE(Valor(U("SELECT COUNT(*) FROM KDPCL WHERE ") + o.fBuscaValorOpcio(U("Expresion_PreClientes")).toString()).isValid())
            << c.nom;
    }
}

TEST_P(FitxaPreclients, TheSalesListPrintsThePreCustomersLinesOfThePeriod)
{
    // The lines share the article, pre-customer 20005, quantity and price, so only channel,
    // series, number, text and date can explain why one is listed and another is not.
    const auto linia = [this](const char* canal, const char* serie, int numero, const char* descripcio, const QDate& data) {
        Executa("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_FECH_DOC, L_CODIGO, L_DESCRIP, L_NUM_PCL, L_CANTIDAD, "
                "L_P_UNIT, L_DTO, L_DTO_GEN, L_ST_STOCK) VALUES (:c, :s, :n, 1, :d, 'ART', :t, 20005, 2, 10, 0, 0, 0)",
                {{"c", U(canal)}, {"s", U(serie)}, {"n", numero}, {"d", data}, {"t", U(descripcio)}});
    };
    // Without lines: 1 January of the fiscal year and the working date.
    context.SetDataUsuari(QDateTime(QDate(2026, 6, 30), QTime(9, 0)));
    tZ72Opcions c = Opcions({{"Numero_Precliente", 20005}, {"Valor_Stock_Inicial", 0}, {"Valor_Stock_Final", 0}});
    tZ72Opcions respostes = tKDVEMP_B::RespostesDesDeFinestra(&context, c);
    EXPECT_EQ(respostes.fBuscaValorOpcio(U("Fecha_Inicial")).toString(), U("01/01/26"));
    EXPECT_EQ(respostes.fBuscaValorOpcio(U("Fecha_Final")).toString(), U("30/06/26"));
    // The proposed period runs from the earliest to the latest listed line, here 10 to 20 March.
    // The hidden line is dated 1 February on purpose: if it counted, the start would move to
    // 01/02/26.
    linia("C0", "A", 123, "PRESUPUESTO DE O'HARA", QDate(2026, 3, 10));
    linia("C3", "A", 9, "FACTURA MARZO", QDate(2026, 3, 20));
    linia("C0", "_", 5, "SERIE OCULTA", QDate(2026, 2, 1));
    respostes = tKDVEMP_B::RespostesDesDeFinestra(&context, c);
    EXPECT_EQ(respostes.fBuscaValorOpcio(U("Fecha_Inicial")).toString(), U("10/03/26")) << "series _ is never listed";
    EXPECT_EQ(respostes.fBuscaValorOpcio(U("Fecha_Final")).toString(), U("20/03/26"));
    struct Cas {
        const char* nom;
        const char* filtre;
        const char* totals;
        QStringList hi, no;
    };
    const Cas casos[] = {
        {"every line", "", "false", {U("PRESUPUESTO DE O'HARA"), U("FACTURA MARZO"), U("Total ventas")}, {U("SERIE OCULTA")}},
        {"a filter with a quote", "L_DESCRIP='PRESUPUESTO DE O''HARA'", "false", {U("PRESUPUESTO DE O'HARA")}, {U("FACTURA MARZO")}},
        {"totals only", "", "true", {U("Total ventas")}, {U("FACTURA MARZO")}},
    };
    for (const Cas& k : casos) {
        SCOPED_TRACE(k.nom);
        tZ72Opcions o = respostes;
        o.fPosaValorOpcio(U("Expresion_Filtro"), U(k.filtre));
        o.fPosaValorOpcio(U("Solo_Totales"), U(k.totals));
        auto doc = CarregaFormat(U("KDVEMP01"), &context);
        ASSERT_TRUE(doc);
        // This Previ takes the answers as well as the component, so the lambda captures its own
        // copy of them.
        const tResultat r = Imprimeix(*doc, Empresa(), o, [o](tLLComponent& c) { return tKDVEMP_B::Previ(c, o); }, dir.path(),
                                      QStringLiteral("v%1").arg(++n));
        ASSERT_TRUE(r.Imprimit);
        EXPECT_TRUE(r.ErrorsFormules.isEmpty()) << r.ErrorsFormules.join(u'\n').toStdString();
        for (const QString& t : k.hi)
            EXPECT_TRUE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
        for (const QString& t : k.no)
            EXPECT_FALSE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
    }
    // A filter the grammar refuses, or a number that is no number: nothing is written.
    for (auto [nom, valor] : {std::pair{"Expresion_Filtro", "L_CANTIDAD>1) OR (1=1"}, std::pair{"Numero_Precliente", "1 OR 1=1"}}) {
        // Each round starts from answers that printed above and spoils a single option, so a
        // refusal can only come from that option.
        tZ72Opcions o = respostes;
        o.fPosaValorOpcio(U(nom), U(valor));
        tZ72Opcions condicions;
        EXPECT_FALSE(tKDVEMP_B::Condicions(&context, o, condicions)) << nom;
    }
}

// The sales list of an earlier year reads through the thread's own year connections: the
// previous year's when it is open, none further back (no connection is opened per call).
TEST_P(FitxaPreclients, TheSalesListOfAnEarlierYearUsesTheThreadsYearConnection)
{
    // Both version values are read while the 2026 company is open, to be copied into the 2025
    // KDINI created below.
    const QVariant versio = Valor("SELECT I_VERDAT FROM KDINI");
    const QVariant pas = Valor("SELECT I_VERPAS2 FROM KDINI");
    context.EsborraBDEmpresa("KD", "2025", "0001");
    // The destructor also runs when an ASSERT leaves the test early. It closes the company first,
    // because the previous year's connection may still be open on the database about to be
    // deleted.
    struct Neteja {
        tZ72DadesDeThread& c;
        ~Neteja()
        {
            c.TancaBDEmpresa();
            c.EsborraBDEmpresa("KD", "2025", "0001");
        }
    } neteja{context};
    {
        dal::Connection c;
        ASSERT_TRUE(context.fCreaBDEmpresaSenseTaules("KD", "2025", "0001", c)) << c.LastError().message.toStdString();
        ASSERT_TRUE(c.Open());
        for (const char* nom : {"KDINI", "KDVEN", "KDSEC", "KDCLI", "KDPCL", "KDART", "KDLIN"}) {
            const int i = context.QuinaTaulaEs(QString::fromLatin1(nom));
            // Checked before the cast: a negative index turned into size_t would become a huge
            // position for Taules.at.
            ASSERT_GE(i, 0) << nom;
            ASSERT_TRUE(context.CreaTaula(c, context.Taules.at(size_t(i)), te_edEstructura)) << nom;
        }
        ASSERT_TRUE(c.ExecSQL("INSERT INTO KDINI (I_VERDAT, I_VERPAS2) VALUES (:V, :P)", {{"V", versio}, {"P", pas}}));
        ASSERT_TRUE(c.ExecSQL("INSERT INTO KDPCL (C_NUMERO, C_EMPRESA) VALUES (20005, 'BAR')"));
        ASSERT_TRUE(c.ExecSQL("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES ('ART', 'Art')"));
        ASSERT_TRUE(c.ExecSQL("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_FECH_DOC, L_CODIGO, L_NUM_PCL, "
                              "L_CANTIDAD, L_P_UNIT, L_DTO, L_DTO_GEN, L_ST_STOCK) VALUES ('C3', 'A', 1, 1, :d, 'ART', 20005, "
                              "1, 10, 0, 0, 0)",
                              {{"d", QDate(2025, 9, 14)}}));
        c.Commit();
        c.Close();
    }
    // The company was opened before the 2025 database was filled. Closing and opening it again,
    // once those rows are committed, is what gives the context a connected previous year.
    context.TancaBDEmpresa();
    ASSERT_TRUE(context.ObraBDEmpresa("2026", "0001"));
    ASSERT_TRUE(context.ConnexioEmpresaAnterior().Connected());
    context.SetDataUsuari(QDateTime(QDate(2026, 6, 30), QTime(9, 0)));
    // Addresses are compared, so this asks for the very connection object the context holds, not
    // an equivalent one. Two years back yields a null pointer, which a caller has to expect.
    EXPECT_EQ(kdliniestercer::ConnexioAny(&context, 0), &context.ConnexioEmpresa());
    EXPECT_EQ(kdliniestercer::ConnexioAny(&context, 1), &context.ConnexioEmpresaAnterior());
    EXPECT_EQ(kdliniestercer::ConnexioAny(&context, 2), nullptr);
    struct Cas {
        int anys;
        const char *primera, *ultima;
    };
    // One year back the only line is dated 14/09/25, so it is both first and last. The current
    // year has no lines in this test and falls back to 1 January and the working date.
    for (const Cas& cas : {Cas{1, "14/09/25", "14/09/25"}, Cas{0, "01/01/26", "30/06/26"}}) {
        const tZ72Opcions r = tKDVEMP_B::RespostesDesDeFinestra(
            &context, Opcions({{"Numero_Precliente", 20005}, {"Valor_Stock_Inicial", 0}, {"Valor_Stock_Final", 0},
                               {"NumeroAnysEnrrera", cas.anys}}));
        EXPECT_EQ(r.fBuscaValorOpcio(U("Fecha_Inicial")).toString(), U(cas.primera)) << cas.anys;
        EXPECT_EQ(r.fBuscaValorOpcio(U("Fecha_Final")).toString(), U(cas.ultima)) << cas.anys;
    }
}

}  // namespace

// TEST_P bodies run only for the parameters their suite is instantiated with, here the engines.
EMPRESA_PROVA_MOTORS(FitxaPreclients);
