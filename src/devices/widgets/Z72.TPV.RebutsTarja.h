#pragma once
#include "Z72.LlistesDef.h"

class QIODevice;

// The card receipts, printed through the report engine with their own layouts: the card
// service's ("Z72PAPA11") and the card-terminal library's ("Z72PAPA01"). The run's options are
// the answer's fields; the layouts read them with TXT(name) and XML(name) and the variables
// each definition adds.
class tPayTefImpressio : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit tPayTefImpressio(QObject* aOwner = nullptr) : tZ72LISRDef(aOwner) {}
    bool Previ(tLLComponent& parComponent) override;
};

class tSermepaImpressio : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit tSermepaImpressio(QObject* aOwner = nullptr) : tZ72LISRDef(aOwner) {}
    bool Previ(tLLComponent& parComponent) override;
};

// Runs one copy of a card receipt (definition name, options of the copy) to the user's ticket
// printer, or into parDesti (a PDF) when given. False when the definition is unknown or nothing
// was printed.
bool ImprimeixCopiaRebutTarja(const QString& parDefinicio, const tZ72Opcions& parOpcions, QIODevice* parDesti = nullptr);
