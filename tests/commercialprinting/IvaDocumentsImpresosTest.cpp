// The VAT a printed invoice and its Facturae file carry is the VAT its header holds, on every
// engine: a table of invoices (VAT types 1 and 3, 2 and 3, 3 alone, a price level with VAT, a
// surcharge, a general discount, both together) printed with the shipped invoice layout and read
// back with pdftotext, then written as Facturae, validated against the official schema and added
// up by the format's own arithmetic.
#include "EmpresaImpressio.h"
#include "FacturaeComuns.h"
#include "PlanificadorCups.h"
#include "Z72.Util.Hooks.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using facturaeprova::ErrorsEsquema;
using facturaeprova::XPath;

namespace {

struct Linia {
    int Tipus;
    const char* Preu;
    int DtoGen = 0;
};
struct Banda {
    const char* Base;
    const char* TIva;
    const char* TRe;
    const char* Impost;  // VAT and surcharge together, as the header keeps them
};
struct Cas {
    const char* Nom;
    int Client;
    std::vector<Linia> Linies;
    std::vector<Banda> Bandes;
    const char* Dte;    // the header's discount amount
    const char* Total;
    // What the printed page holds: one row per band "base rate VAT [rate surcharge]", and the total.
    std::vector<const char*> Files;
    const char* Brut;   // Facturae gross amount
    const char* Impostos;  // Facturae taxes output
};

class IvaDocumentsImpresos : public EmpresaImpressio {
protected:
    void SetUp() override
    {
        EmpresaImpressio::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Executa("UPDATE KDINI SET I_EMPRESA='QUORVA PRUEBAS SL', I_NIF='B12345678', I_DOMICIL='CALLE MAYOR 1', "
                "I_NIF_IMP='B12345678', I_DOM_IMP='CALLE MAYOR 1', I_LOCALID='46001 VALENCIA', I_DEC_MON=2, I_DEC_PREC=2, I_IVA1=21, I_IVA2=10, I_IVA3=4, I_RE1=5.2, "
                "I_RE2=1.4, I_RE3=0.5, I_IVA_INC='N', I_IVA_INC2='S', I_IVA_INC3='N', I_FACT_TIC='', I_DEP_EMB='', "
                "I_DEP_TRA='', I_DEP_SUP=''");
        context.RefrescaValorsTaulaINI();
        CreaVenedorZero();
        // A customer of the general regime, one on a price level with VAT, one with surcharge.
        for (const auto& [num, nom, tarifa, classe] :
             {std::tuple{7, "CLIENTE GENERAL SL", 1, "G"}, std::tuple{8, "CLIENTE IVA INCLUIDO SL", 2, "G"},
              std::tuple{9, "CLIENTE RECARGO SL", 1, "R"}})
            Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_DOMICIL,C_LOCALID,C_NIF,C_TARIFA,C_CL_IVA,C_RIESGO,"
                    "C_IMPAGADO,C_COPIAS,C_SIS_FACT,C_CODPAIS,C_RET_IRPF) VALUES (:n,:e,'PASEO DEL PRADO 3',"
                    "'28014 MADRID','B87654321',:t,:c,0,0,0,0,'E',0)",
                    {{"n", num}, {"e", U(nom)}, {"t", tarifa}, {"c", U(classe)}});
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP) VALUES ('ART','Articulo')");
    }
    void Factura(int numero, const Cas& c)
    {
        const QDate data(2026, 3, 2);
        int l = 0;
        for (const Linia& x : c.Linies)
            Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_NUM_ALB,L_LINEA,L_FECH_DOC,L_ST_STOCK,L_CODIGO,"
                    "L_DESCRIP,L_NUM_CLI,L_CANTIDAD,L_P_UNIT,L_DTO,L_DTO_GEN,L_DTO_PP,L_TIPO_IVA,L_IMP_BEN,L_IMP_COM,"
                    "L_FOR_PAGO) VALUES ('C3','A',:n,:n,:l,:f,0,'ART','PLATO',:cli,1,:p,0,:g,0,:t,0,0,'00000')",
                    {{"n", numero}, {"l", ++l}, {"f", data}, {"cli", c.Client}, {"p", U(x.Preu).toDouble()},
                     {"g", x.DtoGen}, {"t", x.Tipus}});
        QVariantMap v{{"n", numero}, {"f", data}, {"cli", c.Client}, {"t", U(c.Total).toDouble()},
                      {"d", U(c.Dte).toDouble()}};
        Money iva;
        for (size_t b = 0; b < 3; ++b) {
            const QString k = QString::number(b + 1);
            const bool hi = b < c.Bandes.size();
            v.insert(U("b") + k, hi ? U(c.Bandes[b].Base).toDouble() : 0.0);
            v.insert(U("ti") + k, hi ? U(c.Bandes[b].TIva).toDouble() : 0.0);
            v.insert(U("tr") + k, hi ? U(c.Bandes[b].TRe).toDouble() : 0.0);
            v.insert(U("i") + k, hi ? U(c.Bandes[b].Impost).toDouble() : 0.0);
            if (hi)
                iva += TextAMonedaAmbPunt(U(c.Bandes[b].Impost));
        }
        v.insert(U("iva"), iva.toDouble());
        Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_NOM_CLPR,F_DOM_CLPR,F_LOC_CLPR,"
                "F_NIF_CLPR,F_B_IMPO1,F_T_IVA1,F_T_RE1,F_IMP_IVA1,F_B_IMPO2,F_T_IVA2,F_T_RE2,F_IMP_IVA2,F_B_IMPO3,"
                "F_T_IVA3,F_T_RE3,F_IMP_IVA3,F_IMP_IVA,F_IMP_DTO,F_T_IRPF,F_RET_IRPF,F_TOTAL) VALUES "
                "('C','A',:n,:f,:cli,'CLIENTE','PASEO DEL PRADO 3','28014 MADRID','B87654321',:b1,:ti1,:tr1,:i1,"
                ":b2,:ti2,:tr2,:i2,:b3,:ti3,:tr3,:i3,:iva,:d,0,0,:t)",
                v);
        Executa("INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_IMP_REC,R_VEN_REC,R_REM_BCO,"
                "R_IBAN_BCO) VALUES ('A',:n,:f,1,:cli,:t,:v,'','ES9121000418450200051332')",
                {{"n", numero}, {"f", data}, {"cli", c.Client}, {"t", U(c.Total).toDouble()}, {"v", QDate(2026, 4, 2)}});
    }
    bool Imprimeix(int numero, const QString& fitxer, tLLTipusDestiImpressio tipus)
    {
        tZ72Opcions o;
        o.fPosaValorOpcio(U("canal"), U("C3"));
        o.fPosaValorOpcio(U("serie"), U("A"));
        o.fPosaValorOpcio(U("numerodocumento"), numero);
        o.fPosaValorOpcio(U("{NombreFicheroExportacion}"), fitxer);
        o.fPosaValorOpcio(U("{TipoExportacion}"), int(tipus));
        o.fPosaValorOpcio(U("{NoMostrarMensajeNoHayDatos}"), U("S"));
        return ImprimeixDocumentComercial(tZ72DestiLlistaExporta, o);
    }
    QTemporaryDir dir;
};

Money Mn(const QString& t) { return TextAMonedaAmbPunt(t.trimmed().isEmpty() ? U("0") : t.trimmed()); }

TEST_P(IvaDocumentsImpresos, InvoicesPrintAndFileTheVatTheirHeaderHolds)
{
    const Cas casos[] = {
        {"tipos 1 y 3", 7, {{1, "100"}, {3, "100"}}, {{"100", "21", "0", "21"}, {"100", "4", "0", "4"}}, "0", "225",
         {"100,00 21% 21,00", "100,00 4% 4,00"}, "200.00", "25.00"},
        {"tipos 2 y 3", 7, {{2, "100"}, {3, "100"}}, {{"100", "10", "0", "10"}, {"100", "4", "0", "4"}}, "0", "214",
         {"100,00 10% 10,00", "100,00 4% 4,00"}, "200.00", "14.00"},
        {"tipo 3 solo", 7, {{3, "50"}}, {{"50", "4", "0", "2"}}, "0", "52", {"50,00 4% 2,00"}, "50.00", "2.00"},
        {"nivel con IVA", 8, {{1, "100"}}, {{"100", "21", "0", "21"}}, "0", "121", {"100,00 21% 21,00"}, "100.00",
         "21.00"},
        {"recargo", 9, {{1, "100"}}, {{"100", "21", "5.2", "26.2"}}, "0", "126.2", {"100,00 21% 21,00 5,2% 5,20"},
         "100.00", "26.20"},
        {"descuento general", 7, {{1, "100", 10}}, {{"90", "21", "0", "18.9"}}, "10", "108.9", {"90,00 21% 18,90"},
         "100.00", "18.90"},
        // Surcharge and a general discount together, over two bands: 100.00 at 21 % and 50.00 at 10 %,
        // 10 % off each, then VAT and its surcharge on what is left.
        {"recargo y descuento general", 9, {{1, "100", 10}, {2, "50", 10}},
         {{"90", "21", "5.2", "23.58"}, {"45", "10", "1.4", "5.13"}}, "15", "163.71",
         {"90,00 21% 18,90 5,2% 4,68", "45,00 10% 4,50 1,4% 0,63"}, "150.00", "28.71"},
    };
    int numero = 0;
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.Nom);
        Factura(++numero, c);
        // The printed invoice: each band's base, rate and VAT, and the total.
        const QString pdf = dir.filePath(QStringLiteral("f%1.pdf").arg(numero));
        ASSERT_TRUE(Imprimeix(numero, pdf, tLLTDIExportPDF));
        const QString text = PlanificadorCups::Eina(U("pdftotext"), {U("-layout"), pdf, U("-")});
        const QString pla = text.simplified();
        for (const char* fila : c.Files)
            EXPECT_TRUE(pla.contains(U(fila))) << fila << "\n" << text.toStdString();
        const QString total = QString::number(U(c.Total).toDouble(), 'f', 2).replace(u'.', u',');
        EXPECT_TRUE(pla.contains(U("TOTAL ") + total)) << total.toStdString() << "\n" << text.toStdString();
        for (const char* t : {"QUORVA PRUEBAS SL", "NIF B12345678", "CALLE MAYOR 1", "PASEO DEL PRADO 3", "NIF B87654321",
                              "Factura A"})
            EXPECT_TRUE(pla.contains(U(t))) << t << "\n" << text.toStdString();
        EXPECT_TRUE(pla.contains(U("ART PLATO"))) << text.toStdString();

        // The same invoice as Facturae: valid, its taxes those of the header, and its totals adding up.
        const QString xml = dir.filePath(QStringLiteral("f%1.xsig").arg(numero));
        ASSERT_TRUE(Imprimeix(numero, xml, tLLTDIExportFacturae32));
        EXPECT_EQ(ErrorsEsquema(xml), QString());
        auto valor = [&](const char* camp) {
            return Mn(XPath(xml, U("string(//InvoiceTotals/") + U(camp) + U(")")));
        };
        const Money brut = valor("TotalGrossAmount"), dtes = valor("TotalGeneralDiscounts"),
                    carrecs = valor("TotalGeneralSurcharges"), abans = valor("TotalGrossAmountBeforeTaxes"),
                    impostos = valor("TotalTaxOutputs"), retinguts = valor("TotalTaxesWithheld"),
                    total2 = valor("InvoiceTotal");
        EXPECT_EQ(brut, Mn(U(c.Brut)));
        EXPECT_EQ(impostos, Mn(U(c.Impostos)));
        EXPECT_EQ(brut - dtes + carrecs, abans);
        EXPECT_EQ(abans + impostos - retinguts, total2);
        EXPECT_EQ(total2, Mn(U(c.Total)));
        // The tax lines add up to the taxes output.
        Money linies;
        const int n = XPath(xml, U("count(//Invoice/TaxesOutputs/Tax)")).toInt();
        for (int i = 1; i <= n; ++i) {
            const QString t = QStringLiteral("//Invoice/TaxesOutputs/Tax[%1]/").arg(i);
            linies += Mn(XPath(xml, U("string(") + t + U("TaxAmount/TotalAmount)"))) +
                      Mn(XPath(xml, U("string(") + t + U("EquivalenceSurchargeAmount/TotalAmount)")));
        }
        EXPECT_EQ(linies, impostos);
    }
}

// An invoice of a company that lacks its own tax id or address (on both pages of the initial data)
// is neither printed nor written as Facturae: the user is told what is missing.
TEST_P(IvaDocumentsImpresos, AnInvoiceOfACompanyWithoutItsTaxIdOrAddressIsRefused)
{
    Factura(1, Cas{"", 7, {{1, "100"}}, {{"100", "21", "0", "21"}}, "0", "121", {}, "100.00", "21.00"});
    QStringList avisos;
    SetWarningHandler([&avisos](const QString& text, const QString&) { avisos << text; });
    const struct {
        const char* Nom;
        const char* Nif;
        const char* NifImp;
        const char* Domicil;
        const char* DomImp;
        const char* Falta;  // the start of the message; empty: printed
    } casos[] = {
        {"nothing", "", "", "", "", "Faltan el NIF y el domicilio de la empresa"},
        {"no tax id", "", "", "CALLE MAYOR 1", "CALLE MAYOR 1", "Falta el NIF de la empresa"},
        {"no address", "B12345678", "B12345678", " ", "", "Falta el domicilio de la empresa"},
        {"both pages", "B12345678", "B12345678", "CALLE MAYOR 1", "CALLE MAYOR 1", ""},
        // Saving the initial data fills the other page (a company changed outside the window may
        // still hold one page only): either page's value lets the invoice print.
        {"the first page only", "", "B12345678", "", "CALLE MAYOR 1", ""},
        {"the documents page only", "B12345678", "", "CALLE MAYOR 1", "", ""},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nom);
        Executa("UPDATE KDINI SET I_NIF=:n, I_NIF_IMP=:ni, I_DOMICIL=:d, I_DOM_IMP=:di",
                {{"n", U(c.Nif)}, {"ni", U(c.NifImp)}, {"d", U(c.Domicil)}, {"di", U(c.DomImp)}});
        context.RefrescaValorsTaulaINI();
        const bool refusat = *c.Falta != '\0';
        const bool duesPagines = *c.Nif != '\0' && *c.NifImp != '\0';
        for (const tLLTipusDestiImpressio tipus : {tLLTDIExportPDF, tLLTDIExportFacturae32}) {
            if (!refusat && !duesPagines && tipus != tLLTDIExportPDF)
                continue;  // the Facturae file states the first page's values only
            avisos.clear();
            const QString fitxer = dir.filePath(QStringLiteral("sense-nif%1.%2").arg(++n).arg(
                tipus == tLLTDIExportPDF ? U("pdf") : U("xsig")));
            EXPECT_EQ(Imprimeix(1, fitxer, tipus), !refusat) << int(tipus);
            if (refusat) {
                EXPECT_FALSE(QFile::exists(fitxer)) << int(tipus);
                ASSERT_EQ(avisos.size(), 1) << int(tipus);
                EXPECT_TRUE(avisos.first().startsWith(U(c.Falta))) << avisos.first().toStdString();
                EXPECT_TRUE(avisos.first().contains(U("Datos Iniciales"))) << avisos.first().toStdString();
            } else {
                EXPECT_TRUE(QFile::exists(fitxer)) << int(tipus);
                EXPECT_TRUE(avisos.isEmpty()) << avisos.join(U(" | ")).toStdString();
            }
        }
    }
    SetWarningHandler(nullptr);
}

// The shipped delivery note prints whom it is for, and its prices, VAT and total only for a
// customer whose delivery notes are valued.
TEST_P(IvaDocumentsImpresos, TheDeliveryNotePrintsItsCustomer)
{
    Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_NUM_ALB,L_LINEA,L_FECH_DOC,L_ST_STOCK,L_CODIGO,L_DESCRIP,"
            "L_NUM_CLI,L_CANTIDAD,L_P_UNIT,L_DTO,L_DTO_GEN,L_DTO_PP,L_TIPO_IVA,L_IMP_BEN,L_IMP_COM,L_FOR_PAGO) VALUES "
            "('C2','A',4,4,1,:f,0,'ART','CAJA DE VINO',7,2,30,0,0,0,2,0,0,'00000')",
            {{"f", QDate(2026, 3, 2)}});
    for (const char* valorat : {"S", "N"}) {
        SCOPED_TRACE(valorat);
        Executa("UPDATE KDCLI SET C_ALB_VAL=:v WHERE C_NUMERO=7", {{"v", U(valorat)}});
        const QString pdf = dir.filePath(QStringLiteral("a%1.pdf").arg(U(valorat)));
        tZ72Opcions o;
        o.fPosaValorOpcio(U("canal"), U("C2"));
        o.fPosaValorOpcio(U("serie"), U("A"));
        o.fPosaValorOpcio(U("numerodocumento"), 4);
        o.fPosaValorOpcio(U("{NombreFicheroExportacion}"), pdf);
        o.fPosaValorOpcio(U("{TipoExportacion}"), int(tLLTDIExportPDF));
        o.fPosaValorOpcio(U("{NoMostrarMensajeNoHayDatos}"), U("S"));
        ASSERT_TRUE(ImprimeixDocumentComercial(tZ72DestiLlistaExporta, o));
        const QString text = PlanificadorCups::Eina(U("pdftotext"), {U("-layout"), pdf, U("-")});
        const QString pla = text.simplified();
        for (const char* t : {"CLIENTE GENERAL SL", "PASEO DEL PRADO 3", "28014 MADRID", "NIF B87654321", "Albaran A4",
                              "ART CAJA DE VINO 2,00", "QUORVA PRUEBAS SL"})
            EXPECT_TRUE(pla.contains(U(t))) << t << "\n" << text.toStdString();
        // 2 x 30.00 at 10 %: 60.00 and 6.00 of VAT, 66.00.
        EXPECT_EQ(pla.contains(U("60,00 10% 6,00")), *valorat == 'S') << text.toStdString();
        EXPECT_EQ(pla.contains(U("TOTAL 66,00")), *valorat == 'S') << text.toStdString();
    }
}

}  // namespace

EMPRESA_PROVA_MOTORS(IvaDocumentsImpresos);
