// A rich text printed on the program's printer object: its own page size and orientation, one sheet a page,
// the text on it (the printer service writes the job to a PDF file read by pdfinfo and pdftotext).
#include "ServeiImpressoresProva.h"
#include "TestSupport.h"
#include "Z72.EditorRTF.Document.h"
#include "Z72.EditorRTF.Impressio.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

// The document's own page count, taken before printing, is the yardstick: the PDF must have that
// many pages, and its last footer must carry that number.
TEST(ImpressioRTF, ALetterLandscapeLetterPrintsOnItsOwnPaperOneSheetAPage)
{
    QTemporaryDir dir;
    ServeiImpressoresProva s;
    ImpressoraProva laser;
    laser.nom = QStringLiteral("Oficina");
    // Paper sizes are in tenths of a millimetre: 2100 by 2970 is A4's 210 by 297 mm.
    laser.papers = {{QStringLiteral("A4"), 9, QSize(2100, 2970)}, {QStringLiteral("Letter"), 1, QSize(2159, 2794)}};
    s.impressores = {laser};
    s.fitxerTreballs = dir.filePath(QStringLiteral("carta.pdf"));
    tZ72Printer impressora(&s);

    tZ72DocumentRTF doc;
    // Twips, 1440 to the inch: 15840 by 12240 is 11 by 8.5 inches, so the sides are already
    // swapped for landscape.
    doc.Pagina.Amplada = 15840;
    doc.Pagina.Alcada = 12240;
    doc.Pagina.Apaisada = true;
    QTextCursor c(doc.Cos());
    for (int i = 1; i <= 80; ++i) {
        c.insertText(QStringLiteral("Reserva número %1").arg(i));
        c.insertBlock();
    }
    QTextCursor p(doc.Peu(trpTotes));
    p.insertText(QStringLiteral("Hoja "));
    doc.InsereixCamp(p, QStringLiteral("PAGE"), QStringLiteral("1"), tcNumPagina);
    const int pagines = tZ72PaginacioRTF(doc).Pagines();
    // With a single page the test could not tell one sheet a page from everything on one sheet.
    ASSERT_GT(pagines, 1);
    ASSERT_TRUE(ImprimeixRTF(doc, impressora, QStringLiteral("Reservas")));
    EXPECT_FALSE(impressora.Printing());
    ASSERT_EQ(s.titols.size(), 1);
    EXPECT_TRUE(s.titols[0].contains(QStringLiteral("Reservas")));

    const QString info = testsupport::RunProgram(QStringLiteral("pdfinfo"), {s.fitxerTreballs});
    // The word boundary keeps a count of 3 from matching 30.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(pagines)))) << info.toStdString();
    // In points the page is 792 by 612; the pattern allows one point less or more for rounding.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+79[12](\\.\\d+)? x 61[12]")))) << info.toStdString();
    const QString text = testsupport::RunProgram(QStringLiteral("pdftotext"), {s.fitxerTreballs, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Reserva número 80")));
    // The field was inserted with the text "1", so the last number appears only if each page's
    // footer is numbered while printing.
    EXPECT_TRUE(text.contains(QStringLiteral("Hoja %1").arg(pagines)));
}
