#include "VQ.Defs.DretsAcces.h"

#include "KD.Defs.DretsAcces.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Finestres.ManCodPost.h"

namespace {

constexpr quint8 NingunTotal = ConjuntAccessos({AcNingun, AcTotal});
constexpr quint8 NingunLecturaTotal = ConjuntAccessos({AcNingun, AcLectura, AcTotal});

// A parent-children relation, once: the model refuses a second relation of the same parent.
void RelacionaUnCop(tZ72DretsAcces& parDrets, qint32 parPare, const QList<qint32>& parFills)
{
    if (parDrets.DonaFills(parPare).isEmpty())
        parDrets.DefineixRelacioPareFills(parPare, parFills, 0);
}

// The commercial module's operations; on a tree that already has them only the nodes are
// rewritten (their relations are there already).
void DefineixAccesComercial(tZ72DretsAcces& parDrets)
{
    const QList<tKDDeclaracioPareFills>& relacions = RelacionsAccesKD();
    if (relacions.isEmpty() || parDrets.DonaFills(relacions.first().Pare).isEmpty()) {
        DefineixAccesKD(parDrets);
        return;
    }
    const tZ72ConjuntDisponibilitat ambEmpresa = ConjuntDisponibilitat({aoOberta});
    for (const tKDDeclaracioAcces& d : DeclaracionsAccesKD())
        parDrets.DefineixAcces(d.Codi, d.AccessosPossibles, d.AccesDefecte, ambEmpresa);
    for (const tKDDeclaracioPareFills& r : relacions)
        if (parDrets.DonaFills(r.Pare).isEmpty())
            parDrets.DefineixRelacioPareFills(r.Pare, r.Fills, r.FillPredefinit);
}

}  // namespace

const QList<tVQDeclaracioAcces>& DeclaracionsAccesVQ()
{
    static const QList<tVQDeclaracioAcces> declaracions = {
        {50006, NingunLecturaTotal, AcTotal, 21000},  // company settings
        {50007, NingunLecturaTotal, AcTotal, 21000},  // point-of-sale settings
        {50008, NingunLecturaTotal, AcTotal, 21000},  // table-map designer
        {50003, NingunTotal, AcTotal, 0},             // live table map
        {50562, NingunTotal, AcTotal, 50003},         // its information button
        {50001, NingunLecturaTotal, AcTotal, 0},      // reservations
        {50002, NingunLecturaTotal, AcTotal, 0},      // point of sale
        {51049, NingunLecturaTotal, AcTotal, 50002},  // cash movements of the point of sale
        {56007, ConjuntAccessos({AcNingun, AcLectura, AcNomesAlta, AcTotal}), AcTotal, 51049},
        {56008, ConjuntAccessos({AcNingun, AcLectura}), AcLectura, 51049},
        {56009, NingunTotal, AcTotal, 51049},
        {51096, NingunLecturaTotal, AcTotal, 50002},
        {51097, NingunLecturaTotal, AcTotal, 50002},  // reprint of simplified invoices
        {50019, NingunLecturaTotal, AcTotal, 50002},
        {50000, NingunTotal, AcTotal, 0},             // cash closing
        {50009, NingunTotal, AcTotal, 0},             // grouping of simplified invoices
    };
    return declaracions;
}

void VQDefineixDretsAcces(tZ72DretsAcces& parDrets)
{
    DefineixAccesComercial(parDrets);

    // Each parent is linked once the last of its children is declared, where the table names it.
    const tZ72ConjuntDisponibilitat ambEmpresa = ConjuntDisponibilitat({aoOberta});
    const QList<tVQDeclaracioAcces>& declaracions = DeclaracionsAccesVQ();
    for (int i = 0; i < declaracions.size(); ++i) {
        const tVQDeclaracioAcces& d = declaracions[i];
        parDrets.DefineixAcces(d.Codi, d.AccessosPossibles, d.AccesDefecte, ambEmpresa);
        const bool darrerFill = d.Pare != 0 && (i + 1 == declaracions.size() || declaracions[i + 1].Pare != d.Pare);
        if (!darrerFill)
            continue;
        QList<qint32> fills;
        for (const tVQDeclaracioAcces& f : declaracions)
            if (f.Pare == d.Pare)
                fills.append(f.Codi);
        RelacionaUnCop(parDrets, d.Pare, fills);
    }

    // The shared postal codes, usable with or without a company.
    parDrets.DefineixAcces(OperacioCodisPostals, NingunLecturaTotal, AcTotal,
                           ConjuntDisponibilitat({aoTancada, aoOberta}));
}

bool VQDretAccesSegonsFacturacioTiquets(const QString& parFacturaTiquets, qint32 parCodi, tZ72Acces& parAcces)
{
    if (parFacturaTiquets.left(1) != QLatin1String("I"))
        return false;
    if (parCodi != OperacioAgrupacioFacturesSimplificades && parCodi != OperacioInformeFacturesSimplificades)
        return false;
    parAcces = AcNingun;
    return true;
}

bool VQDonaDretAccesDepenentEmpresa(qint32 parCodi, tZ72Acces& parAcces)
{
    if (parCodi != OperacioAgrupacioFacturesSimplificades && parCodi != OperacioInformeFacturesSimplificades)
        return false;
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return false;
    const QString valor = GLOB().ThreadPrincipal->ValorINI(QStringLiteral("I_FACT_TIC")).toString();
    return VQDretAccesSegonsFacturacioTiquets(valor, parCodi, parAcces);
}

void VQInstallaDretsAcces()
{
    HooksDretsAcces().OnInicialitzaPartConstantsDretsAcces = &VQDefineixDretsAcces;
    HooksDretsAcces().OnDonaDretAccesDepenentEmpresa = &VQDonaDretAccesDepenentEmpresa;
}
