#pragma once
// Small helpers the collections window's source files share.

#include "KD.Informes.Cobraments.KDCBGR.h"
#include "KD.Informes.Cobraments.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.OrdreGrid.h"
#include "KD.Operacions.Cobraments.Portapapers.h"
#include "KD.Operacions.MarcaComptable.h"
#include "KD.Operacions.Rebuts.Intern.h"
#include "KD.Operacions.RebutsPendents.h"
#include "KD.Operacions.Remeses.Pagina.h"
#include "KD.Informes.Cobraments.KDCBGR.h"
#include "KD.Tractaments.Remeses.Processos.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Core.Acces.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.BuscaDBGrid.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QFocusEvent>
#include <QScopeGuard>
#include <QTimer>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace KDCBMCIntern {

inline constexpr int kColorMarcs = 358917;  // BGR: the sales green of frames and titles

// The helpers the payments window shares with this one.
using namespace kdrebutsintern;

// Series "A" to "U" and "_".
inline bool SerieValida(const QString& s)
{
    if (s == QLatin1String("_"))
        return true;
    return s.size() == 1 && s.at(0) >= u'A' && s.at(0) <= u'U';
}

}  // namespace KDCBMCIntern
