#include "Recorregut.h"

#include "Z72.Finestres.Main.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

using namespace journey;

// SIGTERM while a window of the start-up waits for its user (a system shutdown, a service
// manager, a kiosk restart): the window closes as its Cancel would, no other window opens, and
// the program ends the usual way with status 0; the next start finds the install root sound.

namespace {

// A program that ignores the signal never ends: the journeys' limit for one start after it.
constexpr int kLimitSenyal = 30000;
// What "within a few seconds" means here; not a speed figure.
constexpr qint64 kMsFinal = 10000;

void ScriptPassword(ScriptedUser& user)
{
    user.Expect(QStringLiteral("Z72ClauNovaF"), [](QWidget* w) {
        ScriptedUser::Type(w, QStringLiteral("EClau"), kClau);
        ScriptedUser::Type(w, QStringLiteral("ERepeticio"), kClau);
        ScriptedUser::Click(w, QStringLiteral("Aceptar"));
    });
}

void ScriptCompany(ScriptedUser& user)
{
    user.Expect(QStringLiteral("Z72EMPLF"), [](QWidget* w) {
        ScriptedUser::Type(w, QStringLiteral("EditNumEmpresa"), QStringLiteral("1"));
        ScriptedUser::Click(w, QStringLiteral("BotoINT"));
    });
}

void ScriptLogin(ScriptedUser& user)
{
    user.Expect(QStringLiteral("Z72IDUSF"), [](QWidget* w) {
        ScriptedUser::Type(w, QStringLiteral("ECodigo"), QStringLiteral("X"));
        ScriptedUser::Type(w, QStringLiteral("EClave"), kClau);
        ScriptedUser::Click(w, QStringLiteral("BotoAceptar"));
    });
}

// At this window the user does nothing: the process gets SIGTERM, as from outside.
void ScriptSignal(ScriptedUser& user, const QString& window, QElapsedTimer& sent)
{
    user.Expect(window, [&sent](QWidget*) {
        sent.start();
        ::kill(::getpid(), SIGTERM);
    });
}

// The start got in with its user to the main window, which the user leaves.
void ScriptLeave(ScriptedUser& user, bool& reached)
{
    user.AtMainWindow([&reached](TZ72MainF& main) {
        reached = true;
        main.close();
    });
}

// The program's CPU time so far (user and system, clock ticks); -1 when it is gone.
long long CpuTicks(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // The fields after the program's name, which is in parentheses: utime and stime are the
    // 12th and 13th of them.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return fields.at(11).toLongLong() + fields.at(12).toLongLong();
}

// Waits until the program sits waiting for its user: running, and idle for a second on end.
bool WaitsForItsUser(QProcess& p, int ms = 120000)
{
    QElapsedTimer t;
    t.start();
    long long before = CpuTicks(p.processId());
    int idle = 0;
    while (t.elapsed() < ms && p.state() == QProcess::Running) {
        QThread::msleep(250);
        const long long now = CpuTicks(p.processId());
        if (now < 0)
            return false;
        idle = now - before <= 1 ? idle + 1 : 0;
        before = now;
        if (idle >= 4 && t.elapsed() > 2000)
            return true;
    }
    return false;
}

}  // namespace

TEST_F(Journey, SigtermAtTheFirstPasswordOrTheLoginEndsTheProgramCleanly)
{
    {
        // The first start, at the password of the first user.
        ScriptedUser user(Pictures());
        QElapsedTimer sent;
        ScriptSignal(user, QStringLiteral("Z72ClauNovaF"), sent);
        EXPECT_EQ(Start(user, {}, kLimitSenyal), 0);
        ASSERT_TRUE(sent.isValid()) << "the password window never showed";
        EXPECT_LT(sent.elapsed(), kMsFinal);
        ExpectClean(user);
    }
    {
        // Sound: the same first start again, this time through to the program.
        ScriptedUser user(Pictures());
        ScriptPassword(user);
        ScriptCompany(user);
        bool reached = false;
        ScriptLeave(user, reached);
        EXPECT_EQ(Start(user), 0);
        EXPECT_TRUE(reached);
        ExpectClean(user);
    }
    {
        // At the login window.
        ScriptedUser user(Pictures());
        QElapsedTimer sent;
        ScriptSignal(user, QStringLiteral("Z72IDUSF"), sent);
        EXPECT_EQ(Start(user, {}, kLimitSenyal), 0);
        ASSERT_TRUE(sent.isValid()) << "the login window never showed";
        EXPECT_LT(sent.elapsed(), kMsFinal);
        ExpectClean(user);
    }
    {
        ScriptedUser user(Pictures());
        ScriptLogin(user);
        bool reached = false;
        ScriptLeave(user, reached);
        EXPECT_EQ(Start(user), 0);
        EXPECT_TRUE(reached);
        ExpectClean(user);
    }
}

// The first company's window, which the first start opens over the main window: cancelled, and
// the program closes; no company was made, so the next start offers it again.
TEST_F(Journey, SigtermAtTheFirstCompanyWindowEndsTheProgramCleanly)
{
    {
        ScriptedUser user(Pictures());
        ScriptPassword(user);
        QElapsedTimer sent;
        ScriptSignal(user, QStringLiteral("Z72EMPLF"), sent);
        EXPECT_EQ(Start(user, {}, kLimitSenyal), 0);
        ASSERT_TRUE(sent.isValid()) << "the company window never showed";
        EXPECT_LT(sent.elapsed(), kMsFinal);
        ExpectClean(user);
    }
    {
        ScriptedUser user(Pictures());
        ScriptLogin(user);
        ScriptCompany(user);
        bool reached = false;
        ScriptLeave(user, reached);
        EXPECT_EQ(Start(user), 0);
        EXPECT_TRUE(reached);
        ExpectClean(user);
    }
}

// The executable itself, a process of its own on the offscreen platform: sent SIGTERM while it
// waits at the first password and then at the login, it is gone within seconds with status 0,
// and each time the next start goes through.
TEST_F(Journey, TheExecutableEndsWithStatusZeroOnSigtermAtItsStartUpWindows)
{
    const auto senyala = [this](const char* what) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral(QUORVA_EXECUTABLE), {QStringLiteral("--home"), root.path()});
        ASSERT_TRUE(p.waitForStarted()) << what;
        ASSERT_TRUE(WaitsForItsUser(p)) << what << ": the program did not settle at its window";
        QElapsedTimer sent;
        sent.start();
        ASSERT_EQ(::kill(pid_t(p.processId()), SIGTERM), 0);
        const bool ended = p.waitForFinished(int(kMsFinal));
        EXPECT_TRUE(ended) << what << ": still running " << kMsFinal << " ms after SIGTERM";
        if (!ended) {
            p.kill();
            p.waitForFinished();
            return;
        }
        EXPECT_LT(sent.elapsed(), kMsFinal) << what;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << what;
        EXPECT_EQ(p.exitCode(), 0) << what;
    };

    senyala("first password");
    {
        ScriptedUser user(Pictures());
        ScriptPassword(user);
        ScriptCompany(user);
        bool reached = false;
        ScriptLeave(user, reached);
        EXPECT_EQ(Start(user), 0);
        EXPECT_TRUE(reached);
        ExpectClean(user);
    }
    senyala("login");
    {
        ScriptedUser user(Pictures());
        ScriptLogin(user);
        bool reached = false;
        ScriptLeave(user, reached);
        EXPECT_EQ(Start(user), 0);
        EXPECT_TRUE(reached);
        ExpectClean(user);
    }
}
