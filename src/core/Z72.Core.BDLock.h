#pragma once
#include "Z72.Core.Dictionary.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace dal {
class Connection;
class Transaction;
}

// A logical lock between workstations on one object (an open document, the customer of a
// document, a logged-in user), held on the database server: in the company database for a
// company lock, in the program's common database otherwise. An attempt never waits: it takes the
// lock at once or fails at once, and the caller may then ask who holds it. One object holds at
// most one lock, and two objects of one process never hold the same lock. Firebird keeps a row of the lock table locked by an open NO WAIT transaction;
// MySQL takes a server-wide named lock (GET_LOCK) and writes the holder in a row. All work goes
// through the main thread's connections (GLOB().ThreadPrincipal); use it from the main thread.
// The server session that took the lock is kept with it. A session ended by an administrator or
// cut off by the network may stay on the server for a while and keep what it held: when taking a
// lock again fails and its holder is this object's own earlier session, that session is ended
// (or, where the login may not, left to go) and the lock taken again, within a bound.
class tZ72DadesDeThread;

// The id of the lock a logged-in user holds in the program's common database while the session
// lasts: "USU=" and the code (trimmed). On MySQL with a "#" in the server text the code is followed
// by the server text up to its first "#" and one character more.
QString IdBloqueigUsuari(const tZ72DadesDeThread& parContext, const QString& parCodi);

class tZ72BDLock : public QObject {
public:
    explicit tZ72BDLock(QObject* aOwner = nullptr);
    // Releases the lock held; errors of the release are swallowed here.
    ~tZ72BDLock() override;
    tZ72BDLock(const tZ72BDLock&) = delete;
    tZ72BDLock& operator=(const tZ72BDLock&) = delete;

    // Takes the lock parId (at most 16 characters; 15 when a holder is recorded) of a company or
    // program-common database; parDadesInfoBloqueigPADURE is the holder recorded with a company
    // lock (the user code), or the one-character text of code 1 for none. False when another
    // holds it or this object already holds a lock. Where this object held parId last on a server
    // session that still holds it, that session is ended and the lock taken (see the class
    // comment); false when it has not let go within LimitSessioAnterior. True without holding anything for a
    // program-common lock while an add-on program runs. Raises Exception for another database
    // kind and, on MySQL, when the lock query fails (a lost connection among others).
    bool Get_Lock(const QString& parId, tZ72TipusBaseDades parTipusBaseDades, const QString& parDadesInfoBloqueigPADURE);
    // The holder recorded with the company lock parId; empty when none. Raises Exception for a
    // kind other than company.
    QString Get_QuiBloqueja(const QString& parId, tZ72TipusBaseDades parTipusBaseDades);
    // Whether this object holds a lock. A lock whose link to the server was lost is gone on the
    // server but kept here, to be taken again on connecting again (ReprenBloquejos): true until
    // then. One whose connection was closed or opened again without it is dropped: false.
    bool HiHaAlgunBloqueig();
    // Frees the lock held, if any. A lock lost with its connection is simply dropped.
    void Release_Lock();

    // The caller's id of the lock held; empty when none.
    QString LockedID() const { return fLockedID; }
    // Called when the session's connections were opened again after a loss and this object's
    // lock could not be taken again (another workstation took it meanwhile): the object then
    // holds nothing, and its owner must not go on writing what the lock kept.
    std::function<void(const QString& parId)> OnPerdut;
    // Called when the lock, lost with the connection, was taken again on connecting again: the
    // owner answers whether what the lock keeps is still as the owner last read or wrote it
    // (another workstation may have taken the lock, changed it and let it go meanwhile). False:
    // the owner has told the person and read it again.
    std::function<bool(const QString& parId)> OnRepres;
    // After the session's connections were opened again: every lock an object of this process
    // held and lost with its connection is taken again, before any other work goes on. Those
    // another workstation holds now are dropped and their owners told through OnPerdut; those
    // taken again whose owner found them changed (OnRepres) are kept; the ids of both are
    // returned. Locks still held are left as they are.
    static QStringList ReprenBloquejos();

    // The server-wide name of a MySQL named lock: for a company lock the module code, "_", the
    // fiscal year, "_", the company number, "#" and the id ("KD_2019_0001#cap=15"); for a
    // program-common lock the product code, "#" and the id. A server address whose server field
    // carries database prefixes (installations sharing one MySQL server) puts them in front.
    static QString DonaNomBloqueig(const QString& parId, tZ72TipusBaseDades parTipusBaseDades);

    // The server session that took the lock held (CONNECTION_ID() on MySQL, CURRENT_CONNECTION on
    // Firebird); -1 when none is held or it could not be read.
    qint64 SessioServidor() const { return fSessio.Sessio; }
    // How long taking a lock again waits for an earlier session of this object to let it go.
    static inline int LimitSessioAnterior = 10000;  // milliseconds

private:
    // A server session that took a lock.
    struct tSessio {
        qint64 Sessio = -1;      // CONNECTION_ID() / CURRENT_CONNECTION
        qint64 Transaccio = -1;  // Firebird: the lock transaction (CURRENT_TRANSACTION)
        qint64 Instant = -1;     // MySQL: the server's clock then (UNIX_TIMESTAMP()), to tell a restart since
    };
    bool Pren(dal::Connection& parConnexio, const QString& parId, const QString& parDadesInfo);
    // Whether the lock parId is held now by this object's earlier session fAnterior (never the
    // connection's current one).
    bool SessioAnteriorElTe(dal::Connection& parConnexio, const QString& parId);
    // Ends the earlier session fAnterior as an administrator would; false when refused.
    bool AcabaSessioAnterior(dal::Connection& parConnexio);
    void RecordaAnterior();

    static bool SenseBloqueigComu(tZ72TipusBaseDades parTipusBaseDades);
    static dal::Connection& Connexio(tZ72TipusBaseDades parTipusBaseDades);
    bool Get_LockMySQL(dal::Connection& parConnexio, const QString& parId, const QString& parDadesInfo);
    bool Get_LockFireBird(dal::Connection& parConnexio, const QString& parId, const QString& parDadesInfo);
    void OblidaBloqueig();

    QString fLockedID;
    QString fDadesInfo;  // the holder recorded with the lock held, to record it again
    QString fNomMySQL;  // the server-wide name of the MySQL lock held, reserved in this process
    std::unique_ptr<dal::Transaction> fTransaction;
    QString fNomTaula;
    tZ72TipusBaseDades fTipusBaseDades = tZ72BD_Empresa;
    tSessio fSessio;  // the session of the lock held
    // The lock this object held last and the session that held it, once dropped or released.
    QString fIdAnterior;
    tZ72TipusBaseDades fTipusAnterior = tZ72BD_Empresa;
    tSessio fAnterior;
};
