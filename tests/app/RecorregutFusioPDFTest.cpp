// The merge and PDF parts journey: from Listados > Clientes the user makes a list of their own; in the
// designer they add a letter part (a rich-text page imported from a file, with the working date as a
// merge field) and a PDF part (a three-page file imported), keep the list, look at it on screen page by
// page, export it to a PDF and open the designer again from the preview, where both kinds of part show.
// A second walk prints a letter whose questions the program must ask in the questions window: the main
// window asks them and the answers reach the exported letter.
#include "Recorregut.h"

#include "KD.Llistes.Clients.h"
#include "Llistats.Dialegs.h"
#include "Llistats.GeneradorF.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Preview.Finestra.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.EditorRTF.Preguntes.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Llistats.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Finestres.Tractament.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageSize>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace journey;

namespace {

// The user types this name for the new list, and Fila later finds the list's row by exactly this
// text, so both uses must share the one constant.
const QString kLlista = QStringLiteral("Carta y condiciones");

// The field's stored result is a bare "x", so a date after "Fecha de trabajo: " in the export
// proves that the merge really replaced it. "Carta de prueba" is looked for both in the designer's
// editor and on the exported page.
const char kPagina[] =
    "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil Tahoma;}}"
    "\\pard\\fs24\\b Carta de prueba\\b0\\par"
    "\\pard\\fs20 Fecha de trabajo: {\\field{\\*\\fldinst MERGEFIELD \"0010FECHPROG\"}{\\fldrslt x}}\\par"
    "\\pard Adjuntamos nuestras condiciones.\\par}";

// The field's stored result is blank, so the number in "Reserva para 12 personas." can only come
// from the answer typed in the questions window.
const char kPreguntes[] =
    "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil Tahoma;}}"
    "\\pard\\fs20 Reserva para {\\field{\\*\\fldinst MERGEFIELD \"0004Personas?\"}{\\fldrslt  }} personas.\\par}";

// A PDF of three pages, each saying "Hoja PDF n".
void FesPDF(const QString& parFitxer)
{
    QPdfWriter w(parFitxer);
    w.setPageSize(QPageSize(QPageSize::A4));
    // At 72 dots per inch one drawing unit is one point. The text's baseline then lies near y =
    // 144 on an A4 page, inside the band that the ink check scans at the same resolution.
    w.setResolution(72);
    QPainter p(&w);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(20);
    p.setFont(f);
    for (int i = 1; i <= 3; ++i) {
        // The writer starts with its first page open, so a new one is asked for only from the
        // second text on. Calling it each time would give four pages and upset the counts of 3 and
        // 5 below.
        if (i > 1)
            w.newPage();
        p.drawText(QPointF(72, 144), QStringLiteral("Hoja PDF %1").arg(i));
    }
}

// Returns the first row with a cell whose whole trimmed text equals the given text, or -1 when
// there is none. Cells without an item are skipped, so a partly filled grid is accepted.
int Fila(QTableWidget* t, const QString& text)
{
    for (int i = 0; i < t->rowCount(); ++i)
        for (int c = 0; c < t->columnCount(); ++c)
            if (t->item(i, c) && t->item(i, c)->text().trimmed() == text)
                return i;
    return -1;
}

// Brings the button's window to the front and gives the button the focus before the definition
// refreshes its buttons, because that refresh is meant to see the new position. The wait lasts at
// most one second and its result is not checked; a null definition just skips the refresh.
void EnfocaINT(QWidget* boto, tZ72LISRDef* def)
{
    QApplication::setActiveWindow(boto->window());
    boto->setFocus(Qt::TabFocusReason);
    WaitFor([boto] { return boto->hasFocus(); }, 1000);
    if (def != nullptr)
        def->RefrescaBotonsSegonsPosicio();
}

// The structure tree's entry of a part selected, as the user clicks it.
void SeleccionaPart(tLLGeneradorF& g, tLLComponent* o)
{
    // The tree is rebuilt before the node is looked up, so that a part added a moment ago has an
    // entry to select. Callers read RTFMostrat or PDFMostrat right afterwards, which is why the
    // change of node is notified here and pending events are run.
    g.DialegEstructura->ConstrueixArbre();
    QTreeWidget* tree = g.DialegEstructura->TreeView;
    tree->clearSelection();
    tree->setCurrentItem(g.DialegEstructura->NodeDe(o));
    g.DialegEstructura->CanviatTreeNodeActiu();
    QCoreApplication::processEvents();
}

QString Eina(const QString& programa, const QStringList& args)
{
    return testsupport::RunProgram(programa, args);
}

}  // namespace

// Each window's handler is queued with Expect before the action that opens that window, and the
// handlers only collect results in the local variables. Those are compared after Start returns,
// together with the exported file as read by outside PDF tools.
TEST_F(Journey, ALetterPartAndAPdfPartInAUserListPreviewExportAndShowInTheDesigner)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    const QString rtf = root.file(QStringLiteral("carta.rtf"));
    const QString pdfFont = root.file(QStringLiteral("condiciones.pdf"));
    const QString exportat = root.file(QStringLiteral("carta-y-condiciones.pdf"));
    {
        // The inner block closes the file, which flushes it to disk before the designer imports
        // it.
        QFile f(rtf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kPagina);
    }
    FesPDF(pdfFont);
    // Steps are added only when they succeed, and the joined text is compared at the end, so both
    // a missing step and a changed order fail the test.
    QStringList vist;
    int planes = 0;
    QString planaCarta;
    user.AtMainWindow([&](TZ72MainF& main) {
        QMdiSubWindow* sub = OpenByOperation(main, OperacioLlistatsClients);
        TZ72LLISTF* f = TZ72LLISTF::Finestra();
        if (f == nullptr) {
            // A plain return would leave the main window open, so this way out closes it too, and
            // the checks after Start can run.
            ADD_FAILURE() << "the report-list window did not open";
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
            return;
        }
        f->ReixaLProg->setFocus();
        f->SeleccionaFila(f->ReixaLProg, 0);
        // Both this window and the designer are expected before NouProgramable is called, as that
        // call is what brings them up.
        user.Expect(QStringLiteral("TZ72TRARF"), [](QWidget* w) {
            auto* t = static_cast<TZ72TRARF*>(w);
            if (auto* nom = t->FinestraOpcions->findChild<tZ72Edit*>(QStringLiteral("Nombre")))
                nom->setText(kLlista);
            t->BotoINT->click();
        });
        // The new list in the designer: a letter part from the structure tree's menu, its page imported,
        // then a PDF part with its file imported.
        user.Expect(QStringLiteral("tLLGeneradorF"), [&](QWidget* w) {
            auto* g = static_cast<tLLGeneradorF*>(w);
            RunEventsFor(200);
            SeleccionaPart(*g, g->Document);
            g->DialegEstructura->Afegeix(11);
            // The import goes to the part being shown, so the step counts only if adding the part
            // also made it the shown one.
            if (g->RTFMostrat != nullptr && g->ImportaPaginaSeleccionada(rtf))
                vist << QStringLiteral("letter-imported");
            user.Picture(g, QStringLiteral("designer-letter-part"));
            // Adding the letter moved the designer on to that part. The document is selected again
            // so that the PDF part is added beside the letter, as a direct component, where the
            // later search looks for it.
            SeleccionaPart(*g, g->Document);
            g->DialegEstructura->Afegeix(13);
            if (g->PDFMostrat != nullptr && g->ImportaPaginaSeleccionada(pdfFont))
                vist << QStringLiteral("pdf-imported");
            RunEventsFor(100);
            user.Picture(g, QStringLiteral("designer-pdf-part"));
            g->BotoINT->click();
        });
        f->NouProgramable();
        // The steps below select the row that Fila returns, so they must not start while it could
        // still be -1.
        if (!WaitFor([&] { return Fila(f->ReixaLProg, kLlista) >= 0; }, 5000)) {
            ADD_FAILURE() << "the new list is not in the list";
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
            return;
        }

        // On screen: the report's page, the letter, then the PDF's three pages; then the designer.
        user.Expect(QStringLiteral("TLLPreviewF"), [&](QWidget* w) {
            auto* p = static_cast<TLLPreviewF*>(w);
            WaitFor([p] { return !p->Bitmap.isNull(); }, 5000);
            user.Picture(p, QStringLiteral("preview-report"));
            p->SegPlana->click();
            RunEventsFor(300);
            // One step forward from the report's page 1 should give "2". The text stays empty if
            // the preview has no document, which fails the comparison without reading a page
            // number.
            planaCarta = p->FDocument() ? QString::number(p->FPlanaActual) : QString();
            user.Picture(p, QStringLiteral("preview-letter"));
            p->SegPlana->click();
            RunEventsFor(300);
            user.Picture(p, QStringLiteral("preview-pdf-page"));
            p->Ultim->click();
            RunEventsFor(300);
            // The last page is 5: one page of the report, one of the letter and three of the PDF.
            planes = p->FPlanaActual;
            user.Picture(p, QStringLiteral("preview-last-page"));
            p->DefinirLlistat->click();
        });
        user.Expect(QStringLiteral("tLLGeneradorF"), [&](QWidget* w) {
            auto* g = static_cast<tLLGeneradorF*>(w);
            RunEventsFor(200);
            tLLFusionRTF* fusio = nullptr;
            tLLPDF* pdf = nullptr;
            // The parts are found by type, not by position, since the document also holds other
            // components. With several of one type the last would be kept.
            for (int i = 0; i < g->Document->ComponentCount(); ++i) {
                if (auto* x = dynamic_cast<tLLFusionRTF*>(g->Document->Components(i)))
                    fusio = x;
                if (auto* x = dynamic_cast<tLLPDF*>(g->Document->Components(i)))
                    pdf = x;
            }
            if (fusio != nullptr && fusio->QuantitatRTF() > 0 && g->DialegEstructura->NodeDe(fusio) != nullptr) {
                // The page inside the merge part is selected, not the part itself, because
                // RTFMostrat is compared with that page.
                SeleccionaPart(*g, fusio->RTF(0));
                if (g->RTFMostrat == fusio->RTF(0) && g->EditorPaginaRTF->DonaText().contains(QStringLiteral("Carta de prueba")))
                    vist << QStringLiteral("designer-letter");
                user.Picture(g, QStringLiteral("designer-again-letter"));
            }
            if (pdf != nullptr && g->DialegEstructura->NodeDe(pdf) != nullptr) {
                SeleccionaPart(*g, pdf);
                // Three pages here show that the imported file was kept with the list and read
                // back when the designer opened again.
                if (g->PDFMostrat == pdf && pdf->NumPagines() == 3)
                    vist << QStringLiteral("designer-pdf");
                user.Picture(g, QStringLiteral("designer-again-pdf"));
            }
            g->BotoINT->click();
        });
        main.AreaMDI()->setActiveSubWindow(sub);
        f->ReixaLProg->setFocus();
        f->SeleccionaFila(f->ReixaLProg, Fila(f->ReixaLProg, kLlista));
        EnfocaINT(f->BotoINT, f->DefinicioFinestraActual());
        f->BotoINT->click();
        // The preview and the designer must both be finished before the export starts, because it
        // uses the same list window and queues a new expected dialog.
        WaitFor([&user] { return user.ScriptDone(); }, 8000);

        // Exported to a PDF file from the list's F4.
        main.AreaMDI()->setActiveSubWindow(sub);
        f->ReixaLProg->setFocus();
        f->SeleccionaFila(f->ReixaLProg, Fila(f->ReixaLProg, kLlista));
        user.Expect(QStringLiteral("tLLExportDialog"), [&](QWidget* e) {
            auto* x = static_cast<tLLExportDialog*>(e);
            if (auto* nom = x->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                nom->setText(exportat);
            x->accept();
        });
        EnfocaINT(f->BotoINT, f->DefinicioFinestraActual());
        f->BotoF4->click();
        WaitFor([&user] { return user.ScriptDone(); }, 8000);
        sub->close();
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(user.ScriptDone());
    EXPECT_EQ(vist.join(u','), QStringLiteral("letter-imported,pdf-imported,designer-letter,designer-pdf"));
    EXPECT_EQ(planaCarta, QStringLiteral("2"));
    EXPECT_EQ(planes, 5);
    const QString info = Eina(QStringLiteral("pdfinfo"), {exportat});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+5")))) << info.toStdString();
    // pdftotext ends each page with a form feed, so page n is at index n - 1 and five pages give
    // six pieces, the last one empty. The size is asserted first because index 1, the letter, is
    // read next.
    const QStringList pagines = Eina(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), exportat, QStringLiteral("-")}).split(u'\f');
    ASSERT_GE(pagines.size(), 5);
    EXPECT_TRUE(pagines[1].contains(QStringLiteral("Carta de prueba"))) << pagines[1].toStdString();
    EXPECT_TRUE(pagines[1].contains(QRegularExpression(QStringLiteral("Fecha de trabajo: \\d\\d/\\d\\d/\\d\\d")))) << pagines[1].toStdString();
    // The PDF's pages are drawn as the library draws them (their text as outlines): each shows ink where its text stands.
    int codi = -1;
    // The output is kept only to explain a failure; the verdict is the exit code, which qpdf sets
    // to 0 when it finds neither errors nor warnings.
    const QString check = [&] {
        QProcess q;
        q.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), exportat});
        q.waitForFinished(30000);
        codi = q.exitCode();
        return QString::fromUtf8(q.readAllStandardOutput());
    }();
    EXPECT_EQ(codi, 0) << check.toStdString();
    const QString prefix = root.file(QStringLiteral("pagina"));
    // Only pages 3 to 5, the PDF part's, are rendered. With fewer than ten pages in the file
    // pdftoppm writes one-digit suffixes such as "-3.pgm"; a longer document would pad them and
    // the names built below would not match.
    Eina(QStringLiteral("pdftoppm"), {QStringLiteral("-f"), QStringLiteral("3"), QStringLiteral("-l"), QStringLiteral("5"),
                                      QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"), exportat, prefix});
    for (int i = 3; i <= 5; ++i) {
        const QImage pagina(prefix + QStringLiteral("-%1.pgm").arg(i));
        ASSERT_FALSE(pagina.isNull()) << i;
        int tinta = 0;
        // The band covers rows 110 to 159 and columns 72 to 299, around the line that FesPDF drew.
        // An empty page counts 0 dark pixels there, well under the 50 that must be exceeded.
        for (int y = 110; y < 160 && y < pagina.height(); ++y)
            for (int x = 72; x < 300 && x < pagina.width(); ++x)
                tinta += qGray(pagina.pixel(x, y)) < 128 ? 1 : 0;
        EXPECT_GT(tinta, 50) << "page " << i;
    }
    ExpectClean(user, user.Messages);
}

// The letter is built in code and printed straight from the main window's callback, without list
// or designer, so the questions window is the only one the script has to answer.
TEST_F(Journey, ALettersQuestionsAreAskedThroughTheMainWindowWhenItPrints)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    const QString exportat = root.file(QStringLiteral("reserva.pdf"));
    bool preguntat = false;
    user.Expect(QStringLiteral("tZ72FinestraEditorRTFPreguntes"), [&](QWidget* w) {
        auto* f = qobject_cast<tZ72FinestraEditorRTFPreguntes*>(w);
        // A failed assertion leaves only this handler, so preguntat stays false and the check
        // after Start fails as well.
        ASSERT_NE(f, nullptr);
        preguntat = true;
        // The typing is put off until this handler has returned and events run again. With the
        // window as the timer's context, the call is dropped if the window is destroyed first.
        QTimer::singleShot(0, f, [&user, f] {
            QTest::keyClicks(f->EditorRTF, QStringLiteral("12"));
            user.Picture(f, QStringLiteral("letter-questions"));
            QTest::keyClick(f->EditorRTF, Qt::Key_Return);
            ScriptedUser::Click(f, QStringLiteral("BotoINT"));
        });
    });
    user.AtMainWindow([&](TZ72MainF& main) {
        // A letter whose questions must be asked in the window, exported to a PDF file.
        tLLDocument doc;
        auto* fusio = doc.Crea<tLLFusionRTF>();
        fusio->Crea<tLLRTF>()->Texto = QByteArray(kPreguntes);
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), exportat);
        o.fPosaValorOpcio(QStringLiteral("{ForzarMostrarVentanaPreguntasRTF}"), QStringLiteral("S"));
        // No device is given, so the file name option set above tells where the export goes. The
        // cast gives the null pointer its type for the call.
        if (doc.InicialitzaImprimir(&GLOB().ThreadPrincipal->ConnexioEmpresa(), o, tLLTDIExportPDF, static_cast<QIODevice*>(nullptr))) {
            int pagina = doc.DonaSeguentPlanaaImprimir();
            // Printing ends when the document says it is done or there is no next page (-1). The
            // limit of 20 rounds keeps a document that never finishes from hanging the test.
            for (int maxim = 20; !doc.EstaTotImpres() && pagina != -1 && maxim > 0; --maxim) {
                doc.ImprimirPlana(pagina, nullptr, nullptr);
                pagina = doc.DonaSeguentPlanaaImprimir();
            }
            doc.FinalitzaImprimir();
        } else {
            ADD_FAILURE() << "the letter did not start";
        }
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(user.ScriptDone());
    EXPECT_TRUE(preguntat);
    // Runs of blanks and line breaks become single spaces, so the padding that -layout adds cannot
    // break the match of the sentence.
    const QString text = Eina(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), exportat, QStringLiteral("-")}).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Reserva para 12 personas."))) << text.toStdString();
    ExpectClean(user, user.Messages);
}
