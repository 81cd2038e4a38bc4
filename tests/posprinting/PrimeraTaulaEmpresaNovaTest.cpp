// The first table bill of a company made as the program makes one, untouched: the table's
// document is a ticket and the price typed in the article is what the customer pays, VAT inside,
// with its base and VAT shown on the bill.
#include "KD.Calc.Schema.ValorsInicials.h"
#include "KD.Defs.Funcions.h"
#include "Llistats.Motor.Document.h"
#include "PlanificadorCups.h"
#include "VQ.Defs.Restaurant.h"
#include "VQ.Impressio.TPV.h"
#include "VendaTPVProva.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

class PrimeraTaulaEmpresaNova : public VendaTPVProva {
protected:
    void SetUp() override
    {
        // Not the sale fixture's company: the new-company values as the program writes them.
        glob->OnInicialitzaTaulesEmpresa = &InicialitzaTaulesEmpresaKD;
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        SetLocalSeparators(u',', u'.');
        glob->SetPrograma(S("QUORVA"));
        glob->SetPrograma2B(S("VQ"));
        context.SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(13, 30)));
        ASSERT_TRUE(InstallaArxiuMasters());
        OnRegistraFuncionsAvaluador = &PreparaAvaluadorZ72;
        // What the first day adds: the bar's name, a section and the menu at 11,00 (VAT 10 %).
        Executa("UPDATE KDINI SET I_EMPRESA='CASA QUORVA'");
        context.RefrescaValorsTaulaINI();
        Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (100,'COMIDAS',1)");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES "
                "('M1','MENU DEL DIA',100,2,11,'')");
        NouModel();
    }
    void TearDown() override
    {
        OnRegistraFuncionsAvaluador = nullptr;
        VendaTPVProva::TearDown();
    }
};

TEST_P(PrimeraTaulaEmpresaNova, TheMenuTypedAt11ChargesThatWithItsVatInside)
{
    tVQTPC_Dades& m = *fDades;
    // Table 1, taken as the sale windows take a table: the kind of document the table gives.
    m.pTaula = S("1");
    m.DadesEmpresa.TipusOperacio = m.VQRetornaTipusDocumentSegonsTaulaZonaClient();
    EXPECT_EQ(m.DadesEmpresa.TipusOperacio, etdTPV_Ticket);
    ASSERT_TRUE(Entra(0, S("M1"), S("1")));
    m.PeuCalculaTotals();
    ComprovaInvariants("menu entered");
    // 11,00 on the line and charged; inside it, base 10,00 and VAT 1,00 at 10 %.
    EXPECT_EQ(Mon(m.kColTPVPreu, 0), Mn("11"));
    EXPECT_EQ(Mon(m.kColTPVImport, 0), Mn("11"));
    EXPECT_EQ(m.Acumulats.Total, Mn("11"));
    EXPECT_EQ(m.Acumulats.DesglosatIva[2].Base, Mn("10"));
    EXPECT_EQ(m.Acumulats.DesglosatIva[2].ImpIva, Mn("1"));
    m.SerFEstat(eTPC_Alta);
    m.FerGravaDocument(etOcupat, 1, 2);
    const int numCap = m.DocumentAparcat.Capcalera.V_NUM_CAP;
    EXPECT_EQ(Valor(QStringLiteral("SELECT V_TIP_DOC FROM KDTPV WHERE V_NUM_CAP=%1").arg(numCap)).toString().trimmed(), S("T"));
    EXPECT_EQ(VariantAMoneda(Valor(QStringLiteral("SELECT V_TOTAL FROM KDTPV WHERE V_NUM_CAP=%1").arg(numCap))), Mn("11"));

    // The bill the table is handed: the line at 11,00, the total 11,00 with VAT included, and the
    // base and VAT of its rate.
    QTemporaryDir dir;
    const QString fitxer = dir.filePath(S("compte.pdf"));
    {
        QFile f(fitxer);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        tZ72Opcions o;
        o.fPosaValorOpcio(S("canal"), S("TK"));
        o.fPosaValorOpcio(S("{num_cap}"), numCap);
        o.fPosaValorOpcio(S("{DesdeTPV}"), S("S"));
        o.fPosaValorOpcio(S("{NoMostrarMensajeNoHayDatos}"), S("S"));
        tZ72DestiLlista desti = tZ72DestiLlistaExporta;
        tZ72LISRDef::ExecutaDocument(ClasseLlista<tVQTPVImpressio>(), desti, o, nullptr, &f);
    }
    const QString text = PlanificadorCups::Eina(S("pdftotext"), {S("-layout"), fitxer, S("-")});
    EXPECT_TRUE(text.contains(S("CASA QUORVA"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(S("MENU DEL DIA\\s+1,00\\s+11,00\\s+11,00")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(S("TOTAL\\s+11,00")))) << text.toStdString();
    EXPECT_TRUE(text.contains(S("IVA incluido"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(S("10%\\s+10,00\\s+1,00")))) << text.toStdString();
    EXPECT_FALSE(text.contains(S("12,10"))) << text.toStdString();
}

EMPRESA_PROVA_MOTORS(PrimeraTaulaEmpresaNova);

}  // namespace
