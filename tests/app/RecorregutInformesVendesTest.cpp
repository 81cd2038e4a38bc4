// The sales reports journey: a company with an agent, a customer, an invoice with its line and its
// collected receipt. From Informes > Ventas the user prints the sales diary, the gross margin and the
// agent commissions to PDF files; from the customers window the sales diary and gross margin panels
// of a shown customer open their reports on screen.
#include "Recorregut.h"

#include "KD.Informes.Vendes.h"
#include "KD.Operacions.MantenimentCLI.h"
#include "Llistats.Dialegs.h"
#include "Llistats.Preview.Finestra.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Llistats.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>

using namespace journey;

namespace {

// The inserts are chained with &&, so the first one that fails skips the rest and gives false; the
// test then closes the program without opening a window.
bool InsereixDades()
{
    // The program's own user date, not the system clock, dates the invoice and both dates of its
    // receipt, so the three agree.
    const QDate dia = GLOB().DataUsuari().date();
    // The amounts fit together: one line of 100 units at 1 makes the base of 100, 21 percent tax
    // adds 21, and the receipt of 121 is collected whole. The profit of 40 stands on both the
    // invoice and its line. The PDF checks at the end look for 40,00 and 100,00, so change the
    // figures in both places.
    return Executa("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE,V_TIP_COM) VALUES (3,'MARTA RUIZ',2)")
           && Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (100,'COCINA')")
           && Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (101,'CAFES')")
           && Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_MAR_PV3) VALUES ('CAFE','CAFE SOLO',101,1)")
           && Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NOM_FIS,C_CL_IVA,C_TARIFA,C_FAC_ANUA,C_BENEFI) "
                      "VALUES (1,'BAR LA PLAZA','LA PLAZA SL','G',1,121,40)")
           && Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_NOM_CLPR,F_NUM_VEN,F_B_IMPO1,F_T_IVA1,"
                      "F_IMP_IVA1,F_TOTAL,F_IMP_BEN,F_IMP_DEP1) VALUES ('C','A',12,:d,1,'BAR LA PLAZA',3,100,21,21,121,40,100)",
                      {{"d", dia}})
           && Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_DESCRIP,L_CANTIDAD,L_P_UNIT,L_DTO,L_DTO_GEN,"
                      "L_SECCION,L_NUM_VEN,L_IMP_COM,L_IMP_BEN,L_TIPO_IVA) VALUES ('C3','A',12,1,'CAFE','CAFE SOLO',100,1,0,0,101,3,"
                      "5,40,1)")
           && Executa("INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_VEN_REC,R_TOT_FAC,R_IMP_REC,"
                      "R_IMP_COB,R_NUM_VEN) VALUES ('A',12,:d,1,1,'BAR LA PLAZA',:d,121,121,121,3)",
                      {{"d", dia}});
}

// Puts the keyboard focus on the run button as a Tab would, then has the definition work out its
// buttons again for that position. A null definition skips that last step.
void EnfocaINT(QWidget* boto, tZ72LISRDef* def)
{
    // Qt reports hasFocus() just for a widget in the active window, so the window is activated
    // first; otherwise the wait below would run its full second.
    QApplication::setActiveWindow(boto->window());
    boto->setFocus(Qt::TabFocusReason);
    WaitFor([boto] { return boto->hasFocus(); }, 1000);
    if (def != nullptr)
        def->RefrescaBotonsSegonsPosicio();
}

// The report of that row of the fixed reports printed to a PDF file through the export dialog.
bool ImprimeixAPdf(ScriptedUser& user, TZ72LLISTF* f, int fila, const QString& pdf, const QString& foto)
{
    // The row is chosen before the focus goes to the run button, since the report to print is the
    // one selected in this grid.
    f->ReixaFixes->setFocus();
    f->SeleccionaFila(f->ReixaFixes, fila);
    RunEventsFor(200);
    user.Picture(f->window(), foto);
    // Registered before F4 is clicked, because that click is what brings the dialog up.
    user.Expect(QStringLiteral("tLLExportDialog"), [pdf](QWidget* e) {
        auto* x = static_cast<tLLExportDialog*>(e);
        if (auto* nom = x->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            nom->setText(pdf);
        // Accepted even when the name field is not found, so the dialog does not stay open; the
        // PDF then never appears at the given path and the result is false.
        x->accept();
    });
    EnfocaINT(f->BotoINT, f->DefinicioFinestraActual());
    f->BotoF4->click();
    WaitFor([&user] { return user.ScriptDone(); }, 15000);
    // Success means that the file exists, not that its text is right; the test reads the text
    // later. The path must therefore be new for each report. With the wait above, a failed print
    // can take about 30 seconds.
    return WaitFor([&] { return QFile::exists(pdf); }, 15000);
}

void Tanca(TZ72MainF& main)
{
    // Set before close(), so that closing does not stop at a question. Each way out of the main
    // window callback ends here, early failures included.
    main.TancarProgramaSenseCapPregunta = true;
    main.close();
}

}  // namespace

// Each step that works adds a word to a list, and the list is compared as a whole once the program
// has ended; the PDF texts are checked after that.
TEST_F(Journey, SalesDiaryGrossMarginAndCommissionsFromTheMenuAndTheCustomersWindow)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    const QString diari = root.file(QStringLiteral("diario.pdf"));
    const QString marge = root.file(QStringLiteral("margen.pdf"));
    const QString comissions = root.file(QStringLiteral("comisiones.pdf"));
    QStringList vist;
    // The callback fills the test's locals by reference, so vist is complete only once Start has
    // returned.
    user.AtMainWindow([&](TZ72MainF& main) {
        if (!InsereixDades())
            return Tanca(main);
        // Informes > Ventas: the sales diary, the gross margin and the commissions to PDF files.
        QMdiSubWindow* sub = OpenByOperation(main, OperacioInformesVendes);
        TZ72LLISTF* f = TZ72LLISTF::Finestra();
        // ADD_FAILURE with a return through Tanca, not an ASSERT: an ASSERT would leave the
        // callback with the program still open.
        if (f == nullptr || sub == nullptr) {
            ADD_FAILURE() << "the sales report group did not open";
            return Tanca(main);
        }
        // The row count goes into the list as "sales:7". The reports below are picked by position,
        // rows 4, 5 and 6 being the last three of seven, so an added or removed report shows up
        // here too.
        vist << QStringLiteral("sales:%1").arg(f->ReixaFixes->rowCount());
        user.Picture(sub, QStringLiteral("sales-reports"));
        if (ImprimeixAPdf(user, f, 4, diari, QStringLiteral("sales-diary-questions")))
            vist << QStringLiteral("diary");
        // The export dialog came up in between, so the report window is made the active one again
        // before the next row is chosen.
        main.AreaMDI()->setActiveSubWindow(sub);
        if (ImprimeixAPdf(user, f, 5, marge, QStringLiteral("gross-margin-questions")))
            vist << QStringLiteral("margin");
        main.AreaMDI()->setActiveSubWindow(sub);
        if (ImprimeixAPdf(user, f, 6, comissions, QStringLiteral("commissions-questions")))
            vist << QStringLiteral("commissions");
        sub->close();

        // The customers window: customer 1's diary and gross margin panels open their reports on screen.
        sub = OpenByOperation(main, OperacioClients);
        // Null both when no window opened and when it holds another kind of widget, so one check
        // covers the two cases.
        auto* c = sub ? qobject_cast<TKDCLMF*>(sub->widget()) : nullptr;
        if (c == nullptr) {
            ADD_FAILURE() << "the customers window did not open";
            return Tanca(main);
        }
        c->Codi->setFocus();
        // Emptied first, so that the typed 1 is the whole code and finds the customer inserted
        // above.
        c->Codi->clear();
        QTest::keyClicks(c->Codi, QStringLiteral("1"));
        QTest::keyClick(c->Codi, Qt::Key_Return);
        for (const auto& [panell, nom] : {std::pair{0, "customer-diary"}, std::pair{1, "customer-margin"}}) {
            // The size is tested before the index, as the window may have fewer panels. The number
            // is copied into p because, before C++20, a lambda cannot capture a structured
            // binding.
            if (!WaitFor([c, p = panell] { return c->PanellsInfo.size() > p && c->PanellsInfo[p]->isVisible(); }, 3000)) {
                ADD_FAILURE() << "the customer's panel " << panell << " is not shown";
                // A missing panel does not stop the other from being tried; its name is then
                // absent from the list at the end.
                continue;
            }
            user.Expect(QStringLiteral("TLLPreviewF"), [&, nom = QString::fromLatin1(nom)](QWidget* w) {
                auto* p = static_cast<TLLPreviewF*>(w);
                RunEventsFor(400);
                user.Inspect(p, nom);
                user.Picture(p, nom);
                vist << nom;
                p->Cancelar->click();
            });
            QTest::mouseClick(c->PanellsInfo[panell], Qt::LeftButton);
            // The result is not used: a preview that never came leaves its name out of vist, and
            // the comparison below fails.
            WaitFor([&user] { return user.ScriptDone(); }, 20000);
        }
        Tanca(main);
    });
    EXPECT_EQ(Start(user), 0);
    // Order and completeness are checked together. Without the margin PDF, for instance, the list
    // would read "sales:7,diary,commissions,..." and the messages seen would be printed beside it.
    EXPECT_EQ(vist.join(u',').toStdString(), "sales:7,diary,margin,commissions,customer-diary,customer-margin")
        << user.Messages.join(u'\n').toStdString();
    // The final "-" sends the text to standard output, and -layout keeps the words of a printed
    // row on one line, which phrases such as "Cliente 1 BAR LA PLAZA" need.
    const auto text = [](const QString& pdf) {
        return testsupport::RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    };
    const QString d = text(diari), m = text(marge), k = text(comissions);
    EXPECT_TRUE(d.contains(QStringLiteral("Cliente 1 BAR LA PLAZA")) && d.contains(QStringLiteral("A/12"))) << d.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("A/12")) && m.contains(QStringLiteral("40,00"))) << m.toStdString();
    EXPECT_TRUE(k.contains(QStringLiteral("Vendedor 3 MARTA RUIZ")) && k.contains(QStringLiteral("100,00"))) << k.toStdString();
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}
