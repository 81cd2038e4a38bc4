#pragma once
#include "Z72.Util.Money.h"

#include <QString>
#include <optional>

class tZ72DadesDeThread;

// The price arithmetic of the article window's price frame: the margin shown beside each sale
// price and the price that gives a typed margin. Exact to the ten-thousandth; the window only
// reads its fields and shows the results.

// The margin of a sale price over the purchase price, in percent of the sale price (net of VAT
// when the price level includes it: parPreuNet is that net price): level 1 and 3
// (p - c) / p x 100; level 2 with a discount over price 2 (q - c) / p x 100 where q is p less the
// discount. Nothing for a zero price.
std::optional<Money> MargePreuVenda(int parNivell, Money parPreuNet, Money parCompra, Money parDtoPV2);
// The margin as the price frame shows it: two decimals; a zero margin shows "0" for levels 1
// and 3 and nothing for level 2.
QString TextMargePreu(int parNivell, Money parMarge);
// The net price the margin of a level works on: p less the VAT of band parTipusIva when that
// price level includes VAT and a VAT type is chosen (parTipusIva >= 0), at the price decimals.
Money PreuNetPerMarge(tZ72DadesDeThread* parThread, int parNivell, int parTipusIva, Money parPreu);

// The price whose margin over parCompra is parMarge percent of the price: c x 100 / (100 - m),
// to the nearest ten-thousandth. Nothing for a margin above 99.99.
std::optional<Money> PreuDesDeMarge(Money parMarge, Money parCompra);
