// The customers journey: after the first start the user opens Ficheros > Clientes from the menu,
// creates a customer with no number (the next one is given), names it, keeps it and looks at its
// history pages.
#include "Recorregut.h"

#include "KD.Operacions.MantenimentCLI.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Finestres.Main.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace journey;

namespace {

const QString kClauClients = QStringLiteral("secreto1");

TEST_F(Journey, CustomersFromTheMenuWithTheirHistory)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClauClients);
    QStringList vist;
    user.AtMainWindow([&](TZ72MainF& main) {
        QMdiSubWindow* sub = OpenByOperation(main, OperacioClients);
        auto* f = sub ? qobject_cast<TKDCLMF*>(sub->widget()) : nullptr;
        ASSERT_NE(f, nullptr) << "the customers window did not open";
        user.Inspect(f, QStringLiteral("KDCLMF"));
        f->Codi->setFocus();
        f->Codi->clear();
        QTest::keyClick(f->Codi, Qt::Key_Return);
        QCoreApplication::processEvents();
        vist << f->Codi->TextSenseFormat().trimmed();
        f->Descrip->setFocus();
        QTest::keyClicks(f->Descrip, QStringLiteral("BAR LA PLAZA"));
        f->BotoFINClick();
        QCoreApplication::processEvents();
        vist << f->Descrip->text().trimmed();
        user.Picture(sub, QStringLiteral("created"));
        // A new company keeps no special prices: their button stays off.
        f->RefrescaBotonsSegonsPosicio();
        EXPECT_FALSE(f->Boto2LinB->isEnabled());
        for (QWidget* pagina : {f->FullRegistres, f->FullMoviments, f->FullComptabilitat}) {
            f->PageControl->setCurrentWidget(pagina);
            QCoreApplication::processEvents();
            user.Picture(sub, pagina->objectName());
        }
        f->PageControl->setCurrentWidget(f->Mant);
        sub->close();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    ASSERT_EQ(vist.size(), 2);
    EXPECT_FALSE(vist.first().isEmpty());
    EXPECT_NE(vist.first(), QStringLiteral("0"));
    EXPECT_EQ(vist.last(), QStringLiteral("BAR LA PLAZA"));
    ExpectClean(user, user.Messages);
}

}  // namespace
