/*
 * Backs two fields that pair readable texts with stored codes: a pick-only combo, and a typed edit
 * with a pop-up list. A language entry is split into two lists tied by position, so a selected
 * index finds both text and code. In the combo, keys go through the framework's own field
 * navigation before Qt sees them. In the edit, the button opens a separate window; its list
 * answers with a picked text, a plain return or a loss of focus, and each of these ends by closing
 * that window. A visibility flag kept apart from the window pointer tells an opening press from a
 * dismissing one.
 */
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.Glob.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QWheelEvent>

namespace {

// The tab order of a control, or of its radio group when it is one of the group's buttons.
int ordreTabulacio(QWidget* w)
{
    // The walk starts at the parent and stops at the nearest enclosing group, so the buttons of
    // one group share the group's position.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<tZ72RadioGroup*>(p)) {
            w = p;
            break;
        }
    }
    // Positions count from the window, whose next widget in the chain is 0; -1 means the walk came
    // back to the window without meeting the control.
    QWidget* finestra = w->window();
    int n = 0;
    for (QWidget* x = finestra->nextInFocusChain(); x && x != finestra; x = x->nextInFocusChain(), ++n) {
        if (x == w)
            return n;
    }
    return -1;
}

}

// Cuts the entry at each bar and each piece at its first dollar sign. "S$Yes|N$No" gives items
// Yes, No and codes S, N; "Yes|No" replaces the texts and leaves the codes alone. Once the entry
// has a dollar sign, each piece needs one: a piece without it adds a text but no code, and later
// codes no longer line up. An empty entry empties the texts.
void AplicaLlistaIdioma(const QString& entrada, QStringList& items, QStringList& itemsFitxer)
{
    const bool ambValors = entrada.contains(QLatin1Char('$'));
    items.clear();
    if (ambValors)
        itemsFitxer.clear();
    QString resta = entrada;
    while (!resta.isEmpty()) {
        const qsizetype bar = resta.indexOf(QLatin1Char('|'));
        QString peca = bar < 0 ? resta : resta.left(bar);
        // At most 1000 characters after a bar are carried on; what lies beyond is dropped.
        resta = bar < 0 ? QString() : resta.mid(bar + 1, 1000);
        const qsizetype dolar = peca.indexOf(QLatin1Char('$'));
        if (dolar >= 0) {
            itemsFitxer << peca.left(dolar);
            peca = peca.mid(dolar + 1);
        }
        items << peca;
    }
}

// ---------------------------------------------------------------------------------------------

tZ72ComboBox::tZ72ComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setMaxVisibleItems(8);
    resize(width(), 22);
    setFocusPolicy(Qt::StrongFocus);
    // Without the global settings, or with no font name in them, Qt's default font stays.
    if (ExisteixGLOB() && !GLOB().EdicioFontName.isEmpty())
        setFont(QFont(FamiliaPantalla(GLOB().EdicioFontName), GLOB().EdicioFontSize));
}

QStringList tZ72ComboBox::Items() const
{
    QStringList l;
    for (int i = 0; i < count(); ++i)
        l << itemText(i);
    return l;
}

// Signals are blocked because clearing and refilling would otherwise report selection changes that
// are not the user's. The index is kept by position, not by text: index 2 survives a new list of
// three entries and becomes -1 with a list of two.
void tZ72ComboBox::SetItems(const QStringList& items)
{
    const int index = currentIndex();
    const QSignalBlocker bloqueig(this);
    clear();
    addItems(items);
    setCurrentIndex(index < count() ? index : -1);
}

QString tZ72ComboBox::ValorFitxer() const
{
    const int i = currentIndex();
    return i >= 0 && i < fItemsFitxer.size() ? fItemsFitxer.at(i) : QString();
}

// The first match wins when a code is repeated. A code that is missing (-1) or lies beyond the
// shown items clears the selection. Signals are not blocked here, so listeners hear of the change.
bool tZ72ComboBox::SetValorFitxer(const QString& codi)
{
    const int i = int(fItemsFitxer.indexOf(codi));
    setCurrentIndex(i < count() ? i : -1);
    return i >= 0 && i < count();
}

void tZ72ComboBox::AplicaIdioma(tZ72Idioma& idioma, const QString&, const QString& hint)
{
    QStringList items = Items();
    // The codes are rewritten in place, and then SetItems keeps the index, so the selection still
    // points at the same position in both lists.
    AplicaLlistaIdioma(idioma.LlegeixTextiHint(DonaTag(this), true), items, fItemsFitxer);
    SetItems(items);
    setToolTip(hint);
}

bool tZ72ComboBox::event(QEvent* e)
{
    // Tab and Shift+Tab follow the framework's order, not Qt's focus chain.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Caught here because QWidget::event turns Tab into a focus change before keyPressEvent
        // would run. Combinations with Ctrl or Alt stay with Qt.
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            navega(k);
            return true;
        }
    }
    return QComboBox::event(e);
}

// Returns true for a navigation key even when the focus stays where it is, so callers stop
// handling it; false hands the key on. With ManualINTRO set, Enter counts as an ordinary key.
bool tZ72ComboBox::navega(QKeyEvent* e)
{
    const int key = e->key();
    const bool enter = (key == Qt::Key_Return || key == Qt::Key_Enter) && !ManualINTRO;
    const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    if (!enter && !tab && key != Qt::Key_Backspace)
        return false;
    // Enter and plain Tab go forward; Backtab, Shift+Tab and Backspace go back.
    const bool endavant = enter || (key == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier));
    QWidget* seguent = DonaSeguentControlTabOrder(this, endavant);
    if (seguent) {
        const int propi = ordreTabulacio(this);
        const int altre = ordreTabulacio(seguent);
        // Going forward from position 5, a candidate at 0 means the search wrapped; going back
        // from 0, so does one at 5. The user stays on the field instead of jumping to the other
        // end.
        if ((endavant && altre <= propi) || (!endavant && altre > propi))
            seguent = nullptr;  // nowhere to go: the search went round the chain
    }
    if (key == Qt::Key_Backspace && isEditable() && lineEdit()->hasSelectedText() &&
        lineEdit()->selectedText() == lineEdit()->text())
        lineEdit()->deselect();
    if (seguent && seguent->isEnabled() && seguent->isVisible()) {
        // The reason passes the direction of the move on to the control that receives the focus.
        seguent->setFocus(endavant ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        e->accept();
    }
    return true;
}

void tZ72ComboBox::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    if (navega(e))
        return;
    // Swallowed because Qt would open the list on Alt+Down; here Insert opens it.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && (e->modifiers() & Qt::AltModifier)) {
        e->accept();
        return;
    }
    if (key == Qt::Key_Insert) {
        e->accept();
        showPopup();
        return;
    }
    QComboBox::keyPressEvent(e);
}

// Moves one entry per wheel event, whatever the size of the turn, and stops at both ends. With
// nothing selected, turning down picks entry 0 and turning up does nothing. The event is accepted
// even without a move, so an enclosing scroll area does not scroll.
void tZ72ComboBox::wheelEvent(QWheelEvent* e)
{
    e->accept();
    const int delta = e->angleDelta().y();
    const int i = currentIndex();
    int nou = i;
    if (delta < 0 && i < count() - 1)
        nou = i + 1;
    else if (delta > 0 && i > 0)
        nou = i - 1;
    if (nou != i) {
        setCurrentIndex(nou);
        // setCurrentIndex does not emit activated, so it is sent by hand and the turn reaches
        // listeners as a user's choice.
        emit activated(nou);
    }
}

void tZ72ComboBox::paintEvent(QPaintEvent*)
{
    const bool glob = ExisteixGLOB();
    const TColor fons = glob ? (isEnabled() ? GLOB().EdicioFonsColor : GLOB().InactiuFonsColor) : 0x00FFFFFFu;
    TColor lletra = glob ? GLOB().EdicioFontColor : 0u;
    if (isEnabled() && vBusca != -1)
        lletra = 0x000000FFu;  // red, as 0x00BBGGRR

    QStylePainter pintor(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // The colours go into the style option, not the widget's palette, since changing that while
    // painting would ask for another repaint. The three groups are set alike so that the style
    // finds them in whatever state it draws.
    for (auto grup : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        opt.palette.setColor(grup, QPalette::Base, QColorDeTColor(fons));
        opt.palette.setColor(grup, QPalette::Button, QColorDeTColor(fons));
        opt.palette.setColor(grup, QPalette::Text, QColorDeTColor(lletra));
        opt.palette.setColor(grup, QPalette::ButtonText, QColorDeTColor(lletra));
        opt.palette.setColor(grup, QPalette::WindowText, QColorDeTColor(lletra));
    }
    pintor.setPen(QColorDeTColor(lletra));
    pintor.drawComplexControl(QStyle::CC_ComboBox, opt);
    pintor.drawControl(QStyle::CE_ComboBoxLabel, opt);
    if (hasFocus()) {
        pintor.setPen(QColorDeTColor(isActiveWindow() ? DonaColorSeleccio() : TColor(15650491)));
        pintor.setBrush(Qt::NoBrush);
        // Three nested one-pixel outlines make a three-pixel frame; the extra -1 keeps the right
        // and bottom lines inside the widget.
        for (int i = 0; i < 3; ++i)
            pintor.drawRect(rect().adjusted(i, i, -1 - i, -1 - i));
    }
}

void tZ72ComboBox::focusInEvent(QFocusEvent* e)
{
    QComboBox::focusInEvent(e);
    update();
    AvisaControlEnfocat(this);
}

void tZ72ComboBox::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    // Called on every loss of focus, whatever the reason.
    if (OnSortirControl)
        OnSortirControl();
    update();
}

// ---------------------------------------------------------------------------------------------

tZ72PopupWindow::tZ72PopupWindow(tZ72EditCombo* edit)
    : QWidget(edit, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // Works for a window closed through close(); tancaPopup hides it and deletes it later instead.
    // The edit holds the window in a QPointer, which turns null either way.
    setAttribute(Qt::WA_DeleteOnClose);
    ListBox = new tPopUpListBox(edit, this);
    ListBox->setFont(edit->font());
}

tPopUpListBox::tPopUpListBox(tZ72EditCombo* edit, QWidget* parent) : QListWidget(parent), fEdit(edit)
{
    // PulsaBotoDinsEdit sizes the window for at most 15 rows, so longer lists scroll.
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// A current item must also be selected: a list opened on a text that matches no entry has neither,
// so Enter picks nothing.
void tPopUpListBox::tria()
{
    QListWidgetItem* item = currentItem();
    if (item && item->isSelected() && fEdit)
        fEdit->triaEntrada(item->text());
}

void tPopUpListBox::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        e->accept();
        // Enter is reported as a double click, so one handler serves both; the item is null when
        // no row is current.
        emit itemDoubleClicked(currentItem());
        tria();
        return;
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
        e->accept();
        if (fEdit)
            fEdit->tornaDeLaLlista();
        return;
    default:
        QListWidget::keyPressEvent(e);
    }
}

void tPopUpListBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    QListWidget::mouseDoubleClickEvent(e);
    tria();
}

void tPopUpListBox::focusOutEvent(QFocusEvent* e)
{
    QListWidget::focusOutEvent(e);
    // Closes the window but leaves fPopUpVisible set, which lets the button press that took the
    // focus count as a dismissal.
    if (fEdit)
        fEdit->tancaPopup();
}

// ---------------------------------------------------------------------------------------------

tZ72EditCombo::tZ72EditCombo(QWidget* parent) : tZ72Edit(parent) {}

tZ72EditCombo::~tZ72EditCombo()
{
    // Cleared first: the list's focus loss while the window goes must not reach back here.
    if (tZ72PopupWindow* finestra = fPopupForm) {
        fPopupForm = nullptr;
        delete finestra;
    }
}

// An index outside the list leaves the text as it is.
void tZ72EditCombo::SetItemIndex(int index)
{
    if (index >= 0 && index < fItems.size())
        SetTextSenseFormat(fItems.at(index));
}

void tZ72EditCombo::AplicaIdioma(tZ72Idioma& idioma, const QString&, const QString& hint)
{
    AplicaLlistaIdioma(idioma.LlegeixTextiHint(DonaTag(this), true), fItems, fItemsFitxer);
    setToolTip(hint);
}

void tZ72EditCombo::PulsaBotoDinsEdit(int)
{
    if (!isVisible())
        return;
    if (fPopUpVisible) {
        // The press that follows an opening dismisses the list (it has normally closed itself
        // already, having lost the focus to the button).
        fPopUpVisible = false;
        tancaPopup();
        return;
    }
    // The edit takes the focus first, then the list takes it from the edit with a reason that
    // focusOutEvent does not treat as an exit.
    setFocus(Qt::OtherFocusReason);
    fPopUpVisible = true;
    if (!fPopupForm)
        fPopupForm = new tZ72PopupWindow(this);
    tPopUpListBox* llista = fPopupForm->ListBox;
    {
        const QSignalBlocker bloqueig(llista);
        llista->clear();
        llista->addItems(fItems);
        // With repeated texts the last one is marked; -1 means the typed text is not in the list.
        const int tria = int(fItems.lastIndexOf(TextSenseFormat()));
        llista->setCurrentRow(tria);
        if (tria < 0)
            llista->clearSelection();
    }
    const QPoint origen = mapToGlobal(QPoint(0, 0));
    const int alcadaEntrada = fItems.isEmpty() ? llista->fontMetrics().height() : llista->sizeHintForRow(0);
    // With rows of 18 pixels, a frame of 1 and 20 entries, the height is 2 + 18 * 15 = 272.
    const int alcada = 2 * llista->frameWidth() + alcadaEntrada * int(qMin<qsizetype>(fItems.size(), 15));
    int top = origen.y() + height();
    const QScreen* pantalla = screen();
    // No room below, so the list goes above the edit with a gap of 2. An edit at 1000, 22 high,
    // with a 272 list on a 1080 screen gives 1294 > 1080, hence top 726.
    if (pantalla && top + alcada > pantalla->geometry().height())
        top = origen.y() - alcada - 2;
    fPopupForm->setGeometry(origen.x() - 2, top, width(), alcada);
    llista->setGeometry(0, 0, width(), alcada);
    fPopupForm->show();
    fPopupForm->raise();
    fPopupForm->activateWindow();
    llista->setFocus(Qt::PopupFocusReason);
}

void tZ72EditCombo::keyPressEvent(QKeyEvent* e)
{
    // Takes the button's path, so the visibility flag applies to these keys too.
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
        e->accept();
        PulsaBotoDinsEdit(0);
        return;
    }
    tZ72Edit::keyPressEvent(e);
}

void tZ72EditCombo::focusOutEvent(QFocusEvent* e)
{
    tZ72Edit::focusOutEvent(e);
    // Moving into the pop-up list is no exit from the field.
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
        fPopUpVisible = false;
}

// The flag is cleared first, so the next button press opens the list again instead of being taken
// as a dismissal.
void tZ72EditCombo::triaEntrada(const QString& text)
{
    fPopUpVisible = false;
    setText(text);
    tancaPopup();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void tZ72EditCombo::tornaDeLaLlista()
{
    fPopUpVisible = false;
    tancaPopup();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void tZ72EditCombo::tancaPopup()
{
    if (!fPopupForm)
        return;
    tZ72PopupWindow* finestra = fPopupForm;
    // Cleared before hiding, because hiding makes the list lose the focus and call back here; the
    // null test above then ends that second call.
    fPopupForm = nullptr;
    finestra->hide();
    // Deferred because the call usually comes from one of the list's own event handlers, which
    // must still return into a living object.
    finestra->deleteLater();
}
