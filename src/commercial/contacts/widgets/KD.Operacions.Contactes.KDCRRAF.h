#pragma once
// The repeat process of a task: asks the interval and the end date, then writes the copies.
#include "Z72.FinestresDef.Tractament.h"

class TKDCRRAF : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit TKDCRRAF(QObject* aOwner = nullptr);

    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;
};

inline constexpr int AjudaRepeticioTascaCRM = 7282;
