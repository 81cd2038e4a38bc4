#pragma once
#include <QString>
#include <QStringList>

class tVQTPC_Dades;
class tZ72DadesDeThread;

// Automatic scale reading, shared by the keyboard and the touch sale windows: a section whose
// observations hold the line "BASCULA_LECTURA_AUTOMATICA=S" has every line of its articles
// weighed on a terminal with a scale.
namespace tpcbascula {

// The observation line that marks a section (blanks and case do not count).
bool EsLiniaLecturaAutomatica(const QString& parLinia);
// Whether a section's observations (one line each) mark it.
bool SeccioAmbLecturaAutomatica(const QString& parObservacions);
// The numbers of the marked sections, as text, ascending; empty when the section table has no
// observations column.
QStringList CarregaLlistaSeccionsPesAutomatic(tZ72DadesDeThread& parContext);
// The line of article parCodi is to be weighed: the terminal has a scale, the code is not "0",
// the article exists and its own section is one of parSeccions.
bool CalFerLecturaAutomaticaBascula(tVQTPC_Dades& parDades, const QStringList& parSeccions, const QString& parCodi);
// Asks the scale for the weight of row parFila (with the row's description and unit price); the
// weight read is typed into the focused editor.
void LlegeixPesLinia(tVQTPC_Dades& parDades, int parFila);

}  // namespace tpcbascula
