// The record maintenance window: its making, opening and closing, keys, pages and messages.
#include "Z72.Finestres.MantenimentR.h"

#include "Z72.Finestres.MantenimentR.Intern.h"

using namespace Z72MANTRFIntern;

// Builds the controls this window adds to its base and connects them. QObject parents own them and
// the lambdas use the window as context, so both end with it and the destructor has nothing to
// release.
TZ72MANTRF::TZ72MANTRF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : tZ72MantMDIF(aOwner, parNumFinestra, parOpcions)
{
    MarcGeneral = new tZ72Marc(PanellPrincipal);
    MarcGeneral->setObjectName(QStringLiteral("MarcGeneral"));
    // Puts the frame behind its sibling widgets; otherwise it would cover the labels and editors
    // it surrounds and take their clicks.
    MarcGeneral->lower();

    LabelDescrip = new tZ72Label(PanellPrincipal);
    LabelDescrip->setObjectName(QStringLiteral("LabelDescrip"));
    LabelDescrip->move(13, 50);
    Descrip = new tZ72Edit(PanellPrincipal);
    Descrip->setObjectName(QStringLiteral("Descrip"));
    Descrip->setGeometry(149, 48, 300, Descrip->height());
    LabelDescrip->setBuddy(Descrip);

    ImatgeProcesEnCurs = new QLabel(PanellPrincipal);
    ImatgeProcesEnCurs->setObjectName(QStringLiteral("ImatgeProcesEnCurs"));
    ImatgeProcesEnCurs->hide();
    ImatgeInfoCampsAfegits = new QLabel(PanellPrincipal);
    ImatgeInfoCampsAfegits->setObjectName(QStringLiteral("ImatgeInfoCampsAfegits"));
    ImatgeInfoCampsAfegits->setPixmap(DonaImatgeBoto(tImatge_C_Afegits));
    ImatgeInfoCampsAfegits->hide();

    PanellImatgeFitxa = new QWidget(PanellPrincipal);
    PanellImatgeFitxa->setObjectName(QStringLiteral("PanellImatgeFitxa"));
    PanellImatgeFitxa->hide();
    ImatgeFitxa = new QLabel(PanellImatgeFitxa);
    ImatgeFitxa->setObjectName(QStringLiteral("ImatgeFitxa"));
    // The picture is stretched to the label's size, so its proportions are those of the label.
    ImatgeFitxa->setScaledContents(true);
    PosaTag(ImatgeFitxa, 0);

    // Enter in the code field belongs to the window.
    Codi->ManualINTRO = true;
    Codi->OnKeyDown = [this](tZ72Edit*, QKeyEvent* e) { return CodiKeyDown(e->key()); };

    connect(BotoINI, &QAbstractButton::clicked, this, [this] { BotoINIClick(); });
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] { BotoFINClick(); });
    connect(BotoINS, &QAbstractButton::clicked, this, [this] { BotoINSClick(); });
    connect(BotoSUP, &QAbstractButton::clicked, this, [this] { BotoSUPClick(); });
    connect(BotoANTERIOR, &QAbstractButton::clicked, this, [this] { BotoANTERIORClick(); });
    connect(BotoSEGUENT, &QAbstractButton::clicked, this, [this] { BotoSeguentClick(); });
    connect(BotoF3, &QAbstractButton::clicked, this, [this] { BotoF3Click(); });
    // A bound control that takes the focus turns a shown record into one being modified; the
    // check runs once the focus has settled (a control disabled under the focus moves it on).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* parAnterior, QWidget* parNou) {
        // The signal reports focus changes across the whole application, hence the window test.
        // Changes with no previous or no new widget are skipped. The event queue owns the posted
        // event and deletes it.
        if (parAnterior && parNou && FinestraDe(parNou) == this)
            QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_ControlEnfocat));
    });
}

TZ72MANTRF::~TZ72MANTRF() = default;

TZ72MANTRF_B* TZ72MANTRF::BackEnd() const
{
    // Gives null both when no back end is set and when the one set is of another class, so the
    // result must be tested before use.
    return qobject_cast<TZ72MANTRF_B*>(fBackEnd);
}

void TZ72MANTRF::SetBackEnd(TZ72MANTRF_B* parBackEnd)
{
    tZ72FillaMDIF::SetBackEnd(parBackEnd);
}

void TZ72MANTRF::FormCreate()
{
    tZ72MantMDIF::FormCreate();
    ImatgeFitxa->hide();
    fZoomImatgeForm = nullptr;
    fSemaforFentMoure = false;
    fUnSolRegistre = false;
    PermetreModificarCodi = false;
    fUltimControl = nullptr;
    // Both fields are written directly, without SetPosicio, so the previous position starts out
    // equal to the current one.
    fPosicio = fPosicioAnterior = poMRCodi;
    PermetreAltes = PermetreBaixes = true;
    SetEstat(etBuit);
    // The new minimum is the dialog limit but at most 768. A minimum of 600 becomes 768 under a
    // limit of 1000, and 700 under a limit of 700.
    if (minimumHeight() < DonaAlcadaMaximaDialeg())
        setMinimumHeight(qMin(DonaAlcadaMaximaDialeg(), 768));
    setMinimumWidth(AmpladaBasePantalla());
    // The window is only ever enlarged here: each side keeps its present size if that already
    // reaches the minimum.
    if (width() < minimumWidth() || height() < minimumHeight())
        resize(qMax(width(), minimumWidth()), qMax(height(), minimumHeight()));
    PageControl->setCurrentWidget(Mant);
    ColocaControls();
    PosaTotEnBlanc();
}

void TZ72MANTRF::ColocaControls()
{
    // The base places the controls first, since the frame below is measured from where they end
    // up.
    tZ72MantMDIF::ColocaControls();
    if (!MarcGeneral)
        return;
    // The frame surrounds the labels and editors of the main panel.
    QRect caixa;
    // Only direct children count, because their geometry is relative to the panel and can be
    // united; deeper widgets use their own parent's coordinates. isHidden() is used instead of
    // isVisible() so that controls still count before the window itself is shown.
    for (QWidget* w : PanellPrincipal->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == MarcGeneral || w == TitolFitxer || w == ImatgeProcesEnCurs || w == ImatgeInfoCampsAfegits ||
            w == PanellImatgeFitxa || w->isHidden())
            continue;
        caixa = caixa.united(w->geometry());
    }
    if (caixa.isEmpty())
        return;
    // With only Descrip, at x 149 and 300 wide, right() is 448: the frame gets a width of 459 and
    // ends at 463. The two images below then start at 495 and 525.
    MarcGeneral->setGeometry(5, 8, caixa.right() + 16 - 5, caixa.bottom() + 12 - 8);
    const QRect marc = MarcGeneral->geometry();
    ImatgeProcesEnCurs->setGeometry(marc.right() + 32, marc.top() + 8, 24, 24);
    ImatgeInfoCampsAfegits->setGeometry(ImatgeProcesEnCurs->x() + 30, marc.top() + 8, 24, 24);
}

void TZ72MANTRF::CarregaLlistaObjectes()
{
    // The code editor first (the back end looks records up by it), then every bound editor.
    vLlistaObj.clear();
    // GravaModificacions also relies on this place: it reads the first entry as the code and
    // returns mrNo when that is blank, unless fUnSolRegistre is set.
    vLlistaObj.append(Codi);
    // The search goes down through nested containers, so the window test leaves out widgets that
    // belong to another window, and the contains() test keeps an editor from being listed twice.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != Codi && FinestraDe(w) == this && CalAfegirALlistaObjectes(w) && !vLlistaObj.contains(w))
            vLlistaObj.append(w);
    tZ72MantMDIF::CarregaLlistaObjectes();
}

void TZ72MANTRF::PosaUltimControl(QWidget* parControl)
{
    // FormKeyDown and eventFilter use this control as the last stop before the observations memo
    // or the confirm button.
    fUltimControl = parControl;
    // ManualINTRO keeps step 2 of FormKeyDown from saving on Enter here, so the key reaches step
    // 5, which goes to the memo first when it is shown.
    if (auto* e = qobject_cast<tZ72Edit*>(parControl))
        e->ManualINTRO = true;
}

int TZ72MANTRF::Missatge(int parId, const QString& parDefecte, int parTipus, int parBotons, int parBotoDefecte)
{
    // Returns the button chosen, as mrYes or mrNo; parDefecte is the text handed over as the
    // default for the id.
    return MostraMissatge(TextIdioma(parId, parDefecte), parTipus, parBotons, TagDretAccesFinestra, windowTitle(),
                          parBotoDefecte);
}

// --- Opening and closing ---

void TZ72MANTRF::ObraTaules()
{
    tZ72MantMDIF::ObraTaules();
    TZ72MANTRF_B* b = BackEnd();
    // Without access the data half stays closed and the window is on its way out.
    if (!b || !b->Taula)
        return;
    // The rights are asked for each time the back end calls this, not fixed when the tables are
    // opened.
    b->OnPotModificar = [this](bool parAlta) { return parAlta ? TeDretAlta() : TeDretModificar(); };
    if (const tZ72DefTaula* def = b->DefTaula()) {
        // An editor takes over the check of the field it is bound to. Where there is no matching
        // definition, or it has no FnValida, the editor is left as it was.
        for (tZ72Edit* e : findChildren<tZ72Edit*>())
            if (const tZ72DefinicioCamp* c = DefinicioCamp(def, e->CampTaula); c && c->FnValida)
                e->OnValidaSegonsCamp = c->FnValida;
        for (tZ72Preg* p : findChildren<tZ72Preg*>())
            if (const tZ72DefinicioCamp* c = DefinicioCamp(def, p->CampTaula()); c && c->FnValida)
                p->SetOnValidaSegonsCamp(c->FnValida);
    }
    PosaTotEnBlanc();
    TornaAlCodi();
}

bool TZ72MANTRF::PotTancarTaules()
{
    if (!tZ72MantMDIF::PotTancarTaules())
        return false;
    // A record begun with its code alone (stored as the code was entered) is let go, as INI lets it
    // go: nothing but its key is never kept. One with something typed is asked about; "No" lets it
    // go too.
    const bool nou = fEstat == etAlta;
    // The code is left out of this test because a new record has one from the start; counting it
    // would make every new record look typed in.
    bool modificat = false;
    if (nou)
        for (QObject* o : vLlistaObj)
            if (o != Codi && EditorModificat(o))
                modificat = true;
    // A new record with only its code gets mrNo without any question. In the other cases
    // GravaModificacions asks, and mrCancel keeps the window open.
    const int r = nou && !modificat ? int(mrNo) : GravaModificacions(true, false);
    if (r == mrCancel)
        return false;
    // The state is tested again because GravaModificacions may have changed it, for instance by
    // blanking the window after a conflict. Esborra must only reach a record that is still new.
    if (r == mrNo && nou && fEstat == etAlta) {
        TZ72MANTRF_B* b = BackEnd();
        try {
            if (b && b->Taula)
                b->Esborra();
        } catch (const Exception& e) {
            // A failed delete is reported but does not stop the closing: the editors are blanked
            // and true is returned all the same.
            MostraMissatge(e.message(), mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        }
        PosaTotEnBlanc();
    }
    return true;
}

void TZ72MANTRF::TancaTaules()
{
    tZ72MantMDIF::TancaTaules();
    PosaTotEnBlanc();
    TornaAlCodi();
}

bool TZ72MANTRF::FormCloseQuery()
{
    // The check called is that of tZ72FillaMDIF, not of the direct base. PotTancarTaules comes
    // last because it can save or delete the record, which must not happen if the closing is then
    // refused.
    if (!tZ72FillaMDIF::FormCloseQuery())
        return false;
    return PotTancarTaules();
}

void TZ72MANTRF::PosaTotEnBlanc()
{
    // Editors made read-only by a refused lock are given back first; left as they are, they would
    // take no typing for the next record. The call also resets fRefusatPerBloqueig.
    if (fRefusatPerBloqueig)
        PosaEditorsNomesLectura(false);
    tZ72MantMDIF::PosaTotEnBlanc();
    ImatgeFitxa->clear();
    ImatgeFitxa->hide();
    PanellImatgeFitxa->hide();
    // CarregaImatgeFitxa sets this tag to 1 when it draws a picture or finds an attachment, so a
    // blank window must go back to 0.
    PosaTag(ImatgeFitxa, 0);
    BuscantSequencial = false;
    fCalEditarTotsElsCampsAlModificar = false;
    fCacheHiHaAlgunCampExtraPle = false;
    RefrescaBotonsSegonsPosicio();
}

void TZ72MANTRF::TornaAlCodi()
{
    PageControl->setCurrentWidget(Mant);
    SetPosicio(poMRCodi);
    EnfocaCodi();
}

void TZ72MANTRF::EnfocaCodi()
{
    // Qt remembers setFocus() on a widget that is not visible and applies it once it is shown, so
    // the call is skipped to avoid a late jump of the focus.
    if (Codi->isVisible() && Codi->isEnabled())
        Codi->setFocus(Qt::OtherFocusReason);
}

void TZ72MANTRF::EnfocaBotoINT()
{
    if (BotoINT->isVisible() && BotoINT->isEnabled())
        BotoINT->setFocus(Qt::OtherFocusReason);
}

void TZ72MANTRF::EnfocaSeguentDeCodi()
{
    // The search may find nothing or come back to the code field itself; the focus then stays
    // where it is.
    QWidget* seguent = DonaSeguentControlTabOrder(Codi, true);
    if (seguent && seguent != Codi)
        seguent->setFocus(Qt::TabFocusReason);
}

// --- Keys, pages and messages ---

void TZ72MANTRF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    QWidget* enfocat = QApplication::focusWidget();
    // A focused widget of another window counts as none: the focus rules below are skipped, but
    // the base keys still run.
    if (enfocat && FinestraDe(enfocat) != this)
        enfocat = nullptr;
    const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
    // 1. Backspace in an empty description of a new record cancels it.
    if (Key == Qt::Key_Backspace && enfocat == Descrip && Descrip->text().trimmed().isEmpty() &&
        (fEstat == etAltaPerReferencia || fEstat == etAlta) && BotoINI->isEnabled())
        BotoINIClick();
    // 2. Enter on an edit, combo or check box of a record being modified saves it.
    if (enter && fEstat == etModificant && BotoFIN->isEnabled() && !fCalEditarTotsElsCampsAlModificar &&
        enfocat && !enfocat->inherits("tZ72InplaceEdit")) {
        auto* e = qobject_cast<tZ72Edit*>(enfocat);
        // Edits with ManualINTRO, such as the code field and the last control, are passed over
        // because their Enter is handled elsewhere. Combos and check boxes have no such exception.
        if ((e && !e->ManualINTRO) || qobject_cast<tZ72ComboBox*>(enfocat) || qobject_cast<tZ72CheckBox*>(enfocat)) {
            Key = 0;
            BotoFINClick();
            return;
        }
    }
    // 3. The base keys.
    tZ72MantMDIF::FormKeyDown(Key, Shift);
    // A key set to 0 has been used up, so the steps below must not act on it again.
    if (Key == 0)
        return;
    // 4. Backspace at the start of the observations memo goes back to the last editor.
    if (Key == Qt::Key_Backspace && enfocat == MemoEditOBSERVACIO) {
        const QTextCursor c = MemoEditOBSERVACIO->textCursor();
        // At the very start Backspace has nothing to delete, so it can serve to step back. An
        // empty memo falls under this case too.
        const bool alInici = c.selectionStart() == 0 && !c.hasSelection();
        // The whole text is selected when the memo is entered from the keyboard, so Backspace
        // pressed straight away steps back instead of wiping the text.
        const bool tot = c.hasSelection() && c.selectionEnd() - c.selectionStart() == MemoEditOBSERVACIO->toPlainText().size();
        auto* ultim = qobject_cast<tZ72Edit*>(fUltimControl);
        if ((alInici || tot) && ultim && ultim->isEnabled() && ultim->isVisible()) {
            ultim->setFocus(Qt::BacktabFocusReason);
            ultim->selectAll();
            Key = 0;
        }
        return;
    }
    if (!enter || !enfocat)
        return;
    // 5. Enter after the last editor: the observations memo when shown, else finish the record.
    const bool mant = PageControl->currentWidget() == Mant;
    const bool memoDisponible = mant && PanelOBSERVACIO->isVisible() && MemoEditOBSERVACIO->isVisible();
    if (mant && enfocat == fUltimControl) {
        if (memoDisponible) {
            MemoEditOBSERVACIO->setFocus(Qt::TabFocusReason);
            MemoEditOBSERVACIO->selectAll();
            Key = 0;
            return;
        }
        auto* e = qobject_cast<tZ72Edit*>(enfocat);
        // An edit with its own key handler keeps its Enter: Key is left untouched and nothing is
        // saved from here.
        if (!e || !e->OnKeyDown) {
            Key = 0;
            if (BotoFIN->isEnabled())
                BotoFINClick();
        }
        return;
    }
    if (enfocat == MemoEditOBSERVACIO) {
        const QTextCursor c = MemoEditOBSERVACIO->textCursor();
        // Enter normally adds a line to the memo. With all of it selected, as step 5 leaves it,
        // Enter finishes the record: for "abc" the selection runs from 0 to 3 and the size is 3.
        // An empty memo has no selection, so it does not finish.
        if (c.hasSelection() && c.selectionEnd() - c.selectionStart() == MemoEditOBSERVACIO->toPlainText().size()) {
            Key = 0;
            if (BotoFIN->isEnabled())
                BotoFINClick();
        }
    }
}

void TZ72MANTRF::PageControlChange()
{
    tZ72MantMDIF::PageControlChange();
    SetPosicio(fPosicio);
    if (!EsPestanyaDades() || fEstat == etBuit)
        return;
    // Moving to a data page during an edit finishes the record through the same path as the
    // button.
    if (EsEstatEdicio(fEstat)) {
        fPosicio = poMRBotons;
        if (BotoFIN->isEnabled())
            BotoFINClick();
    } else if (fEstat == etMostra) {
        EnfocaBotoINT();
    }
}

bool TZ72MANTRF::event(QEvent* e)
{
    if (e->type() >= QEvent::User && e->type() < QEvent::MaxUser) {
        // The window's own messages travel as QEvent::User, which is 1000, plus their id: an id of
        // 5 would arrive as type 1005.
        switch (int(e->type()) - int(QEvent::User)) {
        case WM_ControlEnfocat: {
            // The focus is read again, as it may have moved since the event was posted. Buttons
            // are ignored, so pressing one does not start an edit.
            QWidget* w = QApplication::focusWidget();
            if (!w || FinestraDe(w) != this || qobject_cast<QAbstractButton*>(w))
                return true;
            // The parent is looked at as well, because the focus may sit in the inner editor of a
            // listed control. Only one level up is checked.
            const bool vinculat = vLlistaObj.contains(w) || qobject_cast<tZ72Memo*>(w) ||
                                  (w->parentWidget() && vLlistaObj.contains(w->parentWidget()));
            if (fEstat == etMostra && vinculat) {
                SetEstat(etModificant);
                // SetEstat leaves the state alone when the record lock is refused. The refusal has
                // already moved the position and the focus to the bar, which SetPosicio(poMRCodi)
                // below would undo.
                if (fEstat != etModificant)
                    return true;
            } else if (fEstat == etModificant && vinculat && w != Codi && BackEnd() && BackEnd()->Taula &&
                       BackEnd()->Taula->State() == dsBrowse && !BackEnd()->RegistreBloquejat() &&
                       !BloquejaRegistrePerEditar(false)) {
                // Happens, for example, when the edit began in the code field, where SetEstat does
                // not take the lock, and the lock is refused on entering the next field. The
                // record goes back to being only shown.
                SetEstat(etMostra);
                return true;
            }
            SetPosicio(poMRCodi);
            return true;
        }
        case WM_ControlModificat:
            if (fEstat == etModificant)
                SetPosicio(fPosicio);
            return true;
        case WM_ClicaBotoFIN:
            // Only a record still being edited, from the confirm button, is saved: the window may
            // have moved on meanwhile (a click on the button saved it already, or a refused save
            // took the focus to the field at fault: one refusal is told once).
            if (property(kGravacioPendentEntrar).toBool() && EsEstatEdicio(fEstat) && BotoFIN->isEnabled()
                && QApplication::focusWidget() == BotoINT)
                BotoFINClick();
            // Cleared whether or not the save ran, so that one request never leads to a second
            // save.
            setProperty(kGravacioPendentEntrar, QVariant());
            return true;
        case WM_CodiGravat:
            // The focus moves on from the code only if it is nowhere or in another window; a field
            // the user has already reached in this window keeps it.
            if (!QApplication::focusWidget() || FinestraDe(QApplication::focusWidget()) != this)
                EnfocaSeguentDeCodi();
            return true;
        case WM_AnnexosCanviats:
            // The record's attachments changed: its card picture is read again.
            CarregaImatgeFitxa();
            SetPosicio(fPosicio);
            return true;
        default:
            break;
        }
    }
    // Coming back to the window reads the record again, but RefrescaValorsCarregats does so only
    // in etMostra, so values being typed are not overwritten. The event still goes on to the base.
    if (e->type() == QEvent::WindowActivate)
        RefrescaValorsCarregats();
    return tZ72MantMDIF::event(e);
}

bool TZ72MANTRF::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        const auto motiu = static_cast<QFocusEvent*>(e)->reason();
        // Switching windows or opening a popup takes the focus only for a while, so neither counts
        // as leaving the code field or the button.
        if (motiu != Qt::ActiveWindowFocusReason && motiu != Qt::PopupFocusReason) {
            if (watched == Codi)
                CodiExit();
            else if (watched == BotoINT && BotoINT->isEnabled())
                BotoINTExit();
        }
    } else if (e->type() == QEvent::KeyPress && watched == BotoINT) {
        // Backspace on the confirm button goes back to the last editor.
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Backspace) {
            if (PageControl->currentWidget() == Mant) {
                if (PanelOBSERVACIO->isVisible() && MemoEditOBSERVACIO->isVisible()) {
                    MemoEditOBSERVACIO->setFocus(Qt::BacktabFocusReason);
                    MemoEditOBSERVACIO->selectAll();
                } else if (fUltimControl && fUltimControl->isEnabled() && fUltimControl->isVisible()) {
                    // Any kind of control will do here, while Backspace from the memo in
                    // FormKeyDown goes back only to a tZ72Edit.
                    fUltimControl->setFocus(Qt::BacktabFocusReason);
                }
            }
            // Backspace is used up on the button even when there is no control to go back to or
            // another page is shown.
            return true;
        }
    } else if (e->type() == QEvent::MouseButtonRelease && watched == ImatgeFitxa) {
        MostraZoomImatge();
        return true;
    }
    // Focus changes handled above also get here, so the base filter and the widget itself still
    // receive them.
    return tZ72MantMDIF::eventFilter(watched, e);
}
