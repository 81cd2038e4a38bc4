// A text item on one line recorded on a preview page from the font's kept advances: the same place, rectangle,
// font and advances the painter's own layout of the item records, whatever its alignment, style and
// characters; a line that leaves a clipping frame records the painter's own states and clips around it, and a
// character outside Latin-1 takes the painter's layout.
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Sortida.h"
#include "Llistats.Preview.Metafile.h"

#include <QPainter>

#include <functional>

#include <gtest/gtest.h>

namespace {

std::vector<const tZ72RegistreMeta*> TextsDe(const tZ72Metafile& m) {
    std::vector<const tZ72RegistreMeta*> r;
    for (const tZ72RegistreMeta& x : m.Registres)
        if (x.Tipus == tZ72RegistreMeta::rText) r.push_back(&x);
    return r;
}

// The item's frame in the painter's pixels, as the report engine places it.
QRectF MarcEnPixels(const QPainter& p, const tLLfItem& item, const tLLTamanyPlana& zona) {
    const double ppp = p.device()->logicalDpiX() / 1440.0;
    const int left = ConverteixCmATwips(zona.LeftCm + item.LeftCm), top = ConverteixCmATwips(zona.TopCm + item.TopCm);
    return QRectF(QPointF(left * ppp, top * ppp),
                  QPointF((left + ConverteixCmATwips(item.WidthCm)) * ppp, (top + ConverteixCmATwips(item.HeightCm)) * ppp));
}

struct Cas {
    const char* text;
    tLLAlineacion alineacio;
    int estil;
    double ampleCm;
};

}  // namespace

TEST(PreviewLiniaText, RecordsAsThePainterLaysTheLineOut) {
    const Cas casos[] = {
        {"Cliente 12", tLLaIzquierda, 0, 6},
        {"     1", tLLaDerecha, 0, 3},
        {"1.234,56", tLLaDerecha, 0, 3},
        {"Artículo 7, café ÑÜ", tLLaCentrado, 0, 8},
        {"Negrita al final  ", tLLaIzquierda, 1, 8},
        {"Cursiva", tLLaDerecha, 2, 4},
        {"AVATAR To Wa fi", tLLaJustificado, 3, 8},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.text);
        tLLEtiqueta item(nullptr);
        item.LeftCm = 1;
        item.TopCm = 2;
        item.WidthCm = c.ampleCm;
        item.HeightCm = 0.6;
        tLLFuente font;
        font.Style = c.estil;
        const tLLTamanyPlana zona{0.5, 0.5, 20, 28};
        const QString text = QString::fromUtf8(c.text);

        tZ72Metafile rapida;
        rapida.Mida = QSize(794, 1123);
        {
            tZ72CanvasMetafile d(rapida);
            QPainter p(&d);
            DibuixaText(&p, item, zona, 100, false, text, c.alineacio, font, 0, tLLRtSi, false, Qt::black);
        }
        // The painter's own layout of the same line: the frame as the item's, drawn with the painter's text call.
        tZ72Metafile pintor;
        pintor.Mida = rapida.Mida;
        {
            tZ72CanvasMetafile d(pintor);
            QPainter p(&d);
            QFont f(font.Name);
            f.setStyleStrategy(QFont::PreferNoShaping);
            f.setBold(c.estil & 1);
            f.setItalic(c.estil & 2);
            f.setPointSizeF(font.Punts());
            p.setFont(f);
            p.setPen(Qt::black);
            const QRectF r = MarcEnPixels(p, item, zona);
            const int h = c.alineacio == tLLaDerecha ? Qt::AlignRight : c.alineacio == tLLaCentrado ? Qt::AlignHCenter : Qt::AlignLeft;
            QString t = text;
            if (c.alineacio == tLLaDerecha && (c.estil & 2)) t += u' ';
            p.drawText(r, Qt::AlignTop | h, t);
        }
        const auto a = TextsDe(rapida), b = TextsDe(pintor);
        ASSERT_EQ(a.size(), 1u);
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(a[0]->Cadena, b[0]->Cadena);
        EXPECT_TRUE(a[0]->Font == b[0]->Font);
        EXPECT_NEAR(a[0]->Posicio.x(), b[0]->Posicio.x(), 1e-6);
        EXPECT_NEAR(a[0]->Posicio.y(), b[0]->Posicio.y(), 1e-6);
        EXPECT_NEAR(a[0]->Rectangle.width(), b[0]->Rectangle.width(), 1e-6);
        EXPECT_NEAR(a[0]->Rectangle.height(), b[0]->Rectangle.height(), 1e-6);
        ASSERT_EQ(a[0]->Avancos.size(), b[0]->Avancos.size());
        for (size_t i = 0; i < a[0]->Avancos.size(); ++i) EXPECT_NEAR(a[0]->Avancos[i], b[0]->Avancos[i], 1e-4) << i;
        // The page plays back the same pixels.
        QImage ia(rapida.Mida, QImage::Format_RGB32), ib(rapida.Mida, QImage::Format_RGB32);
        ia.fill(Qt::white);
        ib.fill(Qt::white);
        {
            QPainter p(&ia);
            rapida.Draw(p, QRectF(QPointF(0, 0), QSizeF(rapida.Mida)));
        }
        {
            QPainter p(&ib);
            pintor.Draw(p, QRectF(QPointF(0, 0), QSizeF(pintor.Mida)));
        }
        EXPECT_TRUE(ia == ib);
    }
}

TEST(PreviewLiniaText, ALineLeavingItsClippingFrameOrOutsideLatin1IsClippedByThePainter) {
    tLLEtiqueta item(nullptr);
    item.WidthCm = 1;
    item.HeightCm = 0.6;
    tLLFuente font;
    for (const QString& text : {QStringLiteral("Un texto mucho más largo que su marco"), QStringLiteral("€ 12")}) {
        tZ72Metafile m;
        m.Mida = QSize(794, 1123);
        {
            tZ72CanvasMetafile d(m);
            QPainter p(&d);
            DibuixaText(&p, item, tLLTamanyPlana{0, 0, 20, 28}, 100, false, text, tLLaIzquierda, font, 0, tLLRtSi, false, Qt::black);
        }
        const auto t = TextsDe(m);
        ASSERT_FALSE(t.empty()) << text.toStdString();
        bool retallat = false;
        for (const tZ72RegistreMeta& r : m.Registres)
            if (r.Tipus == tZ72RegistreMeta::rEstat && r.AmbRetall) retallat = true;
        EXPECT_TRUE(retallat) << text.toStdString();  // the generic path clips to the frame
    }
}

// A line that leaves the frame that clips it is recorded with the same bytes (states, clips, text, font and
// advances) as the painter's own layout of the item records them, on a page that clips and on one that does not.
TEST(PreviewLiniaText, ALineLeavingItsClippingFrameRecordsThePaintersOwnBytes) {
    struct CasRetall {
        const char* text;
        tLLAlineacion alineacio;
        int estil;
        double ampleCm;
        bool paginaRetalla;
    };
    const CasRetall casos[] = {
        {"Artículo 12345, café", tLLaIzquierda, 0, 1.6, false},
        {"ARTÍCULO 12345, CAFÉ", tLLaDerecha, 0, 1.6, false},
        {"Artículo 12345, café", tLLaCentrado, 1, 1.6, false},
        {"Cursiva que no cabe", tLLaDerecha, 2, 1.2, false},
        {"Artículo 12345, café", tLLaIzquierda, 0, 1.6, true},
        {"1.234.567,89", tLLaDerecha, 1, 0.8, true},
    };
    for (const CasRetall& c : casos) {
        SCOPED_TRACE(testing::Message() << c.text << (c.paginaRetalla ? " on a clipped page" : ""));
        tLLEtiqueta item(nullptr);
        item.LeftCm = 1;
        item.TopCm = 2;
        item.WidthCm = c.ampleCm;
        item.HeightCm = 0.5;
        tLLFuente font;
        font.Style = c.estil;
        const tLLTamanyPlana zona{0.5, 0.5, 20, 28};
        const QString text = QString::fromUtf8(c.text);
        const QRect pagina(0, 0, 700, 1000);
        auto registra = [&](const std::function<void(QPainter&)>& dibuixa) {
            tZ72Metafile m;
            m.Mida = QSize(794, 1123);
            {
                tZ72CanvasMetafile d(m);
                QPainter p(&d);
                if (c.paginaRetalla) p.setClipRect(pagina);
                p.setPen(Qt::blue);
                dibuixa(p);
                p.drawLine(0, 0, 700, 1000);  // with the painter's own pen and clip
            }
            return m;
        };
        const tZ72Metafile rapida = registra([&](QPainter& p) {
            DibuixaText(&p, item, zona, 100, false, text, c.alineacio, font, 0, tLLRtSi, false, Qt::black);
        });
        const tZ72Metafile pintor = registra([&](QPainter& p) {
            const QRectF r = MarcEnPixels(p, item, zona);
            QFont f(font.Name);
            f.setStyleStrategy(QFont::PreferNoShaping);
            f.setBold(c.estil & 1);
            f.setItalic(c.estil & 2);
            f.setPointSizeF(font.Punts());
            const int h = c.alineacio == tLLaDerecha ? Qt::AlignRight : c.alineacio == tLLaCentrado ? Qt::AlignHCenter : Qt::AlignLeft;
            QString t = text;
            if (c.alineacio == tLLaDerecha && (c.estil & 2)) t += u' ';
            p.save();
            p.setPen(Qt::black);
            p.setFont(f);
            p.setClipRect(r, Qt::IntersectClip);
            p.drawText(r, Qt::AlignTop | h, t);
            p.restore();
        });
        ASSERT_EQ(TextsDe(rapida).size(), 1u);
        bool retallat = false;
        for (const tZ72RegistreMeta& r : rapida.Registres)
            if (r.Tipus == tZ72RegistreMeta::rEstat && r.AmbRetall) retallat = true;
        EXPECT_TRUE(retallat);
        EXPECT_EQ(rapida.Registres.size(), pintor.Registres.size());
        EXPECT_EQ(rapida.Bytes(), pintor.Bytes());
    }
}

// Wherever the frame falls on the page's pixels and however the painter is shifted, a line that leaves its
// frame records what the painter's own steps record, and the painter's next drawing keeps its own state.
TEST(PreviewLiniaText, AClippedLineRecordsThePaintersStepsWhereverItsFrameFalls) {
    const QString text = QStringLiteral("Artículo 12345, café con leche");
    tLLFuente font;
    const tLLTamanyPlana zona{0.5, 0.5, 20, 28};
    int comparades = 0;
    for (const QPointF desplacament : {QPointF(0, 0), QPointF(3.3, 7.25), QPointF(-0.5, 0.5)}) {
        for (int pas = 0; pas < 12; ++pas) {
            SCOPED_TRACE(testing::Message() << "shift " << desplacament.x() << "," << desplacament.y() << " step " << pas);
            tLLEtiqueta item(nullptr);
            item.LeftCm = 1 + pas * 0.013;
            item.TopCm = 2 + pas * 0.029;
            item.WidthCm = 1.2 + pas * 0.007;
            item.HeightCm = 0.5;
            auto registra = [&](const std::function<void(QPainter&)>& dibuixa) {
                tZ72Metafile m;
                m.Mida = QSize(794, 1123);
                {
                    tZ72CanvasMetafile d(m);
                    QPainter p(&d);
                    p.translate(desplacament);
                    p.setPen(Qt::darkGreen);
                    dibuixa(p);
                    p.drawRect(QRectF(10, 10, 30, 30));
                }
                return m;
            };
            const tZ72Metafile rapida = registra([&](QPainter& p) {
                DibuixaText(&p, item, zona, 100, false, text, tLLaIzquierda, font, 0, tLLRtSi, false, Qt::red);
            });
            const tZ72Metafile pintor = registra([&](QPainter& p) {
                const QRectF r = MarcEnPixels(p, item, zona);
                QFont f(font.Name);
                f.setStyleStrategy(QFont::PreferNoShaping);
                f.setPointSizeF(font.Punts());
                p.save();
                p.setPen(Qt::red);
                p.setFont(f);
                p.setClipRect(r, Qt::IntersectClip);
                p.drawText(r, Qt::AlignTop | Qt::AlignLeft, text);
                p.restore();
            });
            ASSERT_EQ(TextsDe(rapida).size(), 1u);
            EXPECT_EQ(rapida.Bytes(), pintor.Bytes());
            ++comparades;
        }
    }
    EXPECT_EQ(comparades, 36);
}
