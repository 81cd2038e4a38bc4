#include "KD.Defs.OrdreGrid.h"

#include "KD.Defs.Textos.h"
#include "Z72.Controls.DBGrid.h"

void CommutaOrdreColumnaActiva(tZ72DBGrid* parGrid)
{
    if (parGrid == nullptr || parGrid->ColumnaActiva() < 0)
        return;
    parGrid->SetColumnesOrdenades(CommutaOrdreColumna(parGrid->ColumnesOrdenades(), parGrid->ColumnaActiva()));
}
