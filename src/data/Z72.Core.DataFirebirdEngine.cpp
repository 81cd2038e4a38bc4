#include "Z72.Core.DataFirebirdEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <dlfcn.h>
#include <ibase.h>

namespace dal {

namespace {

// An engine installation: a plugins folder holding an engine provider.
bool IsEngineFolder(const QString& parFolder)
{
    return !parFolder.isEmpty()
           && !QDir(parFolder + QStringLiteral("/plugins"))
                   .entryList({QStringLiteral("libEngine*.so")}, QDir::Files)
                   .isEmpty();
}

// A link at parLink to parTarget, made again when it points elsewhere (the system engine moved
// with an upgrade).
bool Link(const QString& parTarget, const QString& parLink)
{
    const QFileInfo link(parLink);
    if (link.isSymLink() && link.symLinkTarget() == QFileInfo(parTarget).absoluteFilePath())
        return true;
    if (link.exists() || link.isSymLink())
        QFile::remove(parLink);
    // Another process of the installation may make the same link at the same moment.
    return QFile::link(parTarget, parLink) || QFileInfo(parLink).isSymLink();
}

// A copy of parSource at parCopy, written whole and again only when the source changed.
bool Copy(const QString& parSource, const QString& parCopy)
{
    const QFileInfo source(parSource), copy(parCopy);
    if (copy.exists() && !copy.isSymLink() && copy.size() == source.size()
        && copy.lastModified() == source.lastModified())
        return true;
    QFile in(parSource);
    QSaveFile out(parCopy);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(in.readAll()) != source.size() || !out.commit())
        return false;
    QFile written(parCopy);
    return written.open(QIODevice::ReadWrite)
           && written.setFileTime(source.lastModified(), QFileDevice::FileModificationTime);
}

// A small file holding exactly parContents.
bool Write(const QString& parFile, const QByteArray& parContents)
{
    QFile current(parFile);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == parContents)
        return true;
    current.close();
    QSaveFile out(parFile);
    return out.open(QIODevice::WriteOnly) && out.write(parContents) == parContents.size() && out.commit();
}

}  // namespace

QString SystemFirebirdEngine()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&isc_attach_database), &info) != 0 && info.dli_fname) {
        const QFileInfo library(QFileInfo(QFile::decodeName(info.dli_fname)).canonicalFilePath());
        // Debian keeps the engine beside the client library, one folder per version (the newest
        // first); an engine's own tree holds the library in its lib folder.
        const QDir folder = library.absoluteDir();
        const QDir versions(folder.filePath(QStringLiteral("firebird")));
        for (const QString& v : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed))
            if (IsEngineFolder(versions.filePath(v)))
                return versions.filePath(v);
        const QString above = QFileInfo(folder.absolutePath()).absolutePath();
        if (IsEngineFolder(above))
            return above;
    }
    for (const QString& known : {QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0"), QStringLiteral("/opt/firebird")})
        if (IsEngineFolder(known))
            return known;
    return QString();
}

QByteArray SharedEngineSettings()
{
    return QByteArrayLiteral(
        "# The embedded engine of this installation, written again at each start of the program.\n"
        "# SuperClassic: every process of the installation (the till, a second program, the\n"
        "# nightly backup) opens the same databases at once, through the lock folder they share.\n"
        "ServerMode = SuperClassic\n"
        "UdfAccess = None\n");
}

bool PrepareSharedEmbeddedEngine(const QString& parRoot, const QString& parLockFolder, QString* parError)
{
    const auto fails = [parError](const QString& reason) {
        if (parError)
            *parError = reason;
        return false;
    };
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK") && !parLockFolder.isEmpty()) {
        if (!QDir().mkpath(parLockFolder))
            return fails(QStringLiteral("No se puede crear la carpeta %1").arg(parLockFolder));
        qputenv("FIREBIRD_LOCK", QFile::encodeName(parLockFolder));
    }
    if (!qEnvironmentVariableIsEmpty("FIREBIRD"))
        return true;
    const QString system = SystemFirebirdEngine();
    if (system.isEmpty())
        return fails(QStringLiteral("No se encuentra el motor de Firebird del sistema"));
    const QDir root(parRoot);
    if (!root.mkpath(QStringLiteral("intl")))
        return fails(QStringLiteral("No se puede crear la carpeta %1").arg(parRoot));
    bool ok = Write(root.filePath(QStringLiteral("firebird.conf")), SharedEngineSettings());
    // Aliases are never used: the program names every database by its path.
    ok = ok && Write(root.filePath(QStringLiteral("databases.conf")), QByteArray());
    for (const char* part : {"plugins", "lib", "UDF", "firebird.msg", "plugins.conf"}) {
        const QString name = QString::fromLatin1(part);
        if (QFileInfo::exists(system + u'/' + name))
            ok = ok && Link(system + u'/' + name, root.filePath(name));
    }
    // The engine loads its character sets only from a file of the root itself, not through a link.
    ok = ok && Link(system + QStringLiteral("/intl/fbintl.conf"), root.filePath(QStringLiteral("intl/fbintl.conf")))
         && Copy(system + QStringLiteral("/intl/libfbintl.so"), root.filePath(QStringLiteral("intl/libfbintl.so")));
    if (!ok)
        return fails(QStringLiteral("No se puede preparar el motor de Firebird en %1").arg(parRoot));
    qputenv("FIREBIRD", QFile::encodeName(root.absolutePath()));
    return true;
}

}  // namespace dal
