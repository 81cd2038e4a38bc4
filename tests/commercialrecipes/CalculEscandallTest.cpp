// The recipe roll-up over hand-computed trees and the price update of every composite, on every
// engine: the update run to enough levels agrees with the roll-up on every article it writes.
#include "EmpresaProva.h"
#include "KD.Defs.Funcions.h"
#include "KD.Escandalls.Calcul.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Util.Text.h"
#include <map>

using empresaprova::EmpresaProva;

namespace {

Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }
QString S(Money m) { return MonedaATextAmbPunt(m); }

class CalculEscandall : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Executa(QStringLiteral("UPDATE KDINI SET I_DEC_PREC=2"));
        context.RefrescaValorsTaulaINI();
    }
    // An article: code, location, recipe mark, cost and sale price 1 (2 and 3 follow 1).
    void Article(const QString& codi, const QString& ubicacio, const QString& escand, const char* cost,
                 const char* venda = "0")
    {
        Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_UBICACIO,A_ESCAND,A_P_COMPRA,A_P_C_PROM,A_P_VENTA1,"
                               "A_P_VENTA2,A_P_VENTA3) VALUES (:C,:U,:E,:P,:P,:V,:V,:V)"),
                {{"C", codi}, {"U", ubicacio}, {"E", escand}, {"P", QVariant::fromValue(D(cost))},
                 {"V", QVariant::fromValue(D(venda))}});
    }
    void Linia(const QString& compost, int linia, const QString& component, const char* quantitat, int merma = 0)
    {
        Executa(QStringLiteral("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_CANT_SIM,E_MERMA) "
                               "VALUES (:C,:L,:S,:Q,:M)"),
                {{"C", compost}, {"L", linia}, {"S", component}, {"Q", QVariant::fromValue(D(quantitat))}, {"M", merma}});
    }
    tESMFArrayPreus Fitxa(const QString& codi, QString* ubicacio = nullptr)
    {
        dal::Query q(Empresa(), QStringLiteral("SELECT A_UBICACIO,A_P_COMPRA,A_P_VENTA1,A_P_VENTA2,A_P_VENTA3 "
                                               "FROM KDART WHERE A_CODIGO=:C"));
        q.SetParam(QStringLiteral("C"), codi);
        EXPECT_TRUE(q.Open());
        tESMFArrayPreus p{};
        if (q.Eof())
            return p;
        if (ubicacio)
            *ubicacio = q.Value(0).toString();
        for (int k = 0; k < 4; ++k)
            p[size_t(k)] = VariantAMoneda(q.Value(1 + k));
        return p;
    }
    QString Camp(const QString& camp, const QString& codi)
    {
        return S(VariantAMoneda(Valor(QStringLiteral("SELECT %1 FROM KDART WHERE A_CODIGO=:C").arg(camp), {{"C", codi}})));
    }
    tESMFArrayPreus Rollup(const QString& codi, bool venda = true)
    {
        QString ubicacio;
        const tESMFArrayPreus fitxa = Fitxa(codi, &ubicacio);
        return BuscaCostiPreusVenda(Empresa(), &context, codi, ubicacio, fitxa, venda);
    }
    // Z (cost 4) holds Z2 (cost 100) and S1; Z2 holds Z twice: each recipe contains itself.
    void ReceptesQueEsContenen()
    {
        Article("Z", "00000", "S", "4", "4");
        Article("Z2", "00000", "S", "100", "100");
        Linia("Z", 1, "Z2", "1");
        Linia("Z", 2, "S1", "1");
        Linia("Z2", 1, "Z", "2");
    }
    // Simple articles, cost/sale: 1/2 and 10/15, and one without price.
    void Simples()
    {
        Article("S1", "01A", "", "1", "2");
        Article("S2", "01A", "", "10", "15");
        Article("S0", "01A", "", "0", "0");
        Article("0", "01A", "", "0", "0");  // the free line's article
    }
};

TEST_P(CalculEscandall, RollupOfHandComputedTrees)
{
    Simples();
    // Two composites priced by recipe at one depth, each from its own lines.
    Article("X", "00000", "S", "1", "1");
    Article("P", "00000", "S", "1", "1");
    Article("Q", "00 00", "S", "1", "1");
    Linia("X", 1, "P", "1");
    Linia("X", 2, "Q", "2");
    Linia("P", 1, "S1", "3");
    Linia("Q", 1, "S2", "1");
    // Identical lines each count.
    Article("Y", "00000", "S", "1", "1");
    Linia("Y", 1, "S1", "2");
    Linia("Y", 2, "S1", "2");
    // A chain eleven deep: the composite whose lines would lie ten levels down counts its card.
    for (int i = 0; i <= 10; ++i)
        Article(QStringLiteral("L%1").arg(i), "00000", "S", i == 9 ? "7" : "1", "1");
    for (int i = 0; i < 10; ++i)
        Linia(QStringLiteral("L%1").arg(i), 1, QStringLiteral("L%1").arg(i + 1), "1");
    Linia("L10", 1, "S2", "1");
    // A recipe that contains itself stops at the card price.
    ReceptesQueEsContenen();
    // A stock-controlled composite counts its card prices; waste and free lines.
    Article("V", "01A", "S", "50", "60");
    Linia("V", 1, "S1", "3");
    Article("W", "00000", "S", "1", "1");
    Linia("W", 1, "V", "1");
    Linia("W", 2, "S1", "2", 10);
    Linia("W", 3, "S0", "5");
    Linia("W", 4, "0", "5");

    struct Cas {
        const char* codi;
        const char* cost;
        const char* venda;
    } casos[] = {
        {"X", "23", "36"},  // P = 3, Q = 10
        {"Y", "4", "8"},
        {"L0", "7", "1"},
        {"L3", "10", "15"},  // reaches L10's own lines
        {"Z", "9", "10"},  // the inner composite counts twice the card of Z (4); sale 2 x 4 + 2
        {"W", "52.20", "64.40"},
        {"S1", "1", "2"},     // not priced by recipe: its card
        {"V", "50", "60"},    // stock controlled: its card, whatever its lines
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.codi);
        const tESMFArrayPreus p = Rollup(QString::fromLatin1(c.codi));
        EXPECT_EQ(S(p[pCost]), S(D(c.cost)));
        EXPECT_EQ(S(p[pVenda1]), S(D(c.venda)));
        EXPECT_EQ(S(p[pVenda3]), S(D(c.venda)));
    }
    // Without updating sale prices a composite component counts its card sale prices.
    const tESMFArrayPreus x = Rollup(QStringLiteral("X"), false);
    EXPECT_EQ(S(x[pCost]), S(D("23")));
    EXPECT_EQ(S(x[pVenda1]), S(D("3")));  // 1 x 1 + 2 x 1
}

TEST_P(CalculEscandall, AmountCutsThenRounds)
{
    Article("C", "00000", "S", "0");
    Article("A", "01A", "", "1.2345", "1.2345");
    Linia("C", 1, "A", "2", 10);
    const tESMFArrayPreus p = Rollup(QStringLiteral("C"));
    EXPECT_EQ(S(p[pCost]), S(D("2.72")));
}

TEST_P(CalculEscandall, UpdateAgreesWithTheRollupOnEveryCompositeItWrites)
{
    Simples();
    Article("X", "00000", "S", "1", "1");
    Article("P", "00000", "S", "1", "1");
    Article("Q", "00 00", "S", "1", "1");
    Article("R", "02B", "S", "1", "1");  // stock controlled, written from its recipe
    Article("N", "00000", "S", "0", "0");  // priced by recipe, price 0: not written
    Linia("X", 1, "P", "1");
    Linia("X", 2, "Q", "2");
    Linia("X", 3, "R", "1");
    Linia("X", 4, "N", "1");
    Linia("P", 1, "S1", "3");
    Linia("P", 2, "S1", "3");
    Linia("Q", 1, "S2", "1");
    Linia("Q", 2, "R", "2", 50);
    Linia("R", 1, "S2", "2");
    Linia("N", 1, "S1", "4");
    for (int i = 0; i <= 5; ++i)
        Article(QStringLiteral("L%1").arg(i), "00000", "S", "1", "1");
    for (int i = 0; i < 5; ++i)
        Linia(QStringLiteral("L%1").arg(i), 1, QStringLiteral("L%1").arg(i + 1), "2");
    Linia("L5", 1, "X", "1");

    const auto r = ActualitzaPreusEscandalls(Empresa(), &context, {true, true, 9});
    ASSERT_TRUE(r.Correcte) << r.Error.toStdString();
    EXPECT_EQ(Camp("A_P_COMPRA", "N"), S(D("0")));
    EXPECT_EQ(Camp("A_P_COMPRA", "R"), S(D("20")));
    EXPECT_EQ(Camp("A_P_C_PROM", "R"), S(D("1")));  // stock controlled: average cost left alone
    EXPECT_EQ(Camp("A_P_C_PROM", "X"), Camp("A_P_COMPRA", "X"));
    for (const char* codi : {"X", "P", "Q", "R", "L0", "L2", "L5"}) {
        SCOPED_TRACE(codi);
        const tESMFArrayPreus guardat = Fitxa(QString::fromLatin1(codi));
        const tESMFArrayPreus rollup = Rollup(QString::fromLatin1(codi));
        QString ubicacio;
        Fitxa(QString::fromLatin1(codi), &ubicacio);
        const tESMFArrayPreus esperat = EsUbicacioPreuPerEscandall(ubicacio) ? rollup : guardat;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(S(guardat[size_t(k)]), S(esperat[size_t(k)])) << k;
    }
    // X = P (6) + 2 Q (10 + 2 x 1.5 x R 20 = 70) + R 20 + N 4 = 170.
    EXPECT_EQ(Camp("A_P_COMPRA", "X"), S(D("170")));
    // R by its own recipe as well (stock controlled, so the roll-up takes its new card).
    EXPECT_EQ(Camp("A_P_VENTA1", "R"), S(D("30")));
}

TEST_P(CalculEscandall, UpdateOfRecipesThatContainThemselvesWritesWhatTheRollupShowedBefore)
{
    Simples();
    // Z holds Z2, which holds Z again; C holds itself twice. Settling more levels must not feed a
    // composite's own value back into it.
    ReceptesQueEsContenen();
    Article("C", "00000", "S", "5", "5");
    Linia("C", 1, "S1", "3");
    Linia("C", 2, "C", "2");
    std::map<QString, tESMFArrayPreus> abans;
    for (const char* codi : {"Z", "Z2", "C"})
        abans[QString::fromLatin1(codi)] = Rollup(QString::fromLatin1(codi));
    // Z = Z2 (2 x card Z 4 = 8) + S1 1 = 9; Z2 = 2 x (Z: card Z2 100 + 1) = 202; C = 3 + 2 x 5 = 13.
    EXPECT_EQ(S(abans["Z"][pCost]), S(D("9")));
    EXPECT_EQ(S(abans["Z2"][pCost]), S(D("202")));
    EXPECT_EQ(S(abans["C"][pCost]), S(D("13")));
    const auto r = ActualitzaPreusEscandalls(Empresa(), &context, {true, true, 9});
    ASSERT_TRUE(r.Correcte) << r.Error.toStdString();
    for (const auto& [codi, esperat] : abans) {
        SCOPED_TRACE(codi.toStdString());
        const tESMFArrayPreus guardat = Fitxa(codi);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(S(guardat[size_t(k)]), S(esperat[size_t(k)])) << k;
    }
}

TEST_P(CalculEscandall, AFailingUpdateKeepsEveryPriceAndSaysWhy)
{
    Simples();
    // Two composites priced by their recipes; the engine refuses any change to the second, and the
    // first one's new prices are undone with it.
    Article("BO", "00000", "S", "1", "1");
    Linia("BO", 1, "S1", "3");
    Article("ZZ", "00000", "S", "1", "1");
    Linia("ZZ", 1, "S2", "2");
    if (EsFirebird()) {
        Executa(QStringLiteral("CREATE EXCEPTION E_PROVA_PREU 'precio bloqueado'"));
        Executa(QStringLiteral("CREATE TRIGGER T_PROVA_PREU FOR KDART BEFORE UPDATE AS BEGIN "
                               "IF (NEW.A_CODIGO = 'ZZ') THEN EXCEPTION E_PROVA_PREU; END"));
    } else {
        Executa(QStringLiteral("CREATE TRIGGER T_PROVA_PREU BEFORE UPDATE ON KDART FOR EACH ROW BEGIN "
                               "IF NEW.A_CODIGO = 'ZZ' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='precio bloqueado'; "
                               "END IF; END"));
    }
    const auto r = ActualitzaPreusEscandalls(Empresa(), &context, {true, true, 2});
    EXPECT_FALSE(r.Correcte);
    EXPECT_TRUE(r.Error.contains(QStringLiteral("precio bloqueado"))) << r.Error.toStdString();
    for (const char* codi : {"BO", "ZZ"}) {
        SCOPED_TRACE(codi);
        EXPECT_EQ(Camp("A_P_COMPRA", codi), S(D("1")));
        EXPECT_EQ(Camp("A_P_VENTA1", codi), S(D("1")));
        EXPECT_EQ(Camp("A_P_C_PROM", codi), S(D("1")));
    }
}

TEST_P(CalculEscandall, UpdateEdgeCases)
{
    Simples();
    Article("A", "01A", "S", "9", "9");  // stock controlled, made of B
    Article("B", "01A", "S", "9", "9");  // 2 x 1.5 of S1... here 3 x S1
    Linia("A", 1, "B", "1");
    Linia("B", 1, "S1", "3");
    Article("Z0", "00000", "S", "0", "5");  // priced by recipe, purchase 0: kept
    Linia("Z0", 1, "S1", "2", 10);
    Article("Z3", "00000", "S", "3", "0");  // purchase 3: recipe cost and average cost
    Linia("Z3", 1, "S1", "2", 10);
    Linia("Z3", 2, "S0", "4");
    Article("E", "00000", "S", "8", "8");  // no lines: unchanged

    // Level 1 values A from B's card; level 2 from B's new price.
    auto r = ActualitzaPreusEscandalls(Empresa(), &context, {true, false, 1});
    ASSERT_TRUE(r.Correcte);
    EXPECT_EQ(Camp("A_P_COMPRA", "A"), S(D("9")));
    EXPECT_EQ(Camp("A_P_COMPRA", "B"), S(D("3")));
    EXPECT_EQ(Camp("A_P_VENTA1", "B"), S(D("9")));  // sale prices not asked
    Executa(QStringLiteral("UPDATE KDART SET A_P_COMPRA=9 WHERE A_CODIGO IN ('A','B')"));
    r = ActualitzaPreusEscandalls(Empresa(), &context, {true, true, 2});
    ASSERT_TRUE(r.Correcte);
    EXPECT_EQ(Camp("A_P_COMPRA", "A"), S(D("3")));
    EXPECT_EQ(Camp("A_P_VENTA1", "A"), S(D("6")));
    EXPECT_EQ(Camp("A_P_C_PROM", "A"), S(D("9")));
    EXPECT_EQ(Camp("A_P_COMPRA", "Z0"), S(D("0")));
    EXPECT_EQ(Camp("A_P_C_PROM", "Z0"), S(D("0")));
    EXPECT_EQ(Camp("A_P_VENTA1", "Z0"), S(D("4.40")));
    EXPECT_EQ(Camp("A_P_COMPRA", "Z3"), S(D("2.20")));
    EXPECT_EQ(Camp("A_P_C_PROM", "Z3"), S(D("2.20")));
    EXPECT_EQ(Camp("A_P_VENTA1", "Z3"), S(D("0")));
    EXPECT_EQ(Camp("A_P_COMPRA", "E"), S(D("8")));
    // Nothing asked: nothing written.
    r = ActualitzaPreusEscandalls(Empresa(), &context, {false, false, 2});
    EXPECT_TRUE(r.Correcte);
    EXPECT_EQ(r.ArticlesActualitzats, 0);
}

EMPRESA_PROVA_MOTORS(CalculEscandall);

}  // namespace
