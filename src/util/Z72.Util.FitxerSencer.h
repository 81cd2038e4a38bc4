#pragma once
#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <QTemporaryDir>

// Every file the program writes for a user or a peer (exports, documents, files for other programs) goes
// through this: the bytes go to a temporary file in the destination's own folder, which replaces the file of
// the final name only when Acaba() finds it complete and closed. A write that fails, an object destroyed
// without Acaba() (an error, an exception) or a killed process leave the earlier file as it was and no partial
// file under the final name.
class tZ72FitxerSencer : public QSaveFile {
public:
    explicit tZ72FitxerSencer(const QString& parNom);
    ~tZ72FitxerSencer() override;
    // Opens the temporary file for writing; false with the reason in errorString().
    bool Obre();
    // Puts the complete file under its final name; false (the earlier file kept) when any write failed.
    bool Acaba();
    // Drops what was written; the earlier file stays.
    void Descarta();
};

// Writes parBytes whole under parFitxer; false, with the reason in parError when given, on any failure.
bool EscriuFitxerSencer(const QString& parFitxer, const QByteArray& parBytes, QString* parError = nullptr);

// A folder of this process only (mode 0700) under the system's temporary folder, made on first use and
// removed at exit; empty when it cannot be made.
QString CarpetaTemporalProces();

// Flushes a folder's entries (a rename or a new file in it, parFitxer being that file) to the disc.
void SincronitzaCarpetaDe(const QString& parFitxer);
// Makes the file's bytes, and its folder's entry of it, reach the disc before returning: what is
// deleted after this (earlier copies of a backup) is never the only copy left by a power cut.
bool SincronitzaFitxerICarpeta(const QString& parFitxer);

// Staging of a run's data in the clear (the tables of a backup, the entries of an archive being
// restored): a folder of this user only (0700) under the system's temporary folder, never beside
// a destination that may be a share or a removable disc. Its name carries the process id, so that
// a later run removes what a killed one left (NetejaPreparacionsAbandonades). Removed with the
// object.
class tZ72CarpetaPreparacio {
public:
    tZ72CarpetaPreparacio();
    bool Valida() const { return fDir.isValid(); }
    QString Cami() const { return fDir.path(); }
    QString Fitxer(const QString& parNom) const { return fDir.filePath(parNom); }

private:
    QTemporaryDir fDir;
};

// Removes the staging folders of this user's runs whose process is gone; how many.
int NetejaPreparacionsAbandonades();
