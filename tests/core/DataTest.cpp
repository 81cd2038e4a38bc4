/*
 * Runs a data-access layer against live database engines and checks the values, errors,
 * transactions, scripts and kept statements that come back. A parameterized fixture builds a fresh
 * database in SetUp and attaches it to the shared connection db; the test bodies then work on it
 * through small helpers, and TearDown removes it. Derived fixtures with empty bodies let a test
 * run on fewer engines, as the suite instantiations decide. Where engines differ by nature, a test
 * chooses its SQL or its expected value by the target. Statements on db commit by themselves
 * unless a transaction is given or started, so most tests set up tables first and then open the
 * transactions they study.
 */
#include "TestSupport.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DataMemos.h"
#include "Z72.Core.DataStatements.h"
#include "Z72.Core.DataWrites.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <functional>
#include <limits>
#include <thread>

#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <set>
#include <sys/socket.h>
#include <unistd.h>

// The data-access layer on real engines: every case runs on the embedded Firebird engine (a
// file in a temporary folder), on the Firebird test server, on the MariaDB test server, and where
// it applies on SQLite in memory. Each test works on a database of its own, so tests may run in
// parallel.
namespace {

using namespace dal;

// The parameter of the suites. It decides the connection parameters in SetParams, the SQL dialect
// of the tables and the expected values. Embedded and Server are both Firebird and differ here in
// the server name, the protocol and the login.
enum class Target { Embedded, Server, SQLite, MySQL };

// Gives gtest the suffix of a test's name, so a case can be picked by engine with a filter ending
// in "/MySQL". The names must be unique within a suite: an enumerator added without a case of its
// own would fall to the default and clash with SQLite.
std::string TargetName(const ::testing::TestParamInfo<Target>& info)
{
    switch (info.param) {
    case Target::Embedded: return "Embedded";
    case Target::Server: return "Server";
    case Target::MySQL: return "MySQL";
    default: return "SQLite";
    }
}

// The address goes whole into the Server parameter of a Firebird connection. An empty result means
// that there is no server, and SetUp asks for that before it tries to connect.
QString ServerAddress()
{
    return testsupport::TestServer(QStringLiteral("QUORVA_TEST_FB"));
}

// Expected as host and port with a colon between them, because SetMySqlParams cuts it there. SetUp
// takes an empty address as a missing server.
QString MySqlAddress()
{
    return testsupport::TestServer(QStringLiteral("QUORVA_TEST_MYSQL"));
}

// A database name of its own for each MySQL test (the server is shared by every test run).
QString NewMySqlDatabase()
{
    // The process id separates test runs that go on at the same time and the counter separates
    // databases within one run: process 4711 gets QTDATA_4711_1 first and QTDATA_4711_2 next. The
    // counter is atomic, so two threads cannot draw the same number.
    static std::atomic<int> counter{0};
    return QStringLiteral("QTDATA_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

// The parameters of a connection to the MariaDB test server (database may be empty).
void SetMySqlParams(Connection& c, const QString& database)
{
    const QString address = MySqlAddress();
    QStringList& p = c.Params();
    // The list is emptied first, so calling this again replaces the earlier settings instead of
    // adding second entries with the same names.
    p.clear();
    p << QStringLiteral("DriverID=MySQL") << QStringLiteral("Server=") + address.section(QLatin1Char(':'), 0, 0)
      << QStringLiteral("Port=") + address.section(QLatin1Char(':'), 1)
      << QStringLiteral("User_Name=") + testsupport::TestServer(QStringLiteral("QUORVA_TEST_MYSQL_USER"))
      << QStringLiteral("Password=") + testsupport::TestServer(QStringLiteral("QUORVA_TEST_MYSQL_PASSWORD"))
      << QStringLiteral("LoginTimeOut=5");
    // Left out when empty, which gives a connection to the server with no database chosen.
    // TearDown needs that form, since it drops the test's database from a connection that does not
    // use it.
    if (!database.isEmpty())
        p << QStringLiteral("Database=") + database;
}

// Fills the connection's parameters as the engine's driver does, for the target and file (the
// database name on MySQL).
void SetParams(Connection& c, Target t, const QString& file, const QString& charset = QStringLiteral("ISO8859_1"))
{
    QStringList& p = c.Params();
    p.clear();
    // SQLite gets its driver and nothing else: with no Database entry the data lives in memory, so
    // file and charset have no effect here. Two connections set up this way have separate
    // databases.
    if (t == Target::SQLite) {
        p << QStringLiteral("DriverID=SQLite");
        return;
    }
    if (t == Target::MySQL) {
        SetMySqlParams(c, file);
        return;
    }
    // An empty server name is what selects the engine inside this process, so the embedded target
    // still writes a "Server=" entry but with nothing after it, and it gets no Protocol entry.
    const QString server = t == Target::Server ? ServerAddress() : QString();
    p << QStringLiteral("Server=") + server;
    if (t == Target::Server)
        p << QStringLiteral("Protocol=TCPIP");
    p << QStringLiteral("OSAuthent=No") << QStringLiteral("CharacterSet=") + charset
      << QStringLiteral("DriverID=FIREBIRDQ8") << QStringLiteral("Database=") + file;
    if (t == Target::Server) {
        p << QStringLiteral("User_Name=") + testsupport::TestServer(QStringLiteral("QUORVA_TEST_FB_USER"))
          << QStringLiteral("Password=") + testsupport::TestServer(QStringLiteral("QUORVA_TEST_FB_PASSWORD"));
    } else {
        // The embedded engine does not check passwords, so an empty one is enough here. The server
        // target above takes its login from the environment of the test servers.
        p << QStringLiteral("User_Name=SYSDBA") << QStringLiteral("Password=");
    }
    p << QStringLiteral("ExtendedMetadata=true");
}

// Turns an error into a std::string so that it can be streamed into a gtest failure message next
// to ordinary literals.
std::string Err(const DbError& e)
{
    return e.toString().toStdString();
}

// A fresh database of the target for each test; a missing server skips (fails under CI).
class DataDb : public ::testing::TestWithParam<Target> {
protected:
    // The skip and fail macros return from SetUp at once, and gtest then leaves out the test body
    // but still calls TearDown. TearDown must therefore cope with a connection that was not opened
    // and with a database name that was not assigned.
    void SetUp() override
    {
        if (GetParam() == Target::Server && ServerAddress().isEmpty()) {
            // Under CI a missing server fails the test, because a skip there would let a run pass
            // without having tried the engine. On a developer's machine it is a skip that says how
            // to start the servers.
            if (testsupport::UnderCI())
                GTEST_FAIL() << "QUORVA_TEST_FB is not set: the test servers did not start";
            GTEST_SKIP() << "QUORVA_TEST_FB not set: run scripts/test-servers start";
        }
        if (GetParam() == Target::MySQL) {
            if (MySqlAddress().isEmpty()) {
                if (testsupport::UnderCI())
                    GTEST_FAIL() << "QUORVA_TEST_MYSQL is not set: the test servers did not start";
                GTEST_SKIP() << "QUORVA_TEST_MYSQL not set: run scripts/test-servers start";
            }
            // Assigned before SetParams is called, since file() returns this name on MySQL. It
            // stays empty when the test was skipped above, and TearDown reads that as nothing to
            // drop.
            fMySqlDatabase = NewMySqlDatabase();
        }
        ASSERT_TRUE(fDir.isValid());
        SetParams(db, GetParam(), file());
        // A database in memory comes into being when it is opened; on the other engines the
        // connection has to create the database, and it is left connected to it.
        if (GetParam() == Target::SQLite)
            ASSERT_TRUE(db.Open()) << Err(db.LastError());
        else
            ASSERT_TRUE(db.CreateDatabase()) << Err(db.LastError());
    }
    void TearDown() override
    {
        // Firebird drops a database through an attachment to it, so this needs db still connected.
        // When a test has closed db or dropped the database itself, nothing is done here and what
        // is left in the folder goes with fDir.
        if (db.Connected() && firebird())
            db.DropDatabase();
        if (mysql() && !fMySqlDatabase.isEmpty()) {
            db.Close();  // its open transaction would hold the drop
            Connection c;
            // This second connection names no database and can drop the one db used. IF EXISTS
            // keeps the statement valid when SetUp stopped before the creation, and a connection
            // that fails to open is passed over without failing the test.
            SetMySqlParams(c, QString());
            if (c.Open())
                c.ExecSQL(QStringLiteral("DROP DATABASE IF EXISTS ") + QuoteMySqlIdentifier(fMySqlDatabase));
        }
    }
    bool firebird() const { return GetParam() == Target::Embedded || GetParam() == Target::Server; }
    bool mysql() const { return GetParam() == Target::MySQL; }
    // A database server engine shared by several connections (not SQLite in memory).
    bool shared() const { return GetParam() != Target::SQLite; }
    // What SetParams takes as its database argument: a name on the server for MySQL and a path
    // inside the temporary folder for Firebird. SQLite also gets the path, but SetParams does not
    // use it.
    QString file() const { return mysql() ? fMySqlDatabase : fDir.filePath(QStringLiteral("test.fdb")); }
    // Another connection to the same database.
    void Second(Connection& other, const QString& charset = QStringLiteral("ISO8859_1"))
    {
        // Sets the parameters and leaves the opening to the caller, who can change a password or a
        // port first. On SQLite the result would be another empty database in memory, so tests
        // that run there ask shared() before they rely on this.
        SetParams(other, GetParam(), file(), charset);
    }
    // The assertion returns from this helper and not from the test that called it. A failing
    // statement is therefore recorded with its SQL and its error, and the test goes on with its
    // next line.
    void Exec(const QString& sql)
    {
        ASSERT_TRUE(db.ExecSQL(sql)) << sql.toStdString() << ": " << Err(db.LastError());
    }
    // The first column of the first row, or an invalid QVariant when there are no rows. The check
    // is an EXPECT because gtest's fatal assertions need a function returning void. The query is
    // local, so its cursor is closed on return and does not keep the default transaction open.
    QVariant Scalar(Connection& c, const QString& sql)
    {
        Query q(c, sql);
        EXPECT_TRUE(q.Open()) << sql.toStdString() << ": " << Err(q.LastError());
        return q.Eof() ? QVariant() : q.Value(0);
    }

    // Declared before db and so destroyed after it: the connection is gone before the folder and
    // the database file in it are removed.
    QTemporaryDir fDir;
    QString fMySqlDatabase;
    Connection db;
};

// These fixtures add no code. They exist to be suites of their own, so that each can be
// instantiated below with a shorter list of targets than DataDb.
class DataFirebird : public DataDb {};
class DataFirebirdServer : public DataDb {};
class DataMySQL : public DataDb {};

INSTANTIATE_TEST_SUITE_P(Engines, DataDb,
                         ::testing::Values(Target::Embedded, Target::Server, Target::SQLite, Target::MySQL), TargetName);
INSTANTIATE_TEST_SUITE_P(Engines, DataMySQL, ::testing::Values(Target::MySQL), TargetName);
INSTANTIATE_TEST_SUITE_P(Engines, DataFirebird, ::testing::Values(Target::Embedded, Target::Server), TargetName);
INSTANTIATE_TEST_SUITE_P(Engines, DataFirebirdServer, ::testing::Values(Target::Server), TargetName);

// Used for Firebird and SQLite. The round-trip test reads some columns by position, with M4 at 4,
// M2 at 5, V at 8, MEMO at 13 and BIN at 14, so a new column belongs at the end. The MySQL table
// below keeps the same order for the same reason.
const char* kTypesTable =
    "CREATE TABLE TIPOS (ID INTEGER NOT NULL PRIMARY KEY, S SMALLINT, I INTEGER, B BIGINT, "
    "M4 NUMERIC(18,4), M2 NUMERIC(15,2), N0 NUMERIC(12,0), D DOUBLE PRECISION, V VARCHAR(80), C CHAR(10), "
    "F DATE, H TIME, TS TIMESTAMP, MEMO BLOB SUB_TYPE TEXT, BIN BLOB SUB_TYPE BINARY, L BOOLEAN)";

// MySQL: exact 19-digit amounts, milliseconds in times, DATETIME (no zone conversion), text and binary blobs.
const char* kTypesTableMySQL =
    "CREATE TABLE TIPOS (ID INTEGER NOT NULL PRIMARY KEY, S SMALLINT, I INTEGER, B BIGINT, "
    "M4 DECIMAL(19,4), M2 NUMERIC(15,2), N0 NUMERIC(12,0), D DOUBLE PRECISION, V VARCHAR(80), C CHAR(10), "
    "F DATE, H TIME(3), TS DATETIME(3), MEMO LONGTEXT, BIN LONGBLOB, L BOOLEAN)";

// The parameters stand in the order of the columns and of the TypesRow fields. The round-trip test
// pairs the names and the values by index, so a change of order here has to be made there too.
const char* kInsertTipos =
    "INSERT INTO TIPOS (ID,S,I,B,M4,M2,N0,D,V,C,F,H,TS,MEMO,BIN,L) "
    "VALUES (:ID,:S,:I,:B,:M4,:M2,:N0,:D,:V,:C,:F,:H,:TS,:MEMO,:BIN,:L)";

// ------------------------------------------------------------------ databases and connections

TEST_P(DataFirebird, CreatesOpensAndDropsADatabase)
{
    EXPECT_TRUE(db.Connected());
    // The file is looked for from the test process, so the Firebird server has to work on the same
    // file system as the tests.
    EXPECT_TRUE(QFile::exists(file()));
    EXPECT_TRUE(db.ServerVersion().startsWith(QLatin1String("3."))) << db.ServerVersion().toStdString();
    // Default character set and page size of a new database.
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE")).toString(), "ISO8859_1");
    // CreateDatabase was called in SetUp without a page size, so this pins the default of the
    // layer. The next test passes a size of its own.
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT MON$PAGE_SIZE FROM MON$DATABASE")).toInt(), 8192);
    {
        // The second attachment lives in this block alone. Its end detaches it, and without that
        // the drop further down would be refused just as the one inside the block is.
        Connection user;
        Second(user);
        ASSERT_TRUE(user.Open()) << Err(user.LastError());
        EXPECT_FALSE(db.DropDatabase()) << "dropped while another connection uses it";
        EXPECT_TRUE(db.LastError().isError());
    }
    db.Close();
    EXPECT_FALSE(db.Connected());

    // One object goes through the whole cycle: a refused creation over the existing file, an
    // attachment by SetConnected, the drop, and an opening that reports a missing database. The
    // refused creation must leave it fit to attach, and the drop must leave it disconnected.
    Connection again;
    Second(again);
    EXPECT_FALSE(again.CreateDatabase()) << "creating over an existing file must fail";
    ASSERT_TRUE(again.SetConnected(true)) << Err(again.LastError());
    ASSERT_TRUE(again.DropDatabase()) << Err(again.LastError());
    EXPECT_FALSE(again.Connected());
    EXPECT_FALSE(QFile::exists(file()));

    EXPECT_FALSE(again.Open());
    EXPECT_TRUE(again.LastError().isDatabaseMissing()) << Err(again.LastError());
}

TEST_P(DataFirebird, CreatesWithSixteenKilobytePages)
{
    // A file of its own, because the fixture's database already exists with the default page size.
    // TearDown does not know this file, so the test drops it itself.
    Connection c;
    SetParams(c, GetParam(), fDir.filePath(QStringLiteral("big.fdb")));
    ASSERT_TRUE(c.CreateDatabase(16384)) << Err(c.LastError());
    EXPECT_EQ(Scalar(c, QStringLiteral("SELECT MON$PAGE_SIZE FROM MON$DATABASE")).toInt(), 16384);
    EXPECT_TRUE(c.DropDatabase()) << Err(c.LastError());
}

// A new database has forced writes; the parameter sets them off at the creation and on again at an
// attachment, and they stay as set for the attachments after it.
TEST_P(DataFirebird, SetsForcedWritesByAParameter)
{
    auto forcades = [this](Connection& c) {
        return Scalar(c, QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")).toInt();
    };
    EXPECT_EQ(forcades(db), 1);
    Connection c;
    SetParams(c, GetParam(), fDir.filePath(QStringLiteral("diferida.fdb")));
    c.SetParam(QStringLiteral("ForcedWrites"), QStringLiteral("Off"));
    ASSERT_TRUE(c.CreateDatabase()) << Err(c.LastError());
    EXPECT_EQ(forcades(c), 0);
    // The steps depend on each other. The creation left forced writes off, so the first step
    // without a parameter still reads 0; "On" turns them on, the next step without one still reads
    // 1, "off" shows that case does not matter, and "1" counts as on.
    const struct {
        const char* valor;  // the parameter of the next attachment ("": none)
        int forcades;
    } passos[] = {{"", 0}, {"On", 1}, {"", 1}, {"off", 0}, {"1", 1}};
    for (const auto& pas : passos) {
        SCOPED_TRACE(pas.valor);
        // The parameter is applied when a connection attaches, so the connection is closed before
        // a new value is tried.
        c.Close();
        // The entry is taken out whole rather than given an empty value, so that an empty step
        // attaches with no ForcedWrites parameter and shows what the database itself has kept.
        c.Params().removeIf([](const QString& p) { return p.startsWith(QLatin1String("ForcedWrites="), Qt::CaseInsensitive); });
        if (*pas.valor)
            c.SetParam(QStringLiteral("ForcedWrites"), QLatin1String(pas.valor));
        ASSERT_TRUE(c.Open()) << Err(c.LastError());
        EXPECT_EQ(forcades(c), pas.forcades);
    }
    EXPECT_TRUE(c.DropDatabase()) << Err(c.LastError());
}

// An unknown driver name and an empty one are both refused by Open with an error of kind Usage,
// the kind these tests also expect for a wrong use of the layer, and not as a failure to reach a
// server.
TEST(DataConnection, RefusesEnginesItDoesNotHaveYet)
{
    for (const char* id : {"Oracle", ""}) {
        Connection c;
        c.Params() << QStringLiteral("DriverID=") + QString::fromLatin1(id) << QStringLiteral("Database=x");
        EXPECT_FALSE(c.Open()) << id;
        EXPECT_TRUE(c.LastError().message.startsWith(QLatin1String("SGBD no soportado"))) << id;
        EXPECT_EQ(c.LastError().kind, ErrorKind::Usage);
    }
}

TEST(DataConnection, ReadsAndReplacesParameters)
{
    Connection c;
    c.Params() << QStringLiteral("DriverID=FB4") << QStringLiteral("user_name=A");
    EXPECT_EQ(c.engine(), Engine::Firebird);
    EXPECT_EQ(c.Param(QStringLiteral("User_Name")), "A");
    c.SetParam(QStringLiteral("User_Name"), QStringLiteral("B"));
    c.SetParam(QStringLiteral("Password"), QStringLiteral("x=y"));
    // Three entries: DriverID, the user name and Password. Setting "User_Name" replaced the entry
    // written as "user_name", so names match in any case and no second entry appears. The value
    // "x=y" comes back whole, which means an entry is split at its first equals sign.
    EXPECT_EQ(c.Params().size(), 3);
    EXPECT_EQ(c.Param(QStringLiteral("USER_NAME")), "B");
    EXPECT_EQ(c.Param(QStringLiteral("Password")), "x=y");
    // The engine follows the parameters at once, with no connection opened in between.
    c.SetParam(QStringLiteral("DriverID"), QStringLiteral("SQLite"));
    EXPECT_EQ(c.engine(), Engine::SQLite);
}

// In this process or behind a server, by the parameters alone: the same rule that picks the embedded
// Firebird engine when it opens.
TEST(DataConnection, TellsAnEngineInThisProcessFromAServer)
{
    const struct {
        const char* driver;
        const char* server;
        const char* protocol;
        bool enProces;
    } casos[] = {
        {"FB", "", "", true},
        {"FB", "/24165", "", true},
        {"FB", " / 24165", "", true},
        {"FB", "127.0.0.1/24165", "", false},
        {"FB", "dades", "TCPIP", false},
        {"FB", "dades", "Local", true},
        {"SQLite", "", "", true},
        {"MySQL", "", "", false},
        {"MariaDB", "127.0.0.1", "", false},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.driver) + " " + k.server + " " + k.protocol);
        Connection c;
        c.Params() << QStringLiteral("DriverID=") + QLatin1String(k.driver) << QStringLiteral("Server=") + QLatin1String(k.server);
        // The entry is added only when the case names a protocol, so the other cases are judged
        // with no Protocol parameter at all.
        if (*k.protocol)
            c.SetParam(QStringLiteral("Protocol"), QLatin1String(k.protocol));
        EXPECT_EQ(c.InProcess(), k.enProces);
    }
}

// The parameters ask for TCP and give a port, but no host. The missing host wins: the database is
// created in the temporary folder by the engine in this process, and the port plays no part.
TEST(DataConnection, TakesAServerWithoutHostAsTheEmbeddedEngine)
{
    QTemporaryDir dir;
    Connection c;
    SetParams(c, Target::Embedded, dir.filePath(QStringLiteral("e.fdb")));
    c.SetParam(QStringLiteral("Server"), QStringLiteral("/24165"));
    c.SetParam(QStringLiteral("Protocol"), QStringLiteral("TCPIP"));
    ASSERT_TRUE(c.CreateDatabase()) << Err(c.LastError());
    EXPECT_TRUE(c.DropDatabase());
}

TEST_P(DataFirebird, ClassifiesAMissingDatabase)
{
    Connection c;
    // The path lies in the folder that exists, and only the file is missing. Open must not create
    // it; it reports the error as a missing database and keeps the engine's own number.
    SetParams(c, GetParam(), fDir.filePath(QStringLiteral("none.fdb")));
    EXPECT_FALSE(c.Open());
    EXPECT_TRUE(c.LastError().isDatabaseMissing()) << Err(c.LastError());
    EXPECT_EQ(c.LastError().engineCode, 335544344);
}

// The embedded engine does not check passwords: these need the server.
TEST_P(DataFirebirdServer, ClassifiesWrongPasswordAndUnreachablePort)
{
    Connection wrong;
    Second(wrong);
    // Changed after Second has filled in working parameters, so the password is the one thing
    // wrong and the refusal cannot come from anything else.
    wrong.SetParam(QStringLiteral("Password"), QStringLiteral("not-the-password"));
    EXPECT_FALSE(wrong.Open());
    EXPECT_TRUE(wrong.LastError().isLoginRefused()) << Err(wrong.LastError());
    EXPECT_EQ(wrong.LastError().engineCode, 335544472);

    Connection nowhere;
    Second(nowhere);
    // The login and the database stay right and only the address changes. The network code is
    // asked for with hasCode and not compared with engineCode, which leaves open which code the
    // error puts there.
    nowhere.SetParam(QStringLiteral("Server"), QStringLiteral("127.0.0.1/1"));
    EXPECT_FALSE(nowhere.Open());
    EXPECT_TRUE(nowhere.LastError().isUnreachable()) << Err(nowhere.LastError());
    EXPECT_TRUE(nowhere.LastError().hasCode(335544721)) << Err(nowhere.LastError());
}

// ------------------------------------------------------------------ values

struct TypesRow {
    int id;
    // In the order of the columns after ID. An invalid QVariant stands for NULL, and the reading
    // loop takes a null s as the mark of the row that is NULL in all of these columns.
    QVariant s, i, b, m4, m2, n0, d, v, c, f, h, ts, memo, bin, l;
};

QByteArray MegabyteBlob()
{
    // The 17 bytes over one mebibyte make the size 1048593, an odd number, so a blob moved in
    // even-sized pieces ends with a short one. The memory starts uninitialized and the loop writes
    // all of it before it is used.
    QByteArray b(1024 * 1024 + 17, Qt::Uninitialized);
    // The first term alone would repeat after 256 bytes. The slower k / 7 shifts the pattern from
    // block to block, so a piece that is lost, doubled or out of place changes the comparison; at
    // k = 7 the value is 917 + 1 = 918, stored as 150.
    for (qsizetype k = 0; k < b.size(); ++k)
        b[k] = char((k * 131 + k / 7) & 0xFF);
    return b;
}

// What a thread has made permanent: a committed write counts once, whether committed by
// auto-commit, by its transaction or retaining; reads, rolled back writes and a failed statement
// do not count.
TEST_P(DataDb, CountsOnlyTheWritesThatWereCommitted)
{
    Exec(QStringLiteral("CREATE TABLE ESCRITS (N INTEGER)"));
    // One step and how far the thread's count must move for it. The assertions inside a step
    // return from its lambda, and the test goes on to compare the count.
    struct Cas {
        const char* nom;
        std::function<void()> pas;
        qint64 compta;
    };
    const Cas casos[] = {
        {"a read", [&] { Scalar(db, QStringLiteral("SELECT COUNT(*) FROM ESCRITS")); }, 0},
        {"an insert with auto-commit", [&] { Exec(QStringLiteral("INSERT INTO ESCRITS (N) VALUES (1)")); }, 1},
        {"two inserts in one transaction",
         [&] {
             // Two inserts and one commit count as one: the commit is what adds to the count, not
             // the statements inside it.
             Transaction t(db);
             ASSERT_TRUE(t.Start());
             ASSERT_TRUE(db.ExecSQL(QStringLiteral("INSERT INTO ESCRITS (N) VALUES (2)"), {}, &t));
             ASSERT_TRUE(db.ExecSQL(QStringLiteral("INSERT INTO ESCRITS (N) VALUES (3)"), {}, &t));
             ASSERT_TRUE(t.Commit());
         },
         1},
        {"an insert rolled back",
         [&] {
             Transaction t(db);
             ASSERT_TRUE(t.Start());
             ASSERT_TRUE(db.ExecSQL(QStringLiteral("INSERT INTO ESCRITS (N) VALUES (4)"), {}, &t));
             ASSERT_TRUE(t.Rollback());
             // An empty transaction is committed on the same object straight after the rollback.
             // Its commit must add nothing, which shows that the rolled-back insert was forgotten
             // and is not credited to the next commit.
             ASSERT_TRUE(t.Start());
             ASSERT_TRUE(t.Commit());
         },
         0},
        {"a failed statement", [&] { EXPECT_FALSE(db.ExecSQL(QStringLiteral("INSERT INTO NO_EXISTE (N) VALUES (5)"))); }, 0},
    };
    for (const Cas& cas : casos) {
        // The count keeps growing for as long as the thread runs and already holds earlier work
        // such as the table made above, so a step is measured by the difference.
        const qint64 abans = CommittedWrites();
        cas.pas();
        EXPECT_EQ(CommittedWrites() - abans, cas.compta) << cas.nom;
    }
}

TEST_P(DataDb, RoundTripsEveryTypeWithEdgeValues)
{
    Exec(QString::fromLatin1(mysql() ? kTypesTableMySQL : kTypesTable));
    // Money counts ten-thousandths in 64 bits, so its largest value is 922337203685477.5807,
    // nineteen digits. That is why the MySQL table has DECIMAL(19,4). Firebird keeps NUMERIC(18,4)
    // as a 64-bit integer and holds the whole range although it declares eighteen digits.
    const Money maxMoney = Money::fromUnits(std::numeric_limits<qint64>::max());
    const Money minMoney = Money::fromUnits(std::numeric_limits<qint64>::min());
    const QString accents = QStringLiteral("Ñandú, pingüino y café: ÁÉÍÓÚ áéíóú ñÑ üÜ çÇ ºª ¿¡");
    const QByteArray blob = MegabyteBlob();
    // Row 1 and row 2 hold the ends of the ranges, row 2 also empty text and an empty blob, which
    // must not turn into NULL. Row 3 is NULL in all columns but its key. Row 4 has zeros, outer
    // blanks, a zero byte inside a blob and a timestamp before 17 November 1858, the day Firebird
    // counts its dates from.
    const QList<TypesRow> rows = {
        {1, QVariant(short(-32768)), QVariant(std::numeric_limits<int>::min()), QVariant(qint64(1) << 40),
         QVariant::fromValue(maxMoney), QVariant::fromValue(Money::fromUnits(-12345)), QVariant(qint64(999999999999)),
         QVariant(-1.5e-300), accents, QStringLiteral("abc"), QDate(2024, 2, 29), QTime(23, 59, 59, 999),
         QDateTime(QDate(2019, 12, 31), QTime(23, 59, 59, 998)), accents.repeated(500), blob, true},
        {2, QVariant(short(32767)), QVariant(std::numeric_limits<int>::max()),
         QVariant(std::numeric_limits<qint64>::max()), QVariant::fromValue(minMoney),
         QVariant::fromValue(Money::fromUnits(-50)), QVariant(qint64(-999999999999)), QVariant(0.1),
         QString(), QStringLiteral("ñ"), QDate(1, 1, 1), QTime(0, 0), QDateTime(QDate(9999, 12, 31), QTime(0, 0, 1)),
         QString(), QByteArray(), false},
        {3, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
         QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {4, QVariant(short(0)), QVariant(0), QVariant(std::numeric_limits<qint64>::min()),
         QVariant::fromValue(Money::fromUnits(-5)), QVariant::fromValue(Money::fromUnits(-1234567890123450)),
         QVariant(qint64(0)), QVariant(1e300), QStringLiteral("  trailing  "), QStringLiteral("0123456789"),
         QDate(1858, 11, 17), QTime(12, 0, 0, 1), QDateTime(QDate(1858, 11, 16), QTime(1, 2, 3, 4)),
         QStringLiteral("x"), QByteArray("\0\1\2", 3), true},
    };
    Query ins(db, QString::fromLatin1(kInsertTipos));
    ASSERT_TRUE(ins.Prepare()) << Err(ins.LastError());
    for (const TypesRow& r : rows) {
        const QVariantList values = {r.id, r.s, r.i, r.b, r.m4, r.m2, r.n0, r.d, r.v, r.c, r.f, r.h, r.ts, r.memo, r.bin, r.l};
        const QStringList names = ins.ParamNames();
        ASSERT_EQ(names.size(), values.size());
        // Pairs the names with the values by index, which works because ParamNames lists them by
        // first appearance and the insert names its columns in TypesRow order. The statement was
        // prepared once before the loop and runs again with new values for the later rows.
        for (int k = 0; k < names.size(); ++k)
            ASSERT_TRUE(ins.SetParam(names[k], values[k])) << Err(ins.LastError());
        ASSERT_TRUE(ins.Exec()) << "row " << r.id << ": " << Err(ins.LastError());
        EXPECT_EQ(ins.RowsAffected(), 1);
    }

    Query q(db, QStringLiteral("SELECT * FROM TIPOS ORDER BY ID"));
    ASSERT_TRUE(q.Open()) << Err(q.LastError());
    ASSERT_EQ(q.FieldCount(), 16);
    // Asked for in lower case to show that field names match in any case.
    EXPECT_EQ(q.FieldIndex(QStringLiteral("m4")), 4);
    EXPECT_EQ(q.Field(4).type, FieldType::Numeric);
    EXPECT_EQ(q.Field(4).scale, 4);
    EXPECT_EQ(q.Field(5).scale, 2);
    EXPECT_EQ(q.Field(8).type, FieldType::VarChar);
    EXPECT_EQ(q.Field(8).length, 80);
    EXPECT_EQ(q.Field(13).type, FieldType::TextBlob);
    EXPECT_EQ(q.Field(14).type, FieldType::BinaryBlob);
    if (firebird()) {
        EXPECT_EQ(q.Field(4).sqlType, "NUMERIC(18,4)");
        EXPECT_EQ(q.Field(9).sqlType, "CHAR(10)");
    }
    for (const TypesRow& r : rows) {
        ASSERT_FALSE(q.Eof()) << "row " << r.id;
        SCOPED_TRACE(r.id);
        EXPECT_EQ(q.Value(QStringLiteral("ID")), QVariant(r.id));
        if (r.s.isNull()) {
            // Starts at 1 because the key of the NULL row is not null. Value and IsNull are both
            // asked, since a caller may rely on either.
            for (int k = 1; k < q.FieldCount(); ++k) {
                EXPECT_TRUE(q.Value(k).isNull()) << k;
                EXPECT_TRUE(q.IsNull(k)) << k;
            }
            // This branch leaves the loop body early, so it has to move to the next row itself;
            // otherwise the next pass would compare row 4 with the NULL row.
            q.Next();
            continue;
        }
        // A SMALLINT arrives as an int, although the row was written with a short. Callers that
        // look at the type of the variant depend on this.
        EXPECT_EQ(q.Value(QStringLiteral("S")).typeId(), QMetaType::Int);
        EXPECT_EQ(q.Value(QStringLiteral("S")).toInt(), r.s.toInt());
        EXPECT_EQ(q.Value(QStringLiteral("I")), QVariant(r.i.toInt()));
        EXPECT_EQ(q.Value(QStringLiteral("B")), QVariant(r.b.toLongLong()));
        EXPECT_EQ(q.Value(QStringLiteral("M4")).value<Money>(), r.m4.value<Money>());
        EXPECT_EQ(q.Value(QStringLiteral("M4")).typeId(), qMetaTypeId<Money>());
        // NUMERIC(15,2) keeps cents: halves round away from zero on the way in.
        const qint64 units = r.m2.value<Money>().units();
        // C++ division cuts toward zero and the remainder takes the sign of the number, so both
        // signs are tested. Units of -12345 give -123 cents with -45 left over and stay at -123;
        // units of -50 give 0 with -50 left over and become -1, that is -0.01.
        const qint64 cents = units / 100 + (units % 100 <= -50 ? -1 : units % 100 >= 50 ? 1 : 0);
        // SQLite does not enforce the scale of a declared column, so there the amount comes back
        // with all the decimals it was written with.
        if (shared())
            EXPECT_EQ(q.Value(QStringLiteral("M2")).value<Money>(), Money::fromUnits(cents * 100));
        else
            EXPECT_EQ(q.Value(QStringLiteral("M2")).value<Money>(), r.m2.value<Money>());
        EXPECT_EQ(q.Value(QStringLiteral("N0")), QVariant(r.n0.toLongLong()));
        EXPECT_EQ(q.Value(QStringLiteral("D")).typeId(), QMetaType::Double);
        EXPECT_EQ(q.Value(QStringLiteral("D")).toDouble(), r.d.toDouble());
        EXPECT_EQ(q.Value(QStringLiteral("V")), QVariant(r.v.toString()));
        const QString c = r.c.toString();
        // CHAR comes padded to its length from Firebird and MySQL alike; SQLite keeps it as stored.
        EXPECT_EQ(q.Value(QStringLiteral("C")).toString(), GetParam() == Target::SQLite ? c : c.leftJustified(10));
        EXPECT_EQ(q.Value(QStringLiteral("F")), QVariant(r.f.toDate()));
        EXPECT_EQ(q.Value(QStringLiteral("H")), QVariant(r.h.toTime()));
        // The date and the time are compared apart, as wall-clock parts, because comparing two
        // QDateTime values compares instants and would bring their time zones into it.
        const QDateTime ts = q.Value(QStringLiteral("TS")).toDateTime();
        EXPECT_EQ(ts.date(), r.ts.toDateTime().date());
        EXPECT_EQ(ts.time(), r.ts.toDateTime().time());
        EXPECT_EQ(q.Value(QStringLiteral("MEMO")), QVariant(r.memo.toString()));
        EXPECT_EQ(q.Value(QStringLiteral("BIN")).toByteArray(), r.bin.toByteArray());
        EXPECT_EQ(q.Value(QStringLiteral("BIN")).typeId(), QMetaType::QByteArray);
        EXPECT_EQ(q.Value(QStringLiteral("L")), QVariant(r.l.toBool()));
        q.Next();
    }
    EXPECT_TRUE(q.Eof());
    // Moving past the end returns false with no error set, which is how a caller tells the end of
    // the rows from a read that failed.
    EXPECT_FALSE(q.Next());
    EXPECT_FALSE(q.LastError().isError()) << Err(q.LastError());
}

// Sets the process's time zone for the life of the object.
class ZonaHoraria {
public:
    // Saves whether TZ was set as well as its value, since qgetenv returns an empty array both for
    // an unset variable and for an empty one. The zone belongs to the whole process, so other
    // threads see the change too.
    explicit ZonaHoraria(const char* zone) : fOld(qgetenv("TZ")), fHad(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // The C library keeps the zone it has read; without this call local-time functions could
        // go on with the old one. The destructor calls it for the same reason after it has put the
        // variable back.
        tzset();
    }
    ~ZonaHoraria()
    {
        // A variable that did not exist before is removed again and not left behind empty, because
        // an empty TZ has a meaning of its own.
        if (fHad)
            qputenv("TZ", fOld);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray fOld;
    bool fHad;
};

// A timestamp is a wall-clock value: a time inside the spring daylight-saving gap (no instant
// of local time has it) and both readings of the autumn hour are kept as written, whether bound
// as parameters or written as literals.
TEST_P(DataDb, KeepsWallClockTimestampsAcrossDaylightSavingChanges)
{
    ZonaHoraria madrid("Europe/Madrid");
    Exec(QStringLiteral("CREATE TABLE MOMENTS (ID INTEGER NOT NULL PRIMARY KEY, TS %1)")
             .arg(mysql() ? QStringLiteral("DATETIME(3)") : QStringLiteral("TIMESTAMP")));
    // In Madrid the clocks jump from 2:00 to 3:00 on 29 March 2026, so the first two times do not
    // exist there, and on 25 October 2:30 comes twice. The last value is the final millisecond
    // before the jump. A trip through an instant of local time could move the first two by an
    // hour.
    const QDateTime moments[] = {
        QDateTime(QDate(2026, 3, 29), QTime(2, 30)),
        QDateTime(QDate(2026, 3, 29), QTime(2, 0, 0, 1)),
        QDateTime(QDate(2026, 10, 25), QTime(2, 30)),
        QDateTime(QDate(2026, 3, 29), QTime(1, 59, 59, 999)),
    };
    Query ins(db, QStringLiteral("INSERT INTO MOMENTS (ID, TS) VALUES (:ID, :TS)"));
    int id = 0;
    for (const QDateTime& m : moments) {
        ins.SetParam(QStringLiteral("ID"), ++id);
        ins.SetParam(QStringLiteral("TS"), m);
        ASSERT_TRUE(ins.Exec()) << m.date().toString(Qt::ISODate).toStdString() << ": " << Err(ins.LastError());
    }
    Exec(QStringLiteral("INSERT INTO MOMENTS (ID, TS) VALUES (10, '2026-03-29 02:30:00')"));

    Query q(db, QStringLiteral("SELECT ID, TS FROM MOMENTS ORDER BY ID"));
    ASSERT_TRUE(q.Open()) << Err(q.LastError());
    for (const QDateTime& m : moments) {
        ASSERT_FALSE(q.Eof());
        // Date and time are compared as written, with a separate check that the value is valid,
        // since a QDateTime held as local time inside the gap could be shifted or invalid. The row
        // number is printed because several values look alike.
        const QDateTime read = q.Value(1).toDateTime();
        EXPECT_EQ(read.date(), m.date()) << q.Value(0).toInt();
        EXPECT_EQ(read.time(), m.time()) << q.Value(0).toInt();
        EXPECT_TRUE(read.isValid()) << q.Value(0).toInt();
        q.Next();
    }
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.Value(1).toDateTime().date(), QDate(2026, 3, 29));
    EXPECT_EQ(q.Value(1).toDateTime().time(), QTime(2, 30));

    // Read back as a parameter of a search: the row written in the gap is found by its value.
    Query cerca(db, QStringLiteral("SELECT COUNT(*) FROM MOMENTS WHERE TS = :TS"));
    cerca.SetParam(QStringLiteral("TS"), moments[0]);
    ASSERT_TRUE(cerca.Open()) << Err(cerca.LastError());
    // SQLite compares the stored texts, and the literal was written without milliseconds.
    EXPECT_EQ(cerca.Value(0).toInt(), shared() ? 2 : 1);
}

TEST_P(DataDb, BindsMoneyExactlyToEveryScale)
{
    Exec(QStringLiteral("CREATE TABLE IMPORTES (K INTEGER, N1 NUMERIC(9,1), N3 NUMERIC(18,3), N4 DECIMAL(18,4), N6 NUMERIC(18,6))"));
    // One value goes into four columns of different scale in a single statement, so the rounding
    // has to follow the column and not the parameter.
    Query ins(db, QStringLiteral("INSERT INTO IMPORTES VALUES (:K, :V, :V, :V, :V)"));
    // Zero, the smallest unit, halves at the third decimal and values just below a half of the
    // first decimal step's border, with both signs. The last one, 9999999.9999, rounds up to
    // 10000000.0 in N1 and so fills all nine digits of that column.
    const qint64 units[] = {0, 1, -1, 5, -5, 15, -15, 123456789, -123456789, 4999, -4999, 99999999999};
    int k = 0;
    for (qint64 u : units) {
        ins.SetParam(QStringLiteral("K"), ++k);
        ins.SetParam(QStringLiteral("V"), QVariant::fromValue(Money::fromUnits(u)));
        ASSERT_TRUE(ins.Exec()) << u << ": " << Err(ins.LastError());
    }
    Query q(db, QStringLiteral("SELECT N1, N3, N4, N6 FROM IMPORTES ORDER BY K"));
    ASSERT_TRUE(q.Open()) << Err(q.LastError());
    // Rounds halves away from zero to a multiple of step. With a step of 10, 15 gives 1 with 5
    // left over and becomes 20, and -15 becomes -20; with a step of 1000, 4999 gives 4 with 999
    // left over and becomes 5000. A Money unit is 0.0001, so a step of 1000 is one decimal and 10
    // is three.
    auto rounded = [](qint64 u, qint64 step) {
        qint64 r = u / step, rest = u % step;
        if (rest * 2 >= step) ++r;
        if (rest * 2 <= -step) --r;
        return r * step;
    };
    for (qint64 u : units) {
        ASSERT_FALSE(q.Eof());
        // SQLite does not round to the declared scale, so the rounded columns are checked on the
        // server engines only. N4 has the scale of Money itself and must match on all of them.
        if (shared()) {
            EXPECT_EQ(q.Value(0).value<Money>().units(), rounded(u, 1000)) << u;
            EXPECT_EQ(q.Value(1).value<Money>().units(), rounded(u, 10)) << u;
            EXPECT_EQ(q.Value(3).typeId(), QMetaType::Double) << "scale above 4 reads as double";
        }
        EXPECT_EQ(q.Value(2).value<Money>().units(), u);
        q.Next();
    }
}

// Every integer type a parameter may come in binds as the same whole number, the unsigned
// 64-bit ones included while a signed column can hold them.
TEST_P(DataDb, BindsEveryKindOfWholeNumber)
{
    Exec(QStringLiteral("CREATE TABLE ENTEROS (K INTEGER, B BIGINT)"));
    // Each case would show a wrong conversion by its value: 65535 read as a signed short or
    // 4294967295 as a signed int would be -1, and 200 as a signed char would be -56. The long
    // types stand beside qint64 because QVariant gives them type ids of their own. The shift of 1L
    // by 40 needs a 64-bit long.
    const struct {
        QVariant valor;
        qint64 esperat;
    } casos[] = {
        {QVariant::fromValue<short>(-32768), -32768},
        {QVariant::fromValue<ushort>(65535), 65535},
        {QVariant::fromValue<int>(std::numeric_limits<int>::min()), std::numeric_limits<int>::min()},
        {QVariant::fromValue<uint>(4294967295u), 4294967295LL},
        {QVariant::fromValue<long>(-(1L << 40)), -(1LL << 40)},
        {QVariant::fromValue<unsigned long>(1UL << 50), 1LL << 50},
        {QVariant::fromValue<qint64>(std::numeric_limits<qint64>::max()), std::numeric_limits<qint64>::max()},
        {QVariant::fromValue<quint64>(quint64(std::numeric_limits<qint64>::max())), std::numeric_limits<qint64>::max()},
        {QVariant::fromValue<signed char>(-7), -7},
        {QVariant::fromValue<uchar>(200), 200},
    };
    Query ins(db, QStringLiteral("INSERT INTO ENTEROS VALUES (:K, :B)"));
    int k = 0;
    for (const auto& cas : casos) {
        ins.SetParam(QStringLiteral("K"), ++k);
        ins.SetParam(QStringLiteral("B"), cas.valor);
        ASSERT_TRUE(ins.Exec()) << cas.valor.typeName() << ": " << Err(ins.LastError());
    }
    Query q(db, QStringLiteral("SELECT B FROM ENTEROS ORDER BY K"));
    ASSERT_TRUE(q.Open()) << Err(q.LastError());
    for (const auto& cas : casos) {
        ASSERT_FALSE(q.Eof());
        EXPECT_EQ(q.Value(0).toLongLong(), cas.esperat) << cas.valor.typeName();
        q.Next();
    }
}

TEST_P(DataFirebird, RefusesValuesTheColumnCannotTake)
{
    Exec(QStringLiteral("CREATE TABLE R (S SMALLINT, V VARCHAR(3), N NUMERIC(9,2), F DATE)"));
    // One reason to refuse for each case: 40000 is above 32767, "abcd" is longer than three
    // characters, "12x" is no number, 2 to the 40th does not fit NUMERIC(9,2), and the last text
    // is no date in year-month-day order.
    struct Case {
        const char* column;
        QVariant value;
    } cases[] = {
        {"S", QVariant(40000)}, {"V", QStringLiteral("abcd")}, {"N", QStringLiteral("12x")},
        {"N", QVariant(qint64(1) << 40)}, {"F", QStringLiteral("31/12/2019")},
    };
    for (const Case& c : cases) {
        Query q(db, QStringLiteral("INSERT INTO R (%1) VALUES (:X)").arg(QLatin1String(c.column)));
        q.SetParam(QStringLiteral("X"), c.value);
        EXPECT_FALSE(q.Exec()) << c.column;
        EXPECT_TRUE(q.LastError().isError()) << c.column;
        EXPECT_FALSE(q.LastError().message.isEmpty());
    }
    // The refusals must leave nothing behind, such as a row with a shortened text or a value cut
    // to fit.
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM R")).toInt(), 0);
}

// The ISO8859_1 connection carries the program's code page, Windows-1252: the euro sign and
// typographic quotes are kept (in the codes ISO8859_1 leaves to control characters); a character
// outside it is refused, named, with nothing sent.
TEST_P(DataFirebird, KeepsWindows1252OnIso88591RefusesWhatItCannotHoldAndCarriesAnythingOnUtf8)
{
    // V takes the default character set of the database, ISO8859_1, while U and C are declared
    // UTF8, so one row can hold text that V alone could not.
    Exec(QStringLiteral("CREATE TABLE T (V VARCHAR(10), U VARCHAR(10) CHARACTER SET UTF8, C CHAR(3) CHARACTER SET UTF8)"));
    Query q(db, QStringLiteral("INSERT INTO T (V) VALUES (:V)"));
    q.SetParam(QStringLiteral("V"), QStringLiteral("10 Ω"));
    EXPECT_FALSE(q.Exec());
    EXPECT_TRUE(q.LastError().message.contains(QStringLiteral("Ω"))) << Err(q.LastError());
    // The same rule for a character inside the SQL text: it is refused there too, and not just
    // when it comes as a parameter.
    EXPECT_FALSE(db.ExecSQL(QStringLiteral("INSERT INTO T (V) VALUES ('Ω')")));
    // The same query object is used again after its refused execution; a new value is enough and
    // it does not have to be made anew.
    q.SetParam(QStringLiteral("V"), QStringLiteral("10 € “x”"));
    ASSERT_TRUE(q.Exec()) << Err(q.LastError());
    ASSERT_TRUE(db.ExecSQL(QStringLiteral("INSERT INTO T (V) VALUES ('‘€’ —')"))) << Err(db.LastError());
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT V FROM T WHERE V LIKE '10%'")).toString(), "10 € “x”");
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM T WHERE V = '‘€’ —'")).toInt(), 1);
    // The table is emptied so that the reads below, which have no WHERE, find the one row written
    // through the UTF8 connection.
    ASSERT_TRUE(db.ExecSQL(QStringLiteral("DELETE FROM T"))) << Err(db.LastError());

    Connection utf;
    Second(utf, QStringLiteral("UTF8"));
    ASSERT_TRUE(utf.Open()) << Err(utf.LastError());
    Query w(utf, QStringLiteral("INSERT INTO T (V, U, C) VALUES (:V, :U, :C)"));
    w.SetParam(QStringLiteral("V"), QStringLiteral("año ñú"));
    w.SetParam(QStringLiteral("U"), QStringLiteral("10 € ñ"));
    w.SetParam(QStringLiteral("C"), QStringLiteral("€"));
    ASSERT_TRUE(w.Exec()) << Err(w.LastError());
    Query r(utf, QStringLiteral("SELECT V, U, C FROM T"));
    ASSERT_TRUE(r.Open()) << Err(r.LastError());
    EXPECT_EQ(r.Value(0).toString(), "año ñú");
    EXPECT_EQ(r.Value(1).toString(), "10 € ñ");
    // Two blanks follow the euro sign: the value is padded to three characters. UTF8 columns
    // reserve several bytes for a character, and padding by bytes would give a longer text.
    EXPECT_EQ(r.Value(2).toString(), "€  ") << "CHAR keeps its declared length in characters";
    r.Close();
    // The ISO8859_1 connection reads the accents written through UTF8.
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT V FROM T")).toString(), "año ñú");
    // A character the column's set cannot hold is the server's error, not a silent change.
    Query bad(utf, QStringLiteral("INSERT INTO T (V) VALUES (:V)"));
    bad.SetParam(QStringLiteral("V"), QStringLiteral("€"));
    EXPECT_FALSE(bad.Exec());
}

TEST_P(DataFirebird, TextBlobsFollowTheConnectionCharacterSet)
{
    Exec(QStringLiteral("CREATE TABLE M (ID INTEGER, L BLOB SUB_TYPE TEXT, U BLOB SUB_TYPE TEXT CHARACTER SET UTF8)"));
    Connection utf;
    Second(utf, QStringLiteral("UTF8"));
    ASSERT_TRUE(utf.Open()) << Err(utf.LastError());
    ASSERT_TRUE(utf.ExecSQL(QStringLiteral("INSERT INTO M VALUES (1, :L, :U)"),
                            {{QStringLiteral("L"), QStringLiteral("piñón")}, {QStringLiteral("U"), QStringLiteral("1 € ñ")}}))
        << Err(utf.LastError());
    Query r(utf, QStringLiteral("SELECT L, U FROM M"));
    ASSERT_TRUE(r.Open()) << Err(r.LastError());
    EXPECT_EQ(r.Value(0).toString(), "piñón");
    EXPECT_EQ(r.Value(1).toString(), "1 € ñ");
    r.Close();
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT L FROM M")).toString(), "piñón");
    // The column L has the database's single-byte character set, so "piñón" must be stored as five
    // characters. Its UTF-8 form has seven bytes, and had those been stored untranslated the
    // length would read 7.
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT CHAR_LENGTH(L) FROM M")).toInt(), 5);
}

// The table of a memo and a description as the program's tables make them: the memo a binary
// blob, the description CHAR with the Spanish collation on Firebird and VARCHAR on MySQL.
QString TaulaTextos(Target t)
{
    // The description holds 40 characters in all three forms, and the tests cut their texts to
    // that. The memo is binary in all three, so the engine does not convert it and the text
    // encoding is up to the layer.
    switch (t) {
    case Target::Embedded:
    case Target::Server:
        return QStringLiteral("CREATE TABLE TX (ID INTEGER NOT NULL PRIMARY KEY, D CHAR(40) COLLATE ES_ES_CI_AI, "
                              "M BLOB SUB_TYPE BINARY SEGMENT SIZE 20)");
    case Target::MySQL:
        return QStringLiteral("CREATE TABLE TX (ID INT NOT NULL PRIMARY KEY, D VARCHAR(40), M LONGBLOB) "
                              "ENGINE = INNODB CHARACTER SET utf8mb4 COLLATE utf8mb4_spanish_ci");
    default: return QStringLiteral("CREATE TABLE TX (ID INTEGER PRIMARY KEY, D VARCHAR(40), M BLOB)");
    }
}

// A description as callers compare it: without the blanks a fixed-width column pads it with.
QString SenseBlancsFinals(QString text)
{
    // Works on its own copy of the text. It cannot tell padding from blanks that were written, so
    // the descriptions compared through it must not end in a blank.
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

// Each text written through a memo and a description comes back as it was written, character for
// character; a memo saved again from what was read, three times over, is still the same text.
TEST_P(DataDb, TextsComeBackAsWrittenThroughMemosAndDescriptions)
{
    Exec(TaulaTextos(GetParam()));
    // Grown line by line until it has at least 32768 characters. The line number makes the lines
    // differ, so a piece lost or read twice changes the result, and the accents fall at shifting
    // places against any block size.
    QString llarg;
    for (int i = 0; llarg.size() < 32 * 1024; ++i)
        llarg += QStringLiteral("Línea %1: café ñandú, 12,50 €, “así” ‘dice’ — fin\r\n").arg(i);
    const QString textos[] = {
        QStringLiteral("Café ñandú"),
        QStringLiteral("€ 12,50"),
        QStringLiteral("“typographic” ‘quotes’"),
        QStringLiteral("Ça, Ñ, ü, « » — … • ™ Š Ž œ Ÿ"),
        QStringLiteral("plain ASCII"),
        llarg,
    };
    int id = 0;
    for (const QString& text : textos) {
        ++id;
        SCOPED_TRACE(text.left(40).toStdString());
        // Cut to the width of the column D, since a longer text would be refused or shortened.
        const QString descripcio = text.left(40);
        ASSERT_TRUE(db.ExecSQL(QStringLiteral("INSERT INTO TX (ID, D, M) VALUES (:I, :D, :M)"),
                               {{QStringLiteral("I"), id}, {QStringLiteral("D"), descripcio}, {QStringLiteral("M"), text}}))
            << Err(db.LastError());
        // Each pass writes back what it has just read, so a conversion that alters the text a
        // little would show on the next pass. The last save is not read again.
        for (int vegada = 0; vegada < 3; ++vegada) {
            Query r(db, QStringLiteral("SELECT D, M FROM TX WHERE ID = :I"));
            r.SetParam(QStringLiteral("I"), id);
            ASSERT_TRUE(r.Open()) << Err(r.LastError());
            ASSERT_FALSE(r.Eof());
            const QString llegida = SenseBlancsFinals(r.Value(0).toString());
            // The memo column is binary, and MemoText is the step that turns what was read from it
            // back into text.
            const QString memo = MemoText(r.Value(1));
            r.Close();
            EXPECT_EQ(llegida, descripcio) << "read " << vegada;
            EXPECT_EQ(memo, text) << "read " << vegada;
            // Saved again from what the reader shows.
            ASSERT_TRUE(db.ExecSQL(QStringLiteral("UPDATE TX SET D = :D, M = :M WHERE ID = :I"),
                                   {{QStringLiteral("I"), id}, {QStringLiteral("D"), llegida}, {QStringLiteral("M"), memo}}))
                << Err(db.LastError());
        }
    }
}

// Memos written as bytes by the earlier writers read as they were meant: single-byte text
// (Windows-1252, the program's code page) and UTF-8 alike.
TEST_P(DataDb, MemosWrittenAsBytesByEarlierWritersReadAsTheirText)
{
    Exec(TaulaTextos(GetParam()));
    // The first two cases are not valid UTF-8 and must be read as Windows-1252, where byte 0x80 is
    // the euro sign; the third is valid UTF-8 and must be read as that. The first literal is split
    // in two because the "a" after \xf1 is a hex digit and would be taken into the escape.
    const struct {
        QByteArray bytes;
        QString text;
    } casos[] = {
        {QByteArray("Caf\xe9 \xf1" "and\xfa"), QStringLiteral("Café ñandú")},
        {QByteArray("\x80 12,50 \x93x\x94"), QStringLiteral("€ 12,50 “x”")},
        {QStringLiteral("Café ñandú € “x”").toUtf8(), QStringLiteral("Café ñandú € “x”")},
        {QByteArray("ASCII"), QStringLiteral("ASCII")},
        {QByteArray(), QString()},
    };
    int id = 0;
    for (const auto& c : casos) {
        ++id;
        ASSERT_TRUE(db.ExecSQL(QStringLiteral("INSERT INTO TX (ID, M) VALUES (:I, :M)"),
                               {{QStringLiteral("I"), id}, {QStringLiteral("M"), c.bytes}}))
            << Err(db.LastError());
        EXPECT_EQ(MemoText(Scalar(db, QStringLiteral("SELECT M FROM TX WHERE ID = %1").arg(id))), c.text) << id;
    }
    // A NULL memo reads as empty text, so callers need no test of their own for it. QString
    // compares null and empty as equal, and either would pass here.
    EXPECT_EQ(MemoText(QVariant()), QString());
}

// What an earlier reader showed of a memo's bytes, saved again as UTF-8: Latin-1 (bytes 0x80-0x9F
// as control characters) or Windows-1252 (as "€", "“" and the like).
QByteArray SavedOverLatin1(const QByteArray& bytes) { return QString::fromLatin1(bytes).toUtf8(); }
// Produces one layer of damage: "é" is the bytes C3 A9 in UTF-8, read as single bytes they are
// "Ã©", and saved as UTF-8 again they become C3 83 C2 A9. Calling it on its own result adds
// another layer.
QByteArray SavedOver1252(const QByteArray& bytes) { return TextDeCp1252(bytes.constData(), bytes.size()).toUtf8(); }

// The repair of mis-read memos: every layer undone, and only a text that reads wholly as a mis-read.
TEST(DataMemos, MisreadLayersAreUndoneOnlyWhereTheWholeTextIsOne)
{
    const QByteArray cafe = QStringLiteral("Café ñandú").toUtf8();
    const QByteArray euro = QStringLiteral("€ 12,50 “así” — Ñ").toUtf8();
    QByteArray llarg;
    for (int i = 0; llarg.size() < 32 * 1024; ++i)
        llarg += QStringLiteral("Línea %1: café ñandú, 12,50 €, “así” ‘dice’ — fin\r\n").arg(i).toUtf8();
    // An empty reparat means that the text must be left alone. "SÃO PAULO" is kept because "Ã"
    // would stand for byte C3 and the "O" after it cannot continue a UTF-8 character. The text
    // with both "CafÃ©" and "Café" is kept because undoing it would break the right accents.
    const struct {
        const char* nom;
        QByteArray guardat;
        std::optional<QByteArray> reparat;
    } casos[] = {
        {"once over Latin-1", SavedOverLatin1(cafe), cafe},
        {"twice over Latin-1", SavedOverLatin1(SavedOverLatin1(cafe)), cafe},
        {"three times, mixed readers", SavedOver1252(SavedOverLatin1(SavedOverLatin1(euro))), euro},
        {"control characters of a Latin-1 reading", SavedOverLatin1(euro), euro},
        {"once over 1252", SavedOver1252(euro), euro},
        {"32 KB saved twice", SavedOverLatin1(SavedOver1252(llarg)), llarg},
        // Never touched: right UTF-8, single-byte rows, texts with a real "Ã", binary memos.
        {"right UTF-8", cafe, std::nullopt},
        {"right UTF-8 with the euro", euro, std::nullopt},
        {"ASCII", QByteArray("plain ASCII"), std::nullopt},
        {"single-byte", QByteArray("Caf\xe9 \x80 12"), std::nullopt},
        {"a real \"Ã\" before a letter", QStringLiteral("SÃO PAULO").toUtf8(), std::nullopt},
        {"a real \"Ã©\" beside other accents", QStringLiteral("Se veía «CafÃ©» en vez de «Café»").toUtf8(), std::nullopt},
        {"beyond the code page", QStringLiteral("Ω Ã©").toUtf8(), std::nullopt},
        {"a picture", QByteArray::fromHex("89504e470d0a1a0a0000000d49484452c3a9"), std::nullopt},
        {"a mis-read that is no text", SavedOverLatin1(QByteArray("a\x01\xc3\xa9")), std::nullopt},
        // A text of ASCII and such pairs alone is, byte for byte, a mis-read "é", and is taken as one.
        {"only a pair", QStringLiteral("Ã©").toUtf8(), QStringLiteral("é").toUtf8()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        // One call undoes the layers together: the case saved three times must come back right
        // from a single call, whichever reading made each layer.
        const std::optional<QByteArray> r = UndoMisreadUtf8(c.guardat);
        // Fatal, because the lines below look inside both optionals and may do so only when the
        // two agree on having a value.
        ASSERT_EQ(r.has_value(), c.reparat.has_value());
        if (r) {
            EXPECT_EQ(QString::fromUtf8(*r), QString::fromUtf8(*c.reparat));
            // Stable: a repaired memo is not repaired again.
            EXPECT_FALSE(UndoMisreadUtf8(*r).has_value());
        }
    }
}

// A CHAR value reaches callers in one form on Firebird and MariaDB: blank-padded to the column's
// length in characters (Firebird pads, MariaDB strips, the layer pads). SQLite, whose comparisons
// never ignore trailing blanks, gives it back as stored, so that it finds its row again.
TEST_P(DataDb, CharValuesReadBlankPaddedToTheirLengthOnFirebirdAndMariaDB)
{
    // The MySQL table names its character set and collation itself, so the padding is counted on a
    // column where the characters of the cases take from one to three bytes.
    Exec(GetParam() == Target::MySQL
             ? QStringLiteral("CREATE TABLE CH (ID INT NOT NULL PRIMARY KEY, C CHAR(10)) "
                              "ENGINE = INNODB CHARACTER SET utf8mb4 COLLATE utf8mb4_spanish_ci")
             : QStringLiteral("CREATE TABLE CH (ID INTEGER NOT NULL PRIMARY KEY, C CHAR(10))"));
    struct Cas {
        QVariant escrit;
        QVariant llegit;
    };
    // The padding counts characters: "ñandú €" has seven and gets three blanks. "ab" and "ab  "
    // read alike, as both fill up to ten, while leading blanks are kept. An empty text becomes ten
    // blanks, but NULL stays NULL.
    const Cas casos[] = {
        {QStringLiteral("ab"), QStringLiteral("ab        ")},
        {QStringLiteral("ab  "), QStringLiteral("ab        ")},
        {QStringLiteral("  ab"), QStringLiteral("  ab      ")},
        {QStringLiteral("ñandú €"), QStringLiteral("ñandú €   ")},
        {QStringLiteral("abcdefghij"), QStringLiteral("abcdefghij")},
        {QString(""), QStringLiteral("          ")},
        {QVariant(), QVariant()},
    };
    // On SQLite the expected value is the written one, with no padding added and no blanks taken
    // away.
    const bool tal = GetParam() == Target::SQLite;
    int id = 0;
    for (const Cas& cas : casos) {
        ++id;
        const Cas c = tal ? Cas{cas.escrit, cas.escrit} : cas;
        SCOPED_TRACE(c.escrit.toString().toStdString());
        ASSERT_TRUE(db.ExecSQL(QStringLiteral("INSERT INTO CH (ID, C) VALUES (:I, :C)"),
                               {{QStringLiteral("I"), id}, {QStringLiteral("C"), c.escrit}}))
            << Err(db.LastError());
        Query q(db, QStringLiteral("SELECT C FROM CH WHERE ID = :I"));
        q.SetParam(QStringLiteral("I"), id);
        ASSERT_TRUE(q.Open()) << Err(q.LastError());
        // The type and the declared length are asked of SQLite too, so they have to come from the
        // declaration there, as the stored value does not carry them.
        EXPECT_EQ(q.Field(0).type, FieldType::Char);
        EXPECT_EQ(q.Field(0).length, 10);
        EXPECT_EQ(q.Value(0), c.llegit);
        // The padded value finds its row again (the engines compare CHAR without trailing blanks).
        if (c.llegit.isValid()) {
            const QString llegit = q.Value(0).toString();
            q.Close();
            // Searches with exactly what was read. NULL is left out of this, because in SQL a
            // comparison with NULL finds no row.
            Query w(db, QStringLiteral("SELECT COUNT(*) FROM CH WHERE C = :C AND ID = :I"));
            w.SetParam(QStringLiteral("C"), llegit);
            w.SetParam(QStringLiteral("I"), id);
            ASSERT_TRUE(w.Open()) << Err(w.LastError());
            EXPECT_EQ(w.Value(0).toInt(), 1);
        }
    }
}

// ------------------------------------------------------------------ statements

TEST_P(DataDb, ParametersRepeatAndStayTextInsideLiteralsAndComments)
{
    Exec(QStringLiteral("CREATE TABLE P (A INTEGER, T VARCHAR(30))"));
    Query ins(db, QStringLiteral("INSERT INTO P (A, T) VALUES (:A, ':A -- not a parameter') /* :B */"));
    // Only the first :A is a parameter; the one in the quotes belongs to the text and :B stands in
    // a comment. The names are known before Prepare has been called.
    EXPECT_EQ(ins.ParamNames(), QStringList{"A"});
    // A name that the statement does not have is refused with an error of kind Usage and not
    // silently ignored.
    EXPECT_FALSE(ins.SetParam(QStringLiteral("B"), 1));
    EXPECT_EQ(ins.LastError().kind, ErrorKind::Usage);
    ASSERT_TRUE(ins.Prepare()) << Err(ins.LastError());
    for (int a = 1; a <= 5; ++a) {
        ins.SetParam(QStringLiteral("a"), a);
        ASSERT_TRUE(ins.Exec()) << Err(ins.LastError());
    }
    // LO stands twice in the text but once in the list, and one SetParam fills both places. With 2
    // and 4 the rows 2, 3 and 4 count; the second use asks for A = -98 and finds none.
    Query q(db, QStringLiteral("SELECT COUNT(*) AS N, MIN(T) AS T FROM P WHERE A >= :LO AND A <= :HI OR A = :LO - 100"));
    EXPECT_EQ(q.ParamNames(), (QStringList{"LO", "HI"}));
    q.SetParam(QStringLiteral("LO"), 2);
    q.SetParam(QStringLiteral("HI"), 4);
    ASSERT_TRUE(q.Open()) << Err(q.LastError());
    EXPECT_EQ(q.Value(QStringLiteral("n")).toInt(), 3);
    EXPECT_EQ(q.Value(QStringLiteral("T")).toString(), ":A -- not a parameter");
    // Executed again with new values, without preparing again.
    q.SetParam(QStringLiteral("HI"), 2);
    // Open on a query that is already open runs it again with the present values. HI is now 2 and
    // LO keeps its 2, so one row is left.
    ASSERT_TRUE(q.Open()) << Err(q.LastError());
    EXPECT_EQ(q.Value(0).toInt(), 1);
    // Asking for a field that does not exist gives a null value and leaves the reason in
    // LastError. The null alone cannot be told from a NULL in a row.
    EXPECT_TRUE(q.Value(QStringLiteral("missing")).isNull());
    EXPECT_EQ(q.LastError().kind, ErrorKind::Usage);
}

TEST_P(DataDb, TranslatesLimitAndIifEscapes)
{
    Exec(QStringLiteral("CREATE TABLE E (K INTEGER, V VARCHAR(5))"));
    for (int k = 1; k <= 6; ++k)
        ASSERT_TRUE(db.ExecSQL(QStringLiteral("INSERT INTO E VALUES (:K, :V)"),
                               {{QStringLiteral("K"), k}, {QStringLiteral("V"), QStringLiteral("v%1").arg(k)}}))
            << Err(db.LastError());
    // Runs the text and returns the first column of its rows in order. A failed Open is recorded
    // together with the SQL as it was written, before the escapes are translated.
    auto keys = [&](const QString& sql, const QVariantMap& params = QVariantMap()) {
        Query q(db, sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.SetParam(it.key(), it.value());
        QList<int> out;
        EXPECT_TRUE(q.Open()) << sql.toStdString() << ": " << Err(q.LastError());
        for (; !q.Eof(); q.Next())
            out << q.Value(0).toInt();
        return out;
    };
    EXPECT_EQ(keys(QStringLiteral("SELECT K FROM E ORDER BY K DESC {LIMIT(1)}")), QList<int>{6});
    // With two numbers the first is how many rows to skip and the second how many to take: of 1 to
    // 6, LIMIT(2,3) leaves 3, 4 and 5. Through parameters, skipping 4 and taking 10 leaves 5 and
    // 6, as the rows run out first.
    EXPECT_EQ(keys(QStringLiteral("SELECT K FROM E ORDER BY K {LIMIT(2,3)}")), (QList<int>{3, 4, 5}));
    EXPECT_EQ(keys(QStringLiteral("SELECT K FROM E ORDER BY K {LIMIT(:S,:N)}"),
                   {{QStringLiteral("S"), 4}, {QStringLiteral("N"), 10}}),
              (QList<int>{5, 6}));
    // The escape within quotes must stay plain text. If it were translated there, the comparison
    // would not hold what was written. The IIF leaves 1 to 3 as they are and turns 4, 5 and 6 into
    // 40, 50 and 60.
    EXPECT_EQ(keys(QStringLiteral("SELECT {fn IIF(K > 3, K * 10, K)} FROM E WHERE V <> '{LIMIT(9)}' ORDER BY K")),
              (QList<int>{1, 2, 3, 40, 50, 60}));

    Exec(QStringLiteral("CREATE TABLE Y (F DATE)"));
    ASSERT_TRUE(db.ExecSQL(QStringLiteral("INSERT INTO Y VALUES (:F)"), {{QStringLiteral("F"), QDate(2019, 3, 1)}}))
        << Err(db.LastError());
    {
        // The same escape stands in the list of columns and in the condition, so it has to be
        // translated wherever it appears and must work next to a parameter.
        Query y(db, QStringLiteral("SELECT {YEAR(F)} FROM Y WHERE {YEAR(F)} = :A"));
        y.SetParam(QStringLiteral("A"), 2019);
        ASSERT_TRUE(y.Open()) << Err(y.LastError());
        ASSERT_FALSE(y.Eof());
        EXPECT_EQ(y.Value(0).toInt(), 2019);
    }

    // An escape that the layer does not know is its own error, of kind Usage, and the message
    // quotes it as it was written so that the faulty piece of SQL can be found.
    Query bad(db, QStringLiteral("SELECT {fn NOW()} FROM E"));
    EXPECT_FALSE(bad.Open());
    EXPECT_EQ(bad.LastError().kind, ErrorKind::Usage);
    EXPECT_TRUE(bad.LastError().message.contains(QLatin1String("{fn NOW()}"))) << Err(bad.LastError());
}

TEST_P(DataDb, ReportsEngineErrorsAsResults)
{
    Query q(db, QStringLiteral("SELECT * FROM NO_SUCH_TABLE"));
    EXPECT_FALSE(q.Open());
    EXPECT_EQ(q.LastError().kind, ErrorKind::Other);
    EXPECT_NE(q.LastError().engineCode, 0);
    EXPECT_FALSE(q.LastError().message.isEmpty());
    // The error of a query is also left on its connection, so a caller who holds just the
    // connection can read it.
    EXPECT_EQ(db.LastError().message, q.LastError().message);
    if (firebird()) {
        EXPECT_EQ(q.LastError().sqlCode, -204);
        EXPECT_EQ(q.LastError().sqlState, "42S02");
    }
    // The connection stays usable.
    Exec(QStringLiteral("CREATE TABLE OK1 (A INTEGER)"));
}

TEST_P(DataFirebird, ReturnsRowsOfReturningClauses)
{
    Exec(QStringLiteral("CREATE TABLE G (ID INTEGER, N VARCHAR(10))"));
    // An insert with RETURNING is opened and read like a SELECT: the returned values are its
    // single row, and the first Next reaches the end.
    Query q(db, QStringLiteral("INSERT INTO G VALUES (7, 'x') RETURNING ID, N"));
    ASSERT_TRUE(q.Open()) << Err(q.LastError());
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.Value(0).toInt(), 7);
    EXPECT_EQ(q.Value(1).toString(), "x");
    EXPECT_FALSE(q.Next());
    EXPECT_TRUE(q.Eof());
}

TEST_P(DataFirebird, PreparesQueriesAgainAfterTheConnectionReopens)
{
    Exec(QStringLiteral("CREATE TABLE RO (A INTEGER)"));
    Exec(QStringLiteral("INSERT INTO RO VALUES (1)"));
    Query q(db, QStringLiteral("SELECT A FROM RO WHERE A = :A"));
    q.SetParam(QStringLiteral("A"), 1);
    ASSERT_TRUE(q.Open());
    EXPECT_TRUE(q.Prepared());
    // Closing the connection releases the query's cursor and its prepared statement, while the
    // query object keeps its text and parameter values. Opened while there is no connection it
    // reports wrong use; after the reopening it prepares itself again.
    db.Close();
    EXPECT_FALSE(q.Active());
    EXPECT_FALSE(q.Prepared());
    EXPECT_FALSE(q.Open());
    EXPECT_EQ(q.LastError().kind, ErrorKind::Usage);
    ASSERT_TRUE(db.Open());
    ASSERT_TRUE(q.Open()) << Err(q.LastError());
    EXPECT_EQ(q.Value(0).toInt(), 1) << "the parameter value is kept";
}

// ------------------------------------------------------------------ transactions

TEST_P(DataFirebird, ReportsANoWaitUpdateConflictAsALockConflict)
{
    Exec(QStringLiteral("CREATE TABLE L (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)"));
    Exec(QStringLiteral("INSERT INTO L VALUES (1, 0)"));
    Transaction t1(db);
    // Both transactions live in this one thread, and t1 commits further down. If t2 waited for the
    // row without a limit, its update would not return and the commit would not be reached.
    TransactionOptions noWait;
    noWait.wait = false;
    Transaction t2(db, noWait);
    Query u1(db, QStringLiteral("UPDATE L SET V = 1 WHERE ID = 1"), &t1);
    ASSERT_TRUE(u1.Exec()) << Err(u1.LastError());
    // Nobody called Start: the first statement given the transaction started it. Its uncommitted
    // update now holds the row that u2 wants.
    EXPECT_TRUE(t1.Active());
    Query u2(db, QStringLiteral("UPDATE L SET V = 2 WHERE ID = 1"), &t2);
    EXPECT_FALSE(u2.Exec());
    EXPECT_TRUE(u2.LastError().isLockConflict()) << Err(u2.LastError());
    EXPECT_FALSE(u2.LastError().isLockTimeout());
    // Firebird 3 says "deadlock / update conflicts with concurrent update"; older servers 335544345.
    EXPECT_TRUE(u2.LastError().hasCode(335544336) || u2.LastError().hasCode(335544345)) << Err(u2.LastError());
    EXPECT_TRUE(t1.Commit()) << Err(t1.LastError());
    EXPECT_TRUE(t2.Rollback());
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT V FROM L")).toInt(), 1);
}

TEST_P(DataFirebird, GivesUpOnALockedRowAfterTheLockTimeout)
{
    Exec(QStringLiteral("CREATE TABLE L (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)"));
    Exec(QStringLiteral("INSERT INTO L VALUES (1, 0)"));
    Transaction t1(db);
    TransactionOptions waitOne;
    // With these options the second update waits for a bounded time and then gives up. The first
    // transaction stays open in this same thread, so the wait cannot end any other way.
    waitOne.isolation = Isolation::ReadCommitted;
    waitOne.lockTimeout = 1;
    Transaction t2(db, waitOne);
    ASSERT_TRUE(db.ExecSQL(QStringLiteral("UPDATE L SET V = 1 WHERE ID = 1"), {}, &t1)) << Err(db.LastError());
    EXPECT_FALSE(db.ExecSQL(QStringLiteral("UPDATE L SET V = 2 WHERE ID = 1"), {}, &t2));
    EXPECT_TRUE(db.LastError().isLockTimeout()) << Err(db.LastError());
    // A timeout counts as a lock conflict too, but a conflict met without waiting is not a
    // timeout, as the test before shows. Code that tells them apart should ask for the timeout
    // first.
    EXPECT_TRUE(db.LastError().isLockConflict());
}

TEST_P(DataDb, RollsBackATransactionDestroyedWithoutCommit)
{
    Exec(QStringLiteral("CREATE TABLE RB (A INTEGER)"));
    {
        Transaction t(db);
        // Passing &t starts the transaction, and the block then ends without a commit. The
        // destructor has to undo this insert; the second block commits, and the largest value of 2
        // shows which of the two rows stayed.
        ASSERT_TRUE(db.ExecSQL(QStringLiteral("INSERT INTO RB VALUES (1)"), {}, &t)) << Err(db.LastError());
        EXPECT_TRUE(t.Active());
    }
    {
        Transaction t(db);
        ASSERT_TRUE(db.ExecSQL(QStringLiteral("INSERT INTO RB VALUES (2)"), {}, &t)) << Err(db.LastError());
        ASSERT_TRUE(t.Commit()) << Err(t.LastError());
        EXPECT_FALSE(t.Active());
    }
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM RB")).toInt(), 1);
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT MAX(A) FROM RB")).toInt(), 2);
}

TEST_P(DataFirebird, KeepsSeveralTransactionsWithTheirOwnIsolation)
{
    Exec(QStringLiteral("CREATE TABLE S (A INTEGER)"));
    TransactionOptions snap;
    snap.isolation = Isolation::Snapshot;
    Transaction snapshot(db, snap);
    Transaction readCommitted(db);
    Transaction writer(db);
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM S")).toInt(), 0);
    Query countSnap(db, QStringLiteral("SELECT COUNT(*) FROM S"), &snapshot);
    Query countRc(db, QStringLiteral("SELECT COUNT(*) FROM S"), &readCommitted);
    // Both counts are opened before the write, because that first use starts the transactions. Had
    // the snapshot started after the writer's commit, it would count the new row as well.
    ASSERT_TRUE(countSnap.Open());
    ASSERT_TRUE(countRc.Open());
    ASSERT_TRUE(db.ExecSQL(QStringLiteral("INSERT INTO S VALUES (1)"), {}, &writer));
    ASSERT_TRUE(writer.Commit());
    // Opened again within the same transactions, the queries run anew. What differs between the
    // two counts is then the isolation level alone.
    ASSERT_TRUE(countSnap.Open());
    ASSERT_TRUE(countRc.Open());
    EXPECT_EQ(countSnap.Value(0).toInt(), 0) << "a snapshot does not see later commits";
    EXPECT_EQ(countRc.Value(0).toInt(), 1);
}

TEST_P(DataDb, AutoCommitsEachStatementOfTheDefaultTransaction)
{
    Exec(QStringLiteral("CREATE TABLE AC (A INTEGER)"));
    Exec(QStringLiteral("INSERT INTO AC VALUES (1)"));
    EXPECT_FALSE(db.InTransaction());
    if (shared()) {
        // Seen at once by another connection.
        Connection other;
        Second(other);
        ASSERT_TRUE(other.Open()) << Err(other.LastError());
        EXPECT_EQ(Scalar(other, QStringLiteral("SELECT COUNT(*) FROM AC")).toInt(), 1);
    }
    // A write while a SELECT still reads keeps that cursor open.
    Exec(QStringLiteral("INSERT INTO AC VALUES (2)"));
    // The values do not change, yet 2 rows must be reported on all engines. MySQL by default
    // counts the rows it has really altered and would say 0, so the layer has to report the rows
    // that were matched.
    ASSERT_TRUE(db.ExecSQL(QStringLiteral("UPDATE AC SET A = A")));
    EXPECT_EQ(db.RowsAffected(), 2);
    // An open cursor keeps the default transaction alive, so the insert below cannot end it
    // without taking the cursor's rows away. The reader must still give 1 and then 2 after that
    // insert.
    Query reader(db, QStringLiteral("SELECT A FROM AC ORDER BY A"));
    ASSERT_TRUE(reader.Open());
    EXPECT_TRUE(db.InTransaction());
    Exec(QStringLiteral("INSERT INTO AC VALUES (3)"));
    EXPECT_EQ(reader.Value(0).toInt(), 1);
    EXPECT_TRUE(reader.Next());
    EXPECT_EQ(reader.Value(0).toInt(), 2);
    reader.Close();
    EXPECT_FALSE(db.InTransaction()) << "the last cursor closed ends the default transaction";

    // StartTransaction holds auto-commit off until Commit or Rollback.
    ASSERT_TRUE(db.StartTransaction()) << Err(db.LastError());
    Exec(QStringLiteral("INSERT INTO AC VALUES (4)"));
    EXPECT_TRUE(db.InTransaction());
    // The insert of 4 is undone here. That leaves 1, 2 and 3, the last of them written while the
    // reader was open.
    ASSERT_TRUE(db.Rollback());
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM AC")).toInt(), 3);

    // Without auto-commit, closing rolls back what was not committed.
    db.SetAutoCommit(false);
    Exec(QStringLiteral("INSERT INTO AC VALUES (5)"));
    ASSERT_TRUE(db.Commit());
    Exec(QStringLiteral("INSERT INTO AC VALUES (6)"));
    // The row 5 was committed and 6 was still open when the connection closed, so three rows and
    // one more make 4. SQLite is left out because its database in memory is gone once the
    // connection closes.
    if (shared()) {
        db.Close();
        ASSERT_TRUE(db.Open());
        EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM AC")).toInt(), 4);
    }
}

TEST_P(DataDb, RunsCommitAndSetTransactionStatementsItself)
{
    Exec(QStringLiteral("CREATE TABLE ST (A INTEGER)"));
    // The statement is in Firebird's words but has to work on all the engines, so the layer reads
    // it and starts its own default transaction from it. From here to the COMMIT the inserts do
    // not commit by themselves, which InTransaction shows.
    ASSERT_TRUE(db.ExecSQL(QStringLiteral("SET TRANSACTION WAIT READ COMMITTED NO RECORD_VERSION")))
        << Err(db.LastError());
    EXPECT_TRUE(db.InTransaction());
    EXPECT_EQ(db.DefaultTransaction().Options().isolation, Isolation::ReadCommitted);
    Exec(QStringLiteral("INSERT INTO ST VALUES (1)"));
    EXPECT_TRUE(db.InTransaction());
    Exec(QStringLiteral("COMMIT"));
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM ST")).toInt(), 1);
}

TEST(DataSQLite, AllowsOneActiveTransactionPerConnection)
{
    Connection c;
    c.Params() << QStringLiteral("DriverID=SQLite");
    ASSERT_TRUE(c.Open());
    // Making the objects starts nothing, so both may exist at once. The limit applies at Start: b
    // is refused with an error of kind Usage while a runs and is accepted after a has committed.
    Transaction a(c), b(c);
    ASSERT_TRUE(a.Start());
    EXPECT_FALSE(b.Start());
    EXPECT_EQ(b.LastError().kind, ErrorKind::Usage);
    ASSERT_TRUE(a.Commit());
    EXPECT_TRUE(b.Start());
}

// A parameter set by its place in ParamNames is the one of that name; a place out of range is refused.
TEST(DataSQLite, SetsAParameterByItsPlace)
{
    Connection c;
    c.Params() << QStringLiteral("DriverID=SQLite");
    ASSERT_TRUE(c.Open());
    ASSERT_TRUE(c.ExecSQL(QStringLiteral("CREATE TABLE LLOCS (A INTEGER, B VARCHAR(10), C INTEGER)")));
    // Three names fill six places. The places are numbered by first appearance, with A at 0, B at
    // 1 and C at 2, so setting place 0 fills the first and third values of the first row.
    Query ins(c, QStringLiteral("INSERT INTO LLOCS VALUES (:A, :B, :A), (:C, :B, :C)"));
    ASSERT_TRUE(ins.Prepare());
    ASSERT_EQ(ins.ParamNames(), (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(ins.SetParamAt(0, 7));
    EXPECT_TRUE(ins.SetParamAt(1, QStringLiteral("x")));
    EXPECT_TRUE(ins.SetParamAt(2, QVariant()));
    // One below the first place and one beyond the last. The three values set before must survive
    // the refusals, as the execution below shows.
    for (qsizetype fora : {qsizetype(-1), qsizetype(3)}) {
        EXPECT_FALSE(ins.SetParamAt(fora, 1)) << fora;
        EXPECT_EQ(ins.LastError().kind, ErrorKind::Usage);
    }
    EXPECT_EQ(ins.Param(QStringLiteral("B")), QVariant(QStringLiteral("x")));
    ASSERT_TRUE(ins.Exec()) << ins.LastError().message.toStdString();
    // C was set to NULL and fills A in the second row. SQLite sorts NULL before numbers, so that
    // row comes first here and the one with 7 follows.
    Query q(c, QStringLiteral("SELECT A, B, C FROM LLOCS ORDER BY A"));
    ASSERT_TRUE(q.Open());
    EXPECT_TRUE(q.Value(0).isNull());
    EXPECT_TRUE(q.Value(2).isNull());
    ASSERT_TRUE(q.Next());
    EXPECT_EQ(q.Value(0).toInt(), 7);
    EXPECT_EQ(q.Value(1).toString(), QStringLiteral("x"));
    EXPECT_EQ(q.Value(2).toInt(), 7);
}

// A parameter is found by its name in any case, also among thousands, and the places of the
// names stay those of their first appearance.
TEST(DataSQLite, FindsAParameterByNameInAnyCaseAmongThousands)
{
    Connection c;
    c.Params() << QStringLiteral("DriverID=SQLite");
    ASSERT_TRUE(c.Open());
    ASSERT_TRUE(c.ExecSQL(QStringLiteral("CREATE TABLE MOLTS (A INTEGER, B VARCHAR(10))")));
    constexpr int kFiles = 2000;
    QStringList files;
    // One statement with 2000 rows and 4000 parameters. The names are written with a capital A and
    // a small b, so the lookups below meet both cases of letters.
    for (int f = 1; f <= kFiles; ++f)
        files << QStringLiteral("(:A%1, :b%1)").arg(f);
    Query ins(c, QStringLiteral("INSERT INTO MOLTS VALUES ") + files.join(u','));
    const QStringList noms = ins.ParamNames();
    ASSERT_EQ(noms.size(), 2 * kFiles);
    EXPECT_EQ(noms.at(0), QStringLiteral("A1"));
    // The order is A1, B1, A2, B2, so index 3 is the second b, and it comes back in capitals
    // although the text has it small.
    EXPECT_EQ(noms.at(3), QStringLiteral("B2"));
    for (int f = 1; f <= kFiles; ++f) {
        ASSERT_TRUE(ins.SetParam(QStringLiteral("a%1").arg(f), f));
        ASSERT_TRUE(ins.SetParam(QStringLiteral("B%1").arg(f), QStringLiteral("t%1").arg(f)));
    }
    EXPECT_FALSE(ins.SetParam(QStringLiteral("A%1").arg(kFiles + 1), 1));
    EXPECT_EQ(ins.LastError().kind, ErrorKind::Usage);
    EXPECT_EQ(ins.Param(QStringLiteral("b17")), QVariant(QStringLiteral("t17")));
    ASSERT_TRUE(ins.Exec()) << ins.LastError().message.toStdString();
    // The condition holds for a row only when its number and its text came from the same f, so the
    // count of 2000 shows that no value went to a wrong place. The sum of 1 to 2000 is 2001000.
    Query q(c, QStringLiteral("SELECT COUNT(*), SUM(A) FROM MOLTS WHERE B = 't' || A"));
    ASSERT_TRUE(q.Open());
    EXPECT_EQ(q.Value(0).toInt(), kFiles);
    EXPECT_EQ(q.Value(1).toLongLong(), qint64(kFiles) * (kFiles + 1) / 2);
}

// The row id of an insert comes from the engine's own call; the data version moves with writes
// and rollbacks only. Both belong to SQLite: the server engines answer -1.
TEST_P(DataDb, GivesSqliteRowIdsAndDataVersionsAndMinusOneElsewhere)
{
    Exec(QStringLiteral("CREATE TABLE ROWIDS (N INTEGER)"));
    Query insert(db, QStringLiteral("INSERT INTO ROWIDS (N) VALUES (:N)"));
    // On the server engines an insert still has to succeed, and the two calls answer -1, so
    // callers can use that as the sign that the engine does not offer them.
    if (GetParam() != Target::SQLite) {
        ASSERT_TRUE(insert.SetParam(QStringLiteral("N"), 1));
        ASSERT_TRUE(insert.Exec()) << Err(insert.LastError());
        EXPECT_EQ(insert.LastInsertId(), -1);
        EXPECT_EQ(db.DataVersion(), -1);
        return;
    }
    Exec(QStringLiteral("DELETE FROM ROWIDS"));
    for (int n : {10, 20, 30}) {
        ASSERT_TRUE(insert.SetParam(QStringLiteral("N"), n));
        const qint64 before = db.DataVersion();
        ASSERT_TRUE(insert.Exec()) << Err(insert.LastError());
        EXPECT_NE(db.DataVersion(), before);
        // Compared with SQLite's own function on the same connection, and the line below then
        // finds the inserted number by that row id.
        EXPECT_EQ(insert.LastInsertId(), Scalar(db, QStringLiteral("SELECT last_insert_rowid()")).toLongLong());
        EXPECT_EQ(Scalar(db, QStringLiteral("SELECT N FROM ROWIDS WHERE rowid = %1").arg(insert.LastInsertId())).toInt(), n);
    }
    const qint64 read = db.DataVersion();
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM ROWIDS")).toInt(), 3);
    // A plain count between the two readings must not move the version, or a cache that relies on
    // it would be thrown away by reads.
    EXPECT_EQ(db.DataVersion(), read);
    ASSERT_TRUE(db.StartTransaction());
    Exec(QStringLiteral("DELETE FROM ROWIDS"));
    const qint64 deleted = db.DataVersion();
    ASSERT_TRUE(db.Rollback());
    // The rollback brings the old rows back, yet the version becomes a new one, different from the
    // one during the delete and from the one before it. Whoever read the table inside the
    // transaction can then tell that this view is out of date.
    EXPECT_NE(db.DataVersion(), deleted);
    EXPECT_NE(db.DataVersion(), read);
    db.Close();
    EXPECT_EQ(db.DataVersion(), -1);
    ASSERT_TRUE(db.Open());
    // Numbers go on rising over a close and a reopen, so one remembered from the earlier session
    // does not come back for different data. In between, a closed connection answers -1.
    EXPECT_GT(db.DataVersion(), deleted);
}

// A query that fetches as it goes reads the rows a whole read gives, in order, however other
// statements on the same session (and transaction) come between its rows: at the first row, at a
// page limit, in the middle, at the last row; and one closed half read leaves the session usable.
TEST_P(DataDb, FetchingAsNeededReadsTheSameRowsWhateverRunsBetween)
{
    Exec(QStringLiteral("CREATE TABLE PAGED (K INTEGER NOT NULL, N INTEGER, T VARCHAR(20) NOT NULL, MEMO %1)")
             .arg(mysql() ? QStringLiteral("LONGTEXT") : GetParam() == Target::SQLite ? QStringLiteral("TEXT")
                                                                                     : QStringLiteral("BLOB SUB_TYPE TEXT")));
    Exec(QStringLiteral("CREATE TABLE OTHER (X INTEGER)"));
    {
        Transaction t(db);
        Query ins(db, QStringLiteral("INSERT INTO PAGED (K, N, T, MEMO) VALUES (:K, :N, :T, :M)"), &t);
        // K repeats in runs of seven while T runs down from R249 to R000 and is unique, so sorting
        // by K and then T gives one fixed order to compare against. Every fifth N is NULL, 50 in
        // all, and five rows carry a memo of 5000 letters.
        for (int i = 0; i < 250; ++i) {
            ins.SetParam(QStringLiteral("K"), i / 7);
            ins.SetParam(QStringLiteral("N"), i % 5 == 0 ? QVariant() : QVariant(i));
            ins.SetParam(QStringLiteral("T"), QStringLiteral("R%1").arg(249 - i, 3, 10, QLatin1Char('0')));
            ins.SetParam(QStringLiteral("M"), i % 50 == 0 ? QString(5000, QLatin1Char('a' + i / 50)) : QString());
            ASSERT_TRUE(ins.Exec()) << Err(ins.LastError());
        }
        ASSERT_TRUE(t.Commit());
    }
    const QString sql = QStringLiteral("SELECT K, N, T, MEMO FROM PAGED ORDER BY K DESC, T");
    // Runs other() just before it takes the row numbered between; -1 matches no row and gives an
    // undisturbed read. Next returns false at the end of the rows too, so a failure is reported
    // only when an error is set.
    auto read = [&](Query& q, int between, const std::function<void()>& other) {
        QList<QVariantList> rows;
        EXPECT_TRUE(q.Open()) << Err(q.LastError());
        for (int i = 0; !q.Eof(); ++i) {
            if (i == between)
                other();
            rows << q.Row();
            if (!q.Next() && q.LastError().isError())
                ADD_FAILURE() << Err(q.LastError());
        }
        return rows;
    };
    Transaction t(db);
    ASSERT_TRUE(t.Start());
    // Read without fetching as needed, as the reference for the reads below. It uses the same
    // transaction, so later differences cannot come from seeing other data.
    Query whole(db, sql, &t);
    const QList<QVariantList> all = read(whole, -1, [] {});
    ASSERT_EQ(all.size(), 250);
    whole.Close();

    Query otherRead(db, QStringLiteral("SELECT COUNT(*) FROM PAGED WHERE N IS NULL"), &t);
    Query otherWrite(db, QStringLiteral("INSERT INTO OTHER (X) VALUES (1)"), &t);
    // The first row, the two sides of a page limit, a place inside a page and the last row. The
    // inner statements use the same transaction as the open read, which is where one could upset
    // the other.
    for (int between : {0, 99, 100, 137, 249}) {
        SCOPED_TRACE(between);
        Query q(db, sql, &t);
        q.SetFetchAsNeeded(true);
        EXPECT_TRUE(q.FetchAsNeeded());
        const QList<QVariantList> rows = read(q, between, [&] {
            ASSERT_TRUE(otherRead.Open()) << Err(otherRead.LastError());
            EXPECT_EQ(otherRead.Value(0).toInt(), 50);
            otherRead.Close();
            ASSERT_TRUE(otherWrite.Exec()) << Err(otherWrite.LastError());
        });
        EXPECT_EQ(rows, all);
    }
    {
        Query half(db, sql, &t);
        half.SetFetchAsNeeded(true);
        ASSERT_TRUE(half.Open());
        // Open already stands on the first row, so thirty steps lead to all[30] and not to
        // all[29].
        for (int i = 0; i < 30; ++i)
            ASSERT_TRUE(half.Next());
        EXPECT_EQ(half.Row(), all[30]);
        half.Close();
        // Opened again, it starts from the first row.
        ASSERT_TRUE(half.Open());
        EXPECT_EQ(half.Row(), all[0]);
    }
    ASSERT_TRUE(t.Commit());
    // One row for each of the five places tried above. The count is 5 only if the interrupted
    // reads left the transaction whole and the commit kept its writes.
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM OTHER")).toInt(), 5);
}

// MariaDB: a query fetched as needed and closed with a long rest unread has its statement stopped on the
// server rather than its million rows made and read away; a short rest is read as it comes. Either way
// the session and its transaction go on: the rows it wrote before are still there to read and commit.
TEST_P(DataMySQL, ClosingALongUnreadRestStopsTheStatementOnTheServer)
{
    Exec(QStringLiteral("CREATE TABLE KEPT (X INTEGER)"));
    // The server's own count of the rows it has sent in this session. It tells what really crossed
    // the link, which the client cannot see from a query it has closed.
    const QString sent = QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS WHERE VARIABLE_NAME = 'ROWS_SENT'");
    // Numbers 1 to 1000 joined with themselves give a million rows without a table to fill. The
    // second case adds a limit of 3000 to the same text.
    const QString many = QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 1000) "
                                        "SELECT A.I, B.I AS J, 'UNA FILA DE PRUEBA' AS T FROM N A CROSS JOIN N B");
    const struct {
        const char* what;
        QString sql;
        qint64 rows;  // of the whole result
        bool all;     // all of them sent
    } cases[] = {
        {"a long rest", many, 1000000, false},
        {"a short rest", many + QStringLiteral(" LIMIT 3000"), 3000, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Transaction t(db);
        ASSERT_TRUE(t.Start());
        // Written before the long read and left uncommitted. Stopping the statement must not end
        // the transaction, and the count after it shows whether this row is still there.
        Query ins(db, QStringLiteral("INSERT INTO KEPT (X) VALUES (1)"), &t);
        ASSERT_TRUE(ins.Exec()) << Err(ins.LastError());
        // The query that reads the count sends a row itself, which is counted after it was read.
        // Between two calls the count therefore grows by that one row and by what ran in between,
        // and the 1 is taken off below.
        auto rowsSent = [&] {
            Query q(db, sent, &t);
            EXPECT_TRUE(q.Open()) << Err(q.LastError());
            return q.Value(0).toLongLong();
        };
        const qint64 before = rowsSent();
        {
            // The block ends with the query unfinished, 100 steps past its first row, so its
            // destructor does the closing that is tested here.
            Query q(db, k.sql, &t);
            q.SetFetchAsNeeded(true);
            ASSERT_TRUE(q.Open()) << Err(q.LastError());
            for (int i = 0; i < 100; ++i)
                ASSERT_TRUE(q.Next()) << Err(q.LastError());
        }
        // The statement of the rows sent counts one row itself.
        const qint64 rows = rowsSent() - before - 1;
        // The short rest is read to its end, so all 3000 rows were sent. For the long one the test
        // asks only for fewer than a million, since how many were on their way when the statement
        // stopped depends on timing.
        if (k.all)
            EXPECT_EQ(rows, k.rows);
        else
            EXPECT_LT(rows, k.rows);
        Query count(db, QStringLiteral("SELECT COUNT(*) FROM KEPT"), &t);
        ASSERT_TRUE(count.Open()) << Err(count.LastError());
        // The first case finds its own row and commits it, so the second finds that one and its
        // own.
        EXPECT_EQ(count.Value(0).toInt(), &k == &cases[0] ? 1 : 2);
        count.Close();
        ASSERT_TRUE(t.Commit()) << Err(t.LastError());
    }
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM KEPT")).toInt(), 2);
}

// ------------------------------------------------------------------ scripts

const char* kProcedureScript = R"(
-- A generator, a table, its trigger and a procedure; COMMIT lines included.
CREATE GENERATOR GEN_ART;
CREATE TABLE ART (ID INTEGER NOT NULL PRIMARY KEY, NOMBRE VARCHAR(30) COLLATE ES_ES_CI_AI,
                  PRECIO NUMERIC(15,2) DEFAULT 0);
COMMIT;
SET TERM ^ ;
CREATE TRIGGER ART_BI FOR ART ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_ART, 1); /* ; inside */
END^
CREATE PROCEDURE ART_CARO (MINIMO NUMERIC(15,2))
RETURNS (NOMBRE VARCHAR(30), PRECIO NUMERIC(15,2))
AS
  DECLARE VARIABLE N INTEGER;
BEGIN
  N = 0;
  FOR SELECT NOMBRE, PRECIO FROM ART WHERE PRECIO >= :MINIMO ORDER BY PRECIO INTO :NOMBRE, :PRECIO DO
  BEGIN
    N = N + 1;
    SUSPEND;
  END
END^
SET TERM ; ^
INSERT INTO ART (NOMBRE, PRECIO) VALUES ('Café; solo', 1.20);
INSERT INTO ART (NOMBRE, PRECIO) VALUES (:NOMBRE, :PRECIO);
COMMIT;
)";

// The same names serve two purposes in the script: :NOMBRE and :PRECIO in the last insert are
// parameters, while within the procedure they are its variables. The values set here must reach
// the insert and leave the procedure body as it is written.
TEST_P(DataFirebird, RunsAScriptWithSetTermAStoredProcedureAndParameters)
{
    Script s(db);
    s.SetParam(QStringLiteral("nombre"), QStringLiteral("Menú del día"));
    s.SetParam(QStringLiteral("PRECIO"), QVariant::fromValue(Money::fromUnits(125000)));
    ASSERT_TRUE(s.Execute(QString::fromUtf8(kProcedureScript))) << Err(s.LastError());
    // Generator, table, COMMIT, trigger, procedure, two inserts and COMMIT make eight. The SET
    // TERM lines only tell the script how to split what follows and are not counted.
    EXPECT_EQ(s.ExecutedCount(), 8);
    Query q(db, QStringLiteral("SELECT NOMBRE, PRECIO FROM ART_CARO(:M)"));
    q.SetParam(QStringLiteral("M"), QVariant::fromValue(Money::fromInteger(1)));
    ASSERT_TRUE(q.Open()) << Err(q.LastError());
    EXPECT_EQ(q.Value(0).toString(), "Café; solo");
    // A Money unit is 0.0001, so 1.20 is 12000 units and the parameter of 125000 is 12.50. The
    // procedure sorts by price, which fixes which row comes first.
    EXPECT_EQ(q.Value(1).value<Money>(), Money::fromUnits(12000));
    ASSERT_TRUE(q.Next());
    EXPECT_EQ(q.Value(0).toString(), "Menú del día");
    EXPECT_FALSE(q.Next());
    // The collation compares without case and accents.
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT ID FROM ART WHERE NOMBRE = 'MENU DEL DIA'")).toInt(), 2);
}

TEST_P(DataDb, StopsAScriptAtTheFirstErrorUnlessToldToGoOn)
{
    // Five statements, one on each line. The DROP of a missing table is passed over, the insert
    // into the missing table stops the script, and the last insert must not run.
    const QString text = QStringLiteral(
        "CREATE TABLE A1 (X INTEGER);\n"
        "DROP TABLE NOT_THERE;\n"
        "INSERT INTO A1 VALUES (1);\n"
        "INSERT INTO NOT_THERE VALUES (1);\n"
        "INSERT INTO A1 VALUES (2);\n");
    Script s(db);
    EXPECT_FALSE(s.Execute(text));
    ASSERT_EQ(s.Errors().size(), 1);
    // Counted from 0 over the statements, with the passed-over DROP included, while the line is
    // counted from 1. That gives 3 and 4 for the same statement.
    EXPECT_EQ(s.Errors()[0].index, 3);
    EXPECT_EQ(s.Errors()[0].line, 4);
    EXPECT_EQ(s.Errors()[0].statement, "INSERT INTO NOT_THERE VALUES (1)");
    EXPECT_TRUE(s.LastError().isError());
    EXPECT_EQ(s.ExecutedCount(), 3) << "the DROP of a missing table counts as done";
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM A1")).toInt(), 1);

    // With drop errors taken seriously and the script told to go on, the errors are at 0 and 2 and
    // both inserts run. With the row from the first script the table then holds three, and Execute
    // still returns false.
    Script strict(db);
    strict.SetIgnoreDropErrors(false);
    strict.SetContinueOnError(true);
    EXPECT_FALSE(strict.Execute(QStringLiteral("DROP TABLE NOT_THERE; INSERT INTO A1 VALUES (3); X Y Z; INSERT INTO A1 VALUES (4)")));
    ASSERT_EQ(strict.Errors().size(), 2);
    EXPECT_EQ(strict.Errors()[0].index, 0);
    EXPECT_EQ(strict.Errors()[1].index, 2);
    EXPECT_EQ(strict.ExecutedCount(), 2);
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM A1")).toInt(), 3);
}

TEST_P(DataDb, ScriptCommitAndRollbackActOnItsTransaction)
{
    Exec(QStringLiteral("CREATE TABLE SC (A INTEGER)"));
    Transaction t(db);
    // Given a transaction, the script's COMMIT and ROLLBACK act on that one. Row 1 is committed,
    // row 2 is undone, and row 3 stays open, as the script does not commit at its end.
    Script s(db, &t);
    ASSERT_TRUE(s.Execute(QStringLiteral(
        "INSERT INTO SC VALUES (1); COMMIT; INSERT INTO SC VALUES (2); ROLLBACK; INSERT INTO SC VALUES (3);")))
        << Err(s.LastError());
    EXPECT_TRUE(t.Active());
    // Ending the transaction is left to its owner. The rollback here takes row 3 away and leaves
    // the one that the script committed.
    t.Rollback();
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM SC")).toInt(), 1);
}

TEST(DataScript, CreatesTheDatabaseOfACreateDatabaseStatement)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("KD_2019_0001.GDB"));
    Connection c;
    SetParams(c, Target::Embedded, file);
    // The connection has its parameters but was not opened: the statement in the script creates
    // the database and leaves the connection attached to it.
    Script s(c);
    ASSERT_TRUE(s.Execute(QStringLiteral("CREATE DATABASE \"%1\" USER \"SYSDBA\" PASSWORD \"x\" PAGESIZE 4096").arg(file)))
        << Err(s.LastError());
    EXPECT_TRUE(c.Connected());
    EXPECT_TRUE(QFile::exists(file));
    Query q(c, QStringLiteral("SELECT MON$PAGE_SIZE FROM MON$DATABASE"));
    ASSERT_TRUE(q.Open());
    // The statement asks for 4096, and the database still gets the 8192 that CreateDatabase gives
    // when no size is passed.
    EXPECT_EQ(q.Value(0).toInt(), 8192);
    q.Close();
    EXPECT_TRUE(c.DropDatabase()) << Err(c.LastError());
}

// ------------------------------------------------------------------ threads

TEST_P(DataDb, UsesAConnectionOnlyFromTheThreadThatOpenedIt)
{
    Exec(QStringLiteral("CREATE TABLE TH (A INTEGER)"));
    Exec(QStringLiteral("INSERT INTO TH VALUES (1)"));
    Query mine(db, QStringLiteral("SELECT COUNT(*) FROM TH"));
    // Set in the worker and checked after join(), which makes its writes visible here. They are
    // plain flags for that reason, and the checks on them stay in the main thread.
    bool refused = false, refusedQuery = false, ownWorked = false;
    QString ownError;
    std::thread worker([&] {
        refused = !db.ExecSQL(QStringLiteral("INSERT INTO TH VALUES (2)"));
        // A query made by the owning thread is refused as well when another thread opens it, with
        // the error of kind Usage that its connection gives.
        refusedQuery = !mine.Open() && mine.LastError().kind == ErrorKind::Usage;
        if (shared()) {
            // A connection of its own works on the worker thread.
            Connection own;
            // The connection is made, opened, used and destroyed inside the worker, so it belongs
            // to that thread from start to end. It still sees the one row committed before and
            // adds its own.
            Second(own);
            Query q(own, QStringLiteral("SELECT COUNT(*) FROM TH"));
            ownWorked = own.Open() && q.Open() && q.Value(0).toInt() == 1 && own.ExecSQL(QStringLiteral("INSERT INTO TH VALUES (3)"));
            ownError = own.LastError().toString();
        } else {
            Connection own;
            own.Params() << QStringLiteral("DriverID=SQLite");
            ownWorked = own.Open() && own.ExecSQL(QStringLiteral("CREATE TABLE X (A INTEGER)"));
        }
    });
    worker.join();
    EXPECT_TRUE(refused);
    EXPECT_EQ(db.LastError().kind, ErrorKind::Usage);
    EXPECT_TRUE(refusedQuery);
    EXPECT_TRUE(ownWorked) << ownError.toStdString();
    // The refused insert of 2 must be missing. On the server engines the rows are 1 and the
    // worker's 3; on SQLite the worker had a database of its own, so one row is left here.
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM TH")).toInt(), shared() ? 2 : 1);
}

// ------------------------------------------------------------------ MySQL / MariaDB

namespace {

// The TCP sockets this process has open.
std::set<int> SocketsTcp()
{
    std::set<int> fds;
    // Linux lists the open descriptors of a process here, one entry named by its number for each.
    // If the folder cannot be opened, the result is an empty set.
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (dirent* e = ::readdir(d)) {
            // The entries "." and ".." turn into 0 and fall out with the standard streams through
            // the fd > 2 below. Descriptors that are no sockets, such as the one of this folder,
            // fail in getsockopt.
            const int fd = std::atoi(e->d_name);
            int tipus = 0;
            socklen_t mida = sizeof tipus;
            sockaddr_storage adreca{};
            socklen_t midaAdreca = sizeof adreca;
            // The type alone would let local stream sockets in, so the address family is asked too
            // and only IPv4 and IPv6 are kept.
            if (fd > 2 && ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &tipus, &mida) == 0 && tipus == SOCK_STREAM
                && ::getsockname(fd, reinterpret_cast<sockaddr*>(&adreca), &midaAdreca) == 0
                && (adreca.ss_family == AF_INET || adreca.ss_family == AF_INET6))
                fds.insert(fd);
        }
        ::closedir(d);
    }
    return fds;
}

}  // namespace

TEST_P(DataMySQL, LinksKeepAliveSoAVanishedWorkstationIsNoticedInMinutes)
{
    // The fixture's own connection is open already, so its socket is in this first set. What is
    // new afterwards belongs to the connection opened here.
    const std::set<int> abans = SocketsTcp();
    Connection c;
    Second(c);
    ASSERT_TRUE(c.Open()) << Err(c.LastError());
    int noves = 0;
    for (int fd : SocketsTcp()) {
        if (abans.count(fd))
            continue;
        ++noves;
        int si = 0, inactiu = 0, interval = 0, intents = 0;
        // Holds the size of an int for all four calls below, since the options asked for are ints.
        socklen_t m = sizeof(int);
        ASSERT_EQ(::getsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &si, &m), 0);
        EXPECT_EQ(si, 1);
        ::getsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &inactiu, &m);
        ::getsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, &m);
        ::getsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &intents, &m);
        // Noticed within five minutes of silence.
        EXPECT_LE(inactiu + interval * intents, 300) << inactiu << " " << interval << " " << intents;
    }
    // Without exactly one new socket the loop would have checked nothing, or a stranger, and this
    // makes that a failure. The limit above adds the idle time to the interval times the tries;
    // Linux's usual 7200 + 75 * 9 = 7875 seconds would be far over 300.
    EXPECT_EQ(noves, 1);
}

TEST_P(DataMySQL, CreatesDatabasesInUtf8mb4WithTheSpanishCollation)
{
    Query q(db, QStringLiteral("SELECT DEFAULT_CHARACTER_SET_NAME, DEFAULT_COLLATION_NAME FROM information_schema.SCHEMATA "
                               "WHERE SCHEMA_NAME = :N"));
    q.SetParam(QStringLiteral("N"), file());
    ASSERT_TRUE(q.Open()) << Err(q.LastError());
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.Value(0).toString(), "utf8mb4");
    EXPECT_EQ(q.Value(1).toString(), "utf8mb4_spanish_ci");
    q.Close();
    // Four-byte characters store; the collation ignores case and accents but keeps ñ apart.
    Exec(QStringLiteral("CREATE TABLE U (V VARCHAR(20))"));
    ASSERT_TRUE(db.ExecSQL(QStringLiteral("INSERT INTO U VALUES (:V)"), {{QStringLiteral("V"), QStringLiteral("Menú 🍕 ñ")}}))
        << Err(db.LastError());
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT V FROM U")).toString(), QStringLiteral("Menú 🍕 ñ"));
    // Case and the accent on the "u" are ignored, so the first search finds the row. The second
    // differs only in "N" for "Ñ", which the Spanish collation treats as another letter, and finds
    // none.
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM U WHERE V = 'MENU 🍕 Ñ'")).toInt(), 1);
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM U WHERE V = 'MENU 🍕 N'")).toInt(), 0);
    // A second database of the layer compares with this one without a mix of collations.
    Connection other;
    // TearDown knows only the name kept in the fixture, so this second database has to be dropped
    // by the test itself, further down.
    const QString second = NewMySqlDatabase();
    SetMySqlParams(other, second);
    ASSERT_TRUE(other.CreateDatabase()) << Err(other.LastError());
    ASSERT_TRUE(other.ExecSQL(QStringLiteral("CREATE TABLE U (V VARCHAR(20))")));
    ASSERT_TRUE(other.ExecSQL(QStringLiteral("INSERT INTO U VALUES ('otro')")));
    Query u(db, QStringLiteral("SELECT V FROM U UNION SELECT V FROM %1.U ORDER BY 1").arg(QuoteMySqlIdentifier(second)));
    EXPECT_TRUE(u.Open()) << Err(u.LastError());
    u.Close();
    EXPECT_TRUE(other.DropDatabase()) << Err(other.LastError());
    // A name that is not one of ours never reaches the server.
    Connection bad;
    SetMySqlParams(bad, QStringLiteral("X`; DROP DATABASE mysql; --"));
    EXPECT_FALSE(bad.CreateDatabase());
    EXPECT_EQ(bad.LastError().kind, ErrorKind::Usage);
}

// Asked for TLS, the link is TLS or nothing: the test server has none, so the login fails
// instead of going on in the clear.
TEST_P(DataMySQL, RequiresTlsWhenAskedFor)
{
    Connection plain;
    Second(plain);
    ASSERT_TRUE(plain.Open()) << Err(plain.LastError());
    // A server with TLS would accept the login and the expected refusal would not come, so the
    // test asks over a plain link first and skips itself in that case.
    const QString ssl = Scalar(plain, QStringLiteral("SELECT @@have_ssl")).toString();
    if (ssl == QLatin1String("YES"))
        GTEST_SKIP() << "the test server speaks TLS";
    Connection tls;
    Second(tls);
    tls.SetParam(QStringLiteral("UseSSL"), QStringLiteral("true"));
    EXPECT_FALSE(tls.Open());
    EXPECT_TRUE(tls.LastError().isError());
    EXPECT_FALSE(tls.Connected());
}

TEST_P(DataMySQL, TakesBackslashesInLiteralsAsPlainText)
{
    Exec(QStringLiteral("CREATE TABLE Q (ID INTEGER, V VARCHAR(40))"));
    // The value begins with a backslash before a quote and ends in a backslash. MySQL by default
    // takes a backslash in a literal as an escape: the text would then end early and the rest
    // would be read as a condition that is true for all rows.
    const QString hostile = QStringLiteral("\\' OR 1=1 -- \\");
    Exec(QStringLiteral("INSERT INTO Q VALUES (1, %1)").arg(QuoteString(hostile)));
    // A second row, so that a condition true for all rows would count 2 where 1 is expected.
    Exec(QStringLiteral("INSERT INTO Q VALUES (2, 'x')"));
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT V FROM Q WHERE ID = 1")).toString(), hostile);
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM Q WHERE V = %1").arg(QuoteString(hostile))).toInt(), 1);
}

TEST_P(DataMySQL, ClassifiesLoginUnreachableAndMissingDatabase)
{
    Connection wrong;
    SetMySqlParams(wrong, file());
    wrong.SetParam(QStringLiteral("Password"), QStringLiteral("not-the-password"));
    EXPECT_FALSE(wrong.Open());
    EXPECT_TRUE(wrong.LastError().isLoginRefused()) << Err(wrong.LastError());
    EXPECT_EQ(wrong.LastError().engineCode, 1045);
    // The message may go to a log or to the screen, so the password that was tried must not be
    // part of it.
    EXPECT_FALSE(wrong.LastError().message.contains(QLatin1String("not-the-password")));

    Connection nowhere;
    SetMySqlParams(nowhere, file());
    nowhere.SetParam(QStringLiteral("Port"), QStringLiteral("1"));
    EXPECT_FALSE(nowhere.Open());
    EXPECT_TRUE(nowhere.LastError().isUnreachable()) << Err(nowhere.LastError());

    Connection missing;
    // A name just drawn and not used to create anything. The server and the login are right, so
    // only the missing database can cause the refusal, and Open must not create it.
    SetMySqlParams(missing, NewMySqlDatabase());
    EXPECT_FALSE(missing.Open());
    EXPECT_TRUE(missing.LastError().isDatabaseMissing()) << Err(missing.LastError());
    EXPECT_EQ(missing.LastError().engineCode, 1049);
}

TEST_P(DataMySQL, ReportsKeyViolationsWithTheirNumbers)
{
    Exec(QStringLiteral("CREATE TABLE PADRE (ID INTEGER NOT NULL PRIMARY KEY) ENGINE=InnoDB"));
    // InnoDB is named because it enforces foreign keys; an engine that does not would accept the
    // row with the missing parent.
    Exec(QStringLiteral("CREATE TABLE HIJO (ID INTEGER, P INTEGER, FOREIGN KEY (P) REFERENCES PADRE(ID)) ENGINE=InnoDB"));
    Exec(QStringLiteral("INSERT INTO PADRE VALUES (1)"));
    // The key 1 is there already. Further down, parent 2 does not exist, and the two violations
    // must come back with different numbers.
    EXPECT_FALSE(db.ExecSQL(QStringLiteral("INSERT INTO PADRE VALUES (1)")));
    EXPECT_EQ(db.LastError().engineCode, 1062) << Err(db.LastError());
    EXPECT_EQ(db.LastError().sqlState, "23000");
    EXPECT_FALSE(db.ExecSQL(QStringLiteral("INSERT INTO HIJO VALUES (1, 2)")));
    EXPECT_EQ(db.LastError().engineCode, 1452) << Err(db.LastError());
    EXPECT_FALSE(db.InTransaction()) << "the failed statement rolled back its auto-commit transaction";
}

TEST_P(DataMySQL, TellsALockConflictFromALockTimeout)
{
    Exec(QStringLiteral("CREATE TABLE L (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER) ENGINE=InnoDB"));
    Exec(QStringLiteral("INSERT INTO L VALUES (1, 0)"));
    // Two connections are needed, since a MySQL connection has a single transaction at a time.
    // This one keeps the row locked until the commit near the end of the test.
    ASSERT_TRUE(db.StartTransaction()) << Err(db.LastError());
    Exec(QStringLiteral("UPDATE L SET V = 1 WHERE ID = 1"));

    Connection other;
    Second(other);
    ASSERT_TRUE(other.Open()) << Err(other.LastError());
    TransactionOptions noWait;
    // Must fail at once and be told apart from a timeout. The transaction is rolled back after it,
    // so that the next one can start on the same connection with other options.
    noWait.wait = false;
    ASSERT_TRUE(other.StartTransaction(noWait)) << Err(other.LastError());
    EXPECT_FALSE(other.ExecSQL(QStringLiteral("UPDATE L SET V = 2 WHERE ID = 1")));
    EXPECT_TRUE(other.LastError().isLockConflict()) << Err(other.LastError());
    EXPECT_FALSE(other.LastError().isLockTimeout());
    ASSERT_TRUE(other.Rollback());

    TransactionOptions waitOne;
    // Now the update waits for a bounded time and gives up. The holder of the lock is in this same
    // thread, so the lock cannot be released in the meantime.
    waitOne.lockTimeout = 1;
    ASSERT_TRUE(other.StartTransaction(waitOne)) << Err(other.LastError());
    EXPECT_FALSE(other.ExecSQL(QStringLiteral("UPDATE L SET V = 3 WHERE ID = 1")));
    EXPECT_TRUE(other.LastError().isLockTimeout()) << Err(other.LastError());
    ASSERT_TRUE(other.Rollback());
    ASSERT_TRUE(db.Commit());
    // Both updates of the other connection failed, so the value is the one that the holder of the
    // lock wrote and committed.
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT V FROM L")).toInt(), 1);
}

TEST_P(DataMySQL, KeepsTheSnapshotOfASnapshotTransaction)
{
    Exec(QStringLiteral("CREATE TABLE S (A INTEGER) ENGINE=InnoDB"));
    Connection reader;
    Second(reader);
    ASSERT_TRUE(reader.Open());
    TransactionOptions snap;
    snap.isolation = Isolation::Snapshot;
    ASSERT_TRUE(reader.StartTransaction(snap)) << Err(reader.LastError());
    // Committed after the reader's transaction began but before its first read. InnoDB normally
    // fixes the snapshot at the first read and would then show this row, so the count of 0 needs a
    // snapshot taken when the transaction starts.
    Exec(QStringLiteral("INSERT INTO S VALUES (1)"));
    EXPECT_EQ(Scalar(reader, QStringLiteral("SELECT COUNT(*) FROM S")).toInt(), 0) << "a snapshot does not see later commits";
    ASSERT_TRUE(reader.Commit());
    EXPECT_EQ(Scalar(reader, QStringLiteral("SELECT COUNT(*) FROM S")).toInt(), 1);
    // One transaction per connection: a second one active at once is refused.
    Transaction a(reader), b(reader);
    ASSERT_TRUE(a.Start());
    EXPECT_FALSE(b.Start());
    EXPECT_EQ(b.LastError().kind, ErrorKind::Usage);
}

// The session keeps the level of its last transaction and sets it again only when the next one
// asks for another: every transaction runs at its own level, also the first one after a reopen.
TEST_P(DataMySQL, EachTransactionRunsAtItsOwnIsolationLevel)
{
    // Starts a transaction at the given level and returns the one that the server reports for the
    // session. The query is closed before the commit, and the text is copied out first because the
    // row is gone after that.
    const auto nivell = [&](Isolation i) {
        TransactionOptions o;
        o.isolation = i;
        Transaction t(db, o);
        EXPECT_TRUE(t.Start()) << Err(t.LastError());
        Query q(db, QStringLiteral("SELECT @@SESSION.tx_isolation"), &t);
        EXPECT_TRUE(q.Open()) << Err(q.LastError());
        const QString n = q.Eof() ? QString() : q.Value(0).toString();
        q.Close();
        EXPECT_TRUE(t.Commit());
        return n;
    };
    // The order matters. Snapshot comes twice in a row, where the level need not be set again, and
    // read committed comes back after the others, where it must be. Both read committed forms have
    // the same level on this engine.
    const struct {
        Isolation isolation;
        const char* nivell;
    } casos[] = {
        {Isolation::ReadCommitted, "READ-COMMITTED"},
        {Isolation::ReadCommittedRecordVersion, "READ-COMMITTED"},
        {Isolation::Snapshot, "REPEATABLE-READ"},
        {Isolation::Snapshot, "REPEATABLE-READ"},
        {Isolation::SnapshotTableStability, "SERIALIZABLE"},
        {Isolation::ReadCommitted, "READ-COMMITTED"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(nivell(c.isolation), QLatin1String(c.nivell));
    // A new session starts at the server's level (read committed is not the server's): its first
    // transaction sets its own again, even the level the old session had last.
    EXPECT_EQ(nivell(Isolation::ReadCommitted), QStringLiteral("READ-COMMITTED"));
    // The level was read committed just before the closing. If the layer still took that as set
    // after the reopening, the new session would run at the server's own level and the next check
    // would fail.
    db.Close();
    ASSERT_TRUE(db.Open()) << Err(db.LastError());
    EXPECT_EQ(nivell(Isolation::ReadCommitted), QStringLiteral("READ-COMMITTED"));
    EXPECT_EQ(nivell(Isolation::Snapshot), QStringLiteral("REPEATABLE-READ"));
}

// A lost link is reported and never re-established behind the caller's back: a new session
// would have dropped the named locks the old one held.
TEST_P(DataMySQL, ReportsALostConnectionWithoutReconnecting)
{
    const qint64 id = Scalar(db, QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
    // A timeout of 0 means the lock is taken now or not at all, and 1 says that it was taken. The
    // lock belongs to the session, so it serves below to show whether that session is gone.
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT GET_LOCK('quorva-test-lock', 0)")).toInt(), 1);
    Connection killer;
    Second(killer);
    ASSERT_TRUE(killer.Open()) << Err(killer.LastError());
    // Ends the session of db from the server's side, as a lost link would, without the client
    // being told.
    ASSERT_TRUE(killer.ExecSQL(QStringLiteral("KILL :ID"), {{QStringLiteral("ID"), id}})) << Err(killer.LastError());

    Query q(db, QStringLiteral("SELECT CONNECTION_ID()"));
    EXPECT_FALSE(q.Open());
    EXPECT_TRUE(q.LastError().isUnreachable()) << Err(q.LastError());
    EXPECT_FALSE(db.Connected());
    // A second try fails as well. Had the layer quietly made a new session, this statement would
    // work and the caller would not learn that its lock is gone.
    EXPECT_FALSE(db.ExecSQL(QStringLiteral("SELECT 1")));
    // The lock went with the session (the server ends a killed session a moment later).
    EXPECT_EQ(Scalar(killer, QStringLiteral("SELECT GET_LOCK('quorva-test-lock', 10)")).toInt(), 1);
    killer.ExecSQL(QStringLiteral("SELECT RELEASE_LOCK('quorva-test-lock')"));
    // Opening again is the caller's decision, and gives a new session.
    db.Close();
    ASSERT_TRUE(db.Open()) << Err(db.LastError());
    EXPECT_NE(Scalar(db, QStringLiteral("SELECT CONNECTION_ID()")).toLongLong(), id);
}

// A lost link leaves its session's objects behind: opening the connection again, with or without
// closing it first, gives its transactions and queries the new session (never the dead one's).
TEST_P(DataMySQL, OpensAgainOverALostLinkWithTheTransactionsAndQueriesItHad)
{
    Exec(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)"));
    const qint64 id = Scalar(db, QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
    // The transaction has a write that was not committed and the query has run once before the
    // link goes, so both carry something of the old session that must not be used in the new one.
    Transaction t(db);
    ASSERT_TRUE(t.Start()) << Err(db.LastError());
    ASSERT_TRUE(db.ExecSQL(QStringLiteral("INSERT INTO T (ID) VALUES (1)"), {}, &t)) << Err(db.LastError());
    Query q(db, QStringLiteral("SELECT COUNT(*) FROM T"), &t);
    ASSERT_TRUE(q.Open()) << Err(q.LastError());
    q.Close();
    Connection killer;
    Second(killer);
    ASSERT_TRUE(killer.Open()) << Err(killer.LastError());
    ASSERT_TRUE(killer.ExecSQL(QStringLiteral("KILL :ID"), {{QStringLiteral("ID"), id}})) << Err(killer.LastError());
    EXPECT_FALSE(q.Open());
    EXPECT_TRUE(q.LastError().isUnreachable()) << Err(q.LastError());
    EXPECT_FALSE(db.Connected());

    // Opened without a Close before it: a lost link counts as not connected, and Open must clear
    // what is left of it by itself.
    ASSERT_TRUE(db.Open()) << Err(db.LastError());
    // The insert went with the old session's transaction.
    ASSERT_TRUE(t.Start()) << Err(db.LastError());
    {
        Query sessio(db, QStringLiteral("SELECT CONNECTION_ID()"), &t);
        ASSERT_TRUE(sessio.Open()) << Err(sessio.LastError());
        EXPECT_NE(sessio.Value(0).toLongLong(), id);
    }
    // The same query object runs in the new session, although it was prepared in the dead one. It
    // counts 0, as the server undid the insert when the old session ended.
    ASSERT_TRUE(q.Open()) << Err(q.LastError());
    EXPECT_EQ(q.Value(0).toInt(), 0);
    q.Close();
    ASSERT_TRUE(db.ExecSQL(QStringLiteral("INSERT INTO T (ID) VALUES (2)"), {}, &t)) << Err(db.LastError());
    ASSERT_TRUE(t.Commit()) << Err(db.LastError());
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT MAX(ID) FROM T")).toInt(), 2);
}

// The procedure comes without a DELIMITER line, so the script has to find its end by following the
// nested BEGIN, IF and CASE blocks, a label and a semicolon in a comment. The trigger uses
// DELIMITER, the other way to mark an end. The texts with semicolons in quotes must not be split
// either.
const char* kMySqlProgramScript = R"(
CREATE TABLE ART (ID INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY, NOMBRE VARCHAR(30), PRECIO DECIMAL(15,2) DEFAULT 0, VECES INTEGER DEFAULT 0);
CREATE PROCEDURE SUBE (IN CUANTO DECIMAL(15,2))
SALIDA: BEGIN
  DECLARE N INT;
  IF (CUANTO = 0) THEN
    LEAVE SALIDA;
  END IF;
  SET N = CASE WHEN CUANTO > 100 THEN 2 ELSE 1 END;
  UPDATE ART SET PRECIO = PRECIO + CUANTO, VECES = VECES + N; -- ; in a comment
END;
DELIMITER |
CREATE TRIGGER ART_BU
BEFORE UPDATE
ON ART
FOR EACH ROW
BEGIN
  IF (NEW.NOMBRE = 'x;y') THEN
    SET NEW.NOMBRE = 'z';
  END IF;
END|
DELIMITER ;
INSERT INTO ART (NOMBRE, PRECIO) VALUES ('Café; solo', 1.20);
INSERT INTO ART (NOMBRE, PRECIO) VALUES (:NOMBRE, :PRECIO);
CALL SUBE(1.00);
UPDATE ART SET NOMBRE = 'x;y' WHERE ID = 2;
)";

TEST_P(DataMySQL, RunsAScriptWithAProcedureDelimitersAndParameters)
{
    Script s(db);
    s.SetParam(QStringLiteral("nombre"), QStringLiteral("Menú del día"));
    s.SetParam(QStringLiteral("PRECIO"), QVariant::fromValue(Money::fromUnits(125000)));
    ASSERT_TRUE(s.Execute(QString::fromUtf8(kMySqlProgramScript))) << Err(s.LastError());
    // Table, procedure, trigger, two inserts, the CALL and the UPDATE make seven; the DELIMITER
    // lines are not counted.
    EXPECT_EQ(s.ExecutedCount(), 7);
    Query q(db, QStringLiteral("SELECT NOMBRE, PRECIO, VECES FROM ART ORDER BY ID"));
    ASSERT_TRUE(q.Open()) << Err(q.LastError());
    EXPECT_EQ(q.Value(0).toString(), "Café; solo");
    // The call added 1.00 to both rows, so 1.20 became 2.20 or 22000 units, and 12.50 became 13.50
    // or 135000. An amount of at most 100 counts one time, which is the 1 in VECES.
    EXPECT_EQ(q.Value(1).value<Money>(), Money::fromUnits(22000));
    EXPECT_EQ(q.Value(2).toInt(), 1);
    ASSERT_TRUE(q.Next());
    // The script set the name to 'x;y' and the trigger turned it into 'z', so the trigger was
    // stored whole, semicolons included.
    EXPECT_EQ(q.Value(0).toString(), "z");
    EXPECT_EQ(q.Value(1).value<Money>(), Money::fromUnits(135000));
    q.Close();
    // A table without columns of its own to fill takes DEFAULT VALUES.
    Exec(QStringLiteral("CREATE TABLE SOLO (ID INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY, V INTEGER DEFAULT 7)"));
    // MySQL has no such form of INSERT, so the layer has to rewrite it; the 7 below is the default
    // of the column.
    Exec(QStringLiteral("INSERT INTO SOLO DEFAULT VALUES"));
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT V FROM SOLO")).toInt(), 7);
}

// ------------------------------------------------------------------ statements kept prepared

// The value of SELECT V FROM KEPT WHERE ID = id, through a query of its own.
QVariant KeptValue(Connection& c, int id, Transaction* t = nullptr)
{
    // The query ends with the function, so when a statement is used again by a later call it must
    // have been kept by the connection. The text is the same for all ids, which makes these calls
    // share one kept statement.
    Query q(c, QStringLiteral("SELECT V FROM KEPT WHERE ID = :ID"), t);
    q.SetParam(QStringLiteral("ID"), id);
    EXPECT_TRUE(q.Open()) << Err(q.LastError());
    return q.Eof() ? QVariant() : q.Value(0);
}

TEST_P(DataDb, KeepsStatementsPreparedAcrossQueriesAndTransactionsOnlyUnderAReuseScope)
{
    Exec(QStringLiteral("CREATE TABLE KEPT (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(20))"));
    const QString insert = QStringLiteral("INSERT INTO KEPT (ID, V) VALUES (:ID, :V)");
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(db.ExecSQL(insert, {{QStringLiteral("ID"), i}, {QStringLiteral("V"), QStringLiteral("v%1").arg(i)}}))
            << Err(db.LastError());
    // Three runs of the same text have left nothing behind, because no StatementReuse object was
    // alive.
    EXPECT_EQ(CachedStatements(db), 0) << "nothing is kept without a scope";
    {
        // Keeping is on while this object lives. The block around it ends the scope so that the
        // last lines can check the state without one.
        StatementReuse reuse(db);
        for (int round = 0; round < 2; ++round)
            for (int i = 1; i <= 3; ++i)
                EXPECT_EQ(KeptValue(db, i).toString(), QStringLiteral("v%1").arg(i));
        EXPECT_EQ(KeptValue(db, 9), QVariant()) << "no row stays no row";
        EXPECT_EQ(CachedStatements(db), 1);
        // The seven reads so far, two rounds of three and the one of the missing key, share one
        // text. The first prepared it and the other six found it, which gives six hits and one
        // kept statement.
        EXPECT_EQ(StatementCacheHits(db), 6);
        // A statement prepared for one transaction runs in the next, and rolled-back rows are gone.
        for (int i = 4; i <= 5; ++i) {
            Transaction t(db);
            Query q(db, insert, &t);
            q.SetParam(QStringLiteral("ID"), i);
            q.SetParam(QStringLiteral("V"), QStringLiteral("v%1").arg(i));
            ASSERT_TRUE(q.Exec()) << Err(q.LastError());
            EXPECT_EQ(q.RowsAffected(), 1);
            EXPECT_EQ(KeptValue(db, i, &t).toString(), QStringLiteral("v%1").arg(i));
            // Row 4 is committed and row 5 rolled back, with the same insert text in both rounds.
            // The insert kept from the first transaction must write into the second one, so that
            // its rollback takes the row away.
            ASSERT_TRUE(i == 4 ? t.Commit() : t.Rollback()) << Err(t.LastError());
        }
        EXPECT_EQ(KeptValue(db, 4).toString(), QStringLiteral("v4"));
        EXPECT_EQ(KeptValue(db, 5), QVariant());
        // The key read and the insert; running them in other transactions adds no further entries.
        EXPECT_EQ(CachedStatements(db), 2);
    }
    // Taken after the scope has ended. The read that follows has a text that was kept before, and
    // the count must still not move.
    const qint64 hits = StatementCacheHits(db);
    EXPECT_EQ(KeptValue(db, 1).toString(), QStringLiteral("v1"));
    EXPECT_EQ(StatementCacheHits(db), hits) << "a query prepared outside every scope prepares its own";
}

TEST_P(DataDb, GivesASecondQueryOfTheSameTextItsOwnStatementWhileTheFirstReads)
{
    Exec(QStringLiteral("CREATE TABLE KEPT (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(20))"));
    for (int i = 1; i <= 4; ++i)
        Exec(QStringLiteral("INSERT INTO KEPT (ID, V) VALUES (%1, 'v%1')").arg(i));
    StatementReuse reuse(db);
    // Both queries have exactly this text. While the outer one is on a row its statement is busy,
    // and running the inner one on it would lose the outer one's place.
    const QString text = QStringLiteral("SELECT ID FROM KEPT WHERE ID >= :DE ORDER BY ID");
    Transaction t(db);
    QList<int> outer, inner;
    // In the second round both statements are already there from the first, and the results must
    // be the same as before.
    for (int round = 0; round < 2; ++round) {
        Query a(db, text, &t);
        a.SetParam(QStringLiteral("DE"), 1);
        ASSERT_TRUE(a.Open()) << Err(a.LastError());
        for (; !a.Eof(); a.Next()) {
            outer << a.Value(0).toInt();
            Query b(db, text, &t);
            b.SetParam(QStringLiteral("DE"), a.Value(0).toInt());
            ASSERT_TRUE(b.Open()) << Err(b.LastError());
            int n = 0;
            for (; !b.Eof(); b.Next())
                ++n;
            inner << n;
        }
        EXPECT_FALSE(a.LastError().isError()) << Err(a.LastError());
    }
    EXPECT_EQ(outer, QList<int>({1, 2, 3, 4, 1, 2, 3, 4}));
    // The inner query counts the rows from the outer one's key upwards: 4 from key 1, then 3, 2
    // and 1. The outer list shows that no row was skipped or read twice in the meantime.
    EXPECT_EQ(inner, QList<int>({4, 3, 2, 1, 4, 3, 2, 1}));
    EXPECT_EQ(CachedStatements(db), 2) << "both statements are kept for the next nested use";
    EXPECT_TRUE(t.Commit()) << Err(t.LastError());
}

TEST_P(DataDb, LetsKeptStatementsGoBeforeDdlAndOnReconnecting)
{
    Exec(QStringLiteral("CREATE TABLE KEPT (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(20))"));
    Exec(QStringLiteral("INSERT INTO KEPT (ID, V) VALUES (1, 'a')"));
    StatementReuse reuse(db);
    // The number of columns that SELECT * gives. A statement kept from before a change of the
    // table would still answer with the old number.
    const auto columns = [&] {
        Query q(db, QStringLiteral("SELECT * FROM KEPT"));
        EXPECT_TRUE(q.Open()) << Err(q.LastError());
        return q.FieldCount();
    };
    EXPECT_EQ(columns(), 2);
    ASSERT_EQ(CachedStatements(db), 1);
    // The table a kept statement reads is changed, dropped and made again through the layer.
    Exec(QStringLiteral("ALTER TABLE KEPT ADD W INTEGER"));
    // Any kept statement could depend on the changed table, and one that is prepared can also
    // stand in the way of the change, so none is left after it.
    EXPECT_EQ(CachedStatements(db), 0);
    EXPECT_EQ(columns(), 3) << "the statement is prepared again on the changed table";
    EXPECT_EQ(KeptValue(db, 1).toString(), QStringLiteral("a"));
    EXPECT_EQ(CachedStatements(db), 2);
    Exec(QStringLiteral("DROP TABLE KEPT"));
    EXPECT_EQ(CachedStatements(db), 0);
    Exec(QStringLiteral("CREATE TABLE KEPT (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)"));
    Exec(QStringLiteral("INSERT INTO KEPT (ID, V) VALUES (1, 42)"));
    EXPECT_EQ(KeptValue(db, 1).toInt(), 42);
    EXPECT_EQ(columns(), 2);
    // The new table began with none kept, and the CREATE itself is not kept. Then came the insert,
    // the read by key and the SELECT *, one statement each.
    EXPECT_EQ(CachedStatements(db), 3) << "the insert's, the key read's and the whole read's";
    // Closing lets them go; after opening again the same texts prepare anew and read the same.
    if (GetParam() == Target::SQLite)
        return;  // a database in memory does not outlive its connection
    db.Close();
    EXPECT_EQ(CachedStatements(db), 0);
    ASSERT_TRUE(db.Open()) << Err(db.LastError());
    // The first read after the reopening must prepare again and add no hit, and the second one
    // finds it. The reuse scope was opened before the close and still holds for the new session.
    const qint64 hits = StatementCacheHits(db);
    EXPECT_EQ(KeptValue(db, 1).toInt(), 42);
    EXPECT_EQ(StatementCacheHits(db), hits);
    EXPECT_EQ(KeptValue(db, 1).toInt(), 42);
    EXPECT_EQ(StatementCacheHits(db), hits + 1);
}

TEST_P(DataDb, KeepsAtMostTheBoundOfStatementsTheLeastRecentlyUsedGoingFirst)
{
    Exec(QStringLiteral("CREATE TABLE KEPT (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(20))"));
    Exec(QStringLiteral("INSERT INTO KEPT (ID, V) VALUES (1, 'a')"));
    StatementReuse reuse(db);
    // The number is part of the text, so each n is a statement of its own. The table's one ID is
    // 1, so the answer is n + 1.
    const auto run = [&](int n) {
        Query q(db, QStringLiteral("SELECT ID + %1 FROM KEPT").arg(n));
        EXPECT_TRUE(q.Open()) << Err(q.LastError());
        return q.Value(0).toInt();
    };
    // Four texts more than the bound, so 0 to 3 are pushed out and the newest ones, up to
    // kStatementCacheSize + 3, are kept.
    for (int n = 0; n < kStatementCacheSize + 4; ++n)
        ASSERT_EQ(run(n), n + 1);
    EXPECT_EQ(CachedStatements(db), kStatementCacheSize);
    const qint64 hits = StatementCacheHits(db);
    EXPECT_EQ(run(kStatementCacheSize + 3), kStatementCacheSize + 4);
    EXPECT_EQ(StatementCacheHits(db), hits + 1) << "the newest is kept";
    // The result is still right, since a statement that went is simply prepared again. What shows
    // that it had gone is the count of hits, which stays where it was.
    EXPECT_EQ(run(0), 1);
    EXPECT_EQ(StatementCacheHits(db), hits + 1) << "the oldest went";
}

}  // namespace
