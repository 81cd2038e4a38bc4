// Line button B at the party of an empty sales delivery-note or invoice tab: reprinting by range.
#include "KD.Operacions.Vendes.h"

#include "KD.Operacions.Vendes.ReimpressioDocuments.Dialeg.h"

void TKDVECL::ObreReimpressioRang() { ObreReimpressioDocuments(this, CanalActual(), windowTitle()); }
