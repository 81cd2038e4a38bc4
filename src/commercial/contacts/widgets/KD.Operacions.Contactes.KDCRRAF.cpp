/*
 * Asks how often and until when a task is to be repeated, then has the copies written.
 * DefineixPreguntes computes one proposed end date per interval from a single base date and embeds
 * them in a formula, so that choosing an interval refills the end date. The task number travels
 * through the form as a constant. ExecutaProces finds the answers by the same names the questions
 * were given, passes them to RepeteixTascaCRM and turns its outcome into a result code and a
 * message.
 */
#include "KD.Operacions.Contactes.KDCRRAF.h"

#include "KD.Operacions.Contactes.KDCRRA.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Dates.h"

namespace {

QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(QLatin1String(nom)).toString(); }

// An answer or option holding a date: a date value, or its text as typed or in ISO form.
QDate DataOpcio(const QVariant& parValor)
{
    // A date-time loses its time part here; only values of other types go through the text forms
    // below.
    if (parValor.typeId() == QMetaType::QDate || parValor.typeId() == QMetaType::QDateTime)
        return parValor.toDate();
    const QString text = parValor.toString().trimmed();
    // Ten characters are enough for the ISO date, so "2024-03-05T10:00" gives 5 March 2024 with
    // the time ignored.
    const QDate iso = QDate::fromString(text.left(10), Qt::ISODate);
    if (iso.isValid())
        return iso;
    // An exception from the conversion becomes an invalid QDate, which the callers have to test or
    // pass on.
    try {
        return DataDeText(text);
    } catch (...) {
        return {};
    }
}

}  // namespace

TKDCRRAF::TKDCRRAF(QObject* aOwner) : tZ72TrarDef(aOwner)
{
    setObjectName(QStringLiteral("KDCRRAF"));
}

tZ72LisrDefArrayObjecteFormulari TKDCRRAF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    return DefineixPreguntes(parThread, tZ72Opcions());
}

tZ72LisrDefArrayObjecteFormulari TKDCRRAF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions& parOpcionsConstants)
{
    // The proposed dates count from the "Fecha" option, or from today when that yields no valid
    // date.
    QDate base = DataOpcio(parOpcionsConstants.fBuscaValorOpcio(QStringLiteral("Fecha")));
    if (!base.isValid())
        base = QDate::currentDate();
    // d[k] is the end date proposed for interval k, so its order must stay that of the combo's
    // choices.
    QStringList d;
    for (int k = 0; k <= 5; ++k) {
        QString t;
        DonaSeguentDataRepeticioCRM(k, t, base);
        d << t;
    }

    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.TexteLabelSenseTag = TextIdiomaOReserva(27210, QStringLiteral("Repetir tarea"));
    titol.Color = 0xEA7500;

    tZ72DialegDefObjecteFormulari assumpte;
    assumpte.Tipus = tZ72DialegDefTipusObjecteEdit;
    assumpte.Name = QStringLiteral("Asunto");
    assumpte.TexteLabelSenseTag = TextIdiomaOReserva(27211, QStringLiteral("Asunto"));
    assumpte.TipusEdit = tCaracter;
    assumpte.Longitud = 40;
    assumpte.ValorPredefinit = Opcio(parOpcionsConstants, "Asunto");
    // The condition is never true, which keeps the subject visible but disabled.
    assumpte.FormulaEnabled = QStringLiteral("(1=2)");
    assumpte.AdmetBuit = true;
    assumpte.HelpContext = 7282;

    tZ72DialegDefObjecteFormulari interval;
    interval.Tipus = tZ72DialegDefTipusObjecteCombo;
    interval.Name = QStringLiteral("Intervalo");
    // The text before the first $ is the label; the six parts after it are the choices, in the
    // same order as the result values 0 to 5.
    interval.TexteLabelSenseTag = TextIdiomaOReserva(27212, QStringLiteral("Repetir"))
                                  + QString::fromUtf8("$Cada día$Cada semana$Cada mes$Cada tres meses$Cada seis meses$Cada año");
    interval.ValorsResultatRadiooCombo = QStringLiteral("0$1$2$3$4$5");
    // The weekly choice is preselected, and Fecha_Final starts at d[1] to agree with it; change
    // both together.
    interval.ItemIndexPredefinitRadiooCombo = 1;
    interval.HelpContext = 7283;
    // Builds five nested IIF calls for indexes 0 to 4, with d[5] as the last alternative. The five
    // closing brackets at the end match them, so another interval needs one more of each.
    QString formula = QStringLiteral("Fecha_Final=IIF(Intervalo.ItemIndex=0, '") + d[0] + QStringLiteral("'");
    for (int k = 1; k <= 4; ++k)
        formula += QStringLiteral(", IIF(Intervalo.ItemIndex=%1, '").arg(k) + d[k] + QStringLiteral("'");
    formula += QStringLiteral(", '") + d[5] + QStringLiteral("')))))");
    interval.FormulaCanvi = formula;

    tZ72DialegDefObjecteFormulari final;
    final.Tipus = tZ72DialegDefTipusObjecteEdit;
    final.Name = QStringLiteral("Fecha_Final");
    final.TexteLabelSenseTag = TextIdiomaOReserva(27213, QStringLiteral("Hasta la fecha"));
    final.TipusEdit = tData;
    final.Longitud = 8;
    final.ValorPredefinit = d[1];
    final.HelpContext = 7284;

    tZ72DialegDefObjecteFormulari numero;
    // Nobody types this value: it only brings the task number back to ExecutaProces among the
    // answers.
    numero.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    numero.Name = QStringLiteral("NumeroContactoCRM");
    numero.ValorPredefinit = Opcio(parOpcionsConstants, "NumeroContactoCRM");
    return {titol, assumpte, interval, final, numero};
}

void TKDCRRAF::ExecutaProces(tZ72ParemetresProces& parParametres)
{
    tZ72DadesDeThread* ctx = parParametres.Thread ? parParametres.Thread
                                                  : (ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr);
    // Set before any exit, so that every path except Fet leaves the questions open.
    parParametres.Resultat = rp_ContinuaPreguntes;
    parParametres.DialegTitol = TextIdiomaOReserva(37000, QStringLiteral("Contactos"));
    if (!ctx)
        return;
    // toInt gives 0 for text that is not a number, which is the code of the daily interval.
    const int interval = Opcio(parParametres.Opcions, "Intervalo").trimmed().toInt();
    const QDate darrera = DataOpcio(parParametres.Opcions.fBuscaValorOpcio(QStringLiteral("Fecha_Final")));
    const qint64 numero = Opcio(parParametres.Opcions, "NumeroContactoCRM").trimmed().toLongLong();
    int copies = 0;
    QString error;
    switch (RepeteixTascaCRM(*ctx, numero, interval, darrera, copies, error)) {
    case tKDResultatRepeticioCRM::Fet:
        parParametres.Resultat = rp_Ok;
        parParametres.DialegTitol = 0;
        return;
    case tKDResultatRepeticioCRM::DataForaRang:
        parParametres.DialegDescripcio = TextIdiomaOReserva(
            27219, QString::fromUtf8("La fecha final debe estar entre el inicio del ejercicio y cinco años después."));
        // Must match the Name of the end date question in DefineixPreguntes.
        parParametres.ControlAEnfocar = QStringLiteral("Fecha_Final");
        return;
    case tKDResultatRepeticioCRM::SenseInici:
        parParametres.DialegDescripcio =
            QString::fromUtf8("La tarea no tiene fecha de inicio: asígnele una fecha antes de repetirla.");
        return;
    case tKDResultatRepeticioCRM::SenseTasca:
        parParametres.DialegDescripcio = QString::fromUtf8("La tarea ya no existe.");
        return;
    case tKDResultatRepeticioCRM::Error:
        parParametres.DialegDescripcio = QString::fromUtf8("No se han podido grabar las copias de la tarea.\n") + error;
        return;
    }
}
