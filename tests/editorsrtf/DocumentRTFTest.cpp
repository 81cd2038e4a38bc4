// The rich-text document: RTF written and read back by us and by outside readers (unrtf,
// pdftotext, pdfinfo, xmllint), broken input refused with its position, page settings in twips.
#include "Z72.EditorRTF.Document.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

using testsupport::RunProgram;

namespace {

// PNG writing gives the same bytes for the same arguments, so tests call it again to get the bytes
// they expect back.
QByteArray Png(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

// A letter with every kind of content the editor keeps.
void OmpleCarta(tZ72DocumentRTF& doc)
{
    // Text, links, tables and lists go straight into the body with a cursor, while fields and
    // pictures are put in through the document's own methods, which take that cursor. Each step
    // leaves the cursor where the next goes on, so the order here is the order of the letter.
    QTextCursor c(doc.Cos());
    QTextCharFormat negreta;
    negreta.setFontWeight(QFont::Bold);
    negreta.setFontFamilies({QStringLiteral("DejaVu Serif")});
    negreta.setFontPointSize(14);
    c.insertText(QStringLiteral("Estimado cliente, año 2026: 12 € por menú"), negreta);
    c.insertBlock();
    // A new block goes on with the character format before it, so without this the rest would be
    // bold 14 point.
    c.setCharFormat(QTextCharFormat());
    c.insertText(QStringLiteral("Nombre: "));
    // Four digits in front of a field's name are its width in characters, one question mark at the
    // end makes it a question and two a global one; the reading test takes these names apart
    // again.
    doc.InsereixCamp(c, QStringLiteral("0030Nombre"), QStringLiteral("Bar Central"));
    c.insertText(QStringLiteral(" importe "));
    doc.InsereixCamp(c, QStringLiteral("0010Importe?"), QStringLiteral(" "));
    c.insertText(QStringLiteral(" fecha "));
    doc.InsereixCamp(c, QStringLiteral("0008Fecha??"), QStringLiteral("hoy"));
    c.insertText(QStringLiteral(" Ωμέγα"));
    c.insertBlock();
    QTextCharFormat enllac;
    enllac.setAnchor(true);
    enllac.setAnchorHref(QStringLiteral("https://example.org/carta"));
    c.insertText(QStringLiteral("Ver la carta"), enllac);
    c.setCharFormat(QTextCharFormat());
    c.insertBlock();
    QTextTableFormat tf;
    tf.setBorder(0);
    tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 150), QTextLength(QTextLength::FixedLength, 100)});
    QTextTable* t = c.insertTable(2, 2, tf);
    const char* const celles[] = {"Plato", "Precio", "Paella", "14,50"};
    // i / 2 is the row and i % 2 the column: entry 3, "14,50", goes to row 1, column 1.
    for (int i = 0; i < 4; ++i) {
        QTextTableCell cella = t->cellAt(i / 2, i % 2);
        QTextTableCellFormat cf;
        cf.setTopBorder(1);
        cf.setTopBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        if (i < 2)
            cf.setBackground(QColor(200, 220, 255));
        cella.setFormat(cf);
        QTextCursor cc = cella.firstCursorPosition();
        cc.insertText(QString::fromUtf8(celles[i]));
    }
    // The last cursor position is still inside the last cell; the step to the next block leaves
    // the table, so "Foto:" does not land behind "14,50".
    c = t->lastCursorPosition();
    c.movePosition(QTextCursor::NextBlock);
    c.insertText(QStringLiteral("Foto:"));
    // ASSERT_TRUE returns from this function alone, which has to be void for it, and the calling
    // test goes on with a shorter letter.
    ASSERT_TRUE(doc.InsereixImatge(c, Png(20, 10, Qt::red), 600, 300));
    c.insertBlock();
    QTextListFormat lf;
    lf.setStyle(QTextListFormat::ListDisc);
    // Makes the current block the first item; the block inserted next copies its format and so
    // joins the same list.
    c.createList(lf);
    c.insertText(QStringLiteral("Primer punto"));
    c.insertBlock();
    c.insertText(QStringLiteral("Segundo punto"));
    QTextCursor h(doc.Capcalera(trpTotes));
    h.insertText(QStringLiteral("Restaurante La Marina - página "));
    // A field of the page-number kind: its stored 1 gives way to the real number on each printed
    // page, and it is not among the fields Camps() gives.
    doc.InsereixCamp(h, QStringLiteral("PAGE"), QStringLiteral("1"), tcNumPagina);
    QTextCursor f(doc.Peu(trpPrimera));
    f.insertText(QStringLiteral("Pie de la primera"));
    doc.PrimeraPropia = true;
}

QString EscriuFitxer(const QTemporaryDir& dir, const QString& nom, const QByteArray& dades)
{
    QFile f(dir.filePath(nom));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dades);
    // The file is closed when f goes out of scope on return, so the bytes are on disk before a
    // caller hands the path to a program.
    return f.fileName();
}

// Folds each run of blanks, tabs and line ends into one blank and trims the ends, so comparisons
// made with it look at the words and not at the layout.
QString Normal(QString t)
{
    return t.simplified();
}

}  // namespace

TEST(DocumentRTF, PageSettingsAreTwipsOfTheA4Defaults)
{
    // A twip is 1/1440 inch, so a centimetre is 1440 / 2.54 = 566.93 and rounds to 567; 21 cm is
    // 11905.5 and rounds up to 11906.
    const struct {
        double cm;
        int twips;
    } casos[] = {{21, 11906}, {29.7, 16838}, {0.7, 397}, {1, 567}, {1.5, 850}, {2.54, 1440}, {0, 0}};
    for (const auto& c : casos)
        EXPECT_EQ(CmATwipsRTF(c.cm), c.twips) << c.cm;
    const tZ72PaginaRTF p;
    EXPECT_EQ(p.Amplada, CmATwipsRTF(21));
    EXPECT_EQ(p.Alcada, CmATwipsRTF(29.7));
    EXPECT_EQ(p.MargeEsquerre, CmATwipsRTF(0.7));
    EXPECT_EQ(p.MargeDret, CmATwipsRTF(0.7));
    EXPECT_EQ(p.MargeSuperior, CmATwipsRTF(1));
    EXPECT_EQ(p.MargeInferior, CmATwipsRTF(1.5));
}

TEST(DocumentRTF, WrittenLetterReadsBackWithFieldsTablesPicturesAndHeaders)
{
    tZ72DocumentRTF doc;
    OmpleCarta(doc);
    // Letter size, 8.5 x 11 inches at 1440 twips each, and a margin of 1000: none of them a
    // default, so equal pages prove that the values were read.
    doc.Pagina.Amplada = 12240;
    doc.Pagina.Alcada = 15840;
    doc.Pagina.MargeEsquerre = 1000;
    const QByteArray rtf = doc.EscriuRTF();
    // Only 7-bit bytes: code page 1252 as \'xx, other characters as \u.
    for (char ch : rtf)
        ASSERT_LT(static_cast<unsigned char>(ch), 0x80);
    EXPECT_TRUE(rtf.contains("\\'f1")) << "ñ in code page 1252";
    EXPECT_TRUE(rtf.contains("\\'80")) << "the euro sign in code page 1252";
    // Ω is U+03A9, 937 in decimal; the question mark is what a reader without Unicode shows in its
    // place.
    EXPECT_TRUE(rtf.contains("\\u937?")) << "Ω outside the code page";

    tZ72DocumentRTF llegit;
    tZ72ErrorLecturaRTF error;
    ASSERT_TRUE(llegit.LlegeixRTF(rtf, &error)) << error.Missatge.toStdString() << " at " << error.Posicio;
    EXPECT_EQ(Normal(llegit.EscriuText()).toStdString(), Normal(doc.EscriuText()).toStdString());
    EXPECT_EQ(llegit.Pagina, doc.Pagina);
    EXPECT_TRUE(llegit.PrimeraPropia);

    // Fields: names with width prefix and question marks survive; their texts too.
    const QList<tZ72CampRTF> camps = llegit.Camps();
    // The letter holds four fields, but the page number in the header is not listed.
    ASSERT_EQ(camps.size(), 3);
    EXPECT_EQ(camps[0].Nom, QStringLiteral("0030Nombre"));
    EXPECT_EQ(camps[0].Text, QStringLiteral("Bar Central"));
    EXPECT_FALSE(camps[0].EsPregunta());
    EXPECT_EQ(camps[1].Nom, QStringLiteral("0010Importe?"));
    EXPECT_TRUE(camps[1].EsPregunta());
    EXPECT_FALSE(camps[1].EsPreguntaGlobal());
    EXPECT_EQ(camps[1].AmpladaCaracters(), 10);
    EXPECT_EQ(camps[2].Nom, QStringLiteral("0008Fecha??"));
    EXPECT_TRUE(camps[2].EsPreguntaGlobal());

    // Format, link, table, picture and list.
    QTextCursor c(llegit.Cos());
    // The format at a cursor is that of the character before it, so position 3 looks at the third
    // letter of "Estimado".
    c.setPosition(3);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(c.charFormat().fontPointSize(), 14);
    EXPECT_EQ(c.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("DejaVu Serif"));
    QTextTable* taula = nullptr;
    bool enllac = false, imatge = false, llista = false;
    for (QTextBlock b = llegit.Cos()->begin(); b.isValid(); b = b.next()) {
        QTextCursor bc(b);
        if (!taula)
            taula = bc.currentTable();
        llista = llista || (b.textList() && b.text() == QStringLiteral("Segundo punto"));
        // A link or picture is a property of a fragment's character format, so a block has to be
        // searched piece by piece.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            enllac = enllac || it.fragment().charFormat().anchorHref() == QStringLiteral("https://example.org/carta");
            imatge = imatge || it.fragment().charFormat().isImageFormat();
        }
    }
    ASSERT_NE(taula, nullptr);
    EXPECT_EQ(taula->rows(), 2);
    EXPECT_EQ(taula->columns(), 2);
    EXPECT_EQ(taula->cellAt(1, 1).firstCursorPosition().block().text(), QStringLiteral("14,50"));
    EXPECT_EQ(taula->cellAt(0, 0).format().background().color(), QColor(200, 220, 255));
    EXPECT_GT(taula->cellAt(0, 0).format().toTableCellFormat().topBorder(), 0);
    EXPECT_TRUE(enllac);
    EXPECT_TRUE(imatge);
    EXPECT_TRUE(llista);
    EXPECT_EQ(llegit.Imatges.size(), 1);
    EXPECT_EQ(llegit.Imatges.begin()->Dades, Png(20, 10, Qt::red));

    // Header and footer by page range.
    EXPECT_TRUE(llegit.Capcalera(trpTotes)->toPlainText().startsWith(QStringLiteral("Restaurante La Marina")));
    EXPECT_EQ(llegit.Peu(trpPrimera)->toPlainText(), QStringLiteral("Pie de la primera"));
    // Written again, the same bytes: the writer is stable.
    EXPECT_EQ(llegit.EscriuRTF().toStdString(), rtf.toStdString());
}

// A template read once and copied for each use: every copy writes the bytes the template read
// would, its fields are its own, and the template is left as it was.
TEST(DocumentRTF, ACopyWritesWhatTheTemplateWouldAndMergesOnItsOwn)
{
    tZ72DocumentRTF doc;
    OmpleCarta(doc);
    const QByteArray rtf = doc.EscriuRTF();
    tZ72DocumentRTF plantilla;
    ASSERT_TRUE(plantilla.LlegeixRTF(rtf));
    const QByteArray llegit = plantilla.EscriuRTF();
    // The second round shows that filling in the first copy did not reach the template.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        tZ72DocumentRTF copia;
        copia.CopiaDe(plantilla);
        EXPECT_EQ(copia.EscriuRTF().toStdString(), llegit.toStdString());
        EXPECT_EQ(copia.Pagina, plantilla.Pagina);
        EXPECT_EQ(copia.PrimeraPropia, plantilla.PrimeraPropia);
        const QList<tZ72CampRTF> camps = copia.Camps();
        ASSERT_EQ(camps.size(), 3);
        // A field is addressed by its Id in the document that holds it, so the copy and the fresh
        // read each look up their own.
        ASSERT_TRUE(copia.PosaTextCamp(camps[0].Id, QStringLiteral("Casa Pepe %1").arg(i)));
        EXPECT_EQ(copia.Camps()[0].Text, QStringLiteral("Casa Pepe %1").arg(i));
        tZ72DocumentRTF fresc;
        ASSERT_TRUE(fresc.LlegeixRTF(rtf));
        ASSERT_TRUE(fresc.PosaTextCamp(fresc.Camps()[0].Id, QStringLiteral("Casa Pepe %1").arg(i)));
        EXPECT_EQ(copia.EscriuRTF().toStdString(), fresc.EscriuRTF().toStdString());
    }
    EXPECT_EQ(plantilla.Camps()[0].Text, QStringLiteral("Bar Central"));
    EXPECT_EQ(plantilla.EscriuRTF().toStdString(), llegit.toStdString());
}

TEST(DocumentRTF, OutsideReaderGetsTheSameTextAndTable)
{
    if (!QFile::exists(QStringLiteral("/usr/bin/unrtf")))
        GTEST_SKIP() << "unrtf is not installed";
    tZ72DocumentRTF doc;
    OmpleCarta(doc);
    QTemporaryDir dir;
    const QString fitxer = EscriuFitxer(dir, QStringLiteral("carta.rtf"), doc.EscriuRTF());
    int codi = -1;
    // Its HTML form gives every character (its text form only those of one code page).
    const QString html = RunProgram(QStringLiteral("unrtf"), {QStringLiteral("--html"), QStringLiteral("--nopict"), fitxer}, &codi);
    ASSERT_EQ(codi, 0);
    QTextDocument llegit;
    llegit.setHtml(html);
    const QString text = llegit.toPlainText().replace(QChar::Nbsp, QLatin1Char(' '));
    for (const char* s : {"Estimado cliente, año 2026: 12 € por menú", "Bar Central", "Ver la carta", "Paella", "14,50",
                          "Primer punto", "Segundo punto", "Ωμέγα"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
}

TEST(DocumentRTF, BrokenInputStopsWithItsPositionAndLeavesTheDocument)
{
    // posicioMinima is a lower bound; the test accepts a position from there up to the input's
    // size. The usual 7 is the length of "{\rtf1 ", so it points at the first byte after the
    // header. \bin announces that many raw bytes: 20 with five bytes left, or a negative count,
    // must stop the reader before it takes them. The 100000 open groups must end in an error too,
    // not in an exhausted stack.
    const struct {
        const char* nom;
        QByteArray rtf;
        qsizetype posicioMinima;
    } casos[] = {
        {"empty", QByteArray(), 0},
        {"not rtf", QByteArray("hola"), 0},
        {"unterminated group", QByteArray("{\\rtf1 hola {\\b negrita}"), 10},
        {"deep nesting", "{\\rtf1 " + QByteArray(100000, '{') + "x", 7},
        {"absurd \\bin", QByteArray("{\\rtf1 {\\pict\\bin999999999 abc}}"), 7},
        {"negative \\bin", QByteArray("{\\rtf1 {\\pict\\bin-5 abc}}"), 7},
        {"\\bin past the end", QByteArray("{\\rtf1 {\\pict\\bin20 abc}}"), 7},
        {"huge parameter", QByteArray("{\\rtf1 \\fs99999999999999 a}"), 7},
        {"lone hex escape", QByteArray("{\\rtf1 a\\'"), 8},
        {"closing after the end", QByteArray("{\\rtf1 a"), 7},
    };
    for (const auto& c : casos) {
        tZ72DocumentRTF doc;
        // Content and a page width that a failed read must leave as they are.
        doc.LlegeixText(QStringLiteral("sigue igual"));
        doc.Pagina.Amplada = 1234;
        tZ72ErrorLecturaRTF error;
        EXPECT_FALSE(doc.LlegeixRTF(c.rtf, &error)) << c.nom;
        EXPECT_GE(error.Posicio, c.posicioMinima) << c.nom;
        EXPECT_LE(error.Posicio, c.rtf.size()) << c.nom;
        EXPECT_FALSE(error.Missatge.isEmpty()) << c.nom;
        EXPECT_EQ(doc.EscriuText(), QStringLiteral("sigue igual")) << c.nom;
        EXPECT_EQ(doc.Pagina.Amplada, 1234) << c.nom;
    }
}

TEST(DocumentRTF, UnknownDestinationsAndBadPicturesAreSkippedAndObjectsKeptOpaque)
{
    // A PNG header claiming a picture of 100000 x 100000 pixels: never decoded.
    QByteArray gran = Png(4, 4, Qt::blue);
    // Width and height stand big-endian at bytes 16 to 23 of a PNG, after 8 bytes of signature, 4
    // of length and 4 of chunk type: 00 01 86 a0 is 100000.
    gran[16] = 0; gran[17] = 1; gran[18] = char(0x86); gran[19] = char(0xA0);
    gran[20] = 0; gran[21] = 1; gran[22] = char(0x86); gran[23] = char(0xA0);
    // The object's group is kept whole, from its opening to its closing brace, with its class,
    // data and result picture.
    const QByteArray objecte = "{\\object\\objemb{\\*\\objclass Excel.Sheet}{\\*\\objdata 0102ff}"
                               "{\\result {\\pict\\wmetafile8 0a0b}}}";
    // The group marked \* has another inside it, so skipping must count braces and not stop at the
    // first closing one; "nada" would else show up in the text. The title in \info must stay out
    // of the body as well. Neither picture may stop the reading.
    const QByteArray rtf = "{\\rtf1\\ansi{\\*\\desconocido {anidado} nada}Antes "
                           "{\\pict\\pngblip " + gran.toHex() + "}{\\pict\\pngblip 89504e47ffff}" + objecte +
                           " despu\\'e9s{\\info{\\title T\\'edtulo}}\\par}";
    tZ72DocumentRTF doc;
    tZ72ErrorLecturaRTF error;
    ASSERT_TRUE(doc.LlegeixRTF(rtf, &error)) << error.Missatge.toStdString();
    EXPECT_EQ(doc.EscriuText().simplified(), QStringLiteral("Antes después"));
    EXPECT_TRUE(doc.Imatges.isEmpty());
    ASSERT_EQ(doc.ObjectesOpacs.size(), 1);
    EXPECT_EQ(doc.ObjectesOpacs[0], objecte);
    // Written back unchanged, never opened.
    EXPECT_TRUE(doc.EscriuRTF().contains(objecte));
}

TEST(DocumentRTF, LetterLandscapeStaysLetterLandscapeInItsPdfWithHeadersOnEveryPage)
{
    tZ72DocumentRTF doc;
    // Width is already the longer side: 15840 x 12240 twips, at 20 to the point, are the 792 x 612
    // points pdfinfo must show. The flag does not swap them.
    doc.Pagina.Amplada = 15840;
    doc.Pagina.Alcada = 12240;
    doc.Pagina.Apaisada = true;
    QTextCursor c(doc.Cos());
    // Enough lines for a second page, so the header's number can be seen to change.
    for (int i = 1; i <= 60; ++i) {
        c.insertText(QStringLiteral("Línea número %1 del documento apaisado").arg(i));
        c.insertBlock();
    }
    QTextCursor h(doc.Capcalera(trpTotes));
    h.insertText(QStringLiteral("Cabecera pagina "));
    doc.InsereixCamp(h, QStringLiteral("PAGE"), QStringLiteral("1"), tcNumPagina);
    QTemporaryDir dir;
    QByteArray pdf;
    QBuffer b(&pdf);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    ASSERT_TRUE(EscriuPDFRTF(doc, &b, QStringLiteral("Carta")));
    b.close();
    const QString fitxer = EscriuFitxer(dir, QStringLiteral("carta.pdf"), pdf);
    const QString info = RunProgram(QStringLiteral("pdfinfo"), {fitxer});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+792 x 612 pts")))) << info.toStdString();
    const int pagines = tZ72PaginacioRTF(doc).Pagines();
    EXPECT_GT(pagines, 1);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(pagines)))) << info.toStdString();
    const QString text = RunProgram(QStringLiteral("pdftotext"), {fitxer, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Línea número 60 del documento apaisado")));
    // The stored field text is 1, so "Cabecera pagina 2" appears only if the number is put in for
    // each page.
    for (int p = 1; p <= pagines; ++p)
        EXPECT_TRUE(text.contains(QStringLiteral("Cabecera pagina %1").arg(p))) << p;
    // The text document is not changed by printing it.
    EXPECT_EQ(doc.Capcalera(trpTotes)->toPlainText(), QStringLiteral("Cabecera pagina 1"));
}

TEST(DocumentRTF, HtmlExportIsValidAndGivesThePlainText)
{
    tZ72DocumentRTF doc;
    OmpleCarta(doc);
    QTemporaryDir dir;
    // Filled by the export with the picture bytes by name; the page refers to them as cid: and
    // that name.
    QMap<QString, QByteArray> imatges;
    const QString html = doc.EscriuHTML(&imatges);
    ASSERT_EQ(imatges.size(), 1);
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"cid:") + imatges.firstKey() + QLatin1Char('"')));
    EXPECT_EQ(imatges.first(), Png(20, 10, Qt::red));
    const QString fitxer = EscriuFitxer(dir, QStringLiteral("carta.html"), html.toUtf8());
    int codi = -1;
    const QString errors = RunProgram(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--noout"), fitxer}, &codi);
    EXPECT_EQ(codi, 0) << errors.toStdString();
    // Read again, the page's text is the plain export.
    tZ72DocumentRTF llegit;
    llegit.LlegeixHTML(doc.EscriuHTML());
    EXPECT_EQ(Normal(llegit.EscriuText()).toStdString(), Normal(doc.EscriuText()).toStdString());
    // Plain text in, plain text out.
    tZ72DocumentRTF text;
    text.LlegeixText(QStringLiteral("uno\ndos\tfin"));
    // Compared without folding: the line end and the tab must come through as they are.
    EXPECT_EQ(text.EscriuText(), QStringLiteral("uno\ndos\tfin"));
}

// A run of texts read one after the other into one document (a search through their texts) gives
// for each what a read into a new document gives: nothing of the text before stays, in the body,
// the headers and footers or the page, after a failed read too.
TEST(DocumentRTF, TextsReadInSeriesIntoOneDocumentGiveWhatANewDocumentReads)
{
    tZ72DocumentRTF carta;
    OmpleCarta(carta);
    tZ72DocumentRTF apaisada;
    apaisada.LlegeixText(QStringLiteral("Hoja apaisada"));
    // A page, a footer and a body unlike the letter's, so leftovers from either would be seen in
    // the other.
    apaisada.Pagina.Apaisada = true;
    apaisada.Pagina.Amplada = 16838;
    apaisada.Pagina.Alcada = 11906;
    QTextCursor p(apaisada.Peu(trpTotes));
    p.insertText(QStringLiteral("Pie de todas"));
    // The order is part of the test: a text with headers, pictures and fields is followed by one
    // without, and the two unreadable ones stand between readable ones.
    const struct {
        const char* nom;
        QByteArray rtf;
        bool llegible;
    } textos[] = {
        {"letter", carta.EscriuRTF(), true},
        {"plain", QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20 Estimado cliente 7: "
                             "{\\b pedido} n\\'famero 12\\par segunda l\\u237?nea\\par}"),
         true},
        {"landscape with a footer", apaisada.EscriuRTF(), true},
        {"letter again", carta.EscriuRTF(), true},
        {"broken", QByteArray("{\\rtf1 hola {\\b negrita}"), false},
        {"header only", QByteArray("{\\rtf1{\\header Cabecera sola\\par}Cuerpo\\par}"), true},
        {"unknown destinations", QByteArray("{\\rtf1\\ansi{\\*\\desconocido {anidado} nada}Antes despu\\'e9s"
                                            "{\\info{\\title T\\'edtulo}}\\par}"),
         true},
        {"not rtf", QByteArray("hola"), false},
        {"a table", QByteArray("{\\rtf1\\trowd\\cellx1000\\cellx2000 uno\\cell dos\\cell\\row fuera\\par}"), true},
    };
    tZ72DocumentRTF serie;
    for (const auto& t : textos) {
        // New for each text and read with the plain call; it sets what the series must match.
        tZ72DocumentRTF nou;
        const bool llegit = nou.LlegeixRTF(t.rtf);
        ASSERT_EQ(llegit, t.llegible) << t.nom;
        EXPECT_EQ(serie.LlegeixRTFEnSerie(t.rtf), llegit) << t.nom;
        // After a failed read there is nothing to compare; the next readable text shows whether it
        // left something behind.
        if (!llegit)
            continue;
        EXPECT_EQ(serie.EscriuText(), nou.EscriuText()) << t.nom;
        EXPECT_EQ(serie.EscriuRTF(), nou.EscriuRTF()) << t.nom;
        EXPECT_EQ(serie.Pagina, nou.Pagina) << t.nom;
        EXPECT_EQ(serie.PrimeraPropia, nou.PrimeraPropia) << t.nom;
        EXPECT_EQ(serie.Camps().size(), nou.Camps().size()) << t.nom;
        EXPECT_EQ(serie.Imatges.size(), nou.Imatges.size()) << t.nom;
        // The three ranges are compared one by one, since a header left over from an earlier text
        // might sit in one the current text does not use.
        for (int r : {trpTotes, trpPrimera, trpSeguents}) {
            const auto rang = tZ72RangPagines(r);
            EXPECT_EQ(serie.Capcalera(rang)->toPlainText(), nou.Capcalera(rang)->toPlainText()) << t.nom << " " << r;
            EXPECT_EQ(serie.Peu(rang)->toPlainText(), nou.Peu(rang)->toPlainText()) << t.nom << " " << r;
        }
    }
}
