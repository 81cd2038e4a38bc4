// The import of lines into a document: the grid's layout, the small rules and the listing query.
#include "KD.Operacions.Vendes.Importacio.h"

#include "KD.Operacions.Vendes.Importacio.Intern.h"

namespace kdvecl {

using namespace ImportacioIntern;

// --- Layout and small rules ----------------------------------------------------------------------

tVECL5ConfColumnesaReixa ConstrueixConfCol5(tVECLTipusFinestraInsert parTipus, tEstatCompraVenda parCostat,
                                            bool parCaixes, bool parMultiMagatzem)
{
    // Posicio goes from column id to place in the grid, with -1 for an id the window does not
    // show. Each case lists its ids in display order, and the loop at the end inverts that list.
    tVECL5ConfColumnesaReixa c;
    c.Posicio.fill(-1);
    QList<int> ordre;
    const bool venda = parCostat == eVenda;
    switch (parTipus) {
    case tfi_GenAutoComandesVenda:
        // Optional columns push the later ones along. Without boxes id 13 is at place 3; with
        // boxes id 12 takes place 3 and id 13 moves to 4.
        ordre << 9 << 10 << 11;
        if (parCaixes)
            ordre << 12;
        ordre << 13;
        if (parCaixes)
            ordre << 14;
        ordre << 16 << 19 << 24 << 15 << 36 << 17 << 56;
        break;
    case tfi_StockMinim: ordre << 9 << 10 << 15 << 16 << 17 << 19 << 24 << 56; break;
    case tfi_InsertaDocuments:
        ordre << 0 << 1 << 2;
        if (venda)
            ordre << 3;
        if (parMultiMagatzem)
            ordre << 4;
        if (venda)
            ordre << 5;
        ordre << 6 << 7 << 8 << 9 << 10;
        if (!venda)
            ordre << 15;
        ordre << 16 << 17;
        // Ids not placed yet follow in numeric order, so a column left out above, such as 3 or 5
        // in a purchase, still gets a place further on. The contains test prevents an id from
        // being listed twice, which would leave a gap in the places. Id 56 is held back to stay
        // last.
        for (int i = 0; i < kdNumIdsImport; ++i)
            if (i != 56 && !ordre.contains(i))
                ordre << i;
        ordre << 56;
        break;
    }
    for (int i = 0; i < ordre.size(); ++i)
        c.Posicio[size_t(ordre.at(i))] = i;
    c.Columnes = int(ordre.size());
    return c;
}

// Turns typed text into a plain number: " 0012A" gives "12" and "ABC" gives "0". Blank text gives
// an empty string, which ConsultaImport takes as no number filter, while "0" does filter.
QString NormalitzaNumDocImport(const QString& parNumDoc)
{
    if (parNumDoc.trimmed().isEmpty())
        return {};
    int i = 0;
    while (i < parNumDoc.size() && parNumDoc.at(i).isSpace())
        ++i;
    bool negatiu = false;
    if (i < parNumDoc.size() && (parNumDoc.at(i) == u'-' || parNumDoc.at(i) == u'+'))
        negatiu = parNumDoc.at(i++) == u'-';
    qint64 n = 0;
    // Reading stops at the first character that is not a digit or once n reaches 100000000000. The
    // result stays below 10^12, far from overflowing qint64, and further digits are ignored.
    while (i < parNumDoc.size() && parNumDoc.at(i).isDigit() && n < 100000000000LL)
        n = n * 10 + parNumDoc.at(i++).digitValue();
    return QString::number(negatiu ? -n : n);
}

// A blank series and "_" both stand for series A; other values are used trimmed.
QString SerieDocumentsAImportar(const QString& parSerie)
{
    const QString s = parSerie.trimmed();
    return s.isEmpty() || s == u"_" ? L("A") : s;
}

// Matches without regard to case. "AB" and "AB*" look for the start of the value, "*AB" for the
// text anywhere in it. An empty pattern, a lone "*" and a star in the middle or more than one
// match nothing.
bool CoincideixPatroCerca(const QString& parPatro, const QString& parValor)
{
    const QString p = parPatro.toUpper();
    const QString v = parValor.toUpper();
    if (p.isEmpty())
        return false;
    if (!p.contains(u'*'))
        return v.startsWith(p);
    if (p == u"*")
        return false;
    // The part before the final star must hold no other star; otherwise the pattern falls through
    // to the last return.
    if (p.endsWith(u'*') && !p.left(p.size() - 1).contains(u'*'))
        return v.startsWith(p.left(p.size() - 1));
    if (p.startsWith(u'*') && !p.mid(1).contains(u'*'))
        return v.contains(p.mid(1));
    return false;
}

// Makes the channel and number key of a document: a C1 row with delivery note 57 gives "C1000057".
// C1, C2 and P2 take the number from iiNumAlb, the rest from iiNumDoc. Numbers over six digits are
// not cut.
QString ClauDocumentImport(const tKDFilaImport& parFila)
{
    const QString canal = parFila[iiCanal];
    const QString num = CanalDeDocumentAmbAlbara(canal) ? parFila[iiNumAlb] : parFila[iiNumDoc];
    return canal + QString::number(Enter64(num)).rightJustified(6, u'0');
}

// --- Listing ------------------------------------------------------------------------------------

tKDConsultaImport ConsultaImport(const tKDParametresImport& parP)
{
    // Typed values go into Parametres and never into the SQL text, which is built from fixed
    // pieces.
    tKDConsultaImport r;
    const bool venda = parP.Costat == eVenda;
    const bool ambNum = !parP.NumDoc.isEmpty();
    const QString crlf = L("\r\n");
    auto& p = r.Parametres;
    if (parP.TipusFinestra == tfi_InsertaDocuments) {
        // Holds the channels the target may take lines from: a sales eAlbara reads C1 and C0. It
        // stays empty for a target with no case below, and the result then has an empty SQL that
        // the caller must check for.
        QString canals;
        if (venda) {
            switch (parP.Tipus) {
            case ePressupost: canals = ambNum ? L("(L_CANAL='C0')") : L("(L_CANAL='C@')"); break;
            case eComanda: canals = L("(L_CANAL='C0')"); break;
            case eAlbara: canals = L("(L_CANAL='C1') OR (L_CANAL='C0')"); break;
            case eFactura: canals = L("(L_CANAL='C2') OR (L_CANAL='C1') OR (L_CANAL='C0')"); break;
            default: break;
            }
        } else {
            switch (parP.Tipus) {
            case ePressupost:
            case eComanda: canals = L("(L_CANAL='P0')"); break;
            case eAlbara: canals = L("(L_CANAL='P1') OR (L_CANAL='P0')"); break;
            case eFactura: canals = L("(L_CANAL='P2') OR (L_CANAL='P1') OR (L_CANAL='P0')"); break;
            default: break;
            }
        }
        // A template target has nothing to take lines from.
        if (canals.isEmpty())
            return r;
        QString sql = L("SELECT KDLIN.*, ");
        if (parP.PreusEspecials)
            sql += L("COALESCE(KDAPE.Q_REF_PROV,KDART.A_REF_PROV) AS REF_PROV_ESP, ") + crlf;
        sql += L("KDART.A_DESCRIP, KDART.A_REF_PROV FROM KDLIN ") + crlf + L("LEFT JOIN KDART ON (L_CODIGO=A_CODIGO) ") + crlf;
        if (parP.PreusEspecials)
            sql += L("LEFT JOIN KDAPE ON (A_CODIGO=Q_CODIGO) AND (Q_NUM_PRO=A_PROVEED) ") + crlf;
        // The first of the two parentheses stays open until after the party filter, so the OR
        // added further down is an alternative to the whole group.
        sql += L("WHERE ((") + canals + L(") AND (L_SERIE=:pSerie) ");
        p.insert(L("pSerie"), SerieDocumentsAImportar(parP.Serie));
        if (ambNum) {
            // One typed number is compared with L_NUM_ALB or L_NUM_DOC depending on the channel,
            // so it is bound twice.
            const qint64 n = parP.NumDoc.toLongLong();
            if (venda)
                sql += L("AND ((((L_CANAL='C1') OR (L_CANAL='P2')) AND (L_NUM_ALB=:pNum1)) "
                         "OR ((L_CANAL<>'C1') AND (L_CANAL<>'P2') AND (L_NUM_DOC=:pNum2))) ");
            else
                sql += L("AND (((L_CANAL='P2') AND (L_NUM_ALB=:pNum1)) OR ((L_CANAL<>'P2') AND (L_NUM_DOC=:pNum2))) ");
            p.insert(L("pNum1"), n);
            p.insert(L("pNum2"), n);
        }
        if (venda) {
            sql += L("AND ((L_NUM_CLI=:pPart1) OR (L_NUM_PCL=:pPart2)) ");
            p.insert(L("pPart1"), parP.Part);
            p.insert(L("pPart2"), parP.Part);
        } else {
            sql += L("AND (L_NUM_PRO=:pPart1) ");
            p.insert(L("pPart1"), parP.Part);
        }
        sql += crlf + L(")");
        // Adds C0 documents without a customer, found by number alone: this branch lies outside
        // the group, so neither the series nor the customer applies to it.
        if (venda && ambNum && (parP.Tipus == eComanda || parP.Tipus == eAlbara || parP.Tipus == eFactura)) {
            sql += L(" OR ((L_CANAL='C0') AND (L_NUM_DOC=:pNum3) AND (L_NUM_CLI=0) AND (L_LINEA>0)) ");
            p.insert(L("pNum3"), parP.NumDoc.toLongLong());
        }
        // Keeps the lines of a document together and in line order, as Grup needs to find its
        // neighbours. The descending channel puts C2 before C1 and C1 before C0.
        sql += L(" ORDER BY L_CANAL DESC, L_SERIE, L_NUM_ALB,L_NUM_DOC, L_LINEA");
        r.SQL = sql;
        return r;
    }
    if (parP.TipusFinestra == tfi_StockMinim) {
        QString sql = L("SELECT A_CODIGO, A_DESCRIP, A_SECCION, A_TIPO_IVA, ");
        sql += parP.PreusEspecials ? L("COALESCE(KDAPE.Q_REF_PROV,A_REF_PROV) AS A_REF_PROV, ") : L("A_REF_PROV, ");
        sql += L("A_P_COMPRA, A_UBICACIO, ");
        if (parP.Caixes)
            sql += L("A_CAMPVAR2, ");
        sql += L("A_EXISTEN, A_ENT_PEND, A_SAL_PEND, A_STK_MAX, A_STK_MIN, A_STK_REP FROM KDART ") + crlf;
        if (parP.PreusEspecials)
            sql += L("LEFT JOIN KDAPE ON ((A_CODIGO=Q_CODIGO) AND (Q_NUM_PRO=A_PROVEED)) ") + crlf;
        // An article is listed when its minimum exceeds stock plus incoming minus outgoing. With
        // minimum 10, stock 6, incoming 5 and outgoing 3, 10 is above 8 and it appears. NULL
        // amounts count as 0, but a NULL location fails the comparisons and leaves the article
        // out.
        sql += L("WHERE (A_UBICACIO<>'00000') AND (A_UBICACIO<>'00 00') AND (A_PROVEED=:pPart) AND "
                 "(COALESCE(A_STK_MIN,0)>COALESCE(A_EXISTEN,0)+COALESCE(A_ENT_PEND,0)-COALESCE(A_SAL_PEND,0))") +
               crlf + L("ORDER BY A_CODIGO");
        p.insert(L("pPart"), parP.Part);
        r.SQL = sql;
        return r;
    }
    // The customer's sales history: delivery notes and invoices, one row per article and date.
    const QString filtre = L("WHERE (L_CODIGO<>'0') AND (L_CODIGO<>'') AND (L_CODIGO<>'CER') AND (L_CODIGO<>'IBEE') AND "
                             "(L_NUM_CLI=:pPart) AND ((L_CANAL='C2') OR (L_CANAL='C3')) ");
    p.insert(L("pPart"), parP.Part);
    QString sql;
    // L_ADIC1 is text, so the boxes must be converted before they are summed. The form in braces
    // is not SQL of either engine and has to be translated before the query runs.
    if (parP.Caixes) {
        sql = L("SELECT L_CODIGO,ULTIMAVENTA,A_CODIGO, A_DESCRIP, A_TIPO_IVA, A_SECCION, A_REF_PROV,A_CAMPVAR2,"
                "SUM(CANTIDAD) AS CANTIDAD, SUM(CAJAS) AS CAJAS") + crlf + L("FROM") + crlf + L("(") + crlf +
              L("SELECT L_CODIGO,L_CANTIDAD AS CANTIDAD,{STRING_TO_REAL(L_ADIC1)} AS CAJAS,L_FECH_DOC AS ULTIMAVENTA") + crlf +
              L("FROM KDLIN") + crlf + filtre + crlf + L(") PART1") + crlf + L("LEFT JOIN KDART ON (A_CODIGO=L_CODIGO)") + crlf +
              L("GROUP BY L_CODIGO,ULTIMAVENTA,A_CODIGO, A_DESCRIP, A_TIPO_IVA, A_SECCION, A_REF_PROV,A_CAMPVAR2") + crlf;
    } else {
        // The inner query adds up each document's lines and the outer one joins documents of the
        // same date: 3 and 2 units of an article on one day give one row of 5. The LEFT JOIN keeps
        // articles no longer in KDART.
        sql = L("SELECT L_CODIGO,ULTIMAVENTA, A_CODIGO, A_DESCRIP, A_TIPO_IVA, A_SECCION, A_REF_PROV, SUM(CANTIDAD) AS CANTIDAD ") +
              crlf + L("FROM") + crlf + L("(") + crlf +
              L("SELECT L_CODIGO,SUM(L_CANTIDAD) AS CANTIDAD,L_FECH_DOC AS ULTIMAVENTA") + crlf + L("FROM KDLIN") + crlf +
              filtre + crlf + L("GROUP BY L_CANAL,L_SERIE,L_NUM_DOC,L_CODIGO,L_FECH_DOC") + crlf + L(") PART1") + crlf +
              L("LEFT JOIN KDART ON (A_CODIGO=L_CODIGO)") + crlf +
              L("GROUP BY L_CODIGO,ULTIMAVENTA, A_CODIGO, A_DESCRIP, A_TIPO_IVA, A_SECCION, A_REF_PROV ") + crlf;
    }
    sql += L("ORDER BY ULTIMAVENTA DESC,L_CODIGO DESC");
    r.SQL = sql;
    return r;
}


}  // namespace kdvecl
