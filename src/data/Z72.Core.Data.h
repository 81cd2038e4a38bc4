#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <functional>

// The program's data-access layer: connections, transactions, statements and scripts over the
// engines' own client libraries (Firebird through libfbclient, MySQL/MariaDB through MariaDB
// Connector/C, SQLite in memory). Engine headers stay in the .cpp files.
//
// Rules every class here keeps:
// - Failures of the server are results, never exceptions: operations answer false (or a null
//   value) and the object keeps a DbError (LastError()), copied to its connection's LastError().
// - A connection belongs to the thread that opened it; any use of it, of its transactions or of
//   its queries from another thread fails with an error (kind Usage) and touches nothing.
// - Texts are QString at the edge, converted to the connection's character set. On ISO8859_1 (the
//   program's Firebird connection) the bytes are those of Windows-1252, the program's code page:
//   the euro sign, typographic quotes and dashes take the codes 0x80-0x9F that ISO8859_1 leaves to
//   control characters, so CHAR, VARCHAR and blobs keep them. A text holding a character that code
//   page cannot hold ("Ω", for one) is refused with an error naming the character; nothing is
//   replaced silently. UTF8 connections hold anything.
// - Values read come back as typed QVariant (see Query::Value); NULL is a null, invalid QVariant.
namespace dal {

// The engine behind a connection, from its "DriverID" parameter.
enum class Engine {
    None,      // no or unknown DriverID
    Firebird,  // any DriverID starting with "FB" or "FIREBIRD"
    MySQL,     // "MySQL" or "MariaDB": a MySQL or MariaDB server
    SQLite,    // "SQLite": a database in memory (or the file named by "Database=")
};

// What a failure means to a caller that reacts to it.
enum class ErrorKind {
    None,             // no error
    LoginRefused,     // the server refused user or password (Firebird 335544472, MySQL 1045)
    Unreachable,      // no server at that address, or the link to it was lost (335544721, MySQL 2003, 2006, 2013, ...)
    DatabaseMissing,  // the database file does not exist or is not a database (MySQL 1049 unknown database)
    DatabaseInUse,    // another process holds the database file with an engine that cannot share it (Firebird
                      // 335545107, "Database already opened with engine instance, incompatible with current")
    LockConflict,     // a row is locked or updated by another transaction (NO WAIT, deadlock; MySQL 1213,
                      // and 1205 in a NO WAIT transaction)
    LockTimeout,      // waited for a locked row up to the lock timeout (also a lock conflict; Firebird 3
                      // reports it with a conflict's codes, told apart by the transaction's timeout)
    Usage,            // the layer refused the call itself (closed, other thread, bad escape, ...)
    Other,            // any other failure of the engine
};

// A failure as the engine (or the layer) reported it.
struct DbError {
    ErrorKind kind = ErrorKind::None;
    qint64 engineCode = 0;     // first engine code: GDS code on Firebird, error number on MySQL (1062 duplicate
                               // key, 1451/1452 foreign key, ...), extended result code on SQLite; 0 for the layer's own
    QList<qint64> engineCodes; // every engine code of the report, in order (Firebird status vector)
    int sqlCode = 0;           // Firebird SQLCODE (negative), 0 elsewhere
    QString sqlState;          // five-character SQLSTATE when the engine gives one
    QString message;           // the full message text, all lines joined by "\n"

    bool isError() const { return kind != ErrorKind::None; }
    bool hasCode(qint64 code) const { return engineCodes.contains(code); }
    bool isLoginRefused() const { return kind == ErrorKind::LoginRefused; }
    bool isUnreachable() const { return kind == ErrorKind::Unreachable; }
    bool isDatabaseMissing() const { return kind == ErrorKind::DatabaseMissing; }
    bool isDatabaseInUse() const { return kind == ErrorKind::DatabaseInUse; }
    // True for a lock conflict and for a lock timeout.
    bool isLockConflict() const { return kind == ErrorKind::LockConflict || kind == ErrorKind::LockTimeout; }
    bool isLockTimeout() const { return kind == ErrorKind::LockTimeout; }
    // "message" plus the codes, for logs and test output.
    QString toString() const;
};

// Isolation of a transaction. SQLite ignores it (its transactions are serializable). MySQL: READ
// COMMITTED for both read-committed kinds, REPEATABLE READ with a consistent snapshot taken at
// the start for Snapshot, SERIALIZABLE for SnapshotTableStability.
enum class Isolation {
    ReadCommitted,              // reads committed data; a row with an uncommitted change conflicts (NO RECORD_VERSION)
    ReadCommittedRecordVersion, // reads the last committed version of each row (RECORD_VERSION)
    Snapshot,                   // sees the database as it was when the transaction started (CONCURRENCY)
    SnapshotTableStability,     // snapshot with the tables it touches reserved (CONSISTENCY)
};

// How a transaction starts; changed only while it is not active.
struct TransactionOptions {
    Isolation isolation = Isolation::ReadCommittedRecordVersion;
    bool wait = true;     // wait for a locked row (false: NO WAIT, a lock conflict at once)
    int lockTimeout = 0;  // seconds to wait when wait is true; 0 waits without limit
    bool readOnly = false;
};

class Connection;
class Transaction;
class Query;

// Kind of a result column.
enum class FieldType {
    Unknown, SmallInt, Integer, BigInt, Numeric, Float, Double, Boolean,
    Char, VarChar, Date, Time, Timestamp, TextBlob, BinaryBlob,
};

// Description of a result column.
struct FieldInfo {
    QString name;          // the column's alias as the statement names it (upper case on Firebird for unquoted names)
    QString table;         // the table it comes from, empty for an expression
    FieldType type = FieldType::Unknown;
    int length = 0;        // characters for Char/VarChar; digits for Numeric (on Firebird those of its
                           // storage: 4, 9 or 18); bytes for other fixed types; 0 for blobs
    int scale = 0;         // decimals of a Numeric (0 for other types)
    bool nullable = true;
    QString sqlType;       // the type as SQL writes it: "NUMERIC(18,4)", "VARCHAR(40)", "BLOB SUB_TYPE TEXT"
};

// A connection to one database. The parameter list ("Key=Value" lines, keys case-insensitive):
//   DriverID      FB..., FIREBIRD... (Firebird), SQLite, MySQL or MariaDB
//   Server        Firebird server "host/port" or "host"; empty or without host ("/24165"): the
//                 embedded engine in this process on a local file. MySQL: the host (empty: localhost)
//   Protocol      TCPIP (default with a server) or Local (embedded even with a Server given)
//   Database      the database file (Firebird); SQLite: a file, or empty/":memory:" for memory
//   User_Name, Password   login; embedded Firebird accepts any password
//   CharacterSet  connection character set: ISO8859_1 (default on Firebird; Windows-1252 bytes, see
//                 above), UTF8, NONE (= ISO8859_1);
//                 MySQL always speaks utf8mb4 with the collation utf8mb4_spanish_ci
//   MySQL only:   Port, LoginTimeOut (seconds), Compress (true), UseSSL (true: TLS required),
//                 SSL_key, SSL_cert (client key and certificate files), SSL_ca (with it the
//                 server's certificate is verified). The link is never re-established on its own:
//                 a lost server fails the statement (kind Unreachable) and the connection reads
//                 as not connected until it is opened again.
// Other keys (OSAuthent, ExtendedMetadata, ...) are kept and ignored.
//
// Default transaction and auto-commit (the one rule): a statement run without a Transaction
// uses the connection's default transaction. With AutoCommit on (the default) that transaction
// starts when a statement needs it and commits as soon as the statement is done: a statement
// without rows at once after it ran, a SELECT when its query is closed or read to the end (while
// other queries still read through it, a write commits with commit-retaining so their cursors
// stay open); a failed statement rolls it back. StartTransaction() suspends auto-commit until the
// next Commit() or Rollback(). With AutoCommit off the default transaction stays open until an
// explicit Commit() or Rollback(); closing the connection rolls back what was not committed.
class Connection {
public:
    Connection();
    ~Connection();  // closes: rolls back every active transaction
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The parameter list, to clear and fill before Open. Changes apply on the next Open.
    QStringList& Params();
    const QStringList& Params() const;
    // The value of one parameter (empty when absent), and replacing or appending one.
    QString Param(const QString& key) const;
    void SetParam(const QString& key, const QString& value);
    // The engine named by DriverID.
    Engine engine() const;
    // Whether that engine runs inside this process on a local file (embedded Firebird, SQLite) rather
    // than behind a server, by the parameters.
    bool InProcess() const;

    // Opens with the parameters; true when connected (already connected: true, nothing done).
    bool Open();
    // Closes queries' cursors and statements, rolls back active transactions, disconnects.
    void Close();
    bool Connected() const;
    // Opens or closes as asked; the answer is whether the state asked for was reached.
    bool SetConnected(bool value);

    // Creates the database named by the parameters and leaves the connection open on it.
    // Firebird: default character set of the CharacterSet parameter (ISO8859_1 when empty),
    // page size 8192 or 16384 (any other value becomes 8192); fails when the file exists.
    // MySQL: a database (schema) of character set utf8mb4, collation utf8mb4_spanish_ci; fails
    // when it exists.
    // SQLite: the same as Open.
    bool CreateDatabase(int pageSize = 8192);
    // Drops the database named by the parameters (opening it first when needed) and leaves the
    // connection closed. Fails while other connections use it. SQLite: closes (memory is freed).
    bool DropDatabase();

    // The last error of this connection or of anything run on it; cleared by each successful Open.
    const DbError& LastError() const;

    // Default transaction (see the class comment).
    Transaction& DefaultTransaction();
    bool AutoCommit() const;
    void SetAutoCommit(bool value);
    // Starts the default transaction with these options (commits it first when active).
    bool StartTransaction(const TransactionOptions& options = TransactionOptions());
    // Whether the default transaction is active.
    bool InTransaction() const;
    // Commit, commit-retaining and rollback of the default transaction; true when not active.
    bool Commit();
    bool CommitRetaining();
    bool Rollback();

    // Runs one statement (with named parameters) without keeping a query; true on success.
    // transaction nullptr: the default transaction.
    bool ExecSQL(const QString& sql, const QVariantMap& params = QVariantMap(),
                 Transaction* transaction = nullptr);
    // Rows affected by the last ExecSQL.
    qint64 RowsAffected() const;

    // The server's version text ("3.0.11" on Firebird, "3.40.1" on SQLite); empty when closed.
    QString ServerVersion();

    // SQLite: a number that changes whenever a statement run on this connection may have changed
    // its data or tables (any statement but a read-only query, and every rollback), never the same
    // for two connections or two openings; a reader may keep what it read while the number stays.
    // -1 on the other engines and while closed.
    qint64 DataVersion() const;

    struct Impl;
    Impl* impl() const { return d.get(); }

private:
    std::unique_ptr<Impl> d;
};

// A transaction of a connection, one of several that may be active on it at once (Firebird;
// SQLite and MySQL allow one active transaction per connection). Statements start it when needed.
// Destroyed while active, it rolls back.
class Transaction {
public:
    explicit Transaction(Connection& connection, const TransactionOptions& options = TransactionOptions());
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    const TransactionOptions& Options() const;
    // Changes the options; refused (false) while active.
    bool SetOptions(const TransactionOptions& options);

    // Starts it; true when already active.
    bool Start();
    bool Active() const;
    // Commit and rollback end it (open cursors on it are closed); the retaining forms keep it
    // active and its cursors open. Each answers true when there was nothing to do.
    bool Commit();
    bool CommitRetaining();
    bool Rollback();
    bool RollbackRetaining();

    // nullptr once its connection object is destroyed.
    Connection* connection() const;
    const DbError& LastError() const;

    struct Impl;
    Impl* impl() const { return d.get(); }

private:
    std::unique_ptr<Impl> d;
};

// A statement with named parameters, prepared once and executed many times.
//
// SQL: ":NAME" is a parameter (letters, digits, "_", "$"; names are case-insensitive and may
// repeat: every occurrence takes the same value); a ":" inside a string literal, a quoted
// name or a comment is text. Bodies of CREATE/ALTER/RECREATE PROCEDURE, TRIGGER, FUNCTION and
// PACKAGE hold PSQL variables, not parameters; in EXECUTE BLOCK only the header before AS holds
// parameters. Escapes are translated per engine before preparing (an unknown one is an error):
//   {LIMIT(n)}        Firebird "ROWS n", MySQL and SQLite "LIMIT n" (place it at the end of the SELECT)
//   {LIMIT(skip,n)}   Firebird "ROWS skip+1 TO skip+n", MySQL "LIMIT skip, n", SQLite "LIMIT n OFFSET skip"
//   {fn IIF(c,a,b)}   Firebird "IIF(c,a,b)", MySQL "IF(c,a,b)", SQLite "CASE WHEN c THEN a ELSE b END"
//   {YEAR(d)}         Firebird "EXTRACT(YEAR FROM d)", MySQL "YEAR(d)", SQLite the year of the date text
//   {SUBSTRING(t,i,n)} Firebird "SUBSTRING(t FROM i FOR n)", MySQL "SUBSTRING(t,i,n)", SQLite "substr(t,i,n)"
//   {LTRIM(t)}, {RTRIM(t)}  Firebird "TRIM(LEADING|TRAILING FROM t)", elsewhere LTRIM/RTRIM
//   {LENGTH(t)}       characters: Firebird and MySQL "CHAR_LENGTH(t)", SQLite "length(t)"
// On MySQL "INSERT INTO t DEFAULT VALUES" becomes "INSERT INTO t () VALUES ()"; a `name` in
// back-quotes is a name, never a parameter.
// "COMMIT", "COMMIT RETAIN", "ROLLBACK" ("WORK" allowed) act on the query's transaction, and
// "SET TRANSACTION [READ WRITE|READ ONLY] [WAIT|NO WAIT] [ISOLATION LEVEL] {SNAPSHOT [TABLE
// STABILITY]|READ COMMITTED [NO] RECORD_VERSION} [LOCK TIMEOUT n]" restarts it with those options.
//
// Values bound (SetParam): null (a null QVariant; a QVariant holding an empty or null QString is
// the empty text, not NULL), bool, int, qint64, double, Money (exact into NUMERIC/DECIMAL of any
// scale up to 4; a scale below the value's decimals rounds half away from zero), QString, QDate,
// QTime, QDateTime (its own date and time fields, no zone conversion), QByteArray (a blob of any
// size, or the bytes of a text). A value the parameter's type cannot take (a text that is not a
// number, a number out of range, a text longer than the column, a date in a text that is not
// ISO "yyyy-MM-dd") is refused with an error (kind Usage) before anything is sent.
//
// Values read (Value): SMALLINT and INTEGER int, BIGINT qint64; NUMERIC/DECIMAL with scale 1..4
// Money (exact), scale 0 qint64, scale above 4 double (not exact); FLOAT/DOUBLE double; BOOLEAN
// bool; CHAR QString with its trailing blanks up to the declared length, on Firebird and MySQL
// alike (MySQL strips them; the layer pads as Firebird does), VARCHAR QString; DATE
// QDate, TIME QTime (milliseconds; Firebird's tenths of a millisecond are cut), TIMESTAMP
// QDateTime in local time with the stored fields; text blob QString, binary blob and
// CHARACTER SET OCTETS QByteArray; NULL a null QVariant. A statement without cursor that returns
// values (INSERT ... RETURNING, EXECUTE PROCEDURE with outputs) reads as a result of one row.
// Blobs are read from the engine when their Value is asked for.
// SQLite keeps each value's type by the column's declared type: NUMERIC(p,s)/DECIMAL(p,s) with
// s in 1..4, MONEY and CURRENCY read as Money (stored as REAL when that is exact, i.e. up to 15
// significant digits, else as the exact decimal text in a blob so it still reads back exact);
// DATE, TIME, TIMESTAMP/DATETIME as text "yyyy-MM-dd hh:mm:ss.zzz" read back as QDate, QTime,
// QDateTime; BOOLEAN as 0/1 read as bool; FLOAT/DOUBLE/REAL double; BIGINT qint64, other
// INTEGER-like int (qint64 beyond 32 bits); CHAR is stored and read as given (no padding: SQLite
// compares texts exactly, so a padded value would miss its own row); a column without
// declared type (an expression) by its stored class: qint64, double, QString, QByteArray.
class Query {
public:
    // transaction nullptr: the connection's default transaction.
    explicit Query(Connection& connection, Transaction* transaction = nullptr);
    Query(Connection& connection, const QString& sql, Transaction* transaction = nullptr);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Sets the text; closes and unprepares, and forgets the parameter values.
    void SetSQL(const QString& sql);
    QString SQL() const;
    // The text as sent to the engine after escapes and parameters were translated (after Prepare).
    QString TranslatedSQL() const;
    void SetTransaction(Transaction* transaction);
    Transaction* transaction() const;

    // Translates and prepares; Exec and Open prepare on their own when needed.
    bool Prepare();
    bool Prepared() const;
    void Unprepare();

    // Distinct parameter names in order of first appearance (upper case).
    QStringList ParamNames() const;
    // Sets a parameter's value (kept across executions); false, with an error, for a name the
    // statement does not have.
    bool SetParam(const QString& name, const QVariant& value);
    // Sets the value of the parameter at that place of ParamNames, without looking its name up (a
    // statement of thousands of parameters); false, with an error, out of range.
    bool SetParamAt(qsizetype index, const QVariant& value);
    QVariant Param(const QString& name) const;
    // All parameters back to null.
    void ClearParams();

    // MySQL/MariaDB keep the whole result of a query on the client when it opens (so that other
    // statements can run on the session while it is read). With this on, rows come from the server
    // as Next asks for them: a reader of the first pages of a long result does not wait for the
    // rest. Any other statement on the connection while rows are still pending first reads the
    // rest into memory, so it works as before. Closing the query reads away a short rest; when more
    // is left, the server is asked first (KILL QUERY, from a second session of the same login) to
    // stop the statement, and only what was already on its way is read away; the session and its
    // transaction go on. Firebird and SQLite always read as they go. Off by default; takes effect at
    // the next execution.
    void SetFetchAsNeeded(bool value);
    bool FetchAsNeeded() const;

    // Executes. A statement that returns rows is left open on its first row (see Open).
    bool Exec();
    // Executes and positions on the first row; Eof() is true when there is none.
    bool Open();
    // Moves to the next row; false at the end (Eof) or on error (LastError).
    bool Next();
    bool Eof() const;
    // Whether a result is open.
    bool Active() const;
    // Closes the result, keeping the statement prepared.
    void Close();

    // Columns of the result (available after Prepare).
    int FieldCount() const;
    const FieldInfo& Field(int index) const;
    QString FieldName(int index) const;
    // Index of a column by name, case-insensitive; -1 when absent.
    int FieldIndex(const QString& name) const;

    // Values of the current row; a null QVariant at Eof, for NULL, or for a bad index or name
    // (the last two also set LastError).
    QVariant Value(int index) const;
    QVariant Value(const QString& name) const;
    bool IsNull(int index) const;
    // Every value of the current row, in column order.
    QVariantList Row() const;

    // Rows inserted, updated or deleted by the last execution (asked of the engine on first call).
    qint64 RowsAffected() const;
    // SQLite: the rowid of the row the last execution inserted (as last_insert_rowid() after it);
    // -1 on the other engines (use INSERT ... RETURNING there).
    qint64 LastInsertId() const;
    const DbError& LastError() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// One statement of a script as the splitter found it.
struct ScriptStatement {
    QString text;  // the statement without its terminator
    int line = 0;  // line (from 1) where it starts
};

// Splits a script into statements: terminator ";" at first; "SET TERM <new> <old>" (and the
// MySQL form "DELIMITER <new>" on a line of its own) change it and are not statements; text in
// '..', "..", `..`, q'{..}' and comments (-- to the end of the line, /* */) never splits;
// statements holding only blanks and comments are dropped; a last statement without terminator
// counts. A CREATE PROCEDURE, FUNCTION or TRIGGER met while the terminator is ";" runs to the
// ";" after the END that closes its outermost BEGIN (MySQL bodies written without DELIMITER).
QList<ScriptStatement> SplitScript(const QString& text);

// What stopped or marred a script.
struct ScriptError {
    int index = -1;     // statement number from 0, in the split list
    int line = 0;       // its line in the text
    QString statement;  // its text
    DbError error;
};

// Runs a text of several statements on one connection, in the script's transaction (nullptr:
// the default transaction, so with AutoCommit each statement commits on its own). Statements
// "COMMIT" / "COMMIT RETAIN" / "ROLLBACK" act on that transaction. Parameters set on the script
// bind in every statement that names them. Firebird "CREATE DATABASE '<file>' [USER 'u']
// [PASSWORD 'p'] [PAGE_SIZE n] [DEFAULT CHARACTER SET cs]" runs as Connection::CreateDatabase
// with those values (the connection's Server kept) and leaves the connection open on it.
class Script {
public:
    explicit Script(Connection& connection, Transaction* transaction = nullptr);
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    void SetText(const QString& text);
    QString Text() const;
    void SetParam(const QString& name, const QVariant& value);
    // false (default): stop at the first failing statement; true: run every statement and
    // collect the errors.
    void SetContinueOnError(bool value);
    // true (default): a DROP of an object that does not exist counts as done, not as an error.
    void SetIgnoreDropErrors(bool value);
    // Called before each statement runs (progress, or a test's step counter).
    void SetBeforeStatement(std::function<void()> callback);

    // Runs the text; true when every statement ran without error.
    bool Execute();
    bool Execute(const QString& text);

    // Statements run successfully by the last Execute (COMMIT/ROLLBACK lines included).
    int ExecutedCount() const;
    // Errors of the last Execute, in order; empty when it succeeded.
    const QList<ScriptError>& Errors() const;
    // The first error (empty when none).
    DbError LastError() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Memo columns are binary blobs on every engine, so no engine converts them and their encoding is
// this layer's, one per engine: the connection's character set on Firebird (Windows-1252 bytes on
// ISO8859_1), UTF-8 on MySQL and SQLite. A memo is written by binding its text as a QString, which
// the layer encodes so; MemoText reads it back: bytes that are valid UTF-8 as UTF-8, any other as
// Windows-1252, so rows of earlier writers (single-byte text on MySQL, UTF-8 on Firebird) read as
// written. NULL reads as the empty text, a value that is already text (a text blob) as it is. A
// blob that holds no text (a picture, a packed file) is read with toByteArray, never through here.
QString MemoText(const QVariant& value);

// A text as an SQL string literal: every "'" doubled, the whole in "'" (O'Neil -> 'O''Neil').
// Safe on every engine: MySQL sessions of this layer take "\" in literals as a plain character.
QString QuoteString(const QString& text);

// A MySQL/MariaDB name (database, table, column) in back-quotes, for the statements that cannot
// take it as a parameter (CREATE/DROP DATABASE, RENAME TABLE, ...); empty when the name is not
// one the program makes: 1 to 64 letters (A-Z, a-z), digits, "_" and "$".
QString QuoteMySqlIdentifier(const QString& name);

}  // namespace dal
