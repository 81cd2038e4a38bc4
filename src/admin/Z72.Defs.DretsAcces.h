#pragma once
#include "Z72.Core.Acces.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class tZ72GLOB;
namespace dal {
class Connection;
}
struct tZ72HooksArrenca;

// Access rights: every operation of the program (menu item, window, report, option of a window)
// has an operation code. The rights tree holds one node per code with the levels it admits,
// its default level, when it is available and the level of the logged-in user, plus
// parent-children relations (a parent caps its children; a parent may have a predefined child).
//
// The tree fails closed: asking for a code that was never declared answers AcNingun (logged
// once per code), a "Sólo Lectura" group never grants more than read, and a child never goes
// above any of its ancestors when the parents are taken into account.

// Set of levels: bit n for level n (AcNingun 1, AcLectura 2, AcNomesAlta 4, AcTotal 8,
// AcNomesSupervisor 16).
using tZ72ConjuntAccessos = quint8;

// When an operation is usable.
enum tZ72Disponibilitat {
    aoTancada,                 // with no company open
    aoOberta,                  // with a company open
    aoTancadaNomesSupervisor,  // with no company open, supervisor only
    aoObertaNomesSupervisor,   // with a company open, supervisor only
};
// Set of availabilities: bit n for value n (1, 2, 4, 8).
using tZ72ConjuntDisponibilitat = quint8;

constexpr tZ72ConjuntAccessos ConjuntAccessos(std::initializer_list<tZ72Acces> parNivells)
{
    tZ72ConjuntAccessos r = 0;
    for (tZ72Acces a : parNivells)
        r = tZ72ConjuntAccessos(r | (1u << unsigned(a)));
    return r;
}
constexpr bool ConteAcces(tZ72ConjuntAccessos parConjunt, tZ72Acces parAcces)
{
    return (parConjunt & (1u << unsigned(parAcces))) != 0;
}
constexpr tZ72ConjuntDisponibilitat ConjuntDisponibilitat(std::initializer_list<tZ72Disponibilitat> parValors)
{
    tZ72ConjuntDisponibilitat r = 0;
    for (tZ72Disponibilitat d : parValors)
        r = tZ72ConjuntDisponibilitat(r | (1u << unsigned(d)));
    return r;
}
constexpr bool ConteDisponibilitat(tZ72ConjuntDisponibilitat parConjunt, tZ72Disponibilitat parValor)
{
    return (parConjunt & (1u << unsigned(parValor))) != 0;
}

// The built-in access groups, by their stored (Spanish) names, and the language texts of
// their display names in the same order.
inline const QString GrupAccesPredeterminat = QStringLiteral("Predeterminado");
inline const QString GrupAccesSupervisor = QStringLiteral("Supervisor");
inline const QString GrupAccesNomesLectura = QStringLiteral("Sólo Lectura");
inline const QString GrupAccesSenseAcces = QStringLiteral("Sin Acceso");
inline constexpr int IdTextGrupAccesPredeterminat = 1210;
inline constexpr int IdTextGrupAccesSupervisor = 1211;
inline constexpr int IdTextGrupAccesNomesLectura = 1212;
inline constexpr int IdTextGrupAccesSenseAcces = 1213;
// The four names, in the order above.
QStringList GrupsAccesIntegrats();
// Their text ids, in the same order.
QList<int> IdTextsGrupsAccesIntegrats();

// One node of the tree.
struct tfZ72DefinicioAcces {
    qint32 TagID = 0;
    tZ72ConjuntAccessos AccessosPossibles = 0;
    tZ72Acces AccesDefecte = AcNingun;
    tZ72ConjuntDisponibilitat Disponibilitat = 0;
    tZ72Acces AccesActual = AcNingun;
};

// One parent with its children (in declaration order).
struct tfZ72DefinicioPareFills {
    qint32 Pare = 0;
    QList<qint32> Fills;
    qint32 FillPredefinitDefecte = 0;  // 0: no predefined child
    qint32 FillPredefinitActual = 0;   // the one of the loaded group, 0 for none
};

// What AjustaConfiguracioCarregada adjusts to. The form without arguments takes it from the
// global state; tests and tools may give it.
struct tZ72EstatAjustDrets {
    bool EsSupervisor = false;
    bool EmpresaOberta = false;
    // The open company's notepad holds only "." (the company is read-only for non-supervisors).
    bool AgendaNomesLectura = false;
    // The product's company-dependent levels (true with a level to force).
    std::function<bool(qint32 parTag, tZ72Acces& parAcces)> DretDepenentEmpresa;
};

// The rights tree. A component: freed with its owner.
class tZ72DretsAcces : public QObject {
public:
    explicit tZ72DretsAcces(QObject* aOwner = nullptr);
    ~tZ72DretsAcces() override;

    // The group last loaded into the tree.
    QString NomGrupAcces;

    // Declares a node, or rewrites the allowed levels, default and availability of an existing
    // one (it keeps its place and its current level).
    void DefineixAcces(qint32 parTag, tZ72ConjuntAccessos parAccessosPossibles, tZ72Acces parAccesDefecte,
                       tZ72ConjuntDisponibilitat parDisponibilitat);
    // Whether a node has that code.
    bool EstaDeclarat(qint32 parTag) const;
    // The current user's level; with the parents flag the minimum over the node and all its
    // ancestors. An undeclared code (node or ancestor) answers AcNingun.
    tZ72Acces QuinAccesHiHa(qint32 parTag, bool parTenirEnComptaDretsPares) const;
    // Sets the current level of a node; raises Exception for an undeclared code.
    void ModificaAcces(qint32 parTag, tZ72Acces parAcces);
    // The allowed levels; the empty set for an undeclared code.
    tZ72ConjuntAccessos BuscaAccessosPossibles(qint32 parTag) const;

    // Declares a parent with its children. Raises Exception when the parent already has a
    // relation, or when a child would become its own ancestor.
    void DefineixRelacioPareFills(qint32 parTagPare, const QList<qint32>& parNivellFills,
                                  qint32 parTagPredefinitPerDefecte);
    QList<qint32> DonaFills(qint32 parTagPare) const;
    qint32 DonaFillPredefinitDefecte(qint32 parTagPare) const;
    qint32 DonaFillPredefinitActual(qint32 parTagPare) const;
    bool EsNodePredefinible(qint32 parTag) const;
    bool EsNodePredefinitActual(qint32 parTag) const;
    void PosaFillPredefinitActual(qint32 parFill);

    // Loads a group: built-in levels, then the stored lines of the group (read from ACCESOS of
    // the common database when parLlegirTambeDeDisc).
    void CarregaConfiguracio(const QString& parNomGrupAccessos, bool parLlegirTambeDeDisc);
    // The same with the group's stored text given (no database).
    void CarregaConfiguracioDeText(const QString& parNomGrupAccessos, const QString& parText);
    // The stored text of the tree's levels: one line per difference from the defaults, CR LF
    // between lines.
    QString TextConfiguracio() const;
    // Stores TextConfiguracio as the group NomGrupAcces; database errors raise Exception.
    void GuardaConfiguracio();
    // Adjusts the loaded levels to the user and the open company (global state), then lets the
    // shell refresh its menu and buttons (HooksDretsAcces().OnRefrescaMenuIBotons).
    void AjustaConfiguracioCarregada();
    // The level adjustment alone, for the state given.
    void AjustaConfiguracioCarregada(const tZ72EstatAjustDrets& parEstat);

    // Copies the group name, nodes and relations of another tree; raises Exception for any
    // other kind of object.
    void Assign(const QObject* Source);

    static tZ72Acces DonaMinimAcces(tZ72ConjuntAccessos parAccessos);
    static tZ72Acces DonaMaximAcces(tZ72ConjuntAccessos parAccessos);

    const QList<tfZ72DefinicioAcces>& DefinicionsAcces() const { return fDefinicionsAcces; }
    const QList<tfZ72DefinicioPareFills>& DefinicionsPareFills() const { return fDefinicionsPareFills; }

private:
    int DonaIndexNode(qint32 parTag) const;
    void PosaAccesActualIndex(int parIndex, tZ72Acces parAcces);
    tZ72Acces DonaAccesDefecte(qint32 parTag) const;
    int DonaIndexPare(qint32 parTagPare) const;
    int DonaIndexRelacioDeFill(qint32 parTagFill) const;
    void PosaFillPredefinitIndex(int parIndex, qint32 parFill);
    void AplicaLinies(const QString& parNomGrupAccessos, const QStringList& parLinies);
    void LimitaNomesLectura();

    QList<tfZ72DefinicioAcces> fDefinicionsAcces;
    QList<tfZ72DefinicioPareFills> fDefinicionsPareFills;
};

// Hooks of the rights model, filled at start-up (defaults in brackets).
struct tZ72HooksDretsAcces {
    // Declares the product's operations after the framework's. [nothing]
    std::function<void(tZ72DretsAcces& parDrets)> OnInicialitzaPartConstantsDretsAcces;
    // A level forced by the open company's settings; true with the level. [none]
    std::function<bool(qint32 parTag, tZ72Acces& parAcces)> OnDonaDretAccesDepenentEmpresa;
    // Enables the main menu's items and the function-key buttons by the tree, after every
    // adjustment. The shell installs it once the real main menu exists. [nothing]
    std::function<void(const tZ72DretsAcces& parDrets)> OnRefrescaMenuIBotons;
    // The text id of an interface language library (1 or 2) of the product. The window layer
    // installs the language libraries' reader. [the active interface texts]
    std::function<QString(int parIdioma, int parIdText)> OnDonaTextIdiomaInterficie;
};
tZ72HooksDretsAcces& HooksDretsAcces();

// The main menu as the rights see it: the shell copies its menu into these, applies the rights
// and copies Enabled back (OnRefrescaMenuIBotons).
struct tZ72ElementMenuDrets {
    qint32 Tag = 0;
    QString Caption;  // "-" for a separator
    QList<tZ72ElementMenuDrets> SubElements;
    bool Enabled = true;
};
// Enables the items of one top-level menu by the rights (parents included): an item with
// sub-items stays enabled only when it and at least one sub-item are. Answers whether the
// top-level menu itself is enabled: false when every item came out disabled by its own right.
bool AplicaDretsAMenu(const tZ72DretsAcces& parDrets, QList<tZ72ElementMenuDrets>& parElements);
// The enabled state of a main-window function-key button ("SPEEDBUTTON5" to "SPEEDBUTTON12",
// any case) by the rights; false when the button is not one the rights govern (another name,
// or Tag 1050), which then keeps its state.
bool EnabledBotoPerDrets(const tZ72DretsAcces& parDrets, const QString& parNomComponent, qint32 parTag,
                         bool& parEnabled);

// The running program's tree (the logged-in user's rights). Replaced by RecarregaDretsAcces;
// before the first load it is empty and answers AcNingun to everything.
tZ72DretsAcces& DretsAccesPrograma();
// Declares the framework's own operations, their one parent relation, and then the product's
// (OnInicialitzaPartConstantsDretsAcces).
void DefineixDretsAccesFramework(tZ72DretsAcces& parDrets);
// Declarations and a group's stored levels into a tree (not adjusted).
void CarregaGrup(tZ72DretsAcces& parDrets, const QString& parGrup);
// A new program tree: declarations, the group loaded from the database and adjusted.
void RecarregaDretsAcces(const QString& parGrup);

// The Spanish name of a built-in group when the name is its display name in interface
// language 1 or 2 (upper case, accents ignored); other names unchanged.
QString NomGrupEnCastella(const QString& parNom);
// The display name of a stored group name in the active interface language (texts 1210-1213
// for the built-in groups), and back (exact comparison). Other names unchanged.
QString DonaNomAccesSegonsIdiomaActiu(const QString& parNomCastella);
QString DonaNomAccesEnCastella(const QString& parNomMostrat);
// Whether the name is a built-in group's Spanish name or its display name in interface
// language 1 or 2 (upper case, accents ignored).
bool EsNomGrupIntegrat(const QString& parNom);

// The stored text of a group in ACCESOS (common database). Nothing found (or no connection):
// trobat false, empty text. Read errors give an empty text.
void LlegeixGrupAcces(const QString& parNom, bool& trobat, QString& text);
// Writes the stored text of a group (inserted or updated); nothing for an empty name. Database
// errors raise Exception.
void GravaGrupAcces(const QString& parNom, const QString& parText);

// The company table of the users' groups: the module code followed by "ACU" ("LQACU" in the
// program "FYRMOLA").
QString TaulaGrupsUsuaris();
// The user's group in the open company ("Supervisor" for a real supervisor, "Sin Acceso"
// without a company, "Predeterminado" without a row or for a group that no longer exists).
void DonaGrupAccesUsuari(const QString& parUsuari, QString& parGrup);
QString DonaGrupAccesUsuari(const QString& parUsuari);
// The user's level of an operation in a company other than the open one: the group he has
// there (read on parEmpresa, open on that company) with the installation's group definitions;
// the installation's supervisor has every level. A group that cannot be read gives none, as a
// company that cannot be opened (the second form opens it on a connection of its own).
tZ72Acces NivellAccesEnEmpresa(dal::Connection& parEmpresa, const QString& parUsuari, qint32 parTag);
tZ72Acces NivellAccesEnEmpresa(const QString& parExercici, const QString& parNumEmpresa, qint32 parTag);

// Start-up wiring: GLOB's rights hooks (OnCarregaDretsAcces, OnDonaGrupAccesUsuari, the right in
// another company OnTeDretEnEmpresa) and the reconnect offer after a save on a lost connection
// (OnOfereixReconnexioDesant).
void InstallaDretsAcces(tZ72GLOB& parGlob);
// The start-up declaration slots (DeclaraAcces, DeclaraPare, DeclaraAccessosProducte) on the
// program tree.
void InstallaDretsAccesArrenca(tZ72HooksArrenca& parHooks);
