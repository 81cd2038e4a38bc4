// The touch sale window: tables moved and joined, typing into a cell, browsing a table's documents, the room
// charge and delivery notes.
#include "VQ.Operacions.TPT.h"

#include "VQ.Operacions.TPT.Intern.h"

using namespace VQTPTIntern;

// --- Moving and joining tables -----------------------------------------------------------------

bool TVQTPT::CanviaTaula(int parTaula)
{
    // Moves the open document to parTaula if that table is free, or joins it to the document there
    // after asking. Reserved, billed and collected tables are refused. Returning false after a
    // refusal means the document is still at its old table.
    tVQTPC_Dades& m = *Dades;
    const QString text = QString::number(parTaula);
    // Each refusal goes through here: the old table number comes back, selected, so the next
    // digits typed replace it.
    const auto refusa = [this] {
        EditNumeroTaula->setText(Dades->pTaula);
        EditNumeroTaula->setFocus();
        EditNumeroTaula->selectAll();
        PosaPosicio(epTPT_QUORVANumeroTaula);
        return false;
    };
    const int persones = TextAEnter(EditPersones->text());
    try {
        int numCap = 0;
        // Besides returning the state, the call fills numCap with the document found at the table,
        // which the join below needs.
        const tEstatDocumentTPV estat = tVQTPC_B::EstatTaulaSiOcupadaoCobrada(parTaula, numCap);
        if (estat == etLliure && !AcceptaTaulaSegonsPlanol(parTaula))
            return refusa();
        if (estat == etReserva || estat == etFacturat || estat == etCobrat) {
            Missatge(T(estat == etReserva ? 51079 : estat == etFacturat ? 51019 : 51098).arg(text), mtWarning);
            return refusa();
        }
        if (estat == etOcupat) {
            if (Missatge(T(51075).arg(text), mtConfirmation, mbYes | mbNo) != mrYes)
                return refusa();
            if (!tpt::JuntaAmbTaula(m, parTaula, numCap, persones))
                return refusa();
            // This document is now part of the other one: the window shows the joined document.
            const int venedor = m.VenedorCambrerEscollit;
            // The waiter is read before the window is blanked and chosen again afterwards, so the
            // joined document opens under the same waiter. The result is then ValidaTaula's, which
            // can be false although the join itself was done.
            PosaTotEnBlanc();
            EscullVenedor(venedor);
            EditNumeroTaula->setText(text);
            return ValidaTaula();
        }
        // A free table: the document moves there.
        tpt::MouATaula(m, parTaula, persones);
    } catch (const std::exception& e) {
        MostraError(e);
        return refusa();
    }
    EditNumeroTaula->setText(text);
    PosaNomDocument();
    CanviaColors();
    PosaPosicio(epTPTBotons);
    setFocus();
    return true;
}

// --- Typing into a cell ----------------------------------------------------------------------

bool TVQTPT::EditorObert() const
{
    // isHidden reports only an explicit hide, unlike isVisible, which is also false when a parent
    // window is not shown. The editor so counts as open until TancaEditor hides it.
    return EditorCella && !EditorCella->isHidden();
}

// Cells holding only spaces count as empty. AcceptaEditor uses this to recognise an observation
// row that was never filled in.
bool TVQTPT::FilaSenseCodiNiText(int parFila) const
{
    return Reixa->fGetCells(Cols.Codi, parFila).trimmed().isEmpty() &&
           Reixa->fGetCells(Cols.Descripcio, parFila).trimmed().isEmpty();
}

bool TVQTPT::EditaDescripcio()
{
    // A typed text is a line of its own: it counts no units.
    Reixa->setFocus();
    const int fila = Reixa->currentRow();
    if (fila >= 0 && HiHaDocument())
        Reixa->fSetCells(Cols.Quantitat, fila, QStringLiteral("0"));
    return EditaCella(Cols.Descripcio, epTPTReixaDescripcio);
}

// Opens the single in-place editor over the current row. Numbers can be edited only on a row with
// an article code, while a description may start on an empty row. Billed and collected documents
// are closed to editing. The value reaches the grid later, through AcceptaEditor.
bool TVQTPT::EditaCella(int parColumna, tTPTPosicio parPosicio)
{
    const int fila = Reixa->currentRow();
    const bool text = parColumna == Cols.Descripcio;
    if (!HiHaDocument() || fila < 0 || (!text && Reixa->fGetCells(Cols.Codi, fila).trimmed().isEmpty()) ||
        Dades->EstatDocument() == etCobrat || Dades->EstatDocument() == etFacturat) {
        PosaPosicio(parPosicio == epTPTReixaPreu || parPosicio == epTPTReixaQuantitat ? epTPTReixa : fPosicio);
        return false;
    }
    // Created on first use and then reused, so returnPressed is connected once. As a child of the
    // viewport it shares the coordinates of visualRect, which needs no mapping.
    if (!EditorCella) {
        EditorCella = new QLineEdit(Reixa->viewport());
        EditorCella->setObjectName(QStringLiteral("EditorCella"));
        EditorCella->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        connect(EditorCella, &QLineEdit::returnPressed, this, [this] { AcceptaEditor(); });
    }
    EditorCella->setAlignment(text ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
    EditorCella->setMaxLength(text ? 40 : 16);
    // The target cell is remembered on the editor itself, because the grid's current cell may have
    // changed by the time AcceptaEditor runs.
    EditorCella->setProperty("columna", parColumna);
    EditorCella->setProperty("fila", fila);
    Reixa->setCurrentCell(fila, parColumna);
    // Scrolling comes before visualRect: the rectangle depends on the scroll position, and a row
    // out of view would place the editor outside the visible area.
    Reixa->scrollToItem(Reixa->item(fila, parColumna));
    EditorCella->setGeometry(Reixa->visualRect(Reixa->model()->index(fila, parColumna)));
    EditorCella->setText(Reixa->fGetCells(parColumna, fila).trimmed());
    EditorCella->selectAll();
    EditorCella->show();
    EditorCella->setFocus();
    PosaPosicio(parPosicio);
    if (text) {
        // Text is typed on the on-screen keyboard (the compact one on a portrait handheld).
        tZ72TeclatVirtualF::MostraTeclatVirtual(
            Dades->fModus == moDispositiuMobilVerticalExecucio ? tvTPVDispositiuMobilOrientacioVertical : tvTPVTactil, this);
        if (tZ72TeclatVirtualF* t = tZ72TeclatVirtualF::Instancia()) {
            t->OnPulsaINTRO = [this](tZ72TeclatVirtualF*) { AccioOK(); };
            t->OnPulsaESC = [this](tZ72TeclatVirtualF*) { AccioSALIR(); };
        }
    }
    return true;
}

// True means that no editor is left open, whether the value was taken, was empty or there was
// nothing to accept. False means the value was refused and the editor stays open with its text
// selected for retyping.
bool TVQTPT::AcceptaEditor()
{
    if (!EditorObert())
        return true;
    const int columna = EditorCella->property("columna").toInt();
    const int fila = EditorCella->property("fila").toInt();
    QString valor = EditorCella->text().trimmed();
    if (valor.isEmpty()) {
        // An empty cell keeps what it had; a new observation row left empty goes.
        TancaEditor();
        // Only a row without code and text is removed, and the last remaining row is kept, so the
        // grid does not run out of rows.
        if (columna == Cols.Descripcio && FilaSenseCodiNiText(fila) && Reixa->rowCount() > 1)
            Reixa->removeRow(fila);
        PosaPosicio(epTPTReixa);
        return true;
    }
    if (columna == Cols.Descripcio) {
        // An observation: text only, under the dish above it.
        Reixa->fSetCells(Cols.Descripcio, fila, valor);
        // Changing a loaded document marks it as rectified, and NavegaDocuments refuses to leave a
        // document in that state. A new document keeps its state.
        if (Dades->fEstat() == eTPC_Carregat)
            Dades->SerFEstat(eTPC_Rectificat);
        TancaEditor();
        Reixa->setCurrentCell(fila, Cols.Descripcio);
        RefrescaDisplay();
        PosaPosicio(epTPTReixa);
        return true;
    }
    // The keypad gives digits, one separator and a leading minus; anything else is refused here.
    const QString sep = QRegularExpression::escape(QString(DonaSeparadorDecimal()));
    // Up to nine digits, then optionally the separator with up to four decimals. With a comma as
    // separator, "12,5", "5," and "-3" pass, while "1,23456" and a ten-digit number do not. A
    // leading minus is accepted for a quantity but not for a price. The separator is escaped
    // because a bare point would match any character.
    static const QString patro = QStringLiteral("^-?\\d{1,9}(%1\\d{0,4})?$");
    if (!QRegularExpression(patro.arg(sep)).match(valor).hasMatch() || (columna == Cols.Preu && valor.startsWith('-'))) {
        QApplication::beep();
        EditorCella->selectAll();
        EditorCella->setFocus();
        return false;
    }
    tVQTPC_Dades& m = *Dades;
    // The grid's row and column are set to the edited cell before the document validates the line,
    // in case the user's selection has moved meanwhile.
    Reixa->SetRow(fila);
    Reixa->SetCol(columna);
    // The sale document validates and prices the line (its own messages); refused, the cell keeps its value.
    if (!m.MatriuFesValida(Reixa, columna, fila, valor, true)) {
        EditorCella->selectAll();
        EditorCella->setFocus();
        return false;
    }
    if (m.fEstat() == eTPC_Carregat)
        m.SerFEstat(eTPC_Rectificat);
    // The editor is closed only once the line is accepted. The totals are calculated before they
    // are placed in the footer, and the display is refreshed after both.
    TancaEditor();
    m.PeuCalculaTotals();
    m.PeuPosaTotals();
    Reixa->setCurrentCell(fila, Cols.Codi);
    m.PintarDisplay(tmLiniaArticle, fila, Money());
    RefrescaDisplay();
    ActualitzaPrimersiSegonsPlats(fila);
    PosaPosicio(epTPTReixa);
    return true;
}

// Discards what was typed; a caller that needs the text must read it first, as AcceptaEditor does.
// It returns at once when no editor is open, so callers need not check. The on-screen keyboard
// goes with the editor, and the focus returns to the grid.
void TVQTPT::TancaEditor()
{
    if (!EditorObert())
        return;
    tZ72TeclatVirtualF::MostraTeclatVirtual(tvNo);
    EditorCella->hide();
    EditorCella->clear();
    Reixa->setFocus();
}

// --- Browsing the documents of a table -----------------------------------------------------

bool TVQTPT::NavegaDocuments(tTPC_BDireccio parDireccio)
{
    // Moves to another document of the same table. The table comes from the open document or,
    // without one, from the number typed. A document with unstored changes is not left.
    tVQTPC_Dades& m = *Dades;
    const int taula = TextAEnter(HiHaDocument() ? m.pTaula : EditNumeroTaula->text());
    // A new table with nothing ordered has no documents to browse from.
    if (taula <= 0 || (m.fEstat() == eTPC_Alta && Reixa->EstaReixaBuida()) || m.fEstat() == eTPC_Rectificat) {
        PosaPosicio(fPosicio);
        return false;
    }
    // Chooses which of the two end flags is updated. Jumping to the first document sets "no
    // previous" at once, while a single step back leaves it false until a later step finds
    // nothing. Each successful move clears the flag of the opposite direction.
    const bool enrere = parDireccio == tTPCF_Anterior || parDireccio == tTPCF_Primer;
    const int numCap = HiHaDocument() ? m.DocumentAparcat.Capcalera.V_NUM_CAP : 0;
    tpt::tResultatTaula r = tpt::tResultatTaula::NoExisteix;
    try {
        r = tpt::NavegaTaula(m, parDireccio, taula, numCap, &fBloquejatAltraUsuariIContinuar);
    } catch (const std::exception& e) {
        MostraError(e);
        return false;
    }
    // Nothing further that way: the end is noted and the document on screen stays as it is. A
    // locked table, below, blanks the window instead.
    if (r == tpt::tResultatTaula::NoExisteix) {
        (enrere ? m.fNO_ExisteixDocumentAnterior : m.fNO_ExisteixDocumentSeguent) = true;
        PosaPosicio(fPosicio);
        return false;
    }
    if (r == tpt::tResultatTaula::Bloquejada) {
        PosaTotEnBlancIEnfocaCapcalera();
        return false;
    }
    (enrere ? m.fNO_ExisteixDocumentAnterior : m.fNO_ExisteixDocumentSeguent) =
        parDireccio == tTPCF_Primer || parDireccio == tTPCF_Ultim;
    (enrere ? m.fNO_ExisteixDocumentSeguent : m.fNO_ExisteixDocumentAnterior) = false;
    const tVQTPC_B_DadesTPV& c = m.DocumentAparcat.Capcalera;
    // Table 0 and a guest count of 0 are shown as empty fields.
    EditNumeroTaula->setText(c.V_MESA ? QString::number(c.V_MESA) : QString());
    EditPersones->setText(c.V_PERSONAS > 0 ? QString::number(c.V_PERSONAS) : QString());
    SeleccionaVenedorCambrer(c.V_VEN_CAM);
    CanviaColors();
    PosaNomDocument();
    AdaptaPeuReixaSegonsEstilPeu();
    RefrescaDisplay();
    PosaPosicio(epTPTBotons);
    setFocus();
    return true;
}

// --- Room charge and delivery notes ------------------------------------------------------------

bool TVQTPT::CarrecHabitacio()
{
    // Charges the document to a hotel room and turns it into a delivery note. Refused once billed
    // or collected, so the states that reach the code below are the ones before etFacturat.
    if (!HiHaDocument() || Dades->EstatDocument() >= etFacturat)
        return false;
    tVQTPC_Dades& m = *Dades;
    // These three are passed to the transfer and read back afterwards: it can replace the name and
    // the discount and ask for a recalculation.
    bool recalcular = false;
    QString nom = m.DadesEmpresa.Empresa;
    Money dto = m.DadesEmpresa.Dto;
    try {
        // The hotel program in the foreground: the waiter picks the room there.
        if (!m.TraspassaCarrecMarpulMuskeloSiCal(recalcular, nom, dto, false, false))
            return false;
        // The document is the hotel's now: no customer of ours.
        m.DadesEmpresa.Numero = 0;
        m.DadesEmpresa.Empresa = nom;
        m.DadesEmpresa.Persona.clear();
        m.DadesEmpresa.Domicili.clear();
        m.DadesEmpresa.Localitat.clear();
        m.DadesEmpresa.NIF.clear();
        m.DadesEmpresa.Dto = dto;
        m.DadesEmpresa.PP = Money();
        m.DadesEmpresa.Remesa = 0;
        m.DadesEmpresa.FormaPago.clear();
        if (recalcular)
            m.RecalculaDocument();
        if (m.DadesEmpresa.TipusOperacio != etdTPV_Albara) {
            // The previous type is kept because the recalculation compares against it, and the
            // field is overwritten on the next line.
            const tTipusDocumentTPV abans = m.DadesEmpresa.TipusOperacio;
            m.DadesEmpresa.TipusOperacio = etdTPV_Albara;
            m.DadesEmpresa.SerieFactura.clear();
            m.RecalculaSegonsCanviTipusDocument(abans);
            // Stored right away only when the window is at its buttons. A state up to etReserva is
            // raised to etOcupat; a higher one is kept.
            if (fPosicio == epTPTBotons) {
                m.PeuCalculaTotals();
                m.FerGravaDocument(m.EstatDocument() <= etReserva ? etOcupat : m.EstatDocument(), TextAEnter(m.pTaula),
                                   TextAEnter(EditPersones->text()));
            }
            PosaNomDocument();
        }
    } catch (const std::exception& e) {
        MostraError(e);
        return false;
    }
    m.PeuCalculaTotals();
    m.PeuPosaTotals();
    CanviaColors();
    RefrescaDisplay();
    PosaPosicio(fPosicio);
    return true;
}

// Closes a delivery note. One with a table or a hotel client stays on screen as a loaded document;
// one with neither is deleted after printing and the window is blanked. On an exception the error
// is shown and the window is not blanked.
void TVQTPT::FinalitzaAlbara()
{
    tVQTPC_Dades& m = *Dades;
    const int taula = TextAEnter(m.pTaula);
    try {
        // A delivery note is stored as paid and printed; a room's goes to the hotel as well.
        m.PeuCalculaTotals();
        m.FerGravaDocument(etCobrat, taula, TextAEnter(EditPersones->text()));
        // Printing comes after storing, so a failed print costs only the paper: the message is
        // shown and the note goes on.
        if (m.ImpressoraTPVActivada && !m.ImprimirAlbara())
            Missatge(QStringLiteral("El albarán está registrado, pero no se ha podido imprimir."));
        const tVQTPC_B_DadesTPV& c = m.DocumentAparcat.Capcalera;
        if (c.V_MESA != 0 || c.V_CLI_HOT != 0) {
            // Sent to the hotel only when there is a hotel client and no customer of the house.
            // The values the call may change are local copies and are not used afterwards.
            if (c.V_CLI_HOT != 0 && c.V_CLIENTE == 0) {
                bool recalcular = false;
                QString nom = c.V_NOMBRE;
                Money dto = c.V_DTO_GRAL;
                m.TraspassaCarrecMarpulMuskeloSiCal(recalcular, nom, dto, true, true);
            }
            m.SerFEstat(eTPC_Carregat);
            CanviaColors();
            PosaPosicio(epTPTBotons);
            setFocus();
            return;
        }
        tVQTPC_B::EsborraDocument(c.V_NUM_CAP, c.V_NUM_DOC, c.V_MESA);
    } catch (const std::exception& e) {
        MostraError(e);
        return;
    }
    PosaTotEnBlancIEnfocaCapcalera();
}
