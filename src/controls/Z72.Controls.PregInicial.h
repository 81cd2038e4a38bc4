#pragma once
#include "Z72.Controls.PregTipus.h"

#include <QString>
#include <QVariant>

namespace dal {
class Connection;
}

// The starting value of a field prompt of that type: all (blank), the first
// or the last existing code within [parMinim, parMaxim], with its description.
void InicialitzaSegonsTipusInicialitzacio(tZ72PregTipus parTipus,
                                          tZ72TipusInicialitzacio parInicialitzacio,
                                          dal::Connection* parConnexio, const QVariant& referencia,
                                          const QVariant& parMinim, const QVariant& parMaxim,
                                          QString& parCodi, QString& parDescripcio,
                                          bool& vDescripcioVisible);
