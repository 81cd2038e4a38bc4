#pragma once
#include "Z72.Finestres.MantenimentG.h"

#include <QStringList>

class QLabel;
class tKDESMF_B;
class tZ72Descripcio;

inline constexpr int OperacioEscandalls = 21018;
inline constexpr int OperacioActualitzarPreusEscandall = 34527;

// Text ids of the recipe window's messages.
inline constexpr int TextComponentIgualCompost = 34519;
inline constexpr int TextCostCanviat = 34520;
inline constexpr int TextVendaCanviada = 34521;
inline constexpr int TextCostIVendaCanviats = 34522;
inline constexpr int TextLiniesJaExisteixen = 34529;
inline constexpr int TextArticlesInexistents = 34531;
inline constexpr int TextArticlesNoCreats = 34532;
inline constexpr int TextPortapapersNoValid = 34533;
inline constexpr int TextExplotar = 34524;

// The recipe window: the code of a composite article in the header, its recipe lines in the
// grid with the components' rolled-up cost and sale prices, their amounts and the footer sums.
// It checks what is typed, tells the user when the recipe's totals differ from the article's
// prices, writes them back on request (or, with the window empty, updates every composite
// through the recipe price update) and copies and pastes lines.
// The two views of the window: a recipe by articles, or a set menu by sections.
enum TKDESMFTipusDesglos { tdESMFPerArticle, tdESMFPerSeccio };

class TKDESMF : public TZ72MantGridF {
    Q_OBJECT
public:
    TKDESMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QLabel* LPreuCompra = nullptr;
    tZ72Descripcio* DescPreuCompra = nullptr;
    QLabel* LComposicion = nullptr;
    QLabel* TSumaQ = nullptr;
    QLabel* TSumaI = nullptr;

    tKDESMF_B* BackEnd() const;
    TKDESMFTipusDesglos TipusDesglos = tdESMFPerArticle;
    // A view switch is closing and reopening the tables.
    bool fBoto2LinCPolsat = false;

    // The view the stored data of this code asks for: recipe lines win over menu sections;
    // with neither the current view stays.
    TKDESMFTipusDesglos VistaPerDades(const QString& parCodi);
    // Changes the grid and the back end to the other view.
    void CommutaReixeta(TKDESMFTipusDesglos parTipus);
    // Enter on the code: the view by the data, then the document loads (or a new one starts).
    void EntraCodi();
    void Boto2LinBClick();
    void ColocaControls() override;
    void ObraTaules() override;
    void TancaTaules() override;

    void DonaCampCodi(QString& parCamps) override;
    void CarregaLlistaObjectes() override;
    void NotificacioLecturaReixa() override;
    void PosaTotEnBlanc() override;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void ReixaObtePropietatsCelda(tZ72GridAbstracte* Sender, int parCol, int parRow,
                                  tZ72GridPropietatsCelda& parPropietats) override;
    void BotoFINClick() override;
    void BotoF4Click() override;
    void Boto2LinAClick() override;
    void BotoINSClick();

    // Cell check of the grid (the value may be rewritten); false refuses it.
    bool ReixaValidaCell(int parCol, int parRow, QString& parValor, bool parMostrarMissatges);
    // The text id of the price notice due for the shown recipe (0: none).
    int AvisPreus() const;
    // Replaces the focused row by its component's recipe lines; false when refused.
    bool ExplotaComponent();
    // Copies the selected rows (all rows when none is selected) to the clipboard.
    void CopiaLinies();
    // Pastes recipe lines from the clipboard at the focused row: every line is checked, its
    // component read from this company's articles and re-priced; false (nothing pasted) when
    // the clipboard holds no valid lines or names an unknown article.
    bool EnganxaLinies();

protected:
    // Asks whether the missing articles are to be created (overridden by the tests).
    virtual bool ConfirmaCrearArticles(const QStringList& parCodis);
    // Shows an information message (overridden by the tests).
    virtual void Informa(int parIdTexte, const QString& parTexte);
    // Opens the recipe price update for every composite; true when it ran.
    virtual bool ObreActualitzacioPreus();

private:
    void PropietatsCeldaMenu(int parCol, tZ72GridPropietatsCelda& p);
    bool ValidaCellMenu(int parCol, int parRow, QString& parValor, bool parMostrarMissatges);
    void RefrescaSumes();
    // The cost card belongs to the commercial lists, which are still to come.
    void AvisaFitxaCostNoDisponible();
    QString fDarrerCompostCarregat;
};

// The clipboard format of recipe lines.
inline constexpr const char* FormatPortapapersEscandall = "KDESMF_A Ver002";

extern TKDESMF* KDESMF;
// Opens (or brings forward) the recipe window.
void MostraEscandalls();
