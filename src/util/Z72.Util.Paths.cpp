/*
 * Keeps one mutex-guarded install root, worked out on first use unless set before, and hangs the
 * program's Windows-style paths under it.
 */
#include "Z72.Util.Paths.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex gRootMutex;
QString gRoot;
}

QString InstallRoot()
{
    QMutexLocker lock(&gRootMutex);
    if (gRoot.isEmpty()) {
        const QString env = qEnvironmentVariable("TOVRANE_HOME");
        gRoot = env.isEmpty() ? QDir::homePath() + QStringLiteral("/TOVRANE") : env;
        gRoot = QDir::cleanPath(gRoot);
    }
    return gRoot;
}

void SetInstallRoot(const QString& dir)
{
    QMutexLocker lock(&gRootMutex);
    // An empty dir stays empty, so the next InstallRoot works the default out again.
    gRoot = QDir::cleanPath(dir);
}

QString LocalPath(const QString& programPath)
{
    QString p = programPath;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QString kRoot = QStringLiteral("C:/TOVRANE");
    if (p.startsWith(kRoot, Qt::CaseInsensitive)) {
        // The slashes after the root go too, since the return adds its own: "c:\tovrane\A.xls"
        // becomes "A.xls", then InstallRoot()/A.xls.
        p = p.mid(kRoot.size());
        while (p.startsWith(QLatin1Char('/')))
            p.remove(0, 1);
    } else if (p.size() >= 2 && p.at(1) == QLatin1Char(':')) {
        // Another drive: keep the rest of the path under the install root.
        p = p.mid(2);
        while (p.startsWith(QLatin1Char('/')))
            p.remove(0, 1);
    } else if (QDir::isAbsolutePath(p)) {
        return QDir::cleanPath(p);
    }
    return p.isEmpty() ? InstallRoot() : InstallRoot() + QLatin1Char('/') + p;
}
