// The agenda reports journey: a supplier with two tasks in its agenda, one of them of another
// supplier. From Ficheros > Proveedores the user opens the supplier, goes to its contacts page and
// prints its task list (F4): the dialog asks only the dates, kind and status; its F4 writes the
// list to a PDF file, which holds the supplier's task and not the other's.
#include "Recorregut.h"

#include "KD.Operacions.MantenimentPRO.h"
#include "Llistats.Dialegs.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.DBGrid.h"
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
#include <QTest>

using namespace journey;

namespace {

// Prints a supplier's task list from its contacts page and checks both the questions asked and the
// text of the resulting PDF. Two suppliers with one task each are inserted, and the journey stops
// if an insert fails. Two handlers are nested: the one for the report dialog queues the one for
// the export dialog, because the second opens while the first is still on screen. The outer
// handler fills preguntes and vist, which are compared after Start returns.
bool InsereixDades()
{
    const QDate avui = GLOB().DataUsuari().date();
    return Executa("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA) VALUES (7,'ACEITES DEL SUR')")
           && Executa("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA) VALUES (8,'BODEGAS NORTE')")
           && Executa("INSERT INTO KDCRM (X_NUMERO,X_USUARIO,X_TIP_DEST,X_NUM_PRO,X_TAREA,X_STATUS,X_FECHA_I,X_HORA_I,X_FECHA_F,"
                      "X_HORA_F,X_ASUNTO) VALUES (1,'X','P',7,'V','P',:d,'0930',:d,'1000','VISITA ACEITES')",
                      {{"d", avui}})
           && Executa("INSERT INTO KDCRM (X_NUMERO,X_USUARIO,X_TIP_DEST,X_NUM_PRO,X_TAREA,X_STATUS,X_FECHA_I,X_HORA_I,X_FECHA_F,"
                      "X_HORA_F,X_ASUNTO) VALUES (2,'X','P',8,'T','P',:d,'1100',:d,'1130','LLAMADA BODEGAS')",
                      {{"d", avui}});
}

// Used on the early exits. Being void, it can be returned straight from the journey's lambda, and
// the flag is set before close() is called.
void Tanca(TZ72MainF& main)
{
    main.TancarProgramaSenseCapPregunta = true;
    main.close();
}

}  // namespace

TEST_F(Journey, TheSuppliersTaskListPrintsFromItsContactsPage)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, QStringLiteral("secreto1"));
    QStringList vist;
    QStringList preguntes;
    const QString pdf = root.file(QStringLiteral("task-list.pdf"));
    user.AtMainWindow([&](TZ72MainF& main) {
        if (!InsereixDades())
            return Tanca(main);
        QMdiSubWindow* sub = OpenByOperation(main, OperacioProveidors);
        auto* f = sub ? qobject_cast<TKDPRMF*>(sub->widget()) : nullptr;
        if (f == nullptr) {
            ADD_FAILURE() << "the suppliers window did not open";
            return Tanca(main);
        }
        f->Codi->setFocus();
        f->Codi->clear();
        QTest::keyClicks(f->Codi, QStringLiteral("7"));
        QTest::keyClick(f->Codi, Qt::Key_Return);
        // The supplier must be on show before the page is changed, as the contacts grid lists the
        // tasks of the supplier shown.
        WaitFor([f] { return f->Estat() == etMostra; }, 3000);
        f->PageControl->setCurrentWidget(f->FullContactesCRM);
        // The buttons are refreshed on each try, so F4's state is up to date when it is read. Both
        // the grid's data and an enabled F4 are required before going on.
        WaitFor([f] { f->RefrescaBotonsSegonsPosicio(); return f->GridCRM->TeDades() && f->BotoF4->isEnabled(); }, 5000);
        user.Picture(sub, QStringLiteral("supplier-contacts"));
        user.Expect(QStringLiteral("TZ72LISRF"), [&](QWidget* w) {
            auto* d = static_cast<TZ72LISRF*>(w);
            RunEventsFor(200);
            // findChild also returns hidden controls, so visibility decides what counts as asked.
            // The last two names are included to show that they are not asked. preguntes follows
            // the order of this list, not the order on screen.
            for (const char* nom : {"Fecha_Inicial", "Fecha_Final", "Tarea", "Estado", "TipoDestinatario", "NumeroProveedor"})
                if (QWidget* c = d->findChild<QWidget*>(QString::fromLatin1(nom)); c && c->isVisible())
                    preguntes << QString::fromLatin1(nom);
            user.Inspect(d, QStringLiteral("task-list-dialog"));
            user.Picture(d, QStringLiteral("task-list-dialog"));
            vist << QStringLiteral("dialog");
            // The path is captured by value, so this handler does not depend on the outer one's
            // variables.
            user.Expect(QStringLiteral("tLLExportDialog"), [pdf](QWidget* e) {
                auto* x = static_cast<tLLExportDialog*>(e);
                if (auto* nom = x->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    nom->setText(pdf);
                x->accept();
            });
            // Same order as a user tabbing to the button: active window, focus, then the refresh
            // that lets the bar follow the focus. F4 is clicked only after that.
            QApplication::setActiveWindow(d);
            d->BotoINT->setFocus(Qt::TabFocusReason);
            WaitFor([d] { return d->BotoINT->hasFocus(); }, 1000);
            if (d->DefinicioFinestraActual)
                d->DefinicioFinestraActual->RefrescaBotonsSegonsPosicio();
            d->BotoF4->click();
            // Waits for the file while the dialog is still open, before it is dismissed.
            WaitFor([&] { return QFile::exists(pdf); }, 15000);
            // The dialog may already have closed by itself after the export, and ESC is clicked
            // only if it has not.
            if (d->isVisible())
                d->BotoESC->click();
        });
        f->BotoF4->click();
        // The limit leaves room for the waits inside the handler: 200 + 1000 + 15000 ms is 16.2
        // seconds, under the 20 allowed here.
        WaitFor([&user] { return user.ScriptDone(); }, 20000);
        sub->close();
        // Lets the events left by closing the supplier window run before the main window is
        // closed.
        QCoreApplication::processEvents();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(vist.join(u',').toStdString(), "dialog") << user.Messages.join(u'\n').toStdString();
    const QString text = testsupport::RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("VISITA ACEITES"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ACEITES DEL SUR"))) << text.toStdString();
    // An empty text would pass this check too; it is the two checks above that show the list was
    // really printed. Both tasks share user, date and status, so those cannot be what keeps the
    // other supplier's task out.
    EXPECT_FALSE(text.contains(QStringLiteral("LLAMADA BODEGAS"))) << text.toStdString();
    // From a supplier the addressee is fixed: only the dates, kind and status are asked.
    EXPECT_EQ(preguntes.join(u',').toStdString(), "Fecha_Inicial,Fecha_Final,Tarea,Estado");
    ExpectClean(user, user.Messages);
}
