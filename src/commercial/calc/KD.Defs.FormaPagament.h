#pragma once
#include "Z72.Util.Money.h"

#include <QDate>
#include <QStringList>

// Payment terms. A code of seven digits NN DDD II carries them: NN instalments (00 one), DDD
// days to the first due date (a multiple of 30 counts as whole months), II the interval between
// instalments (1..12 months of 30 days when there are several instalments, else days).
// "0000000" and "0100000" are cash.

// Moves a date to the pay day A (or B) and then forward to an existing date; always true.
bool AjustaDiaPagament(int parDiaA, int parDiaB, int& parDia, int& parMes, int& parAny);

// Appends one entry per due date to both lists: the amount (MonedaAText) and the date as
// day/month/year without leading zeros. parPagatAlComptat is what was collected at once;
// holiday dates are null when there is no holiday period. Due dates inside it move to the
// next due date outside it (or to the day after it). No due date falls before the invoice: a
// code with a negative day count or interval gives the invoice's date (then its pay day) where
// it would step back.
void CalculaVencimentsFormaPagament(const QString& parCodi, int parDiaA, int parDiaB, Money parTotal,
                                    Money parPagatAlComptat, const QDate& parDataFactura,
                                    const QDate& parDataSegona, const QDate& parIniciVacances,
                                    const QDate& parFiVacances, QStringList& parImports,
                                    QStringList& parDates);
