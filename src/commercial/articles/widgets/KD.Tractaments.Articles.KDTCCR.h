#pragma once
#include "Z72.Finestres.TractamentEspecial.h"

#include <QStringList>

class QLabel;
class QWidget;
class tZ72StringGrid;

// The size and colour grid of one model: which size and colour articles exist (ticked, fixed)
// and tick boxes for the missing combinations that fit the code; the confirmation creates the
// ticked ones as copies of the model. Options in: "Codi" (the article's code) and "Descripcio".
class TKDCTCR : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    enum tARTCPosicio { poARTC_Grid, poARTC_Botons };

    TKDCTCR(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QLabel* TexteTalles = nullptr;
    QLabel* TexteColors = nullptr;
    QWidget* NumeroDescripcio = nullptr;
    QLabel* Numero = nullptr;
    QLabel* Concepte = nullptr;
    tZ72StringGrid* Reixa = nullptr;

    tARTCPosicio fPosicio = poARTC_Botons;
    QString fCodiBase;
    int LongitudTallaiColorMax = 0;
    QStringList fTalles;
    QStringList fColors;
    // Codes (base size colour, trimmed, upper case) of the articles that existed at opening.
    QStringList fArticles;
    int DarreraColumna = 0;
    // The creations the last confirmation could not make, each with its reason.
    QStringList ErrorsCreacio;

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

    // Toggles the current cell; with parTotes every editable cell (see the comment in the source).
    void Boto2LinAClick(bool parTotes);
    void Boto2LinBClick();
    void Boto2LinCClick();
    void BotoINIClick();
    void BotoFINClick();
    void BotoINTClick();
    // A click on a cell: toggles it when editable, else moves to the confirm button.
    void ReixaMouseDown(int parCol, int parRow);

    // The code of a cell: base, size and colour, trimmed.
    QString CodiCelda(int parCol, int parRow) const;
    bool CeldaEditable(int parCol, int parRow) const;
    bool HiHaCelesEditables() const;
    void SetPosicio(tARTCPosicio parPosicio);
    // Creates the ticked articles; answers how many were created (failures in ErrorsCreacio).
    int CreaArticlesMarcats();

protected:
    void FormCreate() override;

private:
    void AjustaMidaReixa();
    void OmpleExistents();
    bool PrimeraCeldaEditable(int& parCol, int& parRow) const;
    void Commuta(int parCol, int parRow);
};

// Opens the grid for an article modally (operation 21016).
int MostraTallesColorsArticle(const QString& parCodi, const QString& parDescripcio);
