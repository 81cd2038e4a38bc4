#include "Z72.Controls.Calendari.h"
#include "Z72.Controls.CalendariBandes.h"

#include <QImage>
#include <QMap>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr TColor kBlanc = 0xFFFFFF;
constexpr TColor kVermell = 0x0000FF;
constexpr TColor kVerd = 0x00A000;
constexpr TColor kSilver = 0xC0C0C0;

// A 30-day month starting in cell 1 (so cell i is day i); the owner's answers by day, the
// rest none in white.
struct Mes {
    QMap<int, tZ61TramatDia> respostes;
    tZ61EstatTramat estat;

    Mes()
    {
        estat.MonthBegin = 1;
        estat.DaysInMonth = 30;
        estat.Resposta = [this](int dia) {
            return respostes.value(dia, tZ61TramatDia{tZ19ttCale_Cap, tZ19ttCale_Cap, kBlanc, kBlanc});
        };
    }
    void banda(int primer, int darrer, TColor color, int tipus = 0)
    {
        for (int d = primer; d <= darrer; ++d) {
            const int base = primer == darrer ? tZ19ttCale_1EleSol
                : d == primer                 ? tZ19ttCale_Inici
                : d == darrer                 ? tZ19ttCale_Fi
                                              : tZ19ttCale_Segueix;
            respostes[d] = tZ61TramatDia{TZ61TipusTramat(base + tipus), TZ61TipusTramat(base + tipus), color, color};
        }
    }
    // A press on cell premut with the pointer on cell punter.
    void arrossega(int premut, int punter)
    {
        estat.MouseIsDown = true;
        estat.CurrentDateIndex = premut;
        estat.IndexMouseMove = punter;
    }
    TZ61TipusTramat sup(int index) const { return ObteTramat(estat, index).Sup; }
    TColor colorSup(int index) const { return ObteTramat(estat, index).ColorSup; }
};

TEST(CalendarBands, WithoutAPressEachDayHasItsOwnersAnswer)
{
    Mes m;
    m.banda(5, 8, kVerd);
    EXPECT_EQ(m.sup(5), tZ19ttCale_Inici);
    EXPECT_EQ(m.sup(6), tZ19ttCale_Segueix);
    EXPECT_EQ(m.sup(9), tZ19ttCale_Cap);
    EXPECT_EQ(m.colorSup(9), kBlanc);
    // The pointer's position alone (no press) changes nothing, nor does a press when printing.
    m.estat.CurrentDateIndex = 12;
    m.estat.IndexMouseMove = 15;
    EXPECT_EQ(m.sup(13), tZ19ttCale_Cap);
    m.arrossega(12, 15);
    m.estat.Printing = true;
    EXPECT_EQ(m.sup(13), tZ19ttCale_Cap);
}

TEST(CalendarBands, TheDraggedRangeTakesThePressedDaysBand)
{
    Mes m;
    m.respostes[12] = tZ61TramatDia{tZ19ttCale_1EleSol, tZ19ttCale_Cap, kVermell, kBlanc};
    m.banda(13, 14, kVerd);  // whatever the days inside answer
    m.arrossega(12, 15);
    EXPECT_EQ(m.sup(12), tZ19ttCale_Inici);
    EXPECT_EQ(m.sup(13), tZ19ttCale_Segueix);
    EXPECT_EQ(m.sup(14), tZ19ttCale_Segueix);
    EXPECT_EQ(m.sup(15), tZ19ttCale_Fi);
    for (int i = 12; i <= 15; ++i) {
        EXPECT_EQ(m.colorSup(i), kVermell) << i;
        // Different colours: the lower band keeps the pressed day's own.
        EXPECT_EQ(ObteTramat(m.estat, i).Inf, tZ19ttCale_Cap) << i;
    }
    EXPECT_EQ(m.sup(16), tZ19ttCale_Cap);  // after the range: the owner's
    EXPECT_EQ(m.sup(11), tZ19ttCale_Cap);
}

TEST(CalendarBands, JustPressedDayStandsAloneAndKeepsItsKind)
{
    Mes m;
    m.respostes[12] = tZ61TramatDia{tZ19ttCale_Inici_Ratllat, tZ19ttCale_Inici_Ratllat, kVermell, kVermell};
    m.arrossega(12, 12);
    const tZ61TramatDia t = ObteTramat(m.estat, 12);
    EXPECT_EQ(t.Sup, tZ19ttCale_1EleSol_Ratllat);
    EXPECT_EQ(t.Inf, tZ19ttCale_1EleSol_Ratllat);  // equal colours: the lower follows the upper
    // Dragged on, the ends keep the hatched kind.
    m.arrossega(12, 14);
    EXPECT_EQ(m.sup(12), tZ19ttCale_Inici_Ratllat);
    EXPECT_EQ(m.sup(13), tZ19ttCale_Segueix_Ratllat);
    EXPECT_EQ(m.sup(14), tZ19ttCale_Fi_Ratllat);
}

TEST(CalendarBands, DraggingBackCutsTheNeighbouringBand)
{
    Mes m;
    m.banda(5, 10, kVerd);
    m.respostes[12] = tZ61TramatDia{tZ19ttCale_1EleSol, tZ19ttCale_1EleSol, kVermell, kVermell};
    m.arrossega(12, 9);
    EXPECT_EQ(m.sup(9), tZ19ttCale_Inici);
    EXPECT_EQ(m.colorSup(9), kVermell);
    EXPECT_EQ(m.sup(10), tZ19ttCale_Segueix);
    EXPECT_EQ(m.sup(12), tZ19ttCale_Fi);
    // The green band now ends on the 8th (the 7th is green too), and stands alone when it is
    // a single green day.
    EXPECT_EQ(m.sup(8), tZ19ttCale_Fi);
    EXPECT_EQ(ObteTramat(m.estat, 8).Inf, tZ19ttCale_Fi);
    EXPECT_EQ(m.colorSup(8), kVerd);
    m.respostes[7] = tZ61TramatDia{tZ19ttCale_Cap, tZ19ttCale_Cap, kBlanc, kBlanc};
    EXPECT_EQ(m.sup(8), tZ19ttCale_1EleSol);
}

TEST(CalendarBands, ARangeOfTheSameColourJoinsTheNextBand)
{
    Mes m;
    m.respostes[11] = tZ61TramatDia{tZ19ttCale_1EleSol, tZ19ttCale_1EleSol, kVerd, kVerd};
    m.respostes[14] = tZ61TramatDia{tZ19ttCale_1EleSol, tZ19ttCale_1EleSol, kVerd, kVerd};
    m.arrossega(11, 13);
    EXPECT_EQ(m.sup(11), tZ19ttCale_Inici);
    EXPECT_EQ(m.sup(13), tZ19ttCale_Segueix);  // the day after goes on in green
    EXPECT_EQ(m.sup(14), tZ19ttCale_Fi);       // and now closes the joined band
    // A band that starts on the next day is not joined.
    m.banda(14, 16, kVerd);
    EXPECT_EQ(m.sup(13), tZ19ttCale_Fi);
    EXPECT_EQ(m.sup(14), tZ19ttCale_Inici);
}

// ---- The calendar's own answers ---------------------------------------------------------

TEST(CalendarBands, BlockedDaysGreyOnlyWithABandHandler)
{
    tZ72Calendari c;
    c.SetDate(QDate(2025, 3, 1));
    c.DatesBloquejades = {QDate(2025, 3, 12), QDate(2024, 3, 20)};
    const int dotze = c.GetMonthBegin() + 11;
    const int vint = c.GetMonthBegin() + 19;
    // Without the handler nothing is banded.
    EXPECT_EQ(c.TramatDeIndex(dotze).Sup, tZ19ttCale_Cap);
    int preguntes = 0;
    c.OnObteColorFons = [&](tZ72Calendari*, int, TZ61TipusTramat&, TZ61TipusTramat&, TColor&, TColor&) {
        ++preguntes;
    };
    const tZ61TramatDia t = c.TramatDeIndex(dotze);
    EXPECT_EQ(t, (tZ61TramatDia{tZ19ttCale_Segueix, tZ19ttCale_Segueix, kSilver, kSilver}));
    EXPECT_EQ(preguntes, 0);
    // Matched exactly: 20 March of another year is not blocked.
    EXPECT_EQ(c.TramatDeIndex(vint).Sup, tZ19ttCale_Cap);
    EXPECT_EQ(preguntes, 1);
    // In month-only mode the band is not used (the silver bar marks every 12 March instead).
    c.SetOnlyMonth(true);
    EXPECT_EQ(c.TramatDeIndex(dotze).Sup, tZ19ttCale_Cap);
}

// Pixels of a colour in a rectangle of an image.
int compta(const QImage& img, const QRect& r, const QColor& color)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += img.pixelColor(x, y) == color ? 1 : 0;
    return n;
}

TEST(CalendarBands, PaintsSilverForBlockedDaysAndBarsInMonthOnlyMode)
{
    tZ72Calendari c;
    c.SetDate(QDate(2025, 3, 1));
    c.DatesBloquejades = {QDate(2020, 3, 12)};
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    const QRect cella = c.GetRectFromIndex(c.GetMonthBegin() + 11);
    const QColor silver = QColor(0xC0, 0xC0, 0xC0);
    // Another year, no bar; in month-only mode every 12 March gets the bar.
    EXPECT_LT(compta(c.grab().toImage(), cella, silver), cella.width());
    c.SetOnlyMonth(true);
    const int barra = compta(c.grab().toImage(), cella, silver);
    EXPECT_GT(barra, cella.width() * (cella.height() - 3) / 2);
    // The exact day with a band handler: the silver band.
    c.SetOnlyMonth(false);
    c.DatesBloquejades = {QDate(2025, 3, 12)};
    c.OnObteColorFons = [](tZ72Calendari*, int, TZ61TipusTramat&, TZ61TipusTramat&, TColor&, TColor&) {};
    c.update();
    const QImage img = c.grab().toImage();
    img.save(QStringLiteral("/tmp/calendar-blocked.png"));
    EXPECT_GT(compta(img, cella, silver), cella.width() * cella.height() / 2);
}

TEST(CalendarBands, InsideADragTheCellShowsThePressedBand)
{
    tZ72Calendari c;
    c.SetDate(QDate(2025, 4, 1));
    c.OnObteColorFons = [](tZ72Calendari*, int dia, TZ61TipusTramat& sup, TZ61TipusTramat& inf, TColor& cs,
                           TColor& ci) {
        if (dia == 10) {
            sup = inf = tZ19ttCale_1EleSol;
            cs = ci = kVermell;
        } else if (dia == 12) {
            sup = inf = tZ19ttCale_1EleSol;
            cs = ci = kVerd;
        }
    };
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    const int deu = c.GetMonthBegin() + 9;
    QTest::mousePress(&c, Qt::LeftButton, {}, c.GetRectFromIndex(deu).center());
    QTest::mouseMove(&c, c.GetRectFromIndex(deu + 4).center());
    ASSERT_EQ(c.IndexMouseMove(), deu + 4);
    const tZ61TramatDia dins = c.TramatDeIndex(deu + 2);
    EXPECT_EQ(dins.Sup, tZ19ttCale_Segueix);
    EXPECT_EQ(dins.ColorSup, kVermell);
    c.grab().save(QStringLiteral("/tmp/calendar-drag.png"));
    QTest::mouseRelease(&c, Qt::LeftButton, {}, c.GetRectFromIndex(deu + 4).center());
    EXPECT_EQ(c.TramatDeIndex(deu + 2).ColorSup, kVerd);
}

// ---- Painting one cell ---------------------------------------------------------------------

QImage pinta(int alt, const tZ61TramatDia& t, int ample = 66)
{
    QImage img(ample + 20, alt + 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    DibuixaTramat(p, 10, 10, 10 + ample, 10 + alt, t, kBlanc);
    p.end();
    return img;
}

// The first row, from the cell's top, that holds a pixel of the colour.
int primeraFila(const QImage& img, const QColor& color)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == color)
                return y - 10;
    return -1;
}

TEST(CalendarBands, LowCellsDrawOnePixelHigher)
{
    const tZ61TramatDia t{tZ19ttCale_Segueix, tZ19ttCale_Segueix, kVermell, kVermell};
    EXPECT_EQ(primeraFila(pinta(18, t), Qt::red), 1);
    EXPECT_EQ(primeraFila(pinta(19, t), Qt::red), 2);
    EXPECT_EQ(primeraFila(pinta(24, t), Qt::red), 2);
}

TEST(CalendarBands, HatchLeavesOneBackgroundPixelInEightPerRow)
{
    const QImage img = pinta(24, {tZ19ttCale_Segueix_Ratllat, tZ19ttCale_Segueix_Ratllat, kVermell, kVermell}, 66);
    img.save(QStringLiteral("/tmp/calendar-hatch.png"));
    const int fila = 10 + 8;
    int blancs = 0, vermells = 0;
    for (int x = 11; x < 11 + 64; ++x) {
        blancs += img.pixelColor(x, fila) == QColor(Qt::white) ? 1 : 0;
        vermells += img.pixelColor(x, fila) == QColor(Qt::red) ? 1 : 0;
    }
    EXPECT_EQ(blancs, 8);
    EXPECT_EQ(vermells, 56);
    for (int y = 0; y < 8; ++y) {
        int n = 0;
        for (int x = 0; x < 8; ++x)
            n += PixelFonsTrama(x, y) ? 1 : 0;
        EXPECT_EQ(n, 1);
    }
}

TEST(CalendarBands, ShapesOfStartEndAndOutline)
{
    const QColor vermell(Qt::red);
    const int h = 24;
    // A start is rounded on the left and square on the right.
    const QImage inici = pinta(h, {tZ19ttCale_Inici, tZ19ttCale_Inici, kVermell, kVermell});
    EXPECT_NE(inici.pixelColor(11, 12), vermell);
    EXPECT_EQ(inici.pixelColor(10 + 66 - 1, 12), vermell);
    // An end the reverse.
    const QImage fi = pinta(h, {tZ19ttCale_Fi, tZ19ttCale_Fi, kVermell, kVermell});
    EXPECT_EQ(fi.pixelColor(10, 12), vermell);
    EXPECT_NE(fi.pixelColor(10 + 66 - 2, 12), vermell);
    // An outlined run: two lines at the top, two at the bottom, the inside clear.
    const QImage voltant = pinta(h, {tZ19ttCale_Segueix_Voltant, tZ19ttCale_Segueix_Voltant, kVermell, kVermell});
    voltant.save(QStringLiteral("/tmp/calendar-outline.png"));
    EXPECT_EQ(voltant.pixelColor(40, 10 + 2), vermell);
    EXPECT_EQ(voltant.pixelColor(40, 10 + 3), vermell);
    EXPECT_EQ(voltant.pixelColor(40, 10 + h - 3), vermell);
    EXPECT_EQ(voltant.pixelColor(40, 10 + h - 2), vermell);
    EXPECT_EQ(voltant.pixelColor(40, 10 + h / 2), QColor(Qt::white));
    // Nothing at all outside the cell.
    EXPECT_EQ(compta(inici, QRect(0, 0, inici.width(), 10), vermell), 0);
    EXPECT_EQ(compta(fi, QRect(0, 10 + h, fi.width(), 10), vermell), 0);
}

}  // namespace
