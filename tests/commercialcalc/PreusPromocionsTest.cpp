// Prices of a sales or purchase line read from a company: special prices by how specific the
// agreement is, quantity scales, recipe costs rolled up through their components, promotions by
// scope with the user's confirmation, and the credit-risk rules. Every case runs on each engine.
#include "EmpresaProva.h"
#include "KD.Defs.Funcions.Promocions.h"
#include "KD.Defs.Funcions.Risc.h"
#include "KD.Defs.Funcions.Vecl1.h"
#include "KD.Defs.Funcions.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

#include <QDate>

namespace {

// Seeds a small company in the database, writes agreement, scale, recipe or promotion rows through
// SQL, calls the pricing functions and compares their outputs. Article and customer cards are not
// read back from their tables for most price calls: small option sets built in memory take their
// place. Amounts go in and come out as text with a decimal point, so expectations are exact
// strings. Settings live in the KDINI row and in the context, so a change has to reach both before
// the next call. The promotion fixture builds on the price fixture and adds row writing and one
// fixed call shape.
Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }
QString S(Money m) { return MonedaATextAmbPunt(m); }
// A null shows as "-" and a zero amount as "0", so an expectation can tell an output left without
// a value from one set to nothing.
QString S(const QVariant& v) { return v.isNull() ? QStringLiteral("-") : MonedaATextAmbPunt(VariantAMoneda(v)); }

tZ72Opcions Valors(const QVariantMap& m)
{
    tZ72Opcions o;
    for (auto it = m.begin(); it != m.end(); ++it)
        o.fPosaValorOpcio(it.key(), it.value());
    return o;
}

// Gives the tests sections, articles, suppliers and customers to hang price rows on. P1 and P2
// belong to section 101 and P3 has no section.
class PreusEmpresa : public empresaprova::EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so it is
        // tested here before any row is written.
        if (HasFatalFailure() || IsSkipped())
            return;
        CreaVenedorZero();
        for (int s : {101, 102, 205})
            Executa(QStringLiteral("INSERT INTO KDSEC (S_NUMERO) VALUES (%1)").arg(s));
        Executa("INSERT INTO KDPRO (P_NUMERO) VALUES (7)");
        Executa("INSERT INTO KDPRO (P_NUMERO) VALUES (9)");
        Executa("INSERT INTO KDART (A_CODIGO,A_SECCION) VALUES ('P1',101)");
        Executa("INSERT INTO KDART (A_CODIGO,A_SECCION) VALUES ('P2',101)");
        Executa("INSERT INTO KDART (A_CODIGO) VALUES ('P3')");
        // Customers 1 and 2 get group 3 and customer 3 gets group 5, the groups that the agreement
        // cases pass in.
        for (int c : {1, 2, 3})
            Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_GRUPO) VALUES (%1,%2)").arg(c).arg(c == 3 ? 5 : 3));
    }
    // Sets the given KDINI columns and leaves the others as they were. The map needs at least one
    // entry, since an empty one would leave the SET clause without columns.
    void Opcions(const QVariantMap& valors)
    {
        QStringList sets;
        // The key serves as column name and as parameter name, so the same map can be bound to the
        // statement it shaped: I_PREC_ESP gives "I_PREC_ESP=:I_PREC_ESP".
        for (auto it = valors.begin(); it != valors.end(); ++it)
            sets << it.key() + "=:" + it.key();
        Executa("UPDATE KDINI SET " + sets.join(','), valors);
        // Has to follow the update: the functions under test take their options from the context,
        // which would otherwise still hold the values read before.
        context.RefrescaValorsTaulaINI();
    }
};

// The returned row carries the rank of the match first and the price second. P1 for customer 1 of
// group 3 fits three rows, 1.11, 2.22 and 3.33, and must give rank 1; customer 2 has no agreement
// of its own and drops to the group's 2.22 at rank 2.
TEST_P(PreusEmpresa, SpecialPriceTakesTheMostSpecificAgreement)
{
    Opcions({{"I_PREC_ESP", "S"}});
    // Each piece closes the column list and opens the values, and the loop below adds the outer
    // text and the last parenthesis. Columns not named stay at their defaults, which makes a row
    // general in that respect.
    const char* files[] = {
        "Q_CODIGO,Q_NUM_CLI,Q_PRECIO) VALUES ('P1',1,1.11",  // article and customer
        "Q_CODIGO,Q_GRUPO,Q_PRECIO) VALUES ('P1',3,2.22",    // article and group
        "Q_SECCION,Q_NUM_CLI,Q_PRECIO) VALUES (101,1,3.33",  // section and customer
        "Q_SECCION,Q_GRUPO,Q_PRECIO) VALUES (101,5,4.44",    // section and group
        "Q_CODIGO,Q_NUM_PRO,Q_PRECIO) VALUES ('P1',7,5.55",  // article and supplier
        "Q_SECCION,Q_NUM_PRO,Q_PRECIO) VALUES (101,7,6.66",  // section and supplier
    };
    for (const char* f : files)
        Executa(QStringLiteral("INSERT INTO KDAPE (") + QLatin1String(f) + ")");
    // costat is 1 for a sale and 0 for a purchase, and part is then the customer or the supplier
    // number. ordre is the expected rank; left empty, it means that no row may come back.
    struct Cas {
        const char* codi;
        int part, costat;
        QVariant seccio, grup;
        const char* ordre;
        const char* preu;
    };
    const Cas casos[] = {
        {"P1", 1, 1, 101, 3, "1", "1.11"},
        {"P1", 2, 1, 101, 3, "2", "2.22"},
        {"P2", 1, 1, 101, 3, "3", "3.33"},
        {"P2", 3, 1, 101, 5, "4", "4.44"},
        {"P1", 7, 0, 101, 3, "1", "5.55"},
        {"P2", 7, 0, 101, 3, "3", "6.66"},
        {"P1", 9, 0, 101, 3, "", ""},       // purchases never look at groups
        {"P3", 1, 1, QVariant(), 9, "", ""},  // no section: section -1 matches nothing
        {"0", 1, 1, 101, 3, "", ""},
        {"", 1, 1, 101, 3, "", ""},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string(c.codi) + " party " + std::to_string(c.part));
        tZ72ArrayOfVariant fila;
        BuscaPreuEspecial(c.codi, c.part, c.costat, Valors({{"A_SECCION", c.seccio}}), Valors({{"C_GRUPO", c.grup}}), fila);
        // Without an expected rank there is no column to read, so the case ends once the row is
        // known to be empty.
        if (!*c.ordre) {
            EXPECT_TRUE(fila.isEmpty());
            continue;
        }
        ASSERT_EQ(fila.size(), 4);
        EXPECT_EQ(fila.at(0).toString(), c.ordre);
        EXPECT_EQ(S(VariantAMoneda(fila.at(1))), c.preu);
    }
    // The same call that gave 1.11 above must now find nothing although the agreement rows are
    // still there: the option alone decides.
    Opcions({{"I_PREC_ESP", "N"}});
    tZ72ArrayOfVariant fila;
    BuscaPreuEspecial("P1", 1, 1, Valors({{"A_SECCION", 101}}), Valors({{"C_GRUPO", 3}}), fila);
    EXPECT_TRUE(fila.isEmpty());
}

// A scale row counts from its quantity upwards, and the row with the highest quantity reached
// gives the price. With tariff 1, 49 units reach only the row of 10 and cost 9, while 50 reach the
// row of 50 and cost 8.
TEST_P(PreusEmpresa, ScaleByQuantityAndLevel)
{
    Opcions({{"I_ART_BAR", "S"}});
    Executa("INSERT INTO KDBAR (B_CODIGO,B_PV,B_CANTIDAD,B_PRECIO,B_DTO) VALUES ('P1',1,10,9,0)");
    Executa("INSERT INTO KDBAR (B_CODIGO,B_PV,B_CANTIDAD,B_PRECIO,B_DTO) VALUES ('P1',0,50,8,5)");
    Executa("INSERT INTO KDBAR (B_CODIGO,B_PV,B_CANTIDAD,B_PRECIO,B_DTO) VALUES ('P1',2,20,7.5,0)");
    struct Cas {
        const char* codi;
        int costat, tarifa;
        const char* quantitat;
        bool hiHa;
        const char* preu;
    };
    // The level 0 row serves tariffs 1 and 4 alike, and a return of -60 is measured as 60. Tariff
    // 5 reads the level 2 row: 25 units pass its 20 and cost 7.5, while 15 get no price even
    // though the level 1 row starts at 10. hiHa says that the article has scales at all, so 5
    // units of P1 give true with an empty row, and P2 gives false.
    const Cas casos[] = {
        {"P1", 1, 1, "49", true, "9"},   {"P1", 1, 1, "50", true, "8"},   {"P1", 1, 4, "-60", true, "8"},
        {"P1", 1, 1, "5", true, ""},     {"P1", 1, 5, "25", true, "7.5"}, {"P1", 1, 5, "15", true, ""},
        {"P2", 1, 1, "100", false, ""},  {"P1", 0, 1, "49", false, ""},   {"0", 1, 1, "49", false, ""},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string(c.codi) + " tariff " + std::to_string(c.tarifa) + " quantity " + c.quantitat);
        // Starts as the opposite of the expected value, so a call that left the output untouched
        // would fail the check.
        bool hiHa = !c.hiHa;
        tZ72ArrayOfVariant fila;
        BuscaPreuBarem(c.codi, c.costat, c.tarifa, D(c.quantitat), hiHa, fila);
        EXPECT_EQ(hiHa, c.hiHa);
        if (!*c.preu) {
            EXPECT_TRUE(fila.isEmpty());
            continue;
        }
        ASSERT_EQ(fila.size(), 3);
        EXPECT_EQ(S(VariantAMoneda(fila.at(0))), c.preu);
    }
    // After the option changes, the call for 49 units that gave 9 must report no scale. hiHa
    // starts true here for the same reason as in the loop.
    Opcions({{"I_ART_BAR", ""}});
    bool hiHa = true;
    tZ72ArrayOfVariant fila;
    BuscaPreuBarem("P1", 1, 1, D("49"), hiHa, fila);
    EXPECT_FALSE(hiHa);
    EXPECT_TRUE(fila.isEmpty());
}

// The cost of a recipe is the sum over its lines of component cost by quantity, raised by the
// waste percentage, and a component may be a recipe itself. R is 0.25 x 4 = 1.00 plus 2 x 0.35 x
// 1.10 = 0.77, so 1.77, and S takes three of R, 5.31.
TEST_P(PreusEmpresa, RecipeCostRollsUpThroughComponents)
{
    Opcions({{"I_DEC_CANT", 3}});
    Executa("INSERT INTO KDART (A_CODIGO,A_P_COMPRA) VALUES ('C1',4)");
    Executa("INSERT INTO KDART (A_CODIGO,A_P_COMPRA) VALUES ('C2',0.35)");
    // These cards carry a purchase price of 99 that must not show in any result: with location
    // 00000 and lines, the cost comes from the components. The code is bound as a parameter
    // because Q'1 holds a quote.
    for (const char* codi : {"R", "S", "Q'1", "CIC"})
        Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_UBICACIO,A_P_COMPRA) VALUES (:c,'00000',99)"), {{"c", codi}});
    Executa("INSERT INTO KDART (A_CODIGO,A_UBICACIO,A_P_COMPRA) VALUES ('NOREC','A1',12.5)");
    struct Linia {
        const char *compost, *component, *quantitat;
        int merma;
    };
    const Linia linies[] = {
        {"R", "C1", "0.25", 0}, {"R", "C2", "2", 10},   {"S", "R", "3", 0},      {"Q'1", "C1", "1", 0},
        {"CIC", "CIC", "1", 0}, {"CIC", "C1", "1", 0},  {"NOREC", "C1", "1", 0},
    };
    // The line number runs on over all the recipes instead of restarting, so it stays unique
    // within each of them.
    int n = 0;
    for (const Linia& l : linies)
        Executa("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_CANT_SIM,E_MERMA) VALUES (:a,:n,:b,:q,:m)",
                {{"a", l.compost}, {"n", ++n}, {"b", l.component}, {"q", QVariant::fromValue(D(l.quantitat))}, {"m", l.merma}});
    EXPECT_EQ(S(CalculaCostEscandall("R")), "1.77");
    EXPECT_EQ(S(CalculaCostEscandall("S")), "5.31");
    EXPECT_EQ(S(CalculaCostEscandall("Q'1")), "4");     // a quote is just part of the code
    EXPECT_EQ(S(CalculaCostEscandall("NOREC")), "12.5");  // lines, but a stocked location
    // An article without recipe lines costs its own purchase price, and a code with no card at all
    // costs zero instead of raising an error.
    EXPECT_EQ(S(CalculaCostEscandall("C2")), "0.35");
    EXPECT_EQ(S(CalculaCostEscandall("NONE")), "0");
    // A recipe holding itself is expanded down to level 9: ten times the 4.00 of C1.
    tKDCostEscandall cicle;
    EXPECT_EQ(S(cicle.Cost("CIC")), "40");
    EXPECT_EQ(cicle.Sentencies(), 3);  // CIC's card and lines, C1's card: once each
    // The value of a single line: 0.35 x 2 = 0.70, and 10 percent of waste makes it 0.77, the
    // second term of R.
    EXPECT_EQ(S(ValorComponentEscandall(10, D("0.35"), D("2"))), "0.77");
}

// One promotion row: name, scope and the columns that differ from an empty promotion.
struct Promo {
    const char* nom;
    // "A" is matched by article, "S" by section and "D" by department; the matching code column
    // goes in camps under its KDPRM name.
    const char* ambit;
    QVariantMap camps;
};

// Every search is for article P1, sold to a customer of group 3 and tariff 4 on one fixed day; a
// test varies the promotions, the line and the article's other fields.
class PromocionsEmpresa : public PreusEmpresa {
protected:
    // Name and scope are inserted last into a copy of the map, so they win over entries of the
    // same name in camps.
    void Insereix(const Promo& p)
    {
        QVariantMap valors = p.camps;
        valors.insert("O_NOMPRO", p.nom);
        valors.insert("O_AMBITO", p.ambit);
        QStringList noms, params;
        // Names and parameters are filled in one pass over the same map, which keeps the two lists
        // in step.
        for (auto it = valors.begin(); it != valors.end(); ++it) {
            noms << it.key();
            params << ":" + it.key();
        }
        Executa("INSERT INTO KDPRM (" + noms.join(',') + ") VALUES (" + params.join(',') + ")", valors);
    }
    // What a search hands back. fora is set when a promotion fitted but was lost, through a
    // quantity not reached or the user's refusal; aplica is then false and price and discount stay
    // those of the line.
    struct Resposta {
        bool aplica = false, fora = false;
        Money preu, descompte, senseCarrec;
        // Stays null when no quantity condition came into play, which an amount of type Money
        // could not express.
        QVariant minima;
    };
    // The quantity goes on as text, so an empty one means that the line has none yet, which is not
    // the same as zero units. The article map is taken by value, so the defaults added here do not
    // reach the caller.
    Resposta Busca(const char* preu, int dto, const char* quantitat, bool confirma = false, QVariantMap article = {})
    {
        article.insert("A_CODIGO", "P1");
        if (!article.contains("A_SECCION"))
            article.insert("A_SECCION", 101);
        Resposta r;
        r.aplica = BuscaPromocions(Valors(article), Valors({{"C_GRUPO", 3}, {"C_TARIFA", 4}}), 0, avui, D(preu), dto,
                                   quantitat, confirma, r.preu, r.descompte, r.fora, r.senseCarrec, r.minima);
        return r;
    }
    // A fixed day keeps the date limits of the promotions independent of the clock.
    const QDate avui = QDate(2026, 5, 10);
};

TEST_P(PromocionsEmpresa, ScopesDatesAndConditions)
{
    const QVariant ahir = avui.addDays(-1);
    struct Cas {
        const char* nom;
        QList<Promo> files;
        QVariantMap opcions;
        const char* preu;
        int dto;
        const char* quantitat;
        bool aplica, fora;
        const char *preuSortida, *senseCarrec, *minima;
    };
    const QVariantMap p950{{"O_P_VENTA1", QVariant::fromValue(D("9.5"))}};
    // Takes the first map by value and returns it merged, the second winning on equal keys, so
    // p950 and quantitat stay as they are for the next case.
    auto amb = [](QVariantMap m, const QVariantMap& mes) {
        for (auto it = mes.begin(); it != mes.end(); ++it)
            m.insert(it.key(), it.value());
        return m;
    };
    const QVariantMap quantitat{{"O_CANT_MIN", 10}, {"O_CANT_SC", 2}, {"O_P_VENTA1", 9}};
    // Scope comes before price: an article promotion at 9.5 hides a section one at 9, but one at
    // 11 is worse than the line's 10 and lets the section in. The comparison is on net prices, so
    // a line of 10 less 10 percent, 9.00, keeps its own terms against 9.5. With a minimum of 10, a
    // quantity of 8 misses and still reports the 2 free units and the minimum, while 12 takes the
    // price 9. A line priced at zero accepts a promotion at zero with a different discount.
    const Cas casos[] = {
        {"ended yesterday", {{"A1", "A", amb(p950, {{"O_FECH_FIN", ahir}})}}, {}, "10", 0, "", false, false, "10", "0", "-"},
        {"open end", {{"A1", "A", amb(p950, {{"O_FECH_INI", ahir}})}}, {}, "10", 0, "", true, false, "9.5", "0", "-"},
        {"additional section off", {{"S1", "S", amb(p950, {{"O_COD_SEC", 102}})}}, {}, "10", 0, "", false, false, "10", "0", "-"},
        {"additional section on", {{"S1", "S", amb(p950, {{"O_COD_SEC", 102}})}}, {{"I_SEC_ADI", "S"}}, "10", 0, "", true, false,
         "9.5", "0", "-"},
        {"article worse, section applies",
         {{"A1", "A", {{"O_COD_ART", "P1"}, {"O_P_VENTA1", 11}}}, {"S1", "S", {{"O_COD_SEC", 101}, {"O_P_VENTA1", 9}}}},
         {}, "10", 0, "", true, false, "9", "0", "-"},
        {"article applies, section ignored",
         {{"A1", "A", amb(p950, {{"O_COD_ART", "P1"}})}, {"S1", "S", {{"O_COD_SEC", 101}, {"O_P_VENTA1", 9}}}},
         {}, "10", 0, "", true, false, "9.5", "0", "-"},
        {"discounted line is better", {{"A1", "A", amb(p950, {{"O_COD_ART", "P1"}})}}, {}, "10", 10, "", false, false, "10", "0", "-"},
        {"group and price bound", {{"A1", "A", amb(p950, {{"O_COD_ART", "P1"}, {"O_GRUPO", 3}, {"O_PREC_MAX", 5}})}}, {}, "6", 0, "",
         false, false, "6", "0", "-"},
        {"quantity promotion without quantity", {{"D1", "D", amb(quantitat, {{"O_COD_DEP", 1}})}}, {}, "10", 0, "", false, false,
         "10", "0", "-"},
        {"department quantity missed", {{"D1", "D", amb(quantitat, {{"O_COD_DEP", 1}})}}, {}, "10", 0, "8", false, true, "10", "2",
         "10"},
        {"article quantity missed keeps its free units", {{"A1", "A", amb(quantitat, {{"O_COD_ART", "P1"}})}}, {}, "10", 0, "8",
         false, true, "10", "2", "10"},
        {"quantity reached", {{"A1", "A", amb(quantitat, {{"O_COD_ART", "P1"}})}}, {}, "10", 0, "12", true, false, "9", "2", "10"},
        {"zero price, other discount", {{"A1", "A", {{"O_COD_ART", "P1"}, {"O_P_VENTA1", 0}, {"O_DTO_PV1", 5}}}}, {}, "0", 0, "", true,
         false, "0", "0", "-"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        Executa("DELETE FROM KDPRM");
        // The option is written in each case, since the value a previous case left in KDINI would
        // otherwise carry over.
        Opcions(amb({{"I_SEC_ADI", ""}}, c.opcions));
        for (const Promo& p : c.files) {
            Promo fila = p;
            // Article promotions that name no code are tied to P1 here, on a copy because the case
            // table is constant.
            if (QString(p.ambit) == "A" && !fila.camps.contains("O_COD_ART"))
                fila.camps.insert("O_COD_ART", "P1");
            Insereix(fila);
        }
        // The article has 102 as an additional section in all the cases, next to its main section
        // 101.
        const Resposta r = Busca(c.preu, c.dto, c.quantitat, false, {{"A_SECA1", 102}});
        EXPECT_EQ(r.aplica, c.aplica);
        EXPECT_EQ(r.fora, c.fora);
        EXPECT_EQ(S(r.preu), c.preuSortida);
        EXPECT_EQ(S(r.senseCarrec), c.senseCarrec);
        EXPECT_EQ(S(r.minima), c.minima);
    }
}

// PB nets 9 less 10 percent, 8.10, which ties with PC and beats PA's 9. Price 9 with discount 10
// can come only from PB: PC would show 8.1 and PA no discount.
TEST_P(PromocionsEmpresa, LowestNetPriceWinsWhateverTheOrderRowsAreRead)
{
    const Promo a{"PA", "A", {{"O_COD_ART", "P1"}, {"O_P_VENTA1", 9}}};
    const Promo b{"PB", "A", {{"O_COD_ART", "P1"}, {"O_P_VENTA1", 9}, {"O_DTO_PV1", 10}}};  // net 8.10
    const Promo c{"PC", "A", {{"O_COD_ART", "P1"}, {"O_P_VENTA1", QVariant::fromValue(D("8.1"))}}};  // same net, later name
    for (const QList<Promo>& ordre : {QList<Promo>{a, b, c}, QList<Promo>{c, b, a}}) {
        Executa("DELETE FROM KDPRM");
        for (const Promo& p : ordre)
            Insereix(p);
        const auto r = Busca("10", 0, "");
        EXPECT_TRUE(r.aplica);
        EXPECT_EQ(S(r.preu), "9");
        EXPECT_EQ(S(r.descompte), "10");
    }
}

// The question goes through a replaceable handler and its wording through a replaceable text
// source, so the dialog is answered in code and its content kept for the checks.
TEST_P(PromocionsEmpresa, ConfirmationYesAndNo)
{
    Insereix({"OFERTA", "A", {{"O_COD_ART", "P1"}, {"O_P_VENTA1", QVariant::fromValue(D("9.5"))}, {"O_CONFIRMA", "S"}}});
    struct Textos : TextSource {
        QString LlegeixTextiHint(int id) const override { return id == 39801 ? "Apply %s?" : QString(); }
    };
    const auto textosAnteriors = DonaTextSource(0);
    SetTextSource(0, std::make_shared<Textos>());
    QuestionRequest vista;
    int resposta = mrYes;
    // The handler holds references to vista and resposta. Changing resposta later is enough to
    // change the answer, and the handler must be removed before these locals go.
    SetQuestionHandler([&](const QuestionRequest& r) {
        vista = r;
        return resposta;
    });
    auto r = Busca("10", 0, "", true);
    EXPECT_TRUE(r.aplica);
    EXPECT_EQ(S(r.preu), "9.5");
    EXPECT_EQ(vista.text, "Apply OFERTA?");
    EXPECT_EQ(vista.type, MessageType::Confirmation);
    EXPECT_EQ(vista.defaultButton, mrNo);
    // A refusal has to leave the line's price 10 and discount 2 in place and report the promotion
    // as lost.
    resposta = mrNo;
    r = Busca("10", 2, "", true);  // net 9.80: the promotion is better
    EXPECT_FALSE(r.aplica);
    EXPECT_TRUE(r.fora);
    EXPECT_EQ(S(r.preu), "10");
    EXPECT_EQ(S(r.descompte), "2");
    // Cleared first, so that an empty text afterwards proves that no question was put; the
    // promotion is then applied without asking.
    vista = {};
    r = Busca("10", 0, "", false);  // the caller allows no question
    EXPECT_TRUE(r.aplica);
    EXPECT_TRUE(vista.text.isEmpty());
    // The checks above are EXPECT ones, which do not leave the body when they fail, so these two
    // calls are still reached and later tests get the previous texts.
    SetQuestionHandler(nullptr);
    SetTextSource(0, textosAnteriors);
}

TEST_P(PreusEmpresa, CreditRiskRulesAndRiskList)
{
    struct Cas {
        int costat;
        const char *risc, *limit;
        bool superat;
    };
    // A negative limit is binding by its size: 1000 against -1000 is within it and 1000.01 is
    // over. A positive 1000 lets a risk of 1500 pass, and a limit of zero does not bind. A risk of
    // 0 against -1 counts as exceeded too, and so does -0.01 on the purchase side.
    const Cas casos[] = {
        {1, "1500", "-1000", true}, {1, "1500", "1000", false}, {1, "0", "-1", true},    {1, "1000", "-1000", false},
        {1, "1000.01", "-1000", true}, {1, "50", "0", false},   {0, "0", "-0.01", true}, {0, "0", "0", false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string(c.risc) + " / " + c.limit);
        // The same limit sits in the customer's and the supplier's column, so one option set
        // serves both sides.
        const QVariant limit = QVariant::fromValue(D(c.limit));
        EXPECT_EQ(RiscSuperat(Valors({{"C_RIESGO", QVariant::fromValue(D(c.risc))}, {"C_CRED_CON", limit}, {"P_CRED_CON", limit}}),
                              c.costat),
                  c.superat);
    }
    Executa("UPDATE KDCLI SET C_RIESGO=1500, C_CRED_CON=-1000 WHERE C_NUMERO=1");
    Executa("UPDATE KDCLI SET C_RIESGO=1500, C_CRED_CON=1000 WHERE C_NUMERO=2");
    EXPECT_TRUE(SuperaCreditClientProveidor(1, "C"));
    EXPECT_FALSE(SuperaCreditClientProveidor(2, "C"));
    // No supplier 1 and no customer 404 exist in this company, and an unknown party is not over
    // its credit.
    EXPECT_FALSE(SuperaCreditClientProveidor(1, "P"));
    EXPECT_FALSE(SuperaCreditClientProveidor(404, "C"));

    // The list keeps its entries in the order added. A party number loses its sign, so -25 is read
    // back as 25, while an amount keeps its own, as -3 shows.
    tAcumRisc risc;
    risc.AddRisc(-25, D("10.5"));
    risc.AddRisc(12345678901LL, D("-3"));
    risc.AddRisc(25, D("1"));
    ASSERT_EQ(risc.size(), 3);
    EXPECT_EQ(risc.DonaClient(0), 25);
    EXPECT_EQ(S(risc.DonaRisc(0)), "10.5");
    EXPECT_EQ(risc.DonaClient(1), 1234567890);  // its first ten digits
    EXPECT_EQ(S(risc.DonaRisc(1)), "-3");
    EXPECT_EQ(risc.DonaClient(2), 25);  // the same customer again: its own entry
}

}  // namespace

// TEST_P bodies run only for a suite that is instantiated, and a derived fixture is a suite of its
// own, so both classes need a line.
EMPRESA_PROVA_MOTORS(PreusEmpresa);
EMPRESA_PROVA_MOTORS(PromocionsEmpresa);
