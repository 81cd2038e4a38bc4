#pragma once
#include "Z72.Util.Opcions.h"

#include <memory>

class tLLComponent;
class tLLDocument;
class tZ72DadesDeThread;

// The supplier listing from the supplier window: one supplier (or a range by number) on its
// card format, with the shared descriptions of tariff, VAT class and payment terms. Numbers reach
// the statement only as whole numbers.
class tKDPRFX_B {
public:
    // The answers the window's call gives (the supplier from "Codigo", by number, no condition).
    static tZ72Opcions RespostesDesDeFinestra(const tZ72Opcions& parOpcionsConstants);

    // Before the report runs: "Expresion_Proveedores", "Expresion_Orden" and "Expresion_Condiciones"
    // from the answers, and the report's variable and functions. False (nothing printed) for a
    // number that is no whole number or a condition other than none.
    static bool Previ(tLLComponent& parDocument, const tZ72Opcions& parRespostes);

    // The report document of the built-in format, its run wired to Previ with these answers;
    // nullptr when the format cannot be read.
    static std::unique_ptr<tLLDocument> CreaDocument(tZ72DadesDeThread* parThread, const tZ72Opcions& parRespostes);
};

inline constexpr const char* NomLlistatProveidors = "KDPRFX01";
