#pragma once
// Message ids, the settings read and the rights asked that the touch sale window's source files share.

#include "VQ.Operacions.TPT.h"

#include "VQ.Defs.Restaurant.h"
#include "VQ.Operacions.TPT.Abstracte.Frame.h"
#include "VQ.Operacions.TPT.Accions.Frames.h"
#include "VQ.Operacions.TPT.Cobrament.h"
#include "VQ.Operacions.TPT.Dispositius.h"
#include "VQ.Operacions.TPC.Elaboracio.h"
#include "VQ.Operacions.TPV.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Controls.TeclatVirtual.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "VQ.Operacions.TPC.Bascula.h"
#include "Z72.TPV.Calaix.h"
#include "Z72.TPV.Cobrament.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTimer>

namespace VQTPTIntern {

inline constexpr int kMissatgeInicial = 0x591;
inline constexpr int kMissatgeBoto = 0x592;

inline QString ValorIni(const char* parCamp)
{
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return {};
    return GLOB().ThreadPrincipal->ValorINI(QLatin1String(parCamp)).toString().trimmed().toUpper();
}

// Operations of windows this build does not have are not declared: no access, without asking.
inline bool Dret(int parCodi)
{
    return DretsAccesPrograma().EstaDeclarat(parCodi) && NivellAccesOperacio(parCodi) > AcNingun;
}

}  // namespace VQTPTIntern
