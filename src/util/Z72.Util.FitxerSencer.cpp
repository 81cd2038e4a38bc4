/*
 * Writes files through a temporary that takes the final name at the end, flushes files and folders
 * to disc, and manages private temporary folders. EscriuFitxerSencer chains open, write and
 * commit, and after a failed write the destructor cancels what is still open. The constructor of
 * the staging folder and NetejaPreparacionsAbandonades share one name layout, so the prefix and
 * the place of the process id must change in both together.
 */
#include "Z72.Util.FitxerSencer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

tZ72FitxerSencer::tZ72FitxerSencer(const QString& parNom) : QSaveFile(parNom) {
    // Never fall back to writing the final file in place.
    setDirectWriteFallback(false);
}

tZ72FitxerSencer::~tZ72FitxerSencer() {
    if (isOpen()) cancelWriting();
}

bool tZ72FitxerSencer::Obre() { return open(QIODevice::WriteOnly); }

bool tZ72FitxerSencer::Acaba() {
    if (!isOpen()) return false;
    return commit();
}

void tZ72FitxerSencer::Descarta() {
    if (!isOpen()) return;
    cancelWriting();
    commit();  // closes the temporary file and removes it; the final name is not touched
}

bool EscriuFitxerSencer(const QString& parFitxer, const QByteArray& parBytes, QString* parError) {
    tZ72FitxerSencer f(parFitxer);
    // A short write counts as a failure and stops the chain before Acaba, so incomplete bytes are
    // never put under the final name.
    const bool ok = f.Obre() && f.write(parBytes) == parBytes.size() && f.Acaba();
    if (!ok && parError != nullptr) *parError = f.errorString();
    return ok;
}

QString CarpetaTemporalProces() {
    static std::unique_ptr<QTemporaryDir> carpeta;
    // The folder is checked on every call and made again if something has deleted it during a long
    // run.
    if (!carpeta || !carpeta->isValid() || !QDir(carpeta->path()).exists())
        carpeta = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quorva-XXXXXX"));
    if (!carpeta->isValid()) return QString();
    QFile::setPermissions(carpeta->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return carpeta->path();
}

bool SincronitzaFitxerICarpeta(const QString& parFitxer) {
    bool ok = false;
    const int fd = ::open(QFile::encodeName(parFitxer).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ok = ::fsync(fd) == 0;
        ::close(fd);
    }
    // Runs even when the file could not be opened, and its outcome is not part of the result,
    // which speaks for the file alone.
    SincronitzaCarpetaDe(parFitxer);
    return ok;
}

void SincronitzaCarpetaDe(const QString& parFitxer) {
    const int fd = ::open(QFile::encodeName(QFileInfo(parFitxer).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // Some file systems (shares) cannot sync a folder: the file's own sync is what counts there.
        ::fsync(fd);
        ::close(fd);
    }
}

namespace {
const QString kPrefixPreparacio = QStringLiteral("quorva-prep-");
}

tZ72CarpetaPreparacio::tZ72CarpetaPreparacio()
    : fDir(QDir::tempPath() + u'/' + kPrefixPreparacio + QString::number(::getpid()) + QStringLiteral("-XXXXXX")) {
    if (fDir.isValid())
        QFile::setPermissions(fDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

int NetejaPreparacionsAbandonades() {
    int n = 0;
    const QDir tmp(QDir::tempPath());
    for (const QString& nom : tmp.entryList({kPrefixPreparacio + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        bool ok = false;
        // "quorva-prep-1234-AbCdEf" yields 1234. A name without a positive number there is left
        // alone.
        const qint64 pid = nom.mid(kPrefixPreparacio.size()).section(u'-', 0, 0).toLongLong(&ok);
        if (!ok || pid <= 0 || pid == ::getpid())
            continue;
        // A live process (ours or another user's) keeps its folder; only a gone one's is removed.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        struct stat st {};
        const QString cami = tmp.filePath(nom);
        // lstat does not follow links, so a link bearing such a name is skipped, as is a folder of
        // another user.
        if (::lstat(QFile::encodeName(cami).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        if (QDir(cami).removeRecursively())
            ++n;
    }
    return n;
}
