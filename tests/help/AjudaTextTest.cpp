/*
 * Feeds literal links, pages and index text to the help functions and compares the exact text or
 * numbers they return. The link tests go from parsing a link to the action it asks for, and the
 * search tests go from a word in the index to the results page. The chapter tests number the
 * entries of a contents page made by contingutProva and then gather the pages around one topic.
 * Two tests also read the built help file, and for those an ArrelAmbAjuda must stay alive while
 * the help functions run.
 */
#include "AjudaSuport.h"

#include "Z72.Help.Cerca.h"
#include "Z72.Help.Enllacos.h"
#include "Z72.Help.TextHint.h"

#include <gtest/gtest.h>

using ajudaprova::ArrelAmbAjuda;

// The second argument of ExecutaEnllacAjuda picks which number of the link comes back: 0 menu, 1
// window, 2 sheet, 3 focus, 4 click. A part that is absent or is not a number gives 0, so a caller
// cannot tell it from a written zero.
TEST(EnllacosAjuda, InProgramLinkNumbers)
{
    // The columns follow the index order, not the order in the link: in the first row the link has
    // click 5 before focus 7, but F is 7 and C is 5.
    const struct {
        const char* Enllac;
        int M, W, S, F, C;
    } casos[] = {
        {"#?tagmenu=21014&tagfinestra=21014&tagsheet=2&tagclick=5&tagfocus=7", 21014, 21014, 2, 7, 5},
        // A click written after the focus is read as part of the focus text and lost.
        {"#?tagmenu=21014&tagfinestra=21014&tagsheet=2&tagfocus=7&tagclick=5", 21014, 21014, 2, 7, 0},
        {"#?tagmenu=21016&tagclick=9", 21016, 0, 0, 0, 9},
        // Without a page only one of focus or click is taken, focus first.
        {"#?tagmenu=1&tagfinestra=2&tagfocus=3&tagclick=4", 1, 2, 0, 3, 0},
        {"#?tagmenu=1&tagfinestra=2&tagclick=4", 1, 2, 0, 0, 4},
        {"#?tagmenu=21010#", 21010, 0, 0, 0, 0},
        {"#?tagmenu=abc", 0, 0, 0, 0, 0},
        {"", 0, 0, 0, 0, 0},
    };
    for (const auto& c : casos) {
        const QString e = QString::fromLatin1(c.Enllac);
        EXPECT_EQ(ExecutaEnllacAjuda(e, 0), c.M) << c.Enllac;
        EXPECT_EQ(ExecutaEnllacAjuda(e, 1), c.W) << c.Enllac;
        EXPECT_EQ(ExecutaEnllacAjuda(e, 2), c.S) << c.Enllac;
        EXPECT_EQ(ExecutaEnllacAjuda(e, 3), c.F) << c.Enllac;
        EXPECT_EQ(ExecutaEnllacAjuda(e, 4), c.C) << c.Enllac;
        // An index past the last part gives 0 as well, not an error.
        EXPECT_EQ(ExecutaEnllacAjuda(e, 5), 0) << c.Enllac;
    }
}

TEST(EnllacosAjuda, ClickedLinksAskForTheRightThing)
{
    // A javascript link holds just the id of an object in the page; what it does stands in that
    // object's Item1 value, between commas. Dropping an object here turns its link into T::Cap, as
    // hhctrl_9 shows.
    const QString pagina = QStringLiteral(
        "<p>x</p><object id=hhctrl_1 type=\"a\"><param name=\"Item1\" value=\",#?tagmenu=21014&tagfinestra=21014#,\"></object>"
        "<object id=hhctrl_2 type=\"a\"><param name=\"Item1\" value=\",C:\\TOVRANE\\eina.exe,/a b\"></object>"
        "<object id=hhctrl_3 type=\"a\"><param name=\"Item1\" value=\",#PANELCONTROL_AGREGARQUITARPROGRAMAS#,\"></object>");
    using T = tZ72AccioEnllac;
    // Valor is the expected address, or the program path for ProgramaExtern. The operation keeps
    // its # marks at both ends, while the program value is split at its comma into path and
    // arguments and its extension comes back in capitals. Schemes such as file and mailto ask for
    // nothing.
    const struct {
        const char* Adreca;
        T::tTipus Tipus;
        const char* Valor;
    } casos[] = {
        {"https://example.org/a", T::Navegador, "https://example.org/a"},
        {"HTTP://example.org/b", T::Navegador, "HTTP://example.org/b"},
        {"https://www.quorva.es/q8complementos72.php", T::Navegador,
         "https://www.quorva.es/q8complementos72.php?idi=esp&prg=QUORVA"},
        {"file:///etc/passwd", T::Cap, ""},
        {"mailto:a@b.c", T::Cap, ""},
        {"idh_01500.htm", T::Topic, ""},
        {"javascript:hhctrl_1.hhclick()", T::Operacio, "#?tagmenu=21014&tagfinestra=21014#"},
        {"javascript:hhctrl_2.hhclick()", T::ProgramaExtern, "C:\\TOVRANE\\eina.EXE"},
        {"javascript:hhctrl_3.hhclick()", T::PanellProgrames, ""},
        {"javascript:hhctrl_9.hhclick()", T::Cap, ""},
    };
    for (const auto& c : casos) {
        // The page and the program name are passed with each link, but they matter to a few rows
        // only: the page for the hhctrl links, the name for the address that gains prg=QUORVA.
        const tZ72AccioEnllac a = AnalitzaEnllacAjuda(QString::fromLatin1(c.Adreca), pagina, QStringLiteral("QUORVA"), false);
        EXPECT_EQ(a.Tipus, c.Tipus) << c.Adreca;
        if (c.Tipus == T::ProgramaExtern) {
            EXPECT_EQ(a.Programa, QString::fromLatin1(c.Valor));
            EXPECT_EQ(a.Arguments, QStringLiteral("/a b"));
        } else if (*c.Valor) {
            // Reached only for rows with a Valor; for an empty one the kind alone is checked, so a
            // Topic row says nothing about the address returned.
            EXPECT_EQ(a.Adreca, QString::fromLatin1(c.Valor)) << c.Adreca;
        }
    }
    // Context 0 is the contents page and a real answer, so "no topic" has to be -1. When the link
    // has a fragment, the fragment decides: idh_00120.htm#idh_00125 gives 125.
    const struct {
        const char* Enllac;
        int Context;
    } topics[] = {{"idh_01500.htm", 1500}, {"idh_00120.htm#idh_00125", 125}, {"idh_00000.htm", 0},
                  {"IDH_00000.HTM", 0}, {"altre.htm", -1}, {"idh_abc.htm", -1}};
    for (const auto& t : topics)
        EXPECT_EQ(ContextEnllacTopic(QString::fromLatin1(t.Enllac)), t.Context) << t.Enllac;
}

TEST(EnllacosAjuda, OperationLinksAreHiddenAndAppendedPagesEndInThreeBreaks)
{
    // The link sits between one space before and two after. Hiding it takes one space from each
    // side, drops the image and leaves the link inside an HTML comment, so "a" and "fin" stay one
    // space apart.
    const QString font = QStringLiteral(
        "<p>a <a href=\"javascript:hhctrl_1.hhclick()\">Abrir <img src=\"linkchmq8.png\" width=\"9\" height=\"10\" border=\"0\" "
        "alt=\"\"></a>  fin</p>");
    EXPECT_EQ(AmagaEnllacosOperacio(font),
              QStringLiteral("<p>a<!--<a href=\"javascript:hhctrl_1.hhclick()\">Abrir </a>--> fin</p>"));
    // The breaks go in just before the closing body tag. Preparing a page that already ends in
    // three adds no more, so the call can be repeated, and blank text comes back unchanged.
    EXPECT_EQ(PreparaConcatenacio(QStringLiteral("<body>x</body>")), QStringLiteral("<body>x<br/><br/><br/></body>"));
    EXPECT_EQ(PreparaConcatenacio(QStringLiteral("<body>x<br/><br/><br/></body>")),
              QStringLiteral("<body>x<br/><br/><br/></body>"));
    EXPECT_EQ(PreparaConcatenacio(QStringLiteral("  ")), QStringLiteral("  "));
}

TEST(CercaAjuda, WordsOfTheIndexAndTheResultsPage)
{
    // After each word come pairs of numbers, and just the first of each pair is a page: "cobro 1 1
    // 4 3 9 1" gives pages 1, 4 and 9.
    const QByteArray index = "var dictwords = [\r\n\"abrir 3 1 7 2 \",\r\n\"cobro 1 1 4 3 9 1 \",\r\n\"mesa 2 1 \",\r\n];\r\n";
    // The index refers to these rows by position, counted from zero: page 1 is idh_01700 and page
    // 4 is idh_04200. Reordering the rows changes what the index finds.
    const QByteArray info =
        "var pagedata = [ [\"./idh_00000.htm\",\"Contenido\",\"c\"],\r\n[\"./idh_01700.htm\",\"Medios de cobro\",\"Formas\"],\r\n"
        "[\"./idh_07200.htm\",\"TPV\",\"Mesas\"],\r\n[\"./idh_04600.htm\",\"Varios\",\"Recibos\"],\r\n"
        "[\"./idh_04200.htm\",\"Cobro de documentos\",\"Ventas\"],\r\n];\r\n";
    const struct {
        const char* Paraula;
        QStringList Pagines;
    } casos[] = {{"cobro", {"1", "4", "9"}}, {"COBRO", {"1", "4", "9"}}, {"abrir", {"3", "7"}},
                 {"inexistente", {}}, {"abrir cobro", {}}, {"", {}}};
    // The result is true just when pages were found. Case is ignored, and two words together are
    // looked up as one entry, so "abrir cobro" finds nothing although each word is there.
    for (const auto& c : casos) {
        QStringList r;
        EXPECT_EQ(BuscaParaulaIndex(index, QString::fromUtf8(c.Paraula), r), !c.Pagines.isEmpty()) << c.Paraula;
        EXPECT_EQ(r, c.Pagines) << c.Paraula;
    }
    // Titles that hold the word first, the last one found at the very top; page 9 is past the end.
    const QString html = PaginaResultatsCerca(info, QStringLiteral("COBRO"), {"1", "3", "4", "9"});
    // Pages 1 and 4 have the word in their titles and page 3 does not, so the expected order is 4,
    // 1, 3.
    const qsizetype documents = html.indexOf(QLatin1String("idh_04200.htm"));
    const qsizetype medis = html.indexOf(QLatin1String("idh_01700.htm"));
    const qsizetype varis = html.indexOf(QLatin1String("idh_04600.htm"));
    // indexOf gives -1 for text that is not there, and -1 would pass the comparison below; this
    // check rules that out.
    ASSERT_GE(documents, 0);
    EXPECT_LT(documents, medis);
    EXPECT_LT(medis, varis);
    EXPECT_TRUE(html.startsWith(QLatin1String("<html><head></head><body><br></br><B><a href=\"idh_04200.htm\">Cobro de documentos</a></B><BR></BR>Ventas<BR></BR><BR></BR>")));
    EXPECT_EQ(PaginaResultatsCerca(info, QStringLiteral("X"), {}), QStringLiteral("<html><head></head><body></body></html>"));
    EXPECT_EQ(PaginaResultatsCerca(QByteArray(), QStringLiteral("X"), {"1"}), QStringLiteral("<html><head></head><body></body></html>"));
}

TEST(CercaAjuda, IndentationBands)
{
    // The values sit on the edges of the bands: 10 to 16 is level 1, 23 to 29 level 2, 35 to 41
    // level 3, 48 to 54 level 4 and 61 to 67 level 5. A value just outside, such as 9, 17 or 68,
    // gives 0 and not the nearest level.
    const struct {
        int Valor, Nivell;
    } casos[] = {{9, 0}, {10, 1}, {16, 1}, {17, 0}, {23, 2}, {29, 2}, {35, 3}, {41, 3}, {48, 4}, {54, 4}, {61, 5}, {67, 5}, {68, 0}};
    for (const auto& c : casos)
        EXPECT_EQ(NivellIndentacio(QString::number(c.Valor)), c.Nivell) << c.Valor;
}

namespace {

QByteArray contingutProva()
{
    QStringList l = {"<html><body>", "<!--ZOOMRESTART-->"};
    const char* parts[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    int pagina = 100;
    for (const char* p : parts) {
        l << QStringLiteral("<p class=\"p_PARTE\">%1. Parte</p>").arg(QLatin1String(p));
        // Each part: an entry with a page and two sub-entries, then a heading without a page and one entry.
        l << QStringLiteral("<p style=\"margin: 0px 0px 0px 13px;\"><span style=\"x\"><a href=\"idh_%1.htm\">A</a></span></p>").arg(pagina, 5, 10, QLatin1Char('0'));
        // The left margin makes this a sub-entry: 26px falls in the band of level 2, under the
        // 13px entry of level 1 above it.
        l << QStringLiteral("<p style=\"margin: 0px 0px 0px 26px;\"><span style=\"x\"><a href=\"idh_%1.htm\">B</a></span></p>").arg(pagina + 1, 5, 10, QLatin1Char('0'));
        l << QStringLiteral("<p style=\"margin: 0px 0px 0px 26px;\"><span style=\"x\"><a href=\"idh_%1.htm\">C</a></span></p>").arg(pagina + 2, 5, 10, QLatin1Char('0'));
        // This heading has no link but still takes a number at its level, which is why page D of
        // part X gets the key s11.2.1.
        l << QStringLiteral("<p class=\"p_CAPITOL\">Sin página</p>");
        l << QStringLiteral("<p style=\"margin: 0px 0px 0px 26px;\"><span style=\"x\"><a href=\"idh_%1.htm\">D</a></span></p>").arg(pagina + 3, 5, 10, QLatin1Char('0'));
        pagina += 100;
    }
    // The entry after the stop mark looks like any other, so it proves that reading ends at the
    // mark and not at the last paragraph.
    l << "<!--ZOOMSTOP-->" << "<p style=\"margin: 0px 0px 0px 13px;\"><span style=\"x\"><a href=\"idh_09999.htm\">fuera</a></span></p>" << "</body></html>";
    return l.join(QStringLiteral("\r\n")).toLatin1();
}

}  // namespace

TEST(CapitolAjuda, ChapterKeysAcrossTenParts)
{
    const QByteArray contingut = contingutProva();
    QString clau;
    const QStringList llista = LlistaCapitols(contingut, QStringLiteral("00102"), clau);
    EXPECT_EQ(clau, QStringLiteral("s2.1.2"));
    EXPECT_EQ(llista.first(), QStringLiteral("s2.1-00100"));
    EXPECT_TRUE(llista.contains(QStringLiteral("s11.2.1-01003")));
    EXPECT_FALSE(llista.join(u' ').contains(QLatin1String("09999")));
    const struct {
        const char* Pagina;
        QStringList Capitol;
    } casos[] = {
        // A topic whose parent has a page: the parent with all its sub-entries.
        {"00101", {"00100", "00101", "00102"}},
        {"00100", {"00100", "00101", "00102"}},
        // The parent heading has no page: the topic alone.
        {"00103", {"00103"}},
        // Part X never gathers pages of another part.
        {"01001", {"01000", "01001", "01002"}},
        {"09999", {}},
        {"00555", {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PaginesCapitol(contingut, QString::fromLatin1(c.Pagina)), c.Capitol) << c.Pagina;
}

TEST(CapitolAjuda, ChaptersOfTheProgramsOwnContents)
{
    // Points the program at a freshly installed help file and closes the help store again at the
    // end of the test, so it has to be declared before the first read.
    ArrelAmbAjuda arrel;
    ASSERT_TRUE(arrel.Valid);
    QByteArray contingut;
    ASSERT_TRUE(LlegeixEntradaAjuda(DonaPaginaIDH(0), contingut));
    // These page numbers come from the real contents of the help file, so an edit of its chapters
    // can change the expected lists.
    EXPECT_EQ(PaginesCapitol(contingut, QStringLiteral("01600")), QStringList({"01500", "01600"}));
    EXPECT_EQ(PaginesCapitol(contingut, QStringLiteral("23321")), QStringList({"23320", "23321", "23322"}));
    EXPECT_EQ(PaginesCapitol(contingut, QStringLiteral("07500")), QStringList({"07500"}));
}

TEST(TextHint, PlainRichAndHelpHints)
{
    int amplada = 0;
    // Text without a carriage return is a single h3 line. With one, the part before it becomes the
    // h1 title and the rest the body, as the next case shows.
    const QString una = PreparaHtmlHint(QStringLiteral("Graba"), &amplada);
    EXPECT_TRUE(una.endsWith(QLatin1String("<body><h3>Graba</h3>")));
    EXPECT_GT(amplada, 0);
    const QString dues = PreparaHtmlHint(QStringLiteral("<B>Títol</B>\rtext"));
    EXPECT_TRUE(dues.contains(QStringLiteral("<h1><B>Títol</B></h1><p>text<BR></FONT>")));
    // The +h= line is an instruction, not text: it adds the F1 footer and must not show up itself.
    const QString peu = PreparaHtmlHint(QStringLiteral("Títol\rtext\r+h=1500"));
    EXPECT_TRUE(peu.contains(QStringLiteral("ICONOAYUDA.BMP\"> Pulse [F1] para obtener más ayuda</h2></html>")));
    EXPECT_FALSE(peu.contains(QLatin1String("+h=")));
    // Everything but the simple tags shows as typed.
    const QString nom = PreparaHtmlHint(QStringLiteral("Bar <Pepe> & Cía <b>x</b>"));
    EXPECT_TRUE(nom.contains(QStringLiteral("<h3>Bar &lt;Pepe&gt; &amp; Cía <b>x</b></h3>")));
    // A leading +* marks finished HTML, returned without the mark and with nothing added. A
    // leading ++ marks a piece of a help page, which gets the tighter margins checked below.
    EXPECT_EQ(PreparaHtmlHint(QStringLiteral("+*<b>ya</b>")), QStringLiteral("<b>ya</b>"));
    const QString ajuda = PreparaHtmlHint(QStringLiteral("++<html><p class=\"p_SUB-TEMA\">x</p>"));
    EXPECT_TRUE(ajuda.contains(QLatin1String("<p class=\"p_SUB-TEMA\" style=\"margin-top: 2px;\">x</p>")));
    EXPECT_TRUE(ajuda.contains(QLatin1String("<body style=\"margin-top: 3px; margin-bottom: -3px;\">")));
    // Tags go in either case and breaks leave no space behind, so words on two lines are joined.
    EXPECT_EQ(TreuEtiquetesHint(QStringLiteral("<B>a</B><br/>b<BR />c<i>d</i>")), QStringLiteral("abcd"));
}

TEST(TextHint, HelpHintSectionOfAPage)
{
    const QByteArray pagina = "<html><body><p class=\"p_SUB-TEMA\"><a name=\"idh_01500\"></a><span>Art</span></p>\r\n"
                              "<p>Resumen.   </p>\r\n<a name=\"detalle\"></a><p>Mas</p></body></html>";
    // The section starts at the paragraph holding the anchor of the topic and stops before the
    // next named anchor, here "detalle". The anchor itself and the blanks at the end of a
    // paragraph are dropped, and the ++ in front is the mark PreparaHtmlHint looks for.
    const QString s = SeccioHelpHint(pagina, 1500);
    EXPECT_EQ(s, QStringLiteral("++<html><p class=\"p_SUB-TEMA\"><span>Art</span></p>\r\n<p>Resumen.</p>\r\n"));
    EXPECT_TRUE(SeccioHelpHint(pagina, 1600).isEmpty());
    ArrelAmbAjuda arrel;
    ASSERT_TRUE(arrel.Valid);
    const QString real = DonaHtmlHelpHint(23321);
    EXPECT_TRUE(real.startsWith(QLatin1String("++<html><p class=\"p_SUB-TEMA\">")));
    EXPECT_TRUE(real.contains(QStringLiteral("Nuevo valor del cambio global")));
    EXPECT_FALSE(real.contains(QLatin1String("Vea también")));
}
