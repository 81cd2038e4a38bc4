/*
 * Stores, finds, reads and deletes the open documents of a point of sale: one header row in KDTPV
 * and its lines in KDTPL, tied by V_NUM_CAP. Searches by table or customer settle on one number
 * and then load it through CarregaDocumentSegonsID. GravaDocument goes the other way and,
 * depending on the new state, also posts the sale in the same transaction. Database failures are
 * raised as Exception, apart from the counter update that follows a save. The remaining lookups
 * fill one-row caches owned by the caller, which spare a query while the requested key stays the
 * same.
 */
#include "VQ.Operacions.TPC_B.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.Vecl1.h"
#include "KD.Defs.Funcions.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DataStatements.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <algorithm>

namespace {

// Reads the bytes as Latin-1, one character per byte, so it suits plain ASCII literals such as SQL
// and column names. Messages with accented letters use QStringLiteral instead.
QString L(const char* s)
{
    return QString::fromLatin1(s);
}

// Turns an engine error into the Exception callers expect. Being noreturn, it can end a branch
// without a return after it.
[[noreturn]] void Falla(const dal::DbError& error)
{
    throw Exception(error.message);
}

// Opens a select with its parameters; an engine failure raises.
void Obre(dal::Query& q, const QVariantMap& params = {})
{
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.SetParam(it.key(), it.value());
    if (!q.Open())
        Falla(q.LastError());
}

int Enter(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.metaType() == QMetaType::fromType<Money>())
        return int(v.value<Money>().units() / Money::Scale);
    return TextAEnter(v.toString());
}

// Null gives a default Money. A value that doesn't already hold Money is read as a whole number
// and converted with fromInteger.
Money Moneda(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return Money();
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    return Money::fromInteger(v.toLongLong());
}

// Null and invalid values become an empty string, which lets callers trim and compare without
// testing for null first.
QString Text(const QVariant& v)
{
    return (!v.isValid() || v.isNull()) ? QString() : v.toString();
}

// Open-document numbers run from 1 to 999,999 and then start at 1 again.
int LimitaNumeroAparcat(qint64 n)
{
    // Takes qint64 so that callers can add 1 before the range check without overflowing int. The
    // number after 999999 arrives as 1000000 and comes back as 1; zero and negative numbers also
    // become 1.
    return (n >= 1000000 || n < 1) ? 1 : int(n);
}

// Fills a cache from the first row of a select: every column by name, null texts as empty.
bool OmpleCache(dal::Query& q, tZ72Opcions& parCache, const QStringList& textos = {})
{
    // Cleared before the row test, so a key that isn't found leaves an empty cache and not the
    // values of the previous row.
    parCache.Clear();
    if (q.Eof())
        return false;
    for (int i = 0; i < q.FieldCount(); ++i) {
        const QString nom = q.FieldName(i).toUpper();
        QVariant v = q.Value(i);
        const dal::FieldType tipus = q.Field(i).type;
        const bool esText = tipus == dal::FieldType::Char || tipus == dal::FieldType::VarChar
                            || tipus == dal::FieldType::TextBlob;
        // Character columns are trimmed because lookups compare them with trimmed keys. The names
        // in textos get the same treatment whatever type the engine reports, and must be given in
        // upper case to match nom.
        if (textos.contains(nom) || esText)
            v = Text(v).trimmed();
        // A column selected twice keeps its first value. The KDCLI and KDART selects rely on this,
        // since C_TARIFA and A_SECCION each appear twice in them.
        if (parCache.ExisteixOpcio(nom))
            continue;
        parCache.fPosaValorOpcio(nom, v);
    }
    return true;
}

// Whether a select with one parameter :N finds a row.
bool Existeix(const QString& sql, const QVariant& n)
{
    dal::Query q(tVQTPC_B::Connexio(), sql);
    Obre(q, {{L("N"), n}});
    return !q.Eof();
}

}  // namespace

// Maps a section to a slot from 0 to 9 by its hundreds: 99 gives 0, 250 gives 2, and 1200 would
// give 12 but is held at 9. Negative sections fall into slot 0.
int SlotExplotacio(int parSeccio)
{
    if (parSeccio < 0)
        return 0;
    return qMin(parSeccio / 100, 9);
}

// Letter stored in V_TIP_DOC. Any type other than ticket or albara is written as F, which
// TipusDocumentTPVDeLletra reads back as an invoice.
QString LletraTipusDocumentTPV(tTipusDocumentTPV parTipus)
{
    switch (parTipus) {
    case etdTPV_Ticket:
        return L("T");
    case etdTPV_Albara:
        return L("A");
    default:
        return L("F");
    }
}

// Ignores case and surrounding blanks. An empty or unknown letter is read as an invoice, so a null
// V_TIP_DOC loads as etdTPV_Factura.
tTipusDocumentTPV TipusDocumentTPVDeLletra(const QString& parLletra)
{
    const QString l = parLletra.trimmed().toUpper();
    if (l == u"T")
        return etdTPV_Ticket;
    if (l == u"A")
        return etdTPV_Albara;
    return etdTPV_Factura;
}

// Letter stored in V_ESTADO. States without a letter of their own share the blank, so etLliure
// doesn't survive a round trip: EstatDocumentTPVDeLletra reads the blank back as etOcupat.
QString LletraEstatDocumentTPV(tEstatDocumentTPV parEstat)
{
    switch (parEstat) {
    case etFacturat:
        return L("F");
    case etCobrat:
        return L("C");
    case etReserva:
        return L("R");
    default:
        return L(" ");
    }
}

// Trimming turns the stored blank into an empty string, which matches no letter and ends as
// etOcupat. Null and unknown letters end there too.
tEstatDocumentTPV EstatDocumentTPVDeLletra(const QString& parLletra)
{
    const QString l = parLletra.trimmed().toUpper();
    if (l == u"F")
        return etFacturat;
    if (l == u"C")
        return etCobrat;
    if (l == u"R")
        return etReserva;
    return etOcupat;
}

// Resolved from GLOB() on each call and returned by reference; ThreadPrincipal must already point
// to a context.
tZ72DadesDeThread& tVQTPC_B::Context()
{
    return *GLOB().ThreadPrincipal;
}

dal::Connection& tVQTPC_B::Connexio()
{
    return Context().GetConnexioEmpresa();
}

// Compares the header and the stored line columns, in line order. V_DESCRIP_ and V_UBICACIO are
// left out because they are derived from the article when loading and GravaKDTPL doesn't write
// them, so an article edit alone doesn't make two documents differ. A new stored line column has
// to be added here as well.
bool MateixDocumentGuardat(const tVQTPC_B_DadesDocumentAparcat& a, const tVQTPC_B_DadesDocumentAparcat& b)
{
    const auto mateixaLinia = [](const tVQTPC_B_DadesTPL& x, const tVQTPC_B_DadesTPL& y) {
        return x.V_CODIGO == y.V_CODIGO && x.V_DESCRIP == y.V_DESCRIP && x.V_TIPO_IVA == y.V_TIPO_IVA
               && x.V_DTO == y.V_DTO && x.V_CANTIDAD == y.V_CANTIDAD && x.V_P_UNIT == y.V_P_UNIT
               && x.V_SECCION == y.V_SECCION && x.V_IMP_COM == y.V_IMP_COM && x.V_IMP_BEN == y.V_IMP_BEN;
    };
    // The four-iterator form of std::equal also compares lengths, so a document with an extra line
    // at the end counts as different.
    return a.Capcalera == b.Capcalera
           && std::equal(a.Linies.begin(), a.Linies.end(), b.Linies.begin(), b.Linies.end(), mateixaLinia);
}

// Replaces parDades with the document of that number and returns false, leaving it empty, when
// there is no header. The lines come from KDTPL or from the posted lines in KDLIN, depending on
// the type and state in the header, so the header has to be read first.
bool tVQTPC_B::CarregaDocumentSegonsID(int parID, tVQTPC_B_DadesDocumentAparcat& parDades)
{
    parDades.Buida();
    dal::Query q(Connexio(), L("SELECT \r\nV_MESA,V_TIP_DOC,V_ESTADO,V_SER_FAC,V_NUM_DOC,V_CLIENTE,V_NOMBRE,V_DOMICILI,"
                               "V_LOCALID,V_NIF,V_DTO_GRAL,V_DTO_PP,V_REM_BCO,V_FOR_PAGO,V_VEN_CAM,V_PERSONAS,V_IDIOMA,"
                               "V_TOTAL,V_HABITACI,V_CLI_HOT\r\nFROM KDTPV WHERE V_NUM_CAP=:pV_NUM_CAP"));
    Obre(q, {{L("pV_NUM_CAP"), parID}});
    if (q.Eof())
        return false;
    tVQTPC_B_DadesTPV& c = parDades.Capcalera;
    c.V_NUM_CAP = parID;
    c.V_MESA = Enter(q.Value(L("V_MESA")));
    c.V_TIP_DOC = TipusDocumentTPVDeLletra(Text(q.Value(L("V_TIP_DOC"))));
    c.V_ESTADO = EstatDocumentTPVDeLletra(Text(q.Value(L("V_ESTADO"))));
    c.V_SER_FAC = Text(q.Value(L("V_SER_FAC"))).trimmed();
    c.V_NUM_DOC = Enter(q.Value(L("V_NUM_DOC")));
    c.V_CLIENTE = Enter(q.Value(L("V_CLIENTE")));
    c.V_NOMBRE = Text(q.Value(L("V_NOMBRE"))).trimmed();
    c.V_DOMICILI = Text(q.Value(L("V_DOMICILI"))).trimmed();
    c.V_LOCALID = Text(q.Value(L("V_LOCALID"))).trimmed();
    c.V_NIF = Text(q.Value(L("V_NIF"))).trimmed();
    c.V_DTO_GRAL = Moneda(q.Value(L("V_DTO_GRAL")));
    c.V_DTO_PP = Moneda(q.Value(L("V_DTO_PP")));
    c.V_REM_BCO = Enter(q.Value(L("V_REM_BCO")));
    c.V_FOR_PAGO = Text(q.Value(L("V_FOR_PAGO"))).trimmed();
    c.V_VEN_CAM = Enter(q.Value(L("V_VEN_CAM")));
    c.V_PERSONAS = Enter(q.Value(L("V_PERSONAS")));
    c.V_IDIOMA = Enter(q.Value(L("V_IDIOMA")));
    c.V_TOTAL = Moneda(q.Value(L("V_TOTAL")));
    c.V_HABITACI = Text(q.Value(L("V_HABITACI"))).trimmed();
    c.V_CLI_HOT = Enter(q.Value(L("V_CLI_HOT")));
    q.Close();

    // Starts with a comma because it follows the nine line columns in both selects. That keeps the
    // positions fixed for llegeix: 0 to 8 are the line, 9 A_DESCRIP, 10 A_DESCRIP2 and 11
    // A_UBICACIO. The LEFT JOIN keeps lines whose code is empty or has no article.
    const QString articles = L(",\r\nA_DESCRIP,A_DESCRIP2,A_UBICACIO\r\n");
    QString sql;
    QVariantMap params;
    const bool facturaFacturada = c.V_TIP_DOC == etdTPV_Factura && c.V_ESTADO == etFacturat;
    // Builds only the statement; the caller sets params to match the condition before running
    // llegeix. The L_ columns must stay in the same order as the V_ columns of the KDTPL select,
    // since rows are read by position.
    auto liniesPostades = [&](const QString& condicio) {
        sql = L("SELECT \r\nL_CODIGO,L_DESCRIP,L_TIPO_IVA,L_DTO,L_CANTIDAD,L_P_UNIT,L_SECCION,L_IMP_COM,L_IMP_BEN")
              + articles + L("FROM KDLIN\r\nLEFT JOIN KDART ON L_CODIGO=A_CODIGO\r\n") + condicio;
    };
    if (!facturaFacturada) {
        sql = L("SELECT \r\nV_CODIGO,V_DESCRIP,V_TIPO_IVA,V_DTO,V_CANTIDAD,V_P_UNIT,V_SECCION,V_IMP_COM,V_IMP_BEN")
              + articles + L("FROM KDTPL\r\nLEFT JOIN KDART ON V_CODIGO=A_CODIGO\r\nWHERE V_NUM_CAP=:pV_NUM_CAP ORDER BY V_LINEA");
        params = {{L("pV_NUM_CAP"), parID}};
    }
    dal::Query l(Connexio());
    // Uses sql and params as they stand at the moment of the call, because they are captured by
    // reference. Lines are appended, so running it again after the first read adds to what is
    // there.
    auto llegeix = [&]() {
        l.SetSQL(sql);
        Obre(l, params);
        for (; !l.Eof(); l.Next()) {
            tVQTPC_B_DadesTPL t;
            t.V_CODIGO = Text(l.Value(0)).trimmed();
            t.V_DESCRIP = Text(l.Value(1)).trimmed();
            t.V_TIPO_IVA = Enter(l.Value(2));
            t.V_DTO = Enter(l.Value(3));
            t.V_CANTIDAD = Moneda(l.Value(4));
            t.V_P_UNIT = Moneda(l.Value(5));
            t.V_SECCION = Enter(l.Value(6));
            t.V_IMP_COM = Moneda(l.Value(7));
            t.V_IMP_BEN = Moneda(l.Value(8));
            // A_DESCRIP2 is preferred when it has text, otherwise A_DESCRIP is tested. An
            // underscore in the chosen text sets the mark to S: with A_DESCRIP "Menu_1" and an
            // empty A_DESCRIP2, the line is marked.
            const QString d2 = Text(l.Value(10)).trimmed();
            const QString d = d2.isEmpty() ? Text(l.Value(9)) : d2;
            t.V_DESCRIP_ = d.contains(u'_') ? L("S") : QString();
            t.V_UBICACIO = Text(l.Value(11)).trimmed();
            parDades.Linies.append(t);
        }
        l.Close();
    };
    if (!facturaFacturada)
        llegeix();
    // GravaDocument stores no KDTPL lines for a billed document, so a billed invoice takes them
    // from KDLIN, found by number and series.
    if (facturaFacturada) {
        liniesPostades(L("WHERE (L_CANAL='C3') AND (L_NUM_DOC=:pL_NUM_DOC) AND (L_SERIE=:pL_SERIE) ORDER BY L_LINEA"));
        params = {{L("pL_NUM_DOC"), c.V_NUM_DOC}, {L("pL_SERIE"), c.V_SER_FAC}};
        llegeix();
    } else if (c.V_TIP_DOC == etdTPV_Albara && parDades.Linies.isEmpty()) {
        // An albara uses the posted lines only when KDTPL gave none; lines still stored there take
        // precedence. This lookup goes by document number alone, without the series.
        liniesPostades(L("WHERE (L_CANAL='C2') AND (L_NUM_DOC=:pL_NUM_DOC) ORDER BY L_LINEA"));
        params = {{L("pL_NUM_DOC"), c.V_NUM_DOC}};
        llegeix();
    }
    return true;
}

namespace {

// Finds one document number by table or by customer and loads it through CarregaDocumentSegonsID.
// Only the parameters named in the chosen condition are bound. When nothing matches, parDades is
// emptied and the result is false.
bool CarregaSegons(bool parPerTaula, int parClau, int parNumAparcat, tTPC_BDireccio parDireccio, int parCambrerVenedor,
                   tVQTPC_B_DadesDocumentAparcat& parDades)
{
    QString sql = L("SELECT V_NUM_CAP FROM KDTPV WHERE ");
    // -1 means any waiter. The (1=1) keeps the WHERE valid when no condition follows, as with the
    // first and last searches, and lets the others start with AND.
    sql += parCambrerVenedor == -1 ? L("(1=1)") : L("(V_VEN_CAM=") + QString::number(parCambrerVenedor) + L(")");
    QVariantMap p;
    const QString clau = parPerTaula ? L("pV_MESA") : L("pV_CLIENTE");
    switch (parDireccio) {
    case tTPCF_Igual:
        sql += parPerTaula ? L(" AND (V_MESA=:pV_MESA) ORDER BY V_NUM_CAP") : L(" AND (V_CLIENTE=:pV_CLIENTE) ORDER BY V_NUM_CAP");
        p.insert(clau, parClau);
        break;
    case tTPCF_Igual_SegonsNumeroAparcat:
        // Both searches select by the open-document number.
        sql += L(" AND (V_NUM_CAP=:pV_NUM_CAP) ORDER BY V_NUM_CAP");
        p.insert(L("pV_NUM_CAP"), parNumAparcat);
        break;
    case tTPCF_Anterior:
        if (parPerTaula) {
            // Table and number are joined into one sort key, so stepping back continues in the
            // previous table. Table 5 with number 12 gives 5000012, and table 5 with 999999 gives
            // 5999999, still below table 6 with 1 at 6000001. This works because open numbers stay
            // under 1000000; a larger limit would need a larger factor.
            sql += L(" AND (V_MESA*1000000+V_NUM_CAP<:pV_MESA*1000000+:pV_NUM_CAP) ORDER BY V_MESA*1000000+V_NUM_CAP DESC");
            p.insert(clau, parClau);
        } else {
            // By customer, the step follows the open number alone, and no customer parameter is
            // bound.
            sql += L(" AND (V_NUM_CAP<:pV_NUM_CAP) ORDER BY V_NUM_CAP DESC");
        }
        p.insert(L("pV_NUM_CAP"), parNumAparcat);
        break;
    case tTPCF_Seguent:
        if (parPerTaula) {
            // Mirror of the previous-document search: the same joined key, compared upward and
            // sorted ascending, so the nearest following document comes first.
            sql += L(" AND (V_MESA*1000000+V_NUM_CAP>:pV_MESA*1000000+:pV_NUM_CAP) ORDER BY V_MESA*1000000+V_NUM_CAP");
            p.insert(clau, parClau);
        } else {
            sql += L(" AND (V_NUM_CAP>:pV_NUM_CAP) ORDER BY V_NUM_CAP");
        }
        p.insert(L("pV_NUM_CAP"), parNumAparcat);
        break;
    case tTPCF_Primer:
        sql += parPerTaula ? L(" ORDER BY V_MESA,V_NUM_CAP") : L(" ORDER BY V_NUM_CAP");
        break;
    case tTPCF_Ultim:
        sql += parPerTaula ? L(" ORDER BY V_MESA DESC,V_NUM_CAP DESC") : L(" ORDER BY V_NUM_CAP DESC");
        break;
    }
    sql += L(" {LIMIT(1)}");
    dal::Query q(tVQTPC_B::Connexio(), sql);
    Obre(q, p);
    if (q.Eof()) {
        parDades.Buida();
        return false;
    }
    const int num = Enter(q.Value(0));
    // The number is copied out before the query is closed, since the load runs queries of its own
    // on the same connection.
    q.Close();
    return tVQTPC_B::CarregaDocumentSegonsID(num, parDades);
}

}  // namespace

bool tVQTPC_B::CarregaDocumentSegonsTaula(int parNumTaula, int parNumAparcat, tTPC_BDireccio parDireccio,
                                          int parCambrerVenedor, tVQTPC_B_DadesDocumentAparcat& parDades)
{
    return CarregaSegons(true, parNumTaula, parNumAparcat, parDireccio, parCambrerVenedor, parDades);
}

bool tVQTPC_B::CarregaDocumentSegonsClient(int parNumClient, int parNumAparcat, tTPC_BDireccio parDireccio,
                                           int parCambrerVenedor, tVQTPC_B_DadesDocumentAparcat& parDades)
{
    return CarregaSegons(false, parNumClient, parNumAparcat, parDireccio, parCambrerVenedor, parDades);
}

void tVQTPC_B::GravaKDTPL(const tVQTPC_B_DadesDocumentAparcat& parDades, int parLinia)
{
    if (parDades.Linies.isEmpty())
        return;
    dal::Query q(Connexio(), L("INSERT INTO KDTPL\r\n(V_NUM_CAP,V_LINEA,V_CODIGO,V_DESCRIP,V_TIPO_IVA,V_DTO,V_CANTIDAD,"
                               "V_P_UNIT,V_SECCION,V_IMP_COM,V_IMP_BEN)\r\nVALUES\r\n(:pV_NUM_CAP,:pV_LINEA,:pV_CODIGO,"
                               ":pV_DESCRIP,:pV_TIPO_IVA,:pV_DTO,:pV_CANTIDAD,:pV_P_UNIT,:pV_SECCION,:pV_IMP_COM,"
                               ":pV_IMP_BEN)"));
    int linia = parLinia;
    for (const tVQTPC_B_DadesTPL& t : parDades.Linies) {
        ++linia;
        // Cut to 13 characters, as the description is to 30 below. A line without a code is stored
        // with a null code instead of an empty text.
        const QString codi = t.V_CODIGO.trimmed().left(13);
        q.SetParam(L("pV_NUM_CAP"), parDades.Capcalera.V_NUM_CAP);
        q.SetParam(L("pV_LINEA"), linia);
        q.SetParam(L("pV_CODIGO"), codi.isEmpty() ? VariantNull() : QVariant(codi));
        q.SetParam(L("pV_DESCRIP"), t.V_DESCRIP.left(30));
        q.SetParam(L("pV_TIPO_IVA"), t.V_TIPO_IVA);
        q.SetParam(L("pV_DTO"), t.V_DTO);
        q.SetParam(L("pV_CANTIDAD"), QVariant::fromValue(t.V_CANTIDAD));
        q.SetParam(L("pV_P_UNIT"), QVariant::fromValue(t.V_P_UNIT));
        q.SetParam(L("pV_SECCION"), t.V_SECCION);
        q.SetParam(L("pV_IMP_COM"), QVariant::fromValue(t.V_IMP_COM));
        q.SetParam(L("pV_IMP_BEN"), QVariant::fromValue(t.V_IMP_BEN));
        // One query serves all lines, with each parameter set again per line, so no value carries
        // over from the line before. The first failure raises and leaves the rollback to whoever
        // owns the transaction.
        if (!q.Exec())
            Falla(q.LastError());
    }
}

namespace {

// One map serves both the insert and the update in GravaDocument, so its names must match the
// placeholders of both statements. Texts are cut to a fixed length here without changing the
// document in memory: a V_HABITACI of 12345 is stored as 1234.
QVariantMap ParametresCapcalera(const tVQTPC_B_DadesTPV& c)
{
    return {
        {L("pV_NUM_CAP"), c.V_NUM_CAP},
        {L("pV_TIP_DOC"), LletraTipusDocumentTPV(c.V_TIP_DOC)},
        {L("pV_ESTADO"), LletraEstatDocumentTPV(c.V_ESTADO)},
        {L("pV_SER_FAC"), c.V_SER_FAC.left(1)},
        {L("pV_NUM_DOC"), c.V_NUM_DOC},
        {L("pV_MESA"), c.V_MESA},
        {L("pV_CLIENTE"), c.V_CLIENTE},
        {L("pV_NOMBRE"), c.V_NOMBRE.left(30)},
        {L("pV_DOMICILI"), c.V_DOMICILI.left(40)},
        {L("pV_LOCALID"), c.V_LOCALID.left(40)},
        {L("pV_NIF"), c.V_NIF.left(14)},
        {L("pV_DTO_GRAL"), QVariant::fromValue(c.V_DTO_GRAL)},
        {L("pV_DTO_PP"), QVariant::fromValue(c.V_DTO_PP)},
        {L("pV_REM_BCO"), c.V_REM_BCO},
        {L("pV_FOR_PAGO"), c.V_FOR_PAGO.left(7)},
        {L("pV_VEN_CAM"), c.V_VEN_CAM},
        {L("pV_PERSONAS"), c.V_PERSONAS},
        {L("pV_IDIOMA"), c.V_IDIOMA},
        {L("pV_TOTAL"), QVariant::fromValue(c.V_TOTAL)},
        {L("pV_HABITACI"), c.V_HABITACI.left(4)},
        {L("pV_CLI_HOT"), c.V_CLI_HOT},
    };
}

// Outcomes that GravaDocument handles differently: a repeated key leads to another number or to an
// update, a missing foreign key to creating the customer and waiter, and Altre to an exception.
enum class ResultatEscriptura { Fet, ClauRepetida, ClauForana, Altre };

// Runs a header write and sorts its failure instead of raising it, so the caller can retry. error
// is assigned only on failure; after a success it keeps whatever it held.
ResultatEscriptura Escriu(const QString& sql, const QVariantMap& params, dal::DbError& error)
{
    dal::Connection& con = tVQTPC_B::Connexio();
    if (con.ExecSQL(sql, params))
        return ResultatEscriptura::Fet;
    error = con.LastError();
    switch (TraduixErrorBDPost(error, con.engine(), L("KDTPV")).TipusError) {
    case bdErr_ClaveRepetida:
        return ResultatEscriptura::ClauRepetida;
    case bdErr_ClaveForaneaNoExistente:
        return ResultatEscriptura::ClauForana;
    default:
        return ResultatEscriptura::Altre;
    }
}

// The customer and waiter the header names, made with their tables' predefined values when
// missing (a row that exists is left as it is).
void CreaClientIVenedorPerDefecte(const tVQTPC_B_DadesTPV& c)
{
    tZ72DadesDeThread& ctx = tVQTPC_B::Context();
    // Run after a header write failed on a foreign key, with the waiter and customer checked
    // separately, so only the missing one is added.
    if (!Existeix(L("SELECT V_NUMERO FROM KDVEN WHERE V_NUMERO=:N"), c.V_VEN_CAM))
        AfegeixVenedorRapid(ctx.QuinaTaulaEs(L("KDVEN")), QString::number(c.V_VEN_CAM), nullptr);
    if (!Existeix(L("SELECT C_NUMERO FROM KDCLI WHERE C_NUMERO=:N"), c.V_CLIENTE))
        AfegeixClientRapid(ctx.QuinaTaulaEs(L("KDCLI")), QString::number(c.V_CLIENTE), QString(), nullptr);
}

}  // namespace

namespace {

// Keeps the last number given out. Run apart from the document's own writes (its failure is
// harmless: the next save retries past taken numbers) and never lowering the counter, except
// when the number wrapped past 999,999 and nobody moved the counter meanwhile.
void ActualitzaComptador(int parNumero, int parAnterior)
{
    dal::Connection& con = tVQTPC_B::Connexio();
    // The normal case raises the counter: with 42 the update applies when the stored value is
    // below 42 or null, so a higher number from another terminal stays. After a wrap, 999999 to 1,
    // the second form applies only if the counter still holds 999999.
    const QString sql = parNumero > parAnterior
                            ? L("UPDATE KDINI SET I_N_CAP=:N WHERE (I_N_CAP<:N) OR (I_N_CAP IS NULL)")
                            : L("UPDATE KDINI SET I_N_CAP=:N WHERE I_N_CAP=:A");
    QVariantMap p{{L("N"), parNumero}};
    if (parNumero <= parAnterior)
        p.insert(L("A"), parAnterior);
    // A terminal taking a ticket number holds the row until its commit: Firebird then refuses the
    // waited update as a conflict, and the statement runs once more on the committed row.
    auto unAltreCop = [&] { return con.LastError().isLockConflict() && !con.LastError().isLockTimeout(); };
    // While the caller's transaction is open on Firebird, the counter is written in a second
    // transaction and committed at once, so it doesn't wait for the caller's commit. In other
    // cases the statement runs directly on the connection.
    if (con.InTransaction() && con.engine() == dal::Engine::Firebird) {
        dal::Transaction t(con);
        for (int intent = 0; intent < 3; ++intent) {
            if (con.ExecSQL(sql, p, &t)) {
                t.Commit();
                return;
            }
            // Only a conflict that isn't a timeout is worth another try, up to three in all. Other
            // errors end the update quietly, since GravaDocument finds a free number even from an
            // old counter.
            if (!unAltreCop())
                return;
        }
        return;
    }
    for (int intent = 0; intent < 3; ++intent)
        if (con.ExecSQL(sql, p) || con.engine() != dal::Engine::Firebird || !unAltreCop())
            return;
}

}  // namespace

// Saving works inside the caller's transaction when one is open (the caller then commits or
// rolls back), else inside a transaction of its own: the posting of a billed or paid document,
// the header, the removal of the old lines and the new lines commit together, and a failure
// rolls all of them back, so a sale is never posted without its open document changing with it
// and the stored document is never left without its lines. Only the document counters are
// written apart, after the commit.
void tVQTPC_B::GravaDocument(tVQTPC_B_DadesDocumentAparcat& parDades, tTipusDocumentTPV parNouTipusDocument,
                             tEstatDocumentTPV parNouEstat, int parMagatzemSortida, const tExplotacio& parExplotacio,
                             const tAcumulats& parAcumulats, const QString& parClauIVA, Money parIRPF)
{
    tVQTPC_B_DadesTPV& c = parDades.Capcalera;
    // Zero marks a document that has no number yet. This and canviEstat are worked out now because
    // V_NUM_CAP and V_ESTADO are overwritten further down.
    const bool nou = c.V_NUM_CAP == 0;
    const bool canviEstat = c.V_ESTADO != parNouEstat;
    if (parNouEstat == etFacturat) {
        if (parNouTipusDocument == etdTPV_Ticket)
            throw Exception(L("Ticket no se puede aparcar en estado facturado"));
        if (parNouTipusDocument == etdTPV_Albara)
            throw Exception(QStringLiteral("Albarán no se puede aparcar en estado facturado"));
    }
    // An invoice that goes from billed to paid was already posted when it was billed. Posting it
    // again would record the sale twice, so only the open document changes.
    const bool jaPostada = parNouEstat == etCobrat && parNouTipusDocument == etdTPV_Factura && c.V_ESTADO == etFacturat;

    dal::Connection& con = Connexio();
    // Whoever opened the transaction ends it. With a caller's transaction, this method neither
    // commits nor rolls back, and on an exception the caller has to undo the database side.
    const bool propia = !con.InTransaction();
    if (propia && !con.StartTransaction(OpcionsTransaccio()))
        Falla(con.LastError());
    // Copy of the document before the type, number and state are changed, put back if anything
    // fails so that memory doesn't show a save that didn't happen.
    const tVQTPC_B_DadesDocumentAparcat abansDocument = parDades;
    // The same statements for every document this terminal saves: prepared once.
    dal::StatementReuse reutilitza(con);
    int comptador = 0;
    // A new ticket takes its number from KDINI and holds the counter's row until the commit: a
    // new open document's number is then taken from the same row in the same statement.
    int aparcatPres = 0;
    try {
        // The sale is posted first, in the same transaction as the open document.
        c.V_TIP_DOC = parNouTipusDocument;
        if (parNouEstat == etFacturat) {
            // Billing posts a sale document. By this point the type can't be a ticket or an
            // albara, as both were refused above.
            GravaDocumentVenda(parDades, parMagatzemSortida, parExplotacio, parAcumulats, parClauIVA, parIRPF);
        } else if ((parNouEstat == etCobrat || parNouEstat == etLliure) && !jaPostada) {
            // A ticket is posted as ticket lines unless the I_FACT_TIC option is I, in which case
            // it goes through GravaDocumentVenda like the other types. The comparison ignores case
            // and blanks.
            if (parNouTipusDocument == etdTPV_Ticket
                && ValorOpcio(&Context(), L("I_FACT_TIC")).trimmed().toUpper() != u"I") {
                // The pointer is passed only for a new document, so a document that already has a
                // number keeps it. A value other than 0 afterwards means the open number was taken
                // along with the ticket number.
                GravaLiniesTiquet(parDades, parMagatzemSortida, nou ? &aparcatPres : nullptr);
            } else {
                GravaDocumentVenda(parDades, parMagatzemSortida, parExplotacio, parAcumulats, parClauIVA, parIRPF);
            }
        }
        c.V_ESTADO = parNouEstat;
        if (aparcatPres != 0) {
            c.V_NUM_CAP = aparcatPres;
        } else if (nou) {
            // Used when posting took no number. The value read is only a starting point, as
            // another terminal may read the same one; the insert below settles who gets it. A
            // missing KDINI row counts as 0, which gives number 1.
            dal::Query q(con, L("SELECT I_N_CAP FROM KDINI"));
            Obre(q);
            comptador = q.Eof() ? 0 : Enter(q.Value(0));
            q.Close();
            c.V_NUM_CAP = LimitaNumeroAparcat(qint64(comptador) + 1);
        }
        static const QString insert = L(
            "INSERT INTO KDTPV\r\n(V_NUM_CAP,V_TIP_DOC,V_ESTADO,V_SER_FAC,V_NUM_DOC,V_MESA,V_CLIENTE,V_NOMBRE,V_DOMICILI,"
            "V_LOCALID,V_NIF,V_DTO_GRAL,V_DTO_PP,V_REM_BCO,V_FOR_PAGO,V_VEN_CAM,V_PERSONAS,V_IDIOMA,V_TOTAL,V_HABITACI,"
            "V_CLI_HOT)\r\nVALUES\r\n(:pV_NUM_CAP,:pV_TIP_DOC,:pV_ESTADO,:pV_SER_FAC,:pV_NUM_DOC,:pV_MESA,:pV_CLIENTE,"
            ":pV_NOMBRE,:pV_DOMICILI,:pV_LOCALID,:pV_NIF,:pV_DTO_GRAL,:pV_DTO_PP,:pV_REM_BCO,:pV_FOR_PAGO,:pV_VEN_CAM,"
            ":pV_PERSONAS,:pV_IDIOMA,:pV_TOTAL,:pV_HABITACI,:pV_CLI_HOT)");
        static const QString update = L(
            "UPDATE KDTPV\r\nSET V_TIP_DOC=:pV_TIP_DOC,V_ESTADO=:pV_ESTADO,V_SER_FAC=:pV_SER_FAC,V_NUM_DOC=:pV_NUM_DOC,"
            "V_MESA=:pV_MESA,V_CLIENTE=:pV_CLIENTE,V_NOMBRE=:pV_NOMBRE,V_DOMICILI=:pV_DOMICILI,V_LOCALID=:pV_LOCALID,"
            "V_NIF=:pV_NIF,V_DTO_GRAL=:pV_DTO_GRAL,V_DTO_PP=:pV_DTO_PP,V_REM_BCO=:pV_REM_BCO,V_FOR_PAGO=:pV_FOR_PAGO,"
            "V_VEN_CAM=:pV_VEN_CAM,V_PERSONAS=:pV_PERSONAS,V_IDIOMA=:pV_IDIOMA,V_TOTAL=:pV_TOTAL,"
            "V_HABITACI=:pV_HABITACI,V_CLI_HOT=:pV_CLI_HOT\r\nWHERE V_NUM_CAP=:pV_NUM_CAP");
        bool inserit = false;
        bool perDefecte = false;
        int intents = 0;
        dal::DbError error;
        // The insert is tried first for existing documents too. A repeated key then means two
        // things: for a new document the number is taken and the next is tried, and for an
        // existing one the row is there and must be updated. An existing document whose row has
        // gone is inserted again under its number.
        for (;;) {
            const ResultatEscriptura r = Escriu(insert, ParametresCapcalera(c), error);
            if (r == ResultatEscriptura::Fet) {
                inserit = true;
                break;
            }
            if (r == ResultatEscriptura::ClauRepetida) {
                if (!nou)
                    break;
                // Bounds the search so that a long run of taken numbers ends in a clear error. The
                // count covers only repeated keys, not the retry after a missing foreign key.
                if (++intents >= MaxIntentsNumero)
                    throw Exception(QStringLiteral("No se ha encontrado un número libre de documento aparcado "
                                                   "tras %1 intentos (último probado: %2)")
                                        .arg(intents)
                                        .arg(c.V_NUM_CAP));
                // Goes through the same limit as the first number, so a search that starts near
                // the end carries on from 999999 to 1.
                c.V_NUM_CAP = LimitaNumeroAparcat(qint64(c.V_NUM_CAP) + 1);
                continue;
            }
            // Allowed once per save. If the key is still missing after the customer and waiter
            // were checked, the cause lies elsewhere, and repeating would loop forever.
            if (r == ResultatEscriptura::ClauForana && !perDefecte) {
                perDefecte = true;
                CreaClientIVenedorPerDefecte(c);
                continue;
            }
            Falla(error);
        }
        // The number taken with the ticket turned out to be in use and the loop moved on. If 50
        // was taken and 52 was inserted, the counter is set to 52 here, inside the transaction,
        // because the update after the commit is skipped for such numbers.
        if (inserit && aparcatPres != 0 && c.V_NUM_CAP != aparcatPres
            && !con.ExecSQL(L("UPDATE KDINI SET I_N_CAP=:N"), {{L("N"), c.V_NUM_CAP}}))
            Falla(con.LastError());
        // Reached when the row already exists. perDefecte is shared with the insert loop, so the
        // customer and waiter are created at most once in the whole save.
        if (!inserit) {
            for (;;) {
                const ResultatEscriptura r = Escriu(update, ParametresCapcalera(c), error);
                if (r == ResultatEscriptura::Fet)
                    break;
                if (r == ResultatEscriptura::ClauForana && !perDefecte) {
                    perDefecte = true;
                    CreaClientIVenedorPerDefecte(c);
                    continue;
                }
                Falla(error);
            }
            // The old lines go before the new ones are written, otherwise GravaKDTPL would number
            // from 1 on top of them. It also leaves no open lines behind when the new state stores
            // none.
            if (!con.ExecSQL(L("DELETE FROM KDTPL WHERE V_NUM_CAP=:pV_NUM_CAP"), {{L("pV_NUM_CAP"), c.V_NUM_CAP}}))
                Falla(con.LastError());
        }
        // Only reserved and occupied documents keep lines in KDTPL. For the other states the
        // header alone remains, and CarregaDocumentSegonsID turns to KDLIN for billed invoices.
        if (parNouEstat == etReserva || parNouEstat == etOcupat)
            GravaKDTPL(parDades, 0);
        // Inside the try, so a failed commit is handled like any other failure: rollback, and the
        // document restored.
        if (propia && !con.Commit())
            Falla(con.LastError());
    } catch (...) {
        // The counters are dropped only together with a rollback made here; in a caller's
        // transaction that is left to the caller. The document is restored in both cases, and the
        // original exception goes on unchanged.
        if (propia) {
            con.Rollback();
            DescartaComptadors();
        }
        parDades = abansDocument;
        throw;
    }
    // Counterpart of DescartaComptadors: called once the commit of a transaction of its own has
    // succeeded.
    if (propia)
        ConfirmatsComptadors();
    // Passes the value read earlier as the previous counter, so that ActualitzaComptador can
    // recognise a wrap. Skipped when the number came with the ticket, as KDINI was already updated
    // in the transaction.
    if (nou && aparcatPres == 0)
        ActualitzaComptador(c.V_NUM_CAP, comptador);
    // Done after the writes, so that a floor plan that reads the table again finds the new state
    // when the commit was made here.
    if (canviEstat)
        RefrescaStatusTaulaAPlanell(c.V_MESA);
}

// Number 0 marks a document that was never stored, so there is nothing to delete. Both deletes
// also require the document number to match: if the row now holds another V_NUM_DOC, nothing is
// removed. True means the statements ran, not that a row was found.
bool tVQTPC_B::EsborraDocument(int parV_NUM_CAP, int parV_NUM_DOC, int parV_MESA)
{
    if (parV_NUM_CAP == 0)
        return false;
    dal::Connection& con = Connexio();
    const QVariantMap p{{L("p0"), parV_NUM_CAP}, {L("p1"), parV_NUM_DOC}};
    // Lines go first because their condition looks up the header in KDTPV; with the header already
    // gone, the subselect would find nothing and the lines would stay.
    if (!con.ExecSQL(L("DELETE FROM KDTPL WHERE V_NUM_CAP IN \r\n(SELECT V_NUM_CAP FROM KDTPV\r\n"
                       "WHERE (KDTPV.V_NUM_CAP=:p0) AND (KDTPV.V_NUM_DOC=:p1))"),
                     p))
        Falla(con.LastError());
    if (!con.ExecSQL(L("DELETE FROM KDTPV\r\nWHERE (V_NUM_CAP=:p0) AND (V_NUM_DOC=:p1)"), p))
        Falla(con.LastError());
    RefrescaStatusTaulaAPlanell(parV_MESA);
    return true;
}

// Reports on the open document with the lowest number when a table has several. Without any,
// vNumCap becomes -1 and the table is free; a blank or unknown stored state counts as occupied.
tEstatDocumentTPV tVQTPC_B::EstatTaulaSiOcupadaoCobrada(int parNumTaula, int& vNumCap)
{
    dal::Query q(Connexio(), L("SELECT KDTPV.V_NUM_CAP, KDTPV.V_ESTADO FROM KDTPV WHERE V_MESA=:pMESA "
                               "ORDER BY V_NUM_CAP {LIMIT(1)}"));
    Obre(q, {{L("pMESA"), parNumTaula}});
    if (q.Eof()) {
        vNumCap = -1;
        return etLliure;
    }
    vNumCap = Enter(q.Value(0));
    return EstatDocumentTPVDeLletra(Text(q.Value(1)));
}

void tVQTPC_B::RefrescaStatusTaulaAPlanell(int parNumTaula)
{
    // Table 0 means no table, and only the VQ program takes these notices. The callback is
    // optional, so the call does nothing when none is set.
    if (parNumTaula == 0 || GLOB().Programa2B() != u"VQ")
        return;
    if (OnRefrescaTaula)
        OnRefrescaTaula(parNumTaula);
}

// Loads the customer unless the cache already holds it. The sign is dropped, so -15 and 15 name
// the same row. A hit isn't checked against the database: later changes show only after the cache
// is cleared or loaded with another number. When no row is found, the cache ends empty and the
// result is false.
bool tVQTPC_B::SincronitzaKDCLI(int parNumero, tZ72Opcions& parCache)
{
    parNumero = qAbs(parNumero);
    if (parCache.Count() > 0 && Enter(parCache.fBuscaValorOpcio(L("C_NUMERO"))) == parNumero)
        return true;
    dal::Query q(Connexio(),
                 L("SELECT C_NUMERO,C_EMPRESA,C_PERSONA,C_DOMICIL,C_LOCALID,C_NIF,C_COMENTAR,C_SIS_FACT,C_SER_FAC,"
                   "C_RET_IRPF, C_CRED_CON,C_RIESGO,C_DTO_GRAL,C_DTO_PP,C_TARIFA,C_CL_IVA,C_REM_BCO,C_FOR_PAGO,C_NUM_VEN,"
                   "C_DIVISA,C_ALMACEN, C_DIAPAGOA,C_DIAPAGOB,C_TARIFA,C_SUBCTA,C_FAC_ANUA,C_BENEFI,C_ULT_VEN,C_DTO_MAR1,"
                   "C_DTO_MAR2,C_DTO_MAR3,C_DTO_MAR4,C_DTO_MAR5,C_DTO_MAR6,C_DTO_MAR7,C_DTO_MAR8,C_DTO_MAR9,C_IDIOMA,"
                   "C_GRUPO,C_TELEFONO FROM KDCLI WHERE C_NUMERO=")
                     + QString::number(parNumero));
    Obre(q);
    return OmpleCache(q, parCache,
                      {L("C_EMPRESA"), L("C_PERSONA"), L("C_DOMICIL"), L("C_LOCALID"), L("C_NIF"), L("C_COMENTAR"),
                       L("C_SER_FAC"), L("C_REM_BCO"), L("C_FOR_PAGO"), L("C_DIVISA")});
}

// Same scheme as SincronitzaKDCLI, keyed by V_NUMERO: the sign is ignored, and a number already in
// the cache costs no query.
bool tVQTPC_B::SincronitzaKDVEN(int parNumero, tZ72Opcions& parCache)
{
    parNumero = qAbs(parNumero);
    if (parCache.Count() > 0 && Enter(parCache.fBuscaValorOpcio(L("V_NUMERO"))) == parNumero)
        return true;
    dal::Query q(Connexio(), L("SELECT V_NUMERO,V_NOMBRE,V_SER_FAC,V_ALMACEN,V_TIP_COM,V_REC_TPV, V_COM_MAR1,V_COM_MAR2,"
                               "V_COM_MAR3,V_COM_MAR4,V_COM_MAR5,V_COM_MAR6,V_COM_MAR7,V_COM_MAR8,V_COM_MAR9, OBSERVACIO "
                               "FROM KDVEN WHERE V_NUMERO=")
                                 + QString::number(parNumero));
    Obre(q);
    return OmpleCache(q, parCache, {L("V_SER_FAC")});
}

// Keyed by the trimmed code, compared with case. The LEFT JOIN adds S_FORPUNIT from the section
// and still finds an article whose section has no KDSEC row.
bool tVQTPC_B::SincronitzaKDART(const QString& parCodi, tZ72Opcions& parCache)
{
    const QString codi = parCodi.trimmed();
    if (parCache.Count() > 0 && Text(parCache.fBuscaValorOpcio(L("A_CODIGO"))).trimmed() == codi)
        return true;
    dal::Query q(Connexio(), L("SELECT A_CODIGO, A_DESCRIP, A_SECCION, A_DESCRIP2,A_ESCAND, A_UBICACIO, A_TIPO_IVA, "
                               "A_SECCION,A_P_COMPRA, A_P_VENTA1, A_P_VENTA2, A_DTO_PV2,A_P_VENTA3, A_MAR_PV3, A_COMENTAR, "
                               "A_P_C_PROM,A_P_DEFINI,A_SECA1,A_SECA2,A_SECA3,A_SECA4,A_SECA5,A_PROVEED, S_FORPUNIT FROM KDART "
                               "LEFT JOIN KDSEC ON S_NUMERO=A_SECCION WHERE A_CODIGO = :CODIGO"));
    Obre(q, {{L("CODIGO"), codi}});
    return OmpleCache(q, parCache);
}

bool tVQTPC_B::SincronitzaKDMCB(const QString& parCodi, tZ72Opcions& parCache)
{
    const QString codi = parCodi.trimmed();
    // An empty code counts as success with an empty cache, so a true result here doesn't promise
    // that there are values to read.
    if (codi.isEmpty()) {
        parCache.Clear();
        return true;
    }
    if (parCache.Count() > 0 && Text(parCache.fBuscaValorOpcio(L("M_CODIGO"))).trimmed() == codi)
        return true;
    dal::Query q(Connexio(), L("SELECT M_CODIGO,M_NOMBRE,M_NUMDEC,M_CAMBIO,M_FECHVAL,M_BAN_REM,M_TPC_BAN,M_LECTOR,"
                               "M_COMENTAR,M_CLAVE FROM KDMCB WHERE M_CODIGO=:p0"));
    Obre(q, {{L("p0"), codi}});
    return OmpleCache(q, parCache, {L("M_CODIGO"), L("M_NOMBRE"), L("M_NUMDEC")});
}

// The key depends on the record type: Z looks in M_ZONA, and any other type is queried as M by
// M_NUMERO. The cache counts as current only if both type and number match, since a zone and a
// table may share the same number.
bool tVQTPC_B::SincronitzaKDMES(int parNumero, const QString& parTipusReg, tZ72Opcions& parCache)
{
    const bool zona = parTipusReg == u"Z";
    const QString clau = zona ? L("M_ZONA") : L("M_NUMERO");
    if (parCache.Count() > 0 && Text(parCache.fBuscaValorOpcio(L("M_TIPO_REG"))).trimmed() == parTipusReg
        && Enter(parCache.fBuscaValorOpcio(clau)) == parNumero)
        return true;
    dal::Query q(Connexio(), L("SELECT M_NUMERO, M_TIPO_REG, M_ZONA, M_TARIFA, M_SIS_FACT,M_PERSONAS FROM KDMES WHERE (")
                                 + clau + L(" = :N) AND (M_TIPO_REG=:T) {LIMIT(1)}"));
    Obre(q, {{L("N"), parNumero}, {L("T"), zona ? L("Z") : L("M")}});
    return OmpleCache(q, parCache, {L("M_TIPO_REG"), L("M_SIS_FACT")});
}

// Passes the arguments on with this class's context and returns the row the global function fills.
// parTeAlgunBarem is a second result, handed to that function by reference.
tZ72ArrayOfVariant tVQTPC_B::BuscaBarem(const QString& parCodiArt, int parTarifa, Money parQuantitat,
                                        bool& parTeAlgunBarem)
{
    tZ72ArrayOfVariant fila;
    ::BuscaPreuBarem(parCodiArt, 1, parTarifa, parQuantitat, parTeAlgunBarem, fila, &Context());
    return fila;
}

tZ72ArrayOfVariant tVQTPC_B::BuscaPreuEspecial(const QString& parCodiArt, int parNumClient,
                                               const tZ72Opcions& parCacheART, const tZ72Opcions& parCacheCLI)
{
    // The leading :: is needed: without it the name would resolve to this method, whose parameters
    // differ, and not to the global function.
    tZ72ArrayOfVariant fila;
    ::BuscaPreuEspecial(parCodiArt, parNumClient, 1, parCacheART, parCacheCLI, fila, &Context());
    return fila;
}

// Leaves the caller's query open so that the caller can walk the rows; its earlier SQL is
// replaced. True means the select ran, even with no rows, and a null query gives false. Component
// articles come by LEFT JOIN, so a missing one still returns its KDESC line with nulls, while the
// composite must exist in KDART or no rows come back.
bool tVQTPC_B::RetornaLiniesKDESC(const QString& parCodCom, dal::Query* parQuery)
{
    if (!parQuery)
        return false;
    parQuery->SetSQL(L("SELECT E_COD_COM, E_COD_SIM, E_CANT_SIM,E_DESCRIP, KDART.A_CODIGO, KDART.A_UBICACIO, "
                       "KDART.A_SECCION,KDART.A_P_COMPRA,KDART.A_P_DEFINI, COMPOST.A_UBICACIO AS COMPOST_UBICACIO, "
                       "COMPOST.A_P_DEFINI AS COMPOST_P_DEFINI FROM KDESC LEFT JOIN KDART ON "
                       "(KDESC.E_COD_SIM=KDART.A_CODIGO) JOIN KDART AS COMPOST ON KDESC.E_COD_COM=COMPOST.A_CODIGO "
                       "WHERE (E_COD_COM = :pCODCOM)"));
    Obre(*parQuery, {{L("pCODCOM"), parCodCom}});
    return true;
}

// The code is trimmed before it is bound. One row in KDMEZ is enough, whatever its section, unlike
// ComprovarSiBarrejaAcumulaPreu.
bool tVQTPC_B::ComprovarSiElementEsBarreja(const QString& parCodi)
{
    return Existeix(L("SELECT M_CODIGO FROM KDMEZ WHERE (M_CODIGO=:N)"), parCodi.trimmed());
}

// True only if a row for this code and this very section has S in M_ACU_PRE. A code that isn't in
// KDMEZ gives false as well, so false alone doesn't show that the code is a mixture.
bool tVQTPC_B::ComprovarSiBarrejaAcumulaPreu(const QString& parCodi, int parSeccio)
{
    dal::Query q(Connexio(), L("SELECT M_CODIGO FROM KDMEZ WHERE (M_CODIGO=:pCODI) AND (M_SECCION=:pSECCIO) AND "
                               "(M_ACU_PRE=:pACUMULAPREU)"));
    Obre(q, {{L("pCODI"), parCodi.trimmed()}, {L("pSECCIO"), parSeccio}, {L("pACUMULAPREU"), L("S")}});
    return !q.Eof();
}
