#pragma once
// The window side of the update routines: the dialog of the add-on modules a feature needs,
// and the start-up check with its questions and starts.
#include <QString>

// Operation code of the missing-modules dialog.
inline constexpr int OperacioActualitzacioModuls = 3600;

// True when every module of the flags is present. Otherwise offers to install the missing ones
// and answers false, so that the caller does not go on with its feature.
bool ComprovaModulsNecessaris(int parFlags);
// The dialog of the missing modules: its text rows (title, text, modules, closing line).
class tZ72FinestraActualitzacioModuls {
public:
    explicit tZ72FinestraActualitzacioModuls(int parFlags);
    QStringList DefineixPreguntes() const;
    // Shows the rows with OK and Cancel; true on OK.
    bool Executa() const;
    int Flags;
};

// Starts an update run of this program (mode 0 shown, 1 silent, 2 quiet) with the product's
// name, title and installer.
void ExecutaActualitzacioProgramaActual(int parMode);
// The start-up check of this workstation against the site's newest program; false when the
// program must not start (installationStarted tells whether an installer was started).
bool ComprovaVersioInstalada(bool* parInstalacioIniciada = nullptr);
