#include "Z72.Core.SenyalsTancament.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

#include <csignal>

// The close a signal asks, run from the event loop; held back while work that must not be cut
// in two is under way. The signals are real ones, sent to this process: the handler is ours
// while the object lives.

namespace {

// Runs the event loop for ms milliseconds, or until cond holds.
bool Espera(const std::function<bool()>& cond, int ms)
{
    QDeadlineTimer limit(ms);
    while (!cond() && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return cond();
}

}  // namespace

TEST(SenyalsTancament, TheCloseRunsFromTheEventLoopAndIsKnownToTheProgram)
{
    EXPECT_FALSE(tZ72SenyalsTancament::TancamentDemanat());
    int rebut = 0;
    {
        tZ72SenyalsTancament senyals([&rebut](int senyal) { rebut = senyal; });
        EXPECT_FALSE(tZ72SenyalsTancament::TancamentDemanat());
        ASSERT_EQ(std::raise(SIGHUP), 0);
        EXPECT_TRUE(tZ72SenyalsTancament::TancamentDemanat());
        EXPECT_EQ(rebut, 0) << "the close runs from the event loop, never inside the handler";
        EXPECT_TRUE(Espera([&rebut] { return rebut != 0; }, 5000));
        EXPECT_EQ(rebut, SIGHUP);
    }
    // Gone with its object; a new one starts afresh.
    EXPECT_FALSE(tZ72SenyalsTancament::TancamentDemanat());
    tZ72SenyalsTancament senyals([](int) {});
    EXPECT_FALSE(tZ72SenyalsTancament::TancamentDemanat());
}

// A company being created, say, with the event loop running under it (a progress window):
// the close waits for the outermost piece of work to end, then runs from the loop.
TEST(SenyalsTancament, ASignalDuringHeldWorkClosesOnceTheWorkHasEnded)
{
    int rebut = 0;
    int vegades = 0;
    tZ72SenyalsTancament senyals([&](int senyal) {
        rebut = senyal;
        ++vegades;
    });
    {
        const tZ72TancamentAjornat feina;
        {
            const tZ72TancamentAjornat part;
            ASSERT_EQ(std::raise(SIGTERM), 0);
            Espera([] { return false; }, 300);
            EXPECT_EQ(rebut, 0) << "the close ran in the middle of the work";
        }
        Espera([] { return false; }, 300);
        EXPECT_EQ(rebut, 0) << "the close ran before the outer work ended";
        EXPECT_TRUE(tZ72SenyalsTancament::TancamentDemanat());
    }
    EXPECT_EQ(rebut, 0) << "the close ran inside the end of the work";
    EXPECT_TRUE(Espera([&rebut] { return rebut != 0; }, 5000));
    EXPECT_EQ(rebut, SIGTERM);
    Espera([] { return false; }, 200);
    EXPECT_EQ(vegades, 1);

    // Work with no signal under way ends with no close.
    rebut = 0;
    { const tZ72TancamentAjornat feina; }
    Espera([] { return false; }, 200);
    EXPECT_EQ(rebut, 0);
}
