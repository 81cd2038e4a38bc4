#include "Recorregut.h"

#include "Z72.Controls.Edit.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Finestres.ManCodPost.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>

using namespace journey;

namespace {

const QString kClau = QStringLiteral("secreto1");

// The first start on an empty install root: the first user gets a password, then the first
// company is created.
void ScriptFirstStart(ScriptedUser& user)
{
    user.Expect(QStringLiteral("Z72ClauNovaF"), [](QWidget* w) {
        ScriptedUser::Type(w, QStringLiteral("EClau"), kClau);
        ScriptedUser::Type(w, QStringLiteral("ERepeticio"), kClau);
        ScriptedUser::Click(w, QStringLiteral("Aceptar"));
    });
    user.Expect(QStringLiteral("Z72EMPLF"), [](QWidget* w) {
        ScriptedUser::Type(w, QStringLiteral("EditNumEmpresa"), QStringLiteral("1"));
        ScriptedUser::Click(w, QStringLiteral("BotoINT"));
    });
}

void ScriptLogin(ScriptedUser& user, const QString& code, const QString& password)
{
    user.Expect(QStringLiteral("Z72IDUSF"), [code, password](QWidget* w) {
        ScriptedUser::Type(w, QStringLiteral("ECodigo"), code);
        ScriptedUser::Type(w, QStringLiteral("EClave"), password);
        ScriptedUser::Click(w, QStringLiteral("BotoAceptar"));
    });
}

// The user leaves: the program's own close, as the menu's exit does.
void Leave(TZ72MainF& main)
{
    main.close();
}

QMdiSubWindow* OpenByOperation(TZ72MainF& main, int code)
{
    QAction* a = main.AccioPerTag(code);
    if (!a || !a->isEnabled())
        return nullptr;
    a->trigger();
    WaitFor([&main] { return main.AreaMDI()->activeSubWindow() != nullptr; }, 3000);
    return main.AreaMDI()->activeSubWindow();
}

void Key(QWidget* w, Qt::Key key)
{
    QTest::keyClick(w, key);
    QCoreApplication::processEvents();
}

}  // namespace

TEST_F(Journey, FirstStartThenAWrongAndARightPassword)
{
    {
        ScriptedUser user(Pictures());
        ScriptFirstStart(user);
        bool reached = false;
        user.AtMainWindow([&](TZ72MainF& main) {
            reached = true;
            user.Inspect(&main, QStringLiteral("main"));
            user.Picture(&main, QStringLiteral("main"));
            Leave(main);
        });
        EXPECT_EQ(Start(user), 0);
        EXPECT_TRUE(reached);
        ExpectClean(user);
    }
    {
        // One wrong password asks again; the right one opens the program.
        ScriptedUser user(Pictures());
        ScriptLogin(user, QStringLiteral("X"), QStringLiteral("equivocada"));
        user.ExpectMessage(QStringLiteral("Aceptar"));
        ScriptLogin(user, QStringLiteral("X"), kClau);
        bool reached = false;
        user.AtMainWindow([&](TZ72MainF& main) {
            reached = true;
            user.Picture(&main, QStringLiteral("main"));
            Leave(main);
        });
        EXPECT_EQ(Start(user), 0);
        EXPECT_TRUE(reached);
        ASSERT_EQ(user.Messages.size(), 1);
        ExpectClean(user, {user.Messages.value(0)});
    }
}

TEST_F(Journey, PostalCodesAreKeptAcrossARestart)
{
    {
        ScriptedUser user(Pictures());
        ScriptFirstStart(user);
        user.AtMainWindow([&](TZ72MainF& main) {
            QMdiSubWindow* sub = OpenByOperation(main, OperacioCodisPostals);
            auto* f = sub ? qobject_cast<TZ72ManCodPostF*>(sub->widget()) : nullptr;
            EXPECT_TRUE(f) << "the postal codes window did not open";
            if (f) {
                user.Inspect(f, QStringLiteral("ManCodPostF"));
                // Created: a new code, its town, Enter on the last field.
                f->Codi->setFocus();
                f->Codi->setText(QStringLiteral("08001"));
                Key(f->Codi, Qt::Key_Return);
                f->Descrip->setFocus();
                f->Descrip->setText(QStringLiteral("BARCELONA"));
                Key(f->Descrip, Qt::Key_Return);
                user.Picture(sub, QStringLiteral("created"));
                // Another one, changed afterwards; a third one deleted.
                for (const char* codi : {"17001", "25001"}) {
                    f->BotoINTClick();
                    f->BotoINTClick();
                    f->Codi->setFocus();
                    f->Codi->setText(QLatin1String(codi));
                    Key(f->Codi, Qt::Key_Return);
                    f->Descrip->setFocus();
                    f->Descrip->setText(QStringLiteral("GIRONA"));
                    Key(f->Descrip, Qt::Key_Return);
                }
                f->BotoINTClick();
                f->BotoINTClick();
                f->Codi->setFocus();
                f->Codi->setText(QStringLiteral("17001"));
                Key(f->Codi, Qt::Key_Return);
                EXPECT_EQ(f->Descrip->text(), QStringLiteral("GIRONA"));
                f->Descrip->setFocus();
                f->Descrip->setText(QStringLiteral("GIRONA CENTRE"));
                f->BotoFINClick();
                f->BotoINTClick();
                f->BotoINTClick();
                f->Codi->setFocus();
                f->Codi->setText(QStringLiteral("25001"));
                Key(f->Codi, Qt::Key_Return);
                user.ExpectMessage(QStringLiteral("Si"));
                f->BotoSUPClick();
                WaitFor([&user] { return user.ScriptDone(); }, 3000);
                user.Picture(sub, QStringLiteral("deleted"));
                sub->close();
            }
            Leave(main);
        });
        EXPECT_EQ(Start(user), 0);
        ExpectClean(user, {QStringLiteral("")});
    }
    {
        // Found again after the restart, with their changes.
        ScriptedUser user(Pictures());
        ScriptLogin(user, QStringLiteral("X"), kClau);
        QStringList found;
        user.AtMainWindow([&](TZ72MainF& main) {
            QMdiSubWindow* sub = OpenByOperation(main, OperacioCodisPostals);
            auto* f = sub ? qobject_cast<TZ72ManCodPostF*>(sub->widget()) : nullptr;
            EXPECT_TRUE(f);
            if (f) {
                for (const char* codi : {"08001", "17001", "25001"}) {
                    f->Codi->setFocus();
                    f->Codi->setText(QLatin1String(codi));
                    Key(f->Codi, Qt::Key_Return);
                    found << QLatin1String(codi) + u'=' + f->Descrip->text();
                    user.Picture(sub, QLatin1String(codi));
                    f->BotoINTClick();
                    f->BotoINTClick();
                }
                sub->close();
            }
            Leave(main);
        });
        EXPECT_EQ(Start(user), 0);
        // 25001 was deleted: finding it starts a new, empty record.
        EXPECT_EQ(found, (QStringList{QStringLiteral("08001=BARCELONA"), QStringLiteral("17001=GIRONA CENTRE"),
                                      QStringLiteral("25001=")}));
    }
}

TEST_F(Journey, EveryEnabledMenuItemOpensAWindowOrSaysItIsNotAvailable)
{
    ScriptedUser user(Pictures());
    ScriptFirstStart(user);
    user.AnswerAnyWindow = true;
    QStringList silent;
    user.AtMainWindow([&](TZ72MainF& main) {
        user.Inspect(&main, QStringLiteral("main"));
        user.Picture(&main, QStringLiteral("main"));
        // The windows the first start opened by itself go first, so each item opens its own.
        main.AreaMDI()->closeAllSubWindows();
        WaitFor([&main] { return main.AreaMDI()->subWindowList().isEmpty(); }, 3000);
        for (const MenuItem& item : EnabledMenuItems(main)) {
            if (!item.action || !item.action->isEnabled())
                continue;
            const int code = item.action->data().toInt();
            // Leaving and changing the user or the server are journeys of their own.
            if (code == 1018 || code == 1015 || code == 1010)
                continue;
            // Closing every window with none open has nothing to show.
            if (code == 1051)
                continue;
            const int windows = user.Seen.size();
            const int messages = user.Messages.size();
            const auto before = main.AreaMDI()->subWindowList();
            item.action->trigger();
            WaitFor([&] { return main.AreaMDI()->subWindowList() != before; }, 300);
            bool opened = user.Seen.size() > windows || user.Messages.size() > messages;
            WaitFor([] { return false; }, 100);
            for (QMdiSubWindow* sub : main.AreaMDI()->subWindowList()) {
                if (before.contains(sub))
                    continue;
                // A window that closes itself at once (no access, no tables) showed nothing.
                opened = opened || (sub->isVisible() && sub->widget() && sub->widget()->isVisible());
                user.Inspect(sub->widget(), item.path);
                user.Picture(sub, item.path);
                sub->close();
                WaitFor([sub = QPointer<QMdiSubWindow>(sub)] { return !sub || !sub->isVisible(); }, 2000);
            }
            if (!opened)
                silent << item.path;
        }
        Leave(main);
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(silent.isEmpty()) << "items that did nothing: " << silent.join(QStringLiteral(", ")).toStdString();
    QStringList other;
    for (const QString& m : user.Messages)
        if (!m.contains(QLatin1String("No disponible todavía")))
            other << m;
    qInfo().noquote() << "messages:" << other.join(QStringLiteral(" | "));
    ExpectClean(user, user.Messages);
}

TEST_F(Journey, EscapeInAnEditedFieldLeavesTheProgramRunning)
{
    ScriptedUser user(Pictures());
    ScriptFirstStart(user);
    bool stillRunning = false;
    user.AtMainWindow([&](TZ72MainF& main) {
        QMdiSubWindow* sub = OpenByOperation(main, OperacioCodisPostals);
        auto* f = sub ? qobject_cast<TZ72ManCodPostF*>(sub->widget()) : nullptr;
        ASSERT_TRUE(f);
        f->Codi->setFocus();
        f->Codi->setText(QStringLiteral("08001"));
        Key(f->Codi, Qt::Key_Return);
        f->Descrip->setFocus();
        f->Descrip->setText(QStringLiteral("BARCEL"));
        // Escape belongs to the window being edited, not to the program.
        user.AnswerAnyWindow = true;
        Key(f->Descrip, Qt::Key_Escape);
        Key(QApplication::focusWidget() ? QApplication::focusWidget() : f, Qt::Key_Escape);
        WaitFor([] { return false; }, 300);
        stillRunning = main.isVisible();
        user.Picture(&main, QStringLiteral("after-escape"));
        main.TancarProgramaSenseCapPregunta = true;
        Leave(main);
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(stillRunning);
}
