/*
 * Prepares what the foot of a document shows: percentages as text, column positions, VAT amounts
 * per type and the legends about VAT class and withholding. The legend functions read class and
 * rate from the customer's or supplier's options through Camp and CampMoneda, then fetch a
 * numbered text in the language asked for. They clear their output first, so an empty text means
 * that no legend applies. The amounts of an invoice come from its stored header, apart from the
 * surcharge, which is worked out again from base and rate.
 */
#include "KD.Defs.PeuFactura.h"

#include "KD.Defs.ImportsLinia.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

namespace {

QString Camp(const tZ72Opcions& o, const char* nom)
{
    const QVariant v = o.fBuscaValorOpcio(QLatin1String(nom));
    return !v.isValid() || EsVariantNull(v) ? QString() : v.toString();
}

Money CampMoneda(const tZ72Opcions& o, const char* nom)
{
    const QVariant v = o.fBuscaValorOpcio(QLatin1String(nom));
    // The exact type is tested because other types may also be convertible to Money; those go
    // through their text, read with a decimal point.
    if (v.canConvert<Money>() && v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    return TextAMonedaAmbPunt(Camp(o, nom).trimmed());
}

// The added blank gives at(0) a character even for an empty text, and the blank matches none of
// the class letters.
QChar Primera(const QString& t) { return (t + u' ').at(0).toUpper(); }

QString Text(int id, bool propi, int idioma) { return DonaTextIdioma(id, propi ? 0 : idioma); }

}  // namespace

QString FormataPercentatgeUnDecimal(Money parValor, bool parDecimalFix)
{
    const Money r = ArrodoneixMoneda(1, parValor);
    // Money counts ten-thousandths: 5.2 is 52000 units, so 52 tenths, written as 5, the separator
    // and 2.
    const qint64 desenes = r.units() / 1000;  // tenths
    const qint64 absolut = desenes < 0 ? -desenes : desenes;
    // The sign is written apart because the whole part may be 0: -0.5 is -5 tenths, and 5 / 10
    // alone would lose the minus.
    QString text = (desenes < 0 ? QStringLiteral("-") : QString()) + QString::number(absolut / 10);
    if (parDecimalFix || absolut % 10 != 0)
        text += DonaSeparadorDecimal() + QString::number(absolut % 10);
    return text;
}

QString FormataTaxaPeu(Money parTaxa)
{
    return FormataPercentatgeUnDecimal(parTaxa, true) + u'%';
}

void EstrenySeparadorsPeu(int* parSeparadors, const int* parMinims, int parNombre, int parLimit)
{
    if (parNombre < 2 || parSeparadors[parNombre - 1] <= parLimit)
        return;
    qint64 marge = 0;  // the room the columns may give up
    for (int i = 1; i < parNombre; ++i)
        marge += qMax(0, parSeparadors[i] - parSeparadors[i - 1] - parMinims[i]);
    const qint64 cal = qMin<qint64>(marge, parSeparadors[parNombre - 1] - parLimit);
    // This happens when no column has room to give, and it also keeps marge from being 0 in the
    // division below.
    if (cal <= 0)
        return;
    // Cumulative shares, so that the rounding never adds up to more or less than what is taken.
    qint64 margeFins = 0;
    // The array is overwritten in place, so the previous separator's old position is kept here to
    // measure the next width.
    int anteriorOriginal = parSeparadors[0];
    for (int i = 1; i < parNombre; ++i) {
        const int original = parSeparadors[i];
        margeFins += qMax(0, original - anteriorOriginal - parMinims[i]);
        anteriorOriginal = original;
        // With separators 0, 100, 200, least widths 60 and 80 and limit 170, marge is 40 + 20 = 60
        // and cal is 30. The second separator moves by 20 to 80 and the last by 30 to 170.
        parSeparadors[i] = original - int((margeFins * cal + marge / 2) / marge);
    }
}

void DonaBasesFacturaPerSerie(const tKDFila& parFactura, tAcumulats& parAcumulats, tKDPercentatgesIVA& parIvas,
                              const tKDIvasEnUs& parIvasEnUs)
{
    // Bands are stored without their type, so this order must match the one they were stored in.
    // With types 0, 2 and 4 in use, type 2 takes band 1, type 4 band 2 and type 0 band 3.
    static const int kOrdre[] = {1, 2, 3, 4, 0};
    const bool serieTiquets = parFactura.Valor(QStringLiteral("F_SERIE")).toString().trimmed() == QLatin1String("_");
    int banda = 1;
    for (const int tipus : kOrdre) {
        if (banda > 3)
            break;
        tAcumulatIva& slot = parAcumulats.DesglosatIva[size_t(tipus)];
        if (!parIvasEnUs[size_t(tipus)]) {
            slot.Base = Money();
            slot.ImpIva = Money();
            continue;
        }
        const QString n = QString::number(banda++);
        slot.Base = VariantAMoneda(parFactura.Valor(QStringLiteral("F_B_IMPO") + n));
        slot.ImpIva = VariantAMoneda(parFactura.Valor(QStringLiteral("F_IMP_IVA") + n));
        const Money re = VariantAMoneda(parFactura.Valor(QStringLiteral("F_T_RE") + n));
        const Money iva = VariantAMoneda(parFactura.Valor(QStringLiteral("F_T_IVA") + n));
        // The stored VAT amount includes the surcharge, which is split off here. Base 100 at 21
        // and 5.2 is stored as 26.20 and becomes 5.20 surcharge and 21.00 VAT. Series "_" keeps
        // the amount whole.
        if (!re.isZero() && !serieTiquets) {
            slot.ImpRec = PercentatgeArrodonit(slot.Base, re, 2);
            slot.ImpIva -= slot.ImpRec;
        }
        // Types 4 and 0 have no rate taken from the header, and a stored rate of 0 leaves the one
        // already in parIvas.
        if (tipus >= 1 && tipus <= 3) {
            if (!iva.isZero())
                parIvas[size_t(tpIva1 + tipus - 1)] = iva;
            if (!re.isZero())
                parIvas[size_t(tpRE1 + tipus - 1)] = re;
        }
    }
    parIvas[tpIRPF] = VariantAMoneda(parFactura.Valor(QStringLiteral("F_T_IRPF")));
}

bool ClientAmbRetencio(const tZ72Opcions& parClient)
{
    return Camp(parClient, "C_CL_IVA").trimmed().toUpper() == QLatin1String("R") &&
           !CampMoneda(parClient, "C_RET_IRPF").isZero();
}

void TextRetencioIva(bool parCostatClient, const tZ72Opcions& parClient, const tZ72Opcions& parProveidor,
                     bool parIdiomaPropi, int parIdioma, int parNumero, bool parEsTicket, QString& parText)
{
    parText.clear();
    if (parNumero < 0 || parEsTicket)
        return;
    if (parCostatClient) {
        if (parClient.Count() == 0)
            return;
        // For a customer the withholding rate is tested before class R, for a supplier after it.
        // With both present, the customer gets text 39604 and the supplier 39584.
        if (!CampMoneda(parClient, "C_RET_IRPF").isZero())
            parText = Text(39604, parIdiomaPropi, parIdioma);
        else if (Primera(Camp(parClient, "C_CL_IVA")) == u'R')
            parText = Text(39584, parIdiomaPropi, parIdioma);
    } else {
        if (parProveidor.Count() == 0)
            return;
        if (Primera(Camp(parProveidor, "P_CL_IVA")) == u'R')
            parText = Text(39584, parIdiomaPropi, parIdioma);
        else if (!CampMoneda(parProveidor, "P_RET_IRPF").isZero())
            parText = Text(39604, parIdiomaPropi, parIdioma);
    }
}

void TextClasseIva(bool parCostatClient, const tZ72Opcions& parClient, const tZ72Opcions& parProveidor,
                   bool parIdiomaPropi, int parIdioma, int parNumero, bool parEsTicket, QString& parText)
{
    parText.clear();
    if (parCostatClient) {
        if (parClient.Count() == 0)
            return;
        // A ticket skips the tests on number and class: a customer of class E gets no legend on an
        // invoice but does on a ticket.
        if (!parEsTicket && (parNumero < 0 || QStringLiteral("CEVX").contains(Primera(Camp(parClient, "C_CL_IVA")))))
            return;
        parText = Text(ClientAmbRetencio(parClient) ? 39586 : 39583, parIdiomaPropi, parIdioma);
    } else {
        if (parNumero < 0)
            return;
        // A supplier without data still gets the legend, whereas a customer without data gets
        // none.
        if (parProveidor.Count() > 0 && QStringLiteral("CEIV").contains(Primera(Camp(parProveidor, "P_CL_IVA"))))
            return;
        parText = Text(39583, parIdiomaPropi, parIdioma);
    }
}

void FormataPercentatge(bool parIdiomaPropi, int parIdioma, QString& parText, Money parGeneral, Money parProntPagament)
{
    parText.clear();
    if (parGeneral.isZero() && parProntPagament.isZero())
        return;
    const bool positiu = parGeneral > Money() || parProntPagament > Money();
    Money g = parGeneral, p = parProntPagament;
    // With neither value above 0, both signs are turned and the other title is used: -5 and -2
    // show as "5+2%" under text 39593.
    if (!positiu) {
        g = -g;
        p = -p;
    }
    QString xifres;
    if (!g.isZero())
        xifres += FormataPercentatgeUnDecimal(g, false);
    if (!g.isZero() && !p.isZero())
        xifres += u'+';
    if (!p.isZero())
        xifres += FormataPercentatgeUnDecimal(p, false);
    parText = Text(positiu ? 39581 : 39593, parIdiomaPropi, parIdioma) + u' ' + xifres + u'%';
}
