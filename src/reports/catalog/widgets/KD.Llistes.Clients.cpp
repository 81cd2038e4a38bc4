/*
 * Supplies the report-list window with the customer group's catalogue: its menu, caption and
 * rights numbers, the fixed reports, and the user lists, texts and charts of group "CLI".
 * MostraLlistatsClients registers the group's list class when it is absent, then hands a new
 * catalogue object to the window, which asks it for each part.
 */
#include "KD.Llistes.Clients.h"

#include "Z72.Core.Glob.h"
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

tZ72ArrayDefLlistesFixes TKDClientesListasDEFF::DefineixArrayLlistesFixes()
{
    // The fixed lists, when the part of the program that defines them registered them: the list, the card
    // (this product's own class when the product is "VQ") and the labels.
    tZ72ArrayDefLlistesFixes r;
    // Without the globals the common card class is used.
    const bool vq = ExisteixGLOB() && GLOB().Programa2B() == QLatin1String("VQ");
    const QString fitxa = vq ? QStringLiteral("TVQCLFXF") : QStringLiteral("TKDCLFXF");
    // A report whose class is not registered is left out, so the window does not offer a row it
    // cannot create.
    for (const tZ72DefLlistaFixa& f : {tZ72DefLlistaFixa{QStringLiteral("TKDCLLGF"), 17450, 2510, {}},
                                       tZ72DefLlistaFixa{fitxa, 17500, 2520, {}},
                                       tZ72DefLlistaFixa{QStringLiteral("TKDCLETF"), 17550, 2530, {}}})
        if (!BuscaClasseLlista(f.Classe).EsBuida())
            r.append(f);
    return r;
}

tZ72ArrayDefLlistesUsuari TKDClientesListasDEFF::DefineixArrayLlistesUsuari()
{
    // One class serves both rows; the last value tells texts (true) from lists (false).
    return {{QStringLiteral("tKDLISRDefProgramablesUsuarioCLI"), QStringLiteral("CLI"), 17401, false},
            {QStringLiteral("tKDLISRDefProgramablesUsuarioCLI"), QStringLiteral("CLI"), 17402, true}};
}

tZ72ArrayDefGraficsUsuari TKDClientesListasDEFF::DefineixArrayGraficsUsuari()
{
    return {{QStringLiteral("CLI"), 17403}};
}

tZ72ClasseLlistDEFF ClasseLlistatsClients()
{
    // Each call of the returned function makes a new catalogue, owned by its caller.
    return [] { return std::unique_ptr<tZ72LlistDEFF>(new TKDClientesListasDEFF); };
}

void MostraLlistatsClients()
{
    // The lookup keeps a second opening from registering the class again.
    if (BuscaClasseLlista(QStringLiteral("tKDLISRDefProgramablesUsuarioCLI")).EsBuida())
        RegistraClasseLlista(ClasseLlista<tKDLISRDefProgramablesUsuarioCLI>());
    TZ72LLISTF::MostraGrupLlistes(ClasseLlistatsClients()());
}
