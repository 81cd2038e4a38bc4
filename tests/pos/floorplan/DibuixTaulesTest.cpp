// The drawing and sizing rules of tables, checked on the pixels of the pictures built, and the
// small rules the designer and its table dialog share (numbering, chair lists).
#include "VQ.Taules.Dibuix.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

const tVQEscalaPla Mapa(982, 533);

// A zone of scale 3 without plates.
const tVQDadesDibuixZona& ZonaSensePlats()
{
    static const auto z = [] {
        auto r = std::make_unique<tVQDadesDibuixZona>();
        r->MostrarPlats = false;
        return r;
    }();
    return *z;
}

}  // namespace

TEST(DibuixTaules, AutomaticChairsFollowTheTablesShape)
{
    tVQDadesDibuixMesa m;
    m.TotalCadires = 6;
    const tVQCadiresCostats ampla = DistribueixCadires(m, 3, 3000, 1200);
    EXPECT_EQ(ampla.Top + ampla.Bottom + ampla.Left + ampla.Right, 6);
    EXPECT_GT(ampla.Top + ampla.Bottom, ampla.Left + ampla.Right);
    const tVQCadiresCostats alta = DistribueixCadires(m, 3, 1200, 3000);
    EXPECT_EQ(alta.Top + alta.Bottom + alta.Left + alta.Right, 6);
    EXPECT_GT(alta.Left + alta.Right, alta.Top + alta.Bottom);
    // A round table has them all on top; chairs per side are kept as stored.
    m.EsRodona = true;
    EXPECT_EQ(DistribueixCadires(m, 3, 3000, 1200), (tVQCadiresCostats{6, 0, 0, 0}));
    m.EsRodona = false;
    m.TQCadiresPosicionamentAutomatic = false;
    m.TQCadiresLeft = 1;
    m.TQCadiresRight = 1;
    m.TQCadiresBottom = 2;
    EXPECT_EQ(DistribueixCadires(m, 3, 3000, 1200), (tVQCadiresCostats{2, 2, 1, 1}));
}

TEST(DibuixTaules, MinimumSizes)
{
    tVQDadesDibuixMesa m;
    m.TotalCadires = 0;
    // No chairs at all still leaves room for two per side: 2 x 452 + 2 x 114 + 1 units.
    const QSize buida = MidaMinimaTaula(m, 3, {}, Mapa);
    EXPECT_EQ(buida, QSize(Mapa.Escala9999aX(1133), Mapa.Escala9999aY(1133)));
    EXPECT_EQ(MidaMinimaTaula(m, 3, {1, 1, 0, 0}, Mapa), buida);
    EXPECT_EQ(MidaMinimaTaula(m, 3, {3, 0, 0, 0}, Mapa).width(), Mapa.Escala9999aX(4 * 452 + 229));
    // A round table grows with its chairs.
    m.EsRodona = true;
    m.TotalCadires = 4;
    const QSize r4 = MidaMinimaTaula(m, 3, {}, Mapa);
    m.TotalCadires = 8;
    const QSize r8 = MidaMinimaTaula(m, 3, {}, Mapa);
    EXPECT_GT(r8.width(), r4.width());
    EXPECT_EQ(r4.width(), Mapa.Escala9999aX(int(2 * (114 + (452.0 * 6 + 228) / (2 * 3.14159265))) + 1));
}

TEST(DibuixTaules, TwoStatesShowAsTwoBandsOfEqualWidth)
{
    tVQDadesDibuixMesa m;
    m.NumTaula = 12;
    m.TotalCadires = 0;
    m.EstatsTaula = {etOcupat, etFacturat};
    const QImage img = DibuixaTaula(m, ZonaSensePlats(), 201, 121, Mapa);
    ASSERT_EQ(img.size(), QSize(200, 120));
    const int inset = ImatgeCadira(3, Mapa).width() / 3;
    const int esquerra = inset, dreta = 200 - inset;
    const int meitat = esquerra + (dreta - esquerra + 1) / 2;
    // Inside each band, away from the text in the middle: purple, then red, the second one reaching the right edge.
    EXPECT_EQ(QColor(img.pixel(esquerra + 3, inset + 3)), ColorPinzellEstat(etOcupat));
    EXPECT_EQ(QColor(img.pixel(meitat + 3, inset + 3)), ColorPinzellEstat(etFacturat));
    EXPECT_EQ(QColor(img.pixel(dreta - 2, inset + 3)), ColorPinzellEstat(etFacturat));
    EXPECT_EQ(QColor(img.pixel(meitat - 3, inset + 3)), ColorPinzellEstat(etOcupat));
    // Around the table rectangle the picture stays transparent (no chairs).
    EXPECT_EQ(qAlpha(img.pixel(1, 1)), 0);
}

TEST(DibuixTaules, ChairsStandOnTheSidesTheyAreGiven)
{
    tVQDadesDibuixMesa m;
    m.TotalCadires = 2;
    m.TQCadiresPosicionamentAutomatic = false;
    m.TQCadiresLeft = 0;
    m.TQCadiresRight = 0;
    m.TQCadiresBottom = 2;  // two at the bottom, none on top
    const QImage img = DibuixaTaula(m, ZonaSensePlats(), 201, 151, Mapa);
    const QImage& cadira = ImatgeCadira(3, Mapa);
    const auto opacsFila = [&img](int y) {
        int n = 0;
        for (int x = 0; x < img.width(); ++x)
            n += qAlpha(img.pixel(x, y)) ? 1 : 0;
        return n;
    };
    // The band outside the table rectangle: empty on top, chairs at the bottom.
    const int inset = cadira.width() / 3;
    EXPECT_EQ(opacsFila(inset / 2), 0);
    EXPECT_GT(opacsFila(img.height() - 1 - inset / 2), cadira.height());
}

TEST(DibuixTaules, RoundTablesTakeTheHighestStatesColour)
{
    tVQDadesDibuixMesa m;
    m.EsRodona = true;
    m.TotalCadires = 4;
    m.EstatsTaula = {etReserva, etCobrat};
    EXPECT_EQ(EstatDominant(m.EstatsTaula), etCobrat);
    EXPECT_EQ(EstatDominant({}), etLliure);
    const QImage img = DibuixaTaula(m, ZonaSensePlats(), 181, 181, Mapa);
    // Left of the centre, clear of the number.
    EXPECT_EQ(QColor(img.pixel(90 - 30, 90)), ColorPinzellEstat(etCobrat));
    // The outline is the anti-aliased pen colour blended in: some pixel on the circle is near it.
    bool vora = false;
    for (int x = 0; x < 90 && !vora; ++x) {
        const QColor c(img.pixel(x, 90));
        vora = qAbs(c.red() - 128) < 40 && qAbs(c.green() - 64) < 40 && c.blue() < 60;
    }
    EXPECT_TRUE(vora);
}

TEST(DibuixTaules, RoundTableChairsGoCounterClockwiseFromTheTop)
{
    EXPECT_EQ(PosicionsCadiresRodona(4, 0, 50), (QList<QPoint>{{0, -50}, {-50, 0}, {0, 50}, {50, 0}}));
    EXPECT_EQ(PosicionsCadiresRodona(1, 90, 10), (QList<QPoint>{{-10, 0}}));
}

TEST(DibuixTaules, RotationTurnsCounterClockwiseAboutTheCentre)
{
    QImage src(20, 10, QImage::Format_ARGB32);
    src.fill(Qt::white);
    src.setPixel(19, 0, qRgb(255, 0, 0));  // top right corner
    const QImage quart = RotaBitmap(src, 3.14159265358979 / 2);
    ASSERT_EQ(quart.size(), QSize(10, 20));
    // A quarter turn counter-clockwise takes the top right corner to the top left.
    EXPECT_EQ(quart.pixel(0, 0), qRgb(255, 0, 0));
    const QImage mitja = RotaBitmap(src, 3.14159265358979);
    ASSERT_EQ(mitja.size(), QSize(20, 10));
    EXPECT_EQ(mitja.pixel(0, 9), qRgb(255, 0, 0));
    // A negligible angle copies.
    EXPECT_EQ(RotaBitmap(src, 0.01), src);
    EXPECT_EQ(BarrejaColor(qRgb(255, 255, 255), qRgb(0, 0, 0), 1), qRgba(254, 254, 254, 254));
    EXPECT_EQ(BarrejaColor(qRgb(255, 255, 255), qRgb(0, 0, 0), 0), qRgba(0, 0, 0, 254));
}

TEST(DibuixTaules, TextsOfTables)
{
    tVQDadesDibuixMesa m;
    m.NumTaula = 7;
    DibuixaTaula(m, ZonaSensePlats(), 201, 121, Mapa);
    EXPECT_EQ(m.Info, u"7");
    // The table about to be placed carries no text, and keeps its own number.
    tVQDadesDibuixMesa cursor;
    cursor.NumTaula = 9;
    cursor.TotalCadires = 0;
    const QImage senseText = DibuixaTaula(cursor, ZonaSensePlats(), 201, 121, Mapa, true);
    EXPECT_EQ(cursor.NumTaula, 9);
    EXPECT_TRUE(cursor.Info.isEmpty());
    tVQDadesDibuixMesa buida;
    buida.TotalCadires = 0;
    EXPECT_EQ(senseText, DibuixaTaula(buida, ZonaSensePlats(), 201, 121, Mapa));

    // Name lines: all on one when it fits, else the first two words together when they fit.
    const auto fins = [](int n) { return [n](const QString& t) { return t.size() <= n; }; };
    EXPECT_EQ(LiniesNom(QStringLiteral("ANA"), fins(3)), QStringList{QStringLiteral("ANA")});
    EXPECT_EQ(LiniesNom(QStringLiteral("ANA DE LA TORRE"), fins(40)), QStringList{QStringLiteral("ANA DE LA TORRE")});
    EXPECT_EQ(LiniesNom(QStringLiteral("ANA DE LA TORRE"), fins(6)),
              (QStringList{QStringLiteral("ANA DE"), QStringLiteral("LA TORRE")}));
    EXPECT_EQ(LiniesNom(QStringLiteral("MARIA-JOSEFA DE LA"), fins(6)),
              (QStringList{QStringLiteral("MARIA-JOSEFA"), QStringLiteral("DE LA")}));
    EXPECT_EQ(LiniesNom(QStringLiteral("AAAAAAA BBBBBBB CCCCCCC"), fins(6)),
              (QStringList{QStringLiteral("AAAAAAA"), QStringLiteral("BBBBBBB"), QStringLiteral("CCCCCCC")}));
    EXPECT_EQ(RetallaLinia(QStringLiteral("FERNANDEZ"), 6), u"FERNA...");
    EXPECT_EQ(RetallaLinia(QStringLiteral("LOPEZ"), 6), u"LOPEZ");
}

TEST(DibuixTaules, NextFreeTableNumber)
{
    struct Cas {
        const char* nom;
        int plantilla;
        QList<int> zona, tots;
        int esperat;
    };
    QList<int> fins999;
    for (int i = 500; i <= 999; ++i)
        fins999 << i;
    QList<int> forat = fins999;
    forat.removeAll(640);
    const Cas casos[] = {
        {"empty plan", 0, {}, {}, 1},
        {"after the zone's highest, past numbers used elsewhere", 0, {3, 14}, {3, 14, 15}, 16},
        {"the template's number when free", 20, {1}, {1}, 20},
        {"the template's number taken: the next one", 20, {}, {20, 21}, 22},
        {"everything up to 999 taken: counting down", 0, {999}, fins999, 499},
        {"a hole below 999", 998, {}, forat, 640},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(SeguentNumTaulaLliure(c.plantilla, c.zona, c.tots), c.esperat) << c.nom;
}

TEST(DibuixTaules, ChairLists)
{
    struct Cas {
        const char* text;
        bool rodona;
        int total, top, left, right, bottom;
        bool automatic;
    };
    const Cas casos[] = {
        {"2,1,1,2", false, 6, 2, 1, 1, 2, false},
        {"2,1,1,2", true, 6, 6, 0, 0, 0, true},
        {"8", false, 8, 8 + 3, -1, -1, -1, true},
        {"3,-2,150", false, 102, 3, 0, 99, 0, false},
    };
    for (const Cas& c : casos) {
        tVQDadesDibuixMesa m;
        m.EsRodona = c.rodona;
        AplicaLlistaCadires(m, QString::fromLatin1(c.text));
        EXPECT_EQ(m.TotalCadires, c.total) << c.text;
        EXPECT_EQ(m.TQCadiresPosicionamentAutomatic, c.automatic) << c.text;
        if (!c.rodona) {
            EXPECT_EQ(m.TQCadiresTop(), c.top) << c.text;
            EXPECT_EQ(m.TQCadiresLeft, c.left) << c.text;
            EXPECT_EQ(m.TQCadiresRight, c.right) << c.text;
            EXPECT_EQ(m.TQCadiresBottom, c.bottom) << c.text;
        }
    }
    EXPECT_EQ(TotalLlistaCadires(QStringLiteral("40,40,0,0")), 80);
    tVQDadesDibuixMesa m;
    AplicaLlistaCadires(m, QStringLiteral("2,1,1,2"));
    EXPECT_EQ(TextLlistaCadires(m), u"2,1,1,2");
}

TEST(DibuixTaules, ObjectsCopyOnlyFromTheirOwnClass)
{
    tVQDadesDibuixMesa m;
    tVQDadesDibuixZona z;
    EXPECT_THROW(m.Assign(z), std::exception);
    m.UltimWidth = 30;
    tVQDadesDibuixMesa altra;
    altra.NumTaula = 5;
    m.Assign(altra);
    EXPECT_EQ(m.NumTaula, 5);
    EXPECT_EQ(m.UltimWidth, -1);
    EXPECT_EQ(ColorAText(clVQBlanc), u"00FFFFFF");
    EXPECT_EQ(TextAColor(QStringLiteral("00F0CAA6"), 0), clVQSkyBlue);
    // Conversions round-trip every pixel of a panel.
    const tVQEscalaPla e(1366, 705);
    for (int p = -20; p < 1400; ++p) {
        ASSERT_EQ(e.Escala9999aX(e.EscalaXa9999(p)), p);
        ASSERT_EQ(e.Escala9999aY(e.EscalaYa9999(p)), p);
    }
}
