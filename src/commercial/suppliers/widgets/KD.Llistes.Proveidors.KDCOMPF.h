#pragma once
// The purchase operations of one supplier as a report definition, over the back end tKDCOMP_B:
// opened from the supplier window's operations page, it asks the dates (from the supplier's first
// and last line) and whether totals only; the report is the built-in "KDCOMP01".
#include "Z72.LlistesDef.h"

class TKDCOMPF : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit TKDCOMPF(QObject* aOwner = nullptr);
    QString NomClasse() const override { return QStringLiteral("TKDCOMPF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    bool Previ(tLLComponent& parComponent) override;
};

// The options the supplier window opens the operations list with.
tZ72Opcions OpcionsOperacionsProveidor(int parProveidor, const QString& parNom, const QString& parFiltre, int parAnys,
                                       bool parDirecte);
// Opens the operations list of a supplier from the supplier window: parFiltre is the page's
// typed filter (empty for none), parAnys the fiscal years back the page shows; parDirecte prints
// straight away.
void MostraOperacionsProveidor(int parCodi, int parAjuda, int parProveidor, const QString& parNom, const QString& parFiltre,
                               int parAnys, bool parDirecte);
