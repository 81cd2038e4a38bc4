/*
 * Runs the test executable again as a child process and exchanges text lines with it. Bodies enter
 * a table while static objects are initialised; in the child, PreparaFill looks up the one named
 * in the environment and registers it as a gtest test, so it has to be called before the tests
 * run. In the parent, both constructors build an environment and hand it to Arrenca. Llegeix adds
 * the child's output to two buffers: one keeps it whole for messages, the other is used up line by
 * line by Resposta.
 */
#include "ProcesFill.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>

namespace testsupport {

namespace {

// The body a child runs, and the values the parent passes, travel in the environment.
constexpr const char* kVarCos = "QUORVA_TEST_FILL";
const QString kPrefixValor = QStringLiteral("QUORVA_TEST_FILL_");
constexpr const char* kPrefixLinia = "FILL:";

std::map<std::string, CosFill>& Cossos()
{
    // Built on first call, because bodies are registered by static initialisers of other source
    // files, whose order against this one is not fixed.
    static std::map<std::string, CosFill> cossos;
    return cossos;
}

class TestFill : public ::testing::Test {
public:
    explicit TestFill(CosFill cos) : fCos(cos) {}
    void TestBody() override { fCos(); }

private:
    CosFill fCos;
};

}  // namespace

bool RegistraFill(const char* nom, CosFill cos)
{
    // A second body under the same name is not stored: the first stays and the answer is false.
    return Cossos().emplace(nom, cos).second;
}

void PreparaFill()
{
    const QByteArray nom = qgetenv(kVarCos);
    if (nom.isEmpty())
        return;
    const auto it = Cossos().find(nom.toStdString());
    // An unknown name still gets a test registered below, one that fails, so the parent sees a bad
    // exit code and not a run without tests.
    CosFill cos = it != Cossos().end() ? it->second : nullptr;
    ::testing::RegisterTest("Fill", nom.constData(), nullptr, nullptr, __FILE__, __LINE__, [cos, nom]() -> ::testing::Test* {
        if (!cos)
            return new TestFill([] { FAIL() << "no child body of this name"; });
        return new TestFill(cos);
    });
    GTEST_FLAG_SET(filter, "Fill." + nom.toStdString());
}

bool EsFill()
{
    return !qgetenv(kVarCos).isEmpty();
}

QString ValorFill(const QString& clau)
{
    return qEnvironmentVariable((kPrefixValor + clau).toLocal8Bit().constData());
}

void DiuAlPare(const QString& linia)
{
    // The flush matters because stdout is a pipe here: a line left in the buffer would keep the
    // parent waiting in Resposta.
    std::cout << kPrefixLinia << linia.toStdString() << std::endl;
}

QString LiniaDelPare()
{
    std::string linia;
    if (!std::getline(std::cin, linia))
        return QString();
    return QString::fromStdString(linia).trimmed();
}

ProcesFill::ProcesFill(const QString& nom, const QMap<QString, QString>& valors, const QProcessEnvironment& entorn)
{
    QProcessEnvironment env = entorn;
    env.insert(QString::fromLatin1(kVarCos), nom);
    // Key MOTOR travels as QUORVA_TEST_FILL_MOTOR. Inserted after entorn was copied, so these
    // values win over variables of the same name.
    for (auto it = valors.begin(); it != valors.end(); ++it)
        env.insert(kPrefixValor + it.key(), it.value());
    Arrenca(env, {});
}

ProcesFill::ProcesFill(TestActual, const QProcessEnvironment& entorn)
{
    // Needs a running test: outside one gtest answers null here. The child runs the same test
    // code, so entorn must hold something by which the test knows not to start a child again.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment env = entorn;
    env.remove(QString::fromLatin1(kVarCos));
    Arrenca(env, {QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromUtf8(test->test_suite_name()),
                                                              QString::fromUtf8(test->name()))});
}

void ProcesFill::Arrenca(QProcessEnvironment env, const QStringList& arguments)
{
    // The child is a run of its own: no filter, sharding or report of the parent's run.
    for (const char* v : {"GTEST_FILTER", "GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_OUTPUT", "GTEST_REPEAT"})
        env.remove(QString::fromLatin1(v));
    fProces.setProcessEnvironment(env);
    // Only stderr goes straight to the parent's own; stdout stays readable for Llegeix.
    fProces.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    fProces.start(QCoreApplication::applicationFilePath(), arguments);
}

ProcesFill::~ProcesFill()
{
    if (fProces.state() != QProcess::NotRunning)
        Mata();
}

void ProcesFill::Llegeix()
{
    const QByteArray nou = fProces.readAllStandardOutput();
    fSortida += nou;
    fPendent += nou;
}

QString ProcesFill::Resposta(int ms)
{
    const QDeadlineTimer limit(ms);
    for (;;) {
        Llegeix();
        int fi;
        // Lines without the prefix, such as gtest's own report, are dropped here. With "[ RUN
        // ]\nFILL:LLEST\nFILL:a" pending, the answer is "LLEST" and "FILL:a" stays for a later
        // call, once its line end has come.
        while ((fi = fPendent.indexOf('\n')) >= 0) {
            const QByteArray linia = fPendent.left(fi).trimmed();
            fPendent.remove(0, fi + 1);
            if (linia.startsWith(kPrefixLinia))
                return QString::fromUtf8(linia.mid(int(qstrlen(kPrefixLinia))));
        }
        // Looked at only after the pending lines, so an answer already received is returned even
        // if the child has ended since.
        if (fProces.state() == QProcess::NotRunning || limit.hasExpired())
            return QString();
        if (!fProces.waitForReadyRead(int(std::max<qint64>(1, limit.remainingTime()))) &&
            fProces.state() == QProcess::NotRunning) {
            // The wait may be what noticed the end, so the last output is fetched once more; a
            // tail without a line end is not taken as an answer.
            Llegeix();
            if (!fPendent.contains('\n'))
                return QString();
        }
    }
}

void ProcesFill::Envia(const QString& linia)
{
    fProces.write(linia.toUtf8() + '\n');
    fProces.waitForBytesWritten(5000);
}

bool ProcesFill::EsperaFi(int ms)
{
    // The state is asked first because waitForFinished answers false for a process that has
    // already ended.
    const bool fi = fProces.state() == QProcess::NotRunning || fProces.waitForFinished(ms);
    Llegeix();
    return fi;
}

void ProcesFill::Mata()
{
    fProces.kill();
    fProces.waitForFinished(30000);
    Llegeix();
}

bool EsperenLlestos(const std::vector<ProcesFill*>& parFills, QString& parError, int parMs)
{
    // The limit counts for each child in turn, so the whole wait can reach parMs times the number
    // of children.
    for (ProcesFill* f : parFills)
        if (const QString r = f->Resposta(parMs); r != QLatin1String("LLEST")) {
            parError = r;
            return false;
        }
    return true;
}

QStringList EnviaATots(const std::vector<ProcesFill*>& parFills, const QString& parLinia, int parMs)
{
    for (ProcesFill* f : parFills)
        f->Envia(parLinia);
    QStringList respostes;
    for (ProcesFill* f : parFills)
        respostes << f->Resposta(parMs);
    return respostes;
}

}  // namespace testsupport
