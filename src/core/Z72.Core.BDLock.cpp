#include "Z72.Core.BDLock.h"

#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.DriverMySQL.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QThread>

#include <exception>

namespace {

const QChar SenseInfoBloqueig(1);  // holder information meaning "no holder recorded"

tZ72DadesDeThread& Principal()
{
    return *GLOB().ThreadPrincipal;
}

[[noreturn]] void TipusNoAcceptat()
{
    throw Exception(QStringLiteral("Tipo BD no aceptado para bloqueo"));
}

tZ72Opcions Parametres(const QString& parId)
{
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("id"), parId);
    return opcions;
}

// Whether a failure means that the link to the server is gone (and with it every lock the
// session held).
bool ConnexioPerduda(const dal::Connection& parConnexio, const dal::DbError& parError)
{
    return !parConnexio.Connected() || parError.isUnreachable();
}

// Whether the link of a connection was lost (not closed on purpose): its last use found the
// server gone, or, closed since, a use of it was refused (the MySQL client reads a lost link as
// closed).
bool EnllacPerdut(const dal::Connection& parConnexio)
{
    const dal::DbError& e = parConnexio.LastError();
    return e.isUnreachable() || (!parConnexio.Connected() && e.kind == dal::ErrorKind::Usage);
}

// MySQL named locks of this process. GET_LOCK is re-entrant within a session, and every
// object of the process shares the session: a name is reserved here before it is asked for.
QMutex gMutexNoms;
QSet<QString> gNomsPresos;

bool ReservaNom(const QString& parNom)
{
    QMutexLocker lock(&gMutexNoms);
    if (gNomsPresos.contains(parNom))
        return false;
    gNomsPresos.insert(parNom);
    return true;
}

void AlliberaNom(QString& parNom)
{
    if (parNom.isEmpty())
        return;
    QMutexLocker lock(&gMutexNoms);
    gNomsPresos.remove(parNom);
    parNom.clear();
}

// The objects of this process that hold a lock (main thread only), to take them again after a
// reconnection.
QSet<tZ72BDLock*> gBloquejosPresos;

dal::TransactionOptions OpcionsSenseEspera()
{
    dal::TransactionOptions opcions;
    opcions.isolation = dal::Isolation::ReadCommittedRecordVersion;
    opcions.wait = false;
    return opcions;
}

}  // namespace

tZ72BDLock::tZ72BDLock(QObject* aOwner)
    : QObject(aOwner)
{
}

tZ72BDLock::~tZ72BDLock()
{
    gBloquejosPresos.remove(this);
    try {
        Release_Lock();
    } catch (...) {
        // A destructor cannot report; the server frees the lock with the connection anyway.
    }
}

bool tZ72BDLock::SenseBloqueigComu(tZ72TipusBaseDades parTipusBaseDades)
{
    return parTipusBaseDades == tZ72BD_ComuPrograma
           && (GLOB().Programa() == QLatin1String("JOVRASTE") || !ProgramaComple().trimmed().isEmpty());
}

dal::Connection& tZ72BDLock::Connexio(tZ72TipusBaseDades parTipusBaseDades)
{
    return parTipusBaseDades == tZ72BD_Empresa ? Principal().GetConnexioEmpresa() : Principal().ConnexioComu();
}

QString tZ72BDLock::DonaNomBloqueig(const QString& parId, tZ72TipusBaseDades parTipusBaseDades)
{
    const tZ72DadesDeThread& principal = Principal();
    // Named locks are global to the server: installations that share it under database
    // prefixes keep their locks apart by the same prefixes as their databases.
    const QString servidor = DonaCampN(principal.IPServidor, 1, QString(QChar(1)));
    const QString prefix = DonaPrefixBD(servidor);
    if (parTipusBaseDades == tZ72BD_Empresa)
        return prefix + principal.Identitat().Programa2 + u'_' + principal.Exercici() + u'_' + principal.NumEmpresa()
               + u'#' + parId;
    return prefix + DonaPrefixBDComu(servidor) + principal.Identitat().Programa2B + u'#' + parId;
}

bool tZ72BDLock::Get_Lock(const QString& parId, tZ72TipusBaseDades parTipusBaseDades,
                          const QString& parDadesInfoBloqueigPADURE)
{
    if (SenseBloqueigComu(parTipusBaseDades))
        return true;
    if (parTipusBaseDades != tZ72BD_Empresa && parTipusBaseDades != tZ72BD_ComuPrograma)
        TipusNoAcceptat();
    if (!fLockedID.isEmpty())
        return false;
    fTipusBaseDades = parTipusBaseDades;
    fNomTaula = parTipusBaseDades == tZ72BD_Empresa ? Principal().Identitat().Programa2 + QStringLiteral("BLQ")
                                                    : QStringLiteral("BLQ");
    dal::Connection& connexio = Connexio(parTipusBaseDades);
    bool pres = Pren(connexio, parId, parDadesInfoBloqueigPADURE);
    if (!pres && fIdAnterior == parId && fTipusAnterior == parTipusBaseDades && fAnterior.Sessio >= 0) {
        // The session this object held the lock on before may still be on the server, holding it
        // (ended by an administrator but not gone yet, or cut off by the network): that is no
        // other workstation. It is ended, or where the login may not, waited for.
        QDeadlineTimer limit(LimitSessioAnterior);
        bool acabada = false;
        while (!pres && SessioAnteriorElTe(connexio, parId)) {
            if (!acabada) {
                AcabaSessioAnterior(connexio);
                acabada = true;
            }
            if (limit.hasExpired())
                break;
            QThread::msleep(20);
            pres = Pren(connexio, parId, parDadesInfoBloqueigPADURE);
        }
        // Gone between the last attempt and the question: once more.
        if (!pres && acabada && !limit.hasExpired())
            pres = Pren(connexio, parId, parDadesInfoBloqueigPADURE);
    }
    if (pres) {
        fDadesInfo = parDadesInfoBloqueigPADURE;
        gBloquejosPresos.insert(this);
        fIdAnterior.clear();
        fAnterior = tSessio();
    }
    return pres;
}

bool tZ72BDLock::Pren(dal::Connection& parConnexio, const QString& parId, const QString& parDadesInfo)
{
    return Principal().Engine == te_MySql ? Get_LockMySQL(parConnexio, parId, parDadesInfo)
                                          : Get_LockFireBird(parConnexio, parId, parDadesInfo);
}

bool tZ72BDLock::SessioAnteriorElTe(dal::Connection& parConnexio, const QString& parId)
{
    if (!parConnexio.Connected())
        return false;
    if (Principal().Engine == te_MySql) {
        // The holder's session number, this one's, and when the server started: numbers start
        // again with a restarted server, where another workstation's session may have ours.
        dal::Query q(parConnexio, QStringLiteral("SELECT IS_USED_LOCK(:id), CONNECTION_ID(), UNIX_TIMESTAMP() - "
                                                 "(SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS "
                                                 "WHERE VARIABLE_NAME = 'UPTIME')"));
        q.SetParam(QStringLiteral("id"), DonaNomBloqueig(parId, fTipusAnterior));
        if (!q.Open() || q.Eof() || q.IsNull(0) || q.IsNull(2))
            return false;
        const qint64 titular = q.Value(0).toLongLong();
        // One second for the two clocks' rounding.
        return titular == fAnterior.Sessio && titular != q.Value(1).toLongLong()
               && q.Value(2).toLongLong() <= fAnterior.Instant + 1;
    }
    // Firebird: the row stays locked while the transaction that locked it is listed (started,
    // whatever its MON$STATE says of a statement running), and only the session that took it can
    // end it. Numbers of sessions and transactions are never reused
    // by a database. The monitoring tables are read in a transaction of their own, as each
    // transaction sees them as they were when it first read them.
    dal::Transaction t(parConnexio, OpcionsSenseEspera());
    qint64 n = 0;
    {
        dal::Query q(parConnexio,
                     QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = :T "
                                    "AND MON$ATTACHMENT_ID = :A AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"),
                     &t);
        q.SetParam(QStringLiteral("T"), fAnterior.Transaccio);
        q.SetParam(QStringLiteral("A"), fAnterior.Sessio);
        if (q.Open() && !q.Eof())
            n = q.Value(0).toLongLong();
    }
    t.Commit();
    return n > 0;
}

bool tZ72BDLock::AcabaSessioAnterior(dal::Connection& parConnexio)
{
    if (Principal().Engine == te_MySql)
        return parConnexio.ExecSQL(QStringLiteral("KILL CONNECTION ") + QString::number(fAnterior.Sessio));
    dal::Transaction t(parConnexio, OpcionsSenseEspera());
    const bool ok = parConnexio.ExecSQL(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :A "
                                                       "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"),
                                        {{QStringLiteral("A"), fAnterior.Sessio}}, &t);
    return ok ? t.Commit() : (t.Rollback(), false);
}

void tZ72BDLock::RecordaAnterior()
{
    if (!fLockedID.isEmpty()) {
        fIdAnterior = fLockedID;
        fTipusAnterior = fTipusBaseDades;
        fAnterior = fSessio;
    }
    fSessio = tSessio();
}

QStringList tZ72BDLock::ReprenBloquejos()
{
    QStringList perduts;
    const QList<tZ72BDLock*> presos = gBloquejosPresos.values();
    for (tZ72BDLock* b : presos) {
        // An owner told of an earlier loss may have released or deleted other locks.
        if (!gBloquejosPresos.contains(b))
            continue;
        const QString id = b->fLockedID;
        const tZ72TipusBaseDades tipus = b->fTipusBaseDades;
        const QString info = b->fDadesInfo;
        bool pres = false;
        try {
            if (b->HiHaAlgunBloqueig())
                continue;
            pres = b->Get_Lock(id, tipus, info);
        } catch (const std::exception&) {
            b->OblidaBloqueig();
            pres = false;
        }
        if (pres) {
            // Free again does not mean untouched: another workstation may have taken it, changed
            // what it keeps and let it go meanwhile.
            bool intacte = true;
            try {
                intacte = !b->OnRepres || b->OnRepres(id);
            } catch (const std::exception&) {
                // Not known to be as it was: given up as lost.
                try {
                    b->Release_Lock();
                } catch (const std::exception&) {
                    b->OblidaBloqueig();
                }
                perduts << id;
                if (b->OnPerdut)
                    b->OnPerdut(id);
                continue;
            }
            if (!intacte)
                perduts << id;
            continue;
        }
        perduts << id;
        if (b->OnPerdut)
            b->OnPerdut(id);
    }
    return perduts;
}

bool tZ72BDLock::Get_LockMySQL(dal::Connection& parConnexio, const QString& parId, const QString& parDadesInfo)
{
    QString nom = DonaNomBloqueig(parId, fTipusBaseDades);
    if (!ReservaNom(nom))
        return false;
    bool pres = false;
    {
        dal::Query query(parConnexio, QStringLiteral("SELECT GET_LOCK(:id,0), CONNECTION_ID(), UNIX_TIMESTAMP()"));
        query.SetParam(QStringLiteral("id"), nom);
        if (!query.Open()) {
            AlliberaNom(nom);
            throw Exception(query.LastError().message);
        }
        // 1: taken; 0: held by another session; null: error on the server.
        pres = !query.Eof() && !query.IsNull(0) && query.Value(0).toInt() == 1;
        if (pres)
            fSessio = {query.Value(1).toLongLong(), -1, query.Value(2).toLongLong()};
    }
    if (!pres) {
        AlliberaNom(nom);
        return false;
    }
    fLockedID = parId;
    fNomMySQL = nom;
    if (fTipusBaseDades == tZ72BD_Empresa && Principal().Identitat().Programa2 == QLatin1String("KD")
        && parDadesInfo != QString(SenseInfoBloqueig)) {
        tZ72Opcions parametres = Parametres(u'*' + parId);
        parametres.fPosaValorOpcio(QStringLiteral("datos"), parDadesInfo);
        // The insert fails when the holder row is already there; the update then rewrites it.
        ExecutaSQLAmbParametres({QStringLiteral("INSERT INTO KDBLQ (B_ID,B_DATOS) VALUES (:id,:datos)")}, parametres,
                                &parConnexio);
        ExecutaSQLAmbParametres({QStringLiteral("UPDATE KDBLQ SET B_DATOS=:datos WHERE B_ID=:id")}, parametres,
                                &parConnexio);
    }
    return true;
}

bool tZ72BDLock::Get_LockFireBird(dal::Connection& parConnexio, const QString& parId, const QString& parDadesInfo)
{
    const QString upsert = QStringLiteral("UPDATE OR INSERT INTO ") + fNomTaula + QStringLiteral(" (B_ID) VALUES (:id)");
    const QString select = QStringLiteral("SELECT * FROM ") + fNomTaula + QStringLiteral(" WHERE B_ID=:id");
    const tZ72Opcions parametres = Parametres(parId);
    fTransaction = std::make_unique<dal::Transaction>(parConnexio, OpcionsSenseEspera());
    {
        // Makes sure the lock row exists, committed, before the lock transaction starts. NO WAIT
        // as well: while another workstation holds the row this fails at once instead of
        // waiting for it; the outcome does not matter.
        dal::Transaction previa(parConnexio, OpcionsSenseEspera());
        if (ExecutaSQLAmbParametresTransaccio(&previa, {upsert, select}, parametres, &parConnexio))
            previa.Commit();
        else
            previa.Rollback();
    }
    // Both statements conflict at once while another transaction holds the row; success leaves
    // the row locked by fTransaction until release.
    const bool pres = fTransaction->Start()
                      && ExecutaSQLAmbParametresTransaccio(fTransaction.get(),
                                                           {upsert, select + QStringLiteral(" WITH LOCK")},
                                                           parametres, &parConnexio);
    if (!pres) {
        fTransaction.reset();
        return false;
    }
    fLockedID = parId;
    {
        dal::Query q(parConnexio, QStringLiteral("SELECT CURRENT_CONNECTION, CURRENT_TRANSACTION FROM RDB$DATABASE"),
                     fTransaction.get());
        if (q.Open() && !q.Eof())
            fSessio = {q.Value(0).toLongLong(), q.Value(1).toLongLong(), -1};
    }
    if (fTipusBaseDades == tZ72BD_Empresa && Principal().Identitat().Programa2 == QLatin1String("KD")
        && parDadesInfo != QString(SenseInfoBloqueig)) {
        // Committed at once, so that other workstations can read the holder while the lock row
        // stays locked. A failure here leaves the lock held: only the holder's name is missing.
        tZ72Opcions holder = Parametres(u'*' + parId);
        holder.fPosaValorOpcio(QStringLiteral("datos"), parDadesInfo);
        dal::Transaction escriptura(parConnexio, OpcionsSenseEspera());
        if (ExecutaSQLAmbParametresTransaccio(
                &escriptura, {QStringLiteral("UPDATE OR INSERT INTO KDBLQ (B_ID,B_DATOS) VALUES (:id,:datos)")}, holder,
                &parConnexio))
            escriptura.Commit();
        else
            escriptura.Rollback();
    }
    return true;
}

QString tZ72BDLock::Get_QuiBloqueja(const QString& parId, tZ72TipusBaseDades parTipusBaseDades)
{
    if (parTipusBaseDades != tZ72BD_Empresa)
        TipusNoAcceptat();
    if (Principal().Identitat().Programa2 != QLatin1String("KD"))
        return QString();
    tZ72ArrayOfVariant fila;
    DonaPrimeraFilaAmbParametres(QStringLiteral("SELECT B_DATOS FROM KDBLQ WHERE B_ID=:id"), Parametres(u'*' + parId),
                                 &Principal().GetConnexioEmpresa(), fila);
    if (fila.isEmpty() || EsVariantNull(fila.at(0)))
        return QString();
    return fila.at(0).toString();
}

bool tZ72BDLock::HiHaAlgunBloqueig()
{
    if (fLockedID.isEmpty())
        return false;
    dal::Connection& connexio = Connexio(fTipusBaseDades);
    // A lost link took the lock with it on the server, but the lock is not forgotten: it stays
    // among those taken again when the person connects again, before any other work. Until then
    // the owner's step goes on and meets the closed connection there.
    if (EnllacPerdut(connexio))
        return true;
    if (Principal().Engine != te_MySql) {
        // The row lock lives as long as the lock transaction.
        if (!connexio.Connected() || !fTransaction || !fTransaction->Active()) {
            OblidaBloqueig();
            return false;
        }
        return true;
    }
    // A named lock lives as long as the server session that took it: ask whether this session
    // still owns it (a connection closed or opened again means it is gone).
    if (!connexio.Connected()) {
        OblidaBloqueig();
        return false;
    }
    dal::Query query(connexio, QStringLiteral("SELECT IS_USED_LOCK(:id)=CONNECTION_ID()"));
    query.SetParam(QStringLiteral("id"), fNomMySQL.isEmpty() ? DonaNomBloqueig(fLockedID, fTipusBaseDades) : fNomMySQL);
    if (!query.Open())
        return true;  // cannot tell (a lost link among others): the lock is not known to be gone
    if (!query.Eof() && !query.IsNull(0) && query.Value(0).toInt() == 1)
        return true;
    OblidaBloqueig();
    return false;
}

void tZ72BDLock::OblidaBloqueig()
{
    RecordaAnterior();
    gBloquejosPresos.remove(this);
    fTransaction.reset();
    fLockedID.clear();
    AlliberaNom(fNomMySQL);
}

void tZ72BDLock::Release_Lock()
{
    if (SenseBloqueigComu(fTipusBaseDades))
        return;
    gBloquejosPresos.remove(this);
    if (fLockedID.isEmpty() && !fTransaction)
        return;
    // Kept until the server answers that the lock is free: when it cannot, the session that
    // held it may still be there, holding it.
    RecordaAnterior();
    dal::Connection& connexio = Connexio(fTipusBaseDades);
    const QString id = fLockedID;
    const bool ambFilaTitular = fTipusBaseDades == tZ72BD_Empresa
                                && Principal().Identitat().Programa2 == QLatin1String("KD");
    if (Principal().Engine == te_MySql) {
        fLockedID.clear();
        QString nom = fNomMySQL;
        // Whatever the server answers below, this process no longer counts the name as held.
        AlliberaNom(fNomMySQL);
        if (id.isEmpty() || !connexio.Connected())
            return;
        // The holder row goes first, while the lock is still ours: once released, the next
        // holder may write its own.
        if (ambFilaTitular)
            ExecutaSQLAmbParametres({QStringLiteral("DELETE FROM KDBLQ WHERE (B_ID=:id)")}, Parametres(u'*' + id),
                                    &connexio);
        dal::Query query(connexio, QStringLiteral("SELECT RELEASE_LOCK(:id)"));
        query.SetParam(QStringLiteral("id"), nom.isEmpty() ? DonaNomBloqueig(id, fTipusBaseDades) : nom);
        if (query.Open()) {
            fIdAnterior.clear();
            return;
        }
        if (!ConnexioPerduda(connexio, query.LastError()))
            throw Exception(query.LastError().message);
        return;
    }
    // Firebird: whatever happens below, the object ends free.
    std::unique_ptr<dal::Transaction> transaccio = std::move(fTransaction);
    fLockedID.clear();
    if (!transaccio || !connexio.Connected())
        return;
    if (!transaccio->Rollback() || !transaccio->Start()) {
        if (ConnexioPerduda(connexio, transaccio->LastError()))
            return;
        throw Exception(transaccio->LastError().message);
    }
    tZ72Opcions parametres = Parametres(id);
    parametres.fPosaValorOpcio(QStringLiteral("id2"), ambFilaTitular ? u'*' + id : id);
    ExecutaSQLAmbParametresTransaccio(
        transaccio.get(), {QStringLiteral("DELETE FROM ") + fNomTaula + QStringLiteral(" WHERE (B_ID=:id) OR (B_ID=:id2)")},
        parametres, &connexio);
    if (transaccio->Commit()) {
        fIdAnterior.clear();
        return;
    }
    if (!ConnexioPerduda(connexio, transaccio->LastError()))
        throw Exception(transaccio->LastError().message);
}

QString IdBloqueigUsuari(const tZ72DadesDeThread& parContext, const QString& parCodi)
{
    // Trimmed in every case: "X" and "X " are one user for the database, so they must be one
    // lock too.
    const QString codi = parCodi.trimmed();
    const QString servidor = parContext.IPServidor;
    const qsizetype coixinet = servidor.indexOf(QLatin1Char('#'));
    if (parContext.Engine == te_MySql && coixinet >= 0)
        return QStringLiteral("USU=") + codi + servidor.left(coixinet + 2);
    return QStringLiteral("USU=") + codi;
}
