// The rich-text bar journey: from Listados > Clientes the user makes a list of their own and adds a
// letter part in the designer; on its page, with the bar, they type a heading, make it bold and
// larger, put a table and a picture, a merge field and a question field from the builder, ask for
// page numbers in the page setup and put the company letterhead; they keep the list and see it
// printed on screen, letterhead, fields and page number included.
#include "Recorregut.h"

#include "KD.Llistes.Clients.h"
#include "Llistats.GeneradorF.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Llistats.Preview.Finestra.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.EditorRTF.BarraBotons.h"
#include "Z72.EditorRTF.Dialegs.h"
#include "Z72.Finestres.ConstructorExpressionsF.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Llistats.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Finestres.Tractament.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>

using namespace journey;

namespace {

// Scripts the whole journey as queued answers: the handler given to AtMainWindow drives the menus
// and the list window, and handlers given to Expect answer the dialogs those steps open. An answer
// has to be queued before the click or call that opens its window. What the handlers see goes into
// local strings captured by reference, and the checks run after Start returns. The name below ties
// two stages together: it is typed into the new list's options and later used to find the list's
// row.
const QString kLlista = QStringLiteral("Carta con la barra");

// Scans row by row and returns the row of the first cell whose trimmed text equals the argument,
// or -1 when there is none. Cells without an item are skipped, since QTableWidget returns null for
// them. The -1 lets callers poll with ">= 0" until a row appears.
int Fila(QTableWidget* t, const QString& text)
{
    for (int i = 0; i < t->rowCount(); ++i)
        for (int c = 0; c < t->columnCount(); ++c)
            if (t->item(i, c) && t->item(i, c)->text().trimmed() == text)
                return i;
    return -1;
}

// A widget has keyboard focus just while its window is active, so the window is activated before
// the button asks for focus. The wait gives up after a second without reporting it. The definition
// is refreshed last, once the focus has moved; a null one is skipped.
void EnfocaINT(QWidget* boto, tZ72LISRDef* def)
{
    QApplication::setActiveWindow(boto->window());
    boto->setFocus(Qt::TabFocusReason);
    WaitFor([boto] { return boto->hasFocus(); }, 1000);
    if (def != nullptr)
        def->RefrescaBotonsSegonsPosicio();
}

void SeleccionaPart(tLLGeneradorF& g, tLLComponent* o)
{
    // The tree is rebuilt first so that NodeDe looks the component up among current nodes. The
    // change handler is then called directly, so the selection does not depend on a signal from
    // the tree.
    g.DialegEstructura->ConstrueixArbre();
    QTreeWidget* tree = g.DialegEstructura->TreeView;
    tree->clearSelection();
    tree->setCurrentItem(g.DialegEstructura->NodeDe(o));
    g.DialegEstructura->CanviatTreeNodeActiu();
    QCoreApplication::processEvents();
}

// The company's letterhead for texts: a merge part whose page says who writes.
bool PosaMembreteEmpresa()
{
    tLLDocument membret;
    auto* r = membret.Crea<tLLFusionRTF>()->Crea<tLLRTF>();
    // RTF sizes are in half points: fs28 gives a 14 point name and fs18 a 9 point address, both
    // centred by qc.
    r->Texto = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil Tahoma;}}\\pard\\qc\\fs28\\b RESTAURANTE EL PUERTO\\b0\\par"
               "\\pard\\qc\\fs18 Paseo del Mar 1, Valencia\\par}";
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    dal::Connection& c = ctx.ConnexioEmpresa();
    // The table name is placed in the text because SQL cannot bind identifiers; the letterhead
    // goes in as a bound value, so its braces, backslashes and quotes need no escaping.
    const QString sql = QStringLiteral("UPDATE %1 SET I_MEMBRTXT = :M").arg(ctx.NomTaulaINI());
    if (!c.ExecSQL(sql, {{QStringLiteral("M"), QString::fromLatin1(GravaDocumentLlistat(membret))}})) {
        ADD_FAILURE() << c.LastError().toString().toStdString();
        return false;
    }
    // Commit and refresh are reached just when the update succeeded, and in this order, so the
    // refresh follows the stored row.
    c.Commit();
    ctx.RefrescaValorsTaulaINI();
    return true;
}

// Picks the builder's first table field that is a field (not a table heading) and accepts.
void TriaCamp(TZ72ConstructorExpressionsF* b, bool parPregunta)
{
    tZ72StringGrid* g = b->ReixaTaulesiCamps;
    // Either of the first two columns may hold the name I_EMPRESA, and the search stops at the
    // first match. Without a match the grid's current row stays and is the one accepted.
    for (int r = 0; r < g->RowCount(); ++r)
        if (g->Cells(0, r).trimmed() == QLatin1String("I_EMPRESA") || g->Cells(1, r).trimmed() == QLatin1String("I_EMPRESA")) {
            g->SetRow(r);
            break;
        }
    // Ticking this turns the same field into a question, which the test later recognises by the
    // name "I_EMPRESA?" instead of "I_EMPRESA".
    if (parPregunta)
        b->Boto2LinB->setChecked(true);
    b->BotoINT->click();
}

}  // namespace

TEST_F(Journey, ALetterPageEditedWithTheRichTextBarAndPrintedOnScreen)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    const QString logo = root.file(QStringLiteral("logo.png"));
    {
        QImage img(120, 40, QImage::Format_RGB32);
        img.fill(QColor(30, 90, 160));
        ASSERT_TRUE(img.save(logo, "PNG"));
    }
    // Marks left by handlers as they get through their stage. A handler that is not reached, or
    // that leaves early, leaves its mark out and the matching check at the end fails.
    QStringList fet;
    QString textPagina, capcalera, peu, noms;
    user.AtMainWindow([&](TZ72MainF& main) {
        if (PosaMembreteEmpresa())
            fet << QStringLiteral("letterhead-set");
        QMdiSubWindow* sub = OpenByOperation(main, OperacioLlistatsClients);
        TZ72LLISTF* f = TZ72LLISTF::Finestra();
        if (f == nullptr) {
            ADD_FAILURE() << "the report-list window did not open";
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
            return;
        }
        f->ReixaLProg->setFocus();
        f->SeleccionaFila(f->ReixaLProg, 0);
        user.Expect(QStringLiteral("TZ72TRARF"), [](QWidget* w) {
            // The cast is unchecked, so the window name given to Expect has to belong to this very
            // type; the same holds for the designer and preview handlers.
            auto* t = static_cast<TZ72TRARF*>(w);
            if (auto* nom = t->FinestraOpcions->findChild<tZ72Edit*>(QStringLiteral("Nombre")))
                nom->setText(kLlista);
            t->BotoINT->click();
        });
        user.Expect(QStringLiteral("tLLGeneradorF"), [&](QWidget* w) {
            auto* g = static_cast<tLLGeneradorF*>(w);
            RunEventsFor(200);
            // The new part goes in with the document itself selected. The editor, the bar and the
            // shown page are read after that, and a null among them ends the handler, still
            // pressing BotoINT so the designer is not left open.
            SeleccionaPart(*g, g->Document);
            g->DialegEstructura->Afegeix(11);
            TLLRTFGeneradorBarraBotons* barra = g->BarraBotonsRTF;
            tZ72EditorRTF* e = g->EditorPaginaRTF;
            if (barra == nullptr || e == nullptr || g->RTFMostrat == nullptr) {
                ADD_FAILURE() << "no letter page with the bar";
                g->BotoINT->click();
                return;
            }
            fet << QStringLiteral("bar-shown");
            // A heading, bold and larger.
            e->setFocus();
            QTest::keyClicks(e, QStringLiteral("Oferta de temporada"));
            // textCursor returns a copy, so moving it changes nothing on the page until
            // setTextCursor. With the 19 characters typed, the anchor stays at 19 and the position
            // goes to 0, which selects the heading for the buttons that follow.
            QTextCursor c = e->textCursor();
            c.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
            e->setTextCursor(c);
            barra->BotoNEGRETA->click();
            // The index is the size minus 6, so size 16 is entry 10. QComboBox does not emit
            // activated when the index is set from code, hence the explicit emit.
            barra->ComboFontSize->setCurrentIndex(16 - 6);
            emit barra->ComboFontSize->activated(16 - 6);
            barra->BotoCENTRE->click();
            // Moving without KeepAnchor drops the selection and leaves the cursor after the
            // heading; with it still selected, Return would replace the text.
            c.movePosition(QTextCursor::EndOfBlock);
            e->setTextCursor(c);
            QTest::keyClick(e, Qt::Key_Return);
            // The new paragraph inherits the heading's character format, so a second click
            // switches bold off, and size 10, entry 4, replaces 16.
            barra->BotoNEGRETA->click();
            barra->ComboFontSize->setCurrentIndex(10 - 6);
            emit barra->ComboFontSize->activated(10 - 6);
            barra->BotoESQUERRA->click();
            // The company name as a merge field and a question, from the builder.
            QTest::keyClicks(e, QStringLiteral("Estimado "));
            user.Expect(QStringLiteral("TZ72ConstructorExpressionsF"), [&](QWidget* b) {
                user.Picture(b, QStringLiteral("builder-merge-field"));
                TriaCamp(static_cast<TZ72ConstructorExpressionsF*>(b), false);
            });
            barra->BotoCAMPOS->click();
            QTest::keyClicks(e, QStringLiteral(", le reservamos mesa para "));
            user.Expect(QStringLiteral("TZ72ConstructorExpressionsF"), [&](QWidget* b) {
                TriaCamp(static_cast<TZ72ConstructorExpressionsF*>(b), true);
            });
            barra->BotoCAMPOS->click();
            QTest::keyClick(e, Qt::Key_Return);
            // A picture and a table of two rows and two columns.
            barra->OnDemanaImatge = [logo] { return logo; };
            barra->BotoGRAFICO->click();
            // Return puts the table in a paragraph after the picture.
            QTest::keyClick(e, Qt::Key_Return);
            barra->InsereixTaula(2, 2);
            QTest::keyClicks(e, QStringLiteral("Menu del dia"));
            QTextCursor celda = e->textCursor();
            // NextCell works just from inside a table, so this counts on the insertion having left
            // the cursor there. The moved copy has to be set back before the price is typed.
            celda.movePosition(QTextCursor::NextCell);
            e->setTextCursor(celda);
            QTest::keyClicks(e, QStringLiteral("25,00"));
            // Page numbers at the foot, through the page setup.
            user.Expect(QStringLiteral("Z72EditorRTFDefinirPagina"), [&](QWidget* d) {
                auto* p = static_cast<TZ72EditorRTFDefinirPagina*>(d);
                p->MostrarNumPag->setChecked(true);
                user.Picture(p, QStringLiteral("page-setup"));
                p->BotoINT->click();
            });
            barra->BotoPAGINA->click();
            // The company letterhead.
            barra->BotoMEMBRETE->click();
            RunEventsFor(200);
            user.Picture(g, QStringLiteral("designer-page-with-bar"));
            // The texts are read while the designer is still open, because the editor belongs to
            // it and the click below accepts and ends it.
            textPagina = e->DonaText();
            capcalera = e->Document().Capcalera(trpTotes)->toPlainText();
            peu = e->Document().Peu(trpTotes)->toPlainText();
            // The semicolon closes each name so that the two fields can be told apart: in
            // "I_EMPRESA;I_EMPRESA?;" a search for "I_EMPRESA;" does not match the question field.
            for (const tZ72CampRTF& camp : e->Camps())
                noms += camp.Nom + u';';
            g->BotoINT->click();
        });
        // Both answers, for the options and for the designer, are already queued here, since this
        // call leads to those windows.
        f->NouProgramable();
        if (!WaitFor([&] { return Fila(f->ReixaLProg, kLlista) >= 0; }, 5000)) {
            ADD_FAILURE() << "the new list is not in the list";
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
            return;
        }
        // Printed on screen: the report's page, then the letter.
        user.Expect(QStringLiteral("TLLPreviewF"), [&](QWidget* w) {
            auto* p = static_cast<TLLPreviewF*>(w);
            // The preview may appear before its page is drawn, so the picture waits for a bitmap.
            // After the page change the old bitmap would satisfy the same test at once, hence the
            // fixed pause there.
            WaitFor([p] { return !p->Bitmap.isNull(); }, 5000);
            user.Picture(p, QStringLiteral("preview-report"));
            p->SegPlana->click();
            RunEventsFor(400);
            user.Picture(p, QStringLiteral("preview-letter"));
            fet << QStringLiteral("previewed");
            p->close();
        });
        main.AreaMDI()->setActiveSubWindow(sub);
        f->ReixaLProg->setFocus();
        // The row is looked up again by name, as the new list's place in the grid is not assumed.
        f->SeleccionaFila(f->ReixaLProg, Fila(f->ReixaLProg, kLlista));
        EnfocaINT(f->BotoINT, f->DefinicioFinestraActual());
        f->BotoINT->click();
        // The list window stays open until the preview's handler has finished, or ten seconds have
        // passed.
        WaitFor([&user] { return user.ScriptDone(); }, 10000);
        sub->close();
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(fet.contains(QStringLiteral("letterhead-set")));
    EXPECT_TRUE(fet.contains(QStringLiteral("bar-shown")));
    EXPECT_TRUE(fet.contains(QStringLiteral("previewed")));
    EXPECT_TRUE(textPagina.contains(QStringLiteral("Oferta de temporada"))) << textPagina.toStdString();
    EXPECT_TRUE(textPagina.contains(QStringLiteral("25,00")));
    EXPECT_TRUE(capcalera.contains(QStringLiteral("RESTAURANTE EL PUERTO"))) << capcalera.toStdString();
    // The footer text "- 1 -" comes from the box ticked in the page setup; nothing in the test
    // types it.
    EXPECT_TRUE(peu.contains(QStringLiteral("- 1 -"))) << peu.toStdString();
    EXPECT_TRUE(noms.contains(QStringLiteral("I_EMPRESA;"))) << noms.toStdString();
    EXPECT_TRUE(noms.contains(QStringLiteral("I_EMPRESA?;"))) << noms.toStdString();
    ExpectClean(user, user.Messages);
}
