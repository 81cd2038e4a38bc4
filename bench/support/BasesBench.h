#pragma once
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QTemporaryDir;
namespace dal {
class Connection;
}

// A benchmark database: embedded Firebird in a temporary folder, a database of its own on the
// MariaDB test server, or a file in a temporary folder opened through the Firebird test server
// (addresses from the file named by QUORVA_TEST_ENV).
struct BaseBench {
    BaseBench();
    ~BaseBench();
    QString nom;
    std::unique_ptr<dal::Connection> c;
    std::unique_ptr<QTemporaryDir> dir;
    bool mysql = false;
};

// The test servers' settings from the file named by QUORVA_TEST_ENV (empty when none).
QHash<QString, QString> EntornProves();

// Fills a new base with the benchmark's tables; false when the engine refused.
using tOmpleBaseBench = std::function<bool(BaseBench&)>;

// The bases of this run, argument 0 first.
std::vector<std::unique_ptr<BaseBench>>& BasesBench();

// Creates and fills the embedded Firebird base (file nomFitxer) and, when the test servers are
// configured, the MariaDB base (database nomBD + the process id) and the Firebird server base;
// prints the arguments.
void CreaBasesBench(const QString& nomFitxer, const QString& nomBD, const tOmpleBaseBench& omple);

// Drops the server databases and closes every base.
void AlliberaBasesBench();

// A benchmark's size: the positive whole number in the environment variable nom, or perDefecte.
int EntornBench(const char* nom, int perDefecte);

// The install root of a benchmark run, set as the program's: a new temporary folder, in memory
// where /dev/shm exists.
std::unique_ptr<QTemporaryDir> ArrelBench();

// The server address, in the form a company context takes, of companies on the MariaDB test server
// whose databases are named after prefix and this process's id; empty when no server is configured.
QString IPServidorMariaDBBench(QChar prefix);

// Drops the MariaDB databases of every run of the benchmarks of prefix (prefix, digits, "Z72"),
// this one's included: a run killed half-way leaves none behind after the next.
void EsborraBasesMariaDBBench(const QString& ipServidor, QChar prefix);
