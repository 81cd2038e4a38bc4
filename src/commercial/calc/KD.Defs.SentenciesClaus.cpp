/*
 * Updates, deletes, reads and inserts many rows by key in few statements, all on the connection
 * and transaction of the tKDOperacioBD given. Updates and reads use a text with a fixed number of
 * key slots, kKDClausPerSentencia, so one prepared statement serves every batch; a short batch
 * fills its spare slots with its own first row. Parameter names are turned into positions once
 * after Prepare, and the batch loops then bind by position. Inserts cannot be padded that way,
 * since a repeated row would be written again, so their last rows get a shorter text. Database
 * errors go to LlencaErrorBD with the statement.
 */
#include "KD.Defs.SentenciesClaus.h"

#include "KD.Defs.OperacioBD.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DataStatements.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace {

// Slot first, then key column: zk0_1 is the second key column of the first slot. The caller's own
// parameters must not use the zk and zv names, or they would share a slot's value.
QString NomClau(int parFila, qsizetype parColumna)
{
    return QStringLiteral("zk%1_%2").arg(parFila).arg(parColumna);
}
QString NomValor(int parFila, qsizetype parValor)
{
    return QStringLiteral("zv%1_%2").arg(parFila).arg(parValor);
}

QString CondicioClau(const QStringList& parColumnes, int parFila)
{
    QStringList c;
    for (qsizetype j = 0; j < parColumnes.size(); ++j)
        c << parColumnes.at(j) + QStringLiteral("=:") + NomClau(parFila, j);
    return u'(' + c.join(QStringLiteral(" AND ")) + u')';
}

// Writes all the slots whatever the number of rows, so the text stays the same from batch to
// batch.
QString CondicioClaus(const QStringList& parColumnes)
{
    QStringList c;
    for (int i = 0; i < kKDClausPerSentencia; ++i)
        c << CondicioClau(parColumnes, i);
    return u'(' + c.join(QStringLiteral(" OR ")) + u')';
}

// The keys as a list of rows, "(K1,K2) IN ((:zk0_0,:zk0_1),(:zk1_0,...))": MySQL/MariaDB read
// every row's key range from it, where from the ORs above they may read the whole stretch of a
// key's first column when every row has the same value there (one series), a scan of the table.
// The same rows as the ORs for keys without NULLs (a NULL matches neither way).
QString LlistaClaus(const QStringList& parColumnes)
{
    QStringList files;
    for (int i = 0; i < kKDClausPerSentencia; ++i) {
        QStringList f;
        for (qsizetype j = 0; j < parColumnes.size(); ++j)
            f << u':' + NomClau(i, j);
        files << u'(' + f.join(u',') + u')';
    }
    return u'(' + parColumnes.join(u',') + QStringLiteral(") IN (") + files.join(u',') + u')';
}

// The type a value is cast to inside the CASE, where no column stands beside the parameter to give
// it one. MySQL's CAST takes DECIMAL and CHAR but not NUMERIC or VARCHAR, hence the two spellings.
// Amounts keep 4 decimals and texts have room for 250 characters.
QString Tipus(tKDTipusValor parTipus, dal::Engine parMotor)
{
    const bool my = parMotor == dal::Engine::MySQL;
    switch (parTipus) {
    case tKDTipusValor::Import: return my ? QStringLiteral("DECIMAL(18,4)") : QStringLiteral("NUMERIC(18,4)");
    case tKDTipusValor::Data: return QStringLiteral("DATE");
    case tKDTipusValor::Text: return my ? QStringLiteral("CHAR(250)") : QStringLiteral("VARCHAR(250)");
    }
    return QString();
}

// The place of every key and value parameter in the statement, by row of the statement.
struct tLlocs {
    // Flat tables: with two key columns, the second column of slot 3 (counting from 0) is at 3 * 2
    // + 1 = 7. An entry of -1 means that the statement has no parameter of that name.
    std::vector<qsizetype> Claus, Valors;  // [fila * amplada + columna]
};

tLlocs Llocs(const dal::Query& q, qsizetype parClau, qsizetype parValors)
{
    const QStringList noms = q.ParamNames();
    QHash<QString, qsizetype> lloc;
    for (qsizetype i = 0; i < noms.size(); ++i)
        lloc.insert(noms.at(i), i);
    tLlocs r;
    r.Claus.resize(size_t(kKDClausPerSentencia * parClau), -1);
    r.Valors.resize(size_t(kKDClausPerSentencia * parValors), -1);
    for (int i = 0; i < kKDClausPerSentencia; ++i) {
        // The names are looked up in upper case, so this relies on ParamNames giving them that
        // way.
        for (qsizetype j = 0; j < parClau; ++j)
            r.Claus[size_t(i * parClau + j)] = lloc.value(NomClau(i, j).toUpper(), -1);
        for (qsizetype a = 0; a < parValors; ++a)
            r.Valors[size_t(i * parValors + a)] = lloc.value(NomValor(i, a).toUpper(), -1);
    }
    return r;
}

// Called once after Prepare: the batch loops rewrite only the slots, and these values serve all
// the batches.
void PosaParametres(dal::Query& q, const QVariantMap& parParametres)
{
    for (auto it = parParametres.cbegin(); it != parParametres.cend(); ++it)
        if (!q.SetParam(it.key(), it.value()))
            LlencaErrorBD(q.SQL(), q.LastError());
}

}  // namespace

// Builds parInici, then SET with the assignments and parAltres, then WHERE with the filter and the
// keys; with no assignments and no parAltres there is no SET, which suits a DELETE. Returns the
// affected rows of all batches added up. Keys in parFiles should be distinct: within one batch the
// first row with a key gives its value and a later one is ignored, while in different batches both
// are applied.
qint64 ExecutaPerClaus(tKDOperacioBD& parOp, const QString& parInici, const QList<tKDAssignacioClau>& parAssignacions,
                       const QString& parAltres, const QString& parFiltre, const QStringList& parColumnesClau,
                       const QVariantMap& parParametres, const QList<tKDFilaClau>& parFiles,
                       const std::function<void(qsizetype, qsizetype, qint64)>& parCadaSentencia)
{
    if (parFiles.isEmpty())
        return 0;
    const dal::Engine motor = parOp.Motor();
    QStringList sets;
    for (qsizetype a = 0; a < parAssignacions.size(); ++a) {
        const tKDAssignacioClau& as = parAssignacions.at(a);
        // The CASE needs no ELSE: the WHERE lets through only rows whose key is in a slot, so some
        // WHEN matches each of them.
        QString cas = QStringLiteral("CASE");
        for (int i = 0; i < kKDClausPerSentencia; ++i)
            cas += QStringLiteral(" WHEN ") + CondicioClau(parColumnesClau, i) + QStringLiteral(" THEN CAST(:") +
                   NomValor(i, a) + QStringLiteral(" AS ") + Tipus(as.Tipus, motor) + u')';
        cas += QStringLiteral(" END");
        // %1 in the expression becomes the whole CASE, so "X + %1" adds each row's own amount to
        // X, while "%1" alone replaces the old value.
        sets << as.Columna + QStringLiteral(" = ") + QString(as.Expressio).replace(QStringLiteral("%1"), cas);
    }
    if (!parAltres.trimmed().isEmpty())
        sets << parAltres;
    QString sql = parInici;
    if (!sets.isEmpty())
        sql += QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
    sql += QStringLiteral(" WHERE ");
    // The parentheses keep an OR inside the filter from escaping the key condition.
    if (!parFiltre.trimmed().isEmpty())
        sql += u'(' + parFiltre + QStringLiteral(") AND ");
    // The row list is used only for MySQL keys of two or more columns; other cases take the ORs.
    sql += motor == dal::Engine::MySQL && parColumnesClau.size() > 1 ? LlistaClaus(parColumnesClau)
                                                                     : CondicioClaus(parColumnesClau);

    // A run calls this once per document or group with the same text: the statement, long and
    // costly to prepare, stays prepared on the connection.
    dal::StatementReuse reutilitza(parOp.Connexio());
    dal::Query q(parOp.Connexio(), sql, &parOp.Transaccio());
    if (!q.Prepare())
        LlencaErrorBD(sql, q.LastError());
    PosaParametres(q, parParametres);
    const qsizetype amplada = parColumnesClau.size(), valors = parAssignacions.size();
    const tLlocs llocs = Llocs(q, amplada, valors);
    qint64 total = 0;
    for (qsizetype de = 0; de < parFiles.size(); de += kKDClausPerSentencia) {
        const qsizetype n = std::min<qsizetype>(kKDClausPerSentencia, parFiles.size() - de);
        for (int i = 0; i < kKDClausPerSentencia; ++i) {
            // Spare slots repeat the batch's first row: with n = 3, slots 3 and up bind row de
            // again. This changes nothing, because the WHERE selects that row once and the CASE
            // stops at slot 0. Leaving them alone would keep the keys of the previous batch and
            // update those rows again.
            const tKDFilaClau& f = parFiles.at(de + (i < n ? i : 0));
            // value(j) gives an empty QVariant when the row's list is shorter than the columns, so
            // a missing key part is not caught here.
            for (qsizetype j = 0; j < amplada; ++j)
                if (llocs.Claus[size_t(i * amplada + j)] >= 0 &&
                    !q.SetParamAt(llocs.Claus[size_t(i * amplada + j)], f.Clau.value(j)))
                    LlencaErrorBD(sql, q.LastError());
            for (qsizetype a = 0; a < valors; ++a)
                if (llocs.Valors[size_t(i * valors + a)] >= 0 &&
                    !q.SetParamAt(llocs.Valors[size_t(i * valors + a)], f.Valors.value(a)))
                    LlencaErrorBD(sql, q.LastError());
        }
        if (!q.Exec())
            LlencaErrorBD(sql, q.LastError());
        const qint64 afectades = q.RowsAffected();
        total += afectades;
        // Gets the index of the batch's first row, its real number of rows without the padding,
        // and the rows affected, so the caller can compare the two counts before the next batch
        // runs.
        if (parCadaSentencia)
            parCadaSentencia(de, n, afectades);
    }
    return total;
}

// Hands each row found to parFila. parResta (an ORDER BY or GROUP BY) works within one batch, so
// neither order nor totals span batches, and rows do not follow the order of parClaus: the caller
// needs the key among parColumnes to tell whose row it is. A key given twice is read once within a
// batch, but again in another batch.
void LlegeixPerClaus(tKDOperacioBD& parOp, const QString& parColumnes, const QString& parDe, const QString& parFiltre,
                     const QString& parResta, const QStringList& parColumnesClau, const QVariantMap& parParametres,
                     const QList<QVariantList>& parClaus, const std::function<void(const QVariantList&)>& parFila)
{
    if (parClaus.isEmpty())
        return;
    QString sql = QStringLiteral("SELECT ") + parColumnes + QStringLiteral(" FROM ") + parDe + QStringLiteral(" WHERE ");
    if (!parFiltre.trimmed().isEmpty())
        sql += u'(' + parFiltre + QStringLiteral(") AND ");
    sql += parOp.Motor() == dal::Engine::MySQL && parColumnesClau.size() > 1 ? LlistaClaus(parColumnesClau)
                                                                            : CondicioClaus(parColumnesClau);
    if (!parResta.trimmed().isEmpty())
        sql += u' ' + parResta;
    // A run calls this once per document or group with the same text: the statement, long and
    // costly to prepare, stays prepared on the connection.
    dal::StatementReuse reutilitza(parOp.Connexio());
    dal::Query q(parOp.Connexio(), sql, &parOp.Transaccio());
    if (!q.Prepare())
        LlencaErrorBD(sql, q.LastError());
    PosaParametres(q, parParametres);
    const qsizetype amplada = parColumnesClau.size();
    const tLlocs llocs = Llocs(q, amplada, 0);
    for (qsizetype de = 0; de < parClaus.size(); de += kKDClausPerSentencia) {
        const qsizetype n = std::min<qsizetype>(kKDClausPerSentencia, parClaus.size() - de);
        for (int i = 0; i < kKDClausPerSentencia; ++i) {
            // Repeating the first key in the spare slots adds no rows, since a row matching
            // several slots still comes once.
            const QVariantList& c = parClaus.at(de + (i < n ? i : 0));
            for (qsizetype j = 0; j < amplada; ++j)
                if (!q.SetParamAt(llocs.Claus[size_t(i * amplada + j)], c.value(j)))
                    LlencaErrorBD(sql, q.LastError());
        }
        if (!q.Open())
            LlencaErrorBD(sql, q.LastError());
        // parFila runs while this query is still open on the connection.
        for (; !q.Eof(); q.Next())
            parFila(q.Row());
        // Checked after the loop, so that a read cut short by an error does not pass for the end
        // of the rows.
        if (q.LastError().isError())
            LlencaErrorBD(sql, q.LastError());
        q.Close();
    }
}

// Inserts the rows in order and returns how many were written. When a statement fails, parError
// gets its first row, its number of rows and the error: true goes on with the next rows, leaving
// the failed group to the caller, while false or no handler raises the error. On MySQL that group
// can be many rows, elsewhere it is one.
qint64 InsereixFiles(tKDOperacioBD& parOp, const QString& parTaula, const QStringList& parColumnes,
                     const QList<QVariantList>& parFiles,
                     const std::function<bool(qsizetype, qsizetype, const dal::DbError&)>& parError)
{
    if (parFiles.isEmpty() || parColumnes.isEmpty())
        return 0;
    const qsizetype perSentencia = parOp.Motor() == dal::Engine::MySQL ? kKDClausPerSentencia : 1;
    const qsizetype amplada = parColumnes.size();
    // For two rows of two columns the values read (:zv0_0,:zv0_1),(:zv1_0,:zv1_1).
    const auto text = [&](qsizetype parN) {
        QString sql = QStringLiteral("INSERT INTO ") + parTaula + QStringLiteral(" (") +
                      parColumnes.join(u',') + QStringLiteral(") VALUES ");
        for (qsizetype i = 0; i < parN; ++i) {
            sql += i ? QStringLiteral(",(") : QStringLiteral("(");
            for (qsizetype j = 0; j < amplada; ++j)
                sql += (j ? QStringLiteral(",:") : QStringLiteral(":")) + NomValor(int(i), j);
            sql += u')';
        }
        return sql;
    };
    // At most two texts in a run: the full statement and the one for the rows left at the end.
    dal::StatementReuse reutilitza(parOp.Connexio());
    qint64 total = 0;
    // No step here: the inner loop advances de, and a new pass means a new text.
    for (qsizetype de = 0; de < parFiles.size();) {
        const qsizetype n = std::min(perSentencia, parFiles.size() - de);
        const QString sql = text(n);
        dal::Query q(parOp.Connexio(), sql, &parOp.Transaccio());
        if (!q.Prepare())
            LlencaErrorBD(sql, q.LastError());
        std::vector<qsizetype> llocs(size_t(n * amplada), -1);
        {
            const QStringList noms = q.ParamNames();
            QHash<QString, qsizetype> lloc;
            for (qsizetype k = 0; k < noms.size(); ++k)
                lloc.insert(noms.at(k), k);
            for (qsizetype i = 0; i < n; ++i)
                for (qsizetype j = 0; j < amplada; ++j)
                    llocs[size_t(i * amplada + j)] = lloc.value(NomValor(int(i), j).toUpper(), -1);
        }
        // The same statement for every full run of rows; the last rows take a text of their own.
        do {
            for (qsizetype i = 0; i < n; ++i) {
                const QVariantList& f = parFiles.at(de + i);
                for (qsizetype j = 0; j < amplada; ++j)
                    if (!q.SetParamAt(llocs[size_t(i * amplada + j)], f.value(j)))
                        LlencaErrorBD(sql, q.LastError());
            }
            if (q.Exec()) {
                total += q.RowsAffected();
            } else {
                const dal::DbError e = q.LastError();
                if (!parError || !parError(de, n, e))
                    LlencaErrorBD(sql, e);
            }
            // Moves on after a handled failure too, so the same rows are not tried again. With 50
            // rows a statement and 120 rows, for example, the inner loop runs at 0 and 50, then
            // the outer one prepares a text for the last 20.
            de += n;
        } while (parFiles.size() - de >= n && n == perSentencia);
    }
    return total;
}
