// The main window's pending-mail timer, with its own clock instead of waiting: what the mail
// queue hands back for later arms the timer for the earliest send time, at most a day less a
// second ahead; a tick hands over again and re-arms for what is still to come.
#include "MainFSuport.h"

#include <QElapsedTimer>
#include <QTimer>

using mainftest::MainF;

namespace {

const QDateTime kAra(QDate(2026, 12, 16), QTime(8, 0, 0));

TEST(MainFCorreu, IntervalOfTheTimerPerSendTime)
{
    struct Cas {
        const char* diaHora;
        qint64 ms;
    };
    const Cas casos[] = {
        {"", 100},                                   // no time: at once
        {"20261216080000", 100},                     // due now
        {"20261215230000", 100},                     // passed while the program was closed
        {"20261216093000", 90LL * 60 * 1000},        // in 90 minutes
        {"20261216080000", 100},
        {"20261216080001", 1000},
        {"20261217075959", 86399000},                // a second short of a day
        {"20261217080000", 86399000},                // a whole day: 23:59:59
        {"20261219080000", 86399000},                // three days: 23:59:59, and again on the tick
        {"20261316090000", -1},                      // month 13
        {"20260230090000", -1},                      // 30 February
        {"20261216250000", -1},                      // hour 25
        {"2026121609", -1},                          // too short
        {"2026121609000x", -1},                      // not a number
    };
    for (const Cas& c : casos)
        EXPECT_EQ(TZ72MainF::IntervalTimerCorrespondencia(QString::fromLatin1(c.diaHora), kAra), c.ms) << c.diaHora;
}

TEST_F(MainF, PendingMailTimerWaitsForTheEarliestAndReArmsOnTheTick)
{
    auto* f = CreaFinestra();
    QDateTime ara = kAra;
    f->RellotgeCorreu = [&ara] { return ara; };
    // What the mail queue would give back for later, in the queue's order; every reading counted.
    QStringList perMesTard;
    QList<QDateTime> lectures;
    f->LliuraCorreuPendent = [&](const QDateTime& moment) {
        lectures << moment;
        return perMesTard;
    };

    // Nothing for later: no timer.
    f->TestCorrespondenciaPendent();
    EXPECT_EQ(f->TimerCorrespondencia(), nullptr);
    EXPECT_EQ(f->UltimaPeticioTimerCorrespondencia(), QStringLiteral("9999"));

    // Ten o'clock read before nine: nine decides.
    perMesTard = {QStringLiteral("20261216100000"), QStringLiteral("20261216090000")};
    f->TestCorrespondenciaPendent();
    ASSERT_NE(f->TimerCorrespondencia(), nullptr);
    EXPECT_TRUE(f->TimerCorrespondencia()->isActive());
    EXPECT_EQ(f->TimerCorrespondencia()->interval(), 3600 * 1000);
    EXPECT_EQ(f->UltimaPeticioTimerCorrespondencia(), QStringLiteral("20261216090000"));
    // A later row read afterwards leaves the timer alone; an earlier one takes it.
    f->AvisCorrepondenciaPendent(QStringLiteral("20261216113000"));
    EXPECT_EQ(f->TimerCorrespondencia()->interval(), 3600 * 1000);
    f->AvisCorrepondenciaPendent(QStringLiteral("20261216083000"));
    EXPECT_EQ(f->TimerCorrespondencia()->interval(), 30 * 60 * 1000);
    EXPECT_EQ(f->UltimaPeticioTimerCorrespondencia(), QStringLiteral("20261216083000"));
    // A time that is no date arms nothing and changes nothing.
    f->AvisCorrepondenciaPendent(QStringLiteral("20261316000000"));
    f->AvisCorrepondenciaPendent(QStringLiteral("20261216080000x"));
    EXPECT_EQ(f->UltimaPeticioTimerCorrespondencia(), QStringLiteral("20261216083000"));
    EXPECT_EQ(f->TimerCorrespondencia()->interval(), 30 * 60 * 1000);

    // Three days ahead only: 23:59:59, then the tick reads the queue again and re-arms.
    perMesTard = {QStringLiteral("20261219080000")};
    f->TimerCorrespondenciaTimer();
    EXPECT_EQ(f->UltimaPeticioTimerCorrespondencia(), QStringLiteral("20261219080000"));
    EXPECT_EQ(f->TimerCorrespondencia()->interval(), 86399000);
    ara = ara.addMSecs(86399000);
    lectures.clear();
    f->TimerCorrespondenciaTimer();
    ASSERT_EQ(lectures.size(), 1);
    EXPECT_EQ(lectures.first(), ara);
    EXPECT_TRUE(f->TimerCorrespondencia()->isActive());
    EXPECT_EQ(f->TimerCorrespondencia()->interval(), 86399000);

    // The message 0x47B of the login and every company change reads the queue.
    lectures.clear();
    glob->EnviaMissatgePrincipal(WM_BuscaCorreuPendent);
    EXPECT_EQ(lectures.size(), 1);

    // A tick with nothing left for later stops the timer and forgets the time.
    perMesTard.clear();
    f->TimerCorrespondenciaTimer();
    EXPECT_FALSE(f->TimerCorrespondencia()->isActive());
    EXPECT_EQ(f->UltimaPeticioTimerCorrespondencia(), QStringLiteral("9999"));
}

TEST_F(MainF, PendingMailTimerFiresAndHandsOver)
{
    // The real timer, a short way ahead: its tick reads the queue again.
    auto* f = CreaFinestra();
    int lectures = 0;
    QStringList perMesTard{QDateTime::currentDateTime().addSecs(1).toString(QStringLiteral("yyyyMMddHHmmss"))};
    f->LliuraCorreuPendent = [&](const QDateTime&) {
        ++lectures;
        const QStringList r = perMesTard;
        perMesTard.clear();
        return r;
    };
    f->TestCorrespondenciaPendent();
    ASSERT_NE(f->TimerCorrespondencia(), nullptr);
    QElapsedTimer t;
    t.start();
    while (lectures < 2 && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(lectures, 2);
    EXPECT_FALSE(f->TimerCorrespondencia()->isActive());
}

}  // namespace
