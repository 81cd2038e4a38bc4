#pragma once
#include <QString>

// How a company database's data version compares with the program's.
enum tZ72ComparacioVerDats {
    tZ72VerDatIguals = 0,  // same version, no second pass pending
    tZ72VerDatMajor = 1,   // the database is newer
    tZ72VerDatMenor = 2,   // older, or same version with the second pass pending
    tZ72VerDatBuida = 3,   // no version: empty, no row, or unreadable
};

// Outcome of bringing a company database to the program's data version; 0 and 1 are success.
enum tZ72VerDades_ResultatTransformacio {
    tZ72Transf_OkNoCalTransformar = 0,
    tZ72Transf_OkTransformades = 1,
    tZ72Transf_NoTransformades = 2,
    tZ72Transf_NoDadesFYRMOLA = 3,
    tZ72Transf_CalTransformarAmbDRAVIK = 4,
    tZ72Transf_ErrorVerssioMassaAntiga = 5,
    tZ72Transf_ErrorVerssioMesModerna = 6,
    tZ72Transf_ErrorVerssioBuida = 7,
    tZ72Transf_ErrorTransformacio = 8,
};

// Text ids of the data-version messages.
inline constexpr int TextVersioBuida = 750;
inline constexpr int TextVersioMesModerna = 751;
inline constexpr int TextVersioMassaAntiga = 752;
inline constexpr int TextErrorTransformacio = 753;
inline constexpr int TextPreguntaActualitzarPrograma = 754;
inline constexpr int TextTitolVersio = 760;
inline constexpr int TextTransformarAmbDRAVIK = 761;
inline constexpr int TextPreguntaTransformar = 762;
inline constexpr int TextAltresUsuarisConnectats = 763;
inline constexpr int TextBDEmpresaNoCreadaFireBird = 5115;
inline constexpr int TextBDEmpresaNoCreadaMySql = 5116;

// Whether data version parDades is newer than parPrograma: the 4-character major parts are
// compared first, the 3-character minor parts only when the majors are equal.
bool VersioDadesMesModerna(const QString& parDades, const QString& parPrograma);
