#pragma once
// The report designer's rules without a window: units of the design surface and the rulers, what
// the designer is editing, the text source of its captions, and the expression check that tells
// the surface, the structure tree and the property panel which expressions are wrong.
#include <QString>

#include <functional>

class tLLComponent;
class tLLDocument;
class tLLInforme;
class tLLfItem;

// What the designer window is editing.
enum tLLEditantMembrete { tLLem_No, tLLem_MembreteLlistats, tLLem_MembreteTextes, tLLem_MembreteCartes, tLLem_PeuEmail };

// Pixels of the design surface for centimetres at that zoom (percent) and screen density: the
// nearest integer, ties to even.
int CmAPixelsDisseny(double parCm, double parPixelsPerPolzada, double parZoom);
// Centimetres for pixels, kept to the thousandth of a centimetre (ties to even).
double PixelsACmDisseny(int parPixels, double parPixelsPerPolzada, double parZoom);
// The ruler's pixel for q tenths of a millimetre at a fixed 96 pixels per inch and that zoom.
int PixelReglaDecimesMm(int q, double parZoom);
// The ruler's extent in tenths of a millimetre for a client edge in pixels (never past 50 cm).
int ExtensioRegla(int parVoraPixels, double parZoom, bool parVertical);

// The designer's captions: a language text by number ("text|hint" splits at the first bar).
// Mode 1 gives the number itself, mode 2 the number, a blank and the text.
QString LlegeixTextGenerador(int parNumTxt, int parMostraID = 0);
QString LlegeixHintGenerador(int parNumTxt, int parMostraID = 0);

// Recompiles every expression of a report (group change formulas, band conditions and reprint
// formulas, the letterhead condition, the items' conditions, formulas and initial sums) into the
// report's evaluator; each failure stores -1. Formula identifiers new since the data was opened
// are registered first, so expressions that use them compile.
void VerificaExpressionsCorrectes(tLLInforme& parInforme);

// The report an object hangs from (walking its owners), or nullptr.
tLLInforme* InformeDe(const tLLComponent* parObjecte);
// Whether an object is one of the seven printable item kinds (formula, label, line, shape,
// picture, barcode, chart).
bool EsItemImprimible(const tLLComponent* parObjecte);
