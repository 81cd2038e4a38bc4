#pragma once
// The master report formats: entries "<name in lower case>.docifr" of the product's report archive. An
// installation may hold its own archive (product code + "LRM.ZIP" under the install root); what it lacks
// comes from the archive built into the program. Archives are read whole into memory, read-only, and an
// entry name is only ever compared, never used as a path.
#include <QByteArray>
#include <QString>

// The master format of that report name; false when neither archive has it. An installation's
// archive whose entry is refused (past the size or ratio an entry may expand to) is not used:
// parMotiu (when given) then says which archive and why, and the built-in archive answers.
bool DonaLlistatMaster(const QString& parNomLlistat, QByteArray& parFormat, QString* parMotiu = nullptr);
// The same from one archive's bytes (entry names compared without regard to case). An entry past
// the size or ratio allowed is refused, never expanded: false with the reason in parMotiu.
bool LlegeixEntradaArxiu(const QByteArray& parArxiu, const QString& parEntrada, QByteArray& parContingut,
                         QString* parMotiu = nullptr);
// The installation's archive (product code + "lrm.zip" in any case under the install root).
QString RutaArxiuMastersProducte();
// The archive built into the program.
QByteArray ArxiuMastersIntegrat();
// Writes the built-in archive as the installation's (product code + "lrm.zip" under the install root) when
// the installation has none, so that every reader of the archive finds the program's masters. False when it
// could not be written.
bool InstallaArxiuMasters();
