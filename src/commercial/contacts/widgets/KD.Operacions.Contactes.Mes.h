#pragma once
// The contacts window's planner input beyond moving items: drops on the month view (a legend
// kind begins a task on the day, a wait-list entry is placed on it keeping its time of day), the
// month view's clicks (a week number opens that week, a day's double click begins a task, an
// item's opens it), Ctrl-drag copies on the month view written on the drop, drops on the
// unassigned list (a task dragged out of the month view, a pending entry or a legend kind), the
// status pop-up of the planners, the side-bar zoom, the planner keys (+ and -, Up, Down, Tab,
// Enter), the mouse wheel and the live splitters of the planner pages.
#include "KD.Operacions.Contactes.Items.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPoint>

class QEvent;
class QMimeData;
class QSplitter;
class QWheelEvent;
class TKDCRMF;
class tKDPaginesAgenda;
class tZ72DBPlanner;
class tZ72DadesDeThread;

// Start of a task begun on a day of the month view: the day at the weekday's first working
// time (I_CRM_H_L ... I_CRM_H_D, "hhmm" in its first four characters, 00:00 when not a
// number); on today the present moment.
QDateTime IniciTascaMesCRM(tZ72DadesDeThread& parThread, const QDate& parDia, const QDateTime& parAra);
// A wait-list entry placed on a day: the day at the entry's time of day, its length kept. An
// undated entry starts at the day's first working time and lasts one slot (parInterval minutes).
void ColocacioAlMesCRM(const tKDPlannerItem& parItem, const QDate& parDia, const QDateTime& parIniciDefecte,
                       int parInterval, QDateTime& parInici, QDateTime& parFi);

class tKDInteraccioAgenda : public QObject {
    Q_OBJECT
public:
    tKDInteraccioAgenda(TKDCRMF& parFinestra, tKDPaginesAgenda& parPagines);

    // Month view drops: taken over a day of the month shown from a wait list or a legend kind
    // the filter does not hide.
    bool AcceptaDeixarMes(const QMimeData* parDades, const QPoint& parPunt) const;
    void DeixaAlMes(const QMimeData* parDades, const QPoint& parPunt);
    // A wait-list entry to a day; false when the write was refused (the entry stays).
    bool ColocaItemAlMes(const tKDPlannerItem& parItem, const QDate& parDia);
    // A new task of a kind begun on a day (the maintenance page shows it).
    bool CreaTascaAlMes(tCRMtareas parTipus, const QDate& parDia);
    // A new task on a day, as the insert button does: only with the right to insert.
    bool InsereixAlMes(const QDate& parDia);
    // Ctrl-drag on the month view: copies item parItem's task to the days moved by parDies.
    // The copy is made here, at the drop; a copy that cannot be placed is deleted again.
    bool CopiaItemMes(int parItem, int parDies);

    // Unassigned-list drops: a task from the month view, a pending entry or a legend kind;
    // never its own entries, and only with full right on the agenda.
    bool AcceptaDeixarSenseAssignar(const QMimeData* parDades) const;
    bool DeixaASenseAssignar(const QMimeData* parDades);

    // The status pop-up on a planner or the month view at a point: the item there is selected;
    // correspondence shows no status entries, another user's task without full right none.
    void MostraPopupStatus(QWidget* parPlanner, const QPoint& parPunt);
    // Which entries the pop-up shows for an item (tag -1: correspondence) and whether it may be changed.
    static void VisibilitatPopup(int parTag, bool parPermes, bool& parRealitzat, bool& parPendent);

    // The display scale of the day planners (row height of a slot), 24 to 100.
    int Escala() const;
    void CanviaEscala(int parPas);
    // One row up (-1) or down (+1) on the shown day planner.
    void DesplacaFila(int parSentit);
    // On the other-users page: the next (+1) or previous (-1) user becomes the active one.
    bool CanviaUsuariActiu(int parSentit);
    // The planner keys; true when the key was taken.
    bool Tecla(int& Key, Qt::KeyboardModifiers parShift);

    // The planner pages' splitters: between the planners and the side column, and inside it
    // above and below the unassigned list.
    QList<QSplitter*> Splitters() const { return fSplitters; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    tZ72DBPlanner* PlannerMostrat() const;
    bool EsPaginaMes() const;
    int ItemPlannerA(tZ72DBPlanner* parPlanner, const QPoint& parPunt) const;
    int ItemMesA(const QPoint& parPunt, QDate* parDia = nullptr) const;
    bool RodaRatoli(QWheelEvent* parEvent);
    bool FiltraMes(QEvent* e);
    bool FiltraSenseAssignar(QEvent* e);
    bool FiltraPlanner(tZ72DBPlanner* parPlanner, QEvent* e);
    void PreparaSplitters();
    void SplitterMogut(QSplitter* parSplitter, int parIndex);

    TKDCRMF& fFinestra;
    tKDPaginesAgenda& fPagines;
    // Ctrl-drag on the month view: the item pressed and its day; one copy per Ctrl press.
    int fItemCopia = -1;
    QDate fDiaCopia;
    bool fCopiaFeta = false;
    // Side-bar zoom.
    bool fFentZoom = false;
    int fYZoom = 0;
    QList<QSplitter*> fSplitters;
};
