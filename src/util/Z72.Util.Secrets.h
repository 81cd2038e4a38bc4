#pragma once
#include <QString>

// Login passwords and stored secrets.
//
// Login passwords (USUARIOS.U_CLAVE) are kept as salted PBKDF2-HMAC-SHA256 hashes in a
// self-describing text: "$pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>".
// Secrets the program must read back (mail-server passwords U_SMTP_C, U_POP3_C) are kept
// encrypted with AES-256-GCM under a per-installation key file, in the text
// "$aesgcm2$<nonce base64>$<cipher text + tag base64>", the owner and place of the secret (its
// user and column) bound as associated data, so that a value copied to another user's row or
// another column does not decrypt. "$aesgcm1$" is the same without associated data.

// Iterations of PBKDF2 for new hashes; stored values carry their own count.
inline constexpr int kIteracionsHashClau = 600000;

// The fewest characters a new login password may have. Passwords stored before the rule keep
// working until they are changed; only a new one is held to it.
inline constexpr int LongitudMinimaClau = 8;
inline bool ClauNovaPermesa(const QString& clau) { return clau.size() >= LongitudMinimaClau; }
// The rule as the user reads it.
inline QString TextLongitudMinimaClau()
{
    return QStringLiteral("La contraseña debe tener al menos %1 caracteres.").arg(LongitudMinimaClau);
}

// The stored form of a login password: a fresh random salt on every call, so two hashes of
// the same password differ. An empty password hashes like any other. `iteracions` is for
// values of an older count (tests); the program writes kIteracionsHashClau.
QString HashClauUsuari(const QString& clau, int iteracions = kIteracionsHashClau);

// The stored form of an initial password, one the supervisor gives a user: the hash above with
// the mark "$i" as a fourth field ("$pbkdf2-sha256$<iterations>$<salt>$<hash>$i"). It matches its
// password like any hash (VerificaClauUsuari); the user is asked for a new one at the next login.
QString HashClauInicialUsuari(const QString& clau, int iteracions = kIteracionsHashClau);
// True when `desada` is the stored form of an initial password (HashClauInicialUsuari).
bool EsClauInicial(const QString& desada);

// True when a stored value should be written again after a successful login: a value of the
// old reversible transform, or a hash of fewer iterations than kIteracionsHashClau.
bool ClauNecessitaRehash(const QString& desada);

// True when `clau` matches the stored value `desada` (constant-time comparison of the hash).
// A stored value that is not a hash is a value of the old reversible transform: it matches
// when the transform of `clau` equals it (trailing blanks ignored, as the old check did); the
// caller then stores HashClauUsuari(clau) in its place (see EsHashClauUsuari).
// An empty stored value matches only an empty password.
bool VerificaClauUsuari(const QString& clau, const QString& desada);

// True when the empty password matches `desada`, as VerificaClauUsuari(QString(), desada) answers.
// The start of a one-user installation asks it each time (no dialog when it matches), and a hash
// costs a full derivation: a hash found not to match is remembered beside the installation's key
// file ("quorva.noempty", the SHA-256 of each such stored value, mode 0600), and the same value
// answers at once next time. Only a mismatch is ever remembered, so a damaged or forged file can
// at most make the program ask for the password; nothing is remembered without an install root or
// key file setting.
bool VerificaClauBuidaUsuari(const QString& desada);

// True when `desada` is a hash made by HashClauUsuari, of any iteration count (whether it is
// to be written again after a login: ClauNecessitaRehash).
bool EsHashClauUsuari(const QString& desada);

// The encrypted form of a secret; empty text stays empty. Creates the installation key file
// on first use. Answers empty (and logs a warning) when the key cannot be read or created.
// `dadesAssociades` names the secret's owner and place (DadesAssociadesSecretUsuari); the same
// text is needed to read it back. Empty: the unbound first form.
QString XifraSecret(const QString& text, const QString& dadesAssociades = QString());

// The secret from its encrypted form. An empty value answers empty. A value that cannot be
// decrypted (tampered, another installation's key, unreadable key file) answers empty and
// logs a warning. A value that is not in the encrypted form is a value of the old reversible
// transform and is answered through it, so old rows keep working until they are saved again.
// A bound value is read only with the associated data it was written with (otherwise: empty
// and a warning). `formaAntiga`, when given, says whether the value was in an older form than
// asked for (the old transform, or the unbound form read with associated data): the caller then
// writes it again with XifraSecret(text, dadesAssociades).
QString DesxifraSecret(const QString& xifrat, const QString& dadesAssociades = QString(),
                       bool* formaAntiga = nullptr);

// The associated data of a user's secret column: "USUARIOS.<column>:<user code>", the column
// upper-cased, the code as stored (trailing blanks cut).
QString DadesAssociadesSecretUsuari(const QString& codiUsuari, const QString& columna);

// True when `valor` is in the encrypted form made by XifraSecret.
bool EsSecretXifrat(const QString& valor);

// The key file: "<install root>/private/quorva.key", 32 random bytes, mode 0600 in a folder
// of mode 0700. Tests may point it elsewhere; an empty path returns to the default.
QString FitxerClauInstallacio();
void SetFitxerClauInstallacio(const QString& path);

// A secret handed to the program in a file rather than on its command line (where every local
// user can read it): the file's first line, without its line end. The file must be a regular
// file of the user running the program that no one else may read or write (mode 0600 or 0400);
// "-" reads the first line of standard input. False, with the reason in parError, otherwise.
bool LlegeixSecretDeFitxer(const QString& parRuta, QString& parSecret, QString& parError);
