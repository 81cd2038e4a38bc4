#pragma once
#include "Z72.Core.Data.h"

#include <QMap>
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

    // A backup of the whole database into a file, limbo transactions ignored (and damaged pages
    // passed over where the engine can, when asked).
    bool Backup(const QString& parDatabase, const QString& parFile, const Line& parLine = {},
                bool parIgnoreChecksums = false);
    // Restores a backup file into a new database (an existing file is never replaced);
    // constraints are checked. The engine tells a truncated or garbled backup only as lines of
    // its output ("ERROR: Backup incomplete", "do not recognize ... continuing") and may still
    // end without an error: any such line, or output that stops before the engine's closing
    // line, fails the restore with that line as the error.
    bool Restore(const QString& parFile, const QString& parDatabase, const Line& parLine = {});
    // Reads the whole database through without changing it (the database must not be in use).
    // True when clean; damage found answers false with its counts in Damage().
    bool Validate(const QString& parDatabase);
    // Mends what validation finds broken (the database must not be in use): damaged records and
    // pages are released. True when the engine ran it, also when it reported what it mended
    // (counts in Damage()).
    bool Repair(const QString& parDatabase);
    // Sweeps the database.
    bool Sweep(const QString& parDatabase);
    // The records of each user table as the engine's statistics count them on the data pages
    // (also where damaged records cannot be read with SQL).
    bool RecordCounts(const QString& parDatabase, QMap<QString, qint64>& parCounts);

    const DbError& LastError() const { return fError; }
    // The counts of the engine's last validation summary ("data page errors" -> 3, "record
    // level errors" -> 12, ...); empty when it reported none.
    const QMap<QString, int>& Damage() const { return fDamage; }
    // The errors (not warnings) of Damage() whose name holds the word ("page", "record").
    int DamageErrors(const QString& parWord = QString()) const;

    // Whether a line of a restore's output says the backup is damaged.
    static bool IsRestoreErrorLine(const QString& parLine);
    // The counts of a validation's report ("Number of data page errors : 3"); a summary that
    // arrived without its counts still counts as one error.
    static QMap<QString, int> ValidationSummary(const QString& parReport);
    // Two parts of a service's report as it handed them over: the later one may repeat the
    // earlier and add to it, or carry only what followed.
    static QString JoinReports(const QString& parEarlier, const QString& parLater);

private:
    bool Run(const QByteArray& parStart, const Line& parLine);
    // The repair action with its option bits; the validation summary read from its report.
    bool Maintain(const QString& parDatabase, quint32 parOptions);

    QString fServer;
    QString fUser;
    QString fPassword;
    DbError fError;
    QMap<QString, int> fDamage;
};

}  // namespace dal
