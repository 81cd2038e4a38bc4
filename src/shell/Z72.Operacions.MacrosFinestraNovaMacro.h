#pragma once
#include "Z72.Finestres.TractamentEspecial.h"

class tZ72Edit;
class tZ72Label;

// Names a new window macro: its row is created at once, so a name in use is refused here.
class TZ72MacrosFinestraNovaMacroF : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TZ72MacrosFinestraNovaMacroF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    tZ72Label* LNomMacro = nullptr;
    tZ72Edit* ENomMacro = nullptr;

    // The name typed (trimmed once accepted).
    QString NomMacro() const;
    void BotoINTClick();

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    // The dialog manages its buttons itself.
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;

protected:
    void FormCreate() override;
};
