// Sales invoices printed to Facturae 3.2 through the document print run, on every engine: the file
// the user names (blanks, "&" and "%" in it) validates against the official schema and holds the
// invoice of the sales side with its customer, lines and receipts; a user field COBRO is read when
// the customer table has it; bad data leaves no file; the signed copy comes from the signing tool,
// and a failing tool is reported with no signed file claimed.
#include "EmpresaImpressio.h"
#include "FacturaeComuns.h"
#include "KD.Operacions.Vendes.FacturaE.Impressio.h"
#include "KD.Operacions.Vendes.ReimpressioDocuments.h"
#include "PlanificadorCups.h"
#include "Z72.Defs.CuaImpressio.h"
#include "Z72.Correu.Signatura.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using facturaeprova::ErrorsEsquema;
using facturaeprova::XPath;

namespace {

// Holds one company with customer 7 and sales invoice A-5, which the TEST_P cases print and two of
// them extend with rows of their own. The print run can open modal dialogs, so the fixture also
// keeps a timer that closes them; without it a test would hang inside the print call.
class FacturaeImpressio : public EmpresaImpressio {
protected:
    void SetUp() override
    {
        EmpresaImpressio::SetUp();
        // A return in the base SetUp leaves only that function, so the failure or skip has to be
        // asked for again here before any statement goes to a database that may not be there.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The run's messages are closed as they open, and counted.
        tanca.setInterval(20);
        // A modal dialog runs its own event loop, so this timer keeps firing while the test itself
        // is blocked inside the print run.
        QObject::connect(&tanca, &QTimer::timeout, [this] {
            if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget()); w != nullptr && w->isVisible()) {
                QStringList t;
                for (const QLabel* l : w->findChildren<QLabel*>())
                    t << l->text();
                textos << t.join(u' ');
                ++missatges;
                // Closing by reject means that a dialog which asks something gets the cancelling
                // answer, not the accepting one.
                w->reject();
            }
        });
        tanca.start();
        // The three VAT slots hold 21, 10 and 4, and a line picks one by its L_TIPO_IVA, so type 1
        // is 21 %. I_LOCALID keeps postcode and town in one text; the file's PostCode 46001 has to
        // be split off it.
        Executa("UPDATE KDINI SET I_EMPRESA='QUORVA PRUEBAS SL', I_NIF='B12345678', I_NIF_IMP='B12345678', "
                "I_DOM_IMP='CALLE MAYOR 1', I_LOCALID='46001 VALENCIA', I_DEC_MON=2, I_DEC_PREC=2, "
                "I_IVA1=21, I_IVA2=10, I_IVA3=4, I_RE1=5.2, I_RE2=1.4, I_RE3=0.5, I_IVA_INC='N', I_IVA_INC2='N', "
                "I_IVA_INC3='N', I_FACT_TIC='', I_DEP_EMB='', I_DEP_TRA='', I_DEP_SUP=''");
        // Has to follow the UPDATE above, which goes straight to the table, so that the context
        // does not keep the values from before it.
        context.RefrescaValorsTaulaINI();
        CreaVenedorZero();
        // The tax number is stored without a country prefix, and the file must state it as
        // ESB87654321. The "&" in the name has to survive the XML escaping and come back as a
        // single character.
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_DOMICIL,C_LOCALID,C_NIF,C_TARIFA,C_CL_IVA,C_RIESGO,C_IMPAGADO,"
                "C_COPIAS,C_SIS_FACT,C_CODPAIS,C_RET_IRPF) VALUES "
                "(7,'RESTAURANTE SOL & MAR SL','PASEO DEL PRADO 3','28014 MADRID','B87654321',1,'G',0,0,0,0,'E',0)");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP) VALUES ('ART','Articulo')");
        // The same series and number on the purchase side, which the file must not take.
        Executa("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA,P_CL_IVA,P_RET_IRPF) VALUES (4,'PROVEEDOR CUATRO','',0)");
        // Differs from the sales invoice in its channel, P against C, and in its total, so a
        // lookup by series and number alone would show up as 999 where 121.00 is expected.
        Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_PRO,F_NOM_CLPR,F_TOTAL) VALUES "
                "('P','A',5,:f,4,'PROVEEDOR CUATRO',999)",
                {{"f", QDate(2026, 3, 2)}});
        // Sales invoice A-5: 2 x 50 at 21 %, one receipt of its year and one of another.
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_NUM_ALB,L_LINEA,L_FECH_DOC,L_ST_STOCK,L_CODIGO,L_DESCRIP,"
                "L_NUM_CLI,L_CANTIDAD,L_P_UNIT,L_DTO,L_DTO_GEN,L_DTO_PP,L_TIPO_IVA,L_IMP_BEN,L_IMP_COM,L_FOR_PAGO) "
                "VALUES ('C3','A',5,5,1,:f,0,'ART','MENU DEL DIA',7,2,50,0,0,0,1,0,0,'00000')",
                {{"f", QDate(2026, 3, 2)}});
        // The header is stored under channel C while its lines are under C3, the channel the print
        // options give. The amounts agree with the line: 2 x 50 = 100, 21 % of it is 21, total
        // 121.
        Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_NOM_CLPR,F_NIF_CLPR,F_B_IMPO1,"
                "F_IMP_IVA1,F_T_IVA1,F_T_IRPF,F_RET_IRPF,F_TOTAL) VALUES "
                "('C','A',5,:f,7,'RESTAURANTE SOL & MAR SL','B87654321',100,21,21,0,0,121)",
                {{"f", QDate(2026, 3, 2)}});
        // Both receipts carry series A and number 5 and fall due on the same day; only the year of
        // R_FECH_FAC tells them apart. Receipt 1 (2026) belongs to the invoice, receipt 2 (2025)
        // does not, hence the single Installment expected later.
        for (const auto& [linia, any] : {std::pair{1, 2026}, std::pair{2, 2025}})
            Executa("INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_IMP_REC,R_VEN_REC,R_REM_BCO,"
                    "R_IBAN_BCO) VALUES ('A',5,:f,:l,7,121,:v,'','ES9121000418450200051332')",
                    {{"f", QDate(any, 3, 2)}, {"l", linia}, {"v", QDate(2026, 4, 2)}});
    }
    void TearDown() override
    {
        // The handlers set by the tests capture local lists by reference, and those are gone by
        // now. Clearing here also covers a test that an ASSERT left early.
        SetWarningHandler({});
        EmpresaImpressio::TearDown();
    }
    // Prints invoice A-5 to the file; answers whether the run printed.
    bool Imprimeix(const QString& fitxer, tLLTipusDestiImpressio desti = tLLTDIExportFacturae32,
                   const QString& alias = QString())
    {
        // The options are local, so anything the run writes into them is lost on return; a test
        // that reads them back afterwards must build its own.
        tZ72Opcions o;
        o.fPosaValorOpcio(U("canal"), U("C3"));
        o.fPosaValorOpcio(U("serie"), U("A"));
        o.fPosaValorOpcio(U("numerodocumento"), 5);
        o.fPosaValorOpcio(U("{NombreFicheroExportacion}"), fitxer);
        o.fPosaValorOpcio(U("{TipoExportacion}"), int(desti));
        o.fPosaValorOpcio(U("{NoMostrarMensajeNoHayDatos}"), U("S"));
        // The alias is given together with a certificate because an alias alone is ignored, as the
        // FacturaeAlias test shows.
        if (!alias.isEmpty()) {
            o.fPosaValorOpcio(U("certificado_digital"), U("CERTIFICADO PRUEBAS"));
            o.fPosaValorOpcio(U("alias_autofirma"), alias);
        }
        return ImprimeixDocumentComercial(tZ72DestiLlistaExporta, o);
    }
    // The signing tool's stand-in: a script that copies or fails.
    void EinaSignatura(const char* cos)
    {
        // Despite its name the file is a shell script, started through its "#!" line. Each call
        // overwrites the previous script, so a test can change the tool's behaviour between two
        // prints.
        const QString eina = root.file(U("AutoFirmaCommandLine.exe"));
        QFile f(eina);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("#!/bin/sh\n") + cos + "\n");
        // Closed before anything runs it, since Linux refuses to execute a file that is still open
        // for writing.
        f.close();
        // A newly created file has no execute permission, and without it the tool could not start
        // at all.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QTemporaryDir dir;
    QTimer tanca;
    // Runs on through the whole test, so checks compare it with a value noted just before the
    // print, not with zero.
    int missatges = 0;
    QStringList textos;
};

TEST_P(FacturaeImpressio, TheInvoiceOfTheSalesSideValidatesWithItsReceiptsAndCustomerFields)
{
    const QString fitxer = dir.filePath(U("factura A-5 & 100%.xml"));
    ASSERT_TRUE(Imprimeix(fitxer));
    ASSERT_TRUE(QFile::exists(fitxer));
    EXPECT_EQ(ErrorsEsquema(fitxer), QString());
    // Every expression yields a text, counts and lengths included, so one comparison serves all.
    // The lengths are those of the unpadded texts: "QUORVA PRUEBAS SL" is 17 and "CALLE MAYOR 1"
    // is 13. PaymentMeans is 02 here because the customer table has no COBRO column yet.
    const struct {
        const char* Expr;
        const char* Esperat;
    } casos[] = {{"string(//InvoiceHeader/InvoiceNumber)", "5"},
                 {"string(//InvoiceTotals/InvoiceTotal)", "121.00"},
                 {"string(//Invoice/TaxesOutputs/Tax/TaxRate)", "21.00"},
                 {"string(//Invoice/TaxesOutputs/Tax/TaxableBase/TotalAmount)", "100.00"},
                 {"string(//BuyerParty/LegalEntity/CorporateName)", "RESTAURANTE SOL & MAR SL"},
                 {"string(//BuyerParty/TaxIdentification/TaxIdentificationNumber)", "ESB87654321"},
                 {"string(//SellerParty/LegalEntity/AddressInSpain/PostCode)", "46001"},
                 {"count(//InvoiceLine)", "1"},
                 {"string(//InvoiceLine/ItemDescription)", "MENU DEL DIA"},
                 {"string-length(//InvoiceLine/ItemDescription)", "12"},
                 {"string(//InvoiceLine/GrossAmount)", "100.000000"},
                 // Texts of fixed-width columns go without their padding.
                 {"string-length(//SellerParty/LegalEntity/CorporateName)", "17"},
                 {"string-length(//SellerParty/LegalEntity/AddressInSpain/Address)", "13"},
                 {"string-length(//BuyerParty/TaxIdentification/TaxIdentificationNumber)", "11"},
                 {"string-length(//BuyerParty/LegalEntity/CorporateName)", "24"},
                 {"string-length(//BuyerParty/LegalEntity/AddressInSpain/Address)", "17"},
                 {"count(//Installment)", "1"},
                 {"string(//Installment/PaymentMeans)", "02"}};
    for (const auto& c : casos)
        EXPECT_EQ(XPath(fitxer, c.Expr), U(c.Esperat)) << c.Expr;

    // A user field COBRO on the customer table is read; a code outside the list leaves no file.
    Executa("ALTER TABLE KDCLI ADD COBRO VARCHAR(2)");
    // Country P moves the buyer from AddressInSpain to OverseasAddress, with the three-letter code
    // PRT and residence type U, that of the European Union. COBRO 01 must replace the 02 of the
    // first file.
    Executa("UPDATE KDCLI SET COBRO='01', C_CODPAIS='P', C_LOCALID='1000-001 LISBOA' WHERE C_NUMERO=7");
    const QString estranger = dir.filePath(U("estranger.xml"));
    ASSERT_TRUE(Imprimeix(estranger));
    EXPECT_EQ(ErrorsEsquema(estranger), QString());
    EXPECT_EQ(XPath(estranger, "string(//Installment/PaymentMeans)"), U("01"));
    EXPECT_EQ(XPath(estranger, "string(//BuyerParty/TaxIdentification/ResidenceTypeCode)"), U("U"));
    EXPECT_EQ(XPath(estranger, "string(//BuyerParty/LegalEntity/OverseasAddress/CountryCode)"), U("PRT"));

    Executa("UPDATE KDCLI SET COBRO='25' WHERE C_NUMERO=7");
    const QString dolent = dir.filePath(U("dolent.xml"));
    // The user is told why.
    int abans = missatges;
    // This refusal reaches the user as a dialog, so it is counted by the timer; the signing
    // failures tested further down go through the warning handler instead.
    EXPECT_FALSE(Imprimeix(dolent));
    EXPECT_FALSE(QFile::exists(dolent));
    EXPECT_GT(missatges, abans);
    // Empties the payment code and restores the country, so that code 25 plays no part in the
    // second refusal. The same file name can serve again because the first attempt was checked to
    // leave nothing behind.
    Executa("UPDATE KDCLI SET COBRO='', C_CODPAIS='E' WHERE C_NUMERO=7");
    Executa("UPDATE KDINI SET I_LOCALID='VALENCIA'");
    abans = missatges;
    EXPECT_FALSE(Imprimeix(dolent));
    EXPECT_FALSE(QFile::exists(dolent));
    EXPECT_GT(missatges, abans);
}

TEST_P(FacturaeImpressio, AReprintByRangeWritesOneValidFilePerInvoice)
{
    // Together with A-5 from SetUp these make a range of three. They have no receipts and no tax
    // number in the header, and their files must be valid all the same. Each is 10 + 2.10 VAT =
    // 12.10.
    for (int n : {6, 7}) {
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_NUM_ALB,L_LINEA,L_FECH_DOC,L_ST_STOCK,L_CODIGO,L_DESCRIP,"
                "L_NUM_CLI,L_CANTIDAD,L_P_UNIT,L_DTO,L_DTO_GEN,L_DTO_PP,L_TIPO_IVA,L_IMP_BEN,L_IMP_COM,L_FOR_PAGO) "
                "VALUES ('C3','A',:n,:n,1,:f,0,'ART','CAFE',7,1,10,0,0,0,1,0,0,'00000')",
                {{"n", n}, {"f", QDate(2026, 3, 2)}});
        Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_NOM_CLPR,F_B_IMPO1,F_IMP_IVA1,"
                "F_T_IVA1,F_T_IRPF,F_RET_IRPF,F_TOTAL) VALUES ('C','A',:n,:f,7,'RESTAURANTE SOL & MAR SL',10,2.1,21,0,0,12.1)",
                {{"n", n}, {"f", QDate(2026, 3, 2)}});
    }
    tKDProcessaImprimir p;
    p.Canal = U("C3");
    p.Serie = U("A");
    p.DocumentoInicial = 5;
    p.DocumentoFinal = 7;
    p.Destino = tZ72DestiLlistaExporta;
    QList<tKDDocumentReimpressio> docs;
    QString error;
    // Selecting comes before printing: this call fills the list of documents in the range, and the
    // reprint below works through that list.
    ASSERT_TRUE(kdreimpressio::Documents(&context, p, docs, error)) << error.toStdString();
    tZ72Opcions o;
    // In a reprint the name is a pattern: series and number go in before the extension, so
    // "facturas e.xml" gives "facturas eA5.xml" for invoice A-5. One fixed name would make each
    // invoice overwrite the one before.
    o.fPosaValorOpcio(U("{NombreFicheroExportacion}"), dir.filePath(U("facturas e.xml")));
    o.fPosaValorOpcio(U("{TipoExportacion}"), int(tLLTDIExportFacturae32));
    // The result is the number of documents printed, here 5, 6 and 7.
    EXPECT_EQ(ReimprimeixDocuments(p, docs, o), 3);
    for (int n : {5, 6, 7}) {
        const QString f = dir.filePath(QStringLiteral("facturas eA%1.xml").arg(n));
        ASSERT_TRUE(QFile::exists(f)) << f.toStdString();
        EXPECT_EQ(ErrorsEsquema(f), QString()) << n;
        EXPECT_EQ(XPath(f, "string(//InvoiceHeader/InvoiceNumber)"), QString::number(n));
    }
}

TEST_P(FacturaeImpressio, TheSignedCopyComesFromTheToolAndAFailingToolIsReported)
{
    QStringList avisos;
    // The list gathers the warnings of all three prints below, so the counts expected there are
    // running totals.
    SetWarningHandler([&](const QString& text, const QString&) { avisos << text; });
    // The tool writes the signed copy where it is told ("-o").
    EinaSignatura("while [ $# -gt 0 ]; do case \"$1\" in -i) i=\"$2\";; -o) o=\"$2\";; esac; shift; done; cp \"$i\" \"$o\"");
    const QString fitxer = dir.filePath(U("firmada & 1%.xml"));
    ASSERT_TRUE(Imprimeix(fitxer, tLLTDIExportFacturae32sig, U("alias1")));
    EXPECT_TRUE(QFile::exists(fitxer));
    // The suffix is added to the whole name, extension included: "firmada & 1%.xml_signed.xsig".
    EXPECT_TRUE(QFile::exists(fitxer + U("_signed.xsig")));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();

    // A tool that fails: the unsigned file stays, no signed one, the user is told.
    EinaSignatura("echo 'sin certificado' >&2; exit 3");
    const QString segon = dir.filePath(U("segona.xml"));
    // The returned value is not looked at; the outcome is judged by the files on disk and by the
    // warning.
    Imprimeix(segon, tLLTDIExportFacturae32sig, U("alias1"));
    EXPECT_TRUE(QFile::exists(segon));
    EXPECT_EQ(ErrorsEsquema(segon), QString());
    EXPECT_FALSE(QFile::exists(segon + U("_signed.xsig")));
    ASSERT_EQ(avisos.size(), 1);
    // A tool that ends well but writes nothing is no signature either.
    EinaSignatura("exit 0");
    const QString tercer = dir.filePath(U("tercera.xml"));
    Imprimeix(tercer, tLLTDIExportFacturae32sig, U("alias1"));
    EXPECT_FALSE(QFile::exists(tercer + U("_signed.xsig")));
    // One warning for each failed signing: the first from exit code 3, the second because exit
    // code 0 came without a signed file. Success therefore depends on the file being there and not
    // on the exit code alone.
    EXPECT_EQ(avisos.size(), 2);
}

TEST_P(FacturaeImpressio, ASignedPrintWithoutACertificateAsksOnceAndSignsWithThePickedAlias)
{
    // Two certificates whose names the tool lists as its aliases; the tool notes the alias it
    // signs with into the signed copy.
    const QString carpeta = tZ72Certificats::CarpetaCertificats();
    // openssl does not create missing folders; mkpath also answers true when the folder already
    // exists.
    ASSERT_TRUE(QDir().mkpath(carpeta));
    for (const QString& nom : {U("Bar Uno"), U("Cafe Dos")}) {
        QProcess p;
        // Only the certificates go to the certificate folder; the keys stay in the test's
        // temporary one. File name and CN are the same text, which is also the alias the tool
        // lists.
        p.start(U("openssl"), {U("req"), U("-x509"), U("-newkey"), U("rsa:2048"), U("-nodes"), U("-keyout"),
                               dir.filePath(nom + U(".key")), U("-out"), carpeta + u'/' + nom + U(".pem"), U("-subj"),
                               U("/CN=") + nom, U("-days"), U("30")});
        // waitForFinished also answers false when the program could not be started, so a machine
        // without openssl fails here and not later with an obscure message.
        ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << "openssl could not make a certificate";
    }
    // Asked for listaliases, the script prints the two names as XML and stops. Otherwise it writes
    // the text after "-alias" to the file after "-o", with no line end, so the signed copy can be
    // compared byte by byte.
    EinaSignatura("if [ \"$1\" = listaliases ]; then echo '<afirma><result>ok</result><response><alias>Bar Uno</alias>"
                  "<alias>Cafe Dos</alias></response></afirma>'; exit 0; fi\n"
                  "while [ $# -gt 0 ]; do case \"$1\" in -o) o=\"$2\";; -alias) a=\"$2\";; esac; shift; done\n"
                  "printf '%s' \"$a\" > \"$o\"");
    QStringList preguntes;
    // The hook is static and so outlives the test, while it captures a local list. The answer is a
    // zero-based position in the names offered: 1 picks "Cafe Dos".
    tZ72Autofirma::OnTriaCertificat = [&](const QString&, const QStringList& noms) {
        preguntes << noms.join(u',');
        return 1;
    };
    QStringList avisos;
    SetWarningHandler([&](const QString& text, const QString&) { avisos << text; });
    const QString fitxer = dir.filePath(U("sin certificado.xml"));
    // Built by hand with neither certificate nor alias, which is what brings up the question, and
    // kept so that the choice can be read back at the end.
    tZ72Opcions o;
    o.fPosaValorOpcio(U("canal"), U("C3"));
    o.fPosaValorOpcio(U("serie"), U("A"));
    o.fPosaValorOpcio(U("numerodocumento"), 5);
    o.fPosaValorOpcio(U("{NombreFicheroExportacion}"), fitxer);
    o.fPosaValorOpcio(U("{TipoExportacion}"), int(tLLTDIExportFacturae32sig));
    o.fPosaValorOpcio(U("{NoMostrarMensajeNoHayDatos}"), U("S"));
    const bool imprès = ImprimeixDocumentComercial(tZ72DestiLlistaExporta, o);
    // Cleared before the result is asserted: a failing ASSERT leaves the test at once and would
    // leave the hook pointing at dead variables.
    tZ72Autofirma::OnTriaCertificat = nullptr;
    ASSERT_TRUE(imprès);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    // A single entry shows both that the names were offered in this order and that the question
    // came only once.
    EXPECT_EQ(preguntes, QStringList{U("Bar Uno,Cafe Dos")});
    // The alias is the certificate's own name, and still goes to the tool.
    QFile signat(fitxer + U("_signed.xsig"));
    ASSERT_TRUE(signat.open(QIODevice::ReadOnly));
    EXPECT_EQ(signat.readAll(), QByteArray("Cafe Dos"));
    // The choice stays in the options for the next invoice of a range.
    EXPECT_EQ(o.fBuscaValorOpcio(U("certificado_digital")).toString(), U("Cafe Dos"));
    EXPECT_EQ(o.fBuscaValorOpcio(U("alias_autofirma")).toString(), U("Cafe Dos"));
}

// Needs no company or engine, so it is a plain TEST. The options build up from step to step:
// nothing set, alias alone, alias with certificate, and last an alias replaced by one that starts
// with the certificate's name.
TEST(FacturaeAlias, TheAliasGoesOnlyWithACertificateAndNotWhenItIsTheCertificate)
{
    tZ72Opcions o;
    EXPECT_EQ(AliasSignaturaFacturaE(o), QString());
    o.fPosaValorOpcio(U("alias_autofirma"), U("meu"));
    EXPECT_EQ(AliasSignaturaFacturaE(o), QString());
    o.fPosaValorOpcio(U("certificado_digital"), U("CERT"));
    EXPECT_EQ(AliasSignaturaFacturaE(o), U("meu"));
    // "CERT 2027" begins with the certificate's name "CERT", so it counts as the certificate
    // itself and no alias is given, unlike "meu" just before.
    o.fPosaValorOpcio(U("alias_autofirma"), U("CERT 2027"));
    EXPECT_EQ(AliasSignaturaFacturaE(o), QString());
}

}  // namespace

// Supplies the engines the TEST_P cases above run on; without an instantiation they would have no
// parameter to run with.
EMPRESA_PROVA_MOTORS(FacturaeImpressio);
