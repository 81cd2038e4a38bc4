/*
 * Runs openssl and xmlsec1 as separate programs for the signing tests and judges each run by its
 * exit code alone. A test makes its CA and certificates first, queues the answer to the
 * certificate question with the scripted user before the program asks it, and checks the signed
 * file against the CA path that the first step returned. What passes between these steps is files
 * on disk and their paths.
 */
#include "SignaturaProva.h"

#include "TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace journey {

int Executa(const QString& programa, const QStringList& args)
{
    int codi = -1;
    testsupport::RunProgram(programa, args, &codi);
    return codi;
}

bool HiHaXmlsec1()
{
    if (Executa(QStringLiteral("xmlsec1"), {QStringLiteral("--version")}) == 0)
        return true;
    if (testsupport::UnderCI())
        ADD_FAILURE() << "xmlsec1 is missing (Debian package xmlsec1)";
    return false;
}

// Each command runs only when the one before it gave 0; the first failure ends the work and leaves
// the files made so far. The returned path lies inside claus, which by default deletes its folder
// when destroyed, so claus must outlive the use of that path.
QString CreaCertificats(const QTemporaryDir& claus, const QString& carpeta, const QStringList& noms)
{
    const QString ca = claus.filePath(QStringLiteral("CA.pem"));
    const QString caKey = claus.filePath(QStringLiteral("CA.key"));
    // With -nodes the private keys are written unencrypted, so the later runs that read them do
    // not stop to ask for a passphrase.
    if (Executa(QStringLiteral("openssl"), {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                                            QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), caKey,
                                            QStringLiteral("-out"), ca, QStringLiteral("-subj"), QStringLiteral("/CN=Prueba CA"),
                                            QStringLiteral("-days"), QStringLiteral("30")}) != 0 ||
        !QDir().mkpath(carpeta))
        return QString();
    for (const QString& nom : noms) {
        // For a name A1 the loop leaves A1.key, A1.csr and A1.pem in claus and A1.p12 in carpeta,
        // with /CN=A1 as the subject: a name has to work both as a file name and inside -subj.
        const QString base = claus.filePath(nom);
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
                                                QStringLiteral("-out"), carpeta + QLatin1Char('/') + nom + QStringLiteral(".p12"),
                                                QStringLiteral("-passout"), QStringLiteral("pass:")}) != 0)
            return QString();
    }
    return ca;
}

int VerificaSignatura(const QString& ca, const QString& signat)
{
    // The signature refers to its SignedProperties element by Id, and xmlsec1 resolves that
    // reference only when told that the attribute is an ID. The option's value is the namespace,
    // which ends in "#", then a colon and the element's name.
    return Executa(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), ca,
                                               QStringLiteral("--id-attr:Id"),
                                               QStringLiteral("http://uri.etsi.org/01903/v1.3.2#:SignedProperties"), signat});
}

void ExpectCertificat(ScriptedUser& user, int tria, QStringList& ofertes)
{
    // The action runs later, from the user's timer, so user and ofertes must still exist then;
    // tria is copied.
    user.Expect(QStringLiteral("Z72DialegSeleccionaCertificat"), [&user, tria, &ofertes](QWidget* c) {
        auto* combo = c->findChild<QComboBox*>(QStringLiteral("Certificado"));
        if (!combo) {
            ADD_FAILURE() << "no certificate list";
            // Closed here because a modal window left open would keep the program waiting in it.
            c->close();
            return;
        }
        // The aliases are added to what ofertes already holds, and before the click that closes
        // the question.
        for (int i = 0; i < combo->count(); ++i)
            ofertes << combo->itemText(i);
        combo->setCurrentIndex(tria);
        user.Picture(c, QStringLiteral("certificate-choice"));
        ScriptedUser::Click(c, QStringLiteral("BotoINT"));
    });
}

}  // namespace journey
