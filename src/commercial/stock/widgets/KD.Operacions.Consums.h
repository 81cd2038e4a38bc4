#pragma once
#include "KD.Consums.Linies.h"
#include "KD.Defs.Funcions.Stock.h"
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
// the footer. A new
// document gets its numbers on Nuevo; Enter on the number loads the account's document; the
// document shown is held under a logical lock while it can be changed, so a second workstation
// reads it but cannot save, close or delete it meanwhile. While it is being changed the stock
// follows its lines as pending movements, which saving or leaving it clears.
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
    QPushButton *BotoNou = nullptr, *BotoAnterior = nullptr, *BotoSeguent = nullptr, *BotoLinia = nullptr,
                *BotoGrava = nullptr, *BotoTanca = nullptr, *BotoEsborra = nullptr;
    QPushButton *BotoRecepta = nullptr, *BotoExtres = nullptr, *BotoImprimeix = nullptr;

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
    // The new article of a row over its lots and description lines (once per code entry).
    void DesplegaFila(int parFila);
    // The current row's recipe unfolded into its components.
    bool DesplegaRecepta();
    // The line extra fields of the shown document: the values the dialog edits and their names.
    QStringList CampsExtres;
    // The print options of the shown document (empty without one).
    tZ72Opcions OpcionsImpressio(bool parDirecta) const;
    bool Imprimeix();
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

protected:
    // Messages and questions (overridden by the tests).
    virtual void Avisa(const QString& parTexte);
    virtual bool Confirma(const QString& parTexte);
    // The extra-fields dialog on the document's values (overridden by the tests): false when cancelled.
    virtual bool DialegCampsExtres(MemoryTable* parValors);

private:
    bool MostraDocument(qint64 parNumDoc);
    void Buida();
    bool PrenBloqueig(qint64 parNumDoc);
    void RefrescaBotons();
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
};

extern TKDFAIC* KDFAIC;
// Opens (or brings forward) the consumption window.
void MostraConsums();
