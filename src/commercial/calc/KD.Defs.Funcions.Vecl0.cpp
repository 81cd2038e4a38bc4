/*
 * Adds up the lines of a sale or purchase into totals per VAT band and for the whole document.
 * Inicialitza clears the amounts, SumaParcial is called once per line and brings the line's band
 * in DesglosatIva up to date, and SumaAcumulats then adds the five bands, takes off the IRPF
 * withholding and sets Total. Profit, commission and line discounts skip the bands and grow
 * directly in SumaParcial.
 */
#include "KD.Defs.Funcions.Vecl0.h"

#include "KD.Defs.ImportsLinia.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

namespace {

const Money k100 = Money::fromInteger(100);

Money r2(Money m) { return ArrodoneixA2Decimals(m); }
// a * pct / 100 to cents, rounded once.
Money r2Pct(Money a, Money pct) { return PercentatgeArrodonit(a, pct, 2); }

QString Camp(const tZ72Opcions& o, const char* nom)
{
    // A missing field and a null one both come back as empty text, so the class and series
    // comparisons below need no null check.
    const QVariant v = o.fBuscaValorOpcio(QLatin1String(nom));
    if (!v.isValid() || EsVariantNull(v))
        return QString();
    return v.toString();
}

// First letter of a class, upper-cased, blank when empty.
QChar Lletra(const QString& classe) { return (classe + u' ').at(0).toUpper(); }

}  // namespace

// Answers -1 for a field that is missing, null, not a whole number or outside 0 to 5: "3" gives 3,
// "7" and "2.5" give -1.
int DonaTarifaClient(const tZ72Opcions& parMatCLI_PCL)
{
    if (!parMatCLI_PCL.ExisteixOpcio(QStringLiteral("C_TARIFA")))
        return -1;
    const QVariant v = parMatCLI_PCL.fBuscaValorOpcio(QStringLiteral("C_TARIFA"));
    if (!v.isValid() || EsVariantNull(v))
        return -1;
    bool ok = false;
    const int nivell = v.toString().trimmed().toInt(&ok);
    return ok && nivell >= 0 && nivell <= 5 ? nivell : -1;
}

// True makes SumaParcial treat the line amounts as including VAT. It takes a sales invoice in the
// series of I_SER_FACT with I_FACT_TIC set to I, none of the three price settings including VAT,
// and a customer series other than "_".
bool EsTiquetFacturable(const QString& parNumClient, const QString& parSerie, tEstatCompraVenda parEstat,
                        bool parEsFactura, const QString& parSerieClient, tZ72DadesDeThread* parThread)
{
    Q_UNUSED(parNumClient);
    if (parEstat != eVenda || !parEsFactura)
        return false;
    if (ValorOpcio(parThread, QStringLiteral("I_FACT_TIC")).trimmed().toUpper() != QLatin1String("I"))
        return false;
    if (parSerie != ValorOpcio(parThread, QStringLiteral("I_SER_FACT")))
        return false;
    if (IvaIncluitPreu1(parThread) || IvaIncluitPreu2(parThread) || IvaIncluitPreu3(parThread))
        return false;
    return parSerieClient != QLatin1String("_");
}

void tAcumulats::Inicialitza(bool parInicialitzaBIiIVApeu)
{
    Suma = TotDto = TotPP = DtoLins = Base = ImpIva = ImpRec = ImpIRPF = Total = Benefici = Comisio = Money();
    IVAaLineaPeuUsada = {false, false, false};
    for (int i = 0; i < 5; ++i) {
        tAcumulatIva& b = DesglosatIva[size_t(i)];
        b.Suma = b.TotDto = b.TotPP = b.ImpRec = Money();
        // With false the bands keep Base and ImpIva, which SumaParcial then leaves alone if told
        // not to calculate them, still using Base for the surcharge. The type-4 band is cleared in
        // both cases because its ImpIva accumulates line by line, while the other bands work
        // theirs out from Base.
        if (parInicialitzaBIiIVApeu || i == tkdlinIVA4EspecialCompres)
            b.Base = b.ImpIva = Money();
    }
}

// Discounts, base and VAT are worked out again from the band's accumulated gross, not summed per
// line, so rounding falls on the band. Two lines of 10.03 with 10% general discount give 2.01 on
// 20.06, where rounding each line would give 2.00. The rates of a call therefore apply to the
// lines added to the band before it as well.
void tAcumulats::SumaParcial(tEstatCompraVenda parEstatCompraVenda, bool parEsFactura, bool parEsSerieN,
                             tKDEnumKDLIN_IVA parTipusIVA, Money parDTOGen, Money parDTOPPago, Money parPreuUnitari,
                             Money parQuantitat, Money parImportLinea, Money parBeneficiLinea,
                             Money parComissioLinea, Money parPercentDTOLin, const tKDPercentatgesIVA& NIvas,
                             const tZ72Opcions& parMatCLI_PCL, const tZ72Opcions& parMatPRO, bool EsTicket,
                             const QString& SerieFactura, int Tarifa, tZ72DadesDeThread* parThread,
                             bool parCalcularBaseiIVA)
{
    const bool venda = parEstatCompraVenda == eVenda;
    // A type outside 0 to 4 is counted in band 1, which also keeps the index within DesglosatIva.
    const int tipus = int(parTipusIVA) >= 0 && int(parTipusIVA) <= 4 ? int(parTipusIVA) : 1;
    tAcumulatIva& B = DesglosatIva[size_t(tipus)];

    // 1. Invoice context.
    QString serieClient;
    bool facturable = false;
    if (venda) {
        serieClient = Camp(parMatCLI_PCL, "C_SER_FAC");
        facturable = EsTiquetFacturable(Camp(parMatCLI_PCL, "C_NUMERO"), SerieFactura, eVenda, parEsFactura,
                                        serieClient, parThread);
    }
    // 2. Classes.
    const QString classe = venda ? Camp(parMatCLI_PCL, "C_CL_IVA") : Camp(parMatPRO, "P_CL_IVA");
    QChar classeIva = Lletra(classe);
    if (EsTicket) {
        const QString programa = ExisteixGLOB() ? GLOB().Programa() : QStringLiteral("QUORVA");
        // Either letter replaces the customer's class, so on a ticket neither the E exemption nor
        // the R surcharge below can apply.
        classeIva = programa == QLatin1String("QUORVA") ? u'D' : u'O';
    }
    const int monDec = ValorOpcioEnter(parThread, QStringLiteral("I_DEC_MON"));
    // 3. Band-3 exemption of packaging and transport.
    if (venda && tipus == 3 && QStringLiteral("CEVX").contains(Lletra(classe)) && Lletra(classe) != u' ' &&
        EmbalatgeTransportActiu(parThread))
        parEsSerieN = true;
    // Holds for series N and for the band-3 exemption just set. In the band it stops three things:
    // taking out included VAT, charging VAT and adding the surcharge.
    const bool senseIva = parEsSerieN;
    // 4. Price level: a customer's level is a whole number 0..5.
    if (venda && Tarifa == 0) {
        // Looked up only when the caller gives level 0. Without a valid level in the customer's
        // data Tarifa stays 0.
        const int nivell = DonaTarifaClient(parMatCLI_PCL);
        if (nivell >= 0)
            Tarifa = nivell;
    }
    const bool preuAmbIva = venda && PreuAmbIvaSegonsNivell(Tarifa, parThread);
    const bool ivaInclos = preuAmbIva || EsTicket || facturable;
    // 5. Profit and commission.
    Benefici += parBeneficiLinea;
    Comisio += parComissioLinea;
    // 6. Gross.
    if (!r2(parImportLinea).isZero()) {
        if (tipus == tkdlinIVA4EspecialCompres) {
            // The amount of a type-4 line is itself VAT: a line of 21.00 raises ImpIva and Suma by
            // 21.00, leaves Base at 0 and reaches the document's Total through ImpIva.
            B.ImpIva = r2(B.ImpIva + r2(parImportLinea));
            B.Suma = B.ImpIva;
        } else {
            B.Suma = r2(B.Suma + parImportLinea);
        }
    }
    // 7. A type-4 line only counts its discounts.
    if (tipus != tkdlinIVA4EspecialCompres) {
        // A band of this kind takes neither the general nor the prompt-payment discount; its VAT
        // is still calculated.
        const bool especial = EsTipusIvaDepartamentEspecial(tipus, parThread);
        // 9. General discount (a sale of level 5 counts it among the line discounts).
        if (!parDTOGen.isZero() && !especial && (!venda || EsTicket || Tarifa != 5))
            B.TotDto = r2Pct(B.Suma, parDTOGen);
        // 10. Base and prompt-payment discount.
        if (parCalcularBaseiIVA) {
            // The prompt-payment discount applies to what the general one leaves: 100.00 with 10%
            // and 2% gives TotDto 10.00, then TotPP 1.80 and a base of 88.20.
            B.Base = r2(B.Suma - B.TotDto);
            if (!especial && !parDTOPPago.isZero()) {
                B.TotPP = r2Pct(B.Base, parDTOPPago);
                B.Base = r2(B.Base - B.TotPP);
            }
            const Money bruta = B.Base;
            if (ivaInclos && !senseIva)
                B.Base = TreuIva(tipus, monDec, NIvas, B.Base);
            if (tipus != 0 && classeIva != u'E') {
                B.ImpIva = Money();
                const bool compraExempta = !venda && QStringLiteral("CIV").contains(Lletra(classe)) &&
                                           Lletra(classe) != u' ';
                if (!senseIva && !compraExempta)
                    B.ImpIva = r2Pct(B.Base, DonaIvaDeTaula(tipus, NIvas));
            }
            // Base and VAT must add up to the price that included them, so the base absorbs the
            // rounding cent. For 10.00 at 21%, a base of 8.26 gives VAT 1.73, together 9.99, and
            // the base becomes 8.27.
            if (ivaInclos && !senseIva && bruta != B.Base + B.ImpIva)
                B.Base = bruta - B.ImpIva;
        } else if (!especial && !parDTOPPago.isZero()) {
            // Base and ImpIva stay as they are here; only the discount amount is worked out, from
            // the gross less the general discount.
            B.TotPP = r2Pct(r2(B.Suma - B.TotDto), parDTOPPago);
        }
        // 11. Surcharge, on the band's current base.
        if (tipus >= 1 && tipus <= 3 && !senseIva && classeIva == u'R' &&
            (!venda || (!EsTicket && serieClient != QLatin1String("_"))))
            B.ImpRec = r2Pct(B.Base, DonaRecarrecDeTaula(tipus, NIvas));
    }
    // 12. Line discounts.
    Money import = parImportLinea;
    Money preu = parPreuUnitari;
    // Amount and unit price both lose their VAT, so DtoLins adds up discounts without VAT. The
    // price is rounded to its own number of decimals.
    if (ivaInclos) {
        import = TreuIva(tipus, monDec, NIvas, import);
        preu = TreuIva(tipus, DonaDecimalsPreu(parThread), NIvas, preu);
    }
    const int pct = AjustaDescompte(PartEnteraDescompte(parPercentDTOLin));
    Money d;
    // At 100% the line amount no longer tells the gross, and dividing back would divide by zero,
    // so the discount is quantity times price.
    if (pct == 100) {
        d = r2(MultiplicaMoneda(parQuantitat, preu));
    } else {
        // Kept before import is replaced by the gross: the whole-discount case below subtracts the
        // amount the line really has.
        const Money importLinia = import;
        if (!parPercentDTOLin.isZero()) {
            // The amount is already discounted, so the gross is found by dividing back: 90.00 at
            // 10% gives 100.00 and a discount of 10.00.
            const Money g = ProporcioArrodonida(import, k100, k100 - parPercentDTOLin, 2);
            d = g - import;
            import = g;
        }
        if (Tarifa == 5 && !parDTOGen.isZero()) {
            if (parDTOGen >= k100) {
                // The whole gross is discount: nothing is left to divide back from.
                d = r2(MultiplicaMoneda(parQuantitat, preu)) - importLinia;
            } else {
                // Continues from the gross just found: with 20% general discount 100.00 goes back
                // to 125.00, and the discount grows from 10.00 to 35.00, which is 125.00 less the
                // 90.00 of the line.
                const Money g = ProporcioArrodonida(import, k100, k100 - parDTOGen, 2);
                d = d + g - import;
            }
        }
    }
    DtoLins += d;
}

void tAcumulats::SumaAcumulats(const tKDPercentatgesIVA& Nivas, tEstatCompraVenda EstatCompraVenda,
                               const tZ72Opcions& parMatCLI_PCL, const tZ72Opcions& parMatPRO, bool EsTicket,
                               bool EsSerieZero, tZ72DadesDeThread* parThread)
{
    // DtoLins, Benefici and Comisio are left out because SumaParcial has already accumulated them
    // here. The rest is rebuilt from the bands, so a repeated call does not count anything twice.
    Suma = TotDto = TotPP = Base = ImpIva = ImpRec = ImpIRPF = Total = Money();
    for (const tAcumulatIva& b : DesglosatIva) {
        Suma += b.Suma;
        TotDto += b.TotDto;
        TotPP += b.TotPP;
        Base += b.Base;
        ImpIva += b.ImpIva;
        ImpRec += b.ImpRec;
    }
    const Money irpf = Nivas[tpIRPF];
    if (!EsSerieZero && !EsTicket && EstatCompraVenda == eVenda && irpf > Money()) {
        const QString classe = Camp(parMatCLI_PCL, "C_CL_IVA");
        Money w;
        // Class A withholds on base plus VAT of bands 1 to 3, other classes on the bases of bands
        // 1 and 2, with V adding band 0. A band-1 base of 100.00 with 21.00 VAT at 15% gives 18.15
        // for class A and 15.00 otherwise.
        if (classe == QLatin1String("A")) {
            for (int t = 1; t <= 3; ++t)
                w += DesglosatIva[size_t(t)].Base + DesglosatIva[size_t(t)].ImpIva;
        } else {
            w = DesglosatIva[1].Base + DesglosatIva[2].Base;
            if (classe == QLatin1String("V"))
                w += DesglosatIva[0].Base;
        }
        ImpIRPF = r2Pct(w, irpf);
    }
    if (!EsSerieZero && EstatCompraVenda == eCompra && !irpf.isZero()) {
        // Last band whose base counts for the withholding: band 3 is left out when SuplidsAmbIrpf
        // holds and its VAT rate is zero. Class A does not use this limit; it takes the bands that
        // carry VAT.
        const int n = parThread && SuplidsAmbIrpf(parThread) && Nivas[tpIva3].isZero() ? 2 : 3;
        Money w;
        if (Camp(parMatPRO, "P_CL_IVA") == QLatin1String("A")) {
            for (int t = 1; t <= 3; ++t)
                if (!DesglosatIva[size_t(t)].ImpIva.isZero())
                    w += DesglosatIva[size_t(t)].ImpIva + DesglosatIva[size_t(t)].Base;
        } else {
            for (int t = 0; t <= n; ++t)
                w += DesglosatIva[size_t(t)].Base;
        }
        ImpIRPF = r2Pct(w, irpf);
    }
    // The discounts are not subtracted here because Base is already net of them: 100.00 + 21.00 +
    // 5.20 - 15.00 gives 111.20.
    Total = Base + ImpIva + ImpRec - ImpIRPF;
}
