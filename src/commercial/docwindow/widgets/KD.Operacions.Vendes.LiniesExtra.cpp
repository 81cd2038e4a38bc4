// The user-defined fields of a shown document's lines, from the footer's button B: the line
// extra-field dialog over one row per delivery note of an invoice (one row for other documents),
// the values written into the lines on OK.
#include "KD.Operacions.Vendes.CampsExtra.h"
#include "KD.Operacions.Vendes.h"
#include "Z72.CampsExtra.Linia.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"

void TKDVECL::EditaCampsExtraLinies()
{
    tZ72DadesDeThread* context = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    if (!context || fEstat != etMostra || VECLPosicio != epPeu || !PotModificarDocument() || !PosicioModificable(epPeu)
        || !HiHaCampsExtraLinies(*context))
        return;
    tKDDocumentCampsExtra document;
    document.Canal = CanalActual();
    document.Serie = SerieActual();
    document.Factura = TipusDocument == eFactura;
    if (document.Canal == QLatin1String("C1") && !NumeroInternComandaVenda.trimmed().isEmpty())
        document.NumDoc = NumeroInternComandaVenda.trimmed().toLongLong();
    else if (document.Canal == QLatin1String("P2") && !NumeroInternAlbaraCompra.trimmed().isEmpty())
        document.NumDoc = NumeroInternAlbaraCompra.trimmed().toLongLong();
    else
        document.NumDoc = NumeroActual();
    tKDCampsExtraLinies valors;
    QString error;
    if (!CarregaCampsExtraLinies(*context, document, valors, &error)) {
        MostraMissatge(error, mtWarning, mbOK, 0, windowTitle(), bdAceptar);
        return;
    }
    if (MostraCampsExtraLinies(valors.Taula, QStringLiteral("KDLIN"), int(ColorSegonsEsCompraOVenda()),
                               EstatCompraVenda == eVenda ? 39529 : 39728)
        != mrOk)
        return;
    if (!GravaCampsExtraLinies(*context, document, valors, &error))
        MostraMissatge(error, mtWarning, mbOK, 0, windowTitle(), bdAceptar);
    else
        HiHaContingutACampsAfegits = true;
}
