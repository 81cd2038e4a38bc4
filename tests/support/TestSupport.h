#pragma once
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

// Helpers shared by the test executables.
namespace testsupport {

// The checkout root (for data/ and tests/data/ files).
QString SourceDir();

// A file under tests/data/ or data/ of the checkout.
QString DataFile(const QString& relative);

// Runs a program and returns its standard output; exitCode receives its exit status
// (-1 when it could not start). Used to compare our results with Debian tools.
QString RunProgram(const QString& program, const QStringList& args, int* exitCode = nullptr,
                   const QByteArray& input = QByteArray());

// Debian's own interpreter, where python3-stdnum and python3-num2words are installed.
QString DebianPython();

// Whether Debian's python3 can import the module. When it can't, a run under CI records a
// failure (a missing tool is never skipped there); elsewhere the caller skips.
bool HavePythonModule(const QString& module);

// Whether the run is under CI, where a missing server or tool is a failure, not a skip.
bool UnderCI();

// Run by each test program's main before the tests: exports QUORVA_SOURCE_DIR for the processes
// the tests start, points the embedded engine at the run's shared engine root (TestEngineRoot),
// and when QUORVA_SKIP_LOG names a file, appends a line "Suite.Test<TAB>reason" to it for every
// skipped test (./test sums them up at the end of a run).
void PrepareTestRun();
// The embedded engine's root of the run, in the program's shared mode: beside the run's lock
// folder (FIREBIRD_LOCK), or under the temporary folder when none is named.
QString TestEngineRoot();

// A temporary install root, set as the program's install root while the object lives.
class TempInstallRoot {
public:
    TempInstallRoot();
    ~TempInstallRoot();
    QString path() const { return fDir.path(); }
    QString file(const QString& name) const { return fDir.filePath(name); }

private:
    QTemporaryDir fDir;
    QString fPrevious;
};

// Address of a test server written by scripts/test-servers ("QUORVA_TEST_FB",
// "QUORVA_TEST_MYSQL"), from the environment or the env file it writes; empty when none.
QString TestServer(const QString& variable);

}  // namespace testsupport

// Short forms every test writes its texts with: U("…") and L("…") are the UTF-8 literal as a QString.
inline QString U(const char* s) { return QString::fromUtf8(s); }
inline QString L(const char* s) { return QString::fromUtf8(s); }

// A QString in a failed comparison's message is printed as its text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Lets the events already queued run (posted events, deferred deletes, a queued slot's call).
inline void Processa(int rounds = 3)
{
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents();
}
