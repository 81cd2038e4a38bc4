// The signing journey: on a workstation whose certificate folder holds two certificates made by
// a test CA, the program as started finds the signing tool it ships, the certificate question
// lists both, the user picks the second, and the invoice file is signed with it: xmlsec1 verifies
// the signed copy against the CA.
#include "Recorregut.h"

#include "Quorva.Arrenca.h"
#include "Z72.Correu.Signatura.h"
#include "Z72.Finestres.Main.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace journey;

namespace {

const QString kClau = QStringLiteral("secreto1");

int Executa(const QString& parPrograma, const QStringList& parArgs)
{
    int codi = -1;
    testsupport::RunProgram(parPrograma, parArgs, &codi);
    return codi;
}

TEST_F(Journey, AnInvoiceIsSignedWithTheCertificateTheUserPicks)
{
    if (Executa(QStringLiteral("xmlsec1"), {QStringLiteral("--version")}) != 0) {
        if (testsupport::UnderCI())
            ADD_FAILURE() << "xmlsec1 is missing (Debian package xmlsec1)";
        GTEST_SKIP() << "xmlsec1 is not installed here (Debian package xmlsec1): nothing can be signed";
    }
    // The test CA and two certificates of it, each the PKCS#12 file of its alias.
    QTemporaryDir claus;
    ASSERT_TRUE(claus.isValid());
    const QString ca = claus.filePath(QStringLiteral("CA.pem"));
    ASSERT_EQ(Executa(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), claus.filePath(QStringLiteral("CA.key")), QStringLiteral("-out"), ca, QStringLiteral("-subj"),
                       QStringLiteral("/CN=Prueba CA"), QStringLiteral("-days"), QStringLiteral("30")}),
              0);
    const QString carpeta = root.file(QStringLiteral("CERTIFICADOS"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QStringList noms{QStringLiteral("Bar Uno"), QStringLiteral("Cafe Dos")};
    for (const QString& nom : noms) {
        const QString base = claus.filePath(nom);
        ASSERT_EQ(Executa(QStringLiteral("openssl"),
                          {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                           base + QStringLiteral(".key"), QStringLiteral("-out"), base + QStringLiteral(".csr"), QStringLiteral("-subj"),
                           QStringLiteral("/CN=") + nom}),
                  0);
        ASSERT_EQ(Executa(QStringLiteral("openssl"),
                          {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), base + QStringLiteral(".csr"), QStringLiteral("-CA"), ca,
                           QStringLiteral("-CAkey"), claus.filePath(QStringLiteral("CA.key")), QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
                           base + QStringLiteral(".pem"), QStringLiteral("-days"), QStringLiteral("30")}),
                  0);
        ASSERT_EQ(Executa(QStringLiteral("openssl"),
                          {QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-inkey"), base + QStringLiteral(".key"), QStringLiteral("-in"),
                           base + QStringLiteral(".pem"), QStringLiteral("-out"), carpeta + QLatin1Char('/') + nom + QStringLiteral(".p12"),
                           QStringLiteral("-passout"), QStringLiteral("pass:")}),
                  0);
    }
    const QString factura = root.file(QStringLiteral("Factura A-1 & 50%.xml"));
    {
        QFile f(factura);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<fe:Facturae xmlns:fe=\"http://www.facturae.es/Facturae/2009/v3.2/Facturae\">"
                "<FileHeader><SchemaVersion>3.2</SchemaVersion></FileHeader></fe:Facturae>\n");
    }

    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QStringList ofertes;
    user.Expect(QStringLiteral("Z72DialegSeleccionaCertificat"), [&](QWidget* w) {
        auto* combo = w->findChild<QComboBox*>(QStringLiteral("Certificado"));
        if (!combo) {
            ADD_FAILURE() << "no certificate list";
            w->close();
            return;
        }
        for (int i = 0; i < combo->count(); ++i)
            ofertes << combo->itemText(i);
        combo->setCurrentIndex(1);
        user.Picture(w, QStringLiteral("certificate-choice"));
        ScriptedUser::Click(w, QStringLiteral("BotoINT"));
    });
    QString eina, alias, error;
    bool signat = false;
    user.AtMainWindow([&](TZ72MainF& main) {
        eina = tZ72Autofirma::RutaEina();
        tZ72Opcions o;
        tZ72Autofirma::ObteNomCertificat_i_AliasAutoFirma(o);
        alias = o.fBuscaValorOpcio(QStringLiteral("alias_autofirma")).toString();
        signat = tZ72Autofirma::Executa_AutoFirma(factura, factura + QStringLiteral("_signed.xsig"), alias, &error);
        user.Picture(&main, QStringLiteral("after-signing"));
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(eina, EinaSignaturaPrograma());
    EXPECT_EQ(ofertes, noms);
    EXPECT_EQ(alias, QStringLiteral("Cafe Dos"));
    ASSERT_TRUE(signat) << error.toStdString();
    EXPECT_EQ(Executa(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), ca, QStringLiteral("--id-attr:Id"),
                                                  QStringLiteral("http://uri.etsi.org/01903/v1.3.2#:SignedProperties"),
                                                  factura + QStringLiteral("_signed.xsig")}),
              0);
    ExpectClean(user);
}

}  // namespace
