/*
 * Shows a framed group of radio buttons whose selection is a single index held by the group, which
 * the buttons merely mirror. A click or an arrow key ends in nextCheckState, which asks the group
 * for permission; botoClicat then stores the index, refreshes the marks and tells the owner.
 * Changes to caption, items, columns or frame recompute both the height and the button positions,
 * because the row count and title offset feed both. Keyboard focus lives in the buttons, and the
 * group announces itself once when focus enters it. Items must be set before an index can be
 * selected, since indexes are clamped to the item count.
 */
#include "Z72.Controls.RadioGroup.h"

#include "Z72.Controls.Idioma.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionGroupBox>

namespace {
constexpr int kPasFila = 25;
}

TGroupButton2::TGroupButton2(tZ72RadioGroup* group, int index)
    : QRadioButton(group), fGroup(group), fIndex(index)
{
    // With Qt's own exclusivity the checked button could not be unchecked, so an index of -1 could
    // not clear the group, and clicking it again would skip nextCheckState.
    setAutoExclusive(false);
    // Stays hidden until AjustaPosicionsRadiosInteriors has given it a place.
    setVisible(false);
}

void TGroupButton2::nextCheckState()
{
    // A click only counts when the group may be changed now.
    if (fGroup->potModificar())
        fGroup->botoClicat(fIndex);
    // Re-reads the group's index instead of toggling, so a refused click leaves the mark where it
    // was.
    setChecked(fGroup->ItemIndex() == fIndex);
}

void TGroupButton2::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter goes forward and Backspace back in the tab order. When no control is found, the key
    // falls through to the handling below.
    if (enter || (key == Qt::Key_Backspace && fGroup->parentWidget())) {
        if (QWidget* w = DonaSeguentControlTabOrder(this, enter, fGroup)) {
            w->setFocus(enter ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            event->accept();
            return;
        }
    }
    // Swallows the key while the selection is locked.
    if ((key == Qt::Key_Space || key == Qt::Key_Backspace) && !fGroup->potModificar()) {
        event->accept();
        return;
    }
    const int n = fGroup->Items().size();
    const int pas = (key == Qt::Key_Down || key == Qt::Key_Right) ? 1
        : (key == Qt::Key_Up || key == Qt::Key_Left)             ? -1
                                                                  : 0;
    if (pas != 0 && n > 0) {
        // Adding n before the remainder keeps it from going negative: with 3 items, Up on index 0
        // gives (0 - 1 + 3) % 3 = 2, so the arrows wrap around.
        const int seguent = (fIndex + pas + n) % n;
        if (TGroupButton2* b = fGroup->Buttons(seguent)) {
            b->setFocus(Qt::OtherFocusReason);
            // Goes through nextCheckState like a mouse click, so a locked group moves the focus
            // but keeps its selection.
            b->click();
        }
        event->accept();
        return;
    }
    QRadioButton::keyPressEvent(event);
}

void TGroupButton2::focusInEvent(QFocusEvent* event)
{
    QRadioButton::focusInEvent(event);
    fGroup->botoEnfocat();
}

void TGroupButton2::focusOutEvent(QFocusEvent* event)
{
    QRadioButton::focusOutEvent(event);
    fGroup->botoDesenfocat();
}

tZ72RadioGroup::tZ72RadioGroup(QWidget* parent) : QWidget(parent)
{
    resize(200, 65);
    // The buttons take the focus, not the group itself; SetFocus hands it to one of them.
    setFocusPolicy(Qt::NoFocus);
}

// An empty caption counts as no title, so this can change the height and the row offset as well as
// the text.
void tZ72RadioGroup::SetCaption(const QString& valor)
{
    fCaption = valor;
    AjustaMidesObjecte();
    AjustaPosicionsRadiosInteriors();
    update();
}

void tZ72RadioGroup::SetItems(const QStringList& items)
{
    qDeleteAll(FButtons);
    FButtons.clear();
    FItems = items;
    for (int i = 0; i < FItems.size(); ++i) {
        auto* b = new TGroupButton2(this, i);
        b->setText(FItems.at(i));
        b->setEnabled(isEnabled());
        FButtons.append(b);
    }
    const int anterior = FItemIndex;
    FItemIndex = -1;
    // With index 4 and three new items the selection drops to 2; with an empty list it becomes -1.
    // OnClick is not raised.
    SetItemIndex(qMin(anterior, int(FItems.size()) - 1));
    AjustaMidesObjecte();
    AjustaPosicionsRadiosInteriors();
    update();
}

void tZ72RadioGroup::SetItem(int index, const QString& text)
{
    if (index < 0 || index >= FItems.size())
        return;
    FItems[index] = text;
    FButtons.at(index)->setText(text);
    // Column widths depend on the captions, so a longer text may need a new split.
    AjustaPosicionsRadiosInteriors();
}

void tZ72RadioGroup::SetItemIndex(int valor)
{
    // Out-of-range values are clamped, not refused: with 3 items, 7 selects index 2 and -5 clears
    // the selection.
    valor = qBound(-1, valor, int(FItems.size()) - 1);
    FItemIndex = valor;
    for (int i = 0; i < FButtons.size(); ++i)
        FButtons.at(i)->setChecked(i == FItemIndex);
}

void tZ72RadioGroup::SetColumns(int valor)
{
    // The lower bound matters because files() and the layout divide by this value.
    FColumns = qBound(1, valor, 16);
    AjustaPosicionsRadiosInteriors();
    AjustaMidesObjecte();
    update();
}

void tZ72RadioGroup::SetMostraTitol(bool valor)
{
    FMostraTitol = valor;
    AjustaMidesObjecte();
    AjustaPosicionsRadiosInteriors();
    update();
}

void tZ72RadioGroup::SetAmagaMarcs(bool valor)
{
    FAmagaMarcs = valor;
    AjustaMidesObjecte();
    AjustaPosicionsRadiosInteriors();
    update();
}

void tZ72RadioGroup::SetColorMarcs(TColor valor)
{
    FColorMarcs = valor;
    update();
}

QString tZ72RadioGroup::ValorCampAFitxer() const
{
    if (FItemIndex < 0 || FItemIndex >= FItems.size())
        return QString();
    // Gives an empty string when there are fewer stored values than items.
    return fItemsFitxer.value(FItemIndex);
}

void tZ72RadioGroup::PosaValorCampDeFitxer(const QString& valor)
{
    // With repeated stored values the first one wins. A match beyond the last item clears the
    // selection instead of being clamped to that item.
    const int i = fItemsFitxer.indexOf(valor);
    SetItemIndex(i < FItems.size() ? i : -1);
}

// Rows needed, rounded up: 7 items in 3 columns give 7 / 3 + 1 = 3 rows, and no items give 0.
int tZ72RadioGroup::files() const
{
    const int n = int(FItems.size());
    return n / FColumns + (n % FColumns ? 1 : 0);
}

// Uses the same offsets as AjustaPosicionsRadiosInteriors, and both must change together. Row 2
// lies at 2 * 25 + 31 = 81 with a title, 69 without one and 50 without a frame.
int tZ72RadioGroup::DonaPosicioY_Fila(int parFila) const
{
    if (FAmagaMarcs)
        return parFila * kPasFila;
    return parFila * kPasFila + (mostraTitol() ? 31 : 19);
}

void tZ72RadioGroup::AjustaMidesObjecte()
{
    // Height for one row. With a frame, both values leave 18 pixels below the 16-pixel button: 65
    // - 31 - 16 and 53 - 19 - 16.
    const int minim = FAmagaMarcs ? 16 : mostraTitol() ? 65 : 53;
    const int r = files();
    const int alcada = r == 0 ? minim : qMax(minim, minim + kPasFila * (r - 1));
    resize(width(), alcada);
}

void tZ72RadioGroup::AjustaPosicionsRadiosInteriors()
{
    const int r = files();
    if (r == 0)
        return;
    // Columns share the width equally; when that clips a caption and the captions fit side by side,
    // each column takes what its widest caption needs and the rest is shared out.
    const int disponible = width() - 32;
    // Buttons fill column by column, so fewer columns than requested may be used: 5 items in 4
    // columns give 2 rows and 3 used columns.
    const int columnes = int((FButtons.size() + r - 1) / r);
    QList<int> amples(columnes, disponible / FColumns);
    QList<int> necessari(columnes, 0);
    for (int i = 0; i < FButtons.size(); ++i)
        necessari[i / r] = qMax(necessari[i / r], FButtons.at(i)->sizeHint().width());
    int total = 0;
    bool retallat = false;
    for (int c = 0; c < columnes; ++c) {
        total += necessari.at(c);
        retallat = retallat || necessari.at(c) > amples.at(c);
    }
    // With 300 pixels and 3 columns each share is 100. Needs of 150, 60 and 60 total 270, so each
    // column gets 10 extra: 160, 70 and 70. If the total does not fit, the equal shares stay and
    // captions are clipped.
    if (retallat && total <= disponible)
        for (int c = 0; c < columnes; ++c)
            amples[c] = necessari.at(c) + (disponible - total) / columnes;
    QList<int> esquerres(columnes, 0);
    for (int c = 1; c < columnes; ++c)
        esquerres[c] = esquerres.at(c - 1) + amples.at(c - 1);
    for (int i = 0; i < FButtons.size(); ++i) {
        const int w = amples.at(i / r);
        int left = esquerres.at(i / r), top = kPasFila * (i % r);
        if (FAmagaMarcs) {
            left += i > 0 ? 1 : 0;
        } else {
            left += i == 0 ? 16 : 17;
            top += mostraTitol() ? 31 : 19;
        }
        FButtons.at(i)->setGeometry(left, top, w, 16);
        FButtons.at(i)->setVisible(true);
    }
}

// Repeats the measurements of AjustaPosicionsRadiosInteriors without moving anything, so the two
// must agree on margins and column count. True when equal shares suffice or when redistributed
// widths would fit.
bool tZ72RadioGroup::CaptionsCaben() const
{
    const int r = files();
    if (r == 0)
        return true;
    const int disponible = width() - 32;
    const int columnes = int((FButtons.size() + r - 1) / r);
    QList<int> necessari(columnes, 0);
    for (int i = 0; i < FButtons.size(); ++i)
        necessari[i / r] = qMax(necessari[i / r], FButtons.at(i)->sizeHint().width());
    int total = 0;
    bool retallat = false;
    for (int c = 0; c < columnes; ++c) {
        total += necessari.at(c);
        retallat = retallat || necessari.at(c) > disponible / FColumns;
    }
    return !retallat || total <= disponible;
}

void tZ72RadioGroup::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Places the buttons again but leaves the height as given; calling AjustaMidesObjecte here
    // would override a height set from outside.
    AjustaPosicionsRadiosInteriors();
}

void tZ72RadioGroup::SetFocus()
{
    if (FButtons.isEmpty() || !isEnabled())
        return;
    const int i = (FItemIndex < 0 || FItemIndex >= FButtons.size()) ? 0 : FItemIndex;
    FButtons.at(i)->setFocus(Qt::OtherFocusReason);
}

void tZ72RadioGroup::botoClicat(int index)
{
    // The index is stored before OnClick runs, so the handler reads the new selection. Clicking
    // the selected item again also raises OnClick.
    SetItemIndex(index);
    if (OnClick)
        OnClick(this);
}

void tZ72RadioGroup::botoEnfocat()
{
    // Moving between buttons of the group keeps the flag set, so the notice goes out once per
    // entry.
    if (fEnfocat)
        return;
    fEnfocat = true;
    AvisaControlEnfocat(this);
}

void tZ72RadioGroup::botoDesenfocat()
{
    // Moving between the group's own buttons is not leaving the group.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        fEnfocat = false;
}

// Joins text and hint into one list separated by bars, so captions may continue from one into the
// other. "Order#Name|Code" sets the title to Order and the first two items to Name and Code.
// Without a '#' the title is kept, and items left without a caption become empty.
void tZ72RadioGroup::AplicaIdioma(tZ72Idioma&, const QString& text, const QString& hint)
{
    QString resta = text + QLatin1Char('|') + hint + QLatin1Char('|');
    const qsizetype coixinet = resta.indexOf(QLatin1Char('#'));
    if (coixinet >= 0) {
        SetCaption(resta.left(coixinet));
        resta = resta.mid(coixinet + 1, 10000);
    }
    for (int i = 0; i < FItems.size(); ++i) {
        const qsizetype bar = resta.indexOf(QLatin1Char('|'));
        SetItem(i, bar < 0 ? resta : resta.left(bar));
        resta = bar < 0 ? QString() : resta.mid(bar + 1);
    }
}

void tZ72RadioGroup::paintEvent(QPaintEvent*)
{
    if (FAmagaMarcs)
        return;
    QPainter p(this);
    // Colour 0 selects the style's own group box instead of the hand-drawn frame.
    if (FColorMarcs == 0) {
        QStyleOptionGroupBox opt;
        opt.initFrom(this);
        opt.text = fCaption;
        opt.subControls = QStyle::SC_GroupBoxFrame | (mostraTitol() ? QStyle::SC_GroupBoxLabel : QStyle::SC_None);
        opt.textAlignment = Qt::AlignLeft;
        style()->drawComplexControl(QStyle::CC_GroupBox, &opt, &p, this);
        return;
    }
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    const int h = QFontMetrics(f).height();
    // Without a title the frame moves up 6 pixels: a font height of 16 puts its top at 2 instead
    // of 8.
    const int o = mostraTitol() ? 0 : -6;
    const int y = h / 2 + o;
    const TColor clar = DonaColorClar(FColorMarcs);
    // Two light rectangles, one shifted by a pixel, go under the coloured one to give the frame an
    // engraved look.
    PintaRectangleMarc(p, 0, y, width(), height(), clar);
    PintaRectangleMarc(p, 1, y + 1, width() - 1, height() - 1, clar);
    PintaRectangleMarc(p, 0, y, width() - 1, height() - 1, FColorMarcs);
    if (!mostraTitol())
        return;
    const QString text = QLatin1Char(' ') + fCaption + QLatin1Char(' ');
    const QRect r = p.boundingRect(QRect(12, 0, width(), height()), Qt::TextSingleLine, text);
    // Erases the frame line behind the title, so it must come after the rectangles and before the
    // text.
    p.fillRect(r, palette().color(backgroundRole()));
    p.setPen(QColorDeTColor(FColorMarcs));
    p.drawText(r, Qt::TextSingleLine, text);
}
