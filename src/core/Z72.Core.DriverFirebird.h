#pragma once
#include "Z72.Core.Driver.h"
#include "Z72.Core.ServerFiles.h"

// Folders and names of Firebird database files, as the server sees them. The drive letter is
// the first character of the setting, upper-cased; missing or not A-Z gives "C".
// "d" -> "D:\TOVRANE\DATOS\"; "9" -> "C:\TOVRANE\DATOS\".
QString DonaCarpetaDadesFireBird(const QString& parDisc);
// The data folder followed by "DUP\".
QString DonaCarpetaDuplicatsFireBird(const QString& parDisc);
// The data folder followed by the name pattern of company databases, "%1_%2_%3.GDB" (module
// code, four-digit year, four-digit company).
QString DonaPlantillaBDEmpresaFireBird(const QString& parDisc);
// The company database file: the pattern filled with the module code and the padded year and number.
QString DonaFitxerBDEmpresaFireBird(const QString& parDisc, const QString& parPrograma2,
                                    const QString& parExercici, const QString& parNumEmpresa);

// The path a database file is given to the engine with: "C:\TOVRANE\..." paths (any drive
// letter) become paths under the install root. The embedded engine opens that file; a server
// ("host/24165:path") is taken to share the install root's layout (the test servers and a
// server on this host do).
QString DonaRutaBDFireBird(const QString& parFitxer);

// The SYSDBA password given to the embedded engine (which does not check it): the value set
// here, else the environment variable QUORVA_FB_PASSWORD, else empty. Never logged.
QString ClauAdministradorFireBird();
// Sets it for the whole program; an empty text goes back to the environment.
void SetClauAdministradorFireBird(const QString& parClau);

// User and password of a server address (second field, and the third through
// TransformaClauServidor). For the embedded engine both empty give "SYSDBA" and
// ClauAdministradorFireBird(); a server gets exactly what the address holds (no guessed login).
void DonaUsuariClauServidor(const QString& parIPServidor, QString& parUsuari, QString& parClau);

// True when the address names a server (TCP) but no user: such a server is not tried at all.
bool FaltaUsuariServidor(const QString& parIPServidor);
// The message for it, naming the server.
QString TextFaltaUsuariServidor(const QString& parServidor);

// Clears and fills a connection's parameters for a database file of the server address:
// Server (host + "/24165", or a "host/port" as given; empty for the embedded engine, which
// also gets Protocol=Local), Protocol, OSAuthent, CharacterSet ISO8859_1, DriverID FIREBIRDQ8,
// Database, User_Name, Password, ExtendedMetadata. It does not open the connection.
void PosaParametresConnexioFireBird(dal::Connection& parConnexio, const QString& parIPServidor,
                                    const QString& parFitxer);

// The same for a path exactly as the server sees it (no install-root mapping).
void PosaParametresConnexioRutaServidor(dal::Connection& parConnexio, const QString& parIPServidor,
                                        const QString& parRutaServidor);

// Decodes a text written as hexadecimal pairs (a last odd character is dropped); codes of 30
// or less read as a blank. Raises ConversionError for a pair that is not hexadecimal.
QString TextDeHex(const QString& parText);

// One entry of the duplicate list from a listed name "file#hexname#yyyymmddhhmmss.dup#size":
// file, sep, decoded name, sep, time stamp without extension, char 2, size (the digits after
// the last "#"; 0 when there is no "#" or the text after it is not a number).
QString DonaEntradaDuplicat(const QString& parNomLlistat);

// The installation a Firebird server's login belongs to: its folder on the server (where the common
// databases are) is kept with the login on the server itself, as the login's tag "INSTALACION_" + the
// product code, so that every workstation logging in with it finds the installation whatever its own
// install folder.
//
// Turns on (product code) or off (empty) the look for that installation before a common database is
// made on a Firebird server: when the login has one in another folder that still opens, the database
// is not made (the common connection stays closed) and InstallacioTrobadaServidor() gives that folder
// until the look is set again. The start turns it on for a workstation whose settings name no folder
// on the server.
void SetBuscaInstallacioServidor(const QString& parPrograma2B);
QString InstallacioTrobadaServidor();
// The folder of the installation registered for the login of a connection open on a Firebird server;
// empty when none (or the tag cannot be read).
QString InstallacioRegistradaServidor(dal::Connection& parConnexio, const QString& parPrograma2B);
// Registers the folder of the common database open on parConnexioComu as the login's installation,
// unless the login has one already that still opens (the first installation stays the login's).
// False when it could not be written.
bool RegistraInstallacioServidor(dal::Connection& parConnexioComu, const QString& parIPServidor,
                                 const QString& parPrograma2B);

// The engine driver for Firebird, embedded (empty server name) or a server on port 24165.
// The file work the server once did through its function library (listing database files,
// deleting duplicates, renaming company databases, creating folders) is done by ServerFiles:
// on this host only; a remote server answers "not available on a remote server yet".
// Company names of the company information are read by opening each company database, one entry
// per call. How its operations differ from the other engine's:
// - Driver_TestConnexioServidor opens the common database WITHOUT creating it: te_rtc_Si when it
//   opened, and also when the server accepted the login but the database does not exist yet (the
//   server is reachable; opening the common database later creates it); te_rtc_UsuariPswIncorrecte
//   when the server refused the login; te_rtc_No otherwise. DarrerError() says which.
// - The installation, texts and correspondence databases raise Exception when the existing database
//   does not open.
// - Driver_ComencaBDEmpresa makes the company database, on this host, under a temporary name beside
//   the final one (a remote server makes it in place); Driver_CompletaBDEmpresa commits, closes, puts
//   it in its place and opens it there again; Driver_AbandonaBDEmpresa is true when the temporary
//   database was removed (the final name was never there), false when there was none and the caller
//   must delete the company database itself.
// - Driver_EsborraBDEmpresa drops the database through the engine (which refuses while others are
//   connected to it); Driver_EsborraDUP deletes only a ".dup" file of the duplicates folder.
class tZ72BD_DriverFireBird : public tZ72BD_Driver {
public:
    tZ72BD_DriverFireBird();

    Z72_BD_DRIVER_IMPLEMENTACIO

private:
    // The company database being created under a temporary name (its final file name and the
    // connection's server text); empty when none.
    QString fBDEmpresaFinal;
    QString fBDEmpresaServidor;
    enum class Obertura { Existeix, NoExisteix, Inaccessible };
    // The last ProvaObertura found the file held by another program whose engine cannot share it.
    bool fObertaEnUs = false;
    // Whether the common database that exists (at parLloc) opens and has the tables the dictionary
    // expects; false, with the database marked unusable, otherwise.
    bool ComprovaBDComu(dal::Connection& parConnexio, const QString& parCodi, const QString& parLloc);
    // Whether the file opens. parConnexio, when given, is the connection that tries it (with the file's
    // parameters) and stays open when it opens, so that its caller does not attach a second time.
    Obertura ProvaObertura(const QString& parIPServidor, const QString& parFitxer, bool* parUsuariiPswOk,
                           bool* parNomesFaltaBD, dal::Connection* parConnexio = nullptr);
    bool CreaBaseDades(dal::Connection& parConnexio);
    bool CreaBDEmpresa(const QString& parIPServidor, const QString& parPrograma2, const QString& parExercici,
                       const QString& parNumEmpresa, const QString& parDiscEmpresesFireBird,
                       dal::Connection& parConnexioEmpresa, bool parNomTemporal);
    // Opens a database that the driver creates when missing (installation, texts, correspondence);
    // true only when it was just created, empty, and its tables are still to be added.
    bool ObreOCrea(const QString& parIPServidor, const QString& parFitxer, dal::Connection& parConnection);
    // Creates the common database whole or not at all: under a temporary name beside its final one, filled,
    // closed and renamed into place (on this host; a remote server creates it in place).
    void CreaBDComu(dal::Connection& parConnexio, const QString& parIPServidor, const QString& parFitxer,
                    const QString& parPrograma2B);
    // The common database just made on parNova (still empty) is dropped when the look for the login's
    // installation is on and finds one in another folder of the server that still opens: true then, with
    // InstallacioTrobadaServidor() set and parNova closed on the file's parameters.
    bool DeixaPerAltraInstallacio(dal::Connection& parNova, const QString& parIPServidor, const QString& parFitxer);
    void ActualitzaUsuaris(dal::Connection& parConnexio, const QString& parPrograma2B);
    QList<ServerFiles::File> NomsFitxers(const QString& parIPServidor, const QString& parCarpeta,
                                         const QString& parPatro);
    // The fiscal years with a company database of the module in the folder, sorted; only those
    // of one company when parEmpresa is a four-digit number ("????": any company).
    QStringList ExercicisPresents(const QString& parIPServidor, const QString& parPrograma2, const QString& parCarpeta,
                                  const QString& parEmpresa = QStringLiteral("????"));
};
