#pragma once
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <vector>

// A second program in a test: the test executable run again as a child process that runs one
// registered body (another workstation on the same company, a program on another display, a
// program that crashes). A body is no test of its own: it is registered only in the child, so a
// normal run neither lists nor skips it. Parent and child talk in lines: the child says
// "FILL:<text>" on stdout and reads the parent's lines on stdin; its exit code is 0 when its
// assertions held.
namespace testsupport {

using CosFill = void (*)();

// Registers a body under a name unique in the executable (done by QUORVA_FILL).
bool RegistraFill(const char* nom, CosFill cos);

// Called by the test main after InitGoogleTest: in a child, makes its body the one test to run.
void PreparaFill();
// True in a child run (a program with a main of its own runs the body through gtest then).
bool EsFill();

// ---- In the child ----
// A value the parent passed (empty when none).
QString ValorFill(const QString& clau);
// Tells the parent a line (flushed at once).
void DiuAlPare(const QString& linia);
// The parent's next line; empty when the parent closed stdin.
QString LiniaDelPare();

// ---- In the parent ----
class ProcesFill {
public:
    // Starts body nom with the values given (ValorFill in the child) and any extra environment.
    explicit ProcesFill(const QString& nom, const QMap<QString, QString>& valors = {},
                        const QProcessEnvironment& entorn = QProcessEnvironment::systemEnvironment());
    // Runs the test now running again, alone, in a child process with this environment (a window
    // test on a real display); it passes when the child's exit code is 0.
    struct TestActual {};
    ProcesFill(TestActual, const QProcessEnvironment& entorn);
    // Kills the child if it still runs.
    ~ProcesFill();
    ProcesFill(const ProcesFill&) = delete;
    ProcesFill& operator=(const ProcesFill&) = delete;

    // The child's next "FILL:" line, waiting up to ms; empty when it ended first or time ran out.
    QString Resposta(int ms = 120000);
    void Envia(const QString& linia);
    // Waits up to ms for the child to have started (a kill then finds it running).
    [[nodiscard]] bool EsperaInici(int ms = 30000) { return fProces.waitForStarted(ms); }
    // Waits up to ms for the child to end.
    [[nodiscard]] bool EsperaFi(int ms = 120000);
    // Kill -9, then waits for the end.
    void Mata();
    qint64 Pid() const { return fProces.processId(); }
    int Codi() const { return fProces.exitCode(); }
    QProcess::ExitStatus Estat() const { return fProces.exitStatus(); }
    // Everything the child wrote on stdout so far (for failure messages).
    QString Sortida() const { return QString::fromUtf8(fSortida); }

private:
    void Arrenca(QProcessEnvironment env, const QStringList& arguments);
    void Llegeix();
    QProcess fProces;
    QByteArray fSortida, fPendent;
};

// ---- Several children working at once (terminals of one company, say) ----
// Waits up to parMs for each child's next line and true when every one said "LLEST" (its set-up
// done); else false with the first other answer in parError (empty: the child ended or was silent).
bool EsperenLlestos(const std::vector<ProcesFill*>& parFills, QString& parError, int parMs = 90000);
// Sends parLinia to every child before reading any answer, so they start together; then each one's
// next line, in the children's order (empty for one that ended or stayed silent for parMs).
QStringList EnviaATots(const std::vector<ProcesFill*>& parFills, const QString& parLinia, int parMs = 90000);

}  // namespace testsupport

// Defines and registers a child body: QUORVA_FILL(Nom) { ...assertions... }
#define QUORVA_FILL(Nom)                                                                 \
    static void QuorvaFill_##Nom();                                                      \
    [[maybe_unused]] static const bool QuorvaFillRegistrat_##Nom =                       \
        ::testsupport::RegistraFill(#Nom, &QuorvaFill_##Nom);                            \
    static void QuorvaFill_##Nom()
