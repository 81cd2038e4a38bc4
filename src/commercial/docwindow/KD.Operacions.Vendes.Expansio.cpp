/*
 * Reads batches, description lines and component lists (escandall) from the database, and does the
 * arithmetic for spreading quantities over batches, checking stock and totalling per-unit charges.
 * The readers bind the trimmed article code and throw when the query does not open, so an empty
 * list means no rows, not a failure. The batch list feeds the split, whose results point back into
 * it by index, so that list must stay unchanged between the two. The stock control and the charge
 * totals build up state call by call.
 */
#include "KD.Operacions.Vendes.Expansio.h"

#include "KD.Defs.Funcions.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

namespace kdvecl {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }
QString TextDe(const QVariant& v) { return (!v.isValid() || v.isNull() || EsVariantNull(v)) ? QString() : v.toString().trimmed(); }

}  // namespace

// Rows come oldest date first and only with stock above zero. The split below relies on both: it
// takes batches in list order, and a batch with a negative quantity would make the remainder grow.
QList<tKDPartidaExistencies> LlegeixPartidesAmbExistencies(dal::Connection& parConnexio, const QString& parCodi)
{
    dal::Query q(parConnexio, L("SELECT Z_PARTIDA,Z_FECHA,Z_EXISTEN,A_CAMPVAR2 FROM KDPAR\nLEFT JOIN KDART ON (A_CODIGO=Z_CODIGO)\n"
                                "WHERE (Z_CODIGO=:cod) AND (Z_EXISTEN>0) ORDER BY Z_FECHA"));
    q.SetParam(L("cod"), parCodi.trimmed());
    if (!q.Open())
        throw Exception(q.LastError().message);
    QList<tKDPartidaExistencies> r;
    for (; !q.Eof(); q.Next())
        r << tKDPartidaExistencies{TextDe(q.Value(0)), q.Value(1).toDate(), VariantAMoneda(q.Value(2)),
                                   VariantAMoneda(q.Value(3))};
    return r;
}

// What the batches cannot cover goes out as one last piece with index -1. For example, 10 over
// batches of 4 and 3 gives {0, 4}, {1, 3}, {-1, 3}. A zero or negative quantity gives an empty
// list.
QList<tKDTrosPartida> RepartimentPerPartides(Money parQuantitat, const QList<tKDPartidaExistencies>& parPartides)
{
    QList<tKDTrosPartida> r;
    Money resta = parQuantitat;
    int i = 0;
    while (resta > Money()) {
        const bool queden = i < parPartides.size();
        Money pren = resta;
        if (queden && resta > parPartides.at(i).Existencies)
            pren = parPartides.at(i).Existencies;
        r << tKDTrosPartida{queden ? i : -1, pren};
        resta -= pren;
        if (queden)
            ++i;
    }
    return r;
}

QStringList LlegeixDescripcionsArticle(dal::Connection& parConnexio, const QString& parCodi, bool parLlarga)
{
    dal::Query q(parConnexio, L("SELECT K_DESCRIP\r\nFROM KDDMM\r\nWHERE K_CODIGO=:codigo\r\nORDER BY K_LINEA"));
    q.SetParam(L("codigo"), parCodi.trimmed());
    if (!q.Open())
        throw Exception(q.LastError().message);
    QStringList textos;
    // Trailing blanks of a fixed-length column differ by engine: the texts are read without them.
    for (; !q.Eof(); q.Next()) {
        QString t = q.Value(0).toString();
        while (t.endsWith(u' '))
            t.chop(1);
        textos << t;
    }
    QStringList files;
    for (qsizetype i = 0; i < textos.size(); i += parLlarga ? 2 : 1) {
        // Pads or cuts to exactly 30 characters, so in the long form the second text of each pair
        // starts at column 31. An odd last text stands alone.
        QString text = textos.at(i).leftJustified(30, u' ', true);
        if (parLlarga && i + 1 < textos.size())
            text += textos.at(i + 1);
        files << text;
    }
    return files;
}

bool EsArticleAmbEscandall(const tZ72Opcions& parArticle)
{
    const QString ubicacio = parArticle.fBuscaValorOpcio(L("A_UBICACIO")).toString();
    return (ubicacio == u"00000" || ubicacio == u"00 00") && TextDe(parArticle.fBuscaValorOpcio(L("A_ESCAND"))) == u"S";
}

QList<tKDComponentEscandall> LlegeixComponentsEscandall(dal::Connection& parConnexio, const QString& parCodi,
                                                        bool parVenda)
{
    // The left join keeps a component whose article is missing, with null article columns; the
    // inner join on the compound gives no rows at all when the compound's own article is missing.
    dal::Query q(parConnexio,
                 L("SELECT KDART.A_CODIGO,KDART.A_TIPO_IVA,KDART.A_SECCION,COMPOST.A_UBICACIO,COMPOST.A_P_DEFINI,E_DESCRIP,"
                   "E_REF_PROV,E_CANT_SIM,S_FOCCAN,S_FORCAN FROM KDESC LEFT JOIN KDART ON E_COD_SIM=KDART.A_CODIGO JOIN "
                   "KDART AS COMPOST ON E_COD_COM=COMPOST.A_CODIGO LEFT JOIN KDSEC ON KDART.A_SECCION=S_NUMERO WHERE "
                   "E_COD_COM=:codigo ORDER BY E_LINEA"));
    q.SetParam(L("codigo"), parCodi.trimmed());
    if (!q.Open())
        throw Exception(q.LastError().message);
    QList<tKDComponentEscandall> r;
    for (; !q.Eof(); q.Next())
        r << tKDComponentEscandall{TextDe(q.Value(0)), q.Value(5).toString().trimmed(), TextDe(q.Value(6)),
                                   TextDe(q.Value(parVenda ? 9 : 8)), q.Value(1).toInt(), q.Value(2).toInt(),
                                   VariantAMoneda(q.Value(7))};
    return r;
}

bool CodisSegueixenEscandall(dal::Connection& parConnexio, const QString& parCodiCompost,
                             const QStringList& parCodisFiles)
{
    dal::Query q(parConnexio, L("SELECT E_COD_COM,E_COD_SIM FROM KDESC WHERE E_COD_COM=:codi ORDER BY E_LINEA"));
    q.SetParam(L("codi"), parCodiCompost.trimmed());
    if (!q.Open())
        throw Exception(q.LastError().message);
    // Compares position by position, so order and repeats count. The list may stop short of the
    // components, and an empty one passes, but a code beyond the last component fails.
    for (const QString& codi : parCodisFiles) {
        if (q.Eof() || TextDe(q.Value(1)) != codi.trimmed())
            return false;
        q.Next();
    }
    return true;
}

// Sums repeated codes first, so several rows of one component are checked together. With stock 10,
// pending 3 and minimum 2, adding 5 sets nothing, 6 in all sets 39862 and 8 in all sets 39861.
void tKDControlStockComponents::Afegeix(const QString& parCodi, Money parQuantitat, const tZ72Opcions& parArticle)
{
    Money suma = parQuantitat;
    bool trobat = false;
    for (auto& [codi, q] : fAfegit)
        if (codi == parCodi) {
            q += parQuantitat;
            suma = q;
            trobat = true;
        }
    if (!trobat)
        fAfegit.append({parCodi, parQuantitat});
    const Money existencies = VariantAMoneda(parArticle.fBuscaValorOpcio(L("A_EXISTEN")));
    const Money pendents = VariantAMoneda(parArticle.fBuscaValorOpcio(L("A_SAL_PEND")));
    const Money minim = VariantAMoneda(parArticle.fBuscaValorOpcio(L("A_STK_MIN")));
    // 39861 overwrites an earlier 39862, while 39862 is set only when there is no message yet, so
    // the graver one survives later articles.
    if (pendents + suma > existencies)
        fMissatge = 39861;
    else if (!minim.isZero() && minim > existencies - pendents - suma && fMissatge == 0)
        fMissatge = 39862;
}

bool tKDTotalsTaxes::AfegeixTaxa(int parTipusIva, Money parQuantitat, Money parPerUnitat, int parDecimalsPreu)
{
    // The range test also guards the array index below. False means nothing was added.
    if (parPerUnitat.isZero() || parTipusIva < 0 || parTipusIva > 3)
        return false;
    const size_t t = size_t(parTipusIva);
    // Rounds the running total after each addition, not once at the end, so the order of the lines
    // can affect the result.
    Import[t] = ArrodoneixMoneda(parDecimalsPreu, Import[t] + MultiplicaMoneda(parQuantitat, parPerUnitat));
    Quantitat[t] += parQuantitat;
    Usat[t] = true;
    return true;
}

void tKDTotalsTaxes::AfegeixPuntVerd(Money parQuantitat, Money parPerUnitat, int parDecimalsPreu)
{
    PuntVerd = ArrodoneixMoneda(parDecimalsPreu, PuntVerd + MultiplicaMoneda(parQuantitat, parPerUnitat));
}

// Returns one line when the rounded price reproduces the total to 2 decimals, else splits off a
// last unit that absorbs the difference. Total 10.00 for 3 units at 2 decimals: 3 x 3.33 is 9.99,
// so the lines are 2 at 3.33 and 1 at 3.34.
QList<tKDLiniaTaxa> LiniesTaxaExactes(Money parTotal, Money parQuantitat, int parDecimalsPreu)
{
    // With no quantity to divide by, the whole total travels as the price.
    if (parQuantitat.isZero())
        return {{parQuantitat, parTotal}};
    const Money preu = ArrodoneixMoneda(parDecimalsPreu, DivideixMoneda(parTotal, parQuantitat));
    const Money total = ArrodoneixA2Decimals(parTotal);
    if (ArrodoneixA2Decimals(MultiplicaMoneda(parQuantitat, preu)) == total)
        return {{parQuantitat, preu}};
    const Money u = Money::fromInteger(1);
    const bool negativa = parQuantitat < Money();
    const Money absoluta = negativa ? Money() - parQuantitat : parQuantitat;
    // One unit or less leaves nothing to split, so the price gets 4 decimals instead.
    if (absoluta <= u)
        return {{parQuantitat, ArrodoneixMoneda(4, DivideixMoneda(parTotal, parQuantitat))}};
    const Money darrera = negativa ? Money() - u : u;
    const Money resta = parQuantitat - darrera;
    const Money primer = ArrodoneixA2Decimals(MultiplicaMoneda(resta, preu));
    // The last unit's price times its quantity (1 or -1) is what is left of the total.
    const Money ultim = negativa ? primer - total : total - primer;
    return {{resta, preu}, {darrera, ultim}};
}

}  // namespace kdvecl
