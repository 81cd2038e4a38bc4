/*
 * Registers the consumption print dialog's class the first time it is needed, then runs it as a
 * listing and answers its result.
 */
#include "KD.Informes.Consums.KDCOFX.h"

#include "Z72.Finestres.Llistat.h"

int MostraImpressioConsum(const tZ72Opcions& parOpcions, int parOperacio, int parAjuda)
{
    if (BuscaClasseLlista(QStringLiteral("TKDCOFXF")).EsBuida())
        RegistraClasseLlista(ClasseLlista<TKDCOFXF>());
    InstallaDialegImpressioDocuments();
    return MostraLlistat(ClasseLlista<TKDCOFXF>(), parOperacio, parAjuda, parOpcions);
}
