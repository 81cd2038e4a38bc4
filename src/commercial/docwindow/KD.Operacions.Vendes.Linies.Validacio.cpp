// The document lines' engine: which cells may be edited, a cell's value checked and applied, VAT types,
// profit and commission, and a line validated.
#include "KD.Operacions.Vendes.Linies.h"

#include "KD.Operacions.Vendes.Linies.Intern.h"

namespace kdvecl {

using namespace LiniesIntern;

// --- Validation --------------------------------------------------------------------------------------

bool tKDMotorLinies::CellaEditable(int parSlot, int parFila)
{
    // The answer depends on the row's current code, the document's party, the pressed button and
    // the active options. MatriuFesValida also uses it for the VAT cell, to decide whether the
    // article's key may overwrite the row's.
    tZ72DadesDeThread* t = &fContext;
    const QString codi = Cella(kdcCodi, parFila).trimmed();
    switch (parSlot) {
    case kdcCodi:
        return true;
    case kdcDescripcio:
        // Free lines, with an empty code or "0", can always have their text edited. For an article
        // the mark in kdcDescripcioEditable decides, which is set when its description is empty or
        // contains an underscore.
        return !EsArticle(codi) || !Cella(kdcDescripcioEditable, parFila).trimmed().isEmpty();
    case kdcTipusIva: {
        if (Doc.Participant.Count() == 0 || BotoPolsat == tKDBotoPolsat::Lin2C)
            return true;
        // With a party loaded, only lines with code "0" can have their VAT key edited, and in
        // sales not if the party's VAT class starts with C, E, V or X. The emptiness test must
        // come before at(0).
        const QString classe = DonaClasseIvaCliPro().left(1).toUpper();
        return codi == u"0" && !(Venda() && !classe.isEmpty() && QStringView(u"CEVX").contains(classe.at(0)));
    }
    case kdcDto:
    case kdcQuantitat:
    case kdcVariable12:
    case kdcVariable1:
    case kdcVariable2:
        // Code "0" counts as a code here, so free lines can carry a discount, quantity and
        // variables. Only a row without any code is closed.
        return !codi.isEmpty();
    case kdcPreu:
        // With several currencies kdcPreu is derived from the foreign price and the exchange rate,
        // so it is not typed directly.
        return !codi.isEmpty() && !MultiDivisaActiu(t);
    case kdcImport:
    case kdcRefProveidor:
    case kdcResultatFormula:
    case kdcImpostEspecial:
    case kdcImportVariable2:
    case kdcSenseSignificat:
    case kdcPreuAmbDescompte:
        return false;
    case kdcNumFabricacio:
        return NumerosFabricacioActius(t);
    case kdcQuantitatFormula:
        // The synchronisation must come before the formula is read, as Art answers from the loaded
        // article. Its failure closes the cell.
        return EsArticle(codi) && SincronitzaKDART(codi) &&
               !TextDe(Art(Venda() ? "S_FORCAN" : "S_FOCCAN")).isEmpty();
    case kdcMagatzem:
        return MultiMagatzemActiu(t);
    case kdcCaixes:
        return QuantitatCaixesActiva(t);
    case kdcLot:
    case kdcDataLot:
        return TracabilitatActiva(t) && EsArticle(codi);
    default:
        return true;
    }
}

int tKDMotorLinies::NombreTipusIvaEnUs() const
{
    // Distinct keys are counted, not lines: rows with keys 1, 1 and 2 give 2. Rows without a code
    // are skipped, so a caller testing a new line must first put its code in the cell.
    QSet<int> tipus;
    for (int f = 0; f < fLinies.Files(); ++f) {
        if (Cella(kdcCodi, f).trimmed().isEmpty())
            continue;
        const int c = ClauIva(Cella(kdcTipusIva, f));
        if (c >= 0 && c <= 4)
            tipus.insert(c);
    }
    return int(tipus.size());
}

int tKDMotorLinies::TipusIvaFila(int parFila) const
{
    const int clau = ClauIva(Cella(kdcTipusIva, parFila));
    // A row without a readable key is treated as type 1, so price and profit calculations have a
    // VAT type even before the cell is filled.
    return clau < 0 ? 1 : NormalitzaTipusIva(clau);
}

bool tKDMotorLinies::PosaIvaArticleFila(int parFila, const QString& parCodi, bool parMostraMissatges)
{
    tZ72DadesDeThread* t = &fContext;
    const QString codi = parCodi.trimmed();
    // While their options are active, these codes leave the row's VAT key as it is and are not
    // checked against the limit of three types.
    if ((codi == u"CANON_DIG" && CanonDigitalActiu(t)) ||
        (codi == u"CER" && SectorCarniActiu(t) && TaxaEspecialAplica()) ||
        (codi == u"IBEE" && ImpostSucreActiu(t) && TaxaEspecialAplica()))
        return true;
    const QString codiAnterior = Cella(kdcCodi, parFila);
    const QString ivaAnterior = Cella(kdcTipusIva, parFila);
    // Key and code are written on trial because NombreTipusIvaEnUs reads the cells and ignores
    // rows without a code. With keys 1, 2 and 3 in use, an article with key 0 makes four and is
    // refused.
    PosaCella(kdcTipusIva, parFila, DonaIvaArticle(codi));
    PosaCella(kdcCodi, parFila, codi);
    const bool massa = NombreTipusIvaEnUs() > 3;
    // The old code goes back whatever the outcome. On success only the VAT key stays; the caller
    // writes the new code once the rest of its validation has passed.
    PosaCella(kdcCodi, parFila, codiAnterior);
    if (massa) {
        // A line never takes another line's VAT key to stay within three types: that would charge
        // the wrong tax. It is refused, and a silent caller is told by the result.
        PosaCella(kdcTipusIva, parFila, ivaAnterior);
        if (parMostraMissatges)
            AvisaText(39653);
        return false;
    }
    return true;
}

void tKDMotorLinies::CaixesAQuantitat(int parFila, const QString& parCaixes)
{
    const QString codi = Cella(kdcCodi, parFila).trimmed();
    if (!EsArticle(codi) || !SincronitzaKDART(codi))
        return;
    const Money perCaixa = VariantAMoneda(Art("A_CAMPVAR2"));
    const Money caixes = TextAMoneda(parCaixes);
    // Boxes only fill in a missing quantity: 3 boxes of 12 give 36 on an empty line, but a
    // quantity already there is kept. A zero box count or box size changes nothing.
    if (perCaixa.isZero() || caixes.isZero() || !TextAMoneda(Cella(kdcQuantitat, parFila)).isZero())
        return;
    PosaFormatQuantitat(parFila, MultiplicaMoneda(caixes, perCaixa));
}

void tKDMotorLinies::PosaFormatQuantitat(int parFila, Money parQuantitat)
{
    // Rounding to the quantity decimals comes before the conversion to text, so later calculations
    // that read the cell use the same figure the user sees.
    PosaCella(kdcQuantitat, parFila, MonedaAText(ArrodoneixMoneda(DonaDecimalsQuantitat(&fContext), parQuantitat)));
}

bool tKDMotorLinies::MatriuFesValida(int parSlot, int parFila, QString& StringAValidar, bool parMostraMissatges,
                                     bool parProcesRecalculPreus)
{
    // StringAValidar is input and output: the typed text may be replaced by an article code, a
    // default or a limit. Checks come first, then the column's side effects on other cells, and
    // the cell itself is written only in the end steps. A false result skips those steps, though a
    // refusal may already have altered the text or other cells.
    tZ72DadesDeThread* t = &fContext;
    bool codiBuit = false;
    bool nomesFinal = false;
    if (parSlot == kdcCodi) {
        // The code held before this change is remembered here, before anything overwrites it.
        // AplicaOfertesQuantitat compares against it to decide whether a promotion's free units
        // apply.
        DesplUltCodi = Cella(kdcCodi, parFila).trimmed();
        DesplUltFila = parFila;
        QString codi;
        NormalitzaCodiArticleFil(StringAValidar, t, codi);
        const QString teclejat = StringAValidar;
        // An empty code and a free line "0" have no article behind them, so whatever an earlier
        // article left in these columns is removed.
        if (codi.isEmpty() || codi == u"0") {
            for (int s : {int(kdcRefProveidor), int(kdcResultatFormula), int(kdcImpostEspecial), int(kdcImportVariable1),
                          int(kdcValorVariable2), int(kdcImportVariable2), int(kdcLot), int(kdcDataLot), int(kdcSeccio),
                          int(kdcDescripcioEditable)})
                PosaCella(s, parFila, QString());
        }
        if (codi.isEmpty()) {
            StringAValidar = QString();
            codiBuit = true;
        } else if (codi == u"0") {
            if (fLinies.TeSlot(kdcValorVariable2) && Cella(kdcValorVariable2, parFila).trimmed().isEmpty() &&
                !(parFila > 1 && !Cella(kdcValorVariable2, parFila - 1).trimmed().isEmpty())) {
                // A free line without a rate takes the party's M_CAMBIO if the document has a
                // currency, or 1 if it has none. With a currency but no stored rate the cell stays
                // empty.
                if (!Doc.Divisa.trimmed().isEmpty() && !EsNul(Part(L("M_CAMBIO"))))
                    PosaCella(kdcValorVariable2, parFila, TextImport(Part(L("M_CAMBIO"))));
                else if (Doc.Divisa.trimmed().isEmpty())
                    PosaCella(kdcValorVariable2, parFila, L("1"));
            }
            // An empty VAT cell marks a line that has not been set up yet. Only then does it get a
            // key and, with messages on, an empty discount, quantity and price; a line that
            // already has a key keeps its figures.
            if (Cella(kdcTipusIva, parFila).trimmed().isEmpty()) {
                if (!PosaIvaArticleFila(parFila, codi, parMostraMissatges))
                    return false;
                if (parMostraMissatges)
                    for (int s : {int(kdcDto), int(kdcQuantitat), int(kdcPreu)})
                        PosaCella(s, parFila, QString());
            }
            StringAValidar = codi;
        } else {
            QString referencia;
            tZ72Opcions fila;
            // Purchases pass the supplier's number to the search, whereas sales pass an empty
            // value in its place.
            BuscaArticlePerCodi(codi, Venda() ? QVariant() : QVariant(Doc.NumeroPart), referencia, fila, t);
            if (fila.Count() == 0 || TextDe(fila.fBuscaValorOpcio(L("A_CODIGO"))).isEmpty()) {
                if (!parMostraMissatges)
                    return false;
                // An unknown code with one of these buttons is dropped: the caller gets an empty
                // text and true, and the end steps are skipped, so neither the code cell nor the
                // totals are updated.
                if (BotoPolsat == tKDBotoPolsat::Lin2D || BotoPolsat == tKDBotoPolsat::F3) {
                    StringAValidar = QString();
                    return true;
                }
                // Here the unknown code is handled as an empty one. Validation goes on and the end
                // steps blank the row's figures.
                if (BotoPolsat == tKDBotoPolsat::FIN) {
                    StringAValidar = QString();
                    codiBuit = true;
                } else {
                    if (OnCercaArticle)
                        OnCercaArticle();
                    return false;
                }
            } else {
                const QString codiArticle = TextDe(fila.fBuscaValorOpcio(L("A_CODIGO")));
                StringAValidar = codiArticle;
                if (parMostraMissatges) {
                    const QString notes = TextDe(fila.fBuscaValorOpcio(L("A_COMENTAR")));
                    if (OnNotesArticle)
                        OnNotesArticle(notes);
                    // A leading plus sign turns an article's note into a warning for the user; the
                    // sign itself is removed from the text shown.
                    if (notes.startsWith(u'+'))
                        AvisaText(39663, {codiArticle, TextDe(fila.fBuscaValorOpcio(L("A_DESCRIP"))), notes.mid(1)});
                }
                const QString codiCella = Cella(kdcCodi, parFila).trimmed();
                const bool canvia = codiArticle != codiCella;
                if (canvia || BotoPolsat == tKDBotoPolsat::F2 || !parMostraMissatges) {
                    SincronitzaKDART(codiArticle);
                    // The VAT key must be in place before Preu_Unit runs below, because that
                    // method reads the type from the row to strip or add VAT. Leaving here also
                    // prevents a refused article from filling in its description and price.
                    if (!PosaIvaArticleFila(parFila, codiArticle, parMostraMissatges))
                        return false;
                }
                if (canvia || BotoPolsat == tKDBotoPolsat::F2 || BotoPolsat == tKDBotoPolsat::F3 ||
                    parProcesRecalculPreus || !parMostraMissatges) {
                    // The earlier synchronisation is not enough: this block also runs for F3 and
                    // for price recalculations, where the VAT step may have been skipped.
                    SincronitzaKDART(codiArticle);
                    const QString descripcio = TextDe(Art("A_DESCRIP"));
                    if (parMostraMissatges)
                        PosaCella(kdcDescripcio, parFila, descripcio);
                    // An empty description, or one with an underscore to fill in, opens the
                    // description cell for editing; CellaEditable reads this mark.
                    PosaCella(kdcDescripcioEditable, parFila,
                              descripcio.isEmpty() || descripcio.contains(u'_') ? L("S") : QString());
                    PosaCella(kdcRefProveidor, parFila, TextDe(Art("A_REF_PROV")));
                    // StringAValidar already holds the article's code by now, so the manufacturing
                    // number has to come from the copy of the typed text.
                    if (fila.fBuscaValorOpcio(L("XX_ORDEN_")).toInt() == 4)
                        PosaCella(kdcNumFabricacio, parFila, teclejat.trimmed());
                    const QString formulaQuant = TextDe(Art(Venda() ? "S_FORCAN" : "S_FOCCAN"));
                    if (parMostraMissatges && fLinies.TeSlot(kdcResultatFormula) && !formulaQuant.isEmpty()) {
                        QString valor;
                        AvaluaExpressioDescripcio(Cella(kdcDescripcio, parFila), formulaQuant, valor);
                        PosaCella(kdcResultatFormula, parFila, valor);
                    }
                    if (parMostraMissatges) {
                        // Each pair links a lookup number to its column. Columns missing from the
                        // grid are skipped, and a lookup without a result leaves the cell
                        // unchanged.
                        const std::pair<int, int> variables[] = {{2, kdcVariable12}, {0, kdcVariable1}, {1, kdcVariable2}};
                        for (const auto& [quina, slot] : variables) {
                            if (!fLinies.TeSlot(slot))
                                continue;
                            QString valor;
                            if (ObreArticleSeccioParticipant(quina, !Venda(), codiArticle, Doc.NumeroPart,
                                                             Doc.Venedor.trimmed().isEmpty() ? QVariant() : QVariant(Doc.Venedor.toInt()),
                                                             valor, t))
                                PosaCella(slot, parFila, valor);
                        }
                    }
                    PosaCella(kdcSeccio, parFila, TextDe(Art("A_SECCION")));
                    const QString anterior = Cella(kdcCodi, parFila);
                    // Preu_Unit takes the code from the cell, so the new code is there only while
                    // it runs. Without this it would price the article being replaced.
                    PosaCella(kdcCodi, parFila, codiArticle);
                    // With messages on, the price is set afresh, except for CER and IBEE, which
                    // get one only during a recalculation. A silent call outside a recalculation
                    // sets no price.
                    if (parMostraMissatges && codiArticle != u"CER" && codiArticle != u"IBEE")
                        Preu_Unit(true, parFila, false);
                    else if (parProcesRecalculPreus)
                        Preu_Unit(true, parFila, true);
                    PosaCella(kdcCodi, parFila, anterior);
                    // F3 reaches this block even with an unchanged code, when the VAT step above
                    // did not run. The article's key is restored only where the user could not
                    // have chosen another.
                    if (BotoPolsat == tKDBotoPolsat::F3 && parMostraMissatges && !CellaEditable(kdcTipusIva, parFila)) {
                        const QString iva = DonaIvaArticle(codiArticle);
                        if (Cella(kdcTipusIva, parFila).trimmed() != iva)
                            PosaCella(kdcTipusIva, parFila, iva);
                    }
                } else if (!CellaEditable(kdcTipusIva, parFila)) {
                    const QString iva = DonaIvaArticle(codiArticle);
                    if (Cella(kdcTipusIva, parFila).trimmed() != iva)
                        PosaCella(kdcTipusIva, parFila, iva);
                }
            }
        }
    }

    // The origin number and date of a new last row follow the row above.
    if (parFila >= 1 && parFila == fLinies.Files() - 1) {
        // This runs whichever column is being validated, and fills only blanks, so a number or
        // date already on the last row is kept.
        for (int s : {int(kdcNumAlbara), int(kdcDataLinia)})
            if (Cella(s, parFila).trimmed().isEmpty())
                PosaCella(s, parFila, Cella(s, parFila - 1));
    }

    if (parSlot == kdcCodi) {
        // A batch is proposed only for sales delivery notes and invoices with a positive quantity
        // and no batch yet.
        if (!codiBuit && Venda() && (Doc.Tipus == eAlbara || Doc.Tipus == eFactura) && fLinies.TeSlot(kdcLot) &&
            TracabilitatActiva(t) &&
            Cella(kdcLot, parFila).trimmed().isEmpty() && EsArticle(StringAValidar) &&
            TextAMoneda(Cella(kdcQuantitat, parFila)) > Money()) {
            const QString anterior = Cella(kdcCodi, parFila);
            // ProposaPartida is given just the row number, so the new code stands in the cell
            // during the call and the old one is put back afterwards.
            PosaCella(kdcCodi, parFila, StringAValidar);
            ProposaPartida(parFila);
            PosaCella(kdcCodi, parFila, anterior);
        }
        nomesFinal = true;
    }

    if (!nomesFinal) {
        switch (parSlot) {
        case kdcImportVariable1:
            if (fLinies.TeSlot(kdcValorVariable2))
                PosaCella(kdcPreu, parFila,
                          MonedaAText(MultiplicaMoneda(TextAMoneda(StringAValidar), TextAMoneda(Cella(kdcValorVariable2, parFila)))));
            break;
        case kdcValorVariable2: {
            // A rate of zero would make the unit price zero. On a row with a code it is replaced
            // by the rate of the row above, and the first row has none to copy.
            if (parFila >= 1 && TextAMoneda(StringAValidar).isZero() && !Cella(kdcCodi, parFila).trimmed().isEmpty())
                StringAValidar = Cella(kdcValorVariable2, parFila - 1);
            if (fLinies.TeSlot(kdcImportVariable1))
                PosaCella(kdcPreu, parFila,
                          MonedaAText(ArrodoneixMoneda(DonaDecimalsPreu(t),
                                                       MultiplicaMoneda(TextAMoneda(Cella(kdcImportVariable1, parFila)),
                                                                        TextAMoneda(StringAValidar)))));
            break;
        }
        case kdcLot:
            if (!ValidaPartida(parFila, StringAValidar, parMostraMissatges))
                return false;
            break;
        case kdcDataLot:
            if (!ValidaDataPartida(parFila, StringAValidar, parMostraMissatges))
                return false;
            break;
        case kdcTipusIva: {
            const int clau = ClauIva(StringAValidar);
            // Sales accept keys 0 to 3 and purchases 0 to 4, judged by the first digit of the
            // text. A blank is accepted, while text that does not start with a digit is refused
            // because ClauIva returns -1.
            const int maxim = Venda() ? 3 : 4;
            if (!StringAValidar.trimmed().isEmpty() && (clau < 0 || clau > maxim)) {
                if (parMostraMissatges)
                    AvisaText(39211);
                return false;
            }
            const QString anterior = Cella(kdcTipusIva, parFila);
            if (StringAValidar.trimmed() != anterior.trimmed()) {
                // The new key is tried in the cell so that the count of types includes it, then
                // the old one is restored. If there are more than three types, the caller also
                // gets the old key back in StringAValidar.
                PosaCella(kdcTipusIva, parFila, StringAValidar.trimmed());
                const bool massa = NombreTipusIvaEnUs() > 3;
                PosaCella(kdcTipusIva, parFila, anterior);
                if (massa) {
                    if (parMostraMissatges)
                        AvisaText(39653);
                    StringAValidar = anterior;
                    return false;
                }
            }
            break;
        }
        case kdcQuantitat: {
            if (StringAValidar.trimmed().isEmpty()) {
                // DonaComandaMinima reads the loaded article, so the row's article must be
                // synchronised first. A blank quantity then becomes that minimum.
                SincronitzaKDART(Cella(kdcCodi, parFila));
                StringAValidar = MonedaAText(DonaComandaMinima());
            }
            // The offers run before the end steps because they may change price and discount cells
            // and lower StringAValidar by the free units. The amount is calculated from those
            // results.
            AplicaOfertesQuantitat(parFila, StringAValidar);
            break;
        }
        case kdcPreu: {
            const int d = DonaDecimalsPreu(t);
            // With two price decimals the accepted range is -999999.99 to 9999999.99. The negative
            // side has one digit fewer, which leaves room for the sign.
            const Money maxim = Money::fromInteger(9999999) + FraccioPreu(d);
            const Money minim = -(Money::fromInteger(999999) + FraccioPreu(d));
            const Money preu = TextAMoneda(StringAValidar);
            if (preu > maxim) {
                // The caller receives the limit as replacement text, but the result is still false
                // and the cell is not written in this call.
                StringAValidar = MonedaAText(maxim);
                if (parMostraMissatges)
                    AvisaText(39660);
                return false;
            }
            if (preu < minim) {
                StringAValidar = MonedaAText(minim);
                if (parMostraMissatges)
                    AvisaText(39661);
                return false;
            }
            const QString codi = Cella(kdcCodi, parFila).trimmed();
            if (EsArticle(codi) && SincronitzaKDART(codi)) {
                const QString formula = TextDe(Art(Venda() ? "S_FORPUNIT" : "S_FOCPUNIT"));
                if (!formula.isEmpty()) {
                    QString error;
                    const Money calculat = CalculaPreuFormula(Venda() ? 0 : 1, codi, QString::number(Doc.NumeroPart),
                                                              StringAValidar, false, formula, nullptr, &error);
                    ErrorFormula = error;
                    // A formula that fails keeps what was typed and says why.
                    if (!error.isEmpty()) {
                        if (parMostraMissatges && OnError)
                            OnError(error);
                    } else {
                        StringAValidar = MonedaAText(calculat);
                    }
                }
            }
            break;
        }
        default:
            break;
        }

        // Formula columns.
        const bool caixesActives = QuantitatCaixesActiva(t);
        // With the box quantity option off, a box count just fills an empty quantity. With it on,
        // the count goes through the block below, where it may also feed the section's formula.
        if (parSlot == kdcCaixes && !caixesActives)
            CaixesAQuantitat(parFila, StringAValidar);
        if (parSlot == kdcDescripcio || parSlot == kdcQuantitatFormula || parSlot == kdcVariable1 ||
            parSlot == kdcVariable2 || (parSlot == kdcCaixes && caixesActives)) {
            const QString codi = Cella(kdcCodi, parFila).trimmed();
            if (EsArticle(codi) && SincronitzaKDART(codi)) {
                // An article with a box size converts boxes directly and does not use the formula.
                // Without one, the box count can serve as the formula's first variable.
                if (parSlot == kdcCaixes && !TextDe(Art("A_CAMPVAR2")).isEmpty()) {
                    CaixesAQuantitat(parFila, StringAValidar);
                } else {
                    const QString formula = TextDe(Art(Venda() ? "S_FORCAN" : "S_FOCCAN"));
                    if (!formula.isEmpty()) {
                        // The cell still holds the old description at this point, so while that
                        // column is being validated the new text must be used instead.
                        const QString descripcio = parSlot == kdcDescripcio ? StringAValidar : Cella(kdcDescripcio, parFila);
                        if (fLinies.TeSlot(kdcResultatFormula)) {
                            QString valor;
                            AvaluaExpressioDescripcio(descripcio, formula, valor);
                            PosaCella(kdcResultatFormula, parFila, valor);
                        }
                        // The formula has to see the value being entered, which is not in its cell
                        // yet. The other columns are read from the row.
                        auto valorDe = [&](int slot) { return parSlot == slot ? StringAValidar : Cella(slot, parFila); };
                        // The first variable comes from its own column if the grid has one, else
                        // from the box count when that option is active, else it is empty.
                        const QString variable1 = fLinies.TeSlot(kdcVariable1) ? valorDe(kdcVariable1)
                                                  : caixesActives              ? valorDe(kdcCaixes)
                                                                               : QString();
                        QString error;
                        const Money q = CalculaQuantitatFormula(Venda() ? 0 : 1, codi, QString::number(Doc.NumeroPart),
                                                                descripcio, valorDe(kdcVariable2), variable1,
                                                                valorDe(kdcQuantitatFormula), Cella(kdcQuantitat, parFila),
                                                                formula, false, nullptr, &error);
                        ErrorFormula = error;
                        // A successful formula replaces the row's quantity, even one typed by
                        // hand. A failing one keeps it and reports the error only when messages
                        // are on.
                        if (error.isEmpty())
                            PosaCella(kdcQuantitat, parFila, MonedaAText(q));
                        else if (parMostraMissatges && OnError)
                            OnError(error);
                    }
                    const QString formulaPreu = TextDe(Art(Venda() ? "S_FORPUNIT" : "S_FOCPUNIT"));
                    // A new description can change the result of the price formula too, so it runs
                    // again on the current price. A line without a price is left without one.
                    if (parSlot == kdcDescripcio && !formulaPreu.isEmpty() && !Cella(kdcPreu, parFila).trimmed().isEmpty()) {
                        QString error;
                        const Money p = CalculaPreuFormula(Venda() ? 0 : 1, codi, QString::number(Doc.NumeroPart),
                                                           Cella(kdcPreu, parFila), false, formulaPreu, nullptr, &error);
                        if (error.isEmpty())
                            PosaCella(kdcPreu, parFila, MonedaAText(p));
                    }
                }
            }
        }
    }

    // End steps: the cell takes the text and the row its net price and amount.
    const bool filaSenseCodi = parSlot != kdcCodi && Cella(kdcCodi, parFila).trimmed().isEmpty();
    if (codiBuit) {
        // This loop relies on the slot numbering: everything numbered from kdcTipusIva to
        // kdcImport is emptied. A slot inserted between them would be cleared as well.
        for (int s = kdcTipusIva; s <= kdcImport; ++s)
            PosaCella(s, parFila, QString());
        PosaCella(kdcComissio, parFila, QString());
        PosaCella(kdcBenefici, parFila, QString());
    } else if (!filaSenseCodi) {
        PosaCella(parSlot, parFila, StringAValidar);
        // The amounts are read from the row, so the new value must be in its cell before this
        // call.
        CalculaImportsFila(parFila);
        if (parProcesRecalculPreus) {
            // The offers work on a copy of the quantity, since they may reduce it by free units.
            // If the text changed, it is written back and the amounts are calculated again, as the
            // first pass used the old quantity.
            QString quantitat = Cella(kdcQuantitat, parFila);
            const QString abans = quantitat;
            AplicaOfertesQuantitat(parFila, quantitat);
            if (quantitat != abans) {
                PosaCella(kdcQuantitat, parFila, quantitat);
                CalculaImportsFila(parFila);
            }
        }
    }
    // The footer totals are refreshed only for calls with messages on; a silent call leaves them
    // as they were.
    if (parMostraMissatges)
        PeuCalculaTotals(true);
    return true;
}

void tKDMotorLinies::RecalculaBeneficiComissioFila(int parFila)
{
    // Commission and profit exist for sales only, so purchase rows keep whatever these cells hold.
    if (!Venda())
        return;
    const QString codi = Cella(kdcCodi, parFila).trimmed();
    const Money preu = TextAMoneda(Cella(kdcPreu, parFila));
    const Money quantitat = TextAMoneda(Cella(kdcQuantitat, parFila));
    // A zero-priced component of an exploded composite gets 0 for both figures, because the
    // composite's own line carries the price. The cheap tests come first, so the upward search
    // through the rows runs only for unpriced lines with a quantity. A row without a code gets
    // blanks.
    if (codi.isEmpty() || (preu.isZero() && !quantitat.isZero() && EsComponentEscandall(parFila))) {
        PosaCella(kdcComissio, parFila, codi.isEmpty() ? QString() : L("0"));
        PosaCella(kdcBenefici, parFila, codi.isEmpty() ? QString() : L("0"));
        return;
    }
    // The calculation below is handed CacheART, which must hold this row's article and not the one
    // used last.
    SincronitzaKDART(codi);
    Money benefici, comissio;
    DonaCostIPreuArticle(benefici, comissio, DonaColumnaPreuTarifa(TarifaPart()), Doc.Dto, Doc.Serie, Doc.Ivas, codi,
                         preu, TipusIvaFila(parFila), TextAMoneda(Cella(kdcDto, parFila)), quantitat,
                         Cella(kdcSeccio, parFila).trimmed().toInt(), CacheART, Doc.Participant, &fContext);
    PosaCella(kdcComissio, parFila, MonedaAText(comissio));
    PosaCella(kdcBenefici, parFila, MonedaAText(benefici));
}

bool tKDMotorLinies::EsComponentEscandall(int parFila)
{
    // A component is recognised by position: it has no price, and the nearest priced line above it
    // is a composite whose breakdown matches the codes in between. No link to the composite is
    // stored in the row, so moving or pricing a line can change the answer.
    const QString codi = Cella(kdcCodi, parFila).trimmed();
    if (!EsArticle(codi) || !TextAMoneda(Cella(kdcPreu, parFila)).isZero())
        return false;
    int compost = -1;
    for (int f = parFila - 1; f >= 0; --f)
        if (!TextAMoneda(Cella(kdcPreu, f)).isZero()) {
            compost = f;
            break;
        }
    if (compost < 0)
        return false;
    const QString codiCompost = Cella(kdcCodi, compost).trimmed();
    if (!EsCompostAExplotar(codiCompost))
        return false;
    QStringList codis;
    // The list runs from the line after the composite to this one. With the composite on row 4 and
    // parFila 7, the codes of rows 5, 6 and 7 are compared, so a foreign line among them counts as
    // well.
    for (int f = compost + 1; f <= parFila; ++f)
        codis << Cella(kdcCodi, f);
    return CodisSegueixenEscandall(fContext.ConnexioEmpresa(), codiCompost, codis);
}

void tKDMotorLinies::ValidaLinia(int parFila)
{
    // The row's commission and profit are brought up to date first, so the totals are refreshed
    // with the row already complete.
    RecalculaBeneficiComissioFila(parFila);
    PeuCalculaTotals(true);
}

}  // namespace kdvecl
