/*
 * Keeps a change counter per user in the database and one pending alarm in the two global
 * variables of the schedule. CalculaSeguentAlarmaCRM stops the timer, clears the schedule, reads
 * the user's earliest task with status V and hands it to ProgramaAlarmaCRM, which stores the
 * moment and starts the timer. RevisaAlarmaTascaCRM runs after a task is written and decides
 * whether that task takes over, is rescheduled or forces a new search. Without a timer the same
 * steps run and just the variables change.
 */
#include "KD.Operacions.Contactes.Alarmes.h"

#include "KD.Defs.OperacioBD.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"

#include <QTimer>

namespace {

const QString kLlegeix = QStringLiteral("SELECT X_CONTADOR FROM KDCRC WHERE (X_USUARIO=:pX_USUARIO)");
// The bump and its wrap are one statement: the engine serialises writers of the row.
const QString kIncrementa = QStringLiteral(
    "UPDATE KDCRC SET X_CONTADOR={fn IIF(COALESCE(X_CONTADOR,0)>=9999, 0, COALESCE(X_CONTADOR,0)+1)} "
    "WHERE (X_USUARIO=:pX_USUARIO)");
const QString kInsereix =
    QStringLiteral("INSERT INTO KDCRC (X_USUARIO, X_CONTADOR) VALUES ( :pX_USUARIO, :pX_CONTADOR)");
// Attempts of a bump that meets another writer's uncommitted change of the row.
constexpr int kIntents = 50;

void AturaTimer()
{
    if (QTimer* t = DonaTimerAlarmesCRM())
        t->stop();
}

void EngegaTimer(int parMs)
{
    if (QTimer* t = DonaTimerAlarmesCRM()) {
        t->setInterval(parMs);
        t->start();
    }
}

// One statement in a transaction of its own; parFiles gets the rows it changed.
bool Executa(dal::Connection& c, const QString& sql, const QVariantMap& p, qint64& parFiles, dal::DbError& parError)
{
    // Each statement commits or rolls back alone, so a failed attempt holds nothing open when the
    // caller tries again.
    dal::Transaction t(c);
    dal::Query q(c, sql, &t);
    for (auto it = p.begin(); it != p.end(); ++it)
        q.SetParam(it.key(), it.value());
    if (!q.Exec() || !t.Commit()) {
        // When the statement itself succeeded, the error can come from the commit alone, so the
        // transaction's error is taken.
        parError = q.LastError().isError() ? q.LastError() : t.LastError();
        t.Rollback();
        return false;
    }
    // Zero rows is still a success here; the caller reads it as a user who has no row yet.
    parFiles = q.RowsAffected();
    return true;
}

}  // namespace

QTimer* DonaTimerAlarmesCRM() { return OnDonaTimerAlarmesCRM ? OnDonaTimerAlarmesCRM() : nullptr; }

QDateTime AraCRM() { return OnAraCRM ? OnAraCRM() : QDateTime::currentDateTime(); }

QString LlegeixContadorCRM(tZ72DadesDeThread& parThread, const QString& parUsuari)
{
    dal::Connection& c = parThread.ConnexioEmpresa();
    dal::Query q(c, kLlegeix);
    q.SetParam(QStringLiteral("pX_USUARIO"), parUsuari);
    // A failed read also answers "0", so the caller can't tell it from a user without a row.
    if (!q.Open() || q.Eof())
        return QStringLiteral("0");
    const QString r = QString::number(q.Value(0).toLongLong());
    q.Close();
    return r;
}

bool IncrementaContadorCRM(tZ72DadesDeThread& parThread, const QString& parUsuari)
{
    return IncrementaContadorCRM(parThread.ConnexioEmpresa(), parUsuari);
}

bool IncrementaContadorCRM(dal::Connection& c, const QString& parUsuari)
{
    const QVariantMap usuari{{QStringLiteral("pX_USUARIO"), parUsuari}};
    // Each pass tries the update first and inserts just when no row was changed. If another writer
    // inserts the row in between, the duplicate key sends the loop back to the update, which now
    // finds it. A lock also leads to another pass; other errors end the loop at once.
    for (int intent = 0; intent < kIntents; ++intent) {
        qint64 files = 0;
        dal::DbError e;
        if (!Executa(c, kIncrementa, usuari, files, e)) {
            // A concurrent writer's change of the row: its commit lets the next attempt through.
            if (EsBloqueigBD(e))
                continue;
            return false;
        }
        if (files > 0)
            return true;
        QVariantMap nou = usuari;
        // A new row starts at 1, the value a bump from 0 would have given.
        nou.insert(QStringLiteral("pX_CONTADOR"), 1);
        if (Executa(c, kInsereix, nou, files, e))
            return true;
        // Another workstation made the row meanwhile: bump it.
        if (!EsClauRepetidaBD(e, c.engine()) && !EsBloqueigBD(e))
            return false;
    }
    return false;
}

QDateTime MomentAlarmaCRM(const QDate& parData, const QString& parHora)
{
    // "930" becomes "0930" and so 09:30; a blank time becomes "0000", midnight.
    const QString h = parHora.trimmed().rightJustified(4, u'0');
    return QDateTime(parData, QTime(h.left(2).toInt(), h.mid(2, 2).toInt(), 0));
}

int IntervalAlarmaCRM(qint64 parMs)
{
    // The result stays between 3000 and 180000 in whole seconds: 125700 gives 125000, an alarm an
    // hour away gives 180000 and an overdue one, with negative parMs, gives 3000. The timer can
    // therefore fire well before the alarm is due; the real moment is in DataHoraSeguentAlarmaCRM.
    if (parMs > 180000)
        return 180000;
    if (parMs >= 3000)
        return int(parMs / 1000 * 1000);
    return 3000;
}

void BuidaAlarmesCRM()
{
    DataHoraSeguentAlarmaCRM = QDateTime();
    NumeroSeguentAlarmaCRM.clear();
}

bool ProgramaAlarmaCRM(const QString& parNumero, const QString& parHora, const QString& parStatus, const QDate& parData)
{
    // Tested before any assignment, so a refused task leaves the current schedule as it was.
    if (parStatus.trimmed() != QLatin1String("V"))
        return false;
    DataHoraSeguentAlarmaCRM = MomentAlarmaCRM(parData, parHora);
    NumeroSeguentAlarmaCRM = parNumero.trimmed();
    EngegaTimer(IntervalAlarmaCRM(AraCRM().msecsTo(DataHoraSeguentAlarmaCRM)));
    return true;
}

bool CalculaSeguentAlarmaCRM(tZ72DadesDeThread& parThread)
{
    // Stopping and clearing come first, so every early return below leaves no stale alarm behind.
    AturaTimer();
    BuidaAlarmesCRM();
    if (parThread.NumEmpresa().trimmed().isEmpty() || !parThread.ConnexioEmpresa().Connected())
        return false;
    dal::Query q(parThread.ConnexioEmpresa(),
                 QStringLiteral("SELECT X_NUMERO, X_FECHA_I, X_HORA_I, X_STATUS FROM KDCRM "
                                "WHERE (X_USUARIO=:pX_USUARIO) AND (X_STATUS=:pX_STATUS) "
                                "ORDER BY X_STATUS, X_FECHA_I, X_HORA_I, X_NUMERO {LIMIT(1)}"));
    q.SetParam(QStringLiteral("pX_USUARIO"), parThread.LUsuari());
    q.SetParam(QStringLiteral("pX_STATUS"), QStringLiteral("V"));
    if (!q.Open())
        return false;
    if (q.Eof()) {
        // With nothing pending, the moment is set four minutes ahead, matching the 240000 ms
        // interval, while the task number stays empty. RevisaAlarmaTascaCRM compares new tasks
        // with this moment too.
        DataHoraSeguentAlarmaCRM = AraCRM().addSecs(4 * 60);
        EngegaTimer(240000);
        return false;
    }
    const QString numero = QString::number(q.Value(0).toLongLong());
    const QDate data = q.Value(1).toDate();
    const QString hora = q.Value(2).toString();
    const QString status = q.Value(3).toString();
    q.Close();
    return ProgramaAlarmaCRM(numero, hora, status, data);
}

void RevisaAlarmaTascaCRM(tZ72DadesDeThread& parThread, const QString& parNumero)
{
    dal::Query q(parThread.ConnexioEmpresa(),
                 QStringLiteral("SELECT X_FECHA_I, X_HORA_I, X_STATUS, X_USUARIO FROM KDCRM WHERE (X_NUMERO=:pX_NUMERO)"));
    q.SetParam(QStringLiteral("pX_NUMERO"), parNumero.trimmed().toLongLong());
    if (!q.Open() || q.Eof())
        return;
    const QDate data = q.Value(0).toDate();
    const QString hora = q.Value(1).toString();
    const QString status = q.Value(2).toString().trimmed();
    const QString usuari = q.Value(3).toString().trimmed();
    q.Close();
    // The schedule belongs to the logged-in user, so a task written for someone else does not
    // touch it.
    if (usuari != parThread.LUsuari().trimmed())
        return;
    const QDateTime moment = MomentAlarmaCRM(data, hora);
    const QString numero = parNumero.trimmed();
    if (numero != NumeroSeguentAlarmaCRM) {
        // Another task takes over only if it is pending and strictly earlier: with an alarm at
        // 10:00, one at 09:30 replaces it and one at 10:00 does not.
        if (status == QLatin1String("V") && (DataHoraSeguentAlarmaCRM.isNull() || moment < DataHoraSeguentAlarmaCRM)) {
            AturaTimer();
            ProgramaAlarmaCRM(numero, hora, status, data);
        }
        return;
    }
    if (status == QLatin1String("V")) {
        AturaTimer();
        ProgramaAlarmaCRM(numero, hora, status, data);
    } else {
        // The scheduled task is no longer pending, so the table is searched for the one that
        // follows.
        CalculaSeguentAlarmaCRM(parThread);
    }
}
