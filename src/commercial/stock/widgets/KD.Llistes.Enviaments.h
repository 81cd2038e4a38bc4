#pragma once
// The shipments report: the shipments of a period with their carriage and carrier, for every
// recipient or for one kind of recipient ("KDLNRE01"), or for one recipient ("KDLNRE02"). Opened
// from the shipments window on its date, or from the menus with questions.
#include "Z72.LlistesDef.h"

class TKDLNREF : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit TKDLNREF(QObject* aOwner = nullptr) : tZ72LISRDef(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("TKDLNREF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    // The selection of the shipments (its values bound) and the recipient column; registers
    // DESC_PORTES and DESC_AGENCIA.
    bool Previ(tLLComponent& parComponent) override;
};

// The carriage of a shipment in words, in the report's language (empty for anything but D or P).
QString DescripcioPortes(const QString& parPortes, int parIdioma = 1);
