#pragma once
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.DriverTypes.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <utility>

namespace dal {
class Connection;
class Query;
}

// Field separator of the texts in the drivers' lists (fiscal years, companies, company
// information, duplicates), and the separator before a duplicate's size.
inline constexpr QChar SeparadorLlistaDriver = QChar(1);
inline constexpr QChar SeparadorMidaDuplicat = QChar(2);

// Everything that differs between the database engines: reaching the server, opening and
// creating the common, installation, texts-and-attachments, correspondence and company
// databases, deleting and renaming company databases, listing what the server holds, counting
// connections and writing table DDL. A driver holds no connection: the caller creates and owns
// each connection; the driver fills its parameter list and opens it. Expected failures of the
// server (unreachable, refused login, missing database, failed statement) come back as results;
// only the DDL texts raise ("Falta caso de tipo") and the steps each implementation names let
// an error reach the caller as an Exception.
//
// parIPServidor is the thread context's server address: server, char 1, user, char 1, stored
// password. parPrograma2B is the product code of the common databases ("VQ"), parPrograma2 the
// module code of company databases ("KD", or longer such as "KDTMP": its first two characters
// name the common database that serves it). Years and company numbers are texts, padded to four
// digits by the driver. parDiscEmpresesFireBird is the drive letter of company databases.
class tZ72BD_Driver {
public:
    explicit tZ72BD_Driver(tZ72Engine engine)
        : Engine(engine) {}
    virtual ~tZ72BD_Driver() = default;
    tZ72BD_Driver(const tZ72BD_Driver&) = delete;
    tZ72BD_Driver& operator=(const tZ72BD_Driver&) = delete;

    // The engine of this driver, set by each implementation.
    const tZ72Engine Engine;

    // Whether the server accepts the login on the product's common database.
    virtual tZ72DriverResultatTestConnexio Driver_TestConnexioServidor(const QString& parIPServidor,
                                                                       const QString& parPrograma2B) = 0;
    // Opens the product's common database on parConnection, creating it (tables, first user)
    // when missing and allowed; brings its user table up to date when it exists.
    // parUsuariiPswOk is false only when the server refused the login; when the server cannot be
    // reached the connection is left as it was.
    virtual void Driver_ObraBDComu(const QString& parIPServidor, const QString& parPrograma2B,
                                   dal::Connection& parConnection, bool& parUsuariiPswOk,
                                   bool parCalCrearSiNoExisteix) = 0;
    // Opens (creating it when missing) the installation database of the product and revision year.
    virtual void Driver_ObraBDInstalador(const QString& parIPServidor, const QString& parPrograma2B,
                                         const QString& parAnyRevisio, dal::Connection& parConnection) = 0;
    // Opens (creating it when missing) the framework's database of texts, attachments and postcodes.
    virtual void Driver_ObraBDTextesiAnnexes(const QString& parIPServidor, dal::Connection& parConnection) = 0;
    // Opens (creating it when missing) the correspondence database (mail queue and settings).
    virtual void Driver_ObraBDCorrespondencia(const QString& parIPServidor, dal::Connection& parConnection) = 0;
    // Points the connection at the company database and tries to open it; a failure leaves it closed.
    virtual void Driver_ObraBDEmpresa(const QString& parIPServidor, const QString& parPrograma2,
                                      const QString& parExercici, const QString& parNumEmpresa,
                                      const QString& parDiscEmpresesFireBird, dal::Connection& parConnexioEmpresa) = 0;
    // Creates the empty company database and leaves the connection on it; false when the year or
    // the company number is empty (without contacting the server) or the server refused.
    virtual bool Driver_CreaBDEmpresa(const QString& parIPServidor, const QString& parPrograma2,
                                      const QString& parExercici, const QString& parNumEmpresa,
                                      const QString& parDiscEmpresesFireBird, dal::Connection& parConnexioEmpresa) = 0;
    // Driver_CreaBDEmpresa for a database that becomes a company only once it is whole, so that a creation
    // stopped half way never leaves a company that opens with tables missing. Each engine says how.
    virtual bool Driver_ComencaBDEmpresa(const QString& parIPServidor, const QString& parPrograma2,
                                         const QString& parExercici, const QString& parNumEmpresa,
                                         const QString& parDiscEmpresesFireBird, dal::Connection& parConnexioEmpresa) = 0;
    // Ends a creation begun by Driver_ComencaBDEmpresa once the caller filled the database. False, with the
    // reason in DarrerError, when it could not; call Driver_AbandonaBDEmpresa then.
    virtual bool Driver_CompletaBDEmpresa(dal::Connection& parConnexioEmpresa) = 0;
    // Drops a creation that did not end; true when what it had begun is gone.
    virtual bool Driver_AbandonaBDEmpresa(dal::Connection& parConnexioEmpresa) = 0;
    // Deletes the company database; true only when it was deleted. Close your own connections first.
    virtual bool Driver_EsborraBDEmpresa(const QString& parIPServidor, const QString& parPrograma2,
                                         const QString& parExercici, const QString& parNumEmpresa,
                                         const QString& parDiscEmpresesFireBird) = 0;
    // Deletes a duplicate file on the server of an open common-database connection.
    virtual bool Driver_EsborraDUP(dal::Connection& parConnexioBDComu, const QString& parRutaDup) = 0;
    // Creates one folder level on the server of an open common-database connection.
    virtual bool Driver_CreaCarpeta(dal::Connection& parConnexioBDComu, const QString& parRutaCarpeta) = 0;
    // Connections the server holds to the company database (the caller's included); 0 when unknown.
    virtual int Driver_DonaConnexionsActives(dal::Connection& parConnexioEmpresa, const QString& parPrograma2,
                                             const QString& parIpServidor, const QString& parExercici,
                                             const QString& parNumEmpresa, const QString& parDiscEmpresesFireBird) = 0;
    // Renames (module, year, company) to (new module, same year, new company): 0 done, 1 a
    // database of the new name is in the way, 2 refused for the new name, 3 refused for the
    // current database, 4 not carried out.
    virtual int Driver_RenombraBDEmpresa(const QString& parIPServidor, const QString& parPrograma2,
                                         const QString& parExercici, const QString& parNumEmpresa,
                                         const QString& parNouPrograma2, const QString& parNouNumEmpresa,
                                         const QString& parDiscEmpresesFireBird) = 0;
    // The script that creates a dictionary table with the chosen elements (may be empty).
    virtual QString Driver_DonaDDLCrearTaula(const tZ72DefTaula& parDefTaula,
                                             tZ72DriverElementDefs parElementsAIncloure) = 0;
    // The lists raise Exception for a module code that is not valid and when the server cannot
    // be asked.
    // Fiscal years ("2019") with databases of the module, sorted; only the company's with a filter.
    virtual QStringList Driver_DonaLlistaExercicis(const QString& parIPServidor, const QString& parPrograma2,
                                                   const QString& parDiscEmpresesFireBird, dal::Connection& parConnexio,
                                                   const QString& parFiltreEmpresa) = 0;
    // Company databases of the module ("2019" sep "0001" sep), sorted; only the year's with a filter.
    virtual QStringList Driver_DonaLlistaEmpreses(const QString& parIPServidor, const QString& parPrograma2,
                                                  const QString& parDiscEmpresesFireBird, dal::Connection& parConnexio,
                                                  const QString& parFiltreExercici) = 0;
    // Replaces a leading batch of company entries by company information ("2019" sep "0001" sep
    // name sep "OK"/"ER"); call again with the entries that did not come back. An empty list stays.
    virtual void Driver_DonaInfoEmpreses(const QString& parIPServidor, const QString& parPrograma2,
                                         const QString& parDiscEmpresesFireBird, dal::Connection& parConnexio,
                                         QStringList& parLlistaEmpreses) = 0;
    // Duplicates of the module's company databases on the server (database file name sep company
    // name sep time stamp, char 2, size in bytes).
    virtual QStringList Driver_DonaLlistaDuplicats(const QString& parIPServidor, const QString& parPrograma2,
                                                   const QString& parDiscEmpresesFireBird, dal::Connection& parConnexio) = 0;
    // The SQL literal of a value in the engine's syntax.
    virtual QString Driver_DonaValorConstantCamp(const QVariant& parValor) = 0;
    // A column definition limited to the clauses asked for; raises "Falta caso de tipo".
    virtual QString Driver_DonaCadenaDefincioCamp(const QString& parNomCamp, tZ72TipusDada parTipus,
                                                  tZ72Constraints parConstraints, quint16 parLongitud,
                                                  quint8 parDecimals, const QVariant& parValorPerDefecte,
                                                  tZ72DriverTipusDefCamp parInfo) = 0;

    // Why the last operation of this driver failed, for the caller's message (never a password).
    const QString& DarrerError() const { return fDarrerError; }

    // A common database that the last Driver_ObraBDComu found but could not use (it does not open as a
    // database, or lacks tables the dictionary expects): where it is, and why; empty when none. Such a
    // database is left closed and never taken for a missing one.
    const QString& BDComuDanyada() const { return fBDComuDanyada; }
    const QString& BDComuDanyadaMotiu() const { return fBDComuDanyadaMotiu; }
    // A company database that the last Driver_ObraBDEmpresa found but could not open as a database: where it
    // is, and why; empty when none (a missing company, a server out of reach, a refused login).
    const QString& BDEmpresaDanyada() const { return fBDEmpresaDanyada; }
    const QString& BDEmpresaDanyadaMotiu() const { return fBDEmpresaDanyadaMotiu; }
    // The database BDComuDanyada or BDEmpresaDanyada names is held by another program whose engine
    // cannot share it (an isql or gbak session, a program started with other engine settings): in
    // use, not damaged; it is never set aside, deleted or made again for that.
    bool BDComuEnUs() const { return fBDComuEnUs; }
    bool BDEmpresaEnUs() const { return fBDEmpresaEnUs; }
    // Puts the unusable database at parLloc (as BDComuDanyada gave it) out of the way so that the next
    // Driver_ObraBDComu creates a new one: a Firebird file is renamed beside itself and kept (parNomApartat
    // gets its new name); a MySQL schema is dropped only when none of its tables holds a row. False, with
    // the reason in DarrerError, otherwise.
    virtual bool Driver_ApartaBDComuDanyada(const QString& parIPServidor, const QString& parLloc,
                                            QString& parNomApartat) = 0;

protected:
    // Steps every engine takes the same way. Those that fail leave the reason in fDarrerError.

    // Module and product codes name files, databases and tables: letters and digits only.
    static bool CodiValid(const QString& parCodi);
    // Raises "Código de programa no válido: " + the code for one that is not valid.
    static void CodiOFalla(const QString& parCodi);
    // The code whose common database serves parPrograma2B ("OQ" is served by "JX"'s); false
    // when that code is not valid.
    bool CodiBDComu(const QString& parPrograma2B, QString& parCodi);
    // Whether the product code and the revision year of an installation database are valid.
    bool InstaladorValid(const QString& parPrograma2B, const QString& parAnyRevisio);
    // Year and company number padded to four digits; false ("Empresa no válida") when either is
    // empty or not a number, or the module code is not valid.
    bool EmpresaValida(const QString& parPrograma2, const QString& parExercici, const QString& parNumEmpresa,
                       QString& parAny, QString& parEmpresa);
    // Sets "Empresa no válida" and gives false.
    bool EmpresaNoValida();
    // The start of a list of years or companies: clears the last error, raises for a module code
    // that is not valid, and pads the filter to four digits with parFormata (empty stays empty);
    // false when the filter is given but is no number, which lists nothing.
    bool IniciaLlista(const QString& parPrograma2, const QString& parFiltre, QString (*parFormata)(const QString&),
                      QString& parValor);
    // A list as the drivers give it: sorted, each entry once.
    static QStringList Ordenada(QStringList parLlista);

    // Runs a script of the driver's own; false when a statement fails (a failed DROP too: the
    // driver's scripts drop only what is there).
    bool ExecutaScript(dal::Connection& parConnexio, const QString& parText);
    // Runs a script and commits it; raises Exception when it fails.
    void ExecutaOFalla(dal::Connection& parConnexio, const QString& parText);
    // Opens the connection with the parameters it has; raises Exception when it does not open.
    void ObreOFalla(dal::Connection& parConnexio);
    // The first value of a count query as a whole number; 0 when it cannot be read.
    int LlegeixComptador(dal::Query& parQuery);

    // Creates the named tables of parTaules, in that order, with all their elements. With
    // parFalla the first that fails raises Exception; without, a table that fails leaves the
    // database as far as it got and the next ones are still made.
    void CreaTaules(dal::Connection& parConnexio, const tZ72DefTaules& parTaules, const QStringList& parNoms,
                    bool parFalla);
    // The tables of a new common database of the product code (parNoms, in order), with the
    // first user row right after USUARIOS: the columns of parPrimerUsuari the table has.
    // Failures as CreaTaules.
    void CreaTaulesBDComu(dal::Connection& parConnexio, const QString& parCodi, const QStringList& parNoms,
                          const QList<std::pair<QString, QVariant>>& parPrimerUsuari, bool parFalla);
    // The tables of the installation database (CONFIG with its one row, INSTAL), of the texts and
    // attachments one (its version table INI is added by the thread context) and of the
    // correspondence one. Failures as CreaTaules.
    void CreaTaulesInstalador(dal::Connection& parConnexio, bool parFalla);
    void CreaTaulesTextesiAnnexes(dal::Connection& parConnexio, bool parFalla);
    void CreaTaulesCorrespondencia(dal::Connection& parConnexio, bool parFalla);
    // The queue's indexes a database made before them lacks, made when missing (a failure, such as
    // the table in use elsewhere, leaves them for the next opening).
    static void AsseguraIndexsCorrespondencia(dal::Connection& parConnexio);

    // Runs the DDL of one table as creation steps (see PasCreacioBD).
    bool ExecutaScriptCreacio(dal::Connection& parConnexio, const QString& parText);
    // The tables of the common database of the product code that the dictionary defines, among parNoms.
    static QStringList TaulesEsperadesBDComu(const QString& parCodi, const QStringList& parNoms);
    // Marks the common database at parLloc as found but unusable, for the reason given (in use by
    // another program with parEnUs).
    void MarcaBDComuDanyada(const QString& parLloc, const QString& parMotiu, bool parEnUs = false);

    // The column names of USUARIOS in upper case; false, with the reason in parError, when the
    // table cannot be read.
    static bool CampsUsuaris(dal::Connection& parConnexio, QStringList& parCamps, QString& parError);
    // The same, raising Exception when the table cannot be read.
    QStringList CampsUsuarisOFalla(dal::Connection& parConnexio);

    QString fDarrerError;
    QString fBDComuDanyada;
    QString fBDComuDanyadaMotiu;
    QString fBDEmpresaDanyada;
    QString fBDEmpresaDanyadaMotiu;
    bool fBDComuEnUs = false;
    bool fBDEmpresaEnUs = false;
};

// The declarations of an engine's implementation of every operation of tZ72BD_Driver, written once: each
// driver class names them in its public part.
#define Z72_BD_DRIVER_IMPLEMENTACIO                                                                                        \
    tZ72DriverResultatTestConnexio Driver_TestConnexioServidor(const QString& parIPServidor,                               \
                                                               const QString& parPrograma2B) override;                     \
    void Driver_ObraBDComu(const QString& parIPServidor, const QString& parPrograma2B, dal::Connection& parConnection,     \
                           bool& parUsuariiPswOk, bool parCalCrearSiNoExisteix) override;                                  \
    void Driver_ObraBDInstalador(const QString& parIPServidor, const QString& parPrograma2B,                               \
                                 const QString& parAnyRevisio, dal::Connection& parConnection) override;                   \
    void Driver_ObraBDTextesiAnnexes(const QString& parIPServidor, dal::Connection& parConnection) override;               \
    void Driver_ObraBDCorrespondencia(const QString& parIPServidor, dal::Connection& parConnection) override;              \
    void Driver_ObraBDEmpresa(const QString& parIPServidor, const QString& parPrograma2, const QString& parExercici,       \
                              const QString& parNumEmpresa, const QString& parDiscEmpresesFireBird,                        \
                              dal::Connection& parConnexioEmpresa) override;                                               \
    bool Driver_CreaBDEmpresa(const QString& parIPServidor, const QString& parPrograma2, const QString& parExercici,       \
                              const QString& parNumEmpresa, const QString& parDiscEmpresesFireBird,                        \
                              dal::Connection& parConnexioEmpresa) override;                                               \
    bool Driver_ComencaBDEmpresa(const QString& parIPServidor, const QString& parPrograma2, const QString& parExercici,    \
                                 const QString& parNumEmpresa, const QString& parDiscEmpresesFireBird,                     \
                                 dal::Connection& parConnexioEmpresa) override;                                            \
    bool Driver_CompletaBDEmpresa(dal::Connection& parConnexioEmpresa) override;                                           \
    bool Driver_AbandonaBDEmpresa(dal::Connection& parConnexioEmpresa) override;                                           \
    bool Driver_EsborraBDEmpresa(const QString& parIPServidor, const QString& parPrograma2, const QString& parExercici,    \
                                 const QString& parNumEmpresa, const QString& parDiscEmpresesFireBird) override;           \
    bool Driver_EsborraDUP(dal::Connection& parConnexioBDComu, const QString& parRutaDup) override;                        \
    bool Driver_CreaCarpeta(dal::Connection& parConnexioBDComu, const QString& parRutaCarpeta) override;                   \
    int Driver_DonaConnexionsActives(dal::Connection& parConnexioEmpresa, const QString& parPrograma2,                     \
                                     const QString& parIpServidor, const QString& parExercici,                             \
                                     const QString& parNumEmpresa, const QString& parDiscEmpresesFireBird) override;       \
    int Driver_RenombraBDEmpresa(const QString& parIPServidor, const QString& parPrograma2, const QString& parExercici,    \
                                 const QString& parNumEmpresa, const QString& parNouPrograma2,                             \
                                 const QString& parNouNumEmpresa, const QString& parDiscEmpresesFireBird) override;        \
    QString Driver_DonaDDLCrearTaula(const tZ72DefTaula& parDefTaula,                                                      \
                                     tZ72DriverElementDefs parElementsAIncloure) override;                                 \
    QStringList Driver_DonaLlistaExercicis(const QString& parIPServidor, const QString& parPrograma2,                      \
                                           const QString& parDiscEmpresesFireBird, dal::Connection& parConnexio,           \
                                           const QString& parFiltreEmpresa) override;                                      \
    QStringList Driver_DonaLlistaEmpreses(const QString& parIPServidor, const QString& parPrograma2,                       \
                                          const QString& parDiscEmpresesFireBird, dal::Connection& parConnexio,            \
                                          const QString& parFiltreExercici) override;                                      \
    void Driver_DonaInfoEmpreses(const QString& parIPServidor, const QString& parPrograma2,                                \
                                 const QString& parDiscEmpresesFireBird, dal::Connection& parConnexio,                     \
                                 QStringList& parLlistaEmpreses) override;                                                 \
    QStringList Driver_DonaLlistaDuplicats(const QString& parIPServidor, const QString& parPrograma2,                      \
                                           const QString& parDiscEmpresesFireBird, dal::Connection& parConnexio) override; \
    QString Driver_DonaValorConstantCamp(const QVariant& parValor) override;                                               \
    bool Driver_ApartaBDComuDanyada(const QString& parIPServidor, const QString& parLloc,                                  \
                                    QString& parNomApartat) override;                                                      \
    QString Driver_DonaCadenaDefincioCamp(const QString& parNomCamp, tZ72TipusDada parTipus,                               \
                                          tZ72Constraints parConstraints, quint16 parLongitud, quint8 parDecimals,         \
                                          const QVariant& parValorPerDefecte, tZ72DriverTipusDefCamp parInfo) override;

// A step of creating a database: the database itself, each statement of its tables, its first rows, its
// closing and its move into place. The program sets no hook; a test sets one to stop the process at a
// chosen step, the way a power cut would.
using tZ72HookPasCreacioBD = void (*)();
void SetHookPasCreacioBD(tZ72HookPasCreacioBD parHook);
void PasCreacioBD();

// A step of moving a company database to another name where the engine moves it piece by piece
// (MySQL: "triggers" once the triggers are dropped and before the tables move, "taules" once the
// tables are in the new database and before its triggers are made). The program sets no hook; a
// test sets one to stop the process there, the way a power cut would.
using tZ72HookPasMovimentBD = void (*)(const char* parPas);
void SetHookPasMovimentBD(tZ72HookPasMovimentBD parHook);
void PasMovimentBD(const char* parPas);

// Makes the driver of an engine: Firebird or MySQL; any other value gives none (nullptr).
std::unique_ptr<tZ72BD_Driver> CreaDriverBD(tZ72Engine engine);

// The server of a server address (its first field), trimmed; empty for the embedded engine.
QString DonaServidorIP(const QString& parIPServidor);

// What every driver puts in the databases it creates.
// The product name whose code is parCodi ("VQ" -> "QUORVA"; the common tables are defined per
// product name); empty when no product has that code.
QString DonaNomProductePerCodi(const QString& parCodi);
// Column and value of the first user row of a new common database of the product code.
QList<std::pair<QString, QVariant>> DonaValorsPrimerUsuari(const QString& parCodi);
// The tables of an installation database: CONFIG and INSTAL.
tZ72DefTaules DonaTaulesInstalador();
// The tables of a new common database, in the order they are made.
QStringList DonaNomsTaulesBDComu();
// The user tables of the database parConnexio is open on, names in upper case (MySQL: its schema); false,
// with parNoms empty, when they cannot be read.
bool LlegeixTaulesBD(dal::Connection& parConnexio, QStringList& parNoms);
