// The suppliers journey: after the first start the user opens Ficheros > Proveedores from the
// menu, creates a supplier with no number (the next one is given), names it, keeps it and looks
// at its pages; once the supplier has a purchase invoice, its purchases panel shows the purchases
// journal on screen; then, from an article that names the supplier, the supplier file opens on it.
#include "Recorregut.h"

#include "KD.Operacions.MantenimentART.h"
#include "KD.Operacions.MantenimentPRO.h"
#include "Llistats.Preview.Finestra.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Finestres.Main.h"

#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace journey;

namespace {

const QString kClauProveidors = QStringLiteral("secreto1");

void Tecla(QWidget* w, Qt::Key key)
{
    QTest::keyClick(w, key);
    QCoreApplication::processEvents();
}

TEST_F(Journey, SuppliersFromTheMenuWithTheirPagesAndFromAnArticle)
{
    ScriptedUser user(Pictures());
    user.Expect(QStringLiteral("Z72ClauNovaF"), [](QWidget* w) {
        ScriptedUser::Type(w, QStringLiteral("EClau"), kClauProveidors);
        ScriptedUser::Type(w, QStringLiteral("ERepeticio"), kClauProveidors);
        ScriptedUser::Click(w, QStringLiteral("Aceptar"));
    });
    user.Expect(QStringLiteral("Z72EMPLF"), [](QWidget* w) {
        ScriptedUser::Type(w, QStringLiteral("EditNumEmpresa"), QStringLiteral("1"));
        ScriptedUser::Click(w, QStringLiteral("BotoINT"));
    });
    QStringList vist;
    user.AtMainWindow([&](TZ72MainF& main) {
        QMdiSubWindow* sub = OpenByOperation(main, OperacioProveidors);
        auto* f = sub ? qobject_cast<TKDPRMF*>(sub->widget()) : nullptr;
        ASSERT_NE(f, nullptr) << "the suppliers window did not open";
        user.Inspect(f, QStringLiteral("KDPRMF"));
        f->Codi->setFocus();
        f->Codi->clear();
        Tecla(f->Codi, Qt::Key_Return);
        const QString numero = f->Codi->TextSenseFormat().trimmed();
        vist << numero;
        f->Descrip->setFocus();
        QTest::keyClicks(f->Descrip, QStringLiteral("BODEGAS RUEDA"));
        f->BotoFINClick();
        QCoreApplication::processEvents();
        vist << f->Descrip->text().trimmed();
        user.Picture(sub, QStringLiteral("created"));
        for (QWidget* pagina : {f->FullContactesCRM, f->FullMoviments, f->FullComptabilitat}) {
            f->PageControl->setCurrentWidget(pagina);
            QCoreApplication::processEvents();
            user.Picture(sub, pagina->objectName());
        }
        f->PageControl->setCurrentWidget(f->Mant);

        // A purchase invoice of the supplier (kept by the purchases window, not built yet): the
        // purchases panel shows, and a click on it shows the supplier's purchases journal.
        dal::Connection& bd = GLOB().ThreadPrincipal->ConnexioEmpresa();
        const bool factura =
            bd.ExecSQL(QStringLiteral("INSERT INTO KDFAC (F_CANAL, F_SERIE, F_NUM_FAC, F_FECH_FAC, F_NUM_PRO, F_NUM_FCO, "
                                      "F_FECH_FCO, F_IMP_IVA, F_TOTAL) VALUES ('P', 'A', 1, :d, :p, 'RUE-0001', :d, 21, 121)"),
                       {{QStringLiteral("d"), QDate::currentDate()}, {QStringLiteral("p"), numero.toInt()}})
            && bd.ExecSQL(QStringLiteral("UPDATE KDPRO SET P_COMP_ANU=121 WHERE P_NUMERO=:p"),
                          {{QStringLiteral("p"), numero.toInt()}});
        EXPECT_TRUE(factura);
        bd.Commit();
        f->Codi->setFocus();
        f->Codi->setText(numero);
        Tecla(f->Codi, Qt::Key_Return);
        if (f->PanellsInfo.isEmpty() || !WaitFor([f] { return f->PanellsInfo[0]->isVisible(); }, 5000)) {
            ADD_FAILURE() << "the purchases panel does not show";
        } else {
            user.Expect(QStringLiteral("TLLPreviewF"), [&user, &vist](QWidget* w) {
                auto* p = static_cast<TLLPreviewF*>(w);
                WaitFor([p] { return !p->Bitmap.isNull(); }, 10000);
                user.Picture(p, QStringLiteral("purchases-journal"));
                vist << QStringLiteral("journal");
                p->close();
            });
            QTest::mouseClick(f->PanellsInfo[0], Qt::LeftButton);
            WaitFor([&vist] { return vist.contains(QStringLiteral("journal")); }, 20000);
        }
        sub->close();
        QCoreApplication::processEvents();

        // An article naming the supplier: the supplier file's action opens on it.
        QMdiSubWindow* subArt = OpenByOperation(main, 21016);
        auto* a = subArt ? qobject_cast<TKDARMF*>(subArt->widget()) : nullptr;
        ASSERT_NE(a, nullptr) << "the articles window did not open";
        a->Codi->setFocus();
        a->Codi->setText(QStringLiteral("VINO1"));
        Tecla(a->Codi, Qt::Key_Return);
        a->Descrip->setFocus();
        QTest::keyClicks(a->Descrip, QStringLiteral("VINO BLANCO"));
        a->PROVEED->SetText(numero);
        QCoreApplication::processEvents();
        QMdiSubWindow* subPro = OpenByOperation(main, OperacioProveidors);
        auto* g = subPro ? qobject_cast<TKDPRMF*>(subPro->widget()) : nullptr;
        ASSERT_NE(g, nullptr) << "the suppliers window did not open from the article";
        vist << g->Codi->TextSenseFormat().trimmed() << g->Descrip->text().trimmed();
        user.Picture(subPro, QStringLiteral("from-article"));
        subPro->close();
        QCoreApplication::processEvents();
        a->BotoINIClick();
        QCoreApplication::processEvents();
        subArt->close();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    ASSERT_EQ(vist.size(), 5) << vist.join(u'|').toStdString();
    EXPECT_FALSE(vist[0].isEmpty());
    EXPECT_EQ(vist[1], QStringLiteral("BODEGAS RUEDA"));
    EXPECT_EQ(vist[2], QStringLiteral("journal"));
    EXPECT_EQ(vist[3], vist[0]);
    EXPECT_EQ(vist[4], QStringLiteral("BODEGAS RUEDA"));
    ExpectClean(user, user.Messages);
}

}  // namespace
