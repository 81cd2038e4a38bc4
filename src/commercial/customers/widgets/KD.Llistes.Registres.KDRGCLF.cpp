/*
 * Adapts the back end tKDRGCL_B to the report dialog and the report engine, and opens the list for
 * one customer. Each question of the back end is translated into a dialog object, and the answers
 * return in the report's Opcions, from which Previ sets the conditions.
 * MostraLlistaRegistresClient starts that path with options that mark the call as coming from the
 * customer window.
 */
#include "KD.Llistes.Registres.KDRGCLF.h"

#include "KD.Llistes.Registres.KDRGCL.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.PregTipus.h"
#include "Z72.Finestres.Llistat.h"

TKDRGCLF::TKDRGCLF(QObject* aOwner) : tZ72LISRDef(aOwner) {}

tZ72LisrDefArrayObjecteFormulari TKDRGCLF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    // Without constants the back end asks for the customer instead of fixing it.
    return DefineixPreguntes(parThread, tZ72Opcions());
}

tZ72LisrDefArrayObjecteFormulari TKDRGCLF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& parOpcionsConstants)
{
    tZ72LisrDefArrayObjecteFormulari r;
    for (const tKDPreguntaLlista& p : tKDRGCL_B::DefineixPreguntes(parThread, parOpcionsConstants)) {
        tZ72DialegDefObjecteFormulari q;
        q.Name = p.Nom;
        q.Tag = p.Text;
        q.Color = TColor(p.Color);
        switch (p.Tipus) {
        case tKDPreguntaLlista::Informacio:
            q.Tipus = tZ72DialegDefTipusObjecteRectangleAmbInfo;
            // The tag taken from p.Text is cleared because this rectangle shows its own text, not
            // one found by id.
            q.Tag = 0;
            q.TexteLabelSenseTag = p.TextExtra;
            break;
        case tKDPreguntaLlista::Titol:
            q.Tipus = tZ72DialegDefTipusObjecteTitol;
            break;
        case tKDPreguntaLlista::Casella:
            q.Tipus = tZ72DialegDefTipusObjecteCheckBox;
            q.ValorsResultatChecked_NoChecked = p.Valors;
            q.CheckBoxValorPredefinitNoChecked = p.Valor.toString() == p.Valors.section(QLatin1Char('$'), 0, 0);
            break;
        case tKDPreguntaLlista::Constant:
            q.Tipus = tZ72DialegDefTipusObjecteValorConstant;
            q.ValorPredefinit = p.Valor;
            break;
        case tKDPreguntaLlista::PreguntaClient:
            q.Tipus = tZ72DialegDefTipusObjectePreg;
            q.TipusPreg = tZ72PregKDCLI;
            q.TipusInicialitzacioPreg = tZ72iTodos;
            q.AdmetBuit = true;
            break;
        }
        r << q;
    }
    return r;
}

bool TKDRGCLF::Previ(tLLComponent& parComponent)
{
    // The answers are read from tLLInforme, so the cast decides whether there is anything to set;
    // true lets any other component go on.
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    if (informe == nullptr)
        return true;
    return tKDRGCL_B::Previ(parComponent, informe->Opcions);
}

void MostraLlistaRegistresClient(int parCodi, int parAjuda, const QString& parNumeroClient, const QString& parNomClient,
                                 bool parDirecte)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("CridatDesdeManteniment"), QStringLiteral("S"));
    o.fPosaValorOpcio(QStringLiteral("Descripcion"), parNomClient.trimmed());
    o.fPosaValorOpcio(QStringLiteral("Numero_Cliente"), parNumeroClient.trimmed());
    // The option is added only for direct printing; otherwise it is absent, not "N".
    if (parDirecte)
        o.fPosaValorOpcio(QStringLiteral("{ImpresionDirecta}"), QStringLiteral("S"));
    MostraLlistat(ClasseLlista<TKDRGCLF>(), parCodi, parAjuda, o);
}
