/*
 * Gives the document window's sources Spanish reserve texts by text number, guarded access to the
 * main thread's context and a few display helpers. TextId hands a number and its reserve from
 * TextDefecte to the language lookup in one call, while TitolColumnaDefecte returns the bare
 * reserve and leaves that lookup to its caller. The session helpers build on Context:
 * EmpresaConnectada tests its pointer before asking for the connection, and ValorINIText reads a
 * setting only when both are there. No state is kept here, so a result holds only for the moment
 * of the call. The functions are inline so that several sources can include them without clashing
 * definitions.
 */
#pragma once
// Default texts, the context and small helpers the document window's source files share.

#include "KD.Operacions.Vendes.h"
#include "KD.Operacions.Vendes.Entrades.h"
#include "KD.Operacions.Vendes.Documents.h"
#include "KD.Operacions.Vendes.Linies.h"
#include "KD.Operacions.Vendes.CampsExtra.h"
#include "KD.Operacions.Vendes.Capcalera.h"

#include "KD.Defs.Funcions.Risc.h"
#include "KD.Defs.PeuFactura.h"
#include "KD.Informes.Vendes.h"
#include "KD.Defs.Rebuts.h"
#include "KD.Defs.ReixaLiniesGrid.h"
#include "KD.Operacions.VECL_B.h"
#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Controls.Separa.h"
#include "Z72.Core.Acces.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.DretsAcces.h"
#include "KD.Operacions.Cobraments.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.TaxId.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTableView>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <tuple>

namespace KDVECLFinestraIntern {

// The window's captions while the language catalogue lacks them.
inline QString TextDefecte(int id)
{
    switch (id) {
    case 39529: return QStringLiteral("Ventas");
    case 39728: return QStringLiteral("Compras");
    case 39720: return QStringLiteral("VENTAS");
    case 39721: return QStringLiteral("COMPRAS");
    case 39734: return QStringLiteral("Plantilla");
    case 39735: return QStringLiteral("Presupuesto");
    case 39736: return QStringLiteral("Presupuesto de proveedor");
    case 39737: return QStringLiteral("Presupuesto de proveedor en divisa");
    case 39738: return QStringLiteral("Pedido");
    // Captions with accents or º go through fromUtf8, which decodes the literal's bytes at run
    // time, so this source must stay saved as UTF-8 or they come out garbled.
    case 39739: return QString::fromUtf8("Albarán");
    case 39740: return QStringLiteral("Factura");
    case 39788: return QStringLiteral("Fecha presupuesto");
    case 39789: return QStringLiteral("Fecha plantilla");
    case 39790: return QStringLiteral("Fecha presupuesto");
    case 39791: return QStringLiteral("Fecha pedido");
    case 39792: return QString::fromUtf8("Fecha albarán");
    case 39793: return QStringLiteral("Fecha factura");
    // Two numbers can share one caption by falling through: 39532 and 39533 both give the
    // quotation number.
    case 39532:
    case 39533: return QString::fromUtf8("Nº presupuesto");
    case 39534: return QString::fromUtf8("Nº pedido");
    case 39535: return QString::fromUtf8("Nº albarán");
    case 39536: return QString::fromUtf8("Nº plantilla");
    case 39537: return QString::fromUtf8("Serie y nº factura");
    case 39538: return QString::fromUtf8("Nº registro");
    case 39548:
    case 39731: return QStringLiteral("Forma de cobro");
    case 39730: return QStringLiteral("Forma de pago");
    case 39540: return QStringLiteral("Fecha entrega");
    case 39541: return QStringLiteral("Fecha salida");
    case 39530: return QStringLiteral("Cliente");
    case 39531: return QStringLiteral("Cliente/Precliente");
    case 39729: return QStringLiteral("Proveedor");
    case 39596: return QString::fromUtf8("Almacén");
    case 39597: return QString::fromUtf8("Nº factura proveedor");
    case 39547: return QStringLiteral("Banco pago");
    case 39546: return QStringLiteral("Banco remesa");
    case 39605: return QStringLiteral("Importe pagado");
    case 39604: return QStringLiteral("Importe cobrado");
    case 39580: return QStringLiteral("SUMAS");
    case 39582: return QStringLiteral("Bases imponibles");
    case 39037:
    case 39583: return QStringLiteral("IVA");
    case 39038: return QStringLiteral("R. EQUIVAL.");
    case 39585: return QStringLiteral("TOTAL");
    case 39589: return QStringLiteral("COMISIONES");
    case 39590: return QStringLiteral("BENEFICIO");
    case 39858: return QStringLiteral("Real");
    case 39859: return QStringLiteral("Disponible");
    case 39860: return QStringLiteral("Pendiente");
    case 39863: return QString::fromUtf8("Almacén");
    case 39864: return QStringLiteral("Partida");
    case 39749: return QString::fromUtf8("La subcuenta de cargo no pertenece a un grupo de cuentas permitido.");
    // An unlisted number gives a null string and no error, so TextId then has no reserve to offer
    // for it.
    default: return QString();
    }
}

// The reserve is an ordinary argument, so it is built on every call, even when the catalogue has
// the text.
inline QString TextId(int id) { return TextIdiomaOReserva(id, TextDefecte(id)); }

// Column titles of the lines grid while the language catalogue lacks them.
inline QString TitolColumnaDefecte(int id)
{
    // This table and TextDefecte share no number: 39552 gives "IVA" here and a null string there.
    // A title added to the wrong table is therefore not found by callers of the other.
    switch (id) {
    case 39549: return QString::fromUtf8("Código");
    case 39550: return QString::fromUtf8("Descripción");
    case 39551: return QStringLiteral("Ref. proveedor");
    case 39552: return QStringLiteral("IVA");
    case 39553: return QStringLiteral("Dto.");
    case 39554: return QStringLiteral("Cantidad");
    case 39555: return QStringLiteral("Precio");
    case 39557: return QStringLiteral("Importe");
    case 39558: return QString::fromUtf8("Nº doc.");
    case 39559: return QStringLiteral("Fecha");
    case 39560: return QStringLiteral("Valor");
    case 39561: return QStringLiteral("Unidades");
    case 39562: return QString::fromUtf8("Alm.");
    case 39563: return QStringLiteral("Cajas");
    case 39565: return QString::fromUtf8("Nº fabricación");
    case 39566: return QStringLiteral("Imp. especial");
    case 39567: return QStringLiteral("Punto verde");
    case 39568: return QStringLiteral("Precio divisa");
    case 39569: return QStringLiteral("Cambio");
    case 39570: return QString::fromUtf8("Nº albarán");
    case 39571: return QStringLiteral("Fecha albarán");
    case 39573: return QStringLiteral("Partida");
    case 39574: return QStringLiteral("Fecha partida");
    case 39587: return QString::fromUtf8("Comisión");
    case 39588: return QStringLiteral("Beneficio");
    default: return QString();
    }
}

inline tZ72DadesDeThread* Context()
{
    // The test comes first so that GLOB() is not called before the global object exists. The
    // pointer is borrowed: GLOB keeps the ownership, and callers must neither delete it nor take
    // it for non-null.
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

inline bool EmpresaConnectada()
{
    tZ72DadesDeThread* t = Context();
    // The null test must stay on the left, as the short circuit is what keeps a missing context
    // from being dereferenced.
    return t && t->ConnexioEmpresa().Connected();
}

inline QString ValorINIText(const char* camp)
{
    tZ72DadesDeThread* t = Context();
    // An empty result can mean an empty setting, no context or no connected company; the caller
    // cannot tell these apart. The field name is read as Latin-1, so it should be plain ASCII.
    return t && EmpresaConnectada() ? t->ValorINI(QString::fromLatin1(camp)).toString().trimmed() : QString();
}

inline tZ72Acces NivellDret(int parDret)
{
    // Zero and negative numbers name no right, so they answer "no access" here without reaching
    // the rights lookup.
    if (parDret <= 0)
        return AcNingun;
    return NivellAccesOperacio(parDret);
}

inline QString FormataQuantitat(Money m)
{
    // The workstation's default number format, as the stock panel shows amounts.
    return QLocale().toString(m.toDouble(), 'f', 2) + QLatin1Char(' ');
}

inline void PosaColor(QWidget* w, QColor c)
{
    // The palette is changed on a copy and set back whole, which keeps the widget's other colours;
    // only the text role changes.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

inline constexpr int kAltEdit = 21;

}  // namespace KDVECLFinestraIntern
