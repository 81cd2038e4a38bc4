#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Date and time helpers: fixed text forms for files, SQL and screens, and the completion of
// what a user typed into a date or time field. A null QDate or QTime is the absent value
// ("0"); where a format must still write it, a null date is day 0, 30/12/1899.
// Short typed dates are dd/mm/yy (8 characters), long ones dd/mm/yyyy (10 characters).

// The two-digit-year pivot: yy above it is 19yy, at or below it 20yy. 80 unless set.
void SetPivotAnys(int pivot);
int DonaPivotAnys();

// --- Writing -------------------------------------------------------------------------------
QString FormataDataAAAAMMDD(const QDate& date);
QString FormataDataISO(const QDate& date);
QString FormataDataCurta(const QDate& date);
QString FormataHoraHHMMSS(const QTime& time);
QString FormataHoraHHMM(const QTime& time);
QString FormataHoraHHMMSSAmbSeparador(const QTime& time);

// --- Reading and parts (the plain readers raise ConversionError) ---------------------------
QDate DataDeAAAAMMDD(const QString& text);
QTime HoraDeHHMMSS(const QString& text);
QDate DataDeText(const QString& text);
// The date read by DataDeText at midnight, or the current date and time.
QDateTime DataDeTextOAvui(const QString& text);
QTime HoraDeText(const QString& text);
QTime HoraDeTextOZero(const QString& text);
int DonaDia(const QDate& date);
int DonaMes(const QDate& date);
int DonaAny(const QDate& date);
int DiesDelMes(int month, int year);

// --- Normalising what was typed ------------------------------------------------------------
void NormalitzaDataCurta(QString& text);
void NormalitzaDataLlarga(QString& text);
QString CompletaData(const QString& text, const QString& reference, bool longYear);
// "hh:mm" from h, hh, hmm, hhmm, h:mm or hh:mm; the default time (empty when null) otherwise.
QString NormalitzaHora(const QString& text, const QTime& defaultTime);

// --- SQL -----------------------------------------------------------------------------------
// Rewrites every SQL literal 'dd/mm/yy' as 'yyyy-mm-dd', the century taken from the pivot; a
// longer literal holding that shape is left as it is.
QString ConverteixDatesSQL(const QString& sql);
