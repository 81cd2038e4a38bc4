#pragma once
// What the report preview needs beside a report definition: the file attached to a previewed message or
// contact note (its name in a line, its content from the stored message) and page centimetres as screen
// pixels.
#include <QPoint>
#include <QString>

class tLLDocument;

// The file name an attachment line shows ("(Fichero adjunto : name)" or "(Fitxer adjunt : name)"),
// without its folders.
void ExtreuNomFitxerAdjunt(const QString& parText, QString& parNom);
// Writes attachment parNumAdjunt (named parNomFitxer) of the document's message ("S_ID" of its options;
// "EsCRM" for a contact note) to parFitxerDesti; true when written. The stored archive goes through a
// private temporary file that is always deleted; no name inside the archive is ever used as a path.
bool AfegeixAdjuntsMissatge(tLLDocument* parDocument, int parNumAdjunt, const QString& parNomFitxer,
                            const QString& parFitxerDesti);
// Centimetres on the page to pixels of the screen (1440 twips an inch, the screen's logical dots an inch).
QPoint ConverteixTwipsAPixels(double parXCm, double parYCm);
