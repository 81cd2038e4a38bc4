// The warehouse reports journey: a company with several warehouses, an article with sales, purchases
// and a transfer, and a customer. From Ficheros > Artículos the user prints the article's stock
// statistics (F4 on the detail page with its movements) and its warehouse movements (F4 with the
// transfers shown); from Ficheros > Clientes the customer's sales list (F4 on the detail page). Then
// the year is closed (Procesos > Ejercicio Siguiente) and, in the new year, the customer's sales
// list of the year before is printed from the same page (its earlier years shown). Each dialog is
// answered with Intro and its preview closed.
#include "Recorregut.h"

#include "KD.Operacions.MantenimentART.h"
#include "KD.Operacions.MantenimentARTBasic.h"
#include "KD.Operacions.MantenimentCLI.h"
#include "Llistats.Preview.Finestra.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTest>

using namespace journey;

namespace {

bool InsereixDades()
{
    const QDate avui = GLOB().DataUsuari().date();
    const bool ok =
        Executa("UPDATE KDINI SET I_MULTIALM='S'")
        && Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP) VALUES ('TORN','TORNILLO INOX')")
        && Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (1,'BAR LA PLAZA')")
        && Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_DESCRIP,L_FECH_DOC,L_CANTIDAD,L_P_UNIT,L_DTO,"
                   "L_ST_STOCK,L_NUM_CLI) VALUES ('C2','A',40,1,'TORN','TORNILLO INOX',:d,4,2,0,1,1)",
                   {{"d", avui.addDays(-5)}})
        && Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_DESCRIP,L_FECH_DOC,L_CANTIDAD,L_P_UNIT,L_DTO,"
                   "L_ST_STOCK,L_ALMACEN_S,L_ALMACEN_E) VALUES ('MA','A',7,1,'TORN','TORNILLO INOX',:d,3,0,0,1,1,2)",
                   {{"d", avui.addDays(-3)}});
    GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
    return ok;
}

void Tanca(TZ72MainF& main)
{
    main.TancarProgramaSenseCapPregunta = true;
    main.close();
}

// The report dialog accepted with Intro, then its preview looked at and closed.
void EsperaInformeIPreview(ScriptedUser& user, QStringList& vist, const QString& nom, int parTipus = -1)
{
    user.Expect(QStringLiteral("TZ72LISRF"), [&user, &vist, nom, parTipus](QWidget* w) {
        auto* d = static_cast<TZ72LISRF*>(w);
        RunEventsFor(200);
        // The movements list's type: the transfers.
        if (auto* tipus = parTipus >= 0 ? d->findChild<tZ72RadioGroup*>(QStringLiteral("Tipo")) : nullptr) {
            const QList<QRadioButton*> items = tipus->findChildren<QRadioButton*>();
            if (parTipus < items.size())
                items[parTipus]->click();
            RunEventsFor(200);
        }
        user.Inspect(d, nom + QStringLiteral("-dialog"));
        user.Picture(d, nom + QStringLiteral("-dialog"));
        vist << nom + QStringLiteral("-dialog");
        d->BotoINT->setFocus();
        d->BotoINT->click();
        d->BotoESC->click();
    });
    user.Expect(QStringLiteral("TLLPreviewF"), [&user, &vist, nom](QWidget* w) {
        auto* p = static_cast<TLLPreviewF*>(w);
        RunEventsFor(400);
        user.Picture(p, nom);
        vist << nom;
        p->Cancelar->click();
    });
}

}  // namespace

TEST_F(Journey, ArticleStockStatisticsMovementsAndCustomerSalesListFromTheFileWindows)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QStringList vist;
    QString anySeguent, anyObert;
    bool anyAnteriorAmbDades = false;
    user.AtMainWindow([&](TZ72MainF& main) {
        if (!InsereixDades())
            return Tanca(main);
        // Ficheros > Artículos: the article's detail page.
        QMdiSubWindow* sub = OpenByOperation(main, OperacioArticles);
        auto* f = sub ? qobject_cast<TKDARMF*>(sub->widget()) : nullptr;
        if (f == nullptr) {
            ADD_FAILURE() << "the articles window did not open";
            return Tanca(main);
        }
        f->Codi->setFocus();
        f->Codi->setText(QStringLiteral("TORN"));
        QTest::keyClick(f->Codi, Qt::Key_Return);
        WaitFor([f] { return f->Estat() == etMostra; }, 3000);
        f->PageControl->setCurrentWidget(f->HojaOperaciones);
        WaitFor([f] { f->RefrescaBotonera(); return f->BotoF4->isEnabled(); }, 3000);
        user.Picture(sub, QStringLiteral("article-operations"));
        // F4 with the movements shown: the stock statistics.
        EsperaInformeIPreview(user, vist, QStringLiteral("stock-statistics"));
        f->BotoF4->click();
        WaitFor([&user] { return user.ScriptDone(); }, 20000);
        // The transfers shown: F4 prints the warehouse movements list.
        main.AreaMDI()->setActiveSubWindow(sub);
        if (f->Boto2LinC->isVisible() && f->Boto2LinC->isEnabled()) {
            f->Boto2LinC->click();
            WaitFor([f] { return f->fMostraTraspassos; }, 3000);
            EsperaInformeIPreview(user, vist, QStringLiteral("movements"), 1);
            f->BotoF4->click();
            WaitFor([&user] { return user.ScriptDone(); }, 20000);
        } else {
            ADD_FAILURE() << "the transfers button is not offered";
        }
        sub->close();

        // Ficheros > Clientes: the customer's detail page, F4 prints the sales list.
        sub = OpenByOperation(main, OperacioClients);
        auto* c = sub ? qobject_cast<TKDCLMF*>(sub->widget()) : nullptr;
        if (c == nullptr) {
            ADD_FAILURE() << "the customers window did not open";
            return Tanca(main);
        }
        c->Codi->setFocus();
        c->Codi->clear();
        QTest::keyClicks(c->Codi, QStringLiteral("1"));
        QTest::keyClick(c->Codi, Qt::Key_Return);
        WaitFor([c] { return c->Estat() == etMostra; }, 3000);
        c->PageControl->setCurrentWidget(c->FullMoviments);
        WaitFor([c] { return c->GridMovim->TeDades(); }, 5000);
        user.Picture(sub, QStringLiteral("customer-detail"));
        EsperaInformeIPreview(user, vist, QStringLiteral("customer-sales"));
        c->BotoF4->click();
        WaitFor([&user] { return user.ScriptDone(); }, 20000);
        sub->close();

        // Procesos > Ejercicio Siguiente: the year closed, the next one open.
        const QString any = GLOB().ThreadPrincipal->Exercici();
        anySeguent = QString::number(any.toInt() + 1);
        user.Expect(QStringLiteral("TZ72TRARF"), [](QWidget* w) {
            if (auto* e = w->findChild<tZ72CheckBox*>(QStringLiteral("Traspasar_Existencias_Almacen")))
                e->SetChecked(true);
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        user.ExpectMessage(QStringLiteral("Aceptar"));
        EXPECT_TRUE(TriggerWhenEnabled(main, 21066));
        WaitFor([&] { return GLOB().ThreadPrincipal->Exercici() == anySeguent; }, 60000);
        anyObert = GLOB().ThreadPrincipal->Exercici();
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000);

        // The customer's detail page in the new year: its earlier years shown, F4 prints the sales
        // list of the year before.
        sub = OpenByOperation(main, OperacioClients);
        c = sub ? qobject_cast<TKDCLMF*>(sub->widget()) : nullptr;
        if (c == nullptr) {
            ADD_FAILURE() << "the customers window did not open in the new year";
            return Tanca(main);
        }
        c->Codi->setFocus();
        c->Codi->clear();
        QTest::keyClicks(c->Codi, QStringLiteral("1"));
        QTest::keyClick(c->Codi, Qt::Key_Return);
        WaitFor([c] { return c->Estat() == etMostra; }, 3000);
        c->PageControl->setCurrentWidget(c->FullMoviments);
        WaitFor([c] { c->RefrescaBotonsSegonsPosicio(); return c->Boto2LinA->isVisible() && c->Boto2LinA->isEnabled(); }, 5000);
        c->Boto2LinA->click();
        WaitFor([c] { return c->GridMovim->TeDades(); }, 5000);
        anyAnteriorAmbDades = c->GridMovim->TeDades();
        user.Picture(sub, QStringLiteral("customer-detail-year-before"));
        EsperaInformeIPreview(user, vist, QStringLiteral("customer-sales-year-before"));
        c->BotoF4->click();
        WaitFor([&user] { return user.ScriptDone(); }, 20000);
        sub->close();
        Tanca(main);
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(vist.join(u',').toStdString(),
              "stock-statistics-dialog,stock-statistics,movements-dialog,movements,customer-sales-dialog,customer-sales,"
              "customer-sales-year-before-dialog,customer-sales-year-before")
        << user.Messages.join(u'\n').toStdString();
    EXPECT_EQ(anyObert, anySeguent);
    EXPECT_TRUE(anyAnteriorAmbDades) << "the year before's sales are shown on the customer's detail page";
}
