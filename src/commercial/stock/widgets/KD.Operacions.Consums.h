#pragma once
#include "KD.Consums.Linies.h"
#include "KD.Defs.Funcions.Stock.h"
#include "KD.Operacions.Consums.Botons.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Opcions.h"

#include <functional>

#include <memory>

class MemoryTable;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class tZ72BDLock;

inline constexpr int OperacioConsums = 21054;

// The consumption window: an account and a document number in the header, the lines in the grid
// (date, code, description, the columns of the company's line variables, phase, quantity, unit
// cost and amount; KD.Consums.Linies decides which and checks every cell), the amounts' sum in
// the footer. Enter on a blank number gives the account a new document, on a number loads the
// account's document; the document shown is held under a logical lock while it can be changed, so
// a second workstation reads it but cannot save, close or delete it meanwhile. While it is being
// changed the stock follows its lines as pending movements, which saving or leaving it clears.
// The button bar follows where the window stands (KD.Operacions.Consums.Botons decides it): the
// account, the number, the header's warehouse, a grid column, or the bar of a shown document.
class TKDFAIC : public TZ72FinestraF {
    Q_OBJECT
public:
    TKDFAIC(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TKDFAIC() override;

    QLineEdit* Codi = nullptr;       // account
    QLineEdit* Documento = nullptr;  // document number
    QLabel* Descripcio = nullptr;    // the account's name
    QLabel* DDocumento = nullptr;    // the document's description
    QLabel* LNUMDOC = nullptr;       // internal number
    QLabel* NomUsuari = nullptr;
    // The header's warehouse (several warehouses, shown only then): the lines leave from it when
    // the grid has no warehouse column.
    QLineEdit* Almacen = nullptr;
    QLabel* LAlmacen = nullptr;
    QLabel* MarcaTancat = nullptr;
    QTableWidget* Reixa = nullptr;
    QLabel* TSumaI = nullptr;
    // The bar: the two-line buttons A to D, F2, F3, F4, previous, next, Insert, Delete, INI, FIN and
    // the accept button.
    QPushButton *Boto2LinA = nullptr, *Boto2LinB = nullptr, *Boto2LinC = nullptr, *Boto2LinD = nullptr,
                *BotoF2 = nullptr, *BotoF3 = nullptr, *BotoF4 = nullptr, *BotoANTERIOR = nullptr,
                *BotoSEGUENT = nullptr, *BotoINS = nullptr, *BotoSUP = nullptr, *BotoINI = nullptr, *BotoFIN = nullptr,
                *BotoINT = nullptr;
    QPushButton* Boto(tKDFAICBotoBarra parBoto) const;
    // Where the window stands and what the bar stands on.
    tKDFAICEstat Estat() const;
    tKDFAICPosicio Posicio() const;
    tKDFAICEstatBarra EstatBarra() const;
    // A button's action where the window stands (the buttons' clicks and keys come here).
    void PremBoto(tKDFAICBotoBarra parBoto);
    // Rows selected in the grid (the current cell alone is no selection).
    QList<int> FilesSeleccionades() const;

    // The grid's layout from the company's line variables, and the settings its rows follow.
    tKDFAICConfColumnesaReixa ConfCol;
    tKDOpcionsLiniesConsum OpcionsLinies;
    // The grid column of a kind (-1: not shown).
    int Col(tKDFAICColumna parTipus) const { return ConfCol.Posicio[parTipus]; }
    // The grid's rows as cells by kind, and one row written back.
    tKDFAICFiles Files() const;
    void PosaFila(int parFila, const tKDFAICFila& parCelles);
    // Types a value into a cell as the user does: checked, the row completed, refused with a message.
    bool EscriuCella(int parFila, tKDFAICColumna parTipus, const QString& parValor);
    // Enter on a cell (its editor, or none open): the cell checked (also when nothing was typed)
    // and the row's next editable cell entered; false when no cell is current.
    bool AvancaCella(QLineEdit* parEditor);
    // The new article of a row over its lots and description lines (once per code entry).
    void DesplegaFila(int parFila);
    // The current row's recipe unfolded into its components.
    bool DesplegaRecepta();
    // The line extra fields of the shown document: the values the dialog edits and their names.
    QStringList CampsExtres;
    // The print options of the shown document (empty without one).
    tZ72Opcions OpcionsImpressio(bool parDirecta) const;
    // The print of the shown document: through the print dialog, printed at once (parDirecta) or
    // sent straight to correspondence (parCorrespondencia).
    bool Imprimeix(bool parDirecta = false, bool parCorrespondencia = false);
    // Replaces the print dialog (tests).
    std::function<void(const tZ72Opcions&)> OnImprimeix;
    // Opens the extra-fields dialog on the document and writes what it accepts to all its lines.
    bool EditaCampsExtres();
    // Runs inside a save just before the lines' extra fields are written (tests make it fail).
    std::function<void()> OnAbansCampsExtra;

    // The pending stock of the document being changed.
    tKDStock Stocks;
    // Writes the pending movements after a change of the lines or of the header's warehouse.
    void ActualitzaStock();

    // The document shown (none: the header is blank).
    std::optional<tKDDocumentConsum> Document;
    // Whether this window holds the document's lock.
    bool TeBloqueig() const;

    // Opens (or brings forward) the window on an account's document.
    static void KDMostraConsum(const QString& parClient, const QString& parNumero);

    // Gives the account in the header a new document.
    bool Nou();
    // Loads the account's document of the number in the header; false when there is none.
    bool Carrega();
    bool Mou(tKDMovimentConsum parMoviment);
    // Saves the grid as the document; false (nothing stored) on a bad line or a refusal.
    bool Grava();
    bool CommutaTancat();
    bool Esborra();
    void AfegeixLinia();
    void CalculaSumes();
    // INI on the bar: the shown document is changed from its first row.
    bool Modifica();
    // INI while a document is changed: after asking, a new one is left for an empty window, a
    // shown one read again. False when the user keeps it.
    bool Abandona();
    // INI on the number: the window emptied, the account next.
    void BuidaFinestra();
    // FIN on the number of an empty window: the account's last document (told when none).
    bool UltimDocument();
    // Delete with rows selected: those rows go, and the pending stock follows.
    int EsborraFilesSeleccionades();

protected:
    // F2, F3, F4 and Insert press their buttons wherever the focus is in the window, Delete
    // outside an editor's text; on the bar (the window holding the focus) Enter, Home, End and
    // the arrows press INT, INI, FIN, previous and next.
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    bool eventFilter(QObject* parObjecte, QEvent* parEvent) override;
    // Messages and questions (overridden by the tests).
    virtual void Avisa(const QString& parTexte);
    virtual bool Confirma(const QString& parTexte);
    // The extra-fields dialog on the document's values (overridden by the tests): false when cancelled.
    virtual bool DialegCampsExtres(MemoryTable* parValors);
    // The file of a table opened at a record (F2 links), an operation run as from the menu (F4's
    // list) and the correspondence window (overridden by the tests).
    virtual void ObreFitxer(const QString& parTaula, const QString& parClau);
    virtual void ExecutaOperacio(int parOperacio);
    virtual void ObreCorrespondencia();

private:
    bool MostraDocument(qint64 parNumDoc);
    void Buida();
    // The account's name beside it (internal consumption for account 0).
    void MostraNomCompte();
    bool PrenBloqueig(qint64 parNumDoc);
    void RefrescaBotons();
    // A document shown and nothing typed: the bar holds the keys.
    void PosaBotons();
    // The focus on a header editor or the grid: the position follows; entering the warehouse or
    // the grid of a shown document starts changing it.
    void EntraControl(QWidget* parControl);
    tKDOpcionsConsum OpcionsConsum() const;
    void ValidaCellaEditada(int parFila, int parColumna);
    void PintaFila(int parFila);
    QDate DataTreball() const;
    QString VenedorCompte() const;
    // Whether the header's warehouse applies to the lines, and its number (0 otherwise).
    bool AmbMagatzemCapcalera() const;
    int MagatzemCapcalera() const;
    // Deletes the pending movements this window wrote (the document saved or left).
    void AlliberaStock(bool parAvisa = true);
    std::unique_ptr<tZ72BDLock> fBloqueig;
    std::unique_ptr<tKDFAICLinies> fLinies;
    // The row and code of the last code entry: a new article unfolds once.
    int fDesplUltFila = -1;
    QString fDesplUltCodi;
    QString fMissatgeCellaRefusada;
    bool fNou = false;  // the document shown is not stored yet
    qint64 fNumDocPendents = 0;  // the internal number the pending movements were written under
    tKDFAICPosicio fPosicio = tKDFAICPosicio::Compte;
    bool fModificant = false;    // the shown document is being changed
    bool fHiHaAnterior = false, fHiHaSeguent = false;
    QList<QMetaObject::Connection> fConnexionsExternes;  // the application's focus and clipboard
};

extern TKDFAIC* KDFAIC;
// Opens (or brings forward) the consumption window.
void MostraConsums();
