#pragma once
// The agenda's per-user change counter (KDCRC) and the alarm schedule of the logged-in user.
// The schedule is kept for the whole run; it sets the main window's alarm timer when the shell
// gives one (OnDonaTimerAlarmesCRM), else it is only computed.
#include <QDateTime>
#include <QString>
#include <functional>

class QTimer;
class tZ72DadesDeThread;
namespace dal {
class Connection;
}

// Moment of the next alarm, or of the next check when none is pending (null: nothing scheduled).
inline QDateTime DataHoraSeguentAlarmaCRM;
// Task number of the next alarm; empty when none.
inline QString NumeroSeguentAlarmaCRM;

// The main window's alarm timer; unset or answering nullptr while it has none.
inline std::function<QTimer*()> OnDonaTimerAlarmesCRM;
// The clock of the schedule (tests set their own); unset: the current time.
inline std::function<QDateTime()> OnAraCRM;

QTimer* DonaTimerAlarmesCRM();
QDateTime AraCRM();

// The user's counter as text; "0" when the user has none.
QString LlegeixContadorCRM(tZ72DadesDeThread& parThread, const QString& parUsuari);
// Bumps the user's counter in one statement ((value + 1) mod 10000, 1 for a new row), so that
// writers on several workstations never store the same value; false when it could not.
bool IncrementaContadorCRM(tZ72DadesDeThread& parThread, const QString& parUsuari);
bool IncrementaContadorCRM(dal::Connection& parConnexio, const QString& parUsuari);

// Recomputes the next alarm of the logged-in user; true when an alarm was scheduled.
bool CalculaSeguentAlarmaCRM(tZ72DadesDeThread& parThread);
// Schedules one task as the next alarm; false, with nothing changed, when its status is not V.
bool ProgramaAlarmaCRM(const QString& parNumero, const QString& parHora, const QString& parStatus,
                       const QDate& parData);
// Adjusts the schedule to a task just written.
void RevisaAlarmaTascaCRM(tZ72DadesDeThread& parThread, const QString& parNumero);
// The alarm moment of a task: its date plus the "HHMM" time, padded on the left with zeros.
QDateTime MomentAlarmaCRM(const QDate& parData, const QString& parHora);
// The timer interval for an alarm due in parMs milliseconds.
int IntervalAlarmaCRM(qint64 parMs);
// Forgets the schedule (start and end of a run).
void BuidaAlarmesCRM();
