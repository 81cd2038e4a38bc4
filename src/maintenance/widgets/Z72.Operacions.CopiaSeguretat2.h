#pragma once
#include "Z72.Operacions.CopiaSeguretat2_B.h"
#include "Z72.Operacions.ProgresCopia.h"

class QLabel;
class TCDBurner;

// The backup run: a progress window that writes every archive its options ask for (see
// tZ72CopiaSeguretat_B), shows the archive, table and elapsed time, and asks before
// cancelling. Its modal result is mrOk, mrCancel or mrRetry; CodiSortida is the exit code.
// The switches of an unattended backup as the command line gives them, trimmed.
struct tZ72SwitchesCopiaDirecta {
    QString Carpeta;
    QString Exercici;
    QString Empresa;
    QString Clau;
    QString ErrorClau;          // "/PASSWORD_COPIA_FICHERO:" given and its file refused: why
    bool ClauALaLinia = false;  // the key came with "/PASSWORD_COPIA:" (readable by other local users)
    bool Borrar = false;
};

class TZ72FinestraCopiaSeguretat2 : public TZ72FinestraProgresCopia {
    Q_OBJECT
public:
    TZ72FinestraCopiaSeguretat2(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QLabel* LProcesando = nullptr;

    qint64 TotalRegistres = 0;
    int CodiSortida = 0;
    // An unattended run: no window on screen, no question.
    bool Desatesa = false;
    // Test hook: answers the cancel question instead of the user.
    std::function<bool()> ConfirmaCancelacio;
    // Test hook: prepares the CD writer before it burns (an image file instead of a disc).
    std::function<void(TCDBurner&)> PreparaGravadora;
    // Whether the run wrote its archives into the CD writer's staging folder.
    bool GravantCD = false;
    // The archives the run wrote (full paths; on the CD writer, where they were staged).
    QStringList ArxiusCreats;

    void PreparaModificacions(tModificacionsAFerAControls& m) override;
    // Sets the rows written: moves the bar by per-mille and lets pending messages run.
    void SetRegistresTractats(qint64 parRegistres);
    // Esc: asks (text 3311) and marks the run cancelled on Yes.
    void Cancela() override;

    // The unattended backup of one company; the exit code.
    static int ExecutaCopiaSeguretatDirecta(const QString& parPrograma2, const QString& parExercici, bool parBorrar,
                                            const QString& parCarpeta, const QString& parClau,
                                            const QString& parEmpresa);

    // The "/COPIA:" start: reads its switches from the program's arguments ("/COPIA:" folder,
    // "/EJERCICIO_COPIA:", "/EMPRESA_COPIA:", "/BORRAR_COPIA:", "/PASSWORD_COPIA:",
    // "/PASSWORD_COPIA_FICHERO:", names in any case) and runs the unattended backup of the module; the exit code.
    // Only in unattended-backup mode; an empty, missing or read-only folder ends with 4 at once.
    static int Z72RealitzaCopiaSeguretatDirecta(const QStringList& parArguments, const QString& parPrograma2);
    // The switches in any letter case, each value up to 200 characters; a later one wins.
    // "/BORRAR_COPIA:" deletes only with "S" exactly.
    static tZ72SwitchesCopiaDirecta LlegeixSwitchesCopiaDirecta(const QStringList& parArguments);
    // The destination folder ending in "/", or empty when none was given or it cannot take files.
    static QString CarpetaCopiaDirecta(const QString& parCarpeta);

protected:
    void FormCreate() override;
    // An unattended run's window is moved out of sight.
    void PrimerCopVisible() override;

private:
    void MessageInicia() override;
    // Burns the staging folder onto the writer's disc; false when the burn failed.
    bool GravaCD();

    bool fGravant = false;
};
