// Bulk price update on a company of each engine: percentages and formulas on one price under a
// condition, every price from the section formulas (MERGE on Firebird, a joined UPDATE on MySQL),
// special prices through a derived table, typed values and conditions checked before anything
// runs, and a statement the engine refuses leaving every price as it was.
#include "EmpresaProva.h"
#include "KD.Tractaments.KDARAP.Proces.h"
#include "Z72.Util.Text.h"

namespace {

// A number read from the database as plain text ("9.5"): money columns come back as Money.
QString Numero(const QVariant& v)
{
    // Null is tested first because converting it to a number would give 0, and the special price
    // cases must tell the two apart.
    if (v.isNull())
        return QStringLiteral("null");
    if (v.userType() == qMetaTypeId<Money>())
        return QString::number(v.value<Money>().toDouble());
    // The default format keeps six significant digits and drops trailing zeros, so 9.50 reads
    // "9.5" and 20 reads "20". Test prices need to stay within six digits to compare exactly.
    return QString::number(v.toDouble());
}

TEST(ActualitzacioPreus, PercentagesAreSignedNumbersWithAPercentSign)
{
    struct Cas {
        const char* text;
        bool percentatge;
        const char* valor;
    };
    // The sign and the percent sign are both required, spaces are ignored, and either a comma or a
    // point marks the decimals: " - 2,5 % " gives -2.5. Zero counts as a percentage too.
    const Cas casos[] = {
        {"+10%", true, "10"},   {"-2.5%", true, "-2.5"}, {" - 2,5 % ", true, "-2.5"}, {"+0%", true, "0"},
        {"10%", false, nullptr}, {"+1,2,3%", false, nullptr}, {"+%", false, nullptr}, {"+10", false, nullptr},
        {"+1a%", false, nullptr}, {"", false, nullptr},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EsPercentatge(QString::fromLatin1(c.text)), c.percentatge);
        // Refused texts have no expected value, so only accepted ones are converted. The
        // comparison is between amounts, not between texts.
        if (c.valor) {
            EXPECT_EQ(DonaValorPercentatge(QString::fromLatin1(c.text)), TextAMonedaAmbPunt(QString::fromLatin1(c.valor)));
        }
    }
    EXPECT_EQ(ValorsCampActualitzacioPreus("QUORVA", true), "0$1$2$3$4$5$6");
    EXPECT_EQ(ValorsCampActualitzacioPreus("QUORVA", false), "0$1$2$3");
    EXPECT_EQ(ValorsCampActualitzacioPreus("OTRO", true), "0$1$2$3$4$5$6$7");
}

class ActualitzacioPreusEmpresa : public empresaprova::EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A fatal failure or a skip in the base set-up only returns from that method. Without this
        // check the statements below would run with no company ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        Executa("UPDATE KDINI SET I_DEC_PREC=2, I_PREC_ESP='S'");
        // The settings row was changed directly in the database, so the context has to read it
        // again before the update process uses it.
        context.RefrescaValorsTaulaINI();
        // The sections start without formulas; each test writes the ones it needs. Section 5 has
        // no article until the failing-section test adds one.
        for (int s : {3, 4, 5})
            Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (:S, 'S')", {{"S", s}});
        Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (2, 'PROV')");
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (7, 'SIETE')");
        // code, section, location, purchase, average cost, sale 1, sale 2
        Article("A1", 3, "00000", "20", "7", "10", "1");
        // The location decides what happens to the average cost. A1 and A3 have only zeros there,
        // and their average cost follows a new purchase price; A2 has "01 01" and keeps its 9.
        Article("A2", 3, "01 01", "40", "9", "20", "2");
        Article("A3", 4, "00 00", "10", "3", "30", "3");
        // The article with code "0" must keep its prices in every test, even when its section or
        // an empty condition would include it.
        Article("0", 3, "00000", "5", "5", "5", "5");
    }
    // No supplier is filled in, which is why a condition on the supplier's name matches none of
    // these articles. Prices are bound as text, and the engine converts them to the column type.
    void Article(const QString& codi, int seccio, const QString& ubicacio, const char* pc, const char* prom, const char* pv1,
                 const char* pv2)
    {
        Executa("INSERT INTO KDART (A_CODIGO, A_OTALLCOL, A_DESCRIP, A_SECCION, A_UBICACIO, A_P_COMPRA, A_P_C_PROM, "
                "A_P_VENTA1, A_P_VENTA2) VALUES (:C, :C, 'D', :S, :U, :PC, :PM, :V1, :V2)",
                {{"C", codi}, {"S", seccio}, {"U", ubicacio}, {"PC", QString::fromLatin1(pc)},
                 {"PM", QString::fromLatin1(prom)}, {"V1", QString::fromLatin1(pv1)}, {"V2", QString::fromLatin1(pv2)}});
    }
    // "purchase/average/sale1/sale2" of an article, as plain numbers.
    QString Preus(const QString& codi)
    {
        QStringList t;
        for (const char* c : {"A_P_COMPRA", "A_P_C_PROM", "A_P_VENTA1", "A_P_VENTA2"}) {
            // A column name cannot be a bound parameter, so it is put into the text from the fixed
            // list above; the article code is bound.
            const QVariant v = Valor(QStringLiteral("SELECT %1 FROM KDART WHERE A_CODIGO = :C").arg(QLatin1String(c)),
                                     {{"C", codi}});
            t << Numero(v);
        }
        return t.join(u'/');
    }
    // The order is the one used by the expected lists. An article added by a single test is not
    // included and has to be appended there.
    QStringList TotsPreus() { return {Preus("A1"), Preus("A2"), Preus("A3"), Preus("0")}; }
    // Runs the worker directly, without the check made on typed text. It asserts nothing, since
    // some tests expect a failure; an omitted condition means no restriction on the articles.
    tKDResultatPreus Actualitza(int camp, const QString& valor, const QString& condicio = QString())
    {
        tZ72Opcions o;
        o.fPosaValorOpcio("Campo", camp);
        o.fPosaValorOpcio("Valor", valor);
        o.fPosaValorOpcio("Condicio", condicio);
        return tKDARAPProces(&context, o).Executa();
    }
};

TEST_P(ActualitzacioPreusEmpresa, OnePriceByPercentageOrFormulaUnderACondition)
{
    const QStringList inicials = TotsPreus();
    struct Cas {
        const char* nom;
        int camp;
        const char* valor;
        const char* condicio;
        QStringList esperat;  // A1, A2, A3, "0"
    };
    // In the -5% case A1 goes from 20 to 19 and its average cost from 7 to 19, while A2 goes from
    // 40 to 38 and keeps 9. In the section formula, A2 gets 2 + 3 = 5 and A3 gets 3 + 4 = 7; A1
    // sells at 10, below the 20 asked for, and stays.
    const QList<Cas> casos = {
        {"+10% on sale price 1 of section 3", capPreuVenda1, "+10%", "A_SECCION = 3",
         {"20/7/11/1", "40/9/22/2", "10/3/30/3", "5/5/5/5"}},
        {"-5% on the purchase price: average cost only without stock control", capPreuCompra, "-5%", "",
         {"19/19/10/1", "38/9/20/2", "9.5/9.5/30/3", "5/5/5/5"}},
        {"a purchase formula changes the average cost only without stock control", capPreuCompra, "A_P_COMPRA + 1",
         "A_CODIGO IN ('A2', 'A3')", {"20/7/10/1", "41/9/20/2", "11/11/30/3", "5/5/5/5"}},
        {"a formula over the section and supplier columns", capPreuVenda2, "A_P_VENTA2 + S_NUMERO", "A_P_VENTA1 >= 20",
         {"20/7/10/1", "40/9/20/5", "10/3/30/7", "5/5/5/5"}},
        {"a condition reading the supplier", capPreuVenda1, "+50%", "P_EMPRESA = 'PROV'", inicials},
        {"an empty value changes nothing", capPreuVenda1, "", "A_SECCION = 3", inicials},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // Back to the starting prices.
        Executa("UPDATE KDART SET A_P_COMPRA=20, A_P_C_PROM=7, A_P_VENTA1=10, A_P_VENTA2=1 WHERE A_CODIGO='A1'");
        // Set-up runs once per test, not per case, so each case has to restore the prices itself.
        // Article "0" is left out because nothing may change it; if a case did, the later ones
        // would show it as well.
        Executa("UPDATE KDART SET A_P_COMPRA=40, A_P_C_PROM=9, A_P_VENTA1=20, A_P_VENTA2=2 WHERE A_CODIGO='A2'");
        Executa("UPDATE KDART SET A_P_COMPRA=10, A_P_C_PROM=3, A_P_VENTA1=30, A_P_VENTA2=3 WHERE A_CODIGO='A3'");
        const tKDResultatPreus r = Actualitza(c.camp, c.valor, c.condicio);
        EXPECT_TRUE(r.Ok) << r.Error.toStdString();
        EXPECT_EQ(TotsPreus(), c.esperat);
    }
}

TEST_P(ActualitzacioPreusEmpresa, AllPricesFromTheFormulasOfEachSection)
{
    // No section with formulas: nothing changes.
    const QStringList inicials = TotsPreus();
    tKDResultatPreus r = Actualitza(capTotsPreus, QString());
    EXPECT_TRUE(r.Ok) << r.Error.toStdString();
    // Success with zero statements: with no formulas to apply, the engine is not asked to update
    // anything.
    EXPECT_EQ(r.Sentencies, 0);
    EXPECT_EQ(TotsPreus(), inicials);

    // Section 3 only sale price 2; section 4 purchase (and with it the average cost of an
    // article without stock control) and then sale price 1 from the new purchase price.
    Executa("UPDATE KDSEC SET S_FOR_PV2='+10%' WHERE S_NUMERO=3");
    Executa("UPDATE KDSEC SET S_FOR_PC='A_P_COMPRA * 2', S_FOR_PV1='A_P_COMPRA + S_NUMERO' WHERE S_NUMERO=4");
    r = Actualitza(capTotsPreus, QString());
    EXPECT_TRUE(r.Ok) << r.Error.toStdString();
    // A3 shows the order: the purchase price becomes 10 * 2 = 20 first, then sale price 1 is 20 +
    // 4 = 24. Calculated from the old purchase price it would be 14. In section 3 only sale price
    // 2 moves, from 1 to 1.1 and from 2 to 2.2.
    EXPECT_EQ(TotsPreus(), QStringList({"20/7/10/1.1", "40/9/20/2.2", "20/20/24/3", "5/5/5/5"}));
}

TEST_P(ActualitzacioPreusEmpresa, AFailingSectionLeavesEveryPriceAsItWas)
{
    // Sections 3 and 4 get valid formulas so that the run has real changes to lose. If only
    // section 5 had one, unchanged prices would not show that the update is all or nothing.
    Executa("UPDATE KDSEC SET S_FOR_PV2='+10%' WHERE S_NUMERO=3");
    Executa("UPDATE KDSEC SET S_FOR_PC='A_P_COMPRA * 2' WHERE S_NUMERO=4");
    const QStringList inicials = TotsPreus();
    struct Cas {
        const char* nom;
        const char* formula;
        const char* error;
    };
    const Cas casos[] = {
        // Valid for the grammar, too big for the column: the engine refuses it.
        {"engine refuses", "A_P_VENTA1 * 100000000000000", "Sección 5, A_P_VENTA1"},
        // A formula stored in the section that the grammar refuses never reaches the engine.
        {"grammar refuses", "1; DELETE FROM KDART", "Sección 5, A_P_VENTA1"},
    };
    // Section 5 needs an article, or the engine would have no row on which to calculate the
    // oversized price: 10 * 100000000000000.
    Article("A5", 5, "00000", "1", "1", "10", "1");
    const QStringList ambA5 = TotsPreus() << Preus("A5");
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // The formula is bound, so the text with the DELETE is stored as it stands and is first
        // judged when the update reads it.
        Executa("UPDATE KDSEC SET S_FOR_PV1=:F WHERE S_NUMERO=5", {{"F", QString::fromLatin1(c.formula)}});
        const tKDResultatPreus r = Actualitza(capTotsPreus, QString());
        EXPECT_FALSE(r.Ok);
        // The message has to begin with the section and the column at fault, so that the user can
        // find the formula to correct.
        EXPECT_TRUE(r.Error.startsWith(QString::fromUtf8(c.error))) << r.Error.toStdString();
        EXPECT_EQ(TotsPreus() << Preus("A5"), ambA5);
        // Four articles from the set-up plus A5: the DELETE inside the formula has not run.
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDART").toInt(), 5);
    }
    Q_UNUSED(inicials);
}

TEST_P(ActualitzacioPreusEmpresa, SpecialPricesOfTheChosenRowsThroughADerivedTable)
{
    Executa("INSERT INTO KDAPE (Q_CODIGO, Q_NUM_CLI, Q_PRECIO) VALUES ('A1', 7, 10)");
    Executa("INSERT INTO KDAPE (Q_SECCION, Q_NUM_CLI, Q_DTO) VALUES (3, 7, 5)");  // a section row: no price
    Executa("INSERT INTO KDAPE (Q_CODIGO, Q_NUM_PRO, Q_PRECIO) VALUES ('A2', 2, 20)");
    // Returns price and discount of each row in Q_ID order, which the expected lists follow. The
    // check on opening is an EXPECT because the fatal ASSERT form cannot be used in a function
    // that returns a value.
    auto preus = [this]() {
        QStringList t;
        dal::Query q(Empresa(), "SELECT Q_PRECIO, Q_DTO FROM KDAPE ORDER BY Q_ID");
        EXPECT_TRUE(q.Open());
        for (; !q.Eof(); q.Next())
            t << Numero(q.Value(0)) + "/" + Numero(q.Value(1));
        q.Close();
        return t;
    };
    struct Cas {
        const char* nom;
        int camp;
        const char* valor;
        const char* condicio;
        QStringList esperat;  // customer article row, customer section row, supplier row
    };
    // The cases build on one another, as the rows are not reset: 10 * 0.95 = 9.5 stays for the
    // rest, then the supplier row goes from 20 to 22 and the section row's discount from 5 to 6.
    // Changing their order means working out the expected values again.
    const QList<Cas> casos = {
        {"customers: 5% lower, the section row's null price stays null", capPreusEspecialsClients, "PRECIO_ESPECIAL*0.95",
         "", {"9.5/null", "null/5", "20/null"}},
        {"suppliers: a percentage of the special price", capPreusEspecialsProveidors, "PRECIO_ESPECIAL +10%", "",
         {"9.5/null", "null/5", "22/null"}},
        {"customers' discount under a condition on the customer", capPreusEspecialsClients, "DTO_ESPECIAL + 1",
         "C_EMPRESA = 'SIETE' AND Q_SECCION = 3", {"9.5/null", "null/6", "22/null"}},
        {"a condition nobody meets", capPreusEspecialsClients, "PRECIO_ESPECIAL * 2", "A_SECCION = 99",
         {"9.5/null", "null/6", "22/null"}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        const tKDResultatPreus r = Actualitza(c.camp, c.valor, c.condicio);
        // Matching no row counts as success, as the last case shows.
        EXPECT_TRUE(r.Ok) << r.Error.toStdString();
        // All three rows are compared each time, so a customer update that touched the supplier
        // row, or the reverse, would be noticed.
        EXPECT_EQ(preus(), c.esperat);
    }
}

TEST_P(ActualitzacioPreusEmpresa, TypedValuesAndConditionsAreCheckedBeforeRunning)
{
    struct Cas {
        int tipus;  // 0 value, 1 condition
        int camp;
        const char* text;
        bool acceptat;
    };
    // The same column may be accepted or refused depending on the price being updated. "A_SECCION
    // = 3) OR (1=1" would become balanced once put between parentheses, so it has to be refused as
    // a text on its own; "--" would turn whatever follows the condition into an SQL comment.
    const Cas casos[] = {
        {0, capPreuVenda1, "+10%", true},
        {0, capPreuVenda1, "", true},
        {0, capPreuVenda1, "A_P_VENTA1 * 1.1 + S_NUMERO", true},
        {0, capPreuVenda1, "1; DELETE FROM KDART", false},
        {0, capPreuVenda1, "A_DESCRIP", false},                       // not a number
        {0, capPreuVenda1, "(SELECT MAX(A_P_VENTA1) FROM KDART)", false},
        {0, capPreuVenda1, "Q_PRECIO", false},                        // not a column offered here
        {0, capPreusEspecialsClients, "+10%", false},                 // names no special price or discount
        {0, capPreusEspecialsClients, "PRECIO_ESPECIAL - 1", true},
        {0, capPreusEspecialsClients, "DTO_ESPECIAL + A_P_VENTA1", true},
        {1, capPreuVenda1, "A_SECCION = 3", true},
        {1, capPreuVenda1, "A_P_VENTA1", false},                      // not a truth value
        {1, capPreuVenda1, "A_SECCION = 3) OR (1=1", false},
        {1, capPreuVenda1, "A_SECCION = 3 --", false},
        {1, capPreusEspecialsClients, "C_EMPRESA LIKE 'S%' AND Q_SECCION IS NULL", true},
        {1, capPreusEspecialsProveidors, "USUARIO = 'X'", false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.text);
        // A new text for each case, so that a reason left by an earlier refusal cannot pass for
        // this one's.
        QString motiu;
        EXPECT_EQ(ValidaFormulaCondicio(&context, c.tipus, c.camp, QString::fromLatin1(c.text), &motiu), c.acceptat)
            << motiu.toStdString();
        if (!c.acceptat) {
            EXPECT_FALSE(motiu.isEmpty());
        }
    }
    // A refused value reaching the worker changes nothing and says so.
    const QStringList abans = TotsPreus();
    // This call does not go through ValidaFormulaCondicio first, so it shows that the worker
    // refuses the value by itself.
    const tKDResultatPreus r = Actualitza(capPreuVenda1, "1; DELETE FROM KDART");
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(r.Error.isEmpty());
    EXPECT_EQ(TotsPreus(), abans);
}

// Only the TEST_P cases run on a company of each engine; the percentage test at the top is a plain
// TEST and needs no database.
EMPRESA_PROVA_MOTORS(ActualitzacioPreusEmpresa);

}  // namespace
