#include "Z72.Core.DataBackend.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.System.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <vector>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <errmsg.h>
#include <mysql.h>
#include <mysqld_error.h>

// MySQL/MariaDB backend of the data-access layer, on MariaDB Connector/C. Statements with
// parameters run as server-side prepared statements with bound values; results are stored on
// the client at once, so that several queries can be open on one connection. Every session
// speaks utf8mb4 with the Spanish collation, takes "\" in literals as a plain character (the
// layer's one quoting rule, quotes doubled, holds) and counts matched rows as affected, as
// Firebird does. The link is never re-established behind the caller's back: a lost server is
// reported, and the connection answers not connected from then on.
namespace dal::detail {

namespace {

constexpr unsigned kBinaryCharset = 63;
// The rest of a result read away on closing, before the statement is stopped on the server instead:
// about what a second session to stop it costs.
constexpr int kRestRows = 20000;
constexpr qint64 kRestTime = 2'000'000;  // nanoseconds
constexpr unsigned long kFirstBuffer = 256;  // bytes fetched in place; longer values are fetched apart

void InitLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { mysql_library_init(0, nullptr, nullptr); });
}

bool IsLostLink(unsigned code)
{
    switch (code) {
    case CR_SERVER_GONE_ERROR:
    case CR_SERVER_LOST:
    case CR_SERVER_LOST_EXTENDED:
    case CR_CONNECTION_ERROR:
    case CR_CONN_HOST_ERROR:
    case CR_UNKNOWN_HOST:
    case CR_IPSOCK_ERROR:
    case CR_SOCKET_CREATE_ERROR:
    case ER_CONNECTION_KILLED:
    case 4031:  // the server closed an idle session
        return true;
    default:
        return false;
    }
}

// The kind of a MySQL error number; noWait tells a lock wait of a NO WAIT transaction (a
// conflict) from one that ran out its timeout.
ErrorKind Classify(unsigned code, bool noWait)
{
    if (IsLostLink(code))
        return ErrorKind::Unreachable;
    switch (code) {
    case ER_ACCESS_DENIED_ERROR:
    case ER_ACCESS_DENIED_NO_PASSWORD_ERROR:
        return ErrorKind::LoginRefused;
    case ER_BAD_DB_ERROR:
        return ErrorKind::DatabaseMissing;
    case ER_LOCK_WAIT_TIMEOUT:
        return noWait ? ErrorKind::LockConflict : ErrorKind::LockTimeout;
    case ER_LOCK_DEADLOCK:
    case 1969:  // ER_STATEMENT_TIMEOUT
        return ErrorKind::LockConflict;
    default:
        return ErrorKind::Other;
    }
}

DbError MakeError(unsigned code, const char* state, const char* text, bool noWait = false)
{
    DbError e;
    e.engineCode = code;
    e.engineCodes << qint64(code);
    e.sqlState = QString::fromLatin1(state ? state : "");
    e.message = QString::fromUtf8(text ? text : "").trimmed();
    if (e.message.isEmpty())
        e.message = QStringLiteral("Error %1 de MySQL").arg(code);
    e.kind = Classify(code, noWait);
    return e;
}

DbError ConnError(MYSQL* db, bool noWait = false)
{
    return MakeError(mysql_errno(db), mysql_sqlstate(db), mysql_error(db), noWait);
}

DbError StmtError(MYSQL_STMT* st, bool noWait = false)
{
    return MakeError(mysql_stmt_errno(st), mysql_stmt_sqlstate(st), mysql_stmt_error(st), noWait);
}

// How a column's values are read.
enum class Kind { Null, Int, BigInt, UBigInt, Bool, Money, Whole, ScaledDouble, Double, Text, Bytes, Date, Time, Timestamp };

struct Column {
    Kind kind = Kind::Text;
    enum_field_types type = MYSQL_TYPE_STRING;
    bool isUnsigned = false;
    int padTo = 0;  // a CHAR column's length: the server strips its trailing blanks, the layer pads
};

void Describe(const MYSQL_FIELD& m, FieldInfo& f, Column& c)
{
    f.name = QString::fromUtf8(m.name, int(m.name_length)).toUpper();
    f.table = QString::fromUtf8(m.org_table, int(m.org_table_length)).toUpper();
    f.nullable = !(m.flags & NOT_NULL_FLAG);
    c.type = m.type;
    c.isUnsigned = m.flags & UNSIGNED_FLAG;
    const bool binary = m.charsetnr == kBinaryCharset;
    const int chars = int(binary ? m.length : m.length / 4);
    switch (m.type) {
    case MYSQL_TYPE_NULL:
        c.kind = Kind::Null;
        f.type = FieldType::Unknown;
        break;
    case MYSQL_TYPE_TINY:
        if (m.length == 1) {
            c.kind = Kind::Bool;
            f.type = FieldType::Boolean;
            f.sqlType = QStringLiteral("BOOLEAN");
            f.length = 1;
            break;
        }
        [[fallthrough]];
    case MYSQL_TYPE_SHORT:
        c.kind = Kind::Int;
        f.type = FieldType::SmallInt;
        f.length = 2;
        f.sqlType = m.type == MYSQL_TYPE_TINY ? QStringLiteral("TINYINT") : QStringLiteral("SMALLINT");
        break;
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_YEAR:
        c.kind = c.isUnsigned && m.type == MYSQL_TYPE_LONG ? Kind::BigInt : Kind::Int;
        f.type = FieldType::Integer;
        f.length = 4;
        f.sqlType = QStringLiteral("INT");
        break;
    case MYSQL_TYPE_LONGLONG:
        c.kind = c.isUnsigned ? Kind::UBigInt : Kind::BigInt;
        f.type = FieldType::BigInt;
        f.length = 8;
        f.sqlType = QStringLiteral("BIGINT");
        break;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: {
        const int scale = int(m.decimals);
        const int digits = int(m.length) - (scale > 0 ? 1 : 0) - (c.isUnsigned ? 0 : 1);
        c.kind = scale == 0 ? Kind::Whole : scale <= 4 ? Kind::Money : Kind::ScaledDouble;
        f.type = FieldType::Numeric;
        f.length = digits;
        f.scale = scale;
        f.sqlType = QStringLiteral("DECIMAL(%1,%2)").arg(digits).arg(scale);
        break;
    }
    case MYSQL_TYPE_FLOAT:
        c.kind = Kind::Double;
        f.type = FieldType::Float;
        f.length = 4;
        f.sqlType = QStringLiteral("FLOAT");
        break;
    case MYSQL_TYPE_DOUBLE:
        c.kind = Kind::Double;
        f.type = FieldType::Double;
        f.length = 8;
        f.sqlType = QStringLiteral("DOUBLE");
        break;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        c.kind = Kind::Date;
        f.type = FieldType::Date;
        f.sqlType = QStringLiteral("DATE");
        break;
    case MYSQL_TYPE_TIME:
    case MYSQL_TYPE_TIME2:
        c.kind = Kind::Time;
        f.type = FieldType::Time;
        f.sqlType = QStringLiteral("TIME");
        break;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_DATETIME2:
    case MYSQL_TYPE_TIMESTAMP:
    case MYSQL_TYPE_TIMESTAMP2:
        c.kind = Kind::Timestamp;
        f.type = FieldType::Timestamp;
        f.sqlType = QStringLiteral("DATETIME");
        break;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
        c.kind = binary ? Kind::Bytes : Kind::Text;
        f.type = binary ? FieldType::BinaryBlob : FieldType::TextBlob;
        f.sqlType = binary ? QStringLiteral("LONGBLOB") : QStringLiteral("LONGTEXT");
        break;
    case MYSQL_TYPE_STRING:
        c.kind = binary ? Kind::Bytes : Kind::Text;
        f.type = FieldType::Char;
        f.length = chars;
        if (!binary && !(m.flags & (ENUM_FLAG | SET_FLAG)))
            c.padTo = chars;
        f.sqlType = QStringLiteral("CHAR(%1)").arg(chars);
        break;
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_VARCHAR:
        c.kind = binary ? Kind::Bytes : Kind::Text;
        f.type = FieldType::VarChar;
        f.length = chars;
        f.sqlType = QStringLiteral("VARCHAR(%1)").arg(chars);
        break;
    default:
        c.kind = binary ? Kind::Bytes : Kind::Text;
        f.type = binary ? FieldType::BinaryBlob : FieldType::TextBlob;
        break;
    }
}

QVariant FromMysqlTime(const MYSQL_TIME& t, Kind kind)
{
    const QDate d(int(t.year), int(t.month), int(t.day));
    const QTime h(int(t.hour), int(t.minute), int(t.second), int(t.second_part / 1000));
    switch (kind) {
    case Kind::Date:
        return d.isValid() ? QVariant(d) : QVariant();
    case Kind::Time:
        return h.isValid() ? QVariant(h) : QVariant();
    default:
        return d.isValid() && h.isValid() ? QVariant(LocalDateTime(d, h)) : QVariant();
    }
}

// A value of a column from its text (text protocol, and DECIMAL in the binary protocol).
QVariant FromText(const char* p, unsigned long len, const Column& c, const QString& name, DbError& error)
{
    const QByteArray raw = QByteArray::fromRawData(p, qsizetype(len));
    auto bad = [&] {
        error = UsageError(QStringLiteral("Valor \"%1\" no válido en la columna %2").arg(QString::fromUtf8(raw), name));
        return QVariant();
    };
    switch (c.kind) {
    case Kind::Null:
        return QVariant();
    case Kind::Bool:
        return QVariant(raw.toLongLong() != 0);
    case Kind::Int: {
        bool ok = false;
        const int v = raw.toInt(&ok);
        return ok ? QVariant(v) : bad();
    }
    case Kind::BigInt: {
        bool ok = false;
        const qint64 v = raw.toLongLong(&ok);
        return ok ? QVariant(v) : bad();
    }
    case Kind::UBigInt: {
        bool ok = false;
        const quint64 v = raw.toULongLong(&ok);
        if (!ok)
            return bad();
        return v <= quint64(std::numeric_limits<qint64>::max()) ? QVariant(qint64(v)) : QVariant(v);
    }
    case Kind::Whole: {
        qint64 v = 0;
        return ParseScaled(QString::fromLatin1(raw), 0, v) ? QVariant(v) : bad();
    }
    case Kind::Money: {
        qint64 units = 0;
        if (!ParseScaled(QString::fromLatin1(raw), 4, units)) {
            error = UsageError(QStringLiteral("Valor %1 fuera del rango de importes en la columna %2")
                                   .arg(QString::fromLatin1(raw), name));
            return QVariant();
        }
        return QVariant::fromValue(Money::fromUnits(units));
    }
    case Kind::ScaledDouble:
    case Kind::Double: {
        bool ok = false;
        const double v = raw.toDouble(&ok);
        return ok ? QVariant(v) : bad();
    }
    case Kind::Text:
        return c.padTo > 0 ? PadChar(QString::fromUtf8(p, qsizetype(len)), c.padTo) : QString::fromUtf8(p, qsizetype(len));
    case Kind::Bytes:
        return QByteArray(p, qsizetype(len));
    case Kind::Date: {
        const QDate d = QDate::fromString(QString::fromLatin1(raw.left(10)), Qt::ISODate);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case Kind::Time: {
        const QString s = QString::fromLatin1(raw);
        QTime t = QTime::fromString(s.left(12), Qt::ISODateWithMs);
        if (!t.isValid())
            t = QTime::fromString(s.left(8), Qt::ISODate);
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case Kind::Timestamp: {
        const QString s = QString::fromLatin1(raw);
        const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
        QTime t = s.size() > 11 ? QTime::fromString(s.mid(11, 12), Qt::ISODateWithMs) : QTime(0, 0);
        if (!t.isValid())
            t = QTime::fromString(s.mid(11, 8), Qt::ISODate);
        return d.isValid() && t.isValid() ? QVariant(LocalDateTime(d, t)) : QVariant();
    }
    }
    return QVariant();
}

// Statements that cannot be prepared on the server run as text; only these words may start one.
bool IsSessionCommand(QStringView sql)
{
    const QString s = sql.trimmed().left(16).toString().toUpper();
    return s.startsWith(QLatin1String("USE ")) || s.startsWith(QLatin1String("LOCK TABLES"))
           || s.startsWith(QLatin1String("UNLOCK TABLES"));
}

class MyConnection;
class MyStatement;

class MyTransaction : public BackendTransaction {
public:
    explicit MyTransaction(MyConnection* c) : fConn(c) {}
    ~MyTransaction() override;
    bool start(const TransactionOptions& options, DbError& error) override;
    bool commit(bool retaining, DbError& error) override;
    bool rollback(bool retaining, DbError& error) override;
    bool active() const override { return fActive; }
    bool noWait() const { return !fOptions.wait; }
    // The server ended the transaction itself (deadlock, lost link).
    void ended() { fActive = false; }

private:
    bool end(const char* sql, bool retaining, DbError& error);
    MyConnection* fConn;
    TransactionOptions fOptions;
    bool fActive = false;
};

class MyConnection : public BackendConnection {
public:
    ~MyConnection() override { close(); }
    Engine engine() const override { return Engine::MySQL; }

    bool open(const ConnectSettings& s, DbError& error) override
    {
        if (!s.database.isEmpty() && QuoteMySqlIdentifier(s.database).isEmpty()) {
            error = UsageError(QStringLiteral("Nombre de base de datos no válido: %1").arg(s.database));
            return false;
        }
        return connect(s, s.database, error);
    }

    bool create(const ConnectSettings& s, int, DbError& error) override
    {
        const QString name = QuoteMySqlIdentifier(s.database);
        if (name.isEmpty()) {
            error = UsageError(QStringLiteral("Nombre de base de datos no válido: %1").arg(s.database));
            return false;
        }
        if (!connect(s, QString(), error))
            return false;
        if (!run(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_spanish_ci").arg(name), error)
            || !run(QStringLiteral("USE ") + name, error)) {
            close();
            return false;
        }
        fDatabase = s.database;
        return true;
    }

    bool drop(DbError& error) override
    {
        const QString name = QuoteMySqlIdentifier(fDatabase);
        if (name.isEmpty()) {
            error = UsageError(QStringLiteral("La conexión no tiene base de datos que eliminar"));
            return false;
        }
        if (!run(QStringLiteral("DROP DATABASE ") + name, error))
            return false;
        close();
        return true;
    }

    void close() override
    {
        abandonStream();
        if (fDb) {
            mysql_close(fDb);
            fDb = nullptr;
        }
        fLost = false;
    }

    bool connected() const override { return fDb && !fLost; }
    QString serverVersion() override { return fDb ? QString::fromUtf8(mysql_get_server_info(fDb)) : QString(); }
    // One transaction per session: a second Transaction active at once is refused by the layer.
    bool singleTransaction() const override { return true; }
    std::unique_ptr<BackendTransaction> newTransaction() override { return std::make_unique<MyTransaction>(this); }
    std::unique_ptr<BackendStatement> newStatement() override;

    MYSQL* db() const { return fDb; }

    // Runs a statement without parameters and without rows, as text.
    bool run(const QString& sql, DbError& error, bool noWait = false)
    {
        settle();
        const QByteArray text = sql.toUtf8();
        if (mysql_real_query(fDb, text.constData(), text.size()) != 0) {
            error = failed(ConnError(fDb, noWait));
            return false;
        }
        drainResults();
        return true;
    }

    // Reads away results a statement left (procedure calls answer a status after their rows).
    void drainResults()
    {
        do {
            if (MYSQL_RES* r = mysql_store_result(fDb))
                mysql_free_result(r);
        } while (mysql_more_results(fDb) && mysql_next_result(fDb) == 0);
    }

    // Notes what an error means for the session: a lost link closes it for good, a deadlock
    // ends the transaction on the server.
    DbError failed(const DbError& e)
    {
        if (e.kind == ErrorKind::Unreachable)
            fLost = true;
        if ((e.kind == ErrorKind::Unreachable || e.engineCode == ER_LOCK_DEADLOCK) && fCurrent)
            fCurrent->ended();
        return e;
    }

    // Sets the session's lock wait for the transaction about to start.
    bool setLockWait(const TransactionOptions& o, DbError& error)
    {
        const long long secs = !o.wait ? 0 : o.lockTimeout > 0 ? o.lockTimeout : 1073741824;
        if (secs == fLockWait)
            return true;
        if (!run(QStringLiteral("SET SESSION innodb_lock_wait_timeout = %1").arg(secs), error))
            return false;
        fLockWait = secs;
        return true;
    }

    // Sets the session's isolation level for the transaction about to start. The session keeps the
    // level of its last transaction, so that a run of transactions of one level sets it once.
    bool setIsolation(const char* level, DbError& error)
    {
        if (fIsolation && std::strcmp(fIsolation, level) == 0)
            return true;
        if (!run(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL ") + QLatin1String(level), error))
            return false;
        fIsolation = level;
        return true;
    }

    MyTransaction* fCurrent = nullptr;  // the transaction active on the session
    // The statement whose rows are still coming from the server (fetched as needed), if any:
    // nothing else can be sent on the session until they are read.
    MyStatement* fStreaming = nullptr;
    // Reads the pending rows of that statement into its memory, so the session is free.
    void settle();
    // The session is going away: the pending rows go with it.
    void abandonStream();

    // Stops the statement the session is running, from a second session of the same login (KILL QUERY
    // of this session's id: the server allows it on one's own sessions); false when that session cannot
    // be opened or the server refuses. The session itself stays open, and so does its transaction.
    bool stopStatement()
    {
        if (!fDb)
            return false;
        MYSQL* other = mysql_init(nullptr);
        if (!other)
            return false;
        configure(other, fSettings);
        bool ok = false;
        if (mysql_real_connect(other, fHost.constData(), fSettings.user.toUtf8().constData(),
                               fSettings.password.toUtf8().constData(), nullptr, unsigned(qMax(0, fSettings.port)), nullptr,
                               0)) {
            const QByteArray kill = "KILL QUERY " + QByteArray::number(qulonglong(mysql_thread_id(fDb)));
            ok = mysql_real_query(other, kill.constData(), kill.size()) == 0;
        }
        mysql_close(other);
        return ok;
    }

private:
    // TCP keep-alive on the link: this workstation notices a data server that vanished in
    // about two minutes, not after the system's two hours. The other way round (the server
    // freeing the session and named locks of a workstation that vanished) is the server's own
    // keep-alive, set on its host. A local socket has no TCP options; failures leave the link
    // as it is.
    static void MantenViu(my_socket parSocket)
    {
        if (parSocket < 0)
            return;
        const int si = 1, inactiu = 60, interval = 10, intents = 6;
        ::setsockopt(parSocket, SOL_SOCKET, SO_KEEPALIVE, &si, sizeof si);
        ::setsockopt(parSocket, IPPROTO_TCP, TCP_KEEPIDLE, &inactiu, sizeof inactiu);
        ::setsockopt(parSocket, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
        ::setsockopt(parSocket, IPPROTO_TCP, TCP_KEEPCNT, &intents, sizeof intents);
    }

    // The options of a session of these settings, before it connects. The library copies the texts.
    static void configure(MYSQL* db, const ConnectSettings& s)
    {
        // Never reconnect on its own: a new session would silently drop the named locks and
        // the transaction of the old one.
        const my_bool no = 0;
        const my_bool yes = 1;
        mysql_optionsv(db, MYSQL_OPT_RECONNECT, &no);
        mysql_optionsv(db, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        if (s.loginTimeout > 0) {
            const unsigned timeout = unsigned(s.loginTimeout);
            mysql_optionsv(db, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
        }
        if (s.compress) {
            mysql_optionsv(db, MYSQL_OPT_COMPRESS, nullptr);
            // A compressed session makes and frees the compressor's buffers (some 300 KB) for every
            // packet: without this each statement paid for shrinking the heap and faulting the same
            // pages in again (most of a short statement's time).
            MantenMemoriaAlCimDelHeap();
        }
        // The system's certificate store, for a server verified without a CA file of its own.
        const QByteArray sistemaCA = QFileInfo(QStringLiteral("/etc/ssl/certs")).isDir() ? QByteArray("/etc/ssl/certs") : QByteArray();
        if (s.useSsl) {
            // TLS is required once asked for, and the server's certificate is always verified: against
            // the CA file when one is configured, else against the system's certificate store.
            const QByteArray key = s.sslKey.toUtf8();
            const QByteArray cert = s.sslCert.toUtf8();
            const QByteArray ca = s.sslCa.toUtf8();
            if (!key.isEmpty())
                mysql_optionsv(db, MYSQL_OPT_SSL_KEY, key.constData());
            if (!cert.isEmpty())
                mysql_optionsv(db, MYSQL_OPT_SSL_CERT, cert.constData());
            if (!ca.isEmpty())
                mysql_optionsv(db, MYSQL_OPT_SSL_CA, ca.constData());
            else if (!sistemaCA.isEmpty())
                mysql_optionsv(db, MYSQL_OPT_SSL_CAPATH, sistemaCA.constData());
            mysql_optionsv(db, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &yes);
            mysql_optionsv(db, MYSQL_OPT_SSL_ENFORCE, &yes);
        }
    }

    bool connect(const ConnectSettings& s, const QString& database, DbError& error)
    {
        close();
        InitLibrary();
        fDb = mysql_init(nullptr);
        if (!fDb) {
            error = UsageError(QStringLiteral("Sin memoria para la conexión MySQL"));
            return false;
        }
        configure(fDb, s);
        const QByteArray host = (s.server.isEmpty() ? QStringLiteral("localhost") : s.server).toUtf8();
        const QByteArray user = s.user.toUtf8();
        const QByteArray password = s.password.toUtf8();
        const QByteArray dbName = database.toUtf8();
        if (!mysql_real_connect(fDb, host.constData(), user.constData(), password.constData(),
                                dbName.isEmpty() ? nullptr : dbName.constData(), unsigned(qMax(0, s.port)), nullptr,
                                CLIENT_FOUND_ROWS | CLIENT_MULTI_RESULTS)) {
            error = ConnError(fDb);
            mysql_close(fDb);
            fDb = nullptr;
            return false;
        }
        if (s.useSsl && !mysql_get_ssl_cipher(fDb)) {
            // The client library falls back to a plain link when the server has no TLS and no
            // certificate is to be verified: asked for TLS, refuse that instead.
            error = MakeError(CR_SSL_CONNECTION_ERROR, "HY000",
                              "Se pidió una conexión cifrada (TLS) y el servidor no la admite");
            close();
            return false;
        }
        MantenViu(mysql_get_socket(fDb));
        fSettings = s;
        fHost = host;
        fDatabase = database;
        fLockWait = -1;
        fIsolation = nullptr;
        if (!run(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_spanish_ci"), error)
            || !run(QStringLiteral("SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), "
                                   "'NO_BACKSLASH_ESCAPES')"),
                    error)
            || !run(QStringLiteral("SET SESSION autocommit = 1"), error)
            // The program's wide tables (the user table has hundreds of short text columns) are
            // created as they always were: InnoDB checks the actual row size when it is written.
            || !run(QStringLiteral("SET SESSION innodb_strict_mode = OFF"), error)) {
            close();
            return false;
        }
        return true;
    }

    MYSQL* fDb = nullptr;
    ConnectSettings fSettings;  // of the open session, for a second one that stops its statement
    QByteArray fHost;
    QString fDatabase;
    bool fLost = false;
    long long fLockWait = -1;
    const char* fIsolation = nullptr;  // the session's level (one of the texts of MyTransaction::start)
};

// The layer drops the transactions of a connection before the connection itself.
MyTransaction::~MyTransaction()
{
    if (fConn->fCurrent == this)
        fConn->fCurrent = nullptr;
}

bool MyTransaction::start(const TransactionOptions& options, DbError& error)
{
    if (fActive)
        return true;
    if (fConn->fCurrent && fConn->fCurrent != this && fConn->fCurrent->active()) {
        error = UsageError(QStringLiteral("Este SGBD admite una sola transacción activa por conexión"));
        return false;
    }
    const char* level = "READ COMMITTED";
    switch (options.isolation) {
    case Isolation::ReadCommitted:
    case Isolation::ReadCommittedRecordVersion:
        break;
    case Isolation::Snapshot:
        level = "REPEATABLE READ";
        break;
    case Isolation::SnapshotTableStability:
        level = "SERIALIZABLE";
        break;
    }
    if (!fConn->setLockWait(options, error) || !fConn->setIsolation(level, error))
        return false;
    QString begin = QStringLiteral("START TRANSACTION");
    if (options.isolation == Isolation::Snapshot)
        begin += QStringLiteral(" WITH CONSISTENT SNAPSHOT,");
    begin += options.readOnly ? QStringLiteral(" READ ONLY") : QStringLiteral(" READ WRITE");
    if (!fConn->run(begin, error))
        return false;
    fOptions = options;
    fActive = true;
    fConn->fCurrent = this;
    return true;
}

bool MyTransaction::end(const char* sql, bool retaining, DbError& error)
{
    if (!fConn->db()) {
        fActive = false;
        return true;
    }
    if (!fConn->run(QLatin1String(sql), error)) {
        if (!fConn->connected()) {
            fActive = false;
            if (fConn->fCurrent == this)
                fConn->fCurrent = nullptr;
        }
        return false;
    }
    fActive = false;
    if (fConn->fCurrent == this)
        fConn->fCurrent = nullptr;
    return !retaining || start(fOptions, error);
}

bool MyTransaction::commit(bool retaining, DbError& error)
{
    return end("COMMIT", retaining, error);
}

bool MyTransaction::rollback(bool retaining, DbError& error)
{
    return end("ROLLBACK", retaining, error);
}

class MyStatement : public BackendStatement {
public:
    explicit MyStatement(MyConnection* c) : fConn(c) {}
    ~MyStatement() override
    {
        closeCursor();
        if (fStmt) {
            fConn->settle();
            mysql_stmt_close(fStmt);
        }
    }

    void setFetchAsNeeded(bool value) override { fAsNeeded = value; }

    bool prepare(BackendTransaction*, const TranslatedSql& sql, DbError& error) override
    {
        fConn->settle();
        fText = sql.text.toUtf8();
        fPlaceholders = int(sql.occurrences.size());
        if (fPlaceholders == 0 && IsSessionCommand(sql.text)) {
            fTextMode = true;
            return true;
        }
        fStmt = mysql_stmt_init(fConn->db());
        if (!fStmt) {
            error = fConn->failed(ConnError(fConn->db()));
            return false;
        }
        if (mysql_stmt_prepare(fStmt, fText.constData(), fText.size()) != 0) {
            const unsigned code = mysql_stmt_errno(fStmt);
            if (code == ER_UNSUPPORTED_PS && fPlaceholders == 0) {
                // Some statements (stored-program bodies among them on older servers) only run as text.
                mysql_stmt_close(fStmt);
                fStmt = nullptr;
                fTextMode = true;
                return true;
            }
            error = fConn->failed(StmtError(fStmt));
            return false;
        }
        if (int(mysql_stmt_param_count(fStmt)) != fPlaceholders) {
            error = UsageError(QStringLiteral("La sentencia tiene %1 marcadores de parámetro y se esperaban %2")
                                   .arg(mysql_stmt_param_count(fStmt))
                                   .arg(fPlaceholders));
            return false;
        }
        if (MYSQL_RES* meta = mysql_stmt_result_metadata(fStmt)) {
            describe(meta);
            mysql_free_result(meta);
        }
        return true;
    }

    bool returnsRows() const override { return !fFields.isEmpty(); }
    const QList<FieldInfo>& fields() const override { return fFields; }

    bool execute(BackendTransaction* transaction, const BoundParams& p, DbError& error) override
    {
        closeCursor();
        fConn->settle();
        fAffected = 0;
        const auto* tx = static_cast<MyTransaction*>(transaction);
        const bool noWait = tx && tx->noWait();
        if (fTextMode)
            return executeText(noWait, error);

        const size_t count = static_cast<size_t>(fPlaceholders);
        std::vector<MYSQL_BIND> binds(count);
        std::vector<Bound> storage(count);
        for (int k = 0; k < fPlaceholders; ++k) {
            const int index = p.occurrences->at(k);
            if (!bind(binds[size_t(k)], storage[size_t(k)], p.values->at(index), p.names->at(index), error))
                return false;
        }
        if (fPlaceholders > 0 && mysql_stmt_bind_param(fStmt, binds.data()) != 0) {
            error = fConn->failed(StmtError(fStmt, noWait));
            return false;
        }
        if (mysql_stmt_execute(fStmt) != 0) {
            error = fConn->failed(StmtError(fStmt, noWait));
            return false;
        }
        if (mysql_stmt_field_count(fStmt) == 0) {
            fAffected = qint64(mysql_stmt_affected_rows(fStmt));
            while (mysql_stmt_more_results(fStmt) && mysql_stmt_next_result(fStmt) == 0) {
            }
            return true;
        }
        if (fFields.isEmpty()) {
            if (MYSQL_RES* meta = mysql_stmt_result_metadata(fStmt)) {
                describe(meta);
                mysql_free_result(meta);
            }
        }
        if (!fAsNeeded && mysql_stmt_store_result(fStmt) != 0) {
            error = fConn->failed(StmtError(fStmt, noWait));
            return false;
        }
        bindResult();
        if (mysql_stmt_bind_result(fStmt, fOut.data()) != 0) {
            error = fConn->failed(StmtError(fStmt, noWait));
            mysql_stmt_free_result(fStmt);
            return false;
        }
        fStored = true;
        if (fAsNeeded) {
            fLive = true;
            fConn->fStreaming = this;
        }
        return true;
    }

    // Reads the current row (when the reader is on one) and every row still pending on the
    // session into memory; the reader goes on from there as if nothing happened.
    void readAhead()
    {
        fHeld = fOnRow ? currentValues() : QVariantList();
        fAhead.clear();
        fAheadError = DbError();
        for (;;) {
            const int rc = mysql_stmt_fetch(fStmt);
            if (rc == MYSQL_NO_DATA)
                break;
            if (rc == 1) {
                fAheadError = fConn->failed(StmtError(fStmt));
                break;
            }
            fAhead.push_back(currentValues());
        }
        fReadAhead = true;
        endStream();
    }

    // Reads on through the pending rows for a moment (kRestRows rows at most, or kRestTime); true when
    // their end came.
    bool restArrives()
    {
        QElapsedTimer t;
        t.start();
        for (int n = 0; n < kRestRows; ++n) {
            const int rc = mysql_stmt_fetch(fStmt);
            if (rc == MYSQL_NO_DATA || rc == 1)
                return true;
            if ((n & 255) == 255 && t.nsecsElapsed() > kRestTime)
                return false;
        }
        return false;
    }

    // The session closed under the pending rows.
    void endStream()
    {
        fLive = false;
        if (fConn->fStreaming == this)
            fConn->fStreaming = nullptr;
    }

    bool fetch(bool& gotRow, DbError& error) override
    {
        gotRow = false;
        if (fTextMode) {
            if (!fRes)
                return true;
            fRow = mysql_fetch_row(fRes);
            fLengths = fRow ? mysql_fetch_lengths(fRes) : nullptr;
            gotRow = fRow != nullptr;
            return true;
        }
        if (!fStored)
            return true;
        fOnRow = false;
        if (fReadAhead) {
            if (fAhead.empty()) {
                fHeld.clear();
                if (!fAheadError.isError())
                    return true;
                error = fAheadError;
                fAheadError = DbError();
                return false;
            }
            fHeld = std::move(fAhead.front());
            fAhead.pop_front();
            gotRow = fOnRow = true;
            return true;
        }
        const int rc = mysql_stmt_fetch(fStmt);
        if (rc == MYSQL_NO_DATA) {
            endStream();
            return true;
        }
        if (rc == 1) {
            endStream();
            error = fConn->failed(StmtError(fStmt));
            return false;
        }
        gotRow = fOnRow = true;  // 0, or MYSQL_DATA_TRUNCATED: long values are fetched on their own
        return true;
    }

    void closeCursor() override
    {
        if (fRes) {
            mysql_free_result(fRes);
            fRes = nullptr;
            fRow = nullptr;
        }
        if (fStored) {
            // Rows still pending on the session are read away here: a short rest as it comes, a long one
            // stopped on the server first, so that only what is already on its way is left to read (a
            // result of millions of rows is not made and sent in full for nobody).
            if (fLive && !restArrives())
                fConn->stopStatement();
            mysql_stmt_free_result(fStmt);
            fStored = false;
        }
        endStream();
        fReadAhead = false;
        fOnRow = false;
        fAhead.clear();
        fHeld.clear();
        fAheadError = DbError();
    }

    QVariant value(int i, DbError& error) override
    {
        if (i < 0 || i >= fColumns.size())
            return QVariant();
        const Column& c = fColumns[i];
        if (fTextMode) {
            if (!fRow || !fRow[i])
                return QVariant();
            return FromText(fRow[i], fLengths[i], c, fFields[i].name, error);
        }
        if (fReadAhead)
            return fHeld.value(i);
        if (fNull[size_t(i)])
            return QVariant();
        const MYSQL_BIND& b = fOut[size_t(i)];
        switch (b.buffer_type) {
        case MYSQL_TYPE_LONGLONG: {
            qint64 v = 0;
            std::memcpy(&v, fBuf[size_t(i)].constData(), sizeof v);
            switch (c.kind) {
            case Kind::Bool: return QVariant(v != 0);
            case Kind::Int: return QVariant(int(v));
            case Kind::UBigInt:
                if (quint64(v) > quint64(std::numeric_limits<qint64>::max()))
                    return QVariant(quint64(v));
                return QVariant(v);
            default: return QVariant(v);
            }
        }
        case MYSQL_TYPE_DOUBLE: {
            double v = 0;
            std::memcpy(&v, fBuf[size_t(i)].constData(), sizeof v);
            return QVariant(v);
        }
        case MYSQL_TYPE_DATE:
        case MYSQL_TYPE_TIME:
        case MYSQL_TYPE_DATETIME: {
            MYSQL_TIME t;
            std::memcpy(&t, fBuf[size_t(i)].constData(), sizeof t);
            return FromMysqlTime(t, c.kind);
        }
        default:
            break;
        }
        const unsigned long len = fLength[size_t(i)];
        if (len > (unsigned long)(fBuf[size_t(i)].size())) {
            // Longer than the first buffer: fetch the whole value on its own.
            QByteArray whole(qsizetype(len), Qt::Uninitialized);
            MYSQL_BIND one;
            std::memset(&one, 0, sizeof one);
            unsigned long got = 0;
            one.buffer_type = b.buffer_type;
            one.buffer = whole.data();
            one.buffer_length = len;
            one.length = &got;
            if (mysql_stmt_fetch_column(fStmt, &one, unsigned(i), 0) != 0) {
                error = StmtError(fStmt);
                return QVariant();
            }
            return FromText(whole.constData(), len, c, fFields[i].name, error);
        }
        return FromText(fBuf[size_t(i)].constData(), len, c, fFields[i].name, error);
    }

    bool isNull(int index) const override
    {
        if (index < 0 || index >= fColumns.size())
            return true;
        if (fTextMode)
            return !fRow || !fRow[index];
        if (fReadAhead)
            return !fHeld.value(index).isValid();
        return fNull[size_t(index)];
    }

    qint64 rowsAffected() override { return fAffected; }

private:
    // Storage of one bound parameter value while the statement executes.
    struct Bound {
        qint64 i = 0;
        double d = 0;
        signed char b = 0;
        MYSQL_TIME t;
        QByteArray bytes;
        my_bool isNull = 1;
    };

    // Every value of the row just fetched.
    QVariantList currentValues()
    {
        QVariantList row;
        row.reserve(fColumns.size());
        for (int i = 0; i < fColumns.size(); ++i) {
            DbError ignored;
            row << value(i, ignored);
        }
        return row;
    }

    void describe(MYSQL_RES* meta)
    {
        fFields.clear();
        fColumns.clear();
        fOut.clear();  // the buffers follow the new columns
        const unsigned n = mysql_num_fields(meta);
        const MYSQL_FIELD* m = mysql_fetch_fields(meta);
        for (unsigned k = 0; k < n; ++k) {
            FieldInfo f;
            Column c;
            Describe(m[k], f, c);
            fFields << f;
            fColumns << c;
        }
    }

    bool executeText(bool noWait, DbError& error)
    {
        fConn->settle();
        MYSQL* db = fConn->db();
        if (mysql_real_query(db, fText.constData(), fText.size()) != 0) {
            error = fConn->failed(ConnError(db, noWait));
            return false;
        }
        fRes = mysql_store_result(db);
        if (fRes) {
            fFields.clear();
            fColumns.clear();
            describe(fRes);
        } else {
            if (mysql_field_count(db) != 0) {
                error = fConn->failed(ConnError(db, noWait));
                return false;
            }
            fAffected = qint64(mysql_affected_rows(db));
        }
        while (mysql_more_results(db) && mysql_next_result(db) == 0) {
            if (MYSQL_RES* r = mysql_store_result(db))
                mysql_free_result(r);
        }
        return true;
    }

    bool bind(MYSQL_BIND& b, Bound& s, const QVariant& v, const QString& name, DbError& error)
    {
        std::memset(&b, 0, sizeof b);
        std::memset(&s.t, 0, sizeof s.t);
        if (!v.isValid() || v.isNull()) {
            // A null QString is still the empty text (see Query in Z72.Core.Data.h).
            if (v.typeId() == QMetaType::QString) {
                b.buffer_type = MYSQL_TYPE_STRING;
                b.buffer = const_cast<char*>("");
                b.buffer_length = 0;
                return true;
            }
            b.buffer_type = MYSQL_TYPE_NULL;
            return true;
        }
        const int type = v.typeId();
        if (type == qMetaTypeId<Money>()) {
            s.bytes = MoneyText(v.value<Money>().units()).toLatin1();
            b.buffer_type = MYSQL_TYPE_NEWDECIMAL;
            b.buffer = s.bytes.data();
            b.buffer_length = (unsigned long)(s.bytes.size());
            return true;
        }
        switch (WholeNumberType(type)) {
        case QMetaType::Bool:
            s.b = v.toBool() ? 1 : 0;
            b.buffer_type = MYSQL_TYPE_TINY;
            b.buffer = &s.b;
            return true;
        case QMetaType::LongLong:
            s.i = v.toLongLong();
            b.buffer_type = MYSQL_TYPE_LONGLONG;
            b.buffer = &s.i;
            return true;
        case QMetaType::ULongLong:
            s.i = qint64(v.toULongLong());
            b.buffer_type = MYSQL_TYPE_LONGLONG;
            b.buffer = &s.i;
            b.is_unsigned = 1;
            return true;
        case QMetaType::Double:
        case QMetaType::Float:
            s.d = v.toDouble();
            if (!std::isfinite(s.d)) {
                error = UsageError(QStringLiteral("Parámetro %1: valor fuera de rango").arg(name));
                return false;
            }
            b.buffer_type = MYSQL_TYPE_DOUBLE;
            b.buffer = &s.d;
            return true;
        case QMetaType::QDate: {
            const QDate d = v.toDate();
            if (!d.isValid())
                break;
            s.t.year = unsigned(d.year());
            s.t.month = unsigned(d.month());
            s.t.day = unsigned(d.day());
            s.t.time_type = MYSQL_TIMESTAMP_DATE;
            b.buffer_type = MYSQL_TYPE_DATE;
            b.buffer = &s.t;
            return true;
        }
        case QMetaType::QTime: {
            const QTime t = v.toTime();
            if (!t.isValid())
                break;
            s.t.hour = unsigned(t.hour());
            s.t.minute = unsigned(t.minute());
            s.t.second = unsigned(t.second());
            s.t.second_part = (unsigned long)(t.msec()) * 1000;
            s.t.time_type = MYSQL_TIMESTAMP_TIME;
            b.buffer_type = MYSQL_TYPE_TIME;
            b.buffer = &s.t;
            return true;
        }
        case QMetaType::QDateTime: {
            // The wall-clock value as written: a local time inside a daylight-saving gap is
            // no valid instant for QDateTime, yet it is a valid value of a DATETIME column.
            const QDateTime dt = v.toDateTime();
            const QDate d = dt.date();
            const QTime t = dt.time();
            if (!d.isValid() || !t.isValid())
                break;
            s.t.year = unsigned(d.year());
            s.t.month = unsigned(d.month());
            s.t.day = unsigned(d.day());
            s.t.hour = unsigned(t.hour());
            s.t.minute = unsigned(t.minute());
            s.t.second = unsigned(t.second());
            s.t.second_part = (unsigned long)(t.msec()) * 1000;
            s.t.time_type = MYSQL_TIMESTAMP_DATETIME;
            b.buffer_type = MYSQL_TYPE_DATETIME;
            b.buffer = &s.t;
            return true;
        }
        case QMetaType::QByteArray:
            s.bytes = v.toByteArray();
            b.buffer_type = MYSQL_TYPE_BLOB;
            b.buffer = s.bytes.data();
            b.buffer_length = (unsigned long)(s.bytes.size());
            return true;
        default:
            if (v.canConvert<QString>()) {
                s.bytes = v.toString().toUtf8();
                b.buffer_type = MYSQL_TYPE_STRING;
                b.buffer = s.bytes.data();
                b.buffer_length = (unsigned long)(s.bytes.size());
                return true;
            }
            error = UsageError(QStringLiteral("Parámetro %1: un valor de tipo %2 no se puede enviar")
                                   .arg(name, QString::fromLatin1(v.typeName())));
            return false;
        }
        error = UsageError(QStringLiteral("Parámetro %1: fecha u hora no válida").arg(name));
        return false;
    }

    void bindResult()
    {
        const size_t n = size_t(fColumns.size());
        // A statement run again keeps the buffers of its columns: a fetch writes every one of them.
        if (n > 0 && fOut.size() == n)
            return;
        fOut.assign(n, MYSQL_BIND());
        fBuf.assign(n, QByteArray());
        fLength.assign(n, 0);
        fNull.assign(n, 0);
        fErr.assign(n, 0);
        for (size_t k = 0; k < n; ++k) {
            MYSQL_BIND& b = fOut[k];
            std::memset(&b, 0, sizeof b);
            const Column& c = fColumns[int(k)];
            switch (c.kind) {
            case Kind::Bool:
            case Kind::Int:
            case Kind::BigInt:
            case Kind::UBigInt:
                b.buffer_type = MYSQL_TYPE_LONGLONG;
                b.is_unsigned = c.isUnsigned;
                fBuf[k] = QByteArray(sizeof(qint64), 0);
                break;
            case Kind::Double:
                b.buffer_type = MYSQL_TYPE_DOUBLE;
                fBuf[k] = QByteArray(sizeof(double), 0);
                break;
            case Kind::Date:
                b.buffer_type = MYSQL_TYPE_DATE;
                fBuf[k] = QByteArray(sizeof(MYSQL_TIME), 0);
                break;
            case Kind::Time:
                b.buffer_type = MYSQL_TYPE_TIME;
                fBuf[k] = QByteArray(sizeof(MYSQL_TIME), 0);
                break;
            case Kind::Timestamp:
                b.buffer_type = MYSQL_TYPE_DATETIME;
                fBuf[k] = QByteArray(sizeof(MYSQL_TIME), 0);
                break;
            case Kind::Bytes:
                b.buffer_type = MYSQL_TYPE_BLOB;
                fBuf[k] = QByteArray(qsizetype(kFirstBuffer), 0);
                break;
            default:
                // Texts, decimals (exact, as their digits) and anything else as text.
                b.buffer_type = MYSQL_TYPE_STRING;
                fBuf[k] = QByteArray(qsizetype(kFirstBuffer), 0);
                break;
            }
            b.buffer = fBuf[k].data();
            b.buffer_length = (unsigned long)(fBuf[k].size());
            b.length = &fLength[k];
            b.is_null = &fNull[k];
            b.error = &fErr[k];
        }
    }

    MyConnection* fConn;
    MYSQL_STMT* fStmt = nullptr;
    QByteArray fText;
    int fPlaceholders = 0;
    bool fTextMode = false;
    QList<FieldInfo> fFields;
    QList<Column> fColumns;
    qint64 fAffected = 0;
    // Binary protocol result.
    bool fStored = false;
    bool fAsNeeded = false;  // fetch as the reader asks (no mysql_stmt_store_result)
    bool fLive = false;      // rows still pending on the session
    bool fOnRow = false;     // the last fetch gave a row
    bool fReadAhead = false; // the rest was read into fAhead; fHeld is the current row
    std::deque<QVariantList> fAhead;
    QVariantList fHeld;
    DbError fAheadError;     // what stopped the read-ahead, answered after its rows
    std::vector<MYSQL_BIND> fOut;
    std::vector<QByteArray> fBuf;
    std::vector<unsigned long> fLength;
    std::vector<my_bool> fNull;
    std::vector<my_bool> fErr;
    // Text protocol result.
    MYSQL_RES* fRes = nullptr;
    MYSQL_ROW fRow = nullptr;
    unsigned long* fLengths = nullptr;
};

std::unique_ptr<BackendStatement> MyConnection::newStatement()
{
    return std::make_unique<MyStatement>(this);
}

void MyConnection::settle()
{
    if (fStreaming)
        fStreaming->readAhead();
}

void MyConnection::abandonStream()
{
    if (fStreaming)
        fStreaming->endStream();
}

}  // namespace

std::unique_ptr<BackendConnection> NewMariaDBConnection()
{
    return std::make_unique<MyConnection>();
}

}  // namespace dal::detail
