// The import of lines into a document: the rows of the listing loaded, with their documents, minimum
// stock and history, and the totals of the documents listed.
#include "KD.Operacions.Vendes.Importacio.h"

#include "KD.Operacions.Vendes.Importacio.Intern.h"

namespace kdvecl {

using namespace ImportacioIntern;

namespace {

// A null value or a column the query did not return gives an empty text, so callers can ask for
// columns that only some queries have.
QString Cad(const QVariantMap& f, const char* c) { return f.value(L(c)).toString().trimmed(); }
// Null stays an empty text and is not written as "0", so a cell can tell "no number" from the
// number zero. A text that is not a whole number comes out as "0".
QString Num(const QVariantMap& f, const char* c)
{
    const QVariant v = f.value(L(c));
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

// The description lines of an article (KDDMM), without trailing blanks, read once per code.
class tDescripcionsArticle {
public:
    explicit tDescripcionsArticle(tKDOperacioBD& parOp) : fOp(parOp) {}
    // The reference points into the cache and may stop being valid when another code is added, so
    // use it before asking for a different article. An article without description lines is cached
    // as an empty list and is not queried again.
    const QStringList& Linies(const QString& parCodi)
    {
        auto it = fCache.find(parCodi);
        if (it != fCache.end())
            return it.value();
        QStringList r;
        for (const QVariantMap& f :
             fOp.Files(L("SELECT K_DESCRIP FROM KDDMM WHERE K_CODIGO=:pCodi ORDER BY K_LINEA"), {{L("pCodi"), parCodi}})) {
            QString t = f.value(L("K_DESCRIP")).toString();
            // Blanks are taken off the end only; leading ones are kept, because they can be part
            // of the layout of the text.
            while (t.endsWith(u' '))
                t.chop(1);
            r << t;
        }
        return fCache.insert(parCodi, r).value();
    }
    // The texts as the document window writes them under an article: one per line, or two per
    // line under long descriptions (the first filled with blanks to 30 characters).
    QStringList Textos(const QString& parCodi, bool parLlarga)
    {
        const QStringList& l = Linies(parCodi);
        QStringList r;
        for (int i = 0; i < l.size(); i += parLlarga ? 2 : 1)
            r << (parLlarga && i + 1 < l.size() ? l.at(i).leftJustified(30, u' ', true) + l.at(i + 1) : l.at(i));
        return r;
    }

private:
    tKDOperacioBD& fOp;
    QHash<QString, QStringList> fCache;
};

QString ImportPunt(const QString& t) { return Txt(TextAMonedaAmbPunt(t.trimmed())); }

// The cells that the line's two free values fill under the side's options.
void OmpleCellesOpcions(const tKDParametresImport& p, tKDFilaImport& r)
{
    // Leading blanks stay, since the values are later joined by position.
    auto senseBlancs = [](QString t) {
        while (t.endsWith(u' '))
            t.chop(1);
        return t;
    };
    const QString a1 = senseBlancs(r[iiAdic1]), a2 = senseBlancs(r[iiAdic2]);
    // The first value is padded to 8 characters so that the second starts at a fixed position:
    // "AB" and "C" give "AB", six blanks and "C". A first value longer than 8 is not cut and
    // pushes the second one to the right.
    if (p.Opcions12 == topc12_NumFabricacio)
        r[iiNumFabricacio] = a1.leftJustified(8, u' ') + a2;
    else if (p.Opcions12 == topc12_Configurable)
        r[iiConfig12] = a1.leftJustified(8, u' ') + a2;
    switch (p.Opcions1) {
    case topc1_Configurable: r[iiConfig1] = a1; break;
    case topc1_Caixes: r[iiCaixesDemanar] = ImportPunt(a1); break;
    case topc1_SubCarnics:
    case topc1_BegudesEnsucrades: r[iiImpostEspecial] = ImportPunt(a1); break;
    case topc1_Multidivisa: r[iiImportDivisa] = ImportPunt(a1); break;
    default: break;
    }
    // This runs after the switch on the first option. If both options select the special tax cell,
    // the amount of the second value replaces that of the first.
    switch (p.Opcions2) {
    case topc2_Configurable: r[iiConfig2] = a2; break;
    case topc2_SubCarnics:
    case topc2_BegudesEnsucrades: r[iiImpostEspecial] = ImportPunt(a2); break;
    case topc2_Trazabilitat: r[iiPartida] = a2.trimmed(); break;
    case topc2_Multidivisa: r[iiCanviDivisa] = MonedaATextAmbPunt(TextAMonedaAmbPunt(a2.trimmed())); break;
    case topc2_PuntVerd: r[iiPuntVerd] = ImportPunt(a2); break;
    default: break;
    }
}

// The user fields of KDLIN (after its own ones), as the dictionary defines them.
QStringList CampsExtraKDLIN(tZ72DadesDeThread& ctx)
{
    QStringList r;
    // When the dictionary does not reach this table the list is empty, and OmpleDocuments then
    // collects no user fields.
    if (ctx.Taules.size() <= size_t(NumTaulaKDLIN))
        return r;
    const tZ72DefinicioCamps& d = ctx.Taules.at(NumTaulaKDLIN).DefCamps;
    // Without a count of the table's own fields the loop below would start at 0 and take the
    // standard columns for user fields.
    if (d.NumCampsNoExtra <= 0)
        return r;
    for (int i = d.NumCampsNoExtra; i < d.Count(); ++i)
        if (d.Items(i))
            r << d.Items(i)->NomCamp.toUpper();
    return r;
}

// Appends to out in a single pass and depends on the order of the rows: lines of one document must
// come together and in line order, because levy rows, description lines and document changes are
// recognised by looking at the rows just before. extras may be null when the caller does not want
// the user fields.
void OmpleDocuments(tZ72DadesDeThread& ctx, tKDOperacioBD& op, const tKDParametresImport& parP,
                    const QList<QVariantMap>& files, QList<tKDFilaImport>& out, QList<tKDExtrasImport>* extras)
{
    if (files.isEmpty())
        return;
    // The first row decides the kind of document that is loaded. The query has to return that kind
    // first and in one block, since the loop ends at the first row with another channel.
    const QString primerCanal = Cad(files.first(), "L_CANAL");
    tDescripcionsArticle descripcions(op);
    const bool llarga = parP.Opcions12 == topc12_DescripcioLlarga;
    const QStringList campsExtra = extras ? CampsExtraKDLIN(ctx) : QStringList();
    QSet<QString> docsExtra;
    QStringList textosArticle;  // description lines of the last article row
    int senseCodi = 0;          // code-less rows since it
    // out may already hold rows from before this call; this index keeps the look-back at
    // description lines from reaching them.
    const int primeraFila = int(out.size());
    for (const QVariantMap& f : files) {
        const QString canal = Cad(f, "L_CANAL");
        // Only the most advanced kind of document that matched.
        if (canal != primerCanal)
            break;
        const QString codi = Cad(f, "L_CODIGO");
        const QString desc = f.value(L("L_DESCRIP")).toString();
        // Levy lines are rebuilt by the target; a blank row just before one goes with it.
        const bool taxa = parP.ImpostEspecial && codi == u"CER";
        // Only rows without a code are compared with the configured texts. Empty texts are skipped
        // because every description starts with an empty text, and one of them would drop all
        // code-less rows.
        bool puntVerd = false;
        if (parP.PuntVerd && codi.isEmpty())
            for (const QString& t : parP.TextosPuntVerd)
                puntVerd = puntVerd || (!t.isEmpty() && desc.trimmed().startsWith(t));
        if (taxa || puntVerd) {
            // At most one blank row goes, and only if it has the same channel as the levy line.
            if (!out.isEmpty() && out.last()[iiCodi].trimmed().isEmpty() && out.last()[iiDescripcio].trimmed().isEmpty() &&
                out.last()[iiCanal] == canal)
                out.removeLast();
            continue;
        }
        tKDFilaImport r;
        r[iiTipus] = canal == u"C2" || canal == u"P2" ? L("A") : (canal == u"C0" ? L("S") : L("P"));
        r[iiCodi] = codi;
        r[iiDescripcio] = desc.trimmed();
        // For C1 and P2 the number shown is L_NUM_ALB, for the other channels L_NUM_DOC. Rows are
        // grouped by iiNumDoc further down, so do not use this cell to identify a document.
        r[iiNumMostrat] = canal == u"C1" || canal == u"P2" ? Num(f, "L_NUM_ALB") : Num(f, "L_NUM_DOC");
        r[iiData] = TextValor(f.value(L("L_FECH_DOC")));
        r[iiTipusIva] = Num(f, "L_TIPO_IVA");
        r[iiDto] = Import(f.value(L("L_DTO")));
        // The test is for the column, not for its value: when the query returns REF_PROV_ESP, an
        // empty one stays empty and A_REF_PROV is not used in its place.
        QString ref = f.contains(L("REF_PROV_ESP")) ? Cad(f, "REF_PROV_ESP") : Cad(f, "A_REF_PROV");
        r[iiRefProveidor] = !codi.isEmpty() && codi != u"0" ? ref : QString();
        if (canal != u"C@")
            r[iiDataEntrega] = TextValor(f.value(L("L_FECH_ENT")));
        // A row without a code gets quantity zero whatever is stored in it. The three quantity
        // cells start equal.
        const QString quant = codi.isEmpty() ? Txt(Money()) : Import(f.value(L("L_CANTIDAD")));
        r[iiQuantitat] = quant;
        r[iiQuantOrigen] = quant;
        r[iiPendent] = quant;
        Money preu = VariantAMoneda(f.value(L("L_P_UNIT")));
        // The stored price has to be kept before the next step, which may add VAT to preu; from
        // there on only iiPreu carries the VAT.
        r[iiPreuGuardat] = Txt(preu);
        if (parP.Costat == eVenda && parP.PreuAmbIva)
            preu = AfegeixIva(NormalitzaTipusIva(f.value(L("L_TIPO_IVA")).toInt()), parP.Ivas, &ctx, preu);
        r[iiPreu] = Txt(preu);
        r[iiSerie] = Cad(f, "L_SERIE");
        r[iiCanal] = canal;
        r[iiSeccio] = Num(f, "L_SECCION");
        r[iiComissio] = Import(f.value(L("L_IMP_COM")));
        r[iiBenefici] = Import(f.value(L("L_IMP_BEN")));
        r[iiDtoGen] = Import(f.value(L("L_DTO_GEN")));
        r[iiDtoPP] = Import(f.value(L("L_DTO_PP")));
        // The entry warehouse is preferred and the exit one is read only when it is null; a stored
        // 0 counts as a warehouse. Just one of iiMagatzemE and iiMagatzemS is filled here.
        if (!f.value(L("L_ALMACEN_E")).isNull()) {
            r[iiMagatzem] = Num(f, "L_ALMACEN_E");
            r[iiMagatzemE] = r[iiMagatzem];
        } else {
            r[iiMagatzem] = Num(f, "L_ALMACEN_S");
            r[iiMagatzemS] = r[iiMagatzem];
        }
        r[iiVenedor] = Num(f, "L_NUM_VEN");
        r[iiForPago] = Cad(f, "L_FOR_PAGO");
        r[iiBanc] = Num(f, "L_REM_BCO");
        r[iiLinia] = Num(f, "L_LINEA");
        r[iiNumDoc] = Num(f, "L_NUM_DOC");
        r[iiNumAlb] = Num(f, "L_NUM_ALB");
        r[iiNumDoc2] = r[iiNumDoc];
        r[iiNumCli] = Num(f, "L_NUM_CLI");
        r[iiNumPcl] = Num(f, "L_NUM_PCL");
        r[iiNumPro] = Num(f, "L_NUM_PRO");
        // The party is the first of the three numbers that is not null, in this order. The break
        // keeps a later column from replacing it.
        for (const char* c : {"L_NUM_CLI", "L_NUM_PCL", "L_NUM_PRO"})
            if (!f.value(L(c)).isNull()) {
                r[iiPart] = Num(f, c);
                break;
            }
        r[iiAtributs] = f.value(L("L_ATTR")).toString();
        r[iiUsuari] = Cad(f, "L_USUARIO");
        r[iiStStock] = Num(f, "L_ST_STOCK");
        r[iiAdic1] = f.value(L("L_ADIC1")).toString();
        r[iiAdic2] = f.value(L("L_ADIC2")).toString();
        // A line written by "~" continues the description of the line above.
        r[iiContinuacio] = r[iiUsuari] == u"~" ? L("S") : QString();
        r[iiSubratllat] = Cad(f, "A_DESCRIP").contains(u'_') ? L("S") : QString();
        // Has to come after iiAdic1 and iiAdic2 are filled, as it reads both from the row.
        OmpleCellesOpcions(parP, r);
        // Description lines of an article, written under it by the document window, go with it.
        if (parP.Multilinia) {
            const bool primera = int(out.size()) == primeraFila;
            // The test of primera comes first so that out.last() is not read while there is no
            // earlier row of this load.
            const bool altreDoc = !primera && (out.last()[iiCanal] != r[iiCanal] || out.last()[iiSerie] != r[iiSerie] ||
                                               out.last()[iiNumDoc] != r[iiNumDoc]);
            if (!codi.isEmpty()) {
                // A row with a code starts a new group and sets the texts expected under it. Code
                // "0" expects none, so the rows after it are not marked by the comparison below.
                textosArticle = codi != u"0" ? descripcions.Textos(codi, llarga) : QStringList();
                senseCodi = 0;
            } else if (primera || altreDoc) {
                // Code-less rows at the start of a document belong to no article; without this
                // they would be counted under the last article of the previous document.
                textosArticle.clear();
                senseCodi = 0;
            } else {
                ++senseCodi;
            }
        }
        out.append(r);
        // The comparison is made once, on the row that completes the expected number. For an
        // article with texts t1 and t2, the second code-less row brings senseCodi to 2 and the
        // last two rows are compared; a third code-less row makes it 3 and is left as free text.
        if (parP.Multilinia && codi.isEmpty() && !textosArticle.isEmpty() && senseCodi == textosArticle.size()) {
            const int k = int(textosArticle.size());
            // More than k rows means that the article's own row is in this load too, so going k
            // rows back stays inside it.
            bool iguals = int(out.size()) - primeraFila > k;
            for (int i = 0; iguals && i < k; ++i) {
                QString d = out.at(out.size() - k + i)[iiDescripcio];
                while (d.endsWith(u' '))
                    d.chop(1);
                iguals = d.trimmed() == textosArticle.at(i).trimmed();
            }
            // All or nothing: if one text was changed in the document, none of the k rows is
            // marked here and they stay independent lines.
            if (iguals)
                for (int i = 0; i < k; ++i)
                    out[out.size() - k + i][iiContinuacio] = L("S");
        }
        // The user-field values of each origin document, once.
        if (extras && !campsExtra.isEmpty()) {
            // CopiaValorsCampsAfegits looks the entry up by the same pair, channel and document
            // number. The values are those of the first row kept of each document.
            const QString clau = canal + u'/' + r[iiNumDoc];
            if (!docsExtra.contains(clau)) {
                docsExtra.insert(clau);
                tKDExtrasImport e;
                e.Canal = canal;
                e.NumDoc = Enter64(r[iiNumDoc]);
                e.NumAlb = Enter64(r[iiNumAlb]);
                // Names are compared in capitals because the list is in capitals and the query may
                // return them otherwise. A field that is not among the columns gets no entry.
                for (const QString& c : campsExtra)
                    for (auto it = f.constBegin(); it != f.constEnd(); ++it)
                        if (it.key().toUpper() == c)
                            e.Valors.insert(c, it.value());
                extras->append(e);
            }
        }
    }
}

void OmpleStockMinim(tKDOperacioBD& op, const tKDParametresImport& parP, const QList<QVariantMap>& files,
                     QList<tKDFilaImport>& out)
{
    tDescripcionsArticle descripcions(op);
    for (const QVariantMap& f : files) {
        tKDFilaImport r;
        r[iiCodi] = Cad(f, "A_CODIGO");
        r[iiDescripcio] = Cad(f, "A_DESCRIP");
        r[iiRefProveidor] = Cad(f, "A_REF_PROV");
        r[iiQuantitat] = Txt(CalculaQuantitatAComprar(
            VariantAMoneda(f.value(L("A_STK_MAX"))), VariantAMoneda(f.value(L("A_STK_MIN"))),
            VariantAMoneda(f.value(L("A_STK_REP"))), VariantAMoneda(f.value(L("A_EXISTEN"))),
            VariantAMoneda(f.value(L("A_ENT_PEND"))), VariantAMoneda(f.value(L("A_SAL_PEND"))), Cad(f, "A_UBICACIO")));
        r[iiTipusIva] = Num(f, "A_TIPO_IVA");
        r[iiSeccio] = Num(f, "A_SECCION");
        if (f.contains(L("A_CAMPVAR2")))
            r[iiUnitatsCaixa] = Cad(f, "A_CAMPVAR2");
        out.append(r);
        // A multi-line article: its description lines follow as rows of its group.
        if (parP.Multilinia)
            for (const QString& t : descripcions.Linies(r[iiCodi])) {
                // These rows have no code; the continuation mark is what ties them to the article
                // above. They are the stored lines one by one, not joined in pairs as
                // OmpleHistoric does with long descriptions.
                tKDFilaImport d;
                d[iiDescripcio] = t;
                d[iiContinuacio] = L("S");
                out.append(d);
            }
    }
}

void OmpleHistoric(tKDOperacioBD& op, const tKDParametresImport& parP, const QList<QVariantMap>& files,
                   QList<tKDFilaImport>& out)
{
    tDescripcionsArticle descripcions(op);
    QSet<QString> vistos;
    // Codes already listed count as seen, which is how a second call, for the previous fiscal
    // year, adds only articles that the first did not bring.
    for (const tKDFilaImport& r : out)
        vistos.insert(r[iiCodi]);
    for (const QVariantMap& f : files) {
        const QString codi = Cad(f, "L_CODIGO");
        // The first, most recent, sale of an article wins (also across fiscal years).
        if (vistos.contains(codi))
            continue;
        vistos.insert(codi);
        tKDFilaImport r;
        // The article's own code is preferred; the code on the sale line is used when the
        // article's columns come back empty.
        r[iiCodi] = Cad(f, "A_CODIGO").isEmpty() ? codi : Cad(f, "A_CODIGO");
        r[iiDescripcio] = Cad(f, "A_DESCRIP");
        const QVariant d = f.value(L("ULTIMAVENTA"));
        r[iiUltimaVenda] = d.isNull() ? QString() : d.toDate().toString(L("dd/MM/yy"));
        if (parP.Caixes) {
            // Boxes are shown without decimals and rounded, so 2.6 is written as 3.
            r[iiCaixesVenudes] = QString::number(VariantAMoneda(f.value(L("CAJAS"))).toDouble(), 'f', 0);
            r[iiUnitatsCaixa] = Cad(f, "A_CAMPVAR2");
        }
        r[iiQuantVenuda] = Import(f.value(L("CANTIDAD")));
        r[iiTipusIva] = Num(f, "A_TIPO_IVA");
        r[iiSeccio] = Num(f, "A_SECCION");
        r[iiRefProveidor] = Cad(f, "A_REF_PROV");
        out.append(r);
        if (parP.Multilinia)
            for (const QString& t : descripcions.Textos(r[iiCodi], parP.Opcions12 == topc12_DescripcioLlarga)) {
                tKDFilaImport d;
                d[iiDescripcio] = t;
                d[iiContinuacio] = L("S");
                out.append(d);
            }
    }
}

}  // namespace

// The variant without user fields: the null pointer makes OmpleDocuments skip collecting them.
void CarregaLiniesImport(tZ72DadesDeThread& parContext, const tKDParametresImport& parP, QList<tKDFilaImport>& parFiles)
{
    CarregaLiniesImport(parContext, parP, parFiles, nullptr);
}

// Rows are added after those already in parFiles, which is not emptied here. An import without a
// query leaves it as it was, and parExtras is filled only when documents are inserted.
void CarregaLiniesImport(tZ72DadesDeThread& parContext, const tKDParametresImport& parP, QList<tKDFilaImport>& parFiles,
                         QList<tKDExtrasImport>* parExtras)
{
    const tKDConsultaImport c = ConsultaImport(parP);
    if (c.SQL.isEmpty())
        return;
    // A series is one character: a longer text matches no document.
    if (parP.TipusFinestra == tfi_InsertaDocuments && SerieDocumentsAImportar(parP.Serie).size() > 1)
        return;
    // The adapted text is kept because the previous fiscal year is read with the same statement
    // and the same parameters on its own connection.
    const QString sql = AdaptaSQLaMySQL(AdaptaSQLaFnQ8(c.SQL, &parContext), &parContext);
    tKDOperacioBD op(&parContext.ConnexioEmpresa());
    const QList<QVariantMap> files = op.Files(sql, c.Parametres);
    switch (parP.TipusFinestra) {
    case tfi_InsertaDocuments: OmpleDocuments(parContext, op, parP, files, parFiles, parExtras); break;
    case tfi_StockMinim: OmpleStockMinim(op, parP, files, parFiles); break;
    case tfi_GenAutoComandesVenda: {
        OmpleHistoric(op, parP, files, parFiles);
        // The previous fiscal year's sales follow, when that company is open; an article sold
        // this year keeps this year's row.
        dal::Connection& anterior = parContext.ConnexioEmpresaAnterior();
        if (anterior.Connected()) {
            tKDOperacioBD opAnterior(&anterior);
            const QList<QVariantMap> filesAnterior = opAnterior.Files(sql, c.Parametres);
            OmpleHistoric(op, parP, filesAnterior, parFiles);
        }
        break;
    }
    }
}

// Passes the user-field values of the documents with marked rows to the entries of the target
// document, and returns true if at least one value was copied. parOrigens has to be the list
// filled by the load that gave parFiles.
bool CopiaValorsCampsAfegits(const QList<tKDFilaImport>& parFiles, const QList<tKDExtrasImport>& parOrigens,
                             const tKDParametresImport& parP, QList<tKDFilaCampsExtra>& parDesti)
{
    // Only an invalid, null or blank text value is empty. A number 0 or a false is a real value:
    // it is copied, and it also keeps a later one from replacing it.
    auto buit = [](const QVariant& v) {
        return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
    };
    bool copiat = false;
    QSet<QString> fets;
    for (const tKDFilaImport& f : parFiles) {
        if (f[iiMarca] != u"*")
            continue;
        const QString canal = f[iiCanal];
        const qint64 num = Enter64(f[iiNumDoc]);
        if (fets.contains(canal + u'/' + QString::number(num)))
            continue;
        // Noted before the search, so each document is handled once however many of its rows are
        // marked, also when it has no collected values.
        fets.insert(canal + u'/' + QString::number(num));
        const auto origen = std::find_if(parOrigens.begin(), parOrigens.end(),
                                         [&](const tKDExtrasImport& e) { return e.Canal == canal && e.NumDoc == num; });
        if (origen == parOrigens.end())
            continue;
        // The lines of a delivery note keep its number on an invoice (the supplier's on purchases).
        qint64 albara = 0;
        // On an invoice, a P2 document with NumDoc 5012 and NumAlb 77 goes to entry 77, while a C2
        // document with NumDoc 5012 goes to entry 5012. Any other origin keeps 0.
        if (parP.Tipus == eFactura && (canal == u"C2" || canal == u"P2"))
            albara = canal == u"P2" ? origen->NumAlb : origen->NumDoc;
        // Outside invoices the condition holds for the first entry, so the whole document shares
        // one set of values. On an invoice there is one entry per delivery note, and the origins
        // that are not notes share entry 0.
        auto desti = std::find_if(parDesti.begin(), parDesti.end(),
                                  [&](const tKDFilaCampsExtra& d) { return parP.Tipus != eFactura || d.NumAlb == albara; });
        if (desti == parDesti.end()) {
            parDesti.append(tKDFilaCampsExtra{albara, {}});
            // The iterator is taken again because appending can move the list and leave the old
            // one invalid.
            desti = parDesti.end() - 1;
        }
        // The first document with a value wins: if one brings "A" and a later one "B" for the same
        // field of the same entry, "A" stays.
        for (auto it = origen->Valors.cbegin(); it != origen->Valors.cend(); ++it)
            if (!buit(it.value()) && buit(desti->Valors.value(it.key()))) {
                desti->Valors.insert(it.key(), it.value());
                copiat = true;
            }
    }
    return copiat;
}

QMap<QString, Money> TotalsDocumentsImport(tZ72DadesDeThread& parContext, const tKDParametresImport& parP,
                                           const QList<tKDFilaImport>& parFiles, bool parNomesQueden)
{
    QMap<QString, Money> r;
    std::map<QString, tAcumulats> acumulats;
    // An empty record is passed wherever the sums take options, so no party's own settings are
    // read from the document rows.
    const tZ72Opcions cap;
    for (const tKDFilaImport& f : parFiles) {
        const QString clau = ClauDocumentImport(f);
        const QString canal = f[iiCanal];
        // Every document gets an entry, also those skipped just below, which stay at zero. Setting
        // it again on each row loses nothing, since the real totals are written after the loop.
        r.insert(clau, Money());
        if (canal == u"C@" || canal == u"C0" || canal == u"P0")
            continue;
        auto it = acumulats.find(clau);
        if (it == acumulats.end()) {
            // Created before the rows are filtered, so a document whose lines are all left out
            // still goes through the final sum.
            it = acumulats.emplace(clau, tAcumulats()).first;
            it->second.Inicialitza(true);
        }
        // With parNomesQueden the marked rows are left out, and the total is that of the lines
        // that would remain in the document. Rows without a code add nothing in either case.
        if ((parNomesQueden && f[iiMarca] == u"*") || !TeCodi(f))
            continue;
        const Money preu = Mon(f[iiPreu]), q = Mon(f[iiQuantitat]), dto = Mon(f[iiDto]), dtoGen = Mon(f[iiDtoGen]);
        const Money imp = CalculaImportLinia(parP.Tarifa, q, preu, dto, dtoGen);
        it->second.SumaParcial(parP.Costat, canal == u"C3" || canal == u"P3", parP.DesTiquet,
                               tKDEnumKDLIN_IVA(NormalitzaTipusIva(int(Enter64(f[iiTipusIva])))), dtoGen, Mon(f[iiDtoPP]),
                               preu, q, imp, Mon(f[iiBenefici]), Mon(f[iiComissio]), dto, parP.Ivas, cap, cap, false,
                               parP.Serie, parP.Tarifa, &parContext, true);
    }
    for (auto& [clau, a] : acumulats) {
        // The lines have only been added as partial sums until here; Total is read after this call
        // closes them for the document.
        a.SumaAcumulats(parP.Ivas, parP.Costat, cap, cap, false, false, &parContext);
        r[clau] = a.Total;
    }
    return r;
}


}  // namespace kdvecl
