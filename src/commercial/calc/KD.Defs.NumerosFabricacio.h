#pragma once
#include <QStringList>

namespace dal {
class Transaction;
}

// The serial-number register (KDNFA). Each item is an article code and a serial number joined by
// the character of code 2; items whose article is blank or "0" are skipped. Adds (purchases) or
// removes (sales) the list in blocks of 100 positions, all in one transaction (the caller's when
// given); an article's number that is there already stays one row. Failures throw. Returns the
// number of blocks that had something to write.
int ProcessaPerBlocsDe100(bool parEsborrar, const QStringList& parLlista, dal::Transaction* parTransaccio = nullptr);
