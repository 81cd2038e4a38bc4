#pragma once
#include "VQ.Operacions.TPT.Abstracte.h"
#include "VQ.Operacions.TPT.Posicio.h"
#include "VQ.Operacions.TPT.Venda.h"
#include "Z72.Finestres.Dlg.h"

#include <QPointer>

class TVQFrameTPT;

// The touch sale window: a waiter opens a table, adds lines by touch or barcode, parks the
// document (kitchen tickets printed by the engine), bills it and takes a quick cash payment.
class TVQTPT : public TVQTPTA {
    Q_OBJECT
public:
    TVQTPT(QWidget* aOwner, const tZ72Opcions& parOpcions);
    ~TVQTPT() override;

    // Runs the window modally in the run mode, on the table given when not empty.
    static void MostraTPT(tModus parModus, const QString& parNumTaulaaMostrar);
    // The run mode of the logged-in user's point-of-sale kind ("T" touch, "H" handheld
    // landscape, "V" handheld portrait) and the window opened in it.
    static tModus ModusUsuari();
    static void MostraTPTSegonsUsuari();
    // The open touch sale window, if any.
    static TVQTPT* Actiu();
    // Messages of the window (caption: its tag text); tests replace it. Answers the button code.
    static inline std::function<int(const QString& parText, int parTipus, int parBotons)> OnMissatge;
    // Billing and quick payment of a document in place of the engine's posting (tests); each
    // answers true when it posted. Unset: the engine posts.
    static inline std::function<bool(TVQTPT&, tVQTPC_Dades&)> OnFactura;
    static inline std::function<bool(TVQTPT&, tVQTPC_Dades&, const QString& parMitja)> OnCobramentRapid;
    // Posts a collected quick payment in place of the sale document's own posting (raises on failure).
    static inline std::function<void(tVQTPC_Dades&, int, int, const tVQTPC_Cobraments&)> OnPassaACobrat;
    // A quick cash payment collected whose posting failed: kept for the retry.
    struct tCobramentRapid {
        int NumCap = 0;
        Money Import;
        bool Cobrat = false;
        QString Autoritzacio;
    } fCobramentRapid;
    // The search button on the table field: the touch table map, answering the table picked (0
    // none). The program sets it; unset, the button does nothing there.
    static inline std::function<int()> OnMostraTaulesTactil;

    // Frames laid over the document area (customer, searches, reprint, payment...), the top one last.
    QList<QPointer<TVQFrameTPT>> LlistaFrames;
    // Shown over the document area, or over parArea when given (the split bill's side).
    void ObraFrame(TVQFrameTPT* parFrame, QWidget* parArea = nullptr);
    void TancaFrame();
    TVQFrameTPT* FrameActiu() const;
    // The waiter gave his key for the next table (waiters identify by key); cleared with the window.
    bool fCambrerIdentificat = false;
    // Asks the waiter key when waiters identify by key and none was given for this table; false
    // when the waiter gave none.
    bool DemanaClauCambrer();
    // The code a scanner has typed so far on the lines (the article search starts from it).
    QString BufferCodi() const { return fBufferCodi; }
    void SeleccionaMedioCobroEuro();
    // The payment frame over the open document; the split bill of its table.
    void ObreCobrament();
    void DivideixCompte();
    // Runs the split window on the options in place of showing it (tests). Unset: shown modally.
    static inline std::function<void(tZ72Opcions&)> OnDivideixCompte;

    tTPTPosicio fPosicio = epTPT_QUORVANumeroTaula;
    bool fNoRefrescarBoton2Lin = false;
    bool fSemaforProcessant = false;
    bool ActivarAplicarDescuento = false;
    // The user chose to go on with a document whose lock another terminal holds.
    bool fBloquejatAltraUsuariIContinuar = false;
    // The cell being typed into on the keypad (quantity, price or discount of the current row).
    QLineEdit* EditorCella = nullptr;

    void PosaPosicio(tTPTPosicio parPosicio);
    tTPTEntradaPosicio EntradaPosicio() const;
    void PosaTotEnBlanc();
    void PosaTotEnBlancIEnfocaCapcalera();
    // After a payment: the table's next open bill is loaded, or its paid document shown.
    void RecarregaTaulaCobrada(int parTaula);
    // The document's waiter shown as the active one (preassigned panel or occupied document).
    void SeleccionaVenedorCambrer(int parNumero);
    // A waiter touched or taken at start: active on the panel and chosen in the model.
    void EscullVenedor(int parNumero);
    void SeleccionaMedioCobro(const QString& parCodi);
    bool ClickFetAArticle(const QString& parCodi);
    // A touch on a panel: the cell index on the page.
    void TocaSeccio(int parCella);
    void TocaArticle(int parCella);
    void TocaVenedor(int parCella);
    // OK on the table field: opens the table typed.
    bool ValidaTaula();
    // The table typed is checked against the floor plan: on it, or no plan drawn, it is taken;
    // missing from the plan there is, the waiter is asked whether to refuse it (Yes refuses).
    bool AcceptaTaulaSegonsPlanol(int parTaula);
    // BUS on the table field: the touch table map; a table picked is taken as OK takes it. With
    // no floor plan the waiter is told to type the number (or to draw the plan).
    void MostraTaulesTactil();
    // OK on the persons field with the table field blank: a ticket without a table.
    bool IniciaTiquetSenseTaula();
    // Another table typed over a shown document: a free one takes the document, an occupied one
    // is joined (after asking), a reserved, billed or paid one is refused.
    bool CanviaTaula(int parTaula);
    // The keypad types into the quantity, price or discount cell of the current row; OK has the
    // sale document validate it, SALIR gives it up.
    bool EditaCella(int parColumna, tTPTPosicio parPosicio);
    // The description cell of the current row opened for a typed text; its quantity becomes "0".
    bool EditaDescripcio();
    // A row with neither an article code nor a text.
    bool FilaSenseCodiNiText(int parFila) const;
    bool AcceptaEditor();
    void TancaEditor();
    bool EditorObert() const;
    // Discount line: appended awaiting its percentage (typed in the price cell), then applied as
    // that share of the document's total (at most 100 %). False when nothing was applied.
    void AfegeixLiniaDescompte();
    bool AplicaDescompte();
    // FIN's quick payment: the total in cash through the payment router, then posted. False when
    // not collected, or collected and not posted (the collection is kept for FIN again).
    bool CobramentRapid(int parTaula, int parPersones, Money parTotal);
    // The room charge: the hotel program takes the document's amount; the document becomes a
    // delivery note of the hotel's. False when the hotel program did not take it.
    bool CarrecHabitacio();
    // Counter sale: the first article touched or scanned starts a ticket without a table.
    bool IniciaVendaMostrador();
    // The document's language steps to the next configured one (I_IDIOMA1..6), then none; stored.
    void CanviaIdiomaDocument();
    // FIN on a delivery note: stored as paid and printed (a room's charge goes to the hotel too).
    void FinalitzaAlbara();
    // ANT/SIG over the open documents of the table in the table field.
    bool NavegaDocuments(tTPC_BDireccio parDireccio);
    // Actions behind the bottom buttons.
    void AccioOK();
    void AccioSALIR();
    // With nothing typed in the table and persons fields and no document, the cancel button closes
    // the window and carries its caption; otherwise its cross clears what is typed.
    bool SalirTancaFinestra() const;
    void PosaRotulBotoSalir();
    void AccioFIN();
    // A document without lines is not collected nor billed: the waiter is told there is nothing
    // to charge (true then).
    bool RefusaSenseLinies();
    void AccioINI();
    void AccioANT();
    void AccioSIG();
    // A barcode (or code) typed by a scanner while a document is open.
    bool EntraCodi(const QString& parCodi);
    int Missatge(const QString& parText, int parTipus = 0, int parBotons = 0x4);
    // Shows a step's failure (call it from the catch block). One that met the closed connection of
    // the session is passed on instead to the program's handler, which asks once whether to connect
    // again and then gives the step again: the client's own words never reach the waiter.
    void MostraError(const std::exception& parError, int parTipus = mtError);
    // The same for a failure known by its text (a step that answers its error rather than raising it).
    void MostraError(const QString& parText, int parTipus = mtError);
    int MissatgeId(int parId, int parTipus = 0) { return Missatge(T(parId), parTipus); }
    bool HiHaDocument() const { return Dades && Dades->fEstat() != eTPC_Buit; }
    void BotoExtraClick(tZ72Boto2LinTPT* parBoto) override { BotoClick(parBoto); }
    int BotonsMenuArticles() const override;
    // The section with that code becomes the active one; its articles are shown.
    void SeleccionaSeccio(const QString& parCodi);
    // The articles panel follows the menu being entered (its current section), or goes back to
    // the section shown before the menu began once it is done.
    void MostraSeccioMenu();
    // The section whose observations suit the dish of row parFila (the line itself or the dish
    // above it): the dish's own section when it has observations, else the first section of
    // observations only, else the dish's own section. Nothing for a row with no dish above.
    void MostraSeccioObservacionsLinia(int parFila);
    // Observations and supplements on: the section shown now is remembered (it comes back when
    // they go off) and those of the selected line are shown.
    void MostraObservacionsLinia();

protected:
    void FormCreate() override;
    void BotoClick(tZ72BotoTPT* parBoto) override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    bool event(QEvent* e) override;

private:
    void AccioProces(int parTag);
    void TeclaNumerica(tZ72BotoTPT* parBoto);
    void RefrescaDisplay();
    QString fBufferCodi;
    int fSeccioAbansMenu = -1;
    bool fProgramaHotel = false;  // a hotel program takes room charges on this workstation
    bool fCaixoAmbBackOffice = false;  // the cash machine of this workstation has its own processes
    bool eventFilter(QObject* parObjecte, QEvent* parEvent) override;
    static inline QPointer<TVQTPT> fActiu;
};
