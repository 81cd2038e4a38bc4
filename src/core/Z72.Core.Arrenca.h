#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class tZ72DadesDeThread;
class tZ72GLOB;

// What the command line asks of a start: the user and password of the login, the start
// options and the texts of the maintenance starts.
struct tZ72LiniaComandes {
    QString Usuari;
    QString Clau;
    QString ErrorClau;          // "/PSW_FICHERO:" given and its file refused: why
    bool ClauALaLinia = false;  // the password came with "/PSW=" (readable by other local users)
    QString CreacioExercici;   // "/CREAREJERCICIO:" text, cut at its first blank
    QString RecuperacioCopia;  // "/RECUPERARCOPIA:" text followed by one blank
    bool OpcioCopia = false;   // "/COPIA:": unattended backup start
    bool OpcioContab = false;  // "/CONTAB:": accounting hand-over
    bool Actualitza = false;   // "/actualiza:": module update instead of a start
    bool Transformar1 = false; // "/TRANSFORMAR1": upgrade company data without asking
};

// Reads the program's parameters (without the program name) by the start-up rules; the first
// rule that applies to a parameter wins. programa2 and programaComple are the module code and
// the running add-on's code.
tZ72LiniaComandes LlegeixLiniaComandes(const QStringList& parametres, const QString& programa2,
                                       const QString& programaComple = {});

// Takes "--home DIR" or "--home=DIR" out of the arguments; the folder, or empty when not given.
QString TreuOpcioHome(QStringList& arguments);
// The install root: the --home folder, else $TOVRANE_HOME, else ~/TOVRANE.
QString DeterminaInstallRoot(const QString& home);
// Makes the install root usable: creates the folder, writes "SERVIDOR.INI" (empty server:
// the embedded engine) when it has none, and copies the files of dirFitxers that are missing.
// Sets the process umask to 077 first: what it and the program create after it is the user's
// alone (folders 0700, files 0600).
// False with the reason in error when the folder or the settings file cannot be made.
bool PreparaInstallRoot(const QString& root, const QString& dirFitxers, QString* error = nullptr);

// Process exit codes of an unattended backup start that cannot reach the common database.
constexpr int CodiSortidaUsuariRebutjat = 2;
constexpr int CodiSortidaServidorInaccessible = 3;
// Exit code of an unattended start ("/COPIA:", "/CONTAB:") whose user and password were refused.
constexpr int CodiSortidaLoginDesatesRebutjat = 1;
// Exit code of a start stopped at a common database that is there but cannot be used.
constexpr int CodiSortidaBDComuDanyada = 4;
// Exit code of an unattended start whose common database another program holds and cannot share
// (try again once it has let it go).
constexpr int CodiSortidaBDComuEnUs = 8;
// Exit code of a start that made no installation on a Firebird server whose login has one in another
// folder (unattended, cancelled, or the settings file could not take its folder).
constexpr int CodiSortidaInstallacioEnElServidor = 9;

// The answers to a Firebird server that already holds the login's installation in another folder.
enum tZ72RespostaInstallacio : int {
    tri_Cancela = 0,         // nothing is made; the program ends
    tri_UsaLaDelServidor,    // "carpeta=" is written into SERVIDOR.INI and that installation is used
    tri_CreaUnaNova,         // a new, empty installation is made in this workstation's own folder path
};

// The framework's access-right operations: code, allowed levels, availability, default level
// (bit values of the rights model).
struct tZ72AccesMarc {
    int Operacio;
    int Permesos;
    int Disponibilitat;
    int Defecte;
};
const QList<tZ72AccesMarc>& AccessosMarc();

// The steps of the start-up that belong to later subsystems (error window, help viewer,
// version check, rights, login, backup, ...). An empty slot gets the stand-in behaviour that
// ArrencaPrograma documents for it; an absent subsystem says so on stderr, never succeeds.
struct tZ72HooksArrenca {
    std::function<void()> InstallaGestorErrors;
    std::function<void()> RegistraFormatsImatge;
    // Loads the interface language library of a product code and language number.
    std::function<bool(const QString& programa2B, int idioma)> ObraLlibreriaIdioma;
    std::function<void()> InicialitzaHints;
    std::function<void()> InicialitzaVisorAjuda;
    // The plain message box of a failed common database, and the server dialog.
    std::function<void(const QString& text, const QString& caption)> MostraMissatgeServidor;
    std::function<void(bool mostraUsuari)> MostraConfiguracioServidor;
    // A common database that is there but cannot be used: the message (where, why, the two ways
    // out); true to create it again with the old one put aside, false to stop (and restore a copy).
    // Empty, or an unattended start: the start stops with the message on stderr.
    std::function<bool(const QString& text, const QString& caption)> PreguntaBDComuDanyada;
    // A common database held by another program that cannot share it: the message; true to try
    // again (Retry), false to stop (Cancel). Empty, or an unattended start: the start stops with
    // the message on stderr.
    std::function<bool(const QString& text, const QString& caption)> PreguntaReintentarBDEnUs;
    // A Firebird server that already holds the login's installation in another folder, while this
    // workstation's settings name none: the message; the answer (tZ72RespostaInstallacio). Empty, or
    // an unattended start: nothing is made and the start stops with the message on stderr.
    std::function<int(const QString& text, const QString& caption)> PreguntaInstallacioServidor;
    // False when this workstation must update first.
    std::function<bool()> ComprovaVersioInstalada;
    // Ends what a stopped program left half done in the company databases (a restore's swap);
    // the lines tell the user what was done. Empty: nothing is looked at.
    std::function<QStringList()> AcabaOperacionsInterrompudes;
    // Declares one operation on the rights object, and a parent with its children.
    std::function<void(const tZ72AccesMarc& acces)> DeclaraAcces;
    std::function<void(int pare, const QList<int>& fills)> DeclaraPare;
    // The product's own operations (OnInicialitzaPartConstantsDretsAcces).
    std::function<void()> DeclaraAccessosProducte;
    std::function<void()> ActivaTecladoMacros;
    // The login with the command line's user and password; interactiu false in an unattended
    // start (no window may open). Empty: ValidaUsuariBDComu alone.
    std::function<bool(const QString& usuari, const QString& clau, bool interactiu)> ComprovaAccesUsuari;
    std::function<void()> AmagaSplash;
    std::function<void()> MostraSplash;
    // Maintenance starts of module "DQ".
    std::function<void(const QString& usuari, const QString& clau, const QString& text)> RecuperaCopia;
    std::function<void(const QString& usuari, const QString& clau, const QString& text)> CreaExercici;
    std::function<void()> OmplirMenuComplements;
    // The unattended backup of a "/COPIA:" start; the process exit code (0 made).
    std::function<int()> RealitzaCopiaSeguretatDirecta;
};

// What ArrencaPrograma decided.
struct tZ72ResultatArrenca {
    bool Continua = false;        // the program may enter its message loop
    int CodiSortida = 0;          // the process exit code when it does not
    bool ProgramaTancant = false; // the login failed: the program is going away
};

// Says on stderr that a piece of the program is not available in this build.
void AvisaNoDisponible(const QString& que);

// Prepares the run-time environment: the global state's question and progress slots get
// MostraMissatgeEntorn and MostraProgresEntorn. Always true.
bool InicialitzaEntorn(tZ72GLOB& glob);
// A question by text id with a button set (tZ72BotoMissatge) and default button, captioned with
// the product name; asked through the program's question box (PreguntaSiNo), whose Yes/No
// answer maps to OK/Cancel when the set has no Yes.
int MostraMissatgeEntorn(int idText, int botons, int botoDefecte);
// Progress of a long operation; nothing until the operation-in-progress window exists.
void MostraProgresEntorn(int posicio, int maxim);

// The program is going away (a failed start-up login, the main window closing): the main
// window stops laying itself out.
bool ProgramaTancant();
void SetProgramaTancant(bool valor);

// Reads the data-server settings into the main context: server address and engine. The module
// codes "WB" and "YF" read two-digit years with the pivot 25. False, with the message in error,
// when the settings cannot be read: the start stops there (never a new installation in their place).
bool InicialitzaServidorDades(tZ72DadesDeThread& principal, const QStringList& arguments, bool admetMySql = true,
                              QString* error = nullptr);

// The main start-up, after the main window exists: error handler, language, help, common
// database (with the server dialog as the way out), version check, rights, command-line
// login and the unattended modes. programa2/programaComple as for LlegeixLiniaComandes.
tZ72ResultatArrenca ArrencaPrograma(tZ72DadesDeThread& principal, const tZ72LiniaComandes& linia,
                                    const tZ72HooksArrenca& hooks, const QString& programaComple = {});

// Declares the framework's operations, then the parent 1062 of 1232, 1250 and 1266, then the
// product's own.
void DefineixAccessosMarc(const tZ72HooksArrenca& hooks);

// Called after the message loop ends.
void FinalitzaPrograma();

// Checks a user's password against USUARIOS of the open common database (the user code is a
// bound parameter; the stored value is a hash, or a value of the old transform); on success the
// main context takes the user's code, name and supervisor flag. False when the user is unknown,
// the password differs, is an initial one (changed at the session's login only) or the table
// cannot be read. The full login with its rules (lock, no
// user without a password, unattended starts) is the session's ComprovaAccesUsuari.
bool ValidaUsuariBDComu(tZ72DadesDeThread& principal, const QString& usuari, const QString& clau);
