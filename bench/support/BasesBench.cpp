/*
 * Creates and fills one benchmark database per available engine, and removes them at the end.
 * CreaBasesBench tries embedded Firebird, MariaDB and the Firebird server in turn, and keeps those
 * that succeed in one shared list whose positions are the benchmark arguments; AlliberaBasesBench
 * empties it. Server settings come from EntornProves, and an engine without an address is left
 * out. The remaining functions serve benchmarks that work on whole companies: a temporary install
 * root, a server address with a prefix for each process, and the removal of databases by that
 * prefix.
 */
#include "BasesBench.h"
#include "FinalBench.h"

#include "Z72.Core.Data.h"
#include "Z72.Core.DriverMySQL.h"
#include "Z72.Core.ServerSettings.h"
#include "Z72.Util.Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

// Defined here because the header only declares the connection and folder types, and destroying a
// unique_ptr needs the complete type.
BaseBench::BaseBench() = default;
BaseBench::~BaseBench() = default;

QHash<QString, QString> EntornProves()
{
    QHash<QString, QString> v;
    // With the variable unset the name is empty and the open fails, so the result is an empty
    // table and the server engines are skipped.
    QFile f(qEnvironmentVariable("QUORVA_TEST_ENV"));
    if (!f.open(QIODevice::ReadOnly))
        return v;
    for (const QByteArray& linia : f.readAll().split('\n')) {
        // Only the first equals sign separates, so A=b=c gives key A and value b=c. Lines without
        // one, or starting with one, are passed over; a repeated key keeps its last value.
        const int eq = linia.indexOf('=');
        if (eq > 0)
            v.insert(QString::fromUtf8(linia.left(eq)).trimmed(), QString::fromUtf8(linia.mid(eq + 1)).trimmed());
    }
    return v;
}

namespace {


std::unique_ptr<BaseBench> Firebird(const QString& nomFitxer, const tOmpleBaseBench& omple)
{
    auto b = std::make_unique<BaseBench>();
    b->nom = QStringLiteral("FirebirdEmbedded");
    b->dir = std::make_unique<QTemporaryDir>();
    b->c = std::make_unique<dal::Connection>();
    b->c->Params() << QStringLiteral("Server=") << QStringLiteral("DriverID=FIREBIRDQ8")
                   << QStringLiteral("Database=") + b->dir->filePath(nomFitxer)
                   << QStringLiteral("User_Name=SYSDBA") << QStringLiteral("Password=");
    // The filler runs only if the database was created. Either failure prints the connection's
    // last error and returns null, which leaves this engine out of the list.
    if (!b->c->CreateDatabase(16384) || !omple(*b)) {
        std::fprintf(stderr, "Firebird: %s\n", qPrintable(b->c->LastError().toString()));
        return nullptr;
    }
    return b;
}

// The same file on the Firebird test server (it runs on this host and writes the temporary folder).
std::unique_ptr<BaseBench> FirebirdServidor(const QString& nomFitxer, const tOmpleBaseBench& omple)
{
    const auto env = EntornProves();
    const QString adreca = env.value(QStringLiteral("QUORVA_TEST_FB"));
    if (adreca.isEmpty())
        return nullptr;
    auto b = std::make_unique<BaseBench>();
    b->nom = QStringLiteral("FirebirdServer");
    b->dir = std::make_unique<QTemporaryDir>();
    // QTemporaryDir gives access to its owner alone, but here the server process, which may run as
    // another user, has to create the database file inside.
    QFile::setPermissions(b->dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                              QFile::WriteOther | QFile::ExeOther);
    b->c = std::make_unique<dal::Connection>();
    b->c->Params() << QStringLiteral("Server=") + adreca << QStringLiteral("DriverID=FIREBIRDQ8")
                   << QStringLiteral("Database=") + b->dir->filePath(nomFitxer)
                   << QStringLiteral("User_Name=") + env.value(QStringLiteral("QUORVA_TEST_FB_USER"))
                   << QStringLiteral("Password=") + env.value(QStringLiteral("QUORVA_TEST_FB_PASSWORD"));
    if (!b->c->CreateDatabase(16384) || !omple(*b)) {
        std::fprintf(stderr, "Firebird server: %s\n", qPrintable(b->c->LastError().toString()));
        return nullptr;
    }
    return b;
}

std::unique_ptr<BaseBench> MariaDB(const QString& nomBD, const tOmpleBaseBench& omple)
{
    const auto env = EntornProves();
    const QString adreca = env.value(QStringLiteral("QUORVA_TEST_MYSQL"));
    if (adreca.isEmpty())
        return nullptr;
    auto b = std::make_unique<BaseBench>();
    b->nom = QStringLiteral("MariaDB");
    b->mysql = true;
    b->c = std::make_unique<dal::Connection>();
    // The address is split at the colon: host:3307 gives Server=host and Port=3307. The process id
    // in the database name keeps simultaneous runs apart.
    b->c->Params() << QStringLiteral("DriverID=MySQL") << QStringLiteral("Server=") + adreca.section(QLatin1Char(':'), 0, 0)
                   << QStringLiteral("Port=") + adreca.section(QLatin1Char(':'), 1, 1)
                   << QStringLiteral("Database=%1_%2").arg(nomBD).arg(QCoreApplication::applicationPid())
                   << QStringLiteral("User_Name=") + env.value(QStringLiteral("QUORVA_TEST_MYSQL_USER"))
                   << QStringLiteral("Password=") + env.value(QStringLiteral("QUORVA_TEST_MYSQL_PASSWORD"));
    if (!b->c->CreateDatabase() || !omple(*b)) {
        std::fprintf(stderr, "MariaDB: %s\n", qPrintable(b->c->LastError().toString()));
        // The database may already exist on the server when the fill fails, and it would stay
        // there, unlike the Firebird files, which are in a temporary folder.
        b->c->DropDatabase();
        return nullptr;
    }
    return b;
}

}  // namespace

std::vector<std::unique_ptr<BaseBench>>& BasesBench()
{
    static std::vector<std::unique_ptr<BaseBench>> bases;
    return bases;
}

// The order of these calls fixes the argument numbers, and a missing engine moves the later ones
// up: without MariaDB the Firebird server becomes argument 1. That is why the numbers are printed.
void CreaBasesBench(const QString& nomFitxer, const QString& nomBD, const tOmpleBaseBench& omple)
{
    if (auto fb = Firebird(nomFitxer, omple))
        BasesBench().push_back(std::move(fb));
    if (auto my = MariaDB(nomBD, omple))
        BasesBench().push_back(std::move(my));
    if (auto servidor = FirebirdServidor(nomFitxer, omple))
        BasesBench().push_back(std::move(servidor));
    for (size_t i = 0; i < BasesBench().size(); ++i)
        std::printf("  argument %zu: %s\n", i, qPrintable(BasesBench()[i]->nom));
}

void AlliberaBasesBench()
{
    // The drop needs the connection, so it comes before the list is cleared. Firebird bases need
    // none, as their files go with their temporary folders.
    for (auto& b : BasesBench()) {
        if (b->mysql)
            b->c->DropDatabase();
    }
    BasesBench().clear();
}

// The caller must keep the returned object for the whole run, because destroying it deletes the
// folder.
std::unique_ptr<QTemporaryDir> ArrelBench()
{
    auto arrel = std::make_unique<QTemporaryDir>(QDir(QStringLiteral("/dev/shm")).exists()
                                                     ? QStringLiteral("/dev/shm/quorva-bench-XXXXXX")
                                                     : QDir::tempPath() + QStringLiteral("/quorva-bench-XXXXXX"));
    SetInstallRoot(arrel->path());
    finalbench::EsborraEnAcabar(arrel->path());
    return arrel;
}

// With prefix S and process 4321 the address is preceded by S4321#.
QString IPServidorMariaDBBench(QChar prefix)
{
    const auto env = EntornProves();
    const QString adreca = env.value(QStringLiteral("QUORVA_TEST_MYSQL"));
    if (adreca.isEmpty())
        return QString();
    return ComposaIPServidor(QStringLiteral("%1%2#").arg(prefix).arg(QCoreApplication::applicationPid()) + adreca,
                             env.value(QStringLiteral("QUORVA_TEST_MYSQL_USER")),
                             env.value(QStringLiteral("QUORVA_TEST_MYSQL_PASSWORD")));
}

void EsborraBasesMariaDBBench(const QString& ipServidor, QChar prefix)
{
    dal::Connection servidor;
    PosaParametresConnexioMySQL(servidor, ipServidor, QString(), {});
    if (!servidor.Open())
        return;
    // Names are gathered first and the query's scope ends before the first DROP, so no result set
    // is open on the connection when databases are removed.
    QStringList noms;
    {
        dal::Query q(servidor, QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME LIKE :P"));
        q.SetParam(QStringLiteral("P"), QString(prefix) + QStringLiteral("%Z72%"));
        // LIKE only narrows the list; this pattern decides. With prefix S, S4321Z72 followed by
        // anything matches, while SALESZ72 passes the LIKE but is kept, having no digits after the
        // S.
        const QRegularExpression propi(QStringLiteral("^%1[0-9]+Z72").arg(QRegularExpression::escape(QString(prefix))));
        if (q.Open())
            for (; !q.Eof(); q.Next())
                if (propi.match(q.Value(0).toString()).hasMatch())
                    noms << q.Value(0).toString();
    }
    // A database name cannot be a bound parameter, so it is quoted into the statement.
    for (const QString& nom : std::as_const(noms))
        servidor.ExecSQL(QStringLiteral("DROP DATABASE ") + dal::QuoteMySqlIdentifier(nom));
}

// Zero, negative and unreadable values all count as unset.
int EntornBench(const char* nom, int perDefecte)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(nom, &ok);
    return ok && n > 0 ? n : perDefecte;
}
