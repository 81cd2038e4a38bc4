#pragma once
#include <QString>

// The maker's addresses used by the help services: support mailboxes, the web site (pages
// sit in a language folder under it) and the social-network page. Each can be replaced in
// section "fabricante" of the services settings file.
struct tZ72AdrecesFabricant {
    QString Fabricant;
    QString CorreuAssistencia;
    QString CorreuAssistencia48H;
    QString CorreuSuggeriments;
    QString Web;
    QString XarxaSocial;
};

// The workstation's services settings file under the install root ("C:\TOVRANE\SERVICIOS.INI"):
// section "asistencia", key "programa" is the remote-assistance program; section "fabricante"
// holds the maker's addresses (keys "nombre", "correo", "correo48h", "sugerencias", "web",
// "redsocial").
QString FitxerConfiguracioServeis();
tZ72AdrecesFabricant LlegeixAdrecesFabricant();
// The configured remote-assistance program (trimmed); empty when none is configured.
QString ProgramaAssistenciaRemota();

// How an attempt to start the remote-assistance program ended.
enum tZ72ResultatAssistencia {
    raIniciat,          // started
    raSenseConfigurar,  // no program configured
    raNoExisteix,       // the path names no file (or is not absolute)
    raNoExecutable,     // the file is not an executable file
    raNoIniciat,        // the system refused to start it
};

// Starts the program at that local path, detached and without a shell, only when it is an
// absolute path to an existing executable file. Nothing from the network ever decides what runs.
tZ72ResultatAssistencia IniciaProgramaAssistencia(const QString& parPrograma);
// The message for a result (empty for raIniciat).
QString TextResultatAssistencia(tZ72ResultatAssistencia parResultat, const QString& parPrograma);

// Starts the configured remote-assistance program under the operation-in-progress window and
// tells the user why when it cannot.
tZ72ResultatAssistencia ExecutaAssistenciaRemota();
