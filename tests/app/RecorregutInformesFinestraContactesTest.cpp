// The agenda's printing from the contacts window: after the first start the user opens
// Procesos > Contactos from the menu, shows today's visit on the maintenance page and prints its
// task sheet (F4) to a PDF file, then on the day's list prints the planning report (F4) to
// another; both files hold the visit. The confirm button on the day's list closes the window.
#include "Recorregut.h"

#include "KD.Operacions.Contactes.Pagines.h"
#include "KD.Operacions.Contactes.h"
#include "Llistats.Dialegs.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <QTest>

using namespace journey;

namespace {

void Tanca(TZ72MainF& main)
{
    main.TancarProgramaSenseCapPregunta = true;
    main.close();
}

void Pestanya(TKDCRMF* f, QWidget* w)
{
    QTabBar* barra = f->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(f->PageControl->indexOf(w)).center());
    QCoreApplication::processEvents();
}

// The report dialog's F4 writes the report to parPdf through the export dialog.
void ImprimeixAPdf(ScriptedUser& user, QStringList& vist, const QString& parNom, const QString& parPdf)
{
    user.Expect(QStringLiteral("TZ72LISRF"), [&user, &vist, parNom, parPdf](QWidget* w) {
        auto* d = static_cast<TZ72LISRF*>(w);
        user.Inspect(d, parNom);
        user.Picture(d, parNom);
        vist << parNom;
        user.Expect(QStringLiteral("tLLExportDialog"), [parPdf](QWidget* e) {
            auto* x = static_cast<tLLExportDialog*>(e);
            if (auto* nom = x->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                nom->setText(parPdf);
            x->accept();
        });
        QApplication::setActiveWindow(d);
        d->BotoINT->setFocus(Qt::TabFocusReason);
        WaitFor([d] { return d->BotoINT->hasFocus(); }, 1000);
        if (d->DefinicioFinestraActual)
            d->DefinicioFinestraActual->RefrescaBotonsSegonsPosicio();
        d->BotoF4->click();
        WaitFor([parPdf] { return QFile::exists(parPdf); }, 15000);
        if (d->isVisible())
            d->BotoESC->click();
    });
}

}  // namespace

TEST_F(Journey, TheTaskSheetAndThePlanningReportPrintFromTheContactsWindow)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, QStringLiteral("secreto1"));
    QStringList vist;
    bool tancada = false;
    const QString fitxa = root.file(QStringLiteral("task-sheet.pdf"));
    const QString planificacio = root.file(QStringLiteral("planning.pdf"));
    user.AtMainWindow([&](TZ72MainF& main) {
        const QDate avui = GLOB().DataUsuari().date();
        const QString jo = GLOB().ThreadPrincipal->LUsuari().trimmed();
        if (!Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (7,'BAR PLAZA')")
            || !Executa("INSERT INTO KDCRM (X_NUMERO,X_USUARIO,X_TIP_DEST,X_NUM_CLI,X_TAREA,X_STATUS,X_FECHA_I,X_HORA_I,X_FECHA_F,"
                     "X_HORA_F,X_ASUNTO,X_DETALLE) VALUES (1,:u,'C',7,'V','P',:d,'1000',:d,'1100','VISITA BODEGA',:det)",
                     {{"u", jo}, {"d", avui}, {"det", QByteArray("Revisar el pedido de vino")}}))
            return Tanca(main);
        QMdiSubWindow* sub = OpenByOperation(main, OperacioContactesCRM);
        QPointer<TKDCRMF> f = sub ? qobject_cast<TKDCRMF*>(sub->widget()) : nullptr;
        if (!f) {
            ADD_FAILURE() << "the contacts window did not open";
            return Tanca(main);
        }
        // The task on the maintenance page, the focus on the confirm button: F4 is its sheet.
        Pestanya(f, f->Mant);
        f->Codi->setFocus();
        f->Codi->clear();
        QTest::keyClicks(f->Codi, QStringLiteral("1"));
        QTest::keyClick(f->Codi, Qt::Key_Return);
        WaitFor([f] { return f->Estat() == etMostra; }, 3000);
        f->BotoINT->setFocus(Qt::TabFocusReason);
        WaitFor([f] { f->RefrescaBotonsSegonsPosicio(); return f->BotoF4->isEnabled() && f->Boto2LinC->isEnabled(); }, 3000);
        user.Picture(sub, QStringLiteral("task-shown"));
        ImprimeixAPdf(user, vist, QStringLiteral("task-sheet-dialog"), fitxa);
        f->BotoF4->click();
        WaitFor([&user] { return user.ScriptDone(); }, 20000);

        // The day's list: F4 is the planning report of the day.
        Pestanya(f, f->findChild<QWidget*>(QStringLiteral("ListaDiaria")));
        WaitFor([f] { f->RefrescaBotonsSegonsPosicio(); return f->BotoF4->isEnabled(); }, 3000);
        user.Picture(sub, QStringLiteral("day-list"));
        ImprimeixAPdf(user, vist, QStringLiteral("planning-dialog"), planificacio);
        f->BotoF4->click();
        WaitFor([&user] { return user.ScriptDone(); }, 20000);
        // The confirm button on a planner page closes the window.
        f->BotoINT->click();
        WaitFor([f] { return f.isNull() || !f->isVisible(); }, 5000);
        tancada = f.isNull() || !f->isVisible();
        QCoreApplication::processEvents();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(vist.join(u',').toStdString(), "task-sheet-dialog,planning-dialog") << user.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(tancada);
    const QString textFitxa = testsupport::RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fitxa, QStringLiteral("-")});
    EXPECT_TRUE(textFitxa.contains(QStringLiteral("VISITA BODEGA"))) << textFitxa.toStdString();
    EXPECT_TRUE(textFitxa.contains(QStringLiteral("Revisar el pedido de vino"))) << textFitxa.toStdString();
    const QString textPla =
        testsupport::RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), planificacio, QStringLiteral("-")});
    EXPECT_TRUE(textPla.contains(QStringLiteral("VISITA BODEGA"))) << textPla.toStdString();
    EXPECT_TRUE(textPla.contains(QStringLiteral("10:00"))) << textPla.toStdString();
    ExpectClean(user, user.Messages);
}
