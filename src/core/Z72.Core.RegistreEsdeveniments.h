#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstddef>

// The workstation's event log: a plain-text file per product code in the install root
// (product code + "TEAN.TXT"), written in UTF-8 with CRLF line ends. Error reports, company
// deletions, backups and the other dated events are appended to it. Every entry is written
// with one write on a file opened for appending, so several instances of the program can
// share the file. Nothing here needs a window.

// Kinds of dated event entries: 1 to 34, and 35 for statements run in the support SQL console.
inline constexpr int NumTipusEsdeveniments = 35;
// The header of an event kind ("###BORRADO EMPRESA: "); empty outside 1..35.
QString CapcaleraEsdeveniment(int parTipus);

// The event log of a product code (blank: the running product's).
QString FitxerRegistreEsdeveniments(const QString& parPrograma2B = QString());
// Appends lines (each ended with CRLF) to a log file in one write, creating it when missing
// (mode 0600). A file that would pass MidaMaximaRegistreEsdeveniments is first renamed to
// "<file>.1" (the one there before is replaced), so the log and the one before it are kept.
inline constexpr qint64 MidaMaximaRegistreEsdeveniments = 4 * 1024 * 1024;
bool AfegeixRegistreEsdeveniments(const QString& parFitxer, const QStringList& parLinies);

// Appends a dated event of a kind to the log of a product code (blank: the running product's);
// a kind outside 1..34 writes nothing. Lines may be none.
void GravaRegistreEsdeveniments(int parTipus, const QStringList* parLinies, const QString& parPrograma2B);
void GravaRegistreEsdeveniments(int parTipus, const QStringList& parLinies, const QString& parPrograma2B = QString());

// Writes the whole buffer to a file descriptor, retrying after interruptions; safe in a signal
// handler (the fault handlers write the log with it).
bool EscriuTotRegistre(int fd, const char* p, size_t n);
