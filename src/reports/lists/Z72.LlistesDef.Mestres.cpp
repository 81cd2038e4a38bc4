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
    const QString producte = ExisteixGLOB() ? GLOB().Programa2B() : QString();
    const QDir arrel(InstallRoot());
    // The archive's name as the installation spells it: lower case first, then upper case.
    for (const QString& nom : {producte.toLower() + QStringLiteral("lrm.zip"), producte.toUpper() + QStringLiteral("LRM.ZIP"),
                               producte + QStringLiteral("lrm.zip")})
        if (QFile::exists(arrel.filePath(nom)))
            return arrel.filePath(nom);
    return arrel.filePath(producte + QStringLiteral("lrm.zip"));
}

bool DonaStreamLlistatMaster(const QString& parNom, QByteArray& parContingut)
{
    parContingut.clear();
    const QString entrada = (parNom + QStringLiteral(".docifr")).toLower();
    // The installation's archive first: an installation may carry formats of its own.
    QFile f(RutaArxiuLlistatsMaster());
    if (f.open(QIODevice::ReadOnly) && LlegeixEntradaArxiu(f.readAll(), entrada, parContingut))
        return true;
    // What it lacks (or an installation without one) comes from the archive built into the program.
    static const QByteArray integrat = ArxiuMastersIntegrat();
    return LlegeixEntradaArxiu(integrat, entrada, parContingut);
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
    f.setAutoRemove(false);
    if (!f.open())
        return QString();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return f.fileName();
}
