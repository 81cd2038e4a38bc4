#pragma once
// The expression builder's back end: what its lists offer (tables and fields of the dictionary, the
// caller's parameters, the evaluator's functions and variables, the SQL functions), how a chosen item
// goes into the expression, how the expression is checked, and the merge-field code of an RTF text.
#include "Z72.Util.Opcions.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

class tLLAvaluador;
class tZ72DadesDeThread;
struct tZ72DefTaula;
namespace dal {
class Connection;
class Query;
}  // namespace dal

// The tabs of the builder, in order.
enum tZ72PestanyaConstructor { PestanyaTaules = 0, PestanyaParametres = 1, PestanyaFuncions = 2, PestanyaFuncionsSQL = 3 };

// One row of a list: the name (first column), its description, its type and the hidden marker
// ("K" key, "F" foreign key).
struct tZ72FilaConstructor {
    QString Nom;
    QString Descripcio;
    QString Tipus;
    QString Marca;
    QString Familia;  // functions: the family the row belongs to
};

// Whether the user may open that program's company (the other-company table entries); the program
// may install its own rule. Empty: the open company's number under any program, or a supervisor.
extern std::function<bool(const QString& parPrograma2, const QString& parNumEmpresa)> OnPotObrirEmpresaConstructor;

class tZ72ConstructorExpressions_B {
public:
    explicit tZ72ConstructorExpressions_B(tZ72DadesDeThread* parThread);
    ~tZ72ConstructorExpressions_B();
    tZ72ConstructorExpressions_B(const tZ72ConstructorExpressions_B&) = delete;
    tZ72ConstructorExpressions_B& operator=(const tZ72ConstructorExpressions_B&) = delete;

    // Reads the options (object references are handles), makes or takes the evaluator and fills the lists.
    void Inicialitza(const tZ72Opcions& parOpcions);

    // What the options asked for.
    bool SoloUnCampo = false;
    bool EsTextoRTF = false;
    bool SenseInterrogantsRTF = false;
    bool SelectSQL = false;
    bool FuncionesSQL = false;
    bool FormulasCalculo = false;
    QString TipusResultat;
    QString ExpressioInicial;
    tZ72Opcions Parametres;

    // The evaluator offered (owned here unless the caller gave it); nullptr when none.
    tLLAvaluador* Avaluador() const { return fAvaluador; }
    // Colour of the title and grids (0x00BBGGRR).
    quint32 ColorTitol = 0xEA7500;

    // Tables: the entries of the combo and, in step, "name - title" of each.
    QStringList Taules;
    QStringList AliasTaula;
    // The fields of table entry parIndex; width of the name column in characters.
    QList<tZ72FilaConstructor> CampsTaula(int parIndex);
    int AmpladaNomCamps = 12;
    // Why an other-company entry could not be opened (empty when it was, or none was asked).
    QString ErrorAltraEmpresa;

    QList<tZ72FilaConstructor> FilesParametres() const;
    int AmpladaNomParametres = 10;

    // Families of the functions tab: "all" first unless only variables are offered.
    QStringList FamiliesFuncions;
    // The rows of a family (index in FamiliesFuncions; 0 = all).
    QList<tZ72FilaConstructor> FilesFuncions(int parFamilia) const;
    int AmpladaNomFuncions = 6;
    QStringList FamiliesFuncionsSQL;
    QList<tZ72FilaConstructor> FilesFuncionsSQL(int parFamilia) const;

    // Puts an item of a tab in place of the selection [parSelInici, parSelInici + parSelMida) of the
    // text; the caret ends where the builder puts it.
    static void InsereixItem(QString& parText, int parSelInici, int parSelMida, const QString& parItem,
                             tZ72PestanyaConstructor parPestanya, int& parCursor);
    // Whether the expression is right for the caller (always in the merge-field mode, for a blank text
    // and without an evaluator); the compile error otherwise.
    bool Comprova(const QString& parExpressio, QString* parError = nullptr);
    // The merge-field code of a row: its length (the type text's part after its first blank) left-padded
    // with "0" to 4, "?" when asked, and the name.
    static QString CodiCampRTF(const QString& parNom, const QString& parTipus, bool parInterrogant);
    // The length of a field named so in the "#defslongitud_funciones#" definition; 0 when none.
    int LongitudDefinicio(const QString& parNom) const;

    // The type text of a dictionary field kind, of a query field, of an evaluator type.
    static QString TexteTipusDada(int parTipus);
    static QString TexteTipusEvaluador(int parTipus);

private:
    void OmpleTaules(const QString& parTaules);
    void OmpleFuncions();
    tZ72DadesDeThread* fThread;
    tLLAvaluador* fAvaluador = nullptr;
    std::unique_ptr<tLLAvaluador> fAvaluadorPropi;
    dal::Query* fQueryLligada = nullptr;
    std::unique_ptr<dal::Connection> fConnexioAltra;
    std::unique_ptr<dal::Query> fQueryAltra;
    const tZ72DefTaula* fDefsTemporal = nullptr;
    const tZ72DefTaula* fDefsLongitud = nullptr;
    QString fVariables;
    QList<tZ72FilaConstructor> fFuncions;
    QList<tZ72FilaConstructor> fFuncionsSQL;
    QList<QList<tZ72FilaConstructor>> fCampsPerTaula;  // for a query-bound evaluator
};
