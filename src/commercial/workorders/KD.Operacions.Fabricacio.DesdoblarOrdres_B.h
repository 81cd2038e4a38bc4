#pragma once
// Splitting a manufacturing order: a new order takes a partial quantity of the finished article
// and its components scaled to it, the old order keeps the rest. Quantities are scaled here, in
// fixed point to the company's quantity decimals, so the two orders' components always add up to
// the original whatever the engine's decimal division does. The split is one transaction, retried
// a bounded number of times when another workstation takes the new number or holds the rows.
#include "Z72.Util.Money.h"

#include <QString>
#include <functional>

namespace dal {
class Connection;
}

// How a partial quantity typed in the split dialog is taken.
enum class tKDValidacioDesdoblament {
    Accepta,
    RefusaSenseMissatge,  // 0, or the whole quantity: the dialog stays on the quantity
    Refusa,               // message 37610
};

// Kind 0 splits the order (partial below the order's quantity), kind 1 a component line (partial
// above 0 and below the line's quantity).
tKDValidacioDesdoblament ValidaQuantitatParcial(int parTipus, Money parParcial, Money parMaxim);

// The part of parQuantitat that goes with parParcial out of parTotal, rounded half away from
// zero to parDecimals (0 to 4). parTotal must not be 0.
Money EscalaQuantitatFabricacio(Money parQuantitat, Money parParcial, Money parTotal, int parDecimals);

enum class tKDResultatDesdoblament {
    Fet,
    NoExisteix,          // no finished-article row with that number: nothing happens
    QuantitatNoValida,   // message 37610: 0, the whole quantity or more, or an order of quantity 0
    SenseNumero,         // message 37611: no free order number below 999999
    Error,               // the engine refused; nothing changed (MissatgeError)
};

class tKDFAGODesdoblament {
public:
    // parConnexio: the company connection of the thread that splits.
    tKDFAGODesdoblament(dal::Connection& parConnexio, int parDecimalsQuantitat);

    // The highest order number plus one (1 with none).
    qint64 DonaSeguentNumeroFabricacio();
    // Splits order parNumero: a new order of parParcial, the old keeps the rest. The quantity
    // validated is the stored one. NumeroNou holds the new order's number when done.
    tKDResultatDesdoblament Desdobla(qint64 parNumero, Money parParcial);

    qint64 NumeroNou = 0;
    QString MissatgeError;
    int MaximIntents = 8;
    // Runs before each write of a split (tests make one fail): 1 the new order's row, 2 each
    // component copied, 3 the old order's row, 4 each old component.
    std::function<void(int parPas)> OnAbansEscriure;

private:
    dal::Connection& fConnexio;
    int fDecimals;
};
