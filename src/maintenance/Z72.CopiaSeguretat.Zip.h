#pragma once
// Backup archives as zip files (libzip): entries deflated at the fastest level, without folder
// part, encrypted with AES-256 (WinZip AES, which 7-Zip also opens). An archive without a user
// password is under the installation's archive key, a random key the installation's supervisor
// makes once (shown to be kept away from the machine, and confirmed, before the first archive
// under it); the archive comment names that key by its fingerprint, so that a restore on another
// installation asks for it rather than call the archive damaged. An archive with a user's
// password depends on no machine: its tables are under that password, and its summary (which the
// restore list reads without asking) under the password every version knows, as in older
// versions. Archives of older versions (traditional encryption under the old installation
// password, or a user's password beside this installation's key) are still read. Zip64 records
// are written when a size needs them.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct zip;
struct zip_file;

// The installation's archive key: 64 hexadecimal characters (32 random bytes), kept in
// FitxerClausArxiu() encrypted under the installation's secrets key (Z72.Util.Secrets), the file
// readable by its owner only. Empty, with the reason in parError, when the installation has none
// yet (the supervisor makes it: NovaClauArxiu, then DesaClauArxiuInstalacio) or it cannot be read;
// it is never made here, and a key file that no longer reads is never replaced.
QString ClauArxiuInstalacio(QString* parError = nullptr);
// Whether the installation has an archive key that reads.
bool TeClauArxiuInstalacio();
// Whether the installation has no archive key at all, so that its supervisor may make one (a key
// that is there but does not read is not replaced).
bool FaltaClauArxiuInstalacio();
// A new random key, not kept anywhere: the supervisor is shown it and confirms it before it is
// kept (DesaClauArxiuInstalacio).
QString NovaClauArxiu();
// A key as shown to be written down: eight groups of eight capitals and digits.
QString ClauArxiuEnGrups(const QString& parClau);
// Keeps parClau as the installation's own archive key; false (parError) when it is not a key,
// when the installation has one already (never replaced) or it cannot be written.
bool DesaClauArxiuInstalacio(const QString& parClau, QString& parError);
// "<install root>/private/copias.key": the installation's own key and the keys of other
// installations given to restores here. Tests may point it elsewhere; empty returns to the default.
QString FitxerClausArxiu();
void SetFitxerClausArxiu(const QString& parFitxer);
// A key as typed or pasted (blanks and dashes dropped, any letter case); empty when it is not
// 64 hexadecimal characters.
QString NormalitzaClauArxiu(const QString& parText);
// The fingerprint of a key written in the comment of its archives: it names the key, it does not
// give it away.
QString HuellaClauArxiu(const QString& parClau);
// The key of FitxerClausArxiu() (own or another installation's) with that fingerprint; empty when none.
QString ClauArxiuConeguda(const QString& parHuella);
// Keeps another installation's key beside this installation's own, so that its archives read
// here from now on. False (parError) when it could not be written to the file: it is still known
// until the program ends.
bool DesaClauArxiuAltraInstalacio(const QString& parClau, QString& parError);

// The old installation password: "ClaveArchivo" of section "Copias" in "COPIAS.INI" of the
// install root, else the default of older versions. Reads their archives; written only where an
// outside program knows no other password (ObreAmbClauCompartida).
QString ClauArxiuInstal();
// A password of traditional encryption as the archive takes it: code page 1252 when it fits,
// else UTF-8 (AES passwords are always UTF-8).
QByteArray BytesClauArxiu(const QString& parClau);

// Writes one archive. The file is created readable by its owner only.
class tZ72ArxiuCopiaEscriptura {
public:
    tZ72ArxiuCopiaEscriptura() = default;
    ~tZ72ArxiuCopiaEscriptura();
    tZ72ArxiuCopiaEscriptura(const tZ72ArxiuCopiaEscriptura&) = delete;
    tZ72ArxiuCopiaEscriptura& operator=(const tZ72ArxiuCopiaEscriptura&) = delete;

    // parClauUsuari empty: every entry under the installation's archive key; false with Error
    // when the installation has none or it cannot be read: nothing is written then. With a
    // user's password no key of the installation is needed.
    bool Obre(const QString& parFitxer, const QString& parClauUsuari);
    // Traditional encryption under ClauArxiuInstal(), for files handed to outside programs that
    // open them with that password.
    bool ObreAmbClauCompartida(const QString& parFitxer);
    // Every entry under AES-256 with parClau alone, nothing of the installation's: for a file
    // handed to someone who is given the password apart. False (Error) for an empty password.
    bool ObreAmbClau(const QString& parFitxer, const QString& parClau);
    // Adds an entry from memory or from a file that must stay until Tanca.
    bool AfegeixDades(const QString& parNom, const QByteArray& parDades);
    bool AfegeixFitxer(const QString& parNom, const QString& parFitxer);
    // Writes the archive; false (with Error) when it could not be written whole, and then
    // nothing is left of it.
    bool Tanca();
    // Drops the archive being written.
    void Descarta();
    const QString& Error() const { return fError; }

private:
    bool ObreFitxer(const QString& parFitxer);
    bool Xifra(qint64 parIndex, bool parResum);

    zip* fZip = nullptr;
    QString fFitxer;
    QByteArray fClau;
    QByteArray fClauInstal;
    QByteArray fComentari;
    bool fAES = false;
    bool fTradicional = false;
    QList<QByteArray> fBuffers;
    QString fError;
};

// Reads an archive: the installation's key (this installation's, or another's kept here), and
// then the user's password when given. The first byte of a mailed archive (0) is written back as
// "P" first.
class tZ72ArxiuCopiaLectura {
public:
    ~tZ72ArxiuCopiaLectura();
    bool Obre(const QString& parFitxer, const QString& parClauUsuari = QString());
    void Tanca();
    QStringList Entrades() const;
    // Whether the archive's entries are protected with a user's password (AES).
    bool TeClauUsuari() const { return fAES; }
    // An archive made by another installation whose key is not kept here: its summary and
    // tables (those not under a user's password) need that key (UsaClauInstalacio).
    bool ClauInstalacioDesconeguda() const { return !fHuella.isEmpty() && fClauInstal.isEmpty(); }
    // Takes a key typed for this archive; false when it is not the key the archive was made with.
    bool UsaClauInstalacio(const QString& parClau);
    // The whole entry; false with Error when missing, not decrypted or damaged (CRC).
    bool Llegeix(const QString& parNom, QByteArray& parDades);
    // Extracts an entry to a file created readable by its owner only.
    bool Extreu(const QString& parNom, const QString& parFitxer);
    const QString& Error() const { return fError; }

private:
    zip_file* ObreEntrada(const QString& parNom);

    zip* fZip = nullptr;
    bool fAES = false;
    QString fHuella;  // the installation key's fingerprint; empty in archives of older versions
    QByteArray fClauUsuari;
    QByteArray fClauInstal;
    QString fError;
};

// Reads "Resumen.Txt" of an archive as text (code page 1252); empty when the archive cannot be
// opened or has no summary. Old archives may carry a "Clave" line: it is read like the others.
QString LlegeixTextResum(const QString& parFitxer, const QString& parClauUsuari = QString());
