// PDF page parts: importing and exporting the held file (a failed import keeps the earlier one), the print
// condition, pages printed from the part's first document page, each page exported at its own size, and a
// document of a banded report, a mail-merge part and a PDF part exported whole.
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.EditorRTF.Document.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// Standard output comes first in the returned text and standard error after it. The exit code is
// stored only if parCodi is given. The wait of up to 30 seconds must come before either is read,
// since the program runs on its own once started.
QString Eina(const QString& programa, const QStringList& args, int* parCodi = nullptr) {
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(30000);
    if (parCodi != nullptr) *parCodi = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// A PDF of parPagines pages of that size, each saying "Hoja PDF n".
QString FesPDF(const QString& parFitxer, int parPagines, QPageSize::PageSizeId parMida) {
    QPdfWriter w(parFitxer);
    w.setPageSize(QPageSize(parMida));
    // At 72 dots per inch a painter unit is one point, so the text drawn at (72, 144) starts one
    // inch across and has its baseline two inches down from the painter's origin.
    w.setResolution(72);
    QPainter p(&w);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(20);
    p.setFont(f);
    for (int i = 1; i <= parPagines; ++i) {
        // The writer already stands on its first page when painting begins. Calling newPage for i
        // = 1 as well would leave a blank page in front and turn 3 pages into 4.
        if (i > 1) w.newPage();
        p.drawText(QPointF(72, 144), QStringLiteral("Hoja PDF %1").arg(i));
        // The box ends at 86 points, well above the strip that the tests pass to Tinta, which
        // starts at pixel 160 (120 points at 96 dots per inch). Only the text can darken that
        // strip.
        p.drawRect(QRectF(36, 36, 200, 50));
    }
    // Ending the painter writes the closing part of the PDF, so the file is complete by the time
    // the caller opens the returned path.
    p.end();
    return parFitxer;
}

// Whether any pixel of that area is dark.
bool Tinta(const QImage& parImatge, const QRect& parArea) {
    // QRect's bottom and right are the last row and column inside it, hence <=. QRect(96, 160,
    // 200, 40) covers x 96 to 295 and y 160 to 199. The area must lie within the image.
    for (int y = parArea.top(); y <= parArea.bottom(); ++y)
        for (int x = parArea.left(); x <= parArea.right(); ++x)
            if (parImatge.pixelColor(x, y).lightness() < 128) return true;
    return false;
}

// Asks the document for a page, prints it and asks again, until the document says it is done, the
// next page is -1 or maxim pages have been printed. The cap keeps a document that never ends from
// hanging the test. FinalitzaImprimir runs whichever way the loop stops; InicialitzaImprimir must
// have been called before.
void Executa(tLLDocument& doc, int maxim = 200) {
    int pagina = doc.DonaSeguentPlanaaImprimir();
    while (!doc.EstaTotImpres() && pagina != -1 && maxim-- > 0) {
        doc.ImprimirPlana(pagina, nullptr, nullptr);
        pagina = doc.DonaSeguentPlanaaImprimir();
    }
    doc.FinalitzaImprimir();
}

// Exports the document; its pages' texts, pdfinfo's report per page, and qpdf's check must pass.
QStringList ExportaPDF(tLLDocument& doc, dal::Connection* parConnexio, const QString& parFitxer, QString& parInfo) {
    tZ72Opcions o;
    // The output path travels in this option, as the device handed to InicialitzaImprimir is null.
    o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), parFitxer);
    // The checks here are EXPECT because gtest's ASSERT macros return without a value and so do
    // not compile in a function that returns a list.
    EXPECT_TRUE(doc.InicialitzaImprimir(parConnexio, o, tLLTDIExportPDF, static_cast<QIODevice*>(nullptr)));
    Executa(doc);
    EXPECT_TRUE(doc.ErrorExportacio.isEmpty()) << doc.ErrorExportacio.toStdString();
    int codi = -1;
    const QString check = Eina(QStringLiteral("qpdf"), {QStringLiteral("--check"), parFitxer}, &codi);
    EXPECT_EQ(codi, 0) << check.toStdString();
    // Given a page range, pdfinfo prints one "Page n size" line per page, which the size checks
    // match. 99 is just a bound beyond the last page.
    parInfo = Eina(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("99"), parFitxer});
    // pdftotext ends each page with a form feed, so the split gives one entry more than there are
    // pages, the last one empty. The "fi" ligature is spelled out first, or a search for "fila"
    // would miss it.
    return Eina(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), parFitxer, QStringLiteral("-")})
        .replace(QChar(0xFB01), QStringLiteral("fi"))
        .split(u'\f');
}

}  // namespace

TEST(PdfParts, ImportExportAndAFailedImportKeepsThePdfHeld) {
    QTemporaryDir dir;
    tLLPDF part;
    EXPECT_FALSE(part.ExportarPDF(dir.filePath(QStringLiteral("buit.pdf"))));  // nothing held
    ASSERT_TRUE(part.ImportarPDF(FesPDF(dir.filePath(QStringLiteral("tres.pdf")), 3, QPageSize::A4)));
    EXPECT_EQ(part.NumPagines(), 3);
    const QByteArray abans = part.Contenido;
    // Not a PDF, a PDF cut short, a file that is not there: refused, the held PDF stays.
    QFile t(dir.filePath(QStringLiteral("texto.pdf")));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("no soy un PDF");
    t.close();
    QFile c(dir.filePath(QStringLiteral("cortado.pdf")));
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    // The first 40 bytes keep the PDF header but lose the cross-reference data at the end, so a
    // check of the header alone would accept this file.
    c.write(abans.left(40));
    c.close();
    for (const QString& f : {t.fileName(), c.fileName(), dir.filePath(QStringLiteral("no-existe.pdf"))}) {
        EXPECT_FALSE(part.ImportarPDF(f)) << f.toStdString();
        EXPECT_EQ(part.Contenido, abans);
        EXPECT_EQ(part.NumPagines(), 3);
    }
    const QString sortida = dir.filePath(QStringLiteral("sortida.pdf"));
    ASSERT_TRUE(part.ExportarPDF(sortida));
    QFile s(sortida);
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    // The export is compared byte for byte: the part writes out what it holds and does not build a
    // new PDF.
    EXPECT_EQ(s.readAll(), abans);
    int codi = -1;
    Eina(QStringLiteral("qpdf"), {QStringLiteral("--check"), sortida}, &codi);
    EXPECT_EQ(codi, 0);
    // The part travels inside the document's text form.
    tLLDocument doc;
    // Contenido is set directly, without ImportarPDF, so the 3 pages counted after reading back
    // must come from the bytes carried in the text.
    doc.Crea<tLLPDF>()->Contenido = abans;
    tLLDocument llegit;
    ASSERT_TRUE(LlegeixDocumentLlistat(llegit, GravaDocumentLlistat(doc), nullptr, true, nullptr));
    EXPECT_EQ(dynamic_cast<tLLPDF*>(llegit.Components(0))->NumPagines(), 3);
}

TEST(PdfParts, TheConditionDecidesWhetherThePartPrints) {
    // An empty condition prints. So does a text starting with SELECT, in either case and after
    // spaces, even where its query would give no row; no connection is passed here. A formula that
    // cannot be parsed, "1 = (", also prints, while a false one and the unknown field [NADA] hold
    // the part back.
    const struct {
        const char* condicio;
        bool imprimeix;
    } casos[] = {{"", true}, {"SELECT 1 FROM NADA WHERE 1 = 0", true}, {"  select x", true}, {"1 = 2", false},
                 {"1 = 1", true}, {"1 = (", true}, {"[NADA]", false}};
    for (const auto& c : casos) {
        tLLPDF part;
        part.FormulaCondicionImpresion = QString::fromLatin1(c.condicio);
        EXPECT_EQ(part.InicialitzaImprimirPDF(nullptr, tZ72Opcions(), nullptr, nullptr, nullptr, tLLTDIPreview), c.imprimeix) << c.condicio;
    }
}

TEST(PdfParts, PagesPrintFromThePartsFirstDocumentPage) {
    QTemporaryDir dir;
    tLLPDF part;
    ASSERT_TRUE(part.ImportarPDF(FesPDF(dir.filePath(QStringLiteral("tres.pdf")), 3, QPageSize::A4)));
    // With an offset of 5, document pages 5, 6 and 7 show the PDF's pages 0, 1 and 2.
    part.OffsetNumPlanaDocument = 5;
    ASSERT_TRUE(part.InicialitzaImprimirPDF(nullptr, tZ72Opcions(), nullptr, nullptr, nullptr, tLLTDIPreview));
    EXPECT_EQ(part.EstatProcesImpressio, tLLepi_Pendent);
    // 794 x 1123 pixels is A4 at 96 dots per inch, and 3780 dots per metre states that same
    // resolution to whatever paints on the image.
    QImage img(794, 1123, QImage::Format_RGB32);
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    // Each call wipes the previous page, and its painter ends on return, before the image is saved
    // or its pixels are read. The result is whether more pages follow, so the last page gives
    // false although it is printed.
    auto plana = [&](int n) {
        img.fill(Qt::white);
        QPainter p(&img);
        return part.ImprimirPlanaPDF(n, &p);
    };
    EXPECT_FALSE(plana(4));  // before the part
    // The state is set back to pending by hand, so that page 5 is tried as the part's first call
    // and the change to tLLepi_Processant can be seen.
    part.EstatProcesImpressio = tLLepi_Pendent;
    EXPECT_TRUE(plana(5));  // the PDF's first page
    EXPECT_EQ(part.EstatProcesImpressio, tLLepi_Processant);
    QDir().mkpath(QDir::tempPath() + QStringLiteral("/quorva-report-pages"));
    img.save(QDir::tempPath() + QStringLiteral("/quorva-report-pages/pdf-pagina5.png"));
    // The page's text, one inch in and two down, shows at 96 dots per inch.
    EXPECT_TRUE(Tinta(img, QRect(96, 160, 200, 40)));
    EXPECT_FALSE(Tinta(img, QRect(96, 400, 200, 40)));
    EXPECT_TRUE(plana(6));
    EXPECT_FALSE(plana(7));  // offset + 2: the last page
    EXPECT_EQ(part.EstatProcesImpressio, tLLepi_Finalitzat);
    // Spreadsheets get nothing of a PDF.
    ASSERT_TRUE(part.InicialitzaImprimirPDF(nullptr, tZ72Opcions(), nullptr, nullptr, nullptr, tLLTDIExportCSV));
    EXPECT_FALSE(part.ImprimirPlanaPDF(5, nullptr));
}

TEST(PdfParts, ADocumentOfAReportALetterAndALetterSizePdfExportsWhole) {
    QTemporaryDir dir;
    LocalConnection lc;
    dal::Query(lc.Connection(), QStringLiteral("CREATE TABLE T (N INTEGER, NOM VARCHAR(20))")).Exec();
    // arg replaces both %1 marks, so the rows are (1, 'fila 1') and (2, 'fila 2').
    for (int i = 1; i <= 2; ++i) dal::Query(lc.Connection(), QStringLiteral("INSERT INTO T VALUES (%1, 'fila %1')").arg(i)).Exec();
    tLLDocument doc;
    auto* inf = doc.Crea<tLLInforme>();
    inf->SQL = QStringLiteral("SELECT N, NOM FROM T ORDER BY N");
    inf->Papel.Tipo = tLLTP_DINA5;
    // At 1 cm a row, both records fit on one A5 page. The document then has 1 report page, 2
    // letters (one per record) and 3 PDF pages: 6 in all.
    inf->Bandas->fGetBanda(0)->HeightCm = 1;
    auto* fo = inf->Bandas->fGetBanda(0)->Crea<tLLFormula>();
    fo->Formula = QStringLiteral("'informe ' + NOM");
    fo->WidthCm = 6;
    auto* fusio = doc.Crea<tLLFusionRTF>();
    fusio->SQL = QStringLiteral("SELECT NOM FROM T ORDER BY N");
    {
        tZ72DocumentRTF d;
        QTextCursor c(d.Cos());
        c.insertText(QStringLiteral("carta a "));
        d.InsereixCamp(c, QStringLiteral("0010NOM"), QStringLiteral("x"));
        fusio->Crea<tLLRTF>()->Texto = d.EscriuRTF();
    }
    auto* pdf = doc.Crea<tLLPDF>();
    ASSERT_TRUE(pdf->ImportarPDF(FesPDF(dir.filePath(QStringLiteral("carta.pdf")), 3, QPageSize::Letter)));
    QString info;
    const QString fitxer = dir.filePath(QStringLiteral("document.pdf"));
    const QStringList pagines = ExportaPDF(doc, &lc.Connection(), fitxer, info);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+6")))) << info.toStdString();
    ASSERT_GE(pagines.size(), 6);
    EXPECT_TRUE(pagines[0].contains(QStringLiteral("informe fila 1"))) << pagines[0].toStdString();
    // simplified() collapses the runs of spaces and line breaks that -layout may put between the
    // words.
    EXPECT_TRUE(pagines[1].simplified().contains(QStringLiteral("carta a fila 1"))) << pagines[1].toStdString();
    EXPECT_TRUE(pagines[2].simplified().contains(QStringLiteral("carta a fila 2"))) << pagines[2].toStdString();
    // The PDF's pages are drawn as they are (their text as outlines): read back, each shows its text in place.
    tLLPDF llegit;
    ASSERT_TRUE(llegit.ImportarPDF(fitxer));
    // Page numbers count from 0 here, so 3 to 5 are the pages of the PDF part. 816 x 1056 pixels
    // is Letter at 96 dots per inch.
    for (int i = 3; i < 6; ++i) {
        QImage img(816, 1056, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            EXPECT_TRUE(llegit.PintaPagina(p, i, 96));
        }
        EXPECT_TRUE(Tinta(img, QRect(96, 160, 200, 40))) << i;
    }
    // Each page keeps its size: A5, A4, A4, then Letter.
    const QStringList mides = {QStringLiteral("Page    1 size:\\s+4[12]\\d x 595"), QStringLiteral("Page    2 size:\\s+595"),
                               QStringLiteral("Page    4 size:\\s+612 x 792"), QStringLiteral("Page    6 size:\\s+612 x 792")};
    for (const QString& m : mides) EXPECT_TRUE(info.contains(QRegularExpression(m))) << m.toStdString() << info.toStdString();
    QDir().mkpath(QDir::tempPath() + QStringLiteral("/quorva-report-pages"));
    // QFile::copy does not overwrite, so the copy of an earlier run has to go first. No check
    // depends on this copy.
    QFile::remove(QDir::tempPath() + QStringLiteral("/quorva-report-pages/informe-carta-pdf.pdf"));
    QFile::copy(fitxer, QDir::tempPath() + QStringLiteral("/quorva-report-pages/informe-carta-pdf.pdf"));
}
