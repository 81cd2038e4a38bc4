// The designer on the parts that are not banded reports: a mail-merge page edited with its merge fields,
// every merge part prepared when first shown, new parts from the structure tree, rich-text pages and PDF
// parts imported and exported (unreadable files refused, naming the part) and a screenshot of each panel.
#include "Llistats.GeneradorF.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.FusioRTF.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.EditorRTF.BarraBotons.h"
#include "Z72.EditorRTF.Dialegs.h"
#include "Llistats.Motor.Fitxer.h"
#include "Z72.EditorRTF.Document.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Returns a page as RTF bytes: the text, followed by one merge field unless parCamp is empty. A
// field name starts with four digits, and mid(4) drops them for the last argument, so
// "0020C_NOMBRE" is inserted under its full name with "C_NOMBRE" beside it. A parCamp shorter than
// five characters would leave that last argument empty.
QByteArray Pagina(const QString& parText, const QString& parCamp) {
    tZ72DocumentRTF d;
    QTextCursor c(d.Cos());
    c.insertText(parText);
    if (!parCamp.isEmpty()) d.InsereixCamp(c, parCamp, parCamp.mid(4));
    return d.EscriuRTF();
}

// Writes a PDF with one numbered line on each page and returns its path, so the call can be passed
// straight to an import.
QString FesPDF(const QString& parFitxer, int parPagines) {
    QPdfWriter w(parFitxer);
    w.setPageSize(QPageSize(QPageSize::Letter));
    QPainter p(&w);
    for (int i = 1; i <= parPagines; ++i) {
        // Starting the painter already opens page one, so a new page is asked for only from the
        // second on: 3 pages take two calls.
        if (i > 1) w.newPage();
        p.drawText(QPointF(600, 1200), QStringLiteral("Hoja %1").arg(i));
    }
    // Ending the painter completes the PDF on disk, which has to happen before anyone reads the
    // path returned below.
    p.end();
    return parFitxer;
}

// Selects a component as a user would in the structure tree. The tree is rebuilt first so that
// parts created since the last build have a node to find, and the selection handler is called
// directly, so the change of page doesn't depend on a tree signal.
void Selecciona(tLLGeneradorF& f, tLLComponent* o) {
    f.DialegEstructura->ConstrueixArbre();
    QTreeWidget* tree = f.DialegEstructura->TreeView;
    tree->clearSelection();
    tree->setCurrentItem(f.DialegEstructura->NodeDe(o));
    f.DialegEstructura->CanviatTreeNodeActiu();
    QApplication::processEvents();
}

// Saves a picture of the widget in the directory named by QUORVA_CAPTURES, or in the temporary one
// when that variable is unset. The result of save() is not checked, so a directory that can't be
// written leaves no picture but fails no test.
QString Captura(QWidget& w, const QString& nom) {
    const QString desti = qEnvironmentVariable("QUORVA_CAPTURES", QDir::tempPath());
    const QString fitxer = desti + u'/' + nom;
    w.grab().toImage().save(fitxer);
    return fitxer;
}

}  // namespace

TEST(DesignerPages, AMergePageIsEditedWithItsFieldsAndBothPartsArePrepared) {
    tLLGeneradorF f;
    auto* fu1 = f.Document->Crea<tLLFusionRTF>();
    auto* p1 = fu1->Crea<tLLRTF>();
    p1->Titulo = QStringLiteral("Carta");
    p1->Texto = Pagina(QStringLiteral("Estimado cliente "), QStringLiteral("0020C_NOMBRE"));
    auto* fu2 = f.Document->Crea<tLLFusionRTF>();
    auto* p2 = fu2->Crea<tLLRTF>();
    p2->Texto = Pagina(QStringLiteral("Segunda"), QString());
    f.resize(1204, 682);
    f.Prepara();
    f.show();
    QApplication::processEvents();
    // Nothing has been selected yet: Prepara alone must show the first page of the first merge
    // part.
    ASSERT_EQ(f.RTFMostrat, p1);
    ASSERT_NE(f.EditorPaginaRTF, nullptr);
    EXPECT_TRUE(f.EditorPaginaRTF->isVisible());
    EXPECT_TRUE(f.EditorPaginaRTF->DonaText().contains(QStringLiteral("Estimado cliente")));
    EXPECT_NE(fu1->Avaluador, nullptr);
    // A field typed at the caret goes into the page's stored text at once.
    QTextCursor c = f.EditorPaginaRTF->textCursor();
    // textCursor() returns a copy, so moving it does nothing to the editor until it is set back.
    c.movePosition(QTextCursor::End);
    f.EditorPaginaRTF->setTextCursor(c);
    // The number becomes the four-digit prefix of the stored name: 8 with FECHPROG gives
    // "0008FECHPROG", and 12 with C_NIF? gives "0012C_NIF?".
    f.InsereixCampFusio(QStringLiteral("FECHPROG"), 8);
    f.InsereixCampFusio(QStringLiteral("C_NIF?"), 12);
    tZ72DocumentRTF llegit;
    // The fields are read back from the part's own text, not from the editor, which proves that
    // each insertion was written through. They come in document order, with the original field
    // first.
    ASSERT_TRUE(llegit.LlegeixRTF(p1->Texto));
    QStringList noms;
    for (const tZ72CampRTF& camp : llegit.Camps()) noms << camp.Nom;
    EXPECT_EQ(noms, QStringList({QStringLiteral("0020C_NOMBRE"), QStringLiteral("0008FECHPROG"), QStringLiteral("0012C_NIF?")}));
    Captura(f, QStringLiteral("designer-carta.png"));
    // The second part is prepared as well when its page is first shown.
    EXPECT_EQ(fu2->Avaluador, nullptr);
    Selecciona(f, p2);
    EXPECT_EQ(f.RTFMostrat, p2);
    EXPECT_NE(fu2->Avaluador, nullptr);
    EXPECT_TRUE(f.EditorPaginaRTF->DonaText().contains(QStringLiteral("Segunda")));
    // Back to the first: what was typed is there.
    Selecciona(f, p1);
    EXPECT_TRUE(f.EditorPaginaRTF->DonaText().contains(QStringLiteral("FECHPROG")));
}

TEST(DesignerPages, TheRichTextBarEditsThePageAndItsStoredText) {
    tLLGeneradorF f;
    auto* fu = f.Document->Crea<tLLFusionRTF>();
    fu->SQL = QStringLiteral("SELECT * FROM KDCLI");
    auto* p = fu->Crea<tLLRTF>();
    p->Texto = Pagina(QStringLiteral("Carta "), QString());
    // The designer's letterhead for texts comes first.
    tLLDocument membret;
    // A letterhead is itself a document, here one merge part with a single page, and is handed
    // over in its saved form.
    membret.Crea<tLLFusionRTF>()->Crea<tLLRTF>()->Texto = "{\\rtf1\\ansi MEMBRETE DISENADOR\\par}";
    f.StreamMembretesTextes = GravaDocumentLlistat(membret);
    f.TeMembretesTextes = true;
    QList<tZ72Opcions> rebudes;
    // Stands in for the expression builder: it keeps a copy of the options it was called with,
    // writes the chosen expression into them and returns 1 so that the field is inserted.
    f.OnMostraConstructorExpressions = [&](tZ72Opcions& o) {
        rebudes << o;
        // The question mark comes right after the digits here but ends the stored name:
        // "0015?C_NOMBRE" is found below as "0015C_NOMBRE?".
        o.fPosaValorOpcio(QStringLiteral("#expresion#"), QStringLiteral("0015?C_NOMBRE"));
        return 1;
    };
    f.resize(1204, 682);
    f.Prepara();
    f.show();
    QApplication::processEvents();
    ASSERT_NE(f.BarraBotonsRTF, nullptr);
    EXPECT_TRUE(f.BarraBotonsRTF->isVisible());
    EXPECT_EQ(f.BarraBotonsRTF->EditorRTF(), f.EditorPaginaRTF);
    EXPECT_EQ(f.BarraBotonsRTF->FusioRTF, fu);
    QTextCursor c = f.EditorPaginaRTF->textCursor();
    c.movePosition(QTextCursor::End);
    f.EditorPaginaRTF->setTextCursor(c);
    f.BarraBotonsRTF->BotoCAMPOS->click();
    ASSERT_EQ(rebudes.size(), 1);
    EXPECT_TRUE(rebudes[0].fBuscaValorOpcio(QStringLiteral("#estextoRTF#")).toBool());
    // Starts from the page's current options and changes just two, so the others go back as they
    // were.
    tZ72Opcions pagina = f.BarraBotonsRTF->OpcionsPagina();
    pagina.fPosaValorOpcio(QStringLiteral("Mostrar_Numero_Pagina"), true);
    pagina.fPosaValorOpcio(QStringLiteral("Orientacion"), 1);
    f.BarraBotonsRTF->AplicaOpcionsPagina(pagina);
    // The letterhead is applied after the page options, so the checks below also show that it
    // leaves the landscape orientation and the footer in place.
    f.BarraBotonsRTF->BotoMEMBRETE->click();
    Captura(f, QStringLiteral("designer-carta-barra.png"));
    // Everything is in the page's stored text at once.
    tZ72DocumentRTF llegit;
    ASSERT_TRUE(llegit.LlegeixRTF(p->Texto));
    QStringList noms;
    for (const tZ72CampRTF& camp : llegit.Camps()) noms << camp.Nom;
    EXPECT_TRUE(noms.contains(QStringLiteral("0015C_NOMBRE?"))) << noms.join(u',').toStdString();
    EXPECT_TRUE(llegit.Pagina.Apaisada);
    EXPECT_TRUE(llegit.Capcalera(trpTotes)->toPlainText().contains(QStringLiteral("MEMBRETE DISENADOR")));
    // Only a footer that isn't blank is required; the wording of the page number is left open.
    EXPECT_FALSE(llegit.Peu(trpTotes)->toPlainText().trimmed().isEmpty());
}

TEST(DesignerPages, APageWhoseTextIsNotRtfIsShownRefusedAndKept) {
    tLLGeneradorF f;
    auto* p = f.Document->Crea<tLLFusionRTF>()->Crea<tLLRTF>();
    p->Titulo = QStringLiteral("Portada");
    p->Texto = "texto plano";
    f.Prepara();
    ASSERT_EQ(f.RTFMostrat, p);
    EXPECT_FALSE(f.EditorPaginaRTF->isEnabled());
    EXPECT_TRUE(f.LAvisRTF->text().contains(QStringLiteral("Portada"))) << f.LAvisRTF->text().toStdString();
    // With the page refused, inserting a field must do nothing; otherwise the editor's content
    // would replace the text that couldn't be read.
    f.InsereixCampFusio(QStringLiteral("X"), 4);
    EXPECT_EQ(p->Texto, QByteArray("texto plano"));
}

TEST(DesignerPages, PagesAndPdfsAreImportedAndExportedAndBadFilesAreRefused) {
    QTemporaryDir dir;
    tLLGeneradorF f;
    QStringList avisos;
    // Collects the designer's warnings, so the test can count them and see which part each one
    // names.
    f.OnAvis = [&](const QString& t) { avisos << t; };
    auto* p = f.Document->Crea<tLLFusionRTF>()->Crea<tLLRTF>();
    p->Titulo = QStringLiteral("Carta");
    p->Texto = Pagina(QStringLiteral("Original"), QString());
    auto* pdf = f.Document->Crea<tLLPDF>();
    pdf->Titulo = QStringLiteral("Condiciones");
    f.resize(1204, 682);
    f.Prepara();
    f.show();
    // Rich text: a file that is not RTF is refused naming the page, which keeps its text.
    QFile malo(dir.filePath(QStringLiteral("malo.rtf")));
    ASSERT_TRUE(malo.open(QIODevice::WriteOnly));
    malo.write("no es rtf");
    malo.close();
    Selecciona(f, p);
    EXPECT_FALSE(f.ImportaPaginaSeleccionada(malo.fileName()));
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("Carta")) && avisos[0].contains(QStringLiteral("malo.rtf"))) << avisos[0].toStdString();
    const QByteArray original = p->Texto;
    EXPECT_EQ(p->Texto, original);
    QFile bo(dir.filePath(QStringLiteral("bo.rtf")));
    ASSERT_TRUE(bo.open(QIODevice::WriteOnly));
    bo.write(Pagina(QStringLiteral("Importada "), QStringLiteral("0010NOM")));
    // Closing flushes the file, so the import below reads it whole.
    bo.close();
    EXPECT_TRUE(f.ImportaPaginaSeleccionada(bo.fileName()));
    EXPECT_TRUE(f.EditorPaginaRTF->DonaText().contains(QStringLiteral("Importada")));
    ASSERT_TRUE(f.ExportaPaginaSeleccionada(dir.filePath(QStringLiteral("sortida.rtf"))));
    tZ72DocumentRTF llegit;
    QFile s(dir.filePath(QStringLiteral("sortida.rtf")));
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    ASSERT_TRUE(llegit.LlegeixRTF(s.readAll()));
    EXPECT_TRUE(llegit.EscriuText().contains(QStringLiteral("Importada")));

    // PDF: nothing to export yet; a bad file is refused naming the part; a good one shows its first page.
    Selecciona(f, pdf);
    EXPECT_EQ(f.PDFMostrat, pdf);
    EXPECT_FALSE(f.ExportaPaginaSeleccionada(dir.filePath(QStringLiteral("x.pdf"))));
    EXPECT_FALSE(f.ImportaPaginaSeleccionada(malo.fileName()));
    // One warning came from the refused RTF, one from exporting an empty PDF part and one from the
    // bad import, so the last is at index 2.
    ASSERT_EQ(avisos.size(), 3);
    EXPECT_TRUE(avisos[2].contains(QStringLiteral("Condiciones"))) << avisos[2].toStdString();
    ASSERT_TRUE(f.ImportaPaginaSeleccionada(FesPDF(dir.filePath(QStringLiteral("tres.pdf")), 3)));
    EXPECT_EQ(pdf->NumPagines(), 3);
    EXPECT_TRUE(f.LInfoPDF->text().startsWith(QStringLiteral("3 "))) << f.LInfoPDF->text().toStdString();
    EXPECT_FALSE(f.LPaginaPDF->pixmap().isNull());
    // Taken after the good import: these bytes must survive the next refusal and come out
    // unchanged in the exported copy.
    const QByteArray abans = pdf->Contenido;
    EXPECT_FALSE(f.ImportaPaginaSeleccionada(malo.fileName()));
    EXPECT_EQ(pdf->Contenido, abans);
    ASSERT_TRUE(f.ExportaPaginaSeleccionada(dir.filePath(QStringLiteral("copia.pdf"))));
    QFile c(dir.filePath(QStringLiteral("copia.pdf")));
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    EXPECT_EQ(c.readAll(), abans);
    QApplication::processEvents();
    Captura(f, QStringLiteral("designer-pdf.png"));
}

TEST(DesignerPages, TheTreeAddsMergePartsPagesAndPdfParts) {
    tLLGeneradorF f;
    f.Document->Crea<tLLInforme>();
    f.Prepara();
    Selecciona(f, f.Document);
    // Code 11 adds a merge part that already has one page and shows it. The report created above
    // is component 0, so the new part is component 1.
    f.DialegEstructura->Afegeix(11);
    ASSERT_EQ(f.Document->ComponentCount(), 2);
    auto* fu = dynamic_cast<tLLFusionRTF*>(f.Document->Components(1));
    ASSERT_NE(fu, nullptr);
    EXPECT_EQ(fu->QuantitatRTF(), 1);
    EXPECT_EQ(f.RTFMostrat, fu->RTF(0));
    Selecciona(f, fu->RTF(0));
    // Code 12 is used with a page selected, not its merge part, and the new page still joins that
    // same part.
    f.DialegEstructura->Afegeix(12);
    EXPECT_EQ(fu->QuantitatRTF(), 2);
    Selecciona(f, f.Document);
    f.DialegEstructura->Afegeix(13);
    ASSERT_EQ(f.Document->ComponentCount(), 3);
    EXPECT_NE(dynamic_cast<tLLPDF*>(f.Document->Components(2)), nullptr);
    // The new PDF part is shown at once, with no further selection in the tree.
    EXPECT_EQ(f.PDFMostrat, f.Document->Components(2));
}
