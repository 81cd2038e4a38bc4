// Long sale sequences through the engine, checking after every step that the lines add up to
// the totals and the VAT bands to the header: a restaurant table and a retail counter sale,
// each parked, reloaded and re-priced. Bad input (unknown code, fourth VAT band, unknown
// table) changes nothing.
#include "VendaTPVProva.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"

#include <gtest/gtest.h>

namespace {

class SequenciaVenda : public VendaTPVProva {
protected:
    tVQTPC_Dades& m() { return *fDades; }
    int Aparca()
    {
        m().PeuCalculaTotals();
        tVQTPC_B_DadesDocumentAparcat d = DocumentDeReixa();
        tVQTPC_B::GravaDocument(d, m().DadesEmpresa.TipusOperacio, d.Linies.isEmpty() ? etReserva : etOcupat, 0,
                                tExplotacio{}, m().Acumulats, QStringLiteral("A"), Money());
        m().DocumentAparcat = d;
        return d.Capcalera.V_NUM_CAP;
    }
    void Carrega(int num)
    {
        tVQTPC_B_DadesDocumentAparcat d;
        ASSERT_TRUE(tVQTPC_B::CarregaDocumentSegonsID(num, d));
        NouModel(m().fModus);
        PosaDocumentAReixa(d);
    }
};

TEST_P(SequenciaVenda, RestaurantTable)
{
    // Table 5 (zone tariff 2), waiter 3, ticket.
    m().pTaula = "5";
    m().pVenedorCambrerDocument = 3;
    m().DadesEmpresa.TipusOperacio = m().VQRetornaTipusDocumentSegonsTaulaZonaClient();
    ASSERT_EQ(m().DadesEmpresa.TipusOperacio, etdTPV_Ticket);
    ComprovaInvariants("empty");
    ASSERT_TRUE(Entra(0, "A2", "2"));  // 2 x 4.40 less 10 %
    ComprovaInvariants("wine");
    EXPECT_EQ(Mon(m().kColTPVImport, 0), Mn("7.92"));
    ASSERT_TRUE(Entra(1, "A3", "3"));  // bread: tariff 2 has no price for it
    ComprovaInvariants("bread");
    ASSERT_TRUE(Valida(m().kColTPVPreu, 1, "1,04"));
    ComprovaInvariants("bread price typed");
    ASSERT_TRUE(Entra(2, "COMBI", "2"));
    ComprovaInvariants("combination");
    const int files = fReixa->GetRowCount();
    ASSERT_EQ(files, 5);
    // Bad input changes nothing.
    const Money abans = m().Acumulats.Total;
    EXPECT_FALSE(Entra(files, "NOEXISTE"));
    EXPECT_FALSE(Entra(files, "A0"));  // a fourth VAT band (1, 2, 3 in use; A0 is 0)
    EXPECT_TRUE(fReixa->EstaFilaBuida(files));
    m().PeuCalculaTotals();
    EXPECT_EQ(m().Acumulats.Total, abans);
    fReixa->SetRowCount(files);
    // Course move of the wine, then a quantity edit.
    fReixa->SetRow(0);
    m().CanviarPlatPrimersSegons();
    ComprovaInvariants("course move");
    ASSERT_TRUE(Valida(m().kColTPVQuantitat, 0, "3"));
    ComprovaInvariants("quantity edit");
    ASSERT_TRUE(Valida(m().kColTPVDTO, 1, "50"));
    ComprovaInvariants("discount edit");
    const Money total = m().Acumulats.Total;
    const Money base = m().Acumulats.Base;

    // Park, reload, re-price.
    const int num = Aparca();
    ASSERT_GT(num, 0);
    int estat = 0;
    EXPECT_EQ(tVQTPC_B::EstatTaulaSiOcupadaoCobrada(5, estat), etOcupat);
    EXPECT_EQ(estat, num);
    Carrega(num);
    ComprovaInvariants("reloaded");
    EXPECT_EQ(m().Acumulats.Total, total);
    EXPECT_EQ(m().Acumulats.Base, base);
    m().Recalcular_Ives_PreusUnit_Imports_Linies();
    ComprovaInvariants("re-priced");
    // Re-pricing the typed bread price (tariff gives nothing) and the rest keeps the total.
    m().PeuCalculaTotals();
    EXPECT_EQ(m().Acumulats.Total, total);
    // Park again as the same document.
    EXPECT_EQ(Aparca(), num);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPV").toInt(), 1);
}

TEST_P(SequenciaVenda, RetailCounterInvoice)
{
    glob->SetPrograma(QStringLiteral("BLINTEX"));
    glob->SetPrograma2B(QStringLiteral("PW"));
    NouModel(moNormalExecucio);
    ASSERT_EQ(tVQTPC_Dades::EstatVolnikQuelm(), eVolnik);
    m().DadesEmpresa.Numero = 5;
    m().ActualitzaTipusDocument();
    ASSERT_EQ(m().DadesEmpresa.TipusOperacio, etdTPV_Factura);
    m().DadesEmpresa.Dto = Mn("10");
    m().pTaula = "7";  // tables give no tariff in retail
    EXPECT_EQ(m().VQRetornaNumeroTarifa(false), "2");
    ASSERT_TRUE(Entra(0, "A2", "5"));
    ComprovaInvariants("wine");
    ASSERT_TRUE(Entra(1, "0"));
    ASSERT_TRUE(Valida(m().kColTPVPreu, 1, "3"));
    ComprovaInvariants("free line");
    // In retail a row without code is an observation, never a separator.
    fReixa->SetRowCount(3);
    fReixa->fSetCells(m().kColTPVDescripcio, 2, "ENTREGAR EL LUNES");
    EXPECT_TRUE(m().EsLiniaObservacio(2));
    EXPECT_FALSE(m().EsLiniaSuplement(1));
    ComprovaInvariants("observation");
    // 5 x 4 less 10 % = 18 (VAT 10 %) and 3 (VAT 21 %); 10 % general discount in the totals.
    EXPECT_EQ(m().Acumulats.Suma, Mn("21"));
    EXPECT_EQ(m().Acumulats.TotDto, Mn("2.1"));
    EXPECT_EQ(m().Acumulats.Base, Mn("18.9"));
    EXPECT_EQ(m().Acumulats.Total, Mn("18.9") + Mn("1.62") + Mn("0.57"));
    const Money total = m().Acumulats.Total;
    const int num = Aparca();
    Carrega(num);
    m().DadesEmpresa.Dto = Mn("10");
    m().DadesEmpresa.Numero = 5;
    m().PeuCalculaTotals();
    EXPECT_EQ(m().Acumulats.Total, total);
    ComprovaInvariants("reloaded");
}

EMPRESA_PROVA_MOTORS(SequenciaVenda);

}  // namespace
