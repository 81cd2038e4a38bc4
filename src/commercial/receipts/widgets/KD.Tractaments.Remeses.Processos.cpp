/*
 * Three question dialogs act on remittances and advances: changing a remittance code, marking a
 * whole remittance as collected or paid, and settling customers' receipts from their advances. For
 * each, DefineixPreguntes declares the questions and ExecutaProces reads the answers back by the
 * same names, calls the function that does the work and reports the outcome in Resultat.
 * rp_ContinuaPreguntes keeps the questions open for a correction, while rp_Ok and rp_Cancelat end
 * them. The first two serve both sides and remember in fPagaments which one they were defined for;
 * the openers at the end choose it through the option "Tipus".
 */
#include "KD.Tractaments.Remeses.Processos.h"

#include "KD.Tractaments.Remeses.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Util.DataResposta.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

namespace {

constexpr TColor kVerd = 358917;  // the sales green
constexpr TColor kVermell = 234;  // the purchases red
constexpr int kOperacioCobraments = 21060;
constexpr int kOperacioPagaments = 21059;

// A text that is empty or merely repeats its id is taken as missing: "41600" for id 41600 gives
// way to the default.
QString Tx(int parId, const char* parDefecte)
{
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}

tZ72DialegDefObjecteFormulari Titol(const QString& parText, TColor parColor)
{
    tZ72DialegDefObjecteFormulari t;
    t.Tipus = tZ72DialegDefTipusObjecteTitol;
    t.TexteLabelSenseTag = parText;
    t.Color = parColor;
    return t;
}

// Common base of the remittance questions: a code of up to 4 characters, looked up on the side
// given. It may be left blank unless the caller changes that, as TKDCPMCF does. parNom is the key
// under which ExecutaProces finds the answer.
tZ72DialegDefObjecteFormulari PregRemesa(const char* parNom, const QString& parText, bool parPagaments,
                                         tZ72TipusInicialitzacio parInicial, int parAjuda)
{
    tZ72DialegDefObjecteFormulari p;
    p.Tipus = tZ72DialegDefTipusObjectePreg;
    p.Name = QLatin1String(parNom);
    p.TexteLabelSenseTag = parText;
    p.TipusPreg = parPagaments ? tZ72PregKDRemesesPagaments : tZ72PregKDRemesesCobraments;
    p.TipusInicialitzacioPreg = parInicial;
    p.Longitud = 4;
    p.LongitudMaxima = 4;
    p.AdmetBuit = true;
    p.HelpContext = parAjuda;
    return p;
}

// A missing or blank "Tipus" yields parPerDefecte instead of a side of its own. DefineixPreguntes
// passes false, so it falls back to collections; ExecutaProces passes fPagaments, so it falls back
// to the side the questions were made for.
bool Pagaments(const tZ72Opcions& parOpcions, bool parPerDefecte)
{
    const QVariant t = parOpcions.fBuscaValorOpcio(QStringLiteral("Tipus"));
    return t.isValid() && !t.toString().isEmpty() ? CostatDeTipus(t) == tKDCostatRebuts::Pagaments : parPerDefecte;
}

// The user's working date, or the computer's when there is no GLOB or it holds no valid date.
QDate DataTreball()
{
    const QDateTime d = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    return d.isValid() ? d.date() : QDate::currentDate();
}

}  // namespace

// --- New remittance code ---------------------------------------------------------------------

TKDCPCRF::TKDCPCRF(QObject* aOwner) : tZ72TrarDef(aOwner) { setObjectName(QStringLiteral("KDCPCRF")); }

// Without options there is no "Tipus", so this form gives the collections questions.
tZ72LisrDefArrayObjecteFormulari TKDCPCRF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    return DefineixPreguntes(parThread, tZ72Opcions());
}

tZ72LisrDefArrayObjecteFormulari TKDCPCRF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions& parOpcionsConstants)
{
    // Kept for ExecutaProces, whose own options may come without "Tipus".
    fPagaments = Pagaments(parOpcionsConstants, false);
    tZ72DialegDefObjecteFormulari condicio;
    condicio.Tipus = tZ72DialegDefTipusObjecteEditCondicions;
    condicio.Name = QStringLiteral("Expresion_Condiciones");
    condicio.TexteLabelSenseTag = Tx(41603, "Condiciones");
    // The condition is written on the fields of one receipts table, so the table has to be that of
    // the side being changed.
    condicio.TaulesCondicions = fPagaments ? QStringLiteral("KDREC") : QStringLiteral("KDREV");
    condicio.TipusEdit = tCaracter;
    condicio.AdmetBuit = true;
    condicio.Longitud = 200;
    condicio.LongitudMaxima = 200;
    condicio.HelpContext = fPagaments ? 4563 : 4663;
    // The current code starts as tZ72iTodos and the new one as tZ72iCap: the first narrows down
    // which receipts change, the second is what the user has to supply.
    return {Titol(Tx(41600, "Cambio de código de remesa"), fPagaments ? kVermell : kVerd),
            PregRemesa("Remesa_Actual", Tx(41601, "Remesa actual"), fPagaments, tZ72iTodos, fPagaments ? 4561 : 4661),
            PregRemesa("Remesa_Nuevo", Tx(41602, "Remesa nueva"), fPagaments, tZ72iCap, fPagaments ? 4562 : 4662),
            condicio};
}

// Works in stages, each able to stop the process: prepare the change, count the receipts it
// touches, ask, and only then write. The same canvi serves for the count and for the write, so
// both use the same conditions.
void TKDCPCRF::ExecutaProces(tZ72ParemetresProces& parParametres)
{
    // Set at the start so that the early returns for a bad code or condition leave the questions
    // open; later stages overwrite it.
    parParametres.Resultat = rp_ContinuaPreguntes;
    const tKDCostatRebuts costat = Pagaments(parParametres.Opcions, fPagaments) ? tKDCostatRebuts::Pagaments
                                                                                 : tKDCostatRebuts::Cobraments;
    const QString nou = parParametres.Opcions.fBuscaValorOpcio(QStringLiteral("Remesa_Nuevo")).toString();
    const QString actual = parParametres.Opcions.fBuscaValorOpcio(QStringLiteral("Remesa_Actual")).toString();
    const QString condicio = parParametres.Opcions.fBuscaValorOpcio(QStringLiteral("Expresion_Condiciones")).toString();
    const tKDCanviRemesa canvi = PreparaCanviRemesa(costat, actual, nou, condicio);
    // A bad new code is told apart by its error id because its message and the question to return
    // to differ from those of a bad condition. It is reported through the dialog fields of
    // parParametres, not with a message box.
    if (!canvi.Ok && canvi.IdError == 41606) {
        parParametres.DialegTitol = Tx(41600, "Cambio de código de remesa");
        parParametres.DialegDescripcio = Tx(41606, "El código de remesa nuevo no puede estar en blanco ni contener espacios.");
        parParametres.DialegBotons = mbOK;
        parParametres.ControlAEnfocar = QStringLiteral("Remesa_Nuevo");
        return;
    }
    const QString titol = Tx(100, "Información");
    int n = 0;
    // A condition can fail in two places, when the change is prepared or when the count runs it.
    // Both end in the same message, with the reason added on a line of its own if there is one.
    bool fallat = !canvi.Ok;
    QString motiu = canvi.Error;
    if (!fallat) {
        // The count is made only when the preparation succeeded, since canvi is not usable
        // otherwise.
        try {
            n = CompteCanviRemesa(canvi);
        } catch (const std::exception& e) {
            fallat = true;
            motiu = QString::fromUtf8(e.what());
        }
    }
    if (fallat) {
        MostraMissatge(Tx(41610, "La condición no es válida.") + (motiu.isEmpty() ? QString() : u'\r' + motiu),
                       mtInformation, mbOK, 0, titol, bdAceptar);
        parParametres.ControlAEnfocar = QStringLiteral("Expresion_Condiciones");
        return;
    }
    // With no receipt to change the process ends here, before a question about 0 receipts could be
    // asked.
    if (n == 0) {
        MostraMissatge(Tx(857, "No hay ningún recibo que cumpla las condiciones (%d).").replace(QLatin1String("%d"), QStringLiteral("0")),
                       mtInformation, mbOK, 0, titol, bdAceptar);
        parParametres.Resultat = rp_Cancelat;
        return;
    }
    // These texts carry %d, which QString::arg does not handle, so it is replaced by hand: with n
    // = 12 it reads "Se van a modificar 12 recibos".
    const QString pregunta =
        Tx(856, "Se van a modificar %d recibos. ¿Desea continuar?").replace(QLatin1String("%d"), QString::number(n));
    // No is the default button, and anything but Yes leaves without writing. The result is still
    // rp_Ok, so declining ends the dialog without an error.
    if (MostraMissatge(pregunta, mtConfirmation, mbYes | mbNo, 0, titol, bdNo) != mrYes) {
        parParametres.Resultat = rp_Ok;
        return;
    }
    // An error in the write ends the process as cancelled, unlike an error in the count, which
    // goes back to the questions.
    try {
        ExecutaCanviRemesa(canvi);
        parParametres.Resultat = rp_Ok;
    } catch (const std::exception& e) {
        MostraMissatge(QString::fromUtf8(e.what()), mtError, mbOK, 0, titol, bdAceptar);
        parParametres.Resultat = rp_Cancelat;
    }
}

// --- Remittance collected or paid ------------------------------------------------------------

TKDCPMCF::TKDCPMCF(QObject* aOwner) : tZ72TrarDef(aOwner) { setObjectName(QStringLiteral("KDCPMCF")); }

tZ72LisrDefArrayObjecteFormulari TKDCPMCF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    return DefineixPreguntes(parThread, tZ72Opcions());
}

// Payments ask just for the remittance; collections also ask for the credit date and the days of
// risk. The name of the remittance question changes with the side, and NotificacioCanviPregunta
// and ExecutaProces rely on those two names.
tZ72LisrDefArrayObjecteFormulari TKDCPMCF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions& parOpcionsConstants)
{
    fPagaments = Pagaments(parOpcionsConstants, false);
    tZ72DialegDefObjecteFormulari marc;
    marc.Tipus = tZ72DialegDefTipusObjecteMarc;
    // The number of questions inside the frame: the remittance alone for payments, or remittance,
    // date and days for collections. It must change along with the lists returned below.
    marc.LiniesDinsMarc = fPagaments ? 1 : 3;
    tZ72DialegDefObjecteFormulari remesa =
        PregRemesa(fPagaments ? "Numero_Remesa_Pago" : "Numero_Remesa_Cobro", Tx(41803, "Número de remesa"), fPagaments,
                   tZ72iCap, fPagaments ? 4581 : 4681);
    // Undoes the default of PregRemesa: here a blank code would name no remittance to mark.
    remesa.AdmetBuit = false;
    remesa.TeValidacioEspecial = true;
    if (fPagaments)
        return {Titol(Tx(41802, "Remesa pagada"), kVermell), marc, remesa};
    tZ72DialegDefObjecteFormulari abono;
    abono.Tipus = tZ72DialegDefTipusObjecteEdit;
    abono.Name = QStringLiteral("Fecha_Abono");
    abono.TexteLabelSenseTag = Tx(41805, "Fecha de abono");
    abono.TipusEdit = tData;
    abono.AdmetBuit = true;
    // Proposes the working date, which the user may change or leave blank.
    abono.ValorPredefinit = FormataDataCurta(DataTreball());
    abono.HelpContext = 4682;
    tZ72DialegDefObjecteFormulari dies;
    dies.Tipus = tZ72DialegDefTipusObjecteEdit;
    dies.Name = QStringLiteral("Dias_Riesgo");
    dies.TexteLabelSenseTag = Tx(41801, "Días de riesgo");
    dies.TipusEdit = tNumericPositiu;
    dies.Longitud = 3;
    dies.ValorPredefinit = 60;
    dies.HelpContext = 4683;
    return {Titol(Tx(41800, "Remesa cobrada"), kVerd), marc, remesa, abono, dies};
}

// Checks the remittance as soon as it is answered, so an unknown or fully settled one is refused
// before the process runs. Returning false refuses the answer and parMissatge says why. Changes in
// other questions, or a call without a control, pass once the base has accepted them.
bool TKDCPMCF::NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                        tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes)
{
    if (!tZ72TrarDef::NotificacioCanviPregunta(parControl, parThread, parMissatge, parCanvis, parRespostes))
        return false;
    if (!parControl)
        return true;
    const QString nom = parControl->objectName();
    // The side is taken from the question's name, compared without regard to case, and not from
    // fPagaments.
    const bool cobro = nom.compare(QLatin1String("Numero_Remesa_Cobro"), Qt::CaseInsensitive) == 0;
    const bool pago = nom.compare(QLatin1String("Numero_Remesa_Pago"), Qt::CaseInsensitive) == 0;
    if (!cobro && !pago)
        return true;
    const QString codi = parRespostes.fBuscaValorOpcio(nom).toString();
    bool hiHa = false;
    // A failed lookup also refuses the answer, with the error as its message, so the exception
    // does not reach the caller.
    try {
        hiHa = RemesaTeRebutsOberts(pago ? tKDCostatRebuts::Pagaments : tKDCostatRebuts::Cobraments, codi);
    } catch (const std::exception& e) {
        parMissatge = QString::fromUtf8(e.what());
        return false;
    }
    if (!hiHa) {
        parMissatge = Tx(41810, "La remesa no tiene recibos pendientes.");
        return false;
    }
    return true;
}

// Marks the whole remittance, after checking again that it has open receipts. A failure ends the
// process as cancelled, whereas a remittance with nothing open returns to its question so that
// another code can be given.
void TKDCPMCF::ExecutaProces(tZ72ParemetresProces& parParametres)
{
    const bool pagaments = Pagaments(parParametres.Opcions, fPagaments);
    const tKDCostatRebuts costat = pagaments ? tKDCostatRebuts::Pagaments : tKDCostatRebuts::Cobraments;
    tKDRemesaCobrada r;
    r.Remesa = parParametres.Opcions
                   .fBuscaValorOpcio(pagaments ? QStringLiteral("Numero_Remesa_Pago") : QStringLiteral("Numero_Remesa_Cobro"))
                   .toString();
    // Payments have no such questions, so the date and the days of risk keep the initial values of
    // tKDRemesaCobrada.
    if (!pagaments) {
        r.DataAbonament = DataDeResposta(parParametres.Opcions.fBuscaValorOpcio(QStringLiteral("Fecha_Abono")));
        r.DiesRisc = TextAEnter(parParametres.Opcions.fBuscaValorOpcio(QStringLiteral("Dias_Riesgo")).toString());
    }
    // The framework's question check may not have run (a remittance emptied meanwhile).
    bool hiHa = false;
    // Goes into the closing message: code 0012 with 3 receipts reads "La remesa 0012 se ha marcado
    // como cobrada: 3 recibos."
    int marcats = 0;
    // The check and the marking share one try, so an error in either gives the same message and
    // result.
    try {
        hiHa = RemesaTeRebutsOberts(costat, r.Remesa);
        if (hiHa)
            marcats = MarcaRemesaCobrada(costat, r);
    } catch (const std::exception& e) {
        parParametres.DialegTitol = pagaments ? Tx(41802, "Remesa pagada") : Tx(41800, "Remesa cobrada");
        parParametres.DialegDescripcio =
            QStringLiteral("No se ha podido marcar la remesa; no se ha modificado nada.\r") + QString::fromUtf8(e.what());
        parParametres.DialegBotons = mbOK;
        parParametres.Resultat = rp_Cancelat;
        return;
    }
    if (!hiHa) {
        parParametres.DialegTitol = pagaments ? Tx(41802, "Remesa pagada") : Tx(41800, "Remesa cobrada");
        parParametres.DialegDescripcio = Tx(41810, "La remesa no tiene recibos pendientes.");
        parParametres.DialegBotons = mbOK;
        // Names the question of the current side; the other name does not exist in this dialog.
        parParametres.ControlAEnfocar = pagaments ? QStringLiteral("Numero_Remesa_Pago") : QStringLiteral("Numero_Remesa_Cobro");
        parParametres.Resultat = rp_ContinuaPreguntes;
        return;
    }
    // What was done, said before the dialog closes.
    MostraMissatge((pagaments ? Tx(41811, "La remesa %1 se ha marcado como pagada: %2 recibos.")
                              : Tx(41812, "La remesa %1 se ha marcado como cobrada: %2 recibos."))
                       .arg(r.Remesa.trimmed(), QString::number(marcats)),
                   mtInformation, mbOK, 0, pagaments ? Tx(41802, "Remesa pagada") : Tx(41800, "Remesa cobrada"), bdAceptar);
    parParametres.Resultat = rp_Ok;
}

// --- Customer advances -------------------------------------------------------------------------

TKDCobramentAnticipsF::TKDCobramentAnticipsF(QObject* aOwner) : tZ72TrarDef(aOwner)
{
    setObjectName(QStringLiteral("KDCobramentAnticipsF"));
}

tZ72LisrDefArrayObjecteFormulari TKDCobramentAnticipsF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    return DefineixPreguntes(parThread, tZ72Opcions());
}

// Has no payments variant, so the options are ignored and the colour is fixed. The only question
// is the series, which may be left blank.
tZ72LisrDefArrayObjecteFormulari TKDCobramentAnticipsF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions&)
{
    tZ72DialegDefObjecteFormulari serie;
    serie.Tipus = tZ72DialegDefTipusObjectePreg;
    serie.Name = QStringLiteral("Serie");
    serie.TexteLabelSenseTag = Tx(40601, "Serie");
    serie.TipusPreg = tZ72PregSeries;
    serie.TipusInicialitzacioPreg = tZ72iTodos;
    serie.AdmetBuit = true;
    return {Titol(Tx(40600, "Cobro de recibos con entregas a cuenta"), kVerd), serie};
}

void TKDCobramentAnticipsF::ExecutaProces(tZ72ParemetresProces& parParametres)
{
    QString serie = parParametres.Opcions.fBuscaValorOpcio(QStringLiteral("Serie")).toString().trimmed();
    // "*" and a blank answer both reach AplicaAnticipsClients as an empty series, so that function
    // has a single form of "no particular series" to deal with.
    if (serie == QLatin1String("*"))
        serie.clear();
    try {
        AplicaAnticipsClients(serie);
        parParametres.Resultat = rp_Ok;
    } catch (const std::exception& e) {
        // Nothing was changed: the user is told why.
        parParametres.DialegTitol = Tx(40600, "Cobro de recibos con entregas a cuenta");
        parParametres.DialegDescripcio =
            QStringLiteral("No se han podido aplicar las entregas a cuenta; no se ha modificado nada.\r") + QString::fromUtf8(e.what());
        parParametres.DialegBotons = mbOK;
        parParametres.Resultat = rp_Cancelat;
    }
}

// --- Openers -----------------------------------------------------------------------------------

int MostraCanviRemesa(const QString& parTipus)
{
    tZ72Opcions o, respostes;
    o.fPosaValorOpcio(QStringLiteral("Tipus"), parTipus);
    // Only the exact text "P" gives the payments captions, operation and help number; anything
    // else, an empty text included, gives those of collections.
    const bool p = parTipus == QLatin1String("P");
    o.fPosaValorOpcio(QStringLiteral("CaptionVentana"), p ? Tx(41000, "Gestión de Pagos") : Tx(41500, "Gestión de Cobros"));
    // This opener needs somewhere to put the answers, but respostes is local and dropped on
    // return: the caller gets just the result code.
    return MostraTractamentAmbResposta(ClasseTractament<TKDCPCRF>(), p ? kOperacioPagaments : kOperacioCobraments,
                                       p ? 4560 : 4660, respostes, o);
}

int MostraRemesaCobrada(const QString& parTipus)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Tipus"), parTipus);
    // The same rule as in MostraCanviRemesa: "P" for payments, anything else for collections.
    const bool p = parTipus == QLatin1String("P");
    o.fPosaValorOpcio(QStringLiteral("CaptionVentana"), p ? Tx(41000, "Gestión de Pagos") : Tx(41500, "Gestión de Cobros"));
    return MostraTractamentAmbOpcions(ClasseTractament<TKDCPMCF>(), p ? kOperacioPagaments : kOperacioCobraments,
                                      p ? 4580 : 4680, o);
}

int MostraCobramentAnticips()
{
    // No "Tipus" is set because the process does not read one.
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("CaptionVentana"), Tx(41500, "Gestión de Cobros"));
    return MostraTractamentAmbOpcions(ClasseTractament<TKDCobramentAnticipsF>(), kOperacioCobraments, 0, o);
}
