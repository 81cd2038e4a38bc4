#pragma once
// The manufacturing-orders report: asks which orders (by number, delivery date or phase) and in
// which modality, picks one of the formats "KDFALO01" to "KDFALO03", hands the report its
// selection and sort with every answer bound, and registers "IMPORTE" and
// "PRWH_ORDEN_FABRICACION". Opened from the manufacturing-orders window it prints the order on
// screen without asking.
#include "Z72.LlistesDef.h"

class TKDFALOF : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit TKDFALOF(QObject* aOwner = nullptr) : tZ72LISRDef(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("TKDFALOF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    bool Previ(tLLComponent& parComponent) override;
};

// Help context of the report's dialog.
inline constexpr int AjudaInformeFabricacio = 0;

// Puts the report in the program's registry of report classes.
void RegistraInformeFabricacio();
