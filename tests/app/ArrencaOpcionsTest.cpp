// The command line answered before any window or file: --version, --help, and an unknown long option,
// which gets the usage and an error code instead of a started program and a new install root.
#include "Quorva.Arrenca.h"
#include "Quorva.MotorIcu.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// The signing tool the program ships is found from wherever the program runs, and answers.
TEST(ArrencaOpcions, TheShippedSigningToolIsFoundAndAnswers)
{
    const QString eina = EinaSignaturaPrograma();
    ASSERT_TRUE(QFileInfo(eina).isExecutable()) << eina.toStdString();
    QTemporaryDir arrel;
    QProcess p;
    QProcessEnvironment entorn = QProcessEnvironment::systemEnvironment();
    entorn.insert(QStringLiteral("TOVRANE_HOME"), arrel.path());
    p.setProcessEnvironment(entorn);
    p.start(eina, {QStringLiteral("listaliases"), QStringLiteral("-store"), QStringLiteral("windows"), QStringLiteral("-xml")});
    ASSERT_TRUE(p.waitForFinished(30'000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardOutput().contains("<afirma><result>ok</result><response/></afirma>"));
}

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

// The program's own usage, as a user reads it: every switch the README names is in it, the
// point of sale's preview switch among them, and nothing else is started.
TEST(ArrencaOpcions, HelpListsTheSwitchesTheReadmeNames)
{
    QTemporaryDir arrel;
    QProcess p;
    QProcessEnvironment entorn = QProcessEnvironment::systemEnvironment();
    entorn.insert(QStringLiteral("TOVRANE_HOME"), arrel.path());
    p.setProcessEnvironment(entorn);
    p.start(QStringLiteral(QUORVA_EXECUTABLE), {QStringLiteral("--help")});
    ASSERT_TRUE(p.waitForFinished(30'000));
    EXPECT_EQ(p.exitCode(), 0);
    const QString ajuda = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* opcio : {"--home", "/PSW=", "/PSW_FICHERO:", "/SERVIDOR=", "/MONO", "/COPIA:", "/TPVPREVIEW"})
        EXPECT_TRUE(ajuda.contains(QLatin1String(opcio))) << opcio;
    EXPECT_TRUE(QDir(arrel.path()).isEmpty());
}

// The embedded engine's tries at ICU libraries: only bare ICU names of another version than the
// process's are refused; the process's own, other libraries, paths and an unknown ICU pass.
TEST(ArrencaOpcions, TheEngineIsRefusedOnlyIcuNamesOfAnotherVersion)
{
    const struct {
        const char* nom;
        const char* versio;
        bool rebutjat;
    } casos[] = {
        {"libicuuc.so.5", "72", true},
        {"libicuuc.so.5_2", "72", true},
        {"libicuuc.so.419", "72", true},
        {"libicui18n.so.7_2", "72", true},
        {"libicudata.so.63", "72", true},
        {"libicuuc.so.72", "72", false},
        {"libicui18n.so.72", "72", false},
        {"libicuuc.so.72", "72.1", true},
        {"libicuuc.so.72.1", "72.1", false},
        // Unversioned names, other libraries and names with a folder go to the loader as they are.
        {"libicuuc.so", "72", false},
        {"libicuuc.so.", "72", false},
        {"/usr/lib/x86_64-linux-gnu/libicuuc.so.5", "72", false},
        {"libfbintl.so", "72", false},
        {"libicutu.so.5", "72", false},
        // No ICU in the process: nothing is refused.
        {"libicuuc.so.5", "", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nom) + " / " + c.versio);
        EXPECT_EQ(EsAltraVersioIcu(c.nom, c.versio), c.rebutjat);
    }
}

// The program runs on Qt's ICU: its version is found among the loaded libraries, and the name it
// gives is one the loader opens.
TEST(ArrencaOpcions, TheProcesssIcuVersionNamesALibraryTheLoaderOpens)
{
    const std::string versio = VersioIcuDelProces();
    ASSERT_FALSE(versio.empty());
    for (const char* prefix : {"libicuuc.so.", "libicui18n.so."}) {
        void* h = dlopen((prefix + versio).c_str(), RTLD_LAZY | RTLD_NOLOAD);
        EXPECT_NE(h, nullptr) << prefix << versio;
        if (h)
            dlclose(h);
    }
}

}  // namespace
