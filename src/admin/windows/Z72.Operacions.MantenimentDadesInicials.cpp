/*
 * Edits the single record of the company settings table in a record window cut down to that
 * purpose. The base class turns off inserting, deleting and browsing, shows the first record when
 * the tables open, and leaves saving to the moment of closing. Closing runs through
 * FormCloseQuery, which decides from fPolsatINT, the pending changes and the user's rights whether
 * to save, ask or just close. GravaModificacions does the saving, refuses a blank name and passes
 * a changed name on to the main thread's context. The concrete window at the end adds the
 * representative's field.
 */
#include "Z72.Operacions.MantenimentDadesInicials.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.MantenimentR_B.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QLabel>

TZ72DadesInicialsEmpresaF* DadesInicialsEmpresaF = nullptr;

namespace {

// The title uses the operation code itself as its text number.
constexpr int kTextTitol = OperacioDadesInicials;
constexpr int kTextBotoConfig = 5000;
constexpr int kTextBotoFIN = 5018;
constexpr int kTextBotoINT = 5024;
constexpr int kPreguntaGravar = 200;
constexpr int kTextNomBuit = 40785;

}  // namespace

tZ72DatosInicialesMFF::tZ72DatosInicialesMFF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72MANTRF(aOwner, parNumFinestra, parOpcions)
{
    auto* dades = new TZ72MANTRF_B(this);
    // Without the global object, which knows the table's name, a fixed name is used.
    dades->NomTaula = ExisteixGLOB() ? GLOB().ThreadPrincipal->NomTaulaINI() : QStringLiteral("KDINI");
    SetBackEnd(dades);

    LabelCodi->SetCaption(QStringLiteral("Nombre"));
    // The record's code field is turned into the company name: text of up to 40 characters, kept
    // in the case it is typed.
    Codi->CampTaula = QStringLiteral("I_EMPRESA");
    Codi->SetTipus(tCaracter);
    Codi->SetMaxLength(40);
    Codi->Longitud = 40;
    Codi->Majuscules = false;
    LabelDescrip->SetCaption(QStringLiteral("Persona"));
    Descrip->Majuscules = false;

    for (QWidget* b : {static_cast<QWidget*>(Boto2LinA), static_cast<QWidget*>(Boto2LinB),
                       static_cast<QWidget*>(Boto2LinC), static_cast<QWidget*>(Boto2LinD)})
        b->hide();
}

// The base runs first and the restrictions are set after it, so they hold over whatever its
// FormCreate leaves. Majuscules is repeated from the constructor for the same reason.
void tZ72DatosInicialesMFF::FormCreate()
{
    TZ72MANTRF::FormCreate();
    Codi->Majuscules = false;
    fPolsatINT = false;
    PermetreAltes = false;
    PermetreBaixes = false;
    PermetreModificarCodi = true;
    fUnSolRegistre = true;
    // indexOf gives -1 when the page is not in the control, and then there is no tab to hide.
    if (const int i = PageControl->indexOf(EdGlo); i >= 0)
        PageControl->setTabVisible(i, false);
    // The name takes its 40 characters, as wide as the representative.
    Codi->resize(qMax(Codi->width(), Descrip->width()), Codi->height());
    PosaUltimControl(Descrip);
    ColocaControls();
}

void tZ72DatosInicialesMFF::CarregaIdioma()
{
    TZ72MANTRF::CarregaIdioma();
    setWindowTitle(TextIdioma(kTextTitol, QStringLiteral("Datos Iniciales")));
    // A label with a tag keeps the caption it already has; tag 0 means that it has no text number,
    // so the fixed Spanish word is put back.
    if (LabelCodi && DonaTag(LabelCodi) == 0)
        LabelCodi->SetCaption(QStringLiteral("Nombre"));
    if (LabelDescrip && DonaTag(LabelDescrip) == 0)
        LabelDescrip->SetCaption(QStringLiteral("Persona"));
    if (TitolFitxer) {
        TitolFitxer->setText(TextIdioma(kTextTitol, QStringLiteral("Datos Iniciales")));
        TitolFitxer->adjustSize();
    }
    ColocaControls();
}

// The base fills in the button states and this method then overrides entries of the same map, so
// the call to the base has to stay first.
void tZ72DatosInicialesMFF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72MANTRF::PreparaModificacions(m);
    const bool potModificar = TeDretModificar();
    m[tModCodi].pEnabled = potModificar;
    // Configuration needs the right to modify and also the Mant page in front.
    m[tBotoConfig].pEnabled = potModificar && PageControl->currentWidget() == Mant;
    m[tBotoConfig].pTag = kTextBotoConfig;
    m[tBotoANT].pVisible = false;
    m[tBotoSIG].pVisible = false;
    m[tBotoF4].pEnabled = false;
    for (tControlsAModificar c : {tBoto2LinA, tBoto2LinB, tBoto2LinC, tBoto2LinD})
        m[c].pVisible = false;
    if (EsPestanyaDades() && fPosicio == poMRBotons) {
        m[tBotoFIN].pTipusImatge = tBoto_FIN_Final;
        m[tBotoFIN].pTag = kTextBotoFIN;
        m[tBotoFIN].pEnabled = false;
    }
    m[tBotoINT].pTag = kTextBotoINT;
    // The one record is never left for another: Esc always closes, asking to save a change.
    m[tBotoESC].pEnabled = true;
}

void tZ72DatosInicialesMFF::ObraTaules()
{
    TZ72MANTRF::ObraTaules();
    if (!BackEnd() || !BackEnd()->Taula)
        return;
    SetEstat(etMostra);
    Mou(t40MRM_Primer);
    // An empty name sends the focus to the name field so that it can be typed straight away. With
    // a name already there, or a field that cannot take the focus, the window starts on the accept
    // button.
    if (Codi->text().trimmed().isEmpty() && Codi->isVisibleTo(this) && Codi->isEnabled()) {
        Codi->setFocus(Qt::OtherFocusReason);
    } else {
        SetPosicio(poMRBotons);
        EnfocaBotoINT();
    }
    SetPosicio(fPosicio);
}

// Checks the name before the base saves, and afterwards spreads a changed name. A name made of
// blanks counts as empty. The check is skipped when no record is loaded, when the user may not
// modify, or when nothing changed and the save is not forced.
int tZ72DatosInicialesMFF::GravaModificacions(bool parPregunta, bool parForcat)
{
    // Every list of companies shows the name: it is never saved blank.
    if (fEstat != etBuit && TeDretModificar() && Codi->text().trimmed().isEmpty() && (parForcat || HiHaCanvis())) {
        Missatge(kTextNomBuit, QStringLiteral("El nombre de la empresa no puede quedar en blanco."), mtWarning, mbOK,
                 bdAceptar);
        if (Codi->isVisible() && Codi->isEnabled())
            Codi->setFocus(Qt::OtherFocusReason);
        // Any answer other than mrYes makes FormCloseQuery keep the window open, so the user
        // returns to the name field.
        return mrCancel;
    }
    const int resultat = TZ72MANTRF::GravaModificacions(parPregunta, parForcat);
    // mrYes is taken as saved. The context and the status line are touched only in the non-modal
    // window and only when the name really differs from the one in the context.
    if (!isModal() && resultat == mrYes && ExisteixGLOB()) {
        tZ72GLOB& glob = GLOB();
        const QString nom = Codi->text();
        if (nom != glob.ThreadPrincipal->NomEmpresa()) {
            glob.ThreadPrincipal->SetNomEmpresa(nom);
            glob.EnviaMissatgePrincipal(WM_RefrescaBarraEstat);
        }
    }
    return resultat;
}

// Stops at the first modified editor in vLlistaObj; an editor missing from that list would not be
// noticed on closing.
bool tZ72DatosInicialesMFF::HiHaCanvis() const
{
    for (QObject* o : vLlistaObj)
        if (EditorModificat(o))
            return true;
    return false;
}

// Calls the query of tZ72FillaMDIF directly, passing over the one of TZ72MANTRF, because the
// questions are decided here. With no record loaded or no table there is nothing to save, and the
// window closes.
bool tZ72DatosInicialesMFF::FormCloseQuery()
{
    if (!tZ72FillaMDIF::FormCloseQuery())
        return false;
    if (fEstat == etBuit || !BackEnd() || !BackEnd()->Taula)
        return true;
    if (fPolsatINT) {
        // Cleared before saving: if the save fails, the next attempt to close by other means asks
        // again instead of saving silently.
        fPolsatINT = false;
        // A save that failed keeps the window (and what was typed) open.
        return GravaModificacions(false, false) == mrYes;
    }
    if (!HiHaCanvis() || (!TeDretModificar() && !TeDretAlta()))
        return true;
    const int r = Missatge(kPreguntaGravar, QStringLiteral("¿Desea grabar las modificaciones?"), mtConfirmation,
                           mbYes | mbNo | mbCancel, bdSi);
    if (r == mrNo)
        return true;
    // Cancel, or any answer that is neither yes nor no, keeps the window open with its changes.
    if (r != mrYes)
        return false;
    return GravaModificacions(false, false) == mrYes;
}

// The flag has to be set before closing starts, since FormCloseQuery reads it. A modal window runs
// the query here and ends with done(); the other kind goes through close().
void tZ72DatosInicialesMFF::BotoINTClick()
{
    fPolsatINT = true;
    if (isModal()) {
        if (FormCloseQuery())
            done(mrOk);
        return;
    }
    // A close can be refused before FormCloseQuery reaches the flag; left set, it would make a
    // later close save without asking.
    if (!close())
        fPolsatINT = false;
}

// From the buttons this returns to the name field; from any other position the base decides.
void tZ72DatosInicialesMFF::BotoINIClick()
{
    if (fPosicio == poMRBotons && Codi->isVisible() && Codi->isEnabled()) {
        Codi->setFocus(Qt::OtherFocusReason);
        return;
    }
    TZ72MANTRF::BotoINIClick();
}

void tZ72DatosInicialesMFF::BotoINTEnter()
{
    SetPosicio(poMRBotons);
}

void tZ72DatosInicialesMFF::CodiEnter()
{
    TZ72MANTRF::CodiEnter();
    fCalEditarTotsElsCampsAlModificar = true;
}

// Answering true marks the key as handled, even when there is no other control to go to. Other
// keys are left to the usual handling.
bool tZ72DatosInicialesMFF::CodiKeyDown(int parKey)
{
    if (parKey != Qt::Key_Return && parKey != Qt::Key_Enter)
        return false;
    // Enter goes on to the next field; it never looks a record up by the name.
    QWidget* seguent = DonaSeguentControlTabOrder(Codi, true);
    if (seguent && seguent != Codi)
        seguent->setFocus(Qt::TabFocusReason);
    return true;
}

void tZ72DatosInicialesMFF::CodiExit() {}

void tZ72DatosInicialesMFF::BotoConfigClick()
{
    TZ72MANTRF::BotoConfigClick();
}

// --- The initial company data ---

TZ72DadesInicialsEmpresaF::TZ72DadesInicialsEmpresaF(QWidget* aOwner, int parNumFinestra,
                                                     const tZ72Opcions& parOpcions)
    : tZ72DatosInicialesMFF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("DadesInicialsEmpresaF"));
    PosaTag(this, kTextTitol);
    PosaTag(TitolFitxer, kTextTitol);
    // The description field of the base window becomes the representative, bound to its own column
    // with the same 40-character limit as the name.
    Descrip->CampTaula = QStringLiteral("I_PERS_CON");
    Descrip->SetTipus(tCaracter);
    Descrip->SetMaxLength(40);
    Descrip->Longitud = 40;
}

void MostraDadesInicials()
{
    ObreFinestraMDI(DadesInicialsEmpresaF, OperacioDadesInicials);
}
