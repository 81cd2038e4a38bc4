// The extra-field designer journey: after the first start the user opens Ficheros > Clientes from
// the menu, presses the configuration button of the empty window, and the designer lies over the
// window with its container beside it. The user adds a field with the field tool, clicks it onto
// the first design tab, names it and sets its length in the property sheet, adds a label, and
// accepts. Opened anew from the menu, the customers window shows the new field on its extra page.
#include "Recorregut.h"

#include "KD.Clients.Regles.h"
#include "KD.Operacions.MantenimentCLI.h"
#include "Z72.CampsExtra.Disseny.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

using namespace journey;

namespace {

TEST_F(Journey, CustomerFieldDesignedFromTheConfigurationButton)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QStringList vist;
    user.AtMainWindow([&](TZ72MainF& main) {
        QMdiSubWindow* sub = OpenByOperation(main, OperacioClients);
        auto* f = sub ? qobject_cast<TKDCLMF*>(sub->widget()) : nullptr;
        ASSERT_NE(f, nullptr) << "the customers window did not open";
        // The configuration button of the empty window, with the code focused (the user comes back
        // to the code field from the name).
        f->Descrip->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        f->Codi->setFocus(Qt::BacktabFocusReason);
        QCoreApplication::processEvents();
        WaitFor([&] { return f->BotoConfig->isVisible() && f->BotoConfig->isEnabled(); });
        if (!f->BotoConfig->isVisible() || !f->BotoConfig->isEnabled()) {
            QWidget* fw = QApplication::focusWidget();
            ADD_FAILURE() << "configuration button visible " << f->BotoConfig->isVisible() << " enabled "
                          << f->BotoConfig->isEnabled() << " focus " << (fw ? fw->objectName().toStdString() : "none")
                          << " modify " << f->TeDretModificar();
            main.close();
            return;
        }
        f->BotoConfig->click();
        TZ72cExtraFrame* d = nullptr;
        WaitFor([&] {
            d = DissenyadorObert(f);
            return d && d->FinestraObjectes && d->FinestraObjectes->isVisible();
        });
        ASSERT_NE(d, nullptr) << "the designer did not open";
        ASSERT_NE(d->FinestraObjectes, nullptr);
        user.Inspect(d->FinestraObjectes, QStringLiteral("designer-container"));
        vist << d->fPageControl->tabText(d->fPageControl->currentIndex());

        // A field clicked onto the design tab, named and sized in the property sheet.
        d->BotoCamp->click();
        QTest::mouseClick(d->ScrollBoxActiu()->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(160, 20));
        auto* full = d->FinestraObjectes->DlgPropietats;
        ASSERT_NE(full->Editor(QStringLiteral("camp")), nullptr);
        full->Editor(QStringLiteral("camp"))->setFocus();
        full->Editor(QStringLiteral("camp"))->selectAll();
        QTest::keyClicks(full->Editor(QStringLiteral("camp")), QStringLiteral("movil"));
        QTest::keyClick(full->Editor(QStringLiteral("camp")), Qt::Key_Return);
        full->Editor(QStringLiteral("longitud"))->setFocus();
        full->Editor(QStringLiteral("longitud"))->selectAll();
        QTest::keyClicks(full->Editor(QStringLiteral("longitud")), QStringLiteral("15"));
        QTest::keyClick(full->Editor(QStringLiteral("longitud")), Qt::Key_Return);
        // Its label beside it.
        d->BotoEtiqueta->click();
        QTest::mouseClick(d->ScrollBoxActiu()->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 22));
        full->Editor(QStringLiteral("texte"))->setFocus();
        full->Editor(QStringLiteral("texte"))->selectAll();
        QTest::keyClicks(full->Editor(QStringLiteral("texte")), QStringLiteral("Telefono movil"));
        QTest::keyClick(full->Editor(QStringLiteral("texte")), Qt::Key_Return);
        QCoreApplication::processEvents();
        user.Picture(sub, QStringLiteral("designer"));
        user.Picture(d->FinestraObjectes, QStringLiteral("designer-container"));
        ScriptedUser::Click(d->FinestraObjectes, QStringLiteral("BotoINT"));
        WaitFor([&] { return DissenyadorObert(f) == nullptr; }, 60000);
        ASSERT_EQ(DissenyadorObert(f), nullptr) << "the design was not stored";
        sub->close();
        QCoreApplication::processEvents();

        // Opened anew from the menu, the window shows the field on its extra page.
        QMdiSubWindow* sub2 = OpenByOperation(main, OperacioClients);
        auto* g = sub2 ? qobject_cast<TKDCLMF*>(sub2->widget()) : nullptr;
        ASSERT_NE(g, nullptr);
        QWidget* pagina = g->PageControl->findChild<QWidget*>(QStringLiteral("Extra_1"));
        ASSERT_NE(pagina, nullptr) << "no extra page after the design";
        g->PageControl->setCurrentWidget(pagina);
        QCoreApplication::processEvents();
        auto* movil = pagina->findChild<tZ72Edit*>(QStringLiteral("CAMPO_EXTRA_MOVIL"));
        ASSERT_NE(movil, nullptr);
        vist << movil->CampTaula;
        for (QLabel* l : pagina->findChildren<QLabel*>())
            if (l->text() == QStringLiteral("Telefono movil"))
                vist << l->text();
        user.Picture(sub2, QStringLiteral("extra-page-designed"));
        g->PageControl->setCurrentWidget(g->Mant);
        sub2->close();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    ASSERT_EQ(vist.size(), 3) << vist.join(u'|').toStdString();
    EXPECT_EQ(vist.at(1), QStringLiteral("MOVIL"));
    EXPECT_EQ(vist.at(2), QStringLiteral("Telefono movil"));
    ExpectClean(user);
}

}  // namespace
