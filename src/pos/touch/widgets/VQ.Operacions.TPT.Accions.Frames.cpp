/*
 * Picks the touch frame for the current position or for a process button's code, hands the new
 * frame to the window's ObraFrame and returns whether one was opened, so that the caller can act
 * on a miss.
 */
#include "VQ.Operacions.TPT.Accions.Frames.h"

#include "VQ.Operacions.TPT.Caixa.h"
#include "VQ.Operacions.TPT.Cerques.h"
#include "VQ.Operacions.TPT.Clients.h"
#include "VQ.Operacions.TPT.Reimpressio.h"
#include "VQ.Operacions.TPT.h"

namespace tpt {

bool ObraFrameCerca(TVQTPT& f)
{
    if (f.fPosicio == epTPT_BLINTEXNumeroClient) {
        f.ObraFrame(new TVQFrameTPTClientBuscar(&f));
        return true;
    }
    // Relies on the line positions being contiguous in the enum. The code buffer is read here,
    // before BotoClick clears it on success.
    if (f.fPosicio >= epTPTReixa && f.fPosicio <= epTPTReixaPreu) {
        f.ObraFrame(new TVQFrameTPTArticleBuscar(&f, f.BufferCodi()));
        return true;
    }
    return false;
}

bool ObraFrameProces(TVQTPT& f, int parTag)
{
    switch (parTag) {
    case 51055: f.ObraFrame(new tVQFrameTPTClient(&f)); return true;
    case 51060: f.ObraFrame(new tVQFrameTPTClientNou(&f)); return true;
    case 51097: f.ObraFrame(new TVQFrameTPTReimprimirTickets(&f)); return true;
    case 51053: f.ObraFrame(new TVQFrameTPTMovimentsPendents(&f)); return true;
    case 51049: f.ObraFrame(new TVQFrameTPTMovimentsCaixa(&f)); return true;
    default: return false;
    }
}

}  // namespace tpt
