#include "KD.Defs.OrdreGrid.h"

#include "KD.Defs.Textos.h"
#include "Z72.Controls.DBGrid.h"

void CommutaOrdreColumnaActiva(tZ72DBGrid* parGrid)
{
    if (parGrid == nullptr || parGrid->ColumnaActiva() < 0)
        return;
    // The grid goes back to its first row in the new order; the column stays the active one, so
    // that toggling again acts on the same column.
    const int col = parGrid->ColumnaActiva();
    parGrid->SetColumnesOrdenades(CommutaOrdreColumna(parGrid->ColumnesOrdenades(), col));
    if (parGrid->FilaActiva() >= 0)
        parGrid->SetFilaActiva(parGrid->FilaActiva(), col);
}
