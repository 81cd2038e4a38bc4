#include "TestSupport.h"

#include <QTcpSocket>
#include <gtest/gtest.h>

// The database servers that scripts/test-servers starts must answer on loopback; under CI a
// missing server fails the run instead of skipping the database tests.
TEST(TestServers, AnswerOnLoopback)
{
    struct Server { const char* var; QChar sep; } servers[] = {
        {"QUORVA_TEST_FB", QLatin1Char('/')},
        {"QUORVA_TEST_MYSQL", QLatin1Char(':')},
    };
    for (const Server& s : servers) {
        const QString addr = testsupport::TestServer(QString::fromLatin1(s.var));
        if (addr.isEmpty()) {
            if (testsupport::UnderCI())
                ADD_FAILURE() << s.var << " is not set: the test servers did not start";
            else
                GTEST_SKIP() << s.var << " not set: run scripts/test-servers start";
            continue;
        }
        const QString host = addr.section(s.sep, 0, 0);
        const quint16 port = quint16(addr.section(s.sep, 1, 1).toUInt());
        EXPECT_EQ(host, "127.0.0.1") << s.var;
        QTcpSocket sock;
        sock.connectToHost(host, port);
        EXPECT_TRUE(sock.waitForConnected(5000)) << s.var << " " << addr.toStdString();
    }
}
