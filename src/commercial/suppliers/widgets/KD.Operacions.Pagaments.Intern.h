/*
 * Gathers the includes the payments window's sources need and brings the collections window's
 * helpers into KDPAMPIntern, so one using directive for that namespace gives a source both those
 * helpers and the mark colour.
 */
#pragma once
// Small helpers the payments window's source files share.

#include "KD.Defs.Funcions.h"
#include "KD.Defs.OrdreGrid.h"
#include "KD.Informes.Pagaments.h"
#include "KD.Informes.Pagaments_B.h"
#include "KD.Operacions.MantenimentPRO.h"
#include "KD.Operacions.MarcaComptable.h"
#include "KD.Operacions.Rebuts.Intern.h"
#include "KD.Operacions.RebutsPendents.h"
#include "KD.Operacions.Remeses.Pagina.h"
#include "KD.Tractaments.Remeses.Processos.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.FormaPago.h"
#include "Z72.Core.Acces.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Finestres.BuscaDBGrid.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace KDPAMPIntern {

// In BGR order the lowest byte is red, so 234 means red 234 with green and blue at 0. Read as RGB
// it would come out blue.
inline constexpr int kColorMarcs = 234;  // BGR: the purchases' mark colour

// The helpers the collections window shares with this one.
using namespace kdrebutsintern;

}  // namespace KDPAMPIntern
