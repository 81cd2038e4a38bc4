// The document lines' engine: a line's unit price along the price chain, and the quantity offers.
#include "KD.Operacions.Vendes.Linies.h"

#include "KD.Operacions.Vendes.Linies.Intern.h"

namespace kdvecl {

using namespace LiniesIntern;

// --- Price chain ------------------------------------------------------------------------------------

Money tKDMotorLinies::Preu_Unit(bool parModificarReixa, int parFila, bool parProcesRecalculPreus)
{
    // The price is built in layers: tariff, VAT adjustment, rounding, special price, promotion,
    // section formula and exchange rate. A later layer starts from what the earlier ones left,
    // partly in preu and partly in the row's cells, so their order matters. With parModificarReixa
    // false no cell is written and the promotion layer is skipped; only the returned amount
    // counts.
    tZ72DadesDeThread* t = &fContext;
    const QString codi = Cella(kdcCodi, parFila).trimmed();
    SincronitzaKDART(codi);
    const int decimals = DonaDecimalsPreu(t);
    // The line's own discount is the starting value only when cells are rewritten outside a price
    // recalculation. With sales tariff 1, which sets no discount, a line holding 5 keeps 5, while
    // a recalculation writes 0.
    int dto = parModificarReixa && !parProcesRecalculPreus ? PartEnteraDescompte(TextAMoneda(Cella(kdcDto, parFila))) : 0;
    Money preu;
    // Unknown and zero are kept apart: a null field clears these flags, whereas a stored 0 is a
    // valid price or discount. The flags decide further down whether a cell gets a value or a
    // single space.
    bool preuConegut = true, dtoDefinit = true;
    const int tipusIva = TipusIvaFila(parFila);
    auto preuDe = [&](const QVariant& v) {
        if (EsNul(v)) {
            preuConegut = false;
            return Money();
        }
        return VariantAMoneda(v);
    };
    auto dtoDe = [&](const QVariant& v) {
        if (EsNul(v)) {
            dtoDefinit = false;
            dto = 0;
        } else {
            dto = PartEnteraDescompte(VariantAMoneda(v));
        }
    };
    // A margin discount of the party: by department (price 3 as discount) or by the article's
    // own margin group.
    auto dtoMarge = [&](const QString& prefix) {
        // The integer division turns a section into its department: section 1203 gives 12 and
        // reads the field with suffix 12, such as C_DTO_MAR12. A section below 100 gives
        // department 0, so no field is read and the starting discount stays.
        if (PreuVenda3EsDescompte(t)) {
            const int departament = Art("A_SECCION").toInt() / 100;
            if (departament > 0)
                dtoDe(Part(prefix + QString::number(departament)));
        } else if (Art("A_MAR_PV3").toInt() > 0) {
            dtoDe(Part(prefix + QString::number(Art("A_MAR_PV3").toInt())));
        }
    };
    if (Venda()) {
        // Sales tariffs 0 to 3 take the article's price as stored, while 4 and 5 first strip VAT
        // if that price level includes it. An empty tariff makes the price unknown; a text outside
        // 0 to 5 leaves it known and zero, which shows as an empty cell.
        const QString tarifa = TextDe(Part(L("C_TARIFA")));
        if (tarifa.isEmpty()) {
            preuConegut = false;
        } else if (tarifa == u"0") {
            preu = preuDe(Art("A_P_COMPRA"));
        } else if (tarifa == u"1") {
            preu = preuDe(Art("A_P_VENTA1"));
        } else if (tarifa == u"2") {
            preu = preuDe(Art("A_P_VENTA2"));
            dtoDe(Art("A_DTO_PV2"));
        } else if (tarifa == u"3") {
            preu = preuDe(Art("A_P_VENTA3"));
            dtoMarge(L("C_DTO_MAR"));
        } else if (tarifa == u"4") {
            preu = preuDe(Art("A_P_VENTA1"));
            if (PreuAmbIvaSegonsNivell(1, t))
                preu = TreuIva(tipusIva, decimals, Doc.Ivas, preu);
            dtoDe(Part(L("C_DTO_GRAL")));
        } else if (tarifa == u"5") {
            preu = preuDe(Art("A_P_VENTA2"));
            if (PreuAmbIvaSegonsNivell(2, t))
                preu = TreuIva(tipusIva, decimals, Doc.Ivas, preu);
            dtoDe(Art("A_DTO_PV2"));
        }
    } else {
        // A blank purchase tariff converts to 0 and so means the purchase price. A positive one is
        // appended to the field name, so 2 reads A_P_VENTA2, and a negative one matches no branch
        // and leaves the price at zero.
        const int tarifa = TextDe(Part(L("P_TARIFA"))).toInt();
        if (tarifa == 0) {
            preu = preuDe(Art("A_P_COMPRA"));
        } else if (tarifa > 0) {
            preu = preuDe(CacheART.fBuscaValorOpcio(L("A_P_VENTA") + QString::number(tarifa)));
            if (PreuAmbIvaSegonsNivell(tarifa, t))
                preu = TreuIva(tipusIva, decimals, Doc.Ivas, preu);
            dtoMarge(L("P_DTO_MAR"));
        }
    }
    // VAT goes back on for a sales ticket that can be invoiced. This has to come before the
    // rounding below, because adding or stripping VAT can produce more decimals than the price
    // column holds.
    if (Venda() && EsTiquetFacturable(QString::number(Doc.NumeroPart), Doc.Serie, Doc.Costat, Doc.Tipus == eFactura,
                                      TextDe(Part(L("C_SER_FAC"))), t))
        preu = AfegeixIvaTaula(tipusIva, Doc.Ivas, t, preu);
    preu = ArrodoneixMoneda(decimals, preu);

    const bool multiDivisa = MultiDivisaActiu(t);
    if (parModificarReixa) {
        // A known zero price is shown as an empty cell and an unknown one as a single space. While
        // fProcesRecalcul is set, an unknown price leaves the cell as it was, so the recalculation
        // does not wipe a price it cannot replace.
        if (preuConegut)
            PosaCella(kdcPreu, parFila, preu.isZero() ? QString() : MonedaAText(preu));
        else if (!fProcesRecalcul)
            PosaCella(kdcPreu, parFila, L(" "));
        PosaCella(kdcDto, parFila, dtoDefinit ? QString::number(dto) : L(" "));
        const bool impost = TaxaEspecialAplica();
        if (PuntVerdActiu(t) || impost || multiDivisa) {
            const QString definit = TextImport(Art("A_P_DEFINI"));
            if (PuntVerdActiu(t))
                PosaCella(kdcImportVariable2, parFila, definit);
            if (impost)
                PosaCella(kdcImpostEspecial, parFila, definit);
            // On purchases the foreign price is A_P_DEFINI only if the document's party is the
            // article's own supplier. For another supplier the price just worked out is used.
            if (!Venda() && multiDivisa && fLinies.TeSlot(kdcImportVariable1))
                PosaCella(kdcImportVariable1, parFila,
                          TextDe(Art("A_PROVEED")).toInt() != Doc.NumeroPart ? MonedaAText(preu) : definit);
        }
        if (multiDivisa && fLinies.TeSlot(kdcValorVariable2))
            PosaCella(kdcValorVariable2, parFila, MonedaAText(DonaCanviDivisaLinia(codi)));
    }

    // Special prices of the party.
    tZ72ArrayOfVariant especial;
    BuscaPreuEspecial(codi, Doc.NumeroPart, Venda() ? 1 : 0, CacheART, Doc.Participant, especial, t);
    // Fewer than three elements means that no special price applies. Otherwise element 1 is read
    // as the price and element 2 as the discount.
    if (especial.size() >= 3) {
        const Money preuEspecial = VariantAMoneda(especial.at(1));
        const int dtoEspecial = PartEnteraDescompte(VariantAMoneda(especial.at(2)));
        if (parModificarReixa) {
            PosaCella(kdcDto, parFila, QString::number(dtoEspecial));
            if (dtoEspecial != 0)
                dto = dtoEspecial;
        }
        // A special price of zero counts only when its discount is zero too. Price 0 with discount
        // 10 keeps the tariff price and applies the 10; price 0 with discount 0 makes the line's
        // price 0.
        if (!preuEspecial.isZero() || dtoEspecial == 0) {
            preu = preuEspecial;
            preuConegut = true;
            if (parModificarReixa) {
                // With several currencies the special price goes to the foreign price column, and
                // the last step of this method derives kdcPreu from it and the exchange rate.
                if (!multiDivisa) {
                    PosaCella(kdcPreu, parFila, MonedaAText(preu));
                } else {
                    PosaCella(kdcImportVariable1, parFila, MonedaAText(preu));
                    if (!Venda() && !codi.isEmpty())
                        PosaCella(kdcValorVariable2, parFila, MonedaAText(DonaCanviDivisaLinia(codi)));
                }
            }
        }
    }

    // Promotions of the document's date.
    if (Venda() && parModificarReixa && EsArticle(codi)) {
        // The promotion search reads price and discount from the cells, so it must run after the
        // tariff and the special price have been written there. The quantity is passed empty here;
        // AplicaOfertesQuantitat repeats the search with the real one.
        Money preuPromo, dtoPromo, senseCarrec;
        bool fora = false;
        QVariant minima;
        const bool aplica =
            BuscaPromocions(CacheART, Doc.Participant, Doc.Venedor.trimmed().isEmpty() ? QVariant(0) : QVariant(Doc.Venedor.toInt()),
                            Doc.Data, TextAMoneda(Cella(kdcPreu, parFila)),
                            PartEnteraDescompte(TextAMoneda(Cella(kdcDto, parFila))), QString(), false, preuPromo,
                            dtoPromo, fora, senseCarrec, minima, t);
        if (aplica) {
            DesplPromoExp = senseCarrec.isZero() ? QString() : MonedaAText(senseCarrec);
            // A promotion price of zero is not taken over while the base price is unknown, so the
            // cell keeps its mark instead of showing a false zero.
            if (preuConegut || !preuPromo.isZero()) {
                preu = preuPromo;
                PosaCella(kdcPreu, parFila, MonedaAText(preu));
            }
            if (!dtoPromo.isZero())
                PosaCella(kdcDto, parFila, QString::number(PartEnteraDescompte(dtoPromo)));
            else if (Cella(kdcDto, parFila) == u" ")
                PosaCella(kdcDto, parFila, QString());
        }
    }

    // The section's unit-price formula.
    if (Doc.Opcions12 == topc12_FormulesCalcul && EsArticle(codi)) {
        // The formula works on the price left by the tariff, special price and promotion. Sales
        // and purchases have separate formula fields, and a section without one leaves the price
        // alone.
        const QString formula = TextDe(Art(Venda() ? "S_FORPUNIT" : "S_FOCPUNIT"));
        const int costat = Venda() ? 0 : 1;
        if (!formula.isEmpty()) {
            QString error;
            if (parModificarReixa) {
                // The cell is the input here because the earlier steps have written their result
                // to it. The other branch writes no cells, so it must pass preu itself.
                const Money calculat = CalculaPreuFormula(costat, codi, QString::number(Doc.NumeroPart),
                                                          Cella(kdcPreu, parFila), false, formula, nullptr, &error);
                if (error.isEmpty()) {
                    PosaCella(kdcPreu, parFila, MonedaAText(calculat));
                    preu = calculat;
                }
            } else {
                const Money calculat = CalculaPreuFormula(costat, codi, QString::number(Doc.NumeroPart),
                                                          MonedaAText(preu), false, formula, nullptr, &error);
                if (error.isEmpty())
                    preu = calculat;
            }
            // This also runs after a success, when the text is empty, so an old message does not
            // outlive a good calculation. On failure the price from before the formula stays.
            ErrorFormula = error;
        }
    }

    // Several currencies: the foreign price at the line's exchange rate.
    if (multiDivisa) {
        // If the foreign price is still blank and the rate is exactly 1, both currencies match and
        // the price is copied across. Otherwise the foreign price leads: 20 at a rate of 1.5 gives
        // a unit price of 30, replacing what the earlier steps found.
        const Money canvi = TextAMoneda(Cella(kdcValorVariable2, parFila));
        if (parModificarReixa && Cella(kdcImportVariable1, parFila).trimmed().isEmpty() &&
            canvi == Money::fromInteger(1)) {
            PosaCella(kdcImportVariable1, parFila, MonedaAText(preu));
        } else if (fLinies.TeSlot(kdcImportVariable1) && fLinies.TeSlot(kdcValorVariable2)) {
            preu = MultiplicaMoneda(TextAMoneda(Cella(kdcImportVariable1, parFila)), canvi);
            if (parModificarReixa && (preuConegut || !preu.isZero()))
                PosaCella(kdcPreu, parFila, MonedaAText(preu));
        }
    }
    return preu;
}

// --- Quantity offers ---------------------------------------------------------------------------------

Money tKDMotorLinies::DonaComandaMinima()
{
    Money minim;
    // Not every loaded article record carries PEDIDO_MIN, so its presence is tested first and the
    // minimum stays zero without it. The article must already be synchronised by the caller, since
    // no code is passed.
    if (CacheART.ExisteixOpcio(L("PEDIDO_MIN")))
        minim = VariantAMoneda(Art("PEDIDO_MIN"));
    return kdvecl::DonaComandaMinima(Doc.Costat, Doc.Tipus, minim);
}

void tKDMotorLinies::AplicaOfertesQuantitat(int parFila, QString& parQuantitat)
{
    // The order is scale, then promotion, then quantity formula. parQuantitat is both input and
    // output: a promotion with free units lowers it, and the caller must write it back to the row.
    tZ72DadesDeThread* t = &fContext;
    const QString codi = Cella(kdcCodi, parFila).trimmed();
    const int tarifa = TarifaPart();
    if (Venda() && BaremsActius(t) && EsArticle(codi) && tarifa > 0) {
        SincronitzaKDART(codi);
        tZ72ArrayOfVariant especial;
        BuscaPreuEspecial(codi, Doc.NumeroPart, 1, CacheART, Doc.Participant, especial, t);
        if (!especial.isEmpty())
            return;  // special prices take precedence over scales, promotions and the formula
        bool hiHaBarems = false;
        tZ72ArrayOfVariant barem;
        // The scale is looked up for the typed quantity. Only non-null, non-zero parts of the
        // result replace cells, so a scale with just a discount keeps the line's price.
        BuscaPreuBarem(codi, 1, tarifa, TextAMoneda(parQuantitat), hiHaBarems, barem, t);
        if (barem.size() >= 2) {
            if (!EsNul(barem.at(0)) && !VariantAMoneda(barem.at(0)).isZero())
                PosaCella(kdcPreu, parFila, MonedaAText(VariantAMoneda(barem.at(0))));
            if (!EsNul(barem.at(1)) && !VariantAMoneda(barem.at(1)).isZero())
                PosaCella(kdcDto, parFila, QString::number(PartEnteraDescompte(VariantAMoneda(barem.at(1)))));
        } else if (hiHaBarems) {
            // The article has scales but none was returned for this quantity. The price chain runs
            // again so that the price of a scale reached earlier does not remain on the line.
            Preu_Unit(true, parFila, false);
        }
    }
    if (Venda() && EsArticle(codi)) {
        SincronitzaKDART(codi);
        Money preuPromo, dtoPromo, senseCarrec;
        bool fora = false;
        QVariant referencia;
        const bool aplica = BuscaPromocions(
            CacheART, Doc.Participant, Doc.Venedor.trimmed().isEmpty() ? QVariant(0) : QVariant(Doc.Venedor.toInt()),
            Doc.Data, TextAMoneda(Cella(kdcPreu, parFila)), PartEnteraDescompte(TextAMoneda(Cella(kdcDto, parFila))),
            parQuantitat.trimmed(), false, preuPromo, dtoPromo, fora, senseCarrec, referencia, t);
        if (aplica) {
            if (tarifa >= 0)
                PosaCella(kdcPreu, parFila, MonedaAText(preuPromo));
            if (!dtoPromo.isZero())
                PosaCella(kdcDto, parFila, QString::number(PartEnteraDescompte(dtoPromo)));
            else if (Cella(kdcDto, parFila) != u" ")
                PosaCella(kdcDto, parFila, QString());
            // Free units are worked out only if the article differs from DesplUltCodi, the code
            // the row held before its last code validation. Otherwise the pending free units are
            // cleared.
            if (!senseCarrec.isZero() && codi != DesplUltCodi.trimmed()) {
                const Money quantitat = TextAMoneda(parQuantitat);
                const Money ref = EsNul(referencia) ? Money() : VariantAMoneda(referencia);
                Money multiplicador = Money::fromInteger(1);
                if (!ref.isZero()) {
                    multiplicador = DivideixMoneda(quantitat, ref);
                    // A whole reference quantity grants free units per completed group only. With
                    // 1 free per 10 and a quantity of 25, 25 / 10 = 2.5 is cut to 2, so 2 units
                    // are free and 23 remain in parQuantitat. With no reference the multiplier is
                    // 1 and the quantity is not reduced.
                    if (ref.units() % Money::Scale == 0)
                        multiplicador = Money::fromUnits(multiplicador.units() / Money::Scale * Money::Scale);
                }
                const Money regal = MultiplicaMoneda(senseCarrec, multiplicador);
                DesplPromoExp = regal.isZero() ? QString() : MonedaAText(regal);
                if (!ref.isZero())
                    parQuantitat = MonedaAText(quantitat - regal);
            } else {
                DesplPromoExp.clear();
            }
        } else {
            DesplPromoExp.clear();
            // Without a promotion, fora asks for the normal price to be restored through the price
            // chain, replacing what a promotion had left in the cells.
            if (fora)
                Preu_Unit(true, parFila, false);
        }
    }
    if (EsArticle(codi) && SincronitzaKDART(codi) && fLinies.TeSlot(kdcQuantitatFormula)) {
        const QString formula = TextDe(Art(Venda() ? "S_FORCAN" : "S_FOCCAN"));
        if (!formula.isEmpty()) {
            QString error;
            // A failing formula leaves its cell untouched and its message in ErrorFormula, which
            // is emptied again on success.
            const Money unitats = CalculaQuantitatFormula(
                Venda() ? 0 : 1, codi, QString::number(Doc.NumeroPart), Cella(kdcDescripcio, parFila),
                Cella(kdcVariable2, parFila), Cella(kdcVariable1, parFila), Cella(kdcQuantitatFormula, parFila),
                parQuantitat, formula, false, nullptr, &error);
            ErrorFormula = error;
            if (error.isEmpty())
                PosaCella(kdcQuantitatFormula, parFila, MonedaAText(unitats));
        }
    }
}

}  // namespace kdvecl
