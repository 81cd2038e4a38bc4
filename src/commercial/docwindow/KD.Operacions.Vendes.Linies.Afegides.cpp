// The document lines' engine: lines added from a line (copies, gifts, multi-line descriptions, exploded
// compounds), prices recalculated, batches and the levy lines.
#include "KD.Operacions.Vendes.Linies.h"

#include "KD.Operacions.Vendes.Linies.Intern.h"

namespace kdvecl {

using namespace LiniesIntern;

// --- Line expansion ----------------------------------------------------------------------------------

void tKDMotorLinies::CopiaFila(int parOrigen, int parDesti)
{
    // Copies only the columns this document has; the target row must already exist, so callers
    // insert it first and then overwrite what differs, such as quantity or lot.
    for (int s = 0; s < kdNumColumnesLinia; ++s)
        if (fLinies.TeSlot(s))
            PosaCella(s, parDesti, Cella(s, parOrigen));
}

// parRow is passed by reference and leaves pointing at the last row added below the entered one,
// so the grid goes on from there. Only the price, amount and discounted price columns trigger the
// expansion.
void tKDMotorLinies::ReixaExecutaAutoIncrementa(int parSlot, int& parRow)
{
    if (parRow < 0 || parRow >= fLinies.Files())
        return;
    if (parSlot != kdcPreu && parSlot != kdcImport && parSlot != kdcPreuAmbDescompte)
        return;
    const QString codi = Cella(kdcCodi, parRow).trimmed();
    // A row counts as newly entered only when it is the row remembered from the last call and its
    // code has changed since. Passing over the same row again with the same code therefore adds
    // nothing twice.
    const bool entrat = parRow == DesplUltFila && codi != DesplUltCodi.trimmed();
    if (Venda() && entrat && !DesplPromoExp.isEmpty()) {
        AfegeixLiniaRegal(parRow);
        DesplPromoExp.clear();
    } else if (entrat) {
        // The quantity must be read before the lots are handed out, because that step can leave
        // only a lot's share in the row and move parRow. With 10 units split into 6 and 4, a
        // composite would otherwise be exploded for 4.
        const Money quantitat = TextAMoneda(Cella(kdcQuantitat, parRow));
        RevisaIntroduccioPartida(parRow);
        DesplUltFila = parRow;
        AfegeixDescripcionsMultilinia(parRow);
        if (EsCompostAExplotar(codi)) {
            // With -1 no row can match the remembered one while the components are being written,
            // since parRow is never negative here. The real row is put back at the end.
            DesplUltFila = -1;
            ExplotaCompost(codi, parRow, quantitat);
        }
    }
    DesplUltCodi = codi;
    DesplUltFila = parRow;
}

// The gift row starts as a full copy of the sold row, so it keeps article, VAT band, date and
// delivery note; only the price becomes 0 and the quantity the promotion's. The caller clears
// DesplPromoExp afterwards so that the gift is given once.
void tKDMotorLinies::AfegeixLiniaRegal(int& parFila)
{
    fLinies.InsereixFila(parFila + 1);
    CopiaFila(parFila, parFila + 1);
    PosaCella(kdcPreu, parFila + 1, L("0"));
    PosaCella(kdcQuantitat, parFila + 1, DesplPromoExp);
    // Both rows are worked out again, because the copy still carries the amounts, profit and
    // commission of the sold row.
    for (int f : {parFila, parFila + 1}) {
        CalculaImportsFila(f);
        RecalculaBeneficiComissioFila(f);
    }
    ++parFila;
    PeuCalculaTotals(true);
}

// Each text goes into its own row without a code, below the previous one. parFila ends on the last
// text, so whatever the caller inserts next falls under the description and not inside it.
void tKDMotorLinies::AfegeixDescripcionsMultilinia(int& parFila)
{
    const QString codi = Cella(kdcCodi, parFila).trimmed();
    if (!MultiliniaActiu(&fContext) || !EsArticle(codi))
        return;
    const QStringList textos =
        LlegeixDescripcionsArticle(fContext.ConnexioEmpresa(), codi, Doc.Opcions12 == topc12_DescripcioLlarga);
    for (const QString& text : textos) {
        fLinies.InsereixFila(parFila + 1);
        PosaCella(kdcDescripcio, parFila + 1, text);
        PosaCella(kdcDataLinia, parFila + 1, Cella(kdcDataLinia, parFila));
        // The delivery-note number is handed down from row to row; GeneraLiniesTaxesEspecials
        // groups by it, and a row without it would break the group in two.
        PosaCella(kdcNumAlbara, parFila + 1, Cella(kdcNumAlbara, parFila));
        ++parFila;
    }
}

// Besides answering, a successful lookup leaves CacheART holding this article, so values read
// through Art afterwards belong to it and not to an earlier row.
bool tKDMotorLinies::EsCompostAExplotar(const QString& parCodi)
{
    const QString codi = parCodi.trimmed();
    if (!EsArticle(codi) || !SincronitzaKDART(codi))
        return false;
    return EsArticleAmbEscandall(CacheART);
}

// Inserts the components under the composite in order, each one below the last row written.
// parQuantitat is the composite's full quantity as entered, which may be more than its row now
// shows if lots split it.
void tKDMotorLinies::ExplotaCompost(const QString& parCodi, int& parFila, Money parQuantitat)
{
    tZ72DadesDeThread* t = &fContext;
    RecalculaBeneficiComissioFila(parFila);
    const QList<tKDComponentEscandall> components = LlegeixComponentsEscandall(fContext.ConnexioEmpresa(), parCodi, Venda());
    // Templates and quotations are left out of the stock check, as are purchases.
    const bool controlaStock = Venda() && Doc.Tipus != ePlantilla && Doc.Tipus != ePressupost;
    const int decimals = DonaDecimalsQuantitat(t);
    tKDControlStockComponents stock;
    for (const tKDComponentEscandall& c : components) {
        const int f = parFila + 1;
        fLinies.InsereixFila(f);
        PosaCella(kdcCodi, f, c.Codi);
        PosaCella(kdcDescripcio, f, c.Descripcio);
        PosaCella(kdcRefProveidor, f, c.Referencia);
        PosaCella(kdcTipusIva, f, DonaIvaCorresponent(c.Codi, c.TipusIva, c.Seccio));
        // The quantity per composite is multiplied by the composites entered and rounded to the
        // quantity decimals: 1.5 per unit for 4 units gives 6.
        const Money quantitat = ArrodoneixMoneda(decimals, MultiplicaMoneda(c.Quantitat, parQuantitat));
        PosaCella(kdcQuantitat, f, MonedaAText(quantitat));
        PosaCella(kdcSeccio, f, QString::number(c.Seccio));
        PosaCella(kdcDataLinia, f, Cella(kdcDataLinia, parFila));
        PosaCella(kdcNumAlbara, f, Cella(kdcNumAlbara, parFila));
        if (EsArticle(c.Codi)) {
            if (!c.Formula.isEmpty() && fLinies.TeSlot(kdcResultatFormula)) {
                QString valor;
                AvaluaExpressioDescripcio(c.Descripcio, c.Formula, valor);
                PosaCella(kdcResultatFormula, f, valor);
            }
            // From here CacheART holds the component, which the description, the location and the
            // stock check below depend on; looking up another article in between would mix their
            // data.
            const bool teArticle = SincronitzaKDART(c.Codi);
            const QString descripcioArticle = teArticle ? TextDe(Art("A_DESCRIP")) : QString();
            // The description is open to editing when the article is not found, has no
            // description, or has an underscore in it.
            PosaCella(kdcDescripcioEditable, f,
                      descripcioArticle.isEmpty() || descripcioArticle.contains(u'_') ? L("S") : QString());
            const QString ubicacio = teArticle ? Art("A_UBICACIO").toString() : QString();
            if (controlaStock && teArticle && ubicacio != u"00000" && ubicacio != u"00 00")
                stock.Afegeix(c.Codi, quantitat, CacheART);
        }
        CalculaImportsFila(f);
        // On sales the composite's own row carries the profit and commission, worked out before
        // the loop. The zeros must come after the amounts are calculated, and RecalculaPreusLinies
        // relies on the zero profit to recognise a component.
        if (Venda()) {
            PosaCella(kdcComissio, f, L("0"));
            PosaCella(kdcBenefici, f, L("0"));
        }
        // parFila must point at the component before its lots are assigned, since that call may
        // split the row and move parFila on; the next component is then inserted after the last
        // part.
        parFila = f;
        RevisaIntroduccioPartida(parFila);
    }
    PeuCalculaTotals(true);
    // The shortages are gathered over the whole composite and shown in one message once every row
    // is in place.
    if (stock.Missatge())
        AvisaText(stock.Missatge());
}

// Reads the articles of all rows in a few statements instead of one per row; 950 different codes
// take three, of 400, 400 and 150. Repeated codes are asked for once.
void tKDMotorLinies::PrecarregaArticles()
{
    fArticlesPrecarregats.clear();
    QStringList codis;
    for (int f = 0; f < fLinies.Files(); ++f) {
        const QString codi = Cella(kdcCodi, f).trimmed();
        if (EsArticle(codi) && !codis.contains(codi))
            codis << codi;
    }
    // At most 400 codes a statement.
    for (qsizetype inici = 0; inici < codis.size(); inici += 400) {
        tZ72Opcions parametres;
        QStringList marques;
        for (qsizetype i = inici; i < qMin(codis.size(), inici + 400); ++i) {
            parametres.fPosaValorOpcio(L("p") + QString::number(i - inici), codis.at(i));
            marques << L(":p") + QString::number(i - inici + 1);
        }
        dal::Query q(fContext.ConnexioEmpresa());
        fBackEnd->QueryCacheArt(L("A_CODIGO IN (") + marques.join(u',') + u')', parametres, Doc.Costat, Doc.NumeroPart, q);
        for (; !q.Eof(); q.Next()) {
            tZ72Opcions article;
            fBackEnd->CarregaCacheART(q, article);
            fArticlesPrecarregats.insert(TextDe(article.fBuscaValorOpcio(L("A_CODIGO"))), article);
        }
    }
}

void tKDMotorLinies::RecalculaPreusLinies()
{
    PrecarregaArticles();
    // The preloaded articles are dropped on every way out, exceptions included, so later lookups
    // cannot be served from data that has gone stale.
    const auto buida = qScopeGuard([this] { fArticlesPrecarregats.clear(); });
    bool darrereCompost = false;
    for (int f = 0; f < fLinies.Files(); ++f) {
        const QString codi = Cella(kdcCodi, f).trimmed();
        if (codi.isEmpty())
            continue;
        // Components have no price or profit of their own and are left as they are. Skipping one
        // keeps the flag set, so a run of components is passed over until a row fails the test;
        // rows without a code do not end the run either.
        if (darrereCompost && codi != u"0" && TextAMoneda(Cella(kdcPreu, f)).isZero() &&
            !TextAMoneda(Cella(kdcQuantitat, f)).isZero() && TextAMoneda(Cella(kdcBenefici, f)).isZero())
            continue;  // a component line of the composite above
        darrereCompost = EsCompostAExplotar(codi);
        CalculaImportsFila(f);
        RecalculaBeneficiComissioFila(f);
    }
    PeuCalculaTotals(true);
}

// --- Batches ---------------------------------------------------------------------------------------

void tKDMotorLinies::ProposaPartida(int parFila)
{
    // A lot is proposed only when the article has exactly one with stock. The inner query counts
    // the lots and takes the lowest, and the outer one fetches that lot's date; with two or more
    // the choice is left to the user.
    dal::Query q(fContext.ConnexioEmpresa(),
                 L("SELECT NUMPART,MINPART,Z_FECHA FROM ( SELECT COUNT(*) NUMPART,MIN(Z_PARTIDA) AS MINPART FROM KDPAR "
                   "WHERE (Z_CODIGO=:codigo)   AND (Z_EXISTEN>0) ) KDPARCOUNT,KDPAR WHERE (Z_CODIGO=:codigo) AND "
                   "(Z_PARTIDA=MINPART) "));
    q.SetParam(L("codigo"), Cella(kdcCodi, parFila).trimmed());
    if (!q.Open())
        throw Exception(q.LastError().message);
    if (!q.Eof() && q.Value(0).toInt() == 1) {
        PosaCella(kdcLot, parFila, TextDe(q.Value(1)));
        PosaCella(kdcDataLot, parFila, FormataDataCurta(q.Value(2).toDate()));
    }
}

// Accepts a lot typed in a row, creating it in KDPAR when the article does not have it. parText
// returns trimmed and in upper case, the form in which lots are looked up and inserted.
bool tKDMotorLinies::ValidaPartida(int parFila, QString& parText, bool parMostraMissatges)
{
    parText = parText.trimmed().toUpper();
    if (parText.isEmpty()) {
        PosaCella(kdcDataLot, parFila, QString());
        return true;
    }
    const QString codi = Cella(kdcCodi, parFila).trimmed();
    dal::Connection& c = fContext.ConnexioEmpresa();
    dal::Query q(c, L("SELECT Z_FECHA FROM KDPAR WHERE (Z_CODIGO=:codigo) AND (Z_PARTIDA=:partida)"));
    q.SetParam(L("codigo"), codi);
    q.SetParam(L("partida"), parText);
    if (!q.Open())
        throw Exception(q.LastError().message);
    if (!q.Eof()) {
        PosaCella(kdcDataLot, parFila, FormataDataCurta(q.Value(0).toDate()));
        return true;
    }
    q.Close();
    // On sales an unknown lot needs the user's consent, so a silent check refuses it; on purchases
    // it is created without asking.
    if (Venda() && !(parMostraMissatges && OnConfirma && OnConfirma(39710)))
        return false;
    // A new lot without a date takes the document's; a date already in the row is kept.
    if (Cella(kdcDataLot, parFila).trimmed().isEmpty())
        PosaCella(kdcDataLot, parFila, FormataDataCurta(Doc.Data));
    QDate data;
    try {
        data = DataDeText(Cella(kdcDataLot, parFila).trimmed());
    } catch (const Exception&) {
    }
    if (!data.isValid()) {
        if (parMostraMissatges && OnError)
            OnError(QStringLiteral("Fecha de lote no válida: %1").arg(Cella(kdcDataLot, parFila).trimmed()));
        return false;
    }
    // The lot is committed here in its own transaction, apart from the document's save, so it
    // remains even if the document is abandoned. It starts with no stock.
    dal::Transaction tr(c);
    tr.Start();
    dal::Query ins(c, L("INSERT INTO KDPAR (Z_CODIGO, Z_PARTIDA, Z_FECHA, Z_EXISTEN) VALUES (:codigo, :partida, :fecha, :cantidad)"),
                   &tr);
    ins.SetParam(L("codigo"), codi);
    ins.SetParam(L("partida"), parText);
    ins.SetParam(L("fecha"), data);
    ins.SetParam(L("cantidad"), 0);
    if (!ins.Exec() || !tr.Commit()) {
        const QString error = ins.LastError().message;
        tr.Rollback();
        if (OnError)
            OnError(error);
        return false;
    }
    return true;
}

// Changes the date of the lot itself in KDPAR, not just of this row, and commits at once. Clearing
// the date of a row that has a lot brings the current date back.
bool tKDMotorLinies::ValidaDataPartida(int parFila, QString& parText, bool parMostraMissatges)
{
    const QString partida = Cella(kdcLot, parFila).trimmed();
    const QString actual = Cella(kdcDataLot, parFila).trimmed();
    if (!partida.isEmpty() && parText.trimmed().isEmpty()) {
        parText = actual;
        return true;
    }
    const QString codi = Cella(kdcCodi, parFila).trimmed();
    // Nothing is written when the date is unchanged or blank, or when there is no lot or article
    // to apply it to.
    if (parText.trimmed() == actual || parText.trimmed().isEmpty() || partida.isEmpty() || !EsArticle(codi))
        return true;
    QDate data;
    try {
        data = DataDeText(parText.trimmed());
    } catch (const Exception&) {
    }
    if (!data.isValid()) {
        if (parMostraMissatges && OnError)
            OnError(QStringLiteral("Fecha de lote no válida: %1").arg(parText.trimmed()));
        return false;
    }
    dal::Connection& c = fContext.ConnexioEmpresa();
    dal::Transaction tr(c);
    tr.Start();
    dal::Query upd(c, L("UPDATE KDPAR SET Z_FECHA=:fecha WHERE (Z_CODIGO=:codigo) AND (Z_PARTIDA=:partida)"), &tr);
    upd.SetParam(L("fecha"), data);
    upd.SetParam(L("codigo"), codi);
    upd.SetParam(L("partida"), partida);
    if (!upd.Exec() || !tr.Commit()) {
        const QString error = upd.LastError().message;
        tr.Rollback();
        if (OnError)
            OnError(error);
        return false;
    }
    parText = FormataDataCurta(data);
    return true;
}

// Splits a sales row over the lots that have stock, one row per lot, when the row has no lot yet.
// parFila returns on the last row written, description lines included.
void tKDMotorLinies::RevisaIntroduccioPartida(int& parFila)
{
    tZ72DadesDeThread* t = &fContext;
    if (!Venda() || !(Doc.Tipus == eAlbara || Doc.Tipus == eFactura) || !TracabilitatActiva(t) || !fLinies.TeSlot(kdcLot))
        return;
    const QString codi = Cella(kdcCodi, parFila).trimmed();
    const Money quantitat = TextAMoneda(Cella(kdcQuantitat, parFila));
    if (!EsArticle(codi) || quantitat <= Money() || !Cella(kdcLot, parFila).trimmed().isEmpty())
        return;
    const QList<tKDPartidaExistencies> partides = LlegeixPartidesAmbExistencies(fContext.ConnexioEmpresa(), codi);
    if (partides.isEmpty())
        return;
    const bool ambCaixes = QuantitatCaixesActiva(t) && fLinies.TeSlot(kdcCaixes);
    qint64 caixes = ambCaixes ? TextAMoneda(Cella(kdcCaixes, parFila)).units() / Money::Scale : 0;
    const bool repartCaixes = ambCaixes && caixes > 0;
    Money resta = quantitat;
    // The first lot stays in the original row, which keeps its index because every insertion
    // happens below it; it can therefore serve as the model for the other parts.
    const int origen = parFila;
    int fila = parFila;
    bool primera = true;
    for (const tKDTrosPartida& tros : RepartimentPerPartides(quantitat, partides)) {
        const tKDPartidaExistencies* p = tros.Partida >= 0 ? &partides[tros.Partida] : nullptr;
        const Money pren = tros.Quantitat;
        qint64 caixesPart = 0;
        if (repartCaixes) {
            // The part that can cover all that remains, or the one without a lot, takes the
            // remaining boxes; other lots take the whole boxes they hold. For 50 units in 5 boxes,
            // a lot with 20 at 10 per box gets 2, and one with 100 then gets the other 3.
            if (!p || p->Existencies >= resta)
                caixesPart = caixes;
            else
                caixesPart = p->PerCaixa.isZero() ? 0 : p->Existencies.units() / p->PerCaixa.units();
            caixesPart = qMin(caixesPart, caixes);
        }
        if (!primera) {
            fLinies.InsereixFila(fila + 1);
            CopiaFila(origen, fila + 1);
            ++fila;
        }
        primera = false;
        PosaCella(kdcLot, fila, p ? p->Partida : QString());
        PosaCella(kdcDataLot, fila, p ? FormataDataCurta(p->Data) : QString());
        PosaCella(kdcQuantitat, fila, MonedaAText(pren));
        if (repartCaixes)
            PosaCella(kdcCaixes, fila, QString::number(caixesPart));
        CalculaImportsFila(fila);
        RecalculaBeneficiComissioFila(fila);
        // Each part gets its own description lines, and fila moves past them so that the next lot
        // is inserted below.
        AfegeixDescripcionsMultilinia(fila);
        resta -= pren;
        caixes -= caixesPart;
    }
    parFila = fila;
}

// --- Levy lines ------------------------------------------------------------------------------------

bool tKDMotorLinies::TaxaEspecialAplica() const
{
    return Venda() && (SectorCarniActiu(&fContext) || ImpostSucreActiu(&fContext)) &&
           TextDe(Part(L("C_IMPU_ESP"))) == u"S";
}

// Takes out the generated levy rows so that they can be made again. When a levy code applies only
// its rows are handled; the green-dot rows are treated otherwise.
void tKDMotorLinies::TreuLiniesTaxesEspecials(bool parAfegeixFilaBuida)
{
    tZ72DadesDeThread* t = &fContext;
    const bool especial = TextDe(Part(L("C_IMPU_ESP"))) == u"S" && Venda();
    QString codiTaxa;
    if (SectorCarniActiu(t) && especial)
        codiTaxa = L("CER");
    else if (ImpostSucreActiu(t) && especial)
        codiTaxa = L("IBEE");
    if (!codiTaxa.isEmpty()) {
        // The first row is never examined. After a deletion the index stays, because the next row
        // has moved into its place: with a blank row 1 and a levy row 2, both go while f remains
        // 1.
        int f = 1;
        while (f < fLinies.Files()) {
            const QString codi = Cella(kdcCodi, f).trimmed();
            if (codi == codiTaxa ||
                (codi.isEmpty() && f + 1 < fLinies.Files() && Cella(kdcCodi, f + 1).trimmed() == codiTaxa))
                fLinies.EsborraFila(f);
            else
                ++f;
        }
        // Leaves a blank row at the end for further entry, adding one only if the last row has
        // some content.
        if (parAfegeixFilaBuida) {
            bool buida = fLinies.Files() > 0;
            if (buida)
                for (int s = 0; s < kdNumColumnesLinia && buida; ++s)
                    buida = Cella(s, fLinies.Files() - 1).trimmed().isEmpty();
            if (!buida)
                fLinies.InsereixFila(fLinies.Files());
        }
        return;
    }
    if (!PuntVerdActiu(t))
        return;
    // Green-dot rows have no code and are known by how their description begins. An empty text
    // must be ruled out first, since every description starts with it.
    auto esPuntVerd = [&](int f) {
        if (!Cella(kdcCodi, f).trimmed().isEmpty())
            return false;
        const QString d = Cella(kdcDescripcio, f);
        return (!TxtPuntVerd1.isEmpty() && d.startsWith(TxtPuntVerd1)) || (!TxtPuntVerd2.isEmpty() && d.startsWith(TxtPuntVerd2));
    };
    // Goes from the bottom up so that a deletion does not shift the rows still to be visited; the
    // first two rows are never tested.
    int f = fLinies.Files() - 1;
    while (f >= 2 && fLinies.Files() >= 3) {
        if (esPuntVerd(f)) {
            fLinies.EsborraFila(f);
            const int amunt = f - 1;
            if (fLinies.Files() > 2 && amunt >= 0 && Cella(kdcCodi, amunt).trimmed().isEmpty() &&
                Cella(kdcDescripcio, amunt).trimmed().isEmpty()) {
                fLinies.EsborraFila(amunt);
                f = amunt == 1 ? amunt - 1 : amunt - 2;
                continue;
            }
        }
        --f;
    }
}

// Adds up the levies of consecutive rows with the same delivery-note number and writes them below
// each group. It does not remove earlier levy rows, so TreuLiniesTaxesEspecials has to run first
// or they would appear twice.
void tKDMotorLinies::GeneraLiniesTaxesEspecials()
{
    tZ72DadesDeThread* t = &fContext;
    const bool taxa = TaxaEspecialAplica();
    const bool puntVerd = PuntVerdActiu(t);
    if (!taxa && !puntVerd)
        return;
    const int decimals = DonaDecimalsPreu(t);
    const QString codiTaxa = ImpostSucreActiu(t) ? L("IBEE") : L("CER");
    tKDTotalsTaxes tot;
    bool articleFet = false;
    // Writes the group's totals at r and moves r past the inserted rows, so the main loop does not
    // count them. A group without levies gets no row, not even the blank separator.
    auto insereixGrup = [&](int& r) {
        if (!tot.Buit()) {
            fLinies.InsereixFila(r);
            ++r;
        }
        if (tot.HiHaTaxa()) {
            for (int tipus = 0; tipus < 4; ++tipus) {
                if (!tot.Usat[size_t(tipus)])
                    continue;
                fLinies.InsereixFila(r);
                const Money q = tot.Quantitat[size_t(tipus)];
                // The unit price is the levy divided by the quantity: 7.50 over 30 units gives
                // 0.25. With quantities that cancel out to zero, the whole amount becomes the
                // price to avoid dividing by zero.
                const Money preu = q.isZero() ? tot.Import[size_t(tipus)]
                                              : ArrodoneixMoneda(decimals, DivideixMoneda(tot.Import[size_t(tipus)], q));
                PosaCella(kdcQuantitat, r, MonedaAText(q));
                PosaCella(kdcPreu, r, MonedaAText(preu));
                PosaCella(kdcTipusIva, r, QString::number(tipus));
                QString text = codiTaxa;
                if (MatriuFesValida(kdcCodi, r, text, true, false))
                    PosaCella(kdcCodi, r, text);
                // The VAT band is set again because each levy row must keep the band it totals,
                // even if validating the code put the article's own band there.
                PosaCella(kdcTipusIva, r, QString::number(tipus));
                SincronitzaKDART(codiTaxa);
                PosaCella(kdcDescripcio, r, TextDe(Art("A_DESCRIP")));
                CalculaImportsFila(r);
                ++r;
            }
            PeuCalculaTotals(true);
        }
        if (!tot.PuntVerd.isZero()) {
            fLinies.InsereixFila(r);
            // The amount travels inside the description, after the same text by which
            // TreuLiniesTaxesEspecials later finds the row.
            PosaCella(kdcDescripcio, r, TxtPuntVerd1 + MonedaAText(tot.PuntVerd));
            ++r;
        }
        tot = tKDTotalsTaxes();
    };
    if (fLinies.Files() == 0)
        return;
    int grup = Cella(kdcNumAlbara, 0).trimmed().toInt();
    int f = 0;
    while (true) {
        // The end of the rows counts as a change of group, so the last group is written too. With
        // notes 12, 12, 15, the levies of 12 go in before the third row and those of 15 at the
        // end; a blank number reads as 0.
        if (f >= fLinies.Files() || Cella(kdcNumAlbara, f).trimmed().toInt() != grup) {
            insereixGrup(f);
            if (f >= fLinies.Files())
                break;
            grup = Cella(kdcNumAlbara, f).trimmed().toInt();
        }
        const Money q = TextAMoneda(Cella(kdcQuantitat, f));
        if (puntVerd && fLinies.TeSlot(kdcImportVariable2)) {
            tot.AfegeixPuntVerd(q, TextAMoneda(Cella(kdcImportVariable2, f)), decimals);
        } else if (taxa && fLinies.TeSlot(kdcImpostEspecial)) {
            if (tot.AfegeixTaxa(ClauIva(Cella(kdcTipusIva, f)), q, TextAMoneda(Cella(kdcImpostEspecial, f)), decimals) &&
                !articleFet) {
                // The levy articles are created once, at the first row that contributes a levy, so
                // they exist before insereixGrup looks up their code.
                CreaArticlesEspecials(t);
                articleFet = true;
            }
        }
        ++f;
    }
}

}  // namespace kdvecl
