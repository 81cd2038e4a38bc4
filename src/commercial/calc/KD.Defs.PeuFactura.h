#pragma once
#include "KD.Defs.Funcions.Vecl0.h"

#include <QString>
#include <array>

class tKDFila;

// The VAT types 0..4 a document uses.
using tKDIvasEnUs = std::array<bool, 5>;

// Reads the stored bases, VAT, surcharge and rates of an invoice header (KDFAC) into the VAT
// slots and the rates: types in use, visited 1, 2, 3, 4, 0, take the stored bands 1, 2, 3 in turn.
void DonaBasesFacturaPerSerie(const tKDFila& parFactura, tAcumulats& parAcumulats, tKDPercentatgesIVA& parIvas,
                              const tKDIvasEnUs& parIvasEnUs);

// A customer of class "R" with a withholding rate.
bool ClientAmbRetencio(const tZ72Opcions& parClient);

// Legends at the foot of a document, in the program's language (parIdiomaPropi) or in the
// report language of index parIdioma (0 the program's, 1..3 the report languages).
void TextRetencioIva(bool parCostatClient, const tZ72Opcions& parClient, const tZ72Opcions& parProveidor,
                     bool parIdiomaPropi, int parIdioma, int parNumero, bool parEsTicket, QString& parText);
void TextClasseIva(bool parCostatClient, const tZ72Opcions& parClient, const tZ72Opcions& parProveidor,
                   bool parIdiomaPropi, int parIdioma, int parNumero, bool parEsTicket, QString& parText);
// Title of the discount percentages: "<title> 5+2%"; empty when both are 0.
void FormataPercentatge(bool parIdiomaPropi, int parIdioma, QString& parText, Money parGeneral, Money parProntPagament);

// A percentage as "#0.#" and as "#0.0" (with the program's decimal separator).
QString FormataPercentatgeUnDecimal(Money parValor, bool parDecimalFix);
// A VAT or surcharge rate as the footers of the sale windows show it: "#0.0%" ("10,0%").
QString FormataTaxaPeu(Money parTaxa);

// The footers' column separators (x positions, left to right) drawn closer when the last one
// lies right of parLimit: the first stays, and the columns after it (column i ends at separator
// i) give up the room beyond their least widths parMinims[i] in proportion to it, as much as the
// limit asks and no more than that room (parMinims[0] is not read).
void EstrenySeparadorsPeu(int* parSeparadors, const int* parMinims, int parNombre, int parLimit);
