#include "KD.Llistes.Clients.h"

#include "Z72.Finestres.Llistats.h"

tZ72PropietatsGrupLlistes TKDClientesListasDEFF::DefineixPropietatsGrupLlistes()
{
    tZ72PropietatsGrupLlistes p;
    p.NumTagMenu = OperacioLlistatsClients;
    p.NumTagCaption = 17400;
    p.NumTagProgramables = 17404;
    p.Color = 0x57A05;
    p.TagLlistaPredefinida = 17450;
    p.TagMantenimentAssociat = 21014;
    return p;
}

tZ72ArrayDefLlistesFixes TKDClientesListasDEFF::DefineixArrayLlistesFixes() { return {}; }

tZ72ArrayDefLlistesUsuari TKDClientesListasDEFF::DefineixArrayLlistesUsuari()
{
    return {{QStringLiteral("tKDLISRDefProgramablesUsuarioCLI"), QStringLiteral("CLI"), 17401, false},
            {QStringLiteral("tKDLISRDefProgramablesUsuarioCLI"), QStringLiteral("CLI"), 17402, true}};
}

tZ72ArrayDefGraficsUsuari TKDClientesListasDEFF::DefineixArrayGraficsUsuari()
{
    return {{QStringLiteral("CLI"), 17403}};
}

tZ72ClasseLlistDEFF ClasseLlistatsClients()
{
    return [] { return std::unique_ptr<tZ72LlistDEFF>(new TKDClientesListasDEFF); };
}

void MostraLlistatsClients()
{
    if (BuscaClasseLlista(QStringLiteral("tKDLISRDefProgramablesUsuarioCLI")).EsBuida())
        RegistraClasseLlista(ClasseLlista<tKDLISRDefProgramablesUsuarioCLI>());
    TZ72LLISTF::MostraGrupLlistes(ClasseLlistatsClients()());
}
