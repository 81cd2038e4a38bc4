// The agenda's planners journey: after the first start the user opens Procesos > Contactos from
// the menu, sees the day's tasks on the day page, drags a visit from 10:00 to 12:30 (written to
// the database), looks at the week, other-users and month pages, and exports the month to a
// spreadsheet that openpyxl reads.
#include "Recorregut.h"

#include "KD.Operacions.Contactes.Pagines.h"
#include "KD.Operacions.Contactes.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using namespace journey;

namespace {

// Gives the first column of the first row. A query that fails or finds nothing gives an invalid
// QVariant, which toString() turns into an empty string, so the caller's comparison fails instead
// of the journey stopping here.
QVariant Valor(dal::Connection& c, const QString& sql)
{
    dal::Query q(c, sql);
    if (!q.Open() || q.Eof())
        return {};
    const QVariant v = q.Value(0);
    q.Close();
    return v;
}

// Clicks a page's tab as the user does.
void Pestanya(TKDCRMF* f, const QString& pagina)
{
    // The page is found by its object name and only then turned into a tab index, so the callers
    // depend neither on the order of the tabs nor on their captions. The events are run before
    // returning so that the page change is handled when the caller goes on.
    QWidget* w = f->findChild<QWidget*>(pagina);
    const int i = f->PageControl->indexOf(w);
    QTabBar* barra = f->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
    QCoreApplication::processEvents();
}

// The steps run inside Start(), which calls the main window lambda; they leave what they saw in
// these locals, and the checks come after Start() returns. The locals are captured by reference
// and so must outlive that call.
TEST_F(Journey, TheAgendaPlannersMoveATaskAndExportTheMonth)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    const QString xlsx = root.path() + QStringLiteral("/agenda-mes.xlsx");
    QString abans, despres, titols;
    // No count can be -1, so a journey that stops early fails the checks on these values.
    int itemsDia = -1, itemsMes = -1;
    user.AtMainWindow([&](TZ72MainF& main) {
        dal::Connection& empresa = GLOB().ThreadPrincipal->ConnexioEmpresa();
        const QString login = GLOB().ThreadPrincipal->LUsuari().trimmed();
        const QDate hoy = GLOB().DataUsuari().date();
        // The company's agenda: a visit and a call of today.
        for (const auto& [n, tarea, hi, hf, asunto] :
             {std::tuple{1, "V", "1000", "1100", "VISITA BODEGA"}, std::tuple{2, "T", "0830", "0900", "LLAMAR PROVEEDOR"}}) {
            // The hours are four-digit text without a colon, and :f serves both dates, so each
            // task starts and ends on the same day.
            dal::Query q(empresa, QStringLiteral("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TAREA, X_TIP_DEST, X_ASUNTO, "
                                                 "X_DETALLE, X_STATUS, X_FECHA_I, X_HORA_I, X_FECHA_F, X_HORA_F) VALUES "
                                                 "(:n, :u, :t, ' ', :a, 'Revisar el pedido', 'P', :f, :hi, :f, :hf)"));
            q.SetParam(QStringLiteral("n"), n);
            q.SetParam(QStringLiteral("u"), login);
            q.SetParam(QStringLiteral("t"), QString::fromLatin1(tarea));
            q.SetParam(QStringLiteral("a"), QString::fromLatin1(asunto));
            q.SetParam(QStringLiteral("f"), hoy);
            q.SetParam(QStringLiteral("hi"), QString::fromLatin1(hi));
            q.SetParam(QStringLiteral("hf"), QString::fromLatin1(hf));
            EXPECT_TRUE(q.Exec()) << q.LastError().message.toStdString();
        }
        empresa.Commit();
        QMdiSubWindow* sub = OpenByOperation(main, OperacioContactesCRM);
        auto* f = sub ? qobject_cast<TKDCRMF*>(sub->widget()) : nullptr;
        if (!f || !f->Pagines) {
            ADD_FAILURE() << "the contacts window did not open with its planners";
            // The main window is closed on this way out too, so that the program ends and Start()
            // can return.
            main.close();
            return;
        }
        QStringList t;
        for (int i = 0; i < f->PageControl->count(); ++i)
            t << f->PageControl->tabText(i);
        titols = t.join(u'|');
        Pestanya(f, QStringLiteral("ListaDiaria"));
        tZ72DBPlanner* dia = f->Pagines->PlannerDia;
        WaitFor([dia] { return dia->Items().size() == 2; });
        itemsDia = int(dia->Items().size());
        user.Picture(sub, QStringLiteral("day"));
        // The visit is looked up by its key, the X_NUMERO inserted above, because its position in
        // the list is not assured: the call at 08:30 comes earlier in the day.
        int visita = -1;
        for (int i = 0; i < dia->Items().size(); ++i)
            if (dia->Items().at(i).DBKey == QStringLiteral("1"))
                visita = i;
        const QRect r = dia->RectItem(visita);
        abans = Valor(empresa, QStringLiteral("SELECT X_HORA_I FROM KDCRM WHERE X_NUMERO=1")).toString();
        empresa.Commit();
        // With no rectangle there is nothing to grab: the drag is skipped, the hours stay
        // 1000-1100 and the check on them fails.
        if (!r.isEmpty()) {
            // Press and release are both 2 pixels below a top edge, the item's and that of 12:30,
            // so the item's start lands on 12:30 itself. The x stays the same, so only the hour
            // changes.
            const QPoint de(r.center().x(), r.top() + 2);
            const QPoint a(de.x(), dia->Punt(0, QTime(12, 30)).y() + 2);
            QTest::mousePress(dia, Qt::LeftButton, {}, de);
            QTest::mouseMove(dia, (de + a) / 2);
            QTest::mouseMove(dia, a);
            QTest::mouseRelease(dia, Qt::LeftButton, {}, a);
            QCoreApplication::processEvents();
        }
        // Read from the database and not from the planner, to prove the move was stored. Both
        // hours shift by two and a half hours: 1000-1100 becomes 1230-1330, still one hour long.
        despres = Valor(empresa, QStringLiteral("SELECT X_HORA_I FROM KDCRM WHERE X_NUMERO=1")).toString().trimmed()
                  + u'-'
                  + Valor(empresa, QStringLiteral("SELECT X_HORA_F FROM KDCRM WHERE X_NUMERO=1")).toString().trimmed();
        empresa.Commit();
        user.Picture(sub, QStringLiteral("day-moved"));
        Pestanya(f, QStringLiteral("ListaSemanal"));
        user.Picture(sub, QStringLiteral("week"));
        Pestanya(f, QStringLiteral("OtrosUsuarios"));
        user.Picture(sub, QStringLiteral("other-users"));
        Pestanya(f, QStringLiteral("ListaMensual"));
        itemsMes = int(f->Pagines->DBPlannerMensual->Items().size());
        user.Picture(sub, QStringLiteral("month"));
        // The export asks for the file, as a user picks it.
        user.Expect(QStringLiteral("DialegExportarMes"), [&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            if (!d) {
                ADD_FAILURE() << "not a file dialog";
                w->close();
                return;
            }
            d->selectFile(xlsx);
            if (auto* nom = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                nom->setText(xlsx);
            // accept() is protected in QFileDialog, so it is invoked by name.
            QMetaObject::invokeMethod(d, "accept");
        });
        QPushButton* exportar = f->Pagines->BotoExportar;
        // Queued, because a click that opens a modal dialog may not return until the dialog
        // closes; this way the waits below are reached.
        QMetaObject::invokeMethod(exportar, [exportar] { exportar->click(); }, Qt::QueuedConnection);
        // The order follows the export: the file dialog answered, no modal window left, the file
        // on disk. Only then are the windows closed.
        WaitFor([&user] { return user.ScriptDone(); }, 20000);
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 20000);
        WaitFor([&xlsx] { return QFile::exists(xlsx); }, 20000);
        sub->close();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(titols, QString::fromUtf8("Mantenimiento|Edición Global|Lista Diaria|Lista Semanal|Lista Mensual|Otros Usuarios"));
    EXPECT_EQ(itemsDia, 2);
    EXPECT_EQ(abans.trimmed(), QStringLiteral("1000"));
    EXPECT_EQ(despres, QStringLiteral("1230-1330"));
    EXPECT_EQ(itemsMes, 2);
    ASSERT_TRUE(QFile::exists(xlsx));
    if (testsupport::HavePythonModule(QStringLiteral("openpyxl"))) {
        // Only upper-case texts containing a space are kept, which leaves out the detail "Revisar
        // el pedido" and one-word headings. Sorting makes the cell order irrelevant, but repeats
        // are kept, so a task exported twice would fail.
        const QString r = testsupport::RunProgram(
            testsupport::DebianPython(),
            {QStringLiteral("-c"),
             QStringLiteral("import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                            "print(sorted(str(c.value) for row in ws.iter_rows() for c in row if isinstance(c.value,str) and c.value.isupper() and ' ' in c.value))"),
             xlsx});
        EXPECT_EQ(r.trimmed(), QStringLiteral("['LLAMAR PROVEEDOR', 'VISITA BODEGA']"));
    }
    ExpectClean(user);
}

}  // namespace
