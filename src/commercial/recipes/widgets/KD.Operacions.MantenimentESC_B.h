#pragma once
#include "KD.Escandalls.Calcul.h"
#include "Z72.Finestres.MantenimentG_B.h"

#include <QStringList>

// The back end of the recipe window: the lines of one composite article (KDESC), the computed
// columns of the grid (component cost and sale prices rolled up through their recipes, the
// amounts, the flags) and the recipe totals written back to the article. Saving the lines and
// writing the totals back commit together or not at all; codes only reach the engine bound.
class tKDESMF_B : public TZ72MantGridF_B {
    Q_OBJECT
public:
    explicit tKDESMF_B(QObject* aOwner = nullptr);

    // Grid columns by position.
    enum Columna {
        cCodi, cDescrip, cRefProv, cCost, cFase, cQuantitat, cMerma, cImport, cPedirDescripcio, cTeEscandall,
        cUbicacio, cVenda1, cVenda2, cVenda3, cImport1, cImport2, cImport3, NumColumnes
    };
    static QString NomColumna(int parCol);
    // Columns of the set-menu mode: the section, its name and the two flags.
    enum ColumnaMenu { cmSeccio, cmNom, cmRepetir, cmAcumulaPreu, NumColumnesMenu = 8 };
    static QString NomColumnaMenu(int parCol);
    // The set-menu mode keeps the sections of a menu article (KDMEZ) instead of a recipe.
    bool ModeMenu() const { return CampLINEA == QLatin1String("M_LINEA"); }
    void PosaModeMenu(bool parMenu);
    // Writes each row's section name in the name column, in line order.
    void CarregaNomsSeccions(tZ72StringGrid* parGrid);

    QString Codi, Descrip, Ubicacio;
    tESMFArrayPreus PreusFitxa{};
    tESMFArrayPreus PreusEscandall{};
    bool ActualitzarPreuCompra = true;
    bool ActualitzarPreusVenda = false;
    bool fCalcul4DecimalsQuantitat = false;

    void ObraTaules() override;
    bool Moure(tZ72MantenimentMoviment parMoviment, const tZ72LlistaObjectes& parLlistaObj, bool parCarrega,
               const QString& parLlista, tZ72StringGrid* parGrid) override;
    bool GravaReixa(const tZ72LlistaObjectes& parLlistaObj, tZ72StringGrid* parGrid, QString& parCampError,
                    tZ72BDError& parTipusError, bool parEsborrarAbans, const QString& parLlista) override;
    bool EsborraoRenombra(const tZ72LlistaObjectes& parLlistaObj, const QString& parLlista, bool parRenombrar) override;

    // Reads the composite's card data (description, location, prices); false when it does not exist.
    bool LlegeixCompost(const QString& parCodi);
    // The composite from the article row its typed code found: its own code, description,
    // location and card prices (rounded to the price decimals).
    void PosaCompost(const tZ72Opcions& parArticle);
    // The article a typed text names (its code, supplier reference, additional code or
    // manufacturing number), its whole KDART row in parResposta; false, and parResposta empty,
    // when there is none.
    bool ValidaCodiArticle(const QString& parArticle, tZ72Opcions& parResposta);
    // The section's KDSEC row as name/value options; empty when there is none.
    tZ72Opcions DonaInfoSeccio(const QVariant& parSeccio);
    // Fills the computed columns of every row from the stored articles.
    void CarregaDescripcionsAReixa(tZ72StringGrid* parGrid);
    // Fills one row's component data (description, reference, flags, rolled-up prices) from the
    // article of its code; false when the code names no article.
    bool OmpleComponent(tZ72StringGrid* parGrid, int parRow, bool parAmbDescripcio);
    bool OmpleComponent(tZ72StringGrid* parGrid, int parRow, bool parAmbDescripcio, tKDValoracioEscandall& parValoracio);
    // The same from the component's article row, already read.
    void OmpleComponentArticle(tZ72StringGrid* parGrid, int parRow, const tZ72Opcions& parArticle, bool parAmbDescripcio);
    // The row's four amounts from its quantity, prices and waste.
    void RecalculaImports(tZ72StringGrid* parGrid, int parRow);
    // The sums of the cost and sale amounts into PreusEscandall (price decimals).
    void CalculaSumes(tZ72StringGrid* parGrid);
    bool CostCanviat() const { return PreusEscandall[pCost] != PreusFitxa[pCost]; }
    bool PreusVendaCanviats() const;
    // Writes the recipe totals back to the composite inside parTransaccio (or its own one).
    bool ActualitzaPreus(const QString& parArticle, bool parPreuCompra, bool parPreusVenda,
                         dal::Transaction* parTransaccio = nullptr);
    // The composite and component codes of the grid that name no article (free lines "0" aside).
    QStringList CodisInexistents(tZ72StringGrid* parGrid, const QString& parCompost);
    bool ExisteixArticle(const QString& parCodi);
    // The sales quantity formula of the component's section (S_FORCAN); empty when none.
    QString FormulaQuantitat(const QString& parCodi);
    // A quantity through that formula: forward (units typed -> quantity) or inverse.
    QString AplicaFormulaQuantitat(const QString& parCodi, const QString& parFormula, const QString& parDescripcio,
                                   const QString& parValor, bool parInversa);
    // Replaces the row parRow, whose component is parCodiSimple, by that component's own recipe
    // lines (quantities as stored, prices the components' card prices); false, changing nothing,
    // when the component's recipe names the composite directly.
    bool InsertaEscandall(tZ72StringGrid* parGrid, int parRow, const QString& parCodiCompost, const QString& parCodiSimple);
    // Creates those articles with the table's predefined values, in one transaction.
    bool CreaArticles(const QStringList& parCodis, QString& parError);

private:
    void OmpleComponentArticle(tZ72StringGrid* parGrid, int parRow, const tZ72Opcions& parArticle, bool parAmbDescripcio,
                               tKDValoracioEscandall& parValoracio);
    int DecimalsPreu() const;
    int DecimalsQuantitat() const;
};
