#pragma once
#include "Z72.Finestres.TractamentEspecial.h"
#include "Z72.Util.System.h"

#include <QStringList>

class QLabel;
class QWidget;
class tZ72StringGrid;

// Quantities by size and colour of one model, for a document or warehouse-movement line: each
// non-zero quantity comes back as a pair "TC"n (the child's code) and "ST"n (the quantity). On
// sales documents a quantity above the stock shows the stock panel once; on purchases missing
// children, sizes and colours can be created. Options in: "Codigo_Articulo",
// "Descripcion_Articulo", "Operacion" (0 movements, 1 purchases, 2 sales), "TipoDocumento",
// "Almacen".
class TKDTCEQF : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    enum TTCEQQuinaOperacioEs { pMovimentsMagatzem = 0, pFacturesCompres = 1, pFacturesVendes = 2 };
    enum TTCEQPosicioCamps { poGrid = 0, poBotons = 1 };

    TKDTCEQF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QLabel* TexteTalles = nullptr;
    QLabel* TexteColors = nullptr;
    QWidget* NumeroDescripcio = nullptr;
    QLabel* Numero = nullptr;
    QLabel* Concepte = nullptr;
    tZ72StringGrid* Reixa = nullptr;
    QWidget* PanellStock = nullptr;
    QLabel* Disponible = nullptr;
    QLabel* Pendiente = nullptr;
    QLabel* EReal = nullptr;
    QLabel* LStkMagatzem = nullptr;
    QLabel* StkMagatzem = nullptr;

    TTCEQQuinaOperacioEs fQuinaOperacioEs = pMovimentsMagatzem;
    TTCEQPosicioCamps fPosicio = poBotons;
    QString fCodiBase;
    int LongitudTallaiColorMax = 0;
    QStringList fTalles;
    QStringList fColors;
    // Codes (base size colour, trimmed, upper case) of the children that exist, sorted.
    QStringList fArticles;
    int fComptadorOpcions = 0;
    TColor ColorMarcs = 0;
    // The creations of the last Boto2LinA that failed, with their reasons.
    QString ErrorCreacio;

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;

    QString CodiCelda(int parCol, int parRow) const;
    bool CeldaEditable(int parCol, int parRow) const;
    // The check of a quantity accepted in a cell (the stock warning on sales); false refuses it.
    bool ReixaValidaCell(int parCol, int parRow, QString& parText);
    void Boto2LinAClick();
    void Boto2LinBClick();
    void Boto2LinCClick();
    void BotoINIClick();
    void BotoFINClick();
    void BotoINTClick();
    void SetPosicio(TTCEQPosicioCamps parPosicio);

protected:
    void FormCreate() override;

private:
    void AjustaMidaReixa();
    void BuidaColumnesSenseTalla();
};
