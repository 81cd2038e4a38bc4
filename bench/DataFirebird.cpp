// Inserting and reading back 100,000 rows of a table shaped like a common table, on the
// embedded Firebird engine: once through the data-access layer, once through a minimal loop
// written straight on libfbclient, the floor. Prints both times and the ratio (the layer should stay
// within 1.3 times the direct loop). Then kKeyedRuns keyed reads of one row, each through a query
// of its own as an operation object builds them: every query preparing its statement, and the
// same under a StatementReuse that keeps it prepared; both times and the ratio. It prints figures;
// it never fails.
#include "Z72.Core.Data.h"
#include "Z72.Core.DataStatements.h"
#include "Z72.Util.Money.h"

#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <ibase.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// IDs run from 0 to kRows - 1, and the keyed reads take their keys modulo this number, so each key
// they ask for exists.
constexpr int kRows = 100000;

// Both sides create this same table. The order of its columns is a contract: the positional
// insert, the select and the field indexes 0 to 5 in the read and write loops all follow it.
const char* kCreate =
    "CREATE TABLE BENCH (ID INTEGER NOT NULL PRIMARY KEY, CODIGO VARCHAR(20), NOMBRE VARCHAR(60), "
    "IMPORTE NUMERIC(18,4), FECHA DATE, MOMENTO TIMESTAMP)";
// The direct side fills these markers by position, so field i of its message is the i-th column
// named here; the layer binds the same columns by name through kInsertNamed.
const char* kInsert = "INSERT INTO BENCH (ID, CODIGO, NOMBRE, IMPORTE, FECHA, MOMENTO) VALUES (?, ?, ?, ?, ?, ?)";
const char* kInsertNamed =
    "INSERT INTO BENCH (ID, CODIGO, NOMBRE, IMPORTE, FECHA, MOMENTO) VALUES (:ID, :CODIGO, :NOMBRE, :IMPORTE, :FECHA, :MOMENTO)";
const char* kSelect = "SELECT ID, CODIGO, NOMBRE, IMPORTE, FECHA, MOMENTO FROM BENCH";

// The best time of each phase over its runs (the least disturbed by the rest of the machine).
std::map<std::string, double>& Seconds()
{
    // A function-local static, created at the first Record or, if nothing was recorded, when main
    // asks for it.
    static std::map<std::string, double> s;
    return s;
}

// Keeps the smallest time seen under a name: runs of 0.52, 0.48 and 0.50 s leave 0.48. The first
// run of a phase is stored whatever it is. The names are the keys main looks up, so both places
// must spell them alike.
void Record(const std::string& name, std::chrono::steady_clock::duration d)
{
    const double secs = std::chrono::duration<double>(d).count();
    auto it = Seconds().find(name);
    if (it == Seconds().end() || secs < it->second)
        Seconds()[name] = secs;
}

const QDate kBaseDate(2024, 1, 1);

// The rows to insert, as the application holds them (built once, outside the timings).
struct InputRow {
    int id;
    QString codigo, nombre;
    Money importe;
    QDate fecha;
    QDateTime momento;
};

// Built once at the first call. main calls it before the benchmarks start, so no timed insert pays
// for building the rows, and both sides insert the same objects.
const std::vector<InputRow>& Input()
{
    static const std::vector<InputRow> rows = [] {
        std::vector<InputRow> r;
        r.reserve(kRows);
        const QDateTime start(kBaseDate, QTime(0, 0));
        // The values depend on i alone, so runs are comparable. Row 7 gets the code ART00000007;
        // dates repeat after 3000 days; moments advance one second per row, and the last, 99,999 s
        // after the start, is 2024-01-02 03:46:39. The longest name has 37 characters, within the
        // 60 of its column, and the accented letters all exist in ISO8859_1.
        for (int i = 0; i < kRows; ++i) {
            r.push_back({i, QStringLiteral("ART%1").arg(i, 8, 10, QLatin1Char('0')),
                         QStringLiteral("Artículo número %1, café con leche").arg(i),
                         Money::fromUnits(qint64(i) * 12345), kBaseDate.addDays(i % 3000), start.addSecs(i)});
        }
        return r;
    }();
    return rows;
}

// ------------------------------------------------------------------ the layer

bool LayerCreate(dal::Connection& c, const QString& file)
{
    // The character set matches the one the direct side puts in its parameter block, so both send
    // text of the same encoding.
    c.Params() << QStringLiteral("Server=") << QStringLiteral("CharacterSet=ISO8859_1")
               << QStringLiteral("DriverID=FIREBIRDQ8") << QStringLiteral("Database=") + file
               << QStringLiteral("User_Name=SYSDBA") << QStringLiteral("Password=");
    return c.CreateDatabase() && c.ExecSQL(QString::fromLatin1(kCreate));
}

// One prepared statement executed for all rows in one transaction, the same shape as DirectInsert.
// A failed prepare or execute returns false before the commit is reached.
bool LayerInsert(dal::Connection& c)
{
    dal::Transaction t(c);
    dal::Query q(c, QString::fromLatin1(kInsertNamed), &t);
    if (!q.Prepare())
        return false;
    for (const InputRow& r : Input()) {
        q.SetParam(QStringLiteral("ID"), r.id);
        q.SetParam(QStringLiteral("CODIGO"), r.codigo);
        q.SetParam(QStringLiteral("NOMBRE"), r.nombre);
        q.SetParam(QStringLiteral("IMPORTE"), QVariant::fromValue(r.importe));
        q.SetParam(QStringLiteral("FECHA"), r.fecha);
        q.SetParam(QStringLiteral("MOMENTO"), r.momento);
        if (!q.Exec())
            return false;
    }
    return t.Commit();
}

// Sums something from every column so that each value is really converted to the type the
// application uses; returns -1 when the query does not open. DirectRead must add the same terms,
// or the two times would measure different work. Row 1 adds 1 for the ID, 11 + 33 characters, 57
// (12345 & 0xFF), day 2 and second 1: 105.
qint64 LayerRead(dal::Connection& c)
{
    dal::Transaction t(c);
    dal::Query q(c, QString::fromLatin1(kSelect), &t);
    qint64 check = 0;
    if (!q.Open())
        return -1;
    for (; !q.Eof(); q.Next()) {
        check += q.Value(0).toInt();
        check += q.Value(1).toString().size() + q.Value(2).toString().size();
        check += q.Value(3).value<Money>().units() & 0xFF;
        check += q.Value(4).toDate().day();
        check += q.Value(5).toDateTime().time().second();
    }
    t.Commit();
    return check;
}

// ------------------------------------------------------------------ straight on libfbclient

using namespace Firebird;

// The client library's entry points, shared by the direct functions. The members initialise in the
// order declared, so master has to come first: the others are obtained from it. The status wrapper
// turns a failed call into an FbException, which is why the functions below catch that instead of
// testing a status after each call.
struct Direct {
    IMaster* master = fb_get_master_interface();
    IProvider* provider = master->getDispatcher();
    IUtil* util = master->getUtilInterface();
    ThrowStatusWrapper status{master->getStatus()};
    IAttachment* att = nullptr;

    ~Direct()
    {
        status.dispose();
        provider->release();
    }
};

// Builds the database parameter block: user and connection character set, plus page size, dialect
// and default character set when the database is being created.
QByteArray Dpb(Direct& d, bool create)
{
    IXpbBuilder* b = d.util->getXpbBuilder(&d.status, IXpbBuilder::DPB, nullptr, 0);
    b->insertString(&d.status, isc_dpb_user_name, "SYSDBA");
    b->insertString(&d.status, isc_dpb_lc_ctype, "ISO8859_1");
    if (create) {
        b->insertInt(&d.status, isc_dpb_page_size, 8192);
        b->insertInt(&d.status, isc_dpb_sql_dialect, 3);
        b->insertString(&d.status, isc_dpb_set_db_charset, "ISO8859_1");
    }
    // Copies the bytes out, because the buffer belongs to the builder and goes away with dispose.
    QByteArray out(reinterpret_cast<const char*>(b->getBuffer(&d.status)), int(b->getBufferLength(&d.status)));
    b->dispose();
    return out;
}

// Firebird counts dates in days from 17 November 1858, which is Julian day 2400001 in Qt.
// 2024-01-01 is Julian day 2460311, so it is stored as 60310. DirectRead adds the same constant
// back.
ISC_DATE DirectDate(const QDate& date)
{
    return ISC_DATE(date.toJulianDay() - 2400001);
}

bool DirectCreate(Direct& d, const QString& file)
{
    try {
        const QByteArray dpb = Dpb(d, true);
        d.att = d.provider->createDatabase(&d.status, file.toLocal8Bit().constData(), unsigned(dpb.size()),
                                           reinterpret_cast<const unsigned char*>(dpb.constData()));
        // The table is created in its own transaction and committed, so that the later insert
        // transaction can see it.
        ITransaction* t = d.att->startTransaction(&d.status, 0, nullptr);
        d.att->execute(&d.status, t, 0, kCreate, 3, nullptr, nullptr, nullptr, nullptr);
        t->commit(&d.status);
        return true;
    } catch (const FbException&) {
        return false;
    }
}

// Offsets of the fields of a message as the server describes it.
struct Layout {
    std::vector<unsigned> offset, nullOffset;
    unsigned length = 0;
    Layout(IMessageMetadata* meta, ThrowStatusWrapper* st)
    {
        for (unsigned i = 0, n = meta->getCount(st); i < n; ++i) {
            offset.push_back(meta->getOffset(st, i));
            nullOffset.push_back(meta->getNullOffset(st, i));
        }
        length = meta->getMessageLength(st);
    }
};

// Copies a value into field i of the message and clears its null indicator, where zero means not
// null. The size of T must be exactly that of the column's wire type: 4 bytes for INTEGER and
// DATE, 8 for NUMERIC(18,4) and TIMESTAMP. memcpy is used because the buffer is plain bytes.
template <typename T>
void Put(std::vector<unsigned char>& buf, const Layout& l, int i, const T& v)
{
    std::memcpy(buf.data() + l.offset[i], &v, sizeof v);
    const short notNull = 0;
    std::memcpy(buf.data() + l.nullOffset[i], &notNull, sizeof notNull);
}

// A VARCHAR travels as a 16-bit length followed by its characters, without a terminator:
// ART00000007 writes 11 and then 11 bytes. Latin-1 gives one byte per character, matching the
// connection's character set. The length is not checked against the column, so the text must fit
// it.
void PutVarchar(std::vector<unsigned char>& buf, const Layout& l, int i, const QString& text)
{
    const QByteArray b = text.toLatin1();
    const unsigned short n = static_cast<unsigned short>(b.size());
    // Writes the length prefix and also clears the null indicator; the characters go right after
    // it.
    Put(buf, l, i, n);
    std::memcpy(buf.data() + l.offset[i] + sizeof n, b.constData(), size_t(b.size()));
}

// The counterpart of Put. It does not look at the null indicator, which holds here because the
// inserts give every column a value.
template <typename T>
T Get(const std::vector<unsigned char>& buf, const Layout& l, int i)
{
    T v;
    std::memcpy(&v, buf.data() + l.offset[i], sizeof v);
    return v;
}

QString GetVarchar(const std::vector<unsigned char>& buf, const Layout& l, int i)
{
    const unsigned short n = Get<unsigned short>(buf, l, i);
    return QString::fromLatin1(reinterpret_cast<const char*>(buf.data() + l.offset[i] + sizeof n), n);
}

bool DirectInsert(Direct& d)
{
    try {
        ITransaction* t = d.att->startTransaction(&d.status, 0, nullptr);
        // Prefetching the metadata brings the field descriptions along with the prepare, so the
        // calls that ask for them next need no further trip to the engine.
        IStatement* st = d.att->prepare(&d.status, t, 0, kInsert, 3, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* meta = st->getInputMetadata(&d.status);
        const Layout l(meta, &d.status);
        // One message buffer serves all rows; each row overwrites all six fields, so nothing of
        // the previous one remains.
        std::vector<unsigned char> buf(l.length);
        for (const InputRow& r : Input()) {
            Put(buf, l, 0, qint32(r.id));
            PutVarchar(buf, l, 1, r.codigo);
            PutVarchar(buf, l, 2, r.nombre);
            // NUMERIC(18,4) is a 64-bit integer scaled by 10,000, and the money units go in
            // unchanged: 24690 units in row 2 are 2.4690.
            Put(buf, l, 3, r.importe.units());
            Put(buf, l, 4, DirectDate(r.fecha));
            ISC_TIMESTAMP ts;
            ts.timestamp_date = DirectDate(r.momento.date());
            // Firebird keeps time in ten-thousandths of a second, hence milliseconds times 10:
            // 03:46:39 is 13,599,000 ms and is stored as 135,990,000.
            ts.timestamp_time = ISC_TIME(r.momento.time().msecsSinceStartOfDay()) * 10u;
            Put(buf, l, 5, ts);
            st->execute(&d.status, t, meta, buf.data(), nullptr, nullptr);
        }
        meta->release();
        st->free(&d.status);
        t->commit(&d.status);
        return true;
    } catch (const FbException&) {
        return false;
    }
}

qint64 DirectRead(Direct& d)
{
    try {
        ITransaction* t = d.att->startTransaction(&d.status, 0, nullptr);
        IStatement* st = d.att->prepare(&d.status, t, 0, kSelect, 3, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* meta = st->getOutputMetadata(&d.status);
        const Layout l(meta, &d.status);
        std::vector<unsigned char> buf(l.length);
        IResultSet* rs = st->openCursor(&d.status, t, nullptr, nullptr, meta, 0);
        qint64 check = 0;
        // The loop ends at the first result other than a row; an engine error throws and makes the
        // function return -1.
        while (rs->fetchNext(&d.status, buf.data()) == IStatus::RESULT_OK) {
            // The values the application works with: QString, Money, QDate, a local QDateTime.
            check += Get<qint32>(buf, l, 0);
            check += GetVarchar(buf, l, 1).size() + GetVarchar(buf, l, 2).size();
            check += Money::fromUnits(Get<qint64>(buf, l, 3)).units() & 0xFF;
            check += QDate::fromJulianDay(Get<ISC_DATE>(buf, l, 4) + 2400001).day();
            const ISC_TIMESTAMP ts = Get<ISC_TIMESTAMP>(buf, l, 5);
            const QDateTime momento(QDate::fromJulianDay(ts.timestamp_date + 2400001),
                                    QTime::fromMSecsSinceStartOfDay(int(ts.timestamp_time / 10)));
            check += momento.time().second();
        }
        rs->close(&d.status);
        meta->release();
        st->free(&d.status);
        t->commit(&d.status);
        return check;
    } catch (const FbException&) {
        return -1;
    }
}

// Dropping the database also ends the attachment. When the drop fails the attachment still exists
// and is released by hand. Either way the pointer is cleared.
void DirectDrop(Direct& d)
{
    try {
        d.att->dropDatabase(&d.status);
    } catch (const FbException&) {
        d.att->release();
    }
    d.att = nullptr;
}

// ------------------------------------------------------------------ benchmarks

constexpr int kRuns = 5;

void BM_LayerInsert(benchmark::State& state)
{
    // Each iteration fills a new, empty database, since the primary key would refuse the same IDs
    // a second time. Creating and dropping it stay outside both clocks: the library's timer is
    // paused, and t0 is taken after it resumes.
    for (auto _ : state) {
        state.PauseTiming();
        // Declared before the connection so that it is destroyed after it, and the directory is
        // removed once the connection is gone.
        QTemporaryDir dir;
        dal::Connection c;
        if (!LayerCreate(c, dir.filePath(QStringLiteral("bench.fdb")))) {
            state.SkipWithError(c.LastError().message.toStdString().c_str());
            break;
        }
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        if (!LayerInsert(c)) {
            state.SkipWithError(c.LastError().message.toStdString().c_str());
            break;
        }
        Record("layer insert", std::chrono::steady_clock::now() - t0);
        state.PauseTiming();
        c.DropDatabase();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_LayerRead(benchmark::State& state)
{
    QTemporaryDir dir;
    dal::Connection c;
    // The rows are loaded once, before the loop; the iterations just read them, so one database
    // serves all runs.
    if (!LayerCreate(c, dir.filePath(QStringLiteral("bench.fdb"))) || !LayerInsert(c)) {
        state.SkipWithError(c.LastError().message.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // The sum is handed to DoNotOptimize so that the compiler cannot drop the reading as
        // unused.
        benchmark::DoNotOptimize(LayerRead(c));
        Record("layer read", std::chrono::steady_clock::now() - t0);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    c.DropDatabase();
}

void BM_DirectInsert(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        Direct d;
        if (!DirectCreate(d, dir.filePath(QStringLiteral("bench.fdb")))) {
            state.SkipWithError("create failed");
            break;
        }
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        if (!DirectInsert(d)) {
            state.SkipWithError("insert failed");
            break;
        }
        Record("direct insert", std::chrono::steady_clock::now() - t0);
        state.PauseTiming();
        DirectDrop(d);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_DirectRead(benchmark::State& state)
{
    QTemporaryDir dir;
    Direct d;
    if (!DirectCreate(d, dir.filePath(QStringLiteral("bench.fdb"))) || !DirectInsert(d)) {
        state.SkipWithError("setup failed");
        return;
    }
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(DirectRead(d));
        Record("direct read", std::chrono::steady_clock::now() - t0);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    DirectDrop(d);
}

// Keyed reads of one row each, each through a new query as an operation object runs them; state.range(0)
// 1 keeps the statement prepared between them.
constexpr int kKeyedRuns = 10000;

// Times kKeyedRuns single-row reads in one transaction, with a new Query object for each read. The
// two arguments run identical code apart from the StatementReuse, so the difference between their
// times is what keeping the statement saves.
void BM_KeyedReads(benchmark::State& state)
{
    const bool kept = state.range(0) == 1;
    QTemporaryDir dir;
    dal::Connection c;
    if (!LayerCreate(c, dir.filePath(QStringLiteral("bench.fdb"))) || !LayerInsert(c)) {
        state.SkipWithError(c.LastError().message.toStdString().c_str());
        return;
    }
    const QString text = QStringLiteral("SELECT NOMBRE, IMPORTE FROM BENCH WHERE ID = :ID");
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // Optional, so that one loop body serves both cases. It is made inside the timed span and
        // lives for one iteration, so the kept time includes its own set-up.
        std::optional<dal::StatementReuse> reuse;
        if (kept)
            reuse.emplace(c);
        dal::Transaction t(c);
        qint64 check = 0;
        for (int i = 0; i < kKeyedRuns; ++i) {
            dal::Query q(c, text, &t);
            // Scatters the keys instead of walking them in order: 0, 7919, 15838, and at i = 13
            // the product 102947 wraps to 2947. 7919 has no factor in common with 100,000, so no
            // key repeats within a run. The largest product, about 79 million, fits an int.
            q.SetParam(QStringLiteral("ID"), (i * 7919) % kRows);
            if (!q.Open()) {
                state.SkipWithError(q.LastError().message.toStdString().c_str());
                return;
            }
            check += q.Value(0).toString().size();
        }
        t.Commit();
        benchmark::DoNotOptimize(check);
        Record(kept ? "kept keyed" : "prepared keyed", std::chrono::steady_clock::now() - t0);
    }
    state.SetItemsProcessed(state.iterations() * kKeyedRuns);
    state.SetLabel(kept ? "statement kept prepared" : "prepared by each query");
    c.DropDatabase();
}

// The fixed iteration count is the same kRuns that main prints as "best of", so the two agree.
BENCHMARK(BM_DirectInsert)->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerInsert)->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectRead)->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerRead)->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyedReads)->ArgName("kept")->Arg(0)->Arg(1)->Iterations(kRuns)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Builds the rows now, so that the first insert benchmark does not carry that cost.
    Input();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& s = Seconds();
    // Prints a phase only if both sides recorded a time, so a run filtered to some of the
    // benchmarks gives no half comparison. The ratio is layer over direct: 0.40 s against 0.32 s
    // gives 1.25, inside the target.
    auto show = [&](const char* phase) {
        const std::string direct = std::string("direct ") + phase, layer = std::string("layer ") + phase;
        if (!s.count(direct) || !s.count(layer))
            return;
        std::printf("%-6s %d rows, best of %d: direct %.3f s (the floor), layer %.3f s, ratio %.2f (target 1.30 or less)\n",
                    phase, kRows, kRuns,
                    s.at(direct), s.at(layer), s.at(layer) / s.at(direct));
    };
    show("insert");
    show("read");
    // This ratio is the plain case over the kept one, so a figure above 1 is the gain from keeping
    // the statement: 2.0 s against 0.5 s prints 4.00.
    if (s.count("prepared keyed") && s.count("kept keyed"))
        std::printf("keyed  %d reads of one row, best of %d: each query preparing %.3f s, statement kept %.3f s, "
                    "ratio %.2f\n",
                    kKeyedRuns, kRuns, s.at("prepared keyed"), s.at("kept keyed"),
                    s.at("prepared keyed") / s.at("kept keyed"));
    return 0;
}
