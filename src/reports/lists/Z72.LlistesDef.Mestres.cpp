#include "Z72.LlistesDef.Mestres.h"

#include "Z72.Core.Glob.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "Z72.Util.Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>


#include <memory>

QString RutaArxiuLlistatsMaster()
{
    return RutaArxiuMastersProducte();
}

bool DonaStreamLlistatMaster(const QString& parNom, QByteArray& parContingut, QString* parMotiu)
{
    // One lookup and one reading for every reader of the archive.
    return DonaLlistatMaster(parNom, parContingut, parMotiu);
}

QString CarpetaTemporalPrivada()
{
    static std::unique_ptr<QTemporaryDir> carpeta;
    if (!carpeta || !carpeta->isValid() || !QDir(carpeta->path()).exists())
        carpeta = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quorva-XXXXXX"));
    if (!carpeta->isValid())
        return QString();
    QFile::setPermissions(carpeta->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return carpeta->path();
}

QString CreaFitxerTemporalPrivat()
{
    const QString dir = CarpetaTemporalPrivada();
    if (dir.isEmpty())
        return QString();
    QTemporaryFile f(dir + QStringLiteral("/Q8TMPXXXXXX.tmp"));
    f.setAutoRemove(false);
    if (!f.open())
        return QString();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return f.fileName();
}
