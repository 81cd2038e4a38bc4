// The document window: keys, buttons and focus, the payment and advance fields, the column swap, closing, and
// the header's keys.
#include "KD.Operacions.Vendes.h"

#include "KD.Operacions.Vendes.Intern.h"

using namespace KDVECLFinestraIntern;

// --- Keys, buttons and focus -----------------------------------------------------------------------

void TKDVECL::PosicioPerControl(QObject* c)
{
    // Keys are the object names that the constructor gives through CreaEdit, compared exactly and
    // with case, so renaming an edit there without changing this table stops its position from
    // being set. An object that isn't listed, such as SaldoAnticip, leaves the current position as
    // it is.
    static const std::pair<const char*, tPosicio> posicions[] = {
        {"Client", epIdentificaCliPro}, {"CSerie", epSerie}, {"Numero", epNumero}, {"NumeroFCO", epNumeroFCO},
        {"DataFacturaFCO", epDataFCO}, {"Data", epData}, {"DataEntrega", epDataEntrega},
        {"ClavePlantilla", epClavePlantilla}, {"Dto", epDto}, {"PPago", epPP}, {"FCobra", epFormaCob},
        {"Banc", epBanc}, {"Almacen", epMagatzem}, {"Venedor", epVenedor}, {"Divisa", epDivisa},
        {"Empresa", epEmpresa}, {"Domicilio", epDomicilio}, {"Localidad", epLocalidad}, {"NIF", epNIF},
        {"EditImprCobr", epImprCobr}, {"Contrapartida", epContrapartida}, {"ImprAnticips", epImprAnticips},
        {"ImprResteCobrAnticips", epImprResteCobrAnticips},
    };
    for (const auto& [nom, posicio] : posicions)
        if (c->objectName() == QLatin1String(nom)) {
            PosaPosicio(posicio);
            // Merely entering the sub-account marks the document as having something to save,
            // before a key is typed in it.
            if (posicio == epContrapartida)
                HaDeGravar = true;
            return;
        }
}

// Returning true consumes the event; anything else ends in the base class. The blocks run in order
// and most don't return, so one FocusIn can set the position, remember the party and clear the
// other invoice number in the same pass. A new block must be placed with the earlier returns in
// mind.
bool TKDVECL::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == PeuReixa && e->type() == QEvent::MouseButtonRelease) {
        PeuReixaClick();
        return true;
    }
    // The cast is tested first, which proves the object is a widget before the static_cast hands
    // it to isAncestorOf. Edits outside Panell, such as the framework's own code field, don't move
    // the position. When the change can't be started, the position stays where it was and the base
    // class gets the event.
    if (e->type() == QEvent::FocusIn && qobject_cast<tZ72Edit*>(watched) && Panell->isAncestorOf(static_cast<QWidget*>(watched))) {
        // A header field entered from the footer of a shown document takes it for change first.
        if (watched != EditImprCobr && watched != Contrapartida && watched != ImprAnticips &&
            watched != ImprResteCobrAnticips && !IniciaModificacioDocument())
            return TZ72MantGridF::eventFilter(watched, e);
        // The advance limit is known before the position's bar is chosen.
        if (watched == EditImprCobr)
            CalculaImportAnticipsMax();
        PosicioPerControl(watched);
        // The advances used start at the most the document may take.
        if (watched == ImprAnticips && ImprAnticips->text().trimmed().isEmpty() && ImportAnticipsMax > Money())
            ImprAnticips->setText(MonedaAText(ImportAnticipsMax));
    }
    // ClientEnEntrar is what the focus-out below compares with: ClientExit is skipped if the party
    // is left with the same text, except in etModificant, where it runs on every real exit.
    if (e->type() == QEvent::FocusIn && watched == Client)
        ClientEnEntrar = Client->text();
    // Cleared on entry and set again at each key press in this field, so HaPolsatRETRO tells
    // whether the last key pressed during the present visit was Backspace.
    if (e->type() == QEvent::FocusIn && watched == DataEntrega)
        HaPolsatRETRO = false;
    // A purchase invoice is looked up by its number or by the supplier's, never by both.
    if (e->type() == QEvent::FocusIn && fEstat == etBuit && EstatCompraVenda == eCompra && TipusDocument == eFactura) {
        if (watched == Numero)
            NumeroFCO->clear();
        else if (watched == NumeroFCO)
            Numero->clear();
    }
    // The exit routines can move the focus or open a message, which raises another FocusOut while
    // the first is still being handled. fSortintCapcalera makes this block ignore those nested
    // events, and it must be lowered again at the end or no later exit would be checked.
    if (e->type() == QEvent::FocusOut && !fSortintCapcalera) {
        const auto motiu = static_cast<QFocusEvent*>(e)->reason();
        // Switching to another window or opening a popup menu takes the focus without the user
        // having left the field, so no exit check runs then.
        if (motiu != Qt::ActiveWindowFocusReason && motiu != Qt::PopupFocusReason) {
            fSortintCapcalera = true;
            // One field is being left, so at most one branch applies. Where a check fails, the
            // focus goes back through a queued call: the focus change is still under way here, and
            // a direct setFocus could be undone when it completes. Enabled and visible are tested
            // inside the queued call because they may have changed by the time it runs.
            if (watched == Client && (Client->text() != ClientEnEntrar || fEstat == etModificant))
                ClientExit();
            else if (watched == CSerie && BotoPolsat != bpINI && !CSerieExit())
                QMetaObject::invokeMethod(
                    this, [this] { if (CSerie->isEnabled() && CSerie->isVisible()) CSerie->setFocus(); },
                    Qt::QueuedConnection);
            else if (watched == Data && !DataExit())
                QMetaObject::invokeMethod(
                    this, [this] { if (Data->isEnabled() && Data->isVisible()) Data->setFocus(); },
                    Qt::QueuedConnection);
            else if (watched == Numero && BotoPolsat != bpFIN && (fEstat == etAlta || fEstat == etModificant) &&
                     !ComprovaRenumeracio())
                QMetaObject::invokeMethod(
                    this, [this] { if (Numero->isEnabled() && Numero->isVisible()) Numero->setFocus(); },
                    Qt::QueuedConnection);
            else if (watched == Dto || watched == PPago || watched == Venedor)
                SurtDescompteOVenedor(static_cast<tZ72Edit*>(watched));
            else if (watched == DataEntrega && !DataEntregaExit())
                QMetaObject::invokeMethod(
                    this, [this] { if (DataEntrega->isEnabled() && DataEntrega->isVisible()) DataEntrega->setFocus(); },
                    Qt::QueuedConnection);
            fSortintCapcalera = false;
        }
    }
    if (e->type() == QEvent::KeyPress && (watched == ImprAnticips || watched == ImprResteCobrAnticips)) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            auto* edit = static_cast<tZ72Edit*>(watched);
            // The handler is called directly, without testing that there is one; the constructor
            // assigns it for both advance fields.
            edit->OnPulsaBusca(edit);
            return true;
        }
        // Backspace at the start goes back: from the rest collected to the advances used, from
        // there into the grid.
        auto* edit = static_cast<tZ72Edit*>(watched);
        // With the whole text selected the cursor may stand at the end, so the selection is passed
        // as well as the cursor position. An empty field has no selection and is judged by the
        // cursor at 0.
        const bool tot = edit->hasSelectedText() && edit->selectedText() == edit->text();
        if (tecla == Qt::Key_Backspace && kdvecl::RetrocesSurtDelCamp(edit->cursorPosition(), tot)) {
            edit->deselect();
            if (watched == ImprResteCobrAnticips) {
                ImprAnticips->setFocus();
                return true;
            }
            // If the grid can't be entered nothing is consumed, and the Backspace goes on to the
            // tests below and the base class.
            if (Reixa->isVisible() && Reixa->isEnabled()) {
                Reixa->SetFocus();
                Reixa->EntraACellActual();
                return true;
            }
        }
    }
    if (e->type() == QEvent::KeyPress && watched == Contrapartida &&
        ContrapartidaKeyDown(static_cast<QKeyEvent*>(e)->key()))
        return true;
    if (e->type() == QEvent::KeyPress && watched == DataEntrega)
        HaPolsatRETRO = static_cast<QKeyEvent*>(e)->key() == Qt::Key_Backspace;
    // With a document in the window the page keys aren't taken here, since changing the tab would
    // run PageControlChange and blank it.
    if (e->type() == QEvent::KeyPress && watched == Client && fEstat == etBuit) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_PageUp || tecla == Qt::Key_PageDown) {
            CanviaPestanyaDesDelClient(tecla == Qt::Key_PageDown);
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress && qobject_cast<tZ72Edit*>(watched)) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool intro = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Enter on the party loads its data and the footer titles but is not consumed: the key
        // carries on to the base class below.
        if (watched == Client && intro) {
            PreparaCapcaleraClientProveidor();
            CarregaNDadesEmpAmbDadesKDCLIKDPRO();
            PeuPosaTitols();
        }
        // Enter on the number (or the supplier's invoice on purchase invoices) starts the document.
        if (intro && fEstat == etBuit &&
            (watched == Numero || (watched == NumeroFCO && TipusDocument == eFactura && EstatCompraVenda == eCompra))) {
            // This comes before TeclaFacturaCompra, which for that reason treats Enter on the
            // number only when the window isn't empty.
            IniciaDocumentNou();
            return true;
        }
        if (EstatCompraVenda == eCompra && TipusDocument == eFactura && TeclaFacturaCompra(watched, k->key()))
            return true;
    }
    return TZ72MantGridF::eventFilter(watched, e);
}

// Returns whether the key was used. Backspace tries the fields in reverse order of entry: the rest
// collected, the amount collected, then the grid. MostraAnticips shows either the advances or the
// amount collected, so one of the first two tests normally fails because its field is hidden.
bool TKDVECL::ContrapartidaKeyDown(int parTecla)
{
    if (parTecla == Qt::Key_Return || parTecla == Qt::Key_Enter) {
        // Enter confirms the document as the End button does.
        BotoFINClick();
        return true;
    }
    if (parTecla != Qt::Key_Backspace)
        return false;
    const bool tot = Contrapartida->hasSelectedText() && Contrapartida->selectedText() == Contrapartida->text();
    if (!kdvecl::RetrocesSurtDelCamp(Contrapartida->cursorPosition(), tot))
        return false;
    Contrapartida->deselect();
    if (ImprResteCobrAnticips->isVisible() && ImprResteCobrAnticips->isEnabled()) {
        ImprResteCobrAnticips->setFocus();
        return true;
    }
    if (EditImprCobr->isVisible() && EditImprCobr->isEnabled()) {
        EditImprCobr->setFocus();
        return true;
    }
    if (Reixa->isVisible() && Reixa->isEnabled()) {
        Reixa->SetFocus();
        Reixa->EntraACellActual();
        return true;
    }
    return false;
}

// A row outside the grid counts as blank, so callers need not check the range. For a slot without
// a column the reader gives nullopt, which FilaReixaBuida can tell apart from a cell that exists
// and is empty.
bool TKDVECL::FilaBuida(int parRow) const
{
    if (parRow < 0 || parRow >= Reixa->RowCount())
        return true;
    return kdvecl::FilaReixaBuida([&](int slot) -> std::optional<QString> {
        const int c = ColumnaSlot(slot);
        if (c < 0)
            return std::nullopt;
        return Reixa->Cells(c, parRow);
    });
}

// FormKeyDown calls this only while a tZ72Button has the focus. The result says whether the key
// was used, and it is true even when the key had no effect, for example Left with BotoANTERIOR
// disabled, so that the key doesn't reach the framework.
bool TKDVECL::TeclaSobreBotoBarra(int& Key, Qt::KeyboardModifiers Shift)
{
    const int files = Reixa->RowCount();
    const int visibles = Reixa->VisibleRowCount();
    const int superior = Reixa->TopRow();
    switch (Key) {
    case Qt::Key_Backspace:
        if (Contrapartida->isVisible() && Contrapartida->isEnabled())
            Contrapartida->setFocus();
        else if (EditImprCobr->isVisible() && EditImprCobr->isEnabled())
            EditImprCobr->setFocus();
        else if (Reixa->isVisible() && Reixa->isEnabled()) {
            // When no line can be entered, the cursor returns to the footer position with BotoINT
            // focused, instead of leaving the focus on a button that doesn't match the position.
            if (!EntraAPrimeraLinia()) {
                PosaPosicio(epPeu);
                BotoINT->setFocus();
            }
        } else if (Client->isVisible() && Client->isEnabled())
            Client->setFocus();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // The computed top row is held at 0 or above, whatever the page calculation gives for a
        // grid shorter than one page.
        Reixa->SetTopRow(qMax(0, kdvecl::FilaSuperiorPagina(Key == Qt::Key_PageDown, superior, visibles, files)));
        return true;
    case Qt::Key_Left:
        if (BotoANTERIOR->isEnabled())
            BotoANTERIOR->click();
        return true;
    case Qt::Key_Right:
        if (BotoSEGUENT->isEnabled())
            BotoSEGUENT->click();
        return true;
    case Qt::Key_Up:
        // Alt with Up or Down is left to the framework. Without Alt the arrows scroll the view by
        // one row and don't move the current row.
        if (Shift & Qt::AltModifier)
            return false;
        if (superior > 0)
            Reixa->SetTopRow(superior - 1);
        return true;
    case Qt::Key_Down:
        if (Shift & Qt::AltModifier)
            return false;
        // Stops when the last row is in view. With 30 rows and 10 visible, a top row of 19 gives
        // 29 < 30 and moves to 20; there 30 < 30 fails and the view stays.
        if (superior + visibles < files)
            Reixa->SetTopRow(superior + 1);
        return true;
    default:
        return false;
    }
}

// Collects what AccioTecla needs to decide, without acting on the key itself. Setting Key to 0
// marks it as used. A key with no action of this window goes to the bar buttons if one of them has
// the focus, and otherwise to the framework.
void TKDVECL::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    kdvecl::tKDContextTecla c;
    c.Posicio = VECLPosicio;
    c.Costat = EstatCompraVenda;
    c.Tipus = TipusDocument;
    const int fila = Reixa->Row();
    if (fila >= 0 && fila < Reixa->RowCount()) {
        // A slot without a column reads as an empty text, so for the key rules a price column that
        // isn't configured is the same as a blank price. With no valid current row these fields of
        // the context keep their defaults.
        auto cella = [&](int slot) { return ColumnaSlot(slot) >= 0 ? Reixa->Cells(ColumnaSlot(slot), fila) : QString(); };
        c.UltimaFila = fila == Reixa->RowCount() - 1;
        c.FilaBuida = FilaBuida(fila);
        c.QuantitatBuida = cella(kdcQuantitat).isEmpty();
        c.PreuBuit = cella(kdcPreu).trimmed().isEmpty();
        c.CodiBuit = cella(kdcCodi).trimmed().isEmpty();
    }
    // Looked up just for Page Up, so that the other keys don't pay for the query; for them
    // Preclient keeps its default.
    if (Key == Qt::Key_PageUp && EmpresaConnectada())
        c.Preclient = EsNumeroPreclient(std::abs(kdvecl::LlegeixEnter(Client->text())), Context());
    c.SeleccionantFiles = Reixa->Seleccionant();
    c.EditorVisible = Reixa->MostrantInplaceEdit();
    switch (kdvecl::AccioTecla(Key, Shift, c)) {
    case kdvecl::tKDAccioTecla::Boto2LinE:
        Key = 0;
        // Boto2LinE is made in FormCreate and may still be null if a key arrives earlier.
        if (Boto2LinE && Boto2LinE->isEnabled())
            Boto2LinE->click();
        return;
    case kdvecl::tKDAccioTecla::Boto2LinD:
        Key = 0;
        if (Boto2LinD->isEnabled())
            Boto2LinD->click();
        return;
    case kdvecl::tKDAccioTecla::BotoINS:
        Key = 0;
        BotoINSClick();
        return;
    case kdvecl::tKDAccioTecla::Cap:
        break;
    }
    if (qobject_cast<tZ72Button*>(QApplication::focusWidget()) && TeclaSobreBotoBarra(Key, Shift)) {
        Key = 0;
        return;
    }
    TZ72MantGridF::FormKeyDown(Key, Shift);
}

// The reset is queued, so BotoPolsat still holds its value for everything that runs before control
// returns to the event loop. Qt emits released just before clicked, which means the click handlers
// still see which button it was.
void TKDVECL::MarcaBotoPolsat(tBotoPolsat parBoto)
{
    BotoPolsat = parBoto;
    QMetaObject::invokeMethod(this, [this] { BotoPolsat = bpCap; }, Qt::QueuedConnection);
}

// BotoSUPClick: KD.Operacions.Vendes.Esborrar.cpp.
void TKDVECL::BotoF2Click()
{
    // At the footer F2 is the invoice's receipts on sales; its link to a master file is dropped.
    if (VECLPosicio == epPeu) {
        if (EstatCompraVenda == eVenda && EmpresaConnectada())
            ObreCobramentsFactura(SerieActual(), NumeroActual(), Data->Date().date(),
                                  std::abs(kdvecl::LlegeixEnter(Client->text())));
        BotoF2->SetTagNumEnllac(0);
        return;
    }
    TZ72MantGridF::BotoF2Click();
}

void TKDVECL::ObreCobramentsFactura(const QString& parSerie, int parNumero, const QDate& parData, int parClient)
{
    TKDCBMC::KDCBMostraCobraments(parSerie, parNumero, parData, parClient);
}

// False means that this window shows no sales invoice, and MostraCobramentsDesDelMenu then opens
// the general collections window instead.
bool TKDVECL::ObreCobramentsDocumentMostrat()
{
    if (EstatCompraVenda != eVenda || TipusDocument != eFactura || Estat() == etBuit)
        return false;
    // The customer as F2 at the footer gives it.
    ObreCobramentsFactura(SerieActual(), NumeroActual(), Data->Date().date(),
                          std::abs(kdvecl::LlegeixEnter(Client->text())));
    return true;
}

void MostraCobramentsDesDelMenu()
{
    NetejaFinestresTancades();
    QMdiArea* area = AreaMDI();
    QMdiSubWindow* actiu = area ? area->activeSubWindow() : nullptr;
    // The pointer is null when there is no area, no active window or an active window of another
    // type; all three cases end in MostraCobraments.
    auto* document = actiu ? qobject_cast<TKDVECL*>(actiu->widget()) : nullptr;
    if (document && document->ObreCobramentsDocumentMostrat())
        return;
    MostraCobraments();
}
void TKDVECL::BotoF4Click()
{
    // At the footer the document prints with the print dialog's choices; elsewhere the key opens
    // the sales report group.
    if (VECLPosicio == epPeu && fEstat != etBuit) {
        ImprimeixDocumentActual(tZ72Opcions());
        return;
    }
    MostraInformesVendes();
}

// True means that the cursor is on a collection field and the key is spent, even when the total is
// zero and the two advance fields are left as they were.
bool TKDVECL::OmpleCampCobrament()
{
    // At the collection fields B fills the one the cursor is on: the whole total collected, the
    // most of the advances, or the rest of the total after the advances.
    const Money total = ArrodoneixA2Decimals(PeuTotal);
    if (VECLPosicio == epImprCobr) {
        EditImprCobr->setText(MonedaAText(total));
        EditImprCobr->setFocus();
        return true;
    }
    if (VECLPosicio == epImprAnticips) {
        if (!total.isZero()) {
            ImprAnticips->setText(MonedaAText(ImportAnticipsMax));
            PosaPosicio(epImprResteCobrAnticips);
            ImprResteCobrAnticips->setFocus();
        }
        return true;
    }
    if (VECLPosicio == epImprResteCobrAnticips) {
        if (!total.isZero()) {
            // With a total of 120.00 and 50.00 typed as advances used, the rest is set to 70.00.
            // It is taken from the text in the field, so later changes to the advances don't
            // update it by themselves.
            ImprResteCobrAnticips->setText(MonedaAText(ArrodoneixA2Decimals(total - TextAMoneda(ImprAnticips->text()))));
            ImprResteCobrAnticips->setFocus();
        }
        return true;
    }
    return false;
}

// Asks whether the field is hidden within the panel, not whether it is on the screen: isVisible
// would answer no while the whole window is hidden.
bool TKDVECL::AnticipsVisibles() const { return ImprAnticips->isVisibleTo(Panell); }

void TKDVECL::CalculaImportAnticipsMax()
{
    ImportAnticipsMax = Money();
    const int part = std::abs(kdvecl::LlegeixEnter(Client->text()));
    Money saldo;
    if (TipusDocument == eFactura && part != 0 && EmpresaConnectada()) {
        try {
            saldo = DonaSaldoBestretes(EstatCompraVenda, part, Money());
        } catch (const Exception& e) {
            AvisaError(e.message());
        }
    }
    ImportAnticipsMax = saldo;
    // The cap applies just to a positive total. With a total still at zero, the whole balance
    // remains the limit.
    if (PeuTotal > Money() && PeuTotal < ImportAnticipsMax)
        ImportAnticipsMax = PeuTotal;
    if (ImportAnticipsMax < Money())
        ImportAnticipsMax = Money();
    // The field shows the full balance, not the capped limit, so the two can differ.
    SaldoAnticip->setText(MonedaAText(saldo));
    const bool mostra = ImportAnticipsMax > Money();
    LSaldoAnticip->setVisible(mostra);
    SaldoAnticip->setVisible(mostra);
    // When nothing can be used any more the advance fields are withdrawn, and MostraAnticips
    // clears them and brings back the amount collected.
    if (!mostra && AnticipsVisibles())
        MostraAnticips(false);
    if (fCreat)
        ColocaPeu();
}

// The group that becomes hidden is also cleared, so no amount stays behind in a field that can't
// be seen. The footer is laid out again once the window is built.
void TKDVECL::MostraAnticips(bool parMostra)
{
    fAnticipsEnUs = parMostra;
    for (QWidget* w : std::initializer_list<QWidget*>{LImprAnticips, ImprAnticips, LImprResteCobrAnticips, ImprResteCobrAnticips})
        w->setVisible(parMostra);
    LImprCobr->setVisible(!parMostra);
    EditImprCobr->setVisible(!parMostra);
    // What is collected is typed in one place only.
    if (parMostra)
        EditImprCobr->clear();
    else {
        ImprAnticips->clear();
        ImprResteCobrAnticips->clear();
    }
    if (fCreat)
        ColocaPeu();
}

// Both ends are accepted: with a limit of 120.00, 0 and 120.00 pass and 120.01 is refused. The
// limit is the one left by the last call to CalculaImportAnticipsMax.
bool TKDVECL::ImprAnticipsValida(QString& parValor, bool parMostrarMissatges)
{
    Q_UNUSED(parMostrarMissatges);
    const Money v = TextAMoneda(parValor.trimmed());
    return v >= Money() && v <= ImportAnticipsMax;
}
// Cell texts and slot positions are swapped together, so each slot still leads to its own data
// although the data has moved on the screen. Doing just one of the two would make the amount be
// read as a commission. A second call with the same slots restores the first state. If either
// column is absent, nothing changes.
void TKDVECL::IntercanviaColumnes(int parSlotA, int parSlotB)
{
    const int a = ColumnaSlot(parSlotA), b = ColumnaSlot(parSlotB);
    if (a < 0 || b < 0)
        return;
    Reixa->setUpdatesEnabled(false);
    for (int fila = 0; fila < Reixa->RowCount(); ++fila) {
        const QString t = Reixa->Cells(a, fila);
        Reixa->SetCells(a, fila, Reixa->Cells(b, fila));
        Reixa->SetCells(b, fila, t);
    }
    Reixa->setUpdatesEnabled(true);
    std::swap(ConfCol.Posicio[size_t(parSlotA)], ConfCol.Posicio[size_t(parSlotB)]);
}

// The swap in force is undone before the new one is made. Going from commissions straight to
// profit without that step would exchange the profit with the commissions now standing in the
// amount's place. Widths and titles follow the positions, so they are applied after both swaps.
void TKDVECL::CanviaQuePinta(tQuePinta parQuePinta)
{
    if (parQuePinta == QuePinta)
        return;
    // The amount column shows, in its place, the commissions or the profit of the lines.
    if (QuePinta != pImport)
        IntercanviaColumnes(kdcImport, QuePinta == pComisions ? kdcComissio : kdcBenefici);
    if (parQuePinta != pImport)
        IntercanviaColumnes(kdcImport, parQuePinta == pComisions ? kdcComissio : kdcBenefici);
    QuePinta = parQuePinta;
    Reixa->AplicaColWidthsiTitols();
    Reixa->update();
    PeuPosaTitols();
    PeuPosaTotals();
}

QString TKDVECL::DonaIvaArticle(const QString& parCodi)
{
    if (!EmpresaConnectada())
        return QString();
    SincronitzaMotorLinies();
    return MotorLinies().DonaIvaArticle(parCodi);
}

bool TKDVECL::FormCloseQuery()
{
    // A document being typed or changed is never left without the question: Yes saves it as End
    // does (a save refused keeps the window), No lets it go as Home does; any other answer keeps
    // the window open.
    if ((fEstat == etAlta || fEstat == etModificant) && (fEstat == etModificant || ReixaTeContingut())) {
        const int resposta = Pregunta(1903, mbYes | mbNo | mbCancel, bdSi);
        if (resposta == mrYes) {
            // The cell still being edited is validated first; if it is refused, the window stays
            // open and GravaDocument isn't called.
            if (Reixa->isEnabled() && (Reixa->MostrantInplaceEdit() || Reixa->MostrantInplaceComboBox()) &&
                !Reixa->ValidaEditoriLinea(true))
                return false;
            GravaDocument();
            // The result of the save is read from the state: still typing or changing means that
            // it didn't go through.
            if (fEstat == etAlta || fEstat == etModificant)
                return false;
        } else if (resposta != mrNo) {
            return false;
        }
    }
    // Whatever is left goes as with Home: pending stock and imported lines given back, the party
    // freed.
    if (fEstat == etAlta || fEstat == etModificant)
        return AbandonaDocument(true);
    // Reached when no document is being typed or changed, which includes one that was just saved
    // with Yes. A document dropped with No, or a new one without lines, took the AbandonaDocument
    // path above.
    AlliberaStockPendent();
    return true;
}

// --- Header keys -------------------------------------------------------------------------------------

bool TKDVECL::EnfocaPrimerCampBuit()
{
    if (fEstat != etAlta)
        return false;
    // The order of the list is the order in which blanks are offered. A field holding 0 counts as
    // filled.
    for (const auto& [e, posicio] : {std::pair{Venedor, epVenedor}, std::pair{Dto, epDto}, std::pair{PPago, epPP}}) {
        if (!e->text().trimmed().isEmpty())
            continue;
        // Enabled is worked out again here because a disabled widget can't take the focus, and its
        // state may date from another position. If no blank field can be entered, the result is
        // false and the focus hasn't moved.
        e->setEnabled(PosicioModificable(posicio) && ControlActiuPerDocument(posicio));
        if (e->isEnabled() && e->isVisibleTo(this) && e->focusPolicy() != Qt::NoFocus) {
            e->setFocus();
            return true;
        }
    }
    return false;
}

// Hidden and disabled tabs are stepped over and there is no wrap-around. From tab 3 with tab 2
// disabled, going back selects tab 1; with no candidate left, nothing happens.
void TKDVECL::CanviaPestanyaDesDelClient(bool parSeguent)
{
    const int pas = parSeguent ? 1 : -1;
    for (int i = PageControl->currentIndex() + pas; i >= 0 && i < PageControl->count(); i += pas)
        if (PageControl->isTabVisible(i) && PageControl->isTabEnabled(i)) {
            PageControl->setCurrentIndex(i);
            return;
        }
}

// Gives the purchase invoice header its own order for Enter and Backspace. False, for another key
// or when no target can take the focus, lets eventFilter pass the key to the framework.
bool TKDVECL::TeclaFacturaCompra(QObject* parControl, int parTecla)
{
    auto pot = [](QWidget* w) { return w && w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus; };
    // Takes the first candidate that can receive the focus, so the order within each list below is
    // a preference: mou({Dto, PPago}) goes to PPago when Dto is disabled.
    auto mou = [&](std::initializer_list<QWidget*> candidats) {
        for (QWidget* w : candidats)
            if (pot(w)) {
                w->setFocus();
                return true;
            }
        return false;
    };
    auto* e = qobject_cast<tZ72Edit*>(parControl);
    if (!e)
        return false;
    if (parTecla == Qt::Key_Return || parTecla == Qt::Key_Enter) {
        if (e == Client)
            return mou({DataFacturaFCO});
        if (e == DataFacturaFCO || e == Data)
            return mou({Dto, PPago});
        if (e == Almacen) {
            // When a stored invoice is being changed and already has the supplier's number, Enter
            // skips that field and goes to its date.
            const bool ambNumero = fEstat == etModificant && !NumeroFCO->text().trimmed().isEmpty();
            return ambNumero ? mou({DataFacturaFCO}) : mou({NumeroFCO, DataFacturaFCO});
        }
        if (e == Numero && fEstat != etBuit)
            return mou({Data});
        return false;
    }
    if (parTecla != Qt::Key_Backspace)
        return false;
    // Backspace only from the start of the text or over all of it.
    const bool alInici = (e->cursorPosition() == 0 && !e->hasSelectedText()) ||
                         (e->hasSelectedText() && e->selectedText() == e->text());
    if (!alInici)
        return false;
    if (e == DataFacturaFCO)
        return mou({Client});
    if (e == Almacen)
        return mou({Data});
    if (e == Dto)
        return mou({DataFacturaFCO, Data});
    // The series is offered as a last choice just in an empty window, where the identity of the
    // document is still being typed.
    if (e == Numero)
        return fEstat == etBuit ? mou({Almacen, Data, CSerie}) : mou({Almacen, Data});
    if (e == NumeroFCO)
        return mou({CSerie});
    return false;
}

// A blank is written as 0 before the lines are recalculated, so the calculation finds a number in
// the field. Nothing is touched in an empty window or on a document that is merely shown.
void TKDVECL::SurtDescompteOVenedor(tZ72Edit* parEdit)
{
    if (fEstat == etBuit || fEstat == etMostra)
        return;
    if (parEdit->text().trimmed().isEmpty())
        parEdit->setText(QStringLiteral("0"));
    // The discounts and the agent change the lines' prices, profit and commission.
    RecalculaPreusLinies();
}
