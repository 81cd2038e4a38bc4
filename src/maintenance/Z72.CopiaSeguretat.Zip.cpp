#include "Z72.CopiaSeguretat.Zip.h"

#include "Z72.CopiaSeguretat.Format.h"
#include "Z72.Correu.Marques.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Secrets.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSettings>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

// The archive password of older versions, compiled into them: only to read their archives.
const QString kClauPredefinida = QStringLiteral(
    "k#vop;Rw2t6hz-Qe4mfa!ub8y_Tn3cxlq0s+gd7rJi\u00e9Wo5pkau9w%nhy1ebdLz6tf/ro4jmcq2ivg8xos0KNPZDebw61tyv35hra7un");

QString ErrorZip(zip* z)
{
    return z ? QString::fromLocal8Bit(zip_strerror(z)) : QString();
}

// The archive comment of an archive under the installation's key: the key's fingerprint (and, in
// archives of the previous version, whether the tables were under a user's password instead).
const QString kComentari = QStringLiteral("QUORVA;huella=");
const QString kComentariUsuari = QStringLiteral(";usuario=S");
// The lines of the key file and the associated data each is encrypted with.
const QByteArray kLiniaPropia = "propia=";
const QByteArray kLiniaAltra = "otra=";
const QString kLligamPropia = QStringLiteral("COPIAS:propia");
const QString kLligamAltra = QStringLiteral("COPIAS:otra");
constexpr int kMidaClauArxiu = 32;

QMutex gClausMutex;
QString gFitxerClaus;      // empty: the default under the install root
QStringList gClausSessio;  // other installations' keys given in this run, kept or not

QString FitxerClausEfectiu()
{
    return gFitxerClaus.isEmpty() ? InstallRoot() + QStringLiteral("/private/copias.key") : gFitxerClaus;
}

// The keys of the file as (line name, key text); empty when it does not exist or is unreadable.
QList<QPair<QByteArray, QString>> LlegeixClaus(const QString& parFitxer)
{
    QList<QPair<QByteArray, QString>> claus;
    QFile f(parFitxer);
    if (!f.open(QIODevice::ReadOnly))
        return claus;
    for (const QByteArray& brut : f.readAll().split('\n')) {
        const QByteArray linia = brut.trimmed();
        const bool propia = linia.startsWith(kLiniaPropia);
        if (!propia && !linia.startsWith(kLiniaAltra))
            continue;
        const QString xifrat = QString::fromLatin1(linia.mid(propia ? kLiniaPropia.size() : kLiniaAltra.size()));
        const QString clau = NormalitzaClauArxiu(DesxifraSecret(xifrat, propia ? kLligamPropia : kLligamAltra));
        if (!clau.isEmpty())
            claus.append({propia ? kLiniaPropia : kLiniaAltra, clau});
    }
    return claus;
}

// The folder of the key file, owner-only.
bool CreaCarpeta(const QString& parFitxer, QString& parError)
{
    const QString carpeta = QFileInfo(parFitxer).absolutePath();
    if (!QDir().mkpath(carpeta)) {
        parError = QStringLiteral("No se puede crear la carpeta %1").arg(carpeta);
        return false;
    }
    ::chmod(QFile::encodeName(carpeta).constData(), 0700);
    return true;
}

// Writes the whole of parDades to an open file and syncs it.
bool EscriuTot(int parFd, const QByteArray& parDades)
{
    return ::write(parFd, parDades.constData(), size_t(parDades.size())) == parDades.size() && ::fsync(parFd) == 0;
}

// One line added at the end of an existing key file in one write.
bool AfegeixLinia(const QString& parFitxer, const QByteArray& parLinia, QString& parError)
{
    const int fd = ::open(QFile::encodeName(parFitxer).constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    const bool ok = fd >= 0 && EscriuTot(fd, parLinia + '\n');
    if (fd >= 0)
        ::close(fd);
    if (!ok)
        parError = QStringLiteral("No se puede escribir el fichero %1").arg(parFitxer);
    return ok;
}

// Creates the key file with its first line, whole or not at all: written under a private name and
// linked into place, so a second program creating it at the same moment finds either nothing or
// the first one's whole file (then parExisteix, and nothing is written).
bool CreaFitxerClaus(const QString& parFitxer, const QByteArray& parLinia, bool& parExisteix, QString& parError)
{
    parExisteix = false;
    if (!CreaCarpeta(parFitxer, parError))
        return false;
    QByteArray provisional = QFile::encodeName(parFitxer + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(provisional.data());
    if (fd < 0) {
        parError = QStringLiteral("No se puede escribir el fichero %1").arg(parFitxer);
        return false;
    }
    ::fchmod(fd, 0600);
    const bool escrit = EscriuTot(fd, parLinia + '\n');
    ::close(fd);
    const bool enllacat = escrit && ::link(provisional.constData(), QFile::encodeName(parFitxer).constData()) == 0;
    parExisteix = escrit && !enllacat && errno == EEXIST;
    ::unlink(provisional.constData());
    if (!enllacat) {
        if (!parExisteix)
            parError = QStringLiteral("No se puede escribir el fichero %1").arg(parFitxer);
        return false;
    }
    const int carpeta = ::open(QFile::encodeName(QFileInfo(parFitxer).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (carpeta >= 0) {
        ::fsync(carpeta);
        ::close(carpeta);
    }
    return true;
}

// Whether the key file has a line of the installation's own key, readable or not.
bool TeLiniaPropia(const QString& parFitxer)
{
    QFile f(parFitxer);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& linia : f.readAll().split('\n'))
        if (linia.trimmed().startsWith(kLiniaPropia))
            return true;
    return false;
}

// The installation's own key; empty, with the reason, when there is none yet or it does not read.
// Called with gClausMutex held.
QString ClauPropia(QString& parError)
{
    const QString fitxer = FitxerClausEfectiu();
    for (const auto& [nom, clau] : LlegeixClaus(fitxer))
        if (nom == kLiniaPropia)
            return clau;
    if (TeLiniaPropia(fitxer)) {
        // A key that no longer reads (a lost quorva.key, another installation's key file) is never
        // replaced: archives made with it would be lost with it.
        parError = QStringLiteral("No se puede leer la clave de archivo de la instalación en %1").arg(fitxer);
        return QString();
    }
    parError = QStringLiteral("Esta instalación todavía no tiene clave de archivo: su supervisor la crea en Accesorios > "
                              "Copia de Seguridad, botón «Clave de archivo», y la guarda fuera de este equipo. Hasta "
                              "entonces solo se hacen copias con contraseña.");
    return QString();
}

// Adds a key line to the key file, which is made (whole) when missing. Called with gClausMutex held.
bool AfegeixClau(const QByteArray& parLinia, QString& parError)
{
    const QString fitxer = FitxerClausEfectiu();
    if (!QFile::exists(fitxer)) {
        bool existeix = false;
        if (CreaFitxerClaus(fitxer, parLinia, existeix, parError))
            return true;
        if (!existeix)
            return false;
    }
    return AfegeixLinia(fitxer, parLinia, parError);
}

// A key as typed, made plain; empty, with the reason, when it is no key.
QString ClauComprovada(const QString& parClau, QString& parError)
{
    parError.clear();
    const QString clau = NormalitzaClauArxiu(parClau);
    if (clau.isEmpty())
        parError = QStringLiteral("La clave de archivo no es válida");
    return clau;
}

bool EsEntradaResum(const QString& parNom)
{
    return parNom.compare(QLatin1String("Resumen.Txt"), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString FitxerClausArxiu()
{
    QMutexLocker lock(&gClausMutex);
    return FitxerClausEfectiu();
}

void SetFitxerClausArxiu(const QString& parFitxer)
{
    QMutexLocker lock(&gClausMutex);
    gFitxerClaus = parFitxer;
}

QString ClauArxiuInstalacio(QString* parError)
{
    QMutexLocker lock(&gClausMutex);
    QString error;
    const QString clau = ClauPropia(error);
    if (parError)
        *parError = clau.isEmpty() ? error : QString();
    return clau;
}

bool TeClauArxiuInstalacio()
{
    QString error;
    return !ClauArxiuInstalacio(&error).isEmpty();
}

bool FaltaClauArxiuInstalacio()
{
    QMutexLocker lock(&gClausMutex);
    return !TeLiniaPropia(FitxerClausEfectiu());
}

QString NovaClauArxiu()
{
    QByteArray bytes(kMidaClauArxiu, '\0');
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(bytes.data()),
                                         reinterpret_cast<quint32*>(bytes.data() + bytes.size()));
    return QString::fromLatin1(bytes.toHex());
}

QString ClauArxiuEnGrups(const QString& parClau)
{
    QStringList grups;
    for (int i = 0; i < parClau.size(); i += 8)
        grups << parClau.mid(i, 8).toUpper();
    return grups.join(u' ');
}

bool DesaClauArxiuInstalacio(const QString& parClau, QString& parError)
{
    const QString clau = ClauComprovada(parClau, parError);
    if (clau.isEmpty())
        return false;
    QMutexLocker lock(&gClausMutex);
    const QString fitxer = FitxerClausEfectiu();
    if (TeLiniaPropia(fitxer)) {
        parError = QStringLiteral("La instalación ya tiene clave de archivo: no se sustituye");
        return false;
    }
    const QString xifrat = XifraSecret(clau, kLligamPropia);
    if (xifrat.isEmpty()) {
        parError = QStringLiteral("No se puede guardar la clave de archivo de la instalación");
        return false;
    }
    const QByteArray linia = kLiniaPropia + xifrat.toLatin1();
    if (!QFile::exists(fitxer)) {
        bool existeix = false;
        if (CreaFitxerClaus(fitxer, linia, existeix, parError))
            return true;
        // Another program made the file at that moment: its key, if it made one, stays.
        if (!existeix)
            return false;
        if (TeLiniaPropia(fitxer)) {
            parError = QStringLiteral("La instalación ya tiene clave de archivo: no se sustituye");
            return false;
        }
    }
    return AfegeixLinia(fitxer, linia, parError);
}

QString NormalitzaClauArxiu(const QString& parText)
{
    QString clau;
    for (const QChar c : parText) {
        if (c.isSpace() || c == u'-')
            continue;
        const QChar m = c.toLower();
        if (!((m >= u'0' && m <= u'9') || (m >= u'a' && m <= u'f')))
            return QString();
        clau += m;
    }
    return clau.size() == kMidaClauArxiu * 2 ? clau : QString();
}

QString HuellaClauArxiu(const QString& parClau)
{
    const QByteArray hash = QCryptographicHash::hash("QUORVA huella de clave de archivo:" + parClau.toLatin1(),
                                                     QCryptographicHash::Sha256);
    return QString::fromLatin1(hash.left(8).toHex());
}

QString ClauArxiuConeguda(const QString& parHuella)
{
    if (parHuella.isEmpty())
        return QString();
    QMutexLocker lock(&gClausMutex);
    for (const auto& [nom, clau] : LlegeixClaus(FitxerClausEfectiu()))
        if (HuellaClauArxiu(clau) == parHuella)
            return clau;
    for (const QString& clau : std::as_const(gClausSessio))
        if (HuellaClauArxiu(clau) == parHuella)
            return clau;
    return QString();
}

bool DesaClauArxiuAltraInstalacio(const QString& parClau, QString& parError)
{
    const QString clau = ClauComprovada(parClau, parError);
    if (clau.isEmpty())
        return false;
    QMutexLocker lock(&gClausMutex);
    if (!gClausSessio.contains(clau))
        gClausSessio << clau;
    // Kept as another installation's (never taken for this one's own, which the supervisor makes
    // and is shown); a fresh installation gets the file with this line alone.
    const QString fitxer = FitxerClausEfectiu();
    for (const auto& [nom, coneguda] : LlegeixClaus(fitxer))
        if (coneguda == clau)
            return true;
    const QString xifrat = XifraSecret(clau, kLligamAltra);
    if (xifrat.isEmpty()) {
        parError = QStringLiteral("No se puede guardar la clave de archivo");
        return false;
    }
    return AfegeixClau(kLiniaAltra + xifrat.toLatin1(), parError);
}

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
    fTradicional = false;
    if (fAES) {
        // Under the user's password alone, so that whoever has it restores the archive anywhere.
        // The summary, which the restore list reads without asking, goes as in archives of older
        // versions, under the password every version knows: it holds no secret (company, year and
        // the moment of the copy). AES passwords travel as UTF-8, as other readers take them.
        fClau = parClauUsuari.toUtf8();
        fClauInstal = BytesClauArxiu(kClauPredefinida);
        fComentari.clear();
        return ObreFitxer(parFitxer);
    }
    const QString clauInstal = ClauArxiuInstalacio(&fError);
    if (clauInstal.isEmpty())
        return false;
    fClauInstal = clauInstal.toLatin1();
    fClau = fClauInstal;
    fComentari = (kComentari + HuellaClauArxiu(clauInstal)).toLatin1();
    return ObreFitxer(parFitxer);
}

bool tZ72ArxiuCopiaEscriptura::ObreAmbClauCompartida(const QString& parFitxer)
{
    Descarta();
    fError.clear();
    fAES = false;
    fTradicional = true;
    fClauInstal = BytesClauArxiu(ClauArxiuInstal());
    fClau = fClauInstal;
    fComentari.clear();
    return ObreFitxer(parFitxer);
}

bool tZ72ArxiuCopiaEscriptura::ObreAmbClau(const QString& parFitxer, const QString& parClau)
{
    Descarta();
    fError.clear();
    if (parClau.isEmpty()) {
        fError = QStringLiteral("Falta la contraseña del archivo");
        return false;
    }
    fAES = true;
    fTradicional = false;
    fClau = parClau.toUtf8();
    fClauInstal = fClau;
    fComentari.clear();
    return ObreFitxer(parFitxer);
}

bool tZ72ArxiuCopiaEscriptura::ObreFitxer(const QString& parFitxer)
{
    fFitxer = parFitxer;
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
    if (!fComentari.isEmpty() && zip_set_archive_comment(fZip, fComentari.constData(), zip_uint16_t(fComentari.size())) < 0) {
        fError = ErrorZip(fZip);
        Descarta();
        return false;
    }
    return true;
}

bool tZ72ArxiuCopiaEscriptura::Xifra(qint64 parIndex, bool parResum)
{
    // The restore list reads the summary without asking: under the installation's key, or beside
    // a user's password under the password every version knows (traditional encryption: readers
    // tell a user's entries by their AES).
    const bool usuari = fAES && !parResum;
    const bool tradicional = fTradicional || (fAES && parResum);
    if (zip_set_file_compression(fZip, zip_uint64_t(parIndex), ZIP_CM_DEFLATE, 1) < 0
        || zip_file_set_encryption(fZip, zip_uint64_t(parIndex), tradicional ? ZIP_EM_TRAD_PKWARE : ZIP_EM_AES_256,
                                   usuari ? fClau.constData() : fClauInstal.constData())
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
    return Xifra(i, EsEntradaResum(parNom));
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
    fClauUsuari = parClauUsuari.toUtf8();
    int mida = 0;
    const char* comentari = zip_get_archive_comment(fZip, &mida, ZIP_FL_ENC_RAW);
    const QString text = comentari ? QString::fromLatin1(comentari, mida) : QString();
    if (text.startsWith(kComentari)) {
        fAES = text.endsWith(kComentariUsuari);
        fHuella = text.mid(kComentari.size(), fAES ? text.size() - kComentari.size() - kComentariUsuari.size() : -1);
        fClauInstal = ClauArxiuConeguda(fHuella).toLatin1();
        return true;
    }
    // Archives of older versions: the tables under AES carry a user's password; everything
    // else is under the old installation password.
    fHuella.clear();
    const zip_int64_t n = zip_get_num_entries(fZip, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(fZip, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_ENCRYPTION_METHOD)
            && st.encryption_method != ZIP_EM_NONE && st.encryption_method != ZIP_EM_TRAD_PKWARE)
            fAES = true;
    }
    fClauInstal = BytesClauArxiu(ClauArxiuInstal());
    return true;
}

bool tZ72ArxiuCopiaLectura::UsaClauInstalacio(const QString& parClau)
{
    const QString clau = NormalitzaClauArxiu(parClau);
    if (fHuella.isEmpty() || clau.isEmpty() || HuellaClauArxiu(clau) != fHuella)
        return false;
    fClauInstal = clau.toLatin1();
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
    bool usuari;
    if (!fHuella.isEmpty()) {
        usuari = fAES && !EsEntradaResum(parNom);
        if (!usuari && fClauInstal.isEmpty()) {
            fError = QStringLiteral("La copia de seguridad se hizo en otra instalación: hace falta su clave de archivo");
            return nullptr;
        }
    } else {
        zip_stat_t st;
        usuari = zip_stat_index(fZip, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_ENCRYPTION_METHOD)
                 && st.encryption_method != ZIP_EM_NONE && st.encryption_method != ZIP_EM_TRAD_PKWARE;
    }
    zip_file_t* f = zip_fopen_index_encrypted(fZip, zip_uint64_t(i), 0,
                                              usuari ? fClauUsuari.constData() : fClauInstal.constData());
    // A summary beside a user's password is under the password every version knows, also where
    // "COPIAS.INI" names another for the archives of older versions.
    const QByteArray predefinida = BytesClauArxiu(kClauPredefinida);
    if (!f && !usuari && fHuella.isEmpty() && fClauInstal != predefinida)
        f = zip_fopen_index_encrypted(fZip, zip_uint64_t(i), 0, predefinida.constData());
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
    if (!arxiu.Obre(parFitxer, parClauUsuari) || arxiu.ClauInstalacioDesconeguda())
        return QString();
    QByteArray dades;
    if (!arxiu.Llegeix(QStringLiteral("Resumen.Txt"), dades))
        return QString();
    return TextDeCodi1252(dades);
}
