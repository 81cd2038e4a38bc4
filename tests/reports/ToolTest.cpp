/*
 * Runs the built quorva-expr as a separate program and compares what it prints and its exit code
 * with a table of cases. ToolPath locates the executable, and each case passes the formula first
 * and then its variables as name=value arguments.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The built quorva-expr: from the build's definition when there is one, else beside the test build.
QString ToolPath()
{
#ifdef QUORVA_EXPR_PATH
    return QStringLiteral(QUORVA_EXPR_PATH);
#else
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../../tools/quorva-expr/quorva-expr");
#endif
}

}  // namespace

// The tool end to end: variables typed by their literal form, the value or the error text, the exit code.
TEST(QuorvaExprTool, PrintsValueOrErrorWithExitCode)
{
    const QString tool = ToolPath();
    if (!QFileInfo(tool).isExecutable()) {
        // The failure is recorded without leaving the test, and the skip below then ends it. The
        // recorded failure still counts, so under CI a missing build cannot pass unnoticed.
        if (testsupport::UnderCI())
            ADD_FAILURE() << "quorva-expr not built at " << tool.toStdString();
        GTEST_SKIP() << "quorva-expr not built at " << tool.toStdString();
    }
    const struct {
        QStringList args;
        const char* output;
        int exitCode;
    } cases[] = {
        {{QStringLiteral("2 + 3 * 4")}, "14\n", 0},
        {{QStringLiteral("0.1 + 0.2")}, "0.3\n", 0},
        {{QStringLiteral("X * N"), QStringLiteral("X=2.5"), QStringLiteral("N=4")}, "10\n", 0},
        {{QStringLiteral("Iif(B, S, T)"), QStringLiteral("B=cierto"), QStringLiteral("S='Sí señor'"),
          QStringLiteral("T=no")},
         "Sí señor\n", 0},
        {{QStringLiteral("N DIV 2 = 3"), QStringLiteral("N=7")}, "True\n", 0},
        {{QStringLiteral("'a' + 1")},
         "Error in parsing \"+\" operator; It is not possible to apply the \"+\" operator to a String and an Integer.\n", 1},
        {{QStringLiteral("N DIV Z"), QStringLiteral("N=1"), QStringLiteral("Z=0")}, nullptr, 1},
        {{QStringLiteral("N"), QStringLiteral("N")}, "Error: \"N\" is not name=value\n", 1},
        {{QStringLiteral("N"), QStringLiteral("1N=3")}, nullptr, 1},
        {{}, "usage: quorva-expr \"formula\" [name=value ...]\n", 1},
    };
    for (const auto& c : cases) {
        // The start value matches no expected code, so a run that never sets it fails the
        // comparison.
        int exitCode = -2;
        const QString output = testsupport::RunProgram(tool, c.args, &exitCode);
        EXPECT_EQ(exitCode, c.exitCode) << c.args.join(QLatin1Char(' ')).toStdString();
        // A null output means that the wording is left open and only some message is required.
        if (c.output)
            EXPECT_EQ(output.toStdString(), c.output);
        else
            EXPECT_FALSE(output.trimmed().isEmpty());
    }
}
