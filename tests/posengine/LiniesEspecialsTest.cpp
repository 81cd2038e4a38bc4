// Lines the model adds or prices on its own, on every engine: the retail levy line below an
// article, the section's unit-price formula in the price and description columns, and the
// general-discount line in the line margin.
#include "TestSupport.h"
#include "VendaTPVProva.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.TextCatalogue.h"

#include <gtest/gtest.h>

namespace {

class LiniesEspecials : public VendaTPVProva {
protected:
    tVQTPC_Dades& m() { return *fDades; }

    void TearDown() override
    {
        SetTextSource(0, nullptr);
        VendaTPVProva::TearDown();
    }
    // The retail product with the levy on; article "MP3" carries a levy of 1.50.
    void Detallista()
    {
        glob->SetPrograma(QStringLiteral("BLINTEX"));
        glob->SetPrograma2B(QStringLiteral("PW"));
        Executa("UPDATE KDINI SET I_CANONDIG='S'");
        context.RefrescaValorsTaulaINI();
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_P_VENTA2,A_P_DEFINI,"
                "A_UBICACIO) VALUES ('MP3','REPRODUCTOR',100,1,20,20,1.5,'')");
    }
    void CarregaTextos()
    {
        auto cataleg = std::make_shared<TextCatalogue>();
        ASSERT_TRUE(cataleg->Load(testsupport::DataFile(QStringLiteral("data/lang/VQLANG01.txt"))));
        SetTextSource(0, cataleg);
    }
    int FilesCanon() const
    {
        int n = 0;
        for (int r = 0; r < fReixa->GetRowCount(); ++r)
            n += Cel(fDades->kColTPVCodi, r) == "CANON_DIG";
        return n;
    }
};

TEST_P(LiniesEspecials, LevyLineIsCreatedPricedAndFollowsTheQuantity)
{
    Detallista();
    CarregaTextos();
    NouModel(moNormalExecucio);
    ASSERT_TRUE(m().fPendentCrearArticleCANON_DIG);
    ASSERT_TRUE(Entra(0, "MP3", "2"));
    int fila = 0;
    m().AplicaCanonDigitalSiCal("MP3", fila);
    // The levy article is made on first use, with the levy's name.
    EXPECT_FALSE(m().fPendentCrearArticleCANON_DIG);
    EXPECT_EQ(Valor("SELECT A_DESCRIP FROM KDART WHERE A_CODIGO='CANON_DIG'").toString().trimmed(), "Canon digital");
    EXPECT_EQ(fila, 1);
    EXPECT_EQ(fReixa->GetRow(), 1);
    EXPECT_EQ(Cel(m().kColTPVCodi, 1), "CANON_DIG");
    EXPECT_EQ(Cel(m().kColTPVDescripcio, 1), "Canon digital");
    EXPECT_EQ(Cel(m().kColTPVIVA, 1), "1");
    EXPECT_EQ(Mon(m().kColTPVQuantitat, 1), Mn("2"));
    EXPECT_EQ(Mon(m().kColTPVPreu, 1), Mn("1.82"));  // 1.50 and 21 % VAT in a ticket
    EXPECT_EQ(Mon(m().kColTPVImport, 1), Mn("3.64"));
    EXPECT_EQ(Cel(m().kColTPVImpBen, 1), "");  // no margin on a levy
    ComprovaInvariants("levy");

    // Applied again it replaces the line below, never adds a second one.
    fila = 0;
    m().AplicaCanonDigitalSiCal("MP3", fila);
    EXPECT_EQ(FilesCanon(), 1);
    EXPECT_EQ(fReixa->GetRowCount(), 2);

    // The article's new quantity goes down to its levy line.
    ASSERT_TRUE(Valida(m().kColTPVQuantitat, 0, "3"));
    EXPECT_EQ(Mon(m().kColTPVQuantitat, 1), Mn("3"));
    EXPECT_EQ(Mon(m().kColTPVImport, 1), Mn("5.46"));
    ComprovaInvariants("levy quantity");

    // Typed by hand the levy gets no tariff price and the VAT of the row above.
    fReixa->fSetCells(m().kColTPVIVA, 0, "2");
    fReixa->SetRowCount(3);
    ASSERT_TRUE(Entra(2, "CANON_DIG"));
    EXPECT_EQ(Cel(m().kColTPVIVA, 2), "1");
    EXPECT_EQ(Mon(m().kColTPVPreu, 2), Money());
}

TEST_P(LiniesEspecials, LevyPriceByDocumentAndLinesWithoutLevy)
{
    Detallista();
    Executa("INSERT INTO KDART (A_CODIGO) VALUES ('CANON_DIG')");
    struct Cas {
        const char* nom;
        int client;
        tTipusDocumentTPV tipus;
        const char* ivaInclos2;  // level 2 (tariff of customer 5) stores prices with VAT
        const char* codi;
        const char* quantitat;
        const char* preu;  // nullptr: no levy line
    } casos[] = {
        {"ticket adds VAT", 0, etdTPV_Ticket, "N", "MP3", "1", "1.82"},
        {"invoice without VAT keeps the levy", 5, etdTPV_Factura, "N", "MP3", "1", "1.5"},
        {"delivery note at a level with VAT", 5, etdTPV_Albara, "S", "MP3", "1", "1.82"},
        {"article without levy", 0, etdTPV_Ticket, "N", "A1", "1", nullptr},
        {"quantity 0", 0, etdTPV_Ticket, "N", "MP3", "0", nullptr},
        {"free line", 0, etdTPV_Ticket, "N", "0", "1", nullptr},
    };
    for (const Cas& c : casos) {
        Executa(QStringLiteral("UPDATE KDINI SET I_IVA_INC2='%1'").arg(QLatin1String(c.ivaInclos2)));
        context.RefrescaValorsTaulaINI();
        NouModel(moNormalExecucio);
        EXPECT_FALSE(m().fPendentCrearArticleCANON_DIG);
        m().DadesEmpresa.Numero = c.client;
        m().DadesEmpresa.TipusOperacio = c.tipus;
        ASSERT_TRUE(Entra(0, c.codi, c.quantitat)) << c.nom;
        int fila = 0;
        m().AplicaCanonDigitalSiCal(c.codi, fila);
        if (!c.preu) {
            EXPECT_EQ(fila, 0) << c.nom;
            EXPECT_EQ(FilesCanon(), 0) << c.nom;
            continue;
        }
        EXPECT_EQ(fila, 1) << c.nom;
        EXPECT_EQ(Mon(m().kColTPVPreu, 1), Mn(c.preu)) << c.nom;
        ComprovaInvariants(c.nom);
    }

    // The restaurant product never adds levy lines.
    glob->SetPrograma(QStringLiteral("QUORVA"));
    NouModel(moNormalExecucio);
    ASSERT_TRUE(Entra(0, "MP3"));
    int fila = 0;
    m().AplicaCanonDigitalSiCal("MP3", fila);
    EXPECT_EQ(FilesCanon(), 0);
}

TEST_P(LiniesEspecials, CombinationComponentsCarryTheirLevy)
{
    Detallista();
    Executa("INSERT INTO KDART (A_CODIGO) VALUES ('CANON_DIG')");
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES "
            "('PACK','PACK',300,1,30,'00000')");
    Executa("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM) VALUES ('PACK',1,'MP3','MP3',2)");
    Executa("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM) VALUES ('PACK',2,'A3','PAN',1)");
    NouModel(moNormalExecucio);
    ASSERT_TRUE(Entra(0, "PACK"));
    ASSERT_EQ(fReixa->GetRowCount(), 4);
    EXPECT_EQ(Cel(m().kColTPVCodi, 1), "MP3");
    EXPECT_EQ(Cel(m().kColTPVCodi, 2), "CANON_DIG");
    EXPECT_EQ(Mon(m().kColTPVQuantitat, 2), Mn("2"));
    EXPECT_EQ(Cel(m().kColTPVCodi, 3), "A3");
    EXPECT_EQ(fReixa->GetRow(), 3);

    // A composite with a levy of its own leaves its components without one.
    Executa("UPDATE KDART SET A_P_DEFINI=3 WHERE A_CODIGO='PACK'");
    NouModel(moNormalExecucio);
    ASSERT_TRUE(Entra(0, "PACK"));
    EXPECT_EQ(FilesCanon(), 0);
    EXPECT_EQ(fReixa->GetRowCount(), 3);
}

TEST_P(LiniesEspecials, SectionFormulaPricesTypedAndTariffPrices)
{
    Executa("UPDATE KDSEC SET S_FORPUNIT='1.5' WHERE S_NUMERO=100");
    struct Cas {
        const char* nom;
        const char* opcio;
        const char* codi;
        const char* preuTarifa;   // after entering the code
        const char* preuTeclejat;  // after typing 10 in the price column
        const char* preuDescripcio;  // after confirming the description
    } casos[] = {
        {"section with formula", "@", "A1", "18.15", "15", "22.5"},
        {"section without formula", "@", "A2", "5.5", "10", "10"},
        {"formulas off", "", "A1", "12.1", "10", "10"},
        {"free line", "@", "0", "", "10", "10"},
    };
    for (const Cas& c : casos) {
        Executa(QStringLiteral("UPDATE KDINI SET I_VEN_CV12='%1'").arg(QLatin1String(c.opcio)));
        context.RefrescaValorsTaulaINI();
        NouModel();
        ASSERT_TRUE(Entra(0, c.codi)) << c.nom;
        EXPECT_EQ(Mon(m().kColTPVPreu, 0), Mn(c.preuTarifa)) << c.nom;
        if (QByteArray(c.codi) != "0") {
            EXPECT_EQ(m().Preu_Unit(false, 0), Mn(c.preuTarifa)) << c.nom;
        }
        ASSERT_TRUE(Valida(m().kColTPVPreu, 0, "10")) << c.nom;
        EXPECT_EQ(Mon(m().kColTPVPreu, 0), Mn(c.preuTeclejat)) << c.nom;
        ASSERT_TRUE(Valida(m().kColTPVDescripcio, 0, Cel(m().kColTPVDescripcio, 0))) << c.nom;
        EXPECT_EQ(Mon(m().kColTPVPreu, 0), Mn(c.preuDescripcio)) << c.nom;
        ComprovaInvariants(c.nom);
    }
    // A formula that does not compute leaves the price as it is.
    Executa("UPDATE KDINI SET I_VEN_CV12='@'");
    context.RefrescaValorsTaulaINI();
    Executa("UPDATE KDSEC SET S_FORPUNIT='1.5 +* (' WHERE S_NUMERO=100");
    NouModel();
    ASSERT_TRUE(Entra(0, "A1"));
    EXPECT_EQ(Mon(m().kColTPVPreu, 0), Mn("12.1"));
}

TEST_P(LiniesEspecials, GeneralDiscountLineLowersTheMarginOfTheOtherLines)
{
    CarregaTextos();
    ASSERT_EQ(DonaTextIdioma(57101), "Descuento");
    struct Cas {
        const char* descripcio;
        const char* marge;
    } casos[] = {
        {"Descuento 10 %", "5"},  // 10.00 net less 10 % less cost 4
        {"DESCUENTO 10 %", "6"},  // another wording is a plain free line
        {"Portes", "6"},
    };
    for (const Cas& c : casos) {
        NouModel();
        ASSERT_TRUE(Entra(0, "A1"));
        fReixa->SetRowCount(2);
        fReixa->fSetCells(m().kColTPVCodi, 1, "0");
        fReixa->fSetCells(m().kColTPVDescripcio, 1, QString::fromUtf8(c.descripcio));
        fReixa->fSetCells(m().kColTPVIVA, 1, "1");
        fReixa->fSetCells(m().kColTPVQuantitat, 1, "-1");
        fReixa->fSetCells(m().kColTPVPreu, 1, MonedaAText(Mn("1.21")));
        m().PosaImportLinea(fReixa.get(), 1);
        m().CalculaBeneficiiComissio(0);
        EXPECT_EQ(Mon(m().kColTPVImpBen, 0), Mn(c.marge)) << c.descripcio;
        m().PeuCalculaTotals();
        ComprovaInvariants(c.descripcio);
    }
}

// Every message the sale document shows by id has its wording, with room for its arguments.
TEST(TextosVenda, MessagesOfTheSaleDocumentHaveTheirTexts)
{
    TextCatalogue cataleg;
    ASSERT_TRUE(cataleg.Load(testsupport::DataFile(QStringLiteral("data/lang/VQLANG01.txt"))));
    const struct {
        int id;
        int arguments;
    } textos[] = {{39592, 0}, {39653, 0}, {57101, 0}, {57126, 3}};
    for (const auto& t : textos) {
        const QString text = cataleg.LlegeixTextiHint(t.id);
        EXPECT_FALSE(text.isEmpty()) << t.id;
        for (int a = 1; a <= t.arguments; ++a)
            EXPECT_TRUE(text.contains(QStringLiteral("%%1").arg(a))) << t.id << " %" << a;
    }
}

EMPRESA_PROVA_MOTORS(LiniesEspecials);

}  // namespace
