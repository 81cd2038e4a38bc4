#pragma once
// The six-character markers that begin the subject of the mails the program sends itself, and
// the first byte of the archives that travel by mail (0 on the way, "P" again on arrival).
#include <QString>

QString DonaMarcaAssumpteCorreu(int parTipus);
// Writes one byte 0 at the start of an existing file, leaving the rest as it is. Throws the
// program's exception when the file cannot be opened for writing.
void InvalidaCapcaleraFitxer(const QString& parFitxer);
// Writes the byte "P" (a zip archive's first byte) at the start of an existing file.
void RecuperaCapcaleraZip(const QString& parFitxer);
