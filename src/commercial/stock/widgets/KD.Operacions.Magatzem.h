#pragma once
#include "KD.Defs.Funcions.Stock.h"
#include "KD.Operacions.Magatzem.Botons.h"
#include "KD.Operacions.Magatzem_B.h"
#include "Z72.Finestres.h"
#include "Z72.FinestresDef.Tractament.h"

#include <QDialog>
#include <QStyledItemDelegate>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QButtonGroup;
class tZ72BDLock;
class tZ72EditCondicions;
class TZ72SgridPegarF;

inline constexpr int OperacioMovimentsMagatzem = 21053;
inline constexpr int DretRegularitzacions = 38011;  // adjustments and counts
inline constexpr int DretTraspassos = 38012;

// The warehouse movements window: number, date, type and warehouse in the header, the lines in a
// grid laid out from the company's line variables. Enter on a blank number starts a new movement,
// on a number shows it; a shown movement is changed under its logical lock, and every change of
// its lines is mirrored at once into the user's pending stock, so other workstations see it.
class TKDALIR : public TZ72FinestraF {
    Q_OBJECT
public:
    TKDALIR(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TKDALIR() override;

    enum class tEstat { Buit, Alta, Mostra, Modificant };

    QLineEdit* Codi = nullptr;
    QLineEdit* Data = nullptr;
    QComboBox* ComboTipusMoviment = nullptr;
    QLineEdit* Magatzem = nullptr;
    QLabel* LMagatzem = nullptr;
    QLabel* LMultiMagatzem = nullptr;
    QLabel* LNomUsuari = nullptr;
    QTableWidget* Reixa = nullptr;
    // The bar: previous, next, the two-line buttons A to D, F2, F3, F4, Insert, save, cancel, delete.
    QPushButton *BotoAnterior = nullptr, *BotoSeguent = nullptr, *BotoLinia = nullptr, *BotoDesglossa = nullptr,
                *BotoSituacio = nullptr, *BotoTalles = nullptr, *BotoF2 = nullptr, *BotoF3 = nullptr,
                *BotoImprimeix = nullptr, *BotoINS = nullptr, *BotoGrava = nullptr, *BotoCancela = nullptr,
                *BotoEsborra = nullptr;

    tEstat Estat() const { return fEstat; }
    tKDTipusMoviment Tipus() const;
    bool EsTraspas() const { return Tipus() == tKDTipusMoviment::Traspas; }
    const tKDColumnesMoviment& Columnes() const { return fOpcions.Columnes; }
    int Columna(int parItem) const { return fOpcions.Columnes[parItem]; }
    bool TeBloqueig() const;

    // Opens (or brings forward) the window on a movement: nothing changes while one is edited.
    static void KDMostraMovimentMagatzem(const QString& parNumero);

    // Enter on the number: a new movement when blank, else the movement of that number.
    bool EntraNumero();
    bool Nou();
    bool Carrega(qint64 parNumero);
    bool Mou(tKDMouMoviment parMoviment);
    // A shown movement starts to be changed: its lock is taken (false, after telling who holds it).
    bool IniciaModificacio();
    // Validates a cell the user changed (false: refused, the cell is put back).
    bool ValidaCela(int parFila, int parColumna);
    // A line whose article is missing or has no stock control is refused.
    bool ValidaLinia(int parFila, bool parMissatges = true);
    bool Grava();
    // Leaves the movement being edited, after asking (false: the user kept it).
    bool Abandona(bool parPregunta = true);
    bool EsborraMostrat();
    void AfegeixLinia();
    // The articles of the range as lines with quantity 0, after the existing ones.
    int InsereixArticles(const tKDCriteriInsercio& parCriteri);
    // The current line's composite article replaced by its components and one empty line.
    bool Desglossa();
    // The delete process: every movement from that number on.
    bool EsborraDesDe(qint64 parDesDe);
    void Imprimeix(bool parDirecte);
    void MostraSituacio();
    // The type combo changed: the grid is laid out again.
    void ConfiguraColumnesReixa();
    // The lines as the back end takes them.
    QList<tKDCellesMoviment> LiniesReixa() const;
    QString Cella(int parFila, int parItem) const;
    void PosaCella(int parFila, int parItem, const QString& parText);
    // The pending stock of the lines as they stand now.
    void ActualitzaStock();

    // What the button bar stands on.
    tKDALIREstatBarra EstatBarra() const;
    // The buttons' actions where the cursor stands (the keys F2, F3, F4, Insert click them).
    void Boto2LinAClick();
    void BotoF2Click();
    void BotoF3Click();
    void BotoINSClick();
    void BotoSUPClick();
    // Copies the lines to the clipboard ("KDALIR Ver004"): every line on the button bar, else the
    // selected ones. Answers how many.
    int CopiaLinies();
    // Pastes the clipboard's lines before the current (empty) line; codes that name no article are
    // left out after the user saw them; the cost and the stock before are read again here.
    // Answers how many went in.
    int EnganxaLinies();
    // How a cell of the grid behaves now (its line, the type, the user's rights).
    tKDPropietatsCellaMoviment PropietatsCella(int parFila, int parColumna) const;
    // The quantities of the current line's article by size and colour: the first variant takes the
    // line, each further one a new line below it. Answers how many.
    int EntraTallesColors();
    // Deletes the selected lines (the current one without a selection).
    void EsborraLiniesSeleccionades();
    // Enter in the grid: the cursor goes to the next cell of the line that may be edited (after an
    // article's code, with no other variable to type, the quantity), from the last one to the code
    // of the next line, a new one after a filled last line. A refused cell keeps the cursor.
    void AvancaCursor();

protected:
    void FormCreate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Messages and questions (overridden by the tests).
    virtual void Avisa(const QString& parTexte);
    // What a save did.
    virtual void Informa(const QString& parTexte);
    virtual bool Confirma(const QString& parTexte);
    // The first number of the delete process (none: cancelled).
    virtual std::optional<qint64> DemanaNumeroInicial();
    // The insert process's questions (none: cancelled).
    virtual std::optional<tKDCriteriInsercio> DemanaCriteriInsercio();
    // Shows the lines about to be pasted when some are refused (true: paste the others).
    virtual bool MostraDialegEnganxar(TZ72SgridPegarF* parDialeg);
    // The search window over a table, filtered by one field when given (empty: nothing chosen).
    virtual QString Busca(const QString& parTaula, const QString& parCamp, const QString& parValor);
    // The articles file on a code.
    virtual void ObreFitxerArticles(const QString& parCodi);
    // The size and colour matrix over the options (answers the modal result).
    virtual int MostraTallesColors(tZ72Opcions& parOpcions);
    // Prints the shown movement through the movements list (parCorreu: straight to mail).
    virtual void ImprimeixMoviment(bool parDirecte, bool parCorreu);

private:
    friend class TKDALIR3F;
    // Enter in a cell's editor: the text is kept and, unless refused, the cursor advances.
    void IntroEditor(QWidget* parEditor);
    void Buida();
    void OmpleTipusMoviment();
    void RefrescaBotons();
    void MostraMoviment(const tKDMoviment& parMoviment);
    int MagatzemCapcalera() const;
    QDate DataCapcalera() const;
    qint64 Numero() const;
    bool OmpleLiniaArticle(int parFila, const QString& parText, bool parMissatges);
    // The article a typed text names (by code, supplier reference, additional code or serial
    // number): its row, and the reference it matched. None when no article.
    std::optional<tZ72Opcions> BuscaArticle(const QString& parText, QString* parReferencia) const;
    // The line's cost and stock before, from the article's row (and the line's lot).
    void PosaCostIExistencies(int parFila, const tZ72Opcions& parArticle);
    tKDALIRPosicio PosicioActual() const;
    bool EditorObert() const;
    // Closes the open cell editor without keeping what it holds.
    void TancaEditorSenseGuardar();
    bool PortaPapersAmbLinies() const;
    void EmplenaCella(int parFila, int parColumna, const QString& parText);

    tEstat fEstat = tEstat::Buit;
    tKDOpcionsMoviment fOpcions;
    tKDStock Stocks;
    std::unique_ptr<tZ72BDLock> LockALM;
    bool fOmplint = false;          // cells written by the window, not typed
    QList<QString> fCodisFila;      // the code each line holds since its last validation
    qint64 fNumeroPendents = 0;     // the number the pending rows carry
    QList<QMetaObject::Connection> fConnexionsExternes;  // the application's focus and clipboard
    bool fCelaRefusada = false;     // the last cell validation refused the value
};

// The insert process's questions, on the framework's question dialog: the order (by code,
// location or section), the range's limits for that order (article prompts starting on the lowest
// and highest article, location edits, section prompts starting on the first and last section;
// F3 on a prompt opens its search) and a condition over the articles (F3 there opens the
// expression builder on the tables it may name). The process only checks the condition: one the
// expression grammar refuses is told by the window and the questions stay open.
class TKDALIR3F : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit TKDALIR3F(QObject* aOwner = nullptr);
    // The movements window that asks (its settings name the condition's tables).
    TKDALIR* Finestra = nullptr;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;
    // The answers as the insert takes them, for the header warehouse parMagatzem.
    static tKDCriteriInsercio Criteri(const tZ72Opcions& parRespostes, int parMagatzem);
};
inline constexpr int AjudaInsercioArticles = 4375;

// Opens a cell's editor: a text holding "_" opens without it, the caret where the first one stood.
// Cells that may not be edited open no editor, and cells shown as inactive take the inactive
// background (both asked of OnPropietats when set).
class tKDEditorCellaMoviment : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    std::function<tKDPropietatsCellaMoviment(int parFila, int parColumna)> OnPropietats;
    // Enter in an editor (when set, the delegate leaves the editor to it).
    std::function<void(QWidget* parEditor)> OnIntro;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

extern TKDALIR* KDALIR;
// Opens (or brings forward) the warehouse movements window.
void MostraMovimentsMagatzem();
