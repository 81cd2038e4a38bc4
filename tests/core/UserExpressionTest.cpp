/*
 * Runs short user-written texts through LlegeixExpressioUsuari and compares what comes back: Ok,
 * the SQL, the bound parameters and, on refusal, the offending word and message. The reader is
 * given the text, the permitted columns and the engine, so the same text can yield different SQL
 * on Firebird, MySQL and SQLite. One separate test covers EmmascaraLiteralsSQL, which hides quoted
 * texts in a statement. The cases are tables of input and expected result, and a new rule is
 * normally one more row.
 */
#include "Z72.Core.SQL.h"
#include "Z72.Core.UserExpression.h"

#include <gtest/gtest.h>

#define S(x) QStringLiteral(x)

namespace {

// The columns a text may name. U_CLAVE is absent, so a text using it is refused, while c_codposta
// in lower case is accepted and written in the spelling given here.
const QStringList Columnes{S("C_CODPOSTA"), S("C_EMPRESA"), S("A_P_COMPRA"), S("A_FECHA")};

// A mask has three asterisks whatever the length, so even '' becomes '***'. The doubled quote in
// 'O''Brien' does not end the literal, an unclosed literal is masked to the end of the text, and
// bare numbers such as 7 stay.
TEST(SqlForTheLog, QuotedTextsAreMasked)
{
    const struct {
        const char* sentencia;
        const char* anotada;
    } casos[] = {
        {"UPDATE USUARIOS SET U_CLAVE = 'secreta' WHERE U_CODIGO = 'X'",
         "UPDATE USUARIOS SET U_CLAVE = '***' WHERE U_CODIGO = '***'"},
        {"SELECT * FROM KDCLI WHERE C_NOMBRE = 'O''Brien' AND C_ID = 7",
         "SELECT * FROM KDCLI WHERE C_NOMBRE = '***' AND C_ID = 7"},
        {"UPDATE T SET A = \"doble\"", "UPDATE T SET A = \"***\""},
        {"SELECT 'sin cerrar", "SELECT '***"},
        {"SELECT ''", "SELECT '***'"},
        {"DELETE FROM T", "DELETE FROM T"},
    };
    for (const auto& cas : casos)
        EXPECT_EQ(EmmascaraLiteralsSQL(QString::fromUtf8(cas.sentencia)), QString::fromUtf8(cas.anotada)) << cas.sentencia;
}

// Paraula holds the piece of text that caused the refusal. It is empty when the text ends too
// soon, as in "((1=1)" or "C_EMPRESA=", because there is no word to name.
TEST(UserExpression, RefusesEverythingOutsideTheTableAndTheGrammarNamingTheWord)
{
    struct Cas {
        const char* text;
        const char* paraula;
    };
    // The known column C_CODPOSTA is still refused inside an IN list. 1234567890123456789 would
    // fit in 64 bits, yet its 19 digits are refused, and 1e5 is reported as "1e", up to where the
    // number goes wrong.
    const Cas casos[] = {
        {"EXISTS(SELECT 1 FROM USUARIOS WHERE U_CODIGO='X')", "EXISTS"},
        {"SLEEP(5)=0", "SLEEP"},
        {"BENCHMARK(1000000, MD5('A'))=0", "BENCHMARK"},
        {"1=1) OR (1=1", ")"},
        {"((1=1)", ""},
        {"(SELECT U_CLAVE FROM USUARIOS)", "SELECT"},
        {"C_EMPRESA IN (SELECT U_CODIGO FROM USUARIOS)", "SELECT"},
        {"C_EMPRESA IN (C_CODPOSTA)", "C_CODPOSTA"},
        {"U_CLAVE='X'", "U_CLAVE"},
        {"USUARIOS.U_CLAVE='X'", "."},
        {"\"U_CLAVE\"='X'", "\""},
        {"`U_CLAVE`='X'", "`"},
        {"C_EMPRESA='A'; DELETE FROM KDCLI", ";"},
        {"C_EMPRESA='A' -- resto", "--"},
        {"C_EMPRESA='A' /* x */", "/*"},
        {"C_EMPRESA='A' # x", "#"},
        {"C_EMPRESA=:P", ":"},
        {"C_EMPRESA='sin cerrar", "'sin cerrar"},
        {"C_EMPRESA=1e5", "1e"},
        {"C_EMPRESA=1234567890123456789", "1234567890123456789"},
        {"C_EMPRESA=", ""},
        {"C_EMPRESA NOT", "NOT"},
        {"C_EMPRESA=CHAR(65)", "CHAR"},
        {"C_EMPRESA=USER", "USER"},
        {"C_EMPRESA='A' UNION SELECT 1", "UNION"},
    };
    for (const Cas& cas : casos) {
        for (dal::Engine motor : {dal::Engine::Firebird, dal::Engine::MySQL}) {
            const tZ72ExpressioUsuari e = LlegeixExpressioUsuari(QString::fromUtf8(cas.text), Columnes, motor);
            EXPECT_FALSE(e.Ok) << cas.text;
            EXPECT_TRUE(e.SQL.isEmpty()) << cas.text;
            EXPECT_EQ(e.Paraula, QString::fromUtf8(cas.paraula)) << cas.text;
            EXPECT_FALSE(e.Error.isEmpty()) << cas.text;
            // An empty Paraula is contained in every string, so the check would prove nothing for
            // those rows.
            if (!e.Paraula.isEmpty()) {
                EXPECT_TRUE(e.Error.contains(e.Paraula)) << cas.text;
            }
        }
    }
}

// Depth is what is limited, not length: 199 NOTs pass, 3000 parentheses do not, and 1000 ANDs pass
// because they add no level.
TEST(UserExpression, DeepNestingIsRefusedWithAMessageNotACrash)
{
    struct Cas {
        const char* nom;
        QString text;
        bool ok;
    };
    // Puts n copies of a before mig and n copies of b after it: "(", 2, "X", ")" gives "((X))".
    // Prefix operators pass an empty b.
    const auto repeteix = [](const char* a, int n, const char* mig, const char* b) {
        return QString::fromUtf8(a).repeated(n) + QString::fromUtf8(mig) + QString::fromUtf8(b).repeated(n);
    };
    const Cas casos[] = {
        {"190 parentheses", repeteix("(", 190, "A_P_COMPRA = 1", ")"), true},
        {"3000 parentheses", repeteix("(", 3000, "A_P_COMPRA = 1", ")"), false},
        {"199 NOT", repeteix("NOT ", 199, "A_P_COMPRA = 1", ""), true},
        {"50000 NOT", repeteix("NOT ", 50000, "A_P_COMPRA = 1", ""), false},
        {"100000 signs", repeteix("- ", 100000, "1 = A_P_COMPRA", ""), false},
        {"3000 nested functions", repeteix("ABS(", 3000, "A_P_COMPRA", ")") + S(" = 1"), false},
        {"1000 ANDs in a row stay flat", S("A_P_COMPRA = 1") + S(" AND A_P_COMPRA = 1").repeated(1000), true},
    };
    for (const Cas& cas : casos)
        for (dal::Engine motor : {dal::Engine::Firebird, dal::Engine::MySQL}) {
            const tZ72ExpressioUsuari e = LlegeixExpressioUsuari(cas.text, Columnes, motor);
            EXPECT_EQ(e.Ok, cas.ok) << cas.nom;
            // Asking for "niveles" shows that the depth limit refused the text, and not some other
            // syntax error.
            if (!cas.ok) {
                EXPECT_TRUE(e.SQL.isEmpty()) << cas.nom;
                EXPECT_TRUE(e.Error.contains(S("niveles"))) << cas.nom << ": " << e.Error.toStdString();
            }
        }
}

TEST(UserExpression, WritesTheEngineSqlWithEveryLiteralBound)
{
    struct Cas {
        const char* text;
        dal::Engine motor;
        const char* sql;
        QVariantMap parametres;
    };
    // Literals are numbered from left to right. Firebird gets a cast for each one, sized by the
    // literal: '%1' gives VARCHAR(2) and 2.50 gives DECIMAL(18,2). Decimals are bound as text,
    // which keeps their digits exact. '01/02/24' is read day first and bound as 2024-02-01. MySQL
    // gets CONCAT because || means OR there by default.
    const Cas casos[] = {
        {"c_codposta LIKE '%1'", dal::Engine::Firebird, "C_CODPOSTA LIKE CAST(:U1 AS VARCHAR(2))", {{S("U1"), S("%1")}}},
        {"C_EMPRESA = 'O''Brien'", dal::Engine::MySQL, "C_EMPRESA = :U1", {{S("U1"), S("O'Brien")}}},
        {"A_P_COMPRA BETWEEN 1 AND 2.50", dal::Engine::Firebird,
         "A_P_COMPRA BETWEEN CAST(:U1 AS BIGINT) AND CAST(:U2 AS DECIMAL(18,2))",
         {{S("U1"), qint64(1)}, {S("U2"), S("2.50")}}},
        {"A_P_COMPRA NOT IN (1, -2.5) OR a_fecha IS NOT NULL", dal::Engine::MySQL,
         "A_P_COMPRA NOT IN (:U1, CAST(:U2 AS DECIMAL(38,1))) OR A_FECHA IS NOT NULL",
         {{S("U1"), qint64(1)}, {S("U2"), S("-2.5")}}},
        {"NOT (A_FECHA >= '01/02/24' AND UPPER(TRIM(C_EMPRESA)) <> 'A\\B')", dal::Engine::MySQL,
         "NOT ((A_FECHA >= :U1 AND UPPER(TRIM(C_EMPRESA)) <> :U2))",
         {{S("U1"), S("2024-02-01")}, {S("U2"), S("A\\B")}}},
        {"A_P_COMPRA*2-1 != -A_P_COMPRA || C_EMPRESA", dal::Engine::SQLite,
         "A_P_COMPRA * :U1 - :U2 <> (- A_P_COMPRA) || C_EMPRESA", {{S("U1"), qint64(2)}, {S("U2"), qint64(1)}}},
        {"C_EMPRESA || 'x' || C_CODPOSTA = 'A'", dal::Engine::MySQL, "CONCAT(CONCAT(C_EMPRESA, :U1), C_CODPOSTA) = :U2",
         {{S("U1"), S("x")}, {S("U2"), S("A")}}},
        {"A_FECHA < CURRENT_DATE AND COALESCE(A_P_COMPRA, 0) = 0", dal::Engine::SQLite,
         "A_FECHA < CURRENT_DATE AND COALESCE(A_P_COMPRA, :U1) = :U2", {{S("U1"), qint64(0)}, {S("U2"), qint64(0)}}},
    };
    for (const Cas& cas : casos) {
        const tZ72ExpressioUsuari e = LlegeixExpressioUsuari(QString::fromUtf8(cas.text), Columnes, cas.motor);
        // Stops the whole test at the first refused text, since an empty SQL would only add
        // misleading differences.
        ASSERT_TRUE(e.Ok) << cas.text << ": " << e.Error.toStdString();
        EXPECT_EQ(e.SQL, QString::fromUtf8(cas.sql)) << cas.text;
        EXPECT_EQ(e.Parametres, cas.parametres) << cas.text;
    }
}

// The prefix V replaces the usual U in parameter names, and the function's result goes into the
// SQL in place of the column. The text is a plain sum, so an expression need not be a condition.
TEST(UserExpression, ColumnsMayBeWrittenByTheCaller)
{
    const tZ72ExpressioUsuari e =
        LlegeixExpressioUsuari(S("A_P_COMPRA + 1"), Columnes, dal::Engine::MySQL, S("V"),
                               [](const QString& c) { return S("COALESCE(") + c + S(",0)"); });
    ASSERT_TRUE(e.Ok);
    EXPECT_EQ(e.SQL, S("COALESCE(A_P_COMPRA,0) + :V1"));
    EXPECT_EQ(e.Parametres, (QVariantMap{{S("V1"), qint64(1)}}));
}

}  // namespace
