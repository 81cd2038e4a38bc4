/*
 * Drives the tZ72Taula dataset against real database engines, and checks the translation of post
 * failures without a server. The fixture builds a small company database per test and opens it
 * twice: the dataset under test uses the context's company connection, while altra acts as another
 * workstation, changing rows behind the dataset's back and reading what reached the server. A test
 * sets the table name, extra condition, order and reading mode first, then opens, moves, edits and
 * posts; a failed post is caught by ErrorPost and judged by its kind and field. The tests at the
 * end use no database: they look at the fetch options of both reading modes and feed ready-made
 * errors to TraduixErrorBDPost and TraduixErrorDatasetPost.
 */
#include "MotorsProva.h"
#include "TestSupport.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Util.Money.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// The post error of fn; kind bdErr_No when it raises none.
tZ72TaulaExcepcio ErrorPost(const std::function<void()>& fn)
{
    // An exception of an unrelated type is let through, so it fails the calling test instead of
    // passing for a translated post error.
    try {
        fn();
    } catch (const tZ72TaulaExcepcio& e) {
        // Returned by value because e ends with the handler; the caller looks at TipusError,
        // CampError and message() afterwards.
        return e;
    }
    // A post that succeeds unexpectedly thus shows in the caller as a mismatch of TipusError.
    return tZ72TaulaExcepcio(QString(), QString(), bdErr_No);
}

// A store table, a stock table that refers to it and must name each row, on each engine: the
// dataset on the company connection, another workstation on a second connection.
class Taula : public motorsprova::EntornMotor {
protected:
    // The order matters: create the database and its tables, close that connection, open the
    // company connection through the context, and only then copy its parameters to altra.
    void SetUp() override
    {
        PreparaContext();
        // A skip or a fatal failure inside PreparaContext returns from that function alone, so
        // both have to be asked for here before the context is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Driver_CreaBDEmpresa leaves in c the connection to the new company database; the
        // statements below run on it straight away.
        dal::Connection c;
        ASSERT_TRUE(context.DonaDriver()->Driver_CreaBDEmpresa(ip, "KD", "2019", "1", "C", c));
        ASSERT_TRUE(c.ExecSQL("CREATE TABLE KDALM (C_ALMACEN VARCHAR(5) NOT NULL PRIMARY KEY, A_NOM VARCHAR(20))"));
        // The constraint name is built as FOREIGN_KEY_, table, column. On Firebird that name is
        // where the failing field is found, as the cases of EngineFailuresByCodeAndMessage show: a
        // constraint called FK_1 yields no field.
        ASSERT_TRUE(c.ExecSQL("CREATE TABLE KDSTK (S_ID INTEGER NOT NULL PRIMARY KEY, C_ALMACEN VARCHAR(5), "
                              "U_NOMBRE VARCHAR(20) NOT NULL, CONSTRAINT FOREIGN_KEY_KDSTK_C_ALMACEN "
                              "FOREIGN KEY (C_ALMACEN) REFERENCES KDALM (C_ALMACEN))"));
        // Inserted as C3, A1, B2, out of key order, so a test that finds A1 first proves the rows
        // come sorted by key and not as they were inserted.
        ASSERT_TRUE(c.ExecSQL("INSERT INTO KDALM VALUES ('C3', 'Terraza')"));
        ASSERT_TRUE(c.ExecSQL("INSERT INTO KDALM VALUES ('A1', 'Central')"));
        ASSERT_TRUE(c.ExecSQL("INSERT INTO KDALM VALUES ('B2', 'Bar')"));
        c.Close();
        ASSERT_TRUE(context.ObraBDEmpresaDeterminada("KD", "2019", "1", context.ConnexioEmpresa()));
        // Same parameters, hence the same database, but a connection and transactions of its own.
        altra.Params() = context.ConnexioEmpresa().Params();
        ASSERT_TRUE(altra.Open());
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even after SetUp has skipped or failed, so these calls can
        // meet connections that were never opened. They come before the databases are dropped,
        // which must have no connection left on them.
        altra.Close();
        context.TancaBDEmpresa();
        context.TancaBDComu();
        if (GetParam() == motorsprova::Motor::MySQL)
            motorsprova::EsborraBasesMySQL(ip);
    }

    QString NomDe(const char* codi)
    {
        // Reads through altra, so the answer is what the server holds and not the dataset's own
        // copy of the row.
        dal::Query q(altra, "SELECT A_NOM FROM KDALM WHERE C_ALMACEN = :C");
        q.SetParam("C", codi);
        return q.Open() && !q.Eof() ? q.Value(0).toString() : QString("<none>");
    }

    // Rows ordered by a column that repeats values and holds a null: (null) n6, a2, a5, b1, b3, c4.
    void CreaTaulaOrdenada()
    {
        // O_NOM is the order value followed by the id, with n for the null, so a list of names
        // shows the sequence by order column and by key at once.
        ASSERT_TRUE(altra.ExecSQL("CREATE TABLE KDORD (O_ID INTEGER NOT NULL PRIMARY KEY, O_ORDRE VARCHAR(10), "
                                  "O_NOM VARCHAR(10))"));
        for (const char* fila : {"(1, 'b', 'b1')", "(2, 'a', 'a2')", "(3, 'b', 'b3')", "(4, 'c', 'c4')",
                                 "(5, 'a', 'a5')", "(6, NULL, 'n6')"})
            ASSERT_TRUE(altra.ExecSQL(QString("INSERT INTO KDORD VALUES ") + fila));
        // The rows are written on altra and read on the company connection, which sees them once
        // they are committed.
        ASSERT_TRUE(altra.Commit());
    }

    static QStringList Totes(tZ72Taula& t)
    {
        // The walk leaves the dataset at Eof; a caller that needs a row afterwards locates it
        // again.
        QStringList noms;
        for (t.First(); !t.Eof(); t.Next())
            noms << t.FieldByName("O_NOM").toString();
        return noms;
    }

    dal::Connection altra;
};

}  // namespace

// Repeats each TEST_P of this suite for the engines in MOTORS_PROVA; GetParam() tells a body which
// one it is running on.
INSTANTIATE_TEST_SUITE_P(Engines, Taula, MOTORS_PROVA);

// The steps build on one another: the position and the rows left by one are what the next starts
// from.
TEST_P(Taula, BrowsesLocatesEditsAppendsAndDeletes)
{
    tZ72Taula t(context.ConnexioEmpresa());
    t.TableName = "KDALM";
    t.Open();
    ASSERT_EQ(t.State(), dsBrowse);
    EXPECT_EQ(t.RecordCount(), 3);
    // The test never states the key; the dataset finds it from the table itself.
    EXPECT_EQ(t.KeyFields(), QStringList{"C_ALMACEN"});
    EXPECT_EQ(t.FieldCount(), 2);
    // An unknown field raises instead of giving an empty value.
    EXPECT_THROW(t.FieldByName("NO_EXISTE"), Exception);

    // Field names are matched in any case, here c_almacen and a_nom against upper-case columns.
    ASSERT_TRUE(t.Locate("c_almacen", {"B2"}));
    EXPECT_EQ(t.FieldByName("a_nom").toString(), "Bar");
    // A search that finds nothing leaves the current row alone, so B2 is still there on the next
    // line.
    EXPECT_FALSE(t.Locate("C_ALMACEN", {"ZZ"}));
    EXPECT_EQ(t.FieldByName("C_ALMACEN").toString(), "B2");

    t.Edit();
    t.SetFieldByName("A_NOM", "Barra");
    t.Post();
    EXPECT_EQ(t.State(), dsBrowse);
    EXPECT_EQ(NomDe("B2"), "Barra");

    t.Append();
    t.SetFieldByName("C_ALMACEN", "D4");
    t.SetFieldByName("A_NOM", "Bodega");
    t.Post();
    EXPECT_EQ(NomDe("D4"), "Bodega");
    EXPECT_EQ(t.RecordCount(), 4);
    // After posting an append the new row is the current one, although the rows have been read in
    // key order.
    EXPECT_EQ(t.FieldByName("A_NOM").toString(), "Bodega");

    // Cancel forgets the edit buffer.
    t.Edit();
    t.SetFieldByName("A_NOM", "Nada");
    t.Cancel();
    EXPECT_EQ(t.FieldByName("A_NOM").toString(), "Bodega");

    // Moving posts the record being edited.
    t.First();
    // Also fixes the starting point for the edit below: if another row came first, NomDe("A1")
    // would prove nothing.
    ASSERT_EQ(t.FieldByName("C_ALMACEN").toString(), "A1");
    t.Edit();
    t.SetFieldByName("A_NOM", "Principal");
    t.Next();
    EXPECT_EQ(t.State(), dsBrowse);
    EXPECT_EQ(NomDe("A1"), "Principal");

    // Next has moved on to B2, so the row to delete must be found again.
    ASSERT_TRUE(t.Locate("C_ALMACEN", {"A1"}));
    t.Delete();
    EXPECT_EQ(NomDe("A1"), "<none>");
    EXPECT_EQ(t.RecordCount(), 3);

    // The extra condition applies to the rows read.
    tZ72Taula filtrada(context.ConnexioEmpresa());
    filtrada.TableName = "KDALM";
    // B2, C3 and D4 remain at this point, so leaving out C3 gives the two rows counted below. The
    // condition has to be set before Open to shape the first read.
    filtrada.Q8CustomWhere = "C_ALMACEN <> 'C3'";
    filtrada.Open();
    EXPECT_EQ(filtrada.RecordCount(), 2);
    // C3 exists on the server, yet Locate searches among the rows the condition lets through.
    EXPECT_FALSE(filtrada.Locate("C_ALMACEN", {"C3"}));
}

TEST_P(Taula, NameThatIsNoIdentifierIsRefused)
{
    tZ72Taula t(context.ConnexioEmpresa());
    // Were this text pasted into a statement, the second half would remove the table; NomDe
    // finding Central afterwards shows that KDALM is still there.
    t.TableName = "KDALM; DROP TABLE KDALM";
    EXPECT_THROW(t.Open(), Exception);
    EXPECT_EQ(NomDe("A1"), "Central");
}

TEST_P(Taula, RepeatedKeyLeavesBrowseState)
{
    tZ72Taula t(context.ConnexioEmpresa());
    t.TableName = "KDALM";
    t.Open();
    t.Append();
    t.SetFieldByName("C_ALMACEN", "A1");
    t.SetFieldByName("A_NOM", "Otro");
    // A1 already exists, so the engine refuses the insert. The failed post drops the new record
    // and goes back to browsing, which is why the count stays at three.
    const tZ72TaulaExcepcio e = ErrorPost([&] { t.Post(); });
    EXPECT_EQ(e.TipusError, bdErr_ClaveRepetida) << e.message().toStdString();
    // A repeated key is reported without a field name, unlike a missing value or a missing
    // referenced record.
    EXPECT_EQ(e.CampError, "");
    EXPECT_EQ(t.State(), dsBrowse);
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(NomDe("A1"), "Central");
}

TEST_P(Taula, MissingReferencedRecordNamesTheField)
{
    tZ72Taula t(context.ConnexioEmpresa());
    t.TableName = "KDSTK";
    t.Open();
    t.Append();
    t.SetFieldByName("S_ID", 1);
    // No KDALM row has this code, so the foreign key fails while the required U_NOMBRE is filled
    // and cannot be the cause.
    t.SetFieldByName("C_ALMACEN", "XX");
    t.SetFieldByName("U_NOMBRE", "Vino");
    const tZ72TaulaExcepcio e = ErrorPost([&] { t.Post(); });
    EXPECT_EQ(e.TipusError, bdErr_ClaveForaneaNoExistente) << e.message().toStdString();
    // The engines reveal the column differently: Firebird through the constraint's name, MySQL
    // through the FOREIGN KEY clause quoted in its message. Both must end in the same field.
    EXPECT_EQ(e.CampError, "C_ALMACEN");
    EXPECT_EQ(t.State(), dsBrowse);
}

TEST_P(Taula, RequiredFieldWithoutValue)
{
    tZ72Taula t(context.ConnexioEmpresa());
    t.TableName = "KDSTK";
    t.Open();
    t.Append();
    t.SetFieldByName("S_ID", 1);
    t.SetFieldByName("C_ALMACEN", "A1");
    // U_NOMBRE is never set, and C_ALMACEN names an existing store, so the missing value is the
    // one thing to complain about.
    const tZ72TaulaExcepcio e = ErrorPost([&] { t.Post(); });
    EXPECT_EQ(e.TipusError, bdErr_CampoNotNULL);
    EXPECT_EQ(e.CampError, "U_NOMBRE");
    // This is the dataset's wording and not an engine's; DatasetFailuresByMessage checks that the
    // field name is taken out of this same text.
    EXPECT_EQ(e.message(), "Field 'U_NOMBRE' must have a value");
    EXPECT_EQ(t.State(), dsBrowse);
}

TEST_P(Taula, RowChangedByAnotherUser)
{
    tZ72Taula t(context.ConnexioEmpresa());
    t.TableName = "KDALM";
    t.Open();
    ASSERT_TRUE(t.Locate("C_ALMACEN", {"B2"}));
    // The row goes after Locate has read it, so Edit still works on the kept copy and the failure
    // appears when Post finds no row to update.
    ASSERT_TRUE(altra.ExecSQL("DELETE FROM KDALM WHERE C_ALMACEN = 'B2'"));
    t.Edit();
    t.SetFieldByName("A_NOM", "Barra");
    const tZ72TaulaExcepcio e = ErrorPost([&] { t.Post(); });
    EXPECT_EQ(e.TipusError, bdErr_NingunRegistroActualizado);
    EXPECT_EQ(t.State(), dsBrowse);

    // Posting the values a row already holds is no conflict (MySQL counts matched rows).
    ASSERT_TRUE(t.Locate("C_ALMACEN", {"C3"}));
    t.Edit();
    t.SetFieldByName("A_NOM", "Terraza");
    // Terraza is the name C3 already has. An engine counting changed rows instead of matched ones
    // would report zero here, which would look like the conflict above.
    EXPECT_NO_THROW(t.Post());
}

// A save writes a column only while it holds the value it was read with: a change another
// workstation made between the read and the save is refused, never overwritten; with no change
// between them, every kind of column compares equal to itself (no false refusal).
TEST_P(Taula, ColumnChangedBetweenReadAndSaveIsRefused)
{
    const bool mysql = GetParam() == motorsprova::Motor::MySQL;
    // The column types cover comparisons that easily fail: padded CHAR, decimals, a double,
    // milliseconds and a long text. DATETIME(3) is needed on MySQL because a plain DATETIME would
    // round 10:11:12.345 to whole seconds.
    ASSERT_TRUE(altra.ExecSQL(QString("CREATE TABLE KDTIP (T_ID INTEGER NOT NULL PRIMARY KEY, T_TXT VARCHAR(20), "
                                      "T_CHR CHAR(6), T_NUM NUMERIC(15,4), T_DBL DOUBLE PRECISION, T_DAT DATE, "
                                      "T_TS %1, T_MEMO %2, T_NUL VARCHAR(5))")
                                  .arg(mysql ? "DATETIME(3)" : "TIMESTAMP", mysql ? "TEXT" : "BLOB SUB_TYPE TEXT")));
    // T_NUL is left out and so starts null. In SQL an equality with null is never true, so a plain
    // comparison with the value read would refuse a save nobody conflicted with.
    ASSERT_TRUE(altra.ExecSQL("INSERT INTO KDTIP (T_ID, T_TXT, T_CHR, T_NUM, T_DBL, T_DAT, T_TS, T_MEMO) VALUES "
                              "(1, 'uno', 'ab', 12.3456, 0.1, '2026-12-14', '2026-12-14 10:11:12.345', 'memo largo')"));
    ASSERT_TRUE(altra.Commit());
    struct Cas {
        const char* camp;
        QVariant nou;       // what this workstation saves
        const char* altre;  // what the other workstation writes in between
    };
    // In each case the two new values differ from each other and from the value first read, so the
    // other workstation's write is always a real change.
    const Cas casos[] = {
        {"T_TXT", "mio", "'suyo'"},
        {"T_CHR", "mio", "'suyo'"},
        {"T_NUM", QVariant::fromValue(Money::fromDouble(1.5)), "7.25"},
        {"T_DBL", 2.5, "0.2"},
        {"T_DAT", QDate(2027, 1, 1), "'2025-01-01'"},
        {"T_TS", QDateTime(QDate(2027, 1, 1), QTime(8, 0)), "'2025-01-01 09:00:00'"},
        {"T_MEMO", "memo mio", "'memo suyo'"},
        {"T_NUL", "mio", "'suyo'"},
    };
    // A new dataset per column keeps a failed post in one case from affecting the next.
    for (const Cas& c : casos) {
        tZ72Taula t(context.ConnexioEmpresa());
        t.TableName = "KDTIP";
        t.Open();
        ASSERT_TRUE(t.Locate("T_ID", {1})) << c.camp;
        const QVariant llegit = t.FieldByName(c.camp);
        // No change in between: saved.
        t.Edit();
        // Writes back exactly what was read. With 0.1 in T_DBL or padded text in T_CHR this passes
        // only if the value survives the trip to the program and back.
        t.SetFieldByName(c.camp, llegit);
        EXPECT_NO_THROW(t.Post()) << c.camp;
        // A change in between: refused, the other's value kept.
        t.Refresh();
        ASSERT_TRUE(t.Locate("T_ID", {1})) << c.camp;
        // Runs between the read and the edit: the dataset still holds the earlier value as the one
        // it read, and the save is checked against that.
        ASSERT_TRUE(altra.ExecSQL(QString("UPDATE KDTIP SET %1 = %2 WHERE T_ID = 1").arg(c.camp, c.altre))) << c.camp;
        ASSERT_TRUE(altra.Commit());
        t.Edit();
        t.SetFieldByName(c.camp, c.nou);
        const tZ72TaulaExcepcio e = ErrorPost([&] { t.Post(); });
        // The refusal looks the same as for a deleted row: the update matched nothing.
        EXPECT_EQ(e.TipusError, bdErr_NingunRegistroActualizado) << c.camp;
        // Read again, the same save goes through.
        t.Refresh();
        ASSERT_TRUE(t.Locate("T_ID", {1})) << c.camp;
        t.Edit();
        t.SetFieldByName(c.camp, c.nou);
        EXPECT_NO_THROW(t.Post()) << c.camp;
    }
}

TEST_P(Taula, RecordByRecordRereadsBeforeMovingAndRollsBackOnOpen)
{
    tZ72Taula t(context.ConnexioEmpresa());
    t.TableName = "KDALM";
    t.Q8CustomWhere = "C_ALMACEN IN ('A1', 'B2', 'C3')";
    // Opened on purpose so that the open below meets a transaction in progress.
    ASSERT_TRUE(context.ConnexioEmpresa().StartTransaction());
    t.ModeRelecturaRegAReg(true);
    t.Open();
    // Opening in this mode ends the transaction that was running; the last part of the test shows
    // that an ordinary open does not.
    EXPECT_FALSE(context.ConnexioEmpresa().InTransaction());
    ASSERT_TRUE(t.Locate("C_ALMACEN", {"A1"}));

    // Changed after the rows were read, so Cambiado can reach the dataset only by reading B2 again
    // during Next.
    ASSERT_TRUE(altra.ExecSQL("UPDATE KDALM SET A_NOM = 'Cambiado' WHERE C_ALMACEN = 'B2'"));
    t.Next();
    EXPECT_EQ(t.FieldByName("C_ALMACEN").toString(), "B2");
    EXPECT_EQ(t.FieldByName("A_NOM").toString(), "Cambiado");

    // Without the mode the rows stay as read.
    t.ModeRelecturaRegAReg(false);
    ASSERT_TRUE(altra.ExecSQL("UPDATE KDALM SET A_NOM = 'Otra vez' WHERE C_ALMACEN = 'C3'"));
    t.Next();
    // Terraza is the value from the first read, while the server already holds Otra vez.
    EXPECT_EQ(t.FieldByName("A_NOM").toString(), "Terraza");
    t.Next();
    // Next on the last row, C3, sets Eof.
    EXPECT_TRUE(t.Eof());

    // And a transaction left open survives an ordinary open.
    ASSERT_TRUE(context.ConnexioEmpresa().StartTransaction());
    tZ72Taula normal(context.ConnexioEmpresa());
    normal.TableName = "KDALM";
    normal.Open();
    EXPECT_TRUE(context.ConnexioEmpresa().InTransaction());
    context.ConnexioEmpresa().Rollback();
}

TEST_P(Taula, TheExtraConditionsValuesAreBound)
{
    // A value with quotes is matched as it is, in the full read and in record-by-record moves;
    // a value the condition does not name is left out.
    ASSERT_TRUE(altra.ExecSQL("INSERT INTO KDALM (C_ALMACEN, A_NOM) VALUES ('O''K', 'Comillas')"));
    tZ72Taula t(context.ConnexioEmpresa());
    t.TableName = "KDALM";
    // Each value is referred to by name, so the order of the entries in Q8CustomParams has no
    // bearing on the condition.
    t.Q8CustomWhere = "(C_ALMACEN = :UN) OR (C_ALMACEN = :ALTRE)";
    t.Q8CustomParams = {{"UN", "O'K"}, {"ALTRE", "B2"}, {"SOBRA", "A1"}};
    t.ModeRelecturaRegAReg(true);
    t.Open();
    ASSERT_EQ(t.RecordCount(), 2);
    // B2 comes first because the rows follow the key, whatever the order of the two comparisons.
    EXPECT_EQ(t.FieldByName("C_ALMACEN").toString(), "B2");
    t.Next();
    EXPECT_EQ(t.FieldByName("C_ALMACEN").toString(), "O'K");
    t.Next();
    EXPECT_TRUE(t.Eof());
    // New values take effect at Refresh. Bound as plain texts, these match no code; joined into
    // the statement, their quotes and dashes would change its meaning.
    t.Q8CustomParams = {{"UN", "A1' -"}, {"ALTRE", "B2'--"}};
    t.Refresh();
    EXPECT_EQ(t.RecordCount(), 0);
}

TEST_P(Taula, RecordByRecordMovesReadTheNeighbourAndSeeRowsAddedOrDeletedElsewhere)
{
    // A two-field key: the neighbour is found field by field.
    ASSERT_TRUE(altra.ExecSQL("CREATE TABLE KDDOC (D_SERIE VARCHAR(2) NOT NULL, D_NUM INTEGER NOT NULL, "
                              "D_NOM VARCHAR(20), PRIMARY KEY (D_SERIE, D_NUM))"));
    // The number starts again in each series: after (A, 10) comes (B, 1). Looking for a greater
    // D_NUM alone would miss it; the search must first stay in the series and then go to the next
    // one.
    for (const char* fila : {"('A', 1, 'a1')", "('A', 2, 'a2')", "('A', 10, 'a10')", "('B', 1, 'b1')", "('B', 5, 'b5')"})
        ASSERT_TRUE(altra.ExecSQL(QString("INSERT INTO KDDOC VALUES ") + fila));
    ASSERT_TRUE(altra.Commit());
    tZ72Taula t(context.ConnexioEmpresa());
    t.TableName = "KDDOC";
    t.ModeRelecturaRegAReg(true);
    t.Open();
    auto actual = [&t] { return t.FieldByName("D_NOM").toString(); };
    ASSERT_EQ(actual(), "a1");
    // These changes are made while the dataset stands on a1 with its rows already read.
    ASSERT_TRUE(altra.ExecSQL("DELETE FROM KDDOC WHERE D_SERIE = 'A' AND D_NUM = 2"));
    ASSERT_TRUE(altra.ExecSQL("INSERT INTO KDDOC VALUES ('A', 7, 'a7')"));
    ASSERT_TRUE(altra.ExecSQL("UPDATE KDDOC SET D_NOM = 'B1!' WHERE D_SERIE = 'B' AND D_NUM = 1"));
    ASSERT_TRUE(altra.ExecSQL("INSERT INTO KDDOC VALUES ('C', 1, 'c1')"));
    ASSERT_TRUE(altra.Commit());
    // Next: the deleted row is skipped, the added one is seen, the changed one is read anew;
    // only the neighbour is read, so a row added far away shows when it is reached.
    t.Next();
    EXPECT_EQ(actual(), "a7");
    t.ModeRelecturaRegAReg(false);
    // With the mode off Last goes by the rows kept, so it stops at b5 even though (C, 1) is
    // already on the server.
    t.Last();
    EXPECT_EQ(actual(), "b5");
    // A key of several fields is given as names joined by semicolons, with the values in the same
    // order.
    ASSERT_TRUE(t.Locate("D_SERIE;D_NUM", {"A", 7}));
    t.ModeRelecturaRegAReg(true);
    QStringList endavant;
    for (int i = 0; i < 4; ++i) {
        t.Next();
        endavant << actual();
    }
    EXPECT_EQ(endavant, QStringList({"a10", "B1!", "b5", "c1"}));
    // Standing on the last row is not yet Eof; one more Next sets it and leaves c1 current.
    EXPECT_FALSE(t.Eof());
    t.Next();
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(actual(), "c1");
    ASSERT_TRUE(altra.ExecSQL("DELETE FROM KDDOC WHERE D_SERIE = 'A' AND D_NUM = 10"));
    ASSERT_TRUE(altra.ExecSQL("INSERT INTO KDDOC VALUES ('A', 9, 'a9')"));
    ASSERT_TRUE(altra.Commit());
    QStringList enrere;
    for (int i = 0; i < 4; ++i) {
        // The first step back from Eof gives b5 and not c1, because c1 was still the current row.
        // The new a9 is met where the deleted a10 used to be.
        t.Prior();
        enrere << actual();
    }
    EXPECT_EQ(enrere, QStringList({"b5", "B1!", "a9", "a7"}));
    t.Prior();
    EXPECT_EQ(actual(), "a1");
    t.Prior();
    // The mirror of Eof: a Prior from the first row sets Bof and the row stays current.
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(actual(), "a1");
    // The rows kept follow the server's: first to last without a re-read.
    t.ModeRelecturaRegAReg(false);
    QStringList totes;
    for (t.First(); !t.Eof(); t.Next())
        totes << actual();
    // The moves have also corrected the kept rows: a2 and a10 are gone, a7, a9 and c1 have been
    // put in their places.
    EXPECT_EQ(totes, QStringList({"a1", "a7", "a9", "B1!", "b5", "c1"}));
}

TEST_P(Taula, LargeKeysAreFoundExactlyAndDecimalDefaultsKeepTheirValue)
{
    // 2^53 and 2^53 + 1 are one number as doubles; the default is written as the engine's literal.
    const QString defecte = context.DonaDriver()->Driver_DonaValorConstantCamp(QVariant(0.21));
    EXPECT_EQ(defecte, "0.21");
    ASSERT_TRUE(altra.ExecSQL("CREATE TABLE KDBIG (B_ID BIGINT NOT NULL PRIMARY KEY, B_PREU DECIMAL(10,2) DEFAULT "
                              + defecte + " NOT NULL, B_NOM VARCHAR(10))"));
    ASSERT_TRUE(altra.ExecSQL("INSERT INTO KDBIG (B_ID, B_NOM) VALUES (9007199254740992, 'primera')"));
    ASSERT_TRUE(altra.ExecSQL("INSERT INTO KDBIG (B_ID, B_NOM) VALUES (9007199254740993, 'segunda')"));
    tZ72Taula t(context.ConnexioEmpresa());
    t.TableName = "KDBIG";
    t.Open();
    ASSERT_EQ(t.RecordCount(), 2);
    // Converted to a double, 9007199254740993 becomes 9007199254740992 and the search would stop
    // at primera.
    ASSERT_TRUE(t.Locate("B_ID", {QVariant(qint64(9007199254740993LL))}));
    EXPECT_EQ(t.FieldByName("B_NOM").toString().trimmed(), "segunda");
    EXPECT_FALSE(t.Locate("B_ID", {QVariant(qint64(9007199254740994LL))}));
    const QVariant preu = t.FieldByName("B_PREU");
    // The decimal may arrive as Money or as another numeric type, so both are accepted and
    // compared within a small tolerance.
    EXPECT_NEAR(preu.metaType() == QMetaType::fromType<Money>() ? preu.value<Money>().toDouble() : preu.toDouble(),
                0.21, 1e-9);

    // A row found again by its key after an edit is the edited one.
    t.Edit();
    t.SetFieldByName("B_NOM", "cambiada");
    t.Post();
    // Asks the server for the odd key itself, to show that the update reached that row and not its
    // neighbour.
    dal::Query q(altra, "SELECT B_NOM FROM KDBIG WHERE B_ID = 9007199254740993");
    ASSERT_TRUE(q.Open() && !q.Eof());
    EXPECT_EQ(q.Value(0).toString().trimmed(), "cambiada");
    EXPECT_EQ(t.FieldByName("B_NOM").toString().trimmed(), "cambiada");
}

TEST_P(Taula, RowsAreReadInTheOrderColumnsThenByKey)
{
    CreaTaulaOrdenada();
    tZ72Taula perClau(context.ConnexioEmpresa());
    perClau.TableName = "KDORD";
    perClau.Open();
    EXPECT_EQ(Totes(perClau), QStringList({"b1", "a2", "b3", "c4", "a5", "n6"}));

    // Nulls first, equal values by key; the name in any case.
    tZ72Taula t(context.ConnexioEmpresa());
    t.TableName = "KDORD";
    t.CampsOrdre = {"o_ordre"};
    t.Open();
    EXPECT_EQ(Totes(t), QStringList({"n6", "a2", "a5", "b1", "b3", "c4"}));
    // Rows are still found by key and by any field, and a refresh stays on the row.
    ASSERT_TRUE(t.Locate("O_ID", {3}));
    // RecNo counts from one here: n6, a2, a5, b1, b3 makes b3 the fifth.
    EXPECT_EQ(t.RecNo(), 5);
    ASSERT_TRUE(altra.ExecSQL("INSERT INTO KDORD VALUES (7, 'a', 'a7')"));
    ASSERT_TRUE(altra.Commit());
    t.Refresh();
    EXPECT_EQ(t.FieldByName("O_NOM").toString(), "b3");
    // a7 sorts after a5 and pushes b3 from fifth to sixth. The refresh finds the row by its key;
    // staying at the fifth position would give b1.
    EXPECT_EQ(t.RecNo(), 6);
    ASSERT_TRUE(t.Locate("O_ORDRE", {"c"}));
    EXPECT_EQ(t.FieldByName("O_NOM").toString(), "c4");

    // Back to key order at the next refresh; a key column among the order ones is not repeated.
    t.CampsOrdre.clear();
    t.Refresh();
    EXPECT_EQ(Totes(t), QStringList({"b1", "a2", "b3", "c4", "a5", "n6", "a7"}));
    // The key is named explicitly and O_ORDRE twice in different case; the result equals ordering
    // by O_ORDRE with the key as tie-break.
    t.CampsOrdre = {"O_ORDRE", "O_ID", "o_ordre"};
    t.Refresh();
    EXPECT_EQ(Totes(t), QStringList({"n6", "a2", "a5", "a7", "b1", "b3", "c4"}));
}

TEST_P(Taula, RecordByRecordMovesFollowTheOrderColumns)
{
    CreaTaulaOrdenada();
    tZ72Taula t(context.ConnexioEmpresa());
    t.TableName = "KDORD";
    t.CampsOrdre = {"O_ORDRE"};
    t.ModeRelecturaRegAReg(true);
    t.Open();
    auto actual = [&t] { return t.FieldByName("O_NOM").toString(); };
    ASSERT_TRUE(t.Locate("O_ID", {2}));
    // Added between two equal values, deleted and changed elsewhere before the moves.
    ASSERT_TRUE(altra.ExecSQL("INSERT INTO KDORD VALUES (7, 'a', 'a7')"));
    ASSERT_TRUE(altra.ExecSQL("DELETE FROM KDORD WHERE O_ID = 5"));
    ASSERT_TRUE(altra.ExecSQL("UPDATE KDORD SET O_NOM = 'B1!' WHERE O_ID = 1"));
    ASSERT_TRUE(altra.Commit());
    QStringList endavant;
    for (int i = 0; i < 3; ++i) {
        // The neighbour is the next pair of order value and key: after (a, 2) comes (a, 7), since
        // 5 has been deleted, and then (b, 1), whose key is smaller but whose order value is
        // greater.
        t.Next();
        endavant << actual();
    }
    EXPECT_EQ(endavant, QStringList({"a7", "B1!", "b3"}));
    ASSERT_TRUE(altra.ExecSQL("INSERT INTO KDORD VALUES (8, 'b', 'b8')"));
    ASSERT_TRUE(altra.ExecSQL("DELETE FROM KDORD WHERE O_ID = 4"));
    ASSERT_TRUE(altra.Commit());
    // b8 is a tie with b3 and follows it by key; with c4 deleted it is also the last row, so the
    // next move sets Eof.
    t.Next();
    EXPECT_EQ(actual(), "b8");
    t.Next();
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(actual(), "b8");

    // Backwards the ties go by key too, and the row with a null comes before every value.
    QStringList enrere;
    for (int i = 0; i < 5; ++i) {
        t.Prior();
        enrere << actual();
    }
    EXPECT_EQ(enrere, QStringList({"b3", "B1!", "a7", "a2", "n6"}));
    EXPECT_FALSE(t.Bof());
    t.Prior();
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(actual(), "n6");

    // From a row with a null the rows are read whole, and moves still see other users' changes.
    ASSERT_TRUE(altra.ExecSQL("UPDATE KDORD SET O_NOM = 'A2!' WHERE O_ID = 2"));
    ASSERT_TRUE(altra.ExecSQL("INSERT INTO KDORD VALUES (9, NULL, 'n9')"));
    ASSERT_TRUE(altra.Commit());
    t.Next();
    // From (null, 6) a greater-than comparison in SQL is never true, so the following row cannot
    // be found the way it is from other rows.
    EXPECT_EQ(actual(), "n9");
    t.Next();
    EXPECT_EQ(actual(), "A2!");

    t.ModeRelecturaRegAReg(false);
    EXPECT_EQ(Totes(t), QStringList({"n6", "n9", "A2!", "a7", "B1!", "b3", "b8"}));
}

TEST_P(Taula, OrderColumnThatIsNoIdentifierIsRefused)
{
    CreaTaulaOrdenada();
    // A sort direction, a second statement, a number that SQL would read as a column position, and
    // an empty name.
    for (const char* nom : {"O_ORDRE DESC", "O_ORDRE; DROP TABLE KDORD", "1", ""}) {
        SCOPED_TRACE(nom);
        tZ72Taula t(context.ConnexioEmpresa());
        t.TableName = "KDORD";
        // The bad name stands second, so checking the first entry alone would not catch it.
        t.CampsOrdre = {"O_ID", nom};
        EXPECT_THROW(t.Open(), tZ72TaulaErrorDataset);
        EXPECT_FALSE(t.Active());
        // Set on an open dataset: refused on refresh, the rows kept as they were.
        t.CampsOrdre = {"O_ORDRE"};
        // The same object opens normally after the refused attempt once its order is valid.
        t.Open();
        t.Next();
        t.CampsOrdre = {nom};
        EXPECT_THROW(t.Refresh(), tZ72TaulaErrorDataset);
        EXPECT_EQ(t.RecordCount(), 6);
        // By O_ORDRE the rows begin n6, a2, and one Next was made; the refused refresh keeps both
        // the rows and the position.
        EXPECT_EQ(t.FieldByName("O_NOM").toString(), "a2");
    }
    dal::Query q(altra, "SELECT COUNT(*) FROM KDORD");
    ASSERT_TRUE(q.Open() && !q.Eof());
    EXPECT_EQ(q.Value(0).toInt(), 6);
}

TEST(TaulaMode, FetchOptionsOfEachMode)
{
    // The connection is never opened: changing the mode sets options and needs no database.
    dal::Connection c;
    tZ72Taula t(c);
    EXPECT_FALSE(t.fModeRegAReg);
    EXPECT_EQ(t.OpcionsLectura().RowsetSize, 50);
    t.ModeRelecturaRegAReg(true);
    EXPECT_TRUE(t.fModeRegAReg);
    EXPECT_EQ(t.OpcionsLectura().TipusCursor, tZ72OpcionsLectura::Dinamic);
    EXPECT_TRUE(t.OpcionsLectura().FinestraParanoica);
    EXPECT_EQ(t.OpcionsLectura().RowsetSize, 1);
    EXPECT_EQ(t.OpcionsLectura().RecsMax, 1);
    // Turning the mode off puts back the values it replaced; otherwise a dataset used once in this
    // mode would go on with a rowset of one.
    t.ModeRelecturaRegAReg(false);
    EXPECT_EQ(t.OpcionsLectura().TipusCursor, tZ72OpcionsLectura::Automatic);
    EXPECT_FALSE(t.OpcionsLectura().FinestraParanoica);
    EXPECT_EQ(t.OpcionsLectura().RowsetSize, 50);
    EXPECT_EQ(t.OpcionsLectura().RecsMax, -1);
}

// Messages as the engines word them, translated without a server.
TEST(TaulaErrors, EngineFailuresByCodeAndMessage)
{
    struct Cas {
        const char* nom;
        dal::Engine engine;
        dal::ErrorKind kind;
        // Firebird can report several codes for one failure, so the cases carry a list; the first
        // is also given as engineCode.
        QList<qint64> codis;
        const char* sqlState;
        QString missatge;
        const char* taula;
        tZ72BDError tipus;
        const char* camp;
    };
    const QString fkFb = "violation of FOREIGN KEY constraint \"%1\" on table \"%2\"\n"
                         "Foreign key reference target does not exist";
    // The field is what follows the table in the constraint name, so the table is needed to split
    // it: FOREIGN_KEY_KDLINEASALB_C_ALMACEN less the prefix and KDLINEASALB leaves C_ALMACEN. The
    // lock cases show that the kind outweighs the text, as one mentions FOREIGN KEY and still
    // gives bdErr_Otro. In the last case 1062 means nothing without an engine.
    const Cas casos[] = {
        {"fb duplicate", dal::Engine::Firebird, dal::ErrorKind::Other, {335544665, 335545072}, "23000",
         "violation of PRIMARY or UNIQUE KEY constraint \"INTEG_5\" on table \"KDALM\"", "KDALM", bdErr_ClaveRepetida, ""},
        {"fb fk short table", dal::Engine::Firebird, dal::ErrorKind::Other, {335544466, 335544838}, "23000",
         fkFb.arg("FOREIGN_KEY_KDSTK_C_ALMACEN", "KDSTK"), "KDSTK", bdErr_ClaveForaneaNoExistente, "C_ALMACEN"},
        {"fb fk long table", dal::Engine::Firebird, dal::ErrorKind::Other, {335544466}, "23000",
         fkFb.arg("FOREIGN_KEY_KDLINEASALB_C_ALMACEN", "KDLINEASALB"), "KDLINEASALB", bdErr_ClaveForaneaNoExistente,
         "C_ALMACEN"},
        {"fb fk other name", dal::Engine::Firebird, dal::ErrorKind::Other, {335544466}, "23000",
         fkFb.arg("FK_1", "KDSTK"), "KDSTK", bdErr_ClaveForaneaNoExistente, ""},
        {"fb null fb3", dal::Engine::Firebird, dal::ErrorKind::Other, {335544347}, "23000",
         "validation error for column \"KDSTK\".\"U_NOMBRE\", value \"*** null ***\"", "KDSTK", bdErr_CampoNotNULL,
         "U_NOMBRE"},
        {"fb other", dal::Engine::Firebird, dal::ErrorKind::Other, {335544569}, "42000", "Dynamic SQL Error", "KDSTK",
         bdErr_Otro, ""},
        {"fb lock", dal::Engine::Firebird, dal::ErrorKind::LockConflict, {335544345}, "40001",
         "lock conflict on no wait transaction", "KDSTK", bdErr_Otro, ""},
        {"my duplicate", dal::Engine::MySQL, dal::ErrorKind::Other, {1062}, "23000",
         "Duplicate entry 'A1' for key 'PRIMARY'", "KDALM", bdErr_ClaveRepetida, ""},
        {"my fk", dal::Engine::MySQL, dal::ErrorKind::Other, {1452}, "23000",
         "Cannot add or update a child row: a foreign key constraint fails (`kd`.`KDCAP`, CONSTRAINT `FK_CAP` "
         "FOREIGN KEY (`V_NUM_CAP`) REFERENCES `KDCAB` (`V_NUM`))",
         "KDCAP", bdErr_ClaveForaneaNoExistente, "V_NUM_CAP"},
        {"my other without fk", dal::Engine::MySQL, dal::ErrorKind::Other, {1146}, "42S02",
         "Table 'kd.KDXXX' doesn't exist", "KDXXX", bdErr_Otro, ""},
        {"my null", dal::Engine::MySQL, dal::ErrorKind::Other, {1048}, "23000", "Column 'U_NOMBRE' cannot be null",
         "KDSTK", bdErr_CampoNotNULL, "U_NOMBRE"},
        {"my lock", dal::Engine::MySQL, dal::ErrorKind::LockTimeout, {1205}, "HY000",
         "Lock wait timeout exceeded; FOREIGN KEY (`X`)", "KDSTK", bdErr_Otro, ""},
        {"no engine", dal::Engine::None, dal::ErrorKind::Other, {1062}, "23000", "Duplicate entry", "KDALM", bdErr_Otro,
         ""},
    };
    for (const Cas& cas : casos) {
        dal::DbError error;
        error.kind = cas.kind;
        error.engineCodes = cas.codis;
        error.engineCode = cas.codis.first();
        error.sqlState = cas.sqlState;
        error.message = cas.missatge;
        const tZ72TaulaExcepcio e = TraduixErrorBDPost(error, cas.engine, cas.taula);
        EXPECT_EQ(e.TipusError, cas.tipus) << cas.nom;
        EXPECT_EQ(e.CampError, cas.camp) << cas.nom;
        // The engine's message is passed on whole; translation adds the kind and the field.
        EXPECT_EQ(e.message(), cas.missatge) << cas.nom;
    }
}

TEST(TaulaErrors, DatasetFailuresByMessage)
{
    struct Cas {
        QString missatge;
        tZ72BDError tipus;
        QString camp;
    };
    // The third text quotes a field just as the first does but gives no field: a quoted name
    // counts only in the sentence about a missing value.
    const Cas casos[] = {
        {"Field 'U_NOMBRE' must have a value", bdErr_CampoNotNULL, "U_NOMBRE"},
        {"Update failed: the record has been changed/deleted by another user", bdErr_NingunRegistroActualizado, ""},
        {"Field 'U_NOMBRE' not found", bdErr_Otro, ""},
        {"Dataset not in edit or insert mode", bdErr_Otro, ""},
    };
    for (const Cas& cas : casos) {
        // These failures come with no engine code, so the wording alone decides the kind.
        const tZ72TaulaExcepcio e = TraduixErrorDatasetPost(cas.missatge);
        EXPECT_EQ(e.TipusError, cas.tipus) << cas.missatge.toStdString();
        EXPECT_EQ(e.CampError, cas.camp) << cas.missatge.toStdString();
    }
}
