// The line extra-fields journey: the supervisor opens Configuración > Definir Operaciones >
// Opciones y Parámetros, presses the extra-fields button, drags a new field from the designer's
// tool onto the lines' design area, names it LOTE and accepts; the options are saved. Then, in
// Procesos > Ventas, a stored delivery note is found and, from its footer, the lines' extra fields
// open: the lot typed there goes into every line of the delivery note.
#include "Recorregut.h"

#include "AlbaraGuardat.h"
#include "FinestraDocument.h"
#include "KD.Operacions.Configuracio.h"
#include "KD.Operacions.Vendes.h"
#include "Z72.CampsExtra.Disseny.h"
#include "Z72.CampsExtra.Linia.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace journey;

namespace {

// Designs a field in one window and fills it in another, with the database column LOTE as the link
// between them. Two answers are queued under the same window name, Z72MantaF, so their order
// matters: the first designs the field and the second types into it. The configuration dialog is
// shared between its own handler and the designer's, which saves it through a timer. The function
// below reads the column back, one entry per line of the note, and gives an empty list if the
// query does not open.
QStringList Lots()
{
    QStringList r;
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(),
                 QStringLiteral("SELECT LOTE FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=30 ORDER BY L_LINEA"));
    if (q.Open())
        for (; !q.Eof(); q.Next())
            r << q.Value(0).toString().trimmed();
    // The query is closed before the commit ends the transaction it read in.
    q.Close();
    GLOB().ThreadPrincipal->ConnexioEmpresa().Commit();
    return r;
}

// A press on the tool, moves with the button down, and the release over the design area.
void ArrossegaEina(QToolButton* parEina, QScrollArea* parArea, QPoint parDesti)
{
    // Tool and design area have different coordinate systems, so both ends go through global
    // positions. The events are all sent to the tool, because in Qt the widget where the button
    // was pressed keeps receiving the mouse until the release.
    const QPoint inici = parEina->mapToGlobal(QPoint(17, 17));
    const QPoint fi = parArea->viewport()->mapToGlobal(parDesti);
    QTest::mousePress(parEina, Qt::LeftButton, Qt::NoModifier, QPoint(17, 17));
    // A short first step: 12 + 12 = 24 pixels, beyond Qt's default drag distance of 10.
    QTest::mouseMove(parEina, parEina->mapFromGlobal(inici + QPoint(12, 12)));
    QTest::mouseMove(parEina, parEina->mapFromGlobal((inici + fi) / 2));
    QTest::mouseMove(parEina, parEina->mapFromGlobal(fi));
    QTest::mouseRelease(parEina, Qt::LeftButton, Qt::NoModifier, parEina->mapFromGlobal(fi));
}

TEST_F(Journey, LineFieldDesignedInTheOptionsAndFilledFromADeliveryNote)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    // A QPointer turns null if the dialog is destroyed, which the delayed save checks before using
    // it.
    QPointer<TKDEMCOF> configuracio;
    bool dissenyObert = false, desat = false;
    QString botoB, abans;
    QStringList lots;
    user.Expect(QStringLiteral("KDEMCOF"), [&](QWidget* w) {
        configuracio = qobject_cast<TKDEMCOF*>(w);
        if (!configuracio) {
            ADD_FAILURE() << "not the company configuration";
            w->close();
            return;
        }
        // Typing waits until the form has left its empty state.
        WaitFor([&] { return configuracio->Estat() != etBuit; });
        // A new company is never saved without a name.
        configuracio->Codi->setFocus();
        // Selecting the text first makes the typed name replace whatever the field holds.
        configuracio->Codi->selectAll();
        QTest::keyClicks(configuracio->Codi, QStringLiteral("BAR PRUEBA"));
        ScriptedUser::Click(w, QStringLiteral("BotoConfig"));
    });
    user.Expect(QStringLiteral("Z72MantaF"), [&](QWidget* w) {
        auto* m = qobject_cast<tZ72MantaF*>(w);
        TZ72cExtraFrame* d = m ? m->cDissenyExtraFrame : nullptr;
        if (!d) {
            ADD_FAILURE() << "the line dialog is not designing";
            w->close();
            return;
        }
        // A timeout is just noted here, so the pointer is tested again before each use below.
        dissenyObert = WaitFor([d] { return d->FinestraObjectes && d->FinestraObjectes->isVisible(); });
        user.Picture(w, QStringLiteral("line-designer"));
        if (d->FinestraObjectes)
            user.Picture(d->FinestraObjectes, QStringLiteral("line-designer-container"));
        ArrossegaEina(d->BotoCamp, d->ScrollBoxActiu(), QPoint(80, 30));
        Processa();
        // An empty structure means the drop created no field; the design is then cancelled, as
        // there are no properties to edit.
        if (d->cExtraControls->EstructuraBD.empty() || !d->FinestraObjectes) {
            ADD_FAILURE() << "the dragged field was not placed";
            d->BotoESCClick();
            return;
        }
        auto* full = d->FinestraObjectes->DlgPropietats;
        full->Editor("camp")->setText(QStringLiteral("LOTE"));
        // Setting text from code does not count as user editing, so Return follows to make the
        // editor take the value. The name has to match the column Lots reads, and the length of 12
        // leaves room for the 9 characters of "L-2026-07".
        QTest::keyClick(full->Editor("camp"), Qt::Key_Return);
        full->Editor("longitud")->setText(QStringLiteral("12"));
        QTest::keyClick(full->Editor("longitud"), Qt::Key_Return);
        Processa();
        user.Picture(w, QStringLiteral("line-designer-field"));
        // Once the design is stored the options are saved (the company opens again).
        QTimer::singleShot(500, qApp, [&] {
            if (TKDEMCOF* f = configuracio) {
                // This guard is armed before the save, because the save may keep the dialog open.
                // After eight seconds it rejects a dialog still visible so the journey can go on;
                // with the dialog as context, it is dropped if the dialog is destroyed.
                QTimer::singleShot(8000, f, [f] {
                    if (f->isVisible()) {
                        ADD_FAILURE() << "the company configuration did not close";
                        f->reject();
                    }
                });
                f->BotoINTClick();
                desat = true;
            }
        });
        d->FinestraObjectes->BotoINT->click();
    });
    user.Expect(QStringLiteral("Z72MantaF"), [&](QWidget* w) {
        user.Picture(w, QStringLiteral("line-fields"));
        // The control's name is a fixed prefix plus the name given in the designer.
        auto* lot = w->findChild<tZ72Edit*>(QStringLiteral("CAMPO_EXTRA_LOTE"));
        if (!lot) {
            ADD_FAILURE() << "no LOTE field in the line dialog";
            w->close();
            return;
        }
        // Read before typing, to show that the new field starts empty.
        abans = lot->text().trimmed();
        lot->setFocus();
        QTest::keyClicks(lot, QStringLiteral("L-2026-07"));
        ScriptedUser::Click(w, QStringLiteral("BotoINT"));
    });
    user.AtMainWindow([&](TZ72MainF& main) {
        EXPECT_TRUE(TriggerWhenEnabled(main, OperacioOpcionsEmpresa));
        Processa();
        // Saving the options opens the company again, so the note is inserted after waiting for
        // the connection.
        WaitFor([] { return GLOB().ThreadPrincipal->ConnexioEmpresa().Connected(); }, 20000);
        InsereixAlbaraGuardat();
        QMdiSubWindow* sub = nullptr;
        TKDVECL* f = ObreVendes(main, sub);
        if (!f)
            return;
        BuscaAlbaraGuardat(*f);
        // State, visibility and enabling are joined before the click, so a button both visible and
        // enabled ends in "/1/1".
        botoB = QStringLiteral("%1/%2/%3").arg(int(f->Estat())).arg(f->Boto2LinB->isVisible()).arg(f->Boto2LinB->isEnabled());
        user.Picture(sub, QStringLiteral("delivery-note-shown"));
        QTest::mouseClick(f->Boto2LinB, Qt::LeftButton);
        Processa();
        // The lots are read before the sale window's own BotoINT, which shows that accepting the
        // fields dialog has already stored them.
        lots = Lots();
        QTest::mouseClick(f->BotoINT, Qt::LeftButton);
        Processa();
        sub->close();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(dissenyObert);
    EXPECT_TRUE(desat);
    EXPECT_EQ(botoB, QStringLiteral("%1/1/1").arg(int(etMostra)));
    EXPECT_EQ(abans, QString());
    EXPECT_EQ(lots, QStringList({QStringLiteral("L-2026-07"), QStringLiteral("L-2026-07")}));
    ExpectClean(user, user.Messages);
}

}  // namespace
