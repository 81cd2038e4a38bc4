// The commercial report definitions on a company of each engine: the questions and the format their
// answers choose, the date the VAT book proposes for a series, the customer card asked from the
// customer window, answers that cannot be used (a message, nothing printed), the groups' fixed
// reports, and runs by class to a PDF as the report dialog starts them.
#include "EmpresaProva.h"
#include "KD.Informes.Fiscalitat.h"
#include "KD.Llistes.Clients.Fixes.h"
#include "KD.Llistes.Clients.h"
#include "RespostesMissatges.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "Z72.Util.DataResposta.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

using empresaprova::EmpresaProva;

namespace {

class DefinicionsLlistes : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        // The program's own texts, interface and reports.
        ASSERT_TRUE(InstallaIdiomes(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
        glob->SetDataUsuari(QDateTime(QDate(2026, 10, 20), QTime(0, 0)));
        Executa("UPDATE KDINI SET I_EJERCIC='2026', I_IVA1=21, I_IVA_CAJA='N'");
        context.RefrescaValorsTaulaINI();
        RegistraInformesFiscalitat();
        RegistraLlistesClients();
        CreaVenedorZero();
        Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (0, '')");
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NOM_FIS, C_FOR_PAGO, C_TARIFA, C_CL_IVA) VALUES "
                "(1, 'BAR UNO', 'BAR UNO SL', '0303030', 1, 'G')");
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NOM_FIS) VALUES (2, 'CAFE DOS', '')");
        Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,F_NUM_CLI,F_NOM_CLPR,F_B_IMPO1,F_T_IVA1,"
                "F_IMP_IVA1,F_TOTAL,F_FOR_PAGO) VALUES ('C','B',4,:d,:d,1,'BAR UNO',100,21,21,121,'0100000')",
                {{"d", QDate(2026, 6, 30)}});
    }
    template <class T>
    tZ72Opcions Respostes(T& def, const tZ72Opcions& constants, QWidget& panell)
    {
        panell.resize(640, 480);
        def.ConstrueixFormulari(&panell, constants);
        return def.ConstrueixOpcionsDialeg(&panell, def.CarregaDefinicioPreguntes(constants));
    }
    // Runs the definition by class to a PDF; the PDF's text, or "-" when nothing was printed.
    template <class T>
    QString ExecutaAPdf(tZ72Opcions opcions)
    {
        opcions.fPosaValorOpcio(U("{NoMostrarMensajeNoHayDatos}"), U("S"));
        const QString pdf = dir.filePath(QStringLiteral("def%1.pdf").arg(++n));
        {
            QFile f(pdf);
            if (!f.open(QIODevice::WriteOnly))
                return {};
            tZ72DestiLlista desti = tZ72DestiLlistaExporta;
            tZ72LISRDef::ExecutaDocument(ClasseLlista<T>(), desti, opcions, nullptr, &f);
        }
        if (opcions.fBuscaValorOpcio(U("{Listado_No_Ha_Impreso}")).toString() == u"S" || QFileInfo(pdf).size() == 0)
            return U("-");
        QProcess pr;
        pr.start(U("pdftotext"), {U("-layout"), pdf, U("-")});
        pr.waitForFinished(30000);
        return QString::fromUtf8(pr.readAllStandardOutput());
    }
    QTemporaryDir dir;
    int n = 0;
};

TEST_P(DefinicionsLlistes, TheVatBookAsksProposesAndPrints)
{
    TKDDVIVF def;
    QWidget panell;
    tZ72Opcions o = Respostes(def, {}, panell);
    EXPECT_EQ(o.fBuscaValorOpcio(U("NombreDocumento")).toString(), U("KDDVIV01"));
    EXPECT_EQ(DataDeResposta(o.fBuscaValorOpcio(U("Fecha_Inicial"))), QDate(2026, 1, 1));
    EXPECT_EQ(DataDeResposta(o.fBuscaValorOpcio(U("Fecha_Final"))), QDate(2026, 10, 20));
    // A series proposes the date of its last invoice; "V" the working date.
    for (const auto& [serie, data] : {std::pair{"B", "30/06/26"}, std::pair{"V", "20/10/26"}, std::pair{"Q", "20/10/26"}}) {
        tZ72Opcions r, canvis;
        r.fPosaValorOpcio(U("Serie"), U(serie));
        QWidget control;
        control.setObjectName(U("Serie"));
        QString m;
        EXPECT_TRUE(def.NotificacioCanviPregunta(&control, &context, m, canvis, r));
        EXPECT_EQ(canvis.fBuscaValorOpcio(U("Fecha_Final")).toString(), U(data)) << serie;
    }
    const QString text = ExecutaAPdf<TKDDVIVF>(o);
    EXPECT_TRUE(text.contains(U("BAR UNO SL"))) << text.toStdString();
    // An unreadable date: a message, nothing printed.
    RespostesMissatges respostes({U("Aceptar")});
    o.fPosaValorOpcio(U("Fecha_Inicial"), U("45/13/26"));
    EXPECT_EQ(ExecutaAPdf<TKDDVIVF>(o), U("-"));
    ASSERT_EQ(respostes.Textos.size(), 1);
    EXPECT_TRUE(respostes.Textos[0].contains(U("fecha inicial"))) << respostes.Textos[0].toStdString();
}

TEST_P(DefinicionsLlistes, CustomerListsFromTheGroupAndTheCardFromTheWindow)
{
    // The group lists the three fixed reports, the card as this product's class.
    TKDClientesListasDEFF grup;
    QStringList classes;
    for (const tZ72DefLlistaFixa& f : grup.DefineixArrayLlistesFixes())
        classes << f.Classe;
    EXPECT_EQ(classes, (QStringList{U("TKDCLLGF"), GLOB().Programa2B() == u"VQ" ? U("TVQCLFXF") : U("TKDCLFXF"), U("TKDCLETF")}));
    TKDFiscalidadInformesDEFF fiscal;
    ASSERT_EQ(fiscal.DefineixArrayLlistesFixes().size(), 1);
    EXPECT_EQ(fiscal.DefineixPropietatsGrupLlistes().NumTagMenu, 21090);

    // The list: the third item of "Datos" prints KDCLLG04.
    {
        TKDCLLGF def;
        QWidget panell;
        tZ72Opcions o = Respostes(def, {}, panell);
        EXPECT_EQ(o.fBuscaValorOpcio(U("NombreDocumento")).toString(), U("KDCLLG01"));
        const QString text = ExecutaAPdf<TKDCLLGF>(o);
        EXPECT_TRUE(text.contains(U("BAR UNO SL"))) << text.toStdString();
        EXPECT_TRUE(text.contains(U("CAFE DOS")));
    }
    // The card from the customer window asks nothing and prints exactly that customer.
    {
        const tZ72Opcions c = OpcionsFitxaClient(U("2"), U("CAFE DOS"));
        TVQCLFXF def;
        QWidget panell;
        const tZ72Opcions o = Respostes(def, c, panell);
        EXPECT_EQ(o.fBuscaValorOpcio(U("Numero_Primer_Cliente")).toString(), U("2"));
        EXPECT_EQ(o.fBuscaValorOpcio(U("Numero_Ultimo_Cliente")).toString(), U("2"));
        EXPECT_EQ(o.fBuscaValorOpcio(U("{PreviewBotonDefinirListaDesactivado}")).toString(), U("S"));
        EXPECT_TRUE(o.fBuscaValorOpcio(U("NombreDocumento")).toString().endsWith(U("CLFX01")));
        const QString text = ExecutaAPdf<TVQCLFXF>(o);
        EXPECT_TRUE(text.contains(U("CAFE DOS"))) << text.toStdString();
        EXPECT_FALSE(text.contains(U("BAR UNO")));
    }
    // A first customer after the last: a message, nothing printed.
    {
        TKDCLETF def;
        QWidget panell;
        tZ72Opcions o = Respostes(def, {}, panell);
        EXPECT_EQ(o.fBuscaValorOpcio(U("NombreDocumento")).toString(), U("KDCLET01"));
        o.fPosaValorOpcio(U("Orden"), U("C_NUMERO"));
        o.fPosaValorOpcio(U("Numero_Primer_Cliente"), U("2"));
        o.fPosaValorOpcio(U("Numero_Ultimo_Cliente"), U("1"));
        RespostesMissatges respostes({U("Aceptar")});
        EXPECT_EQ(ExecutaAPdf<TKDCLETF>(o), U("-"));
        ASSERT_EQ(respostes.Textos.size(), 1);
        EXPECT_TRUE(respostes.Textos[0].contains(U("posterior")));
    }
}

EMPRESA_PROVA_MOTORS(DefinicionsLlistes);

}  // namespace
