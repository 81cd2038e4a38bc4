#pragma once
// The back ends of the fixed article lists (list, card, labels, additional codes) and of the special
// prices and price scales lists: the options their formats' SQL reads and the report functions and
// variables their formulas call. Typed codes and names reach SQL only as literals written by the data
// layer or as the report engine's placeholders; numbers only as whole numbers; a typed condition only
// through the expression grammar, as one expression over the article table.
#include "Z72.Util.Opcions.h"

#include <QString>

class tLLComponent;
class tLLInforme;
class tZ72DadesDeThread;

// The VAT band's name of the article card ("DESC_IVA"): text 32200 + band for bands 0 to 3, else 0.
int TextDesc_IvaBanda(int parBanda);
// The list's "IVA" function: the rate of band 1 to 3 as the company stores it, "0" for 0 and for
// any other band.
QString TextIvaBanda(int parBanda, tZ72DadesDeThread* parThread);

// Checks shared by the article lists before anything runs; false with the reason.
namespace kdarticles {
// The typed condition ("Expresion_Condiciones") read by the grammar over the article's columns:
// the options it writes (the condition with placeholders, and its literals); false when refused.
bool LlegeixCondicio(tZ72Opcions& parOpcions, tZ72DadesDeThread* parThread, QString* parMissatge = nullptr);
// The language answer: empty, or a whole number from 0 to 99.
bool IdiomaValid(const tZ72Opcions& parOpcions, QString* parMissatge = nullptr);
}  // namespace kdarticles

// The article list.
class tKDARLG_B {
public:
    // The options of the list from its answers and the company's switches (no report needed).
    static bool EscriuOpcions(tZ72Opcions& parOpcions, tZ72DadesDeThread* parThread, QString* parMissatge = nullptr);
    // The format of "Orden" and "Datos": KDARLG01 to KDARLG16.
    static QString NomFormat(int parOrden, int parDatos);
    static bool Previ(tLLComponent& parComponent);
};

// The article card.
class tKDARFX_B {
public:
    static bool EscriuOpcions(tZ72Opcions& parOpcions, tZ72DadesDeThread* parThread, QString* parMissatge = nullptr);
    static bool Previ(tLLComponent& parComponent);
};

// The article labels.
class tKDARET_B {
public:
    static bool EscriuOpcions(tZ72Opcions& parOpcions, tZ72DadesDeThread* parThread, QString* parMissatge = nullptr);
    static bool Previ(tLLComponent& parComponent);
};

// The additional codes.
class tKDARAD_B {
public:
    static void EscriuOpcions(tZ72Opcions& parOpcions, tZ72DadesDeThread* parThread);
    static bool Previ(tLLComponent& parComponent);
};

// The special prices.
class tKDARPE_B {
public:
    // "Expresion_Articulos" from "Datos", the order chosen and the code given; the party's number
    // is written back as a whole number (NULL when it is none, so that it selects nothing).
    static void EscriuOpcions(tZ72Opcions& parOpcions);
    // The format the answers name (the rules the question dialog evaluates, as plain code).
    static QString NomFormat(const tZ72Opcions& parOpcions);
    static bool Previ(tLLComponent& parComponent);
};

// The price scales.
class tKDARBE_B {
public:
    static void EscriuOpcions(tZ72Opcions& parOpcions);
    static bool Previ(tLLComponent& parComponent);
};
