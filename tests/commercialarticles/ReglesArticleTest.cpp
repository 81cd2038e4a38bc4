// The article window's record rules on a company of each engine: which bases have size/colour
// variants, the copies made when a new article is typed over a shown one (all or nothing, new
// variants without stock, a variant too long refused before anything is written), why a
// delete is refused; and the price frame's margin arithmetic.
#include "EmpresaProva.h"
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.MantenimentART.Dades.h"
#include "KD.Operacions.MantenimentART.Preus.h"
#include "KD.Operacions.MantenimentART.Regles.h"
#include "Z72.Util.Text.h"

namespace {

Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }

class ReglesArticle : public empresaprova::EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Executa("UPDATE KDINI SET I_TALL_COL='S', I_OTALL='S|M|L', I_OCOL='AZUL|ROJO', I_PREC_ESP='S', I_ART_BAR='S', "
                "I_MULTILIN='S'");
        context.RefrescaValorsTaulaINI();
        opcions = tKDOpcionsArticle::Llegeix(&context);
    }
    void Article(const QString& codi, const QString& extra = QString(), const QString& valors = QString())
    {
        Executa("INSERT INTO KDART (A_CODIGO,A_OTALLCOL,A_DESCRIP" + extra + ") VALUES (:C,:C,'D'" + valors + ")",
                {{"C", codi}});
    }
    QStringList Codis(const QString& patro)
    {
        QStringList codis;
        dal::Query q(Empresa(), "SELECT A_CODIGO FROM KDART WHERE A_CODIGO LIKE :P ORDER BY A_CODIGO");
        q.SetParam("P", patro);
        EXPECT_TRUE(q.Open());
        for (; !q.Eof(); q.Next())
            codis << q.Value(0).toString().trimmed();
        q.Close();
        Empresa().Commit();
        return codis;
    }
    int Nombre(const QString& sql, const QVariantMap& p = {}) { return Valor(sql, p).toInt(); }
    tKDOpcionsArticle opcions;
};

TEST_P(ReglesArticle, OnlyTrueVariantsOfTheBaseCount)
{
    Article("AB");
    Article("ABC");
    Article("A_");
    Article("AXB S AZUL");
    Article("CAMISA");
    Article("CAMISA M ROJO");
    Article("C%");
    Article("C% S AZUL");
    Article("1234567890123");
    struct Cas {
        const char* codi;
        bool tallesColors;
        bool esperat;
    };
    const Cas casos[] = {
        {"AB", true, false},             // "ABC" starts with it but is no variant
        {"CAMISA", true, true},          // its base
        {"CAMISA M ROJO", true, true},   // a variant's base has variants
        {"A_", true, false},             // "_" is no wildcard: "AXB S AZUL" is not its variant
        {"C%", true, true},              // "%" literal in the base
        {"1234567890123", true, false},  // a 13-character base has no room for variants
        {"CAMISA", false, false},        // sizes and colours off
        {"", true, false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.codi);
        EXPECT_EQ(BaseTeVariantsTallaColor(Empresa(), c.tallesColors, QString::fromLatin1(c.codi)), c.esperat);
    }
}

TEST_P(ReglesArticle, CopiesVariantsWithoutStockSpecialPricesAndScalesTogether)
{
    Article("POLO", ",A_P_COMPRA,A_EXISTEN,A_ENT_ANU,A_ENT_M03,A_REF_PROV", ",10,5,7,7,'R0'");
    Article("POLO S AZUL", ",A_P_COMPRA,A_P_C_PROM,A_EXISTEN,A_ENT_ANU,A_SAL_M02,A_UBICACIO,A_REF_PROV,A_P_VENTA1",
            ",10,8,3,4,1,'A1','RS',25");
    Article("POLO M ROJO", ",A_P_COMPRA,A_EXISTEN", ",12,0");
    Executa("INSERT INTO KDDMM (K_CODIGO,K_LINEA,K_DESCRIP) VALUES ('POLO S AZUL',1,'ALGODON')");
    Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (7,'SIETE')");
    Executa("INSERT INTO KDAPE (Q_CODIGO,Q_NUM_CLI,Q_PRECIO) VALUES ('POLO',7,9)");
    Executa("INSERT INTO KDBAR (B_CODIGO,B_PV,B_CANTIDAD,B_PRECIO) VALUES ('POLO',1,10,8)");
    Article("POLO2");  // the framework's copy of the base itself

    tKDCopiesArticle copies;
    copies.Variants = copies.PreusEspecials = copies.Barems = true;
    QString error;
    ASSERT_TRUE(CopiaArticlePerReferencia(&context, opcions, "POLO", "POLO2", copies, &error)) << error.toStdString();
    QStringList variants = Codis("POLO2%");
    variants.removeAll("POLO2");
    EXPECT_EQ(variants, (QStringList{"POLO2 M ROJO", "POLO2 S AZUL"}));
    // A variant keeps its data but starts without stock or movements and without the reference.
    EXPECT_EQ(Valor("SELECT A_REF_PROV FROM KDART WHERE A_CODIGO='POLO2 S AZUL'").toString().trimmed(), "");
    EXPECT_EQ(VariantAMoneda(Valor("SELECT A_P_VENTA1 FROM KDART WHERE A_CODIGO='POLO2 S AZUL'")), D("25"));
    for (const char* camp : {"A_EXISTEN", "A_ENT_ANU", "A_SAL_M02", "A_ENT_M03"})
        EXPECT_EQ(VariantAMoneda(Valor(QStringLiteral("SELECT %1 FROM KDART WHERE A_CODIGO='POLO2 S AZUL'").arg(QLatin1String(camp)))),
                  Money())
            << camp;
    // The source kept stock under control with an average cost: the copy keeps that cost.
    EXPECT_EQ(VariantAMoneda(Valor("SELECT A_P_C_PROM FROM KDART WHERE A_CODIGO='POLO2 S AZUL'")), D("8"));
    // Without stock the purchase price is the average cost.
    EXPECT_EQ(VariantAMoneda(Valor("SELECT A_P_C_PROM FROM KDART WHERE A_CODIGO='POLO2 M ROJO'")), D("12"));
    EXPECT_FALSE(Valor("SELECT A_OTALLCOL FROM KDART WHERE A_CODIGO='POLO2 S AZUL'").toString().trimmed().isEmpty());
    EXPECT_EQ(Valor("SELECT K_DESCRIP FROM KDDMM WHERE K_CODIGO='POLO2 S AZUL'").toString().trimmed(), "ALGODON");
    EXPECT_EQ(Nombre("SELECT COUNT(*) FROM KDAPE WHERE Q_CODIGO='POLO2' AND Q_NUM_CLI=7"), 1);
    EXPECT_EQ(Nombre("SELECT COUNT(*) FROM KDBAR WHERE B_CODIGO='POLO2' AND B_CANTIDAD=10"), 1);
    // The sources are untouched.
    EXPECT_EQ(VariantAMoneda(Valor("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='POLO S AZUL'")), D("3"));
    EXPECT_EQ(VariantAMoneda(Valor("SELECT A_SAL_M02 FROM KDART WHERE A_CODIGO='POLO S AZUL'")), D("1"));
}

TEST_P(ReglesArticle, ACopyThatFailsLeavesNothingAndSaysWhy)
{
    Article("GORRA");
    Article("GORRA S AZUL");
    Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (7,'SIETE')");
    Executa("INSERT INTO KDAPE (Q_CODIGO,Q_NUM_CLI,Q_PRECIO) VALUES ('GORRA',7,9)");
    Article("GORRA S ROJO");
    Article("GORRA9");
    // The second variant's code is taken already: the whole copy is refused.
    Article("GORRA9 S ROJO");
    tKDCopiesArticle copies;
    copies.Variants = copies.PreusEspecials = true;
    QString error;
    EXPECT_FALSE(CopiaArticlePerReferencia(&context, opcions, "GORRA", "GORRA9", copies, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Codis("GORRA9%"), (QStringList{"GORRA9", "GORRA9 S ROJO"}));
    EXPECT_EQ(Nombre("SELECT COUNT(*) FROM KDAPE WHERE Q_CODIGO='GORRA9'"), 0);

    // A variant that would not fit under the new base: named, refused before writing.
    Article("CINTURONES12");
    Article("BOTA");
    Article("BOTA XL NEGRO");
    EXPECT_EQ(VariantMassaLlarga(Empresa(), "BOTA", "BOTA12345"), "BOTA XL NEGRO");
    EXPECT_EQ(VariantMassaLlarga(Empresa(), "BOTA", "BOTB"), "");  // exactly 13
    copies.PreusEspecials = false;
    EXPECT_FALSE(CopiaArticlePerReferencia(&context, opcions, "BOTA", "BOTA12345", copies, &error));
    EXPECT_TRUE(error.contains("BOTA XL NEGRO")) << error.toStdString();
    EXPECT_TRUE(Codis("BOTA12345%").isEmpty());
}

TEST_P(ReglesArticle, TheFirstTableThatStillUsesTheArticleExplainsARefusedDelete)
{
    for (const char* codi : {"A1", "A2", "A3", "O'K"})
        Article(QString::fromLatin1(codi));
    auto linia = [this](const QString& codi, int n) {
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_FECH_DOC,L_CANTIDAD) "
                "VALUES ('C3','A',1,:N,:C,:F,1)",
                {{"C", codi}, {"N", n}, {"F", QDate(2026, 3, 1)}});
    };
    linia("A1", 1);
    linia("O'K", 2);
    Executa("INSERT INTO KDPRM (O_NOMPRO,O_AMBITO,O_COD_ART) VALUES ('P1','A','A1')");
    Executa("INSERT INTO KDPRM (O_NOMPRO,O_AMBITO,O_COD_ART) VALUES ('P2','A','A2')");
    const std::pair<const char*, int> casos[] = {{"A1", 33102}, {"A2", 33111}, {"A3", 33110}, {"O'K", 33102}};
    for (const auto& [codi, text] : casos)
        EXPECT_EQ(MotiuNoEsborratArticle(Empresa(), QString::fromLatin1(codi)), text) << codi;
}

EMPRESA_PROVA_MOTORS(ReglesArticle);

TEST(PreusArticle, MarginsOfTheSalePrices)
{
    SetLocalSeparators(u',', u'.');
    struct Cas {
        int nivell;
        const char *preu, *compra, *dto;
        const char* text;
    };
    const Cas casos[] = {
        {1, "20", "10", "0", "50,00"},
        {1, "16.5289", "10", "0", "39,50"},  // 20 with 21 % VAT taken out, at four decimals
        {2, "20", "10", "10", "40,00"},      // (18 - 10) / 20
        {2, "10", "10", "0", ""},            // a zero margin of price 2 shows nothing
        {3, "10", "10", "0", "0"},           // ... of prices 1 and 3 a zero
        {1, "10", "15", "0", "-50,00"},
        {3, "3", "1", "0", "66,67"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.preu);
        const std::optional<Money> m = MargePreuVenda(c.nivell, D(c.preu), D(c.compra), D(c.dto));
        ASSERT_TRUE(m.has_value());
        EXPECT_EQ(TextMargePreu(c.nivell, *m), QString::fromLatin1(c.text));
    }
    EXPECT_FALSE(MargePreuVenda(1, Money(), D("10"), Money()).has_value());
    ResetLocalSeparators();
}

TEST(PreusArticle, PriceFromATypedMargin)
{
    const std::pair<const char*, const char*> casos[] = {{"25", "20"}, {"50", "20"}, {"0", "15"}, {"-50", "10"}, {"99.99", "150000"}};
    for (const auto& [marge, preu] : casos) {
        const std::optional<Money> p = PreuDesDeMarge(D(marge), D(marge == std::string("50") ? "10" : "15"));
        ASSERT_TRUE(p.has_value()) << marge;
        EXPECT_EQ(*p, D(preu)) << marge;
    }
    EXPECT_FALSE(PreuDesDeMarge(D("100"), D("15")).has_value());
    EXPECT_FALSE(PreuDesDeMarge(D("99.991"), D("15")).has_value());
}

}  // namespace
