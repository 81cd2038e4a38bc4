/*
 * Packs one supplier, its title, filter and years back into an option set, opens the report window
 * on it, and answers that window's calls on the definition class. The questions come from the form
 * shared in kdtercers, filled with answers that tKDCOMP_B works out from the thread and those
 * options. When the report is prepared, Previ hands its options to the same back end, so option
 * names are the contract between the three steps.
 */
#include "KD.Llistes.Proveidors.KDCOMPF.h"

#include "KD.Llistes.Proveidors.KDCOMP.h"
#include "KD.Proveidors.Regles.h"
#include "KD.Tercers.Llistes.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Finestres.Llistat.h"

TKDCOMPF::TKDCOMPF(QObject* aOwner) : tZ72LISRDef(aOwner) {}

// Forwards with an empty option set, so both overloads build the form in one place.
tZ72LisrDefArrayObjecteFormulari TKDCOMPF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    return DefineixPreguntes(parThread, tZ72Opcions());
}

tZ72LisrDefArrayObjecteFormulari TKDCOMPF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& c)
{
    // OpcioNumero must stay the same name that OpcionsOperacionsProveidor stores the supplier
    // under. The answers are worked out by the back end before the form is built, while c is also
    // passed on unchanged.
    return kdtercers::PreguntesLiniesTercer({.Color = TColor(ColorMarcsProveidors),
                                             .Titol = 30640,
                                             .DataInicial = 30641,
                                             .DataFinal = 30642,
                                             .NomesTotals = 30643,
                                             .OpcioNumero = "Numero_Proveedor",
                                             .NomInforme = QStringLiteral("KDCOMP01{NoRectificable}"),
                                             .SenseDefinirLlista = true},
                                            tKDCOMP_B::RespostesDesDeFinestra(parThread, c), c);
}

bool TKDCOMPF::Previ(tLLComponent& parComponent)
{
    // Only a tLLInforme has the Opcions the back end needs. Another kind of component is left
    // untouched and true is returned.
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    if (informe == nullptr)
        return true;
    return tKDCOMP_B::Previ(parComponent, informe->Opcions);
}

tZ72Opcions OpcionsOperacionsProveidor(int parProveidor, const QString& parNom, const QString& parFiltre, int parAnys,
                                       bool parDirecte)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("CridatDesdeMantenimentPRO"), QStringLiteral("S"));
    // The carriage return splits the title in two: supplier 12 named " Norte " gives "Proveedor
    // 12" above "Norte" when the reserve text is used.
    o.fPosaValorOpcio(QStringLiteral("TituloDocumento"), TextIdiomaOReserva(30534, QStringLiteral("Proveedor"))
                                                             + QStringLiteral("  ") + QString::number(parProveidor) + u'\r'
                                                             + parNom.trimmed());
    o.fPosaValorOpcio(QStringLiteral("Numero_Proveedor"), parProveidor);
    o.fPosaValorOpcio(QStringLiteral("CaptionVentana"),
                      TextIdiomaOReserva(30640, QStringLiteral("Listado de operaciones del proveedor")));
    o.fPosaValorOpcio(QStringLiteral("Valor_Stock_Inicial"), 0);
    o.fPosaValorOpcio(QStringLiteral("Valor_Stock_Final"), 2);
    o.fPosaValorOpcio(QStringLiteral("Expresion_Filtro"), parFiltre.trimmed());
    o.fPosaValorOpcio(QStringLiteral("NumeroAnysEnrrera"), parAnys);
    // The option is added just for direct printing; otherwise it is absent, not stored as "N".
    if (parDirecte)
        o.fPosaValorOpcio(QStringLiteral("{ImpresionDirecta}"), QStringLiteral("S"));
    return o;
}

void MostraOperacionsProveidor(int parCodi, int parAjuda, int parProveidor, const QString& parNom, const QString& parFiltre,
                               int parAnys, bool parDirecte)
{
    MostraLlistat(ClasseLlista<TKDCOMPF>(), parCodi, parAjuda,
                  OpcionsOperacionsProveidor(parProveidor, parNom, parFiltre, parAnys, parDirecte));
}
