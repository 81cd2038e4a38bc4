#pragma once
#include "Z72.Util.Opcions.h"

#include <QString>

class tLLComponent;
class tZ72DadesDeThread;

// The pre-customer card's back end: the options its format ("KDPCFX01") reads.
class tKDPCFX_B {
public:
    // "Expresion_PreClientes" and "Expresion_Orden" from the range answers: numbers as whole
    // numbers, names as literals the data layer writes; "Expresion_Condiciones" 1=1 when blank.
    static void EscriuPreclients(tZ72Opcions& parOpcions, tZ72DadesDeThread* parThread);
    // The typed condition ("Expresion_Condiciones") read by the expression grammar as one
    // expression over the pre-customers' columns, its literals bound as the report's placeholders;
    // "1=1" for a blank one; false with the grammar's reason when it is refused.
    static bool LlegeixCondicio(tZ72Opcions& parOpcions, tZ72DadesDeThread* parThread, QString* parMissatge = nullptr);
    // Prepares the report: first-page conditions, the options above, the description functions and
    // MARGEN_DEPART. False (nothing printed) when the condition is refused; true for a component
    // that is not a report.
    static bool Previ(tLLComponent& parComponent);
    static QString NomFormat() { return QStringLiteral("KDPCFX01{NoPautado}"); }
};
