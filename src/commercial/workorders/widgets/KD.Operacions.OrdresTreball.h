#pragma once
#include "KD.Operacions.OrdresTreball.Linies.h"
#include "KD.Operacions.OrdresTreball_B.h"
#include "Z72.Finestres.FillaMDI.h"

#include <memory>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class TZ72SgridPegarF;
class tZ72Edit;
class tZ72Separa;

// Where the user is in the work-orders window.
enum tKDOTRPosicio { poCodi, poDesc, poClient, poCampsCapcalera, poAUXCodi, poGridCodi, poPeu };

// "Gestión de Órdenes de Trabajo": one work order at a time, reached by its number: the job's
// article and serial number, the customer, dates and the work memo, priced lines of material and
// labour with their totals per VAT band, the state that advances from noted to closed (the
// customer's risk follows the delivered orders), saving, deleting, moving and printing. The
// window paints; the rules are the store's and the line engine's.
class TKDOTMF : public tZ72FillaMDIF {
    Q_OBJECT
public:
    TKDOTMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TKDOTMF() override;

    static constexpr int OperacioOrdresTreball = 21055;

    // Opens the window on an order (from other windows and the go-to of a report).
    static void KDMostraProcesOrdresTreball(qint64 parNumero);

    QLineEdit* Codi = nullptr;
    QLineEdit* Article = nullptr;
    QLineEdit* DescArt = nullptr;
    QLineEdit* NSerieArt = nullptr;
    QPlainTextEdit* Desc_Treball = nullptr;
    QLineEdit* DataOT = nullptr;
    QCheckBox* CBPresu = nullptr;
    QLineEdit* DataFi = nullptr;
    QLineEdit* Client = nullptr;
    tZ72Edit* Empresa = nullptr;
    QLineEdit* Persona = nullptr;
    QLineEdit* Domicili = nullptr;
    QLineEdit* Localitat = nullptr;
    tZ72Edit* NIF = nullptr;
    QLineEdit* Telefons = nullptr;
    QLineEdit* Comentari = nullptr;
    QLineEdit* ClauSel = nullptr;
    QLabel* TexteEstat = nullptr;
    QLabel* LObservacions = nullptr;
    QTableWidget* GridLIN = nullptr;
    QLabel* SumaC = nullptr;
    QLabel* DtoC = nullptr;
    QLabel* BaseC = nullptr;
    QLabel* TotIvaC = nullptr;
    QLabel* TotReC = nullptr;
    QLabel* ImportTotal = nullptr;
    // The totals footer under the grid: captions, and rows A, B, C of amounts (labels "SumaA" ..
    // "TotReC", found by name); compact (row C) or large (a row per VAT band), switched by 2-line C.
    tZ72Separa* PeuGridLIN = nullptr;
    QLabel* LPeuSumes = nullptr;
    QLabel* LPeuDto = nullptr;
    QLabel* LPeuBImpo = nullptr;
    QLabel* LPeuIVA = nullptr;
    QLabel* LPeuREQ = nullptr;
    QLabel* LPeuTotal = nullptr;
    bool PeuGran() const { return fMostraPeuGran; }

    // Enter on the number: loads that order, or starts a new one (the next number when blank).
    void CodiEnter();
    // The customer typed: applied when it exists (every line priced again while changing an
    // order); false, with the customer search asked for, when it does not.
    bool ClientValida(const QString& parText);
    // The header article typed; false when there is no such article.
    bool ArticleValida(const QString& parText);
    // The tax id leaving its field: checked by the rules of the customer's country (Spain's when
    // none) and written back normalised; messages offer the right control character. False keeps
    // the user in the field.
    bool NIFValida(QString& parText, bool parMissatges);
    // The tax id's button: the window's search when F3 is enabled there; else the check with
    // messages on the field's text, the normalised text written back when valid.
    void NIFPulsaBusca();
    // The customer of the order is over its credit limit: its company name shows on light red.
    bool ClientBloquejatPerCredit() const { return fClientBloquejatPerCredit; }
    // A line cell typed (kind of tKDOTRColumna), validated as the grid does; false when refused.
    bool EscriuCella(int parFila, int parTipus, const QString& parText);
    // Enters the line grid (from the selection key, or from the footer to rectify); the summary
    // lines of finishing go.
    void EntraLinies();
    // The row is left moving forward from a cell of kind parTipus: the line is completed (free
    // units, batches, descriptions, recipe); the row the cursor goes on from.
    int SurtDeCella(int parFila, int parTipus);

    void Boto2LinAClick();  // advance the state
    void Boto2LinBClick();  // close into a delivery note or an invoice
    void Boto2LinCClick();  // footer size
    void Boto2LinDClick();  // extra fields of the lines
    void BotoF2Click();     // at the foot of a closed order: its document
    void BotoF4Click();     // print
    void BotoINIClick();
    void BotoFINClick();
    void BotoSUPClick();
    void BotoINTClick();
    void BotoANTERIORClick();
    void BotoSEGUENTClick();
    // Insert: at the foot, or with rows selected, the lines are copied; at the grid's code column
    // lines are pasted before the current row.
    void BotoINSClick();
    void CopiaLinies();
    void EnganxaLinies();
    // The paste dialog, shown when some pasted row is refused (a test seam takes it); true: OK.
    std::function<bool(TZ72SgridPegarF* parDialeg)> OnMostraDialegEnganxar;

    // Saves the order with its risk steps; false (the order as the user left it) on failure.
    bool GravaOrdre();
    // Moves to another order; true when one was loaded.
    bool MouOrdre(tKDOTRMoviment parMoviment);
    // Shows the state text.
    void MostraEstat(tKDOTREstatus parEstat);
    // Recomputes the totals and paints the footer.
    void CalculaTotals();

    tKDOTMF_B& Store() { return *fStore; }
    tKDOTRLinies& Linies() { return fLinies; }
    tKDOTRMotorLinies& Motor() { return *fMotor; }
    tKDOTRPosicio OTRPosicio() const { return fOTRPosicio; }
    const QString& AcumRisc() const { return fAcumRisc; }
    const tAcumulats& Acumulats() const { return fAcumulats; }
    const tKDStock& Stocks() const { return fStocks; }
    // The options the print list is opened with (a test seam takes the run instead).
    tZ72Opcions OpcionsImpressio(bool parDirecta) const;
    std::function<void(const tZ72Opcions&)> OnImprimeix;

    void ObraTaules() override;
    void PosaTotEnBlanc() override;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    bool FormCloseQuery() override;

protected:
    void FormCreate() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    tKDOTRCapcalera Capcalera() const;
    void PosaCapcalera(const tKDOTRCapcalera& parCap);
    void PintaLinies();
    void PintaFila(int parFila);
    void PreparaReixa();
    void CarregaDadesClient(bool parMostraDades);
    // Whether customer parClient is blocked by the credit check; repaints the company name.
    void ComprovaCreditClient(qint64 parClient);
    // The EU VAT prefix of the customer's country (empty: Spain's rules).
    QString PrefixIvaClient() const;
    void PreparaAcumulatRisc();
    void PosaPosicio(tKDOTRPosicio parPosicio);
    void AplicaEstatEditors();
    bool DataValida(QLineEdit* parEditor, bool parFinal);
    int Missatge(int parId, const QString& parDefecte, int parBotons = 0);
    bool PotModificar() const;
    bool Tancada() const { return fStore->EstatusOrdre == etOTRTancada; }
    // The VAT-change check before an invoice of parDataFactura: true (the user told) when the
    // order's rates are not those in force then.
    bool CanviIvaImpedeixFactura(const QDate& parDataFactura);
    void CellaCanviada(int parFila, int parColumna);
    QList<int> FilesSeleccionades() const;
    bool PotEnganxar() const;
    // The footer: built once, placed by the grid's code column, its captions by the customer, its
    // amounts from the totals.
    void ConstrueixPeu(QGridLayout* parLayout, int parFila);
    void ColocaPeu();
    void MostraLlegendesPeu();
    void MostraPeu();
    // After a delivery: the customer's information when the risk is now over the credit limit.
    void AvisaCreditSuperat();
    // After the lines changed (a cell, a line's completion, a paste, summary lines removed): the
    // pending stock rows of the order follow them, so other workstations see the stock held. With
    // parFila, only that line changed (the others as they were): only its stock is read again.
    void ActualitzaStock(int parFila = -1);
    // The order is left without saving (another loaded, the window cleared or closed): this user's
    // pending rows of it go.
    void AlliberaStockPendent();
    // The lines as stored are the baseline of the pending stock.
    void CarregaStock();

    QWidget* fPagina = nullptr;
    std::unique_ptr<tKDOTMF_B> fStore;
    tKDOTRLinies fLinies;
    std::unique_ptr<tKDOTRMotorLinies> fMotor;
    tKDOTRCapcalera fCap;
    tAcumulats fAcumulats;
    tKDOTRPosicio fOTRPosicio = poCodi;
    QString fAcumRisc;
    bool fPintant = false;
    bool fLiniesModificades = false;
    bool fMostraPeuGran = false;
    bool fHiHaAnterior = true, fHiHaSeguent = true;
    qint64 fClientCarregat = 0;
    bool fValidarNIF = true;
    bool fClientBloquejatPerCredit = false;
    // The stock of the order's lines as stored, and the pending rows kept while it is edited
    // (under fNumeroStock).
    tKDStock fStocks;
    bool fStockPendent = false;
    qint64 fNumeroStock = 0;
};

// The open work-orders window, null when closed.
extern TKDOTMF* KDOTMF;

// Opens the work-orders window inside the main window, or brings the open one forward.
void MostraOrdresTreball();
