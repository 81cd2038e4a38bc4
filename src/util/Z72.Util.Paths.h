#pragma once
#include <QString>

// The workstation's install root, which stands in for the fixed installation folder
// "C:\TOVRANE\". Start-up sets it from --home, else $TOVRANE_HOME, else ~/TOVRANE.
QString InstallRoot();
void SetInstallRoot(const QString& dir);

// Maps a Windows-style path of the program ("C:\TOVRANE\Z72PROV.xls") to a local one under
// the install root; case is kept and backslashes become slashes. A relative name is taken
// as relative to the install root.
QString LocalPath(const QString& programPath);
