/*
 * Reads and writes the tasks of KDCRM for the agenda, with the clock, rounding and numbering
 * helpers this needs. ObraQueryCRM builds and opens the query for a window of days and
 * FilesQueryCRM then empties it; they share fQueryCRM, so the calls must come in that order. The
 * update methods start from Segell, which checks the number and supplies the X_FECHA_R and
 * X_HORA_R stamp, and end in Executa, which runs one statement in a transaction of its own.
 * Callers' values are bound as parameters, not written into the SQL. The permission methods pass a
 * user's own tasks and ask Dret about other people's.
 */
#include "KD.Operacions.Contactes_B.h"

#include "KD.Defs.OperacioBD.h"
#include "KD.Operacions.Contactes.Alarmes.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Util.Dates.h"

namespace {

// Shared by the statements that look a task up by number, so the name here must match the
// ":pX_NUMERO" written in their text.
const QString kNumero = QStringLiteral("pX_NUMERO");

// A task number given as text; false when it is not one.
bool Numero(const QString& parText, qint64& parNumero)
{
    bool ok = false;
    parNumero = parText.trimmed().toLongLong(&ok);
    // Zero and negative numbers are refused as well as those above the maximum. parNumero is
    // written even when the answer is false, so callers must look at the result before using it.
    return ok && parNumero > 0 && parNumero <= NumeroMaximCRM;
}

// The moment a date column and an "HHMM" column stand for, as the engine writes it. The time is
// padded on the left to four digits first, so "930" is 09:30.
QString DataHora(dal::Engine parMotor, const char* parData, const char* parHora)
{
    // The padded expression is used twice, its left two characters as the hour and its right two
    // as the minute, so both parts come from the same four digits.
    const QString h = QStringLiteral("LPAD(TRIM(%1),4,'0')").arg(QLatin1String(parHora));
    const QString hh = QStringLiteral("LEFT(%1,2)").arg(h), mm = QStringLiteral("RIGHT(%1,2)").arg(h);
    if (parMotor == dal::Engine::MySQL)
        return QStringLiteral("CAST(CONCAT(%1,' ',%2,':',%3) AS DATETIME)").arg(QLatin1String(parData), hh, mm);
    return QStringLiteral("CAST(%1||' '||%2||':'||%3 AS TIMESTAMP)").arg(QLatin1String(parData), hh, mm);
}

// Adds one minute to a moment expression in the engine's own syntax. ObraQueryCRM uses it as the
// end of mail and correspondence, matching the 60 seconds that the pending list adds in memory.
QString UnMinutMes(dal::Engine parMotor, const QString& parMoment)
{
    if (parMotor == dal::Engine::MySQL)
        return QStringLiteral("TIMESTAMPADD(MINUTE,1,%1)").arg(parMoment);
    return QStringLiteral("DATEADD(MINUTE,1,%1)").arg(parMoment);
}

}  // namespace

void DonaDataHoraActualCRM(QDateTime& parDataHora, QString& parHora)
{
    // Date and time text come from one reading of the clock, so a call at midnight cannot pair the
    // old date with the new hour.
    parDataHora = AraCRM();
    parHora = parDataHora.time().toString(QStringLiteral("HHmm"));
}

// Takes the highest number in use plus one, so gaps left by deleted tasks lower down are not
// filled. An empty table gives 0 + 1 = 1, and so does a query that does not open. The number is
// not reserved: another workstation can take it before the insert, which is why both inserting
// methods go on after a repeated key.
qint64 DonaSeguentNumeroCRM(dal::Connection& parConnexio, dal::Transaction* parTransaccio)
{
    dal::Query q(parConnexio, QStringLiteral("SELECT COALESCE(MAX(X_NUMERO), 0) FROM KDCRM"), parTransaccio);
    if (!q.Open() || q.Eof())
        return 1;
    const qint64 n = q.Value(0).toLongLong() + 1;
    q.Close();
    return n;
}

QDateTime ArrodoneixAIntervalCRM(const QDateTime& parMoment, int parInterval)
{
    // An interval of zero or less means no rounding and also keeps the division below from
    // dividing by zero.
    if (parInterval <= 0)
        return parMoment;
    const QTime t = parMoment.time();
    // Rounds down within the hour: 10:37 with an interval of 15 gives 37 / 15 * 15 = 30, so 10:30.
    // Seconds are kept, and an interval of 60 or more gives minute 0.
    return QDateTime(parMoment.date(), QTime(t.hour(), t.minute() / parInterval * parInterval, t.second(), t.msec()));
}

QDateTime ArrodoneixAIntervalCRM(tZ72DadesDeThread& parThread, const QDateTime& parMoment)
{
    return ArrodoneixAIntervalCRM(parMoment, DonaIntervalCRM(parThread));
}

QString TextMemoCRM(const QVariant& parValor)
{
    return dal::MemoText(parValor);
}

// Sets the first and last day of the query window, both included. The weekly view gets seven days
// on either side of the date, 15 in all, the monthly view the whole calendar month, and the other
// views the day itself.
void FinestraDatesCRM(const QDate& parData, tCRMTipusPlanner parTipus, QDate& parDes, QDate& parFins)
{
    switch (parTipus) {
    case tSemanal:
        parDes = parData.addDays(-7);
        parFins = parData.addDays(7);
        break;
    case tMensual:
        parDes = QDate(parData.year(), parData.month(), 1);
        parFins = QDate(parData.year(), parData.month(), DiesDelMes(parData.month(), parData.year()));
        break;
    default:
        parDes = parFins = parData;
    }
}

tKDCRMF_B::tKDCRMF_B(tZ72DadesDeThread& parThread, QObject* aOwner) : QObject(aOwner), fThread(parThread) {}

tKDCRMF_B::~tKDCRMF_B() = default;

dal::Connection& tKDCRMF_B::Connexio() const { return fThread.ConnexioEmpresa(); }

tZ72Acces tKDCRMF_B::Dret(int parOperacio) const
{
    // A handler set in OnDret takes the place of the program's own access rights entirely; the two
    // are not combined.
    return OnDret ? OnDret(parOperacio) : DretsAccesPrograma().QuinAccesHiHa(parOperacio, true);
}

// Opens the tasks that the planner shows around parData and leaves the query in fQueryCRM for
// FilesQueryCRM. Tasks without a start date never match, since a comparison with NULL is not true
// in SQL. False means that the query did not open.
bool tKDCRMF_B::ObraQueryCRM(const QString& parUsuari, const QStringList& parFiltreAltresUsuaris,
                             const QString& parFiltreTasques, const QDate& parData, tCRMTipusPlanner parTipusPlanner)
{
    const dal::Engine motor = Connexio().engine();
    QDate des, fins;
    FinestraDatesCRM(parData, parTipusPlanner, des, fins);
    QVariantMap p{{QStringLiteral("pFECHA1"), des}, {QStringLiteral("pFECHA2"), fins}};

    // Users: the codes are values, never text of the statement.
    QStringList nomsUsuaris;
    // The view of other users takes its names from the filter list and ignores parUsuari; the
    // remaining views do the reverse. If no name results, the user condition is left out and the
    // tasks of all users are selected.
    if (parTipusPlanner == tDiarioOtrosUsuarios) {
        for (const QString& u : parFiltreAltresUsuaris) {
            const QString nom = QStringLiteral("pUSU%1").arg(nomsUsuaris.size());
            nomsUsuaris << u':' + nom;
            p.insert(nom, u.trimmed());
        }
    } else if (!parUsuari.trimmed().isEmpty()) {
        nomsUsuaris << QStringLiteral(":pUSU0");
        p.insert(QStringLiteral("pUSU0"), parUsuari.trimmed());
    }
    // One user becomes an equality and several an IN list, for example " AND (X_USUARIO IN
    // (:pUSU0,:pUSU1))".
    QString usuaris;
    if (nomsUsuaris.size() == 1)
        usuaris = QStringLiteral(" AND (X_USUARIO=") + nomsUsuaris.first() + u')';
    else if (nomsUsuaris.size() > 1)
        usuaris = QStringLiteral(" AND (X_USUARIO IN (") + nomsUsuaris.join(u',') + QStringLiteral("))");
    QString tasques;
    // Each hidden letter adds its own "different from" condition joined by AND, so a task must
    // differ from all of them to be shown.
    const QString lletres = NetejaFiltreTasquesCRM(parFiltreTasques);
    for (qsizetype i = 0; i < lletres.size(); ++i) {
        const QString nom = QStringLiteral("pTAR%1").arg(i);
        tasques += QStringLiteral(" AND (X_TAREA<>:%1)").arg(nom);
        p.insert(nom, QString(lletres.at(i)));
    }

    const QString inici = DataHora(motor, "X_FECHA_I", "X_HORA_I");
    // The order of these columns is part of the query: the form with users sorts by position,
    // where 12 is X_USUARIO, 2 STARTTIME, 5 X_NUMERO, 18 X_TAREA and 19 X_STATUS. A column
    // inserted before the nineteenth shifts those numbers and must be matched in the ORDER BY.
    // Correspondence gets a blank instead of its detail text, under the same column name.
    const QString columnes =
        QStringLiteral("SELECT CAST(X_NUMERO AS CHAR(8)) AS KEYFIELD, ") + inici + QStringLiteral(" AS STARTTIME, ")
        + QStringLiteral("{fn IIF((X_TAREA='C') OR (X_TAREA='O'), ") + UnMinutMes(motor, inici) + QStringLiteral(", ")
        + DataHora(motor, "X_FECHA_F", "X_HORA_F") + QStringLiteral(")} AS ENDTIME, X_ASUNTO AS SUBJECT, ")
        + QStringLiteral("X_NUMERO, X_FECHA_I, X_HORA_I, X_FECHA_F, X_HORA_F, X_FECHA_R, X_HORA_R, X_USUARIO, "
                         "X_TIP_DEST, X_NUM_PRO, X_NUM_VEN, X_NUM_PCL, X_NUM_CLI, X_TAREA, X_STATUS, X_ASUNTO, "
                         "{fn IIF(X_TAREA='O',' ',X_DETALLE)} AS X_DETALLE FROM KDCRM \r\n");
    // The same conditions go into both halves of the UNION ALL and use the same parameter names,
    // so each value is bound once. The halves split on X_FECHA_I against pFECHA1, at or after it
    // and before it, so no task can appear twice.
    const QString filtres = usuaris + QStringLiteral("\r\n") + tasques + QStringLiteral("\r\n");
    // A task is in the window when it overlaps it, correspondence ("O") when it starts inside it.
    QString sql;
    if (nomsUsuaris.isEmpty()) {
        sql = columnes
              + QStringLiteral("WHERE (((X_TAREA<>'O') AND (X_FECHA_I<=:pFECHA2) AND (X_FECHA_F>=:pFECHA1)) OR "
                               "((X_TAREA='O') AND (X_FECHA_I>=:pFECHA1) AND (X_FECHA_I<=:pFECHA2)))\r\n")
              + filtres + QStringLiteral("ORDER BY X_USUARIO, STARTTIME, X_NUMERO, X_TAREA, X_STATUS");
    } else {
        // The same rows for the users' days in two parts, each bounded through a user's index: the
        // tasks that start inside the window (by user and start), and the ones that started before
        // it and still run into it (by user and end). Ordered as above, by the columns' places.
        sql = columnes
              + QStringLiteral("WHERE (X_FECHA_I>=:pFECHA1) AND (X_FECHA_I<=:pFECHA2) AND ((X_TAREA='O') OR "
                               "((X_TAREA<>'O') AND (X_FECHA_F>=:pFECHA1)))\r\n")
              + filtres + QStringLiteral("UNION ALL\r\n") + columnes
              + QStringLiteral("WHERE (X_FECHA_F>=:pFECHA1) AND (X_FECHA_I<:pFECHA1) AND (X_TAREA<>'O')\r\n") + filtres
              + QStringLiteral("ORDER BY 12, 2, 5, 18, 19");
    }

    // The previous query is closed and released before its replacement is created, so the store
    // holds one planner query at a time.
    TancaQueryCRM();
    fQueryCRM = std::make_unique<dal::Query>(Connexio(), sql);
    for (auto it = p.begin(); it != p.end(); ++it)
        fQueryCRM->SetParam(it.key(), it.value());
    return fQueryCRM->Open();
}

// Walks the open query to its end and closes it, so its rows can be fetched once per ObraQueryCRM.
// Without an active query the list is empty.
QList<QVariantMap> tKDCRMF_B::FilesQueryCRM()
{
    QList<QVariantMap> r;
    if (!fQueryCRM || !fQueryCRM->Active())
        return r;
    for (; !fQueryCRM->Eof(); fQueryCRM->Next()) {
        QVariantMap fila;
        for (int i = 0; i < fQueryCRM->FieldCount(); ++i)
        {
            const QVariant v = fQueryCRM->Value(i);
            // Names go in capitals and memo bytes become text, as in the list queries, so
            // ValorsDeFila can be given rows from either source.
            fila.insert(fQueryCRM->FieldName(i).toUpper(), v.typeId() == QMetaType::QByteArray ? TextMemoCRM(v) : v);
        }
        r << fila;
    }
    fQueryCRM->Close();
    return r;
}

void tKDCRMF_B::TancaQueryCRM()
{
    if (fQueryCRM)
        fQueryCRM->Close();
    fQueryCRM.reset();
}

// Finds how far back a user's agenda must reach: 1 January of the year of the earliest start, or
// parMinStdDate when that is valid and earlier still. parMinDate keeps the caller's value when
// there is nothing to go by.
void tKDCRMF_B::BuscaDataMinimaUsuaris(const QString& parUsuario, QDate& parMinDate, const QDate& parMinStdDate)
{
    dal::Query q(Connexio(), QStringLiteral("SELECT MIN(X_FECHA_I) FROM KDCRM WHERE (X_USUARIO=:pX_USUARIO)"));
    q.SetParam(QStringLiteral("pX_USUARIO"), parUsuario.trimmed());
    // MIN over no rows still returns one row holding NULL, so the null test is what catches a user
    // without dated tasks.
    if (!q.Open() || q.Eof() || q.IsNull(0))
        return;
    const QDate primer(q.Value(0).toDate().year(), 1, 1);
    q.Close();
    parMinDate = parMinStdDate.isValid() && parMinStdDate < primer ? parMinStdDate : primer;
}

// Copies a task under a new number for parUsuario. Reading the source, choosing the number and
// inserting share one transaction. The X_FECHA_R and X_HORA_R stamp is not among the copied
// columns. parNumeroDesti is written only on success.
bool tKDCRMF_B::KDCRMDuplicaRegistreCRM(const QString& parNumeroOrigen, const QString& parUsuario,
                                        QString& parNumeroDesti)
{
    qint64 origen = 0;
    if (!Numero(parNumeroOrigen, origen))
        return false;
    dal::Transaction t(Connexio());
    dal::Query llegeix(Connexio(),
                       QStringLiteral("SELECT X_TIP_DEST, X_NUM_PRO, X_NUM_VEN, X_NUM_PCL, X_NUM_CLI, X_TAREA, X_FECHA_I, "
                                      "X_HORA_I, X_FECHA_F, X_HORA_F, X_STATUS, X_ASUNTO, X_DETALLE FROM KDCRM "
                                      "WHERE (X_NUMERO=:pX_NUMERO)"),
                       &t);
    llegeix.SetParam(kNumero, origen);
    if (!llegeix.Open() || llegeix.Eof())
        return false;
    // These names must stay in the order of the SELECT above, because the values are read by
    // position and then bound by name as "p" plus the column. A new column has to be added to the
    // SELECT, this table, the loop's 13 and the INSERT together.
    static const char* const columnes[] = {"X_TIP_DEST", "X_NUM_PRO", "X_NUM_VEN", "X_NUM_PCL", "X_NUM_CLI",
                                           "X_TAREA",    "X_FECHA_I", "X_HORA_I",  "X_FECHA_F", "X_HORA_F",
                                           "X_STATUS",   "X_ASUNTO",  "X_DETALLE"};
    QVariantMap valors;
    for (int i = 0; i < 13; ++i)
        valors.insert(QStringLiteral("p") + QLatin1String(columnes[i]), llegeix.Value(i));
    llegeix.Close();
    dal::Query insereix(Connexio(),
                        QStringLiteral("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TIP_DEST, X_NUM_PRO, X_NUM_VEN, "
                                       "X_NUM_PCL, X_NUM_CLI, X_TAREA, X_FECHA_I, X_HORA_I, X_FECHA_F, X_HORA_F, "
                                       "X_STATUS, X_ASUNTO, X_DETALLE) VALUES (:pX_NUMERO, :pX_USUARIO, :pX_TIP_DEST, "
                                       ":pX_NUM_PRO, :pX_NUM_VEN, :pX_NUM_PCL, :pX_NUM_CLI, :pX_TAREA, :pX_FECHA_I, "
                                       ":pX_HORA_I, :pX_FECHA_F, :pX_HORA_F, :pX_STATUS, :pX_ASUNTO, :pX_DETALLE)"),
                        &t);
    for (auto it = valors.begin(); it != valors.end(); ++it)
        insereix.SetParam(it.key(), it.value());
    // The user is not read from the source: the copy belongs to the user given by the caller.
    insereix.SetParam(QStringLiteral("pX_USUARIO"), parUsuario.trimmed());
    for (;;) {
        const qint64 n = DonaSeguentNumeroCRM(Connexio(), &t);
        // The copy never takes the last number.
        if (n >= NumeroMaximCRM)
            break;
        // Only the number is set again on each attempt; the other values were bound before the
        // loop.
        insereix.SetParam(kNumero, n);
        if (insereix.Exec()) {
            if (!t.Commit())
                break;
            // The new number is handed out after the commit, so the caller never receives the
            // number of a copy that was not kept.
            parNumeroDesti = QString::number(n);
            return true;
        }
        // Another workstation took the number: the next one.
        if (!EsClauRepetidaBD(insereix.LastError(), Connexio().engine()))
            break;
    }
    // Reached when the numbers run out, the insert fails for a reason other than a repeated key,
    // or the commit fails.
    t.Rollback();
    return false;
}

// Builds the parameters that the update methods have in common: the task number and the present
// date and time for the X_FECHA_R and X_HORA_R stamp. The map is filled even when the number is
// not valid, so callers must test parValid before they run anything with it.
QVariantMap tKDCRMF_B::Segell(const QString& parNumero, bool& parValid) const
{
    qint64 n = 0;
    parValid = Numero(parNumero, n);
    QDateTime ara;
    QString hora;
    DonaDataHoraActualCRM(ara, hora);
    return {{kNumero, n}, {QStringLiteral("pX_FECHA_R"), ara.date()}, {QStringLiteral("pX_HORA_R"), hora}};
}

// Runs one writing statement in its own transaction, so it is either committed whole or rolled
// back. True means that both statement and commit succeeded; the number of rows touched is not
// checked here.
bool tKDCRMF_B::Executa(const QString& parSQL, const QVariantMap& parParametres)
{
    dal::Transaction t(Connexio());
    dal::Query q(Connexio(), parSQL, &t);
    for (auto it = parParametres.begin(); it != parParametres.end(); ++it)
        q.SetParam(it.key(), it.value());
    if (!q.Exec() || !t.Commit()) {
        t.Rollback();
        return false;
    }
    return true;
}

bool tKDCRMF_B::KDCRMActualitzaRegistreCRM(const QString& parNumero, const QDate& parFechaI, const QString& parHoraI,
                                           const QDate& parFechaF, const QString& parHoraF, const QString& parUsuario)
{
    bool valid = false;
    QVariantMap p = Segell(parNumero, valid);
    // An invalid QDate is bound as an empty QVariant, so that the column becomes NULL. The queries
    // rely on this: a task counts as unassigned when X_FECHA_I is NULL.
    p.insert(QStringLiteral("pX_FECHA_I"), parFechaI.isValid() ? QVariant(parFechaI) : QVariant());
    p.insert(QStringLiteral("pX_HORA_I"), parHoraI);
    p.insert(QStringLiteral("pX_FECHA_F"), parFechaF.isValid() ? QVariant(parFechaF) : QVariant());
    p.insert(QStringLiteral("pX_HORA_F"), parHoraF);
    p.insert(QStringLiteral("pX_USUARIO"), parUsuario.trimmed());
    return valid
           && Executa(QStringLiteral("UPDATE KDCRM SET X_FECHA_I=:pX_FECHA_I, X_HORA_I=:pX_HORA_I, X_FECHA_F=:pX_FECHA_F, "
                                     "X_HORA_F=:pX_HORA_F, X_FECHA_R=:pX_FECHA_R, X_HORA_R=:pX_HORA_R, "
                                     "X_USUARIO=:pX_USUARIO WHERE (X_NUMERO=:pX_NUMERO)"),
                      p);
}

bool tKDCRMF_B::KDCRMActualitzaStatusRegistreCRM(const QString& parNumero, const QString& parStatus)
{
    bool valid = false;
    QVariantMap p = Segell(parNumero, valid);
    // Only the first letter is stored. Toggles such as "VP" are resolved by PosaStatusEntradaCRM
    // before this call; passed directly, that text would be stored as "V".
    p.insert(QStringLiteral("pX_STATUS"), parStatus.left(1));
    return valid
           && Executa(QStringLiteral("UPDATE KDCRM SET X_FECHA_R=:pX_FECHA_R, X_HORA_R=:pX_HORA_R, X_STATUS=:pX_STATUS "
                                     "WHERE (X_NUMERO=:pX_NUMERO)"),
                      p);
}

// Marks a task as done ("R"). A task that had no start is also given one at the present time, so
// that it finds a place in the agenda; one that had a start keeps its dates.
bool tKDCRMF_B::KDCRMActualitzaARealitzatRegistreCRM(const QString& parNumero, bool parHiHaStartTime,
                                                     bool parEsCorreuoCorrespondencia)
{
    bool valid = false;
    QVariantMap p = Segell(parNumero, valid);
    p.insert(QStringLiteral("pX_STATUS"), QStringLiteral("R"));
    QString sql = QStringLiteral("UPDATE KDCRM SET ");
    if (!parHiHaStartTime) {
        const int interval = DonaIntervalCRM(fThread);
        const QDateTime ara = AraCRM();
        // Start and end come from the same clock reading. At 10:37 with an interval of 15 the
        // start is 10:30, and the end is 10:52 rounded down to 10:45, so the task fills one slot.
        // If the end passes midnight, its date moves on with it.
        const QDateTime inici = ArrodoneixAIntervalCRM(ara, interval);
        sql += QStringLiteral("X_FECHA_I=:pX_FECHA_I, X_HORA_I=:pX_HORA_I, ");
        p.insert(QStringLiteral("pX_FECHA_I"), inici.date());
        p.insert(QStringLiteral("pX_HORA_I"), inici.time().toString(QStringLiteral("HHmm")));
        // Mail and correspondence get no end columns, since the queries give them an end one
        // minute after the start.
        if (!parEsCorreuoCorrespondencia) {
            const QDateTime fi = ArrodoneixAIntervalCRM(ara.addSecs(qint64(interval) * 60), interval);
            sql += QStringLiteral("X_FECHA_F=:pX_FECHA_F, X_HORA_F=:pX_HORA_F, ");
            p.insert(QStringLiteral("pX_FECHA_F"), fi.date());
            p.insert(QStringLiteral("pX_HORA_F"), fi.time().toString(QStringLiteral("HHmm")));
        }
    }
    sql += QStringLiteral("X_FECHA_R=:pX_FECHA_R, X_HORA_R=:pX_HORA_R, X_STATUS=:pX_STATUS WHERE (X_NUMERO=:pX_NUMERO)");
    return valid && Executa(sql, p);
}

// Makes the task last the whole of one day, from 00:00 to 23:59, keeping start and end on the same
// date so that it does not run into the next day's window. An invalid date is refused before
// anything is written.
bool tKDCRMF_B::KDCRMActualitzaTotElDiaRegistreCRM(const QString& parNumero, const QDate& parFechaI)
{
    bool valid = false;
    QVariantMap p = Segell(parNumero, valid);
    p.insert(QStringLiteral("pX_FECHA_I"), parFechaI);
    p.insert(QStringLiteral("pX_HORA_I"), QStringLiteral("0000"));
    p.insert(QStringLiteral("pX_FECHA_F"), parFechaI);
    p.insert(QStringLiteral("pX_HORA_F"), QStringLiteral("2359"));
    return valid && parFechaI.isValid()
           && Executa(QStringLiteral("UPDATE KDCRM SET X_FECHA_I=:pX_FECHA_I, X_HORA_I=:pX_HORA_I, X_FECHA_F=:pX_FECHA_F, "
                                     "X_HORA_F=:pX_HORA_F, X_FECHA_R=:pX_FECHA_R, X_HORA_R=:pX_HORA_R "
                                     "WHERE (X_NUMERO=:pX_NUMERO)"),
                      p);
}

// Renews only the stamp of a task. Segell already supplies the three parameters that the statement
// needs, so nothing is added to the map.
bool tKDCRMF_B::KDCRMActualitzaDataHoraRectificacioRegistreCRM(const QString& parNumero)
{
    bool valid = false;
    const QVariantMap p = Segell(parNumero, valid);
    return valid
           && Executa(QStringLiteral("UPDATE KDCRM SET X_FECHA_R=:pX_FECHA_R, X_HORA_R=:pX_HORA_R WHERE (X_NUMERO=:pX_NUMERO)"),
                      p);
}

bool tKDCRMF_B::KDCRMActualitzaItemSenseAssignarRegistreCRM(const QString& parNumero, const QString& parUsuario)
{
    bool valid = false;
    QVariantMap p = Segell(parNumero, valid);
    // The dates are written as NULL in the statement itself, while the hours become empty texts.
    // It is the NULL start that puts the task into the query of CarregaSenseAssignarCRM and keeps
    // it out of the planner's window.
    p.insert(QStringLiteral("pX_HORA_I"), QString());
    p.insert(QStringLiteral("pX_HORA_F"), QString());
    p.insert(QStringLiteral("pX_USUARIO"), parUsuario.trimmed());
    return valid
           && Executa(QStringLiteral("UPDATE KDCRM SET X_FECHA_I=NULL, X_FECHA_F=NULL, X_HORA_I=:pX_HORA_I, "
                                     "X_HORA_F=:pX_HORA_F, X_FECHA_R=:pX_FECHA_R, X_HORA_R=:pX_HORA_R, "
                                     "X_USUARIO=:pX_USUARIO WHERE (X_NUMERO=:pX_NUMERO)"),
                      p);
}

bool tKDCRMF_B::KDCRMEsborraRegistreCRM(const QString& parNumero)
{
    // Uses Numero directly instead of Segell, because a deleted row has no stamp to set and the
    // statement takes no parameter but the number.
    qint64 n = 0;
    return Numero(parNumero, n)
           && Executa(QStringLiteral("DELETE FROM KDCRM WHERE (X_NUMERO=:pX_NUMERO)"), {{kNumero, n}});
}

// Finds a free number by trying: parInsereix does the insert and reports how it went. If 41 is
// already taken, 42 is tried next without asking the table again, up to and including the maximum.
// Another kind of error stops at once and stays in parTipusError for the caller; parCampError is
// set here only when the numbers run out.
bool tKDCRMF_B::AltaNumeroAutomatic(const std::function<tZ72BDError(qint64)>& parInsereix,
                                    tZ72BDError& parTipusError, QString& parCampError)
{
    for (qint64 n = DonaSeguentNumeroCRM(Connexio()); n <= NumeroMaximCRM; ++n) {
        parTipusError = parInsereix(n);
        if (parTipusError == bdErr_No)
            return true;
        if (parTipusError != bdErr_ClaveRepetida)
            return false;
    }
    parTipusError = bdErr_ClaveMaximaSuperada;
    parCampError = QStringLiteral("Codi");
    return false;
}

bool tKDCRMF_B::NumeroDinsRang(const QString& parNumero, tZ72BDError& parTipusError, QString& parCampError)
{
    bool ok = false;
    const qint64 n = parNumero.trimmed().toLongLong(&ok);
    // Text that is not a number fails just like a number above the maximum, with the same error
    // and field.
    if (ok && n <= NumeroMaximCRM)
        return true;
    parTipusError = bdErr_ClaveMaximaSuperada;
    parCampError = QStringLiteral("Codi");
    return false;
}

// Looks up whose task it is, so that the answer can be passed to PotVeureTasca or
// PotModificarTasca. An empty text stands for an invalid number, a failed query or a task that
// does not exist.
QString tKDCRMF_B::UsuariTasca(const QString& parNumero) const
{
    qint64 n = 0;
    if (!Numero(parNumero, n))
        return {};
    dal::Query q(Connexio(), QStringLiteral("SELECT X_USUARIO FROM KDCRM WHERE (X_NUMERO=:pX_NUMERO)"));
    q.SetParam(kNumero, n);
    if (!q.Open() || q.Eof())
        return {};
    const QString u = q.Value(0).toString().trimmed();
    q.Close();
    return u;
}

bool tKDCRMF_B::PotVeureTasca(const QString& parUsuari) const
{
    // The user's own tasks need no right at all. For other people's, read access or more is
    // enough, a test that relies on the access levels being ordered from less to more.
    return parUsuari.trimmed() == fThread.LUsuari().trimmed() || Dret(DretTasquesAltresUsuarisCRM) >= AcLectura;
}

bool tKDCRMF_B::PotModificarTasca(const QString& parUsuari) const
{
    // Changing another user's task needs exactly full access, so someone with read access can see
    // the task through PotVeureTasca but not modify it.
    return parUsuari.trimmed() == fThread.LUsuari().trimmed() || Dret(DretTasquesAltresUsuarisCRM) == AcTotal;
}
