/*
 * Checks the tree of access rights that VQDefineixDretsAcces builds: the declared codes, their
 * levels, defaults and parents, and the level a user ends up with. The tests work on trees of
 * their own, so no declaration passes from one to another; what they share is the global hook
 * record behind HooksDretsAcces(), which HooksProducte saves and puts back. The level tests need a
 * fixed order: declare the nodes, load a group's configuration, adjust or modify it, then ask for
 * the level.
 */
#include "KD.Defs.DretsAcces.h"
#include "VQ.Defs.DretsAcces.h"
#include "Z72.Defs.DretsAcces.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

namespace {

constexpr tZ72ConjuntAccessos NT = ConjuntAccessos({AcNingun, AcTotal});
constexpr tZ72ConjuntAccessos NLT = ConjuntAccessos({AcNingun, AcLectura, AcTotal});

// One expected node. Pare is 0 for a node that no relation lists as a child, the same value Pare()
// returns when it finds nothing.
struct tCasNode {
    qint32 Codi;
    tZ72ConjuntAccessos Possibles;
    tZ72Acces Defecte;
    qint32 Pare;
};

// The restaurant's nodes as the product defines them.
const tCasNode CasosNodes[] = {
    {50006, NLT, AcTotal, 21000},
    {50007, NLT, AcTotal, 21000},
    {50008, NLT, AcTotal, 21000},
    {50003, NT, AcTotal, 0},
    {50562, NT, AcTotal, 50003},
    {50001, NLT, AcTotal, 0},
    {50002, NLT, AcTotal, 0},
    {51049, NLT, AcTotal, 50002},
    {56007, ConjuntAccessos({AcNingun, AcLectura, AcNomesAlta, AcTotal}), AcTotal, 51049},
    {56008, ConjuntAccessos({AcNingun, AcLectura}), AcLectura, 51049},
    {56009, NT, AcTotal, 51049},
    {51096, NLT, AcTotal, 50002},
    {51097, NLT, AcTotal, 50002},
    {50019, NLT, AcTotal, 50002},
    {50000, NT, AcTotal, 0},
    {50009, NT, AcTotal, 0},
};

// Null means the code is not declared, so callers assert on the result before reading it. The
// pointer is to the list element itself, not to a copy, so it must not outlive that list.
const tfZ72DefinicioAcces* Node(const tZ72DretsAcces& parDrets, qint32 parCodi)
{
    for (const tfZ72DefinicioAcces& d : parDrets.DefinicionsAcces())
        if (d.TagID == parCodi)
            return &d;
    return nullptr;
}

// Looks the parent up from the children's side: the first relation whose Fills holds the code
// wins. 50562 gives 50003, while 50003 is in no Fills and gives 0.
qint32 Pare(const tZ72DretsAcces& parDrets, qint32 parCodi)
{
    for (const tfZ72DefinicioPareFills& r : parDrets.DefinicionsPareFills())
        if (r.Fills.contains(parCodi))
            return r.Pare;
    return 0;
}

// Every code appears once in the tree.
void EsperaSenseDuplicats(const tZ72DretsAcces& parDrets)
{
    QHash<qint32, int> vegades;
    for (const tfZ72DefinicioAcces& d : parDrets.DefinicionsAcces())
        ++vegades[d.TagID];
    for (auto it = vegades.cbegin(); it != vegades.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << "code " << it.key();
}

// Installs the product's hooks for one test and takes them away afterwards.
class HooksProducte {
public:
    // The member is initialised before the body runs, so it copies the hooks as they were before
    // the install. The destructor also runs when an ASSERT leaves the test early, so the old hooks
    // come back then too.
    HooksProducte() : fDesats(HooksDretsAcces()) { VQInstallaDretsAcces(); }
    ~HooksProducte() { HooksDretsAcces() = fDesats; }

private:
    tZ72HooksDretsAcces fDesats;
};

}  // namespace

TEST(VQMainDrets, DeclaresEachProductNodeWithItsLevelsDefaultAndParent)
{
    tZ72DretsAcces drets;
    VQDefineixDretsAcces(drets);
    for (const tCasNode& c : CasosNodes) {
        SCOPED_TRACE(c.Codi);
        const tfZ72DefinicioAcces* d = Node(drets, c.Codi);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->AccessosPossibles, c.Possibles);
        EXPECT_EQ(d->AccesDefecte, c.Defecte);
        EXPECT_EQ(d->Disponibilitat, ConjuntDisponibilitat({aoOberta}));
        EXPECT_EQ(Pare(drets, c.Codi), c.Pare);
    }
    // Children in the order given, no predefined child.
    EXPECT_EQ(drets.DonaFills(21000), (QList<qint32>{50006, 50007, 50008}));
    EXPECT_EQ(drets.DonaFills(50003), (QList<qint32>{50562}));
    EXPECT_EQ(drets.DonaFills(50002), (QList<qint32>{51049, 51096, 51097, 50019}));
    EXPECT_EQ(drets.DonaFills(51049), (QList<qint32>{56007, 56008, 56009}));
    for (qint32 pare : {21000, 50003, 50002, 51049})
        EXPECT_EQ(drets.DonaFillPredefinitDefecte(pare), 0);
}

TEST(VQMainDrets, DeclaresTheCommercialModuleAndThePostalCodesToo)
{
    tZ72DretsAcces drets;
    VQDefineixDretsAcces(drets);
    for (const tKDDeclaracioAcces& d : DeclaracionsAccesKD())
        EXPECT_TRUE(drets.EstaDeclarat(d.Codi)) << d.Codi;
    // Postal codes are available with and without an open company, unlike the nodes in CasosNodes,
    // which have aoOberta alone. That is why 9475 keeps full access in a no-company case of the
    // levels test.
    const tfZ72DefinicioAcces* codisPostals = Node(drets, 9475);
    ASSERT_NE(codisPostals, nullptr);
    EXPECT_EQ(codisPostals->Disponibilitat, ConjuntDisponibilitat({aoTancada, aoOberta}));
}

TEST(VQMainDrets, DeclaresNothingTwiceAlsoWhenRunAgainOnTheSameTree)
{
    HooksProducte hooks;
    tZ72DretsAcces drets;
    // The framework's operations, then the product's through the hook.
    ASSERT_NO_THROW(DefineixDretsAccesFramework(drets));
    EsperaSenseDuplicats(drets);
    // EsperaSenseDuplicats looks at the nodes alone, so both sizes are kept to catch a
    // parent-child relation added a second time.
    const qsizetype nodes = drets.DefinicionsAcces().size();
    const qsizetype relacions = drets.DefinicionsPareFills().size();
    // A new login declares the product's operations again on the same tree.
    ASSERT_NO_THROW(VQDefineixDretsAcces(drets));
    EsperaSenseDuplicats(drets);
    EXPECT_EQ(drets.DefinicionsAcces().size(), nodes);
    EXPECT_EQ(drets.DefinicionsPareFills().size(), relacions);
}

TEST(VQMainDrets, EveryProductMenuItemWithARightIsDeclared)
{
    tZ72DretsAcces drets;
    VQDefineixDretsAcces(drets);
    // The items of the product's menus and buttons whose rights belong to the product and the
    // commercial module (lists and reports are declared by the report lists).
    for (qint32 codi : {50006, 50007, 50008, 21010, 21012, 21014, 21015, 21016, 21018, 50001, 50002, 50000, 50009,
                        21056, 21059, 21060, 21065, 21066, 50003, 9475})
        EXPECT_TRUE(drets.EstaDeclarat(codi)) << codi;
}

TEST(VQMainDrets, TicketsInvoicedOneByOneTakeAwayTheGroupingOfSimplifiedInvoices)
{
    struct Cas {
        const char* FacturaTiquets;
        qint32 Codi;
        bool Forcat;
    };
    // A trailing space must not matter: "I " forces 50009 just as "I" does. 50002 and 51097 stay
    // free under "I", so the rule goes by code as well as by setting.
    const Cas casos[] = {
        {"I", 50009, true}, {"I", 50202, true}, {"I ", 50009, true}, {"I", 50002, false},
        {"I", 51097, false}, {"G", 50009, false}, {"", 50009, false}, {"G", 50202, false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromUtf8(c.FacturaTiquets)).arg(c.Codi).toStdString());
        // The level goes in as full and comes back through the same variable: none when the rule
        // applies, untouched when it does not.
        tZ72Acces nivell = AcTotal;
        EXPECT_EQ(VQDretAccesSegonsFacturacioTiquets(QString::fromUtf8(c.FacturaTiquets), c.Codi, nivell), c.Forcat);
        EXPECT_EQ(nivell, c.Forcat ? AcNingun : AcTotal);
    }
}

TEST(VQMainDrets, LevelsByGroupCompanyAndTicketInvoicing)
{
    struct Cas {
        const char* Nom;
        QString Grup;
        bool Supervisor;
        bool EmpresaOberta;
        QString FacturaTiquets;
        qint32 Codi;
        tZ72Acces Esperat;
    };
    // A level that a node lacks is not given. The read-only group gets read on 50002, whose set is
    // NLT, but nothing on 50000, whose set is NT and has no read level.
    const Cas casos[] = {
        {"defaults give full access", GrupAccesPredeterminat, false, true, "G", 50002, AcTotal},
        {"defaults give read on 56008", GrupAccesPredeterminat, false, true, "G", 56008, AcLectura},
        {"defaults give full access to grouping", GrupAccesPredeterminat, false, true, "", 50009, AcTotal},
        {"no company, nothing", GrupAccesPredeterminat, false, false, "G", 50002, AcNingun},
        {"no company, nothing for the supervisor", GrupAccesSupervisor, true, false, "G", 50000, AcNingun},
        {"no company, postal codes still", GrupAccesPredeterminat, false, false, "G", 9475, AcTotal},
        {"supervisor full", GrupAccesSupervisor, true, true, "G", 50009, AcTotal},
        {"one-by-one invoicing beats the supervisor", GrupAccesSupervisor, true, true, "I", 50009, AcNingun},
        {"one-by-one invoicing leaves the point of sale", GrupAccesSupervisor, true, true, "I", 50002, AcTotal},
        {"read-only group", GrupAccesNomesLectura, false, true, "G", 50002, AcLectura},
        {"read-only group, no closing", GrupAccesNomesLectura, false, true, "G", 50000, AcNingun},
        {"no-access group", GrupAccesSenseAcces, false, true, "G", 50001, AcNingun},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.Nom);
        tZ72DretsAcces drets;
        VQDefineixDretsAcces(drets);
        drets.CarregaConfiguracioDeText(c.Grup, QString());
        tZ72EstatAjustDrets estat;
        estat.EsSupervisor = c.Supervisor;
        estat.EmpresaOberta = c.EmpresaOberta;
        // The lambda keeps its own copy of the setting. It must be in place before
        // AjustaConfiguracioCarregada, which applies it to the loaded levels.
        const QString facturaTiquets = c.FacturaTiquets;
        estat.DretDepenentEmpresa = [facturaTiquets](qint32 parCodi, tZ72Acces& parAcces) {
            return VQDretAccesSegonsFacturacioTiquets(facturaTiquets, parCodi, parAcces);
        };
        drets.AjustaConfiguracioCarregada(estat);
        EXPECT_EQ(drets.QuinAccesHiHa(c.Codi, true), c.Esperat);
    }
}

TEST(VQMainDrets, APointOfSaleReadOnlyCapsItsCashMovements)
{
    tZ72DretsAcces drets;
    VQDefineixDretsAcces(drets);
    drets.CarregaConfiguracioDeText(GrupAccesPredeterminat, QString());
    drets.ModificaAcces(50002, AcLectura);
    // 50002 is the grandparent of 56007, through 51049. With false the node's own level comes
    // back, still full; with true the ancestors count too, and the read level of 50002 caps it to
    // read.
    EXPECT_EQ(drets.QuinAccesHiHa(56007, false), AcTotal);
    EXPECT_EQ(drets.QuinAccesHiHa(56007, true), AcLectura);
    EXPECT_EQ(drets.QuinAccesHiHa(51049, true), AcLectura);
}

TEST(VQMainDrets, InstallsBothHooks)
{
    HooksProducte hooks;
    ASSERT_TRUE(HooksDretsAcces().OnInicialitzaPartConstantsDretsAcces);
    ASSERT_TRUE(HooksDretsAcces().OnDonaDretAccesDepenentEmpresa);
    // Without a company open nothing is forced.
    tZ72Acces nivell = AcTotal;
    // 50009 is a code that one-by-one invoicing can force; a code outside that rule would give
    // false in any case and prove nothing.
    EXPECT_FALSE(HooksDretsAcces().OnDonaDretAccesDepenentEmpresa(50009, nivell));
    EXPECT_EQ(nivell, AcTotal);
}
