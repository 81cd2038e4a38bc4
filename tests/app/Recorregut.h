#pragma once
#include "TestSupport.h"
#include "UsuariProva.h"

#include <QAction>
#include <QPointer>
#include <QVariantMap>

class QWidget;
class TZ72LLISTF;
class tZ72LISRDef;

#include <gtest/gtest.h>

namespace journey {

// The password of user X on the seeded installation every journey starts from.
inline const QString kClau = QStringLiteral("secreto1");

// Collects the program's warnings and errors (qWarning, qCritical) while the tests run.
void InstallLogCapture();
QStringList TakeLog();

// A journey: an install root of its own (embedded Firebird), on which the program starts as the
// executable starts it, driven by a scripted user.
class Journey : public ::testing::Test {
public:
    Journey();
    ~Journey() override;
    // The journey that runs now; null outside one.
    static Journey* Current();
    // Copies the installation a first start leaves (user X with the template's password, company
    // 1 of this year) into the install root before the journey's first start; false, with nothing
    // copied, when the root is not empty or the template could not be made.
    bool SeedInstallRoot();
    // The root holds the seeded installation: the program starts on it as on any later start, and
    // does not open the company's initial data by itself as a first start does.
    bool Seeded() const { return seeded; }

protected:
    // Starts the program with the install root and extra arguments, runs it until it ends
    // (the user's script closes it, or the watchdog after limitMs); its exit code.
    int Start(ScriptedUser& user, const QStringList& extra = {}, int limitMs = 240000);
    // The folder for the pictures of this start of the journey.
    QString Pictures();
    // The event log's lines that report an error.
    QStringList EventLogErrors() const;
    // Fails the test with what the user met that no journey may show.
    void ExpectClean(const ScriptedUser& user, const QStringList& allowedMessages = {});

    testsupport::TempInstallRoot root;
    int starts = 0;
    bool watchdog = false;
    bool seeded = false;  // the root holds the seeded installation
};

// The main window's menu items whose triggers a journey can follow: enabled, not a submenu,
// not a separator, in menu order, with their path ("Ficheros > Códigos postales").
struct MenuItem {
    QPointer<QAction> action;  // items of the windows menu come and go
    QString path;
};
QList<MenuItem> EnabledMenuItems(TZ72MainF& main);

// The text of the first screen-size of this run ("1366x768").
QString ScreenName();

// The password of user X in the installation journeys start on.
extern const QString kSeedPassword;

// The start of a journey that is not about the first start: on an install root seeded with the
// installation a first start leaves (see MakeSeedTemplate), the login of user X with that
// password; where the root cannot be seeded (a journey that already started, another password),
// the two questions of the first start as AnswerFreshFirstStart answers them.
void AnswerFirstStart(ScriptedUser& user, const QString& password);

// The window of the installation's first archive key (the first backup without a password): the
// key read as the supervisor writes it down (into shown, when given) and confirmed by typing its
// last eight characters.
void ConfirmNewArchiveKey(ScriptedUser& user, QString* shown = nullptr);

// The two questions of a fresh install's first start: the administrator's new password, typed
// twice, and the company to open (number 1).
void AnswerFreshFirstStart(ScriptedUser& user, const QString& password);

// The installation a first start on an empty install root leaves, made once per build, screen
// size and day under the build's template folder (by ctest's setup entry, or by the test program
// before its tests when it is missing), and shared by every journey that seeds its root with it;
// its folder, or empty with the reason when it could not be made. Made under a lock file, so that
// programs started side by side make it once.
QString MakeSeedTemplate(QString* error = nullptr);

// Focuses a report window's run button as the user does and lets the report definition shown
// (none when null) refresh the buttons for it.
void FocusRunButton(QWidget* button, tZ72LISRDef* def);
// The report of that row of a report group's fixed reports printed to a PDF file through the
// export dialog; true once the file exists.
bool PrintFixedReportToPdf(ScriptedUser& user, TZ72LLISTF* f, int row, const QString& pdf);

// Archive names carry the second they were made in: waits until the clock is past the second in
// which the newest file of the folder was last written, so that the next archive made there gets a
// name of its own (at once when the folder holds no file, or its newest is older). False when the
// clock did not get there.
bool WaitForTheNextSecondAfterNewestFile(const QString& folder);

// A statement on the open company's connection of the running program, committed; a failure
// fails the test, naming the statement.
bool Executa(const QString& sql, const QVariantMap& p = {});

// The open company's own tax id and address, as the owner types them in the initial data (an
// invoice is refused without them); the seeded installation has them already.
bool IdentitatFiscalEmpresa();

}  // namespace journey
