/*
 * Shows the sales and movements of one customer between two dates. MostraVendesClient packs the
 * customer, filter, value range and year into options and opens the report; DefineixPreguntes
 * reads them back, gets the proposed dates from tKDVEMC_B and passes the rest on as constants. The
 * user is asked only for the dates and whether to print totals alone.
 */
#include "KD.Llistes.Clients.KDVEMC.h"

#include "KD.Informes.Magatzem.Funcions.h"
#include "KD.Informes.Preguntes.h"
#include "KD.Llistes.Clients.KDVEMC_B.h"
#include "Z72.Finestres.Llistat.h"

using namespace kdpreguntes;

namespace {
constexpr TColor kColor = 0x57A05;
constexpr int kOperacioClients = 21014;
}  // namespace

tZ72LisrDefArrayObjecteFormulari TKDVEMCF::DefineixPreguntes(tZ72DadesDeThread* th, const tZ72Opcions& c)
{
    // Falls back to the given value when the option is empty or not a whole number. Testing ok
    // rather than the result keeps a real 0: "0" gives 0, while "" gives 1 for the stock values.
    const auto enter = [&](const char* nom, int buit) {
        bool ok = false;
        const int n = Opcio(c, nom).toInt(&ok);
        return ok ? n : buit;
    };
    const int numero = TextAEnter(Opcio(c, "Numero_Cliente"));
    const int minim = enter("Valor_Stock_Inicial", 1), maxim = enter("Valor_Stock_Final", 1);
    // A negative count becomes 0, so the year can never lie ahead of the starting one.
    const int anys = std::max(0, enter("NumeroAnysEnrrera", 0));
    QDate primera, darrera;
    // The dates go in null and come back as the proposal for the two date questions. The customer,
    // filter and value range are the same ones handed to the list below, so that the proposal fits
    // what it will read.
    tKDVEMC_B::DatesClientAny(th, anys, numero, Opcio(c, "Expresion_Filtro"), minim, maxim, primera, darrera);

    // The captions' text ids of this dialog are taken by other texts of the catalogue: Spanish here.
    tZ72LisrDefArrayObjecteFormulari r;
    r << Rectangle(Opcio(c, "TituloDocumento"), kColor);
    r << Titol(L("Ventas y movimientos del cliente"), kColor);
    r << Data("Fecha_Inicial", L("Desde fecha"), primera);
    auto fi = Data("Fecha_Final", L("Hasta fecha"), darrera);
    fi.CoordenadaX = 403;
    r << fi;
    tZ72DialegDefObjecteFormulari totals;
    totals.Tipus = tZ72DialegDefTipusObjecteCheckBox;
    totals.Name = L("Solo_Totales");
    totals.TexteLabelSenseTag = L("Solo totales");
    totals.CheckBoxValorPredefinitNoChecked = false;  // unticked at first
    r << totals;
    r << Constant("Numero_Cliente", numero);
    r << Constant("Expresion_Filtro", Opcio(c, "Expresion_Filtro"));
    // The parsed numbers are passed on, not the option texts, so a fallback used for the dates
    // also holds for the list.
    r << Constant("Valor_Stock_Inicial", minim);
    r << Constant("Valor_Stock_Final", maxim);
    // The year the dates were read from is the year the list reads.
    r << Constant("NumeroAnysEnrrera", anys);
    r << NomLlistat(L("KDVEMC01{NoRectificable}"));
    return r;
}

bool TKDVEMCF::Previ(tLLComponent& c) { return tKDVEMC_B::Previ(c); }

tZ72Opcions OpcionsVendesClient(const QString& parNumero, const QString& parNom, const QString& parFiltre, int parAnysEnrere,
                                bool parDirecte)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(L("CridatDesdeMantenimentCLI"), L("S"));
    o.fPosaValorOpcio(L("TituloDocumento"), Tx(32035, "Cliente") + QStringLiteral("  ") + parNumero.trimmed() + u'\r' + parNom.trimmed());
    o.fPosaValorOpcio(L("Numero_Cliente"), parNumero.trimmed());
    // From the customer window the range is 0 to 3, wider than the 1 to 1 that DefineixPreguntes
    // assumes when these options are missing.
    o.fPosaValorOpcio(L("Valor_Stock_Inicial"), 0);
    o.fPosaValorOpcio(L("Valor_Stock_Final"), 3);
    o.fPosaValorOpcio(L("Expresion_Filtro"), parFiltre.trimmed());
    o.fPosaValorOpcio(L("NumeroAnysEnrrera"), parAnysEnrere);
    if (parDirecte)
        o.fPosaValorOpcio(L("{ImpresionDirecta}"), L("S"));
    return o;
}

void MostraVendesClient(const QString& parNumero, const QString& parNom, const QString& parFiltre, int parAnysEnrere,
                        bool parDirecte, int parAjuda)
{
    // Registered on first use only; later openings find the class by name and skip this.
    if (BuscaClasseLlista(L("TKDVEMCF")).EsBuida())
        RegistraClasseLlista(ClasseLlista<TKDVEMCF>());
    MostraLlistat(ClasseLlista<TKDVEMCF>(), kOperacioClients, parAjuda,
                  OpcionsVendesClient(parNumero, parNom, parFiltre, parAnysEnrere, parDirecte));
}
