#pragma once
#include "KD.Consums.h"
#include "Z72.Finestres.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class tZ72BDLock;

inline constexpr int OperacioConsums = 21054;

// The consumption window: an account and a document number in the header, the lines in the grid
// (code, description, quantity, unit cost and amount), the amounts' sum in the footer. A new
// document gets its numbers on Nuevo; Enter on the number loads the account's document; the
// document shown is held under a logical lock while it can be changed, so a second workstation
// reads it but cannot save, close or delete it meanwhile.
class TKDFAIC : public TZ72FinestraF {
    Q_OBJECT
public:
    TKDFAIC(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TKDFAIC() override;

    enum Columna { cCodi, cDescripcio, cQuantitat, cCost, cImport, NumColumnes };

    QLineEdit* Codi = nullptr;       // account
    QLineEdit* Documento = nullptr;  // document number
    QLabel* Descripcio = nullptr;    // the account's name
    QLabel* DDocumento = nullptr;    // the document's description
    QLabel* LNUMDOC = nullptr;       // internal number
    QLabel* NomUsuari = nullptr;
    QLabel* MarcaTancat = nullptr;
    QTableWidget* Reixa = nullptr;
    QLabel* TSumaI = nullptr;
    QPushButton *BotoNou = nullptr, *BotoAnterior = nullptr, *BotoSeguent = nullptr, *BotoLinia = nullptr,
                *BotoGrava = nullptr, *BotoTanca = nullptr, *BotoEsborra = nullptr;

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

private:
    bool MostraDocument(qint64 parNumDoc);
    void Buida();
    bool PrenBloqueig(qint64 parNumDoc);
    void RefrescaBotons();
    tKDOpcionsConsum OpcionsConsum() const;
    std::unique_ptr<tZ72BDLock> fBloqueig;
};

extern TKDFAIC* KDFAIC;
// Opens (or brings forward) the consumption window.
void MostraConsums();
