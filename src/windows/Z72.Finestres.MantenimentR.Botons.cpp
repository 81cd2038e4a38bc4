// The record maintenance window: the code field, the bar's buttons, searching and the bar's settings.
#include "Z72.Finestres.MantenimentR.h"

#include "Z72.Finestres.MantenimentR.Intern.h"

using namespace Z72MANTRFIntern;

// --- Code field ---

bool TZ72MANTRF::CodiKeyDown(int parKey)
{
    // False leaves the key unhandled. For Return and Enter every path below returns true, even
    // when nothing could be done.
    if (parKey != Qt::Key_Return && parKey != Qt::Key_Enter)
        return false;
    TZ72MANTRF_B* b = BackEnd();
    if (!b || !b->Taula)
        return true;
    QString codi = Codi->TextSenseFormat().trimmed();
    if (codi.isEmpty() && !b->AcceptaAltesAmbCodiEnBlanc())
        return true;
    // A positive code is rewritten without sign or leading zeros, so "-0012" becomes "12". The
    // local copy is then read again, because the search below must use the rewritten text.
    if (!codi.isEmpty() && Codi->Tipus() == tNumericPositiu) {
        Codi->setText(QString::number(std::llabs(Codi->text().trimmed().toLongLong())));
        codi = Codi->TextSenseFormat().trimmed();
    }
    tZ72BDError tipus = bdErr_No;
    // In these two states Enter completes the pending work, saving the changes or creating the
    // record from its reference, and never searches for the code.
    switch (fEstat) {
    case etModificant:
        if (GravaModificacions(false, false) == mrYes)
            EnfocaSeguentDeCodi();
        return true;
    case etAltaPerReferencia:
        if (ExecutaAlta(tipus))
            EnfocaSeguentDeCodi();
        return true;
    default:
        break;
    }
    // An existing record takes precedence over creating one. A blank code skips the search and
    // goes straight to the creation step, which is reached only if the back end accepts blank
    // codes.
    if (!codi.isEmpty() && Mou(t40MRM_BuscarCodi)) {
        SetPosicio(poMRBotons);
        EnfocaBotoINT();
        return true;
    }
    // The code was not found. A user allowed to create gets a new record with it; anyone else is
    // taken to the search, provided F3 is enabled.
    if (TeDretAlta()) {
        if (ExecutaAlta(tipus)) {
            SetPosicio(poMRCodi);
            if (Descrip->isVisible() && Descrip->isEnabled())
                Descrip->setFocus(Qt::TabFocusReason);
            else
                EnfocaSeguentDeCodi();
        }
    } else if (BotoF3->isEnabled()) {
        // The focus has to be on the code before the search starts, since BuscaAmbFinestra takes
        // its field and initial text from the focused control.
        EnfocaCodi();
        BotoF3Click();
    }
    return true;
}

void TZ72MANTRF::CodiEnter()
{
    tZ72MantMDIF::CodiEnter();
    if (fEstat != etAlta)
        return;
    // Coming back to the code of a new record while every other tZ72Edit is still blank abandons
    // it: BotoINIClick, in etAlta, deletes the record and clears the window. One filled edit is
    // enough to keep it.
    for (QObject* o : vLlistaObj)
        if (auto* e = qobject_cast<tZ72Edit*>(o); e && e != Codi && !e->TextSenseFormat().trimmed().isEmpty())
            return;
    BotoINIClick();
}

void TZ72MANTRF::CodiExit()
{
    // The notice is posted rather than sent, so it is handled from the event loop after the
    // current focus change has finished.
    if (fEstat == etModificant && GravaModificacions(false, false) == mrYes)
        QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_CodiGravat));
}

// --- Bar buttons ---

void TZ72MANTRF::BotoINIClick()
{
    TZ72MANTRF_B* b = BackEnd();
    if (!b || !b->Taula)
        return;
    QWidget* enfocat = QApplication::focusWidget();
    // One button, several meanings: it clears or goes to the first record, cancels a new record,
    // undoes a field or starts editing, depending on the state. PreparaModificacions chooses the
    // matching picture, so both must change together.
    switch (fEstat) {
    case etBuit:
        // On an empty window the first press outside the code only clears and returns to it; the
        // move to the first record needs the focus on the code.
        if (enfocat != Codi) {
            PosaTotEnBlanc();
            EnfocaCodi();
            return;
        }
        // The "*" and "." characters are dropped before moving: "12.*" becomes "12".
        Codi->setText(Codi->text().remove(u'*').remove(u'.'));
        OrdenaPerCampActiu();
        if (Mou(t40MRM_Primer)) {
            SetPosicio(poMRBotons);
            EnfocaBotoINT();
        }
        return;
    case etAltaPerReferencia: {
        SetEstat(etMostra);
        // BotoINSClick may have cleared the code, so it is restored from the table's first key
        // field. Setting vOriginal as well keeps the restored code from counting as a change.
        if (b->Taula->RecordCount() > 0 && !b->Taula->KeyFields().isEmpty()) {
            Codi->setText(TextDeValorCamp(b->Taula->FieldByName(b->Taula->KeyFields().first())));
            Codi->vOriginal = Codi->TextSenseFormat();
        }
        SetPosicio(poMRBotons);
        EnfocaBotoINT();
        return;
    }
    case etAlta: {
        bool esborrat = false;
        try {
            // A record in etAlta is already held by the back end, so cancelling it means deleting
            // it. The window is cleared whatever the outcome; an exception is shown first.
            esborrat = b->Esborra();
        } catch (const Exception& e) {
            MostraMissatge(e.message(), mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        }
        Q_UNUSED(esborrat);
        PosaTotEnBlanc();
        SetPosicio(poMRCodi);
        EnfocaCodi();
        return;
    }
    case etModificant: {
        // Undo the focused field.
        QWidget* w = enfocat;
        // The focus may sit on an inner part of a compound control, so the search climbs to the
        // ancestor registered in vLlistaObj. If there is none, w ends null and no branch below
        // applies.
        while (w && !vLlistaObj.contains(w))
            w = w->parentWidget();
        if (auto* e = qobject_cast<tZ72Edit*>(w)) {
            e->SetTextSenseFormat(e->vOriginal);
            e->TexteInicial = e->text();
            e->selectAll();
        } else if (auto* p = qobject_cast<tZ72Preg*>(w)) {
            p->SetTextSenseFormat(p->vOriginal());
        } else if (auto* c = qobject_cast<tZ72CheckBox*>(w)) {
            // An invalid vOriginal means no original value was kept, and the control is left as it
            // is.
            if (c->vOriginal.isValid())
                c->SetChecked(c->vOriginal.toBool());
        } else if (auto* r = qobject_cast<tZ72RadioGroup*>(w)) {
            if (r->vOriginal.isValid())
                r->SetItemIndex(r->vOriginal.toInt());
        } else if (auto* c = qobject_cast<tZ72ComboBox*>(w)) {
            c->setCurrentIndex(c->vOriginal);
        } else if (auto* m = qobject_cast<tZ72Memo*>(w)) {
            m->setPlainText(m->VOriginal);
        } else if (auto* m = qobject_cast<tZ72MemoEx*>(w)) {
            m->SetPlainText(m->VOriginal);
        }
        RefrescaBotonsSegonsPosicio();
        return;
    }
    case etMostra:
        // Nothing is changed in the record here: the focus moves from the bar to the first usable
        // field. BotoINTEnter resets this flag when the focus returns to the button.
        fCalEditarTotsElsCampsAlModificar = true;
        if (PageControl->currentWidget() == Mant) {
            if (Codi->isEnabled() && Codi->isVisible())
                Codi->setFocus(Qt::OtherFocusReason);
            else if (Descrip->isEnabled() && Descrip->isVisible())
                Descrip->setFocus(Qt::OtherFocusReason);
        } else if (QWidget* pagina = PageControl->currentWidget()) {
            if (QWidget* primer = DonaSeguentControlTabOrder(pagina, true))
                primer->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
}

void TZ72MANTRF::BotoFINClick()
{
    if (!BackEnd() || !BackEnd()->Taula)
        return;
    tZ72BDError tipus = bdErr_No;
    switch (fEstat) {
    case etBuit:
        Codi->setText(Codi->text().remove(u'*').remove(u'.'));
        OrdenaPerCampActiu();
        if (Mou(t40MRM_Ultim)) {
            SetPosicio(poMRBotons);
            EnfocaBotoINT();
        }
        return;
    case etAltaPerReferencia:
        if (ExecutaAlta(tipus)) {
            SetEstat(etMostra);
            SetPosicio(poMRBotons);
            EnfocaBotoINT();
        }
        return;
    // Covers etMostra, etAlta and etModificant: the record is saved and the focus goes to the bar.
    // When the save is refused and the code is blank, the user is returned to the code.
    default:
        if (GravaModificacions(false, false) == mrYes) {
            SetPosicio(poMRBotons);
            EnfocaBotoINT();
        } else if (Codi->text().trimmed().isEmpty()) {
            EnfocaCodi();
        }
        return;
    }
}

void TZ72MANTRF::BotoINSClick()
{
    // The source code is taken from the table before the editor is touched, so clearing Codi below
    // does not lose it. No record is created yet; ExecutaAlta does that when the new code is
    // confirmed.
    fCodiReferencia = CodiRegistreActual();
    SetEstat(etAltaPerReferencia);
    // A character code stays as a starting point for the new one, while codes of other types must
    // be typed from scratch.
    if (Codi->Tipus() != tCaracter)
        Codi->clear();
    SetPosicio(poMRCodi);
    EnfocaCodi();
}

void TZ72MANTRF::BotoSUPClick()
{
    TZ72MANTRF_B* b = BackEnd();
    if (!b || !b->Taula || fEstat == etBuit)
        return;
    // The default button is No, so pressing Enter by reflex does not delete.
    if (Missatge(kPreguntaEsborrar, QStringLiteral("¿Desea borrar este registro?"), mtWarning, mbYes | mbNo, bdNo) !=
        mrYes)
        return;
    bool esborrat = false;
    try {
        esborrat = b->Esborra();
    } catch (const Exception& e) {
        MostraMissatge(e.message(), mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        return;
    }
    if (!esborrat) {
        // Another user changed its code or removed it: nothing was deleted.
        Missatge(kMissatgeNoEsborrat,
                 QStringLiteral("No se ha borrado el registro: otro usuario lo ha modificado o borrado."), mtWarning,
                 mbOK, bdAceptar);
        // The table may still hold records, so the current one is shown again; if that fails or
        // the table is empty, the window is cleared.
        if (b->Taula->RecordCount() > 0 && Mou(t40MRM_RegActual)) {
            SetPosicio(poMRBotons);
        } else {
            PosaTotEnBlanc();
            TornaAlCodi();
        }
        return;
    }
    // This must come after the confirmed deletion and before any move or clearing, because it
    // reads the deleted record's code from the code field.
    EsborraAnnexesRegistre();
    if (b->Taula->RecordCount() == 0) {
        SetEstat(etBuit);
        SetPosicio(poMRCodi);
        PosaTotEnBlanc();
        PageControl->setCurrentWidget(Mant);
        // The deletion left the table on another record, which is now loaded into the editors.
        EnfocaCodi();
    } else if (Mou(t40MRM_RegActual)) {
        SetPosicio(poMRBotons);
    }
}

void TZ72MANTRF::BotoANTERIORClick() { MouDesDelBoto(t40MRM_Anterior); }

void TZ72MANTRF::BotoSeguentClick() { MouDesDelBoto(t40MRM_Seguent); }

// Previous and next: the record is saved (or the user gives up the move), then the move runs;
// during a query by example, a move past the last match says so.
void TZ72MANTRF::MouDesDelBoto(tZ72MantenimentMoviment parMoviment)
{
    // processEvents below can deliver another click while this move is still running; the flag
    // makes that click return at once instead of nesting a second move.
    if (fSemaforFentMoure)
        return;
    fSemaforFentMoure = true;
    if (GravaModificacions(true, false) == mrYes) {
        // A failed move is reported only during a query by example. Otherwise reaching either end
        // is silent.
        if (!Mou(parMoviment) && BuscantSequencial)
            Missatge(kMissatgeFiBusca, QStringLiteral("No hay más registros que cumplan la búsqueda."), mtInformation,
                     mbOK, bdAceptar);
        SetPosicio(poMRBotons);
        EnfocaBotoINT();
        QCoreApplication::processEvents();
    }
    fSemaforFentMoure = false;
}

void TZ72MANTRF::BotoINTClick()
{
    // A record being edited is saved before the window is cleared; a refused save keeps it.
    if (fEstat == etAlta || fEstat == etModificant) {
        if (GravaModificacions(false, false) != mrYes)
            return;
    } else if (fEstat == etAltaPerReferencia) {
        tZ72BDError tipus = bdErr_No;
        // A record created from a reference needs a code here; when it is blank or the creation
        // fails, the window keeps its contents and the focus returns to the code.
        if (Codi->text().trimmed().isEmpty() || !ExecutaAlta(tipus)) {
            EnfocaCodi();
            return;
        }
        SetEstat(etMostra);
    }
    // When the bar was entered from the code, this click only notes that the user is now on the
    // bar. The window is cleared by a click that finds fPosicioAnterior with another value.
    if (fPosicio == poMRBotons && fPosicioAnterior == poMRCodi) {
        fPosicioAnterior = poMRBotons;
    } else {
        if (BuscantSequencial) {
            // The stored criteria and the flag are cleared before the cancelling move, so that Mou
            // runs with the query already over in the window.
            BuidaValorsBusca();
            BuscantSequencial = false;
            Mou(t40MRM_CancelaBuscar);
        }
        PosaTotEnBlanc();
        if (objectName() != QLatin1String("WBIRPFMF"))
            PageControl->setCurrentWidget(Mant);
        SetPosicio(fPosicio);
        EnfocaCodi();
    }
    NetejaFinestresTancades();
    // If a window is named as the origin, its focused edit receives the code, provided both fields
    // have the same type or both are numeric. A tNumeric field accepts a tNumericPositiu code, but
    // a tCaracter field does not.
    if (QWidget* origen = BuscaFinestraMDI(NomFormMDIOrigen)) {
        if (auto* desti = qobject_cast<tZ72Edit*>(origen->focusWidget())) {
            const bool numerics = (desti->Tipus() == tNumeric || desti->Tipus() == tNumericPositiu) &&
                                  (Codi->Tipus() == tNumeric || Codi->Tipus() == tNumericPositiu);
            if (numerics || desti->Tipus() == Codi->Tipus())
                desti->SetTextSenseFormat(Codi->TextSenseFormat());
        }
    }
    // The name serves for one click only; left in place, a later click would write into that
    // window again.
    NomFormMDIOrigen.clear();
}

void TZ72MANTRF::BotoINTEnter()
{
    // A record being edited cannot be completed from here with a blank code, so the focus goes
    // back to it.
    if (EsEstatEdicio(fEstat) && Codi->text().trimmed().isEmpty()) {
        EnfocaCodi();
        return;
    }
    fCalEditarTotsElsCampsAlModificar = false;
    if (EsEstatEdicio(fEstat)) {
        // The save is posted, not called, so it starts once this focus change is over. The
        // property marks it as pending until then.
        setProperty(kGravacioPendentEntrar, true);
        QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_ClicaBotoFIN));
    }
    else if (fPosicio != poMRBotons)
        SetPosicio(poMRBotons);
}

void TZ72MANTRF::BotoINTExit()
{
    // Leaving the button gives up the bar position, and with it previous, next, new and delete,
    // which PreparaModificacions enables only in poMRBotons.
    SetPosicio(poMRCodi);
}

void TZ72MANTRF::BotoConfigClick()
{
    TZ72MANTRF_B* b = BackEnd();
    // Either key is enough: the mask tests Shift and Ctrl together.
    const bool shiftCtrl = QApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if (EsPestanyaDades() && b && b->Taula) {
        // On the data pages, the modifier deletes the predefined values and a plain click on a
        // shown record stores it as such. Both return even when the answer is No; the remaining
        // cases reach the base class.
        if (shiftCtrl) {
            if (Missatge(kPreguntaEsborrarPredefinits, QStringLiteral("¿Desea borrar los valores predefinidos?"),
                         mtConfirmation, mbYes | mbNo, bdNo) == mrYes)
                b->EsborraValorsPredefinits();
            return;
        }
        if (fEstat == etMostra) {
            if (Missatge(kPreguntaGravarPredefinits,
                         QStringLiteral("¿Desea grabar este registro como valores predefinidos?"), mtConfirmation,
                         mbYes | mbNo, bdNo) == mrYes)
                b->GravaValorsPredefinits();
            return;
        }
    }
    tZ72MantMDIF::BotoConfigClick();
}

void TZ72MANTRF::BuidaValorsBusca()
{
    for (QObject* o : vLlistaObj) {
        if (auto* e = qobject_cast<tZ72Edit*>(o)) {
            e->vBusca.clear();
            e->update();
        } else if (auto* p = qobject_cast<tZ72Preg*>(o)) {
            p->SetvBusca(QString());
            p->update();
        } else if (auto* c = qobject_cast<tZ72ComboBox*>(o)) {
            // -1 stands for no criterion, because 0 is the first item of the list.
            c->vBusca = -1;
            c->update();
        }
    }
}

void TZ72MANTRF::BotoF3Click()
{
    TZ72MANTRF_B* b = BackEnd();
    if (EnEdicioGlobal() || !b || !b->Taula)
        return;
    // F3 works as a switch: pressed during a query by example, it drops the criteria and returns
    // to normal browsing.
    if (BuscantSequencial) {
        BuidaValorsBusca();
        SetEstat(etMostra);
        BuscantSequencial = false;
        Mou(t40MRM_CancelaBuscar);
        SetPosicio(fPosicio);
        return;
    }
    if (fEstat != etBuit)
        return;
    // Decides between the two searches. The code never counts as a criterion, and the description
    // counts only with a "*": "TORNILLO" there opens the search window, while "TORN*" starts a
    // query by example. A combo box counts from index 0 upwards.
    bool criteris = false;
    for (QObject* o : vLlistaObj) {
        if (auto* e = qobject_cast<tZ72Edit*>(o)) {
            if (e == Codi || e->text().trimmed().isEmpty())
                continue;
            if (e == Descrip && !e->text().contains(u'*'))
                continue;
            criteris = true;
        } else if (auto* p = qobject_cast<tZ72Preg*>(o)) {
            criteris = criteris || !p->Text().trimmed().isEmpty();
        } else if (auto* c = qobject_cast<tZ72ComboBox*>(o)) {
            criteris = criteris || c->currentIndex() >= 0;
        }
    }
    if (!criteris) {
        BuscaAmbFinestra();
        return;
    }
    // Query by example: the values typed become the search.
    for (QObject* o : vLlistaObj) {
        if (auto* e = qobject_cast<tZ72Edit*>(o))
            e->vBusca = e->TextSenseFormat();
        else if (auto* p = qobject_cast<tZ72Preg*>(o))
            p->SetvBusca(p->TextSenseFormat());
        else if (auto* c = qobject_cast<tZ72ComboBox*>(o))
            c->vBusca = c->currentIndex();
    }
    // The order is set before the move. The back end's Moure is called directly so that an error
    // or an empty result can be handled here, which is why the image and the read notification are
    // dealt with separately further down.
    OrdenaPerCampActiu();
    bool mogut = false;
    try {
        mogut = b->Moure(t40MRM_IniciaBuscar, vLlistaObj);
    } catch (const Exception& e) {
        MostraMissatge(e.message(), mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        // The criteria are cleared before the query is cancelled, and only then is the window
        // emptied, so no stored value survives a failed search.
        BuidaValorsBusca();
        Mou(t40MRM_CancelaBuscar);
        PosaTotEnBlanc();
        EnfocaCodi();
        return;
    }
    // A query without matches is undone completely. BuscantSequencial is still false at this point
    // and is set only once a record has been found.
    if (!mogut || b->Taula->RecordCount() == 0) {
        MostraMissatge(TextIdioma(kMissatgeBuscaBuida, QStringLiteral("No hay ningún registro que cumpla la búsqueda.")),
                       mtInformation, mbOK, TagDretAccesFinestra, QString(), bdAceptar);
        BuidaValorsBusca();
        b->Moure(t40MRM_CancelaBuscar, {});
        PosaTotEnBlanc();
        EnfocaCodi();
        return;
    }
    CarregaImatgeFitxa();
    NotificacioLecturaRegistre();
    BuscantSequencial = true;
    SetPosicio(poMRBotons);
    EnfocaBotoINT();
}

void TZ72MANTRF::BuscaAmbFinestra()
{
    TZ72MANTRF_B* b = BackEnd();
    if (!b || b->NomTaula.trimmed().isEmpty())
        return;
    // The search starts on the focused field with its text.
    QWidget* enfocat = QApplication::focusWidget();
    QString camp, text;
    // Climbs from the focused widget to the first control of a known kind, as the focus may be on
    // an inner part. A combo box with nothing selected ends the climb with field and text empty.
    for (QWidget* w = enfocat; w && w != this; w = w->parentWidget()) {
        if (auto* p = qobject_cast<tZ72Preg*>(w)) {
            camp = p->CampTaula();
            text = p->TextSenseFormat().trimmed();
            break;
        }
        if (auto* e = qobject_cast<tZ72Edit*>(w)) {
            camp = e->CampTaula;
            text = e->TextSenseFormat().trimmed();
            break;
        }
        if (auto* c = qobject_cast<tZ72ComboBox*>(w)) {
            if (c->currentIndex() >= 0) {
                camp = c->CampTaula;
                text = c->currentText();
            }
            break;
        }
    }
    TZ72FinestraBuscar* busca = CreaFinestraBuscar();
    busca->Taules = {b->NomTaula.trimmed().toUpper()};
    QString triat;
    try {
        if (busca->MostraFinestra(camp, text) == BuscarResultatOK)
            triat = busca->ValorResultat().trimmed();
    } catch (const std::exception& e) {
        MostraMissatge(QString::fromLocal8Bit(e.what()), mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
    }
    // Reached after a caught exception too, so the search window is released on both paths.
    busca->Allibera();
    if (triat.isEmpty() || !Codi->isEnabled())
        return;
    // The chosen code is typed into the code field and entered: the record shows as if typed.
    if (auto* e = qobject_cast<tZ72Edit*>(enfocat); e && e != Codi && FinestraDe(e) == this)
        e->clear();
    // The focus moves first, so that leaving the previous field is finished before the code is
    // written.
    Codi->setFocus(Qt::OtherFocusReason);
    Codi->SetTextSenseFormat(triat);
    // sendEvent delivers the key at once and does not take ownership, so the event can live on the
    // stack and its handling is complete before SetPosicio runs.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(Codi, &enter);
    SetPosicio(fPosicio);
}

// --- Bar settings ---

void TZ72MANTRF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    // For the bar there are just two positions: anything other than poMRBotons is treated as the
    // code.
    if (fPosicio != poMRBotons)
        fPosicio = poMRCodi;
    // The base class fills the settings first, as the lines below overwrite them and the delete
    // button builds on the value it left.
    tZ72MantMDIF::PreparaModificacions(m);
    TZ72MANTRF_B* b = BackEnd();
    tZ72Taula* taula = b && b->Taula ? b->Taula.get() : nullptr;
    const bool buida = !taula || taula->RecordCount() == 0;
    const bool edGlo = EnEdicioGlobal();
    const bool dades = EsPestanyaDades();
    const bool mant = PageControl->currentWidget() == Mant;
    const bool botons = fPosicio == poMRBotons;
    const bool buit = fEstat == etBuit;
    QWidget* enfocat = QApplication::focusWidget();
    // A focus in another window is treated as no focus, so its controls do not influence this bar.
    if (enfocat && FinestraDe(enfocat) != this)
        enfocat = nullptr;
    const bool codiEnfocat = enfocat == Codi;
    const bool potModificar = TeDretModificar();

    m[tModCodi].pEnabled = buit || fEstat == etAltaPerReferencia || PermetreModificarCodi;

    // Configuration: the predefined values of a shown record; on the empty window, the extra-field
    // designer when the extra-fields layer is installed.
    m[tBotoConfig].pEnabled = (mant && fEstat == etMostra && botons && potModificar)
                              || (dades && buit && potModificar && OnDissenyaCampsExtra && !NoMostrarPestanyesCampsExtra);
    m[tBotoConfig].pTag = (!edGlo && buit && codiEnfocat) ? 5000 : (edGlo ? 5034 : 5001);

    m[tBoto2LinA].pVisible = edGlo;
    for (tControlsAModificar c : {tBoto2LinB, tBoto2LinC, tBoto2LinD}) {
        m[c].pVisible = false;
        m[c].pEnabled = false;
    }
    m[tBotoF1].pEnabled = true;
    m[tBotoF1].pTag = 5002;

    if (!edGlo) {
        auto* memo = qobject_cast<tZ72Memo*>(enfocat);
        if (memo) {
            // The corrector is offered only for a memo whose field is found in the dictionary with
            // d_Total access.
            const tZ72DefinicioCamp* c = DefinicioCamp(b ? b->DefTaula() : nullptr, memo->CampTaula());
            m[tBotoF2].pEnabled = c && c->Acces == d_Total;
            m[tBotoF2].pTipusImatge = tboto_F2_Corrector;
            m[tBotoF2].pTag = 5046;
            m[tBotoF2].pEnllac = 0;
        } else {
            m[tBotoF2].pEnabled = false;
            m[tBotoF2].pTipusImatge = tBoto_F2;
            m[tBotoF2].pTag = 5004;
        }
    }

    if (dades) {
        m[tBotoF3].pEnabled = buit || BuscantSequencial;
        if (BuscantSequencial) {
            m[tBotoF3].pTipusImatge = tBoto_F3_Desactivat;
            m[tBotoF3].pTag = 5006;
        } else {
            m[tBotoF3].pTipusImatge = tBoto_F3;
            m[tBotoF3].pTag = 5005;
            // A field that hides its text, such as a password, must not start a search. The loop
            // that follows runs afterwards on purpose: any tZ72Preg around the focus enables F3
            // again.
            if (auto* e = qobject_cast<QLineEdit*>(enfocat); e && e->echoMode() != QLineEdit::Normal)
                m[tBotoF3].pEnabled = false;
            for (QWidget* w = enfocat; w; w = w->parentWidget())
                if (qobject_cast<tZ72Preg*>(w))
                    m[tBotoF3].pEnabled = true;
        }
        // F4 leads to the global-edit page, which is not available.
        m[tBotoF4].pEnabled = false;
        m[tBotoF4].pTipusImatge = buit ? tBoto_F4 : tBoto_F4_Fitxa;
        m[tBotoF4].pTag = buit ? 5008 : 5007;
    } else {
        m[tBotoF3].pEnabled = false;
        m[tBotoF4].pEnabled = false;
    }

    // Previous and next stop at the table's ends through Bof and Eof, and need a record shown on a
    // data page with the focus on the bar.
    m[tBotoANT].pEnabled = botons && !buit && dades && taula && !taula->Bof();
    m[tBotoANT].pTag = 5009;
    m[tBotoSIG].pEnabled = botons && !buit && dades && taula && !taula->Eof();
    m[tBotoSIG].pTag = 5010;
    m[tBotoINS].pEnabled = botons && mant && !buit && PermetreAltes && TeDretAlta();
    m[tBotoINS].pTag = 5011;
    // This can only restrict the base class's decision: if the base disabled the button, it stays
    // disabled.
    m[tBotoSUP].pEnabled = m[tBotoSUP].pEnabled && !buit && botons && dades && PermetreBaixes && potModificar;
    m[tBotoSUP].pTag = 5013;

    if (!edGlo) {
        tModificacions& ini = m[tBotoINI];
        // The order of the tests matters. An empty window with the focus on a field other than the
        // code gives Cancel, while with the focus on the code it falls through to the last branch,
        // first record, which needs a non-empty table.
        if (botons) {
            ini.pTipusImatge = tBoto_INI_Rectificar;
            ini.pTag = 5014;
            ini.pEnabled = potModificar && !buit;
        } else if ((buit && !codiEnfocat) || fEstat == etAltaPerReferencia || fEstat == etAlta) {
            ini.pTipusImatge = tBoto_INI_Cancelar;
            ini.pTag = 5015;
            ini.pEnabled = true;
        } else if (fEstat == etModificant || fEstat == etMostra) {
            ini.pTipusImatge = tBoto_INI_Cancelar_Camp;
            ini.pTag = 5016;
            // For an edit, undo is offered only when its text differs from vOriginal. Check boxes
            // do not offer it, and other controls do without a comparison.
            if (auto* e = qobject_cast<tZ72Edit*>(enfocat))
                ini.pEnabled = e->TextSenseFormat() != e->vOriginal;
            else
                ini.pEnabled = !qobject_cast<tZ72CheckBox*>(enfocat);
        } else {
            ini.pTipusImatge = tBoto_INI_Primer;
            ini.pTag = 5017;
            ini.pEnabled = mant && !buida;
        }
    }

    tModificacions& fin = m[tBotoFIN];
    if (dades) {
        if (botons) {
            fin.pTipusImatge = tBoto_FIN_Final;
            fin.pTag = 5020;
            fin.pEnabled = true;
        } else if (!buit) {
            fin.pTipusImatge = tBoto_FIN_Gravar;
            fin.pTag = 5018;
            fin.pEnabled = true;
        } else {
            fin.pTipusImatge = tBoto_FIN_Ultim;
            fin.pTag = 5019;
            fin.pEnabled = !buida;
        }
    }
    m[tBotoINT].pEnabled = !buit && dades;
    m[tBotoINT].pTag = 5022;
    // ESC is available only when nothing is pending; a record being created or modified has to be
    // saved or cancelled first.
    m[tBotoESC].pEnabled = buit || fEstat == etMostra;
    m[tBotoESC].pTag = 5023;
}

void TZ72MANTRF::AplicaModificacions(const tModificacionsAFerAControls& parModificacions)
{
    tZ72MantMDIF::AplicaModificacions(parModificacions);
    // One picture serves both processes, and the reference entry is tested first, so it wins if
    // both conditions hold.
    if (fEstat == etAltaPerReferencia) {
        ImatgeProcesEnCurs->setPixmap(DonaImatgeBoto(tImatge_Referencia));
        ImatgeProcesEnCurs->show();
    } else if (BuscantSequencial) {
        ImatgeProcesEnCurs->setPixmap(DonaImatgeBoto(tImatge_Buscar));
        ImatgeProcesEnCurs->show();
    } else {
        ImatgeProcesEnCurs->hide();
    }
    // Uses the cached answer, since HiHaAlgunCampExtraPle walks the controls of every extra-field
    // page and this runs whenever the bar settings are applied.
    ImatgeInfoCampsAfegits->setVisible(fCacheHiHaAlgunCampExtraPle);
}
