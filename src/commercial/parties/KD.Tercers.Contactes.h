#pragma once
// The contact history of a party, as the pre-customers' and the suppliers' contacts pages read it:
// the tasks of the agenda addressed to it, newest first, with their readable task and status, and
// the duration of a contact.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

class tZ72DadesDeThread;
namespace dal {
class Connection;
}

// The addressee letter of a kind: 0 "V", 1 "L", 2 "C", any other "P".
QString DonaTipusDestinatariCRM(int parTipus);

// A nested conditional over parCamp: the last pair is the outermost test, a value matching no
// key gives ''. Keys and values are SQL literals (quotes doubled). parMySQL uses IF, else IIF.
QString ExpressioIIFValors(const QString& parCamp, const QStringList& parClaus, const QStringList& parValors, bool parMySQL);

// The three custom task names: the company settings of the main thread, replaced by the
// KDINI row of parConnexio when given (a missing row gives empty names).
QStringList DonaNomsTasquesCRM(tZ72DadesDeThread* parThread, dal::Connection* parConnexio);

// The contact-history statement of one addressee (kind 0 to 3), newest first, with the start
// time as "HH:MM" and the task and status descriptions.
QString KDTextContactesCRM(tZ72DadesDeThread& parThread, int parTipus, const QVariant& parNumero, dal::Connection* parConnexio);

// The duration of a contact as the grid shows it: days and hours, or hours and minutes; the
// "no dates" text when both dates are missing; empty when only one is.
QString CalculaDuradaContacteCRM(const QDate& parDataInici, const QString& parHoraInici, const QDate& parDataFi,
                                 const QString& parHoraFi);
