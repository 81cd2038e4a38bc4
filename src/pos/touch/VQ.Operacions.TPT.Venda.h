#pragma once
#include "VQ.Operacions.TPC.h"

// The sale steps of the touch window that need no widget: the grid's rows as an open document
// and back, opening a table, adding an article, parking. The window decides when.
namespace tpt {


enum class tResultatTaula { Nova, Carregada, Reservada, Facturada, Cobrada, NoExisteix, Refusada };
// Opens a table: loads its open document (a billed one too, to be collected), or starts a new
// occupied one with the waiter. A paid table answers so and the model stays empty; a table
// number that is not on the floor plan is NoExisteix; another waiter's document is Refusada
// (the model has told the user).
tResultatTaula ObreTaula(tVQTPC_Dades& parDades, int parTaula, int parVenedor);

// Adds one unit of an article at the end of the grid (or on its empty last row); false (grid
// unchanged) for an unknown or refused code.
bool AfegeixArticle(tVQTPC_Dades& parDades, const QString& parCodi, const QString& parQuantitat = QString());
// Removes one unit of the row (the row itself when it holds one or fewer).
void TreuUnitat(tVQTPC_Dades& parDades, int parFila);
// Parks the document as occupied (reserved without lines); answers its open-document number.
int Aparca(tVQTPC_Dades& parDades);

}  // namespace tpt
