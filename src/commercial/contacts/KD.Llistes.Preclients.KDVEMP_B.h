#pragma once
#include "Z72.Util.Opcions.h"

#include <QDate>

class tLLComponent;
class tZ72DadesDeThread;

// The sales list of one pre-customer ("KDVEMP01"): its sales document lines of a period and of a
// range of stock states, under the detail page's filter, from this fiscal year or the one before
// (the thread's own connections). The pre-customer and the states reach the statement as whole
// numbers, the dates in the engine's date form and the filter as read by the grid-filter grammar,
// its literals written by the engine; anything else is refused and nothing is printed.
class tKDVEMP_B {
public:
    // First and last line dates of the pre-customer within the states (1 January of the fiscal year
    // and the working date when it has none), read in the fiscal year parAnysEnrera back.
    static void DatesLinies(tZ72DadesDeThread* parThread, int parPreclient, int parEstatMinim, int parEstatMaxim,
                            QDate& parPrimera, QDate& parUltima, int parAnysEnrera = 0);
    // The answers of the window's call: its constant options with the dates of the lines and the
    // stock states (1 when missing).
    static tZ72Opcions RespostesDesDeFinestra(tZ72DadesDeThread* parThread, const tZ72Opcions& parOpcionsConstants);
    // "Expresion_Fechas", "Expresion_Filtro" ("(1=1)" for none), "Numero_Precliente",
    // "Valor_Stock_Inicial", "Valor_Stock_Final"; false when one cannot be written safely.
    static bool Condicions(tZ72DadesDeThread* parThread, const tZ72Opcions& parRespostes, tZ72Opcions& parCondicions,
                           QString* parError = nullptr);
    // Before the report runs: the conditions, the document variables, "NSERIE", "DR", the
    // functions and the previous year's connection when asked.
    static bool Previ(tLLComponent& parDocument, const tZ72Opcions& parRespostes);
};

inline constexpr const char* NomLlistatVendesPreclient = "KDVEMP01";
