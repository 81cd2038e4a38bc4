#pragma once
// Repeating a task: the date steps of the repeat process and the repetition itself (copies of
// one task at a regular interval up to an end date).
#include <QDate>
#include <QString>

class tZ72DadesDeThread;

// Carries surplus months into years and surplus days into months; the date they give.
QDate NormalitzaDataCRM(int& parAny, int& parMes, int& parDia);
// The day in the month (surplus months carried into years), or that month's last day.
QDate DataAlMesCRM(int parAny, int parMes, int parDia);
QDate DarrerDiaMesCRM(const QDate& parData);
// parText = the next occurrence after parData for interval kind 0 (day) to 5 (year), "dd/MM/yy";
// another kind leaves the date itself.
void DonaSeguentDataRepeticioCRM(int parTipus, QString& parText, const QDate& parData);
// The n-th occurrence from a start (each computed from the start, not from the previous one).
QDate OcurrenciaRepeticioCRM(const QDate& parInici, int parTipus, int parN);

// What a repetition did.
enum class tKDResultatRepeticioCRM {
    Fet,            // copies written (maybe none)
    DataForaRang,   // end date outside the fiscal year to five years after it: nothing written
    SenseTasca,     // no such task
    SenseInici,     // the task has no start date: nothing written
    Error,          // the engine refused: nothing written
};

// Copies task parNumero every interval (0 day ... 5 year) up to parDarrera, in one transaction;
// then bumps the task user's counter and recomputes the alarm schedule. parCopies gets the
// number of copies written, parError the engine's message on failure.
tKDResultatRepeticioCRM RepeteixTascaCRM(tZ72DadesDeThread& parThread, qint64 parNumero, int parInterval,
                                         const QDate& parDarrera, int& parCopies, QString& parError);
