/*
 * Runs the product's main window on a temporary install and checks its menus, the enabling of its
 * items, its key pictures, its close query and the way into the settings dialog. The fixture works
 * in a strict order: globals, common database, login, rights hooks, and last the window, built and
 * then initialised. Some of the state lives in static members and global flags, so TearDown resets
 * it before the next test. The tables hold the expected items, and the tests look the real ones up
 * by tag.
 */
#include "RespostesMissatges.h"
#include "TestSupport.h"
#include "VQ.Defs.DretsAcces.h"
#include "VQ.Finestres.Main.h"
#include "VQ.Shell.Programa.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Core.Arrenca.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Finestres.Main.Privat.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// The product window with its close query reachable.
class FinestraProva : public TVQMainF {
public:
    using TVQMainF::TVQMainF;
    bool PreguntaTancar() { return FormCloseQuery(); }
};

// A logged-in supervisor on a fresh embedded install root with the product's rights, and the
// product window built and initialised.
class VQMainFinestra : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before VQInstallaDretsAcces replaces them. If an ASSERT below fails, the test body
        // is skipped but TearDown still runs; by then the hooks are saved and finestra is either
        // null or a built window.
        fHooksDesats = HooksDretsAcces();
        VQInicialitzaGlobalsPrograma(*glob);
        VQEstampaVersio(*glob);
        SetProgramaTancant(false);
        ASSERT_TRUE(Principal().ObraBDComu());
        ASSERT_TRUE(ValidaUsuariBDComu(Principal(), "X", ""));
        VQInstallaDretsAcces();
        finestra = new FinestraProva(Principal());
        finestra->Inicialitza();
    }
    void TearDown() override
    {
        // The window goes first, while glob and the install root still exist; as members they are
        // destroyed only after TearDown. Deleting null does nothing when SetUp stopped early.
        delete finestra;
        TZ72MainF::OnTreballsCuaImpressio = nullptr;
        TVQMainF::FinestraTPT = nullptr;
        ProgramaAcabant = false;
        SetProgramaTancant(false);
        HooksDretsAcces() = fHooksDesats;
    }
    tZ72DadesDeThread& Principal() { return *glob->ThreadPrincipal; }

    // Declared before glob and so destroyed after it: the install root outlives the globals.
    testsupport::TempInstallRoot root;
    tZ72GLOBInstancia glob;
    FinestraProva* finestra = nullptr;
    tZ72HooksDretsAcces fHooksDesats;
};

// One expected menu item. The order of the rows counts: an item must stand after the item of the
// previous row for the same menu.
struct tCasMenu {
    int Menu;  // tag of the menu holding the item
    int Codi;
    const char* Nom;
};

// The product's items, in their order inside each menu.
const tCasMenu CasosMenu[] = {
    {50005, 50006, "OpcionesyParmetros1"},
    {50005, 50007, "OpcionesyParmetrosTPV1"},
    {50005, 50008, "DistribucinMesas1"},
    {1001, 21010, "MantMediosdeCobro"},
    {1001, 21012, "MantCambrers"},
    {1001, 21014, "MantClients"},
    {1001, 21015, "MantSeccions"},
    {1001, 21016, "MantArticles"},
    {1001, 21018, "MantEscandalls"},
    {1002, 21030, "LlistatsMediosdeCobro"},
    {1002, 21032, "LlistatsCambrers"},
    {1002, 21034, "LlistatsClients"},
    {1002, 21035, "LlistatsSeccions"},
    {1002, 21036, "LlistatsArticles"},
    {1002, 21038, "LlistatsEscandalls"},
    {1003, 50001, "ProcessosReservas"},
    {1003, 50002, "ProcessosTPV"},
    {1003, 50000, "ProcessosCierredecaja"},
    {1003, 50009, "ProcessosAgrupacindeFacturasSimplificadas"},
    {1003, 21056, "ProcessosVentas"},
    {1003, 21059, "ProcessosPagos"},
    {1003, 21060, "ProcessosCobros"},
    {1003, 21065, "ProcessosContabilizacio"},
    {1003, 21066, "ProcessosEjercicioSiguiente"},
    {1004, 50016, "InformesReserves"},
    {1004, 50003, "InformesEstadoMesas"},
    {1004, 50018, "InformesTPV"},
    {1004, 21086, "InformesVendes"},
    {1004, 21088, "InformesPagos"},
    {1004, 21089, "InformesCobraments"},
    {1004, 21090, "InformesFiscalitat"},
};

}  // namespace

TEST_F(VQMainFinestra, EveryProductItemIsInItsMenuWithItsTagNameAndCaption)
{
    QHash<int, int> darrera;  // last position seen in each menu
    for (const tCasMenu& c : CasosMenu) {
        SCOPED_TRACE(c.Nom);
        QAction* a = finestra->AccioPerTag(c.Codi);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->objectName(), c.Nom);
        EXPECT_EQ(a->data().toInt(), c.Codi);
        EXPECT_EQ(a->text(), DonaTextIdioma(c.Codi));
        QMenu* menu = finestra->MenuPerTag(c.Menu);
        ASSERT_NE(menu, nullptr);
        const int posicio = int(menu->actions().indexOf(a));
        ASSERT_GE(posicio, 0);
        // The default of -1 lets a first item at position 0 pass. After that, positions must grow
        // but need not be adjacent, so other items may stand between the listed ones: 0, 1, 4
        // passes and 0, 4, 1 fails.
        EXPECT_GT(posicio, darrera.value(c.Menu, -1));
        darrera[c.Menu] = posicio;
    }
}

TEST_F(VQMainFinestra, DefineOperationsFollowsInitialDataAndProcessesHaveTheirSeparators)
{
    QMenu* configuracio = finestra->MenuPerTag(1000);
    QMenu* definir = finestra->MenuPerTag(50005);
    ASSERT_NE(configuracio, nullptr);
    ASSERT_NE(definir, nullptr);
    EXPECT_EQ(definir->objectName(), "DefinirOperaciones1");
    const QList<QAction*> accions = configuracio->actions();
    const qsizetype dades = accions.indexOf(finestra->AccioPerTag(1013));
    ASSERT_GE(dades, 0);
    ASSERT_LT(dades + 1, accions.size());
    // A submenu appears in its parent's action list as its menuAction, so that is what is
    // compared.
    EXPECT_EQ(accions[dades + 1], definir->menuAction());

    // "Procesos": ... Cobros, separator, Contabilización, separator, Ejercicio Siguiente.
    const QList<QAction*> processos = finestra->MenuPerTag(1003)->actions();
    const qsizetype cobros = processos.indexOf(finestra->AccioPerTag(21060));
    ASSERT_GE(cobros, 0);
    // Makes sure the four actions after Cobros exist before they are read by index: N1 at +1,
    // 21065 at +2, N2 at +3 and 21066 at +4.
    ASSERT_LT(cobros + 4, processos.size());
    EXPECT_TRUE(processos[cobros + 1]->isSeparator());
    EXPECT_EQ(processos[cobros + 1]->objectName(), "N1");
    EXPECT_EQ(processos[cobros + 2], finestra->AccioPerTag(21065));
    EXPECT_TRUE(processos[cobros + 3]->isSeparator());
    EXPECT_EQ(processos[cobros + 3]->objectName(), "N2");
    EXPECT_EQ(processos[cobros + 4], finestra->AccioPerTag(21066));

    // The agenda's item, before Ventas, under the product's own caption, which a refresh of the
    // menu texts keeps.
    const qsizetype contactes = processos.indexOf(finestra->AccioPerTag(21050));
    ASSERT_GE(contactes, 0);
    EXPECT_EQ(processos[contactes + 1], finestra->AccioPerTag(21056));
    EXPECT_EQ(processos[contactes]->text(), "Contactos");
    finestra->RefrescaTextsMenus();
    EXPECT_EQ(processos[contactes]->text(), "Contactos");

    for (int menu : {1001, 1002, 1004})
        EXPECT_GE(finestra->MenuPerTag(menu)->minimumWidth(), 170) << menu;
}

TEST_F(VQMainFinestra, ItemsEnabledByTheUsersRightsAndNotYetAvailableOnesNever)
{
    struct Cas {
        const char* Nom;
        bool Supervisor;
        QString Grup;
        bool CodisPostals;  // the one product item whose window exists without a company
    };
    const Cas casos[] = {
        {"supervisor", true, GrupAccesSupervisor, true},
        {"default group", false, GrupAccesPredeterminat, true},
        {"read-only group", false, GrupAccesNomesLectura, true},
        {"no-access group", false, GrupAccesSenseAcces, false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.Nom);
        // The flag and the group name are set first, then the rights are reloaded for that group.
        // The test asks the window for no refresh, so the items have to follow the reload on their
        // own.
        Principal().SetEsSupervisorReal(c.Supervisor);
        GLOB().NomGrupAcces = c.Grup;
        RecarregaDretsAcces(c.Grup);
        QAction* codisPostals = finestra->AccioPerTag(9475);
        ASSERT_NE(codisPostals, nullptr);
        EXPECT_EQ(codisPostals->isEnabled(), c.CodisPostals);
        // Leaving the program is always possible.
        ASSERT_NE(finestra->AccioPerTag(1018), nullptr);
        EXPECT_TRUE(finestra->AccioPerTag(1018)->isEnabled());
        for (const tCasMenu& m : CasosMenu) {
            QAction* a = finestra->AccioPerTag(m.Codi);
            ASSERT_NE(a, nullptr);
            if (m.Codi == 21016) {
                // The articles window exists; it needs a company, and none is open here.
                EXPECT_FALSE(a->isEnabled()) << m.Nom;
                EXPECT_NE(a->toolTip(), "No disponible todavía") << m.Nom;
                continue;
            }
            EXPECT_FALSE(a->isEnabled()) << m.Nom;
            EXPECT_EQ(a->toolTip(), "No disponible todavía") << m.Nom;
        }
    }
    Principal().SetEsSupervisorReal(true);
}

TEST_F(VQMainFinestra, ButtonDefinitionsAreTheFrameworksThenTheProducts)
{
    QString textMarc;
    tZ72ArrayDeficinioIconos marc;
    // The qualified name skips the override and runs the framework's own version, which gives the
    // list to compare with.
    finestra->TZ72MainF::OnObteDefinicionsIconesBotonsPrograma(textMarc, marc);

    QString text;
    tZ72ArrayDeficinioIconos definicions;
    finestra->OnObteDefinicionsIconesBotonsPrograma(text, definicions);
    EXPECT_EQ(text, "062021232627282930");
    // Asserted, because the loops below index up to this size. The framework's entries keep their
    // places and the product's 13 follow, so product row i is at marc.size() + i.
    ASSERT_EQ(definicions.size(), marc.size() + 13);
    for (qsizetype i = 0; i < marc.size(); ++i) {
        EXPECT_EQ(definicions[i].TagAccess, marc[i].TagAccess);
        EXPECT_EQ(definicions[i].NumeroBitmap, marc[i].NumeroBitmap);
    }
    const int producte[13][3] = {
        {21012, 21032, 20}, {21014, 21034, 21}, {21015, 21035, 22}, {21016, 21036, 23}, {21018, 21038, 24},
        {21010, 21030, 25}, {50001, 50016, 26}, {50003, 50003, 27}, {50002, 50018, 28}, {21056, 21086, 29},
        {21060, 21089, 30}, {21011, 21031, 31}, {21090, 21090, 32},
    };
    for (int i = 0; i < 13; ++i) {
        const tZ72DeficinioIcono& d = definicions[marc.size() + i];
        EXPECT_EQ(d.TagAccess, producte[i][0]) << i;
        EXPECT_EQ(d.TagAccessCTRL, producte[i][1]) << i;
        EXPECT_EQ(d.NumeroBitmap, producte[i][2]) << i;
    }
}

// A window's F2 linked to a file of the product keeps its link, and with it the file's picture:
// the suppliers' link as the customers' (a link to an operation with no key is dropped).
TEST_F(VQMainFinestra, AnF2LinkedToTheSuppliersOrTheCustomersKeepsItsLink)
{
    for (int operacio : {21011, 21014}) {
        SCOPED_TRACE(operacio);
        tZ72SpeedButton boto;
        // The button is made an F2 before it is linked. 21011 has no row in CasosMenu but does
        // have a button definition, {21011, 21031, 31}, so its link has a picture to show.
        boto.SetTipusBoto(tZ72TSB_F2);
        PosaIconaBotoEnllac(&boto, operacio, 0);
        EXPECT_EQ(boto.TagNumEnllac(), operacio);
        EXPECT_FALSE(boto.icon().isNull());
    }
}

// Every key picture of the program shows a drawing or a sign, never its bare number; pictures
// of different keys differ.
TEST_F(VQMainFinestra, EveryKeyPictureShowsASignNotItsNumber)
{
    QString text;
    tZ72ArrayDeficinioIconos definicions;
    finestra->OnObteDefinicionsIconesBotonsPrograma(text, definicions);
    // These four are added to the numbers taken from the definitions. No number may occur twice in
    // the list, because its picture would already be in imatges and the check below would fail.
    QList<int> numeros{60, 61, 62, 63};
    for (const tZ72DeficinioIcono& d : std::as_const(definicions))
        numeros << d.NumeroBitmap;
    QList<QImage> imatges;
    for (int n : std::as_const(numeros)) {
        SCOPED_TRACE(n);
        if (n > 7) {  // 1 to 7 are drawn shapes
            const QString signe = mainf::SigneBoto(n);
            EXPECT_FALSE(signe.isEmpty());
            bool numero = false;
            signe.toInt(&numero);
            EXPECT_FALSE(numero) << signe.toStdString();
        }
        // Compared as QImage, whose equality goes by content, so two keys drawn alike are caught
        // even though their numbers differ.
        const QImage imatge = mainf::ImatgeBoto(n).toImage();
        EXPECT_FALSE(imatges.contains(imatge));
        imatges << imatge;
    }
}

TEST_F(VQMainFinestra, CloseQueryClosesTheTouchSaleWindowFirstAndAsksNothing)
{
    struct Cas {
        const char* Nom;
        bool Tactil;
        int Treballs;
        QString Resposta;
        bool PotTancar;
        int Preguntes;
    };
    // In the first case two jobs are queued and the ready answer is No, yet closing is allowed
    // with no question: an open touch window takes precedence over the print queue.
    const Cas casos[] = {
        {"touch window open, queued print jobs", true, 2, "No", true, 0},
        {"queued print jobs, the user stays", false, 2, "No", false, 1},
        {"queued print jobs, the user leaves", false, 2, "Si", true, 1},
        {"nothing pending", false, 0, "No", true, 0},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.Nom);
        const int treballs = c.Treballs;
        // The callback is static and outlives this pass of the loop, so it captures the count by
        // value.
        TZ72MainF::OnTreballsCuaImpressio = [treballs] { return treballs; };
        // Declared outside the if so that it lives for the whole case. FinestraTPT is cleared at
        // the end of the pass, before this widget is destroyed, or it would be left pointing to a
        // dead one.
        QWidget tactil;
        if (c.Tactil) {
            tactil.show();
            TVQMainF::FinestraTPT = &tactil;
        }
        RespostesMissatges respostes({c.Resposta});
        EXPECT_EQ(finestra->PreguntaTancar(), c.PotTancar);
        EXPECT_EQ(respostes.Textos.size(), c.Preguntes);
        EXPECT_FALSE(tactil.isVisible());
        EXPECT_FALSE(finestra->TancarProgramaSenseCapPregunta);
        TVQMainF::FinestraTPT = nullptr;
    }
}

TEST_F(VQMainFinestra, SettingsDialogWithoutChangesClosesTheWindowsAndLeavesTheCompany)
{
    // QPointer turns null if the widget is deleted, so the check inside the dialog accepts a child
    // that was destroyed as well as one that is only hidden.
    QPointer<QWidget> filla = new QWidget;
    finestra->AreaMDI()->addSubWindow(filla)->show();
    // isVisibleTo asks whether the child would show if finestra were shown, so it does not need
    // the main window on screen.
    ASSERT_TRUE(filla->isVisibleTo(finestra));
    const QString empresa = Principal().NumEmpresa();

    QString vist;
    bool mostrat = false;
    // The lambda takes the dialog's place and changes no option: the call must still return true,
    // DatosModificados reads "N", and the company number must equal the one noted before the call.
    const bool fet = TVQMainF::ExecutaDialegConfiguracio([&](tZ72Opcions& parOpcions) {
        mostrat = true;
        // The MDI children are gone before the dialog shows.
        EXPECT_TRUE(filla.isNull() || !filla->isVisibleTo(finestra));
        vist = parOpcions.fBuscaValorOpcio(QStringLiteral("DatosModificados")).toString();
    });
    EXPECT_TRUE(fet);
    EXPECT_TRUE(mostrat);
    EXPECT_EQ(vist, "N");
    EXPECT_EQ(Principal().NumEmpresa(), empresa);
}
