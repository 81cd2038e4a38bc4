#include "Z72.Shell.Eines.h"

#include "Z72.Defs.Macros.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Operacions.ImprimirPantalla.h"
#include "Z72.Operacions.InformacionPrograma.h"
#include "Z72.Operacions.MacrosFinestra.h"
#include "Z72.Operacions.ServeisiEines.TeamViewer.h"
#include "Z72.Operacions.ServeisiEines.h"
#include "Z72.Operacions.Suport.SQL.h"
#include "Z72.Operacions.UltimesMillores.h"

void InstallaEinesShell()
{
    TZ72MainF::OnMostraMacrosFinestra = [] { MostraMacrosFinestra(); };
    TZ72MainF::OnMostraUltimesMillores = [] { MostraUltimesMillores(); };
    TZ72MainF::OnMostraServeisiEines = [] { MostraServeisiEines(); };
    TZ72MainF::OnMostraInformacioPrograma = [] { MostraInformacionPrograma(); };
    TZ72MainF::OnMostraSuportSQL = [] { MostraSuportSQL(); };
    TZ72MainF::OnExecutaAssistenciaRemota = [] { ExecutaAssistenciaRemota(); };
    TZ72MainF::OnReprodueixMacroTecla = [](int parTecla) { ReprodueixMacroTecla(parTecla); };
    OnImprimirPantalla = [] { MostraImprimirPantalla(); };
}
