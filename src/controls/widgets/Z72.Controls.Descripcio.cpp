/*
 * Paints a one-line box with a frame, a fill and a caption, and derives the tool tip from how the
 * caption fits. The setters store a value and ask for a repaint; the decisions on colours,
 * shortening and hint are taken in paintEvent. There the shared settings are read again for the
 * fill, while text colour and font are those taken at construction. The hint state is thus up to
 * date only after a paint.
 */
#include "Z72.Controls.Descripcio.h"

#include "Z72.Controls.Base.h"
#include "Z72.Core.Glob.h"

#include <QPainter>

namespace {

constexpr int kMarge = 2;
constexpr TColor clGray = 0x00808080;
// The inactive title-bar colour of the themed desktop.
constexpr TColor kColorInactiveCaption = 0x00DBCDBF;

// TColor keeps blue in the high byte and red in the low one. A colour with red 191, green 205 and
// blue 219 becomes 0x00DBCDBF.
TColor colorDeQColor(const QColor& c)
{
    return (TColor(c.blue()) << 16) | (TColor(c.green()) << 8) | TColor(c.red());
}

}  // namespace

tZ72Descripcio::tZ72Descripcio(QWidget* parent) : QWidget(parent)
{
    resize(121, 21);
    setFocusPolicy(Qt::NoFocus);
    // The frame and the fill cover every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (ExisteixGLOB()) {
        fColor = GLOB().InactiuFonsColor;
        fColorFont = GLOB().InactiuFontColor;
        if (!GLOB().EdicioFontName.isEmpty()) {
            QFont f(FamiliaPantalla(GLOB().EdicioFontName));
            f.setPointSize(GLOB().EdicioFontSize);
            setFont(f);
        }
    }
}

void tZ72Descripcio::SetCaption(const QString& valor)
{
    // An unchanged caption causes no repaint.
    if (valor == fCaption)
        return;
    fCaption = valor;
    update();
}

void tZ72Descripcio::SetAlignment(Qt::Alignment valor)
{
    // The mask drops vertical bits, so both alignments can be combined in paintEvent without
    // clashing.
    fAlignment = valor & Qt::AlignHorizontal_Mask;
    update();
}

void tZ72Descripcio::SetVerticalAlignment(Qt::Alignment valor)
{
    fVerticalAlignment = valor & Qt::AlignVertical_Mask;
    update();
}

void tZ72Descripcio::SetUsarColorsIndicats(bool valor)
{
    fUsarColorsIndicats = valor;
    update();
}

void tZ72Descripcio::SetColor(TColor valor)
{
    fColor = valor;
    update();
}

void tZ72Descripcio::SetColorMarc(TColor valor)
{
    fColorMarc = valor;
    update();
}

void tZ72Descripcio::SetColorFont(TColor valor)
{
    fColorFont = valor;
    update();
}

void tZ72Descripcio::SetSempreHintVisible(bool valor)
{
    fSempreHintVisible = valor;
    update();
}

void tZ72Descripcio::SetHint(const QString& valor)
{
    fHint = valor;
    actualitzaHint();
}

void tZ72Descripcio::SetShowHint(bool valor)
{
    fShowHint = valor;
    actualitzaHint();
}

void tZ72Descripcio::actualitzaHint()
{
    // An empty tip removes the tool tip.
    const QString tip = fShowHint ? fHint : QString();
    // This also runs on each paint, so the tip is set only when it differs, which avoids needless
    // change events.
    if (toolTip() != tip)
        setToolTip(tip);
}

TColor tZ72Descripcio::DonaColorMarc(bool usarColorsIndicats, TColor colorMarc, bool estilVisual, TColor colorPare)
{
    if (usarColorsIndicats)
        return colorMarc;
    if (estilVisual)
        return kColorInactiveCaption;
    return ColorToRGB(colorPare) == clGray ? clBtnFace : clGray;
}

void tZ72Descripcio::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    TColor colorPare = 0x00FFFFFF;
    if (const QWidget* pare = parentWidget())
        colorPare = colorDeQColor(pare->palette().color(pare->backgroundRole()));
    const TColor marc = DonaColorMarc(fUsarColorsIndicats, fColorMarc, EstilVisualActiuControls(), colorPare);
    p.setPen(QColorDeTColor(marc));
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the -1
    // that keeps the right and bottom edges inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    TColor fons = fUsarColorsIndicats ? fColor : (ExisteixGLOB() ? GLOB().InactiuFonsColor : fColor);
    // Leaves the one-pixel frame uncovered.
    p.fillRect(rect().adjusted(1, 1, -1, -1), QColorDeTColor(fons));

    QRect area = rect();
    // The margin applies on the aligned side only; centred text uses the full width. At 121
    // pixels, left-aligned text starts at 3 and has 118 pixels.
    if (fAlignment & Qt::AlignLeft)
        area.setLeft(area.left() + kMarge + 1);
    else if (fAlignment & Qt::AlignRight)
        area.setRight(area.right() - (kMarge + 1));
    const QFontMetrics fm(font());
    QString text = fCaption;
    bool retallat = false;
    if (MostrarELLIPSIS) {
        const QString curt = fm.elidedText(fCaption, Qt::ElideRight, area.width(), Qt::TextExpandTabs);
        retallat = curt != fCaption;
        text = curt;
    }
    p.setFont(font());
    p.setPen(QColorDeTColor(fColorFont));
    p.drawText(area, int(fAlignment | fVerticalAlignment) | Qt::TextSingleLine | Qt::TextExpandTabs, text);

    // A shortened caption replaces whatever hint was set. When the text fits, fShowHint goes back
    // to fSempreHintVisible, so a value given through SetShowHint lasts until the next paint.
    if (retallat) {
        fHint = fCaption;
        fShowHint = true;
    } else {
        fShowHint = fSempreHintVisible;
    }
    actualitzaHint();
}
