#pragma once
// The sales list of one pre-customer as a report definition, opened from the detail page of the
// pre-customers window: the period (the dates of its lines by default) and whether only totals
// (unticked at first), asked as every party's line list asks them.
#include "Z72.LlistesDef.h"

class TKDVEMPF : public tZ72LISRDef {
public:
    explicit TKDVEMPF(QObject* aOwner = nullptr) : tZ72LISRDef(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("TKDVEMPF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override
    {
        return DefineixPreguntes(parThread, tZ72Opcions());
    }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    bool Previ(tLLComponent& parComponent) override;
};

// The options the window passes for pre-customer parPreclient (its detail page's filter, the year
// shown), and the list opened with them.
tZ72Opcions OpcionsVendesPreclient(int parPreclient, const QString& parNom, const QString& parFiltre, int parAnys,
                                   bool parDirecte);
void MostraVendesPreclient(int parPreclient, const QString& parNom, const QString& parFiltre, int parAnys,
                           bool parDirecte = false);
