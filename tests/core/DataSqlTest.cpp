/*
 * Checks the text side of the data layer, with no database: cutting scripts into statements,
 * translating one statement for an engine, recognizing transaction control and CREATE DATABASE,
 * and converting or quoting values. Most tests are tables of input and expected output, and a
 * failure prints the input. The translation tests share one contract: TranslateSql writes the text
 * with its placeholders, the distinct names, and for each placeholder the position of its name, so
 * that values can be bound in the order of the text. Bad input is reported by the return value or
 * an empty result.
 */
#include "Z72.Core.DataBackend.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace dal;
using namespace dal::detail;

// The splitter keeps terminators inside literals and comments, follows SET TERM and drops
// blank statements.
TEST(DataScriptSplitter, SplitsByTerminatorOutsideLiteralsAndComments)
{
    struct Case {
        const char* script;
        // Statements come without their terminator, and SET TERM and DELIMITER lines take effect
        // without being returned. In SET TERM the new terminator comes first and the current one
        // ends the line. A stored program written without DELIMITER must stay whole: the
        // semicolons after END IF, after CASE ... END and after an inner END do not cut it, while
        // the one after the outer END does.
        QStringList expected;
    } cases[] = {
        {"SELECT 1 FROM T; SELECT 2 FROM T;", {"SELECT 1 FROM T", "SELECT 2 FROM T"}},
        {"INSERT INTO T VALUES ('a;b'); INSERT INTO T VALUES (\"x;y\")",
         {"INSERT INTO T VALUES ('a;b')", "INSERT INTO T VALUES (\"x;y\")"}},
        {"SELECT 'it''s;' FROM T;", {"SELECT 'it''s;' FROM T"}},
        {"-- comment; still comment\nSELECT 1 FROM T /* ; */;", {"SELECT 1 FROM T /* ; */"}},
        {";;  ;\n-- only a comment\n;", {}},
        {"SELECT q'{a;b}' FROM T; SELECT 2 FROM T", {"SELECT q'{a;b}' FROM T", "SELECT 2 FROM T"}},
        {"SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN X = 1; END^\nSET TERM ; ^\nSELECT 1 FROM T;",
         {"CREATE PROCEDURE P AS BEGIN X = 1; END", "SELECT 1 FROM T"}},
        {"set term !! ;\nA; B!!\nset term ;!!\nC;", {"A; B", "C"}},
        {"SET TERM ^;\nA;B^\nSET TERM ;^\nC", {"A;B", "C"}},
        {"DELIMITER //\nCREATE PROCEDURE P() BEGIN SELECT 1; END //\nDELIMITER ;\nSELECT 2;",
         {"CREATE PROCEDURE P() BEGIN SELECT 1; END", "SELECT 2"}},
        {"SELECT '/* not a comment;' FROM T; SELECT 2", {"SELECT '/* not a comment;' FROM T", "SELECT 2"}},
        // MySQL: names in back-quotes, and stored-program bodies written without DELIMITER.
        {"SELECT `a;b` FROM T; SELECT 2", {"SELECT `a;b` FROM T", "SELECT 2"}},
        {"CREATE PROCEDURE P (IN X INT)\r\nS: BEGIN\r\nDECLARE Y INT;\r\nIF (X = 0) THEN\r\nLEAVE S;\r\nEND IF;\r\n"
         "SET Y = CASE WHEN X > 1 THEN 2 ELSE 1 END;\r\nBEGIN SET Y = 3; END;\r\nEND;\r\nCREATE TABLE T (A INT);",
         {"CREATE PROCEDURE P (IN X INT)\r\nS: BEGIN\r\nDECLARE Y INT;\r\nIF (X = 0) THEN\r\nLEAVE S;\r\nEND IF;\r\n"
          "SET Y = CASE WHEN X > 1 THEN 2 ELSE 1 END;\r\nBEGIN SET Y = 3; END;\r\nEND",
          "CREATE TABLE T (A INT)"}},
        {"DELIMITER |\r\nCREATE TRIGGER TR BEFORE INSERT ON T FOR EACH ROW BEGIN SET NEW.A = 1; END|\r\nDELIMITER ;\r\n"
         "DELIMITER |\r\nCREATE TRIGGER TR2 BEFORE DELETE ON T FOR EACH ROW BEGIN SET @X = 1; END|\r\n",
         {"CREATE TRIGGER TR BEFORE INSERT ON T FOR EACH ROW BEGIN SET NEW.A = 1; END",
          "CREATE TRIGGER TR2 BEFORE DELETE ON T FOR EACH ROW BEGIN SET @X = 1; END"}},
    };
    for (const Case& c : cases) {
        QStringList got;
        for (const ScriptStatement& s : SplitScript(QString::fromUtf8(c.script)))
            got << s.text;
        EXPECT_EQ(got, c.expected) << c.script;
    }
}

TEST(DataScriptSplitter, ReportsTheLineWhereEachStatementStarts)
{
    const QList<ScriptStatement> s = SplitScript(QStringLiteral("A;\n\n-- x\nB\n;\nSET TERM ^ ;\nC^"));
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0].line, 1);
    EXPECT_EQ(s[1].line, 4);
    EXPECT_EQ(s[2].line, 7);
}

// Named parameters become placeholders; repeated names share one value; literals, quoted
// names, comments and PSQL bodies keep their colons.
TEST(DataTranslate, ParametersOutsideLiteralsCommentsAndPsqlBodies)
{
    struct Case {
        const char* sql;
        Engine engine;
        const char* text;
        // Distinct names in upper case, in the order in which the translated text uses them.
        // SQLite writes the limit before the offset, so {LIMIT(:S,:N)} gives N, S there.
        QStringList names;
        // One index into names per placeholder. A=:a, B=:B, A=:A gives 0, 1, 0: two values for
        // three placeholders. Firebird's form of LIMIT uses the start twice, hence 1, 1 for S and
        // then 2 for N. In a procedure or trigger body the colons mark variables, so both lists
        // are empty; EXECUTE BLOCK has parameters in its header alone.
        QVector<int> occurrences;
    } cases[] = {
        {"SELECT * FROM T WHERE A=:a AND B=:B OR A=:A", Engine::Firebird,
         "SELECT * FROM T WHERE A=? AND B=? OR A=?", {"A", "B"}, {0, 1, 0}},
        {"SELECT * FROM T WHERE A=:a AND B=:B OR A=:A", Engine::SQLite,
         "SELECT * FROM T WHERE A=?1 AND B=?2 OR A=?1", {"A", "B"}, {0, 1, 0}},
        {"SELECT ':X', \":Y\" FROM T -- :Z\n WHERE C=:C /* :W */", Engine::Firebird,
         "SELECT ':X', \":Y\" FROM T -- :Z\n WHERE C=? /* :W */", {"C"}, {0}},
        {"SELECT '10:30' FROM T WHERE D = :D_1$", Engine::Firebird,
         "SELECT '10:30' FROM T WHERE D = ?", {"D_1$"}, {0}},
        {"CREATE PROCEDURE P RETURNS (R INT) AS DECLARE V INT; BEGIN SELECT 1 FROM T INTO :V; R = :V; SUSPEND; END",
         Engine::Firebird,
         "CREATE PROCEDURE P RETURNS (R INT) AS DECLARE V INT; BEGIN SELECT 1 FROM T INTO :V; R = :V; SUSPEND; END",
         {}, {}},
        {"create or alter trigger TR for T before insert as begin new.A = :x; end", Engine::Firebird,
         "create or alter trigger TR for T before insert as begin new.A = :x; end", {}, {}},
        {"EXECUTE BLOCK (P INT = :P) RETURNS (R INT) AS BEGIN R = :P; SUSPEND; END", Engine::Firebird,
         "EXECUTE BLOCK (P INT = ?) RETURNS (R INT) AS BEGIN R = :P; SUSPEND; END", {"P"}, {0}},
        // Placeholders follow the text even where an escape repeats or reorders its arguments.
        {"SELECT * FROM T WHERE A = :A {LIMIT(:S,:N)}", Engine::Firebird,
         "SELECT * FROM T WHERE A = ? ROWS (?)+1 TO (?)+(?)", {"A", "S", "N"}, {0, 1, 1, 2}},
        {"SELECT * FROM T {LIMIT(:S,:N)}", Engine::SQLite, "SELECT * FROM T LIMIT ?1 OFFSET ?2", {"N", "S"}, {0, 1}},
    };
    for (const Case& c : cases) {
        TranslatedSql out;
        QString error;
        // ASSERT stops at the first statement that does not translate, since the fields compared
        // below would mean nothing.
        ASSERT_TRUE(TranslateSql(QString::fromUtf8(c.sql), c.engine, out, error)) << c.sql << error.toStdString();
        EXPECT_EQ(out.text, QString::fromUtf8(c.text)) << c.sql;
        EXPECT_EQ(out.names, c.names) << c.sql;
        EXPECT_EQ(out.occurrences, c.occurrences) << c.sql;
    }
}

// A multi-row INSERT of a restore carries tens of thousands of names: each keeps its place of
// first appearance, a repeated one its index, and the whole translates in about linear time (a
// lookup that walks the names took minutes here).
TEST(DataTranslate, ManyNamesKeepTheirOrderAndTranslateQuickly)
{
    constexpr int kFiles = 50000, kColumnes = 4;
    QString sql = QStringLiteral("INSERT INTO T (A,B,C,D) VALUES ");
    // The third column is written with a small v, so its names must also be brought to upper case
    // to be found further down.
    for (int f = 0; f < kFiles; ++f)
        sql += QStringLiteral("%1(:V1_%2,:V2_%2,:v3_%2,:V4_%2)").arg(f ? QStringLiteral(",") : QString()).arg(f + 1);
    // Repeats a name from row 7, which adds a placeholder but no new name.
    sql += QStringLiteral(" ON DUPLICATE KEY UPDATE A=:V1_7");
    QElapsedTimer rellotge;
    rellotge.start();
    TranslatedSql out;
    QString error;
    ASSERT_TRUE(TranslateSql(sql, Engine::MySQL, out, error)) << error.toStdString();
    // A wide margin for slow machines that still catches a search through the list, whose cost
    // grows with the square of the 200000 names.
    EXPECT_LT(rellotge.elapsed(), 20000);
    ASSERT_EQ(out.names.size(), kFiles * kColumnes);
    ASSERT_EQ(out.occurrences.size(), kFiles * kColumnes + 1);
    // The index maps each name to its position, so it must have as many entries as there are
    // names.
    ASSERT_EQ(out.index.size(), out.names.size());
    for (int k : {0, 1, 2, 3, 4, 27, kFiles * kColumnes - 1}) {
        // Works out the name from its position: 27 is column 27 % 4 + 1 = 4 of row 27 / 4 + 1 = 7,
        // so V4_7.
        const QString nom = QStringLiteral("V%1_%2").arg(k % kColumnes + 1).arg(k / kColumnes + 1);
        EXPECT_EQ(out.names.at(k), nom);
        EXPECT_EQ(out.index.value(nom, -1), k);
        EXPECT_EQ(out.occurrences.at(k), k);
    }
    // Row 7 starts after six rows of four names, so V1_7 has position 24.
    EXPECT_EQ(out.occurrences.last(), 6 * kColumnes);
}

TEST(DataTranslate, EscapesPerEngine)
{
    struct Case {
        const char* sql;
        Engine engine;
        // LIMIT(10,5) means skip 10 and take 5: rows 11 to 15 in Firebird, LIMIT 5 OFFSET 10 in
        // SQLite and LIMIT 10, 5 in MySQL. Escapes can be nested, commas inside literals do not
        // separate arguments, and braces in literals or comments stay as text. DEFAULT VALUES is
        // no escape, yet it is rewritten for MySQL, which has no such form.
        const char* text;
    } cases[] = {
        {"SELECT * FROM USUARIOS {LIMIT(1)}", Engine::Firebird, "SELECT * FROM USUARIOS ROWS 1"},
        {"SELECT * FROM USUARIOS {LIMIT(1)}", Engine::SQLite, "SELECT * FROM USUARIOS LIMIT 1"},
        {"SELECT * FROM T ORDER BY A { limit ( 10 , 5 ) }", Engine::Firebird, "SELECT * FROM T ORDER BY A ROWS 11 TO 15"},
        {"SELECT * FROM T ORDER BY A {LIMIT(10,5)}", Engine::SQLite, "SELECT * FROM T ORDER BY A LIMIT 5 OFFSET 10"},
        {"SELECT * FROM T {LIMIT(:S,:N)}", Engine::Firebird, "SELECT * FROM T ROWS (?)+1 TO (?)+(?)"},
        {"SELECT {fn IIF(A>1,'x,y',B)} FROM T", Engine::Firebird, "SELECT IIF(A>1,'x,y',B) FROM T"},
        {"SELECT {FN iif(A>1, 'x', {fn IIF(B=2, 'y', 'z')})} FROM T", Engine::SQLite,
         "SELECT (CASE WHEN A>1 THEN 'x' ELSE (CASE WHEN B=2 THEN 'y' ELSE 'z' END) END) FROM T"},
        {"SELECT '{LIMIT(1)}' FROM T -- {fn X()}", Engine::Firebird, "SELECT '{LIMIT(1)}' FROM T -- {fn X()}"},
        {"SELECT {LIMIT(1)} FROM T", Engine::MySQL, "SELECT LIMIT 1 FROM T"},
        {"SELECT * FROM T ORDER BY A {LIMIT(10,5)}", Engine::MySQL, "SELECT * FROM T ORDER BY A LIMIT 10, 5"},
        {"SELECT {fn IIF(A>1,'x',B)} FROM T", Engine::MySQL, "SELECT IF(A>1,'x',B) FROM T"},
        {"INSERT INTO KDINI DEFAULT VALUES", Engine::MySQL, "INSERT INTO KDINI () VALUES ()"},
        {"SELECT * FROM T WHERE {YEAR(L_FECH_DOC)}<=:A", Engine::Firebird, "SELECT * FROM T WHERE EXTRACT(YEAR FROM L_FECH_DOC)<=?"},
        {"SELECT * FROM T WHERE {YEAR(L_FECH_DOC)}<=:A", Engine::MySQL, "SELECT * FROM T WHERE YEAR(L_FECH_DOC)<=?"},
        {"SELECT {YEAR(F)} FROM T", Engine::SQLite, "SELECT CAST(strftime('%Y', F) AS INTEGER) FROM T"},
        {"INSERT INTO KDINI DEFAULT VALUES", Engine::Firebird, "INSERT INTO KDINI DEFAULT VALUES"},
        {"SELECT `:A` FROM T WHERE B = :B", Engine::MySQL, "SELECT `:A` FROM T WHERE B = ?"},
        {"UPDATE T SET M={REPLACE({REPLACE(M, :A, :B)}, :C, :B)}", Engine::Firebird, "UPDATE T SET M=REPLACE(REPLACE(M,?,?),?,?)"},
        {"UPDATE T SET M={CONCAT({CONCAT(M, :A)}, :B)}", Engine::Firebird, "UPDATE T SET M=((M || ?) || ?)"},
        {"UPDATE T SET M={CONCAT({CONCAT(M, :A)}, :B)}", Engine::MySQL, "UPDATE T SET M=CONCAT(CONCAT(M,?),?)"},
        {"SELECT {REPLACE(M, 'a,b', 'c')} FROM T", Engine::MySQL, "SELECT REPLACE(M,'a,b','c') FROM T"},
    };
    for (const Case& c : cases) {
        TranslatedSql out;
        QString error;
        ASSERT_TRUE(TranslateSql(QString::fromUtf8(c.sql), c.engine, out, error)) << c.sql << error.toStdString();
        EXPECT_EQ(out.text, QString::fromUtf8(c.text)) << c.sql;
    }
}

TEST(DataTranslate, UnknownOrMalformedEscapeIsAnError)
{
    // In order: CONCAT is known as {CONCAT(...)} but not with fn, the {d ...} date form is not
    // supported, LIMIT takes one or two arguments, IIF needs three, and the last escape has no
    // closing brace.
    for (const char* sql : {"SELECT {fn CONCAT(A,B)} FROM T", "SELECT {d '2020-01-01'} FROM T",
                            "SELECT * FROM T {LIMIT()}", "SELECT * FROM T {LIMIT(1,2,3)}",
                            "SELECT {fn IIF(A,B)} FROM T", "SELECT * FROM T {LIMIT(1)"}) {
        TranslatedSql out;
        QString error;
        EXPECT_FALSE(TranslateSql(QString::fromUtf8(sql), Engine::Firebird, out, error)) << sql;
        // A refusal must come with a message for the caller to show.
        EXPECT_FALSE(error.isEmpty()) << sql;
    }
}

TEST(DataTranslate, RecognizesTransactionControlStatements)
{
    TransactionOptions o;
    EXPECT_EQ(RecognizeControl(QStringLiteral("commit"), &o), ControlStatement::Commit);
    EXPECT_EQ(RecognizeControl(QStringLiteral(" COMMIT WORK "), &o), ControlStatement::Commit);
    EXPECT_EQ(RecognizeControl(QStringLiteral("COMMIT RETAIN"), &o), ControlStatement::CommitRetain);
    EXPECT_EQ(RecognizeControl(QStringLiteral("ROLLBACK"), &o), ControlStatement::Rollback);
    // Going back to a savepoint does not end the transaction, so it is left as an ordinary
    // statement for the engine.
    EXPECT_EQ(RecognizeControl(QStringLiteral("ROLLBACK TO SAVEPOINT S1"), &o), ControlStatement::None);
    // The keyword has to be a whole word; starting with COMMIT is not enough.
    EXPECT_EQ(RecognizeControl(QStringLiteral("COMMITTED_ROWS"), &o), ControlStatement::None);
    ASSERT_EQ(RecognizeControl(QStringLiteral("SET TRANSACTION WAIT READ COMMITTED NO RECORD_VERSION"), &o),
              ControlStatement::SetTransaction);
    EXPECT_EQ(o.isolation, Isolation::ReadCommitted);
    EXPECT_TRUE(o.wait);
    ASSERT_EQ(RecognizeControl(QStringLiteral("SET TRANSACTION READ ONLY NO WAIT ISOLATION LEVEL SNAPSHOT TABLE STABILITY"), &o),
              ControlStatement::SetTransaction);
    EXPECT_EQ(o.isolation, Isolation::SnapshotTableStability);
    // The options object is reused and still held true from the statement before, so this shows
    // that NO WAIT is really written. The options may also come in any order.
    EXPECT_FALSE(o.wait);
    EXPECT_TRUE(o.readOnly);
    ASSERT_EQ(RecognizeControl(QStringLiteral("SET TRANSACTION LOCK TIMEOUT 7"), &o), ControlStatement::SetTransaction);
    // Firebird counts this timeout in seconds.
    EXPECT_EQ(o.lockTimeout, 7);
}

TEST(DataTranslate, ReadsCreateDatabase)
{
    CreateDatabaseStatement cd;
    ASSERT_TRUE(ParseCreateDatabase(
        QStringLiteral("CREATE DATABASE \"/tmp/x/KD_2019_0001.GDB\" USER \"SYSDBA\" PASSWORD \"pw\" PAGESIZE 4096"), cd));
    // The quotes around the path, the user and the password are not part of the values.
    EXPECT_EQ(cd.file, "/tmp/x/KD_2019_0001.GDB");
    EXPECT_EQ(cd.user, "SYSDBA");
    EXPECT_EQ(cd.password, "pw");
    EXPECT_EQ(cd.pageSize, 4096);
    ASSERT_TRUE(ParseCreateDatabase(
        QStringLiteral("create database '/a b/c.fdb' page_size = 16384 default character set UTF8"), cd));
    // The second spelling differs in each detail: single quotes, a blank in the path, page_size
    // with an underscore and an equals sign, and a character set.
    EXPECT_EQ(cd.file, "/a b/c.fdb");
    EXPECT_EQ(cd.pageSize, 16384);
    EXPECT_EQ(cd.charset, "UTF8");
    EXPECT_FALSE(ParseCreateDatabase(QStringLiteral("CREATE TABLE T (A INT)"), cd));
}

TEST(DataTranslate, ScaledDecimalTextRoundsHalfAwayFromZero)
{
    struct Case {
        const char* text;
        // Number of decimals kept in the integer: 12.345 with scale 2 is 1234.5 and rounds to
        // 1235, and the negative one to -1235. A comma also works as the decimal sign. With scale
        // 4 the extremes of qint64 still fit, and one unit more is refused instead of wrapping
        // around.
        int scale;
        bool ok;
        qint64 value;
    } cases[] = {
        {"12.345", 2, true, 1235},          {"-12.345", 2, true, -1235},
        {"-0.005", 2, true, -1},            {"12,5", 4, true, 125000},
        {"922337203685477.5807", 4, true, std::numeric_limits<qint64>::max()},
        {"-922337203685477.5808", 4, true, std::numeric_limits<qint64>::min()},
        {"922337203685477.5808", 4, false, 0}, {"1e3", 0, false, 0},
        {"", 0, false, 0},                  {"1.2.3", 0, false, 0},
    };
    for (const Case& c : cases) {
        qint64 v = 0;
        EXPECT_EQ(ParseScaled(QString::fromLatin1(c.text), c.scale, v), c.ok) << c.text;
        // A refused text promises nothing about the value, so it is compared just for accepted
        // ones.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    // The lowest qint64 has no positive counterpart, so the text cannot be made by negating the
    // value first.
    EXPECT_EQ(MoneyText(std::numeric_limits<qint64>::min()), "-922337203685477.5808");
    // The whole part is 0 and carries no sign, so the minus has to be written separately.
    EXPECT_EQ(MoneyText(-5), "-0.0005");
    EXPECT_EQ(QuoteString(QStringLiteral("O'Neil")), "'O''Neil'");
}

TEST(DataQuote, QuotesOnlyNamesTheProgramMakesForMySql)
{
    EXPECT_EQ(QuoteMySqlIdentifier(QStringLiteral("Z72_KD_2019_0001")), "`Z72_KD_2019_0001`");
    EXPECT_EQ(QuoteMySqlIdentifier(QStringLiteral("a$b")), "`a$b`");
    // A name with any other character is refused with an empty result and not escaped, so a caller
    // has to check for empty before putting it into SQL. Letters outside ASCII, such as ñ, are
    // refused as well.
    for (const char* bad : {"", "x`y", "a b", "a;b", "a.b", "ñ", "x'--"})
        EXPECT_TRUE(QuoteMySqlIdentifier(QString::fromUtf8(bad)).isEmpty()) << bad;
    // MySQL allows 64 characters in an identifier; this name has one more.
    EXPECT_TRUE(QuoteMySqlIdentifier(QString(65, QLatin1Char('A'))).isEmpty());
}
