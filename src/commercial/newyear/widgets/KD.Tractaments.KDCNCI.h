#pragma once
#include "Z72.FinestresDef.Tractament.h"

// The new fiscal year window: the closing that the existence of the next year calls for (the
// first while it does not exist, the second once it does), its questions, the checks that stop
// it (the point of sale not closed) and the run of the worker under the operation-in-progress
// window. A closing that ends well opens the next year once the window has closed.
class TKDCNCIF : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit TKDCNCIF(QObject* aOwner = nullptr);

    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;
    static bool ExisteixExerciciSeguent(bool& parVerDatOk);
};

// Opens the process from the main menu (operation 21066, help 4750), and then the next year when
// a closing ended well.
int MostraExerciciSeguent();
