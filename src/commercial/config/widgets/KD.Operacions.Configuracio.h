#pragma once
#include "KD.Operacions.Configuracio.Dades.h"
#include "KD.Operacions.Configuracio.Regles.h"
#include "Z72.Operacions.MantenimentDadesInicials.h"
#include "Z72.Operacions.UsuarisTextos.h"

#include <QVariantMap>

class QScrollArea;
class tKDEMCO_B;
class tZ72CheckBox;
class tZ72ComboBox;
class tZ72Edit;
class tZ72Label;
class tZ72RadioGroup;
class tZ72StringGrid;

// Operation code of the company configuration (access right, caption, menu entry).
inline constexpr int OperacioOpcionsEmpresa = 50006;

// The company configuration window ("Opciones y Parámetros"): the options of the commercial
// program (option groups, variable fields of sales lines, monthly locks) and its parameters
// (decimals, special departments, accounting transfer and subaccounts, language names), on the
// company's settings row. The rules between options run on every change; the size and colour
// order is edited in its own dialog and, once saved, every article's sort key follows it.
class TKDEMCOF : public tZ72DatosInicialesMFF {
    Q_OBJECT
public:
    TKDEMCOF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    tKDEMCO_B* Dades = nullptr;
    QWidget* Parametres = nullptr;
    QScrollArea* ScrollBoxOpcions = nullptr;

    // Options page.
    tZ72RadioGroup* RGCVVendes = nullptr;
    tZ72ComboBox *ComboVendes1 = nullptr, *ComboVendes2 = nullptr, *ComboVendes12 = nullptr;
    tZ72Edit *TitolVendes1 = nullptr, *TitolVendes2 = nullptr, *TitolVendes = nullptr;
    tZ72Label *LTitolVendes1 = nullptr, *LTitolVendes2 = nullptr, *LTitolVendes = nullptr;
    QList<tZ72CheckBox*> Mesos;
    tZ72CheckBox *CBPreClients = nullptr, *CBEmbSup = nullptr, *CBTallesColors = nullptr, *CBMultimagatzem = nullptr,
                 *CBAdicNFab = nullptr, *CBSeccionsAddicionals = nullptr, *CBMultiLin = nullptr, *CBCaixes = nullptr,
                 *CBCarnicsBEnsucradesCanonDigital = nullptr, *CBPreusEsp = nullptr, *CBArticBarem = nullptr,
                 *CBIVAIncPV1 = nullptr, *CBIVAIncPV2 = nullptr, *CBIVAIncPV3 = nullptr, *CBMultiPtVerd = nullptr,
                 *CBPV3 = nullptr, *CBIdiomes = nullptr, *CBImatges = nullptr, *CBGestioRegistres = nullptr;
    tZ72RadioGroup *RBEmbalatges = nullptr, *RBPagaments = nullptr, *RBCodisAddicionals = nullptr,
                   *RBNumerosFabricacio = nullptr, *RBTracabilitat = nullptr, *RBCarnics = nullptr,
                   *RBEnsucrades = nullptr, *RBCanonDigital = nullptr, *RBMultidivisa = nullptr, *RBPuntVerd = nullptr,
                   *RBPV3Departament = nullptr;

    // Parameters page.
    tZ72Edit *NDecimals = nullptr, *NDecimalsPU = nullptr;
    tZ72CheckBox* CBIVACaixa = nullptr;
    tZ72Edit *DepEmb = nullptr, *DepTrans = nullptr, *DepSupl = nullptr;
    tZ72RadioGroup *RGDataAss = nullptr, *RGDesti = nullptr;
    tZ72CheckBox *CBGravaFacV = nullptr, *CBGravaFacC = nullptr, *CBGravaRebV = nullptr, *CBGravaRebC = nullptr,
                 *CBEnvVencVen = nullptr, *CBEnvVencCmp = nullptr, *CBCntNDep = nullptr, *CBPrefixNFac = nullptr,
                 *CBSerieFac = nullptr;
    QList<tZ72Edit*> Idiomes;
    QWidget* MarcIdiomes = nullptr;
    tZ72StringGrid *SbcComptab = nullptr, *SbcDepart = nullptr;

    // The size/colour order was accepted in its dialog and the window not yet saved.
    bool fTallesiColorsModificats = false;
    // Set once a save stored the row: the shell opens the company again.
    bool fDadesModificades = false;
    // How long the ordering of the articles after a save waits for an article locked elsewhere.
    int SegonsEsperaBloqueigArticles = tKDRecalculOrdre().SegonsEsperaBloqueig;

    // The rules' view of the editors, and the editors set from it.
    const tKDEMCOEstat& EstatRegles() const { return fRegles; }
    void LlegeixEstat();
    void MostraEstat();
    // The option columns the editors state, as they would be stored.
    QVariantMap ValorsEspecials();
    // Whether the user may modify the company's options.
    bool PotModificar() const;

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void ObraTaules() override;
    void NotificacioLecturaRegistre() override;
    void BotoFINClick() override;
    void BotoINIClick() override;
    void BotoINTClick() override;
    void Boto2LinAClick() override;
    void BotoConfigClick() override;
    int GravaModificacions(bool parPregunta, bool parForcat) override;
    bool FormCloseQuery() override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

    // The size and colour orders given back by their dialog (the dialog's "OK").
    bool AcceptaOrdreTallesColors(const QString& parTalles, const QString& parColors);
    // Recomputes every article's size/colour key under the progress window; false when it
    // failed or was cancelled (nothing changed then).
    bool RecalculaOrdreArticles();

protected:
    void FormCreate() override;
    void CarregaIdioma() override;
    void ColocaControls() override;

private:
    void CreaPaginaOpcions();
    void CreaPaginaParametres();
    void Carrega(const QVariantMap& parFila);
    // Runs a rule on the editors' state and shows what it says.
    void Aplica(const std::function<int(tKDEMCOEstat&)>& parRegla, QWidget* parFocus = nullptr);
    void Avisa(int parText);
    void Modifica();
    void CanviaPagina(int parPas);

    tKDEMCOEstat fRegles;
    tZ72TextosFinestra fTextos;
    bool fMostrant = false;
    bool fGravat = false;
    bool fPolsatINTPropi = false;
    QVariantMap fEspecialsCarregats;
    QString fTitolCompres, fTitolCompres1, fTitolCompres2;
};

// Opens the window modally; "DatosModificados" becomes "S" in the options when it saved.
void MostraConfiguracioEmpresa(tZ72Opcions& parOpcions);
