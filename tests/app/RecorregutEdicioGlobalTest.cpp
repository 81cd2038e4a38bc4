// Two listings reached from windows that print their own contents: F4 on the global-edit page of the
// customers window opens the global-edit list's dialog, which shows the grid's rows on screen; and the
// company notepad, opened from its menu item, prints its text from the foot on the test print scheduler.
#include "Recorregut.h"

#include "../reports/printing/PlanificadorCups.h"
#include "KD.Clients.Regles.h"
#include "KD.Operacions.MantenimentCLI.h"
#include "Llistats.Preview.Finestra.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.CuaImpressio.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Operacions.Agenda.h"
#include "Z72.Operacions.Agenda_B.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>

using namespace journey;

namespace {

// Runs two journeys through the live program with a scripted user. Each one answers the first
// start through this helper, registers the steps to take at the main window and then calls Start,
// which returns once those steps have closed the program. The handler for a dialog is registered
// before the click or menu item that opens it. What the handlers see is kept in locals captured by
// reference, so the checks on them come after Start.
void Entra(ScriptedUser& user)
{
    AnswerFirstStart(user, kClau);
}

TEST_F(Journey, TheGlobalEditPageListsItsRowsOnScreen)
{
    ScriptedUser user(Pictures());
    Entra(user);
    QStringList vist;
    user.AtMainWindow([&](TZ72MainF& main) {
        Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (7001,'BAR RECORRIDO UNO')"));
        Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (7002,'BAR RECORRIDO DOS')"));
        QMdiSubWindow* sub = OpenByOperation(main, OperacioClients);
        auto* f = sub ? qobject_cast<tZ72MantMDIF*>(sub->widget()) : nullptr;
        ASSERT_NE(f, nullptr) << "the customers window did not open";
        f->PageControl->setCurrentWidget(f->EdGlo);
        // The F4 list needs rows to work on, so the journey waits until the page is in global edit
        // and the grid has an active row; a negative index means none yet.
        WaitFor([f] { return f->EnEdicioGlobal() && f->DBGrid->FilaActiva() >= 0; }, 5000);
        user.Picture(sub, QStringLiteral("global-edit"));
        user.Expect(QStringLiteral("TZ72LISRF"), [&](QWidget* w) {
            auto* d = static_cast<TZ72LISRF*>(w);
            user.Inspect(d, QStringLiteral("global-edit-list"));
            user.Picture(d, QStringLiteral("global-edit-list"));
            // Registered from inside the list dialog's own handler, because the preview opens on
            // top of that dialog, from the BotoINT click below.
            user.Expect(QStringLiteral("TLLPreviewF"), [&](QWidget* p) {
                auto* preview = static_cast<TLLPreviewF*>(p);
                RunEventsFor(400);
                user.Inspect(preview, QStringLiteral("global-edit-preview"));
                user.Picture(preview, QStringLiteral("global-edit-preview"));
                vist << QStringLiteral("preview");
                preview->Cancelar->click();
            });
            QApplication::setActiveWindow(d);
            d->BotoINT->setFocus(Qt::TabFocusReason);
            WaitFor([d] { return d->BotoINT->hasFocus(); }, 1000);
            // The buttons depend on where the focus is, so their state is refreshed after the
            // focus has arrived and before the click.
            d->DefinicioFinestraActual->RefrescaBotonsSegonsPosicio();
            d->BotoINT->click();
            d->BotoESC->click();
        });
        f->BotoF4->click();
        WaitFor([&user] { return user.ScriptDone(); }, 5000);
        sub->close();
        // Set before close(), which delivers the close event at once.
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    // An empty list means the preview never opened; a second entry would mean it opened twice.
    EXPECT_EQ(vist, QStringList{QStringLiteral("preview")});
    ExpectClean(user, user.Messages);
}

TEST_F(Journey, TheCompanyNotepadPrintsFromItsFoot)
{
    // Declared before the user, so it is destroyed after it and outlives the program's run.
    PlanificadorCups cups;
    OBRE_PLANIFICADOR_CUPS(cups);
    ScriptedUser user(Pictures());
    Entra(user);
    const QString cola = QStringLiteral("QuorvaColor");
    QString imprès;
    user.AtMainWindow([&](TZ72MainF& main) {
        user.Expect(QStringLiteral("AgendaF"), [&](QWidget* w) {
            auto* a = static_cast<TZ72AgendaF*>(w);
            a->MemoAgenda->setPlainText(QStringLiteral("Llamar al gestor el lunes\n\nPedir doce cajas de vino"));
            user.Picture(a, QStringLiteral("notepad"));
            // Up to three tries, ending as soon as the last paragraph has been printed.
            for (int intent = 0; intent < 3 && !imprès.contains(QStringLiteral("Pedir doce cajas")); ++intent) {
                // The jobs already in the queue are noted on each try, so that TextNou can tell
                // the new ones from them.
                const QStringList abans = cups.Treballs(cola);
                QApplication::setActiveWindow(a);
                a->BotoINT->setFocus(Qt::TabFocusReason);
                WaitFor([a] { return a->AlPeu; }, 1000);
                a->BotoFIN->click();
                // Printing is over when there is no queue, or when it is empty and has no thread
                // left. The null test comes first because the other two calls go through the
                // pointer.
                WaitFor([] { return CuaImpressio() == nullptr || (CuaImpressio()->Count() == 0 && !CuaImpressio()->TeFil()); },
                        30000);
                imprès = cups.TextNou(cola, abans, QStringLiteral("Pedir doce cajas"));
            }
            a->BotoINT->click();
        });
        TriggerWhenEnabled(main, OperacioAgenda);
        WaitFor([&user] { return user.ScriptDone(); }, 5000);
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    // The loop waits for the last paragraph, so this check shows that the text before the blank
    // line was printed too.
    EXPECT_TRUE(imprès.contains(QStringLiteral("Llamar al gestor el lunes"))) << imprès.toStdString();
    EXPECT_TRUE(imprès.contains(QStringLiteral("Pedir doce cajas de vino"))) << imprès.toStdString();
    ExpectClean(user, user.Messages);
}

}  // namespace
