/*
 * Runs a private Firebird server out of a temporary folder that holds links to the installed
 * engine, a configuration and a security database. A start prepares that folder once, launches the
 * process and polls the port until a connection is taken. isql and the server get the same
 * environment, so both work from the same root. Stopping ends the process but keeps the folder and
 * the port, so a later start finds the same accounts at the same address.
 */
#include "ServidorFirebirdPropi.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

const QString kServidor = QStringLiteral("/usr/sbin/firebird");
const QString kIsql = QStringLiteral("/usr/bin/isql-fb");
const QString kArrelMotor = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");

// Port and address go in network byte order; port 0 leaves the choice to the kernel when the
// socket is bound.
sockaddr_in Local(int parPort)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(parPort));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Tells only that something accepts a TCP connection on the port: it is closed at once with
// nothing sent, so a login is not tried.
bool Escolta(int parPort)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = Local(parPort);
    const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// A port no socket holds now (the kernel's choice for a listener).
int PortLliure()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = Local(0);
    socklen_t l = sizeof a;
    int port = 0;
    // Bound to port 0, the socket gets its number from the kernel and getsockname reads it back.
    // If a step fails the result stays 0, which Prepara turns into an error.
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &l) == 0)
        port = ntohs(a.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

}  // namespace

bool ServidorFirebirdPropi::Disponible()
{
    return QFileInfo::exists(kServidor) && QFileInfo::exists(kIsql) && QFileInfo::exists(kArrelMotor + "/plugins");
}

ServidorFirebirdPropi::ServidorFirebirdPropi(const QString& parClauSysdba) : fClau(parClauSysdba)
{
    // A free port now; the server takes it a moment later.
    fPort = PortLliure();
}

ServidorFirebirdPropi::~ServidorFirebirdPropi()
{
    // The members go after this body, so the server has its folder until it has ended.
    Atura();
}

QProcessEnvironment ServidorFirebirdPropi::Entorn() const
{
    // Starts from the test's own environment and replaces three variables, so lock and temporary
    // files stay inside this object's folder.
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("FIREBIRD"), fDir.filePath(QStringLiteral("root")));
    e.insert(QStringLiteral("FIREBIRD_LOCK"), fDir.filePath(QStringLiteral("lock")));
    e.insert(QStringLiteral("FIREBIRD_TMP"), fDir.filePath(QStringLiteral("tmp")));
    return e;
}

bool ServidorFirebirdPropi::Prepara()
{
    // A second pass would try to create a security database that is already there, so later starts
    // leave here.
    if (fPreparat)
        return true;
    if (!fDir.isValid() || fPort == 0) {
        fError = QStringLiteral("no folder or port for the server");
        return false;
    }
    QDir d(fDir.path());
    // Making root/intl makes root as well, which the links below need.
    for (const char* sub : {"root/intl", "lock", "tmp"})
        d.mkpath(QString::fromLatin1(sub));
    const QString arrel = fDir.filePath(QStringLiteral("root"));
    for (const char* f : {"plugins", "lib", "UDF", "firebird.msg", "plugins.conf"})
        QFile::link(kArrelMotor + u'/' + QString::fromLatin1(f), arrel + u'/' + QString::fromLatin1(f));
    // The server does not load the character-set library through a link.
    QFile::copy(kArrelMotor + QStringLiteral("/intl/libfbintl.so"), arrel + QStringLiteral("/intl/libfbintl.so"));
    QFile::link(kArrelMotor + QStringLiteral("/intl/fbintl.conf"), arrel + QStringLiteral("/intl/fbintl.conf"));
    const QString seguretat = arrel + QStringLiteral("/security3.fdb");
    QFile conf(arrel + QStringLiteral("/firebird.conf"));
    if (!conf.open(QIODevice::WriteOnly))
        return false;
    // AuthServer and UserManager name the plugin that the SYSDBA account below is created with;
    // the three have to stay the same or the login fails.
    conf.write(QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %2\n"
                              "ServerMode = Super\nAuthServer = Srp\nUserManager = Srp\nWireCrypt = Enabled\n"
                              "UdfAccess = None\n")
                   .arg(fPort)
                   .arg(seguretat)
                   .toUtf8());
    // Closed so that the text is on disk before isql, another process, reads it.
    conf.close();
    // Opening for writing is enough to leave an empty file, one with no aliases.
    QFile(arrel + QStringLiteral("/databases.conf")).open(QIODevice::WriteOnly);
    // SYSDBA is set up through embedded access to the new security database, before the server
    // exists.
    QProcess isql;
    isql.setProcessEnvironment(Entorn());
    isql.start(kIsql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    if (!isql.waitForStarted(30000)) {
        fError = QStringLiteral("isql-fb did not start");
        return false;
    }
    // A copy, since replace changes the string in place. In an SQL literal a quote is doubled: a'b
    // goes out as a''b. Path and password are filled in by one arg call, so a "%1" inside the
    // password is not taken for a place mark.
    QString clau = fClau;
    isql.write(QStringLiteral("create database '%1';\ncreate user SYSDBA password '%2' using plugin Srp;\ncommit;\n")
                   .arg(seguretat, clau.replace(u'\'', QStringLiteral("''")))
                   .toUtf8());
    // isql ends when its input does; left open, the wait below would run its whole 60 seconds.
    isql.closeWriteChannel();
    if (!isql.waitForFinished(60000) || isql.exitCode() != 0) {
        fError = QStringLiteral("the security database was not made: ") + QString::fromUtf8(isql.readAll());
        return false;
    }
    fPreparat = true;
    return true;
}

bool ServidorFirebirdPropi::Arrenca()
{
    if (!Prepara())
        return false;
    if (fProces.state() != QProcess::NotRunning)
        return true;
    fProces.setProcessEnvironment(Entorn());
    fProces.setProcessChannelMode(QProcess::MergedChannels);
    // Appending keeps the output of earlier starts, so after a restart the log holds them all.
    fProces.setStandardOutputFile(fDir.filePath(QStringLiteral("server.log")), QIODevice::Append);
    fProces.start(kServidor, {});
    if (!fProces.waitForStarted(30000)) {
        fError = QStringLiteral("the server did not start");
        return false;
    }
    QDeadlineTimer limit(std::chrono::seconds(30));
    while (!Escolta(fPort)) {
        if (fProces.state() == QProcess::NotRunning || limit.hasExpired()) {
            QFile log(fDir.filePath(QStringLiteral("server.log")));
            log.open(QIODevice::ReadOnly);
            fError = QStringLiteral("the server does not listen on %1: ").arg(fPort) + QString::fromUtf8(log.readAll());
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

bool ServidorFirebirdPropi::Atura()
{
    // Nothing to stop counts as stopped, so Reinicia also serves for a first start.
    if (fProces.state() == QProcess::NotRunning)
        return true;
    fProces.terminate();
    if (!fProces.waitForFinished(30000)) {
        // Only after 30 seconds without an end; a server that had to be killed still counts as
        // stopped.
        fProces.kill();
        fProces.waitForFinished(10000);
    }
    return fProces.state() == QProcess::NotRunning;
}

}  // namespace testsupport
