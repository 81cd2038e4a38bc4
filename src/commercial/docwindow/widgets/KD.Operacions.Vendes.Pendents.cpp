// Parts of the document window that come with other work: each tells the user that it is not
// there yet.
#include "KD.Operacions.Vendes.h"

void TKDVECL::ObreReimpressioRang() { AvisaNoDisponible(QStringLiteral("Reimprimir documentos")); }
