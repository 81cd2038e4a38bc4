/*
 * Drives the server dialog through its widgets and OK button, then checks its result, the messages
 * in infos, the connection in principal and the SERVIDOR.INI of a temporary folder. A switch takes
 * a server name and login, tries them, and only on success changes principal and saves the
 * settings. Two tests need a running Firebird server: without one they are skipped, or fail under
 * CI.
 */
#include "ScriptedDialogs.h"
#include "TestSupport.h"
#include "Z72.Core.CfgServidor.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.ServerSettings.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class CfgServidor : public testsupport::ScriptedDialogsTest {
protected:
    // Replaces the whole file; it is flushed and closed when f goes out of scope. The dialog must
    // be built after this call to see these settings. A failed ASSERT_TRUE leaves only this
    // helper, and the test goes on, marked as failed.
    void writeSettings(const QByteArray& text)
    {
        QFile f(root.file("SERVIDOR.INI"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    testsupport::TempInstallRoot root;
};

// The Firebird test server's address and login, or empty when it is not running.
struct TestServer {
    // Only an empty address makes a test skip; user and password are used as they come.
    QString address, user, password;
    static TestServer Get()
    {
        return {testsupport::TestServer("QUORVA_TEST_FB"), testsupport::TestServer("QUORVA_TEST_FB_USER"),
                testsupport::TestServer("QUORVA_TEST_FB_PASSWORD")};
    }
};

}  // namespace

// The second constructor argument decides whether the login fields are visible. The user is filled
// in even while hidden, so it still follows the chosen server.
TEST_F(CfgServidor, ListsTheRunningServerThenTheNumberedOnesWithTheirLogins)
{
    writeSettings("[servidor]\nservidor=main\nusuario=ana\n"
                  "[servidor1]\nservidor=second\nmotor=firebird\nusuario=bob\n");
    tZ72DadesDeThread principal;
    principal.IPServidor = ComposaIPServidor("main", "ana", "");
    TZ72BD_cfgServidorF f(principal, false);
    ASSERT_EQ(f.ComboBoxServidor->count(), 2);
    EXPECT_EQ(f.ComboBoxServidor->itemText(0), "main");
    EXPECT_EQ(f.ComboBoxServidor->itemText(1), "second");
    EXPECT_EQ(f.EUsuari->text(), "ana");
    EXPECT_TRUE(f.EUsuari->isHidden());

    // The typed name is matched without regard to case or surrounding spaces, so " SECOND " finds
    // "second" and its user bob. An unknown name empties the user, so that one server's login is
    // not carried over to another.
    f.ComboBoxServidor->setEditText(" SECOND ");
    EXPECT_EQ(f.EUsuari->text(), "bob");
    f.ComboBoxServidor->setEditText("elsewhere");
    EXPECT_EQ(f.EUsuari->text(), "");

    TZ72BD_cfgServidorF conUsuaris(principal, true);
    EXPECT_FALSE(conUsuaris.EUsuari->isHidden());
}

TEST_F(CfgServidor, OkOnTheRunningConnectedServerClosesWithoutATest)
{
    tZ72DadesDeThread principal;  // embedded: empty server name
    // The database must be open beforehand: the shortcut under test is for a server that is both
    // the running one and connected.
    ASSERT_TRUE(principal.ObraBDComu());
    ASSERT_TRUE(principal.ConnexioComu().Connected());
    TZ72BD_cfgServidorF f(principal, false);
    bool switched = false;
    // The assignment records the call and also returns true, so an unwanted switch would show in
    // the flag and not as a failed attempt.
    f.OnAplicaServidor = [&](tZ72Engine, const QString&) { return switched = true; };
    f.BotoINTClick();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_FALSE(switched);
    EXPECT_TRUE(infos.isEmpty());
}

TEST_F(CfgServidor, UnreachableServerKeepsTheProgramWhereItWasAndSaysSo)
{
    tZ72DadesDeThread principal;
    principal.IPServidor = ComposaIPServidor("", "", "");
    TZ72BD_cfgServidorF f(principal, false);
    f.ComboBoxServidor->setEditText("127.0.0.1/1");  // nothing listens there
    // With no user the server is not tried at all (there is no built-in login): it is told as a
    // login the server does not take, so that the user gives one.
    f.BotoINTClick();
    EXPECT_NE(f.result(), QDialog::Accepted);
    ASSERT_EQ(infos.size(), 1);
    // Text 602 is the message for a refused login and 604, further down, the one for an
    // unreachable server; both take the address as argument.
    EXPECT_EQ(infos[0], DonaTextIdioma(602).arg("127.0.0.1/1"));
    // With a user and password it is tried, and found unreachable.
    infos.clear();
    f.EUsuari->setText(QStringLiteral("usuario"));
    f.EClau->setText(QStringLiteral("clave"));
    f.BotoINTClick();
    EXPECT_NE(f.result(), QDialog::Accepted);
    ASSERT_EQ(infos.size(), 1);
    EXPECT_EQ(infos[0], DonaTextIdioma(604).arg("127.0.0.1/1"));
    // A failed attempt must leave both things alone: the address in use and the settings file,
    // which did not exist and must not be created.
    EXPECT_EQ(principal.IPServidor, ComposaIPServidor("", "", ""));
    EXPECT_FALSE(QFile::exists(root.file("SERVIDOR.INI")));
}

TEST_F(CfgServidor, SwitchesToAServerThatAnswersAndSavesTheSettings)
{
    const TestServer server = TestServer::Get();
    if (server.address.isEmpty()) {
        if (testsupport::UnderCI())
            FAIL() << "QUORVA_TEST_FB is not set";
        GTEST_SKIP() << "no Firebird test server";
    }
    writeSettings("[servidor]\nservidor=\n[servidor1]\nservidor=spare\nmotor=firebird\n");
    tZ72DadesDeThread principal;
    TZ72BD_cfgServidorF f(principal, true);
    f.ComboBoxServidor->setEditText(server.address);

    // A wrong password is told apart and shows the login fields.
    f.EUsuari->setText(server.user);
    // One extra letter makes the password wrong whatever the real one is.
    f.EClau->setText(server.password + "x");
    f.BotoINTClick();
    ASSERT_EQ(infos.size(), 1);
    EXPECT_EQ(infos[0], DonaTextIdioma(602).arg(server.address));
    EXPECT_NE(f.result(), QDialog::Accepted);

    f.EClau->setText(server.password);
    f.BotoINTClick();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // Still the single message from the refused attempt: a successful switch shows none.
    EXPECT_EQ(infos.size(), 1);
    EXPECT_TRUE(principal.ConnexioComu().Connected());
    EXPECT_EQ(principal.IPServidor, ComposaIPServidor(server.address, server.user, server.password));

    const tZ72ConfiguracioServidor saved = LlegeixConfiguracioServidor({}, true, true);
    EXPECT_EQ(saved.Servidor, server.address);
    EXPECT_EQ(saved.Engine, te_FireBird);
    EXPECT_EQ(saved.Clau, server.password);
    // Saving rewrites the main server but must keep the other entries. The earlier main one, with
    // its empty name, does not join them.
    ASSERT_EQ(saved.Altres.size(), 1);
    EXPECT_EQ(saved.Altres[0].Servidor, "spare");
    principal.TancaBDComu();
}

TEST_F(CfgServidor, SettingsThatCannotBeSavedAreToldAfterTheSwitch)
{
    const TestServer server = TestServer::Get();
    if (server.address.isEmpty()) {
        if (testsupport::UnderCI())
            FAIL() << "QUORVA_TEST_FB is not set";
        GTEST_SKIP() << "no Firebird test server";
    }
    // A folder where the settings file should be: no write can replace it.
    ASSERT_TRUE(QDir(root.path()).mkpath("SERVIDOR.INI/dins"));
    tZ72DadesDeThread principal;
    TZ72BD_cfgServidorF f(principal, true);
    f.ComboBoxServidor->setEditText(server.address);
    f.EUsuari->setText(server.user);
    f.EClau->setText(server.password);
    f.BotoINTClick();
    // The switch stands even though saving failed: the dialog closes as accepted and the
    // connection stays open. The one message has to name both the file and the server.
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_TRUE(principal.ConnexioComu().Connected());
    ASSERT_EQ(infos.size(), 1);
    EXPECT_TRUE(infos[0].contains("SERVIDOR.INI")) << infos[0].toStdString();
    EXPECT_TRUE(infos[0].contains(server.address)) << infos[0].toStdString();
    principal.TancaBDComu();
}
