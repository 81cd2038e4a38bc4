/*
 * Turns a typed value and a type number into the text that goes with it, reporting through
 * out-parameters whether the value was found, whether the text should show and which code the
 * value stands for. DonaDescripcioSegonsTipus is the way in; it hands over to
 * descripcioSegonsTipus, which tests groups of types in a fixed order and ends in a switch over
 * language texts and lists. Types backed by a table go through DescripcioSQL: ConsultaDe builds
 * statement, parameters and connection, and PrimeraFila runs them and turns certain database
 * errors into "no row". The thread context, its connections and the language texts are shared
 * state, fetched on demand. When Ctx finds no global state it throws, and the entry point answers
 * "not found".
 */
#include "Z72.Controls.PregDescripcio.h"

#include "Z72.Controls.FormaPago.h"

#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Core.SQL.h"
#include "Z72.Util.Bank.h"
#include "Z72.Util.ReferenceData.h"
#include "Z72.Util.SpanishCodes.h"
#include "Z72.Util.Text.h"

#include <QDate>
#include <QRegularExpression>
#include <exception>

namespace {

// Serves as white space inside the SQL. The statement of type 245 has no other separator between
// its clauses, so without it words such as T_NOMBRE and FROM would run together.
const QString CRLF = QStringLiteral("\r\n");
// Separates the fields of company values ("year", char 1, "number"), of list entries and of the
// replies about companies. Camp1 reads a field by its 1-based position.
const QChar Sep1 = QChar(1);

QString T(int n) { return Idioma().LlegeixText(n); }

// Without the program's global state (a control shown on its own) there is no database to
// describe from: the lookups that need one answer "not found".
struct SenseEstatGlobal {};

// Throws instead of returning null, so a lookup at any depth can use the context without testing
// it. The exception is caught in DonaDescripcioSegonsTipus; code that reaches this function by
// another path has to handle it itself.
tZ72DadesDeThread& Ctx()
{
    // Has to come before GLOB() is used, since the next step dereferences a pointer taken from it.
    if (!ExisteixGLOB())
        throw SenseEstatGlobal{};
    return *GLOB().ThreadPrincipal;
}

// The connection belongs to the thread context, so callers must not delete it. It may be closed:
// code that runs a statement tests Connected() first.
dal::Connection* ConnexioEmpresa() { return &Ctx().ConnexioEmpresa(); }

// Whether every table a statement reads is one this context's dictionary knows.
bool TaulesConegudes(const QString& sql)
{
    // Captures the identifier after FROM or JOIN, so "FROM YFRES LEFT JOIN YFREL" gives YFRES and
    // YFREL. In "FROM (SELECT ..." the parenthesis stops a match, but the FROM inside the subquery
    // is still found.
    static const QRegularExpression re(QStringLiteral("\\b(?:FROM|JOIN)\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    auto it = re.globalMatch(sql);
    while (it.hasNext()) {
        const QString taula = it.next().captured(1);
        if (taula.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0)
            continue;
        // A negative index is taken as "not in the dictionary"; one such table is enough to answer
        // false.
        if (Ctx().QuinaTaulaEs(taula) < 0)
            return false;
    }
    return true;
}

// The n-th month name (1..12) of the "$"-separated list.
QString NomMes(int n) { return DonaCampN(T(150), n, QStringLiteral("$")); }

// Codes of a language-text code list a..b ("code#description"): the description of value.
bool LlistaCodis(int a, int b, const QString& valor, QString& descripcio)
{
    // Splits at the first '#', so "1#abc" with value "1" gives "abc", and a later '#' stays in the
    // description. Texts without '#' are skipped and the first match wins. On false, descripcio
    // keeps what it had, which lets callers put in their own default.
    for (int i = a; i <= b; ++i) {
        const QString t = T(i);
        const qsizetype p = t.indexOf(QLatin1Char('#'));
        if (p >= 0 && t.left(p) == valor) {
            descripcio = t.mid(p + 1);
            return true;
        }
    }
    return false;
}

// An integer typed value (optional sign, digits); false for anything else.
bool EsEnter(const QString& text, qint64& valor)
{
    // The limit of 15 digits keeps the conversion below within qint64, whose maximum has 19
    // digits. A value of 16 digits is refused, not truncated.
    static const QRegularExpression re(QStringLiteral("\\A[+-]?[0-9]{1,15}\\z"));
    const QString t = TreuEspais(text);
    if (!re.match(t).hasMatch())
        return false;
    // Written only on success; on false the caller's variable keeps its earlier content.
    valor = t.toLongLong();
    return true;
}

// Types of the last row of the general table: free description texts.
bool EsTipusDescripcio(int t)
{
    // Tested before the SQL types and the final switch, so a number added here stops having any
    // lookup it had there.
    return t == 20 || (t >= 59 && t <= 64) || t == 134 || t == 193 || t == 197 || t == 200 || t == 218 ||
           t == 236 || t == 238;
}

// The description an empty value of a lookup type gets when blank means all.
int TextBlancTots(int t)
{
    // Used by DescripcioSQL for a blank value when blank means all. Type 38 gives text 109, type
    // 219 gives 195, type 220 gives 196 and type 43 falls through to 108. Type 201 does not get
    // this far, as its blank text is chosen earlier.
    if ((t >= 38 && t <= 42) || t == 51 || t == 52 || (t >= 85 && t <= 133) || t == 165 || t == 166 || t == 217 ||
        (t >= 221 && t <= 224) || (t >= 232 && t <= 234))
        return 109;
    if (t == 219)
        return 195;
    if (t == 220 || (t >= 225 && t <= 231))
        return 196;
    return 108;
}

// The lookup statement of a type and how its value is bound.
struct Consulta {
    QString sql;
    // Keyed by the placeholder's name without the colon: "P1" fills :P1. One entry serves every
    // place where the statement repeats that placeholder.
    QVariantMap parametres;
    // Borrowed from the thread context, not owned. ConsultaDe sets the company connection first
    // and some types replace it.
    dal::Connection* connexio = nullptr;
    bool valida = true;  // false: the value cannot be looked up (e.g. a number key with letters)
};

// Binds the value as P1 for a numeric key: only a whole number can match.
void LligaNumero(Consulta& c, const QString& valor, const QString& nom = QStringLiteral("P1"))
{
    // "12" binds the integer 12; "12A" binds nothing and clears valida, so DescripcioSQL answers
    // "not found" without running a statement that lacks a parameter. nom must be the placeholder
    // written in the statement, as pT_NUMERO is for type 243.
    qint64 n = 0;
    if (EsEnter(valor, n))
        c.parametres.insert(nom, n);
    else
        c.valida = false;
}

// The twelve ranges of 347 sub-accounts, as three-digit groups.
const int Grups347[] = {400, 403, 404, 405, 173, 523, 410, 430, 433, 434, 435, 440};
// The length is passed by hand to CondicioGrups, 4 for this array and 12 for Grups347. A group
// added here has no effect until the count in ConsultaDe is raised as well.
const int GrupsProveidorsAMR[] = {173, 400, 410, 523};

// A condition that S_NUMERO falls in one of the three-digit groups (xxx00000 to xxx99999).
QString CondicioGrups(const int* grups, int n)
{
    // Group 400 becomes S_NUMERO between 40000000 and 40099999. The numbers can go straight into
    // the text because they come from the constant arrays above. n must be at least 1, or the
    // result is an empty pair of parentheses.
    QStringList parts;
    for (int i = 0; i < n; ++i)
        parts << QStringLiteral("((S_NUMERO>=%1) AND (S_NUMERO<=%2))")
                     .arg(QString::number(grups[i]) + QStringLiteral("00000"),
                          QString::number(grups[i]) + QStringLiteral("99999"));
    // The outer parentheses hold the OR list together; without them the leading AND would bind to
    // the first range alone and the other ranges would ignore the account number asked for.
    return QStringLiteral(" AND (") + parts.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

QString EstatsWB(tZ72PregTipus tipus) { return pregcomu::FiltreEstatWB(tipus); }

// The lookup statement of a type marked SQL; an empty sql means the type has none.
Consulta ConsultaDe(tZ72PregTipus tipus, const QString& valor, const QVariant& referencia)
{
    Consulta c;
    // The default connection is taken before the type is looked at, so without global state this
    // throws for every type, even one whose statement would need nothing else from the context.
    c.connexio = ConnexioEmpresa();
    // Meaning depends on the type: a section, a company, a regime or part of the key. Where it
    // only narrows the search, an empty reference leaves the condition out.
    const QString ref = TreuEspais(referencia.toString());
    // Binds the value as typed, as text and without trimming, for the types whose key column is
    // not compared as a number.
    auto text = [&]() { c.parametres.insert(QStringLiteral("P1"), valor); };
    const int t = tipus;
    switch (t) {
    case 32:
        c.sql = QStringLiteral("SELECT U_NOMBRE FROM USUARIOS WHERE U_CODIGO=:P1");
        c.connexio = &Ctx().ConnexioComu();
        text();
        break;
    case 34:
    case 35:
        // Type 35 decides by length: "43000001", with eight characters, is read from JXSBC, while
        // "430" goes to JXGSC. Type 34 uses JXGSC for any length.
        if (t == 35 && valor.size() == 8) {
            c.sql = QStringLiteral("SELECT S_CONCEPTO FROM JXSBC WHERE S_NUMERO=:P1");
        } else {
            c.sql = QStringLiteral("SELECT ") +
                    (Idioma().NumIdioma == 2 ? QStringLiteral("G_NOMBRE_2") : QStringLiteral("G_NOMBRE_1")) +
                    QStringLiteral(" FROM JXGSC WHERE G_NUMERO=:P1");
        }
        LligaNumero(c, valor);
        break;
    case 36:
        c.sql = QStringLiteral("SELECT D_NOMBRE FROM JXDEP WHERE D_NUMERO=:P1");
        text();
        break;
    case 37:
        // Each '*' stands for exactly one character: "12**" becomes LIKE "12__", which matches
        // "1234" but not "12345". The row found only proves that some department fits, which is
        // why DescripcioSQL clears the description afterwards.
        if (valor.contains(QLatin1Char('*'))) {
            c.sql = QStringLiteral("SELECT D_NOMBRE FROM JXDEP WHERE D_NUMERO LIKE :P1");
            c.parametres.insert(QStringLiteral("P1"), QString(valor).replace(QLatin1Char('*'), QLatin1Char('_')));
        } else {
            c.sql = QStringLiteral("SELECT D_NOMBRE FROM JXDEP WHERE D_NUMERO=:P1");
            text();
        }
        break;
    case 38:
    case 39:
    case 40:
    case 41:
    case 42: {
        QString sub = ExpandeixSubcompte(valor);
        // When the expansion gives nothing, -1 stands in: it is still a whole number, so
        // LligaNumero accepts it and the statement runs instead of being marked invalid.
        if (sub.isEmpty())
            sub = QStringLiteral("-1");
        c.sql = QStringLiteral("SELECT S_CONCEPTO FROM JXSBC WHERE S_NUMERO=:P1");
        // Types 39, 40 and 41 narrow the search, so an account that exists outside their ranges is
        // reported as not found. Types 38 and 42 take any account.
        if (t == 39)
            c.sql += CondicioGrups(Grups347, 12);
        else if (t == 40)
            c.sql += QStringLiteral(" AND (S_NUMERO>=52000000) AND (S_NUMERO<=57999999)");
        else if (t == 41)
            c.sql += CondicioGrups(GrupsProveidorsAMR, 4);
        LligaNumero(c, sub);
        // Outside program JX these two types read the accounts through another connection. It has
        // to be opened before the lookup, because DescripcioSQL refuses a connection that is not
        // connected. Types 39 to 41 stay on the company connection.
        if ((t == 38 || t == 42) && GLOB().Programa2() != QLatin1String("JX")) {
            Ctx().ObraBDDRAVIKSiCal();
            c.connexio = &Ctx().ConnexioDRAVIK();
        }
        break;
    }
    case 43:
    case 44:
    case 45:
        // ABS lets a negative value find the same row as its positive form: "-12" and "12" both
        // read number 12. The other statements with ABS(:P1) follow the same rule; those without
        // it look for the signed number.
        c.sql = QStringLiteral("SELECT P_EMPRESA FROM KDPRO WHERE P_NUMERO=ABS(:P1)");
        LligaNumero(c, valor);
        break;
    case 46:
    case 47:
        c.sql = QStringLiteral("SELECT V_NOMBRE FROM KDVEN WHERE V_NUMERO=ABS(:P1)");
        LligaNumero(c, valor);
        break;
    case 48:
        c.sql = QStringLiteral("SELECT C_EMPRESA FROM KDPCL WHERE C_NUMERO=ABS(:P1)");
        LligaNumero(c, valor);
        break;
    case 49:
    case 50:
        c.sql = QStringLiteral("SELECT C_EMPRESA FROM KDCLI WHERE C_NUMERO=ABS(:P1)");
        LligaNumero(c, valor);
        break;
    case 51:
    case 52:
        c.sql = QStringLiteral("SELECT S_NOMBRE FROM KDSEC WHERE S_NUMERO=:P1");
        LligaNumero(c, valor);
        break;
    case 53:
    case 54:
    case 55:
        // The value may match A_CODIGO, A_REF_PROV or D_CODADI. The LEFT JOIN keeps articles that
        // have no row in KDARA. A_CODIGO is read as second column so that DescripcioSQL can hand
        // back the article's own code whichever of the three matched. Type 53 ignores the
        // reference.
        c.sql = QStringLiteral("SELECT A_DESCRIP,A_CODIGO FROM KDART LEFT JOIN KDARA ON (A_CODIGO=D_CODIGO) "
                               "WHERE ((A_CODIGO=:P1) OR (A_REF_PROV=:P1) OR (D_CODADI=:P1)) AND (A_CODIGO<>'0')");
        text();
        if (!ref.isEmpty() && t == 54) {
            c.sql += QStringLiteral(" AND (A_SECCION=:SECCIO)");
            c.parametres.insert(QStringLiteral("SECCIO"), TextAEnter(ref));
        } else if (!ref.isEmpty() && t == 55) {
            // The reference is a block of a hundred sections: 3 accepts sections 300 to 399. Type
            // 54 takes it as one exact section instead.
            const int d = TextAEnter(ref);
            c.sql += QStringLiteral(" AND (A_SECCION>=:SECCIOMIN) AND (A_SECCION<=:SECCIOMAX)");
            c.parametres.insert(QStringLiteral("SECCIOMIN"), d * 100);
            c.parametres.insert(QStringLiteral("SECCIOMAX"), d * 100 + 99);
        }
        break;
    case 58:
        c.sql = QStringLiteral("SELECT M_NOMBRE FROM KDMCB WHERE M_CODIGO=:P1");
        text();
        break;
    case 65: {
        c.sql = QStringLiteral("SELECT S_NOMBRE FROM KDSEC WHERE S_NUMERO=:P1");
        qint64 n = 0;
        // Looks up the first number of a hundred block, the same blocks type 55 filters by: "3"
        // reads section 300. With at most 15 digits accepted, the product still fits in qint64.
        if (EsEnter(valor, n))
            c.parametres.insert(QStringLiteral("P1"), n * 100);
        else
            c.valida = false;
        break;
    }
    case 66:
        // The key column is also the description, so a match returns the name as the table stores
        // it.
        c.sql = QStringLiteral("SELECT O_NOMPRO FROM KDPRM WHERE O_NOMPRO=:P1");
        text();
        break;
    case 67:
    case 185: {
        const QString ini = t == 67 ? QStringLiteral("KDINI") : QStringLiteral("YFINI");
        // The description is a constant, not a column: each SELECT in the union yields a row only
        // when P1 equals its own number, so the value picks the branch. 0 gives text 1047; 3 gives
        // I_IDIOMA3, or text 154 when that column is NULL. The table has to hold a row for any
        // branch to answer.
        c.sql = QStringLiteral("SELECT %1 FROM %2 WHERE :P1=0").arg(CometesSQL(T(1047)), ini);
        for (int i = 1; i <= 6; ++i) {
            // A language without a name gets no branch, so its number is answered as not found.
            if (TreuEspais(Ctx().ValorINI(QStringLiteral("I_IDIOMA%1").arg(i)).toString()).isEmpty())
                continue;
            c.sql += QStringLiteral(" UNION ") + CRLF +
                     QStringLiteral("SELECT COALESCE(I_IDIOMA%1,%2) FROM %3 WHERE :P1=%1")
                         .arg(QString::number(i), CometesSQL(T(151 + i)), ini);
        }
        // Only a whole number names a language; anything else matches none.
        qint64 n = 0;
        c.parametres.insert(QStringLiteral("P1"), EsEnter(valor, n) ? n : qint64(-1));
        break;
    }
    case 74:
        c.sql = QStringLiteral("SELECT V_NOMBRE FROM KDCVC WHERE V_REGISTRO=:P1");
        text();
        break;
    case 75:
        c.sql = QStringLiteral("SELECT C_EMPRESA FROM KDCLI WHERE (C_NIF=:P1)");
        text();
        break;
    case 85:
        c.sql = QStringLiteral("SELECT E_NOMBRE FROM DQEMP WHERE E_NUMERO=:P1");
        LligaNumero(c, valor);
        break;
    case 165:
        // Same table as type 85, but the company must have at least one of the three flags set.
        c.sql = QStringLiteral("SELECT E_NOMBRE FROM DQEMP WHERE (E_NUMERO=:P1) AND ((E_180='S') OR (E_190='S') OR "
                               "(E_193='S'))");
        LligaNumero(c, valor);
        break;
    // E_303 counts only together with E_303_PER = 'T'; E_131 or E_390 is enough on its own.
    case 166:
        c.sql = QStringLiteral("SELECT E_NOMBRE FROM DQEMP WHERE (E_NUMERO=:P1) AND ((E_131 = 'S') OR ((E_303 = "
                               "'S') AND (E_303_PER = 'T')) OR (E_390 = 'S'))");
        LligaNumero(c, valor);
        break;
    case 183:
        // Number 0 passes whatever its C_NUM_VEN is; DescripcioSQL then replaces its name with a
        // fixed text.
        c.sql = QStringLiteral("SELECT C_EMPRESA FROM KDCLI WHERE C_NUMERO=ABS(:P1) AND (((C_NUM_VEN>=4) AND "
                               "(C_NUM_VEN<=6)) OR (C_NUMERO=0))");
        LligaNumero(c, valor);
        break;
    case 184:
        c.sql = QStringLiteral("SELECT V_NOMBRE FROM KDVEN WHERE (V_NUMERO=:P1) AND (((V_NUMERO>=4) AND "
                               "(V_NUMERO<=6)) OR (V_NUMERO=2))");
        LligaNumero(c, valor);
        break;
    case 196:
        c.sql = QStringLiteral("SELECT C_NOMBRE FROM YFCLI WHERE C_NUMERO=ABS(:P1)");
        LligaNumero(c, valor);
        break;
    case 198:
    case 199:
    case 201:
        c.sql = QStringLiteral("SELECT A_NOMBRE FROM YFAGE WHERE A_NUMERO=ABS(:P1)");
        LligaNumero(c, valor);
        break;
    case 212:
        c.sql = QStringLiteral("SELECT M_NOMBRE FROM YFMCB WHERE M_CODIGO=:P1");
        text();
        break;
    case 216:
        c.sql = QStringLiteral("SELECT C_SECTOR FROM WBCON WHERE C_NUMERO=:P1");
        LligaNumero(c, valor);
        break;
    case 217:
    case 219:
    case 220:
        c.sql = QStringLiteral("SELECT E_NOMBRE FROM WBEMP WHERE E_NUMERO=:P1");
        LligaNumero(c, valor);
        break;
    case 221:
        c.sql = QStringLiteral("SELECT E_NOMBRE FROM WBEMP WHERE (E_NUMERO=:P1) AND (E_CLAVE<>999)");
        LligaNumero(c, valor);
        break;
    case 222:
    case 223:
    case 224:
    case 225:
        c.sql = QStringLiteral("SELECT WBEMP.E_NOMBRE FROM WBEMP WHERE (E_NUMERO=:P1) AND (E_CLAVE<>999) AND "
                               "(E_AUT_RED>0) AND (E_FAUT_RED IS NOT NULL)");
        // Type 223 needs 'A' in at least one of the four columns; type 224 needs all four to
        // differ from it, and in SQL a NULL in any of them fails that comparison too. Types 222
        // and 225 add nothing.
        if (t == 223)
            c.sql += QStringLiteral(" AND ((E_CO_NISS1='A') OR (E_CO_NISS2='A') OR (E_CO_NISS3='A') OR (E_CO_NISS4='A'))");
        else if (t == 224)
            c.sql += QStringLiteral(" AND (E_CO_NISS1<>'A') AND (E_CO_NISS2<>'A') AND (E_CO_NISS3<>'A') AND (E_CO_NISS4<>'A')");
        LligaNumero(c, valor);
        break;
    case 226:
    case 227:
    case 228:
    case 229:
    case 230:
    case 231: {
        // Empty for types 226 and 231, which then leave WBLBC out. For 227 to 230 the state and
        // period conditions on WBLBC are in the WHERE, so a company without a matching row there
        // is not found despite the LEFT JOIN.
        const QString filtre = EstatsWB(tipus);
        c.sql = QStringLiteral("SELECT WBEMP.E_NOMBRE FROM WBEMP ") +
                (filtre.isEmpty() ? QString() : QStringLiteral("LEFT JOIN WBLBC ON (E_NUMERO=C_NUMEMP) ")) +
                QStringLiteral("WHERE (E_NUMERO=:P1) AND (E_CLAVE<>999) AND (((:P2=0) AND (WBEMP.E_AUT_RED>0)) OR "
                               "((:P2<>0) AND (:P2=WBEMP.E_AUT_RED)))") +
                CRLF;
        // With I_NUMAUT at 0 any company whose E_AUT_RED is above 0 passes; with another number,
        // E_AUT_RED must equal it.
        c.parametres.insert(QStringLiteral("P2"), TextAEnter(Ctx().ValorINI(QStringLiteral("I_NUMAUT")).toString()));
        // One of the four columns equal to the reference is enough; without a reference this test
        // is left out.
        if (!ref.isEmpty()) {
            c.sql += QStringLiteral(" AND ((E_CO_NISS1=:REGIM) OR (E_CO_NISS2=:REGIM) OR (E_CO_NISS3=:REGIM) OR "
                                    "(E_CO_NISS4=:REGIM))") +
                     CRLF;
            c.parametres.insert(QStringLiteral("REGIM"), referencia.toString());
        }
        if (t == 231)
            c.sql += QStringLiteral(" AND (E_IBAN <> '')");
        // Must stay tied to the same test as the join above: C_PERIODO and C_ESTADO come from
        // WBLBC and can only be named when that table is joined.
        if (!filtre.isEmpty()) {
            c.sql += QStringLiteral(" AND (C_PERIODO = :PERIODE)") + filtre;
            c.parametres.insert(QStringLiteral("PERIODE"), pregcomu::PeriodeActualWB());
        }
        LligaNumero(c, valor);
        break;
    }
    case 232:
        c.sql = QStringLiteral("SELECT E_NOMBRE FROM WBEMP WHERE (E_NUMERO=:P1) AND ((E_CO_NISS1='A') OR "
                               "(E_CO_NISS2='A') OR (E_CO_NISS3='A') OR (E_CO_NISS4='A'))");
        LligaNumero(c, valor);
        break;
    case 233:
        c.sql = QStringLiteral("SELECT E_NOMBRE FROM WBEMP WHERE (E_NUMERO=:P1) AND (E_CO_NISS1<>'A') AND "
                               "(E_CO_NISS2<>'A') AND (E_CO_NISS3<>'A') AND (E_CO_NISS4<>'A')");
        LligaNumero(c, valor);
        break;
    case 234:
        c.sql = QStringLiteral("SELECT E_NOMBRE FROM WBEMP WHERE (E_NUMERO=:P1) AND (E_CONSTRUC IS NOT NULL) AND "
                               "(E_CONSTRUC <> '')");
        LligaNumero(c, valor);
        break;
    case 235:
    case 237:
        c.sql = QStringLiteral("SELECT T_NOMBRE FROM WBTRA WHERE (T_NUMERO=:P1) AND (T_NUMVAR=999)");
        // With a reference the worker must belong to that company; without one, type 237 behaves
        // as type 235.
        if (t == 237 && !ref.isEmpty()) {
            c.sql += QStringLiteral(" AND (T_NUMEMP=:EMPRESA)");
            c.parametres.insert(QStringLiteral("EMPRESA"), TextAEnter(ref));
        }
        LligaNumero(c, valor);
        break;
    case 239:
        c.sql = QStringLiteral("SELECT T_NOMBRE FROM WBTRA WHERE (T_NUMERO=:P1) AND (T_NUMVAR=999) AND "
                               "((T_CO_COTIZ='A') OR (T_CO_COTIZ='B'))");
        LligaNumero(c, valor);
        break;
    case 240:
        c.sql = QStringLiteral("SELECT T_NOMBRE FROM WBTRA WHERE (T_NUMERO=:P1) AND (T_NUMVAR=999) AND "
                               "(T_CO_COTIZ<>'A') AND (T_CO_COTIZ<>'B')");
        LligaNumero(c, valor);
        break;
    case 241:
        c.sql = QStringLiteral("SELECT T_NOMBRE FROM WBTRA WHERE (T_NUMERO=:P1) AND (T_NUMVAR=999) AND "
                               "(T_CAUSABAJ>1) AND (T_CO_COTIZ<>'A') AND (T_CO_COTIZ<>'B') AND (T_CO_COTIZ<>'R') "
                               "AND (T_F_BAJA IS NOT NULL) AND (T_F_BAJA>=:INICIEXERCICI)");
        // Binds 1 January of the current exercise: for exercise 2024, only a T_F_BAJA on or after
        // 2024-01-01 qualifies.
        c.parametres.insert(QStringLiteral("INICIEXERCICI"), QDate(TextAEnter(Ctx().Exercici()), 1, 1));
        LligaNumero(c, valor);
        break;
    case 242:
        c.sql = QStringLiteral("SELECT T_NOMBRE FROM WBTRA WHERE (T_NUMERO=:P1) AND (T_NUMVAR=999) AND "
                               "(T_CAUSABAJ=58) AND (T_F_BAJA IS NOT NULL)");
        LligaNumero(c, valor);
        break;
    case 243:
        // The conditions on WBLBC are in the WHERE, so a worker without a matching row for the
        // current period is not found, in spite of the LEFT JOIN. The number is bound under
        // pT_NUMERO here, not P1.
        c.sql = QStringLiteral("SELECT T_NOMBRE FROM WBTRA LEFT JOIN WBLBC ON (T_NUMERO=C_NUMTRA) AND "
                               "(T_NUMVAR=C_NUMVAR) WHERE (T_NUMERO=:pT_NUMERO) AND (T_NUMVAR=999) AND "
                               "(WBLBC.C_PERIODO = :pC_PERIODO) AND (WBLBC.C_ESTADO ='B') AND (WBLBC.C_IND_CONS ='')");
        LligaNumero(c, valor, QStringLiteral("pT_NUMERO"));
        c.parametres.insert(QStringLiteral("pC_PERIODO"), pregcomu::PeriodeActualWB());
        break;
    case 244:
        c.sql = QStringLiteral("SELECT P_NOMBRE FROM WBPER WHERE (P_NUMERO=:P1)");
        LligaNumero(c, valor);
        break;
    case 245:
        // Searches two tables by the same key: the 999 rows of WBTRA and all of WBPER. The aliases
        // give both halves the same column names. UNION ALL may return several rows, but the
        // caller reads only the first.
        c.sql = QStringLiteral("SELECT T_NOMBRE FROM (SELECT T_NIF AS T_NIF, T_NOMBRE AS T_NOMBRE") + CRLF +
                QStringLiteral("FROM WBTRA") + CRLF + QStringLiteral("WHERE T_NUMVAR = 999") + CRLF +
                QStringLiteral("UNION ALL") + CRLF + QStringLiteral("SELECT P_NIF AS T_NIF, P_NOMBRE AS T_NOMBRE") +
                CRLF + QStringLiteral("FROM WBPER) AS NIFS") + CRLF + QStringLiteral("WHERE (T_NIF=:P1)");
        text();
        break;
    case 246:
        c.sql = QStringLiteral("SELECT N_NOMNIV FROM WBNIV WHERE (N_NUMCON=:P0) AND (N_NIVCAT=:P1) ");
        // The key has two parts here: the reference supplies N_NUMCON and the value N_NIVCAT.
        // Unlike elsewhere, the reference is bound even when it is empty.
        c.parametres.insert(QStringLiteral("P0"), TextAEnter(ref));
        text();
        break;
    default:
        // A column name cannot be a bound parameter, so it is built from the fixed table in
        // ModelDQ. Type 86 tests E_111='S'; type 102 tests the same and adds E_111_PRE<>'T'.
        if (t >= 86 && t <= 133) {
            const QString model = pregcomu::ModelDQ(tipus);
            c.sql = QStringLiteral("SELECT E_NOMBRE FROM DQEMP WHERE (E_NUMERO=:P1) AND (E_") + model +
                    QStringLiteral("='S')") + pregcomu::SufixModelDQ(tipus);
            LligaNumero(c, valor);
        }
        break;
    }
    return c;
}

// Rule 5 for the types marked SQL: runs the lookup (nothing for an empty value).
void DescripcioSQL(tZ72PregTipus tipus, const QString& valor, bool blancVolDirTots, const QVariant& referencia,
                   bool& trobat, QString& codi, QString& descripcio)
{
    const int t = tipus;
    // A blank value counts as found and does not touch the database, so it is answered even
    // without global state.
    if (TreuEspais(valor).isEmpty()) {
        trobat = true;
        // Type 201 shows this text for a blank even when the caller did not ask for blank to mean
        // all.
        if (t == 201)
            descripcio = T(109);
        else if (blancVolDirTots)
            descripcio = T(TextBlancTots(t));
        return;
    }
    const Consulta c = ConsultaDe(tipus, valor, referencia);
    // Answers without running anything when the key is not a number or the connection is closed.
    // Type 42 shows text 334 whenever nothing is found, here and at the end of the method; the
    // others leave the description empty.
    if (!c.valida || c.connexio == nullptr || !c.connexio->Connected()) {
        trobat = false;
        if (t == 42)
            descripcio = T(334);
        return;
    }
    const QVariantList fila = pregcomu::PrimeraFila(c.sql, c.parametres, c.connexio);
    trobat = !fila.isEmpty();
    // A row with a NULL name still counts as found: trobat stays true and the description stays
    // empty.
    if (trobat && !EsVariantNull(fila.value(0)) && fila.value(0).isValid())
        descripcio = fila.value(0).toString();
    // Returns the article's own code without its trailing blanks. A value that matched A_REF_PROV
    // or D_CODADI is thus exchanged for A_CODIGO.
    if (trobat && (t == 53 || t == 54 || t == 55) && fila.size() > 1)
        codi = pregcomu::SenseBlancsFinals(fila.value(1).toString());
    // Number 0 takes a language text instead of its stored name, but only if the table has a row
    // 0, since trobat is required.
    if (trobat && t == 50 && TreuEspais(valor) == QLatin1String("0"))
        descripcio = T(125);
    if (trobat && t == 183 && TreuEspais(valor) == QLatin1String("0"))
        descripcio = QStringLiteral("Quenterbolix");
    if (trobat && t == 201 && TreuEspais(valor) == QLatin1String("0"))
        descripcio = T(31025);
    // A pattern stands for several departments, so one row's name would mislead; trobat still
    // tells whether any department fits.
    if (t == 37 && valor.contains(QLatin1Char('*')))
        descripcio.clear();
    if (!trobat && t == 42)
        descripcio = T(334);
}

// Has to match the cases of ConsultaDe, including its default range 86 to 133. A type listed only
// here would run an empty statement; one present only there would not be looked up at all.
bool EsTipusSQL(int t)
{
    switch (t) {
    case 32: case 34: case 35: case 36: case 37: case 38: case 39: case 40: case 41: case 42:
    case 43: case 44: case 45: case 46: case 47: case 48: case 49: case 50: case 51: case 52:
    case 53: case 54: case 55: case 58: case 65: case 66: case 67: case 74: case 75: case 85:
    case 165: case 166: case 183: case 184: case 185: case 196: case 198: case 199: case 201: case 212:
    case 216: case 217: case 219: case 220: case 221: case 222: case 223: case 224: case 225: case 226:
    case 227: case 228: case 229: case 230: case 231: case 232: case 233: case 234: case 235: case 237:
    case 239: case 240: case 241: case 242: case 243: case 244: case 245: case 246:
        return true;
    default:
        return t >= 86 && t <= 133;
    }
}

// The company's name for "year #1 number" of a company type.
void DescripcioEmpresa(tZ72PregTipus tipus, const QString& any, const QString& empresa, bool& trobat,
                       QString& descripcio)
{
    const int t = tipus;
    // A value without a company number is accepted with no text, so a half-typed entry is not
    // reported as wrong.
    if (TreuEspais(empresa).isEmpty()) {
        trobat = true;
        return;
    }
    QString producte;
    // The type decides which product's companies are searched: type 12 asks for KD, type 15 for
    // DQ. Types outside these ranges ask for the product of the running program.
    if (t >= 9 && t <= 11)
        producte = QStringLiteral("JX");
    else if (t >= 12 && t <= 14)
        producte = QStringLiteral("KD");
    else if (t >= 15 && t <= 17)
        producte = QStringLiteral("DQ");
    else if (t >= 18 && t <= 20)
        producte = QStringLiteral("YF");
    else
        producte = GLOB().Programa2();
    tZ72DadesDeThread& ctx = Ctx();
    // The request is one line of four fields, year and number followed by two empty ones. The
    // reply has the same layout, with the name in field 3 and "OK" in field 4 when the company
    // exists.
    const QString linia = FormataExercici(any) + Sep1 + FormataNumEmpresa(empresa) + Sep1 + Sep1;
    const QStringList resposta = ctx.DonaInfoEmpresesLlista({linia}, producte);
    trobat = !resposta.isEmpty() && DonaCampN(resposta.first(), 4, QString(Sep1)) == QLatin1String("OK");
    if (trobat) {
        const QString anyResposta = DonaCampN(resposta.first(), 1, QString(Sep1));
        const QString nom = DonaCampN(resposta.first(), 3, QString(Sep1));
        const bool oberta = ctx.ConnexioEmpresa().Connected();
        QString anyActual;
        if (oberta) {
            const QVariant ini = ctx.ValorINI(QStringLiteral("I_INI_EJER"));
            // I_INI_EJER is preferred; I_EJERCIC serves when the first is invalid or NULL. Both
            // years pass through FormataExercici or come from the reply, so they compare as text.
            anyActual = FormataExercici(
                (ini.isValid() && !EsVariantNull(ini) ? ini : ctx.ValorINI(QStringLiteral("I_EJERCIC"))).toString());
        }
        // The year is shown only when it differs from the open company's: with 2024 open, a
        // company answered for 2023 reads "(2023) name". With no company open the year is always
        // shown.
        if (oberta && anyResposta == anyActual)
            descripcio = nom;
        else
            descripcio = QStringLiteral("(") + anyResposta + QStringLiteral(") ") + nom;
    }
    // Types 4 and 5 refuse the open company, overriding a successful reply: type 4 for any year,
    // type 5 only for the current exercise. The numbers are compared as integers, so their
    // formatting does not matter. This must stay after the lookup, which sets trobat itself.
    const bool esOberta = ctx.ConnexioEmpresa().Connected() && TextAEnter(empresa) == TextAEnter(ctx.NumEmpresa());
    if (t == 4 && esOberta) {
        descripcio.clear();
        trobat = false;
    }
    if (t == 5 && esOberta && FormataExercici(any) == FormataExercici(ctx.Exercici())) {
        descripcio.clear();
        trobat = false;
    }
}

// Tax-return period types 76 to 84.
void DescripcioPeriodeDQ(int t, const QString& valor, bool& trobat, QString& descripcio)
{
    const QString v = TreuEspais(valor);
    trobat = false;
    const bool trimestre = v.size() == 2 && v[1] == QLatin1Char('T') && v[0] >= QLatin1Char('1') && v[0] <= QLatin1Char('4');
    qint64 n = 0;
    // A month may carry a leading zero: "03" is month 3. A quarter such as "3T" is not a whole
    // number, so the two forms cannot be confused.
    const bool mes = EsEnter(v, n) && n >= 1 && n <= 12;
    const bool anual = v == QLatin1String("AN");
    // The three flags list the forms each type accepts. Type 79, for instance, takes "3T" and "AN"
    // but not "5", while types 76 and 77 take all three forms. Type 84 has its own form, "1P" to
    // "3P", and is answered apart.
    const bool ambTrimestre = t == 76 || t == 77 || t == 78 || t == 79 || t == 81;
    const bool ambMes = t == 76 || t == 77 || t == 78 || t == 80 || t == 82;
    const bool ambAnual = t == 76 || t == 77 || t == 79 || t == 80 || t == 83;
    if (t == 84) {
        if (v.size() == 2 && v[1] == QLatin1Char('P') && v[0] >= QLatin1Char('1') && v[0] <= QLatin1Char('3')) {
            // "2P" gives text 161.
            descripcio = T(159 + v[0].digitValue());
            trobat = true;
        }
        return;
    }
    if (ambTrimestre && trimestre) {
        // "3T" gives text 157; the quarters use texts 155 to 158 and the whole year the next one,
        // 159.
        descripcio = T(154 + v[0].digitValue());
        trobat = true;
    } else if (ambMes && mes) {
        descripcio = NomMes(int(n));
        trobat = true;
    } else if (ambAnual && anual) {
        descripcio = T(159);
        trobat = true;
    } else if (t == 77 && v.isEmpty()) {
        // Type 77 alone accepts a blank period; for the other types in this method a blank stays
        // not found.
        descripcio = QStringLiteral("AUTO");
        trobat = true;
    }
}

// The first text of a..b whose first character is c.
QString PrimerTextQueComencaAmb(int a, int b, const QString& c, const QString& claus = QString())
{
    // Needed because c[0] is read further down. An empty value therefore finds nothing, and
    // callers for which blank is a code of its own must pass a space.
    if (c.isEmpty())
        return QString();
    for (int i = a; i <= b; ++i) {
        const QString t = T(i);
        if (t.isEmpty())
            continue;
        // claus limits which of the shared texts a type may use; an empty claus allows them all.
        // The text is returned whole, with its leading code.
        if (!claus.isEmpty() && !claus.contains(t[0]))
            continue;
        if (t[0] == c[0])
            return t;
    }
    return QString();
}

// A list of texts a..b: the one whose code (first lenCodi characters, trimmed) is the value.
bool TextAmbCodi(int a, int b, const QString& valor, int lenCodi, int iniciDesc, int lenDesc, QString& codi,
                 QString& descripcio)
{
    for (int i = a; i <= b; ++i) {
        const QString t = T(i);
        // Without the test for an empty value, a text whose code columns are blank would match a
        // blank value.
        if (TreuEspais(t.left(lenCodi)) == valor && !valor.isEmpty()) {
            codi = TreuEspais(t.left(lenCodi));
            // iniciDesc counts from 1 and mid from 0, hence the subtraction. With a code of 3 and
            // a start of 5, characters 1 to 3 are the code, the fourth is skipped and the
            // description begins at the fifth. When nothing matches, codi and descripcio are left
            // alone.
            descripcio = TreuEspais(t.mid(iniciDesc - 1, lenDesc));
            return true;
        }
    }
    return false;
}

// The 27 EU member states by position (text 4801 + position). The United Kingdom left the
// Union in 2020; Spain holds its former place so the other members keep their texts.
const char* const PaisosUE[] = {"DE", "AT", "BE", "BG", "CY", "HR", "DK", "SI", "EE", "FI", "FR", "EL", "ES", "NL",
                                "HU", "IT", "IE", "LV", "LT", "LU", "MT", "PL", "PT", "CZ", "SK", "RO", "SE"};

// A field of a char-1 separated entry.
QString Camp1(const QString& entrada, int n) { return DonaCampN(entrada, n, QString(Sep1)); }

}  // namespace

namespace pregcomu {

QVariantList PrimeraFila(const QString& sql, const QVariantMap& parametres, dal::Connection* connexio)
{
    tZ72ArrayOfVariant fila;
    // An empty list means "no row" and "no open connection" alike, so callers can only tell found
    // from not found.
    if (connexio == nullptr || !connexio->Connected())
        return fila;
    tZ72Opcions opcions;
    for (auto it = parametres.cbegin(); it != parametres.cend(); ++it)
        opcions.fPosaValorOpcio(it.key(), it.value());
    try {
        DonaPrimeraFilaAmbParametres(sql, opcions, connexio, fila);
    } catch (const std::exception& e) {
        // A typed value the column cannot hold (too long, out of range): no row has it.
        if (QString::fromUtf8(e.what()).contains(QStringLiteral("Parámetro "))) {
            // Clears the failed transaction so that the next lookup on this shared connection can
            // run.
            connexio->Rollback();
            return {};
        }
        // Another product's table that this database does not have: nothing to find.
        if (!TaulesConegudes(sql)) {
            connexio->Rollback();
            return {};
        }
        // Errors on known tables go on to the caller with their original type; the entry point
        // does not catch them either.
        throw;
    }
    return fila;
}

// Types 86 to 133 are three blocks of 16 that repeat the same models, so the remainder gives the
// position: type 92 is position 6, model 303, and type 108 is 303 again. The order of the table is
// therefore tied to the type numbers. Outside the range the result is empty.
QString ModelDQ(tZ72PregTipus tipus)
{
    static const char* const models[] = {"111", "115", "123", "130", "131", "202", "303", "180",
                                         "184", "190", "193", "200", "340", "347", "349", "390"};
    const int t = tipus;
    if (t < 86 || t > 133)
        return QString();
    return QString::fromLatin1(models[(t - 86) % 16]);
}

// The block of the type decides the condition: 86 to 101 add nothing, 102 to 117 exclude 'T'
// (except 114, which adds nothing) and 118 to 133 exclude 'P'. The result begins with " AND"
// because it is appended to an existing WHERE.
QString SufixModelDQ(tZ72PregTipus tipus)
{
    const int t = tipus;
    const QString model = ModelDQ(tipus);
    if (t >= 102 && t <= 117 && t != 114)
        return QStringLiteral(" AND (E_") + model + QStringLiteral("_PRE<>'T')");
    if (t >= 118 && t <= 133)
        return QStringLiteral(" AND (E_") + model + QStringLiteral("_PRE<>'P')");
    return QString();
}

// Begins with " AND" to be appended after a WHERE. An empty result also tells ConsultaDe not to
// join WBLBC, the table these conditions read.
QString FiltreEstatWB(tZ72PregTipus tipus)
{
    switch (int(tipus)) {
    case 227: return QStringLiteral(" AND (C_ESTADO = 'B')");
    case 228: return QStringLiteral(" AND (C_ESTADO = 'R')");
    case 229: return QStringLiteral(" AND (C_ESTADO = 'L')");
    case 230: return QStringLiteral(" AND (C_ESTADO IN ('L','P','C'))");
    default: return QString();
    }
}

// Only the end is cut: "  AB  " becomes "  AB", as leading blanks may belong to a code. A text of
// blanks alone becomes empty.
QString SenseBlancsFinals(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace())
        --n;
    return text.left(n);
}

QString PeriodeActualWB()
{
    // The main window answers message 1144 with the current period's index; 0 without one.
    const qint64 index = GLOB().EnviaMissatgePrincipal(1144);
    const QString codi = DonaCodiPeriode(int(index));
    // An index without a code falls back to period 0, so a query is not bound to a blank period
    // while period 0 has one.
    return codi.isEmpty() ? DonaCodiPeriode(0) : codi;
}

}  // namespace pregcomu

namespace {
// Declared ahead because the public function that calls it comes before its body. Both unnamed
// namespace blocks are the same one, so this and the later definition are one function.
void descripcioSegonsTipus(const QString& valor, tZ72PregTipus tipus, bool blancVolDirTots,
                           const QVariant& referencia, bool& visible, bool& trobat, QString& codi,
                           QString& descripcio);
}

void DonaDescripcioSegonsTipus(const QString& valor, tZ72PregTipus tipus, bool blancVolDirTots,
                               const QVariant& referencia, bool& visible, bool& trobat, QString& codi,
                               QString& descripcio)
{
    try {
        // visible and codi are set at the start of the inner function, before anything can throw
        // for lack of global state, so both hold valid results even when the catch below runs.
        descripcioSegonsTipus(valor, tipus, blancVolDirTots, referencia, visible, trobat, codi, descripcio);
    } catch (const SenseEstatGlobal&) {
        // Undoes the "found" that the inner function assumes from the start, and any text already
        // written.
        trobat = false;
        descripcio.clear();
    }
}

namespace {
// Runs through the groups in order and returns at the first that applies. The order matters
// because ranges overlap: types 6, 11, 14 and 17 lie inside the company range, and description
// types must be taken before any lookup.
void descripcioSegonsTipus(const QString& valor, tZ72PregTipus tipus, bool blancVolDirTots,
                           const QVariant& referencia, bool& visible, bool& trobat, QString& codi,
                           QString& descripcio)
{
    const int t = tipus;
    descripcio.clear();
    // The defaults say "accepted as typed, no description", so a branch that returns at once means
    // exactly that. Branches that can fail have to set trobat to false themselves.
    codi = valor;
    visible = !(t == 6 || t == 11 || t == 14 || t == 17 || t == 33 || t == 251);
    trobat = true;
    const QString net = TreuEspais(valor);
    const bool buit = net.isEmpty();

    // Rule 1.
    if (t == 251)
        return;

    // Rule 2: payroll periods.
    if (t >= 247 && t <= 250) {
        descripcio.clear();
        // Only type 249 accepts a blank period; the other three need one from the list.
        trobat = t == 249 && buit;
        QString normal = net;
        // Removes leading zeros so that "03" matches "3"; codes such as "E1" stay as typed. codi
        // returns the normalised form even when no period matches.
        if (!normal.isEmpty() && NomesDigits(normal))
            normal = QString::number(normal.toLongLong());
        codi = normal;
        // The position gives the text number: "0" is k = 1 and text 59901, "12" is 59913, "E1" is
        // 59914 and "AA" is 59921. Inserting an entry would shift the texts of those after it.
        static const char* const periodes[] = {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7", "8", "9", "10",
                                               "11", "12", "E1", "E2", "E3", "E4", "E5", "E6", "A", "AA"};
        for (int k = 1; k <= 21; ++k) {
            const QString p = QString::fromLatin1(periodes[k - 1]);
            const bool ambA = p.contains(QLatin1Char('A'));
            const bool ambE = p.startsWith(QLatin1Char('E'));
            const bool amb0 = p.startsWith(QLatin1Char('0'));
            // Type 247 takes the whole list, 248 only 1 to 12, 249 adds "A" and "AA" to those, and
            // 250 adds "E1" to "E6". "10" is not affected by amb0, which looks at the first
            // character.
            if (t == 248 && (ambA || ambE || amb0))
                continue;
            if (t == 249 && (ambE || amb0))
                continue;
            if (t == 250 && (ambA || amb0))
                continue;
            if (p == normal) {
                trobat = true;
                descripcio = T(59900 + k);
                break;
            }
        }
        return;
    }

    // Rule 3.
    if (t == 6 || t == 11 || t == 14 || t == 17)
        return;

    // Rule 4: companies ("year #1 number").
    if (t >= 3 && t <= 19) {
        const QString any = Camp1(valor, 1);
        // Everything after the first separator is the company. Without a separator it is empty,
        // and DescripcioEmpresa then accepts the value with no text.
        const QString empresa = valor.contains(Sep1) ? valor.mid(valor.indexOf(Sep1) + 1) : QString();
        tZ72DadesDeThread& ctx = Ctx();
        // Type 8 refuses the open company in its current exercise before any lookup. Both sides go
        // through the same formatting, so differences in how the number was typed do not hide a
        // match.
        if (t == 8 && FormataExercici(any) == FormataExercici(ctx.Exercici()) &&
            FormataNumEmpresa(empresa) == FormataNumEmpresa(ctx.NumEmpresa())) {
            trobat = false;
            return;
        }
        // For these two types an 'N' anywhere in the company part gives a fixed text and counts as
        // found; the company is not looked up.
        if ((t == 7 || t == 8) && empresa.contains(QLatin1Char('N'))) {
            descripcio = T(151);
            return;
        }
        DescripcioEmpresa(tipus, any, empresa, trobat, descripcio);
        return;
    }

    // Description types: no lookup.
    if (EsTipusDescripcio(t)) {
        if (buit && blancVolDirTots)
            descripcio = T(108);
        return;
    }

    if (EsTipusSQL(t)) {
        DescripcioSQL(tipus, valor, blancVolDirTots, referencia, trobat, codi, descripcio);
        return;
    }

    // Codes compared with maj match in either case; those compared with net must have the case of
    // the list.
    const QString maj = net.toUpper();
    qint64 n = 0;
    switch (t) {
    case 0: case 29: case 71:
        // A typed value is accepted but needs no text, so the label is hidden while trobat stays
        // true. Several cases below work the same way.
        if (buit)
            descripcio = T(108);
        else
            visible = false;
        return;
    case 1: case 2:
        // Comes before the blank test, so for type 2 a value read as 0 gets text 149 whatever
        // blancVolDirTots says.
        if (t == 2 && TextAEnter(valor) == 0) {
            descripcio = T(149);
            return;
        }
        // A blank is looked up as a month, and so refused, unless the caller said that blank means
        // all.
        if (!buit || !blancVolDirTots) {
            const int mes = TextAEnter(valor);
            if (mes >= 1 && mes <= 12)
                descripcio = NomMes(mes);
            else
                trobat = false;
        } else {
            descripcio = T(108);
        }
        return;
    case 21:
        // trobat stays true whatever name comes back, so an unknown code is not reported as an
        // error here.
        descripcio = DonaNomBancDeBIC(valor, false);
        return;
    case 22: case 23:
        return;
    case 24: case 25: case 27: case 28: case 68: case 69:
        if (buit)
            descripcio = T(109);
        else if (maj == QLatin1String("V"))
            descripcio = T(110);
        else
            visible = false;
        return;
    case 26:
        visible = false;
        return;
    case 30: case 31:
        // The value is checked first because its text is only asked for when it is a correct form
        // of payment.
        if (VerificaFormaPago(valor)) {
            descripcio = TextFormaPago(valor, t == 31, true, 1);
        } else {
            trobat = false;
        }
        return;
    case 33:
        visible = false;
        return;
    case 56: case 57:
        if (buit)
            descripcio = T(t == 56 ? 109 : 108);
        else
            visible = false;
        return;
    case 70:
        if (buit)
            descripcio = T(331);
        else
            visible = false;
        return;
    case 72: case 73: case 213:
        if (!buit) {
            visible = false;
        } else if (blancVolDirTots) {
            descripcio = T(109);
        } else {
            // For these types a blank is right only when it means all; otherwise it is refused and
            // the label hidden.
            trobat = false;
            visible = false;
        }
        return;
    default:
        break;
    }

    // Tax-return types.
    if (t >= 76 && t <= 84) {
        DescripcioPeriodeDQ(t, valor, trobat, descripcio);
        return;
    }
    switch (t) {
    case 135:
        // The value alone decides trobat and the texts only supply the description, so a missing
        // text would leave it found but blank. Types 140 to 143 and 164 work the same way.
        trobat = net == QLatin1String("1") || net == QLatin1String("2");
        if (trobat)
            LlistaCodis(10546, 10547, net, descripcio);
        return;
    case 136: case 137: {
        // A separate variable, so that codi keeps the typed value when no text matches.
        QString c;
        if (t == 136)
            TextAmbCodi(38010, 38054, net, 3, 5, 57, c, descripcio);
        else
            TextAmbCodi(37827, 37850, net, 3, 5, 57, c, descripcio);
        if (!c.isEmpty())
            codi = c;
        trobat = !descripcio.isEmpty();
        return;
    }
    case 138:
        // The length is tested before the first character is read. "3" gives text 37783.
        if (net.size() == 1 && net[0] >= QLatin1Char('1') && net[0] <= QLatin1Char('5'))
            descripcio = T(37780 + net.toInt());
        trobat = !descripcio.isEmpty();
        return;
    case 139: {
        QString c;
        TextAmbCodi(37789, 37791, net, 1, 3, 57, c, descripcio);
        if (!c.isEmpty())
            codi = c;
        trobat = !descripcio.isEmpty();
        return;
    }
    case 140: case 141: case 142: case 143: {
        // The first text and the highest code define each list: type 140 takes codes 1 to 5 from
        // text 10584, type 141 only 1 to 3 of the same texts, type 142 codes 1 and 2 from 10557,
        // and type 143 codes 1 to 3 from 10562.
        const int a = t == 140 || t == 141 ? 10584 : (t == 142 ? 10557 : 10562);
        const int darrer = t == 140 ? 5 : (t == 142 ? 2 : 3);
        trobat = net.size() == 1 && net[0] >= QLatin1Char('1') && net[0] <= QChar('0' + darrer);
        if (trobat)
            LlistaCodis(a, a + darrer - 1, net, descripcio);
        return;
    }
    case 144: case 145: case 146: case 147: case 148: case 149: {
        if (buit)
            return;
        // Type 145 reads DQ184B by R_NIF; the others search by R_NIF_DEC, 144 in DQ180A, 149 in
        // DQ193A and 146 to 148 in DQ190A.
        QString sql;
        if (t == 145)
            sql = QStringLiteral("SELECT R_NOMBRE FROM DQ184B  WHERE R_NIF=:par0");
        else
            sql = QStringLiteral("SELECT R_NOMBRE FROM ") +
                  (t == 144 ? QStringLiteral("DQ180A") : (t == 149 ? QStringLiteral("DQ193A") : QStringLiteral("DQ190A"))) +
                  QStringLiteral("  WHERE R_NIF_DEC=:par0");
        const QVariantList fila = pregcomu::PrimeraFila(sql, {{QStringLiteral("par0"), valor}}, ConnexioEmpresa());
        if (!fila.isEmpty() && !EsVariantNull(fila.value(0)))
            descripcio = TreuEspais(fila.value(0).toString());
        // Here a row whose name is NULL or blank counts as not found, unlike the lookups in
        // DescripcioSQL.
        trobat = !descripcio.isEmpty();
        return;
    }
    case 150:
        if (!buit && net.size() == 1 && net[0] >= QLatin1Char('1') && net[0] <= QLatin1Char('6'))
            descripcio = T(36320 + net.toInt());
        trobat = !descripcio.isEmpty();
        return;
    case 151: case 152: case 153: {
        QString v = valor;
        // For types 151 and 152 blank is a code of its own, held by a text that starts with a
        // space, so an empty value is turned into one. Type 153 leaves it empty and answers not
        // found.
        if (v.isEmpty() && t != 153)
            v = QStringLiteral(" ");
        // The three types share one range of texts and differ in the codes they admit: "E" is
        // valid for type 151 but refused by type 152.
        const QString claus = t == 151 ? QStringLiteral("ABCDEGHIJKMNOQRSTUVWXZ12345678 ")
                                       : (t == 152 ? QStringLiteral("ABCDFGHIJKLPQRSWXZ12345678 ")
                                                   : QStringLiteral("ABCDGHIK "));
        descripcio = PrimerTextQueComencaAmb(36331, 36364, v, claus);
        trobat = !descripcio.isEmpty();
        return;
    }
    case 154: case 155: case 156: {
        if (t == 154)
            descripcio = PrimerTextQueComencaAmb(36263, 36264, valor);
        else if (t == 156)
            descripcio = PrimerTextQueComencaAmb(36268, 36269, valor);
        else
            descripcio = PrimerTextQueComencaAmb(36255, 36258, valor);
        trobat = !descripcio.isEmpty();
        return;
    }
    case 157:
        trobat = maj.size() == 1 && maj[0] >= QLatin1Char('A') && maj[0] <= QLatin1Char('G');
        // "A" gives text 31941 and "C" gives 31943.
        if (trobat)
            descripcio = T(31940 + (maj[0].unicode() - 'A' + 1));
        return;
    case 158:
        trobat = maj.size() == 1 && maj[0] >= QLatin1Char('1') && maj[0] <= QLatin1Char('7');
        if (trobat)
            descripcio = T(31877 + maj.toInt());
        return;
    case 159: {
        // The length test is needed because indexOf also finds substrings: "MH", or an empty
        // value, would otherwise return a position. "H" is position 2 and gives text 35832.
        const int pos = maj.size() == 1 ? QStringLiteral("EMHATSI").indexOf(maj) : -1;
        trobat = pos >= 0;
        if (trobat)
            descripcio = T(35830 + pos);
        return;
    }
    case 160: {
        QString c;
        // The code takes two characters and the description starts right after it, at the third,
        // with no separator between them.
        TextAmbCodi(35810, 35826, maj, 2, 3, 20, c, descripcio);
        if (!c.isEmpty())
            codi = c;
        trobat = !descripcio.isEmpty();
        return;
    }
    case 161: {
        trobat = false;
        for (int i = 0; i < int(std::size(PaisosUE)); ++i)
            if (maj == QLatin1String(PaisosUE[i])) {
                // The position in PaisosUE fixes the text: "DE", at 0, gives 4802 and "ES", at 12,
                // gives 4814. Reordering the array would swap the names.
                descripcio = T(4801 + i + 1);
                trobat = true;
            }
        return;
    }
    case 162: case 163:
        if (buit) {
            // A blank country is accepted by type 163 and refused by type 162.
            trobat = t == 163;
            return;
        }
        trobat = false;
        for (const QString& e : DonaLlistaPaisos(2))
            if (!e.isEmpty() && TreuEspais(Camp1(e, 1)) == net) {
                descripcio = TreuEspais(Camp1(e, 2));
                trobat = true;
                break;
            }
        return;
    case 164:
        trobat = net == QLatin1String("180") || net == QLatin1String("190") || net == QLatin1String("193");
        if (trobat)
            LlistaCodis(10403, 10405, net, descripcio);
        return;
    case 167: case 168: {
        // A blank, or a value that reads as 0, is accepted with no description.
        if (maj.isEmpty() || TextAEnter(maj) == 0)
            return;
        QStringList llista = CarregaLlistaProvincies();
        if (t == 168) {
            const QString x = T(9195);
            // Type 168 has one entry more than the list of provinces. It is taken from text 9195,
            // code in the first two characters and name from the sixth, and rebuilt with Sep1 so
            // that the loop reads it like the rest.
            llista.prepend(TreuEspais(x.left(2)) + Sep1 + TreuEspais(x.mid(5, 40)));
        }
        // The list holds two-character codes, so "8" is searched as "08".
        const QString clau = OmpleEsquerra(maj, 2, QStringLiteral("0"));
        for (const QString& e : llista)
            if (TreuEspais(Camp1(e, 1)) == clau) {
                descripcio = TreuEspais(Camp1(e, 2));
                break;
            }
        trobat = !descripcio.isEmpty();
        return;
    }
    case 169:
        if (!maj.isEmpty()) {
            descripcio = DonaDescripcioADH(maj);
            trobat = !descripcio.isEmpty();
        }
        return;
    case 170:
        if (!maj.isEmpty()) {
            for (const QString& e : DonaLlistaBancs())
                if (Camp1(e, 3) == maj) {
                    descripcio = Camp1(e, 2);
                    break;
                }
            trobat = !descripcio.isEmpty();
        }
        return;
    case 171:
        if (!maj.isEmpty()) {
            for (const QString& e : CarregaLlistaMunicipis())
                if (TreuEspais(Camp1(e, 1)) == maj) {
                    descripcio = TreuEspais(Camp1(e, 2));
                    break;
                }
            trobat = !descripcio.isEmpty();
        }
        return;
    case 172: case 173: {
        const int a = t == 172 ? 55575 : 55585;
        if (maj.isEmpty()) {
            descripcio = T(a);
            return;
        }
        // Text a serves both as the first of the ten entries and as default for a blank or unknown
        // code. An unknown code therefore returns a description with trobat false, so callers must
        // not judge by the description. Types 176, 186 and 187 also show a default text when
        // nothing matches.
        trobat = LlistaCodis(a, a + 9, maj, descripcio);
        if (!trobat)
            descripcio = T(a);
        return;
    }
    case 174: case 175:
        if (!maj.isEmpty())
            trobat = t == 174 ? LlistaCodis(55500, 55549, maj, descripcio) : LlistaCodis(57950, 57999, maj, descripcio);
        return;
    case 176:
        if (maj.isEmpty()) {
            descripcio = T(57860);
            return;
        }
        trobat = LlistaCodis(57861, 57866, maj, descripcio);
        if (!trobat)
            descripcio = T(57860);
        return;
    case 177: case 178: case 179: case 180: case 181: case 182:
        if (!maj.isEmpty()) {
            // The family's name follows the descriptions of the later ids.
            for (int i = 53000; i <= 54999; ++i) {
                const QString x = T(i);
                const qsizetype p = x.indexOf(QLatin1Char('#'));
                // The first match ends the scan, so a code present in both thousands takes the
                // 53000 text, without the program's name. An unknown code reads all 2000 texts.
                if (p >= 0 && x.left(p) == maj) {
                    descripcio = x.mid(p + 1);
                    if (i >= 54000)
                        descripcio += QLatin1Char(' ') + GLOB().Programa2B().toUpper();
                    break;
                }
            }
            trobat = !descripcio.isEmpty();
        }
        return;
    case 186:
        if (maj.isEmpty()) {
            descripcio = T(31007);
            return;
        }
        trobat = LlistaCodis(31000, 31006, maj, descripcio);
        if (!trobat)
            descripcio = T(31007);
        return;
    case 187:
        if (maj.isEmpty()) {
            descripcio = T(108);
            return;
        }
        // The value completes the name of the setting: "3" reads I_DEP3. An empty setting counts
        // as not found.
        descripcio = TreuEspais(Ctx().ValorINI(QStringLiteral("I_DEP") + maj).toString());
        trobat = !descripcio.isEmpty();
        if (!trobat)
            descripcio = T(108);
        return;
    case 188: case 194:
        if (!buit)
            descripcio = valor;
        return;
    case 189: case 190: case 191: case 192: {
        if (buit) {
            // Blank is valid only when it means all; the text is then 109 for types 189 and 190
            // and 108 for 191 and 192.
            trobat = blancVolDirTots;
            if (blancVolDirTots)
                descripcio = T(t <= 190 ? 109 : 108);
            return;
        }
        const QString sql = t <= 190 ? QStringLiteral("SELECT K_DESCRIP FROM YFTAC WHERE K_CODIGO=:par0")
                                     : QStringLiteral("SELECT V_NOMBRE FROM YFVEN WHERE V_NUMERO=:par0");
        const QVariantList fila = pregcomu::PrimeraFila(sql, {{QStringLiteral("par0"), maj}}, ConnexioEmpresa());
        trobat = !fila.isEmpty();
        if (trobat && !EsVariantNull(fila.value(0)))
            descripcio = TreuEspais(fila.value(0).toString());
        return;
    }
    case 195:
        if (!buit) {
            for (const QString& e : CarregaLlistaEAT())
                if (TreuEspais(Camp1(e, 1)) == net) {
                    descripcio = Camp1(e, 2);
                    break;
                }
            trobat = !descripcio.isEmpty();
        }
        return;
    case 202: {
        if (buit) {
            descripcio = T(109);
            return;
        }
        if (net == QLatin1String("0")) {
            descripcio = T(31027);
            return;
        }
        const int num = TextAEnter(valor);
        // The number decides the table: above DonaPrimerNumeroClient it is sought in YFCLI, at or
        // below it in YFAGE. With a limit of 1000, 1500 would go to YFCLI and 1000 to YFAGE. A
        // text that reads as 0 but is not "0" goes to YFCLI.
        const QString sql = (num == 0 || num > DonaPrimerNumeroClient(Ctx()))
                                ? QStringLiteral("SELECT C_NOMBRE AS NOMBRE FROM YFCLI WHERE C_NUMERO=:par0")
                                : QStringLiteral("SELECT A_NOMBRE AS NOMBRE FROM YFAGE WHERE A_NUMERO=:par0");
        const QVariantList fila = pregcomu::PrimeraFila(sql, {{QStringLiteral("par0"), num}}, ConnexioEmpresa());
        trobat = !fila.isEmpty();
        if (trobat && !EsVariantNull(fila.value(0)))
            descripcio = TreuEspais(fila.value(0).toString());
        return;
    }
    case 203:
        if (!buit) {
            for (int i = 33303; i <= 33355; ++i) {
                // The code is the first word and the rest is the description, with runs of spaces
                // reduced to one: "12 Abc  def" gives code "12" and "Abc def".
                const QStringList camps = T(i).split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (!camps.isEmpty() && camps.first() == net) {
                    descripcio = TreuEspais(camps.mid(1).join(QLatin1Char(' ')));
                    break;
                }
            }
            trobat = !descripcio.isEmpty();
        }
        return;
    case 204: case 206: case 207: case 208: case 209: case 210: {
        if (buit)
            return;
        // Becomes part of the column names S_DESCRIP and O_DESCRIP, which cannot be bound as
        // parameters, so it has to be a suffix that exists in both tables. Types 208 and 210 do
        // not use it.
        const QString l = DonaIdiomaDocument(Idioma().NumIdioma, Ctx());
        QString sql;
        if (t == 207)
            sql = QStringLiteral("SELECT S_DESCRIP") + l + QStringLiteral(" AS DESCRIP FROM YFSEX WHERE (S_CODIGO=:par0)");
        else if (t == 208)
            sql = QStringLiteral("SELECT C_DESCRIP FROM YFCAL WHERE (C_CALEN=:par0)");
        else if (t == 210)
            sql = QStringLiteral("SELECT H_NOMBRE,H_NUMERO FROM YFHAB WHERE (H_NUM_RES>0) AND (H_NUMERO=:par0)");
        else
            sql = QStringLiteral("SELECT O_DESCRIP") + l + QStringLiteral(" AS DESCRIP FROM YFSOR WHERE (O_CODIGO=:par0) AND (O_TIPO='") +
                  (t == 204 ? QStringLiteral("H") : (t == 206 ? QStringLiteral("A") : QStringLiteral("P"))) +
                  QStringLiteral("')");
        const QVariantList fila = pregcomu::PrimeraFila(sql, {{QStringLiteral("par0"), valor}}, ConnexioEmpresa());
        trobat = !fila.isEmpty();
        if (trobat && !EsVariantNull(fila.value(0)))
            descripcio = TreuEspais(fila.value(0).toString());
        return;
    }
    case 205:
        if (buit) {
            if (blancVolDirTots)
                descripcio = T(108);
            return;
        }
        descripcio = Ctx().ValorINI(QStringLiteral("I_DEP") + QString::number(TextAEnter(valor))).toString();
        n = TextAEnter(valor);
        // Only the number decides: 0 and 3 to 9 are accepted even if their setting is empty, and 1
        // and 2 are refused even if theirs has a text.
        trobat = n == 0 || (n >= 3 && n <= 9);
        return;
    case 211: {
        if (buit) {
            descripcio = T(109);
            return;
        }
        const QString sql = QStringLiteral(
            "SELECT {CONVERT({CONCAT(R_SIGNO,{CONVERT(R_NUMERO,CHAR(5))})}, UNSIGNED INTGER)} AS NUMERO,Q_NOM_RES FROM "
            "YFRES LEFT JOIN YFREL ON (R_SIGNO=Q_SIGNO AND R_NUMERO=Q_NUMERO) WHERE (Q_SIGNO=:par0) AND (Q_NUMERO=:par1)");
        const QVariantList fila = pregcomu::PrimeraFila(
            sql, {{QStringLiteral("par0"), DonaSigne(valor)}, {QStringLiteral("par1"), DonaDigitsDeText(valor)}},
            ConnexioEmpresa());
        trobat = !fila.isEmpty();
        if (trobat && !EsVariantNull(fila.value(1)))
            descripcio = TreuEspais(fila.value(1).toString());
        return;
    }
    case 214: case 215:
        if (buit)
            return;
        trobat = false;
        for (const QString& e : CarregaLlistaXLS(t == 214 ? QStringLiteral("WBMUT.xls") : QStringLiteral("WBAAE.xls")))
            if (TreuEspais(Camp1(e, 1)) == net) {
                descripcio = Camp1(e, 2);
                break;
            }
        // An entry whose second field is empty counts as not found, even though its code matched.
        trobat = !descripcio.isEmpty();
        return;
    default:
        // A type with no rule of its own keeps the defaults set at the top: accepted as typed,
        // with no description.
        return;
    }
}
}  // namespace
