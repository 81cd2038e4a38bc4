#pragma once
#include "Z72.Finestres.TractamentEspecial.h"

#include <QStringList>

class QLabel;
class tZ72SpeedButton;
class tZ72StringGrid;

// The window macros list: create (record) a macro, run the selected ones one after another,
// delete them, or end the recording or replay in course. It opens on the bare main window.
class TZ72MacrosFinestraF : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TZ72MacrosFinestraF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    tZ72StringGrid* Reixa = nullptr;
    tZ72SpeedButton* SpeedBotoINT = nullptr;
    // The recording or replay in course, in red under the title; hidden when none runs.
    QLabel* LEstat = nullptr;

    // Reads the window macros into the grid (one empty row when there is none).
    void CarregaLlista();
    void ActualitzaBotons();
    // Shows or hides the sign of a recording or replay in course.
    void ActualitzaEstat();
    // Puts the run button right of the end button.
    void ColocaSpeedBotoINT();
    // Whether the list holds macros.
    bool HiHaMacros() const;
    // The names of the selected rows (the current row when none is selected), in grid order.
    QStringList NomsSeleccionats() const;

    void BotoINSClick();
    void SpeedBotoINTClick();
    void BotoSUPClick();
    void BotoFINClick();

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    // The window manages its buttons itself.
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;

protected:
    void FormCreate() override;
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;
};

// Shows the window macros list modally (operation 1040).
void MostraMacrosFinestra();
