// The record maintenance window: reading a record, locking it for editing, saving it and the
// conflicts and errors of a save.
#include "Z72.Finestres.MantenimentR.h"

#include "Z72.Finestres.MantenimentR.Intern.h"

#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextEdit>

#include <utility>

using namespace Z72MANTRFIntern;

// --- Reading and saving ---

bool TZ72MANTRF::Mou(tZ72MantenimentMoviment parMoviment)
{
    TZ72MANTRF_B* b = BackEnd();
    if (!b || !b->Taula)
        return false;
    bool mogut = false;
    try {
        mogut = b->Moure(parMoviment, vLlistaObj);
    } catch (const Exception& e) {
        MostraMissatge(e.message(), mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        return false;
    }
    if (mogut) {
        CarregaImatgeFitxa();
        NotificacioLecturaRegistre();
    }
    return mogut;
}

void TZ72MANTRF::CarregaImatgeFitxa()
{
    TZ72MANTRF_B* b = BackEnd();
    bool annex = false;
    const bool dibuixada = b && b->Taula && b->CarregaImatge(ImatgeFitxa, b->Taula.get(), annex);
    PosaTag(ImatgeFitxa, dibuixada || annex ? 1 : 0);
    ImatgeFitxa->setVisible(dibuixada);
    PanellImatgeFitxa->setVisible(dibuixada);
}

void TZ72MANTRF::PosaEditorsNomesLectura(bool parNomesLectura)
{
    fRefusatPerBloqueig = parNomesLectura;
    if (!parNomesLectura) {
        for (const QPointer<QWidget>& w : std::exchange(fEditorsNomesLectura, {})) {
            if (auto* e = qobject_cast<QLineEdit*>(w.data()))
                e->setReadOnly(false);
            else if (auto* t = qobject_cast<QTextEdit*>(w.data()))
                t->setReadOnly(false);
            else if (auto* p = qobject_cast<QPlainTextEdit*>(w.data()))
                p->setReadOnly(false);
        }
        for (const QPointer<QWidget>& w : std::exchange(fEditorsDesactivats, {}))
            if (w)
                w->setEnabled(true);
        return;
    }
    // Text editors keep the focus (entering one tries the lock again) but take no typing; other
    // editors (check boxes, lists) take no click either.
    const auto nomesLectura = [this](QWidget* w) {
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->isReadOnly())
            e->setReadOnly(true);
        else if (auto* t = qobject_cast<QTextEdit*>(w); t && !t->isReadOnly())
            t->setReadOnly(true);
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w); p && !p->isReadOnly())
            p->setReadOnly(true);
        else
            return false;
        fEditorsNomesLectura.append(w);
        return true;
    };
    for (QObject* o : vLlistaObj) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w == Codi || fEditorsNomesLectura.contains(w) || fEditorsDesactivats.contains(w))
            continue;
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
            nomesLectura(w);
            continue;
        }
        bool ambText = false;
        for (QWidget* fill : w->findChildren<QWidget*>())
            if (qobject_cast<QLineEdit*>(fill) || qobject_cast<QTextEdit*>(fill) || qobject_cast<QPlainTextEdit*>(fill)) {
                ambText = true;
                if (!fEditorsNomesLectura.contains(fill))
                    nomesLectura(fill);
            }
        if (!ambText && w->isEnabled()) {
            w->setEnabled(false);
            fEditorsDesactivats.append(w);
        }
    }
}

void TZ72MANTRF::NotificacioLecturaRegistre()
{
    // Another record shown: it is tried on its own when edited.
    if (fRefusatPerBloqueig)
        PosaEditorsNomesLectura(false);
    SetEstat(etMostra);
    fCacheHiHaAlgunCampExtraPle = HiHaAlgunCampExtraPle();
}

bool TZ72MANTRF::BloquejaRegistrePerEditar(bool parSilenci)
{
    TZ72MANTRF_B* b = BackEnd();
    if (!b || !b->Taula)
        return true;
    QString titular;
    bool pres = true;
    try {
        pres = b->BloquejaRegistre(titular);
    } catch (const Exception&) {
        pres = false;
    }
    if (pres && fRefusatPerBloqueig) {
        // Refused before while another held it, who may have changed it meanwhile: what is edited
        // now is the record as stored, shown as any record read is (the lock kept).
        PosaEditorsNomesLectura(false);
        const QString codi = CodiRegistreActual();
        bool llegit = false;
        try {
            llegit = b->Moure(t40MRM_RegActual, vLlistaObj) && CodiRegistreActual() == codi;
        } catch (const Exception& e) {
            MostraMissatge(e.message(), mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        }
        if (!llegit) {
            // Gone meanwhile: nothing of it to edit.
            b->DesbloquejaRegistre();
            return false;
        }
        const tEstat estat = fEstat;
        fMantenintBloqueig = true;
        const auto fi = qScopeGuard([this] { fMantenintBloqueig = false; });
        CarregaImatgeFitxa();
        NotificacioLecturaRegistre();
        if (fEstat != estat)
            tZ72MantMDIF::SetEstat(estat);
    }
    if (pres || parSilenci)
        return pres;
    // The record is left as shown, taking no typing until the lock is taken: the focus goes to
    // the bar before the message, so that it does not come back to the field.
    PosaEditorsNomesLectura(true);
    SetPosicio(poMRBotons);
    EnfocaBotoINT();
    const QString codi = Codi ? Codi->TextSenseFormat().trimmed() : QString();
    QString text = TextIdioma(kMissatgeRegistreBloquejat,
                              QStringLiteral("El registro %1 lo está modificando %2 en otro puesto o ventana: "
                                             "puede verlo, pero no modificarlo hasta que lo deje."));
    text = text.arg(codi, titular.isEmpty() ? QStringLiteral("otro usuario")
                                            : QStringLiteral("el usuario %1").arg(titular));
    MostraMissatge(text, mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
    return false;
}

void TZ72MANTRF::SetEstat(tEstat Value)
{
    TZ72MANTRF_B* b = BackEnd();
    if (b && b->Taula && (Value == etModificant || Value == etAlta) && fEstat != Value) {
        // Entering the code field mostly leads to another record: the lock waits for a field.
        const bool alCodi = Value == etModificant && Codi && QApplication::focusWidget() == Codi;
        if (!alCodi && !BloquejaRegistrePerEditar(Value == etAlta) && Value == etModificant)
            return;
    }
    if (b && Value != etModificant && Value != etAlta && !fMantenintBloqueig)
        b->DesbloquejaRegistre();
    // Another record begun, or the one saved edited again: the last save's word goes.
    if (Value != fEstat && (Value == etAlta || Value == etAltaPerReferencia || Value == etModificant))
        MostraEstat(QString());
    tZ72MantMDIF::SetEstat(Value);
}

void TZ72MANTRF::NotificacioGravacioRegistre(tEstat parNouEstat)
{
    SetEstat(parNouEstat);
    // The record the user saved is named in the window's status line until the next one begins.
    if (parNouEstat == etMostra)
        MostraEstat(TextRegistreGravat());
}

QString TZ72MANTRF::TextRegistreGravat() const
{
    QString registre = Codi ? Codi->text().trimmed() : QString();
    // A masked field (a password) is never shown.
    if (Descrip && Descrip->echoMode() == QLineEdit::Normal && !Descrip->text().trimmed().isEmpty())
        registre += u' ' + Descrip->text().trimmed();
    return TextIdioma(kTextRegistreGravat, QStringLiteral("Grabado: %1")).replace(QStringLiteral("%1"), registre.trimmed());
}

void TZ72MANTRF::OrdenaPerCampActiu()
{
    // The dataset keeps its rows in key order; there is no other sort to apply.
}

bool TZ72MANTRF::ExecutaAlta(tZ72BDError& parTipusError)
{
    parTipusError = bdErr_No;
    TZ72MANTRF_B* b = BackEnd();
    if (!b || !b->Taula)
        return false;
    if (Codi->isVisible() && !Codi->Valida(true))
        return false;
    const bool perReferencia = fEstat == etAltaPerReferencia;
    QString camp;
    bool creat = false;
    try {
        creat = b->Alta(vLlistaObj, perReferencia, camp, parTipusError);
    } catch (const Exception& e) {
        MostraMissatge(e.message(), mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        return false;
    }
    if (creat) {
        if (perReferencia)
            CopiaAnnexesRegistre(fCodiReferencia, CodiRegistreActual(), false);
        CarregaImatgeFitxa();
        NotificacioGravacioRegistre(etAlta);
        return true;
    }
    if (parTipusError == bdErr_ClaveRepetida && !perReferencia) {
        // Another user created it meanwhile: show it.
        if (Mou(t40MRM_BuscarCodi)) {
            SetPosicio(poMRBotons);
            EnfocaBotoINT();
        }
        return false;
    }
    // Every other failure is told to the user, with the field at fault; nothing is emptied.
    MostraErrorGravacio(parTipusError, camp);
    return false;
}

bool TZ72MANTRF::EditorModificat(QObject* parEditor) const
{
    const tZ72DefTaula* def = BackEnd() ? BackEnd()->DefTaula() : nullptr;
    auto admetNull = [&](const QString& camp) {
        const tZ72DefinicioCamp* c = DefinicioCamp(def, camp);
        return c && c->Constraints == tcAdmetNull;
    };
    if (auto* e = qobject_cast<tZ72Edit*>(parEditor)) {
        if (e->CampTaula.trimmed().isEmpty() || !e->isEnabled())
            return false;
        if (e->Tipus() == tHora)
            return e->text() != e->vOriginal && e->TextSenseFormat() != e->vOriginal;
        if (EsTipusImport(e->Tipus()))
            return ImportsDiferents(e->vOriginal, e->TextSenseFormat(), admetNull(e->CampTaula));
        return e->TextSenseFormat() != e->vOriginal;
    }
    if (auto* p = qobject_cast<tZ72Preg*>(parEditor)) {
        if (p->CampTaula().trimmed().isEmpty())
            return false;
        if (EsTipusImport(p->TipusEditor()))
            return ImportsDiferents(p->vOriginal(), p->TextSenseFormat(), admetNull(p->CampTaula()));
        return p->TextSenseFormat() != p->vOriginal();
    }
    if (DonaCampTaulaControl(parEditor).trimmed().isEmpty())
        return false;
    return !EditorSenseCanvis(parEditor);
}

int TZ72MANTRF::GravaModificacions(bool parPregunta, bool parForcat)
{
    // A save asked for meanwhile (a click on the confirm button) stands for the one its focus posted.
    setProperty(kGravacioPendentEntrar, QVariant());
    TZ72MANTRF_B* b = BackEnd();
    if (fEstat == etBuit || (!TeDretModificar() && !TeDretAlta()) || !b || !b->Taula)
        return mrYes;
    if (!fUnSolRegistre && !vLlistaObj.isEmpty())
        if (auto* e = qobject_cast<tZ72Edit*>(vLlistaObj.first()); e && e->text().trimmed().isEmpty())
            return mrNo;
    bool modificat = parForcat;
    if (!modificat) {
        // The field being typed in is checked first, wherever it is among the modified ones.
        for (QObject* o : vLlistaObj) {
            if (!EditorModificat(o))
                continue;
            modificat = true;
            auto* w = qobject_cast<QWidget*>(o);
            if (w && (w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()))) {
                if (auto* e = qobject_cast<tZ72Edit*>(o)) {
                    if (!e->Valida(true))
                        return mrCancel;
                    e->JaValidatOK = true;
                } else if (auto* p = qobject_cast<tZ72Preg*>(o)) {
                    if (!p->Valida(true))
                        return mrCancel;
                }
                break;
            }
        }
    }
    if (!modificat) {
        SetEstat(etMostra);
        return mrYes;
    }
    if (parPregunta) {
        const int r = Missatge(kPreguntaGravar, QStringLiteral("¿Desea grabar las modificaciones?"), mtConfirmation,
                               mbYes | mbNo, bdSi);
        if (r == mrNo)
            return mrNo;
        if (r != mrYes)
            return mrCancel;
    }
    // A field whose exit check refuses its value keeps the focus: nothing is saved.
    if (QWidget* f = QApplication::focusWidget(); f && FinestraDe(f) == this && qobject_cast<tZ72Edit*>(f)) {
        f->clearFocus();
        if (f->hasFocus())
            return mrNo;
    }
    // A field whose value was refused when it was left (the focus went to a button by the mouse,
    // another page, another window) is checked again, then the window's rules over the whole
    // record: a refusal saves nothing, keeps every typed value and leaves the focus at the fault.
    if (!parForcat && (!ComprovaCampsRefusats() || !ComprovaRegistre()))
        return mrCancel;
    // A record already stored is saved only under its record lock.
    if (b->Taula->State() == dsBrowse && !BloquejaRegistrePerEditar(false))
        return mrNo;
    tZ72BDError tipus = bdErr_No;
    QString camp;
    bool gravat = false;
    // A stored record saved under another code takes its attachments along once it is saved.
    const QString codiAbans = b->Taula->State() == dsInsert ? QString() : CodiRegistreActual();
    for (;;) {
        const bool alta = b->Taula->State() == dsInsert;
        try {
            gravat = b->Grava(vLlistaObj, tipus, camp);
        } catch (const Exception& e) {
            MostraMissatge(e.message(), mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
            return mrNo;
        }
        if (gravat || !b->ConnexioPerduda)
            break;
        // The connection went away: said as such, with the record kept in the editors; once connected
        // again (when the person asks for it) the same save runs again.
        if (!OfereixReconnexio())
            return mrNo;
        if (alta && b->Taula->State() != dsInsert)
            b->Taula->Append();
    }
    if (gravat) {
        CopiaAnnexesRegistre(codiAbans, CodiRegistreActual(), true);
        NotificacioGravacioRegistre(etMostra);
        if (BuscantSequencial)
            Mou(t40MRM_RegActual);
        return mrYes;
    }
    if (tipus == bdErr_NingunRegistroActualizado)
        return ResolConflicte(camp.isEmpty(), camp);
    // A refusal of a kind the window has no text for is still said, with the engine's words.
    MostraErrorGravacio(tipus == bdErr_No ? bdErr_Otro : tipus, camp);
    return mrNo;
}

bool TZ72MANTRF::ComprovaRegistre()
{
    return true;
}

bool TZ72MANTRF::ComprovaCampsRefusats()
{
    for (QObject* o : vLlistaObj) {
        auto* p = qobject_cast<tZ72Preg*>(o);
        tZ72Edit* e = p ? p->Editor() : qobject_cast<tZ72Edit*>(o);
        if (!e || e == Codi || !e->property(PropietatValorRefusat).toBool() || !e->isEnabled() || !EditorModificat(o))
            continue;
        const bool valid = p ? p->Valida(true) : e->Valida(true);
        if (valid)
            continue;
        auto* w = static_cast<QWidget*>(p ? static_cast<QWidget*>(p) : e);
        for (QWidget* pagina = w; pagina; pagina = pagina->parentWidget())
            if (PageControl->indexOf(pagina) >= 0) {
                if (PageControl->currentWidget() != pagina)
                    PageControl->setCurrentWidget(pagina);
                break;
            }
        SetPosicio(poMRCodi);
        if (p)
            p->SetFocus();
        else
            e->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool TZ72MANTRF::OfereixReconnexio()
{
    TZ72MANTRF_B* b = BackEnd();
    const QString codi = Codi ? Codi->TextSenseFormat().trimmed() : QString();
    const QString que = codi.isEmpty() ? QStringLiteral("el registro de %1").arg(windowTitle())
                                       : QStringLiteral("el registro %1 de %2").arg(codi, windowTitle());
    QString motiu = QStringLiteral("Se ha perdido la conexión con el servidor de datos: %1 no se ha guardado. "
                                   "Vuelva a conectar (o a iniciar el programa) y grábelo de nuevo.")
                        .arg(que);
    bool empresa = false;
    tZ72GLOB& glob = GLOB();
    if (b->TaulaEnConnexioPrincipal(empresa) && glob.OnOfereixReconnexioDesant
        && glob.OnOfereixReconnexioDesant(que, empresa, &motiu))
        return true;
    MostraMissatge(motiu, mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
    return false;
}

int TZ72MANTRF::ResolConflicte(bool parEsborrat, const QString& parCamps)
{
    TZ72MANTRF_B* b = BackEnd();
    if (parEsborrat) {
        const int r = Missatge(kPreguntaEsborratPerAltre,
                               QStringLiteral("Otro usuario ha borrado este registro.\xd"
                                              "¿Desea volver a crearlo con los datos de la pantalla?"),
                               mtWarning, mbYes | mbNo, bdNo);
        if (r == mrYes) {
            if (b->Taula->State() != dsBrowse)
                b->Taula->Cancel();
            QString camp;
            tZ72BDError tipus = bdErr_No;
            bool creat = false;
            try {
                creat = b->AltaRegistre(vLlistaObj, false, camp, tipus);
            } catch (const Exception& e) {
                MostraMissatge(e.message(), mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
                return mrNo;
            }
            if (creat) {
                NotificacioGravacioRegistre(etMostra);
                return mrYes;
            }
            MostraErrorGravacio(tipus, camp);
            return mrNo;
        }
        // The record is gone and the user lets it go.
        PosaTotEnBlanc();
        TornaAlCodi();
        return mrNo;
    }
    QString texte = TextIdioma(kPreguntaCanviatPerAltre,
                               QStringLiteral("Otro usuario ha modificado este registro (%s).\xd"
                                              "Sí: grabar sus cambios encima de los del otro usuario.\xd"
                                              "No: descartar sus cambios y ver los del otro usuario.\xd"
                                              "Cancelar: seguir editando."));
    texte.replace(QLatin1String("%s"), parCamps);
    const int r = MostraMissatge(texte, mtWarning, mbYes | mbNo | mbCancel, TagDretAccesFinestra, windowTitle(),
                                 bdCancelar);
    if (r == mrYes) {
        b->fSobreescriuCanvisAltres = true;
        return GravaModificacions(false, true);
    }
    if (r == mrNo) {
        if (b->Taula->State() != dsBrowse)
            b->Taula->Cancel();
        if (Mou(t40MRM_RegActual))
            SetPosicio(poMRBotons);
        return mrNo;
    }
    return mrCancel;
}

void TZ72MANTRF::MostraErrorGravacio(tZ72BDError parTipusError, const QString& parCamp)
{
    TZ72MANTRF_B* b = BackEnd();
    auto enfocaCamp = [&](const QString& camp) {
        for (QObject* o : vLlistaObj) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || DonaCampTaulaControl(o).compare(camp, Qt::CaseInsensitive) != 0)
                continue;
            if ((qobject_cast<tZ72Edit*>(o) || qobject_cast<tZ72Preg*>(o) || qobject_cast<tZ72ComboBox*>(o)) &&
                w->isVisible() && w->isEnabled()) {
                SetPosicio(poMRCodi);
                w->setFocus(Qt::OtherFocusReason);
            }
        }
    };
    auto titolCamp = [&](const QString& camp) {
        const tZ72DefTaula* def = b ? b->DefTaula() : nullptr;
        if (def) {
            for (int i = 0; i < def->DefCamps.Count(); ++i) {
                const tZ72DefinicioCamp* c = def->DefCamps.Items(i);
                if (c && c->NomCamp.compare(camp, Qt::CaseInsensitive) == 0) {
                    return TextIdioma(def->TitolFitxeriCamps + i + 1, camp);
                }
            }
        }
        return camp;
    };
    auto format = [](QString texte, const QString& arg) {
        if (texte.contains(QLatin1String("%s")))
            texte.replace(QLatin1String("%s"), arg);
        else
            texte += QStringLiteral(" (") + arg + u')';
        return texte;
    };
    switch (parTipusError) {
    case bdErr_No:
        return;
    case bdErr_ClaveRepetida:
        if (fEstat == etAltaPerReferencia)
            Missatge(kMissatgeClauRepetidaReferencia, QStringLiteral("Ya existe un registro con este código."),
                     mtConfirmation, mbOK, bdAceptar);
        else
            Missatge(kMissatgeClauRepetida, QStringLiteral("Código repetido."), mtConfirmation, mbOK, bdAceptar);
        EnfocaCodi();
        return;
    case bdErr_ClaveForaneaNoExistente:
        MostraMissatge(format(TextIdioma(kMissatgeClauForana, QStringLiteral("El valor de %s no existe.")),
                              titolCamp(parCamp)),
                       mtConfirmation, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        enfocaCamp(parCamp);
        return;
    case bdErr_CampoNotNULL:
        MostraMissatge(format(TextIdioma(kMissatgeCampObligatori, QStringLiteral("Falta el valor de %s.")), parCamp),
                       mtConfirmation, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        enfocaCamp(parCamp);
        return;
    case bdErr_NingunRegistroActualizado:
        ResolConflicte(parCamp.isEmpty(), parCamp);
        return;
    default: {
        // An editor's value that cannot be stored (a date that is not a date) and engine failures.
        const QString texte = b && !b->MissatgeError.isEmpty() ? b->MissatgeError
                                                               : QStringLiteral("No se ha podido grabar el registro.");
        MostraMissatge(texte, mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        if (!parCamp.isEmpty())
            enfocaCamp(parCamp);
        return;
    }
    }
}

void TZ72MANTRF::RefrescaValorsCarregats()
{
    if (fEstat != etMostra || !BackEnd() || !BackEnd()->Taula)
        return;
    if (Mou(t40MRM_RegActual))
        SetPosicio(poMRBotons);
}
