// Metafile pictures of a rich text. Their bytes stay as they came (written back unchanged, never
// run); what the document shows is a picture drawn from them: an enhanced metafile through the
// same SVG converter the reports use, after its records were checked to lie inside the data; a
// Windows metafile by our own reader of its drawing records (lines, shapes, text, the pens,
// brushes and fonts they use); one that cannot be drawn as a framed placeholder box of the
// picture's size.
#include "Z72.EditorRTF.Document.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStringDecoder>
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

quint16 U16(const QByteArray& b, qsizetype o)
{
    return quint16(quint8(b[o])) | quint16(quint8(b[o + 1])) << 8;
}

qint16 I16(const QByteArray& b, qsizetype o)
{
    return qint16(U16(b, o));
}

QColor ColorRef(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// A Windows metafile drawn on an image: its records walked by their sizes, each read only inside
// its own bytes; what is not a drawing record is passed over. Empty when the data is not a
// metafile or a record runs past it.
QImage DibuixaWmf(const QByteArray& parWmf, const QSize& parMida)
{
    qsizetype o = 0;
    QRectF marc;  // the placeable header's frame, in logical units
    if (parWmf.size() >= 22 && U32(parWmf, 0) == 0x9AC6CDD7u) {
        marc = QRectF(QPointF(I16(parWmf, 6), I16(parWmf, 8)), QPointF(I16(parWmf, 10), I16(parWmf, 12)));
        o = 22;
    }
    if (parWmf.size() < o + 18)
        return {};
    const quint16 tipus = U16(parWmf, o), capcalera = U16(parWmf, o + 2);
    if ((tipus != 1 && tipus != 2) || capcalera != 9)
        return {};
    const int nombreObjectes = qMin<int>(U16(parWmf, o + 10), 4096);
    o += 18;

    struct Objecte {
        enum { Cap, Llapis, Pinzell, Lletra } Tipus = Cap;
        QPen Pen;
        QBrush Brush;
        QFont Font;
        int AlcadaLletra = 0;
    };
    QList<Objecte> objectes(nombreObjectes);
    QPointF origen(0, 0);
    QSizeF extensio = marc.isValid() ? marc.size() : QSizeF();
    if (marc.isValid())
        origen = marc.topLeft();
    QPen llapis(Qt::black);
    QBrush pinzell(Qt::white);
    QFont lletra;
    int alcadaLletra = 12;
    QColor colorText(Qt::black);
    bool fonsOpac = true;
    QColor colorFons(Qt::white);
    Qt::FillRule regla = Qt::OddEvenFill;
    QPointF posicio;

    QImage img(parMida, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const auto transforma = [&] {
        // Logical units into the picture: the window's origin and extent fill the image.
        QTransform t;
        if (extensio.width() != 0 && extensio.height() != 0) {
            t.scale(parMida.width() / extensio.width(), parMida.height() / extensio.height());
            t.translate(-origen.x(), -origen.y());
        }
        p.setTransform(t);
    };
    transforma();
    const auto punt = [&](qsizetype at) { return QPointF(I16(parWmf, at), I16(parWmf, at + 2)); };
    const auto escalaY = [&] { return extensio.height() != 0 ? std::abs(parMida.height() / extensio.height()) : 1.0; };
    const auto escriu = [&](QPointF on, const QString& text) {
        if (text.isEmpty())
            return;
        // Text is drawn upright at the device's scale, its height the font's in logical units.
        const QPointF d = p.transform().map(on);
        p.save();
        p.resetTransform();
        QFont f = lletra;
        f.setPixelSize(qBound(1, qRound(std::abs(alcadaLletra) * escalaY()), 2000));
        p.setFont(f);
        const QFontMetricsF fm(f);
        if (fonsOpac)
            p.fillRect(QRectF(d, QSizeF(fm.horizontalAdvance(text), fm.height())), colorFons);
        p.setPen(colorText);
        p.drawText(d + QPointF(0, fm.ascent()), text);
        p.restore();
    };
    const auto textAnsi = [](const QByteArray& b) {
        QStringDecoder dec("Windows-1252");
        return dec.isValid() ? QString(dec.decode(b)) : QString::fromLatin1(b);
    };
    int registres = 0;
    while (o + 6 <= parWmf.size()) {
        const qint64 paraules = U32(parWmf, o);
        const quint16 funcio = U16(parWmf, o + 4);
        if (paraules < 3 || paraules * 2 > parWmf.size() - o || ++registres > 1'000'000)
            return {};
        const qsizetype a = o + 6;  // the record's parameters
        const qsizetype fi = o + paraules * 2;
        const auto te = [&](qsizetype n) { return a + n <= fi; };
        o = fi;
        switch (funcio) {
        case 0x0000: return img;  // end of the metafile
        case 0x020B:              // window origin
            if (te(4)) {
                origen = QPointF(I16(parWmf, a + 2), I16(parWmf, a));
                transforma();
            }
            break;
        case 0x020C:  // window extent
            if (te(4)) {
                extensio = QSizeF(I16(parWmf, a + 2), I16(parWmf, a));
                transforma();
            }
            break;
        case 0x02FA:  // a pen
        case 0x02FC:  // a brush
        case 0x02FB:  // a font
        {
            Objecte ob;
            if (funcio == 0x02FA && te(10)) {
                const quint16 estil = U16(parWmf, a);
                ob.Tipus = Objecte::Llapis;
                ob.Pen = (estil & 0x0F) == 5 ? QPen(Qt::NoPen) : QPen(ColorRef(U32(parWmf, a + 6)));
                if (ob.Pen.style() != Qt::NoPen) {
                    ob.Pen.setWidthF(qMax<qreal>(0, I16(parWmf, a + 2)));
                    ob.Pen.setCosmetic(I16(parWmf, a + 2) <= 1);
                    const Qt::PenStyle estils[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
                    if ((estil & 0x0F) < 5)
                        ob.Pen.setStyle(estils[estil & 0x0F]);
                }
            } else if (funcio == 0x02FC && te(8)) {
                ob.Tipus = Objecte::Pinzell;
                const quint16 estil = U16(parWmf, a);
                ob.Brush = estil == 1 ? QBrush(Qt::NoBrush) : QBrush(ColorRef(U32(parWmf, a + 2)));
            } else if (funcio == 0x02FB && te(18)) {
                ob.Tipus = Objecte::Lletra;
                ob.AlcadaLletra = I16(parWmf, a);
                ob.Font.setWeight(U16(parWmf, a + 8) >= 600 ? QFont::Bold : QFont::Normal);
                ob.Font.setItalic(quint8(parWmf[a + 10]) != 0);
                ob.Font.setUnderline(quint8(parWmf[a + 11]) != 0);
                ob.Font.setStrikeOut(quint8(parWmf[a + 12]) != 0);
                QByteArray nom = parWmf.mid(a + 18, qMin<qsizetype>(32, fi - (a + 18)));
                nom.truncate(nom.indexOf('\0') >= 0 ? nom.indexOf('\0') : nom.size());
                if (!nom.isEmpty())
                    ob.Font.setFamily(textAnsi(nom));
            }
            // The object takes the first free place of the table.
            for (Objecte& lloc : objectes)
                if (lloc.Tipus == Objecte::Cap) {
                    lloc = ob.Tipus == Objecte::Cap ? Objecte{Objecte::Pinzell, {}, QBrush(Qt::NoBrush), {}, 0} : ob;
                    break;
                }
            break;
        }
        case 0x012D:  // select an object
            if (te(2) && U16(parWmf, a) < objectes.size()) {
                const Objecte& ob = objectes.at(U16(parWmf, a));
                if (ob.Tipus == Objecte::Llapis)
                    llapis = ob.Pen;
                else if (ob.Tipus == Objecte::Pinzell)
                    pinzell = ob.Brush;
                else if (ob.Tipus == Objecte::Lletra) {
                    lletra = ob.Font;
                    alcadaLletra = ob.AlcadaLletra != 0 ? ob.AlcadaLletra : 12;
                }
            }
            break;
        case 0x01F0:  // delete an object
            if (te(2) && U16(parWmf, a) < objectes.size())
                objectes[U16(parWmf, a)] = Objecte{};
            break;
        case 0x0209:
            if (te(4))
                colorText = ColorRef(U32(parWmf, a));
            break;
        case 0x0201:
            if (te(4))
                colorFons = ColorRef(U32(parWmf, a));
            break;
        case 0x0102:
            if (te(2))
                fonsOpac = U16(parWmf, a) == 2;
            break;
        case 0x0106:
            if (te(2))
                regla = U16(parWmf, a) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
            break;
        case 0x0214:  // move to
            if (te(4))
                posicio = QPointF(I16(parWmf, a + 2), I16(parWmf, a));
            break;
        case 0x0213:  // line to
            if (te(4)) {
                const QPointF q(I16(parWmf, a + 2), I16(parWmf, a));
                p.setPen(llapis);
                p.drawLine(posicio, q);
                posicio = q;
            }
            break;
        case 0x0325:  // polyline
        case 0x0324:  // polygon
            if (te(2)) {
                const int n = U16(parWmf, a);
                if (!te(2 + qsizetype(n) * 4))
                    break;
                QPolygonF pol;
                for (int i = 0; i < n; ++i)
                    pol << punt(a + 2 + qsizetype(i) * 4);
                p.setPen(llapis);
                if (funcio == 0x0325) {
                    p.drawPolyline(pol);
                } else {
                    p.setBrush(pinzell);
                    p.drawPolygon(pol, regla);
                }
            }
            break;
        case 0x0538:  // several polygons
            if (te(2)) {
                const int n = U16(parWmf, a);
                if (!te(2 + qsizetype(n) * 2))
                    break;
                qsizetype q = a + 2 + qsizetype(n) * 2;
                QPainterPath cami;
                cami.setFillRule(regla);
                for (int i = 0; i < n; ++i) {
                    const int punts = U16(parWmf, a + 2 + qsizetype(i) * 2);
                    if (q + qsizetype(punts) * 4 > fi)
                        break;
                    QPolygonF pol;
                    for (int k = 0; k < punts; ++k, q += 4)
                        pol << punt(q);
                    cami.addPolygon(pol);
                    cami.closeSubpath();
                }
                p.setPen(llapis);
                p.setBrush(pinzell);
                p.drawPath(cami);
            }
            break;
        case 0x041B:  // rectangle
        case 0x0418:  // ellipse
            if (te(8)) {
                const QRectF r(QPointF(I16(parWmf, a + 6), I16(parWmf, a + 4)), QPointF(I16(parWmf, a + 2), I16(parWmf, a)));
                p.setPen(llapis);
                p.setBrush(pinzell);
                if (funcio == 0x041B)
                    p.drawRect(r.normalized());
                else
                    p.drawEllipse(r.normalized());
            }
            break;
        case 0x061C:  // rounded rectangle
            if (te(12)) {
                const QRectF r(QPointF(I16(parWmf, a + 10), I16(parWmf, a + 8)), QPointF(I16(parWmf, a + 6), I16(parWmf, a + 4)));
                p.setPen(llapis);
                p.setBrush(pinzell);
                p.drawRoundedRect(r.normalized(), I16(parWmf, a + 2) / 2.0, I16(parWmf, a) / 2.0);
            }
            break;
        case 0x0521:  // text
            if (te(2)) {
                const int n = U16(parWmf, a);
                const qsizetype ple = (n + 1) / 2 * 2;
                if (te(2 + ple + 4))
                    escriu(QPointF(I16(parWmf, a + 2 + ple + 2), I16(parWmf, a + 2 + ple)), textAnsi(parWmf.mid(a + 2, n)));
            }
            break;
        case 0x0A32:  // text with options
            if (te(8)) {
                const int n = U16(parWmf, a + 4);
                const quint16 opcions = U16(parWmf, a + 6);
                const qsizetype text = a + 8 + ((opcions & 0x0006) ? 8 : 0);
                if (text + n <= fi)
                    escriu(QPointF(I16(parWmf, a + 2), I16(parWmf, a)), textAnsi(parWmf.mid(text, n)));
            }
            break;
        default: break;
        }
    }
    return {};  // no end record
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
    // A placeable Windows metafile: its frame in logical units and the units per inch.
    if (parTipus == "wmf" && parDades.size() >= 22 && U32(parDades, 0) == 0x9AC6CDD7u && U16(parDades, 14) > 0) {
        const qint64 w = qint64(I16(parDades, 10)) - I16(parDades, 6), h = qint64(I16(parDades, 12)) - I16(parDades, 8);
        const qint64 polzada = U16(parDades, 14);
        if (w > 0 && h > 0)
            return {int(qMin<qint64>(1'000'000, w * 1440 / polzada)), int(qMin<qint64>(1'000'000, h * 1440 / polzada))};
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
    else if (parTipus == "wmf")
        img = DibuixaWmf(parDades, mida);
    return img.isNull() ? Substitut(mida, parTipus) : img;
}
