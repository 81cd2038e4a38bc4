#pragma once
// The user condition of a user-programmed list: a text of query conditions in which markers stand for
// questions ("C_EMPRESA?" one value, "C_NUMERO??" a range, "?!" labels per record, "!?" copies, "??" the first
// label's row and column, "NAME#" a free text). These routines find the questions and turn the answers into
// the filter expression of the list's query; they know nothing of windows.
#include "Z72.Core.Dictionary.h"
#include "Z72.Util.Opcions.h"

#include <QString>
#include <optional>

enum tZ72LISRDefProgramablesUsuari_TipusPregunta {
    tZ72PROGtp_Igual,
    tZ72PROGtp_DesdeHasta,
    tZ72PROGtp_NumeroEtiquetes,
    tZ72PROGtp_FilaColumnaInicialEtiquetes,
    tZ72PROGtp_NumeroCopies,
    tZ72PROGtp_PreguntaUsuari,
};

// One question found in a condition. Positions count from 0 and include both ends: the span the filter
// replaces.
struct tZ72PreguntaCondicions {
    tZ72LISRDefProgramablesUsuari_TipusPregunta Tipus = tZ72PROGtp_Igual;
    QString Taula;  // upper case; empty when neither written nor found
    QString Camp;   // upper case
    int PosIni = 0;
    int PosFi = 0;
};

// The table of the data context named so (any case); nullptr when it has none.
const tZ72DefTaula* BuscaTaulaContext(const tZ72DefTaules* parTaules, const QString& parNom);
// Whether the table is in the context and its field list holds the field.
bool CampConegut(const tZ72DefTaules* parTaules, const QString& parTaula, const QString& parCamp);

// Question parNumPregunta (from 1) of the condition; false when it has fewer questions. A field written
// without its table takes the first context table (not an "..ACU.." one) that holds it.
bool BuscaPreguntaCondicions(const tZ72DefTaules* parTaules, const QString& parCondicions, int parNumPregunta,
                             tZ72PreguntaCondicions& parPregunta);

// The filter of a list for the answers given ("_PREGUSU" + n + "_", missing or empty: not answered) and
// what the answers ask besides.
struct tZ72FiltreProgramable {
    QString Expressio;                      // "Expresion_Preguntas": "(" + rewritten condition + ")" or "(1=1)"
    tZ72Opcions Opcions;                    // label position and the free-text answers, by name
    std::optional<int> NumeroEtiquetes;     // labels per record asked
    std::optional<int> NumeroCopies;        // copies asked
};
tZ72FiltreProgramable ConstrueixFiltreProgramable(const tZ72DefTaules* parTaules, const QString& parCondicions,
                                                  const tZ72Opcions& parRespostes);

// Whether a free-text question of that name would overwrite what the report reads as SQL or as another
// question's answer: "SQL", and names beginning "EXPRESION_" or "_PREGUSU" (any case).
bool NomPreguntaUsuariProhibit(const QString& parNom);
// The first free-text question of a condition with such a name; empty when there is none.
QString PrimeraPreguntaUsuariProhibida(const QString& parCondicions);

// The tables a report query reads, upper case, joined by "$": the first word after "from " and the word
// after every "join "; a sub-select in the table part gives the table after the last "from " before the
// "[expresion_preguntas]" marker (nothing without it).
QString DonaTaulesConsulta(const QString& parSQL);
