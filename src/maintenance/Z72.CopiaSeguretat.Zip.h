#pragma once
// Backup archives as zip files (libzip): entries deflated at the fastest level, without folder
// part. An archive without a user password is encrypted with the archive password of the
// installation setting (traditional zip encryption, which every reader opens); a user's backup
// password protects the table entries with AES-256 (the summary keeps the installation's). Zip64 records are written when a size needs them.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct zip;
struct zip_file;

// The installation's archive password: "ClaveArchivo" of section "Copias" in "COPIAS.INI" of the
// install root, else the program's default. Used for archives without a user password and to
// open old ones.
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

    // parClauUsuari empty: the installation's password with traditional encryption.
    bool Obre(const QString& parFitxer, const QString& parClauUsuari);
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
    bool Xifra(qint64 parIndex, bool parResum);

    zip* fZip = nullptr;
    QString fFitxer;
    QByteArray fClau;
    QByteArray fClauInstal;
    bool fAES = false;
    QList<QByteArray> fBuffers;
    QString fError;
};

// Reads an archive: the installation's password, and then the user's when given. The first
// byte of a mailed archive (0) is written back as "P" first.
class tZ72ArxiuCopiaLectura {
public:
    ~tZ72ArxiuCopiaLectura();
    bool Obre(const QString& parFitxer, const QString& parClauUsuari = QString());
    void Tanca();
    QStringList Entrades() const;
    // Whether the archive's entries are protected with a user's password (AES).
    bool TeClauUsuari() const { return fAES; }
    // The whole entry; false with Error when missing, not decrypted or damaged (CRC).
    bool Llegeix(const QString& parNom, QByteArray& parDades);
    // Extracts an entry to a file created readable by its owner only.
    bool Extreu(const QString& parNom, const QString& parFitxer);
    const QString& Error() const { return fError; }

private:
    zip_file* ObreEntrada(const QString& parNom);

    zip* fZip = nullptr;
    bool fAES = false;
    QByteArray fClauUsuari;
    QByteArray fClauInstal;
    QString fError;
};

// Reads "Resumen.Txt" of an archive as text (code page 1252); empty when the archive cannot be
// opened or has no summary. Old archives may carry a "Clave" line: it is read like the others.
QString LlegeixTextResum(const QString& parFitxer, const QString& parClauUsuari = QString());
