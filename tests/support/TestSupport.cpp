/*
 * Gives the test programs their surroundings: the checkout, outside tools, the engine root, server
 * addresses and a replaceable install root. Settings are read from environment variables, with
 * fallbacks for the folders and the server file. PrepareTestRun has to come before the tests, as
 * it exports the source folder to child processes, prepares the shared engine and adds the
 * listener that logs skipped tests.
 */
#include "TestSupport.h"

#include "Z72.Core.DataFirebirdEngine.h"
#include "Z72.Util.Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <gtest/gtest.h>

#include <unistd.h>

namespace testsupport {

QString SourceDir()
{
    const QString env = qEnvironmentVariable("QUORVA_SOURCE_DIR");
    if (!env.isEmpty())
        return env;
    // The checkout this test was built from: a test run by hand needs no variable.
    return QStringLiteral(QUORVA_SOURCE_DIR_BUILTIN);
}

QString DataFile(const QString& relative)
{
    return SourceDir() + QLatin1Char('/') + relative;
}

QString RunProgram(const QString& program, const QStringList& args, int* exitCode,
                   const QByteArray& input)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        if (exitCode)
            *exitCode = -1;
        return QString();
    }
    if (!input.isEmpty())
        p.write(input);
    // Programs that read their input to the end would otherwise keep waiting, even when there is
    // none to send.
    p.closeWriteChannel();
    p.waitForFinished(120000);
    // A crash gives -1, like a program that did not start.
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString DebianPython()
{
    return QStringLiteral("/usr/bin/python3");
}

bool HavePythonModule(const QString& module)
{
    int rc = 0;
    RunProgram(DebianPython(), {QStringLiteral("-c"), QStringLiteral("import ") + module}, &rc);
    if (rc == 0)
        return true;
    // ADD_FAILURE marks the running test as failed but does not leave the function, so the caller
    // still gets false.
    if (UnderCI())
        ADD_FAILURE() << "python module " << module.toStdString() << " is missing";
    return false;
}

namespace {

// Records skipped tests with their reasons in the file QUORVA_SKIP_LOG names.
class SkipRecorder : public ::testing::EmptyTestEventListener {
public:
    explicit SkipRecorder(QString file) : fFile(std::move(file)) {}

    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        const ::testing::TestResult* result = info.result();
        if (!result || !result->Skipped())
            return;
        QString reason;
        for (int i = 0; i < result->total_part_count(); ++i) {
            const ::testing::TestPartResult& part = result->GetTestPartResult(i);
            // The last skip message wins. simplified() turns tabs and line breaks into single
            // spaces, so the entry stays on one line with one tab between name and reason.
            if (part.skipped())
                reason = QString::fromUtf8(part.message()).simplified();
        }
        if (reason.isEmpty())
            reason = QStringLiteral("(no reason given)");
        // One write of a whole line in append mode: entries of one run write side by side.
        QFile f(fFile);
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write((QString::fromUtf8(info.test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(info.name()) +
                     QLatin1Char('\t') + reason + QLatin1Char('\n'))
                        .toUtf8());
    }

private:
    QString fFile;
};

}  // namespace

QString TestEngineRoot()
{
    const QString locks = qEnvironmentVariable("FIREBIRD_LOCK");
    // A lock folder /run/x/lock gives /run/x/firebird-engine. The fallback carries the user's
    // number, so users of one machine do not share a root.
    return locks.isEmpty() ? QDir::temp().filePath(QStringLiteral("quorva-firebird-engine-%1").arg(::getuid()))
                           : QFileInfo(locks).absolutePath() + QStringLiteral("/firebird-engine");
}

void PrepareTestRun()
{
    if (qEnvironmentVariableIsEmpty("QUORVA_SOURCE_DIR"))
        qputenv("QUORVA_SOURCE_DIR", SourceDir().toLocal8Bit());
    // The embedded engine as the program runs it: shared by the test and every program it starts,
    // through the run's lock folder.
    QString error;
    // A failure is only a warning here, so tests that do not need the engine still run.
    if (!dal::PrepareSharedEmbeddedEngine(TestEngineRoot(), QString(), &error))
        qWarning("%s", qPrintable(error));
    const QString log = qEnvironmentVariable("QUORVA_SKIP_LOG");
    // googletest owns an appended listener and deletes it, so nothing here does.
    if (!log.isEmpty())
        ::testing::UnitTest::GetInstance()->listeners().Append(new SkipRecorder(log));
}

bool UnderCI()
{
    const QString ci = qEnvironmentVariable("CI");
    // Unset, empty, "0" and "false" in upper or lower case mean no; other values, such as "1" or
    // "true", mean yes.
    return !ci.isEmpty() && ci != QLatin1String("0") && ci.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

// The old root is saved in the initialiser, before the body replaces it.
TempInstallRoot::TempInstallRoot()
    : fPrevious(InstallRoot())
{
    SetInstallRoot(fDir.path());
}

TempInstallRoot::~TempInstallRoot()
{
    // Puts back what was set at construction, so nested objects have to go in reverse order.
    SetInstallRoot(fPrevious);
}

// The variable itself comes first, then the file QUORVA_TEST_ENV names, then the one in the
// checkout.
QString TestServer(const QString& variable)
{
    const QString env = qEnvironmentVariable(variable.toUtf8().constData());
    if (!env.isEmpty())
        return env;
    QString file = qEnvironmentVariable("QUORVA_TEST_ENV");
    if (file.isEmpty())
        file = SourceDir() + QStringLiteral("/.runtime/test-servers.env");
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&f);
    QString line;
    while (in.readLineInto(&line)) {
        // The "=" is part of the match, so a longer name with the same beginning is passed over.
        // The first matching line wins: from "QUORVA_TEST_FB=a=b" the value is "a=b".
        if (line.startsWith(variable + QLatin1Char('=')))
            return line.mid(variable.size() + 1).trimmed();
    }
    return QString();
}

}  // namespace testsupport
