#pragma once
// The back ends of the master-file lists: payment means, sales agents, sections and cost breakdowns.
// Each prepares the options its formats read (ranges, orders, conditions) and registers the report
// functions those formats call. Typed names and codes reach SQL only as literals written by the data
// layer; numbers only as whole numbers; a user's condition only when it is one expression.
#include "Llistats.Motor.Avaluador.QexParser.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Util.Opcions.h"

#include <QString>

class tLLComponent;
class tZ72DadesDeThread;

// Shared checks of the answers of these lists.
class tKDLlistesMestres_B {
public:
    // False with the reason when a range cannot be used (a number that is no number, a first value
    // after the last) or the typed condition is not one expression.
    static bool ComprovaRespostes(const tZ72Opcions& parOpcions, const QString& parPrefixNumero, const QString& parPrefixNom,
                                  QString* parMissatge = nullptr);
    // The typed condition ("Expresion_Condiciones") read by the expression grammar as one expression
    // over parTaula's columns: the options it writes (the condition with the report's placeholders,
    // and its literals under names that start with parPrefix); "1=1" for a blank one; false with
    // the grammar's reason when it is refused.
    static bool LlegeixCondicio(tZ72Opcions& parOpcions, tZ72DadesDeThread* parThread, const QString& parTaula,
                                const QString& parPrefix, QString* parMissatge = nullptr);
    // "(C>=first) AND (C<=last)" with both written as SQL literals of the thread's engine.
    static QString RangText(const QString& parColumna, const QString& parPrimer, const QString& parDarrer,
                            tZ72DadesDeThread* parThread);
};

// --- Sales agents ---------------------------------------------------------------------------------

class tKDVNLG_B {
public:
    // The agent list's format: prefix + VNLG01/02/03 by the "Datos" answer; the prefix is the product
    // code "VQ" for this product, else the module code.
    static QString NomFormat(const QString& parPrograma, const QString& parPrograma2B, const QString& parPrograma2, int parDatos);
    static bool Previ(tLLComponent& parComponent);
};

class tKDVNFX_B {
public:
    // The card's format: the product code ("LQ" printing as "KD") + "VNFX01{NoPautado}".
    static QString NomFormat(const QString& parPrograma2B);
    // "Expresion_Orden" and "Expresion_Vendedores" from the order and range answers.
    static void EscriuVenedors(tZ72Opcions& parOpcions, tZ72DadesDeThread* parThread);
    static bool Previ(tLLComponent& parComponent);
};

class tKDVNET_B {
public:
    static bool Previ(tLLComponent& parComponent);
};

// Fills the record of "DESC_COMIS" (a commission kind 0 to 3 as its description).
void RegistraFuncioDESC_COMIS(TFunctionRecord& parRecord);
// The text id of a commission kind; 0 for any other value.
int TextDESC_COMIS(int parTipus);

// --- Sections -------------------------------------------------------------------------------------

// The section card document's cache of the last department name looked up.
class tKDSEFXVariables : public tLLVariables {
public:
    QString DarrerNumDepartament;
    QString DarrerNomDepartament;
};

class tKDSELG_B {
public:
    // The list's format: "VQSELG01" in this product, else the module code + "SELG01".
    static QString NomFormat(const QString& parPrograma, const QString& parPrograma2B, const QString& parPrograma2);
    // "Expresion_Orden" and "Expresion_Secciones" from the order and range answers.
    static void EscriuSeccions(tZ72Opcions& parOpcions, tZ72DadesDeThread* parThread);
    static bool Previ(tLLComponent& parComponent);
};

class tKDSEFX_B {
public:
    static bool Previ(tLLComponent& parComponent);
};

class tKDSEPE_B {
public:
    // The format the "Datos" and order answers choose (KDSEPE01/02/03/05/06).
    static QString NomFormat(const tZ72Opcions& parOpcions);
    // "Expresion_Orden" (for KDSEPE03) and "Expresion_Secciones".
    static void EscriuOpcions(tZ72Opcions& parOpcions);
    static bool Previ(tLLComponent& parComponent);
};

// The text id of a section's group: 25000 + group from section 100 on, 25007 + group below it.
int TextNOMBRE_GRUPO(int parNumeroSeccio, int parFamilia);
// The department key of a section: its first digit (of three) followed by "00".
QString ClauDepartament(int parNumeroSeccio);
// The department's name, through the document's cache; the empty text when it has no row.
QString DescripcioDepartament(tKDSEFXVariables& parCache, int parNumeroSeccio, tZ72DadesDeThread* parThread);
// Whether a line-variable field of the company is in use ("FC", "C1", "C2", "C12", "V1", "V2", "V12").
bool ImprimirCamp(const QString& parCodi, tZ72DadesDeThread* parThread);

// --- Cost breakdowns ------------------------------------------------------------------------------

class tKDESAC_B {
public:
    // The defaults of the code range: the first and last article with a breakdown (empty without).
    static void RangArticlesAmbEscandall(tZ72DadesDeThread* parThread, QString& parPrimer, QString& parDarrer);
    static void EscriuOpcions(tZ72Opcions& parOpcions, tZ72DadesDeThread* parThread, QString* parTipoEsc = nullptr);
    static bool Previ(tLLComponent& parComponent);
};

class tKDESLC_B {
public:
    static void EscriuOpcions(tZ72Opcions& parOpcions, tZ72DadesDeThread* parThread);
    static bool Previ(tLLComponent& parComponent);
};

class tKDESFX_B {
public:
    static void EscriuOpcions(tZ72Opcions& parOpcions, tZ72DadesDeThread* parThread);
    static bool Previ(tLLComponent& parComponent);
};

// The amount of a breakdown line: cost × (quantity + quantity × waste / 100); 0 without component.
double ImportLiniaEscandall(const QString& parComponent, double parCost, double parQuantitat, double parMerma);
