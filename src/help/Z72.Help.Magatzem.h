#pragma once
// The compiled help file: one storage per run, opened on first use, read by entry name; the
// anchor table that maps an anchor context to the page holding it; the line reader of entries.
// Nothing here reports an error: a missing, unreadable or damaged file gives empty entries.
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

// Opens the storage from the application's help file name; failures are swallowed.
void ObreMagatzemAjuda();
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
