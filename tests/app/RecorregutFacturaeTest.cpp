// The e-invoice journey: after the first start the user opens Procesos > Ventas, finds invoice A-5
// of customer 25 on the invoices' tab, goes to the footer and presses F4; in the print dialog the
// user exports it and names a Facturae file (".xml", a blank and "&" in the name); the file is
// written and validates against the official schema. The same invoice is then exported as a signed
// Facturae with the certificate the user picks, and on the invoices' tab button B reprints a range
// of invoices to Facturae files, one per invoice, and to signed copies, the certificate asked once.
#include "Recorregut.h"

#include "AlbaraGuardat.h"
#include "FacturaeComuns.h"
#include "FinestraDocument.h"
#include "KD.Operacions.Vendes.h"
#include "SignaturaProva.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Main.h"

#include <QFile>
#include <QMdiSubWindow>
#include <QTemporaryDir>

using namespace journey;
using facturaeprova::ErrorsEsquema;

namespace {

// The company's fiscal data, article VINO and customer 25 with theirs.
void InsereixEmpresaIClient()
{
    ExecutaEmpresa(QStringLiteral("UPDATE KDINI SET I_EMPRESA='QUORVA PRUEBAS SL', I_NIF_IMP='B12345678', "
                                  "I_DOM_IMP='CALLE MAYOR 1', I_LOCALID='46001 VALENCIA'"));
    ExecutaEmpresa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_P_VENTA1) VALUES ('VINO','VINO TINTO',1,5)"));
    ExecutaEmpresa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_DOMICIL,C_LOCALID,C_NIF,C_CODPAIS,C_CL_IVA,"
                                  "C_TARIFA,C_RIESGO,C_IMPAGADO) VALUES (25,'BAR CENTRAL','PLAZA MAYOR 2','28012 MADRID',"
                                  "'B87654321','E','G',1,0,0)"));
}

void InsereixFactura()
{
    InsereixEmpresaIClient();
    const QDate d = GLOB().DataUsuari().date();
    ExecutaEmpresa(QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_DTO_GEN,"
                                  "L_DTO_PP,L_FOR_PAGO,L_REM_BCO,L_FECH_DOC,L_FECH_ENT,L_CODIGO,L_DESCRIP,L_ATTR,L_ADIC1,"
                                  "L_ADIC2,L_TIPO_IVA,L_DTO,L_P_UNIT,L_CANTIDAD,L_IMP_COM,L_IMP_BEN,L_ST_STOCK,L_USUARIO) "
                                  "VALUES ('C3','A',5,1,5,25,0,0,'0100000',0,:d,:d,'VINO','VINO TINTO',' ','','',1,0,5,4,"
                                  "0,0,0,'SUPER')"),
                   {{QStringLiteral("d"), d}});
    ExecutaEmpresa(QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_NOM_CLPR,F_NIF_CLPR,"
                                  "F_B_IMPO1,F_IMP_IVA1,F_T_IVA1,F_T_IRPF,F_RET_IRPF,F_TOTAL) VALUES "
                                  "('C','A',5,:d,25,'BAR CENTRAL','B87654321',20,4.2,21,0,0,24.2)"),
                   {{QStringLiteral("d"), d}});
}

// Invoices parNumeros of series A for customer 25 (with the company and customer InsereixFactura
// sets up): invoice n holds one line "VINO FACTURA n" of n - 8 bottles at 5.
void InsereixFactures(const QList<int>& parNumeros)
{
    InsereixEmpresaIClient();
    const QDate d = GLOB().DataUsuari().date();
    for (int n : parNumeros) {
        const int q = n - 8;
        ExecutaEmpresa(QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_NOM_CLPR,F_NIF_CLPR,"
                                      "F_B_IMPO1,F_IMP_IVA1,F_T_IVA1,F_T_IRPF,F_RET_IRPF,F_TOTAL,F_PEN_COBR,F_IMP_IMPA,"
                                      "F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB) VALUES ('C','A',:n,:d,25,'BAR CENTRAL',"
                                      "'B87654321',:b,:i,21,0,0,:t,:t,0,'0100000',0,0,0)"),
                       {{QStringLiteral("n"), n}, {QStringLiteral("d"), d}, {QStringLiteral("b"), q * 5},
                        {QStringLiteral("i"), q * 5 * 0.21}, {QStringLiteral("t"), q * 5 * 1.21}});
        ExecutaEmpresa(QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_DTO_GEN,"
                                      "L_DTO_PP,L_FOR_PAGO,L_REM_BCO,L_FECH_DOC,L_FECH_ENT,L_CODIGO,L_DESCRIP,L_ATTR,L_ADIC1,"
                                      "L_ADIC2,L_TIPO_IVA,L_DTO,L_P_UNIT,L_CANTIDAD,L_IMP_COM,L_IMP_BEN,L_ST_STOCK,L_USUARIO) "
                                      "VALUES ('C3','A',:n,1,0,25,0,0,'0100000',0,:d,:d,'VINO',:desc,' ','','',1,0,5,:q,"
                                      "0,0,1,'SUPER')"),
                       {{QStringLiteral("n"), n}, {QStringLiteral("d"), d},
                        {QStringLiteral("desc"), QStringLiteral("VINO FACTURA %1").arg(n)}, {QStringLiteral("q"), q}});
    }
}

// Invoice A-5 stored, Procesos > Ventas, and the invoice found from the header as a user types it;
// nullptr, the failure reported and the program closed, when the window did not open.
TKDVECL* MostraFactura5(ScriptedUser& user, TZ72MainF& main, QMdiSubWindow*& sub)
{
    InsereixFactura();
    TKDVECL* f = ObreVendes(main, sub);
    if (!f)
        return nullptr;
    BuscaDocument(*f, eFactura, QStringLiteral("25"), QStringLiteral("A"), QStringLiteral("5"));
    user.Picture(sub, QStringLiteral("invoice-found"));
    return f;
}

TEST_F(Journey, AnInvoicePrintsToAFacturaeFileThatValidates)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    const QString xml = root.file(QStringLiteral("factura A5 & co.xml"));
    QStringList vist;
    user.AtMainWindow([&](TZ72MainF& main) {
        QMdiSubWindow* sub = nullptr;
        TKDVECL* f = MostraFactura5(user, main, sub);
        if (!f)
            return;
        ImprimeixDesDelPeu(user, *f, QString(), xml, false, vist);
        user.Picture(sub, QStringLiteral("after-printing"));
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(vist.join(u','), QStringLiteral("dialog,xml")) << user.Messages.join(u'\n').toStdString();
    ASSERT_TRUE(QFile::exists(xml));
    EXPECT_EQ(ErrorsEsquema(xml), QString());
    QFile f(xml);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("<InvoiceNumber>5</InvoiceNumber>")) << text.toStdString();
    EXPECT_TRUE(text.contains("<ItemDescription>VINO TINTO")) << text.toStdString();
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
}

TEST_F(Journey, AnInvoiceIsExportedAsASignedFacturaeWithTheCertificateTheUserPicks)
{
    if (!HiHaXmlsec1())
        GTEST_SKIP() << "xmlsec1 is not installed here (Debian package xmlsec1): nothing can be signed";
    QTemporaryDir claus;
    ASSERT_TRUE(claus.isValid());
    const QStringList noms{QStringLiteral("Bar Uno"), QStringLiteral("Cafe Dos")};
    const QString ca = CreaCertificats(claus, root.file(QStringLiteral("CERTIFICADOS")), noms);
    ASSERT_FALSE(ca.isEmpty()) << "openssl could not make the test certificates";

    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    const QString xml = root.file(QStringLiteral("factura A5 & 50%.xml"));
    const QString signat = xml + QStringLiteral("_signed.xsig");
    QStringList vist, ofertes;
    user.AtMainWindow([&](TZ72MainF& main) {
        QMdiSubWindow* sub = nullptr;
        TKDVECL* f = MostraFactura5(user, main, sub);
        if (!f)
            return;
        DialegDelPeu(user, *f, [&](TZ72LISRF* d) {
            vist << QStringLiteral("dialog");
            // The signed type from the list of file types, then the file's name.
            ExpectExportacio(user, QStringLiteral("export-signed"), xml, QStringLiteral("Facturae v3.2 firmada"), [&](bool triat) {
                if (triat)
                    vist << QStringLiteral("signed-type");
            });
            // Two certificates: the program asks which one signs; the user picks the second.
            ExpectCertificat(user, 1, ofertes);
            EnfocaINT(d);
            d->BotoF4->click();
            if (WaitFor([&] { return QFile::exists(signat); }, 30000))
                vist << QStringLiteral("signed");
            user.Picture(d, QStringLiteral("after-signing"));
        });
        user.Picture(sub, QStringLiteral("after-printing"));
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(vist.join(u','), QStringLiteral("dialog,signed-type,signed")) << user.Messages.join(u'\n').toStdString();
    EXPECT_EQ(ofertes, noms);
    ASSERT_TRUE(QFile::exists(xml));
    ASSERT_TRUE(QFile::exists(signat));
    EXPECT_EQ(ErrorsEsquema(xml), QString());
    EXPECT_EQ(ErrorsEsquema(signat), QString());
    // Signed by the picked certificate, which the test CA vouches for.
    EXPECT_EQ(VerificaSignatura(ca, signat), 0);
    QFile f(signat);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("<InvoiceNumber>5</InvoiceNumber>")) << text.toStdString();
    // The certificate in the signature is the picked one's.
    QFile pem(claus.filePath(QStringLiteral("Cafe Dos.pem")));
    ASSERT_TRUE(pem.open(QIODevice::ReadOnly));
    QByteArray cos = pem.readAll();
    cos = cos.mid(cos.indexOf('\n') + 1);
    cos = cos.left(cos.indexOf("-----")).replace("\n", "");
    QByteArray senseBlancs = text;
    senseBlancs.replace("\n", "").replace("\r", "");
    EXPECT_TRUE(!cos.isEmpty() && senseBlancs.contains(cos)) << "the signing certificate is not the picked one";
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}

TEST_F(Journey, ARangeOfInvoicesIsReprintedToFacturaeFilesWithButtonB)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    const QString fitxer = root.file(QStringLiteral("facturas e.xml"));
    Reimpressio rang{[] { InsereixFactures({10, 11, 12}); }, QStringLiteral("Facturae v3.2 ("), fitxer,
                     root.file(QStringLiteral("facturas eA12.xml"))};
    ReimprimeixRang(user, rang);
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(rang.Serie, QStringLiteral("A"));
    EXPECT_EQ(rang.Exportacions, 1);
    // One Facturae file per invoice, named after the chosen one with the series and number; each
    // validates and holds its own invoice's number and line, none of the others'.
    for (int n = 10; n <= 12; ++n) {
        const QString fn = root.file(QStringLiteral("facturas eA%1.xml").arg(n));
        ASSERT_TRUE(QFile::exists(fn)) << fn.toStdString();
        EXPECT_EQ(ErrorsEsquema(fn), QString()) << n;
        QFile f(fn);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        EXPECT_TRUE(text.contains(QStringLiteral("<InvoiceNumber>%1</InvoiceNumber>").arg(n).toUtf8())) << text.toStdString();
        EXPECT_EQ(text.count("<InvoiceNumber>"), 1) << n;
        for (int m = 10; m <= 12; ++m)
            EXPECT_EQ(text.contains(QStringLiteral("VINO FACTURA %1").arg(m).toUtf8()), m == n) << n << " " << m;
    }
    EXPECT_FALSE(QFile::exists(fitxer));
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}

TEST_F(Journey, ARangeOfInvoicesIsReprintedToSignedFacturaeAskingForTheCertificateOnce)
{
    if (!HiHaXmlsec1())
        GTEST_SKIP() << "xmlsec1 is not installed here (Debian package xmlsec1): nothing can be signed";
    QTemporaryDir claus;
    ASSERT_TRUE(claus.isValid());
    const QString ca = CreaCertificats(claus, root.file(QStringLiteral("CERTIFICADOS")),
                                       {QStringLiteral("Bar Uno"), QStringLiteral("Cafe Dos")});
    ASSERT_FALSE(ca.isEmpty()) << "openssl could not make the test certificates";
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    int preguntes = 0;
    // The certificate question comes with the first invoice only; the user picks the first.
    Reimpressio rang{[] { InsereixFactures({10, 11, 12}); }, QStringLiteral("Facturae v3.2 firmada"),
                     root.file(QStringLiteral("firmadas.xml")), root.file(QStringLiteral("firmadasA12.xml_signed.xsig")),
                     [&](TZ72TRARF*) {
                         user.Expect(QStringLiteral("Z72DialegSeleccionaCertificat"), [&](QWidget* c) {
                             ++preguntes;
                             user.Picture(c, QStringLiteral("certificate-choice"));
                             ScriptedUser::Click(c, QStringLiteral("BotoINT"));
                         });
                     }};
    ReimprimeixRang(user, rang);
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(rang.Serie, QStringLiteral("A"));
    EXPECT_EQ(rang.Exportacions, 1);
    EXPECT_EQ(preguntes, 1);
    for (int n = 10; n <= 12; ++n) {
        const QString signat = root.file(QStringLiteral("firmadasA%1.xml_signed.xsig").arg(n));
        ASSERT_TRUE(QFile::exists(signat)) << signat.toStdString();
        EXPECT_EQ(ErrorsEsquema(signat), QString()) << n;
        EXPECT_EQ(VerificaSignatura(ca, signat), 0) << n;
        QFile f(signat);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().contains(QStringLiteral("<InvoiceNumber>%1</InvoiceNumber>").arg(n).toUtf8())) << n;
    }
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}

}  // namespace
