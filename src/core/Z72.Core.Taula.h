#pragma once
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct tZ72DefTaula;

// What went wrong when a record was posted.
enum tZ72BDError {
    bdErr_No = 0,
    bdErr_ClaveRepetida = 1,            // the key already exists
    bdErr_ClaveForaneaNoExistente = 2,  // a referenced record does not exist
    bdErr_CampoNotNULL = 3,             // a required field has no value
    bdErr_NingunRegistroActualizado = 4,  // the row was changed or deleted by another user
    bdErr_ClaveMinimaNoSuperada = 5,    // raised by callers that check key ranges themselves
    bdErr_ClaveMaximaSuperada = 6,
    bdErr_Otro = 7,                     // anything else
};

// A failed post as the window shows it: the kind, the field at fault (empty when the error
// names none) and the engine's message unchanged.
class tZ72TaulaExcepcio : public Exception {
public:
    tZ72TaulaExcepcio(const QString& parMessage, const QString& parCampError, tZ72BDError parTipusError)
        : Exception(parMessage), TipusError(parTipusError), CampError(parCampError) {}
    tZ72BDError TipusError;
    QString CampError;
};

// A failure of the engine while the dataset opened, refreshed or wrote rows.
class tZ72TaulaErrorBD : public Exception {
public:
    explicit tZ72TaulaErrorBD(const dal::DbError& parError) : Exception(parError.message), Error(parError) {}
    dal::DbError Error;
};

// A failure the dataset finds itself before or after writing ("Field 'X' must have a value",
// a row that another user changed or deleted, a call in the wrong state).
class tZ72TaulaErrorDataset : public Exception {
public:
    using Exception::Exception;
};

// Translates an engine failure of a post into the window's terms; parNomTaula is the dataset's
// table (it names the Firebird foreign-key constraints).
tZ72TaulaExcepcio TraduixErrorBDPost(const dal::DbError& parError, dal::Engine parEngine, const QString& parNomTaula);
// Translates one of the dataset's own failures of a post.
tZ72TaulaExcepcio TraduixErrorDatasetPost(const QString& parMessage);

// State of the dataset.
enum tZ72EstatTaula {
    dsInactive = 0,
    dsBrowse = 1,
    dsEdit = 2,
    dsInsert = 3,
};

// How rows are fetched; tZ72Taula::ModeRelecturaRegAReg sets them.
struct tZ72OpcionsLectura {
    enum Cursor { Automatic, Dinamic };
    Cursor TipusCursor = Automatic;
    bool FinestraParanoica = false;  // the live window re-reads the rows around the current one
    int RowsetSize = 50;
    int RecsMax = -1;                // records fetched per request; -1 without limit
};

// The dataset through which maintenance windows and grids read and edit one table: opens the
// table by name on a connection, moves, locates, edits, appends, posts, deletes and cancels,
// with field access by name. Rows are read and kept in the order of CampsOrdre and then of their
// primary key (the dictionary's key fields when a definition is given, else the engine's primary
// key, else the first column); an update or delete that finds no row raises "record has been
// changed/deleted by another user".
// In record-by-record mode every move reads the row it moves onto afresh (the next or previous
// one in that order on the server), so rows that other workstations change, add or delete are
// seen at once without reading the whole table again. Post turns failures into tZ72TaulaExcepcio.
class tZ72Taula {
public:
    // parDefTaula (optional, kept by pointer) gives the key fields and the generator field.
    explicit tZ72Taula(dal::Connection& parConnexio, const tZ72DefTaula* parDefTaula = nullptr);
    virtual ~tZ72Taula();
    tZ72Taula(const tZ72Taula&) = delete;
    tZ72Taula& operator=(const tZ72Taula&) = delete;

    // The table's name: letters, digits, "_" and "$" only (anything else is refused on Open).
    QString TableName;
    // Record-by-record mode (off after creation).
    bool fModeRegAReg = false;
    // An extra condition added to the WHERE of the statements the dataset makes to read rows.
    QString Q8CustomWhere;
    // Values of the named parameters (":name") the extra condition uses; names the condition does
    // not use are left out.
    QVariantMap Q8CustomParams;
    // Columns the rows are ordered by before the key (empty: key order). Names as TableName's
    // (anything else is refused on Open and Refresh); they take effect at the next open or
    // refresh. The key columns follow them, so two rows never tie.
    QStringList CampsOrdre;

    // Sets the mode and the fetch options; they take effect at the next open or refresh.
    void ModeRelecturaRegAReg(bool parModeRegAReg);
    const tZ72OpcionsLectura& OpcionsLectura() const { return fOpcionsLectura; }

    // Opens on the first row; raises tZ72TaulaErrorBD when the engine fails.
    void Open();
    void Close();
    bool Active() const { return fEstat != dsInactive; }
    tZ72EstatTaula State() const { return fEstat; }
    // Reads the rows again and stays on the current row (by key) when it is still there.
    // Moves, searches and refreshes first post a record being edited or appended.
    void Refresh();

    void First();
    void Last();
    // In record-by-record mode the row moved onto is read from the server first.
    void Next();
    void Prior();
    bool Eof() const { return fEof; }
    bool Bof() const { return fBof; }
    int RecordCount() const { return int(fFiles.size()); }
    // Position of the current row from 1; 0 when there is none.
    int RecNo() const;
    // Goes to the first row whose fields (names separated by ";") hold the values; false, and
    // the position kept, when none does.
    bool Locate(const QString& parCamps, const QVariantList& parValors);

    void Edit();
    // A new empty row, posted at the end.
    void Append();
    virtual void Post();
    void Cancel();
    // Deletes the current row in the database and in the dataset.
    void Delete();

    int FieldCount() const { return int(fCamps.size()); }
    QString FieldName(int parIndex) const;
    // Index of a column by name (any case), -1 when absent.
    int FieldIndex(const QString& parNom) const;
    // The current row's (or the edit buffer's) value; raises for an unknown field.
    QVariant FieldByName(const QString& parNom) const;
    // Sets a value of the edit buffer; only in edit or insert state.
    void SetFieldByName(const QString& parNom, const QVariant& parValor);
    QStringList KeyFields() const { return fCampsClau; }

    dal::Connection& Connexio() const { return fConnexio; }

protected:
    // Opens the cursor as the base dataset does; in record-by-record mode a transaction left
    // open on the connection is rolled back afterwards, so later re-reads see fresh data.
    virtual void OpenCursor();
    // The extra condition for the statements that read the table's rows.
    virtual QString DonaCustomWhere() const;
    // Writes the edit buffer; raises the untranslated failures.
    void PostBase();

private:
    void LlegeixFiles();
    // Record-by-record move: reads the row after (before) the current one in the dataset's order
    // and brings the rows kept in step with it; false when it cannot (no current row or key, a
    // null in the current row's order values), for a full refresh.
    bool LlegeixVei(bool parEndavant);
    // The ordering columns of the rows kept, then the key columns not among them: names and
    // indexes of the columns whose values place a row.
    QStringList CampsPosicio() const;
    QList<int> IndexPosicio() const;
    void AssignaIndexOrdre();
    void DeterminaClau();
    void AssignaIndexClau();
    void ComprovaNavegacio(const char* parOperacio);
    QVariantList ValorsClau(const QVariantList& parFila) const;
    int BuscaFila(const QVariantList& parClau) const;
    void ComprovaCampsObligatoris() const;
    QString CondicioClau(QVariantMap& parParams, const QVariantList& parClau) const;
    // Binds the values of Q8CustomParams that the condition names; false when the engine refuses one.
    bool AssignaParametresCondicio(dal::Query& parQuery, const QString& parCondicio) const;

    dal::Connection& fConnexio;
    const tZ72DefTaula* fDefTaula = nullptr;
    tZ72OpcionsLectura fOpcionsLectura;
    tZ72EstatTaula fEstat = dsInactive;
    QList<dal::FieldInfo> fCamps;
    QStringList fCampsClau;
    QList<int> fIndexClau;
    bool fClauUnica = false;  // the key fields are the table's key (not the first column standing in)
    QStringList fCampsOrdre;  // CampsOrdre as of the last read of the rows
    QList<int> fIndexOrdre;
    QList<QVariantList> fFiles;
    int fFila = -1;  // index of the current row, -1 when empty
    bool fEof = true;
    bool fBof = true;
    QVariantList fBuffer;     // the row being edited or inserted
    QList<bool> fModificats;  // columns assigned since Edit/Append
};
