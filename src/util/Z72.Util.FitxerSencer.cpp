#include "Z72.Util.FitxerSencer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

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
    const bool ok = f.Obre() && f.write(parBytes) == parBytes.size() && f.Acaba();
    if (!ok && parError != nullptr) *parError = f.errorString();
    return ok;
}

QString CarpetaTemporalProces() {
    static std::unique_ptr<QTemporaryDir> carpeta;
    if (!carpeta || !carpeta->isValid() || !QDir(carpeta->path()).exists())
        carpeta = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quorva-XXXXXX"));
    if (!carpeta->isValid()) return QString();
    QFile::setPermissions(carpeta->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return carpeta->path();
}
