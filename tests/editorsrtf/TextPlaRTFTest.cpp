// The one-pass plain text of RTF streams against the reader: texts made by the editor, edge cases
// of the format and a generated corpus are read both ways and must give the same text (or fail
// both ways); what the pass leaves to the reader (tables in the body) is told apart.
#include "Z72.EditorRTF.Document.h"
#include "Z72.EditorRTF.TextPla.h"

#include <QBuffer>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>

namespace {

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

// What the reader gives: the text, or nothing when it fails.
std::optional<QString> TextLector(const QByteArray& parRTF)
{
    tZ72DocumentRTF doc;
    if (!doc.LlegeixRTF(parRTF))
        return std::nullopt;
    return doc.EscriuText();
}

std::string Mostra(const QString& parText)
{
    QString r;
    for (QChar c : parText)
        r += c.unicode() >= 0x20 && c.unicode() < 0x7F ? QString(c) : QStringLiteral("<%1>").arg(c.unicode(), 0, 16);
    return r.toStdString();
}

// Both ways over one stream: the pass gives the reader's text, or fails where the reader fails,
// or hands the stream to the reader. Answers what the pass did.
tZ72ResultatTextPlaRTF Compara(const QByteArray& parRTF)
{
    QString text;
    const tZ72ResultatTextPlaRTF r = TextPlaRTF(parRTF, text);
    const std::optional<QString> lector = TextLector(parRTF);
    if (r == ttpText) {
        EXPECT_TRUE(lector.has_value()) << "the reader fails on: " << parRTF.left(300).toStdString();
        if (lector) {
            EXPECT_EQ(Mostra(text), Mostra(*lector)) << parRTF.left(300).toStdString();
        }
    } else if (r == ttpNoLlegible) {
        EXPECT_FALSE(lector.has_value()) << "the reader reads: " << parRTF.left(300).toStdString();
        EXPECT_TRUE(text.isEmpty());
    }
    return r;
}

// A letter as the editor makes it: formats, fields, a link, a picture, a list, characters in and
// out of the code page, a header and a footer (whose texts are not the body's).
void OmpleCarta(tZ72DocumentRTF& doc, bool parAmbTaula)
{
    QTextCursor c(doc.Cos());
    QTextCharFormat negreta;
    negreta.setFontWeight(QFont::Bold);
    negreta.setFontPointSize(14);
    c.insertText(QStringLiteral("Estimado cliente, año 2026: 12 € por menú {sin} \\ barras"), negreta);
    c.insertBlock();
    c.setCharFormat(QTextCharFormat());
    c.insertText(QStringLiteral("Nombre:\t"));
    doc.InsereixCamp(c, QStringLiteral("0030Nombre"), QStringLiteral("Bar Central"));
    c.insertText(QStringLiteral(" importe "));
    doc.InsereixCamp(c, QStringLiteral("0010Importe?"), QString());
    c.insertText(QStringLiteral(" fecha "));
    doc.InsereixCamp(c, QStringLiteral("0008Fecha??"), QStringLiteral("hoy"));
    c.insertText(QStringLiteral(" Ωμέγα \U0001F600 a") + QChar::Nbsp + QStringLiteral("b") + QChar::LineSeparator +
                 QStringLiteral("línea"));
    c.insertBlock();
    QTextCharFormat enllac;
    enllac.setAnchor(true);
    enllac.setAnchorHref(QStringLiteral("https://example.org/carta"));
    c.insertText(QStringLiteral("Ver la carta"), enllac);
    c.setCharFormat(QTextCharFormat());
    c.insertBlock();
    if (parAmbTaula) {
        QTextTable* t = c.insertTable(2, 2);
        const char* const celles[] = {"Plato", "Precio", "Paella", "14,50"};
        for (int i = 0; i < 4; ++i)
            t->cellAt(i / 2, i % 2).firstCursorPosition().insertText(QString::fromUtf8(celles[i]));
        c = t->lastCursorPosition();
        c.movePosition(QTextCursor::NextBlock);
    }
    c.insertText(QStringLiteral("Foto:"));
    ASSERT_TRUE(doc.InsereixImatge(c, Png(20, 10, Qt::red), 600, 300));
    c.insertText(QStringLiteral("después"));
    c.insertBlock();
    QTextListFormat lf;
    lf.setStyle(QTextListFormat::ListDisc);
    c.createList(lf);
    c.insertText(QStringLiteral("Primer punto"));
    c.insertBlock();
    c.insertText(QStringLiteral("Segundo punto"));
    QTextCursor h(doc.Capcalera(trpTotes));
    h.insertText(QStringLiteral("Restaurante La Marina - página "));
    doc.InsereixCamp(h, QStringLiteral("PAGE"), QStringLiteral("1"), tcNumPagina);
    QTextCursor f(doc.Peu(trpPrimera));
    f.insertText(QStringLiteral("Pie de la primera"));
    doc.PrimeraPropia = true;
}

}  // namespace

TEST(TextPlaRTF, TextsMadeByTheEditorGiveTheReadersText)
{
    struct Cas {
        const char* nom;
        std::function<void(tZ72DocumentRTF&)> omple;
        tZ72ResultatTextPlaRTF esperat;
    } casos[] = {
        {"empty", [](tZ72DocumentRTF&) {}, ttpText},
        {"one line", [](tZ72DocumentRTF& d) { d.LlegeixText(QStringLiteral("Hola")); }, ttpText},
        {"paragraphs", [](tZ72DocumentRTF& d) { d.LlegeixText(QStringLiteral("uno\n\ndos\n")); }, ttpText},
        {"letter", [](tZ72DocumentRTF& d) { OmpleCarta(d, false); }, ttpText},
        // A table in the body is left to the reader.
        {"letter with a table", [](tZ72DocumentRTF& d) { OmpleCarta(d, true); }, ttpCalLector},
        {"html", [](tZ72DocumentRTF& d) {
             d.LlegeixHTML(QStringLiteral("<p>Men&uacute; <b>del</b> d&iacute;a</p><ul><li>uno</li><li>dos</li></ul>"
                                          "<p>a&nbsp;b</p>"));
         }, ttpText},
    };
    for (const Cas& c : casos) {
        tZ72DocumentRTF doc;
        c.omple(doc);
        const QByteArray rtf = doc.EscriuRTF();
        EXPECT_EQ(Compara(rtf), c.esperat) << c.nom;
    }
    // The letter's text as a reader of the written letter has it, the header's and footer's left out.
    tZ72DocumentRTF doc;
    OmpleCarta(doc, false);
    QString text;
    ASSERT_EQ(TextPlaRTF(doc.EscriuRTF(), text), ttpText);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Estimado cliente, año 2026: 12 € por menú {sin} \\ barras\nNombre:\tBar "
                                               "Central importe   fecha hoy Ωμέγα \U0001F600 a b\nlínea\n")))
        << Mostra(text);
    EXPECT_TRUE(text.endsWith(QStringLiteral("Foto:después\nPrimer punto\nSegundo punto"))) << Mostra(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Marina")));
    EXPECT_FALSE(text.contains(QStringLiteral("Pie")));
}

TEST(TextPlaRTF, EdgeCasesOfTheFormatGiveTheReadersText)
{
    const QByteArray png = Png(4, 3, Qt::blue).toHex();
    struct Cas {
        QByteArray rtf;
        tZ72ResultatTextPlaRTF esperat;
        const char* text;  // the text expected, when the case shows one (UTF-8)
    } casos[] = {
        // Unicode with its fallback count, in and out of groups, negative and beyond the plane.
        {"{\\rtf1 caf\\u233?s}", ttpText, "cafés"},
        {"{\\rtf1\\uc2 \\u8364??x\\uc0\\u937 y}", ttpText, "€xΩy"},
        {"{\\rtf1 {\\uc2 \\u233 ab}c\\u-3913?}", ttpText, nullptr},
        {"{\\rtf1 \\u-10179?\\u-8704?}", ttpText, "\xF0\x9F\x98\x80"},
        {"{\\rtf1 \\u233\\'e9x}", ttpText, "éx"},
        {"{\\rtf1 \\uc3\\u233\\b ab}", ttpText, "éab"},
        {"{\\rtf1 \\uc3\\u233{a}bcd}", ttpText, "éabcd"},
        {"{\\rtf1 \\u233\t\\u233\\tab x}", ttpText, "éé\tx"},
        {"{\\rtf1 \\uc1\\u233\\bin2 ??xy}", ttpText, "éy"},
        // Bytes of the code page, raw and escaped; the stream's \ansicpg names the same page.
        {"{\\rtf1\\ansi\\ansicpg1252 \\'e9\\'80\\'81\\'9f\\'FC caf\xe9}", ttpText, nullptr},
        {"{\\rtf1\\ansicpg1251 \\'e9}", ttpText, nullptr},
        {"{\\rtf1 a\\'zzb\\' fc\\'+fd}", ttpText, nullptr},
        {"{\\rtf1 a\\'0d\\'0ab\\'0d\\'0d\\'0ac\\'0a\\'0d}", ttpText, "a\nb\n\nc\n\n"},
        {"{\\rtf1 a\\u13 ?\\u10 ?b}", ttpText, "a\n\nb"},
        {"{\\rtf1 a\\u8233 b\\u8232 c\\u64976 d\\u64977 e\\u160 f\\u0 g\\u65532 h\\u65279 i}", ttpText, nullptr},
        {"{\\rtf1 a\\'00b\\~c\\_d\\-e\\|f\\:g}", ttpText, nullptr},
        {"{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}", ttpText, nullptr},
        // Paragraphs and lines; raw line ends are no text, an escaped one is a paragraph.
        {"{\\rtf1 uno\\par dos\\line tres\\tab cuatro\\page cinco\\sect seis\r\n siete\\\r\nocho\\\nnueve}", ttpText,
         "uno\ndos\ntres\tcuatro\ncinco\nseis siete\nocho\nnueve"},
        {"{\\rtf1 \\\\ \\{ \\} {\\b negrita}{}}", ttpText, "\\ { } negrita"},
        // Destinations that give no text.
        {"{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Times;}}{\\colortbl;\\red255\\green0\\blue0;}"
         "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T\\'edtulo}{\\author yo}}{\\*\\generator Gen;}a}", ttpText, "a"},
        {"{\\rtf1{\\*\\listtable{\\list\\listid1{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}}}"
         "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}{\\listtext 1.\\tab}\\ls1 uno\\par{\\pntext x}dos}",
         ttpText, "uno\ndos"},
        {"{\\rtf1 a{\\*\\desconocido b{c}}d{\\*\\shppict{\\pict\\pngblip 00}}{\\nonshppict x}e}", ttpText, "ade"},
        {"{\\rtf1 a{\\*\n \\desconocido b}c{\\*}d{\\* e}f}", ttpText, nullptr},
        {"{\\rtf1 {\\footnote nota}{\\annotation x}{\\*\\bkmkstart m}{\\xe y}{\\tc z}ok}", ttpText, "ok"},
        // Headers and footers are not the body's text.
        {"{\\rtf1{\\header cabecera\\par dos}{\\footerf pie}{\\headerl x}cuerpo{\\footer{\\field{\\*\\fldinst PAGE}"
         "{\\fldrslt }}}}", ttpText, "cuerpo"},
        {"{\\rtf1 \\header cab\\par{\\footer pie} sigue}", ttpText, ""},
        // Fields: the result is the text; an empty merge field, page number or box keeps a character.
        {"{\\rtf1 a{\\field{\\*\\fldinst MERGEFIELD Nombre}{\\fldrslt Bar}}b}", ttpText, "aBarb"},
        {"{\\rtf1 a{\\field{\\*\\fldinst MERGEFIELD Nombre}{\\fldrslt }}b}", ttpText, "a b"},
        {"{\\rtf1 a{\\field{\\*\\fldinst { PAGE }}{\\fldrslt}}b{\\field{\\*\\fldinst FORMCHECKBOX}{\\fldrslt}}c}",
         ttpText, "a1b\xE2\x98\x90" "c"},
        {"{\\rtf1 a{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt }}b{\\field{\\*\\fldinst MERGEFIELD x}}c}", ttpText,
         "abc"},
        {"{\\rtf1 {\\field{\\*\\fldinst mergefield\\tab x}{\\fldrslt }}{\\field{\\*\\fldinst MERGEFIELD x}{\\fldrslt "
         "{\\field{\\*\\fldinst PAGE}{\\fldrslt }}}}z}", ttpText, "1z"},
        {"{\\rtf1 {\\field{\\*\\fldinst MERGEFIELD x}{\\fldrslt {\\*\\bkmkstart a}}}{\\field{\\*\\fldinst MERGEFIELD "
         "y}{\\fldrslt \\par}}z}", ttpText, " \nz"},
        {"{\\rtf1 {\\field{\\*\\fldinst MERGEFIELD x}{\\fldrslt {\\object\\objemb{\\*\\objdata 01}}}}z}", ttpText,
         "z"},
        // Pictures: no text, and the bytes of a binary run are no text either.
        {"{\\rtf1 a{\\pict\\pngblip\\picwgoal200\\pichgoal100 " + png + "}b}", ttpText, "ab"},
        {"{\\rtf1 a{\\pict\\pngblip 0123zz}b{\\pict\\jpegblip ffd8}c{\\pict\\dibitmap0 00}d}", ttpText, "abcd"},
        {"{\\rtf1 a{\\pict\\wmetafile8\\picw100\\pich100 0100090000}b{\\pict\\emfblip 01}c{\\pict 00}d}", ttpText,
         "abcd"},
        {"{\\rtf1 a{\\pict\\pngblip\\bin4 {}\\x}b\\bin3 {}\\c}", ttpText, "abc"},
        {"{\\rtf1 a{\\field{\\*\\fldinst MERGEFIELD x}{\\fldrslt {\\pict\\wmetafile8 0100}}}b}", ttpText, "ab"},
        {"{\\rtf1 a{\\field{\\*\\fldinst MERGEFIELD x}{\\fldrslt {\\pict\\pngblip " + png + "}}}b}", ttpCalLector,
         nullptr},
        {"{\\rtf1 a{\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 0102}{\\result{\\pict\\wmetafile8 01}}}b}",
         ttpText, "ab"},
        {"{\\rtf1 {\\header\\pict\\pngblip " + png + "}x}", ttpText, "x"},
        // Tables: in the body left to the reader; in a header, no text of the body.
        {"{\\rtf1 \\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\pard c}", ttpCalLector, nullptr},
        {"{\\rtf1 a\\cell b}", ttpCalLector, nullptr},
        {"{\\rtf1 \\itap2 x\\nestcell}", ttpCalLector, nullptr},
        {"{\\rtf1 {\\header\\trowd\\cellx1000\\intbl a\\cell\\row}\\pard b\\row\\nestrow c}", ttpText, "bc"},
        {"{\\rtf1 \\intbl\\pard a{\\*\\nesttableprops\\trowd\\cellx10\\nestrow}b}", ttpText, "ab"},
        {"{\\rtf1 {\\*\\fldinst x{\\*\\nesttableprops y}}{\\field{\\*\\fldinst A{\\*\\nesttableprops B}}{\\fldrslt "
         "C}}}", ttpText, nullptr},
        // Nested groups up to the reader's limit; words longer than it reads; text after the end.
        {"{\\rtf1 " + QByteArray(199, '{') + "x" + QByteArray(199, '}') + "}", ttpText, "x"},
        {"{\\rtf1 " + QByteArray(200, '{') + "x" + QByteArray(200, '}') + "}", ttpNoLlegible, nullptr},
        {"{\\rtf1 \\abcdefghijklmnopqrstuvwxyzabcdefgh12 x}", ttpText, nullptr},
        {"{\\rtf1 \\fs-24 a\\fs2147483647 b\\li-2147483647 c}", ttpText, "abc"},
        {"  \r\n{\\rtf1 a} tras {\\b b}", ttpText, "a"},
        // What the reader refuses.
        {"", ttpNoLlegible, nullptr},
        {"texto", ttpNoLlegible, nullptr},
        {"{\\rtf1 a", ttpNoLlegible, nullptr},
        {"{\\rtf1 a\\", ttpNoLlegible, nullptr},
        {"{\\rtf1 a\\'e", ttpNoLlegible, nullptr},
        {"{\\rtf1 \\fs2147483648 a}", ttpNoLlegible, nullptr},
        {"{\\rtf1 \\fs12345678901 a}", ttpNoLlegible, nullptr},
        {"{\\rtf1 {\\pict\\bin99 ab}}", ttpNoLlegible, nullptr},
        {"{\\rtf1 \\bin-1 ab}", ttpNoLlegible, nullptr},
    };
    for (const Cas& c : casos) {
        EXPECT_EQ(Compara(c.rtf), c.esperat) << c.rtf.left(200).toStdString();
        if (c.text) {
            QString text;
            TextPlaRTF(c.rtf, text);
            EXPECT_EQ(Mostra(text), Mostra(QString::fromUtf8(c.text))) << c.rtf.left(200).toStdString();
        }
    }
}

// Streams put together at random from pieces of the format (a fixed seed): every one the pass
// reads gives the reader's text, every one it refuses the reader refuses.
TEST(TextPlaRTF, GeneratedStreamsGiveTheReadersText)
{
    const QByteArray png = Png(2, 2, Qt::green).toHex();
    const QList<QByteArray> trossos = {
        "hola ", "Men", "\\'e9", "\\'80", "\\'0d", "\\'0a", "\\'zz", "\\u233?", "\\u-4064?", "\\u13 ", "\\u10 ",
        "\\u8233 ", "\\u160 ", "\\uc0 ", "\\uc2 ", "\\uc1 ", "??", "\\par ", "\\line ", "\\tab ", "\t", "\r\n",
        "\\\r\n", "\\~", "\\_", "\\-", "\\\\", "\\{", "\\}", "{", "{", "}", "}", "{\\b ", "\\plain ", "\\pard ",
        "{\\*\\x ", "{\\*\\fldinst ", "{\\fonttbl{\\f0 A;}}", "{\\colortbl;\\red1;}", "{\\header ", "{\\footerr ",
        "{\\info ", "{\\stylesheet ", "{\\field ", "{\\field{\\*\\fldinst MERGEFIELD a}", "{\\fldrslt ", "{\\*\\fldinst PAGE}",
        "{\\pict\\wmetafile8 0100}", "{\\pict\\pngblip " + png + "}", "{\\pict\\pngblip 00zz}", "\\bin2 {}", "{\\object ",
        "{\\*\\objdata 01}", "{\\result ", "\\intbl ", "\\cell ", "\\row ", "\\nesttableprops ", "\\page ", "\\emdash ",
        "x", "y", " ", "\\fs20 ", "\\pnlvlblt ", "{\\*\\pn ", "{\\listtext 1.}", "{\\*\\listtable{\\list\\listid1}}",
        "\\ls1 ", "\\ilvl1 ", "\\sect ", "{\\*\\shppict ",
    };
    std::mt19937 aleatori(20260117);
    int text = 0, lector = 0, refusats = 0;
    for (int i = 0; i < 4000; ++i) {
        QByteArray rtf = "{\\rtf1\\ansi ";
        const int n = std::uniform_int_distribution<int>(1, 40)(aleatori);
        for (int k = 0; k < n; ++k)
            rtf += trossos.at(std::uniform_int_distribution<int>(0, int(trossos.size()) - 1)(aleatori));
        // Most streams are closed, so that most are read both ways.
        if (std::uniform_int_distribution<int>(0, 9)(aleatori) > 0) {
            const int obertes = int(rtf.count('{') - rtf.count('}'));
            rtf += QByteArray(qMax(1, obertes), '}');
        }
        switch (Compara(rtf)) {
        case ttpText: ++text; break;
        case ttpCalLector: ++lector; break;
        case ttpNoLlegible: ++refusats; break;
        }
        if (::testing::Test::HasFailure())
            break;
    }
    // Most generated streams exercise the pass, not the hand-over.
    EXPECT_GT(text, 2000) << text << " read, " << lector << " handed to the reader, " << refusats << " refused";
    EXPECT_GT(refusats, 100);
}

// The pass keeps its text's memory for the next one and leaves nothing behind a failed read.
TEST(TextPlaRTF, ARunOfTextsReusesTheTextAndAFailureLeavesItEmpty)
{
    QString text;
    EXPECT_EQ(TextPlaRTF("{\\rtf1 primero largo}", text), ttpText);
    EXPECT_EQ(text, QStringLiteral("primero largo"));
    EXPECT_EQ(TextPlaRTF("{\\rtf1 dos}", text), ttpText);
    EXPECT_EQ(text, QStringLiteral("dos"));
    EXPECT_EQ(TextPlaRTF("{\\rtf1 tres", text), ttpNoLlegible);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(TextPlaRTF("{\\rtf1 a\\intbl b\\cell}", text), ttpCalLector);
    EXPECT_TRUE(text.isEmpty());
}
