// The supervisor designs a user's touch layout from the menus: Configuración > Terminal Usuario,
// the "TPV" page, keyboard kind "Táctil", Diseñar Teclado; a panel is dragged, Esc and Yes store
// it, and the designer opened again shows the panel where it was left.
#include "Recorregut.h"

#include "VQ.Operacions.MantenimentTerminal.h"
#include "VQ.Operacions.TPT.Disseny.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Operacions.MantenimentTerminals.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

using namespace journey;

namespace {

void Enfoca(QWidget* w)
{
    if (!w->window()->isActiveWindow()) {
        w->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w->window())) << "the window did not become active";
    }
    w->setFocus(Qt::OtherFocusReason);
    Processa();
}

// Esc on the designer from a queued call, so the question it asks runs its own loop.
void PremEsc(QWidget* w)
{
    QTimer::singleShot(0, w, [w] { QTest::keyClick(w, Qt::Key_Escape); });
}

}  // namespace

TEST_F(Journey, SupervisorDesignsTheTouchLayoutOfAUser)
{
    OnDonaImpressoresInstallades = [] { return QStringList{QStringLiteral("TICKETS")}; };
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, QStringLiteral("secreto1"));
    QPoint mogut, vist;
    bool arrossegat = false;
    user.Expect(QStringLiteral("TVQTPT0"), [&](QWidget* w) {
        auto* f = qobject_cast<TVQTPT0*>(w);
        if (!f) {
            ADD_FAILURE() << "not the layout designer";
            w->close();
            return;
        }
        user.Picture(f, QStringLiteral("vq-touch-designer"));
        // The articles panel dragged 40 pixels right and 30 down.
        QWidget* capa = f->Capes[tpArticulos];
        const QPoint inici = f->PanelArticulos->pos();
        QTest::mousePress(capa, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
        f->MouPanell(f->oldPos + QPoint(40, 30));
        QTest::mouseRelease(capa, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
        mogut = f->PanelArticulos->pos();
        arrossegat = mogut == inici + QPoint(40, 30);
        user.Picture(f, QStringLiteral("vq-touch-designer-moved"));
        PremEsc(f);
    });
    user.ExpectMessage(QStringLiteral("Si"));
    // The designer opened again, not the first one showing once more while it stores and closes.
    user.ExpectAnother(QStringLiteral("TVQTPT0"), [&](QWidget* w) {
        auto* f = qobject_cast<TVQTPT0*>(w);
        if (!f) {
            w->close();
            return;
        }
        vist = f->PanelArticulos->pos();
        PremEsc(f);
    });
    user.ExpectMessage(QStringLiteral("No"));
    user.AtMainWindow([&](TZ72MainF& main) {
        QMdiSubWindow* sub = OpenByOperation(main, 1021);
        auto* f = sub ? dynamic_cast<TVQMantTerminalMF*>(sub->widget()) : nullptr;
        if (!f) {
            ADD_FAILURE() << "the terminal settings window did not open";
            main.close();
            return;
        }
        Enfoca(f->Codi);
        f->Codi->setText(GLOB().LUsuari());
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
        f->PageControl->setCurrentWidget(f->TabTPV);
        Processa();
        Enfoca(f->ComboTipusTPV);
        f->ComboTipusTPV->SetValorFitxer(QStringLiteral("T"));
        Processa();
        f->RefrescaBotonsSegonsPosicio();
        EXPECT_TRUE(f->Boto2LinB->isEnabled());
        user.Picture(sub, QStringLiteral("vq-terminal-design-keyboard"));
        // Designed, stored, then opened again to look.
        for (int i = 0; i < 2; ++i) {
            Enfoca(f->ComboTipusTPV);
            f->Boto2LinB->click();
            Processa();
        }
        // The keyboard kind is stored with the row.
        f->BotoFINClick();
        Processa();
        sub->close();
        Processa();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    OnDonaImpressoresInstallades = nullptr;
    EXPECT_TRUE(user.ScriptDone());
    EXPECT_TRUE(arrossegat);
    EXPECT_FALSE(mogut.isNull());
    EXPECT_EQ(vist, mogut);
    // The designer's own write is not taken for another user's change when the row is saved.
    for (const QString& m : user.Messages)
        EXPECT_FALSE(m.contains(QStringLiteral("Otro usuario"))) << m.toStdString();
    ExpectClean(user, user.Messages);
}
