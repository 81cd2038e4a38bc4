/*
 * Asks which format a commercial document should be printed with, then passes the answer to the
 * shared print run. The question form is built from the caller's options, and its format combo
 * carries parallel lists of names, codes and formulas. The chosen code comes back in the option
 * Formato, is checked, and is turned into the forced format name that the base class run receives.
 * The entry point registers the listing class and installs the print dialog hook before it shows
 * the form.
 */
#include "KD.Informes.CompresVendes.KDVEFX.h"

#include "KD.Defs.FormatsImpressio.h"
#include "Llistats.Dialegs.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
QString Tx(int id, const char* reserva) { return TextIdiomaOReserva(id, QString::fromUtf8(reserva)); }
// A missing option, a null value and a blank text all come back as an empty string, so callers
// cannot tell them apart.
QString Opcio(const tZ72Opcions& o, const char* nom)
{
    const QVariant v = o.fBuscaValorOpcio(L(nom));
    return v.isNull() || EsVariantNull(v) ? QString() : v.toString().trimmed();
}
using Pregunta = tZ72DialegDefObjecteFormulari;

}  // namespace

namespace kdvefx {

// The number to show wins over the internal one unless it is blank. Channel C3A with series B and
// number 125 gives B/125; a channel starting with neither C3 nor P3 gives just 125.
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

// Needs a letter M or F and at least one more character, so a bare combo position such as 0, or a
// lone M, is refused.
bool EsCodiFormat(const QString& parCodi)
{
    const QString c = parCodi.trimmed();
    return c.size() > 1 && (c.startsWith(u'M', Qt::CaseInsensitive) || c.startsWith(u'F', Qt::CaseInsensitive));
}

// The group's letters are its third to sixth characters; a shorter group gives an empty list. For
// letters ABCD the default candidate is MABCD01, looked up as master KDABCD01, and candidates
// without a stored master are dropped.
QStringList MastersDelGrup(const QString& parGrup, const QString& parEleccioUsuari)
{
    const QString lletres = parGrup.trimmed().mid(2, 4).toUpper();
    if (lletres.size() != 4)
        return {};
    QStringList candidats;
    const QString usuari = parEleccioUsuari.trimmed().toUpper();
    // A user choice that belongs to another group is ignored. A valid one goes first, so it
    // becomes the preselected entry.
    if (usuari.startsWith(u'M') && usuari.mid(1, 4) == lletres)
        candidats << usuari;
    candidats << u'M' + lletres + L("01");
    // The user's choice may itself be number 01, which would otherwise be listed twice.
    candidats.removeDuplicates();
    QStringList r;
    for (const QString& codi : candidats) {
        QByteArray contingut;
        if (DonaLlistatMaster(L("KD") + codi.mid(1), contingut))
            r << codi;
    }
    return r;
}

// An F code passes unchanged. An M code loses its letter and gains the program prefix: MABCD01
// with program KD becomes KD_FMT_ABCD01.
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
    // Only an exact S disables the preview; a missing option leaves it allowed.
    const bool previewPermes = Opcio(c, "{GeneradorSinPreview}") != u"S";
    const bool emailPermes = Opcio(c, "canal") != u"C3A";
    ComposaNomFormat(Opcio(c, "GrupoFormatos"), noms, codis, triat, formules, parThread, previewPermes, emailPermes);
    if (codis.isEmpty()) {
        // Masters without a description in the text catalogue are not listed; the group's own
        // master (the user's choice, then number 01) is what the run prints, so it is offered.
        const QString grup = Opcio(c, "GrupoFormatos");
        // Without a thread there is no user choice to read, so only master 01 can be offered.
        const QString usuari =
            parThread != nullptr ? parThread->ValorUSU(L("U_FMT") + grup.mid(2, 4)).toString() : QString();
        QStringList n, f;
        const QStringList masters = kdvefx::MastersDelGrup(grup, usuari);
        for (int i = 0; i < masters.size(); ++i) {
            n << L("Master KD") + masters[i].mid(1);
            // The index in the condition must match the entry's position in the combo, as in
            // (Formato.ItemIndex=0)$KDABCD01 for the first master. Names, codes and formulas must
            // therefore keep the same order.
            QString opcio = QStringLiteral("(Formato.ItemIndex=%1)$KD").arg(i) + masters[i].mid(1);
            if (!previewPermes)
                opcio += L("{SinPreview}");
            if (!emailPermes)
                opcio += L("{NoEMail}");
            f << opcio + L("{NoRectificable}{NoMembrete}{NoPautado}");
        }
        // Names and codes are joined with a dollar sign, but formulas need another separator
        // because each one already contains a dollar sign.
        noms = n.join(u'$');
        codis = masters.join(u'$');
        formules = f.join(u'#');
        triat = masters.isEmpty() ? -1 : 0;
    }
    Pregunta formato;
    formato.Tipus = tZ72DialegDefTipusObjecteCombo;
    formato.Name = L("Formato");
    formato.TexteLabelSenseTag = Tx(40102, "Formato") + u'$' + noms;
    formato.ValorsResultatRadiooCombo = codis;
    // The chosen index can be -1 when nothing was preselected; the combo then starts at its first
    // entry.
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
    // An empty choice answers its bare position, which names no format.
    if (!kdvefx::EsCodiFormat(Opcio(o, "Formato"))) {
        // Set before returning without calling the base run, so the options record that nothing
        // was printed.
        o.fPosaValorOpcio(L("{Listado_No_Ha_Impreso}"), L("S"));
        MostraMissatge(kdvefx::TextSenseFormats(Opcio(o, "GrupoFormatos")), mtWarning, mbOK, 0, DonaNomPrograma(), bdAceptar);
        return;
    }
    // Position -1 stands for no forced tray when there is no printer.
    o.fPosaValorOpcio(L("BandejaForzado"), p != nullptr ? p->GetPaperBinNumeroPosicio() : -1);
    const QString programa2 = ExisteixGLOB() ? GLOB().Programa2() : L("KD");
    o.fPosaValorOpcio(L("FormatoForzado"), kdvefx::FormatForcat(Opcio(o, "Formato"), programa2));
    // The caller's names of the document become those of the print run.
    if (!o.ExisteixOpcio(L("canal")) || Opcio(o, "canal").isEmpty())
        o.fPosaValorOpcio(L("canal"), Opcio(o, "Canal"));
    // Unlike canal, which keeps a value already present, the series and number are written on
    // every run.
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

// The hook is static and shared by every print run. One that is already installed is kept, so
// repeated calls are harmless.
void InstallaDialegImpressioDocuments()
{
    if (tKDVECLImpressio::OnDialegImpressio)
        return;
    // Returning false on cancel leaves copies and range as they came in. On acceptance an empty
    // range means all pages, and copies are at least 1.
    tKDVECLImpressio::OnDialegImpressio = [](tZ72Printer& parImpressora, int& parCopies, QString& parRang) {
        // The framework's print dialog on the printer, pages 1 to 1,000,000.
        int desde = 1, fins = 1;
        // A range of 3-7 opens the dialog with pages 3 and 7; text without a hyphen leaves both at
        // 1.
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
