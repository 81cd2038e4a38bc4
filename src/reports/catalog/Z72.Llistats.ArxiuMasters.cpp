/*
 * Finds report formats by name inside zip archives held in memory, and copies the built-in archive
 * to disk for an installation that has none. DonaLlistatMaster tries the installation's archive
 * first and falls back to the one in the program's resources, both through LlegeixEntradaArxiu. A
 * product code is needed for the installation's archive: without the global object or with an
 * empty code, lookups use the built-in one and nothing is installed.
 */
#include "Z72.Llistats.ArxiuMasters.h"

#include "Z72.Core.Glob.h"
#include "Z72.Util.ArxiuMasters.h"
#include "Z72.Util.Paths.h"

#include <QDir>
#include <QFile>

#include <zip.h>

bool LlegeixEntradaArxiu(const QByteArray& parArxiu, const QString& parEntrada, QByteArray& parContingut,
                         QString* parMotiu)
{
    parContingut.clear();
    if (parMotiu)
        parMotiu->clear();
    if (parArxiu.isEmpty())
        return false;
    zip_error_t error;
    zip_error_init(&error);
    // The zero leaves the buffer with the caller and libzip reads from it in place, so parArxiu
    // must stay alive and unchanged until zip_discard.
    zip_source_t* font = zip_source_buffer_create(parArxiu.constData(), zip_uint64_t(parArxiu.size()), 0, &error);
    zip_t* zip = font != nullptr ? zip_open_from_source(font, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (zip == nullptr) {
        // Opening takes over the source only when it succeeds; after a failure it still belongs to
        // this function.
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
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)
            || !(st.valid & ZIP_STAT_COMP_SIZE))
            break;
        QString motiu;
        // The sizes come from the archive's directory, so an oversized entry is turned down before
        // its buffer is allocated or a byte is expanded.
        if (!EntradaArxiuAcceptable(QString::fromUtf8(nom), st.size, st.comp_size, motiu)) {
            if (parMotiu)
                *parMotiu = motiu;
            break;
        }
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

QString RutaArxiuMastersProducte()
{
    return RutaArxiuMastersInstallacio(ExisteixGLOB() ? GLOB().Programa2B() : QString());
}

bool DonaLlistatMaster(const QString& parNomLlistat, QByteArray& parFormat, QString* parMotiu)
{
    if (parMotiu)
        parMotiu->clear();
    const QString entrada = parNomLlistat.trimmed().toLower() + QStringLiteral(".docifr");
    const QString producte = ExisteixGLOB() ? GLOB().Programa2B() : QString();
    if (!producte.isEmpty()) {
        QFile f(RutaArxiuMastersProducte());
        QString motiu;
        if (f.open(QIODevice::ReadOnly) && LlegeixEntradaArxiu(f.readAll(), entrada, parFormat, &motiu))
            return true;
        // The reason is filled only by a refused entry; an archive that cannot be opened or lacks
        // the entry falls through without a warning.
        if (!motiu.isEmpty()) {
            const QString text = QStringLiteral("No se usa el archivo de formatos %1: %2.").arg(f.fileName(), motiu);
            qWarning("%s", qPrintable(text));
            if (parMotiu)
                *parMotiu = text;
        }
    }
    static const QByteArray integrat = ArxiuMastersIntegrat();
    // Called without parMotiu, because passing it would clear the reason just stored about the
    // installation's archive.
    return LlegeixEntradaArxiu(integrat, entrada, parFormat);
}

bool InstallaArxiuMasters()
{
    const QString producte = ExisteixGLOB() ? GLOB().Programa2B() : QString();
    if (producte.isEmpty())
        return false;
    const QString ruta = RutaArxiuMastersInstallacio(producte);
    // An existing file is left as it is, whatever its contents, so an installation's own formats
    // are not overwritten.
    if (QFile::exists(ruta))
        return true;
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray dades = ArxiuMastersIntegrat();
    const bool ok = f.write(dades) == dades.size();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return ok;
}
