// Metafile pictures of a rich text. Their bytes stay as they came (written back unchanged, never
// run); what the document shows is a picture drawn from them: an enhanced metafile through the
// same SVG converter the reports use, after its records were checked to lie inside the data; any
// other metafile, or one that cannot be drawn, as a framed placeholder box of the picture's size.
#include "Z72.EditorRTF.Document.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdlib>
#include <emf2svg.h>

namespace {

quint32 U32(const QByteArray& b, qsizetype o)
{
    return quint32(quint8(b[o])) | quint32(quint8(b[o + 1])) << 8 | quint32(quint8(b[o + 2])) << 16 |
           quint32(quint8(b[o + 3])) << 24;
}

// The records of an enhanced metafile, walked by their sizes: the first the header (type 1 with
// " EMF" at byte 40), each at least 8 bytes and a multiple of 4, all inside the data, the last
// the end record (type 14).
bool EsEmfSencer(const QByteArray& b)
{
    if (b.size() < 88 || U32(b, 0) != 1 || U32(b, 40) != 0x464D4520u)
        return false;
    qsizetype o = 0;
    int registres = 0;
    while (o + 8 <= b.size()) {
        const quint32 tipus = U32(b, o), mida = U32(b, o + 4);
        if (mida < 8 || mida % 4 != 0 || qsizetype(mida) > b.size() - o || ++registres > 2'000'000)
            return false;
        o += mida;
        if (tipus == 14)
            return true;
    }
    return false;
}

QImage DibuixaEmf(const QByteArray& parEmf, const QSize& parMida)
{
    if (!EsEmfSencer(parEmf))
        return {};
    generatorOptions o{};
    o.nameSpace = const_cast<char*>("");
    o.emfplus = true;
    o.svgDelimiter = true;
    char* sortida = nullptr;
    size_t mida = 0;
    QByteArray dades = parEmf;  // the converter takes a writable buffer
    QByteArray svg;
    if (emf2svg(dades.data(), size_t(dades.size()), &sortida, &mida, &o) != 0 && sortida != nullptr)
        svg = QByteArray(sortida, qsizetype(mida));
    std::free(sortida);
    if (svg.isEmpty())
        return {};
    QSvgRenderer r(svg);
    if (!r.isValid())
        return {};
    QImage img(parMida, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    r.render(&p, QRectF(QPointF(0, 0), QSizeF(parMida)));
    return img;
}

QImage Substitut(const QSize& parMida, const QByteArray& parTipus)
{
    QImage img(parMida, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(245, 245, 245));
    QPainter p(&img);
    p.setPen(QPen(QColor(128, 128, 128), 1));
    p.drawRect(QRect(0, 0, parMida.width() - 1, parMida.height() - 1));
    p.drawLine(0, 0, parMida.width() - 1, parMida.height() - 1);
    p.drawLine(0, parMida.height() - 1, parMida.width() - 1, 0);
    if (parMida.width() > 30 && parMida.height() > 14) {
        p.setPen(QColor(64, 64, 64));
        QFont f = p.font();
        f.setPixelSize(qBound(8, parMida.height() / 6, 14));
        p.setFont(f);
        p.fillRect(QRect(parMida.width() / 2 - 20, parMida.height() / 2 - 9, 40, 18), QColor(245, 245, 245));
        p.drawText(QRect(0, 0, parMida.width(), parMida.height()), Qt::AlignCenter, QString::fromLatin1(parTipus.toUpper()));
    }
    return img;
}

}  // namespace

QSize MidaMetafitxerRTF(const QByteArray& parDades, const QByteArray& parTipus, int parPicW, int parPicH)
{
    // Twips from the size the document asks for, else from the metafile's own frame (hundredths
    // of a millimetre), else 2 by 2 centimetres.
    if (parPicW > 0 && parPicH > 0)
        return {parPicW, parPicH};
    if (parTipus == "emf" && parDades.size() >= 88 && U32(parDades, 0) == 1) {
        const qint64 w = qint64(qint32(U32(parDades, 32))) - qint32(U32(parDades, 24));
        const qint64 h = qint64(qint32(U32(parDades, 36))) - qint32(U32(parDades, 28));
        if (w > 0 && h > 0 && w < 1'000'000 && h < 1'000'000)
            return {int(w * 1440 / 2540), int(h * 1440 / 2540)};
    }
    return {CmATwipsRTF(2), CmATwipsRTF(2)};
}

QImage DibuixaMetafitxerRTF(const QByteArray& parDades, const QByteArray& parTipus, const QSize& parTwips)
{
    // Drawn at twice the screen's resolution, never bigger than 2000 pixels a side.
    QSizeF px(qBound(1.0, parTwips.width() / 7.5, 1e7), qBound(1.0, parTwips.height() / 7.5, 1e7));
    if (px.width() > 2000 || px.height() > 2000)
        px.scale(2000, 2000, Qt::KeepAspectRatio);
    const QSize mida(qMax(1, qRound(px.width())), qMax(1, qRound(px.height())));
    QImage img;
    if (parTipus == "emf")
        img = DibuixaEmf(parDades, mida);
    return img.isNull() ? Substitut(mida, parTipus) : img;
}
