#pragma once
#include "Z72.Util.Money.h"

#include <QString>

class tZ72DadesDeThread;

// The stock check of the size and colour entry grid on sales documents: whether a quantity typed
// for one size and colour child may be taken without a warning, and what the warning shows.
struct tKDAvisEstocTallaColor {
    bool Avisa = false;         // show the stock panel and refuse the value once
    QString Codi;               // the child found (empty: none)
    Money Existencies;          // A_EXISTEN
    Money Disponible;           // A_EXISTEN - A_SAL_PEND
    Money Pendent;              // A_ENT_PEND
    bool MultiMagatzem = false; // the warehouse figure applies
    Money EstocMagatzem;        // stock in the line's warehouse (all warehouses for warehouse 0)
};

// The child with this sort key (base + size position + colour position) and the quantity
// parQuantitat for the line's warehouse. No child, or a child without stock control, never warns.
// Several warehouses: warns when the warehouse's stock is below the quantity. Otherwise the
// level is 1 when the available stock (stock less pending issues) is below 0, 2 when a minimum
// stock is set and is above available + quantity; it warns unless the level is 0 and the stock
// covers pending issues plus the quantity.
tKDAvisEstocTallaColor ComprovaEstocTallaColor(tZ72DadesDeThread* parThread, const QString& parClauOrdre,
                                               Money parQuantitat, int parMagatzem);

// Whether a sales caller's document type checks stock: orders, delivery notes and invoices (2-4).
bool TipusDocumentComprovaEstoc(int parTipusDocument);
