// The point-of-sale document engine: line amounts, totals, the footer, margin and commission.
#include "VQ.Operacions.TPC.h"

#include "VQ.Operacions.TPC.Intern.h"

using namespace VQTPCIntern;

// --- Amounts, totals, footer, margin and commission -------------------------------------------

void tVQTPC_Dades::PosaImportLinea(tVQReixaTPV* parReixa, int ARow)
{
    // A null parReixa means the document's own grid.
    tVQReixaTPV* g = parReixa ? parReixa : Reixa;
    const Money import = CalculaImportLinia(Tarifa(), TextAMoneda(g->fGetCells(kColTPVQuantitat, ARow)),
                                            TextAMoneda(g->fGetCells(kColTPVPreu, ARow)),
                                            TextAMoneda(g->fGetCells(kColTPVDTO, ARow)), DadesEmpresa.Dto);
    g->fSetCells(kColTPVImport, ARow, MonedaAText(import));
}

// Rebuilds Acumulats from the grid rows on each call, so it can be repeated without adding twice.
// Nothing is shown here; PeuPosaTotals does that afterwards from Acumulats.
void tVQTPC_Dades::PeuCalculaTotals(bool LlegitDeFitxer)
{
    Q_UNUSED(LlegitDeFitxer);
    tZ72DadesDeThread* th = Thread();
    Acumulats.Inicialitza(true);
    const bool tiquet = EsTiquet();
    // A ticket hands zero general and prompt-payment discounts to the totals, whatever
    // DadesEmpresa holds.
    const Money dto = tiquet ? Money() : DadesEmpresa.Dto;
    const Money pp = tiquet ? Money() : DadesEmpresa.PP;
    const bool factura = DadesEmpresa.TipusOperacio == etdTPV_Factura;
    const QString serie = factura ? DadesEmpresa.SerieFactura
                                  : (tiquet ? ValorOpcio(th, L("I_SER_FACT")).trimmed() : QString());
    const int tarifa = Tarifa();
    // CacheCLI has to hold the document's customer before the sums below, which are passed that
    // cache.
    SincronitzaKDCLI(DadesEmpresa.Numero);
    // A ticket is summed as an invoice when the I_FACT_TIC option is "I".
    const bool comFactura = factura || (tiquet && ValorOpcio(th, L("I_FACT_TIC")).trimmed() == u"I");
    const tZ72Opcions cap;
    for (int r = 0; Reixa && r < Reixa->GetRowCount(); ++r) {
        // Rows without an article code, such as remarks and blank rows, do not count.
        if (C(kColTPVCodi, r).trimmed().isEmpty())
            continue;
        // The levy line is summed with both document discounts at zero.
        const bool canon = EsLiniaCanon(r);
        Acumulats.SumaParcial(eVenda, comFactura, false,
                              tKDEnumKDLIN_IVA(NormalitzaTipusIva(TextAEnter(C(kColTPVIVA, r)))),
                              canon ? Money() : dto, canon ? Money() : pp, M(kColTPVPreu, r), M(kColTPVQuantitat, r),
                              M(kColTPVImport, r), M(kColTPVImpBen, r), M(kColTPVImpCom, r),
                              Money::fromInteger(PartEnteraDescompte(M(kColTPVDTO, r))), NIvas, CacheCLI, cap, tiquet,
                              serie, tarifa, th, true);
    }
    Acumulats.SumaAcumulats(NIvas, eVenda, CacheCLI, cap, tiquet, false, th);
}

// Closes one AjornaTotals. Calls nest: after two AjornaTotals the first ReprenTotals brings the
// counter from 2 to 1 and does nothing, and the second reaches 0 and refreshes the footer. With
// the counter already at 0 the call has no effect.
void tVQTPC_Dades::ReprenTotals()
{
    if (fTotalsAjornats > 0 && --fTotalsAjornats == 0) {
        PeuCalculaTotals();
        PeuPosaTotals();
    }
}

// Shows what Acumulats already holds, so PeuCalculaTotals must have run first.
void tVQTPC_Dades::PeuPosaTotals()
{
    tZ72DadesDeThread* th = Thread();
    OmpleTaulaIvas(th, NIvas);
    // The withholding rate comes from the customer in CacheCLI and is set after the table is
    // refilled. A customer without the option gets zero, so an earlier customer's rate does not
    // linger.
    NIvas[tpIRPF] = CacheCLI.ExisteixOpcio(L("C_RET_IRPF")) ? VariantAMoneda(CacheCLI.fBuscaValorOpcio(L("C_RET_IRPF")))
                                                             : Money();
    PeuPosaTitols();
    // In this mode the window draws the footer through its hook, and PeuReixa is not written here.
    if (fModus == moNormalExecucio) {
        if (OnMostraTotalsPerIva)
            OnMostraTotalsPerIva(Acumulats, NIvas, EstilPeu == epPeuGran);
        return;
    }
    if (!PeuReixa)
        return;
    // BuscaEtiquetaPeu is called for its exception: a footer without the label raises instead of
    // losing the text.
    auto posa = [this](const char* nom, const QString& text) {
        BuscaEtiquetaPeu(L(nom));
        PeuReixa->PosaText(L(nom), text);
    };
    auto senseMilers = [](QString t) { return t.remove(DonaSeparadorMilers()); };
    const Money total = Acumulats.Total;
    // This style splits the total over two labels. For 12.50 the whole part is 12 and the
    // remainder 0.50; the whole part's text loses its last two digits but keeps the decimal
    // separator, and the remainder supplies the decimals.
    if (EstilPeu == epPeuPlats && !total.isZero()) {
        const Money enter = Money::fromInteger(total.units() / Money::Scale);
        QString part;
        if (!enter.isZero()) {
            part = FormataImport(true, enter);
            part.chop(2);
        } else {
            // The division truncates towards zero, so -0.50 has a whole part of 0 and its sign
            // would be lost; the "-0" puts it back.
            part = (total < Money() ? L("-0") : L("0")) + DonaSeparadorDecimal();
        }
        QString decimals = FormataImport(true, total - enter);
        // Padding guarantees two digits even if the formatted text is shorter.
        decimals = decimals.right(2).rightJustified(2, u'0');
        posa("ImportTotal", senseMilers(part));
        posa("ImportTotalDecimals", decimals);
    } else if (EstilPeu == epPeuPlats) {
        posa("ImportTotal", QString());
        posa("ImportTotalDecimals", QString());
    } else {
        posa("ImportTotal", FormataImport(false, total));
    }
    const QString dto = FormataImport(false, Acumulats.TotDto + Acumulats.TotPP);
    posa("Dto", dto);
    QString pct;
    // The percentage text is built when there is a discount amount to show; otherwise pct stays
    // empty and clears the label.
    if (!dto.isEmpty())
        FormataPercentatge(true, 0, pct, DadesEmpresa.Dto, DadesEmpresa.PP);
    posa("LPeuDto", pct);
    posa("Suma", Acumulats.Suma.isZero() ? QString() : senseMilers(FormataImport(false, Acumulats.Suma)));
    posa("TotIVA", Acumulats.ImpIva.isZero() ? QString() : senseMilers(FormataImport(false, Acumulats.ImpIva)));
}

// Clears the footer labels by writing to PeuReixa directly, without BuscaEtiquetaPeu, so its
// missing-label exception cannot arise here. The mode picks the list of labels, and without a
// footer the title hooks still run.
void tVQTPC_Dades::PeuPosaTotalsEnBlanc()
{
    PosaTitols();
    if (PeuReixa) {
        static const char* const teclat[] = {"SumaA", "SumaB", "SumaC", "DtoA", "DtoB", "DtoC", "BaseA", "BaseB",
                                             "BaseC", "IvaA", "IvaB", "IvaC", "TotIvaA", "TotIvaB", "TotIvaC", "ReA",
                                             "ReB", "ReC", "TotReA", "TotReB", "TotReC", "ImportTotal"};
        static const char* const tactil[] = {"ImportTotal", "ImportTotalDecimals", "Suma", "TotIVA", "LPeuDto", "Dto"};
        if (fModus == moNormalExecucio) {
            for (const char* n : teclat)
                PeuReixa->PosaText(L(n), QString());
        } else {
            for (const char* n : tactil)
                PeuReixa->PosaText(L(n), QString());
        }
    }
    PosaTitolPrimersSegons(-1);
}

// Starts from an empty table, then adds each coded row's amount to the slot its section maps to,
// so rows whose sections share a slot accumulate.
void tVQTPC_Dades::OmpleExplotacio(tExplotacio& parExplotacio) const
{
    parExplotacio = tExplotacio{};
    for (int r = 0; Reixa && r < Reixa->GetRowCount(); ++r)
        if (!C(kColTPVCodi, r).trimmed().isEmpty())
            parExplotacio[size_t(SlotExplotacio(TextAEnter(C(kColTPVSeccio, r))))] += M(kColTPVImport, r);
}

// Raises both when there is no footer and when the footer lacks the name.
QString tVQTPC_Dades::BuscaEtiquetaPeu(const QString& parNom) const
{
    if (!PeuReixa || !PeuReixa->TeEtiqueta(parNom))
        throw Exception(L("No hay Control : ") + parNom);
    return PeuReixa->Text(parNom);
}

// Fills the row's margin and commission cells from its price, quantity and discounts and the
// cached article and salesperson. It reads the other rows too, because general-discount lines are
// spread over the document.
void tVQTPC_Dades::CalculaBeneficiiComissio(int Fila)
{
    tZ72DadesDeThread* th = Thread();
    // Both cells are cleared first, so the early returns below leave blanks and not figures from
    // an earlier article.
    S(kColTPVImpBen, Fila, QString());
    S(kColTPVImpCom, Fila, QString());
    const QString codi = C(kColTPVCodi, Fila).trimmed();
    // With no grid the code reads empty and the method ends here, which is why the loops below use
    // Reixa without a test.
    if (codi.isEmpty() || codi == u"0" || EsLiniaCanon(Fila))
        return;
    const int dec = DonaDecimalsPreu(th);
    const int tipus = NormalitzaTipusIva(TextAEnter(C(kColTPVIVA, Fila)));
    // True means the grid price includes VAT, which is then taken out so that price and cost
    // compare without it.
    const bool senseIva = EsTiquet() || PreuAmbIvaSegonsTarifa(NivellTarifa(TextAEnter(VQRetornaNumeroTarifa(false))), th);
    Money net = M(kColTPVPreu, Fila);
    // The cost, section and commission fields below are read from CacheART, so the row's article
    // must be loaded first.
    SincronitzaKDART(codi);
    if (senseIva)
        net = TreuIva(tipus, dec, NIvas, net);
    Money cost;
    if (!EsComposicio(Camp(CacheART, L("A_UBICACIO")))) {
        cost = VariantAMoneda(CacheART.fBuscaValorOpcio(L("A_P_C_PROM")));
    } else {
        // When the three sale prices are zero, the purchase price of a composition is read as a
        // percentage of the net price: 40 on a net price of 50 gives a cost of 20.
        const Money compra = VariantAMoneda(CacheART.fBuscaValorOpcio(L("A_P_COMPRA")));
        if (VariantAMoneda(CacheART.fBuscaValorOpcio(L("A_P_VENTA1"))).isZero()
            && VariantAMoneda(CacheART.fBuscaValorOpcio(L("A_P_VENTA2"))).isZero()
            && VariantAMoneda(CacheART.fBuscaValorOpcio(L("A_P_VENTA3"))).isZero() && !compra.isZero())
            cost = ArrodoneixMoneda(dec, Percentatge(net, compra));
        else
            cost = compra;
    }
    // The percentage of the general-discount lines over the other lines; the other lines are
    // summed only when there is a discount to share (most documents have none).
    Money sumaDescomptes, sumaAltres;
    const auto descompte = [this](int r) { return tpcdto::EsLiniaDescompteGeneral(C(kColTPVCodi, r), C(kColTPVDescripcio, r)); };
    for (int r = 0; r < Reixa->GetRowCount(); ++r)
        if (descompte(r))
            sumaDescomptes += M(kColTPVPreu, r);
    if (!sumaDescomptes.isZero())
        for (int r = 0; r < Reixa->GetRowCount(); ++r)
            if (!descompte(r))
                sumaAltres += M(kColTPVImport, r);
    Money u;
    // Discount lines adding up to 10 over other lines of 200 give u = 5. If either sum is zero u
    // stays 0, which also avoids dividing by zero.
    if (!sumaDescomptes.isZero() && !sumaAltres.isZero())
        u = ArrodoneixMoneda(0, DivideixMoneda(MultiplicaMoneda(sumaDescomptes, k100), sumaAltres));
    const Money dtoLinia = Money::fromInteger(AjustaDescompte(PartEnteraDescompte(M(kColTPVDTO, Fila))));
    // The discounts are applied one after another, not added: 100 with a line discount of 10 and a
    // general one of 10 goes to 90 and then 81, and u is taken from that.
    auto descompta = [&](Money p) {
        p = Percentatge(p, k100 - dtoLinia);
        p = Percentatge(p, k100 - DadesEmpresa.Dto);
        return Percentatge(p, k100 - u);
    };
    const Money n = descompta(net);
    const Money quantitat = M(kColTPVQuantitat, Fila);
    // With quantity 2, discounted price 81 and cost 50 the margin is 62; a cost above the price
    // gives a negative one.
    S(kColTPVImpBen, Fila, MonedaAText(ArrodoneixA2Decimals(MultiplicaMoneda(quantitat, n - cost))));
    // Without a salesperson the margin stays written and the commission blank.
    if (pVenedorCambrerDocument == 0)
        return;
    SincronitzaKDVEN(pVenedorCambrerDocument);
    const Money p = net;
    // k selects the V_COM_MAR rate. In the discount case it is the section's hundreds, so section
    // 305 gives 3; otherwise it comes from A_MAR_PV3.
    const int k = PreuVenda3EsDescompte(th) ? Enter(CacheART.fBuscaValorOpcio(L("A_SECCION"))) / 100
                                            : TextAEnter(Camp(CacheART, L("A_MAR_PV3")));
    Money comissio;
    const QString campTaxa = L("V_COM_MAR") + QString::number(k);
    if (k > 0 && CacheVEN.ExisteixOpcio(campTaxa)) {
        Money taxa = VariantAMoneda(CacheVEN.fBuscaValorOpcio(campTaxa));
        // A stored rate of 99.9 stands for the full 100.
        if (taxa == TextAMonedaAmbPunt(L("99.9")))
            taxa = k100;
        const Money np = descompta(p);
        // The type chooses the base: 1 the price before discounts, 2 the discounted price, 3 the
        // discounted price less A_P_C_PROM. With quantity 2, prices 100 and 81, cost 50 and rate
        // 10 the commissions are 20, 16.20 and 6.20. Other types leave zero.
        switch (Enter(CacheVEN.fBuscaValorOpcio(L("V_TIP_COM")))) {
        case 1:
            comissio = Percentatge(MultiplicaMoneda(quantitat, p), taxa);
            break;
        case 2:
            comissio = Percentatge(MultiplicaMoneda(quantitat, np), taxa);
            break;
        case 3:
            comissio = Percentatge(MultiplicaMoneda(quantitat, np - VariantAMoneda(CacheART.fBuscaValorOpcio(L("A_P_C_PROM")))),
                                   taxa);
            break;
        default:
            break;
        }
        comissio = ArrodoneixPreu(th, comissio);
    }
    S(kColTPVImpCom, Fila, MonedaAText(comissio));
}
