#pragma once
// The open sale document of a point-of-sale window (tVQTPC_Dades) and what a window calls on it.
//
// How a sale window drives a document (every call below raises Exception on a database failure,
// having changed nothing; messages go through OnMostraMissatge / OnPreguntaMissatge):
//   load:   r = FerCarregaDocumentSegonsTaulaoClient(tTPCF_Igual, table, -1, 0);
//           r == rcTPC_Carregat -> BloquejaPerDocumentAparcat(continued) (false: drop the document);
//           r == rcTPC_NoCarregat on a table -> PosaTotEnBlanc(), pTaula = table,
//           FerGravaDocument(etOcupat, table, persons) (stored as reserved), SerFEstat(eTPC_Alta),
//           BloquejaPerDocumentAparcat(continued).
//   park:   FerGravaDocument(etOcupat, table, persons) (kitchen tickets of the changes are printed).
//   bill:   an invoice: EstatTaulaCanviatPerAltreTerminal(pTaula) false -> FerGravaDocument(etFacturat,
//           table, persons) posts it, then ImprimirFactura(...).
//   pay:    EstatTaulaCanviatPerAltreTerminal(pTaula) false -> PassarDocumentACobrat(table, persons,
//           &payments) posts the sale, stores it paid and writes the cash rows, receipts and
//           pending amount in one transaction; then print, hotel charge, DesBloquejaPerDocumentAparcat().
//   append: FerGravarAjuntantDocumentsClientVenedor(number, lastLine).
//   join:   Bloqueja2PerDocumentAparcat(destination number) true -> RutinaJuntarTaules(destination
//           table) true -> DesBloqueja2PerDocumentAparcat(), load the destination table.
//   leave:  DesBloquejaPerDocumentAparcat().
#include "KD.Defs.Funcions.Vecl0.h"
#include "VQ.Operacions.TPC.Reixa.h"
#include "VQ.Operacions.TPC_B.h"
#include "Z72.TPV.Calaix.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTimer;
class tZ72BDLock;
class tZ72DadesDeThread;

// The on-screen amount display of a sale window as the engine sees it: two lines, each with a
// right part. The windows implement it on their display frame.
class tVQDisplayTPV {
public:
    virtual ~tVQDisplayTPV() = default;
    virtual QString Linea1() const = 0;
    virtual QString Linea1Dreta() const = 0;
    virtual QString Linea2() const = 0;
    virtual QString Linea2Dreta() const = 0;
    virtual void Mostra(const QString& parLinea1, const QString& parLinea1Dreta, const QString& parLinea2,
                        const QString& parLinea2Dreta) = 0;
};

// A display held in memory: what the engine uses without a window, and what tests read.
class tVQDisplayMemoria : public tVQDisplayTPV {
public:
    QString Linea1() const override { return fTexts[0]; }
    QString Linea1Dreta() const override { return fTexts[1]; }
    QString Linea2() const override { return fTexts[2]; }
    QString Linea2Dreta() const override { return fTexts[3]; }
    void Mostra(const QString& parLinea1, const QString& parLinea1Dreta, const QString& parLinea2,
                const QString& parLinea2Dreta) override
    {
        fTexts[0] = parLinea1;
        fTexts[1] = parLinea1Dreta;
        fTexts[2] = parLinea2;
        fTexts[3] = parLinea2Dreta;
        ++Vegades;
    }
    int Vegades = 0;  // how many times it was written

private:
    QString fTexts[4];
};

enum tTPC_Estat { eTPC_Buit, eTPC_Alta, eTPC_Carregat, eTPC_Rectificat };
enum tEstatVolnikQuelm { eVolnik, eQuelm };
enum tModus {
    moNormalExecucio, moTactilExecucio, moTactilDisseny, moDispositiuMobilHoritzontalExecucio,
    moDispositiuMobilHoritzontalDisseny, moDispositiuMobilVerticalExecucio, moDispositiuMobilVerticalDisseny,
};
enum tVQTPC_EstilPeu { epPeuNormal, epPeuGran, epPeuPlats };
// What a load found.
enum tVQTPC_ResultatCarrega { rcTPC_Carregat, rcTPC_NoCarregat, rcTPC_AltraVenedorCambrer };
// The price level a tariff reads: 4 uses level 1, 5 level 2; 0 for none.
int NivellTarifaTPV(int parTarifa);

// The party and header data of a sale document.
struct tVQTPC_DadesEmp {
    int Numero = 0;  // customer; 0 is the counter customer
    int Idioma = 0;
    QString Empresa, Persona, Domicili, Localitat, NIF;
    Money Dto;  // general discount %
    Money PP;   // prompt-payment discount %
    int Remesa = 0;
    QString FormaPago;
    tTipusDocumentTPV TipusOperacio = etdTPV_Ticket;
    QString SerieFactura;
    void PosaTotEnBlanc(tTipusDocumentTPV parTipusDocument);
};

// A remark label of the sale window (customer's or article's remark): its text and whether it is
// shown in red.
struct tVQEtiquetaObservacio {
    QString Text;
    bool Vermell = false;
};

// The sale document a point-of-sale window has open: party and header data, lines (the rows of
// the window's grid, one column per line attribute), totals, the master rows pricing needs and
// the running mode (restaurant or retail). Database work goes through tVQTPC_B. Main thread only.
class tVQTPC_Dades : public QObject {
public:
    explicit tVQTPC_Dades(QObject* parOwner = nullptr);
    ~tVQTPC_Dades() override;

    // --- Data --------------------------------------------------------------------------------
    tVQTPC_B_DadesDocumentAparcat DocumentAparcat;
    tVQTPC_DadesEmp DadesEmpresa;
    QString pTaula;
    QString pHabitacio;
    int pCliHot = 0;
    QString pMitjaCobrament;
    int pVenedorCambrerDocument = 0;
    int VenedorCambrerEscollit = -1;
    bool VenedorCambrerEscollitPotRectificarAltres = false;
    tKDPercentatgesIVA NIvas{};
    tAcumulats Acumulats;
    tVQTPC_B BackEnd;
    tTPC_Estat ffEstat = eTPC_Buit;
    tModus fModus = moNormalExecucio;
    int fTotalsAjornats = 0;  // see AjornaTotals
    tVQTPC_EstilPeu EstilPeu = epPeuNormal;
    tVQPeuTPV* PeuReixa = nullptr;
    tVQEtiquetaObservacio* LObservacions = nullptr;
    tVQEtiquetaObservacio* LObsArticulo = nullptr;
    tVQReixaTPV* Reixa = nullptr;
    int kColTPVCodi = 0, kColTPVDescripcio = 1, kColTPVUbicacio = 2, kColTPVIVA = 3, kColTPVDTO = 4,
        kColTPVQuantitat = 5, kColTPVPreu = 6, kColTPVImport = 7, kColTPVSeccio = 8, kColTPVImpBen = 9,
        kColTPVImpCom = 10, kColTPVDescripcioAmb_ = 11, kColTPVCodiCompost = 12, kColTPVPreuComponent = 13,
        kColTPVUltim = 13;
    QString BufferEAN;
    bool CodiEANEspecialEntrat = false;
    bool TeBascula = false;
    int LiniaBarrejaTractada = -1;
    QStringList LiniesBarrejaATractar;
    QStringList LlistaCodiCompostBarrejes;  // sorted
    QString CodiSeccioAbansBarreja;
    QStringList LlistaCombinats;  // sorted
    tZ72Opcions CacheCLI, CacheVEN, CacheART, CacheMES_M, CacheMES_Z, CacheMCB;
    tTipusDocumentTPV fTipusDocumentPredefinit = etdTPV_Factura;
    int DesplUltFila = -1;
    QString DesplUltCodi;
    QString DesplPromoExp;
    int QuelmRowCodiRepetit = -1;
    int QuelmRowCodiRepetitBo = -1;
    bool QuelmFetRetroaCodiRep = false;
    QStringList VQLlistaSeccionsELABORACIOCodi, VQLlistaSeccionsELABORACIOFamilia;
    // Zone last used by each waiter: entries "<waiter> <zone>" keyed by the whole waiter number.
    QStringList VQLlistaSessioVenedorZona;
    bool fNO_ExisteixDocumentAnterior = false, fNO_ExisteixDocumentSeguent = false;
    bool ImpressoraTPVActivada = true;
    bool VendaMostrador = false;
    bool fPendentCrearArticleCANON_DIG = false;
    QString fParametresHotel;
    tVQDisplayTPV* Display = nullptr;
    QTimer* TimerDisplay = nullptr;
    bool VenedorPreasignat = false;

    // --- What the window answers -------------------------------------------------------------
    std::function<void(int)> OnPosaTitolPrimersSegons;
    std::function<void()> OnPosaTitols;
    // A message by language text id (with its arguments) for the central message dialog.
    std::function<void(int, const QStringList&)> OnMostraMissatge;
    // A Yes/No question by language text id (No is the default); true for Yes. Unset: No.
    std::function<bool(int, const QStringList&)> OnPreguntaMissatge;
    // The customer's risk window (risk, limit); unset: message 57128 with risk and limit.
    std::function<void(int, Money, Money)> OnMostraRiscClient;
    // The program's customer information window, used when the window sets no risk hook.
    static inline std::function<void(int, Money, Money)> OnMostraRiscClientPerDefecte;
    // The information sound (unknown or repeated code).
    std::function<void()> OnSonaAvis;
    // A weighed-article barcode that carries a parked-document number: the window loads it.
    std::function<void(int)> OnCarregaDocumentAparcat;
    // Runs the point-of-sale print definition to the printer with the options built here; set by the
    // point-of-sale printing library. False when nothing could be printed.
    static inline std::function<bool(tZ72Opcions&)> OnImprimeixDocumentTPV;
    // The keyboard window's footer (VAT columns A to C), drawn by the window from the totals.
    std::function<void(tAcumulats&, const tKDPercentatgesIVA&, bool)> OnMostraTotalsPerIva;

    // --- Life cycle (model) ------------------------------------------------------------------
    void ObraTaules();
    void TancaTaules();
    void PosaTotEnBlanc();
    static tEstatVolnikQuelm EstatVolnikQuelm();
    tEstatDocumentTPV EstatDocument() const { return DocumentAparcat.Capcalera.V_ESTADO; }
    // The state a sale window shows: a counter sale occupies no table, so until it is billed or
    // paid it shows as free (the windows then name it a counter sale), never as an occupied table.
    tEstatDocumentTPV EstatMostrat() const
    {
        const tEstatDocumentTPV e = EstatDocument();
        return VendaMostrador && e != etFacturat && e != etCobrat ? etLliure : e;
    }
    void SerFEstat(tTPC_Estat parValor) { ffEstat = parValor; }
    tTPC_Estat fEstat() const { return ffEstat; }
    tZ72Opcions CacheCLI_VEN() const;

    bool SincronitzaKDCLI(int parNumCli);
    bool SincronitzaKDVEN(int parNumVen);
    bool SincronitzaKDART(const QString& parCodi);
    bool SincronitzaKDMCB(const QString& parCodiMCB);
    bool SincronitzaKDMES_M(int parNumero, const QString& parTipusReg = QStringLiteral("M"));
    bool SincronitzaKDMES_Z(int parNumero, const QString& parTipusReg = QStringLiteral("Z"));
    bool SincronitzaKDCLIKDVEN(int parNumero);

    bool EsLiniaSuplement(int ARow) const;
    bool EsLiniaObservacio(int ARow) const;
    bool EsLiniaArticleCompostBarreja(int ARow) const;
    bool EsLiniaArticleCompostCombinat(int ARow) const;
    bool EsLiniaComponentBarrejaoCombinat(int ARow) const;
    int BuscaLiniaArticleBase(int ARow) const;

    void PosaTitolPrimersSegons(int parRow);
    void PosaTitols();
    void PeuPosaTitols() { PosaTitols(); }
    void BuidaBufferEAN() { BufferEAN.clear(); }

    // --- Line entry and validation -----------------------------------------------------------
    bool MatriuFesValida(tVQReixaTPV* parGrid, int ACol, int ARow, QString& StringAValidar, bool parMostraMissatges);
    static bool DescomposaEAN128(const QString& vCodiEAN, QString& CodiArt, Money& PesArt, Money& PreuArt);
    void CarregaDescripcio(int parFila);
    int IvasEnMatriu() const;
    bool TPVRevisarIvasEnMatriu(const QString& parCodi, bool parMostraError);
    int LiniaCodiArticleRepetit(tVQReixaTPV* parGrid, int parFila, const QString& parCodi) const;
    // Retail: the levy line of the article on row parFila, inserted below it; parFila moves to it.
    void AplicaCanonDigitalSiCal(const QString& parCodi, int& parFila);
    void GestionaLiniesAddicionalsArticleEntrat();
    void SeparaUnitatsPromocio();

    // --- Pricing, tariffs, VAT, document type ------------------------------------------------
    QString VQRetornaNumeroTarifa(bool EsTiquet);
    Money Preu_Unit(bool parModificarGrid, int parFila);
    QString DonaIvaCorresponent(const QString& parA_CODIGO);
    QString DonaIvaCorresponent(const QString& parA_CODIGO, int parA_TIPO_IVA, int parA_SECCION);
    bool EsFacturaAmbSerieTicketsIndividuals();
    tTipusDocumentTPV VQRetornaTipusDocumentSegonsTaulaZonaClient();
    void ActualitzaTipusDocument();
    void RecalculaSegonsCanviTipusDocument(tTipusDocumentTPV parAnteriorTipusDocument);
    void Recalcular_Ives_PreusUnit_Imports_Linies();
    void RecalculaDocument();

    // --- Menus and combinations --------------------------------------------------------------
    void CarregaBarregesiCombinats();
    bool IniciaBarreja(const QString& parCodiArticle);
    bool SeguentSeccioRepetitivaBarreja();
    bool AnteriorSeccioRepetitivaBarreja();
    void CancelaEstatBarreja();
    bool EsSeccioBarrejaRepetitiva() const;
    bool EsSeccioBarrejaAcumulaPreu() const;
    bool IniciaCombinat(const QString& parCodiArticle) const;
    void ExpandeixArticleAmbDescomposicio(const QString& parCodi, Money parQuantitat);
    void ActualitzaQuantitatCombinatoBarreja(int parRowCompost, Money parQuantitatAnterior, Money parQuantitatNova);
    // The menu line a component row belongs to: the nearest row above that is neither a component
    // nor an observation; -1 when none.
    int LiniaMenuDeComponent(int parFila) const;
    // A dish of an accumulating section adds parImport (its unit price times its quantity) to the
    // menu line parFilaMenu, or takes it away with a negative amount. The menu's unit price moves
    // by parImport divided by its quantity, so a menu of several units charges the dish once: what
    // is added and what is later taken away are the same amount.
    void AcumulaPreuAlMenu(int parFilaMenu, Money parImport);
    // A price as the grid shows it: at least the company's price decimals ("12,10").
    QString TextPreu(Money parPreu) const;

    // --- Amounts, totals, footer, margin and commission --------------------------------------
    void PosaImportLinea(tVQReixaTPV* parReixa, int ARow);
    void PeuCalculaTotals(bool LlegitDeFitxer = false);
    void PeuPosaTotals();
    // While a batch of lines goes in (a paste), the footer is worked out once when the last
    // ReprenTotals ends it, not after every accepted cell.
    void AjornaTotals() { ++fTotalsAjornats; }
    void ReprenTotals();
    void PeuPosaTotalsEnBlanc();
    void CalculaBeneficiiComissio(int Fila);
    // The line amounts by section family, as posting hands them to the invoice header.
    void OmpleExplotacio(tExplotacio& parExplotacio) const;
    // The footer label of that name; raises "No hay Control : " + name when the footer lacks it.
    QString BuscaEtiquetaPeu(const QString& parNom) const;

    // --- Courses and waiter zones ------------------------------------------------------------
    int LiniaSeparacioPrimersSegons() const;
    void CanviarPosicioCursorPrimersSegons();
    void CanviarPlatPrimersSegons();
    void VQTPVGuardaZonaASessioVenedorZona(int parVenedor, int parZona);
    int VQTPVLlegeixZonaDeSessioVenedorZona(int nVenedor);
    int VQTPVDonaZonaActiva(const QString& parNumeroTaula, const QString& parNumeroCambrer);

    // --- Print requests, card reference, displays and line actions ----------------------------
    bool ImprimirTicket(Money parImportCobrat, Money parImportCanvi, const QString& parDivisa, const QString& parNomDivisa);
    bool ImprimirFactura(Money parImportCobrat, Money parImportCanvi, const QString& parDivisa,
                         const QString& parNomDivisa);
    bool ImprimirAlbara();
    // The options each print request hands to the print definition (exposed for the reprint paths).
    tZ72Opcions OpcionsImpressio(tTipusDocumentTPV parTipus, Money parImportCobrat, Money parImportCanvi,
                                 const QString& parDivisa, const QString& parNomDivisa);
    QString TexteReferenciaATarja();
    void PintarDisplay(tTIpusMissatgeVisor parTipusMiss, int parFila, Money parCanvi);
    void TimerDisplayTimer();
    void ClickBotoIVAInclos();
    void FerInvitacio(bool parSiNo, int parARow);

    // --- Load, park and lock flows -------------------------------------------------------------
    // Logical locks "cap=<open-document number>" of the loaded document and of a second one.
    std::unique_ptr<tZ72BDLock> Bloqueig, Bloqueig2;
    // Called when the loaded document's lock, lost with the connection, could not be taken again
    // on connecting again, or was but the document had been changed: another terminal opened the
    // document meanwhile. The model then holds no lock on it.
    std::function<void(const QString& parId)> OnBloqueigPerdut;
    // The open document as it was stored when this terminal last loaded or stored it (empty when
    // none): what tells another terminal's changes apart once the lock is taken again.
    tVQTPC_B_DadesDocumentAparcat DocumentGuardat;
    // Whether the stored open document is no longer DocumentGuardat: another terminal changed,
    // billed, paid or removed it since this one last read or wrote it. Raises on a database failure.
    bool DocumentCanviatPerAltreTerminal();
    // Loads the open document of a table (restaurant) or customer, or by number when both are -1,
    // into the model and its grid.
    tVQTPC_ResultatCarrega FerCarregaDocumentSegonsTaulaoClient(tTPC_BDireccio parDireccio, int parNumTaula,
                                                                int parNumClient, int parNumAparcat);
    // Saves the model as an open document in state parNouEstat (etOcupat parks, etFacturat bills
    // an invoice, etCobrat marks it paid), posting it when the state asks for it, and prints the
    // kitchen tickets of the changes. Raises on failure with nothing written.
    void FerGravaDocument(tEstatDocumentTPV parNouEstat, int parNumTaula, int parPersones);
    // Appends the grid's lines to open document parNumeroDocument after line parLinia.
    void FerGravarAjuntantDocumentsClientVenedor(int parNumeroDocument, int parLinia);
    bool BloquejaPerDocumentAparcat(bool& parBloquejatAltraUsuariIContinuar);
    void DesBloquejaPerDocumentAparcat();
    bool Bloqueja2PerDocumentAparcat(int parNumCap);
    void DesBloqueja2PerDocumentAparcat();
    bool EstatTaulaCanviatPerAltreTerminal(const QString& parNumTaula);
    bool TestDataUsuariDinsExercici();
    static bool MultiplesDocumentsObertsTPV(int parNumTaula);
    static bool Client0TeFacturaAparcada(int& parIdCapcalera);
    void MostraInformacioClient();
    // The grid filled from DocumentAparcat (prices with VAT added when the screen shows them so).
    void OmpleReixaDesDeDocument();
    // The grid's rows up to the last non-empty one as stored lines (prices without VAT).
    QList<tVQTPC_B_DadesTPL> LiniesDeReixa();
    // Whether the document's prices on screen include VAT (a ticket, or a tariff with VAT).
    bool PreusAmbIva();

    // --- Payment ------------------------------------------------------------------------------
    // Saves the model as paid (posting the sale) and, with parCobraments, writes the payment's
    // cash rows, receipts and pending amount in the same transaction; then removes the open
    // document unless it is the only one of a restaurant table. Raises on failure, nothing written.
    void PassarDocumentACobrat(int parNumTaula, int parPersones, const tVQTPC_Cobraments* parCobraments = nullptr);

    // --- Joining tables -----------------------------------------------------------------------
    // Moves the loaded document into the open document of table parTaulaDesti. False (after
    // message 57129) when the join failed; nothing is changed then.
    bool RutinaJuntarTaules(int parTaulaDesti);

    // --- Hotel room charge -------------------------------------------------------------------
    bool TraspassaCarrecMarpulMuskeloSiCal(bool& parRecalcular, QString& parNomClient, Money& parDto, bool parImprimint,
                                           bool parOcult);

private:
    QString C(int parCol, int parRow) const;
    void S(int parCol, int parRow, const QString& parText);
    Money M(int parCol, int parRow) const;
    bool EsTiquet() const { return DadesEmpresa.TipusOperacio == etdTPV_Ticket; }
    bool EsLiniaCanon(int parRow) const;
    int Tarifa();
    void MostraMissatge(int parId, const QStringList& parArgs = {});
    // A row's price through its section's unit-price formula (the price as it is without one).
    Money PreuFormulaSeccio(int parFila, const QString& parPreu);
    void SonaAvis();
    // Quantity column: scales, promotions and menu price accumulation for the new quantity.
    void AplicaReglesQuantitat(int ARow, QString& parQuantitat);
    // A dish's attachments in the course move.
    bool EsAnnex(int parRow) const;
    void EsborraFila(int parRow);
    tZ72DadesDeThread* Thread() const;
    bool PreguntaMissatge(int parId, const QStringList& parArgs = {});
};
