#pragma once
// The pre-customer card as a report definition: asked from the report list (a range of
// pre-customers, by number or name, and a condition), or for one pre-customer from its window.
#include "Z72.LlistesDef.h"

class TKDPCFXF : public tZ72LISRDef {
public:
    explicit TKDPCFXF(QObject* aOwner = nullptr) : tZ72LISRDef(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("TKDPCFXF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override
    {
        return DefineixPreguntes(parThread, tZ72Opcions());
    }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    // A condition the expression grammar refuses stops the run with its reason; nothing prints.
    void ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions, tZ72Printer* parImpressora,
                                     QIODevice* parStreamDesti, dal::Connection* parConnection, QPainter* parCanvas) override;
    bool Previ(tLLComponent& parComponent) override;
};

// The options of one pre-customer's card, as its window passes them.
tZ72Opcions OpcionsFitxaPreclient(const QString& parCodi, const QString& parDescripcio, bool parDirecte);
// Prints the card of one pre-customer (its window's F4; directly with the last-record button).
void MostraFitxaPreclient(const QString& parCodi, const QString& parDescripcio, bool parDirecte = false);
