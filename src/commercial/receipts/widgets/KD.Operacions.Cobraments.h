#pragma once
#include "KD.Operacions.Cobraments.Botons.h"
#include "KD.Operacions.Cobraments.Linies.h"
#include "KD.Operacions.Cobraments_B.h"
#include "KD.Informes.Cobraments.h"
#include "KD.Tercers.MarcRebuts.h"
#include "Z72.Finestres.FillaMDI.h"

#include <QDate>
#include <QRect>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QLineEdit;
class QTabWidget;
class QTableWidget;
class tZ72DBGrid;

// "Gestión de Cobros": the collection receipts of one sales invoice, or the advances of one
// customer, found by customer, series and number, edited line by line, collected, split, made
// unpaid or settled with advances, and saved with their effect on the invoice, the customer's
// risk and the cash journal. The window paints; the rules are tKDCBMC_B's and the row rules'.
// The remittances page holds the open sales receipts of the company.
class TKDCBMC : public tZ72FillaMDIF, public kdtercers::tKDMarcRebuts {
    Q_OBJECT
public:
    TKDCBMC(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TKDCBMC() override;

    QLineEdit* NomClient = nullptr;
    QLabel* SumaImportVenciment = nullptr;
    QLabel* SumaImportCobrat = nullptr;
    QLabel* SumaImportPendent = nullptr;
    // What the last save did: the receipts are saved and nothing was printed (End prints them).
    QLabel* AvisGravacio = nullptr;

    // The entry of other windows: shows the receipts of an invoice, or with series "*" the
    // advances of the customer.
    static void KDCBMostraCobraments(const QString& parSerie, int parFactura, const QDate& parDataFactura,
                                     int parClient, bool parCalTornarAAltreManteniment = false);

    // Shows the receipts of an invoice; false when there are none.
    bool PosicionarRebut(const QString& parSerie, const QString& parNumeroFactura, const QDate& parData);
    // Shows a customer's advances.
    bool CarregaAnticips(const QString& parClient);

    // Header keys.
    void ClientEnter();
    void NumeroEnter();
    // Enter, Tab or Backspace on the date of receipts without invoice (a negative number): checks
    // the date against the series' invoices and the receipts already kept; true when accepted.
    bool DataEnter();
    // Enter on the amount of receipts without invoice: a non-zero amount opens the grid.
    void ImportEnter();
    bool DataAcceptada() const { return fDataValida; }
    // Bar buttons.
    void BotoFINClick();
    void BotoINIClick();
    // Confirm: clears the window and, when another window opened it asking so, goes back there.
    void BotoINTClick();
    QString FinestraQueLHaCridat() const { return fSCridatDesdeAltraManteniment; }
    void BotoANTERIORClick();
    void BotoSEGUENTClick();
    void BotoSUPClick();
    void BotoF4Click();
    void Boto2LinAClick();
    void Boto2LinBClick();
    void Boto2LinCClick();
    void Boto2LinDClick();
    void Boto2LinEClick();
    // The remittances tab: F2 shows the receipts of the active row on the data page; through the
    // grid's sort item it toggles the sort of the active column instead. On the data page it sends
    // the receipts shown by correspondence at the buttons; at the customer the button's link to the
    // customer file (OperacioFitxerClients) does the work.
    void BotoF2Click();
    static constexpr int OperacioFitxerClients = 21014;
    // The receipts shown, as the receipt report takes them, and that report run in a mode.
    tKDImpressioRebuts RebutsAImprimir() const;
    void ImprimeixRebuts(tKDModeImpressioRebuts parMode);
    // Takes the report run in place of the report window (a test seam).
    std::function<void(const tKDImpressioRebuts&, tKDModeImpressioRebuts)> OnImprimeixRebuts;
    // The remittances tab: ends the grid's search, or starts one over its rows.
    void BotoF3Click();
    // The sort item of the remittances grid's pop-up menu.
    void MenuItemOrdenarRemesesClick();
    QMenu* PopupMenuRemeses = nullptr;
    QAction* MenuItemOrdenarRemeses = nullptr;
    // Copies the selected rows (or every row) to the clipboard, or pastes copied rows.
    void BotoINSClick();
    // The key of the remittances tab's active row: series, number, date (or "*", customer, date).
    QStringList ClauRemesa() const { return fMatriuClaus; }
    void AnotaClauRemesa();
    // Reads the remittances grid again.
    void RefrescaRemeses();

    // Saves the receipts shown; false (the grid as the user left it, still in edit) on failure.
    bool GravaRebuts();

    tKDCBMC_B& BackEndCobraments() { return fB; }
    const tKDCBMCReixa& Files() const { return fReixa; }
    const tKDCBMCReferencies& Referencies() const { return fRefs; }
    TKDCBMCTipusVista Vista() const { return fVista; }
    tKDCBMCEstat EstatCobraments() const { return fEstatC; }
    // The grid's current row and column, and moving there (with the proposals of the cell).
    int FilaActual() const;
    int ColumnaActual() const;
    void VesACella(int parFila, int parCol);
    // What the user typed into a cell, checked as the cell's check does; false when refused.
    bool EscriuCella(int parFila, int parCol, const QString& parText);

    void ObraTaules() override;
    void CarregaIdioma() override;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void PosaTotEnBlanc() override;

protected:
    void FormCreate() override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    tKDCBMCCapcalera Capcalera() const;
    void PosaCapcalera(const tKDCBMCCapcalera& parCap);
    tKDCBMCContextLinies Context() const;
    void Pinta();
    void CalculaTotals();
    void PosaEstat(tKDCBMCEstat parEstat);
    void PosaPosicio(tKDCBMCPosicio parPosicio);
    void CarregaRebut();
    bool SenseFactura() const;
    void Mou(tKDCBMCMoviment parMoviment);
    void ReixaCellChanged(int parFila, int parCol);
    void ReixaCurrentCellChanged(int parFila, int parCol, int parFilaAnterior, int parColAnterior);
    tKDCBMCEstatBarra EstatBarra() const;
    bool AccesTotal() const;
    bool PotModificar() const;
    int Missatge(int parId, const QString& parDefecte, int parBotons = 0);

    tKDCBMC_B fB;
    tKDCBMCReixa fReixa;
    tKDCBMCReferencies fRefs;
    TKDCBMCTipusVista fVista = tvNormal;
    tKDCBMCEstat fEstatC = tKDCBMCEstat::Buit;
    tKDCBMCPosicio fPosicioC = tKDCBMCPosicio::Client;
    bool fRebutsActualitzables = false;
    bool fPintant = false;
    bool fTancarAmbDiferencia = false;
    bool fEsperantImpagat = false;
    Money fImpagatRecordat;
    int fFilaImpagat = -1;
    QString fRemesa, fIBAN, fBIC;
    bool fPrimerRegistreFlag = false, fUltimRegistreFlag = false;
    QString fSCridatDesdeAltraManteniment;
    bool fCalTornarAAltreManteniment = false;
    bool fRiscActualitzat = false;
    bool fDataValida = false;
    bool fPolsatBotoINI = false;
    bool fValidantData = false;
    QStringList fMatriuClaus;
    Money SaldatAraAmbAnticips() const;
    int fPaginaAnterior = 0;
    void CanviPagina(int parPagina);
    void PreparaGridRemeses();
    bool fOrdenantDesDelMenu = false;
    // The key of the row whose remittance code is being edited: the grid comes back to it once
    // the code is written and the rows are read again in their order.
    QVariantList fClauRemesaEditada;
    void TornaARemesaEditada();
};

// The open receipts window, null when closed.
extern TKDCBMC* KDCBMC;

// Opens the receipts window inside the main window, or brings the open one forward.
void MostraCobraments();
