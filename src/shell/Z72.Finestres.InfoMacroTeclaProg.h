#pragma once
#include "Z72.Finestres.TractamentEspecial.h"

#include <QList>

class tZ72Descripcio;
class tZ72Label;
class tZ72Marc;

// The programmable keys window (Shift+F1): the texts the user's Shift+F2 to Shift+F8 type.
class TZ72InfoTMacroTeclaProg : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TZ72InfoTMacroTeclaProg(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    tZ72Marc* Marc = nullptr;
    // LF2..LF8 and DF2..DF8, in key order.
    QList<tZ72Label*> LF;
    QList<tZ72Descripcio*> DF;

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    // The window manages its buttons itself.
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void BotoINTClick();

protected:
    void FormCreate() override;
};

// Shows the programmable keys window modally (operation 1148).
void MostraInfoMacroTeclaProg();
