#include "TestSupport.h"
#include "VQ.Finestres.Main.h"
#include "VQ.Shell.Programa.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Core.Arrenca.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Hooks.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QPixmap>
#include <QPointer>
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
        ProgramaAcabant = false;
    }
    void TearDown() override
    {
        SetProgramaTancant(false);
        ProgramaAcabant = false;
    }
    testsupport::TempInstallRoot root;
    tZ72GLOBInstancia glob;
};

// The captions the status bar shows.
QStringList TextsBarra(const QWidget* parFinestra)
{
    QStringList texts;
    for (const tZ72Descripcio* d : parFinestra->findChildren<tZ72Descripcio*>())
        texts << d->Caption();
    return texts;
}

}  // namespace

TEST_F(Shell, MainWindowShowsTheProductCompanyAndUserAndClosesCleanly)
{
    tZ72DadesDeThread& principal = *glob->ThreadPrincipal;
    ASSERT_TRUE(principal.ObraBDComu());
    ASSERT_TRUE(ValidaUsuariBDComu(principal, "X", ""));

    auto* finestra = new TVQMainF(principal);
    finestra->setAttribute(Qt::WA_DeleteOnClose);
    finestra->Inicialitza();
    EXPECT_EQ(GLOB().FinestraPrincipal(), finestra);
    finestra->show();
    // The first show offers to open a company; this test stays without one.
    QCoreApplication::removePostedEvents(finestra, tZ72MissatgeEvent::Tipus(0x468));
    finestra->RefrescaBarraEstat();
    EXPECT_TRUE(finestra->windowTitle().contains("QUORVA"));
    const QStringList texts = TextsBarra(finestra);
    EXPECT_TRUE(texts.contains("Supervisor"));
    // No company open: no company number nor name.
    EXPECT_TRUE(principal.NumEmpresa().trimmed().isEmpty());
    EXPECT_FALSE(texts.contains(principal.NomEmpresa().trimmed()) && !principal.NomEmpresa().trimmed().isEmpty());
    ASSERT_NE(finestra->AreaMDI(), nullptr);

    // A framework message refreshes the status bar.
    principal.SetNomUsuari("Otro nombre");
    GLOB().EnviaMissatgePrincipal(WM_RefrescaBarraEstat);
    EXPECT_TRUE(TextsBarra(finestra).contains("Otro nombre"));
    principal.SetNomUsuari("Supervisor");
    finestra->RefrescaBarraEstat();

    const QPixmap captura = finestra->grab();
    EXPECT_FALSE(captura.isNull());
    EXPECT_TRUE(captura.save("/tmp/quorva-main.png"));

    // Configuración > Salir closes the window, which marks the program as going away.
    QAction* sortir = finestra->AccioPerTag(1018);
    ASSERT_NE(sortir, nullptr);
    EXPECT_TRUE(sortir->isEnabled());
    QPointer<TVQMainF> guarda(finestra);
    sortir->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guarda.isNull());
    EXPECT_TRUE(ProgramaTancant());
    EXPECT_FALSE(ExisteixGLOB() && GLOB().FinestraPrincipal());
}
