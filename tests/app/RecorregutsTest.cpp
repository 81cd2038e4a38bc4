#include "Recorregut.h"

#include "Z72.Controls.Edit.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Finestres.ManCodPost.h"
#include "Z72.Help.HtmlHelpQ8ViewerFinestra.h"
#include "Z72.Help.VisorHtml.h"
#include "Z72.Controls.Hint.h"
#include "Z72.Operacions.MantenimentUsuaris.h"
#include "Z72.Util.Clau.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>

using namespace journey;

namespace {

// The first start on an empty install root: the first user gets a password, then the first
// company is created.
void ScriptFirstStart(ScriptedUser& user)
{
    AnswerFirstStart(user, kClau);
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
        AnswerFreshFirstStart(user, kClau);
        bool reached = false;
        user.AtMainWindow([&](TZ72MainF& main) {
            reached = true;
            // The program's own icon, not the toolkit's.
            EXPECT_FALSE(main.windowIcon().isNull());
            EXPECT_FALSE(QApplication::windowIcon().isNull());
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
        // A menu the user can open holds something to choose.
        for (QAction* top : main.menuBar()->actions()) {
            if (!top->menu() || !top->isVisible() || !top->isEnabled())
                continue;
            bool item = false;
            for (QAction* a : top->menu()->actions())
                item = item || (!a->isSeparator() && a->isVisible());
            EXPECT_TRUE(item) << "the menu " << top->text().toStdString() << " opens empty";
        }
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
            WaitForMaybe([&] { return main.AreaMDI()->subWindowList() != before; }, 300);
            bool opened = user.Seen.size() > windows || user.Messages.size() > messages;
            RunEventsFor(100);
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
        RunEventsFor(300);
        stillRunning = main.isVisible();
        user.Picture(&main, QStringLiteral("after-escape"));
        main.TancarProgramaSenseCapPregunta = true;
        Leave(main);
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(stillRunning);
}

// A supervisor gives a new user an initial password in the users window (asked, typed twice,
// as the user is created); the user logs in with it and chooses their own before going on.
// After a restart the initial one is refused and their own lets them in, with nothing asked.
TEST_F(Journey, ANewUserWithAPasswordLogsIn)
{
    const QString clauAna = QStringLiteral("ana-2026");
    const QString clauPropia = QStringLiteral("ana-propia-7");
    {
        QString canviat;
        ScriptedUser user(Pictures());
        ScriptFirstStart(user);
        user.AtMainWindow([&](TZ72MainF& main) {
            QMdiSubWindow* sub = OpenByOperation(main, 1011);
            auto* f = sub ? qobject_cast<TZ72MantUsuariMFF*>(sub->widget()) : nullptr;
            EXPECT_TRUE(f) << "the users window did not open";
            if (f) {
                user.Inspect(f, QStringLiteral("MantUsuariMFF"));
                // The code makes the user: its initial password is asked first.
                user.Expect(QStringLiteral("Z72ClauNovaF"), [clauAna, &user](QWidget* w) {
                    user.Picture(w, QStringLiteral("initial-password"));
                    ScriptedUser::Type(w, QStringLiteral("EClau"), clauAna);
                    ScriptedUser::Type(w, QStringLiteral("ERepeticio"), clauAna);
                    ScriptedUser::Click(w, QStringLiteral("Aceptar"));
                });
                f->Codi->setFocus();
                f->Codi->setText(QStringLiteral("ANA"));
                Key(f->Codi, Qt::Key_Return);
                WaitFor([&user] { return user.ScriptDone(); }, 3000);
                f->Descrip->setFocus();
                f->Descrip->setText(QStringLiteral("ANA GARCIA"));
                user.Picture(sub, QStringLiteral("new-user"));
                f->BotoINTClick();
                f->BotoINTClick();
                RunEventsFor(200);
                user.Picture(sub, QStringLiteral("saved"));
                sub->close();
            }
            // The supervisor hands the workstation over: the user list shows ANA with captions
            // on every column, and ANA's password is asked.
            user.Expect(QStringLiteral("TZ72FinestraBuscar"), [](QWidget* w) {
                auto* cerca = static_cast<TZ72FinestraBuscar*>(w);
                if (tZ72Edit* e = cerca->DonaEditCamp(QStringLiteral("U_CODIGO"), false)) {
                    e->setFocus();
                    e->setText(QStringLiteral("ANA"));
                }
                WaitFor([cerca] { return cerca->ValorResultat().trimmed() == QLatin1String("ANA"); }, 3000);
                cerca->BotoSpeedINTClick();
            });
            user.Expect(QStringLiteral("Z72IDUSF"), [clauAna](QWidget* w) {
                ScriptedUser::Type(w, QStringLiteral("EClave"), clauAna);
                ScriptedUser::Click(w, QStringLiteral("BotoAceptar"));
            });
            // The password was the initial one: ANA chooses her own, typed twice.
            user.Expect(QStringLiteral("Z72ClauNovaF"), [clauPropia, &user](QWidget* w) {
                user.Picture(w, QStringLiteral("own-password"));
                ScriptedUser::Type(w, QStringLiteral("EClau"), clauPropia);
                ScriptedUser::Type(w, QStringLiteral("ERepeticio"), clauPropia);
                ScriptedUser::Click(w, QStringLiteral("Aceptar"));
            });
            TriggerWhenEnabled(main, 1015);
            WaitFor([&user] { return user.ScriptDone(); }, 5000);
            RunEventsFor(200);
            canviat = GLOB().ThreadPrincipal->LUsuari().trimmed();
            user.Picture(&main, QStringLiteral("changed-user"));
            Leave(main);
        });
        EXPECT_EQ(Start(user), 0);
        EXPECT_EQ(canviat, QStringLiteral("ANA"));
        ExpectClean(user);
    }
    {
        ScriptedUser user(Pictures());
        // The initial password no longer opens; her own does, and nothing more is asked.
        ScriptLogin(user, QStringLiteral("ANA"), clauAna);
        user.ExpectMessage(QStringLiteral("Aceptar"));
        ScriptLogin(user, QStringLiteral("ANA"), clauPropia);
        // ANA has opened no company yet: she chooses the first one.
        user.Expect(QStringLiteral("Z72EMPLF"), [](QWidget* w) {
            ScriptedUser::Type(w, QStringLiteral("EditNumEmpresa"), QStringLiteral("1"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        QString usuari;
        user.AtMainWindow([&](TZ72MainF& main) {
            usuari = GLOB().ThreadPrincipal->LUsuari().trimmed();
            user.Inspect(&main, QStringLiteral("main"));
            user.Picture(&main, QStringLiteral("main"));
            Leave(main);
        });
        EXPECT_EQ(Start(user), 0);
        EXPECT_EQ(usuari, QStringLiteral("ANA"));
        ASSERT_EQ(user.Messages.size(), 1);
        ExpectClean(user, {user.Messages.value(0)});
    }
}

// The same first use with the data on the Firebird server named on the command line: the
// common and company databases are made there, a postal code is kept across a restart.
TEST_F(Journey, FirstStartOnTheFirebirdServer)
{
    const QString host = testsupport::TestServer(QStringLiteral("QUORVA_TEST_FB"));
    if (host.isEmpty()) {
        if (testsupport::UnderCI())
            FAIL() << "QUORVA_TEST_FB is not set: start scripts/test-servers";
        GTEST_SKIP() << "no Firebird test server";
    }
    const QStringList servidor{QStringLiteral("-s") + host,
                               QStringLiteral("-u") + testsupport::TestServer(QStringLiteral("QUORVA_TEST_FB_USER")),
                               QStringLiteral("-p") + TransformaClau(testsupport::TestServer(QStringLiteral("QUORVA_TEST_FB_PASSWORD")))};
    {
        ScriptedUser user(Pictures());
        AnswerFreshFirstStart(user, kClau);
        QString ip;
        user.AtMainWindow([&](TZ72MainF& main) {
            ip = GLOB().ThreadPrincipal->IPServidor;
            user.Inspect(&main, QStringLiteral("main"));
            user.Picture(&main, QStringLiteral("main"));
            QMdiSubWindow* sub = OpenByOperation(main, OperacioCodisPostals);
            auto* f = sub ? qobject_cast<TZ72ManCodPostF*>(sub->widget()) : nullptr;
            EXPECT_TRUE(f) << "the postal codes window did not open";
            if (f) {
                f->Codi->setFocus();
                f->Codi->setText(QStringLiteral("43001"));
                Key(f->Codi, Qt::Key_Return);
                f->Descrip->setFocus();
                f->Descrip->setText(QStringLiteral("TARRAGONA"));
                Key(f->Descrip, Qt::Key_Return);
                user.Picture(sub, QStringLiteral("created"));
                f->BotoINTClick();
                f->BotoINTClick();
                sub->close();
            }
            Leave(main);
        });
        EXPECT_EQ(Start(user, servidor), 0);
        EXPECT_TRUE(ip.startsWith(host)) << ip.toStdString();
        ExpectClean(user);
    }
    {
        ScriptedUser user(Pictures());
        ScriptLogin(user, QStringLiteral("X"), kClau);
        QString trobat;
        user.AtMainWindow([&](TZ72MainF& main) {
            QMdiSubWindow* sub = OpenByOperation(main, OperacioCodisPostals);
            auto* f = sub ? qobject_cast<TZ72ManCodPostF*>(sub->widget()) : nullptr;
            EXPECT_TRUE(f);
            if (f) {
                f->Codi->setFocus();
                f->Codi->setText(QStringLiteral("43001"));
                Key(f->Codi, Qt::Key_Return);
                trobat = f->Descrip->text();
                sub->close();
            }
            Leave(main);
        });
        EXPECT_EQ(Start(user, servidor), 0);
        EXPECT_EQ(trobat, QStringLiteral("TARRAGONA"));
        ExpectClean(user);
    }
}

// F1 in a window of the program shows that window's own help page, read from the help file the
// program installed in the folder of the year's revision.
TEST_F(Journey, F1InTheSectionsWindowShowsItsOwnHelpPage)
{
    ScriptedUser user(Pictures());
    ScriptFirstStart(user);
    user.AnswerAnyWindow = true;
    int context = -1;
    bool hint = false;
    QString text, focusName;
    user.AtMainWindow([&](TZ72MainF& main) {
        QMdiSubWindow* sub = OpenByOperation(main, 21015);
        ASSERT_TRUE(sub);
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : sub->widget();
        Key(focus, Qt::Key_F1);
        // A field with help of its own shows its help hint first; the second F1 opens the page.
        hint = HiHaHelpHint();
        if (hint)
            Key(QApplication::focusWidget() ? QApplication::focusWidget() : focus, Qt::Key_F1);
        WaitFor([] { return !FinestraAjuda().isNull() && FinestraAjuda()->isVisible(); }, 3000);
        focusName = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() + u' '
                                                      + QString::fromLatin1(QApplication::focusWidget()->metaObject()->className())
                                                : QStringLiteral("-");
        if (FinestraAjuda()) {
            context = FinestraAjuda()->UltimHelpContext;
            text = FinestraAjuda()->VisorHtml->toPlainText();
            user.Picture(FinestraAjuda().data(), QStringLiteral("help"));
            FinestraAjuda()->close();
        }
        sub->close();
        main.TancarProgramaSenseCapPregunta = true;
        Leave(main);
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(context, 1400) << hint << " " << focusName.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Secciones"))) << text.left(200).toStdString();
}
