#pragma once
// The contacts window's rules that need no widget: the checks of the task page, the end time
// proposed from a start, the task-kind combo, the fiscal-year window of the dates, the planner's
// row height, the users of the planner columns, the change poll, the calendar's month marks and
// which editors of the task page are enabled. The window only paints what these answer.
#include "KD.Operacions.Contactes.Comu.h"
#include "Z72.Util.System.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace dal {
class Connection;
}

// Messages of the task page's checks.
inline constexpr int TextFaltaHoraInicialCRM = 37041;
inline constexpr int TextFaltaHoraFinalCRM = 37042;
inline constexpr int TextFaltaDataInicialCRM = 37043;
inline constexpr int TextFaltaDataFinalCRM = 37044;
inline constexpr int TextFiNoPosteriorCRM = 37045;
inline constexpr int TextFaltaTareaCRM = 37046;
inline constexpr int TextFaltaDestinatariCRM = 37047;
inline constexpr int TextFaltaStatusCRM = 37048;
inline constexpr int TextMassaDiesCRM = 37051;
inline constexpr int TextForaExerciciCRM = 37052;
inline constexpr int TextErrorRectificacioCRM = 37119;

// The task page as its checks read it: the texts shown and the combo positions (-1 none).
struct tKDCampsTascaCRM {
    QString FechaI, HoraI, FechaF, HoraF;
    bool FechaFActiu = true;
    bool HoraFActiu = true;
    bool TipoDestinatarioActiu = true;
    int Tarea = -1;
    int TipoDestinatario = -1;
    int Status = -1;
};

// The first rule a task page breaks: its message and the field to focus; Missatge 0 when none.
struct tKDFallTascaCRM {
    int Missatge = 0;
    QString Camp;
    bool Valid() const { return Missatge == 0; }
};

// The checks in their order. parMinim is the calendar's first day; parExercici the company's
// year; parAra stands for a blank date. An absence (position 0) needs no addressee.
tKDFallTascaCRM ValidaTascaCRM(const tKDCampsTascaCRM& parCamps, const QDate& parMinim, int parExercici,
                               const QDateTime& parAra);

// A date typed with a four-digit year ("dd/mm/yyyy") keeps two ("dd/mm/yy"); others stay.
QString DataCurtaCRM(const QString& parText);
// A date edit's text as a date; invalid when blank or unreadable.
QDate DataCampCRM(const QString& parText);
// A time edit's text ("hh:mm" or "hhmm") as a time; 00:00 when blank or unreadable.
QTime HoraCampCRM(const QString& parText);

// The end proposed when a start time is typed on a new task: the start date (the next day past
// midnight) and the start plus one slot. Proposa false when the end date already differs.
struct tKDPropostaFiCRM {
    bool Proposa = false;
    QString FechaF;
    QTime HoraF;
};
tKDPropostaFiCRM ProposaFiCRM(const QString& parFechaI, const QString& parFechaF, const QString& parHoraI,
                              int parInterval);

// Whether a task already spans its whole day: same day, 00:00 to 23:59.
bool EsTotElDiaCRM(const QString& parFechaI, const QString& parFechaF, const QString& parHoraI,
                   const QString& parHoraF);

// The task combo: A, D, V, T, C, one entry per defined kind ("2. caption"), then R.
struct tKDComboTasquesCRM {
    QStringList Textos;
    QStringList Lletres;
    int Definible1 = -1;
    int Definible2 = -1;
    int Definible3 = -1;
    int Altres = 5;
};
tKDComboTasquesCRM ComboTasquesCRM(const QStringList& parTextosFixos, const QString& parDefinibles,
                                   const QStringList& parNoms, const QString& parTextAltres);
// The kind letter stored for a combo position ("O" for a correspondence shown).
QString LletraTascaCRM(const tKDComboTasquesCRM& parCombo, int parPosicio);

// The subject proposed when an addressee's number is left while the subject is blank: the
// prefix of the kind at parPosicio, a blank and the addressee's name, cut to the subject's length.
// parPrefixos are the prefixes of A, D, V, T and C, parPrefixAltres R's; a definable kind uses its
// caption (at most 15 characters); no kind chosen, the name alone.
inline constexpr int LongitudAsuntoCRM = 40;
QString AsuntoDestinatariCRM(const tKDComboTasquesCRM& parCombo, int parPosicio, const QStringList& parPrefixos,
                             const QString& parPrefixAltres, const QString& parNom);
// The name of an addressee of kind parTipus (P supplier, V sales agent, L prospective customer,
// C customer) and number parNumero; empty when the kind is unknown or the number is not there.
QString NomDestinatariCRM(dal::Connection& parConnexio, const QString& parTipus, const QString& parNumero);

// Keeps a date within the year before and the year after parExercici (0: no company, unchanged).
QDate LimitaDataExerciciCRM(const QDate& parData, int parExercici);

// Row height of the day planner: the available height over the working slots of the shown days,
// never below 24.
int AltFilaAgendaCRM(int parAltDisponible, const QList<tKDHorariDiaCRM>& parHoraris);
// Height of each all-day item in the planner's header band of parAltBanda pixels (the header
// less its titles) when a position holds at most parMaxItems of them: the band shared among as
// many as still get parAltMinim pixels each (the header font's height), the whole band for one.
int AltItemCapcaleraCRM(int parAltBanda, int parMaxItems, int parAltMinim);
// The slot the planners' columns start their working hours on, and the first row shown when a
// day planner opens: two rows before the present one (parAra, slots of parInterval minutes),
// never before parIniciActiu (none, -1: the first row).
inline constexpr int IniciActiuAgendaCRM = 16;
int PrimeraFilaAgendaCRM(const QTime& parAra, int parInterval, int parIniciActiu = IniciActiuAgendaCRM);

// The slot colours of a planner column (outside and inside the working hours): the display's
// while the user may change the column's tasks, else both lighter than the display's outside
// colour, so that a column the user only reads stands apart.
struct tKDColorsColumnaCRM {
    TColor NoActiu = 0;
    TColor Actiu = 0;
};
tKDColorsColumnaCRM ColorsColumnaAgendaCRM(bool parModificable, TColor parNoActiu, TColor parActiu);

// Users of the planner columns: below 0 none, past the last the last user.
QString UsuariDePosicioCRM(const QStringList& parUsuaris, int parPosicio);
// The column of a user; -1 when not shown.
int PosicioDUsuariCRM(const QStringList& parUsuaris, const QString& parUsuari);
// The users shown as columns: the stored choice, else every user.
QStringList UsuarisActiusCRM(const QStringList& parGuardats, const QStringList& parTots);
// The column caption of a user: " code" with nine users or more, else " code-name" when known.
QString TitolColumnaUsuariCRM(const QString& parCodi, const QStringList& parTots, const QStringList& parNoms,
                              int parNumActius);

// Whether two hidden-kind filters hold the same letters.
bool MateixFiltreTasquesCRM(const QString& parA, const QString& parB);

// The change poll: whether a shown agenda moved since the last read, and whether the move was
// the logged-in user's own (from another workstation: the alarms are recomputed).
struct tKDCanviAgendaCRM {
    bool Canviat = false;
    bool Propi = false;
};
// The own agenda: its counter read now against the one last seen.
tKDCanviAgendaCRM CanviAgendaCRM(const QString& parVist, const QString& parAra);
// The other-users page: each shown user's counter now against the one last seen.
tKDCanviAgendaCRM CanviAgendaCRM(const QStringList& parUsuaris, const QStringList& parVistos,
                                 const QStringList& parAra, const QString& parUsuariActual);

// One task's mark on the side calendar: its first and last day.
struct tKDMarcaCRM {
    QString Numero;
    QDate Primer;
    QDate Darrer;
};
// The days a task marks: a task ending at 00:00 does not mark its end day.
tKDMarcaCRM MarcaTascaCRM(const QString& parNumero, const QDate& parInici, const QDate& parFi,
                          const QString& parHoraFi);
// The open tasks of a user that overlap the month of parData, by number.
QList<tKDMarcaCRM> CarregaMarquesMesCRM(dal::Connection& parConnexio, const QString& parUsuari, const QDate& parData);
// Keeps one task's mark after a change: dropped without start, done or cancelled, or (parVisible
// false) not of the user shown; else added or its days replaced.
void CanviaMarcaCRM(QList<tKDMarcaCRM>& parMarques, const QString& parNumero, const QDateTime& parInici,
                    const QDateTime& parFi, const QString& parStatus, bool parVisible);
// Whether a day holds a mark.
bool DiaMarcatCRM(const QList<tKDMarcaCRM>& parMarques, const QDate& parDia);

// Which editors of the task page are enabled and shown.
struct tKDEditorsTascaCRM {
    bool Tarea = false, TareaVisible = true;
    bool TareaCorrespondenciaVisible = false;
    bool TipoDestinatario = false;
    bool NumPRO = false, NumVEN = false, NumPCL = false, NumCLI = false;
    bool NumPROVisible = false, NumVENVisible = false, NumPCLVisible = false, NumCLIVisible = true;
    bool Asunto = false, FechaI = false, HoraI = false, Status = false, Detalle = false, DetalleVisible = true;
    bool FechaF = false, HoraF = false, HoraFVisible = true;
};
// parEdita: the task may be written (empty page, or the user's right over it); parCorrespondencia:
// a correspondence task; parTarea and parTipoDestinatario: combo positions; parIndexPCL the
// prospective customers' position (-1 when unused).
tKDEditorsTascaCRM EditorsTascaCRM(bool parEdita, bool parCorrespondencia, int parTarea, int parTipoDestinatario,
                                   int parIndexPCL);
