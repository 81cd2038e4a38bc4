#pragma once
#include "Z72.Finestres.TractamentEspecial.h"

class tZ72StringGrid;

// The dialog that shows the grid lines about to be pasted from the clipboard. The calling
// window fills ReixaPegar (its own columns plus a last one with "S" for a line it accepts and
// "N" for one it refuses); OK pastes the accepted lines, Esc pastes nothing.
class TZ72SgridPegarF : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TZ72SgridPegarF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    tZ72StringGrid* ReixaPegar = nullptr;

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void BotoINTClick();
    void BotoESCClick();

protected:
    void FormCreate() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // ReixaPegar follows every edge of the window.
    int fMargeDretReixa = 0;
    int fMargeBaixReixa = 0;
};
