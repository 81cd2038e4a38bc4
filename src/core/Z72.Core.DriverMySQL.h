#pragma once
#include "Z72.Core.Driver.h"

#include <functional>

// Names of the databases on a MySQL/MariaDB server. The server field of the address (its first
// field) may carry a database prefix before "#" and a common prefix before "%":
// "<db prefix>#<common prefix>%host:port". Several sites or installations share one server this way.
// The database prefix: the text before the first "#" (empty without "#"); when it holds a "%",
// only what follows its first "%".
QString DonaPrefixBD(const QString& parServidor);
// The common prefix: the text before the first "%" (empty without "%"); when it holds a "#",
// only what follows its first "#".
QString DonaPrefixBDComu(const QString& parServidor);
// The host and port of the server field: what follows the first "#" and then the first "%".
QString DonaHostMySQL(const QString& parServidor);

// Name patterns ("%1" the product code, "%2" the revision year) and names of the databases, from
// the server address (server, char 1, user, char 1, password). The common prefix stands only in
// the four shared databases, the database prefix in all of them.
QString DonaPlantillaBDComuMySQL(const QString& parIPServidor);         // P# "Z72" P% "_%1"
QString DonaPlantillaBDInstaladorMySQL(const QString& parIPServidor);   // P# "Z72" P% "%1INSTAL%2"
QString DonaNomBDTextesiAnnexesMySQL(const QString& parIPServidor);     // P# "Z72" P% "_Z72"
QString DonaNomBDCorrespondenciaMySQL(const QString& parIPServidor);    // P# "Z72" P% "_Z72CORRESPONDENCIA"
// P# "Z72_" module "_" year "_" company for a two-character module code; with a longer code P#
// "Z72_" its first two characters "C" year "_" company (Z72_KDC2019_0001 for "KDTMP").
QString DonaNomBDEmpresaMySQL(const QString& parIPServidor, const QString& parPrograma2,
                              const QString& parExercici, const QString& parNumEmpresa);

// The client key and certificate of TLS links, and the CA file that, when present in the install
// root, makes the client verify the server's certificate.
inline constexpr const char* FitxerClauClientMySQL = "Z72client-key.pem";
inline constexpr const char* FitxerCertificatClientMySQL = "Z72client-cert.pem";
inline constexpr const char* FitxerCAServidorMySQL = "Z72server-ca.pem";

// Clears and fills the parameter list of a connection to database parDataBaseName (empty: the
// server without a current database) of the address parIPServidor: Port (when given), Server,
// Protocol, DriverID, Database, User_Name, Password (the stored password through
// TransformaClauServidor), LoginTimeOut=5, Compress=True, and with "/SSL" or "-SSL" among
// parArguments (any case) UseSSL with the client key and certificate of the install root (and
// the server's CA when that file is there). It does not open the connection.
void PosaParametresConnexioMySQL(dal::Connection& parConnexio, const QString& parIPServidor,
                                 const QString& parDataBaseName, const QStringList& parArguments);

// The engine driver for MySQL/MariaDB: one database (schema) per database of the system on one
// server. Every name it builds passes the data layer's identifier check; values reach SQL as
// parameters. Its connections never reconnect by themselves (a new session would lose the named
// locks of the old one). How its operations differ from the other engine's:
// - Driver_TestConnexioServidor opens (creating when missing) the common database: te_rtc_Si when it
//   ended connected. In Driver_ObraBDComu a missing database whose creation was not allowed leaves the
//   connection closed; an existing one that does not open raises Exception.
// - Driver_CreaBDEmpresa makes the database in utf8mb4 with the Spanish collation; no table is
//   created there.
// - A schema cannot be renamed, so the one Driver_ComencaBDEmpresa makes gets the table Z72CREANDO
//   first and loses it last (Driver_CompletaBDEmpresa commits and drops it). A schema that still has
//   it is one whose creation never finished: it is not listed nor opened as a company, and making the
//   company again drops it first (as it does an empty schema of the name), unless a session is
//   connected to it (another workstation making it right now). A whole company is refused.
//   Driver_AbandonaBDEmpresa is true when the new schema was dropped; false when none was begun here
//   or it could not be dropped (it stays marked, so it is never taken for a company).
// - Driver_RenombraBDEmpresa moves the tables to a new database and recreates there the procedures
//   and triggers of the old one (a table with triggers cannot move to another database on MySQL). A
//   database of the new name already there answers 1 and touches nothing; a failed move answers 4 and
//   leaves the old database as it was.
// - Driver_DonaInfoEmpreses gives up to 10 entries per call in one query; when that query fails (a
//   database without its settings table), each entry is asked alone and one that cannot be read comes
//   back "ER".
class tZ72BD_DriverMySQL : public tZ72BD_Driver {
public:
    tZ72BD_DriverMySQL();

    Z72_BD_DRIVER_IMPLEMENTACIO

    // The connection parameters for a database of the address, with this program's command line.
    void Driver_PosaConnectionParams(dal::Connection& parConnection, const QString& parIP,
                                     const QString& parDataBaseName);

private:
    enum class Obertura { Oberta, Falta, Refusada, Inaccessible };
    Obertura Obre(dal::Connection& parConnexio, const QString& parIPServidor, const QString& parNomBD);
    bool CreaBaseDades(const QString& parIPServidor, const QString& parNomBD, const char* parOpcions);
    bool EsborraBaseDades(const QString& parIPServidor, const QString& parNomBD);
    // A processlist count (parQuery), read again for a moment while above parPropies.
    int ComptaSessionsAssentades(dal::Query& parQuery, int parPropies);
    // The table a new common schema gets first and its one row last: a schema with the table and no row
    // is one whose creation never finished.
    static constexpr const char* kTaulaMarcaCreacio = "Z72CREACION";
    // The table a new company schema gets first and loses last (see Driver_ComencaBDEmpresa).
    static constexpr const char* kTaulaEmpresaEnCreacio = "Z72CREANDO";
    // A company schema of the address begun by Driver_ComencaBDEmpresa and not yet completed or abandoned.
    QString fEmpresaEnCreacio;
    QString fEmpresaEnCreacioServidor;
    // The name of a company's schema and its quoted form; false (with the reason) for a company that is not valid.
    bool NomBDEmpresa(const QString& parIPServidor, const QString& parPrograma2, const QString& parExercici,
                      const QString& parNumEmpresa, QString& parNom, QString& parNomSQL);
    // Sessions connected to a schema (this one's own included when it names it); -1 when unknown.
    int ConnexionsA(dal::Connection& parServidor, const QString& parNomBD);
    // Drops the address's company schemas left half made more than ten minutes ago that nobody uses.
    void EsborraEmpresesAMitges(dal::Connection& parConnexio, const QString& parIPServidor);
    enum class EstatCreacio { Sencera, AMitges, Danyada };
    // Whether an open common schema is whole, half made (its marker without its row), or unusable
    // (marked so, when tables the dictionary expects are missing).
    EstatCreacio EstatBDComu(dal::Connection& parConnexio, const QString& parCodi, const QStringList& parNoms,
                             const QString& parNomBD);
    // Opens a shared database, creating it with its tables when missing; parCrea fills a new one.
    void ObreCompartida(const QString& parIPServidor, const QString& parNomBD, dal::Connection& parConnexio,
                        const std::function<void(dal::Connection&)>& parCrea);
    void ActualitzaUsuaris(dal::Connection& parConnexio, const QString& parPrograma2B);
    // Names of the company databases of the module whose name matches the pattern after the
    // prefix (LIKE, "!" escapes), upper case and sorted.
    QStringList BasesDades(dal::Connection& parConnexio, const QString& parPatro);
    QString PatroEmpreses(const QString& parIPServidor, const QString& parPrograma2);
};
