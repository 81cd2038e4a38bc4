// The mailbox against a real Dovecot started by the test on loopback (its own configuration,
// a self-signed certificate made here, a test user): POP3 and IMAP4 with TLS from the start on
// 995 and 993 and with STARTTLS on other ports, a listener without STARTTLS refused before the
// password, messages built with Python's email package and stored with doveadm.
#include "TestSupport.h"
#include "Z72.Correu.Marques.h"
#include "DovecotProva.h"
#include "Z72.Operacions.RecuperacioCorreu_B.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace dovecotprova;

class Dovecot : public ::testing::Test, public DovecotBase {
protected:
    static void SetUpTestSuite() { Arrenca(); }
    static void TearDownTestSuite() { Atura(); }
    void SetUp() override
    {
        if (!fEnMarxa) {
            // scripts/install-deps installs it: under CI a server that does not start is a failure.
            if (testsupport::UnderCI())
                FAIL() << "dovecot did not start (scripts/install-deps installs it)";
            GTEST_SKIP() << "no dovecot (scripts/install-deps)";
        }
        Buida();
    }
};

}  // namespace

// Every way in lists, reads and deletes: POP3 and IMAP4, TLS from the start and STARTTLS.
TEST_F(Dovecot, ListsReadsAndDeletesOnEveryProtocol)
{
    QStringList servidors{QStringLiteral("localhost:%1").arg(fPOP3), QStringLiteral("imap.localhost:%1").arg(fIMAP)};
    if (fPOP3S)
        servidors << QStringLiteral("localhost:995");
    if (fIMAPS)
        servidors << QStringLiteral("imap.localhost:993");
    for (const QString& servidor : servidors) {
        SCOPED_TRACE(servidor.toStdString());
        Desa(Missatge((DonaMarcaAssumpteCorreu(0) + QStringLiteral("QUORVA 0001 BAR PEPE (2026)")), QStringLiteral("Ana <ana@example.com>"),
                      {{QStringLiteral("KD_2026_0001_20261215_101112.ZQ8"), QByteArray("PK\x03\x04 dades")}}));
        Desa(Missatge(QStringLiteral("Hola"), QStringLiteral("b@example.com"), {}));
        // "imap.localhost" is our own name for the loopback: the certificate names localhost.
        tZ72BustiaCorreu b = Bustia(servidor);
        if (b.Servidor.IMAP)
            b.Servidor.Host = QStringLiteral("localhost");
        ASSERT_EQ(b.Compta(), 2) << b.Error.toStdString();
        QByteArray capcalera;
        ASSERT_TRUE(b.Capcalera(1, capcalera)) << b.Error.toStdString();
        const tZ72MissatgeLlegit c = LlegeixMissatgeCorreu(capcalera);
        EXPECT_EQ(c.Assumpte, (DonaMarcaAssumpteCorreu(0) + QStringLiteral("QUORVA 0001 BAR PEPE (2026)")));
        EXPECT_EQ(c.Remitent, QStringLiteral("ana@example.com"));
        QByteArray text;
        ASSERT_TRUE(b.Missatge(1, text)) << b.Error.toStdString();
        const tZ72MissatgeLlegit m = LlegeixMissatgeCorreu(text);
        ASSERT_EQ(m.Parts.size(), 2);
        EXPECT_EQ(m.Parts.at(1).NomFitxer, QStringLiteral("KD_2026_0001_20261215_101112.ZQ8"));
        EXPECT_EQ(m.Parts.at(1).Dades, QByteArray("PK\x03\x04 dades"));
        EXPECT_TRUE(m.TextPla().contains(QStringLiteral("Copia adjunta")));
        QList<int> fallats;
        EXPECT_TRUE(b.Esborra({1, 2}, fallats)) << b.Error.toStdString();
        EXPECT_EQ(b.Compta(), 0);
    }
}

// Eleven attachments, one named to climb out of the folder, and an encoded subject.
TEST_F(Dovecot, ElevenAttachmentsSavedHarmlessly)
{
    QList<QPair<QString, QByteArray>> annexos;
    annexos << qMakePair(QStringLiteral("../../x"), QByteArray("fora"));
    for (int i = 1; i < 11; ++i)
        annexos << qMakePair(QStringLiteral("KD_2026_00%1_20261215_101112.ZQ8").arg(i, 2, 10, QChar(u'0')),
                             QByteArray::number(i));
    Desa(Missatge((DonaMarcaAssumpteCorreu(0) + QStringLiteral("QUORVA 0001 CAFÉ AÑIL (2026)")), QStringLiteral("José <jose@example.com>"),
                  annexos));
    tZ72BustiaCorreu b = Bustia(QStringLiteral("localhost:%1").arg(fPOP3));
    QByteArray text;
    ASSERT_TRUE(b.Missatge(1, text)) << b.Error.toStdString();
    EXPECT_FALSE(text.contains("CAF\xc3\x89")) << "the subject travels encoded";
    const tZ72MissatgeLlegit m = LlegeixMissatgeCorreu(text);
    EXPECT_EQ(m.Assumpte, (DonaMarcaAssumpteCorreu(0) + QStringLiteral("QUORVA 0001 CAFÉ AÑIL (2026)")));
    const QString carpeta = CreaCarpetaAnnexos();
    int desats = 0;
    for (const tZ72PartCorreu& p : m.Parts) {
        if (!p.Annex)
            continue;
        const QString cami = DesaAnnex(carpeta, p.NomFitxer, p.Dades);
        EXPECT_EQ(QFileInfo(cami).absolutePath() + u'/', carpeta);
        ++desats;
    }
    EXPECT_EQ(desats, 11);
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files).size(), 11);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(carpeta + QStringLiteral("../../x")).absoluteFilePath()));
    QDir(carpeta).removeRecursively();
}

// A server that does not offer STARTTLS on a plain port never sees the account or password.
TEST_F(Dovecot, ListenerWithoutStarttlsIsRefusedBeforeThePassword)
{
    QTemporaryDir dir;
    const QString registre = dir.filePath(QStringLiteral("ordres"));
    const int port = PortLliure();
    QProcess servidor;
    servidor.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import socket, sys
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(('127.0.0.1', int(sys.argv[1]))); s.listen(1); s.settimeout(60)
print('ready', flush=True)
c, _ = s.accept(); f = c.makefile('rwb'); log = open(sys.argv[2], 'w')
c.sendall(b'+OK ready\r\n')
for line in f:
    log.write(line.decode(errors='replace')); log.flush()
    cmd = line.strip().upper()
    if cmd == b'CAPA': c.sendall(b'+OK\r\nUSER\r\nUIDL\r\n.\r\n')
    elif cmd == b'QUIT': c.sendall(b'+OK\r\n'); break
    else: c.sendall(b'+OK\r\n')
)"),
                                                 QString::number(port), registre});
    ASSERT_TRUE(servidor.waitForStarted());
    // It answers once it listens (an interpreter may take seconds to start on a loaded machine).
    ASSERT_TRUE(servidor.waitForReadyRead(60000));
    tZ72BustiaCorreu b = Bustia(QStringLiteral("localhost:%1").arg(port));
    EXPECT_EQ(b.Compta(), -1);
    servidor.waitForFinished(5000);
    if (servidor.state() != QProcess::NotRunning)
        servidor.kill();
    QFile f(registre);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray ordres = f.readAll();
    EXPECT_FALSE(ordres.contains("USER")) << ordres.constData();
    EXPECT_FALSE(ordres.contains("PASS")) << ordres.constData();
    EXPECT_FALSE(ordres.contains(kClau.toUtf8()));
}

// A wrong password is told as refused; a certificate the client does not trust is refused.
TEST_F(Dovecot, RefusedLoginAndUntrustedCertificate)
{
    tZ72BustiaCorreu b = Bustia(QStringLiteral("localhost:%1").arg(fPOP3));
    b.Clau = QStringLiteral("dolenta");
    EXPECT_EQ(b.Compta(), -1);
    EXPECT_TRUE(b.LoginRefusat) << b.Error.toStdString();
    tZ72BustiaCorreu c = Bustia(QStringLiteral("localhost:%1").arg(fPOP3));
    c.FitxerCA = QStringLiteral("/nonexistent.pem");
    EXPECT_EQ(c.Compta(), -1);
    EXPECT_FALSE(c.LoginRefusat);
}
