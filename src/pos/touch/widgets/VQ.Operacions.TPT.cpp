// The touch sale window: its making, the focus positions, clearing, waiters and payment methods, the
// document's language and the counter sale.
#include "VQ.Operacions.TPT.h"

#include "VQ.Operacions.TPT.Intern.h"

using namespace VQTPTIntern;

TVQTPT::TVQTPT(QWidget* aOwner, const tZ72Opcions& parOpcions) : TVQTPTA(aOwner, 50002, parOpcions)
{
    // The same right that MostraTPTSegonsUsuari checks before it opens the window.
    TagDretAccesFinestra = 50002;
}

// An exception leaving a destructor would end the program, so a failed release of the table is
// swallowed here, while PosaTotEnBlanc shows it.
TVQTPT::~TVQTPT()
{
    tZ72TeclatVirtualF::MostraTeclatVirtual(tvNo);
    // A new table left without lines is free again, and the document's lock goes.
    try {
        if (Dades && Reixa)
            tpt::Deixa(*Dades);
    } catch (const std::exception&) {
    }
    // Cleared only if it still points here, so that a window registered later stays registered.
    if (fActiu == this)
        fActiu = nullptr;
}

// The window whose FormCreate ran last, or null once that window has been destroyed. It belongs to
// itself and goes when it closes, so the pointer is not to be kept.
TVQTPT* TVQTPT::Actiu()
{
    return fActiu;
}

// Opens the window and returns when it is closed. tRestaura puts ModusTPT back to moTactilExecucio
// on leaving, even by an exception; it does not bring back an earlier value.
void TVQTPT::MostraTPT(tModus parModus, const QString& parNumTaulaaMostrar)
{
    struct tRestaura {
        ~tRestaura() { ModusTPT = moTactilExecucio; }
    } restaura;
    // Set before the window is made, so that its construction and FormCreate already run in this
    // mode.
    ModusTPT = parModus;
    tZ72Opcions opcions;
    auto* f = new TVQTPT(QApplication::activeWindow(), opcions);
    // The window deletes itself on closing, so f must not be used after exec.
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->ExecutaFormCreate();
    // The OK is posted as an event and not called, so it is handled in the event loop, where
    // event() turns it into AccioOK. Since setText does not emit textEdited, a table of three
    // digits does not move the focus to the persons field.
    if (!parNumTaulaaMostrar.trimmed().isEmpty()) {
        f->EditNumeroTaula->setText(parNumTaulaaMostrar.trimmed());
        QCoreApplication::postEvent(f, new QEvent(QEvent::Type(QEvent::User + kMissatgeBoto)));
    }
    // Full screen and modal: exec shows it, so its modality takes effect.
    f->setWindowState(Qt::WindowFullScreen);
    f->exec();
}

// Chooses the layout from the user's U_TIPTPV, ignoring spaces and case: H horizontal, V vertical,
// anything else the touch screen. Without the global object or its main thread the value is empty,
// which also gives the touch screen.
tModus TVQTPT::ModusUsuari()
{
    const QString tipus = ExisteixGLOB() && GLOB().ThreadPrincipal
                              ? GLOB().ThreadPrincipal->ValorUSU(QStringLiteral("U_TIPTPV")).toString().trimmed().toUpper()
                              : QString();
    if (tipus == QLatin1String("H"))
        return moDispositiuMobilHoritzontalExecucio;
    if (tipus == QLatin1String("V"))
        return moDispositiuMobilVerticalExecucio;
    return moTactilExecucio;
}

// The right is checked first, so a user without it gets no window at all.
void TVQTPT::MostraTPTSegonsUsuari()
{
    if (!ComprovaDretOperacio(50002))
        return;
    MostraTPT(ModusUsuari(), QString());
}

// Joins the window to its model: touches and edits go to the handlers, and the model's messages,
// questions and beeps come back through callbacks. The base class goes first, because the panels,
// the grid and Dades are used from here on. It ends with a blank screen and a posted event for the
// checks that may close the window.
void TVQTPT::FormCreate()
{
    TVQTPTA::FormCreate();
    fActiu = this;
    // The connection was lost and, meanwhile, another terminal opened the table shown: the screen
    // is blanked as it stands (a new table's document, now the other terminal's, is not deleted)
    // and nothing of it is written over that terminal's lines.
    Dades->OnBloqueigPerdut = [this](const QString&) {
        // Read before the screen is blanked, which empties the document that holds the number.
        const QString taula = QString::number(Dades->DocumentAparcat.Capcalera.V_MESA);
        // The state has to be empty before blanking, because PosaTotEnBlanc calls tpt::Deixa, the
        // step that frees a new table.
        Dades->SerFEstat(eTPC_Buit);
        PosaTotEnBlancIEnfocaCapcalera();
        Missatge(QStringLiteral("Se perdió la conexión con el servidor de datos y, mientras tanto, la mesa %1 se ha "
                                "abierto en otro terminal: lo que no estaba guardado en esta pantalla no se ha "
                                "guardado. Vuelva a abrir la mesa.")
                     .arg(taula),
                 mtWarning);
    };
    fProgramaHotel = ExisteixProgramaHotel();
    // The cash machine is looked up once; it starts when it is first used.
    fCaixoAmbBackOffice = tpt::CaixoAmbBackOffice();
    EditPersones->installEventFilter(this);
    connect(PanelSecciones, &tTPTPaintBox::Tocat, this, &TVQTPT::TocaSeccio);
    connect(PanelArticulos, &tTPTPaintBox::Tocat, this, &TVQTPT::TocaArticle);
    connect(PanelVendedores, &tTPTPaintBox::Tocat, this, &TVQTPT::TocaVenedor);
    // Runs on typing only, not on setText. The third character moves on to the persons: 12 stays
    // in the field, 125 leaves it.
    connect(EditNumeroTaula, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.size() >= 3) {
            EditPersones->setFocus();
            PosaPosicio(epTPT_QUORVAPersones);
        }
    });
    for (QLineEdit* e : {EditNumeroTaula, EditPersones})
        connect(e, &QLineEdit::textChanged, this, [this] { PosaRotulBotoSalir(); });
    connect(EditNumeroTaula, &QLineEdit::returnPressed, this, [this] { AccioOK(); });
    connect(EditPersones, &QLineEdit::returnPressed, this, [this] { AccioOK(); });
    // Moving to another line changes which buttons apply, but only the plain grid position is
    // worked out again; while a quantity or a price is being typed, the position stays as it is.
    connect(Reixa, &QTableWidget::currentCellChanged, this, [this](int fila) {
        if (HiHaDocument() && fPosicio == epTPTReixa && fila >= 0)
            PosaPosicio(epTPTReixa);
        ActualitzaPrimersiSegonsPlats(fila);
    });
    // Unlike a change of row, a press brings the focus to the grid from whatever position it was
    // in, as long as the document is not collected.
    connect(Reixa, &QTableWidget::cellPressed, this, [this] {
        if (HiHaDocument() && Dades->EstatDocument() != etCobrat)
            PosaPosicio(epTPTReixa);
    });
    // The place touched is told by the footer's separators. In the course style a touch to the
    // right of the second one returns to the normal footer and one elsewhere switches between
    // first and second courses; in the other styles only a touch to the right of the third has an
    // effect, opening the course style.
    connect(PeuReixa, &tTPTPeu::Tocat, this, [this](int x) {
        if (!Reixa->isEnabled())
            return;
        if (Dades->EstilPeu == epPeuPlats && PeuReixa->Separadors.size() >= 2 && x > PeuReixa->Separadors[1]) {
            Dades->EstilPeu = epPeuNormal;
            AdaptaPeuReixaSegonsEstilPeu();
        } else if (Dades->EstilPeu != epPeuPlats && PeuReixa->Separadors.size() > 2 && x > PeuReixa->Separadors[2]) {
            Dades->EstilPeu = epPeuPlats;
            AdaptaPeuReixaSegonsEstilPeu();
        } else if (Dades->EstilPeu == epPeuPlats) {
            Dades->CanviarPosicioCursorPrimersSegons();
            ActualitzaPrimersiSegonsPlats(Reixa->currentRow());
        }
    });
    // The model gives a text number and its arguments. Each arg() fills the lowest numbered place
    // still open in the text, so the order of the list matters.
    Dades->OnMostraMissatge = [this](int id, const QStringList& args) {
        QString t = T(id);
        for (const QString& a : args)
            t = t.arg(a);
        Missatge(t);
    };
    // Only Yes counts as agreement; an answer other than that is false for the model.
    Dades->OnPreguntaMissatge = [this](int id, const QStringList& args) {
        QString t = T(id);
        for (const QString& a : args)
            t = t.arg(a);
        return Missatge(t, mtConfirmation, mbYes | mbNo) == mrYes;
    };
    Dades->OnSonaAvis = [] { QApplication::beep(); };
    for (tZ72BotoTPT* b : {BotoAceptar, BotoSalir, BotoSeguentReg, BotoFIN, BotoAnteriorReg, BotoBuscar, BotoINI})
        b->Tag2 = -1;
    PosaTotEnBlanc();
    PosaPosicio(epTPT_QUORVANumeroTaula);
    // Posted, so that the first messages and a possible reject() come when the window is already
    // running its event loop.
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(QEvent::User + kMissatgeInicial)));
}

// Single way out for the window's messages: with OnMissatge set, that function answers in place of
// the dialog and its result is taken as the button pressed.
int TVQTPT::Missatge(const QString& parText, int parTipus, int parBotons)
{
    if (OnMissatge)
        return OnMissatge(parText, parTipus, parBotons);
    return MostraMissatge(parText, parTipus, parBotons, 0, T(55461), parBotons == (mbYes | mbNo) ? 2 : 1);
}

// To be called only from inside a catch: when the session's connection is closed, the bare throw
// passes on the exception being handled, and with none in hand it would end the program. Otherwise
// the text is shown, read as UTF-8 when the exception is not of the program's own class.
void TVQTPT::MostraError(const std::exception& parError, int parTipus)
{
    if (ConnexioSessioTancada())
        throw;
    const auto* propia = dynamic_cast<const Exception*>(&parError);
    Missatge(propia ? propia->message() : QString::fromUtf8(parError.what()), parTipus);
}

void TVQTPT::MostraError(const QString& parText, int parTipus)
{
    ComprovaConnexioTancada(parText);
    Missatge(parText, parTipus);
}

// Handles the two events the window posts to itself: the checks of the start and the OK for a
// table given from outside. The rest goes to the base class.
bool TVQTPT::event(QEvent* e)
{
    if (e->type() == QEvent::Type(QEvent::User + kMissatgeInicial)) {
        // Every list starts and ends with its marker: two entries mean an empty list.
        if (Llistes.VenedorsCodi.size() <= 2) {
            // Nothing can be sold without waiters, so the window closes after the message.
            MissatgeId(55459);
            reject();
        } else {
            // A company without articles yet (a new one) is told so, and the window stays open:
            // its tables, waiters and cash work without them.
            if (Llistes.ArticlesCodi.size() == 2)
                MissatgeId(55460);
            // A waiter may be marked in the panel while the model has none yet; he is then chosen
            // properly. When the key dialog is required this is left out, since the waiter must
            // identify himself.
            if (IndexVenedorActiu > 0 && Dades->VenedorCambrerEscollit < 0 && !CalMostrarFinestraPSW)
                EscullVenedor(Llistes.VenedorsCodi.value(IndexVenedorActiu).toInt());
        }
        return true;
    }
    if (e->type() == QEvent::Type(QEvent::User + kMissatgeBoto)) {
        AccioOK();
        return true;
    }
    return TVQTPTA::event(e);
}

// --- Focus positions -------------------------------------------------------------------------

tTPTEntradaPosicio TVQTPT::EntradaPosicio() const
{
    // Gathers in one structure the state that CalculaPosicio receives: document, rights, current
    // line, editor, modes and settings. It only reads, so it can be called as often as the focus
    // changes.
    tTPTEntradaPosicio e;
    tVQTPC_Dades& m = *Dades;
    auto* self = const_cast<TVQTPT*>(this);
    e.P = fPosicio;
    e.DocumentObert = HiHaDocument();
    // Without a document the state is given as free, whatever the model still holds.
    e.D = e.DocumentObert ? m.EstatDocument() : etLliure;
    e.E = m.fEstat();
    e.T = m.DadesEmpresa.TipusOperacio;
    e.DretModificar = self->TeDretModificar();
    e.DretAlta = self->TeDretAlta();
    // The cash-movements button follows the declared right of the movements (51049), as on the
    // keyboard window.
    e.Dret50010 = Dret(51049);
    e.Dret50014 = Dret(50014);
    e.Dret51096 = Dret(51096);
    // The reprint button follows the reprint's own right, as on the keyboard window.
    e.Dret50015 = Dret(51097);
    e.VendaMostrador = m.VendaMostrador;
    e.ReixaBuida = Reixa->EstaReixaBuida();
    e.ReixaNomesUnaFilaBuida = Reixa->rowCount() <= 1 && e.ReixaBuida;
    // With no current row the first one is described, so the cell readings below do not get -1.
    e.Fila = std::max(0, Reixa->currentRow());
    e.NumFiles = Reixa->rowCount();
    e.Codi = Reixa->fGetCells(Cols.Codi, e.Fila).trimmed();
    e.Descripcio = Reixa->fGetCells(Cols.Descripcio, e.Fila);
    // The last row has no next one, and the range is checked before the cell is read.
    e.FilaSeguentTeCodiNoSuplement = e.Fila + 1 < e.NumFiles && !Reixa->fGetCells(Cols.Codi, e.Fila + 1).trimmed().isEmpty() &&
                                     !m.EsLiniaSuplement(e.Fila + 1);
    e.EsObservacio = m.EsLiniaObservacio(e.Fila);
    e.EsSuplement = m.EsLiniaSuplement(e.Fila);
    e.EsComponent = m.EsLiniaComponentBarrejaoCombinat(e.Fila);
    e.Quantitat = Reixa->fGetCells(Cols.Quantitat, e.Fila);
    e.CellaDescompte = Reixa->fGetCells(Cols.DTO, e.Fila);
    e.EditorObert = EditorObert();
    e.MostrantObservacions = fTPTMostrantObservacionsiSuplements;
    e.LiniaBarrejaEnCurs = m.LiniaBarrejaTractada > 0;
    e.LiniesBarrejaPendents = !m.LiniesBarrejaATractar.isEmpty();
    e.VenedorActiu = IndexVenedorActiu > 0;
    e.ActivarAplicarDescuento = ActivarAplicarDescuento;
    e.TeBascula = m.TeBascula;
    e.HaObertMarpul = fProgramaHotel;
    e.MostrantColumnaDescompte = fMostrantColumnaDescompte;
    e.TaulaNoBuida = !EditNumeroTaula->text().trimmed().isEmpty();
    e.NoDocumentAnterior = m.fNO_ExisteixDocumentAnterior;
    e.NoDocumentSeguent = m.fNO_ExisteixDocumentSeguent;
    // A screen 1024 wide counts as narrow, one of 1280 does not.
    e.MonitorEstret = MidaPantallaTPT().width() < 1025;
    e.Idioma = m.DadesEmpresa.Idioma;
    e.MultiIdioma = ValorIni("I_IDIOMAS") == QLatin1String("S");
    // Empty names are added too, so that the name of language k stays at place k - 1.
    for (int k = 1; k <= 6; ++k)
        e.NomsIdiomes << ValorIni(QStringLiteral("I_IDIOMA%1").arg(k).toLatin1().constData());
    e.Modus = m.fModus;
    // In the order of the buttons, because PosaPosicio applies the answers by place. The tags are
    // the current ones, so a button already turned into its undo is passed as such.
    for (const tZ72Boto2LinTPT* b : BotonsExtraPanelProcessos)
        e.TagsBotonsExtra << QString::number(b->Tag);
    e.CaixoAmbBackOffice = fCaixoAmbBackOffice;
    e.BasculaAmbTara = tpt::BasculaAmbTara();
    e.I_PRG_IMPC = ValorIni("I_PRG_IMPC");
    e.I_PRG_DTOG = ValorIni("I_PRG_DTOG");
    e.I_PRG_DTO = ValorIni("I_PRG_DTO");
    e.I_CAMB_PRE = ValorIni("I_CAMB_PRE");
    e.I_REC_FACT = ValorIni("I_REC_FACT");
    return e;
}

// Sets the focus position and, from it, what is enabled and what the buttons show. Callers also
// pass the current fPosicio to refresh the screen after a change in the document, the waiter or
// the menu.
void TVQTPT::PosaPosicio(tTPTPosicio parPosicio)
{
    fPosicio = parPosicio;
    // The discount can be applied only from the price cell. It is dropped before EntradaPosicio is
    // called, because the snapshot includes it.
    if (parPosicio != epTPTReixaPreu)
        ActivarAplicarDescuento = false;
    const tTPTSortidaPosicio s = CalculaPosicio(EntradaPosicio());
    PanelArticulos->setEnabled(s.PanelArticles);
    PanelSecciones->setEnabled(s.PanelSeccions);
    PanelVendedores->setEnabled(s.PanelVenedors);
    EditNumeroTaula->setEnabled(s.EditTaula);
    EditPersones->setEnabled(s.EditPersones);
    // The number buttons are gone through only when the keypad's state changes, not at every move.
    if (PanelNumeros->isEnabled() != s.Teclat) {
        PanelNumeros->setEnabled(s.Teclat);
        for (tZ72BotoTPT* b : BotonsNumeros)
            b->setEnabled(s.Teclat);
    }
    Reixa->setEnabled(s.Reixa);
    // Choosing row 0 fires currentCellChanged, which can call this method again for the plain grid
    // position. The second call finds a current row and chooses none, so it goes no deeper.
    if (s.Reixa && parPosicio >= epTPTReixa && parPosicio <= epTPTReixaPreu) {
        if (Reixa->currentRow() < 0 && Reixa->rowCount() > 0)
            Reixa->setCurrentCell(0, Cols.Codi);
    } else {
        Reixa->clearSelection();
    }
    // The answers come by place, so this order is tied to that of s.Botons; swapping two would
    // give each the other's image and state.
    tZ72BotoTPT* const botons[7] = {BotoAnteriorReg, BotoSeguentReg, BotoBuscar, BotoSalir, BotoINI, BotoFIN, BotoAceptar};
    for (int k = 0; k < 7; ++k) {
        PosaImatgeABoto(botons[k], tImatgeBotonsTPT(s.Botons[k].Imatge));
        botons[k]->setEnabled(s.Botons[k].Enabled);
    }
    // Skipped while TocaArticle is adding a line; it calls here again with the flag lowered.
    if (!fNoRefrescarBoton2Lin) {
        tZ72Boto2LinTPT* const processos[4] = {Boto2LinA, Boto2LinB, Boto2LinC, Boto2LinD};
        for (int k = 0; k < 4; ++k) {
            // The tag is also the number of the button's text, used when no caption of its own is
            // given.
            processos[k]->Tag = s.Processos[k].Imatge;
            processos[k]->SetCaption2Lin(s.Processos[k].Caption.isEmpty() ? T(s.Processos[k].Imatge)
                                                                          : s.Processos[k].Caption);
            processos[k]->setEnabled(s.Processos[k].Enabled);
        }
        for (int k = 0; k < BotonsExtraPanelProcessos.size() && k < s.Extres.size(); ++k) {
            tZ72Boto2LinTPT* b = BotonsExtraPanelProcessos[k];
            // The on-the-house button turns into its undo (caption and tag) while it is on.
            if (b->Tag != s.Extres[k].Imatge) {
                b->Tag = s.Extres[k].Imatge;
                b->SetCaption2Lin(T(b->Tag));
            }
            b->setEnabled(s.Extres[k].Enabled);
        }
    }
    PosaRotulBotoSalir();
    CanviaColors();
}

// --- Blanks, waiters, payment methods --------------------------------------------------------

void TVQTPT::PosaTotEnBlanc()
{
    // The editor goes first, because the rows it stands on are removed below.
    TancaEditor();
    // The table of a new document without lines is free again; the document's lock goes.
    try {
        tpt::Deixa(*Dades);
    } catch (const std::exception& e) {
        // The error is shown and the blanking goes on, so the screen does not keep a document that
        // was being left.
        MostraError(e);
    }
    // From here the document is forgotten, which is why tpt::Deixa had to come before: it still
    // needs to know which table to free.
    fBloquejatAltraUsuariIContinuar = false;
    fCambrerIdentificat = false;
    Dades->CancelaEstatBarreja();
    Dades->PosaTotEnBlanc();
    Dades->SerFEstat(eTPC_Buit);
    Dades->DocumentAparcat.Linies.clear();
    EditNumeroTaula->clear();
    EditPersones->clear();
    // Going through zero rows drops all the cells, and the single row added is left empty for the
    // first line.
    Reixa->setRowCount(0);
    Reixa->setRowCount(1);
    Reixa->setCurrentCell(0, Cols.Codi);
    CanviaColors();
    PosaNomDocument();
    // A preassigned waiter stays for the next document; otherwise -1 leaves none chosen. It comes
    // after the state is emptied, because the method called looks at whether a document is open.
    SeleccionaVenedorCambrer(DatosConfiguracion.DatosPanelVendedores().VenedorPreassignat ? Dades->VenedorCambrerEscollit : -1);
    SetTPTMostrantObservacionsiSuplements(false);
    ActivarAplicarDescuento = false;
    RefrescaDisplay();
}

// A counter sale has no table to type, so the focus goes to the buttons; otherwise it waits for a
// table number.
void TVQTPT::PosaTotEnBlancIEnfocaCapcalera()
{
    PosaTotEnBlanc();
    if (Dades->VendaMostrador) {
        PosaPosicio(epTPTBotons);
        setFocus();
    } else {
        PosaPosicio(epTPT_QUORVANumeroTaula);
        EditNumeroTaula->setFocus();
    }
}

// With a preassigned waiter or an occupied table, the given waiter is made current if he is in the
// list and is not so already. In the other cases the number is ignored and the choice is cleared,
// together with the cached waiter record.
void TVQTPT::SeleccionaVenedorCambrer(int parNumero)
{
    const bool ocupat = HiHaDocument() && Dades->EstatDocument() == etOcupat;
    if (DatosConfiguracion.DatosPanelVendedores().VenedorPreassignat || ocupat) {
        const int k = Llistes.VenedorsCodi.indexOf(QString::number(parNumero), 1);
        if (parNumero >= 0 && k > 0 && k < Llistes.VenedorsCodi.size() - 1 && k != IndexVenedorActiu)
            EscullVenedor(parNumero);
    } else {
        IndexVenedorActiu = -1;
        Dades->VenedorCambrerEscollit = -1;
        Dades->CacheVEN.Clear();
    }
    PanelVendedores->update();
}

// Makes a waiter current in the panel and in the model at once. The search starts at 1 and refuses
// the last place, as both ends hold markers; a number not found changes nothing.
void TVQTPT::EscullVenedor(int parNumero)
{
    const int k = Llistes.VenedorsCodi.indexOf(QString::number(parNumero), 1);
    if (k <= 0 || k >= Llistes.VenedorsCodi.size() - 1)
        return;
    IndexVenedorActiu = k;
    Dades->VenedorCambrerEscollit = parNumero;
    // The permission comes from the waiter's own record, so it is read after that record is
    // brought in. TocaVenedor relies on it to allow a change of waiter with a document open.
    if (Dades->SincronitzaKDVEN(parNumero))
        Dades->VenedorCambrerEscollitPotRectificarAltres =
            Dades->CacheVEN.fBuscaValorOpcio(QStringLiteral("V_REC_TPV")).toString().trimmed() == QLatin1String("S");
    // An open document keeps its waiter here; TocaVenedor decides whether to hand it over.
    if (!HiHaDocument())
        Dades->pVenedorCambrerDocument = parNumero;
    PanelVendedores->update();
}

// An unknown code keeps the payment method already active. The model is given the code at the
// active index and not the argument, so the panel and the model agree.
void TVQTPT::SeleccionaMedioCobro(const QString& parCodi)
{
    const int k = Llistes.MedCobCodi.indexOf(parCodi, 1);
    if (k > 0)
        IndexMedCobActiu = k;
    Dades->pMitjaCobrament = Llistes.MedCobCodi.value(IndexMedCobActiu);
    Dades->SincronitzaKDMCB(Dades->pMitjaCobrament);
    PanelVendedores->update();
}

// --- Language of the document ----------------------------------------------------------------

void TVQTPT::CanviaIdiomaDocument()
{
    if (!HiHaDocument())
        return;
    tVQTPC_Dades& m = *Dades;
    // The next configured language after the current one; past the last, none (0).
    int idioma = 0;
    // With languages 1, 2 and 4 configured, 2 leads to 4, 4 to none and none to 1.
    for (int k = m.DadesEmpresa.Idioma + 1; k <= 6; ++k)
        if (!ValorIni(QStringLiteral("I_IDIOMA%1").arg(k).toLatin1().constData()).isEmpty()) {
            idioma = k;
            break;
        }
    // Kept so that the catch can put the language back if the document cannot be saved.
    const int abans = m.DadesEmpresa.Idioma;
    m.DadesEmpresa.Idioma = idioma;
    try {
        // The totals are worked out with the new language set and before saving, so that they go
        // into the stored document.
        m.PeuCalculaTotals();
        // Saving makes a free or reserved table occupied; a document in a later state keeps its
        // own.
        m.FerGravaDocument(m.EstatDocument() <= etReserva ? etOcupat : m.EstatDocument(), TextAEnter(m.pTaula),
                           TextAEnter(EditPersones->text()));
    } catch (const std::exception& e) {
        m.DadesEmpresa.Idioma = abans;
        MostraError(e);
    }
    // The language is part of the snapshot, so the buttons are worked out again, also after an
    // error.
    PosaPosicio(fPosicio);
}

// --- Counter sale ------------------------------------------------------------------------------

bool TVQTPT::IniciaVendaMostrador()
{
    // Opens a ticket without a table when the first article is touched or typed. It returns false,
    // with a message, only when no waiter is chosen.
    tVQTPC_Dades& m = *Dades;
    if (m.VenedorCambrerEscollit < 0) {
        Missatge(QStringLiteral("Elija primero el camarero."));
        return false;
    }
    // A ticket without a table, stored only when it is collected.
    const int venedor = m.VenedorCambrerEscollit;
    // Blanks the model only, not the window, so the waiter and the panels stay as they are. The
    // ticket's own values are set afterwards, or the blanking could undo them.
    m.PosaTotEnBlanc();
    m.VendaMostrador = true;
    m.pTaula.clear();
    m.pVenedorCambrerDocument = venedor;
    m.DadesEmpresa.TipusOperacio = etdTPV_Ticket;
    // An occupied state lets TocaArticle go on to add the article that opened the ticket.
    m.DocumentAparcat.Capcalera.V_ESTADO = etOcupat;
    Reixa->setRowCount(0);
    Reixa->setRowCount(1);
    // The new state is set before the document's name and the colours are refreshed, so that they
    // show the ticket just opened.
    m.SerFEstat(eTPC_Alta);
    PosaNomDocument();
    CanviaColors();
    return true;
}
