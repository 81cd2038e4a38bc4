// The agenda's wait lists and configuration journey: after the first start the user opens
// Procesos > Contactos from the menu, finds yesterday's call among the pending tasks and the
// undated visit among the unassigned ones, marks the call done from the status pop-up, deletes
// the visit with the delete button, and on the other-users page configures the agenda to show
// every user and hide mail tasks; on the month page a meeting is copied to another day with a
// Ctrl-drag.
#include "Recorregut.h"

#include "KD.Operacions.Contactes.Comu.h"
#include "KD.Operacions.Contactes.ConfiguracioContactes.h"
#include "KD.Operacions.Contactes.Pagines.h"
#include "KD.Operacions.Contactes.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QCheckBox>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>
#include <QTest>

using namespace journey;

namespace {

// Gives the first column of the first row, or an invalid QVariant when the query fails or finds no
// row. The commit is made on the connection passed in, here the company connection the running
// program uses, so it ends the read's transaction and the next call starts from a fresh one.
QVariant Valor(dal::Connection& c, const QString& sql)
{
    dal::Query q(c, sql);
    if (!q.Open() || q.Eof())
        return {};
    const QVariant v = q.Value(0);
    q.Close();
    c.Commit();
    return v;
}

// Changes page with a real click on the middle of the tab, so the window's own page-change code
// runs. The name must be that of a page held directly by PageControl, since indexOf gives -1 for
// other widgets; the events are processed before returning so that callers find the page shown.
void Pestanya(TKDCRMF* f, const QString& pagina)
{
    QWidget* w = f->findChild<QWidget*>(pagina);
    const int i = f->PageControl->indexOf(w);
    QTabBar* barra = f->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
    QCoreApplication::processEvents();
}

TEST_F(Journey, TheAgendaWaitListsAndItsConfiguration)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    // No count can be -1, so when the script leaves early the expectations after Start fail
    // instead of passing on an untouched value.
    int pendentsAbans = -1, pendentsDespres = -1, senseAbans = -1, senseDespres = -1;
    QString statusLlamada, filtreGuardat;
    int visitaQueda = -1;
    int copiesMes = -1;
    QDate diaCopia, dataCopia;
    // Runs inside Start, while the program is open: it stores what it sees in the variables
    // captured by reference, which are compared once the program has ended.
    user.AtMainWindow([&](TZ72MainF& main) {
        tZ72DadesDeThread& t = *GLOB().ThreadPrincipal;
        dal::Connection& empresa = t.ConnexioEmpresa();
        const QString login = t.LUsuari().trimmed();
        const QDate hoy = t.DataUsuari().date();
        // One row for each place: 1, dated yesterday, for the pending list; 2, undated, for the
        // unassigned list; 3, dated today, for the month page. Row 3 must stay out of both wait
        // lists, whose counts are expected to be exactly 1.
        for (const auto& [n, tarea, dia, asunto] :
             {std::tuple{1, "T", hoy.addDays(-1), "LLAMAR AL GESTOR"}, std::tuple{2, "V", QDate(), "VISITA SIN FECHA"},
              std::tuple{3, "V", hoy, "REUNION MES"}}) {
            // The parameter :f appears twice, so one value sets both the start and the end day.
            dal::Query q(empresa, QStringLiteral("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TAREA, X_TIP_DEST, X_ASUNTO, "
                                                 "X_STATUS, X_FECHA_I, X_HORA_I, X_FECHA_F, X_HORA_F) VALUES "
                                                 "(:n, :u, :t, ' ', :a, 'P', :f, :hi, :f, :hf)"));
            q.SetParam(QStringLiteral("n"), n);
            q.SetParam(QStringLiteral("u"), login);
            q.SetParam(QStringLiteral("t"), QString::fromLatin1(tarea));
            q.SetParam(QStringLiteral("a"), QString::fromLatin1(asunto));
            // A null date and null hours make the visit undated.
            q.SetParam(QStringLiteral("f"), dia.isValid() ? QVariant(dia) : QVariant());
            q.SetParam(QStringLiteral("hi"), dia.isValid() ? QStringLiteral("1000") : QString());
            q.SetParam(QStringLiteral("hf"), dia.isValid() ? QStringLiteral("1030") : QString());
            EXPECT_TRUE(q.Exec()) << q.LastError().message.toStdString();
        }
        empresa.Commit();
        QMdiSubWindow* sub = OpenByOperation(main, OperacioContactesCRM);
        auto* f = sub ? qobject_cast<TKDCRMF*>(sub->widget()) : nullptr;
        // The main window is closed on this path too, so that Start ends without waiting for the
        // watchdog.
        if (!f || !f->Pagines) {
            ADD_FAILURE() << "the contacts window did not open with its planners";
            main.close();
            return;
        }
        Pestanya(f, QStringLiteral("ListaDiaria"));
        tKDLlistaEsperaCRM* pendents = f->Pagines->Pendientes;
        tKDLlistaEsperaCRM* sense = f->Pagines->SinAsignar;
        WaitFor([&] { return pendents->count() == 1 && sense->count() == 1; });
        pendentsAbans = pendents->count();
        senseAbans = sense->count();
        user.Picture(sub, QStringLiteral("wait-lists"));

        // The status pop-up on the pending call: "Realizado", the first entry.
        const QPoint punt = pendents->visualItemRect(pendents->item(0)).center();
        // Armed before the menu is requested: if the menu runs its own event loop, the emit below
        // does not return until a key closes it, and this timer fires inside that loop.
        QTimer::singleShot(0, [&f] {
            QMenu* menu = f->Pagines->PopupStatus;
            if (!menu->isVisible()) {
                ADD_FAILURE() << "no status pop-up";
                return;
            }
            // A menu just opened has no current entry, so one Down reaches the first; Return
            // triggers it, which must leave status R in the row.
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        emit pendents->customContextMenuRequested(punt);
        QCoreApplication::processEvents();
        pendentsDespres = pendents->count();
        statusLlamada = Valor(empresa, QStringLiteral("SELECT X_STATUS FROM KDCRM WHERE X_NUMERO=1")).toString().trimmed();

        // The undated visit: selected, then the delete button, answered Yes.
        QTest::mouseClick(sense->viewport(), Qt::LeftButton, {}, sense->visualItemRect(sense->item(0)).center());
        QCoreApplication::processEvents();
        // The answer is scripted before the click, so it is ready when the question appears.
        user.ExpectMessage(QStringLiteral("Si"));
        tZ72SpeedButton* suprimir = f->BotoSUP;
        EXPECT_TRUE(suprimir->isEnabled());
        // Queued, so the click runs from the event loop while WaitFor waits, and the modal
        // question does not hold up this function at the click.
        QMetaObject::invokeMethod(suprimir, [suprimir] { suprimir->click(); }, Qt::QueuedConnection);
        WaitFor([&user] { return user.ScriptDone(); }, 20000);
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 20000);
        WaitFor([&] { return sense->count() == 0; });
        senseDespres = sense->count();
        visitaQueda = Valor(empresa, QStringLiteral("SELECT COUNT(*) FROM KDCRM WHERE X_NUMERO=2")).toInt();
        user.Picture(sub, QStringLiteral("wait-lists-worked"));

        // The month page: the meeting copied to the next day (the day before at the month's end)
        // by dragging it with Ctrl held.
        Pestanya(f, QStringLiteral("ListaMensual"));
        tZ72DBPlannerMonthView* mes = f->Pagines->DBPlannerMensual;
        // Looks the meeting up by its key, X_NUMERO 3, on each call, because an index kept from
        // before could point to another item once the page reloads; -1 while it is not loaded.
        const auto reunio = [mes] {
            for (int i = 0; i < mes->Items().size(); ++i)
                if (mes->Items().at(i).DBKey == QStringLiteral("3"))
                    return i;
            return -1;
        };
        WaitFor([&] { return reunio() >= 0; });
        // Keeps the target within the month shown: from 14 April the copy goes to the 15th, from
        // 30 April to the 29th.
        diaCopia = hoy.day() < hoy.daysInMonth() ? hoy.addDays(1) : hoy.addDays(-1);
        if (reunio() >= 0) {
            const QPoint de = mes->RectItem(reunio(), hoy).center();
            const QPoint a = mes->PuntDia(diaCopia);
            // Ctrl goes with the press and the release; the move halfway makes the drag pass
            // through a point between the two days, as a hand would.
            QTest::mousePress(mes, Qt::LeftButton, Qt::ControlModifier, de);
            QTest::mouseMove(mes, (de + a) / 2);
            QTest::mouseMove(mes, a);
            QTest::mouseRelease(mes, Qt::LeftButton, Qt::ControlModifier, a);
            QTest::keyRelease(mes, Qt::Key_Control);
            QCoreApplication::processEvents();
        }
        // A copy gives 2 rows with this subject; a plain move would leave 1.
        copiesMes = Valor(empresa, QStringLiteral("SELECT COUNT(*) FROM KDCRM WHERE X_ASUNTO='REUNION MES'")).toInt();
        // Leaving out number 3 leaves the copy, whose date must be the day it was dropped on.
        dataCopia = Valor(empresa, QStringLiteral("SELECT X_FECHA_I FROM KDCRM WHERE X_ASUNTO='REUNION MES' AND X_NUMERO<>3")).toDate();
        user.Picture(sub, QStringLiteral("month-copy"));

        // The configuration of the other-users page: every user, mail hidden.
        Pestanya(f, QStringLiteral("OtrosUsuarios"));
        user.Expect(QStringLiteral("KDCRCFF"), [&user](QWidget* w) {
            auto* d = qobject_cast<TKDCRCFF*>(w);
            if (!d) {
                w->close();
                return;
            }
            user.Picture(d, QStringLiteral("configuration"));
            QTest::mouseClick(d->Boto2LinA, Qt::LeftButton);
            auto* correu = d->findChild<QCheckBox*>(QStringLiteral("CBCorreu"));
            // Clicks near the left edge, on the box itself: the middle of a wide check box can
            // fall beyond its text, where a click does not toggle it.
            QTest::mouseClick(correu, Qt::LeftButton, {}, QPoint(4, correu->height() / 2));
            QTest::mouseClick(d->BotoINT, Qt::LeftButton);
        });
        tZ72SpeedButton* config = f->BotoConfig;
        EXPECT_TRUE(config->isVisible() && config->isEnabled());
        QMetaObject::invokeMethod(config, [config] { config->click(); }, Qt::QueuedConnection);
        WaitFor([&user] { return user.ScriptDone(); }, 20000);
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 20000);
        // Waits for the page itself to take the new filter; the next line then asks for the user's
        // filter by login, apart from the page.
        WaitFor([f] { return f->Pagines->FiltreTasques() == QStringLiteral("C"); });
        filtreGuardat = FiltreTasquesCRM(t, login);
        user.Picture(sub, QStringLiteral("other-users-configured"));
        sub->close();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(pendentsAbans, 1);
    EXPECT_EQ(senseAbans, 1);
    EXPECT_EQ(pendentsDespres, 0);
    EXPECT_EQ(statusLlamada, QStringLiteral("R"));
    EXPECT_EQ(senseDespres, 0);
    EXPECT_EQ(visitaQueda, 0);
    EXPECT_EQ(filtreGuardat, QStringLiteral("C"));
    EXPECT_EQ(copiesMes, 2);
    EXPECT_EQ(dataCopia, diaCopia);
    // The delete's confirmation is the one message of the walk.
    ExpectClean(user, {QString::fromUtf8("¿Desea borrar la tarea?")});
}

}  // namespace
