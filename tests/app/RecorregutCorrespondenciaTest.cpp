// The correspondence window as a first user meets it: from Accesorios, and gone with Escape.
#include "Recorregut.h"
#include "UsuariProva.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Operacions.Correspondencia.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>

using namespace journey;

namespace {

TEST_F(Journey, TheCorrespondenceWindowOpensFromTheMenuAndEscapeClosesItWithItsFrame)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, QStringLiteral("secreto1"));
    const auto marcs = [](TZ72MainF& main) {
        int n = 0;
        for (auto* m : main.findChildren<QMdiSubWindow*>())
            if (m->widget() && qobject_cast<TZ72Correspondencia*>(m->widget()))
                ++n;
        return n;
    };
    int obert = -1, tancat = -1;
    user.AtMainWindow([&](TZ72MainF& main) {
        EXPECT_TRUE(main.ExecutaMenuPerTag(1044, nullptr));
        WaitFor([] { return TZ72Correspondencia::Finestra() != nullptr; }, 5000);
        if (auto* f = TZ72Correspondencia::Finestra()) {
            obert = marcs(main);
            user.Picture(&main, QStringLiteral("correspondence"));
            QTest::keyClick(f, Qt::Key_Escape);
            WaitFor([&] { return TZ72Correspondencia::Finestra() == nullptr && main.findChildren<QMdiSubWindow*>().size() <= 1; },
                    3000);
            tancat = 0;
            for (auto* m : main.findChildren<QMdiSubWindow*>())
                if (!m->widget() || !m->widget()->isVisible())
                    ++tancat;  // an empty frame left behind
            tancat += marcs(main);
            user.Picture(&main, QStringLiteral("after-escape"));
        }
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(obert, 1);
    EXPECT_EQ(tancat, 0);
    EXPECT_EQ(TZ72Correspondencia::Finestra(), nullptr);
    ExpectClean(user);
}

}  // namespace
