// The access-rights tree: the levels a user gets by group, parents, availability and the
// company's state, the text form of a group, and the tree's own invariants.
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"

#include <gtest/gtest.h>
#include <map>
#include <ostream>

namespace {

// The same declarations for every case.
//   10 {N,L,T} T    parent of 11 and 12 (predefined 11)
//   11 {N,L,T} T
//   12 {N,T} T      parent of 13
//   13 {N,L,S,T} T
//   20 {N,T} T      21 {L,T} T      22 {S,T} T      23 {T} T
//   30 {supervisor only}
//   31 {N,T} T, only with a company open
//   32 {N,T} T, only for the supervisor (with or without a company)
//   40 {N,L,T} T
//   50 relation only (no node), parent of 51 {N,T} T
void Declara(tZ72DretsAcces& d)
{
    // Open to users and supervisors alike, whether or not a company is open, so the nodes declared
    // with it are limited by level and parents rather than by availability.
    const tZ72ConjuntDisponibilitat sempre = ConjuntDisponibilitat({aoTancada, aoOberta});
    d.DefineixAcces(10, ConjuntAccessos({AcNingun, AcLectura, AcTotal}), AcTotal, sempre);
    d.DefineixAcces(11, ConjuntAccessos({AcNingun, AcLectura, AcTotal}), AcTotal, sempre);
    d.DefineixAcces(12, ConjuntAccessos({AcNingun, AcTotal}), AcTotal, sempre);
    // The one node with four levels sits two steps below 10, so it shows how caps add up. Under
    // the read-only group it gets read by itself, but 12 allows just none or full and falls to
    // none, so asking with parents gives none.
    d.DefineixAcces(13, ConjuntAccessos({AcNingun, AcLectura, AcNomesAlta, AcTotal}), AcTotal, sempre);
    // The last argument names the child that is predefined by default, and 0 means the relation
    // has none. That is why 12 counts as predefinable below and 13 does not.
    d.DefineixRelacioPareFills(10, {11, 12}, 11);
    d.DefineixRelacioPareFills(12, {13}, 0);
    d.DefineixAcces(20, ConjuntAccessos({AcNingun, AcTotal}), AcTotal, sempre);
    d.DefineixAcces(21, ConjuntAccessos({AcLectura, AcTotal}), AcTotal, sempre);
    // Neither level here is read or lower, so the read-only group ends at none even though none is
    // not in the set.
    d.DefineixAcces(22, ConjuntAccessos({AcNomesAlta, AcTotal}), AcTotal, sempre);
    // With a single allowed level there is nothing to choose: the read-only and no-access groups
    // both leave this node at full.
    d.DefineixAcces(23, ConjuntAccessos({AcTotal}), AcTotal, sempre);
    d.DefineixAcces(30, ConjuntAccessos({AcNomesSupervisor}), AcNomesSupervisor, sempre);
    d.DefineixAcces(31, ConjuntAccessos({AcNingun, AcTotal}), AcTotal, ConjuntDisponibilitat({aoOberta}));
    d.DefineixAcces(32, ConjuntAccessos({AcNingun, AcTotal}), AcTotal,
                    ConjuntDisponibilitat({aoTancadaNomesSupervisor, aoObertaNomesSupervisor}));
    d.DefineixAcces(40, ConjuntAccessos({AcNingun, AcLectura, AcTotal}), AcTotal, sempre);
    // The relation is registered before 51 is declared and 50 is never declared at all, so a
    // relation needs no existing nodes. A parent without a node puts no cap on its children.
    d.DefineixRelacioPareFills(50, {51}, 0);
    d.DefineixAcces(51, ConjuntAccessos({AcNingun, AcTotal}), AcTotal, sempre);
}

// No skips the adjustment step, so the level is read straight after loading. The other two run it
// and differ just in the supervisor flag.
enum class Ajust { No, Usuari, Supervisor };

// Rows of the table fill this by position, so a new or moved field must be matched in each row.
struct Cas {
    const char* Descripcio;
    QString Grup;
    QString Text;  // the group's stored lines
    Ajust Ajustat;
    bool Empresa;  // a company is open (only with Ajustat)
    bool Agenda;   // the company's notepad holds "."
    // When empty, no callback is installed, which is different from a callback that answers false.
    std::map<qint32, tZ72Acces> Forcats;  // company-dependent levels
    qint32 Codi;
    // Passed on as the second argument of the query: true lets ancestors cap the level, false
    // gives the node's own level.
    bool Pares;
    tZ72Acces Esperat;
};

const QString P = GrupAccesPredeterminat;
const QString SUP = GrupAccesSupervisor;
const QString NL = GrupAccesNomesLectura;
const QString SA = GrupAccesSenseAcces;

// The rows pin how the limits combine, the lowest one winning. With "10=L", node 13 is full by
// itself and so is 12, yet 13 asked with parents gives read because 10 caps the whole chain. The
// supervisor is exempt from the notepad mark but not from a company setting: {20, AcNingun} closes
// 20 for him too. A setting can lower a level but not raise it, so "20=N" with {20, AcTotal} stays
// none.
const Cas Casos[] = {
    // Declarations.
    {"undeclared code, alone", P, {}, Ajust::No, false, false, {}, 999, false, AcNingun},
    {"undeclared code, with parents", P, {}, Ajust::Usuari, true, false, {}, 999, true, AcNingun},
    {"defaults of the default group", P, {}, Ajust::No, false, false, {}, 13, true, AcTotal},
    // Parents.
    {"child full under a read parent, with parents", P, "10=L", Ajust::No, false, false, {}, 11, true, AcLectura},
    {"child full under a read parent, alone", P, "10=L", Ajust::No, false, false, {}, 11, false, AcTotal},
    {"parent none: grandchild none", P, "10=N", Ajust::No, false, false, {}, 13, true, AcNingun},
    {"parent none: child none", P, "10=N", Ajust::Usuari, true, false, {}, 11, true, AcNingun},
    {"middle ancestor none: its child none", P, "12=N", Ajust::No, false, false, {}, 13, true, AcNingun},
    {"middle ancestor none: sibling kept", P, "12=N", Ajust::No, false, false, {}, 11, true, AcTotal},
    {"grandparent read caps the grandchild", P, "10=L", Ajust::No, false, false, {}, 13, true, AcLectura},
    {"relation-only parent does not cap", P, {}, Ajust::Usuari, true, false, {}, 51, true, AcTotal},
    // Stored letters.
    {"letter S on a node without create-only: lowest allowed", P, "21=S", Ajust::No, false, false, {}, 21, false,
     AcLectura},
    {"blanks around the parts", P, "  13 = S  ", Ajust::No, false, false, {}, 13, false, AcNomesAlta},
    {"unknown letter reads as none", P, "20=X", Ajust::No, false, false, {}, 20, false, AcNingun},
    // Built-in groups.
    {"read-only on {N,T}", NL, {}, Ajust::No, false, false, {}, 20, false, AcNingun},
    {"read-only on {L,T}", NL, {}, Ajust::No, false, false, {}, 21, false, AcLectura},
    {"read-only on {S,T}: never above read", NL, {}, Ajust::No, false, false, {}, 22, false, AcNingun},
    {"read-only on {N,L,S,T}", NL, {}, Ajust::No, false, false, {}, 13, false, AcLectura},
    {"read-only ignores a stored full level", NL, "21=T", Ajust::No, false, false, {}, 21, false, AcLectura},
    {"read-only after adjustment stays read", NL, "11=T", Ajust::Usuari, true, false, {}, 11, true, AcLectura},
    {"read-only: a parent at none closes the child", NL, {}, Ajust::Usuari, true, false, {}, 13, true, AcNingun},
    {"read-only keeps a fixed single level", NL, {}, Ajust::Usuari, true, false, {}, 23, true, AcTotal},
    {"no-access keeps a single level", SA, {}, Ajust::No, false, false, {}, 23, false, AcTotal},
    {"no-access gives the lowest", SA, {}, Ajust::No, false, false, {}, 21, false, AcLectura},
    {"no-access ignores stored lines", SA, "20=T", Ajust::No, false, false, {}, 20, false, AcNingun},
    {"supervisor group ignores stored lines", SUP, "20=N", Ajust::No, false, false, {}, 20, false, AcTotal},
    // Supervisor-only and availability.
    {"supervisor-only node, supervisor", P, {}, Ajust::Supervisor, true, false, {}, 30, true, AcTotal},
    {"supervisor-only node, user", P, {}, Ajust::Usuari, true, false, {}, 30, true, AcNingun},
    {"only with a company, none open", P, {}, Ajust::Usuari, false, false, {}, 31, true, AcNingun},
    {"only with a company, one open", P, {}, Ajust::Usuari, true, false, {}, 31, true, AcTotal},
    {"only with a company, none open, supervisor", P, {}, Ajust::Supervisor, false, false, {}, 31, true, AcNingun},
    {"supervisor availability, user", P, {}, Ajust::Usuari, true, false, {}, 32, true, AcNingun},
    {"supervisor availability, supervisor, no company", P, {}, Ajust::Supervisor, false, false, {}, 32, true,
     AcTotal},
    // The company's state.
    {"notepad '.' makes the company read-only", P, {}, Ajust::Usuari, true, true, {}, 40, true, AcLectura},
    {"notepad '.' leaves the supervisor alone", P, {}, Ajust::Supervisor, true, true, {}, 40, true, AcTotal},
    {"notepad '.' leaves none as none", P, "40=N", Ajust::Usuari, true, true, {}, 40, true, AcNingun},
    {"company setting takes a right away", P, {}, Ajust::Supervisor, true, false, {{20, AcNingun}}, 20, true,
     AcNingun},
    {"company setting never adds a right", P, "20=N", Ajust::Usuari, true, false, {{20, AcTotal}}, 20, true,
     AcNingun},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Cas.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Cas& c, std::ostream* os)
{
    *os << c.Descripcio;
}

class DretsAccesCasos : public ::testing::TestWithParam<Cas> {};

TEST_P(DretsAccesCasos, NivellEfectiu)
{
    const Cas& c = GetParam();
    // A fresh tree for each case, since loading and adjusting both change the levels it holds. The
    // order is fixed: declare, load the group, adjust, then ask.
    tZ72DretsAcces d;
    Declara(d);
    d.CarregaConfiguracioDeText(c.Grup, c.Text);
    if (c.Ajustat != Ajust::No) {
        tZ72EstatAjustDrets estat;
        estat.EsSupervisor = c.Ajustat == Ajust::Supervisor;
        estat.EmpresaOberta = c.Empresa;
        estat.AgendaNomesLectura = c.Agenda;
        if (!c.Forcats.empty()) {
            const std::map<qint32, tZ72Acces> forcats = c.Forcats;
            // The lambda holds its own copy of the map, so it does not depend on the test
            // parameter. It returns true only for codes in the map.
            estat.DretDepenentEmpresa = [forcats](qint32 tag, tZ72Acces& acces) {
                const auto it = forcats.find(tag);
                // False means the company has no say on this code; acces is left as it came.
                if (it == forcats.end())
                    return false;
                acces = it->second;
                return true;
            };
        }
        d.AjustaConfiguracioCarregada(estat);
    }
    EXPECT_EQ(d.QuinAccesHiHa(c.Codi, c.Pares), c.Esperat) << c.Descripcio;
}

// Names are built from the zero-based row index because test names cannot hold the blanks and
// punctuation of the descriptions. Inserting a row renumbers the ones after it.
INSTANTIATE_TEST_SUITE_P(Taula, DretsAccesCasos, ::testing::ValuesIn(Casos),
                         [](const ::testing::TestParamInfo<Cas>& info) { return "Cas" + std::to_string(info.index); });

TEST(DretsAcces, NodeNouSenseGrupNoDonaAcces)
{
    tZ72DretsAcces d;
    Declara(d);
    // The declared default is full, but it does not count until a group has been loaded.
    EXPECT_EQ(d.QuinAccesHiHa(20, false), AcNingun);
    // Redefinition rewrites in place and keeps the loaded level.
    d.CarregaConfiguracioDeText(GrupAccesPredeterminat, QString());
    // Read becomes the new default, yet the level stays full because that is what the earlier load
    // left. Only the allowed set, checked next, shows the change.
    d.DefineixAcces(20, ConjuntAccessos({AcNingun, AcLectura, AcTotal}), AcLectura, ConjuntDisponibilitat({aoOberta}));
    EXPECT_EQ(d.QuinAccesHiHa(20, false), AcTotal);
    EXPECT_EQ(d.BuscaAccessosPossibles(20), ConjuntAccessos({AcNingun, AcLectura, AcTotal}));
    // Node 20 was the fifth declared, after 10, 11, 12 and 13, and redefining it must not move it
    // to the end.
    EXPECT_EQ(d.DefinicionsAcces().at(4).TagID, 20);
    EXPECT_EQ(d.BuscaAccessosPossibles(999), 0);
}

TEST(DretsAcces, ErrorsDeProgramacio)
{
    tZ72DretsAcces d;
    Declara(d);
    try {
        // 10 already has its children from the shared declarations, so a second relation for it is
        // refused. FAIL is reached only if nothing is thrown; it records the failure and leaves
        // the test.
        d.DefineixRelacioPareFills(10, {20}, 0);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "DefineixRelacioPareFills doble definido=10");
    }
    try {
        d.ModificaAcces(999, AcTotal);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "ModificaAcces de aceso incorrecto : 999");
    }
    // A plain QObject is accepted by the parameter type, so the wrong class is detected at run
    // time.
    QObject altre;
    try {
        d.Assign(&altre);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "Assign de no tZ72DretsAcces");
    }
    // A code may not become its own ancestor, directly or through a chain.
    EXPECT_THROW(d.DefineixRelacioPareFills(13, {10}, 0), Exception);
    // 60 has neither node nor relation, so this is refused purely for naming itself. The call
    // before it closes the longer loop 10, 12, 13, 10.
    EXPECT_THROW(d.DefineixRelacioPareFills(60, {60}, 0), Exception);
    // A refused relation must leave nothing behind, or later walks up the parents could go round
    // in a circle.
    EXPECT_TRUE(d.DonaFills(13).isEmpty());
    EXPECT_TRUE(d.DonaFills(60).isEmpty());
}

TEST(DretsAcces, FillsPredefinits)
{
    tZ72DretsAcces d;
    Declara(d);
    d.CarregaConfiguracioDeText(GrupAccesPredeterminat, QString());
    EXPECT_EQ(d.DonaFills(10), (QList<qint32>{11, 12}));
    EXPECT_TRUE(d.DonaFills(11).isEmpty());
    EXPECT_EQ(d.DonaFillPredefinitDefecte(10), 11);
    // Loading an empty text makes the current predefined child equal to the declared one.
    EXPECT_EQ(d.DonaFillPredefinitActual(10), 11);
    EXPECT_TRUE(d.EsNodePredefinible(12));
    EXPECT_FALSE(d.EsNodePredefinible(13));
    EXPECT_TRUE(d.EsNodePredefinitActual(11));
    // Just the child is given; the tree finds its parent, 10, and replaces 11 there.
    d.PosaFillPredefinitActual(12);
    EXPECT_EQ(d.DonaFillPredefinitActual(10), 12);
    d.PosaFillPredefinitActual(20);  // nobody's child: nothing
    EXPECT_EQ(d.DonaFillPredefinitActual(10), 12);
    // Stored predefined children apply even where levels are fixed by the group.
    d.CarregaConfiguracioDeText(GrupAccesSupervisor, QStringLiteral("10=N,12"));
    // The line has two parts: the level N is ignored for this group, while the child after the
    // comma is taken.
    EXPECT_EQ(d.DonaFillPredefinitActual(10), 12);
    EXPECT_EQ(d.QuinAccesHiHa(10, false), AcTotal);
    // Nothing between the equals sign and the comma means no stored level, so 10 keeps its
    // default, full, and just the child changes.
    d.CarregaConfiguracioDeText(GrupAccesPredeterminat, QStringLiteral("10=,12"));
    EXPECT_EQ(d.DonaFillPredefinitActual(10), 12);
    EXPECT_EQ(d.QuinAccesHiHa(10, false), AcTotal);
}

TEST(DretsAcces, MinimIMaxim)
{
    // An empty set still gives usable limits: none as the lowest and full, not supervisor-only, as
    // the highest.
    EXPECT_EQ(tZ72DretsAcces::DonaMinimAcces(0), AcNingun);
    EXPECT_EQ(tZ72DretsAcces::DonaMaximAcces(0), AcTotal);
    EXPECT_EQ(tZ72DretsAcces::DonaMinimAcces(ConjuntAccessos({AcNomesAlta, AcNomesSupervisor})), AcNomesAlta);
    EXPECT_EQ(tZ72DretsAcces::DonaMaximAcces(ConjuntAccessos({AcNingun, AcNomesSupervisor})), AcNomesSupervisor);
    // Sets are bit masks, one bit per level: 1 + 2 + 4 + 8 + 16 = 31. The availability set below
    // gives 1 + 8 = 9.
    EXPECT_EQ(ConjuntAccessos({AcNingun, AcLectura, AcNomesAlta, AcTotal, AcNomesSupervisor}), 31);
    EXPECT_EQ(ConjuntDisponibilitat({aoTancada, aoObertaNomesSupervisor}), 9);
}

// The text form of a group: differences from the defaults, read back to the same tree.
TEST(DretsAcces, TextAnadaITornada)
{
    tZ72DretsAcces d;
    Declara(d);
    d.CarregaConfiguracioDeText(GrupAccesPredeterminat, QString());
    // Levels equal to their defaults are not written, so an untouched group is an empty text.
    EXPECT_EQ(d.TextConfiguracio(), QString());

    d.ModificaAcces(20, AcNingun);
    d.ModificaAcces(21, AcLectura);
    d.ModificaAcces(13, AcNomesAlta);
    d.PosaFillPredefinitActual(12);
    const QString text = d.TextConfiguracio();
    // Changed levels come first, then parents whose sole change is the predefined child, with the
    // level left blank. Lines are joined by CR LF with none at the end.
    EXPECT_EQ(text, "13=S\r\n20=N\r\n21=L\r\n10=,12");

    tZ72DretsAcces copia;
    // The copy never runs the shared declarations; it gets them here, and needs them before the
    // text can be loaded.
    copia.Assign(&d);
    copia.CarregaConfiguracioDeText(QStringLiteral("Ventas"), text);
    EXPECT_EQ(copia.NomGrupAcces, "Ventas");
    // Asked without parents, because AccesActual is the node's own level before any ancestor caps
    // it.
    for (const tfZ72DefinicioAcces& n : d.DefinicionsAcces())
        EXPECT_EQ(copia.QuinAccesHiHa(n.TagID, false), n.AccesActual) << n.TagID;
    EXPECT_EQ(copia.DonaFillPredefinitActual(10), 12);
    EXPECT_EQ(copia.TextConfiguracio(), text);

    // A level and a predefined child of the same parent share the line.
    copia.ModificaAcces(10, AcLectura);
    EXPECT_EQ(copia.TextConfiguracio(), "10=L,12\r\n13=S\r\n20=N\r\n21=L");
}

TEST(DretsAcces, NomsDeGrupsEnAltresIdiomes)
{
    // The hook is shared by the whole process, so it is cleared at the end of the test; otherwise
    // later tests would see these translations.
    HooksDretsAcces().OnDonaTextIdiomaInterficie = [](int idioma, int id) {
        static const std::map<int, QString> catala = {
            {1210, QStringLiteral("Predeterminat")},
            {1211, QStringLiteral("Supervisor")},
            {1212, QStringLiteral("Només Lectura")},
            {1213, QStringLiteral("Sense Accés")}};
        if (idioma == 2)
            return catala.at(id);
        // Other languages answer with the built-in names, whose list follows the identifiers: 1212
        // gives position 2.
        return GrupsAccesIntegrats().at(id - 1210);
    };
    // Matching ignores case and accents, and the result is the built-in constant rather than the
    // text given. A name that matches nothing comes back unchanged, as with "Ventas".
    EXPECT_EQ(NomGrupEnCastella(QStringLiteral("nomes lectura")), GrupAccesNomesLectura);
    EXPECT_EQ(NomGrupEnCastella(QStringLiteral("SENSE ACCES")), GrupAccesSenseAcces);
    EXPECT_EQ(NomGrupEnCastella(QStringLiteral("solo lectura")), GrupAccesNomesLectura);
    EXPECT_EQ(NomGrupEnCastella(QStringLiteral("Ventas")), "Ventas");
    EXPECT_TRUE(EsNomGrupIntegrat(QStringLiteral("PREDETERMINAT")));
    EXPECT_TRUE(EsNomGrupIntegrat(QStringLiteral("Sólo lectura")));
    EXPECT_FALSE(EsNomGrupIntegrat(QStringLiteral("Ventas")));

    // A group loaded under a display name of another language acts as the built-in one.
    tZ72DretsAcces d;
    Declara(d);
    d.CarregaConfiguracioDeText(QStringLiteral("Només Lectura"), QStringLiteral("21=T"));
    EXPECT_EQ(d.QuinAccesHiHa(21, false), AcLectura);
    HooksDretsAcces().OnDonaTextIdiomaInterficie = nullptr;
}

}  // namespace

namespace {

// The main menu and the function-key bar by the rights (no company open).
TEST(DretsAcces, MenuIBotons)
{
    tZ72DretsAcces d;
    Declara(d);
    d.CarregaConfiguracioDeText(GrupAccesPredeterminat, QStringLiteral("20=N"));
    // Left at its defaults, which stand for an ordinary user with no company open; node 31 is
    // therefore closed in this test.
    tZ72EstatAjustDrets estat;
    d.AjustaConfiguracioCarregada(estat);

    QList<tZ72ElementMenuDrets> menu(5);
    menu[0].Tag = 21;
    menu[0].Caption = "&Fichero";
    menu[1].Caption = "-";
    // Starts disabled so the later check can tell an untouched separator from one that was
    // switched on.
    menu[1].Enabled = false;
    menu[2].Tag = 31;  // only with a company open
    menu[2].Caption = "&Empresa";
    menu[3].Tag = 10;  // its sub-items all without right: disabled
    menu[3].Caption = "&Listas";
    // Node 10 itself has full rights. It is the contents that disable the entry: 20 is stored as
    // none, 999 is undeclared, and the separator does not count as a usable item.
    menu[3].SubElements = {{20, "&Uno", {}, true}, {0, "-", {}, true}, {999, "&Dos", {}, true}};
    menu[4].Tag = 11;
    menu[4].Caption = "&Ventas";
    // One permitted sub-item, 21, is enough to keep the parent enabled while 20 is switched off.
    menu[4].SubElements = {{20, "&Uno", {}, true}, {21, "&Tres", {}, true}};
    // The result tells whether some top-level entry remains usable, as 21 does here.
    EXPECT_TRUE(AplicaDretsAMenu(d, menu));
    EXPECT_TRUE(menu[0].Enabled);
    EXPECT_FALSE(menu[1].Enabled);  // separators untouched
    EXPECT_FALSE(menu[2].Enabled);
    EXPECT_FALSE(menu[3].Enabled);
    EXPECT_TRUE(menu[3].SubElements[1].Enabled);
    EXPECT_TRUE(menu[4].Enabled);
    EXPECT_FALSE(menu[4].SubElements[0].Enabled);

    // A top-level menu whose items all lack the right is disabled.
    QList<tZ72ElementMenuDrets> tancat = {{31, "&Empresa", {}, true}, {20, "&Otro", {}, true}};
    EXPECT_FALSE(AplicaDretsAMenu(d, tancat));

    bool enabled = true;
    // The return value says whether rights govern this button; the answer itself goes into the
    // last argument.
    EXPECT_TRUE(EnabledBotoPerDrets(d, "SpeedButton5", 31, enabled));
    EXPECT_FALSE(enabled);
    // The name is matched without regard to case, and a button that was disabled is enabled again
    // when the right exists.
    EXPECT_TRUE(EnabledBotoPerDrets(d, "SPEEDBUTTON12", 21, enabled));
    EXPECT_TRUE(enabled);
    // Set again so the final check proves that the four refused calls leave the flag alone. Code
    // 31 has no right here, so handling any of its three buttons would have cleared it.
    enabled = true;
    EXPECT_FALSE(EnabledBotoPerDrets(d, "SpeedButton7", 1050, enabled));
    // Numbers 5 and 12 were accepted above, while 4 and 13 fall outside, as does a name with
    // another prefix.
    EXPECT_FALSE(EnabledBotoPerDrets(d, "SpeedButton4", 31, enabled));
    EXPECT_FALSE(EnabledBotoPerDrets(d, "SpeedButton13", 31, enabled));
    EXPECT_FALSE(EnabledBotoPerDrets(d, "BotoF5", 31, enabled));
    EXPECT_TRUE(enabled);
}

}  // namespace
