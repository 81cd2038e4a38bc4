/*
 * Each public object is a thin handle over its Impl. A Query translates its text for the engine,
 * prepares a backend statement, starts its transaction if needed and runs; when its work or its
 * cursor ends, the connection's statementDone() decides whether the default transaction ends too.
 * The connection lists its transactions and queries by raw pointer, so that closing it can make
 * them let go of the backend first. Work on an open connection is tied to the thread that opened
 * it. Script sends its statements through the same Query path, except CREATE DATABASE on Firebird.
 */
#include "Z72.Core.DataBackend.h"
#include "Z72.Core.DataStatements.h"
#include "Z72.Core.DataWrites.h"

#include <algorithm>
#include <chrono>
#include <list>
#include <map>
#include <thread>

// The engine-neutral front of the data-access layer: parameter lists, thread ownership, the
// default transaction and its auto-commit rule, queries and scripts. Engines sit behind
// detail::BackendConnection.
namespace dal {

using namespace detail;

// State behind a Connection. The transaction and query lists point to objects owned by their
// handles: each adds itself on construction and removes itself on destruction, and ~Connection()
// clears the conn of those that are left.
struct Connection::Impl {
    Connection* self = nullptr;
    QStringList params;
    std::unique_ptr<BackendConnection> backend;
    // Set by Open() and create() to the calling thread; Close() and DropDatabase() set it back to
    // an id that matches no running thread.
    std::thread::id owner;
    DbError lastError;
    std::unique_ptr<Transaction> defaultTx;
    bool autoCommit = true;
    bool explicitDefault = false;  // StartTransaction() holds auto-commit off
    qint64 rowsAffected = 0;
    QList<Transaction::Impl*> transactions;
    QList<Query::Impl*> queries;

    // Idle prepared statements by their translated text, the most recently used first (see
    // Z72.Core.DataStatements.h). Emptied before the backend they belong to goes away.
    struct CachedStatement {
        // Several entries may share one text: two queries with the same SQL alive together each
        // have their own statement, and both can come back.
        QString text;
        std::unique_ptr<BackendStatement> stmt;
    };
    std::list<CachedStatement> statementCache;
    int reuseScopes = 0;     // StatementReuse objects alive on this connection
    // Compared with a query's stmtGeneration, so that a statement prepared on an earlier backend
    // is not put into the cache of the present one.
    quint64 generation = 0;  // changes whenever the backend is replaced or reset
    qint64 cacheHits = 0;

    // An idle statement of that text out of the cache, or nullptr.
    std::unique_ptr<BackendStatement> takeStatement(const QString& text);
    // Puts a statement whose cursor is closed back, dropping the least recently used beyond the bound.
    void keepStatement(const QString& text, std::unique_ptr<BackendStatement> stmt);

    bool connected() const { return backend && backend->connected(); }
    // Whether the connection can be used from this thread; err says why not.
    bool usable(DbError& err) const;
    Transaction::Impl* defaultImpl() const;
    bool autoMode() const { return autoCommit && !explicitDefault; }
    int openCursorsOn(const Transaction::Impl* t, const Query::Impl* except) const;
    void closeCursorsOf(const Transaction::Impl* t);
    // After a statement ran (or a cursor ended) on t: the auto-commit rule of the default transaction.
    bool statementDone(Transaction::Impl* t, const Query::Impl* q, bool ok, DbError& err);
    void resetFrontState();
    ConnectSettings settings() const;
    bool create(int pageSize, const QString& dbCharset);
};

struct Transaction::Impl {
    Connection::Impl* conn = nullptr;
    TransactionOptions options;
    std::unique_ptr<BackendTransaction> backend;
    DbError lastError;
    bool isDefault = false;
    bool wrote = false;  // a statement that may have written ran since the last commit or rollback

    bool active() const { return backend && backend->active(); }
    bool fail(const DbError& e)
    {
        lastError = e;
        if (conn)
            conn->lastError = e;
        return false;
    }
    bool check()
    {
        if (!conn)
            return fail(UsageError(QStringLiteral("La conexión de la transacción ya no existe")));
        DbError e;
        if (!conn->usable(e))
            return fail(e);
        return true;
    }
    bool start();
    bool end(bool commit, bool retaining);
};

// A query goes from SQL text through translation and preparation to an open cursor. active means
// it was run and not closed, eof that there is no current row, cursorOpen that the backend cursor
// still has to be closed. After the last row active and eof are both true and cursorOpen is false.
struct Query::Impl {
    Connection::Impl* conn = nullptr;
    Transaction* tx = nullptr;
    bool txGone = false;  // its transaction object was destroyed
    QString sql;
    TranslatedSql translated;
    Engine translatedFor = Engine::None;
    bool translatedOk = false;
    QString translateError;
    ControlStatement control = ControlStatement::None;
    TransactionOptions controlOptions;
    QVector<QVariant> values;  // by translated.names
    std::unique_ptr<BackendStatement> stmt;
    bool prepared = false;
    bool active = false;
    bool eof = true;
    bool cursorOpen = false;  // the backend cursor is open (rows may follow)
    Transaction::Impl* runTx = nullptr;
    mutable DbError lastError;
    mutable qint64 rowsAffected = 0;
    mutable bool rowsAffectedPending = false;  // ask the backend on first use
    bool fetchAsNeeded = false;
    bool ddl = false;             // the statement changes metadata (see IsDdl)
    bool cached = false;          // stmt goes back to the connection's cache when let go
    quint64 stmtGeneration = 0;   // the connection's generation stmt was prepared in

    bool fail(const DbError& e) const
    {
        lastError = e;
        if (conn)
            conn->lastError = e;
        return false;
    }
    Engine engine() const;
    bool translate();
    Transaction::Impl* effectiveTx() const;
    bool check() const;
    bool endCursor();
    // Gives the statement back to the connection's cache when it came under a StatementReuse and
    // still belongs to the connection's backend; frees it otherwise.
    void letStatementGo();
};

namespace {

// Counted per thread over all its connections. Transaction::Impl::end() adds one for each commit
// of a transaction that wrote, so five inserts under one commit count once.
thread_local qint64 tCommittedWrites = 0;

// A statement that changes metadata: the connection's idle statements are let go before it runs.
// A DDL run from inside EXECUTE BLOCK or a procedure is not seen here.
bool IsDdl(const QString& sql)
{
    QStringView t = QStringView(sql).trimmed();
    const qsizetype end = std::find_if(t.begin(), t.end(), [](QChar c) { return !c.isLetter(); }) - t.begin();
    const QStringView word = t.left(end);
    for (const char* verb : {"CREATE", "ALTER", "DROP", "RECREATE", "COMMENT", "GRANT", "REVOKE", "TRUNCATE", "RENAME",
                             "DECLARE"}) {
        if (word.compare(QLatin1String(verb), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// MariaDB: the statement's tables changed since it was prepared and the server could not
// prepare it again on its own.
constexpr qint64 kMyNeedsReprepare = 1615;

// A SELECT (or WITH ... SELECT) that only reads rows.
bool ReadsOnly(const QString& sql)
{
    const QString t = sql.trimmed();
    return t.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) || t.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive);
}

const FieldInfo kNoField;
const QList<FieldInfo> kNoFields;

// Firebird is matched by prefix, the others by whole name, ignoring case and outer blanks. An
// unknown or empty id gives Engine::None, which NewBackend() turns into an error.
Engine EngineOf(const QString& driverId)
{
    const QString id = driverId.trimmed().toUpper();
    if (id.startsWith(QLatin1String("FB")) || id.startsWith(QLatin1String("FIREBIRD")))
        return Engine::Firebird;
    if (id == QLatin1String("SQLITE"))
        return Engine::SQLite;
    if (id == QLatin1String("MYSQL") || id == QLatin1String("MARIADB"))
        return Engine::MySQL;
    return Engine::None;
}

// Finds the first line with that key, ignoring case. Only the first equals sign splits, so
// "Password=a=b" gives "a=b". The value keeps its blanks, and callers trim it where that is
// wanted. A missing key and an empty value both give an empty string.
QString ParamOf(const QStringList& params, const QString& key)
{
    for (const QString& line : params) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && QStringView(line).left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

}  // namespace

// ---------------------------------------------------------------- Connection

std::unique_ptr<BackendStatement> Connection::Impl::takeStatement(const QString& text)
{
    for (auto it = statementCache.begin(); it != statementCache.end(); ++it) {
        if (it->text == text) {
            std::unique_ptr<BackendStatement> s = std::move(it->stmt);
            statementCache.erase(it);
            ++cacheHits;
            return s;
        }
    }
    return nullptr;
}

void Connection::Impl::keepStatement(const QString& text, std::unique_ptr<BackendStatement> stmt)
{
    statementCache.push_front({text, std::move(stmt)});
    while (statementCache.size() > size_t(kStatementCacheSize))
        statementCache.pop_back();
}

bool Connection::Impl::usable(DbError& err) const
{
    // A backend exists only while connected, and the owner is set only then.
    if (backend && owner == std::this_thread::get_id())
        return true;
    // Reached without a backend or from another thread; testing connected() first makes a closed
    // connection report itself as closed and not as foreign.
    if (!connected()) {
        err = UsageError(QStringLiteral("La conexión no está abierta"));
        return false;
    }
    if (owner != std::this_thread::get_id()) {
        err = UsageError(QStringLiteral("La conexión pertenece a otro hilo: cada hilo usa sus propias conexiones"));
        return false;
    }
    return true;
}

Transaction::Impl* Connection::Impl::defaultImpl() const
{
    return defaultTx->impl();
}

int Connection::Impl::openCursorsOn(const Transaction::Impl* t, const Query::Impl* except) const
{
    int n = 0;
    for (const Query::Impl* q : queries) {
        if (q != except && q->cursorOpen && q->runTx == t)
            ++n;
    }
    return n;
}

void Connection::Impl::closeCursorsOf(const Transaction::Impl* t)
{
    // Works on the backend statement directly and not through endCursor(), which would call
    // statementDone() and from there end() while end() is already running. The queries stay active
    // but read as finished.
    for (Query::Impl* q : queries) {
        if (q->cursorOpen && q->runTx == t) {
            q->stmt->closeCursor();
            q->cursorOpen = false;
            q->eof = true;
        }
    }
}

bool Connection::Impl::statementDone(Transaction::Impl* t, const Query::Impl* q, bool ok, DbError& err)
{
    if (!t->isDefault || !autoMode() || !t->active())
        return true;
    const bool others = openCursorsOn(t, q) > 0;
    if (!ok) {
        // A failed statement rolls the automatic transaction back, unless another cursor still
        // reads on it; then it stays open for a later statementDone() to end. The caller already
        // has an error to report, so the outcome of the rollback is not passed on.
        if (!others)
            t->end(false, false);
        return true;
    }
    // With another cursor open the commit is a retaining one, since a plain one would close that
    // cursor through closeCursorsOf(). With SELECTs A and B open, the end of B commits retaining
    // and A reads on; when A ends no cursor is left and the commit ends the transaction.
    if (!t->end(true, others)) {
        err = t->lastError;
        return false;
    }
    return true;
}

// Makes everything that points into the backend let go before the caller closes or drops it: idle
// statements, the queries' statements, then the transactions, whose open work is rolled back. The
// objects themselves stay: a query keeps its SQL and parameter values and prepares again at its
// next Exec().
void Connection::Impl::resetFrontState()
{
    statementCache.clear();
    ++generation;
    for (Query::Impl* q : queries) {
        q->stmt.reset();
        q->prepared = false;
        q->active = false;
        q->cursorOpen = false;
        q->eof = true;
        q->runTx = nullptr;
    }
    for (Transaction::Impl* t : transactions) {
        if (t->active()) {
            DbError ignored;
            t->backend->rollback(false, ignored);
        }
        t->backend.reset();
        t->wrote = false;
    }
    explicitDefault = false;
}

ConnectSettings Connection::Impl::settings() const
{
    ConnectSettings s;
    s.server = ParamOf(params, QStringLiteral("Server")).trimmed();
    // No host ("" or "/24165", as a driver writes an empty server name with the port): embedded.
    if (s.server.section(QLatin1Char('/'), 0, 0).trimmed().isEmpty()
        || ParamOf(params, QStringLiteral("Protocol")).trimmed().compare(QLatin1String("Local"), Qt::CaseInsensitive) == 0)
        s.server.clear();
    s.database = ParamOf(params, QStringLiteral("Database")).trimmed();
    s.user = ParamOf(params, QStringLiteral("User_Name"));
    s.password = ParamOf(params, QStringLiteral("Password"));
    s.charset = ParamOf(params, QStringLiteral("CharacterSet")).trimmed().toUpper();
    const QString forcades = ParamOf(params, QStringLiteral("ForcedWrites")).trimmed().toLower();
    if (forcades == QLatin1String("on") || forcades == QLatin1String("true") || forcades == QLatin1String("1"))
        s.forcedWrites = 1;
    else if (forcades == QLatin1String("off") || forcades == QLatin1String("false") || forcades == QLatin1String("0"))
        s.forcedWrites = 0;
    if (EngineOf(ParamOf(params, QStringLiteral("DriverID"))) == Engine::MySQL) {
        const auto yes = [&](const char* key) {
            const QString v = ParamOf(params, QLatin1String(key)).trimmed().toLower();
            return v == QLatin1String("true") || v == QLatin1String("1") || v == QLatin1String("yes");
        };
        s.port = ParamOf(params, QStringLiteral("Port")).trimmed().toInt();
        s.loginTimeout = ParamOf(params, QStringLiteral("LoginTimeOut")).trimmed().toInt();
        s.compress = yes("Compress");
        s.useSsl = yes("UseSSL");
        s.sslKey = ParamOf(params, QStringLiteral("SSL_key")).trimmed();
        s.sslCert = ParamOf(params, QStringLiteral("SSL_cert")).trimmed();
        s.sslCa = ParamOf(params, QStringLiteral("SSL_ca")).trimmed();
    }
    return s;
}

Connection::Connection()
    : d(std::make_unique<Impl>())
{
    d->self = this;
    // The Transaction constructor enters itself in d->transactions, so d has to exist first.
    // isDefault is what makes this one follow the auto-commit rule.
    d->defaultTx = std::make_unique<Transaction>(*this);
    d->defaultTx->impl()->isDefault = true;
}

Connection::~Connection()
{
    d->owner = std::this_thread::get_id();  // the object is going away: close it whoever holds it
    if (d->backend) {
        d->resetFrontState();
        d->backend->close();
        d->backend.reset();
    }
    // Transactions and queries may outlive the connection: with conn null their checks fail with
    // an error and their destructors return at once. The default transaction, destroyed along with
    // Impl, relies on this too, as its destructor would otherwise use lists that are already gone.
    for (Transaction::Impl* t : d->transactions)
        t->conn = nullptr;
    for (Query::Impl* q : d->queries)
        q->conn = nullptr;
    d->transactions.clear();
    d->queries.clear();
}

QStringList& Connection::Params()
{
    return d->params;
}

const QStringList& Connection::Params() const
{
    return d->params;
}

QString Connection::Param(const QString& key) const
{
    return ParamOf(d->params, key);
}

void Connection::SetParam(const QString& key, const QString& value)
{
    for (QString& line : d->params) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && QStringView(line).left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            line = key + QLatin1Char('=') + value;
            return;
        }
    }
    d->params << key + QLatin1Char('=') + value;
}

Engine Connection::engine() const
{
    return EngineOf(Param(QStringLiteral("DriverID")));
}

bool Connection::InProcess() const
{
    switch (engine()) {
    case Engine::SQLite: return true;
    case Engine::Firebird: return d->settings().server.isEmpty();
    default: return false;
    }
}

namespace {

// A new backend for the engine of the parameters, or an error.
std::unique_ptr<BackendConnection> NewBackend(const QString& driverId, DbError& err)
{
    switch (EngineOf(driverId)) {
    case Engine::Firebird:
        return NewFirebirdConnection();
    case Engine::SQLite:
        return NewSQLiteConnection();
    case Engine::MySQL:
        return NewMariaDBConnection();
    default:
        err = UsageError(QStringLiteral("SGBD no soportado: %1")
                             .arg(driverId.isEmpty() ? QStringLiteral("(sin DriverID)") : driverId));
        return nullptr;
    }
}

}  // namespace

// Calling it on an open connection does nothing and succeeds on the owner thread, and fails on
// another.
bool Connection::Open()
{
    if (d->connected()) {
        DbError e;
        if (!d->usable(e)) {
            d->lastError = e;
            return false;
        }
        return true;
    }
    // A link lost under the connection leaves its backend behind, and the transactions, queries and
    // cached statements of the dead session point into it: they let go of it before it goes.
    if (d->backend) {
        d->resetFrontState();
        d->backend->close();
        d->backend.reset();
    }
    DbError err;
    std::unique_ptr<BackendConnection> b = NewBackend(Param(QStringLiteral("DriverID")), err);
    if (!b) {
        d->lastError = err;
        return false;
    }
    ConnectSettings s = d->settings();
    if (s.charset.isEmpty() && b->engine() == Engine::Firebird)
        s.charset = QStringLiteral("ISO8859_1");
    // The new backend stays local until it has opened, so a failed attempt leaves the connection
    // closed with the reason in lastError.
    if (!b->open(s, err)) {
        d->lastError = err;
        return false;
    }
    d->statementCache.clear();
    ++d->generation;
    d->backend = std::move(b);
    d->owner = std::this_thread::get_id();
    d->lastError = DbError();
    return true;
}

// Refuses from a thread that does not own a live connection. Returning nothing, it shows this only
// through LastError() and through Connected() staying true, which is how SetConnected(false) comes
// to return false.
void Connection::Close()
{
    if (!d->backend)
        return;
    DbError e;
    if (d->connected() && !d->usable(e)) {
        d->lastError = e;
        return;
    }
    d->resetFrontState();
    d->backend->close();
    d->backend.reset();
    d->owner = std::thread::id();
}

bool Connection::Connected() const
{
    return d->connected();
}

bool Connection::SetConnected(bool value)
{
    if (value)
        return Open();
    Close();
    return !Connected();
}

// Creates the database and leaves the connection open on it, owned by the calling thread. Shared
// by CreateDatabase() and by Script, which passes the page size and character set of its CREATE
// DATABASE statement.
bool Connection::Impl::create(int pageSize, const QString& dbCharset)
{
    if (connected()) {
        lastError = UsageError(QStringLiteral("La conexión ya está abierta: ciérrela antes de crear la base de datos"));
        return false;
    }
    DbError err;
    std::unique_ptr<BackendConnection> b = NewBackend(ParamOf(params, QStringLiteral("DriverID")), err);
    if (!b) {
        lastError = err;
        return false;
    }
    ConnectSettings s = settings();
    if (s.charset.isEmpty() && b->engine() == Engine::Firebird)
        s.charset = QStringLiteral("ISO8859_1");
    s.dbCharset = dbCharset.isEmpty() ? s.charset : dbCharset.toUpper();
    // Two sizes are possible: 16384 stays, while 0, 4096 or 32768 all become 8192.
    if (pageSize != 16384)
        pageSize = 8192;
    if (!b->create(s, pageSize, err)) {
        lastError = err;
        return false;
    }
    statementCache.clear();
    ++generation;
    backend = std::move(b);
    owner = std::this_thread::get_id();
    lastError = DbError();
    return true;
}

bool Connection::CreateDatabase(int pageSize)
{
    return d->create(pageSize, QString());
}

// Needs a live connection to the database it drops, so it opens one if there is none; Open() also
// turns away a foreign thread. Work still open is rolled back before the drop is tried, even if
// the drop then fails and the backend is kept.
bool Connection::DropDatabase()
{
    if (!Open())
        return false;
    d->resetFrontState();
    DbError err;
    if (!d->backend->drop(err)) {
        d->lastError = err;
        return false;
    }
    d->backend.reset();
    d->owner = std::thread::id();
    return true;
}

const DbError& Connection::LastError() const
{
    return d->lastError;
}

Transaction& Connection::DefaultTransaction()
{
    return *d->defaultTx;
}

bool Connection::AutoCommit() const
{
    return d->autoCommit;
}

void Connection::SetAutoCommit(bool value)
{
    d->autoCommit = value;
}

// Work still active on the default transaction is committed first. explicitDefault is set last
// because that commit clears it; from then on statementDone() leaves the transaction alone until a
// commit or rollback that is not retaining.
bool Connection::StartTransaction(const TransactionOptions& options)
{
    Transaction::Impl* t = d->defaultImpl();
    if (!t->check())
        return false;
    if (t->active() && !t->end(true, false))
        return false;
    t->options = options;
    if (!t->start())
        return false;
    d->explicitDefault = true;
    return true;
}

bool Connection::InTransaction() const
{
    return d->defaultImpl()->active();
}

bool Connection::Commit()
{
    return d->defaultTx->Commit();
}

bool Connection::CommitRetaining()
{
    return d->defaultTx->CommitRetaining();
}

bool Connection::Rollback()
{
    return d->defaultTx->Rollback();
}

// Runs one statement on a temporary Query. The count is zeroed first, so after a failure
// RowsAffected() gives 0 and not the figure of an earlier call. A name in params that the
// statement lacks stops it before anything runs.
bool Connection::ExecSQL(const QString& sql, const QVariantMap& params, Transaction* transaction)
{
    Query q(*this, sql, transaction);
    d->rowsAffected = 0;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (!q.SetParam(it.key(), it.value()))
            return false;
    }
    if (!q.Exec())
        return false;
    d->rowsAffected = q.RowsAffected();
    q.Close();
    return true;
}

qint64 CommittedWrites()
{
    return tCommittedWrites;
}

qint64 Connection::RowsAffected() const
{
    return d->rowsAffected;
}

qint64 Connection::DataVersion() const
{
    return d->connected() ? d->backend->dataVersion() : -1;
}

QString Connection::ServerVersion()
{
    DbError e;
    if (!d->usable(e))
        return QString();
    return d->backend->serverVersion();
}

// ---------------------------------------------------------------- Transaction

bool Transaction::Impl::start()
{
    if (active())
        return true;
    if (!check())
        return false;
    // Where the engine allows one transaction per connection, the automatic default one counts
    // too, for instance while an unfinished SELECT keeps it open.
    if (conn->backend->singleTransaction()) {
        for (const Transaction::Impl* other : conn->transactions) {
            if (other != this && other->active())
                return fail(UsageError(QStringLiteral("Este SGBD admite una sola transacción activa por conexión")));
        }
    }
    if (!backend)
        backend = conn->backend->newTransaction();
    DbError err;
    if (!backend->start(options, err))
        return fail(err);
    return true;
}

bool Transaction::Impl::end(bool commit, bool retaining)
{
    if (!active())
        return true;
    if (!check())
        return false;
    // Cursors have to be closed before the transaction they read in ends; a retaining end keeps
    // the transaction's context and leaves them open.
    if (!retaining)
        conn->closeCursorsOf(this);
    DbError err;
    const bool ok = commit ? backend->commit(retaining, err) : backend->rollback(retaining, err);
    if (!ok)
        return fail(err);
    // Reached only when the backend succeeded: after a failed commit wrote stays set, so a later
    // successful commit still counts.
    if (commit && wrote)
        ++tCommittedWrites;
    wrote = false;
    // Gives the default transaction back to auto-commit; a retaining end leaves it explicit.
    if (isDefault && !retaining)
        conn->explicitDefault = false;
    return true;
}

Transaction::Transaction(Connection& connection, const TransactionOptions& options)
    : d(std::make_unique<Impl>())
{
    d->conn = connection.impl();
    d->options = options;
    d->conn->transactions << d.get();
}

Transaction::~Transaction()
{
    if (!d->conn)
        return;
    if (d->active() && d->conn->owner == std::this_thread::get_id())
        d->end(false, false);
    // Queries bound to this object are detached. A null tx alone would mean the default
    // transaction, so txGone lets check() tell the two cases apart; SetTransaction() clears it.
    for (Query::Impl* q : d->conn->queries) {
        if (q->tx == this) {
            if (q->cursorOpen) {
                q->stmt->closeCursor();
                q->cursorOpen = false;
            }
            q->active = false;
            q->eof = true;
            q->tx = nullptr;
            q->txGone = true;
        }
    }
    d->conn->transactions.removeOne(d.get());
}

const TransactionOptions& Transaction::Options() const
{
    return d->options;
}

bool Transaction::SetOptions(const TransactionOptions& options)
{
    // Options are handed to the backend in start(), so a change on an active transaction would not
    // reach it.
    if (d->active())
        return d->fail(UsageError(QStringLiteral("No se pueden cambiar las opciones de una transacción activa")));
    d->options = options;
    return true;
}

bool Transaction::Start()
{
    return d->start();
}

bool Transaction::Active() const
{
    return d->active();
}

bool Transaction::Commit()
{
    return d->end(true, false);
}

bool Transaction::CommitRetaining()
{
    return d->end(true, true);
}

bool Transaction::Rollback()
{
    return d->end(false, false);
}

bool Transaction::RollbackRetaining()
{
    return d->end(false, true);
}

Connection* Transaction::connection() const
{
    return d->conn ? d->conn->self : nullptr;
}

const DbError& Transaction::LastError() const
{
    return d->lastError;
}

// ---------------------------------------------------------------- Query

Engine Query::Impl::engine() const
{
    // The backend's engine when there is one, else that of the parameters, else Firebird, so that
    // SQL can be translated and parameters set before the connection opens. Engine::None is not
    // returned, which lets translatedFor use it for "not translated yet".
    if (conn && conn->backend)
        return conn->backend->engine();
    const Engine e = conn ? EngineOf(ParamOf(conn->params, QStringLiteral("DriverID"))) : Engine::None;
    return e == Engine::None ? Engine::Firebird : e;
}

namespace {

// What translating a statement's text for an engine gives; the same every time.
struct Translation {
    ControlStatement control = ControlStatement::None;
    TransactionOptions controlOptions;
    bool ok = false;
    TranslatedSql translated;
    QString error;
};

// The texts this thread translated last, by engine and text: code that builds a query per row or
// per call runs the same few texts over and over, and parsing one costs more than looking it up.
// Emptied whole when it reaches its bound.
const Translation& Translate(const QString& sql, Engine engine)
{
    // Counted per engine: the 513th different text finds 512 entries, empties the table and
    // becomes its first entry. Failed translations are kept as well. The returned reference lasts
    // only until the next call, which may empty or grow the table, so translate() copies what it
    // needs at once.
    constexpr qsizetype kBound = 512;
    thread_local std::map<Engine, QHash<QString, Translation>> cache;
    QHash<QString, Translation>& perEngine = cache[engine];
    if (const auto it = perEngine.constFind(sql); it != perEngine.cend())
        return *it;
    if (perEngine.size() >= kBound)
        perEngine.clear();
    Translation t;
    t.control = RecognizeControl(sql, &t.controlOptions);
    t.ok = t.control != ControlStatement::None || TranslateSql(sql, engine, t.translated, t.error);
    return *perEngine.insert(sql, std::move(t));
}

}  // namespace

bool Query::Impl::translate()
{
    const Engine e = engine();
    if (translatedFor == e)
        return translatedOk;
    const QStringList oldNames = translated.names;
    const QVector<QVariant> oldValues = values;
    const Translation& t = Translate(sql, e);
    control = t.control;
    controlOptions = t.controlOptions;
    translatedOk = t.ok;
    translated = t.translated;
    translateError = t.error;
    translatedFor = e;
    // Values move by name, because another engine's translation may list the names in a different
    // order: with A=1, B=2 and new names B, A the list becomes 2, 1. A name that is no longer
    // there loses its value.
    values = QVector<QVariant>(translated.names.size());
    for (int i = 0; i < oldNames.size(); ++i) {
        const qsizetype k = translated.index.value(oldNames[i], -1);
        if (k >= 0)
            values[k] = oldValues[i];
    }
    return translatedOk;
}

Transaction::Impl* Query::Impl::effectiveTx() const
{
    return tx ? tx->impl() : conn->defaultImpl();
}

bool Query::Impl::check() const
{
    if (!conn)
        return fail(UsageError(QStringLiteral("La conexión de la consulta ya no existe")));
    if (txGone)
        return fail(UsageError(QStringLiteral("La transacción de la consulta ya no existe")));
    DbError e;
    if (!conn->usable(e))
        return fail(e);
    return true;
}

void Query::Impl::letStatementGo()
{
    // translated.text is the cache key, so this must run before the text changes: SetSQL() calls
    // Unprepare() before it clears the translation. A statement with an open cursor, of an older
    // generation or let go on another thread does not enter the cache.
    if (stmt && cached && !cursorOpen && conn && conn->backend && conn->generation == stmtGeneration
        && conn->owner == std::this_thread::get_id())
        conn->keepStatement(translated.text, std::move(stmt));
    stmt.reset();
    cached = false;
}

bool Query::Impl::endCursor()
{
    if (!cursorOpen)
        return true;
    stmt->closeCursor();
    // The flags change before statementDone(), because a commit there may run closeCursorsOf(),
    // which would otherwise close this cursor a second time.
    cursorOpen = false;
    eof = true;
    DbError err;
    if (runTx && !conn->statementDone(runTx, this, true, err))
        return fail(err);
    return true;
}

Query::Query(Connection& connection, Transaction* transaction)
    : d(std::make_unique<Impl>())
{
    d->conn = connection.impl();
    d->tx = transaction;
    d->conn->queries << d.get();
}

Query::Query(Connection& connection, const QString& sql, Transaction* transaction)
    : Query(connection, transaction)
{
    SetSQL(sql);
}

Query::~Query()
{
    if (!d->conn)
        return;
    if (d->conn->owner == std::this_thread::get_id())
        Close();
    d->letStatementGo();
    d->conn->queries.removeOne(d.get());
}

// Nothing is parsed here: resetting translatedFor makes the next translate() do it. The old
// parameter values go too, whereas translating the same text for another engine carries them over.
void Query::SetSQL(const QString& sql)
{
    Close();
    Unprepare();
    d->rowsAffected = 0;
    d->rowsAffectedPending = false;
    d->sql = sql;
    d->translated = TranslatedSql();
    d->translatedFor = Engine::None;
    d->values.clear();
}

QString Query::SQL() const
{
    return d->sql;
}

QString Query::TranslatedSQL() const
{
    return d->translated.text;
}

void Query::SetTransaction(Transaction* transaction)
{
    Close();
    d->tx = transaction;
    d->txGone = false;
}

Transaction* Query::transaction() const
{
    return d->tx;
}

// Translates the text and gets a statement for it, without starting a transaction. A control
// statement is prepared with no backend statement, as Exec() turns it into calls on the
// transaction.
bool Query::Prepare()
{
    if (d->prepared)
        return true;
    if (!d->check())
        return false;
    if (!d->translate())
        return d->fail(UsageError(d->translateError));
    if (d->control != ControlStatement::None) {
        d->prepared = true;
        return true;
    }
    Connection::Impl& c = *d->conn;
    d->ddl = IsDdl(d->translated.text);
    // DDL stays out of the cache. For other texts under a StatementReuse, a miss prepares a new
    // statement that can be cached once let go, since cached is set for hits and misses alike;
    // this is how the cache fills.
    const bool reuse = c.reuseScopes > 0 && !d->ddl;
    std::unique_ptr<BackendStatement> s = reuse ? c.takeStatement(d->translated.text) : nullptr;
    if (!s) {
        s = c.backend->newStatement();
        Transaction::Impl* t = d->effectiveTx();
        DbError err;
        if (!s->prepare(t->active() ? t->backend.get() : nullptr, d->translated, err))
            return d->fail(err);
    }
    d->stmt = std::move(s);
    d->cached = reuse;
    d->stmtGeneration = c.generation;
    d->prepared = true;
    return true;
}

bool Query::Prepared() const
{
    return d->prepared;
}

void Query::Unprepare()
{
    Close();
    RowsAffected();  // kept: the statement that knows it goes away
    d->letStatementGo();
    d->prepared = false;
}

QStringList Query::ParamNames() const
{
    d->translate();
    return d->translated.names;
}

namespace {

qsizetype IndexOfName(const TranslatedSql& sql, const QString& name)
{
    // Names are upper case, and so are most callers': by hash, the name as given, then in
    // upper case, then (only for a name not there) any case-insensitive match.
    auto found = sql.index.constFind(name);
    if (found != sql.index.cend())
        return found.value();
    found = sql.index.constFind(name.toUpper());
    if (found != sql.index.cend())
        return found.value();
    for (qsizetype i = 0; i < sql.names.size(); ++i) {
        if (sql.names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

}  // namespace

// Values stay from one Exec() to the next, so a loop only has to set what changes. It works before
// the connection is open.
bool Query::SetParam(const QString& name, const QVariant& value)
{
    Impl& self = *d;
    self.translate();
    const qsizetype i = IndexOfName(self.translated, name);
    if (i < 0)
        return self.fail(UsageError(QStringLiteral("La sentencia no tiene el parámetro %1").arg(name)));
    self.values[i] = value;
    return true;
}

bool Query::SetParamAt(qsizetype index, const QVariant& value)
{
    Impl& self = *d;
    self.translate();
    // The index counts from 0 and the message from 1: index 2 in a statement of two parameters is
    // reported as parameter 3.
    if (index < 0 || index >= self.values.size())
        return self.fail(UsageError(QStringLiteral("La sentencia no tiene el parámetro %1").arg(index + 1)));
    self.values[index] = value;
    return true;
}

QVariant Query::Param(const QString& name) const
{
    d->translate();
    const qsizetype i = IndexOfName(d->translated, name);
    return i < 0 ? QVariant() : d->values[i];
}

void Query::ClearParams()
{
    for (QVariant& v : d->values)
        v = QVariant();
}

void Query::SetFetchAsNeeded(bool value)
{
    d->fetchAsNeeded = value;
}

bool Query::FetchAsNeeded() const
{
    return d->fetchAsNeeded;
}

// Runs the statement and, if it returns rows, stands on the first one. An empty result is a
// success too, with Eof() true.
bool Query::Exec()
{
    Impl& self = *d;
    if (!Prepare())
        return false;
    // The cursor of a previous run is ended first, which in automatic mode may commit. An error
    // from that is cleared below, so that it does not pass for one of this run.
    Close();
    if (self.lastError.isError())
        self.lastError = DbError();
    self.rowsAffected = 0;
    self.rowsAffectedPending = false;
    Transaction::Impl* t = self.effectiveTx();
    switch (self.control) {
    case ControlStatement::None:
        break;
    case ControlStatement::Commit:
        return t->end(true, false) || self.fail(t->lastError);
    case ControlStatement::CommitRetain:
        return t->end(true, true) || self.fail(t->lastError);
    case ControlStatement::Rollback:
        return t->end(false, false) || self.fail(t->lastError);
    case ControlStatement::RollbackRetain:
        return t->end(false, true) || self.fail(t->lastError);
    case ControlStatement::SetTransaction:
        // The steps of Connection::StartTransaction() on the query's own transaction: commit what
        // is active, set the options, start. Auto-commit is held off only if that is the default
        // one.
        if (t->active() && !t->end(true, false))
            return self.fail(t->lastError);
        t->options = self.controlOptions;
        if (!t->start())
            return self.fail(t->lastError);
        if (t->isDefault)
            self.conn->explicitDefault = true;
        return true;
    }
    // In automatic mode this is what starts the default transaction, and statementDone() ends it.
    if (!t->start())
        return self.fail(t->lastError);
    if (self.ddl)
        self.conn->statementCache.clear();
    self.stmt->setFetchAsNeeded(self.fetchAsNeeded);
    BoundParams p{&self.translated.names, &self.values, &self.translated.occurrences};
    DbError err;
    const auto started = std::chrono::steady_clock::now();
    bool ran = self.stmt->execute(t->backend.get(), p, err);
    if (!ran && err.engineCode == kMyNeedsReprepare && self.engine() == Engine::MySQL) {
        // Prepared again once, in place of the stale one, and run again: nothing ran the first time.
        std::unique_ptr<BackendStatement> again = self.conn->backend->newStatement();
        DbError prepareError;
        if (again->prepare(t->backend.get(), self.translated, prepareError)) {
            self.stmt = std::move(again);
            self.stmtGeneration = self.conn->generation;
            self.stmt->setFetchAsNeeded(self.fetchAsNeeded);
            ran = self.stmt->execute(t->backend.get(), p, err);
        } else {
            err = prepareError;
        }
    }
    if (!ran) {
        // Firebird reports a lock wait that ran out exactly like a conflict: a lock conflict of a
        // transaction with a lock timeout that waited (nearly) that long is the timeout.
        const TransactionOptions& o = t->options;
        // With lockTimeout 10, a conflict after 9.2 seconds is past the 9-second mark and becomes
        // LockTimeout, while one after 0.3 seconds stays LockConflict.
        if (err.kind == ErrorKind::LockConflict && o.wait && o.lockTimeout > 0
            && std::chrono::steady_clock::now() - started >= std::chrono::seconds(o.lockTimeout - 1))
            err.kind = ErrorKind::LockTimeout;
        // The rollback comes before fail(err): an error of its own would land in the connection's
        // lastError, and the statement's error has to be the one that remains.
        DbError ignored;
        self.conn->statementDone(t, &self, false, ignored);
        return self.fail(err);
    }
    self.rowsAffectedPending = true;
    // An INSERT ... RETURNING gives rows but is no SELECT, so it counts as a write; so does an
    // UPDATE that matched nothing. This is set before statementDone(), whose commit reads it.
    if (!self.stmt->returnsRows() || !ReadsOnly(self.translated.text))
        t->wrote = true;
    // Without rows the statement is finished here. If the automatic commit fails, Exec() fails
    // although the statement itself ran.
    if (!self.stmt->returnsRows())
        return self.conn->statementDone(t, &self, true, err) || self.fail(err);
    // Set before the fetch, because endCursor() does nothing unless cursorOpen is true and needs
    // runTx to apply the auto-commit rule.
    self.active = true;
    self.cursorOpen = true;
    self.runTx = t;
    self.eof = false;
    // The first row is fetched at once, so that Eof() is right before any Next(). With two rows,
    // the first Next() reaches the second row and the next one the end.
    bool got = false;
    if (!self.stmt->fetch(got, err)) {
        self.endCursor();
        self.active = false;
        return self.fail(err);
    }
    if (!got)
        return self.endCursor();
    return true;
}

bool Query::Open()
{
    return Exec();
}

// False means the end or an error; lastError, emptied before the fetch, tells which. Past the last
// row endCursor() may commit, and a failure of that commit shows in lastError only.
bool Query::Next()
{
    Impl& self = *d;
    if (!self.active || self.eof)
        return false;
    if (self.lastError.isError())
        self.lastError = DbError();
    if (!self.check())
        return false;
    bool got = false;
    DbError err;
    if (!self.stmt->fetch(got, err)) {
        self.endCursor();
        return self.fail(err);
    }
    if (!got)
        self.endCursor();
    return got;
}

bool Query::Eof() const
{
    return !d->active || d->eof;
}

bool Query::Active() const
{
    return d->active;
}

// Ends the cursor and with it, in automatic mode, possibly the transaction. The statement stays
// prepared, so Exec() can run it again without new preparation.
void Query::Close()
{
    if (!d->active)
        return;
    if (d->cursorOpen && d->conn && d->conn->owner == std::this_thread::get_id())
        d->endCursor();
    d->active = false;
    d->eof = true;
    d->runTx = nullptr;
}

int Query::FieldCount() const
{
    Impl& self = *d;
    return self.stmt ? int(self.stmt->fields().size()) : 0;
}

const FieldInfo& Query::Field(int index) const
{
    const QList<FieldInfo>& f = d->stmt ? d->stmt->fields() : kNoFields;
    return index >= 0 && index < f.size() ? f[index] : kNoField;
}

QString Query::FieldName(int index) const
{
    return Field(index).name;
}

int Query::FieldIndex(const QString& name) const
{
    const QList<FieldInfo>& f = d->stmt ? d->stmt->fields() : kNoFields;
    for (int i = 0; i < f.size(); ++i) {
        // When two columns share a name the first one wins; the other can be reached by index.
        if (f[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant Query::Value(int index) const
{
    Impl& self = *d;
    // Having no current row gives a null value without recording an error, unlike a column index
    // out of range.
    if (!self.active || self.eof)
        return QVariant();
    if (index < 0 || index >= FieldCount()) {
        self.fail(UsageError(QStringLiteral("Columna %1 fuera de rango").arg(index)));
        return QVariant();
    }
    if (!self.check())
        return QVariant();
    DbError err;
    QVariant v = self.stmt->value(index, err);
    if (err.isError())
        self.fail(err);
    return v;
}

QVariant Query::Value(const QString& name) const
{
    const int i = FieldIndex(name);
    if (i < 0) {
        d->fail(UsageError(QStringLiteral("La consulta no tiene la columna %1").arg(name)));
        return QVariant();
    }
    return Value(i);
}

bool Query::IsNull(int index) const
{
    Impl& self = *d;
    // True also without a row or for an index out of range, so true alone does not prove that the
    // column exists.
    if (!self.active || self.eof || index < 0 || index >= FieldCount())
        return true;
    return self.stmt->isNull(index);
}

QVariantList Query::Row() const
{
    QVariantList row;
    // Without a current row the list still has one entry per column, each of them null.
    const int n = FieldCount();
    row.reserve(n);
    for (int i = 0; i < n; ++i)
        row << Value(i);
    return row;
}

qint64 Query::RowsAffected() const
{
    // The backend is asked once, on first use, and the figure is kept; Unprepare() relies on this
    // to save it before the statement goes.
    if (d->rowsAffectedPending && d->stmt) {
        d->rowsAffected = d->stmt->rowsAffected();
        d->rowsAffectedPending = false;
    }
    return d->rowsAffected;
}

qint64 Query::LastInsertId() const
{
    return d->stmt ? d->stmt->lastInsertId() : -1;
}

const DbError& Query::LastError() const
{
    return d->lastError;
}

// ---------------------------------------------------------------- Script

struct Script::Impl {
    Connection* connection = nullptr;
    Transaction* tx = nullptr;
    QString text;
    QVariantMap params;  // upper-case names
    bool continueOnError = false;
    bool ignoreDrops = true;
    std::function<void()> beforeStatement;
    int executed = 0;
    QList<ScriptError> errors;

    bool run(const ScriptStatement& st, DbError& err);
};

bool Script::Impl::run(const ScriptStatement& st, DbError& err)
{
    CreateDatabaseStatement cd;
    // The database does not exist yet, so this statement cannot go through a Query, which needs an
    // open connection. Its file, user and password go into the connection's parameters and
    // create() leaves the connection open on the new database for the statements that follow. An
    // omitted user or password keeps the connection's own, and a connection already open makes
    // create() fail.
    if (connection->engine() == Engine::Firebird && ParseCreateDatabase(st.text, cd)) {
        connection->SetParam(QStringLiteral("Database"), cd.file);
        if (!cd.user.isEmpty())
            connection->SetParam(QStringLiteral("User_Name"), cd.user);
        if (!cd.password.isEmpty())
            connection->SetParam(QStringLiteral("Password"), cd.password);
        if (!connection->impl()->create(cd.pageSize, cd.charset)) {
            err = connection->LastError();
            return false;
        }
        return true;
    }
    Query q(*connection, st.text, tx);
    // One set of parameters serves the whole script, so only the names this statement has are set;
    // SetParam() would fail on the others. The lookup is exact, which is why Script::SetParam()
    // stores its names in upper case.
    if (!params.isEmpty()) {
        for (const QString& name : q.ParamNames()) {
            const auto it = params.constFind(name);
            if (it != params.cend())
                q.SetParam(name, it.value());
        }
    }
    if (!q.Exec()) {
        err = q.LastError();
        return false;
    }
    q.Close();
    return true;
}

Script::Script(Connection& connection, Transaction* transaction)
    : d(std::make_unique<Impl>())
{
    d->connection = &connection;
    d->tx = transaction;
}

Script::~Script() = default;

void Script::SetText(const QString& text)
{
    d->text = text;
}

QString Script::Text() const
{
    return d->text;
}

void Script::SetParam(const QString& name, const QVariant& value)
{
    d->params.insert(name.toUpper(), value);
}

void Script::SetContinueOnError(bool value)
{
    d->continueOnError = value;
}

void Script::SetIgnoreDropErrors(bool value)
{
    d->ignoreDrops = value;
}

void Script::SetBeforeStatement(std::function<void()> callback)
{
    d->beforeStatement = std::move(callback);
}

// Runs the statements in order. If the third of five fails, it stops with 2 executed and one
// error; with continueOnError the last two run as well, giving 4 if they succeed. Both cases
// return false, and the statements that ran are not undone here.
bool Script::Execute()
{
    d->executed = 0;
    d->errors.clear();
    const QList<ScriptStatement> statements = SplitScript(d->text);
    for (int i = 0; i < statements.size(); ++i) {
        if (d->beforeStatement)
            d->beforeStatement();
        DbError err;
        bool ok = d->run(statements[i], err);
        // A failed DROP is forgiven only when the error says that the object is missing, and then
        // counts as executed. A DROP refused for another reason is still an error.
        if (!ok && d->ignoreDrops && IsDropStatement(statements[i].text) && IsMissingObjectError(err))
            ok = true;
        if (ok) {
            ++d->executed;
            continue;
        }
        d->errors << ScriptError{i, statements[i].line, statements[i].text, err};
        if (!d->continueOnError)
            break;
    }
    return d->errors.isEmpty();
}

bool Script::Execute(const QString& text)
{
    SetText(text);
    return Execute();
}

int Script::ExecutedCount() const
{
    return d->executed;
}

const QList<ScriptError>& Script::Errors() const
{
    return d->errors;
}

DbError Script::LastError() const
{
    // Gives the first error of the run, which with continueOnError need not be the latest.
    return d->errors.isEmpty() ? DbError() : d->errors.first().error;
}

// ---------------------------------------------------------------- StatementReuse

StatementReuse::StatementReuse(Connection& connection)
    : fConnection(&connection)
{
    // A counter and not a flag, so scopes can nest: Prepare() uses the cache while it is above
    // zero. The end of the last scope leaves idle statements cached for a later one. The
    // connection must outlive this object, whose destructor goes through the pointer.
    ++connection.impl()->reuseScopes;
}

StatementReuse::~StatementReuse()
{
    --fConnection->impl()->reuseScopes;
}

int CachedStatements(const Connection& connection)
{
    return int(connection.impl()->statementCache.size());
}

qint64 StatementCacheHits(const Connection& connection)
{
    return connection.impl()->cacheHits;
}

}  // namespace dal
