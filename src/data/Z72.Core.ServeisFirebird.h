#pragma once
#include "Z72.Core.Data.h"

#include <functional>

namespace dal {

// The service manager of a Firebird server (or of the embedded engine when no server is named):
// the engine itself writes a backup file of a database, restores one over a database, repairs
// and sweeps. User and password travel in the service's parameter block, never on a command
// line; paths are given as the server sees them.
class FirebirdService {
public:
    // One line of the engine's verbose output.
    using Line = std::function<void(const QString&)>;

    // The server ("host/port"; empty: the embedded engine) and the login.
    FirebirdService(const QString& parServer, const QString& parUser, const QString& parPassword);
    // The server and login of an open (or configured) connection: its "Server", "User_Name" and
    // "Password" parameters.
    static FirebirdService ForConnection(const Connection& parConnexio);

    // A backup of the whole database into a file, limbo transactions ignored.
    bool Backup(const QString& parDatabase, const QString& parFile, const Line& parLine = {});
    // Restores a backup file, replacing the database when it exists; constraints are checked.
    bool Restore(const QString& parFile, const QString& parDatabase, const Line& parLine = {});
    // Mends what validation finds broken (the database must not be in use).
    bool Repair(const QString& parDatabase);
    // Sweeps the database.
    bool Sweep(const QString& parDatabase);

    const DbError& LastError() const { return fError; }

private:
    bool Run(const QByteArray& parStart, const Line& parLine);
    // The repair action with its option bits.
    bool Maintain(const QString& parDatabase, quint32 parOptions);

    QString fServer;
    QString fUser;
    QString fPassword;
    DbError fError;
};

}  // namespace dal
