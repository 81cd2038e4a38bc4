// The SMTP sender against real listeners on loopback: port rules and TLS, failures and the log,
// and the MIME structures as Python's email parser reads them.
#include "ServidorSMTPProva.h"
#include "TestSupport.h"
#include "Z72.Correu.SMTP.h"
#include "Z72.EditorRTF.Document.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QTcpServer>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// DonaDestiSMTP is checked here with no network: it splits the server text into host and port and
// picks the protection from the port and the password. A missing or non-numeric port gives 25, so
// "mail.example.com:abc" is read like "mail.example.com". Port 465 is TLS from the start with or
// without a password. On 587 a password turns STARTTLS from optional to required, and on other
// ports it turns a plain connection into required STARTTLS.
TEST(SMTPPorts, PortDecidesTheProtection)
{
    struct Cas {
        const char* host;
        const char* clau;
        int port;
        tZ72ConnexioTLS tls;
    } casos[] = {
        {"mail.example.com:587", "", 587, tZ72ConnexioTLS::STARTTLSSiHiHa},
        {"mail.example.com:587", "x", 587, tZ72ConnexioTLS::STARTTLSObligat},
        {"mail.example.com:465", "", 465, tZ72ConnexioTLS::Implicit},
        {"mail.example.com:465", "x", 465, tZ72ConnexioTLS::Implicit},
        {"mail.example.com:2525", "", 2525, tZ72ConnexioTLS::SenseTLS},
        {"mail.example.com:abc", "", 25, tZ72ConnexioTLS::SenseTLS},
        {"mail.example.com", "", 25, tZ72ConnexioTLS::SenseTLS},
        // A password of blanks is no password; any real one never goes over a plain connection.
        {"mail.example.com", "   ", 25, tZ72ConnexioTLS::SenseTLS},
        {"mail.example.com:2525", "x", 2525, tZ72ConnexioTLS::STARTTLSObligat},
    };
    for (const Cas& c : casos) {
        // The user is "u" in each row, so the password alone, not the presence of a user, changes
        // the result.
        const tZ72DestiSMTP d = DonaDestiSMTP({L(c.host), L("u"), L(c.clau), L("a@b.c")});
        EXPECT_EQ(d.Servidor, L("mail.example.com")) << c.host;
        EXPECT_EQ(d.Port, c.port) << c.host;
        // Compared as int so that a mismatch prints as a number.
        EXPECT_EQ(int(d.TLS), int(c.tls)) << c.host << " [" << c.clau << "]";
    }
}

// The extension is matched without regard to case, and an unknown or absent one falls back to
// application/octet-stream. The table pins the exact strings: pptx and docx give the types of the
// older Office formats, so moving to the newer registered types would fail here.
TEST(SMTPPorts, ContentTypeByExtension)
{
    const std::pair<const char*, const char*> casos[] = {
        {"a.PDF", "application/pdf"}, {"a.zip", "application/zip"}, {"a.zq8", "application/zip"},
        {"a.pptx", "application/vnd.ms-powerpoint"}, {"a.xls", "application/vnd.ms-excel"},
        {"a.docx", "application/msword"}, {"a.rtf", "application/rtf"}, {"a.txt", "application/octet-stream"},
        {"sense", "application/octet-stream"}};
    for (const auto& [nom, tipus] : casos)
        EXPECT_EQ(ContentTypeAdjunt(L(nom)), L(tipus)) << nom;
}

// Encodes a partly transparent picture in memory. It enters the document as PNG, while
// MimeStructuresAsParsed expects an image/jpeg part, so the picture has to be converted on its way
// into the message.
QByteArray Png(int w, int h)
{
    QImage i(w, h, QImage::Format_ARGB32);
    i.fill(QColor(10, 120, 200, 200));
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "PNG");
    return b;
}

// A rich text with a euro sign, and a picture when asked.
QByteArray RTF(bool parAmbImatge)
{
    tZ72DocumentRTF doc;
    doc.LlegeixText(L("Factura de 12 € pagada"));
    if (parAmbImatge) {
        QTextCursor c(doc.Cos());
        // The cursor goes to the end first so that the picture follows the text and "12 € pagada"
        // stays in one piece for the later searches.
        c.movePosition(QTextCursor::End);
        doc.InsereixImatge(c, Png(12, 8));
    }
    return doc.EscriuRTF();
}

// googletest builds a new fixture for each test, so the listeners start with empty mailboxes. The
// tests that count messages from zero or expect an empty mailbox depend on that.
class SMTP : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fServidor.Preparat()) << "the SMTP listeners did not start";
        ConfigTLSCorreu().FitxerCA = fServidor.Certificat();
        // The listener's own TLS port has to be named as implicit. By the port rules above,
        // another port with a password would ask for STARTTLS, which does not match a listener
        // that speaks TLS from the first byte.
        ConfigTLSCorreu().PortsTLSImplicit = {465, fServidor.TLS};
    }
    // The TLS settings are shared by the whole process, so they go back to their defaults here.
    // Otherwise the test authority and ports would carry over into later tests.
    void TearDown() override { ConfigTLSCorreu() = tZ72ConfigTLSCorreu(); }
    // Without a password the user is left empty too, so the account has no credentials at all.
    // With one, the user is "usuari".
    tZ72SMTPCfg Compte(int parPort, const QString& parClau = QString()) const
    {
        return {QStringLiteral("127.0.0.1:%1").arg(parPort), parClau.isEmpty() ? QString() : L("usuari"), parClau,
                L("remitent@quorva.test")};
    }
    // Read as Latin-1, which the searches for accented texts such as "Intento Conexión" rely on. A
    // log that does not exist reads as an empty string, so a test for its absence must ask for the
    // file itself.
    QString Log() const
    {
        QFile f(FitxerLogSMTP());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    const QStringList fLog{L("quorva"), L("/LOGSMTP")};
    testsupport::TempInstallRoot fRoot;
    ServidorSMTPProva fServidor;
    QTemporaryDir fFitxers;
};

TEST_F(SMTP, PortsAndTLSAgainstTheListeners)
{
    // A free port with nobody listening.
    int tancat = 0;
    {
        QTcpServer s;
        // Port 0 lets the system choose a free port. The server is destroyed at the end of this
        // block, which releases the port, so a later connection to that number is refused.
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost, 0));
        tancat = s.serverPort();
    }
    struct Cas {
        const char* nom;
        int port;
        const char* clau;
        // Failing to connect, to get the required TLS or to log in gives ErrorConnexioSMTP. A
        // server that accepts the session but answers 550 gives Error instead.
        tZ72ResultatEnvio esperat;
        const char* bustia;     // listener that must hold the message
        const char* adreca;
    } casos[] = {
        {"STARTTLS with AUTH after TLS", fServidor.StartTLS, "s3cret", tZ72ResultatEnvio_OK, "starttls", "d@x.test"},
        {"implicit TLS", fServidor.TLS, "s3cret", tZ72ResultatEnvio_OK, "tls", "d@x.test"},
        {"plain without password", fServidor.Plain, "", tZ72ResultatEnvio_OK, "plain", "d@x.test"},
        {"plain with password refused", fServidor.Plain, "s3cret", tZ72ResultatEnvio_ErrorConnexioSMTP, nullptr, "d@x.test"},
        {"wrong password", fServidor.StartTLS, "dolenta", tZ72ResultatEnvio_ErrorConnexioSMTP, nullptr, "d@x.test"},
        {"refused connection", tancat, "", tZ72ResultatEnvio_ErrorConnexioSMTP, nullptr, "d@x.test"},
        {"550 answer", fServidor.Plain, "", tZ72ResultatEnvio_Error, nullptr, "rebutja@x.test"},
    };
    for (const Cas& c : casos) {
        // Counted before sending, because the check below is for exactly one message more. For
        // rows without a mailbox "plain" only supplies a valid name, and the count is not used.
        const QStringList abans = fServidor.Missatges(L(c.bustia ? c.bustia : "plain"));
        tZ72ProcessadorEnvio enviador;
        QString motiu;
        tZ72LlistaAdjunts cap;
        const tZ72ResultatEnvio r = enviador.PeticioEnvio(Compte(c.port, L(c.clau)), L("Prova"), RTF(false), &cap,
                                                          teEMail, L(c.adreca), &motiu);
        EXPECT_EQ(r, c.esperat) << c.nom << ": " << motiu.toStdString();
        if (c.bustia)
            EXPECT_EQ(fServidor.Missatges(L(c.bustia)).size(), abans.size() + 1) << c.nom;
        else
            EXPECT_FALSE(motiu.isEmpty()) << c.nom;
    }
}

TEST_F(SMTP, FailuresAreLoggedWithoutThePassword)
{
    int tancat = 0;
    {
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost, 0));
        tancat = s.serverPort();
    }
    // No reason pointer is passed, so these sends also cover the call without one, and the cause
    // is looked for in the log.
    const auto envia = [&](int port, const QString& clau, const QString& adreca) {
        tZ72ProcessadorEnvio enviador;
        enviador.fTempsConnexioMs = 1000;
        tZ72LlistaAdjunts cap;
        return enviador.PeticioEnvio(Compte(port, clau), L("Prova"), RTF(false), &cap, teEMail, adreca);
    };
    // The switch on the command line turns the log on.
    QFile::remove(FitxerLogSMTP());
    // The switch stays on until the arguments are set again, so the next sends are logged too. The
    // file is removed before each send so that the checks see that send's lines alone.
    SetArgumentsLogSMTP(fLog);
    EXPECT_EQ(envia(tancat, L("ClauSecreta99"), L("d@x.test")), tZ72ResultatEnvio_ErrorConnexioSMTP);
    QString log = Log();
    // The number in the line counts down, so a refused connection leaves three lines: 3, 2 and 1.
    EXPECT_EQ(log.count(L("Intento Conexión: ")), 3);
    for (const char* intent : {"Intento Conexión: 3", "Intento Conexión: 2", "Intento Conexión: 1"})
        EXPECT_TRUE(log.contains(L(intent))) << intent;
    EXPECT_TRUE(log.contains(QStringLiteral("Port: %1").arg(tancat)));
    EXPECT_FALSE(log.contains(L("ClauSecreta99")));

    // A server without STARTTLS is never given a password; the reason is logged.
    QFile::remove(FitxerLogSMTP());
    EXPECT_EQ(envia(fServidor.Plain, L("ClauSecreta99"), L("d@x.test")), tZ72ResultatEnvio_ErrorConnexioSMTP);
    log = Log();
    EXPECT_TRUE(log.contains(L("STARTTLS"))) << log.toStdString();
    EXPECT_FALSE(log.contains(L("ClauSecreta99")));

    // A 550 answer is a sending error.
    QFile::remove(FitxerLogSMTP());
    EXPECT_EQ(envia(fServidor.Plain, QString(), L("rebutja@x.test")), tZ72ResultatEnvio_Error);
    EXPECT_TRUE(Log().contains(L("Error Envío: ")));

    // Without the switch nothing is written.
    SetArgumentsLogSMTP({L("quorva")});
    QFile::remove(FitxerLogSMTP());
    EXPECT_EQ(envia(tancat, QString(), L("d@x.test")), tZ72ResultatEnvio_ErrorConnexioSMTP);
    EXPECT_FALSE(QFile::exists(FitxerLogSMTP()));
    // The arguments outlive the fixture and TearDown does not reset them, so they are emptied
    // here.
    SetArgumentsLogSMTP({});
}

TEST_F(SMTP, CertificateOfAnotherAuthorityIsRefused)
{
    ConfigTLSCorreu().FitxerCA.clear();  // the system's authorities do not know the listener's
    tZ72ProcessadorEnvio enviador;
    tZ72LlistaAdjunts cap;
    // Both ways into TLS are tried, after STARTTLS and from the first byte, since each has to
    // check the certificate.
    for (int port : {fServidor.StartTLS, fServidor.TLS})
        EXPECT_EQ(enviador.PeticioEnvio(Compte(port, L("s3cret")), L("x"), RTF(false), &cap, teEMail, L("d@x.test")),
                  tZ72ResultatEnvio_ErrorConnexioSMTP)
            << port;
    EXPECT_TRUE(fServidor.Missatges(L("starttls")).isEmpty());
    EXPECT_TRUE(fServidor.Missatges(L("tls")).isEmpty());
}

TEST_F(SMTP, MimeStructuresAsParsed)
{
    // The file is closed when the lambda returns, so its contents are on disk before the sender
    // reads them.
    const auto fitxer = [&](const char* nom, const QByteArray& dades) {
        const QString r = fFitxers.filePath(L(nom));
        QFile f(r);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dades);
        return r;
    };
    // Both files are called .bin on disk. The expected application/pdf can therefore come only
    // from the sent name "Factura 7.PDF", not from the path.
    const QString pdf = fitxer("f.bin", "%PDF-1.4 prova");
    const QString txt = fitxer("n.bin", "notes");
    struct Cas {
        bool imatge;
        bool fitxers;
        // The nesting grows outwards: the two texts form the alternative part, a picture wraps it
        // in related, and files wrap the result in mixed.
        const char* arbre;
    } casos[] = {
        {false, false, "multipart/alternative(text/plain,text/html)"},
        {true, false, "multipart/related(multipart/alternative(text/plain,text/html),image/jpeg)"},
        {false, true, "multipart/mixed(multipart/alternative(text/plain,text/html),application/pdf,application/octet-stream)"},
        {true, true, "multipart/mixed(multipart/related(multipart/alternative(text/plain,text/html),image/jpeg),"
                     "application/pdf,application/octet-stream)"},
    };
    tZ72ProcessadorEnvio enviador;
    int n = 0;
    for (const Cas& c : casos) {
        tZ72LlistaAdjunts adjunts;
        if (c.fitxers) {
            adjunts.Add(L("Factura"), {{pdf, false, L("Factura 7.PDF")}});
            adjunts.Add(L("Notes"), {{txt, false, L("notes.txt")}});
        }
        ASSERT_EQ(enviador.PeticioEnvio(Compte(fServidor.Plain), L("Envío €"), RTF(c.imatge), &adjunts, teEMail,
                                        L("Ana <ana@x.test>; joan@x.test")),
                  tZ72ResultatEnvio_OK);
        ++n;
        const QStringList rebuts = fServidor.Missatges(L("plain"));
        // The mailbox keeps the messages of earlier rows, so the total equals the number of sends
        // and the last one is the newest. Two recipients still add one stored message per send.
        ASSERT_EQ(rebuts.size(), n);
        const QJsonObject m = ServidorSMTPProva::Llegeix(rebuts.last());
        EXPECT_EQ(m.value(L("tree")).toString(), L(c.arbre));
        EXPECT_EQ(m.value(L("subject")).toString(), L("Envío €"));
        EXPECT_EQ(m.value(L("x_mailer")).toString(), L("QUORVA"));
        // The euro sign arrives in both texts.
        EXPECT_TRUE(m.value(L("plain")).toString().contains(L("12 € pagada")));
        EXPECT_TRUE(m.value(L("html")).toString().contains(L("12 € pagada")));
        EXPECT_EQ(m.value(L("plain_charset")).toString(), L("utf-8"));
        // The two texts are not in this list. A picture comes first, at 0, and the files follow,
        // so the first file is at 1 with a picture and at 0 without.
        const QJsonArray parts = m.value(L("parts")).toArray();
        if (c.imatge) {
            const QJsonObject img = parts.at(0).toObject();
            EXPECT_EQ(img.value(L("filename")).toString(), L("Imagen1.jpg"));
            // The header carries the identifier in angle brackets and the HTML refers to it
            // without them. The two must otherwise be equal, or the reader cannot place the
            // picture in the text.
            EXPECT_EQ(img.value(L("cid")).toString(), L("<Imagen1@Q8>"));
            EXPECT_EQ(img.value(L("disposition")).toString(), L("inline"));
            EXPECT_GT(img.value(L("size")).toInt(), 0);
            EXPECT_TRUE(m.value(L("html")).toString().contains(L("cid:Imagen1@Q8")));
        }
        if (c.fitxers) {
            const QJsonObject f = parts.at(c.imatge ? 1 : 0).toObject();
            EXPECT_EQ(f.value(L("filename")).toString(), L("Factura 7.PDF"));
            EXPECT_EQ(f.value(L("disposition")).toString(), L("attachment"));
        }
        // The body is wrapped to the fixed width.
        EXPECT_TRUE(m.value(L("html")).toString().contains(QStringLiteral("width: %1px;").arg(AmpladaCosHTML())));
    }
    // Both recipients got it.
    EXPECT_EQ(AdrecesDestinataris(L("Ana <ana@x.test>; joan@x.test")), QStringList({L("ana@x.test"), L("joan@x.test")}));
}

// The reason names the attachment by its sent name, "informe.pdf", when there is one. With an
// empty sent name it gives the attachment's title, "Anexo".
TEST_F(SMTP, AttachmentThatCannotTravelFailsAndIsNamed)
{
    tZ72ProcessadorEnvio enviador;
    const QString existeix = fFitxers.filePath(L("e.txt"));
    QFile f(existeix);
    // The file is created so that the second row does not fail merely because the path is missing.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    struct Cas {
        QString disc;
        QString envio;
        const char* motiu;
    } casos[] = {
        {fFitxers.filePath(L("no-hi-es.pdf")), L("informe.pdf"), "informe.pdf"},
        {existeix, QString(), "Anexo"},
    };
    for (const Cas& c : casos) {
        tZ72LlistaAdjunts adjunts;
        adjunts.Add(L("Anexo"), {{c.disc, false, c.envio}});
        QString motiu;
        EXPECT_EQ(enviador.PeticioEnvio(Compte(fServidor.Plain), L("x"), RTF(false), &adjunts, teEMail, L("d@x.test"),
                                        &motiu),
                  tZ72ResultatEnvio_Error);
        EXPECT_TRUE(motiu.contains(L(c.motiu))) << motiu.toStdString();
    }
    // One attachment that cannot go stops the whole message: nothing is delivered without it.
    EXPECT_TRUE(fServidor.Missatges(L("plain")).isEmpty());
    // Other media are not sent by mail.
    tZ72LlistaAdjunts cap;
    // The account and address are the ones that work for mail, so the medium alone causes the
    // error.
    EXPECT_EQ(enviador.PeticioEnvio(Compte(fServidor.Plain), L("x"), RTF(false), &cap, teFax, L("d@x.test")),
              tZ72ResultatEnvio_Error);
}

}  // namespace
