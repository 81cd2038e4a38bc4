#include "Z72.LlistesDef.Mestres.h"

#include "Z72.Core.Glob.h"
#include "Z72.Util.Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <zip.h>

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
    QFile f(RutaArxiuLlistatsMaster());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray dades = f.readAll();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* font = zip_source_buffer_create(dades.constData(), zip_uint64_t(dades.size()), 0, &error);
    zip_t* zip = font ? zip_open_from_source(font, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (zip == nullptr) {
        if (font)
            zip_source_free(font);
        return false;
    }
    const QByteArray buscat = (parNom + QStringLiteral(".docifr")).toLower().toUtf8();
    bool ok = false;
    const zip_int64_t n = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < n && !ok; ++i) {
        const char* nom = zip_get_name(zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (nom == nullptr || QByteArray(nom).toLower() != buscat)
            continue;
        zip_stat_t st;
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > 64u * 1024u * 1024u)
            break;
        zip_file_t* zf = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (zf == nullptr)
            break;
        parContingut.resize(qsizetype(st.size));
        ok = zip_fread(zf, parContingut.data(), st.size) == zip_int64_t(st.size);
        zip_fclose(zf);
    }
    zip_discard(zip);
    if (!ok)
        parContingut.clear();
    return ok;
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
