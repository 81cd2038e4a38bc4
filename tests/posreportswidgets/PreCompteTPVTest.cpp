// The pre-bill of the keyboard sale window: the options it hands the document print with a format
// for a ticket, a delivery note and an invoice (numbers from the company's counters and the last
// invoice of the series, wrapping at 1,000,000), the user's printer, tray and the customer's
// language, the format an answer names, and the open document printed to a PDF and read back.
#include "EmpresaProva.h"
#include "Llistats.Motor.Document.h"
#include "VQ.Defs.Restaurant.h"
#include "VQ.Impressio.TPV.h"
#include "VQ.Informes.TPV.h"
#include "VQ.Informes.TPVFXF_B.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using empresaprova::EmpresaProva;

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }
QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(S(nom)).toString(); }

class PreCompteTPV : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        glob->SetPrograma(S("QUORVA"));
    }
    void TearDown() override
    {
        OnRegistraFuncionsAvaluador = nullptr;
        EmpresaProva::TearDown();
    }
    void Empresa(qint64 tiquet, qint64 albara, const char* factTic, const char* serie)
    {
        Executa(S("UPDATE KDINI SET I_N_TICKET=:t, I_N_ALBAR=:a, I_FACT_TIC=:f, I_SER_FACT=:s"),
                {{S("t"), tiquet}, {S("a"), albara}, {S("f"), S(factTic)}, {S("s"), S(serie)}});
        context.RefrescaValorsTaulaINI();
    }
    void Factura(const char* serie, int numero)
    {
        Executa(S("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_STATUS) VALUES ('C',:s,:n,2)"),
                {{S("s"), S(serie)}, {S("n"), numero}});
    }
    void Usuari(const char* camp, const QString& valor)
    {
        ASSERT_TRUE(context.ConnexioComu().ExecSQL(QStringLiteral("UPDATE USUARIOS SET %1=:v WHERE U_CODIGO='X'").arg(S(camp)),
                                                   {{S("v"), valor}}));
        ASSERT_TRUE(context.fOmpleValorsTaulaUSU(S("X")));
    }
    static tVQDocumentPreCompte Document(tTipusDocumentTPV tipus, const char* serie = "B")
    {
        tVQDocumentPreCompte d;
        d.Tipus = tipus;
        d.NumCap = 17;
        d.Client = 430;
        d.Cambrer = S(" 3 ");
        d.NomClient = S(" BAR PEPE ");
        d.SerieFactura = S(serie);
        d.NomDocument = tipus == etdTPV_Ticket ? S("Ticket") : tipus == etdTPV_Albara ? S("Albarán") : S("Factura");
        d.Color = 0x800080;
        d.Caption = S("Punto de venta");
        return d;
    }
};

TEST(PreCompteFormat, AnAnswerNamesTheStoredFormat)
{
    const struct {
        const char* Formato;
        const char* Forcat;
    } casos[] = {
        {"FVETKMIO", "KD_FMT_VETKMIO"},  // a user's modified format of the group
        {"MVETK01", "MVETK01"},          // a master: the print layer reads it as KDVETK01
        {"", ""},                        // nothing chosen: the user's format of the channel
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatForcatPreCompte(S(c.Formato)), S(c.Forcat)) << c.Formato;
    EXPECT_EQ(CanalPreCompte(etdTPV_Ticket), S("TK_PARK"));
    EXPECT_EQ(CanalPreCompte(etdTPV_Albara), S("C2"));
    EXPECT_EQ(CanalPreCompte(etdTPV_Factura), S("C3"));
    EXPECT_EQ(SeguentNumeroDocumentTPV(0), 1);
    EXPECT_EQ(SeguentNumeroDocumentTPV(999998), 999999);
    EXPECT_EQ(SeguentNumeroDocumentTPV(999999), 1);
}

TEST_P(PreCompteTPV, NumbersTitlesAndSeriesOfEachDocumentKind)
{
    Factura("B", 41);
    Factura("B", 7);
    Factura("T", 120);
    Factura("Z", 999999);
    Executa(S("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_STATUS) VALUES ('P','B',500,2)"));  // a purchase
    const struct {
        const char* Nom;
        tTipusDocumentTPV Tipus;
        const char* SeriePart;
        qint64 Tiquet, Albara;
        const char* FactTic;
        const char* Grup;
        const char* DescripcioNumero;
        const char* DescripcioConcepte;
        int Numero;
        const char* Titol;
        const char* Serie;  // nullptr: no "serie" option
    } casos[] = {
        {"ticket", etdTPV_Ticket, "B", 57, 9, "G", "KDVETK", "Camarero 3", "", 58, "Ticket", nullptr},
        {"ticket at the last number", etdTPV_Ticket, "B", 999999, 9, "G", "KDVETK", "Camarero 3", "", 1, "Ticket", nullptr},
        {"delivery note", etdTPV_Albara, "B", 57, 9, "G", "KDVTCA", "Cliente 430", "BAR PEPE", 10, "Albarán   10", nullptr},
        {"delivery note at the last number", etdTPV_Albara, "B", 57, 999999, "G", "KDVTCA", "Cliente 430", "BAR PEPE", 1,
         "Albarán   1", nullptr},
        {"invoice after the last of its series", etdTPV_Factura, "B", 57, 9, "G", "KDVTCF", "Cliente 430", "BAR PEPE", 42,
         "Factura   B/42", "B"},
        {"invoice of a new series", etdTPV_Factura, "N", 57, 9, "G", "KDVTCF", "Cliente 430", "BAR PEPE", 1, "Factura   N/1",
         "N"},
        {"invoice after 999,999", etdTPV_Factura, "Z", 57, 9, "G", "KDVTCF", "Cliente 430", "BAR PEPE", 1, "Factura   Z/1", "Z"},
        {"ticket invoiced on its own: the ticket series", etdTPV_Ticket, "B", 57, 9, "I", "KDVETK", "Camarero 3", "", 121,
         "Ticket   T/121", "T"},
        {"a quote for series is a value", etdTPV_Factura, "'", 57, 9, "G", "KDVTCF", "Cliente 430", "BAR PEPE", 1,
         "Factura   '/1", "'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nom);
        Empresa(c.Tiquet, c.Albara, c.FactTic, "T");
        const tZ72Opcions o = OpcionsDocumentAparcat(&context, Document(c.Tipus, c.SeriePart));
        EXPECT_EQ(Opcio(o, "GrupoFormatos"), S(c.Grup));
        EXPECT_EQ(Opcio(o, "DescripcioNumero"), S(c.DescripcioNumero));
        EXPECT_EQ(Opcio(o, "DescripcioConcepte"), S(c.DescripcioConcepte));
        EXPECT_EQ(o.fBuscaValorOpcio(S("NumCap")).toInt(), 17);
        EXPECT_EQ(o.fBuscaValorOpcio(S("numerodocumento")).toInt(), c.Numero);
        EXPECT_EQ(Opcio(o, "Titol"), S(c.Titol));
        EXPECT_EQ(o.ExisteixOpcio(S("serie")), c.Serie != nullptr);
        if (c.Serie != nullptr) {
            EXPECT_EQ(Opcio(o, "serie"), S(c.Serie));
        }
        EXPECT_EQ(o.fBuscaValorOpcio(S("Color")).toLongLong(), 0x800080);
        EXPECT_EQ(o.fBuscaValorOpcio(S("Tipus")).toInt(), int(c.Tipus));
        EXPECT_EQ(Opcio(o, "CaptionVentana"), S("Punto de venta"));
        // No printer, tray or language of the user's: none handed on.
        EXPECT_FALSE(o.ExisteixOpcio(S("{NumeroImpresoraDefUsu}")));
        EXPECT_FALSE(o.ExisteixOpcio(S("{NumeroBandeja}")));
        EXPECT_FALSE(o.ExisteixOpcio(S("{NumeroIdioma}")));
    }
}

TEST_P(PreCompteTPV, PrinterTrayLanguageAndSalesmanOfOtherProducts)
{
    Empresa(57, 9, "G", "T");
    Usuari("U_FVTCF_I", S("2"));
    Usuari("U_FVTCF_B", S("3"));
    tVQDocumentPreCompte d = Document(etdTPV_Factura);
    d.IdiomaClient = 2;
    tZ72Opcions o = OpcionsDocumentAparcat(&context, d);
    EXPECT_EQ(o.fBuscaValorOpcio(S("{NumeroImpresoraDefUsu}")).toInt(), 2);
    EXPECT_EQ(o.fBuscaValorOpcio(S("{NumeroBandeja}")).toInt(), 3);
    // The customer's language only while the company prints documents in several languages.
    EXPECT_FALSE(o.ExisteixOpcio(S("{NumeroIdioma}")));
    Executa(S("UPDATE KDINI SET I_IDIOMAS='S'"));
    context.RefrescaValorsTaulaINI();
    o = OpcionsDocumentAparcat(&context, d);
    EXPECT_EQ(o.fBuscaValorOpcio(S("{NumeroIdioma}")).toInt(), 2);
    d.IdiomaClient = 0;
    EXPECT_FALSE(OpcionsDocumentAparcat(&context, d).ExisteixOpcio(S("{NumeroIdioma}")));
    // A ticket of another product names its salesman.
    glob->SetPrograma(S("QUORVAPLUS"));
    EXPECT_EQ(Opcio(OpcionsDocumentAparcat(&context, Document(etdTPV_Ticket)), "DescripcioNumero"), S("Vendedor 3"));
}

// The dialog: who and what in the window's colour, the formats of the channel's group when there
// are any, printing without preview.
TEST_P(PreCompteTPV, TheDialogShowsTheDocumentAndOffersTheGroupsFormats)
{
    Empresa(57, 9, "G", "T");
    const tZ72Opcions opcions = OpcionsDocumentAparcat(&context, Document(etdTPV_Ticket));
    TVQTPVFXF def;
    auto busca = [](const tZ72LisrDefArrayObjecteFormulari& r, tZ72DialegDefTipusObjecte tipus, const char* nom = "") -> qsizetype {
        for (const auto& q : r)
            if (q.Tipus == tipus && q.Name == S(nom))
                return qsizetype(&q - r.data());
        return qsizetype(-1);
    };
    tZ72LisrDefArrayObjecteFormulari r = def.DefineixPreguntes(&context, opcions);
    ASSERT_GE(r.size(), 3);
    EXPECT_EQ(r[0].Tipus, tZ72DialegDefTipusObjecteRectangleAmbInfo);
    EXPECT_EQ(r[0].TexteLabelSenseTag, S("Camarero 3\r"));
    EXPECT_EQ(r[0].Color, TColor(0x800080));
    EXPECT_EQ(r[1].Tipus, tZ72DialegDefTipusObjecteTitol);
    EXPECT_EQ(r[1].TexteLabelSenseTag, S("Ticket"));
    EXPECT_EQ(r[1].Color, TColor(0x800080));
    EXPECT_EQ(busca(r, tZ72DialegDefTipusObjecteCombo, "Formato"), -1);
    const qsizetype nom = busca(r, tZ72DialegDefTipusObjecteCalculNomLlistat);
    ASSERT_GE(nom, 0);
    EXPECT_EQ(r[nom].CalculNomInforme, S("{SinPreview}{NoRectificable}{NoPautado}"));
    const qsizetype numCap = busca(r, tZ72DialegDefTipusObjecteValorConstant, "NumCap");
    ASSERT_GE(numCap, 0);
    EXPECT_EQ(r[numCap].ValorPredefinit.toInt(), 17);
    // A format of the user's in the ticket group: offered, every choice without preview.
    ASSERT_TRUE(context.ConnexioComuLlistats() != nullptr);
    ASSERT_TRUE(context.ConnexioComuLlistats()->ExecSQL(S("INSERT INTO DOCUMENTOS (D_GRUPO, D_NOMBRE) VALUES ('KD_FMT_VETK', 'MIO')"), {}));
    TVQTPVFXF def2;
    r = def2.DefineixPreguntes(&context, opcions);
    const qsizetype formato = busca(r, tZ72DialegDefTipusObjecteCombo, "Formato");
    ASSERT_GE(formato, 0);
    EXPECT_TRUE(r[formato].ValorsResultatRadiooCombo.split(u'$').contains(S("FVETKMIO"))) << r[formato].ValorsResultatRadiooCombo.toStdString();
    const QString regla = r[busca(r, tZ72DialegDefTipusObjecteCalculNomLlistat)].CalculNomInforme;
    EXPECT_TRUE(regla.startsWith(S("(Formato.ItemIndex=0)$"))) << regla.toStdString();
    EXPECT_TRUE(regla.contains(S("{SinPreview}"))) << regla.toStdString();
}

TEST_P(PreCompteTPV, TheOpenDocumentPrintsWithTheChosenFormat)
{
    ASSERT_TRUE(InstallaArxiuMasters());
    RegistraInformesTPV();
    // As at the program's start: reports see the company settings as variables.
    OnRegistraFuncionsAvaluador = &PreparaAvaluadorZ72;
    Empresa(57, 9, "G", "T");
    Executa(S("UPDATE KDINI SET I_EMPRESA='CASA QUORVA', I_DEC_PREC=2, I_IVA1=21, I_IVA2=10, I_IVA3=4"));
    context.RefrescaValorsTaulaINI();
    CreaVenedorZero();
    Executa(S("INSERT INTO KDART (A_CODIGO,A_DESCRIP) VALUES ('A1','ENTRECOT')"));
    Executa(S("INSERT INTO KDART (A_CODIGO,A_DESCRIP) VALUES ('A2','VINO')"));
    Executa(S("INSERT INTO KDTPV (V_NUM_CAP,V_MESA,V_PERSONAS,V_TIP_DOC,V_SER_FAC,V_NUM_DOC,V_TOTAL,V_ESTADO,V_CLIENTE,V_VEN_CAM) "
              "VALUES (17,5,2,'T','',0,28,' ',NULL,0)"));
    Executa(S("INSERT INTO KDTPL (V_NUM_CAP,V_LINEA,V_CODIGO,V_DESCRIP,V_TIPO_IVA,V_DTO,V_CANTIDAD,V_P_UNIT,V_SECCION) "
              "VALUES (17,1,'A1','ENTRECOT',1,0,2,12.5,NULL)"));
    Executa(S("INSERT INTO KDTPL (V_NUM_CAP,V_LINEA,V_CODIGO,V_DESCRIP,V_TIPO_IVA,V_DTO,V_CANTIDAD,V_P_UNIT,V_SECCION) "
              "VALUES (17,2,'A2','VINO',2,0,1,3,NULL)"));
    QTemporaryDir dir;
    int n = 0;
    auto imprimeix = [&](tZ72Opcions o) {
        const QString fitxer = dir.filePath(QStringLiteral("precompte%1.pdf").arg(++n));
        {
            QFile f(fitxer);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            tZ72DestiLlista desti = tZ72DestiLlistaExporta;
            tZ72LISRDef::ExecutaDocument(ClasseLlista<TVQTPVFXF>(), desti, o, nullptr, &f);
        }
        QProcess p;
        p.start(S("pdftotext"), {S("-layout"), fitxer, S("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const tZ72Opcions opcions = OpcionsDocumentAparcat(&context, Document(etdTPV_Ticket));
    // No format chosen: the user's format of the channel, the default ticket, with the open
    // document's lines and total.
    const QString text = imprimeix(opcions);
    EXPECT_TRUE(text.contains(S("CASA QUORVA"))) << text.toStdString();
    EXPECT_TRUE(text.contains(S("Ticket"))) << text.toStdString();
    EXPECT_TRUE(text.contains(S("ENTRECOT"))) << text.toStdString();
    EXPECT_TRUE(text.contains(S("VINO"))) << text.toStdString();
    // The total the table is charged: each line's price with its VAT (the lines hold 2 x 12,50 at
    // 21 % and 3,00 at 10 % net), as the ticket prints prices, with the VAT-included note and the
    // base and VAT of each rate, which add up to the total.
    EXPECT_TRUE(text.contains(QRegularExpression(S("ENTRECOT\\s+2,00\\s+15,13\\s+30,26")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(S("VINO\\s+1,00\\s+3,30\\s+3,30")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(S("TOTAL\\s+33,56")))) << text.toStdString();
    EXPECT_TRUE(text.contains(S("IVA incluido"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(S("21%\\s+25,01\\s+5,25")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(S("10%\\s+3,00\\s+0,30")))) << text.toStdString();
    // A master format chosen in the dialog wins over the channel's: the invoice layout.
    tZ72Opcions master = opcions;
    master.fPosaValorOpcio(S("Formato"), S("MVECF01"));
    const QString factura = imprimeix(master);
    EXPECT_TRUE(factura.contains(S("Factura"))) << factura.toStdString();
    EXPECT_FALSE(factura.contains(S("Ticket"))) << factura.toStdString();
    EXPECT_TRUE(factura.contains(S("ENTRECOT"))) << factura.toStdString();
}

EMPRESA_PROVA_MOTORS(PreCompteTPV);

}  // namespace
