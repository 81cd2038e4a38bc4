// The sales statistics and pending reports journey: a company with a customer, an invoice line, an
// order line, a delivery-note line and a quotation line of today. From Informes > Ventas the user
// prints the sales statistics and the three pending reports with their proposed answers to PDF
// files, each showing only the lines it counts.
#include "Recorregut.h"

#include "KD.Informes.Vendes.h"
#include "Llistats.Dialegs.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Llistats.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>

using namespace journey;

namespace {

// The flag ok is tested before each insert, so after a first failure the remaining statements are
// not run and the result stays false.
bool InsereixLinies()
{
    const QDate dia = GLOB().DataUsuari().date();
    bool ok = Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NOM_FIS,C_CL_IVA,C_TARIFA) VALUES (1,'BAR LA PLAZA','LA PLAZA SL','G',1)");
    for (const char* codi : {"FACTURADO", "PEDIDO", "ALBARAN", "PRESUPUESTO"})
        ok = ok && Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP) VALUES (:c,:c)", {{"c", QString::fromLatin1(codi)}});
    // Each channel gets a line with an article of its own, named after the kind of document. All
    // the lines share customer, date, quantity and price, so the article code is what tells in a
    // printed report which line was counted.
    for (const auto& [canal, doc, codi, estat] : {std::tuple{"C3", 12, "FACTURADO", 1}, std::tuple{"C1", 20, "PEDIDO", 1},
                                                  std::tuple{"C2", 30, "ALBARAN", 1}, std::tuple{"C0", 40, "PRESUPUESTO", 0}})
        ok = ok && Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_FECH_DOC,L_NUM_CLI,L_CODIGO,L_DESCRIP,L_CANTIDAD,"
                           "L_P_UNIT,L_DTO,L_DTO_GEN,L_TIPO_IVA,L_ST_STOCK) VALUES (:c,'A',:d,1,:f,1,:cod,:cod,3,2,0,0,1,:st)",
                           {{"c", QString::fromLatin1(canal)}, {"d", doc}, {"f", dia}, {"cod", QString::fromLatin1(codi)}, {"st", estat}});
    return ok;
}

// The report of that row of the fixed reports printed to a PDF file through the export dialog.
bool ImprimeixAPdf(ScriptedUser& user, TZ72LLISTF* f, int fila, const QString& pdf, const QString& foto)
{
    // Selects the row, prepares the answer to the export dialog, and presses F4. The result is
    // true only if the file exists in the end, so pdf must name a file that wasn't there before.
    f->ReixaFixes->setFocus();
    f->SeleccionaFila(f->ReixaFixes, fila);
    // Gives the group time to put up the questions of the selected list before they are pictured.
    RunEventsFor(200);
    user.Picture(f->window(), foto);
    // Registered before the click that opens the dialog. The path is captured by value and written
    // straight into the name field, so no file chooser is needed.
    user.Expect(QStringLiteral("tLLExportDialog"), [pdf](QWidget* e) {
        auto* x = static_cast<tLLExportDialog*>(e);
        if (auto* nom = x->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            nom->setText(pdf);
        x->accept();
    });
    // A widget reports hasFocus() only inside the active window, so the window is activated first;
    // otherwise the wait below would run to its limit.
    QApplication::setActiveWindow(f->BotoINT->window());
    f->BotoINT->setFocus(Qt::TabFocusReason);
    WaitFor([f] { return f->BotoINT->hasFocus(); }, 1000);
    // The state of the buttons depends on where the focus is, so it is refreshed after the focus
    // has moved and before F4 is clicked.
    if (tZ72LISRDef* def = f->DefinicioFinestraActual())
        def->RefrescaBotonsSegonsPosicio();
    f->BotoF4->click();
    // Two separate waits: first for the dialog to be dealt with, then for the file to appear on
    // disk.
    WaitFor([&user] { return user.ScriptDone(); }, 15000);
    return WaitFor([&] { return QFile::exists(pdf); }, 15000);
}

}  // namespace

TEST_F(Journey, SalesStatisticsAndEveryPendingReportPrintFromTheMenu)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, QStringLiteral("secreto1"));
    // For each report, fila is its row in the fixed grid, surt an article that must be printed and
    // noSurt one that must not. Row 1, the pending orders, must show PEDIDO and leave out ALBARAN,
    // though both lines belong to the same customer and day.
    struct Informe {
        int fila;
        const char *nom, *surt, *noSurt;
    };
    const Informe informes[] = {{3, "statistics", "FACTURADO", "PEDIDO"},
                                {0, "pending-quotations", "PRESUPUESTO", "FACTURADO"},
                                {1, "pending-orders", "PEDIDO", "ALBARAN"},
                                {2, "pending-delivery-notes", "ALBARAN", "PEDIDO"}};
    QStringList vist;
    user.AtMainWindow([&](TZ72MainF& main) {
        // Every way out of the script goes through here, so the program closes without a question.
        // It returns nothing, which allows "return tanca();" to leave the script in one statement.
        const auto tanca = [&main] {
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
        };
        if (!InsereixLinies())
            return tanca();
        QMdiSubWindow* sub = OpenByOperation(main, OperacioInformesVendes);
        TZ72LLISTF* f = TZ72LLISTF::Finestra();
        if (f == nullptr || sub == nullptr) {
            ADD_FAILURE() << "the sales report group did not open";
            return tanca();
        }
        user.Picture(sub, QStringLiteral("sales-reports-pending"));
        for (const Informe& i : informes) {
            main.AreaMDI()->setActiveSubWindow(sub);
            const QString nom = QString::fromLatin1(i.nom);
            // The name is noted only when its PDF exists, so the list compared after Start shows
            // which report failed.
            if (ImprimeixAPdf(user, f, i.fila, root.file(nom + QStringLiteral(".pdf")), nom + QStringLiteral("-questions")))
                vist << nom;
        }
        sub->close();
        tanca();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(vist.join(u',').toStdString(), "statistics,pending-quotations,pending-orders,pending-delivery-notes")
        << user.Messages.join(u'\n').toStdString();
    for (const Informe& i : informes) {
        // The files are read once the program has ended. The final "-" sends the text to standard
        // output, and -layout keeps the words of a printed line together, which the search for the
        // customer's heading relies on.
        const QString text = testsupport::RunProgram(QStringLiteral("pdftotext"),
                                                     {QStringLiteral("-layout"), root.file(QString::fromLatin1(i.nom) + QStringLiteral(".pdf")),
                                                      QStringLiteral("-")});
        // This check also gives weight to the last one: an empty page would pass the test for an
        // absent article, but it has no customer heading.
        EXPECT_TRUE(text.contains(QStringLiteral("Cliente 1 BAR LA PLAZA"))) << i.nom << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(i.surt))) << i.nom << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QString::fromLatin1(i.noSurt))) << i.nom << "\n" << text.toStdString();
    }
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}
