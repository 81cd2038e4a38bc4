#pragma once
// The questions of a party's line list as its window opens it (the pre-customers' sales list, the
// suppliers' operations list): the party's box, the title, the period (from the party's first and
// last line), whether only the totals (unticked unless the call asks for it), and the call's
// party, stock states, filter and years back kept as answers of their own.
#include "Z72.LlistesDef.h"

namespace kdtercers {

// What tells one party's list from another's.
struct tKDPreguntesLiniesTercer {
    TColor Color;
    // Text ids of the title and of the three questions.
    int Titol, DataInicial, DataFinal, NomesTotals;
    // The answer holding the party's number ("Numero_Proveedor").
    const char* OpcioNumero;
    // The report's name formula.
    QString NomInforme;
    // The preview offers no button to define the list.
    bool SenseDefinirLlista = false;
};

// The questions, from the call's constant options parConstants and the answers its back end
// made of them (parRespostes).
tZ72LisrDefArrayObjecteFormulari PreguntesLiniesTercer(const tKDPreguntesLiniesTercer& parLlista,
                                                       const tZ72Opcions& parRespostes, const tZ72Opcions& parConstants);

}  // namespace kdtercers
