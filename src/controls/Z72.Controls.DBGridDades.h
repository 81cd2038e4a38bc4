#pragma once
#include "Z72.Core.Data.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The data side of the database grid: search-filter conditions, the SQL that fetches one page
// of rows with the server sorting and filtering, and the paged row model the grid view shows.
// Nothing here loads a whole table: rows come a page at a time, keyed so that a row can be
// found again after a refresh, and the row count is asked of the server only when needed.

// ---- Search-filter conditions -------------------------------------------------------------

enum tZ72OperadorBooleaCondicioFiltre {
    tobcf_and,
    tobcf_or,
};

enum tZ72CondicioFiltre {
    tcf_major_o_igual,
    tcf_menor_o_igual,
    tcf_Igual,
    tcf_Noigual,
    tcf_NoEntre,  // Valor: a list of the two limits
    tcf_Like,     // "*" and "%" any characters, "?" and "_" one character; case ignored
};

// One search-filter condition as the windows give it.
struct tZ72ConficioFiltreBusca {
    QString Camp;
    QVariant Valor;
    tZ72OperadorBooleaCondicioFiltre OperadorBoolea = tobcf_and;  // read from a group's first condition only
    tZ72CondicioFiltre Condicio = tcf_Igual;
};

// Markers a like-search value may carry to become a greater-or-equal comparison instead.
inline constexpr QChar MarcaBuscaEnter = QChar(1);     // the rest is an integer
inline constexpr QChar MarcaBuscaText = QChar(2);      // the rest is a text
inline const QString MarcaBuscaSubcompte = QStringLiteral("{ID_BUSCA_SBC}");  // the rest is a sub-account

// One item of a grid filter, after the conditions were matched to the columns.
struct tZ72DBGridFiltreItem {
    QString Camp;  // the column's bound field
    tZ72CondicioFiltre Condicio = tcf_Igual;
    QVariant Valor;
};

// A list of items joined by one operator.
struct tZ72DBGridFiltreGrup {
    bool EsOr = false;
    QList<tZ72DBGridFiltreItem> Items;
};

// The grid's filter: one or two groups, joined by AND or OR.
struct tZ72DBGridFiltre {
    bool ArrelOr = false;
    QList<tZ72DBGridFiltreGrup> Grups;
    bool Buit() const;
};

// The filter of two condition arrays over columns bound to camps: a condition adds one item
// per column bound to its field (exactly that name); values stay as given and are bound by the
// column's kind when the statement is built (see tZ72DBGridSQL::Where).
tZ72DBGridFiltre ConstrueixFiltre(const QList<tZ72ConficioFiltreBusca>& parFiltres1,
                                  tZ72OperadorBooleaCondicioFiltre parOperadorBoolea,
                                  const QList<tZ72ConficioFiltreBusca>& parFiltres2, const QStringList& camps);

// Appends the grid's extra conditions to a WHERE text: the hidden rows of special tables
// ("KDART", "WBTRA"), then the window's two conditions; blank ones are skipped. Each becomes
// "WHERE (c)" when the text is still empty, else " AND (c)" is appended.
QString ComposaWhere(const QString& parWhere, const QString& parNomTaula, const QString& parFiltreAfegit,
                     const QString& parFiltreAfegit2);

// The table a statement reads: upper-cased text after its first "FROM", up to the next blank.
QString NomTaulaDeSQL(const QString& parSQL);
// A statement without its closing ORDER BY (outside brackets and quoted texts), when nothing
// that limits the rows follows it; otherwise the statement as it is. A grid orders the rows of
// its statement itself, and a sort inside the derived table would make the engine read and
// sort every row before the first page.
QString SenseOrdreFinal(const QString& parSQL);

// A field or table name quoted for the engine ("NAME" on Firebird and SQLite, `NAME` on
// MySQL); empty when the text is not a plain name (letters, digits, "_" and "$").
QString QuotaIdentificador(dal::Engine engine, const QString& nom);

// A sort entry: the column's field and its direction.
struct tZ72DBGridOrdre {
    QString Camp;
    bool Descendent = false;
    // Case-free order of a text: on Firebird by the upper-cased value (the one a search index
    // COMPUTED BY (UPPER(...)) holds); MariaDB's collation already ignores case.
    bool SenseMajuscules = false;
};

// A statement with its named parameters.
struct tZ72SentenciaSQL {
    QString SQL;
    QVariantMap Parametres;
};

// Builds the statements of one grid state. Field and table names are quoted as identifiers;
// filter values are always parameters; the extra conditions are program text put in as they
// stand. A row is fetched as the column fields followed by the key fields.
class tZ72DBGridSQL {
public:
    dal::Engine Engine = dal::Engine::Firebird;
    QString NomTaula;            // table source (used when SQL is empty)
    QString SQL;                 // query source: a SELECT, read as a derived table
    // The rows of SQL, when its joins only add columns to the rows of its first table (LEFT
    // JOINs on a key of the joined table, which never add or drop a row): SQLFiles reads those
    // rows alone, Complements is the statement that adds the joined columns (CampsComplements)
    // to the rows of the derived table written "%FILES%". On Firebird, a filter, order and key
    // that name none of those columns bound, count and sort the rows of SQLFiles, and the joins
    // run on the page's rows only; anything else reads SQL.
    QString SQLFiles;
    QString Complements;
    QStringList CampsComplements;
    QStringList CampsClau;       // key fields
    QStringList Camps;           // one per column; empty for a calculated column
    QList<tZ72DBGridOrdre> Ordre;
    tZ72DBGridFiltre Filtre;
    QString FiltreAfegit;
    QString FiltreAfegit2;
    // Values of the ":U<n>" parameters of FiltreAfegit (a user's condition read by
    // LlegeixExpressioUsuari keeps its literals there).
    QVariantMap ParametresAfegits;
    // Kind of each fetched field (upper-case name), read when the model opens. Filter values
    // are bound by it: numbers as numbers ("," read as "."), dates and times as such, text
    // upper-cased and compared without regard to case; a value that cannot be of the kind
    // matches nothing. Fields of unknown kind take the value as given (text upper-cased).
    QHash<QString, dal::FieldType> TipusCamps;

    // The table name the special conditions go by: NomTaula, or the one read from SQL.
    QString NomTaulaEfectiva() const;
    // Whether pages, bounds and counts read the rows of SQLFiles (see there).
    bool LlegeixFiles() const;
    // The WHERE text (with ":F<n>" parameters filled into parametres), extra conditions included.
    QString Where(QVariantMap& parametres) const;
    // The field list fetched, in order (column fields without duplicates, then key fields).
    QStringList CampsSeleccionats() const;
    // The ORDER BY text (key fields appended so the order is total); reversed for reading from the end.
    QString OrderBy(bool invers = false) const;
    // Rows offset .. offset+n-1 in the order; invers reads from the last row backwards. A valid
    // limit keeps only rows whose first sort value is at most it (see ValorLimit).
    // limitAmbNuls keeps the rows whose value is NULL too (they sort first); without NULL rows
    // the plain bound lets an index serve it.
    tZ72SentenciaSQL Pagina(int offset, int n, bool invers = false, const QVariant& limit = QVariant(),
                            bool limitAmbNuls = true) const;
    // Whether some row of the filter has a NULL first sort value (one row at most is read).
    tZ72SentenciaSQL HiHaNuls() const;
    // The first sort value of row k (from 0) in the first sort entry's own order, ascending.
    // Read through an index on that value, it bounds the rows a page must sort: the first k+1
    // rows of the full order all have a first sort value at most it.
    tZ72SentenciaSQL ValorLimit(int k) const;
    // The text a sort entry orders by (its field, or the field's case-free expression).
    QString ExpressioOrdre(const tZ72DBGridOrdre& o) const;
    // The number of rows, counting at most limit (0: no limit).
    tZ72SentenciaSQL Compte(int limit = 0) const;
    // The number of rows that come before the row with these sort and key values.
    tZ72SentenciaSQL CompteAbans(const QVariantMap& valorsFila) const;

private:
    // The source as a derived table (or the table): SQLFiles when LlegeixFiles().
    QString From() const;
    QString Q(const QString& nom) const { return QuotaIdentificador(Engine, nom); }
};

// ---- Paged row model ----------------------------------------------------------------------

// The rows of a table or statement seen through a page cache. Column c shows the bound field
// Camps[c] (a calculated column shows nothing of its own). Errors of the data-access layer
// are kept in LastError and leave the model empty.
class tZ72DBGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit tZ72DBGridModel(QObject* parent = nullptr);
    ~tZ72DBGridModel() override;

    // Rows per page fetched. Opening, a new filter or a new source read the first page only
    // (one row longer, to know whether more follow) and count nothing: while more rows follow,
    // the row count is the rows known, and it grows when the view reaches its end (fetchMore:
    // a count limited to LimitCompteInicial, then four times further each time).
    static constexpr int MidaPagina = 64;
    static constexpr int LimitCompteInicial = 1000;

    void SetConnexio(dal::Connection* connexio);
    dal::Connection* Connexio() const { return fConnexio; }
    // Table or statement source (writing one clears the other); closes the model.
    void SetNomTaula(const QString& nom);
    QString NomTaula() const { return fSQL.NomTaula; }
    // Writing the statement forgets the rows statement of SetFilesAmbComplements.
    void SetSQL(const QString& sql);
    QString SQL() const { return fSQL.SQL; }
    // The statement's rows alone and the joins that add columns to them (see
    // tZ72DBGridSQL::SQLFiles), after SetSQL; closes the model.
    void SetFilesAmbComplements(const QString& sqlFiles, const QString& complements, const QStringList& campsComplements);
    void SetCampsClau(const QStringList& camps);
    QStringList CampsClau() const { return fSQL.CampsClau; }
    // The bound field of every column; changes the column count.
    void SetCamps(const QStringList& camps);
    QStringList Camps() const { return fSQL.Camps; }
    void SetCamp(int columna, const QString& camp);

    // Open: rows are read from the server; closed: no rows.
    bool SetActive(bool actiu);
    bool Active() const { return fActiu; }

    void SetOrdre(const QList<tZ72DBGridOrdre>& ordre);
    const QList<tZ72DBGridOrdre>& Ordre() const { return fSQL.Ordre; }
    void SetFiltre(const tZ72DBGridFiltre& filtre);
    void SetFiltresAfegits(const QString& filtreAfegit, const QString& filtreAfegit2,
                           const QVariantMap& parametresAfegits = {});
    const tZ72DBGridSQL& ConstructorSQL() const { return fSQL; }

    // Reads again from the server, keeping the row count known (it is corrected as pages show).
    void Refresca();
    // Asks the exact row count of the server (once; cached until the source or filter change).
    int ComptaExacte();
    // The last rows without a count: while the count is not exact, the last page is read
    // backwards and the rows are numbered from the end, the rows known so far standing for the
    // count; it grows at the top as the view reaches it, and becomes exact with ComptaExacte.
    // Returns the last row (-1 when none).
    int VesAlFinal();
    bool NumeradesDesDelFinal() const { return fDesDelFinal; }
    bool CompteExacte() const { return fCompteExacte; }
    // True when the row exists, counting further while the count is not exact.
    bool HiHaFila(int fila);

    // Values of a row: its column values (null for calculated columns) and its key values.
    QVariantList ValorsFila(int fila);
    QVariantList ClauFila(int fila);
    QVariant Valor(int fila, int columna);
    // The row holding that key, -1 when none (or on error).
    int FilaDeClau(const QVariantList& clau);
    // Writes a value into a row: stored in the table at once for a table source with key fields
    // (unless posting is delayed), else kept in the page cache only. False on a server error.
    bool GravaValor(int fila, int columna, const QVariant& valor);
    bool PostRetardat = false;
    // First sort entries (field, direction, case) that an index on the source serves, as its
    // owner knows them: a page in such an order is bounded first by the value that entry has at
    // the page's end, read through the index, so the server sorts only the rows up to it. When
    // they name the whole order (the key fields after the sort's), the page is read along the
    // index in one statement.
    QList<tZ72DBGridOrdre> OrdresAmbIndex;

    // Statements sent to the server since the last reset (for diagnostics and tests).
    int ConsultesExecutades = 0;
    int ComptesExecutats = 0;
    const dal::DbError& LastError() const { return fError; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The caption a column header shows.
    void SetTitol(int columna, const QString& titol);
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // Rows numbered from the end: n rows came (or, negative, went) above the ones there were.
    void FilesAlPrincipi(int n);

private:
    struct Pagina {
        QList<QVariantList> Files;  // fetched fields, in CampsSeleccionats order
        quint64 Us = 0;
    };
    // While it lives, the model's reads share one transaction (see the .cpp); scopes nest.
    class AbastLectura;
    friend class AbastLectura;
    void reinicia();
    // Tells the views the rows added or removed since the count was parAbans.
    void AnunciaCanviFiles(int parAbans);
    bool compta(int limit);
    // The server's count, limited to limit rows when positive; false on an error.
    bool compteServidor(int limit, int& n);
    // Rows numbered from the end: the count grows (or becomes exact) by rows added at the top.
    void creixAlPrincipi(int limit);
    // The page and the place in it of a row, in the numbering in use.
    int paginaDeFila(int fila, int& dins) const;
    bool llegeixPrimeraPagina();
    // Whether the first sort entry is case-free and an index on the table serves it (Firebird).
    bool ordreAmbIndexSenseMajuscules();
    // Whether the first sort entry is one of OrdresAmbIndex or served as above.
    bool ordreAmbIndex();
    // The bound of a page ending at row k (see tZ72DBGridSQL::ValorLimit); invalid when none is
    // needed. False on a server error.
    bool valorLimit(int k, QVariant& limit, bool& ambNuls);
    bool llegeixTipus();
    void prenTipus(const dal::Query& q);
    const Pagina* pagina(int numPagina) const;
    const Pagina* paginaDesDelFinal(int numPagina) const;
    const Pagina* desaPagina(int numPagina, Pagina& p) const;
    QVariant valorCamp(int fila, const QString& camp) const;
    int indexCamp(const QString& camp) const;

    dal::Connection* fConnexio = nullptr;
    // The transaction the reads of the current scope run in; nullptr: the connection's default.
    mutable dal::Transaction* fLectura = nullptr;
    tZ72DBGridSQL fSQL;
    QStringList fCampsSeleccionats;
    QStringList fTitols;
    bool fActiu = false;
    int fFiles = 0;
    bool fCompteExacte = false;
    bool fDesDelFinal = false;  // rows numbered from the end (see VesAlFinal)
    bool fTipusConeguts = false;
    QHash<QString, bool> fIndexSenseMajuscules;  // "TABLE.FIELD" -> served by an index
    mutable QHash<int, Pagina> fPagines;
    mutable quint64 fUs = 0;
    mutable dal::DbError fError;
    mutable bool fCorreccioPendent = false;
    mutable bool fCreixementPendent = false;
};
