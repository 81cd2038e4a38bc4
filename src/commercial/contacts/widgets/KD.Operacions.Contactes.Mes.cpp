/*
 * Turns mouse, wheel, keyboard and drag and drop on the agenda pages into changes of tasks or of
 * the view. The constructor installs this object as event filter, and eventFilter sends each event
 * to the handler of the month view, the day planners or the unassigned list. Drops are first
 * tested by an Accepta method and then carried out by a Deixa method. After a write, Recarrega
 * reloads the pages, so items are copied beforehand and found again by DBKey. Copying in the month
 * and zooming keep their state in fields between press and release.
 */
#include "KD.Operacions.Contactes.Mes.h"

#include "KD.Operacions.Contactes.Controls.h"
#include "KD.Operacions.Contactes.Llistes.h"
#include "KD.Operacions.Contactes.Pagines.h"
#include "KD.Operacions.Contactes.h"
#include "KD.Operacions.Contactes_B.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Text.h"

#include <QAction>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QWheelEvent>
#include <functional>

namespace {

QString Usuari(tZ72DadesDeThread& t) { return t.LUsuari().trimmed(); }

// The keypad modifier is left out on purpose of the test, so + on the numeric keypad still counts
// as unmodified.
bool SenseModificador(Qt::KeyboardModifiers m)
{
    return !(m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

// Gives the nearest scroll area above the widget, or null when there is none or the widget itself
// is null.
QScrollArea* ScrollDe(QWidget* w)
{
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* s = qobject_cast<QScrollArea*>(p))
            return s;
    return nullptr;
}

// Every code other than TextErrorEsborrarTascaCRM falls back on the wording for a failed save.
void AvisaError(int parText)
{
    const QString reserva = parText == TextErrorEsborrarTascaCRM ? QStringLiteral("No se ha podido borrar la tarea.")
                                                                 : QStringLiteral("No se ha podido grabar la tarea.");
    MostraMissatge(TextIdiomaOReserva(parText, reserva), mtError, mbOK, 0,
                   TextIdiomaOReserva(TextTitolAgendaCRM, QStringLiteral("Agenda")), bdAceptar);
}

// No is the default button, and any answer but Yes leaves the task alone.
bool ConfirmaEsborrar()
{
    return MostraMissatge(TextIdiomaOReserva(37040, QString::fromUtf8("¿Desea borrar la tarea?")), mtWarning, mbYes | mbNo, 0,
                          TextIdiomaOReserva(TextTitolAgendaCRM, QStringLiteral("Agenda")), bdNo)
           == mrYes;
}

}  // namespace

// Gives the start for a task put on a day without a time of its own: the present moment for today,
// otherwise the hour set for that weekday. The day must be valid, because dayOfWeek() is 0 for an
// invalid date and would index before the letters.
QDateTime IniciTascaMesCRM(tZ72DadesDeThread& parThread, const QDate& parDia, const QDateTime& parAra)
{
    if (parDia == parAra.date())
        return parAra;
    static const char* const lletres[] = {"L", "M", "X", "J", "V", "S", "D"};
    // The setting is read as HHMM. For a Wednesday the key is I_CRM_H_X, and "0930" gives 09:30.
    const QString hores = parThread.ValorINI(QStringLiteral("I_CRM_H_") + QLatin1String(lletres[parDia.dayOfWeek() - 1])).toString();
    const int h = TextAEnter(hores.mid(0, 2));
    const int m = TextAEnter(hores.mid(2, 2));
    const QTime t(h, m);
    // Hours or minutes out of range, such as "2560", make the QTime invalid and the task starts at
    // midnight.
    return QDateTime(parDia, t.isValid() ? t : QTime(0, 0));
}

// Works out where a task lands when moved to another day: same time of day, same duration. A task
// from 10:00 to 11:30 dropped on the 7th runs on the 7th from 10:00 to 11:30.
void ColocacioAlMesCRM(const tKDPlannerItem& parItem, const QDate& parDia, const QDateTime& parIniciDefecte,
                       int parInterval, QDateTime& parInici, QDateTime& parFi)
{
    // If either end is missing there is no duration to keep, so the default start is used with the
    // interval in minutes, at least one.
    if (!parItem.ItemRealStartTime.isValid() || !parItem.ItemRealEndTime.isValid()) {
        parInici = parIniciDefecte;
        parFi = parInici.addSecs(qint64(qMax(1, parInterval)) * 60);
        return;
    }
    // Measuring the whole span keeps tasks that cross midnight: 23:00 to 01:00 still lasts two
    // hours and ends on the day after parDia. An end before the start counts as zero length.
    const qint64 durada = parItem.ItemRealStartTime.msecsTo(parItem.ItemRealEndTime);
    parInici = QDateTime(parDia, parItem.ItemRealStartTime.time());
    parFi = parInici.addMSecs(qMax<qint64>(0, durada));
}

// The window becomes the QObject parent and so deletes this object. The pages are held by
// reference and must live as long as the filters and handlers set here can be called.
tKDInteraccioAgenda::tKDInteraccioAgenda(TKDCRMF& parFinestra, tKDPaginesAgenda& parPagines)
    : QObject(&parFinestra), fFinestra(parFinestra), fPagines(parPagines)
{
    tZ72DBPlannerMonthView* mes = fPagines.DBPlannerMensual;
    mes->setAcceptDrops(true);
    mes->setContextMenuPolicy(Qt::DefaultContextMenu);
    mes->installEventFilter(this);
    mes->OnItemDelete = [this](const tKDPlannerItem& it) {
        // Nothing is deleted without the user's yes and a writer. The pages are reloaded only
        // after a successful deletion, while the buttons are refreshed in both cases.
        if (!ConfirmaEsborrar() || !fPagines.DBPlannerMensual->Escriptura)
            return;
        if (fPagines.DBPlannerMensual->Escriptura->EsborraItem(it))
            fPagines.Recarrega();
        fFinestra.RefrescaBotonsSegonsPosicio();
    };
    for (tZ72DBPlanner* pl : {fPagines.PlannerDia, fPagines.PlannerSetmana, fPagines.PlannerAltresUsuaris}) {
        pl->installEventFilter(this);
        pl->setMouseTracking(true);
        // The handler captures its own planner, so each one deletes through its own writer.
        pl->OnItemDelete = [this, pl](const tKDPlannerItem& it) {
            if (!ConfirmaEsborrar() || !pl->Escriptura)
                return;
            if (pl->Escriptura->EsborraItem(it))
                fPagines.Recarrega();
            fFinestra.RefrescaBotonsSegonsPosicio();
        };
    }
    // An item view gets its drop and wheel events at the viewport, so both the permission and the
    // filter have to be set there.
    fPagines.SinAsignar->setAcceptDrops(true);
    fPagines.SinAsignar->viewport()->setAcceptDrops(true);
    fPagines.SinAsignar->viewport()->installEventFilter(this);
    // SinAsignar is in this loop too. Qt keeps a filter object once per target, so its events are
    // not handled twice.
    for (tKDLlistaEsperaCRM* l : {fPagines.SinAsignar, fPagines.Pendientes})
        l->viewport()->installEventFilter(this);
    PreparaSplitters();
}

// Null means that the current page has no day planner, as on the month page; callers rely on this
// to choose another source or do nothing.
tZ72DBPlanner* tKDInteraccioAgenda::PlannerMostrat() const
{
    const QWidget* w = fFinestra.PageControl->currentWidget();
    const QString n = w ? w->objectName() : QString();
    if (n == QStringLiteral("ListaDiaria"))
        return fPagines.PlannerDia;
    if (n == QStringLiteral("ListaSemanal"))
        return fPagines.PlannerSetmana;
    if (n == QStringLiteral("OtrosUsuarios"))
        return fPagines.PlannerAltresUsuaris;
    return nullptr;
}

bool tKDInteraccioAgenda::EsPaginaMes() const
{
    const QWidget* w = fFinestra.PageControl->currentWidget();
    return w && w->objectName() == QStringLiteral("ListaMensual");
}

// Searches backwards, so where rectangles overlap the item later in the list is the one hit; -1
// means none.
int tKDInteraccioAgenda::ItemPlannerA(tZ72DBPlanner* parPlanner, const QPoint& parPunt) const
{
    for (int i = int(parPlanner->Items().size()) - 1; i >= 0; --i)
        if (parPlanner->RectItem(i).contains(parPunt))
            return i;
    return -1;
}

// The day is handed out even when no item is hit, which lets a double click on an empty day use
// it. A point outside the days gives an invalid date and -1.
int tKDInteraccioAgenda::ItemMesA(const QPoint& parPunt, QDate* parDia) const
{
    tZ72DBPlannerMonthView* mes = fPagines.DBPlannerMensual;
    const QDate d = mes->DiaA(parPunt);
    if (parDia)
        *parDia = d;
    if (!d.isValid())
        return -1;
    for (int i = 0; i < mes->Items().size(); ++i)
        if (mes->RectItem(i, d).contains(parPunt))
            return i;
    return -1;
}

// ---- month view ----

bool tKDInteraccioAgenda::AcceptaDeixarMes(const QMimeData* parDades, const QPoint& parPunt) const
{
    tZ72DBPlannerMonthView* mes = fPagines.DBPlannerMensual;
    const QDate d = mes->DiaA(parPunt);
    // The grid can return days of the neighbouring months; only days of the month shown take a
    // drop.
    if (!d.isValid() || d.month() != mes->Graella().Mes.month() || d.year() != mes->Graella().Mes.year())
        return false;
    if (parDades->hasFormat(QLatin1String(MimeLlistaCRM)))
        return true;
    if (!parDades->hasFormat(QLatin1String(MimeTipusTascaCRM)))
        return false;
    const QChar lletra = LletraTascaLlegendaCRM(tCRMtareas(parDades->data(QLatin1String(MimeTipusTascaCRM)).toInt()));
    // A kind from the legend is refused while its letter is among those in FiltreTasques.
    return !fPagines.FiltreTasques().contains(lletra);
}

// Carries out a drop that AcceptaDeixarMes has already let through. A legend kind creates a new
// task, and a list entry is moved to the day.
void tKDInteraccioAgenda::DeixaAlMes(const QMimeData* parDades, const QPoint& parPunt)
{
    const QDate d = fPagines.DBPlannerMensual->DiaA(parPunt);
    if (!d.isValid())
        return;
    if (parDades->hasFormat(QLatin1String(MimeTipusTascaCRM))) {
        CreaTascaAlMes(tCRMtareas(parDades->data(QLatin1String(MimeTipusTascaCRM)).toInt()), d);
        return;
    }
    const QString font = QString::fromUtf8(parDades->data(QLatin1String(MimeLlistaCRM)));
    // The list's data starts with a letter for the source, P for Pendientes and anything else for
    // SinAsignar; the task's key starts at the third character.
    tKDLlistaEsperaCRM* llista = font.startsWith(u'P') ? fPagines.Pendientes : fPagines.SinAsignar;
    const int i = llista->FilaDe(font.mid(2));
    // The entry may have left the list since the drag began, and then nothing is placed.
    if (i < 0)
        return;
    ColocaItemAlMes(llista->Entrades[i], d);
    fPagines.DBPlannerMensual->setFocus(Qt::OtherFocusReason);
}

// Gives an existing task dates on the day, then reloads and selects it. False means that nothing
// was written.
bool tKDInteraccioAgenda::ColocaItemAlMes(const tKDPlannerItem& parItem, const QDate& parDia)
{
    tZ72DBPlannerMonthView* mes = fPagines.DBPlannerMensual;
    if (!mes->Escriptura || !parDia.isValid())
        return false;
    tZ72DadesDeThread& t = *GLOB().ThreadPrincipal;
    QDateTime inici, fi;
    ColocacioAlMesCRM(parItem, parDia, IniciTascaMesCRM(t, parDia, QDateTime::currentDateTime()), DonaIntervalCRM(t),
                      inici, fi);
    // The caller passes a reference into a list that the reload refills, so this copy is what
    // keeps DBKey usable for the search afterwards.
    tKDPlannerItem it = parItem;
    if (!mes->Escriptura->EscriuItem(mes->Context, it, inici, fi))
        return false;
    // The month, the calendar and both lists read the task where it now is.
    fPagines.Recarrega();
    for (int k = 0; k < mes->Items().size(); ++k)
        if (mes->Items().at(k).DBKey == it.DBKey)
            mes->SeleccionaItem(k);
    return true;
}

// Opens the creation of a task at the day's default start, with no user named.
bool tKDInteraccioAgenda::CreaTascaAlMes(tCRMtareas parTipus, const QDate& parDia)
{
    if (!parDia.isValid())
        return false;
    const QDateTime inici = IniciTascaMesCRM(*GLOB().ThreadPrincipal, parDia, QDateTime::currentDateTime());
    return fFinestra.CreaTascaDesDeLlegenda(parTipus, inici, QString());
}

bool tKDInteraccioAgenda::InsereixAlMes(const QDate& parDia)
{
    // Inserting needs at least the right to add tasks.
    if (NivellAccesOperacio(OperacioContactesCRM) < AcNomesAlta)
        return false;
    return CreaTascaAlMes(ttarea_Ausente, parDia);
}

// Duplicates a task parDies days away, backwards when negative. It works in two writes: the store
// first makes a new record, then the month's writer puts that record on its dates, and the first
// is undone if the second fails.
bool tKDInteraccioAgenda::CopiaItemMes(int parItem, int parDies)
{
    tZ72DBPlannerMonthView* mes = fPagines.DBPlannerMensual;
    if (parItem < 0 || parItem >= mes->Items().size() || !mes->Escriptura || parDies == 0)
        return false;
    // Held by value, because the reload replaces the items of the view.
    const tKDPlannerItem origen = mes->Items().at(parItem);
    const QDateTime inici = origen.ItemRealStartTime.addDays(parDies);
    const QDateTime fi = origen.ItemRealEndTime.addDays(parDies);
    // Only a copy that lands in the month shown is made.
    if (!mes->Graella().AcceptaMoviment(inici, fi))
        return false;
    if (!fFinestra.Dades())
        return false;
    tKDCRMF_B& store = fFinestra.Dades()->Agenda();
    QString numero;
    if (!store.KDCRMDuplicaRegistreCRM(origen.DBKey, fFinestra.Manteniment_Usuari, numero)) {
        AvisaError(TextErrorGravarTascaCRM);
        return false;
    }
    // Set once the record exists, even if placing it fails later. Until Ctrl is released,
    // FiltraMes starts no further copy.
    fCopiaFeta = true;
    tKDPlannerItem copia = origen;
    // With the new number in DBKey the write goes to the duplicate; with the old one it would move
    // the original.
    copia.DBKey = numero;
    if (!mes->Escriptura->EscriuItem(mes->Context, copia, inici, fi, fFinestra.Manteniment_Usuari)) {
        // A copy that cannot be placed leaves no task behind.
        mes->Escriptura->EsborraItem(copia);
        fPagines.Recarrega();
        return false;
    }
    fPagines.Recarrega();
    for (int k = 0; k < mes->Items().size(); ++k)
        if (mes->Items().at(k).DBKey == numero)
            mes->SeleccionaItem(k);
    return true;
}

// ---- unassigned list ----

bool tKDInteraccioAgenda::AcceptaDeixarSenseAssignar(const QMimeData* parDades) const
{
    tZ72DadesDeThread& t = *GLOB().ThreadPrincipal;
    // On the page of other users, lists that belong to somebody else need the separate right over
    // their tasks; one's own lists or a blank user pass on.
    if (fPagines.EsPaginaAltresUsuaris() && NivellAccesOperacio(DretTasquesAltresUsuarisCRM) < AcNomesAlta
        && !fPagines.UsuariLlistes().isEmpty() && fPagines.UsuariLlistes() != Usuari(t))
        return false;
    // Taking dates away from a task asks for full access, more than InsereixAlMes asks for adding
    // one.
    if (NivellAccesOperacio(OperacioContactesCRM) != AcTotal)
        return false;
    // Only entries from Pendientes can come in; those of SinAsignar are already here.
    if (parDades->hasFormat(QLatin1String(MimeLlistaCRM)))
        return QString::fromUtf8(parDades->data(QLatin1String(MimeLlistaCRM))).startsWith(u'P');
    if (parDades->hasFormat(QLatin1String(MimeTipusTascaCRM))) {
        const QChar lletra = LletraTascaLlegendaCRM(tCRMtareas(parDades->data(QLatin1String(MimeTipusTascaCRM)).toInt()));
        return !fPagines.FiltreTasques().contains(lletra);
    }
    // Any other drag has to carry the key of a task from a planner.
    return !ClauTascaDeMimeCRM(parDades).isEmpty();
}

// Leaves a task without dates. The source is a legend kind, an entry of Pendientes or a task of
// the planner shown; the first creates a task, the other two look up an existing one and unassign
// it.
bool tKDInteraccioAgenda::DeixaASenseAssignar(const QMimeData* parDades)
{
    tKDCRTMF_B* b = fFinestra.Dades();
    if (!b)
        return false;
    tZ72DadesDeThread& t = *GLOB().ThreadPrincipal;
    if (parDades->hasFormat(QLatin1String(MimeTipusTascaCRM))) {
        // A task of the kind without dates: it stays unassigned when saved.
        const auto tipus = tCRMtareas(parDades->data(QLatin1String(MimeTipusTascaCRM)).toInt());
        // On the page of other users the new task is for the user whose lists are shown; elsewhere
        // no user is named.
        const QString usuari = fPagines.EsPaginaAltresUsuaris() ? fPagines.UsuariLlistes() : QString();
        if (!fFinestra.CreaTascaDesDeLlegenda(tipus, QDateTime(), usuari))
            return false;
        return true;
    }
    tKDPlannerItem it;
    bool trobat = false;
    if (parDades->hasFormat(QLatin1String(MimeLlistaCRM))) {
        const QString font = QString::fromUtf8(parDades->data(QLatin1String(MimeLlistaCRM)));
        const int i = fPagines.Pendientes->FilaDe(font.mid(2));
        if (font.startsWith(u'P') && i >= 0) {
            it = fPagines.Pendientes->Entrades[i];
            trobat = true;
        }
    } else {
        // A task of the planner shown (the day planners or the month view).
        const QString clau = ClauTascaDeMimeCRM(parDades);
        tZ72DBPlanner* pl = PlannerMostrat();
        // Without a day planner on the current page the key is looked for among the month's items.
        const QList<tKDPlannerItem>& items = pl ? pl->Items() : fPagines.DBPlannerMensual->Items();
        for (const tKDPlannerItem& x : items)
            if (!clau.isEmpty() && x.DBKey == clau) {
                // Copied out, since the reload further down replaces the list it comes from.
                it = x;
                trobat = true;
            }
    }
    if (!trobat)
        return false;
    // The user is the one whose lists are shown on the page of other users, else the window's
    // Manteniment_Usuari, else the user of the thread.
    const QString usuari = fPagines.EsPaginaAltresUsuaris() && !fPagines.UsuariLlistes().isEmpty()
                               ? fPagines.UsuariLlistes()
                               : (fFinestra.Manteniment_Usuari.isEmpty() ? Usuari(t) : fFinestra.Manteniment_Usuari);
    tKDValorsTasca valors = ValorsDeItem(it);
    // Error is reported to the user, whereas SenseEntrada ends quietly; in both cases the pages
    // are not reloaded.
    switch (DesassignaTascaCRM(b->Agenda(), fPagines.DBPlannerMensual->Context, fPagines.SinAsignar->Entrades, valors, usuari)) {
    case tKDResultatLlistaCRM::Error:
        AvisaError(TextErrorGravarTascaCRM);
        return false;
    case tKDResultatLlistaCRM::SenseEntrada:
        return false;
    case tKDResultatLlistaCRM::Fet:
        break;
    }
    fPagines.Recarrega();
    // The row is searched by key because the reload may have changed the order of the list.
    const int fila = fPagines.SinAsignar->FilaDe(it.DBKey);
    if (fila >= 0) {
        fPagines.SinAsignar->setCurrentRow(fila);
        fPagines.SinAsignar->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

// ---- status pop-up ----

void tKDInteraccioAgenda::VisibilitatPopup(int parTag, bool parPermes, bool& parRealitzat, bool& parPendent)
{
    // A Tag of -1 or a missing permission hides both groups of entries, and MostraPopupStatus then
    // opens no menu at all.
    parRealitzat = parPermes && parTag != -1;
    parPendent = parPermes && parTag != -1;
}

// Selects the task under the point and offers its status changes. The point is in the coordinates
// of parPlanner, which must be a day planner or the month view; with any other widget, or no task
// there, nothing happens.
void tKDInteraccioAgenda::MostraPopupStatus(QWidget* parPlanner, const QPoint& parPunt)
{
    tZ72DadesDeThread& t = *GLOB().ThreadPrincipal;
    tKDPlannerItem it;
    bool permes = true;
    auto* pl = qobject_cast<tZ72DBPlanner*>(parPlanner);
    auto* mes = qobject_cast<tZ72DBPlannerMonthView*>(parPlanner);
    if (pl) {
        const int i = ItemPlannerA(pl, parPunt);
        if (i < 0)
            return;
        if (!pl->hasFocus())
            pl->setFocus(Qt::OtherFocusReason);
        pl->SeleccionaItem(i);
        it = pl->Items().at(i);
        // In the users' mode, whoever lacks full rights over the tasks of others may change only
        // tasks of their own.
        if (pl->Mode() == tModePlanner::Usuaris && NivellAccesOperacio(DretTasquesAltresUsuarisCRM) != AcTotal)
            permes = ObteUsuario_DeItem(it) == Usuari(t);
    } else if (mes) {
        const int i = ItemMesA(parPunt);
        if (i < 0)
            return;
        mes->setFocus(Qt::OtherFocusReason);
        mes->SeleccionaItem(i);
        it = mes->Items().at(i);
    } else {
        return;
    }
    bool realitzat = false, pendent = false;
    VisibilitatPopup(it.Tag, permes, realitzat, pendent);
    if (!realitzat && !pendent)
        return;
    QMenu* menu = fPagines.PopupStatus;
    const QList<QAction*> accions = menu->actions();
    for (QAction* a : accions) {
        const QString l = a->data().toString();
        // The entries R and A follow the first flag and all the others the second.
        a->setVisible(l == u"R" || l == u"A" ? realitzat : pendent);
    }
    // exec waits until the menu closes and returns null when it is dismissed. The entries are made
    // visible again before that is tested, so a dismissed menu is restored too.
    QAction* triada = menu->exec(parPlanner->mapToGlobal(parPunt));
    // The lists share the menu with every entry shown.
    for (QAction* a : accions)
        a->setVisible(true);
    if (!triada)
        return;
    const QString lletra = triada->data().toString();
    // Only the letter is passed on; the task was made known to the planner by SeleccionaItem
    // above.
    if (pl)
        pl->CanviaStatusItemAgenda(lletra);
    else
        mes->CanviaStatusItemMensual(lletra);
    fFinestra.RefrescaBotonsSegonsPosicio();
}

// ---- scale, rows, active user, keys ----

int tKDInteraccioAgenda::Escala() const
{
    // Pages without a day planner report the scale of the daily one.
    tZ72DBPlanner* pl = PlannerMostrat();
    return pl ? pl->AltFranja() : fPagines.PlannerDia->AltFranja();
}

void tKDInteraccioAgenda::CanviaEscala(int parPas)
{
    tZ72DBPlanner* pl = PlannerMostrat();
    if (!pl)
        return;
    const int nova = PasEscalaAgendaCRM(pl->AltFranja(), parPas);
    // An unchanged height means there is no further step in that direction, so nothing is redrawn
    // or stored.
    if (nova == pl->AltFranja())
        return;
    // The scale chosen stays over the reloads of the pages.
    fPagines.EscalaAgenda = nova;
    pl->FixaAltFranja(nova);
}

// Moves by one row, whose height in pixels is AltFranja: with rows of 20, going up from 100 leads
// to 80. The scroll bar keeps the value within its range. Without a planner ScrollDe gives null
// and pl is not touched.
void tKDInteraccioAgenda::DesplacaFila(int parSentit)
{
    tZ72DBPlanner* pl = PlannerMostrat();
    if (QScrollArea* s = ScrollDe(pl))
        s->verticalScrollBar()->setValue(s->verticalScrollBar()->value() + parSentit * pl->AltFranja());
}

// Steps through the active users without wrapping round: with three users, going on from index 2
// gives 3 and is refused. A user not in the list leads to the first one, whatever the direction,
// and an empty list gives false.
bool tKDInteraccioAgenda::CanviaUsuariActiu(int parSentit)
{
    const QStringList& usuaris = fPagines.LlistaActiusUsuarisL;
    const int actual = int(usuaris.indexOf(fPagines.UsuariLlistes()));
    int nou = actual < 0 ? 0 : actual + parSentit;
    if (nou < 0 || nou >= usuaris.size())
        return false;
    fPagines.UsuariActiuAltres = usuaris.at(nou);
    fPagines.Recarrega();
    fFinestra.RefrescaBotonsSegonsPosicio();
    return true;
}

// Handles the keys of the planner pages. Key is set to 0 whenever true is returned, so the caller
// can tell a used key from one that must go on to the focused control.
bool tKDInteraccioAgenda::Tecla(int& Key, Qt::KeyboardModifiers parShift)
{
    if (!fPagines.EsPaginaPlanner())
        return false;
    const QString pagina = fFinestra.PageControl->currentWidget()->objectName();
    tZ72DBPlanner* pl = PlannerMostrat();
    const bool cap = SenseModificador(parShift);
    // On the month page + and - stay the month view's own keys.
    if ((Key == Qt::Key_Plus || Key == Qt::Key_Minus) && !EsPaginaMes()) {
        // Plain + and - change the week or the user on the two pages that have one. Ctrl is tested
        // before Shift, so both together scroll rather than zoom, and a plain key on the daily
        // page is left unused.
        const int sentit = Key == Qt::Key_Plus ? 1 : -1;
        if (cap && pagina == QStringLiteral("ListaSemanal")) {
            fPagines.DesplacamentSetmana += sentit;
            fPagines.Recarrega();
        } else if (cap && pagina == QStringLiteral("OtrosUsuarios")) {
            CanviaUsuariActiu(sentit);
        } else if (parShift & Qt::ControlModifier) {
            DesplacaFila(sentit);
        } else if (parShift & Qt::ShiftModifier) {
            CanviaEscala(sentit);
        } else {
            return false;
        }
        Key = 0;
        return true;
    }
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        if (pl && pl->ItemSeleccionat() >= 0) {
            // Copied before the task's tab opens, so the call does not depend on the planner
            // keeping its items.
            const tKDPlannerItem it = pl->Items().at(pl->ItemSeleccionat());
            Key = 0;
            fFinestra.Manteniment_MostraPestanya(it.DBKey, ObteUsuario_DeItem(it));
            return true;
        }
        tZ72DBPlannerMonthView* mes = fPagines.DBPlannerMensual;
        if (EsPaginaMes() && mes->ItemSeleccionat() >= 0) {
            const tKDPlannerItem it = mes->Items().at(mes->ItemSeleccionat());
            Key = 0;
            fFinestra.Manteniment_MostraPestanya(it.DBKey, ObteUsuario_DeItem(it));
            return true;
        }
        return false;
    }
    if (!pl)
        return false;
    if (Key == Qt::Key_Tab) {
        Key = 0;
        // Brings the top of the selected task into view with one row of margin. Tab is used up
        // even when nothing is selected.
        if (QScrollArea* s = ScrollDe(pl); s && pl->ItemSeleccionat() >= 0)
            s->ensureVisible(pl->RectItem(pl->ItemSeleccionat()).center().x(), pl->RectItem(pl->ItemSeleccionat()).top(), 0,
                             pl->AltFranja());
        return true;
    }
    if (cap && (Key == Qt::Key_Up || Key == Qt::Key_Down)) {
        // The planner moves a row; the key still reaches the control that has the focus.
        DesplacaFila(Key == Qt::Key_Up ? -1 : 1);
        return false;
    }
    return false;
}

// ---- wheel ----

bool tKDInteraccioAgenda::RodaRatoli(QWheelEvent* parEvent)
{
    // True swallows the event: with Alt the wheel does nothing at all.
    if (parEvent->modifiers() & Qt::AltModifier)
        return true;
    if (!fPagines.EsPaginaPlanner())
        return false;
    const int delta = parEvent->angleDelta().y();
    // A purely horizontal movement has no vertical delta and is swallowed as well.
    if (delta == 0)
        return true;
    // With Ctrl the wheel is the detail panel's; it scrolls nothing here.
    if (parEvent->modifiers() & Qt::ControlModifier)
        return true;
    // A negative delta scrolls down. Only its sign counts, so each event moves one step however
    // large the delta is.
    const int sentit = delta < 0 ? 1 : -1;
    // Focus decides, not the pointer: a focused waiting list scrolls even when the wheel turns
    // over a planner.
    for (tKDLlistaEsperaCRM* l : {fPagines.SinAsignar, fPagines.Pendientes})
        if (l->hasFocus()) {
            l->verticalScrollBar()->setValue(l->verticalScrollBar()->value() + sentit);
            return true;
        }
    DesplacaFila(sentit);
    return true;
}

// ---- event filters ----

bool tKDInteraccioAgenda::FiltraMes(QEvent* e)
{
    tZ72DBPlannerMonthView* mes = fPagines.DBPlannerMensual;
    switch (e->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto* d = static_cast<QDragMoveEvent*>(e);
        if (AcceptaDeixarMes(d->mimeData(), d->position().toPoint()))
            d->acceptProposedAction();
        else
            d->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(e);
        const QPoint p = d->position().toPoint();
        // Tested again at the final point, since DeixaAlMes does not check the month or the filter
        // itself.
        if (!AcceptaDeixarMes(d->mimeData(), p)) {
            d->ignore();
            return true;
        }
        d->acceptProposedAction();
        DeixaAlMes(d->mimeData(), p);
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint p = m->position().toPoint();
        if (m->button() != Qt::LeftButton)
            return false;
        // The week numbers' column: that week on the weekly page.
        if (p.x() < mes->AmpleSetmana() && mes->DiaA(QPoint(mes->AmpleSetmana() + 1, p.y())).isValid()) {
            // One pixel past the week column lies in the first day column, so this is the first
            // day of the row clicked.
            const QDate dilluns = mes->DiaA(QPoint(mes->AmpleSetmana() + 1, p.y()));
            if (QWidget* w = fFinestra.PageControl->findChild<QWidget*>(QStringLiteral("ListaSemanal"))) {
                // The date is fixed before the page changes, so the weekly page is already on the
                // right week when it appears.
                fPagines.FixaData(dilluns);
                fFinestra.PageControl->setCurrentWidget(w);
            }
            return true;
        }
        // Ctrl with the left button on a task begins a copy; other presses stay with the month
        // view. After one copy Ctrl must be released first.
        if (!(m->modifiers() & Qt::ControlModifier) || fCopiaFeta)
            return false;
        QDate dia;
        const int i = ItemMesA(p, &dia);
        if (i < 0)
            return false;
        mes->setFocus(Qt::MouseFocusReason);
        mes->SeleccionaItem(i);
        // Remembers the task and the day pressed for the release. An fItemCopia of 0 or more means
        // that a copy is under way.
        fItemCopia = i;
        fDiaCopia = dia;
        return true;
    }
    case QEvent::MouseMove:
        // While copying, moves are kept from the view so that it does not act on the same drag.
        return fItemCopia >= 0;
    case QEvent::MouseButtonRelease: {
        if (fItemCopia < 0)
            return false;
        auto* m = static_cast<QMouseEvent*>(e);
        const int i = fItemCopia;
        // Cleared before anything else, so the gesture ends wherever the button is released.
        fItemCopia = -1;
        const QDate d = mes->DiaA(m->position().toPoint());
        // A copy is written on the drop only: a drag ended where it began copies nothing.
        if (d.isValid() && d != fDiaCopia)
            CopiaItemMes(i, int(fDiaCopia.daysTo(d)));
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint p = m->position().toPoint();
        QDate dia;
        const int i = ItemMesA(p, &dia);
        if (i >= 0) {
            const tKDPlannerItem it = mes->Items().at(i);
            fFinestra.Manteniment_MostraPestanya(it.DBKey, ObteUsuario_DeItem(it));
            return true;
        }
        // The scroll column and the week numbers take no double click.
        if (!dia.isValid() || p.x() >= mes->width() - 23)
            return true;
        // View and calendar both move to the day before the task is created, so they agree with
        // it.
        mes->SetDate(dia);
        fPagines.Calendari->setSelectedDate(dia);
        InsereixAlMes(dia);
        return true;
    }
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        // Insert adds a task on the view's date only while no task is selected; otherwise the key
        // goes on to the view.
        if (k->key() == Qt::Key_Insert && mes->ItemSeleccionat() < 0) {
            InsereixAlMes(mes->Date());
            return true;
        }
        return false;
    }
    case QEvent::KeyRelease:
        // Releasing Ctrl allows the next copy.
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Control)
            fCopiaFeta = false;
        return false;
    case QEvent::ContextMenu:
        MostraPopupStatus(mes, static_cast<QContextMenuEvent*>(e)->pos());
        return true;
    case QEvent::ToolTip: {
        auto* h = static_cast<QHelpEvent*>(e);
        const int i = ItemMesA(h->pos());
        if (i >= 0) {
            const tKDPlannerItem& it = mes->Items().at(i);
            // The text is set just before the event goes on, and returning false lets the widget
            // itself show it, with the times of the task now under the pointer.
            mes->setToolTip(it.ItemRealStartTime.toString(QStringLiteral("hh:mm")) + QStringLiteral(" - ")
                            + it.ItemRealEndTime.toString(QStringLiteral("hh:mm")));
        } else {
            mes->setToolTip(QString());
        }
        return false;
    }
    case QEvent::Wheel:
        // Alt with the wheel is swallowed here as on the other pages; any other wheel event stays
        // with the month view.
        return static_cast<QWheelEvent*>(e)->modifiers() & Qt::AltModifier;
    default: return false;
    }
}

bool tKDInteraccioAgenda::FiltraSenseAssignar(QEvent* e)
{
    switch (e->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* d = static_cast<QDragMoveEvent*>(e);
        if (AcceptaDeixarSenseAssignar(d->mimeData()))
            d->acceptProposedAction();
        else
            d->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(e);
        // The rights and the source are checked once more at the drop, because DeixaASenseAssignar
        // does not test them.
        if (!AcceptaDeixarSenseAssignar(d->mimeData())) {
            d->ignore();
            return true;
        }
        d->acceptProposedAction();
        DeixaASenseAssignar(d->mimeData());
        return true;
    }
    default: return false;
    }
}

bool tKDInteraccioAgenda::FiltraPlanner(tZ72DBPlanner* pl, QEvent* e)
{
    switch (e->type()) {
    case QEvent::ContextMenu:
        MostraPopupStatus(pl, static_cast<QContextMenuEvent*>(e)->pos());
        return true;
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        // The side bar: dragging it down zooms in, up zooms out (its corner in the header is the
        // header's).
        if (m->button() != Qt::LeftButton || m->position().x() >= pl->AmpleBarra()
            || pl->SeccioCapcalera(m->position().toPoint()) >= 0)
            return false;
        // From here to the release, moves over this planner change the scale; fYZoom holds the
        // last height seen.
        fFentZoom = true;
        fYZoom = int(m->position().y());
        pl->setCursor(Qt::SizeVerCursor);
        return true;
    }
    case QEvent::MouseMove: {
        if (!fFentZoom)
            return false;
        const int y = int(static_cast<QMouseEvent*>(e)->position().y());
        if (y != fYZoom) {
            // One step per change of height, whatever the distance: from 100 to 107 zooms in once,
            // and then to 105 zooms out once.
            const int pas = y > fYZoom ? 1 : -1;
            fYZoom = y;
            CanviaEscala(pas);
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!fFentZoom)
            return false;
        fFentZoom = false;
        pl->unsetCursor();
        return true;
    case QEvent::MouseButtonDblClick: {
        auto* m = static_cast<QMouseEvent*>(e);
        // A double click in the header never opens a task, even if a task's rectangle reaches
        // beneath it.
        const int i = pl->SeccioCapcalera(m->position().toPoint()) >= 0 ? -1 : ItemPlannerA(pl, m->position().toPoint());
        if (i < 0)
            return false;
        const tKDPlannerItem it = pl->Items().at(i);
        fFinestra.Manteniment_MostraPestanya(it.DBKey, ObteUsuario_DeItem(it));
        return true;
    }
    case QEvent::Wheel:
        return RodaRatoli(static_cast<QWheelEvent*>(e));
    default: return false;
    }
}

// Sends each event to the handler of the object it was meant for. True stops it there; false lets
// the object handle it as usual.
bool tKDInteraccioAgenda::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == fPagines.DBPlannerMensual)
        return FiltraMes(e);
    if (auto* pl = qobject_cast<tZ72DBPlanner*>(watched))
        return FiltraPlanner(pl, e);
    if (watched == fPagines.SinAsignar->viewport()) {
        if (e->type() == QEvent::Wheel)
            return RodaRatoli(static_cast<QWheelEvent*>(e));
        return FiltraSenseAssignar(e);
    }
    // Pendientes takes no drops here, so only its wheel is of interest.
    if (watched == fPagines.Pendientes->viewport() && e->type() == QEvent::Wheel)
        return RodaRatoli(static_cast<QWheelEvent*>(e));
    return QObject::eventFilter(watched, e);
}

// ---- splitters ----

void tKDInteraccioAgenda::PreparaSplitters()
{
    // Gathers the vertical splitters of all pages and, when it exists, the one beside the
    // calendar, so that one handler keeps them within their limits.
    fSplitters = fFinestra.PageControl->findChildren<QSplitter*>(QStringLiteral("SplitterVert"));
    if (auto* dreta = fPagines.PanelCalendari->findChild<QSplitter*>(QStringLiteral("SplitterHorzRight")))
        fSplitters << dreta;
    for (QSplitter* s : fSplitters)
        connect(s, &QSplitter::splitterMoved, this, [this, s](int, int parIndex) { SplitterMogut(s, parIndex); });
}

// Runs after each movement of a handle and pushes a pane back when its size is not allowed.
// parIndex is the handle moved, which in the splitter of three panes tells which end pane is
// concerned.
void tKDInteraccioAgenda::SplitterMogut(QSplitter* parSplitter, int parIndex)
{
    QList<int> mides = parSplitter->sizes();
    // The pane whose size the limit is about, and the pane that gives or takes the difference.
    int pane = 0, altre = 1;
    std::function<bool(int)> pot = SplitterVertPotCanviarCRM;
    if (parSplitter->objectName() == QStringLiteral("SplitterHorzRight")) {
        if (mides.size() < 3)
            return;
        // Handle 1 lies below the first pane and handle 2 above the third. In both cases the
        // middle pane takes up the difference.
        if (parIndex == 1) {
            pot = SplitterHorzRightTopPotCanviarCRM;
        } else {
            pot = SplitterHorzRightBottomPotCanviarCRM;
            pane = 2;
        }
        fPagines.SinAsignar->viewport()->update();
        fPagines.Pendientes->viewport()->update();
    }
    if (mides.size() <= qMax(pane, altre) || pot(mides[pane]))
        return;
    // A size out of its limits is not taken: the pane keeps the nearest size that is.
    const int total = mides[pane] + mides[altre];
    // Tries sizes ever further from the present one, the smaller first at equal distance. If a
    // pane of 50 must have at least 80, it stops at d = 30. The sum of both panes stays the same,
    // and if no size is allowed they remain as they are.
    for (int d = 1; d <= total; ++d)
        for (int nova : {mides[pane] - d, mides[pane] + d})
            if (nova >= 0 && nova <= total && pot(nova)) {
                mides[altre] = total - nova;
                mides[pane] = nova;
                // setSizes does not emit splitterMoved, so this correction does not call the
                // method again.
                parSplitter->setSizes(mides);
                return;
            }
}
