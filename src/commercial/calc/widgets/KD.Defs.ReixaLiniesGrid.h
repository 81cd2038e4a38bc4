#pragma once
// A document's lines grid: the properties of each cell by logical column, filling a row from a
// stored line and recomputing a row's net price and amount.
#include "KD.Defs.ReixaLinies.h"

class tZ72StringGrid;
class tKDFila;
struct tZ72GridPropietatsCelda;

// The properties of one cell of the lines grid (the row is not used).
void DonaPropietatsCeldaLinia(tEstatCompraVenda parCostat, int parColumna, int parFila,
                              const tKDVECLConfColumnesaReixa& parConf, int parCodi12, bool parModeAlbaraStock,
                              tZ72GridPropietatsCelda& parPropietats, tZ72DadesDeThread* parThread);

// Appends one row from a stored line (or, with long descriptions, extends the last row's
// description with a "~" continuation line). parNumero is the line's party; parTarifa the
// customer's tariff (-1 for purchases).
void OmpleFilaReixaLinia(tZ72StringGrid& parReixa, const tKDFila& parLinia, const tKDVECLConfColumnesaReixa& parConf,
                         const QString& parNumero, int parTarifa, Money parDtoGeneral, tEstatCompraVenda parCostat,
                         int parCodi12, tZ72DadesDeThread* parThread);

// Recomputes the net unit price and the amount of a row (cleared on a row without article code).
void CalculaImportsFilaReixa(tZ72StringGrid& parReixa, int parFila, int parTarifa, Money parDtoGeneral,
                             const tKDVECLConfColumnesaReixa& parConf, tEstatCompraVenda parCostat,
                             tZ72DadesDeThread* parThread);
