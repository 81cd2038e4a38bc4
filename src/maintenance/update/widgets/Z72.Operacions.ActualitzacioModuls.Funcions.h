#pragma once
// The window side of the update routines: the dialog of the add-on modules a feature needs,
// and the start-up check with its questions and starts.
#include "Z72.FinestresDef.Tractament.h"
#include "Z72.Operacions.ActualitzacioModuls.Funcions_B.h"

#include <QString>

// Operation code of the missing-modules dialog.
inline constexpr int OperacioActualitzacioModuls = 3600;

// True when every module of the flags is present. Otherwise offers to install the missing ones
// and answers false, so that the caller does not go on with its feature.
bool ComprovaModulsNecessaris(int parFlags);
// The dialog of the missing modules (operation 3600): a title, what is missing, one row per
// module and the closing question, read from the options ComprovaModulsNecessaris fills
// ("#numerrors#", "#error_" + n + "#", "#titol#", "#nommodulainstalar#"); OK installs them.
class tZ72FinestraActualitzacioModuls : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit tZ72FinestraActualitzacioModuls(QObject* aOwner = nullptr);
    using tZ72TrarDef::DefineixPreguntes;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    // Help, OK and Esc only.
    void fPreparaBotons(tModificacionsAFerAControls& parModificacionsAFerABotons) override;
    // The rows' texts as the dialog shows them (title, text, modules, closing line).
    static QStringList Files(const tZ72Opcions& parOpcions);
};
// The dialog's options for the missing modules.
tZ72Opcions OpcionsDialegModuls(const QList<tZ72ModulNecessari>& parModuls);

// Runs a copy of the installer to or from the data server under the operation-in-progress
// window with its text (5110, 5111); the copy's result.
bool CopiaInstaladorAmbProgres(int parText, const std::function<bool()>& parCopia);

// Starts an update run of this program (mode 0 shown, 1 silent, 2 quiet) with the product's
// name, title and installer.
void ExecutaActualitzacioProgramaActual(int parMode);
// The start-up check of this workstation against the site's newest program; false when the
// program must not start (installationStarted tells whether an installer was started).
bool ComprovaVersioInstalada(bool* parInstalacioIniciada = nullptr);
