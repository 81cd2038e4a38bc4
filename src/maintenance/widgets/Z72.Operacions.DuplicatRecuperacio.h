#pragma once
#include "Z72.Operacions.Duplicat.h"

class QTableWidget;

// Utilidades > "Recuperación del Duplicado": the duplicates of a disk of the server by year;
// the chosen one restored over the company database it came from (the company closed meanwhile
// and the restored one opened), or deleted.
class TZ72FinestraDuplicatRecupera : public tZ72FinestraServeiBD {
    Q_OBJECT
public:
    TZ72FinestraDuplicatRecupera(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QLabel* LExercici = nullptr;
    QComboBox* ComboExercici = nullptr;
    QTableWidget* Reixa = nullptr;
    QStringList fLlistaDuplicats;

    void PreparaModificacions(tModificacionsAFerAControls& m) override;
    // Reads the disk's duplicates and fills the year combo and the grid.
    void CarregaLlista();
    // Fills the grid with the duplicates of the year chosen (all with the first item).
    void OmpleReixa();
    void BotoINTClick();
    void BotoSUPClick();
    // The list entry of the grid's current row; empty without rows.
    QString EntradaActual() const;

protected:
    void FormCreate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void MostraSeleccio(bool parVisible);
};
