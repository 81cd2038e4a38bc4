// The article lists journey: a company with articles, special prices and price scales. From
// Listados > Artículos the user prints the article list to a PDF file, the cards on screen, the labels,
// the special prices and the price scales to PDF files; from the article window, F4 on a shown
// article opens its card.
#include "Recorregut.h"

#include "KD.Llistes.Articles.h"
#include "KD.Operacions.MantenimentART.h"
#include "KD.Operacions.MantenimentARTBasic.h"
#include "Llistats.Dialegs.h"
#include "Llistats.Preview.Finestra.h"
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

// Prepares the settings and the rows the five lists need. AG1 has a special price for customer 1
// and TQ2 a price scale, so each of those two reports has a row of its own to show.
bool InsereixDades()
{
    // A failed statement stops the chain. The section and the customer go in before the rows that
    // carry their numbers.
    const bool ok = Executa("UPDATE KDINI SET I_PREC_ESP='S', I_ART_BAR='S', I_COD_ADI='N', I_IVA2=10")
                    && Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (3, 'BEBIDAS')")
                    && Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (1, 'BAR LA PLAZA')")
                    && Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_SECCION, A_TIPO_IVA, A_P_VENTA1) VALUES "
                               "('AG1', 'AGUA MINERAL', 3, 2, 1.5)")
                    && Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_TIPO_IVA, A_P_VENTA1) VALUES ('TQ2', 'TARTA DE QUESO', 1, 3.4)")
                    && Executa("INSERT INTO KDAPE (Q_CODIGO, Q_NUM_CLI, Q_PRECIO, Q_DTO) VALUES ('AG1', 1, 1.2, 10)")
                    && Executa("INSERT INTO KDBAR (B_CODIGO, B_PV, B_CANTIDAD, B_PRECIO, B_DTO) VALUES ('TQ2', 1, 6, 3.1, 0)");
    // The settings were changed straight in the database, so the running program has to read them
    // again before a window that depends on them opens. This is done even when an insert failed.
    GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
    return ok;
}

void Tanca(TZ72MainF& main)
{
    // Comes before close(), which would otherwise be free to ask for confirmation with nobody to
    // answer.
    main.TancarProgramaSenseCapPregunta = true;
    main.close();
}

}  // namespace

// The journey leaves two kinds of trace: words in vist for the steps that worked, and PDF files
// whose text is read after the program has ended.
TEST_F(Journey, TheArticleListsFromTheMenuAndTheArticleWindow)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    const QString llista = root.file(QStringLiteral("articulos.pdf"));
    const QString etiquetes = root.file(QStringLiteral("etiquetas-articulos.pdf"));
    const QString preus = root.file(QStringLiteral("precios-especiales.pdf"));
    const QString barems = root.file(QStringLiteral("baremos.pdf"));
    QStringList vist;
    user.AtMainWindow([&](TZ72MainF& main) {
        if (!InsereixDades())
            return Tanca(main);
        QMdiSubWindow* sub = OpenByOperation(main, OperacioLlistatsArticles);
        TZ72LLISTF* f = TZ72LLISTF::Finestra();
        // Both are needed below: sub to bring the window back to the front and close it, f to
        // reach its grid and buttons.
        if (f == nullptr || sub == nullptr) {
            ADD_FAILURE() << "the article lists did not open";
            return Tanca(main);
        }
        // Five rows are expected, and all of them are used, by position from 0 to 4. A new report
        // in the middle would shift the later ones, and the count would then differ from
        // "articles:5".
        vist << QStringLiteral("articles:%1").arg(f->ReixaFixes->rowCount());
        user.Picture(sub, QStringLiteral("article-lists"));
        if (PrintFixedReportToPdf(user, f, 0, llista))
            vist << QStringLiteral("list");
        // The cards on screen.
        user.Expect(QStringLiteral("TLLPreviewF"), [&](QWidget* w) {
            auto* p = static_cast<TLLPreviewF*>(w);
            RunEventsFor(400);
            user.Inspect(p, QStringLiteral("article-cards-preview"));
            user.Picture(p, QStringLiteral("article-cards-preview"));
            vist << QStringLiteral("cards");
            p->Cancelar->click();
        });
        // The list's export came before, so the window is activated again before the focus goes to
        // the grid; Qt gives the focus to widgets of the active window.
        main.AreaMDI()->setActiveSubWindow(sub);
        f->ReixaFixes->setFocus();
        f->SeleccionaFila(f->ReixaFixes, 1);
        RunEventsFor(200);
        // The focus moves from the grid to the run button after the row is chosen, and the
        // definition is passed along so the buttons can follow.
        FocusRunButton(f->BotoINT, f->DefinicioFinestraActual());
        f->BotoINT->click();
        WaitFor([&user] { return user.ScriptDone(); }, 15000);
        // The preview was on top until now, so the report window is activated once more; the same
        // is done between the prints that follow.
        main.AreaMDI()->setActiveSubWindow(sub);
        if (PrintFixedReportToPdf(user, f, 2, etiquetes))
            vist << QStringLiteral("labels");
        main.AreaMDI()->setActiveSubWindow(sub);
        if (PrintFixedReportToPdf(user, f, 3, preus))
            vist << QStringLiteral("special-prices");
        main.AreaMDI()->setActiveSubWindow(sub);
        if (PrintFixedReportToPdf(user, f, 4, barems))
            vist << QStringLiteral("scales");
        sub->close();

        // The article window: F4 on article AG1 opens its card, which goes to the screen.
        sub = OpenByOperation(main, OperacioArticles);
        // Gives null for a missing window as well as for one of another type, so the test stops
        // here instead of using a wrong pointer.
        auto* a = sub ? qobject_cast<TKDARMF*>(sub->widget()) : nullptr;
        if (a == nullptr) {
            ADD_FAILURE() << "the article window did not open";
            return Tanca(main);
        }
        a->Codi->setFocus();
        // The code is set in one go, replacing what was there; it is the Return key that enters
        // it.
        a->Codi->setText(QStringLiteral("AG1"));
        QTest::keyClick(a->Codi, Qt::Key_Return);
        // F4 is clicked only after this wait, because the click() of a disabled button does
        // nothing and the card dialog would never open.
        WaitFor([a] { return a->BotoF4->isEnabled(); }, 3000);
        // Announced together with the preview before F4 is clicked: the preview opens while this
        // handler is still running, and ESC closes the dialog after it.
        user.Expect(QStringLiteral("TZ72LISRF"), [&](QWidget* w) {
            auto* d = static_cast<TZ72LISRF*>(w);
            RunEventsFor(200);
            user.Inspect(d, QStringLiteral("article-card-dialog"));
            user.Picture(d, QStringLiteral("article-card-dialog"));
            vist << QStringLiteral("card-dialog");
            FocusRunButton(d->BotoINT, d->DefinicioFinestraActual);
            d->BotoINT->click();  // the preview, closed by the user
            d->BotoESC->click();
        });
        user.Expect(QStringLiteral("TLLPreviewF"), [&](QWidget* w) {
            auto* p = static_cast<TLLPreviewF*>(w);
            RunEventsFor(400);
            user.Picture(p, QStringLiteral("article-card"));
            vist << QStringLiteral("card");
            p->Cancelar->click();
        });
        a->BotoF4->click();
        // Covers both windows, the dialog and its preview. A timeout is not reported here but
        // shows as a missing word in the list.
        WaitFor([&user] { return user.ScriptDone(); }, 20000);
        Tanca(main);
    });
    EXPECT_EQ(Start(user), 0);
    // The whole text must match, so a missing, repeated or misplaced step fails; a failed label
    // print, for example, would leave "cards,special-prices" side by side.
    EXPECT_EQ(vist.join(u',').toStdString(), "articles:5,list,cards,labels,special-prices,scales,card-dialog,card")
        << user.Messages.join(u'\n').toStdString();
    const auto text = [](const QString& pdf) {
        return testsupport::RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    };
    // TQ2 is the second article inserted and has no section, so this also shows that the list does
    // not leave out such articles.
    EXPECT_TRUE(text(llista).contains(QStringLiteral("TARTA DE QUESO")));
    EXPECT_TRUE(text(etiquetes).contains(QStringLiteral("AGUA MINERAL")));
    const QString p = text(preus);
    // The special price row holds only the customer's number, 1, so the printed name must have
    // been looked up in the customer's own row.
    EXPECT_TRUE(p.contains(QStringLiteral("BAR LA PLAZA"))) << p.toStdString();
    // The scale row likewise has just the code TQ2; its description comes from the article.
    EXPECT_TRUE(text(barems).contains(QStringLiteral("TARTA DE QUESO")));
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}
