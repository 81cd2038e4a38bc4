#pragma once
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"

#include <optional>

class tZ72StringGrid;

// The string grid's in-place typed edit: validates each edited value with the owner and writes
// it into the focused cell when it is left.
class tZ72InplaceEdit : public tZ72Edit {
    Q_OBJECT
public:
    explicit tZ72InplaceEdit(tZ72StringGrid* reixa);

    bool fSemaforNoActualitzarReixa = false;  // skip the exit handling
    bool fSemaforNoValidaCelda = false;       // accept any text and write nothing
    tZ72StringGrid* Reixa = nullptr;
    int HelpContext = 0;

    bool Valida(QString& parTexteAValidar, bool parMostrarMissatges, bool parAplicarMaxMin) override;
    void SetTipus(tZ72TipusDada valor) override;
    // Runs the exit handling now (validate and write); false when the value was refused.
    bool Surt();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    std::optional<bool> fResultatValida;
};

// The string grid's in-place drop-down list of a list cell.
class tZ72InplaceComboBox : public tZ72ComboBox {
    Q_OBJECT
public:
    explicit tZ72InplaceComboBox(tZ72StringGrid* reixa);

    tZ72StringGrid* Reixa = nullptr;

    // Fills the list with the pieces of parItems cut at each "|" (each at most 1000 characters).
    void PosaItemsAEditCombo(const QString& parItems);
    void showPopup() override;
    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool fObrintLlista = false;
};
