/*
 * Hashes login passwords with PBKDF2, encrypts secrets that must be read back with AES-256-GCM,
 * and reads a secret handed over in a file. A password goes with a random salt through pbkdf2 into
 * a text split by "$"; checking takes that text apart and derives again with the salt and count it
 * holds. XifraSecret and DesxifraSecret get the installation key from clauInstallacio and pass it
 * to aesGcm, with nonce and tag kept in the stored text. gClauMutex guards the key path and the
 * cached key they share. Values without a known prefix go through the older TransformaClau
 * instead.
 */
#include "Z72.Util.Secrets.h"

#include "Z72.Util.Clau.h"
#include "Z72.Util.Paths.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtDebug>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

// Tells a hash from a value of the old transform, so changing it would send every stored hash down
// the old route.
const QString kPrefixHash = QStringLiteral("$pbkdf2-sha256$");
// Appended to the hash of a password the supervisor gave: the user changes it at next login.
const QString kMarcaClauInicial = QStringLiteral("$i");
const QString kPrefixXifrat = QStringLiteral("$aesgcm1$");
// The same cipher with associated data (the owner and place of the secret) bound to the tag.
const QString kPrefixXifratLligat = QStringLiteral("$aesgcm2$");
// Used for new salts only: a check takes whatever non-empty salt the stored value holds, so this
// may change without touching old hashes.
constexpr int kMidaSal = 16;
// A stored hash of any other length is refused by VerificaClauUsuari, so changing this locks out
// the passwords already stored.
constexpr int kMidaHash = 32;
constexpr int kMidaClauXifrat = 32;
constexpr int kMidaNonce = 12;
constexpr int kMidaTag = 16;
// Upper bound for a stored count, so a damaged value cannot make a check run for minutes.
constexpr int kIteracionsMaximes = 10000000;

// Held while the three variables below are read or written, by the public functions; the helpers
// that use them take no lock themselves.
QMutex gClauMutex;
QString gFitxerClau;       // empty: the default under the install root
QByteArray gClauCarregada; // the key, once read
QString gClauCarregadaDe;  // which file it was read from

// Answers kMidaHash bytes, or an empty array when OpenSSL fails; callers tell the two apart by the
// size.
QByteArray pbkdf2(const QByteArray& clau, const QByteArray& sal, int iteracions)
{
    QByteArray out(kMidaHash, '\0');
    if (PKCS5_PBKDF2_HMAC(clau.constData(), int(clau.size()),
                          reinterpret_cast<const unsigned char*>(sal.constData()), int(sal.size()),
                          iteracions, EVP_sha256(), int(out.size()),
                          reinterpret_cast<unsigned char*>(out.data()))
        != 1)
        return {};
    return out;
}

// Answers n random bytes, or an empty array when the generator fails, so each caller compares the
// size before using the result.
QByteArray bytesAleatoris(int n)
{
    QByteArray out(n, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), n) != 1)
        return {};
    return out;
}

// Cuts blanks on the right only, which is the padding of a CHAR column; unlike trimmed(), it keeps
// leading blanks as part of the value.
QString senseBlancsDreta(const QString& s)
{
    int n = int(s.size());
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

// Reads gFitxerClau, so it is called with gClauMutex held. The path is worked out anew on each
// call, so a change of install root is noticed.
QString fitxerClauEfectiu()
{
    return gFitxerClau.isEmpty() ? InstallRoot() + QStringLiteral("/private/quorva.key")
                                 : gFitxerClau;
}

// Reads the key file, or creates it when it does not exist. Called with gClauMutex held.
QByteArray clauInstallacio(bool crear)
{
    const QString path = fitxerClauEfectiu();
    // The cached key counts only for the path it came from; another path makes the file be read
    // again.
    if (!gClauCarregada.isEmpty() && gClauCarregadaDe == path)
        return gClauCarregada;

    const QByteArray nom = QFile::encodeName(path);
    int fd = ::open(nom.constData(), O_RDONLY | O_CLOEXEC);
    // Only a file that does not exist leads to a new key. Any other failure, such as a denied
    // permission, must not, because secrets encrypted with the existing key cannot be read with
    // another one.
    if (fd < 0 && errno == ENOENT && crear) {
        const QString carpeta = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(carpeta)) {
            qWarning("Secrets: cannot create the folder of the key file %s", qPrintable(carpeta));
            return {};
        }
        ::chmod(QFile::encodeName(carpeta).constData(), 0700);
        const QByteArray clau = bytesAleatoris(kMidaClauXifrat);
        if (clau.size() != kMidaClauXifrat)
            return {};
        // O_EXCL: when two programs start at once, one creates and the other reads.
        int w = ::open(nom.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (w >= 0) {
            // A short write counts as a failure too, and the file is removed below so that no
            // partial key stays behind for later starts.
            const bool ok = ::write(w, clau.constData(), size_t(clau.size())) == clau.size();
            ::fsync(w);
            ::close(w);
            if (!ok) {
                ::unlink(nom.constData());
                qWarning("Secrets: cannot write the key file %s", qPrintable(path));
                return {};
            }
        }
        // The key is read back from the file whether this program or another one created it, so
        // both cases pass the same checks and end with the same key.
        fd = ::open(nom.constData(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        // A missing file is not reported when nothing was to be created: DesxifraSecret logs its
        // own warning for the empty key.
        if (crear || errno != ENOENT)
            qWarning("Secrets: cannot read the key file %s", qPrintable(path));
        return {};
    }
    struct stat st {};
    // Permissions open to group or others only cause a warning; the key is still used.
    if (::fstat(fd, &st) == 0 && (st.st_mode & 0077) != 0)
        qWarning("Secrets: the key file %s is readable by others than its owner", qPrintable(path));
    // One byte more than a key is asked for, so that a file that is too long shows: 33 bytes read
    // means damaged, just as 31 does, and only exactly 32 is accepted.
    QByteArray clau(kMidaClauXifrat + 1, '\0');
    const ssize_t llegits = ::read(fd, clau.data(), size_t(clau.size()));
    ::close(fd);
    if (llegits != kMidaClauXifrat) {
        qWarning("Secrets: the key file %s is damaged", qPrintable(path));
        return {};
    }
    clau.truncate(kMidaClauXifrat);
    gClauCarregada = clau;
    gClauCarregadaDe = path;
    return clau;
}

// Frees the cipher context on every early return of aesGcm.
struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

// Runs AES-256-GCM in either direction. When encrypting, `tag` is filled in; when decrypting, it
// must already hold the kMidaTag bytes to check. The same `associades` must be given both times or
// the tag does not match. A failure answers a null array.
QByteArray aesGcm(bool xifra, const QByteArray& clau, const QByteArray& nonce,
                  const QByteArray& entrada, QByteArray* tag, const QByteArray& associades = QByteArray())
{
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return {};
    const auto* k = reinterpret_cast<const unsigned char*>(clau.constData());
    const auto* iv = reinterpret_cast<const unsigned char*>(nonce.constData());
    // Done in two steps because the nonce length has to be set after the cipher is chosen and
    // before the key and nonce are loaded.
    if ((xifra ? EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr)
               : EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr))
            != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kMidaNonce, nullptr) != 1)
        return {};
    if ((xifra ? EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, k, iv)
               : EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, k, iv))
        != 1)
        return {};
    int n = 0;
    // A null output buffer marks these bytes as associated data: they enter the tag but not the
    // output. They have to be fed before the text itself.
    if (!associades.isEmpty()) {
        const auto* a = reinterpret_cast<const unsigned char*>(associades.constData());
        if ((xifra ? EVP_EncryptUpdate(ctx.get(), nullptr, &n, a, int(associades.size()))
                   : EVP_DecryptUpdate(ctx.get(), nullptr, &n, a, int(associades.size())))
            != 1)
            return {};
    }
    // GCM gives as many bytes as it takes in; the 16 more are spare room, cut off by the truncate
    // at the end.
    QByteArray out(entrada.size() + 16, '\0');
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    const auto* in = reinterpret_cast<const unsigned char*>(entrada.constData());
    if ((xifra ? EVP_EncryptUpdate(ctx.get(), o, &n, in, int(entrada.size()))
               : EVP_DecryptUpdate(ctx.get(), o, &n, in, int(entrada.size())))
        != 1)
        return {};
    int total = n;
    if (xifra) {
        if (EVP_EncryptFinal_ex(ctx.get(), o + total, &n) != 1)
            return {};
        total += n;
        tag->resize(kMidaTag);
        if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kMidaTag, tag->data()) != 1)
            return {};
    } else {
        // A copy, because the call wants a pointer it may write through. The tag must be set
        // before the final step, which is where it is compared; until then the decrypted bytes are
        // unverified and are not handed out.
        QByteArray t = *tag;
        if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kMidaTag, t.data()) != 1)
            return {};
        if (EVP_DecryptFinal_ex(ctx.get(), o + total, &n) != 1)
            return {}; // tag mismatch: tampered or another key
        total += n;
    }
    out.truncate(total);
    return out;
}

// Strict decoding: a character outside the Base64 alphabet sets `ok` to false instead of being
// skipped. Empty text decodes without error, so callers check the length as well.
QByteArray desBase64(const QString& text, bool* ok)
{
    const auto r = QByteArray::fromBase64Encoding(text.toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    *ok = bool(r);
    return r.decoded;
}

} // namespace

QString HashClauUsuari(const QString& clau, int iteracions)
{
    const QByteArray sal = bytesAleatoris(kMidaSal);
    // The count is held to the range VerificaClauUsuari accepts; a hash stored with a count beyond
    // it could never be matched.
    const QByteArray hash = iteracions >= 1 && iteracions <= kIteracionsMaximes
                                ? pbkdf2(clau.toUtf8(), sal, iteracions)
                                : QByteArray();
    if (sal.size() != kMidaSal || hash.size() != kMidaHash) {
        // Without randomness there is no safe hash: an unusable value locks the account
        // rather than storing something weaker.
        qWarning("Secrets: cannot hash a password (no random source)");
        // Gives "$pbkdf2-sha256$0$$", whose count of 0 fails the range check in
        // VerificaClauUsuari, so no password matches it, not even the empty one.
        return kPrefixHash + QStringLiteral("0$$");
    }
    return kPrefixHash + QString::number(iteracions) + QLatin1Char('$')
        + QString::fromLatin1(sal.toBase64()) + QLatin1Char('$')
        + QString::fromLatin1(hash.toBase64());
}

QString HashClauInicialUsuari(const QString& clau, int iteracions)
{
    const QString hash = HashClauUsuari(clau, iteracions);
    // The unusable value of a failed hash stays as it is: it matches nothing anyway.
    return hash.endsWith(QLatin1String("$$")) ? hash : hash + kMarcaClauInicial;
}

bool EsClauInicial(const QString& desada)
{
    const QString text = senseBlancsDreta(desada);
    // After the prefix an ordinary hash has three fields (count, salt, hash) and an initial one
    // has four, the last being "i". The Base64 alphabet has no "$", so the split cannot cut a
    // field in two.
    return EsHashClauUsuari(text) && text.mid(kPrefixHash.size()).split(QLatin1Char('$')).size() == 4
        && text.endsWith(kMarcaClauInicial);
}

bool EsHashClauUsuari(const QString& desada)
{
    return desada.trimmed().startsWith(kPrefixHash);
}

bool ClauNecessitaRehash(const QString& desada)
{
    if (!EsHashClauUsuari(desada))
        return true;
    const QString text = desada.trimmed();
    const qsizetype fi = text.indexOf(QLatin1Char('$'), kPrefixHash.size());
    bool ok = false;
    const int iteracions = text.mid(kPrefixHash.size(), fi - kPrefixHash.size()).toInt(&ok);
    // With kIteracionsHashClau at 600000, a stored count of 100000 answers true, while 600000 or
    // more answers false. A count that is not a number answers false.
    return ok && iteracions < kIteracionsHashClau;
}

bool VerificaClauUsuari(const QString& clau, const QString& desadaAmbBlancs)
{
    // CHAR columns come back padded with blanks.
    const QString desada = senseBlancsDreta(desadaAmbBlancs);
    if (!EsHashClauUsuari(desada)) {
        // The old reversible transform (and the empty value, which matches only "").
        const QString a = senseBlancsDreta(TransformaClau(clau));
        const QString b = senseBlancsDreta(desada);
        const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
        // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from
        // both sides.
        return ua.size() == ub.size()
            && CRYPTO_memcmp(ua.constData(), ub.constData(), size_t(ua.size())) == 0;
    }
    QStringList parts = desada.mid(kPrefixHash.size()).split(QLatin1Char('$'));
    // An initial password carries its mark as a fourth field.
    if (parts.size() == 4 && QLatin1Char('$') + parts.at(3) == kMarcaClauInicial)
        parts.removeLast();
    if (parts.size() != 3)
        return false;
    bool ok = false;
    const int iteracions = parts.at(0).toInt(&ok);
    // Checked before deriving: the count comes from the stored text and decides how long the
    // derivation takes.
    if (!ok || iteracions < 1 || iteracions > kIteracionsMaximes)
        return false;
    bool okSal = false, okHash = false;
    const QByteArray sal = desBase64(parts.at(1), &okSal);
    const QByteArray esperat = desBase64(parts.at(2), &okHash);
    if (!okSal || !okHash || sal.isEmpty() || esperat.size() != kMidaHash)
        return false;
    // Derived with the stored salt and count, not with today's settings, so hashes of an older
    // count keep matching.
    const QByteArray calculat = pbkdf2(clau.toUtf8(), sal, iteracions);
    return calculat.size() == kMidaHash
        && CRYPTO_memcmp(calculat.constData(), esperat.constData(), kMidaHash) == 0;
}

namespace {

// Stored values known not to match the empty password, the newest last.
constexpr int kMaximClausNoBuides = 32;

// Sits in the folder of the key file, so moving the key for tests moves this list too. Empty means
// there is no place to remember anything. Called with gClauMutex held.
QString fitxerClausNoBuides()
{
    if (gFitxerClau.isEmpty() && InstallRoot().isEmpty())
        return {};
    return QFileInfo(fitxerClauEfectiu()).absolutePath() + QStringLiteral("/quorva.noempty");
}

// Digests the stored value, not a password. The padding is cut first, so a value gives the same
// digest with or without its trailing blanks.
QByteArray resumDesada(const QString& desada)
{
    return QCryptographicHash::hash(senseBlancsDreta(desada).toUtf8(), QCryptographicHash::Sha256).toHex();
}

QList<QByteArray> llegeixClausNoBuides(const QString& fitxer)
{
    QFile f(fitxer);
    if (fitxer.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    // A line is 64 hex digits and a line end, so a full list takes 32 * 65 = 2080 bytes, within
    // the 2560 read here. The last line end leaves an empty entry, which gravaClausNoBuides
    // removes.
    return f.read(kMaximClausNoBuides * 80).split('\n');
}

// Written whole under a temporary name of the owner's alone, then put in place: a reader never
// sees half a file, and two starts at once leave one of their lists.
void gravaClausNoBuides(const QString& fitxer, QList<QByteArray> resums)
{
    resums.removeAll(QByteArray());
    // The oldest entries go first, since new ones are appended at the end.
    while (resums.size() > kMaximClausNoBuides)
        resums.removeFirst();
    const QString carpeta = QFileInfo(fitxer).absolutePath();
    if (!QDir().mkpath(carpeta))
        return;
    ::chmod(QFile::encodeName(carpeta).constData(), 0700);
    // The temporary file lies in the same folder because rename replaces a file in one step only
    // within a file system. mkstemp fills in the X characters and creates the file.
    QByteArray plantilla = QFile::encodeName(fitxer) + ".XXXXXX";
    const int fd = ::mkstemp(plantilla.data());
    if (fd < 0)
        return;
    const QByteArray text = resums.join('\n') + '\n';
    const bool escrit = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    if (!escrit || ::rename(plantilla.constData(), QFile::encodeName(fitxer).constData()) != 0)
        ::unlink(plantilla.constData());
}

} // namespace

// A new password brings a new salt and so another stored value, so a remembered digest never
// speaks for a later password.
bool VerificaClauBuidaUsuari(const QString& desada)
{
    if (!EsHashClauUsuari(desada))
        return VerificaClauUsuari(QString(), desada);
    QString fitxer;
    {
        // The lock covers only the path; the slow derivation below runs without it.
        QMutexLocker lock(&gClauMutex);
        fitxer = fitxerClausNoBuides();
    }
    const QByteArray resum = resumDesada(desada);
    QList<QByteArray> resums = llegeixClausNoBuides(fitxer);
    if (resums.contains(resum))
        return false;
    if (VerificaClauUsuari(QString(), desada))
        return true;
    if (!fitxer.isEmpty()) {
        resums.append(resum);
        gravaClausNoBuides(fitxer, resums);
    }
    return false;
}

bool EsSecretXifrat(const QString& valor)
{
    const QString text = valor.trimmed();
    return text.startsWith(kPrefixXifrat) || text.startsWith(kPrefixXifratLligat);
}

QString XifraSecret(const QString& text, const QString& dadesAssociades)
{
    if (text.isEmpty())
        return {};
    // The key is copied out under the lock, and the encryption itself runs outside it.
    QByteArray clau;
    {
        QMutexLocker lock(&gClauMutex);
        clau = clauInstallacio(true);
    }
    if (clau.isEmpty()) {
        qWarning("Secrets: no key to encrypt a secret");
        return {};
    }
    // Fresh for each call: GCM loses its protection when a nonce is used twice with one key.
    const QByteArray nonce = bytesAleatoris(kMidaNonce);
    if (nonce.size() != kMidaNonce)
        return {};
    QByteArray tag;
    const QByteArray associades = dadesAssociades.toUtf8();
    const QByteArray xifrat = aesGcm(true, clau, nonce, text.toUtf8(), &tag, associades);
    // The tag stays empty when aesGcm stops early, so its size shows the failure.
    if (tag.size() != kMidaTag) {
        qWarning("Secrets: cannot encrypt a secret");
        return {};
    }
    // The tag follows the cipher text within one Base64 field. A text of 5 bytes gives 16
    // characters of nonce and, for 5 + 16 = 21 bytes, 28 characters of data.
    return (associades.isEmpty() ? kPrefixXifrat : kPrefixXifratLligat) + QString::fromLatin1(nonce.toBase64()) + QLatin1Char('$')
        + QString::fromLatin1((xifrat + tag).toBase64());
}

QString DesxifraSecret(const QString& xifratAmbBlancs, const QString& dadesAssociades, bool* formaAntiga)
{
    if (formaAntiga)
        *formaAntiga = false;
    const QString xifrat = senseBlancsDreta(xifratAmbBlancs);
    if (xifrat.isEmpty())
        return {};
    if (!EsSecretXifrat(xifrat)) {
        if (formaAntiga)
            *formaAntiga = true;
        return senseBlancsDreta(TransformaClau(xifrat));
    }
    // A value bound to its owner is read only with the same associated data; a value of the
    // first form has none and is read once more so that the caller can write it bound.
    const bool lligat = xifrat.startsWith(kPrefixXifratLligat);
    if (lligat && dadesAssociades.isEmpty()) {
        qWarning("Secrets: a stored secret is bound to an owner that was not given");
        return {};
    }
    const QByteArray associades = lligat ? dadesAssociades.toUtf8() : QByteArray();
    // Both prefixes have the same length, so this cut serves either form; a prefix of another
    // length would need its own cut.
    const QStringList parts = xifrat.mid(kPrefixXifrat.size()).split(QLatin1Char('$'));
    bool okNonce = false, okDades = false;
    const QByteArray nonce = parts.size() == 2 ? desBase64(parts.at(0), &okNonce) : QByteArray();
    const QByteArray dades = parts.size() == 2 ? desBase64(parts.at(1), &okDades) : QByteArray();
    // The data must hold at least a whole tag, or the split into text and tag below would have
    // nothing to work on.
    if (!okNonce || !okDades || nonce.size() != kMidaNonce || dades.size() < kMidaTag) {
        qWarning("Secrets: a stored secret is damaged");
        return {};
    }
    QByteArray clau;
    {
        QMutexLocker lock(&gClauMutex);
        // Never creates a key here: a new one could not decrypt a value that is already stored.
        clau = clauInstallacio(false);
    }
    if (clau.isEmpty()) {
        qWarning("Secrets: no key to decrypt a stored secret");
        return {};
    }
    QByteArray tag = dades.right(kMidaTag);
    const QByteArray cos = dades.left(dades.size() - kMidaTag);
    const QByteArray pla = aesGcm(false, clau, nonce, cos, &tag, associades);
    // A null result is a failure in aesGcm, including a tag that does not match.
    if (pla.isNull() || (pla.isEmpty() && !cos.isEmpty())) {
        qWarning("Secrets: a stored secret does not match this installation's key or its owner");
        return {};
    }
    // Set only after the value was decrypted, so a failure leaves it false and does not prompt the
    // caller to write an empty secret back.
    if (formaAntiga)
        *formaAntiga = !lligat && !dadesAssociades.isEmpty();
    return QString::fromUtf8(pla);
}

// Column " u_smtp_c" and code "ANA  " give "USUARIOS.U_SMTP_C:ANA". The text goes into the tag, so
// changing its format makes the bound secrets already stored unreadable.
QString DadesAssociadesSecretUsuari(const QString& codiUsuari, const QString& columna)
{
    return QStringLiteral("USUARIOS.") + columna.trimmed().toUpper() + QLatin1Char(':')
        + senseBlancsDreta(codiUsuari);
}

QString FitxerClauInstallacio()
{
    QMutexLocker lock(&gClauMutex);
    return fitxerClauEfectiu();
}

void SetFitxerClauInstallacio(const QString& path)
{
    QMutexLocker lock(&gClauMutex);
    gFitxerClau = path;
    // Drops the cached key, so the next use reads the file at the new path.
    gClauCarregada.clear();
    gClauCarregadaDe.clear();
}

// parSecret is emptied first, so it holds nothing old after a failure; parError is written only on
// failure.
bool LlegeixSecretDeFitxer(const QString& parRuta, QString& parSecret, QString& parError)
{
    parSecret.clear();
    QFile f;
    if (parRuta == QLatin1String("-")) {
        if (!f.open(stdin, QIODevice::ReadOnly)) {
            parError = QStringLiteral("No se puede leer la contraseña de la entrada estándar");
            return false;
        }
    } else {
        // Opened first and checked on the open file, so the file checked is the file read; without
        // waiting, so that a pipe or a device at that path is refused rather than read for ever.
        const int fd = ::open(QFile::encodeName(parRuta).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) {
            parError = QStringLiteral("No se puede leer el fichero de la contraseña %1").arg(parRuta);
            return false;
        }
        struct stat st {};
        // The mask 077 covers all rights of group and others: 0640 leaves 040 and is refused,
        // while 0600 and 0400 leave 0.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
            ::close(fd);
            parError = QStringLiteral("El fichero de la contraseña %1 debe ser un fichero del usuario que ejecuta el "
                                      "programa que nadie más pueda leer ni escribir (permisos 600)")
                           .arg(parRuta);
            return false;
        }
        // From here on the QFile owns the descriptor and closes it; it is closed by hand only when
        // this open fails.
        if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            parError = QStringLiteral("No se puede leer el fichero de la contraseña %1").arg(parRuta);
            return false;
        }
    }
    // Reads at most 4096 bytes of the first line.
    QByteArray linia = f.readLine(4096);
    // Removes "\n" as well as "\r\n"; other trailing blanks stay, since they may belong to the
    // secret.
    while (linia.endsWith('\n') || linia.endsWith('\r'))
        linia.chop(1);
    parSecret = QString::fromUtf8(linia);
    return true;
}
