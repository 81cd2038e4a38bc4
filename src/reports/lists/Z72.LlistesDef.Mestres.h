#pragma once
// The built-in report formats of the program's archive, and the private folder of the reports'
// temporary files.
#include <QByteArray>
#include <QString>

// The installation's archive of formats: product code + "lrm.zip" under the install root, in any case.
QString RutaArxiuLlistatsMaster();
// The built-in format parNom: the entry parNom + ".docifr" (compared in lower case) of the installation's
// archive, else of the archive built into the program. False when neither has it. Archives are read whole,
// read-only; no entry name becomes a path.
bool DonaStreamLlistatMaster(const QString& parNom, QByteArray& parContingut, QString* parMotiu = nullptr);

// A folder of this process only (mode 0700), made on first use and removed at exit.
QString CarpetaTemporalPrivada();
// A new empty "Q8TMP….tmp" file (mode 0600) in that folder; empty on failure.
QString CreaFitxerTemporalPrivat();
