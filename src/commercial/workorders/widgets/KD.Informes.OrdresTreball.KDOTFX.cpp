/*
 * Registers the work-order print class on first use, installs the document print dialog, and then
 * shows the listing with the caller's options.
 */
#include "KD.Informes.OrdresTreball.KDOTFX.h"

#include "Z72.Finestres.Llistat.h"

int MostraImpressioOrdreTreball(const tZ72Opcions& parOpcions, int parOperacio, int parAjuda)
{
    if (BuscaClasseLlista(QStringLiteral("TKDOTFXF")).EsBuida())
        RegistraClasseLlista(ClasseLlista<TKDOTFXF>());
    InstallaDialegImpressioDocuments();
    return MostraLlistat(ClasseLlista<TKDOTFXF>(), parOperacio, parAjuda, parOpcions);
}
