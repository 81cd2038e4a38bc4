#pragma once
// The per-user access window (operation 1014): every user of the open company with the access group it has
// there, the group chosen from a list; confirming writes the assignments when something changed; the print key
// (F4) prints the list.
#include "Z72.Finestres.TractamentEspecial.h"

#include <QStringList>

class QLabel;
class QTableWidget;
class tZ72DretsAccesUsuarimf_B;

class TZ72DretsAccesUsuarimff : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TZ72DretsAccesUsuarimff(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TZ72DretsAccesUsuarimff() override;

    QLabel* Titol2 = nullptr;
    QTableWidget* Reixa = nullptr;
    tZ72DretsAccesUsuarimf_B* BackEnd = nullptr;
    QStringList LlistaNivels;
    QStringList LListaUsuariNivells;

    // The group shown in a row (column 2).
    QString GrupFila(int parFila) const;
    void SetGrupFila(int parFila, const QString& parGrup);
    // The lines as the grid holds them now: code, char 1, name, char 1, group.
    QStringList LiniesReixa() const;
    // Saves when something changed; false with a message when the save failed.
    bool Grava();
    void BotoINTClick();
    void BotoF4Click();
    // The options of the printed list.
    tZ72Opcions OpcionsInforme() const;

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

protected:
    void FormCreate() override;
    void resizeEvent(QResizeEvent* e) override;
};

// Operation code of the window.
inline constexpr int OperacioDretsAccesUsuari = 1014;
// Opens the window modally.
void MostraDretsAccesUsuari();
// Registers the administration's report classes, gives the diary and the company selection their
// openers and the company conversion its refresh of the report lists. Called once at program start.
void InstallaLlistesAdministracio();
