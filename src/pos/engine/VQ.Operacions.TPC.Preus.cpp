// The point-of-sale document engine: prices, tariffs, VAT and the document type.
#include "VQ.Operacions.TPC.h"

#include "VQ.Operacions.TPC.Intern.h"

using namespace VQTPCIntern;

// --- Pricing, tariffs, VAT and document type -------------------------------------------------

QString tVQTPC_Dades::VQRetornaNumeroTarifa(bool EsTiquet)
{
    auto tarifaClient = [this]() {
        SincronitzaKDCLI(DadesEmpresa.Numero);
        const QVariant t = CacheCLI.fBuscaValorOpcio(L("C_TARIFA"));
        return EsNul(t) ? QString() : QString::number(Enter(t));
    };
    // Tested before the room, so a ticket with neither table nor customer takes tariff 1 even if a
    // room is set.
    if (pTaula.trimmed().isEmpty() && EsTiquet && DadesEmpresa.Numero == 0)
        return L("1");
    if (!pHabitacio.trimmed().isEmpty())
        return ValorOpcio(Thread(), L("I_HOT_PV")).trimmed();
    if (EstatVolnikQuelm() == eQuelm && !pTaula.trimmed().isEmpty()) {
        // The table's own tariff wins, then its zone's, then the customer's; 0 means not set. A
        // table at 0 in a zone at 3 gives "3".
        if (!SincronitzaKDMES_M(TextAEnter(pTaula), L("M")))
            return tarifaClient();
        const int t = Enter(CacheMES_M.fBuscaValorOpcio(L("M_TARIFA")));
        if (t != 0)
            return QString::number(t);
        if (SincronitzaKDMES_Z(Enter(CacheMES_M.fBuscaValorOpcio(L("M_ZONA"))), L("Z"))) {
            const int z = Enter(CacheMES_Z.fBuscaValorOpcio(L("M_TARIFA")));
            if (z != 0)
                return QString::number(z);
        }
        return tarifaClient();
    }
    return tarifaClient();
}

// Prices one line in layers: tariff, customer's special price, promotion, section formula, each
// starting from what the previous one left. With parModificarGrid the price and discount cells are
// written and read back between layers; without it the grid stays as it is, promotions are skipped
// and only the price is returned.
Money tVQTPC_Dades::Preu_Unit(bool parModificarGrid, int parFila)
{
    tZ72DadesDeThread* th = Thread();
    const QString codi = C(kColTPVCodi, parFila).trimmed();
    if (codi.isEmpty())
        return Money();
    SincronitzaKDART(codi);
    // A dish is worth zero unless its section accumulates or its composite code cell is filled;
    // Recalcular_Ives_PreusUnit_Imports_Linies fills that cell before asking for the price.
    if (EsLiniaComponentBarrejaoCombinat(parFila) && !EsSeccioBarrejaAcumulaPreu()
        && C(kColTPVCodiCompost, parFila).trimmed().isEmpty())
        return Money();
    const bool tiquet = EsTiquet();
    const QString tarifaText = VQRetornaNumeroTarifa(tiquet);
    const int tarifa = TextAEnter(tarifaText);
    const int tipusIva = NormalitzaTipusIva(TextAEnter(C(kColTPVIVA, parFila)));
    SincronitzaKDCLI(DadesEmpresa.Numero);
    Money preu;
    int dto = 0;
    bool preuFalta = false, dtoFalta = false;
    // Remembers whether the field was null, so that a missing price can be shown differently from
    // a price of zero.
    auto base = [&](const char* camp) {
        const QVariant v = CacheART.fBuscaValorOpcio(L(camp));
        preuFalta = EsNul(v);
        preu = VariantAMoneda(v);
    };
    auto descompte = [&](const QVariant& v) {
        dtoFalta = EsNul(v);
        dto = PartEnteraDescompte(VariantAMoneda(v));
    };
    auto afegeix = [&]() { preu = AfegeixIvaEmpresa(tipusIva, th, preu); };
    auto treu = [&]() { preu = TreuIva(tipusIva, DonaDecimalsPreu(th), NIvas, preu); };
    // The branches compare the text and not the number, to tell an empty tariff, which has no
    // price, from "0", which reads the purchase price.
    if (tarifaText.isEmpty()) {
        preuFalta = true;
    } else if (tarifaText == u"0") {
        base("A_P_COMPRA");
    } else if (tarifaText == u"1") {
        base("A_P_VENTA1");
        if (tiquet && !IvaIncluitPreu1(th))
            afegeix();
    } else if (tarifaText == u"2") {
        base("A_P_VENTA2");
        descompte(CacheART.fBuscaValorOpcio(L("A_DTO_PV2")));
        if (tiquet && !IvaIncluitPreu2(th))
            afegeix();
    } else if (tarifaText == u"3") {
        base("A_P_VENTA3");
        int columna = 0;
        // Picks which of the customer's nine discounts applies: from the hundreds of the section
        // (section 325 gives C_DTO_MAR3) or from the article's own margin number. A column outside
        // 1 to 9 leaves the discount at 0.
        if (PreuVenda3EsDescompte(th)) {
            columna = Enter(CacheART.fBuscaValorOpcio(L("A_SECCION"))) / 100;
        } else {
            const int marge = TextAEnter(Camp(CacheART, L("A_MAR_PV3")));
            columna = marge > 0 ? marge : 0;
        }
        if (columna >= 1 && columna <= 9)
            descompte(CacheCLI.fBuscaValorOpcio(L("C_DTO_MAR") + QString::number(columna)));
        if (tiquet && !IvaIncluitPreu3(th))
            afegeix();
    } else if (tarifaText == u"4") {
        // Tariffs 4 and 5 read the same price fields as 1 and 2, but also take VAT out when the
        // document is not a ticket and the stored price includes it.
        base("A_P_VENTA1");
        descompte(CacheCLI.fBuscaValorOpcio(L("C_DTO_GRAL")));
        if (!tiquet && IvaIncluitPreu1(th))
            treu();
        else if (tiquet && !IvaIncluitPreu1(th))
            afegeix();
    } else if (tarifaText == u"5") {
        base("A_P_VENTA2");
        descompte(CacheART.fBuscaValorOpcio(L("A_DTO_PV2")));
        if (!tiquet && IvaIncluitPreu2(th))
            treu();
        else if (tiquet && !IvaIncluitPreu2(th))
            afegeix();
    }
    // This case requires that none of the three sale prices is stored with VAT, so VAT is not
    // added to a price whose record already includes it.
    if (EsFacturaAmbSerieTicketsIndividuals())
        afegeix();
    if (parModificarGrid) {
        // A tariff price of zero does not wipe a price already on the line. A null price is
        // written as one space, a real zero as an empty cell.
        if (!preu.isZero() || M(kColTPVPreu, parFila).isZero())
            S(kColTPVPreu, parFila,
              preuFalta ? L(" ") : (preu.isZero() ? QString() : TextPreu(ArrodoneixPreu(th, preu))));
        // Same rule for the discount; its one-space mark is looked for again after the promotions.
        if (dto != 0 || TextAEnter(C(kColTPVDTO, parFila)) == 0)
            S(kColTPVDTO, parFila, dtoFalta ? L(" ") : (dto != 0 ? QString::number(dto) : QString()));
        preu = ArrodoneixPreu(th, preu);
    } else {
        preu = ArrodoneixPreu(th, preu);
    }
    // Special price of the customer.
    const tZ72ArrayOfVariant especial = tVQTPC_B::BuscaPreuEspecial(codi, DadesEmpresa.Numero, CacheART, CacheCLI);
    if (!especial.isEmpty()) {
        Money pe = VariantAMoneda(especial.value(1));
        const Money de = VariantAMoneda(especial.value(2));
        // NivellTarifa folds tariffs 4 and 5 onto levels 1 and 2, whose VAT setting decides.
        if (tiquet && !PreuAmbIvaSegonsTarifa(NivellTarifa(tarifa), th))
            pe = AfegeixIvaEmpresa(tipusIva, th, pe);
        // A zero price with a discount changes the discount alone: 0 and 10 keep the tariff price
        // and set 10 percent. Zero in both does set the price to zero.
        const bool posaPreu = !VariantAMoneda(especial.value(1)).isZero() || de.isZero();
        if (parModificarGrid) {
            S(kColTPVDTO, parFila, QString::number(PartEnteraDescompte(de)));
            if (posaPreu)
                S(kColTPVPreu, parFila, TextPreu(pe));
            preu = M(kColTPVPreu, parFila);
        } else if (posaPreu) {
            preu = pe;
        }
    }
    // Promotions.
    if (parModificarGrid) {
        // Promotions start from the cells, so they see the special price and discount just
        // written.
        SincronitzaKDVEN(pVenedorCambrerDocument);
        Money pp, dp, gratis;
        bool fora = false;
        QVariant minima;
        const bool aplicada = BuscaPromocions(CacheART, CacheCLI, pVenedorCambrerDocument, DataTreball(th),
                                              M(kColTPVPreu, parFila), TextAEnter(C(kColTPVDTO, parFila)), QString(),
                                              false, pp, dp, fora, gratis, minima, th);
        if (aplicada || fora) {
            if (aplicada) {
                DesplPromoExp = gratis.isZero() ? QString() : MonedaAText(gratis);
                // An unchanged price came from the cell, where VAT was already dealt with; adding
                // it again would count it twice. Only a price the promotion itself changed gets
                // it.
                if (tiquet && tarifa >= 1 && tarifa <= 3 && !PreuAmbIvaSegonsTarifa(tarifa, th)
                    && pp != M(kColTPVPreu, parFila))
                    pp = AfegeixIvaEmpresa(tipusIva, th, pp);
            } else {
                // No promotion was applied here: the price found so far goes back, together with
                // the tariff's discount.
                pp = preu;
                dp = Money::fromInteger(dto);
            }
            // A missing price stays blank unless the promotion brings one.
            if (!(preuFalta && pp.isZero()))
                S(kColTPVPreu, parFila, TextPreu(pp));
            if (!dp.isZero())
                S(kColTPVDTO, parFila, QString::number(PartEnteraDescompte(dp)));
            else if (C(kColTPVDTO, parFila) == u" ")
                S(kColTPVDTO, parFila, QString());
            preu = pp;
        }
    }
    // The section's unit-price formula.
    if (VariablesCombinadesPerFormula(0, th) && codi != u"0") {
        if (!parModificarGrid) {
            preu = PreuFormulaSeccio(parFila, MonedaAText(preu));
        } else if (!C(kColTPVPreu, parFila).trimmed().isEmpty()) {
            preu = PreuFormulaSeccio(parFila, C(kColTPVPreu, parFila));
            S(kColTPVPreu, parFila, TextPreu(preu));
        }
    }
    return preu;
}

// The formula text is read from the article cache, so the cache must be moved to this line's
// article first.
Money tVQTPC_Dades::PreuFormulaSeccio(int parFila, const QString& parPreu)
{
    const QString codi = C(kColTPVCodi, parFila).trimmed();
    SincronitzaKDART(codi);
    return CalculaPreuFormula(0, codi, QString::number(DadesEmpresa.Numero), parPreu, false,
                              Camp(CacheART, L("S_FORPUNIT")), &tVQTPC_B::Connexio());
}

QString tVQTPC_Dades::DonaIvaCorresponent(const QString& parA_CODIGO)
{
    const QString codi = parA_CODIGO.trimmed();
    // Without a real article the rate is looked up as VAT type 1, section 0.
    if (!codi.isEmpty() && codi != u"0") {
        SincronitzaKDART(codi);
        return DonaIvaCorresponent(Camp(CacheART, L("A_CODIGO")), Enter(CacheART.fBuscaValorOpcio(L("A_TIPO_IVA"))),
                                   Enter(CacheART.fBuscaValorOpcio(L("A_SECCION"))));
    }
    return DonaIvaCorresponent(codi, 1, 0);
}

QString tVQTPC_Dades::DonaIvaCorresponent(const QString& parA_CODIGO, int parA_TIPO_IVA, int parA_SECCION)
{
    SincronitzaKDCLI(DadesEmpresa.Numero);
    // A counter sale with no customer uses class "O"; otherwise the customer's own VAT class
    // applies.
    const QString classe = (VendaMostrador && DadesEmpresa.Numero == 0) ? L("O") : Camp(CacheCLI, L("C_CL_IVA"));
    // Starts as the article's own type, which is what comes back if the class lookup leaves it
    // alone.
    QString tipus = QString::number(parA_TIPO_IVA);
    DonaIvaCorresponentClasse(L("C"), classe, parA_CODIGO.isEmpty() ? L("0") : parA_CODIGO, parA_TIPO_IVA,
                              parA_SECCION, tipus, Thread());
    return tipus;
}

// True for an invoice only if I_FACT_TIC is "I", no sale price includes VAT, the document uses the
// configured invoice series, and the series found for the customer and seller is not "_".
bool tVQTPC_Dades::EsFacturaAmbSerieTicketsIndividuals()
{
    tZ72DadesDeThread* th = Thread();
    if (DadesEmpresa.TipusOperacio != etdTPV_Factura || ValorOpcio(th, L("I_FACT_TIC")).trimmed() != u"I")
        return false;
    if (IvaIncluitPreu1(th) || IvaIncluitPreu2(th) || IvaIncluitPreu3(th))
        return false;
    if (DadesEmpresa.SerieFactura.trimmed() != ValorOpcio(th, L("I_SER_FACT")).trimmed())
        return false;
    QString serie;
    DonaSerieFacturaClientVenedor(CacheCLI_VEN(), serie);
    return serie != u"_";
}

tTipusDocumentTPV tVQTPC_Dades::VQRetornaTipusDocumentSegonsTaulaZonaClient()
{
    SincronitzaKDCLI(DadesEmpresa.Numero);
    // Customer system 9 means ticket and every other value an invoice; this is the fallback when
    // table and zone say nothing.
    const tTipusDocumentTPV base =
        Enter(CacheCLI.fBuscaValorOpcio(L("C_SIS_FACT"))) == 9 ? etdTPV_Ticket : etdTPV_Factura;
    if (EstatVolnikQuelm() != eQuelm || pTaula.trimmed().isEmpty())
        return base;
    if (!SincronitzaKDMES_M(TextAEnter(pTaula), L("M")))
        return base;
    // Anything but F or T returns false and leaves t alone, so the search moves on from the table
    // to its zone and then to the customer.
    auto decideix = [](const QString& s, tTipusDocumentTPV& t) {
        if (s == u"F")
            t = etdTPV_Factura;
        else if (s == u"T")
            t = etdTPV_Ticket;
        else
            return false;
        return true;
    };
    tTipusDocumentTPV t = base;
    if (decideix(Camp(CacheMES_M, L("M_SIS_FACT")), t))
        return t;
    if (SincronitzaKDMES_Z(Enter(CacheMES_M.fBuscaValorOpcio(L("M_ZONA"))), L("Z"))
        && decideix(Camp(CacheMES_Z, L("M_SIS_FACT")), t))
        return t;
    return base;
}

void tVQTPC_Dades::ActualitzaTipusDocument()
{
    SincronitzaKDCLI(DadesEmpresa.Numero);
    const int s = Enter(CacheCLI.fBuscaValorOpcio(L("C_SIS_FACT")));
    // Unlike the table and zone variant, this one knows three results: 9 is a ticket, 2 and 4 are
    // invoices, and the rest, null included, is a delivery note.
    DadesEmpresa.TipusOperacio = s == 9 ? etdTPV_Ticket : (s == 2 || s == 4) ? etdTPV_Factura : etdTPV_Albara;
}

// Expects the new type to be in DadesEmpresa already and the old one as argument, since the
// direction of the VAT change comes from comparing the two.
void tVQTPC_Dades::RecalculaSegonsCanviTipusDocument(tTipusDocumentTPV parAnteriorTipusDocument)
{
    tZ72DadesDeThread* th = Thread();
    const tTipusDocumentTPV nou = DadesEmpresa.TipusOperacio;
    if (nou == parAnteriorTipusDocument)
        return;
    // Prices of a tariff that includes VAT need no conversion.
    if (PreuAmbIvaSegonsTarifa(NivellTarifa(TextAEnter(VQRetornaNumeroTarifa(false))), th))
        return;
    const bool treu = parAnteriorTipusDocument == etdTPV_Ticket;
    const bool afegeix = nou == etdTPV_Ticket;
    // Only a move into or out of a ticket changes prices; between invoice and delivery note they
    // stay.
    if (!treu && !afegeix)
        return;
    for (int r = 0; r < Reixa->GetRowCount(); ++r) {
        const int tipus = NormalitzaTipusIva(TextAEnter(C(kColTPVIVA, r)));
        const Money p = M(kColTPVPreu, r);
        // With a 21 percent rate, leaving a ticket turns 12.10 into 10.00 and entering one turns
        // 10.00 into 12.10.
        const Money n = treu ? TreuIvaEmpresa(tipus, DonaDecimalsPreu(th), th, p) : AfegeixIvaEmpresa(tipus, th, p);
        // Lines with neither code nor price, such as notes, keep a blank price instead of gaining
        // a zero.
        if (!C(kColTPVPreu, r).trimmed().isEmpty() || !C(kColTPVCodi, r).isEmpty())
            S(kColTPVPreu, r, TextPreu(n));
        PosaImportLinea(Reixa, r);
    }
}

void tVQTPC_Dades::Recalcular_Ives_PreusUnit_Imports_Linies()
{
    // A menu line keeps its own tariff price; the dishes of its accumulating sections add theirs
    // on top (once, whatever the menu's quantity), the dishes of its other sections are included
    // in it and have no price of their own. Any other line is priced by its tariff.
    int menu = -1;
    for (int r = 0; r < Reixa->GetRowCount(); ++r) {
        const QString codi = C(kColTPVCodi, r).trimmed();
        const bool component = EsLiniaComponentBarrejaoCombinat(r);
        // Notes between dishes do not end a menu; any other line that is not a component does.
        if (!component && !EsLiniaObservacio(r))
            menu = -1;
        if (!codi.isEmpty() && codi != u"0" && !EsLiniaCanon(r)) {
            if (!component && tVQTPC_B::ComprovarSiElementEsBarreja(codi))
                menu = r;
            S(kColTPVIVA, r, DonaIvaCorresponent(codi));
            if (component && menu >= 0) {
                const QString codiMenu = C(kColTPVCodi, menu).trimmed();
                if (tVQTPC_B::ComprovarSiBarrejaAcumulaPreu(codiMenu, TextAEnter(C(kColTPVSeccio, r)))) {
                    // Has to be set before Preu_Unit runs, which returns zero for a dish without
                    // it when no accumulating section is open.
                    S(kColTPVCodiCompost, r, codiMenu);
                    const Money aportacio = MultiplicaMoneda(Preu_Unit(false, r), M(kColTPVQuantitat, r));
                    S(kColTPVPreuComponent, r, MonedaAText(aportacio));
                    // The menu stands above its dishes, so Preu_Unit has already run on it in this
                    // pass and the dish is added on top.
                    AcumulaPreuAlMenu(menu, aportacio);
                } else {
                    S(kColTPVCodiCompost, r, QString());
                    S(kColTPVPreuComponent, r, QString());
                }
                // The dish's value now sits in the menu's price, or is included in it; a price
                // here would charge it twice.
                S(kColTPVPreu, r, QString());
                S(kColTPVImport, r, QString());
                continue;
            }
            Preu_Unit(true, r);
        }
        PosaImportLinea(Reixa, r);
    }
}

// Climbs over sibling components and notes to the line that owns them. Row 0 is returned
// unchecked, and for parFila 0 the result is -1, which AcumulaPreuAlMenu ignores.
int tVQTPC_Dades::LiniaMenuDeComponent(int parFila) const
{
    int menu = parFila - 1;
    while (menu > 0 && (EsLiniaComponentBarrejaoCombinat(menu) || EsLiniaObservacio(menu)))
        --menu;
    return menu;
}

void tVQTPC_Dades::AcumulaPreuAlMenu(int parFilaMenu, Money parImport)
{
    if (parFilaMenu < 0 || parFilaMenu >= Reixa->GetRowCount() || parImport.isZero())
        return;
    const Money quantitat = M(kColTPVQuantitat, parFilaMenu);
    // The menu price is per unit, so the amount is shared out: 3.00 on a menu with quantity 2 adds
    // 1.50. With quantity zero the whole amount is added, which avoids dividing by zero.
    const Money perUnitat = quantitat.isZero() ? parImport : DivideixMoneda(parImport, quantitat);
    S(kColTPVPreu, parFilaMenu, TextPreu(M(kColTPVPreu, parFilaMenu) + perUnitat));
    PosaImportLinea(Reixa, parFilaMenu);
    CalculaBeneficiiComissio(parFilaMenu);
}

// Pads the text with zeros up to the configured price decimals and never cuts: with two decimals
// and a comma, "3" becomes "3,00", "3,5" becomes "3,50", and "3,125" stays.
QString tVQTPC_Dades::TextPreu(Money parPreu) const
{
    QString text = MonedaAText(parPreu);
    const int decimals = DonaDecimalsPreu(Thread());
    if (decimals <= 0)
        return text;
    const QChar separador = DonaSeparadorDecimal();
    int posicio = text.indexOf(separador);
    if (posicio < 0) {
        text += separador;
        posicio = int(text.size()) - 1;
    }
    const int tenim = int(text.size()) - posicio - 1;
    if (tenim < decimals)
        text += QString(decimals - tenim, u'0');
    return text;
}

void tVQTPC_Dades::RecalculaDocument()
{
    // Without a customer the full pass is used, which also builds menu prices from their dishes;
    // with one, component lines are left out of the repricing below.
    if (DadesEmpresa.Numero == 0) {
        Recalcular_Ives_PreusUnit_Imports_Linies();
        return;
    }
    SincronitzaKDCLIKDVEN(DadesEmpresa.Numero);
    for (int r = 0; r < Reixa->GetRowCount(); ++r) {
        const QString codi = C(kColTPVCodi, r).trimmed();
        if (!codi.isEmpty() && codi != u"0" && !EsLiniaCanon(r) && !EsLiniaComponentBarrejaoCombinat(r)) {
            SincronitzaKDART(codi);
            if (EsTiquet() && C(kColTPVDescripcio, r).trimmed().size() > 20)
                CarregaDescripcio(r);
            S(kColTPVIVA, r, DonaIvaCorresponent(codi));
            Preu_Unit(true, r);
            if (BaremsActius(Thread())) {
                QString q = C(kColTPVQuantitat, r);
                const QString abans = q;
                AplicaReglesQuantitat(r, q);
                S(kColTPVQuantitat, r, q);
            }
        }
    }
    // A second pass over all rows, so amounts use the final quantities and the lines skipped above
    // get theirs too.
    for (int r = 0; r < Reixa->GetRowCount(); ++r)
        PosaImportLinea(Reixa, r);
}
