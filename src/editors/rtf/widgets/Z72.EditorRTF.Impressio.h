#pragma once
#include <QString>

class tZ72DocumentRTF;
class tLLImpressora;

// Prints a rich text on a printer of the report engine (the program's tZ72Printer), on the
// document's own page size and orientation, one sheet per page. False when the job did not start.
bool ImprimeixRTF(const tZ72DocumentRTF& parDocument, tLLImpressora& parImpressora, const QString& parTitol);
