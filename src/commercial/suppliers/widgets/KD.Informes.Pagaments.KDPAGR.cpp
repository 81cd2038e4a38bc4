/*
 * Asks for the bank data of a remittance of supplier payments, builds the transfers and writes
 * their file. DefineixPreguntes proposes the answers stored for the bank, NotificacioCanviPregunta
 * refreshes them when another remittance is chosen, and ExecutaDocumentSenseOpEnPro checks,
 * stores, builds and writes. When some account is wrong, the built run passes to the list
 * TKDPAGRVF through two file-level variables, which are set only while that list is being shown.
 * Both routes write through GravaIInforma, so the user gets the same summary either way.
 */
#include "KD.Informes.Pagaments.KDPAGR.h"

#include "KD.Informes.Pagaments.KDPAGR_B.h"
#include "KD.Informes.Cobraments.KDCBGR_B.h"
#include "Llistats.Dialegs.h"
#include "KD.Tercers.Remeses.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Util.Bank.h"
#include "Z72.Util.DataResposta.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Text.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>

namespace {

constexpr int kOperacio = 48150;
constexpr int kAjuda = 5760;
constexpr int kColor = 234;

// The answers stored per bank; the names must match those of the questions. Fecha_Emision is left
// out, so the date starts from the working date and not from an earlier run.
const QStringList kRespostes{QStringLiteral("Numero_Remesa"),  QStringLiteral("Descripcion_Banco"), QStringLiteral("IBAN_Banco"),
                             QStringLiteral("BIC_Banco"),      QStringLiteral("Sufijo_Cliente"),    QStringLiteral("Nombre_Archivo"),
                             QStringLiteral("Carpeta_Destino")};

// The run whose faulty accounts the review list shows, and its file.
tKDRemesaPagaments* gRemesaEnCurs = nullptr;
QString gFitxerEnCurs;

// Default texts are read as UTF-8 for their accents, whereas L is for plain option names and
// codes.
QString Tx(int parId, const char* parDefecte) { return TextIdiomaOReserva(parId, QString::fromUtf8(parDefecte)); }
QString L(const char* t) { return QString::fromLatin1(t); }
QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(L(nom)).toString(); }

void Missatge(const QString& parText, int parTipus, int parTitol = kOperacio)
{
    // The in-progress window is taken down while the box waits for an answer and is put back
    // afterwards.
    AmagaFinestraOperacioEnProces();
    MostraMissatge(parText, parTipus, mbOK, 0, Tx(parTitol, parTitol == 800 ? "Aviso" : "Fichero de transferencias"), bdAceptar);
    MostraFinestraOperacioEnProces();
}

// Writes the file of a built run and tells the user how it went.
void GravaIInforma(tKDRemesaPagaments& r, const QString& parFitxer)
{
    // The write must come before the text: callers arrive with IdError at 0, so the codes examined
    // below are those the write leaves in the run.
    const bool gravat = GravaFitxerRemesaPagaments(r, parFitxer);
    const QString text = MissatgeResultatRemesaPagaments(r, QFileInfo(parFitxer).fileName());
    // A run with nothing to transfer is told as information, not as an error, although no file
    // results.
    Missatge(text, gravat || r.IdError == IdPagamentsSenseTransferencies ? mtInformation : mtError);
}

tZ72DialegDefObjecteFormulari Q(tZ72DialegDefTipusObjecte parTipus, const char* parNom, const QString& parText)
{
    return kdtercers::PreguntaRemesa(parTipus, parNom, parText, kAjuda);
}

}  // namespace

QString MissatgeResultatRemesaPagaments(const tKDRemesaPagaments& r, const QString& parNomFitxer)
{
    // An IdError without wording of its own shows r.Error as it stands; a file that cannot be
    // created shows both, the detail on a second line.
    QString text;
    if (r.IdError == 0)
        text = Tx(48165, "Se ha generado el fichero %1 con %2 transferencias por un total de %3 euros.")
                   .arg(parNomFitxer, QString::number(r.NumTransferencies()), MonedaATextAmbPunt(r.Total()));
    else if (r.IdError == IdPagamentsSenseTransferencies)
        text = Tx(48164, "La remesa no tiene ninguna transferencia que grabar: no se ha generado el fichero.");
    else if (r.IdError == IdPagamentsFitxerNoCreat)
        text = Tx(48180, "No se puede crear el fichero.") + u'\n' + r.Error;
    else
        text = r.Error;
    // The excluded groups are added whatever the outcome, so the user learns which receipts were
    // not paid. For example, receipts of 100.00 and -150.00 for one supplier and due date add up
    // to -50.00, which leaves nothing to transfer.
    if (!r.Exclosos.isEmpty()) {
        text += u'\n' + Tx(48166, "Sin transferencia (la suma de sus recibos no es positiva):");
        for (const tKDGrupPagamentExclos& g : r.Exclosos)
            text += QStringLiteral("\n%1 %2, %3: %4")
                        .arg(QString::number(g.Proveidor), g.Nom, g.Venciment.toString(QStringLiteral("dd/MM/yy")),
                             MonedaATextAmbPunt(g.Suma));
    }
    return text;
}

// --- Stored bank settings -----------------------------------------------------------------------

void TKDPAGRF::GravaConfiguracioRemesa(const tZ72Opcions& parRespostes)
{
    // The key comes from the bank part of the remittance code, so remittances of one bank share
    // their settings and the last one stored wins: 0134 replaces what 0112 left.
    kdtercers::GravaRespostesRemesa(IdentificadorConfiguracioRemesaPagaments(Opcio(parRespostes, "Numero_Remesa")), kRespostes,
                                    parRespostes);
}

tZ72Opcions TKDPAGRF::CarregaConfiguracioRemesa(const QString& parRemesa)
{
    // Must use the same identifier and the same list of names as the storing method, or the
    // settings would not be found again.
    return kdtercers::CarregaRespostesRemesa(IdentificadorConfiguracioRemesaPagaments(parRemesa), kRespostes);
}

// --- The file dialog ---------------------------------------------------------------------------------

TKDPAGRF::TKDPAGRF(QObject* aOwner) : tZ72LISRDef(aOwner) {}

tZ72LisrDefArrayObjecteFormulari TKDPAGRF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    // With no options there is no RemesaInicial, so the dialog opens with the general defaults.
    return DefineixPreguntes(parThread, tZ72Opcions());
}

tZ72LisrDefArrayObjecteFormulari TKDPAGRF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions& parOpcionsConstants)
{
    const QString inicial = Opcio(parOpcionsConstants, "RemesaInicial").trimmed();
    // The bank is known only through a remittance code; without one there is nothing to look up
    // and the defaults below apply.
    const tZ72Opcions guardades = inicial.isEmpty() ? tZ72Opcions() : CarregaConfiguracioRemesa(inicial);
    // Gives the stored answer to a question, or the default passed when there is none.
    auto g = [&](const char* nom, const QVariant& parDefecte) {
        return kdtercers::RespostaGuardadaRemesa(guardades, nom, parDefecte);
    };
    tZ72LisrDefArrayObjecteFormulari r;
    kdtercers::AfegeixCapcaleraRemesa(r, L("KDPAGR01{GrabacionArchivo}{SinPreview}{NoRectificable}{NoPautado}{NoIdioma}"),
                                      Tx(kOperacio, "Fichero de transferencias"), kColor);
    kdtercers::AfegeixPreguntesBancRemesa(r,
                                          {.Ajuda = kAjuda, .TipusRemesa = tZ72PregKDRemesesPagaments, .TextRemesa = 48151,
                                           .TextIban = 48160, .TextBic = 48161, .TextSufix = 48152,
                                           .DefecteSufix = "Sufijo del ordenante"},
                                          inicial, guardades);
    auto data = Q(tZ72DialegDefTipusObjecteEdit, "Fecha_Emision", Tx(48156, "Fecha de emisión"));
    data.TipusEdit = tData;
    data.Longitud = 8;
    data.TeValidacioEspecial = true;
    // Proposes the working date, which the user may change; an empty or invalid one is refused on
    // change and again before writing.
    data.ValorPredefinit = FormataDataCurta(kdtercers::DataTreballRemesa());
    r << data;
    auto fitxer = Q(tZ72DialegDefTipusObjecteEdit, "Nombre_Archivo", Tx(48157, "Nombre del fichero"));
    fitxer.Longitud = 8;
    // The name is held to eight characters; the default, with six, fits.
    fitxer.LongitudMaxima = 8;
    fitxer.ValorPredefinit = g("Nombre_Archivo", L("RECIBO"));
    r << fitxer;
    auto carpeta = Q(tZ72DialegDefTipusObjecteTreeCarpetes, "Carpeta_Destino", Tx(48158, "Carpeta de destino"));
    // The folder tree expects its own root before a stored folder: if CarpetaRemesa yields
    // C:\BANCO, the value is DESKTOP\DRIVES\C:\BANCO. The predefined folder is used as it comes.
    // NotificacioCanviPregunta builds the same prefix, so change both together.
    const QString carpetaGuardada = Opcio(guardades, "Carpeta_Destino").trimmed();
    carpeta.ValorPredefinit =
        carpetaGuardada.isEmpty() ? kdtercers::CarpetaRemesaPredefinida() : QStringLiteral("DESKTOP\\DRIVES\\") + kdtercers::CarpetaRemesa(carpetaGuardada, true);
    r << carpeta;
    return r;
}

bool TKDPAGRF::NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                        tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes)
{
    if (!tZ72LISRDef::NotificacioCanviPregunta(parControl, parThread, parMissatge, parCanvis, parRespostes))
        return false;
    if (!parControl)
        return true;
    const QString nom = parControl->objectName();
    auto es = [&](const char* n) { return nom.compare(L(n), Qt::CaseInsensitive) == 0; };
    // Only one branch runs per change. The middle one has an empty body because BICDeIBANRemesa
    // does its work, through parCanvis, while it is being tested.
    if (es("Numero_Remesa")) {
        const tZ72Opcions guardades = CarregaConfiguracioRemesa(Opcio(parRespostes, "Numero_Remesa"));
        // Tells whether the bank has any stored answer. If all are blank, what the user has typed
        // is left alone; if at least one is filled, all are copied, and a stored blank then
        // replaces a typed value.
        bool algun = false;
        for (const tZ72Opcio& o : guardades.fOpcions)
            algun = algun || !o.Valor.toString().trimmed().isEmpty();
        if (algun)
            for (const tZ72Opcio& o : guardades.fOpcions)
                if (o.Clau != QLatin1String("Numero_Remesa"))
                    parCanvis.fPosaValorOpcio(o.Clau, o.Clau == QLatin1String("Carpeta_Destino")
                                                          ? QVariant(QStringLiteral("DESKTOP\\DRIVES\\") + kdtercers::CarpetaRemesa(o.Valor.toString(), true))
                                                          : o.Valor);
    } else if (kdtercers::BICDeIBANRemesa(nom, parRespostes, parCanvis)) {
    } else if (es("Fecha_Emision")) {
        const QString t = Opcio(parRespostes, "Fecha_Emision").trimmed();
        // "0" is refused by its text, whatever date DataDeResposta would make of it.
        if (t.isEmpty() || t == QLatin1String("0") || !DataDeResposta(parRespostes.fBuscaValorOpcio(L("Fecha_Emision"))).isValid()) {
            parMissatge = Tx(48167, "Indique la fecha de emisión.");
            return false;
        }
    }
    return true;
}

void TKDPAGRF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions, tZ72Printer*, QIODevice*,
                                           dal::Connection*, QPainter*)
{
    // The file is written only by the dialog's write-file action, once per run.
    if (parDesti != tZ72DestiLlistaExporta) {
        Missatge(Tx(48169, "Pulse Grabar para generar el fichero de la remesa."), mtInformation);
        return;
    }
    // The mark lives in the options, so a further call with the same options ends here instead of
    // writing the file again.
    if (Opcio(parOpcions, "FitxerCreat") == QLatin1String("S"))
        return;
    tKDParametresPagamentsSepa p;
    p.Remesa = Opcio(parOpcions, "Numero_Remesa").trimmed();
    p.IBAN = Opcio(parOpcions, "IBAN_Banco").trimmed();
    p.BIC = Opcio(parOpcions, "BIC_Banco").trimmed();
    p.Sufix = Opcio(parOpcions, "Sufijo_Cliente").trimmed();
    p.DataEmissio = DataDeResposta(parOpcions.fBuscaValorOpcio(L("Fecha_Emision")));
    const QString textData = Opcio(parOpcions, "Fecha_Emision").trimmed();
    // The date is checked again here, so that writing does not depend on the change notification
    // having run.
    if (!p.DataEmissio.isValid() || textData == QLatin1String("0")) {
        Missatge(Tx(48167, "Indique la fecha de emisión."), mtInformation);
        return;
    }
    // Stored before the folder and name are checked, so the bank answers are kept even when the
    // run stops below.
    GravaConfiguracioRemesa(parOpcions);
    const QString carpeta = kdtercers::CarpetaRemesa(Opcio(parOpcions, "Carpeta_Destino"), true);
    // Only composes the path, which the error message below also shows; nothing is created until
    // the checks have passed.
    const QString fitxer = NomFitxerRemesaSepa(carpeta, Opcio(parOpcions, "Nombre_Archivo"));
    const QFileInfo info(carpeta);
    // The name is a file name only: never a path that leaves the chosen folder.
    const QString nom = Opcio(parOpcions, "Nombre_Archivo").trimmed();
    // A name that is not valid, a folder that does not exist and one that cannot be written to all
    // end in the same message, before any receipt is read.
    if (!NomFitxerRemesaValid(nom) || !info.isDir() || !info.isWritable()) {
        Missatge(Tx(48180, "No se puede crear el fichero.") + u'\n' + QDir::toNativeSeparators(fitxer), mtError);
        return;
    }
    tKDRemesaPagaments r = ConstrueixRemesaPagaments(p);
    // Set once the run is built, whether or not it succeeded. The exits above leave the mark
    // unset, so a wrong date or folder can be corrected and tried again with the same options.
    parOpcions.fPosaValorOpcio(L("FitxerCreat"), L("S"));
    // A missing company tax id is something the user can complete, so it is told as information;
    // the failures below are errors.
    if (r.IdError == IdPagamentsSenseNifEmpresa) {
        Missatge(Tx(48168, "Falta el NIF de la empresa: complételo en los datos de la empresa."), mtInformation);
        return;
    }
    if (r.IdError == IdPagamentsErrorLectura) {
        Missatge(Tx(48159, "Error al leer los recibos de la remesa: no se ha generado el fichero.") + u'\n' + r.Error, mtError);
        return;
    }
    // Past this point the run has no error, which GravaIInforma relies on when it reads IdError
    // after writing.
    if (r.IdError != 0) {
        Missatge(r.Error, mtError);
        return;
    }
    if (r.ComptesCorrectes) {
        GravaIInforma(r, fitxer);
        return;
    }
    // Some account is wrong: the list of them first; the file may still be written from there.
    AmagaFinestraOperacioEnProces();
    // r is local to this method and the pointer only borrows it, so the list must be finished with
    // it when MostraLlistat returns.
    gRemesaEnCurs = &r;
    gFitxerEnCurs = fitxer;
    tZ72Opcions o;
    o.fPosaValorOpcio(L("CaptionVentana"), Tx(49550, "Cuentas erróneas en la remesa"));
    o.fPosaValorOpcio(L("MostrarLlistat"), L("S"));
    o.fPosaValorOpcio(L("Nombre_Archivo"), fitxer);
    MostraLlistat(ClasseLlista<TKDPAGRVF>(), kOperacio, kAjuda, o);
    // Cleared before r goes out of scope; from then on ConnexioEnCurs returns null and GravaEnCurs
    // does nothing.
    gRemesaEnCurs = nullptr;
    gFitxerEnCurs.clear();
}

// --- Faulty accounts ------------------------------------------------------------------------------------

namespace {

// The four text ids pair by position with the four default texts, so both lists must keep the same
// length and order.
const kdtercers::tKDComptesErronisRemesa kComptesErronis{
    "KDPAGR01",
    kAjuda,
    49550,
    "Cuentas erróneas en la remesa",
    {49551, 49552, 49553, 49554},
    {"Algunas transferencias de la remesa tienen el IBAN o el BIC\nincorrectos o sin informar.",
     "Con Pantalla verá la lista de las cuentas incorrectas,\npara corregirlas antes de grabar el fichero.",
     "Con Grabar se genera el fichero igualmente.", "Una cuenta que el banco no puede aceptar impide generarlo."}};

}  // namespace

TKDPAGRVF::TKDPAGRVF(QObject* aOwner) : kdtercers::tKDComptesErronisRemesaF(aOwner, kComptesErronis) {}

dal::Connection* TKDPAGRVF::ConnexioEnCurs() const
{
    // Lends the connection held by the run, so the list reads through the one the run was built
    // with. Null when no run is being shown or the run has no connection; the pointer must not be
    // kept beyond the run.
    return gRemesaEnCurs && gRemesaEnCurs->Connexio ? &gRemesaEnCurs->Connexio->Connection() : nullptr;
}

void TKDPAGRVF::GravaEnCurs()
{
    // Writes the run already built, without reading the receipts again, to the path chosen in the
    // first dialog. Whether the faulty accounts stop the file is decided in the write, and
    // GravaIInforma reports the result.
    if (gRemesaEnCurs)
        GravaIInforma(*gRemesaEnCurs, gFitxerEnCurs);
}
