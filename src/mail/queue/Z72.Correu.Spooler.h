#pragma once
#include "Z72.Correu.Adjunts.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The rows of the mail queue (SPOOLER of the correspondence database): their time and ordering
// keys, and the packed message each row carries (a zip archive with "MSG.RTF" and one entry per
// attached file, named "ADJ" + counter + "#" + caption + "#" + send name).

// State letters of S_ESTADO.
namespace estatspooler {
inline constexpr char Pendent = 'A';
inline constexpr char Enviant = '@';
inline constexpr char Enviat = 'S';
inline constexpr char NoEnviat = 'O';
inline constexpr char Cancelat = 'Z';
}  // namespace estatspooler

// "yyyymmddhhmmss" of a moment.
QString DonaDiaHoraEnvio(const QDateTime& parMoment);
// The ordering key S_DIAHORAO of a row from its S_DIAHORA and state: the key itself for "A" and
// "@" or when empty, else 14 nines minus the key (14 nines when that is not 14 digits long).
QString CalculaValorS_DIAHORAO(const QString& parDiaHora, const QString& parEstat);
// The language text id under which a state letter is shown; 0 for an unknown letter.
int TextIdEstatSpooler(const QString& parEstat);

// One part of an attachment entry name: "#" doubled, the characters * + / : < > ? \ | removed.
QString EscapaNomEntradaAdjunt(const QString& parText);
// The entry name of the attached file number parComptador (from 1).
QString NomEntradaAdjunt(int parComptador, const QString& parCaption, const QString& parNomEnvio);

// A new empty file of our own in the temporary folder (unique name, owner-only); empty on failure.
QString CreaFitxerTemporalCorreu();

// Packs a message: "MSG.RTF" (when parAmbMissatge) then one entry per file that has a send name,
// numbered over all the files in order. A file that cannot be read fails the packing, named in
// parError.
bool CodificaZIPEnvio(const QByteArray& parMissatgeRTF, bool parAmbMissatge, const tZ72ArrayOfAdjunts& parAdjunts,
                      QByteArray& parArxiu, QString* parError = nullptr);

// Unpacks a row's archive: the bytes of "MSG.RTF" into parMissatge (empty without it) and, when
// a list is given, one attachment per run of entries with the same caption, every file extracted
// to a new temporary file owned by the list. Entry names are never used as paths. False (with
// the reason) for an archive that does not read.
bool DecodificaZIPEnvio(const QByteArray& parArxiu, tZ72LlistaAdjunts* parAdjunts, QByteArray& parMissatge,
                        QString* parError = nullptr);
