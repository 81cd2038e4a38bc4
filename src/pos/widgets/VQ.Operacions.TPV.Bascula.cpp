// The keyboard sale window's automatic scale reading: the same sections and the same reading as
// the touch window's, from the sale engine.
#include "VQ.Operacions.TPC.Bascula.h"
#include "VQ.Operacions.TPV.h"

#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"

void TVQTPV::CarregaLlistaSeccionsPesAutomatic()
{
    LlistaSeccionsPesAutomatic.clear();
    if (ExisteixGLOB() && GLOB().ThreadPrincipal)
        LlistaSeccionsPesAutomatic = tpcbascula::CarregaLlistaSeccionsPesAutomatic(*GLOB().ThreadPrincipal);
}

bool TVQTPV::CalFerLecturaAutomaticaBascula(const QString& parCodi)
{
    return tpcbascula::CalFerLecturaAutomaticaBascula(*fDades, LlistaSeccionsPesAutomatic, parCodi);
}

void TVQTPV::ConnectaLecturaBascula()
{
    CarregaLlistaSeccionsPesAutomatic();
    // Sections may have been marked in another window since: read again whenever the lines are entered.
    auto entra = Reixa->OnEnter;
    Reixa->OnEnter = [this, entra](tZ72StringGrid* g) {
        CarregaLlistaSeccionsPesAutomatic();
        if (entra)
            entra(g);
    };
    Reixa->OnShowEditor = [this](tZ72StringGrid* g, tZ72InplaceEdit*) {
        const tVQTPC_Dades& m = *fDades;
        const int fila = g->Row();
        if (g->Col() != m.kColTPVQuantitat || fila != g->RowCount() - 1)
            return;
        if (CalFerLecturaAutomaticaBascula(g->Cells(m.kColTPVCodi, fila)))
            tpcbascula::LlegeixPesLinia(*fDades, fila);
    };
}
