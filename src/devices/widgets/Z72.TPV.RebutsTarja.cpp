/*
 * Prints card receipts through the report engine, with the run's options as the data of the
 * layouts. ImprimeixCopiaRebutTarja picks the definition class by name, turns the flags inside the
 * layout name into options and runs the document. The Previ of each class adds variables to the
 * report's evaluator and registers a function that looks an option up by name. Option values are
 * handled as text, and a missing option reads as empty text.
 */
#include "Z72.TPV.RebutsTarja.h"

#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"

#include <QIODevice>
#include <QRegularExpression>

namespace {

// RegistraFuncioOpcio registers the report as a tLLComponent pointer, so the reference is read
// back as that same type before the dynamic_cast narrows it. The two casts must stay in step. The
// result is null when the component is not a report.
tLLInforme* InformeFuncio(void* const* parValues, int parHigh)
{
    return dynamic_cast<tLLInforme*>(static_cast<tLLComponent*>(tLLAvaluador::DonaObjecteReferencia(parValues, parHigh)));
}

// The run's option of the name given as argument; empty when there is none.
void FnOpcio(void* const* parValues, int parHigh, QString& parResultat)
{
    parResultat.clear();
    const tLLInforme* informe = InformeFuncio(parValues, parHigh);
    // The option name is the first argument; without a report, a second entry or a name, the
    // result stays empty as cleared above.
    if (informe == nullptr || parHigh < 1 || parValues[0] == nullptr)
        return;
    const QVariant v = informe->Opcions.fBuscaValorOpcio(*static_cast<const QString*>(parValues[0]));
    parResultat = v.isValid() ? v.toString() : QString();
}

void RegistraFuncioOpcio(tLLInforme& parInforme, const char* parNom)
{
    if (!parInforme.Avaluador)
        return;
    TFunctionRecord r;
    tLLAvaluador::FunctionRecordPredefinit(r);
    r.Name = QString::fromLatin1(parNom);
    r.InputDataTypes = {rdtString};
    r.ResultType = rdtString;
    r.Function = {};
    r.Function.S = FnOpcio;
    // A function already registered under this name is kept, so running Previ again on the same
    // evaluator adds no duplicate.
    if (parInforme.Avaluador->Functions().IndexOf(r.Name) < 0)
        parInforme.Avaluador->AfegeixFuncio(r, static_cast<tLLComponent*>(&parInforme));
}

QString Opcio(const tLLInforme& parInforme, const char* parNom)
{
    const QVariant v = parInforme.Opcions.fBuscaValorOpcio(QString::fromLatin1(parNom));
    return v.isValid() ? v.toString() : QString();
}

}  // namespace

bool tPayTefImpressio::Previ(tLLComponent& parComponent)
{
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    // A component that is not a report, or has no evaluator, gets no variables, but the answer is
    // still true.
    if (informe == nullptr || !informe->Avaluador)
        return true;
    tLLAvaluador& av = *informe->Avaluador;
    av.AfegeixVariable(QStringLiteral("PAYTEF_FECHA"), Opcio(*informe, "fechaoperacion"));
    av.AfegeixVariable(QStringLiteral("PAYTEF_HORA"), Opcio(*informe, "horaoperacion"));
    av.AfegeixVariable(QStringLiteral("PAYTEF_EJEMPLARCLIENTE"), Opcio(*informe, "#EJEMPLAR#") == QLatin1String("#CLIENTE#"));
    av.AfegeixVariable(QStringLiteral("PAYTEF_CHIPEMV"), Opcio(*informe, "etiquetaApp"));
    av.AfegeixVariable(QStringLiteral("PAYTEF_AUTHPINPAD"), Opcio(*informe, "modoverificacion"));
    av.AfegeixVariable(QStringLiteral("PAYTEF_FIRMACLIENTE"), Opcio(*informe, "pedirfirma") == QLatin1String("S"));
    RegistraFuncioOpcio(*informe, "TXT");
    return true;
}

bool tSermepaImpressio::Previ(tLLComponent& parComponent)
{
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    if (informe == nullptr || !informe->Avaluador)
        return true;
    tLLAvaluador& av = *informe->Avaluador;
    // "fechaOperacion": date and time separated by a blank, digits only.
    QString data = Opcio(*informe, "fechaOperacion");
    // Example: "26/03/15 14:30:05" becomes "260315 143005", the six-digit day grows to "20260315",
    // and the variables receive "15.03.26" and "14.30". Without a blank the whole text counts as
    // the day.
    data.remove(QRegularExpression(QStringLiteral("[^0-9 ]")));
    const qsizetype blanc = data.indexOf(u' ');
    QString dia = blanc < 0 ? data : data.left(blanc);
    const QString hora = blanc < 0 ? QString() : data.mid(blanc + 1);
    if (dia.size() == 6)
        dia.prepend(QStringLiteral("20"));
    av.AfegeixVariable(QStringLiteral("TPVPC_FECHA"), dia.mid(6, 2) + u'.' + dia.mid(4, 2) + u'.' + dia.mid(2, 2));
    av.AfegeixVariable(QStringLiteral("TPVPC_HORA"), hora.mid(0, 2) + u'.' + hora.mid(2, 2));
    av.AfegeixVariable(QStringLiteral("TPVPC_EJEMPLARCLIENTE"), Opcio(*informe, "#EJEMPLAR#") == QLatin1String("#CLIENTE#"));
    av.AfegeixVariable(QStringLiteral("TPVPC_CHIPEMV"), !Opcio(*informe, "etiquetaApp").trimmed().isEmpty());
    const bool pin = Opcio(*informe, "autenticadoPorPin").toUpper() == QLatin1String("TRUE");
    av.AfegeixVariable(QStringLiteral("TPVPC_AUTHPINPAD"), pin);
    // The signature is wanted when the PIN did not authenticate the holder and the receipt is not
    // for the customer alone.
    av.AfegeixVariable(QStringLiteral("TPVPC_FIRMACLIENTE"),
                       !pin && Opcio(*informe, "ReciboSoloCliente").toUpper() != QLatin1String("TRUE"));
    RegistraFuncioOpcio(*informe, "XML");
    return true;
}

bool ImprimeixCopiaRebutTarja(const QString& parDefinicio, const tZ72Opcions& parOpcions, QIODevice* parDesti)
{
    tZ72ClasseLlista classe;
    if (parDefinicio == QLatin1String("tPayTefImpressio"))
        classe = ClasseLlista<tPayTefImpressio>(parDefinicio);
    else if (parDefinicio == QLatin1String("tSermepaImpressio"))
        classe = ClasseLlista<tSermepaImpressio>(parDefinicio);
    else
        return false;
    tZ72Opcions o = parOpcions;
    // The layout's name without its flags; the flags become options of the run.
    QString nom = o.fBuscaValorOpcio(QStringLiteral("NombreDocumento")).toString();
    static const QRegularExpression marques(QStringLiteral("\\{[^}]*\\}"));
    // The flags must be collected before they are cut from the name, and they keep their braces:
    // "{A}Rebut" sets option "{A}" to "S" and leaves "Rebut" as the layout name.
    for (const QRegularExpressionMatch& m : marques.globalMatch(nom))
        o.fPosaValorOpcio(m.captured(0), QStringLiteral("S"));
    nom.remove(marques);
    o.fPosaValorOpcio(QStringLiteral("NombreDocumento"), nom);
    o.fPosaValorOpcio(QStringLiteral("{NoMostrarMensajeNoHayDatos}"), QStringLiteral("S"));
    tZ72DestiLlista desti = parDesti ? tZ72DestiLlistaExporta : tZ72DestiLlistaImpressora;
    tZ72LISRDef::ExecutaDocument(classe, desti, o, nullptr, parDesti);
    // The outcome is read from the same option set that was handed to the run; any value but "S",
    // a missing one included, counts as printed.
    return o.fBuscaValorOpcio(QStringLiteral("{Listado_No_Ha_Impreso}")).toString() != QLatin1String("S");
}
