#pragma once
#include "Z72.Core.Data.h"

#include <QHash>
#include <QVector>

// Inside of the data-access layer: the engine-neutral SQL translation and the interface each
// engine backend implements. Only the layer's own .cpp files include this.
namespace dal::detail {

// A statement ready for an engine: escapes translated, parameters replaced by placeholders.
struct TranslatedSql {
    QString text;
    QStringList names;         // distinct parameter names (upper case), first appearance first
    QHash<QString, qsizetype> index;  // name -> its position in names
    QVector<int> occurrences;  // for each placeholder in the text, in order, its index in names
};

// Translates escapes and named parameters for the engine; false with error set on an unknown
// or malformed escape. Firebird and MySQL get "?" per occurrence, SQLite "?N" per name.
bool TranslateSql(const QString& sql, Engine engine, TranslatedSql& out, QString& error);

// Statements that the layer runs itself instead of sending them.
enum class ControlStatement { None, Commit, CommitRetain, Rollback, RollbackRetain, SetTransaction };
// Recognizes COMMIT [WORK] [RETAIN [SNAPSHOT]], ROLLBACK [WORK] [RETAIN], SET TRANSACTION ...;
// options receives the options of a SET TRANSACTION (starting from the defaults).
ControlStatement RecognizeControl(const QString& sql, TransactionOptions* options);

// A Firebird CREATE DATABASE (or CREATE SCHEMA) statement read into its parts.
struct CreateDatabaseStatement {
    QString file;
    QString user;
    QString password;
    QString charset;
    int pageSize = 0;
};
bool ParseCreateDatabase(const QString& sql, CreateDatabaseStatement& out);

// Whether the statement is a DROP (for the script's "ignore drops of missing objects").
bool IsDropStatement(const QString& sql);
// Whether an error of a DROP says the object does not exist.
bool IsMissingObjectError(const DbError& error);

// The layer's own refusal.
DbError UsageError(const QString& message);

// Connection settings as the backends take them.
struct ConnectSettings {
    QString server;    // empty: embedded / local
    QString database;
    QString user;
    QString password;
    QString charset;   // upper case; ISO8859_1 when the parameter was empty (Firebird)
    QString dbCharset; // default character set of a database being created (empty: charset)
    // Firebird: the database's forced writes set by this attachment or creation (1 on, 0 off; -1:
    // left as the database has them, on for a new one), from the connection parameter
    // "ForcedWrites" (On or Off; by the owner or SYSDBA). Off leaves the pages in the system's
    // cache: a database made that way is safe only once set On again and its file synced.
    int forcedWrites = -1;
    // MySQL/MariaDB: the server's port (0: the default), seconds to wait for the login (0: the
    // client's default), compressed protocol, and TLS with the client's key and certificate and
    // the CA that the server's certificate must be signed by (no CA: encrypted, not verified).
    int port = 0;
    int loginTimeout = 0;
    bool compress = false;
    bool useSsl = false;
    QString sslKey;
    QString sslCert;
    QString sslCa;
};

// Parameter values of one execution.
struct BoundParams {
    const QStringList* names = nullptr;
    const QVector<QVariant>* values = nullptr;     // one per name
    const QVector<int>* occurrences = nullptr;     // one per placeholder
};

class BackendTransaction {
public:
    virtual ~BackendTransaction() = default;
    virtual bool start(const TransactionOptions& options, DbError& error) = 0;
    virtual bool commit(bool retaining, DbError& error) = 0;
    virtual bool rollback(bool retaining, DbError& error) = 0;
    virtual bool active() const = 0;
};

class BackendStatement {
public:
    virtual ~BackendStatement() = default;
    // Prepares the translated text; the transaction may be used to read metadata.
    virtual bool prepare(BackendTransaction* transaction, const TranslatedSql& sql, DbError& error) = 0;
    // Whether executing it yields a result (rows or a single row of outputs).
    virtual bool returnsRows() const = 0;
    virtual const QList<FieldInfo>& fields() const = 0;
    // Executes with the values; a statement that returns rows is left before its first row.
    virtual bool execute(BackendTransaction* transaction, const BoundParams& params, DbError& error) = 0;
    // Moves to the next row; gotRow false at the end.
    virtual bool fetch(bool& gotRow, DbError& error) = 0;
    virtual void closeCursor() = 0;
    // Value of a column of the current row (blobs are read here).
    virtual QVariant value(int index, DbError& error) = 0;
    virtual bool isNull(int index) const = 0;
    // Rows changed by the last execution; asked of the engine only when wanted.
    virtual qint64 rowsAffected() = 0;
    // Row id the engine gave the row the last execution inserted; -1 where it keeps none.
    virtual qint64 lastInsertId() { return -1; }
    // Fetch rows from the server as they are asked for rather than all at execution (see
    // Query::SetFetchAsNeeded); engines that always do so ignore it.
    virtual void setFetchAsNeeded(bool) {}
};

class BackendConnection {
public:
    virtual ~BackendConnection() = default;
    virtual Engine engine() const = 0;
    virtual bool open(const ConnectSettings& settings, DbError& error) = 0;
    virtual bool create(const ConnectSettings& settings, int pageSize, DbError& error) = 0;
    // Drops the open database; the connection is closed afterwards when it succeeded.
    virtual bool drop(DbError& error) = 0;
    virtual void close() = 0;
    virtual bool connected() const = 0;
    virtual QString serverVersion() = 0;
    // Whether only one transaction may be active at a time (SQLite).
    virtual bool singleTransaction() const = 0;
    virtual std::unique_ptr<BackendTransaction> newTransaction() = 0;
    virtual std::unique_ptr<BackendStatement> newStatement() = 0;
    // See Connection::DataVersion; -1 where the backend does not keep one.
    virtual qint64 dataVersion() const { return -1; }
};

std::unique_ptr<BackendConnection> NewFirebirdConnection();
std::unique_ptr<BackendConnection> NewSQLiteConnection();
std::unique_ptr<BackendConnection> NewMariaDBConnection();

// A CHAR value as callers get it on every engine: blanks added up to its declared length in
// characters (a character beyond the 16-bit range counts once); a longer text is left whole.
QString PadChar(QString text, qsizetype chars);
// Exact decimal text of an amount ("-12.3400").
QString MoneyText(qint64 units);
// The kind a whole-number parameter binds as: QMetaType::LongLong for every integer type a qint64
// holds as it is, QMetaType::ULongLong for the unsigned 64-bit ones; any other type as it is.
int WholeNumberType(int typeId);
// A local date-time with exactly these fields; inside the spring daylight-saving gap, where local
// time has no such reading, the offset in force just before the gap keeps the fields.
QDateTime LocalDateTime(const QDate& d, const QTime& t);
// Reads an exact decimal text ("12,5", "-0.0001", "1e3" is not exact and is refused) scaled to
// scale decimals, rounding half away from zero; false when it is not a number or overflows.
bool ParseScaled(QStringView text, int scale, qint64& out);

}  // namespace dal::detail
