// The e-invoice journey: after the first start the user opens Procesos > Ventas, finds invoice A-5
// of customer 25 on the invoices' tab, goes to the footer and presses F4; in the print dialog the
// user exports it and names a Facturae file (".xml", a blank and "&" in the name); the file is
// written and validates against the official schema. The same invoice is then exported as a signed
// Facturae with the certificate the user picks, and on the invoices' tab button B reprints a range
// of invoices to Facturae files, one per invoice, and to signed copies, the certificate asked once.
#include "Recorregut.h"

#include "AlbaraGuardat.h"
#include "KD.Operacions.Vendes.h"
#include "Llistats.Dialegs.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace journey;

namespace {

const QString kClau = QStringLiteral("secreto1");

void EnfocaINT(TZ72LISRF* d)
{
    QApplication::setActiveWindow(d);
    d->BotoINT->setFocus(Qt::TabFocusReason);
    WaitFor([d] { return d->BotoINT->hasFocus(); }, 1000);
    if (d->DefinicioFinestraActual)
        d->DefinicioFinestraActual->RefrescaBotonsSegonsPosicio();
}

void InsereixFactura()
{
    ExecutaEmpresa(QStringLiteral("UPDATE KDINI SET I_EMPRESA='QUORVA PRUEBAS SL', I_NIF_IMP='B12345678', "
                                  "I_DOM_IMP='CALLE MAYOR 1', I_LOCALID='46001 VALENCIA'"));
    ExecutaEmpresa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_P_VENTA1) VALUES ('VINO','VINO TINTO',1,5)"));
    ExecutaEmpresa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_DOMICIL,C_LOCALID,C_NIF,C_CODPAIS,C_CL_IVA,"
                                  "C_TARIFA,C_RIESGO,C_IMPAGADO) VALUES (25,'BAR CENTRAL','PLAZA MAYOR 2','28012 MADRID',"
                                  "'B87654321','E','G',1,0,0)"));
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
    ExecutaEmpresa(QStringLiteral("UPDATE KDINI SET I_EMPRESA='QUORVA PRUEBAS SL', I_NIF_IMP='B12345678', "
                                  "I_DOM_IMP='CALLE MAYOR 1', I_LOCALID='46001 VALENCIA'"));
    ExecutaEmpresa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_P_VENTA1) VALUES ('VINO','VINO TINTO',1,5)"));
    ExecutaEmpresa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_DOMICIL,C_LOCALID,C_NIF,C_CODPAIS,C_CL_IVA,"
                                  "C_TARIFA,C_RIESGO,C_IMPAGADO) VALUES (25,'BAR CENTRAL','PLAZA MAYOR 2','28012 MADRID',"
                                  "'B87654321','E','G',1,0,0)"));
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

int Executa(const QString& parPrograma, const QStringList& parArgs)
{
    int codi = -1;
    testsupport::RunProgram(parPrograma, parArgs, &codi);
    return codi;
}

// A test CA (its PEM file in parClaus) and one certificate of it per name, each the PKCS#12 file
// of its alias in the install root's certificate folder parCarpeta; the CA's file, empty on failure.
QString CreaCertificats(const QTemporaryDir& parClaus, const QString& parCarpeta, const QStringList& parNoms)
{
    const QString ca = parClaus.filePath(QStringLiteral("CA.pem"));
    const QString caKey = parClaus.filePath(QStringLiteral("CA.key"));
    if (Executa(QStringLiteral("openssl"), {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                                            QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), caKey,
                                            QStringLiteral("-out"), ca, QStringLiteral("-subj"), QStringLiteral("/CN=Prueba CA"),
                                            QStringLiteral("-days"), QStringLiteral("30")}) != 0 ||
        !QDir().mkpath(parCarpeta))
        return QString();
    for (const QString& nom : parNoms) {
        const QString base = parClaus.filePath(nom);
        if (Executa(QStringLiteral("openssl"), {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                                                QStringLiteral("-nodes"), QStringLiteral("-keyout"), base + QStringLiteral(".key"),
                                                QStringLiteral("-out"), base + QStringLiteral(".csr"), QStringLiteral("-subj"),
                                                QStringLiteral("/CN=") + nom}) != 0 ||
            Executa(QStringLiteral("openssl"), {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                                                base + QStringLiteral(".csr"), QStringLiteral("-CA"), ca, QStringLiteral("-CAkey"), caKey,
                                                QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), base + QStringLiteral(".pem"),
                                                QStringLiteral("-days"), QStringLiteral("30")}) != 0 ||
            Executa(QStringLiteral("openssl"), {QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-inkey"),
                                                base + QStringLiteral(".key"), QStringLiteral("-in"), base + QStringLiteral(".pem"),
                                                QStringLiteral("-out"), parCarpeta + QLatin1Char('/') + nom + QStringLiteral(".p12"),
                                                QStringLiteral("-passout"), QStringLiteral("pass:")}) != 0)
            return QString();
    }
    return ca;
}

// The export dialog's file type, chosen as the user chooses it from the list of types.
bool TriaTipus(QFileDialog* parDialeg, const QString& parTipus)
{
    for (auto* combo : parDialeg->findChildren<QComboBox*>()) {
        const int i = combo->findText(parTipus, Qt::MatchStartsWith);
        if (i < 0)
            continue;
        combo->setCurrentIndex(i);
        emit combo->activated(i);
        return true;
    }
    return false;
}

// Finds invoice parNumero of series A of customer 25 on the sales window's invoices' tab, typing
// into the header as a user does.
void BuscaFactura(TKDVECL& f, const QString& parNumero)
{
    f.PageControl->setCurrentWidget(f.Pestanyes[eFactura]);
    QCoreApplication::processEvents();
    const QList<QPair<QWidget*, QString>> camps{{f.Client, QStringLiteral("25")}, {f.CSerie, QStringLiteral("A")},
                                                  {f.Numero, parNumero}};
    for (const auto& [camp, text] : camps) {
        camp->setFocus();
        QTest::keyClicks(camp, text);
        QTest::keyClick(camp, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
}

QString ErrorsEsquema(const QString& fitxer)
{
    QTemporaryDir dir;
    for (const char* f : {"Facturaev3_2.xsd", "xmldsig-core-schema.xsd"})
        QFile::copy(QStringLiteral("/work/shared/schemas/") + QString::fromLatin1(f), dir.filePath(QString::fromLatin1(f)));
    QProcess p;
    p.start(QStringLiteral("xmllint"),
            {QStringLiteral("--nonet"), QStringLiteral("--noout"), QStringLiteral("--schema"),
             dir.filePath(QStringLiteral("Facturaev3_2.xsd")), fitxer});
    p.waitForFinished(60000);
    return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAllStandardError());
}

TEST_F(Journey, AnInvoicePrintsToAFacturaeFileThatValidates)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    const QString xml = root.file(QStringLiteral("factura A5 & co.xml"));
    QStringList vist;
    user.AtMainWindow([&](TZ72MainF& main) {
        InsereixFactura();
        QMdiSubWindow* sub = OpenByOperation(main, OperacioVendes);
        auto* f = sub ? qobject_cast<TKDVECL*>(sub->widget()) : nullptr;
        if (!f) {
            ADD_FAILURE() << "the sales window did not open";
            main.close();
            return;
        }
        f->PageControl->setCurrentWidget(f->Pestanyes[eFactura]);
        QCoreApplication::processEvents();
        f->Client->setFocus();
        QTest::keyClicks(f->Client, QStringLiteral("25"));
        QTest::keyClick(f->Client, Qt::Key_Return);
        QCoreApplication::processEvents();
        f->CSerie->setFocus();
        QTest::keyClicks(f->CSerie, QStringLiteral("A"));
        QTest::keyClick(f->CSerie, Qt::Key_Return);
        QCoreApplication::processEvents();
        f->Numero->setFocus();
        QTest::keyClicks(f->Numero, QStringLiteral("5"));
        QTest::keyClick(f->Numero, Qt::Key_Return);
        QCoreApplication::processEvents();
        user.Picture(sub, QStringLiteral("invoice-found"));
        f->PosaPosicio(epPeu);
        QCoreApplication::processEvents();
        user.Expect(QStringLiteral("TZ72LISRF"), [&](QWidget* w) {
            auto* d = static_cast<TZ72LISRF*>(w);
            WaitFor([] { return false; }, 300);
            user.Picture(d, QStringLiteral("print-dialog"));
            vist << QStringLiteral("dialog");
            user.Expect(QStringLiteral("tLLExportDialog"), [&](QWidget* e) {
                auto* x = static_cast<tLLExportDialog*>(e);
                user.Picture(x, QStringLiteral("export-file"));
                if (auto* nom = x->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    nom->setText(xml);
                x->accept();
            });
            EnfocaINT(d);
            d->BotoF4->click();
            WaitFor([&] { return QFile::exists(xml); }, 15000);
            QTimer::singleShot(0, d, [d] { d->BotoESC->click(); });
        });
        f->BotoF4->click();
        WaitFor([&user] { return user.ScriptDone(); }, 20000);
        if (WaitFor([&] { return QFile::exists(xml); }, 15000))
            vist << QStringLiteral("xml");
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
    if (Executa(QStringLiteral("xmlsec1"), {QStringLiteral("--version")}) != 0) {
        if (testsupport::UnderCI())
            ADD_FAILURE() << "xmlsec1 is missing (Debian package xmlsec1)";
        GTEST_SKIP() << "xmlsec1 is not installed here (Debian package xmlsec1): nothing can be signed";
    }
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
        InsereixFactura();
        QMdiSubWindow* sub = OpenByOperation(main, OperacioVendes);
        auto* f = sub ? qobject_cast<TKDVECL*>(sub->widget()) : nullptr;
        if (!f) {
            ADD_FAILURE() << "the sales window did not open";
            main.close();
            return;
        }
        BuscaFactura(*f, QStringLiteral("5"));
        user.Picture(sub, QStringLiteral("invoice-found"));
        f->PosaPosicio(epPeu);
        QCoreApplication::processEvents();
        user.Expect(QStringLiteral("TZ72LISRF"), [&](QWidget* w) {
            auto* d = static_cast<TZ72LISRF*>(w);
            vist << QStringLiteral("dialog");
            // The signed type from the list of file types, then the file's name.
            user.Expect(QStringLiteral("tLLExportDialog"), [&](QWidget* e) {
                auto* x = static_cast<tLLExportDialog*>(e);
                if (TriaTipus(x, QStringLiteral("Facturae v3.2 firmada")))
                    vist << QStringLiteral("signed-type");
                if (auto* nom = x->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    nom->setText(xml);
                user.Picture(x, QStringLiteral("export-signed"));
                x->accept();
            });
            // Two certificates: the program asks which one signs; the user picks the second.
            user.Expect(QStringLiteral("Z72DialegSeleccionaCertificat"), [&](QWidget* c) {
                auto* combo = c->findChild<QComboBox*>(QStringLiteral("Certificado"));
                if (!combo) {
                    ADD_FAILURE() << "no certificate list";
                    c->close();
                    return;
                }
                for (int i = 0; i < combo->count(); ++i)
                    ofertes << combo->itemText(i);
                combo->setCurrentIndex(1);
                user.Picture(c, QStringLiteral("certificate-choice"));
                ScriptedUser::Click(c, QStringLiteral("BotoINT"));
            });
            EnfocaINT(d);
            d->BotoF4->click();
            if (WaitFor([&] { return QFile::exists(signat); }, 30000))
                vist << QStringLiteral("signed");
            user.Picture(d, QStringLiteral("after-signing"));
            QTimer::singleShot(0, d, [d] { d->BotoESC->click(); });
        });
        f->BotoF4->click();
        WaitFor([&user] { return user.ScriptDone(); }, 40000);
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
    EXPECT_EQ(Executa(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), ca, QStringLiteral("--id-attr:Id"),
                                                  QStringLiteral("http://uri.etsi.org/01903/v1.3.2#:SignedProperties"), signat}),
              0);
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

// The user's walk of a range: invoices 10 to 12 stored, Procesos > Ventas, the invoices' tab,
// button B, series A from 10 to 12, F4, the file type parTipus and the name parFitxer given once;
// parDespres adds what the user answers after the export dialog. Ends when parDarrer exists.
void ReimprimeixRang(ScriptedUser& user, const QString& parTipus, const QString& parFitxer, const QString& parDarrer,
                     QString& serie, int& exportacions, const std::function<void()>& parDespres = {})
{
    user.AtMainWindow([&user, parTipus, parFitxer, parDarrer, &serie, &exportacions, parDespres](TZ72MainF& main) {
        InsereixFactures({10, 11, 12});
        QMdiSubWindow* sub = OpenByOperation(main, OperacioVendes);
        auto* f = sub ? qobject_cast<TKDVECL*>(sub->widget()) : nullptr;
        if (!f) {
            ADD_FAILURE() << "the sales window did not open";
            main.close();
            return;
        }
        main.activateWindow();
        [[maybe_unused]] const bool activa = QTest::qWaitForWindowActive(&main, 20000);
        main.AreaMDI()->setActiveSubWindow(sub);
        f->PageControl->setCurrentWidget(f->Pestanyes[eFactura]);
        QCoreApplication::processEvents();
        user.Expect(QStringLiteral("TZ72TRARF"), [&](QWidget* w) {
            auto* d = static_cast<TZ72TRARF*>(w);
            auto* preg = d->findChild<tZ72Preg*>(QStringLiteral("Serie"));
            auto* desde = d->findChild<tZ72Edit*>(QStringLiteral("DocumentoInicial"));
            auto* hasta = d->findChild<tZ72Edit*>(QStringLiteral("DocumentoFinal"));
            if (!preg || !desde || !hasta) {
                ADD_FAILURE() << "the range dialog's fields were not found";
                QTimer::singleShot(0, d, [d] { d->BotoESC->click(); });
                return;
            }
            preg->Editor()->setFocus();
            preg->Editor()->selectAll();
            QTest::keyClicks(preg->Editor(), QStringLiteral("A"));
            QTest::keyClick(preg->Editor(), Qt::Key_Return);
            QCoreApplication::processEvents();
            serie = preg->Text().trimmed();
            for (const auto& [camp, text] : {std::pair{desde, QStringLiteral("10")}, std::pair{hasta, QStringLiteral("12")}}) {
                camp->setFocus();
                QTest::keyClicks(camp, text);
                QTest::keyClick(camp, Qt::Key_Return);
                QCoreApplication::processEvents();
            }
            if (auto* condicio = d->findChild<tZ72Edit*>(QStringLiteral("Expresion_Condiciones"))) {
                condicio->setFocus();
                QTest::keyClick(condicio, Qt::Key_Return);
                QCoreApplication::processEvents();
            }
            WaitFor([d] { return d->BotoF4->isEnabled(); }, 3000);
            user.Picture(d, QStringLiteral("range-dialog"));
            // F4: the Facturae type and one file name for the whole range.
            user.Expect(QStringLiteral("tLLExportDialog"), [&](QWidget* e) {
                auto* x = static_cast<tLLExportDialog*>(e);
                ++exportacions;
                EXPECT_TRUE(TriaTipus(x, parTipus));
                if (auto* nom = x->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    nom->setText(parFitxer);
                user.Picture(x, QStringLiteral("range-export-facturae"));
                x->accept();
            });
            if (parDespres)
                parDespres();
            d->BotoF4->click();
        });
        f->Boto2LinB->click();
        WaitFor([&user] { return user.ScriptDone(); }, 30000);
        WaitFor([&] { return QFile::exists(parDarrer); }, 30000);
        WaitFor([] { return false; }, 300);
        user.Picture(sub, QStringLiteral("after-range"));
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
}

TEST_F(Journey, ARangeOfInvoicesIsReprintedToFacturaeFilesWithButtonB)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    const QString fitxer = root.file(QStringLiteral("facturas e.xml"));
    QString serie;
    int exportacions = 0;
    ReimprimeixRang(user, QStringLiteral("Facturae v3.2 ("), fitxer, root.file(QStringLiteral("facturas eA12.xml")), serie,
                    exportacions);
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(serie, QStringLiteral("A"));
    EXPECT_EQ(exportacions, 1);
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
    if (Executa(QStringLiteral("xmlsec1"), {QStringLiteral("--version")}) != 0) {
        if (testsupport::UnderCI())
            ADD_FAILURE() << "xmlsec1 is missing (Debian package xmlsec1)";
        GTEST_SKIP() << "xmlsec1 is not installed here (Debian package xmlsec1): nothing can be signed";
    }
    QTemporaryDir claus;
    ASSERT_TRUE(claus.isValid());
    const QString ca = CreaCertificats(claus, root.file(QStringLiteral("CERTIFICADOS")),
                                       {QStringLiteral("Bar Uno"), QStringLiteral("Cafe Dos")});
    ASSERT_FALSE(ca.isEmpty()) << "openssl could not make the test certificates";
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QString serie;
    int exportacions = 0, preguntes = 0;
    // The certificate question comes with the first invoice only; the user picks the first.
    ReimprimeixRang(user, QStringLiteral("Facturae v3.2 firmada"), root.file(QStringLiteral("firmadas.xml")),
                    root.file(QStringLiteral("firmadasA12.xml_signed.xsig")), serie, exportacions, [&] {
                        user.Expect(QStringLiteral("Z72DialegSeleccionaCertificat"), [&](QWidget* c) {
                            ++preguntes;
                            user.Picture(c, QStringLiteral("certificate-choice"));
                            ScriptedUser::Click(c, QStringLiteral("BotoINT"));
                        });
                    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(serie, QStringLiteral("A"));
    EXPECT_EQ(exportacions, 1);
    EXPECT_EQ(preguntes, 1);
    for (int n = 10; n <= 12; ++n) {
        const QString signat = root.file(QStringLiteral("firmadasA%1.xml_signed.xsig").arg(n));
        ASSERT_TRUE(QFile::exists(signat)) << signat.toStdString();
        EXPECT_EQ(ErrorsEsquema(signat), QString()) << n;
        EXPECT_EQ(Executa(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), ca,
                                                      QStringLiteral("--id-attr:Id"),
                                                      QStringLiteral("http://uri.etsi.org/01903/v1.3.2#:SignedProperties"), signat}),
                  0)
            << n;
        QFile f(signat);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().contains(QStringLiteral("<InvoiceNumber>%1</InvoiceNumber>").arg(n).toUtf8())) << n;
    }
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}

}  // namespace
