/*
 * Asks for the bank details, norm, date, file name and folder of a remittance, builds it and
 * writes its SEPA file. The answers are stored under the remittance code and offered again when
 * the same code is opened or chosen. A run whose accounts are all correct is written at once;
 * otherwise a second dialog lists the faulty ones and can still write the file. That dialog
 * reaches the run through file-level variables, which are set just before it opens and point to a
 * local object of the first dialog's run.
 */
#include "KD.Informes.Cobraments.KDCBGR.h"

#include "KD.Informes.Cobraments.KDCBGR_B.h"
#include "KD.Informes.Cobraments.h"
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
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Text.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Serves both as the operation number given to MostraLlistat and as the text id of the window and
// message titles.
constexpr int kOperacio = 48750;
constexpr int kAjuda = 5850;
constexpr TColor kVerd = 358917;

// The answers saved and restored for a remittance. The names must match those under which the
// dialog's answers are read, or a value is silently lost between runs.
const QStringList kRespostes{QStringLiteral("Numero_Remesa"),  QStringLiteral("Descripcion_Banco"), QStringLiteral("IBAN_Banco"),
                             QStringLiteral("BIC_Banco"),      QStringLiteral("Sufijo_Cliente"),    QStringLiteral("Agrupar_Recibos"),
                             QStringLiteral("Norma_Cargos"),   QStringLiteral("Norma_Abonos"),      QStringLiteral("Fecha_Abono"),
                             QStringLiteral("Nombre_Archivo"), QStringLiteral("Carpeta_Destino")};

// The run whose faulty accounts the second dialog shows, and its file.
tKDRemesaSepa* gRemesaEnCurs = nullptr;
// These accompany the run pointer, so that the second dialog writes to the same path and reports
// the same format as the first one would have.
QString gFitxerEnCurs;
QString gFormatEnCurs;

// A text counts as untranslated when it is empty or is just its own id, as "48750" for 48750; then
// the default is used. Defaults are read as UTF-8 because they contain accented letters.
QString Tx(int parId, const char* parDefecte)
{
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}
// Reads its argument as Latin-1, so it suits plain ASCII option names and values; accented texts
// go through Tx.
QString L(const char* t) { return QString::fromLatin1(t); }
QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(L(nom)).toString(); }

// A radio group's answer as its item index (-1 none).
int Index(const tZ72Opcions& o, const char* nom)
{
    // A blank or non-numeric answer fails the conversion and gives -1, the same value a group with
    // nothing selected has.
    const QVariant v = o.fBuscaValorOpcio(L(nom));
    bool ok = false;
    const int i = v.toString().trimmed().toInt(&ok);
    return ok ? i : -1;
}

// The first piece is the title and the rest are the items in value order 0 to 3. Translations must
// keep that order and number, since the code treats 2 and 3 as the FSDD norms.
QString TextNormaCarrecs() { return Tx(48755, "Norma de cargos$CORE (SEPA adeudos)$B2B (SEPA empresas)$CORE (FSDD)$B2B (FSDD)"); }
QString TextNormaAbonaments() { return Tx(48760, "Norma de abonos$SEPA transferencias"); }

// The caption of the item with that value in a "title$item$..." text, without "&".
QString Caption(const QString& parText, int parIndex)
{
    // The + 1 skips the title: index 1 of the charges text is its third piece, "B2B (SEPA
    // empresas)".
    return parText.section(u'$', parIndex + 1, parIndex + 1).remove(u'&');
}

void Missatge(const QString& parText, int parTipus, int parTitol)
{
    // The progress window is hidden first so that it does not stay up behind the message.
    AmagaFinestraOperacioEnProces();
    MostraMissatge(parText, parTipus, mbOK, 0, Tx(parTitol, parTitol == 48150 ? "Aviso" : "Grabación de remesas"), bdAceptar);
}

// The summary of a written file, or why none was written.
void MostraResultat(tKDRemesaSepa& r, const QString& parFitxer, const QString& parFormat)
{
    // Shared by the direct path and the faulty accounts dialog. The four values go to a single arg
    // call, which replaces them in one pass, so a "%2" inside the file path is not taken for a
    // placeholder.
    if (GravaFitxerRemesaSepa(r, parFitxer)) {
        const QString text = (r.EsCarrec() ? Tx(48767, "Se ha generado el fichero %1 (%2) con %3 recibos por un total de %4 euros.")
                                           : Tx(48768, "Se ha generado el fichero %1 (%2) con %3 abonos por un total de %4 euros."))
                                 .arg(QDir::toNativeSeparators(parFitxer), parFormat, QString::number(r.NumTransaccions()),
                                      ImportSepa(r.Total()));
        Missatge(text, mtInformation, kOperacio);
    } else if (r.IdError == IdRemesaSenseTransaccions) {
        // Having nothing to write is reported as information; every other failure shows the reason
        // left in the remittance as an error.
        Missatge(Tx(48766, "La remesa no tiene ningún recibo que grabar: no se ha generado el fichero."), mtInformation, kOperacio);
    } else {
        Missatge(r.Error, mtError, kOperacio);
    }
}

tZ72DialegDefObjecteFormulari Q(tZ72DialegDefTipusObjecte parTipus, const char* parNom, const QString& parText)
{
    return kdtercers::PreguntaRemesa(parTipus, parNom, parText, kAjuda);
}

}  // namespace

// --- Stored answers ---------------------------------------------------------------------------

QString IdentificadorRespostesRemesa(const QString& parRemesa)
{
    // The code is cut to two characters and padded with zeros: "7" gives IDDLG_KDCBGR07, and a
    // blank code gives IDDLG_KDCBGR00. Changing this format would orphan the answers already
    // stored.
    return QStringLiteral("IDDLG_KDCBGR") + parRemesa.trimmed().left(2).rightJustified(2, u'0');
}

void GravaRespostesRemesa(const tZ72Opcions& parRespostes)
{
    // Saving and loading must use the same identifier and the same list of names, so both go
    // through IdentificadorRespostesRemesa and kRespostes.
    kdtercers::GravaRespostesRemesa(IdentificadorRespostesRemesa(Opcio(parRespostes, "Numero_Remesa")), kRespostes, parRespostes);
}

tZ72Opcions CarregaRespostesRemesa(const QString& parRemesa)
{
    return kdtercers::CarregaRespostesRemesa(IdentificadorRespostesRemesa(parRemesa), kRespostes);
}

// --- The remittance file dialog ------------------------------------------------------------------

TKDCBGRF::TKDCBGRF(QObject* aOwner) : tZ72LISRDef(aOwner) {}

tZ72LisrDefArrayObjecteFormulari TKDCBGRF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    // Without constant options there is no initial remittance, so the questions show their plain
    // defaults.
    return DefineixPreguntes(parThread, tZ72Opcions());
}

tZ72LisrDefArrayObjecteFormulari TKDCBGRF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions& parOpcionsConstants)
{
    // Opened for a remittance: its code, and its bank's stored answers in place of the defaults.
    const QString inicial = Opcio(parOpcionsConstants, "RemesaInicial").trimmed();
    // With no initial code the stored answers are not looked up at all; an empty set makes every
    // question below fall back to its default.
    const tZ72Opcions guardades = inicial.isEmpty() ? tZ72Opcions() : CarregaRespostesRemesa(inicial);
    auto g = [&](const char* nom, const QVariant& parDefecte) {
        return kdtercers::RespostaGuardadaRemesa(guardades, nom, parDefecte);
    };
    tZ72LisrDefArrayObjecteFormulari r;
    kdtercers::AfegeixCapcaleraRemesa(r, QStringLiteral("KDCBGR01{GrabacionArchivo}{NoRectificable}{NoPautado}{NoIdioma}"),
                                      Tx(kOperacio, "Grabación de remesas"), kVerd);

    kdtercers::AfegeixPreguntesBancRemesa(r,
                                          {.Ajuda = kAjuda, .TipusRemesa = tZ72PregKDRemesesCobraments, .TextRemesa = 48751,
                                           .TextIban = 48752, .TextBic = 48753, .TextSufix = 48754,
                                           .DefecteSufix = "Sufijo del acreedor"},
                                          inicial, guardades);
    auto agrupar = Q(tZ72DialegDefTipusObjecteCheckBox, "Agrupar_Recibos", Tx(48765, "Agrupar los recibos de un cliente"));
    agrupar.CheckBoxValorPredefinitNoChecked = Opcio(guardades, "Agrupar_Recibos") == QLatin1String("S");
    agrupar.ValorsResultatChecked_NoChecked = QStringLiteral("S$N");
    // Grouping applies to charges only, so the box is disabled while no charge norm is selected.
    agrupar.FormulaEnabled = QStringLiteral("(Norma_Cargos.ItemIndex<>-1)");
    r << agrupar;
    auto carrecs = Q(tZ72DialegDefTipusObjecteRadioGroup, "Norma_Cargos", TextNormaCarrecs());
    carrecs.NumeroColumnes = 2;
    carrecs.ValorsResultatRadiooCombo = QStringLiteral("0$1$2$3");
    carrecs.ItemIndexPredefinitRadiooCombo = g("Norma_Cargos", 0).toInt();
    // The two norm groups exclude each other: choosing an item in one sets the other to -1, here
    // and in the matching formula of Norma_Abonos.
    carrecs.FormulaCanvi = QStringLiteral("Norma_Abonos=-1");
    carrecs.TeValidacioEspecial = true;
    r << carrecs;
    auto abonaments = Q(tZ72DialegDefTipusObjecteRadioGroup, "Norma_Abonos", TextNormaAbonaments());
    abonaments.NumeroColumnes = 1;
    abonaments.ValorsResultatRadiooCombo = QStringLiteral("0");
    abonaments.ItemIndexPredefinitRadiooCombo = g("Norma_Abonos", -1).toInt();
    abonaments.FormulaCanvi = QStringLiteral("Norma_Cargos=-1");
    abonaments.TeValidacioEspecial = true;
    r << abonaments;
    auto data = Q(tZ72DialegDefTipusObjecteEdit, "Fecha_Abono", Tx(48762, "Fecha de cargo"));
    data.TipusEdit = tData;
    data.Longitud = 8;
    // Blank has to be accepted because the FSDD norms start without a date.
    data.AdmetBuit = true;
    const int normaInicial = g("Norma_Cargos", 0).toInt();
    // Norms 2 and 3 open with an empty date and the others with the work date.
    // NotificacioCanviPregunta applies the same rule when the norm changes, so the two must be
    // kept in step.
    data.ValorPredefinit = normaInicial == 2 || normaInicial == 3 ? QString() : FormataDataCurta(kdtercers::DataTreballRemesa());
    r << data;
    auto fitxer = Q(tZ72DialegDefTipusObjecteEdit, "Nombre_Archivo", Tx(48763, "Nombre del fichero"));
    fitxer.Longitud = 8;
    fitxer.LongitudMaxima = 8;
    fitxer.ValorPredefinit = g("Nombre_Archivo", QStringLiteral("RECIBO"));
    r << fitxer;
    auto carpeta = Q(tZ72DialegDefTipusObjecteTreeCarpetes, "Carpeta_Destino", Tx(48764, "Carpeta de destino"));
    const QString carpetaGuardada = Opcio(guardades, "Carpeta_Destino").trimmed();
    // The folder question is a tree, so a stored folder is put under the tree's drives node;
    // ExecutaDocumentSenseOpEnPro passes the answer through CarpetaRemesa to get a plain folder
    // again.
    carpeta.ValorPredefinit = carpetaGuardada.isEmpty() ? kdtercers::CarpetaRemesaPredefinida() : QStringLiteral("DESKTOP\\DRIVES\\") + kdtercers::CarpetaRemesa(carpetaGuardada, false);
    r << carpeta;
    auto c1 = Q(tZ72DialegDefTipusObjecteValorConstant, "Titulos_Cargos", {});
    // Carries the title and captions together with the item values after the "|"; the values must
    // match those of the Norma_Cargos group above.
    c1.ValorPredefinit = TextNormaCarrecs() + QStringLiteral("|0$1$2$3");
    r << c1;
    auto c2 = Q(tZ72DialegDefTipusObjecteValorConstant, "Titulos_Abonos", {});
    c2.ValorPredefinit = TextNormaAbonaments() + QStringLiteral("|0");
    r << c2;
    return r;
}

bool TKDCBGRF::NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                        tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes)
{
    // The base class goes first and can reject the change, in which case nothing is added to
    // parCanvis.
    if (!tZ72LISRDef::NotificacioCanviPregunta(parControl, parThread, parMissatge, parCanvis, parRespostes))
        return false;
    if (!parControl)
        return true;
    // The control's name, compared without regard to case, selects the branch. The bank account
    // branch has an empty body because its condition already receives parCanvis and does the work.
    const QString nom = parControl->objectName();
    auto es = [&](const char* n) { return nom.compare(L(n), Qt::CaseInsensitive) == 0; };
    if (es("Numero_Remesa")) {
        // Choosing another remittance brings in the answers stored for it, replacing what is on
        // screen.
        const tZ72Opcions guardades = CarregaRespostesRemesa(Opcio(parRespostes, "Numero_Remesa"));
        for (const tZ72Opcio& o : guardades.fOpcions) {
            // The stored date belongs to an earlier run, and the number is the very answer that
            // triggered this change, so neither is put back.
            if (o.Clau == QLatin1String("Fecha_Abono") || o.Clau == QLatin1String("Numero_Remesa"))
                continue;
            // The check box is stored as "S" or "N" but is set on screen with "true" or "false".
            // The norms likewise need an index, with a blank stored value meaning -1, nothing
            // selected.
            if (o.Clau == QLatin1String("Agrupar_Recibos"))
                parCanvis.fPosaValorOpcio(o.Clau, o.Valor.toString() == QLatin1String("S") ? L("true") : L("false"));
            else if (o.Clau == QLatin1String("Norma_Cargos") || o.Clau == QLatin1String("Norma_Abonos"))
                parCanvis.fPosaValorOpcio(o.Clau, o.Valor.toString().trimmed().isEmpty() ? -1 : o.Valor.toInt());
            else
                parCanvis.fPosaValorOpcio(o.Clau, o.Valor);
        }
    } else if (kdtercers::BICDeIBANRemesa(nom, parRespostes, parCanvis)) {
    } else if (es("Norma_Abonos")) {
        // Credits always need a date, so one left blank by an FSDD norm is filled with the work
        // date again.
        parCanvis.fPosaValorOpcio(L("Fecha_Abono"), FormataDataCurta(kdtercers::DataTreballRemesa()));
    } else if (es("Norma_Cargos")) {
        const int n = Index(parRespostes, "Norma_Cargos");
        parCanvis.fPosaValorOpcio(L("Fecha_Abono"), n == 2 || n == 3 ? QString() : FormataDataCurta(kdtercers::DataTreballRemesa()));
    }
    return true;
}

void TKDCBGRF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions, tZ72Printer*, QIODevice*,
                                           dal::Connection*, QPainter*)
{
    // The file is written only by the dialog's write-file action, once per run; the screen has
    // nothing to show but how to get the file.
    if (parDesti != tZ72DestiLlistaExporta) {
        Missatge(Tx(48757, "Pulse Grabar para generar el fichero de la remesa."), mtInformation, kOperacio);
        return;
    }
    // Set further down once the remittance has been built, even if the build failed, so a repeated
    // call with the same options neither builds nor writes again. The returns before that point
    // leave it unset, so the user can correct the answers and retry.
    if (Opcio(parOpcions, "FitxerCreat") == QLatin1String("S"))
        return;
    parOpcions.fPosaValorOpcio(L("generador"), L("1"));
    tKDParametresRemesaSepa p;
    p.Remesa = Opcio(parOpcions, "Numero_Remesa").trimmed();
    p.IBAN = Opcio(parOpcions, "IBAN_Banco").trimmed();
    p.BIC = Opcio(parOpcions, "BIC_Banco").trimmed();
    p.Sufix = Opcio(parOpcions, "Sufijo_Cliente").trimmed();
    p.Agrupar = Opcio(parOpcions, "Agrupar_Recibos") == QLatin1String("S");
    p.NormaCarrecs = Index(parOpcions, "Norma_Cargos");
    p.NormaAbonaments = Index(parOpcions, "Norma_Abonos");
    p.DataAbonament = DataDeResposta(parOpcions.fBuscaValorOpcio(L("Fecha_Abono")));
    // A valid charge norm takes precedence here: with charges 1 and credits 0 the run is reported
    // as charges. Without one, the only accepted credit norm is 0.
    const bool carrecs = p.NormaCarrecs >= 0 && p.NormaCarrecs <= 3;
    if (!carrecs && p.NormaAbonaments != 0) {
        Missatge(Tx(48756, "Elija una norma de cargos o de abonos."), mtInformation, kOperacio);
        return;
    }
    const QString format = carrecs ? Caption(TextNormaCarrecs(), p.NormaCarrecs) : TextNormaAbonaments().section(u'$', 0, 0);
    // Saved once a norm is known but before the folder is checked and the remittance built, so the
    // answers survive a run that ends without a file.
    GravaRespostesRemesa(parOpcions);
    const QString carpeta = kdtercers::CarpetaRemesa(Opcio(parOpcions, "Carpeta_Destino"), false);
    const QString fitxer = NomFitxerRemesaSepa(carpeta, Opcio(parOpcions, "Nombre_Archivo"));
    const QFileInfo info(carpeta);
    // The name is a file name only: never a path that leaves the chosen folder.
    if (!NomFitxerRemesaValid(Opcio(parOpcions, "Nombre_Archivo")) || !info.isDir() || !info.isWritable()) {
        Missatge(Tx(48771, "No se puede crear el fichero %1.").arg(QDir::toNativeSeparators(fitxer)), mtError, kOperacio);
        return;
    }
    tKDRemesaSepa r = ConstrueixRemesaSepa(p);
    parOpcions.fPosaValorOpcio(L("FitxerCreat"), L("S"));
    // The build errors are separated before the accounts are considered: a missing company tax id
    // and a read failure have their own texts, and any other non-zero code shows the reason given
    // by the build.
    if (r.IdError == IdRemesaSenseNifEmpresa) {
        Missatge(Tx(48769, "Falta el NIF de la empresa: complételo en los datos de la empresa."), mtError, 48150);
        return;
    }
    if (r.IdError == IdRemesaErrorLectura) {
        Missatge(Tx(48772, "Error al leer los recibos de la remesa: no se ha generado el fichero.") + QStringLiteral("\n") + r.Error,
                 mtError, kOperacio);
        return;
    }
    if (r.IdError != 0) {
        Missatge(r.Error, mtError, kOperacio);
        return;
    }
    if (r.ComptesCorrectes) {
        MostraResultat(r, fitxer, format);
        return;
    }
    // Some account is wrong: the list of them first, or the file written anyway from there.
    AmagaFinestraOperacioEnProces();
    // The pointer refers to a local variable, so it is valid only while MostraLlistat below is
    // running and must be cleared before this method returns. The list therefore has to finish
    // inside that call.
    gRemesaEnCurs = &r;
    gFitxerEnCurs = fitxer;
    gFormatEnCurs = format;
    tZ72Opcions o;
    o.fPosaValorOpcio(L("CaptionVentana"), Tx(49500, "Cuentas erróneas en la remesa"));
    o.fPosaValorOpcio(L("MostrarLlistat"), L("S"));
    o.fPosaValorOpcio(L("Nombre_Archivo"), fitxer);
    o.fPosaValorOpcio(L("Norma_Cargos"), p.NormaCarrecs);
    o.fPosaValorOpcio(L("Norma_Abonos"), p.NormaAbonaments);
    // The format caption is passed for charges only; a credits run opens the list without that
    // option.
    if (carrecs)
        o.fPosaValorOpcio(L("Format"), format);
    MostraLlistat(ClasseLlista<TKDCBGRVF>(), kOperacio, kAjuda, o);
    gRemesaEnCurs = nullptr;
    gFitxerEnCurs.clear();
}

// --- Faulty accounts ------------------------------------------------------------------------------

namespace {

// The four text ids and the four default texts go in the same order, one default for each id.
const kdtercers::tKDComptesErronisRemesa kComptesErronis{
    "KDCBGR01",
    kAjuda,
    49500,
    "Cuentas erróneas en la remesa",
    {49501, 49502, 49503, 49504},
    {"Algunos recibos de la remesa tienen el IBAN o el BIC\nincorrectos o sin informar.",
     "Con Pantalla verá la lista de las cuentas incorrectas,\npara corregirlas antes de grabar el fichero.",
     "Con Grabar se genera el fichero igualmente.", "Una cuenta que el banco no puede aceptar impide generarlo."}};

}  // namespace

TKDCBGRVF::TKDCBGRVF(QObject* aOwner) : kdtercers::tKDComptesErronisRemesaF(aOwner, kComptesErronis) {}

dal::Connection* TKDCBGRVF::ConnexioEnCurs() const
{
    // The list uses the connection the remittance itself holds. It is null when no run is in
    // progress or the run has no connection.
    return gRemesaEnCurs && gRemesaEnCurs->Connexio ? &gRemesaEnCurs->Connexio->Connection() : nullptr;
}

void TKDCBGRVF::GravaEnCurs()
{
    // Writes the remittance already built, without reading the receipts again, so accounts
    // corrected since then are not picked up. Outside a run it does nothing.
    if (gRemesaEnCurs)
        MostraResultat(*gRemesaEnCurs, gFitxerEnCurs, gFormatEnCurs);
}

int MostraFitxerRemesa(const QString& parRemesa)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(L("CaptionVentana"), Tx(kOperacio, "Grabación de remesas"));
    // The option is set only for a real code; without it the dialog opens with no remittance
    // chosen and with default answers.
    if (!parRemesa.trimmed().isEmpty())
        o.fPosaValorOpcio(L("RemesaInicial"), parRemesa.trimmed());
    return MostraLlistat(ClasseLlista<TKDCBGRF>(), kOperacio, kAjuda, o);
}

void MostraGrupInformesCobraments()
{
    // The class is registered before the reports window opens, so that it is already known when
    // the window is shown.
    RegistraClasseLlista(ClasseLlista<TKDCBGRF>());
    MostraInformesCobraments();
}
