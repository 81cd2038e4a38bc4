#pragma once
// The supplier listing as a report definition: opened from the supplier window on the supplier
// shown (nothing asked), over the back end tKDPRFX_B; the report is the built-in "KDPRFX01".
#include "Z72.LlistesDef.h"

class TKDPRFXF : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit TKDPRFXF(QObject* aOwner = nullptr);
    QString NomClasse() const override { return QStringLiteral("TKDPRFXF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    bool Previ(tLLComponent& parComponent) override;
};

// Opens the listing of one supplier from the supplier window; parDirecte prints straight away.
void MostraFitxaProveidor(int parCodi, int parAjuda, const QString& parNumero, const QString& parNom, bool parDirecte);
