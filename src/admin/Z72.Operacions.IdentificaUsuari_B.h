#pragma once
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>
#include <functional>

// The user session: who may log in (the password rules of every start mode), the "user in
// use" lock between workstations and the user's row of USUARIOS becoming the state of the
// running program (working date, last company, language, colours, placements). Works on the
// global state GLOB(); the windows plug in through the hooks below.

// Outcome of ActivaUsuari.
enum tZ72ResultatActivacio : int {
    ra_Activat = 0,     // logged in
    ra_Rebutjat = 1,    // no common connection, no such user, wrong password, row not readable
    ra_UsuariEnUs = 2,  // the user is logged in on another workstation
};

// The stored main-window placement ("Z72MAINFORM" of the user's settings).
struct tZ72PosicioFinestraPrincipal {
    bool Trobada = false;      // a usable blob was read
    bool Maximitzada = false;  // WindowState "M"
    int X = 0, Y = 0, W = 0, H = 0;
};

// Where the main window opens: its own rectangle (without the frame) and whether it is maximised.
struct tZ72ColocacioFinestraPrincipal {
    QRect Geometria;
    bool Maximitzada = false;
};
// The placement stored for the user, kept inside parArea (the screen's free area less the frame) (a size larger
// than the area is cut to it, a rectangle sticking out is moved in); with none stored, or one
// wholly off the screen, the whole area maximised on a screen up to 1366 pixels wide or one the
// default size parDefecte does not fit, else that size centred.
tZ72ColocacioFinestraPrincipal ColocacioInicialFinestraPrincipal(const tZ72PosicioFinestraPrincipal& parDesada,
                                                                 const QRect& parArea, const QSize& parDefecte);

// The stored help-window placement ("Z72HELP"): docked flag and two sets of monitor (counted
// from 1, 0 the main window's), left, top, width and height.
struct tZ72PosicioFinestraAjuda {
    bool Acoblada = false;
    int M = 0, X = 0, Y = 0, W = 0, H = 0;
    int MG = 0, XG = 0, YG = 0, WG = 0, HG = 0;
};

// What the session needs from the windows and later subsystems. Every slot may be empty: the
// step is then skipped (a slot that must answer says what its empty default answers).
struct tZ72HooksSessio {
    // The identification dialog with the code filled in; true when a user was logged in
    // through it. [false: no user can log in interactively]
    std::function<bool(const QString& parCodi)> MostraIdentificacio;
    // Asks a user for a new password, typed twice: the supervisor on a fresh installation (no
    // password yet; parText empty), or a user whose password is the initial one the supervisor
    // gave (parText says so); empty when the person cancelled. [empty]
    std::function<QString(const QString& parCodi, const QString& parText)> DemanaClauNova;
    // A warning with caption text id and OK button (accounting hand-over refusal). [stderr]
    std::function<void(const QString& parText, const QString& parTitol)> Avisa;
    // The connection to the data server was lost and parText says what was not saved; true when the
    // person asks to connect again and repeat the step. [false: the warning goes through Avisa]
    std::function<bool(const QString& parText)> PreguntaReconnecta;
    // Whether the main window exists and has never been shown (the first login of the run).
    // [false]
    std::function<bool()> PrimerIniciFinestraPrincipal;
    // Applies the main-window and help-window placements read at the first login.
    std::function<void(const tZ72PosicioFinestraPrincipal&)> RecuperaPosicioFinestraPrincipal;
    std::function<void(const tZ72PosicioFinestraAjuda&)> RecuperaPosicioFinestraAjuda;
    // Loads and applies the interface language of a product code and language number.
    std::function<bool(const QString& parPrograma2B, int parIdioma)> ObraLlibreriaIdioma;
    // The main window's button icons and shortcuts from the user's setting.
    std::function<void(const QString& parIcones)> CarregaIconesiShortCuts;
    // Paints the user's field colours on the main window and every open window.
    std::function<void()> AplicaColorsAFinestres;
    // Closes every device port and loads the user's device configuration.
    std::function<void()> CarregaDispositiusUsuari;
};
tZ72HooksSessio& HooksSessio();

// The id of the user's lock: "USU=" and the code (trimmed). On MySQL with a "#" in the server
// text the code is followed by the server text up to its first "#" and one character more.
QString DonaIdBloqueigUsuari(const QString& parCodi);

// A colour setting (hexadecimal digits, 0x00BBGGRR) of the user's row; parDefecte when the
// column is empty or unreadable.
quint32 DonaColorUsuari(const QString& parCamp, quint32 parDefecte);
// The colour of a setting text, parDefecte when empty or not hexadecimal.
quint32 DonaColorDeText(const QString& parText, quint32 parDefecte);

// The text after the first "<tag>" up to the next "</tag>"; empty when either is missing.
QString DonaValorEtiqueta(const QString& parText, const QString& parEtiqueta);

// Whether a placement version may be read: not empty and not above "72.A" (text order).
bool VersioPosicioAcceptada(const QString& parVersio);
// The main-window placement from the blob's text (no blob: Trobada false).
tZ72PosicioFinestraPrincipal LlegeixPosicioFinestraPrincipal(const QString& parText);
// The help placement from the blob's text, corrected for the monitors present.
tZ72PosicioFinestraAjuda LlegeixPosicioFinestraAjuda(const QString& parText, int parNumMonitors);
// The blob texts of the logged-in user (empty when missing).
QString LlegeixBlobUsuari(const QString& parIdent);

// Checks the password, takes the user's lock and loads the user's settings into the global
// state; openCompany opens the user's last company (or closes the open one). A refused change
// leaves the previous user logged in with its lock. A user without a password is asked for a
// new one (DemanaClauNova) and refused when none is given; so is a user whose password is an
// initial one (EsClauInicial), once it matched: the new one replaces it, without the mark. A
// password stored under the old reversible transform is stored again as a hash once it matched.
int ActivaUsuari(const QString& parCodi, const QString& parClau, bool parObraEmpresa);

// The login decision of the start-up and of "Seleccionar Usuario": the command line's code
// and password, the single-user start, else the identification dialog. In unattended backup
// and accounting hand-over starts only the code and password given are accepted (no dialog,
// never a user without a password check). True when a user is logged in.
bool ComprovaAccesUsuari(const QString& parCodi, const QString& parClau, bool parSemprePreguntar);

// Stores a new password for a user as a salted hash; false when it could not be stored.
bool GravaClauUsuari(const QString& parCodi, const QString& parClau);

// Whether the main context's common (parEmpresa: company) connection is gone: the link lost, or the
// session ended by the server.
bool ConnexioPrincipalPerduda(bool parEmpresa);
// After a save on the common (parEmpresa: company) database failed: when its connection was lost, says so
// with what was not saved (parQue) and, each time the person asks (PreguntaReconnecta), opens that
// connection again (and the user's lock with it); true once it is open again, and the caller repeats the
// save. False, with why nothing was saved in parMotiu, when the connection was not lost, the person gave up
// or no window can ask: the caller reports the save as not done.
bool OfereixReconnexioDesant(const QString& parQue, bool parEmpresa, QString* parMotiu = nullptr);

// After a step failed because a connection of the main context is closed (lost, and the person
// chose not to connect again, or ended by the server): says plainly that the connection is
// closed and, each time the person asks for it (PreguntaReconnecta), opens the closed connections
// again, and with them the locks the session held. True once they are open again; false, with
// the reason in parMotiu, when the person gave up, no window can ask, or no connection of the
// main context is closed. parRepetible, when given, says whether the step may be given again: not
// when a lock of the session was found taken or changed by another workstation meanwhile (its
// owner told the person and shows it as stored).
bool OfereixReconnexioConnexioTancada(QString* parMotiu = nullptr, bool* parRepetible = nullptr);
// Whether a connection the session opened (the common database, or the company's while one is
// open) is closed now: lost and not opened again.
bool ConnexioSessioTancada();

// The reason of the last refusal of ComprovaAccesUsuari in an unattended start (for the log;
// never holds a password).
QString DarrerMotiuRebuig();
