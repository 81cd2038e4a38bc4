/*
 * Turns what a document window shows into the set of options the print dialog opens with.
 * ImprimeixDocumentFinestra takes the main thread's data, lets OpcionsImpressio build the set and
 * hands it to MostraImpressioDocument. OpcionsImpressio first settles two channels through
 * CanalsImpressio, because the channel that prints and the one whose format group is used can
 * differ, and later steps depend on which of the two they read.
 */
#include "KD.Operacions.Vendes.ImpressioFinestra.h"

#include "KD.Defs.Funcions.h"
#include "KD.Informes.CompresVendes.KDVEFX.h"
#include "KD.Operacions.Vendes.Impressio.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Text.h"

namespace kdimpressiofinestra {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
// Reads one whole number with a single-parameter query. No thread, a failed query, no row and a
// null value all give 0, so callers must treat 0 as "not set".
int ValorEnter(tZ72DadesDeThread* th, const QString& sql, const QString& par, const QVariant& valor)
{
    if (th == nullptr)
        return 0;
    dal::Query q(th->ConnexioEmpresa(), sql);
    q.SetParam(par, valor);
    if (!q.Open() || q.Eof())
        return 0;
    const QVariant v = q.Value(0);
    return v.isNull() || EsVariantNull(v) ? 0 : TextAEnter(v.toString());
}
}  // namespace

// The stock layout is tested first and wins over the invoicing system: a "C3" window with it
// active gives "C3A" and "C2" even for a customer with system 2. Systems 2 and 3 change the print
// channel alone, and the format stays that of "C3".
void CanalsImpressio(const tDocumentFinestra& d, int parSistemaFacturacio, QString& parCanal, QString& parCanalFormat)
{
    parCanal = d.Canal;
    parCanalFormat = d.Canal;
    if (d.Venda && d.Canal == u"C3") {
        if (d.AlbaraStock) {
            parCanal = L("C3A");
            parCanalFormat = L("C2");
        } else if (parSistemaFacturacio == 2) {
            parCanal = L("C3FA");
        } else if (parSistemaFacturacio == 3) {
            parCanal = L("C3FG");
        }
    }
}

tZ72Opcions OpcionsImpressio(tZ72DadesDeThread* th, const tDocumentFinestra& d, const tZ72Opcions& parOpcions)
{
    // The lookups use the number without its sign, while NumeroClienteProveedor below keeps the
    // text as the window shows it.
    const int part = std::abs(TextAEnter(d.Client));
    const int sistema = d.Venda && d.Canal == u"C3"
                            ? ValorEnter(th, L("SELECT C_SIS_FACT FROM KDCLI WHERE C_NUMERO=:N"), L("N"), part)
                            : 0;
    QString canal, canalFormat;
    CanalsImpressio(d, sistema, canal, canalFormat);
    tZ72Opcions o;
    if (d.AmbDialegImpressio)
        o.fPosaValorOpcio(L("{ImprimirConPrintDialog}"), L("S"));
    o.fPosaValorOpcio(L("Canal"), canal);
    o.fPosaValorOpcio(L("canal"), canal);
    o.fPosaValorOpcio(L("Serie"), d.Serie.trimmed());
    QString numero = d.Numero.trimmed();
    if (canal == u"C1" && !d.NumeroInternComanda.isEmpty())
        numero = d.NumeroInternComanda;
    else if (canal == u"P2" && !d.NumeroInternAlbaraCompra.isEmpty())
        numero = d.NumeroInternAlbaraCompra;
    // The number that identifies the document can differ from the one shown: a "C1" order with
    // internal number 57 and window number 12 gets NumeroDocumento 57 and NumeroDocumentoaMostrar
    // 12.
    o.fPosaValorOpcio(L("NumeroDocumento"), numero);
    if (canal == u"C1" || canal == u"C2" || canal == u"P2")
        o.fPosaValorOpcio(L("NumeroDocumentoaMostrar"), d.Numero.trimmed());
    else if (canal == u"P3")
        o.fPosaValorOpcio(L("NumeroDocumentoaMostrar"), d.NumeroFCO.trimmed());
    tKDVECLImpressio def;
    QString grup, format;
    int impressora = 0, safata = 0;
    // Looked up by the format channel, so "C3A" gets the group of "C2". The format name found is
    // not passed on; group, printer and tray are.
    def.KDVECIdentificaFormatLLista(th, canalFormat, false, grup, format, impressora, safata);
    const QString programa2 = ExisteixGLOB() ? GLOB().Programa2() : L("KD");
    o.fPosaValorOpcio(L("GrupoFormatos"), programa2 + grup);
    if (impressora != 0)
        o.fPosaValorOpcio(L("{NumeroImpresoraDefUsu}"), impressora);
    if (safata != 0)
        o.fPosaValorOpcio(L("{NumeroBandeja}"), safata);
    if (th != nullptr && IdiomesActius(th)) {
        const int idioma = d.Venda ? ValorEnter(th, L("SELECT C_IDIOMA FROM KDCLI WHERE C_NUMERO=:N"), L("N"), part)
                                   : ValorEnter(th, L("SELECT P_IDIOMA FROM KDPRO WHERE P_NUMERO=:N"), L("N"), part);
        if (idioma > 0)
            o.fPosaValorOpcio(L("{NumeroIdioma}"), idioma);
    }
    o.fPosaValorOpcio(L("Color"), d.Venda ? 358917 : 234);
    o.fPosaValorOpcio(L("TituloClienteoProveedor"),
                      d.Venda ? TextIdiomaOReserva(39940, L("Cliente")) : TextIdiomaOReserva(39942, L("Proveedor")));
    o.fPosaValorOpcio(L("NumeroClienteProveedor"), d.Client.trimmed());
    o.fPosaValorOpcio(L("DescripcionClienteProveedor"), d.NomClient.trimmed());
    if (canal == u"C3A") {
        o.fPosaValorOpcio(L("TituloTipoDocumento"), TextIdiomaOReserva(39207, L("Albaranes de la factura")));
        o.fPosaValorOpcio(L("{GeneradorSinPreview}"), L("S"));
    } else {
        o.fPosaValorOpcio(L("TituloTipoDocumento"), d.TitolTipus.trimmed());
    }
    o.fPosaValorOpcio(L("TituloCompraoVenta"), d.TitolCompraVenda);
    o.fPosaValorOpcio(L("CaptionVentana"), d.Caption);
    // Must stay last: an option of the caller with the same key has to override the value worked
    // out above.
    for (int i = 0; i < parOpcions.Count(); ++i) {
        const tZ72Opcio op = parOpcions.fGetOpcio(i);
        o.fPosaValorOpcio(op.Clau, op.Valor);
    }
    return o;
}

int ImprimeixDocumentFinestra(const tDocumentFinestra& d, const tZ72Opcions& parOpcions)
{
    tZ72DadesDeThread* th = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    return MostraImpressioDocument(OpcionsImpressio(th, d, parOpcions), d.Venda ? 21056 : 21051, 34200);
}

}  // namespace kdimpressiofinestra
