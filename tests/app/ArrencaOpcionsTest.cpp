// The command line answered before any window or file: --version, --help, and an unknown long option,
// which gets the usage and an error code instead of a started program and a new install root.
#include "Quorva.Arrenca.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(ArrencaOpcions, UnknownLongOptionsGetTheUsageInsteadOfAStart)
{
    const struct {
        QStringList args;
        bool resposta;
        int codi;
    } casos[] = {
        {{QStringLiteral("--bogus-option")}, true, 2},
        {{QStringLiteral("--home"), QStringLiteral("/tmp/x"), QStringLiteral("--nope")}, true, 2},
        {{QStringLiteral("--help")}, true, 0},
        {{QStringLiteral("--version")}, true, 0},
        {{QStringLiteral("--home"), QStringLiteral("/tmp/x")}, false, 0},
        {{QStringLiteral("--home=/tmp/x"), QStringLiteral("SUPERVISOR"), QStringLiteral("/PSW=x")}, false, 0},
        // A folder after --home is not an option, whatever its name.
        {{QStringLiteral("--home"), QStringLiteral("--raro")}, false, 0},
        {{QStringLiteral("/MONO"), QStringLiteral("-sservidor")}, false, 0},
        {{}, false, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        int codi = -1;
        EXPECT_EQ(RespostaSenseFinestres(c.args, codi), c.resposta);
        if (c.resposta) {
            EXPECT_EQ(codi, c.codi);
        }
    }
}

}  // namespace
