#pragma once
// What the sales reports share: the answers as the back ends read them (trimmed texts, whole
// numbers, dates with their defaults), the product code that some format names carry, and the
// registration of report functions and variables on a report. Typed answers reach a report's SQL
// only as whole numbers or as literals written by the data layer's quoting helper.
#include "Llistats.Motor.Avaluador.QexParser.h"
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

class tLLInforme;
class tZ72DadesDeThread;

namespace kdvendes {

QString Opcio(const tZ72Opcions& parOpcions, const char* parNom);
// Whether an answer is given (not blank).
bool TeResposta(const tZ72Opcions& parOpcions, const char* parNom);
// The whole number of an answer as the program reads typed numbers (text that is no number is 0).
qint64 Enter(const tZ72Opcions& parOpcions, const char* parNom);
// A radio answer's item number (0 when blank or not a number).
int Item(const tZ72Opcions& parOpcions, const char* parNom);
bool Marcat(const tZ72Opcions& parOpcions, const char* parNom);

// The thread of a report's document, else the program's main thread (nullptr without one).
tZ72DadesDeThread* ThreadDe(tLLInforme& parInforme);
// The company's fiscal year (I_EJERCIC), else the working date's year.
int Exercici(tZ72DadesDeThread* parThread);
// The user's working date (today without a program).
QDate DataTreball();
// A date answer: blank or missing gives parPredefinida; an answer that is no date gives an invalid date.
QDate Data(const tZ72Opcions& parOpcions, const char* parNom, const QDate& parPredefinida);
// "((CAMP>='yyyy-mm-dd') AND (CAMP<='yyyy-mm-dd'))".
QString CondicioDates(const char* parCamp, const QDate& parInicial, const QDate& parFinal);
// "(CAMP=" + the quoted series + ")".
QString CondicioSerie(const char* parCamp, const QString& parSerie);

// The code before "DVCO03", "DVCO04" and "DIVE04": the product code when the program is the
// restaurant product, else the module code.
QString CodiProducteFormats(const QString& parPrograma, const QString& parPrograma2, const QString& parPrograma2B);
QString CodiProducteFormats();

// Registers a function on the report (its object the report), when the report has none of that name.
void RegistraFuncio(tLLInforme& parInforme, const TFunctionRecord& parRecord);
void RegistraFuncio(tLLInforme& parInforme, void (*parOmple)(TFunctionRecord&));
// A function record with no arguments.
TFunctionRecord Funcio(const char* parNom, TQexStringFunction parFuncio);
TFunctionRecord Funcio(const char* parNom, TQexRealFunction parFuncio);

// The rows of the report's own statement, its options filled in as the engine fills them, column
// names in upper case; an error of the statement is recorded on the report and gives no rows.
QList<QVariantMap> LlegeixFiles(tLLInforme& parInforme);

}  // namespace kdvendes
