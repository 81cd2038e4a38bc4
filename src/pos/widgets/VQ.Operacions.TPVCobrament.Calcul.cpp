/*
 * Holds the state of a payment being typed: two amounts, their methods, and the rounding or
 * pending toggle. Each entry is split into amount and method code, converted to the company
 * currency and stored in slot 0 or 1 by Valida, which both public validations share. What one slot
 * may propose depends on the amount in the other. The results then drive whether the second amount
 * is enabled, whether the drawer opens and whether the sale may be collected. Loyalty cards take
 * their amount from the gateway's balance instead of the typed text.
 */
#include "VQ.Operacions.TPVCobrament.Calcul.h"

#include "KD.Defs.Funcions.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Data.h"
#include "Z72.TPV.TarjaUrbana.h"
#include "Z72.Util.Text.h"

namespace {

constexpr int kMissatgeMitjaDesconegut = 56320;

bool EsCaracterImport(QChar c)
{
    return c.isDigit() || c == u'-' || c == u',' || c == u'.' || c == DonaSeparadorDecimal();
}

}  // namespace

std::optional<tTPVMitjaCobrament> BuscaMitjaCobramentKDMCB(const QString& parCodi)
{
    // Without global data no method can be found, so an entry with a code is refused while a plain
    // amount still works.
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return std::nullopt;
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(),
                 QStringLiteral("SELECT M_CODIGO, M_CAMBIO, M_BAN_REM, M_LECTOR, M_NOMBRE FROM KDMCB WHERE "
                                "(M_CODIGO=:pCODIGO) AND (M_CODIGO <> 'PE') AND (M_CODIGO <> 'RR')"));
    q.SetParam(QStringLiteral("pCODIGO"), parCodi);
    if (!q.Open() || q.Eof())
        return std::nullopt;
    tTPVMitjaCobrament m;
    m.Codi = q.Value(0).toString().trimmed();
    m.Canvi = VariantAMoneda(q.Value(1));
    m.BancRemesa = q.Value(2).toInt();
    m.Lector = q.Value(3).toString().trimmed();
    m.Nom = q.Value(4).toString().trimmed();
    return m;
}

// Nothing and zero differ here: with no balance the entry is refused, while a zero balance is
// accepted as a payment of zero.
std::optional<Money> SaldoPasarelaFidelitzacio()
{
    tZ72TarjaFidelitzacio* pasarela = tZ72TarjaFidelitzacio::RetornaClassePasarelaAUsar();
    if (!pasarela)
        return std::nullopt;
    Money saldo;
    if (!pasarela->ConsultaSaldoFidelitzacioAUsar(false, saldo))
        return std::nullopt;
    return saldo;
}

tTPVEntradaCobrament LlegeixEntradaCobrament(const QString& parText, const tTPVBuscaMitja& parBusca)
{
    tTPVEntradaCobrament r;
    QString t = parText.toUpper().trimmed();
    // Thousands separators go; the decimal separator stays.
    const QChar decimal = DonaSeparadorDecimal();
    const QChar milers = decimal == u',' ? u'.' : u',';
    // With a decimal comma, "1.234,50TA" becomes "1234,50TA", which splits into amount "1234,50"
    // and code "TA".
    t.remove(milers);
    int i = 0;
    while (i < t.size() && EsCaracterImport(t.at(i)))
        ++i;
    r.TextImport = t.left(i);
    r.ValorMoneda = TextAMoneda(r.TextImport);
    r.ValorEmpresa = r.ValorMoneda;
    if (i < t.size()) {
        r.Codi = t.mid(i, 2);
        const std::optional<tTPVMitjaCobrament> m = parBusca ? parBusca(r.Codi) : std::nullopt;
        if (!m || r.Codi == QLatin1String("PE") || r.Codi == QLatin1String("RR")) {
            r.Valida = false;
            r.Missatge = kMissatgeMitjaDesconegut;
            return r;
        }
        if (m->Lector == QLatin1String("F"))
            r.Fidelitzacio = true;
        // At a rate of 1.25, "20TA" is 20 in the method's currency and 25 in the company's. A rate
        // of 0 means none, so it must not multiply.
        if (!(m->Canvi.isZero() || m->Canvi == Money::fromInteger(1)))
            r.ValorEmpresa = MultiplicaMoneda(r.ValorMoneda, m->Canvi);
        r.Remesa = m->BancRemesa * 100;
    }
    return r;
}

tTPVCobramentCalcul::tTPVCobramentCalcul(Money parTotal, tTipusDocumentTPV parTipus, tTPVBuscaMitja parBusca,
                                         tTPVSaldoFidelitzacio parSaldo)
    : fTotal(parTotal), fTipus(parTipus), fBusca(std::move(parBusca)), fSaldo(std::move(parSaldo))
{
}

// Reads the entry for slot n (0 or 1), with parAltre the company amount of the other slot. On
// success parText keeps only the amount, and the code stays in fCodi; on refusal the slot is
// emptied and parText is left alone.
bool tTPVCobramentCalcul::Valida(int n, QString& parText, Money parAltre, bool parDefecte)
{
    fMissatge = 0;
    bool defecte = false;
    if (parText.trimmed().isEmpty() && parDefecte) {
        // An empty entry proposes what remains: with a total of 50 and 20 in the other slot, it
        // becomes 30 in the company currency.
        parText = MonedaAText(fTotal - parAltre);
        defecte = true;
    }
    fBuidarFidelitzacio = false;
    fFidelitzacio[n] = false;
    if (n == 0)
        fFidelitzacioZero = false;
    tTPVEntradaCobrament e = LlegeixEntradaCobrament(parText, fBusca);
    if (e.Valida && e.Fidelitzacio) {
        // One loyalty card per sale; its amount is what the card holds, up to what remains.
        const int altre = 1 - n;
        const QString codiAltre = fCodi[altre];
        const std::optional<tTPVMitjaCobrament> mitjaAltre =
            codiAltre.isEmpty() || codiAltre == kCodiNoValid || !fBusca ? std::nullopt : fBusca(codiAltre);
        if (mitjaAltre && mitjaAltre->Lector == QLatin1String("F")) {
            e.Valida = false;
            e.Missatge = kMissatgeDuesFidelitzacions;
        } else {
            const std::optional<Money> saldo = fSaldo ? fSaldo() : std::nullopt;
            if (!saldo) {
                e.Valida = false;
                fBuidarFidelitzacio = true;
            } else {
                Money import;
                // A card holding 15 pays 15 of the 40 remaining, and one holding 60 pays 40. A
                // zero or negative balance pays nothing.
                if (*saldo > Money())
                    import = std::min(*saldo, fTotal - parAltre);
                e.ValorMoneda = e.ValorEmpresa = import;
                e.TextImport = import.isZero() ? QString() : MonedaAText(import);
                fFidelitzacio[n] = true;
                if (n == 0 && import.isZero())
                    fFidelitzacioZero = true;
            }
        }
    }
    if (e.Valida && !e.Fidelitzacio && !e.Codi.isEmpty() && e.TextImport.isEmpty()) {
        // A code alone pays what remains with that method.
        const tTPVEntradaCobrament unitat = LlegeixEntradaCobrament(QStringLiteral("1") + e.Codi, fBusca);
        const Money resta = fTotal - parAltre;
        e.ValorMoneda = unitat.ValorEmpresa.isZero() ? Money() : DivideixMoneda(resta, unitat.ValorEmpresa);
        e.ValorMoneda = ArrodoneixA2Decimals(e.ValorMoneda);
        // The exact remainder is kept instead of converting the rounded amount back: 50 at a rate
        // of 1.1 is 45.45, which would return as 49.995 and leave the sale short.
        e.ValorEmpresa = resta;
        e.TextImport = MonedaAText(e.ValorMoneda);
    }
    if (!e.Valida) {
        fImport[n] = Money();
        fMoneda[n] = Money();
        // A loyalty payment without a balance blanks the code and carries no message; other
        // refusals leave the mark that HiHaCodiNoValid looks for.
        fCodi[n] = fBuidarFidelitzacio ? QString() : kCodiNoValid;
        fRemesa[n] = 0;
        fMissatge = e.Missatge;
        return false;
    }
    fImport[n] = e.ValorEmpresa;
    fMoneda[n] = e.ValorMoneda;
    fCodi[n] = e.Codi;
    fRemesa[n] = e.Remesa;
    parText = e.TextImport;
    fCalaix = defecte;
    return true;
}

bool tTPVCobramentCalcul::ValidaImport1(QString& parText, bool parTornantEnrere)
{
    fCalaix = false;
    fAnarA2 = false;
    // On documents other than tickets a typed 0 means nothing is paid now, so it skips the checks
    // and lets the drawer open.
    if (fTipus != etdTPV_Ticket && parText.trimmed() == QLatin1String("0")) {
        fImport[0] = fMoneda[0] = Money();
        fCodi[0].clear();
        fRemesa[0] = 0;
        fCalaix = true;
        return true;
    }
    const bool buit = parText.trimmed().isEmpty();
    if (!Valida(0, parText, fImport[1], true))
        return false;
    const Money p1 = fImport[0];
    // The second amount is needed when the first covers only part of the total, with the sign of
    // the total: 20 of 50, or -20 of -50. A card that paid zero also enables it, as does a second
    // amount already entered.
    fImport2Habilitat = !fImport[1].isZero() || fFidelitzacioZero || (p1 > Money() && fTotal > p1) ||
                        (p1 < Money() && fTotal < p1);
    if (!fImport2Habilitat || buit || (p1 == fTotal && fImport[1].isZero()))
        fCalaix = !parTornantEnrere;
    else
        fAnarA2 = true;
    return true;
}

bool tTPVCobramentCalcul::ValidaImport2(QString& parText, bool parImport1Enfocat, bool parTornantEnrere)
{
    fCalaix = false;
    fAnarA2 = false;
    // Going back to the first amount must not fill an empty second one with the remainder, so the
    // default is off then.
    if (!Valida(1, parText, fImport[0], !parImport1Enfocat))
        return false;
    fCalaix = !parImport1Enfocat && !parTornantEnrere;
    return true;
}

void tTPVCobramentCalcul::CanviaArrodoniment()
{
    if (!fPolsatArrodoniment) {
        fPolsatArrodoniment = true;
        fPolsatPendent = false;
        // With 50 paid for 50.03 the rounding is -0.03, and Canvi(), which subtracts it, becomes
        // zero. Switching this on drops the pending amount, as only one toggle holds at a time.
        fArrodoniment = fImport[0] + fImport[1] - fTotal;
        fPendent = Money();
    } else {
        fPolsatArrodoniment = false;
        fArrodoniment = fPendent = Money();
    }
}

void tTPVCobramentCalcul::CanviaPendent()
{
    if (!fPolsatPendent) {
        fPolsatPendent = true;
        fPolsatArrodoniment = false;
        fArrodoniment = Money();
        // Unlike rounding, the pending amount does not enter Canvi(): 30 paid for 50 gives -20 in
        // both.
        fPendent = fImport[0] + fImport[1] - fTotal;
    } else {
        fPolsatPendent = false;
        fArrodoniment = fPendent = Money();
    }
}

void tTPVCobramentCalcul::TreuToggles()
{
    if (fPolsatArrodoniment)
        CanviaArrodoniment();
    else if (fPolsatPendent)
        CanviaPendent();
}

// A return has a negative total, so the comparison turns round: -50 is covered by -50 or less. A
// zero total is always covered.
bool tTPVCobramentCalcul::Cobert() const
{
    const Money pagat = fImport[0] + fImport[1];
    if (fTotal > Money())
        return pagat >= fTotal;
    if (fTotal < Money())
        return pagat <= fTotal;
    return true;
}

bool tTPVCobramentCalcul::PotCobrarINT() const
{
    return fPolsatArrodoniment || fPolsatPendent || !fArrodoniment.isZero() || !fPendent.isZero() || Cobert();
}

bool tTPVCobramentCalcul::PotCobrarFIN() const
{
    const Money pagat = fImport[0] + fImport[1];
    const bool toggle = fPolsatArrodoniment || fPolsatPendent;
    if (!toggle && fTotal > Money() && fTotal > pagat)
        return false;
    // A toggle excuses a shortfall only on positive totals: for -50 with -20 paid this still
    // refuses, while PotCobrarINT accepts once a toggle is on.
    if (fTotal < Money() && fTotal < pagat)
        return false;
    return true;
}

// Call it once per collection, as a second call restores the signs. Read Canvi() first, because it
// subtracts the rounding with its earlier sign.
void tTPVCobramentCalcul::InverteixToggles()
{
    if (fPolsatArrodoniment)
        fArrodoniment = -fArrodoniment;
    if (fPolsatPendent)
        fPendent = -fPendent;
}

Money tTPVCobramentCalcul::CanviMostrat() const
{
    const Money c = Canvi();
    return c < Money() ? -c : c;
}
