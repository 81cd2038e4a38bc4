/*
 * Keeps work tables in process memory or in a local SQLite database, behind one interface with a
 * current row and an edit buffer. CreaTaulaTemporal makes the SQL table from a definition and
 * takes the field types back from the data layer; values are converted to those types before they
 * are stored. Rows kept in the process move to SQL when a value would not read back the same, when
 * the cell limit is reached or when LocalConnection hands out its connection. SQL rows are found
 * by row id, and cached blocks and counts hold while the connection's data version stands still.
 */
#include "Z72.Core.TaulesTemporals.h"

#include "Z72.Util.Exception.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Quotes an identifier for SQL, doubling any quote inside it: a"b becomes "a""b". Table and column
// names come from definitions, so blanks or reserved words in them must not break the statements.
QString QuoteName(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

dal::DbError UsageError(const QString& message)
{
    dal::DbError e;
    e.kind = dal::ErrorKind::Usage;
    e.message = message;
    return e;
}

bool IsNullValue(const QVariant& v)
{
    return !v.isValid() || EsVariantNull(v);
}

// The column type that makes the data layer read a field back with its kind's type.
QString SqlType(const tZ72DefinicioCamp& camp)
{
    switch (camp.Tipus) {
    case tCaracter:
        return QStringLiteral("VARCHAR(%1)").arg(camp.Longitud);
    case tNumeric:
    case tNumericPositiu:
        // A numeric field with decimals is stored as CURRENCY whatever its declared length.
        // Without decimals, nine digits (999,999,999) still fit a 32-bit INTEGER; from ten digits
        // on the column becomes BIGINT.
        if (camp.Decimals > 0)
            return QStringLiteral("CURRENCY");
        return camp.Longitud > 9 ? QStringLiteral("BIGINT") : QStringLiteral("INTEGER");
    case tMoneda:
        return QStringLiteral("CURRENCY");
    case tSubcompte:
        return QStringLiteral("INTEGER");
    case tMemorandum:
        return QStringLiteral("TEXT");
    case tData:
        return QStringLiteral("DATE");
    case tHora:
        return QStringLiteral("TIME");
    case tDataHora:
        return QStringLiteral("TIMESTAMP");
    case tBoolea:
        return QStringLiteral("BOOLEAN");
    }
    // Reached for a kind without a column type, so a table is refused before any SQL for it has
    // run.
    throw Exception(QStringLiteral("Tipo incorrecto"));
}

// A decimal text ("-12.5", "3,14159") in 1/10,000 units, rounded half away from zero.
bool TextToUnits(const QString& text, qint64& out)
{
    QStringView s = QStringView(text).trimmed();
    bool negative = false;
    if (!s.isEmpty() && (s[0] == QLatin1Char('-') || s[0] == QLatin1Char('+'))) {
        negative = s[0] == QLatin1Char('-');
        s = s.mid(1);
    }
    // The digits gather in 128 bits without their separator, and decimals counts those after it.
    // "12.5" gives 125 with one decimal; three more multiplications by 10 make 125,000 units.
    unsigned __int128 mag = 0;
    int decimals = 0;
    bool separator = false, digits = false, roundUp = false, beyond = false;
    constexpr unsigned __int128 kLimit = (unsigned __int128)(quint64(1) << 63);
    for (QChar c : s) {
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            // Point and comma both count as the decimal separator and a second one is refused:
            // "1.234" is 1.2340, and "1.234,56" is not a number here.
            if (separator)
                return false;
            separator = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        digits = true;
        const unsigned d = c.unicode() - u'0';
        // From the fifth decimal on digits are checked but not kept, and the fifth alone decides
        // the rounding. "3,14159" keeps 31415, sees the 9 and ends as 31416 units.
        if (separator && decimals == 4) {
            if (!beyond)
                roundUp = d >= 5;
            beyond = true;
            continue;
        }
        mag = mag * 10 + d;
        if (separator)
            ++decimals;
        // Stops very long texts before the 128 bits can wrap, with room left for the scaling
        // below. The exact 64-bit limit is tested at the end, once rounding is done.
        if (mag > kLimit * 10000)
            return false;
    }
    if (!digits)
        return false;
    for (; decimals < 4; ++decimals)
        mag *= 10;
    if (roundUp)
        ++mag;
    // The negative side reaches one unit further (2^63) than the positive one (2^63 - 1). The
    // negation below runs in unsigned arithmetic because 2^63 has no positive qint64 to negate.
    if (mag > (negative ? kLimit : kLimit - 1))
        return false;
    out = negative ? qint64(quint64(0) - quint64(mag)) : qint64(mag);
    return true;
}

// A number of any kind in 1/10,000 units; doubles through their shortest decimal text, so that
// 2.675 rounds as written and not as its binary approximation.
bool NumberToUnits(const QVariant& v, qint64& out)
{
    const int type = v.typeId();
    if (type == qMetaTypeId<Money>()) {
        out = v.value<Money>().units();
        return true;
    }
    switch (type) {
    case QMetaType::Bool:
        out = v.toBool() ? Money::Scale : 0;
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong: {
        const qint64 n = v.toLongLong();
        // Compares with the limit divided by the scale, since multiplying first could overflow
        // before the test.
        if (n > std::numeric_limits<qint64>::max() / Money::Scale || n < std::numeric_limits<qint64>::min() / Money::Scale)
            return false;
        out = n * Money::Scale;
        return true;
    }
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const quint64 n = v.toULongLong();
        // The comparison stays unsigned: a value above the qint64 maximum would turn negative in
        // the cast and pass a signed test.
        if (n > quint64(std::numeric_limits<qint64>::max() / Money::Scale))
            return false;
        out = qint64(n) * Money::Scale;
        return true;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            return false;
        return TextToUnits(QString::number(d, 'f', QLocale::FloatingPointShortest), out);
    }
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return TextToUnits(v.toString(), out);
    default:
        return false;
    }
}

// A whole number in [lo, hi]; fractions round half away from zero.
bool ToWhole(const QVariant& v, qint64 lo, qint64 hi, qint64& out)
{
    // Integer kinds are copied without passing through 1/10,000 units, so the whole 64-bit range
    // survives. The units route below stops near 922 million million.
    const int type = v.typeId();
    qint64 n = 0;
    if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Short || type == QMetaType::Long
        || type == QMetaType::Char || type == QMetaType::SChar || type == QMetaType::UChar || type == QMetaType::UShort
        || type == QMetaType::UInt) {
        n = v.toLongLong();
    } else if (type == QMetaType::ULong || type == QMetaType::ULongLong) {
        if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return false;
        n = v.toLongLong();
    } else if (type == QMetaType::Bool) {
        n = v.toBool() ? 1 : 0;
    } else if (type == QMetaType::Double || type == QMetaType::Float) {
        const double d = std::round(v.toDouble());
        // 2^63 is exact as a double while the largest qint64 is not, hence >= on the upper side
        // and < on the lower one. Casting a double beyond these bounds would be undefined.
        if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return false;
        n = qint64(d);
    } else {
        // Whole-number text is tried directly first, which keeps long integers that would not fit
        // in units. Text such as "12,5" fails here and goes on through NumberToUnits.
        if (type == QMetaType::QString || type == QMetaType::QByteArray) {
            bool ok = false;
            n = v.toString().trimmed().toLongLong(&ok);
            if (ok) {
                out = n;
                return n >= lo && n <= hi;
            }
        }
        qint64 units = 0;
        if (!NumberToUnits(v, units))
            return false;
        // Division truncates towards zero and the remainder keeps the sign, so both directions
        // need their own test. 125,000 units give 12 and rest 5,000, hence 13; -125,000 give -12
        // and rest -5,000, hence -13.
        n = units / Money::Scale;
        const qint64 rest = units % Money::Scale;
        if (rest >= Money::Scale / 2)
            ++n;
        else if (rest <= -Money::Scale / 2)
            --n;
    }
    if (n < lo || n > hi)
        return false;
    out = n;
    return true;
}

// Tries the formats from the most to the least detailed; a text must match one completely. An
// invalid QTime tells the caller that none fitted.
QTime TextToTime(const QString& text)
{
    for (const char* format : {"H:mm:ss.zzz", "H:mm:ss", "H:mm"}) {
        const QTime t = QTime::fromString(text, QLatin1String(format));
        if (t.isValid())
            return t;
    }
    return QTime();
}

// "yyyy-MM-dd" or "d/M/yyyy", optionally followed by a time after a blank (or "T").
QDateTime TextToDateTime(const QString& text, bool& hasTime)
{
    // A blank at any place splits date from time, but a "T" counts only at index 10, right after a
    // ten-character date. "5/3/2024 10:30" splits at the blank, "2024-03-05T10:30" at the T.
    const QString t = text.trimmed();
    qsizetype cut = t.indexOf(QLatin1Char(' '));
    if (cut < 0 && t.size() > 10 && t[10] == QLatin1Char('T'))
        cut = 10;
    const QString datePart = cut < 0 ? t : t.left(cut);
    const QString timePart = cut < 0 ? QString() : t.mid(cut + 1).trimmed();
    QDate date = QDate::fromString(datePart, Qt::ISODate);
    if (!date.isValid())
        date = QDate::fromString(datePart, QStringLiteral("d/M/yyyy"));
    // hasTime reports that a time part was present, even one that cannot be read. Such a part
    // makes the whole result invalid; a missing one stands for midnight.
    hasTime = !timePart.isEmpty();
    const QTime time = hasTime ? TextToTime(timePart) : QTime(0, 0);
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time);
}

// Text must be one of the listed words, so "2" is refused although the number 2 is true. Other
// types become whole numbers first: 0.4 rounds to 0 and is false, 0.5 rounds to 1 and is true.
bool ToBool(const QVariant& v, bool& out)
{
    const int type = v.typeId();
    if (type == QMetaType::Bool) {
        out = v.toBool();
        return true;
    }
    if (type == QMetaType::QString) {
        const QString t = v.toString().trimmed().toUpper();
        if (t == QLatin1String("1") || t == QLatin1String("TRUE") || t == QLatin1String("S") || t == QLatin1String("SI")) {
            out = true;
            return true;
        }
        if (t == QLatin1String("0") || t == QLatin1String("FALSE") || t == QLatin1String("N") || t == QLatin1String("NO")) {
            out = false;
            return true;
        }
        return false;
    }
    qint64 n = 0;
    if (!ToWhole(v, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), n))
        return false;
    out = n != 0;
    return true;
}

// The value in the type a field of a memory table holds; false when it cannot be converted.
bool ConvertForField(const dal::FieldInfo& field, const QVariant& v, QVariant& out)
{
    const int type = v.typeId();
    switch (field.type) {
    case dal::FieldType::SmallInt:
    // Both integer widths accept the full 32-bit range; a SmallInt field is not narrowed to 16
    // bits.
    case dal::FieldType::Integer: {
        qint64 n = 0;
        if (!ToWhole(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), n))
            return false;
        out = int(n);
        return true;
    }
    case dal::FieldType::BigInt: {
        qint64 n = 0;
        if (!ToWhole(v, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), n))
            return false;
        out = n;
        return true;
    }
    case dal::FieldType::Numeric: {
        qint64 units = 0;
        if (!NumberToUnits(v, units))
            return false;
        out = QVariant::fromValue(Money::fromUnits(units));
        return true;
    }
    case dal::FieldType::Boolean: {
        bool b = false;
        if (!ToBool(v, b))
            return false;
        out = b;
        return true;
    }
    case dal::FieldType::Date:
        if (type == QMetaType::QDate) {
            out = v;
        } else if (type == QMetaType::QDateTime) {
            out = v.toDateTime().date();
        } else if (type == QMetaType::QString) {
            bool hasTime = false;
            const QDateTime dt = TextToDateTime(v.toString(), hasTime);
            if (!dt.isValid())
                return false;
            out = dt.date();
        } else {
            return false;
        }
        return out.toDate().isValid();
    case dal::FieldType::Time:
        if (type == QMetaType::QTime) {
            out = v;
        } else if (type == QMetaType::QDateTime) {
            out = v.toDateTime().time();
        } else if (type == QMetaType::QString) {
            const QString t = v.toString().trimmed();
            QTime time = TextToTime(t);
            // A text that is no plain time may still be a date with a time, of which the time is
            // taken: "2024-03-05 10:30" gives 10:30. A date alone has no time part and is refused.
            if (!time.isValid()) {
                bool hasTime = false;
                const QDateTime dt = TextToDateTime(t, hasTime);
                if (hasTime)
                    time = dt.time();
            }
            out = time;
        } else {
            return false;
        }
        return out.toTime().isValid();
    case dal::FieldType::Timestamp:
        if (type == QMetaType::QDateTime) {
            out = v;
        } else if (type == QMetaType::QDate) {
            out = QDateTime(v.toDate(), QTime(0, 0));
        } else if (type == QMetaType::QString) {
            bool hasTime = false;
            out = TextToDateTime(v.toString(), hasTime);
        } else {
            return false;
        }
        return out.toDateTime().isValid();
    case dal::FieldType::Char:
    case dal::FieldType::VarChar:
    case dal::FieldType::TextBlob:
        // Money and byte arrays get their own conversion ahead of the general one: money through
        // MonedaAText, bytes decoded as UTF-8. The field's declared length is not checked here.
        if (type == qMetaTypeId<Money>()) {
            out = MonedaAText(v.value<Money>());
            return true;
        }
        if (type == QMetaType::QByteArray) {
            out = QString::fromUtf8(v.toByteArray());
            return true;
        }
        if (!v.canConvert<QString>())
            return false;
        out = v.toString();
        return true;
    // Field types without a case here take the variant unchanged.
    default:
        out = v;
        return true;
    }
}

// How the process keeps a value of a field so that it reads as the SQL table gives it back: as it
// is; as an empty text (SQLite gives an empty text back empty, not null); or not at all (a lone
// surrogate does not survive UTF-8, and dates outside the years 1 to 9999 and timestamps not in
// local time do not come back as they went).
enum class Keeping { AsItIs, AsEmptyText, No };
// AppendRecord combines the answers of a row with std::max, so the enumerators must stay ordered
// from the mildest to the strictest.
Keeping Keepable(const QVariant& v)
{
    if (!v.isValid())
        return Keeping::AsItIs;
    switch (v.typeId()) {
    case QMetaType::QString: {
        // Reads the text in place through constData, which spares a copy for every value appended.
        // The cast is valid because the type id has just been checked.
        const QString& t = *static_cast<const QString*>(v.constData());
        if (t.isEmpty())
            return t.isNull() ? Keeping::AsEmptyText : Keeping::AsItIs;
        for (const QChar c : t)
            if (c.isSurrogate())
                return Keeping::No;
        return Keeping::AsItIs;
    }
    case QMetaType::QDate: {
        const int y = static_cast<const QDate*>(v.constData())->year();
        return y < 1 || y > 9999 ? Keeping::No : Keeping::AsItIs;
    }
    case QMetaType::QDateTime: {
        const QDateTime& dt = *static_cast<const QDateTime*>(v.constData());
        const int y = dt.date().year();
        return dt.timeSpec() != Qt::LocalTime || y < 1 || y > 9999 ? Keeping::No : Keeping::AsItIs;
    }
    default:
        return Keeping::AsItIs;
    }
}

// True when the field holds the value as it is: ConvertForField would give it back unchanged.
bool HeldAsItIs(const dal::FieldInfo& field, const QVariant& v)
{
    const int type = v.typeId();
    switch (field.type) {
    case dal::FieldType::SmallInt:
    case dal::FieldType::Integer:
        return type == QMetaType::Int;
    case dal::FieldType::BigInt:
        return type == QMetaType::LongLong;
    case dal::FieldType::Numeric:
        return type == qMetaTypeId<Money>();
    case dal::FieldType::Boolean:
        return type == QMetaType::Bool;
    case dal::FieldType::Date:
        return type == QMetaType::QDate && v.toDate().isValid();
    case dal::FieldType::Time:
        return type == QMetaType::QTime && v.toTime().isValid();
    case dal::FieldType::Timestamp:
        return type == QMetaType::QDateTime && v.toDateTime().isValid();
    case dal::FieldType::Char:
    case dal::FieldType::VarChar:
    case dal::FieldType::TextBlob:
        return type == QMetaType::QString;
    default:
        return false;
    }
}

}  // namespace

// ---- MemoryTable -----------------------------------------------------------------------------

MemoryTable::MemoryTable(LocalConnection& connection, const QString& name, int tag)
    : fConnection(connection), fName(name), fTag(tag)
{
}

MemoryTable::~MemoryTable() = default;

QString MemoryTable::quotedTable() const
{
    return QuoteName(fName);
}

// Reaches the connection member directly. LocalConnection::Connection() would first call
// writeRowsToSql on the tables, and as that method starts by calling sql(), the two would call
// each other without end.
dal::Connection& MemoryTable::sql() const
{
    return fConnection.fConnection;
}

// Switches the table to rows held in memory, which is possible while it is browsing and has no
// rows here or in SQL. On a table already in that mode it changes just the limit; a negative
// maxCells means no limit.
bool MemoryTable::KeepRowsInProcess(qint64 maxCells)
{
    if (fInProcess) {
        fMaxCells = maxCells;
        return true;
    }
    // Rows already in SQL would be missing from fLocal, so a table that holds any stays in SQL and
    // the caller gets false.
    if (fState != State::Browse || !fRows.isEmpty() || RecordCount() != 0)
        return false;
    fInProcess = true;
    fMaxCells = maxCells;
    fLocal.clear();
    fPos = -1;
    fEof = true;
    fBlockIds.clear();
    fBlock.clear();
    fBlockVersion = -1;
    return true;
}

// Checks a row against Keepable and replaces null texts with empty ones, as SQLite returns them.
// When it answers false, earlier values may already have been replaced, so callers pass a row they
// can discard.
bool MemoryTable::keepableInProcess(QVariantList& values)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        const Keeping k = Keepable(values.at(i));
        if (k == Keeping::No)
            return false;
        if (k == Keeping::AsEmptyText)
            values[i] = QVariant(QString(QStringLiteral("")));
    }
    return true;
}

// The limit counts cells, not rows. With 10 fields and a limit of 100, nine rows leave room for a
// tenth, and the eleventh is refused. A table without fields counts one cell per row.
bool MemoryTable::roomForOneMore() const
{
    return fMaxCells < 0 || (qint64(fLocal.size()) + 1) * qMax<qint64>(1, fFields.size()) <= fMaxCells;
}

// Prepared once and then reused by Post and writeRowsToSql. Parameters are named P0, P1 and so on
// by field position, because a field name may hold characters that a parameter name cannot.
dal::Query& MemoryTable::insertStatement()
{
    if (!fInsert) {
        QStringList names, params;
        fParamNames.clear();
        for (int i = 0; i < fFields.size(); ++i) {
            names << QuoteName(fFields[i].name);
            fParamNames << QStringLiteral("P%1").arg(i);
            params << QLatin1Char(':') + fParamNames.last();
        }
        fInsert = std::make_unique<dal::Query>(sql(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                          .arg(quotedTable(), names.join(QLatin1Char(',')),
                                                               params.join(QLatin1Char(','))));
    }
    return *fInsert;
}

// Moves the rows held in the process to the SQL table and leaves the in-process mode. Row ids are
// appended in the order of the rows, so fPos still points at the same record after success.
bool MemoryTable::writeRowsToSql()
{
    if (!fInProcess)
        return true;
    dal::Connection& connection = sql();
    dal::Query& insert = insertStatement();
    const bool perLloc = insert.ParamNames().size() == fFields.size();
    // Opens a transaction when none is running, so the rows go in together or not at all. Inside a
    // caller's transaction the commit and rollback stay with the caller.
    const bool transaccio = !connection.InTransaction() && connection.StartTransaction();
    fInProcess = false;
    std::vector<QVariantList> rows;
    rows.swap(fLocal);
    fRows.clear();
    fRows.reserve(qsizetype(rows.size()));
    bool ok = true;
    for (QVariantList& row : rows) {
        for (int i = 0; i < fFields.size(); ++i) {
            if (perLloc)
                insert.SetParamAt(i, row[i]);
            else
                insert.SetParam(fParamNames[i], row[i]);
        }
        if (!insert.Exec()) {
            fLastError = insert.LastError();
            ok = false;
            break;
        }
        fRows.append(insert.LastInsertId());
        // Each row leaves the process as SQLite takes it: the two never hold all of them at once.
        row = QVariantList();
    }
    // Reached without error, a transaction of our own still has to commit. Its failure is treated
    // like a failed insert: rollback and an empty row list.
    if (ok && transaccio && !connection.Commit()) {
        fLastError = connection.LastError();
        ok = false;
    }
    if (!ok) {
        // The rows have gone from the process; SQL keeps those it took only in a transaction of the caller's.
        if (transaccio) {
            connection.Rollback();
            fRows.clear();
        }
        // Some rows may be gone, so the position is pulled back to the last one left, or to -1
        // when none is.
        fPos = fRows.isEmpty() ? -1 : std::min(fPos, int(fRows.size()) - 1);
        fEof = fRows.isEmpty();
        fCountVersion = -1;
        return false;
    }
    // The SQL table was empty when the in-process mode began, so the ids collected are the full
    // count and no SELECT COUNT is needed.
    fCount_ = fRows.size();
    fCountVersion = connection.DataVersion();
    return true;
}

const dal::FieldInfo& MemoryTable::Field(int index) const
{
    return fFields[checkedIndex(index)];
}

int MemoryTable::FieldIndex(const QString& name) const
{
    // The first field whose name matches without regard to case.
    if (const auto it = fFieldIndex.constFind(name); it != fFieldIndex.cend())
        return *it;
    return fFieldIndexFolded.value(name.toCaseFolded(), -1);
}

// Index bounds are checked here for Field, Value and SetValue, which raise an exception instead of
// reading outside the lists.
int MemoryTable::checkedIndex(int index) const
{
    if (index < 0 || index >= fFields.size())
        throw Exception(QStringLiteral("Campo %1 fuera de rango en la tabla %2").arg(index).arg(fName));
    return index;
}

// Records the error and returns false, so a caller can leave with one statement. The error stays
// in fLastError until a later success of Post or AppendRecord clears it.
bool MemoryTable::fail(const dal::DbError& error)
{
    fLastError = error;
    return false;
}

// Moves and new records first post the one being edited. If that fails the table remains in its
// edit or insert state with the values intact, and the caller must stop.
bool MemoryTable::checkBrowse()
{
    return fState == State::Browse || Post();
}

// Reads a window of up to 257 rows with one SELECT so that a pass through the table does not query
// row by row. At position 100 it covers 92 to 348. False means that no usable block was read, and
// loadCurrent then reads the single row.
bool MemoryTable::readBlock()
{
    // The rows from a few before the current one to some way after it, when their ids ascend (as
    // First and Append leave them); a row no longer in the table reads as all null, as alone.
    constexpr int kBefore = 8, kAfter = 248;
    const int first = std::max(0, fPos - kBefore);
    const int last = std::min(int(fRows.size()) - 1, fPos + kAfter);
    // Ascending ids are needed twice: BETWEEN takes the first and last as bounds, and the merge
    // below and the binary search in loadCurrent walk them in order.
    for (int i = first; i < last; ++i) {
        if (fRows[i] >= fRows[i + 1])
            return false;
    }
    dal::Connection& connection = sql();
    const qint64 version = connection.DataVersion();
    // A negative version gives no way to notice later changes, so nothing is cached.
    if (version < 0)
        return false;
    if (!fReadBlock) {
        QStringList names;
        names << fRowId;
        for (const dal::FieldInfo& f : std::as_const(fFields))
            names << QuoteName(f.name);
        fReadBlock = std::make_unique<dal::Query>(connection, QStringLiteral("SELECT %1 FROM %2 WHERE %3 BETWEEN :A AND :B ORDER BY %3")
                                                                  .arg(names.join(QLatin1Char(',')), quotedTable(), fRowId));
    }
    fReadBlock->SetParam(QStringLiteral("A"), fRows[first]);
    fReadBlock->SetParam(QStringLiteral("B"), fRows[last]);
    if (!fReadBlock->Open())
        return false;
    fBlockIds.assign(fRows.begin() + first, fRows.begin() + last + 1);
    // Starts with null values for every id; rows that the SELECT does not return simply stay that
    // way.
    fBlock.assign(fBlockIds.size(), QVariantList(fFields.size()));
    size_t k = 0;
    bool ok = true;
    for (; ok && !fReadBlock->Eof(); fReadBlock->Next()) {
        const qint64 id = fReadBlock->Value(0).toLongLong();
        // Both sequences ascend, so k moves forward through the ids and skips those SQL no longer
        // has. With ids 4, 5, 7 and result rows 4, 6, 7, row 6 is ignored and id 5 stays null.
        while (k < fBlockIds.size() && fBlockIds[k] < id)
            ++k;
        if (k == fBlockIds.size())
            break;
        if (fBlockIds[k] != id)
            continue;  // a row SQL added, not among this table's rows until First
        QVariantList& values = fBlock[k];
        for (int i = 0; i < fFields.size(); ++i) {
            values[i] = fReadBlock->Value(i + 1);
            // An invalid value in a column that is not null means the read failed. The whole block
            // is then dropped, and the single-row read reports the error.
            if (!values[i].isValid() && !fReadBlock->IsNull(i + 1))
                ok = false;
        }
    }
    ok = ok && !fReadBlock->LastError().isError();
    fReadBlock->Close();
    // The version must be the one noted before the SELECT; otherwise the block could mix rows from
    // before and after a change.
    if (!ok || connection.DataVersion() != version) {
        fBlockIds.clear();
        fBlock.clear();
        fBlockVersion = -1;
        return false;
    }
    fBlockVersion = version;
    return true;
}

// Fills fValues with the row at fPos, or with nulls when there is no current row, which is not an
// error. It tries the cached block, then a new block, then a SELECT for this row alone.
bool MemoryTable::loadCurrent()
{
    if (fInProcess) {
        if (fPos < 0 || fPos >= int(fLocal.size()))
            fValues = QVariantList(fFields.size());
        else
            fValues = fLocal[size_t(fPos)];
        return true;
    }
    fValues = QVariantList(fFields.size());
    if (fPos < 0 || fPos >= fRows.size())
        return true;
    const qint64 id = fRows[fPos];
    auto inBlock = [&] {
        // Any change on the connection gives a new data version and so makes the block stale,
        // including this table's own updates.
        if (fBlockVersion < 0 || fBlockVersion != sql().DataVersion())
            return false;
        const auto it = std::lower_bound(fBlockIds.begin(), fBlockIds.end(), id);
        if (it == fBlockIds.end() || *it != id)
            return false;
        fValues = fBlock[size_t(it - fBlockIds.begin())];
        return true;
    };
    if (inBlock() || (readBlock() && inBlock()))
        return true;
    if (!fRead) {
        QStringList names;
        for (const dal::FieldInfo& f : std::as_const(fFields))
            names << QuoteName(f.name);
        fRead = std::make_unique<dal::Query>(sql(),
                                             QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :ID")
                                                 .arg(names.join(QLatin1Char(',')), quotedTable(), fRowId));
    }
    fRead->SetParam(QStringLiteral("ID"), fRows[fPos]);
    // A row that SQL has deleted meanwhile gives no result here; its values stay null and the load
    // still succeeds.
    if (!fRead->Open())
        return fail(fRead->LastError());
    bool ok = true;
    if (!fRead->Eof()) {
        for (int i = 0; i < fFields.size(); ++i) {
            fValues[i] = fRead->Value(i);
            if (!fValues[i].isValid() && !fRead->IsNull(i))
                ok = fail(fRead->LastError());
        }
    }
    fRead->Close();
    return ok;
}

// Starts an empty edit buffer without moving fPos. The position changes when Post has stored the
// row, which is what lets Cancel return to the record that was current before.
bool MemoryTable::Append()
{
    if (!checkBrowse())
        return false;
    fValues = QVariantList(fFields.size());
    fState = State::Insert;
    return true;
}

// Works on the values already loaded in fValues. Called during an insert, it first posts the new
// record and then edits that same row.
bool MemoryTable::Edit()
{
    if (fState == State::Edit)
        return true;
    if (!checkBrowse())
        return false;
    if (fPos < 0 || fPos >= rowCount())
        return fail(UsageError(QStringLiteral("La tabla %1 no tiene registro actual").arg(fName)));
    fState = State::Edit;
    return true;
}

bool MemoryTable::Post()
{
    if (fState == State::Browse)
        return true;
    // The row kept is the one the SQL table would give back; the record stays the edit buffer, as
    // after an SQL insert.
    QVariantList row;
    if (fInProcess) {
        row = fValues;
        // keepableInProcess must run first, since it also adjusts the copy that will be stored.
        // Room matters for inserts alone because an edit replaces a row of equal size. If the move
        // to SQL fails, the record stays pending.
        if ((!keepableInProcess(row) || (fState == State::Insert && !roomForOneMore())) && !writeRowsToSql())
            return false;
    }
    // The mode is tested again because writeRowsToSql may just have ended it; in that case fValues
    // goes through the SQL statements below.
    if (fInProcess) {
        if (fState == State::Insert) {
            fLocal.push_back(std::move(row));
            fPos = int(fLocal.size()) - 1;
            fEof = false;
        } else {
            fLocal[size_t(fPos)] = std::move(row);
        }
        fState = State::Browse;
        fLastError = dal::DbError();
        return true;
    }
    dal::Connection& connection = sql();
    if (fState == State::Insert) {
        insertStatement();
        // The parameters P0, P1, ... stand in the fields' order: set by place, not looked up by name.
        const bool perLloc = fInsert->ParamNames().size() == fFields.size();
        for (int i = 0; i < fFields.size(); ++i) {
            if (perLloc)
                fInsert->SetParamAt(i, fValues[i]);
            else
                fInsert->SetParam(fParamNames[i], fValues[i]);
        }
        // The version is taken before the insert so that countChanged can tell whether the cached
        // count was still current at that moment.
        const qint64 before = connection.DataVersion();
        if (!fInsert->Exec())
            return fail(fInsert->LastError());
        countChanged(before, 1);
        fRows.append(fInsert->LastInsertId());
        fPos = int(fRows.size()) - 1;
        fEof = false;
    } else {
        if (!fUpdate) {
            QStringList sets;
            for (int i = 0; i < fFields.size(); ++i)
                sets << QStringLiteral("%1 = :P%2").arg(QuoteName(fFields[i].name)).arg(i);
            fUpdate = std::make_unique<dal::Query>(connection, QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :ID")
                                                                   .arg(quotedTable(), sets.join(QLatin1Char(',')), fRowId));
        }
        for (int i = 0; i < fFields.size(); ++i)
            fUpdate->SetParam(QStringLiteral("P%1").arg(i), fValues[i]);
        fUpdate->SetParam(QStringLiteral("ID"), fRows[fPos]);
        if (!fUpdate->Exec())
            return fail(fUpdate->LastError());
    }
    fState = State::Browse;
    fLastError = dal::DbError();
    return true;
}

// Appends a whole record in one call. Values start at the field given by fTag: with tag 2, two
// values fill fields 2 and 3 and leave 0 and 1 null. Surplus values are ignored, and a value that
// cannot be converted is stored as null, where SetValue would return false.
bool MemoryTable::AppendRecord(QVariantList values)
{
    if (!checkBrowse())
        return false;
    const int n = int(fFields.size());
    const int tag = qMax(0, fTag);
    QVariantList record;
    // With a full list and no offset, the list itself becomes the record and is converted in
    // place, which avoids building a second one.
    if (tag == 0 && values.size() == n) {
        record = std::move(values);
        Keeping keeping = Keeping::AsItIs;
        for (int i = 0; i < n; ++i) {
            QVariant& v = record[i];
            if (IsNullValue(v)) {
                v = QVariant();
            } else if (!HeldAsItIs(fFields[i], v)) {
                QVariant converted;
                if (ConvertForField(fFields[i], v, converted))
                    v = std::move(converted);
                else
                    v = QVariant();
            }
            // Keeps the strictest answer found in the row. After a No the remaining values are
            // still converted, but no longer checked.
            if (fInProcess && keeping != Keeping::No)
                keeping = std::max(keeping, Keepable(v));
        }
        if (fInProcess && keeping != Keeping::No && !roomForOneMore())
            keeping = Keeping::No;  // Post writes the rows to SQL first
        if (fInProcess && keeping != Keeping::No) {
            // Kept in the process in one step: the record stays the values given, the row kept
            // reads as SQL would give it back.
            fValues = record;
            if (keeping == Keeping::AsEmptyText)
                keepableInProcess(record);
            fLocal.push_back(std::move(record));
            fPos = int(fLocal.size()) - 1;
            fEof = false;
            fLastError = dal::DbError();
            return true;
        }
    } else {
        record = QVariantList(n);
        for (int i = tag, k = 0; i < n && k < values.size(); ++i, ++k) {
            QVariant converted;
            if (!IsNullValue(values[k]) && ConvertForField(fFields[i], values[k], converted))
                record[i] = std::move(converted);
        }
    }
    fValues = std::move(record);
    fState = State::Insert;
    if (Post())
        return true;
    // Returns to the row that was current before the call, so a failed append leaves no
    // half-finished insert behind.
    Cancel();
    return false;
}

// Drops the buffer and reloads the row at fPos. Append does not move fPos, so this restores the
// earlier record, or nulls when the table was empty.
void MemoryTable::Cancel()
{
    if (fState == State::Browse)
        return;
    fState = State::Browse;
    loadCurrent();
}

// During an insert it just discards the new record and deletes nothing. During an edit the changes
// are dropped first and then the stored row is deleted.
bool MemoryTable::Delete()
{
    if (fState == State::Insert) {
        Cancel();
        return true;
    }
    Cancel();
    if (fPos < 0 || fPos >= rowCount())
        return fail(UsageError(QStringLiteral("La tabla %1 no tiene registro actual").arg(fName)));
    if (fInProcess) {
        fLocal.erase(fLocal.begin() + fPos);
        // The position now holds the row that followed. After deleting the last of three rows it
        // goes from 2 to 1; after the only row it becomes -1 and Eof is set.
        if (fPos >= int(fLocal.size()))
            fPos = int(fLocal.size()) - 1;
        fEof = fLocal.empty();
        return loadCurrent();
    }
    dal::Connection& connection = sql();
    const qint64 before = connection.DataVersion();
    if (!connection.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE %2 = :ID").arg(quotedTable(), fRowId),
                            {{QStringLiteral("ID"), fRows[fPos]}}))
        return fail(connection.LastError());
    // Uses the number of rows really deleted: it is 0 when SQL had already removed the row, and
    // the count then stays right.
    countChanged(before, -connection.RowsAffected());
    fRows.removeAt(fPos);
    if (fPos >= fRows.size())
        fPos = int(fRows.size()) - 1;
    fEof = fRows.isEmpty();
    return loadCurrent();
}

// In SQL mode it reads the row ids again, which is how rows added or deleted by other statements
// come into view. On an empty table it still returns true, so callers test Eof.
bool MemoryTable::First()
{
    if (!checkBrowse())
        return false;
    if (fInProcess) {
        fPos = fLocal.empty() ? -1 : 0;
        fEof = fLocal.empty();
        return loadCurrent();
    }
    dal::Query rows(sql(),
                    QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(fRowId, quotedTable()));
    if (!rows.Open())
        return fail(rows.LastError());
    fRows.clear();
    for (; !rows.Eof(); rows.Next())
        fRows.append(rows.Value(0).toLongLong());
    if (rows.LastError().isError())
        return fail(rows.LastError());
    rows.Close();
    fPos = fRows.isEmpty() ? -1 : 0;
    fEof = fRows.isEmpty();
    return loadCurrent();
}

bool MemoryTable::Next()
{
    if (!checkBrowse())
        return false;
    // At the end the last row stays current with its values, and only Eof changes. False can also
    // mean a failed post or read, so Eof is what tells the end of a loop.
    if (fPos + 1 >= rowCount()) {
        fEof = true;
        return false;
    }
    ++fPos;
    fEof = false;
    return loadCurrent();
}

// Positions count from 0. A pending record is posted before the range is checked, so even a
// refused position may have stored it.
bool MemoryTable::GotoRecNo(int pos)
{
    if (!checkBrowse() || pos < 0 || pos >= rowCount())
        return false;
    fPos = pos;
    fEof = false;
    return loadCurrent();
}

qint64 MemoryTable::RecordCount() const
{
    // Counted again only after something on the connection may have changed the rows: a report
    // asks for the count at every field it reads.
    if (fInProcess)
        return qint64(fLocal.size());
    dal::Connection& connection = sql();
    const qint64 version = connection.DataVersion();
    if (version >= 0 && version == fCountVersion)
        return fCount_;
    // Marked unknown before counting, so that a failed query does not leave an old count looking
    // valid. The failure itself is returned as 0.
    fCountVersion = -1;
    std::unique_ptr<dal::Query>& count = fCount;
    if (!count)
        count = std::make_unique<dal::Query>(connection, QStringLiteral("SELECT COUNT(*) FROM %1").arg(quotedTable()));
    if (!count->Open() || count->Eof()) {
        count->Close();
        return 0;
    }
    const qint64 n = count->Value(0).toLongLong();
    count->Close();
    fCount_ = n;
    fCountVersion = connection.DataVersion();
    return n;
}

// Adjusts the cached count after a write instead of counting again. If the count was 10 at the
// version noted before an insert, it becomes 11 at the present version. If something else had
// changed the data before, the count is dropped and RecordCount asks SQL.
void MemoryTable::countChanged(qint64 before, qint64 delta)
{
    if (before >= 0 && before == fCountVersion) {
        fCount_ += delta;
        fCountVersion = sql().DataVersion();
    } else {
        fCountVersion = -1;
    }
}

// Reads the edit buffer, so during an edit or insert it gives the values not yet posted.
QVariant MemoryTable::Value(int index) const
{
    return fValues.value(checkedIndex(index));
}

QVariant MemoryTable::Value(const QString& name) const
{
    const int i = FieldIndex(name);
    if (i < 0)
        throw Exception(QStringLiteral("Campo %1 no encontrado").arg(name));
    return Value(i);
}

// Changes the edit buffer, and nothing reaches the stored row until Post. A null clears the field;
// a value that cannot be converted returns false and leaves the old one. Outside edit and insert
// it raises an exception.
bool MemoryTable::SetValue(int index, const QVariant& value)
{
    checkedIndex(index);
    if (fState == State::Browse)
        throw Exception(QStringLiteral("La tabla %1 no está en modo de edición").arg(fName));
    if (IsNullValue(value)) {
        fValues[index] = QVariant();
        return true;
    }
    QVariant converted;
    if (!ConvertForField(fFields[index], value, converted))
        return false;
    fValues[index] = converted;
    return true;
}

bool MemoryTable::SetValue(const QString& name, const QVariant& value)
{
    const int i = FieldIndex(name);
    if (i < 0)
        throw Exception(QStringLiteral("Campo %1 no encontrado").arg(name));
    return SetValue(i, value);
}

// ---- LocalConnection -------------------------------------------------------------------------

LocalConnection::LocalConnection()
{
    fConnection.Params() = QStringList{QStringLiteral("DriverID=SQLite")};
    if (!fConnection.Open())
        throw Exception(QStringLiteral("No se puede abrir la base de datos local: %1").arg(fConnection.LastError().message));
}

LocalConnection::~LocalConnection()
{
    // The tables' statements must go before the database they were prepared on.
    fTables.clear();
}

// Rows held in the process are invisible to SQL, so every table writes its rows before the
// connection is handed out. A caller that keeps the reference does not trigger this again; rows
// put in the process later need a new call.
dal::Connection& LocalConnection::Connection()
{
    for (const auto& table : fTables)
        if (!table->writeRowsToSql())
            throw Exception(QStringLiteral("No se pueden escribir las filas de la tabla %1: %2")
                                .arg(table->Name(), table->LastError().message));
    return fConnection;
}

// Finds a table by name in any case, or nullptr. The table stays owned by this connection.
MemoryTable* LocalConnection::Table(const QString& name) const
{
    for (const auto& table : fTables) {
        if (table->Name().compare(name, Qt::CaseInsensitive) == 0)
            return table.get();
    }
    return nullptr;
}

// Destroys the table and drops it from SQL; the pointer passed in must not be used afterwards. A
// pointer that is not in the list is ignored.
void LocalConnection::FreeTable(MemoryTable* table)
{
    for (auto it = fTables.begin(); it != fTables.end(); ++it) {
        if (it->get() != table)
            continue;
        // The statement is built first because erase destroys the table that supplies its name.
        // The drop comes after, when the table's own prepared statements are gone.
        const QString sql = QStringLiteral("DROP TABLE IF EXISTS %1").arg(table->quotedTable());
        fTables.erase(it);
        fConnection.ExecSQL(sql);
        return;
    }
}

// Looks in the main and temporary schemas without filtering by type, so a view or index of that
// name counts too. A failed query answers false, and CREATE TABLE then reports any clash.
bool LocalConnection::hasSqlTable(const QString& name)
{
    // SQLite matches names without regard to ASCII case, as lower() compares them here.
    dal::Query q(fConnection, QStringLiteral("SELECT name FROM sqlite_master WHERE lower(name) = lower(:N) "
                                             "UNION ALL SELECT name FROM sqlite_temp_master WHERE lower(name) = lower(:N)"));
    q.SetParam(QStringLiteral("N"), name);
    const bool found = q.Open() && !q.Eof();
    q.Close();
    return found;
}

// Creates the local connection on first use and adds a table to it. A name already taken returns
// nullptr, while other failures raise an exception. The returned pointer belongs to the connection
// and lasts until FreeTable, a reopening here or the end of the connection.
MemoryTable* CreaTaulaTemporal(std::unique_ptr<LocalConnection>& connexio, const tZ72DefTaula& defTaula,
                               bool conservaDefinicio)
{
    if (!connexio)
        connexio = std::make_unique<LocalConnection>();
    LocalConnection& local = *connexio;
    // Takes the member and not Connection(), so creating one table does not push the rows of the
    // others out of the process.
    dal::Connection& connection = local.fConnection;
    if (!connection.Connected()) {
        // Closing the in-memory database discarded its tables.
        local.fTables.clear();
        // The old tables are cleared before this, since their statements and row ids refer to a
        // database that no longer exists.
        if (!connection.Open())
            throw Exception(QStringLiteral("No se puede abrir la base de datos local: %1").arg(connection.LastError().message));
    }
    if (local.Table(defTaula.Nom) || local.hasSqlTable(defTaula.Nom))
        return nullptr;

    QStringList columns;
    QStringList names;
    const tZ72DefinicioCamps& camps = defTaula.DefCamps;
    for (int i = 0; i < camps.Count(); ++i) {
        const tZ72DefinicioCamp* camp = camps.Items(i);
        if (!camp)
            continue;
        columns << QuoteName(camp->NomCamp) + QLatin1Char(' ') + SqlType(*camp);
        names << QuoteName(camp->NomCamp);
    }

    auto table = std::unique_ptr<MemoryTable>(new MemoryTable(local, defTaula.Nom, defTaula.TitolFitxeriCamps));
    // A column called rowid hides SQLite's own row id under that name, so the first alias no
    // column uses is taken. With a column ROWID the table works with _rowid_. The test comes
    // before CREATE TABLE, so a refusal leaves nothing to drop.
    for (const char* alias : {"rowid", "_rowid_", "oid"}) {
        if (!names.contains(QuoteName(QLatin1String(alias)), Qt::CaseInsensitive)) {
            table->fRowId = QLatin1String(alias);
            break;
        }
    }
    if (table->fRowId.isEmpty())
        throw Exception(QStringLiteral("La tabla %1 usa todos los nombres de fila de SQLite").arg(defTaula.Nom));

    if (!connection.ExecSQL(QStringLiteral("CREATE TABLE %1 (%2)").arg(table->quotedTable(), columns.join(QLatin1Char(',')))))
        throw Exception(QStringLiteral("No se puede crear la tabla %1: %2").arg(defTaula.Nom, connection.LastError().message));

    // The fields as the data layer describes them, so that readers of the table agree.
    {
        dal::Query describe(connection, QStringLiteral("SELECT %1 FROM %2").arg(names.join(QLatin1Char(',')), table->quotedTable()));
        // Preparing is enough to learn the columns, and no rows are read. If it fails, the table
        // just created is dropped so that its name is free again.
        if (!describe.Prepare()) {
            const QString message = describe.LastError().message;
            connection.ExecSQL(QStringLiteral("DROP TABLE %1").arg(table->quotedTable()));
            throw Exception(QStringLiteral("No se puede crear la tabla %1: %2").arg(defTaula.Nom, message));
        }
        for (int i = 0; i < describe.FieldCount(); ++i) {
            table->fFields << describe.Field(i);
            // SQLite's names are unique without regard to case; the first would win otherwise.
            const QString& nom = describe.Field(i).name;
            if (!table->fFieldIndex.contains(nom))
                table->fFieldIndex.insert(nom, i);
            if (!table->fFieldIndexFolded.contains(nom.toCaseFolded()))
                table->fFieldIndexFolded.insert(nom.toCaseFolded(), i);
        }
    }
    table->fValues = QVariantList(table->fFields.size());
    if (conservaDefinicio)
        table->fContainer = std::make_unique<tDefTaulaContenidor>(tDefTaulaContenidor{defTaula});
    // The list holds unique_ptr, so a table keeps its address when the list grows and pointers
    // returned earlier remain valid.
    local.fTables.push_back(std::move(table));
    return local.fTables.back().get();
}

// ---- Field lists and records -----------------------------------------------------------------

void AfegeixCampsDeDataSet(tZ72DefinicioCamps& camps, const QList<dal::FieldInfo>& dataSet, bool reanomena)
{
    for (const dal::FieldInfo& field : dataSet) {
        QString nom = field.name;
        // A name already in the list is skipped, or numbered when reanomena is set: with CODI and
        // CODI_1 present, another CODI becomes CODI_2.
        if (camps.IndexOf(nom) >= 0) {
            if (!reanomena)
                continue;
            for (int n = 1; camps.IndexOf(nom) >= 0; ++n)
                nom = field.name + QLatin1Char('_') + QString::number(n);
        }
        tZ72TipusDada tipus = tCaracter;
        int decimals = 0;
        int longitud = field.length;
        const QString sqlType = field.sqlType.toUpper();
        switch (field.type) {
        case dal::FieldType::SmallInt:
            tipus = tNumeric;
            longitud = 5;
            break;
        case dal::FieldType::Integer:
            // Nine digits keep a 32-bit field in a table made from the list.
            tipus = tNumeric;
            longitud = 9;
            break;
        case dal::FieldType::BigInt:
            tipus = tNumeric;
            // Any length above nine makes SqlType choose BIGINT.
            longitud = 18;
            break;
        case dal::FieldType::Numeric:
            if (sqlType.contains(QLatin1String("CURRENCY")) || sqlType.contains(QLatin1String("MONEY"))) {
                tipus = tMoneda;
                decimals = 4;
            } else {
                tipus = tNumeric;
                // A scale above 0 is raised to four decimals, the precision of the CURRENCY column
                // it will get. With scale 0 the length decides between INTEGER and BIGINT.
                decimals = field.scale > 0 ? 4 : 0;
            }
            if (longitud <= 0)
                longitud = 18;
            break;
        case dal::FieldType::Float:
        case dal::FieldType::Double:
            tipus = tNumeric;
            // Floating-point fields become four-decimal numbers, so a table made from the list
            // rounds them: 3.14159 is stored as 3.1416.
            decimals = 4;
            longitud = 18;
            break;
        case dal::FieldType::Boolean:
            tipus = tBoolea;
            break;
        case dal::FieldType::Date:
            tipus = tData;
            break;
        case dal::FieldType::Time:
            tipus = tHora;
            break;
        case dal::FieldType::Timestamp:
            tipus = tDataHora;
            break;
        case dal::FieldType::TextBlob:
        case dal::FieldType::BinaryBlob:
            tipus = tMemorandum;
            break;
        case dal::FieldType::Char:
        case dal::FieldType::VarChar:
        case dal::FieldType::Unknown:
            tipus = tCaracter;
            break;
        }
        // The length is brought within 0 to 65535 before the cast, since a negative or larger one
        // would wrap around in 16 bits.
        camps.Add(nom, tipus, tcNormal, quint16(qBound(0, longitud, 65535)), quint8(decimals), d_Lectura);
    }
}

void AfegeixCampsDeDataSet(tZ72DefinicioCamps& camps, const dal::Query& dataSet, bool reanomena)
{
    QList<dal::FieldInfo> fields;
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        fields << dataSet.Field(i);
    AfegeixCampsDeDataSet(camps, fields, reanomena);
}

void AfegeixCampsDeDataSet(tZ72DefinicioCamps& camps, const MemoryTable& dataSet, bool reanomena)
{
    AfegeixCampsDeDataSet(camps, dataSet.Fields(), reanomena);
}

// Fills the record being edited, starting at the field given by Tag, and leaves the posting to the
// caller. Null values are skipped, not written, so those fields keep what they had; values that
// cannot be converted are skipped as well.
void OmpleRegistreDesDeValors(MemoryTable& dataSet, const tZ72ArrayOfVariant& valors)
{
    if (dataSet.state() == MemoryTable::State::Browse)
        throw Exception(QStringLiteral("La tabla %1 no está en modo de edición").arg(dataSet.Name()));
    for (int i = qMax(0, dataSet.Tag()), k = 0; i < dataSet.FieldCount() && k < valors.size(); ++i, ++k) {
        if (!IsNullValue(valors[k]))
            dataSet.SetValue(i, valors[k]);
    }
}

// Copies the current row into the list, which grows to the number of fields but is not shortened;
// extra entries stay at the end.
void LlegeixRegistreAValors(const dal::Query& dataSet, tZ72ArrayOfVariant& valors)
{
    const int n = dataSet.FieldCount();
    while (valors.size() < n)
        valors.append(QVariant());
    for (int i = 0; i < n; ++i) {
        if (dataSet.IsNull(i)) {
            valors[i] = VariantNull();
            continue;
        }
        // A value that is not null but comes back invalid could not be read, and the entry already
        // in the list is kept.
        const QVariant v = dataSet.Value(i);
        if (v.isValid())
            valors[i] = v;
    }
}

// Reads from field 0 whatever the Tag, while OmpleRegistreDesDeValors writes from field Tag on.
// With tag 2, entry 0 read here is field 0, but written back there it would go to field 2.
void LlegeixRegistreAValors(const MemoryTable& dataSet, tZ72ArrayOfVariant& valors)
{
    const int n = dataSet.FieldCount();
    while (valors.size() < n)
        valors.append(QVariant());
    for (int i = 0; i < n; ++i) {
        const QVariant v = dataSet.Value(i);
        valors[i] = v.isValid() ? v : VariantNull();
    }
}
