/*
 * Asks for a limit date, a series and an invoice date, checks them, and runs the ticket grouping
 * behind a progress window. The answers travel by question name: the names given when the
 * questions are defined are the keys read back when the process executes. Changing the series
 * writes a newly proposed limit date into the form. Execution sets its result to "keep asking"
 * first, so each early return leaves the dialog open unless it sets rp_Ok. Errors and refusals
 * come back as texts to show, and the reprint comes last, once the grouping has ended.
 */
#include "VQ.Tractaments.FATI.h"

#include "KD.Defs.Funcions.h"
#include "KD.Operacions.Vendes.CanviIva.h"
#include "VQ.Impressio.TPV.h"
#include "VQ.Tractaments.FATI.Proces.h"
#include "Z72.Controls.PregTipus.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Util.DataResposta.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"

#include <QCoreApplication>
#include <QDomDocument>

namespace {

constexpr int kOperacio = 50009;
constexpr int kAjuda = 7300;
constexpr TColor kColor = 0x057A05;

// Reads the literal as Latin-1, so it suits plain ASCII keys and SQL; accented texts go through
// Texte, which decodes UTF-8.
QString L(const char* s) { return QString::fromLatin1(s); }

// A lookup that gives nothing, or just the number asked for, counts as untranslated: if id 56101
// comes back as "56101", the Spanish default is shown instead. The default must be UTF-8.
QString Texte(int parId, const char* parDefecte)
{
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}

// The caller's thread data wins; otherwise the main thread's is used, if the global object exists.
// The result can be null, so callers test it before use.
tZ72DadesDeThread* Context(tZ72DadesDeThread* parThread)
{
    if (parThread)
        return parThread;
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

// A refusal: the message under the process title, back to the question.
void Refusa(tZ72ParemetresProces& p, int parText, const char* parDefecte, const char* parPregunta)
{
    p.Resultat = rp_ContinuaPreguntes;
    p.DialegTitol = Texte(56100, "Agrupación de facturas simplificadas");
    p.DialegDescripcio = Texte(parText, parDefecte);
    p.ControlAEnfocar = QLatin1String(parPregunta);
}

// Whether the company's stored setting "FATI" asks to print the grouped tickets.
bool ImprimirPerDefecte(tZ72DadesDeThread* ctx)
{
    // No context, a failed read or an absent document all mean "do not print"; so does any stored
    // value other than S, ignoring case and surrounding spaces.
    std::unique_ptr<QDomDocument> xml;
    if (!ctx || !LlegeixConfiguracioXML(3, L("FATI"), QString(), ctx, xml) || !xml)
        return false;
    QString valor;
    tZ72DialegDEF::CarregaDefinicioConfiguracioControl(L("IMPRIMIR_TIQUETS"), valor, *xml);
    return valor.trimmed().toUpper() == u"S";
}

}  // namespace

TVQFATIF::TVQFATIF(QObject* aOwner) : tZ72TrarDef(aOwner) { setObjectName(L("VQFATIF")); }

QDate TVQFATIF::DataPerDefecte(tZ72DadesDeThread& parThread)
{
    QDate data = parThread.DataUsuari().isValid() ? parThread.DataUsuari().date() : QDate::currentDate();
    const int exercici = parThread.ValorINI(L("I_EJERCIC")).toInt();
    // Caps the date only upwards: with fiscal year 2023 and a working date of 10 February 2024 the
    // result is 31 December 2023, while a date before the fiscal year stays as it is. A missing or
    // non-numeric year converts to 0 and applies no cap.
    if (exercici > 0 && data > QDate(exercici, 12, 31))
        data = QDate(exercici, 12, 31);
    return data;
}

QDate TVQFATIF::DataLimitProposada(tZ72DadesDeThread& parThread)
{
    // Descending number order puts the last ticket in the first row, the only one read. "Last"
    // therefore means highest number, not latest date.
    dal::Query q(parThread.ConnexioEmpresa(), L("SELECT T_FECHA, T_ACUMULAD FROM KDTIK ORDER BY T_NUMERO DESC"));
    QDate data;
    if (q.Open() && !q.Eof() && q.Value(1).toString().trimmed() == u"S")
        data = q.Value(0).toDate();
    q.Close();
    // The date is still invalid here when the query failed, the table is empty, the last ticket is
    // not marked S or its date is null; all of these take the default.
    return data.isValid() ? data : DataPerDefecte(parThread);
}

tZ72LisrDefArrayObjecteFormulari TVQFATIF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    tZ72DadesDeThread* ctx = Context(parThread);
    const QDate data = ctx ? DataPerDefecte(*ctx) : QDate::currentDate();

    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.TexteLabelSenseTag = Texte(56100, "Agrupación de facturas simplificadas");
    titol.Color = kColor;

    tZ72DialegDefObjecteFormulari marc;
    marc.Tipus = tZ72DialegDefTipusObjecteMarc;
    // Matches the four questions that follow the frame in the returned list: two dates, the check
    // box and the series.
    marc.LiniesDinsMarc = 4;
    marc.Color = kColor;

    // Builds either date question. Both start at the same default date; the limit date may be
    // replaced later, when the series changes.
    const auto dataQ = [&](const char* nom, int parText, const char* parDefecte) {
        tZ72DialegDefObjecteFormulari d;
        d.Tipus = tZ72DialegDefTipusObjecteEdit;
        d.Name = QLatin1String(nom);
        d.TipusEdit = tData;
        d.Longitud = 8;
        d.TexteLabelSenseTag = Texte(parText, parDefecte);
        d.ValorPredefinit = data;
        return d;
    };

    tZ72DialegDefObjecteFormulari imprimir;
    imprimir.Tipus = tZ72DialegDefTipusObjecteCheckBox;
    imprimir.Name = L("Imprimir_FacturaS");
    imprimir.TexteLabelSenseTag = Texte(56104, "Imprimir tickets");
    // The answer is S when checked and N when not; ExecutaProces compares it with S exactly.
    imprimir.ValorsResultatChecked_NoChecked = L("S$N");
    imprimir.CheckBoxValorPredefinitNoChecked = ImprimirPerDefecte(ctx);

    tZ72DialegDefObjecteFormulari serie;
    serie.Tipus = tZ72DialegDefTipusObjectePreg;
    serie.Name = L("Serie");
    serie.TexteLabelSenseTag = Texte(56102, "Serie");
    serie.TipusPreg = tZ72PregSeriesAmbNSenseTOTES;
    serie.TipusInicialitzacioPreg = tZ72iValorActual;
    serie.ValorPredefinit = ctx ? ctx->ValorINI(L("I_SER_FACT")).toString().trimmed() : QString();
    serie.TeValidacioEspecial = true;

    tZ72DialegDefObjecteFormulari constant;
    constant.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    constant.Name = L("{MostrarOperacionEnProceso}");
    constant.ValorPredefinit = L("S");

    return {titol,
            marc,
            dataQ("Fecha_Limite", 56101, "Fecha límite"),
            imprimir,
            serie,
            dataQ("Fecha_Factura", 56103, "Fecha factura"),
            constant};
}

bool TVQFATIF::NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                        tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes)
{
    // The base class handles the change first, and its false ends the handling before any date is
    // proposed.
    if (!tZ72TrarDef::NotificacioCanviPregunta(parControl, parThread, parMissatge, parCanvis, parRespostes))
        return false;
    tZ72DadesDeThread* ctx = Context(parThread);
    if (ctx && parControl && parControl->objectName().compare(L("Serie"), Qt::CaseInsensitive) == 0)
        parCanvis.fPosaValorOpcio(L("Fecha_Limite"), DataLimitProposada(*ctx).toString(L("dd/MM/yy")));
    return true;
}

void TVQFATIF::ExecutaProces(tZ72ParemetresProces& parParametres)
{
    tZ72ParemetresProces& p = parParametres;
    p.Resultat = rp_ContinuaPreguntes;
    // Second pass after the "nothing to group" message: that branch stores 1 in
    // Respuesta_A_Dialogo, so once a dialog result is present as well, the process closes here
    // instead of running the grouping again.
    if (!p.Opcions.fBuscaValorOpcio(L("{ResultadoDialogoConfirmacion}")).toString().isEmpty()
        && p.Opcions.fBuscaValorOpcio(L("Respuesta_A_Dialogo")).toInt() == 1) {
        p.Resultat = rp_Ok;
        return;
    }
    tZ72DadesDeThread* ctx = Context(p.Thread);
    if (!ctx)
        return;
    const QString serie = p.Opcions.fBuscaValorOpcio(L("Serie")).toString();
    if (serie.trimmed().isEmpty()) {
        Refusa(p, 56111, "Indique la serie de las facturas.", "Serie");
        return;
    }
    // An unreadable date becomes today before the checks below, so the substitute must pass the
    // fiscal year and month tests too.
    QDate dataFactura = DataDeResposta(p.Opcions.fBuscaValorOpcio(L("Fecha_Factura")));
    if (!dataFactura.isValid())
        dataFactura = QDate::currentDate();
    if (dataFactura.year() != ctx->ValorINI(L("I_EJERCIC")).toInt()) {
        Refusa(p, 56110, "La fecha de las facturas no pertenece al ejercicio de la empresa.", "Fecha_Factura");
        return;
    }
    // One setting per month, its number without a leading zero: March reads I_BLOQ_M3 and December
    // I_BLOQ_M12.
    if (ctx->ValorINI(L("I_BLOQ_M") + QString::number(dataFactura.month())).toString().trimmed().toUpper() == u"S") {
        Refusa(p, 56130, "El mes de la fecha de las facturas está bloqueado.", "Fecha_Factura");
        return;
    }
    {
        // Only the existence of customer 0 matters here; the selected rate is not read. Without
        // that row the run does not start and the questions stay open.
        dal::Query q(ctx->ConnexioEmpresa(), L("SELECT C_TARIFA FROM KDCLI WHERE C_NUMERO = :pNUMERO"));
        q.SetParam(L("pNUMERO"), 0);
        const bool existeix = q.Open() && !q.Eof();
        q.Close();
        if (!existeix)
            return;
    }
    tKDPercentatgesIVA ivas{};
    OmpleTaulaIvas(ctx, ivas);
    kdvecl::tKDCanviIvaDialeg dialeg;
    // Each argument takes the first "%s" left, so they fill the text in order: "%s - %s" with 10
    // and 21 gives "10 - 21".
    dialeg.OnAvisa = [](int parText, const QStringList& parArguments) {
        QString t = DonaTextIdioma(parText);
        for (const QString& a : parArguments)
            t.replace(t.indexOf(L("%s")), 2, a);
        MostraMissatgeTitolId(t, imInformacio, 4, 0, 100, 0);
    };
    // A true from either check stops before anything is grouped. The 2012 check runs only when the
    // 2010 one returned false, and both receive the same VAT table.
    if (kdvecl::CanviIVA2010_AdaptaIvaFacturaSiCal(ivas, dataFactura, tIVAMissatge_Diferit_o_OT, dialeg, ctx)
        || kdvecl::CanviIVA2012_AdaptaIvaFacturaSiCal(ivas, dataFactura, tIVAMissatge_Diferit_o_OT, dialeg, ctx))
        return;

    tVQFATIProces proces(*ctx);
    proces.DataLimit = DataDeResposta(p.Opcions.fBuscaValorOpcio(L("Fecha_Limite")));
    if (!proces.DataLimit.isValid())
        proces.DataLimit = QDate::currentDate();
    proces.DataFactura = dataFactura;
    proces.Serie = serie;
    proces.ImprimirFacturesS = p.Opcions.fBuscaValorOpcio(L("Imprimir_FacturaS")).toString() == u"S";
    QString error;
    // The exception is caught inside the callback and its message carried out in error, so it does
    // not have to pass through the progress window's code. The callback captures locals by
    // reference and must finish before this call returns.
    ExecutaOperacioEnProces(56100, 111, false, [&] {
        try {
            proces.AcumulaTiquetsEnFactura();
        } catch (const Exception& e) {
            error = e.message();
        }
    });
    if (!error.isEmpty()) {
        // What earlier invoices wrote is complete; the failed one and its tickets wait for a new run.
        p.DialegTitol = Texte(56100, "Agrupación de facturas simplificadas");
        p.DialegDescripcio = error;
        return;
    }
    // Tested before Resultat, because a refused run also sets that to true; in the other order the
    // refusal would go unnoticed.
    if (!proces.MissatgeRebuig.isEmpty()) {
        MostraMissatgeTitolId(proces.MissatgeRebuig, imInformacio, 4, 0, 100, 0);
        p.Resultat = rp_Ok;
        return;
    }
    if (!proces.Resultat) {
        p.DialegTitol = Texte(100, "Aviso");
        p.DialegDescripcio = Texte(56131, "No hay tickets pendientes de agrupar hasta la fecha límite.");
        // Remembers that this message was given, for the test at the top of the method on the next
        // call.
        p.Opcions.fPosaValorOpcio(L("Respuesta_A_Dialogo"), 1);
        return;
    }
    // A first ticket of 0 means there is no range to print. When the hook is set it replaces the
    // point of sale reprint, it does not add to it.
    if (proces.ImprimirFacturesS && proces.PrimerTiquet > 0) {
        if (OnImprimeixTiquets)
            OnImprimeixTiquets(proces.PrimerTiquet, proces.UltimTiquet);
        else
            ReimprimeixTiquets(proces.PrimerTiquet, proces.UltimTiquet, true, QString());
    }
    p.Resultat = rp_Ok;
}

int MostraAgrupacioFacturesSimplificades()
{
    tZ72Opcions opcions;
    // Removes the ampersand that marks a menu shortcut, so "&Procesos" is shown as "Procesos" in
    // the caption.
    opcions.fPosaValorOpcio(L("CaptionVentana"), Texte(1003, "Procesos").remove(u'&'));
    return MostraTractamentAmbOpcions(ClasseTractament<TVQFATIF>(), kOperacio, kAjuda, opcions);
}
