#pragma once
#include <QList>
#include <QString>
#include <memory>

// File work on the data server's disk that the database engine itself cannot do: listing the
// database files and duplicates by name pattern (with sizes), deleting a file, renaming a file
// within its folder and creating a folder.
//
// Paths come as the server sees them ("C:\TOVRANE\DATOS\DUP\..."); any drive letter maps to
// the same install root ("D:\TOVRANE\DATOS\" is <root>/DATOS), as LocalPath does for C:.
// Every path must lie inside the data folder <root>/DATOS (the duplicates folder is inside it):
// a path outside it, a ".." step, or a name holding a folder separator is refused.
//
// The work is done here, on the client, when the engine is embedded (no server name) or the
// server is this host; a remote server refuses every operation ("not available on a remote
// server yet") until a remote counterpart exists.
class ServerFiles {
public:
    struct File {
        QString name;  // file name without folder
        qint64 size = 0;
    };

    virtual ~ServerFiles() = default;

    // The files of a folder whose names match the pattern ("?" one character, "*" any run;
    // case-insensitive, as on the servers' disks), sorted by name. False on a refusal.
    virtual bool List(const QString& folder, const QString& pattern, QList<File>& files) = 0;
    // Deletes a file; true only when it was deleted.
    virtual bool Delete(const QString& path) = 0;
    // Renames a file within a folder: 0 done, 1 a file of the new name is in the way, 2 the new
    // name is refused, 3 the current file is missing or refused, 4 not carried out.
    virtual int Rename(const QString& folder, const QString& currentName, const QString& newName) = 0;
    // Creates one folder level; true when the folder exists afterwards.
    virtual bool CreateFolder(const QString& path) = 0;

    // Why the last operation failed.
    const QString& LastError() const { return fLastError; }

    // The file work for a server name (empty: the embedded engine).
    static std::unique_ptr<ServerFiles> ForServer(const QString& server);

protected:
    QString fLastError;
};

// Whether a server name means this host: empty (embedded), "localhost", 127.x.x.x, "::1" or the
// host's own name; a "/port" suffix is ignored.
bool IsLocalServer(const QString& server);

// The local path of a path as the server sees it: any drive letter becomes the install root, or
// the installation folder on the server when one is set.
QString ServerPathToLocal(const QString& serverPath);

// The folder of the installation on the data server's disk ("carpeta=" of SERVIDOR.INI): every
// workstation naming it reaches the same common and company databases, whatever its own install
// folder. Empty (the default): the install root. Set at start-up for a Firebird server only.
void SetServerInstallFolder(const QString& folder);
QString ServerInstallFolder();
