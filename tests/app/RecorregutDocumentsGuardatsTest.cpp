// The stored documents journey: after the first start the user opens Procesos > Ventas, goes to
// the delivery notes, types customer 25, a blank series and number 30 and gets the stored
// delivery note with its lines; then leaves it, types the customer alone and gets a new delivery
// note with the next number, the customer's notes in red, and leaves it again.
#include "Recorregut.h"

#include "AlbaraGuardat.h"
#include "FinestraDocument.h"
#include "KD.Defs.ReixaLinies.h"
#include "KD.Operacions.Vendes.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTest>

using namespace journey;

namespace {

TEST_F(Journey, StoredDeliveryNoteFoundByPartyAndNumberThenANewOne)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QString carregat, linia, nou, notes, buit;
    bool bloquejat = false, alliberat = false;
    user.AtMainWindow([&](TZ72MainF& main) {
        InsereixAlbaraGuardat(QStringLiteral("!COBRAR ANTES DE SERVIR"));
        QMdiSubWindow* sub = nullptr;
        TKDVECL* f = ObreVendes(main, sub);
        if (!f)
            return;
        user.Inspect(f, QStringLiteral("KDVECL"));
        BuscaAlbaraGuardat(*f);
        carregat = QString::number(int(f->Estat())) + QLatin1Char('/') + QString::number(f->Reixa->RowCount()) +
                   QLatin1Char('/') + f->ImportTotal->text().trimmed();
        linia = f->Reixa->Cells(f->ColumnaSlot(kdcCodi), 1).trimmed() + QLatin1Char('/') +
                f->Reixa->Cells(f->ColumnaSlot(kdcQuantitat), 1).trimmed();
        user.Picture(sub, QStringLiteral("stored"));
        // The confirm button leaves it; the customer alone starts a new delivery note with the next number.
        QTest::mouseClick(f->BotoINT, Qt::LeftButton);
        QCoreApplication::processEvents();
        f->Client->setFocus();
        QTest::keyClicks(f->Client, QStringLiteral("25"));
        QTest::keyClick(f->Client, Qt::Key_Return);
        QCoreApplication::processEvents();
        f->Numero->setFocus();
        QTest::keyClick(f->Numero, Qt::Key_Return);
        QCoreApplication::processEvents();
        nou = QString::number(int(f->Estat())) + QLatin1Char('/') + f->Numero->text();
        notes = f->LObservacions->text();
        {
            tZ72BDLock altre;
            bloquejat = !altre.Get_Lock(QStringLiteral("CLI=25"), tZ72BD_Empresa, QStringLiteral("OTRO"));
        }
        user.Picture(sub, QStringLiteral("new"));
        QTest::mouseClick(f->BotoINI, Qt::LeftButton);
        QCoreApplication::processEvents();
        buit = QString::number(int(f->Estat())) + QLatin1Char('/') + f->Client->text();
        {
            tZ72BDLock altre;
            alliberat = altre.Get_Lock(QStringLiteral("CLI=25"), tZ72BD_Empresa, QStringLiteral("OTRO"));
        }
        sub->close();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    // The footer adds the lines up with their VAT: 30 at the company's 21 %.
    EXPECT_EQ(carregat, QString::number(int(etMostra)) + QStringLiteral("/2/36,30"));
    EXPECT_EQ(linia, QStringLiteral("VINO/4"));
    EXPECT_EQ(nou, QString::number(int(etAlta)) + QStringLiteral("/31"));
    EXPECT_EQ(notes, QStringLiteral("COBRAR ANTES DE SERVIR"));
    EXPECT_TRUE(bloquejat);
    EXPECT_TRUE(alliberat);
    EXPECT_EQ(buit, QString::number(int(etBuit)) + QLatin1Char('/'));
    ExpectClean(user, user.Messages);
}

}  // namespace
