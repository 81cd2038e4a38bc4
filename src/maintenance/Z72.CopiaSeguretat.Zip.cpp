#include "Z72.CopiaSeguretat.Zip.h"

#include "Z72.CopiaSeguretat.Format.h"
#include "Z72.Correu.Marques.h"
#include "Z72.Util.Paths.h"

#include <QFile>
#include <QSettings>

#include <sys/stat.h>
#include <zip.h>

namespace {

// Default archive password of the installation; the setting replaces it.
const QString kClauPredefinida = QStringLiteral(
    "k#vop;Rw2t6hz-Qe4mfa!ub8y_Tn3cxlq0s+gd7rJi\u00e9Wo5pkau9w%nhy1ebdLz6tf/ro4jmcq2ivg8xos0KNPZDebw61tyv35hra7un");

QString ErrorZip(zip* z)
{
    return z ? QString::fromLocal8Bit(zip_strerror(z)) : QString();
}

}  // namespace

QString ClauArxiuInstal()
{
    const QString fitxer = LocalPath(QStringLiteral("COPIAS.INI"));
    if (QFile::exists(fitxer)) {
        QSettings ini(fitxer, QSettings::IniFormat);
        const QString clau = ini.value(QStringLiteral("Copias/ClaveArchivo")).toString();
        if (!clau.isEmpty())
            return clau;
    }
    return kClauPredefinida;
}

QByteArray BytesClauArxiu(const QString& parClau)
{
    QByteArray bytes;
    if (TextACodi1252(parClau, bytes))
        return bytes;
    return parClau.toUtf8();
}

// ---- Writing ----

tZ72ArxiuCopiaEscriptura::~tZ72ArxiuCopiaEscriptura() { Descarta(); }

bool tZ72ArxiuCopiaEscriptura::Obre(const QString& parFitxer, const QString& parClauUsuari)
{
    Descarta();
    fError.clear();
    fFitxer = parFitxer;
    fAES = !parClauUsuari.isEmpty();
    fClauInstal = BytesClauArxiu(ClauArxiuInstal());
    // AES passwords travel as UTF-8, as other readers of AES archives take them.
    fClau = fAES ? parClauUsuari.toUtf8() : fClauInstal;
    QFile::remove(parFitxer);
    int codi = 0;
    fZip = zip_open(QFile::encodeName(parFitxer).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codi);
    if (!fZip) {
        zip_error_t e;
        zip_error_init_with_code(&e, codi);
        fError = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
        return false;
    }
    return true;
}

bool tZ72ArxiuCopiaEscriptura::Xifra(qint64 parIndex, bool parResum)
{
    // The summary holds nothing secret and the restore list reads it without asking: it keeps
    // the installation's password, whatever protects the tables.
    const bool aes = fAES && !parResum;
    if (zip_set_file_compression(fZip, zip_uint64_t(parIndex), ZIP_CM_DEFLATE, 1) < 0
        || zip_file_set_encryption(fZip, zip_uint64_t(parIndex), aes ? ZIP_EM_AES_256 : ZIP_EM_TRAD_PKWARE,
                                   aes ? fClau.constData() : fClauInstal.constData())
               < 0) {
        fError = ErrorZip(fZip);
        return false;
    }
    return true;
}

bool tZ72ArxiuCopiaEscriptura::AfegeixDades(const QString& parNom, const QByteArray& parDades)
{
    if (!fZip)
        return false;
    fBuffers.append(parDades);
    const QByteArray& b = fBuffers.last();
    zip_source_t* s = zip_source_buffer(fZip, b.constData(), zip_uint64_t(b.size()), 0);
    if (!s) {
        fError = ErrorZip(fZip);
        return false;
    }
    const zip_int64_t i = zip_file_add(fZip, parNom.toUtf8().constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (i < 0) {
        zip_source_free(s);
        fError = ErrorZip(fZip);
        return false;
    }
    return Xifra(i, parNom.compare(QLatin1String("Resumen.Txt"), Qt::CaseInsensitive) == 0);
}

bool tZ72ArxiuCopiaEscriptura::AfegeixFitxer(const QString& parNom, const QString& parFitxer)
{
    if (!fZip)
        return false;
    zip_source_t* s = zip_source_file(fZip, QFile::encodeName(parFitxer).constData(), 0, -1);
    if (!s) {
        fError = ErrorZip(fZip);
        return false;
    }
    const zip_int64_t i = zip_file_add(fZip, parNom.toUtf8().constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (i < 0) {
        zip_source_free(s);
        fError = ErrorZip(fZip);
        return false;
    }
    return Xifra(i, false);
}

bool tZ72ArxiuCopiaEscriptura::Tanca()
{
    if (!fZip)
        return false;
    // libzip writes a temporary file beside the archive and renames it: a private umask keeps
    // both readable by their owner only.
    const mode_t anterior = umask(077);
    const int r = zip_close(fZip);
    umask(anterior);
    if (r < 0) {
        fError = ErrorZip(fZip);
        zip_discard(fZip);
        fZip = nullptr;
        fBuffers.clear();
        QFile::remove(fFitxer);
        return false;
    }
    fZip = nullptr;
    fBuffers.clear();
    ::chmod(QFile::encodeName(fFitxer).constData(), 0600);
    return true;
}

void tZ72ArxiuCopiaEscriptura::Descarta()
{
    if (fZip) {
        zip_discard(fZip);
        fZip = nullptr;
        QFile::remove(fFitxer);
    }
    fBuffers.clear();
}

// ---- Reading ----

tZ72ArxiuCopiaLectura::~tZ72ArxiuCopiaLectura() { Tanca(); }

bool tZ72ArxiuCopiaLectura::Obre(const QString& parFitxer, const QString& parClauUsuari)
{
    Tanca();
    fError.clear();
    {
        QFile f(parFitxer);
        if (f.open(QIODevice::ReadOnly)) {
            char primer = 0;
            const bool llegit = f.getChar(&primer);
            f.close();
            if (llegit && primer == 0)
                RecuperaCapcaleraZip(parFitxer);
        }
    }
    int codi = 0;
    fZip = zip_open(QFile::encodeName(parFitxer).constData(), ZIP_RDONLY, &codi);
    if (!fZip) {
        zip_error_t e;
        zip_error_init_with_code(&e, codi);
        fError = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
        return false;
    }
    fAES = false;
    const zip_int64_t n = zip_get_num_entries(fZip, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(fZip, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_ENCRYPTION_METHOD)
            && st.encryption_method != ZIP_EM_NONE && st.encryption_method != ZIP_EM_TRAD_PKWARE)
            fAES = true;
    }
    fClauUsuari = parClauUsuari.toUtf8();
    fClauInstal = BytesClauArxiu(ClauArxiuInstal());
    return true;
}

void tZ72ArxiuCopiaLectura::Tanca()
{
    if (fZip) {
        zip_discard(fZip);
        fZip = nullptr;
    }
}

QStringList tZ72ArxiuCopiaLectura::Entrades() const
{
    QStringList noms;
    if (!fZip)
        return noms;
    const zip_int64_t n = zip_get_num_entries(fZip, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char* nom = zip_get_name(fZip, zip_uint64_t(i), ZIP_FL_ENC_GUESS))
            noms << QString::fromUtf8(nom);
    return noms;
}

zip_file* tZ72ArxiuCopiaLectura::ObreEntrada(const QString& parNom)
{
    const zip_int64_t i = zip_name_locate(fZip, parNom.toUtf8().constData(), ZIP_FL_NOCASE);
    if (i < 0) {
        fError = QStringLiteral("No existe ") + parNom;
        return nullptr;
    }
    zip_stat_t st;
    const bool aes = zip_stat_index(fZip, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_ENCRYPTION_METHOD)
                     && st.encryption_method != ZIP_EM_NONE && st.encryption_method != ZIP_EM_TRAD_PKWARE;
    zip_file_t* f = zip_fopen_index_encrypted(fZip, zip_uint64_t(i), 0,
                                              aes ? fClauUsuari.constData() : fClauInstal.constData());
    if (!f)
        fError = ErrorZip(fZip);
    return f;
}

bool tZ72ArxiuCopiaLectura::Llegeix(const QString& parNom, QByteArray& parDades)
{
    parDades.clear();
    if (!fZip)
        return false;
    zip_file_t* f = ObreEntrada(parNom);
    if (!f)
        return false;
    char buffer[16384];
    for (;;) {
        const zip_int64_t llegits = zip_fread(f, buffer, sizeof buffer);
        if (llegits < 0) {
            fError = QString::fromLocal8Bit(zip_file_strerror(f));
            zip_fclose(f);
            parDades.clear();
            return false;
        }
        if (llegits == 0)
            break;
        parDades.append(buffer, qsizetype(llegits));
    }
    zip_fclose(f);
    return true;
}

bool tZ72ArxiuCopiaLectura::Extreu(const QString& parNom, const QString& parFitxer)
{
    if (!fZip)
        return false;
    zip_file_t* f = ObreEntrada(parNom);
    if (!f)
        return false;
    QFile desti(parFitxer);
    if (!desti.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fError = desti.errorString();
        zip_fclose(f);
        return false;
    }
    desti.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    char buffer[16384];
    bool ok = true;
    for (;;) {
        const zip_int64_t llegits = zip_fread(f, buffer, sizeof buffer);
        if (llegits < 0) {
            fError = QString::fromLocal8Bit(zip_file_strerror(f));
            ok = false;
            break;
        }
        if (llegits == 0)
            break;
        if (desti.write(buffer, llegits) != llegits) {
            fError = desti.errorString();
            ok = false;
            break;
        }
    }
    zip_fclose(f);
    desti.close();
    if (!ok)
        desti.remove();
    return ok;
}

QString LlegeixTextResum(const QString& parFitxer, const QString& parClauUsuari)
{
    tZ72ArxiuCopiaLectura arxiu;
    if (!arxiu.Obre(parFitxer, parClauUsuari))
        return QString();
    QByteArray dades;
    if (!arxiu.Llegeix(QStringLiteral("Resumen.Txt"), dades))
        return QString();
    return TextDeCodi1252(dades);
}
