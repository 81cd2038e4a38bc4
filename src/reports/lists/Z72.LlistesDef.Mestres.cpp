/*
 * Passes the archive lookups and the private folder on to shared helpers, and adds one step of its
 * own, creating an empty temporary file in that folder.
 */
#include "Z72.LlistesDef.Mestres.h"
#include "Z72.Util.FitxerSencer.h"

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
    return CarpetaTemporalProces();
}

QString CreaFitxerTemporalPrivat()
{
    const QString dir = CarpetaTemporalPrivada();
    if (dir.isEmpty())
        return QString();
    QTemporaryFile f(dir + QStringLiteral("/Q8TMPXXXXXX.tmp"));
    // Otherwise the destructor of f would delete the file on return, leaving the caller the name
    // of a missing file.
    f.setAutoRemove(false);
    if (!f.open())
        return QString();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return f.fileName();
}
