#pragma once

// The product's variables and functions for report expressions: the company settings and the
// logged-in user's settings as plain variables named like their fields, and CANT_LETRAS.

#include <QObject>
#include <functional>

class TQexParser;
class tZ72DadesDeThread;

// Declares the company settings (then the user settings) of the context and registers
// CANT_LETRAS with the evaluator's owner as its report. Without a context only CANT_LETRAS.
void AfegeixVariablesProducteAvaluador(TQexParser& parAvaluador, tZ72DadesDeThread* parThread);
// One variable per field of the company settings table (letterheads, mail footer and Boolean
// fields excepted); a variable that exists gets the new value.
void AfegeixVariablesINIAvaluador(TQexParser& parAvaluador, tZ72DadesDeThread* parThread);
// One variable per field of USUARIOS readable by the user (passwords never).
void AfegeixVariablesUsuariAvaluador(TQexParser& parAvaluador, tZ72DadesDeThread* parThread);

// The language of the report that owns an evaluator, or -1 when the owner is not a report; the
// report engine installs it. CANT_LETRAS answers an empty text outside a report.
extern std::function<int(QObject* parPropietari)> OnIdiomaInformeAvaluador;

// A date-time as the expression language's real value: days since 30/12/1899 and the fraction
// of the day; 0 for an invalid or empty date.
double DataHoraAReal(const QVariant& parValor);
