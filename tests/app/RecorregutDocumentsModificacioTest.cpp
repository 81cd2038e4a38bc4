// The journey of changing a stored document: after the first start the user opens Procesos >
// Ventas, finds the stored delivery note of customer 25 and clicks its general discount while
// another workstation (user MARTA) is changing a document of that customer: the program names her
// and the delivery note stays shown. Once she lets the customer go the same click takes the
// delivery note for change, holding the customer; Home leaves it and lets the customer go.
#include "Recorregut.h"

#include "AlbaraGuardat.h"
#include "FinestraDocument.h"
#include "KD.Operacions.Vendes.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>

using namespace journey;

namespace {

TEST_F(Journey, AStoredDeliveryNoteTakenForChangeHoldsItsCustomer)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QString refusat, canviant, deixat;
    bool focusINT = false, bloquejat = false, alliberat = false;
    user.AtMainWindow([&](TZ72MainF& main) {
        InsereixAlbaraGuardat();
        QMdiSubWindow* sub = nullptr;
        TKDVECL* f = ObreVendes(main, sub);
        if (!f)
            return;
        // The window active, as under a user's hands: the fields get and lose the focus.
        Activa(main);
        BuscaAlbaraGuardat(*f);
        user.Picture(sub, QStringLiteral("shown"));
        // MARTA, at another workstation, is changing a document of customer 25.
        auto marta = std::make_unique<tZ72BDLock>();
        marta->Get_Lock(QStringLiteral("CLI=25"), tZ72BD_Empresa, QStringLiteral("MARTA"));
        user.ExpectMessage(QStringLiteral("Aceptar"));
        QTest::mouseClick(f->Dto, Qt::LeftButton);
        QCoreApplication::processEvents();
        // The message box closed: the main window is the active one again.
        Activa(main);
        refusat = QString::number(int(f->Estat()));
        focusINT = f->BotoINT->hasFocus();
        user.Picture(sub, QStringLiteral("held elsewhere"));
        // She lets it go: the same click takes the delivery note for change.
        marta.reset();
        QTest::mouseClick(f->Dto, Qt::LeftButton);
        QCoreApplication::processEvents();
        canviant = QString::number(int(f->Estat())) + QLatin1Char('/') + QString::number(f->Reixa->RowCount());
        {
            tZ72BDLock altre;
            bloquejat = !altre.Get_Lock(QStringLiteral("CLI=25"), tZ72BD_Empresa, QStringLiteral("OTRO"));
        }
        user.Picture(sub, QStringLiteral("changing"));
        // Home drops the change after asking: the delivery note is shown as stored.
        user.ExpectMessage(QStringLiteral("Si"));
        QTest::mouseClick(f->BotoINI, Qt::LeftButton);
        QCoreApplication::processEvents();
        deixat = QString::number(int(f->Estat()));
        {
            tZ72BDLock altre;
            alliberat = altre.Get_Lock(QStringLiteral("CLI=25"), tZ72BD_Empresa, QStringLiteral("OTRO"));
        }
        sub->close();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(refusat, QString::number(int(etMostra)));
    EXPECT_TRUE(focusINT);
    EXPECT_EQ(canviant, QString::number(int(etModificant)) + QStringLiteral("/2"));
    EXPECT_TRUE(bloquejat);
    EXPECT_EQ(deixat, QString::number(int(etMostra)));
    EXPECT_TRUE(alliberat);
    // The message named the user holding the customer; then the question of Home.
    ASSERT_EQ(user.Messages.size(), 2);
    EXPECT_TRUE(user.Messages.value(0).contains(QStringLiteral("MARTA"))) << user.Messages.value(0).toStdString();
    ExpectClean(user, user.Messages);
}

}  // namespace
