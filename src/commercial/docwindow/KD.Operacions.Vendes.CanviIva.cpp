/*
 * Decides whether a document's VAT and surcharge rates belong to the other side of a legal rate
 * change and, when the user agrees, swaps them. The two public functions differ only in the rate
 * table they hand to Adapta, which checks the fiscal year, looks for stale rates in the caller's
 * array and then stays silent, informs or asks according to the mode. The array is modified only
 * in invoice mode after a Yes; in the other two modes true just means that stale rates were found.
 */
#include "KD.Operacions.Vendes.CanviIva.h"

#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"

namespace kdvecl {

namespace {

// The rates of one change: general and reduced VAT, general and reduced surcharge, before and after.
struct tCanvi {
    const char* Exercici;
    QDate Data;
    // Index 0 holds the rate before the change, index 1 the rate from the change date on.
    Money IvaGeneral[2], IvaReduit[2], ReGeneral[2], ReReduit[2];
    bool AmbRecarrec;
};

// The second argument counts tenths: P(5, 2) is 5.2.
Money P(qint64 enters, qint64 decimes = 0) { return Money::fromUnits(enters * Money::Scale + decimes * (Money::Scale / 10)); }

const tCanvi& Canvi2010()
{
    // The surcharge pairs stay empty here; AmbRecarrec = false keeps Adapta from comparing them.
    static const tCanvi c{"2010", QDate(2010, 7, 1), {P(16), P(18)}, {P(7), P(8)}, {}, {}, false};
    return c;
}
const tCanvi& Canvi2012()
{
    static const tCanvi c{"2012", QDate(2012, 9, 1), {P(18), P(21)}, {P(8), P(10)}, {P(4), P(5, 2)}, {P(1), P(1, 4)}, true};
    return c;
}

QString Percent(Money m)
{
    // Whole rates are listed as whole numbers ("18%"); a fraction keeps its decimals.
    if (m.units() % Money::Scale == 0)
        return QString::number(m.units() / Money::Scale) + u'%';
    return QString::number(m.toDouble(), 'f', 1) + u'%';
}

bool Adapta(const tCanvi& c, tKDPercentatgesIVA& nivas, const QDate& data, tIVAMissatge mode,
            const tKDCanviIvaDialeg& dialeg, tZ72DadesDeThread* context)
{
    tZ72DadesDeThread* th = context ? context : (ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr);
    if (!th || th->Exercici().trimmed() != QLatin1String(c.Exercici) || !th->ConnexioEmpresa().Connected())
        return false;
    th->RefrescaValorsTaulaINI();
    // Before the change the stale rates are the later ones.
    const int vell = data < c.Data ? 1 : 0;
    // Example for 2010: a document of 30 June gets vell = 1, so 18 and 8 are stale and go back to
    // 16 and 7; one of 1 July gets vell = 0, and 16 and 7 become 18 and 8.
    const int nou = 1 - vell;
    bool general = false, reduit = false, reGeneral = false, reReduit = false;
    for (int i = tpIva1; i <= tpIva3; ++i) {
        general = general || nivas[size_t(i)] == c.IvaGeneral[vell];
        reduit = reduit || nivas[size_t(i)] == c.IvaReduit[vell];
    }
    if (c.AmbRecarrec)
        for (int i = tpRE1; i <= tpRE3; ++i) {
            reGeneral = reGeneral || nivas[size_t(i)] == c.ReGeneral[vell];
            reReduit = reReduit || nivas[size_t(i)] == c.ReReduit[vell];
        }
    if (!general && !reduit && !reGeneral && !reReduit)
        return false;
    // Lists the VAT rates found, not the surcharges, for one side of the change; mid(2) drops the
    // leading separator.
    auto llista = [&](int costat) {
        QString t;
        if (general)
            t += QStringLiteral(", ") + Percent(c.IvaGeneral[costat]);
        if (reduit)
            t += QStringLiteral(", ") + Percent(c.IvaReduit[costat]);
        return t.mid(2);
    };
    const QString data8 = data.toString(QStringLiteral("dd/MM/yy"));
    switch (mode) {
    case tIVAMissatge_Cap:
        return true;
    case tIVAMissatge_Diferit_o_OT:
        if (dialeg.OnAvisa)
            dialeg.OnAvisa(39202, {data8, llista(nou)});
        return true;
    case tIVAMissatge_Factura:
        break;
    }
    if (!dialeg.OnPregunta || !dialeg.OnPregunta(39201, {llista(vell), data8, llista(nou)}))
        return false;
    for (int i = tpIva1; i <= tpIva3; ++i) {
        Money& m = nivas[size_t(i)];
        // The else branch lets each slot move at most once, and a rate that is not stale stays as
        // it is.
        if (m == c.IvaGeneral[vell])
            m = c.IvaGeneral[nou];
        else if (m == c.IvaReduit[vell])
            m = c.IvaReduit[nou];
    }
    if (c.AmbRecarrec)
        for (int i = tpRE1; i <= tpRE3; ++i) {
            Money& m = nivas[size_t(i)];
            if (m == c.ReGeneral[vell])
                m = c.ReGeneral[nou];
            else if (m == c.ReReduit[vell])
                m = c.ReReduit[nou];
        }
    return true;
}

}  // namespace

bool CanviIVA2010_AdaptaIvaFacturaSiCal(tKDPercentatgesIVA& parNivas, const QDate& parDataFactura,
                                        tIVAMissatge parMissatgeAMostrar, const tKDCanviIvaDialeg& parDialeg,
                                        tZ72DadesDeThread* parContext)
{
    return Adapta(Canvi2010(), parNivas, parDataFactura, parMissatgeAMostrar, parDialeg, parContext);
}

bool CanviIVA2012_AdaptaIvaFacturaSiCal(tKDPercentatgesIVA& parNivas, const QDate& parDataFactura,
                                        tIVAMissatge parMissatgeAMostrar, const tKDCanviIvaDialeg& parDialeg,
                                        tZ72DadesDeThread* parContext)
{
    return Adapta(Canvi2012(), parNivas, parDataFactura, parMissatgeAMostrar, parDialeg, parContext);
}

bool DocumentTeIvaEnUs(const std::array<bool, 5>& parIvasEnUs)
{
    return parIvasEnUs[1] || parIvasEnUs[2] || parIvasEnUs[3];
}

}  // namespace kdvecl
