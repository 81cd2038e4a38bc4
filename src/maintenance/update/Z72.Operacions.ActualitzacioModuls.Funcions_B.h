#pragma once
// The routines around the update window: the switches that start an update run and the
// relaunch of this executable, the add-on modules a feature needs, the installer kept in the
// installation database for the other workstations of the site, the start-up check that
// decides whether this workstation must update first, and the local-network test.
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace dal {
class Connection;
}

// Update modes of ExecutaActualitzacioPrograma.
enum : int { kModeActualitzacioMostrada = 0, kModeActualitzacioSilenciosa = 1, kModeActualitzacioQuieta = 2 };

// The switches of a program update ("-oF …"); the compile date "dd/mm/yy" goes as "yymmdd".
QString ParametresActualitzacioPrograma(int parMode, const QString& parPrograma, const QString& parDescripcio,
                                        const QString& parCodiProducte, const QString& parInstalador, int parIdioma,
                                        const QString& parDataCompilacio);
// The switches of a module install ("-oE -s …").
QString ParametresInstalacioModul(const QString& parNom, const QString& parDescripcio, const QString& parInstalador,
                                  int parIdioma);
// Starts this executable again, on the same install root, with the single update argument
// "/actualiza:" + the encoded switches (an argument list, no shell). Tests may point the
// program elsewhere.
bool IniciaExecucioActualitzacio(const QString& parParametres);
void SetProgramaActualitzacio(const QString& parPrograma);
// The argument list of that start.
QStringList ArgumentsExecucioActualitzacio(const QString& parParametres);

// Starts an update run of the program; nothing when the installer name is blank.
bool ExecutaActualitzacioPrograma(int parMode, const QString& parPrograma, const QString& parDescripcio,
                                  const QString& parCodiProducte, const QString& parInstalador, int parIdioma);
// Starts the install of an add-on module.
bool ExecutaInstalacioModul(const QString& parNom, const QString& parDescripcio, const QString& parInstalador,
                            int parIdioma);

// ---- Add-on modules ----------------------------------------------------------------------

// One add-on module missing.
struct tZ72ModulNecessari {
    int Bit = 0;
    QString Codi;        // "MD07"
    QString Linia;       // the display line
    QString Descripcio;  // "#titol#" of a single missing module
};
// What this workstation has: the facts each module is checked against.
struct tZ72EntornModuls {
    bool DiccionariInstallat = false;     // the hunspell dictionary of the program's language
    QString EinaSignatura;                // the configured signing tool
    QString ProgramaAssistencia;          // the configured remote-assistance program
    QString ProgramaJava;                 // the configured Java runtime ("…/jre6/bin/java")
    QString CarpetaArrel;                 // the install root (tax-returns programs)
};
// The facts of this workstation.
tZ72EntornModuls EntornModulsActual();
// The oldest remote-assistance program accepted, "yyyymmdd"; set by its launcher.
extern QString DataMinimaAssistenciaRemota;
// The Java version of a runtime's executable: its folder two levels up, "J2RE…" from the fifth
// character, "JRE…" from the fourth, anything else "Z" (newer than any number); empty when none.
QString DonaVersioJava(const QString& parExecutable);
// The missing modules of the flags, in bit order; the interface language 2 gives Catalan lines.
QList<tZ72ModulNecessari> ModulsQueFalten(int parFlags, const tZ72EntornModuls& parEntorn, int parIdioma);
// The dialog's rows: title, text, one row per module, closing text (texts 3601-3605).
QStringList FilesDialegModuls(const QList<tZ72ModulNecessari>& parModuls,
                              const std::function<QString(int)>& parText);
// The last-write date of a file; invalid when it does not exist.
QDate DonaDataFitxer(const QString& parPath);

// ---- Installer distribution and the start-up check --------------------------------------

// The host of a server address ("host/port:path", "prefix#host:port", server + char 1 + user …);
// "127.0.0.1" for the embedded engine (empty server).
QString HostServidorDades(const QString& parIPServidor);
// Whether the server is on this machine's network: its address and one of this machine's
// interface addresses agree under that interface's mask. "127.0.0.1" is the loopback.
bool EsServidorXarxaLocal(const QString& parHost, bool& parLoopback);

// The installer kept in the installation database: its date, and the copies each way. The
// database holds the detached signature with the installer, so that the copy taken from it is
// checked like any other.
QDate DonaDataInstaladorServidor(dal::Connection& parInstal);
bool CopiaInstaladorAServidor(dal::Connection& parInstal, const QString& parInstalador);
bool CopiaInstaladorDeServidor(dal::Connection& parInstal, const QString& parInstalador);

// What the start-up check decided.
enum tZ72AccioVersio {
    avCap,                 // nothing: this workstation runs the site's newest program
    avRegistraData,        // raised the site's program date (a newer, signed program)
    avPujaInstalador,      // also left its installer in the installation database
    avInstaladorLocal,     // must update: the local installer runs
    avDescarregaInternet,  // must update: the update run downloads it
    avInstaladorServidor,  // must update: the installer comes from the installation database
};
// The start-up check's surroundings; the questions and starts are the window layer's.
struct tZ72EntornVersio {
    QDate DataPrograma;       // the running program's compile date
    QString Instalador;       // the local installer ("INSTAL/" + its name)
    QString ClauPublica;      // the key installers are signed for
    bool EsFirebird = true;
    QString HostServidor;     // "127.0.0.1" for the embedded engine
    QDate Avui = QDate::currentDate();
    // "DEBE actualizarse" with OK and Cancel: true on OK. The second form offers the download.
    std::function<bool(bool parDescarrega)> PreguntaActualitzar;
    std::function<void(const QString&)> Avisa;
    std::function<void()> AmagaSplash;
    // The update run from the update service (mode 0), the periodic quiet one (mode 2).
    std::function<void()> ActualitzaDesDeInternet;
    std::function<void()> ComprovacioPeriodica;
    // Starts a checked installer with "/RUN"; the default starts it with ExecutaInstaladorVerificat.
    std::function<bool(const QString&)> ExecutaInstalador;
    // Runs a copy of the installer to (text 5110) or from (text 5111) the data server, under a
    // progress window; its result. Without it the copy runs as it is.
    std::function<bool(int parText, const std::function<bool()>& parCopia)> ExecutaCopia;
};
// The texts of the installer copies' progress windows.
inline constexpr int kTextCopiaInstaladorAServidor = 5110;
inline constexpr int kTextCopiaInstaladorDeServidor = 5111;
struct tZ72ResultatVersio {
    bool Continua = true;            // false: the program must not start
    bool InstalacioIniciada = false;
    tZ72AccioVersio Accio = avCap;
    bool Periodica = false;          // the periodic check ran
    QString Motiu;                   // why an installer did not run
};
// The start-up check on an open installation database.
tZ72ResultatVersio ComprovaVersioInstaladaBD(dal::Connection& parInstal, const tZ72EntornVersio& parEntorn);
// The compile date "dd/mm/yy" as a date.
QDate DataCompilacio(const QString& parDataCompilacio);
