#pragma once
// Print formats of document groups ("KDCBIR" receipts, "KDPARX"/"KDPARP" promissory notes,
// "KDTPVX" tickets ...): master formats in the program's master archive, user formats in the
// common table DOCUMENTOS, the user's choice per group, and the composed choices of report lists.
// Codes: "M" + group letters 3 to 6 + two-digit number (master), "F" + group letters 3 to 6 +
// name (user format of D_GRUPO "KD_FMT_" + letters).
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

class tZ72DadesDeThread;

// The master archive: Programa2B + "lrm.zip" under the install root, found in any case.
QString RutaArxiuMasters();
// Names (upper case, without extension) of the archive's entries group + "*.docifr", sorted, each
// once. The archive is read whole into memory, read-only; an entry inside a folder is ignored.
QStringList NomsFormatsArxiu(const QString& parRutaArxiu, const QString& parGrup);
// The content of master format parNom ("KDCBIR01") from the archive; false when it has none.
bool LlegeixFormatArxiu(const QString& parRutaArxiu, const QString& parNom, QByteArray& parContingut);

// The user's format of a key (a USUARIOS column): its report name, else the default one; with
// a printer key the printer (1 to 3), with a tray key the tray.
void BuscaFormatDocument(tZ72DadesDeThread* parThread, const QString& parClauFormat, const QString& parNomDefecte,
                         QString& parNomInforme, const QString& parClauImpressora, int& parImpressora,
                         const QString& parClauSafata, int& parSafata);
// Appends the master formats of up to two groups ("KDVTCA,KDVTCF"): "Master " + description, code.
void LlistaFormatsMaster(QStringList& parNoms, QStringList& parCodis, const QString& parGrups);
// The master formats, then every user format (the cache is filled once from DOCUMENTOS).
void LlistaFormatsGrup(QStringList& parNoms, QStringList& parCodis, const QString& parGrups, QStringList& parCache,
                       tZ72DadesDeThread* parThread);
// The report name of a format code; a master's is the archive entry, group + number.
void DonaNomInformeFormat(const QString& parCodi, QString& parNomInforme);
// The group whose user keys hold the choice ("KDCBIR" keeps its choice under "KDCBRR").
void DonaGrupClauUsuari(const QString& parGrup, QString& parGrupClau);
// Names and codes joined by "$", the report-list choices joined by "#", and the user's chosen
// format among them (-1: none).
void ComposaNomFormat(const QString& parGrup, QString& parNoms, QString& parCodis, int& parIndexTriat,
                      QString& parOpcions, tZ72DadesDeThread* parThread, bool parPreviewPermes, bool parEmailPermes);
// First or last invoice date of a series: mode 1 purchases ascending, 2 purchases descending,
// 3 sales ascending, 4 sales descending; the user's working date when the series has none.
QDate DonaDataFacturaExtrem(const QString& parSerie, int parMode, tZ72DadesDeThread* parThread);
