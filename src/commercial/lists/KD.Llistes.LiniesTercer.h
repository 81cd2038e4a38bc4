#pragma once
// What the line lists of one party share (the sales list of a pre-customer, the operations list of
// a supplier): its document lines of a period and of a range of stock states, under the grid
// filter typed on its window, from this fiscal year or the one before (the thread's own
// connections). The party and the states reach the statement as whole numbers, the dates in the
// engine's date form and the filter as read by the grid-filter grammar, its literals written by
// the engine; anything else is refused and nothing is printed.
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QString>

class tLLComponent;
class tZ72DadesDeThread;
namespace dal {
class Connection;
}

// What tells one party's line list from another's.
struct tKDLlistaLiniesTercer {
    // The answer that holds the party's number ("Numero_Proveedor").
    const char* OpcioNumero;
    // The refusal, in UTF-8, when that answer is no number.
    const char* ErrorNumero;
    // First and last line dates of the party within the states, read in the fiscal year
    // parAnysEnrera back.
    void (*DatesLinies)(tZ72DadesDeThread* parThread, int parNumero, int parEstatMinim, int parEstatMaxim, QDate& parPrimera,
                        QDate& parUltima, int parAnysEnrera);
};

namespace kdliniestercer {

// The connection of the fiscal year parAnys back: the company's for 0, the previous year's (when
// it is open) for 1; none further back.
dal::Connection* ConnexioAny(tZ72DadesDeThread* parThread, int parAnys);

// The answers of the window's call: its constant options with the dates of the lines and the
// stock states (1 when missing).
tZ72Opcions RespostesDesDeFinestra(const tKDLlistaLiniesTercer& parLlista, tZ72DadesDeThread* parThread,
                                   const tZ72Opcions& parOpcionsConstants);

// "Expresion_Fechas", "Expresion_Filtro" ("(1=1)" for none), the party's number,
// "Valor_Stock_Inicial", "Valor_Stock_Final"; false when one cannot be written safely.
bool Condicions(const tKDLlistaLiniesTercer& parLlista, tZ72DadesDeThread* parThread, const tZ72Opcions& parRespostes,
                tZ72Opcions& parCondicions, QString* parError = nullptr);

// Before the report runs: the conditions, the document variables, "NSERIE", "DR", the functions
// and the previous year's connection when asked.
bool Previ(const tKDLlistaLiniesTercer& parLlista, tLLComponent& parDocument, const tZ72Opcions& parRespostes);

}  // namespace kdliniestercer
