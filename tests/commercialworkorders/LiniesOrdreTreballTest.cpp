// Typing and pricing work-order lines: the tariff rows (VAT-including level 4, level 3 as a margin
// discount), special prices (the group's agreement winning, a price of 0 with a discount, a
// series "_" customer matched by its own number), price limits, promotion free units, the VAT
// key by the customer's class, the fourth VAT type, re-rating on a change of customer, and the
// totals of the lines.
#include "EmpresaProva.h"
#include "KD.Operacions.OrdresTreball.Linies.h"
#include "KD.Operacions.OrdresTreball_B.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Text.h"

using empresaprova::EmpresaProva;

namespace {

Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }
std::string S(const QString& cella) { return MonedaATextAmbPunt(TextAMoneda(cella)).toStdString(); }

TEST(LiniesOrdreTreball, PriceLimitsFollowThePriceDecimals)
{
    struct Cas {
        int decimals;
        const char* preu;
        bool dins;
        const char* limit;
        int missatge;
    };
    for (const Cas& c : std::initializer_list<Cas>{{2, "9999999.99", true, "0", 0},
                                                   {2, "10000000", false, "9999999.99", 39660},
                                                   {2, "-1000000", false, "-999999.99", 39661},
                                                   {0, "9999999.5", false, "9999999", 39660},
                                                   {4, "-999999.9999", true, "0", 0},
                                                   {7, "10000000", false, "9999999.99", 39660}}) {
        Money limit;
        int missatge = 0;
        EXPECT_EQ(DinsLimitsPreu(c.decimals, D(c.preu), limit, missatge), c.dins) << c.preu;
        if (!c.dins) {
            EXPECT_EQ(limit, D(c.limit)) << c.preu;
            EXPECT_EQ(missatge, c.missatge) << c.preu;
        }
    }
}

TEST(LiniesOrdreTreball, APromotionStepLeavesTheFreeUnitsPending)
{
    struct Cas {
        const char *quantitat, *pas, *gratuites, *linia, *pendent;
    };
    for (const Cas& c : std::initializer_list<Cas>{{"3", "3", "1", "2", "1"},
                                                   {"7", "3", "1", "5", "2"},
                                                   {"2", "3", "1", "2", "0"},
                                                   {"5", "0", "1", "5", "1"}}) {
        Money linia, pendent;
        CalculaUnitatsPromocio(D(c.quantitat), D(c.pas), D(c.gratuites), linia, pendent);
        EXPECT_EQ(linia, D(c.linia)) << c.quantitat;
        EXPECT_EQ(pendent, D(c.pendent)) << c.quantitat;
    }
}

class PreusOrdreTreball : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        CreaVenedorZero();
        Executa("UPDATE KDINI SET I_EJERCIC=2026, I_IVA1=21, I_IVA2=10, I_IVA3=4, I_DEC_PREC=2, I_DEC_CANT=2, "
                "I_PREC_ESP='S', I_IVA_INC='S', I_DTO_PV3='D'");
        context.RefrescaValorsTaulaINI();
        Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (420,'RECAMBIOS')");
        Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (100,'MANO DE OBRA')");
        // customer, tariff, group, general discount, margin discount 4, VAT class
        for (auto [n, tarifa, grup, classe] : std::initializer_list<std::tuple<int, const char*, int, const char*>>{
                 {1, "4", 0, "A"}, {3, "3", 0, "A"}, {5, "1", 2, "A"}, {6, "1", 0, "E"}, {8, "1", 0, "A"}, {9, "1", 0, "D"}})
            Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_TARIFA,C_GRUPO,C_DTO_GRAL,C_DTO_MAR4,C_CL_IVA,C_RIESGO) "
                    "VALUES (:n,'CLIENTE',0,:t,:g,5,7,:c,0)",
                    {{"n", n}, {"t", QString::fromLatin1(tarifa)}, {"g", grup}, {"c", QString::fromLatin1(classe)}});
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_SECCION,A_P_VENTA1,A_P_VENTA3) "
                "VALUES ('FILTRO','FILTRO DE AIRE',1,420,12.10,20)");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_SECCION,A_P_VENTA1) VALUES ('HORA','HORA TALLER',2,100,30)");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_SECCION,A_P_VENTA1) VALUES ('LIBRO','MANUAL',3,100,15)");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_SECCION,A_P_VENTA1) VALUES ('EXENTO','TASA',0,100,4)");
        // The group's agreement on the article beats the section's one for the customer.
        Executa("INSERT INTO KDAPE (Q_CODIGO,Q_GRUPO,Q_PRECIO,Q_DTO) VALUES ('FILTRO',2,8,0)");
        Executa("INSERT INTO KDAPE (Q_SECCION,Q_NUM_CLI,Q_PRECIO,Q_DTO) VALUES (420,5,6,0)");
        // A price of 0 with a discount keeps the tariff price.
        Executa("INSERT INTO KDAPE (Q_CODIGO,Q_NUM_CLI,Q_PRECIO,Q_DTO) VALUES ('HORA',8,0,10)");
        b = std::make_unique<tKDOTMF_B>(context);
        b->SetConfCol(topc12_ReferenciaProveidor, topc1_Cap, topc2_Cap);
        m = std::make_unique<tKDOTRMotorLinies>(context, *b, l);
        m->Data = QDate(2026, 3, 10);
        DonaPercentatgesIvaOrdreTreball(&context, m->NIvas, etOTRExecucio, {}, m->Data);
        m->OnMissatge = [this](int id, const QString&, int) {
            missatges << id;
            return 0;
        };
        m->OnBuscaArticle = [this](const QString& t) { cerques << t; };
    }
    // Types a code and a quantity on a new row, as the grid does; the row.
    int Escriu(const char* codi, const char* quantitat = "1")
    {
        const int f = l.Afegeix();
        QString v = QString::fromLatin1(codi);
        if (!m->ValidaCellaLinia(otcCodi, f, v, true))
            return f;
        QString q = QString::fromLatin1(quantitat);
        m->ValidaCellaLinia(otcQuantitat, f, q, true);
        return f;
    }
    void Client(qint64 n)
    {
        m->Client = n;
        m->SincronitzaClient(n);
    }

    tKDOTRLinies l;
    std::unique_ptr<tKDOTMF_B> b;
    std::unique_ptr<tKDOTRMotorLinies> m;
    QList<int> missatges;
    QStringList cerques;
};

TEST_P(PreusOrdreTreball, TariffsSpecialPricesAndTheVatKeyOfALine)
{
    struct Cas {
        const char* nom;
        qint64 client;
        const char* codi;
        const char* preu;
        const char* dto;
        const char* iva;
    };
    for (const Cas& c : std::initializer_list<Cas>{
             {"level 4 includes VAT: 12.10 at 21 % is 10, with the general discount", 1, "FILTRO", "10", "5", "1"},
             {"level 3 as a discount: section 420 takes margin discount 4", 3, "FILTRO", "20", "7", "1"},
             {"the group's agreement on the article wins", 5, "FILTRO", "8", "0", "1"},
             {"a series _ customer is matched by its own number", -5, "FILTRO", "8", "0", "1"},
             {"price 0 with 10 % keeps the tariff price", 8, "HORA", "30", "10", "2"},
             {"an exempt customer gets VAT type 0", 6, "FILTRO", "12.1", "0", "0"}}) {
        SCOPED_TRACE(c.nom);
        l.Buida();
        Client(c.client);
        const int f = Escriu(c.codi, "2");
        EXPECT_EQ(l.Codi(f), QString::fromLatin1(c.codi));
        EXPECT_EQ(S(l.Cella(otcPreu, f)), c.preu);
        EXPECT_EQ(S(l.Cella(otcDto, f)), c.dto);
        EXPECT_EQ(l.Cella(otcTipusIva, f), QString::fromLatin1(c.iva));
        EXPECT_EQ(S(l.Cella(otcQuantitat, f)), "2");
    }
    // The amount of the last one: 2 x 12.10.
    EXPECT_EQ(S(l.Cella(otcImport, 0)), "24.2");
    // A default (class D) customer, as the customer window gives a new one: each line at its
    // article's own rate, as its invoice will be, never the retail 10 % over a 21 % article.
    l.Buida();
    Client(9);
    for (auto [codi, iva] : {std::pair{"FILTRO", "1"}, std::pair{"HORA", "2"}, std::pair{"LIBRO", "3"}}) {
        const int f = Escriu(codi);
        EXPECT_EQ(l.Cella(otcTipusIva, f), QString::fromLatin1(iva)) << codi;
    }
}

TEST_P(PreusOrdreTreball, AFourthVatTypeIsRefusedAndAnUnknownCodeOpensTheSearch)
{
    Client(8);
    Escriu("FILTRO");
    Escriu("HORA");
    Escriu("LIBRO");
    const int f = Escriu("EXENTO");
    EXPECT_EQ(missatges, QList<int>{39653});
    EXPECT_TRUE(l.Codi(f).isEmpty());
    EXPECT_TRUE(l.Cella(otcTipusIva, f).isEmpty());
    EXPECT_EQ(m->ComptaTipusIvaUsats(), 3);
    // Silent work reports the line and leaves it as it was.
    QString v = "EXENTO";
    EXPECT_FALSE(m->ValidaCellaLinia(otcCodi, f, v, false));
    EXPECT_EQ(m->LiniesRefusades.size(), 1);
    EXPECT_TRUE(l.Cella(otcTipusIva, f).isEmpty());
    // A code nobody has opens the article search and is refused.
    QString x = "NOEXISTE";
    EXPECT_FALSE(m->ValidaCellaLinia(otcCodi, f, x, true));
    EXPECT_EQ(cerques, QStringList{"NOEXISTE"});
    EXPECT_FALSE(m->fValidacioPerClose);
    // A price beyond the limit is refused and the cell holds the limit.
    QString preu = "10000000";
    EXPECT_FALSE(m->ValidaCellaLinia(otcPreu, 0, preu, true));
    EXPECT_EQ(S(l.Cella(otcPreu, 0)), "9999999.99");
    EXPECT_EQ(missatges.last(), 39660);
}

TEST_P(PreusOrdreTreball, ChangingTheCustomerPricesEveryLineAgainAndTheTotalsFollow)
{
    Client(8);
    Escriu("FILTRO", "2");
    Escriu("HORA", "1");
    EXPECT_EQ(S(l.Cella(otcPreu, 0)), "12.1");
    EXPECT_EQ(S(l.Cella(otcPreu, 1)), "30");
    m->CanviaClient(1);
    EXPECT_EQ(S(l.Cella(otcPreu, 0)), "10");
    EXPECT_EQ(S(l.Cella(otcDto, 0)), "5");
    EXPECT_EQ(S(l.Cella(otcImport, 0)), "19");
    // 30 including 10 % VAT is 27.27 without it; less 5 %.
    EXPECT_EQ(S(l.Cella(otcPreu, 1)), "27.27");
    EXPECT_EQ(S(l.Cella(otcDto, 1)), "5");
    EXPECT_EQ(S(l.Cella(otcImport, 1)), "25.91");
    // Level 4 has no general discount on the order; 19 at 21 % and 25.91 at 10 %.
    const tAcumulats a = m->CalculaTotals();
    EXPECT_EQ(a.DesglosatIva[1].Base, D("19"));
    EXPECT_EQ(a.DesglosatIva[2].Base, D("25.91"));
    EXPECT_EQ(a.Total, D("19") + D("3.99") + D("25.91") + D("2.59"));
    const auto usats = m->DonaTipusIvaUsats();
    EXPECT_TRUE(usats[1]);
    EXPECT_TRUE(usats[2]);
    EXPECT_FALSE(usats[0]);
}

EMPRESA_PROVA_MOTORS(PreusOrdreTreball);

}  // namespace
