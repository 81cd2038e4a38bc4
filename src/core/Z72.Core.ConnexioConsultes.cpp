/*
 * Supplies the connection on which user-written SQL runs and, on MySQL, manages the account behind
 * it. ConnexioConsultesUsuari returns the company's own connection for other engines; for MySQL it
 * looks in a map kept per thread context and opens a new connection when the schema has changed or
 * the old one is closed. Opening logs in with the server login, sets a random password on the
 * schema's account, grants it SELECT and then connects as that account. A mutex guards the map,
 * and closing a company must drop its entry.
 */
#include "Z72.Core.ConnexioConsultes.h"

#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DriverMySQL.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QMutex>
#include <QRandomGenerator>

#include <map>
#include <memory>

namespace {

// The MySQL connection of each context, with the schema it was opened for.
struct ConnexioCompte {
    std::unique_ptr<dal::Connection> connexio;
    // Compared with the company's current schema at each call; a difference means another company
    // was opened in the same context.
    QString nomBD;
};

// Guards the map below. It stays locked while a connection is being opened, so other contexts wait
// for that too.
QMutex gMutex;
// The key is the context's address, and an entry lives until TancaConnexioConsultesUsuari or a
// failed opening removes it. The context must therefore be closed through that call before it is
// destroyed.
std::map<const tZ72DadesDeThread*, ConnexioCompte>& Connexions()
{
    static std::map<const tZ72DadesDeThread*, ConnexioCompte> connexions;
    return connexions;
}

// A fresh password: 32 letters and digits from the system's random source (nothing in it needs quoting).
QString ClauAleatoria()
{
    static const char kLletres[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString clau;
    clau.reserve(32);
    // sizeof counts the closing zero of the literal, hence the -1: 62 characters, with indexes 0
    // to 61.
    for (int i = 0; i < 32; ++i)
        clau += QLatin1Char(kLletres[QRandomGenerator::system()->bounded(int(sizeof(kLletres) - 1))]);
    return clau;
}

// The host pattern of the login of parServidor ("127.0.0.1", "%", ...): the read-only account is made
// where that login is known to connect from.
QString HostLogin(dal::Connection& parServidor, QString& parError)
{
    dal::Query q(parServidor, QStringLiteral("SELECT CURRENT_USER()"));
    if (!q.Open() || q.Eof()) {
        parError = q.LastError().message;
        return QString();
    }
    const QString actual = q.Value(0).toString();
    // The last "@" is the separator, since a user name may contain one itself: "a@b@localhost"
    // gives "localhost". An empty result tells the callers that the query failed.
    const qsizetype arrova = actual.lastIndexOf(u'@');
    return arrova < 0 ? QStringLiteral("%") : actual.mid(arrova + 1);
}

// 'name'@'host' of the account.
QString CompteSQL(const QString& parNomBD, const QString& parHost)
{
    return dal::QuoteString(NomCompteConsultesMySQL(parNomBD)) + u'@' + dal::QuoteString(parHost);
}

// Keeps the server's message of the statement that failed, so a chain joined by && reports the one
// that stopped it.
bool Executa(dal::Connection& parServidor, const QString& parSQL, QString& parError)
{
    if (parServidor.ExecSQL(parSQL))
        return true;
    parError = parServidor.LastError().message;
    return false;
}

// Opens parConnexio as the schema's read-only account, with a new password set just before. Another
// workstation may set its own between the two steps: the login is then tried again with a newer one.
bool ObreCompteMySQL(tZ72DadesDeThread& parThread, const QString& parNomBD, dal::Connection& parConnexio,
                     QString& parError)
{
    const QStringList arguments = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
    // The server login lives only inside this function; the caller's connection never gets its
    // user or password past the replacement below.
    dal::Connection servidor;
    PosaParametresConnexioMySQL(servidor, parThread.IPServidor, QString(), arguments);
    if (!servidor.Open()) {
        parError = servidor.LastError().message;
        return false;
    }
    for (int intent = 0; intent < 3; ++intent) {
        const QString clau = ClauAleatoria();
        if (!PreparaCompteConsultesMySQL(servidor, parNomBD, clau, parError))
            return false;
        // Filled anew on each attempt with the server login's parameters; the loop then replaces
        // user and password in place, before the connection is opened.
        PosaParametresConnexioMySQL(parConnexio, parThread.IPServidor, parNomBD, arguments);
        for (QString& p : parConnexio.Params()) {
            if (p.startsWith(QLatin1String("User_Name=")))
                p = QStringLiteral("User_Name=") + NomCompteConsultesMySQL(parNomBD);
            else if (p.startsWith(QLatin1String("Password=")))
                p = QStringLiteral("Password=") + clau;
        }
        if (parConnexio.Open())
            return true;
        // Only a refused login is worth another attempt, since it can mean that the password was
        // changed in between. Any other failure ends at once, and after the third refusal parError
        // keeps the last message.
        parError = parConnexio.LastError().message;
        if (!parConnexio.LastError().isLoginRefused())
            return false;
    }
    return false;
}

}  // namespace

QString NomCompteConsultesMySQL(const QString& parNomBD)
{
    // The same schema name always gives the same account, so the drop finds what the creation
    // made. The hash works on the exact text: names that differ only in case give different
    // accounts.
    const QByteArray resum = QCryptographicHash::hash(parNomBD.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("Z72L") + QString::fromLatin1(resum.left(24)).toUpper();
}

bool PreparaCompteConsultesMySQL(dal::Connection& parServidor, const QString& parNomBD, const QString& parClau,
                                 QString& parError)
{
    // An empty answer means the name cannot be quoted, and nothing is sent to the server. The
    // escaping below turns VQ_001 into VQ\_001, so the grant does not also reach a schema such as
    // VQA001.
    QString bd = dal::QuoteMySqlIdentifier(parNomBD);
    if (bd.isEmpty()) {
        parError = QStringLiteral("Nombre de base de datos no válido: ") + parNomBD;
        return false;
    }
    // In a grant "_" stands for any character: the schema is named exactly.
    bd.replace(QLatin1String("_"), QLatin1String("\\_"));
    const QString host = HostLogin(parServidor, parError);
    if (host.isEmpty())
        return false;
    const QString compte = CompteSQL(parNomBD, host);
    const QString clau = dal::QuoteString(parClau);
    // The order matters. CREATE USER IF NOT EXISTS leaves the password of an existing account as
    // it was, so ALTER USER must follow to set the new one, and the grant needs the account to
    // exist. The first failure stops the rest.
    return Executa(parServidor, QStringLiteral("CREATE USER IF NOT EXISTS ") + compte + QStringLiteral(" IDENTIFIED BY ") + clau,
                   parError)
           && Executa(parServidor, QStringLiteral("ALTER USER ") + compte + QStringLiteral(" IDENTIFIED BY ") + clau, parError)
           && Executa(parServidor, QStringLiteral("GRANT SELECT ON ") + bd + QStringLiteral(".* TO ") + compte, parError);
}

// A best effort: neither a failed host query nor a failed drop is reported. The account is looked
// for at the host pattern of the login used now, which must be the one it was created with.
void EsborraCompteConsultesMySQL(dal::Connection& parServidor, const QString& parNomBD)
{
    QString error;
    const QString host = HostLogin(parServidor, error);
    if (!host.isEmpty())
        parServidor.ExecSQL(QStringLiteral("DROP USER IF EXISTS ") + CompteSQL(parNomBD, host));
}

dal::Connection* ConnexioConsultesUsuari(tZ72DadesDeThread& parThread, QString* parError)
{
    QString error;
    auto falla = [&](const QString& motiu) -> dal::Connection* {
        if (parError)
            *parError = motiu;
        return nullptr;
    };
    if (!parThread.ConnexioEmpresa().Connected() || parThread.NumEmpresa().trimmed().isEmpty())
        return falla(QStringLiteral("No hay ninguna empresa abierta."));
    // This is the context's own connection, not a copy, so the caller must neither close nor
    // delete it.
    if (parThread.Engine != te_MySql)
        return &parThread.ConnexioEmpresa();

    // The schema the company connection is on, as it was opened.
    QString nomBD;
    // 9 is the length of "Database=", so "Database=VQ001" gives "VQ001".
    for (const QString& p : parThread.ConnexioEmpresa().Params())
        if (p.startsWith(QLatin1String("Database=")))
            nomBD = p.mid(9);
    if (nomBD.isEmpty())
        return falla(QStringLiteral("No hay ninguna empresa abierta."));
    QMutexLocker lock(&gMutex);
    ConnexioCompte& c = Connexions()[&parThread];
    if (c.connexio && c.connexio->Connected() && c.nomBD == nomBD)
        return c.connexio.get();
    // Replacing the connection destroys the previous one, so a pointer returned earlier for
    // another schema stops being valid here.
    c.connexio = std::make_unique<dal::Connection>();
    c.nomBD = nomBD;
    if (!ObreCompteMySQL(parThread, nomBD, *c.connexio, error)) {
        // Removes the half-made entry, which also destroys what c refers to; the message survives
        // because it is held in error.
        Connexions().erase(&parThread);
        return falla(QStringLiteral("No se puede abrir la conexión de consultas de la empresa: ") + error);
    }
    return c.connexio.get();
}

// Destroys the connection together with its entry, so pointers handed out before must no longer be
// used. Without an entry nothing happens.
void TancaConnexioConsultesUsuari(tZ72DadesDeThread& parThread)
{
    QMutexLocker lock(&gMutex);
    Connexions().erase(&parThread);
}
