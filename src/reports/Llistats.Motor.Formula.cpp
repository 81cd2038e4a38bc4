// Formula and label items: value to text, drawing, and the text, CSV, spreadsheet and JSON exports.
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Sortida.h"

#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPaintEngine>
#include <QRawFont>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>
#include "Z72.Defs.HintAPreview.h"

namespace {
// The recognition the engine asks: FuncioHintAPreviewText when set, else the product's hook.
const tLLFuncioHintAPreviewText& HookHintAPreviewText()
{
    return FuncioHintAPreviewText ? FuncioHintAPreviewText : HooksHintAPreview().OnHintAPreviewText;
}
}  // namespace

QByteArray TextJson(const QString& parText) {
    QByteArray r = "\"";
    const QByteArray u = parText.toUtf8();
    for (char c : u) {
        const uchar x = uchar(c);
        switch (c) {
        case '"': r += "\\\""; break;
        case '\\': r += "\\\\"; break;
        case '\n': r += "\\n"; break;
        case '\r': r += "\\r"; break;
        case '\t': r += "\\t"; break;
        case '\b': r += "\\b"; break;
        case '\f': r += "\\f"; break;
        default:
            if (x < 0x20) r += QByteArray("\\u00") + QByteArray::number(x, 16).rightJustified(2, '0');
            else r += c;
        }
    }
    return r + '"';
}

QString NumeroCurt(double parValor) {
    QString s = QString::number(parValor, 'g', 15);
    if (s.contains(u'e')) s = QString::number(parValor, 'f', 6);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    return s.replace(u'.', SeparadorDecimalPrograma());
}

QString FormataImport(qint64 u, int d, QChar sepDecimal, QChar sepMilers) {
    // Written right to left into a buffer: a report writes an amount for every row.
    if (d > 20) {
        const QString r = FormataImport(u, 4, sepDecimal, sepMilers);
        return r + QString(d - 4, u'0');
    }
    const bool negatiu = u < 0;
    quint64 a = negatiu ? quint64(0) - quint64(u) : quint64(u);
    char16_t fraccio[24];
    int nf = 0;
    auto xifres = [&](quint64 v, int n) {
        for (int i = n - 1; i >= 0; --i, v /= 10) fraccio[i] = char16_t(u'0' + v % 10);
        nf = n;
    };
    if (d < 0) {
        xifres(a % 10000, 4);
        while (nf > 0 && fraccio[nf - 1] == u'0') --nf;
        a /= 10000;
    } else if (d <= 4) {
        quint64 div = 1;
        for (int i = d; i < 4; ++i) div *= 10;
        a = (a + div / 2) / div;  // half away from zero
        quint64 escala = 1;
        for (int i = 0; i < d; ++i) escala *= 10;
        if (d > 0) xifres(a % escala, d);
        a /= escala;
    } else {
        xifres(a % 10000, 4);
        for (int i = 4; i < d; ++i) fraccio[i] = u'0';
        nf = d;
        a /= 10000;
    }
    bool significatiu = a != 0;
    for (int i = 0; i < nf && !significatiu; ++i) significatiu = fraccio[i] != u'0';
    char16_t buf[64];
    int p = 64;
    if (nf > 0) {
        p -= nf;
        std::copy(fraccio, fraccio + nf, buf + p);
        buf[--p] = sepDecimal.unicode();
    }
    int n = 0;
    do {
        if (n > 0 && n % 3 == 0 && !sepMilers.isNull()) buf[--p] = sepMilers.unicode();
        buf[--p] = char16_t(u'0' + a % 10);
        a /= 10;
        ++n;
    } while (a != 0);
    if (negatiu && significatiu) buf[--p] = u'-';
    return QString(reinterpret_cast<const QChar*>(buf + p), 64 - p);
}

QByteArray TextOEM(const QString& parText) {
    static const char16_t alts[128] = {
        0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
        0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0x192,
        0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xAE, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
        0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0xC1, 0xC2, 0xC0, 0xA9, 0x2563, 0x2551, 0x2557, 0x255D, 0xA2, 0xA5, 0x2510,
        0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0xE3, 0xC3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0xA4,
        0xF0, 0xD0, 0xCA, 0xCB, 0xC8, 0x131, 0xCD, 0xCE, 0xCF, 0x2518, 0x250C, 0x2588, 0x2584, 0xA6, 0xCC, 0x2580,
        0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xFE, 0xDE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4,
        0xAD, 0xB1, 0x2017, 0xBE, 0xB6, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8, 0xB7, 0xB9, 0xB3, 0xB2, 0x25A0, 0xA0};
    QByteArray r;
    r.reserve(parText.size());
    for (QChar c : parText) {
        const char16_t u = c.unicode();
        if (u < 128) {
            r += char(u);
            continue;
        }
        int i = 0;
        while (i < 128 && alts[i] != u) ++i;
        r += i < 128 ? char(0x80 + i) : '?';
    }
    return r;
}

QColor ColorQt(qint32 c) {
    if ((quint32(c) & 0xFF000000u) == 0xFF000000u) {
        // System colours: text colours black, backgrounds white.
        const int n = c & 0xFF;
        return (n == 5 || n == 15 || n == 24) ? QColor(Qt::white) : QColor(Qt::black);
    }
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
QByteArray ColorHex(qint32 c) {
    const QColor q = ColorQt(c);
    return "#" + QByteArray::number((q.red() << 16) | (q.green() << 8) | q.blue(), 16).rightJustified(6, '0').toUpper();
}

// Half of a signed number, truncated toward zero.
int Meitat(int x) { return x / 2; }

namespace {

// A font on a device as a line of Latin-1 text is laid out without shaping: the painter's resolved font, its
// ascent and descent, and each character's glyph and advance, measured once and kept for the next texts.
struct MesuresLinia {
    QString Nom;
    int Estil = 0;
    double Punts = 0;
    int DpiX = 0, DpiY = 0;
    QFont Font;  // as QPainter::setFont resolves it for the device
    QRawFont Cru;
    double Ascent = 0, Descent = 0;
    // Whether a line is the sum of its characters' advances (no kerning pairs applied): otherwise the
    // painter lays every text of this font out.
    bool PerCaracters = false;
    std::array<float, 256> Avancos{};  // negative: not measured yet
    std::array<quint32, 256> Glifs{};   // 0: the font lacks the character
    // Each measured character's ink about its origin on the baseline (empty: none), for the image's clip.
    std::array<QRectF, 256> Tinta{};
};

const QRectF& TintaGlif(const MesuresLinia& m, char16_t u) { return m.Tinta[u]; }

// The font of a text item: the name, style bits (bold, italic, underline, strike-out) and points.
QFont FontDeText(const QString& nom, int estil, double punts) {
    QFont f(nom);
    // No ligatures: a PDF reader must get back the letters ("fi", not one sign), and the screen measures alike.
    f.setStyleStrategy(QFont::PreferNoShaping);
    f.setBold(estil & 1);
    f.setItalic(estil & 2);
    f.setUnderline(estil & 4);
    f.setStrikeOut(estil & 8);
    f.setPointSizeF(punts);
    return f;
}

MesuresLinia& Mesures(QPainter& p, const QString& nom, int estil, double punts) {
    // A page draws many texts in few fonts; each thread keeps its own (fonts are measured where they are used).
    thread_local std::vector<std::unique_ptr<MesuresLinia>> fonts;
    QPaintDevice* d = p.device();
    const int dpiX = d->logicalDpiX(), dpiY = d->logicalDpiY();
    for (auto& m : fonts)
        if (m->Estil == estil && m->Punts == punts && m->DpiX == dpiX && m->DpiY == dpiY && m->Nom == nom) return *m;
    auto m = std::make_unique<MesuresLinia>();
    const QFont f = FontDeText(nom, estil, punts);
    m->Nom = nom;
    m->Estil = estil;
    m->Punts = punts;
    m->DpiX = dpiX;
    m->DpiY = dpiY;
    const QFont abans = p.font();
    p.setFont(f);
    m->Font = p.font();
    p.setFont(abans);
    const QFontMetricsF fm(m->Font, d);
    m->Ascent = fm.ascent();
    m->Descent = fm.descent();
    m->Cru = QRawFont::fromFont(m->Font);
    m->Avancos.fill(-1.0f);
    const QString prova = QStringLiteral("AVATAR To Wa, fi ffl 7.1");
    double suma = 0;
    for (QChar c : prova) suma += fm.horizontalAdvance(c);
    m->PerCaracters = m->Cru.isValid() && suma == fm.horizontalAdvance(prova);
    if (fonts.size() >= 16) fonts.erase(fonts.begin());
    fonts.push_back(std::move(m));
    return *fonts.back();
}

// The advances of a one-line text, true when each of its characters has a glyph of the font itself and lays
// out alone (no controls, tabs or soft hyphens); its width is their sum.
bool AvancosLinia(MesuresLinia& m, QPaintDevice* d, const QString& text, std::vector<float>& avancos, std::vector<quint32>& glifs,
                  double& ample) {
    if (!m.PerCaracters) return false;
    const qsizetype n = text.size();
    avancos.resize(size_t(n));
    glifs.resize(size_t(n));
    std::optional<QFontMetricsF> fm;
    ample = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0xAD || u > 0xFF) return false;
        float& a = m.Avancos[u];
        if (a < 0) {
            if (!fm) fm.emplace(m.Font, d);
            const QChar c(u);
            int quants = 1;
            quint32 g = 0;
            if (!m.Cru.glyphIndexesForChars(&c, 1, &g, &quants) || quants != 1) g = 0;
            m.Glifs[u] = g;
            m.Tinta[u] = g != 0 ? m.Cru.boundingRect(g) : QRectF();
            a = float(fm->horizontalAdvance(c));
        }
        if (m.Glifs[u] == 0) return false;
        avancos[size_t(i)] = a;
        glifs[size_t(i)] = m.Glifs[u];
        ample += a;
    }
    return true;
}

// The pen of a text's colour, set only when the painter draws with another.
void PenDeText(QPainter* p, const QColor& color) {
    thread_local QPen pen;
    if (pen.color() != color || pen.style() != Qt::SolidLine) pen = QPen(color);
    if (p->pen() != pen) p->setPen(pen);
}

// The texts a band's items draw straight on a PDF page while a tLLTextsPdfJunts is open on its painter:
// the glyphs of consecutive texts of one font and colour, each at its place on the page, drawn as one
// run when the font or colour changes or anything else is to be drawn. The page gets the same glyphs at
// the same places, without the state saved, set and restored around each text's run.
struct TextsPdfPendents {
    QPainter* Painter = nullptr;
    QRawFont Font;
    QColor Color;
    QTransform Transformacio;
    std::vector<quint32> Glifs;
    std::vector<QPointF> Posicions;
    int Oberts = 0;
};
TextsPdfPendents& Pendents() {
    thread_local TextsPdfPendents t;
    return t;
}
void PenDeText(QPainter* p, const QColor& color);
void DibuixaPendents() {
    TextsPdfPendents& t = Pendents();
    if (t.Glifs.empty() || t.Painter == nullptr) return;
    thread_local QGlyphRun run;
    run.setRawFont(t.Font);
    run.setRawData(t.Glifs.data(), t.Posicions.data(), int(t.Glifs.size()));
    PenDeText(t.Painter, t.Color);
    t.Painter->drawGlyphRun(QPointF(), run);
    t.Glifs.clear();
    t.Posicions.clear();
}

// A one-line text drawn as the painter lays it out, without laying it out again: the line is left, right or
// centred in the frame, its baseline the ascent below the frame's top. A PDF page gets the glyphs with their
// positions, a recording canvas the line as it stands. False when the text needs the painter's own layout:
// characters that are not plain Latin-1, a font that kerns, a line that leaves a frame that clips it, or
// a canvas of another kind.
enum class CanvasGlifs { Cap, Pdf, Imatge };

bool DibuixaLiniaDirecta(QPainter* p, const QRectF& r, int flags, const QString& text, const QString& nomFont, int estil,
                         double punts, bool retalla, const QColor& color, CanvasGlifs glifsDirectes) {
    if (text.isEmpty() || (estil & (4 | 8))) return false;
    const bool pdf = glifsDirectes == CanvasGlifs::Pdf, imatge = glifsDirectes == CanvasGlifs::Imatge;
    tLLCanvasTextDirecte* canvas = nullptr;
    if (!pdf && !imatge) {
        QPaintEngine* motor = p->paintEngine();
        if (motor == nullptr || motor->type() != QPaintEngine::User) return false;
        canvas = dynamic_cast<tLLCanvasTextDirecte*>(motor);
        if (canvas == nullptr) return false;
    }
    MesuresLinia& m = Mesures(*p, nomFont, estil, punts);
    thread_local std::vector<float> avancos;
    thread_local std::vector<quint32> glifs;
    double ample = 0;
    if (!AvancosLinia(m, p->device(), text, avancos, glifs, ample)) return false;
    double x = r.left();
    if (flags & Qt::AlignRight) x += r.width() - ample;
    else if (flags & Qt::AlignHCenter) x += (r.width() - ample) / 2;
    // The painter clips a line only when it leaves the frame (an image is clipped below, as the painter would).
    const bool surt = !imatge && retalla && !r.contains(QRectF(x, r.top(), ample, m.Ascent + m.Descent));
    if (surt && canvas == nullptr) return false;
    // The painter places a line in 64ths of a pixel, cut toward zero, and its baseline the ascent below.
    const auto seixantaquatre = [](double v) { return double(int(v * 64)) / 64; };
    const QPointF base(seixantaquatre(x), seixantaquatre(r.top()) + m.Ascent);
    if (surt) {
        // A recording canvas gets a line that leaves its clipping frame through the painter's own steps (the
        // frame's clip, and the layout's clip again around a line that leaves the frame), so that it records
        // the same states and text; only the layout of the line is left out, its place and advances being known.
        // A canvas that can tell what those steps record takes the line without them.
        if (canvas->RegistraLiniaAlMarc(*p, r, color, base, text, m.Font, m.Ascent, m.Descent, ample, avancos.data()))
            return true;
        p->save();
        p->setPen(color);
        p->setFont(FontDeText(nomFont, estil, punts));
        p->setClipRect(r, Qt::IntersectClip);
        p->save();
        p->setClipRect(r, Qt::IntersectClip);
        if (!canvas->RegistraLiniaRetallada(*p, base, text, m.Font, m.Ascent, m.Descent, ample, avancos.data()))
            p->drawText(base, text);
        p->restore();
        p->restore();
        return true;
    }
    if (imatge) {
        // The glyphs go to the image as the painter's own layout would place them; a line whose ink may
        // leave the frame is drawn inside the frame's clip, as the painter clips it.
        thread_local std::vector<QPointF> posicions;
        posicions.resize(avancos.size());
        double desp = 0, tintaEsq = 0, tintaDre = 0, tintaDalt = 0, tintaBaix = 0;
        for (size_t i = 0; i < avancos.size(); ++i) {
            posicions[i] = QPointF(desp, 0);
            const QRectF& t = TintaGlif(m, text.at(qsizetype(i)).unicode());
            if (!t.isEmpty()) {
                tintaEsq = std::min(tintaEsq, desp + t.left());
                tintaDre = std::max(tintaDre, desp + t.right());
                tintaDalt = std::min(tintaDalt, t.top());
                tintaBaix = std::max(tintaBaix, t.bottom());
            }
            desp += avancos[i];
        }
        // Two pixels each way for the glyph's edge, its smoothing and the clip's rounding to whole pixels.
        const QRectF tinta(base.x() + tintaEsq - 2, base.y() + tintaDalt - 2, tintaDre - tintaEsq + 4, tintaBaix - tintaDalt + 4);
        const bool clip = retalla && !r.contains(tinta);
        thread_local QGlyphRun run;
        run.setRawFont(m.Cru);
        run.setRawData(glifs.data(), posicions.data(), int(glifs.size()));
        if (clip && p->hasClipping()) {
            p->save();
            p->setClipRect(r, Qt::IntersectClip);
            p->setPen(color);
            p->drawGlyphRun(base, run);
            p->restore();
            return true;
        }
        const QPen abans = p->pen();
        PenDeText(p, color);
        if (clip) {
            // A painter without a clip gets the frame's for this line alone and none again after it, as a
            // saved state given back would leave it (without copying the painter's whole state for each text).
            p->setClipRect(r, Qt::IntersectClip);
            p->drawGlyphRun(base, run);
            p->setClipping(false);
        } else {
            p->drawGlyphRun(base, run);
        }
        if (p->pen() != abans) p->setPen(abans);
        return true;
    }
    if (pdf) {
        TextsPdfPendents& t = Pendents();
        if (t.Oberts > 0 && t.Painter == p) {
            // Kept for the band's run: each glyph where the painter would place it (the line's origin
            // plus its advance).
            if (!t.Glifs.empty() && (t.Color != color || t.Font != m.Cru || t.Transformacio != p->transform())) DibuixaPendents();
            if (t.Glifs.empty()) {
                t.Font = m.Cru;
                t.Color = color;
                t.Transformacio = p->transform();
            }
            double desp = 0;
            for (size_t i = 0; i < avancos.size(); ++i) {
                t.Glifs.push_back(glifs[i]);
                t.Posicions.push_back(base + QPointF(desp, 0));
                desp += avancos[i];
            }
            return true;
        }
        thread_local std::vector<QPointF> posicions;
        posicions.resize(avancos.size());
        double desp = 0;
        for (size_t i = 0; i < avancos.size(); ++i) {
            posicions[i] = QPointF(desp, 0);
            desp += avancos[i];
        }
        thread_local QGlyphRun run;
        run.setRawFont(m.Cru);
        run.setRawData(glifs.data(), posicions.data(), int(glifs.size()));
        PenDeText(p, color);
        p->drawGlyphRun(base, run);
        return true;
    }
    PenDeText(p, color);
    return canvas->RegistraLinia(*p, base, text, m.Font, m.Ascent, m.Descent, ample, avancos.data());
}

}  // namespace

// A text in its frame on a PDF page, where every state saved and restored and every clip is written into
// the page: the pen and font are set only when they change (and stay for the next text); the painter's
// layout clips only a text whose laid-out lines leave the frame.
static QRect DibuixaTextPdf(QPainter* p, const QRectF& r, int flags, const QString& text, const QFont& f, bool retalla,
                            const QColor& color) {
    PenDeText(p, color);
    if (p->font() != f) p->setFont(f);
    p->drawText(r, flags | (retalla ? 0 : int(Qt::TextDontClip)), text);
    return r.toAlignedRect();
}

// Draws a text in an item's frame the way formulas and labels draw; answers the frame in device pixels.
QRect DibuixaText(QPainter* p, const tLLfItem& item, const tLLTamanyPlana& zona, int zoom, bool disseny, QString text,
                  tLLAlineacion a, const tLLFuente& font, int estilObligat, tLLTipusRecortarTexto retall, bool salts,
                  const QColor& color) {
    if (p == nullptr) return QRect();
    // The texts kept for the band's run go first when this one is drawn another way.
    const auto dibuixaApart = [p] {
        if (Pendents().Painter == p) DibuixaPendents();
    };
    const double ppp = p->device()->logicalDpiX(), pppY = p->device()->logicalDpiY();
    const int left = zoom * ConverteixCmATwips(zona.LeftCm + item.LeftCm) / 100;
    const int top = zoom * ConverteixCmATwips(zona.TopCm + item.TopCm) / 100;
    const int right = left + zoom * ConverteixCmATwips(item.WidthCm) / 100;
    const int bottom = top + zoom * ConverteixCmATwips(item.HeightCm) / 100;
    QRectF r(QPointF(left * ppp / 1440.0, top * pppY / 1440.0), QPointF(right * ppp / 1440.0, bottom * pppY / 1440.0));
    const int estil = font.Style | (disseny ? 0 : estilObligat);
    double punts = std::max(1.0, font.Punts() * zoom / 100.0);
    int flags = Qt::AlignTop | Qt::TextShowMnemonic * 0;
    flags |= a == tLLaDerecha ? Qt::AlignRight : a == tLLaCentrado ? Qt::AlignHCenter : Qt::AlignLeft;
    if (salts) flags |= Qt::TextWordWrap;
    const bool retalla = retall == tLLRtSi && item.Rotacion == tLLr0;
    if (a == tLLaDerecha && (estil & 2) && !text.isEmpty()) text += u' ';
    if (item.Rotacion == tLLr0 && retall != tLLRtAjustarFuente) {
        const QPaintEngine* motor = p->paintEngine();
        const bool pdf = motor != nullptr && motor->type() == QPaintEngine::Pdf;
        // An image drawn without a transform takes the glyphs straight (the designer keeps the painter's layout).
        const bool imatge = !disseny && motor != nullptr && motor->type() == QPaintEngine::Raster && p->transform().isIdentity();
        const CanvasGlifs glifs = pdf ? CanvasGlifs::Pdf : imatge ? CanvasGlifs::Imatge : CanvasGlifs::Cap;
        if (!salts && DibuixaLiniaDirecta(p, r, flags, text, font.Name, estil, punts, retalla, color, glifs)) return r.toAlignedRect();
        dibuixaApart();
        if (pdf) return DibuixaTextPdf(p, r, flags, text, FontDeText(font.Name, estil, punts), retalla, color);
    }
    dibuixaApart();
    QFont f = FontDeText(font.Name, estil, punts);
    p->save();
    p->setPen(color);
    if (item.Rotacion != tLLr0) {
        // The frame in whole device pixels is moved by alignment and rotation so that the text, written from
        // the moved frame's left and top corner along the turned baseline, lies inside the frame.
        text = text.trimmed();
        p->setFont(f);
        const int w = int(std::lround(QFontMetricsF(f, p->device()).horizontalAdvance(text)));
        int l = int(std::lround(r.left())), t = int(std::lround(r.top())), rr = int(std::lround(r.right())),
            b = int(std::lround(r.bottom()));
        switch (item.Rotacion) {
        case tLLr90:
            if (a == tLLaIzquierda) t = b;
            else if (a == tLLaDerecha) t = t + w;
            else if (a == tLLaCentrado) t = t + Meitat(b - t - w) + w;
            else std::swap(t, b);
            break;
        case tLLr180:
            if (a == tLLaIzquierda) { t = b; l = rr; }
            else if (a == tLLaDerecha) { t = b; l = l + w; }
            else if (a == tLLaCentrado) { t = b; l = l + Meitat(rr - l - w) + w; }
            else { const int antic = t; t = b; std::swap(l, rr); b = antic; }
            break;
        default:  // 270
            if (a == tLLaIzquierda) l = rr;
            else if (a == tLLaDerecha) { l = rr; t = b - w; }
            else if (a == tLLaCentrado) { l = rr; t = t + Meitat(b - t - w); }
            else { const int antic = l; l = rr; rr = antic; }
            break;
        }
        p->translate(l, t);
        p->rotate(-90.0 * int(item.Rotacion));
        const int alineacio = a == tLLaIzquierda ? flags : ((flags & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft);
        p->drawText(QRectF(0, 0, std::max(1, w) * 2.0 + 1, r.height() + r.width() + 1),
                    (alineacio & ~Qt::TextWordWrap) | Qt::TextDontClip, text);
        p->restore();
        return r.toAlignedRect();
    }
    if (retall == tLLRtAjustarFuente && !disseny) {
        for (;;) {
            f.setPointSizeF(punts);
            if (QFontMetricsF(f, p->device()).horizontalAdvance(text) + 1 < r.width() + 1 || punts < 7) break;
            punts -= 1;
        }
    }
    p->setFont(f);
    if (retalla) p->setClipRect(r, Qt::IntersectClip);
    p->drawText(r, flags | (retalla ? 0 : Qt::TextDontClip), text);
    p->restore();
    return r.toAlignedRect();
}



namespace {
bool EsNumero(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return true;
    default: return v.typeId() == qMetaTypeId<Money>();  // its own type: no conversion lookup
    }
}
double ANumero(const QVariant& v) {
    if (v.typeId() == qMetaTypeId<Money>()) return v.value<Money>().toDouble();
    return v.toDouble();
}

// The number a text item exports as: its value when that is a number, or its text when written as a
// plain number (an optional minus, digits without a leading zero, a decimal part after "," or "."). A
// code such as "0012" or "A1" stays text.
bool ValorNumericDeText(const QVariant& valor, const QString& text, double& nombre) {
    if (EsNumero(valor)) {
        nombre = ANumero(valor);
        return std::isfinite(nombre);
    }
    static const QRegularExpression pla(QStringLiteral("^-?(0|[1-9][0-9]{0,14})([.,][0-9]{1,6})?$"));
    const QString t = text.trimmed();
    if (t.isEmpty() || !pla.match(t).hasMatch()) return false;
    bool ok = false;
    nombre = QString(t).replace(u',', u'.').toDouble(&ok);
    return ok;
}

const char* CodiAlineacio(tLLAlineacion a) {
    switch (a) {
    case tLLaDerecha: return "D";
    case tLLaCentrado: return "C";
    case tLLaJustificado: return "J";
    default: return "I";
    }
}

// One item's JSON object, preceded by a line holding a comma.
void ExportaSerialitzat(tLLInforme& inf, const char* tipus, const tLLfItem& item, const QString& text, tLLAlineacion a,
                        const tLLFuente& font, const tLLTamanyPlana& zona, int zoom) {
    QByteArray estil;
    switch (font.Style) {
    case 1: estil = "B"; break;
    case 2: estil = "I"; break;
    case 4: estil = "U"; break;
    case 8: estil = "S"; break;
    default: break;
    }
    QByteArray j = "{\"tipus\":" + TextJson(QString::fromLatin1(tipus));
    j += ",\"left\":" + TextJson(NumeroCurt(zona.LeftCm + item.LeftCm));
    j += ",\"top\":" + TextJson(NumeroCurt(zona.TopCm + item.TopCm));
    j += ",\"width\":" + TextJson(NumeroCurt(item.WidthCm));
    j += ",\"height\":" + TextJson(NumeroCurt(item.HeightCm));
    j += ",\"text\":" + TextJson(text);
    j += ",\"align\":" + TextJson(QString::fromLatin1(CodiAlineacio(a)));
    j += ",\"fontn\":" + TextJson(font.Name);
    j += ",\"fonts\":" + TextJson(NumeroCurt(std::round(font.Punts())));
    j += ",\"fontStyle\":" + TextJson(QString::fromLatin1(estil));
    j += ",\"fontc\":" + TextJson(QString::fromLatin1(ColorHex(font.Color)));
    j += ",\"fonth\":" + TextJson(QString::number(font.Height * zoom / 100));
    j += "}";
    inf.EscriuExport(",\r\n" + j + "\r\n");
}

}  // namespace

QVariant tLLFormula::Avalua(tLLInforme& inf) {
    EstaAvaluant = true;
    fErrorAvaluacio = false;
    QVariant r;
    try {
        if (inf.Avaluador == nullptr) throw Exception(QStringLiteral("sin evaluador"));
        if (fFormula_NumExpressio < 0) {
            fFormula_NumExpressio = inf.Avaluador->Compila(inf.AdaptaExpressioSegonsOpcions(Formula));
            fSQL_NumCamp = inf.Avaluador->TaulaPIPE() != nullptr ? inf.Avaluador->TaulaPIPE()->FieldIndex(Formula.trimmed()) : -1;
            fFormula_CampSol = inf.Avaluador->EsCampSol(fFormula_NumExpressio);
        }
        // A formula that is one field (the commonest item) is read straight from the row.
        if (fFormula_CampSol) {
            r = inf.Avaluador->AvaluaCampSol(fFormula_NumExpressio);
        } else {
            inf.Avaluador->Avalua(fFormula_NumExpressio);
            r = inf.Avaluador->Resultat(fFormula_NumExpressio);
        }
        if (fSQL_NumCamp >= 0 && inf.Avaluador->TaulaPIPE() != nullptr && EsNumero(r) && ANumero(r) == 0 &&
            inf.Avaluador->TaulaPIPE()->IsNull(fSQL_NumCamp))
            r = QVariant();
    } catch (const std::exception& e) {
        // A formula that cannot be evaluated prints nothing (a 0 would read as an amount); logged once.
        fErrorAvaluacio = true;
        inf.RegistraErrorFormula(*this, QString::fromUtf8(e.what()));
        r = QVariant();
    } catch (...) {
        fErrorAvaluacio = true;
        inf.RegistraErrorFormula(*this, QStringLiteral("error"));
        r = QVariant();
    }
    EstaAvaluant = false;
    return r;
}

QVariant tLLFormula::AvaluaValorInicialSuma(tLLInforme& inf) {
    try {
        if (fFormulaValorInicialSuma_NumExpressio < 0)
            fFormulaValorInicialSuma_NumExpressio = inf.Avaluador->Compila(inf.AdaptaExpressioSegonsOpcions(ValorInicialSuma));
        inf.Avaluador->Avalua(fFormulaValorInicialSuma_NumExpressio);
        return inf.Avaluador->Resultat(fFormulaValorInicialSuma_NumExpressio);
    } catch (...) {
        return QString();
    }
}

bool tLLFormula::Texte(tLLInforme& inf, bool disseny, QString& text, QVariant& valor, bool& negatiu) {
    negatiu = false;
    text.clear();
    valor = QVariant();
    if (disseny) {
        text = Formula;
        return true;
    }
    const tLLTipusDestiImpressio desti = inf.TipusDestiImpressio;
    const bool exporta = desti == tLLTDIExportCSV || desti == tLLTDIExportTXT || (desti >= tLLTDIExportXLS97 && desti <= tLLTDIExportXLSTitols);
    if (TipoCampo == tLLtcpHora) {
        valor = Avalua(inf);
        if (fErrorAvaluacio) return false;
        if (!valor.isValid()) return true;
        if (EsNumero(valor)) {
            const double x = ANumero(valor);
            if (x == 0) return true;
            const qint64 minuts = qint64(std::llround((x - std::floor(x)) * 1440.0)) % 1440;
            text = QStringLiteral("%1:%2").arg(minuts / 60, 2, 10, QLatin1Char('0')).arg(minuts % 60, 2, 10, QLatin1Char('0'));
        } else {
            const QString s = valor.toString();
            if (s.isEmpty()) return true;
            text = s.left(2).rightJustified(2, u'0') + u':' + s.right(2).rightJustified(2, u'0');
        }
        return true;
    }
    if (TipoCampo == tLLtcpFecha) {
        valor = Avalua(inf);
        if (fErrorAvaluacio) return false;
        double dia = 0;
        if (EsNumero(valor)) dia = ANumero(valor);
        else if (valor.typeId() == QMetaType::QDate) dia = DiaANumero(valor.toDate());
        else if (valor.typeId() == QMetaType::QString && !valor.toString().isEmpty()) {
            const QDate d = DataDeAAAAMMDD(valor.toString().remove(u'-'));
            dia = d.isValid() ? DiaANumero(d) : 0;
        }
        if (dia == 0) return true;
        const QDate d = NumeroADia(dia);
        if (!d.isValid()) return true;
        // The day, month and year taken apart once; the text written in one go.
        int any = 0, mes = 0, diaDelMes = 0;
        d.getDate(&any, &mes, &diaDelMes);
        const int anyCurt = any % 100;
        if (anyCurt >= 0) {
            const QChar ddmmaa[8] = {QChar(u'0' + diaDelMes / 10), QChar(u'0' + diaDelMes % 10), QChar(u'/'),
                                     QChar(u'0' + mes / 10),       QChar(u'0' + mes % 10),       QChar(u'/'),
                                     QChar(u'0' + anyCurt / 10),   QChar(u'0' + anyCurt % 10)};
            text = QString(ddmmaa, 8);
        } else {
            const QChar diaMes[6] = {QChar(u'0' + diaDelMes / 10), QChar(u'0' + diaDelMes % 10), QChar(u'/'),
                                     QChar(u'0' + mes / 10), QChar(u'0' + mes % 10), QChar(u'/')};
            text = QString(diaMes, 6) + QString::number(anyCurt).rightJustified(2, u'0');
        }
        valor = dia;
        return true;
    }
    if (TipoSuma == tLLTipoSumaFormulaNO) {
        valor = Avalua(inf);
        if (fErrorAvaluacio) return false;
    } else {
        const auto* banda = dynamic_cast<const tLLBanda*>(Owner());
        const bool actual = banda == nullptr || banda->TipoBanda == tLLTB_InicioInforme || banda->TipoBanda == tLLTB_Detalle;
        valor = QVariant::fromValue(actual ? ValorSumat : ValorAnteriorAUltimaSuma);
    }
    if (TipoCampo == tLLtcpCaracter || TipoCampo == tLLtcpMemorandum) {
        if (valor.typeId() == qMetaTypeId<Money>()) text = NumeroCurt(valor.value<Money>().toDouble());
        else if (valor.typeId() == QMetaType::Bool) text = valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        else if (valor.typeId() == QMetaType::Double) text = NumeroCurt(valor.toDouble());
        else text = valor.toString();
        return true;
    }
    // Numbers and money.
    if (!valor.isValid() || valor.isNull()) return false;
    Money m;
    try {
        if (valor.typeId() == QMetaType::QString) {
            QString s = valor.toString();
            s.replace(u'.', SeparadorDecimalPrograma());
            m = TextAMoneda(s);
        } else if (valor.typeId() == qMetaTypeId<Money>()) {
            m = valor.value<Money>();
        } else if (EsNumero(valor)) {
            m = MonedaDeReal(ANumero(valor));
        } else {
            return false;
        }
    } catch (...) {
        return false;
    }
    valor = m.toDouble();
    negatiu = m.units() < 0;
    if (!MostrarValorNumerico0 && m.isZero() && !exporta) return false;
    const bool csvTxt = desti == tLLTDIExportCSV || desti == tLLTDIExportTXT;
    int dec = Decimales;
    bool milers = MostrarSeparadorMiles;
    if (dec == -2 || dec == -3) {
        // Outside a document there are no document decimals: automatic.
        const tLLDocument* d = inf.Document();
        const QVariant v = d == nullptr ? QVariant() : (dec == -2 ? d->DecimalsPreuUnitariPADURE : d->DecimalsQuantitatPADURE);
        dec = v.isValid() && !v.isNull() ? v.toInt() : -1;
    }
    if (dec == -1 && TipoCampo == tLLtcpMonedaPrograma) dec = 2;
    else if (dec == -1) milers = false;
    text = FormataImport(m.units(), dec, csvTxt ? QChar(u'.') : QChar(u','), (csvTxt || !milers) ? QChar() : QChar(u'.'));
    return true;
}

void tLLFormula::Imprimir(tLLInforme& inf, QPainter* parCanvas, const tLLTamanyPlana& zona, int parZoom, bool disseny) {
    QString text;
    QVariant valor;
    bool negatiu = false;
    const tLLTipusDestiImpressio desti = inf.TipusDestiImpressio;
    const bool csvTxt = desti == tLLTDIExportCSV || desti == tLLTDIExportTXT;
    const bool fulla = desti >= tLLTDIExportXLS97 && desti <= tLLTDIExportXLSTitols;
    if (!Texte(inf, disseny, text, valor, negatiu)) {
        // A formula with nothing for the record (a null, a failure) still takes its place in the row,
        // empty: the cells after it stay under their titles.
        if ((csvTxt || fulla) && AmpladaExportacio(inf) != 0)
            inf.ExportaCellaBuida(AmpladaExportacio(inf), this);
        return;
    }
    const bool numeric = TipoCampo == tLLtcpNumerico || TipoCampo == tLLtcpMonedaPrograma;
    const bool final = desti == tLLTDIImpressora || desti == tLLTDIPreview || desti == tLLTDIPreview1SolaFulla || desti == tLLTDIExportPDF;
    if (!MostrarValoresRepetidos && !disseny) {
        if (text == fUltimTexteImpres && final) return;
        fUltimTexteImpres = text;
    }
    const tLLDocument* doc = inf.Document();
    // Only a formula that asks a question looks at the document's option: most items never read it.
    const bool generador = PREGF_IdFormula > 0 && doc != nullptr &&
                           doc->Opcions.fBuscaValorOpcio(QStringLiteral("{MostrarGenerador}")).toString() == QLatin1String("S");
    if (PREGF_IdFormula > 0 && !generador && !disseny) {
        if (desti == tLLTDIPreview || desti == tLLTDIPreview1SolaFulla) {
            PreguntesList e;
            e.PREGF_IdFormula = QString::number(PREGF_IdFormula);
            e.Valor = text;
            inf.LlistaEditPreguntesINDIVIDUALS.append(e);
        } else {
            int rang = 0;
            for (const PreguntesList& e : std::as_const(inf.LlistaEditPreguntesINDIVIDUALS))
                if (e.PREGF_IdFormula == QString::number(PREGF_IdFormula) && rang++ == PREGF_VegadesImpresa) {
                    text = e.Valor;
                    break;
                }
            ++PREGF_VegadesImpresa;
        }
    }
    if (OnAdaptaTexteFormula) {
        QString t = text;
        if (OnAdaptaTexteFormula(Formula, inf, t)) text = t;
    }
    if (desti == tLLTDIExporSerialitzat) {
        ExportaSerialitzat(inf, "formula", *this, text, Alineacion, Fuente, zona, parZoom);
        return;
    }
    if (csvTxt) {
        if (numeric && text.isEmpty()) text = QStringLiteral("0");
        const qint32 amplada = AmpladaExportacio(inf);
        if (amplada == 0) return;
        QString sortida;
        if (desti == tLLTDIExportTXT) {
            sortida = OmpleDreta(text, std::abs(amplada));
        } else {
            const QString sep = inf.Opcions.ExisteixOpcio(QStringLiteral("{CaracterSeparadorCSV}"))
                                    ? inf.Opcions.fBuscaValorOpcio(QStringLiteral("{CaracterSeparadorCSV}")).toString()
                                    : QStringLiteral(",");
            double nombre = 0;
            if (TipoCampo == tLLtcpCaracter && ValorNumericDeText(valor, text, nombre)) sortida = QString::number(nombre, 'g', 15);
            else if (TipoCampo == tLLtcpCaracter) sortida = u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
            else if (TipoCampo == tLLtcpFecha && !text.isEmpty()) sortida = DataDeTextOAvui(text).date().toString(QStringLiteral("yyyyMMdd"));
            else sortida = text;
            if (inf.ExportLineaPlena) sortida.prepend(sep);
        }
        inf.EscriuExport(TextOEM(sortida));
        inf.ExportLineaPlena = true;
        ++inf.ExportCSVColumna;
        return;
    }
    if (fulla) {
        if (numeric && text.isEmpty()) text = QStringLiteral("0");
        if (AmpladaExportacio(inf) == 0 || inf.ExportXLS == nullptr || doc == nullptr) return;
        const bool titols = inf.ExportaAmbTitols();
        const int fila = int(inf.ExportXLSFilaActual) + (titols ? 1 : 0), col = int(inf.ExportXLSColumnaActual);
        if (titols) inf.EscriuTitolsExportacio(this, col);
        double nombre = 0;
        if (TipoCampo == tLLtcpFecha) {
            if (inf.ExportXLSFilaActual <= 1) inf.ExportXLS->FormatColumna(col, QStringLiteral("dd/mm/yyyy"));
            if (valor.toDouble() != 0) inf.ExportXLS->EscriuData(fila, col, valor.toDouble());
        } else if (numeric) {
            if (!(valor.toDouble() == 0 && !ExportarValorNumerico0)) inf.ExportXLS->EscriuNumero(fila, col, valor.toDouble());
        } else if (ValorNumericDeText(valor, text, nombre)) {
            // A number kept in a text item (a percentage, a numeric code) goes as a number.
            inf.ExportXLS->EscriuNumero(fila, col, nombre);
        } else {
            inf.ExportXLS->EscriuText(fila, col, text);
        }
        ++inf.ExportXLSColumnaActual;
        inf.ExportXLSColumnesCount = std::max<qint32>(inf.ExportXLSColumnesCount, qint32(inf.ExportXLSColumnaActual));
        inf.ExportLineaPlena = true;
        return;
    }
    if (parCanvas == nullptr) return;
    QColor color = ColorQt(Fuente.Color);
    // The program's arguments stay as they started: read once, not for every item.
    static const bool monocrom = QCoreApplication::instance() != nullptr &&
                                 QCoreApplication::arguments().contains(QStringLiteral("/IMPRESORA_MONOCROMO"));
    if (numeric && negatiu && !monocrom && !(desti == tLLTDIImpressora && inf.Impressora != nullptr && !inf.Impressora->ColorActiu()))
        color = Qt::red;
    if ((desti == tLLTDIPreview || desti == tLLTDIPreview1SolaFulla) && PREGF_IdFormula > 0 && doc != nullptr && !generador && !disseny)
        text = QStringLiteral("XIDENTIFXQUADMELOXPREGX") + QString::number(inf.LlistaEditPreguntesINDIVIDUALS.size() - 1) + u'#' +
               QString::number(doc->IndexDe(&inf));
    const QRect marc = DibuixaText(parCanvas, *this, zona, parZoom, disseny, text, Alineacion, Fuente, FontEstilObligat,
                                   RecortarTexto, TipoCampo == tLLtcpMemorandum, color);
    if (desti == tLLTDIPreview && !disseny && HookHintAPreviewText() && !fHintAPreviewCacheException) {
        try {
            RegistraHintAPreview(inf, valor, marc);
        } catch (...) {
            fHintAPreviewCacheException = true;
        }
    }
}

qint32 tLLFormula::AmpladaExportacio(const tLLInforme& inf) const {
    if (AnchuraAlExportar != 0 || !inf.SenseAmpladesExportacio) return AnchuraAlExportar;
    const auto* banda = dynamic_cast<const tLLBanda*>(Owner());
    // The rows the data gives: its detail, its groups' heads and feet and the report's totals.
    if (banda == nullptr || (banda->TipoBanda != tLLTB_Detalle && banda->TipoBanda != tLLTB_CabeceraGrupo &&
                             banda->TipoBanda != tLLTB_PieGrupo && banda->TipoBanda != tLLTB_FinalInforme))
        return 0;
    return std::max<qint32>(1, Longitud);
}

void tLLFormula::RegistraHintAPreview(tLLInforme& inf, const QVariant& parValor, const QRect& parMarc) {
    tLLDocument* doc = inf.Document();
    const bool ambFormula = !HintAPreviewFormula.trimmed().isEmpty();
    if (doc == nullptr || inf.Avaluador == nullptr || (TipoSuma != tLLTipoSumaFormulaNO && !ambFormula)) return;
    QString text = Formula;
    QVariant valor = parValor;
    if (ambFormula) {
        if (fHintAPreviewFormula_NumExpressio < 0)
            fHintAPreviewFormula_NumExpressio = inf.Avaluador->Compila(inf.AdaptaExpressioSegonsOpcions(HintAPreviewFormula));
        inf.Avaluador->Avalua(fHintAPreviewFormula_NumExpressio);
        valor = inf.Avaluador->Resultat(fHintAPreviewFormula_NumExpressio);
        text = HintAPreviewFormula;
    }
    if (text.startsWith(QLatin1String("S_")) &&
        doc->Opcions.fBuscaValorOpcio(QStringLiteral("NombreDocumento")).toString().toLower() == QLatin1String("z72corrllist"))
        return;
    QVariant clau;
    qint32 taula = fHintAPreviewCacheNumTaula;
    if (!HookHintAPreviewText()(text, valor, *inf.Avaluador, clau, taula)) return;
    fHintAPreviewCacheNumTaula = taula;
    tLLDocument::tLLLlistesCamps& l = doc->LlistesCampsPlana();
    l.ValorsLeft.append(parMarc.left());
    l.ValorsTop.append(parMarc.top());
    l.ValorsRight.append(parMarc.right() + 1);
    l.ValorsBottom.append(parMarc.bottom() + 1);
    l.Taula.append(taula);
    l.Clau.append(clau.toString());
}

QString tLLFormula::TitolColumna(tLLInforme& inf) const {
    const auto* banda = dynamic_cast<const tLLBanda*>(Owner());
    const tLLTipoBanda tipus = banda != nullptr ? banda->TipoBanda : tLLTB_Detalle;
    // The label that covers the item's span best, measured against the wider of the two: a column title
    // over its column wins over a report title across the page that starts at the same edge.
    const double esquerra = LeftCm, dreta = LeftCm + std::max(WidthCm, 0.01);
    QString titol, proper;
    double millorCoberta = 0, millorDistancia = -1;
    for (int b = 0; b < inf.Bandas->Count(); ++b) {
        const tLLBanda* x = inf.Bandas->fGetBanda(b);
        if (x->TipoBanda >= tipus || x->TipoBanda == tLLTB_MembretePagina || x->TipoBanda == tLLTB_InicioInforme) continue;
        for (int i = 0; i < x->ComponentCount(); ++i)
            if (const auto* e = dynamic_cast<const tLLEtiqueta*>(x->Components(i))) {
                const double l = e->LeftCm, r = e->LeftCm + std::max(e->WidthCm, 0.01);
                const double solapa = std::min(r, dreta) - std::max(l, esquerra);
                const double coberta = solapa > 0 ? solapa / std::max(r - l, dreta - esquerra) : 0;
                if (coberta > millorCoberta + 1e-9) {
                    millorCoberta = coberta;
                    titol = e->TexteSegonsIdiomaActiu(inf);
                }
                const double dist = std::fabs(e->LeftCm - LeftCm);
                if (millorDistancia < 0 || dist < millorDistancia) {
                    millorDistancia = dist;
                    proper = e->TexteSegonsIdiomaActiu(inf);
                }
            }
    }
    return millorCoberta > 0 ? titol : proper;
}

void tLLEtiqueta::Imprimir(tLLInforme& inf, QPainter* parCanvas, const tLLTamanyPlana& zona, int parZoom, bool disseny) {
    const tLLTipusDestiImpressio desti = inf.TipusDestiImpressio;
    if (desti == tLLTDIExporSerialitzat) {
        ExportaSerialitzat(inf, "etiqueta", *this, Textos.isEmpty() ? QString() : Textos.first(), Alineacion, Fuente, zona, parZoom);
        return;
    }
    if (desti == tLLTDIExportCSV || desti == tLLTDIExportTXT) return;
    if (parCanvas == nullptr) return;
    DibuixaText(parCanvas, *this, zona, parZoom, disseny, TexteSegonsIdiomaActiu(inf), Alineacion, Fuente, 0, RecortarTexto,
                false, ColorQt(Fuente.Color));
}

tLLTextsPdfJunts::tLLTextsPdfJunts(QPainter* parPainter) {
    QPaintEngine* motor = parPainter != nullptr ? parPainter->paintEngine() : nullptr;
    TextsPdfPendents& t = Pendents();
    // One painter at a time: another painter's texts go first, and one opened inside another adds nothing.
    if (motor == nullptr || motor->type() != QPaintEngine::Pdf || (t.Oberts > 0 && t.Painter != parPainter)) return;
    if (t.Painter != parPainter) {
        DibuixaPendents();
        t.Painter = parPainter;
    }
    ++t.Oberts;
    fPainter = parPainter;
}

tLLTextsPdfJunts::~tLLTextsPdfJunts() {
    if (fPainter == nullptr) return;
    TextsPdfPendents& t = Pendents();
    if (--t.Oberts == 0) {
        DibuixaPendents();
        t.Painter = nullptr;
    }
}

void tLLTextsPdfJunts::Buida() {
    if (fPainter != nullptr) DibuixaPendents();
}
