#include "TestSupport.h"
#include "VQ.Shell.MainF.h"
#include "VQ.Shell.Programa.h"
#include "Z72.Core.Arrenca.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Hooks.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// A global state with the product's identity on a fresh embedded install root.
class Shell : public ::testing::Test {
protected:
    void SetUp() override
    {
        VQInicialitzaGlobalsPrograma(*glob);
        VQEstampaVersio(*glob);
        SetProgramaTancant(false);
    }
    testsupport::TempInstallRoot root;
    tZ72GLOBInstancia glob;
};

}  // namespace

TEST_F(Shell, MainWindowShowsTheProductCompanyAndUserAndClosesCleanly)
{
    tZ72DadesDeThread& principal = *glob->ThreadPrincipal;
    ASSERT_TRUE(principal.ObraBDComu());
    ASSERT_TRUE(ValidaUsuariBDComu(principal, "X", ""));

    auto* finestra = new TVQMainF(principal);
    finestra->setAttribute(Qt::WA_DeleteOnClose);
    EXPECT_EQ(GLOB().FinestraPrincipal(), finestra);
    finestra->show();
    EXPECT_EQ(finestra->windowTitle(), "QUORVA");
    EXPECT_TRUE(finestra->TextUsuari().contains("Supervisor"));
    EXPECT_EQ(finestra->TextEmpresa(), "Ninguna empresa abierta");
    ASSERT_NE(finestra->AreaMDI(), nullptr);

    // A framework message refreshes the status bar.
    principal.SetNomUsuari("Otro nombre");
    GLOB().EnviaMissatgePrincipal(WM_RefrescaBarraEstat);
    bool vist = false;
    for (QLabel* l : finestra->findChildren<QLabel*>())
        vist = vist || l->text().contains("Otro nombre");
    EXPECT_TRUE(vist);
    principal.SetNomUsuari("Supervisor");
    finestra->RefrescaBarraEstat();

    const QPixmap captura = finestra->grab();
    EXPECT_FALSE(captura.isNull());
    EXPECT_TRUE(captura.save("/tmp/quorva-main.png"));

    // File > Exit closes the window, which marks the program as going away.
    QAction* sortir = finestra->findChild<QAction*>("AccioSortir");
    ASSERT_NE(sortir, nullptr);
    QPointer<TVQMainF> guarda(finestra);
    sortir->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guarda.isNull());
    EXPECT_TRUE(ProgramaTancant());
    EXPECT_FALSE(ExisteixGLOB() && GLOB().FinestraPrincipal());
}
