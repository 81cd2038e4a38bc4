#pragma once
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <memory>

class tLLComponent;
class tLLDocument;
class tZ72DadesDeThread;

// The purchase operations of one supplier ("KDCOMP01"): its document lines of a period and of a
// range of stock states, under the operations page's filter, optionally from an earlier fiscal
// year. The supplier and the states reach the statement as whole numbers, the dates in the
// engine's date form and the filter as read by the grid-filter grammar, its literals written by
// the engine; anything else is refused and nothing is printed.
class tKDCOMP_B {
public:
    // First and last line dates of the supplier within the states (1 January of the fiscal year
    // and the working date when it has none), read in the fiscal year parAnysEnrera back.
    static void DatesLinies(tZ72DadesDeThread* parThread, int parProveidor, int parEstatMinim, int parEstatMaxim,
                            QDate& parPrimera, QDate& parUltima, int parAnysEnrera = 0);

    // The answers the supplier window's call gives (no question is shown but the dates and the
    // totals box): the constant options with the dates of the supplier's lines.
    static tZ72Opcions RespostesDesDeFinestra(tZ72DadesDeThread* parThread, const tZ72Opcions& parOpcionsConstants);

    // The report's conditions from the answers: "Expresion_Fechas" and "Expresion_Filtro"
    // ("(1=1)" for none), "Numero_Proveedor", "Valor_Stock_Inicial", "Valor_Stock_Final" as
    // numbers; false when one cannot be written safely.
    static bool Condicions(tZ72DadesDeThread* parThread, const tZ72Opcions& parRespostes, tZ72Opcions& parCondicions,
                           QString* parError = nullptr);

    // Before the report runs: the conditions, the document variables, "NSERIE", "DR", the
    // functions, and the earlier year's connection when asked.
    static bool Previ(tLLComponent& parDocument, const tZ72Opcions& parRespostes);

    // The report document of the built-in format, its run wired to Previ with these answers;
    // nullptr when the format cannot be read.
    static std::unique_ptr<tLLDocument> CreaDocument(tZ72DadesDeThread* parThread, const tZ72Opcions& parRespostes);
};

inline constexpr const char* NomLlistatOperacionsProveidor = "KDCOMP01";
