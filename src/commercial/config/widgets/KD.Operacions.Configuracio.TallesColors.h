#pragma once
#include "Z72.Finestres.TractamentEspecial.h"

class tZ72StringGrid;

// The size and colour lists of the company, each in the order articles are sorted by. Options:
// "Tallas" and "Colores" (values separated by "|", in and out), "AccesoEscritura" ("S": the user
// may edit) and "ModificacioValors" ("S" once the lists were accepted with End, "N" after Esc).
class TKDEMCO1F : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TKDEMCO1F(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    tZ72StringGrid* ReixaTalles = nullptr;
    tZ72StringGrid* ReixaColors = nullptr;

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

    void BotoINIClick();
    void BotoFINClick();
    void BotoINTClick();
    // The rows of a grid as they stand.
    static QStringList Files(const tZ72StringGrid* parReixa);
    // Checks a value typed in row parFila of a grid (sizes or colours); false, with its message
    // unless it is only too long, when refused.
    bool ValidaCela(tZ72StringGrid* parReixa, int parFila, QString& parValor, bool parMissatges);

protected:
    void FormCreate() override;

private:
    bool Escrivible() const;
    bool fPotEscriure = false;
};
