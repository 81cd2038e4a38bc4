// Document printing: the rules that need no database (formats, channels, titles), the line query
// and the addressee.
#include "KD.Operacions.Vendes.Impressio.h"

#include "KD.Operacions.Vendes.Impressio.Intern.h"

using namespace KDVECLIntern;

// ---- Rules without a database ----

namespace kdimpressio {

// Maps a channel code to its group of print formats, or to an empty string when it has none. C0
// and C2 match by prefix, so C2_PARK gives VECA, while C1, C5 and the P channels must match
// exactly. C3A and C4 give nothing here unless CanalFormat has first turned them into C2 and C0.
QString GrupFormats(const QString& c)
{
    if (c == u"C@" || c.startsWith(L("C0")))
        return L("VECP");
    if (c == u"C1")
        return L("VECC");
    if (c.startsWith(L("C2")))
        return L("VECA");
    if (c == u"C3" || c == u"C3_PARK")
        return L("VECF");
    if (c == u"C5")
        return L("OTFX");
    if (c == u"P0" || c == u"P1")
        return L("COCP");
    if (c == u"P2")
        return L("CORP");
    if (c == u"P3")
        return L("COEF");
    return {};
}

// VECF gives KDVECF01. An empty group stays empty, so a channel without formats does not end up
// with the name KD01.
QString FormatDefecte(const QString& g) { return g.isEmpty() ? QString() : L("KD") + g + L("01"); }

// Replaces a channel with the one whose formats it borrows; any other channel comes back
// unchanged. The ticket flag matters only for exactly C3: C3_PARK keeps its own code even when the
// flag is set.
QString CanalFormat(const QString& c, bool parEsTicket)
{
    if (c == u"C3A")
        return L("C2");
    if ((c == u"C3" && parEsTicket) || c == u"TK_MEMBRETE")
        return L("TK");
    // A consumption prints with the quotation's formats.
    if (c == u"C4")
        return L("C0");
    return c;
}

// Apart from the TK family, codes must match whole: C2 has a list, but C2_PARK and C3A get an
// empty string.
QString TaulesConstructor(const QString& c)
{
    if (c == u"P1" || c == u"P2")
        return L("KDINI,KDLIN,KDPRO,KDART,KDSEC");
    if (c == u"P3")
        return L("KDINI,KDLIN,KDFAC,KDPRO,KDART,KDSEC");
    if (c == u"C0" || c == u"C1" || c == u"C2")
        return L("KDINI,KDLIN,KDCLI,KDVEN,KDART,KDSEC");
    if (c == u"C3")
        return L("KDINI,KDLIN,KDFAC,KDCLI,KDVEN,KDART,KDSEC");
    if (c == u"C5")
        return L("KDINI,KDLIN,KDOTR,KDCLI,KDVEN,KDART,KDSEC");
    if (c.startsWith(L("TK")))
        return L("KDINI,KDTPV,KDTPL,KDTIK,KDART,KDSEC");
    return {};
}

// Language 0 means none was chosen, and the user's language decides: the second one for printer 2,
// the first one for any other.
int DonaIdiomaImpressio(int parIdioma, int parImpressora, int parIdiomaUsuari, int parIdiomaUsuari2)
{
    int r = parIdioma;
    if (r == 0)
        r = parImpressora == 2 ? parIdiomaUsuari2 : parIdiomaUsuari;
    // The range is checked after the fallback, so a user language of 0 also ends as 1. Languages 4
    // to 9 pass here, although TextIdioma reads its texts from set 1 for them.
    return r >= 1 && r <= 9 ? r : 1;
}

// Puts series and number between the name and its extension: "Factura.pdf" with series "A" and
// number "12" gives "FacturaA12.pdf".
QString NomFitxerReimpressio(const QString& f, const QString& parSerie, const QString& parNumero)
{
    const QFileInfo fi(f);
    const QString ext = fi.suffix();
    // The extra 1 takes off the dot, which is put back with the extension below. Cutting the
    // original string keeps any folder in front of the name, and only the last extension is split
    // off: "a.b.pdf" keeps "a.b".
    const QString base = ext.isEmpty() ? f : f.left(f.size() - ext.size() - 1);
    return base + parSerie.trimmed() + parNumero.trimmed() + (ext.isEmpty() ? QString() : u'.' + ext);
}

// Returns the id of the text that names the kind of document, in sentence case, unlike the titles
// of TextTitol. 0 means no text, and TextIdioma turns it into an empty string.
int TextDescripcio(const QString& c, bool parProforma)
{
    if (c == u"C@")
        return 39759;
    if (c == u"C0")
        return parProforma ? 39755 : 39750;
    if (c == u"C1" || c == u"P1")
        return 39751;
    if (c.startsWith(L("C2")) || c == u"C3A" || c == u"P2")
        return 39752;
    if (c == u"C3" || c == u"C3_PARK" || c == u"P3")
        return 39753;
    if (c == u"P0")
        return 39758;
    if (c == u"C5")
        return 39760;
    if (c == u"C4")
        return 39761;
    return 0;
}

// The decimals are dropped, not rounded, before the discount is adjusted: 12.9 goes in as 12.
int DtoLin(double x) { return AjustaDescompte(int(x)); }

// Wraps the whole text again on each call and returns one line of it, counted from 1. A number
// below 1 or past the last line gives an empty string, so a layout can ask for more lines than the
// text has.
QString LiniaObservacio(const QString& parText, int parLinia)
{
    if (parLinia <= 0)
        return {};
    QString t = parText;
    // Only the carriage return separates paragraphs. Dropping line feeds first makes a CR LF pair
    // count as one break instead of leaving a stray character at the start of the next line.
    t.remove(u'\n');
    QStringList linies;
    for (QString l : t.split(u'\r')) {
        while (l.size() > 60) {
            // Looks for the last space among the first 60 characters. With none, or only one at
            // position 0, the cut is made at 60; a cut at 0 would never shorten the text and the
            // loop would not end. A word of 130 letters gives pieces of 60, 60 and 10.
            qsizetype tall = l.left(60).lastIndexOf(u' ');
            if (tall <= 0)
                tall = 60;
            linies << l.left(tall);
            // The space at which a line was broken is dropped so that the next line does not start
            // with it. After a forced cut at 60 nothing is dropped.
            l = l.mid(tall).startsWith(u' ') && tall < 60 ? l.mid(tall + 1) : l.mid(tall);
        }
        // The rest is added even when empty, so blank paragraphs keep their line and the line
        // numbers after them stay right.
        linies << l;
    }
    return parLinia <= linies.size() ? linies[parLinia - 1] : QString();
}

// Quotations, templates, delivery notes and consumptions have one title, whatever the total or
// copy. The other channels take the invoice titles, chosen by sign and copy: a total of -50 on
// copy 2 gives 32103, and a total of 0 counts as positive.
int TextTitol(const QString& c, bool parProforma, double parTotal, int parNumCopia)
{
    if (c == u"C0")
        return parProforma ? 32106 : 32104;
    if (c == u"C@")
        return 32107;
    if (c.startsWith(L("C2")))
        return 32121;
    if (c.startsWith(L("C4")))
        return 32105;
    if (parNumCopia < 2)
        return parTotal >= 0 ? 32100 : 32102;
    return parTotal >= 0 ? 32101 : 32103;
}

// Returns the heading id of the VAT column, or 0 for no heading, which TextIdioma prints as empty
// text.
int TitolColumnaIva(bool parCompra, bool parEsTicket, int parTarifa, const QString& parSerie, const QString& parClasseIva)
{
    // Tested before the series and the VAT class, so a sale at price level 5 gets the discount
    // heading even in series "_".
    if (!parCompra && !parEsTicket && parTarifa == 5)
        return 32111;
    if (parSerie.trimmed() == u"_")
        return 0;
    // An empty class becomes a space, which is in neither list below, so the VAT heading stays.
    // Lower-case classes count as upper case.
    const QChar c = parClasseIva.isEmpty() ? QChar(u' ') : parClasseIva.at(0).toUpper();
    if (!parCompra ? QStringLiteral("CDEGVX").contains(c) : QStringLiteral("CEIV").contains(c))
        return 0;
    return 32110;
}

}  // namespace kdimpressio

// ---- The line query ----

namespace {
// The joins the company's options add to a line query: a column right after the first "SELECT",
// a join right before the first "LEFT JOIN" (the supplier references' before the first "WHERE").
// The print language is bound.
void AfegeixUnionsOpcions(tKDConsultaLinies& r, const QString& canal, const tZ72Opcions& o, tZ72DadesDeThread* th)
{
    // The article code column the joins are tied to. The _PARK ending is tested first, so TK_PARK
    // uses V_CODIGO and not the T_CODIGO of posted tickets.
    const QString codi = canal.endsWith(L("_PARK")) ? L("V_CODIGO") : canal.startsWith(L("TK")) ? L("T_CODIGO") : L("L_CODIGO");
    const bool compra = canal.startsWith(u'P');
    // Each column goes directly after SELECT, ahead of those added earlier, so the last one added
    // comes first. The text passed in must end with a comma.
    auto columna = [&](const QString& c) {
        const qsizetype p = r.SQL.indexOf(L("SELECT"), 0, Qt::CaseInsensitive);
        if (p >= 0)
            r.SQL.insert(p + 6, c);
    };
    auto unio = [&](const QString& j, const char* abans) {
        const qsizetype p = r.SQL.indexOf(L(abans), 0, Qt::CaseInsensitive);
        if (p >= 0)
            r.SQL.insert(p, j + u' ');
    };
    // Both branches join KDDMM under the same name and so exclude each other: this one counts the
    // rows of each article, the other takes the row whose K_LINEA is the print language.
    if (MultiliniaActiu(th) && DonaTipusVariables12(compra ? 1 : 0, th) == topc12_DescripcioLlarga) {
        columna(L("  NUMLINEASMULTI,"));
        unio(L(" LEFT JOIN (SELECT COUNT(*) AS NUMLINEASMULTI,K_CODIGO FROM KDDMM GROUP BY K_CODIGO ORDER BY K_CODIGO) AS "
               "KDDMM ON K_CODIGO=") + codi,
             "LEFT JOIN");
    } else if (IdiomesActius(th)) {
        columna(L("  K_DESCRIP,"));
        unio(L(" LEFT JOIN KDDMM ON ") + codi + L("=K_CODIGO AND K_LINEA=:KDIDIOMA"), "LEFT JOIN");
        r.Parametres.insert(L("KDIDIOMA"), Enter(o.fBuscaValorOpcio(L("{NumeroIdioma}"))));
    }
    // Only queries based on L_CODIGO get this join. Parked documents and tickets carry a blank
    // L_ADIC2 and have no lot to look up.
    if (TracabilitatActiva(th) && codi == u"L_CODIGO") {
        columna(L(" Z_FECHA AS L_FECH_PAR,"));
        unio(L(" LEFT JOIN KDPAR ON L_CODIGO=Z_CODIGO AND Z_PARTIDA=L_ADIC2"), "LEFT JOIN");
    }
    if (PreusEspecialsActius(th)) {
        // DISTINCT is valid only directly after SELECT, so this block has to stay the last one
        // that adds a column.
        columna(L(" DISTINCT  Q_REF_PROV,"));
        // The join reads A_CODIGO, and on sales A_PROVEED, so it must follow the join of KDART;
        // that is why it goes before WHERE. Purchases match the supplier of the line, sales the
        // supplier of the article.
        unio(compra ? L(" LEFT JOIN KDAPE ON (A_CODIGO=Q_CODIGO) AND (Q_NUM_PRO=L_NUM_PRO) ")
                    : L(" LEFT JOIN KDAPE ON (A_CODIGO=Q_CODIGO) AND (Q_NUM_PRO=A_PROVEED) "),
             "WHERE");
    }
}
}  // namespace

// Builds the statement and its parameters without running it. Each name placed in the SQL as :NAME
// has its value inserted in Parametres by the same path, so a change to one needs the other.
tKDConsultaLinies ConsultaLiniesDocument(const tZ72Opcions& o, const QString& parSQLInforme, tZ72DadesDeThread* th)
{
    tKDConsultaLinies r;
    QString canal = Opcio(o, "canal").trimmed();
    const QString serie = Opcio(o, "serie").trimmed();
    const int numero = Enter(o.fBuscaValorOpcio(L("numerodocumento")));
    r.Parametres.insert(L("KDSERIE"), serie);
    r.Parametres.insert(L("KDNUMDOC"), numero);
    if (canal.startsWith(L("C2PS"))) {
        // The order number starts at the sixth character, after C2PS and one separator. The
        // statement prints the delivery note together with that order's lines, and L_CANAL DESC
        // puts the C2 lines before the C1 lines.
        r.Parametres.insert(L("KDNUMPED"), TextAEnter(canal.mid(5)));
        r.SQL = L("SELECT KDLIN.*,KDART.*,KDSEC.* FROM KDLIN LEFT JOIN KDART ON L_CODIGO=A_CODIGO LEFT JOIN KDSEC ON "
                  "A_SECCION=S_NUMERO WHERE (L_SERIE=:KDSERIE) AND (((L_CANAL='C2') AND (L_NUM_DOC=:KDNUMDOC)) OR "
                  "((L_CANAL='C1') AND (L_NUM_DOC=:KDNUMPED))) ORDER BY L_CANAL DESC,L_LINEA");
        AfegeixUnionsOpcions(r, canal, o, th);
        return r;
    }
    const QString albDinsFac = Opcio(o, "{num_alb_dinsfac}").trimmed();
    bool albNumeric = false;
    // An empty or non-numeric option leaves albNumeric false, which tells "no delivery note asked
    // for" apart from number 0.
    const int numAlb = albDinsFac.toInt(&albNumeric);
    QString select, canalExpr, where;
    if (canal == u"C3A")
        select = L("L_NUM_ALB AS L_NUM_DOC,");
    if (albNumeric) {
        // The channel is a literal here, and KDCANAL is therefore not added to the parameters.
        canalExpr = L("'C3'");
    } else {
        canalExpr = L(":KDCANAL");
        // Two characters are enough to drop a suffix: C3_PARK reads the lines of C3.
        r.Parametres.insert(L("KDCANAL"), canal == u"C3A" ? L("C3") : canal.left(2));
    }
    // A consumption too is its internal number: another document of the account with the same
    // number is not printed with it.
    if (o.ExisteixOpcio(L("{numerodocumentofinintervalo}"))) {
        where = L("((L_NUM_DOC>=:KDNUMDOC) AND (L_NUM_DOC<=:KDNUMFIN))");
        r.Parametres.insert(L("KDNUMFIN"), Enter(o.fBuscaValorOpcio(L("{numerodocumentofinintervalo}"))));
    } else {
        where = L("(L_NUM_DOC=:KDNUMDOC)");
    }
    where += u' ';
    // Narrows the invoice to the lines of one delivery note. C3A without a number asks for 0, and
    // COALESCE lets lines with a null L_NUM_ALB match it too.
    if (canal == u"C3A" || albNumeric) {
        where += L("AND (COALESCE(L_NUM_ALB,0)=:KDNUMALB) ");
        r.Parametres.insert(L("KDNUMALB"), albNumeric ? numAlb : 0);
    }
    const QString s = parSQLInforme;
    // The layout's own statement is used only if it has all three markers; without one of them,
    // the columns, channel or document filter worked out above would be lost, so the built-in
    // statement replaces it.
    const bool propia = s.contains(L("[expresion_select]"), Qt::CaseInsensitive) &&
                        s.contains(L("[expresion_canal]"), Qt::CaseInsensitive) &&
                        s.contains(L("[expresion_where]"), Qt::CaseInsensitive);
    const QString base = propia ? s
                                : L("SELECT [expresion_select] KDLIN.*,KDART.*,KDSEC.* FROM KDLIN LEFT JOIN KDART ON "
                                    "L_CODIGO=A_CODIGO LEFT JOIN KDSEC ON A_SECCION=S_NUMERO WHERE "
                                    "(L_CANAL=[expresion_canal]) AND (L_SERIE=[serie]) AND [expresion_where] ORDER BY "
                                    "L_NUM_DOC,L_LINEA");
    // The placeholders are filled here; series and numbers stay bound parameters.
    r.SQL = ReemplacaMarcadors(base, [&](const QString& clau, QString& res) {
        // Markers are recognised in any case. An unknown one is written back with its brackets and
        // original spelling.
        const QString k = clau.toLower();
        if (k == u"expresion_select")
            res += select;
        else if (k == u"expresion_canal")
            res += canalExpr;
        else if (k == u"expresion_where")
            res += where;
        else if (k == u"serie")
            res += L(":KDSERIE");
        else if (k == u"numerodocumento")
            res += L(":KDNUMDOC");
        else
            res += u'[' + clau + u']';
    });
    if (!OpcioEs(o, "{solodefinirformato}", "S"))
        AfegeixUnionsOpcions(r, canal, o, th);
    return r;
}

// Gives parked documents and posted tickets the L_ column names of document lines, so that code
// reading rows by those names can handle them alike.
tKDConsultaLinies ConsultaLiniesTPV(const tZ72Opcions& o, tZ72DadesDeThread* th, const QDate& parData)
{
    tKDConsultaLinies r;
    const QString canal = Opcio(o, "canal").trimmed();
    // The series is a literal of the select list (an untyped parameter there is refused by
    // Firebird); numbers are bound.
    const QString codiSerie = Opcio(o, "serie").trimmed().left(1);
    // Only the first character of the series is kept, and an empty series becomes a space.
    // QuoteString adds the quotes the literal needs.
    const QString serie = dal::QuoteString(codiSerie.isEmpty() ? L(" ") : codiSerie);
    const int numero = Enter(o.fBuscaValorOpcio(L("numerodocumento")));
    if (canal.endsWith(L("_PARK"))) {
        // An open document: its stored lines under the names of document lines. A delivery note
        // not yet posted takes the company's next delivery-note number.
        int numDoc = numero;
        if (canal == u"C2_PARK")
            numDoc = TextAEnter(ValorINI(th, "I_N_ALBAR"));
        // One date serves as both document and delivery date, today when none is given. The ISO
        // form does not depend on the regional settings.
        const QString data = L("CAST('") + (parData.isValid() ? parData : QDate::currentDate()).toString(L("yyyy-MM-dd")) +
                             L("' AS DATE)");
        // NULLIF(0,0) yields a null that still has a number type. L_NUM_ALB is filled only for
        // C2_PARK and is 0 for the other parked channels.
        r.SQL = L("SELECT KDART.*,KDSEC.*,KDTPV.V_NUM_CAP,KDTPL.V_CODIGO,KDTPL.V_SECCION,'") + canal.left(2) +
                L("' AS L_CANAL,") + serie + L(" AS L_SERIE,") + QString::number(numDoc) +
                L(" AS L_NUM_DOC,KDTPL.V_LINEA AS L_LINEA,") + QString::number(canal == u"C2_PARK" ? numDoc : 0) +
                L(" AS L_NUM_ALB,KDTPV.V_CLIENTE AS L_NUM_CLI,NULLIF(0,0) AS L_NUM_PCL,"
                  "NULLIF(0,0) AS L_NUM_PRO,KDTPV.V_DTO_GRAL AS L_DTO_GEN,KDTPV.V_DTO_PP AS L_DTO_PP,"
                  "KDTPV.V_FOR_PAGO AS L_FOR_PAGO,KDTPV.V_REM_BCO AS L_REM_BCO,") +
                data + L(" AS L_FECH_DOC,") + data +
                L(" AS L_FECH_ENT,KDTPL.V_CODIGO AS L_CODIGO,KDTPL.V_DESCRIP AS L_DESCRIP,' ' AS L_ATTR,' ' AS L_ADIC1,"
                  "' ' AS L_ADIC2,KDTPL.V_TIPO_IVA AS L_TIPO_IVA,KDTPL.V_DTO AS L_DTO,KDTPL.V_P_UNIT AS L_P_UNIT,"
                  "KDTPL.V_CANTIDAD AS L_CANTIDAD,0 AS L_IMP_COM,0 AS L_IMP_BEN,0 AS L_ALMACEN_E,0 AS L_ALMACEN_S,"
                  "KDTPV.V_VEN_CAM AS L_NUM_VEN,0 AS L_ST_STOCK,' ' AS L_USUARIO "
                  "FROM KDTPL LEFT JOIN KDTPV ON KDTPV.V_NUM_CAP=KDTPL.V_NUM_CAP "
                  "LEFT JOIN KDART ON KDTPL.V_CODIGO=A_CODIGO LEFT JOIN KDSEC ON KDTPL.V_SECCION=S_NUMERO "
                  "WHERE KDTPV.V_NUM_CAP=:KDNUMCAP ORDER BY KDTPL.V_LINEA");
        // The lines are found by {num_cap}; the document number above only labels the rows.
        r.Parametres.insert(L("KDNUMCAP"), Enter(o.fBuscaValorOpcio(L("{num_cap}"))));
    } else {
        // Posted tickets, one or a range.
        r.SQL = L("SELECT KDART.*,KDSEC.*,T_CODIGO,T_SECCION,'TK' AS L_CANAL,") + serie +
                L(" AS L_SERIE,T_NUMERO AS L_NUM_DOC,T_LINEA AS L_LINEA,0 AS L_NUM_ALB,0 AS L_NUM_CLI,"
                  "NULLIF(0,0) AS L_NUM_PCL,NULLIF(0,0) AS L_NUM_PRO,0 AS L_DTO_GEN,0 AS L_DTO_PP,"
                  "'00000' AS L_FOR_PAGO,0 AS L_REM_BCO,T_FECHA AS L_FECH_DOC,T_FECHA AS L_FECH_ENT,T_CODIGO AS L_CODIGO,"
                  "T_DESCRIP AS L_DESCRIP,' ' AS L_ATTR,' ' AS L_ADIC1,' ' AS L_ADIC2,T_TIP_IVA AS L_TIPO_IVA,"
                  "T_DTO AS L_DTO,T_P_UNIT AS L_P_UNIT,T_CANTIDAD AS L_CANTIDAD,T_IMP_COM AS L_IMP_COM,"
                  "T_IMP_BEN AS L_IMP_BEN,0 AS L_ALMACEN_E,T_ALMACEN AS L_ALMACEN_S,T_VEN_CAM AS L_NUM_VEN,"
                  "0 AS L_ST_STOCK,' ' AS L_USUARIO FROM KDTIK LEFT JOIN KDART ON T_CODIGO=A_CODIGO "
                  "LEFT JOIN KDSEC ON T_SECCION=S_NUMERO WHERE (T_NUMERO>=:KDNUMDOC) AND (T_NUMERO<=:KDNUMFIN) "
                  "ORDER BY T_NUMERO,T_LINEA");
        r.Parametres.insert(L("KDNUMDOC"), numero);
        // Without an end of range, the end is the start and a single ticket is read.
        r.Parametres.insert(L("KDNUMFIN"), o.ExisteixOpcio(L("{numerodocumentofinintervalo}"))
                                               ? Enter(o.fBuscaValorOpcio(L("{numerodocumentofinintervalo}")))
                                               : numero);
    }
    AfegeixUnionsOpcions(r, canal, o, th);
    return r;
}

// ---- The addressee ----

tKDDestinatariDocument DestinatariDocument(const QMap<QString, QVariant>& parCapcalera, bool parCompra,
                                           bool parFactura, bool parAlbara, int parNumeroPart, bool parEsTicket)
{
    // A column absent from the row reads as empty text, so the same code serves a row with or
    // without invoice columns.
    auto C = [&](const char* c) { return FT(parCapcalera, c); };
    tKDDestinatariDocument d;
    d.Numero = parNumeroPart;
    if (!parCompra) {
        // The delivery address applies only to sales delivery notes, and only when it has a name.
        const bool envio = parAlbara && !C("C_NOM_ENV").isEmpty();
        d.Empresa = envio ? C("C_NOM_ENV") : parFactura ? C("F_NOM_CLPR") : C("C_EMPRESA");
        // Each part falls back by itself: with C_NOM_ENV filled and C_DOM_ENV empty, the delivery
        // name prints over the ordinary street address. The tax number never comes from the
        // delivery address.
        d.Domicil = envio && !C("C_DOM_ENV").isEmpty() ? C("C_DOM_ENV") : parFactura ? C("F_DOM_CLPR") : C("C_DOMICIL");
        d.Localid = envio && !C("C_LOC_ENV").isEmpty() ? C("C_LOC_ENV") : parFactura ? C("F_LOC_CLPR") : C("C_LOCALID");
        d.Nif = parFactura ? C("F_NIF_CLPR") : C("C_NIF");
        d.Persona = C("C_PERSONA");
        d.NomFis = C("C_NOM_FIS");
        d.Observacio = C("C_COMENTAR");
    } else {
        d.Empresa = parFactura ? C("F_NOM_CLPR") : C("P_EMPRESA");
        d.Domicil = parFactura ? C("F_DOM_CLPR") : C("P_DOMICIL");
        d.Localid = parFactura ? C("F_LOC_CLPR") : C("P_LOCALID");
        d.Nif = parFactura ? C("F_NIF_CLPR") : C("P_NIF");
        d.Persona = C("P_PERSONA");
        d.NomFis = C("P_NOM_FIS");
        d.Observacio = C("P_COMENTAR");
    }
    // A leading hyphen keeps the contact from printing. Party number 0 also clears it, and the
    // fiscal name below.
    if (d.Persona.startsWith(u'-') || parNumeroPart == 0)
        d.Persona.clear();
    if (parNumeroPart == 0)
        d.NomFis.clear();
    // Remarks that start with -, ! or + are kept off the document, and a ticket prints none at
    // all.
    if (parEsTicket || d.Observacio.startsWith(u'-') || d.Observacio.startsWith(u'!') || d.Observacio.startsWith(u'+'))
        d.Observacio.clear();
    return d;
}

tKDDestinatariDocument LlegeixDestinatariVenda(dal::Connection& parConnexio, bool parFactura, bool parAlbara,
                                               const QString& parSerie, int parNumero, int parClient)
{
    // Customer 0 has no record to read, but an invoice is still looked up because it stores the
    // addressee's name and address itself.
    if (!parFactura && parClient == 0)
        return {};
    dal::Query q(parConnexio, parFactura ? L("SELECT * FROM KDFAC LEFT JOIN KDCLI ON F_NUM_CLI=C_NUMERO WHERE "
                                             "(F_CANAL='C') AND (F_SERIE=:SERIE) AND (F_NUM_FAC=:NUM)")
                                         : L("SELECT * FROM KDCLI WHERE (C_NUMERO=:NUM)"));
    // Only the invoice statement contains :SERIE.
    if (parFactura)
        q.SetParam(L("SERIE"), parSerie);
    q.SetParam(L("NUM"), parFactura ? parNumero : parClient);
    try {
        if (!q.Open() || q.Eof())
            return {};
    } catch (const std::exception&) {
        return {};  // a series or number no document can have
    }
    tFila fila;
    // Names are stored in upper case and the first column with a name wins, so on a clash the
    // value from KDFAC is kept over the one from KDCLI.
    for (int c = 0; c < q.FieldCount(); ++c) {
        const QString nom = q.Field(c).name.toUpper();
        if (!fila.contains(nom))
            fila.insert(nom, q.Value(c));
    }
    // For an invoice the customer number comes from its own row and parClient is ignored.
    return DestinatariDocument(fila, false, parFactura, parAlbara, parFactura ? FE(fila, "F_NUM_CLI") : parClient, false);
}

// Empty fields are registered too, so formulas find all eight names for any addressee. P_NUM_CLPR
// is passed as an integer, the rest as text.
void RegistraDestinatari(tLLAvaluador& a, const tKDDestinatariDocument& d)
{
    a.AfegeixVariable(L("P_EMPRESA"), d.Empresa);
    a.AfegeixVariable(L("P_PERSONA"), d.Persona);
    a.AfegeixVariable(L("P_DOMICIL"), d.Domicil);
    a.AfegeixVariable(L("P_LOCALID"), d.Localid);
    a.AfegeixVariable(L("P_NOM_FIS"), d.NomFis);
    a.AfegeixVariable(L("P_NIF"), d.Nif);
    a.AfegeixVariable(L("P_NUM_CLPR"), qint32(d.Numero));
    a.AfegeixVariable(L("P_OBSERVAC"), d.Observacio);
}
