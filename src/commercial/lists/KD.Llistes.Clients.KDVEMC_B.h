#pragma once
// The customer sales list's back end: the dates of the customer's lines in the fiscal year asked
// for, and the options, variables and functions its format reads. A year before the previous one
// is read on a connection the report owns, closed with it.
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

class tLLComponent;
class tZ72DadesDeThread;
namespace dal {
class Connection;
}

class tKDVEMC_B {
public:
    // First and last date of the customer's (or pre-customer's) lines on a channel beginning with
    // "C", stock status in the range, meeting the filter when given, on that connection; 1 January
    // of that company's fiscal year and the working date when there are none.
    static void DatesClient(dal::Connection& parConnexio, int parNumero, const QString& parFiltre, int parEstatMinim,
                            int parEstatMaxim, QDate& parPrimera, QDate& parDarrera);
    // The same on the fiscal year parAnysEnrere years before the context's; false when that year's
    // company cannot be opened (the dates are then the defaults of the open year).
    static bool DatesClientAny(tZ72DadesDeThread* parThread, int parAnysEnrere, int parNumero, const QString& parFiltre,
                               int parEstatMinim, int parEstatMaxim, QDate& parPrimera, QDate& parDarrera);
    // Opens the company of parAnysEnrere years back on parConnexio (the thread's previous-year
    // connection is used for one year; pass it in parAnterior).
    static bool ObraAny(tZ72DadesDeThread* parThread, int parAnysEnrere, dal::Connection& parConnexio);
    // False when the filter cannot be read; its literals go to parParametres.
    static bool PreparaOpcions(tZ72Opcions& parOpcions, tZ72DadesDeThread* parThread, QVariantMap& parParametres);
    // False, printing nothing, when the year asked for cannot be opened.
    static bool Previ(tLLComponent& parComponent);
};
