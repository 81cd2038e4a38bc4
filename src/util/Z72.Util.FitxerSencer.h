#pragma once
#include <QByteArray>
#include <QSaveFile>
#include <QString>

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
