/*
 * Draws a list of attachments as underlined names with icons, wrapped into rows, and fits its own
 * height to the number of rows. Painting, mouse hits and height all take their positions from
 * RectangleAdjunt, so they agree as long as the font and width do. Selection lives in the list
 * itself: gaining focus selects the first attachment, losing it clears them all, and mouse and
 * keys move it in between. The list reports back through two callbacks set in the constructor.
 */
#include "Z72.Correu.EditAdjunts.h"

#include "Z72.Core.Glob.h"
#include "Z72.Util.System.h"

#include <QApplication>
#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>

tZ72EditAdjunts::tZ72EditAdjunts(QWidget* parOwner)
    : QWidget(parOwner)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
    // The font is set before the first height adjustment, which measures with it.
    if (ExisteixGLOB() && !GLOB().EdicioFontName.isEmpty()) {
        QFont f(GLOB().EdicioFontName);
        f.setPointSize(GLOB().EdicioFontSize);
        setFont(f);
    }
    fLlista.OnCanvi = [this] {
        AjustaAlcada();
    };
    fLlista.OnSelectedChanged = [this] {
        if (OnSelectedChanged)
            OnSelectedChanged();
    };
    if (parOwner)
        AjustaAlcada();
}

tZ72EditAdjunts::~tZ72EditAdjunts()
{
    // The callbacks capture this widget, so they are cut before its members are destroyed.
    fLlista.OnCanvi = nullptr;
    fLlista.OnSelectedChanged = nullptr;
}

int tZ72EditAdjunts::AlcadaText() const { return fontMetrics().height(); }

int tZ72EditAdjunts::AmpladaText(int i) const { return fontMetrics().horizontalAdvance(fLlista.NomAdjunt(i)); }

// Walks from the first attachment to k, since each position depends on the widths before it; k
// must be a valid index. With width 300 and names 100 wide, the second starts at x = 134 because 4
// + 100 + 100 + 50 fits in 296; the third would need 384 and wraps to x = 4 on the next row. A
// name wider than the row is not cut.
QRect tZ72EditAdjunts::RectangleAdjunt(int k) const
{
    if (!parentWidget())
        return QRect(QPoint(0, 0), QPoint(10, 10));
    const int th = AlcadaText();
    int x = 4, y = 4;
    for (int i = 0; i < k; ++i) {
        if (width() - 4 < AmpladaText(i + 1) + x + AmpladaText(i) + 50) {
            y += th + 4;
            x = 4;
        } else {
            x += AmpladaText(i) + 30;
        }
    }
    // Left, top, right, bottom as edges (right = x + width + 20, bottom = y + height).
    return QRect(QPoint(x, y), QPoint(x + AmpladaText(k) + 20, y + th));
}

// Repaints even when the height stays the same, because the names may have changed. An empty list
// takes the height of one row: with text 16 high, both give 24, and two rows give 44.
void tZ72EditAdjunts::AjustaAlcada()
{
    update();
    if (!parentWidget())
        return;
    const int b = Count() > 0 ? RectangleAdjunt(Count() - 1).bottom() : AlcadaText() + 4;
    // Leaving here keeps OnResize for real changes of height.
    if (height() == b + 4)
        return;
    resize(width(), b + 4);
    // Equal minimum and maximum stop a layout from changing the height.
    setMinimumHeight(b + 4);
    setMaximumHeight(b + 4);
    if (OnResize)
        OnResize();
}

void tZ72EditAdjunts::paintEvent(QPaintEvent*)
{
    if (!parentWidget())
        return;
    QPainter p(this);
    const bool actiu = isEnabled();
    const QColor fons = ExisteixGLOB() ? QColorDeTColor(actiu ? GLOB().EdicioFonsColor : GLOB().InactiuFonsColor)
                                       : (actiu ? QColor(Qt::white) : QColor(0xFF, 0xFF, 0xE1));
    p.fillRect(rect(), fons);
    if (hasFocus()) {
        p.setPen(QColorDeTColor(DonaColorSeleccio()));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    } else {
        p.setPen(Qt::gray);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    QFont f = font();
    f.setUnderline(true);
    p.setFont(f);
    static QMimeDatabase mimes;
    for (int i = 0; i < Count(); ++i) {
        const tZ72Adjunt& a = fLlista.Adjunts().at(i);
        const QRect r = RectangleAdjunt(i);
        // The 20 pixels on the left hold the icon and are the same 20 that RectangleAdjunt adds to
        // the width.
        const QRect text(r.left() + 20, r.top(), AmpladaText(i), AlcadaText());
        if (a.fSeleccionat) {
            p.fillRect(text, palette().color(QPalette::Highlight));
            p.setPen(Qt::white);
        } else {
            p.setPen(Qt::black);
        }
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, a.Nom);
        const QString nomTipus = a.Nom.section(QChar(2), 0, 0);
        // The type is judged by the file name alone, using the part before any U+0002; no file is
        // opened.
        const QIcon icona = QIcon::fromTheme(mimes.mimeTypeForFile(nomTipus, QMimeDatabase::MatchExtension).iconName());
        if (!icona.isNull())
            icona.paint(&p, QRect(r.left(), r.top(), 16, qMin(16, AlcadaText())));
    }
}

// Leaves at most one attachment selected; an index outside the list, such as -1, clears the
// selection.
void tZ72EditAdjunts::SeleccionaNomes(int parIndex)
{
    for (int i = 0; i < Count(); ++i)
        if (i != parIndex)
            fLlista.SetSelected(i, false);
    if (parIndex >= 0 && parIndex < Count())
        fLlista.SetSelected(parIndex, true);
}

void tZ72EditAdjunts::mousePressEvent(QMouseEvent* e)
{
    // Read before setFocus, whose focusInEvent already selects attachment 0; toggling it below
    // would deselect it again.
    const bool teniaFocus = hasFocus();
    if (!teniaFocus)
        setFocus(Qt::MouseFocusReason);
    const QPoint punt = e->position().toPoint();
    for (int i = 0; i < Count(); ++i) {
        if (!RectangleAdjunt(i).contains(punt))
            continue;
        if (!(i == 0 && !teniaFocus))
            fLlista.SetSelected(i, !fLlista.GetSelected(i));
        // A click ends with at most the clicked attachment selected; one that hits no attachment
        // leaves the selection alone.
        for (int j = 0; j < Count(); ++j)
            if (j != i)
                fLlista.SetSelected(j, false);
        break;
    }
    update();
}

void tZ72EditAdjunts::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    SeleccionaNomes(Count() > 0 ? 0 : -1);
    update();
    if (OnEnter)
        OnEnter();
}

void tZ72EditAdjunts::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    SeleccionaNomes(-1);
    update();
    if (OnExit)
        OnExit();
}

void tZ72EditAdjunts::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        update();
}

void tZ72EditAdjunts::keyPressEvent(QKeyEvent* e)
{
    int tecla = e->key();
    if (OnKeyDown)
        OnKeyDown(tecla, e->modifiers());
    // Searched after OnKeyDown, so a selection changed by that handler counts. It stays -1 when
    // nothing is selected, and Right then moves to 0.
    int primer = -1;
    for (int i = 0; i < Count(); ++i)
        if (fLlista.GetSelected(i)) {
            primer = i;
            break;
        }
    switch (e->key()) {
    case Qt::Key_Right:
        if (primer < Count() - 1)
            ++primer;
        SeleccionaNomes(primer);
        update();
        return;
    case Qt::Key_Left: {
        const int i = qMax(0, primer - 1);
        // Holds back only when there are fewer than two attachments.
        if (i < Count() - 1)
            SeleccionaNomes(i);
        update();
        return;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Returning without the base call keeps the arrow keys from reaching the parent widget.
        return;
    case Qt::Key_Delete:
        if (fLlista.AlgunSelected()) {
            // Removes one attachment per press, the last that is both selected and deletable. The
            // loop must stop there, as the reference and the indexes belong to the list before the
            // deletion.
            for (int i = Count() - 1; i >= 0; --i) {
                const tZ72Adjunt& a = fLlista.Adjunts().at(i);
                if (a.fSeleccionat && a.UsuariPotEsborrar) {
                    fLlista.Delete(i);
                    // The next attachment takes over the selection: deleting index 2 of three
                    // selects 1, and deleting the only one passes -1.
                    SeleccionaNomes(i < Count() ? i : Count() - 1);
                    break;
                }
            }
            update();
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(e);
}
