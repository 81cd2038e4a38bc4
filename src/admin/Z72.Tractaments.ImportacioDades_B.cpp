/*
 * Copies the rows of one table from another company's database into the open company, updating
 * rows whose key is already there (operation 1) and inserting the others. A request built from the
 * dialog's options is checked first, and a refusal there sends the user back to a prompt before
 * anything is written. The run then takes a lock shared between workstations, reads the origin
 * from one snapshot and writes missing masters and rows in a single destination transaction. A
 * failure or a stop asked by a callback rolls that transaction back. Keys are compared through one
 * normalised text form, so both databases may store them in different types.
 */
#include "Z72.Tractaments.ImportacioDades_B.h"

#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.ValorsPredefinits.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <memory>
#include <optional>

namespace {

QString U(const char* s) { return QString::fromLatin1(s); }

// A name the program may put into a statement: letters, digits, "_" and "$", not starting with a digit.
bool NomValid(const QString& parNom)
{
    // Names are joined into the SQL text and cannot be bound as parameters, so each one taken from
    // a request or a definition has to pass here first. The limit is 63 characters in all.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]{0,62}$"));
    return re.match(parNom).hasMatch();
}

// The columns of a table as the server describes them; empty when it has none or does not exist.
QList<dal::FieldInfo> Columnes(dal::Connection& parConnexio, const QString& parTaula, dal::Transaction* parTransaccio)
{
    QList<dal::FieldInfo> columnes;
    if (!NomValid(parTaula))
        return columnes;
    // The statement is only prepared, not opened: the field descriptions come from the prepare,
    // and WHERE 1=0 would give no rows anyway. The caller sees an empty list both for a refused
    // name and for a failed prepare.
    dal::Query q(parConnexio, QStringLiteral("SELECT * FROM ") + parTaula + QStringLiteral(" WHERE 1=0"), parTransaccio);
    if (!q.Prepare())
        return columnes;
    for (int i = 0; i < q.FieldCount(); ++i)
        columnes.append(q.Field(i));
    return columnes;
}

// Position of a column by name, or -1. The comparison ignores case because the names come from
// definitions, requests and two servers that need not agree on it.
int IndexColumna(const QList<dal::FieldInfo>& parColumnes, const QString& parNom)
{
    for (int i = 0; i < parColumnes.size(); ++i)
        if (parColumnes.at(i).name.compare(parNom, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool EsText(dal::FieldType t) { return t == dal::FieldType::Char || t == dal::FieldType::VarChar; }
bool EsEnter(dal::FieldType t)
{
    return t == dal::FieldType::SmallInt || t == dal::FieldType::Integer || t == dal::FieldType::BigInt;
}

// A key value as text, so that an integer sub-account and the same number kept in a text or
// numeric column compare equal.
QString TextClau(const QVariant& parValor)
{
    // Null keys become an empty string.
    if (parValor.isNull() || EsVariantNull(parValor))
        return QString();
    if (parValor.canConvert<Money>() && parValor.metaType() == QMetaType::fromType<Money>()) {
        const Money m = parValor.value<Money>();
        // Four decimals are written and the trailing zeros then removed with the point when
        // nothing is left after it: 43.0000 gives "43", 12.5000 gives "12.5" and 100.0000 gives
        // "100".
        return QString::number(m.toDouble(), 'f', 4).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    }
    switch (parValor.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return QString::number(parValor.toLongLong());
    case QMetaType::Double: {
        const double d = parValor.toDouble();
        // A whole number held as a double is written without decimals, so 43.0 gives "43" like the
        // integer 43. Other values keep 17 significant digits, enough to tell two different
        // doubles apart.
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    default: break;
    }
    QString t = parValor.toString().trimmed();
    // A numeric key kept as text ("00043") compares by its number.
    bool ok = false;
    // Text that does not read as a whole number is kept as it is, only trimmed, so such keys still
    // compare with their case.
    const qint64 n = t.toLongLong(&ok);
    return ok ? QString::number(n) : t;
}

// A value read from the origin made fit for a destination column: texts cut to the column's
// length, numbers read from texts; memos and blobs pass as they are (text as text, bytes as
// bytes), never through a code page.
QVariant PerColumna(const QVariant& parValor, const dal::FieldInfo& parDesti)
{
    // A null in the origin stays a null whatever the destination type, and is not turned into an
    // empty text or a zero.
    if (parValor.isNull() || EsVariantNull(parValor))
        return QVariant();
    if (EsText(parDesti.type)) {
        QString t = dal::MemoText(parValor);
        // Money goes to a text column in its short form, so 12.5000 is stored as "12.5".
        if (parValor.metaType() == QMetaType::fromType<Money>())
            t = TextClau(parValor);
        if (parDesti.length > 0 && t.size() > parDesti.length)
            t.truncate(parDesti.length);
        return t;
    }
    if (EsEnter(parDesti.type) && parValor.metaType().id() == QMetaType::QString) {
        bool ok = false;
        const qint64 n = parValor.toString().trimmed().toLongLong(&ok);
        // Text that is not a whole number becomes null instead of 0: "0012" gives 12, "12A" gives
        // null.
        return ok ? QVariant(n) : QVariant();
    }
    // Blank text is stored as null, since converting it would give 0.
    if (parDesti.type == dal::FieldType::Numeric && parValor.metaType().id() == QMetaType::QString)
        return parValor.toString().trimmed().isEmpty() ? QVariant() : QVariant(parValor.toString().trimmed().toDouble());
    return parValor;
}

// "A|B, C|D" as pairs (blanks around the parts ignored); an entry without "|" is skipped.
QList<QPair<QString, QString>> Parelles(const QString& parText)
{
    // Callers read the first part of a pair as the destination name and the second as the origin
    // name. Only the first bar separates, so "A|B|C" gives "A" and "B|C", and the second name then
    // matches no column.
    QList<QPair<QString, QString>> parelles;
    for (const QString& entrada : parText.split(u',', Qt::SkipEmptyParts)) {
        const int barra = entrada.indexOf(u'|');
        if (barra < 0)
            continue;
        parelles.append({entrada.left(barra).trimmed(), entrada.mid(barra + 1).trimmed()});
    }
    return parelles;
}

// Serialises imports into one table between workstations: on Firebird a row of the module's lock
// table written by a NO WAIT transaction of its own and kept until the end; on MySQL a named
// lock of the session. Attempts never block the engine: they are repeated until the deadline.
class BloqueigImportacio {
public:
    // Building the object takes no lock; Intenta does. The connection is held by reference and
    // must outlive the object, because the destructor still uses it to release.
    BloqueigImportacio(dal::Connection& parConnexio, const QString& parTaulaBloqueig, const QString& parId)
        : fConnexio(parConnexio), fTaulaBloqueig(parTaulaBloqueig), fId(parId)
    {
    }
    ~BloqueigImportacio() { Allibera(); }

    // 1 taken, 0 held by another, -1 an error (in parError).
    int Intenta(QString& parError)
    {
        if (fConnexio.engine() == dal::Engine::MySQL) {
            // A timeout of 0 makes the server answer at once: 1 when taken, 0 when another session
            // has it, null on an error of its own. Anything other than 1 counts as held by
            // another.
            dal::Query q(fConnexio, QStringLiteral("SELECT GET_LOCK(:n,0)"));
            q.SetParam(QStringLiteral("n"), NomMySQL());
            if (!q.Open()) {
                parError = q.LastError().message;
                return -1;
            }
            const bool pres = !q.Eof() && !q.IsNull(0) && q.Value(0).toInt() == 1;
            q.Close();
            fMySQL = pres;
            return pres ? 1 : 0;
        }
        // Without a lock table there is nothing to hold, so the attempt succeeds and the import
        // goes on without serialising.
        if (fTaulaBloqueig.isEmpty())
            return 1;
        dal::TransactionOptions opcions;
        // With waiting off, a row held by another workstation fails the statement immediately and
        // the caller's loop decides whether to try again.
        opcions.wait = false;
        auto t = std::make_unique<dal::Transaction>(fConnexio, opcions);
        dal::Query q(fConnexio, QStringLiteral("UPDATE OR INSERT INTO ") + fTaulaBloqueig + QStringLiteral(" (B_ID) VALUES (:id)"),
                     t.get());
        q.SetParam(QStringLiteral("id"), fId);
        if (q.Exec()) {
            // The transaction is kept open and uncommitted on purpose: the uncommitted row is the
            // lock. Committing or dropping it here would let the next importer in at once.
            fTransaccio = std::move(t);
            return 1;
        }
        const dal::DbError e = q.LastError();
        t->Rollback();
        // Both outcomes mean another importer is there: a conflict on the row it is writing, or
        // -803, the duplicate key error, when it inserted the same id. Other errors are reported,
        // as trying again would not cure them.
        if (e.isLockConflict() || e.sqlCode == -803)
            return 0;
        parError = e.message;
        return -1;
    }

    // May be called more than once, as each part clears its own mark. The rollback frees the row
    // and leaves no trace in the lock table, whether it was inserted or updated.
    void Allibera()
    {
        if (fTransaccio) {
            fTransaccio->Rollback();
            fTransaccio.reset();
        }
        if (fMySQL) {
            fConnexio.ExecSQL(QStringLiteral("SELECT RELEASE_LOCK(:n)"), {{QStringLiteral("n"), NomMySQL()}});
            fMySQL = false;
        }
    }

private:
    QString NomMySQL() const
    {
        // GET_LOCK names are shared by the whole server, so the database name is put in front to
        // keep companies from blocking each other. The result is cut at 64 characters, the longest
        // lock name MySQL takes.
        return (fConnexio.Param(QStringLiteral("Database")) + u'#' + fId).left(64);
    }

    dal::Connection& fConnexio;
    QString fTaulaBloqueig;
    QString fId;
    std::unique_ptr<dal::Transaction> fTransaccio;
    bool fMySQL = false;
};

// The predefined values of a new row: entries that name a column of the table, without marks
// ("-" + name) and nulls.
QList<QPair<QString, QVariant>> ValorsPredefinits(const tZ72DefTaula& parTaula, dal::Connection& parConnexio,
                                                  const QList<dal::FieldInfo>& parColumnes)
{
    QList<QPair<QString, QVariant>> valors;
    tZ72Opcions opcions;
    try {
        // Predefined values are optional: if their calculation throws, the list stays empty and
        // the import continues without them.
        opcions = CalculaValorsPerDefecteiPredefinits(parTaula, QStringLiteral("0"), &parConnexio, true);
    } catch (const std::exception&) {
        return valors;
    }
    QSet<QString> vistos;
    for (const tZ72Opcio& o : opcions.fOpcions) {
        const QString nom = o.Clau.trimmed().toUpper();
        if (nom.startsWith(u'-') || o.Valor.isNull() || EsVariantNull(o.Valor) || !o.Valor.isValid())
            continue;
        // A column may appear only once in an INSERT, so the first value given for a name wins.
        // Names the table lacks are dropped, as they would make the statement fail.
        if (IndexColumna(parColumnes, nom) < 0 || vistos.contains(nom))
            continue;
        vistos.insert(nom);
        valors.append({nom, o.Valor});
    }
    return valors;
}

}  // namespace

// Prepares the options for an import into one table. The two DESTINO_ entries are the ones
// DeOpcions reads back as destination program and table; the origin entries are not set here.
tZ72Opcions OpcionsImportacioTaula(int parTagOperacio, const QString& parTitol, int parColor, const QString& parTaulaDesti)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("TagTituloOperacion"), parTagOperacio);
    o.fPosaValorOpcio(QStringLiteral("TagTitulo"), parTitol);
    o.fPosaValorOpcio(QStringLiteral("ColorTitulo"), parColor);
    o.fPosaValorOpcio(QStringLiteral("{MostrarOperacionEnProceso}"), QStringLiteral("S"));
    o.fPosaValorOpcio(QStringLiteral("DESTINO_Programa"), QStringLiteral("PADURE"));
    o.fPosaValorOpcio(QStringLiteral("DESTINO_NomTaula"), parTaulaDesti);
    return o;
}

// Turns loose options into a request. Missing and null options become empty text, so the checks
// are left to Executa.
tZ72ImportacioDadesPeticio tZ72ImportacioDadesPeticio::DeOpcions(const tZ72Opcions& o)
{
    const auto text = [&o](const QString& nom) {
        const QVariant v = o.fBuscaValorOpcio(nom);
        return v.isNull() || EsVariantNull(v) ? QString() : v.toString();
    };
    tZ72ImportacioDadesPeticio p;
    p.ProgramaDesti = text(U("DESTINO_Programa"));
    p.TaulaDesti = text(U("DESTINO_NomTaula"));
    p.ProgramaOrigen = text(U("Programa_Origen"));
    // With no origin program named, the import is taken to be between two companies of the
    // destination program. This has to be settled before the names below are built.
    if (p.ProgramaOrigen.isEmpty())
        p.ProgramaOrigen = p.ProgramaDesti;
    // The program name is part of the option names. For origin DRAVIK the company is read from
    // "Numero_Empresa_Origen_DRAVIK" and the table from "DRAVIK_NomTaula".
    const QString P = p.ProgramaOrigen;
    p.NumEmpresaOrigen = text(U("Numero_Empresa_Origen_") + P).trimmed();
    p.ExerciciOrigen = text(U("Numero_Empresa_Origen_") + P + U(".ejercicio")).trimmed();
    // Only the text "1" asks for existing rows to be updated as well; an empty or different value
    // means that only new rows are inserted.
    p.Operacio = text(U("Operacion")).trimmed() == QLatin1String("1") ? 1 : 0;
    p.Condicio = text(U("Expresion_Condiciones_") + P).trimmed();
    p.TaulaOrigen = text(P + U("_NomTaula")).trimmed();
    p.CorrespondenciaCamps = text(P + U("_CorrespondenciaCampos"));
    p.CorrespondenciaClau = text(P + U("_CorrespondenciaCampoClave"));
    p.Filtre = text(P + U("_Filtro")).trimmed();
    return p;
}

tZ72ImportacioDades_B::tZ72ImportacioDades_B(tZ72DadesDeThread& parContext) : fContext(parContext) {}

// Module code used to open the origin company when it belongs to another program. An unknown
// program gives an empty code, which Executa answers as an origin that cannot be opened.
QString tZ72ImportacioDades_B::CodiModul(const QString& parPrograma)
{
    const QString p = parPrograma.trimmed().toUpper();
    if (p == QLatin1String("DRAVIK"))
        return U("JX");
    if (p == QLatin1String("PADURE"))
        return U("KD");
    if (p == QLatin1String("WIMBLUX"))
        return U("DQ");
    return QString();
}

// Builds a numeric key from the last five digits of a sub-account, adding 10000 for those starting
// with 41. So "43000012" gives 12 and "41000012" gives 10012. Text whose last five characters are
// not a number counts as 0 before that addition.
qint64 tZ72ImportacioDades_B::PosaClauDesDeSubcompte(const QString& parSubcompte)
{
    const QString t = parSubcompte.trimmed();
    qint64 n = t.right(5).toLongLong();
    if (t.startsWith(QLatin1String("41")))
        n += 10000;
    return n;
}

// Scans the text once, tracking the open quote and the depth of parentheses, and accepts only what
// can stand as one bracketed expression. Empty text is accepted and means no condition. Whether
// the columns exist and the syntax holds is left to the server's prepare in Executa.
bool tZ72ImportacioDades_B::CondicioAcceptable(const QString& parCondicio)
{
    int nivell = 0;
    QChar cometa;
    for (int i = 0; i < parCondicio.size(); ++i) {
        const QChar c = parCondicio.at(i);
        if (!cometa.isNull()) {
            if (c == cometa) {
                if (i + 1 < parCondicio.size() && parCondicio.at(i + 1) == cometa)
                    ++i;  // a doubled quote inside the literal
                else
                    cometa = QChar();
            }
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`') {
            cometa = c;
        } else if (c == u';' || c == u'\\') {
            return false;
        } else if (c == u'-' && i + 1 < parCondicio.size() && parCondicio.at(i + 1) == u'-') {
            return false;
        } else if ((c == u'/' && i + 1 < parCondicio.size() && parCondicio.at(i + 1) == u'*')
                   || (c == u'*' && i + 1 < parCondicio.size() && parCondicio.at(i + 1) == u'/')) {
            return false;
        } else if (c == u'#') {
            return false;  // a comment on MySQL
        } else if (c == u'(') {
            ++nivell;
        } else if (c == u')') {
            // Counting at the end is not enough. In "A=1) OR (B=2" the totals balance, but the
            // depth falls to -1 at the first bracket, which would close the one Executa puts
            // around the condition.
            if (--nivell < 0)
                return false;
        }
    }
    // An unfinished literal or an open bracket would swallow the text joined after it, so both are
    // refused.
    return cometa.isNull() && nivell == 0;
}

// Runs the whole import. Resultat is 2 for a refusal before writing, with a message and the prompt
// to focus, 1 for a failure after the lock was taken, with the rows rolled back, and 0 when
// finished. The order matters: checks, columns and predefined values come before the lock, and the
// lock before the destination transaction.
tZ72ImportacioDadesResultat tZ72ImportacioDades_B::Executa(const tZ72ImportacioDadesPeticio& parPeticio)
{
    tZ72ImportacioDadesResultat r;
    const QString P = parPeticio.ProgramaOrigen.trimmed().toUpper();
    const QString promptEmpresa = U("Numero_Empresa_Origen_") + parPeticio.ProgramaOrigen;
    const QString promptCondicio = U("Expresion_Condiciones_") + parPeticio.ProgramaOrigen;
    // Returns a copy of r, so fields filled earlier, such as Detall, travel with the refusal.
    const auto torna = [&r](int parText, const QString& parEnfocar) {
        r.Resultat = 2;
        r.TextMissatge = parText;
        r.Enfocar = parEnfocar;
        return r;
    };

    // 1. The origin company.
    if (parPeticio.NumEmpresaOrigen.trimmed().isEmpty() || parPeticio.NumEmpresaOrigen.trimmed().toInt() < 0)
        return torna(P == QLatin1String("WIMBLUX") ? TextSenseEmpresaWIMBLUX : TextSenseEmpresa, promptEmpresa);

    // 2. The condition: one expression, joined to the caller's filter.
    const QString condicio = parPeticio.Condicio.trimmed();
    // The caller's filter passes the same test as the user's condition, and a fault in either is
    // shown at the condition prompt.
    if (!CondicioAcceptable(condicio) || !CondicioAcceptable(parPeticio.Filtre))
        return torna(TextCondicioNoValida, promptCondicio);
    // Each part gets its own brackets so that an OR stays inside it: "A=1 OR B=2" with filter
    // "C=3" gives " WHERE (A=1 OR B=2) AND (C=3)". With neither part the clause is empty, and
    // later statements rely on that.
    QStringList parts;
    if (!condicio.isEmpty())
        parts << u'(' + condicio + u')';
    if (!parPeticio.Filtre.trimmed().isEmpty())
        parts << u'(' + parPeticio.Filtre.trimmed() + u')';
    const QString where = parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));

    // 3. Tables and keys.
    const bool mateixPrograma = P == parPeticio.ProgramaDesti.trimmed().toUpper();
    // The table must be one the program has defined. From here on its name is taken from the
    // definition and not from the request.
    const int numTaula = fContext.QuinaTaulaEs(parPeticio.TaulaDesti);
    if (numTaula < 0 || !NomValid(parPeticio.TaulaDesti))
        return torna(TextTaulaNoValida, promptEmpresa);
    const tZ72DefTaula defTaula = fContext.Taules.at(size_t(numTaula));
    const QString taulaDesti = defTaula.Nom;
    // The first field marked as primary key, plain or with a generator, is used. A table without
    // one is refused below.
    QString clauPrimaria;
    for (int i = 0; i < defTaula.DefCamps.Count(); ++i) {
        const tZ72DefinicioCamp* c = defTaula.DefCamps.Items(i);
        if (c && (c->Constraints == tcPrimarykey || c->Constraints == tcPrimaryKeyGenerator)) {
            clauPrimaria = c->NomCamp;
            break;
        }
    }
    QString taulaOrigen;
    QString clauDesti;
    QString clauOrigen;
    // Between companies of one program table and key are the same on both sides. Otherwise the
    // request names them, and only the first pair of the key correspondence counts.
    if (mateixPrograma) {
        taulaOrigen = taulaDesti;
        clauDesti = clauOrigen = clauPrimaria;
    } else {
        taulaOrigen = parPeticio.TaulaOrigen.trimmed();
        const auto clau = Parelles(parPeticio.CorrespondenciaClau);
        if (!clau.isEmpty()) {
            clauDesti = clau.first().first;
            clauOrigen = clau.first().second;
        }
    }
    if (!NomValid(taulaOrigen) || !NomValid(clauDesti) || !NomValid(clauOrigen) || clauPrimaria.isEmpty())
        return torna(TextTaulaNoValida, promptEmpresa);

    // 4. The origin company's database.
    const QString modul = mateixPrograma ? fContext.Identitat().Programa2 : CodiModul(P);
    dal::Connection origen;
    if (modul.isEmpty()
        || !fContext.ObraBDEmpresaDeterminada(modul, parPeticio.ExerciciOrigen, parPeticio.NumEmpresaOrigen, origen)
        || !origen.Connected())
        return torna(TextNoObreOrigen, promptEmpresa);
    // Versions are compared only within one program, because there a single table definition is
    // used to name the columns of both databases.
    if (mateixPrograma && fContext.ComparaVerDat(origen) != 0)
        return torna(TextVersioDiferent, promptEmpresa);

    dal::Connection& desti = fContext.ConnexioEmpresa();
    if (!desti.Connected())
        return torna(TextNoObreOrigen, promptEmpresa);

    // The whole origin is read from one snapshot, so the count and the passes see the same rows.
    dal::TransactionOptions opcionsOrigen;
    opcionsOrigen.isolation = dal::Isolation::Snapshot;
    opcionsOrigen.readOnly = true;
    // Declared after the origin connection, so on every return it is destroyed before the
    // connection it runs on.
    dal::Transaction tOrigen(origen, opcionsOrigen);
    if (!tOrigen.Start())
        return torna(TextNoObreOrigen, promptEmpresa);

    const QList<dal::FieldInfo> colsOrigen = Columnes(origen, taulaOrigen, &tOrigen);
    const QList<dal::FieldInfo> colsDesti = Columnes(desti, taulaDesti, nullptr);
    // Ends what the description query, run without a transaction of its own, may have left on the
    // connection, before tDesti is started on it.
    desti.Commit();
    if (colsOrigen.isEmpty() || colsDesti.isEmpty() || IndexColumna(colsOrigen, clauOrigen) < 0
        || IndexColumna(colsDesti, clauDesti) < 0 || IndexColumna(colsDesti, clauPrimaria) < 0)
        return torna(TextTaulaNoValida, promptEmpresa);

    // The condition must read as one expression over the origin table.
    {
        // The count is not run, only prepared: that is enough for the server to reject wrong
        // syntax or an unknown column while the user can still correct the condition.
        dal::Query prova(origen, QStringLiteral("SELECT COUNT(*) FROM ") + taulaOrigen + where, &tOrigen);
        if (!prova.Prepare())
            return torna(TextCondicioNoValida, promptCondicio);
    }

    // 7. Column correspondence: origin index -> destination index.
    struct Parella {
        int Origen;
        int Desti;
    };
    QList<Parella> camps;
    QSet<int> destinsUsats;
    // The first mapping of a destination column wins, since an INSERT may name it only once. Names
    // missing on either side are passed over without an error. One origin column may feed several
    // destination columns.
    const auto afegeix = [&](const QString& parDesti, const QString& parOrigen) {
        const int o = IndexColumna(colsOrigen, parOrigen);
        const int d = IndexColumna(colsDesti, parDesti);
        if (o < 0 || d < 0 || destinsUsats.contains(d))
            return;
        destinsUsats.insert(d);
        camps.append({o, d});
    };
    if (mateixPrograma) {
        // A limit of 0 or more in the definition is the last field copied by name; a negative one
        // means that the whole field list is used.
        const int ultim = defTaula.DefCamps.UltimNumCampNoExtraACopiarDePredefinitsUsuari >= 0
                              ? defTaula.DefCamps.UltimNumCampNoExtraACopiarDePredefinitsUsuari
                              : defTaula.DefCamps.Count() - 1;
        for (int i = 0; i <= ultim && i < defTaula.DefCamps.Count(); ++i)
            if (const tZ72DefinicioCamp* c = defTaula.DefCamps.Items(i))
                afegeix(c->NomCamp, c->NomCamp);
    } else {
        for (const auto& p : Parelles(parPeticio.CorrespondenciaCamps))
            afegeix(p.first, p.second);
        // Added after the caller's pairs, so an explicit mapping of the key column takes
        // precedence. Without this line a request that lists only ordinary fields would insert
        // rows without their matching key.
        afegeix(clauDesti, clauOrigen);
    }
    // The first two letters of each key are taken as the prefix of its table's own columns. Those
    // were mapped above, so the loop only adds columns with another prefix that exist on both
    // sides with equal name, type, length and scale. With key AB_ID, AB_NAME is skipped and
    // XX_NOTE is copied.
    const QString prefixOrigen = clauOrigen.left(2).toUpper();
    const QString prefixDesti = clauDesti.left(2).toUpper();
    for (int d = 0; d < colsDesti.size(); ++d) {
        const dal::FieldInfo& fd = colsDesti.at(d);
        if (fd.name.left(2).toUpper() == prefixDesti)
            continue;
        const int o = IndexColumna(colsOrigen, fd.name);
        if (o < 0 || colsOrigen.at(o).name.left(2).toUpper() == prefixOrigen)
            continue;
        const dal::FieldInfo& fo = colsOrigen.at(o);
        if (fo.type == fd.type && fo.length == fd.length && fo.scale == fd.scale)
            afegeix(fd.name, fo.name);
    }
    // When rows are matched by a column other than the primary key, the primary key has no origin
    // value and is made here: from the sub-account for DRAVIK, otherwise by counting on from the
    // highest one.
    const bool ambClauGenerada = clauPrimaria.compare(clauDesti, Qt::CaseInsensitive) != 0;
    const bool clauDesDeSubcompte = ambClauGenerada && P == QLatin1String("DRAVIK");
    if (ambClauGenerada) {
        // The generated primary key is never also a mapped column.
        const int pk = IndexColumna(colsDesti, clauPrimaria);
        camps.removeIf([pk](const Parella& p) { return p.Desti == pk; });
    }

    // 8. Predefined values of a new row, and of the master tables (read before the transaction:
    // MySQL runs one transaction per connection).
    QList<QPair<QString, QVariant>> predefinits;
    // A mapped column takes precedence over its predefined value, even in rows where the origin
    // holds null. The primary key is left out because it is mapped or generated.
    for (const auto& v : ValorsPredefinits(defTaula, desti, colsDesti)) {
        const int d = IndexColumna(colsDesti, v.first);
        if (!destinsUsats.contains(d) && v.first.compare(clauPrimaria, Qt::CaseInsensitive) != 0)
            predefinits.append(v);
    }
    // A table referenced by the imported one. Origen is the index in colsOrigen of the referencing
    // column, not an index in camps.
    struct Mestre {
        int Origen;
        QString Taula;
        QString Clau;
        QList<QPair<QString, QVariant>> Predefinits;
    };
    QList<Mestre> mestres;
    if (mateixPrograma) {
        for (const tZ72ForeignKey& fk : DescomponForeignKeys(defTaula.ForeignKeys)) {
            const QStringList campsFk = fk.DonaCamps();
            const QStringList clausFk = fk.DonaCampsReferenciats();
            const QString taulaMestre = fk.DonaTaulaReferenciada().trimmed();
            const int numMestre = fContext.QuinaTaulaEs(taulaMestre);
            // Only references through a single column to a table the program has defined are
            // followed; a composite key could not be filled from one value.
            if (campsFk.size() != 1 || clausFk.size() != 1 || numMestre < 0 || !NomValid(clausFk.first().trimmed()))
                continue;
            const int o = IndexColumna(colsOrigen, campsFk.first().trimmed());
            // A reference that is not copied to the destination needs no master there.
            if (o < 0 || !destinsUsats.contains(IndexColumna(colsDesti, campsFk.first().trimmed())))
                continue;
            const tZ72DefTaula& defMestre = fContext.Taules.at(size_t(numMestre));
            const QList<dal::FieldInfo> colsMestre = Columnes(desti, defMestre.Nom, nullptr);
            Mestre m{o, defMestre.Nom, clausFk.first().trimmed(), {}};
            for (const auto& v : ValorsPredefinits(defMestre, desti, colsMestre))
                if (v.first.compare(m.Clau, Qt::CaseInsensitive) != 0)
                    m.Predefinits.append(v);
            mestres.append(m);
        }
        desti.Commit();
    }

    // Imports into one table wait for each other.
    const QString taulaBloqueig = fContext.QuinaTaulaEs(fContext.Identitat().Programa2 + U("BLQ")) >= 0
                                      ? fContext.Identitat().Programa2 + U("BLQ")
                                      : QString();
    // The id is cut to 16 characters, which leaves ten for the table name, so tables that agree in
    // their first ten share one lock. The object is declared before tDesti and therefore released
    // after it: the next importer starts once these rows are committed or rolled back.
    BloqueigImportacio bloqueig(desti, taulaBloqueig, (U("IMDAF_") + taulaDesti).left(16));
    {
        // At least one attempt is made before the deadline is looked at. The callback is asked
        // after each failed attempt and can end the wait by returning false; the pause keeps the
        // loop from flooding the server.
        QDeadlineTimer limit(EsperaBloqueigMs);
        for (;;) {
            QString error;
            const int pres = bloqueig.Intenta(error);
            if (pres == 1)
                break;
            if (pres < 0) {
                r.Detall = error;
                return torna(TextAltreLlocImportant, promptEmpresa);
            }
            if (limit.hasExpired() || (OnEsperaBloqueig && !OnEsperaBloqueig()))
                return torna(TextAltreLlocImportant, promptEmpresa);
            QThread::msleep(100);
        }
    }

    // 9. One transaction of the open company for the masters and the rows.
    dal::Transaction tDesti(desti);
    if (!tDesti.Start()) {
        r.Resultat = 1;
        r.Detall = tDesti.LastError().message;
        return r;
    }
    // Every failure after Start goes through here, so that nothing written remains and Escrites
    // agrees with it. An empty detail marks a stop by a callback or a row count that did not
    // match.
    const auto falla = [&](const QString& parDetall) {
        tDesti.Rollback();
        r.Resultat = 1;
        r.Detall = parDetall;
        r.Escrites = 0;
        return r;
    };

    // 6. Masters missing for the references of the origin rows.
    for (const Mestre& m : mestres) {
        // The existing keys are compared in their normalised form, as the reference in the origin
        // and the master's key may differ in type or in leading zeros.
        QSet<QString> existents;
        {
            dal::Query q(desti, QStringLiteral("SELECT ") + m.Clau + QStringLiteral(" FROM ") + m.Taula, &tDesti);
            if (!q.Open())
                return falla(q.LastError().message);
            for (; !q.Eof(); q.Next())
                existents.insert(TextClau(q.Value(0)));
        }
        QList<QVariant> falten;
        {
            // The column test is joined with AND when there is a condition and with WHERE when
            // there is none. The rows considered are those the condition selects, including ones
            // the passes later skip because their key exists.
            const QString col = colsOrigen.at(m.Origen).name;
            dal::Query q(origen,
                         QStringLiteral("SELECT DISTINCT ") + col + QStringLiteral(" FROM ") + taulaOrigen + where
                             + (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + col
                             + QStringLiteral(" IS NOT NULL ORDER BY ") + col,
                         &tOrigen);
            if (!q.Open())
                return falla(q.LastError().message);
            for (; !q.Eof(); q.Next())
                if (!existents.contains(TextClau(q.Value(0))))
                    falten.append(q.Value(0));
        }
        if (falten.isEmpty())
            continue;
        // A missing master is created with its key and predefined values only; nothing is read
        // from the origin's own master table.
        QString sql = QStringLiteral("INSERT INTO ") + m.Taula + QStringLiteral(" (") + m.Clau;
        QString valors = QStringLiteral(":p1");
        for (int i = 0; i < m.Predefinits.size(); ++i) {
            sql += u',' + m.Predefinits.at(i).first;
            valors += QStringLiteral(",:v%1").arg(i);
        }
        dal::Query ins(desti, sql + QStringLiteral(") VALUES (") + valors + u')', &tDesti);
        for (int i = 0; i < m.Predefinits.size(); ++i)
            ins.SetParam(QStringLiteral("v%1").arg(i), m.Predefinits.at(i).second);
        // The predefined values stay set from one row to the next, and only the key changes.
        for (const QVariant& v : std::as_const(falten)) {
            ins.SetParam(QStringLiteral("p1"), v);
            if (!ins.Exec())
                return falla(ins.LastError().message);
            ++r.MestresCreats;
        }
    }
    if (OnPas && !OnPas(U("mestres")))
        return falla(QString());

    // Keys already in the destination.
    QSet<QString> clausDesti;
    {
        dal::Query q(desti, QStringLiteral("SELECT ") + clauDesti + QStringLiteral(" FROM ") + taulaDesti, &tDesti);
        if (!q.Open())
            return falla(q.LastError().message);
        for (; !q.Eof(); q.Next())
            clausDesti.insert(TextClau(q.Value(0)));
    }
    // Count the rows to write.
    qint64 aActualitzar = 0;
    qint64 aInserir = 0;
    {
        // This count must sort rows exactly as the passes do. The key set is not extended while
        // rows are inserted, so two origin rows with the same new key both count as new here and
        // are both inserted there.
        dal::Query q(origen, QStringLiteral("SELECT ") + clauOrigen + QStringLiteral(" FROM ") + taulaOrigen + where,
                     &tOrigen);
        q.SetFetchAsNeeded(true);
        if (!q.Open())
            return falla(q.LastError().message);
        for (; !q.Eof(); q.Next()) {
            if (clausDesti.contains(TextClau(q.Value(0))))
                ++aActualitzar;
            else
                ++aInserir;
        }
    }
    // With 3 rows present in both and 5 new ones, operation 1 gives 8 and the other operation
    // gives 5.
    r.Total = aInserir + (parPeticio.Operacio == 1 ? aActualitzar : 0);
    // Besides the message, this return keeps lotAcabat from dividing by zero. The commit is needed
    // because masters may have been created above.
    if (r.Total == 0) {
        if (!tDesti.Commit())
            return falla(tDesti.LastError().message);
        r.Resultat = 0;
        r.TextMissatge = TextResNoImportar;
        return r;
    }

    // The next key of a table numbered here: read once, the lock keeps other importers out.
    qint64 seguentClau = 0;
    if (ambClauGenerada && !clauDesDeSubcompte) {
        dal::Query q(desti, QStringLiteral("SELECT MAX(") + clauPrimaria + QStringLiteral(") FROM ") + taulaDesti,
                     &tDesti);
        if (!q.Open())
            return falla(q.LastError().message);
        // The highest key plus one, so 41 gives 42; an empty table starts at 0. Read inside
        // tDesti, after the lock was taken.
        seguentClau = q.IsNull(0) ? 0 : q.Value(0).toLongLong() + 1;
    }

    // The columns are selected in the order of camps, so value i of a row belongs to mapping i.
    // The key, if not among them, is added at the end, where it does not shift the others.
    QStringList selectCols;
    for (const Parella& p : std::as_const(camps))
        selectCols << colsOrigen.at(p.Origen).name;
    // The origin key is read once: a column named twice makes its ORDER BY ambiguous.
    int indexClauOrigen = -1;
    for (int i = 0; i < selectCols.size(); ++i)
        if (selectCols.at(i).compare(clauOrigen, Qt::CaseInsensitive) == 0)
            indexClauOrigen = i;
    if (indexClauOrigen < 0) {
        indexClauOrigen = int(selectCols.size());
        selectCols << clauOrigen;
    }
    const int pkDesti = IndexColumna(colsDesti, clauPrimaria);
    const int clauDestiIndex = IndexColumna(colsDesti, clauDesti);

    // Starting at -1 lets a first result of 0 percent be reported too.
    int ultimPercentatge = -1;
    const auto lotAcabat = [&]() -> bool {
        // Whole percentages, rounded down: 250 rows of 1000 give 25. OnProgres is called only when
        // this number changes, while OnPas is asked after each batch. Either can stop the import
        // by returning false.
        const int percentatge = int(r.Escrites * 100 / r.Total);
        if (OnPas && !OnPas(U("lot")))
            return false;
        if (OnProgres && percentatge != ultimPercentatge) {
            ultimPercentatge = percentatge;
            if (!OnProgres(percentatge))
                return false;
        }
        return true;
    };

    // The passes: rows present in both (operation 1), then the new rows.
    for (int mode = parPeticio.Operacio == 1 ? 0 : 1; mode <= 1; ++mode) {
        const bool insercio = mode == 1;
        QString sql;
        QStringList columnes;
        if (insercio) {
            QStringList valors;
            if (ambClauGenerada) {
                columnes << clauPrimaria;
                valors << QStringLiteral(":p0");
            }
            for (int i = 0; i < camps.size(); ++i) {
                columnes << colsDesti.at(camps.at(i).Desti).name;
                // Parameter numbers follow the position in camps plus one, with 0 kept for the
                // generated key. The UPDATE uses the same numbers, so one loop can fill both
                // statements.
                valors << QStringLiteral(":p%1").arg(i + 1);
            }
            for (int i = 0; i < predefinits.size(); ++i) {
                columnes << predefinits.at(i).first;
                valors << QStringLiteral(":v%1").arg(i);
            }
            sql = QStringLiteral("INSERT INTO ") + taulaDesti + QStringLiteral(" (") + columnes.join(u',')
                  + QStringLiteral(") VALUES (") + valors.join(u',') + u')';
        } else {
            QStringList sets;
            // The matching key and the primary key are not rewritten: the first finds the row, and
            // other tables may refer to the second.
            for (int i = 0; i < camps.size(); ++i)
                if (camps.at(i).Desti != clauDestiIndex && camps.at(i).Desti != pkDesti)
                    sets << colsDesti.at(camps.at(i).Desti).name + QStringLiteral("=:p%1").arg(i + 1);
            // With no other column to set, the key is assigned to itself. The statement stays
            // valid and the row still counts as written, as the final comparison with Total needs.
            if (sets.isEmpty())
                sets << clauDesti + u'=' + clauDesti;
            sql = QStringLiteral("UPDATE ") + taulaDesti + QStringLiteral(" SET ") + sets.join(u',')
                  + QStringLiteral(" WHERE ") + clauDesti + QStringLiteral("=:k");
        }
        dal::Query escriu(desti, sql, &tDesti);
        if (!escriu.Prepare())
            return falla(escriu.LastError().message);
        const QStringList params = escriu.ParamNames();
        for (int i = 0; i < predefinits.size(); ++i)
            escriu.SetParam(QStringLiteral("v%1").arg(i), predefinits.at(i).second);

        dal::Query font(origen,
                        QStringLiteral("SELECT ") + selectCols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                            + taulaOrigen + where + QStringLiteral(" ORDER BY ") + clauOrigen,
                        &tOrigen);
        font.SetFetchAsNeeded(true);
        if (!font.Open())
            return falla(font.LastError().message);
        // On MariaDB the new rows of a batch go in one statement (one trip to the server for the
        // batch); a statement that fails fails the import, as a row that failed did.
        const int valorsFila = (ambClauGenerada ? 1 : 0) + int(camps.size());
        // (The server takes up to 65,535 values a statement.)
        const bool variesFiles = insercio && desti.engine() == dal::Engine::MySQL && valorsFila > 0
                                 && qint64(valorsFila + predefinits.size()) * FilesPerLot <= 60000;
        // Kept flat: value i of waiting row f is at f * valorsFila + i. With 3 values a row, value
        // 1 of row 2 is at index 7.
        std::vector<QVariant> pendents;  // the values of the rows waiting, row after row
        // The statement for a full batch is prepared once and reused for the rest of the pass,
        // with the parameter positions found for it.
        std::unique_ptr<dal::Query> lotSencer;
        std::vector<qsizetype> llocsLotSencer;
        const auto escriuPendents = [&](QString* parError) -> bool {
            const int files = valorsFila > 0 ? int(pendents.size()) / valorsFila : 0;
            if (files == 0)
                return true;
            std::unique_ptr<dal::Query> propia;
            std::vector<qsizetype> llocsPropis;
            // A shorter batch, normally the last one, has fewer tuples and needs its own
            // statement, which lives only for this call. The references below let the same code
            // serve both cases.
            const bool sencer = files == FilesPerLot;
            std::unique_ptr<dal::Query>& q = sencer ? lotSencer : propia;
            std::vector<qsizetype>& llocs = sencer ? llocsLotSencer : llocsPropis;
            if (!q) {
                QStringList tuples;
                for (int f = 0; f < files; ++f) {
                    QStringList valors;
                    for (int i = 0; i < valorsFila; ++i)
                        valors << QStringLiteral(":r%1_%2").arg(f).arg(i);
                    for (int i = 0; i < predefinits.size(); ++i)
                        valors << QStringLiteral(":v%1").arg(i);
                    tuples << u'(' + valors.join(u',') + u')';
                }
                q = std::make_unique<dal::Query>(desti,
                                                 QStringLiteral("INSERT INTO ") + taulaDesti + QStringLiteral(" (")
                                                     + columnes.join(u',') + QStringLiteral(") VALUES ")
                                                     + tuples.join(u','),
                                                 &tDesti);
                if (!q->Prepare()) {
                    *parError = q->LastError().message;
                    // Dropped so that a statement that failed to prepare is not taken for a ready
                    // one by a later call.
                    q.reset();
                    return false;
                }
                // Positions are looked up once by name and stored in the order of pendents, so
                // filling a batch needs no search by name. The lookup uses upper case, R0_1 for
                // the :r0_1 in the text.
                QHash<QString, qsizetype> perNom;
                const QStringList noms = q->ParamNames();
                for (qsizetype k = 0; k < noms.size(); ++k)
                    perNom.insert(noms.at(k), k);
                llocs.clear();
                for (int f = 0; f < files; ++f)
                    for (int i = 0; i < valorsFila; ++i)
                        llocs.push_back(perNom.value(QStringLiteral("R%1_%2").arg(f).arg(i), -1));
                // Set when the statement is made and kept for its later batches; only the row
                // values are set anew.
                for (int i = 0; i < predefinits.size(); ++i)
                    q->SetParam(QStringLiteral("v%1").arg(i), predefinits.at(i).second);
            }
            for (size_t k = 0; k < pendents.size(); ++k)
                if (!q->SetParamAt(llocs[k], pendents[k])) {
                    *parError = q->LastError().message;
                    return false;
                }
            // The values are already in the statement, so the list can be emptied for the next
            // batch before it is executed.
            pendents.clear();
            if (!q->Exec()) {
                *parError = q->LastError().message;
                return false;
            }
            return true;
        };
        int enLot = 0;
        for (; !font.Eof(); font.Next()) {
            const QVariant clau = font.Value(indexClauOrigen);
            // Each pass takes its own rows: the insert pass skips keys already in the destination,
            // and the update pass skips those that are not.
            if (clausDesti.contains(TextClau(clau)) == insercio)
                continue;
            if (variesFiles) {
                // The order of the values must be that of columnes: the generated key first, then
                // the mappings. The counter advances only for rows actually inserted, so skipped
                // rows leave no gaps.
                if (ambClauGenerada)
                    pendents.push_back(clauDesDeSubcompte ? QVariant(PosaClauDesDeSubcompte(TextClau(clau)))
                                                          : QVariant(seguentClau++));
                for (int i = 0; i < camps.size(); ++i)
                    pendents.push_back(PerColumna(font.Value(i), colsDesti.at(camps.at(i).Desti)));
                if (++enLot == FilesPerLot) {
                    enLot = 0;
                    QString error;
                    if (!escriuPendents(&error))
                        return falla(error);
                    // Rows are counted after their statement succeeded, never while they are
                    // waiting.
                    r.Escrites += FilesPerLot;
                    if (!lotAcabat())
                        return falla(QString());
                }
                continue;
            }
            for (int i = 0; i < camps.size(); ++i) {
                const QString nom = QStringLiteral("P%1").arg(i + 1);
                // The UPDATE leaves out the key columns, so some numbers do not exist in it and
                // are passed over. The name is in upper case, P1 for :p1, to match the list from
                // ParamNames.
                if (params.contains(nom))
                    escriu.SetParam(nom, PerColumna(font.Value(i), colsDesti.at(camps.at(i).Desti)));
            }
            if (insercio && ambClauGenerada)
                escriu.SetParam(QStringLiteral("p0"), clauDesDeSubcompte ? PosaClauDesDeSubcompte(TextClau(clau))
                                                                        : seguentClau++);
            if (!insercio)
                escriu.SetParam(QStringLiteral("k"), PerColumna(clau, colsDesti.at(clauDestiIndex)));
            if (!escriu.Exec())
                return falla(escriu.LastError().message);
            ++r.Escrites;
            if (++enLot == FilesPerLot) {
                enLot = 0;
                if (!lotAcabat())
                    return falla(QString());
            }
        }
        // A failed read can end the loop just like the last row does, so the error has to be asked
        // for before the pass counts as complete.
        if (font.LastError().isError())
            return falla(font.LastError().message);
        // The rows of an unfinished batch are still waiting and would be lost without this. Rows
        // written one by one were already counted in the loop.
        if (variesFiles && enLot > 0) {
            QString error;
            if (!escriuPendents(&error))
                return falla(error);
            r.Escrites += enLot;
        }
        // Reports the rows since the last full batch, which also brings the progress to 100 when
        // the pass was the last one.
        if (enLot > 0 && !lotAcabat())
            return falla(QString());
    }

    // Committed only when every counted row was written.
    if (r.Escrites != r.Total)
        return falla(QString());
    // Masters and rows become visible to others together at this point. A failed commit is handled
    // like any other failure, with nothing counted as written.
    if (!tDesti.Commit())
        return falla(tDesti.LastError().message);
    r.Resultat = 0;
    return r;
}
