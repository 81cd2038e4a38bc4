#include "Z72.Llistats.ArxiuMasters.h"

#include "Z72.Core.Glob.h"
#include "Z72.Util.Paths.h"

#include <QDir>
#include <QFile>

#include <zip.h>

bool LlegeixEntradaArxiu(const QByteArray& parArxiu, const QString& parEntrada, QByteArray& parContingut)
{
    parContingut.clear();
    if (parArxiu.isEmpty())
        return false;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* font = zip_source_buffer_create(parArxiu.constData(), zip_uint64_t(parArxiu.size()), 0, &error);
    zip_t* zip = font != nullptr ? zip_open_from_source(font, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (zip == nullptr) {
        if (font != nullptr)
            zip_source_free(font);
        return false;
    }
    bool trobat = false;
    const zip_int64_t n = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < n && !trobat; ++i) {
        const char* nom = zip_get_name(zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (nom == nullptr || QString::fromUtf8(nom).compare(parEntrada, Qt::CaseInsensitive) != 0)
            continue;
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > 64u * 1024 * 1024)
            break;
        zip_file_t* f = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (f == nullptr)
            break;
        QByteArray dades(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t llegits = zip_fread(f, dades.data(), st.size);
        zip_fclose(f);
        if (llegits == zip_int64_t(st.size)) {
            parContingut = dades;
            trobat = true;
        }
    }
    zip_discard(zip);
    return trobat;
}

QByteArray ArxiuMastersIntegrat()
{
    QFile f(QStringLiteral(":/informes/masters.zip"));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

bool DonaLlistatMaster(const QString& parNomLlistat, QByteArray& parFormat)
{
    const QString entrada = parNomLlistat.trimmed().toLower() + QStringLiteral(".docifr");
    const QString producte = ExisteixGLOB() ? GLOB().Programa2B() : QString();
    if (!producte.isEmpty()) {
        QFile f(QDir(InstallRoot()).filePath(producte + QStringLiteral("LRM.ZIP")));
        if (f.open(QIODevice::ReadOnly) && LlegeixEntradaArxiu(f.readAll(), entrada, parFormat))
            return true;
    }
    static const QByteArray integrat = ArxiuMastersIntegrat();
    return LlegeixEntradaArxiu(integrat, entrada, parFormat);
}

bool InstallaArxiuMasters()
{
    const QString producte = ExisteixGLOB() ? GLOB().Programa2B() : QString();
    if (producte.isEmpty())
        return false;
    const QDir arrel(InstallRoot());
    for (const QString& nom : {producte.toLower() + QStringLiteral("lrm.zip"), producte.toUpper() + QStringLiteral("LRM.ZIP"),
                               producte + QStringLiteral("lrm.zip")})
        if (QFile::exists(arrel.filePath(nom)))
            return true;
    QFile f(arrel.filePath(producte.toLower() + QStringLiteral("lrm.zip")));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray dades = ArxiuMastersIntegrat();
    const bool ok = f.write(dades) == dades.size();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return ok;
}
