#pragma once
#include "KD.Operacions.Vendes.Importacio.h"
#include "KD.Defs.Funcions.Risc.h"
#include "KD.Defs.Funcions.Stock.h"
#include "KD.Defs.ReixaLinies.h"
#include "KD.Operacions.VECL.Formulari.h"
#include "KD.Operacions.Vendes.Accions.h"
#include "KD.Operacions.Vendes.Botons.h"
#include "KD.Operacions.Vendes.Navegacio.h"
#include "KD.Operacions.Vendes.Regles.h"
#include "Z72.Finestres.MantenimentG.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Util.Opcions.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class tKDVECL_B;
class tZ72BDLock;
namespace kdvecl {
struct tKDDocumentCarregat;
struct tKDIdentificacio;
class tKDMotorLinies;
class tKDLinies;
}
class tZ72Boto2Lin;
class tZ72Edit;
class TZ72SgridPegarF;
class tZ72InplaceEdit;

// The sales or purchase document window: the kinds of its side as tabs, a header whose fields
// and captions follow the side and kind, the lines grid laid out by the company's line options,
// the footer with its totals columns, the charge sub-account and the stock warning of sales
// lines. It is the header and the grid through which the document back end reads a document.
// One window per side; the side follows the window's access right (21056 sales, 21051 purchases).
class TKDVECL : public TZ72MantGridF, public tKDCapcaleraDocument, public tKDReixaDocument {
    Q_OBJECT
public:
    TKDVECL(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TKDVECL() override;

    // Procesos > Cobros with this window in front: a sales invoice shown opens its receipts (true);
    // anything else is left to the menu, which opens the receipts window as it stands (false).
    bool ObreCobramentsDocumentMostrat();

    // Opens (or brings forward) the sales / purchase window and, when the arguments name a
    // document of a kind the user may see, selects its tab and puts the identity in the header.
    static void KDMostraProcesVendes(const QString& parCanal, const QString& parSerie, const QString& parNumero,
                                     const QString& parNumCli);
    static void KDMostraProcesCompres(const QString& parCanal, const QString& parSerie, const QString& parNumero,
                                      const QString& parNumPro);
    // The open window of a side (null when none).
    static TKDVECL* FinestraCostat(tEstatCompraVenda parCostat);

    tEstatCompraVenda EstatCompraVenda = eVenda;
    tTipusDocument TipusDocument = eFactura;
    tPosicio VECLPosicio = epIdentificaCliPro;
    bool HaDeGravar = false;
    bool ParatRefresc = false;
    bool MostraPeuGran = true;
    bool CalMostrarPeuPetit = false;
    int FilaAnterior = -1;
    tKDVECLConfColumnesaReixa ConfCol;
    TKDOpcionsEspecials12 OpcionsEspecials12 = topc12_Cap;
    TKDOpcionsEspecials1 OpcionsEspecials1 = topc1_Cap;
    TKDOpcionsEspecials2 OpcionsEspecials2 = topc2_Cap;
    bool ActivadaOpcioAlbaraStock = false;
    // The digital-levy article must be created before it is used.
    bool fPendentCrearArticleCANON_DIG = false;
    // The green-dot line text in the company's two document languages (one character of code 0:
    // read and found empty).
    QString TxtPuntVerd_Idioma1, TxtPuntVerd_Idioma2;

    // Kind tabs (no controls of their own: the header, grid and footer lie on Panell).
    std::array<QWidget*, 5> Pestanyes{};
    QWidget* Panell = nullptr;
    QLabel* TitolCompraVenda = nullptr;
    QLabel* LOperacio = nullptr;

    // Header.
    QLabel *LabelNClient = nullptr, *LabelSerieoNum = nullptr, *LabelNumFac = nullptr, *LFecha = nullptr,
           *LabelData = nullptr, *LabelDataEntrega = nullptr, *LabelClavePlantilla = nullptr,
           *LabelAlmacen = nullptr, *LabelVenedor = nullptr, *LabelDto = nullptr, *LabelPP = nullptr,
           *LabelFCobro = nullptr, *LabelBanco = nullptr, *LabelDivisa = nullptr, *LEmpresa = nullptr,
           *LDomicilio = nullptr, *LLocalidad = nullptr, *LNIF = nullptr;
    tZ72Edit *Client = nullptr, *CSerie = nullptr, *Numero = nullptr, *NumeroFCO = nullptr, *DataFacturaFCO = nullptr,
             *Data = nullptr, *DataEntrega = nullptr, *ClavePlantilla = nullptr, *Almacen = nullptr,
             *Venedor = nullptr, *Dto = nullptr, *PPago = nullptr, *FCobra = nullptr, *Banc = nullptr,
             *Divisa = nullptr, *Empresa = nullptr, *Domicilio = nullptr, *Localidad = nullptr, *NIF = nullptr;
    QLabel *Condicions = nullptr, *DescDivisa = nullptr;
    QFrame* DadesCteCliPro = nullptr;
    QLabel *LEmpresaCte = nullptr, *LDomicilioCte = nullptr, *LLocalidadCte = nullptr, *LNIFCte = nullptr;

    // Footer.
    QLabel *LPeuSumes = nullptr, *LPeuDto = nullptr, *LPeuBImpo = nullptr, *LPeuIVA = nullptr, *LPeuREQ = nullptr,
           *LPeuTotal = nullptr, *ImportTotal = nullptr;
    // Value rows C, B, A of the sums, discounts, bases, rates and amounts.
    std::array<QLabel*, 3> Suma{}, DtoPeu{}, Base{}, Iva{}, TotIva{}, Re{}, TotRe{};
    QLabel *LImprCobr = nullptr, *LContrapartida = nullptr, *LObsArticulo = nullptr, *LObservacions = nullptr;
    tZ72Edit *EditImprCobr = nullptr, *Contrapartida = nullptr;
    // Advances of an invoice: the party's balance of advances (read-only), the part of it this
    // invoice uses and the rest collected; they stand in for the amount collected once line button
    // A at the collection fields brings them up.
    QLabel *LSaldoAnticip = nullptr, *LImprAnticips = nullptr, *LImprResteCobrAnticips = nullptr;
    tZ72Edit *SaldoAnticip = nullptr, *ImprAnticips = nullptr, *ImprResteCobrAnticips = nullptr;
    // The most of the advances the document may use: the party's balance, at most the total.
    Money ImportAnticipsMax;
    bool AnticipsVisibles() const;
    // On entering the collection fields: the balance and the limit, the balance shown when above 0.
    void CalculaImportAnticipsMax();
    // Shows the advances fields in place of the amount collected, or the amount collected again.
    void MostraAnticips(bool parMostra);
    // Line button B at the collection fields: the total collected, the most of the advances or
    // the rest after them into the field the cursor is on. False elsewhere.
    bool OmpleCampCobrament();
    // 0 up to ImportAnticipsMax.
    bool ImprAnticipsValida(QString& parValor, bool parMostrarMissatges);

    // Stock warning panel.
    QFrame* PanellStock = nullptr;
    QLabel *LReal = nullptr, *LDisponible = nullptr, *LPendiente = nullptr, *LStkMagatzem = nullptr,
           *LStkPartida = nullptr, *EReal = nullptr, *Disponible = nullptr, *Pendiente = nullptr,
           *StkMagoPartida = nullptr;

    // The side's identity.
    QString SerieActual() const;
    QString CanalActual() const;
    int NumeroActual() const;
    quint32 ColorSegonsEsCompraOVenda() const;

    void PosaPosicio(tPosicio parPosicio);
    bool PosicioModificable(tPosicio parPosicio) const;
    bool ControlActiuPerDocument(tPosicio parPosicio) const;
    // Selects the tab of a kind and runs the tab change.
    void SeleccionaTipus(tTipusDocument parTipus);
    // Enables the tabs by the user's rights on their channels.
    void HabilitaPestanyesSegonsDrets();
    void PreparaCapcaleraSegonsTipusDocument();
    void PreparaCapcaleraClientProveidor();
    void PreparaReixaSegonsOpcionsEspecials();
    // Tells the user, under the footer, that the document named by an opening was not read.
    void MostraAvisDocumentNoCarregat();
    // Starts a new document from the header: the grid opens for lines.
    bool IniciaDocumentNou();
    // The charge sub-account check (message 39749 when refused and parMostrarMissatges).
    bool ContrapartidaValida(QString& parText, bool parMostrarMissatges);
    // The party's name, address, locality and tax id into the header, the block light red when
    // the party is over its credit limit.
    void CarregaNDadesEmpAmbDadesKDCLIKDPRO();
    // Footer: titles, values emptied, tall or short.
    void PeuPosaTitols();
    void PeuPosaTotalsEnBlanc();
    void PeuReixaClick();
    // The document's VAT rates: the company's, or a loaded invoice's own (2010 and 2012 brought
    // to the set its bands use).
    tKDPercentatgesIVA IvasDocument;
    // The footer from the grid's rows (the document being typed): each row's net price and amount,
    // then the totals of up to three VAT bands; an invoice shown keeps its stored total.
    void PeuCalculaTotalsDeReixa();
    // Whether the shown prices include VAT: a sales party whose price level does, or an
    // invoiceable ticket series.
    bool PreusAmbIva() const;
    // What the footer last added up.
    Money PeuTotal, PeuBase, PeuIva;
    // The VAT key a line of this code takes for the document's party.
    QString DonaIvaArticle(const QString& parCodi);
    // What the amount column shows: the line amounts, or in their place the commissions or the
    // profit (line button D at the footer of a sales document).
    enum tQuePinta { pImport, pComisions, pBenefici };
    tQuePinta QuePinta = pImport;
    void CanviaQuePinta(tQuePinta parQuePinta);
    // Swaps two logical columns: their cells in every row, then their places in the layout.
    void IntercanviaColumnes(int parSlotA, int parSlotB);
    // Whether a grid row holds nothing but its number and date of origin.
    bool FilaBuida(int parRow) const;
    // The grid column of a logical slot (-1 none) and the slot of a grid column (-1 none).
    int ColumnaSlot(int parSlot) const;
    int SlotColumna(int parCol) const;

    // Grid events of the document.
    void ReixaObtePropietatsCelda(tZ72GridAbstracte* Sender, int parCol, int parRow,
                                  tZ72GridPropietatsCelda& parPropietats) override;
    void ReixaCellSelect(tZ72GridAbstracte* Sender, int parColAnterior, int parRowAnterior) override;
    void ReixaEnter() override;
    void ReixaPolsatRetroCol1Fila1() override;
    bool ReixaTeContingut() const;
    void ReixaShowEditor(tZ72InplaceEdit* parEditor);
    void ReixaPolsatINTRO(bool& parCalQuedarseMateixaColumna);
    void ReixaUsuariHaInsertatFila(int parNovaFila);
    void ReixaClicSotaLinies(const QPoint& parPosicio);

    // Framework overrides.
    void PosaTotEnBlanc() override;
    void CarregaLlistaObjectes() override;
    void ObraTaules() override;
    void TancaTaules() override;
    bool PotTancarTaules() override;
    void PageControlChange() override;
    bool PageControlChanging(int parNovaPagina) override;
    bool EsPestanyaDades() override;
    void TornaAlCodi() override;
    void BotoINTClick() override;
    void BotoFINClick() override;
    void BotoINIClick() override;
    // The focus into the lines, at their first row in its first cell; false when the grid did not
    // take it (a check of the document's left it elsewhere).
    bool EntraAPrimeraLinia();
    void BotoANTERIORClick() override;
    void BotoSEGUENTClick() override;
    void BotoSUPClick() override;
    void BotoF2Click() override;
    void BotoF4Click() override;
    void Boto2LinAClick() override;
    void Boto2LinDClick();
    // At the footer of a shown document: the user-defined fields of its lines.
    void Boto2LinBClick();
    void BotoINSClick();
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    bool FormCloseQuery() override;

    // tKDCapcaleraDocument.
    bool TeCamp(const QString& parCamp) const override;
    QString Valor(const QString& parCamp) const override;
    QString ValorCarregat(const QString& parCamp) const override;
    void PrenValorsCarregats() override;
    // tKDReixaDocument.
    int RowCount() const override;
    int ColCount() const override;
    QString Cells(int parCol, int parRow) const override;
    tKDPropietatsCelda ObtePropietatsCelda(int parCol, int parRow) const override;

    tKDVECL_B* BackEndDocument() const { return fBackEndDocument.get(); }

    // --- Control states and the button bar ------------------------------------------------------
    // The fifth line button, right of the framework's four.
    tZ72Boto2Lin* Boto2LinE = nullptr;
    // The button-state string last applied, upper-cased (captions and images change only when
    // their letter does).
    QString UltimsGlyph;
    // The string applied at the last refresh, as adjusted.
    QString CadenaBotonsActual;
    // The user's level on the channel of the side and kind (full for a supervisor).
    int NivellAccesCanal() const;
    bool PotModificarCapcalera() const;
    // The edits, footer fields, searches and the bar after a change of position or state.
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    // Locks the kind tabs while a document is open.
    void SetEstat(tEstat Value) override;
    // What the refresh reads of the window.
    kdvecl::tKDContextControls ContextControls() const;
    kdvecl::tKDContextBotons ContextBotons() const;
    // A failed step back or forward disables its button until a document is loaded again.
    bool fAnteriorEsgotat = false, fSeguentEsgotat = false;
    // Line button A brought the advances fields up in place of the amount collected.
    bool fAnticipsEnUs = false;
    // The company has user-defined fields for document lines (read when the tables open).
    bool fTeCampsExtraLinies = false;
    // Pictures of the bar that are not among the framework's kinds, kept while shown.
    std::array<QPixmap, 18> fImatgesBarra{};
    void Boto2LinEClick();

    // --- Leaving and moving between documents -----------------------------------------------
    // Lines taken from other documents while this one was edited, given back when it is dropped.
    kdvecl::tKDLiniesImportades LiniesImportades;
    // The lines this window took from other documents, kept in the company database until the
    // document is saved or abandoned (created on first use).
    kdvecl::tKDTaulaImportades* TaulaImportades(bool parCrea);
    // The document's lines by slot (the import window writes its lines here).
    kdvecl::tKDLinies& LiniesReixa();
    // After lines came in from elsewhere: totals, stock and the cursor on the last row.
    void LiniesImportadesAfegides();
    // Lines left by a window of this user that never saved or abandoned (a crash) go back to
    // their documents; the user is told which.
    void RetornaLiniesOrfes();
    // Buttons D and E on the code column: the import window of the kind, with the number typed in
    // the code cell when parAmbNumero; Ctrl held imports without showing it.
    void ObreImportacio(kdvecl::tVECLTipusFinestraInsert parTipus, bool parAmbNumero);
    // Drops the changes of the shown document (asking first unless told not to), gives imported
    // lines back and shows the document as stored, or clears the window. False when the user
    // refused or the lines could not be given back.
    bool AbandonaDocument(bool parSenseDemanar);
    // The previous (2) or next (3) document of the channel, the shown one saved first.
    void NavegaDocument(int parDireccio);
    // The print run of the shown document with its options (Ctrl: the print dialog; End at the
    // footer: printed straight away).
    void ImprimeixDocumentActual(const tZ72Opcions& parOpcions);
    // End at a header position: the last document of the party or of the series.
    void BuscaUltimDocument();

    // --- Lines: pricing, validation, expansion and the footer (the rules live in the engine) ---
    // The engine of the lines over this window's grid, with the header as it is now.
    kdvecl::tKDMotorLinies& MotorLinies();
    // Copies the header (party, agent, discounts, rates, date) into the engine.
    void SincronitzaMotorLinies();
    bool ReixaValidaCell(int parCol, int parRow, QString& StringAValidar, bool parMostrarMissatges);
    bool ReixaValidaLinea(int parRowAValidar, bool parMostrarMissatges);
    void ReixaExecutaAutoIncrementa(bool parEndavant, int& parCol, int& parRow);
    // Every line priced again after the header's discounts or agent changed.
    void RecalculaPreusLinies();
    // Paints the engine's totals into the footer.
    void PeuPosaTotals();
    // Opens the party's information window when a saved document leaves it over its credit limit.
    bool MostraFitxaSiCreditSuperat(bool parDocumentNou);
    // The small panel over the footer with which the user nudges a base or a VAT amount by one
    // cent (freed when it loses the focus).
    QFrame* Contingut = nullptr;
    int PosicioPanell = 0;  // kdvecl::tPosicionsPanell
    tPosicio VECLAntPos = epPeu;
    void MostraPanellAjustPeu();
    void PosicionaPanellAjust(int parPosicio);
    void AjustaImportPeu(int parPosicio, Money parDelta);
    void AugmentaAjustPeu();
    void DisminueixAjustPeu();
    // A key on the panel; true when it was the panel's.
    bool TeclaPanellAjust(int parTecla, Qt::KeyboardModifiers parModificadors);

    // --- Stored documents ---------------------------------------------------------------------
    bool DocumentParcial = false;    // loaded only up to a fourth VAT type: shown read-only
    bool HemEntratClientMenysCero = false;
    bool EstemBuscanSerie0Compres = false;
    bool ClientEnBlanc = false;
    bool EsComandaVendaAmbNumeracioAutomatica = false;
    bool EsAlbaraVendaAmbNumeracioAutomatica = false;
    bool MostrarDocumentsDunSolCLIPCLPRO = false;
    QString NumeroOriginal, NumeroInternComandaVenda, NumeroInternAlbaraCompra;
    int DiaPagoA = 0, DiaPagoB = 0;
    Money TotalCarregat;
    std::unique_ptr<tZ72BDLock> LockCLI, LockPRO;

    // After the number (or the supplier's number): finds and loads the document the header names,
    // or starts a new one with the proposed numbers and the party's lock. False when refused.
    bool ComprovaNumero();
    // Loads a stored document of the current kind (direction 4 this one, 2 previous, 3 next).
    bool CarregaDocument(const QString& parCanal, const QString& parNumero, int parDireccio, bool parMantenirFocus,
                         bool parUnPart, int parClient, const QString& parSerie);
    // Leaving the party: its lock when a document is open, its record and its terms in the header.
    void ClientExit();
    // The party's terms into the header: 1 loaded, 2 no such party, 4 declined.
    int CarregaDadesClientProveidor(bool parAplicaDefectes);
    bool ClientValida(QString& parValor, bool parMostrarMissatges);
    bool NumeroValida(QString& parValor, bool parMostrarMissatges);
    // Leaving the series: its checks and the party's sign; false sends the focus back.
    bool CSerieExit();
    // Leaving the date of a delivery note or invoice being typed: inside the fiscal year and, on
    // invoices, outside a locked month; false sends the focus back.
    bool DataExit();
    // Leaving the delivery date: not before the document's date (39632 on delivery notes, 39631
    // on the other kinds); false sends the focus back. Skipped after a Backspace at its start.
    bool DataEntregaExit();
    // The payment form typed: on sales templates at least 100000 (39705) and its last two
    // digits at most 12 (39706); elsewhere a well-formed code.
    bool FCobraValida(QString& parValor, bool parMostrarMissatges);
    // The readable terms of the payment form beside it (blank for a template's unusable code).
    void CondicionsChange();
    bool HaPolsatRETRO = false;
    // The bar button being pressed: leaving a header field for Home passes over the series, date
    // and delivery-date checks (the document is being abandoned), for End the number's.
    enum tBotoPolsat { bpCap, bpINI, bpFIN };
    tBotoPolsat BotoPolsat = bpCap;
    // Marks the button pressed until the events its click set off have run.
    void MarcaBotoPolsat(tBotoPolsat parBoto);
    // Leaving a discount or the agent of an open document: blank is 0; the footer follows the
    // discounts.
    void SurtDescompteOVenedor(tZ72Edit* parEdit);
    // A number typed over the number of an open sales order or purchase delivery note: refused
    // (39226 / 39227, the number back as on entry) when another document of the party has it.
    bool ComprovaRenumeracio();
    // The risk baseline of the document: the party's entry at 0 for a new document, a template
    // or a quotation, else at the loaded total negated; the base and date as they are now.
    void IniciaRiscDocument();
    tAcumRisc AcumRisc;
    Money BaseDocumentImposableAlCarregar, BeneficiDocumentAlCarregar;
    QDate DataDocumentAlCarregar;
    // The stock of the document's lines as loaded (the baseline of its pending movements).
    tKDStock Stocks;
    // The grid as the stock reads it, its columns told to the stock.
    class tKDReixaStockFinestra : public tKDReixaStock {
    public:
        // parCol/parRow/parText: a cell read as the text being validated into it.
        explicit tKDReixaStockFinestra(TKDVECL& parFinestra, int parCol = -1, int parRow = -1, QString parText = {});
        int Files() const override;
        QString Cella(int c, int f) const override;

    private:
        const tZ72StringGrid* r;
        int fCol, fRow;
        QString fText;
    };
    QDate DataStockDocument() const;
    // After a cell of the lines changed: the pending stock rows of the document follow the grid.
    void ActualitzaStock(int parCol = -1, int parRow = -1, const QString& parText = {});
    // The window is cleared or closed with nothing saved: the pending stock rows go.
    void AlliberaStockPendent();
    // A new document's first empty header field among the agent and the two discounts takes the
    // focus (only while the document is being created); false when none did.
    bool EnfocaPrimerCampBuit();
    // Page Up / Page Down on the party of an empty window: the previous / next kind that may be
    // chosen. Always consumed.
    void CanviaPestanyaDesDelClient(bool parSeguent);
    // Enter and Backspace (at the start of the text) between the header fields of a purchase
    // invoice, in its own order; true when the key moved the focus and is consumed.
    bool TeclaFacturaCompra(QObject* parControl, int parTecla);
    // The search the F3 button runs on the party: the lookup code of the side and kind, or the
    // dictionary index of the supplier table on purchase invoices (-1 when it has none).
    int CodiCercaParticipant() const;
    // The party typed does not exist (or is a pre-customer where only quotations take one): the
    // party edit takes the focus and the search opens; a party chosen there is confirmed as if
    // typed, the occasional party "0" goes on to its name.
    void CercaParticipant();
    // CercaParticipant once the focus has settled.
    void DemanaCercaParticipant();
    bool BloquejaClient();
    bool BloquejaProveidor();
    void DesbloquejaClient();
    void DesbloquejaProveidor();
    bool AvisaRiscSuperat(bool parDocumentNou);
    int DonaUltimNumeroSerie(const QString& parSerie);
    void PosaTextObservacionsCliPro(const QString& parText);
    void MostraUsuariDocument(const QString& parUsuari);
    // Whether the shown document may be taken for change (never a partly loaded one).
    bool PotModificarDocument() const;
    // A header field or the grid entered from the footer of a shown document: the document is
    // identified and read again, its party's lock taken (refused: the holder is named and the
    // focus goes to the confirm button) and the credit warned; then it is being changed. False
    // when the field must not be entered.
    bool IniciaModificacioDocument();
    // The party's name, address, locality and tax id read afresh while its document is changed
    // (1 read, 2 the party no longer exists); a changed text marks the document to be saved.
    int RefrescaDadesEmpresaCliPro(const QString& parClient);
    // Every line of a document being changed brought to its (new) party: the article's VAT key
    // for the party, the price of its tariff with the header's discount, profit and commission;
    // then the footer.
    void PortaLiniesAlParticipant();
    // The pending stock rows of the document follow it from parNumeroAnterior to its number now.
    void MouStockPendent(int parNumeroAnterior);

    // --- Saving -------------------------------------------------------------------------------
    // The one save of the window: checks, then the back end stores everything in one transaction;
    // refused or failed, the window keeps the document as it was.
    void GravaDocument();
    // What the receipts of an invoice were last made from (bank as F_REM_BCO: number x 100).
    Money TotalAnterior;
    QString CondicionsAnteriors;
    int BancRemesaAnterior = 0;
    QDate DataFraAnterior;
    int ClientAnterior = 0;
    // The delivery-note number of the lines of a stored invoicing-system-2 invoice.
    int AlbaraFact2 = 0;
    // The stored invoice has been passed to accounting (its F_STATUS 0).
    bool FacturaComptabilitzada = false;
    // Takes the receipt inputs of the document now shown as the ones its receipts come from.
    void PrenDadesRebutsAnteriors();
    // A purchase invoice whose lines are all concept lines (code "0"): it takes a counterpart account.
    bool EsFacturaCompraNomesConceptes() const;

    // --- The two-line buttons: what a click does where ---------------------------------------
    // What the action rules read of the window.
    kdvecl::tKDContextAccio ContextAccio() const;
    void Boto2LinCClick();
    // A sales quotation shown and printed as a pro-forma invoice.
    bool PassatAProforma = false;
    // The user-defined line fields of the document hold values.
    bool HiHaContingutACampsAfegits = false;
    // User-field values the imported lines brought from their origin documents, written into the
    // lines when the document is saved (a row per delivery note on an invoice).
    QList<tKDFilaCampsExtra> ValorsCampsAfegits;
    // The footer's user-defined fields of the lines (button B at the footer).
    void EditaCampsExtraLinies();
    // Button A at the party of an open document: the party read again and every line validated,
    // priced and costed again for it.
    void RecalculaDocument();
    // Button A at the footer of a quotation of an occasional party or a pre-customer.
    void CreaClientDesDePressupost();
    // Button A at the footer of a delivery note with batches: quantities spread over the batches
    // with stock, then saved.
    void RepartLiniesEnPartides();
    // Button A elsewhere: the delivery-note stock layout on or off.
    void CanviaVistaStock();
    // Button B at a discount: the party's discount of the number typed.
    void PosaDescompteNumerat();
    // Button C at a price: VAT added or taken off.
    void CanviaIvaPreu();
    // Button D at a description: the line's underline / bold cycle.
    void CanviaAtributLinia();
    // Button D at a quantity: the size-and-colour grid of the row's article.
    void ObreTallesColors();
    // Button E at the footer of an invoice: the posted mark, with its own right.
    void CanviaComptabilitzada();
    // Button E at a quotation's party or footer: the pro-forma view.
    void CanviaProforma();
    // Line button B at the party of a sales delivery note or invoice: reprinting by range.
    void ObreReimpressioRang();
    // The row's warehouse: its own cell, else the header's.
    int DonaMagatzemFila(int parFila) const;

    // --- Copying and pasting lines --------------------------------------------------------------
    void CopiaLiniesAlPortaretalls();
    void EnganxaLinies();
    // Whether the grid's current row is empty (the number and date of origin aside).
    bool FilaActualBuida() const;
    // Insert would paste: the code column of an empty row, a document the user may change and
    // lines of a known format on the clipboard.
    bool PotEnganxar() const;
    // Enables Insert with its paste hint when it would paste.
    void EstatBotoEnganxar();
    // The paste preview of the last paste (kept for the tests until the next one).
    QPointer<TZ72SgridPegarF> DialegEnganxar;

protected:
    void FormCreate() override;
    void ColocaControls() override;
    void resizeEvent(QResizeEvent* e) override;
    // Lays the five line buttons out in the room left of the function keys.
    void ColocaBotons2Lin();
    int fAmpladaBoto2Lin = 0;
    // Whether the user is a supervisor (overridden by the tests).
    virtual bool EsSupervisor() const;
    // The user's level on a right (overridden by the tests).
    virtual int NivellDretUsuari(int parDret) const;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Shows a refused charge sub-account (overridden by the tests).
    virtual void AvisaSubcompteRefusat();
    // The warning sound of the stock panel.
    virtual void SoAvis();
    // The product's name as the digital levy reads it (overridden by the tests).
    virtual QString NomPrograma() const;
    // The green-dot text of a document language (overridden by the tests).
    virtual QString LlegeixTextPuntVerd(int parIdioma);
    // Shows a message of the language library by id, "%s" replaced by the arguments in order
    // (overridden by the tests).
    virtual void Avisa(int parText, const QStringList& parArguments = {});
    // The buttons of a question: Yes and No (No by default) or OK and Cancel (Cancel by default).
    enum class tBotonsPregunta { SiNo, AcceptarCancellar };
    // Asks a question of the language library, "%s" replaced by the arguments; true on Yes or OK.
    // The caption is the text parTitol (0: the sales caption). Overridden by the tests.
    virtual bool Confirma(int parText, const QStringList& parArguments = {},
                          tBotonsPregunta parBotons = tBotonsPregunta::SiNo, int parTitol = 0);
    // Runs the search of a lookup code over the focused party edit; the search's reply
    // (BuscaF3Triat when a party was chosen and written back). Overridden by the tests.
    virtual qint64 ObreCercaParticipant(int parCodi);
    // Opens the article search on the code cell (overridden by the tests).
    virtual void ObreCercaArticle();
    // The receipts window on the invoice shown (F2 at the footer of a sales invoice).
    virtual void ObreCobramentsFactura(const QString& parSerie, int parNumero, const QDate& parData, int parClient);
    // Shows a statement's failure (overridden by the tests).
    virtual void AvisaError(const QString& parError);
    // The party information window (overridden by the tests).
    virtual void ObreFitxaParticipant(int parTipus, int parNumero);
    // Asks whether the masters a save found missing may be created (overridden by the tests).
    virtual bool ConfirmaMestres(const QStringList& parMestres);
    // The size-and-colour grid, modal; its answers replace parOpcions on OK (overridden by the tests).
    virtual int MostraTallesColors(tZ72Opcions& parOpcions);
    // Asked before each step of making a customer of a quotation's party (the tests stop one).
    virtual bool PotFerPasConversio(tKDPasConversio parPas);
    // Shows the paste preview modally; true on OK (overridden by the tests).
    virtual bool MostraDialegEnganxar(TZ72SgridPegarF* parDialeg);
    // Seconds a save waits for a row another workstation holds (the tests shorten it).
    virtual int SegonsEsperaGravar() const { return 10; }

private:
    tZ72Edit* CreaEdit(const char* parNom, const QString& parCamp, int parMaxim, int x, int y, int amplada);
    QLabel* CreaLabel(const char* parNom, int parText, const QString& parDefecte, int x, int y, QWidget* parPare = nullptr);
    void AplicaTextsCapcalera(const kdvecl::tKDDisposicioCapcalera& parDisposicio);
    void ColocaPanell();
    void ColocaPeu();
    void PosicioPerControl(QObject* parControl);
    tZ72Edit* EditDeCamp(const QString& parCamp) const;
    bool ComprovaStock(bool& parCalQuedarseMateixaColumna);
    bool ContrapartidaKeyDown(int parTecla);
    bool TeclaSobreBotoBarra(int& Key, Qt::KeyboardModifiers Shift);
    void MostraDocumentCarregat(const kdvecl::tKDDocumentCarregat& parDocument);
    bool IniciaDocumentAmbNumeros(const kdvecl::tKDIdentificacio& parIdentificacio);
    QString ClientEnEntrar;
    QString fDadesParticipantAplicades;  // the party text whose terms the header holds

    // The party's record as last loaded (empty: no party).
    tZ72Opcions fParticipant;

    std::unique_ptr<tKDVECL_B> fBackEndDocument;
    std::unique_ptr<kdvecl::tKDLinies> fLiniesReixa;
    std::unique_ptr<kdvecl::tKDTaulaImportades> fTaulaImportades;
    std::unique_ptr<kdvecl::tKDMotorLinies> fMotorLinies;
    bool fStockPendent = false;
    bool fCanviantTipus = false;
    bool fCreat = false;
    bool fSortintCapcalera = false;
    bool fIniciantModificacio = false;
    // Delete at a header field or the footer: the shown document goes (an invoice only as the
    // last of its series, its delivery-note lines given back first when the user says so).
    void EsborraDocumentMostrat();
    // Line button C: the document's VAT, surcharge and withholding rates.
    void ObreCanviTipus();
    // Line button E on a description: the comment block around the row as one text.
    void ObreEditorComentari(int parFila);
    // Line button D: the treatment of delivery notes.
    void ObreTractamentAlbarans();
    // The generation of documents from templates (button A on the templates tab of an empty window).
    void ObreGeneracioDocuments();
    // The tests of the three editors call them directly.
    friend class TKDVECLEinesProva;
    friend class TKDVECL5F;
};

// The window variables of the two sides.
extern TKDVECL* KDVECLVendes;
extern TKDVECL* KDVECLCompres;
