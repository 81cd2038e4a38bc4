// The document window journey: after the first start the user opens Procesos > Ventas, looks
// at each kind's tab, starts a delivery note, types a line of an article with 4 in stock and asks
// for 10 (the stock panel warns), clears the window, goes to a customer's last invoice from the
// customer window's panel, then to a purchase invoice as the article window does.
#include "Recorregut.h"

#include "FinestraDocument.h"
#include "KD.Defs.ObreDocument.h"
#include "KD.Defs.ReixaLinies.h"
#include "KD.Operacions.MantenimentCLI.h"
#include "KD.Operacions.Vendes.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTest>

using namespace journey;

namespace {

TEST_F(Journey, SalesDocumentWindowFromTheMenuWithKindsLinesAndClearing)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QStringList titols;
    QString estatLinia, real, estatNet, compres, factura;
    bool avis = false, quedaQuantitat = false;
    user.AtMainWindow([&](TZ72MainF& main) {
        dal::Connection& c = GLOB().ThreadPrincipal->ConnexioEmpresa();
        if (!c.ExecSQL("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_TIPO_IVA,A_P_VENTA1,A_EXISTEN,A_SAL_PEND,"
                       "A_ENT_PEND) VALUES ('VINO','VINO TINTO','01A',1,5,4,0,0)"))
            ADD_FAILURE() << c.LastError().toString().toStdString();
        c.Commit();
        QMdiSubWindow* sub = nullptr;
        TKDVECL* f = ObreVendes(main, sub);
        if (!f)
            return;
        user.Inspect(f, QStringLiteral("KDVECL"));
        // Every kind's tab, as a user clicks them.
        for (int t = ePlantilla; t <= eFactura; ++t) {
            QWidget* pestanya = f->Pestanyes[size_t(t)];
            f->PageControl->setCurrentWidget(pestanya);
            QCoreApplication::processEvents();
            titols << f->LOperacio->text();
            user.Picture(sub, pestanya->objectName());
        }
        // A delivery note to customer 1: Enter on the empty number starts it.
        f->PageControl->setCurrentWidget(f->Pestanyes[eAlbara]);
        QCoreApplication::processEvents();
        f->Client->setFocus();
        QTest::keyClicks(f->Client, QStringLiteral("1"));
        f->Numero->setFocus();
        QTest::keyClick(f->Numero, Qt::Key_Return);
        QCoreApplication::processEvents();
        estatLinia = QString::number(int(f->Estat()));
        const int codi = f->ColumnaSlot(kdcCodi), q = f->ColumnaSlot(kdcQuantitat);
        f->Reixa->SetCells(codi, 0, QStringLiteral("VINO"));
        f->Reixa->Posiciona(q, 0);
        f->ReixaCellSelect(f->Reixa, codi, 0);
        f->Reixa->EntraACellActual();
        QCoreApplication::processEvents();
        if (f->Reixa->MostrantInplaceEdit()) {
            f->Reixa->InplaceEdit()->selectAll();
            QTest::keyClicks(f->Reixa->InplaceEdit(), QStringLiteral("10"));
            QTest::keyClick(f->Reixa->InplaceEdit(), Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        avis = f->PanellStock->isVisible();
        quedaQuantitat = f->Reixa->Col() == q;
        real = f->findChild<QLabel*>(QStringLiteral("EReal"))->text().trimmed();
        user.Picture(sub, QStringLiteral("stock"));
        f->Reixa->AmagaEditor(false);
        // Leaving the document, after its question, clears the window.
        user.ExpectMessage(QStringLiteral("Si"));
        QTest::mouseClick(f->BotoINI, Qt::LeftButton);
        QCoreApplication::processEvents();
        estatNet = QString::number(int(f->Estat())) + QLatin1Char('/') + QString::number(f->Reixa->RowCount()) +
                   QLatin1Char('/') + f->Client->text();
        user.Picture(sub, QStringLiteral("cleared"));
        // The customer window's last-invoice panel goes to that invoice in the sales window.
        if (!c.ExecSQL("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO) VALUES (7,'BAR LA PLAZA',0,0)") ||
            !c.ExecSQL("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,F_NUM_CLI,F_NOM_CLPR,F_TOTAL,"
                       "F_PEN_COBR,F_IMP_IMPA,F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_B_IMPO1) VALUES ('C','A',3,"
                       ":d,:d,7,'BAR LA PLAZA',10,0,0,'0000000',0,0,0,8.26)",
                       {{"d", GLOB().DataUsuari().date()}}))
            ADD_FAILURE() << c.LastError().toString().toStdString();
        c.Commit();
        if (QMdiSubWindow* subCli = OpenByOperation(main, OperacioClients)) {
            if (auto* cli = qobject_cast<TKDCLMF*>(subCli->widget())) {
                cli->Codi->setFocus();
                cli->Codi->setText(QStringLiteral("7"));
                QTest::keyClick(cli->Codi, Qt::Key_Return);
                QCoreApplication::processEvents();
                cli->PanellInfoClick(4);
                QCoreApplication::processEvents();
                factura = QString::number(int(f->TipusDocument)) + QLatin1Char('/') + f->Client->text() +
                          QLatin1Char('/') + f->CSerie->text() + QLatin1Char('/') + f->Numero->text();
                user.Picture(sub, QStringLiteral("from_customer"));
                cli->PosaTotEnBlanc();
            }
            subCli->close();
            QCoreApplication::processEvents();
        }
        // The purchase side, as the article window opens a supplier's invoice.
        OnKDMostraProces(false, QStringLiteral("P3"), QStringLiteral("B"), QStringLiteral("F-1"), QStringLiteral("3"));
        QCoreApplication::processEvents();
        if (TKDVECL* p = TKDVECL::FinestraCostat(eCompra)) {
            compres = p->LOperacio->text() + QLatin1Char('/') + p->NumeroFCO->text();
            if (QWidget* s = p->parentWidget(); s && qobject_cast<QMdiSubWindow*>(s))
                user.Picture(s, QStringLiteral("purchase_invoice"));
            p->parentWidget()->close();
        }
        sub->close();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(titols, QStringList({"Plantilla", "Presupuesto", "Pedido", QString::fromUtf8("Albarán"), "Factura"}));
    EXPECT_EQ(estatLinia, QString::number(int(etAlta)));
    EXPECT_TRUE(avis);
    EXPECT_TRUE(quedaQuantitat);
    // 4 in stock and the 1 the line was given on entering the quantity.
    EXPECT_EQ(TextAMoneda(real), Money::fromInteger(5));
    EXPECT_EQ(estatNet, QString::number(int(etBuit)) + QStringLiteral("/1/"));
    EXPECT_EQ(compres, QStringLiteral("Factura/F-1"));
    EXPECT_EQ(factura, QString::number(int(eFactura)) + QStringLiteral("/7/A/3"));
    ExpectClean(user, user.Messages);
}

}  // namespace
