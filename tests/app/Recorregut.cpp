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

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMutex>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QTextStream>

namespace journey {

namespace {

QMutex gLogMutex;
QStringList gLog;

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
    qInstallMessageHandler(&CaptureMessage);
}

QStringList TakeLog()
{
    QMutexLocker lock(&gLogMutex);
    return std::exchange(gLog, {});
}

void AnswerFirstStart(ScriptedUser& user, const QString& password)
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

void FocusRunButton(QWidget* button, tZ72LISRDef* def)
{
    QApplication::setActiveWindow(button->window());
    button->setFocus(Qt::TabFocusReason);
    WaitFor([button] { return button->hasFocus(); }, 1000);
    if (def != nullptr)
        def->RefrescaBotonsSegonsPosicio();
}

bool PrintFixedReportToPdf(ScriptedUser& user, TZ72LLISTF* f, int row, const QString& pdf)
{
    f->ReixaFixes->setFocus();
    f->SeleccionaFila(f->ReixaFixes, row);
    WaitFor([] { return false; }, 200);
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

QString ScreenName()
{
    return qEnvironmentVariable("QUORVA_JOURNEY_SCREEN", QStringLiteral("1366x768"));
}

QString Journey::Pictures()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return QStringLiteral(QUORVA_JOURNEY_PICTURES "/%1/%2/start%3")
        .arg(ScreenName(), QString::fromLatin1(info->name()))
        .arg(starts + 1);
}

int Journey::Start(ScriptedUser& user, const QStringList& extra, int limitMs)
{
    ++starts;
    TakeLog();
    // A journey that hangs ends here with a failure instead of stopping the run.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [this] {
        watchdog = true;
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
    const auto treuCua = qScopeGuard([cua, senseAvis] {
        if (cua)
            OnSenseImpressora = nullptr;
        if (senseAvis)
            OnAvisSenseImpressores = nullptr;
    });
    tZ72GLOBInstancia glob;
    QStringList arguments{QStringLiteral("--home"), root.path()};
    arguments += extra;
    const int r = ExecutaPrograma(*static_cast<tZ72Aplicacio*>(qApp), *glob, arguments);
    limit.stop();
    EXPECT_FALSE(watchdog) << "the journey did not end; pending steps: " << user.PendingSteps().size();
    return r;
}

QStringList Journey::EventLogErrors() const
{
    QStringList errors;
    QFile f(root.file(QStringLiteral("VQTEAN.TXT")));
    if (!f.open(QIODevice::ReadOnly))
        return errors;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n")))
        if (line.contains(QLatin1String("Empresa Número :")))
            errors << line;
    return errors;
}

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

QList<MenuItem> EnabledMenuItems(TZ72MainF& main)
{
    QList<MenuItem> items;
    std::function<void(QMenu*, const QString&)> walk = [&](QMenu* menu, const QString& path) {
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

void TocaBoto(tTPTPaintBox* panell, int k)
{
    tTPTDatosPanel& d = panell->Dades();
    int files = 0, columnes = 0;
    DonaFilesColumnesReals(panell->width(), panell->height(), panell->AlturaPeu(), d, files, columnes);
    const int fila = k / columnes, columna = k % columnes;
    QTest::mouseClick(panell, Qt::LeftButton, Qt::NoModifier,
                      QPoint(panell->width() * columna / columnes + panell->width() / columnes / 2,
                             panell->height() * fila / files + panell->height() / files / 2));
    QApplication::processEvents();
}

void TeclejaTPT(TVQTPT* f, const QString& numero)
{
    for (QChar c : numero)
        QTest::mouseClick(f->BotonsNumeros[c.digitValue()], Qt::LeftButton);
}

bool Executa(const QString& sql, const QVariantMap& p)
{
    dal::Connection& c = GLOB().ThreadPrincipal->ConnexioEmpresa();
    if (!c.ExecSQL(sql, p)) {
        ADD_FAILURE() << sql.toStdString() << ": " << c.LastError().toString().toStdString();
        return false;
    }
    c.Commit();
    return true;
}

}  // namespace journey
