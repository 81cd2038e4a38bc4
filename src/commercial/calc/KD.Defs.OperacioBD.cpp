/*
 * Runs the SQL of one operation inside one transaction, either the caller's or one opened and
 * owned here, and turns engine failures into Exception. The constructor settles the connection and
 * starts the transaction, and the statement methods then share both. Confirma commits an owned
 * transaction, and the destructor rolls it back if it is still active. The free functions sort an
 * engine's error into duplicate key, lock conflict or lost transaction, so that a writer using
 * Intenta can choose how to react.
 */
#include "KD.Defs.OperacioBD.h"

#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DataStatements.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Exception.h"

namespace {

constexpr qint64 kFbUniqueKey = 335544665;  // violation of PRIMARY or UNIQUE KEY constraint
constexpr qint64 kFbNoDup = 335544349;      // attempt to store duplicate value in unique index
constexpr qint64 kMyDupEntry = 1062;
constexpr qint64 kMyDupEntryKey = 1586;
constexpr qint64 kMyDeadlock = 1213;

}  // namespace

bool EsClauRepetidaBD(const dal::DbError& e, dal::Engine motor)
{
    // Firebird answers with one code for a key constraint and another for a plain unique index, so
    // both count as a duplicate.
    if (motor == dal::Engine::Firebird)
        return e.hasCode(kFbUniqueKey) || e.hasCode(kFbNoDup);
    if (motor == dal::Engine::MySQL)
        return e.engineCode == kMyDupEntry || e.engineCode == kMyDupEntryKey;
    // Engines other than the two above are judged by the wording of the message, and the match is
    // case-sensitive.
    return e.message.contains(QLatin1String("UNIQUE constraint"));
}

bool EsBloqueigBD(const dal::DbError& e) { return e.isLockConflict(); }

bool TransaccioDesfetaBD(const dal::DbError& e, dal::Engine motor)
{
    // A MySQL lock wait timeout normally undoes just the statement, so it is not counted here,
    // although it is a lock conflict too.
    return motor == dal::Engine::MySQL && e.engineCode == kMyDeadlock;
}

void LlencaErrorBD(const QString& parSQL, const dal::DbError& parError)
{
    Q_UNUSED(parSQL);
    throw Exception(parError.message.isEmpty() ? parError.toString() : parError.message);
}

tKDOperacioBD::tKDOperacioBD(dal::Connection* parConnexio, dal::Transaction* parTransaccio, int parEsperaBloqueig)
{
    fConnexio = parConnexio ? parConnexio : &GLOB().ThreadPrincipal->ConnexioEmpresa();
    if (parTransaccio) {
        fTransaccio = parTransaccio;
        // The transaction's own connection wins over parConnexio, so statements are prepared on
        // the connection they run in.
        if (parTransaccio->connection())
            fConnexio = parTransaccio->connection();
    } else {
        dal::TransactionOptions opcions;
        opcions.wait = true;
        opcions.lockTimeout = parEsperaBloqueig;
        fPropia = std::make_unique<dal::Transaction>(*fConnexio, opcions);
        fTransaccio = fPropia.get();
    }
    // Start is called on a caller's transaction as well. If it fails the constructor throws, and
    // the destructor does not run.
    if (!fTransaccio->Start())
        LlencaErrorBD(QString(), fTransaccio->LastError());
}

tKDOperacioBD::~tKDOperacioBD()
{
    if (fPropia && fPropia->Active())
        fPropia->Rollback();
}

dal::Engine tKDOperacioBD::Motor() const { return fConnexio->engine(); }

bool tKDOperacioBD::Intenta(const QString& parSQL, const QVariantMap& parParametres, dal::DbError& parError)
{
    // An operation runs the same few texts once per row or document: their statements stay prepared.
    dal::StatementReuse reutilitza(*fConnexio);
    dal::Query q(*fConnexio, parSQL, fTransaccio);
    for (auto it = parParametres.begin(); it != parParametres.end(); ++it)
        if (!q.SetParam(it.key(), it.value())) {
            parError = q.LastError();
            return false;
        }
    if (!q.Exec()) {
        parError = q.LastError();
        return false;
    }
    // Set on success only: after a failed statement FilesAfectades still gives the count of the
    // one before.
    fFiles = q.RowsAffected();
    return true;
}

void tKDOperacioBD::Executa(const QString& parSQL, const QVariantMap& parParametres)
{
    dal::DbError e;
    if (!Intenta(parSQL, parParametres, e))
        LlencaErrorBD(parSQL, e);
}

namespace {

// Binds the parameters and opens the query on its first row; throws on failure.
void Obre(dal::Query& q, const QString& sql, const QVariantMap& parametres)
{
    for (auto it = parametres.begin(); it != parametres.end(); ++it)
        if (!q.SetParam(it.key(), it.value()))
            LlencaErrorBD(sql, q.LastError());
    if (!q.Open())
        LlencaErrorBD(sql, q.LastError());
}

}  // namespace

QList<QVariantMap> tKDOperacioBD::Files(const QString& parSQL, const QVariantMap& parParametres)
{
    dal::StatementReuse reutilitza(*fConnexio);
    dal::Query q(*fConnexio, parSQL, fTransaccio);
    Obre(q, parSQL, parParametres);
    QList<QVariantMap> files;
    while (!q.Eof()) {
        QVariantMap fila;
        // Two columns with the same name, ignoring case, share one entry and the later one wins;
        // give them aliases in the SELECT.
        for (int i = 0; i < q.FieldCount(); ++i)
            fila.insert(q.FieldName(i).toUpper(), q.Value(i));
        files << fila;
        // Next may also return false at the end of the rows, so it counts as a failure only when
        // an error is set.
        if (!q.Next() && q.LastError().isError())
            LlencaErrorBD(parSQL, q.LastError());
    }
    return files;
}

QVariantList tKDOperacioBD::PrimeraFila(const QString& parSQL, const QVariantMap& parParametres)
{
    dal::StatementReuse reutilitza(*fConnexio);
    dal::Query q(*fConnexio, parSQL, fTransaccio);
    Obre(q, parSQL, parParametres);
    QVariantList fila;
    if (!q.Eof())
        fila = q.Row();
    q.Close();
    return fila;
}

void tKDOperacioBD::Confirma()
{
    if (fPropia && !fPropia->Commit())
        LlencaErrorBD(QString(), fPropia->LastError());
}

void tKDOperacioBD::Reinicia()
{
    if (!fPropia)
        return;
    // Drops everything done since the last commit. The same transaction object is started again,
    // so fTransaccio stays valid.
    fPropia->Rollback();
    if (!fPropia->Start())
        LlencaErrorBD(QString(), fPropia->LastError());
}
