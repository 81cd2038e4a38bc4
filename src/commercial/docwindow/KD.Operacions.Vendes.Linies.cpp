// The document lines' engine: the lines in memory, the article and VAT look-ups, a row's amounts, the footer's
// totals and the credit check after saving.
#include "KD.Operacions.Vendes.Linies.h"

#include "KD.Operacions.Vendes.Linies.Intern.h"

namespace kdvecl {

using namespace LiniesIntern;

// --- Lines in memory ------------------------------------------------------------------------------

tKDLiniesMemoria::tKDLiniesMemoria(QList<int> parSlots) : fSlots(std::move(parSlots)) {}

// Slots double as indexes into each row's fixed array, so the list given at construction must hold
// only values from 0 to kdNumColumnesLinia - 1; reads and writes check membership here, not the
// array size.
bool tKDLiniesMemoria::TeSlot(int parSlot) const { return fSlots.contains(parSlot); }

QString tKDLiniesMemoria::Cella(int parSlot, int parFila) const
{
    // A row outside the range reads as empty text just like an absent slot, so callers can probe
    // without checking first, but cannot tell either case from an empty cell.
    if (!TeSlot(parSlot) || parFila < 0 || parFila >= fFiles.size())
        return QString();
    return fFiles[parFila][size_t(parSlot)];
}

void tKDLiniesMemoria::PosaCella(int parSlot, int parFila, const QString& parText)
{
    if (TeSlot(parSlot) && parFila >= 0 && parFila < fFiles.size())
        fFiles[parFila][size_t(parSlot)] = parText;
}

void tKDLiniesMemoria::InsereixFila(int parFila)
{
    // The position is clamped rather than refused: with 3 rows, a request for 10 appends at 3 and
    // a request for -1 inserts at 0.
    fFiles.insert(qBound(0, parFila, int(fFiles.size())), std::array<QString, kdNumColumnesLinia>{});
}

void tKDLiniesMemoria::EsborraFila(int parFila)
{
    if (parFila >= 0 && parFila < fFiles.size())
        fFiles.removeAt(parFila);
}

int tKDLiniesMemoria::Afegeix(const QList<std::pair<int, QString>>& parCelles)
{
    fFiles.append(std::array<QString, kdNumColumnesLinia>{});
    // The row is appended first because PosaCella ignores rows that don't exist yet. Texts for
    // slots this document lacks are dropped silently, and a repeated slot keeps its last text.
    for (const auto& [slot, text] : parCelles)
        PosaCella(slot, int(fFiles.size()) - 1, text);
    return int(fFiles.size()) - 1;
}

// --- Engine ---------------------------------------------------------------------------------------

tKDMotorLinies::tKDMotorLinies(tZ72DadesDeThread& parContext, tKDLinies& parLinies)
    : fContext(parContext), fLinies(parLinies), fBackEnd(std::make_unique<tKDVECL_B>(parContext))
{
}

// Defined here, not in the header, because the unique_ptr to tKDVECL_B needs the complete type to
// destroy it and the header only forward-declares that class.
tKDMotorLinies::~tKDMotorLinies() = default;

QString tKDMotorLinies::Cella(int parSlot, int parFila) const
{
    return fLinies.TeSlot(parSlot) ? fLinies.Cella(parSlot, parFila) : QString();
}

void tKDMotorLinies::PosaCella(int parSlot, int parFila, const QString& parText)
{
    if (fLinies.TeSlot(parSlot))
        fLinies.PosaCella(parSlot, parFila, parText);
}

// Reads whatever article CacheART holds at the moment, so SincronitzaKDART must have succeeded for
// the wanted code beforehand.
QVariant tKDMotorLinies::Art(const char* parCamp) const { return CacheART.fBuscaValorOpcio(L(parCamp)); }

QVariant tKDMotorLinies::Part(const QString& parCamp) const { return Doc.Participant.fBuscaValorOpcio(parCamp); }

void tKDMotorLinies::AvisaText(int parText, const QStringList& parArguments)
{
    // Hooks are optional. Calling an empty std::function would throw, so silent work without a
    // window depends on this test.
    if (OnAvisa)
        OnAvisa(parText, parArguments);
}

// Purchases have no customer tariff; -1 stands for that in the price and amount calculations that
// receive it.
int tKDMotorLinies::TarifaPart() const
{
    if (!Venda())
        return -1;
    return DonaTarifaClient(Doc.Participant);
}

// Tries three sources in order of cost: the article already in CacheART, the set read in advance,
// and finally the back end. fCodiCache names the article held and must change together with
// CacheART.
bool tKDMotorLinies::SincronitzaKDART(const QString& parCodi)
{
    const QString codi = parCodi.trimmed();
    // Text that is not an article code empties both the record and its key, so fields of the
    // previous article cannot be read for this row.
    if (!EsArticle(codi)) {
        CacheART.Clear();
        fCodiCache.clear();
        return false;
    }
    if (codi == fCodiCache && CacheART.Count())
        return true;
    if (const auto it = fArticlesPrecarregats.constFind(codi); it != fArticlesPrecarregats.constEnd()) {
        CacheART = *it;
        fCodiCache = codi;
        return true;
    }
    const bool trobat = fBackEnd->SincronitzaART(codi, Doc.Costat, Doc.NumeroPart, CacheART);
    // After a failed look-up the key is left empty, so the next call with the same code asks the
    // back end again instead of taking CacheART as valid.
    fCodiCache = trobat ? codi : QString();
    return trobat;
}

QString tKDMotorLinies::DonaClasseIvaCliPro() const
{
    return TextDe(Part(Venda() ? L("C_CL_IVA") : L("P_CL_IVA")));
}

QString tKDMotorLinies::DonaIvaCorresponent(const QString& parCodi, int parTipusIva, int parSeccio)
{
    // Starts from the plain VAT type as text; the class look-up receives it by reference and may
    // replace it according to the party's VAT class.
    QString resultat = QString::number(parTipusIva);
    DonaIvaCorresponentClasse(Venda() ? L("C") : L("P"), DonaClasseIvaCliPro(), parCodi, parTipusIva, parSeccio,
                              resultat, &fContext);
    return resultat;
}

QString tKDMotorLinies::DonaIvaArticle(const QString& parCodi)
{
    const QString codi = parCodi.trimmed();
    // A row without a real article has no record to consult, so it is resolved as VAT type 1 and
    // section 0. An article code that isn't found gives empty text instead.
    if (!EsArticle(codi))
        return DonaIvaCorresponent(codi, 1, 0);
    if (!SincronitzaKDART(codi))
        return QString();
    return DonaIvaCorresponent(TextDe(Art("A_CODIGO")), Art("A_TIPO_IVA").toInt(), Art("A_SECCION").toInt());
}

Money tKDMotorLinies::DonaCanviDivisaLinia(const QString& parCodi)
{
    const QString codi = parCodi.trimmed();
    if (!EsArticle(codi))
        return Money::fromInteger(1);
    dal::Query q(fContext.ConnexioEmpresa());
    // The side decides whose currency counts: a sale uses the document's own, whatever the
    // article, while a purchase goes from the article to its supplier and takes that supplier's
    // currency.
    if (Venda()) {
        q.SetSQL(L("SELECT  M_CAMBIO FROM KDMCB WHERE (M_CODIGO=:divisa) "));
        q.SetParam(L("divisa"), Doc.Divisa.trimmed());
    } else {
        q.SetSQL(L("SELECT  M_CAMBIO FROM KDART,KDPRO,KDMCB WHERE (A_CODIGO=:codi) AND (P_NUMERO=A_PROVEED) AND "
                   "(M_CODIGO=P_DIVISA) "));
        q.SetParam(L("codi"), codi);
    }
    if (!q.Open())
        throw Exception(q.LastError().message);
    // No matching row or a null rate counts as 1, which leaves prices unchanged; a query that
    // fails to open throws, so a database error is not mistaken for a missing rate.
    if (q.Eof() || q.IsNull(0))
        return Money::fromInteger(1);
    return VariantAMoneda(q.Value(0));
}

void tKDMotorLinies::CalculaImportsFila(int parFila)
{
    if (Cella(kdcCodi, parFila).trimmed().isEmpty()) {
        PosaCella(kdcPreuAmbDescompte, parFila, QString());
        PosaCella(kdcImport, parFila, QString());
        return;
    }
    const int tarifa = TarifaPart();
    const Money dto = TextAMoneda(Cella(kdcDto, parFila));
    const Money preu = TextAMoneda(Cella(kdcPreu, parFila));
    PosaCella(kdcPreuAmbDescompte, parFila,
              MonedaAText(CalculaPreuAmbDescompte(tarifa, &fContext, preu, dto, Doc.Dto)));
    // The amount is worked out from the original price and both discounts, not from the net price
    // cell just written, so the rounding of that cell's text does not carry into it.
    PosaCella(kdcImport, parFila,
              MonedaAText(CalculaImportLinia(tarifa, TextAMoneda(Cella(kdcQuantitat, parFila)), preu, dto, Doc.Dto)));
}

// --- Footer ---------------------------------------------------------------------------------------

void tKDMotorLinies::PeuCalculaTotals(bool parCalculaBIiIVApeu, const QString& parNomesSumarFacturesDAlbaraNumero)
{
    tZ72DadesDeThread* t = &fContext;
    Acumulats.Inicialitza(parCalculaBIiIVApeu);
    std::array<Money, 4> importTaxa{}, quantitatTaxa{};
    bool liniaTaxa = false;
    const bool venda = Venda();
    const QString imposta = TextDe(Part(L("C_IMPU_ESP")));
    const bool carnic = SectorCarniActiu(t), sucre = ImpostSucreActiu(t);
    // The levy is accumulated from the rows only on sales, with one of the two sectors active, a
    // party marked "S" and a levy column present in the lines.
    const bool taxa = venda && (carnic || sucre) && imposta == u"S" && fLinies.TeSlot(kdcImpostEspecial);
    const int decimals = DonaDecimalsPreu(t);
    const bool serieN = Doc.Serie.trimmed() == u"_";
    const bool esFactura = Doc.Tipus == eFactura;
    const QString albara = parNomesSumarFacturesDAlbaraNumero.trimmed();
    for (int f = 0; f < fLinies.Files(); ++f) {
        if (esFactura && !albara.isEmpty() && Cella(kdcNumAlbara, f).trimmed() != albara)
            continue;
        const QString codi = Cella(kdcCodi, f).trimmed();
        // Notes that the levy already stands as a line of its own. Rows skipped by the
        // delivery-note filter don't count, as the test comes after it.
        if (!liniaTaxa && imposta == u"S" && ((codi == u"CER" && carnic) || (codi == u"IBEE" && sucre)))
            liniaTaxa = true;
        const Money quantitat = TextAMoneda(Cella(kdcQuantitat, f));
        const int tipus = TipusIvaFila(f);
        Acumulats.SumaParcial(Doc.Costat, esFactura, serieN, tKDEnumKDLIN_IVA(tipus), Doc.Dto, Doc.PPago,
                              TextAMoneda(Cella(kdcPreu, f)), quantitat, TextAMoneda(Cella(kdcImport, f)),
                              TextAMoneda(Cella(kdcBenefici, f)), TextAMoneda(Cella(kdcComissio, f)),
                              Money::fromInteger(PartEnteraDescompte(TextAMoneda(Cella(kdcDto, f)))), Doc.Ivas,
                              Doc.Participant, Doc.Participant, false, Doc.Serie, 0, t, parCalculaBIiIVApeu);
        const bool esTaxa = (codi == u"CER" && carnic) || (codi == u"IBEE" && sucre);
        // Levy lines bear no levy themselves. For the others, quantity by levy per unit is
        // gathered under the row's VAT key, and the 0 to 3 check protects the four-element arrays.
        if (taxa && !esTaxa) {
            const Money perUnitat = TextAMoneda(Cella(kdcImpostEspecial, f));
            const int clau = ClauIva(Cella(kdcTipusIva, f));
            if (!perUnitat.isZero() && clau >= 0 && clau <= 3) {
                importTaxa[size_t(clau)] =
                    ArrodoneixMoneda(decimals, importTaxa[size_t(clau)] + MultiplicaMoneda(quantitat, perUnitat));
                quantitatTaxa[size_t(clau)] += quantitat;
            }
        }
    }
    if (taxa) {
        for (int tipus = 0; tipus < 4; ++tipus) {
            Money& imp = importTaxa[size_t(tipus)];
            const Money q = quantitatTaxa[size_t(tipus)];
            if (!q.isZero()) {
                // The levy is rebuilt from a rounded average per unit: with 2 decimals, 1.00 over
                // 3 units averages 0.33 and becomes 0.99. When quantities cancel out to zero, the
                // gathered amount stays as it is, avoiding a division by zero.
                const Money mitjana = ArrodoneixMoneda(decimals, DivideixMoneda(imp, q));
                imp = ArrodoneixA2Decimals(MultiplicaMoneda(mitjana, q));
            }
            // Added only if no levy line was found, otherwise it would count twice. It enters as a
            // line with price 1 and the levy as both quantity and amount.
            if (!liniaTaxa && !imp.isZero())
                Acumulats.SumaParcial(Doc.Costat, esFactura, serieN, tKDEnumKDLIN_IVA(NormalitzaTipusIva(tipus)), Doc.Dto,
                                      Doc.PPago, Money::fromInteger(1), imp, imp, Money(), Money(), Money(), Doc.Ivas,
                                      Doc.Participant, Doc.Participant, false, Doc.Serie, 0, t, parCalculaBIiIVApeu);
        }
    }
    // Must follow every SumaParcial, since it totals what they gathered; the columns come last
    // because they are chosen from the resulting VAT breakdown.
    Acumulats.SumaAcumulats(Doc.Ivas, Doc.Costat, Doc.Participant, Doc.Participant, false, serieN, t);
    AssignaColumnesPeu();
}

void tKDMotorLinies::AssignaColumnesPeu()
{
    Acumulats.IVAaLineaPeuUsada = {};
    Acumulats.IVAaLineaPeuTipus = {};
    size_t columna = 0;
    // Types with any nonzero figure take the three columns in ascending order. With only types 0
    // and 2 in use, column A shows 0, B shows 2 and C stays unused.
    for (int tipus = 0; tipus <= 4 && columna < 3; ++tipus) {
        const tAcumulatIva& b = Acumulats.DesglosatIva[size_t(tipus)];
        if (b.Suma.isZero() && b.Base.isZero() && b.ImpIva.isZero())
            continue;
        Acumulats.IVAaLineaPeuUsada[columna] = true;
        Acumulats.IVAaLineaPeuTipus[columna] = tKDEnumKDLIN_IVA(tipus);
        ++columna;
    }
}

bool tKDMotorLinies::AjustaImportPeu(tPosicionsPanell parPosicio, Money parDelta)
{
    // Positions come in pairs per column, even for base and odd for VAT: ppIB is 3, so 3 / 2 gives
    // column 1 and the odd remainder selects ImpIva.
    const size_t columna = size_t(parPosicio) / 2;
    if (!Acumulats.IVAaLineaPeuUsada[columna])
        return false;
    tAcumulatIva& b = Acumulats.DesglosatIva[size_t(Acumulats.IVAaLineaPeuTipus[columna])];
    if (parPosicio % 2 == 0)
        b.Base += parDelta;
    else
        b.ImpIva += parDelta;
    const bool serieZero = (Doc.Serie.trimmed() == u"_" &&
                            ((Venda() && Doc.Tipus == ePlantilla) || Doc.Tipus == eFactura));
    // The column layout is kept across the new totals, so a column nudged down to zero stays in
    // place and can be nudged back up.
    const auto usada = Acumulats.IVAaLineaPeuUsada;
    const auto tipus = Acumulats.IVAaLineaPeuTipus;
    Acumulats.SumaAcumulats(Doc.Ivas, Doc.Costat, Doc.Participant, Doc.Participant, false, serieZero, &fContext);
    Acumulats.IVAaLineaPeuUsada = usada;
    Acumulats.IVAaLineaPeuTipus = tipus;
    return true;
}

// --- Credit ------------------------------------------------------------------------------------------

bool CreditSuperatDespresGravar(tEstatCompraVenda parCostat, const tZ72Opcions& parParticipant, bool parDocumentNou,
                                Money parTotal, Money parRiscAcumulat, bool parPreclient)
{
    const Money import = parDocumentNou ? Money() : parTotal + parRiscAcumulat;
    auto valor = [&](const char* c) { return VariantAMoneda(parParticipant.fBuscaValorOpcio(L(c))); };
    auto absolut = [](Money m) { return m < Money() ? -m : m; };
    if (parCostat == eCompra) {
        if (parParticipant.fBuscaValorOpcio(L("P_NUMERO")).toInt() == 0)
            return false;
        const Money limit = valor("P_CRED_CON");
        // A limit stored as negative works by its size, and reaching it exactly is not exceeding
        // it: with limit -1000 and balance 900, an import of 100 gives false and 150 gives true.
        return !limit.isZero() && valor("P_SALD_PEN") + import > absolut(limit);
    }
    // A party number of 0 means there is no customer record to judge, so the answer is false
    // before any limit is read.
    if (parParticipant.fBuscaValorOpcio(L("C_NUMERO")).toInt() == 0 || parPreclient)
        return false;
    const Money limit = valor("C_CRED_CON");
    return !limit.isZero() && valor("C_RIESGO") + import > absolut(limit);
}

}  // namespace kdvecl
