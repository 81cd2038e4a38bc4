// The customer window's links: with a customer shown, F2 on the agent opens the agents window on
// that agent; on the balances page F4 opens the customers' report lists. Both are windows of
// their own, reached without any "not available" answer.
#include "Recorregut.h"

#include "KD.Operacions.MantenimentCLI.h"
#include "KD.Operacions.MantenimentVEN.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Finestres.Llistats.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace journey;

namespace {

// At the first start the program opens the company's initial data by itself, possibly after the
// journey's first steps on a loaded machine: waited for and closed, so that it takes no focus later.
void CierraDadesInicials(TZ72MainF& main)
{
    const auto dades = [&main]() -> QMdiSubWindow* {
        for (QMdiSubWindow* s : main.AreaMDI()->subWindowList())
            if (s->widget() && s->widget()->inherits("TKDDatosInicialesMFF"))
                return s;
        return nullptr;
    };
    // Only a first start opens it; on the seeded installation the program starts as on a later day.
    if (Journey::Current() != nullptr && Journey::Current()->Seeded())
        return;
    WaitFor([&] { return dades() != nullptr; }, 20000);
    if (QMdiSubWindow* s = dades())
        s->close();
    QCoreApplication::processEvents();
}


TEST_F(Journey, CustomerWindowLinksOpenTheAgentsAndTheReportLists)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QString venedor, codiVenedor;
    int enllacF2 = 0;
    bool guardat = false;
    bool f2Actiu = false, venedorMostrat = false, ambIdioma = false, llistes = false;
    user.AtMainWindow([&](TZ72MainF& main) {
        CierraDadesInicials(main);
        // F2 follows the focused field: the main window must be the active one.
        main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main, 20000)) << "the window did not become active";
        QMdiSubWindow* sub = OpenByOperation(main, OperacioClients);
        auto* f = sub ? qobject_cast<TKDCLMF*>(sub->widget()) : nullptr;
        ASSERT_NE(f, nullptr) << "the customers window did not open";
        f->Codi->setFocus();
        f->Codi->clear();
        QTest::keyClick(f->Codi, Qt::Key_Return);
        QCoreApplication::processEvents();
        f->Descrip->setFocus();
        QTest::keyClicks(f->Descrip, QStringLiteral("BAR LOS ENLACES"));
        auto* ven = f->findChild<tZ72Edit*>(QStringLiteral("NUM_VEN"));
        ASSERT_NE(ven, nullptr);
        ven->setFocus();
        ven->setText(QStringLiteral("0"));
        guardat = f->GravaModificacions(false, true) == mrYes;
        QCoreApplication::processEvents();

        // F2 on the agent: the agents window, on that agent.
        main.AreaMDI()->setActiveSubWindow(sub);
        ven->setFocus();
        WaitFor([ven] { return QApplication::focusWidget() == ven; }, 10000);
        f->RefrescaBotonsSegonsPosicio();
        venedor = ven->TextSenseFormat().trimmed();
        enllacF2 = f->BotoF2->TagNumEnllac();
        f2Actiu = f->BotoF2->isEnabled();
        if (f2Actiu)
            f->BotoF2->click();
        WaitFor([&] {
            QMdiSubWindow* actiu = main.AreaMDI()->activeSubWindow();
            return actiu && qobject_cast<TKDVNMF*>(actiu->widget());
        });
        QMdiSubWindow* subVen = main.AreaMDI()->activeSubWindow();
        if (auto* v = subVen ? qobject_cast<TKDVNMF*>(subVen->widget()) : nullptr) {
            user.Picture(subVen, QStringLiteral("agent-from-customer"));
            venedorMostrat = v->Estat() == etMostra;
            codiVenedor = v->Codi->TextSenseFormat().trimmed();
            // The agent's language field is part of the window, hidden with one description language.
            ambIdioma = v->findChild<tZ72Edit*>(QStringLiteral("IDIOMA")) != nullptr;
            subVen->close();
            QCoreApplication::processEvents();
        }

        // F4 on the balances page: the customers' report lists.
        main.AreaMDI()->setActiveSubWindow(sub);
        f->PageControl->setCurrentWidget(f->FullComptabilitat);
        QCoreApplication::processEvents();
        f->RefrescaBotonsSegonsPosicio();
        if (f->BotoF4->isEnabled())
            f->BotoF4->click();
        llistes = WaitFor([] { return TZ72LLISTF::Finestra() != nullptr; });
        if (TZ72LLISTF* l = TZ72LLISTF::Finestra()) {
            user.Inspect(l, QStringLiteral("LLISTF-from-customer"));
            for (QMdiSubWindow* s : main.AreaMDI()->subWindowList())
                if (s->widget() == l)
                    s->close();
        }
        f->PageControl->setCurrentWidget(f->Mant);
        sub->close();
        main.close();
    });
    EXPECT_EQ(Start(user, {}, 120000), 0);
    EXPECT_TRUE(guardat);
    EXPECT_EQ(enllacF2, OperacioVenedors);
    EXPECT_TRUE(f2Actiu);
    EXPECT_FALSE(venedor.isEmpty());
    EXPECT_TRUE(venedorMostrat);
    EXPECT_EQ(codiVenedor, venedor);
    EXPECT_TRUE(ambIdioma);
    EXPECT_TRUE(llistes);
    // No message at all: neither link answers that its window is missing.
    ExpectClean(user);
}

}  // namespace
