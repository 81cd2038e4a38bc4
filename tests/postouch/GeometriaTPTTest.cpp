// Button grids of the touch window: keypad, navigation, processes, paint-box panels, paging,
// captions and greying.
#include "VQ.Operacions.TPT.Geometria.h"

#include <QColor>
#include <gtest/gtest.h>

// Checks the pure geometry and text rules behind the touch window's buttons with plain numbers,
// without opening a window or a database. Grid functions take a count or forced columns plus a
// width and height, and answer cells in row order that start 4 pixels in from the edge. Paging
// works on string lists closed by a marker at both ends, and caption fitting receives its text
// measures as functions, so the expected results don't depend on installed fonts. No state passes
// from one test to another.
TEST(GeometriaTPT, KeypadColumnsFromTheRatio)
{
    struct tCas {
        // A forcades of 0 lets the ratio choose the columns; another value forces them, up to the
        // 12 keys, which is why 20 comes back as 12.
        int forcades, w, h, columnes, files;
    };
    // For 300 x 300 the ratio is 1: 3 columns by 4 rows (0.75) is nearer than 4 by 3 (1.33). Five
    // forced columns need 3 rows for 12 keys, the last one not full.
    const tCas casos[] = {
        {0, 400, 200, 4, 3},  // ratio 2 is nearest 4/3
        {0, 1200, 100, 12, 1},
        {0, 300, 300, 3, 4},
        {5, 300, 300, 5, 3},
        {0, 100, 1200, 1, 12},
        {20, 100, 100, 12, 1},
    };
    for (const tCas& c : casos) {
        const int col = ColumnesTecladoNumeric(c.forcades, c.w, c.h);
        EXPECT_EQ(col, c.columnes) << c.w << "x" << c.h;
        const QList<QRect> rs = RectanglesTecladoNumeric(c.forcades, c.w, c.h);
        int maxFila = 0;
        // The row is recovered from the pixels: take off the 4 pixel margin and divide by the key
        // height. At 400 x 200 keys are (200 - 8) div 3 = 64 high, so a top of 132 is row 2 and
        // the count is 3. The max with 1 avoids a division by zero when the keys have no height.
        for (const QRect& r : rs)
            maxFila = std::max(maxFila, (r.top() - 4) / std::max(1, rs[0].height()));
        EXPECT_EQ(maxFila + 1, c.files) << c.w << "x" << c.h;
    }
    // The order depends on the columns so that digits stay in their usual block: four columns read
    // 789- / 456, / 1230, three read 789 / 456 / 123 / ,0- and six run upwards from 1.
    EXPECT_EQ(OrdreTecladoNumeric(4).join(""), "789-456,1230");
    EXPECT_EQ(OrdreTecladoNumeric(3).join(""), "789456123,0-");
    EXPECT_EQ(OrdreTecladoNumeric(6).join(""), "123456789,0-");
    // Key size and place: (width - 8) div columns, from 4, 4.
    const QList<QRect> rs = RectanglesTecladoNumeric(4, 408, 308);
    // Key 5 of a four-column pad is row 1, column 1 (5 = 1 x 4 + 1), hence one 100 pixel step from
    // the margin both ways.
    EXPECT_EQ(rs[5], QRect(4 + 100, 4 + 100, 100, 100));
}

TEST(GeometriaTPT, NavigationButtonCells)
{
    // c = 4: OK two rows high in column 3; c = 8: OK two columns wide.
    EXPECT_EQ(ColumnesBotonsNavegacio(0, 408, 208), 4);
    const QList<QRect> r4 = RectanglesBotonsNavegacio(4, 408, 208);
    // The cells are 400 div 4 = 100 wide and 200 div 2 = 100 high; OK starts at 4 + 3 x 100 and
    // covers both rows.
    EXPECT_EQ(r4[bnOK], QRect(4 + 300, 4, 100, 200));
    EXPECT_EQ(r4[bnSIG], QRect(4, 104, 100, 100));
    const QList<QRect> r8 = RectanglesBotonsNavegacio(6, 808, 58);
    EXPECT_EQ(r8[bnOK].width(), 2 * r8[bnANT].width());
    EXPECT_EQ(ColumnesBotonsNavegacio(0, 1000, 100), 8);
    EXPECT_EQ(ColumnesBotonsNavegacio(0, 100, 1000), 1);
    EXPECT_EQ(ColumnesBotonsNavegacio(0, 300, 200), 3);
    const QList<QRect> r1 = RectanglesBotonsNavegacio(1, 58, 808);
    // In a single column OK can't grow sideways, so it takes its double size in height.
    EXPECT_EQ(r1[bnOK].height(), 2 * r1[bnANT].height());
    EXPECT_EQ(r1[bnANT].left(), 4);
}

TEST(GeometriaTPT, ProcessButtonsAndExtraLetters)
{
    // The arguments are the number of buttons, the forced columns (0 for none), the width and the
    // height.
    const QList<QRect> una = RectanglesBotonsProcessos(6, 0, 608, 58);  // wide: one row of six
    EXPECT_EQ(una.size(), 6);
    EXPECT_EQ(una[5].top(), 4);
    const QList<QRect> dues = RectanglesBotonsProcessos(4, 0, 208, 208);  // ratio 1: two columns
    // With two columns, button 2 opens the second row, at the left margin.
    EXPECT_EQ(dues[2], QRect(4, 4 + 100, 100, 100));
    EXPECT_EQ(DonaTextBotoExtra("E", 1), 55410);
    EXPECT_EQ(DonaTextBotoExtra("A", 1), 55406);
    EXPECT_EQ(DonaTextBotoExtra("K", 1), 55439);
    EXPECT_EQ(DonaTextBotoExtra("K", 2), 55320);
    // A letter or a number outside the known ones answers -1, so callers must test for it before
    // using the result.
    EXPECT_EQ(DonaTextBotoExtra("L", 1), -1);
    EXPECT_EQ(DonaTextBotoExtra("A", 3), -1);
}

TEST(GeometriaTPT, PaintBoxGridWidthsAndButtonSize)
{
    tTPTDatosPanel d;
    int f = 0, c = 0;
    DonaFilesColumnesReals(130, 300, 10, d, f, c);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(f, 300 / 70);
    // The same d is changed step by step from here on, so the order of these calls matters: first
    // the flag alone, then the flag with its own rows and columns, which replace the calculated
    // ones.
    d.fUsarConfig2FilasColumnas = true;  // no second values: columns halved
    DonaFilesColumnesReals(130, 300, 10, d, f, c);
    EXPECT_EQ(c, 1);
    d.Filas2 = 2;
    d.Columnas2 = 5;
    DonaFilesColumnesReals(130, 300, 10, d, f, c);
    EXPECT_EQ(f, 2);
    EXPECT_EQ(c, 5);
    // The last part takes what the division leaves over, so the parts add up to exactly 100 and no
    // strip stays uncovered.
    EXPECT_EQ(RepartMides(100, 3), (QList<int>{33, 33, 34}));
    tTPTDatosPanel petit;
    EXPECT_EQ(DonaMidaBoto(2, 10, 15, petit), QSize(34, 34));
    EXPECT_EQ(DonaMidaBoto(20, 10, 15, petit), QSize(18, 34));
    tTPTDatosPanel g;
    g.Filas = 2;
    g.Columnas = 3;
    // Cells are 100 x 100 here: x 250 is column 2 and y 150 is row 1, so the index is 1 x 3 + 2 =
    // 5.
    EXPECT_EQ(IndexCellaTocada(300, 200, 0, g, 250, 150), 5);
    EXPECT_EQ(IndexCellaTocada(300, 200, 0, g, 10, 10), 0);
    // A touch beyond the panel counts as the last cell rather than giving an index out of range.
    EXPECT_EQ(IndexCellaTocada(300, 200, 0, g, 999, 999), 5);
}

TEST(GeometriaTPT, PagingOfAGroup)
{
    const QString m = kMarcaTPT;
    // Seven articles in a 2 x 3 grid.
    QStringList set{m, "a1", "a2", "a3", "a4", "a5", "a6", "a7", m};
    // The second argument is the position of the page's first entry in the list, 1 being the one
    // after the opening marker; the third is the number of cells. Seven entries don't fit in six
    // cells, so the last cell becomes the arrow and five entries show.
    QList<tCellaTPT> p1 = CellesPagina(set, 1, 6);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(p1[k].Tipus, tCellaTPT::Entrada);
        EXPECT_EQ(p1[k].Index, k + 1);
    }
    EXPECT_EQ(p1[5].Tipus, tCellaTPT::PaginaSeguent);
    const int seguent = PrimerPaginaSeguent(set, 1, 6);
    EXPECT_EQ(seguent, 6);
    QList<tCellaTPT> p2 = CellesPagina(set, seguent, 6);
    // A later page gives up its first cell to the back arrow, which moves its entries one cell
    // along.
    EXPECT_EQ(p2[0].Tipus, tCellaTPT::PaginaAnterior);
    EXPECT_EQ(p2[1].Index, 6);
    EXPECT_EQ(p2[2].Index, 7);
    for (int k = 3; k < 6; ++k)
        EXPECT_EQ(p2[k].Tipus, tCellaTPT::Buida);
    EXPECT_EQ(PrimerPaginaAnterior(set, seguent, 6), 1);
    // Exactly six: all six and no arrow.
    QStringList sis{m, "a1", "a2", "a3", "a4", "a5", "a6", m};
    // The arrow depends on entries being left over, not on the page being full: after a6 comes the
    // closing marker.
    EXPECT_FALSE(HiHaPaginaSeguent(sis, 1, 6));
    EXPECT_EQ(CellesPagina(sis, 1, 6)[5].Index, 6);
    // A long group pages forward and back through the same first entries.
    QStringList llarg{m};
    for (int k = 1; k <= 20; ++k)
        llarg << QString("x%1").arg(k);
    llarg << m;
    QList<int> primers{1};
    // The first page holds five entries; a middle page spends two cells on arrows and holds four.
    // With 20 entries the pages start at 1, 6, 10, 14 and 18.
    while (HiHaPaginaSeguent(llarg, primers.last(), 6))
        primers << PrimerPaginaSeguent(llarg, primers.last(), 6);
    for (int k = int(primers.size()) - 1; k > 0; --k)
        EXPECT_EQ(PrimerPaginaAnterior(llarg, primers[k], 6), primers[k - 1]);
    // Every entry is shown on exactly one page.
    QList<int> vistos;
    for (int p : primers)
        for (const tCellaTPT& c : CellesPagina(llarg, p, 6))
            if (c.Tipus == tCellaTPT::Entrada)
                vistos << c.Index;
    // 5 + 4 + 4 + 4 + 3 entries; arrows and blank cells are not counted.
    EXPECT_EQ(vistos.size(), 20);
}

TEST(GeometriaTPT, CaptionWrapping)
{
    const auto ample = [](const QString& s) { return int(s.size()) * 10; };  // 10 pixels a character
    // "CAFE CON" needs 80 pixels: too wide for 75, but it fits the 95 of the next case.
    EXPECT_EQ(PartirTextEnLinies("CAFE CON LECHE", 75, ample), (QStringList{"CAFE", "CON", "LECHE"}));
    EXPECT_EQ(PartirTextEnLinies("CAFE CON LECHE", 95, ample), (QStringList{"CAFE CON", "LECHE"}));
    EXPECT_EQ(PartirTextEnLinies("ENTRECOTDETERNERA", 50, ample), (QStringList{"ENTRE", "COTDE", "TERNE", "RA"}));
    // Blank text gives no lines at all, not one empty line.
    EXPECT_EQ(PartirTextEnLinies("   ", 50, ample), QStringList{});
    EXPECT_EQ(PartirTextEnLinies("VINO", 500, ample), QStringList{"VINO"});
    // Between words whenever every word fits; a line exactly as wide as the limit fits.
    struct tCas {
        const char* text;
        int limit;
        QStringList linies;
        // Whether a word had to be cut. "MINERALIZADA" is 120 wide: whole at a limit of 120, cut
        // after 11 letters at 110.
        bool tallada;
    };
    const tCas casos[] = {
        {"CAFE CON", 80, {"CAFE CON"}, false},
        {"BEBIDAS", 70, {"BEBIDAS"}, false},
        {"BEBIDAS", 60, {"BEBIDA", "S"}, true},
        {"AGUA MINERALIZADA", 120, {"AGUA", "MINERALIZADA"}, false},
        {"AGUA MINERALIZADA", 110, {"AGUA", "MINERALIZAD", "A"}, true},
        {"VINO  TINTO", 50, {"VINO", "TINTO"}, false},
        {"VINO TINTO DE LA CASA", 100, {"VINO TINTO", "DE LA CASA"}, false},
        {"VINO TINTO DE LA CASA", 90, {"VINO", "TINTO DE", "LA CASA"}, false},
    };
    for (const tCas& c : casos) {
        bool tallada = false;
        EXPECT_EQ(PartirTextEnLinies(c.text, c.limit, ample, &tallada), c.linies) << c.text << " " << c.limit;
        EXPECT_EQ(tallada, c.tallada) << c.text << " " << c.limit;
    }
}

TEST(GeometriaTPT, CaptionShrinksBeforeAWordIsCut)
{
    // Characters 10 pixels wide at size 10, one less per size below; lines 10 high.
    const auto ample = [](int mida, const QString& s) { return int(s.size()) * mida; };
    // With a fixed line height, a box 20 high takes two lines at any size, so only the widths
    // change as the text shrinks.
    const auto alt = [](int) { return 10; };
    EXPECT_EQ(MidaMinimaTextTPT(11), 7);
    EXPECT_EQ(MidaMinimaTextTPT(22), 14);
    // A size that is already small is neither reduced nor raised.
    EXPECT_EQ(MidaMinimaTextTPT(6), 6);
    // Fits at the full size.
    tTextAjustatTPT r = AjustaTextBotoTPT("VINO TINTO", 50, 20, 10, ample, alt);
    EXPECT_EQ(r.Mida, 10);
    EXPECT_EQ(r.Linies, (QStringList{"VINO", "TINTO"}));
    // "BEBIDAS" (7 characters) in 53 pixels: size 7 keeps it whole.
    r = AjustaTextBotoTPT("BEBIDAS", 53, 20, 10, ample, alt);
    // At size 8 the word is 56 wide and still too long for 53; at 7 it is 49.
    EXPECT_EQ(r.Mida, 7);
    EXPECT_EQ(r.Linies, QStringList{"BEBIDAS"});
    EXPECT_FALSE(r.ParaulaTallada);
    // Three lines in a box two high: smaller until they make two.
    r = AjustaTextBotoTPT("VINO TINTO CASA", 90, 20, 10, ample, alt);
    // At size 10 "VINO TINTO" is 100 wide, over the 90 allowed, which makes three lines; at 9 it
    // is exactly 90 and fits.
    EXPECT_EQ(r.Mida, 9);
    EXPECT_EQ(r.Linies, (QStringList{"VINO TINTO", "CASA"}));
    // Too long at any size: cut at the smallest.
    r = AjustaTextBotoTPT("ENTRECOTDETERNERA", 53, 100, 10, ample, alt);
    EXPECT_TRUE(r.ParaulaTallada);
    // Even at 7 the 17 letters need 119 pixels, so the word is cut into pieces of 53 div 7 = 7
    // letters.
    EXPECT_EQ(r.Mida, 7);
    EXPECT_EQ(r.Linies, (QStringList{"ENTRECO", "TDETERN", "ERA"}));
}

TEST(GeometriaTPT, GreyWeightsRedGreenBlue)
{
    // One pixel of each pure colour, so that each result shows a single weight.
    QImage img(3, 1, QImage::Format_RGB32);
    img.setPixelColor(0, 0, QColor(255, 0, 0));
    img.setPixelColor(1, 0, QColor(0, 255, 0));
    img.setPixelColor(2, 0, QColor(0, 0, 255));
    const QImage g = ConverteixAGrisosTPT(img);
    EXPECT_EQ(g.pixelColor(0, 0), QColor(76, 76, 76));    // 0.30 x 255 = 76.5 -> 76 (half to even)
    EXPECT_EQ(g.pixelColor(1, 0), QColor(150, 150, 150));  // 0.59 x 255 = 150.45
    EXPECT_EQ(g.pixelColor(2, 0), QColor(28, 28, 28));     // 0.11 x 255 = 28.05
}

TEST(GeometriaTPT, ColourReferences)
{
    QColor f, t;
    bool vf = false, vt = false;
    ColorsReferencia("$000000FF$00FFFFFF", f, vf, t, vt);
    EXPECT_TRUE(vf && vt);
    // The lowest byte is red: $000000FF is red, not blue.
    EXPECT_EQ(f, QColor(255, 0, 0));
    EXPECT_EQ(t, QColor(255, 255, 255));
    ColorsReferencia("$ZZ$00FFFFFF", f, vf, t, vt);
    // vf was true after the call above, so a half that can't be read has to clear its flag; the
    // colour counts only when its flag is set.
    EXPECT_FALSE(vf);
    ColorsReferencia("$00FF0000$QQ", f, vf, t, vt);
    EXPECT_TRUE(vf);
    EXPECT_FALSE(vt);
    EXPECT_EQ(TextDeColor(QColor(5, 122, 5)), "$00057A05");
}

TEST(GeometriaTPT, DetailColumnsAndStateColours)
{
    // The argument moves columns about: DTO goes from 6 to 2 and Quantitat from 2 to 3. Code must
    // take positions from this structure rather than keep fixed numbers.
    const tColumnesTPT amb = ColumnesTPT(true), sense = ColumnesTPT(false);
    EXPECT_EQ(amb.DTO, 2);
    EXPECT_EQ(amb.Quantitat, 3);
    EXPECT_EQ(sense.DTO, 6);
    EXPECT_EQ(sense.Quantitat, 2);
    EXPECT_EQ(sense.Ultim, 13);
    EXPECT_EQ(ColorEstatTPT(etOcupat, false).Color, QColor(128, 0, 128));
    EXPECT_EQ(ColorEstatTPT(etLliure, false).Text, 51030);
    // For a free table the second argument changes both the colour and the text.
    EXPECT_EQ(ColorEstatTPT(etLliure, true).Color, QColor(Qt::black));
    EXPECT_EQ(ColorEstatTPT(etLliure, true).Text, 55503);
}
