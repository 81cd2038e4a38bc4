/*
 * Moves the focus and the grid's cursor first and sets the window's position last, then runs the
 * pending events.
 */
#include "TPVProva.h"

#include "VQ.Operacions.TPV.h"
#include "Z72.Controls.SGrid.h"

#include <QCoreApplication>

namespace journey {

void ToTheCodeCell(TVQTPV* f, int parRow)
{
    f->Reixa->setFocus();
    f->Reixa->SetRow(parRow);
    f->Reixa->SetCol(0);
    f->Reixa->EntraACellActual();
    f->PosaPosicio(epReixaCodi);
    QCoreApplication::processEvents();
}

}  // namespace journey
