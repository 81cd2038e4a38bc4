// Documents the point of sale posts load in the document window as they were stored: an invoice
// (header, lines and stored total) and a delivery note, found from the window's header.
#include "KD.Operacions.Vendes.Documents.h"
#include "VendaTPVProva.h"

#include <gtest/gtest.h>

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

class DocumentsTPVALaFinestra : public VendaTPVProva {
protected:
    void SetUp() override
    {
        VendaTPVProva::SetUp();
        // A fatal failure or skip in the base SetUp only returns from that function, so it has to
        // be tested here before going on.
        if (HasFatalFailure() || IsSkipped())
            return;
        // These limits are static, shared by every test in the process, so TearDown sets them back
        // to their default value.
        tVQTPC_B::LimitsComptabilitzacio = {1, 6, 3000};
    }
    void TearDown() override
    {
        tVQTPC_B::LimitsComptabilitzacio = {};
        VendaTPVProva::TearDown();
    }
    tVQTPC_Dades& m() { return *fDades; }
    // Posts one document of two lines, one A1 and three A2, to the given table and client. Only an
    // invoice gets series A; any other type keeps an empty series. A failed ASSERT in here leaves
    // just this method, so the caller checks the document number before using it.
    void Posta(tTipusDocumentTPV parTipus, int parTaula, int parClient, tEstatDocumentTPV parEstat)
    {
        NouModel();
        m().pTaula = QString::number(parTaula);
        m().DadesEmpresa.Numero = parClient;
        m().SincronitzaKDCLI(parClient);
        m().DadesEmpresa.TipusOperacio = parTipus;
        m().DadesEmpresa.SerieFactura = parTipus == etdTPV_Factura ? S("A") : QString();
        ASSERT_TRUE(Entra(0, S("A1"), S("1")));
        ASSERT_TRUE(Entra(1, S("A2"), S("3")));
        m().PeuCalculaTotals();
        m().FerGravaDocument(parEstat, parTaula, 2);
    }
};

TEST_P(DocumentsTPVALaFinestra, PostedInvoiceAndDeliveryNoteLoadAsStored)
{
    Posta(etdTPV_Factura, 11, 5, etFacturat);
    // Read before the next Posta, which begins with NouModel.
    const int factura = m().DocumentAparcat.Capcalera.V_NUM_DOC;
    ASSERT_GT(factura, 0);
    kdvecl::tKDCercaDocument h;
    h.Costat = eVenda;
    h.Tipus = eFactura;
    h.Serie = S("A");
    h.Numero = QString::number(factura);
    const kdvecl::tKDIdentificacio r = kdvecl::BuscaDocument(context, h);
    ASSERT_EQ(r.Resultat, 1);
    EXPECT_EQ(r.Client, 5);
    kdvecl::tKDDocumentCarregat d;
    ASSERT_TRUE(kdvecl::CarregaDocument(context, r.Canal, r.Numero, 4, false, r.Client, r.Serie, d));
    // The expected count comes from the table, not from the two lines entered. Invoice lines are
    // stored under channel C3, the header under C.
    EXPECT_EQ(d.Linies.size(), Valor(S("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3' AND L_SERIE='A' AND "
                                       "L_NUM_DOC=:n"),
                                     {{S("n"), factura}})
                                   .toInt());
    EXPECT_EQ(d.Linies.value(0).value(S("L_CODIGO")).toString().trimmed(), S("A1"));
    EXPECT_EQ(d.Total, Valor(S("SELECT F_TOTAL FROM KDFAC WHERE F_CANAL='C' AND F_SERIE='A' AND F_NUM_FAC=:n"),
                             {{S("n"), factura}})
                           .value<Money>());
    EXPECT_EQ(d.Client, S("5"));
    EXPECT_FALSE(d.Parcial);

    Posta(etdTPV_Albara, 12, 5, etCobrat);
    const int albara = m().DocumentAparcat.Capcalera.V_NUM_DOC;
    ASSERT_GT(albara, 0);
    h.Tipus = eAlbara;
    // The search header is used again with Costat unchanged; the series must be emptied because
    // Posta gave the delivery note none.
    h.Serie.clear();
    h.Numero = QString::number(albara);
    const kdvecl::tKDIdentificacio ra = kdvecl::BuscaDocument(context, h);
    ASSERT_EQ(ra.Resultat, 1);
    ASSERT_TRUE(kdvecl::CarregaDocument(context, ra.Canal, ra.Numero, 4, false, ra.Client, ra.Serie, d));
    EXPECT_EQ(d.NumeroDoc, albara);
    EXPECT_EQ(d.NumeroClient, 5);
    // At least the two lines entered; further loaded lines are accepted.
    EXPECT_GE(d.Linies.size(), 2);
}

EMPRESA_PROVA_MOTORS(DocumentsTPVALaFinestra);

}  // namespace
