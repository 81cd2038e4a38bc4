#pragma once
#include "KD.Tercers.Contactes.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

class tZ72DadesDeThread;
namespace dal {
class Connection;
}

// What the supplier window's pages read: the supplier's document lines and the group of
// accounting databases a series reads (the contact history of an addressee, which the
// pre-customers' window reads alike, in KD.Tercers.Contactes.h).

// --- Operations -----------------------------------------------------------------------------

// The document lines of a supplier (a whole number), with the warehouse column as the company
// keeps warehouses.
QString SQLOperacionsProveidor(int parProveidor, bool parMultiMagatzem);
// The same lines alone (without the article's reference and the invoice's number), and the
// statement that adds those two columns (CampsComplementsOperacions) to the lines of the derived
// table "%FILES%": the page reads and sorts the lines alone and looks up the shown ones only
// (tZ72DBGridModel::SetFilesAmbComplements).
QString SQLLiniesOperacionsProveidor(int parProveidor, bool parMultiMagatzem);
QString ComplementsOperacionsProveidor();
const QStringList& CampsComplementsOperacions();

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
