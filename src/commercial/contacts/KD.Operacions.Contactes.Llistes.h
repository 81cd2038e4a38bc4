#pragma once
// The agenda's wait lists and side panels without widgets: the unassigned and pending tasks of a
// user, the status and deletion of a list entry (an entry leaves its list only after the store
// wrote), keeping the pending list in step with one task, the legend of task kinds laid out in
// its width, the splitter limits, the display scale, and the configuration of users shown and
// kinds hidden (the filter texts and their stored form).
#include "KD.Operacions.Contactes.Items.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class tKDCRMF_B;
class tZ72DadesDeThread;

// Title text of the pending list and the refused-delete message.
inline constexpr int TextTitolPendentsCRM = 37113;

// The tasks of parUsuari without a start date, by number. Hidden kinds (parFiltre) are bound,
// and only letters of the kind table reach the query. Entries start and end at a null moment.
QList<tKDPlannerItem> CarregaSenseAssignarCRM(tKDCRMF_B& parStore, const tKDContextItems& parContext,
                                              const QString& parUsuari, const QString& parFiltre);
// The pending tasks ("P" or "V") of parUsuari starting before parDataTreball, by start. Mail and
// correspondence end one minute after their start.
QList<tKDPlannerItem> CarregaPendentsCRM(tKDCRMF_B& parStore, const tKDContextItems& parContext,
                                         const QString& parUsuari, const QDate& parDataTreball,
                                         const QString& parFiltre);

// Why a list change did nothing.
enum class tKDResultatLlistaCRM { Fet, SenseEntrada, Error };

// The status of entry parIndex ("P", "V", "A", "R"; "VP" toggles pending and pending with alarm).
// Done or cancelled, the entry leaves the list; else it is re-encoded. On a refused write the
// list stays as it was. After a write the user's counter and the task's alarm follow.
tKDResultatLlistaCRM PosaStatusEntradaCRM(tKDCRMF_B& parStore, const tKDContextItems& parContext,
                                          QList<tKDPlannerItem>& parLlista, int parIndex, const QString& parStatus);
// Deletes the task of entry parIndex; the entry leaves the list only when the delete succeeded.
tKDResultatLlistaCRM EsborraEntradaCRM(tKDCRMF_B& parStore, QList<tKDPlannerItem>& parLlista, int parIndex);
// Clears the dates of a task and gives it to parUsuari; on success the entry is appended to the
// unassigned list.
tKDResultatLlistaCRM DesassignaTascaCRM(tKDCRMF_B& parStore, const tKDContextItems& parContext,
                                        QList<tKDPlannerItem>& parSenseAssignar, const tKDValorsTasca& parValors,
                                        const QString& parUsuari);

// Brings the pending list (ordered by start) in line with one task as now stored. The task is
// dropped when it starts at or after parDataTreball, has no start, is done or cancelled, or is
// not of parUsuariLlista (when given); an entry with an unchanged start is re-encoded in place,
// else it moves before the first entry starting later.
void CanviaMarcaPendentsCRM(QList<tKDPlannerItem>& parLlista, const tKDContextItems& parContext,
                            const tKDValorsTasca& parValors, const QDateTime& parInici, const QDateTime& parFi,
                            const QDate& parDataTreball, const QString& parUsuariLlista);

// One entry of the legend of kinds.
struct tKDEntradaLlegendaCRM {
    tCRMtareas Tipus = ttarea_Ausente;
    QChar Lletra;
    bool Visible = false;
    int Left = 0;
    int Width = 0;
};
struct tKDDisposicioLlegendaCRM {
    // Every kind hidden: the legend is hidden whole.
    bool TotesFiltrades = false;
    // Absence, travel, visit, telephone, mail, the three definable kinds, other tasks.
    QList<tKDEntradaLlegendaCRM> Entrades;
};
// The legend in parAmple pixels: the shown entries share the width less 59 from x 46, 6 apart,
// the remainder going to the last. parDefinibles: digits of the definable kinds in use. Letters
// of the filter that stand for no shown entry (correspondence, kinds no longer defined, anything
// else) count for nothing.
tKDDisposicioLlegendaCRM DisposaLlegendaCRM(int parAmple, const QString& parDefinibles, const QString& parFiltre);
// The filter letter of a legend kind.
QChar LletraTascaLlegendaCRM(tCRMtareas parTipus);
// The task-combo position of a kind dropped from the legend.
int IndexComboTascaCRM(tCRMtareas parTipus);

// Drag data of a legend kind and of a wait-list entry ("S" unassigned or "P" pending, then the
// task number after a colon).
inline constexpr const char* MimeTipusTascaCRM = "application/x-quorva-tipustasca";
inline constexpr const char* MimeLlistaCRM = "application/x-quorva-llistacrm";

// Whether the day planner takes a drop on a day: never before the year before the company's
// (parExercici 0: no company year); a legend kind (parLletra not null) only when the filter does
// not hide it; on the other-users page, without full right over other users, only on the
// user's own column.
bool AcceptaDeixarAgendaCRM(const QDate& parDia, int parExercici, QChar parLletra, const QString& parFiltre,
                            bool parAltresUsuaris, const QString& parUsuariColumna, const QString& parUsuariActual,
                            bool parDretTotalAltres);

// The agenda right of the planner pages (inserting, deleting, a wait list's drags and statuses):
// full right over the agenda; on the other-users page without full right over other users, the
// column user is the logged-in one or, where inserting counts (parAmbAlta), the right to add tasks
// to other users.
struct tKDDretsAgendaCRM {
    bool TotalAgenda = false;
    bool TotalAltres = false;
    bool AltaAltres = false;
};
bool DretAgendaCRM(const tKDDretsAgendaCRM& parDrets, bool parAltresUsuaris, const QString& parUsuariColumna,
                   const QString& parUsuariActual, bool parAmbAlta);

// Limits of the agenda panel's splitters.
bool SplitterVertPotCanviarCRM(int parMida);
bool SplitterHorzRightTopPotCanviarCRM(int parMida);
bool SplitterHorzRightBottomPotCanviarCRM(int parMida);
bool SplitterHorzLeftPotCanviarCRM(int parMida, int parAltPanell);
// The planners' display scale after one step up or down: 24 to 100.
int PasEscalaAgendaCRM(int parEscala, int parPas);
inline constexpr int EscalaMinimaAgendaCRM = 24;
inline constexpr int EscalaMaximaAgendaCRM = 100;

// The configuration's texts: a kind letter toggled in the hidden-kinds filter (appended when
// absent, its first occurrence removed when present); the users shown as "A|B|" and back
// (pieces blank after trimming are dropped, and so is any text after the last bar).
void CommutaLletraFiltreCRM(QString& parFiltre, QChar parLletra);
QString TextFiltreAltresUsuarisCRM(const QStringList& parUsuaris);
QStringList LlistaFiltreAltresUsuarisCRM(const QString& parText);
// Same codes in the same order.
bool LlistesIgualsCRM(const QStringList& parA, const QStringList& parB);
// Stores the users chosen for parUsuari: every user (in the full list's order) deletes the
// stored choice instead. Answers the users now shown.
QStringList AplicaFiltreUsuarisConfigCRM(tZ72DadesDeThread& parThread, const QString& parUsuari,
                                         const QString& parFiltreAltresUsuaris, const QStringList& parTots);
// Stores the kinds hidden for parUsuari (an empty filter deletes the stored one). Answers true
// when they differ from parActual.
bool AplicaFiltreTasquesConfigCRM(tZ72DadesDeThread& parThread, const QString& parUsuari, const QString& parNou,
                                  const QString& parActual);
