#pragma once
#include "Z72.Finestres.TractamentEspecial.h"

class QGroupBox;
class QLabel;
class QPushButton;
class tZ72CheckBox;
class tZ72Edit;
class tZ72RadioGroup;
class tZ72TreeCarpetes;

// The backup dialog: which programs and companies, what to include, where (a folder or the
// e-mail node) and the backup password. On accept it stores the answers (never the password)
// and runs TZ72FinestraCopiaSeguretat2, showing itself again when the run asks for a retry.
class tZ72FinestraCopiaSeguretat : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    tZ72FinestraCopiaSeguretat(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QGroupBox* FSeguretat = nullptr;
    QGroupBox* FProgrames = nullptr;
    QGroupBox* FIncloure = nullptr;
    tZ72RadioGroup* RProgrames = nullptr;
    tZ72CheckBox* CheckDades = nullptr;
    tZ72CheckBox* CheckImatgesAnnexesTotesEmpreses = nullptr;
    tZ72CheckBox* CheckDocuments = nullptr;
    tZ72CheckBox* CheckConfiguracioTerminals = nullptr;
    tZ72CheckBox* CheckTextosCorrespondencia = nullptr;
    QLabel* LCarpetaDesti = nullptr;
    tZ72TreeCarpetes* CarpetaDesti = nullptr;
    QLabel* LContrassenya = nullptr;
    tZ72Edit* EContrassenya = nullptr;
    QLabel* LAvisContrassenya = nullptr;
    // The installation's archive key, shown to the installation's supervisor only.
    QPushButton* BotoClauArxiu = nullptr;
    tZ72CheckBox* CEsborrar = nullptr;

    void PreparaModificacions(tModificacionsAFerAControls& m) override;
    // Checks the choice and builds the run's options; false (message shown, focus moved) when
    // the choice cannot run.
    bool ConstrueixOpcions(tZ72Opcions& parOpcions);
    void BotoINTClick();
    void CheckDadesCheckedChanged();
    // Test hook: runs the backup with the options in place of the run window; its modal result.
    std::function<int(const tZ72Opcions&)> ExecutaCopia;

protected:
    void FormCreate() override;

private:
    QList<QWidget*> ControlsRespostes() const;
    void GuardaRespostes();
    void CarregaRespostes();
    void ActualitzaAvisContrassenya();
    void MostraClauArxiu();
};

// The installation's first archive key, made by its supervisor: a new key shown to be written down
// and kept away from the machine, kept only once its last eight characters are typed back. False
// when cancelled or it could not be kept (said).
bool CreaClauArxiuAmbConfirmacio(QWidget* parPare);
// What the user is told when the backup has ended: each archive's full path (on the CD writer,
// its name on the disc).
QString TextCopiaAcabada(const QStringList& parArxius, bool parGravatCD);
// Accesorios > "Copia de Seguridad" (operation 1041): the dialog, modally.
int MostraCopiaSeguretat();
// Puts the menu item's hook in place.
void InstallaCopiaSeguretat();
