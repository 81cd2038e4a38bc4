#pragma once
// The keyboard sale window: one open sale document at a time, header above (table, waiter and
// persons in the restaurant; customer, salesman and series in retail), the line grid in the
// middle, the footer with the totals below it, the amount display at the top right and the
// button bar. All document work goes through the sale document model; the window decides what
// the user sees and may do at each moment (VQ.Operacions.TPV.Posicions.h).
#include "VQ.Informes.TPVFXF_B.h"
#include "VQ.Operacions.TPC.h"
#include "VQ.Operacions.TPV.Posicions.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Finestres.FillaMDI.h"
#include "Z72.Util.Exception.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class tZ72Boto2Lin;
class tZ72StringGrid;
class tVQReixaTPVGrid;
class tVQPeuTPVEtiquetes;
class tVQDisplayEtiqueta;

#include "VQ.Defs.DretsAcces.h"  // OperacioTPV (50002)
inline constexpr int OperacioCobramentTPV = 50004;

// What the posting of sales offers the sale windows: marking a document billed or paid and
// posting its payments. Without them the windows say that billing and collecting are not
// available and never charge a payment they could not post.
struct tTPVPagament {
    Money Import;  // as typed, in the method's currency
    QString Codi;
    int Remesa = 0;
    QString Autoritzacio;
};
struct tHooksVendaTPV {
    // Marks the document paid (table, persons) and posts the two payments, rounding and pending.
    // False, with the reason, when nothing was posted.
    std::function<bool(tVQTPC_Dades& parModel, int parTaula, int parPersones, const tTPVPagament& p1,
                       const tTPVPagament& p2, Money parArrodoniment, Money parPendent, QString& parError)>
        PassaACobrat;
    // Parks the document as billed (an invoice printed without payments).
    std::function<bool(tVQTPC_Dades& parModel, int parTaula, int parPersones, QString& parError)> PassaAFacturat;
    // Delivers a delivery note: posts it and stores it paid (it is collected on the customer's account).
    std::function<bool(tVQTPC_Dades& parModel, int parTaula, int parPersones, QString& parError)> PassaAlbaraAEntregat;
};
tHooksVendaTPV& HooksVendaTPV();
// The hooks on the sale document's own posting (what HooksVendaTPV starts with).
tHooksVendaTPV HooksVendaTPVPerDefecte();
// A step of a sale window that failed with parError (a posting, a collection): when it met the
// closed connection of the session, the failure is raised (Exception with parError) for the
// program's handler, which asks once whether to connect again and then gives the step again; the
// posting is one transaction, so nothing of it was stored. Otherwise it returns, and the window
// shows parError itself.
void ComprovaConnexioTancada(const QString& parError);
// What a sale window says when asked to collect a document without lines (table parTaula, 0 for
// none): nothing is charged and no sale of 0,00 is posted.
QString TextSenseLiniesACobrar(int parTaula);

class TVQTPV : public tZ72FillaMDIF {
    Q_OBJECT
public:
    TVQTPV(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TVQTPV() override;

    // --- Controls ---
    QLabel* LNumTaulaoClient = nullptr;
    QLineEdit* EditNumeroTaula = nullptr;
    QLineEdit* EditNumeroClient = nullptr;
    QLabel* LCambreroVenedor = nullptr;
    QLineEdit* EditNumeroCambreroVenedor = nullptr;
    QLabel* LPersonesoSerie = nullptr;
    QLineEdit* EditPersones = nullptr;
    QLineEdit* EditSerieFactura = nullptr;
    QLabel* NomTipusDocument = nullptr;
    QLabel* PanelClient = nullptr;
    QLabel* TexteEstatTaula = nullptr;
    QLabel* Display = nullptr;
    tZ72StringGrid* Reixa = nullptr;
    QFrame* PeuReixa = nullptr;
    QLabel* LObservacions = nullptr;
    QLabel* LObservacionsArticle = nullptr;
    tZ72Boto2Lin* Boto2LinE = nullptr;

    tVQTPC_Dades& Dades() { return *fDades; }
    tTPVPosicio Posicio() const { return fPosicioTPV; }
    // The footer label of that name ("ImportTotal", "SumaC", ...), for tests and the model.
    QString TextPeu(const QString& parNom) const;
    int TextBoto2Lin(int parBoto) const;  // 0..4: the text id the focus machine gave it
    // The discount cell of the current row is asking for a general discount percentage.
    bool PreguntantDescompteGeneral() const { return fEstaPreguntantDescompteGeneral; }

    // --- Header ---
    // Validates a table number typed into the table edit (as Enter does); true when accepted.
    bool ValidaTaula(const QString& parText);
    // Joins the document on the screen into the open document of another table (asked first), then shows it.
    bool JuntaAmbTaula(int parTaula, int parNumCap);
    bool ValidaCambrer(const QString& parText);
    void PersonesEnter();
    bool ValidaSerie(const QString& parText);

    // --- Lines ---
    // Types a cell of the grid as the user would (validation by the model); true when accepted.
    bool EscriuCella(int parCol, int parFila, const QString& parText);

    // --- Commands ---
    void PosaPosicio(tTPVPosicio parPosicio);
    void ClickBoto2Lin(int parBoto);  // 0..4 for A..E
    // The footer's layout: one row of totals, or a row per VAT band (the bar's button switches).
    void EstilPeu(tVQTPC_EstilPeu parEstil);
    void BotoFINClick();
    void BotoINTClick();
    void BotoINIClick();
    void BotoSUPClick();
    void BotoINSClick();
    // F4: on the bar the pre-bill of the document shown, elsewhere the point-of-sale reports.
    void BotoF4Click();
    // The pre-bill: the open document printed through TVQTPVFXF with a format of its group.
    void ImprimeixDocumentAparcat();
    // What the window shows of its document, for the pre-bill's options.
    tVQDocumentPreCompte DocumentPreCompte() const;
    // Parks the document with the given state; kitchen tickets of the new lines are printed first.
    bool FerGravaDocument(tEstatDocumentTPV parEstat);
    bool FerCarregaDocumentSegonsTaula(tTPC_BDireccio parDireccio, int parTaula, int parNumCap);
    bool FerCarregaDocumentSegonsID(int parNumCap);
    void PosaTotEnBlanc() override;
    void PosaTotEnBlancIEnfocaCapcalera();
    void PosaNomDocument();
    // The document's language steps to the next one the company names (I_IDIOMA1..6), after the
    // last one to none; the document is parked again with its state.
    void CanviaIdiomaDocument();
    void CanviaColors();
    // Copies the grid's selected rows (every row without a selection); pastes lines copied before.
    void CopiaLinies();
    void PegaLinies();
    // Opens the payment window on the document; true when it was paid.
    bool Cobra();
    // The document-type dialog; true when the document changed.
    bool ObreDialegTipusDocument();
    // The customer window on the document; its modal result (1 or 4 applied, else nothing changed).
    int ObreFinestraClient();
    bool TeBloqueig() { return fBloqueig.HiHaAlgunBloqueig(); }
    // Sections whose articles are weighed as their quantity is typed (reloaded as the lines are
    // entered); the quantity editor of the last row then asks the scale for the weight.
    QStringList LlistaSeccionsPesAutomatic;
    void CarregaLlistaSeccionsPesAutomatic();
    bool CalFerLecturaAutomaticaBascula(const QString& parCodi);

    // Opens the window (or brings it forward); with a table number while it waits for one, that
    // table is validated.
    static void MostraTPV(const QString& parTaula = QString());

    void ObraTaules() override;
    void TancaTaules() override;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    // Asks before lines typed since the last park would be lost.
    bool FormCloseQuery() override;

protected:
    void FormCreate() override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void ColocaControls();
    // Ties the grid's quantity editor to the automatic scale reading.
    void ConnectaLecturaBascula();
    void ConnectaBotons();
    void ReixaObtePropietatsCelda(int parCol, int parRow, struct tZ72GridPropietatsCelda& p);
    bool ReixaValidaCell(int parCol, int parRow, QString& parText, bool parMissatges);
    void MostraTotalsPerIva(tAcumulats& parAcumulats, const tKDPercentatgesIVA& parIvas, bool parGran);
    tTPVEntradaPosicio EntradaPosicio() const;
    void AplicaPosicio(const tTPVSortidaPosicio& parSortida);
    bool Bloqueja();
    bool CarregaDocument(tTPC_BDireccio parDireccio, int parTaula, int parNumCap);
    void MostraDocumentCarregat();
    // Takes the open document's lock; when another holds it the user is told who, and false.
    bool TeBloqueigLliure(int parNumCap, int parTaula);
    static bool ProducteSenseBloqueig();
    void AlliberaBloqueigDocument();
    void AlliberaTaulaSenseComanda();
    // Whether closing now would lose lines typed since the document was parked or loaded.
    bool PerdriaLinies() const;
    // Before the document shown is worked on: its lock held, or taken again with the document as
    // this terminal last left it; false when another terminal holds it, or changed it meanwhile
    // (then shown as stored, and the person told).
    bool ComprovaDocumentLliure();
    // Another terminal changed the document shown while this one held no lock on it: it is shown
    // again as stored, and the person told that what the screen held was not stored.
    void MostraDocumentCanviat();
    // Shows a failure of a step (call it from the catch block); one that met the closed connection
    // is passed on instead to the program's handler, which offers to connect again.
    void MostraError(const Exception& parError);
    void TreuFilesBuidesFinals();
    void AnarALinies();
    void MostraDisplay();
    void PendentsClick();
    void ReimpressioClick();
    void CobraDesDeBarra();
    void NoDisponible(const QString& parQue);
    // Hands the document to the hotel program as a room charge; it becomes a delivery note of the guest.
    void CarregaAHabitacioHotel();
    // End on a delivery note: posted, printed and, for a hotel guest, charged to the room.
    void EntregaAlbara();
    void MostraDadesClient();
    // After a code that did not validate, while its cell is still being edited: the article search
    // (restaurant), or for a scanned bar code the unknown-article warning (retail).
    void BuscaArticleNoValid();
    // F3 on the code column: the article search, then the code picked is validated.
    void BuscaArticleF3();
    // The general discount button: a typed amount becomes a discount line at once; with no amount
    // the discount cell of the row asks for a percentage of the document's total.
    void DescompteGeneralClick();
    // Row parFila becomes the discount line of parPercentatge of the total; false (nothing changed)
    // for a percentage that is not positive.
    bool LiniaDescomptePercentatge(int parFila, int parPercentatge);
    // After a discount line: a new empty row below it takes the cursor in its code cell.
    void SeguentFilaDespresDescompte(int parFila);
    bool fEstaPreguntantDescompteGeneral = false;
    // Whether an article's own description is blank (its lines' description may then be typed),
    // by code. Painting never reads the database: what it lacks is read right after it, then the
    // grid is drawn again.
    QHash<QString, bool> fDescripcioArticleBuida;
    QStringList fDescripcionsPerLlegir;
    bool DescripcioArticleBuida(const QString& parCodi, bool& parBuida);
    void LlegeixDescripcionsPendents();
    int fValidacioArticleCol = -1;
    int fValidacioArticleFil = -1;
    int Missatge(int parId, const QString& parDefecte, const QStringList& parArgs = {}, int parTipus = 2,
                 int parBotons = 4);

    std::unique_ptr<tVQTPC_Dades> fDades;
    std::unique_ptr<tVQReixaTPVGrid> fReixaModel;
    std::unique_ptr<tVQPeuTPVEtiquetes> fPeu;
    std::unique_ptr<tVQDisplayEtiqueta> fDisplay;
    tVQEtiquetaObservacio fObsClient, fObsArticle;
    tZ72BDLock fBloqueig;
    tTPVPosicio fPosicioTPV = epNumeroTaula;
    std::array<int, 5> fTextBotons{};
    bool fSemaforProcessant = false;
    bool fSemaforTractantFIN = false;
    bool fValidantTaula = false;
    tTPVSortidaPosicio fUltimaSortida;
    QString fTaulaInicial;
    bool fRefusatPerBloqueig = false;
    // The sunken lines between the footer's columns.
    std::array<QFrame*, 5> fSeparadorsPeu{};
};

// The open keyboard sale window, null when closed.
extern TVQTPV* VQTPV;

// Procesos > TPV: keyboard users get the keyboard sale window; touch and handheld users the touch
// window, through OnMostraTPVTactil (a message says it is not available while it is unset).
void MostraFinestraTPVSegonsUsuari();
inline std::function<void()> OnMostraTPVTactil;
// F3 on the table field: the live table map (a message says it is not available while it is unset).
inline std::function<void()> OnMostraEstatTaulesTPV;
// F4 outside the button bar: the point-of-sale report group.
inline std::function<void()> OnMostraInformesTPV;
// The user's point-of-sale kind: true for touch or handheld (the user's "U_TIPO_TPV" setting).
bool UsuariTPVTactil();
