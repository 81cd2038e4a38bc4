/*
 * Works out the starting code and description of a field prompt, and whether its description panel
 * shows, from the prompt type and the kind of start asked for. A current value goes to
 * DonaDescripcioSegonsTipus, while an empty start or an "all" start is settled with fixed texts.
 * For a first or last value, LlistaDe builds an ascending list statement with its parameters,
 * OrdreInvers turns it round when the last value is wanted, and pregcomu::PrimeraFila reads one
 * row. That row's first column becomes the code and a later one the description. Building a list
 * reads settings through GLOB().ThreadPrincipal, which must be set by then.
 */
#include "Z72.Controls.PregInicial.h"

#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.PregDescripcio.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Core.SQL.h"
#include "Z72.Util.Text.h"

#include <QDate>

namespace {

// In several statements this is the only white space between two words, as between KDCLI and ORDER
// BY in type 75, so it cannot simply be dropped.
const QString CRLF = QStringLiteral("\r\n");

QString T(int n) { return Idioma().LlegeixText(n); }

tZ72DadesDeThread& Ctx() { return *GLOB().ThreadPrincipal; }

// Both ends count: Entre(t, 86, 133) accepts 86 and 133 themselves.
bool Entre(int t, int a, int b) { return t >= a && t <= b; }

// The description of "all" for a type.
int TextTots(int t)
{
    // The groups do not follow the case groups of LlistaDe: 222 to 224 answer 109 here, but 225,
    // which shares their list statement, answers 196. A type named in no group gets 108. Types 70
    // and 77 have their own texts and are handled before this function is called.
    if (t == 24 || t == 25 || t == 27 || t == 28 || Entre(t, 38, 42) || t == 51 || t == 52 || t == 68 || t == 69 ||
        t == 72 || t == 73 || Entre(t, 85, 133) || t == 165 || t == 166 || t == 189 || t == 190 || Entre(t, 198, 201) ||
        t == 213 || t == 217 || Entre(t, 221, 224) || Entre(t, 232, 234))
        return 109;
    if (t == 219)
        return 195;
    if (t == 220 || Entre(t, 225, 231))
        return 196;
    return 108;
}

// A list statement with its bound values; the reference value and limits are always parameters.
struct Llista {
    // Stays empty when the type has no list, which the caller takes as "no value to offer".
    QString sql;
    // Keys carry no colon: ":LIMIT" in the statement is "LIMIT" here. A name used several times in
    // a statement, such as REGIM, has a single entry.
    QVariantMap parametres;
    // The first column is a section number to be shown divided by 100.
    bool seccioDepartament = false;
};

// The language list of types 67 and 185 (no ORDER BY).
QString SentenciaIdiomes(const QString& taula)
{
    // Builds one SELECT per configured language and joins them with UNION. If none of the six
    // names is set, the result is an empty statement and the prompt starts empty.
    QStringList parts;
    for (int i = 1; i <= 6; ++i) {
        if (TreuEspais(Ctx().ValorINI(QStringLiteral("I_IDIOMA%1").arg(i)).toString()).isEmpty())
            continue;
        // For i = 1 this gives SELECT 1 AS NUMERO, with text 152 as the name when I_IDIOMA1 is
        // null in the table. The three values are substituted in one call, so a percent sign
        // inside the language name is not taken for a placeholder. The aliases NUMERO and NOMBRE
        // are needed by the outer query that orders the list.
        parts << QStringLiteral("SELECT %1 AS NUMERO, COALESCE(I_IDIOMA%1,%2) AS NOMBRE FROM %3")
                     .arg(QString::number(i), CometesSQL(T(151 + i)), taula);
    }
    return parts.join(QStringLiteral(" UNION ") + CRLF);
}

// Statements are written in ascending order, with the code in the first column and the description
// in the second; the caller reverses them for the last value. The kind of start and the two limits
// matter only to types 38 to 42. A new list must keep this column order and end with its ORDER BY
// clause, because OrdreInvers treats the rest of the text after it as sort keys.
Llista LlistaDe(tZ72PregTipus tipus, tZ72TipusInicialitzacio inicialitzacio, const QVariant& referencia,
                const QVariant& minim, const QVariant& maxim)
{
    Llista l;
    const int t = tipus;
    // A null or blank reference becomes an empty text, which most filters below read as "do not
    // filter".
    const QString ref = TreuEspais(referencia.toString());
    auto lligaRef = [&](const QString& nom, const QVariant& v) { l.parametres.insert(nom, v); };
    switch (t) {
    case 32: l.sql = QStringLiteral("SELECT U_CODIGO, U_NOMBRE FROM USUARIOS ORDER BY U_CODIGO"); break;
    // The third column is the alternative description, picked by the caller when the language
    // number is 2.
    case 34: l.sql = QStringLiteral("SELECT G_NUMERO,G_NOMBRE_1,G_NOMBRE_2 FROM JXGSC WHERE G_NUMERO>99 ORDER BY G_NUMERO"); break;
    case 35: l.sql = QStringLiteral("SELECT S_NUMERO,S_CONCEPTO FROM JXSBC ORDER BY S_NUMERO"); break;
    case 36: case 37: l.sql = QStringLiteral("SELECT D_NUMERO,D_NOMBRE FROM JXDEP ORDER BY D_NUMERO"); break;
    case 38: case 39: case 40: case 41: case 42: {
        QString condicio;
        bool ok = false;
        if (inicialitzacio == tZ72iPrimer) {
            // Only the limit on the side being searched is applied: the minimum for the first
            // value, the maximum for the last. A limit that is not a whole number, including an
            // empty one, leaves ok false and the list unfiltered.
            const qint64 n = minim.toString().toLongLong(&ok);
            if (ok) {
                condicio = QStringLiteral(" WHERE (S_NUMERO>=:LIMIT) ");
                // Going through the number n normalises the text first, so "043" reaches
                // ExpandeixSubcompte as "43". The expanded form is what gets compared with
                // S_NUMERO.
                lligaRef(QStringLiteral("LIMIT"), ExpandeixSubcompte(QString::number(n)).toLongLong());
            }
        } else if (inicialitzacio == tZ72iUltim) {
            const qint64 n = maxim.toString().toLongLong(&ok);
            if (ok) {
                condicio = QStringLiteral(" WHERE (S_NUMERO<=:LIMIT) ");
                lligaRef(QStringLiteral("LIMIT"), ExpandeixSubcompte(QString::number(n)).toLongLong());
            }
        }
        l.sql = QStringLiteral("SELECT S_NUMERO,S_CONCEPTO FROM JXSBC ") + condicio + QStringLiteral("ORDER BY S_NUMERO");
        break;
    }
    case 43: case 45: l.sql = QStringLiteral("SELECT P_NUMERO, P_EMPRESA FROM KDPRO ORDER BY P_NUMERO"); break;
    case 44: l.sql = QStringLiteral("SELECT P_NUMERO, P_EMPRESA FROM KDPRO WHERE P_NUMERO>0 ORDER BY P_NUMERO"); break;
    case 46: case 47: l.sql = QStringLiteral("SELECT V_NUMERO, V_NOMBRE FROM KDVEN ORDER BY V_NUMERO"); break;
    case 48: l.sql = QStringLiteral("SELECT C_NUMERO, C_EMPRESA FROM KDPCL ORDER BY C_NUMERO"); break;
    case 49: case 50: l.sql = QStringLiteral("SELECT C_NUMERO, C_EMPRESA FROM KDCLI ORDER BY C_NUMERO"); break;
    case 51: case 52: l.sql = QStringLiteral("SELECT S_NUMERO, S_NOMBRE FROM KDSEC ORDER BY S_NUMERO"); break;
    case 53: case 54: case 55: {
        // Type 53 ignores the reference, 54 takes it as a section and 55 as a department. The row
        // with code '0' is kept out in all three, so each replacement condition has to repeat that
        // test.
        QString condicio = QStringLiteral(" WHERE (A_CODIGO<>'0')");
        if (t == 54 && !ref.isEmpty()) {
            condicio = QStringLiteral(" WHERE (A_SECCION=:SECCIO) AND (A_CODIGO<>'0')");
            lligaRef(QStringLiteral("SECCIO"), TextAEnter(ref));
        } else if (t == 55 && !ref.isEmpty()) {
            // A department covers the hundred sections that start at its number times 100:
            // reference 12 selects sections 1200 to 1299.
            const int d = TextAEnter(ref);
            condicio = QStringLiteral(" WHERE (A_SECCION>=:SECCIOMIN) AND (A_SECCION<=:SECCIOMAX) AND (A_CODIGO<>'0')");
            lligaRef(QStringLiteral("SECCIOMIN"), d * 100);
            lligaRef(QStringLiteral("SECCIOMAX"), d * 100 + 99);
        }
        // This setting changes which article comes first or last, not just how a list looks,
        // because A_OTALLCOL then outranks the code in the ordering.
        const bool tallaColor = EsSi(Ctx().ValorINI(QStringLiteral("I_TALL_COL")).toString());
        l.sql = QStringLiteral("SELECT A_CODIGO, A_DESCRIP FROM KDART") + condicio +
                (tallaColor ? QStringLiteral(" ORDER BY A_OTALLCOL,A_CODIGO") : QStringLiteral(" ORDER BY A_CODIGO"));
        break;
    }
    case 56:
        l.sql = QStringLiteral("SELECT Z_PARTIDA, Z_FECHA FROM KDPAR");
        if (!ref.isEmpty()) {
            l.sql += QStringLiteral(" WHERE (Z_CODIGO=:ARTICLE)");
            lligaRef(QStringLiteral("ARTICLE"), ref);
        }
        l.sql += QStringLiteral(" ORDER BY Z_PARTIDA");
        break;
    case 57:
        // The constant '' keeps the two-column shape where there is no separate description. The
        // lists whose code is itself a name do the same.
        l.sql = QStringLiteral("SELECT D_NUMFAB, '' FROM KDNFA");
        if (!ref.isEmpty()) {
            l.sql += QStringLiteral(" WHERE (D_CODIGO=:ARTICLE)");
            lligaRef(QStringLiteral("ARTICLE"), ref);
        }
        l.sql += QStringLiteral(" ORDER BY D_NUMFAB");
        break;
    case 58: l.sql = QStringLiteral("SELECT M_CODIGO, M_NOMBRE FROM KDMCB ORDER BY M_CODIGO"); break;
    case 59: l.sql = QStringLiteral("SELECT A_DESCRIP, '' FROM KDART ORDER BY A_DESCRIP"); break;
    case 60: l.sql = QStringLiteral("SELECT P_EMPRESA, '' FROM KDPRO ORDER BY P_EMPRESA"); break;
    case 61: l.sql = QStringLiteral("SELECT V_NOMBRE, '' FROM KDVEN ORDER BY V_NOMBRE"); break;
    case 62: l.sql = QStringLiteral("SELECT C_EMPRESA, '' FROM KDPCL ORDER BY C_EMPRESA"); break;
    case 63: l.sql = QStringLiteral("SELECT C_EMPRESA, '' FROM KDCLI ORDER BY C_EMPRESA"); break;
    case 64: l.sql = QStringLiteral("SELECT S_NOMBRE, '' FROM KDSEC ORDER BY S_NOMBRE"); break;
    case 65:
        // Departments are the sections ending in 00; the number shown is the section / 100.
        l.sql = QStringLiteral("SELECT S_NUMERO, S_NOMBRE FROM KDSEC WHERE (MOD(S_NUMERO,100)=0) ORDER BY S_NUMERO");
        l.seccioDepartament = true;
        break;
    case 66: l.sql = QStringLiteral("SELECT O_NOMPRO,'' FROM KDPRM ORDER BY O_NOMPRO"); break;
    case 67: l.sql = SentenciaIdiomes(QStringLiteral("KDINI")); break;
    case 185: l.sql = SentenciaIdiomes(QStringLiteral("YFINI")); break;
    case 72: case 213:
        // The table name is put together from a program prefix, since a name cannot be bound as a
        // parameter. The ordering goes by series, number and dates, so the first value is the
        // R_REM_BCO of the first such row, not the lowest R_REM_BCO.
        l.sql = QStringLiteral("SELECT  R_REM_BCO,'' FROM ") + GLOB().Programa2() +
                QStringLiteral("REV WHERE (R_IMP_COB=0) AND (R_REM_BCO <> 'AAAA') AND (R_SERIE <> '*') AND "
                               "(R_REM_BCO<>'0000') AND (R_REM_BCO<>'0000') ORDER BY R_SERIE, R_NUM_FAC, R_FECH_FAC, R_VEN_REC");
        break;
    case 73:
        l.sql = QStringLiteral("SELECT  R_REM_BCO,'' FROM KDREC WHERE (R_IMP_PAG=0) AND (R_REM_BCO <> 'AAAA') AND "
                               "(R_SERIE <> '*') AND (R_REM_BCO<>'0000') AND (R_REM_BCO<>'0000') ORDER BY R_SERIE, "
                               "R_NUM_FAC, R_FECH_FCO, R_VEN_REC");
        break;
    case 74: l.sql = QStringLiteral("SELECT V_REGISTRO, V_NOMBRE FROM KDCVC ORDER BY V_REGISTRO"); break;
    case 75:
        // DISTINCT covers the pair of columns despite the brackets. One C_NIF with two names gives
        // two rows, and C_EMPRESA then decides between them.
        l.sql = QStringLiteral("SELECT DISTINCT(C_NIF) AS C_NIF, C_EMPRESA") + CRLF + QStringLiteral("FROM KDCLI") + CRLF +
                QStringLiteral("ORDER BY C_NIF, C_EMPRESA");
        break;
    case 85: l.sql = QStringLiteral("SELECT E_NUMERO, E_NOMBRE FROM DQEMP ORDER BY E_NUMERO"); break;
    case 134: l.sql = QStringLiteral("SELECT E_NOMBRE, '' FROM DQEMP ORDER BY E_NOMBRE"); break;
    case 144: l.sql = QStringLiteral("SELECT R_NIF_DEC,R_NOMBRE FROM DQ180A ORDER BY R_NIF_DEC,R_EMPRESA"); break;
    case 145: l.sql = QStringLiteral("SELECT R_NIF,R_NOMBRE FROM DQ184B ORDER BY R_NIF,R_EMPRESA"); break;
    case 146: l.sql = QStringLiteral("SELECT R_NIF_DEC,R_NOMBRE FROM DQ190A ORDER BY R_NIF_DEC,R_EMPRESA"); break;
    case 147:
        l.sql = QStringLiteral("SELECT R_NIF_DEC,R_NOMBRE FROM DQ190A WHERE ((R_CLAVE>='F') AND (R_CLAVE<'K')) ORDER BY "
                               "R_NIF_DEC,R_EMPRESA");
        break;
    case 148:
        l.sql = QStringLiteral("SELECT R_NIF_DEC,R_NOMBRE FROM DQ190A WHERE ((R_CLAVE='A') OR (R_CLAVE='E') OR "
                               "(R_CLAVE='K') OR (R_CLAVE='L')) ORDER BY R_NIF_DEC,R_EMPRESA");
        break;
    case 149: l.sql = QStringLiteral("SELECT R_NIF_DEC,R_NOMBRE FROM DQ193A ORDER BY R_NIF_DEC,R_EMPRESA"); break;
    case 165:
        l.sql = QStringLiteral("SELECT E_NUMERO,E_NOMBRE FROM DQEMP WHERE (E_180='S') OR (E_190='S') OR (E_193='S') "
                               "ORDER BY E_NUMERO");
        break;
    case 166:
        // E_303 alone is not enough, as it also needs E_303_PER to be 'T'; E_131 or E_390 is
        // sufficient by itself.
        l.sql = QStringLiteral("SELECT E_NUMERO,E_NOMBRE FROM DQEMP WHERE (E_131 = 'S') OR ((E_303 = 'S') AND "
                               "(E_303_PER = 'T')) OR (E_390 = 'S') ORDER BY E_NUMERO");
        break;
    case 183:
        l.sql = QStringLiteral("SELECT C_NUMERO, C_EMPRESA FROM KDCLI WHERE ((C_NUM_VEN>=4) AND (C_NUM_VEN<=6)) OR "
                               "(C_NUMERO=0) ORDER BY C_NUMERO");
        break;
    case 184:
        // Number 2 is let in beside the range 4 to 6, so with all of them present the first value
        // is 2 and the last is 6.
        l.sql = QStringLiteral("SELECT V_NUMERO, V_NOMBRE FROM KDVEN WHERE ((V_NUMERO>=4) AND (V_NUMERO<=6)) OR "
                               "(V_NUMERO=2) ORDER BY V_NUMERO");
        break;
    case 191: case 192: l.sql = QStringLiteral("SELECT V_NUMERO, V_NOMBRE FROM YFVEN ORDER BY V_NUMERO"); break;
    case 193: l.sql = QStringLiteral("SELECT V_NOMBRE, '' FROM YFVEN ORDER BY V_NOMBRE"); break;
    case 196: l.sql = QStringLiteral("SELECT C_NUMERO, C_NOMBRE FROM YFCLI ORDER BY C_NUMERO"); break;
    case 197: l.sql = QStringLiteral("SELECT C_NOMBRE, '' FROM YFCLI ORDER BY C_NOMBRE"); break;
    case 198: case 199: case 202: l.sql = QStringLiteral("SELECT A_NUMERO, A_NOMBRE FROM YFAGE ORDER BY A_NUMERO"); break;
    case 200: l.sql = QStringLiteral("SELECT A_NOMBRE, '' FROM YFAGE ORDER BY A_NOMBRE"); break;
    case 211:
        // The code is the sign joined to the number and converted back to an integer: '-' and 5
        // give -5. SIGNO sorts negatives first (A), then rows with an empty sign (B), then the
        // others (C). Within the negatives R_NUMERO rises, so -1 comes before -5. Sorting by the
        // alias keeps the commas of the IIF calls out of the ORDER BY clause, where OrdreInvers
        // would put DESC after them.
        l.sql = QStringLiteral("SELECT {CONVERT({CONCAT(R_SIGNO,{CONVERT(R_NUMERO,CHAR(5))})},INTEGER)}, R_NOMBRE,{fn "
                               "IIF(R_SIGNO='-','A',{fn IIF(R_SIGNO='','B','C')})} AS SIGNO FROM YFREL ORDER BY SIGNO, "
                               "R_NUMERO, R_LINEA");
        break;
    case 212: l.sql = QStringLiteral("SELECT M_CODIGO, M_NOMBRE FROM YFMCB ORDER BY M_CODIGO"); break;
    case 216: l.sql = QStringLiteral("SELECT C_NUMERO, C_SECTOR FROM WBCON ORDER BY C_NUMERO"); break;
    case 217: case 219: case 220: l.sql = QStringLiteral("SELECT E_NUMERO, E_NOMBRE FROM WBEMP ORDER BY E_NUMERO"); break;
    case 218: l.sql = QStringLiteral("SELECT E_NOMBRE, '' FROM WBEMP ORDER BY E_NOMBRE"); break;
    case 221: l.sql = QStringLiteral("SELECT E_NUMERO, E_NOMBRE FROM WBEMP WHERE (E_CLAVE<>999) ORDER BY E_NUMERO"); break;
    // The four types share the base conditions. Type 223 asks for an 'A' in at least one of the
    // four E_CO_NISS columns, 224 for four values that differ from 'A', and 222 and 225 add
    // nothing. A null in one of those columns does not satisfy 224, as comparing null with <> is
    // not true in SQL.
    case 222: case 223: case 224: case 225:
        l.sql = QStringLiteral("SELECT WBEMP.E_NUMERO, WBEMP.E_NOMBRE FROM WBEMP WHERE (E_CLAVE<>999) AND (E_AUT_RED>0) "
                               "AND (E_FAUT_RED IS NOT NULL)");
        if (t == 223)
            l.sql += QStringLiteral(" AND ((E_CO_NISS1='A') OR (E_CO_NISS2='A') OR (E_CO_NISS3='A') OR (E_CO_NISS4='A'))");
        else if (t == 224)
            l.sql += QStringLiteral(" AND (E_CO_NISS1<>'A') AND (E_CO_NISS2<>'A') AND (E_CO_NISS3<>'A') AND (E_CO_NISS4<>'A')");
        l.sql += QStringLiteral(" ORDER BY E_NUMERO");
        break;
    case 226: case 227: case 228: case 229: case 230: case 231: {
        // An empty filter (226 and 231) also means no join with WBLBC and no period condition. The
        // three go together, because the period and state columns come from the joined table.
        const QString filtre = pregcomu::FiltreEstatWB(tipus);
        // NUMAUT 0 accepts rows with a positive E_AUT_RED; another value, say 7, accepts only rows
        // where it equals 7.
        l.sql = QStringLiteral("SELECT WBEMP.E_NUMERO, WBEMP.E_NOMBRE FROM WBEMP ") +
                (filtre.isEmpty() ? QString() : QStringLiteral("LEFT JOIN WBLBC ON (E_NUMERO=C_NUMEMP) ")) +
                QStringLiteral("WHERE (E_CLAVE<>999) AND (((:NUMAUT=0) AND (WBEMP.E_AUT_RED>0)) OR ((:NUMAUT<>0) AND "
                               "(:NUMAUT=WBEMP.E_AUT_RED)))") +
                CRLF;
        lligaRef(QStringLiteral("NUMAUT"), TextAEnter(Ctx().ValorINI(QStringLiteral("I_NUMAUT")).toString()));
        if (!ref.isEmpty()) {
            l.sql += QStringLiteral(" AND ((E_CO_NISS1=:REGIM) OR (E_CO_NISS2=:REGIM) OR (E_CO_NISS3=:REGIM) OR "
                                    "(E_CO_NISS4=:REGIM))") +
                     CRLF;
            lligaRef(QStringLiteral("REGIM"), referencia.toString());
        }
        if (t == 231)
            l.sql += QStringLiteral(" AND (E_IBAN <> '')");
        if (!filtre.isEmpty()) {
            // The filter is appended straight after a closing bracket, so it has to bring its own
            // leading AND. Testing C_PERIODO in the WHERE clause also drops the rows for which the
            // LEFT JOIN found no match.
            l.sql += QStringLiteral(" AND (C_PERIODO = :PERIODE)") + filtre;
            lligaRef(QStringLiteral("PERIODE"), pregcomu::PeriodeActualWB());
        }
        l.sql += QStringLiteral(" ORDER BY E_NUMERO");
        break;
    }
    case 232:
        l.sql = QStringLiteral("SELECT E_NUMERO, E_NOMBRE FROM WBEMP WHERE (E_CO_NISS1='A') OR (E_CO_NISS2='A') OR "
                               "(E_CO_NISS3='A') OR (E_CO_NISS4='A') ORDER BY E_NUMERO");
        break;
    case 233:
        l.sql = QStringLiteral("SELECT E_NUMERO, E_NOMBRE FROM WBEMP WHERE (E_CO_NISS1<>'A') AND (E_CO_NISS2<>'A') AND "
                               "(E_CO_NISS3<>'A') AND (E_CO_NISS4<>'A') ORDER BY E_NUMERO");
        break;
    case 234:
        l.sql = QStringLiteral("SELECT E_NUMERO, E_NOMBRE FROM WBEMP WHERE (E_CONSTRUC IS NOT NULL) AND (E_CONSTRUC <> "
                               "'') ORDER BY E_NUMERO");
        break;
    case 235: case 236: case 237: case 238: {
        // Types 235 and 237 offer the number as code, 236 and 238 the name. Only 237 and 238
        // narrow the list by the reference, and they still list everyone when it is empty.
        const bool numero = t == 235 || t == 237;
        l.sql = numero ? QStringLiteral("SELECT T_NUMERO, T_NOMBRE FROM WBTRA") : QStringLiteral("SELECT T_NOMBRE, '' FROM WBTRA");
        l.sql += QStringLiteral(" WHERE (T_NUMVAR=999)");
        if ((t == 237 || t == 238) && !ref.isEmpty()) {
            l.sql += QStringLiteral(" AND (T_NUMEMP=:EMPRESA)");
            lligaRef(QStringLiteral("EMPRESA"), TextAEnter(ref));
        }
        l.sql += numero ? QStringLiteral(" ORDER BY T_NUMERO") : QStringLiteral(" ORDER BY T_NOMBRE");
        break;
    }
    case 239:
        l.sql = QStringLiteral("SELECT T_NUMERO, T_NOMBRE FROM WBTRA WHERE (T_NUMVAR=999) AND ((T_CO_COTIZ='A') OR "
                               "(T_CO_COTIZ='B'))ORDER BY T_NUMERO");
        break;
    case 240:
        l.sql = QStringLiteral("SELECT T_NUMERO, T_NOMBRE FROM WBTRA WHERE (T_NUMVAR=999) AND (T_CO_COTIZ<>'A') AND "
                               "(T_CO_COTIZ<>'B') ORDER BY T_NUMERO");
        break;
    case 241:
        // Only leaving dates from 1 January of the working year onwards qualify: with Exercici
        // "2023" the bound is 2023-01-01.
        l.sql = QStringLiteral("SELECT T_NUMERO, T_NOMBRE FROM WBTRA WHERE (T_NUMVAR=999) AND (T_CAUSABAJ>1) AND "
                               "(T_CO_COTIZ<>'A') AND (T_CO_COTIZ<>'B') AND (T_CO_COTIZ<>'R') AND (T_F_BAJA IS NOT "
                               "NULL) AND (T_F_BAJA>=:INICIEXERCICI) ORDER BY T_NUMERO");
        lligaRef(QStringLiteral("INICIEXERCICI"), QDate(TextAEnter(Ctx().Exercici()), 1, 1));
        break;
    case 242:
        l.sql = QStringLiteral("SELECT T_NUMERO, T_NOMBRE FROM WBTRA WHERE (T_NUMVAR=999) AND (T_CAUSABAJ=58) AND "
                               "(T_F_BAJA IS NOT NULL) ORDER BY T_NUMERO");
        break;
    case 243:
        // The conditions on C_PERIODO, C_ESTADO and C_IND_CONS reject unmatched rows, so only
        // workers with a matching WBLBC row for the current period remain.
        l.sql = QStringLiteral("SELECT T_NUMERO, T_NOMBRE FROM WBTRA LEFT JOIN WBLBC ON (T_NUMERO=C_NUMTRA) AND "
                               "(T_NUMVAR=C_NUMVAR) WHERE (T_NUMVAR=999) AND (C_PERIODO = :PERIODE) AND (C_ESTADO = "
                               "'B') AND (C_IND_CONS = '') ORDER BY T_NUMERO");
        lligaRef(QStringLiteral("PERIODE"), pregcomu::PeriodeActualWB());
        break;
    case 244: l.sql = QStringLiteral("SELECT P_NUMERO, P_NOMBRE FROM WBPER ORDER BY P_NUMERO"); break;
    case 245:
        // UNION ALL may bring the same NIF and name from both tables, and the outer DISTINCT
        // reduces them to one row. The single ORDER BY stands outside the subquery, where
        // OrdreInvers can reverse it.
        l.sql = QStringLiteral("SELECT DISTINCT(T_NIF) AS T_NIF, T_NOMBRE") + CRLF +
                QStringLiteral("FROM (SELECT T_NIF AS T_NIF, T_NOMBRE AS T_NOMBRE") + CRLF + QStringLiteral("FROM WBTRA") +
                CRLF + QStringLiteral("WHERE T_NUMVAR = 999") + CRLF + QStringLiteral("UNION ALL") + CRLF +
                QStringLiteral("SELECT P_NIF AS T_NIF, P_NOMBRE AS T_NOMBRE") + CRLF + QStringLiteral("FROM WBPER) AS NIFS") +
                CRLF + QStringLiteral("ORDER BY T_NIF, T_NOMBRE");
        break;
    case 246:
        // Unlike the other reference filters, this one applies even when the reference is empty;
        // the number bound is then whatever TextAEnter returns for an empty text.
        l.sql = QStringLiteral("SELECT N_NIVCAT, N_NOMNIV FROM WBNIV WHERE (N_NUMCON=:CONVENI) ORDER BY N_NIVCAT ");
        lligaRef(QStringLiteral("CONVENI"), TextAEnter(ref));
        break;
    default:
        // The model is part of a column name and so cannot be a parameter: "111" gives WHERE
        // (E_111='S'). The suffix may add further conditions before the ordering. Other types
        // without a case leave the statement empty.
        if (Entre(t, 86, 133))
            l.sql = QStringLiteral("SELECT E_NUMERO, E_NOMBRE FROM DQEMP WHERE (E_") + pregcomu::ModelDQ(tipus) +
                    QStringLiteral("='S') ") + pregcomu::SufixModelDQ(tipus) + QStringLiteral(" ORDER BY E_NUMERO");
        break;
    }
    return l;
}

// The last-row form of a list statement: every ordering key descending.
QString OrdreInvers(const QString& sql)
{
    // The search is case-sensitive and stops at the first match, so a statement must write the
    // clause exactly this way and have no earlier ORDER BY in a subquery.
    const QString clau = QStringLiteral("ORDER BY ");
    const qsizetype p = sql.indexOf(clau);
    if (p < 0)
        return sql;  // the language lists: see the caller
    QString ordre = sql.mid(p + clau.size()).trimmed();
    // Each comma is taken as the end of a sort key, so a key must not be a function call with
    // several arguments. "C_NIF, C_EMPRESA" becomes "C_NIF DESC, C_EMPRESA", and the return adds
    // the final DESC.
    ordre.replace(QLatin1String(","), QLatin1String(" DESC,"));
    return sql.left(p + clau.size()) + ordre + QStringLiteral(" DESC");
}

}  // namespace

// parCodi is input as well as output: for a current value it holds the code to describe and is
// left as it is, while the other kinds of start replace it. An empty code and description after
// asking for the first or last value mean there was no list, no open connection or no row.
void InicialitzaSegonsTipusInicialitzacio(tZ72PregTipus parTipus, tZ72TipusInicialitzacio parInicialitzacio,
                                          dal::Connection* parConnexio, const QVariant& referencia,
                                          const QVariant& parMinim, const QVariant& parMaxim, QString& parCodi,
                                          QString& parDescripcio, bool& vDescripcioVisible)
{
    const int t = parTipus;
    vDescripcioVisible = !(t == 6 || t == 11 || t == 14 || t == 17 || t == 33);
    // The lists of these three types have no description column, so the panel is of use only to
    // show the text for "all".
    if (t == 72 || t == 73 || t == 213)
        vDescripcioVisible = parInicialitzacio == tZ72iTodos;

    // Call it once parCodi holds its final value. The normalised code goes to a local variable and
    // is discarded, so parCodi keeps the text it had. The visibility found by the lookup replaces
    // the one set above.
    auto descripcioDelValor = [&]() {
        bool trobat = false;
        QString codi;
        bool visible = true;
        DonaDescripcioSegonsTipus(parCodi, parTipus, false, referencia, visible, trobat, codi, parDescripcio);
        vDescripcioVisible = visible;
    };

    switch (parInicialitzacio) {
    case tZ72iValorActual:
    case tZ72iValorActualNoEnabled:
        descripcioDelValor();
        return;
    case tZ72iCap:
        parCodi.clear();
        parDescripcio.clear();
        if (t == 58)
            parDescripcio = T(332);
        return;
    // "All" is stored as an empty code, and only the description tells it apart from an empty
    // start.
    case tZ72iTodos:
        parCodi.clear();
        if (t == 70)
            parDescripcio = T(331);
        else if (t == 77)
            parDescripcio = QStringLiteral("AUTO");
        else
            parDescripcio = T(TextTots(t));
        return;
    case tZ72iPrimer:
    case tZ72iUltim:
        break;
    }

    const bool primer = parInicialitzacio == tZ72iPrimer;
    // These two types have the fixed range 1 to 12, so the answer is set before the connection
    // check and needs no list.
    if (t == 1 || t == 2) {
        parCodi = primer ? QStringLiteral("1") : QStringLiteral("12");
        descripcioDelValor();
        return;
    }
    // Clearing before the early returns ensures that a failed search does not leave the caller's
    // previous value in place.
    parCodi.clear();
    parDescripcio.clear();
    if (parConnexio == nullptr || !parConnexio->Connected())
        return;
    Llista llista = LlistaDe(parTipus, parInicialitzacio, referencia, parMinim, parMaxim);
    if (llista.sql.isEmpty())
        return;
    // This branch must come before the reversal, since OrdreInvers returns a statement without
    // ORDER BY unchanged and the last language would not be found.
    if (t == 67 || t == 185)
        // The language list has no ordering of its own: order it by language number.
        llista.sql = QStringLiteral("SELECT NUMERO, NOMBRE FROM (") + llista.sql +
                     (primer ? QStringLiteral(") IDIOMES ORDER BY NUMERO") : QStringLiteral(") IDIOMES ORDER BY NUMERO DESC"));
    else if (!primer)
        llista.sql = OrdreInvers(llista.sql);
    const QVariantList fila = pregcomu::PrimeraFila(llista.sql, llista.parametres, parConnexio);
    if (fila.isEmpty())
        return;
    // Null columns become empty texts. So does a column missing from the row, because value()
    // gives an invalid variant when the index is out of range.
    auto text = [](const QVariant& v) { return (!v.isValid() || EsVariantNull(v)) ? QString() : v.toString(); };
    parCodi = pregcomu::SenseBlancsFinals(text(fila.value(0)));
    // Section 1200 is shown as department 12, the same scale that type 55 expects in its
    // reference.
    if (llista.seccioDepartament)
        parCodi = QString::number(TextAEnter(parCodi) / 100);
    // Only type 34 has a second name, in column 2. The description keeps any trailing blanks,
    // unlike the code.
    parDescripcio = text(fila.value(t == 34 && Idioma().NumIdioma == 2 ? 2 : 1));
}
