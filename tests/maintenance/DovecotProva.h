#pragma once
// A real Dovecot for tests, started on loopback with its own configuration, a self-signed
// certificate made here and a test user: POP3 and IMAP4 with STARTTLS on free ports, and with
// TLS from the start on 995 and 993 when those are free. Messages are built with Python's email
// package and stored with doveadm.
#include "Z72.Operacions.RecuperacioCorreu_B.h"

#include <QDebug>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dovecotprova {

inline const QString kUsuari = QStringLiteral("prova");
inline const QString kClau = QStringLiteral("clau-de-prova");

// Binds a loopback port (0: any free one); the port bound, or 0.
inline int Enllaca(int port)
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

inline int PortLliure() { return Enllaca(0); }
inline bool PortDisponible(int port) { return Enllaca(port) == port; }

inline bool Escolta(int port)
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
inline QByteArray Missatge(const QString& assumpte, const QString& remitent, const QList<QPair<QString, QByteArray>>& annexos,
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

class DovecotBase {
public:
    // Starts the server once for a suite (fEnMarxa tells whether it runs).
    static void Arrenca()
    {
        // The server's own users read its files whatever mask the program set meanwhile.
        const mode_t mascara = ::umask(022);
        struct Restaura {
            mode_t m;
            ~Restaura() { ::umask(m); }
        } restaura{mascara};
        if (QStandardPaths_dovecot().isEmpty())
            return;
        // The server's own users must reach its files: a folder under the system's /tmp, not
        // under a private temporary folder a test may have set.
        const QString base = QFileInfo(QStringLiteral("/tmp")).isDir() ? QStringLiteral("/tmp") : QDir::tempPath();
        fDir = new QTemporaryDir(base + QStringLiteral("/quorva-dovecot-XXXXXX"));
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
        // A listener of port 0 is off (left out, the server's own default port would be taken).
        const auto escolta = [](const char*, const char* nom, int port, bool ssl) {
            return QStringLiteral("  inet_listener %1 {\n    port = %2\n%3  }\n")
                .arg(QString::fromLatin1(nom))
                .arg(port)
                .arg(ssl ? QStringLiteral("    ssl = yes\n") : QString());
        };
        // 995 and 993 may be taken meanwhile (another test's server): then without them.
        fEnMarxa = false;
        for (int intent = 0; intent < 2 && !fEnMarxa; ++intent) {
            if (intent == 1)
                fPOP3S = fIMAPS = 0;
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
        }

        for (int i = 0; i < 50 && fEnMarxa && !Escolta(fPOP3); ++i)
            QThread::msleep(100);
    }

    static void Atura()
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

    // Every test starts with an empty mailbox.
    static void Buida()
    {
        QProcess::execute(QStringLiteral("doveadm"), {QStringLiteral("-c"), fConf, QStringLiteral("expunge"),
                                                     QStringLiteral("-u"), kUsuari, QStringLiteral("mailbox"),
                                                     QStringLiteral("INBOX"), QStringLiteral("all")});
    }

    // The number of messages in the mailbox, as the server counts them.
    static int Compta()
    {
        QProcess p;
        p.start(QStringLiteral("doveadm"), {QStringLiteral("-c"), fConf, QStringLiteral("search"), QStringLiteral("-u"),
                                            kUsuari, QStringLiteral("mailbox"), QStringLiteral("INBOX"),
                                            QStringLiteral("all")});
        p.waitForFinished(20000);
        return int(p.readAllStandardOutput().count('\n'));
    }

    // Stores one message in the mailbox; false (and why, on the error output) when it failed.
    static bool Desa(const QByteArray& missatge)
    {
        QProcess p;
        p.start(QStringLiteral("doveadm"), {QStringLiteral("-c"), fConf, QStringLiteral("save"), QStringLiteral("-u"),
                                            kUsuari, QStringLiteral("-m"), QStringLiteral("INBOX")});
        p.waitForStarted();
        p.write(missatge);
        p.closeWriteChannel();
        p.waitForFinished(20000);
        if (p.exitCode() != 0)
            qWarning("doveadm save: %s", p.readAllStandardError().constData());
        return p.exitCode() == 0;
    }

    // Puts many messages straight into the mailbox's folder (a message a file, as the server
    // keeps them), far quicker than storing them one by one; the mailbox is emptied first.
    static bool DesaMolts(const QList<QByteArray>& missatges)
    {
        Buida();
        const QString maildir = fDir->path() + QStringLiteral("/home/") + kUsuari + QStringLiteral("/Maildir");
        for (const char* d : {"cur", "new", "tmp"})
            QDir().mkpath(maildir + u'/' + QString::fromLatin1(d));
        for (int i = 0; i < missatges.size(); ++i) {
            QFile f(maildir + QStringLiteral("/new/%1.M%2P1.prova").arg(1800000000 + i).arg(i));
            if (!f.open(QIODevice::WriteOnly))
                return false;
            f.write(missatges.at(i));
        }
        return QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("65534:65534"),
                                                          fDir->path() + QStringLiteral("/home")})
               == 0;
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

}  // namespace dovecotprova
