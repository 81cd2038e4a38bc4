// Document-line routines on a company of each engine: profit and commission of a sales line, the
// VAT type of a party's class, the last-operation date of a party and its pending-line dates.
#include "EmpresaProva.h"
#include "KD.Defs.LiniesDocument.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

using empresaprova::EmpresaProva;

namespace {

// Runs the document-line routines against a company created for each database engine and compares
// their outputs with worked values. The fixture first writes known settings to KDINI and has the
// context reread them, since the routines take their settings through that context. Profit,
// commission and VAT type are computed from values passed in by the test, while dates and the
// section formula are read from rows that each test inserts. Most outputs are preset to an
// impossible value, so a routine that writes nothing is told apart from one that writes zero or
// blank. Line-number limits need no company and run as a plain test.
Money D(const char* text) { return TextAMonedaAmbPunt(U(text)); }
// Amounts are compared as text, so the expected strings carry no trailing zeros: 2.70 has to read
// "2.7".
QString S(Money m) { return MonedaATextAmbPunt(m); }

// Builds the set of field values that a routine would otherwise get from an article or salesman
// record. Fields not listed are simply absent from the set.
tZ72Opcions Valors(std::initializer_list<std::pair<const char*, QVariant>> valors)
{
    tZ72Opcions o;
    for (const auto& [k, v] : valors)
        o.fPosaValorOpcio(U(k), v);
    return o;
}

class LiniesDocument : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // There is no WHERE, so every KDINI row gets these values. The department settings 5, 6
        // and 7 match the first digit of sections 501, 601 and 701/705 used below, and
        // I_EJERCIC=2026 is what makes 1 January 2026 the fallback date in PartyDates.
        Executa("UPDATE KDINI SET I_DEC_MON=2, I_DEC_PREC=2, I_IVA1=21, I_IVA2=10, I_IVA3=0, I_RE1=5.2, I_RE2=1.4, "
                "I_RE3=0, I_IVA_INC='N', I_IVA_INC2='N', I_IVA_INC3='N', I_EMB_TRA='S', I_DEP_EMB='5', I_DEP_TRA='6', "
                "I_DEP_SUP='7', I_SUP_IRPF='S', I_S_CARNIC='N', I_PRECLI='S', I_NPRECLI=50000, I_EJERCIC=2026");
        // The UPDATE goes straight to the table, so the context must reread it or the routines
        // would work with the earlier settings.
        context.RefrescaValorsTaulaINI();
    }
};

}  // namespace

TEST_P(LiniesDocument, ProfitAndCommissionOfASalesLine)
{
    const tKDPercentatgesIVA ivas{D("21"), D("10"), D("0"), D("5.2"), D("1.4"), D("0"), Money()};
    // The average cost 6 and the purchase price 7 differ on purpose: the expected 9 comes from (9
    // - 6) x 3, whereas using 7 would give 6.
    const tZ72Opcions ubicat = Valors({{"A_UBICACIO", "01 02"}, {"A_P_C_PROM", "6"}, {"A_P_COMPRA", "7"},
                                       {"A_P_VENTA1", "10"}, {"A_MAR_PV3", 2}});
    // With location 00000 and no sale prices, A_P_COMPRA is a percentage: 40 % of a price of 25 is
    // a cost of 10. The average cost 1 must be ignored, as it would give a profit of 48 instead of
    // 30.
    const tZ72Opcions senseUbicacio = Valors({{"A_UBICACIO", "00000"}, {"A_P_COMPRA", "40"}, {"A_P_VENTA1", "0"},
                                              {"A_P_VENTA2", "0"}, {"A_P_VENTA3", "0"}, {"A_P_C_PROM", "1"},
                                              {"A_MAR_PV3", 1}});
    // Rows whose article has A_MAR_PV3 2 expect the 10 % rate, and those with 1 expect the 99.9 %
    // one.
    const tZ72Opcions venedor = Valors({{"V_TIP_COM", 2}, {"V_COM_MAR1", "99.9"}, {"V_COM_MAR2", "10"}});
    const struct {
        const char* nom;
        const char* codi;
        // A reference, not a copy: the option sets above must stay alive as long as the table
        // does.
        const tZ72Opcions& article;
        int tipusIva, seccio;
        const char *preu, *quantitat, *dtoLinia, *dtoGen, *benefici, *comissio;
    } casos[] = {
        // (10 - 10 %) - 6 = 3 a unit, x 3; commission 10 % of 3 x 9
        {"average cost", "A1", ubicat, 1, 101, "10", "3", "10", "0", "9", "2.7"},
        {"general discount too", "A1", ubicat, 1, 101, "10", "2", "0", "50", "-2", "1"},
        // cost 40 % of the price; 99.9 % of commission counts as 100 %
        {"cost as a percentage", "B1", senseUbicacio, 1, 101, "25", "2", "0", "0", "30", "50"},
        {"line discount 99 is 100", "B1", senseUbicacio, 1, 101, "25", "2", "99", "0", "-20", "0"},
        {"disbursement department", "C1", ubicat, 3, 705, "10", "1", "0", "0", "0", "0"},
        {"no article", "0", ubicat, 1, 101, "10", "1", "0", "0", "0", "0"},
    };
    for (const auto& c : casos) {
        // Starting at 123 proves that the rows expecting 0 really had both outputs written. In the
        // row with discount 99 the price falls to 0 but the cost stays 40 % of the undiscounted
        // 25, so the profit is (0 - 10) x 2 = -20.
        Money benefici = D("123"), comissio = D("123");
        DonaCostIPreuArticle(benefici, comissio, 2, D(c.dtoGen), U("A"), ivas, U(c.codi), D(c.preu), c.tipusIva,
                             D(c.dtoLinia), D(c.quantitat), c.seccio, c.article, venedor, &context);
        EXPECT_EQ(S(benefici), c.benefici) << c.nom;
        EXPECT_EQ(S(comissio), c.comissio) << c.nom;
    }
}

TEST_P(LiniesDocument, VatTypeOfThePartysClass)
{
    // The side, C or P, changes which classes are known: D gives a type on side C and nothing on
    // side P. For class D, article A1 returns the type passed in (1, 2 or 0), but code 0 returns 2
    // although 1 was passed. The lower-case class is accepted too.
    const struct {
        const char *costat, *classe, *codi;
        int tipusArticle, seccio;
        const char* resultat;
    } casos[] = {
        {"C", "R", "A1", 2, 101, "2"}, {"C", "o", "0", 2, 101, "1"},  {"C", "E", "A1", 2, 501, "3"},
        {"C", "X", "A1", 2, 601, "3"}, {"C", "V", "A1", 2, 701, "3"}, {"C", "C", "A1", 2, 101, "0"},
        {"C", "D", "A1", 1, 101, "1"}, {"C", "D", "A1", 2, 101, "2"}, {"C", "D", "A1", 0, 501, "0"},
        {"C", "D", "0", 1, 0, "2"},    {"C", "G", "A1", 2, 101, "1"}, {"C", "Z", "A1", 2, 101, "sense"},
        {"P", "J", "A1", 2, 101, "2"}, {"P", "V", "A1", 2, 101, "0"}, {"P", "D", "A1", 2, 101, "sense"},
        {"C", "R", "", 2, 101, ""},
    };
    for (const auto& c : casos) {
        // The preset survives for a class the side does not know, while an empty article code
        // overwrites it with an empty text. Callers can therefore tell the two outcomes apart.
        QString tipus = U("sense");
        DonaIvaCorresponentClasse(U(c.costat), U(c.classe), U(c.codi), c.tipusArticle, c.seccio, tipus, &context);
        EXPECT_EQ(tipus, U(c.resultat)) << c.costat << c.classe << c.seccio;
    }
}

TEST_P(LiniesDocument, PartyDates)
{
    CreaVenedorZero();
    // Both customers start with an old date, so the test sees it replaced for 7, which has
    // invoices, and cleared to null for 8, which has none.
    Executa("INSERT INTO KDCLI (C_NUMERO,C_RIESGO,C_IMPAGADO,C_ULT_VEN) VALUES (7,0,0,:d)", {{"d", QDate(2020, 1, 1)}});
    Executa("INSERT INTO KDCLI (C_NUMERO,C_RIESGO,C_IMPAGADO,C_ULT_VEN) VALUES (8,0,0,:d)", {{"d", QDate(2020, 1, 1)}});
    Executa("INSERT INTO KDPRO (P_NUMERO) VALUES (4)");
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP) VALUES ('A1','Article')");
    for (const auto& [n, d] : {std::pair{1, QDate(2026, 2, 3)}, std::pair{2, QDate(2026, 4, 9)}})
        Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI) VALUES ('C','A',:n,:d,7)",
                {{"n", n}, {"d", d}});
    // Same series and number as the customer's first invoice; the channel P and F_NUM_PRO are what
    // make it the supplier's.
    Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_PRO) VALUES ('P','A',1,:d,4)",
            {{"d", QDate(2026, 3, 5)}});
    // The first argument picks the side: 1 updates C_ULT_VEN of a customer, 0 updates P_ULT_COMP
    // of a supplier. Customer 7 must get the later of its two invoice dates.
    ASSERT_TRUE(ActualitzaDataUltimaOperacio(1, 7, &context));
    ASSERT_TRUE(ActualitzaDataUltimaOperacio(1, 8, &context));  // no invoice, no previous year open
    ASSERT_TRUE(ActualitzaDataUltimaOperacio(0, 4, &context));
    EXPECT_EQ(Valor("SELECT C_ULT_VEN FROM KDCLI WHERE C_NUMERO=7").toDate(), QDate(2026, 4, 9));
    EXPECT_TRUE(Valor("SELECT C_ULT_VEN FROM KDCLI WHERE C_NUMERO=8").isNull());
    EXPECT_EQ(Valor("SELECT P_ULT_COMP FROM KDPRO WHERE P_NUMERO=4").toDate(), QDate(2026, 3, 5));

    // Inserts one document line; a null code is bound as SQL NULL, which gives a line without an
    // article.
    const auto linia = [&](const char* canal, int n, int client, int estat, QDate d, const char* codi) {
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_FECH_DOC,L_ST_STOCK,L_CODIGO,L_NUM_CLI) "
                "VALUES (:c,'A',:n,1,:d,:e,:codi,:cli)",
                {{"c", canal}, {"n", n}, {"d", d}, {"e", estat}, {"codi", codi ? QVariant(U(codi)) : QVariant()},
                 {"cli", client}});
    };
    linia("C1", 1, 7, 1, QDate(2026, 3, 1), "A1");
    linia("C2", 2, 7, 2, QDate(2026, 6, 30), nullptr);
    linia("C2", 3, 7, 5, QDate(2026, 9, 1), "A1");   // outside the status range
    // Its date is earlier than every line of customer 7, so a query that forgot the customer would
    // return 15 January as the first date.
    linia("C2", 4, 8, 1, QDate(2026, 1, 15), "A1");  // another customer
    QDate primera, ultima;
    DonaDatesLiniesPendents(7, tKDCondicioLiniesPendents::Cap, 0, 2, U("C"), QDate(2026, 12, 31), primera, ultima,
                            &context);
    EXPECT_EQ(primera, QDate(2026, 3, 1));
    EXPECT_EQ(ultima, QDate(2026, 6, 30));
    DonaDatesLiniesPendents(7, tKDCondicioLiniesPendents::NomesAmbArticle, 0, 2, U("C"), QDate(2026, 12, 31), primera,
                            ultima, &context);
    EXPECT_EQ(ultima, QDate(2026, 3, 1));
    // No lines: the fiscal year's first day and the default last date.
    DonaDatesLiniesPendents(4, tKDCondicioLiniesPendents::Cap, 0, 9, U("P"), QDate(2026, 12, 31), primera, ultima,
                            &context);
    EXPECT_EQ(primera, QDate(2026, 1, 1));
    EXPECT_EQ(ultima, QDate(2026, 12, 31));
    // A number from I_NPRECLI up is a pre-customer: looked for in L_NUM_PCL (none here).
    DonaDatesLiniesPendents(50007, tKDCondicioLiniesPendents::Cap, 0, 9, U("C"), QDate(2026, 12, 31), primera, ultima,
                            &context);
    EXPECT_EQ(primera, QDate(2026, 1, 1));
}

TEST_P(LiniesDocument, FreeVariableFromTheSectionFormula)
{
    CreaVenedorZero();
    Executa("UPDATE KDINI SET I_VEN_CV1='K', I_VEN_CV2='D', I_VEN_CV12=''");
    context.RefrescaValorsTaulaINI();
    Executa("INSERT INTO KDSEC (S_NUMERO,S_FOR_C1) VALUES (1,'A_CODIGO + A_DESCRIP')");
    Executa("INSERT INTO KDSEC (S_NUMERO,S_FOR_C1) VALUES (2,'')");
    Executa("INSERT INTO KDSEC (S_NUMERO,S_FOR_C1) VALUES (3,'NO_EXISTE(1)')");
    Executa("INSERT INTO KDSEC (S_NUMERO,S_FOR_C1) VALUES (4,'C_CL_IVA + A_CODIGO + A_DESCRIP')");
    // Each article code is tied to the section whose formula it tries: a valid one, an empty one,
    // one calling an unknown function, and one that also needs a field of the customer.
    for (const auto& [codi, seccio] : {std::pair{"ABCD", 1}, std::pair{"BUIT", 2}, std::pair{"MAL", 3}, std::pair{"CLI", 4}})
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) VALUES (:c,'Article',:s)", {{"c", codi}, {"s", seccio}});
    Executa("INSERT INTO KDCLI (C_NUMERO,C_RIESGO,C_IMPAGADO,C_CL_IVA) VALUES (7,0,0,'R')");
    const struct {
        int quina;
        const char* codi;
        QVariant client;
        bool ok;
        const char* valor;
    } casos[] = {
        {0, "ABCD", QVariant(), true, "ABCDArti"},  // cut to 8
        {0, "BUIT", QVariant(), true, ""},
        {0, "MAL", QVariant(), false, ""},
        {0, "CLI", QVariant(7), true, "RCLIArti"},  // the party's values too
        {1, "ABCD", QVariant(), false, ""},        // variable 2 is a document number, not free
        {2, "ABCD", QVariant(), false, ""},
    };
    for (const auto& c : casos) {
        // The preset x must disappear in every row: a refusal also has to blank the output, not
        // leave the caller's earlier text in it. An empty formula is no refusal, as it returns
        // true with an empty value.
        QString valor = U("x");
        EXPECT_EQ(ObreArticleSeccioParticipant(c.quina, false, U(c.codi), c.client, QVariant(), valor, &context), c.ok)
            << c.codi << c.quina;
        EXPECT_EQ(valor.trimmed().toStdString(), c.valor) << c.codi << c.quina;
    }
}

// The TEST_P bodies above run only through this instantiation, so a new fixture needs its own.
EMPRESA_PROVA_MOTORS(LiniesDocument);

TEST(LiniesDocumentNumeros, LineNumbersStopAtTheLastOneWithARefusal)
{
    // 999999 is the last number returned unchanged; from 1000000 on the function throws instead of
    // clamping. The list is 64-bit because 5000000000 does not fit in an int.
    EXPECT_EQ(LimitaNumeroLinia(1), 1);
    EXPECT_EQ(LimitaNumeroLinia(999999), 999999);
    for (const qint64 n : {qint64(1000000), qint64(1000001), qint64(5000000000)})
        EXPECT_THROW(LimitaNumeroLinia(n), Exception) << n;
}
