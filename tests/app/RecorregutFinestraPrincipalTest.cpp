// The main window on the screen it starts on: the whole screen the first time, then the size and
// place the user left it at, start after start.
#include "Recorregut.h"
#include "Z72.Finestres.Main.h"

#include <QScreen>
#include <QTest>

using namespace journey;

namespace {

void ScriptLogin(ScriptedUser& user)
{
    user.Expect(QStringLiteral("Z72IDUSF"), [](QWidget* w) {
        ScriptedUser::Type(w, QStringLiteral("ECodigo"), QStringLiteral("X"));
        ScriptedUser::Type(w, QStringLiteral("EClave"), kClau);
        ScriptedUser::Click(w, QStringLiteral("BotoAceptar"));
    });
}

}  // namespace

TEST_F(Journey, TheMainWindowFillsTheScreenAndKeepsItsSizeAndPlaceAcrossStarts)
{
    QRect area;
    QRect deixat;
    {
        // First start: nothing stored, the window takes the whole screen.
        ScriptedUser user(Pictures());
        AnswerFreshFirstStart(user, kClau);
        bool reached = false;
        user.AtMainWindow([&](TZ72MainF& main) {
            reached = true;
            area = main.screen()->availableGeometry();
            EXPECT_EQ(area.size(), main.screen()->size()) << "the journey's screen has no panels";
            EXPECT_TRUE(main.isMaximized());
            EXPECT_EQ(main.frameGeometry(), area);
            user.Picture(&main, QStringLiteral("first_start"));
            // The user makes it as small as it goes and puts it at the bottom right, then leaves
            // (on a 1024 x 768 screen that is the whole screen still).
            const QRect client = main.geometry();
            EXPECT_TRUE(client.width() >= main.minimumWidth() && client.height() >= main.minimumHeight());
            deixat = QRect(QPoint(0, 0), main.minimumSize());
            deixat.moveBottomRight(client.bottomRight());
            if (area.width() > 1024) {
                EXPECT_NE(deixat, client);
            }
            main.showNormal();
            main.setGeometry(deixat);
            EXPECT_TRUE(WaitFor([&] { return main.geometry() == deixat; })) << "the window did not take the size it was given";
            main.close();
        });
        EXPECT_EQ(Start(user), 0);
        EXPECT_TRUE(reached);
        ExpectClean(user);
    }
    {
        // The next start opens it where it was left, at its size; maximised then, it is left so.
        ScriptedUser user(Pictures());
        ScriptLogin(user);
        bool reached = false;
        user.AtMainWindow([&](TZ72MainF& main) {
            reached = true;
            EXPECT_FALSE(main.isMaximized());
            EXPECT_EQ(main.geometry(), deixat);
            user.Picture(&main, QStringLiteral("as_left"));
            main.showMaximized();
            EXPECT_TRUE(WaitFor([&] { return main.isMaximized(); })) << "the window was not maximised";
            main.close();
        });
        EXPECT_EQ(Start(user), 0);
        EXPECT_TRUE(reached);
        ExpectClean(user);
    }
    {
        // Maximised again.
        ScriptedUser user(Pictures());
        ScriptLogin(user);
        bool reached = false;
        user.AtMainWindow([&](TZ72MainF& main) {
            reached = true;
            EXPECT_TRUE(main.isMaximized());
            EXPECT_EQ(main.frameGeometry(), area);
            main.close();
        });
        EXPECT_EQ(Start(user), 0);
        EXPECT_TRUE(reached);
        ExpectClean(user);
    }
}
