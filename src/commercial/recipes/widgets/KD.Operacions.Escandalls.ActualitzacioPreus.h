#pragma once
#include "Z72.FinestresDef.Tractament.h"

// The recipe price update: asks whether the purchase price (and average cost), the sale prices
// or both of the composite articles are recalculated from their recipes, and over how many
// levels of nesting. Opened for one article ("Codigo_Articulo") it only collects the answers,
// which the recipe window reads back; opened without article it updates every composite. The
// answers are kept per company and user.
class TKDESAPF : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit TKDESAPF(QObject* aOwner = nullptr);

    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;
};

inline constexpr int AjudaActualitzacioPreusEscandall = 1650;
// Text ids of its messages.
inline constexpr int TextNivellMinim = 34604;
inline constexpr int TextActualitzacioFallida = 34605;

// Whether an answer of a check box reads as checked.
bool RespostaMarcada(const QVariant& parValor);
