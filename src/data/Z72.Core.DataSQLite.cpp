/*
 * Puts SQLite behind the connection, statement and transaction interfaces of the data layer. A
 * connection owns the database handle and lends it to the statements and transactions it creates,
 * which also share its data version, a number renewed whenever data may have changed. A statement
 * is prepared once, then executed and fetched as often as needed, with the first step already
 * taken by execute. Values are bound by their variant type and read back by the declared type of
 * the column, falling back to what SQLite actually stored. Failures come back as a false return or
 * an unset value with the error filled in.
 */
#include "Z72.Core.DataBackend.h"
#include "Z72.Util.Money.h"

#include <QDateTime>

#include <atomic>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <sqlite3.h>

// SQLite backend of the data-access layer: local working tables and local SQL, usually in
// memory. SQLite has no column types of its own, so values keep their type through the
// declared type of the column (see Query in Z72.Core.Data.h).
namespace dal::detail {

namespace {

// A date as Qt::ISODate writes it ("yyyy-MM-dd"), the digits put in place for the years of four
// digits: a table of a report's rows binds one date a row.
QString TextDataISO(const QDate& d)
{
    // Invalid dates and years outside 1 to 9999 are left to Qt, since the digit arithmetic below
    // holds only for four-digit years.
    int y = 0, m = 0, dia = 0;
    if (!d.isValid())
        return d.toString(Qt::ISODate);
    d.getDate(&y, &m, &dia);
    if (y < 1 || y > 9999)
        return d.toString(Qt::ISODate);
    // For 2024 the year digits come out as 2024 / 1000 = 2, 2024 / 100 % 10 = 0, 2024 / 10 % 10 =
    // 2 and 2024 % 10 = 4. The array has no terminator, so its length is passed on.
    const QChar t[10] = {QChar(u'0' + y / 1000), QChar(u'0' + y / 100 % 10), QChar(u'0' + y / 10 % 10), QChar(u'0' + y % 10),
                         QChar(u'-'), QChar(u'0' + m / 10), QChar(u'0' + m % 10), QChar(u'-'), QChar(u'0' + dia / 10),
                         QChar(u'0' + dia % 10)};
    return QString(t, 10);
}

// Data versions come from one counter for the whole process, so no two connections (nor two
// openings of one) ever show the same number.
std::atomic<qint64> gDataVersions{0};

// The data version of one open database, shared by its statements and transactions.
using DataVersion = std::shared_ptr<qint64>;
// Gives the database a number not used before in the process; the first one handed out is 1. An
// empty pointer, as a closed connection holds, is ignored.
void Touch(const DataVersion& version)
{
    if (version)
        *version = ++gDataVersions;
}

// Call it right after the failing call: with a handle, SQLite reports the code and message of the
// latest call on it, so another call in between would replace them. Without a handle only the
// generic text for rc is available.
DbError SqliteError(sqlite3* db, int rc)
{
    DbError e;
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    e.engineCode = code;
    e.engineCodes << code;
    e.message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    // Extended codes keep the primary code in their low byte, so the mask lets variants share a
    // case: 517 (SQLITE_BUSY_SNAPSHOT) & 0xFF is 5, SQLITE_BUSY.
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        e.kind = ErrorKind::LockConflict;
        break;
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
        e.kind = ErrorKind::DatabaseMissing;
        break;
    default:
        e.kind = ErrorKind::Other;
        break;
    }
    return e;
}

// How a column's values are read, from its declared type.
enum class Kind { Dynamic, Integer, BigInt, Money, ScaledDouble, Double, Boolean, Text, Blob, Date, Time, Timestamp };

// Reading rule of one result column, kept at the same index as its FieldInfo.
struct Column {
    Kind kind = Kind::Dynamic;
};

// Reads "NAME(p,s)" arguments of a declared type.
void TypeArgs(const QString& decl, int& p, int& s)
{
    // "NUMERIC(15,2)" gives p = 15 and s = 2; "VARCHAR(40)" gives 40 and 0. A missing or
    // non-numeric argument counts as 0.
    p = 0;
    s = 0;
    const qsizetype open = decl.indexOf(QLatin1Char('('));
    const qsizetype close = decl.indexOf(QLatin1Char(')'), open);
    if (open < 0 || close < 0)
        return;
    const QStringList args = decl.mid(open + 1, close - open - 1).split(QLatin1Char(','));
    p = args.value(0).trimmed().toInt();
    s = args.value(1).trimmed().toInt();
}

// Fills both the public field description and the private reading rule. The order of the tests
// matters because they look for fragments: TIMESTAMP and DATETIME must come before the DATE and
// TIME prefixes, and BIGINT before INT. A column without a declared type, such as an expression,
// stays Dynamic.
void Describe(const QString& declared, FieldInfo& f, Column& c)
{
    const QString decl = declared.trimmed().toUpper();
    f.sqlType = declared.trimmed();
    int p = 0, s = 0;
    TypeArgs(decl, p, s);
    auto has = [&](const char* w) { return decl.contains(QLatin1String(w)); };
    if (decl.isEmpty()) {
        c.kind = Kind::Dynamic;
        f.type = FieldType::Unknown;
    } else if (has("BOOL")) {
        c.kind = Kind::Boolean;
        f.type = FieldType::Boolean;
    } else if (has("NUMERIC") || has("DECIMAL") || has("MONEY") || has("CURRENCY")) {
        f.type = FieldType::Numeric;
        f.length = p;
        // These names imply four decimals, whatever arguments the declaration carries.
        if (has("MONEY") || has("CURRENCY"))
            s = 4;
        f.scale = s;
        // NUMERIC(15,2) is read as Money, NUMERIC(18,6) as a double because Money keeps only four
        // decimals, and NUMERIC(10), with scale 0, as a whole number.
        c.kind = s >= 1 && s <= 4 ? Kind::Money : s > 4 ? Kind::ScaledDouble : Kind::BigInt;
    } else if (has("TIMESTAMP") || has("DATETIME")) {
        c.kind = Kind::Timestamp;
        f.type = FieldType::Timestamp;
    } else if (decl.startsWith(QLatin1String("DATE"))) {
        c.kind = Kind::Date;
        f.type = FieldType::Date;
    } else if (decl.startsWith(QLatin1String("TIME"))) {
        c.kind = Kind::Time;
        f.type = FieldType::Time;
    } else if (has("BIGINT") || has("INT8")) {
        c.kind = Kind::BigInt;
        f.type = FieldType::BigInt;
    } else if (has("INT")) {
        c.kind = Kind::Integer;
        f.type = has("SMALL") ? FieldType::SmallInt : FieldType::Integer;
    } else if (has("CHAR") || has("CLOB") || has("TEXT")) {
        c.kind = Kind::Text;
        f.type = has("VARCHAR") ? FieldType::VarChar : has("CHAR") ? FieldType::Char : FieldType::TextBlob;
        f.length = p;
    } else if (has("BLOB") || has("BINARY")) {
        c.kind = Kind::Blob;
        f.type = FieldType::BinaryBlob;
    } else if (has("REAL") || has("FLOA") || has("DOUB")) {
        c.kind = Kind::Double;
        f.type = has("FLOAT") ? FieldType::Float : FieldType::Double;
    } else {
        c.kind = Kind::Dynamic;
        f.type = FieldType::Unknown;
    }
}

QString ColumnText(sqlite3_stmt* st, int i)
{
    // The text must be requested before its length: the first call may convert the stored value,
    // and sqlite3_column_bytes then measures the converted form. The pointer lasts only until the
    // statement moves on, so the characters are copied into the QString.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return QString::fromUtf8(p, sqlite3_column_bytes(st, i));
}

QByteArray ColumnBytes(sqlite3_stmt* st, int i)
{
    const void* p = sqlite3_column_blob(st, i);
    return QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(st, i));
}

QDate ParseDate(const QString& t)
{
    // Only the first ten characters count, so a date column holding "2024-03-05 10:20:00" still
    // gives 5 March 2024. Unreadable text gives an invalid date, not an error.
    return QDate::fromString(t.left(10), Qt::ISODate);
}

QTime ParseTime(const QString& t)
{
    QTime v = QTime::fromString(t, Qt::ISODateWithMs);
    return v.isValid() ? v : QTime::fromString(t, Qt::ISODate);
}

QDateTime ParseTimestamp(const QString& t)
{
    // Characters 0 to 9 are the date, 10 is a separator of any kind and the time starts at 11.
    // "2024-03-05" alone means midnight, as does an unreadable time, while an unreadable date
    // makes the whole value invalid.
    const QDate date = ParseDate(t);
    const QTime time = t.size() > 11 ? ParseTime(t.mid(11)) : QTime(0, 0);
    if (!date.isValid())
        return QDateTime();
    return LocalDateTime(date, time.isValid() ? time : QTime(0, 0));
}

// SQLite keeps the transaction state on the connection, so this object holds just the borrowed
// handle and a flag for its own part in it.
class SqliteTransaction : public BackendTransaction {
public:
    SqliteTransaction(sqlite3* db, DataVersion version) : fDb(db), fVersion(std::move(version)) {}
    bool start(const TransactionOptions&, DbError& error) override
    {
        // Autocommit is off while any transaction is open on the connection, including one begun
        // through plain SQL text, and SQLite does not nest BEGIN.
        if (!sqlite3_get_autocommit(fDb)) {
            error = UsageError(QStringLiteral("Este SGBD admite una sola transacción activa por conexión"));
            return false;
        }
        if (!exec("BEGIN", error))
            return false;
        fActive = true;
        return true;
    }
    bool commit(bool retaining, DbError& error) override
    {
        // When COMMIT fails, for instance because the database is busy, fActive stays true so that
        // the caller can retry or roll back.
        if (!exec("COMMIT", error))
            return false;
        fActive = false;
        // Retaining is imitated by beginning a new transaction at once. If that fails the result
        // is false, although the data is already committed.
        return !retaining || start(TransactionOptions(), error);
    }
    bool rollback(bool retaining, DbError& error) override
    {
        // Rolling back returns rows to their earlier content, which is a change for whoever
        // remembers the data version.
        Touch(fVersion);
        // SQLite may have rolled back on its own after some errors.
        if (!sqlite3_get_autocommit(fDb) && !exec("ROLLBACK", error))
            return false;
        fActive = false;
        return !retaining || start(TransactionOptions(), error);
    }
    bool active() const override { return fActive; }

private:
    bool exec(const char* sql, DbError& error)
    {
        const int rc = sqlite3_exec(fDb, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            error = SqliteError(fDb, rc);
            return false;
        }
        return true;
    }
    sqlite3* fDb;
    DataVersion fVersion;
    bool fActive = false;
};

// Expected order: prepare, execute, fetch until no row is left, closeCursor, and execute again if
// wanted. The transaction arguments go unused because statements of a connection all run in its
// single transaction.
class SqliteStatement : public BackendStatement {
public:
    SqliteStatement(sqlite3* db, DataVersion version) : fDb(db), fVersion(std::move(version)) {}
    ~SqliteStatement() override { sqlite3_finalize(fStmt); }

    bool prepare(BackendTransaction*, const TranslatedSql& sql, DbError& error) override
    {
        const QByteArray text = sql.text.toUtf8();
        const char* tail = nullptr;
        // The persistent flag tells SQLite that the statement will be kept and reused. The tail is
        // set to whatever follows the first statement.
        const int rc = sqlite3_prepare_v3(fDb, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                                          &fStmt, &tail);
        if (rc != SQLITE_OK) {
            error = SqliteError(fDb, rc);
            return false;
        }
        // SQLite reports success with no statement when the text is empty or holds only comments.
        if (!fStmt) {
            error = UsageError(QStringLiteral("Sentencia vacía"));
            return false;
        }
        // "SELECT 1; " passes since only blanks remain, whereas "SELECT 1; SELECT 2" is refused
        // instead of silently ignoring the second part. A comment after the semicolon is refused
        // too.
        if (tail && QByteArray(tail).trimmed().size() > 0) {
            error = UsageError(QStringLiteral("Una consulta ejecuta una sola sentencia; use un guion para varias"));
            return false;
        }
        const int n = sqlite3_column_count(fStmt);
        // Anything but a read-only query (writes, DDL, COMMIT/ROLLBACK text) may change the data.
        fChangesData = n == 0 || !sqlite3_stmt_readonly(fStmt);
        // fFields and fColumns grow together, so one index serves both in value().
        for (int i = 0; i < n; ++i) {
            FieldInfo f;
            Column c;
            f.name = QString::fromUtf8(sqlite3_column_name(fStmt, i));
            f.table = QString::fromUtf8(sqlite3_column_table_name(fStmt, i));
            Describe(QString::fromUtf8(sqlite3_column_decltype(fStmt, i)), f, c);
            fFields << f;
            fColumns << c;
        }
        return true;
    }

    bool returnsRows() const override { return !fFields.isEmpty(); }
    const QList<FieldInfo>& fields() const override { return fFields; }

    bool execute(BackendTransaction*, const BoundParams& p, DbError& error) override
    {
        // SQLite refuses to bind to a statement that is still running, so the reset has to come
        // first. It also drops rows left from an earlier execution.
        sqlite3_reset(fStmt);
        fChanges = 0;
        for (int i = 0; i < p.names->size(); ++i) {
            // SQLite numbers parameters from 1, the lists from 0.
            if (!bind(i + 1, p.values->at(i), p.names->at(i), error))
                return false;
        }
        // Marked before the step and again after it, so a version noted while the step runs no
        // longer matches once it ends. A failed write also leaves a new version.
        if (fChangesData)
            Touch(fVersion);
        // This step completes a statement without rows; for a query it already lands on the first
        // row. fPending records that the row has not been handed out, so the first fetch must not
        // step again.
        fRc = sqlite3_step(fStmt);
        fPending = true;
        if (fChangesData)
            Touch(fVersion);
        if (fRc != SQLITE_ROW && fRc != SQLITE_DONE) {
            error = SqliteError(fDb, fRc);
            sqlite3_reset(fStmt);
            return false;
        }
        // Statements with result columns report 0 rows and id -1, even when they write, as INSERT
        // ... RETURNING does.
        fChanges = fFields.isEmpty() ? sqlite3_changes64(fDb) : 0;
        fLastId = fFields.isEmpty() ? sqlite3_last_insert_rowid(fDb) : -1;
        return true;
    }

    // Hands out the step taken by execute first, then takes one step per call. Stop at the first
    // call that sets gotRow to false: stepping a finished statement would run it again.
    bool fetch(bool& gotRow, DbError& error) override
    {
        if (!fPending) {
            fRc = sqlite3_step(fStmt);
            if (fChangesData)
                Touch(fVersion);
        }
        fPending = false;
        if (fRc == SQLITE_ROW) {
            gotRow = true;
            return true;
        }
        gotRow = false;
        if (fRc == SQLITE_DONE)
            return true;
        error = SqliteError(fDb, fRc);
        return false;
    }

    void closeCursor() override
    {
        // The reset ends the read the cursor was holding open; the prepared statement and its
        // bindings remain for the next execute.
        sqlite3_reset(fStmt);
        fPending = false;
    }

    bool isNull(int index) const override { return sqlite3_column_type(fStmt, index) == SQLITE_NULL; }

    // SQLite may store any type in any column, so each kind checks the stored type and a mismatch
    // usually falls through to the raw value below. Both NULL and a failure return an unset
    // QVariant; only a failure fills in the error.
    QVariant value(int i, DbError& error) override
    {
        // Read before any conversion, because SQLite leaves the reported type undefined after one.
        const int type = sqlite3_column_type(fStmt, i);
        if (type == SQLITE_NULL)
            return QVariant();
        switch (fColumns[i].kind) {
        case Kind::Boolean:
            return type == SQLITE_TEXT ? QVariant(ColumnText(fStmt, i) != QLatin1String("0"))
                                       : QVariant(sqlite3_column_int64(fStmt, i) != 0);
        case Kind::Integer:
        case Kind::BigInt:
            if (type == SQLITE_INTEGER) {
                const qint64 v = sqlite3_column_int64(fStmt, i);
                // A column declared INTEGER may hold 3000000000, which does not fit an int and is
                // returned as a 64-bit value.
                if (fColumns[i].kind == Kind::Integer && v >= INT_MIN && v <= INT_MAX)
                    return QVariant(int(v));
                return QVariant(v);
            }
            break;
        case Kind::Money:
            if (type == SQLITE_INTEGER) {
                const qint64 v = sqlite3_column_int64(fStmt, i);
                // The limits are divided rather than the value multiplied, so the check itself
                // cannot overflow.
                if (v > std::numeric_limits<qint64>::max() / Money::Scale || v < std::numeric_limits<qint64>::min() / Money::Scale) {
                    error = UsageError(QStringLiteral("Importe fuera de rango en la columna %1").arg(fFields[i].name));
                    return QVariant();
                }
                return QVariant::fromValue(Money::fromInteger(v));
            }
            if (type == SQLITE_FLOAT) {
                const double v = sqlite3_column_double(fStmt, i);
                // With four decimals, 9.2e14 becomes 9.2e18 units, just below the qint64 maximum
                // of about 9.22e18. NaN and infinities are refused as well.
                if (!std::isfinite(v) || std::fabs(v) >= 9.2e14) {
                    error = UsageError(QStringLiteral("Importe fuera de rango en la columna %1").arg(fFields[i].name));
                    return QVariant();
                }
                return QVariant::fromValue(Money::fromDouble(v));
            } else {
                qint64 units = 0;
                // Blobs arise from bind(), which stores amounts that a double cannot carry as
                // decimal text in a blob.
                const QString t = type == SQLITE_BLOB ? QString::fromLatin1(ColumnBytes(fStmt, i)) : ColumnText(fStmt, i);
                if (ParseScaled(t, 4, units))
                    return QVariant::fromValue(Money::fromUnits(units));
                error = UsageError(QStringLiteral("Importe no válido en la columna %1: %2").arg(fFields[i].name, t));
                return QVariant();
            }
        case Kind::ScaledDouble:
        case Kind::Double:
            if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
                return QVariant(sqlite3_column_double(fStmt, i));
            break;
        case Kind::Text:
            // SQLite converts other stored types here, so the integer 12 reads as "12".
            return ColumnText(fStmt, i);
        case Kind::Blob:
            return ColumnBytes(fStmt, i);
        case Kind::Date:
            if (type == SQLITE_TEXT)
                return ParseDate(ColumnText(fStmt, i));
            break;
        case Kind::Time:
            if (type == SQLITE_TEXT)
                return ParseTime(ColumnText(fStmt, i));
            break;
        case Kind::Timestamp:
            if (type == SQLITE_TEXT)
                return ParseTimestamp(ColumnText(fStmt, i));
            break;
        case Kind::Dynamic:
            break;
        }
        // Reached by Dynamic columns and by values whose stored type does not suit the declared
        // one. NULL has already returned, so the default case is a blob.
        switch (type) {
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_column_int64(fStmt, i)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(fStmt, i));
        case SQLITE_TEXT:
            return ColumnText(fStmt, i);
        default:
            return ColumnBytes(fStmt, i);
        }
    }

    qint64 rowsAffected() override { return fChanges; }
    qint64 lastInsertId() override { return fLastId; }

private:
    bool bind(int n, const QVariant& v, const QString& name, DbError& error)
    {
        int rc = SQLITE_OK;
        const int type = v.isValid() ? v.typeId() : QMetaType::UnknownType;
        // A null of type QString or QByteArray is deliberately let through and stored as empty
        // text or an empty blob; other nulls, and unset variants, become SQL NULL.
        if (v.isNull() && type != QMetaType::QString && type != QMetaType::QByteArray) {
            rc = sqlite3_bind_null(fStmt, n);
        } else if (type == qMetaTypeId<Money>()) {
            const qint64 units = v.value<Money>().units();
            const double d = double(units) / double(Money::Scale);
            constexpr qint64 exactLimit = qint64(1) << 53;  // integers a double holds exactly
            // A REAL is used only if the amount survives the round trip: within 2^53 the units
            // convert to double without loss, and scaling back and rounding must give the same
            // units.
            if (units > -exactLimit && units < exactLimit && std::llround(d * double(Money::Scale)) == units) {
                rc = sqlite3_bind_double(fStmt, n, d);
            } else {
                // Beyond what a double holds exactly: the decimal text, as a blob so that the
                // column's numeric affinity does not turn it into an inexact REAL.
                const QByteArray t = MoneyText(units).toLatin1();
                // SQLITE_TRANSIENT makes SQLite copy the bytes at once, as the local buffer is
                // gone before the statement runs.
                rc = sqlite3_bind_blob(fStmt, n, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
        } else {
            switch (WholeNumberType(type)) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(fStmt, n, v.toBool() ? 1 : 0);
                break;
            case QMetaType::LongLong:
                rc = sqlite3_bind_int64(fStmt, n, v.toLongLong());
                break;
            case QMetaType::ULongLong:
                // SQLite integers are signed 64-bit, so 9223372036854775808 would turn negative;
                // it is refused instead.
                if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max())) {
                    error = UsageError(QStringLiteral("Valor fuera de rango para el parámetro %1").arg(name));
                    return false;
                }
                rc = sqlite3_bind_int64(fStmt, n, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(fStmt, n, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                // A null pointer would bind NULL, so a null array passes "" with length 0 and is
                // stored as an empty blob.
                rc = sqlite3_bind_blob64(fStmt, n, b.isNull() ? "" : b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDate:
                rc = bindText(n, TextDataISO(v.toDate()));
                break;
            case QMetaType::QTime:
                // Milliseconds are written even when zero; with this fixed width, comparing the
                // texts also orders the times.
                rc = bindText(n, v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")));
                break;
            case QMetaType::QDateTime: {
                const QDateTime dt = v.toDateTime();
                // The single space is the separator ParseTimestamp skips. No time zone is written,
                // and reading takes the text as local time.
                rc = bindText(n, TextDataISO(dt.date()) + QLatin1Char(' ')
                                     + dt.time().toString(QStringLiteral("HH:mm:ss.zzz")));
                break;
            }
            case QMetaType::QString:
                rc = bindText(n, v.toString());
                break;
            default:
                // Other types go in as text if Qt can convert them; otherwise the error names the
                // parameter and its type.
                if (!v.canConvert<QString>()) {
                    error = UsageError(QStringLiteral("Tipo de valor no admitido para el parámetro %1: %2")
                                           .arg(name, QString::fromLatin1(v.typeName())));
                    return false;
                }
                rc = bindText(n, v.toString());
                break;
            }
        }
        if (rc != SQLITE_OK) {
            error = SqliteError(fDb, rc);
            return false;
        }
        return true;
    }

    int bindText(int n, const QString& text)
    {
        const QByteArray t = text.toUtf8();
        return sqlite3_bind_text64(fStmt, n, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    }

    sqlite3* fDb;
    DataVersion fVersion;
    // Assumes a change until prepare has examined the statement.
    bool fChangesData = true;
    qint64 fLastId = -1;
    sqlite3_stmt* fStmt = nullptr;
    QList<FieldInfo> fFields;
    QList<Column> fColumns;
    // Result of the latest step; while fPending is true, it belongs to a row or end not yet
    // reported by fetch.
    int fRc = SQLITE_DONE;
    bool fPending = false;
    qint64 fChanges = 0;
};

// Owns the handle. Statements and transactions take copies of the handle and version pointer when
// created, so create them after open and do not use them past close.
class SqliteConnection : public BackendConnection {
public:
    ~SqliteConnection() override { close(); }
    Engine engine() const override { return Engine::SQLite; }

    bool open(const ConnectSettings& s, DbError& error) override
    {
        // Without a name the database lives in memory, private to this connection, and its content
        // goes away with it.
        const QString file = s.database.isEmpty() ? QStringLiteral(":memory:") : s.database;
        // A missing file is created. NOMUTEX leaves out SQLite's own locking of the connection, so
        // only one thread may use it and its statements at a time.
        const int rc = sqlite3_open_v2(file.toUtf8().constData(), &fDb,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            // A failed open usually still yields a handle that carries the message, so the error
            // is read before close() releases it.
            error = SqliteError(fDb, rc);
            close();
            return false;
        }
        // From here on result codes arrive in extended form, which is why SqliteError masks them.
        sqlite3_extended_result_codes(fDb, 1);
        // Each opening gets its own counter cell; statements left from an earlier opening keep the
        // old one.
        fVersion = std::make_shared<qint64>(0);
        Touch(fVersion);
        return true;
    }
    bool create(const ConnectSettings& s, int, DbError& error) override { return open(s, error); }
    bool drop(DbError&) override
    {
        // Dropping just closes: a memory database disappears, while a file stays on disk.
        close();
        return true;
    }
    void close() override
    {
        if (fDb)
            sqlite3_close_v2(fDb);
        fDb = nullptr;
        fVersion.reset();
    }
    bool connected() const override { return fDb != nullptr; }
    QString serverVersion() override { return QString::fromLatin1(sqlite3_libversion()); }
    bool singleTransaction() const override { return true; }
    std::unique_ptr<BackendTransaction> newTransaction() override
    {
        return std::make_unique<SqliteTransaction>(fDb, fVersion);
    }
    std::unique_ptr<BackendStatement> newStatement() override { return std::make_unique<SqliteStatement>(fDb, fVersion); }
    // Versions of an open database start at 1, so -1 cannot be mistaken for one.
    qint64 dataVersion() const override { return fVersion ? *fVersion : -1; }

private:
    sqlite3* fDb = nullptr;
    DataVersion fVersion;
};

}  // namespace

// The connection is returned closed; open or create must succeed before it can serve statements.
std::unique_ptr<BackendConnection> NewSQLiteConnection()
{
    return std::make_unique<SqliteConnection>();
}

}  // namespace dal::detail
