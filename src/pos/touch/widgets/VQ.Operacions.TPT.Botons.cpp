// The touch sale window: the buttons and the numeric keys, the table typed or chosen on the map, OK and
// leaving.
#include "VQ.Operacions.TPT.h"

#include "VQ.Operacions.TPT.Intern.h"

using namespace VQTPTIntern;

// --- Buttons ---------------------------------------------------------------------------------

void TVQTPT::BotoClick(tZ72BotoTPT* parBoto)
{
    // A click that arrives while another is still being handled, for instance during a message
    // box, is dropped rather than queued.
    if (fSemaforProcessant)
        return;
    fSemaforProcessant = true;
    // The destructor lowers the flag on every way out, early returns and exceptions included; a
    // path that left it raised would leave the window deaf to its buttons.
    struct tAllibera {
        bool& f;
        ~tAllibera() { f = false; }
    } allibera{fSemaforProcessant};
    // A frame on top takes every button first.
    if (TVQFrameTPT* frame = FrameActiu()) {
        frame->RebClickBotoDeTPT(parBoto);
        return;
    }
    // Runs before the dispatch below, so the button's own action starts with no discount pending.
    if (parBoto == Boto2LinC)
        ActivarAplicarDescuento = false;
    if (parBoto == BotoAceptar)
        AccioOK();
    else if (parBoto == BotoSalir)
        AccioSALIR();
    else if (parBoto == BotoFIN)
        AccioFIN();
    else if (parBoto == BotoINI)
        AccioINI();
    else if (parBoto == BotoAnteriorReg)
        AccioANT();
    else if (parBoto == BotoSeguentReg)
        AccioSIG();
    else if (parBoto == BotoBuscar && fPosicio == epTPT_QUORVANumeroTaula)
        MostraTaulesTactil();
    else if (parBoto == BotoBuscar) {
        // The article search in the lines; in the buttons position the search does nothing.
        if (tpt::ObraFrameCerca(*this))
            fBufferCodi.clear();
    } else if (parBoto->parentWidget() == PanelNumeros)
        TeclaNumerica(parBoto);
    else
        AccioProces(parBoto->Tag);
}

// Sends one key of the numeric panel to the cell editor if one is open, otherwise to the header
// field of the current position, otherwise to whatever line edit has the focus. Sign and decimal
// keys are told apart by object name and handled before the digits, because they edit the value
// instead of just adding their caption.
void TVQTPT::TeclaNumerica(tZ72BotoTPT* parBoto)
{
    // In the lines with no editor open, the first key starts editing the quantity. It must come
    // first: the branches below then find the editor open and the same key already counts.
    if (fPosicio == epTPTReixa && HiHaDocument() && !EditorObert())
        EditaCella(Cols.Quantitat, epTPTReixaQuantitat);
    // Toggles: "12" becomes "-12" and then "12" again. With the whole value selected, or the cell
    // empty, the result is a lone "-" ready for the digits.
    if (EditorObert() && parBoto->objectName() == QLatin1String("BotoMenys")) {
        // The sign of the whole value (a selected value is replaced).
        QString t = EditorCella->selectedText() == EditorCella->text() ? QString() : EditorCella->text();
        EditorCella->setText(t.startsWith(QLatin1Char('-')) ? t.mid(1) : QLatin1Char('-') + t);
        return;
    }
    if (EditorObert() && parBoto->objectName() == QLatin1String("BotoPunt")) {
        if (EditorCella->selectedText() == EditorCella->text())
            EditorCella->clear();
        // One separator at most: a second press on a value that already has one changes nothing.
        if (!EditorCella->text().contains(DonaSeparadorDecimal()))
            EditorCella->insert(QString(DonaSeparadorDecimal()));
        return;
    }
    if (parBoto->objectName() == QLatin1String("BotoMenys")) {
        RebClickBotoDeTPTTeclaMenys();
        return;
    }
    if (parBoto->objectName() == QLatin1String("BotoPunt")) {
        RebClickBotoDeTPTTeclaPunt();
        return;
    }
    if (EditorObert()) {
        EditorCella->insert(parBoto->text());
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    // Depends on the enum order: each position up to the persons one types into a header field,
    // the persons field in its own position and the table field in the others. Focus is moved
    // there first if it is elsewhere.
    if (fPosicio <= epTPT_QUORVAPersones) {
        QLineEdit* e = fPosicio == epTPT_QUORVAPersones ? EditPersones : EditNumeroTaula;
        if (focus != e)
            e->setFocus();
        e->insert(parBoto->text());
        if (e == EditNumeroTaula)
            emit EditNumeroTaula->textEdited(EditNumeroTaula->text());
        return;
    }
    // The cast gives null when nothing, or something other than a line edit, has the focus; the
    // key is then ignored.
    if (auto* e = qobject_cast<QLineEdit*>(focus))
        e->insert(parBoto->text());
}

// Decides whether a table without a document may be opened, and may fill in the persons on the
// way. ValidaTaula calls it before opening anything, so a refusal leaves no document behind.
bool TVQTPT::AcceptaTaulaSegonsPlanol(int parTaula)
{
    if (parTaula <= 0) {
        QApplication::beep();
        return false;
    }
    int places = 0;
    tpt::tEstatPlanol planol = tpt::tEstatPlanol::SensePlanol;
    // A failed lookup refuses the table, since its place on the plan is then unknown.
    try {
        planol = tpt::EstatTaulaAlPlanol(*Dades, parTaula, &places);
    } catch (const std::exception& e) {
        MostraError(e);
        return false;
    }
    // Having no plan at all also passes here; only a table missing from an existing plan leads to
    // the question below.
    if (planol != tpt::tEstatPlanol::ForaDelPlanol) {
        // The plan's places fill a blank persons field.
        if (places > 0 && EditPersones->text().trimmed().isEmpty() && !HiHaDocument())
            EditPersones->setText(QString::number(places));
        return true;
    }
    return Missatge(T(55451).arg(parTaula), mtConfirmation, mbYes | mbNo) != mrYes;
}

// Lets the user choose a table on the map and carries on as if its number had been typed and
// confirmed.
void TVQTPT::MostraTaulesTactil()
{
    int planol = 0;
    try {
        // Table 0 is passed just to learn whether a plan exists.
        planol = tpt::EstatTaulaAlPlanol(*Dades, 0) == tpt::tEstatPlanol::SensePlanol ? 0 : 1;
    } catch (const std::exception& e) {
        MostraError(e);
        return;
    }
    if (!planol) {
        Missatge(T(55463), mtInformation);
        EditNumeroTaula->setFocus();
        return;
    }
    if (!OnMostraTaulesTactil)
        return;
    const int taula = OnMostraTaulesTactil();
    if (taula > 0) {
        // The field is filled before AccioOK runs. Left blank, AccioOK would open the map again;
        // with a document open, a different number changes its table.
        EditNumeroTaula->setText(QString::number(taula));
        AccioOK();
    } else if (HiHaDocument()) {
        // Nothing was chosen but a document is open, so the entry moves on to the persons.
        EditPersones->setFocus();
        PosaPosicio(epTPT_QUORVAPersones);
    }
}

// Starts a ticket that belongs to no table and leaves the cursor on the code of its first line.
// Returns false with nothing started when the date, the rights or the waiter fail.
bool TVQTPT::IniciaTiquetSenseTaula()
{
    tVQTPC_Dades& m = *Dades;
    // The order matters: the waiter's key is asked for last, so a user refused by date or rights
    // is not prompted.
    if (!m.TestDataUsuariDinsExercici() || !(TeDretModificar() || TeDretAlta()) || !DemanaClauCambrer())
        return false;
    if (m.VenedorCambrerEscollit < 0) {
        Missatge(QStringLiteral("Elija primero el camarero."));
        return false;
    }
    // Read before the ticket is started and put back into both header and field afterwards, so the
    // typed count survives whatever starting a document does to them.
    const QString persones = EditPersones->text();
    tpt::IniciaTiquetSenseTaula(m, m.VenedorCambrerEscollit);
    m.DocumentAparcat.Capcalera.V_PERSONAS = TextAEnter(persones);
    EditNumeroTaula->clear();
    EditPersones->setText(persones);
    PosaNomDocument();
    CanviaColors();
    RefrescaDisplay();
    Reixa->setFocus();
    Reixa->setCurrentCell(0, Cols.Codi);
    PosaPosicio(epTPTReixa);
    return true;
}

bool TVQTPT::eventFilter(QObject* parObjecte, QEvent* parEvent)
{
    // The persons field touched with no document: a blank table field makes the next one a ticket.
    if (parObjecte == EditPersones && parEvent->type() == QEvent::FocusIn && !HiHaDocument() && !FrameActiu() &&
        fPosicio == epTPT_QUORVANumeroTaula) {
        if (EditNumeroTaula->text().trimmed().isEmpty()) {
            Dades->DadesEmpresa.TipusOperacio = etdTPV_Ticket;
            PosaNomDocument();
        }
        PosaPosicio(epTPT_QUORVAPersones);
    }
    // The event is only observed; the base class still gets it and decides whether it goes on.
    return TVQTPTA::eventFilter(parObjecte, parEvent);
}

// Opens the table typed in the header: waiter first, then the floor plan for a free table, then
// the document itself. Returns true only when this call has the document on screen.
bool TVQTPT::ValidaTaula()
{
    const QString text = EditNumeroTaula->text().trimmed();
    if (text.isEmpty()) {
        // The map may itself open a table through AccioOK, so false here does not mean that the
        // window is still empty.
        MostraTaulesTactil();
        return false;
    }
    const int taula = TextAEnter(text);
    if (!DemanaClauCambrer())
        return false;
    const int venedor = Dades->VenedorCambrerEscollit;
    if (venedor < 0) {
        Missatge(QStringLiteral("Elija primero el camarero."));
        return false;
    }
    // A table with no document yet must stand on the floor plan (or no plan be drawn).
    int numCap = 0;
    try {
        // The plan is consulted only for a free table; one with a document opens without the
        // question.
        if (tVQTPC_B::EstatTaulaSiOcupadaoCobrada(taula, numCap) == etLliure && !AcceptaTaulaSegonsPlanol(taula)) {
            EditNumeroTaula->selectAll();
            EditNumeroTaula->setFocus();
            return false;
        }
    } catch (const std::exception& e) {
        MostraError(e);
        return false;
    }
    tpt::tResultatTaula r = tpt::tResultatTaula::NoExisteix;
    try {
        // Past the plan's question above: a number missing from the plan was taken all the same.
        r = tpt::ObreTaula(*Dades, taula, venedor, TextAEnter(EditPersones->text()), &fBloquejatAltraUsuariIContinuar,
                           true);
    } catch (const std::exception& e) {
        MostraError(e);
        // Unlike a failure in the plan check, which keeps what was typed, a failed opening clears
        // the window so that no half-loaded document stays on screen.
        PosaTotEnBlancIEnfocaCapcalera();
        return false;
    }
    switch (r) {
    case tpt::tResultatTaula::NoExisteix:
        QApplication::beep();
        EditNumeroTaula->selectAll();
        return false;
    case tpt::tResultatTaula::Refusada:
    case tpt::tResultatTaula::Bloquejada:
        // Another waiter's table, or held by another terminal (the holder was named): not shown.
        EditNumeroTaula->setText(QString::number(taula));
        EditNumeroTaula->selectAll();
        EditNumeroTaula->setFocus();
        // Going through zero rows discards the old lines and leaves a single blank one.
        Reixa->setRowCount(0);
        Reixa->setRowCount(1);
        CanviaColors();
        PosaPosicio(epTPT_QUORVANumeroTaula);
        return false;
    default: break;
    }
    Dades->fNO_ExisteixDocumentAnterior = Dades->fNO_ExisteixDocumentSeguent = false;
    EditNumeroTaula->setText(QString::number(taula));
    // A document without a persons count leaves the typed one in the field.
    if (Dades->DocumentAparcat.Capcalera.V_PERSONAS > 0)
        EditPersones->setText(QString::number(Dades->DocumentAparcat.Capcalera.V_PERSONAS));
    SeleccionaVenedorCambrer(Dades->pVenedorCambrerDocument);
    PosaNomDocument();
    AdaptaPeuReixaSegonsEstilPeu();
    RefrescaDisplay();
    PosaPosicio(epTPTBotons);
    setFocus();
    return true;
}

// What OK does depends on the position: it confirms the table or customer number, confirms the
// persons, accepts the cell being edited, or otherwise parks the document. The header branches
// come first because they also work with no document open.
void TVQTPT::AccioOK()
{
    if (fPosicio == epTPT_QUORVANumeroTaula || fPosicio == epTPT_BLINTEXNumeroClient) {
        if (HiHaDocument()) {
            const QString text = EditNumeroTaula->text().trimmed();
            // Compared as numbers, not as text. A blank or unchanged entry falls through, and the
            // open document's table is written back.
            if (!text.isEmpty() && TextAEnter(text) != TextAEnter(Dades->pTaula)) {
                CanviaTaula(TextAEnter(text));
                return;
            }
            EditNumeroTaula->setText(Dades->pTaula);
            PosaPosicio(epTPTBotons);
            return;
        }
        // A blank table field: the touch table map, as BUS.
        if (EditNumeroTaula->text().trimmed().isEmpty())
            MostraTaulesTactil();
        else
            ValidaTaula();
        return;
    }
    if (fPosicio == epTPT_QUORVAPersones) {
        // Stored even before a document exists; the branches that start one read the field again.
        Dades->DocumentAparcat.Capcalera.V_PERSONAS = TextAEnter(EditPersones->text());
        if (HiHaDocument())
            PosaPosicio(epTPTBotons);
        else if (EditNumeroTaula->text().trimmed().isEmpty())
            IniciaTiquetSenseTaula();
        else
            ValidaTaula();
        return;
    }
    if (!HiHaDocument())
        return;
    if (fPosicio >= epTPTReixaDescripcio && fPosicio <= epTPTReixaPreu) {
        if (EditorObert())
            AcceptaEditor();
        else
            PosaPosicio(epTPTReixa);
        return;
    }
    // Park: the document is stored as occupied and the kitchen gets the new and changed lines.
    try {
        // The persons field may have changed since it was last confirmed, so it is read again
        // before storing. If parking fails, the document stays on screen and can be tried again.
        Dades->DocumentAparcat.Capcalera.V_PERSONAS = TextAEnter(EditPersones->text());
        tpt::Aparca(*Dades);
    } catch (const std::exception& e) {
        MostraError(e);
        return;
    }
    PosaTotEnBlancIEnfocaCapcalera();
}

// Shared by the button's caption and AccioSALIR, so that the caption promises closing exactly when
// the press would do it.
bool TVQTPT::SalirTancaFinestra() const
{
    return fPosicio == epTPT_QUORVANumeroTaula && !HiHaDocument() && !FrameActiu() &&
           EditNumeroTaula->text().isEmpty() && EditPersones->text().isEmpty();
}

void TVQTPT::PosaRotulBotoSalir()
{
    // The cross clears what is typed; the button closes the window only when it says so.
    const QString rotul = BotoSalir->Tag2 == tTPT_Cancelar && SalirTancaFinestra() ? T(50129) : QString();
    if (BotoSalir->text() != rotul)
        BotoSalir->setText(rotul);
}

// Undoes the innermost thing in progress: typed header text, a unit of a line, a pending discount,
// a cell edit, and last the table itself. Each branch returns, so their order decides which one
// wins.
void TVQTPT::AccioSALIR()
{
    const int imatge = BotoSalir->Tag2;
    if (fPosicio == epTPT_QUORVANumeroTaula && !HiHaDocument()) {
        if (SalirTancaFinestra()) {
            accept();
            return;
        }
        // The cross clears the table number typed, then the persons.
        QLineEdit* e = !EditNumeroTaula->text().isEmpty() ? EditNumeroTaula : EditPersones;
        e->clear();
        EditNumeroTaula->setFocus();
        PosaRotulBotoSalir();
        return;
    }
    if (fPosicio == epTPTReixa && imatge == tTPT_Esborrar) {
        const int fila = Reixa->currentRow();
        tpt::TreuUnitat(*Dades, fila, [this] { return Missatge(T(55452), mtWarning, mbYes | mbNo) == mrYes; });
        // The row may have gone with its last unit. Removing row 3 of rows 0 to 3 leaves three,
        // and the clamp selects row 2; an empty grid gives 0.
        const int actual = std::clamp(fila, 0, std::max(0, Reixa->rowCount() - 1));
        Reixa->setCurrentCell(actual, Cols.Codi);
        ActualitzaPrimersiSegonsPlats(actual);
        RefrescaDisplay();
        PosaPosicio(Reixa->EstaReixaBuida() ? epTPTBotons : epTPTReixa);
        return;
    }
    // Must stand before the general cell branch below, whose range also includes the price
    // position.
    if (fPosicio == epTPTReixaPreu && ActivarAplicarDescuento) {
        // The discount line awaiting its percentage is given up.
        const int fila = EditorObert() ? EditorCella->property("fila").toInt() : Reixa->currentRow();
        ActivarAplicarDescuento = false;
        TancaEditor();
        if (fila >= 0 && fila < Reixa->rowCount()) {
            Reixa->removeRow(fila);
            if (Reixa->rowCount() == 0)
                Reixa->setRowCount(1);
            Reixa->setCurrentCell(std::min(fila, Reixa->rowCount() - 1), Cols.Codi);
        }
        // The removed line no longer counts, so the totals are worked out again and then shown.
        Dades->PeuCalculaTotals();
        Dades->PeuPosaTotals();
        PosaPosicio(epTPTReixa);
        return;
    }
    if (fPosicio >= epTPTReixaDescripcio && fPosicio <= epTPTReixaPreu) {
        const int fila = Reixa->currentRow();
        TancaEditor();
        // A line left with neither code nor text is dropped, unless it is the only row: the grid
        // keeps one to type in.
        if (fPosicio == epTPTReixaDescripcio && fila >= 0 && FilaSenseCodiNiText(fila) && Reixa->rowCount() > 1)
            Reixa->removeRow(fila);
        PosaPosicio(epTPTReixa);
        return;
    }
    if (fPosicio == epTPTBotons && HiHaDocument()) {
        // Free the table: its open document is deleted, after asking when it has lines.
        tVQTPC_Dades& m = *Dades;
        const tEstatDocumentTPV estat = m.EstatDocument();
        // An invoiced document is never deleted here; the window just lets go of it.
        if (estat == etFacturat) {
            PosaTotEnBlancIEnfocaCapcalera();
            return;
        }
        // A paid document or an empty grid goes ahead without the question.
        if (!Reixa->EstaReixaBuida() && estat != etCobrat && Missatge(T(51010), mtWarning, mbYes | mbNo) != mrYes)
            return;
        try {
            const tVQTPC_B_DadesTPV c = m.DocumentAparcat.Capcalera;
            if (estat == etOcupat && c.V_NUM_CAP != 0 && tVQElaboracio::Actiu()) {
                // The kitchen is told that the table's dishes are gone.
                Reixa->setRowCount(0);
                Reixa->setRowCount(1);
                tVQElaboracio::ProcessaElaboracions(m);
            }
            // A room's paid delivery note is the hotel's internal consumption from now on.
            if (estat == etCobrat && c.V_TIP_DOC == etdTPV_Albara && c.V_CLI_HOT != 0)
                tVQTPC_B::PassaAlbaraAConsum(c.V_NUM_DOC);
            // Without a header number there is nothing to delete, and clearing the window is
            // enough.
            if (c.V_NUM_CAP != 0) {
                tVQTPC_B::EsborraDocument(c.V_NUM_CAP, c.V_NUM_DOC, c.V_MESA);
                tVQTPC_B::RefrescaStatusTaulaAPlanell(c.V_MESA);
            }
        } catch (const std::exception& e) {
            MostraError(e);
            return;
        }
        PosaTotEnBlancIEnfocaCapcalera();
        return;
    }
    // Leave the table: changes not parked are dropped after asking.
    const bool canvis = Dades->fEstat() == eTPC_Rectificat || (Dades->fEstat() == eTPC_Alta && !Reixa->EstaReixaBuida());
    if (canvis && Missatge(QStringLiteral("¿Salir de la mesa sin guardar los cambios?"), mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    PosaTotEnBlancIEnfocaCapcalera();
}
