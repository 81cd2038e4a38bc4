#pragma once
// The lines of a sales or purchase document as the document window edits them, without widgets:
// the price chain of a line, its VAT key, the validation of a typed cell and which cells may be
// edited, quantity scales, promotions and the section's quantity formula, free-units lines, extra
// description lines, composite articles, batches, the levy lines and the footer totals. The window
// hands its grid over through tKDLinies, says how to talk to the user through the hooks, and paints.
#include "KD.Defs.Funcions.Vecl0.h"
#include "KD.Defs.ReixaLinies.h"
#include "KD.Operacions.Vendes.Regles.h"
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class tZ72DadesDeThread;
class tKDVECL_B;

namespace kdvecl {

// The document's lines by logical slot (tKDColumnaLinia); a slot without a column reads empty and
// ignores writes.
class tKDLinies {
public:
    virtual ~tKDLinies() = default;
    virtual int Files() const = 0;
    virtual bool TeSlot(int parSlot) const = 0;
    virtual QString Cella(int parSlot, int parFila) const = 0;
    virtual void PosaCella(int parSlot, int parFila, const QString& parText) = 0;
    // A new empty row at parFila (the rows from there move down).
    virtual void InsereixFila(int parFila) = 0;
    virtual void EsborraFila(int parFila) = 0;
};

// Lines held in memory, with the slots given (silent work and tests).
class tKDLiniesMemoria : public tKDLinies {
public:
    explicit tKDLiniesMemoria(QList<int> parSlots);
    int Files() const override { return int(fFiles.size()); }
    bool TeSlot(int parSlot) const override;
    QString Cella(int parSlot, int parFila) const override;
    void PosaCella(int parSlot, int parFila, const QString& parText) override;
    void InsereixFila(int parFila) override;
    void EsborraFila(int parFila) override;
    // Appends a row with the texts given by slot.
    int Afegeix(const QList<std::pair<int, QString>>& parCelles = {});

private:
    QList<int> fSlots;
    QList<std::array<QString, kdNumColumnesLinia>> fFiles;
};

// The button or key that started the current action.
enum class tKDBotoPolsat { Cap, F2, F3, Lin2C, Lin2D, FIN };

// What the line rules need of the document's header.
struct tKDDocumentLinies {
    tEstatCompraVenda Costat = eVenda;
    tTipusDocument Tipus = eFactura;
    QString Serie = QStringLiteral("A");  // SerieActual
    int NumeroPart = 0;                    // without sign
    tZ72Opcions Participant;               // the party's record (with its agent's values on sales)
    QString Venedor;                       // the header's agent
    QDate Data;
    Money Dto, PPago;                      // the header's general and prompt-payment discounts
    QString Divisa;                        // the header's currency
    tKDPercentatgesIVA Ivas{};
    int Opcions12 = 0;                     // TKDOpcionsEspecials12
    bool Preclient = false;
};

// The footer's amount-adjusting positions: base or VAT of columns A, B, C.
enum tPosicionsPanell { ppBA = 0, ppIA = 1, ppBB = 2, ppIB = 3, ppBC = 4, ppIC = 5 };

class tKDMotorLinies {
public:
    tKDMotorLinies(tZ72DadesDeThread& parContext, tKDLinies& parLinies);
    ~tKDMotorLinies();

    tKDDocumentLinies Doc;
    tKDBotoPolsat BotoPolsat = tKDBotoPolsat::Cap;
    QString DesplUltCodi;
    int DesplUltFila = -1;
    QString DesplPromoExp;  // free units still to become a line of their own
    bool fProcesRecalcul = false;
    tZ72Opcions CacheART;
    tAcumulats Acumulats;
    // The green-dot line texts of the two document languages.
    QString TxtPuntVerd1, TxtPuntVerd2;
    // The text of the last formula that failed (empty when none).
    QString ErrorFormula;

    // How to talk to the user: an information message by text id, a Yes/No question, the article
    // search on the code cell, the notes of the article.
    std::function<void(int parText, const QStringList& parArguments)> OnAvisa;
    std::function<bool(int parText)> OnConfirma;
    std::function<void()> OnCercaArticle;
    std::function<void(const QString& parNotes)> OnNotesArticle;
    // A statement that failed, with the engine's words.
    std::function<void(const QString& parError)> OnError;

    // --- Pricing ------------------------------------------------------------------------------
    // The unit price of a row: tariff, invoiceable ticket, special price, promotion, section
    // formula, currency. With parModificarReixa the price, discount and extra price cells are
    // written; with parProcesRecalculPreus the row's discount is not carried.
    Money Preu_Unit(bool parModificarReixa, int parFila, bool parProcesRecalculPreus);
    QString DonaClasseIvaCliPro() const;
    QString DonaIvaCorresponent(const QString& parCodi, int parTipusIva, int parSeccio);
    QString DonaIvaArticle(const QString& parCodi);
    // The article of a code into CacheART (kept while the code is the same); false when none.
    bool SincronitzaKDART(const QString& parCodi);
    // The exchange rate of a line's article (1 when none).
    Money DonaCanviDivisaLinia(const QString& parCodi);
    // Net price and amount of a row from its price, discount and quantity (empty without code).
    void CalculaImportsFila(int parFila);

    // --- Validation ---------------------------------------------------------------------------
    bool CellaEditable(int parSlot, int parFila);
    int NombreTipusIvaEnUs() const;
    bool PosaIvaArticleFila(int parFila, const QString& parCodi, bool parMostraMissatges);
    // Validates the text typed into the cell of slot parSlot of row parFila; may change the text
    // and other cells of the row; false refuses it. Silently (parMostraMissatges false) nothing is
    // shown and a line that would be a fourth VAT type is refused.
    bool MatriuFesValida(int parSlot, int parFila, QString& StringAValidar, bool parMostraMissatges,
                         bool parProcesRecalculPreus);
    void RecalculaBeneficiComissioFila(int parFila);
    bool EsComponentEscandall(int parFila);
    // The row's line is complete: profit and commission, then the footer.
    void ValidaLinia(int parFila);

    // --- Quantity offers ----------------------------------------------------------------------
    Money DonaComandaMinima();
    void AplicaOfertesQuantitat(int parFila, QString& parQuantitat);

    // --- Line expansion -----------------------------------------------------------------------
    // The grid leaves the cell of slot parSlot of parRow moving forward: free units, batches,
    // extra descriptions and composites (parRow may move on to the last row added).
    void ReixaExecutaAutoIncrementa(int parSlot, int& parRow);
    void AfegeixLiniaRegal(int& parFila);
    void AfegeixDescripcionsMultilinia(int& parFila);
    bool EsCompostAExplotar(const QString& parCodi);
    void ExplotaCompost(const QString& parCodi, int& parFila, Money parQuantitat);
    void RecalculaPreusLinies();

    // --- Batches ------------------------------------------------------------------------------
    void ProposaPartida(int parFila);
    bool ValidaPartida(int parFila, QString& parText, bool parMostraMissatges);
    bool ValidaDataPartida(int parFila, QString& parText, bool parMostraMissatges);
    void RevisaIntroduccioPartida(int& parFila);

    // --- Levy lines ---------------------------------------------------------------------------
    bool TaxaEspecialAplica() const;  // meat-sector or sugared-drinks levy on for this party
    void TreuLiniesTaxesEspecials(bool parAfegeixFilaBuida);
    void GeneraLiniesTaxesEspecials();

    // --- Footer -------------------------------------------------------------------------------
    // The totals from the lines; with parCalculaBIiIVApeu false the bases and VAT already in
    // Acumulats stay (a stored invoice). A delivery-note number limits an invoice's sum to it.
    void PeuCalculaTotals(bool parCalculaBIiIVApeu, const QString& parNomesSumarFacturesDAlbaraNumero = {});
    // Nudges the base or VAT of a footer column by parDelta and totals again; false for a column
    // not in use.
    bool AjustaImportPeu(tPosicionsPanell parPosicio, Money parDelta);

private:
    QString Cella(int parSlot, int parFila) const;
    void PosaCella(int parSlot, int parFila, const QString& parText);
    QVariant Art(const char* parCamp) const;
    QVariant Part(const QString& parCamp) const;
    bool Venda() const { return Doc.Costat == eVenda; }
    int TarifaPart() const;
    void AvisaText(int parText, const QStringList& parArguments = {});
    void CopiaFila(int parOrigen, int parDesti);
    void PosaFormatQuantitat(int parFila, Money parQuantitat);
    void AssignaColumnesPeu();
    void CaixesAQuantitat(int parFila, const QString& parCaixes);
    int TipusIvaFila(int parFila) const;

    tZ72DadesDeThread& fContext;
    // The articles of every row read at once (a re-pricing of the whole document).
    void PrecarregaArticles();
    tKDLinies& fLinies;
    std::unique_ptr<tKDVECL_B> fBackEnd;
    QString fCodiCache;
    QHash<QString, tZ72Opcions> fArticlesPrecarregats;
};

// Whether the party's information window opens after a save: the amount is 0 for a new document,
// else the total plus the risk accumulated for that party; a supplier's pending balance or a
// customer's risk (not a pre-customer) above the absolute value of a nonzero credit limit.
bool CreditSuperatDespresGravar(tEstatCompraVenda parCostat, const tZ72Opcions& parParticipant, bool parDocumentNou,
                                Money parTotal, Money parRiscAcumulat, bool parPreclient);

}  // namespace kdvecl
