/*
 * Checks the preview's arithmetic and text building against fixed inputs and worked results, with
 * no window shown: zoom and page placement, thumbnail scrolling, question markers, the HTML of
 * record hints and which attachments may be opened. The tests share no state, so they can run in
 * any order. Only the attachment test touches the disk, in a temporary folder that goes when the
 * test ends.
 */
#include "Llistats.Motor.Document.h"
#include "Llistats.Preview.Calculs.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(PreviewCalculs, ZoomStepsFitsAndImagePlace) {
    struct Pas {
        double abans;
        bool gran;
        double despres;
    };
    // The range closes at both ends: 200 stays 200 on a step up and 10 stays 10 on a step down,
    // while 15 stops at 10 instead of passing it.
    for (const Pas& p : {Pas{195, true, 200}, Pas{200, true, 200}, Pas{15, false, 10}, Pas{10, false, 10}, Pas{100, false, 90}})
        EXPECT_EQ(ZoomPas(p.abans, p.gran), p.despres) << p.abans;
    const QSize a4(794, 1123);
    // Whole page in a 804 x 604 box: the height decides; page width takes the width less the scroll bar.
    EXPECT_NEAR(ZoomAjustat(taz_Plana, 100, QSize(804, 604), a4, 17), 600 * 100.0 / 1123, 1e-9);
    EXPECT_NEAR(ZoomAjustat(taz_Horitzontal, 100, QSize(804, 604), a4, 17), (800 - 17) * 100.0 / 794, 1e-9);
    EXPECT_EQ(ZoomAjustat(taz_Cap, 130, QSize(804, 604), a4, 17), 130);
    // Half of 1123 is 561.5 and the half pixel is dropped, not rounded up.
    EXPECT_EQ(MidaImatge(a4, 50), QSize(397, 561));
    struct Lloc {
        QSize caixa, imatge;
        QPoint offset;
    };
    // The image is centred on each axis by itself: (1000 - 794) / 2 = 103 across, and 0 down
    // because 1123 is taller than the box. A margin of 18 is kept, but the last case, with 17 on
    // both axes, is placed at 0.
    for (const Lloc& l : {Lloc{{1000, 800}, {794, 1123}, {103, 0}}, Lloc{{830, 800}, {794, 700}, {18, 50}},
                          Lloc{{828, 800}, {794, 766}, {0, 0}}})
        EXPECT_EQ(OffsetImatge(l.caixa, l.imatge), l.offset);
    EXPECT_EQ(RangPaginaPreview(12), QStringLiteral("12-12-"));
    // At 96 pixels per inch, 21 cm is 793.7 and 29.7 cm is 1122.5; both round up here, which gives
    // the A4 size used above.
    EXPECT_EQ(CmAPixels(21, 29.7), QSize(794, 1123));
}

TEST(PreviewCalculs, ThumbnailScrollBringsThePageIntoView) {
    // Thumbnails 131 high in a 600-pixel column: three fit.
    EXPECT_EQ(ThumbsQueHiQueben(600, 131), 3);
    struct Cas {
        int posicio, plana, nova;
    };
    // The expected positions count 1000 for each thumbnail. Page 5 from position 0 scrolls just
    // enough to be the last of three (3, 4, 5), so 2000; page 3 from 5000 becomes the first, also
    // 2000. Page 4 is already in view at 2500, so the position does not move.
    for (const Cas& c : {Cas{0, 2, 0}, Cas{0, 5, 2000}, Cas{5000, 3, 2000}, Cas{2500, 4, 2500}, Cas{0, 1, 0}})
        EXPECT_EQ(PosicioThumbsPerPlana(c.posicio, c.plana, 600, 131), c.nova) << c.posicio << " " << c.plana;
}

TEST(PreviewCalculs, QuestionMarkers) {
    tLLDocument doc;
    // Part 0 is a plain report and part 1 a rich-text merge with a single page, index 0; the
    // markers below are valid or not against exactly these parts.
    doc.Crea<tLLInforme>();
    doc.Crea<tLLFusionRTF>()->Crea<tLLRTF>();
    struct Cas {
        const char* text;
        bool bo;
        int pregunta, part, rtf;
        bool global;
    };
    const Cas casos[] = {
        {"3#0", true, 3, 0, -1, false},
        {"0#1#0#G", true, 0, 1, 0, true},
        {"2#1#0#I", true, 2, 1, 0, false},
        {"2#1#5", false, -1, -1, -1, false},  // no such rich-text page
        {"1#-1", false, -1, -1, -1, false},   // a negative part is ordinary text
        {"1#7", false, -1, -1, -1, false},    // no such part
        {"x#0", false, -1, -1, -1, false},
    };
    for (const Cas& c : casos) {
        // A rejected marker must leave -1 in all three numbers, even when its first numbers were
        // readable, as in "2#1#5".
        tZ72MarcaPregunta m;
        EXPECT_EQ(LlegeixMarcaPregunta(QString::fromLatin1(c.text), doc, m), c.bo) << c.text;
        EXPECT_EQ(m.Pregunta, c.pregunta) << c.text;
        EXPECT_EQ(m.Part, c.part) << c.text;
        EXPECT_EQ(m.PaginaRTF, c.rtf) << c.text;
        EXPECT_EQ(m.Global, c.global) << c.text;
    }
}

TEST(PreviewCalculs, HintHtmlEscapesTitlesValuesAndTheProvidersTitle) {
    tZ72DadesHintPreview d;
    d.Titol = QStringLiteral("Cliente \"A\" & <B>");
    d.Titols = {QStringLiteral("Nombre"), QStringLiteral("Notas <1>")};
    d.Valors = {QStringLiteral("Pérez & Hijos"), QString()};
    // The measuring function stands in for font metrics, so widths depend only on the length of
    // the escaped text and the test needs no real font.
    const QString h = ConstrueixHintHTML(d, [](const QString& t, bool negreta) { return int(t.size()) * (negreta ? 7 : 6); });
    // Widest title "Notas &lt;1&gt;" (15 × 7 = 105) and value "Pérez &amp; Hijos" (17 × 6 = 102).
    EXPECT_TRUE(h.contains(QStringLiteral("margin-left:120px;"))) << h.toStdString();
    // 120 for the titles' column, 102 for the widest value and 20 more make 242.
    EXPECT_TRUE(h.contains(QStringLiteral("width=\"242\"")));
    // An empty value is written as a non-breaking space, so its row keeps its place beside the
    // title.
    EXPECT_TRUE(h.contains(QStringLiteral("<p class=\"titulo\" >Notas &lt;1&gt;</p><p class=\"descripcion\">&nbsp;</p></td></table><HR>")));
    EXPECT_TRUE(h.contains(QStringLiteral("Pérez &amp; Hijos")));
    EXPECT_TRUE(h.contains(QStringLiteral("margin-left:8px\">Cliente &quot;A&quot; &amp; &lt;B&gt;<br></p><br></body></html>")));
    EXPECT_FALSE(h.contains(QStringLiteral("<B>")));
    // Character 2 splits a heading into its text and an icon number; the number names the image
    // and neither it nor the separator is shown as text.
    d.Titol = QStringLiteral("Artículo") + QChar(2) + QStringLiteral("21014");
    const QString conIcona = ConstrueixHintHTML(d, [](const QString&, bool) { return 10; });
    EXPECT_TRUE(conIcona.contains(QStringLiteral("src=\"IMGLST:21014.BMP\">&nbsp;&nbsp;Artículo</p>"))) << conIcona.toStdString();
}

TEST(PreviewCalculs, OnlyDocumentsAndPicturesOpen) {
    struct Cas {
        const char* nom;
        bool obre;
    };
    const Cas casos[] = {{"factura.pdf", true}, {"foto.JPG", true},      {"nota.txt", true},   {"hoja.xlsx", true},
                         {"carta.odt", true},   {"programa.exe", false}, {"script.sh", false}, {"macro.py", false},
                         {"web.html", false},   {"lanzador.desktop", false}, {"sin_extension", false}, {"app.jar", false}};
    for (const Cas& c : casos) EXPECT_EQ(AdjuntEsObrible(QString::fromLatin1(c.nom)), c.obre) << c.nom;
    // The bytes must be of the type the name says, or of its family.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The lengths are given because these bytes contain zeros, where a plain C string would end.
    // The ELF literal is split after \x7f because E is a hexadecimal digit and would be read as
    // part of the escape.
    const QByteArray pdf("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"), png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
        elf("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0", 16), sh("#!/bin/sh\nrm -rf ~\n"), text("uno;dos\n3;4\n");
    struct CasContingut {
        const char* nom;
        QByteArray contingut;
        bool obre;
    };
    const CasContingut continguts[] = {{"factura.pdf", pdf, true},  {"foto.png", png, true},   {"hoja.csv", text, true},
                                       {"nota.txt", text, true},    {"factura.pdf", elf, false}, {"foto.png", sh, false},
                                       {"nota.txt", sh, false},     {"factura.pdf", text, false}, {"programa.exe", pdf, false}};
    int k = 0;
    for (const CasContingut& c : continguts) {
        // The file on disk has no extension, so its type can come only from its bytes; the
        // attachment's name is passed separately.
        const QString fitxer = dir.filePath(QStringLiteral("adjunt%1").arg(++k));
        QFile f(fitxer);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.contingut);
        // Closing flushes the buffered bytes, which must be on disk before the check reads them.
        f.close();
        EXPECT_EQ(ContingutAdjuntEsObrible(QString::fromLatin1(c.nom), fitxer), c.obre) << c.nom << " " << k;
    }
    // The name is taken from either language's wrapper, with spaces around it trimmed, the inner
    // one kept and the closing parenthesis optional.
    EXPECT_EQ(NomFitxerAdjunt(QStringLiteral("(Fichero adjunto :factura 12.pdf)")), QStringLiteral("factura 12.pdf"));
    EXPECT_EQ(NomFitxerAdjunt(QStringLiteral("(Fitxer adjunt : foto.jpg")), QStringLiteral("foto.jpg"));
}
