#pragma once
#include "Z72.Core.TipusDada.h"
#include "Z72.Util.Opcions.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Database a dictionary table lives in.
enum tZ72TipusBaseDades {
    tZ72BD_Empresa = 0,
    tZ72BD_ComuPrograma = 1,
    tZ72BD_ComuZ72 = 2,
    tZ72BD_Correspondencia = 3,
    tZ72BD_Temporal = 4,
};

// Key role of a field; the drivers turn it into nullability, primary key and generator.
enum tZ72Constraints {
    tcNormal = 0,
    tcAdmetNull = 1,
    tcPrimarykey = 2,
    tcPrimaryKeyGenerator = 3,
};

// How the global record editor may use a field: not offered, read-only, editable.
enum tZ72AccesCampEdGlo {
    d_No = 0,
    d_Lectura = 1,
    d_Total = 2,
};

// Checks (and may correct in place) the value typed for a field; with parNomesRetornaExpressio
// it only returns in parExpressio an expression stating the same rule.
using tZ72ValidaEvent = std::function<bool(const QString& parCampAValidar, bool parNomesRetornaExpressio,
                                           QString& parExpressio, QString& parValoraValidar,
                                           bool parPotMostrarMissatges)>;
// Whether a field is enabled given the current values of the named fields.
using tZ72ActivaEvent = std::function<bool(const QString& parCampAActivar, bool parNomesRetornaExpressio,
                                           QString& parExpressio, const QStringList& parNomCamps,
                                           const QVariantList& parValorsCamps)>;
// Default values (field name -> value) of a new record with the given code.
using tZ72CalculaCampsPerDefecte = std::function<tZ72Opcions(const QString& parCodi)>;

// Run-time extra fields of a table; defined by the extra-fields subsystem.
class tZ72cExtraControls;

// One field of a dictionary table.
struct tZ72DefinicioCamp {
    QString NomCamp;
    tZ72TipusDada Tipus = tCaracter;
    tZ72Constraints Constraints = tcNormal;
    quint16 Longitud = 0;   // characters for text, total digits for numbers
    quint8 Decimals = 0;
    tZ72AccesCampEdGlo Acces = d_No;
    QVariant ValorPerDefecte;  // VariantNull() when the field has no default
    tZ72ValidaEvent FnValida;
    tZ72ActivaEvent FnActiva;
};

// The default value a field takes from its kind: 0 for numbers, 1 for memos, false for
// booleans, null for the rest.
QVariant ValorPerDefecteDeTipus(tZ72TipusDada tipus);

// The field list of one table, in column order. Copies are deep.
class tZ72DefinicioCamps {
public:
    tZ72DefinicioCamps() = default;
    tZ72DefinicioCamps(const tZ72DefinicioCamps& other);
    tZ72DefinicioCamps& operator=(const tZ72DefinicioCamps& other);
    tZ72DefinicioCamps(tZ72DefinicioCamps&&) noexcept = default;
    tZ72DefinicioCamps& operator=(tZ72DefinicioCamps&&) noexcept = default;
    ~tZ72DefinicioCamps() = default;

    // Appends a field with the default value of its kind.
    tZ72DefinicioCamp* Add(const QString& parNomCamp, tZ72TipusDada parTipus, tZ72Constraints parConstraints,
                           quint16 parLongitud, quint8 parDecimals, tZ72AccesCampEdGlo parAcces,
                           const tZ72ValidaEvent& parFnValida = {}, const tZ72ActivaEvent& parFnActiva = {});
    // Appends a field with the given default value (VariantNull() for none). A literal 0 is
    // ambiguous with the first form's null function: write QVariant(0).
    tZ72DefinicioCamp* Add(const QString& parNomCamp, tZ72TipusDada parTipus, tZ72Constraints parConstraints,
                           quint16 parLongitud, quint8 parDecimals, tZ72AccesCampEdGlo parAcces,
                           const QVariant& parValorPerDefecte, const tZ72ValidaEvent& parFnValida = {},
                           const tZ72ActivaEvent& parFnActiva = {});

    void Clear();
    // Removes the field at index; an index out of range does nothing.
    void Delete(int index);
    // Index of the first field named so (case-insensitive), -1 when none.
    int IndexOf(const QString& NomCamp) const;
    // The field named so; raises "Campo <name> no encontrado" when absent.
    tZ72DefinicioCamp* Find(const QString& NomCamp) const;

    int Count() const { return int(fItems.size()); }
    // A smaller count drops the fields beyond it; a larger one adds empty (null) slots.
    void SetCount(int count);
    // The field at index (null for an empty slot); raises std::out_of_range out of range.
    tZ72DefinicioCamp* Items(int index) const { return fItems.at(size_t(index)).get(); }

    bool PotTenirCampsExtra = false;
    int NumCampsNoExtra = 0;
    bool VerificadaEstructuraCampsExtra = false;
    int UltimNumCampNoExtraACopiarDePredefinitsUsuari = -1;

private:
    std::vector<std::unique_ptr<tZ72DefinicioCamp>> fItems;
};

// One table of the dictionary.
struct tZ72DefTaula {
    QString Nom;
    tZ72TipusBaseDades TipusBaseDades = tZ72BD_Empresa;
    quint16 TitolFitxeriCamps = 0;  // title text id; field i's caption is this + i + 1
    quint16 TagManteniment = 0;     // operation code of the maintenance window
    tZ72DefinicioCamps DefCamps;
    qint32 BusquedaNumColumnesFixes = 0;
    bool BusquedaNoConfigurable = false;
    bool NoVisibleAConstructorExpressions = false;
    quint32 Color = 0;              // 0x00BBGGRR
    QString ForeignKeys;
    std::shared_ptr<tZ72cExtraControls> cExtraControls;
    tZ72CalculaCampsPerDefecte OnCalculaCampsPerDefecte;
};

// The dictionary: a table's position is its table number.
using tZ72DefTaules = std::vector<tZ72DefTaula>;

// One entry of a table's foreign-key text: "[*]F1;F2|TABLE(K1;K2)".
struct tZ72ForeignKey {
    bool Cascada = false;           // "*": deleting the referenced row deletes this one
    QString Camps;                  // field part as written, names separated by ";"
    QString Referencia;             // "TABLE(K1;K2)" as written
    QStringList DonaCamps() const;
    QString DonaTaulaReferenciada() const;
    QStringList DonaCampsReferenciats() const;
};

// The entries of a foreign-key text in order; empty entries and entries without "|" are skipped.
QList<tZ72ForeignKey> DescomponForeignKeys(const QString& foreignKeys);
// The first entry whose field part equals nomCamp exactly.
std::optional<tZ72ForeignKey> BuscaForeignKeyCamp(const QString& foreignKeys, const QString& nomCamp);
// The table that nomCamp refers to, empty when it is no foreign key.
QString DonaTaulaReferenciada(const QString& foreignKeys, const QString& nomCamp);

class tZ72DadesDeThread;
// Appends the company tables of the product (its hook); receives the program name and the thread
// context whose dictionary is rebuilt (null when there is none; its company connection may be closed).
using tZ72HookTaulesEmpresa =
    std::function<void(tZ72DefTaules& taules, const QString& programa, tZ72DadesDeThread* context)>;
// Appends the user-defined fields of one table, read from the server.
using tZ72CarregaCampsUsuari = std::function<void(tZ72DefTaula& taula)>;

// The program name the dictionary is built for: the argument when not blank, else the product
// name, else the running program's file name without extension, upper-cased.
QString DonaNomProgramaDiccionari(const QString& programa);

// Rebuilds a whole dictionary: company tables (hook), framework common tables, the product's
// common tables and the correspondence tables, then completes each table's counters. User
// fields are loaded only when carregaCampsUsuari is given.
void InicialitzaDefinicioTaules(tZ72DefTaules& taules, const QString& programa,
                                const tZ72HookTaulesEmpresa& hookEmpresa = {},
                                const tZ72CarregaCampsUsuari& carregaCampsUsuari = {},
                                tZ72DadesDeThread* context = nullptr);
