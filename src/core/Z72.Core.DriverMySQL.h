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
// locks of the old one).
class tZ72BD_DriverMySQL : public tZ72BD_Driver {
public:
    tZ72BD_DriverMySQL();

    // Opens (creating when missing) the common database: te_rtc_Si when it ended connected.
    tZ72DriverResultatTestConnexio Driver_TestConnexioServidor(const QString& parIPServidor,
                                                               const QString& parPrograma2B) override;
    // A missing database whose creation was not allowed leaves the connection closed; an
    // existing one that does not open raises Exception.
    void Driver_ObraBDComu(const QString& parIPServidor, const QString& parPrograma2B, dal::Connection& parConnection,
                           bool& parUsuariiPswOk, bool parCalCrearSiNoExisteix) override;
    void Driver_ObraBDInstalador(const QString& parIPServidor, const QString& parPrograma2B,
                                 const QString& parAnyRevisio, dal::Connection& parConnection) override;
    void Driver_ObraBDTextesiAnnexes(const QString& parIPServidor, dal::Connection& parConnection) override;
    void Driver_ObraBDCorrespondencia(const QString& parIPServidor, dal::Connection& parConnection) override;
    void Driver_ObraBDEmpresa(const QString& parIPServidor, const QString& parPrograma2, const QString& parExercici,
                              const QString& parNumEmpresa, const QString& parDiscEmpresesFireBird,
                              dal::Connection& parConnexioEmpresa) override;
    // The database in utf8mb4 with the Spanish collation; no table is created here.
    bool Driver_CreaBDEmpresa(const QString& parIPServidor, const QString& parPrograma2, const QString& parExercici,
                              const QString& parNumEmpresa, const QString& parDiscEmpresesFireBird,
                              dal::Connection& parConnexioEmpresa) override;
    // Driver_CreaBDEmpresa for a database that becomes a company only once it is whole: a schema cannot be
    // renamed, so the new one gets the table Z72CREANDO first and loses it last (Driver_CompletaBDEmpresa).
    // A schema that still has it is one whose creation never finished: it is not listed nor opened as a
    // company, and making the company again drops it first (as it does an empty schema of the name), unless
    // a session is connected to it (another workstation making it right now). A whole company is refused.
    bool Driver_ComencaBDEmpresa(const QString& parIPServidor, const QString& parPrograma2, const QString& parExercici,
                                 const QString& parNumEmpresa, const QString& parDiscEmpresesFireBird,
                                 dal::Connection& parConnexioEmpresa);
    // Ends a creation begun by Driver_ComencaBDEmpresa once the caller filled the database: commits and drops
    // the marker table. False, with the reason in DarrerError, when it could not; call Driver_AbandonaBDEmpresa.
    bool Driver_CompletaBDEmpresa(dal::Connection& parConnexioEmpresa);
    // Drops a creation that did not end: true when the new schema was dropped; false when none was begun here
    // or it could not be dropped (it stays marked, so it is never taken for a company).
    bool Driver_AbandonaBDEmpresa(dal::Connection& parConnexioEmpresa);
    bool Driver_EsborraBDEmpresa(const QString& parIPServidor, const QString& parPrograma2, const QString& parExercici,
                                 const QString& parNumEmpresa, const QString& parDiscEmpresesFireBird) override;
    bool Driver_EsborraDUP(dal::Connection& parConnexioBDComu, const QString& parRutaDup) override;
    bool Driver_CreaCarpeta(dal::Connection& parConnexioBDComu, const QString& parRutaCarpeta) override;
    int Driver_DonaConnexionsActives(dal::Connection& parConnexioEmpresa, const QString& parPrograma2,
                                     const QString& parIpServidor, const QString& parExercici,
                                     const QString& parNumEmpresa, const QString& parDiscEmpresesFireBird) override;
    // Moves the tables to a new database and recreates there the procedures and triggers of the
    // old one (a table with triggers cannot move to another database on MySQL). A database of the
    // new name already there answers 1 and touches nothing; a failed move answers 4 and leaves the
    // old database as it was.
    int Driver_RenombraBDEmpresa(const QString& parIPServidor, const QString& parPrograma2, const QString& parExercici,
                                 const QString& parNumEmpresa, const QString& parNouPrograma2,
                                 const QString& parNouNumEmpresa, const QString& parDiscEmpresesFireBird) override;
    QString Driver_DonaDDLCrearTaula(const tZ72DefTaula& parDefTaula,
                                     tZ72DriverElementDefs parElementsAIncloure) override;
    QStringList Driver_DonaLlistaExercicis(const QString& parIPServidor, const QString& parPrograma2,
                                           const QString& parDiscEmpresesFireBird, dal::Connection& parConnexio,
                                           const QString& parFiltreEmpresa) override;
    QStringList Driver_DonaLlistaEmpreses(const QString& parIPServidor, const QString& parPrograma2,
                                          const QString& parDiscEmpresesFireBird, dal::Connection& parConnexio,
                                          const QString& parFiltreExercici) override;
    // Up to 10 entries per call in one query; when that query fails (a database without its
    // settings table), each entry is asked alone and one that cannot be read comes back "ER".
    void Driver_DonaInfoEmpreses(const QString& parIPServidor, const QString& parPrograma2,
                                 const QString& parDiscEmpresesFireBird, dal::Connection& parConnexio,
                                 QStringList& parLlistaEmpreses) override;
    QStringList Driver_DonaLlistaDuplicats(const QString& parIPServidor, const QString& parPrograma2,
                                           const QString& parDiscEmpresesFireBird, dal::Connection& parConnexio) override;
    QString Driver_DonaValorConstantCamp(const QVariant& parValor) override;
    bool Driver_ApartaBDComuDanyada(const QString& parIPServidor, const QString& parLloc,
                                    QString& parNomApartat) override;
    QString Driver_DonaCadenaDefincioCamp(const QString& parNomCamp, tZ72TipusDada parTipus,
                                          tZ72Constraints parConstraints, quint16 parLongitud, quint8 parDecimals,
                                          const QVariant& parValorPerDefecte, tZ72DriverTipusDefCamp parInfo) override;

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
