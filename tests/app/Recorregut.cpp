/*
 * Runs the whole program inside the test process, on an install root of the test's own, while a
 * scripted user answers its windows. A journey queues the user's steps first and then calls Start,
 * which returns when the program ends or the watchdog ends it; ExpectClean then checks the script,
 * the user's findings, the captured Qt messages and the program's event log. To spare each journey
 * the first start, MakeSeedTemplate does it once into a template folder, which AnswerFirstStart
 * has the current Journey copy into its root. When that copy is refused, the journey answers the
 * fresh first start instead.
 */
#include "Recorregut.h"

#include "TPTProva.h"

#include "Llistats.Dialegs.h"
#include "Quorva.Arrenca.h"
#include "VQ.Operacions.TPT.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.RegistreEsdeveniments.h"
#include "Z72.Finestres.Error.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Llistats.h"
#include "Z72.Finestres.Main.h"
#include "Z72.LlistesDef.AvisImpressores.h"
#include "Z72.LlistesDef.h"
#include "Z72.Util.Paths.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QMenuBar>
#include <QMutex>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QTextStream>

namespace journey {

namespace {

// Guards gLog, because Qt calls the message handler on whichever thread logs.
QMutex gLogMutex;
QStringList gLog;

// Every message is echoed to stderr, but only warnings and worse are kept. What is still kept when
// ExpectClean runs fails the test, so harmless platform noise has to be filtered here.
void CaptureMessage(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    QTextStream(stderr) << text << '\n';
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    // What the offscreen platform says about itself is no fault of the program.
    if (text.contains(QLatin1String("This plugin does not support")) || text.contains(QLatin1String("QFont::")))
        return;
    QMutexLocker lock(&gLogMutex);
    gLog << text;
}

}  // namespace

void InstallLogCapture()
{
    // The handler holds for the whole process. The previous one, which this call returns, is not
    // kept, so nothing here puts it back.
    qInstallMessageHandler(&CaptureMessage);
}

QStringList TakeLog()
{
    QMutexLocker lock(&gLogMutex);
    // Emptied under the same lock, so each message is handed out once. Callers that ignore the
    // result use this to throw away what came before.
    return std::exchange(gLog, {});
}

// Queues the two windows of a first start on an empty root, in the order they appear: the new
// password, typed twice, and then company 1 in the list. The steps run after this function has
// returned, so they hold their own copy of the password.
void AnswerFreshFirstStart(ScriptedUser& user, const QString& password)
{
    user.Expect(QStringLiteral("Z72ClauNovaF"), [password](QWidget* w) {
        ScriptedUser::Type(w, QStringLiteral("EClau"), password);
        ScriptedUser::Type(w, QStringLiteral("ERepeticio"), password);
        ScriptedUser::Click(w, QStringLiteral("Aceptar"));
    });
    user.Expect(QStringLiteral("Z72EMPLF"), [](QWidget* w) {
        ScriptedUser::Type(w, QStringLiteral("EditNumEmpresa"), QStringLiteral("1"));
        ScriptedUser::Click(w, QStringLiteral("BotoINT"));
    });
}

// With the template in place the program opens on its login window, so user X logs in; otherwise
// the fresh first start is answered. Call it before Start, since the seeding has to find a root
// that has not been started.
void AnswerFirstStart(ScriptedUser& user, const QString& password)
{
    Journey* journey = Journey::Current();
    // The order of the tests matters: SeedInstallRoot copies files into the root, so it comes
    // last, once the password is known to be the template's and there is a journey to seed.
    if (password != kSeedPassword || journey == nullptr || !journey->SeedInstallRoot())
        return AnswerFreshFirstStart(user, password);
    user.Expect(QStringLiteral("Z72IDUSF"), [password](QWidget* w) {
        ScriptedUser::Type(w, QStringLiteral("ECodigo"), QStringLiteral("X"));
        ScriptedUser::Type(w, QStringLiteral("EClave"), password);
        ScriptedUser::Click(w, QStringLiteral("BotoAceptar"));
    });
}

// The step keeps references to user and shown, so both must live until the script has run.
void ConfirmNewArchiveKey(ScriptedUser& user, QString* shown)
{
    user.Expect(QStringLiteral("Z72DialegClauArxiuNova"), [&user, shown](QWidget* w) {
        const QString text = w->findChild<QLabel*>(QStringLiteral("LClauArxiuNova"))->text();
        // Eight groups of eight hexadecimal digits with a space or a line break between them: 8 x
        // 8 digits and 7 separators, 71 characters. The separators stay in the key handed to the
        // caller, and the last 8 characters are exactly the last group, which the dialog wants
        // typed back.
        const QString key =
            QRegularExpression(QStringLiteral("(?:[0-9A-F]{8}[ \\n]){7}[0-9A-F]{8}")).match(text).captured(0);
        if (shown)
            *shown = key;
        user.Picture(w, QStringLiteral("new_archive_key"));
        ScriptedUser::Type(w, QStringLiteral("EConfirmacioClau"), key.right(8));
        ScriptedUser::Click(w, QStringLiteral("BotoAcceptaClau"));
    });
}

void FocusRunButton(QWidget* button, tZ72LISRDef* def)
{
    // A widget has the focus only while its window is the active one, hence the activation first.
    // The buttons are refreshed last because their state depends on where the focus stands; that
    // happens even if the focus did not arrive within the second.
    QApplication::setActiveWindow(button->window());
    button->setFocus(Qt::TabFocusReason);
    WaitFor([button] { return button->hasFocus(); }, 1000);
    if (def != nullptr)
        def->RefrescaBotonsSegonsPosicio();
}

// The dialog's answer is queued before F4 is pressed, since the press opens the dialog. The result
// rests only on the file being there, so pdf must name one that does not exist yet.
bool PrintFixedReportToPdf(ScriptedUser& user, TZ72LLISTF* f, int row, const QString& pdf)
{
    f->ReixaFixes->setFocus();
    f->SeleccionaFila(f->ReixaFixes, row);
    RunEventsFor(200);
    user.Expect(QStringLiteral("tLLExportDialog"), [pdf](QWidget* e) {
        auto* x = static_cast<tLLExportDialog*>(e);
        if (auto* nom = x->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            nom->setText(pdf);
        x->accept();
    });
    FocusRunButton(f->BotoINT, f->DefinicioFinestraActual());
    f->BotoF4->click();
    WaitFor([&user] { return user.ScriptDone(); }, 15000);
    return WaitFor([&] { return QFile::exists(pdf); }, 15000);
}

// Names the pictures' folder and is part of the template's key, so runs at different screen sizes
// share neither.
QString ScreenName()
{
    return qEnvironmentVariable("QUORVA_JOURNEY_SCREEN", QStringLiteral("1366x768"));
}

QString Journey::Pictures()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Start raises the count before it runs the program, so this must be read before Start: ahead
    // of the first one it gives start1, ahead of the second start2. It needs a running test, as
    // gtest has no current test info outside one.
    return QStringLiteral(QUORVA_JOURNEY_PICTURES "/%1/%2/start%3")
        .arg(ScreenName(), QString::fromLatin1(info->name()))
        .arg(starts + 1);
}

namespace {

// Runs the program on the install root with the extra arguments until it ends (the user's script
// closes it, or the watchdog after limitMs, which then sets watchdog); its exit code.
int RunProgram(const QString& root, const QStringList& extra, int limitMs, bool& watchdog)
{
    // Drops the messages logged before this start, so that they are not charged to it.
    TakeLog();
    // A journey that hangs ends here with a failure instead of stopping the run.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&watchdog] {
        watchdog = true;
        // The modal windows are closed from the top one down before the exit is asked for. The
        // count is bounded because a window may refuse to close or open another one in its place.
        for (int i = 0; i < 20; ++i) {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                break;
            if (auto* d = qobject_cast<QDialog*>(modal))
                d->reject();
            else
                modal->close();
        }
        QCoreApplication::exit(99);
    });
    limit.start(limitMs);
    // A journey's machine has no printer: its prints go to the queue, which reports them, unless the
    // journey answers the program's offer of the preview or a PDF file itself.
    const bool cua = !OnSenseImpressora;
    if (cua)
        OnSenseImpressora = [](const QString&) {
            return tZ72RespostaSenseImpressora{tZ72RespostaSenseImpressora::Cua, {}};
        };
    // Nor is a journey told at its first start how printing goes without a printer, unless it
    // takes that note itself.
    const bool senseAvis = !OnAvisSenseImpressores;
    if (senseAvis)
        OnAvisSenseImpressores = [](const QString&) {};
    // Declared before glob, so it runs after glob is destroyed: the hooks are still in place while
    // the program's globals are taken down.
    const auto treuCua = qScopeGuard([cua, senseAvis] {
        if (cua)
            OnSenseImpressora = nullptr;
        if (senseAvis)
            OnAvisSenseImpressores = nullptr;
    });
    tZ72GLOBInstancia glob;
    QStringList arguments{QStringLiteral("--home"), root};
    arguments += extra;
    // The cast is unchecked: the test executable must have created its application object as a
    // tZ72Aplicacio.
    const int r = ExecutaPrograma(*static_cast<tZ72Aplicacio*>(qApp), *glob, arguments);
    limit.stop();
    return r;
}

// The journey created last and still alive. AnswerFirstStart finds the install root to seed
// through it, without being given the journey.
Journey* gCurrent = nullptr;

// Written last into a finished template folder.
const QString kFinished = QStringLiteral(".complete");

// A variable that is set but empty counts as not set.
QString TemplatesFolder()
{
    const QString env = qEnvironmentVariable("QUORVA_TEST_TEMPLATES");
    return env.isEmpty() ? QStringLiteral(QUORVA_JOURNEY_TEMPLATES) : env;
}

// What a template is made for: this test executable as it was built (the program is linked into
// it), the screen, and the day (the first start creates the company of today's year).
QString SeedTemplateFolder()
{
    // A change in any of these parts gives another folder name, so a rebuilt executable never
    // meets an older build's template. The key is worked out on every call: a run that goes past
    // midnight looks for the new day's folder and, not finding it, falls back to the fresh first
    // start.
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    const QByteArray key = exe.canonicalFilePath().toUtf8() + '|'
                           + QByteArray::number(exe.lastModified().toMSecsSinceEpoch()) + '|'
                           + QByteArray::number(exe.size()) + '|' + ScreenName().toUtf8() + '|'
                           + QDate::currentDate().toString(Qt::ISODate).toUtf8();
    // Sixteen of the hash's forty digits are enough for a name. The screen stays readable in front
    // of them because MakeSeedTemplate finds the older templates of the same screen by that
    // prefix.
    return TemplatesFolder() + QStringLiteral("/journey-") + ScreenName() + u'-'
           + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
}

// QFile::copy does not overwrite, so a file already at the target makes the copy fail. The
// finished mark is left out: it belongs to the template, not to an installation.
bool CopyTree(const QString& from, const QString& to, QString& error)
{
    const QDir origin(from);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = origin.relativeFilePath(path);
        if (relative == kFinished)
            continue;
        const QString target = to + u'/' + relative;
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(target)) {
                error = QStringLiteral("cannot make ") + target;
                return false;
            }
        } else if (!QFile::copy(path, target)) {
            error = QStringLiteral("cannot copy ") + path + QStringLiteral(" to ") + target;
            return false;
        }
    }
    return true;
}

// The first start on the empty folder, answered as a journey answers it, and the program left at
// once; the placement of the main window it stores on leaving is taken out again, so that a
// journey's first window opens as on a first start.
bool FirstStartInto(const QString& folder, QString& error)
{
    QTemporaryDir pictures;
    ScriptedUser user(pictures.path());
    AnswerFreshFirstStart(user, kSeedPassword);
    QString common;
    user.AtMainWindow([&common](TZ72MainF& main) {
        // Read while the program runs, because the database is opened again below, after the
        // program has ended. If it is still empty then, the main window was never reached.
        common = GLOB().ThreadPrincipal->ConnexioComu().Param(QStringLiteral("Database"));
        // IdentitatFiscalEmpresa writes on the company's connection, so that has to be open first.
        WaitFor([] { return GLOB().ThreadPrincipal->ConnexioEmpresa().Connected(); }, 10000);
        // The owner types the company's tax id and address before the first invoice, which is
        // refused without them.
        IdentitatFiscalEmpresa();
        main.close();
    });
    // The install root is a setting of the whole process, so the one in force is put back whatever
    // the outcome.
    const QString previous = InstallRoot();
    SetInstallRoot(folder);
    bool watchdog = false;
    const int r = RunProgram(folder, {}, 120000, watchdog);
    SetInstallRoot(previous);
    TakeLog();
    // One unexpected window or message is enough to refuse the folder, since every seeded journey
    // would start from its state.
    if (r != 0 || watchdog || !user.ScriptDone() || !user.Unexpected.isEmpty() || !user.Messages.isEmpty()
        || common.isEmpty()) {
        error = QStringLiteral("the first start did not end cleanly (exit %1): %2").arg(r).arg(
            (user.Unexpected + user.Messages).join(QStringLiteral("; ")));
        return false;
    }
    dal::Connection c;
    c.Params() = {QStringLiteral("DriverID=FB"), QStringLiteral("Database=") + common,
                  QStringLiteral("User_Name=SYSDBA"), QStringLiteral("Password=masterkey")};
    // The program stores the placement as it closes, so the row can only be taken out now. The
    // chain stops at the first step that fails, and LastError then tells of that step.
    if (!c.Open() || !c.ExecSQL(QStringLiteral("DELETE FROM CONFIG WHERE C_IDENT = :I"),
                                {{QStringLiteral("I"), QStringLiteral("Z72MAINFORM")}})
        || !c.Commit()) {
        error = QStringLiteral("the main window's placement stays: ") + c.LastError().toString();
        return false;
    }
    c.Close();
    return true;
}

}  // namespace

// AnswerFirstStart seeds only journeys that ask for this password, as the template's user was
// created with it. Changing it means a new build, and so a new template folder.
const QString kSeedPassword = QStringLiteral("secreto1");

bool IdentitatFiscalEmpresa()
{
    // N and D each fill two columns, so both copies of the tax id and of the address stay equal.
    const bool fet = Executa(QStringLiteral("UPDATE KDINI SET I_NIF_IMP = :N, I_NIF = :N, I_DOM_IMP = :D, I_DOMICIL = :D, "
                                  "I_LOCALID = :L"),
                   {{QStringLiteral("N"), QStringLiteral("B87654323")},
                    {QStringLiteral("D"), QStringLiteral("CALLE MAYOR 10")},
                    {QStringLiteral("L"), QStringLiteral("28013 MADRID")}});
    // The program reads the company's settings again, as saving the initial data does.
    GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
    return fet;
}

// Returns the finished template's folder, building it when needed, or an empty string with the
// reason in error when one is given. The mark file is the only sign that a folder is complete.
QString MakeSeedTemplate(QString* error)
{
    QString reason;
    const QString folder = SeedTemplateFolder();
    if (QFile::exists(folder + u'/' + kFinished))
        return folder;
    if (!QDir().mkpath(TemplatesFolder())) {
        if (error)
            *error = QStringLiteral("cannot make ") + TemplatesFolder();
        return QString();
    }
    QLockFile lock(folder + QStringLiteral(".lock"));
    // No lock is taken for abandoned because of its age. Qt's default is 30 seconds, while the
    // first start made under this lock may take up to 120.
    lock.setStaleLockTime(0);
    if (!lock.lock()) {
        if (error)
            *error = QStringLiteral("cannot lock ") + lock.fileName();
        return QString();
    }
    // Looked at again because another process may have finished the template while this one waited
    // for the lock.
    if (QFile::exists(folder + u'/' + kFinished))
        return folder;
    // Built beside its final place, so that the move below is a plain rename within one file
    // system.
    QTemporaryDir work(folder + QStringLiteral(".build-XXXXXX"));
    if (!FirstStartInto(work.path(), reason)) {
        if (error)
            *error = reason;
        return QString();
    }
    // Earlier builds' and days' templates of the screen go; this one takes their place.
    QDir templates(TemplatesFolder());
    const QString name = QFileInfo(folder).fileName();
    // The pattern also matches build folders, such as the one this call has just filled, which is
    // why names with .build- are passed over.
    for (const QString& old : templates.entryList({QStringLiteral("journey-") + ScreenName() + QStringLiteral("-*")},
                                                  QDir::Dirs | QDir::NoDotAndDotDot))
        if (old != name && !old.contains(QLatin1String(".build-")))
            QDir(templates.filePath(old)).removeRecursively();
    // Without its mark, a folder of this name is an unfinished one, and the rename needs the name
    // free.
    QDir(folder).removeRecursively();
    // The mark is written before the rename, so the folder appears under its final name already
    // complete, and other processes see either no template or a whole one.
    QFile mark(work.filePath(kFinished));
    if (!mark.open(QIODevice::WriteOnly) || !QDir().rename(work.path(), folder)) {
        if (error)
            *error = QStringLiteral("cannot move the template to ") + folder;
        return QString();
    }
    mark.close();
    // The folder has moved, so QTemporaryDir has nothing left to clear under the old name. On the
    // earlier returns it still removes the unfinished build.
    work.setAutoRemove(false);
    return folder;
}

Journey::Journey()
{
    gCurrent = this;
}

Journey::~Journey()
{
    // If a later journey has registered itself meanwhile, its registration stays.
    if (gCurrent == this)
        gCurrent = nullptr;
}

Journey* Journey::Current()
{
    return gCurrent;
}

// False sends the caller to the fresh first start. Only a copy that breaks off is also reported as
// a failure; a root already started, a template not made and a clash of names are ordinary
// refusals.
bool Journey::SeedInstallRoot()
{
    if (starts != 0)
        return false;
    // Made before the tests (ctest's setup entry, or the test program's start): a first start made
    // here would meet this journey's scripted user, already watching the windows.
    const QString folder = SeedTemplateFolder();
    if (!QFile::exists(folder + u'/' + kFinished))
        return false;
    // What the journey put in its root before the start (a folder of certificates, say) stays,
    // unless the installation has an entry of that name.
    const QDir raiz(root.path());
    // All the names are compared before anything is copied, so a refusal leaves the root as the
    // journey prepared it.
    for (const QString& nom : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        if (nom != kFinished && raiz.exists(nom))
            return false;
    QString error;
    if (!CopyTree(folder, root.path(), error)) {
        ADD_FAILURE() << "the install root was not seeded: " << error.toStdString();
        return false;
    }
    seeded = true;
    return true;
}

int Journey::Start(ScriptedUser& user, const QStringList& extra, int limitMs)
{
    // Raised before the run, so SeedInstallRoot refuses from here on and Pictures already names
    // the next start.
    ++starts;
    // The seeded installation keeps its data in the embedded engine.
    if (seeded && starts == 1)
        for (const QString& a : extra)
            if (a.startsWith(QLatin1String("-s")) || a.startsWith(QLatin1String("/SERVIDOR"), Qt::CaseInsensitive))
                ADD_FAILURE() << "a journey on a data server answers the fresh first start (AnswerFreshFirstStart)";
    const int r = RunProgram(root.path(), extra, limitMs, watchdog);
    EXPECT_FALSE(watchdog) << "the journey did not end; pending steps: " << user.PendingSteps().size();
    return r;
}

QStringList Journey::EventLogErrors() const
{
    QStringList errors;
    QFile f(root.file(QStringLiteral("VQTEAN.TXT")));
    if (!f.open(QIODevice::ReadOnly))
        return errors;
    // The log is read as UTF-8, which the accented letter in the searched text depends on, and its
    // lines end in CR LF. When the file cannot be opened the list is empty.
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n")))
        if (line.contains(QLatin1String("Empresa Número :")))
            errors << line;
    return errors;
}

// EXPECT is used throughout so that one call reports every kind of finding. The allowed texts
// match as parts of a message and excuse only the program's messages, not unexpected windows or
// log lines. The captured messages are used up here, so a second call sees only later ones.
void Journey::ExpectClean(const ScriptedUser& user, const QStringList& allowedMessages)
{
    EXPECT_TRUE(user.ScriptDone()) << "windows the user waited for and never saw: " << user.PendingSteps().size()
                                   << (user.PendingSteps().isEmpty() ? QString() : user.PendingSteps().first().window).toStdString();
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    EXPECT_TRUE(user.OffScreen.isEmpty()) << user.OffScreen.join(u'\n').toStdString();
    EXPECT_TRUE(user.BareNumbers.isEmpty()) << user.BareNumbers.join(u'\n').toStdString();
    EXPECT_TRUE(user.Ampersands.isEmpty()) << user.Ampersands.join(u'\n').toStdString();
    QStringList messages;
    for (const QString& m : user.Messages) {
        bool allowed = false;
        for (const QString& a : allowedMessages)
            allowed = allowed || m.contains(a);
        if (!allowed)
            messages << m;
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    const QStringList log = TakeLog();
    EXPECT_TRUE(log.isEmpty()) << log.join(u'\n').toStdString();
    const QStringList errors = EventLogErrors();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Gives each enabled entry that opens no submenu, with its path, such as "Procesos > Ventas". The
// actions still belong to the program's menus, so the list is good only while those live. A
// disabled or hidden submenu hides everything below it, as it does for a user.
QList<MenuItem> EnabledMenuItems(TZ72MainF& main)
{
    QList<MenuItem> items;
    std::function<void(QMenu*, const QString&)> walk = [&](QMenu* menu, const QString& path) {
        // Emitted by hand, so that code which fills a menu or sets its states on showing runs
        // without the menu being opened.
        menu->aboutToShow();
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            const QString here = path + QStringLiteral(" > ") + a->text().remove(u'&');
            if (a->menu()) {
                if (a->isEnabled())
                    walk(a->menu(), here);
                continue;
            }
            if (a->isEnabled())
                items.append({a, here});
        }
    };
    for (QAction* top : main.menuBar()->actions()) {
        if (!top->menu() || !top->isVisible() || !top->isEnabled())
            continue;
        walk(top->menu(), top->text().remove(u'&'));
    }
    return items;
}

// Clicks the middle of button k, counted from 0 along the rows. With 4 columns and 3 rows on a 400
// x 300 panel, k = 6 is row 1, column 2, and the click falls at 200 + 50 = 250 across and 100 + 50
// = 150 down.
void TocaBoto(tTPTPaintBox* panell, int k, bool pagament)
{
    tTPTDatosPanel& d = panell->Dades();
    int files = 0, columnes = 0;
    // Raised only while the rows and columns are worked out, so the payment layout, when asked
    // for, is the one measured; it is false afterwards.
    d.fUsarConfig2FilasColumnas = pagament;
    DonaFilesColumnesReals(panell->width(), panell->height(), panell->AlturaPeu(), d, files, columnes);
    d.fUsarConfig2FilasColumnas = false;
    const int fila = k / columnes, columna = k % columnes;
    // Multiplying before dividing keeps the rounding from adding up: on a width of 403 with 4
    // columns, column 3 starts at 302 and not at 300.
    QTest::mouseClick(panell, Qt::LeftButton, Qt::NoModifier,
                      QPoint(panell->width() * columna / columnes + panell->width() / columnes / 2,
                             panell->height() * fila / files + panell->height() / files / 2));
    QApplication::processEvents();
}

// numero may hold digits only, since digitValue gives -1 for any other character and the result is
// used as an index.
void TeclejaTPT(TVQTPT* f, const QString& numero)
{
    for (QChar c : numero)
        QTest::mouseClick(f->BotonsNumeros[c.digitValue()], Qt::LeftButton);
}

// Times are compared in whole seconds: a newest file of 12:00:05.9 counts as 12:00:05, and the
// wait ends once the clock reads 12:00:06. An empty folder leaves newest at -1, so the wait is
// over at once. False when the clock has not passed the file within 3 seconds.
bool WaitForTheNextSecondAfterNewestFile(const QString& folder)
{
    qint64 newest = -1;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        newest = std::max(newest, f.lastModified().toSecsSinceEpoch());
    return WaitFor([newest] { return QDateTime::currentSecsSinceEpoch() > newest; }, 3000);
}

bool Executa(const QString& sql, const QVariantMap& p)
{
    dal::Connection& c = GLOB().ThreadPrincipal->ConnexioEmpresa();
    // A statement that fails marks the test as failed and returns before the commit.
    if (!c.ExecSQL(sql, p)) {
        ADD_FAILURE() << sql.toStdString() << ": " << c.LastError().toString().toStdString();
        return false;
    }
    c.Commit();
    return true;
}

}  // namespace journey
