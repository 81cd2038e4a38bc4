/*
 * Lists, deletes, renames and creates files on the data server's disk when that disk belongs to
 * this host, and refuses the same work for another host. ServerFiles::ForServer picks the
 * implementation from the server name through IsLocalServer. In the local one a path goes through
 * ServerPathToLocal and then Confine, which checks it against DataRoot before the disk is changed;
 * a failure leaves its reason in fLastError. The server's installation folder is shared state
 * behind a mutex and decides where such paths land.
 */
#include "Z72.Core.ServerFiles.h"

#include "Z72.Util.Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSysInfo>

namespace {

const QString kRemoteRefused =
    QStringLiteral("The data server's file functions are not available on a remote server yet");

// Worked out on each call, so a later SetServerInstallFolder takes effect at once. cleanPath
// leaves no trailing slash, which Inside relies on.
QString DataRoot()
{
    return QDir::cleanPath(ServerPathToLocal(QStringLiteral("C:\\TOVRANE\\DATOS")));
}

// Must see the path as given, because cleanPath folds ".." steps away. Both separators count and
// blanks around a step are ignored, while a name such as "A..B" passes.
bool HasDotDotStep(const QString& path)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    for (const QString& step : path.split(separators))
        if (step.trimmed() == QLatin1String(".."))
            return true;
    return false;
}

// The added slash keeps a sibling out: /srv/DATOS2/X starts with /srv/DATOS but not with
// /srv/DATOS/.
bool Inside(const QString& path, const QString& root)
{
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

// A plain file name: not empty, no folder separator, no drive, no wild card, not "." or "..".
bool PlainName(const QString& name)
{
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // Control characters, the codes below 32, are refused as well.
    for (QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c.unicode() < 32)
            return false;
    return true;
}

// File work on this host's disk, under the install root's data folder.
class LocalServerFiles final : public ServerFiles {
public:
    bool List(const QString& folder, const QString& pattern, QList<File>& files) override
    {
        files.clear();
        QString local;
        if (!Confine(folder, local))
            return false;
        if (pattern.isEmpty() || pattern.contains(u'/') || pattern.contains(u'\\') || HasDotDotStep(pattern)) {
            fLastError = QStringLiteral("Refused file name pattern: %1").arg(pattern);
            return false;
        }
        // The expression is anchored at both ends, so "DUP*.FDB" matches dup1.fdb but not
        // olddup1.fdb.
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                    QRegularExpression::CaseInsensitiveOption);
        // A folder that does not exist passes Confine and gives an empty list here, so the answer
        // is true with no files.
        const QFileInfoList entries = QDir(local).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QFileInfo& fi : entries)
            if (re.match(fi.fileName()).hasMatch())
                files.append(File{fi.fileName(), fi.size()});
        return true;
    }

    bool Delete(const QString& path) override
    {
        QString local;
        if (!Confine(path, local))
            return false;
        const QFileInfo fi(local);
        // isFile follows links, so a link to a file needs its own test; folders are refused too.
        if (!fi.isFile() || fi.isSymLink() || local == DataRoot()) {
            fLastError = QStringLiteral("No such file: %1").arg(path);
            return false;
        }
        if (!QFile::remove(local)) {
            fLastError = QStringLiteral("Could not delete %1").arg(path);
            return false;
        }
        return true;
    }

    int Rename(const QString& folder, const QString& currentName, const QString& newName) override
    {
        QString local;
        if (!Confine(folder, local))
            return 4;
        // The new name is checked before the current one, so 2 is the answer when both are bad.
        if (!PlainName(newName)) {
            fLastError = QStringLiteral("Refused file name: %1").arg(newName);
            return 2;
        }
        if (!PlainName(currentName)) {
            fLastError = QStringLiteral("Refused file name: %1").arg(currentName);
            return 3;
        }
        const QString from = local + QLatin1Char('/') + currentName;
        const QString to = local + QLatin1Char('/') + newName;
        const QFileInfo fromInfo(from);
        if (!fromInfo.isFile() || fromInfo.isSymLink()) {
            fLastError = QStringLiteral("No such file: %1").arg(currentName);
            return 3;
        }
        // exists is false for a link whose target is gone, yet the name is taken; isSymLink
        // catches that case.
        if (QFileInfo(to).exists() || QFileInfo(to).isSymLink()) {
            fLastError = QStringLiteral("A file named %1 is in the way").arg(newName);
            return 1;
        }
        if (!QFile::rename(from, to)) {
            fLastError = QStringLiteral("Could not rename %1").arg(currentName);
            return 3;
        }
        return 0;
    }

    bool CreateFolder(const QString& path) override
    {
        const QString root = DataRoot();
        // Confine makes this check too, but the return for the upper levels comes before it.
        if (HasDotDotStep(path)) {
            fLastError = QStringLiteral("Refused path: %1").arg(path);
            return false;
        }
        const QString local = QDir::cleanPath(ServerPathToLocal(path));
        // The levels above the data folder are the install root's: they exist or are not ours.
        if (root.startsWith(local + QLatin1Char('/')) || local == QDir::cleanPath(ServerPathToLocal(QStringLiteral("C:\\TOVRANE"))))
            return QFileInfo(local).isDir();
        QString confined;
        if (!Confine(path, confined))
            return false;
        // mkdir makes a single level: DATOS\DUP\A fails while DUP is missing. The result is judged
        // by looking at the disk again, so a folder another process made meanwhile counts as done.
        if (!QFileInfo(confined).isDir())
            QDir().mkdir(confined);
        if (!QFileInfo(confined).isDir()) {
            fLastError = QStringLiteral("Could not create the folder %1").arg(path);
            return false;
        }
        return true;
    }

private:
    // The local path of a server path inside the data folder, also after following links.
    bool Confine(const QString& path, QString& local)
    {
        const QString root = DataRoot();
        if (path.trimmed().isEmpty() || HasDotDotStep(path)) {
            fLastError = QStringLiteral("Refused path: %1").arg(path);
            return false;
        }
        local = QDir::cleanPath(ServerPathToLocal(path));
        bool ok = Inside(local, root);
        // The first test compares text; this one compares the places reached after following
        // links. It needs an existing path, since canonicalFilePath is empty otherwise. An empty
        // realRoot must fail, because Inside would then accept any path that begins with "/".
        if (ok && QFileInfo::exists(local)) {
            const QString realRoot = QFileInfo(root).canonicalFilePath();
            ok = !realRoot.isEmpty() && Inside(QFileInfo(local).canonicalFilePath(), realRoot);
        }
        if (!ok)
            fLastError = QStringLiteral("Path outside the data folder: %1").arg(path);
        return ok;
    }
};

// A server on another host: its disk is out of reach for now.
class RemoteServerFiles final : public ServerFiles {
public:
    bool List(const QString&, const QString&, QList<File>& files) override
    {
        files.clear();
        fLastError = kRemoteRefused;
        return false;
    }
    bool Delete(const QString&) override
    {
        fLastError = kRemoteRefused;
        return false;
    }
    int Rename(const QString&, const QString&, const QString&) override
    {
        fLastError = kRemoteRefused;
        return 4;
    }
    bool CreateFolder(const QString&) override
    {
        fLastError = kRemoteRefused;
        return false;
    }
};

}  // namespace

std::unique_ptr<ServerFiles> ServerFiles::ForServer(const QString& server)
{
    if (IsLocalServer(server))
        return std::make_unique<LocalServerFiles>();
    return std::make_unique<RemoteServerFiles>();
}

bool IsLocalServer(const QString& server)
{
    QString host = server.trimmed();
    // Port and brackets go first: "[::1]/3050" becomes "[::1]" and then "::1".
    const qsizetype slash = host.indexOf(u'/');
    if (slash >= 0)
        host.truncate(slash);
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    host = host.toLower();
    if (host.isEmpty() || host == QLatin1String("localhost") || host == QLatin1String("::1")
        || host == QLatin1String("0:0:0:0:0:0:0:1"))
        return true;
    static const QRegularExpression loopback(QStringLiteral("\\A127\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\z"));
    if (loopback.match(host).hasMatch())
        return true;
    // A host called pc1.oficina.lan answers to its full name and to pc1.
    const QString own = QSysInfo::machineHostName().toLower();
    return !own.isEmpty() && (host == own || host == own.section(u'.', 0, 0));
}

namespace {

QMutex gCarpetaMutex;
QString gCarpetaServidor;

}  // namespace

void SetServerInstallFolder(const QString& folder)
{
    QMutexLocker lock(&gCarpetaMutex);
    // A blank folder is stored as empty, which means the install root. Cleaning drops a trailing
    // slash, so ServerPathToLocal can append "/DATOS" directly.
    gCarpetaServidor = folder.trimmed().isEmpty() ? QString() : QDir::cleanPath(folder.trimmed());
}

QString ServerInstallFolder()
{
    QMutexLocker lock(&gCarpetaMutex);
    return gCarpetaServidor;
}

QString ServerPathToLocal(const QString& serverPath)
{
    QString path = serverPath.trimmed();
    // The drive letter is replaced by C, the one LocalPath maps, so D:\TOVRANE\DATOS leads to the
    // same folder.
    if (path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter())
        path[0] = u'C';
    const QString local = LocalPath(path);
    const QString carpeta = ServerInstallFolder();
    if (carpeta.isEmpty())
        return local;
    // Under the install root as this workstation sees it: the same place under the server's folder.
    const QString arrel = QDir::cleanPath(InstallRoot());
    const QString net = QDir::cleanPath(local);
    if (net == arrel)
        return carpeta;
    // With arrel /opt/z and carpeta /srv/z, /opt/z/DATOS/A becomes /srv/z/DATOS/A. A path outside
    // arrel is returned as LocalPath gave it.
    if (net.startsWith(arrel + u'/'))
        return carpeta + net.mid(arrel.size());
    return local;
}
