// The signing journey: on a workstation whose certificate folder holds two certificates made by
// a test CA, the program as started finds the signing tool it ships, the certificate question
// lists both, the user picks the second, and the invoice file is signed with it: xmlsec1 verifies
// the signed copy against the CA.
#include "Recorregut.h"
#include "SignaturaProva.h"

#include "Quorva.Arrenca.h"
#include "Z72.Correu.Signatura.h"
#include "Z72.Finestres.Main.h"

#include <QFile>
#include <QTemporaryDir>

using namespace journey;

namespace {

TEST_F(Journey, AnInvoiceIsSignedWithTheCertificateTheUserPicks)
{
    if (!HiHaXmlsec1())
        GTEST_SKIP() << "xmlsec1 is not installed here (Debian package xmlsec1): nothing can be signed";
    // The test CA and two certificates of it, each the PKCS#12 file of its alias.
    QTemporaryDir claus;
    ASSERT_TRUE(claus.isValid());
    const QStringList noms{QStringLiteral("Bar Uno"), QStringLiteral("Cafe Dos")};
    const QString ca = CreaCertificats(claus, root.file(QStringLiteral("CERTIFICADOS")), noms);
    ASSERT_FALSE(ca.isEmpty()) << "openssl could not make the test certificates";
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
    ExpectCertificat(user, 1, ofertes);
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
    EXPECT_EQ(VerificaSignatura(ca, factura + QStringLiteral("_signed.xsig")), 0);
    ExpectClean(user);
}

}  // namespace
