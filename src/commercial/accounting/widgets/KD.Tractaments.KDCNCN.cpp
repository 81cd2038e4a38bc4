/*
 * Asks what to transfer to accounting, writes the chosen documents to a transfer file and delivers
 * it by mail, through an external complement, to a chosen file or straight into an accounting
 * company. DefineixPreguntes builds the questions, NotificacioCanviPregunta vets the company
 * answer, and ExecutaProces reads the answers back by the same names. The run has a fixed order:
 * settle destination and company, take the lock, generate the file, deliver it, then mark the
 * documents as transferred. A failure before the marking leaves them pending. Missatge returns the
 * user to the questions through p, while DiuResultat reports a finished run.
 */
#include "KD.Tractaments.KDCNCN.h"
#include "Z72.Controls.Complements.h"
#include "Z72.Util.Geometry.h"

#include "KD.Tractaments.KDCNCN.Lliurament.h"
#include "Llistats.Dialegs.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.PregTipus.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.LlistesDef.h"
#include "Z72.Operacions.Comptabilitzacio.Recepcio.Errors.h"
#include "Z72.Operacions.Correspondencia.h"
#include "Z72.Util.Clau.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Marcadors.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace {

// Doubles as the id of the window title's text in MostraTraspasComptabilitat, so a new value
// changes both the operation opened and the caption looked up.
constexpr int kOperacio = 21065;
constexpr int kAjuda = 4700;
constexpr TColor kColorTitol = 0xEA7500;

// Decodes as Latin-1, which suits plain ASCII names, codes and formulas. Accented text has to go
// through Texte, whose default is decoded as UTF-8.
QString L(const char* s) { return QString::fromLatin1(s); }

// A text counts as untranslated when it comes back empty or as its own number. If 29509 yields
// "29509", the default "Fecha límite" is used instead.
QString Texte(int parId, const char* parDefecte)
{
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}

// The caller's own thread data comes first, then the main thread's. The result is null when there
// is no GLOB, so callers test it before use.
tZ72DadesDeThread* Context(tZ72DadesDeThread* parThread)
{
    if (parThread)
        return parThread;
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

// The accounting company that cannot be opened, with the fiscal year tried.
QString TextEmpresaNoOberta(const QString& parEmpresa, const QString& parExercici)
{
    return OmpleMarcadors(Texte(6156, "No se puede abrir la empresa de contabilidad %s del ejercicio %s."),
                          {parEmpresa.trimmed(), parExercici});
}

// A message, and back to the questions on parFocus.
void Missatge(tZ72ParemetresProces& p, const QString& parTexte, const QString& parFocus, int parTitol = 29500)
{
    p.Resultat = rp_ContinuaPreguntes;
    p.DialegTitol = Texte(parTitol, "Traspaso a contabilidad");
    p.DialegDescripcio = parTexte;
    // Plain message by default. A caller that needs an answer sets DialegBotons after this call,
    // as ExecutaProces does with mbYes | mbNo; set before, it would be overwritten here.
    p.DialegBotons = 0;
    p.ControlAEnfocar = parFocus;
}

// Trims the answer, so blanks alone read as empty. The archive password must not be read this way,
// because its blanks count.
QString Opcio(const tZ72Opcions& o, const char* parNom) { return o.fBuscaValorOpcio(L(parNom)).toString().trimmed(); }
bool OpcioSi(const tZ72Opcions& o, const char* parNom)
{
    // A checkbox answer may arrive as a real bool or as text, such as the "S" of the "S$N" pair
    // that Check sets up; both forms are accepted here.
    const QVariant v = o.fBuscaValorOpcio(L(parNom));
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString t = v.toString().trimmed();
    return EsSi(t) || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
QDate OpcioData(const tZ72Opcions& o, const char* parNom)
{
    // An answer that holds no date comes back as an invalid QDate. ExecutaProces relies on that to
    // detect a missing posting date.
    const QVariant v = o.fBuscaValorOpcio(L(parNom));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

// Builds a checkbox whose starting state also decides whether it can be changed: one that starts
// unmarked gets the constant false formula "(1=2)" as its enabled formula. A caller that wants an
// unmarked box the user can tick must replace FormulaEnabled afterwards.
tZ72DialegDefObjecteFormulari Check(const char* parNom, int parText, const char* parDefecte, bool parMarcat, int parAjuda,
                                    bool parVisible = true)
{
    tZ72DialegDefObjecteFormulari c;
    c.Tipus = tZ72DialegDefTipusObjecteCheckBox;
    c.Name = L(parNom);
    c.TexteLabelSenseTag = Texte(parText, parDefecte);
    c.CheckBoxValorPredefinitNoChecked = parMarcat;
    // Values stored for marked and unmarked, in that order; ValorPredefinit below has to use one
    // of the same two letters.
    c.ValorsResultatChecked_NoChecked = L("S$N");
    c.ValorPredefinit = parMarcat ? L("S") : L("N");
    c.FormulaEnabled = parMarcat ? L("(1=1)") : L("(1=2)");
    if (!parVisible)
        c.FormulaVisible = L("(1=2)");
    c.HelpContext = parAjuda;
    return c;
}

// Whether a setting ("S" both, "V" sales, "C" purchases) transfers that side.
bool Costat(const QString& parValor, bool parVendes)
{
    const QString v = parValor.trimmed();
    // With "V" the sales call gives true and the purchases call false; "S" gives true to both. An
    // empty or different value transfers neither side.
    return v == QLatin1String("S") || v == (parVendes ? QLatin1String("V") : QLatin1String("C"));
}

// What the run did, said once it is done.
void DiuResultat(const QString& parText)
{
    // The progress window is hidden first, so it does not stay up beside a message saying that the
    // work is over.
    AmagaFinestraOperacioEnProces();
    MostraMissatge(parText, mtInformation, mbOK, 0, Texte(29500, "Traspaso a contabilidad"), bdAceptar);
}

// For showing to the user: an absolute path with the platform's separators, so on Windows
// "C:/datos/a.TXT" reads "C:\datos\a.TXT".
QString Nadiu(const QString& parFitxer) { return QDir::toNativeSeparators(QFileInfo(parFitxer).absoluteFilePath()); }

// The password of the mailed archive as typed (blanks count).
QString ClauArxiu(const tZ72Opcions& o) { return o.fBuscaValorOpcio(L("ContrasenaArchivo")).toString(); }

// A copy written whole under its final name, or nothing.
bool DesaFitxerSencer(const QString& parOrigen, const QString& parDesti, QString& parError)
{
    QFile origen(parOrigen);
    // QSaveFile writes to a temporary file and puts it under the final name at commit. Leaving
    // before that keeps a file already at parDesti as it was.
    QSaveFile desti(parDesti);
    if (!origen.open(QIODevice::ReadOnly) || !desti.open(QIODevice::WriteOnly)) {
        // The target is not tried when the source fails to open, so an open source means that the
        // target's error is the one to report.
        parError = origen.isOpen() ? desti.errorString() : origen.errorString();
        return false;
    }
    const QByteArray dades = origen.readAll();
    // Commit is reached only after a complete write. On a short write the QSaveFile is destroyed
    // uncommitted and its partial content is discarded.
    if (desti.write(dades) != dades.size() || !desti.commit()) {
        parError = desti.errorString();
        return false;
    }
    return true;
}

// A file removed when the run leaves, whichever way.
struct tEsborraAlSortir {
    QString Fitxer;
    ~tEsborraAlSortir()
    {
        if (!Fitxer.isEmpty())
            QFile::remove(Fitxer);
    }
};

}  // namespace

// Checks a transfer file against the accounting company of the current fiscal year and lists
// the refused entries in a preview; nothing is posted.
static void ComprovaArxiu(tZ72ParemetresProces& p, tZ72DadesDeThread& ctx, const QString& parFitxer, const QString& parEmpresa,
                          const QString& parClau)
{
    dal::Connection jx;
    // The company's database is opened for the fiscal year in use; if that fails, the check stops
    // before the file is looked at and the focus returns to the company question.
    if (!ctx.ObraBDEmpresaDeterminada(L("JX"), ctx.Exercici(), parEmpresa.trimmed(), jx)) {
        Missatge(p, TextEmpresaNoOberta(parEmpresa, ctx.Exercici()), L("NumeroEmpresaDRAVIK"), 6150);
        return;
    }
    // An empty answer stays empty instead of being turned into a path, and goes on as such to
    // ComprovaFitxerCNT.
    QString fitxer = parFitxer.trimmed().isEmpty() ? QString() : LocalPath(parFitxer.trimmed());
    // A mailed archive is read through its password (or, made by older versions, the
    // installation's shared one) into a folder of this run.
    QTemporaryDir extret;
    // fitxer goes in as the archive and comes out as the extracted file. extret is declared
    // outside this block because its folder, and the file in it, must last until ComprovaFitxerCNT
    // has read it. A name ending in .ZQ8 that does not exist skips the extraction.
    if (fitxer.endsWith(QLatin1String(".ZQ8"), Qt::CaseInsensitive) && QFileInfo::exists(fitxer)) {
        QString error;
        if (!extret.isValid() || !ExtreuArxiuZipCNT(fitxer, parClau, extret.path(), fitxer, error)) {
            // An empty error here means that the temporary folder itself could not be made, so its
            // own error text is shown.
            Missatge(p, error.isEmpty() ? extret.errorString() : error, L("ContrasenaArchivo"), 6150);
            return;
        }
    }
    const tZ72ResultatRecepcio r = ComprovaFitxerCNT(fitxer, ctx.Exercici(), jx);
    jx.Close();
    // The refused entries open in a preview on screen before the totals are given, and both can
    // come from one check.
    if (!r.Errors.isEmpty()) {
        tZ72Opcions o = OpcionsErrorsRecepcio(&r.Errors);
        o.fPosaValorOpcio(L("DescripcionDocumento"), Texte(6140, "Errores del traspaso a contabilidad"));
        tZ72DestiLlista desti = tZ72DestiLlistaPantalla;
        tZ72LISRDef::ExecutaDocument(ClasseLlista<tZ72ComptabilitzacioRecepcioErrorsF>(), desti, o);
    }
    // Refused entries are worked out, not counted: 10 read and 8 accepted give 2 refused.
    QString text = QStringLiteral("%1 %2\n%3 %4\n%5 %6")
                       .arg(Texte(29558, "Asientos leídos:"))
                       .arg(r.Assentaments)
                       .arg(Texte(29559, "Asientos correctos:"))
                       .arg(r.Acceptats)
                       .arg(Texte(29560, "Asientos rechazados:"))
                       .arg(r.Assentaments - r.Acceptats);
    if (!r.Missatge.isEmpty())
        text = r.Missatge + L("\n\n") + text;
    // Even a check without errors ends in the questions, with the focus on the file name, so
    // another file can be checked straight away.
    Missatge(p, text, L("ArchivoaComprobar"), 6150);
}

// Posts the file straight into the accounting company (into two fiscal years when its year is
// split), lists the refused or failed entries, marks transferred only the documents whose entries
// were posted, and says what it posted. The work file goes with the run (the caller's).
static void ComptabilitzaDirectament(tZ72ParemetresProces& p, tZ72DadesDeThread& ctx, tKDTraspasComptabilitat& parRun,
                                     const tKDComprovacioEmpresaCNT& parComprovacio, const QString& parFitxer, const QString& parEmpresa,
                                     const std::function<bool()>& parMarca)
{
    // The years to post into come from the company check and from the first and last entry dates
    // that generating the file left in parRun, so this needs a finished Genera.
    const QStringList anys = AnysRecepcioCNT(parComprovacio, ctx.Exercici(), parRun.DataPrimerAssentament, parRun.DataUltimAssentament);
    if (TZ72OENPRF* f = FinestraOperacioEnProcesActual()) {
        if (f->Texto)
            f->Texto->setText(Texte(6150, "Contabilización"));
        f->MostraProgressBar();
    }
    // Asked before each entry: a pressed cancel asks first. Yes stops before this entry (those
    // already posted stay, each committed on its own); No takes the cancel back and goes on.
    bool cancelat = false;
    const auto cancel = [&cancelat](int parPercent) {
        TZ72OENPRF* f = FinestraOperacioEnProcesActual();
        if (f && f->PolsatCancelar) {
            if (MostraMissatge(Texte(6154, "¿Cancelar la recepción del traspaso?"), mtInformation, mbYes | mbNo, 0,
                               Texte(6150, "Contabilización"), bdSi) == mrYes) {
                cancelat = true;
                return true;
            }
            // After a No the flag is cleared, since otherwise the question would come back at the
            // next entry. The button is enabled again so that a later cancel can still be given.
            f->PolsatCancelar = false;
            if (f->Cancelar)
                f->Cancelar->setEnabled(true);
        }
        if (f && f->ProgressBar)
            f->ProgressBar->setValue(parPercent);
        // Lets the window repaint and take the click on cancel while the posting keeps this thread
        // busy.
        QCoreApplication::processEvents();
        return false;
    };
    QList<tZ72ResultatComptabilitzacio> resultats;
    QVector<tZ72FilaErrorCNT> errors;
    QStringList missatges;
    bool complet = true;
    for (const QString& any : anys) {
        // A confirmed cancel also leaves the second year of a split year unread.
        if (cancelat) {
            complet = false;
            break;
        }
        const tKDRecepcioCNT r = RepFitxerCNT(ctx, parFitxer, any, parEmpresa, cancel);
        // Lack of rights ends the loop, so a second year is not tried. What earlier years posted
        // is still counted and marked below.
        if (r.SenseDret) {
            complet = false;
            missatges << r.Resultat.Missatge;
            break;
        }
        // A year that cannot be opened is noted and the loop goes on to the next one, so a split
        // transfer can post half of its entries and leave the rest pending.
        if (!r.Oberta) {
            complet = false;
            missatges << TextEmpresaNoOberta(parEmpresa, any);
            continue;
        }
        // Stays true only while each year read reports Ok; one failure is enough to add the notice
        // about pending documents to the final text.
        complet = complet && r.Resultat.Ok;
        resultats << r.Resultat;
        for (tZ72FilaErrorCNT e : r.Resultat.Errors) {
            e.CONTADOR += errors.isEmpty() ? 0 : errors.last().CONTADOR;
            errors << e;
        }
        if (!r.Resultat.Missatge.isEmpty())
            missatges << r.Resultat.Missatge;
    }
    // Replaces the list in the run itself, because parMarca marks whatever parRun.Documents holds.
    // This must come before the call to parMarca, or documents whose entries were refused would be
    // marked too.
    parRun.Documents = DocumentsComptabilitzats(parRun.Documents, resultats);
    const qsizetype documents = parRun.Documents.size();
    int assentaments = 0;
    QStringList anysPosats;
    for (qsizetype i = 0; i < resultats.size(); ++i) {
        assentaments += resultats.at(i).Comptabilitzats;
        if (resultats.at(i).Comptabilitzats > 0)
            anysPosats << anys.value(i);
    }
    // With no document posted there is nothing to mark. When parMarca returns false it has already
    // put its message in p, so leaving at once keeps that message.
    if (!parRun.Documents.isEmpty() && !parMarca())
        return;
    if (!errors.isEmpty()) {
        AmagaFinestraOperacioEnProces();
        tZ72Opcions o = OpcionsErrorsRecepcio(&errors);
        o.fPosaValorOpcio(L("DescripcionDocumento"), Texte(6140, "Errores del traspaso a contabilidad"));
        tZ72DestiLlista desti = tZ72DestiLlistaPantalla;
        tZ72LISRDef::ExecutaDocument(ClasseLlista<tZ72ComptabilitzacioRecepcioErrorsF>(), desti, o);
    }
    // Each arg call fills the lowest numbers left: the first takes %1, the two-string call takes
    // %2 and %3 in one pass, the last takes %4. A translation may reorder the markers but has to
    // keep the four. When nothing was posted, the years tried are listed instead of the years
    // posted.
    QString fet = Texte(29566, "Se han contabilizado %1 asientos en la empresa de contabilidad %2 (ejercicio %3): %4 documentos "
                               "marcados como traspasados.")
                      .arg(assentaments)
                      .arg(parEmpresa.trimmed(), anysPosats.isEmpty() ? anys.join(QStringLiteral(", ")) : anysPosats.join(QStringLiteral(", ")))
                      .arg(documents);
    if (!complet)
        fet += u'\n' + Texte(29569, "Los documentos de los asientos que no se han contabilizado quedan pendientes de traspasar.");
    // Problems send the user back to the questions with the summary beneath them, so what was
    // posted is told even after a partial failure. Without messages the run closes with the
    // summary alone.
    if (!missatges.isEmpty()) {
        Missatge(p, missatges.join(u'\n') + L("\n\n") + fet, L("DestinoContabilizacion"), 6150);
        return;
    }
    DiuResultat(fet);
    p.Resultat = rp_Ok;
}

TKDCNCNF::TKDCNCNF(QObject* aOwner) : tZ72TrarDef(aOwner) { setObjectName(QStringLiteral("KDCNCNF")); }

// Builds the questions in the order they are shown. Their Name values tie the code together: the
// formulas refer to them and ExecutaProces looks the answers up by them, so a rename has to be
// made in each place. Without thread data the settings read as empty and the transfer checkboxes
// start unmarked.
tZ72LisrDefArrayObjecteFormulari TKDCNCNF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    tZ72DadesDeThread* ctx = Context(parThread);
    const auto ini = [&](const char* camp) { return ctx ? ctx->ValorINI(L(camp)).toString().trimmed() : QString(); };
    // Purchases belong to program KD alone. Elsewhere their checkboxes are still in the list, but
    // hidden and unmarked, so ExecutaProces reads them as not wanted.
    const bool compres = ctx && ctx->Identitat().Programa2B == QLatin1String("KD");
    const QString empresa = ctx ? ctx->NumEmpresa() : QString();
    // The user's working date when it is valid, else today's. It becomes the proposed posting date
    // below.
    const QDate treball = ctx && ctx->DataUsuari().isValid() ? ctx->DataUsuari().date() : QDate::currentDate();
    const bool ambDataDocument = ini("I_CNT_FECH") == QLatin1String("D");

    tZ72LisrDefArrayObjecteFormulari q;
    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.TexteLabelSenseTag = Texte(29501, "Traspaso a contabilidad");
    titol.Color = kColorTitol;
    q << titol;

    tZ72DialegDefObjecteFormulari marc;
    marc.Tipus = tZ72DialegDefTipusObjecteMarc;
    // Counts objects, not rows: Serie, six checkboxes and the limit date make 8, although the
    // checkboxes share three rows. Adding or removing a question in this frame means changing the
    // number.
    marc.LiniesDinsMarc = 8;
    q << marc;

    tZ72DialegDefObjecteFormulari serie;
    serie.Tipus = tZ72DialegDefTipusObjectePreg;
    serie.Name = L("Serie");
    serie.TexteLabelSenseTag = Texte(29502, "Serie");
    serie.TipusPreg = tZ72PregSeriesAmbN;
    serie.TipusInicialitzacioPreg = tZ72iValorActual;
    serie.TeValidacioEspecial = true;
    serie.AdmetBuit = true;
    serie.GuardarAConfiguracio = tZ72tc_Si_Empresa;
    serie.HelpContext = 4702;
    q << serie;

    q << Check("FacturasVentasSN", 29503, "Facturas de ventas", Costat(ini("I_CNT_GFAC"), true), 4703);
    // With I_CNT_GFAC at "V" the sales box starts marked and this one unmarked; at "C" it is the
    // reverse, and at "S" both are marked if purchases apply.
    tZ72DialegDefObjecteFormulari c = Check("FacturasComprasSN", 29504, "Facturas de compras",
                                            compres && Costat(ini("I_CNT_GFAC"), false), 4704, compres);
    // Places the purchases box to the right of its sales box on the same row. Check returns a
    // fresh object at each later assignment to c, so these two settings have to be repeated for
    // each right-hand box.
    c.CoordenadaX = 303;
    c.JuntAmbObjecteAnterior = true;
    q << c;
    q << Check("CobrosSN", 29505, "Cobros", Costat(ini("I_CNT_GREB"), true), 4705);
    c = Check("PagosSN", 29506, "Pagos", compres && Costat(ini("I_CNT_GREB"), false), 4706, compres);
    c.CoordenadaX = 303;
    c.JuntAmbObjecteAnterior = true;
    q << c;
    q << Check("VencimientosVentasSN", 29507, "Vencimientos de ventas", Costat(ini("I_CNT_VEN"), true), 4707);
    c = Check("VencimientosComprasSN", 29508, "Vencimientos de compras", compres && Costat(ini("I_CNT_VEN"), false), 4708, compres);
    c.CoordenadaX = 303;
    c.JuntAmbObjecteAnterior = true;
    q << c;

    tZ72DialegDefObjecteFormulari limit;
    limit.Tipus = tZ72DialegDefTipusObjecteEdit;
    limit.Name = L("FechaLimite");
    limit.TexteLabelSenseTag = Texte(29509, "Fecha límite");
    limit.TipusEdit = tData;
    // May be left empty; the limit then reaches the generation as an invalid date.
    limit.AdmetBuit = true;
    limit.HelpContext = 4709;
    q << limit;

    // Again one per object: destination, company, check box, file to check, delete-first box, file
    // to generate and password make 7.
    marc.LiniesDinsMarc = 7;  // the destination and what goes with it, the password of a mailed archive the last
    q << marc;

    tZ72DialegDefObjecteFormulari desti;
    desti.Tipus = tZ72DialegDefTipusObjecteComboDiscsEspecial;
    desti.Name = L("DestinoContabilizacion");
    desti.TexteLabelSenseTag = Texte(29510, "Destino");
    desti.ItemIndexPredefinitRadiooCombo = ini("I_CNT_DST") == QLatin1String("A") ? 99 : 0;
    desti.TeValidacioEspecial = true;
    desti.GuardarAConfiguracio = tZ72tc_Si_Comu;
    desti.HelpContext = 4710;
    q << desti;

    // The formulas recognise the destination by the first four characters of the combo's text.
    // Code 9998 brings up the company and checking questions, 9999 the password, and 9994 to 9997
    // let the file name be edited.
    const QString esquerra = L("Left(DestinoContabilizacion.text,4)");
    tZ72DialegDefObjecteFormulari empresaCnt;
    empresaCnt.Tipus = tZ72DialegDefTipusObjectePreg;
    empresaCnt.Name = L("NumeroEmpresaDRAVIK");
    empresaCnt.TexteLabelSenseTag = Texte(29511, "Empresa contable");
    empresaCnt.TipusPreg = tZ72PregEmpresaDRAVIKAnyActiuSenseMostrarDescripcio;
    empresaCnt.TipusInicialitzacioPreg = tZ72iValorActual;
    empresaCnt.ValorPredefinit = empresa;
    // Shown and enabled by one formula, which the checking questions below reuse, so they appear
    // and vanish together with the company.
    empresaCnt.FormulaEnabled = empresaCnt.FormulaVisible = u'(' + esquerra + L("='9998')");
    empresaCnt.TeValidacioEspecial = true;
    empresaCnt.GuardarAConfiguracio = tZ72tc_Si_Empresa;
    empresaCnt.HelpContext = 4711;
    q << empresaCnt;

    // The receiving side: a transfer file checked against the accounting company, its refused
    // entries listed.
    c = Check("ComprobarArchivoTraspaso", 29539, "Comprobar un archivo de traspaso", false, 4711);
    // Check gave this unmarked box a constant false enabled formula; without this replacement it
    // could never be ticked.
    c.FormulaEnabled = c.FormulaVisible = empresaCnt.FormulaVisible;
    q << c;
    tZ72DialegDefObjecteFormulari comprovar;
    comprovar.Tipus = tZ72DialegDefTipusObjecteEdit;
    comprovar.Name = L("ArchivoaComprobar");
    comprovar.TexteLabelSenseTag = Texte(29557, "Archivo a comprobar");
    comprovar.TipusEdit = tCaracter;
    comprovar.Longitud = 250;
    comprovar.LongitudMaxima = 250;
    comprovar.AdmetBuit = true;
    comprovar.FormulaVisible = empresaCnt.FormulaVisible;
    // Visible as soon as the company is, but open for typing only after the check box is ticked.
    comprovar.FormulaEnabled = empresaCnt.FormulaVisible + L(" and ComprobarArchivoTraspaso.Checked");
    comprovar.HelpContext = 4717;
    q << comprovar;

    // A template: arg puts the code into %1, so noes.arg("9994") yields a test that the
    // destination is not 9994. The es template further down works the same way for equality.
    const QString noes = L("(") + esquerra + L("<>'%1')");
    c = Check("BorrarPreviamente", 29512, "Borrar previamente", true, 4718);
    c.CoordenadaX = 303;
    c.JuntAmbObjecteAnterior = true;
    // Leaves the box out for the whole range 9900 to 9999. The numeric test covers 9900 to 9993
    // and the six comparisons cover 9994 to 9999, so 9950 fails the first part, 9996 fails its own
    // comparison, and 0001 shows the box.
    c.FormulaEnabled = c.FormulaVisible =
        L("(not ((Int(Val(") + esquerra + L("))>=9900) and (Int(Val(") + esquerra + L("))<9994))) and ") + noes.arg(L("9994"))
        + L(" and ") + noes.arg(L("9995")) + L(" and ") + noes.arg(L("9996")) + L(" and ") + noes.arg(L("9997")) + L(" and ")
        + noes.arg(L("9998")) + L(" and ") + noes.arg(L("9999"));
    q << c;

    const QString es = L("(") + esquerra + L("='%1')");
    tZ72DialegDefObjecteFormulari arxiu;
    arxiu.Tipus = tZ72DialegDefTipusObjecteEdit;
    arxiu.Name = L("ArchivoaGenerar");
    arxiu.TexteLabelSenseTag = Texte(29513, "Archivo a generar");
    arxiu.TipusEdit = tCaracter;
    arxiu.Longitud = 250;
    arxiu.LongitudMaxima = 250;
    // The proposed name carries the company number, so two companies do not propose the same file:
    // company 001 gives KDCNTA001.TXT.
    arxiu.ValorPredefinit = L("KDCNTA") + empresa + L(".TXT");
    arxiu.FormulaEnabled = es.arg(L("9994")) + L(" or ") + es.arg(L("9995")) + L(" or ") + es.arg(L("9996")) + L(" or ")
                           + es.arg(L("9997"));
    // For 9999 the name can be seen but not edited, as that code is in the visible formula and
    // absent from the enabled one.
    arxiu.FormulaVisible = arxiu.FormulaEnabled + L(" or ") + es.arg(L("9999"));
    arxiu.GuardarAConfiguracio = tZ72tc_Si_Empresa;
    arxiu.HelpContext = 4717;
    q << arxiu;

    // The mailed archive's password (and a mailed archive's to check): typed each time, never
    // kept, given to the receiver apart from the mail.
    tZ72DialegDefObjecteFormulari clau;
    clau.Tipus = tZ72DialegDefTipusObjecteEdit;
    clau.Name = L("ContrasenaArchivo");
    clau.TexteLabelSenseTag = Texte(29562, "Contraseña del archivo");
    clau.TipusEdit = tCaracter;
    clau.Longitud = 40;
    clau.LongitudMaxima = 64;
    clau.AdmetBuit = true;
    clau.FormulaVisible = es.arg(L("9999")) + L(" or ") + es.arg(L("9998"));
    // With 9999 the password is needed to make the archive. With 9998 it is of use only for
    // opening one to be checked, hence the extra condition.
    clau.FormulaEnabled = es.arg(L("9999")) + L(" or (") + es.arg(L("9998")) + L(" and ComprobarArchivoTraspaso.Checked)");
    clau.HelpContext = 4717;
    q << clau;

    const QString dataTreball = treball.toString(QStringLiteral("dd/MM/yy"));
    c = Check("ContabilizarConFechaDocumento", 29514, "Contabilizar con la fecha de cada documento", ambDataDocument, 4712);
    if (!ambDataDocument)
        c.ValorPredefinit = L("_");
    // Keeps the date in step with the box: marked empties it, unmarked puts the working date back,
    // written day first with a two-digit year, such as 05/03/24.
    c.FormulaCanvi = L("FechaContabilizacion=IIF(ContabilizarConFechaDocumento.Checked,'','") + dataTreball + L("')");
    q << c;

    tZ72DialegDefObjecteFormulari data;
    data.Tipus = tZ72DialegDefTipusObjecteEdit;
    data.Name = L("FechaContabilizacion");
    data.TexteLabelSenseTag = Texte(29515, "Fecha asiento");
    data.TipusEdit = tData;
    if (!ambDataDocument)
        data.ValorPredefinit = treball;
    data.FormulaEnabled = L("(not ContabilizarConFechaDocumento.checked)");
    data.HelpContext = 4713;
    q << data;

    // Fixed answers instead of questions, both "S". ExecutaProces still tests for a null progress
    // window before touching it.
    tZ72DialegDefObjecteFormulari constant;
    constant.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    constant.Name = L("{MostrarOperacionEnProceso}");
    constant.ValorPredefinit = L("S");
    q << constant;
    constant.Name = L("{BotonCancelarEnOpEnPro}");
    q << constant;
    return q;
}

bool TKDCNCNF::NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                        tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes)
{
    // The base class goes first, so its changes in parCanvis are kept. An empty company then
    // overrides its verdict and message, whatever they were; blanks alone count as empty because
    // Opcio trims.
    const bool r = tZ72TrarDef::NotificacioCanviPregunta(parControl, parThread, parMissatge, parCanvis, parRespostes);
    if (parControl && parControl->objectName() == QLatin1String("NumeroEmpresaDRAVIK")
        && Opcio(parRespostes, "NumeroEmpresaDRAVIK").isEmpty()) {
        parMissatge = Texte(29523, "Falta la empresa de contabilidad.");
        return false;
    }
    return r;
}

// The file a transfer to a folder is written to: asked every time, the answer's file proposed.
static QString TriaFitxer(const QString& parProposta)
{
    // When OnTriaFitxer is set it answers in place of the dialog, so a path can be supplied
    // without a window.
    if (TKDCNCNF::OnTriaFitxer)
        return TKDCNCNF::OnTriaFitxer(parProposta);
    QWidget* pare = ExisteixGLOB() ? qobject_cast<QWidget*>(GLOB().FinestraPrincipal()) : nullptr;
    // The progress window is put away while the dialog is open and brought back afterwards. A
    // cancelled dialog returns an empty string, which the caller takes as going back to the
    // questions.
    AmagaFinestraOperacioEnProces();
    const QString triat = QFileDialog::getSaveFileName(pare, Texte(29570, "Guardar el archivo de traspaso"), parProposta,
                                                       Texte(29571, "Traspaso a contabilidad (*.TXT *.TXD);;Todos los archivos (*)"));
    MostraFinestraOperacioEnProces();
    return triat;
}

// Called again after each return to the questions, so it keeps nothing between calls but the
// options. Each early return either has set a message or focus in p, or leaves the rp_Ok given on
// the next line.
void TKDCNCNF::ExecutaProces(tZ72ParemetresProces& p)
{
    p.Resultat = rp_Ok;
    tZ72Opcions& o = p.Opcions;
    const QString confirmacio = o.fBuscaValorOpcio(L("{ResultadoDialogoConfirmacion}")).toString().toLower();
    // The confirmation is read once and cleared. Left in the options, an old "mryes" would skip
    // the company check in a later run, perhaps for a different company.
    o.fPosaValorOpcio(L("{ResultadoDialogoConfirmacion}"), QString());
    if (confirmacio == QLatin1String("mrno")) {
        p.Resultat = rp_ContinuaPreguntes;
        p.ControlAEnfocar = L("NumeroEmpresaDRAVIK");
        return;
    }
    tZ72DadesDeThread* ctx = Context(p.Thread);
    if (!ctx)
        return;
    QString arrel = LocalPath(L("C:\\TOVRANE\\"));
    // Names are built on this folder, so it has to end in a slash.
    if (!arrel.endsWith(u'/'))
        arrel += u'/';
    const QString valorDesti = Opcio(o, "DestinoContabilizacion");
    const QString serie = Opcio(o, "Serie");
    const QString empresaCnt = Opcio(o, "NumeroEmpresaDRAVIK");
    const tKDDestiCNT desti = DonaDestiCNT(valorDesti, Opcio(o, "ArchivoaGenerar"), serie, empresaCnt, arrel);
    tKDComprovacioEmpresaCNT comprovacio;  // never split when the check was skipped
    if (desti.Tipus == tKDDestiCNT::Directe) {
        // Posting and checking reach another company's books: only one the user may post into,
        // asked again when the run was confirmed past the company's check.
        if (!empresaCnt.isEmpty() && !PotComptabilitzarA(*ctx, empresaCnt)) {
            Missatge(p, TextSenseDretComptabilitzar(empresaCnt), L("NumeroEmpresaDRAVIK"));
            return;
        }
        if (confirmacio != QLatin1String("mryes")) {
            tKDComprovacioEmpresaCNT& c = comprovacio;
            try {
                c = ComprovaEmpresaComptabilitat(*ctx, empresaCnt);
            } catch (const Exception& e) {
                // A failure inside the check is shown like a refusal: the exception's text becomes
                // the message.
                c.Missatge = e.message();
            }
            if (!c.Ok) {
                Missatge(p, c.Missatge, c.PreguntaContinuar ? QString() : L("NumeroEmpresaDRAVIK"));
                // Trace of a warning that can be passed: this call returns with Yes and No; a Yes
                // comes back as "mryes" in the confirmation option and skips this block, while a
                // No returns to the company question at the top.
                if (c.PreguntaContinuar)
                    p.DialegBotons = mbYes | mbNo;
                return;
            }
        }
        // Checking a received file ends here, before the lock is taken and before a transfer file
        // is generated, so it neither needs nor alters pending documents.
        if (OpcioSi(o, "ComprobarArchivoTraspaso")) {
            ComprovaArxiu(p, *ctx, Opcio(o, "ArchivoaComprobar"), empresaCnt, ClauArxiu(o));
            return;
        }
    }
    // The mailed archive travels under a password the receiver is given apart from the mail.
    const QString clau = ClauArxiu(o);
    // Tested before the lock and the generation, so a short password costs no work. Its length is
    // taken as typed, blanks included.
    if (desti.Tipus == tKDDestiCNT::Correu && clau.size() < MidaMinimaClauArxiuCNT) {
        Missatge(p, Texte(29563, "Escriba una contraseña de al menos 8 caracteres para cifrar el archivo. El correo no la "
                                 "lleva: désela al destinatario por otro medio."),
                 L("ContrasenaArchivo"));
        return;
    }
    tKDTraspasComptabilitat run(*ctx);
    // The lock comes before generating and marking; if it is refused, the reason is in run.Error
    // and nothing has been written yet.
    if (!run.Bloqueja()) {
        Missatge(p, run.Error, L("Serie"));
        return;
    }
    QTemporaryDir privada;  // the mailed file, the file for a folder, the complement's password and its mail request
    if (!privada.isValid()) {
        Missatge(p, privada.errorString(), L("DestinoContabilizacion"));
        return;
    }
    // Destinations not redirected below are written straight to their own path, outside the
    // private folder, so the file remains after the run.
    QString fitxer = desti.Fitxer();
    // Mail and a folder: written here first; a folder is asked once the file holds something.
    if (desti.Tipus == tKDDestiCNT::Correu || desti.Tipus == tKDDestiCNT::Desada)
        fitxer = privada.filePath(desti.Nom.isEmpty() ? L("KDCNT.TXT") : desti.Nom);
    // Declared at function level so that it outlives the switch: the posting reads the file there,
    // and the removal happens on leaving, whichever return is taken. It stays empty, and inactive,
    // for the other destinations.
    tEsborraAlSortir treball;
    if (desti.Tipus == tKDDestiCNT::Directe) {
        // A fresh name in the temporary folder, removed when the run ends whatever it posted:
        // what was not posted stays pending for the next run.
        QTemporaryFile temporal(QDir::tempPath() + L("/KDCNT_XXXXXX.TXT"));
        // The QTemporaryFile ends with this block, long before the file is needed, so removal is
        // left to treball.
        temporal.setAutoRemove(false);
        if (!temporal.open()) {
            Missatge(p, temporal.errorString(), L("DestinoContabilizacion"));
            return;
        }
        fitxer = temporal.fileName();
        temporal.close();
        QFile::remove(fitxer);
        treball.Fitxer = fitxer;
    }
    // These options are kept after the first generation, because saving under a name of the other
    // kind generates again with just Fitxer changed.
    tZ72OpcionsCNT opcions;
    opcions.Fitxer = fitxer;
    opcions.Serie = serie;
    opcions.FacturesVendes = OpcioSi(o, "FacturasVentasSN");
    opcions.FacturesCompres = OpcioSi(o, "FacturasComprasSN");
    opcions.Cobraments = OpcioSi(o, "CobrosSN");
    opcions.Pagaments = OpcioSi(o, "PagosSN");
    opcions.VencimentsVendes = OpcioSi(o, "VencimientosVentasSN");
    opcions.VencimentsCompres = OpcioSi(o, "VencimientosComprasSN");
    opcions.DataLimit = OpcioData(o, "FechaLimite");
    opcions.AmbDataDocument = OpcioSi(o, "ContabilizarConFechaDocumento");
    opcions.DataComptabilitzacio = OpcioData(o, "FechaContabilizacion");
    // A posting date is required unless each document brings its own.
    if (!opcions.AmbDataDocument && !opcions.DataComptabilitzacio.isValid()) {
        Missatge(p, Texte(29533, "Falta la fecha de contabilización."), L("FechaContabilizacion"));
        return;
    }
    opcions.Exercici = ctx->Exercici().toInt();
    opcions.Usuari = ctx->LUsuari();
    if (TZ72OENPRF* f = FinestraOperacioEnProcesActual(); f && f->Texto)
        f->Texto->setText(Texte(29501, "Traspaso a contabilidad"));
    // Called with the number of documents done. The text and the pending events are attended at
    // multiples of 50, such as 50, 100 and 150, to keep the cost low; the cancel flag is looked at
    // on each call, and a pressed cancel returns false.
    run.OnProgres = [](int parDocuments) {
        TZ72OENPRF* f = FinestraOperacioEnProcesActual();
        if (parDocuments % 50 == 0) {
            if (f && f->Texto)
                f->Texto->setText(QString::number(parDocuments));
            QCoreApplication::processEvents();
        }
        return !(f && f->PolsatCancelar);
    };
    try {
        // A false result and an exception are told apart: the first is reported as a company
        // without configuration, the second with its own text. Neither has marked a document.
        if (!run.Genera(opcions)) {
            Missatge(p, Texte(29534, "La empresa no tiene configuración."), L("Serie"));
            return;
        }
    } catch (const Exception& e) {
        Missatge(p, e.message(), L("Serie"));
        return;
    }
    // Without a file the run ends quietly, still with rp_Ok. An empty file is a different case and
    // gets the message that there is nothing to transfer.
    if (!QFile::exists(fitxer))
        return;
    if (QFileInfo(fitxer).size() == 0) {
        AmagaFinestraOperacioEnProces();
        Missatge(p, Texte(29522, "No hay nada que traspasar."), L("Serie"), 100);
        return;
    }
    const qsizetype documents = run.Documents.size();
    // Marks whatever run.Documents holds at the moment of the call. It turns an exception into a
    // message in p and false, so callers simply return on false.
    const auto marca = [&]() -> bool {
        try {
            run.MarcaTraspassats();
            return true;
        } catch (const Exception& e) {
            Missatge(p, e.message(), L("Serie"));
            return false;
        }
    };
    // Opens the mail with the file attached and hands back the correspondence window, which may be
    // null. Sending is left to that window, so a return from here does not mean that the mail has
    // gone.
    const auto envia = [](const QString& parFitxer, tZ72TipusEnviamentAdjunts parTipus) {
        const QString nom = QFileInfo(parFitxer).fileName();
        const tZ72ArrayOfAdjunts adjunts{{Texte(3319, "Copia de seguridad"), false, {{parFitxer, true, nom}}, false}};
        TZ72Correspondencia::Envia(QString(), -1, QString(), Texte(3339, "Contabilización"), {}, adjunts, parTipus);
        return TZ72Correspondencia::Finestra();
    };
    switch (desti.Tipus) {
    case tKDDestiCNT::Correu: {
        // The archive name is based on arrel and not on the private folder, because the mail is
        // sent after this run has ended and taken that folder with it.
        const QString arxiu = NomArxiuZipCNT(arrel, ctx->Identitat().Programa2, ctx->Exercici(), ctx->NumEmpresa(),
                                             QDateTime::currentDateTime());
        QString error;
        if (!CreaArxiuZipCNT(fitxer, arxiu, clau, error)) {
            Missatge(p, Texte(29535, "No se ha podido crear el archivo comprimido:") + L("\n") + error, L("DestinoContabilizacion"));
            return;
        }
        // Once the archive exists the unencrypted file has no further use, so it does not wait for
        // the private folder to go.
        QFile::remove(fitxer);
        // Without a window there is nowhere to hang the marking, so the run leaves with the
        // documents pending.
        TZ72Correspondencia* correu = envia(arxiu, teaComptabilitzacio);
        if (!correu)
            return;
        // Marked once the mail is put in the queue; a mail cleared or a window closed leaves
        // every document pending.
        const QString empresa = ctx->NumEmpresa(), exercici = ctx->Exercici();
        const QList<tZ72DocumentCNT> pendents = run.Documents;
        // Everything is captured by value: by the time the mail is queued, run, p and ctx may be
        // gone. For the same reason the thread data is looked up afresh.
        correu->OnEnviamentEnCua = [empresa, exercici, pendents] {
            tZ72DadesDeThread* c = Context(nullptr);
            // Stands in as the text when there is no thread data, since MarcaTraspassatsDiferit is
            // then not called and cannot give a reason.
            QString motiu = QStringLiteral("?");
            if (!c || !MarcaTraspassatsDiferit(*c, empresa, exercici, pendents, motiu))
                MostraMissatge(motiu, mtWarning, mbOK, 0, Texte(29500, "Traspaso a contabilidad"), bdAceptar);
        };
        DiuResultat(Texte(29567, "El correo con el archivo cifrado %1 (%2 documentos) está preparado en la ventana de "
                                 "correspondencia: los documentos quedarán traspasados cuando lo envíe. Dé la contraseña "
                                 "al destinatario por otro medio.")
                        .arg(QFileInfo(arxiu).fileName())
                        .arg(documents));
        return;
    }
    case tKDDestiCNT::Complement: {
        // The key is written to a file in the private folder and the order receives its path; the
        // mail request is expected back at a path in the same folder.
        const QString clauUsuari = privada.filePath(L("clau"));
        const QString peticio = privada.filePath(L("peticion"));
        if (!EscriuFitxerClauCNT(clauUsuari, TransformaClauServidor(ctx->ValorUSU(L("U_CLAVE")).toString()))) {
            Missatge(p, Texte(29536, "No se ha podido preparar el complemento."), L("DestinoContabilizacion"));
            return;
        }
        tKDOrdreComplementCNT ordre =
            OrdreComplementCNT(arrel, desti.CodiComplement, QCoreApplication::arguments(), ctx->LUsuari(), clauUsuari, fitxer,
                               ctx->NumEmpresa(), peticio, Idioma().NumIdioma);
        // The complement opens over the main window: told its place and size as every complement is.
        for (const QString& a : ParametresComplement({}, QString(), 0, DonaEntornPantalla()))
            if (a.startsWith(L("/LEFT:")) || a.startsWith(L("/TOP:")) || a.startsWith(L("/CLIENTWIDTH:")) ||
                a.startsWith(L("/CLIENTHEIGHT:")) || a == L("/HELPDOCKED") || a == L("/RESTAURADA"))
                ordre.Arguments << a;
        // The progress window is hidden while this call waits for the complement to finish, and
        // shown again before the exit code is examined.
        AmagaFinestraOperacioEnProces();
        QString error;
        const int codi = ExecutaComplementIEspera(ordre, error);
        MostraFinestraOperacioEnProces();
        // Removed as soon as the complement ends, before the code is tested, so it goes after a
        // failure as well.
        QFile::remove(clauUsuari);
        // Zero means received. A negative code means that the program could not be started and
        // error says why; a positive one, such as 3, is the complement's own and is shown as a
        // number.
        if (codi != 0) {
            // The transfer file stays for another try; nothing is marked.
            Missatge(p, (codi < 0 ? Texte(29537, "No se ha podido iniciar el complemento %1.").arg(ordre.Programa) + L("\n") + error
                                  : Texte(29538, "El complemento ha terminado con el código %1.").arg(codi))
                            + L("\n") + fitxer,
                     L("DestinoContabilizacion"));
            return;
        }
        // Comes before the mail request is read, so a failed marking does not open a mail.
        if (!marca())
            return;
        const tKDPeticioCorreuCNT req = LlegeixPeticioCorreuCNT(peticio);
        if (!req.Buida && req.Valida && !req.FitxerAEnviar.isEmpty()) {
            envia(req.FitxerAEnviar, teaNormal);
            // The transfer file is deleted only when a different file was mailed, as the
            // attachment has to exist until it is sent. Absolute paths are compared because the
            // same file may be written in two ways.
            if (QFileInfo(req.FitxerAEnviar).absoluteFilePath() != QFileInfo(fitxer).absoluteFilePath())
                QFile::remove(fitxer);
        }
        DiuResultat(Texte(29568, "El complemento de contabilidad ha recibido el archivo %1: %2 documentos marcados como "
                                 "traspasados.")
                        .arg(Nadiu(fitxer))
                        .arg(documents));
        return;
    }
    // Hands over marking and reporting too: there the documents are first cut down to those
    // posted, which the other destinations do not do.
    case tKDDestiCNT::Directe:
        ComptabilitzaDirectament(p, *ctx, run, comprovacio, fitxer, empresaCnt, marca);
        return;
    default:
        if (desti.Tipus == tKDDestiCNT::Desada) {
            // Asked after generating, so the user does not choose a name for an empty transfer. An
            // empty answer drops the private file, marks nothing and returns to the questions.
            const QString triat = TriaFitxer(desti.Fitxer());
            if (triat.isEmpty()) {
                p.Resultat = rp_ContinuaPreguntes;
                p.ControlAEnfocar = L("ArchivoaGenerar");
                return;
            }
            QString error;
            // A name of the other kind (".TXD" or not) is written again in its own kind.
            bool desat = false;
            // A TXT saved as TXT is just copied. Choosing a .TXD name when the work file is a .TXT
            // runs Genera again with the chosen name, since a copy would put one kind's content
            // under the other's name.
            if (TipusFitxerPerNom(triat) == TipusFitxerPerNom(fitxer)) {
                desat = DesaFitxerSencer(fitxer, triat, error);
            } else {
                opcions.Fitxer = triat;
                try {
                    desat = run.Genera(opcions);
                } catch (const Exception& e) {
                    error = e.message();
                }
            }
            if (!desat) {
                Missatge(p, error, L("ArchivoaGenerar"));
                return;
            }
            // From here the message must name the user's file, not the private one that disappears
            // with the run.
            fitxer = triat;
        }
        // Marking waits until the file is in its final place; a failed save has already returned
        // with the documents pending.
        if (!marca())
            return;
        DiuResultat(Texte(29565, "Se ha guardado el archivo de traspaso %1 (%2 líneas de asiento): %3 documentos marcados "
                                 "como traspasados.")
                        .arg(Nadiu(fitxer))
                        .arg(run.Linies)
                        .arg(documents));
        return;
    }
}

int MostraTraspasComptabilitat()
{
    tZ72Opcions opcions;
    // The text may carry the "&" that marks a menu's shortcut letter, which would show as a stray
    // sign in a window title.
    opcions.fPosaValorOpcio(QStringLiteral("CaptionVentana"), Texte(kOperacio, "Traspaso a contabilidad").remove(u'&'));
    return MostraTractamentAmbOpcions(ClasseTractament<TKDCNCNF>(), kOperacio, kAjuda, opcions);
}
