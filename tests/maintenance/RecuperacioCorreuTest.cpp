// The mailbox against a real Dovecot started by the test on loopback (its own configuration,
// a self-signed certificate made here, a test user): POP3 and IMAP4 with TLS from the start on
// 995 and 993 and with STARTTLS on other ports, a listener without STARTTLS refused before the
// password, messages built with Python's email package and stored with doveadm.
#include "TestSupport.h"
#include "Z72.Correu.Marques.h"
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

const QString kUsuari = QStringLiteral("prova");
const QString kClau = QStringLiteral("clau-de-prova");

// Binds a loopback port (0: any free one); the port bound, or 0.
int Enllaca(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(port));
    int resultat = 0;
    socklen_t mida = sizeof a;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &mida) == 0)
        resultat = ntohs(a.sin_port);
    ::close(s);
    return resultat;
}

int PortLliure() { return Enllaca(0); }
bool PortDisponible(int port) { return Enllaca(port) == port; }

bool Escolta(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

// Builds a message with Python's email package: subject, sender and attachments (name, bytes).
QByteArray Missatge(const QString& assumpte, const QString& remitent, const QList<QPair<QString, QByteArray>>& annexos,
                    const QString& cos = QStringLiteral("Copia adjunta"))
{
    QTemporaryDir dir;
    QStringList args{QStringLiteral("-c"), QStringLiteral(R"(
import sys
from email.message import EmailMessage
m = EmailMessage()
m['Subject'] = sys.argv[1]
m['From'] = sys.argv[2]
m['To'] = 'prova@localhost'
m['Date'] = 'Tue, 15 Dec 2026 10:11:12 +0100'
m.set_content(sys.argv[3])
for i in range(4, len(sys.argv), 2):
    m.add_attachment(open(sys.argv[i + 1], 'rb').read(), maintype='application', subtype='octet-stream',
                     filename=sys.argv[i])
sys.stdout.buffer.write(m.as_bytes())
)"),
                     assumpte, remitent, cos};
    int n = 0;
    for (const auto& [nom, dades] : annexos) {
        const QString fitxer = dir.filePath(QString::number(++n));
        QFile f(fitxer);
        f.open(QIODevice::WriteOnly);
        f.write(dades);
        f.close();
        args << nom << fitxer;
    }
    QProcess p;
    p.start(QStringLiteral("python3"), args);
    p.waitForFinished(20000);
    return p.readAllStandardOutput();
}

class Dovecot : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (QStandardPaths_dovecot().isEmpty())
            return;
        fDir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/quorva-dovecot-XXXXXX"));
        const QString t = fDir->path();
        QFile::setPermissions(t, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                     | QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup
                                     | QFileDevice::ExeGroup);
        for (const char* d : {"home", "run", "state"})
            QDir(t).mkpath(QString::fromLatin1(d));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-keyout"), t + QStringLiteral("/key.pem"),
                       QStringLiteral("-out"), t + QStringLiteral("/cert.pem"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1"), QStringLiteral("-days"),
                       QStringLiteral("2")});
        openssl.waitForFinished(60000);
        QFile usuaris(t + QStringLiteral("/users"));
        usuaris.open(QIODevice::WriteOnly);
        usuaris.write((kUsuari + QStringLiteral(":{PLAIN}") + kClau + u'\n').toUtf8());
        usuaris.close();
        QProcess::execute(QStringLiteral("chown"), {QStringLiteral("65534:65534"), t + QStringLiteral("/home")});
        fPOP3 = PortLliure();
        fIMAP = PortLliure();
        fPOP3S = PortDisponible(995) ? 995 : 0;
        fIMAPS = PortDisponible(993) ? 993 : 0;
        const auto escolta = [](const char*, const char* nom, int port, bool ssl) {
            if (port == 0)
                return QString();
            return QStringLiteral("  inet_listener %1 {\n    port = %2\n%3  }\n")
                .arg(QString::fromLatin1(nom))
                .arg(port)
                .arg(ssl ? QStringLiteral("    ssl = yes\n") : QString());
        };
        const QString conf =
            QStringLiteral("base_dir = %1/run\nstate_dir = %1/state\nlog_path = %1/dovecot.log\n"
                           "protocols = imap pop3\nlisten = 127.0.0.1\nssl = yes\n"
                           "ssl_cert = <%1/cert.pem\nssl_key = <%1/key.pem\ndisable_plaintext_auth = yes\n"
                           "auth_mechanisms = plain login\nfirst_valid_uid = 1\n"
                           "passdb {\n  driver = passwd-file\n  args = scheme=PLAIN username_format=%u %1/users\n}\n"
                           "userdb {\n  driver = static\n  args = uid=65534 gid=65534 home=%1/home/%u\n}\n"
                           "mail_location = maildir:~/Maildir\npop3_uidl_format = %08Xu%08Xv\n")
                .arg(t)
            + QStringLiteral("service imap-login {\n") + escolta("imap", "imap", fIMAP, false)
            + escolta("imap", "imaps", fIMAPS, true) + QStringLiteral("}\nservice pop3-login {\n")
            + escolta("pop3", "pop3", fPOP3, false) + escolta("pop3", "pop3s", fPOP3S, true)
            + QStringLiteral("}\nservice anvil {\n  chroot =\n}\n");
        QFile c(t + QStringLiteral("/dovecot.conf"));
        c.open(QIODevice::WriteOnly);
        c.write(conf.toUtf8());
        c.close();
        fConf = c.fileName();
        fEnMarxa = QProcess::execute(QStringLiteral("dovecot"), {QStringLiteral("-c"), fConf}) == 0;
        for (int i = 0; i < 50 && fEnMarxa && !Escolta(fPOP3); ++i)
            QThread::msleep(100);
    }

    static void TearDownTestSuite()
    {
        if (fDir) {
            QFile pid(fDir->path() + QStringLiteral("/run/master.pid"));
            if (pid.open(QIODevice::ReadOnly)) {
                const qint64 n = pid.readAll().trimmed().toLongLong();
                if (n > 1)
                    QProcess::execute(QStringLiteral("kill"), {QString::number(n)});
            }
            QThread::msleep(300);
            delete fDir;
            fDir = nullptr;
        }
    }

    static QString QStandardPaths_dovecot()
    {
        return QFile::exists(QStringLiteral("/usr/sbin/dovecot")) ? QStringLiteral("/usr/sbin/dovecot") : QString();
    }

    void SetUp() override
    {
        if (!fEnMarxa)
            GTEST_SKIP() << "no dovecot (scripts/install-deps)";
        // Every test starts with an empty mailbox.
        QProcess::execute(QStringLiteral("doveadm"), {QStringLiteral("-c"), fConf, QStringLiteral("expunge"),
                                                     QStringLiteral("-u"), kUsuari, QStringLiteral("mailbox"),
                                                     QStringLiteral("INBOX"), QStringLiteral("all")});
    }

    static void Desa(const QByteArray& missatge)
    {
        QProcess p;
        p.start(QStringLiteral("doveadm"), {QStringLiteral("-c"), fConf, QStringLiteral("save"), QStringLiteral("-u"),
                                            kUsuari, QStringLiteral("-m"), QStringLiteral("INBOX")});
        p.waitForStarted();
        p.write(missatge);
        p.closeWriteChannel();
        p.waitForFinished(20000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    }

    static tZ72BustiaCorreu Bustia(const QString& servidor)
    {
        tZ72BustiaCorreu b;
        b.Servidor = DonaServidorCorreu(servidor);
        b.Compte = kUsuari;
        b.Clau = kClau;
        b.FitxerCA = fDir->path() + QStringLiteral("/cert.pem");
        // A refused login makes Dovecot delay the next ones from the address for a while.
        b.TimeoutMs = 30000;
        return b;
    }

    static inline QTemporaryDir* fDir = nullptr;
    static inline QString fConf;
    static inline bool fEnMarxa = false;
    static inline int fPOP3 = 0, fIMAP = 0, fPOP3S = 0, fIMAPS = 0;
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
