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

// Collects the program's warnings and errors (qWarning, qCritical) while the tests run.
void InstallLogCapture();
QStringList TakeLog();

// A journey: a fresh install root (embedded Firebird), on which the program starts as the
// executable starts it, driven by a scripted user.
class Journey : public ::testing::Test {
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

// The two questions of a fresh install's first start: the administrator's new password, typed
// twice, and the company to open (number 1).
void AnswerFirstStart(ScriptedUser& user, const QString& password);

// Focuses a report window's run button as the user does and lets the report definition shown
// (none when null) refresh the buttons for it.
void FocusRunButton(QWidget* button, tZ72LISRDef* def);
// The report of that row of a report group's fixed reports printed to a PDF file through the
// export dialog; true once the file exists.
bool PrintFixedReportToPdf(ScriptedUser& user, TZ72LLISTF* f, int row, const QString& pdf);

// A statement on the open company's connection of the running program, committed; a failure
// fails the test, naming the statement.
bool Executa(const QString& sql, const QVariantMap& p = {});

}  // namespace journey
