// The document window's party search: on a sales invoice the user types a customer that does
// not exist, the customer search opens on the party, the user picks customer 7 there and the
// window takes it as if typed; the new invoice gets its number, and the footer adds up the line
// the user types (base, VAT and total).
#include "Recorregut.h"

#include "FinestraDocument.h"
#include "KD.Defs.ReixaLinies.h"
#include "KD.Operacions.Vendes.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace journey;

namespace {

TEST_F(Journey, SalesInvoicePartyFromTheSearchAndTheFooterFromTheLines)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QString client, empresa, estat, numero, total, base;
    bool cercaOberta = false;
    user.AtMainWindow([&](TZ72MainF& main) {
        dal::Connection& c = GLOB().ThreadPrincipal->ConnexioEmpresa();
        if (!c.ExecSQL("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_TIPO_IVA,A_P_VENTA1,A_EXISTEN,A_SAL_PEND,"
                       "A_ENT_PEND) VALUES ('VINO','VINO TINTO','01A',1,5,100,0,0)") ||
            !c.ExecSQL("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO) VALUES (7,'BAR LA PLAZA',0,0)") ||
            // Sale prices typed without VAT (a new company's include it).
            !c.ExecSQL("UPDATE KDINI SET I_IVA_INC='N'"))
            ADD_FAILURE() << c.LastError().toString().toStdString();
        c.Commit();
        GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
        QMdiSubWindow* sub = nullptr;
        TKDVECL* f = ObreVendes(main, sub);
        if (!f)
            return;
        // The user works in this window: the program's window is the active one.
        Activa(main, sub);
        MostraPestanya(*f, eFactura);
        // The customer search: the user looks for number 7 and takes it.
        user.Expect(QStringLiteral("TZ72FinestraBuscar"), [&user, &cercaOberta](QWidget* w) {
            cercaOberta = true;
            auto* cerca = static_cast<TZ72FinestraBuscar*>(w);
            if (tZ72Edit* e = cerca->DonaEditCamp(QStringLiteral("C_NUMERO"), false)) {
                e->setFocus();
                e->setText(QStringLiteral("7"));
            }
            WaitFor([cerca] { return cerca->ValorResultat().trimmed() == QLatin1String("7"); }, 3000);
            user.Picture(w, QStringLiteral("customer_search"));
            cerca->BotoSpeedINTClick();
        });
        // Customer 999 does not exist.
        f->Client->setFocus();
        WaitFor([f] { return f->Client->hasFocus(); }, 5000);
        QTest::keyClicks(f->Client, QStringLiteral("999"));
        QTest::keyClick(f->Client, Qt::Key_Return);
        WaitFor([&user] { return user.ScriptDone(); }, 8000);
        WaitFor([f] { return f->LEmpresaCte->text().trimmed() == QLatin1String("BAR LA PLAZA"); }, 3000);
        client = f->Client->text().trimmed();
        empresa = f->LEmpresaCte->text().trimmed();
        user.Picture(sub, QStringLiteral("customer_taken"));
        // The number left blank: a new invoice with the next number.
        f->Numero->setFocus();
        QTest::keyClick(f->Numero, Qt::Key_Return);
        QCoreApplication::processEvents();
        estat = QString::number(int(f->Estat()));
        numero = f->Numero->text().trimmed();
        // A line of two bottles at 5: the footer follows once the quantity is entered.
        const int codi = f->ColumnaSlot(kdcCodi), q = f->ColumnaSlot(kdcQuantitat), p = f->ColumnaSlot(kdcPreu);
        f->Reixa->SetCells(codi, 0, QStringLiteral("VINO"));
        f->Reixa->SetCells(p, 0, QStringLiteral("5"));
        f->Reixa->Posiciona(q, 0);
        f->ReixaCellSelect(f->Reixa, codi, 0);
        f->Reixa->EntraACellActual();
        QCoreApplication::processEvents();
        if (f->Reixa->MostrantInplaceEdit()) {
            f->Reixa->InplaceEdit()->selectAll();
            QTest::keyClicks(f->Reixa->InplaceEdit(), QStringLiteral("2"));
            QTest::keyClick(f->Reixa->InplaceEdit(), Qt::Key_Return);
        }
        WaitFor([f] { return !f->ImportTotal->text().trimmed().isEmpty(); }, 3000);
        total = f->ImportTotal->text().trimmed();
        base = f->Base[0]->text().trimmed();
        user.Picture(sub, QStringLiteral("footer"));
        f->Reixa->AmagaEditor(false);
        QTest::mouseClick(f->BotoINT, Qt::LeftButton);
        QCoreApplication::processEvents();
        sub->close();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(cercaOberta);
    EXPECT_EQ(client, QStringLiteral("7"));
    EXPECT_EQ(empresa, QStringLiteral("BAR LA PLAZA"));
    EXPECT_EQ(estat, QString::number(int(etAlta)));
    EXPECT_EQ(numero, QStringLiteral("1"));
    EXPECT_EQ(TextAMoneda(base), Money::fromInteger(10));
    EXPECT_EQ(TextAMoneda(total), Money::fromDouble(12.1));
    ExpectClean(user, user.Messages);
}

}  // namespace
