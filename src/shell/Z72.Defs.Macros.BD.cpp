// Keyboard and mouse macros: storage in the database and the macro object.
#include "Z72.Defs.Macros.h"

#include "Z72.Defs.Macros.Intern.h"

using namespace Z72MacrosIntern;

// --- Storage ---

QString DonaIdentMacro(int parTipus, const QString& parNom)
{
    // The type is clamped to 0..2, so -1 gives P and 7 gives B instead of reading past the array.
    // Index 1 gives the F that DonaMacrosFinestra selects on: type 1 and name "ALTA" make the key
    // "FALTA".
    static const char lletres[] = {'P', 'F', 'B'};
    return QChar::fromLatin1(lletres[qBound(0, parTipus, 2)]) + parNom;
}

namespace {

// The condition of a macro's row: the user only when one is given.
QString CondicioMacro(const QString& parUsuari)
{
    // Without a user the row is sought by identifier alone, whichever user it belongs to. Callers
    // must bind :usuario exactly when this text contains it, hence their same trimmed() test.
    return parUsuari.trimmed().isEmpty() ? QStringLiteral(" WHERE (M_IDENT=:ident)")
                                         : QStringLiteral(" WHERE (M_IDENT=:ident) AND (M_USUARIO=:usuario)");
}

// Callers may pass nullptr when they don't want the message.
void PosaError(QString* parError, const dal::DbError& parDbError)
{
    if (parError)
        *parError = parDbError.message;
}

}  // namespace

// False means either a database error or no such macro; parError is written only for the error, so
// a caller who must tell them apart passes it in empty.
bool LlegeixTextMacro(dal::Connection& parConnexio, int parTipus, const QString& parUsuari, const QString& parNom,
                      QString& parText, QString* parError)
{
    parText.clear();
    dal::Query q(parConnexio, QStringLiteral("SELECT M_DATOS FROM MACROS") + CondicioMacro(parUsuari));
    q.SetParam(QStringLiteral("ident"), DonaIdentMacro(parTipus, parNom));
    // Users are compared in upper case because GravaEventsMacro stores them that way.
    if (!parUsuari.trimmed().isEmpty())
        q.SetParam(QStringLiteral("usuario"), parUsuari.toUpper());
    if (!q.Open()) {
        PosaError(parError, q.LastError());
        return false;
    }
    if (q.Eof())
        return false;
    parText = q.Value(0).toString();
    q.Close();
    return true;
}

// Counts the matching rows and then updates or inserts inside one transaction, so the choice and
// the write stand or fall together. Each failure after the start rolls back before returning.
bool GravaEventsMacro(dal::Connection& parConnexio, int parTipus, const QString& parUsuari, const QString& parNom,
                      const tZ72EventsMacro& parEvents, QString* parError)
{
    dal::Transaction t(parConnexio);
    if (!t.Start()) {
        PosaError(parError, t.LastError());
        return false;
    }
    const QString ident = DonaIdentMacro(parTipus, parNom);
    const QString usuari = parUsuari.toUpper();
    const bool ambUsuari = !parUsuari.trimmed().isEmpty();
    // The inner block destroys the counting query before the write runs on the same transaction.
    bool existeix = false;
    {
        dal::Query q(parConnexio, QStringLiteral("SELECT COUNT(*) FROM MACROS") + CondicioMacro(parUsuari), &t);
        q.SetParam(QStringLiteral("ident"), ident);
        if (ambUsuari)
            q.SetParam(QStringLiteral("usuario"), usuari);
        if (!q.Open()) {
            PosaError(parError, q.LastError());
            t.Rollback();
            return false;
        }
        existeix = !q.Eof() && q.Value(0).toLongLong() > 0;
        q.Close();
    }
    // These two parameters serve both statements; :usuario is added below only where the statement
    // names it.
    QVariantMap params{{QStringLiteral("ident"), ident}, {QStringLiteral("macro"), TextBDDeEvents(parEvents)}};
    QString sql;
    if (existeix) {
        sql = QStringLiteral("UPDATE MACROS SET M_DATOS=:macro") + CondicioMacro(parUsuari);
        if (ambUsuari)
            params.insert(QStringLiteral("usuario"), usuari);
    } else {
        // An insert always names the user column, so a macro without a user gets a row with a
        // blank one. The update with a blank user has no user condition and rewrites each row with
        // this identifier.
        sql = QStringLiteral("INSERT INTO MACROS (M_IDENT,M_USUARIO,M_DATOS) VALUES (:ident,:usuario,:macro)");
        params.insert(QStringLiteral("usuario"), usuari);
    }
    if (!parConnexio.ExecSQL(sql, params, &t)) {
        PosaError(parError, parConnexio.LastError());
        t.Rollback();
        return false;
    }
    if (!t.Commit()) {
        PosaError(parError, t.LastError());
        t.Rollback();
        return false;
    }
    return true;
}

// An empty list means no window macros or a failed query; only parError tells which.
QStringList DonaMacrosFinestra(dal::Connection& parConnexio, QString* parError)
{
    QStringList noms;
    dal::Query q(parConnexio, QStringLiteral("SELECT M_IDENT FROM MACROS WHERE M_IDENT LIKE 'F%' ORDER BY M_IDENT"));
    if (!q.Open()) {
        PosaError(parError, q.LastError());
        return noms;
    }
    // Drops the leading type letter after trimming the padding: "FALTA  " becomes "ALTA", the name
    // the other functions expect.
    for (; !q.Eof(); q.Next())
        noms << q.Value(0).toString().trimmed().mid(1, 100);
    q.Close();
    return noms;
}

// The row is inserted with an empty user and no M_DATOS: the name exists in the list before
// anything is recorded under it.
bool CreaMacroFinestra(dal::Connection& parConnexio, const QString& parNom, QString* parError)
{
    dal::Transaction t(parConnexio);
    const bool bo = parConnexio.ExecSQL(QStringLiteral("INSERT INTO MACROS (M_IDENT,M_USUARIO) VALUES (:ident,:usuario)"),
                                        {{QStringLiteral("ident"), DonaIdentMacro(tmac_Finestra, parNom)},
                                         {QStringLiteral("usuario"), QStringLiteral("")}},
                                        &t)
                    && t.Commit();
    // The commit is tried only after a good insert, so the error may be held by either object; the
    // connection's comes first.
    if (!bo) {
        PosaError(parError, parConnexio.LastError().isError() ? parConnexio.LastError() : t.LastError());
        t.Rollback();
    }
    return bo;
}

// Deletes all the names or none: one failure rolls back the earlier ones too. The user plays no
// part in the condition, and an empty list succeeds with a count of 0.
bool EsborraMacrosFinestra(dal::Connection& parConnexio, const QStringList& parNoms, qint64& parEsborrades,
                           QString* parError)
{
    parEsborrades = 0;
    dal::Transaction t(parConnexio);
    dal::Query q(parConnexio, QStringLiteral("DELETE FROM MACROS WHERE M_IDENT=:ident"), &t);
    for (const QString& nom : parNoms) {
        q.SetParam(QStringLiteral("ident"), DonaIdentMacro(tmac_Finestra, nom));
        if (!q.Exec()) {
            PosaError(parError, q.LastError());
            t.Rollback();
            // The rows counted so far come back with the rollback, so the count must not report
            // them.
            parEsborrades = 0;
            return false;
        }
        parEsborrades += q.RowsAffected();
    }
    if (!t.Commit()) {
        PosaError(parError, t.LastError());
        t.Rollback();
        parEsborrades = 0;
        return false;
    }
    return true;
}

// --- tZ72Macro ---

tZ72Macro::tZ72Macro(QObject* parent) : QObject(parent) {}

tZ72Macro::~tZ72Macro() = default;

// Fills this object's buffer and the player's shared one, so IniciaReproduccioMacro can follow
// directly. It doesn't look at the state: call it only while idle, or a running replay loses its
// events.
void tZ72Macro::TransformaStringAMacro(const QString& parText)
{
    fMacroBuffer = EventsDeText(parText);
    E().Buffer = fMacroBuffer;
}

void tZ72Macro::LLegeixMacroDeBD(int parTipus, const QString& parUsuari, const QString& parNom)
{
    tEstatMacros& e = E();
    // While a macro is recorded or played, the shared buffer must not change under it.
    if (e.Estat != tme_Inactiu)
        return;
    // Both buffers are emptied before the search, so a macro that isn't found leaves nothing to
    // play instead of the previous one.
    e.Buffer.clear();
    fMacroBuffer.clear();
    dal::Connection* c = ConnexioComu();
    QString text;
    if (!c || !LlegeixTextMacro(*c, parTipus, parUsuari, parNom, text))
        return;
    fMacroBuffer = EventsDeTextBD(text);
    e.Buffer = fMacroBuffer;
}

// Stores the shared recording, not this object's buffer. While a macro is active it answers true
// without writing, so AturaGravacioMacro must go idle before calling it.
bool tZ72Macro::GravaMacroaBD(int parTipus, const QString& parUsuari, const QString& parNom, QString* parError)
{
    tEstatMacros& e = E();
    if (e.Estat != tme_Inactiu)
        return true;
    fMacroBuffer.clear();
    dal::Connection* c = ConnexioComu();
    if (!c) {
        if (parError)
            *parError = QStringLiteral("La base de datos común no está abierta.");
        return false;
    }
    return GravaEventsMacro(*c, parTipus, parUsuari, parNom, e.Gravacio, parError);
}

void tZ72Macro::TransformaMacroAString(QString& parText) const
{
    parText = TextDeEvents(fMacroBuffer);
}
