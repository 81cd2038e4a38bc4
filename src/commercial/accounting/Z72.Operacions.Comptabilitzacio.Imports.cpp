/*
 * Turns one invoice row into the amounts its accounting entry needs, through functions that keep
 * no state between calls. The four value readers come first: they bring whatever type the database
 * engine returned to Money, integer, text or date, and the calculations below read the row through
 * them. Net amounts are split by department and then gathered by sub-account, while VAT is split
 * into three bands that are merged by rate. SeparaLloguers works on the table that
 * CalculaDepartaments returns, and DonaClauIva takes its base, VAT amount and rate as arguments
 * rather than from the row.
 */
#include "Z72.Operacions.Comptabilitzacio.Imports.h"

#include "Z72.Core.Data.h"
#include "Z72.Util.Text.h"

#include <QDateTime>

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

}  // namespace

Money ValorMoneda(const QVariantMap& parFila, const QString& parCamp)
{
    const QVariant v = parFila.value(parCamp);
    if (v.isNull() || !v.isValid())
        return Money();
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        // Integer columns are whole units of money, so 12 means 12.00 and not 12 internal units.
        return Money::fromInteger(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Money::fromDouble(v.toDouble());
    default:
        // Whatever is neither Money nor a number is read as text with a point as its decimal mark.
        return TextAMonedaAmbPunt(v.toString().trimmed());
    }
}

qint64 ValorEnter(const QVariantMap& parFila, const QString& parCamp)
{
    const QVariant v = parFila.value(parCamp);
    if (v.isNull() || !v.isValid())
        return 0;
    // Decimals are cut towards zero, not rounded: 12.90 gives 12 and -12.90 gives -12.
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>().units() / Money::Scale;
    if (v.typeId() == QMetaType::QString)
        return TextAEnter64(v.toString().trimmed());
    return v.toLongLong();
}

QString ValorText(const QVariantMap& parFila, const QString& parCamp)
{
    const QVariant v = parFila.value(parCamp);
    if (v.isNull() || !v.isValid())
        return QString();
    if (v.userType() == qMetaTypeId<Money>())
        return QString::number(v.value<Money>().units() / Money::Scale);
    QString t = dal::MemoText(v);
    // Fixed-width texts read the same on every engine: without their padding blanks.
    while (t.endsWith(u' '))
        t.chop(1);
    return t;
}

QDate ValorData(const QVariantMap& parFila, const QString& parCamp)
{
    const QVariant v = parFila.value(parCamp);
    if (v.isNull() || !v.isValid())
        return QDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

Money PercentatgeA2Decimals(Money parImport, Money parPercentatge)
{
    return PercentatgeArrodonit(parImport, parPercentatge, 2);
}

// The order of the steps matters: amounts, early-payment discount, adjustment to the invoice
// total, gathering by sub-account. The adjustment has to follow the discount to absorb its
// rounding, and the gathering comes last because the department index is lost there.
tZ72Departaments CalculaDepartaments(int parCostat, const QVariantMap& f, const QVariantMap& ini,
                                     const tZ72TaulaSubcomptes& parCompres, const tZ72TaulaSubcomptes& parVendes,
                                     const std::function<std::optional<Money>()>& parDtoPP)
{
    tZ72Departaments d;
    const qint64 contrapartida = ValorEnter(f, L("F_SBC_CNTP"));
    for (int i = 0; i < 10; ++i) {
        if (parCostat == 0)
            d.Subcompte[size_t(i)] = parVendes[size_t(i)];
        else if (contrapartida != 0)
            d.Subcompte[size_t(i)] = i == 0 ? contrapartida : 0;
        else
            d.Subcompte[size_t(i)] = parCompres[size_t(i)];
    }
    if (parCostat == 1 && contrapartida > 0) {
        // With a counterpart sub-account the whole net goes to index 0. A total of 106.00 with
        // 21.00 of VAT and 15.00 withheld gives 106 - 21 + 15 = 100.00.
        d.Import[0] = ValorMoneda(f, L("F_TOTAL")) - ValorMoneda(f, L("F_IMP_IVA")) + ValorMoneda(f, L("F_RET_IRPF"));
    } else {
        for (int i = 0; i < 10; ++i)
            d.Import[size_t(i)] = ValorMoneda(f, QStringLiteral("F_IMP_DEP%1").arg(i < 9 ? i + 1 : 0));
    }
    if (!ValorMoneda(f, L("F_IMP_DPP")).isZero()) {
        const std::optional<Money> pct = parDtoPP ? parDtoPP() : std::nullopt;
        if (pct) {
            const int tra = TextAEnter(ValorText(ini, L("I_DEP_TRA")).trimmed());
            const int emb = TextAEnter(ValorText(ini, L("I_DEP_EMB")).trimmed());
            const int sup = TextAEnter(ValorText(ini, L("I_DEP_SUP")).trimmed());
            // n is the index plus one, so n = 10 is department 0. Departments named in the three
            // settings keep their full amount.
            for (int n = 1; n <= 10; ++n) {
                if (n == tra || n == emb || n == sup)
                    continue;
                Money& imp = d.Import[size_t(n - 1)];
                imp = imp - PercentatgeA2Decimals(imp, *pct);
            }
        }
    }
    const Money w = ValorMoneda(f, L("F_RET_IRPF"));
    const Money total = ValorMoneda(f, L("F_TOTAL"));
    const Money iva = ValorMoneda(f, L("F_IMP_IVA"));
    // The departments must add up to total + withholding - VAT. The first one that is not zero
    // takes the whole difference, and later passes find none left: total 121.00, VAT 21.00 and
    // departments 60.00 and 39.99 give 121 - (21 + 99.99) + 60 = 60.01, then 39.99 unchanged.
    for (int i = 0; i < 10; ++i) {
        if (d.Import[size_t(i)].isZero())
            continue;
        Money suma;
        for (const Money& m : d.Import)
            suma += m;
        d.Import[size_t(i)] = ArrodoneixA2Decimals(total + w - (iva + suma) + d.Import[size_t(i)]);
    }
    // Gathered per sub-account, in the order they first appear.
    std::array<qint64, 10> subcomptes;
    std::array<Money, 10> imports{};
    subcomptes.fill(-1);
    int distints = 0;
    // Departments sharing a sub-account become one entry: amounts 10, 20 and 5 on sub-accounts A,
    // B and A leave 15 on A and 20 on B. A sub-account of 0 is gathered like any other, so it can
    // take up an entry with a zero amount.
    for (int i = 0; i < 10; ++i) {
        int k = 0;
        while (k < distints && subcomptes[size_t(k)] != d.Subcompte[size_t(i)])
            ++k;
        if (k == distints)
            subcomptes[size_t(distints++)] = d.Subcompte[size_t(i)];
        imports[size_t(k)] = ArrodoneixA2Decimals(imports[size_t(k)] + d.Import[size_t(i)]);
    }
    d.Subcompte = subcomptes;
    d.Import = imports;
    return d;
}

tZ72BandesIva CalculaBandesIva(const QVariantMap& f)
{
    tZ72BandesIva b;
    for (int n = 0; n < 3; ++n) {
        tZ72BandaIva& x = b[size_t(n)];
        x.Base = ValorMoneda(f, QStringLiteral("F_B_IMPO%1").arg(n + 1));
        x.ImportIva = ValorMoneda(f, QStringLiteral("F_IMP_IVA%1").arg(n + 1));
        x.TipusIva = ValorMoneda(f, QStringLiteral("F_T_IVA%1").arg(n + 1));
        x.TipusRE = ValorMoneda(f, QStringLiteral("F_T_RE%1").arg(n + 1));
        // The row's VAT amount includes the surcharge, so it is worked out from the base and taken
        // off. Base 100.00, surcharge rate 5.2 and VAT amount 26.20 give 5.20 of surcharge and
        // 21.00 of VAT.
        if (!x.TipusRE.isZero()) {
            x.ImportRE = PercentatgeA2Decimals(x.Base, x.TipusRE);
            x.ImportIva = x.ImportIva - x.ImportRE;
        }
    }
    const auto afegeixIva = [&](int a, int c) {
        b[size_t(a)].Base = ArrodoneixA2Decimals(b[size_t(a)].Base + b[size_t(c)].Base);
        b[size_t(a)].ImportIva = ArrodoneixA2Decimals(b[size_t(a)].ImportIva + b[size_t(c)].ImportIva);
        b[size_t(c)].Base = Money();
        b[size_t(c)].ImportIva = Money();
        b[size_t(c)].TipusIva = Money();
    };
    // Bands with the same rate are added into the lower-numbered one and the other is emptied:
    // rates 21, 10 and 21 leave the third band's amounts in the first.
    if (b[0].TipusIva == b[1].TipusIva && b[0].TipusIva == b[2].TipusIva) {
        afegeixIva(0, 1);
        afegeixIva(0, 2);
    } else if (b[0].TipusIva == b[1].TipusIva) {
        afegeixIva(0, 1);
    } else if (b[0].TipusIva == b[2].TipusIva) {
        afegeixIva(0, 2);
    } else if (b[1].TipusIva == b[2].TipusIva) {
        afegeixIva(1, 2);
    }
    const auto afegeixRE = [&](int a, int c) {
        b[size_t(a)].ImportRE = ArrodoneixA2Decimals(b[size_t(a)].ImportRE + b[size_t(c)].ImportRE);
        b[size_t(c)].ImportRE = Money();
        b[size_t(c)].TipusRE = Money();
    };
    // Surcharges are merged by their own rate, apart from the VAT merge. A band whose base moved
    // away can therefore still hold a surcharge, so a zero base does not mean an empty band.
    if (b[0].TipusRE == b[1].TipusRE && b[0].TipusRE == b[2].TipusRE) {
        afegeixRE(0, 1);
        afegeixRE(0, 2);
    } else if (b[0].TipusRE == b[1].TipusRE) {
        afegeixRE(0, 1);
    } else if (b[0].TipusRE == b[2].TipusRE) {
        afegeixRE(0, 2);
    } else if (b[1].TipusRE == b[2].TipusRE) {
        afegeixRE(1, 2);
    }
    return b;
}

// The customer's or supplier's VAT class picks the letter, corrected by whether the line has a
// base and a VAT amount. Any side other than "V" is handled as purchases.
tZ72ClauIva DonaClauIva(const QString& parCostat, const QVariantMap& f, Money parBase, Money parImportIva,
                        Money parTipusIva)
{
    tZ72ClauIva r;
    const bool base = !parBase.isZero();
    const bool iva = !parImportIva.isZero();
    if (parCostat == QLatin1String("V")) {
        const QString classe = ValorText(f, L("C_CL_IVA"));
        const QChar c = classe.isEmpty() ? u' ' : classe.at(0);
        if (classe == QLatin1String("C"))
            r.Clau = L("C");
        else if (iva)
            r.Clau = L(" ");
        else if (c == u'A' || c == u'D' || c == u'G' || c == u'O')
            r.Clau = base ? L("E") : L("O");
        else if (c == u'R')
            r.Clau = base ? L("E") : L("R");
        else if (c == u'V')
            r.Clau = L("V");
        else if (c == u'X')
            r.Clau = L("X");
        else
            r.Clau = L("E");
        // Sales lines leave here with Taxa at its initial value; a rate is set for purchases
        // alone.
        return r;
    }
    const QString classe = ValorText(f, L("P_CL_IVA"));
    const QChar c = classe.isEmpty() ? u' ' : classe.at(0);
    switch (c.unicode()) {
    // Class A keeps its letter when there is VAT or no base; a base without VAT turns it into E. O
    // and J follow the same pattern.
    case 'A': r.Clau = !base || iva ? L("A") : L("E"); break;
    case 'C': r.Clau = L("C"); break;
    case 'E': r.Clau = L("E"); break;
    case 'I': r.Clau = L("I"); break;
    case 'J':
    case 'O': r.Clau = !base || iva ? L("O") : L("E"); break;
    case 'N': r.Clau = L("N"); break;
    case 'R': r.Clau = base ? L("E") : L("R"); break;
    case 'V': r.Clau = L("V"); break;
    default: r.Clau = iva ? L(" ") : L("E"); break;
    }
    if (classe == QLatin1String("I") || classe == QLatin1String("C")) {
        r.Taxa = parTipusIva;
    } else if (classe == QLatin1String("V")) {
        const QString data = ValorData(f, L("F_FECH_FAC")).toString(QStringLiteral("yyyyMMdd"));
        // Dates as yyyyMMdd text compare in calendar order: 15 March 2011 is "20110315", which
        // falls in the 18 range. A missing date is an empty text, which sorts first and gives 16.
        r.Taxa = Money::fromInteger(data >= QLatin1String("20120901") ? 21 : data >= QLatin1String("20100701") ? 18 : 16);
    }
    return r;
}

QString DonaMarcaSII(const QVariantMap& f)
{
    const QString sii = ValorText(f, L("SII"));
    if (sii.startsWith(QLatin1String("-SII:")))
        return sii.mid(5).trimmed();
    if (sii.startsWith(QLatin1String("SII:")))
        return sii.mid(4).trimmed();
    return QString();
}

bool EsFacturaAlComptat(const QVariantMap& f)
{
    const QString forma = ValorText(f, L("F_FOR_PAGO"));
    const bool comptat = forma == QLatin1String("0100000") || forma == QLatin1String("0000000") || forma.trimmed().isEmpty();
    return comptat && ValorMoneda(f, L("F_PEN_COBR")).isZero();
}

bool SeparaLloguers(const tZ72Departaments& d, Money& parLloguer, Money& parAltres)
{
    parLloguer = Money();
    parAltres = Money();
    for (size_t i = 0; i < 10; ++i) {
        // Integer division keeps the first three digits of an eight-digit sub-account: 75200012 /
        // 100000 = 752. The -1 of unused entries gives 0 and lands in the rest with its zero
        // amount.
        if (d.Subcompte[i] / 100000 == 752)
            parLloguer += d.Import[i];
        else
            parAltres += d.Import[i];
    }
    // The answer depends on the amount, not on a rental account being present: rentals that cancel
    // out to zero give false.
    return !parLloguer.isZero();
}
