/*
 * Paints three widgets: a transparent label that can run its text upwards, a captioned group frame
 * and a plain border. Translated texts reach the label and the frame through AplicaIdioma, which
 * uses SetCaption so that the label's size or the frame's shortcut follows the new text. In the
 * frame, a new caption registers its mnemonic again, and event() turns that shortcut into a focus
 * change. The frame and the border are built up in layers, so the order of the paint calls decides
 * what stays visible.
 */
#include "Z72.Controls.Label.h"

#include "Z72.Util.Text.h"

#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyleOptionTabWidgetFrame>

tZ72Label::tZ72Label(QWidget* parent) : QLabel(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void tZ72Label::SetOrientacio(int valor)
{
    fOrientacio = valor;
    update();
}

void tZ72Label::SetAutoSize(bool valor)
{
    fAutoSize = valor;
    if (fAutoSize)
        adjustSize();
}

void tZ72Label::SetCaption(const QString& caption)
{
    setText(caption);
    if (fAutoSize)
        adjustSize();
}

void tZ72Label::AplicaIdioma(tZ72Idioma&, const QString& text, const QString& hint)
{
    SetCaption(text);
    setToolTip(hint);
}

void tZ72Label::paintEvent(QPaintEvent* event)
{
    // With AutoSize on, as it is by default, an angle of 900 is stored but the text still runs
    // horizontally.
    if (fAutoSize || fOrientacio != 900) {
        QLabel::paintEvent(event);
        return;
    }
    // Upwards: the text starts at the bottom of a box as high as its width and ends at the top.
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QString pla = ReemplacaTot(text(), QStringLiteral("&"), QString(), false);
    const QFontMetrics fm(font());
    // For a text 80 pixels wide the origin moves to y = 80 and the x axis then points up, so the
    // text runs from y = 80 to y = 0 with its baseline at x = ascent.
    p.translate(0, fm.horizontalAdvance(pla));
    p.rotate(-90);
    p.drawText(0, fm.ascent(), pla);
}

tZ72Marc::tZ72Marc(QWidget* parent) : QWidget(parent)
{
    resize(65, 65);
    // Uses the setter so that the pale tint is derived from the colour from the start.
    SetColorMarc(0);
}

void tZ72Marc::SetColorMarc(TColor valor)
{
    FColorMarc = valor;
    FColorMarcClar = DonaColorClar(valor);
    update();
}

void tZ72Marc::SetCaption(const QString& valor)
{
    if (valor == fCaption)
        return;
    fCaption = valor;
    registraAccelerador();
    update();
}

void tZ72Marc::SetShowAccelChar(bool valor)
{
    if (valor == FShowAccelChar)
        return;
    FShowAccelChar = valor;
    update();
}

void tZ72Marc::AplicaIdioma(tZ72Idioma&, const QString& text, const QString& hint)
{
    SetCaption(text);
    setToolTip(hint);
}

// Id 0 stands for no shortcut. The old grab is released first, or the previous caption's key would
// still reach the frame.
void tZ72Marc::registraAccelerador()
{
    if (fShortcutId != 0)
        releaseShortcut(fShortcutId);
    fShortcutId = 0;
    const QKeySequence accel = QKeySequence::mnemonic(fCaption);
    if (!accel.isEmpty())
        fShortcutId = grabShortcut(accel, Qt::WindowShortcut);
}

bool tZ72Marc::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut
        && static_cast<QShortcutEvent*>(event)->shortcutId() == fShortcutId) {
        // The shortcut is consumed even when one of these conditions keeps the focus where it is.
        if (FFocusControl && isEnabled() && FShowAccelChar && FFocusControl->isEnabled()
            && FFocusControl->focusPolicy() != Qt::NoFocus)
            FFocusControl->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return QWidget::event(event);
}

void tZ72Marc::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit OnClik();
    QWidget::mouseReleaseEvent(event);
}

void tZ72Marc::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    // Half the font height puts the top line through the middle of the caption: a height of 16
    // gives y = 8.
    const int y = QFontMetrics(f).height() / 2;
    PintaRectangleMarc(p, 0, y, width(), height(), FColorMarcClar);
    PintaRectangleMarc(p, 1, y + 1, width() - 1, height() - 1, FColorMarcClar);
    PintaRectangleMarc(p, 0, y, width() - 1, height() - 1, FColorMarc);
    if (fCaption.isEmpty())
        return;
    const QString text = QLatin1Char(' ') + fCaption + QLatin1Char(' ');
    const int flags = Qt::TextSingleLine | (FShowAccelChar ? Qt::TextShowMnemonic : Qt::TextHideMnemonic);
    const QRect r = p.boundingRect(QRect(12, 0, width(), height()), flags, text);
    // Blanks out the line behind the caption, so it must come after the rectangles and before the
    // text.
    p.fillRect(r, palette().color(backgroundRole()));
    p.setPen(QColorDeTColor(FColorMarc));
    p.drawText(r, flags, text);
}

tZ72Bevel::tZ72Bevel(QWidget* parent) : QWidget(parent)
{
    resize(65, 65);
}

void tZ72Bevel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width(), h = height();
    if (EstilVisualActiuControls()) {
        // The style's tab pane, clipped to its border strips.
        QRegion vores(QRect(w - 5, 0, 5, h));
        vores += QRect(0, 0, 3, h);
        vores += QRect(0, 0, w, 3);
        vores += QRect(0, h - 5, w, 5);
        p.setClipRegion(vores);
        QStyleOptionTabWidgetFrame opt;
        opt.initFrom(this);
        opt.rect = rect();
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
        return;
    }
    // Each rectangle covers part of the one before: with w = 65, black remains in column 64 and
    // gray replaces the white of column 63.
    const QColor btnFace = palette().color(QPalette::Button);
    p.setPen(Qt::black);
    p.drawRect(0, 0, w - 1, h - 1);
    p.setPen(Qt::white);
    p.drawRect(0, 0, w - 2, h - 2);
    p.setPen(Qt::gray);
    p.drawRect(1, 1, w - 3, h - 3);
    p.setPen(QColor(0xDD, 0xDD, 0xDD));
    p.drawLine(2, 2, 2, h - 3);
    p.drawLine(2, 2, w - 3, 2);
    p.fillRect(0, 0, 2, 2, btnFace);
    p.setPen(Qt::white);
    p.drawPoint(1, 1);
    p.fillRect(w - 2, 0, 2, 2, btnFace);
    p.setPen(Qt::black);
    p.drawPoint(w - 2, 1);
}
