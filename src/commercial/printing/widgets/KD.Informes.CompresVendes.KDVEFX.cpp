#include "KD.Informes.CompresVendes.KDVEFX.h"

#include "KD.Defs.FormatsImpressio.h"
#include "Llistats.Dialegs.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
QString Tx(int id, const char* reserva) { return TextIdiomaOReserva(id, QString::fromUtf8(reserva)); }
QString Opcio(const tZ72Opcions& o, const char* nom)
{
    const QVariant v = o.fBuscaValorOpcio(L(nom));
    return v.isNull() || EsVariantNull(v) ? QString() : v.toString().trimmed();
}
using Pregunta = tZ72DialegDefObjecteFormulari;

}  // namespace

namespace kdvefx {

QString TextNumeroDocument(const QString& parCanal, const QString& parSerie, const QString& parNumeroaMostrar,
                           const QString& parNumero)
{
    const QString c = parCanal.left(2);
    QString t = c == u"C3" || c == u"P3" ? parSerie.trimmed() + u'/' : QString();
    return t + (parNumeroaMostrar.trimmed().isEmpty() ? parNumero.trimmed() : parNumeroaMostrar.trimmed());
}

QString TextSenseFormats(const QString& parGrup)
{
    return L("El grupo de formatos %1 no tiene ningún formato: no se puede imprimir el documento.").arg(parGrup.trimmed());
}

QString FormatForcat(const QString& parCodi, const QString& parPrograma2)
{
    if (parCodi.startsWith(u'F'))
        return parCodi;
    return parCodi.isEmpty() ? QString() : parPrograma2 + L("_FMT_") + parCodi.mid(1);
}

}  // namespace kdvefx

tZ72LisrDefArrayObjecteFormulari TKDVEFXF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    return DefineixPreguntes(parThread, tZ72Opcions());
}

tZ72LisrDefArrayObjecteFormulari TKDVEFXF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& c)
{
    const TColor color = TColor(c.fBuscaValorOpcio(L("Color")).toLongLong());
    tZ72LisrDefArrayObjecteFormulari r;
    Pregunta info;
    info.Tipus = tZ72DialegDefTipusObjecteRectangleAmbInfo;
    info.TexteLabelSenseTag = Opcio(c, "TituloClienteoProveedor") + u' ' +
                              QString::number(TextAEnter(Opcio(c, "NumeroClienteProveedor"))) + u'\r' +
                              Opcio(c, "DescripcionClienteProveedor");
    info.Color = color;
    r << info;
    Pregunta titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.TexteLabelSenseTag = Opcio(c, "TituloTipoDocumento") + u' ' + Opcio(c, "TituloCompraoVenta") + u' ' +
                               kdvefx::TextNumeroDocument(Opcio(c, "canal"), Opcio(c, "Serie"),
                                                          Opcio(c, "NumeroDocumentoaMostrar"), Opcio(c, "NumeroDocumento"));
    titol.Color = color;
    r << titol;
    QString noms, codis, formules;
    int triat = -1;
    ComposaNomFormat(Opcio(c, "GrupoFormatos"), noms, codis, triat, formules, parThread,
                     Opcio(c, "{GeneradorSinPreview}") != u"S", Opcio(c, "canal") != u"C3A");
    Pregunta formato;
    formato.Tipus = tZ72DialegDefTipusObjecteCombo;
    formato.Name = L("Formato");
    formato.TexteLabelSenseTag = Tx(40102, "Formato") + u'$' + noms;
    formato.ValorsResultatRadiooCombo = codis;
    formato.ItemIndexPredefinitRadiooCombo = std::max(0, triat);
    formato.Longitud = 25;
    // Shown even when the group has no format: the run then says so instead of printing nothing.
    r << formato;
    Pregunta nom;
    nom.Tipus = tZ72DialegDefTipusObjecteCalculNomLlistat;
    nom.CalculNomInforme = codis.isEmpty() ? L("{NoRectificable}{NoPautado}") : formules;
    r << nom;
    return r;
}

void TKDVEFXF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s,
                                           dal::Connection* cn, QPainter* cv)
{
    if (Opcio(o, "Formato").isEmpty()) {
        o.fPosaValorOpcio(L("{Listado_No_Ha_Impreso}"), L("S"));
        MostraMissatge(kdvefx::TextSenseFormats(Opcio(o, "GrupoFormatos")), mtWarning, mbOK, 0, DonaNomPrograma(), bdAceptar);
        return;
    }
    o.fPosaValorOpcio(L("BandejaForzado"), p != nullptr ? p->GetPaperBinNumeroPosicio() : -1);
    const QString programa2 = ExisteixGLOB() ? GLOB().Programa2() : L("KD");
    o.fPosaValorOpcio(L("FormatoForzado"), kdvefx::FormatForcat(Opcio(o, "Formato"), programa2));
    // The caller's names of the document become those of the print run.
    if (!o.ExisteixOpcio(L("canal")) || Opcio(o, "canal").isEmpty())
        o.fPosaValorOpcio(L("canal"), Opcio(o, "Canal"));
    o.fPosaValorOpcio(L("serie"), Opcio(o, "Serie"));
    o.fPosaValorOpcio(L("numerodocumento"), TextAEnter(Opcio(o, "NumeroDocumento")));
    tKDVECLImpressio::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

int MostraImpressioDocument(const tZ72Opcions& parOpcions, int parOperacio, int parAjuda)
{
    if (BuscaClasseLlista(L("TKDVEFXF")).EsBuida())
        RegistraClasseLlista(ClasseLlista<TKDVEFXF>());
    InstallaDialegImpressioDocuments();
    return MostraLlistat(ClasseLlista<TKDVEFXF>(), parOperacio, parAjuda, parOpcions);
}

void InstallaDialegImpressioDocuments()
{
    if (tKDVECLImpressio::OnDialegImpressio)
        return;
    tKDVECLImpressio::OnDialegImpressio = [](tZ72Printer& parImpressora, int& parCopies, QString& parRang) {
        // The framework's print dialog on the printer, pages 1 to 1,000,000.
        int desde = 1, fins = 1;
        if (parRang.contains(u'-')) {
            desde = TextAEnter(parRang.section(u'-', 0, 0));
            fins = TextAEnter(parRang.section(u'-', 1, 1));
        }
        TZ72PrintDialog d;
        d.Impressora = &parImpressora;
        d.MinPage = 1;
        d.MaxPage = 1000000;
        d.FromPage = std::max(1, desde);
        d.ToPage = std::max(1, fins);
        d.PrintRange = TZ72PrintDialog::prAllPages;
        d.Options = TZ72PrintDialog::poPageNums;
        if (!d.Execute())
            return false;
        parCopies = std::max(1, d.Copies);
        parRang = d.PrintRange == TZ72PrintDialog::prPageNums ? QString::number(d.FromPage) + u'-' + QString::number(d.ToPage)
                                                              : QString();
        return true;
    };
}
