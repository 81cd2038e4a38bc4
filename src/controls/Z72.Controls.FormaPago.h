#pragma once
#include <QString>

// Payment terms of customers, suppliers and documents as a seven-digit code NN DDD II: the
// number of due dates, the days to the first one, and the interval (00-12 months of 30 days,
// 13-99 days). "0000000" is cash, "0100000" one payment due at once, empty means no terms.

// Whether the code is well formed (an empty code is).
bool VerificaFormaPago(const QString& parCondicions);

// The readable terms of a code: for the screen in the interface language, for printing in the
// report language parIdiomaLlista (1 to 3; any other index gives an empty text).
QString TextFormaPago(const QString& parFormaPago, bool parEsCompra, bool parPosaPantallainoaImpressora,
                      int parIdiomaLlista);
