#pragma once
#include "Z72.FinestresDef.Tractament.h"

// The process that upgrades every company of the server to the program's data version; the work
// is tZ72TransformarEmpreses_B.
class tZ72TransformarEmpreses : public tZ72TrarDef {
    Q_OBJECT
public:
    using tZ72TrarDef::DefineixPreguntes;
    explicit tZ72TransformarEmpreses(QObject* aOwner = nullptr);

    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    void fPreparaBotons(tModificacionsAFerAControls& parModificacionsAFerABotons) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;
};

// Opens it (operation 0, help 0, caption text 1282); the modal result.
int MostraTransformarEmpreses();
