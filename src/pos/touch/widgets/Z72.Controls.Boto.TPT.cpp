/*
 * Paints the touch buttons and lays out their captions. A small skin image is drawn once per
 * colour kind and state and kept; FonsBotoTPT stretches it to the button's size at each paint. The
 * one-line button then centres its caption or picture on it. The two-line button sends its caption
 * through LiniesCaption and DisposaCaption2LinTPT, which settle the line split and the font size,
 * and draws the result inside CaixaText. The layout is worked out again at paint time from the
 * current size, font and state, so no stored layout has to be renewed when these change.
 */
#include "Z72.Controls.Boto.TPT.h"

#include "VQ.Operacions.TPT.Geometria.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {

// The six skins: drawn once, 40 x 40, rounded, in three colours, up and down.
const QImage& Skin(int parNumColor, bool parPremut)
{
    // Filled on first use and kept for the whole run. Callers receive a reference into this array,
    // so the pictures must stay unchanged once drawn; a colour kind outside 0 to 2 falls back to
    // 0.
    static QImage skins[3][2];
    if (parNumColor < 0 || parNumColor > 2)
        parNumColor = 0;
    QImage& s = skins[parNumColor][parPremut ? 1 : 0];
    if (s.isNull()) {
        static const QColor colors[3][2] = {{QColor(250, 250, 250), QColor(196, 204, 214)},
                                            {QColor(255, 236, 200), QColor(236, 170, 80)},
                                            {QColor(220, 246, 220), QColor(90, 170, 90)}};
        s = QImage(40, 40, QImage::Format_RGB32);
        s.fill(QColor(212, 208, 200));
        QPainter p(&s);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, 40);
        // The pressed skin swaps the two gradient colours, so the darker one moves to the top.
        g.setColorAt(0, parPremut ? colors[parNumColor][1] : colors[parNumColor][0]);
        g.setColorAt(1, parPremut ? colors[parNumColor][0] : colors[parNumColor][1]);
        QPainterPath cami;
        cami.addRoundedRect(QRectF(1.5, 1.5, 37, 37), 7, 7);
        p.fillPath(cami, g);
        p.setPen(QPen(QColor(110, 110, 120), 1.5));
        p.drawPath(cami);
    }
    return s;
}

}  // namespace

QSize CantonadaBotoTPT(const QSize& parMida, const QSize& parSkin)
{
    int cw = std::min(parSkin.width() / 2, parMida.width() / 2);
    const int ch = std::min(parSkin.height() / 2, parMida.height() / 2);
    // Below 40 pixels the corner width is 7 instead of half the button: a width of 30 gives 7, not
    // 15, and columns 7 to 22 are left to stretch. A 100 x 30 button keeps corners of 20 x 15.
    if (parMida.width() < 40)
        cw = 7;
    return {cw, ch};
}

QImage FonsBotoTPT(const QSize& parMida, bool parPremut, int parNumColor)
{
    const QImage& skin = Skin(parNumColor, parPremut);
    const int W = std::max(1, parMida.width()), H = std::max(1, parMida.height());
    const QSize c = CantonadaBotoTPT({W, H}, skin.size());
    // The stretching reads row ch - 1 and column cw - 1, so both must be at least 1; a button one
    // pixel high would otherwise give a corner of 0 and row -1.
    const int cw = std::max(1, std::min(c.width(), W)), ch = std::max(1, std::min(c.height(), H));
    QImage r(W, H, QImage::Format_RGB32);
    r.fill(Qt::white);
    QPainter p(&r);
    const int sw = skin.width(), sh = skin.height();
    p.drawImage(QPoint(0, 0), skin, QRect(0, 0, cw, ch));
    p.drawImage(QPoint(W - cw, 0), skin, QRect(sw - cw, 0, cw, ch));
    p.drawImage(QPoint(0, H - ch), skin, QRect(0, sh - ch, cw, ch));
    p.drawImage(QPoint(W - cw, H - ch), skin, QRect(sw - cw, sh - ch, cw, ch));
    // The painter has to be finished before the image's scan lines are written directly.
    p.end();
    // Rows between the corners repeat the corners' inner row; then the middle columns repeat
    // the last column of the left corners.
    for (int y = ch; y < H - ch; ++y)
        std::memcpy(r.scanLine(y), r.constScanLine(ch - 1), size_t(r.bytesPerLine()));
    // The row pass has already filled the left and right columns at every height, so this pass can
    // run over all rows. At width 100 the corners are 20 wide and columns 20 to 79 copy column 19.
    // RGB32 holds four bytes per pixel, which is what lets a line be read as QRgb.
    for (int y = 0; y < H; ++y) {
        auto* linia = reinterpret_cast<QRgb*>(r.scanLine(y));
        for (int x = cw; x < W - cw; ++x)
            linia[x] = linia[cw - 1];
    }
    return r;
}

QString TextAmbPunt(const QFontMetrics& parMetrica, const QString& parText, int parAmplada)
{
    if (parMetrica.horizontalAdvance(parText) <= parAmplada)
        return parText;
    QString t = parText;
    // The stop is measured together with the text, so the answer fits with it included. When no
    // character fits, a lone "." is returned even if it is wider than parAmplada.
    while (!t.isEmpty() && parMetrica.horizontalAdvance(t + QLatin1Char('.')) > parAmplada)
        t.chop(1);
    return t + QLatin1Char('.');
}

tZ72BotoTPT::tZ72BotoTPT(QWidget* parent) : QAbstractButton(parent)
{
    setFont(QFont(QStringLiteral("Tahoma"), 22));
    // A touch must not take the focus from the field being edited: the on-screen keyboard finds
    // its target through the window's focus widget.
    setFocusPolicy(Qt::NoFocus);
    // The background image covers the whole button at each paint, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void tZ72BotoTPT::SetGlyph(const QPixmap& parGlyph)
{
    fGlyph = parGlyph;
    update();
}

void tZ72BotoTPT::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool avall = isDown();
    p.drawImage(0, 0, FonsBotoTPT(size(), avall, NumColor));
    p.setPen(isEnabled() ? Qt::black : palette().color(QPalette::Disabled, QPalette::WindowText));
    if (fGlyph.width() > 0 && !text().isEmpty()) {
        // A picture with a caption: the picture above, the caption under it in a smaller font.
        QFont f = font();
        f.setPointSize(std::min(f.pointSize(), 12));
        f.setBold(true);
        p.setFont(f);
        const QFontMetrics fm(f);
        const int meitat = fGlyph.width() / 2;
        const int alt = fGlyph.height() + fm.height();
        const int gl = (width() - meitat) / 2 + 1;
        const int gt = (height() - alt) / 2 + (avall ? 2 : 0);
        // The caption is drawn before the clip is set, because the clip covers just the picture's
        // half and would cut the caption away.
        p.drawText(QRect(2, gt + fGlyph.height(), width() - 4, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                   fm.elidedText(text(), Qt::ElideRight, width() - 4));
        p.setClipRect(QRect(gl, gt, meitat, fGlyph.height()));
        // The clip shows one half of the strip. With a 56 pixel strip on a button 88 wide, gl is
        // 31: enabled, the strip starts at 31 and its left half shows; disabled, it starts at 3
        // and its right half falls on 31.
        p.drawPixmap(isEnabled() ? gl : gl - meitat, gt, fGlyph);
        return;
    }
    p.setFont(font());
    const QFontMetrics fm(font());
    const int x = (width() - fm.horizontalAdvance(text())) / 2;
    const int y = (height() - fm.height()) / 2 - 2 + (avall ? 2 : 0);
    // This overload of drawText takes the baseline, hence the ascent added to the top. The text is
    // not shortened here: one wider than the button gets a negative x and runs over both edges.
    p.drawText(x, y + fm.ascent(), text());
    // A picture reaches this point only without a caption, as the case with both has returned
    // above.
    if (fGlyph.width() > 0) {
        const int meitat = fGlyph.width() / 2;
        const int gl = (width() - meitat) / 2 + 1;
        const int gt = (height() - fGlyph.height()) / 2 - (avall ? 0 : 2);
        p.setClipRect(QRect(gl, gt, meitat, fGlyph.height()));
        p.drawPixmap(isEnabled() ? gl : gl - meitat, gt, fGlyph);
    }
}

tZ72Boto2LinTPT::tZ72Boto2LinTPT(QWidget* parent) : tZ72BotoTPT(parent)
{
    setFont(QFont(QStringLiteral("Tahoma"), 10));
}

void tZ72Boto2LinTPT::SetCaption2Lin(const QString& parText)
{
    // The raw caption, markers included, is kept here and also becomes text(). Painting reads
    // Caption2Lin, so a direct assignment to that field needs its own update().
    Caption2Lin = parText;
    setText(parText);
    update();
}

QFont tZ72Boto2LinTPT::FontCaption() const
{
    QFont f = font();
    if (!isEnabled())
        f.setItalic(true);
    else {
        // An enabled button drops any style set on its font; a disabled one keeps it and adds
        // italics. The layout measures with this same font, so measured and drawn widths agree.
        f.setBold(false);
        f.setItalic(false);
        f.setUnderline(false);
        f.setStrikeOut(false);
    }
    return f;
}

QRect tZ72Boto2LinTPT::CaixaText() const
{
    const bool ample = QGuiApplication::primaryScreen() && QGuiApplication::primaryScreen()->size().width() > 1024;
    // Pressing moves the box down 4 pixels without changing its height. A button of 100 x 60 has a
    // box 52 high, and 75 wide on a screen over 1024 pixels or 83 on a smaller one.
    QRect caixa(0, isDown() ? 4 : 0, width() - 1, height() - 1 - 7);
    caixa.setLeft(ample ? 15 : 12);
    caixa.setRight(width() - 1 - (ample ? 10 : 5));
    return caixa;
}

tLiniesBoto2LinTPT tZ72Boto2LinTPT::LiniesCaption() const
{
    QString text = Caption2Lin;
    // "A$B#C" is laid out as "B#C"; without a "$" the whole caption is used.
    if (const int d = text.indexOf(QLatin1Char('$')); d >= 0)
        text = text.mid(d + 1);
    return DisposaCaption2LinTPT(text, FontCaption(), CaixaText().width());
}

void tZ72Boto2LinTPT::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool avall = isDown();
    p.drawImage(0, 0, FonsBotoTPT(size(), avall, isEnabled() ? NumColor : 0));
    QFont f = FontCaption();
    p.setPen(isEnabled() ? Qt::black : palette().color(QPalette::Disabled, QPalette::WindowText));
    const QRect caixa = CaixaText();
    const tLiniesBoto2LinTPT linies = LiniesCaption();
    if (linies.Linia1.trimmed().isEmpty() && linies.Linia2.trimmed().isEmpty())
        return;
    f.setPointSize(linies.Mida);
    p.setFont(f);
    const QFontMetrics fm(f);
    if (linies.UnaLinia) {
        // A single line is centred in height but starts at the left edge, and gets the same two
        // extra pixels of width that the layout allowed it.
        const int top = caixa.top() + (caixa.height() - fm.height()) / 2 - 2;
        p.drawText(QRect(caixa.left(), top, caixa.width() + 2, fm.height()), Qt::AlignLeft | Qt::AlignTop,
                   TextAmbPunt(fm, linies.Linia2, caixa.width() + 2));
        return;
    }
    const int h = fm.height();
    const int meitat = caixa.height() / 2;
    int top1 = caixa.top() + meitat - h;
    int top2 = caixa.top() + meitat;
    // On a low button the upper line would start too near the edge, so it is held at 5 (7 when
    // pressed) and the lower one drops a pixel. With a box 22 high and a font height of 16, top1
    // goes from -5 to 5 and top2 from 11 to 12, so the lines overlap.
    if (top1 < 5) {
        top1 = (avall ? 2 : 0) + 5;
        ++top2;
    }
    if (!linies.Linia1.trimmed().isEmpty())
        p.drawText(QRect(caixa.left(), top1, caixa.width(), h), Qt::AlignLeft | Qt::AlignTop,
                   TextAmbPunt(fm, linies.Linia1, caixa.width()));
    p.drawText(QRect(caixa.left(), top2, caixa.width(), h), Qt::AlignLeft | Qt::AlignTop,
               TextAmbPunt(fm, linies.Linia2, caixa.width()));
}

tLiniesBoto2LinTPT DisposaCaption2LinTPT(const QString& parCaption, const QFont& parFont, int parAmplada)
{
    tLiniesBoto2LinTPT r;
    r.Mida = parFont.pointSize();
    QFont f = parFont;
    // The font is captured by reference, so the shrinking loop below measures with the size it has
    // just set.
    const auto ample = [&f](const QString& s) { return QFontMetrics(f).horizontalAdvance(s); };
    const int coix = parCaption.indexOf(QLatin1Char('#'));
    if (coix >= 0) {
        // The first "#" fixes the split and a later one stays in the second line. "#B" leaves the
        // first line empty, yet B keeps its place in the lower half.
        r.Linia1 = parCaption.left(coix);
        r.Linia2 = parCaption.mid(coix + 1);
    } else {
        const QString t = parCaption.trimmed();
        r.Linia2 = t;
        r.UnaLinia = true;
        // One line has two more pixels; a caption too wide for it wraps between words onto the two.
        if (t.isEmpty() || ample(t) <= parAmplada + 2)
            return r;
        const auto ampleA = [&parFont](int mida, const QString& s) {
            QFont g = parFont;
            g.setPointSize(mida);
            return QFontMetrics(g).horizontalAdvance(s);
        };
        const tTextAjustatTPT a = AjustaTextBotoTPT(t, parAmplada, 2, r.Mida, ampleA, [](int) { return 1; });
        // The wrap is taken only when it gives exactly two lines with no word cut; otherwise the
        // caption stays on one line and shrinks. Only the lines are taken from it, as the loop
        // below settles the size.
        if (!a.ParaulaTallada && a.Linies.size() == 2) {
            r.Linia1 = a.Linies.value(0);
            r.Linia2 = a.Linies.value(1);
            r.UnaLinia = false;
        }
    }
    // Lines still too wide shrink the font; only at its smallest size are they cut with a full stop.
    const int limit = r.UnaLinia ? parAmplada + 2 : parAmplada;
    const int minima = MidaMinimaTextTPT(r.Mida);
    // Both lines share one size, so the wider one decides it. The loop stops at the minimum even
    // if a line is still too wide; the cut is made when painting.
    while (f.pointSize() > minima && (ample(r.Linia1) > limit || ample(r.Linia2) > limit))
        f.setPointSize(f.pointSize() - 1);
    r.Mida = f.pointSize();
    return r;
}
