#pragma once
#include <QString>

// The rules between the options of the company configuration, free of widgets: the window
// keeps its editors in a tKDEMCOEstat, runs the rule on it and shows the result. Each rule
// answers the language text to show (0: nothing to say).

// The option boxes whose change runs a rule.
enum class tKDEMCOCaixa {
    EmbSup,          // packaging/transport or supplies group
    AdicNFab,        // additional codes, manufacturing numbers or traceability group
    Carnics,         // meat by-products, sugary drinks or digital levy group
    MultiPtVerd,     // multi-currency or green dot group
    Multimagatzem,
    PV3,
    Caixes,
};

// Options of the groups (index of the selected option; -1 none).
enum : int { kEmbalatges = 0, kPagaments = 1 };
enum : int { kCodisAddicionals = 0, kNumerosFabricacio = 1, kTracabilitat = 2 };
enum : int { kCarnics = 0, kEnsucrades = 1, kCanonDigital = 2 };
enum : int { kMultidivisa = 0, kPuntVerd = 1 };

struct tKDEMCOCampsVariables {
    bool Mode12 = false;  // one joined field ("1+2") instead of two
    QString Camp1, Camp2, Camp12;
};

struct tKDEMCOEstat {
    bool EmbSup = false;
    int OpcioEmbSup = -1;
    bool AdicNFab = false;
    int OpcioAdicNFab = -1;
    bool Carnics = false;
    int OpcioCarnics = -1;
    bool MultiPtVerd = false;
    int OpcioMultiPtVerd = -1;
    bool Multimagatzem = false;
    bool Caixes = false;
    bool PV3 = false;
    QString DtoPV3;  // "D", "M" or empty
    bool IVAInclos[3] = {false, false, false};
    bool IVAInclosActiu = true;
    QString Decimals = QStringLiteral("0");
    QString DecimalsPU = QStringLiteral("2");
    bool CntNDep = false;
    bool PrefixNFac = false;
    bool SerieFac = false;
    bool Idiomes = false;
    tKDEMCOCampsVariables Compres;
    tKDEMCOCampsVariables Vendes;
    QString DepEmb, DepTrans, DepSupl;
    // Department subaccounts as the grid shows them: [department][0 purchases, 1 sales].
    QString Subcomptes[10][2];
    bool ReixaDepartamentsActiva = true;
    // Whether the user may modify (enables editors the rules give back).
    bool PotModificar = true;

    bool NumerosFabricacio() const { return OpcioAdicNFab == kNumerosFabricacio; }
    bool Tracabilitat() const { return OpcioAdicNFab == kTracabilitat; }
    bool CodisAddicionals() const { return OpcioAdicNFab == kCodisAddicionals; }
    bool SubproductesCarnics() const { return OpcioCarnics == kCarnics; }
    bool BeguesEnsucrades() const { return OpcioCarnics == kEnsucrades; }
    bool CanonDigital() const { return OpcioCarnics == kCanonDigital; }
    bool Multidivisa() const { return OpcioMultiPtVerd == kMultidivisa; }
    bool PuntVerd() const { return OpcioMultiPtVerd == kPuntVerd; }
    bool Embalatges() const { return OpcioEmbSup == kEmbalatges; }
    bool Pagaments() const { return OpcioEmbSup == kPagaments; }
    bool AlgunIVAInclos() const { return IVAInclos[0] || IVAInclos[1] || IVAInclos[2]; }
};

// The compatibility check of a changed box: the first conflict, in a fixed order, undoes one
// side and answers its language text; 0 when the options may be combined.
int ValidaCompatibilitatOpcions(tKDEMCOEstat& parEstat, tKDEMCOCaixa parCanviada);

// A group box switched: on selects the option already chosen or the first one; off clears it.
void ActualitzaGrup(bool parActiu, int& parOpcio);

// A change of a box as the window handles it: the compatibility check (a refusal ends it), the
// group update and the group's refresh. parLiniesAmbMagatzem: document lines use warehouses
// (multi-warehouse cannot be switched off then: 24368). Answers the text to show.
int CanviCaixa(tKDEMCOEstat& parEstat, tKDEMCOCaixa parCaixa, bool parLiniesAmbMagatzem = false);
// An option of a group clicked: the other options go, the group box goes on (its change runs).
int SeleccionaOpcio(tKDEMCOEstat& parEstat, tKDEMCOCaixa parCaixa, int parOpcio);

// The refreshes, in the order the window runs them after a load or a save.
void RefrescaDepartamentsEspecials(tKDEMCOEstat& parEstat);
void RefrescaNumerosFabricacio(tKDEMCOEstat& parEstat);
void RefrescaCarnics(tKDEMCOEstat& parEstat);
void RefrescaMultidivisaPuntVerd(tKDEMCOEstat& parEstat);
void RefrescaReixaDepartaments(tKDEMCOEstat& parEstat);
void RefrescaTot(tKDEMCOEstat& parEstat);

// Whether the selectors and combo boxes of the variable fields may be changed.
struct tKDEMCOHabilitacio {
    bool SelectorCompres = false, SelectorVendes = false;
    bool Vendes1 = false, Vendes2 = false, Vendes12 = false;
};
tKDEMCOHabilitacio HabilitacioCampsVariables(const tKDEMCOEstat& parEstat);

// Whether cell (column 2) of department row parFila of the grid may be edited.
bool CelaDepartamentEditable(const tKDEMCOEstat& parEstat, int parFila);

// Other changes.
void CanviCaixes(tKDEMCOEstat& parEstat);
void CanviPrefixNFac(tKDEMCOEstat& parEstat);
void CanviSerieFac(tKDEMCOEstat& parEstat);
void CanviIVAInclos(tKDEMCOEstat& parEstat);

// Validations of the decimals (the value may be replaced); 0 when accepted.
int ValidaDecimals(QString& parValor);
int ValidaDecimalsPU(tKDEMCOEstat& parEstat, QString& parValor);

// Before saving: meat by-products need "R" and sugary drinks "B" in a sales field (24370, 24371).
int ValidaGravacio(const tKDEMCOEstat& parEstat);
