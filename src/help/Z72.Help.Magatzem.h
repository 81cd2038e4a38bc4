#pragma once
// The compiled help file: one storage per run, opened on first use, read by entry name; the
// anchor table that maps an anchor context to the page holding it; the line reader of entries.
// Nothing here raises an error: a missing, unreadable or damaged file gives empty entries, and the
// reason a present file was refused is kept (MotiuAjudaRefusada).
#include <QByteArray>
#include <QString>
#include <QStringList>

// Limits on what is read: a help file larger than this is not opened, an entry larger than this
// is not read (damaged headers must not make us allocate without bound).
inline constexpr qint64 MidaMaximaFitxerAjuda = 256LL * 1024 * 1024;
inline constexpr qint64 MidaMaximaEntradaAjuda = 32LL * 1024 * 1024;

// The application's help file name as the program names it ("C:\TOVRANE\NN2026\VQHELP01.CHM").
QString FitxerAjudaAplicacio();
void PosaFitxerAjudaAplicacio(const QString& parNom);

// Puts the help file built with the program (parOrigen) where the program reads it (parNom, a
// program path), when it is missing there or differs in size or date. False when it cannot.
bool InstallaFitxerAjuda(const QString& parOrigen, const QString& parNom);

// Opens the storage from the application's help file name; failures are swallowed. Only a file
// whose SHA-256 digest is the one the build recorded for the help file it made (or the one
// accepted by AcceptaDigestAjuda) is handed to the help library: any other, an empty one and one
// past the size limit are refused, with the reason kept for MotiuAjudaRefusada.
void ObreMagatzemAjuda();
// Why the help file was refused (the file named and the reason, for the help window to say);
// empty when it opened, or when there is no file at all.
QString MotiuAjudaRefusada();
// The SHA-256 digest (lower-case hexadecimal) the build recorded for the help file it made.
QByteArray DigestAjudaConstruida();
// The digest a help file must have to be opened: the build's, unless another was accepted.
QByteArray DigestAjudaAcceptat();
// Accepts a help file of this digest instead of the build's (a help file built apart, as a
// measurement builds its own); closes the storage so that the next read checks again.
void AcceptaDigestAjuda(const QByteArray& parSha256Hex);
// Drops the storage and the anchor table; the next read opens the file named then (the end of the
// run, and tests that change the file).
void TancaMagatzemAjuda();

// Reads one entry into parDesti (emptied first); an "IDH_" name loses everything from its "#".
// False, with parDesti empty, when there is no storage, no such entry or it cannot be read whole.
bool LlegeixEntradaAjuda(const QString& parEntrada, QByteArray& parDesti);

// The anchor table read from the bytes of a "#STRINGS" entry: anchors and the page of each.
void LlegeixTaulaIDH(const QByteArray& parStrings, QStringList& parAnclatges, QStringList& parPagines);
// Builds the table of the open help file (once per run).
void CarregaTaulaIDH();
// Builds the table from the bytes of a string table instead (tests and measurements).
void CarregaTaulaIDHDe(const QByteArray& parStrings);
// The entry name of a context: "idh_PPPPP.htm", or "idh_PPPPP.htm#idh_AAAAA" for an anchor.
QString DonaPaginaIDH(int parContext);
// The context padded to five digits and cut to five characters.
QString CincDigits(int parContext);

// Position (from 1) of the last parPart in parText; 0 when absent.
int DarreraPosicio(const QString& parPart, const QString& parText);

// Reads entries line by line: a carriage return ends a line, bell and line feed are dropped,
// every other byte is one character. Unlike a reader that needs the carriage return, the last
// line is returned too when the data ends without one.
class tZ72LectorLinies {
public:
    explicit tZ72LectorLinies(const QByteArray& parDades) : fDades(parDades) {}
    // The next line; false when no line is left.
    bool LlegeixLiniaAjuda(QString& parLinia);

private:
    QByteArray fDades;
    qsizetype fPosicio = 0;
};

// The integer read from the leading digits of a text (after blanks); 0 when there are none.
int EnterInicial(const QString& parText);
