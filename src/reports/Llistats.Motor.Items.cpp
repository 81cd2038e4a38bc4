// Line, shape and picture items: drawn on the page in twips with the y axis up, or written as JSON objects.
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Llistats.Motor.Sortida.h"

#include "Z72.Util.Exception.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgRenderer>

#include <emf2svg.h>

#include <cmath>

// Prints line, shape and picture items of a report, either onto a painter or as JSON objects
// through EscriuExport. Each Imprimir looks at the report's TipusDestiImpressio first: the
// serialized export goes to ExportaSerialitzat, CSV and TXT output nothing, and other destinations
// draw. Drawing starts from CaixaItem, which turns centimetres plus the zone offset into a zoomed
// box in twips, and MapaTwips, which maps that box to the device. Pictures whose TablaFichero is
// filled get their image through this global hook just before they are printed; others use the
// bytes stored in the item.
tLLOnImatgeVariable OnImatgeVariable;

namespace {

// The item's box in twips, y pointing up (negative downwards from the top of the sheet).
struct Caixa {
    // For sizes that are not negative, X2 >= X1 but Y2 <= Y1, because y falls towards the bottom
    // of the sheet. Code needing a positive height must normalize first.
    int X1, Y1, X2, Y2;
};
// The zoom is a percentage: at 50, an offset of 1440 twips becomes 720. The far corner is built
// from the already converted near corner, so position and size are converted separately.
Caixa CaixaItem(const tLLfItem& item, const tLLTamanyPlana& zona, int zoom) {
    Caixa c;
    c.X1 = zoom * ConverteixCmATwips(zona.LeftCm + item.LeftCm) / 100;
    c.Y1 = -(zoom * ConverteixCmATwips(zona.TopCm + item.TopCm) / 100);
    c.X2 = c.X1 + zoom * ConverteixCmATwips(item.WidthCm) / 100;
    c.Y2 = c.Y1 - zoom * ConverteixCmATwips(item.HeightCm) / 100;
    return c;
}

// The canvas in twips with y up; restored when it goes.
class MapaTwips {
public:
    // The scale is multiplied onto the transform the painter already has. The negative y factor is
    // what lets boxes with downward negative y land on the sheet. The painter must outlive this
    // object, and any save made while it lives must be restored before it is destroyed, since
    // restores pair up in reverse order.
    explicit MapaTwips(QPainter* p) : fP(p) {
        fP->save();
        fP->scale(fP->device()->logicalDpiX() / 1440.0, -fP->device()->logicalDpiY() / 1440.0);
        fP->setBackgroundMode(Qt::TransparentMode);
    }
    ~MapaTwips() { fP->restore(); }
    // A point in twips as device pixels of the plain mapping.
    QPointF Pixels(int x, int y) const {
        // Uses the device resolution alone and ignores the painter's current transform. At 96 dpi
        // the point (1440, -1440) becomes (96, 96).
        return QPointF(x * fP->device()->logicalDpiX() / 1440.0, -y * fP->device()->logicalDpiY() / 1440.0);
    }

private:
    QPainter* fP;
};

// Styles not listed fall back to solid. NomEstil holds the same mapping for the JSON export, so a
// new style has to be added in both.
Qt::PenStyle Estil(tLLEstiloLinea e) {
    switch (e) {
    case tLLelTrazos: return Qt::DashLine;
    case tLLelPuntos: return Qt::DotLine;
    case tLLelTrazoPunto: return Qt::DashDotLine;
    case tLLelTrazoPuntoPunto: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}
const char* NomEstil(tLLEstiloLinea e) {
    switch (e) {
    case tLLelTrazos: return "dash";
    case tLLelPuntos: return "dot";
    case tLLelTrazoPunto: return "dashDot";
    case tLLelTrazoPuntoPunto: return "dashDotDot";
    default: return "solid";
    }
}

// A thickness of 250 to 350 thousandths of a millimetre is one device pixel; any other its width in twips.
bool EsFil(qint32 gruix) { return gruix >= 250 && gruix <= 350; }
QPen Llapis(qint32 gruix, qint32 color, tLLEstiloLinea estil) {
    QPen pen(ColorQt(color));
    pen.setStyle(Estil(estil));
    // The cosmetic pen keeps its one pixel width under any painter scale. Other widths are in
    // twips and depend on the MapaTwips scale being active when they are drawn.
    if (EsFil(gruix)) {
        pen.setWidth(1);
        pen.setCosmetic(true);
    } else {
        // The thickness read as centimetres in twips, over 10000: 500 gives 28 twips.
        pen.setWidthF(std::floor(ConverteixCmATwips(double(gruix)) / 10000.0));
    }
    return pen;
}

QByteArray Numero(double x) { return TextJson(NumeroCurt(x)); }

tLLInforme& InformeObligat(tLLInforme* i, const char* classe) {
    if (i == nullptr) throw Exception(QStringLiteral("%1.Imprimir sin TLLInforme").arg(QString::fromLatin1(classe)));
    return *i;
}

}  // namespace

// ---- Line ----

void tLLLinea::Imprimir(tLLInforme& inf, QPainter* parCanvas, const tLLTamanyPlana& zona, int parZoom, bool) {
    InformeObligat(&inf, "tLLLinea");
    // Tested before any canvas check, because the JSON export needs no painter.
    if (inf.TipusDestiImpressio == tLLTDIExporSerialitzat) return ExportaSerialitzat(inf, zona);
    if (inf.TipusDestiImpressio == tLLTDIExportCSV || inf.TipusDestiImpressio == tLLTDIExportTXT) return;
    QPainter* p = parCanvas;
    // Lines marked LineaDePautat obey the report when PautatManual is set: they are skipped if
    // Pautat is off, and otherwise go to the preview canvas if there is one. The null test comes
    // after this, so a preview canvas is enough even when parCanvas is null.
    if (LineaDePautat && inf.PautatManual) {
        if (!inf.Pautat) return;
        if (inf.CanvasPautatPreview != nullptr) p = inf.CanvasPautatPreview;
    }
    if (p == nullptr) return;
    const Caixa c = CaixaItem(*this, zona, parZoom);
    QPointF a(c.X1, c.Y1), b;
    // The diagonal runs from top left to bottom right and the contra-diagonal from top right to
    // bottom left. Vertical lines follow the left edge of the box, and everything else is a
    // horizontal line along its top edge.
    switch (OrientacionLinea) {
    case tLLolVertical: b = QPointF(c.X1, c.Y2); break;
    case tLLolDiagonal: b = QPointF(c.X2, c.Y2); break;
    case tLLolContraDiagonal:
        a = QPointF(c.X2, c.Y1);
        b = QPointF(c.X1, c.Y2);
        break;
    default: b = QPointF(c.X2, c.Y1); break;
    }
    MapaTwips m(p);
    const QPen pen = Llapis(GrosorLineaMm1000, ColorLinea, EstiloLinea);
    if (EsFil(GrosorLineaMm1000)) {
        // The end points are turned into pixels here because the transform is reset before
        // drawing; leaving them in twips would put the line far off. The inner save and restore
        // keep the reset from leaking into the mapping.
        const QPointF pa = m.Pixels(int(a.x()), int(a.y())), pb = m.Pixels(int(b.x()), int(b.y()));
        p->save();
        p->resetTransform();
        p->setPen(pen);
        p->drawLine(pa, pb);
        p->restore();
    } else {
        p->setPen(pen);
        p->drawLine(a, b);
    }
}

void tLLLinea::ExportaSerialitzat(tLLInforme& inf, const tLLTamanyPlana& zona) {
    const char* orie = OrientacionLinea == tLLolVertical ? "V" : OrientacionLinea == tLLolDiagonal ? "D" : OrientacionLinea == tLLolContraDiagonal ? "C" : "H";
    QByteArray j = "{\"tipus\":\"linia\"";
    // Positions and sizes are exported in centimetres with the zone offset added and no zoom
    // applied.
    j += ",\"left\":" + Numero(zona.LeftCm + LeftCm) + ",\"top\":" + Numero(zona.TopCm + TopCm);
    j += ",\"width\":" + Numero(WidthCm) + ",\"height\":" + Numero(HeightCm);
    j += ",\"thick\":" + Numero(GrosorLineaMm1000);
    j += ",\"linec\":" + TextJson(QString::fromLatin1(ColorHex(ColorLinea)));
    j += ",\"style\":" + TextJson(QString::fromLatin1(NomEstil(EstiloLinea)));
    j += ",\"orie\":" + TextJson(QString::fromLatin1(orie)) + "}";
    // The object starts with a comma, so it relies on something having been written before it in
    // the export.
    inf.EscriuExport(",\r\n" + j + "\r\n");
}

// ---- Shape ----

void tLLFigura::Imprimir(tLLInforme& inf, QPainter* p, const tLLTamanyPlana& zona, int parZoom, bool) {
    InformeObligat(&inf, "tLLFigura");
    if (inf.TipusDestiImpressio == tLLTDIExporSerialitzat) return ExportaSerialitzat(inf, zona);
    if (inf.TipusDestiImpressio == tLLTDIExportCSV || inf.TipusDestiImpressio == tLLTDIExportTXT || p == nullptr) return;
    const Caixa c = CaixaItem(*this, zona, parZoom);
    static const Qt::BrushStyle kTrames[] = {Qt::NoBrush,     Qt::SolidPattern, Qt::HorPattern,   Qt::VerPattern,
                                             Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    // Relleno indexes the pattern table, so the order of kTrames is part of its meaning. Values
    // outside the range are clamped: -1 gives no brush and 9 gives the diagonal cross.
    const QBrush brotxa(ColorQt(ColorFondo), kTrames[std::clamp(int(Relleno), 0, 7)]);
    MapaTwips m(p);
    const QPen pen = Llapis(GrosorLineaMm1000, ColorLinea, EstiloLinea);
    QRectF r(QPointF(c.X1, c.Y1), QPointF(c.X2, c.Y2));
    const int mi = std::min(c.X2 - c.X1, c.Y2 - c.Y1);
    double radiX = std::abs(mi) / 4 / 2.0, radiY = std::abs(mi / 4) / 2.0;
    if (EsFil(GrosorLineaMm1000)) {
        // One device pixel: drawn in plain pixels.
        const double sx = p->device()->logicalDpiX() / 1440.0, sy = p->device()->logicalDpiY() / 1440.0;
        r = QRectF(m.Pixels(c.X1, c.Y1), m.Pixels(c.X2, c.Y2));
        // The corner radii were computed in twips, so they need the same conversion as the
        // rectangle once the transform is reset.
        radiX *= sx;
        radiY *= sy;
        p->save();
        p->resetTransform();
    } else {
        // Both branches save once, which lets the single restore at the end serve either.
        p->save();
    }
    // In twips the bottom edge has the smaller y, giving a rectangle of negative height;
    // normalizing swaps the edges before Qt draws it.
    r = r.normalized();
    p->setPen(pen);
    p->setBrush(brotxa);
    if (Forma == tLLfrcRectanguloRedondeado) p->drawRoundedRect(r, radiX, radiY, Qt::AbsoluteSize);
    else if (Forma == tLLfrcCirculo) p->drawEllipse(r);
    else p->drawRect(r);
    p->restore();
}

void tLLFigura::ExportaSerialitzat(tLLInforme& inf, const tLLTamanyPlana& zona) {
    const char* forma = Forma == tLLfrcRectanguloRedondeado ? "rectangleArrodonit" : Forma == tLLfrcCirculo ? "cercle" : "rectangle";
    QByteArray j = "{\"tipus\":\"figura\",\"forma\":" + TextJson(QString::fromLatin1(forma));
    j += ",\"left\":" + Numero(zona.LeftCm + LeftCm) + ",\"top\":" + Numero(zona.TopCm + TopCm);
    j += ",\"width\":" + Numero(WidthCm) + ",\"height\":" + Numero(HeightCm);
    j += ",\"thick\":" + Numero(GrosorLineaMm1000);
    j += ",\"linec\":" + TextJson(QString::fromLatin1(ColorHex(ColorLinea)));
    j += ",\"style\":" + TextJson(QString::fromLatin1(NomEstil(EstiloLinea)));
    // The background colour drops the first character of what ColorHex returns, while the line
    // colour keeps it. Readers of the JSON have to treat the two fields differently.
    j += ",\"backgc\":" + TextJson(QString::fromLatin1(ColorHex(ColorFondo).mid(1))) + "}";
    inf.EscriuExport(",\r\n" + j + "\r\n");
}

// ---- Picture ----

namespace {
// An enhanced metafile begins with its header record (type 1) and carries " EMF" at byte 40.
bool EsEmf(const QByteArray& b) {
    auto u32 = [&](int o) { return quint32(quint8(b[o])) | quint32(quint8(b[o + 1])) << 8 | quint32(quint8(b[o + 2])) << 16 | quint32(quint8(b[o + 3])) << 24; };
    // The size test must stay first, since it guards the byte reads after it. The bytes 20 45 4D
    // 46 read in little-endian order give 0x464D4520.
    return b.size() >= 88 && u32(0) == 1 && u32(40) == 0x464D4520u;
}

QByteArray EmfASvg(const QByteArray& parEmf) {
    generatorOptions o{};
    o.nameSpace = const_cast<char*>("");
    o.emfplus = true;
    o.svgDelimiter = true;
    char* sortida = nullptr;
    size_t mida = 0;
    QByteArray dades = parEmf;  // the converter takes a writable buffer
    QByteArray svg;
    // The result is copied into the QByteArray before the converter's buffer is freed. On failure
    // the SVG stays empty, which the caller tests for.
    if (emf2svg(dades.data(), size_t(dades.size()), &sortida, &mida, &o) != 0 && sortida != nullptr) svg = QByteArray(sortida, qsizetype(mida));
    std::free(sortida);
    return svg;
}
}  // namespace

namespace {
bool EsPng(const QByteArray& b) { return b.startsWith("\x89PNG\r\n\x1a\n"); }
bool EsJpeg(const QByteArray& b) { return b.size() > 3 && b.startsWith("\xff\xd8\xff"); }
}  // namespace

// Checks signatures only, so an accepted picture may still fail to decode. Both buffers are
// examined whatever EsMetaFile says, and empty ones pass. The reason is written only on refusal,
// and parMotiu may be null.
bool FormatImatgeAdmes(const tLLImagen& parImatge, QString* parMotiu) {
    auto refusa = [&](const QString& m) {
        if (parMotiu != nullptr) *parMotiu = m;
        return false;
    };
    const QString nom = parImatge.Name.isEmpty() ? QStringLiteral("(sin nombre)") : parImatge.Name;
    if (!parImatge.MetaFile.isEmpty() && !EsEmf(parImatge.MetaFile))
        return refusa(QStringLiteral("la imagen %1 guarda un metarchivo que no es EMF").arg(nom));
    if (!parImatge.ImagenBinario.isEmpty() && !EsPng(parImatge.ImagenBinario) && !EsJpeg(parImatge.ImagenBinario))
        return refusa(QStringLiteral("la imagen %1 no es PNG ni JPEG").arg(nom));
    return true;
}

// An image already loaded wins over the stored bytes. When those are missing, of another format or
// undecodable, a single white pixel is returned, so callers never receive a null image.
QImage tLLImagen::Bitmap() const {
    if (!ImatgeCarregada.isNull()) return ImatgeCarregada;
    QImage i;
    const char* format = EsPng(ImagenBinario) ? "PNG" : EsJpeg(ImagenBinario) ? "JPEG" : nullptr;
    if (format == nullptr || !i.loadFromData(ImagenBinario, format) || i.isNull()) {
        i = QImage(1, 1, QImage::Format_RGB32);
        i.fill(Qt::white);
    }
    return i;
}

bool tLLImagen::ImatgeVariableImprimeixValor(tLLInforme& inf) {
    if (!OnImatgeVariable) return false;
    tLLDocument* d = inf.Document();
    // Cleared before the hook runs, so that a picture from an earlier print is not shown again if
    // the hook sets none.
    ImatgeCarregada = QImage();
    return OnImatgeVariable(d != nullptr ? d->ThreadZ72Ptr : inf.ThreadZ72Ptr, TablaFichero.trimmed(), *this, inf);
}

void tLLImagen::Imprimir(tLLInforme& inf, QPainter* p, const tLLTamanyPlana& zona, int parZoom, bool) {
    InformeObligat(&inf, "tLLImagen");
    const bool variable = !TablaFichero.trimmed().isEmpty();
    // This runs before the destination is examined, so the hook is called and the height recorded
    // for text exports too. Without a usable image the item prints nothing and leaves the recorded
    // height untouched.
    if (variable) {
        EsMetaFile = false;
        if (!ImatgeVariableImprimeixValor(inf) || ImatgeCarregada.isNull() || ImatgeCarregada.width() == 0) return;
        if (inf.fNumBandaImprimint >= 0 && inf.fNumBandaImprimint < inf.Bandas->Count() &&
            inf.Bandas->fGetBanda(inf.fNumBandaImprimint)->TipoBanda == tLLTB_Detalle)
            inf.HeightCmOcupatPerImatgeAnterior = HeightCm;
    }
    if (inf.TipusDestiImpressio == tLLTDIExporSerialitzat) return ExportaSerialitzat(inf, zona);
    if (inf.TipusDestiImpressio == tLLTDIExportCSV || inf.TipusDestiImpressio == tLLTDIExportTXT || p == nullptr) return;
    const Caixa c = CaixaItem(*this, zona, parZoom);
    QRectF r;
    {
        // The mapping is needed only to compute the frame in pixels. Its scope closes here so that
        // the picture is drawn without the flipped twips scale.
        MapaTwips m(p);
        r = QRectF(m.Pixels(c.X1, c.Y1), m.Pixels(c.X2, c.Y2)).normalized();
    }
    if (EsMetaFile && !variable && EsEmf(MetaFile)) {
        // An enhanced metafile is turned into SVG and drawn stretched over the frame.
        const QByteArray svg = EmfASvg(MetaFile);
        QSvgRenderer r2(svg);
        if (svg.isEmpty() || !r2.isValid()) return;
        // Metafiles fill the frame even if distorted, whereas bitmaps below keep their
        // proportions.
        r2.setAspectRatioMode(Qt::IgnoreAspectRatio);
        r2.render(p, r);
        return;
    }
    // Only enhanced metafiles are drawn; other bytes never reach a painter (the reader refuses them).
    if (EsMetaFile && !variable) return;
    QImage bmp = Bitmap();
    if (bmp.width() == 0 || bmp.height() == 0) return;
    const qint64 w = qint64(std::lround(r.width())), h = qint64(std::lround(r.height())), W = bmp.width(), H = bmp.height();
    const bool gira = Rotacion == tLLr90 || Rotacion == tLLr270;
    // Scales are in thousandths, and the smaller one makes the picture fit both ways. A 600x300
    // bitmap in a 300x200 frame gives 500 and 666, so it is drawn 300x150, 25 pixels below the
    // top. Turned by 90 degrees, its sides swap: the scales are 1000 and 333, and it is drawn
    // 99x199. Divisions truncate, so the result does not exceed the frame.
    const qint64 a = gira ? w * 1000 / H : w * 1000 / W, b = gira ? h * 1000 / W : h * 1000 / H;
    const qint64 escala = std::min(a, b);
    const qint64 nouAmple = escala * (gira ? H : W) / 1000, nouAlt = escala * (gira ? W : H) / 1000;
    const QRectF desti(r.left() + (w - nouAmple) / 2, r.top() + (h - nouAlt) / 2, double(nouAmple), double(nouAlt));
    // The numeric value of Rotacion counts quarter turns, and the negative angle makes them
    // counterclockwise. The sides swapped above must match this turn.
    if (Rotacion != tLLr0) bmp = bmp.convertToFormat(QImage::Format_ARGB32).transformed(QTransform().rotate(-90.0 * int(Rotacion)));
    p->drawImage(desti, bmp);
}

void tLLImagen::ExportaSerialitzat(tLLInforme& inf, const tLLTamanyPlana& zona) {
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    // The picture is re-encoded, so a stored JPEG also leaves as PNG, and undecodable bytes leave
    // as the white pixel from Bitmap.
    Bitmap().save(&b, "PNG");
    QByteArray j = "{\"tipus\":\"imatge\"";
    j += ",\"left\":" + Numero(zona.LeftCm + LeftCm) + ",\"top\":" + Numero(zona.TopCm + TopCm);
    j += ",\"width\":" + Numero(WidthCm) + ",\"height\":" + Numero(HeightCm);
    // Base64 text has no characters that JSON needs escaped, so it is inserted without TextJson.
    j += ",\"png\":\"data:image/png;base64," + png.toBase64() + "\"}";
    inf.EscriuExport("," + j);
}
