#pragma once
#include "Z72.Core.TipusDada.h"

#include <QList>
#include <QString>

class QWidget;
class tZ72Edit;
class tZ72Label;

// Makes the main panel tall enough for its frame of fields.
void AjustaPanellPrincipal(QWidget* parPanell, QWidget* parMarc);

// Building blocks of the master-file windows: a label and an edit bound to a column, placed
// at a position, their captions taken from the language catalogue again when it changes.
class tKDCampsFormulari {
public:
    // A label (text id, fallback) at x,y and an edit bound to parCamp at parXEdit,y.
    tZ72Edit* Afegeix(QWidget* parPare, const QString& parNom, const QString& parCamp, tZ72TipusDada parTipus,
                      int parLongitud, int parDecimals, int parX, int parY, int parXEdit, int parAmple, int parText,
                      const QString& parDefecte);
    // A label alone.
    tZ72Label* Etiqueta(QWidget* parPare, const QString& parNom, int parX, int parY, int parText,
                        const QString& parDefecte);
    // Captions again from the catalogue.
    void CarregaIdioma();

private:
    struct Text {
        tZ72Label* Label;
        int Id;
        QString Defecte;
    };
    QList<Text> fTextos;
};
