#pragma once
#include "KD.Tractaments.Articles.TallesColors.h"
#include "Z72.Finestres.TractamentEspecial.h"

#include <QStringList>

class QLabel;
class QWidget;
class tZ72Edit;
class tZ72StringGrid;

// The dialog that asks a new size or colour for an article: its code and description above, an
// edit below. Options in: "Codi", "Descripcio", the number of the values present and each of
// them; out, on OK, the new value as typed. A blank, a text with a blank inside or a value
// already present is refused.
class tKDDialegNovaTallaColor : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    // parOpcioNombre "NombreTalles", parPrefix "Talla", parOpcioNova "NovaTalla" (or the colour
    // names); parTitol the caption text and its default; parEtiqueta the edit's label.
    tKDDialegNovaTallaColor(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions, const char* parOpcioNombre,
                            const char* parPrefix, const char* parOpcioNova, int parTitol, const QString& parTitolDefecte,
                            const QString& parNomEdit, const QString& parEtiqueta);

    QWidget* NumeroDescripcio = nullptr;
    QLabel* Numero = nullptr;
    QLabel* Concepte = nullptr;
    QLabel* Etiqueta = nullptr;
    tZ72Edit* Valor = nullptr;
    // The values already present.
    QStringList Presents;

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    // Empty: a beep and the focus back on the edit; else the value goes out and the dialog closes
    // with OK.
    void BotoINTClick();

protected:
    void FormCreate() override;

private:
    QString fOpcioNova;
    int fTitol;
    QString fTitolDefecte;
};

// New size of an article (operation 21016).
class TKDTCCRT : public tKDDialegNovaTallaColor {
    Q_OBJECT
public:
    TKDTCCRT(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    tZ72Edit* TallaArt() const { return Valor; }
};

// New colour of an article (operation 21016).
class TKDTCCRC : public tKDDialegNovaTallaColor {
    Q_OBJECT
public:
    TKDTCCRC(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    tZ72Edit* ColorArt() const { return Valor; }
};

// The size and colour services on a window's grid: the company's lists, and the fill from the
// children of a base code (see the table versions in KD.Tractaments.Articles.TallesColors.h).
void CarregaTallesColorsEmpresa(tZ72StringGrid* parGrid, QStringList& parTalles, QStringList& parColors);
bool OmpleReixaTallesColors(const QString& parBase, tZ72StringGrid* parGrid, QStringList& parTalles, bool parAvisaMassaLlarg,
                            int parLongitudMaxima, tKDValorCelaTallaColor parTipus, QStringList& parColors,
                            QString* parError = nullptr);
