#pragma once
#include "VQ.Operacions.TPC.h"

#include <QString>

// Discount lines of the open sale document: code "0", quantity -1 and the discount's amount as
// unit price. Both sale windows build them through these rules.
namespace tpcdto {

// Whether a row is a general-discount line: code "0" and a description that begins with the text
// of a discount by percentage (57101) or of one typed as an amount (51026). The sale document and
// each side of a split bill recognise them by this one rule.
bool EsLiniaDescompteGeneral(const QString& parCodi, const QString& parDescripcio);

// The VAT type of a general-discount line at row parFila: "1" when any row above it has type 1,
// else the type of the last row above it with a type other than empty or "0", else empty.
QString TipusIvaDescompteGeneral(const tVQTPC_Dades& parDades, int parFila);
// The amount of a discount of parPercentatge (0 to 100) of the document's total, rounded to
// cents; without VAT on a delivery note or invoice whose tariff prices carry none (parTipusIva is
// the line's VAT type).
Money ImportDescompte(tVQTPC_Dades& parDades, int parPercentatge, const QString& parTipusIva);
// Writes row parFila as a discount line (code "0", the description, the VAT type, quantity -1 and
// parImport as unit price), computes its amount, the margin and commission of the rows up to it
// and the totals; a loaded document becomes a changed one.
void EscriuLiniaDescompte(tVQTPC_Dades& parDades, int parFila, const QString& parDescripcio,
                          const QString& parTipusIva, const Money& parImport);

}  // namespace tpcdto
