/*
 * Checks the window placement functions against made-up screen layouts instead of the real
 * desktop. Entorn builds a layout, a test changes what it needs, and Usa installs it as the
 * provider the placement functions read. That provider is global: the one installed last decides
 * the next answer, and TearDown takes it out again. Many expected values are written as sums, so a
 * wrong number can be traced to the bar, panel, menu or border that changed.
 */
#include "Z72.Util.Geometry.h"

#include <gtest/gtest.h>

namespace {

// A main window on one monitor, maximised and shown unless a case says otherwise.
EntornPantalla Entorn(int monitorW, int monitorH, int clientW, int clientH, bool maximitzada = true)
{
    EntornPantalla e;
    const QRect monitor(0, 0, monitorW, monitorH);
    const QRect treball(0, 0, monitorW, monitorH - 40);
    e.monitor = {monitor, treball};
    e.pantalla = e.monitor;
    EstatFinestraPrincipal p;
    p.maximitzada = maximitzada;
    p.visible = true;
    // A maximised frame hangs 4 pixels over the work area on all four sides, so a 1920 wide
    // monitor gives a 1928 wide frame starting at -4. A restored frame is built up from the client
    // size instead.
    p.marc = maximitzada ? treball.adjusted(-4, -4, 4, 4) : QRect(50, 30, clientW + 8, clientH + 50);
    p.client = QSize(clientW, clientH);
    e.principal = p;
    return e;
}

class Geometry : public ::testing::Test {
protected:
    void Usa(const EntornPantalla& e)
    {
        // The lambda holds its own copy of the layout, so a later change to the caller's variable
        // has no effect until Usa is called again.
        SetEntornPantallaProvider([e] { return e; });
    }
    void TearDown() override { SetEntornPantallaProvider(nullptr); }
};

}  // namespace

TEST_F(Geometry, SmallMonitorPutsMdiChildrenAtTheLeftAndDialogsAtTheRightOf1024)
{
    Usa(Entorn(1024, 768, 1024, 654));
    EXPECT_TRUE(EsPantallaEstreta());
    EXPECT_EQ(DonaAmpladaPanellEsquerre(), 0);
    EXPECT_EQ(DonaAlcadaBarraInferior(), 39);
    EXPECT_EQ(DonaTopFinestraMDI(), 0);
    EXPECT_EQ(DonaAlcadaFinestraMDI(), 654 - 39);
    for (int amplada : {300, 800, 1024, 1200})
        EXPECT_EQ(DonaLeftFinestraMDI(amplada), 0) << amplada;
    struct Case { int client; int vora; int ampleVora; } cases[] = {
        {400, vdRedimensionable, 4}, {400, vdDialeg, 3}, {700, vdCap, 0}, {1000, vdRedimensionable, 4}};
    // The outer right edge, client plus border, must land on 1024: a 400 wide client with a 4
    // pixel border has to start at 620.
    for (const Case& c : cases)
        EXPECT_EQ(DonaLeftDialeg(c.client, c.vora) + c.client + c.ampleVora, 1024) << c.client << " " << c.vora;
}

TEST_F(Geometry, WideMonitorCentresMdiChildrenBesideTheLeftPanel)
{
    Usa(Entorn(1920, 1080, 1920, 990));
    EXPECT_FALSE(EsPantallaEstreta());
    EXPECT_EQ(DonaAmpladaPanellEsquerre(), 191);
    EXPECT_EQ(DonaAlcadaBarraInferior(), 48);
    EXPECT_EQ(DonaTopFinestraMDI(), 16);
    EXPECT_EQ(DonaAlcadaFinestraMDI(), 990 - 48 - 32);
    EXPECT_EQ(DonaVoraHoritzontal(), 0);
    EXPECT_EQ(DonaAlcadaMaximaDialeg(), 720 - 4 * 4 - 17 - 19 - 48);
    // Equal space on both sides of the child in what the panel and the edges leave.
    for (int amplada : {600, 1000, 1023}) {
        const int left = DonaLeftFinestraMDI(amplada);
        // Two 2 pixel edges and the 191 pixel panel come off first. A 600 wide child leaves 1920 -
        // 4 - 191 - 600 = 1125, and integer division puts it at 562.
        const int lliure = 1920 - 2 * 2 - 191 - amplada;
        EXPECT_EQ(left, lliure / 2) << amplada;
    }
    EXPECT_EQ(DonaLeftFinestraMDI(1900), 0);  // never below 0
}

TEST_F(Geometry, NarrowBelow1251Pixels)
{
    // A maximised window is judged by its monitor width, a restored one by its client width. The
    // rows where the two disagree show it: a 1300 client on a 1024 monitor is wide when restored,
    // an 1100 client on a 1251 monitor is wide when maximised.
    struct Case { bool maximitzada; int monitorW; int clientW; bool estreta; } cases[] = {
        {false, 1920, 1250, true}, {false, 1920, 1251, false}, {false, 1024, 1300, false},
        {true, 1250, 1250, true},  {true, 1251, 1100, false},
    };
    for (const Case& c : cases) {
        Usa(Entorn(c.monitorW, 1080, c.clientW, 900, c.maximitzada));
        EXPECT_EQ(EsPantallaEstreta(), c.estreta) << c.maximitzada << " " << c.monitorW << " " << c.clientW;
        EXPECT_EQ(DonaVoraHoritzontal(), c.estreta ? 2 : 0);
    }
    // Without a main window the primary screen's work area decides, and nothing is kept free.
    EntornPantalla sense;
    sense.pantalla = {QRect(0, 0, 1250, 1000), QRect(0, 0, 1250, 960)};
    sense.monitor = sense.pantalla;
    Usa(sense);
    EXPECT_TRUE(EsPantallaEstreta());
    EXPECT_EQ(DonaAlcadaBarraInferior(), 0);
    EXPECT_TRUE(FinestraPrincipalMaximitzada());
}

TEST_F(Geometry, MaximisedMainWindowNotYetShownTakesTheWorkArea)
{
    EntornPantalla e = Entorn(1920, 1080, 1024, 740, true);
    e.principal->visible = false;
    e.principal->marc = QRect(0, 0, 1032, 800);
    Usa(e);
    // Before it is shown, the window still has its restored frame, so the client width is
    // predicted: the work area less what the frame adds, 1920 - (1032 - 1024) = 1912, plus 16
    // makes 1928.
    EXPECT_EQ(DonaAmpladaClientPrincipal(), 1920 + 1024 - 1032 + 16);
    // Client height 1040 + 740 - 800 = 980, plus 16, minus the bar and the margins.
    EXPECT_EQ(DonaAlcadaFinestraMDI(), 980 + 16 - 48 - 32);
    EXPECT_EQ(DonaTopFinestraMDI(), 16);
}

TEST_F(Geometry, DockedHelpTakesThePanelWidthAndKeepsTheFullBottomBar)
{
    EntornPantalla e = Entorn(1024, 700, 1024, 600);
    e.ajudaAcoblada = true;
    e.principal->amplePanellSeparador = 250;
    Usa(e);
    EXPECT_EQ(DonaAmpladaPanellEsquerre(), 250);
    EXPECT_EQ(DonaAlcadaBarraInferior(), 31);
    e.principal->amplePanellSeparador = -1;  // hidden
    // Raises the monitor to 768 lines; pantalla is a separate copy made in Entorn and stays at
    // 700. With help docked the bar is then 48, against 39 on a 1024x768 monitor without it.
    e.monitor.geometria.setHeight(768);
    Usa(e);
    EXPECT_EQ(DonaAmpladaPanellEsquerre(), 0);
    EXPECT_EQ(DonaAlcadaBarraInferior(), 48);
}

TEST_F(Geometry, WindowHeightFor768Design)
{
    // The first two rows equal the work area, 768 - 40 = 728 and 720 - 40 = 680. With 1080 lines
    // the full 768 fits and gets 4 pixels above and below, 776. The 1366 row expects 729, one more
    // than its work area.
    struct Case { int w; int h; int expected; } cases[] = {
        {1024, 768, 728}, {1280, 720, 680}, {1920, 1080, 2 * 4 + 768}, {1366, 768, 729}};
    for (const Case& c : cases) {
        Usa(Entorn(c.w, c.h, 1000, 600));
        EXPECT_EQ(DonaAlcadaFinestra768(), c.expected) << c.w << "x" << c.h;
    }
    EXPECT_EQ(DonaAmpladaFinestra1024(), 1032);
    EXPECT_EQ(DonaAjustVerticalMarc(), -4);
}

TEST_F(Geometry, AutoHiddenTaskBarWithoutPositionLowersDialogsByHalfAFrame)
{
    EntornPantalla e = Entorn(1920, 1080, 1920, 990);
    e.barraTasquesAmbPosicio = false;
    e.barraTasquesAutoAmagada = true;
    e.metriques.marcY = 5;
    Usa(e);
    // Half of the 5 pixel frame is 2 in integer division, here with a negative sign. Clearing the
    // auto-hide flag below brings the adjustment back to 0.
    EXPECT_EQ(DonaAjustBarraTasques(), -2);
    e.barraTasquesAutoAmagada = false;
    Usa(e);
    EXPECT_EQ(DonaAjustBarraTasques(), 0);
}

TEST_F(Geometry, RestoredAddOnPlacesDialogsAsForANonMaximisedMainWindow)
{
    EXPECT_TRUE(ArgumentsDemananRestaurada({"/USUARIO:X", "/restaurada"}));
    EXPECT_TRUE(ArgumentsDemananRestaurada({"/RESTAURADA=1"}));
    EXPECT_FALSE(ArgumentsDemananRestaurada({"/RESTAURAD", "RESTAURADA"}));

    EntornPantalla e = Entorn(1920, 1080, 1920, 990);
    e.monitor.areaTreball = e.monitor.geometria;  // no task bar
    e.principal->marc.moveLeft(1920);
    e.programaComplement = true;
    Usa(e);
    EXPECT_TRUE(FinestraPrincipalMaximitzada());
    const int leftMax = DonaLeftDialeg(500, vdDialeg);
    const int topMax = DonaTopDialeg(300, vdDialeg);
    // The main window keeps maximitzada set. This flag alone makes it count as restored, which
    // moves dialogs 4 pixels right and 4 up.
    e.complementRestaurat = true;
    Usa(e);
    EXPECT_FALSE(FinestraPrincipalMaximitzada());
    EXPECT_EQ(DonaLeftDialeg(500, vdDialeg), leftMax + 4);
    EXPECT_EQ(DonaTopDialeg(300, vdDialeg), topMax - 4);
}

TEST_F(Geometry, DialogsSitAtTheBottomRightOfTheMdiArea)
{
    Usa(Entorn(1920, 1080, 1920, 990));
    // Main window top -4, bar 48, menu 19, MDI top 16 and height 910, plus 2, minus client and frame.
    EXPECT_EQ(DonaTopDialeg(300, vdRedimensionable), -4 + 48 + 19 + 16 + 910 + 2 - 300 - 4 - 2);
    // Its right edge meets that of a centred 1024-wide MDI child.
    EXPECT_EQ(DonaLeftFinestraMDI(1024), 350);
    EXPECT_EQ(DonaLeftDialeg(300, vdCap), 350 - 4 + 191 + 1024 + 2 - 300 - 2);
}

TEST_F(Geometry, RecolocaFinestresMovesMdiChildrenAndProcessWindowsOnly)
{
    Usa(Entorn(1920, 1080, 1920, 990));
    std::vector<QString> moguts;
    auto finestra = [&moguts](bool mdi, const QString& classe) {
        FinestraOberta f;
        f.fillMDI = mdi;
        f.classe = classe;
        f.amplada = 1000;
        f.client = QSize(400, 300);
        f.vora = vdDialeg;
        // The callback outlives the call to finestra, so it copies classe; moguts is held by
        // reference so that the moves reach the vector checked below.
        f.coloca = [&moguts, classe](int left, int top, int height) {
            moguts.push_back(QStringLiteral("%1 %2 %3 %4").arg(classe).arg(left).arg(top).arg(height));
        };
        return f;
    };
    const std::vector<FinestraOberta> finestres = {finestra(true, "TZ72ARTF"), finestra(false, "TZ72TRARF"),
                                                   finestra(false, "TZ72TRARESPECIALF"),
                                                   finestra(false, "TZ72LISRF"), finestra(false, "TZ72ALTREF")};
    RecolocaFinestres(finestres);
    ASSERT_EQ(moguts.size(), 4u);
    EXPECT_EQ(moguts[0], QStringLiteral("TZ72ARTF %1 16 910").arg(DonaLeftFinestraMDI(1000)));
    // Process and list windows centred on the main window.
    const QPoint centrat = DonaPosicioDialegCentrat(QSize(400, 300), vdDialeg);
    // A dialog gets -1 as its height where the MDI child gets 910, so a placing callback must not
    // take the height as a real size in both cases.
    EXPECT_EQ(moguts[1], QStringLiteral("TZ72TRARF %1 %2 -1").arg(centrat.x()).arg(centrat.y()));
    const EntornPantalla e = DonaEntornPantalla();
    ASSERT_TRUE(e.principal.has_value());
    const QRect referencia = e.principal->marc.intersected(e.monitor.areaTreball);
    // Adding half the client, 200 and 150, turns the corner into a centre. The frame cut to the
    // work area is 1920x1040 with its centre at (959, 519), so the corner should be near (759,
    // 369).
    EXPECT_NEAR(centrat.x() + 200, referencia.center().x(), 4);
    EXPECT_NEAR(centrat.y() + 150, referencia.center().y(), 20);

    moguts.clear();
    EntornPantalla sense = Entorn(1920, 1080, 1920, 990);
    sense.principal.reset();
    Usa(sense);
    RecolocaFinestres(finestres);
    EXPECT_TRUE(moguts.empty());
}

TEST_F(Geometry, WithoutScreensTheDesignSizeStandsIn)
{
    // Without a provider the answer is a fixed 1024x768 screen and no main window. It counts as
    // narrow because 1024 is below 1251.
    SetEntornPantallaProvider(nullptr);
    const EntornPantalla e = DonaEntornPantalla();
    EXPECT_EQ(e.pantalla.geometria, QRect(0, 0, 1024, 768));
    EXPECT_FALSE(e.principal.has_value());
    EXPECT_TRUE(EsPantallaEstreta());
    EXPECT_EQ(DonaMonitorPrincipal(), nullptr);
}
