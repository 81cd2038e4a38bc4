/*
 * Draws a check box by hand and runs its keyboard, mouse and accelerator handling. fChecked holds
 * the value and fState adds the grayed look; the setters keep the two in step. A click has two
 * steps: avisaClic first shows OnClick the coming value, then SetChecked makes the change and
 * calls OnCheckedChanged. With the keyboard these fall on press and release, with the mouse both
 * on release. paintEvent draws everything from the fields, so the setters only ask for a repaint.
 */
#include "Z72.Controls.CheckBox.h"

#include "Z72.Core.Glob.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyleOptionButton>

namespace {

// Side of the box in pixels. The mark coordinates in paintEvent are fixed numbers drawn for this
// size, so the two must change together.
constexpr int kCaixa = 13;

// These three read the program's global colours at each paint and fall back to fixed ones while
// the global object does not exist.
TColor edicioFons() { return ExisteixGLOB() ? GLOB().EdicioFonsColor : 0x00FFFFFF; }
TColor edicioFont() { return ExisteixGLOB() ? GLOB().EdicioFontColor : 0x00000000; }
TColor inactiuFons() { return ExisteixGLOB() ? GLOB().InactiuFonsColor : 0x00E1FFFF; }

// Only Shift, Ctrl and Alt rule the key out; the keypad modifier is not looked at, so Insert on
// the keypad works too.
bool esEspai(const QKeyEvent* e)
{
    return (e->key() == Qt::Key_Space || e->key() == Qt::Key_Insert)
        && (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
}

}

tZ72CheckBox::tZ72CheckBox(QWidget* parent) : QWidget(parent)
{
    resize(97, 16);
    setFocusPolicy(Qt::StrongFocus);
    QFont f(FamiliaPantalla(QStringLiteral("QuenterbolixPR9")));
    f.setPointSize(9);
    setFont(f);
}

// Setting the current value again does nothing and calls no handler. While grayed only fChecked
// changes: the box stays grayed, and the value shows in fState once SetAllowGrayed(false) ends
// that state.
void tZ72CheckBox::SetChecked(bool valor)
{
    if (valor == fChecked)
        return;
    fChecked = valor;
    if (fState != cbGrayed)
        fState = fChecked ? cbChecked : cbUnchecked;
    update();
    // Called last, when fields and state already agree, so the handler reads the new value.
    if (OnCheckedChanged)
        OnCheckedChanged(this);
}

// Does not call OnCheckedChanged, unlike SetChecked. Graying keeps fChecked as it was and switches
// fAllowGrayed on, so the state is never grayed while graying is disallowed.
void tZ72CheckBox::SetState(tZ72CheckBoxState valor)
{
    if (valor == fState)
        return;
    fState = valor;
    if (valor == cbChecked)
        fChecked = true;
    else if (valor == cbUnchecked)
        fChecked = false;
    else
        fAllowGrayed = true;
    update();
}

void tZ72CheckBox::SetAllowGrayed(bool valor)
{
    if (valor == fAllowGrayed)
        return;
    fAllowGrayed = valor;
    if (!valor && fState == cbGrayed)
        fState = fChecked ? cbChecked : cbUnchecked;
    update();
}

void tZ72CheckBox::SetCaption(const QString& valor)
{
    if (valor == fCaption)
        return;
    fCaption = valor;
    // The accelerator is taken from the caption's "&" mark, so it has to be registered again
    // whenever the text changes.
    registraAccelerador();
    if (fAutoSize)
        AjustaAmplada();
    updateGeometry();
    update();
}

void tZ72CheckBox::SetAutoSize(bool valor)
{
    fAutoSize = valor;
    if (fAutoSize)
        AjustaAmplada();
}

void tZ72CheckBox::SetCheckBoxType(tZ72CheckBoxType valor)
{
    if (valor != fType) {
        fType = valor;
        update();
    }
}

void tZ72CheckBox::SetAlignment(tZ72CheckBoxAlignment valor)
{
    if (valor != fAlignment) {
        fAlignment = valor;
        update();
    }
}

void tZ72CheckBox::SetColor(TColor valor)
{
    if (valor != fColor) {
        fColor = valor;
        update();
    }
}

QString tZ72CheckBox::ValorCampAFitxer() const
{
    return fChecked ? ItemFitxerValorChecked : ItemFitxerValorNoChecked;
}

// Any text other than the checked value, an unknown one included, reads as unchecked. Going
// through SetChecked means OnCheckedChanged fires if the value changes.
void tZ72CheckBox::PosaValorCampDeFitxer(const QString& valor)
{
    SetChecked(valor == ItemFitxerValorChecked);
}

// The 24 pixels hold the 13 of the box and the 4 of the gap before the text, with 7 to spare.
// sizeHint uses the same sum.
void tZ72CheckBox::AjustaAmplada()
{
    resize(QFontMetrics(font()).horizontalAdvance(fCaption) + 24, height());
}

QSize tZ72CheckBox::sizeHint() const
{
    return QSize(QFontMetrics(font()).horizontalAdvance(fCaption) + 24, 16);
}

void tZ72CheckBox::AplicaIdioma(tZ72Idioma&, const QString& text, const QString&)
{
    SetCaption(text);
}

// The old shortcut is released first, or the box would go on answering to its former letter.
// "&Open" registers Alt+O; a caption without a mark leaves the id at 0, meaning none.
void tZ72CheckBox::registraAccelerador()
{
    if (fShortcutId != 0)
        releaseShortcut(fShortcutId);
    fShortcutId = 0;
    const QKeySequence accel = QKeySequence::mnemonic(fCaption);
    if (!accel.isEmpty())
        fShortcutId = grabShortcut(accel, Qt::WindowShortcut);
}

// The accelerator only moves the focus here and does not toggle the box. The event is consumed
// even when the box is disabled.
bool tZ72CheckBox::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut
        && static_cast<QShortcutEvent*>(event)->shortcutId() == fShortcutId) {
        if (isEnabled())
            setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return QWidget::event(event);
}

void tZ72CheckBox::avisaClic()
{
    // A grayed box does not change, so its handler is not told of a change.
    if (fState == cbGrayed || !OnClick)
        return;
    // The handler must see the value the box is about to take, so it is flipped for the call and
    // flipped back, and the later SetChecked sees a real change. From unchecked: the handler reads
    // true, the field returns to false, SetChecked(true) follows. If the handler sets a value
    // itself, the two flips cancel out and that value stays.
    fChecked = !fChecked;
    OnClick(this);
    fChecked = !fChecked;
}

void tZ72CheckBox::keyPressEvent(QKeyEvent* event)
{
    if (esEspai(event)) {
        // Holding the key down gives one OnClick only; the repeats are still accepted below, so
        // they do not travel on to the parent.
        if (!event->isAutoRepeat() && hasFocus()) {
            avisaClic();
            fMouseState = msMouseDown;
            update();
        }
        event->accept();
        return;
    }
    const int key = event->key();
    // Backspace and Enter walk back and forth through the tab order unless ManualRETRO or
    // ManualINTRO turns that off. With no control to go to, the key gets the default handling.
    if (key == Qt::Key_Backspace && !ManualRETRO) {
        if (QWidget* w = DonaSeguentControlTabOrder(this, false)) {
            w->setFocus(Qt::BacktabFocusReason);
            event->accept();
            return;
        }
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !ManualINTRO) {
        if (QWidget* w = DonaSeguentControlTabOrder(this, true)) {
            w->setFocus(Qt::TabFocusReason);
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void tZ72CheckBox::keyReleaseEvent(QKeyEvent* event)
{
    // Auto-repeat sends press/release pairs: only the real release changes the box.
    if (esEspai(event) && !event->isAutoRepeat()) {
        // The value changes on release, after avisaClic has run on the press. A grayed box keeps
        // its value.
        if (hasFocus() && fState != cbGrayed)
            SetChecked(!fChecked);
        fMouseState = msMouseUp;
        update();
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void tZ72CheckBox::mousePressEvent(QMouseEvent* event)
{
    fMouseState = msMouseDown;
    if (fState != cbGrayed)
        setFocus(Qt::MouseFocusReason);
    update();
    QWidget::mousePressEvent(event);
}

void tZ72CheckBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the box, or with another button, cancels the click: neither OnClick nor a
    // change follows.
    const bool dins = event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    if (dins)
        avisaClic();
    QWidget::mouseReleaseEvent(event);
    // State and focus are tested after the handler has run, since OnClick may have grayed the box
    // or moved the focus away.
    if (dins && fState != cbGrayed && hasFocus())
        SetChecked(!fChecked);
    fMouseState = msMouseUp;
    update();
}

void tZ72CheckBox::focusInEvent(QFocusEvent* event)
{
    fFocus = true;
    update();
    QWidget::focusInEvent(event);
    AvisaControlEnfocat(this);
}

void tZ72CheckBox::focusOutEvent(QFocusEvent* event)
{
    fFocus = false;
    // The key release will go to another control, so the pressed look must be dropped here or it
    // would remain.
    fMouseState = msMouseUp;
    update();
    QWidget::focusOutEvent(event);
}

void tZ72CheckBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

void tZ72CheckBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QFont f(FamiliaPantalla(QStringLiteral("QuenterbolixPR9")));
    f.setPointSize(9);
    f.setBold(font().bold());
    f.setItalic(font().italic());
    p.setFont(f);
    const QFontMetrics fm(f);
    const int th = fm.height();
    // Centres the box vertically: at the default height of 16, (16 - 13) / 2 puts it 1 pixel down.
    const int boxTop = (height() - kCaixa) / 2;
    const int textTop = (height() - th) / 2;
    // taRightJustify places the box at the left edge with the text from pixel 17 on; otherwise the
    // text starts at 0 and the box sits at the right edge.
    const int boxLeft = fAlignment == taRightJustify ? 0 : width() - kCaixa;
    const int textLeft = fAlignment == taRightJustify ? kCaixa + 4 : 0;

    // A final single "&" would be taken as an accelerator mark: keep a blank after it.
    if (fCaption.endsWith(QLatin1Char('&')) && !fCaption.endsWith(QStringLiteral("&&")))
        fCaption += QLatin1Char(' ');
    // The mark is doubled in this copy only, because "&&" is drawn as one "&". A caption "Tom &"
    // is padded to "Tom & " above and drawn from "Tom && ".
    QString mostrat = fCaption;
    if (mostrat.endsWith(QStringLiteral("& ")) && !mostrat.endsWith(QStringLiteral("&& ")))
        mostrat.insert(mostrat.size() - 1, QLatin1Char('&'));

    // clBtnFace stands for no colour of its own: nothing is filled and what lies behind shows
    // through.
    if (fColor != clBtnFace)
        p.fillRect(rect(), QColorDeTColor(fColor));
    const QRect textRect(textLeft, textTop, width(), height());
    const int flags = Qt::TextExpandTabs | Qt::TextWordWrap | Qt::TextShowMnemonic;
    if (!isEnabled()) {
        // Disabled text is drawn twice, a light copy one pixel down and right under the dark one,
        // for an engraved look.
        p.setPen(palette().color(QPalette::Light));
        p.drawText(textRect.translated(1, 1), flags, mostrat);
        p.setPen(palette().color(QPalette::Dark));
    } else {
        p.setPen(palette().color(QPalette::WindowText));
    }
    p.drawText(textRect, flags, mostrat);

    // Later tests win: the edit colour, then button face when grayed or pressed with focus, then
    // the inactive colour when disabled.
    TColor fons = edicioFons();
    if (fState == cbGrayed || (fMouseState == msMouseDown && fFocus))
        fons = clBtnFace;
    if (!isEnabled())
        fons = inactiuFons();
    const QRect caixa(boxLeft, boxTop, kCaixa, kCaixa);
    // Leaves 2 pixels on each side for the frame, so the fill is 9 x 9.
    p.fillRect(caixa.adjusted(2, 2, -2, -2), QColorDeTColor(fons));

    // With visual styles on, the style draws frame and mark from fChecked, so fType has no effect
    // on this path. Focus is passed as the hover highlight.
    if (EstilVisualActiuControls()) {
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = caixa;
        opt.state = isEnabled() ? QStyle::State_Enabled : QStyle::State_None;
        opt.state |= fChecked ? QStyle::State_On : QStyle::State_Off;
        if (fFocus && isEnabled())
            opt.state |= QStyle::State_MouseOver;
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &p, this);
        return;
    }
    if (fFocus) {
        p.setPen(QPen(QColorDeTColor(DonaColorSeleccio()), 2));
        p.drawRect(QRectF(boxLeft + 1.5, boxTop + 1.5, kCaixa - 2, kCaixa - 2));
    } else {
        // Sunken edge: dark above and left, light below and right.
        const int r = boxLeft + kCaixa - 1, b = boxTop + kCaixa - 1;
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(boxLeft, boxTop, r, boxTop);
        p.drawLine(boxLeft, boxTop, boxLeft, b);
        p.setPen(palette().color(QPalette::Shadow));
        p.drawLine(boxLeft + 1, boxTop + 1, r - 1, boxTop + 1);
        p.drawLine(boxLeft + 1, boxTop + 1, boxLeft + 1, b - 1);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(boxLeft, b, r, b);
        p.drawLine(r, boxTop, r, b);
    }
    // Tests fChecked, not fState, so a grayed box whose value is true still shows its mark.
    if (!fChecked)
        return;
    const QColor marca = QColorDeTColor(edicioFont());
    p.setPen(marca);
    p.setBrush(marca);
    const int l = boxLeft, t = boxTop;
    // Offsets count from the box's top left corner and stay within 2 to 10, the filled area, so no
    // mark touches the frame.
    switch (fType) {
    case cbMark:
        // Three equal ticks, each one pixel lower than the last, make a stroke 3 pixels thick.
        for (int k = 0; k < 3; ++k) {
            p.drawLine(l + 3, t + 5 + k, l + 6, t + 8 + k);
            p.drawLine(l + 6, t + 6 + k, l + 10, t + 2 + k);
        }
        break;
    case cbCross:
        p.drawLine(l + 8, t + 3, l + 2, t + 9);
        p.drawLine(l + 9, t + 3, l + 2, t + 10);
        p.drawLine(l + 9, t + 4, l + 3, t + 10);
        p.drawLine(l + 3, t + 4, l + 9, t + 10);
        p.drawLine(l + 3, t + 3, l + 10, t + 10);
        p.drawLine(l + 4, t + 3, l + 10, t + 9);
        break;
    case cbBullet:
        p.drawEllipse(QRect(l + 4, t + 4, 5, 5));
        break;
    case cbDiamond:
        p.setPen(Qt::black);
        // The diamond is built from rows 1, 3, 5, 7, 5, 3 and 1 pixels wide, from 3 to 9 down the
        // box.
        p.drawPoint(l + 6, t + 3);
        p.drawPoint(l + 6, t + 9);
        p.setPen(marca);
        p.drawLine(l + 5, t + 4, l + 7, t + 4);
        p.drawLine(l + 5, t + 8, l + 7, t + 8);
        p.drawLine(l + 4, t + 5, l + 8, t + 5);
        p.drawLine(l + 4, t + 7, l + 8, t + 7);
        p.drawLine(l + 3, t + 6, l + 9, t + 6);
        break;
    case cbRect:
        p.fillRect(QRect(l + 4, t + 4, 5, 5), marca);
        break;
    }
}
