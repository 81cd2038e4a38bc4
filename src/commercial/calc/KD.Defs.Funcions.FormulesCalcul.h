#pragma once
#include "Z72.Util.Money.h"

#include <QString>

#include <memory>

class tZ72DadesDeThread;
struct TFunctionRecord;
class tLLAvaluador;
namespace dal {
class Connection;
class Query;
}

// A section's calculation formulas (report formula language) turned into a line's quantity or unit
// price, against the row of the line's article with its section and its customer, pre-customer or
// supplier. Side 0 sales, 1 purchases. A quantity formula may end in "#" and a measure pattern
// "step 1;step 2;minimum"; "@T" stands for the measures typed at the end of the description,
// "@A1"/"@A2" for the line's variables (a neutral element when blank).
// A formula that does not compile, fails or gives no number leaves the typed value and says why in
// error (when given); nothing ever turns such a line into 0.

// The article row with its section and party; none without that article.
std::unique_ptr<dal::Query> ObreFilaArticleFormula(int costat, const QString& codi, const QString& numero,
                                                   dal::Connection& connexio);
Money CalculaQuantitatFormula(int costat, const QString& codi, const QString& numero, const QString& descripcio,
                              const QString& variable2, const QString& variable1, const QString& unitats,
                              const QString& quantitat, QString formula, bool divideix, dal::Connection* connexio = nullptr,
                              QString* error = nullptr);
// The marker "\001" as formula takes the section's own unit-price formula. The result is not rounded.
Money CalculaPreuFormula(int costat, const QString& codi, const QString& numero, const QString& preu, bool divideix,
                         QString formula, dal::Connection* connexio = nullptr, QString* error = nullptr);
// The value of the measures at the end of the description, in the user's number format; empty
// when there is none.
void AvaluaExpressioDescripcio(const QString& descripcio, const QString& formula, QString& text);
// The formula function IVA(n): 1-3 the company's VAT bands, 4-6 their surcharges, as percentages;
// anything else 0.
void RegistraFuncioIVA(TFunctionRecord& registre);
// Every column of the company settings as a variable of the evaluator (numbers, texts, dates as
// day numbers); nothing without a connected company.
void AfegeixVariablesINIAvaluador(tLLAvaluador& av, tZ72DadesDeThread* thread);

// Text operations of the formulas.
QString TreuPatroMida(const QString& formula);
QString AplicaPatroMides(const QString& descripcio, const QString& formula);
void ArrodoneixMesuraAMultiple(QString& mesura, const QString& pas);
Money ResteReal(Money pas, Money valor);
bool EsTextNumeric(const QString& text);
bool NoTeLletres(const QString& text);
QString DonaExpressioFinalDescripcio(const QString& descripcio);
Money DonaMinimPatro(const QString& formula);
// posicio: index (from 0) of the placeholder in the formula.
QString DonaElementNeutre(int posicio, const QString& formula);
