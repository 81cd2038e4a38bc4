#pragma once
#include "Z72.Core.DriverTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

// One data server offered in the settings: name, engine, user and password (plain form).
struct tZ72ServidorConfigurat {
    QString Servidor;
    tZ72Engine Engine = te_FireBird;
    QString Usuari;
    QString Clau;
};

// Where the data-server settings come from and what they said. An empty server name means
// the embedded Firebird engine on files under the install root (one workstation).
struct tZ72ConfiguracioServidor {
    QString Servidor;
    tZ72Engine Engine = te_FireBird;
    QString Usuari;
    QString Clau;  // plain form
    // "clave=" of the file's [servidor] section when it is not encrypted: the old transform's form,
    // or a password typed into the file by hand. Clau reads it as the old form; the start tries it
    // as typed when the server refuses that reading. Empty otherwise.
    QString ClauSenseXifrar;
    // "carpeta=" of the [servidor] section: the folder of the installation on a Firebird server's
    // disk (an absolute path as the server sees it), shared by every workstation that names it.
    // Empty: this workstation's own install folder path.
    QString Carpeta;
    // The settings came from the file (not from the command line's server switches).
    bool DelFitxer = false;
    QList<tZ72ServidorConfigurat> Altres;  // numbered sections "servidor1", "servidor2", ...
};

// The associated data the server password of a settings section is encrypted with (the
// installation key, as the mail passwords): "SERVIDOR.INI:<section>.clave".
QString DadesAssociadesClauServidor(const QString& seccio);

// The settings file under the install root ("C:\TOVRANE\SERVIDOR.INI").
QString FitxerConfiguracioServidor();

// Reads the data-server settings: the command-line switches ("/SERVIDOR=", "-s", "-u", "-p",
// "-emysql", "/MONO") and, unless they settle it, the settings file. A missing file gives the
// defaults (embedded Firebird). "/MONO" forces the embedded engine. withOthers reads the numbered
// sections too. admetMySql false turns an engine "mysql" of the file into Firebird.
// A file that is there but cannot be read (rights, a folder of that name, too large), an unknown
// engine name or a value beyond its bound (a server name of more than 255 characters) gives the
// defaults and, in error, a message naming the file and the reason: the caller must stop there.
tZ72ConfiguracioServidor LlegeixConfiguracioServidor(const QStringList& arguments, bool admetMySql,
                                                     bool withOthers, const QString& fileName = {},
                                                     QString* error = nullptr);

// Rewrites the settings file from scratch in its key order; false when it cannot be written or a
// password cannot be encrypted (no installation key).
// The file is readable by its owner only: it holds the server password, encrypted.
bool GravaConfiguracioServidor(const tZ72ConfiguracioServidor& config, const QString& fileName = {});

// Writes the [servidor] section's "clave=" of the settings file again, encrypted with the
// installation key, keeping every other line as it is; false when the file or that line is not
// there, the password cannot be encrypted or the file cannot be written.
bool ProtegeixClauServidor(const QString& clauPlana, const QString& fileName = {});

// Writes "carpeta=" (the installation's folder on a Firebird server, a full path) into the [servidor]
// section of the settings file, replacing the key's line or adding it at the section's end, and keeping
// every other byte of the file; false when the folder is no full path, the file or its section is not
// there, or the file cannot be written.
bool PosaCarpetaServidor(const QString& carpeta, const QString& fileName = {});

// The server address text of a thread context: server, char 1, user, char 1, stored password.
QString ComposaIPServidor(const QString& servidor, const QString& usuari, const QString& clauPlana);
