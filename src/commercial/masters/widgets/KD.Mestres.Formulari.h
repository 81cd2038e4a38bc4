#pragma once
#include "Z72.Core.TipusDada.h"

#include <QList>
#include <QString>

class QWidget;
class tZ72Boto2Lin;
class tZ72Edit;
struct tModificacions;
class tZ72Label;

class TZ72MANTRF;

// Opens the attachments window of the record parFinestra shows (its table and the value of the
// table's first field), with the user's access to parOperacio; nothing without a record.
void MostraAnnexesRegistre(TZ72MANTRF* parFinestra, int parOperacio);

// Whether images and attachments are on for the open company.
bool AnnexosActius();
// Makes parBoto the record's attachments button: its captions, and its tag the operation whose
// access level rules it (the tag also tells the button's click what it is for).
void PosaBotoAnnexos(tZ72Boto2Lin* parBoto, int parOperacio);
// The attachments button's settings: shown with images and attachments on; enabled on a record
// shown or being changed, from the button bar, for a user whose access to the button's
// operation is at least parMinim; three dots when the record has a card image or attachments.
void PreparaBotoAnnexos(tModificacions& parBoto, bool parActius, bool parRegistre, bool parDesDeBotons,
                        int parOperacio, int parMinim, bool parTeAnnexos);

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
