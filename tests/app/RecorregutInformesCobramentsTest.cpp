// The receipts reports journey: a company with two customers and receipts in remittance 0001. From
// Informes > Cobros the user prints the remittance's receipts to a PDF file, looks at the pending
// receipts, the customer risk and the statements on screen; from the customers window the customer's
// risk and unpaid receipts open straight in the preview.
#include "Recorregut.h"

#include "KD.Informes.Cobraments.h"
#include "KD.Operacions.Cobraments.h"
#include "KD.Operacions.MantenimentCLI.h"
#include "Llistats.Dialegs.h"
#include "Llistats.Preview.Finestra.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Llistats.h"
#include "Z72.Finestres.Main.h"

#include <QFile>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>

using namespace journey;

namespace {

// Drives the receipt reports through the program's own windows and checks the outcome in two ways:
// by the list of stops reached and by the text of the exported PDF. The rows are inserted first,
// stopping at the first insert that fails, and the journey then closes the program. Where a dialog
// or preview is due, its handler is queued with Expect before the click that brings it up, and
// ScriptDone is awaited before the next step. The handlers of the previews and of the invoice
// dialog append to vist, so one that never appears leaves a gap in the final comparison.
bool InsereixDades()
{
    if (!Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_CRED_CON,C_IMPAGADO) VALUES (1,'BAR LA PLAZA',160,100,0)")
        || !Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_CRED_CON,C_IMPAGADO) VALUES (2,'CAFE CENTRAL',60,0,0)"))
        return false;
    const QDate avui = GLOB().DataUsuari().date();
    // Invoice A 12 is the one invoice with its own KDFAC row, because the receipts window later
    // looks it up by series and number. Its 100 is what the two receipts of invoice 12 add up to,
    // 50 + 50.
    if (!Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,F_NUM_CLI,F_NOM_CLPR,F_TOTAL,F_PEN_COBR,F_IMP_IMPA,"
                 "F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_B_IMPO1) VALUES ('C','A',12,:d,:d,1,'BAR LA PLAZA',100,100,0,'0100000',0,0,0,"
                 "82.64)",
                 {{"d", avui.addDays(-3)}}))
        return false;
    // Every receipt gets remittance '0001', so asking for that remittance takes in invoices 12, 13
    // and 14. :i is bound once and fills both R_TOT_FAC and R_IMP_REC.
    const QString rebut = QStringLiteral(
        "INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_SBC_CLI,R_FOR_PAGO,R_DIAPAGOA,"
        "R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_IMPAGADO,R_TOT_FAC,R_IMP_REC,R_IMP_COB,R_NUM_VEN,"
        "R_STATUS,R_USUARIO) VALUES ('A',:n,:d,:l,:c,:nom,0,'0100000',0,0,'ES9121000418450200051332','CAIXESBBXXX','0001',:v,:imp,"
        ":i,:i,0,0,1,'')");
    struct R {
        int n, l, c;
        const char* nom;
        int dies, import;
        const char* impagat;
    };
    // Columns: invoice, line, customer, name, days from today to the due date, amount, unpaid
    // mark. Customer 1 adds up to 50 + 50 + 60 = 160 and customer 2 to 60, the same figures as
    // their C_RIESGO above; keep them in step. The -5 gives one receipt already past its due date,
    // and the 'S' on invoice 13 gives customer 1 an unpaid one.
    const R rebuts[] = {{12, 1, 1, "BAR LA PLAZA", -5, 50, "N"},
                        {12, 2, 1, "BAR LA PLAZA", 40, 50, "N"},
                        {13, 1, 1, "BAR LA PLAZA", 10, 60, "S"},
                        {14, 1, 2, "CAFE CENTRAL", 20, 60, "N"}};
    for (const R& r : rebuts)
        if (!Executa(rebut, {{"n", r.n}, {"d", avui.addDays(-3)}, {"l", r.l}, {"c", r.c}, {"nom", QString::fromLatin1(r.nom)},
                             {"v", avui.addDays(r.dies)}, {"imp", QString::fromLatin1(r.impagat)}, {"i", r.import}}))
            return false;
    return true;
}


// The Enter button takes the focus (the user tabs to it), so the bar shows the run buttons.
void EnfocaINT(QWidget* boto, tZ72LISRDef* def)
{
    // A widget reports hasFocus() only inside the active window, so the window is activated before
    // the button is given the focus.
    QApplication::setActiveWindow(boto->window());
    boto->setFocus(Qt::TabFocusReason);
    WaitFor([boto] { return boto->hasFocus(); }, 1000);
    // The bar is refreshed after the focus has moved, since its buttons depend on where the focus
    // is. A null def, when no report is current, skips this.
    if (def != nullptr)
        def->RefrescaBotonsSegonsPosicio();
}

// Searches row by row and returns the first row with a cell containing the text, or -1 when there
// is none. The match is case sensitive, and cells without an item are skipped.
int FilaFixa(TZ72LLISTF* f, const QString& text)
{
    for (int i = 0; i < f->ReixaFixes->rowCount(); ++i)
        for (int c = 0; c < f->ReixaFixes->columnCount(); ++c)
            if (f->ReixaFixes->item(i, c) && f->ReixaFixes->item(i, c)->text().contains(text))
                return i;
    return -1;
}

}  // namespace

// The steps given to AtMainWindow run during Start(user) near the end, so the locals they capture
// by reference are still alive, and vist is read after they have finished.
TEST_F(Journey, ReceiptReportsFromTheMenuAndTheCustomersWindow)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    const QString pdf = root.file(QStringLiteral("recibos.pdf"));
    QStringList vist;
    user.AtMainWindow([&](TZ72MainF& main) {
        if (!InsereixDades()) {
            main.close();
            return;
        }
        // Informes > Cobros: the receipts report group.
        QMdiSubWindow* sub = OpenByOperation(main, OperacioInformesCobraments);
        TZ72LLISTF* f = TZ72LLISTF::Finestra();
        if (f == nullptr) {
            ADD_FAILURE() << "the receipts report group did not open";
            // Leaving early still has to close the program so that Start can return. The stops not
            // reached are then missing from vist, and the comparison fails as well.
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
            return;
        }
        // The row count is recorded because the loop below finds two reports by counting back from
        // the last row; a report added to the list shows up here first.
        vist << QStringLiteral("rows:%1").arg(f->ReixaFixes->rowCount());
        user.Inspect(f, QStringLiteral("receipts-reports"));
        user.Picture(sub, QStringLiteral("receipts-reports"));

        // Receipt printing of remittance 0001 to a PDF file.
        const int rebuts = FilaFixa(f, QStringLiteral("recibos"));
        // FilaFixa gives -1 when no row mentions "recibos"; row 4 is then selected instead.
        f->ReixaFixes->setFocus();
        f->SeleccionaFila(f->ReixaFixes, rebuts >= 0 ? rebuts : 4);
        // Lets the selection's events run before the current definition and its question panel are
        // read.
        RunEventsFor(200);
        // The definition, its panel or the field may each be null, and then the number is simply
        // not filled in.
        if (tZ72LISRDef* d = f->DefinicioFinestraActual())
            if (auto* remesa = d->PanelPare ? d->PanelPare->findChild<tZ72Preg*>(QStringLiteral("Numero_Remesa")) : nullptr)
                remesa->SetText(QStringLiteral("0001"));
        user.Picture(sub, QStringLiteral("receipt-printing"));
        // Queued before F4 is clicked, so the handler is already waiting when the export dialog
        // opens.
        user.Expect(QStringLiteral("tLLExportDialog"), [&](QWidget* e) {
            auto* x = static_cast<tLLExportDialog*>(e);
            if (auto* nom = x->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                nom->setText(pdf);
            // Accepted even if the name field was not found, so the dialog does not stay open and
            // hold up the journey.
            x->accept();
        });
        EnfocaINT(f->BotoINT, f->DefinicioFinestraActual());
        f->BotoF4->click();
        WaitFor([&user] { return user.ScriptDone(); }, 15000);
        // The dialog being answered does not mean the file is there yet, so its appearance is
        // awaited separately.
        WaitFor([&] { return QFile::exists(pdf); }, 15000);

        // The pending receipts, the risk and the statements on screen.
        for (const char* nom : {"pending", "risk", "statements"}) {
            const QString n = QString::fromLatin1(nom);
            // Rows count from 0. With the 11 rows recorded above, pending is row 0, risk is 11 - 4
            // = 7 and statements is 11 - 3 = 8.
            const int fila = n == QLatin1String("pending") ? 0 : n == QLatin1String("risk") ? f->ReixaFixes->rowCount() - 4
                                                                                              : f->ReixaFixes->rowCount() - 3;
            user.Expect(QStringLiteral("TLLPreviewF"), [&user, &vist, n](QWidget* w) {
                auto* p = static_cast<TLLPreviewF*>(w);
                RunEventsFor(400);
                user.Inspect(p, n + QStringLiteral("-preview"));
                user.Picture(p, n + QStringLiteral("-preview"));
                vist << n;
                p->Cancelar->click();
            });
            // The reports window is made active again on each round, before its grid is given the
            // focus and the row is selected.
            main.AreaMDI()->setActiveSubWindow(sub);
            f->ReixaFixes->setFocus();
            f->SeleccionaFila(f->ReixaFixes, fila);
            RunEventsFor(200);
            user.Picture(sub, n + QStringLiteral("-questions"));
            EnfocaINT(f->BotoINT, f->DefinicioFinestraActual());
            // The Enter button brings the report up in the preview, where F4 above led to the
            // export dialog.
            f->BotoINT->click();
            WaitFor([&user] { return user.ScriptDone(); }, 15000);
        }
        sub->close();

        // The customers window's risk and unpaid panels of customer 1.
        sub = OpenByOperation(main, OperacioClients);
        // A window that did not open and a window of another type both end up as nullptr here.
        auto* c = sub ? qobject_cast<TKDCLMF*>(sub->widget()) : nullptr;
        if (c == nullptr) {
            ADD_FAILURE() << "the customers window did not open";
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
            return;
        }
        c->Codi->setFocus();
        // keyClicks types into whatever the field already holds, so it is emptied first.
        c->Codi->clear();
        QTest::keyClicks(c->Codi, QStringLiteral("1"));
        QTest::keyClick(c->Codi, Qt::Key_Return);
        // The customer's name appearing is the sign that the record has loaded; the panels below
        // work on that customer.
        WaitFor([c] { return !c->Descrip->text().trimmed().isEmpty(); }, 15000);
        user.Picture(sub, QStringLiteral("customer"));
        for (int panell : {2, 3}) {
            const QString n = panell == 2 ? QStringLiteral("customer-risk") : QStringLiteral("customer-unpaid");
            user.Expect(QStringLiteral("TLLPreviewF"), [&user, &vist, n](QWidget* w) {
                auto* p = static_cast<TLLPreviewF*>(w);
                RunEventsFor(400);
                user.Inspect(p, n);
                user.Picture(p, n);
                vist << n;
                p->Cancelar->click();
            });
            // The panel's click method is called directly, without a mouse event. Panel 2 is
            // recorded as customer-risk and panel 3 as customer-unpaid, in that order.
            c->PanellInfoClick(panell);
            WaitFor([&user] { return user.ScriptDone(); }, 15000);
        }
        sub->close();
        // Procesos > Cobros: the receipts of invoice A 12, printed with End (FIN); F4 opens their dialog.
        sub = OpenByOperation(main, kdcbmc::OperacioCobraments);
        auto* cb = sub ? qobject_cast<TKDCBMC*>(sub->widget()) : nullptr;
        if (cb == nullptr) {
            ADD_FAILURE() << "the receipts window did not open";
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
            return;
        }
        cb->Serie->setFocus();
        cb->Serie->setText(QStringLiteral("A"));
        // The series is filled in first, because Return in the number field asks for the invoice
        // with both values.
        cb->NumeroFactura->setFocus();
        QTest::keyClicks(cb->NumeroFactura, QStringLiteral("12"));
        QTest::keyClick(cb->NumeroFactura, Qt::Key_Return);
        WaitFor([cb] { return cb->EstatCobraments() == tKDCBMCEstat::Mostra; }, 15000);
        user.Picture(sub, QStringLiteral("invoice-receipts"));
        const auto dit = [&user](const QString& text) {
            for (const QString& m : user.Messages)
                if (m.contains(text))
                    return true;
            return false;
        };
        // End (FIN) on the shown invoice prints its receipts straight away, with no dialog (here no
        // printer takes the job, and the user is told which document it was).
        QWidget* focus = QApplication::focusWidget();
        // The key goes to the focused control if it lies inside this window; with no focus, or
        // focus elsewhere, it goes to the window itself.
        QTest::keyClick(focus && sub->isAncestorOf(focus) ? focus : cb, Qt::Key_End);
        // The stop is recorded only if the message arrives within 60 seconds.
        if (WaitFor([&] { return dit(QStringLiteral("Recibos de la factura")); }, 60000))
            vist << QStringLiteral("fin-invoice-receipts");
        // Checked before F4 is clicked, as F4 is expected to open a dialog of its own.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "End opened a dialog";
        // F4 opens the printing dialog of that invoice's receipts, which the user leaves.
        user.Expect(QStringLiteral("TZ72LISRF"), [&](QWidget* w) {
            auto* d = static_cast<TZ72LISRF*>(w);
            RunEventsFor(200);
            user.Inspect(d, QStringLiteral("invoice-receipt-printing"));
            user.Picture(d, QStringLiteral("invoice-receipt-printing"));
            vist << QStringLiteral("invoice-dialog");
            d->BotoESC->click();
        });
        cb->BotoF4->click();
        WaitFor([&user] { return user.ScriptDone(); }, 15000);
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(vist.join(u',').toStdString(), "rows:11,pending,risk,statements,customer-risk,customer-unpaid,fin-invoice-receipts,invoice-dialog")
        << user.Messages.join(u'\n').toStdString();
    // The final "-" makes pdftotext write to standard output, so the text comes back without a
    // second file.
    const QString text = testsupport::RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("A-12/1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("A-14/1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("BAR LA PLAZA"))) << text.toStdString();
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}
