// The pre-customers journey: the supervisor turns on pre-customers in the company configuration,
// opens Ficheros > Pre-clientes, opens the import of another company's pre-customers from the
// empty window, keeps a prospect (the first one opens their number range), looks at its contacts
// page with a contact's detail under the grid and at its detail page, and converts it into a
// customer.
#include "Recorregut.h"

#include "KD.Operacions.Configuracio.h"
#include "KD.Operacions.Contactes.DetallContacte.h"
#include "KD.Operacions.MantenimentPCL.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"

#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

using namespace journey;

namespace {

// Runs a one-value query on the company connection and gives its first column as trimmed text. No
// row, a failed open and a null all come back as an empty string, so an aggregate such as MAX over
// no rows, which returns one null row, also reads as empty. The commit comes after the value is
// copied out and ends the transaction open on that connection, so a caller that polls does not
// keep rereading inside the same one.
QString ValorEmpresa(const QString& sql)
{
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(), sql);
    if (!q.Open() || q.Eof())
        return {};
    const QString v = q.Value(0).toString().trimmed();
    q.Close();
    GLOB().ThreadPrincipal->ConnexioEmpresa().Commit();
    return v;
}

// Each dialog's handler or message answer is queued before the action that brings the dialog up,
// in the order the dialogs appear. The callbacks only record most of what they see; the checks on
// those records run after Start returns.
TEST_F(Journey, PreCustomersAreTurnedOnKeptAndConvertedIntoACustomer)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    bool opcioVisible = false;
    user.Expect(QStringLiteral("KDEMCOF"), [&](QWidget* w) {
        auto* f = qobject_cast<TKDEMCOF*>(w);
        if (!f) {
            ADD_FAILURE() << "not the company configuration";
            w->close();
            return;
        }
        // The fields are touched only once the window has left etBuit, so the test for an empty
        // name below looks at the loaded row and not at a blank form.
        EXPECT_TRUE(WaitFor([f] { return f->Estat() != etBuit; })) << "the settings row was not read";
        Processa();
        // Typed only when the loaded row has no text here; an existing value is kept.
        if (f->Codi->text().trimmed().isEmpty()) {
            f->Codi->setFocus();
            QTest::keyClicks(f->Codi, QStringLiteral("BAR PRUEBA"));
        }
        f->ScrollBoxOpcions->ensureWidgetVisible(f->CBPreClients);
        // isVisibleTo asks whether the box would show with the window, regardless of scrolling, so
        // the scroll above serves the picture and not this check.
        opcioVisible = f->CBPreClients->isVisibleTo(f) && f->CBPreClients->isEnabled();
        f->CBPreClients->SetChecked(true);
        Processa();
        user.Picture(f, QStringLiteral("pre-customer-option"));
        // Armed before the accept click, because a dialog that refuses to close would otherwise
        // stall the journey. After 8 seconds a window still visible is reported and rejected. With
        // f as context object, the timer is dropped if the dialog is destroyed first.
        QTimer::singleShot(8000, f, [f] {
            if (f->isVisible()) {
                ADD_FAILURE() << "the company configuration did not close";
                f->reject();
            }
        });
        f->BotoINTClick();
    });
    // The starting values are ones the final checks refuse, so a step that is never reached fails
    // the test instead of passing unnoticed.
    QString opcio, numero, client, nomClient, preclients, titolImportacio, detallContacte, copies;
    bool copiesSenceres = false;
    bool menuActiu = false, importacioActiva = false, empresaOrigen = false, detallVisible = false;
    user.AtMainWindow([&](TZ72MainF& main) {
        EXPECT_TRUE(TriggerWhenEnabled(main, OperacioOpcionsEmpresa));
        Processa();
        opcio = ValorEmpresa(QStringLiteral("SELECT I_PRECLI FROM KDINI"));
        // The user opens Ficheros: the item is there and usable now.
        QMenu* fitxers = main.MenuPerTag(1001);
        ASSERT_NE(fitxers, nullptr);
        // popup returns at once, unlike exec, so the action's state can be read while the menu is
        // open.
        fitxers->popup(main.mapToGlobal(QPoint(10, 10)));
        Processa();
        menuActiu = main.AccioPerTag(OperacioPreclients) && main.AccioPerTag(OperacioPreclients)->isEnabled();
        fitxers->hide();
        QMdiSubWindow* sub = OpenByOperation(main, OperacioPreclients);
        auto* f = sub ? qobject_cast<TKDPCMF*>(sub->widget()) : nullptr;
        ASSERT_NE(f, nullptr) << "the pre-customers window did not open";
        user.Inspect(f, QStringLiteral("KDPCMF"));
        // The empty window, the focus on the number: the third button imports pre-customers.
        QApplication::setActiveWindow(f->window());
        f->Codi->clear();
        f->Codi->setFocus(Qt::TabFocusReason);
        WaitFor([f] { return f->Codi->hasFocus(); });
        // The button state is recomputed on every poll, since it depends on where the focus is.
        importacioActiva = WaitFor([f] {
            f->RefrescaBotonsSegonsPosicio();
            return f->Boto2LinC->isEnabled();
        });
        // The handler is queued only if the button can be clicked; otherwise it would stay pending
        // and could meet a later window. It leaves by BotoESC, so nothing is imported and the
        // prospect kept below is the only pre-customer the journey adds.
        if (importacioActiva) {
            user.Expect(QStringLiteral("TZ72TRARF"), [&](QWidget* w) {
                Processa();
                user.Picture(w, QStringLiteral("import"));
                for (QLabel* l : w->findChildren<QLabel*>())
                    if (l->isVisible() && l->text().contains(QStringLiteral("otra empresa")))
                        titolImportacio = l->text().simplified();
                empresaOrigen = w->findChild<QWidget*>(QStringLiteral("Numero_Empresa_Origen_PADURE")) != nullptr;
                if (auto* t = qobject_cast<TZ72TRARF*>(w))
                    t->BotoESC->click();
                else
                    w->close();
            });
            QTest::mouseClick(f->Boto2LinC, Qt::LeftButton);
            // The import is the last entry queued so far, so an empty script means its window has
            // been handled.
            WaitFor([&user] { return user.ScriptDone(); });
        }
        Processa();
        f->Codi->setFocus();
        f->Codi->clear();
        // Return on an empty number asks for a new one; here it gives 10000, which the final check
        // expects.
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
        numero = f->Codi->TextSenseFormat().trimmed();
        f->Descrip->setFocus();
        QTest::keyClicks(f->Descrip, QStringLiteral("PROSPECTO SL"));
        f->BotoFINClick();
        Processa();
        user.Picture(sub, QStringLiteral("pre-customer-kept"));
        // The copies' label names them and ends before its field.
        auto* lCopies = f->findChild<QLabel*>(QStringLiteral("LCOPIAS"));
        auto* eCopies = f->findChild<QWidget*>(QStringLiteral("COPIAS"));
        if (lCopies && eCopies) {
            copies = lCopies->text();
            // The label's text must end at or before the field's left edge: a label at x 10 with
            // text 40 wide ends at 50 and fits a field at 50, but not one at 49.
            copiesSenceres = lCopies->x() + lCopies->fontMetrics().horizontalAdvance(copies) <= eCopies->x();
        }
        // A colleague noted a call to the prospect in the agenda.
        Executa(QStringLiteral("INSERT INTO KDCRM (X_NUMERO, X_TIP_DEST, X_NUM_PCL, X_FECHA_I, X_USUARIO, X_TAREA, X_STATUS, "
                               "X_ASUNTO, X_DETALLE) VALUES (1, 'L', :p, :f, 'ANA', 'L', 'P', 'Primera llamada', "
                               "'Interesados en el menu de grupos')"),
                {{QStringLiteral("p"), numero.toInt()}, {QStringLiteral("f"), QDate::currentDate()}});
        // The agenda row is stored before the contacts page is shown, so the page has a contact to
        // list. Both pages are pictured; only the contacts page goes on to the detail steps.
        for (QWidget* pagina : {static_cast<QWidget*>(f->FullContactesCRM), static_cast<QWidget*>(f->FullMoviments)}) {
            f->PageControl->setCurrentWidget(pagina);
            Processa();
            user.Picture(sub, pagina->objectName());
            if (pagina != f->FullContactesCRM)
                continue;
            // The contact's detail under the grid, shown and hidden with the second button.
            WaitFor([f] {
                f->RefrescaBotonsSegonsPosicio();
                return f->Boto2LinB->isVisible() && f->Boto2LinB->isEnabled();
            });
            QTest::mouseClick(f->Boto2LinB, Qt::LeftButton);
            Processa();
            // Visibility and text are read between the two clicks, as the second click hides the
            // frame again.
            detallVisible = f->FrameDetalle->isVisible();
            detallContacte = f->FrameDetalle->Detalle_Detalle->toPlainText();
            user.Picture(sub, QStringLiteral("contact-detail"));
            QTest::mouseClick(f->Boto2LinB, Qt::LeftButton);
            Processa();
        }
        f->PageControl->setCurrentWidget(f->Mant);
        Processa();
        // Boto2LinB toggles the detail on the contacts page and converts on this one, so page and
        // position are set before the refresh that decides what it does.
        f->SetPosicio(poMRBotons);
        f->RefrescaBotonsSegonsPosicio();
        EXPECT_TRUE(f->Boto2LinB->isEnabled()) << "the conversion button";
        // Two answers in order: yes to the conversion, then the closing notice.
        user.ExpectMessage(QStringLiteral("Si"));
        user.ExpectMessage(QStringLiteral("Aceptar"));
        f->Boto2LinB->click();
        Processa();
        // MAX gives null until the customer row exists, which reads as empty and keeps the wait
        // going.
        EXPECT_TRUE(WaitFor([&] { return !ValorEmpresa(QStringLiteral("SELECT MAX(C_NUMERO) FROM KDCLI WHERE C_EMPRESA='PROSPECTO SL'")).isEmpty(); }));
        client = ValorEmpresa(QStringLiteral("SELECT MAX(C_NUMERO) FROM KDCLI WHERE C_EMPRESA='PROSPECTO SL'"));
        // A count of 0 shows that the prospect left KDPCL when it became a customer.
        preclients = ValorEmpresa(QStringLiteral("SELECT COUNT(*) FROM KDPCL"));
        user.Picture(sub, QStringLiteral("pre-customer-converted"));
        sub->close();
        Processa();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(user.ScriptDone());
    EXPECT_TRUE(opcioVisible);
    EXPECT_EQ(opcio, QStringLiteral("S"));
    EXPECT_TRUE(menuActiu);
    EXPECT_TRUE(importacioActiva) << "the import button of the empty window";
    EXPECT_EQ(titolImportacio.toStdString(), "Importar datos de otra empresa: pre-cliente");
    EXPECT_TRUE(empresaOrigen) << "the import asks for the company to copy from";
    EXPECT_TRUE(detallVisible);
    EXPECT_EQ(detallContacte.toStdString(), "Interesados en el menu de grupos");
    EXPECT_EQ(numero, QStringLiteral("10000")) << "a new company has no customers above 9999";
    EXPECT_EQ(copies.toStdString(), "Copias");
    EXPECT_TRUE(copiesSenceres);
    EXPECT_FALSE(client.isEmpty());
    // The customer gets a number of its own below 10000 and does not keep the prospect's 10000.
    EXPECT_LT(client.toInt(), 10000);
    EXPECT_EQ(preclients, QStringLiteral("0"));
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    EXPECT_TRUE(user.OffScreen.isEmpty()) << user.OffScreen.join(u'\n').toStdString();
}

}  // namespace
