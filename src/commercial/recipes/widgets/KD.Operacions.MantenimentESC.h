#pragma once
#include "Z72.Finestres.MantenimentG.h"

#include "Z72.Controls.SGrid.CopiarPegar.h"

#include <QStringList>

class QLabel;
class tKDESMF_B;
class tZ72InplaceEdit;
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
inline constexpr int TextPortapapersMenuNoValid = 34538;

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
    // Previous and next: the base move, then the direction is kept for the bar.
    void BotoANTERIORClick() override;
    void BotoSEGUENTClick() override;
    // The loaded recipe is the first / the last one (both true in the empty window).
    bool fBof = true;
    bool fEof = true;
    // The last move was backwards / forwards.
    bool fClickAnterior = false;
    bool fClickSeguent = false;
    void Boto2LinAClick() override;
    void BotoINSClick();

    // The description editor of a row whose description has underscores opens without them; the
    // quantity editor of a component whose section has a quantity formula opens with the value
    // before the formula.
    void ReixaShowEditor(tZ72InplaceEdit* parEditor);
    // The KDART row of the last article looked up (empty when none was found).
    tZ72Opcions CacheART;
    // Makes CacheART hold the article the code names (by any of its codes); it is read only when
    // the cache holds another article. False, and the cache empty, when there is none.
    bool SincronitzaKDART(const QString& parCodi);
    // Check of the composite's code: empty is valid; while a composite is taken the code is
    // accepted as it is; otherwise it is looked up afresh and, found, the back end takes the
    // article and the code becomes the article's own code; not found, the lookup opens.
    bool CodiValida(QString& parValor, bool parMostrarMissatges);
    // Cell check of the grid (the value may be rewritten); false refuses it.
    bool ReixaValidaCell(int parCol, int parRow, QString& parValor, bool parMostrarMissatges);
    // The text id of the price notice due for the shown recipe (0: none).
    int AvisPreus() const;
    // Replaces the focused row by its component's recipe lines; false when refused.
    bool ExplotaComponent();
    // Copies the selected rows (all rows when none is selected) to the clipboard, under the
    // current view's format.
    void CopiaLinies();
    // Pastes lines of the current view from the clipboard at the focused row: every line is
    // checked first; a recipe line's component is read from this company's articles and
    // re-priced, a menu line's section name read from this company's sections. False (nothing
    // pasted) when the clipboard holds no valid lines or names an unknown article or section.
    bool EnganxaLinies();
    // The clipboard format of the current view.
    QString FormatPortapapers() const;

protected:
    // Asks whether the missing articles are to be created (overridden by the tests).
    virtual bool ConfirmaCrearArticles(const QStringList& parCodis);
    // Shows an information message (overridden by the tests).
    virtual void Informa(int parIdTexte, const QString& parTexte);
    // Opens the recipe price update for every composite; true when it ran.
    virtual bool ObreActualitzacioPreus();
    // Opens the article lookup (the bar's F3) once the current check is over (overridden by the
    // tests).
    virtual void ObreCercaArticles();

private:
    void PropietatsCeldaMenu(int parCol, tZ72GridPropietatsCelda& p);
    bool ValidaCellMenu(int parCol, int parRow, QString& parValor, bool parMostrarMissatges);
    bool EnganxaLiniesEscandall(const QList<QStringList>& parLinies);
    bool EnganxaLiniesMenu(const QList<QStringList>& parLinies);
    void RefrescaSumes();
    // fBof and fEof for the recipe of that code: the lowest (highest) composite's code that was
    // also the one loaded before.
    void CalculaExtrems(const QString& codi);
    QString fDarrerCompostCarregat;
};

// The clipboard formats of recipe lines and of set-menu lines.
inline constexpr const char* FormatPortapapersEscandall = "KDESMF_A Ver002";
inline constexpr const char* FormatPortapapersMenu = "KDESMF_S Ver002";

// Lines of the recipe window on the clipboard: one line object per grid row, with one text per
// column of the recipe view in order (a set-menu line fills the first eight, the rest empty).
class TDadesClipBoardKDESMFLin : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ColCodi MEMBER ColCodi)
    Q_PROPERTY(QString ColDescripcio MEMBER ColDescripcio)
    Q_PROPERTY(QString ColRefProv MEMBER ColRefProv)
    Q_PROPERTY(QString ColPreuCompra MEMBER ColPreuCompra)
    Q_PROPERTY(QString ColFase MEMBER ColFase)
    Q_PROPERTY(QString ColQuantitat MEMBER ColQuantitat)
    Q_PROPERTY(QString ColMerma MEMBER ColMerma)
    Q_PROPERTY(QString ColImport MEMBER ColImport)
    Q_PROPERTY(QString ColPreguntaDesc MEMBER ColPreguntaDesc)
    Q_PROPERTY(QString ColTeEscandall MEMBER ColTeEscandall)
    Q_PROPERTY(QString ColUbicacio MEMBER ColUbicacio)
    Q_PROPERTY(QString ColPreuVenda1 MEMBER ColPreuVenda1)
    Q_PROPERTY(QString ColPreuVenda2 MEMBER ColPreuVenda2)
    Q_PROPERTY(QString ColPreuVenda3 MEMBER ColPreuVenda3)
    Q_PROPERTY(QString ColImportVenda1 MEMBER ColImportVenda1)
    Q_PROPERTY(QString ColImportVenda2 MEMBER ColImportVenda2)
    Q_PROPERTY(QString ColImportVenda3 MEMBER ColImportVenda3)
public:
    Q_INVOKABLE explicit TDadesClipBoardKDESMFLin(QObject* parent = nullptr) : QObject(parent) {}
    static constexpr int NumColumnes = 17;
    // The cells in column order, and back.
    QStringList Cells() const;
    void SetCells(const QStringList& parCells);
    QString ColCodi, ColDescripcio, ColRefProv, ColPreuCompra, ColFase, ColQuantitat, ColMerma, ColImport,
        ColPreguntaDesc, ColTeEscandall, ColUbicacio, ColPreuVenda1, ColPreuVenda2, ColPreuVenda3, ColImportVenda1,
        ColImportVenda2, ColImportVenda3;
};

class TDadesClipBoardKDESMF : public tZ72DadesClipboard {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TDadesClipBoardKDESMF(QObject* parent = nullptr) : tZ72DadesClipboard(parent) {}
};

// Registers the two classes above for reading the clipboard (once).
void RegistraClassesPortapapersKDESMF();

extern TKDESMF* KDESMF;
// Opens (or brings forward) the recipe window.
void MostraEscandalls();
