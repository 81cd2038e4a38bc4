/*
 * Runs SQL and database maintenance against Firebird through the client library's object
 * interface. A connection holds the attachment and one status object that its transactions and
 * statements all report through; a statement is prepared once, then executed, fetched and read by
 * column as often as needed. Values cross in flat message buffers: binding writes each parameter
 * at the offset its metadata gives, and reading a column decodes the output buffer the same way.
 * Engine exceptions are caught and turned into error values, sorted into kinds callers can act on.
 * The second half drives the service manager for backup, restore, validation and statistics: each
 * operation builds a start block, hands it to one common runner and interprets the lines or errors
 * that come back.
 */
#include "Z72.Core.DataBackend.h"
#include "Z72.Core.ServeisFirebird.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cerrno>
#include <sys/stat.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <firebird/Interface.h>
#include <ibase.h>

// Firebird backend of the data-access layer, on libfbclient's object interface: the embedded
// engine (empty server: the Engine12 provider opens the file in-process) or a Firebird server.
namespace dal::detail {

namespace {

using namespace Firebird;

// Root of the client library's interfaces, fetched on the first call and kept; the utility and
// dispatcher accessors below both start from it.
IMaster* Master()
{
    static IMaster* master = fb_get_master_interface();
    return master;
}

IUtil* Util()
{
    static IUtil* util = Master()->getUtilInterface();
    return util;
}

// The dispatcher lives for the whole program, like the client library's own state.
IProvider* Provider()
{
    static IProvider* provider = Master()->getDispatcher();
    return provider;
}

// Character set id of raw bytes. Columns of this set travel as QByteArray and are not decoded as
// text.
constexpr int kCharsetOctets = 1;
// Indexed by a number of decimals, 0 to 18. The last entry is the largest power of ten a qint64
// holds, so an index must be checked or clamped before it is used here.
constexpr qint64 kPow10[] = {1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL, 100000000LL,
                             1000000000LL, 10000000000LL, 100000000000LL, 1000000000000LL, 10000000000000LL,
                             100000000000000LL, 1000000000000000LL, 10000000000000000LL,
                             100000000000000000LL, 1000000000000000000LL};
constexpr int kMjdOffset = 2400001;  // Julian day of 1858-11-17, day 0 of ISC_DATE

// Sorts an error by all the codes of its status vector, not just the first, since the telling one
// may come later. The order of the tests decides when several are present: a lock timeout that
// also carries a conflict code is reported as LockTimeout.
ErrorKind Classify(const QList<qint64>& codes, const intptr_t* vector)
{
    auto has = [&](qint64 c) { return codes.contains(c); };
    if (has(isc_login))
        return ErrorKind::LoginRefused;
    if (has(isc_network_error) || has(isc_net_connect_err) || has(isc_net_connect_listen_err) || has(isc_net_read_err)
        || has(isc_net_write_err) || has(isc_connect_reject) || has(isc_lost_db_connection) || has(isc_conn_lost)
        || has(isc_net_lookup_err) || has(isc_att_shutdown))
        return ErrorKind::Unreachable;
    // The file is open in another process whose engine cannot share it (another server mode).
    if (has(isc_already_opened))
        return ErrorKind::DatabaseInUse;
    if (has(isc_lock_timeout))
        return ErrorKind::LockTimeout;
    if (has(isc_lock_conflict) || has(isc_deadlock) || has(isc_update_conflict))
        return ErrorKind::LockConflict;
    if (has(isc_io_error) && has(isc_io_open_err)) {
        // Missing only when the operating system said "no such file": its error number in
        // process, its text when the report crossed the network.
        for (const intptr_t* v = vector; v && *v != isc_arg_end;) {
            // The vector is a run of pairs, a type and its value, except isc_arg_cstring, which
            // has two values (length and pointer). Skipping only one there would read the pointer
            // as the next type.
            const intptr_t arg = *v++;
            if (arg == isc_arg_cstring) { v += 2; continue; }
            if (arg == isc_arg_unix && *v == ENOENT)
                return ErrorKind::DatabaseMissing;
            if ((arg == isc_arg_string || arg == isc_arg_interpreted)
                && std::strstr(reinterpret_cast<const char*>(*v), "No such file or directory"))
                return ErrorKind::DatabaseMissing;
            ++v;
        }
        // A file that exists but cannot be opened, for lack of permission for example, must not
        // pass for a missing one.
        return ErrorKind::Other;
    }
    // A file that is not a valid database gets the same kind as a missing one; only engineCodes
    // tells the two apart.
    if (has(isc_bad_db_format))
        return ErrorKind::DatabaseMissing;
    return ErrorKind::Other;
}

// Copies everything needed out of the status, so the result stays valid when the next engine call
// overwrites it. utf8 says how the engine encoded the message text.
DbError FbError(IStatus* status, bool utf8)
{
    DbError e;
    const intptr_t* v = status->getErrors();
    // Same walk as in Classify, here collecting each engine code in order and the SQL state when
    // the vector carries one.
    for (const intptr_t* p = v; p && *p != isc_arg_end;) {
        const intptr_t arg = *p++;
        switch (arg) {
        case isc_arg_gds:
            e.engineCodes << qint64(*p++);
            break;
        case isc_arg_cstring:
            p += 2;
            break;
        case isc_arg_sql_state:
            e.sqlState = QString::fromLatin1(reinterpret_cast<const char*>(*p++));
            break;
        default:
            ++p;
            break;
        }
    }
    // The first code is the main one; with no code at all value(0) gives 0.
    e.engineCode = e.engineCodes.value(0);
    e.sqlCode = int(isc_sqlcode(reinterpret_cast<const ISC_STATUS*>(v)));
    // Without a state in the vector, the client library works one out from the codes: five
    // characters and a terminator.
    if (e.sqlState.isEmpty()) {
        char state[6] = {};
        fb_sqlstate(state, reinterpret_cast<const ISC_STATUS*>(v));
        e.sqlState = QString::fromLatin1(state, 5);
    }
    char buffer[2048];
    const unsigned len = Util()->formatStatus(buffer, sizeof buffer, status);
    // The reported length is cut to the buffer, so the conversion below cannot read past it on a
    // very long report.
    const int n = int(qMin<unsigned>(len, sizeof buffer));
    e.message = (utf8 ? QString::fromUtf8(buffer, n) : QString::fromLatin1(buffer, n)).trimmed();
    e.kind = Classify(e.engineCodes, v);
    return e;
}

// Byte length of one character of a Firebird character set as the client sees it.
int BytesPerChar(unsigned charset)
{
    // The low byte holds the character set id; the bits above it can carry a collation and would
    // spoil the comparison. A set not listed counts as one byte a character.
    switch (charset & 0xFF) {
    case 3: return 3;  // UNICODE_FSS
    case 4: return 4;  // UTF8
    default: return 1;
    }
}

// One column or parameter of a message.
struct Slot {
    // The type is kept without its nullable bit. Offsets count bytes from the start of the message
    // buffer, and nullOffset leads to a short that is non-zero when the value is null. length is
    // in bytes, not characters, and scale is zero or negative for exact numbers.
    unsigned type = 0;
    int subType = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned charset = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

// Reads the layout once at prepare so that binding and reading rows need no metadata calls. The
// position in the result is the position in the message. Throws FbException, so it has to be
// called inside a try block.
std::vector<Slot> Slots(IMessageMetadata* meta, ThrowStatusWrapper* st)
{
    std::vector<Slot> result;
    if (!meta)
        return result;
    const unsigned n = meta->getCount(st);
    result.resize(n);
    for (unsigned i = 0; i < n; ++i) {
        Slot& s = result[i];
        // The lowest bit only says that the column may be null. Clearing it lets the switches
        // compare with the plain SQL_ constants: 453, a nullable SQL_TEXT, becomes 452.
        s.type = meta->getType(st, i) & ~1u;
        s.subType = meta->getSubType(st, i);
        s.length = meta->getLength(st, i);
        s.scale = meta->getScale(st, i);
        s.charset = meta->getCharSet(st, i);
        s.offset = meta->getOffset(st, i);
        s.nullOffset = meta->getNullOffset(st, i);
    }
    return result;
}

class FbConnection;

// fTra is set exactly while a transaction is active. Start only when inactive, since the handle is
// overwritten; commit and rollback use it without a check and need an active one. The connection
// is borrowed and must outlive this object, whose destructor still uses its status.
class FbTransaction : public BackendTransaction {
public:
    explicit FbTransaction(FbConnection* c) : fConn(c) {}
    ~FbTransaction() override;
    bool start(const TransactionOptions& options, DbError& error) override;
    bool commit(bool retaining, DbError& error) override;
    bool rollback(bool retaining, DbError& error) override;
    bool active() const override { return fTra != nullptr; }
    ITransaction* handle() const { return fTra; }

private:
    FbConnection* fConn;
    ITransaction* fTra = nullptr;
};

// Owns the attachment, the metadata transaction and the status. Transactions and statements made
// here keep a plain pointer back and share that status, so each call overwrites the last one's
// report and calls on one connection must not run in parallel.
class FbConnection : public BackendConnection {
public:
    FbConnection() : fStatus(Master()->getStatus()) {}
    ~FbConnection() override
    {
        // Closing comes first because it still reports through fStatus.
        close();
        fStatus.dispose();
    }
    Engine engine() const override { return Engine::Firebird; }
    bool open(const ConnectSettings& s, DbError& error) override { return attach(s, false, 0, error); }
    bool create(const ConnectSettings& s, int pageSize, DbError& error) override
    {
        return attach(s, true, pageSize, error);
    }
    bool drop(DbError& error) override;
    void close() override;
    bool connected() const override { return fAtt != nullptr; }
    QString serverVersion() override;
    bool singleTransaction() const override { return false; }
    std::unique_ptr<BackendTransaction> newTransaction() override { return std::make_unique<FbTransaction>(this); }
    std::unique_ptr<BackendStatement> newStatement() override;

    IAttachment* att() const { return fAtt; }
    ThrowStatusWrapper* status() { return &fStatus; }
    bool utf8() const { return fUtf8; }
    // Has to be called in the handler, before another engine call reuses the status behind the
    // exception.
    DbError error(const FbException& e) const { return FbError(e.getStatus(), fUtf8); }
    // A read-only transaction for preparing statements outside any transaction of the caller.
    ITransaction* metaTransaction();

    // Text to the connection's character set; false when a character does not fit.
    bool encode(const QString& text, QByteArray& out, QString* bad) const;
    QString decode(const char* p, qsizetype n) const
    {
        return fUtf8 ? QString::fromUtf8(p, n) : TextDeCp1252(p, n);
    }

private:
    bool attach(const ConnectSettings& s, bool create, int pageSize, DbError& error);
    // Shared by this connection and everything created from it.
    ThrowStatusWrapper fStatus;
    IAttachment* fAtt = nullptr;
    // Started on first need and kept until close or drop; null until then.
    ITransaction* fMeta = nullptr;
    // Set by attach; it selects the conversion for statement text, parameters, column names and
    // values alike.
    bool fUtf8 = false;
};

// With UTF-8 nothing is refused. Otherwise each UTF-16 unit becomes one byte, and the first unit
// without a byte stops the work: bad then receives that character and out holds an unfinished
// result that must not be used.
bool FbConnection::encode(const QString& text, QByteArray& out, QString* bad) const
{
    if (fUtf8) {
        out = text.toUtf8();
        return true;
    }
    const qsizetype n = text.size();
    out.resize(n);
    char* o = out.data();
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    for (qsizetype i = 0; i < n; ++i) {
        const int b = ByteCp1252(p[i]);
        if (b < 0) {
            // A character beyond the 16-bit range takes two units; both are copied so that the
            // message shows it whole.
            if (bad)
                *bad = text.mid(i, QChar::isHighSurrogate(p[i]) ? 2 : 1);
            return false;
        }
        o[i] = char(b);
    }
    return true;
}

// Common path of open and create. Character set and database name are checked before the engine is
// contacted, so a refusal there leaves nothing to undo. Call it only on a closed connection,
// because fAtt is overwritten.
bool FbConnection::attach(const ConnectSettings& s, bool create, int pageSize, DbError& error)
{
    const QString cs = s.charset.isEmpty() ? QStringLiteral("ISO8859_1") : s.charset;
    // The conversion code knows just two encodings, UTF-8 and the one-byte Windows-1252 table, so
    // any other set is refused rather than garbled. NONE is treated as the one-byte set.
    if (cs == QLatin1String("UTF8") || cs == QLatin1String("UNICODE_FSS")) {
        fUtf8 = true;
    } else if (cs == QLatin1String("ISO8859_1") || cs == QLatin1String("ISO88591") || cs == QLatin1String("NONE")) {
        fUtf8 = false;
    } else {
        error = UsageError(QStringLiteral("Juego de caracteres no admitido por la capa de datos: %1").arg(cs));
        return false;
    }
    if (s.database.isEmpty()) {
        error = UsageError(QStringLiteral("Falta el parámetro Database"));
        return false;
    }
    QString path = s.database;
    // The remote form is server:path, so server "host" with "/db/a.fdb" attaches to
    // "host:/db/a.fdb". Without a server the path goes alone.
    if (!s.server.isEmpty())
        path = s.server + QLatin1Char(':') + s.database;
    const QByteArray pathBytes = fUtf8 ? path.toUtf8() : path.toLocal8Bit();
    QString user = s.user;
    if (user.isEmpty() && s.server.isEmpty())
        user = QStringLiteral("SYSDBA");  // the embedded engine trusts the name it is given
    IXpbBuilder* dpb = nullptr;
    try {
        dpb = Util()->getXpbBuilder(&fStatus, IXpbBuilder::DPB, nullptr, 0);
        if (!user.isEmpty())
            dpb->insertString(&fStatus, isc_dpb_user_name, user.toUtf8().constData());
        if (!s.password.isEmpty())
            dpb->insertString(&fStatus, isc_dpb_password, s.password.toUtf8().constData());
        dpb->insertString(&fStatus, isc_dpb_lc_ctype, cs.toLatin1().constData());
        // At -1 the item is left out altogether, which keeps the setting stored in the database.
        if (s.forcedWrites >= 0)
            dpb->insertInt(&fStatus, isc_dpb_force_write, s.forcedWrites);
        if (create) {
            // The same dialect that prepare passes with each statement.
            dpb->insertInt(&fStatus, isc_dpb_sql_dialect, 3);
            dpb->insertInt(&fStatus, isc_dpb_page_size, pageSize);
            const QString dbcs = s.dbCharset.isEmpty() ? cs : s.dbCharset;
            dpb->insertString(&fStatus, isc_dpb_set_db_charset, dbcs.toLatin1().constData());
            fAtt = Provider()->createDatabase(&fStatus, pathBytes.constData(), dpb->getBufferLength(&fStatus),
                                              dpb->getBuffer(&fStatus));
            // The embedded engine makes its files group-readable whatever the process's mask, and opens a
            // database for any password: a file of our own is the owner's only.
            if (s.server.isEmpty())
                ::chmod(pathBytes.constData(), S_IRUSR | S_IWUSR);
        } else {
            fAtt = Provider()->attachDatabase(&fStatus, pathBytes.constData(), dpb->getBufferLength(&fStatus),
                                              dpb->getBuffer(&fStatus));
        }
        dpb->dispose();
        return true;
    } catch (const FbException& e) {
        // this-> is needed because the parameter hides the method of the same name. The builder is
        // disposed on this path too, and fAtt goes back to null so that connected() stays false.
        error = this->error(e);
        if (dpb)
            dpb->dispose();
        fAtt = nullptr;
        return false;
    }
}

// Needs an open attachment and throws FbException, so callers wrap it in a try block. Being
// read-only and nowait, it neither changes data nor waits on another transaction's locks.
ITransaction* FbConnection::metaTransaction()
{
    if (!fMeta) {
        static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                            isc_tpb_rec_version, isc_tpb_nowait};
        fMeta = fAtt->startTransaction(&fStatus, sizeof tpb, tpb);
    }
    return fMeta;
}

// Ends the metadata transaction before detaching, as it belongs to the attachment. When either
// call fails, release() gives up the local interface, so both pointers end null whatever happened.
// Calling it again does nothing.
void FbConnection::close()
{
    if (fMeta) {
        try {
            fMeta->commit(&fStatus);
        } catch (const FbException&) {
            fMeta->release();
        }
        fMeta = nullptr;
    }
    if (fAtt) {
        try {
            fAtt->detach(&fStatus);
        } catch (const FbException&) {
            fAtt->release();
        }
        fAtt = nullptr;
    }
}

// Needs an open attachment. The metadata transaction is ended first, so that the connection's own
// work does not stand in the way of the drop. If the drop fails, fAtt is kept and the connection
// remains usable; a later metaTransaction() starts a new one.
bool FbConnection::drop(DbError& error)
{
    if (fMeta) {
        try {
            fMeta->commit(&fStatus);
        } catch (const FbException&) {
            fMeta->release();
        }
        fMeta = nullptr;
    }
    try {
        fAtt->dropDatabase(&fStatus);
        fAtt = nullptr;
        return true;
    } catch (const FbException& e) {
        error = this->error(e);
        return false;
    }
}

// A transaction that goes out of scope without a commit is undone. This is what ends it on early
// returns such as those in serverVersion.
FbTransaction::~FbTransaction()
{
    if (fTra) {
        try {
            fTra->rollback(fConn->status());
        } catch (const FbException&) {
            fTra->release();
        }
    }
}

// Builds the transaction parameter block byte by byte: version, access mode, isolation, wait mode
// and, where it applies, the timeout.
bool FbTransaction::start(const TransactionOptions& o, DbError& error)
{
    std::vector<unsigned char> tpb{isc_tpb_version3, static_cast<unsigned char>(o.readOnly ? isc_tpb_read : isc_tpb_write)};
    switch (o.isolation) {
    case Isolation::ReadCommitted:
        // With no_rec_version a reader that meets another transaction's uncommitted change waits
        // or fails, as the wait mode says; with rec_version, below, it reads the last committed
        // version instead.
        tpb.insert(tpb.end(), {isc_tpb_read_committed, isc_tpb_no_rec_version});
        break;
    case Isolation::ReadCommittedRecordVersion:
        tpb.insert(tpb.end(), {isc_tpb_read_committed, isc_tpb_rec_version});
        break;
    case Isolation::Snapshot:
        tpb.push_back(isc_tpb_concurrency);
        break;
    case Isolation::SnapshotTableStability:
        tpb.push_back(isc_tpb_consistency);
        break;
    }
    tpb.push_back(o.wait ? isc_tpb_wait : isc_tpb_nowait);
    // A timeout only has meaning for a transaction that waits. It goes as a length byte of 4 and
    // the seconds, lowest byte first: 300 is written 44, 1, 0, 0.
    if (o.wait && o.lockTimeout > 0) {
        tpb.push_back(isc_tpb_lock_timeout);
        tpb.push_back(4);
        const quint32 t = quint32(o.lockTimeout);
        for (int i = 0; i < 4; ++i)
            tpb.push_back(static_cast<unsigned char>((t >> (8 * i)) & 0xFF));
    }
    try {
        fTra = fConn->att()->startTransaction(fConn->status(), unsigned(tpb.size()), tpb.data());
        return true;
    } catch (const FbException& e) {
        error = fConn->error(e);
        return false;
    }
}

// A retaining commit makes the work permanent but keeps the same handle active. When a commit
// fails the handle is kept as well, so the caller can still roll back.
bool FbTransaction::commit(bool retaining, DbError& error)
{
    try {
        if (retaining) {
            fTra->commitRetaining(fConn->status());
        } else {
            fTra->commit(fConn->status());  // releases the interface
            fTra = nullptr;
        }
        return true;
    } catch (const FbException& e) {
        error = fConn->error(e);
        return false;
    }
}

// After a rollback that is not retaining, active() is false whether or not the engine answered, so
// the caller need not try again. A failed retaining rollback keeps its handle.
bool FbTransaction::rollback(bool retaining, DbError& error)
{
    try {
        if (retaining) {
            fTra->rollbackRetaining(fConn->status());
        } else {
            fTra->rollback(fConn->status());  // releases the interface
            fTra = nullptr;
        }
        return true;
    } catch (const FbException& e) {
        error = fConn->error(e);
        if (!retaining) {
            // The engine lost it (a broken link): nothing left to end.
            fTra->release();
            fTra = nullptr;
        }
        return false;
    }
}

// Prepare is called once per object, as it stores new handles over the old ones; execute may then
// be repeated with new values. The connection is borrowed and must outlive the statement, whose
// destructor reports through it.
class FbStatement : public BackendStatement {
public:
    explicit FbStatement(FbConnection* c) : fConn(c) {}
    ~FbStatement() override;
    bool prepare(BackendTransaction* transaction, const TranslatedSql& sql, DbError& error) override;
    // Outputs without a cursor come from statements that give a single row, such as EXECUTE
    // PROCEDURE or an INSERT with RETURNING.
    bool returnsRows() const override { return fCursor || !fOut.empty(); }
    const QList<FieldInfo>& fields() const override { return fFields; }
    bool execute(BackendTransaction* transaction, const BoundParams& params, DbError& error) override;
    bool fetch(bool& gotRow, DbError& error) override;
    void closeCursor() override;
    QVariant value(int index, DbError& error) override;
    // Looks at the row now in the output buffer, so it needs a fetched row; the index is not
    // checked.
    bool isNull(int index) const override
    {
        return *reinterpret_cast<const short*>(fOutBuf.data() + fOut[index].nullOffset) != 0;
    }
    // A negative fAffected means the engine has not been asked since the last execution. The first
    // call asks and keeps the answer, or 0 when the question fails; statements with a cursor stay
    // at 0.
    qint64 rowsAffected() override
    {
        if (fAffected < 0) {
            try {
                fAffected = qint64(fStmt->getAffectedRecords(fConn->status()));
            } catch (const FbException&) {
                fAffected = 0;
            }
        }
        return fAffected;
    }

private:
    bool bind(const Slot& slot, const QVariant& v, const QString& name, ITransaction* tra, DbError& error);
    // Gives back false so that a caller can report and leave with one return statement.
    bool fail(DbError& error, const QString& name, const QString& why)
    {
        error = UsageError(QStringLiteral("Parámetro %1: %2").arg(name, why));
        return false;
    }
    QByteArray readBlob(const ISC_QUAD& id, DbError& error);
    void describe();

    FbConnection* fConn;
    IStatement* fStmt = nullptr;
    IMessageMetadata* fInMeta = nullptr;
    IMessageMetadata* fOutMeta = nullptr;
    IResultSet* fRs = nullptr;
    // Transaction of the last successful execution. Blobs of the current row are opened in it, so
    // it must still be active when value() reads them. Borrowed, not owned.
    ITransaction* fRunTra = nullptr;
    std::vector<Slot> fIn, fOut;
    // Raw messages, sized and laid out by the metadata. The output one holds a single row, which
    // each fetch overwrites.
    std::vector<unsigned char> fInBuf, fOutBuf;
    QList<FieldInfo> fFields;
    bool fCursor = false;
    int fSingleton = 0;  // outputs without cursor: 1 a row waits, 0 none
    // -1 means not asked yet; see rowsAffected.
    qint64 fAffected = 0;
};

std::unique_ptr<BackendStatement> FbConnection::newStatement()
{
    return std::make_unique<FbStatement>(this);
}

// Asks the engine through a short read-only transaction of its own. A failure at any step gives an
// empty string and no error.
QString FbConnection::serverVersion()
{
    FbTransaction tr(this);
    // Declared after the transaction so that it is destroyed first: on an early return its cursor
    // is closed before the transaction rolls back.
    FbStatement st(this);
    DbError err;
    TranslatedSql sql;
    sql.text = QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM','ENGINE_VERSION') FROM RDB$DATABASE");
    bool got = false;
    TransactionOptions ro;
    ro.readOnly = true;
    // BoundParams only holds pointers, so these empty lists have to stay alive until execute
    // returns.
    QStringList names;
    QVector<QVariant> values;
    QVector<int> occ;
    if (!tr.start(ro, err) || !st.prepare(&tr, sql, err) || !st.execute(&tr, BoundParams{&names, &values, &occ}, err)
        || !st.fetch(got, err) || !got)
        return QString();
    const QString v = st.value(0, err).toString();
    st.closeCursor();
    tr.commit(false, err);
    return v;
}

// The cursor goes before the statement it belongs to. free() also releases the interface when it
// succeeds, so release() is called only when it throws.
FbStatement::~FbStatement()
{
    closeCursor();
    if (fInMeta)
        fInMeta->release();
    if (fOutMeta)
        fOutMeta->release();
    if (fStmt) {
        try {
            fStmt->free(fConn->status());
        } catch (const FbException&) {
            fStmt->release();
        }
    }
}

// Turns the output slots into the field list callers see. It may throw, and relies on the try
// block of prepare.
void FbStatement::describe()
{
    ThrowStatusWrapper* st = fConn->status();
    for (unsigned i = 0; i < fOut.size(); ++i) {
        const Slot& s = fOut[i];
        FieldInfo f;
        const char* alias = fOutMeta->getAlias(st, i);
        f.name = fConn->decode(alias, qsizetype(std::strlen(alias)));
        const char* rel = fOutMeta->getRelation(st, i);
        f.table = fConn->decode(rel, qsizetype(std::strlen(rel)));
        f.nullable = fOutMeta->isNullable(st, i);
        // NUMERIC and DECIMAL are stored as scaled integers. A negative scale gives them away, but
        // NUMERIC(9,0) has scale 0 and is known only by its subtype, 1 for NUMERIC and 2 for
        // DECIMAL.
        const bool numeric = s.scale < 0 || s.subType == 1 || s.subType == 2;
        // Call it after the plain type is set, since it replaces that type for scaled columns. The
        // precision is what the storage holds, not what was declared: a NUMERIC(15,2) kept in 64
        // bits is described as NUMERIC(18,2), with length 18 and scale 2.
        auto numericType = [&](int precision, const char* plain) {
            if (numeric) {
                f.type = FieldType::Numeric;
                f.length = precision;
                f.scale = -s.scale;
                f.sqlType = QStringLiteral("%1(%2,%3)")
                                .arg(s.subType == 2 ? QStringLiteral("DECIMAL") : QStringLiteral("NUMERIC"))
                                .arg(precision)
                                .arg(-s.scale);
            } else {
                f.sqlType = QString::fromLatin1(plain);
                f.length = int(s.length);
            }
        };
        switch (s.type) {
        case SQL_SHORT:
            f.type = FieldType::SmallInt;
            numericType(4, "SMALLINT");
            break;
        case SQL_LONG:
            f.type = FieldType::Integer;
            numericType(9, "INTEGER");
            break;
        case SQL_INT64:
            f.type = FieldType::BigInt;
            numericType(18, "BIGINT");
            break;
        case SQL_FLOAT:
            f.type = FieldType::Float;
            f.sqlType = QStringLiteral("FLOAT");
            f.length = 4;
            break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            f.type = FieldType::Double;
            f.sqlType = QStringLiteral("DOUBLE PRECISION");
            f.length = 8;
            break;
        case SQL_BOOLEAN:
            f.type = FieldType::Boolean;
            f.sqlType = QStringLiteral("BOOLEAN");
            f.length = 1;
            break;
        case SQL_TEXT:
        case SQL_VARYING:
            f.type = s.type == SQL_TEXT ? FieldType::Char : FieldType::VarChar;
            // The engine gives bytes and callers expect characters: a VARCHAR(10) in UTF8 arrives
            // as 40 and is described as 10.
            f.length = int(s.length) / BytesPerChar(s.charset);
            f.sqlType = QStringLiteral("%1(%2)").arg(s.type == SQL_TEXT ? QStringLiteral("CHAR") : QStringLiteral("VARCHAR")).arg(f.length);
            if ((s.charset & 0xFF) == kCharsetOctets)
                f.sqlType += QStringLiteral(" CHARACTER SET OCTETS");
            break;
        case SQL_TYPE_DATE:
            f.type = FieldType::Date;
            f.sqlType = QStringLiteral("DATE");
            f.length = 4;
            break;
        case SQL_TYPE_TIME:
            f.type = FieldType::Time;
            f.sqlType = QStringLiteral("TIME");
            f.length = 4;
            break;
        case SQL_TIMESTAMP:
            f.type = FieldType::Timestamp;
            f.sqlType = QStringLiteral("TIMESTAMP");
            f.length = 8;
            break;
        case SQL_BLOB:
            // Only subtype 1 counts as text; every other subtype is handed over as bytes.
            f.type = s.subType == 1 ? FieldType::TextBlob : FieldType::BinaryBlob;
            f.sqlType = s.subType == 1 ? QStringLiteral("BLOB SUB_TYPE TEXT") : QStringLiteral("BLOB SUB_TYPE BINARY");
            f.length = 0;
            break;
        default:
            f.type = FieldType::Unknown;
            f.sqlType = QStringLiteral("TYPE %1").arg(s.type);
            f.length = int(s.length);
            break;
        }
        fFields << f;
    }
}

// Compiles the statement, reads both message layouts and sizes the buffers that execute and fetch
// reuse.
bool FbStatement::prepare(BackendTransaction* transaction, const TranslatedSql& sql, DbError& error)
{
    ThrowStatusWrapper* st = fConn->status();
    QByteArray text;
    QString bad;
    if (!fConn->encode(sql.text, text, &bad)) {
        error = UsageError(QStringLiteral("La sentencia contiene un carácter que ISO8859_1 no admite: %1").arg(bad));
        return false;
    }
    try {
        // Without a caller's transaction the connection's own serves, as preparing only reads
        // metadata. The cast assumes a transaction made by this backend.
        ITransaction* tra = transaction ? static_cast<FbTransaction*>(transaction)->handle() : fConn->metaTransaction();
        fStmt = fConn->att()->prepare(st, tra, unsigned(text.size()), text.constData(), 3,
                                      IStatement::PREPARE_PREFETCH_METADATA);
        const unsigned type = fStmt->getType(st);
        // Running such a statement would start or end a transaction behind FbTransaction's back,
        // leaving its handle out of step with the engine.
        if (type == isc_info_sql_stmt_start_trans || type == isc_info_sql_stmt_commit
            || type == isc_info_sql_stmt_rollback) {
            error = UsageError(QStringLiteral("Esta forma de control de transacción no está admitida; use Transaction"));
            return false;
        }
        // Decides how execute runs the statement: through openCursor, or in one call that may fill
        // a single output row.
        fCursor = (fStmt->getFlags(st) & IStatement::FLAG_HAS_CURSOR) != 0;
        fInMeta = fStmt->getInputMetadata(st);
        fOutMeta = fStmt->getOutputMetadata(st);
        fIn = Slots(fInMeta, st);
        fOut = Slots(fOutMeta, st);
        fInBuf.assign(fInMeta->getMessageLength(st), 0);
        fOutBuf.assign(fOutMeta->getMessageLength(st), 0);
        // Execute pairs slots and occurrences by position, so the counts must agree. A text with
        // "A = :X OR B = :X" has occurrences 0, 0 and needs two slots.
        if (int(fIn.size()) != sql.occurrences.size()) {
            error = UsageError(QStringLiteral("La sentencia tiene %1 parámetros y el texto %2")
                                   .arg(fIn.size())
                                   .arg(sql.occurrences.size()));
            return false;
        }
        describe();
        return true;
    } catch (const FbException& e) {
        error = fConn->error(e);
        return false;
    }
}

namespace {

// The value as an integer of the given decimals; why says what went wrong.
bool ToScaled(const QVariant& v, int decimals, qint64& out, QString& why)
{
    // Results are whole numbers scaled by the wanted decimals, which must lie between 0 and 18
    // because they index kPow10: 12.5 at two decimals gives 1250.
    const int type = v.typeId();
    if (type == qMetaTypeId<Money>()) {
        const qint64 units = v.value<Money>().units();
        // A Money counts ten-thousandths. For four decimals or more it is only multiplied, by 100
        // for six decimals, and the multiplication is checked for overflow.
        if (decimals >= 4) {
            if (__builtin_mul_overflow(units, kPow10[decimals - 4], &out)) {
                why = QStringLiteral("valor fuera de rango");
                return false;
            }
            return true;
        }
        // For fewer decimals it rounds half away from zero. 12.3456 is 123456 units; at two
        // decimals f is 100, q is 1234 and r is 56, and as 112 reaches 100 the result is 1235. The
        // negative amount gives -1235 through the other branch, because division truncates toward
        // zero.
        const qint64 f = kPow10[4 - decimals];
        qint64 q = units / f;
        const qint64 r = units % f;
        if (r * 2 >= f)
            ++q;
        else if (r * 2 <= -f)
            --q;
        out = q;
        return true;
    }
    switch (WholeNumberType(type)) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
        if (__builtin_mul_overflow(v.toLongLong(), kPow10[decimals], &out)) {
            why = QStringLiteral("valor fuera de rango");
            return false;
        }
        return true;
    case QMetaType::ULongLong:
        // Tested before the conversion to signed, where a value above the qint64 limit would not
        // survive.
        if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max())
            || __builtin_mul_overflow(v.toLongLong(), kPow10[decimals], &out)) {
            why = QStringLiteral("valor fuera de rango");
            return false;
        }
        return true;
    case QMetaType::Double:
    case QMetaType::Float: {
        // The limit sits just under the qint64 maximum, about 9.22e18, so llround always has a
        // representable result; NaN and infinity are refused too. The double's own error stays in
        // the value: 1.005 times 100 is a little below 100.5 and gives 100.
        const double x = v.toDouble() * double(kPow10[decimals]);
        if (!std::isfinite(x) || std::fabs(x) >= 9.2e18) {
            why = QStringLiteral("valor fuera de rango");
            return false;
        }
        out = std::llround(x);
        return true;
    }
    case QMetaType::QString:
    case QMetaType::QByteArray:
        if (!ParseScaled(v.toString(), decimals, out)) {
            why = QStringLiteral("\"%1\" no es un número válido").arg(v.toString());
            return false;
        }
        return true;
    default:
        why = QStringLiteral("un valor de tipo %1 no es un número").arg(QString::fromLatin1(v.typeName()));
        return false;
    }
}

ISC_DATE EncodeDate(const QDate& d)
{
    // 2000-01-01 has Julian day 2451545 and is stored as 51544. Earlier dates than day 0 come out
    // negative.
    return ISC_DATE(d.toJulianDay() - kMjdOffset);
}

ISC_TIME EncodeTime(const QTime& t)
{
    // The engine counts ten-thousandths of a second: 01:00:00 is 3600000 ms and is stored as
    // 36000000.
    return ISC_TIME(t.msecsSinceStartOfDay()) * 10u;
}

QDate DecodeDate(ISC_DATE d)
{
    return QDate::fromJulianDay(qint64(d) + kMjdOffset);
}

QTime DecodeTime(ISC_TIME t)
{
    // Digits finer than a millisecond are dropped, not rounded.
    return QTime::fromMSecsSinceStartOfDay(int(t / 10u));
}

bool ToDate(const QVariant& v, QDate& out)
{
    // A date-time loses its time part, and a text is read by its first ten characters, so
    // "2024-05-01 10:30" is accepted. Unreadable text gives an invalid date and so false at the
    // end.
    switch (v.typeId()) {
    case QMetaType::QDate: out = v.toDate(); break;
    case QMetaType::QDateTime: out = v.toDateTime().date(); break;
    case QMetaType::QString: out = QDate::fromString(v.toString().left(10), Qt::ISODate); break;
    default: return false;
    }
    return out.isValid();
}

bool ToTime(const QVariant& v, QTime& out)
{
    switch (v.typeId()) {
    case QMetaType::QTime: out = v.toTime(); break;
    case QMetaType::QDateTime: out = v.toDateTime().time(); break;
    case QMetaType::QString:
        out = QTime::fromString(v.toString(), Qt::ISODateWithMs);
        break;
    default: return false;
    }
    return out.isValid();
}

bool ToTimestamp(const QVariant& v, QDate& d, QTime& t)
{
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        // The fields are taken as they read, with no time zone conversion.
        const QDateTime dt = v.toDateTime();
        d = dt.date();
        t = dt.time();
        break;
    }
    case QMetaType::QDate:
        d = v.toDate();
        t = QTime(0, 0);
        break;
    case QMetaType::QString: {
        const QString s = v.toString();
        d = QDate::fromString(s.left(10), Qt::ISODate);
        // Position 10 is skipped unread, so a blank or a "T" between date and time both work. A
        // text with nothing after it means midnight, while a time that cannot be read makes the
        // whole value fail.
        t = s.size() > 11 ? QTime::fromString(s.mid(11), Qt::ISODateWithMs) : QTime(0, 0);
        break;
    }
    default: return false;
    }
    return d.isValid() && t.isValid();
}

// The text form of a value bound to a text parameter.
QString TextOf(const QVariant& v)
{
    const int type = v.typeId();
    if (type == qMetaTypeId<Money>())
        return MoneyText(v.value<Money>().units());
    switch (type) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // 17 digits for a double, and 9 for a float below, are enough to read back the same number;
    // the price is that 0.1 becomes 0.10000000000000001.
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::Float: return QString::number(v.toDouble(), 'g', 9);
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.date().toString(Qt::ISODate) + QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss.zzz"));
    }
    default: return v.toString();
    }
}

}  // namespace

// Writes one value into its place in the input message, converted to the type the engine expects
// rather than the type the caller gave. On failure the message is partly filled and must not be
// sent. Blob parameters already reach the engine here, in transaction tra.
bool FbStatement::bind(const Slot& s, const QVariant& v, const QString& name, ITransaction* tra, DbError& error)
{
    unsigned char* data = fInBuf.data() + s.offset;
    short* nullFlag = reinterpret_cast<short*>(fInBuf.data() + s.nullOffset);
    const int vt = v.isValid() ? v.typeId() : QMetaType::UnknownType;
    // A null variant of a string or byte array type is not SQL NULL: for a text parameter it binds
    // as empty text. Null is sent for an invalid variant and for nulls of other types.
    if (!v.isValid() || (v.isNull() && vt != QMetaType::QString && vt != QMetaType::QByteArray)) {
        *nullFlag = -1;
        return true;
    }
    *nullFlag = 0;
    QString why;
    switch (s.type) {
    // A parameter used only in a test such as "? IS NULL" has no data; the flag set above is all
    // the engine reads.
    case SQL_NULL:
        return true;
    case SQL_TEXT:
    case SQL_VARYING: {
        // A VARYING starts with a two-byte length and its text follows; a TEXT starts at once.
        unsigned char* out = s.type == SQL_VARYING ? data + sizeof(unsigned short) : data;
        // Encodes without building an intermediate byte array. In a one-byte character set
        // characters and bytes are the same number, so the text size can be compared with the slot
        // length directly, before anything is written to the buffer.
        if (vt == QMetaType::QString && !fConn->utf8()) {
            // The common case, straight into the message.
            const QString& text = *static_cast<const QString*>(v.constData());
            const qsizetype n = text.size();
            if (unsigned(n) > s.length)
                return fail(error, name, QStringLiteral("texto demasiado largo (%1 caracteres, máximo %2)")
                                             .arg(n)
                                             .arg(s.length));
            const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
            for (qsizetype k = 0; k < n; ++k) {
                const int b = p[k] < 0x80 ? int(p[k]) : ByteCp1252(p[k]);
                if (b < 0)
                    return fail(error, name, QStringLiteral("el texto contiene un carácter que ISO8859_1 no admite: %1")
                                                 .arg(text.mid(k, QChar::isHighSurrogate(p[k]) ? 2 : 1)));
                out[k] = static_cast<unsigned char>(b);
            }
            if (s.type == SQL_VARYING) {
                const unsigned short len = static_cast<unsigned short>(n);
                std::memcpy(data, &len, sizeof len);
            } else {
                // CHAR has no length in the message, so what the text leaves free must be filled;
                // the buffer still holds the previous execution's bytes.
                std::memset(out + n, ' ', s.length - unsigned(n));
            }
            return true;
        }
        QByteArray bytes;
        if (vt == QMetaType::QByteArray) {
            bytes = v.toByteArray();
        } else {
            QString bad;
            if (!fConn->encode(TextOf(v), bytes, &bad))
                return fail(error, name, QStringLiteral("el texto contiene un carácter que ISO8859_1 no admite: %1").arg(bad));
        }
        // The comparison is in bytes, the slot's real room, whereas the message speaks in
        // characters for text and in bytes for a byte array.
        if (unsigned(bytes.size()) > s.length) {
            return fail(error, name, QStringLiteral("texto demasiado largo (%1 caracteres, máximo %2)")
                                         .arg(vt == QMetaType::QByteArray ? bytes.size() : v.toString().size())
                                         .arg(s.length / unsigned(BytesPerChar(s.charset))));
        }
        if (s.type == SQL_VARYING) {
            const unsigned short n = static_cast<unsigned short>(bytes.size());
            std::memcpy(data, &n, sizeof n);
            std::memcpy(data + sizeof n, bytes.constData(), size_t(bytes.size()));
        } else {
            std::memcpy(data, bytes.constData(), size_t(bytes.size()));
            std::memset(data + bytes.size(), (s.charset & 0xFF) == kCharsetOctets ? 0 : ' ', s.length - unsigned(bytes.size()));
        }
        return true;
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        qint64 x = 0;
        // The engine's scale is negative, so -2 becomes two decimals and 12.5 is stored as 1250.
        if (!ToScaled(v, -s.scale, x, why))
            return fail(error, name, why);
        // The range applies to the scaled number: in a SMALLINT with two decimals 327.67 still
        // fits, and 327.68 becomes 32768 and is refused.
        if (s.type == SQL_SHORT) {
            if (x < std::numeric_limits<short>::min() || x > std::numeric_limits<short>::max())
                return fail(error, name, QStringLiteral("valor fuera de rango"));
            const short y = short(x);
            std::memcpy(data, &y, sizeof y);
        } else if (s.type == SQL_LONG) {
            if (x < std::numeric_limits<qint32>::min() || x > std::numeric_limits<qint32>::max())
                return fail(error, name, QStringLiteral("valor fuera de rango"));
            const qint32 y = qint32(x);
            std::memcpy(data, &y, sizeof y);
        } else {
            std::memcpy(data, &x, sizeof x);
        }
        return true;
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double x = 0;
        bool ok = true;
        if (vt == qMetaTypeId<Money>())
            x = v.value<Money>().toDouble();
        else if (vt == QMetaType::QString)
            x = v.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        else if (v.canConvert<double>() && vt != QMetaType::QDate && vt != QMetaType::QDateTime && vt != QMetaType::QTime)
            x = v.toDouble(&ok);
        else
            ok = false;
        if (!ok)
            return fail(error, name, QStringLiteral("el valor no es un número"));
        if (s.type == SQL_FLOAT) {
            const float y = float(x);
            std::memcpy(data, &y, sizeof y);
        } else {
            std::memcpy(data, &x, sizeof x);
        }
        return true;
    }
    case SQL_BOOLEAN: {
        if (vt != QMetaType::Bool && !v.canConvert<bool>())
            return fail(error, name, QStringLiteral("el valor no es lógico"));
        *data = v.toBool() ? 1 : 0;
        return true;
    }
    case SQL_TYPE_DATE: {
        QDate d;
        if (!ToDate(v, d))
            return fail(error, name, QStringLiteral("el valor no es una fecha"));
        const ISC_DATE x = EncodeDate(d);
        std::memcpy(data, &x, sizeof x);
        return true;
    }
    case SQL_TYPE_TIME: {
        QTime t;
        if (!ToTime(v, t))
            return fail(error, name, QStringLiteral("el valor no es una hora"));
        const ISC_TIME x = EncodeTime(t);
        std::memcpy(data, &x, sizeof x);
        return true;
    }
    case SQL_TIMESTAMP: {
        QDate d;
        QTime t;
        if (!ToTimestamp(v, d, t))
            return fail(error, name, QStringLiteral("el valor no es una fecha y hora"));
        ISC_TIMESTAMP x;
        x.timestamp_date = EncodeDate(d);
        x.timestamp_time = EncodeTime(t);
        std::memcpy(data, &x, sizeof x);
        return true;
    }
    // The message carries only an id; the content goes to a new blob created in the transaction
    // that will run the statement. Empty content skips the loop and leaves an empty blob.
    case SQL_BLOB: {
        QByteArray bytes;
        if (vt == QMetaType::QByteArray) {
            bytes = v.toByteArray();
        } else {
            QString bad;
            if (!fConn->encode(TextOf(v), bytes, &bad))
                return fail(error, name, QStringLiteral("el texto contiene un carácter que ISO8859_1 no admite: %1").arg(bad));
        }
        ThrowStatusWrapper* st = fConn->status();
        ISC_QUAD id;
        IBlob* blob = nullptr;
        try {
            blob = fConn->att()->createBlob(st, tra, &id, 0, nullptr);
            // A segment's length has to fit in 16 bits, so the content is cut up: 70000 bytes go
            // as 32768, 32768 and 4464.
            constexpr qsizetype chunk = 32768;
            for (qsizetype pos = 0; pos < bytes.size(); pos += chunk) {
                const qsizetype n = qMin(chunk, bytes.size() - pos);
                blob->putSegment(st, unsigned(n), bytes.constData() + pos);
            }
            blob->close(st);  // releases the interface
        } catch (const FbException& e) {
            error = fConn->error(e);
            // A blob that was created but not closed still belongs to this code and is released
            // here.
            if (blob)
                blob->release();
            return false;
        }
        std::memcpy(data, &id, sizeof id);
        return true;
    }
    default:
        return fail(error, name, QStringLiteral("tipo de parámetro %1 no admitido").arg(s.type));
    }
}

// Runs the prepared statement with new values. Unlike prepare, it needs a transaction, and an
// active one.
bool FbStatement::execute(BackendTransaction* transaction, const BoundParams& p, DbError& error)
{
    // A cursor left from the previous execution has to go before the statement can be opened
    // again; this also forgets a single row nobody fetched.
    closeCursor();
    ITransaction* tra = static_cast<FbTransaction*>(transaction)->handle();
    for (int k = 0; k < int(fIn.size()); ++k) {
        // A name used several times has one value, bound again at each of its places. One failing
        // value stops everything before the statement runs.
        const int n = p.occurrences->at(k);
        if (!bind(fIn[k], p.values->at(n), p.names->at(n), tra, error))
            return false;
    }
    ThrowStatusWrapper* st = fConn->status();
    fAffected = 0;
    try {
        if (fCursor) {
            // Only opens the result; rows enter fOutBuf one by one in fetch.
            fRs = fStmt->openCursor(st, tra, fInMeta, fInBuf.data(), fOutMeta, 0);
        } else {
            // Any output row is written to fOutBuf by this very call, so fetch has nothing left to
            // ask the engine. Without outputs both output arguments must be null.
            fStmt->execute(st, tra, fInMeta, fInBuf.data(), fOut.empty() ? nullptr : fOutMeta,
                           fOut.empty() ? nullptr : fOutBuf.data());
            fSingleton = fOut.empty() ? 0 : 1;
            fAffected = -1;  // asked for when wanted
        }
        fRunTra = tra;
        return true;
    } catch (const FbException& e) {
        error = fConn->error(e);
        return false;
    }
}

// Returning true only says that nothing failed; gotRow tells whether there is a row to read.
bool FbStatement::fetch(bool& gotRow, DbError& error)
{
    gotRow = false;
    if (!fCursor) {
        // The single row is offered once: the first fetch after execute finds it, the second
        // reports the end.
        gotRow = fSingleton == 1;
        fSingleton = 0;
        return true;
    }
    // A closed cursor reads as the end of the rows, not as an error.
    if (!fRs)
        return true;
    try {
        gotRow = fRs->fetchNext(fConn->status(), fOutBuf.data()) == IStatus::RESULT_OK;
        return true;
    } catch (const FbException& e) {
        error = fConn->error(e);
        return false;
    }
}

// May be called at any time, also before prepare. An error while closing is dropped, since the
// result is given up either way.
void FbStatement::closeCursor()
{
    fSingleton = 0;
    if (!fRs)
        return;
    try {
        fRs->close(fConn->status());  // releases the interface
    } catch (const FbException&) {
        fRs->release();
    }
    fRs = nullptr;
}

// Reads a whole blob into memory. A failure also returns an empty array, so only error tells it
// from an empty blob.
QByteArray FbStatement::readBlob(const ISC_QUAD& id, DbError& error)
{
    ThrowStatusWrapper* st = fConn->status();
    QByteArray data;
    IBlob* blob = nullptr;
    try {
        ISC_QUAD copy = id;
        blob = fConn->att()->openBlob(st, fRunTra, &copy, 0, nullptr);
        // The total length serves only to reserve memory in one go; the loop below reads to the
        // end whatever this says.
        const unsigned char items[] = {isc_info_blob_total_length};
        unsigned char info[32] = {};
        blob->getInfo(st, sizeof items, items, sizeof info, info);
        if (info[0] == isc_info_blob_total_length) {
            // The answer is the item's tag, a two-byte length and then the number itself, starting
            // at byte 3.
            const int len = isc_vax_integer(reinterpret_cast<const char*>(info + 1), 2);
            const qint64 total = isc_portable_integer(info + 3, short(len));
            if (total > 0 && total < (qint64(1) << 31))
                data.reserve(qsizetype(total));
        }
        char buffer[65535];
        for (;;) {
            unsigned n = 0;
            const int r = blob->getSegment(st, sizeof buffer, buffer, &n);
            // RESULT_SEGMENT means that the segment did not fit in the buffer and its rest comes
            // with the next call. Any other result but OK is the end.
            if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT)
                break;
            data.append(buffer, qsizetype(n));
        }
        blob->close(st);  // releases the interface
    } catch (const FbException& e) {
        error = fConn->error(e);
        if (blob)
            blob->release();
        return QByteArray();
    }
    return data;
}

// Decodes from the current row's buffer, so it is valid only after a fetch that found a row and
// until the next one. A null column gives an invalid variant, which bind turns back into null.
QVariant FbStatement::value(int i, DbError& error)
{
    const Slot& s = fOut[i];
    const unsigned char* data = fOutBuf.data() + s.offset;
    if (*reinterpret_cast<const short*>(fOutBuf.data() + s.nullOffset))
        return QVariant();
    switch (s.type) {
    case SQL_TEXT: {
        if ((s.charset & 0xFF) == kCharsetOctets)
            return QByteArray(reinterpret_cast<const char*>(data), qsizetype(s.length));
        const int per = BytesPerChar(s.charset);
        QString t = fConn->decode(reinterpret_cast<const char*>(data), qsizetype(s.length));
        // A UTF8 CHAR(10) comes as 40 bytes. With "abc" that is 3 letters and 37 blanks, 40
        // characters after decoding, cut here to 10. One-byte sets already have the right length.
        if (per > 1) {
            // Multi-byte sets pad to the byte length: keep the declared number of characters.
            const qsizetype chars = qsizetype(s.length) / per;
            if (t.size() > chars)
                t.truncate(chars);
            else
                t = PadChar(t, chars);
        }
        return t;
    }
    case SQL_VARYING: {
        unsigned short n = 0;
        std::memcpy(&n, data, sizeof n);
        const char* p = reinterpret_cast<const char*>(data + sizeof n);
        if ((s.charset & 0xFF) == kCharsetOctets)
            return QByteArray(p, n);
        return fConn->decode(p, n);
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        qint64 x = 0;
        if (s.type == SQL_SHORT) {
            short y;
            std::memcpy(&y, data, sizeof y);
            x = y;
        } else if (s.type == SQL_LONG) {
            qint32 y;
            std::memcpy(&y, data, sizeof y);
            x = y;
        } else {
            std::memcpy(&x, data, sizeof x);
        }
        const int decimals = -s.scale;
        if (decimals == 0) {
            // Plain SMALLINT and INTEGER give an int. BIGINT, and scaled types declared with no
            // decimals such as NUMERIC(9,0), give a qint64.
            if (s.type != SQL_INT64 && s.subType == 0)
                return QVariant(int(x));
            return QVariant(x);
        }
        // Up to four decimals the value becomes an exact Money: 1250 with two decimals is
        // multiplied by 100 into 125000 units, which is 12.5.
        if (decimals <= 4) {
            qint64 units = 0;
            if (__builtin_mul_overflow(x, kPow10[4 - decimals], &units)) {
                error = UsageError(QStringLiteral("Valor %1 fuera del rango de importes en la columna %2")
                                       .arg(x).arg(fFields[i].name));
                return QVariant();
            }
            return QVariant::fromValue(Money::fromUnits(units));
        }
        // Money cannot hold more than four decimals, so these become doubles and large values lose
        // their last digits. The clamp keeps the index inside the table.
        return QVariant(double(x) / double(kPow10[qMin(decimals, 18)]));
    }
    case SQL_FLOAT: {
        float y;
        std::memcpy(&y, data, sizeof y);
        return QVariant(double(y));
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double y;
        std::memcpy(&y, data, sizeof y);
        return QVariant(y);
    }
    case SQL_BOOLEAN:
        return QVariant(*data != 0);
    case SQL_TYPE_DATE: {
        ISC_DATE d;
        std::memcpy(&d, data, sizeof d);
        return DecodeDate(d);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME t;
        std::memcpy(&t, data, sizeof t);
        return DecodeTime(t);
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, data, sizeof ts);
        return LocalDateTime(DecodeDate(ts.timestamp_date), DecodeTime(ts.timestamp_time));
    }
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, data, sizeof id);
        // The check after this line looks at error itself, so the caller must pass it in empty; an
        // earlier error would make a good blob come back as null.
        const QByteArray bytes = readBlob(id, error);
        if (error.isError())
            return QVariant();
        if (s.subType == 1)
            return fConn->decode(bytes.constData(), bytes.size());
        return bytes;
    }
    default:
        error = UsageError(QStringLiteral("Tipo de columna %1 no admitido en la columna %2").arg(s.type).arg(fFields[i].name));
        return QVariant();
    }
}

}  // namespace

std::unique_ptr<BackendConnection> NewFirebirdConnection()
{
    return std::make_unique<FbConnection>();
}

}  // namespace dal::detail

// ---- The service manager ------------------------------------------------------------------

namespace dal {

using namespace Firebird;

// Only keeps the login. The server is contacted by each operation, which attaches and detaches on
// its own.
FirebirdService::FirebirdService(const QString& parServer, const QString& parUser, const QString& parPassword)
    : fServer(parServer), fUser(parUser), fPassword(parPassword)
{
}

// Copies the connection's login parameters. It does not use the connection's attachment or its
// database, which every operation takes as an argument.
FirebirdService FirebirdService::ForConnection(const Connection& parConnexio)
{
    return FirebirdService(parConnexio.Param(QStringLiteral("Server")), parConnexio.Param(QStringLiteral("User_Name")),
                           parConnexio.Param(QStringLiteral("Password")));
}

namespace {

// A service start block: the action, then tagged strings and numbers.
class StartBlock {
public:
    // The action must be the first byte; the items follow in the order they are added.
    explicit StartBlock(unsigned char action) { fBytes.append(char(action)); }
    void Text(unsigned char tag, const QString& value)
    {
        // Text goes in UTF-8, matching the file name tag that Run puts in its attach block. Its
        // length takes two bytes, lowest first, so 260 bytes are announced as 4, 1, and a text can
        // have at most 65535.
        const QByteArray b = value.toUtf8();
        fBytes.append(char(tag));
        fBytes.append(char(b.size() & 0xFF));
        fBytes.append(char((b.size() >> 8) & 0xFF));
        fBytes.append(b);
    }
    void Number(unsigned char tag, quint32 value)
    {
        fBytes.append(char(tag));
        for (int i = 0; i < 4; ++i)
            fBytes.append(char((value >> (8 * i)) & 0xFF));
    }
    void Flag(unsigned char tag) { fBytes.append(char(tag)); }
    const QByteArray& Bytes() const { return fBytes; }

private:
    QByteArray fBytes;
};

}  // namespace

// Both paths are opened by the engine, so with a remote server they name files on that machine.
// parLine, when given, receives the progress lines.
bool FirebirdService::Backup(const QString& parDatabase, const QString& parFile, const Line& parLine,
                             bool parIgnoreChecksums)
{
    fDamage.clear();
    StartBlock b(isc_action_svc_backup);
    b.Text(isc_spb_dbname, parDatabase);
    b.Text(isc_spb_bkp_file, parFile);
    b.Number(isc_spb_options, isc_spb_bkp_ignore_limbo | (parIgnoreChecksums ? isc_spb_bkp_ignore_checksums : 0));
    // Without a listener the engine is not asked to print progress; Run still waits for the end.
    if (parLine)
        b.Flag(isc_spb_verbose);
    return Run(b.Bytes(), parLine);
}

bool FirebirdService::IsRestoreErrorLine(const QString& parLine)
{
    // The engine's own words for a backup it cannot read whole; a restore of a sound backup
    // prints none of them.
    static const char* const kMarks[] = {"ERROR:", "Backup incomplete", "do not recognize", "Exiting before completion",
                                         "could not be restored", "validation error", "Press return to reopen",
                                         "unexpected end of file", "expected data attribute", "Bad attribute"};
    // A mark counts anywhere in the line and in any letter case.
    for (const char* m : kMarks)
        if (parLine.contains(QLatin1String(m), Qt::CaseInsensitive))
            return true;
    return false;
}

// Succeeds only when the service ran, no line looked like an error and the closing line was seen,
// because a damaged backup can end without an error status.
bool FirebirdService::Restore(const QString& parFile, const QString& parDatabase, const Line& parLine)
{
    fDamage.clear();
    StartBlock b(isc_action_svc_restore);
    b.Text(isc_spb_bkp_file, parFile);
    b.Text(isc_spb_dbname, parDatabase);
    // Creates a new database and does not replace one that already exists at that path.
    b.Number(isc_spb_options, isc_spb_res_create);
    // Always verbose: the closing line is the proof that the engine read the backup to its end.
    b.Flag(isc_spb_verbose);
    QString errorLine;
    bool closed = false;
    const bool ran = Run(b.Bytes(), [&](const QString& l) {
        // Only the first error line is kept; those after it tend to be its consequences.
        if (errorLine.isEmpty() && IsRestoreErrorLine(l))
            errorLine = l.trimmed();
        if (l.contains(QLatin1String("finishing, closing, and going home")))
            closed = true;
        if (parLine)
            parLine(l);
    });
    if (!ran)
        return false;
    // Run left fError empty here, so the failure is described from the lines: the first error line
    // or, when there was none, the missing end.
    if (!errorLine.isEmpty() || !closed) {
        fError = DbError();
        fError.kind = ErrorKind::Other;
        fError.message = errorLine.isEmpty() ? QStringLiteral("The restore stopped before the end of the backup")
                                             : errorLine;
        return false;
    }
    return true;
}

// False has two causes: the validation could not run, and then the error is set, or it ran and
// counted errors, and then the error is empty and the counts are in fDamage.
bool FirebirdService::Validate(const QString& parDatabase)
{
    // The check flag keeps validation read-only: without it the engine also releases what it finds.
    return Maintain(parDatabase, isc_spb_rpr_validate_db | isc_spb_rpr_full | isc_spb_rpr_check_db) && DamageErrors() == 0;
}

// True means that the repair ran, even when it reported damage; the counts it gave are kept for
// DamageErrors.
bool FirebirdService::Repair(const QString& parDatabase)
{
    return Maintain(parDatabase, isc_spb_rpr_mend_db | isc_spb_rpr_full);
}

// Takes the record totals from the engine's statistics text instead of querying each table. If the
// run fails, parCounts may hold the tables read until then.
bool FirebirdService::RecordCounts(const QString& parDatabase, QMap<QString, qint64>& parCounts)
{
    fDamage.clear();
    parCounts.clear();
    StartBlock b(isc_action_svc_db_stats);
    b.Text(isc_spb_dbname, parDatabase);
    b.Number(isc_spb_options, isc_spb_sts_data_pages | isc_spb_sts_record_versions);
    // A table's section starts unindented with "NAME (id)"; its "total records: N" follows.
    static const QRegularExpression table(QStringLiteral("^(\\S.*?) \\((\\d+)\\)\\s*$"));
    static const QRegularExpression records(QStringLiteral("total records: (\\d+)"));
    QString current;
    return Run(b.Bytes(), [&](const QString& l) {
        // "CUSTOMERS (128)" makes CUSTOMERS the current table, and the next "total records: 57" is
        // stored under it. The name is then cleared, so a later total without a new heading is
        // ignored.
        if (const QRegularExpressionMatch m = table.match(l); m.hasMatch()) {
            current = m.captured(1).trimmed();
        } else if (const QRegularExpressionMatch m = records.match(l); m.hasMatch() && !current.isEmpty()) {
            // The engine's own tables are left out.
            if (!current.startsWith(QLatin1String("RDB$")) && !current.startsWith(QLatin1String("MON$")))
                parCounts[current] = m.captured(1).toLongLong();
            current.clear();
        }
    });
}

// Adds up the counts whose name ends in "errors", leaving warnings out: 3 data page errors and 2
// record level warnings give 3. Names are stored in lower case, so parWord has to be in lower case
// as well; an empty one takes every error.
int FirebirdService::DamageErrors(const QString& parWord) const
{
    int n = 0;
    for (auto i = fDamage.cbegin(); i != fDamage.cend(); ++i)
        if (i.key().endsWith(QLatin1String("errors")) && (parWord.isEmpty() || i.key().contains(parWord)))
            n += i.value();
    return n;
}

bool FirebirdService::Sweep(const QString& parDatabase)
{
    return Maintain(parDatabase, isc_spb_rpr_sweep_db);
}

// Shared by validation, repair and sweep, which differ only in their options. It returns whether
// the work was done, and leaves what was found in fDamage.
bool FirebirdService::Maintain(const QString& parDatabase, quint32 parOptions)
{
    fDamage.clear();
    StartBlock b(isc_action_svc_repair);
    b.Text(isc_spb_dbname, parDatabase);
    b.Number(isc_spb_options, parOptions);
    if (Run(b.Bytes(), {}))
        return true;
    // Validation and repair end with a "Summary of validation errors" status when they found
    // anything: "Number of data page errors : 3", one line a count. That is their report, not a
    // failure to run.
    if (!fError.message.contains(QLatin1String("Summary of validation errors")))
        return false;
    // The counts must be taken before the error is cleared, since they exist only in its message.
    fDamage = ValidationSummary(fError.message);
    fError = DbError();
    return true;
}

// "Number of data page errors : 3" becomes the entry "data page errors" with 3. Repeated names are
// added together, so the text must not contain the same report twice, which JoinReports sees to.
QMap<QString, int> FirebirdService::ValidationSummary(const QString& parReport)
{
    QMap<QString, int> counts;
    static const QRegularExpression count(QStringLiteral("Number of ([A-Za-z ]+?)\\s*:\\s*(\\d+)"));
    for (auto m = count.globalMatch(parReport); m.hasNext();) {
        const QRegularExpressionMatch c = m.next();
        counts[c.captured(1).trimmed().toLower()] += c.captured(2).toInt();
    }
    // A summary whose counts never arrived still says the database is damaged: never sound.
    if (counts.isEmpty() && parReport.contains(QLatin1String("Summary of validation errors")))
        counts[QStringLiteral("uncounted errors")] = 1;
    return counts;
}

// Keeps the longer text when one begins with the other: "A" and then "A, B" give "A, B". Texts
// that differ are put one under the other.
QString FirebirdService::JoinReports(const QString& parEarlier, const QString& parLater)
{
    // The engine hands over the status it holds at that moment; a later one repeats what was
    // already given and adds what followed.
    if (parEarlier.isEmpty() || parLater.startsWith(parEarlier))
        return parLater;
    if (parLater.isEmpty() || parEarlier.startsWith(parLater))
        return parEarlier;
    return parEarlier + u'\n' + parLater;
}

namespace {

// An error the service hands back, joined to the report read so far.
void JoinError(const FbException& parException, DbError& parError, bool& parOk)
{
    // The service answers in UTF-8. After an earlier error the messages are joined, but the codes
    // and the kind are those of the latest one.
    DbError error = detail::FbError(parException.getStatus(), true);
    if (!parOk)
        error.message = FirebirdService::JoinReports(parError.message, error.message);
    parError = error;
    parOk = false;
}

// The output of a started service, a line a call, until an empty line says the work is over.
void ReadOutput(IService* parSvc, ThrowStatusWrapper& parSt, const FirebirdService::Line& parLine, DbError& parError,
                bool& parOk)
{
    // Asks for one line at a time. An error does not end the reading, because it may be just a
    // part of the closing report.
    const unsigned char items[] = {isc_info_svc_line};
    std::vector<unsigned char> answer(16384);
    QString last = parError.message;
    for (bool more = true; more;) {
        try {
            parSvc->query(&parSt, 0, nullptr, sizeof items, items, unsigned(answer.size()), answer.data());
        } catch (const FbException& e) {
            // An error that comes back unchanged is the handle's own, not more of the report.
            const QString message = detail::FbError(e.getStatus(), true).message;
            // This is what ends the loop when the handle keeps failing: the same message twice in
            // a row brings nothing new. A different one joins the report and the service is asked
            // again.
            if (!parOk && message == last)
                return;
            last = message;
            JoinError(e, parError, parOk);
            continue;
        }
        // From here the loop goes on only if the answer holds a line with text, or says that more
        // is to come.
        more = false;
        const unsigned char* p = answer.data();
        const unsigned char* end = p + answer.size();
        while (p < end && *p != isc_info_end) {
            const unsigned char tag = *p++;
            if (tag == isc_info_svc_line && p + 2 <= end) {
                // The line's length comes in two bytes, lowest first. A length of 0 leaves more
                // false, which is the normal end of the work.
                const int len = p[0] | (p[1] << 8);
                p += 2;
                if (len > 0) {
                    more = true;
                    if (parLine)
                        parLine(QString::fromUtf8(reinterpret_cast<const char*>(p), qMin<int>(len, int(end - p))));
                }
                p += len;
            } else if (tag == isc_info_truncated || tag == isc_info_svc_timeout) {
                // The answer did not fit or the service was not ready yet; neither means that it
                // has finished, so it is asked again.
                more = true;
                break;
            } else {
                break;
            }
        }
    }
}

}  // namespace

// Attaches to the service manager, starts the action, reads its output to the end and detaches. It
// blocks until then, and returns true only if no step before the detach reported an error;
// otherwise fError holds the joined report.
bool FirebirdService::Run(const QByteArray& parStart, const Line& parLine)
{
    fError = DbError();
    // A status of its own, apart from any connection's; it is disposed at the very end because the
    // detach still uses it.
    ThrowStatusWrapper st(detail::Master()->getStatus());
    IService* svc = nullptr;
    IXpbBuilder* spb = nullptr;
    bool ok = true;
    try {
        spb = detail::Util()->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
        QString user = fUser;
        if (user.isEmpty() && fServer.isEmpty())
            user = QStringLiteral("SYSDBA");  // the embedded engine trusts the name it is given
        if (!user.isEmpty())
            spb->insertString(&st, isc_spb_user_name, user.toUtf8().constData());
        if (!fPassword.isEmpty())
            spb->insertString(&st, isc_spb_password, fPassword.toUtf8().constData());
        spb->insertTag(&st, isc_spb_utf8_filename);
        // The service is addressed as "host:service_mgr" on a server and as plain "service_mgr" in
        // the embedded engine.
        const QByteArray manager = (fServer.isEmpty() ? QString() : fServer + u':').toUtf8() + "service_mgr";
        svc = detail::Provider()->attachServiceManager(&st, manager.constData(), spb->getBufferLength(&st),
                                                        spb->getBuffer(&st));
    } catch (const FbException& e) {
        // svc stays null after a failed attach, so the start and the reading below are skipped.
        JoinError(e, fError, ok);
    }
    if (spb)
        spb->dispose();
    if (svc) {
        // The service hands back the status it holds at the moment it is asked, and writes its
        // closing report in parts (a validation's summary first, then one count at a time): an
        // error from the start, or from a query, may not be the whole report yet. The output is
        // read to its end whatever the start answered, and every error on the way joins the report.
        try {
            svc->start(&st, unsigned(parStart.size()), reinterpret_cast<const unsigned char*>(parStart.constData()));
        } catch (const FbException& e) {
            JoinError(e, fError, ok);
        }
        ReadOutput(svc, st, parLine, fError, ok);
        // A failed detach does not change the result, as the work is already over; only the local
        // interface is released.
        try {
            svc->detach(&st);
        } catch (const FbException&) {
            svc->release();
        }
    }
    st.dispose();
    return ok;
}

}  // namespace dal
