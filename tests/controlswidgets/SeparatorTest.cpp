/*
 * Paints a separator band off screen and compares single pixels, so the checks cover the drawing
 * as well as the stored settings. Each test sizes and colours the band, edits its string lists in
 * place through Separadors() or Separadors3D(), and then grabs an image. Expected colours go
 * through QColorDeTColor, because the band takes its colours as integers.
 */
#include "Z72.Controls.Separa.h"

#include <QImage>
#include <gtest/gtest.h>

// The footer band under grids: its tint, frame and separator lines.
namespace {

// Every call paints the band again, so list edits and resizes made between two calls show up
// without an explicit update.
QColor pixel(tZ72Separa& band, int x, int y)
{
    return band.grab().toImage().pixelColor(x, y);
}

TEST(Separa, StartsAsAnEmptyBandOfTheStandardSize)
{
    tZ72Separa band;
    EXPECT_EQ(QSize(band.width(), band.height()), QSize(629, 25));
    EXPECT_TRUE(band.Separadors().isEmpty());
    EXPECT_TRUE(band.Separadors3D().isEmpty());
    EXPECT_EQ(band.Color(), 0u);
}

TEST(Separa, NegativePositionsCountFromTheRightEdge)
{
    tZ72Separa band;
    band.resize(600, 25);
    band.SetColor(0x00004080);
    // At width 600 the entry -20 lands on 600 - 20 = 580, while 100 counts from the left.
    band.Separadors() << QStringLiteral("-20") << QStringLiteral("100");
    const QColor clar = QColorDeTColor(0x00CAE4FF);
    const QColor cara = QColorDeTColor(clBtnFace);
    EXPECT_EQ(pixel(band, 580, 10), cara);
    EXPECT_EQ(pixel(band, 579, 10), clar);
    EXPECT_EQ(pixel(band, 100, 10), cara);
    EXPECT_EQ(pixel(band, 100, 22), pixel(band, 101, 22)) << "the line stops three pixels above the bottom";
    // Entries stay relative after a resize: -20 moves to 680 and column 580 goes back to the pale
    // tint.
    band.resize(700, 25);
    EXPECT_EQ(pixel(band, 680, 10), cara);
    EXPECT_EQ(pixel(band, 580, 10), clar);
    int x = 0;
    ASSERT_TRUE(band.PosicioSeparador(QStringLiteral("-20"), x));
    EXPECT_EQ(x, 680);
}

TEST(Separa, EmptyListsGiveAPlainTintedBandInsideTheFrame)
{
    tZ72Separa band;
    band.resize(300, 25);
    band.SetColor(0x00057A05);
    const QImage img = band.grab().toImage();
    img.save(QStringLiteral("/tmp/panels_separa.png"));
    const QColor clar = QColorDeTColor(0x00D5FFD5);
    for (int x = 2; x < 297; x += 7)
        EXPECT_EQ(img.pixelColor(x, 10), clar) << x;
    EXPECT_EQ(img.pixelColor(150, 0), QColorDeTColor(0x00057A05));
    EXPECT_EQ(img.pixelColor(0, 12), QColorDeTColor(0x00057A05));
    EXPECT_EQ(img.pixelColor(299, 12), clar) << "right edge in the pale tint";
}

TEST(Separa, AColourWithoutPaleTintIsItsOwnTint)
{
    tZ72Separa band;
    band.resize(200, 25);
    band.SetColor(0x00123456);
    EXPECT_EQ(pixel(band, 100, 10), QColorDeTColor(0x00123456));
}

TEST(Separa, SunkenSeparatorsShadeLeftAndLightRight)
{
    tZ72Separa band;
    band.resize(300, 25);
    band.SetColor(0x00800080);
    band.Separadors3D() << QStringLiteral("150");
    const QImage img = band.grab().toImage();
    // One entry at 150 paints three columns: grey at 149, the band colour at 150 and white at 151.
    EXPECT_EQ(img.pixelColor(149, 10), QColor(128, 128, 128));
    EXPECT_EQ(img.pixelColor(150, 10), QColorDeTColor(0x00800080));
    EXPECT_EQ(img.pixelColor(151, 10), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(150, 1), QColorDeTColor(0x00FFDFFF)) << "the line starts at row 2";
}

TEST(Separa, EntriesThatAreNoNumbersAreSkipped)
{
    tZ72Separa band;
    band.resize(200, 25);
    band.SetColor(0x00004080);
    // The bad entry comes first, so finding the line at 50 proves that the entries after it are
    // still drawn.
    band.Separadors() << QStringLiteral("abc") << QStringLiteral("50");
    int x = 0;
    EXPECT_FALSE(band.PosicioSeparador(QStringLiteral("abc"), x));
    EXPECT_EQ(pixel(band, 50, 10), QColorDeTColor(clBtnFace));
}

}  // namespace
