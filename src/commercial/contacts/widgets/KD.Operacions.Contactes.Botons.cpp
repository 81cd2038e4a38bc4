// The contacts window's command buttons: what each does on the maintenance page and on the
// planner pages, and when the bar lets it be pressed.
#include "KD.Operacions.Contactes.h"

#include "KD.Informes.Contactes.h"
#include "KD.Operacions.Contactes.Alarmes.h"
#include "KD.Operacions.Contactes.DetallContacte.h"
#include "KD.Operacions.Contactes.Llistes.h"
#include "KD.Operacions.Contactes.Pagines.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.Adjunts.h"
#include "Z72.Correu.Spooler.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Operacions.Correspondencia.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

namespace {

tZ72DadesDeThread& Principal() { return *GLOB().ThreadPrincipal; }

QString Usuari() { return Principal().LUsuari().trimmed(); }

// Caption texts of the buttons.
constexpr int kTextDetall = 37053;
constexpr int kTextSeguent = 37054;
constexpr int kTextAvis = 37055;
constexpr int kTextRealitzada = 37056;
constexpr int kTextRepetir = 37057;
constexpr int kTextTotElDia = 37058;
constexpr int kTextConfigAgenda = 37114;
constexpr int kTextReutilitzar = 928;
constexpr int kAjudaPlanificacio = 7290;
constexpr int kTextCampsExtra = 5000;
constexpr int kTextManteniment = 5007;
constexpr int kTextFitxa = 5008;
constexpr int kTextPrimer = 5014;
constexpr int kTextUltim = 5018;
constexpr int kTextFitxaProveidor = 37160;
constexpr int kTextFitxaVenedor = 37161;
constexpr int kTextFitxaClient = 37162;
constexpr int kTextFitxaPreclient = 37163;
// The files F2 opens from an addressee's number.
constexpr int OperacioProveidorsCRM = 21011;
constexpr int OperacioVenedorsCRM = 21012;
constexpr int OperacioPreclientsCRM = 21013;
constexpr int OperacioClientsCRM = 21014;

void AvisaError(int parText)
{
    // Only the delete text has its own fallback; any other number falls back to the sentence about
    // saving.
    const QString reserva = parText == TextErrorEsborrarTascaCRM ? QStringLiteral("No se ha podido borrar la tarea.")
                                                                 : QStringLiteral("No se ha podido grabar la tarea.");
    MostraMissatge(TextIdiomaOReserva(parText, reserva), mtError, mbOK, 0,
                   TextIdiomaOReserva(TextTitolAgendaCRM, QStringLiteral("Agenda")), bdAceptar);
}

// The item selected in a planner, null without one.
const tKDPlannerItem* Seleccionat(const QList<tKDPlannerItem>& parItems, int parIndex)
{
    // The result points into the planner's list, so it must not be kept across a reload of that
    // list. An index of -1 or one past the end gives null, which leaves callers with a single
    // test.
    return parIndex >= 0 && parIndex < parItems.size() ? &parItems.at(parIndex) : nullptr;
}

const tKDPlannerItem* EntradaSeleccionada(const tKDLlistaEsperaCRM* parLlista)
{
    const int i = parLlista ? parLlista->Seleccionat() : -1;
    return i >= 0 && i < parLlista->Entrades.size() ? &parLlista->Entrades.at(i) : nullptr;
}

// The record shown on the maintenance page is a correspondence task (its kind is in no combo entry).
bool CorrespondenciaManteniment(const TKDCRMF& f)
{
    const tKDCRTMF_B* b = f.Dades();
    // Eof and Bof together mean the table has no record, and the field below may be read only when
    // there is one.
    if (f.Estat() == etBuit || !b || !b->Taula || (b->Taula->Eof() && b->Taula->Bof()))
        return false;
    return b->Taula->FieldByName(QStringLiteral("X_TAREA")).toString().trimmed() == u"O";
}

// "R" and "A" both end a task. The planner checks use this test to refuse marking such a task as
// done or making it last all day.
bool Tancada(const QString& parStatus) { return parStatus == u"R" || parStatus == u"A"; }

// The recipient table of an addressee kind of a task; empty for any other kind.
QString TaulaDestinatari(const QString& parTipus)
{
    if (parTipus == u"P")
        return QStringLiteral("KDPRO");
    if (parTipus == u"V")
        return QStringLiteral("KDVEN");
    if (parTipus == u"L")
        return QStringLiteral("KDPCL");
    if (parTipus == u"C")
        return QStringLiteral("KDCLI");
    return {};
}

// The confirm button's keys on the maintenance page (any key goes on to the detail memo), and the
// planners' clicks, keys and focus, after which the bar is set again.
class tFiltreBotonsAgenda : public QObject {
public:
    // The window is the filter's QObject parent, so Qt deletes the filter with it and fFinestra
    // stays valid for the filter's whole life.
    explicit tFiltreBotonsAgenda(TKDCRMF* parFinestra) : QObject(parFinestra), fFinestra(parFinestra) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == fFinestra->BotoINT) {
            // Keys are taken from the confirm button only on the maintenance page and only while
            // the memo can receive the focus; otherwise the button handles them as usual.
            if (e->type() == QEvent::KeyPress && fFinestra->PageControl->currentWidget() == fFinestra->Mant
                && fFinestra->Detalle && fFinestra->Detalle->isEnabled() && fFinestra->Detalle->isVisible()) {
                const auto* k = static_cast<QKeyEvent*>(e);
                // Enter and Space still press the button; Tab and Esc keep their ways.
                if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter && k->key() != Qt::Key_Space
                    && k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab && k->key() != Qt::Key_Escape
                    && !k->text().isEmpty()) {
                    // The key is consumed once the focus has moved, so the button does not act on
                    // it as well. Keys without text, such as the arrows, never get here.
                    fFinestra->Detalle->setFocus(Qt::OtherFocusReason);
                    return true;
                }
            }
            return false;
        }
        switch (e->type()) {
        case QEvent::MouseButtonRelease:
        case QEvent::KeyRelease:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // An event filter runs before the planner handles the event, so a direct call would
            // still see the old selection. Queuing it lets the planner finish first. The QPointer
            // covers a window that is destroyed while the call is waiting.
            QMetaObject::invokeMethod(
                fFinestra, [f = QPointer<TKDCRMF>(fFinestra)] { if (f) f->MostraSeleccioADetall(); }, Qt::QueuedConnection);
            break;
        default:
            break;
        }
        return false;
    }

private:
    TKDCRMF* fFinestra;
};

}  // namespace

tZ72DBPlanner* TKDCRMF::DBPlanner() const
{
    if (!Pagines)
        return nullptr;
    // Page 3 gives null although it is a planner page: its month view is of another type and is
    // reached through Pagines->DBPlannerMensual. Callers must handle page 3 themselves before
    // using this result.
    switch (NumeroPagina(PageControl->currentWidget())) {
    case 1:
        return Pagines->PlannerDia;
    case 2:
        return Pagines->PlannerSetmana;
    case 4:
        return Pagines->PlannerAltresUsuaris;
    default:
        return nullptr;
    }
}

// To be run once, after Pagines has been created: a second call would connect each click twice,
// and planners that do not exist yet would get no filter. Boto2LinA is not connected here; its
// handler overrides one of the base window.
void TKDCRMF::ConnectaBotonsAgenda()
{
    connect(Boto2LinB, &QAbstractButton::clicked, this, [this] { Boto2LinBClick(); });
    connect(Boto2LinC, &QAbstractButton::clicked, this, [this] { Boto2LinCClick(); });
    connect(Boto2LinD, &QAbstractButton::clicked, this, [this] { Boto2LinDClick(); });
    auto* filtre = new tFiltreBotonsAgenda(this);
    BotoINT->installEventFilter(filtre);
    // The planners' selections decide the bar too.
    if (Pagines) {
        for (tZ72DBPlanner* pl : {Pagines->PlannerDia, Pagines->PlannerSetmana, Pagines->PlannerAltresUsuaris})
            pl->installEventFilter(filtre);
        Pagines->DBPlannerMensual->installEventFilter(filtre);
    }
}

// --- What the task in focus allows ---------------------------------------------------------------

bool TKDCRMF::EsTascaCorrespondencia() const
{
    // Outside the planner pages the answer comes from the record on the maintenance page; on a
    // planner page it comes from the selected item, and no selection counts as not being
    // correspondence.
    if (!Pagines || !Pagines->EsPaginaPlanner()) {
        if (fEstat == etBuit || !Dades() || !Dades()->Taula)
            return false;
        return CorrespondenciaManteniment(*this);
    }
    const tKDPlannerItem* it = NumeroPagina(PageControl->currentWidget()) == 3
                                   ? Seleccionat(Pagines->DBPlannerMensual->Items(), Pagines->DBPlannerMensual->ItemSeleccionat())
                                   : (DBPlanner() ? Seleccionat(DBPlanner()->Items(), DBPlanner()->ItemSeleccionat()) : nullptr);
    return it && ObteTarea_DeItem(*it) == u"O";
}

namespace {

// The selected item of the planner page shown.
const tKDPlannerItem* ItemPagina(const TKDCRMF& f, bool parMensual)
{
    // A pointer into the planner's list, or null when there is no planner or no selection.
    // parMensual has to agree with the page shown, since DBPlanner gives null on page 3.
    if (!f.Pagines)
        return nullptr;
    if (parMensual)
        return Seleccionat(f.Pagines->DBPlannerMensual->Items(), f.Pagines->DBPlannerMensual->ItemSeleccionat());
    tZ72DBPlanner* pl = f.DBPlanner();
    return pl ? Seleccionat(pl->Items(), pl->ItemSeleccionat()) : nullptr;
}

}  // namespace

bool TKDCRMF::PotMarcarRealitzada() const
{
    if (!Pagines || !Pagines->EsPaginaPlanner()) {
        const int st = ComboStatus->currentIndex();
        // Status entries 2 and 3 refuse the mark; 3 is the entry MarcaRealitzadaManteniment
        // selects once a task is done. The bar must also have the focus position, so the button is
        // off while a field is being edited.
        return PageControl->currentWidget() == Mant && fEstat != etBuit && fPosicio == poMRBotons && st != 2 && st != 3
               && !CorrespondenciaManteniment(*this);
    }
    // An open item that is not correspondence is enough. Failing that, the answer rests on the
    // pending list, where any selected entry will do; the unassigned list plays no part here.
    if (const tKDPlannerItem* it = ItemPagina(*this, NumeroPagina(PageControl->currentWidget()) == 3))
        if (ObteTarea_DeItem(*it) != u"O" && !Tancada(ObteStatus_DeItem(*it)))
            return true;
    return Pagines->Pendientes->Seleccionat() >= 0;
}

bool TKDCRMF::PotPosarTotElDia() const
{
    if (!Pagines || !Pagines->EsPaginaPlanner()) {
        if (PageControl->currentWidget() != Mant || fEstat == etBuit)
            return false;
        tZ72Edit* fi = Camp("FECHA_I");
        tZ72Edit* hi = Camp("HORA_I");
        tZ72Edit* ff = Camp("FECHA_F");
        tZ72Edit* hf = Camp("HORA_F");
        if (!fi || !hi || !ff || !hf)
            return false;
        QWidget* focus = focusWidget();
        // The button stays usable from the start date and start time as well as from the bar. The
        // ancestor test is needed because the focus may sit on a child widget inside the edit.
        const bool enfocat = fPosicio == poMRBotons || focus == fi || focus == hi || (focus && (fi->isAncestorOf(focus) || hi->isAncestorOf(focus)));
        const int st = ComboStatus->currentIndex();
        if (!enfocat || st == 2 || st == 3 || CorrespondenciaManteniment(*this) || !ff->isEnabled()
            || !hf->isEnabled())
            return false;
        // Compared as dates and times, whatever the edits show ("hh:mm" or "hhmm").
        return !EsTotElDiaCRM(fi->text(), ff->text(), hi->text(), hf->text());
    }
    const tKDPlannerItem* it = ItemPagina(*this, NumeroPagina(PageControl->currentWidget()) == 3);
    if (!it)
        return false;
    const QString t = ObteTarea_DeItem(*it);
    // Items of kind "C" or "O" are refused whatever their status, and so are closed ones.
    return t != u"C" && t != u"O" && !Tancada(ObteStatus_DeItem(*it));
}

bool TKDCRMF::HiHaItemSeleccionat() const
{
    return Pagines && Pagines->EsPaginaPlanner() && ItemPagina(*this, NumeroPagina(PageControl->currentWidget()) == 3);
}

bool TKDCRMF::PotCanviarAvis() const
{
    if (!Pagines || !Pagines->EsPaginaPlanner())
        return false;
    // An item qualifies with status "P" or "V" unless it is correspondence. Otherwise a selected
    // entry in the pending or the unassigned list is enough, whereas PotMarcarRealitzada looks
    // only at the pending list.
    if (const tKDPlannerItem* it = ItemPagina(*this, NumeroPagina(PageControl->currentWidget()) == 3)) {
        const QString st = ObteStatus_DeItem(*it);
        if (ObteTarea_DeItem(*it) != u"O" && (st == u"P" || st == u"V"))
            return true;
    }
    return Pagines->Pendientes->Seleccionat() >= 0 || Pagines->SinAsignar->Seleccionat() >= 0;
}

// --- The bar ------------------------------------------------------------------------------------

tKDDretsAgendaCRM TKDCRMF::DretsAgenda() const
{
    tKDDretsAgendaCRM d;
    d.TotalAgenda = NivellAccesOperacio(OperacioContactesCRM) == AcTotal;
    // Access to other users' tasks is split in two: full access sets TotalAltres, add-only access
    // sets AltaAltres, and at any other level both stay unset.
    const tZ72Acces altres = NivellAccesOperacio(DretTasquesAltresUsuarisCRM);
    d.TotalAltres = altres == AcTotal;
    d.AltaAltres = altres == AcNomesAlta;
    return d;
}

bool TKDCRMF::DretAgenda(bool parAmbAlta) const
{
    const bool altres = Pagines && Pagines->EsPaginaAltresUsuaris();
    // The bar asks with parAmbAlta true for the insert button and false for the delete button, so
    // a right that covers only adding can count for the first without opening the second.
    return DretAgendaCRM(DretsAgenda(), altres, Pagines ? Pagines->UsuariLlistes() : QString(), Usuari(), parAmbAlta);
}

QString TKDCRMF::TipusDestinatariManteniment() const
{
    // The record's own kind while it is only shown, else what the combo stands on.
    if (fEstat == etMostra) {
        // An empty table gives an empty kind. TaulaDestinatari then finds no table, and F3 is not
        // pointed at an addressee's file.
        const tKDCRTMF_B* b = Dades();
        if (!b || !b->Taula || (b->Taula->Eof() && b->Taula->Bof()))
            return {};
        return b->Taula->FieldByName(QStringLiteral("X_TIP_DEST")).toString().trimmed();
    }
    return ComboDestinatario->currentIndex() >= 0 ? ComboDestinatario->ValorFitxer().trimmed() : QString();
}

void TKDCRMF::PosaDretsLlista(bool parSenseAssignar)
{
    if (!Pagines)
        return;
    Pagines->PosaDretsLlista(parSenseAssignar ? Pagines->SinAsignar : Pagines->Pendientes);
}

void TKDCRMF::PreparaBotonsAgenda(tModificacionsAFerAControls& m)
{
    const bool planner = Pagines && Pagines->EsPaginaPlanner();
    const bool modificar = TeDretModificar();
    QWidget* focus = focusWidget();
    // True when the widget or one of its children has the focus. A null widget gives false, so
    // Camp and DBPlanner results can be passed in unchecked.
    auto dins = [focus](QWidget* w) { return w && focus && (focus == w || w->isAncestorOf(focus)); };
    const bool mant = PageControl->currentWidget() == Mant;
    const QString desti = mant ? TipusDestinatariManteniment() : QString();

    // F2: the speller in the detail; else the file of the addressee whose number has the focus.
    if (focus && focus == Detalle) {
        // With the detail memo in focus the link number is cleared, because F2 then opens no file.
        m[tBotoF2].pTipusImatge = tboto_F2_Corrector;
        m[tBotoF2].pTag = 5046;
        m[tBotoF2].pEnllac = 0;
    } else {
        const bool fyrmola = GLOB().Programa().trimmed().compare(QStringLiteral("FYRMOLA"), Qt::CaseInsensitive) == 0;
        m[tBotoF2].pVisible = true;
        m[tBotoF2].pTipusImatge = tBoto_F2;
        // The number field and the addressee kind must agree: the focus in NUM_PRO counts only for
        // a task of kind "P". Any other mismatch ends in the last branch, which shows the customer
        // caption with the button disabled.
        if (mant && dins(Camp("NUM_PRO")) && desti == u"P") {
            m[tBotoF2].pTag = kTextFitxaProveidor;
            m[tBotoF2].pEnllac = OperacioProveidorsCRM;
            m[tBotoF2].pEnabled = !fyrmola;
        } else if (mant && dins(Camp("NUM_VEN")) && desti == u"V") {
            m[tBotoF2].pTag = kTextFitxaVenedor;
            m[tBotoF2].pEnllac = OperacioVenedorsCRM;
            m[tBotoF2].pEnabled = !fyrmola;
        } else if (mant && dins(Camp("NUM_PCL")) && desti == u"L") {
            m[tBotoF2].pTag = kTextFitxaPreclient;
            m[tBotoF2].pEnllac = OperacioPreclientsCRM;
            m[tBotoF2].pEnabled = true;
        } else {
            m[tBotoF2].pTag = kTextFitxaClient;
            m[tBotoF2].pEnllac = OperacioClientsCRM;
            m[tBotoF2].pEnabled = mant && dins(Camp("NUM_CLI")) && desti == u"C";
        }
    }

    if (planner) {
        const bool mensual = NumeroPagina(PageControl->currentWidget()) == 3;
        const bool altres = Pagines->EsPaginaAltresUsuaris();
        const bool seleccioLlista = Pagines->SinAsignar->Seleccionat() >= 0 || Pagines->Pendientes->Seleccionat() >= 0;
        const bool item = HiHaItemSeleccionat();
        m[tBotoConfig].pVisible = true;
        m[tBotoConfig].pEnabled = altres;
        m[tBotoConfig].pTag = altres ? kTextConfigAgenda : kTextCampsExtra;
        m[tBotoConfig].pTipusImatge = altres ? tBoto_ConfigReixa : tBoto_CampsExtra;
        // Assigning {} drops whatever was already set for this button, so it has to come before
        // the fields that follow. The same holds for the other two-line buttons.
        m[tBoto2LinA] = {};
        m[tBoto2LinA].pTag = kTextDetall;
        m[tBoto2LinB] = {};
        m[tBoto2LinB].pEnabled = item;
        m[tBoto2LinB].pTag = kTextSeguent;
        m[tBoto2LinC] = {};
        m[tBoto2LinC].pEnabled = modificar && PotMarcarRealitzada();
        m[tBoto2LinC].pTag = kTextRealitzada;
        m[tBoto2LinD] = {};
        m[tBoto2LinD].pEnabled = modificar && PotCanviarAvis();
        m[tBoto2LinD].pTag = kTextAvis;
        m[tBotoF3].pEnabled = false;
        // On planner pages F3 is switched off and its table number cleared together, so no search
        // target is left behind.
        m[tBotoF3].pF3BuscarATaula = 0;
        // The planning report of the page shown, while neither a planner nor a list holds the focus.
        const bool focusPlanner = dins(DBPlanner()) || (mensual && dins(Pagines->DBPlannerMensual));
        const bool focusLlista = dins(Pagines->SinAsignar) || dins(Pagines->Pendientes);
        m[tBotoF4].pVisible = true;
        m[tBotoF4].pEnabled = !focusPlanner && !focusLlista;
        m[tBotoF4].pTipusImatge = tBoto_F4_Fitxa;
        m[tBotoF4].pTag = kTextManteniment;
        m[tBotoANT].pVisible = m[tBotoSIG].pVisible = true;
        m[tBotoANT].pEnabled = m[tBotoSIG].pEnabled = true;
        m[tBotoINS].pVisible = true;
        // A selected item blocks inserting. On the month page a selected list entry blocks it too,
        // while on the other planner pages it does not.
        m[tBotoINS].pEnabled = DretAgenda(true) && !item && (!mensual || !seleccioLlista);
        m[tBotoSUP].pVisible = true;
        m[tBotoSUP].pEnabled = DretAgenda(false) && (item || seleccioLlista);
        // The first and confirm buttons while no planner holds the focus and no list an entry.
        m[tBotoINI].pVisible = m[tBotoINT].pVisible = true;
        // The exact opposite of the condition on the last-record button below: at any moment
        // either the first and confirm buttons are enabled or that one is. BotoFINClick relies on
        // this to bring the user back from a planner to the bar.
        m[tBotoINI].pEnabled = m[tBotoINT].pEnabled = !focusPlanner && !seleccioLlista;
        m[tBotoINI].pTipusImatge = tBoto_INI_Rectificar;
        m[tBotoINI].pTag = kTextPrimer;
        m[tBotoFIN].pVisible = true;
        m[tBotoFIN].pEnabled = focusPlanner || seleccioLlista;
        m[tBotoFIN].pTipusImatge = tBoto_FIN_Final;
        m[tBotoFIN].pTag = kTextUltim;
        return;
    }
    if (!mant)
        return;
    const bool corr = CorrespondenciaManteniment(*this);
    m[tBoto2LinA] = {};
    m[tBoto2LinA].pEnabled = modificar && PotMarcarRealitzada() && Dades() && Dades()->PotModificarActual();
    // Three things must hold: the user's right to modify, a task that can be marked done, and a
    // current record that the data object allows to be changed.
    m[tBoto2LinA].pTag = kTextRealitzada;
    m[tBoto2LinB] = {};
    m[tBoto2LinB].pEnabled = modificar && PotPosarTotElDia() && Dades() && Dades()->PotModificarActual();
    m[tBoto2LinB].pTag = kTextTotElDia;
    m[tBoto2LinC] = {};
    // Repeating or reusing starts from a task that is only being shown, never from one in the
    // middle of an edit. The access test uses the order of the levels, so add-only access is
    // sufficient.
    m[tBoto2LinC].pEnabled = modificar && fEstat == etMostra && fPosicio == poMRBotons
                             && NivellAccesOperacio(OperacioContactesCRM) >= AcNomesAlta;
    m[tBoto2LinC].pTag = corr ? kTextReutilitzar : kTextRepetir;
    m[tBoto2LinD].pVisible = false;
    m[tBoto2LinD].pEnabled = false;
    // F3 looks up the addressee whose number has the focus, in that addressee's file; elsewhere
    // the framework's search of tasks on the empty page.
    const QString taula = TaulaDestinatari(desti);
    // NUM_CLI is also what an unknown kind falls to, but the empty table name stops that case in
    // the next test before the field is used.
    const char* campDesti = desti == u"P" ? "NUM_PRO" : desti == u"V" ? "NUM_VEN" : desti == u"L" ? "NUM_PCL" : "NUM_CLI";
    if (!taula.isEmpty() && dins(Camp(campDesti)) && Camp(campDesti)->isEnabled()) {
        const int numero = Principal().QuinaTaulaEs(taula);
        m[tBotoF3].pEnabled = numero > 0;
        // A table that gets no positive number leaves F3 disabled. The clamp at zero matters
        // because a negative number cast to quint16 would turn into a large table number.
        m[tBotoF3].pF3BuscarATaula = quint16(qMax(0, numero));
        m[tBotoF3].pF3BuscarATaulaEnllacF2 = true;
    }
    // F4: the task sheet of the task shown; on the empty page the task list.
    m[tBotoF4].pVisible = true;
    if (fEstat == etMostra) {
        m[tBotoF4].pEnabled = true;
        m[tBotoF4].pEnllac = 0;
        m[tBotoF4].pTipusImatge = tBoto_F4_Fitxa;
        m[tBotoF4].pTag = kTextManteniment;
    } else {
        // While a task is being added or modified F4 keeps its list image but cannot be pressed;
        // it works on the empty page and on a task shown.
        m[tBotoF4].pEnabled = fEstat == etBuit;
        m[tBotoF4].pTipusImatge = tBoto_F4;
        m[tBotoF4].pTag = kTextFitxa;
    }
}

// --- Two-line buttons ---------------------------------------------------------------------------

void TKDCRMF::Boto2LinAClick()
{
    // The same button has two jobs: it marks the task done on the maintenance page and opens or
    // closes the detail panel on the planners. PreparaBotonsAgenda sets the captions by page, so
    // both places must change together.
    if (PageControl->currentWidget() == Mant) {
        MarcaRealitzadaManteniment();
        return;
    }
    if (Pagines && Pagines->EsPaginaPlanner()) {
        MostraOcultaDetall();
        return;
    }
    TZ72MANTRF::Boto2LinAClick();
}

void TKDCRMF::Boto2LinBClick()
{
    if (PageControl->currentWidget() == Mant) {
        TotElDiaManteniment();
        return;
    }
    if (Pagines && Pagines->EsPaginaPlanner())
        SeguentItem(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
}

void TKDCRMF::Boto2LinCClick()
{
    if (Pagines && Pagines->EsPaginaPlanner()) {
        const bool mensual = NumeroPagina(PageControl->currentWidget()) == 3;
        tZ72DBPlanner* pl = DBPlanner();
        // A selected planner item takes precedence over the lists. The pending entry is used only
        // when the planner shown has no selection, so an entry still selected in the list is not
        // changed in place of the item. PosaItemStatus writes to the list, the other two calls to
        // a planner.
        if (mensual && Pagines->DBPlannerMensual->ItemSeleccionat() >= 0)
            Pagines->DBPlannerMensual->CanviaStatusItemMensual(QStringLiteral("R"));
        else if ((mensual || !pl || pl->ItemSeleccionat() < 0) && Pagines->Pendientes->Seleccionat() >= 0)
            Pagines->PosaItemStatus(Pagines->Pendientes, QStringLiteral("R"));
        else if (pl)
            pl->CanviaStatusItemAgenda(QStringLiteral("R"));
        RefrescaBotonsSegonsPosicio();
        return;
    }
    if (PageControl->currentWidget() != Mant)
        return;
    // Follows the same test that picks the caption in PreparaBotonsAgenda: a correspondence task
    // is sent again, any other is repeated.
    if (CorrespondenciaManteniment(*this))
        ReenviaCorrespondencia();
    else
        RepeteixTasca();
}

void TKDCRMF::Boto2LinDClick()
{
    if (!Pagines || !Pagines->EsPaginaPlanner())
        return;
    const bool mensual = NumeroPagina(PageControl->currentWidget()) == 3;
    tZ72DBPlanner* pl = DBPlanner();
    // Both letters are ones PotCanviarAvis accepts as an item's status. The text goes to the same
    // functions that receive "R" when a task is marked done.
    const QString avis = QStringLiteral("VP");
    if (mensual && Pagines->DBPlannerMensual->ItemSeleccionat() >= 0)
        Pagines->DBPlannerMensual->CanviaStatusItemMensual(avis);
    else if ((mensual || !pl || pl->ItemSeleccionat() < 0) && Pagines->Pendientes->Seleccionat() >= 0)
        Pagines->PosaItemStatus(Pagines->Pendientes, avis);
    else if ((mensual || !pl || pl->ItemSeleccionat() < 0) && Pagines->SinAsignar->Seleccionat() >= 0)
        Pagines->PosaItemStatus(Pagines->SinAsignar, avis);
    else if (pl)
        pl->CanviaStatusItemAgenda(avis);
    RefrescaBotonsSegonsPosicio();
}

void TKDCRMF::MarcaRealitzadaManteniment()
{
    tKDCRTMF_B* b = Dades();
    if (!b || fEstat == etBuit)
        return;
    const QString numero = Codi->TextSenseFormat().trimmed();
    const QString usuari = Camp("USUARIO") ? Camp("USUARIO")->text().trimmed() : QString();
    // Records whether the task has a start date or a start time; one of the two is enough. The
    // update call receives this along with the number.
    const bool inici = !Camp("FECHA_I")->text().trimmed().isEmpty() || !Camp("HORA_I")->TextSenseFormat().trimmed().isEmpty();
    const bool correu = (ComboTarea->isEnabled() && ComboTarea->currentIndex() == 4) || CorrespondenciaManteniment(*this);
    // The mark is written at once through the agenda, without waiting for the confirm button. If
    // the number is empty or the write fails, the error is shown and neither the counter, the
    // alarms nor the fields are touched.
    if (numero.isEmpty() || !b->Agenda().KDCRMActualitzaARealitzatRegistreCRM(numero, inici, correu)) {
        AvisaError(TextErrorGravarTascaCRM);
        return;
    }
    // The pending list, the counter and the alarms follow; the field shows the new status as read.
    IncrementaContadorCRM(Principal(), usuari.isEmpty() ? Usuari() : usuari);
    RevisaAlarmaTascaCRM(Principal(), numero);
    if (Pagines)
        Pagines->Pendientes_Carrega();
    ComboStatus->setCurrentIndex(3);
    // The original value moves with the combo, so the new status is not left differing from it as
    // if the user had edited it.
    ComboStatus->vOriginal = 3;
    if (b->Taula) {
        b->Taula->Refresh();
        // After the refresh the cursor is placed on this task again by its number, since later
        // checks read their fields from the table's current record.
        b->Taula->Locate(QStringLiteral("X_NUMERO"), {numero.toLongLong()});
    }
    RefrescaBotonsSegonsPosicio();
}

void TKDCRMF::TotElDiaManteniment()
{
    tZ72Edit* fi = Camp("FECHA_I");
    tZ72Edit* hi = Camp("HORA_I");
    tZ72Edit* ff = Camp("FECHA_F");
    tZ72Edit* hf = Camp("HORA_F");
    if (!fi || !hi || !ff || !hf)
        return;
    // For a task still being added nothing is written: only the fields are filled, and the save
    // comes with the confirm button. For an existing task the code further down writes to the
    // database straight away.
    if (fEstat == etAlta) {
        if (fi->text().trimmed().isEmpty()) {
            // An empty start date takes the user's working date, or the system's date when that
            // one is not valid. A date already typed is kept.
            const QDate treball = Principal().DataUsuari().date().isValid() ? Principal().DataUsuari().date() : QDate::currentDate();
            fi->setText(treball.toString(QStringLiteral("dd/MM/yy")));
        }
        hi->setText(QStringLiteral("00:00"));
        // The end date copies the start date, so the task covers a single day from 00:00 to 23:59
        // even if another end date had been entered.
        ff->setText(fi->text());
        hf->setText(QStringLiteral("23:59"));
        if (ComboStatus->currentIndex() < 0)
            ComboStatus->setFocus(Qt::OtherFocusReason);
        else
            Detalle->setFocus(Qt::OtherFocusReason);
        RefrescaBotonsSegonsPosicio();
        return;
    }
    tKDCRTMF_B* b = Dades();
    const QString numero = Codi->TextSenseFormat().trimmed();
    const QDate dia = DataCampCRM(fi->text());
    if (!b || numero.isEmpty())
        return;
    // The text must give a valid date before anything is written. An empty or unreadable start
    // date ends in the same message as a failed write, with the fields unchanged.
    if (!dia.isValid() || !b->Agenda().KDCRMActualitzaTotElDiaRegistreCRM(numero, dia)) {
        AvisaError(TextErrorGravarTascaCRM);
        return;
    }
    const QString usuari = Camp("USUARIO") ? Camp("USUARIO")->text().trimmed() : QString();
    IncrementaContadorCRM(Principal(), usuari.isEmpty() ? Usuari() : usuari);
    for (auto [e, v] : {std::pair{hi, QStringLiteral("00:00")}, std::pair{hf, QStringLiteral("23:59")}}) {
        e->setText(v);
        // The original is read back from the edit and not taken from v, because the edit may show
        // the time in another form, such as "0000" for "00:00", and the two must match.
        e->vOriginal = e->text();
    }
    ff->setText(fi->text());
    ff->vOriginal = ff->text();
    RevisaAlarmaTascaCRM(Principal(), numero);
    if (Pagines)
        Pagines->Pendientes_Carrega();
    if (b->Taula) {
        b->Taula->Refresh();
        b->Taula->Locate(QStringLiteral("X_NUMERO"), {numero.toLongLong()});
    }
    RefrescaBotonsSegonsPosicio();
}

void TKDCRMF::ReenviaCorrespondencia()
{
    tKDCRTMF_B* b = Dades();
    const QString numero = Codi->TextSenseFormat().trimmed();
    bool ok = false;
    const qint64 n = numero.toLongLong(&ok);
    // An empty or non-numeric code stops here, before any query is made.
    if (!b || !ok)
        return;
    QByteArray arxiu;
    {
        dal::Query q(b->Agenda().Connexio(), QStringLiteral("SELECT X_DETALLE AS S_MENSAJE FROM KDCRM WHERE X_NUMERO=:pNumero"));
        q.SetParam(QStringLiteral("pNumero"), n);
        // No record, a null detail and an empty detail all leave arxiu empty, and the method then
        // ends without opening a window.
        if (q.Open() && !q.Eof() && !q.Value(0).isNull())
            arxiu = q.Value(0).toByteArray();
        q.Close();
        // Closes the read on the agenda's connection before the message is unpacked and the window
        // is opened, so no query or transaction stays open meanwhile.
        b->Agenda().Connexio().Commit();
    }
    if (arxiu.isEmpty())
        return;
    const QString tipus = ComboDestinatario->ValorFitxer().trimmed();
    const QString taula = TaulaDestinatari(tipus);
    // Kinds other than "P", "V", "L" and "C" have no recipient table, so there is nobody to send
    // to.
    if (taula.isEmpty())
        return;
    const char* camp = tipus == u"P" ? "NUM_PRO" : tipus == u"V" ? "NUM_VEN" : tipus == u"L" ? "NUM_PCL" : "NUM_CLI";
    const int codi = Camp(camp) ? Camp(camp)->TextSenseFormat().trimmed().toInt() : 0;
    // The files go to temporary files of their own; the correspondence window's attachment list
    // owns them from here on and removes them when it lets them go.
    tZ72LlistaAdjunts adjunts;
    QByteArray missatge;
    if (!DecodificaZIPEnvio(arxiu, &adjunts, missatge))
        return;
    tZ72ArrayOfAdjunts copia;
    for (int i = 0; i < adjunts.Count(); ++i) {
        tZ72Adjunt a = adjunts.GetAdjunt(i);
        // The copy is taken before the flag is cleared and keeps the files marked as temporary.
        // The local list then loses the mark, so when it goes out of scope it does not claim files
        // the window still needs. Swapping these steps would leave no list responsible for
        // removing them.
        copia << a;
        for (tZ72FitxerAdjunt& f : a.FitxersAdjunts)
            f.NomDiscEsTemporal = false;
        adjunts.SetAdjunt(i, a);
    }
    TZ72Correspondencia::Envia(taula, codi, QString(), Descrip ? Descrip->text().trimmed() : QString(), missatge, copia,
                               teaNormal);
}

// --- The detail panel and the items ---------------------------------------------------------------

void TKDCRMF::MostraOcultaDetall()
{
    if (!Pagines)
        return;
    // Qt reports a widget as not visible when the page that holds it is hidden. After a change of
    // page the button therefore moves the panel to the new page instead of hiding it.
    if (PanelDetalle && PanelDetalle->isVisible()) {
        PanelDetalle->hide();
        RefrescaBotonsSegonsPosicio();
        return;
    }
    // One panel serves all the planner pages. It is created at its first use and later moved from
    // page to page.
    if (!PanelDetalle) {
        PanelDetalle = new TKDCRMFR(this);
        PanelDetalle->setObjectName(QStringLiteral("PanelDetalle"));
        PanelDetalle->setMinimumHeight(110);
        PanelDetalle->setMaximumHeight(160);
    }
    // Under the planner of the page shown, beside the legend.
    QWidget* pagina = PageControl->currentWidget();
    if (auto* baix = pagina->findChild<QVBoxLayout*>(QStringLiteral("Baix")); baix && PanelDetalle->parentWidget() != pagina) {
        // setParent hides a widget in Qt, so the show() further down is needed after a move too.
        PanelDetalle->setParent(pagina);
        baix->insertWidget(0, PanelDetalle);
    }
    PanelDetalle->show();
    // Shown again: read again.
    fClauDetall.reset();
    MostraDetallTasca();
    RefrescaBotonsSegonsPosicio();
}

const tKDPlannerItem* TKDCRMF::TascaEnFocus() const
{
    if (!Pagines || !Pagines->EsPaginaPlanner())
        return nullptr;
    // The planner's item comes first, then the pending entry, then the unassigned one; null means
    // nothing is selected anywhere. The pointer belongs to one of those lists and is meant for
    // immediate use.
    const tKDPlannerItem* it = ItemPagina(*this, NumeroPagina(PageControl->currentWidget()) == 3);
    if (!it)
        it = EntradaSeleccionada(Pagines->Pendientes);
    if (!it)
        it = EntradaSeleccionada(Pagines->SinAsignar);
    return it;
}

void TKDCRMF::MostraDetallTasca()
{
    if (!PanelDetalle || !PanelDetalle->isVisible() || !Dades()) {
        // Forgetting the key while the panel is hidden makes the next showing read the task again,
        // even if the same one is still selected.
        fClauDetall.reset();
        return;
    }
    const tKDPlannerItem* it = TascaEnFocus();
    const QString clau = it ? it->DBKey : QString();
    // Focus and key events call this method often, and an unchanged key avoids another read. An
    // unset key differs from an empty one: unset means nothing has been shown yet, empty means the
    // panel was already cleared for no selection.
    if (fClauDetall && *fClauDetall == clau)
        return;
    fClauDetall = clau;
    if (it)
        PanelDetalle->MostraContacte(&Dades()->Agenda().Connexio(), it->DBKey, ObteTarea_DeItem(*it),
                                     ObteTipoDestinatario_DeItem(*it), ObteDestinatario_DeItem(*it), ObteAsunto_DeItem(*it), false);
    else
        PanelDetalle->MostraContacte(&Dades()->Agenda().Connexio(), QString(), QString(), QString(), QString(), QString(), false);
}

void TKDCRMF::MostraSeleccioADetall()
{
    // With several users side by side, the owner of the selected task is made the active user
    // first, so the detail and the bar are worked out with that user in place.
    if (Pagines && Pagines->EsPaginaAltresUsuaris())
        if (tZ72DBPlanner* pl = DBPlanner(); pl && pl->ItemSeleccionat() >= 0)
            Pagines->FixaUsuariActiuAltres(ObteUsuario_DeItem(pl->Items().at(pl->ItemSeleccionat())));
    MostraDetallTasca();
    RefrescaBotonsSegonsPosicio();
}

void TKDCRMF::SeguentItem(bool parEnrere)
{
    const bool mensual = NumeroPagina(PageControl->currentWidget()) == 3;
    const int pas = parEnrere ? -1 : 1;
    if (mensual) {
        tZ72DBPlannerMonthView* m = Pagines->DBPlannerMensual;
        if (m->Items().isEmpty())
            return;
        const int i = m->ItemSeleccionat() + pas;
        // An index outside the list becomes -1. With 5 items, going forward from 4 gives 5, the
        // selection is cleared and BotoFINClick takes the focus to the bar. With nothing selected,
        // forward gives -1 + 1 = 0, the first item.
        m->SeleccionaItem(i >= 0 && i < m->Items().size() ? i : -1);
        if (m->ItemSeleccionat() >= 0) {
            m->MostraItemSeleccionat();
            RefrescaBotonsSegonsPosicio();
        } else {
            BotoFINClick();
        }
        return;
    }
    tZ72DBPlanner* pl = DBPlanner();
    if (!pl || pl->Items().isEmpty())
        return;
    // Going backwards with nothing selected starts at the end: with 5 items the index is 4. Going
    // backwards from item 0 gives -1, which clears the selection and returns to the bar.
    const int i = pl->ItemSeleccionat() < 0 && parEnrere ? int(pl->Items().size()) - 1 : pl->ItemSeleccionat() + pas;
    pl->SeleccionaItem(i >= 0 && i < pl->Items().size() ? i : -1);
    if (pl->ItemSeleccionat() >= 0) {
        // Scrolled into the page's view (the header's items are always in it).
        for (QWidget* w = pl->SlotCapcalera(pl->ItemSeleccionat()) < 0 ? pl->parentWidget() : nullptr; w;
             w = w->parentWidget())
            if (auto* s = qobject_cast<QScrollArea*>(w)) {
                const QRect r = pl->RectItem(pl->ItemSeleccionat());
                // The point is the item's centre and the margins are half its size, so the whole
                // item is brought into view. An item 40 high gets a vertical margin of 20 + 8 =
                // 28.
                s->ensureVisible(r.center().x(), r.center().y(), r.width() / 2, r.height() / 2 + 8);
                break;
            }
        RefrescaBotonsSegonsPosicio();
    } else {
        BotoFINClick();
    }
}

// --- F4, insert, moves, delete ---------------------------------------------------------------------

void TKDCRMF::ImprimeixFitxa(bool parDirecte)
{
    const QString numero = Codi->TextSenseFormat().trimmed();
    // Without a number there is no sheet to print. BotoF4Click comes here with the dialog,
    // BotoFINClick with direct printing.
    if (numero.isEmpty())
        return;
    MostraFitxaContacteCRM(numero.toLongLong(), ComboDestinatario->currentIndex() >= 0 ? ComboDestinatario->ValorFitxer() : QString(),
                           Descrip ? Descrip->text().trimmed() : QString(), parDirecte);
}

void TKDCRMF::BotoF4Click()
{
    if (Pagines && Pagines->EsPaginaPlanner()) {
        const int pagina = NumeroPagina(PageControl->currentWidget());
        QString usuari = Manteniment_Usuari.trimmed().isEmpty() ? Usuari() : Manteniment_Usuari.trimmed();
        if (pagina == 4)
            if (const tKDPlannerItem* it = ItemPagina(*this, false))
                usuari = ObteUsuario_DeItem(*it);
        // A user missing from the list gives -1 and the caption is the bare code. Code "U1" with
        // the name "Ventas" gives "U1-Ventas". The two lists go by position, so they must keep the
        // same order.
        const int i = int(Pagines->LlistaTotsUsuarisL.indexOf(usuari));
        const QString nom = i >= 0 ? Pagines->LlistaTotsUsuarisNom.value(i).trimmed() : QString();
        const QString titol = nom.isEmpty() ? usuari : usuari + QLatin1Char('-') + nom;
        // The month report always starts from the 1st: with the 17th selected, the 1st of that
        // month is passed. The other periods use the date as it stands.
        const QDate data = pagina == 3 ? QDate(Pagines->Data().year(), Pagines->Data().month(), 1) : Pagines->Data();
        const int periode = pagina == 4 ? 4 : pagina == 3 ? 3 : pagina == 2 ? 2 : 1;
        MostraPlanificacioCRM(periode, data, Usuari(), titol, Pagines->UsuarisVisibles(), Pagines->LlistaTotsUsuarisL,
                              Pagines->LlistaTotsUsuarisNom, Pagines->FiltreTasques());
        return;
    }
    if (PageControl->currentWidget() == Mant && fEstat == etMostra) {
        ImprimeixFitxa(false);
        return;
    }
    if (PageControl->currentWidget() == Mant && fEstat == etBuit) {
        MostraLlistatContactesCRM();
        return;
    }
    TZ72MANTRF::BotoF4Click();
}

void TKDCRMF::BotoINSClick()
{
    if (!Pagines || !Pagines->EsPaginaPlanner()) {
        // The base window starts the new record first; the status is set to its first entry only
        // if that really left the window adding.
        TZ72MANTRF::BotoINSClick();
        if (PageControl->currentWidget() == Mant && (fEstat == etAlta || fEstat == etAltaPerReferencia))
            ComboStatus->setCurrentIndex(0);
        return;
    }
    // A new task without dates: unassigned until it has them.
    const int pagina = NumeroPagina(PageControl->currentWidget());
    QString usuari;
    if (pagina == 4)
        if (const tKDPlannerItem* it = ItemPagina(*this, false))
            usuari = ObteUsuario_DeItem(*it);
    PageControl->setCurrentWidget(Mant);
    // The change of page may not take effect; the form is then left alone.
    if (PageControl->currentWidget() != Mant)
        return;
    Codi->setFocus(Qt::OtherFocusReason);
    Codi->clear();
    // Return on an empty code is the way a new record is started by hand. If the window does not
    // end up adding, the method stops before touching the fields or the page to return to.
    CodiKeyDown(Qt::Key_Return);
    if (fEstat != etAlta)
        return;
    // Remembered only once the new record exists. BotoINTClick reads it to go back to this planner
    // page after the save; 0 means there is nowhere to return.
    Manteniment_BotoINTHadeTornarAPlanneralaPestanya = pagina;
    Manteniment_Usuari = usuari.isEmpty() ? Usuari() : usuari;
    if (tZ72Edit* u = Camp("USUARIO"))
        u->setText(Manteniment_Usuari);
    for (const char* nom : {"FECHA_I", "HORA_I", "FECHA_F", "HORA_F"})
        if (tZ72Edit* e = Camp(nom))
            e->clear();
    ComboTarea->setCurrentIndex(0);
    ComboStatus->setCurrentIndex(0);
    RefrescaBotonsSegonsPosicio();
    if (ComboTarea->isEnabled())
        ComboTarea->setFocus(Qt::OtherFocusReason);
}

void TKDCRMF::MouCalendari(int parSentit)
{
    const int pagina = NumeroPagina(PageControl->currentWidget());
    QDate data = Pagines->Data();
    QDate nova;
    if (pagina == 3) {
        // addMonths stops at the last day of a shorter month: the 31st of January plus one month
        // gives the last day of February, and one more month from there keeps that day instead of
        // returning to the 31st.
        nova = data.addDays(data.daysTo(data.addMonths(parSentit)));
    } else if (pagina == 2) {
        // From the week's first day selected in the calendar.
        if (!Pagines->Calendari->DatesSeleccionades().isEmpty())
            data = Pagines->Calendari->DatesSeleccionades().first();
        else if (Pagines->Calendari->selectedDate().isValid())
            data = Pagines->Calendari->selectedDate();
        nova = data.addDays(7 * parSentit);
    } else {
        nova = data.addDays(parSentit);
    }
    // At the calendar's ends the date stops on them.
    if (Pagines->DataMinima().isValid() && nova < Pagines->DataMinima())
        nova = Pagines->DataMinima();
    if (Pagines->DataMaxima().isValid() && nova > Pagines->DataMaxima())
        nova = Pagines->DataMaxima();
    // Setting the date is left to Pagines, which is why the limits are applied first: moving a
    // week on from three days before the last date stops on the last date.
    Pagines->FixaData(nova);
    RefrescaBotonsSegonsPosicio();
}

void TKDCRMF::BotoANTERIORClick()
{
    if (Pagines && Pagines->EsPaginaPlanner())
        MouCalendari(-1);
    else
        TZ72MANTRF::BotoANTERIORClick();
}

void TKDCRMF::BotoSeguentClick()
{
    if (Pagines && Pagines->EsPaginaPlanner())
        MouCalendari(1);
    else
        TZ72MANTRF::BotoSeguentClick();
}

void TKDCRMF::EsborraRegistreManteniment()
{
    // The number is read before the delete, while the form still shows the task; afterwards it
    // serves to ask whether the task is gone.
    const QString numero = Codi->TextSenseFormat().trimmed();
    TZ72MANTRF::BotoSUPClick();
    // The calendar's mark of a task that is gone goes with it (the counter moved with the delete itself).
    if (Pagines && !numero.isEmpty() && Dades() && Dades()->Agenda().UsuariTasca(numero).isEmpty()) {
        tKDValorsTasca valors;
        valors.Numero = numero;
        Pagines->Calendari_CanviaMarca1Registre(valors, {}, {});
    }
}

bool TKDCRMF::EsborraItemSeleccionat()
{
    // The planner's own delete, as its Delete key runs it: called, never through a key sent to
    // the planner (a key reaching a planner without the focus is the bar's Delete again).
    if (NumeroPagina(PageControl->currentWidget()) == 3)
        return Pagines->DBPlannerMensual->EsborraSeleccionat();
    tZ72DBPlanner* pl = DBPlanner();
    return pl && pl->EsborraSeleccionat();
}

void TKDCRMF::BotoINIClick()
{
    if (Pagines && Pagines->EsPaginaPlanner()) {
        if (NumeroPagina(PageControl->currentWidget()) == 3) {
            const QDate d = Pagines->Data();
            // On the month page "first" means the first day of the month. On the others the date
            // stays and the view scrolls up to its start.
            Pagines->FixaData(QDate(d.year(), d.month(), 1));
            if (Pagines->DBPlannerMensual->isVisible())
                Pagines->DBPlannerMensual->setFocus(Qt::OtherFocusReason);
        } else if (tZ72DBPlanner* pl = DBPlanner()) {
            // The first slot of the first position.
            for (QWidget* w = pl->parentWidget(); w; w = w->parentWidget())
                if (auto* s = qobject_cast<QScrollArea*>(w)) {
                    s->verticalScrollBar()->setValue(0);
                    break;
                }
            if (pl->isVisible())
                pl->setFocus(Qt::OtherFocusReason);
        }
        RefrescaBotonsSegonsPosicio();
        return;
    }
    // From the bar, with a task loaded, the button goes back into the fields. The code gets the
    // focus if it can take it, otherwise the task kind does.
    if (PageControl->currentWidget() == Mant && fPosicio == poMRBotons && fEstat != etBuit) {
        fCalEditarTotsElsCampsAlModificar = true;
        if (Codi->isEnabled() && Codi->isVisible())
            Codi->setFocus(Qt::OtherFocusReason);
        else
            ComboTarea->setFocus(Qt::OtherFocusReason);
        return;
    }
    TZ72MANTRF::BotoINIClick();
}

void TKDCRMF::BotoFINClick()
{
    if (Pagines && Pagines->EsPaginaPlanner()) {
        // The bar disables the confirm button while a planner has the focus, and Qt gives no focus
        // to a disabled widget. It has to be enabled before setFocus for the way out of the
        // planner to work.
        BotoINT->setEnabled(true);
        if (BotoINT->isVisible())
            BotoINT->setFocus(Qt::OtherFocusReason);
        SetPosicio(poMRBotons);
        return;
    }
    if (PageControl->currentWidget() == Mant && fEstat == etMostra && fPosicio == poMRBotons) {
        // Prints the sheet at once, where F4 on the same page opens the dialog first.
        ImprimeixFitxa(true);
        return;
    }
    TZ72MANTRF::BotoFINClick();
}

// --- Confirm --------------------------------------------------------------------------------------

bool TKDCRMF::TornaAlPlanner()
{
    const int pagina = Manteniment_BotoINTHadeTornarAPlanneralaPestanya;
    // Indexed by page number, with an empty entry at 0 because the pages start at 1. The texts are
    // the object names findChild looks for, so renaming a page breaks the return.
    static const char* const noms[] = {"", "ListaDiaria", "ListaSemanal", "ListaMensual", "OtrosUsuarios"};
    QWidget* w = pagina >= 1 && pagina <= 4 ? PageControl->findChild<QWidget*>(QLatin1String(noms[pagina])) : nullptr;
    // False means nothing has been done and the caller must run the base confirm itself. Every
    // later exit gives true, because the base confirm has already run by then and must not run
    // twice.
    if (!w || !Pagines)
        return false;
    const QString numero = Codi->TextSenseFormat().trimmed();
    TZ72MANTRF::BotoINTClick();
    // A refused save stays on the task.
    if (fEstat == etModificant || fEstat == etAlta || fEstat == etAltaPerReferencia)
        return true;
    // Cleared after the save is accepted, so the next confirm on this page behaves normally. After
    // a refused save it is kept, and a second attempt still returns to the planner.
    Manteniment_BotoINTHadeTornarAPlanneralaPestanya = 0;
    PageControl->setCurrentWidget(w);
    if (PageControl->currentWidget() != w)
        return true;
    // The task under the cursor: on its planner, else in the unassigned or the pending list.
    bool trobat = false;
    // The task is looked up by its key and not by position, since saving may have changed the
    // order of the items or moved the task off this page.
    if (pagina == 3) {
        const auto& items = Pagines->DBPlannerMensual->Items();
        for (int i = 0; i < items.size() && !trobat; ++i)
            if (items.at(i).DBKey == numero) {
                Pagines->DBPlannerMensual->SeleccionaItem(i);
                Pagines->DBPlannerMensual->MostraItemSeleccionat();
                trobat = true;
            }
    } else if (tZ72DBPlanner* pl = DBPlanner()) {
        for (int i = 0; i < pl->Items().size() && !trobat; ++i)
            if (pl->Items().at(i).DBKey == numero) {
                pl->SeleccionaItem(i);
                trobat = true;
            }
    }
    // Searched only when the planner did not show the task, for instance one saved without dates.
    // The first list that holds it wins.
    for (tKDLlistaEsperaCRM* l : {Pagines->SinAsignar, Pagines->Pendientes}) {
        if (trobat)
            break;
        const int fila = l->FilaDe(numero);
        if (fila >= 0) {
            l->setCurrentRow(fila);
            l->scrollToItem(l->item(fila));
            trobat = true;
        }
    }
    SetPosicio(poMRBotons);
    RefrescaBotonsSegonsPosicio();
    if (BotoINT->isEnabled() && BotoINT->isVisible())
        BotoINT->setFocus(Qt::OtherFocusReason);
    return true;
}

void TKDCRMF::BotoINTClick()
{
    if (Pagines && Pagines->EsPaginaPlanner()) {
        // On a planner page confirming means leaving: the window closes and nothing else runs
        // after it.
        close();
        return;
    }
    // The return to the planner is tried only when a page was remembered; if it cannot be done,
    // the ordinary confirm below takes over.
    if (PageControl->currentWidget() == Mant && Manteniment_BotoINTHadeTornarAPlanneralaPestanya > 0 && TornaAlPlanner())
        return;
    TZ72MANTRF::BotoINTClick();
}
