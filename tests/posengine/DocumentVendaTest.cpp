// The sale document model on every engine: pricing by tariff, table, zone, room and customer;
// line entry for every kind of code; footer, margin and commission; menus and combinations;
// first and second courses and the waiter-zone memory.
#include "VendaTPVProva.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zint.h>

namespace {

// A GS1-128 symbol drawn by zint and read back by zbarimg, as a scanner would type it.
QString LlegeixGS1128(const QString& dades)
{
    zint_symbol* sym = ZBarcode_Create();
    sym->symbology = BARCODE_GS1_128;
    sym->input_mode = GS1_MODE;
    sym->scale = 2;
    const QByteArray b = dades.toLatin1();
    QString llegit;
    if (ZBarcode_Encode_and_Buffer(sym, reinterpret_cast<const unsigned char*>(b.constData()), int(b.size()), 0) < 5) {
        QImage img(sym->bitmap_width + 40, sym->bitmap_height + 40, QImage::Format_RGB32);
        img.fill(Qt::white);
        for (int y = 0; y < sym->bitmap_height; ++y)
            for (int x = 0; x < sym->bitmap_width; ++x) {
                const unsigned char* px = sym->bitmap + 3 * (y * sym->bitmap_width + x);
                img.setPixel(x + 20, y + 20, qRgb(px[0], px[1], px[2]));
            }
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("gs1.png"));
        if (img.save(png)) {
            QProcess z;
            z.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), png});
            if (z.waitForFinished(30000))
                llegit = QString::fromLatin1(z.readAllStandardOutput()).trimmed();
        }
    }
    ZBarcode_Delete(sym);
    return llegit;
}

class DocumentVenda : public VendaTPVProva {
protected:
    tVQTPC_Dades& m() { return *fDades; }
    QString T(const char* amount) { return MonedaAText(Mn(amount)); }
    // A price as the grid shows it, with the company's two price decimals.
    static QString P(Money preu)
    {
        QString t = MonedaAText(preu);
        const qsizetype coma = t.indexOf(u',');
        if (coma < 0)
            return t + QStringLiteral(",00");
        return t.leftJustified(coma + 3, u'0');
    }
    static QString P(const char* amount) { return P(Mn(amount)); }
};

// --- Pricing -----------------------------------------------------------------------------------

TEST_P(DocumentVenda, PriceAndDiscountByTariffTableZoneRoomAndCustomer)
{
    struct Cas {
        int client;
        const char* taula;
        const char* habitacio;
        tTipusDocumentTPV tipus;
        const char* codi;
        const char* tarifa;
        const char* preu;  // cell text; "·" stands for the lone blank of a missing value
        const char* dto;
    } casos[] = {
        {0, "", "", etdTPV_Ticket, "A1", "1", "12.1", ""},       // counter ticket: tariff 1 with VAT added
        {6, "", "", etdTPV_Ticket, "A1", "", "·", ""},           // customer without tariff: missing price
        {5, "", "", etdTPV_Ticket, "A1", "2", "·", "·"},         // null price 2 and discount: lone blanks
        {5, "", "", etdTPV_Ticket, "A2", "2", "4.4", "10"},
        {5, "", "", etdTPV_Factura, "A2", "2", "4", "10"},       // invoices keep the stored level
        {0, "5", "", etdTPV_Ticket, "A2", "2", "4.4", "10"},     // table without tariff: its zone's
        {5, "7", "", etdTPV_Ticket, "A1", "3", "10.89", "15"},   // table tariff 3, margin group 1
        {5, "9", "", etdTPV_Ticket, "A2", "2", "4.4", "10"},     // zone without tariff: the customer's
        {5, "5", "101", etdTPV_Ticket, "A1", "3", "10.89", "15"},  // a room overrides everything
        {0, "", "", etdTPV_Factura, "A1", "1", "10", ""},
        {0, "99", "", etdTPV_Ticket, "A1", "1", "12.1", ""},     // unknown table: the customer's tariff
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(testing::Message() << c.client << " table " << c.taula << " room " << c.habitacio << " "
                                        << c.codi);
        NouModel();
        m().DadesEmpresa.Numero = c.client;
        m().DadesEmpresa.TipusOperacio = c.tipus;
        m().pTaula = QString::fromLatin1(c.taula);
        m().pHabitacio = QString::fromLatin1(c.habitacio);
        EXPECT_EQ(m().VQRetornaNumeroTarifa(c.tipus == etdTPV_Ticket), QString::fromLatin1(c.tarifa));
        ASSERT_TRUE(Entra(0, QString::fromLatin1(c.codi)));
        auto cel = [](const char* t) {
            const QString s = QString::fromUtf8(t);
            return s == u"·" ? QStringLiteral(" ") : (s.isEmpty() ? s : P(TextAMonedaAmbPunt(s)));
        };
        EXPECT_EQ(Cel(m().kColTPVPreu, 0), cel(c.preu));
        EXPECT_EQ(Cel(m().kColTPVDTO, 0), QString::fromUtf8(c.dto) == u"·" ? QStringLiteral(" ") : QString::fromUtf8(c.dto));
    }
}

TEST_P(DocumentVenda, SpecialPricesTypedPricesAndDocumentTypeChanges)
{
    Executa("INSERT INTO KDAPE (Q_CODIGO,Q_NUM_CLI,Q_PRECIO,Q_DTO) VALUES ('A2',5,0,20)");
    Executa("INSERT INTO KDAPE (Q_CODIGO,Q_NUM_CLI,Q_PRECIO,Q_DTO) VALUES ('A3',5,0,0)");
    m().DadesEmpresa.Numero = 5;
    m().DadesEmpresa.TipusOperacio = etdTPV_Factura;
    ASSERT_TRUE(Entra(0, "A2"));
    EXPECT_EQ(Cel(m().kColTPVPreu, 0), P("4"));  // a special price of 0 with a discount: discount only
    EXPECT_EQ(Cel(m().kColTPVDTO, 0), "20");
    ASSERT_TRUE(Entra(1, "A3"));
    EXPECT_EQ(Cel(m().kColTPVPreu, 1), P("0"));  // 0 without discount: price 0
    // A price typed by the user survives re-pricing when the tariff gives 0.
    ASSERT_TRUE(Entra(2, "A1"));
    EXPECT_EQ(Cel(m().kColTPVPreu, 2), " ");
    ASSERT_TRUE(Valida(m().kColTPVPreu, 2, "7"));
    m().Recalcular_Ives_PreusUnit_Imports_Linies();
    EXPECT_EQ(Cel(m().kColTPVPreu, 2), T("7"));

    // Document type by table, zone and customer.
    struct Tipus {
        int client;
        const char* taula;
        tTipusDocumentTPV esperat;
    } tipus[] = {{5, "7", etdTPV_Factura}, {5, "9", etdTPV_Ticket}, {5, "5", etdTPV_Factura},
                 {0, "5", etdTPV_Ticket}, {0, "", etdTPV_Ticket}, {5, "", etdTPV_Factura}};
    for (const Tipus& t : tipus) {
        m().DadesEmpresa.Numero = t.client;
        m().pTaula = QString::fromLatin1(t.taula);
        EXPECT_EQ(m().VQRetornaTipusDocumentSegonsTaulaZonaClient(), t.esperat) << t.client << " " << t.taula;
    }

    // From ticket to invoice at level 1 without VAT: 12.10 at 21 % becomes 10.00, and back.
    NouModel();
    ASSERT_TRUE(Entra(0, "A1"));
    EXPECT_EQ(Cel(m().kColTPVPreu, 0), P("12.10"));
    m().DadesEmpresa.TipusOperacio = etdTPV_Factura;
    m().RecalculaSegonsCanviTipusDocument(etdTPV_Ticket);
    EXPECT_EQ(Cel(m().kColTPVPreu, 0), P("10"));
    EXPECT_EQ(Cel(m().kColTPVImport, 0), T("10"));
    m().DadesEmpresa.TipusOperacio = etdTPV_Ticket;
    m().RecalculaSegonsCanviTipusDocument(etdTPV_Factura);
    EXPECT_EQ(Cel(m().kColTPVPreu, 0), P("12.10"));
}

TEST_P(DocumentVenda, OpensWithRatesAndTheDefaultDocumentType)
{
    // The rates are there before the first footer refresh.
    EXPECT_EQ(m().NIvas[tpIva1], Mn("21"));
    EXPECT_EQ(m().NIvas[tpIva2], Mn("10"));
    EXPECT_EQ(m().fTipusDocumentPredefinit, etdTPV_Ticket);  // customer 0 bills tickets
    Executa("DELETE FROM KDCLI WHERE C_NUMERO=0");
    NouModel();
    EXPECT_EQ(m().fTipusDocumentPredefinit, etdTPV_Factura);
    // Caches: negative numbers find the same row; trimmed article codes; table and zone apart.
    EXPECT_TRUE(m().SincronitzaKDCLI(-5));
    EXPECT_EQ(m().CacheCLI.fBuscaValorOpcio("C_EMPRESA").toString(), "BAR PACO");
    EXPECT_TRUE(m().SincronitzaKDART("  A2 "));
    EXPECT_TRUE(m().SincronitzaKDART(""));
    EXPECT_FALSE(m().SincronitzaKDART("NOPE"));
    EXPECT_TRUE(m().SincronitzaKDMES_M(5));
    EXPECT_TRUE(m().SincronitzaKDMES_Z(1));
    EXPECT_EQ(m().CacheMES_M.fBuscaValorOpcio("M_TIPO_REG").toString(), "M");
    EXPECT_EQ(m().CacheMES_Z.fBuscaValorOpcio("M_TIPO_REG").toString(), "Z");
    tZ72Opcions mcb;
    EXPECT_TRUE(tVQTPC_B::SincronitzaKDMCB("  ", mcb));
    EXPECT_EQ(mcb.Count(), 0);
}

// --- Line entry ----------------------------------------------------------------------------

TEST_P(DocumentVenda, CodesOfEveryKind)
{
    struct Cas {
        const char* tecleig;
        bool valid;
        const char* codi;
        const char* iva;
        const char* preu;
    } casos[] = {
        {"A1", true, "A1", "1", "12.1"},
        {" a1 ", true, "A1", "1", "12.1"},         // trimmed and upper-cased
        {"REFPROV1", true, "A1", "1", "12.1"},     // supplier reference
        {"NOEXISTE", false, "", "", ""},
        {"0", true, "0", "1", ""},                 // free line
        {"A0", true, "A0", "0", "1"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.tecleig);
        NouModel();
        fAvisos = 0;
        EXPECT_EQ(Entra(0, QString::fromLatin1(c.tecleig)), c.valid);
        EXPECT_EQ(Cel(m().kColTPVCodi, 0), QString::fromLatin1(c.codi));
        EXPECT_EQ(Cel(m().kColTPVIVA, 0), QString::fromLatin1(c.iva));
        const QString preu = QString::fromLatin1(c.preu);
        EXPECT_EQ(Cel(m().kColTPVPreu, 0), preu.isEmpty() ? preu : P(TextAMonedaAmbPunt(preu)));
        if (c.valid) {
            EXPECT_EQ(Cel(m().kColTPVQuantitat, 0), "1");
            EXPECT_EQ(m().Acumulats.Suma, Mon(m().kColTPVImport, 0));
        } else {
            EXPECT_EQ(fAvisos, 1);
            EXPECT_TRUE(fReixa->EstaReixaBuida());
        }
    }
    // Re-validating the same code keeps a changed description and price.
    NouModel();
    ASSERT_TRUE(Entra(0, "A1"));
    fReixa->fSetCells(m().kColTPVDescripcio, 0, "ENTRECOT POCO HECHO");
    ASSERT_TRUE(Valida(m().kColTPVPreu, 0, "11"));
    ASSERT_TRUE(Entra(0, "A1"));
    EXPECT_EQ(Cel(m().kColTPVDescripcio, 0), "ENTRECOT POCO HECHO");
    EXPECT_EQ(Cel(m().kColTPVPreu, 0), "11");
}

TEST_P(DocumentVenda, RepeatedCodesAreMarkedNeverMerged)
{
    Executa("UPDATE KDINI SET I_PRG_CANT='S'");
    context.RefrescaValorsTaulaINI();
    NouModel(moNormalExecucio);
    ASSERT_TRUE(Entra(0, "A1"));
    ASSERT_TRUE(Entra(1, "A2"));
    fAvisos = 0;
    ASSERT_TRUE(Entra(2, "A1"));
    EXPECT_EQ(m().QuelmRowCodiRepetitBo, 0);
    EXPECT_EQ(m().QuelmRowCodiRepetit, 2);
    EXPECT_EQ(fAvisos, 1);
    EXPECT_EQ(fReixa->GetRowCount(), 3);
    // In the second-course block the search starts below the separator.
    fReixa->SetRowCount(5);
    ASSERT_TRUE(Entra(4, "A2"));
    EXPECT_EQ(m().LiniaCodiArticleRepetit(fReixa.get(), 4, "A2"), 1);
    ASSERT_TRUE(Entra(5, "A2"));
    EXPECT_EQ(m().QuelmRowCodiRepetitBo, 4);

    // A customer change re-prices every line (the document's totals are the caller's).
    NouModel();
    ASSERT_TRUE(Entra(0, "A2"));
    EXPECT_EQ(Cel(m().kColTPVPreu, 0), P("5.5"));
    m().DadesEmpresa.Numero = 5;
    m().RecalculaDocument();
    EXPECT_EQ(Cel(m().kColTPVPreu, 0), P("4.4"));
    EXPECT_EQ(Cel(m().kColTPVDTO, 0), "10");
    EXPECT_EQ(Mon(m().kColTPVImport, 0), Mn("3.96"));
}

TEST_P(DocumentVenda, VatColumnAndTheThreeBandLimit)
{
    ASSERT_TRUE(Entra(0, "A1"));
    struct Cas {
        const char* valor;
        bool valid;
        int missatge;
    } casos[] = {{"4", false, 39592}, {"-1", false, 39592}, {"7", false, 39592}, {"2", true, 0}, {"", true, 0}};
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.valor);
        fMissatges.clear();
        EXPECT_EQ(Valida(m().kColTPVIVA, 0, QString::fromLatin1(c.valor)), c.valid);
        EXPECT_EQ(fMissatges, c.missatge ? QList<int>{c.missatge} : QList<int>{});
    }
    EXPECT_EQ(Cel(m().kColTPVIVA, 0), "0");

    // Bands 1, 2 and 3 in use: a fourth one is refused for an article and changes nothing.
    NouModel();
    ASSERT_TRUE(Entra(0, "A1"));
    ASSERT_TRUE(Entra(1, "A2"));
    ASSERT_TRUE(Entra(2, "A3"));
    const Money total = m().Acumulats.Total;
    fMissatges.clear();
    EXPECT_FALSE(Entra(3, "A0"));
    EXPECT_EQ(fMissatges, QList<int>{39653});
    EXPECT_TRUE(fReixa->EstaFilaBuida(3));
    EXPECT_EQ(m().Acumulats.Total, total);
    EXPECT_EQ(m().IvasEnMatriu(), 3);

    // A free line that would be a fourth band takes the band of row 1 without a message.
    NouModel();
    ASSERT_TRUE(Entra(0, "A0"));
    ASSERT_TRUE(Entra(1, "A2"));
    ASSERT_TRUE(Entra(2, "A3"));
    fMissatges.clear();
    ASSERT_TRUE(Entra(3, "0"));
    EXPECT_EQ(Cel(m().kColTPVIVA, 3), "2");
    EXPECT_TRUE(fMissatges.isEmpty());
}

TEST_P(DocumentVenda, WeighedBarcodes)
{
    Executa("UPDATE KDINI SET I_PREF_IMP='20', I_DIG_C_13=5, I_DIG_I_13=5");
    context.RefrescaValorsTaulaINI();
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES "
            "('12345','JAMON',100,1,10,'')");
    struct Cas {
        const char* barra;
        const char* quantitat;
        const char* preu;
    } casos[] = {
        {"2012345024207", "2", "12.1"},  // 24.20 is two units of 12.10
        {"2012345025001", "1", "25"},    // not a multiple: one unit at the barcode amount
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.barra);
        NouModel();
        ASSERT_TRUE(Entra(0, QString::fromLatin1(c.barra)));
        EXPECT_EQ(Cel(m().kColTPVCodi, 0), "12345");
        EXPECT_EQ(Cel(m().kColTPVQuantitat, 0), MonedaAText(TextAMonedaAmbPunt(QString::fromLatin1(c.quantitat))));
        EXPECT_EQ(Cel(m().kColTPVPreu, 0), P(TextAMonedaAmbPunt(QString::fromLatin1(c.preu))));
    }
    // With no amount digits the barcode names a parked document: nothing is written.
    Executa("UPDATE KDINI SET I_DIG_I_13=0");
    context.RefrescaValorsTaulaINI();
    NouModel();
    int carregat = -1;
    m().OnCarregaDocumentAparcat = [&](int n) { carregat = n; };
    EXPECT_TRUE(Entra(0, "2000042"));
    EXPECT_EQ(carregat, 42);
    EXPECT_TRUE(fReixa->EstaReixaBuida());
}

TEST_P(DocumentVenda, ScannedGs1BarcodesCarryWeightAndPrice)
{
    Executa("UPDATE KDINI SET I_EAN128='S'");
    context.RefrescaValorsTaulaINI();
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES "
            "('8412345678905','MERLUZA',100,2,20,'')");
    struct Cas {
        const char* dades;
        bool valid;
        const char* quantitat;
        const char* preu;
    } casos[] = {
        {"[01]08412345678905[3302]001500[8005]001250", true, "15", "12.5"},  // the price takes the weight's decimals
        {"[01]08412345678905[3103]001500", false, "", ""},                 // no 8005: not decomposed
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.dades);
        const QString llegit = LlegeixGS1128(QString::fromLatin1(c.dades));
        ASSERT_FALSE(llegit.isEmpty());
        NouModel();
        m().BufferEAN = llegit;
        EXPECT_EQ(Entra(0, llegit), c.valid);
        EXPECT_TRUE(m().BufferEAN.isEmpty());
        if (!c.valid)
            continue;
        EXPECT_EQ(Cel(m().kColTPVCodi, 0), "8412345678905");
        EXPECT_EQ(Mon(m().kColTPVQuantitat, 0), Mn(c.quantitat));
        EXPECT_EQ(Mon(m().kColTPVPreu, 0), Mn(c.preu));
        EXPECT_EQ(Mon(m().kColTPVImport, 0), Mn("187.5"));
    }
    QString codi;
    Money pes, preu;
    tVQTPC_Dades::DescomposaEAN128("0108412345678905330200150080050012", codi, pes, preu);
    EXPECT_EQ(codi, "8412345678905");
    EXPECT_EQ(pes, Mn("15"));
}

TEST_P(DocumentVenda, QuantityScalesAndPromotionFreeUnits)
{
    Executa("UPDATE KDINI SET I_ART_BAR='S'");
    context.RefrescaValorsTaulaINI();
    Executa("INSERT INTO KDBAR (B_CODIGO,B_PV,B_CANTIDAD,B_PRECIO,B_DTO) VALUES ('A2',0,10,0,25)");
    NouModel();
    ASSERT_TRUE(Entra(0, "A2", "12"));
    EXPECT_EQ(Cel(m().kColTPVPreu, 0), P("5.5"));  // a scale price of 0 with a discount: discount only
    EXPECT_EQ(Cel(m().kColTPVDTO, 0), "25");
    EXPECT_EQ(Mon(m().kColTPVImport, 0), Mn("49.5"));

    // Three units for the price of two: 7 entered leaves 5 on the line and 2 free on their own.
    Executa("INSERT INTO KDPRM (O_NOMPRO,O_AMBITO,O_COD_ART,O_CANT_MIN,O_CANT_SC,O_CONFIRMA,O_CLAVE) "
            "VALUES ('3X2 PAN','A','A3',3,1,'N',0)");
    ASSERT_TRUE(Entra(1, "A3", "7"));
    EXPECT_EQ(m().DesplPromoExp, "2");
    EXPECT_EQ(Cel(m().kColTPVQuantitat, 1), "5");
    fReixa->SetRow(1);
    m().GestionaLiniesAddicionalsArticleEntrat();
    ASSERT_EQ(fReixa->GetRowCount(), 3);
    EXPECT_EQ(Cel(m().kColTPVCodi, 2), "A3");
    EXPECT_EQ(Cel(m().kColTPVQuantitat, 2), "2");
    EXPECT_EQ(Cel(m().kColTPVPreu, 2), "0");
    EXPECT_EQ(Mon(m().kColTPVImport, 2), Money());
    EXPECT_EQ(fReixa->GetRow(), 2);
    ComprovaInvariants("free units split off");
}

// --- Footer, margin and commission ------------------------------------------------------------

TEST_P(DocumentVenda, LineAmountsFooterMarginAndCommission)
{
    ASSERT_TRUE(Entra(0, "A1"));
    ASSERT_TRUE(Valida(m().kColTPVDTO, 0, "99"));
    EXPECT_EQ(Mon(m().kColTPVImport, 0), Money());
    EXPECT_EQ(Cel(m().kColTPVQuantitat, 0), "1");
    EXPECT_EQ(Mon(m().kColTPVImpBen, 0), Mn("-4"));  // cost still counts
    ASSERT_TRUE(Valida(m().kColTPVDTO, 0, "12,5"));
    EXPECT_EQ(Mon(m().kColTPVImport, 0), Mn("10.65"));  // 12.10 less 12 %

    // Tariff 5 takes the general discount off the line; tariff 1 leaves it to the totals.
    Executa("INSERT INTO KDCLI (C_NUMERO,C_SIS_FACT,C_TARIFA,C_CL_IVA) VALUES (7,2,5,'A')");
    for (const auto& [client, esperat] : {std::pair{7, "9"}, std::pair{0, "10"}}) {
        NouModel();
        m().DadesEmpresa.Numero = client;
        m().DadesEmpresa.TipusOperacio = etdTPV_Factura;
        m().DadesEmpresa.Dto = Mn("10");
        fReixa->fSetCells(m().kColTPVCodi, 0, "0");
        fReixa->fSetCells(m().kColTPVQuantitat, 0, "1");
        fReixa->fSetCells(m().kColTPVPreu, 0, "10");
        fReixa->fSetCells(m().kColTPVIVA, 0, "1");
        m().PosaImportLinea(fReixa.get(), 0);
        EXPECT_EQ(Mon(m().kColTPVImport, 0), Mn(esperat)) << client;
        m().PeuCalculaTotals();
        EXPECT_EQ(m().Acumulats.TotDto, client == 0 ? Mn("1") : Money()) << client;
        // A ticket's totals carry no general discount.
        m().DadesEmpresa.TipusOperacio = etdTPV_Ticket;
        m().PeuCalculaTotals();
        EXPECT_EQ(m().Acumulats.TotDto, Money());
    }

    // The plates footer splits units and decimals.
    struct Peu {
        const char* total;
        QString unitats, decimals;
    } peus[] = {{"12.57", "12,", "57"}, {"-0.50", "-0,", "50"}, {"1234.05", "1234,", "05"}, {"0", "", ""}};
    NouModel();
    m().EstilPeu = epPeuPlats;
    for (const Peu& p : peus) {
        m().Acumulats.Total = Mn(p.total);
        m().PeuPosaTotals();
        EXPECT_EQ(fPeu->Text("ImportTotal"), p.unitats) << p.total;
        EXPECT_EQ(fPeu->Text("ImportTotalDecimals"), p.decimals) << p.total;
    }
    m().EstilPeu = epPeuNormal;
    m().Acumulats.Total = Mn("1234.5");
    m().PeuPosaTotals();
    EXPECT_EQ(fPeu->Text("ImportTotal"), "1.234,50");
    m().PeuPosaTotalsEnBlanc();
    EXPECT_EQ(fPeu->Text("ImportTotal"), "");

    // A footer without a label the window needs says which.
    tVQPeuMemoria curt({QStringLiteral("Suma")});
    m().PeuReixa = &curt;
    try {
        m().PeuPosaTotals();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "No hay Control : ImportTotal");
    }
    // The keyboard window draws its own VAT columns from the totals.
    NouModel(moNormalExecucio);
    int dibuixat = 0;
    m().OnMostraTotalsPerIva = [&](tAcumulats& a, const tKDPercentatgesIVA& ivas, bool) {
        ++dibuixat;
        EXPECT_EQ(ivas[tpIva1], Mn("21"));
        EXPECT_EQ(a.Total, Mn("12.10"));
    };
    ASSERT_TRUE(Entra(0, "A1"));
    EXPECT_GE(dibuixat, 1);

    // A commission rate of 99.9 on kind 1 gives the whole net price.
    NouModel();
    m().pVenedorCambrerDocument = 3;
    ASSERT_TRUE(Entra(0, "A1", "2"));
    EXPECT_EQ(Mon(m().kColTPVImpCom, 0), Mn("20"));
    EXPECT_EQ(Mon(m().kColTPVImpBen, 0), Mn("12"));  // 2 x (10 - 4)
}

// --- Menus and combinations ----------------------------------------------------------------

TEST_P(DocumentVenda, CombinationsExpandAndFollowTheirQuantity)
{
    EXPECT_EQ(m().LlistaCombinats, QStringList{"COMBI"});
    EXPECT_EQ(m().LlistaCodiCompostBarrejes, QStringList{"MENU"});
    ASSERT_TRUE(Entra(0, "COMBI", "2"));
    ASSERT_EQ(fReixa->GetRowCount(), 3);
    EXPECT_EQ(Cel(m().kColTPVCodi, 1), "A2");
    EXPECT_EQ(Cel(m().kColTPVDescripcio, 1), "*VINO");
    EXPECT_EQ(Mon(m().kColTPVQuantitat, 1), Mn("1"));  // 0.5 x 2
    EXPECT_EQ(Mon(m().kColTPVQuantitat, 2), Mn("2"));
    EXPECT_EQ(Mon(m().kColTPVImpBen, 1), Mn("-1"));
    EXPECT_TRUE(m().EsLiniaComponentBarrejaoCombinat(1));
    // Expanding again reuses the unpriced component lines.
    fReixa->SetRow(0);
    m().ExpandeixArticleAmbDescomposicio("COMBI", Mn("2"));
    EXPECT_EQ(fReixa->GetRowCount(), 3);
    // A priced line in between makes it insert fresh rows.
    ASSERT_TRUE(Valida(m().kColTPVPreu, 1, "1"));
    fReixa->SetRow(0);
    m().ExpandeixArticleAmbDescomposicio("COMBI", Mn("2"));
    EXPECT_EQ(fReixa->GetRowCount(), 5);
    ComprovaInvariants("combination");
}

TEST_P(DocumentVenda, MenuSectionsQuantitiesAndAccumulatedPrices)
{
    EXPECT_FALSE(m().IniciaBarreja("A1"));
    ASSERT_TRUE(m().IniciaBarreja("MENU"));
    EXPECT_EQ(m().LiniesBarrejaATractar, (QStringList{"100NN", "200SS"}));
    EXPECT_EQ(m().LiniaBarrejaTractada, -1);
    EXPECT_FALSE(m().AnteriorSeccioRepetitivaBarreja());
    ASSERT_TRUE(m().SeguentSeccioRepetitivaBarreja());
    EXPECT_FALSE(m().AnteriorSeccioRepetitivaBarreja());
    EXPECT_EQ(m().LiniaBarrejaTractada, 0);
    EXPECT_FALSE(m().EsSeccioBarrejaAcumulaPreu());
    // The menu line and a first course (not accumulating: no price of its own).
    ASSERT_TRUE(Entra(0, "MENU"));
    ASSERT_TRUE(Entra(1, "A1"));
    EXPECT_EQ(Cel(m().kColTPVDescripcio, 1), "*ENTRECOT");
    EXPECT_EQ(Cel(m().kColTPVPreu, 1), "");
    // The drinks section accumulates price.
    ASSERT_TRUE(m().SeguentSeccioRepetitivaBarreja());
    EXPECT_TRUE(m().EsSeccioBarrejaRepetitiva());
    EXPECT_TRUE(m().EsSeccioBarrejaAcumulaPreu());
    ASSERT_TRUE(Entra(2, "A2"));
    EXPECT_EQ(Cel(m().kColTPVPreu, 2), P("5.5"));
    m().CancelaEstatBarreja();
    EXPECT_EQ(m().LiniaBarrejaTractada, -1);

    // Re-pricing keeps the menu's own price and puts the accumulating components on top.
    fReixa->fSetCells(m().kColTPVCodiCompost, 2, "MENU");
    ASSERT_TRUE(Valida(m().kColTPVQuantitat, 2, "2"));
    m().Recalcular_Ives_PreusUnit_Imports_Linies();
    EXPECT_EQ(Mon(m().kColTPVPreu, 0), Mn("23.10"));  // 12.10 + 2 x 5.50
    EXPECT_EQ(Cel(m().kColTPVPreu, 2), "");
    ComprovaInvariants("menu repriced");

    // The menu's quantity from 1 to 3 scales its components; a component at 0 stays 0.
    fReixa->fSetCells(m().kColTPVQuantitat, 1, "0");
    ASSERT_TRUE(Valida(m().kColTPVQuantitat, 0, "3"));
    EXPECT_EQ(Mon(m().kColTPVQuantitat, 1), Money());
    EXPECT_EQ(Mon(m().kColTPVQuantitat, 2), Mn("6"));

    // An accumulating component left at quantity 0 contributes nothing when its quantity changes.
    NouModel();
    ASSERT_TRUE(Entra(0, "MENU"));
    fReixa->SetRowCount(2);
    fReixa->fSetCells(m().kColTPVCodi, 1, "A2");
    fReixa->fSetCells(m().kColTPVDescripcio, 1, "*VINO");
    fReixa->fSetCells(m().kColTPVQuantitat, 1, "0");
    fReixa->fSetCells(m().kColTPVCodiCompost, 1, "MENU");
    fReixa->fSetCells(m().kColTPVPreuComponent, 1, "5");
    fReixa->fSetCells(m().kColTPVPreu, 0, "10");
    ASSERT_TRUE(Valida(m().kColTPVQuantitat, 1, "2"));
    EXPECT_EQ(Mon(m().kColTPVPreuComponent, 1), Money());
    EXPECT_EQ(Mon(m().kColTPVPreu, 0), Mn("5"));  // the old contribution of 5 is taken off
    EXPECT_EQ(Cel(m().kColTPVPreu, 1), "");
}

// --- Courses and waiter zones ----------------------------------------------------------------

TEST_P(DocumentVenda, DishesMoveBetweenCoursesOneUnitAtATime)
{
    ASSERT_TRUE(Entra(0, "A1", "3"));
    ASSERT_TRUE(Entra(1, "SUP", "3"));
    ASSERT_TRUE(m().EsLiniaSuplement(1));
    auto files = [&]() {
        QStringList r;
        for (int i = 0; i < fReixa->GetRowCount(); ++i)
            r << Cel(m().kColTPVCodi, i) + u'x' + Cel(m().kColTPVQuantitat, i);
        return r.join(u' ');
    };
    fReixa->SetRow(0);
    m().CanviarPlatPrimersSegons();
    EXPECT_EQ(files(), "A1x2 SUPx2 x A1x1 SUPx1");
    EXPECT_EQ(m().LiniaSeparacioPrimersSegons(), 2);
    ComprovaInvariants("first move");
    fReixa->SetRow(0);
    m().CanviarPlatPrimersSegons();
    EXPECT_EQ(files(), "A1x1 SUPx1 x A1x2 SUPx1");  // the match grows; its supplement keeps 1
    fReixa->SetRow(0);
    m().CanviarPlatPrimersSegons();
    EXPECT_EQ(files(), "A1x3 SUPx1");  // the first block is gone, its empty row too
    ComprovaInvariants("all moved");

    // Back from the second block to the first.
    NouModel();
    ASSERT_TRUE(Entra(0, "A2", "1"));
    fReixa->SetRowCount(3);
    ASSERT_TRUE(Entra(2, "A1", "2"));
    fReixa->SetRow(2);
    m().CanviarPlatPrimersSegons();
    EXPECT_EQ(files(), "A2x1 A1x1 x A1x1");

    // Jumping to the second courses makes the separator (and the entry row in the keyboard window).
    NouModel(moNormalExecucio);
    ASSERT_TRUE(Entra(0, "A1"));
    m().CanviarPosicioCursorPrimersSegons();
    EXPECT_EQ(fReixa->GetRowCount(), 3);
    EXPECT_EQ(fReixa->GetRow(), 2);
    EXPECT_EQ(m().LiniaSeparacioPrimersSegons(), 1);
    fReixa->SetRow(0);
    m().CanviarPosicioCursorPrimersSegons();
    EXPECT_EQ(fReixa->GetRow(), 2);
    m().CanviarPosicioCursorPrimersSegons();
    EXPECT_EQ(fReixa->GetRow(), 0);
}

TEST_P(DocumentVenda, WaiterZonesKeyByTheWholeWaiterNumber)
{
    m().VQTPVGuardaZonaASessioVenedorZona(12, 1);
    m().VQTPVGuardaZonaASessioVenedorZona(123, 4);
    m().VQTPVGuardaZonaASessioVenedorZona(1, 2);
    m().VQTPVGuardaZonaASessioVenedorZona(12, 3);
    EXPECT_EQ(m().VQTPVLlegeixZonaDeSessioVenedorZona(12), 3);
    EXPECT_EQ(m().VQTPVLlegeixZonaDeSessioVenedorZona(123), 4);
    EXPECT_EQ(m().VQTPVLlegeixZonaDeSessioVenedorZona(1), 2);
    EXPECT_EQ(m().VQTPVLlegeixZonaDeSessioVenedorZona(2), 0);
    EXPECT_EQ(m().VQTPVDonaZonaActiva("7", "12"), 2);
    EXPECT_EQ(m().VQTPVDonaZonaActiva(" ", "12"), 3);
    EXPECT_EQ(m().VQTPVDonaZonaActiva("77", ""), 0);
    EXPECT_EQ(m().VQTPVDonaZonaActiva("", ""), 0);
}

EMPRESA_PROVA_MOTORS(DocumentVenda);

}  // namespace
