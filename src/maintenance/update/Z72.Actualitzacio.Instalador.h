#pragma once
// Installers: the trailer that dates the program an installer installs, the detached Ed25519
// signature that every installer needs before it runs, and the start of a checked installer.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The trailer's marker text and sizes.
inline constexpr char kMarcaInstalador[] = "D128ADB6-5153-476A-B4FD-BE7158FC8F19";
inline constexpr int kMidaTrailerInstalador = 396;
inline constexpr int kFinalBuscatInstalador = 20480;

// The trailer of an installer: the DOS date-time of the program it installs.
struct tZ72MarcaInstalador {
    quint32 DataDOS = 0;
    QDateTime Data() const;
};
// The trailer within the last 20,480 bytes of a file; none when the file, the marker or a read fails.
std::optional<tZ72MarcaInstalador> ObreInstaladorAmbMarca(const QString& parPath);

// The outcome of a signature check.
enum tZ72ResultatSignatura {
    rsCorrecta,
    rsSenseClau,        // no public key configured, or it cannot be read as an Ed25519 key
    rsSenseSignatura,   // no ".sig" beside the installer, or not a signature
    rsIncorrecta,       // does not verify (tampered, or signed by another key)
    rsSenseInstalador,  // the installer cannot be read
};
// The detached signature's file of an installer: its path + ".sig".
QString FitxerSignatura(const QString& parInstalador);
// Verifies the detached signature (64 raw bytes, or their base64) of an installer against the
// PEM public key at parClauPublica.
tZ72ResultatSignatura VerificaSignaturaInstalador(const QString& parInstalador, const QString& parClauPublica);
tZ72ResultatSignatura VerificaSignatura(const QByteArray& parDades, const QByteArray& parSignatura,
                                        const QString& parClauPublica);
// Why an installer does not run, in the window language (0 Spanish, 1 Catalan); empty when it does.
QString TextResultatSignatura(tZ72ResultatSignatura parResultat, int parIdioma);

// Starts a checked installer in its own folder with an argument list (no shell); false when
// the signature does not verify (parResultat says why) or the program does not start.
bool ExecutaInstaladorVerificat(const QString& parInstalador, const QStringList& parArguments,
                                const QString& parClauPublica, tZ72ResultatSignatura* parResultat = nullptr);
