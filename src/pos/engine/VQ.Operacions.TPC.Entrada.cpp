// The point-of-sale document engine: a line entered and validated, quantity rules, the digital levy and
// promotion units.
#include "VQ.Operacions.TPC.h"

#include "VQ.Operacions.TPC.Intern.h"

using namespace VQTPCIntern;

// --- Line entry and validation --------------------------------------------------------------

bool tVQTPC_Dades::DescomposaEAN128(const QString& vCodiEAN, QString& CodiArt, Money& PesArt, Money& PreuArt)
{
    // Fields are read at fixed positions: three characters are skipped, 13 are the article code,
    // then 330, one digit for decimals and six of weight, then 8005 and six of price. For example
    // 0108412345678905 3302001250 8005000399, without the spaces, gives code 8412345678905, weight
    // 12.50 and price 3.99.
    const QString t = vCodiEAN.trimmed();
    CodiArt = t.mid(3, 13);
    PesArt = Money();
    PreuArt = Money();
    // Without 330 at position 16 the code alone is returned, with weight and price left at zero.
    if (t.mid(16, 3) != u"330")
        return true;
    const int n = TextAEnter(t.mid(19, 1));
    qint64 divisor = 1;
    for (int i = 0; i < n; ++i)
        divisor *= 10;
    PesArt = DivideixMoneda(Money::fromInteger(TextAEnter64(t.mid(20, 6))), Money::fromInteger(divisor));
    // The price is divided by the same power of ten as the weight; without 8005 it stays at zero.
    if (t.mid(26, 4) == u"8005")
        PreuArt = DivideixMoneda(Money::fromInteger(TextAEnter64(t.mid(30, 6))), Money::fromInteger(divisor));
    return true;
}

// Reads the article from CacheART, so the caller must have synchronised it first, as
// MatriuFesValida does with the code it found.
void tVQTPC_Dades::CarregaDescripcio(int parFila)
{
    QString d = Camp(CacheART, L("A_DESCRIP2"));
    if (d.isEmpty())
        d = Text(CacheART.fBuscaValorOpcio(L("A_DESCRIP"))).trimmed();
    // The first asterisk is the mark added while a blend is being handled. A description with an
    // asterisk of its own gets a dot before it so the two don't mix: "*Mint" becomes ".*Mint", or
    // "*.*Mint" inside a blend.
    if (EstatVolnikQuelm() == eQuelm) {
        if (d.trimmed().startsWith(u'*'))
            d.prepend(u'.');
        if (LiniaBarrejaTractada >= 0)
            d.prepend(u'*');
    }
    // The flag tells MatriuFesValida that the description ends in an underscore, which makes it
    // drop CodiEANEspecialEntrat for the row.
    S(kColTPVDescripcioAmb_, parFila, d.endsWith(u'_') ? L("S") : QString());
    S(kColTPVDescripcio, parFila, d);
}

// Counts distinct VAT types from 0 to 4, not lines: rows with types 1, 1 and 3 give 2. Without a
// grid the result is 0.
int tVQTPC_Dades::IvasEnMatriu() const
{
    bool tipus[5] = {false, false, false, false, false};
    for (int r = 0; Reixa && r < Reixa->GetRowCount(); ++r) {
        // Rows without a code don't count. Callers therefore put the code on the row before asking
        // whether a new type still fits.
        if (C(kColTPVCodi, r).isEmpty())
            continue;
        const int t = TextAEnter(C(kColTPVIVA, r));
        if (t >= 0 && t <= 4)
            tipus[t] = true;
    }
    return int(std::count(std::begin(tipus), std::end(tipus), true));
}

// Tries the code and its VAT type on the grid's current row, counts the types and puts the old
// code back. On success the new VAT type stays on the row. Since the row is not a parameter, the
// one being validated must be selected first.
bool tVQTPC_Dades::TPVRevisarIvasEnMatriu(const QString& parCodi, bool parMostraError)
{
    const int r = Reixa->GetRow();
    const QString codiAbans = C(kColTPVCodi, r), ivaAbans = C(kColTPVIVA, r);
    S(kColTPVIVA, r, DonaIvaCorresponent(parCodi));
    S(kColTPVCodi, r, parCodi);
    // This combination has no limit of three VAT types, so only the trial code has to be undone.
    if (EstatVolnikQuelm() == eVolnik && ValorOpcio(Thread(), L("I_FACT_TIC")).trimmed() != u"I" && EsTiquet()) {
        S(kColTPVCodi, r, codiAbans);
        return true;
    }
    if (IvasEnMatriu() > 3) {
        if (parMostraError) {
            MostraMissatge(39653);
            S(kColTPVCodi, r, codiAbans);
            S(kColTPVIVA, r, ivaAbans);
            return false;
        }
        // In silent mode the row takes the type of another one instead of being refused: rows 0
        // and 1 look at row 2, the others at row 1, so a row never copies itself.
        S(kColTPVIVA, r, C(kColTPVIVA, r < 2 ? 2 : 1));
    }
    S(kColTPVCodi, r, codiAbans);
    return true;
}

// Returns the row holding the same article, or -1. The first row with neither code nor description
// splits the grid: with that row at 4 and parFila at 7, rows from 4 to the end are searched first
// and rows 0 to 4 afterwards.
int tVQTPC_Dades::LiniaCodiArticleRepetit(tVQReixaTPV* parGrid, int parFila, const QString& parCodi) const
{
    const int files = parGrid->GetRowCount();
    int s = -1;
    for (int r = 0; r < files; ++r)
        if (parGrid->fGetCells(kColTPVCodi, r).isEmpty() && parGrid->fGetCells(kColTPVDescripcio, r).isEmpty()) {
            s = r;
            break;
        }
    auto busca = [&](int des, int fins) {
        for (int r = des; r <= fins && r < files; ++r) {
            // The row being entered would match itself, and components belong to their menu or
            // blend, so neither counts as a repetition.
            if (r == parFila || EsLiniaComponentBarrejaoCombinat(r))
                continue;
            if (parGrid->fGetCells(kColTPVCodi, r).trimmed() == parCodi)
                return r;
        }
        return -1;
    };
    if (s >= 0 && s < parFila) {
        const int r = busca(s, files - 1);
        return r >= 0 ? r : busca(0, s);
    }
    return busca(0, files - 1);
}

bool tVQTPC_Dades::MatriuFesValida(tVQReixaTPV* parGrid, int ACol, int ARow, QString& StringAValidar,
                                   bool parMostraMissatges)
{
    // The grid passed in stays as the member Reixa after the call, because the checks below read
    // the member. StringAValidar works both ways: each branch may rewrite it, and the common end
    // stores it in the cell. A refusal that returns early skips that write and the totals.
    if (parGrid)
        Reixa = parGrid;
    tZ72DadesDeThread* th = Thread();
    bool resultat = true;
    if (ACol == kColTPVCodi) {
        bool especial = false;
        Money preuEspecial;
        bool tePreuEspecial = false;
        // 1. GS1-128 read by the barcode reader.
        try {
            // The typed text must be as long as the reader's buffer, so what an earlier scan of
            // another length left there is not applied. All three identifiers have to be in place,
            // as DescomposaEAN128 cuts by position.
            const QString buffer = BufferEAN.trimmed();
            if (OpcioActiva(th, L("I_EAN128")) && !buffer.isEmpty() && StringAValidar.trimmed().size() == buffer.size()
                && buffer.mid(0, 2) == u"01" && buffer.mid(16, 3) == u"330" && buffer.mid(26, 4) == u"8005") {
                QString codi;
                Money pes, preu;
                DescomposaEAN128(buffer, codi, pes, preu);
                StringAValidar = codi;
                S(kColTPVPreu, ARow, TextPreu(preu));
                // The blank test is separate so that a weight of zero is also written into an
                // empty cell.
                if (M(kColTPVQuantitat, ARow) != pes || C(kColTPVQuantitat, ARow).isEmpty()) {
                    S(kColTPVQuantitat, ARow, MonedaAText(pes));
                    PosaTitolPrimersSegons(ARow);
                }
                especial = true;
                tePreuEspecial = true;
                // The price is kept aside because step 9 may price the row from the tariff; it is
                // written again after that.
                preuEspecial = preu;
            }
        } catch (const std::exception&) {
        }
        // Emptied whether or not the text matched, so one scan can't affect the next entry.
        BuidaBufferEAN();
        // 2. Weighed-article barcode.
        try {
            // The code starts at position 2 and the amount follows it. With prefix 21, five digits
            // for each and two decimals, 2112345006500 gives article 12345 and amount 00650, read
            // as 6.50.
            const QString prefix = ValorOpcio(th, L("I_PREF_IMP")).trimmed();
            const QString t = StringAValidar.trimmed();
            if (!prefix.isEmpty() && t.startsWith(prefix)) {
                const int digitsCodi = ValorOpcioEnter(th, L("I_DIG_C_13"));
                const int digitsImport = ValorOpcioEnter(th, L("I_DIG_I_13"));
                // With no amount digits configured, the number after the prefix identifies a
                // parked document. It goes to the callback and the entry ends here, without
                // touching the row or the totals.
                if (digitsImport == 0) {
                    if (OnCarregaDocumentAparcat)
                        OnCarregaDocumentAparcat(TextAEnter(t.mid(2, digitsCodi)));
                    return true;
                }
                const QString codi = t.mid(2, digitsCodi);
                StringAValidar = codi;
                const int dec = DonaDecimalsPreu(th);
                QString import = t.mid(2 + digitsCodi, digitsImport);
                if (dec > 0 && import.size() >= dec)
                    import.insert(import.size() - dec, DonaSeparadorDecimal());
                // An amount with as many digits as decimals would begin with the separator: 50
                // becomes 0,50 where the separator is a comma.
                if (import.startsWith(DonaSeparadorDecimal()))
                    import.prepend(u'0');
                if (SincronitzaKDART(codi) && CacheART.Count() > 0) {
                    const Money quantitatImport = TextAMoneda(import);
                    // Fallback when the amount can't be split exactly: one unit at the amount in
                    // the barcode.
                    Money preu = quantitatImport, quantitat = Money::fromInteger(1);
                    int dto = 0;
                    if (TextAEnter(codi) != 0 && !quantitatImport.isZero()
                        && !EsComposicio(Camp(CacheART, L("A_UBICACIO")))) {
                        // The tariff price as it would go on the line.
                        const QString codiAbans = C(kColTPVCodi, ARow), ivaAbans = C(kColTPVIVA, ARow),
                                      preuAbans = C(kColTPVPreu, ARow), dtoAbans = C(kColTPVDTO, ARow);
                        // The candidate article is put on the row only so that Preu_Unit can price
                        // it there. Code, VAT, price and discount are restored afterwards, as
                        // nothing has been accepted yet.
                        S(kColTPVCodi, ARow, Camp(CacheART, L("A_CODIGO")));
                        S(kColTPVIVA, ARow, DonaIvaCorresponent(codi));
                        S(kColTPVPreu, ARow, QString());
                        S(kColTPVDTO, ARow, QString());
                        // The trial pricing must not leave its own promotion units behind, so the
                        // previous value is put back.
                        const QString promo = DesplPromoExp;
                        Preu_Unit(true, ARow);
                        DesplPromoExp = promo;
                        const Money d = ArrodoneixMoneda(dec, M(kColTPVPreu, ARow));
                        const int p = AjustaDescompte(TextAEnter(C(kColTPVDTO, ARow)));
                        S(kColTPVCodi, ARow, codiAbans);
                        S(kColTPVIVA, ARow, ivaAbans);
                        S(kColTPVPreu, ARow, preuAbans);
                        S(kColTPVDTO, ARow, dtoAbans);
                        if (!d.isZero()) {
                            const Money factor = MultiplicaMoneda(d, k100 - Money::fromInteger(p));
                            const Money net = DivideixMoneda(factor, k100);
                            const Money q = ArrodoneixMoneda(dec, DivideixMoneda(quantitatImport, net));
                            // The split is kept only if it gives back the exact amount. Price 2.00
                            // less 10% is 1.80 net, and 6.30 gives 3.5 units, which is exact. With
                            // 3.00 net and 10.00, 3.33 units make 9.99, so the line stays at 1
                            // unit of 10.00.
                            if (!net.isZero() && ArrodoneixA2Decimals(MultiplicaMoneda(net, q)) == quantitatImport) {
                                preu = d;
                                dto = p;
                                quantitat = q;
                            }
                        }
                    }
                    S(kColTPVPreu, ARow, TextPreu(preu));
                    S(kColTPVDTO, ARow, dto != 0 ? QString::number(dto) : QString());
                    if (M(kColTPVQuantitat, ARow) != quantitat || C(kColTPVQuantitat, ARow).isEmpty())
                        S(kColTPVQuantitat, ARow, MonedaAText(quantitat));
                    especial = true;
                    tePreuEspecial = true;
                    preuEspecial = preu;
                }
            }
        } catch (const std::exception&) {
        }
        CodiEANEspecialEntrat = especial;
        // 3-4.
        DesplUltCodi = C(kColTPVCodi, ARow);
        // The row and its code before the change are remembered.
        // GestionaLiniesAddicionalsArticleEntrat compares them with the current ones to know
        // whether a different article came in, and the promotion rule looks at the same code.
        DesplUltFila = ARow;
        DesplPromoExp.clear();
        QString normal;
        NormalitzaCodiArticleFil(StringAValidar, th, normal);
        StringAValidar = normal;
        if (StringAValidar.isEmpty() || StringAValidar == u"0") {
            // 5. Free line or no code.
            S(kColTPVUbicacio, ARow, QString());
            if (StringAValidar == u"0") {
                // A blank VAT cell marks the row as not yet prepared. The code is written here
                // too, because IvasEnMatriu skips rows without one and would miss this type.
                if (C(kColTPVIVA, ARow).isEmpty()) {
                    S(kColTPVIVA, ARow, DonaIvaCorresponent(L("0")));
                    S(kColTPVDTO, ARow, QString());
                    S(kColTPVQuantitat, ARow, QString());
                    S(kColTPVPreu, ARow, QString());
                    S(kColTPVCodi, ARow, L("0"));
                }
                // A free line is not refused for a fourth VAT type: it takes the type of another
                // row.
                if (!(EstatVolnikQuelm() == eVolnik && ValorOpcio(th, L("I_FACT_TIC")).trimmed() != u"I" && EsTiquet())
                    && IvasEnMatriu() > 3)
                    S(kColTPVIVA, ARow, C(kColTPVIVA, ARow < 2 ? 2 : 1));
                if (C(kColTPVQuantitat, ARow).isEmpty()) {
                    S(kColTPVQuantitat, ARow, L("1"));
                    PosaImportLinea(Reixa, ARow);
                    PosaTitolPrimersSegons(ARow);
                }
            }
        } else {
            // 6. Look the article up by any of its codes.
            QString referencia;
            tZ72Opcions fila;
            BuscaArticlePerCodi(StringAValidar, QVariant(), referencia, fila, th);
            const QString trobat = Camp(fila, L("A_CODIGO"));
            // From here on the main code of the article is used, whichever of its codes was typed.
            // An unknown article leaves before the common end, so cell and totals keep their
            // values.
            if (trobat.isEmpty() || !SincronitzaKDART(trobat)) {
                if (parMostraMissatges)
                    SonaAvis();
                return false;
            }
            // 7.
            StringAValidar = trobat;
            if (parMostraMissatges) {
                SincronitzaKDCLI(DadesEmpresa.Numero);
                auto mostra = [](tVQEtiquetaObservacio* e, QString t) {
                    if (!e)
                        return;
                    // An exclamation mark paints the text red and is removed; a plus sign is only
                    // removed. For the article's comment, the plus sign also raises message 57126.
                    e->Vermell = t.startsWith(u'!');
                    if (t.startsWith(u'!') || t.startsWith(u'+'))
                        t.remove(0, 1);
                    e->Text = t;
                };
                mostra(LObservacions, Text(CacheCLI.fBuscaValorOpcio(L("C_COMENTAR"))));
                const QString comentari = Text(CacheART.fBuscaValorOpcio(L("A_COMENTAR")));
                mostra(LObsArticulo, comentari);
                if (comentari.startsWith(u'+'))
                    MostraMissatge(57126, {trobat, Camp(CacheART, L("A_DESCRIP")), comentari.mid(1)});
            }
            // 8.
            const bool nou = C(kColTPVCodi, ARow) != StringAValidar;
            // A special barcode is checked even when the article is the one already on the row.
            // The check puts the old code back, so the comparison made above still holds.
            if ((nou || CodiEANEspecialEntrat) && !TPVRevisarIvasEnMatriu(StringAValidar, parMostraMissatges))
                return false;
            // 9. A new article on this row.
            if (nou) {
                CarregaDescripcio(ARow);
                CodiEANEspecialEntrat = CodiEANEspecialEntrat && !C(kColTPVDescripcio, ARow).isEmpty()
                                        && C(kColTPVDescripcioAmb_, ARow) != u"S";
                S(kColTPVUbicacio, ARow, Camp(CacheART, L("A_UBICACIO")));
                SincronitzaKDCLIKDVEN(DadesEmpresa.Numero);
                // The levy is taxed like the article it belongs to, which is the line just above.
                if (StringAValidar == u"CANON_DIG" && CanonDigitalActiu(th) && ARow > 0)
                    S(kColTPVIVA, ARow, C(kColTPVIVA, ARow - 1));
                else
                    S(kColTPVIVA, ARow, DonaIvaCorresponent(StringAValidar));
                S(kColTPVSeccio, ARow, QString::number(Enter(CacheART.fBuscaValorOpcio(L("A_SECCION")))));
                const QString codiAbans = C(kColTPVCodi, ARow);
                // The new code stands on the row only while it is priced. The old one returns
                // afterwards, and the common end makes the final write.
                S(kColTPVCodi, ARow, StringAValidar);
                bool salta = false;
                if (especial && fModus == moNormalExecucio) {
                    const QString promo = DesplPromoExp;
                    // When the tariff has no price for an article from a special barcode, the row
                    // is not priced from it, and the barcode's own price remains.
                    salta = Preu_Unit(false, ARow).isZero();
                    DesplPromoExp = promo;
                }
                // The levy line already carries the price worked out by AplicaCanonDigitalSiCal,
                // which a tariff look-up would replace.
                if (!salta
                    && !(EstatVolnikQuelm() == eVolnik && CanonDigitalActiu(th) && StringAValidar == u"CANON_DIG"))
                    Preu_Unit(true, ARow);
                if (tePreuEspecial)
                    S(kColTPVPreu, ARow, TextPreu(preuEspecial));
                S(kColTPVCodi, ARow, codiAbans);
                if (EstatVolnikQuelm() == eQuelm && fModus == moNormalExecucio && OpcioActiva(th, L("I_PRG_CANT"))
                    && parMostraMissatges) {
                    QuelmRowCodiRepetitBo = LiniaCodiArticleRepetit(Reixa, ARow, StringAValidar);
                    if (QuelmRowCodiRepetitBo >= 0) {
                        SonaAvis();
                        QuelmRowCodiRepetit = ARow;
                        Reixa->Repaint();
                    }
                }
                // Only an empty quantity becomes 1, so a weight from the barcode or the levy's
                // copied quantity is kept. The code goes on the row again while the amount is
                // worked out.
                if (C(kColTPVQuantitat, ARow).isEmpty()) {
                    S(kColTPVQuantitat, ARow, L("1"));
                    S(kColTPVCodi, ARow, StringAValidar);
                    PosaImportLinea(Reixa, ARow);
                    S(kColTPVCodi, ARow, codiAbans);
                    PosaTitolPrimersSegons(ARow);
                }
            }
        }
    } else if (ACol == kColTPVIVA) {
        if (StringAValidar.trimmed().isEmpty())
            StringAValidar = L("0");
        const int t = TextAEnter(StringAValidar);
        // Types 0 to 3 can be typed by hand. The sign is tested apart because "-0" reads as zero
        // and would pass the range.
        if (t >= 4 || t < 0 || StringAValidar.trimmed().startsWith(u'-')) {
            if (parMostraMissatges)
                MostraMissatge(39592);
            return false;
        }
        S(kColTPVIVA, ARow, StringAValidar);
        // The type is already on the row so that it is counted. If it is one too many, cell and
        // text take another row's type and the entry is still reported as refused.
        if (!(EstatVolnikQuelm() == eVolnik && ValorOpcio(th, L("I_FACT_TIC")).trimmed() != u"I" && EsTiquet())
            && IvasEnMatriu() > 3) {
            if (parMostraMissatges)
                MostraMissatge(39653);
            StringAValidar = C(kColTPVIVA, ARow < 2 ? 2 : 1);
            S(kColTPVIVA, ARow, StringAValidar);
            resultat = false;
        }
    } else if (ACol == kColTPVQuantitat) {
        if (StringAValidar.trimmed().isEmpty())
            StringAValidar = L("1");
        // The text goes by reference because a promotion may take free units out of it: the
        // quantity stored can be lower than the one typed.
        AplicaReglesQuantitat(ARow, StringAValidar);
        // The levy line below follows the article's quantity.
        if (EstatVolnikQuelm() == eVolnik && CanonDigitalActiu(th)
            && C(kColTPVCodi, ARow + 1).trimmed() == u"CANON_DIG"
            && M(kColTPVQuantitat, ARow + 1) != TextAMoneda(StringAValidar)) {
            // The levy row is validated through this same method with a copy of the quantity, so
            // its own rules can't alter the article's text. The grid's cursor stays on the levy
            // row.
            Reixa->SetRow(ARow + 1);
            Reixa->SetCol(kColTPVQuantitat);
            QString quantitat = StringAValidar;
            MatriuFesValida(Reixa, kColTPVQuantitat, ARow + 1, quantitat, true);
        }
    } else if (ACol == kColTPVDescripcio) {
        if (VariablesCombinadesPerFormula(0, th) && !C(kColTPVPreu, ARow).trimmed().isEmpty())
            S(kColTPVPreu, ARow, TextPreu(PreuFormulaSeccio(ARow, C(kColTPVPreu, ARow))));
    } else if (ACol == kColTPVPreu) {
        const QString codi = C(kColTPVCodi, ARow).trimmed();
        if (VariablesCombinadesPerFormula(0, th) && !codi.isEmpty() && codi != u"0") {
            S(kColTPVPreu, ARow, StringAValidar);
            StringAValidar = MonedaAText(PreuFormulaSeccio(ARow, StringAValidar));
        }
    }
    // Only the VAT branch gets here with a refusal, its cell already holding the replacement; the
    // other refusals returned earlier.
    if (!resultat)
        return false;
    // Common end.
    const Money quantitatAnterior = M(kColTPVQuantitat, ARow);
    S(ACol, ARow, StringAValidar);
    // The composite's components need both the old and the new quantity, which is why the old one
    // was read before the cell was overwritten.
    if (ACol == kColTPVQuantitat && (EsLiniaArticleCompostBarreja(ARow) || EsLiniaArticleCompostCombinat(ARow)))
        ActualitzaQuantitatCombinatoBarreja(ARow, quantitatAnterior, M(kColTPVQuantitat, ARow));
    CalculaBeneficiiComissio(ARow);
    if (!C(kColTPVCodi, ARow).trimmed().isEmpty()) {
        PosaImportLinea(Reixa, ARow);
    } else {
        // A line without a code keeps no VAT type or figures. Taking the lower and the higher
        // column makes the range work in either column order.
        const int des = qMin(kColTPVIVA, kColTPVImport), fins = qMax(kColTPVIVA, kColTPVImport);
        for (int c = des; c <= fins; ++c)
            S(c, ARow, QString());
        S(kColTPVImpBen, ARow, QString());
        S(kColTPVImpCom, ARow, QString());
    }
    PosaTitolPrimersSegons(ARow);
    // While totals are deferred, the footer keeps its old figures until they are calculated again.
    if (fTotalsAjornats == 0) {
        PeuCalculaTotals();
        PeuPosaTotals();
    }
    return true;
}

// The order matters: scales set price and discount, promotions start from that result, and the
// menu adjustment uses the quantity left after free units. The cell still holds the old quantity
// throughout, as the caller writes it later.
void tVQTPC_Dades::AplicaReglesQuantitat(int ARow, QString& parQuantitat)
{
    tZ72DadesDeThread* th = Thread();
    const QString codi = C(kColTPVCodi, ARow).trimmed();
    const bool canon = EsLiniaCanon(ARow);
    Money quantitat = TextAMoneda(parQuantitat);
    // Scales.
    if (BaremsActius(th) && !codi.isEmpty() && codi != u"0" && !canon) {
        SincronitzaKDART(codi);
        SincronitzaKDCLI(DadesEmpresa.Numero);
        const tZ72ArrayOfVariant especial = tVQTPC_B::BuscaPreuEspecial(codi, DadesEmpresa.Numero, CacheART, CacheCLI);
        // A special price for the customer takes precedence, so scales are looked up only without
        // one.
        if (especial.isEmpty()) {
            bool teBarems = false;
            const QVariant tarifaClient = CacheCLI.fBuscaValorOpcio(L("C_TARIFA"));
            const tZ72ArrayOfVariant barem = tVQTPC_B::BuscaBarem(codi, Enter(tarifaClient), quantitat, teBarems);
            if (!barem.isEmpty()) {
                const QVariant preu = barem.value(0), dto = barem.value(1);
                if (!EsNul(preu) && !VariantAMoneda(preu).isZero()) {
                    Money p = VariantAMoneda(preu);
                    // A ticket shows prices with VAT, so a scale price kept without it is raised
                    // by the row's type.
                    if (EsTiquet() && !IvaIncluitPreu1(th))
                        p = AfegeixIvaEmpresa(NormalitzaTipusIva(TextAEnter(C(kColTPVIVA, ARow))), th, p);
                    S(kColTPVPreu, ARow, TextPreu(p));
                }
                if (!EsNul(dto) && !VariantAMoneda(dto).isZero())
                    S(kColTPVDTO, ARow, QString::number(PartEnteraDescompte(VariantAMoneda(dto))));
            } else if (teBarems) {
                // The article has scales but none for this quantity. The tariff price returns, so
                // a row lowered from 12 to 5 doesn't keep a price meant for 10 or more.
                Preu_Unit(true, ARow);
            }
        }
    }
    SincronitzaKDCLIKDVEN(DadesEmpresa.Numero);
    SincronitzaKDVEN(pVenedorCambrerDocument);
    // Promotions.
    if (!codi.isEmpty() && codi != u"0" && !canon && SincronitzaKDART(codi)) {
        Money preu, dto, gratis;
        bool fora = false;
        QVariant minima;
        const bool aplicada = BuscaPromocions(CacheART, CacheCLI, pVenedorCambrerDocument,
                                              DataTreball(th), M(kColTPVPreu, ARow),
                                              TextAEnter(C(kColTPVDTO, ARow)), MonedaAText(quantitat), false,
                                              preu, dto, fora, gratis, minima, th);
        if (aplicada) {
            const int tarifa = TextAEnter(VQRetornaNumeroTarifa(true));
            // VAT is added only if the promotion changed the price. One equal to the row's is the
            // price passed in, already as the ticket shows it, and would be taxed twice.
            if (EsTiquet() && !PreuAmbIvaSegonsTarifa(NivellTarifa(tarifa), th) && M(kColTPVPreu, ARow) != preu)
                S(kColTPVPreu, ARow,
                  TextPreu(AfegeixIvaEmpresa(NormalitzaTipusIva(TextAEnter(C(kColTPVIVA, ARow))), th, preu)));
            else
                S(kColTPVPreu, ARow, TextPreu(preu));
            if (!dto.isZero())
                S(kColTPVDTO, ARow, QString::number(PartEnteraDescompte(dto)));
            else if (C(kColTPVDTO, ARow) == u" ")
                S(kColTPVDTO, ARow, QString());
            const Money pas = VariantAMoneda(minima);
            if (!gratis.isZero() && codi != DesplUltCodi.trimmed() && !pas.isZero()) {
                Money vegades = DivideixMoneda(quantitat, pas);
                // A whole minimum counts complete groups only. With 7 units, a minimum of 3 and 1
                // free, 2.33 groups become 2, so 2 units are free and 5 stay on the line. With a
                // fractional minimum the proportion is kept.
                if (ArrodoneixMoneda(0, pas) == pas)
                    vegades = Money::fromInteger(vegades.units() / Money::Scale);
                const Money unitats = MultiplicaMoneda(gratis, vegades);
                // The free units wait here as text until SeparaUnitatsPromocio puts them on a line
                // of their own.
                DesplPromoExp = MonedaAText(unitats);
                quantitat -= unitats;
                parQuantitat = MonedaAText(quantitat);
            } else {
                DesplPromoExp.clear();
            }
        } else if (fora) {
            Preu_Unit(true, ARow);
        }
    }
    // Menu components whose section accumulates price.
    const Money actual = M(kColTPVQuantitat, ARow);
    if (!C(kColTPVCodiCompost, ARow).trimmed().isEmpty() && quantitat != actual) {
        const int menu = LiniaMenuDeComponent(ARow);
        S(kColTPVCodiCompost, ARow, C(kColTPVCodi, menu));
        const Money anterior = M(kColTPVPreuComponent, ARow);
        // A component left at quantity 0 has no unit price to scale: it contributes 0.
        const Money unitari = actual.isZero() ? Money() : DivideixMoneda(anterior, actual);
        // The component's price follows its quantity and the menu receives only the difference:
        // 3.00 for 2 units is 1.50 each, so 3 units cost 4.50 and the menu goes up by 1.50.
        const Money nova = MultiplicaMoneda(quantitat, unitari);
        S(kColTPVPreuComponent, ARow, MonedaAText(nova));
        S(kColTPVPreu, ARow, MonedaAText(unitari));
        AcumulaPreuAlMenu(menu, nova - anterior);
        // The unit price was on the row only during the update of the menu. A component shows no
        // price or amount, since its cost is already in the menu line.
        S(kColTPVPreu, ARow, QString());
        S(kColTPVImport, ARow, QString());
    }
}

// Adds the levy line under an article. parFila goes by reference and ends on the new line; if no
// levy applies, it stays on the article.
void tVQTPC_Dades::AplicaCanonDigitalSiCal(const QString& parCodi, int& parFila)
{
    tZ72DadesDeThread* th = Thread();
    const QString codi = parCodi.trimmed();
    // Excluding the levy's own code keeps a levy from being charged on itself.
    if (EstatVolnikQuelm() != eVolnik || !CanonDigitalActiu(th) || codi.isEmpty() || codi == u"0"
        || codi == u"CANON_DIG")
        return;
    if (!SincronitzaKDART(codi) || CacheART.Count() == 0)
        return;
    const Money canon = VariantAMoneda(CacheART.fBuscaValorOpcio(L("A_P_DEFINI")));
    if (canon.isZero() || M(kColTPVQuantitat, parFila).isZero())
        return;
    // The special articles are created when first needed, before the validation below looks up the
    // levy's code. The flag is cleared first, so one request creates them once.
    if (fPendentCrearArticleCANON_DIG) {
        fPendentCrearArticleCANON_DIG = false;
        CreaArticlesEspecials(th);
    }
    // Entering the article again replaces its levy line instead of adding a second one.
    if (parFila + 1 < Reixa->GetRowCount() && C(kColTPVCodi, parFila + 1).trimmed() == u"CANON_DIG")
        Reixa->EsborraFiles(parFila + 1, parFila + 1);
    // Delivery notes and invoices at a price level without VAT take the levy as it is.
    Money preu = canon;
    const QString iva = C(kColTPVIVA, parFila);
    if (EsTiquet() || PreuAmbIvaSegonsTarifa(NivellTarifa(TextAEnter(VQRetornaNumeroTarifa(true))), th))
        preu = AfegeixIvaTaula(NormalitzaTipusIva(TextAEnter(iva)), NIvas, th, preu);
    const QString quantitat = C(kColTPVQuantitat, parFila);
    ++parFila;
    Reixa->InsertaFila(parFila);
    // Quantity, price and VAT are set before the code is validated: validation fills in a quantity
    // only if it is blank and leaves the levy's price alone.
    S(kColTPVQuantitat, parFila, quantitat);
    S(kColTPVPreu, parFila, TextPreu(preu));
    S(kColTPVIVA, parFila, iva);
    // The VAT check works on the grid's current row, so the levy line has to be selected before it
    // is validated.
    Reixa->SetRow(parFila);
    Reixa->SetCol(kColTPVCodi);
    QString codiCanon = L("CANON_DIG");
    MatriuFesValida(Reixa, kColTPVCodi, parFila, codiCanon, true);
}

void tVQTPC_Dades::GestionaLiniesAddicionalsArticleEntrat()
{
    const int r = Reixa->GetRow();
    // Free units are split only on the row last entered and only if its article changed.
    if (!DesplPromoExp.isEmpty() && r == DesplUltFila && C(kColTPVCodi, r) != DesplUltCodi) {
        SeparaUnitatsPromocio();
        DesplPromoExp.clear();
    }
    // The row is asked for again because splitting the free units moves the cursor to the next
    // line.
    if (EsLiniaArticleCompostCombinat(Reixa->GetRow()))
        ExpandeixArticleAmbDescomposicio(C(kColTPVCodi, Reixa->GetRow()), M(kColTPVQuantitat, Reixa->GetRow()));
}

// Needs the free units in DesplPromoExp. The current line keeps the charged units, and the line
// below gets the same article at price 0.
void tVQTPC_Dades::SeparaUnitatsPromocio()
{
    const int r = Reixa->GetRow();
    const bool tactil = fModus == moTactilExecucio || fModus == moDispositiuMobilHoritzontalExecucio
                        || fModus == moDispositiuMobilVerticalExecucio;
    // In touch and mobile modes an existing line of the same article at price zero is used again,
    // and its quantity is replaced, not added to.
    const bool reusa = tactil && r + 1 < Reixa->GetRowCount() && C(kColTPVCodi, r + 1) == C(kColTPVCodi, r)
                       && M(kColTPVPreu, r + 1).isZero();
    if (!reusa) {
        Reixa->InsertaFila(r + 1);
        for (int c = 0; c <= kColTPVUltim; ++c)
            S(c, r + 1, C(c, r));
    }
    S(kColTPVPreu, r + 1, L("0"));
    S(kColTPVQuantitat, r + 1, DesplPromoExp);
    for (int f : {r, r + 1}) {
        PosaImportLinea(Reixa, f);
        CalculaBeneficiiComissio(f);
    }
    if (fTotalsAjornats == 0) {
        PeuCalculaTotals();
        PeuPosaTotals();
    }
    Reixa->SetRow(r + 1);
}
