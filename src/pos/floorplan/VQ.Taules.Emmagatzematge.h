#pragma once
// The stored floor plan (table KDMES, one row per zone and per object) and the states of the
// tables' open documents that the live map paints.
#include "VQ.Taules.Tipus.h"

#include <QMap>
#include <functional>

namespace dal {
class Connection;
}

// Reads the whole plan: zones by index (missing indexes filled with the default zone, at least one
// zone), then every object in row order into its zone. Out-of-range pictures, wall kinds and
// scales are replaced; unreadable colours read as white (black for frames). Raises on a database
// error.
tVQPla CarregaPla(dal::Connection& parConnexio);

// Replaces the stored plan by parPla in one transaction: the old rows are deleted and every zone
// and object row written; on any failure nothing changes and parError says why (false).
// parAbansFila, when set, is asked before each row is written (by its M_ID) and stops the save
// with a failure when it answers false.
bool GravaPla(dal::Connection& parConnexio, const tVQPla& parPla, QString* parError = nullptr,
              const std::function<bool(int parFila)>& parAbansFila = {});

// The states of one table's open documents: F billed, C paid, any other state reserved when the
// document has no first line and occupied when it has; {etLliure} without documents. parVaries
// tells whether the table has more than one open document.
tConjuntEstatsTaula DonaEstatsDocumentsTaula(dal::Connection& parConnexio, int parTaula, bool& parVaries);

// What the live map shows of one table.
struct tVQEstatTaula {
    tConjuntEstatsTaula Estats{etLliure};
    bool Dividida = false;
    // The number, or the number, a carriage return and the customer's name, or an amount with " €".
    QString Info;
};

// The state of every table of the plan (or of table parTaula alone when it is not -1), by table
// number. A table's states are the union of its documents' states, by the rule of
// DonaEstatsDocumentsTaula. With parModePreu the text is the sum of the open documents' totals.
// parCadaCinc, when set, is called every fifth row (the window processes its events there).
QMap<int, tVQEstatTaula> CarregaEstatTaules(dal::Connection& parConnexio, bool parModePreu, int parTaula = -1,
                                            const std::function<void()>& parCadaCinc = {});
