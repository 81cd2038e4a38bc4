#pragma once
// The customer sales list: the customer's sales lines within a stock-status range, in the fiscal year
// the customer window shows (this one or one some years back).
#include "Z72.LlistesDef.h"

class TKDVEMCF : public tZ72LISRDef {
public:
    explicit TKDVEMCF(QObject* aOwner = nullptr) : tZ72LISRDef(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("TKDVEMCF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override
    {
        return DefineixPreguntes(parThread, tZ72Opcions());
    }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    bool Previ(tLLComponent& parComponent) override;
};

// The options the customer window passes for one customer's list.
tZ72Opcions OpcionsVendesClient(const QString& parNumero, const QString& parNom, const QString& parFiltre, int parAnysEnrere,
                                bool parDirecte);
void MostraVendesClient(const QString& parNumero, const QString& parNom, const QString& parFiltre, int parAnysEnrere,
                        bool parDirecte, int parAjuda);
