/*
 * Works out article codes, size and colour sort keys, stock figures and purchase quantities, and
 * inserts new records with their defaults. A code is normalised and split before its size and
 * colour are looked up in the company's ordered lists, and article searches try several tables in
 * one ranked query. Stock is read by bound statements whose result is rounded to the quantity
 * decimals, while the warehouse in and out quantities come from a line row already read. Nothing
 * is cached between calls except a constant letter table: dictionary, options and connection come
 * from the thread context passed in, or from the main one.
 */
#include "KD.Defs.Articles.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.ImportsLinia.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Core.Taula.h"
#include "Z72.Core.ValorsPredefinits.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QHash>

#include <memory>

namespace {

// Null while the global object does not exist, so a caller has to test the result before using it.
tZ72DadesDeThread* Principal()
{
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

// Treats an invalid QVariant, a Qt null and the null that EsVariantNull recognises alike, since a
// column value may arrive in more than one of these forms.
bool EsNul(const QVariant& v)
{
    return !v.isValid() || v.isNull() || EsVariantNull(v);
}

// A null column becomes an empty string, so channel comparisons need no null test of their own.
QString T(const tKDFila& fila, const char* camp)
{
    const QVariant v = fila.Valor(QLatin1String(camp));
    return EsNul(v) ? QString() : v.toString();
}

// The first value of a one-row statement with parameters, rounded to the quantity decimals; 0
// without a row.
Money PrimerValorQuantitat(tZ72DadesDeThread* thread, const QString& sql, const tZ72Opcions& parametres)
{
    tZ72ArrayOfVariant fila;
    DonaPrimeraFilaAmbParametres(sql, parametres, &thread->GetConnexioEmpresa(), fila);
    if (fila.isEmpty())
        return Money();
    return ArrodoneixMoneda(DonaDecimalsQuantitat(thread), VariantAMoneda(fila.at(0)));
}

// Quantity of a line row, the waste of an "OS" row added.
Money QuantitatLinia(const tKDFila& fila)
{
    const Money q = VariantAMoneda(fila.Valor(QStringLiteral("L_CANTIDAD")));
    const Money dto = VariantAMoneda(fila.Valor(QStringLiteral("L_DTO")));
    // On an "OS" row L_DTO acts as a waste percentage: quantity 10 with L_DTO 5 gives 10 +
    // 5*10/100 = 10.5. On other channels L_DTO does not touch the quantity.
    if (T(fila, "L_CANAL") == QLatin1String("OS") && !dto.isZero())
        return q + DivideixMoneda(MultiplicaMoneda(dto, q), Money::fromInteger(100));
    return q;
}

// The value -1 stands for the row's own L_ALMACEN; 0 is a real warehouse number here and is passed
// through.
int MagatzemFila(const tKDFila& fila, int magatzem)
{
    return magatzem == -1 ? fila.Valor(QStringLiteral("L_ALMACEN")).toInt() : magatzem;
}

// A null L_ALMACEN_S has to be ruled out first, because toInt would turn it into 0 and match
// warehouse 0.
bool SegonMagatzemEs(const tKDFila& fila, int magatzem)
{
    const QVariant segon = fila.Valor(QStringLiteral("L_ALMACEN_S"));
    return !EsNul(segon) && segon.toInt() == magatzem;
}

// Common path of the quick inserts for customers, salesmen and articles. With parTaula the record
// is appended to the caller's dataset, which stays open; without it a dataset is opened here and
// released on return. Exceptions do not leave this function: they become false.
bool AfegeixRegistreRapid(int numTaula, const QString& codi, const QList<QPair<QString, QString>>& camps,
                          tZ72Taula* parTaula)
{
    tZ72DadesDeThread* thread = Principal();
    // The sign is tested before the cast, since a negative number turned into size_t would become
    // a huge index.
    if (!thread || numTaula < 0 || size_t(numTaula) >= thread->Taules.size())
        return false;
    const tZ72DefTaula& def = thread->Taules[size_t(numTaula)];
    std::unique_ptr<tZ72Taula> propia;
    tZ72Taula* taula = parTaula;
    try {
        if (!taula) {
            propia = std::make_unique<tZ72Taula>(thread->GetConnexioEmpresa(), &def);
            propia->TableName = def.Nom;
            propia->Open();
            taula = propia.get();
        }
        taula->Append();
        // The inner block covers what happens once the append has begun, so that a failure can be
        // cancelled; a failure while opening or appending has no pending record and goes to the
        // outer handler.
        try {
            PosaValorsDiccionariRegistreNou(*taula, def);
            // The dictionary's first field is taken as the key. It is filled before the computed
            // defaults are applied.
            taula->SetFieldByName(def.DefCamps.Items(0)->NomCamp, codi);
            OmpleValorsPerDefecteDataSet(
                *taula, CalculaValorsPerDefecteiPredefinits(def, codi, &thread->GetConnexioEmpresa(), false));
            // Written a second time so that a default for the key field cannot replace the
            // requested code.
            taula->SetFieldByName(def.DefCamps.Items(0)->NomCamp, codi);
            // The caller's values come last and win over the defaults; a blank one is skipped,
            // which leaves the default in place.
            for (const auto& [camp, valor] : camps)
                if (!valor.trimmed().isEmpty())
                    taula->SetFieldByName(camp, valor);
            taula->Post();
        } catch (...) {
            // Takes the dataset out of its append state, which matters when it belongs to the
            // caller and will go on being used.
            taula->Cancel();
            return false;
        }
    } catch (...) {
        return false;
    }
    return true;
}

}  // namespace

// Expects the record to be in append state already. Fields that the dataset does not hold are
// passed over, so a dataset with only part of the table's columns works too.
void PosaValorsDiccionariRegistreNou(tZ72Taula& taula, const tZ72DefTaula& def)
{
    for (int i = 0; i < def.DefCamps.Count(); ++i) {
        const tZ72DefinicioCamp* camp = def.DefCamps.Items(i);
        if (!camp || camp->Constraints == tcPrimaryKeyGenerator || taula.FieldIndex(camp->NomCamp) < 0)
            continue;
        const QVariant& valor = camp->ValorPerDefecte;
        if (valor.isValid() && !valor.isNull() && !EsVariantNull(valor))
            taula.SetFieldByName(camp->NomCamp, valor);
    }
}

// The outputs are cleared before codi is read, so none of them may be the same string as codi. A
// leading blank gives an empty base; Normalitza avoids that by trimming first.
void SeparaCodiTallaColor(const QString& codi, QString& base, QString& talla, QString& color)
{
    base.clear();
    talla.clear();
    color.clear();
    const qsizetype primerBlanc = codi.indexOf(u' ');
    if (primerBlanc < 0) {
        base = codi.trimmed();
        return;
    }
    base = codi.left(primerBlanc).trimmed();
    const QStringList paraules = codi.mid(primerBlanc).split(u' ', Qt::SkipEmptyParts);
    // Words of the same kind are joined without a blank: "CAM 42 RED XL BLUE" gives base "CAM",
    // size "42XL" and colour "REDBLUE".
    for (qsizetype i = 0; i < paraules.size(); ++i)
        (i % 2 == 0 ? talla : color) += paraules.at(i);
    talla = talla.trimmed();
    color = color.trimmed();
}

namespace {
QString Normalitza(const QString& codi, bool tallesColors)
{
    QString c = codi.trimmed().toUpper();
    if (tallesColors && c.contains(u' ')) {
        QString base, talla, color;
        SeparaCodiTallaColor(c, base, talla, color);
        // Runs of blanks shrink to one, so "cam  42   red" becomes "CAM 42 RED". With no colour a
        // blank is left at the end, which the final trim removes.
        c = base + u' ' + talla + u' ' + color;
    }
    return c.trimmed().toUpper();
}
}  // namespace

void NormalitzaCodiArticle(const QString& codi, QString& resultat)
{
    tZ72DadesDeThread* thread = Principal();
    resultat = Normalitza(codi, ValorOpcio(thread, QStringLiteral("I_TALL_COL")) == QLatin1String("S"));
}

// Without a context the result is empty rather than the code unchanged, unlike a code that merely
// needs no change.
void NormalitzaCodiArticleFil(const QString& codi, tZ72DadesDeThread* thread, QString& resultat)
{
    if (!thread) {
        resultat.clear();
        return;
    }
    resultat = Normalitza(codi, TallesColorsActius(thread));
}

// The comparison ignores case and the first match counts, so a name repeated in the list keeps its
// earliest position.
void DonaPosicioEnLlista(const QString& text, const QStringList& llista, QString& clau)
{
    qsizetype posicio = -1;
    for (qsizetype i = 0; i < llista.size(); ++i)
        if (llista.at(i).compare(text, Qt::CaseInsensitive) == 0) {
            posicio = i;
            break;
        }
    if (posicio < 0) {
        // The "$" sorts after the blank, "!" and the double quote used for listed names, so
        // unlisted names come after those and are ordered among themselves by their text.
        clau = u'$' + text;
        return;
    }
    // Below 100 the two-digit form; past it a longer number behind a mark that sorts after the
    // blank, so positions keep their order and never collide with the first hundred.
    const QString numero = QString::number(posicio);
    // Position 7 gives " 07". Position 123 has three digits, so its mark is the blank's code plus
    // 1, which is "!", and the key is "!123".
    if (posicio < 100)
        clau = u' ' + OmpleEsquerra(numero, 2, QStringLiteral("0"));
    else
        clau = QChar(char16_t(u' ' + numero.size() - 2)) + numero;
}

void DonaPosicioTallaColor(tZ72DadesDeThread* thread, const QString& text, int tipus, QString& clau)
{
    clau.clear();
    if (!EmpresaConnectada(thread))
        return;
    const QString llista = ValorOpcio(thread, tipus == 0 ? QStringLiteral("I_OTALL") : QStringLiteral("I_OCOL"));
    // With no list configured the name keeps its own text as key, in the same form as a name that
    // is not found, so sorting falls back to the text.
    if (llista.trimmed().isEmpty()) {
        clau = u'$' + text;
        return;
    }
    // A CHAR settings column comes back padded: the last name keeps no trailing blanks.
    QStringList noms = llista.split(u'|');
    for (QString& nom : noms)
        while (nom.endsWith(u' '))
            nom.chop(1);
    DonaPosicioEnLlista(text, noms, clau);
}

// With "42" at position 3 of the sizes and "RED" at position 0 of the colours, "CAM 42 RED" gives
// "CAM 03 00". A part that is missing adds nothing to the key.
void DonaClauOrdenacioTallaColor(tZ72DadesDeThread* thread, const QString& codi, QString& clau)
{
    QString base, talla, color, clauTalla, clauColor;
    SeparaCodiTallaColor(codi, base, talla, color);
    // Separate outputs: the key functions clear their output before reading the name.
    if (!talla.isEmpty())
        DonaPosicioTallaColor(thread, talla, 0, clauTalla);
    if (!color.isEmpty())
        DonaPosicioTallaColor(thread, color, 1, clauColor);
    clau = base + clauTalla + clauColor;
}

// Each way of finding the article is one SELECT with a rank in XX_ORDEN_; they are joined with
// UNION and the first row by rank is taken. All the branches must therefore return the same
// columns: reference, rank and the KDART row.
void BuscaArticlePerCodi(const QString& codi, const QVariant& numProveidor, QString& referencia, tZ72Opcions& fila,
                         tZ72DadesDeThread* thread)
{
    referencia.clear();
    fila.Clear();
    if (!thread)
        thread = Principal();
    if (!thread || codi.size() > 16)
        return;
    const QString crlf = QStringLiteral("\r\n");
    QStringList parts;
    // A text of 14 to 16 characters is searched only through the longer references. The pCODIGO13
    // parameter exists only in this branch, so its binding below depends on the same length test.
    if (codi.size() <= 13)
        parts << QStringLiteral("SELECT A_REF_PROV AS XX_REF_PROV_,1 AS XX_ORDEN_,KDART.* FROM KDART WHERE A_CODIGO=:pCODIGO13 ");
    parts << QStringLiteral("SELECT A_REF_PROV AS XX_REF_PROV_,2 AS XX_ORDEN_,KDART.* ") + crlf
                 + QStringLiteral("FROM KDART ") + crlf + QStringLiteral("WHERE UPPER(A_REF_PROV)=:pCODIGO16");
    // The LEFT JOIN also returns an additional code whose article is gone, with its KDART columns
    // null; BuscaFilaArticle rejects such a row by its empty A_CODIGO.
    if (CodisAddicionalsActius(thread))
        parts << QStringLiteral("SELECT A_REF_PROV AS XX_REF_PROV_,3 AS XX_ORDEN_,KDART.* ") + crlf
                     + QStringLiteral("FROM KDARA ") + crlf + QStringLiteral("LEFT JOIN KDART ON (A_CODIGO=D_CODIGO) ")
                     + crlf + QStringLiteral("WHERE D_CODADI=:pCODIGO16");
    if (NumerosFabricacioActius(thread))
        parts << QStringLiteral("SELECT A_REF_PROV AS XX_REF_PROV_,4 AS XX_ORDEN_,KDART.* ") + crlf
                     + QStringLiteral("FROM KDNFA ") + crlf + QStringLiteral("LEFT JOIN KDART ON (A_CODIGO=D_CODIGO) ")
                     + crlf + QStringLiteral("WHERE D_NUMFAB=:pCODIGO16");
    // Kept in one flag because it decides both whether the supplier branch is added and whether
    // pPROVEEDOR is bound; the two have to agree.
    const bool ambProveidor = !EsNul(numProveidor) && PreusEspecialsActius(thread);
    if (ambProveidor)
        parts << QStringLiteral("SELECT Q_REF_PROV AS XX_REF_PROV_,5 AS XX_ORDEN_,KDART.* ") + crlf
                     + QStringLiteral("FROM KDAPE ") + crlf + QStringLiteral("LEFT JOIN KDART ON (A_CODIGO=Q_CODIGO) ")
                     + crlf + QStringLiteral("WHERE (UPPER(Q_REF_PROV)=:pCODIGO16) AND (Q_NUM_PRO=:pPROVEEDOR)");
    QString unio = parts.join(crlf + QStringLiteral("UNION ") + crlf);
    // A case-insensitive collation already compares MySQL texts without regard to case, and the
    // plain column can use its index there.
    if (thread->Engine == te_MySql) {
        unio.replace(QStringLiteral("UPPER(A_REF_PROV)"), QStringLiteral("A_REF_PROV"));
        unio.replace(QStringLiteral("UPPER(Q_REF_PROV)"), QStringLiteral("Q_REF_PROV"));
    }
    // The typed text is folded to upper case to match the UPPER applied to the reference columns.
    // The code, additional code and manufacturing number columns are compared as stored.
    const QString buscat = MajusculesSenseAccents(codi);
    tZ72Opcions parametres;
    if (codi.size() <= 13)
        parametres.fPosaValorOpcio(QStringLiteral("pCODIGO13"), buscat);
    parametres.fPosaValorOpcio(QStringLiteral("pCODIGO16"), buscat);
    // The sign of the supplier number is dropped, so -15 searches the special prices of supplier
    // 15.
    if (ambProveidor)
        parametres.fPosaValorOpcio(QStringLiteral("pPROVEEDOR"), qAbs(numProveidor.toLongLong()));
    DonaPrimeraFilaComOpcions(QStringLiteral("SELECT * FROM (") + unio + QStringLiteral(") AS KDART ORDER BY XX_ORDEN_"),
                              parametres, &thread->GetConnexioEmpresa(), fila, false);
    if (fila.Count() > 0)
        referencia = fila.fBuscaValorOpcio(QStringLiteral("XX_REF_PROV_")).toString();
}

// The text is trimmed before the search, so outer blanks do not count towards the length limits of
// 13 and 16. The row's own code decides the result, not the mere presence of a row.
bool BuscaFilaArticle(const QString& codi, tZ72Opcions& fila, tZ72DadesDeThread* thread)
{
    QString referencia;
    BuscaArticlePerCodi(codi.trimmed(), QVariant(), referencia, fila, thread);
    const QString trobat = fila.fBuscaValorOpcio(QStringLiteral("A_CODIGO")).toString().trimmed();
    if (trobat.isEmpty() || trobat == QLatin1String("0")) {
        fila.Clear();
        return false;
    }
    return true;
}

// Zero means either no stock or no answer: no connected company, no such row, or a warehouse other
// than 0 while multiple warehouses are off.
Money DonaExistenciesArticle(tZ72DadesDeThread* thread, const QString& codi, int magatzem)
{
    if (!EmpresaConnectada(thread))
        return Money();
    tZ72Opcions p;
    p.fPosaValorOpcio(QStringLiteral("codigo"), codi);
    const bool multi = MultiMagatzemActiu(thread);
    if (magatzem != 0) {
        if (!multi)
            return Money();
        p.fPosaValorOpcio(QStringLiteral("numalmacen"), magatzem);
        return PrimerValorQuantitat(
            thread, QStringLiteral("SELECT COALESCE(Y_EXISTEN,0) FROM KDSMA WHERE (Y_CODIGO=:codigo) AND (Y_ALMACEN=:numalmacen)"), p);
    }
    // The total in A_EXISTEN covers all warehouses: 100 in total with 30 and 20 in KDSMA leaves
    // 50. The LEFT JOIN keeps an article that has no KDSMA rows, and COALESCE turns its null sum
    // into 0.
    if (multi)
        return PrimerValorQuantitat(thread,
                                    QStringLiteral("SELECT COALESCE(A_EXISTEN,0)-COALESCE(SUM(Y_EXISTEN),0) FROM KDART "
                                                   "LEFT JOIN KDSMA ON A_CODIGO=Y_CODIGO WHERE A_CODIGO=:codigo "
                                                   "GROUP BY A_CODIGO,A_EXISTEN "),
                                    p);
    return PrimerValorQuantitat(thread, QStringLiteral("SELECT COALESCE(A_EXISTEN,0) FROM KDART WHERE A_CODIGO=:codigo "), p);
}

// A named batch is read directly from KDPAR; a blank one is the article's total less the sum of
// its batches, so 40 in total with batches of 25 and 10 gives 5.
Money DonaExistenciesPartida(tZ72DadesDeThread* thread, const QString& codi, const QString& partida)
{
    if (!EmpresaConnectada(thread))
        return Money();
    tZ72Opcions p;
    p.fPosaValorOpcio(QStringLiteral("codigo"), codi);
    if (!partida.trimmed().isEmpty()) {
        p.fPosaValorOpcio(QStringLiteral("partida"), partida);
        return PrimerValorQuantitat(
            thread, QStringLiteral("SELECT Z_EXISTEN FROM KDPAR WHERE (Z_CODIGO=:codigo) AND (Z_PARTIDA=:partida)"), p);
    }
    return PrimerValorQuantitat(thread,
                                QStringLiteral("SELECT COALESCE(A_EXISTEN,0)-COALESCE(SUM(Z_EXISTEN),0) FROM KDART "
                                               "LEFT JOIN KDPAR ON A_CODIGO=Z_CODIGO WHERE A_CODIGO=:codigo "
                                               "GROUP BY A_CODIGO,A_EXISTEN "),
                                p);
}

// Counterpart of DonaQuantitatSortidaMagatzem: for the same open row and warehouse just one of
// them carries the quantity and the other gives zero, so a change to the channel tests here must
// be made there too. Neither checks that the row belongs to the warehouse; the caller has to
// choose the rows.
Money DonaQuantitatEntradaMagatzem(const tKDFila& fila, int magatzem, tZ72DadesDeThread* thread)
{
    if (!thread || !fila.Oberta())
        return Money();
    const QString canal = T(fila, "L_CANAL");
    const int w = MagatzemFila(fila, magatzem);
    if (canal.startsWith(u'C') || canal == QLatin1String("OS"))
        return Money();
    // An "MA" row moves stock between two warehouses: it leaves L_ALMACEN_S and enters the other
    // one.
    if (canal == QLatin1String("MA") && SegonMagatzemEs(fila, w))
        return Money();
    return QuantitatLinia(fila);
}

Money DonaQuantitatSortidaMagatzem(const tKDFila& fila, int magatzem, tZ72DadesDeThread* thread)
{
    if (!thread || !fila.Oberta())
        return Money();
    const QString canal = T(fila, "L_CANAL");
    const int w = MagatzemFila(fila, magatzem);
    if (canal.startsWith(u'C') || canal == QLatin1String("OS")
        || (canal == QLatin1String("MA") && SegonMagatzemEs(fila, w)))
        return QuantitatLinia(fila);
    return Money();
}

// "MA" is handled apart from the table because its letter depends on the context: "T" when several
// warehouses are active and senseSegonMagatzem is false, otherwise "R". The table is built once
// and only read afterwards.
void DonaTipusMovimentCanal(const QString& canal, tZ72DadesDeThread* thread, bool senseSegonMagatzem, QString& lletra)
{
    lletra = QStringLiteral(" ");
    if (!thread)
        return;
    static const QHash<QString, QString> lletres = {
        {QStringLiteral("C0"), QStringLiteral("S")}, {QStringLiteral("P0"), QStringLiteral("S")},
        {QStringLiteral("C1"), QStringLiteral("P")}, {QStringLiteral("P1"), QStringLiteral("P")},
        {QStringLiteral("C2"), QStringLiteral("A")}, {QStringLiteral("P2"), QStringLiteral("A")},
        {QStringLiteral("C3"), QStringLiteral("F")}, {QStringLiteral("P3"), QStringLiteral("F")},
        {QStringLiteral("C5"), QStringLiteral("B")}, {QStringLiteral("OC"), QStringLiteral("O")},
        {QStringLiteral("OS"), QStringLiteral("O")}, {QStringLiteral("C4"), QStringLiteral("O")},
        {QStringLiteral("C@"), QStringLiteral("L")},
    };
    if (canal == QLatin1String("MA"))
        lletra = MultiMagatzemActiu(thread) && !senseSegonMagatzem ? QStringLiteral("T") : QStringLiteral("R");
    else
        lletra = lletres.value(canal, QStringLiteral(" "));
}

// Aims at the maximum stock, or at the minimum when there is no maximum, then takes off what is in
// stock and due in and adds what is due out. With maximum 50, stock 20, 10 due in and 5 due out,
// the result is 25 before the lot is applied.
Money CalculaQuantitatAComprar(Money estocMaxim, Money estocMinim, Money lotReposicio, Money existencies,
                               Money entradesPendents, Money sortidesPendents, const QString& ubicacio)
{
    // Articles at these two locations are left out of purchasing whatever their stock;
    // CreaArticlesEspecials stores its articles at "00000".
    if (ubicacio == QLatin1String("00000") || ubicacio == QLatin1String("00 00"))
        return Money();
    // Only the whole part of the maximum counts, so a maximum of 0.5 is taken as none and the
    // minimum is used instead.
    const qint64 maxim = estocMaxim.units() / Money::Scale;
    const Money objectiu = maxim != 0 ? Money::fromInteger(maxim) : estocMinim;
    Money q = objectiu - existencies - entradesPendents + sortidesPendents;
    const qint64 lot = lotReposicio.units() / Money::Scale;
    // A negative lot is a minimum purchase, not a multiple: with -10, a need of 3 becomes 10 while
    // a need of 13 stays 13.
    if (lot < 0) {
        if (q.units() / Money::Scale < -lot)
            q = Money::fromInteger(-lot);
    } else if (lot > 0) {
        // The added units carry a fraction up before the whole division, and the next step goes up
        // to a full multiple of the lot: 13 with a lot of 5 gives (13+4)/5 = 3 lots, so 15.
        const qint64 u = (q + Money::fromUnits(9999)).units() / Money::Scale;
        q = Money::fromInteger(((u + lot - 1) / lot) * lot);
    }
    return q;
}

bool AfegeixClientRapid(int numTaula, const QString& numero, const QString& venedor, tZ72Taula* taula)
{
    return AfegeixRegistreRapid(numTaula, numero, {{QStringLiteral("C_NUM_VEN"), venedor}}, taula);
}

bool AfegeixVenedorRapid(int numTaula, const QString& numero, tZ72Taula* taula)
{
    return AfegeixRegistreRapid(numTaula, numero, {}, taula);
}

bool AfegeixArticleRapid(int numTaula, const QString& codi, const QString& seccio, const QString& proveidor,
                         tZ72Taula* taula)
{
    return AfegeixRegistreRapid(numTaula, codi,
                                {{QStringLiteral("A_SECCION"), seccio}, {QStringLiteral("A_PROVEED"), proveidor}}, taula);
}

// Can be run repeatedly: each article is inserted by its own statement, so one that already exists
// does not stop the others.
void CreaArticlesEspecials(tZ72DadesDeThread* thread)
{
    struct Especial {
        bool actiu;
        const char* codi;
        int text1, text2;
    };
    const Especial especials[] = {
        {ImpostSucreActiu(thread), "IBEE", 11022, 11023},
        {SectorCarniActiu(thread), "CER", 11020, 11021},
        {CanonDigitalActiu(thread), "CANON_DIG", 33197, 33197},
    };
    for (const Especial& e : especials) {
        if (!e.actiu)
            continue;
        tZ72Opcions p;
        p.fPosaValorOpcio(QStringLiteral("codi"), QLatin1String(e.codi));
        // The texts depend on the language, so they are cut to a fixed length, 30 and 20
        // characters, before being stored.
        p.fPosaValorOpcio(QStringLiteral("descrip"), DonaTextIdioma(e.text1).left(30));
        p.fPosaValorOpcio(QStringLiteral("descrip2"), DonaTextIdioma(e.text2).left(20));
        // An article already there makes the insert fail, and it is left as it is.
        ExecutaSQLAmbParametres({QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_DESCRIP2,A_UBICACIO) "
                                                "VALUES (:codi,:descrip,:descrip2,'00000')")},
                                p, &thread->GetConnexioEmpresa());
    }
}

// Builds only the assignment of an UPDATE; the field name comes from the dictionary and the amount
// is written into the text with a decimal point, so nothing is left to bind. A table number out of
// range gives an empty text.
void DonaCondicioLimitsCamp(int numTaula, const QString& camp, QString& text, Money import)
{
    text.clear();
    tZ72DadesDeThread* thread = Principal();
    if (!thread || numTaula < 0 || size_t(numTaula) >= thread->Taules.size())
        return;
    const tZ72DefinicioCamp* def = thread->Taules[size_t(numTaula)].DefCamps.Find(camp);
    const int longitud = def->Longitud, decimals = def->Decimals;
    // The length includes the decimal point: length 8 with 2 decimals gives "99999.99", and
    // without decimals "99999999".
    QString limit = decimals == 0 ? QString(longitud, u'9')
                                  : QString(longitud - decimals - 1, u'9') + u'.' + QString(decimals, u'9');
    const bool firebird = thread->Engine != te_MySql;
    const QString nom = def->NomCamp;
    const QString quantitat = MonedaATextAmbPunt(import);
    // The smaller of the sum and the limit is kept, so an addition that would go past the column's
    // range stops at its highest value.
    if (import >= Money())
        text = nom + u'=' + (firebird ? QStringLiteral("MINVALUE") : QStringLiteral("LEAST")) + u'(' + nom + u'+'
               + quantitat + u',' + limit + u')';
    else {
        // The first 9 becomes the sign, so the limit keeps the column's length: "99999.99" turns
        // into "-9999.99". The amount brings its own minus, which is why no operator is written
        // between the field and it.
        limit[0] = u'-';
        text = nom + u'=' + (firebird ? QStringLiteral("MAXVALUE") : QStringLiteral("GREATEST")) + u'(' + nom
               + quantitat + u',' + limit + u')';
    }
}

// Keeps the dictionary's order, so the same list can serve for both the target columns and the
// SELECT of a copy within the table.
void DonaLlistaCampsSenseClau(tZ72DadesDeThread* thread, int numTaula, QString& text)
{
    text.clear();
    if (!thread || numTaula < 0 || size_t(numTaula) >= thread->Taules.size())
        return;
    const tZ72DefinicioCamps& camps = thread->Taules[size_t(numTaula)].DefCamps;
    QStringList noms;
    for (int i = 0; i < camps.Count(); ++i)
        if (camps.Items(i) && camps.Items(i)->Constraints != tcPrimaryKeyGenerator)
            noms << camps.Items(i)->NomCamp;
    text = noms.join(u',');
}

// The locks belong to the fiscal year in I_EJERCIC, so a date in another year is reported as not
// locked, as is any date without a connected company.
bool MesBloquejat(const QDate& data, tZ72DadesDeThread* thread)
{
    if (!thread)
        thread = Principal();
    if (!EmpresaConnectada(thread) || data.year() != ValorOpcioEnter(thread, QStringLiteral("I_EJERCIC")))
        return false;
    // The month goes without a leading zero: March reads I_BLOQ_M3 and December I_BLOQ_M12.
    return OpcioActiva(thread, QStringLiteral("I_BLOQ_M") + QString::number(data.month()));
}

// Only the first letter decides, in either case; a channel that does not begin with "C", an empty
// one included, takes the second value. DonaTagAccesClientProveidor applies the same test, so both
// must change together.
int DonaContextAjudaClientProveidor(const QString& canal)
{
    return canal.left(1).toUpper() == QLatin1String("C") ? 358917 : 234;
}

int DonaTagAccesClientProveidor(const QString& canal)
{
    return canal.left(1).toUpper() == QLatin1String("C") ? 21056 : 21051;
}
