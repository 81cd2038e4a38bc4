// The record cards journey: from Informes > T.P.V. the manager previews the ticket list, switches
// the record cards on with F7, rests the mouse on a waiter's number and reads the waiter's card,
// then clicks it: the preview steps aside and the waiters window opens on that waiter.
#include "Recorregut.h"

#include "Llistats.Motor.Document.h"
#include "Llistats.Preview.Finestra.h"
#include "KD.Calc.Schema.h"
#include "VQ.Informes.TPV.h"
#include "VQ.Operacions.Mestres.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Llistats.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>

using namespace journey;

namespace {

// Two tickets of today served by waiter 7.
bool InsereixDades()
{
    const QDate avui = GLOB().DataUsuari().date();
    if (!Executa("UPDATE OR INSERT INTO KDVEN (V_NUMERO,V_NOMBRE) VALUES (7,'ANA GARCIA') MATCHING (V_NUMERO)"))
        return false;
    for (int n = 1; n <= 2; ++n)
        if (!Executa("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_SERIE,J_NUM_DOC,J_TERMINAL,J_VENDEDOR,J_FECHA,J_HORA,"
                     "J_IMPORTE,J_DESCRIP,J_BASE_IMP,J_TOTAL,J_PERSONAS,J_ACUMULAD,J_TRA_FAC) VALUES (:n,1,'T','',:n,:ter,7,:d,'10:00',"
                     "12.5,'Ticket',10.33,12.5,2,'N','')",
                     {{"n", n}, {"ter", GLOB().LUsuari()}, {"d", avui}}))
            return false;
    return GLOB().ThreadPrincipal->ConnexioEmpresa().Commit();
}

QWidget* FinestraHint()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("TZ72Hint") && w->isVisible())
            return w;
    return nullptr;
}

}  // namespace

TEST_F(Journey, AWaitersCardFromTheTicketListOpensTheWaiter)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QStringList vist;
    user.AtMainWindow([&](TZ72MainF& main) {
        if (!InsereixDades()) {
            main.close();
            return;
        }
        QMdiSubWindow* sub = OpenByOperation(main, OperacioInformesTPV);
        TZ72LLISTF* f = TZ72LLISTF::Finestra();
        if (f == nullptr) {
            ADD_FAILURE() << "the point-of-sale report group did not open";
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
            return;
        }
        user.Expect(QStringLiteral("TLLPreviewF"), [&user, &vist](QWidget* w) {
            auto* p = static_cast<TLLPreviewF*>(w);
            RunEventsFor(400);
            // F7: record cards on.
            if (!GLOB().HintAPreviewActiu)
                QTest::keyClick(p, Qt::Key_F7);
            vist << (GLOB().HintAPreviewActiu ? QStringLiteral("hints-on") : QStringLiteral("hints-off"));
            tLLDocument* doc = p->FDocument();
            const auto* v = doc ? doc->vLlistaCamps.get() : nullptr;
            int area = -1;
            for (int i = 0; v && i < v->Count(); ++i)
                if (v->Taula.value(i) == NumTaulaKDVEN) {
                    area = i;
                    break;
                }
            if (area < 0) {
                ADD_FAILURE() << "no waiter value has a card";
                p->Cancelar->click();
                return;
            }
            const QPoint pagina((v->ValorsLeft[area] + v->ValorsRight[area]) / 2, (v->ValorsTop[area] + v->ValorsBottom[area]) / 2 - 4);
            const QPoint punt(int(pagina.x() * p->Zoom / 100), int(pagina.y() * p->Zoom / 100));
            QTest::mouseMove(p->Imatge, punt);
            // The cursor goes over the value, and the window gets the move as the system gives it.
            QTest::mouseMove(p->window()->windowHandle(), p->Imatge->mapTo(p->window(), punt + QPoint(1, 0)));
            WaitFor([] { return FinestraHint() != nullptr; }, 4000);
            vist << p->LlistaCongeladaClau();
            if (QWidget* carta = FinestraHint()) {
                vist << QStringLiteral("card");
                user.Picture(carta, QStringLiteral("waiter-card"));
            }
            user.Picture(p, QStringLiteral("ticket-list-with-card"));
            if (p->LlistaCongeladaClau().isEmpty()) {
                // Nothing to go to: the user closes the preview.
                p->Cancelar->click();
                return;
            }
            QTest::mouseClick(p->Imatge, Qt::LeftButton, {}, punt);
        });
        main.AreaMDI()->setActiveSubWindow(sub);
        f->ReixaFixes->setFocus();
        f->SeleccionaFila(f->ReixaFixes, 1);
        RunEventsFor(200);
        QApplication::setActiveWindow(f->BotoINT->window());
        f->BotoINT->setFocus(Qt::TabFocusReason);
        WaitFor([f] { return f->BotoINT->hasFocus(); }, 1000);
        if (tZ72LISRDef* def = f->DefinicioFinestraActual())
            def->RefrescaBotonsSegonsPosicio();
        f->BotoINT->click();
        WaitFor([&user] { return user.ScriptDone(); }, 15000);
        // The click opened the waiters window on that waiter.
        // The window shows the waiter's record, not only the number typed.
        const bool obert = WaitFor(
            [] { return VQVNMF != nullptr && VQVNMF->Codi->text().trimmed() == QLatin1String("7") && VQVNMF->Estat() == etMostra; }, 8000);
        vist << (obert ? QStringLiteral("waiter-7") : QStringLiteral("no-waiter"));
        if (VQVNMF)
            if (auto* s = qobject_cast<QMdiSubWindow*>(VQVNMF->parentWidget()))
                user.Picture(s, QStringLiteral("waiter-window"));
        // The kept preview is there to go back to.
        vist << (GLOB().FinestraPreview() ? QStringLiteral("kept") : QStringLiteral("not-kept"));
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(vist.join(u','), QStringLiteral("hints-on,7,card,waiter-7,kept")) << user.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(user.ScriptDone());
}
