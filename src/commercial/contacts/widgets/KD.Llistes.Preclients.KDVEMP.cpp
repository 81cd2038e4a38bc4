/*
 * Supplies the questions, preview and launch options of one pre-customer's sales list. The
 * questions come from a form shared with other parties' line lists, filled with this list's texts
 * and the answers tKDVEMP_B works out from the options. MostraVendesPreclient registers the class
 * and opens it with what OpcionsVendesPreclient builds.
 */
#include "KD.Llistes.Preclients.KDVEMP.h"

#include "KD.Llistes.Preclients.KDVEMP_B.h"
#include "KD.Operacions.MantenimentPCL.Regles.h"
#include "KD.Tercers.Llistes.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Finestres.Llistat.h"

tZ72LisrDefArrayObjecteFormulari TKDVEMPF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& c)
{
    // OpcioNumero must be spelled as the option set in OpcionsVendesPreclient, because the shared
    // form is told only the name.
    return kdtercers::PreguntesLiniesTercer({.Color = TColor(ColorMarcsPreclients),
                                             .Titol = 31630,
                                             .DataInicial = 31631,
                                             .DataFinal = 31632,
                                             .NomesTotals = 31633,
                                             .OpcioNumero = "Numero_Precliente",
                                             .NomInforme = QString::fromLatin1(NomLlistatVendesPreclient) + QStringLiteral("{NoRectificable}")},
                                            tKDVEMP_B::RespostesDesDeFinestra(parThread, c), c);
}

bool TKDVEMPF::Previ(tLLComponent& parComponent)
{
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    // Only a tLLInforme carries the options the preview needs; for another component the answer is
    // true and tKDVEMP_B is not called.
    if (informe == nullptr)
        return true;
    return tKDVEMP_B::Previ(parComponent, informe->Opcions);
}

tZ72Opcions OpcionsVendesPreclient(int parPreclient, const QString& parNom, const QString& parFiltre, int parAnys, bool parDirecte)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("CridatDesdeMantenimentPCL"), QStringLiteral("S"));
    // The carriage return puts the name on a second line: with the fallback caption, number 125
    // starts the text "Pre-Cliente  125" and the trimmed name follows.
    o.fPosaValorOpcio(QStringLiteral("TituloDocumento"), TextIdiomaOReserva(TextTitolPreclient, QStringLiteral("Pre-Cliente"))
                                                             + QStringLiteral("  ") + QString::number(parPreclient) + u'\r'
                                                             + parNom.trimmed());
    o.fPosaValorOpcio(QStringLiteral("Numero_Precliente"), parPreclient);
    o.fPosaValorOpcio(QStringLiteral("Valor_Stock_Inicial"), 0);
    o.fPosaValorOpcio(QStringLiteral("Valor_Stock_Final"), 0);
    o.fPosaValorOpcio(QStringLiteral("Expresion_Filtro"), parFiltre.trimmed());
    o.fPosaValorOpcio(QStringLiteral("NumeroAnysEnrrera"), parAnys);
    // The option is added only for direct printing; otherwise it is left out altogether, not set
    // to another value.
    if (parDirecte)
        o.fPosaValorOpcio(QStringLiteral("{ImpresionDirecta}"), QStringLiteral("S"));
    return o;
}

void MostraVendesPreclient(int parPreclient, const QString& parNom, const QString& parFiltre, int parAnys, bool parDirecte)
{
    RegistraClasseLlista(ClasseLlista<TKDVEMPF>());
    MostraLlistat(ClasseLlista<TKDVEMPF>(), OperacioPreclients, 7303,
                  OpcionsVendesPreclient(parPreclient, parNom, parFiltre, parAnys, parDirecte));
}
