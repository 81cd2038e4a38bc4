/*
 * Applies the dependencies between the configuration options directly to a tKDEMCOEstat, which the
 * caller passes in and which is the sole state kept between calls. A click goes through
 * SeleccionaOpcio into CanviCaixa, which completes the group's option, checks compatibility and
 * then lets a refresh rewrite the dependent field codes, departments and subaccounts. A refusal
 * returns a text number before any refresh, with one of the clashing options already undone in the
 * state, so the caller has to show the state again even then. RefrescaTot runs the refreshes
 * without the compatibility check.
 */
#include "KD.Operacions.Configuracio.Regles.h"

namespace {

// Purchase and sales subaccounts that a department row falls back to when its special use or the
// grid's reset ends.
const QString kCompraDefecte = QStringLiteral("60000000");
const QString kVendaDefecte = QStringLiteral("70000000");

// Both values must go: NumerosFabricacio(), Multidivisa() and the similar queries look at the
// index alone, so an index left behind would still count as active with its box off.
void TreuGrup(bool& parCaixa, int& parOpcio)
{
    parCaixa = false;
    parOpcio = -1;
}

// Takes one option of a group away; the group box goes with it.
void TreuOpcio(bool& parCaixa, int& parOpcio)
{
    TreuGrup(parCaixa, parOpcio);
}

// Accepts exactly one digit around optional blanks, so a department that passes converts to a row
// from 0 to 9 and fits Subcomptes.
bool EsDigit(const QString& s)
{
    const QString t = s.trimmed();
    return t.size() == 1 && t.at(0).isDigit();
}

}  // namespace

// Keeps an index that is already chosen, which lets SeleccionaOpcio set the option first and then
// run the box change without losing it.
void ActualitzaGrup(bool parActiu, int& parOpcio)
{
    if (!parActiu)
        parOpcio = -1;
    else if (parOpcio < 0)
        parOpcio = 0;
}

// Expects the change to be in the state already. The changed box normally gives way; if neither
// side of a clash is the changed box, the else branch decides. Example: manufacturing numbers are
// on and multi-currency is clicked, so MultiPtVerd goes off with index -1 and 24411 is returned.
// One call resolves one clash, and the order of the tests decides which text is shown.
int ValidaCompatibilitatOpcions(tKDEMCOEstat& e, tKDEMCOCaixa c)
{
    using C = tKDEMCOCaixa;
    if (e.MultiPtVerd && e.NumerosFabricacio()) {
        if (c == C::MultiPtVerd)
            TreuGrup(e.MultiPtVerd, e.OpcioMultiPtVerd);
        else
            TreuOpcio(e.AdicNFab, e.OpcioAdicNFab);
        return 24411;
    }
    if (e.MultiPtVerd && e.Tracabilitat()) {
        if (c == C::MultiPtVerd)
            TreuGrup(e.MultiPtVerd, e.OpcioMultiPtVerd);
        else
            TreuOpcio(e.AdicNFab, e.OpcioAdicNFab);
        return 24412;
    }
    if (e.Multimagatzem && e.Tracabilitat()) {
        if (c == C::Multimagatzem)
            e.Multimagatzem = false;
        else
            TreuOpcio(e.AdicNFab, e.OpcioAdicNFab);
        return 24416;
    }
    if (e.SubproductesCarnics() && e.NumerosFabricacio()) {
        if (c == C::Carnics)
            TreuOpcio(e.Carnics, e.OpcioCarnics);
        else
            TreuOpcio(e.AdicNFab, e.OpcioAdicNFab);
        return 24409;
    }
    if (e.Caixes && e.NumerosFabricacio()) {
        if (c == C::Caixes)
            e.Caixes = false;
        else
            TreuOpcio(e.AdicNFab, e.OpcioAdicNFab);
        return 24408;
    }
    if (e.Caixes && e.Multimagatzem) {
        if (c == C::Multimagatzem)
            e.Multimagatzem = false;
        else
            e.Caixes = false;
        return 24410;
    }
    if (e.Caixes && e.Multidivisa()) {
        if (c == C::MultiPtVerd)
            TreuOpcio(e.MultiPtVerd, e.OpcioMultiPtVerd);
        else
            e.Caixes = false;
        return 24415;
    }
    // The three queries compare the same index, so at most one entry is active; the table just
    // pairs each option with its text.
    const struct {
        bool actiu;
        int text;
    } ambMultidivisa[] = {{e.SubproductesCarnics(), 24372}, {e.BeguesEnsucrades(), 24377}, {e.CanonDigital(), 24379}};
    for (const auto& r : ambMultidivisa) {
        if (r.actiu && e.Multidivisa()) {
            if (c == C::MultiPtVerd)
                TreuOpcio(e.MultiPtVerd, e.OpcioMultiPtVerd);
            else
                TreuOpcio(e.Carnics, e.OpcioCarnics);
            return r.text;
        }
    }
    return 0;
}

// The caller sets the box in the state first; this function reads the new value and works out the
// consequences.
int CanviCaixa(tKDEMCOEstat& e, tKDEMCOCaixa c, bool parLiniesAmbMagatzem)
{
    using C = tKDEMCOCaixa;
    // A box switched on takes its first option before the check, so the check sees what would
    // be saved.
    switch (c) {
    // This group takes no part in the compatibility check, so it returns early. Departments are
    // settled before the grid because the grid's reset skips the rows that DepEmb, DepTrans and
    // DepSupl name.
    case C::EmbSup:
        ActualitzaGrup(e.EmbSup, e.OpcioEmbSup);
        RefrescaDepartamentsEspecials(e);
        RefrescaReixaDepartaments(e);
        return 0;
    case C::AdicNFab:
        ActualitzaGrup(e.AdicNFab, e.OpcioAdicNFab);
        break;
    case C::Carnics:
        ActualitzaGrup(e.Carnics, e.OpcioCarnics);
        break;
    case C::MultiPtVerd:
        ActualitzaGrup(e.MultiPtVerd, e.OpcioMultiPtVerd);
        break;
    case C::Multimagatzem:
        // The box arrives switched off and is put back on, since existing lines still refer to
        // warehouses.
        if (!e.Multimagatzem && parLiniesAmbMagatzem) {
            e.Multimagatzem = true;
            return 24368;
        }
        break;
    case C::PV3:
        if (!e.PV3)
            e.DtoPV3.clear();
        else if (e.DtoPV3.isEmpty())
            e.DtoPV3 = QStringLiteral("D");
        break;
    case C::Caixes:
        break;
    }
    // Leaving here keeps the variable fields as they were, so a refused option never writes its
    // codes into them.
    if (const int refus = ValidaCompatibilitatOpcions(e, c))
        return refus;
    switch (c) {
    case C::AdicNFab:
        RefrescaNumerosFabricacio(e);
        break;
    case C::Carnics:
        RefrescaCarnics(e);
        break;
    case C::MultiPtVerd:
        RefrescaMultidivisaPuntVerd(e);
        break;
    case C::Caixes:
        CanviCaixes(e);
        break;
    default:
        break;
    }
    return 0;
}

// The index is stored before CanviCaixa runs, so ActualitzaGrup finds it and does not choose
// option 0. A refusal can take the option away again before this returns.
int SeleccionaOpcio(tKDEMCOEstat& e, tKDEMCOCaixa c, int parOpcio)
{
    using C = tKDEMCOCaixa;
    switch (c) {
    case C::EmbSup:
        e.OpcioEmbSup = parOpcio;
        e.EmbSup = true;
        break;
    case C::AdicNFab:
        e.OpcioAdicNFab = parOpcio;
        e.AdicNFab = true;
        break;
    case C::Carnics:
        e.OpcioCarnics = parOpcio;
        e.Carnics = true;
        break;
    case C::MultiPtVerd:
        e.OpcioMultiPtVerd = parOpcio;
        e.MultiPtVerd = true;
        break;
    case C::PV3:
        e.DtoPV3 = parOpcio == 1 ? QStringLiteral("M") : QStringLiteral("D");
        e.PV3 = true;
        break;
    default:
        break;
    }
    return CanviCaixa(e, c);
}

void RefrescaDepartamentsEspecials(tKDEMCOEstat& e)
{
    auto fila = [](const QString& dep, int defecte) { return EsDigit(dep) ? dep.trimmed().toInt() : defecte; };
    // The sales accounts are restored before the codes are cleared, because the codes say which
    // rows to restore: DepTrans "8" puts 70000000 back in row 8.
    if (!e.EmbSup) {
        if (!e.DepEmb.trimmed().isEmpty())
            e.Subcomptes[fila(e.DepEmb, 9)][1] = kVendaDefecte;
        if (!e.DepSupl.trimmed().isEmpty())
            e.Subcomptes[fila(e.DepSupl, 9)][1] = kVendaDefecte;
        if (!e.DepTrans.trimmed().isEmpty())
            e.Subcomptes[fila(e.DepTrans, 8)][1] = kVendaDefecte;
        e.DepEmb.clear();
        e.DepTrans.clear();
        e.DepSupl.clear();
        return;
    }
    if (e.Embalatges()) {
        // Defaults are filled in only for a blank department, so a department and account already
        // chosen survive repeated refreshes.
        if (e.DepEmb.trimmed().isEmpty()) {
            e.DepEmb = QStringLiteral("9");
            e.Subcomptes[9][1] = QStringLiteral("70400000");
        }
        if (e.DepTrans.trimmed().isEmpty()) {
            e.DepTrans = QStringLiteral("8");
            e.Subcomptes[8][1] = QStringLiteral("70500000");
        }
        e.DepSupl.clear();
    } else if (e.Pagaments()) {
        if (e.DepSupl.trimmed().isEmpty()) {
            e.DepSupl = QStringLiteral("9");
            e.Subcomptes[9][1] = QStringLiteral("56100000");
        }
        e.DepEmb.clear();
        if (!e.DepTrans.trimmed().isEmpty()) {
            e.Subcomptes[8][1] = kVendaDefecte;
            e.DepTrans.clear();
        }
    }
}

// Manufacturing numbers join both sides into one field with "I". Traceability splits them and
// takes the second field for "T", leaving the first alone. With neither, nothing changes.
void RefrescaNumerosFabricacio(tKDEMCOEstat& e)
{
    if (e.NumerosFabricacio()) {
        for (tKDEMCOCampsVariables* cv : {&e.Compres, &e.Vendes}) {
            cv->Mode12 = true;
            cv->Camp1.clear();
            cv->Camp2.clear();
            cv->Camp12 = QStringLiteral("I");
        }
    } else if (e.Tracabilitat()) {
        for (tKDEMCOCampsVariables* cv : {&e.Compres, &e.Vendes}) {
            cv->Mode12 = false;
            cv->Camp12.clear();
            cv->Camp2 = QStringLiteral("T");
        }
    }
}

void RefrescaCarnics(tKDEMCOEstat& e)
{
    if (e.SubproductesCarnics() || e.BeguesEnsucrades()) {
        e.Vendes.Mode12 = false;
        e.Vendes.Camp12.clear();
        // With Caixes on, the first sales field is left as it is; ValidaGravacio also accepts the
        // "R" or "B" in the second one.
        if (!e.Caixes)
            e.Vendes.Camp1 = e.SubproductesCarnics() ? QStringLiteral("R") : QStringLiteral("B");
    }
}

void RefrescaMultidivisaPuntVerd(tKDEMCOEstat& e)
{
    if (e.PuntVerd()) {
        e.Compres.Mode12 = e.Vendes.Mode12 = false;
        e.Compres.Camp12.clear();
        e.Vendes.Camp12.clear();
        e.Compres.Camp1 = QStringLiteral("D");
        e.Compres.Camp2 = QStringLiteral("F");
        // An "R" or "B" that an active option requires stays in the first sales field; otherwise
        // ValidaGravacio would refuse the save for lack of it.
        const bool guarda = (e.Vendes.Camp1 == QLatin1String("R") && e.SubproductesCarnics())
                            || (e.Vendes.Camp1 == QLatin1String("B") && e.BeguesEnsucrades());
        if (!guarda)
            e.Vendes.Camp1 = QStringLiteral("D");
        e.Vendes.Camp2 = QStringLiteral("V");
        e.DecimalsPU = QStringLiteral("3");
    } else if (e.Multidivisa()) {
        for (tKDEMCOCampsVariables* cv : {&e.Compres, &e.Vendes}) {
            cv->Mode12 = false;
            cv->Camp12.clear();
            cv->Camp1 = QStringLiteral("I");
            cv->Camp2 = QStringLiteral("I");
        }
    }
}

void RefrescaReixaDepartaments(tKDEMCOEstat& e)
{
    const bool abans = e.ReixaDepartamentsActiva;
    const bool cap = !e.CntNDep && !e.SerieFac && !e.PrefixNFac;
    bool ara = e.PotModificar && cap;
    // Accounts are reset when one of the three numbering options closes an active grid, not when
    // the user merely lacks permission to modify. Purchases return to 60000000 in all ten rows,
    // while special departments keep their sales account.
    if (abans && !ara && !cap) {
        auto especial = [&](int fila) {
            for (const QString* d : {&e.DepEmb, &e.DepTrans, &e.DepSupl})
                if (EsDigit(*d) && d->trimmed().toInt() == fila)
                    return true;
            return false;
        };
        for (int i = 0; i < 10; ++i) {
            e.Subcomptes[i][0] = kCompraDefecte;
            if (!especial(i))
                e.Subcomptes[i][1] = kVendaDefecte;
        }
    }
    // A special-department option keeps the grid active despite the numbering options;
    // CelaDepartamentEditable then narrows editing to the special rows.
    if (e.PotModificar && e.EmbSup && e.OpcioEmbSup >= 0)
        ara = true;
    e.ReixaDepartamentsActiva = ara;
}

// Order matters: the grid reads the departments settled first, and the green dot refresh must find
// the "R" or "B" that RefrescaCarnics has just written in order to keep it.
void RefrescaTot(tKDEMCOEstat& e)
{
    RefrescaDepartamentsEspecials(e);
    RefrescaNumerosFabricacio(e);
    RefrescaCarnics(e);
    RefrescaMultidivisaPuntVerd(e);
    RefrescaReixaDepartaments(e);
}

// Editors whose content an option dictates stay disabled. With green dot, for example, the second
// sales field is locked on "V" while the first may still change. Without permission to modify,
// everything stays false.
tKDEMCOHabilitacio HabilitacioCampsVariables(const tKDEMCOEstat& e)
{
    tKDEMCOHabilitacio h;
    const bool dret = e.PotModificar;
    h.SelectorCompres = dret && !e.NumerosFabricacio() && !e.Caixes && !e.Multidivisa() && !e.Tracabilitat();
    h.SelectorVendes = dret && !e.Caixes && !e.SubproductesCarnics() && !e.BeguesEnsucrades() && !e.NumerosFabricacio()
                       && !e.Multidivisa() && !e.PuntVerd() && !e.Tracabilitat();
    if (e.Vendes.Mode12) {
        h.Vendes12 = dret && !e.NumerosFabricacio() && !e.Multidivisa();
    } else {
        h.Vendes1 = dret && !e.Caixes && !e.Multidivisa();
        h.Vendes2 = dret && !e.PuntVerd() && !e.Tracabilitat() && !e.Multidivisa();
    }
    return h;
}

bool CelaDepartamentEditable(const tKDEMCOEstat& e, int parFila)
{
    if (!e.PotModificar || !e.ReixaDepartamentsActiva)
        return false;
    const auto es = [parFila](const QString& d) { return EsDigit(d) && d.trimmed().toInt() == parFila; };
    if (!e.CntNDep && !e.SerieFac && !e.PrefixNFac)
        return true;
    if (!e.EmbSup)
        return true;
    // Example: with SerieFac on, DepEmb "9" and DepTrans "8", rows 8 and 9 can be edited and the
    // rest cannot.
    if (e.Embalatges() && (es(e.DepEmb) || es(e.DepTrans)))
        return true;
    return e.Pagaments() && es(e.DepSupl);
}

void CanviCaixes(tKDEMCOEstat& e)
{
    for (tKDEMCOCampsVariables* cv : {&e.Compres, &e.Vendes}) {
        cv->Mode12 = false;
        cv->Camp12.clear();
        cv->Camp1 = QStringLiteral("C");
    }
}

// Prefix and series exclude each other, and the one just switched on wins. The grid is refreshed
// afterwards because it depends on both.
void CanviPrefixNFac(tKDEMCOEstat& e)
{
    if (e.PrefixNFac)
        e.SerieFac = false;
    RefrescaReixaDepartaments(e);
}

void CanviSerieFac(tKDEMCOEstat& e)
{
    if (e.SerieFac)
        e.PrefixNFac = false;
    RefrescaReixaDepartaments(e);
}

// Brings the unit price decimals down to the limit of 3 that ValidaDecimalsPU applies while a
// price includes VAT.
void CanviIVAInclos(tKDEMCOEstat& e)
{
    if (e.AlgunIVAInclos() && e.DecimalsPU.trimmed() == QLatin1String("4"))
        e.DecimalsPU = QStringLiteral("3");
}

// Blank counts as 0 without a message. "3" is accepted; "4" or a non-number becomes "0" and
// answers 24373.
int ValidaDecimals(QString& v)
{
    if (v.trimmed().isEmpty())
        v = QStringLiteral("0");
    bool ok = false;
    const int n = v.trimmed().toInt(&ok);
    if (ok && n >= 0 && n <= 3)
        return 0;
    v = QStringLiteral("0");
    return 24373;
}

// The range is 2 to 4, or 2 to 3 while some price includes VAT. A blank is refused too and becomes
// "2". A refusal stores the replacement but leaves IVAInclosActiu untouched.
int ValidaDecimalsPU(tKDEMCOEstat& e, QString& v)
{
    const int maxim = e.AlgunIVAInclos() ? 3 : 4;
    bool ok = false;
    const int n = v.trimmed().toInt(&ok);
    if (!ok || n < 2 || n > maxim) {
        v = QStringLiteral("2");
        e.DecimalsPU = v;
        return maxim == 3 ? 24375 : 24374;
    }
    e.DecimalsPU = v.trimmed();
    // Four decimals and VAT-included prices exclude each other, so 4 disables those boxes and a
    // lower value enables them again if the user may modify.
    if (n == 4) {
        e.IVAInclosActiu = false;
        e.IVAInclos[0] = e.IVAInclos[1] = e.IVAInclos[2] = false;
    } else if (!e.IVAInclosActiu) {
        e.IVAInclosActiu = e.PotModificar;
    }
    return 0;
}

// Either separate sales field may hold the code; the joined field is not looked at.
int ValidaGravacio(const tKDEMCOEstat& e)
{
    const auto te = [&](const char* codi) {
        return e.Vendes.Camp1 == QLatin1String(codi) || e.Vendes.Camp2 == QLatin1String(codi);
    };
    if (e.SubproductesCarnics() && !te("R"))
        return 24370;
    if (e.BeguesEnsucrades() && !te("B"))
        return 24371;
    return 0;
}
