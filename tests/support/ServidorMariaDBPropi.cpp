/*
 * Runs a private MariaDB server on a data folder, socket and port that belong to one object. The
 * first start fills the data folder with the install program, launches the server, waits until a
 * query through the command-line client succeeds and then creates the login for the tests. These
 * administrative statements go over the Unix socket as root, while the tests' login is for TCP on
 * the loopback address. Stopping keeps the data, so later starts only launch and wait.
 */
#include "ServidorMariaDBPropi.h"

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

const QString kServidor = QStringLiteral("/usr/sbin/mariadbd");
const QString kInstal = QStringLiteral("/usr/bin/mariadb-install-db");
const QString kClient = QStringLiteral("/usr/bin/mariadb");

// A port no socket holds now (the kernel's choice for a listener).
int PortLliure()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t l = sizeof a;
    int port = 0;
    // The port is still 0 from the braces, which asks the kernel to choose one. On a failure 0 is
    // returned, and Arrenca refuses to go on with it.
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &l) == 0)
        port = ntohs(a.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

// The account passed as --user to the install program and the server. The server will not run as
// root unless that is named, so an unset or empty USER gives "root".
QString UsuariSistema()
{
    const QByteArray u = qgetenv("USER");
    return u.isEmpty() ? QStringLiteral("root") : QString::fromLocal8Bit(u);
}

}  // namespace

bool ServidorMariaDBPropi::Disponible()
{
    return QFileInfo::exists(kServidor) && QFileInfo::exists(kInstal) && QFileInfo::exists(kClient);
}

ServidorMariaDBPropi::ServidorMariaDBPropi(const QString& parUsuari, const QString& parClau)
    : fUsuari(parUsuari), fClau(parClau)
{
    fPort = PortLliure();
    // Unix sockets have a short path limit: the folder's name is short enough under /tmp.
    fSocol = fDir.filePath(QStringLiteral("s.sock"));
}

ServidorMariaDBPropi::~ServidorMariaDBPropi()
{
    // The process has to end before the temporary folder, a member, is removed.
    Atura();
}

// Feeds the SQL to a new client process on its standard input; -N leaves out the column names.
// Without --force the client stops at the first failed statement and exits with an error, so true
// means that they all ran.
bool ServidorMariaDBPropi::Client(const QString& parSql, QString* parSortida)
{
    QProcess c;
    c.start(kClient, {QStringLiteral("-S"), fSocol, QStringLiteral("-uroot"), QStringLiteral("-N")});
    if (!c.waitForStarted(30000))
        return false;
    c.write(parSql.toUtf8());
    c.closeWriteChannel();
    if (!c.waitForFinished(30000))
        return false;
    // Set for a failed exit too, so the caller can show the error; left alone when the client does
    // not start or does not end in time.
    if (parSortida)
        *parSortida = QString::fromUtf8(c.readAllStandardOutput()) + QString::fromUtf8(c.readAllStandardError());
    // The exit code means nothing after a crash, so the exit status is checked first.
    return c.exitStatus() == QProcess::NormalExit && c.exitCode() == 0;
}

bool ServidorMariaDBPropi::Arrenca()
{
    if (fProces.state() != QProcess::NotRunning)
        return true;
    if (!fDir.isValid() || fPort == 0) {
        fError = QStringLiteral("no folder or port for the server");
        return false;
    }
    const QString dades = fDir.filePath(QStringLiteral("data"));
    // The flag is read here for the data folder and again below for the login, and is set only
    // once both are done.
    if (!fPreparat) {
        QDir(fDir.path()).mkpath(QStringLiteral("data"));
        QDir(fDir.path()).mkpath(QStringLiteral("tmp"));
        QProcess instal;
        instal.setProcessChannelMode(QProcess::MergedChannels);
        // --no-defaults keeps the machine's option files out and has to be the first argument,
        // here and for the server.
        instal.start(kInstal, {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + dades,
                               QStringLiteral("--user=") + UsuariSistema(),
                               QStringLiteral("--auth-root-authentication-method=socket"), QStringLiteral("--skip-test-db")});
        if (!instal.waitForFinished(120000) || instal.exitCode() != 0) {
            fError = QStringLiteral("mariadb-install-db failed: ") + QString::fromUtf8(instal.readAll());
            return false;
        }
    }
    fProces.setProcessChannelMode(QProcess::MergedChannels);
    fProces.setStandardOutputFile(fDir.filePath(QStringLiteral("server.out")), QIODevice::Append);
    fProces.start(kServidor,
                  {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + dades,
                   QStringLiteral("--user=") + UsuariSistema(), QStringLiteral("--socket=") + fSocol,
                   QStringLiteral("--port=") + QString::number(fPort), QStringLiteral("--bind-address=127.0.0.1"),
                   QStringLiteral("--pid-file=") + fDir.filePath(QStringLiteral("mariadbd.pid")),
                   QStringLiteral("--tmpdir=") + fDir.filePath(QStringLiteral("tmp")),
                   QStringLiteral("--log-error=") + fDir.filePath(QStringLiteral("server.log")),
                   QStringLiteral("--innodb-buffer-pool-size=64M"), QStringLiteral("--innodb-log-file-size=16M"),
                   QStringLiteral("--innodb-file-per-table=0"), QStringLiteral("--character-set-server=utf8mb4"),
                   QStringLiteral("--collation-server=utf8mb4_spanish_ci"), QStringLiteral("--skip-name-resolve"),
                   QStringLiteral("--performance-schema=OFF")});
    if (!fProces.waitForStarted(30000)) {
        fError = QStringLiteral("the server did not start");
        return false;
    }
    QDeadlineTimer limit(std::chrono::seconds(30));
    // A query that succeeds shows more than an open port: the server already takes logins and runs
    // SQL. Each try is a client process of its own, and the limit is looked at between tries.
    while (!Client(QStringLiteral("SELECT 1;"))) {
        if (fProces.state() == QProcess::NotRunning || limit.hasExpired()) {
            QFile log(fDir.filePath(QStringLiteral("server.log")));
            log.open(QIODevice::ReadOnly);
            // Only the end of the log is kept, where the latest messages are.
            fError = QStringLiteral("the server does not answer: ") + QString::fromUtf8(log.readAll().right(2000));
            return false;
        }
        QThread::msleep(20);
    }
    if (!fPreparat) {
        QString clau = fClau, sortida;
        // Backslashes are doubled first, then quotes escaped: a'b becomes a\'b. The other way
        // round, the backslash added for the quote would be doubled to a\\'b and the quote would
        // close the literal.
        clau.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
        if (!Client(QStringLiteral("CREATE USER '%1'@'127.0.0.1' IDENTIFIED BY '%2';\n"
                                   "GRANT ALL PRIVILEGES ON *.* TO '%1'@'127.0.0.1' WITH GRANT OPTION;\nFLUSH PRIVILEGES;\n")
                        .arg(fUsuari, clau),
                    &sortida)) {
            fError = QStringLiteral("the login was not made: ") + sortida;
            return false;
        }
        fPreparat = true;
    }
    return true;
}

bool ServidorMariaDBPropi::Atura()
{
    // True for a server that was never started, so Reinicia can start one.
    if (fProces.state() == QProcess::NotRunning)
        return true;
    fProces.terminate();
    if (!fProces.waitForFinished(30000)) {
        // The last resort after 30 seconds; the state read at the end decides the result either
        // way.
        fProces.kill();
        fProces.waitForFinished(10000);
    }
    return fProces.state() == QProcess::NotRunning;
}

}  // namespace testsupport
