/*
 * Holds the two payment lines of a ticket, works out whether they cover its total, and then
 * charges and posts them. PosaText and PosaMitja change a line and run Recalcula, which refreshes
 * the amounts in euros. Completa runs last and in a fixed order: coverage check, charge, marking
 * the lines as collected, posting. The rounding and pending flags let a ticket go through with a
 * difference, and Cobraments records where that difference goes.
 */
#include "VQ.Operacions.TPT.Cobrament.Calcul.h"

#include "KD.Defs.Funcions.h"
#include "VQ.Operacions.TPC.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.TPV.Cobrament.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Util.Text.h"

namespace tpt {

std::optional<tMitjaCobramentTPT> BuscaMitjaTPT(const QString& parCodi)
{
    // Without a code, the global object or its main thread there is no company connection to ask,
    // so the result is the same as for an unknown code.
    if (parCodi.trimmed().isEmpty() || !ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return std::nullopt;
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(),
                 QStringLiteral("SELECT M_CODIGO, M_NOMBRE, M_LECTOR, M_CAMBIO, M_BAN_REM FROM KDMCB WHERE M_CODIGO=:pCODIGO"));
    q.SetParam(QStringLiteral("pCODIGO"), parCodi.trimmed());
    if (!q.Open() || q.Eof())
        return std::nullopt;
    tMitjaCobramentTPT m;
    m.Codi = q.Value(0).toString().trimmed();
    m.Nom = q.Value(1).toString().trimmed();
    m.Lector = q.Value(2).toString().trimmed();
    m.Canvi = VariantAMoneda(q.Value(3));
    m.BancRemesa = TextAEnter(q.Value(4).toString().trimmed());
    return m;
}

Money tLiniaCobramentTPT::Import() const
{
    return ArrodoneixA2Decimals(TextAMoneda(Text.trimmed()));
}

tCobramentTPT::tCobramentTPT(Money parTotal, tBuscaMitjaTPT parBusca) : fTotal(parTotal), fBusca(std::move(parBusca)) {}

void tCobramentTPT::PosaText(int parLinia, const QString& parText)
{
    Linies[size_t(parLinia)].Text = parText;
    Recalcula();
}

// The remittance starts from the document's and is replaced when the payment method has its own
// bank: bank 3 gives 300. It is set again on each change of method, so nothing remains from the
// previous one.
void tCobramentTPT::PosaMitja(int parLinia, const QString& parCodi)
{
    tLiniaCobramentTPT& l = Linies[size_t(parLinia)];
    l.Codi = parCodi.trimmed();
    l.Remesa = RemesaDocument * 100;
    if (!l.Codi.isEmpty() && fBusca)
        if (const auto m = fBusca(l.Codi); m && m->BancRemesa != 0)
            l.Remesa = m->BancRemesa * 100;
    Recalcula();
}

void tCobramentTPT::Recalcula()
{
    for (tLiniaCobramentTPT& l : Linies) {
        const Money import = l.Import();
        l.Euros = import;
        // A zero rate means no conversion, and the amount counts as euros. With a rate of 0.5, a
        // typed 10 gives 5.00.
        if (!l.Codi.isEmpty() && fBusca)
            if (const auto m = fBusca(l.Codi); m && !m->Canvi.isZero())
                l.Euros = ArrodoneixA2Decimals(MultiplicaMoneda(import, m->Canvi));
    }
}

Money tCobramentTPT::Resta() const
{
    return PolsatArrodoniment ? Money() : fTotal - TotalCobrat();
}

// Fills only a blank line and never overwrites typed text. With a total of 50 and 30 already on
// the first line, the difference is -20 and the second line is offered 20.
void tCobramentTPT::ProposaImport(int parLinia, bool parFidelitzacio)
{
    tLiniaCobramentTPT& l = Linies[size_t(parLinia)];
    if (!l.Text.trimmed().isEmpty() || parFidelitzacio)
        return;
    const Money d = Diferencia();
    // With nothing left to collect, only the first line gets an explicit zero; the second stays
    // blank.
    if (!d.isZero())
        l.Text = FormataImport(true, -d);
    else if (parLinia == 0)
        l.Text = FormataImport(true, Money());
    Recalcula();
}

// Both signs are handled because refunds have a negative total: there the line suffices once the
// difference is zero or below.
bool tCobramentTPT::Linia1Suficient() const
{
    const Money d = Diferencia();
    return (fTotal > Money() && d >= Money()) || (fTotal < Money() && d <= Money()) || fTotal.isZero();
}

bool tCobramentTPT::Cobert() const
{
    const Money d = Diferencia();
    const bool falta = (fTotal > Money() && d < Money()) || (fTotal < Money() && d > Money());
    return !falta || PolsatArrodoniment || PolsatPendent;
}

tVQTPC_Cobraments tCobramentTPT::Cobraments() const
{
    tVQTPC_Cobraments c;
    c.Cobrat1 = {Linies[0].Import(), Linies[0].Codi, Linies[0].Remesa, Linies[0].Autoritzacio};
    c.Cobrat2 = {Linies[1].Import(), Linies[1].Codi, Linies[1].Remesa, Linies[1].Autoritzacio};
    // The sign is turned so that a shortfall is recorded as positive: 49.98 collected of 50.00
    // gives a rounding of 0.02. When both flags are set, rounding takes the difference and nothing
    // is left pending.
    if (PolsatArrodoniment)
        c.Arrodoniment = -Diferencia();
    else if (PolsatPendent)
        c.Pendent = -Diferencia();
    return c;
}

QString tCobramentTPT::Autoritzacions() const
{
    QStringList a;
    for (const tLiniaCobramentTPT& l : Linies)
        if (!l.Autoritzacio.trimmed().isEmpty())
            a << l.Autoritzacio.trimmed();
    return a.join(QStringLiteral(", "));
}

tResultatCobramentTPT tCobramentTPT::Completa(tVQTPC_Dades& parDades, int parTaula, int parPersones)
{
    fError.clear();
    if (!Cobert())
        return tResultatCobramentTPT::NoCobert;
    tLiniaCobramentTPT& l1 = Linies[0];
    tLiniaCobramentTPT& l2 = Linies[1];
    const QString referencia = parDades.TexteReferenciaATarja();
    // JaCobrat goes in with each line, so a repeated call after a failed posting tells the
    // charging step which lines were already collected. Returning false here ends before anything
    // is posted.
    if (!CobraSegonsMitjaCobrament(l1.Codi, l1.JaCobrat, referencia, l1.Import(), l1.Autoritzacio, l2.Import(), l2.Codi,
                                   l2.JaCobrat, referencia, l2.Autoritzacio))
        return tResultatCobramentTPT::NoCobrat;
    // From here on both lines are collected: a failed posting is retried without charging again.
    if (!l1.Import().isZero())
        l1.JaCobrat = true;
    // A line with no amount stays unmarked, since nothing was charged on it.
    if (!l2.Import().isZero())
        l2.JaCobrat = true;
    const tVQTPC_Cobraments c = Cobraments();
    try {
        // A handler set in OnPassaACobrat replaces the standard posting, and its exceptions are
        // caught in the same way.
        if (OnPassaACobrat)
            OnPassaACobrat(parDades, parTaula, parPersones, c);
        else
            parDades.PassarDocumentACobrat(parTaula, parPersones, &c);
    } catch (const Exception& e) {
        fError = e.message();
    } catch (const std::exception& e) {
        fError = QString::fromUtf8(e.what());
    }
    if (!fError.isEmpty())
        return tResultatCobramentTPT::NoComptabilitzat;
    return tResultatCobramentTPT::Cobrat;
}

}  // namespace tpt
