// The contacts window journey: after the first start the user opens Procesos > Contactos from the
// menu and lands on the day's list; on the maintenance page a visit with a bad end is refused and,
// put right, saved; a call to a customer typed by his number takes its subject from his name; the
// week is moved on a day from its header and one of its days opened; the month and other-users
// pages are looked at; a task opens on the maintenance page from a hint preview's go-to; another
// workstation writes a task and the day list shows it at the next poll of the change counters.
#include "Recorregut.h"

#include "KD.Defs.HintAPreview.ObreDocument.h"
#include "KD.Operacions.Contactes.Pagines.h"
#include "KD.Operacions.Contactes.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"
#include "KD.Operacions.Contactes.Alarmes.h"
#include "KD.Operacions.Contactes.Controls.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTableView>
#include <QTest>

using namespace journey;

namespace {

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
void Pestanya(TKDCRMF* f, QWidget* w)
{
    const int i = f->PageControl->indexOf(w);
    QTabBar* barra = f->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
    QCoreApplication::processEvents();
}

TEST_F(Journey, TheContactsWindowKeepsTheAgendaAcrossItsPagesAndSeesAnotherWorkstation)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QString paginaInicial, assumpte, avis, paginaGoTo, assumpteGoTo, destinatariLlamada, assumpteProposat, assumpteLlamada;
    int itemsAbans = -1, itemsDespres = -1, primerDiaSetmana = -1, diaObert = -1;
    QString paginaDia, paginaSetmanaTriada;
    bool setmanaTriada = false;
    bool timerMant = true, timerDia = false;
    user.AtMainWindow([&](TZ72MainF& main) {
        dal::Connection& empresa = GLOB().ThreadPrincipal->ConnexioEmpresa();
        const QString login = GLOB().ThreadPrincipal->LUsuari().trimmed();
        const QDate hoy = GLOB().DataUsuari().date();
        QMdiSubWindow* sub = OpenByOperation(main, OperacioContactesCRM);
        auto* f = sub ? qobject_cast<TKDCRMF*>(sub->widget()) : nullptr;
        if (!f || !f->Pagines) {
            ADD_FAILURE() << "the contacts window did not open";
            main.close();
            return;
        }
        paginaInicial = f->PageControl->currentWidget()->objectName();
        user.Picture(sub, QStringLiteral("day"));
        timerDia = f->IDTimer->isActive();

        // The maintenance page: a new visit to a customer.
        Pestanya(f, f->Mant);
        timerMant = f->IDTimer->isActive();
        f->Codi->setFocus();
        f->Codi->clear();
        QTest::keyClick(f->Codi, Qt::Key_Return);
        WaitFor([f] { return f->Estat() == etAlta; });
        f->ComboTarea->setCurrentIndex(2);
        f->ComboDestinatario->setCurrentIndex(IndexDestinatariCLI);
        const QString dia = hoy.toString(QStringLiteral("dd/MM/yy"));
        ScriptedUser::Type(f, QStringLiteral("Descrip"), QStringLiteral("VISITA CLIENTE"));
        ScriptedUser::Type(f, QStringLiteral("FECHA_I"), dia);
        ScriptedUser::Type(f, QStringLiteral("HORA_I"), QStringLiteral("1000"));
        ScriptedUser::Type(f, QStringLiteral("FECHA_F"), dia);
        ScriptedUser::Type(f, QStringLiteral("HORA_F"), QStringLiteral("0900"));
        // An end before the start: the warning, and the end time keeps the focus.
        user.Expect(QStringLiteral("TZ72DLGF"), [&](QWidget* w) {
            user.Picture(w, QStringLiteral("refused"));
            if (auto* t = w->findChild<QWidget*>(QStringLiteral("Texto")))
                avis = t->property("plainText").toString();
            ScriptedUser::Click(w, QStringLiteral("Aceptar"));
        });
        QMetaObject::invokeMethod(f, [f] { f->BotoFINClick(); f->BotoINTClick(); }, Qt::QueuedConnection);
        WaitFor([&user] { return user.ScriptDone(); }, 20000);
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 20000);
        // The message gone, the window is the user's again (the keys below go to its focus).
        main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main, 20000)) << "the window did not become active";
        main.AreaMDI()->setActiveSubWindow(sub);
        ScriptedUser::Type(f, QStringLiteral("HORA_F"), QStringLiteral("1130"));
        user.Picture(sub, QStringLiteral("maintenance"));
        f->BotoFINClick();
        f->BotoINTClick();
        QCoreApplication::processEvents();
        WaitFor([f] { return f->Estat() == etMostra; });
        assumpte = Valor(empresa, QStringLiteral("SELECT MIN(X_ASUNTO) FROM KDCRM WHERE X_HORA_F='1130'")).toString().trimmed();
        empresa.Commit();

        // A call to a customer by his number: leaving the kind chooses the customer, leaving the
        // number names the subject after him.
        empresa.ExecSQL(QStringLiteral("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (12, 'BAR PLAZA')"));
        empresa.Commit();
        Pestanya(f, f->findChild<QWidget*>(QStringLiteral("ListaDiaria")));
        Pestanya(f, f->Mant);
        f->Codi->setFocus();
        f->Codi->clear();
        QTest::keyClick(f->Codi, Qt::Key_Return);
        WaitFor([f] { return f->Estat() == etAlta; });
        f->ComboTarea->setFocus(Qt::MouseFocusReason);
        f->ComboTarea->setCurrentIndex(3);
        QTest::keyClick(f->ComboTarea, Qt::Key_Tab);
        WaitFor([f] { return f->ComboDestinatario->currentIndex() == IndexDestinatariCLI; });
        destinatariLlamada = f->ComboDestinatario->currentText();
        ScriptedUser::Type(f, QStringLiteral("NUM_CLI"), QStringLiteral("12"));
        ScriptedUser::Type(f, QStringLiteral("FECHA_I"), dia);
        assumpteProposat = f->Descrip->text().trimmed();
        ScriptedUser::Type(f, QStringLiteral("HORA_I"), QStringLiteral("1200"));
        ScriptedUser::Type(f, QStringLiteral("FECHA_F"), dia);
        ScriptedUser::Type(f, QStringLiteral("HORA_F"), QStringLiteral("1215"));
        user.Picture(sub, QStringLiteral("subject-named"));
        f->BotoFINClick();
        f->BotoINTClick();
        QCoreApplication::processEvents();
        WaitFor([f] { return f->Estat() == etMostra; });
        assumpteLlamada =
            Valor(empresa, QStringLiteral("SELECT MIN(X_ASUNTO) FROM KDCRM WHERE X_HORA_F='1215' AND X_NUM_CLI=12")).toString().trimmed();
        empresa.Commit();

        // The planners. On the week's header the strip after the last day moves the week on a
        // day, and a day's title opens that day.
        Pestanya(f, f->findChild<QWidget*>(QStringLiteral("ListaSemanal")));
        user.Picture(sub, QStringLiteral("week"));
        tZ72DBPlanner* setmana = f->Pagines->PlannerSetmana;
        const QDate dilluns = setmana->LlegeixDay();
        const int yCapcalera = setmana->ZonaVisible().top() + setmana->AltCapcalera() / 2;
        QTest::mouseClick(setmana, Qt::LeftButton, {}, QPoint(setmana->width() - 4, yCapcalera));
        QCoreApplication::processEvents();
        primerDiaSetmana = dilluns.daysTo(setmana->LlegeixDay());
        user.Picture(sub, QStringLiteral("week-moved"));
        QTest::mouseClick(setmana, Qt::LeftButton, {}, QPoint(setmana->Punt(1, QTime(12, 0)).x(), yCapcalera));
        QCoreApplication::processEvents();
        paginaDia = f->PageControl->currentWidget()->objectName();
        diaObert = dilluns.daysTo(f->Pagines->Data());
        user.Picture(sub, QStringLiteral("day-from-week"));
        // The week number beside today's row of the calendar opens that week on the week page,
        // its days selected in the calendar.
        {
            tKDCalendariAgenda* cal = f->Pagines->Calendari;
            cal->setCurrentPage(hoy.year(), hoy.month());
            QCoreApplication::processEvents();
            auto* vista = cal->findChild<QTableView*>();
            const QDate inici = DonaIniciSetmanaCRM(hoy);
            for (int r = 0; vista && vista->model() && r < 6; ++r)
                if (cal->PrimerDiaFila(r) == inici) {
                    const QRect cela = vista->visualRect(vista->model()->index(r + 1, 0));
                    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, cela.center());
                    QCoreApplication::processEvents();
                    break;
                }
            paginaSetmanaTriada = f->PageControl->currentWidget()->objectName();
            setmanaTriada = f->Pagines->PlannerSetmana->LlegeixDay() == inici
                            && cal->DatesSeleccionades().value(0) == inici;
            user.Picture(sub, QStringLiteral("week-chosen"));
        }
        Pestanya(f, f->findChild<QWidget*>(QStringLiteral("ListaMensual")));
        user.Picture(sub, QStringLiteral("month"));
        Pestanya(f, f->findChild<QWidget*>(QStringLiteral("OtrosUsuarios")));
        user.Picture(sub, QStringLiteral("other-users"));
        Pestanya(f, f->findChild<QWidget*>(QStringLiteral("ListaDiaria")));
        f->Pagines->FixaData(hoy);
        itemsAbans = int(f->Pagines->PlannerDia->Items().size());

        // Another workstation writes a task of this user and bumps his counter.
        dal::Connection altra;
        altra.Params() = empresa.Params();
        EXPECT_TRUE(altra.Open()) << altra.LastError().message.toStdString();
        {
            dal::Query q(altra, QStringLiteral("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TAREA, X_TIP_DEST, X_ASUNTO, X_STATUS, "
                                               "X_FECHA_I, X_HORA_I, X_FECHA_F, X_HORA_F) VALUES (900, :u, 'T', 'C', "
                                               "'LLAMADA DESDE OTRO PUESTO', 'P', :f, '1600', :f, '1630')"));
            q.SetParam(QStringLiteral("u"), login);
            q.SetParam(QStringLiteral("f"), hoy);
            EXPECT_TRUE(q.Exec()) << q.LastError().message.toStdString();
        }
        EXPECT_TRUE(IncrementaContadorCRM(altra, login));
        altra.Commit();
        altra.Close();
        // The poll (the 30-second timer's work) sees it and the list reloads.
        f->ID_OnTimer();
        WaitFor([f, itemsAbans] { return f->Pagines->PlannerDia->Items().size() == itemsAbans + 1; });
        itemsDespres = int(f->Pagines->PlannerDia->Items().size());
        user.Picture(sub, QStringLiteral("day-reloaded"));

        // The go-to of a hint's preview opens the task on the maintenance page: the task's key is
        // its number in eight characters, then its user.
        KDHintAPreviewObreDocument(GLOB().ThreadPrincipal->QuinaTaulaEs(QStringLiteral("KDCRM")),
                                   QStringLiteral("%1").arg(900, 8) + login.leftJustified(10));
        QCoreApplication::processEvents();
        paginaGoTo = f->PageControl->currentWidget() == f->Mant ? QStringLiteral("Mant") : QString();
        assumpteGoTo = f->Descrip->text().trimmed();
        user.Picture(sub, QStringLiteral("go-to"));
        sub->close();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(paginaInicial, QStringLiteral("ListaDiaria"));
    EXPECT_TRUE(timerDia);
    EXPECT_FALSE(timerMant);
    EXPECT_EQ(avis, QStringLiteral("El final de la tarea debe ser posterior a su inicio."));
    EXPECT_EQ(assumpte, QStringLiteral("VISITA CLIENTE"));
    EXPECT_EQ(destinatariLlamada, QStringLiteral("Cliente"));
    EXPECT_EQ(assumpteProposat, QStringLiteral("Llamar a BAR PLAZA"));
    EXPECT_EQ(assumpteLlamada, QStringLiteral("Llamar a BAR PLAZA"));
    EXPECT_EQ(primerDiaSetmana, 1);
    EXPECT_EQ(paginaDia, QStringLiteral("ListaDiaria"));
    EXPECT_EQ(diaObert, 2);
    EXPECT_EQ(paginaSetmanaTriada, QStringLiteral("ListaSemanal"));
    EXPECT_TRUE(setmanaTriada);
    EXPECT_GE(itemsAbans, 1);
    EXPECT_EQ(itemsDespres, itemsAbans + 1);
    EXPECT_EQ(paginaGoTo, QStringLiteral("Mant"));
    EXPECT_EQ(assumpteGoTo, QStringLiteral("LLAMADA DESDE OTRO PUESTO"));
    // The refusal is the one message the walk meets.
    ExpectClean(user, {QStringLiteral("El final de la tarea debe ser posterior a su inicio.")});
}

}  // namespace
