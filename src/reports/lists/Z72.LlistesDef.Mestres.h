#pragma once
// The built-in report formats of the program's archive, and the private folder of the reports'
// temporary files.
#include <QByteArray>
#include <QString>

// The archive of built-in formats: product code + "lrm.zip" under the install root (case as found).
QString RutaArxiuLlistatsMaster();
// The built-in format parNom: the archive's entry parNom + ".docifr" in lower case. False when the
// archive or the entry is missing. The archive is read whole, read-only; no entry name becomes a path.
bool DonaStreamLlistatMaster(const QString& parNom, QByteArray& parContingut);

// A folder of this process only (mode 0700), made on first use and removed at exit.
QString CarpetaTemporalPrivada();
// A new empty "Q8TMP….tmp" file (mode 0600) in that folder; empty on failure.
QString CreaFitxerTemporalPrivat();
