/*
 * Keeps the rows of one table in memory as an editable dataset: reads them with a SELECT, moves
 * through them and writes single rows back by key. Opening finds the key names, reads the rows and
 * then turns key names into column numbers, and that order matters. Edit and Append fill fBuffer,
 * SetFieldByName changes it and marks fModificats, and Post sends it to the engine before fFiles
 * is touched. Navigation posts a record being typed before it moves. Failures of a post are
 * translated into a bdErr_ code and, where the message names one, a column.
 */
#include "Z72.Core.Taula.h"

#include "Z72.Core.Dictionary.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include <optional>

namespace {

const QString kRegistreCanviat = QStringLiteral("record has been changed/deleted by another user");

// Engine codes of the failures a post tells apart.
constexpr qint64 kFbUniqueKey = 335544665;     // violation of PRIMARY or UNIQUE KEY constraint
constexpr qint64 kFbNoDup = 335544349;         // attempt to store duplicate value in unique index
constexpr qint64 kFbForeignKey = 335544466;    // violation of FOREIGN KEY constraint
constexpr qint64 kFbNotValid = 335544347;      // validation error for column (NOT NULL among others)
constexpr qint64 kMyDupEntry = 1062;
constexpr qint64 kMyDupEntryKey = 1586;
constexpr qint64 kMyRowIsReferenced = 1451;
constexpr qint64 kMyNoReferencedRow = 1452;
constexpr qint64 kMyRowIsReferencedOld = 1217;
constexpr qint64 kMyNoReferencedRowOld = 1216;
constexpr qint64 kMyBadNull = 1048;            // Column 'X' cannot be null
constexpr qint64 kMyNoDefault = 1364;          // Field 'X' doesn't have a default value

// On MySQL the SQLSTATE 23000 covers integrity failures in general, foreign keys and missing
// values included, so it counts as a duplicate only together with the words "Duplicate entry". Any
// other engine gives false.
bool EsClauRepetida(const dal::DbError& e, dal::Engine engine)
{
    if (engine == dal::Engine::Firebird)
        return e.hasCode(kFbUniqueKey) || e.hasCode(kFbNoDup);
    if (engine == dal::Engine::MySQL)
        return e.engineCode == kMyDupEntry || e.engineCode == kMyDupEntryKey ||
               (e.sqlState == QLatin1String("23000") && e.message.contains(QLatin1String("Duplicate entry")));
    return false;
}

// The MySQL codes cover both sides of a key: a parent row still in use (1451, 1217) and a child
// that names a missing parent (1452, 1216).
bool EsClauForana(const dal::DbError& e, dal::Engine engine)
{
    if (engine == dal::Engine::Firebird)
        return e.hasCode(kFbForeignKey);
    if (engine == dal::Engine::MySQL)
        return e.engineCode == kMyRowIsReferenced || e.engineCode == kMyNoReferencedRow ||
               e.engineCode == kMyRowIsReferencedOld || e.engineCode == kMyNoReferencedRowOld;
    return false;
}

// The column an engine names when a required value is missing; empty when the failure is not that.
QString CampNulEngine(const dal::DbError& e, dal::Engine engine)
{
    if (engine == dal::Engine::Firebird && e.hasCode(kFbNotValid) && e.message.contains(QLatin1String("*** null ***"))) {
        // Firebird 3: validation error for column "T"."C", value "*** null ***"; older: column C, value ...
        static const QRegularExpression re(QStringLiteral("validation error for column (.*?), value"));
        const QRegularExpressionMatch m = re.match(e.message);
        if (!m.hasMatch())
            return QString();
        QString columna = m.captured(1);
        // For "CLIENTS"."NOM" the separator "." is found at position 8; the text from position 10
        // is "NOM", and without its quotes NOM. The older form with a bare column name has no
        // separator and passes through unchanged.
        const int punt = columna.lastIndexOf(QLatin1String("\".\""));
        if (punt >= 0)
            columna = columna.mid(punt + 2);
        columna.remove(u'"');
        return columna.trimmed();
    }
    if (engine == dal::Engine::MySQL && (e.engineCode == kMyBadNull || e.engineCode == kMyNoDefault)) {
        // Takes the text between the first two apostrophes: Column 'NOM' cannot be null gives NOM.
        // Without a closing apostrophe the result is empty, which the caller reads as some other
        // failure.
        const int inici = e.message.indexOf(u'\'');
        const int fi = inici < 0 ? -1 : e.message.indexOf(u'\'', inici + 1);
        return fi < 0 ? QString() : e.message.mid(inici + 1, fi - inici - 1).trimmed();
    }
    return QString();
}

// Firebird names a foreign key "FOREIGN_KEY_" + table + "_" + fields: the fields of the one in the message.
QString CampForeignKeyFirebird(const QString& missatge, const QString& nomTaula)
{
    const int pos = missatge.indexOf(QLatin1String("FOREIGN_KEY_"));
    if (pos < 0)
        return QString();
    // 12 is the length of "FOREIGN_KEY_". For table LINIES, FOREIGN_KEY_LINIES_ARTICLE gives
    // ARTICLE, and a key over two fields gives both joined, such as SERIE_NUMERO. If the
    // constraint belongs to another table, that table's name stays in the result.
    int inici = pos + 12;
    if (missatge.mid(inici, nomTaula.size()).compare(nomTaula, Qt::CaseInsensitive) == 0)
        inici += int(nomTaula.size());
    if (inici < missatge.size() && missatge.at(inici) == u'_')
        ++inici;
    int fi = missatge.indexOf(u'"', inici);
    if (fi < 0)
        fi = int(missatge.size());
    return missatge.mid(inici, fi - inici).trimmed();
}

// MySQL: the first back-quoted name after "FOREIGN KEY ".
QString CampForeignKeyMySQL(const QString& missatge)
{
    const int pos = missatge.indexOf(QLatin1String("FOREIGN KEY "));
    if (pos < 0)
        return QString();
    // FOREIGN KEY (`PAIS`) REFERENCES ... gives PAIS. For a key over several columns this is the
    // first of them.
    const int inici = missatge.indexOf(u'`', pos + 12);
    const int fi = inici < 0 ? -1 : missatge.indexOf(u'`', inici + 1);
    if (fi < 0)
        return QString();
    return missatge.mid(inici + 1, fi - inici - 1).trimmed();
}

// Three forms count as null: a null QVariant, an invalid one, and whatever EsVariantNull
// recognises. PerLligar turns them into one plain QVariant before a value is bound.
bool EsNul(const QVariant& v)
{
    return v.isNull() || !v.isValid() || EsVariantNull(v);
}

QVariant PerLligar(const QVariant& v)
{
    return EsNul(v) ? QVariant() : v;
}

// Goes by the type held, not by the look of the value: the text "12" is no number here and is left
// to the text comparison in ValorsIguals.
bool EsNumero(const QVariant& v, double& numero)
{
    if (v.metaType() == QMetaType::fromType<Money>()) {
        numero = v.value<Money>().toDouble();
        return true;
    }
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        numero = v.toDouble();
        return true;
    default:
        return false;
    }
}

// Whether two field values are the same for a search: numbers by value, texts without the
// trailing blanks of CHAR columns, nulls only equal to nulls.
// A whole number or Money as an exact count of Money units; nothing for other values.
std::optional<__int128> ValorExacte(const QVariant& v)
{
    // Whole numbers are scaled to Money units so that the two kinds can be compared: 3 becomes 3 *
    // Money::Scale, the same count as a Money of 3. The 128-bit product has room for the largest
    // 64-bit key. Floating values give nothing and are compared as doubles by the caller.
    if (v.metaType() == QMetaType::fromType<Money>())
        return __int128(v.value<Money>().units());
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return __int128(v.toLongLong()) * Money::Scale;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return __int128(v.toULongLong()) * Money::Scale;
    default:
        return std::nullopt;
    }
}

// Goes from the strictest comparison to the loosest: nulls, exact units, doubles, text, and last
// QVariant's own equality. When one side is text the other is turned into text, so "12  " equals
// 12. Blanks are dropped at the end only; leading ones and letter case still count. Locate,
// BuscaFila and LlegeixVei all recognise rows through this function.
bool ValorsIguals(const QVariant& a, const QVariant& b)
{
    if (EsNul(a) || EsNul(b))
        return EsNul(a) && EsNul(b);
    // Keys beyond 2^53 and Money amounts are compared exactly, never through a double.
    const std::optional<__int128> ea = ValorExacte(a), eb = ValorExacte(b);
    if (ea && eb)
        return *ea == *eb;
    double na = 0, nb = 0;
    if (EsNumero(a, na) && EsNumero(b, nb))
        return na == nb;
    if (a.metaType().id() == QMetaType::QString || b.metaType().id() == QMetaType::QString) {
        QString ta = a.toString(), tb = b.toString();
        while (ta.endsWith(u' '))
            ta.chop(1);
        while (tb.endsWith(u' '))
            tb.chop(1);
        return ta == tb;
    }
    return a == b;
}

bool EsIdentificador(const QString& nom)
{
    // Table and column names cannot be bound as parameters and go into the SQL text as they are,
    // so this pattern is what keeps anything but a plain name out. \z is the true end of the text,
    // where $ would also accept a line break after the name.
    static const QRegularExpression re(QStringLiteral("\\A[A-Za-z_][A-Za-z0-9_$]*\\z"));
    return re.match(nom).hasMatch();
}

}  // namespace

// The first check that matches decides. A repeated key carries no column, while a foreign key or a
// missing value carries the one taken from the message. The engine's own message is kept in every
// case.
tZ72TaulaExcepcio TraduixErrorBDPost(const dal::DbError& parError, dal::Engine parEngine, const QString& parNomTaula)
{
    const QString& missatge = parError.message;
    if (EsClauRepetida(parError, parEngine))
        return tZ72TaulaExcepcio(missatge, QString(), bdErr_ClaveRepetida);
    if (parEngine == dal::Engine::Firebird && EsClauForana(parError, parEngine))
        return tZ72TaulaExcepcio(missatge, CampForeignKeyFirebird(missatge, parNomTaula),
                                 bdErr_ClaveForaneaNoExistente);
    const QString campNul = CampNulEngine(parError, parEngine);
    if (!campNul.isEmpty())
        return tZ72TaulaExcepcio(missatge, campNul, bdErr_CampoNotNULL);
    // MariaDB reports foreign keys as a plain failure: the message tells.
    if (parEngine == dal::Engine::MySQL &&
        (EsClauForana(parError, parEngine) || parError.kind == dal::ErrorKind::Other)) {
        // ErrorKind::Other is broad, so the failure counts as a foreign key only if a column can
        // be read from the message; otherwise it ends as bdErr_Otro.
        const QString camp = CampForeignKeyMySQL(missatge);
        if (!camp.isEmpty())
            return tZ72TaulaExcepcio(missatge, camp, bdErr_ClaveForaneaNoExistente);
    }
    return tZ72TaulaExcepcio(missatge, QString(), bdErr_Otro);
}

// Recognises the texts that ComprovaCampsObligatoris and PostBase raise, so their wording and
// these tests must change together. In "Field 'NOM' must have a value" the name starts at 7 and
// the closing apostrophe is at 10, so mid(7, 3) gives NOM.
tZ72TaulaExcepcio TraduixErrorDatasetPost(const QString& parMessage)
{
    if (parMessage.startsWith(QLatin1String("Field")) && parMessage.endsWith(QLatin1String("must have a value"))) {
        const int fi = parMessage.indexOf(u'\'', 7);
        return tZ72TaulaExcepcio(parMessage, parMessage.mid(7, fi < 0 ? -1 : fi - 7), bdErr_CampoNotNULL);
    }
    if (parMessage.contains(kRegistreCanviat))
        return tZ72TaulaExcepcio(parMessage, QString(), bdErr_NingunRegistroActualizado);
    return tZ72TaulaExcepcio(parMessage, QString(), bdErr_Otro);
}

tZ72Taula::tZ72Taula(dal::Connection& parConnexio, const tZ72DefTaula* parDefTaula)
    : fConnexio(parConnexio), fDefTaula(parDefTaula)
{
    if (fDefTaula)
        TableName = fDefTaula->Nom;
}

tZ72Taula::~tZ72Taula() = default;

// With the mode on, Next and Prior ask the engine for the neighbouring row instead of trusting the
// rows in memory. Turning it off sets fixed reading options (Automatic, 50, -1), not the ones held
// before it was turned on.
void tZ72Taula::ModeRelecturaRegAReg(bool parModeRegAReg)
{
    fModeRegAReg = parModeRegAReg;
    if (parModeRegAReg) {
        fOpcionsLectura.TipusCursor = tZ72OpcionsLectura::Dinamic;
        fOpcionsLectura.FinestraParanoica = true;
        fOpcionsLectura.RowsetSize = 1;
        fOpcionsLectura.RecsMax = fOpcionsLectura.RowsetSize;
    } else {
        fOpcionsLectura.TipusCursor = tZ72OpcionsLectura::Automatic;
        fOpcionsLectura.FinestraParanoica = false;
        fOpcionsLectura.RowsetSize = 50;
        fOpcionsLectura.RecsMax = -1;
    }
}

bool tZ72Taula::AssignaParametresCondicio(dal::Query& parQuery, const QString& parCondicio) const
{
    for (auto it = Q8CustomParams.constBegin(); it != Q8CustomParams.constEnd(); ++it) {
        // Binds a parameter only if the condition names it. The \b stops a short name from
        // matching the start of a longer one: with "PAIS = :IDPAIS" the parameter ID is skipped
        // and IDPAIS is bound. escape keeps special characters in a name literal.
        const QRegularExpression nom(QStringLiteral(":%1\\b").arg(QRegularExpression::escape(it.key())));
        if (parCondicio.contains(nom) && !parQuery.SetParam(it.key(), it.value()))
            return false;
    }
    return true;
}

// LlegeixFiles and LlegeixVei both take the condition from here, so the whole read and the one-row
// read filter alike.
QString tZ72Taula::DonaCustomWhere() const
{
    return Q8CustomWhere;
}

void tZ72Taula::Open()
{
    if (Active())
        return;
    OpenCursor();
}

void tZ72Taula::OpenCursor()
{
    if (!EsIdentificador(TableName))
        throw tZ72TaulaErrorDataset(QStringLiteral("Invalid table name '%1'").arg(TableName));
    // The key names must be known before the read, because they complete its ORDER BY; their
    // column numbers can be found only after it, when fCamps is filled. fEstat changes last, so a
    // failed read leaves the dataset closed.
    DeterminaClau();
    LlegeixFiles();
    AssignaIndexClau();
    fEstat = dsBrowse;
    fFila = fFiles.isEmpty() ? -1 : 0;
    fBof = true;
    fEof = fFiles.isEmpty();
    // In this mode the connection's open transaction is rolled back once the rows are in memory,
    // so a caller must not have uncommitted work in it when opening.
    if (fModeRegAReg && fConnexio.InTransaction())
        fConnexio.Rollback();
}

void tZ72Taula::LlegeixFiles()
{
    for (const QString& nom : CampsOrdre)
        if (!EsIdentificador(nom))
            throw tZ72TaulaErrorDataset(QStringLiteral("Invalid order field '%1'").arg(nom));
    QString sql = QStringLiteral("SELECT * FROM ") + TableName;
    const QString condicio = DonaCustomWhere().trimmed();
    if (!condicio.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicio;
    // Rows in the dataset's order and then by key, as a live window reads them.
    QStringList ordre;
    // Ordering by PAIS with key ID gives ORDER BY PAIS, ID. The key at the end settles the order
    // of rows with equal ordering values, which LlegeixVei needs to step through them one by one.
    // A column in both lists is written once.
    for (const QStringList& noms : {CampsOrdre, fCampsClau})
        for (const QString& nom : noms)
            if (!ordre.contains(nom, Qt::CaseInsensitive))
                ordre.append(nom);
    if (!ordre.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordre.join(QStringLiteral(", "));
    dal::Query q(fConnexio, sql);
    bool ok = true;
    if (!condicio.isEmpty())
        ok = AssignaParametresCondicio(q, condicio);
    if (!ok || !q.Open())
        throw tZ72TaulaErrorBD(q.LastError());
    QList<dal::FieldInfo> camps;
    for (int i = 0; i < q.FieldCount(); ++i)
        camps.append(q.Field(i));
    QList<QVariantList> files;
    while (!q.Eof()) {
        files.append(q.Row());
        // Next answers false both at the end and on an error; Eof tells the two apart, so a read
        // cut short raises instead of passing for a complete one.
        if (!q.Next() && !q.Eof())
            throw tZ72TaulaErrorBD(q.LastError());
    }
    q.Close();
    // The members are replaced only here, after the whole read has succeeded; an error above
    // leaves the former rows and columns as they were.
    fCamps = camps;
    fFiles = files;
    AssignaIndexOrdre();
}

// Builds fCampsOrdre and fIndexOrdre side by side: the name as the engine spells it and its column
// number, at the same position. A repeated name is taken once. It runs after every whole read,
// since the column numbers come from fCamps.
void tZ72Taula::AssignaIndexOrdre()
{
    fCampsOrdre.clear();
    fIndexOrdre.clear();
    for (const QString& nom : CampsOrdre) {
        const int index = FieldIndex(nom);
        if (index >= 0 && !fIndexOrdre.contains(index)) {
            fCampsOrdre.append(fCamps.at(index).name);
            fIndexOrdre.append(index);
        }
    }
}

// The columns that place a row: the ordering ones, then the key columns not among them.
// IndexPosicio gives the matching column numbers in the same sequence, and LlegeixVei pairs the
// two lists by position, so a change to one must be made to the other.
QStringList tZ72Taula::CampsPosicio() const
{
    QStringList camps = fCampsOrdre;
    for (int k = 0; k < fIndexClau.size(); ++k)
        if (!fIndexOrdre.contains(fIndexClau.at(k)))
            camps.append(fCampsClau.at(k));
    return camps;
}

QList<int> tZ72Taula::IndexPosicio() const
{
    QList<int> index = fIndexOrdre;
    for (int i : fIndexClau)
        if (!index.contains(i))
            index.append(i);
    return index;
}

// Takes the key from the dictionary definition when there is one and otherwise from the engine's
// catalogue. If the catalogue query does not open, the key stays empty without an error and
// AssignaIndexClau falls back to the first column.
void tZ72Taula::DeterminaClau()
{
    QStringList clau;
    if (fDefTaula) {
        for (int i = 0; i < fDefTaula->DefCamps.Count(); ++i) {
            const tZ72DefinicioCamp* camp = fDefTaula->DefCamps.Items(i);
            if (camp && (camp->Constraints == tcPrimarykey || camp->Constraints == tcPrimaryKeyGenerator))
                clau.append(camp->NomCamp);
        }
    } else if (fConnexio.engine() == dal::Engine::Firebird || fConnexio.engine() == dal::Engine::MySQL) {
        const bool firebird = fConnexio.engine() == dal::Engine::Firebird;
        dal::Query q(fConnexio,
                     firebird ? QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C "
                                               "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                                               "WHERE C.RDB$RELATION_NAME = :T AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                                               "ORDER BY S.RDB$FIELD_POSITION")
                              : QStringLiteral("SELECT COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE "
                                               "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = :T "
                                               "AND CONSTRAINT_NAME = 'PRIMARY' ORDER BY ORDINAL_POSITION"));
        // Firebird stores unquoted names in capitals, so the catalogue must be searched with the
        // name in capitals; for MySQL the name goes as written.
        q.SetParam(QStringLiteral("T"), firebird ? TableName.toUpper() : TableName);
        if (q.Open())
            for (; !q.Eof(); q.Next())
                clau.append(q.Value(0).toString().trimmed());
        q.Close();
    }
    fCampsClau.clear();
    for (const QString& nom : clau)
        if (EsIdentificador(nom))
            fCampsClau.append(nom);
}

// Pairs the key names with their column numbers, dropping names the result does not have. Without
// a key the first column stands in for it and fClauUnica stays false, which keeps LlegeixVei from
// treating that column as the name of a single row.
void tZ72Taula::AssignaIndexClau()
{
    const QStringList clau = fCampsClau;
    fCampsClau.clear();
    fIndexClau.clear();
    for (const QString& nom : clau) {
        const int index = FieldIndex(nom);
        if (index >= 0) {
            fCampsClau.append(fCamps.at(index).name);
            fIndexClau.append(index);
        }
    }
    fClauUnica = !fIndexClau.isEmpty();
    if (fIndexClau.isEmpty() && !fCamps.isEmpty()) {
        fCampsClau.append(fCamps.first().name);
        fIndexClau.append(0);
    }
}

// A record being typed is dropped here, not posted.
void tZ72Taula::Close()
{
    fEstat = dsInactive;
    fFiles.clear();
    fCamps.clear();
    fBuffer.clear();
    fModificats.clear();
    fFila = -1;
    fEof = fBof = true;
    fCampsOrdre.clear();
    fIndexOrdre.clear();
}

void tZ72Taula::Refresh()
{
    ComprovaNavegacio("Refresh");
    // The key is saved before LlegeixFiles replaces the rows, as it is the only way to find the
    // same record among the new ones.
    const QVariantList clau = fFila >= 0 ? ValorsClau(fFiles.at(fFila)) : QVariantList();
    const int filaAnterior = fFila;
    LlegeixFiles();
    int fila = clau.isEmpty() ? -1 : BuscaFila(clau);
    // When the record is gone, the position is kept as near as possible: from index 4 with 3 rows
    // left it moves to qBound(0, 4, 2) = 2. Having had no current row (-1) gives the first one.
    if (fila < 0 && !fFiles.isEmpty())
        fila = qBound(0, filaAnterior, int(fFiles.size()) - 1);
    fFila = fFiles.isEmpty() ? -1 : fila;
    fEof = fBof = fFiles.isEmpty();
}

// If Post raises, the caller's move does not take place and fFila still points to the row it had.
void tZ72Taula::ComprovaNavegacio(const char* parOperacio)
{
    if (fEstat == dsInactive)
        throw tZ72TaulaErrorDataset(QStringLiteral("La tabla %1 no está abierta (%2).").arg(TableName, QLatin1String(parOperacio)));
    // Leaving a record posts what was typed in it, as moving in a grid does.
    if (fEstat == dsEdit || fEstat == dsInsert)
        Post();
}

void tZ72Taula::First()
{
    ComprovaNavegacio("First");
    fFila = fFiles.isEmpty() ? -1 : 0;
    fBof = true;
    fEof = fFiles.isEmpty();
}

void tZ72Taula::Last()
{
    ComprovaNavegacio("Last");
    // On an empty table this gives -1, the value that means no current row.
    fFila = int(fFiles.size()) - 1;
    fEof = true;
    fBof = fFiles.isEmpty();
}

void tZ72Taula::Next()
{
    ComprovaNavegacio("Next");
    // LlegeixVei has already moved, or marked the end, when it answers true. When it cannot place
    // the row, everything is read again and the step is taken in the fresh rows.
    if (fModeRegAReg && LlegeixVei(true))
        return;
    if (fModeRegAReg)
        Refresh();
    fBof = false;
    // Going past the last row leaves fFila on it and only raises fEof, so a loop must test the end
    // after each Next. Prior does the same with fBof at the first row.
    if (fFila + 1 < fFiles.size())
        ++fFila;
    else
        fEof = true;
}

void tZ72Taula::Prior()
{
    ComprovaNavegacio("Prior");
    if (fModeRegAReg && LlegeixVei(false))
        return;
    if (fModeRegAReg)
        Refresh();
    fEof = false;
    if (fFila > 0)
        --fFila;
    else
        fBof = true;
}

// Finds the neighbour of the current row with a one-row query and mends fFiles around it. True
// means the step is finished, also when there was nothing beyond. False leaves the position
// untouched and tells Next or Prior to read everything again; errors of the query are raised.
bool tZ72Taula::LlegeixVei(bool parEndavant)
{
    // Only a real key names one row; a table ordered by its first column is read whole.
    if (!fClauUnica || fFila < 0 || fFila >= fFiles.size() || fIndexClau.size() != fCampsClau.size())
        return false;
    // The row is placed by its ordering values and then its key; a null among them cannot be
    // compared, so the rows are read whole.
    const QStringList camps = CampsPosicio();
    const QList<int> index = IndexPosicio();
    QVariantList valors;
    for (int i : index)
        valors.append(fFiles.at(fFila).at(i));
    for (const QVariant& v : valors)
        if (EsNul(v))
            return false;
    // The row just after (before) the current one: (c1 > v1) OR (c1 = v1 AND c2 > v2) ... Both
    // engines sort nulls first in ascending order, so going back a null ordering value is before
    // every value.
    const QString op = parEndavant ? QStringLiteral(" > :V%1") : QStringLiteral(" < :V%1");
    QStringList alternatives;
    QVariantMap params;
    for (int k = 0; k < index.size(); ++k) {
        // With ordering column PAIS, key ID and the current row at ES, 7, going forward gives
        // (PAIS > :V0) OR (PAIS = :V0 AND ID > :V1), with V0 = ES and V1 = 7. Both ES, 8 and FR, 1
        // lie beyond; ES, 3 does not.
        QStringList parts;
        for (int j = 0; j < k; ++j)
            parts.append(camps.at(j) + QStringLiteral(" = :V%1").arg(j));
        // Positions from fIndexOrdre.size() on hold key columns and get the plain comparison. The
        // inner parentheses are needed because the OR is joined to the equalities before it with
        // AND.
        if (!parEndavant && k < fIndexOrdre.size())
            parts.append(QLatin1Char('(') + camps.at(k) + op.arg(k) + QStringLiteral(" OR ") + camps.at(k) +
                         QStringLiteral(" IS NULL)"));
        else
            parts.append(camps.at(k) + op.arg(k));
        alternatives.append(QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')'));
        params.insert(QStringLiteral("V%1").arg(k), valors.at(k));
    }
    // The outer parentheses, like those put round the custom condition, keep the ORs inside from
    // taking in rows that fail the other half.
    QString sql = QStringLiteral("SELECT * FROM ") + TableName + QStringLiteral(" WHERE (") +
                  alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    const QString condicio = DonaCustomWhere().trimmed();
    if (!condicio.isEmpty())
        sql += QStringLiteral(" AND (") + condicio + QLatin1Char(')');
    // Going back reverses every column, so the first row returned is the nearest one before the
    // current row and not the first of the table.
    QStringList ordre;
    for (const QString& c : camps)
        ordre.append(c + (parEndavant ? QStringLiteral(" ASC") : QStringLiteral(" DESC")));
    sql += QStringLiteral(" ORDER BY ") + ordre.join(QStringLiteral(", ")) + QStringLiteral(" {LIMIT(1)}");
    dal::Query q(fConnexio, sql);
    // The names V0, V1 and so on are taken by this query; a custom parameter must not use them, as
    // both kinds are bound to the same statement.
    bool ok = q.Prepare();
    for (auto it = params.constBegin(); ok && it != params.constEnd(); ++it)
        ok = q.SetParam(it.key(), it.value());
    if (ok && !condicio.isEmpty())
        ok = AssignaParametresCondicio(q, condicio);
    if (!ok || !q.Open())
        throw tZ72TaulaErrorBD(q.LastError());
    // A table whose columns changed since it was opened is read whole again.
    if (q.FieldCount() != fCamps.size())
        return false;
    if (q.Eof()) {
        // Nothing beyond: rows kept past the current one were deleted elsewhere.
        if (parEndavant) {
            fFiles.erase(fFiles.begin() + fFila + 1, fFiles.end());
            fEof = true;
            fBof = false;
        } else {
            // Going back from index 3 with nothing before it in the table, the three rows kept
            // ahead are erased and the current one becomes index 0.
            fFiles.erase(fFiles.begin(), fFiles.begin() + fFila);
            fFila = 0;
            fBof = true;
            fEof = false;
        }
        return true;
    }
    const QVariantList fila = q.Row();
    q.Close();
    const QVariantList clauNova = ValorsClau(fila);
    // Compares the key alone, so a row whose other values were changed elsewhere is still
    // recognised and takes its new values.
    auto mateixaClau = [this, &clauNova](int f) {
        const QVariantList c = ValorsClau(fFiles.at(f));
        for (int k = 0; k < c.size(); ++k)
            if (!ValorsIguals(c.at(k), clauNova.at(k)))
                return false;
        return true;
    };
    // The row kept for that key takes the values read; rows kept between the two were deleted
    // elsewhere; a row not kept yet was added elsewhere and goes in beside the current one.
    if (parEndavant) {
        // With A B C D kept and the position on A: if the engine answers C, B is erased and C
        // takes the values read; if it answers X, which is not kept, the rows become A X B C D.
        // Either way the new position is index 1.
        int j = fFila + 1;
        while (j < fFiles.size() && !mateixaClau(j))
            ++j;
        if (j < fFiles.size()) {
            fFiles.erase(fFiles.begin() + fFila + 1, fFiles.begin() + j);
            fFiles[fFila + 1] = fila;
        } else {
            fFiles.insert(fFila + 1, fila);
        }
        ++fFila;
        fBof = false;
        fEof = false;
    } else {
        // The mirror case. With A B C kept and the position on C, an answer of A erases B and
        // moves to A's index. A row not kept goes in at fFila itself, which pushes the old current
        // row one place on and makes the new one current.
        int j = fFila - 1;
        while (j >= 0 && !mateixaClau(j))
            --j;
        if (j >= 0) {
            fFiles.erase(fFiles.begin() + j + 1, fFiles.begin() + fFila);
            fFiles[j] = fila;
            fFila = j;
        } else {
            fFiles.insert(fFila, fila);
        }
        fEof = false;
        fBof = false;
    }
    return true;
}

// Counts from 1; with no current row it gives 0.
int tZ72Taula::RecNo() const
{
    return fFila + 1;
}

// Searches the rows in memory from the first one, whatever the current position, without asking
// the engine. Field names are separated by semicolons and pair with the values in order:
// "SERIE;NUMERO" needs two values. If nothing matches, the position stays where it was.
bool tZ72Taula::Locate(const QString& parCamps, const QVariantList& parValors)
{
    ComprovaNavegacio("Locate");
    const QStringList noms = parCamps.split(u';', Qt::SkipEmptyParts);
    QList<int> index;
    for (const QString& nom : noms) {
        const int i = FieldIndex(nom.trimmed());
        if (i < 0)
            throw tZ72TaulaErrorDataset(QStringLiteral("Field '%1' not found").arg(nom.trimmed()));
        index.append(i);
    }
    if (index.size() != parValors.size())
        throw tZ72TaulaErrorDataset(QStringLiteral("Locate: %1 fields and %2 values").arg(index.size()).arg(parValors.size()));
    for (int f = 0; f < fFiles.size(); ++f) {
        bool igual = true;
        for (int k = 0; k < index.size() && igual; ++k)
            igual = ValorsIguals(fFiles.at(f).at(index.at(k)), parValors.at(k));
        if (igual) {
            fFila = f;
            fEof = fBof = false;
            return true;
        }
    }
    return false;
}

void tZ72Taula::Edit()
{
    if (fEstat == dsEdit || fEstat == dsInsert)
        return;
    ComprovaNavegacio("Edit");
    if (fFila < 0)
        throw tZ72TaulaErrorDataset(QStringLiteral("Edit: no current record"));
    // The edit works on a copy. The row in fFiles keeps the values as read, which PostBase needs
    // to find the record and to notice changes made elsewhere.
    fBuffer = fFiles.at(fFila);
    fModificats = QList<bool>(fCamps.size(), false);
    fEstat = dsEdit;
}

void tZ72Taula::Append()
{
    if (fEstat == dsEdit || fEstat == dsInsert)
        Post();
    ComprovaNavegacio("Append");
    // The new record starts with every column null. fFila is not moved, so Cancel goes back to the
    // row that was current before.
    fBuffer = QVariantList(fCamps.size());
    fModificats = QList<bool>(fCamps.size(), false);
    fEstat = dsInsert;
}

void tZ72Taula::Cancel()
{
    if (fEstat != dsEdit && fEstat != dsInsert)
        return;
    fBuffer.clear();
    fModificats.clear();
    fEstat = dsBrowse;
}

QString tZ72Taula::FieldName(int parIndex) const
{
    return parIndex >= 0 && parIndex < fCamps.size() ? fCamps.at(parIndex).name : QString();
}

int tZ72Taula::FieldIndex(const QString& parNom) const
{
    for (int i = 0; i < fCamps.size(); ++i)
        if (fCamps.at(i).name.compare(parNom, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// While a record is being typed the values come from the buffer, otherwise from the current row.
// Without a current row the result is an invalid QVariant, but an unknown name raises.
QVariant tZ72Taula::FieldByName(const QString& parNom) const
{
    const int i = FieldIndex(parNom);
    if (i < 0)
        throw tZ72TaulaErrorDataset(QStringLiteral("Field '%1' not found").arg(parNom));
    if (fEstat == dsEdit || fEstat == dsInsert)
        return fBuffer.at(i);
    return fFila >= 0 ? fFiles.at(fFila).at(i) : QVariant();
}

void tZ72Taula::SetFieldByName(const QString& parNom, const QVariant& parValor)
{
    const int i = FieldIndex(parNom);
    if (i < 0)
        throw tZ72TaulaErrorDataset(QStringLiteral("Field '%1' not found").arg(parNom));
    if (fEstat != dsEdit && fEstat != dsInsert)
        throw tZ72TaulaErrorDataset(QStringLiteral("Dataset not in edit or insert mode"));
    // A null in the EsVariantNull form is stored as a plain QVariant. The column is marked as
    // changed even if the new value equals the old one, so the UPDATE will write it.
    fBuffer[i] = EsVariantNull(parValor) ? QVariant() : parValor;
    fModificats[i] = true;
}

// The values follow the order of fIndexClau. BuscaFila and CondicioClau pair them by position, so
// a key kept for later must come from here.
QVariantList tZ72Taula::ValorsClau(const QVariantList& parFila) const
{
    QVariantList valors;
    for (int i : fIndexClau)
        valors.append(parFila.at(i));
    return valors;
}

int tZ72Taula::BuscaFila(const QVariantList& parClau) const
{
    for (int f = 0; f < fFiles.size(); ++f) {
        const QVariantList clau = ValorsClau(fFiles.at(f));
        bool igual = true;
        for (int k = 0; k < clau.size() && igual; ++k)
            igual = ValorsIguals(clau.at(k), parClau.at(k));
        if (igual)
            return f;
    }
    return -1;
}

// A null key value needs IS NULL, because a comparison with = never holds for null. A key over two
// columns gives SERIE = :K0 AND NUMERO = :K1; the values are added to the caller's map, which may
// hold other parameters already.
QString tZ72Taula::CondicioClau(QVariantMap& parParams, const QVariantList& parClau) const
{
    QStringList condicions;
    for (int k = 0; k < fIndexClau.size(); ++k) {
        const QString nom = fCamps.at(fIndexClau.at(k)).name;
        if (EsNul(parClau.at(k))) {
            condicions.append(nom + QStringLiteral(" IS NULL"));
        } else {
            const QString param = QStringLiteral("K%1").arg(k);
            condicions.append(nom + QStringLiteral(" = :") + param);
            parParams.insert(param, parClau.at(k));
        }
    }
    return condicions.join(QStringLiteral(" AND "));
}

// The generator field of a table fills itself on insert; the dataset does not ask for it.
static bool EsCampGenerador(const tZ72DefTaula* def, const QString& nom)
{
    // Without a definition no column counts as a generator, so an insert must bring a value for
    // each column that is not nullable.
    if (!def)
        return false;
    const int i = def->DefCamps.IndexOf(nom);
    return i >= 0 && def->DefCamps.Items(i) && def->DefCamps.Items(i)->Constraints == tcPrimaryKeyGenerator;
}

// Stops at the first required column left empty, before anything is sent to the engine. The
// generator is excused on insert only; an edit that empties it is refused.
void tZ72Taula::ComprovaCampsObligatoris() const
{
    for (int i = 0; i < fCamps.size(); ++i) {
        const dal::FieldInfo& camp = fCamps.at(i);
        if (camp.nullable || !EsNul(fBuffer.at(i)))
            continue;
        if (fEstat == dsInsert && EsCampGenerador(fDefTaula, camp.name))
            continue;
        // TraduixErrorDatasetPost takes the column name out of this text; the beginning, the
        // apostrophes and the ending must stay as they are.
        throw tZ72TaulaErrorDataset(QStringLiteral("Field '%1' must have a value").arg(camp.name));
    }
}

// Writes the buffer with one INSERT or UPDATE and raises untranslated errors, which Post turns
// into the caller's kind. Until the engine accepts the statement, neither the rows nor the state
// change. In browse state there is nothing to write and it returns at once.
void tZ72Taula::PostBase()
{
    if (fEstat == dsInactive)
        throw tZ72TaulaErrorDataset(QStringLiteral("La tabla %1 no está abierta (Post).").arg(TableName));
    if (fEstat == dsBrowse)
        return;
    ComprovaCampsObligatoris();
    QVariantMap params;
    if (fEstat == dsInsert) {
        QStringList columnes, valors;
        for (int i = 0; i < fCamps.size(); ++i) {
            // An empty generator column is left out of the statement altogether, so that the
            // engine fills it; the other columns are sent even when null.
            if (EsNul(fBuffer.at(i)) && EsCampGenerador(fDefTaula, fCamps.at(i).name))
                continue;
            const QString param = QStringLiteral("P%1").arg(i);
            columnes.append(fCamps.at(i).name);
            valors.append(QLatin1Char(':') + param);
            params.insert(param, PerLligar(fBuffer.at(i)));
        }
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(TableName, columnes.join(QStringLiteral(", ")), valors.join(QStringLiteral(", ")));
        if (!fConnexio.ExecSQL(sql, params))
            throw tZ72TaulaErrorBD(fConnexio.LastError());
        // The new row joins the end of the rows kept, whatever CampsOrdre says, and takes its
        // ordered place at the next whole read.
        fFiles.append(fBuffer);
        fFila = int(fFiles.size()) - 1;
    } else {
        QStringList assignacions;
        for (int i = 0; i < fCamps.size(); ++i) {
            if (!fModificats.at(i))
                continue;
            const QString param = QStringLiteral("P%1").arg(i);
            assignacions.append(fCamps.at(i).name + QStringLiteral(" = :") + param);
            params.insert(param, PerLligar(fBuffer.at(i)));
        }
        // With no column set since Edit no statement is sent and the record simply returns to
        // browse.
        if (!assignacions.isEmpty()) {
            // Each column written must still hold the value it was read with: a change another
            // workstation made since then finds no row, and is never overwritten unseen.
            QString condicio = CondicioClau(params, ValorsClau(fFiles.at(fFila)));
            // The prefixes keep three sets of parameters apart in one statement: P for new values,
            // K for the key and O for the values read. The key comes from the row as read, so a
            // record whose key is being changed is still found under the old one.
            const QVariantList& llegida = fFiles.at(fFila);
            for (int i = 0; i < fCamps.size(); ++i) {
                // Floating columns are left out because a value sent back to the engine may not
                // compare equal to the one stored, and the UPDATE would then find no row.
                if (!fModificats.at(i) || fCamps.at(i).type == dal::FieldType::Float)
                    continue;
                if (EsNul(llegida.at(i))) {
                    condicio += QStringLiteral(" AND ") + fCamps.at(i).name + QStringLiteral(" IS NULL");
                } else {
                    const QString param = QStringLiteral("O%1").arg(i);
                    condicio += QStringLiteral(" AND ") + fCamps.at(i).name + QStringLiteral(" = :") + param;
                    params.insert(param, llegida.at(i));
                }
            }
            const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                    .arg(TableName, assignacions.join(QStringLiteral(", ")), condicio);
            if (!fConnexio.ExecSQL(sql, params))
                throw tZ72TaulaErrorBD(fConnexio.LastError());
            // The statement ran without error but met no row that still fits. The shared text
            // kRegistreCanviat lets TraduixErrorDatasetPost answer
            // bdErr_NingunRegistroActualizado.
            if (fConnexio.RowsAffected() == 0)
                throw tZ72TaulaErrorDataset(QStringLiteral("Update failed: the ") + kRegistreCanviat);
            fFiles[fFila] = fBuffer;
        }
    }
    fBuffer.clear();
    fModificats.clear();
    fEstat = dsBrowse;
    fEof = fBof = false;
}

// Runs PostBase and gives its failures one type, tZ72TaulaExcepcio. For an engine or dataset error
// the edit is cancelled first, so the typed values are gone and the dataset is back in browse when
// the caller gets the exception. In the last two cases the buffer stays as it was.
void tZ72Taula::Post()
{
    try {
        PostBase();
    } catch (const tZ72TaulaErrorBD& e) {
        Cancel();
        throw TraduixErrorBDPost(e.Error, fConnexio.engine(), TableName);
    } catch (const tZ72TaulaErrorDataset& e) {
        Cancel();
        throw TraduixErrorDatasetPost(e.message());
    } catch (const tZ72TaulaExcepcio&) {
        throw;
    } catch (const Exception& e) {
        throw tZ72TaulaExcepcio(e.message(), QString(), bdErr_Otro);
    }
}

void tZ72Taula::Delete()
{
    // Deleting a record being typed only drops it; one being edited is deleted as it was read.
    if (fEstat == dsInsert) {
        Cancel();
        return;
    }
    // Must come before ComprovaNavegacio, which would otherwise post the edit just before the
    // record is deleted.
    Cancel();
    ComprovaNavegacio("Delete");
    if (fFila < 0)
        throw tZ72TaulaErrorDataset(QStringLiteral("Delete: no current record"));
    QVariantMap params;
    const QString condicio = CondicioClau(params, ValorsClau(fFiles.at(fFila)));
    if (!fConnexio.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE %2").arg(TableName, condicio), params))
        throw tZ72TaulaErrorBD(fConnexio.LastError());
    // The condition holds only the key, so changes made elsewhere to other columns do not stop the
    // deletion; a row already gone does.
    if (fConnexio.RowsAffected() == 0)
        throw tZ72TaulaErrorDataset(QStringLiteral("Delete failed: the ") + kRegistreCanviat);
    fFiles.removeAt(fFila);
    // The following row slides into the freed place and becomes current. Deleting the last of
    // three moves from index 2 to 1, and deleting the only row gives -1.
    if (fFila >= fFiles.size())
        fFila = int(fFiles.size()) - 1;
    fEof = fBof = fFiles.isEmpty();
}
