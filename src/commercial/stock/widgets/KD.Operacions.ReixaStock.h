#pragma once
// A grid's rows as the pending stock of a document being edited reads them (see tKDStock).
#include "KD.Defs.Funcions.Stock.h"

#include <QTableWidget>

class tKDReixaStockTaula : public tKDReixaStock {
public:
    explicit tKDReixaStockTaula(const QTableWidget* parReixa) : fReixa(parReixa) {}
    int Files() const override { return fReixa->rowCount(); }
    QString Cella(int parColumna, int parFila) const override
    {
        const QTableWidgetItem* i = parColumna >= 0 ? fReixa->item(parFila, parColumna) : nullptr;
        return i ? i->text().trimmed() : QString();
    }

private:
    const QTableWidget* fReixa;
};
