// The sales statistics and the pending-lines reports: the format their answers choose, the options
// they write for the formats' statements, the period a customer proposes, and every format printed
// on a company of each engine with the lines it must and must not count.
#include "KD.Informes.Vendes.Comu.h"
#include "KD.Informes.Vendes.Pendents_B.h"
#include "VendesComu.h"

#include <gtest/gtest.h>

using namespace vendesprova;
using comprovacioformats::Opcions;

namespace {

QString Op(const tKDPreparacioVendes& p, const char* nom) { return p.Opcions.value(U(nom)).toString(); }

TEST(VendesPendents, TheAnswersChooseTheFormat)
{
    // Detail is 0 for lines, 1 for articles, 2 for sections and 3 for document totals. In the
    // agent rows P gives the prefix, VQEAVC06 or KDEAVC06; without an agent the names stay with KD
    // even when P is VQ. Totals without a customer lead details 1 and 2 to the same KDEAVC05,
    // while one customer with detail 1 and totals gets KDEAVC02.
    struct Eavc {
        bool venedor;
        int detall;
        bool client, totals;
        const char *P, *format;
    } eavc[] = {
        {true, 0, false, true, "VQ", "VQEAVC07"},  {true, 2, true, false, "VQ", "VQEAVC06"}, {true, 0, false, false, "KD", "KDEAVC06"},
        {false, 0, false, false, "VQ", "KDEAVC03"}, {false, 1, false, true, "VQ", "KDEAVC05"}, {false, 1, false, false, "VQ", "KDEAVC04"},
        {false, 2, false, true, "VQ", "KDEAVC05"},  {false, 2, false, false, "VQ", "KDEAVC14"}, {false, 3, false, false, "VQ", "KDEAVC08"},
        {false, 0, true, false, "VQ", "KDEAVC01"},  {false, 1, true, true, "VQ", "KDEAVC02"},   {false, 3, true, false, "VQ", "KDEAVC09"},
        {false, 2, true, true, "VQ", "KDEAVC12"},
    };
    for (const Eavc& c : eavc)
        EXPECT_EQ(tKDEAVC_B::NomFormat(c.venedor, c.detall, c.client, c.totals, U(c.P)), U(c.format)) << c.format;
    // The formula states the same choice in terms of the form's controls, as condition$format
    // pairs joined by #. The last format stands alone, for when no condition holds: KDEAVC12 is
    // the table's detail 2 with a customer. A change in NomFormat has to be made in the formula
    // too, or the two would choose differently.
    EXPECT_TRUE(tKDEAVC_B::FormulaNomFormat(U("VQ")).startsWith(U("(Orden.ItemIndex=1) and (Solo_Totales.Checked)$VQEAVC07#")));
    EXPECT_EQ(tKDEAVC_B::FormulaNomFormat(U("VQ")).count(U("(Numero_Cliente.Text=''")), 6);
    EXPECT_TRUE(tKDEAVC_B::FormulaNomFormat(U("VQ")).endsWith(U("(Detalle.ItemIndex=3)$KDEAVC09#KDEAVC12")));

    // Type 1 is the quotations and type 0 the templates, which have no pre-customer order here. P
    // reaches the agent formats and no others: templates by agent give KDVELP04 with KD, and the
    // formula below ends in VQVELP04 with VQ.
    struct Velp {
        int tipus;
        const char* ordre;
        bool totals;
        const char *P, *format;
    } velp[] = {
        {1, "PCL", true, "VQ", "KDVELP13"}, {1, "PCL", false, "VQ", "KDVELP03"}, {1, "CLI", true, "VQ", "KDVELP11"},
        {1, "CLI", false, "VQ", "KDVELP01"}, {1, "VEN", true, "VQ", "VQVELP15"}, {1, "VEN", false, "VQ", "VQVELP05"},
        {0, "CLI", true, "VQ", "KDVELP12"},  {0, "CLI", false, "VQ", "KDVELP02"}, {0, "VEN", true, "VQ", "VQVELP14"},
        {0, "VEN", false, "KD", "KDVELP04"},
    };
    for (const Velp& c : velp)
        EXPECT_EQ(tKDVELP_B::NomFormat(c.tipus, U(c.ordre), c.totals, U(c.P)), U(c.format)) << c.format;
    // Without pre-customers the quotations' first order is the customer.
    EXPECT_FALSE(tKDVELP_B::FormulaNomFormat(false, U("VQ")).contains(U("KDVELP03")));
    EXPECT_TRUE(tKDVELP_B::FormulaNomFormat(false, U("VQ")).startsWith(U("(Tipo.ItemIndex=1) and (Orden_Sin_Preclientes.ItemIndex=0) and")));
    EXPECT_TRUE(tKDVELP_B::FormulaNomFormat(true, U("VQ")).contains(U("$KDVELP03#")));
    EXPECT_TRUE(tKDVELP_B::FormulaNomFormat(true, U("VQ")).endsWith(U("$VQVELP14#VQVELP04")));

    // Type 1 turns KDVELC02 into KDVELC22. In detail 1 an article answer wins over the totals box:
    // with both set the format is KDVELC03 and not KDVELC14.
    struct Velc {
        int detall, tipus;
        bool totals, article;
        const char* format;
    } velc[] = {{0, 0, false, false, "KDVELC02"}, {0, 1, false, false, "KDVELC22"}, {0, 0, true, false, "KDVELC12"},
                {1, 0, true, false, "KDVELC14"},  {1, 0, false, false, "KDVELC04"}, {1, 0, true, true, "KDVELC03"}};
    for (const Velc& c : velc)
        EXPECT_EQ(tKDVELC_B::NomFormat(c.detall, c.tipus, c.totals, c.article), U(c.format)) << c.format;

    // In detail 0 the totals add ten to the number, 08 to 18 and 09 to 19, and a customer answer
    // picks the 8 of each pair. The detail 1 row has both flags set and gives KDVEAP07.
    struct Veap {
        int detall;
        bool totals, client;
        const char* format;
    } veap[] = {{0, true, true, "KDVEAP18"}, {0, true, false, "KDVEAP19"}, {0, false, true, "KDVEAP08"},
                {0, false, false, "KDVEAP09"}, {1, true, true, "KDVEAP07"}};
    for (const Veap& c : veap)
        EXPECT_EQ(tKDVEAP_B::NomFormat(c.detall, c.totals, c.client), U(c.format)) << c.format;
}

TEST(VendesPendents, TheStatisticsWriteTheirFlagsOrderAndTypedAnswers)
{
    // Starts from a complete set of valid answers, by customer and by lines for the first half of
    // 2026, and writes the extras over it, so a case names just what it changes.
    const auto o = [](std::initializer_list<std::pair<const char*, QVariant>> extra) {
        tZ72Opcions r = Opcions({{"Orden", U("C")}, {"Detalle", U("LIN")}, {"Fecha_Inicial", U("01/01/26")}, {"Fecha_Final", U("30/06/26")},
                                 {"NombreDocumento", U("KDEAVC03")}});
        for (const auto& [k, v] : extra)
            r.fPosaValorOpcio(U(k), v);
        return r;
    };
    struct Cas {
        const char* nom;
        tZ72Opcions o;
        const char *clients, *venedors, *seccions, *senseVenedor, *senseSeccio, *ordre;
        qint64 client, venedor, seccio;
    } casos[] = {
        {"every customer", o({}), "S", "S", "S", "S", "S", "L_NUM_CLI,L_FECH_DOC,L_SERIE,L_NUM_DOC,L_LINEA", 0, 0, 0},
        {"one customer, section 3", o({{"Numero_Cliente", U("12")}, {"Detalle", U("SEC")}, {"Numero_Seccion", U("3")}}), "N", "S", "N",
         "S", "N", "L_NUM_CLI,L_SECCION,L_CODIGO,L_FECH_DOC,L_SERIE,L_NUM_DOC,L_LINEA", 12, 0, 3},
        {"section 0", o({{"Detalle", U("SEC")}, {"Numero_Seccion", U("0")}}), "S", "S", "N", "S", "S",
         "L_NUM_CLI,L_SECCION,L_CODIGO,L_FECH_DOC,L_SERIE,L_NUM_DOC,L_LINEA", 0, 0, 0},
        {"by article", o({{"Detalle", U("COD")}}), "S", "S", "S", "S", "S", "L_NUM_CLI,L_CODIGO,L_FECH_DOC,L_SERIE,L_NUM_DOC,L_LINEA", 0, 0, 0},
        {"totals", o({{"Detalle", U("TOT")}}), "S", "S", "S", "S", "S", "L_NUM_CLI,L_SERIE,L_CANAL,L_NUM_DOC,L_LINEA", 0, 0, 0},
        {"agent 0", o({{"Orden", U("V")}, {"Numero_Vendedor", U("0")}, {"Numero_Cliente", U("12")}}), "S", "N", "S", "S", "S",
         "L_NUM_VEN,L_CODIGO,L_FECH_DOC,L_SERIE,L_NUM_DOC,L_LINEA", 12, 0, 0},
        {"no agent given", o({{"Orden", U("V")}, {"Detalle", U("SEC")}}), "S", "S", "S", "N", "S",
         "L_NUM_VEN,L_CODIGO,L_FECH_DOC,L_SERIE,L_NUM_DOC,L_LINEA", 0, 0, 0},
        {"text that tries to widen the statement counts as 0",
         o({{"Numero_Cliente", U("1) OR (1=1")}, {"Detalle", U("SEC")}, {"Numero_Seccion", U("x")}}), "N", "S", "N", "S", "S",
         "L_NUM_CLI,L_SECCION,L_CODIGO,L_FECH_DOC,L_SERIE,L_NUM_DOC,L_LINEA", TextAEnter64(U("1) OR (1=1")), 0, 0},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // No company is passed: with both dates answered, the preparation has to come out valid
        // without one.
        const tKDPreparacioVendes p = tKDEAVC_B::Prepara(c.o, nullptr);
        ASSERT_TRUE(p.Valida);
        EXPECT_EQ(Op(p, "Todos_los_Clientes"), U(c.clients));
        EXPECT_EQ(Op(p, "Todos_los_Vendedores"), U(c.venedors));
        EXPECT_EQ(Op(p, "Todas_las_Secciones"), U(c.seccions));
        EXPECT_EQ(Op(p, "Sin_Vendedor"), U(c.senseVenedor));
        EXPECT_EQ(Op(p, "Sin_Seccion"), U(c.senseSeccio));
        EXPECT_EQ(Op(p, "Expresion_Orden"), U(c.ordre));
        EXPECT_EQ(Op(p, "NSERIE"), U("_"));
        // Answers the statement reads by name are numbers and dates, never text.
        EXPECT_EQ(p.Opcions.value(U("Numero_Cliente")).typeId(), QMetaType::LongLong);
        EXPECT_EQ(p.Opcions.value(U("Numero_Cliente")).toLongLong(), c.client);
        EXPECT_EQ(p.Opcions.value(U("Numero_Vendedor")).toLongLong(), c.venedor);
        EXPECT_EQ(p.Opcions.value(U("Numero_Seccion")).toLongLong(), c.seccio);
        EXPECT_EQ(p.Opcions.value(U("Fecha_Inicial")).toDate(), QDate(2026, 1, 1));
        EXPECT_EQ(p.Opcions.value(U("Fecha_Final")).toDate(), QDate(2026, 6, 30));
    }
    // The functions follow the format; document totals only for the totals formats.
    struct Funcions {
        const char* format;
        bool totals;
        QStringList funcions;
    } funcions[] = {
        {"KDEAVC01", false, {U("L_IMPORTE"), U("ES_DEPARTAMENTO_ESPECIAL"), U("DOCUMENTO"), U("PRWH_DOCUMENTO")}},
        {"KDEAVC08", true, {U("ES_DEPARTAMENTO_ESPECIAL"), U("PRWH_DOCUMENTO")}},
        {"KDEAVC14", false, {U("L_IMPORTE"), U("ES_DEPARTAMENTO_ESPECIAL")}},
    };
    for (const Funcions& f : funcions) {
        // The braces after the name belong to NombreDocumento but not to the format's name. They
        // must not hinder the match, or KDEAVC08{NoPautado} would not be taken for a totals
        // format.
        const tKDPreparacioVendes p = tKDEAVC_B::Prepara(o({{"NombreDocumento", U(f.format) + U("{NoPautado}")}}), nullptr);
        EXPECT_EQ(p.TotalsDocument, f.totals) << f.format;
        EXPECT_EQ(p.Funcions, f.funcions) << f.format;
    }
    EXPECT_EQ(tKDEAVC_B::Prepara(o({{"Solo_Totales", U("true")}}), nullptr).DR, 1);
    EXPECT_EQ(tKDEAVC_B::Prepara(o({}), nullptr).DR, 0);
    // A date that cannot be read, or a period backwards, prints nothing and says why.
    for (const auto& [a, b, error] : {std::tuple{"31/02/26", "30/06/26", "La fecha inicial no es una fecha v\u00e1lida."},
                                      std::tuple{"01/01/26", "hoy", "La fecha final no es una fecha v\u00e1lida."},
                                      std::tuple{"01/07/26", "30/06/26", "La fecha inicial es posterior a la fecha final."}}) {
        // The first pair has a good final date and the second a good initial one, so each message
        // can come only from the date it names. The third has two good dates in the wrong order,
        // which is a separate check once both can be read.
        const tKDPreparacioVendes p = tKDEAVC_B::Prepara(o({{"Fecha_Inicial", U(a)}, {"Fecha_Final", U(b)}}), nullptr);
        EXPECT_FALSE(p.Valida) << a << b;
        EXPECT_EQ(p.Missatge, U(error));
    }
}

TEST(VendesPendents, ThePendingReportsWriteTheirFlagsAndConditions)
{
    // Templates and quotations.
    struct Velp {
        const char* nom;
        tZ72Opcions o;
        // As in the statistics, S lifts a filter and N applies it. Todas_las_Plantillas is N just
        // for the templates with a key.
        const char *ordre, *preclients, *clients, *venedors, *senseVenedor, *plantilles;
    } velp[] = {
        {"quotations with pre-customers, by pre-customer",
         Opcions({{"Tipo", U("C0")}, {"Con_Preclientes", U("S")}, {"Orden_Con_Preclientes", U("PCL")}, {"Numero_Precliente", U("9000")}}),
         "L_NUM_PCL,L_SERIE,L_NUM_DOC,L_LINEA", "N", "S", "S", "S", "S"},
        {"quotations without pre-customers order by the other question",
         Opcions({{"Tipo", U("C0")}, {"Con_Preclientes", U("N")}, {"Orden_Con_Preclientes", U("PCL")}, {"Orden_Sin_Preclientes", U("CLI")},
                  {"Numero_Cliente", U("3")}, {"Clave_Plantilla", U("7")}}),
         "L_NUM_CLI,L_SERIE,L_NUM_DOC,L_LINEA", "S", "N", "S", "S", "S"},
        {"templates ignore the pre-customer order and take the key",
         Opcions({{"Tipo", U("C@")}, {"Con_Preclientes", U("S")}, {"Orden_Con_Preclientes", U("PCL")}, {"Orden_Sin_Preclientes", U("VEN")},
                  {"Clave_Plantilla", U("7")}}),
         "L_NUM_VEN,L_SERIE,L_NUM_DOC,L_LINEA", "S", "S", "S", "N", "N"},
        {"agent 0", Opcions({{"Tipo", U("C0")}, {"Orden_Sin_Preclientes", U("VEN")}, {"Numero_Vendedor", U("0")}}),
         "L_NUM_VEN,L_SERIE,L_NUM_DOC,L_LINEA", "S", "S", "N", "S", "S"},
    };
    // Con_Preclientes chooses the order question that is read: S takes Orden_Con_Preclientes,
    // while N or no answer takes Orden_Sin_Preclientes. Templates read the second in spite of an
    // S, so PCL gives way to VEN. The second case also answers key 7, with no effect, because C0
    // is a quotation. Agent 0 counts as an answer and gives N and S, where no agent at all gives S
    // and N.
    for (const Velp& c : velp) {
        SCOPED_TRACE(c.nom);
        const tKDPreparacioVendes p = tKDVELP_B::Prepara(c.o, nullptr);
        ASSERT_TRUE(p.Valida);
        EXPECT_EQ(Op(p, "Expresion_Orden"), U(c.ordre));
        EXPECT_EQ(Op(p, "Todos_los_Preclientes"), U(c.preclients));
        EXPECT_EQ(Op(p, "Todos_los_Clientes"), U(c.clients));
        EXPECT_EQ(Op(p, "Todos_los_Vendedores"), U(c.venedors));
        EXPECT_EQ(Op(p, "Sin_Vendedor"), U(c.senseVenedor));
        EXPECT_EQ(Op(p, "Todas_las_Plantillas"), U(c.plantilles));
        EXPECT_TRUE(p.TotalsDocument);
        EXPECT_EQ(p.Funcions, (QStringList{U("IMPORTE_LINEA"), U("IMPORTE_DESCUENTOS"), U("IMPORTE_IVA_Y_REQ"), U("IMPORTE_IRPF"),
                                           U("OTROS_IMPORTES")}));
        // None of these sets answers the period, so the final date is the default: 31 December of
        // the year Exercici gives without a company.
        EXPECT_EQ(p.Opcions.value(U("Fecha_Final")).toDate(), QDate(kdvendes::Exercici(nullptr), 12, 31));
    }

    // Pending orders: nothing asked gives three "(1=1)"; the customer goes in as a number, the article
    // through a placeholder the data layer quotes, the delivery date as a date the program wrote.
    const tKDPreparacioVendes cap = tKDVELC_B::Prepara(Opcions({{"Numero_Cliente", U("  ")}}), U("KDVELC02"));
    // An answer of blanks alone counts as none. The (1=1) keeps the statement well formed at the
    // place where the condition goes in, and filters nothing.
    EXPECT_EQ(Op(cap, "Expresion_Cliente"), U("(1=1)"));
    EXPECT_EQ(Op(cap, "Expresion_Articulo"), U("(1=1)"));
    EXPECT_EQ(Op(cap, "Expresion_Entrega"), U("(1=1)"));
    EXPECT_TRUE(cap.TotalsDocument);
    // Blanks around an answer go before it is used: the customer is converted from "5) OR (1=1"
    // without them, and the article is kept as O'KEEFE. The delivery limit is written again from
    // the date that was read, 15/03/26 as 2026-03-15, so the typed text itself does not enter the
    // condition.
    const tKDPreparacioVendes tot = tKDVELC_B::Prepara(
        Opcions({{"Numero_Cliente", U(" 5) OR (1=1 ")}, {"Numero_Articulo", U(" O'KEEFE ")}, {"Fecha_Entrega", U("15/03/26")}}), U("KDVELC03"));
    EXPECT_EQ(Op(tot, "Expresion_Cliente"), U("(L_NUM_CLI = ") + QString::number(TextAEnter64(U("5) OR (1=1"))) + U(")"));
    EXPECT_EQ(Op(tot, "Expresion_Articulo"), U("(L_CODIGO = [Numero_Articulo])"));
    EXPECT_EQ(Op(tot, "Numero_Articulo"), U("O'KEEFE"));
    EXPECT_EQ(Op(tot, "Expresion_Entrega"), U("(L_FECH_ENT <= '2026-03-15')"));
    EXPECT_FALSE(tot.TotalsDocument);
    // KDVELC02, by customer, asks for document totals; the two formats by article tried here,
    // KDVELC03 and KDVELC14, do not.
    EXPECT_FALSE(tKDVELC_B::Prepara(Opcions({}), U("KDVELC14")).TotalsDocument);
    const tKDPreparacioVendes mala = tKDVELC_B::Prepara(Opcions({{"Fecha_Entrega", U("32/01/26")}}), U("KDVELC02"));
    EXPECT_FALSE(mala.Valida);
    EXPECT_EQ(mala.Missatge, U("La fecha de entrega no es una fecha v\u00e1lida."));

    // Pending delivery notes: a blank limit date reaches the format empty.
    const tKDPreparacioVendes buida = tKDVEAP_B::Prepara(Opcions({{"Fecha_Limite", U("")}, {"Solo_Totales", U("true")}}));
    EXPECT_EQ(Op(buida, "Sin_Fecha_Limite"), U("S"));
    // The option has to be there and be invalid at the same time: there, so that its name is
    // found, and invalid, so that it carries no date. Sin_Fecha_Limite tells the format that the
    // limit does not apply.
    EXPECT_TRUE(buida.Opcions.contains(U("Fecha_Limite")));
    EXPECT_FALSE(buida.Opcions.value(U("Fecha_Limite")).isValid());
    EXPECT_EQ(Op(buida, "Todos_los_Clientes"), U("S"));
    EXPECT_EQ(Op(buida, "Expresion_Orden"), U("L_NUM_CLI,L_SERIE,L_NUM_DOC,L_LINEA"));
    EXPECT_EQ(buida.DR, 1);
    const tKDPreparacioVendes data = tKDVEAP_B::Prepara(Opcions({{"Fecha_Limite", U("28/02/26")}, {"Numero_Cliente", U("2")}}));
    EXPECT_EQ(Op(data, "Sin_Fecha_Limite"), U("N"));
    EXPECT_EQ(data.Opcions.value(U("Fecha_Limite")).toDate(), QDate(2026, 2, 28));
    EXPECT_EQ(Op(data, "Todos_los_Clientes"), U("N"));
    // A text that is no date is not taken for a blank limit: the report is refused instead of
    // printing the notes of every date.
    EXPECT_FALSE(tKDVEAP_B::Prepara(Opcions({{"Fecha_Limite", U("ayer")}})).Valida);
}

// Lines of every kind of sales document for customers 1, 2 and 12, pre-customer 9000, agents 1 and 2.
class VendesPendentsImpres : public EmpresaVendes {
protected:
    // The agents and customers of the base fixture come first; the lines then refer to them by
    // number. Lines that a report must leave out have a code or document of their own, such as
    // VIEJO or PRESUP, so a wrong count shows at once which line got in.
    void SetUp() override
    {
        EmpresaVendes::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Executa("INSERT INTO KDPCL (C_NUMERO, C_EMPRESA) VALUES (9000, 'PROSPECTO SL')");
        // The code is bound as a value, so the quote in O'KEEFE needs no doubling here. The
        // description is the code again.
        for (const char* codi : {"CAFE", "TAPA", "VIEJO", "OCULTO", "PRESUP", "PROSPEC", "PLANT7", "PLANT8", "O'KEEFE"})
            Executa(U("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES (:c, :c)"), {{"c", U(codi)}});
        // canal, serie, doc, line, date, customer, pre-customer, agent, code, section, qty, price, stock status, delivery
        Linia("C3", "A", 1, 1, QDate(2026, 2, 10), 1, {}, 1, "CAFE", 101, 10, 1.5, 1, {});
        Linia("C3", "A", 1, 2, QDate(2026, 2, 10), 1, {}, 1, "TAPA", 201, 2, 4, 1, {});
        Linia("C3", "A", 2, 1, QDate(2026, 4, 3), 2, {}, 2, "CAFE", 101, 20, 1.5, 1, {});
        // Agent 0 and no section: the reports for agent 0 and for section 0 must find this line,
        // and those for agent 2 or section 101 must miss it. It is also the only line of customer
        // 12.
        Linia("C2", "A", 7, 1, QDate(2026, 3, 1), 12, {}, 0, "TAPA", {}, 5, 4, 1, {});
        Linia("C3", "A", 3, 1, QDate(2025, 12, 1), 1, {}, 1, "VIEJO", 101, 1, 99, 1, {});  // before the period
        Linia("C3", "_", 1, 1, QDate(2026, 5, 1), 1, {}, 1, "OCULTO", 101, 1, 88, 1, {});  // the series that never lists
        Linia("C0", "A", 11, 1, QDate(2026, 6, 1), 1, {}, 1, "PRESUP", 101, 3, 10, 0, {});
        Linia("C0", "A", 12, 1, QDate(2026, 6, 2), {}, 9000, 2, "PROSPEC", 201, 1, 50, 0, {});
        // The two templates share customer and date but differ in the delivery date, 2007 against
        // 2008, besides agent and price. A report for key 7 must print PLANT7 and leave out
        // PLANT8.
        Linia("C@", "A", 21, 1, QDate(2026, 1, 5), 2, {}, 1, "PLANT7", 101, 1, 5, 0, QDate(2007, 1, 1));
        Linia("C@", "A", 22, 1, QDate(2026, 1, 5), 2, {}, 2, "PLANT8", 101, 1, 6, 0, QDate(2008, 1, 1));
        // The order lines are due on 10 March, 20 April and 12 March. A limit of 11 March leaves
        // the first alone, which is why customer 2 drops out of the totals printed with that
        // limit.
        Linia("C1", "A", 31, 1, QDate(2026, 3, 1), 1, {}, 1, "CAFE", 101, 4, 1.5, 2, QDate(2026, 3, 10));
        Linia("C1", "A", 31, 2, QDate(2026, 3, 1), 1, {}, 1, "O'KEEFE", 201, 1, 30, 2, QDate(2026, 4, 20));
        Linia("C1", "A", 32, 1, QDate(2026, 3, 2), 2, {}, 2, "TAPA", 201, 6, 4, 2, QDate(2026, 3, 12));
        // Delivery notes with stock status 1 count both in the sales statistics and in the pending
        // notes, so changing them moves the totals of the two groups of tests. Their dates lie on
        // either side of 30 June 2026, the limit of one of the prints.
        Linia("C2", "A", 41, 1, QDate(2026, 2, 1), 1, {}, 1, "CAFE", 101, 8, 1.5, 1, {});
        Linia("C2", "B", 42, 1, QDate(2026, 9, 1), 2, {}, 2, "TAPA", 201, 3, 4, 1, {});
    }
    // Hides the Linia of the base class, so a call with that one's arguments does not compile from
    // here. This one also sets the date, customer, pre-customer, stock status and delivery date.
    // An empty QVariant stands for a column without a value.
    void Linia(const char* canal, const char* serie, int doc, int linia, const QDate& data, const QVariant& client, const QVariant& pcl,
               int venedor, const char* codi, const QVariant& seccio, double q, double preu, int estat, const QVariant& entrega)
    {
        // Both discounts are 0, so a line is worth quantity by price, 10 at 1.5 giving 15, and the
        // totals checked below can be added up by hand.
        Executa(U("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_FECH_DOC,L_NUM_CLI,L_NUM_PCL,L_NUM_VEN,L_CODIGO,L_DESCRIP,"
                  "L_SECCION,L_CANTIDAD,L_P_UNIT,L_DTO,L_DTO_GEN,L_TIPO_IVA,L_ST_STOCK,L_FECH_ENT) VALUES "
                  "(:canal,:s,:d,:l,:f,:c,:p,:v,:cod,:cod,:sec,:q,:pu,0,0,1,:st,:e)"),
                {{"canal", U(canal)}, {"s", U(serie)}, {"d", doc}, {"l", linia}, {"f", data}, {"c", client}, {"p", pcl}, {"v", venedor},
                 {"cod", U(codi)}, {"sec", seccio}, {"q", q}, {"pu", preu}, {"st", estat}, {"e", entrega}});
    }
};

TEST_P(VendesPendentsImpres, ACustomerProposesTheSpanOfItsSalesLines)
{
    QDate a, b;
    // The span runs from VIEJO, 1 December 2025, to OCULTO, 1 May 2026, so neither the year of the
    // date passed nor the series _ limits it. The quotation of 1 June is later and does not
    // stretch it, since channel C0 is not a sale.
    tKDEAVC_B::DatesClient(1, QDate(2026, 10, 20), &context, a, b);
    EXPECT_EQ(a, QDate(2025, 12, 1));
    EXPECT_EQ(b, QDate(2026, 5, 1));
    // Customers 0 and 5 have no lines, and 99999999999 does not fit in 32 bits, so the number has
    // to stay a qint64 all the way. The period is then 1 January of the year of the date passed up
    // to that date, and it must replace the values a and b still hold from the call before.
    for (const qint64 client : {qint64(0), qint64(5), qint64(99999999999)}) {
        tKDEAVC_B::DatesClient(client, QDate(2026, 10, 20), &context, a, b);
        EXPECT_EQ(a, QDate(2026, 1, 1)) << client;
        EXPECT_EQ(b, QDate(2026, 10, 20)) << client;
    }
}

TEST_P(VendesPendentsImpres, EveryFormatPrintsWhatItCounts)
{
    // The period is the whole of 2026, so VIEJO, of December 2025, is the one line that the dates
    // alone leave out.
    const auto eavc = [](std::initializer_list<std::pair<const char*, QVariant>> extra) {
        tZ72Opcions r = Opcions({{"Orden", U("C")}, {"Detalle", U("LIN")}, {"Fecha_Inicial", U("01/01/26")}, {"Fecha_Final", U("31/12/26")}});
        for (const auto& [k, v] : extra)
            r.fPosaValorOpcio(U(k), v);
        return r;
    };
    // Both order questions are answered because the type decides which one is read. A case that
    // wants another order must set the right one: Orden_Con_Preclientes for quotations,
    // Orden_Sin_Preclientes for templates.
    const auto velp = [](std::initializer_list<std::pair<const char*, QVariant>> extra) {
        tZ72Opcions r = Opcions({{"Tipo", U("C0")}, {"Con_Preclientes", U("S")}, {"Orden_Con_Preclientes", U("CLI")},
                                 {"Orden_Sin_Preclientes", U("CLI")}, {"Fecha_Inicial", U("01/01/26")}, {"Fecha_Final", U("31/12/26")}});
        for (const auto& [k, v] : extra)
            r.fPosaValorOpcio(U(k), v);
        return r;
    };
    // A set has its name, the format, the answers, the texts that must print and those that must
    // not. The format is written out by hand, so it has to agree with the answers. The blank at
    // the end of "A/1 " matters: without it the text would also match documents A/11 and A/12.
    const QList<comprovacioformats::tJocRespostes> estadistiques = {
        {"every customer's lines", U("KDEAVC03"), eavc({}),
         {U("Cliente 1 BAR UNO"), U("Cliente 2 CAFE DOS"), U("Cliente 12 HOTEL DOCE"), U("C3 A/1"), U("C2 A/41")},
         {U("VIEJO"), U("OCULTO"), U("PRESUP"), U("PLANT7"), U("C1 A/31")}},
        {"one customer", U("KDEAVC01"), eavc({{"Numero_Cliente", U("2")}}), {U("C3 A/2"), U("C2 B/42")}, {U("BAR UNO"), U("A/41")}},
        {"a customer answer that tries to widen the statement", U("KDEAVC01"), eavc({{"Numero_Cliente", U("x) OR (1=1")}}), {},
         {U("CAFE DOS"), U("BAR UNO")}},
        {"by article", U("KDEAVC04"), eavc({{"Detalle", U("COD")}}), {U("Total art\u00edculo CAFE"), U("Total art\u00edculo TAPA")}, {}},
        {"one customer by article", U("KDEAVC02"), eavc({{"Detalle", U("COD")}, {"Numero_Cliente", U("1")}}),
         {U("Total art\u00edculo TAPA")}, {U("CAFE DOS")}},
        {"totals by article", U("KDEAVC05"), eavc({{"Detalle", U("COD")}, {"Solo_Totales", U("true")}}),
         {U("Total cliente 1 BAR UNO"), U("Total art\u00edculo CAFE")}, {U("C3 A/1")}},
        {"section 101", U("KDEAVC14"), eavc({{"Detalle", U("SEC")}, {"Numero_Seccion", U("101")}}),
         {U("Secci\u00f3n 101 CAFES"), U("C3 A/2")}, {U("TAPAS"), U("C2 A/7")}},
        {"section 0: the lines without a section", U("KDEAVC14"), eavc({{"Detalle", U("SEC")}, {"Numero_Seccion", U("0")}}),
         {U("C2 A/7")}, {U("C3 A/1")}},
        {"one customer by section", U("KDEAVC12"), eavc({{"Detalle", U("SEC")}, {"Numero_Cliente", U("1")}}),
         {U("Secci\u00f3n 201 TAPAS")}, {U("HOTEL")}},
        {"totals by document", U("KDEAVC08"), eavc({{"Detalle", U("TOT")}}), {U("Total documento C3 A/1"), U("Total documento C2 A/7")},
         {U("PRESUP")}},
        {"one customer's documents", U("KDEAVC09"), eavc({{"Detalle", U("TOT")}, {"Numero_Cliente", U("12")}}),
         {U("Total documento C2 A/7")}, {U("A/1 ")}},
        {"by agent", U("VQEAVC06"), eavc({{"Orden", U("V")}, {"Numero_Vendedor", U("2")}}), {U("Vendedor 2 LUIS"), U("C3 A/2")},
         {U("ANA"), U("C3 A/1")}},
        {"agent 0: the lines without an agent", U("VQEAVC06"), eavc({{"Orden", U("V")}, {"Numero_Vendedor", U("0")}}), {U("C2 A/7")},
         {U("A/1 "), U("LUIS")}},
        {"every agent, totals", U("VQEAVC07"), eavc({{"Orden", U("V")}, {"Solo_Totales", U("true")}}),
         {U("Total vendedor 1 ANA"), U("Total vendedor 2 LUIS")}, {U("C2 A/7"), U("C3 A/1")}},
    };
    Comprova(estadistiques, &tKDEAVC_B::Previ);
    // The first figure of the line is the quantity, 10 + 2 + 20 + 5 + 8 + 3 = 48, and the second
    // the amount, 97. A line added to the fixture with stock status 1 changes both.
    const tResultat t = Imprimeix(U("KDEAVC03"), eavc({}), &tKDEAVC_B::Previ);
    // 15 + 8 + 30 + 20 + 12 + 12 (lines of stock status 1 in the period, series "_" aside).
    EXPECT_EQ(comprovacioformats::ImportsDeLinia(t.Text, U("Total general")), (QList<double>{48, 97})) << t.Text.toStdString();
    // An article's or a section's total closes with its customer: customers 1, 2 and 12 each sold
    // TAPA, and customers 1 and 2 each sold in section 101, one after the other.
    const tResultat a = Imprimeix(U("KDEAVC05"), eavc({{"Detalle", U("COD")}, {"Solo_Totales", U("true")}}), &tKDEAVC_B::Previ);
    EXPECT_EQ(a.Text.count(U("Total art\u00edculo TAPA")), 3) << a.Text.toStdString();
    // Customer 2 has 20 CAFE on its invoice and 3 TAPA on its delivery note: 20 + 3 = 23 in
    // quantity and 30 + 12 = 42 in amount.
    EXPECT_EQ(comprovacioformats::ImportsDeLinia(a.Text, U("Total cliente 2 CAFE DOS")), (QList<double>{23, 42})) << a.Text.toStdString();
    const tResultat s = Imprimeix(U("KDEAVC14"), eavc({{"Detalle", U("SEC")}, {"Numero_Seccion", U("101")}}), &tKDEAVC_B::Previ);
    // Customer 12 sold without a section, so the total of section 101 comes twice, for customers 1
    // and 2.
    EXPECT_EQ(s.Text.count(U("Total secci\u00f3n 101 CAFES")), 2) << s.Text.toStdString();

    // PRESUP belongs to customer 1 and PROSPEC to pre-customer 9000, so the customer order shows
    // the first and the pre-customer order the second; by agent, 2 has PROSPEC alone. 30,00 is the
    // single O'KEEFE line, 1 at 30, printed with a decimal comma. The limit of 30/06/26 leaves in
    // A/41 of February and A/7 of March and drops B/42 of September.
    const QList<comprovacioformats::tJocRespostes> pendents = {
        {"quotations by customer", U("KDVELP01"), velp({}), {U("Cliente 1 BAR UNO"), U("PRESUP")}, {U("PROSPEC"), U("PLANT7"), U("CAFE ")}},
        {"quotations by customer, totals", U("KDVELP11"), velp({{"Solo_Totales", U("true")}}), {U("Total cliente 1 BAR UNO")}, {U("PRESUP")}},
        {"quotations by pre-customer", U("KDVELP03"), velp({{"Orden_Con_Preclientes", U("PCL")}}),
         {U("Pre-cliente 9000 PROSPECTO SL"), U("PROSPEC")}, {U("PRESUP")}},
        {"another pre-customer", U("KDVELP13"), velp({{"Orden_Con_Preclientes", U("PCL")}, {"Numero_Precliente", U("9001")}}), {},
         {U("PROSPEC")}},
        {"quotations by agent", U("VQVELP05"), velp({{"Orden_Con_Preclientes", U("VEN")}, {"Numero_Vendedor", U("2")}}),
         {U("Vendedor 2 LUIS"), U("PROSPEC")}, {U("PRESUP")}},
        {"quotations by agent, totals", U("VQVELP15"), velp({{"Orden_Con_Preclientes", U("VEN")}, {"Solo_Totales", U("true")}}),
         {U("Total vendedor 1 ANA"), U("Total vendedor 2 LUIS")}, {U("PROSPEC")}},
        {"templates of key 7", U("KDVELP02"), velp({{"Tipo", U("C@")}, {"Clave_Plantilla", U("7")}}), {U("PLANT7")}, {U("PLANT8"), U("PRESUP")}},
        {"templates, totals", U("KDVELP12"), velp({{"Tipo", U("C@")}, {"Solo_Totales", U("true")}}), {U("Total cliente 2 CAFE DOS")},
         {U("PLANT7")}},
        {"templates by agent", U("VQVELP04"), velp({{"Tipo", U("C@")}, {"Orden_Sin_Preclientes", U("VEN")}}),
         {U("Vendedor 1 ANA"), U("PLANT7"), U("PLANT8")}, {}},
        {"templates by agent, totals", U("VQVELP14"), velp({{"Tipo", U("C@")}, {"Orden_Sin_Preclientes", U("VEN")}, {"Solo_Totales", U("true")}}),
         {U("Total vendedor 2 LUIS")}, {U("PLANT8")}},
        {"orders by customer", U("KDVELC02"), Opcions({}), {U("Cliente 1 BAR UNO"), U("O'KEEFE"), U("A/32")}, {U("A/41")}},
        {"orders of a customer, by order", U("KDVELC22"), Opcions({{"Numero_Cliente", U("2")}}), {U("Total documento C1 A/32")},
         {U("A/31")}},
        {"orders by customer, totals", U("KDVELC12"), Opcions({{"Fecha_Entrega", U("11/03/26")}}), {U("Total cliente 1 BAR UNO")},
         {U("CAFE DOS")}},
        {"orders by article", U("KDVELC04"), Opcions({}), {U("Art\u00edculo CAFE"), U("Art\u00edculo TAPA"), U("CAFE DOS")}, {}},
        {"orders by article, totals", U("KDVELC14"), Opcions({}), {U("Total art\u00edculo O'KEEFE")}, {U("A/31")}},
        {"an article code holding a quote", U("KDVELC03"), Opcions({{"Numero_Articulo", U("O'KEEFE")}}), {U("A/31"), U("30,00")},
         {U("A/32"), U("CAFE")}},
        {"an article answer that tries to widen the statement", U("KDVELC03"), Opcions({{"Numero_Articulo", U("X') OR ('1'='1")}}), {},
         {U("A/31"), U("A/32")}},
        {"delivery notes of a customer", U("KDVEAP08"), Opcions({{"Numero_Cliente", U("1")}, {"Fecha_Limite", U("")}}),
         {U("Cliente 1 BAR UNO"), U("A/41")}, {U("B/42"), U("A/1 ")}},
        {"delivery notes up to a date", U("KDVEAP09"), Opcions({{"Fecha_Limite", U("30/06/26")}}), {U("A/41"), U("A/7")}, {U("B/42")}},
        {"delivery notes with no limit", U("KDVEAP19"), Opcions({{"Fecha_Limite", U("")}, {"Solo_Totales", U("true")}}),
         {U("Total albar\u00e1n B/42"), U("Total albar\u00e1n A/41")}, {U("TAPA ")}},
        {"one customer's notes, totals", U("KDVEAP18"), Opcions({{"Numero_Cliente", U("2")}, {"Fecha_Limite", U("")}}),
         {U("Total albar\u00e1n B/42")}, {U("A/41")}},
        {"notes summed by customer", U("KDVEAP07"), Opcions({{"Fecha_Limite", U("")}}), {U("Total cliente 12 HOTEL DOCE")}, {U("A/41")}},
    };
    for (const comprovacioformats::tJocRespostes& j : pendents) {
        // The letters inside the name tell which report's preparation to use, since the agent
        // formats start with VQ and not with KD. A name with neither VELP nor VELC goes to the
        // delivery notes, so a format of another report added to the list would need a branch of
        // its own.
        const QString f = j.Format;
        // Sets go one at a time because Comprova takes a single hook for its whole list. It also
        // means that a set that fails to print ends its own call and the following ones still run.
        Comprova({j}, f.contains(U("VELP"))   ? std::function<bool(tLLComponent&)>(&tKDVELP_B::Previ)
                      : f.contains(U("VELC")) ? std::function<bool(tLLComponent&)>(&tKDVELC_B::Previ)
                                              : std::function<bool(tLLComponent&)>(&tKDVEAP_B::Previ));
    }
}

// The TEST_P bodies above run only through an instantiation such as this one, which repeats them
// with the company of each engine; SetUp fills the tables anew for each run.
EMPRESA_PROVA_MOTORS(VendesPendentsImpres);

// Every format of these reports is in the archive and reads and writes back unchanged.
class FormatsVendesPendents : public EmpresaVendes {};

// What the body itself checks is that CarregaFormat answers a document for each name; nothing is
// printed and no report rows are needed. The list is kept by hand, so a format added to these
// reports has to be added here to be covered.
TEST_P(FormatsVendesPendents, EveryFormatReadsAndWritesBackUnchanged)
{
    for (const char* nom : {"KDEAVC01", "KDEAVC02", "KDEAVC03", "KDEAVC04", "KDEAVC05", "KDEAVC08", "KDEAVC09", "KDEAVC12", "KDEAVC14",
                            "VQEAVC06", "VQEAVC07", "KDVELP01", "KDVELP02", "KDVELP03", "KDVELP11", "KDVELP12", "KDVELP13", "VQVELP04",
                            "VQVELP05", "VQVELP14", "VQVELP15", "KDVELC02", "KDVELC03", "KDVELC04", "KDVELC12", "KDVELC14", "KDVELC22",
                            "KDVEAP07", "KDVEAP08", "KDVEAP09", "KDVEAP18", "KDVEAP19"}) {
        SCOPED_TRACE(nom);
        EXPECT_TRUE(comprovacioformats::CarregaFormat(U(nom), &context) != nullptr);
    }
}

// Runs on the embedded Firebird engine alone, unlike the printing tests: the body loads formats
// and looks at no sales line, though SetUp still builds the company first.
EMPRESA_PROVA_NOMES(FormatsVendesPendents, empresaprova::Motor::FirebirdIncrustat);

}  // namespace
