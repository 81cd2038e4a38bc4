#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

class tZ72DadesDeThread;
namespace dal {
class Connection;
}

// What the supplier window's pages read: the contact history of one addressee with its
// readable task and status, the duration of a contact, the supplier's document lines and the
// group of accounting databases a series reads.

// --- Contacts -------------------------------------------------------------------------------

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

// --- Operations -----------------------------------------------------------------------------

// The document lines of a supplier (a whole number), with the warehouse column as the company
// keeps warehouses.
QString SQLOperacionsProveidor(int parProveidor, bool parMultiMagatzem);

// The reference a line shows: "P3" the series, "/" and the supplier's invoice number; "P2" the
// delivery note number; any other channel the document number.
QString ReferenciaOperacio(const QString& parCanal, const QString& parSerie, const QVariant& parNumDoc,
                           const QVariant& parNumAlb, const QString& parNumFco);

// The number F2 opens a line's document by: "P3" the supplier's invoice number, "P2" the
// delivery note number, otherwise the document number.
QString NumeroDocumentOperacio(const QString& parCanal, const QVariant& parNumDoc, const QVariant& parNumAlb,
                               const QString& parNumFco);

// The access right a purchase channel's document needs ("P0" quotations ... "P3" invoices);
// 0 for any other channel (not opened).
int DretDocumentCompra(const QString& parCanal);

// --- Accounting balances --------------------------------------------------------------------

// Which accounting databases a supplier's series reads: 'A' ("A" or empty), 'N' ("_"), 'B'
// ("B" to "I"), 0 none.
char GrupSerieProveidor(const QString& parSerie);
