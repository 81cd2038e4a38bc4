#pragma once
#include "Z72.Finestres.TractamentEspecial.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <functional>

class QLabel;
class QTableWidget;

// One item of the main window's menus (menus and their items, two levels deep).
struct tZ72ElementMenuPrincipal {
    int Operacio = 0;  // the item's operation code
    QString Caption;   // with its "&"
    bool Visible = true;
    bool TeImatge = false;
};
// The main window's menu items; the main window installs it. [empty: no menu yet, the dialog
// says the list is not available]
extern std::function<QList<tZ72ElementMenuPrincipal>()> OnObteElementsMenuPrincipal;
// The picture of a button number (the program's "BOTON" + two digits). [empty: the number is
// drawn as text]
extern std::function<QPixmap(int parNumero)> OnObteImatgeBotoPrograma;

// One row of the dialog: the icon number and its caption.
struct tZ72IconaAccesDirecte {
    int Numero = 0;
    QString Caption;
};
// The rows for a menu and the program's button definitions: each listed menu item (visible or
// operation 1050; with a picture or operation 1040) adds the first definition that matches it
// and whose number is not listed yet. Definitions with TagAccess 1045 take text 1045.
QList<tZ72IconaAccesDirecte> LlistaIconesAccesDirecte(const QList<tZ72ElementMenuPrincipal>& parMenu,
                                                      const QList<tZ72DeficinioIcono>& parDefinicions);
// Rows the dialog is sized for: at most 22 on screens up to 720 pixels high, 24 up to 768.
int FilesVisiblesIcones(int parFiles, int parAlcadaPantalla);

// Chooses the operation of a direct-access key (F5 to F12) among the main menu's operations
// that have a picture; answers the chosen icon number. Options: "numtecla", "valor".
class TZ72MantTerminal_EscollirIconesMFF : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TZ72MantTerminal_EscollirIconesMFF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QTableWidget* ReixaIcons = nullptr;
    QLabel* LNoDisponible = nullptr;
    QList<QPixmap> ImageList;
    QList<tZ72IconaAccesDirecte> Icones;
    int fIconaResultat = -1;

    // Opens the dialog for key parNumTecla with the current icon number; on OK writes the
    // chosen number into parIcona and answers true, else leaves it and answers false.
    static bool ParConfiguraTeclaAccesDirecte(int parNumTecla, int& parIcona);

    void BotoINTClick();
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;

protected:
    void FormCreate() override;
};
