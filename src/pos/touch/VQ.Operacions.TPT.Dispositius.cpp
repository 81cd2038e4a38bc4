/*
 * Links the touch window's extra buttons to the drawer, the scale and the cash machine, keeping no
 * state of its own. The two queries tell which device functions exist, and AccioDispositiu runs
 * the one that belongs to a button's tag.
 */
#include "VQ.Operacions.TPT.Dispositius.h"

#include "Z72.TPV.Bascula.h"
#include "Z72.TPV.CaixoEfectiu.h"
#include "Z72.TPV.Calaix.h"

#include <memory>

namespace tpt {

bool CaixoAmbBackOffice()
{
    // The machine in use once started; before, the first installed one in the device layer's order.
    if (tZ72CaixoEfectiu* c = tZ72CaixoEfectiu::CaixoEnUs())
        return c->DispositiuTeBackOffice();
    std::unique_ptr<tZ72CaixoEfectiu> candidats[] = {std::make_unique<tZ72CaixoEfectiuCashDro>(),
                                                     std::make_unique<tZ72CaixoEfectiuCashLogy>(),
                                                     std::make_unique<tZ72CaixoEfectiuCashKeepers>()};
    // The first installed machine decides, even when it has no back office, so the order of the
    // candidates matters.
    for (auto& c : candidats)
        if (c->TestInstalat(QString()))
            return c->DispositiuTeBackOffice();
    return false;
}

bool BasculaAmbTara()
{
    return tZ72Bascula::EsBasculaAmbInstruccionsPerTara();
}

bool AccioDispositiu(int parTag)
{
    switch (parTag) {
    case 55406: ObreCalaixCaixa(); return true;
    case 55438: tZ72Bascula::TararBascula(); return true;
    case 55439: tZ72Bascula::DestararBascula(); return true;
    case 55412:
    case 55434:
    case 55435: {
        // Fetched only for the three cash machine tags, so the drawer and the scale work without
        // such a machine.
        tZ72CaixoEfectiu* c = tZ72CaixoEfectiu::RetornaClasseCaixoAUsar(QString());
        if (!c)
            return false;
        if (parTag == 55412)
            c->CridaBackOfficeDispositiu();
        else if (parTag == 55434)
            c->CridaDonarCanvi();
        else
            c->CridaAfegirCanvis();
        return true;
    }
    default: return false;
    }
}

}  // namespace tpt
