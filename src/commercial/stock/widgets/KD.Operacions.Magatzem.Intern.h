/*
 * Gives the window's sources one way to reach the company database and to read articles, rights,
 * captions and the clipboard type. Principal leads to the main thread's data and Connexio goes
 * through it to the connection on which the queries run. An article travels as a tZ72Opcions row,
 * from which ValorArticle takes text and QuantitatArticle takes amounts. Everything here is inline
 * because several source files include it.
 */
#pragma once
// Small helpers the stock movements window's source files share.

#include "KD.Calc.Schema.h"
#include "KD.Defs.Articles.h"
#include "KD.Defs.HintAPreview.ObreDocument.h"
#include "KD.Operacions.Vendes.Accions.h"
#include "KD.Operacions.Vendes.Navegacio.h"
#include "KD.Operacions.Vendes.Portaretalls.h"
#include "KD.Tractaments.Articles.KDTCEQ.h"
#include "KD.Operacions.ReixaStock.h"
#include "KD.Informes.Magatzem.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.SGrid.CopiarPegar.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Finestres.BuscaF3.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.MantenimentR_B.h"
#include "Z72.Finestres.SgridPegar.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Controls.PregTipus.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QMimeData>
#include <QSet>
#include <QShortcut>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace KDALIRIntern {

// Null while GLOB does not exist, so callers that may run that early must test it.
inline tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }
// Dereferences Principal() directly: GLOB must exist before this is called.
inline dal::Connection& Connexio() { return Principal()->ConnexioEmpresa(); }

// Code 0 is not an article, with or without blanks around it.
inline bool EsArticle(const QString& c) { return !c.trimmed().isEmpty() && c.trimmed() != QLatin1String("0"); }

// Any level other than AcNingum is enough.
inline bool TeAcces(int parDret) { return NivellAccesOperacio(parDret) != AcNingun; }

inline constexpr int kOperacioArticles = 21016;
inline constexpr int kOperacioCorrespondencia = 1044;

// The grid as the pending stock reads it.
using ReixaStock = tKDReixaStockTaula;

// A button's caption from the language texts: "caption|hint", the hint when the caption is empty.
inline QString TextBoto(int parId, const QString& parDefecte)
{
    // An id of 0 or less uses the default text directly.
    const QString t = parId > 0 ? TextIdiomaOReserva(parId, parDefecte) : parDefecte;
    const qsizetype barra = t.indexOf(u'|');
    if (barra < 0)
        return t;
    const QString caption = t.left(barra).trimmed();
    // "Nueva|Añade línea" gives "Nueva", and "|Añade línea" gives "Añade línea".
    return caption.isEmpty() ? t.mid(barra + 1).trimmed() : caption;
}

// Copying and pasting both take the type from here, so they agree on the format.
inline QString MimeLinies() { return tZ72Clipboard::TipusMime(kdvecl::NomFormatKDALIR); }

inline QString ValorArticle(const tZ72Opcions& fila, const char* camp)
{
    return fila.fBuscaValorOpcio(QLatin1String(camp)).toString().trimmed();
}

inline Money QuantitatArticle(const tZ72Opcions& fila, const char* camp)
{
    const QVariant v = fila.fBuscaValorOpcio(QLatin1String(camp));
    // A Money value is used as it is; any other type goes through its text.
    return v.metaType() == QMetaType::fromType<Money>() ? v.value<Money>() : TextAMonedaAmbPunt(v.toString().trimmed());
}

}  // namespace KDALIRIntern
