// Paragraph borders and shading, merged cells, tables inside cells, the kinds of numbered lists
// and metafile pictures: read from RTF as other writers give them, written back and read again
// the same, painted on the pages, and read by an outside reader.
#include "Z72.EditorRTF.Document.h"
#include "TestSupport.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <gtest/gtest.h>

using testsupport::RunProgram;

namespace {

// Looks only at the direct children of the root frame, so a table held in another table's cell is
// not returned; TaulaDinsCella goes down to those. Gives null when the document has no table, so
// callers assert on the result before using it.
QTextTable* PrimeraTaula(const QTextDocument* parDoc)
{
    for (QTextFrame* f : parDoc->rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            return t;
    return nullptr;
}

// The table inside a cell, if any.
QTextTable* TaulaDinsCella(const QTextTableCell& parCella)
{
    // The iterator steps over the cell's paragraphs and frames without going into the frames. On a
    // paragraph currentFrame() is null and qobject_cast passes the null on, so only a table
    // sitting directly in this cell ends the loop. For a third level the function is called again
    // with a cell of the table it returned.
    for (QTextFrame::iterator it = parCella.begin(); !it.atEnd(); ++it)
        if (auto* t = qobject_cast<QTextTable*>(it.currentFrame()))
            return t;
    return nullptr;
}

QString TextCella(const QTextTable* t, int r, int c)
{
    // For a position covered by a merged cell, Qt's cellAt gives the merged cell itself, so any
    // covered row and column reads the same text.
    const QTextTableCell cella = t->cellAt(r, c);
    QTextCursor cur(t->document());
    cur.setPosition(cella.firstPosition());
    cur.setPosition(cella.lastPosition(), QTextCursor::KeepAnchor);
    // Qt separates the paragraphs of a selection with U+2029. It becomes a bar, so a cell of two
    // paragraphs "A" and "B" reads as "A|B" and an unexpected extra paragraph shows up in a
    // comparison.
    return cur.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('|'));
}

// Fills parPrimer from the given RTF and parSegon from what parPrimer writes, so running the same
// checks on both shows whether a loss comes from reading or from writing. The function must return
// void for ASSERT_TRUE to compile, and a failure there leaves only this function: the calling test
// goes on, which is why the table tests check their pointers again.
void LlegeixIReescriu(const QByteArray& parRTF, tZ72DocumentRTF& parPrimer, tZ72DocumentRTF& parSegon)
{
    tZ72ErrorLecturaRTF error;
    ASSERT_TRUE(parPrimer.LlegeixRTF(parRTF, &error)) << error.Missatge.toStdString() << " at " << error.Posicio;
    ASSERT_TRUE(parSegon.LlegeixRTF(parPrimer.EscriuRTF(), &error)) << error.Missatge.toStdString();
}

// A small enhanced metafile: the header, a solid red brush selected, a rectangle, the end.
QByteArray EmfVermell()
{
    QByteArray b;
    // Metafile numbers are little-endian: the lowest byte goes first, whatever the byte order of
    // the machine running the test.
    const auto u32 = [&b](quint32 v) { for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xFF); };
    u32(1); u32(88);                         // header
    u32(0); u32(0); u32(99); u32(49);        // bounds in device units
    u32(0); u32(0); u32(2000); u32(1000);    // frame: 20 x 10 mm
    u32(0x464D4520); u32(0x10000);
    // This field lies at byte 48: 8 for type and size, 16 for the bounds, 16 for the frame, 8 for
    // signature and version. Adding or removing a field before it means changing the offset used
    // at the end of the function.
    u32(0);  // total size, set below
    // Counts the header too: header, brush, selection, rectangle and end. It has to follow any
    // record added or taken out below.
    u32(5);  // records
    b += char(2); b += char(0); b += char(0); b += char(0);  // handles, reserved
    u32(0); u32(0); u32(0);
    u32(1024); u32(768); u32(320); u32(240);
    // The first record after the header, so it starts at byte 88 with its size at byte 92; the
    // metafile test overwrites that size byte. The colour is stored with red in the lowest byte,
    // hence 0x000000FF.
    u32(39); u32(24); u32(1); u32(0); u32(0x000000FF); u32(0);  // solid brush, red
    u32(37); u32(12); u32(1);                                     // select it
    // Same corners as the bounds in the header, so the red fills the whole picture and the test
    // can ask for more than half of its pixels to be red.
    u32(43); u32(24); u32(0); u32(0); u32(99); u32(49);           // rectangle
    u32(14); u32(20); u32(0); u32(16); u32(20);                   // end
    // Known only once all records are in: 88 + 24 + 12 + 24 + 20 = 168 bytes.
    const quint32 mida = quint32(b.size());
    for (int i = 0; i < 4; ++i)
        b[48 + i] = char((mida >> (8 * i)) & 0xFF);
    return b;
}

// A small Windows metafile: a window of 200 x 100, a red brush and a null pen selected, a
// rectangle over the whole window, a line of text, the end; with the placeable header in front
// when asked (a frame of 200 x 100 at 1440 units per inch).
QByteArray WmfVermell(bool parAmbCapcaleraPosable = false)
{
    QByteArray b;
    const auto u16 = [&b](quint16 v) { b += char(v & 0xFF); b += char(v >> 8); };
    const auto u32 = [&b](quint32 v) { for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xFF); };
    // Writes one record. Its size counts 16-bit words and includes the two words of the size
    // itself and the one of the function number, hence the 3: the window origin, with two
    // parameters, takes 5 words or 10 bytes.
    const auto registre = [&](quint16 funcio, std::initializer_list<quint16> params) {
        u32(quint32(3 + params.size()));
        u16(funcio);
        for (quint16 v : params)
            u16(v);
    };
    // The placeable header takes 22 bytes and goes before the ordinary one. It is what gives the
    // picture a physical size of its own: 200 units at 1440 per inch are 200 twips.
    if (parAmbCapcaleraPosable) {
        u32(0x9AC6CDD7u); u16(0);
        u16(0); u16(0); u16(200); u16(100);  // frame
        u16(1440); u32(0); u16(0);
    }
    // 18 bytes, given in the header as 9 words. The 2 is the number of object slots, one for the
    // brush and one for the pen; the total size is left at 0.
    u16(1); u16(9); u16(0x0300); u32(0); u16(2); u32(0); u16(0);  // header
    registre(0x020B, {0, 0});                                      // window origin
    registre(0x020C, {100, 200});                                  // window extent (y, x)
    registre(0x02FC, {0, 0x00FF, 0x0000, 0});                      // solid red brush
    // Objects are selected by slot, and slots are given out in order of creation: the brush is 0
    // and the pen 1. Swapping the two creation records would swap these numbers.
    registre(0x012D, {0});
    registre(0x02FA, {5, 0, 0, 0, 0});                             // null pen
    registre(0x012D, {1});
    // Parameters go in reverse order: bottom, right, top, left.
    registre(0x041B, {100, 200, 0, 0});                            // rectangle
    // Each pair of letters is packed with the first one in the low byte, so that the bytes come
    // out in reading order. The position follows the text as y, then x.
    registre(0x0521, {4, 'H' | 'o' << 8, 'l' | 'a' << 8, 10, 10});  // text "Hola" at 10,10
    registre(0x0000, {});                                          // end
    return b;
}

// Counts clearly red pixels. The margins allow for slight changes of colour in drawing, while
// white, grey and black never count: they have equal parts, which cannot be above 200 and below 60
// at once.
int PixelsVermells(const QImage& parImatge)
{
    int n = 0;
    for (int y = 0; y < parImatge.height(); ++y)
        for (int x = 0; x < parImatge.width(); ++x) {
            const QColor c = parImatge.pixelColor(x, y);
            n += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    return n;
}

}  // namespace

TEST(FormatsRTF, ParagraphBordersAndShadingRoundTripAndArePainted)
{
    // One paragraph for each case: a box on four sides, two separate sides with different kinds, a
    // shading pattern without borders, and a plain one. Each \pard clears what the paragraph
    // before had set, so the last one also shows that nothing leaks forward.
    const QByteArray rtf =
        "{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue255;\\red255\\green255\\blue0;}"
        "\\pard\\box\\brdrs\\brdrw30\\brsp60\\brdrcf1 Caja azul\\par"
        "\\pard\\brdrt\\brdrdb\\brdrw15\\brdrb\\brdrdot\\brdrw15 Arriba y abajo\\par"
        "\\pard\\cbpat2\\cfpat1\\shading2000 Sombreado\\par"
        "\\pard Sin nada\\par}";
    tZ72DocumentRTF primer, segon;
    LlegeixIReescriu(rtf, primer, segon);
    for (const tZ72DocumentRTF* doc : {&primer, &segon}) {
        // The loop walks the paragraphs in order, moving b on and taking its format in the same
        // expression, so these groups of checks cannot be reordered.
        QTextBlock b = doc->Cos()->begin();
        QTextBlockFormat f = b.blockFormat();
        EXPECT_EQ(f.intProperty(PropVoraCostats), cvEsquerra | cvDalt | cvDreta | cvBaix);
        EXPECT_EQ(f.intProperty(PropVoraAmplada), 30);
        EXPECT_EQ(f.intProperty(PropVoraEspai), 60);
        EXPECT_EQ(f.colorProperty(PropVoraColor), QColor(0, 0, 255));
        f = (b = b.next()).blockFormat();
        EXPECT_EQ(f.intProperty(PropVoraCostats), cvDalt | cvBaix);
        // The last kind given is the paragraph's.
        EXPECT_EQ(f.intProperty(PropVoraTipus), tvPuntejat);
        f = (b = b.next()).blockFormat();
        // intProperty gives 0 for a property that is not there as well as for one set to 0, so
        // this accepts both. The plain paragraph below is held to the stricter hasProperty.
        EXPECT_EQ(f.intProperty(PropVoraCostats), 0);
        // \shading counts hundredths of a percent, so 2000 is 20 %. The pattern colour is blue and
        // the ground yellow: red and green give 255 x 0.8 = 204, and blue gives 255 x 0.2 = 51.
        EXPECT_EQ(f.intProperty(PropOmbraPercent), 2000);
        // 20 % of blue over yellow.
        EXPECT_EQ(f.background().color(), QColor(204, 204, 51));
        EXPECT_FALSE((b = b.next()).blockFormat().hasProperty(PropVoraCostats));
        EXPECT_FALSE(b.blockFormat().background().style() != Qt::NoBrush);
    }
    // The box is painted around the first paragraph (blue), nothing around the last one.
    const QImage pagina = tZ72PaginacioRTF(segon).Imatge(1, 96);
    // Only the top 120 rows are scanned, where the first paragraph lies. The shaded paragraph
    // could not add to the count in any case, since its red is 204 and the limit is 80.
    int blaus = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < pagina.width(); ++x) {
            const QColor c = pagina.pixelColor(x, y);
            blaus += c.blue() > 200 && c.red() < 80 && c.green() < 80;
        }
    EXPECT_GT(blaus, 200);
}

TEST(FormatsRTF, MergedCellsReadWrittenAndReadAgain)
{
    // Three by three: the first row's first two cells merged across, the first column's last
    // two rows merged down.
    const QByteArray rtf =
        "{\\rtf1\\ansi"
        "\\trowd\\clmgf\\cellx2000\\clmrg\\cellx4000\\cellx6000\\pard\\intbl Titulo ancho\\cell\\cell C\\cell\\row"
        "\\trowd\\clvmgf\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl Alto\\cell B1\\cell C1\\cell\\row"
        "\\trowd\\clvmrg\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl\\cell B2\\cell C2\\cell\\row"
        "\\pard Fin\\par}";
    tZ72DocumentRTF primer, segon;
    // Every row still has three \cell marks: the cells covered by a merge are present but empty.
    // Without them the later texts of the row would move one column to the left.
    LlegeixIReescriu(rtf, primer, segon);
    for (const tZ72DocumentRTF* doc : {&primer, &segon}) {
        QTextTable* t = PrimeraTaula(doc->Cos());
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->rows(), 3);
        ASSERT_EQ(t->columns(), 3);
        EXPECT_EQ(t->cellAt(0, 0).columnSpan(), 2);
        // Asking for a covered position must lead back to the cell that covers it: column 1 of the
        // first row answers column 0, and further down row 2 of the first column answers row 1.
        EXPECT_EQ(t->cellAt(0, 1).column(), 0);
        EXPECT_EQ(t->cellAt(1, 0).rowSpan(), 2);
        EXPECT_EQ(t->cellAt(2, 0).row(), 1);
        EXPECT_EQ(t->cellAt(1, 1).rowSpan(), 1);
        EXPECT_EQ(TextCella(t, 0, 0), QStringLiteral("Titulo ancho"));
        EXPECT_EQ(TextCella(t, 1, 0), QStringLiteral("Alto"));
        EXPECT_EQ(TextCella(t, 2, 2), QStringLiteral("C2"));
    }
    // Equal results after the round trip only show that the reader understands the writer. These
    // are the standard words other programs need to see the merges, two for across and two for
    // down.
    const QByteArray escrit = primer.EscriuRTF();
    for (const char* paraula : {"\\clmgf", "\\clmrg", "\\clvmgf", "\\clvmrg"})
        EXPECT_TRUE(escrit.contains(paraula)) << paraula;
}

TEST(FormatsRTF, TableInsideACellReadWrittenAndReadByAnOutsideReader)
{
    // As word processors write it: the inner rows' cells end with \nestcell, each inner row's
    // definition comes after its cells.
    const QByteArray rtf =
        "{\\rtf1\\ansi"
        "\\trowd\\cellx3000\\cellx7000\\pard\\intbl Exterior\\cell"
        "\\pard\\intbl\\itap2 Dentro A\\nestcell Dentro B\\nestcell"
        "{\\*\\nesttableprops\\trowd\\cellx1500\\cellx3500\\nestrow}{\\nonesttables\\par}"
        "\\pard\\intbl\\itap2 Dentro C\\nestcell Dentro D\\nestcell"
        "{\\*\\nesttableprops\\trowd\\cellx1500\\cellx3500\\nestrow}{\\nonesttables\\par}"
        "\\pard\\intbl\\itap1\\cell\\row\\pard Despues\\par}";
    tZ72DocumentRTF primer, segon;
    // \itap gives the depth of a paragraph, and the \itap1 \cell after the inner rows closes the
    // outer cell that holds them. The \nonesttables groups are meant for readers that do not know
    // nested tables, so a reader that does must skip their \par.
    LlegeixIReescriu(rtf, primer, segon);
    for (const tZ72DocumentRTF* doc : {&primer, &segon}) {
        QTextTable* t = PrimeraTaula(doc->Cos());
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->rows(), 1);
        ASSERT_EQ(t->columns(), 2);
        EXPECT_EQ(TextCella(t, 0, 0), QStringLiteral("Exterior"));
        QTextTable* dins = TaulaDinsCella(t->cellAt(0, 1));
        ASSERT_NE(dins, nullptr);
        ASSERT_EQ(dins->rows(), 2);
        ASSERT_EQ(dins->columns(), 2);
        EXPECT_EQ(TextCella(dins, 0, 0), QStringLiteral("Dentro A"));
        EXPECT_EQ(TextCella(dins, 1, 1), QStringLiteral("Dentro D"));
        EXPECT_TRUE(doc->EscriuText().contains(QStringLiteral("Despues")));
    }
    // Skipping ends the test here, after the checks made inside the program have already run.
    // Anything added below would not run on a machine without unrtf.
    if (!QFile::exists(QStringLiteral("/usr/bin/unrtf")))
        GTEST_SKIP() << "unrtf is not installed";
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("niu.rtf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(primer.EscriuRTF());
    // Closing writes out what QFile still holds in its buffer, so the other program finds the
    // whole document. The directory is deleted when dir goes out of scope, so the program has to
    // run before that.
    f.close();
    // Starts at a value that is not success, so the assertion below fails if RunProgram leaves it
    // untouched.
    int codi = -1;
    const QString text = RunProgram(QStringLiteral("unrtf"), {QStringLiteral("--text"), f.fileName()}, &codi);
    ASSERT_EQ(codi, 0);
    for (const char* s : {"Exterior", "Dentro A", "Dentro B", "Dentro C", "Dentro D", "Despues"})
        EXPECT_TRUE(text.contains(QLatin1String(s))) << s << "\n" << text.toStdString();
}

TEST(FormatsRTF, TablesNestedThreeDeepReadWrittenAndReadAgain)
{
    // A table in a cell of a table in a cell: depth 3 closes its rows with \nestrow at \itap3,
    // then the depth-2 cell goes on and closes, then the outer cell.
    const QByteArray rtf =
        "{\\rtf1\\ansi"
        "\\trowd\\cellx3000\\cellx9000\\pard\\intbl Fuera\\cell"
        "\\pard\\intbl\\itap2 Medio A\\nestcell"
        "\\pard\\intbl\\itap3 Hondo 1\\nestcell Hondo 2\\nestcell"
        "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}{\\nonesttables\\par}"
        "\\pard\\intbl\\itap3 Hondo 3\\nestcell Hondo 4\\nestcell"
        "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}{\\nonesttables\\par}"
        "\\pard\\intbl\\itap2 tras hondo\\nestcell"
        "{\\*\\nesttableprops\\trowd\\cellx1500\\cellx4500\\nestrow}{\\nonesttables\\par}"
        "\\pard\\intbl\\itap1\\cell\\row\\pard Despues\\par}";
    tZ72DocumentRTF primer, segon;
    LlegeixIReescriu(rtf, primer, segon);
    for (const tZ72DocumentRTF* doc : {&primer, &segon}) {
        QTextTable* t = PrimeraTaula(doc->Cos());
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->rows(), 1);
        ASSERT_EQ(t->columns(), 2);
        EXPECT_EQ(TextCella(t, 0, 0), QStringLiteral("Fuera"));
        // Each level is reached through the second cell of the level above: outer (0, 1) holds the
        // middle table, and middle (0, 1) holds the deepest one followed by a paragraph of its
        // own.
        QTextTable* mig = TaulaDinsCella(t->cellAt(0, 1));
        ASSERT_NE(mig, nullptr);
        ASSERT_EQ(mig->rows(), 1);
        ASSERT_EQ(mig->columns(), 2);
        EXPECT_EQ(TextCella(mig, 0, 0), QStringLiteral("Medio A"));
        QTextTable* fons = TaulaDinsCella(mig->cellAt(0, 1));
        ASSERT_NE(fons, nullptr);
        ASSERT_EQ(fons->rows(), 2);
        ASSERT_EQ(fons->columns(), 2);
        EXPECT_EQ(TextCella(fons, 0, 0), QStringLiteral("Hondo 1"));
        EXPECT_EQ(TextCella(fons, 1, 1), QStringLiteral("Hondo 4"));
        // Looked for in the text of the whole document because its cell also holds the deepest
        // table, whose text TextCella would return along with it.
        EXPECT_TRUE(doc->EscriuText().contains(QStringLiteral("tras hondo")));
        EXPECT_TRUE(doc->EscriuText().contains(QStringLiteral("Despues")));
    }
    EXPECT_TRUE(primer.EscriuRTF().contains("\\itap3"));
    // A condition here instead of GTEST_SKIP, since the check of very deep nesting that follows
    // must run with or without unrtf.
    if (QFile::exists(QStringLiteral("/usr/bin/unrtf"))) {
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("hondo.rtf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(primer.EscriuRTF());
        f.close();
        int codi = -1;
        const QString text = RunProgram(QStringLiteral("unrtf"), {QStringLiteral("--text"), f.fileName()}, &codi);
        ASSERT_EQ(codi, 0);
        for (const char* s : {"Fuera", "Medio A", "Hondo 1", "Hondo 4", "tras hondo", "Despues"})
            EXPECT_TRUE(text.contains(QLatin1String(s))) << s << "\n" << text.toStdString();
    }
    // Nesting past the deepest kept level is read as the deepest level's cells, never lost.
    QByteArray fondissim = "{\\rtf1\\ansi\\trowd\\cellx3000\\pard\\intbl ";
    // Each turn goes one level deeper and closes one cell, with its number as text, from n2 to
    // n40. No \nestrow is ever given, so the reader also has to keep cells whose rows are never
    // ended.
    for (int n = 2; n <= 40; ++n)
        fondissim += "\\pard\\intbl\\itap" + QByteArray::number(n) + " n" + QByteArray::number(n) + "\\nestcell";
    fondissim += "\\pard\\intbl\\itap1\\cell\\row}";
    tZ72DocumentRTF doc;
    tZ72ErrorLecturaRTF error;
    ASSERT_TRUE(doc.LlegeixRTF(fondissim, &error)) << error.Missatge.toStdString();
    for (int n : {2, 8, 40})
        EXPECT_TRUE(doc.EscriuText().contains(QStringLiteral("n%1").arg(n))) << n;
}

TEST(FormatsRTF, NumberedListKindsFromTheListTableAndFromParagraphNumbering)
{
    const struct {
        int nfc;
        const char* pn;  // the same kind in paragraph numbering
        QTextListFormat::Style estil;
        const char* tercer;  // the third item's label as written for other readers
    } casos[] = {
        {0, "\\pndec", QTextListFormat::ListDecimal, "3."},
        {1, "\\pnucrm", QTextListFormat::ListUpperRoman, "III."},
        {2, "\\pnlcrm", QTextListFormat::ListLowerRoman, "iii."},
        {3, "\\pnucltr", QTextListFormat::ListUpperAlpha, "C."},
        {4, "\\pnlcltr", QTextListFormat::ListLowerAlpha, "c."},
        {23, "\\pnlvlblt", QTextListFormat::ListDisc, nullptr},
    };
    // Each kind is read in two ways, through the list table and through the older paragraph
    // numbering, and both must give the same Qt style.
    for (const auto& c : casos) {
        // The final brace closes the \rtf1 group that both prefixes below leave open.
        const QByteArray items = "Uno\\par Dos\\par Tres\\par}";
        // The paragraphs name \ls3, the override table ties 3 to list 42, and the list table
        // defines 42; the three numbers must agree. In \leveltext the first byte is the length, 2,
        // followed by the place of the number and a full stop, which gives labels such as "3.".
        const QByteArray taula =
            "{\\rtf1\\ansi{\\*\\listtable{\\list\\listtemplateid7{\\listlevel\\levelnfc" + QByteArray::number(c.nfc) +
            "\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}{\\listname ;}\\listid42}}"
            "{\\*\\listoverridetable{\\listoverride\\listid42\\listoverridecount0\\ls3}}"
            "\\pard\\ls3\\ilvl0 " + items;
        // The first piece is made a QByteArray because c.pn is a plain pointer, and two of those
        // cannot be joined with +. For bullets \pnlvlblt comes after \pnlvlbody and has to prevail
        // over it.
        const QByteArray pn = QByteArray("{\\rtf1\\ansi\\pard{\\*\\pn\\pnlvlbody") + c.pn + "{\\pntxta .}}" + items;
        for (const QByteArray& rtf : {taula, pn}) {
            tZ72DocumentRTF primer, segon;
            LlegeixIReescriu(rtf, primer, segon);
            for (const tZ72DocumentRTF* doc : {&primer, &segon}) {
                // The third item. That its list counts 3 shows that all the paragraphs joined one
                // list and did not each start their own.
                const QTextBlock b = doc->Cos()->begin().next().next();
                ASSERT_NE(b.textList(), nullptr) << c.nfc;
                // The first 40 bytes in the message tell the two sources apart: one goes on with
                // \listtable, the other with \pard and \pn.
                EXPECT_EQ(b.textList()->format().style(), c.estil) << c.nfc << " " << rtf.left(40).constData();
                EXPECT_EQ(b.textList()->count(), 3) << c.nfc;
            }
            // Bullets have no numbered label to look for. For the others the label must be worked
            // out from the position, so the third upper roman item is written as "III.".
            if (c.tercer) {
                EXPECT_TRUE(primer.EscriuRTF().contains(QByteArray("\\tab ") + c.tercer + "\\tab}")) << c.tercer;
            }
        }
    }
}

TEST(FormatsRTF, MetafilesShownDrawnOrAsAPlaceholderAndWrittenBackUnchanged)
{
    const QByteArray emf = EmfVermell();
    QByteArray emfTallat = emf;
    // Takes off exactly the end record, which is 20 bytes long. The header still announces the
    // full size and five records.
    emfTallat.chop(20);  // no end record
    QByteArray emfMentider = emf;
    // The brush record's size goes from 24 to 240. Starting at byte 88 it would reach byte 328, in
    // a metafile of 168.
    emfMentider[92] = char(0xF0);  // a record claiming more bytes than there are
    const struct {
        // Also chooses a check: the drawn text is looked for only when the name starts with
        // "windows", so renaming a case can turn that check on or off.
        const char* nom;
        // The cut Windows metafiles are measured in bytes: chopped(6) drops the 3-word end record,
        // and left(32) keeps the header (18), the first record (10) and the size of the next (4).
        // With the two bytes added, that record has 6 bytes of the 10 it claims.
        QByteArray grup;
        // True when the metafile itself must be painted, false when it is damaged or empty and a
        // placeholder without any red must stand in its place.
        bool dibuixat;
        // Goal sizes are taken as they are. Otherwise \picw counts hundredths of a millimetre, so
        // 2540 is one inch or 1440 twips, and the enhanced frame of 2000 gives 2000 x 1440 / 2540
        // = 1133. The absurd width is held to 1000000, and a picture with no size at all gets 1134
        // each way, about 2 cm.
        QSize mida;  // in twips
    } casos[] = {
        {"enhanced metafile", "{\\pict\\emfblip\\picwgoal1134\\pichgoal567 " + emf.toHex() + "}", true, {1134, 567}},
        {"enhanced metafile at its own size", "{\\pict\\emfblip " + emf.toHex() + "}", true, {1133, 566}},
        {"windows metafile", "{\\pict\\wmetafile8\\picw2540\\pich1270 " + WmfVermell().toHex() + "}", true, {1440, 720}},
        {"placeable windows metafile", "{\\pict\\wmetafile8 " + WmfVermell(true).toHex() + "}", true, {200, 100}},
        {"windows metafile without an end", "{\\pict\\wmetafile8\\picw2540\\pich1270 " + WmfVermell().chopped(6).toHex() + "}",
         false, {1440, 720}},
        {"windows metafile record past the end",
         "{\\pict\\wmetafile8\\picw2540\\pich1270 " + WmfVermell().left(32).toHex() + "ff00}", false, {1440, 720}},
        {"windows metafile header only", "{\\pict\\wmetafile8\\picw2540\\pich1270 0100090000030000}", false, {1440, 720}},
        {"metafile without an end", "{\\pict\\emfblip\\picwgoal600\\pichgoal300 " + emfTallat.toHex() + "}", false, {600, 300}},
        {"record past the end", "{\\pict\\emfblip\\picwgoal600\\pichgoal300 " + emfMentider.toHex() + "}", false, {600, 300}},
        {"absurd size", "{\\pict\\wmetafile8\\picwgoal999999999\\pichgoal20\\picscalex1000 0a0b}", false, {1000000, 20}},
        {"no data", "{\\pict\\wmetafile8}", false, {1134, 1134}},
    };
    for (const auto& c : casos) {
        const QByteArray rtf = "{\\rtf1\\ansi Antes " + c.grup + " despues\\par}";
        tZ72DocumentRTF doc;
        tZ72ErrorLecturaRTF error;
        ASSERT_TRUE(doc.LlegeixRTF(rtf, &error)) << c.nom << ": " << error.Missatge.toStdString();
        ASSERT_EQ(doc.ObjectesOpacs.size(), 1) << c.nom;
        // The group is kept and written back byte for byte, damaged or not, so what the editor
        // could not draw still reaches the next reader intact.
        EXPECT_EQ(doc.ObjectesOpacs[0], c.grup) << c.nom;
        EXPECT_TRUE(doc.EscriuRTF().contains(c.grup)) << c.nom;
        // The picture the document shows, at the size asked for, never bigger than 2000 pixels.
        QTextImageFormat f;
        for (auto it = doc.Cos()->begin().begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                f = it.fragment().charFormat().toImageFormat();
        ASSERT_TRUE(f.isValid()) << c.nom;
        EXPECT_TRUE(f.boolProperty(PropMetafitxer)) << c.nom;
        // Two twips of tolerance cover the rounding in going from twips to the document's units
        // and back.
        EXPECT_NEAR(tZ72DocumentRTF::UnitatsATwips(f.width()), c.mida.width(), 2) << c.nom;
        EXPECT_NEAR(tZ72DocumentRTF::UnitatsATwips(f.height()), c.mida.height(), 2) << c.nom;
        // The format holds only a name; the pixels are stored in the document as a resource under
        // that name.
        const QImage img = doc.Cos()->resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
        ASSERT_FALSE(img.isNull()) << c.nom;
        EXPECT_LE(qMax(img.width(), img.height()), 2000) << c.nom;
        if (c.dibuixat) {
            // More than half leaves room for the edges and for the text drawn over the red.
            EXPECT_GT(PixelsVermells(img), img.width() * img.height() / 2) << c.nom;
            if (QByteArray(c.nom).startsWith("windows")) {
                // The metafile's text, dark on the red.
                int foscos = 0;
                // Pure red has a qGray of 255 x 11 / 32 = 87, so the limit of 60 leaves the
                // background out and counts only the much darker strokes of the letters.
                for (int y = 0; y < img.height(); ++y)
                    for (int x = 0; x < img.width(); ++x)
                        foscos += qGray(img.pixel(x, y)) < 60;
                EXPECT_GT(foscos, 10) << c.nom;
            }
        } else {
            EXPECT_EQ(PixelsVermells(img), 0) << c.nom;
        }
        // The picture must add no characters to the plain text. simplified() joins the spaces left
        // on both sides of it into one.
        EXPECT_EQ(doc.EscriuText().simplified(), QStringLiteral("Antes despues")) << c.nom;
    }
}
