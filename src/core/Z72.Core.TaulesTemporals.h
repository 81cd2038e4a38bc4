#pragma once
#include "Z72.Core.Data.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Util.Opcions.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

// Working tables in memory: a caller keeps one LocalConnection (SQLite in memory) and creates
// there the tables it needs from dictionary definitions; SQL on that connection reads and
// joins them by name like database tables.

class LocalConnection;

// Keeps a copy of the definition a memory table was created from, for as long as the table.
struct tDefTaulaContenidor {
    tZ72DefTaula DefTaula;
};

// One working table: an SQLite table of the local connection named as the definition, plus a
// current record that callers fill and read field by field. Fields keep the types the data
// layer reads back (VARCHAR, INTEGER, BIGINT, CURRENCY as Money, TEXT, DATE, TIME, TIMESTAMP,
// BOOLEAN). Rows are kept in insertion order; a table told so keeps them in the process until
// something asks for the connection's SQL (KeepRowsInProcess). Owned by its LocalConnection.
class MemoryTable {
public:
    enum class State { Browse, Insert, Edit };

    ~MemoryTable();
    MemoryTable(const MemoryTable&) = delete;
    MemoryTable& operator=(const MemoryTable&) = delete;

    // The table's name, which SQL on the local connection uses.
    const QString& Name() const { return fName; }
    // Index of the first field OmpleRegistreDesDeValors writes (the definition's TitolFitxeriCamps).
    int Tag() const { return fTag; }
    void SetTag(int tag) { fTag = tag; }
    LocalConnection& Connection() const { return fConnection; }
    // The definition kept when the table was created with that flag; nullptr otherwise.
    const tDefTaulaContenidor* Container() const { return fContainer.get(); }

    // Fields as a query on the table describes them, in definition order.
    int FieldCount() const { return int(fFields.size()); }
    const QList<dal::FieldInfo>& Fields() const { return fFields; }
    // Raises Exception for an index out of range.
    const dal::FieldInfo& Field(int index) const;
    // Case-insensitive; -1 when absent.
    int FieldIndex(const QString& name) const;

    State state() const { return fState; }
    // Starts a new record (every field NULL), posting a pending one first.
    bool Append();
    // Starts changing the current record; false when there is none.
    bool Edit();
    // Writes the record being inserted or changed; true when browsing. On failure the record
    // stays in edit and LastError() says why.
    bool Post();
    // Appends a record and posts it: the values, in field order from the field at Tag(), are
    // written as OmpleRegistreDesDeValors writes them into a new record (a null value, a missing one
    // and one the field cannot take leave the field NULL). A pending record is posted first. False,
    // no record added, when posting fails (LastError() says why).
    bool AppendRecord(QVariantList values);
    // Drops the changes of the record being inserted or changed.
    void Cancel();
    // Deletes the current record; the next one (or the last) becomes current.
    bool Delete();

    // Moves to the first row (rereading the row list, so rows added by SQL are seen); Eof() when
    // there is none. A pending record is posted first.
    bool First();
    // Moves to the next row; at the last row, sets Eof() and stays there.
    bool Next();
    bool Eof() const { return fEof; }
    // Position of the current row (from 0, as of the last First()), -1 when none; GotoRecNo makes
    // row `pos` current (false, nothing moved, when out of range).
    int RecNo() const { return fPos; }
    bool GotoRecNo(int pos);
    bool IsEmpty() const { return RecordCount() == 0; }
    qint64 RecordCount() const;

    // Values of the current record (of the edit buffer while inserting or changing); NULL is an
    // invalid QVariant. Raise Exception for an unknown field.
    QVariant Value(int index) const;
    QVariant Value(const QString& name) const;
    // The same value, without a copy: good until the record changes.
    const QVariant& CurrentValue(int index) const { return fValues.at(checkedIndex(index)); }
    bool IsNull(int index) const { return !Value(index).isValid(); }
    // Sets a field of the record being inserted or changed, converted to the field's type; a
    // null value (QVariant() or VariantNull()) sets NULL. False, leaving the field as it was,
    // when the value cannot be converted. Raises Exception for an unknown field or when the
    // table is not inserting or changing a record.
    bool SetValue(int index, const QVariant& value);
    bool SetValue(const QString& name, const QVariant& value);

    const dal::DbError& LastError() const { return fLastError; }

    // Keeps the rows in the process from now on: they are appended, read, changed and deleted in
    // memory, and the SQLite table is given them all, in their order, the first time anything asks
    // the LocalConnection for its SQL connection (LocalConnection::Connection()); from then
    // on the table works through SQL as any other. For a table without rows that nothing has reached
    // the SQL of yet (call it right after CreaTaulaTemporal); false, nothing changed, otherwise.
    // Each value is kept as the SQL table gives it back; a value that could come back otherwise
    // (a timestamp not in local time, a date beyond the years 1 to 9999, a text with a lone
    // surrogate) gives the table its SQL rows at once, and so does a row past maxCells values
    // (rows times fields; negative: no limit), which SQLite holds in less memory.
    bool KeepRowsInProcess(qint64 maxCells = -1);
    bool RowsInProcess() const { return fInProcess; }

private:
    friend class LocalConnection;
    friend MemoryTable* CreaTaulaTemporal(std::unique_ptr<LocalConnection>&, const tZ72DefTaula&, bool);
    MemoryTable(LocalConnection& connection, const QString& name, int tag);

    int checkedIndex(int index) const;
    bool loadCurrent();
    // Reads the rows around the current one into fBlock in one statement; false when it cannot
    // (loadCurrent then reads the current row alone).
    bool readBlock();
    bool checkBrowse();
    bool fail(const dal::DbError& error);
    QString quotedTable() const;
    // The SQL connection for the table's own statements, as it is (LocalConnection::Connection()
    // would give it the rows kept in the process).
    dal::Connection& sql() const;
    int rowCount() const { return fInProcess ? int(fLocal.size()) : int(fRows.size()); }
    // Whether one more row fits in the process within fMaxCells.
    bool roomForOneMore() const;
    dal::Query& insertStatement();
    // Gives the SQLite table the rows kept in the process and leaves them to SQL, freeing each as
    // SQLite takes it; false when SQLite refuses one (LastError() says why): the table is then left
    // with no rows (inside a transaction of the caller's, with those SQLite took).
    bool writeRowsToSql();
    // Makes each value of a row the one the SQL table would give back; false when one cannot be
    // kept so in the process.
    static bool keepableInProcess(QVariantList& values);

    LocalConnection& fConnection;
    QString fName;
    int fTag = 0;
    std::unique_ptr<tDefTaulaContenidor> fContainer;
    QList<dal::FieldInfo> fFields;
    // Each field's index by its name as described and by its name case-folded: a report's loader
    // looks every column of every row up by name.
    QHash<QString, int> fFieldIndex, fFieldIndexFolded;
    QString fRowId;               // the rowid alias that no field shadows
    QList<qint64> fRows;          // row ids in order, as of the last First()
    bool fInProcess = false;      // the rows live in fLocal, not yet in the SQL table
    std::vector<QVariantList> fLocal;  // the rows kept in the process, in order
    qint64 fMaxCells = -1;        // the values the process keeps at most, rows times fields
    int fPos = -1;                // index of the current row in fRows
    bool fEof = true;
    State fState = State::Browse;
    QVariantList fValues;         // current record or edit buffer
    dal::DbError fLastError;
    std::unique_ptr<dal::Query> fInsert, fUpdate, fRead, fReadBlock;
    // The rows last read in one block, by row id in ascending order, good while the connection's
    // data version is still fBlockVersion: a report steps through every row, and back one.
    std::vector<qint64> fBlockIds;
    std::vector<QVariantList> fBlock;
    qint64 fBlockVersion = -1;
    mutable std::unique_ptr<dal::Query> fCount;
    QStringList fParamNames;      // the insert's parameter names, one per field
    // The last count of rows, good while the connection's data version is still fCountVersion.
    mutable qint64 fCount_ = 0;
    mutable qint64 fCountVersion = -1;
    // Keeps the count known across a change of this table's own, made at data version `before`.
    void countChanged(qint64 before, qint64 delta);
};

// The local connection: an SQLite database in memory ("DriverID=SQLite"), connected when
// created, owning its memory tables. Closing its dal::Connection discards every table.
class LocalConnection {
public:
    // Raises Exception when SQLite cannot open the database.
    LocalConnection();
    ~LocalConnection();
    LocalConnection(const LocalConnection&) = delete;
    LocalConnection& operator=(const LocalConnection&) = delete;

    // The connection to run SQL on the tables with (dal::Query, dal::Script); every table that
    // keeps its rows in the process gives them to SQL first (raises Exception when SQLite refuses
    // one).
    dal::Connection& Connection();
    // The table of that name (case-insensitive); nullptr when none.
    MemoryTable* Table(const QString& name) const;
    int TableCount() const { return int(fTables.size()); }
    MemoryTable* Tables(int index) const { return fTables.at(size_t(index)).get(); }
    // Frees a table of this connection: drops it and its kept definition.
    void FreeTable(MemoryTable* table);

private:
    friend class MemoryTable;
    friend MemoryTable* CreaTaulaTemporal(std::unique_ptr<LocalConnection>&, const tZ72DefTaula&, bool);
    bool hasSqlTable(const QString& name);

    dal::Connection fConnection;  // declared first: the tables' statements go before it
    std::vector<std::unique_ptr<MemoryTable>> fTables;
};

// Creates a memory table from a definition on the local connection, creating the connection
// when the pointer is empty. Returns nullptr, changing nothing, when the connection already
// holds a table of that name. Raises "Tipo incorrecto" for a field type outside tZ72TipusDada
// (no table is left). With conservaDefinicio the table keeps a copy of the definition.
MemoryTable* CreaTaulaTemporal(std::unique_ptr<LocalConnection>& connexio, const tZ72DefTaula& defTaula,
                               bool conservaDefinicio);

// Appends one field definition per column of a result (or table), read-only and normal: integer
// columns become tNumeric without decimals, decimal and floating ones tNumeric with 4, currency
// tMoneda, timestamps tDataHora. A name already in the list is skipped, or with reanomena
// renamed NAME_1, NAME_2, ...
void AfegeixCampsDeDataSet(tZ72DefinicioCamps& camps, const QList<dal::FieldInfo>& dataSet, bool reanomena);
void AfegeixCampsDeDataSet(tZ72DefinicioCamps& camps, const dal::Query& dataSet, bool reanomena);
void AfegeixCampsDeDataSet(tZ72DefinicioCamps& camps, const MemoryTable& dataSet, bool reanomena);

// Writes the values into the record being inserted or changed, the first value going to the
// field at the table's Tag. A null value, a missing one (short array) and one the field cannot
// take leave the field as it is.
void OmpleRegistreDesDeValors(MemoryTable& dataSet, const tZ72ArrayOfVariant& valors);

// Copies every field of the current record into the array, one slot per field in order (the
// array grows when short): VariantNull() for NULL, else the value as the data layer types it
// (int, qint64, Money, double, QString, QDate, QTime, QDateTime, bool, QByteArray). A field
// that cannot be read leaves its slot as it was.
void LlegeixRegistreAValors(const dal::Query& dataSet, tZ72ArrayOfVariant& valors);
void LlegeixRegistreAValors(const MemoryTable& dataSet, tZ72ArrayOfVariant& valors);
