#pragma once
// The end of a benchmark program on SIGTERM or SIGINT, installed in every program before main:
// the process ends at once with the status a shell gives a process ended by that signal
// (128 + its number), the figures printed so far flushed, the databases left as they are and the
// run's temporary folders removed. Every temporary folder of the run is made under one folder of
// its own (TMPDIR points there for the whole run), so a QTemporaryDir or QTemporaryFile of any
// benchmark is removed with it; that folder goes at the normal end too, with whatever is left in
// it (Qt's runtime folder).
#include <QString>

namespace finalbench {

// Also removes carpeta when a signal ends the run: a temporary folder made outside the run's
// (the install root in /dev/shm). A folder already gone is left alone.
void EsborraEnAcabar(const QString& carpeta);

// The run's own temporary folder (empty when it could not be made; TMPDIR is then unchanged).
QString CarpetaTemporal();

}  // namespace finalbench
