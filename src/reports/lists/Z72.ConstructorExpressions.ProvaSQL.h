#pragma once
// The test run of one SELECT written in the expression builder: checked to be one read-only statement,
// run in a read-only transaction, read one page of a hundred rows at a time from an open query (a
// forward-only cursor, never run again for the next page: a page of rows tied in its ORDER BY cannot
// repeat or miss one); and the position in the text of an error that the server reports by line and
// column.
//
// A server makes the rows of a result ahead of its reader: MariaDB as fast as its thread can until the
// network's buffers are full, Firebird a batch of rows at a time. For a long result the server's thread
// keeps running, and on a busy machine the program waits behind it for its first rows (several
// milliseconds, against a few tenths for the same rows of a bounded statement). So behind a server (not
// on embedded Firebird, which makes each row as it is fetched) the statement runs first bounded to the
// first pages (FilesPrimeraLectura rows, by the engine's LIMIT or ROWS after its text; a text that does
// not take one runs as it is), on MariaDB in a transaction of one snapshot. Only a reader who goes past
// those pages gets the statement run whole, once, in the same transaction; its rows that the bounded run
// already gave are passed over, each once (the bounded run holds the first rows of the order, ties at
// its end taken in any order), so that every row of the result is still shown exactly once and in the
// statement's order.
#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>

namespace dal {
class Connection;
class Query;
class Transaction;
}  // namespace dal
class tZ72DadesDeThread;

// The character position (from 1) of the error in parSQL that the server's message locates by "line N"
// and "column M"; 0 when it does not give both above 0. A line ends at CR (with its LF) or at a lone LF.
int PosicioErrorSQL(const QString& parSQL, const QString& parMissatgeError);

// The statement alone when the text holds exactly one SELECT (or WITH) statement, a final ";" and
// comments allowed; empty otherwise, with the reason in parMotiu.
QString SentenciaUnicaSelect(const QString& parSQL, QString* parMotiu = nullptr);

class tZ72ConsultaProvaSQL {
public:
    static constexpr int FilesPerPagina = 100;
    // Rows of the bounded first run: ten pages, and one more row to tell whether more follow.
    static constexpr int FilesPrimeraLectura = 10 * FilesPerPagina + 1;

    explicit tZ72ConsultaProvaSQL(dal::Connection& parConnexio);
    ~tZ72ConsultaProvaSQL();
    tZ72ConsultaProvaSQL(const tZ72ConsultaProvaSQL&) = delete;
    tZ72ConsultaProvaSQL& operator=(const tZ72ConsultaProvaSQL&) = delete;

    // Runs the statement (already adapted to the engine) in a read-only transaction. False with the
    // server's or our own message when it cannot.
    bool Obre(const QString& parSQL, QString& parError);
    void Tanca();
    bool Oberta() const;

    // The field names, in order (the column titles).
    const QStringList& Titols() const { return fTitols; }
    // The page shown (from 1; 0 before the first).
    int PaginaResultat() const { return fPagina; }
    // The next or the previous page: each row the text of each field; at most a hundred rows.
    QList<QStringList> PaginaSeguent();
    QList<QStringList> PaginaAnterior();
    bool PotSeguent() const;
    bool PotAnterior() const { return fPagina > 1; }
    // The server's message when reading the rows of the last page failed (the rows before it are
    // kept and shown; no later page is read); empty when every row came.
    const QString& ErrorLectura() const { return fErrorLectura; }
    // Rows taken from the open query so far: those of the pages shown, never one beyond them.
    qsizetype FilesLlegides() const { return fFiles.size(); }

private:
    QList<QStringList> Pagina(int parPagina);
    bool LlegeixFins(qsizetype parFiles);
    bool ObreQuery(const QString& parSQL);
    QStringList FilaActual() const;
    // Moves the open query on to the next row not shown yet; false (with fErrorLectura) when the
    // server failed.
    bool SeguentFila();
    bool ObreSencera();
    bool SaltaJaMostrades();
    dal::Connection& fConnexio;
    std::unique_ptr<dal::Transaction> fTransaccio;
    std::unique_ptr<dal::Query> fQuery;
    QString fSentencia;         // the statement as the user wrote it
    bool fLimitada = false;     // the open query is the bounded first run
    QHash<QStringList, int> fJaMostrades;  // rows of the bounded run the whole run has not passed yet
    qsizetype fNumJaMostrades = 0;
    QStringList fTitols;
    QList<QStringList> fFiles;  // the rows read so far
    QString fErrorLectura;
    bool fFinal = true;
    int fPagina = 0;
};
