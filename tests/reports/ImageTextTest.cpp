// A text item drawn on an image: the same pixels as the painter's own layout of the item's text in its
// frame (clipped to the frame where the item clips), whatever its alignment, style, colour, characters and
// resolution, a line that overflows its frame included; the painter's pen stays as it was.
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Sortida.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

struct Cas {
    const char* text;
    tLLAlineacion alineacio;
    int estil;
    double ampleCm, altCm;
    tLLTipusRecortarTexto retall;
    QColor color;
    int dpi;
};

// The item's text as the painter lays it out: its frame in twips as the engine computes it, the font
// without shaping, the frame's clip where the item clips.
void DibuixaComElPintor(QPainter& p, const tLLfItem& item, const tLLTamanyPlana& zona, const tLLFuente& font, const Cas& c,
                        const QString& text) {
    const double ppp = p.device()->logicalDpiX() / 1440.0, pppY = p.device()->logicalDpiY() / 1440.0;
    const int left = ConverteixCmATwips(zona.LeftCm + item.LeftCm), top = ConverteixCmATwips(zona.TopCm + item.TopCm);
    const QRectF r(QPointF(left * ppp, top * pppY),
                   QPointF((left + ConverteixCmATwips(item.WidthCm)) * ppp, (top + ConverteixCmATwips(item.HeightCm)) * pppY));
    QFont f(font.Name);
    f.setStyleStrategy(QFont::PreferNoShaping);
    f.setBold(c.estil & 1);
    f.setItalic(c.estil & 2);
    f.setPointSizeF(font.Punts());
    const int h = c.alineacio == tLLaDerecha ? Qt::AlignRight : c.alineacio == tLLaCentrado ? Qt::AlignHCenter : Qt::AlignLeft;
    QString t = text;
    if (c.alineacio == tLLaDerecha && (c.estil & 2)) t += u' ';
    const bool retalla = c.retall == tLLRtSi;
    p.save();
    p.setPen(c.color);
    p.setFont(f);
    if (retalla) p.setClipRect(r, Qt::IntersectClip);
    p.drawText(r, Qt::AlignTop | h | (retalla ? 0 : int(Qt::TextDontClip)), t);
    p.restore();
}

}  // namespace

TEST(ReportImageText, DrawsThePixelsOfThePaintersLayout) {
    const QColor negre(Qt::black), vermell(Qt::red), gris(100, 110, 120);
    const Cas casos[] = {
        {"Cliente 12", tLLaIzquierda, 0, 6, 0.6, tLLRtSi, negre, 96},
        {"     1", tLLaDerecha, 0, 3, 0.6, tLLRtSi, negre, 96},
        {"1.234,56", tLLaDerecha, 0, 1.6, 0.5, tLLRtSi, vermell, 100},
        {"Artículo 7, café ÑÜ", tLLaCentrado, 0, 8, 0.6, tLLRtSi, gris, 96},
        {"Artículo 12345, café", tLLaIzquierda, 0, 1.6, 0.5, tLLRtSi, negre, 100},
        {"ARTÍCULO 12345, CAFÉ", tLLaDerecha, 0, 1.6, 0.5, tLLRtSi, negre, 100},
        {"Artículo 12345, café", tLLaCentrado, 0, 1.6, 0.5, tLLRtSi, negre, 300},
        {"Artículo 12345, café", tLLaIzquierda, 0, 1.6, 0.5, tLLRtNo, negre, 100},
        {"Bajo", tLLaIzquierda, 0, 3, 0.2, tLLRtSi, negre, 100},
        {"Negrita al final  ", tLLaIzquierda, 1, 8, 0.6, tLLRtSi, negre, 96},
        {"Cursiva", tLLaDerecha, 2, 4, 0.6, tLLRtSi, negre, 100},
        {"AVATAR To Wa fi", tLLaJustificado, 3, 8, 0.6, tLLRtSi, negre, 96},
        {"€ 12 and ĳ", tLLaIzquierda, 0, 4, 0.6, tLLRtSi, negre, 96},
        {"20240131", tLLaIzquierda, 0, 0.3, 0.5, tLLRtSi, negre, 100},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(testing::Message() << c.text << " at " << c.dpi << " dpi, " << c.ampleCm << " cm");
        tLLEtiqueta item(nullptr);
        item.LeftCm = 1;
        item.TopCm = 2;
        item.WidthCm = c.ampleCm;
        item.HeightCm = c.altCm;
        tLLFuente font;
        font.Style = c.estil;
        const tLLTamanyPlana zona{0.5, 0.5, 20, 28};
        const QString text = QString::fromUtf8(c.text);
        const int dpm = int(std::lround(c.dpi / 0.0254));
        QImage motor(c.dpi * 9, c.dpi * 4, QImage::Format_RGB32), pintor(motor.size(), motor.format());
        for (QImage* i : {&motor, &pintor}) {
            i->setDotsPerMeterX(dpm);
            i->setDotsPerMeterY(dpm);
            i->fill(Qt::white);
        }
        {
            QPainter p(&motor);
            p.setPen(Qt::blue);
            DibuixaText(&p, item, zona, 100, false, text, c.alineacio, font, 0, c.retall, false, c.color);
            p.drawLine(0, 0, motor.width(), motor.height());  // with the pen the painter had
        }
        {
            QPainter p(&pintor);
            p.setPen(Qt::blue);
            DibuixaComElPintor(p, item, zona, font, c, text);
            p.drawLine(0, 0, pintor.width(), pintor.height());
        }
        int diferents = 0;
        for (int y = 0; y < motor.height(); ++y)
            for (int x = 0; x < motor.width(); ++x) diferents += motor.pixel(x, y) != pintor.pixel(x, y);
        EXPECT_EQ(diferents, 0);
        // Something was drawn besides the line.
        QImage nomesLinia(motor.size(), motor.format());
        nomesLinia.fill(Qt::white);
        {
            QPainter p(&nomesLinia);
            p.setPen(Qt::blue);
            p.drawLine(0, 0, motor.width(), motor.height());
        }
        EXPECT_FALSE(motor == nomesLinia);
    }
}

// A painter that already clips (a band's frame, say) keeps its own clip after an overflowing clipped line:
// the diagonal drawn after the text is cut where the painter's clip ends, as after the painter's own layout.
TEST(ReportImageText, APainterThatClipsKeepsItsClipAfterAClippedLine) {
    const Cas c{"Artículo 12345, café", tLLaIzquierda, 0, 1.6, 0.5, tLLRtSi, QColor(Qt::black), 100};
    tLLEtiqueta item(nullptr);
    item.LeftCm = 1;
    item.TopCm = 2;
    item.WidthCm = c.ampleCm;
    item.HeightCm = c.altCm;
    tLLFuente font;
    const tLLTamanyPlana zona{0.5, 0.5, 20, 28};
    const QString text = QString::fromUtf8(c.text);
    const int dpm = int(std::lround(c.dpi / 0.0254));
    QImage motor(c.dpi * 9, c.dpi * 4, QImage::Format_RGB32), pintor(motor.size(), motor.format());
    for (QImage* i : {&motor, &pintor}) {
        i->setDotsPerMeterX(dpm);
        i->setDotsPerMeterY(dpm);
        i->fill(Qt::white);
    }
    const QRect retallPintor(0, 0, motor.width() / 2, motor.height());
    {
        QPainter p(&motor);
        p.setClipRect(retallPintor);
        p.setPen(Qt::blue);
        DibuixaText(&p, item, zona, 100, false, text, c.alineacio, font, 0, c.retall, false, c.color);
        EXPECT_TRUE(p.hasClipping());
        p.drawLine(0, 0, motor.width(), motor.height());
    }
    {
        QPainter p(&pintor);
        p.setClipRect(retallPintor);
        p.setPen(Qt::blue);
        DibuixaComElPintor(p, item, zona, font, c, text);
        p.drawLine(0, 0, pintor.width(), pintor.height());
    }
    int diferents = 0;
    for (int y = 0; y < motor.height(); ++y)
        for (int x = 0; x < motor.width(); ++x) diferents += motor.pixel(x, y) != pintor.pixel(x, y);
    EXPECT_EQ(diferents, 0);
    EXPECT_EQ(motor.pixel(motor.width() - 2, motor.height() - 2), QColor(Qt::white).rgb());
}
