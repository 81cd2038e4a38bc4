// The VAT book and the customer lists journey: a company with customers and invoices. From
// Informes > Fiscalidad the user prints the VAT book to a PDF file; from Listados > Clientes the
// customer list to a PDF file, the cards on screen, the list's format in the designer and the labels to
// a PDF file; from the customers window, F4 on a shown customer opens its card.
#include "Recorregut.h"

#include "KD.Informes.Fiscalitat.h"
#include "KD.Llistes.Clients.h"
#include "KD.Operacions.MantenimentCLI.h"
#include "Llistats.Dialegs.h"
#include "Llistats.GeneradorF.h"
#include "Llistats.Preview.Finestra.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Llistats.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>

using namespace journey;

namespace {

// Gives false at the first insert that fails, and the later ones are not tried. The customers go
// in before the invoices that carry their numbers.
bool InsereixDades()
{
    // The invoices are dated three and two days before the program's user date, so number 12 comes
    // before number 13 by date as well.
    const QDate avui = GLOB().DataUsuari().date();
    // Invoice 12 has two tax rates: 100 + 21 and 50 + 5 make 176. Invoice 13 has one: 10 + 2.10
    // make 12.10. In both inserts the single value d fills the two date columns, as :d is written
    // twice.
    return Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NOM_FIS,C_CL_IVA,C_TARIFA,C_SIS_FACT,C_FOR_PAGO,C_DOMICIL,C_LOCALID) "
                   "VALUES (1,'BAR LA PLAZA','LA PLAZA SL','G',1,4,'0303030','PLAZA MAYOR 3','SORIA')")
           && Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NOM_FIS,C_CL_IVA,C_DOMICIL,C_LOCALID) VALUES "
                      "(2,'CAFE CENTRAL','','G','CALLE REAL 8','BURGOS')")
           && Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,F_NUM_CLI,F_NOM_CLPR,F_NIF_CLPR,"
                      "F_B_IMPO1,F_T_IVA1,F_IMP_IVA1,F_B_IMPO2,F_T_IVA2,F_IMP_IVA2,F_TOTAL,F_FOR_PAGO) VALUES "
                      "('C','A',12,:d,:d,1,'BAR LA PLAZA','B42000001',100,21,21,50,10,5,176,'0100000')",
                      {{"d", avui.addDays(-3)}})
           && Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,F_NUM_CLI,F_NOM_CLPR,F_B_IMPO1,F_T_IVA1,"
                      "F_IMP_IVA1,F_TOTAL,F_FOR_PAGO) VALUES ('C','A',13,:d,:d,2,'CAFE CENTRAL',10,21,2.10,12.10,'0100000')",
                      {{"d", avui.addDays(-2)}});
}

void Tanca(TZ72MainF& main)
{
    // The flag has to be set before close(), so that no closing question is left waiting for an
    // answer.
    main.TancarProgramaSenseCapPregunta = true;
    main.close();
}

}  // namespace

// The steps share one list of words, written as each window or file is seen, and one variable each
// for the current subwindow and report group, which are set again when the next group opens.
TEST_F(Journey, TheVatBookAndTheCustomerListsFromTheMenusAndTheCustomersWindow)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    const QString llibre = root.file(QStringLiteral("libro-iva.pdf"));
    const QString llista = root.file(QStringLiteral("clientes.pdf"));
    const QString etiquetes = root.file(QStringLiteral("etiquetas.pdf"));
    QStringList vist;
    // Works on the test's locals by reference; they are read again only after Start has returned.
    user.AtMainWindow([&](TZ72MainF& main) {
        if (!InsereixDades())
            return Tanca(main);
        // Informes > Fiscalidad: the VAT book to a PDF file.
        QMdiSubWindow* sub = OpenByOperation(main, OperacioInformesFiscalitat);
        TZ72LLISTF* f = TZ72LLISTF::Finestra();
        // Leaves through Tanca so that the program ends and the checks below still run; they then
        // fail with the list as far as it got.
        if (f == nullptr || sub == nullptr) {
            ADD_FAILURE() << "the fiscal report group did not open";
            return Tanca(main);
        }
        // Recorded as "fiscal:1": the VAT book is the one row of this group, hence row 0 below.
        vist << QStringLiteral("fiscal:%1").arg(f->ReixaFixes->rowCount());
        user.Picture(sub, QStringLiteral("fiscal-reports"));
        if (PrintFixedReportToPdf(user, f, 0, llibre))
            vist << QStringLiteral("vat-book");
        sub->close();

        // Listados > Clientes: the list and the labels to PDF files, the cards on screen, the list's format
        // in the designer.
        sub = OpenByOperation(main, OperacioLlistatsClients);
        // Fetched again, because the pointer held until now was for the fiscal group that has just
        // been closed.
        f = TZ72LLISTF::Finestra();
        if (f == nullptr || sub == nullptr) {
            ADD_FAILURE() << "the customer lists did not open";
            return Tanca(main);
        }
        // Three rows are expected, and they are used by position: 0 is the list, 1 the cards and 2
        // the labels.
        vist << QStringLiteral("customers:%1").arg(f->ReixaFixes->rowCount());
        user.Picture(sub, QStringLiteral("customer-lists"));
        if (PrintFixedReportToPdf(user, f, 0, llista))
            vist << QStringLiteral("list");
        // Has to be in place before the run button is clicked, since the preview opens from that
        // click.
        user.Expect(QStringLiteral("TLLPreviewF"), [&](QWidget* w) {
            auto* p = static_cast<TLLPreviewF*>(w);
            RunEventsFor(400);
            user.Inspect(p, QStringLiteral("cards-preview"));
            user.Picture(p, QStringLiteral("cards-preview"));
            vist << QStringLiteral("cards");
            p->Cancelar->click();
        });
        main.AreaMDI()->setActiveSubWindow(sub);
        f->ReixaFixes->setFocus();
        f->SeleccionaFila(f->ReixaFixes, 1);
        RunEventsFor(200);
        // The run button gets the focus after the row is selected, because taking the focus to the
        // grid afterwards would undo it.
        FocusRunButton(f->BotoINT, f->DefinicioFinestraActual());
        f->BotoINT->click();
        WaitFor([&user] { return user.ScriptDone(); }, 15000);
        main.AreaMDI()->setActiveSubWindow(sub);
        f->ReixaFixes->setFocus();
        f->SeleccionaFila(f->ReixaFixes, 0);
        RunEventsFor(200);
        // The buttons are worked out again for row 0 with the focus in the grid, not on the run
        // button, before the design button is looked at.
        f->RefrescaBotonsSegonsPosicio();
        // The button must be both visible and enabled. If it is not, only the designer step is
        // skipped and the labels are still printed.
        if (!WaitFor([f] { return f->BotoConfig->isVisible() && f->BotoConfig->isEnabled(); }, 3000)) {
            ADD_FAILURE() << "the design button is not enabled for the customer list";
        } else {
            user.Expect(QStringLiteral("tLLGeneradorF"), [&](QWidget* w) {
                auto* g = static_cast<tLLGeneradorF*>(w);
                RunEventsFor(300);
                user.Inspect(g, QStringLiteral("customer-list-designer"));
                user.Picture(g, QStringLiteral("customer-list-designer"));
                // The word is added only when the designer holds a document with exactly one
                // report. The dialog is accepted either way, so a wrong document fails the final
                // comparison instead of leaving the designer open.
                if (g->Document != nullptr && g->Document->NumInformes() == 1)
                    vist << QStringLiteral("designer");
                g->BotoINT->click();  // accepted as it was
            });
            f->BotoConfig->click();
            WaitFor([&user] { return user.ScriptDone(); }, 20000);
        }
        main.AreaMDI()->setActiveSubWindow(sub);
        if (PrintFixedReportToPdf(user, f, 2, etiquetes))
            vist << QStringLiteral("labels");
        sub->close();

        // The customers window: F4 on customer 1 opens its card, which goes to the screen.
        sub = OpenByOperation(main, OperacioClients);
        // A null subwindow and a widget of another type both end up as null here.
        auto* c = sub ? qobject_cast<TKDCLMF*>(sub->widget()) : nullptr;
        if (c == nullptr) {
            ADD_FAILURE() << "the customers window did not open";
            return Tanca(main);
        }
        c->Codi->setFocus();
        // Clearing the field first keeps an earlier code from joining the typed 1; Return then
        // enters it as a user would.
        c->Codi->clear();
        QTest::keyClicks(c->Codi, QStringLiteral("1"));
        QTest::keyClick(c->Codi, Qt::Key_Return);
        RunEventsFor(300);
        // This window and the preview are both announced before F4 is clicked, because the preview
        // opens from inside this handler, when the run button is clicked. Hence "card-dialog"
        // comes before "card" in the list.
        user.Expect(QStringLiteral("TZ72LISRF"), [&](QWidget* w) {
            auto* d = static_cast<TZ72LISRF*>(w);
            RunEventsFor(200);
            user.Inspect(d, QStringLiteral("customer-card-dialog"));
            user.Picture(d, QStringLiteral("customer-card-dialog"));
            vist << QStringLiteral("card-dialog");
            // The current definition is a member here, while the report group window above gives
            // it through a method.
            FocusRunButton(d->BotoINT, d->DefinicioFinestraActual);
            d->BotoINT->click();  // the preview, closed by the user
            d->BotoESC->click();
        });
        user.Expect(QStringLiteral("TLLPreviewF"), [&](QWidget* w) {
            auto* p = static_cast<TLLPreviewF*>(w);
            RunEventsFor(400);
            user.Picture(p, QStringLiteral("customer-card"));
            vist << QStringLiteral("card");
            p->Cancelar->click();
        });
        c->BotoF4->click();
        WaitFor([&user] { return user.ScriptDone(); }, 20000);
        Tanca(main);
    });
    EXPECT_EQ(Start(user), 0);
    // One comparison covers all the steps: a step that failed or came out of order changes the
    // text, and the program's messages are shown with it.
    EXPECT_EQ(vist.join(u',').toStdString(), "fiscal:1,vat-book,customers:3,list,cards,designer,labels,card-dialog,card")
        << user.Messages.join(u'\n').toStdString();
    // With "-" as the output, pdftotext writes to standard output, so no text file is left behind;
    // -layout keeps the printed columns side by side.
    const auto text = [](const QString& pdf) {
        return testsupport::RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    };
    const QString t = text(llibre);
    // This name is in the customer's row but not in the invoice, which was stored with 'BAR LA
    // PLAZA', so finding it shows that the book takes the name from the customer.
    EXPECT_TRUE(t.contains(QStringLiteral("LA PLAZA SL"))) << t.toStdString();
    // Both invoices are of series A, so the book closes that series with a total.
    EXPECT_TRUE(t.contains(QStringLiteral("Total serie A"))) << t.toStdString();
    // The second customer is looked for, so a list that stopped after the first would fail.
    EXPECT_TRUE(text(llista).contains(QStringLiteral("CAFE CENTRAL")));
    // The street of customer 1, inserted above, which a label must carry besides the name.
    EXPECT_TRUE(text(etiquetes).contains(QStringLiteral("PLAZA MAYOR 3")));
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}
