// Help beside a modal dialog: with the date change dialog up, the user asks for help (F1); the help
// window shows and its buttons answer the mouse although the dialog blocks the rest of the program.
#include "Recorregut.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Help.HtmlHelpQ8Viewer.h"
#include "Z72.Help.HtmlHelpQ8ViewerFinestra.h"
#include "Z72.Help.VisorHtml.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>

using namespace journey;

namespace {

// A click through the window system, as a user's, so that modal blocking applies.
void Clica(QWidget* boto)
{
    QWidget* finestra = boto->window();
    QTest::mouseClick(finestra->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      boto->mapTo(finestra, boto->rect().center()));
}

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


TEST_F(Journey, HelpStaysUsableWhileAModalDialogIsUp)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    bool modal = false, ajudaVisible = false, clicFont = false, clicTancar = false;
    user.AtMainWindow([&](TZ72MainF& main) {
        CierraDadesInicials(main);
        user.Expect(QStringLiteral("TZ72CanviDataF"), [&](QWidget* w) {
            modal = QApplication::activeModalWidget() == w;
            MostraAjudaF1(w);
            ajudaVisible = WaitFor([] { return FinestraAjuda() && FinestraAjuda()->isVisible(); }, 3000);
            if (TZ72HELP3F* ajuda = FinestraAjuda().data()) {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(ajuda)) << "the window did not become exposed";
                RunEventsFor(100);
                const int abans = ajuda->VisorHtml->MidaFont();
                Clica(ajuda->BtnTamanyFont);
                RunEventsFor(50);
                clicFont = ajuda->VisorHtml->MidaFont() != abans;
                user.Picture(ajuda, QStringLiteral("help-beside-a-dialog"));
                // Closed with its own button, by the mouse, while the dialog is still up.
                Clica(ajuda->BtnTancar);
                clicTancar = WaitFor([] { return !FinestraAjuda() || !FinestraAjuda()->isVisible(); }, 3000);
            }
            static_cast<QDialog*>(w)->reject();
        });
        TriggerWhenEnabled(main, 1019);
        WaitFor([&user] { return user.ScriptDone(); }, 30000);
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(ajudaVisible);
    EXPECT_TRUE(clicFont);
    EXPECT_TRUE(clicTancar);
    ExpectClean(user);
}

}  // namespace
