/*
 * Implements a multi-line editor whose keys, caret, colours and frame follow the program's own
 * rules. Gaining the focus leads to entra(), which trims the text, keeps it for a later undo by
 * Home and borrows the window's F2 button; a real loss of focus leads to surt(), which gives the
 * button back. Keys pass through event() first, then through a chain in keyPressEvent() where the
 * first step to consume the key ends it. Disabling does not disable the Qt widget: it combines
 * read-only, no focus policy and a transparent cover over the viewport. Painting reads the colours
 * again each time.
 */
#include "Z72.Controls.Memo.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.Controls.PosaIdioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Text id of the F2 button while a memo holds it.
constexpr int IdTextBotoCorrector = 5046;
// Refusals of characters the stored text cannot hold: pasted, typed.
constexpr int IdTextEnganxatNoValid = 31041;
constexpr int IdTextTeclejatNoValid = 31043;

// These four give fixed colours while the global object does not exist, so a memo can be built and
// painted without it.
TColor colorEdicioFons() { return ExisteixGLOB() ? GLOB().EdicioFonsColor : 0x00FFFFFF; }
TColor colorEdicioFont() { return ExisteixGLOB() ? GLOB().EdicioFontColor : 0x00000000; }
TColor colorInactiuFons() { return ExisteixGLOB() ? GLOB().InactiuFonsColor : 0x00E1FFFF; }
TColor colorInactiuFont() { return ExisteixGLOB() ? GLOB().InactiuFontColor : 0x00000000; }

// The text without its trailing blanks and line breaks.
QString treuBlancsFinals(const QString& s)
{
    // Control characters count as blanks too: "ab \n" becomes "ab", and a text of blanks alone
    // becomes empty.
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).unicode() <= 32)
        --n;
    return s.left(n);
}

// Frames (l, t, r, b) on the pixels just inside it, right and bottom excluded.
void marc(QPainter& p, int l, int t, int r, int b, const QColor& color)
{
    // With l = 0 and r = 10 the columns 0 to 9 are used; an empty or inverted box paints nothing.
    if (r - l < 1 || b - t < 1)
        return;
    p.fillRect(QRect(l, t, r - l, 1), color);
    p.fillRect(QRect(l, b - 1, r - l, 1), color);
    p.fillRect(QRect(l, t, 1, b - t), color);
    p.fillRect(QRect(r - 1, t, 1, b - t), color);
}

bool esEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

tZ72Memo::tZ72Memo(QWidget* parent) : QPlainTextEdit(parent)
{
    resize(218, 84);
    setTabChangesFocus(true);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    // Lines wrap at the memo's width: only the vertical scroll bar is ever needed.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (ExisteixGLOB() && !GLOB().EdicioFontName.isEmpty()) {
        QFont f(FamiliaPantalla(GLOB().EdicioFontName));
        f.setPointSize(GLOB().EdicioFontSize);
        setFont(f);
    }
    // Remembered so that SetEnabled(true) can put it back after a disabling has set NoFocus.
    fPoliticaFocus = focusPolicy();
    aplicaColors();

    // The cover is a child of the viewport and not of the memo, so it leaves the scroll bar free.
    // Its mouse and wheel events are handled in eventFilter().
    TapaMemo_NOSeleccionable = new QLabel(viewport());
    TapaMemo_NOSeleccionable->setAttribute(Qt::WA_TranslucentBackground);
    TapaMemo_NOSeleccionable->setAutoFillBackground(false);
    QPalette pal = TapaMemo_NOSeleccionable->palette();
    pal.setColor(QPalette::Window, QColorDeTColor(colorInactiuFons()));
    TapaMemo_NOSeleccionable->setPalette(pal);
    TapaMemo_NOSeleccionable->setGeometry(viewport()->rect());
    TapaMemo_NOSeleccionable->hide();
    TapaMemo_NOSeleccionable->raise();
    TapaMemo_NOSeleccionable->installEventFilter(this);

    // A memo built without a parent is registered later, when changeEvent() sees it get one.
    if (parent)
        avisaCorrector(true);
}

tZ72Memo::~tZ72Memo()
{
    // If the memo dies while it holds the F2 button, the button would otherwise keep its signals
    // blocked and the borrowed text.
    retornaBotoF2();
    if (fRegistratCorrector)
        avisaCorrector(false);
}

// ---- Properties ----------------------------------------------------------------------------

void tZ72Memo::SetColorMarc(TColor valor)
{
    FColorMarc = valor;
    update();
}

void tZ72Memo::SetColorMarcClar(TColor valor)
{
    FColorMarcClar = valor;
    update();
}

void tZ72Memo::SetEnabled(bool valor)
{
    // Set before setReadOnly(), because that call raises ReadOnlyChange and changeEvent() then
    // works out the colours from this flag.
    FNoSeleccionable = !valor;
    setReadOnly(!valor);
    TapaMemo_NOSeleccionable->setGeometry(viewport()->rect());
    TapaMemo_NOSeleccionable->setVisible(!valor);
    TapaMemo_NOSeleccionable->raise();
    if (valor) {
        setFocusPolicy(fPoliticaFocus);
    } else {
        // A second disabling in a row finds NoFocus here; saving it would lose the real policy and
        // leave the memo out of reach once enabled again.
        if (focusPolicy() != Qt::NoFocus)
            fPoliticaFocus = focusPolicy();
        setFocusPolicy(Qt::NoFocus);
        // The width is not restored on enabling: ArreglaCaret() sets it again when the memo gets
        // the focus.
        setCursorWidth(0);
    }
    aplicaColors();
    update();
    viewport()->update();
}

void tZ72Memo::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
    // setFocus() reports no failure, for instance on a hidden widget, so the result is checked
    // afterwards.
    if (!hasFocus() && EsEntornDesenvolupament())
        throw Exception(QStringLiteral("No se puede enfocar el memo %1").arg(objectName()));
}

// ---- Spelling checker ---------------------------------------------------------------------

void tZ72Memo::avisaCorrector(bool afegeix)
{
    fRegistratCorrector = afegeix;
    if (ExisteixGLOB())
        GLOB().EnviaMissatgePrincipal(afegeix ? WM_AfegeixControlCorrector : WM_TreuControlCorrector,
                                      QVariant::fromValue<QObject*>(this));
}

void tZ72Memo::demanaCorreccio(int valor)
{
    if (ExisteixGLOB())
        GLOB().PostaMissatgePrincipal(WM_CorreccioOrtografica, valor);
}

void tZ72Memo::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    // Losing the parent withdraws the memo from the checker, and getting one registers it.
    if (event->type() == QEvent::ParentChange)
        avisaCorrector(parentWidget() != nullptr);
    else if (event->type() == QEvent::ReadOnlyChange)
        aplicaColors();
}

// ---- F2 button ----------------------------------------------------------------------------

tZ72SpeedButton* tZ72Memo::BotoF2Prestat() const
{
    return fBotoF2.data();
}

tZ72SpeedButton* tZ72Memo::primerBotoF2() const
{
    QWidget* form = window();
    // A memo that is its own window has no form to search. Otherwise the first button of the F2
    // type among all descendants of the window is taken.
    if (!form || form == this)
        return nullptr;
    const QList<tZ72SpeedButton*> botons = form->findChildren<tZ72SpeedButton*>();
    for (tZ72SpeedButton* b : botons) {
        if (b->TipusBoto() == tZ72TSB_F2)
            return b;
    }
    return nullptr;
}

// While the memo has the focus the window's F2 button checks its spelling: the button's own
// click handlers are held back (its signals blocked) and its clicks come to the memo.
void tZ72Memo::prenBotoF2()
{
    // Taking the button twice would save the borrowed state as if it were the original one, and
    // retornaBotoF2() would then restore the wrong values.
    if (fBotoF2)
        return;
    tZ72SpeedButton* b = primerBotoF2();
    if (!b)
        return;
    fBotoF2 = b;
    // The three old values must be read before the lines below overwrite them; blockSignals()
    // returns the former state, so a button that was already blocked stays so after its return.
    AnteriorEnabledF2 = b->isEnabled();
    AnteriorTagF2 = DonaTag(b);
    fAnteriorSenyalsF2Bloquejats = b->blockSignals(true);
    b->setEnabled(true);
    AssignaTextIdioma(b, IdTextBotoCorrector);
    b->SetTipusImatge(tboto_F2_Corrector);
    // With its signals blocked the button announces no click, so eventFilter() watches its
    // shortcut and mouse events instead.
    b->installEventFilter(this);
}

void tZ72Memo::retornaBotoF2()
{
    tZ72SpeedButton* b = fBotoF2.data();
    // Cleared first, so that events caused by the restoring no longer count as clicks on a
    // borrowed button. If the button has been destroyed, the QPointer is null and there is nothing
    // to restore.
    fBotoF2.clear();
    if (!b)
        return;
    b->removeEventFilter(this);
    b->blockSignals(fAnteriorSenyalsF2Bloquejats);
    AssignaTextIdioma(b, AnteriorTagF2);
    b->setEnabled(AnteriorEnabledF2);
}

void tZ72Memo::clicaBotoF2(tZ72SpeedButton* boto)
{
    // A borrowed button asks for the correction, unless the memo is read-only; any other gets a
    // normal click with its own handlers.
    if (boto == fBotoF2.data()) {
        if (!isReadOnly())
            demanaCorreccio(-3);
    } else {
        boto->click();
    }
}

// ---- Focus ----------------------------------------------------------------------------------

void tZ72Memo::focusInEvent(QFocusEvent* event)
{
    if (FNoSeleccionable) {
        // A disabled memo never shows a caret nor counts as entered.
        setCursorWidth(0);
        return;
    }
    QPlainTextEdit::focusInEvent(event);
    ModeSobreescriure = true;
    // Besides the direct call below, the caret is worked out once more from the event queue, after
    // the current focus handling has ended.
    QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_ArreglaCaretMemo));
    // Coming back from a menu or another window is no new entry.
    const bool tornada = fDins && (event->reason() == Qt::PopupFocusReason
                                   || event->reason() == Qt::ActiveWindowFocusReason);
    if (!tornada)
        entra();
    ArreglaCaret();
}

void tZ72Memo::entra()
{
    fDins = true;
    if (parentWidget())
        prenBotoF2();
    const QString text = toPlainText();
    TexteInicial = treuBlancsFinals(text);
    // Replaced only when something was trimmed, because setPlainText() also clears the undo
    // history and moves the caret.
    if (TexteInicial != text)
        setPlainText(TexteInicial);
    // The full selection matters beyond typing over it: Return, Tab, End, Home, Insert and
    // Backspace all behave differently while totSeleccionat() holds.
    if (AutoSelect)
        selectAll();
    AvisaControlEnfocat(this);
    update();
}

void tZ72Memo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // The memo still counts as entered here, so it keeps the F2 button and OnSortirControl is not
    // called.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    surt();
}

void tZ72Memo::surt()
{
    if (!fDins)
        return;
    // Cleared before the handler runs: if that moves the focus and leads here again, the second
    // call returns at once.
    fDins = false;
    if (OnSortirControl)
        OnSortirControl();
    retornaBotoF2();
    update();
}

// ---- Caret ----------------------------------------------------------------------------------

void tZ72Memo::ArreglaCaret()
{
    if (EnDissenyCampsExtra || FNoSeleccionable) {
        setCursorWidth(0);
        return;
    }
    if (!hasFocus())
        return;
    int ample = 2;
    const QTextCursor c = textCursor();
    if (ModeSobreescriure && !c.hasSelection()) {
        // The caret takes the width of the next character: 9 pixels wide gives 9, 1 pixel gives 2.
        // At a line end or at the end of the text there is no character to cover, so it stays at
        // 2.
        const QChar seguent = document()->characterAt(c.position());
        if (!seguent.isNull() && seguent != QChar::ParagraphSeparator && seguent != QChar::LineSeparator)
            ample = std::max(fontMetrics().horizontalAdvance(seguent), 2);
    }
    if (cursorWidth() != ample)
        setCursorWidth(ample);
}

void tZ72Memo::posaCursorA(int posicio)
{
    QTextCursor c = textCursor();
    // Positions outside the text are brought to its nearest end. Setting the position without an
    // anchor also drops the selection, which callers rely on.
    c.setPosition(std::clamp(posicio, 0, int(toPlainText().size())));
    setTextCursor(c);
}

// ---- Keyboard -------------------------------------------------------------------------------

bool tZ72Memo::totSeleccionat() const
{
    const QTextCursor c = textCursor();
    const int llargada = int(toPlainText().size());
    // An empty text never counts as wholly selected, so the special keys keep their plain meaning
    // there.
    return llargada > 0 && c.hasSelection() && c.selectionStart() == 0 && c.selectionEnd() == llargada;
}

// The keys the memo handles itself even where a window shortcut uses them.
bool tZ72Memo::teclaAccioMemo(const QKeyEvent* e) const
{
    // The keypad flag is dropped so that Enter, Home or End on the numeric keypad match too.
    // Accepting the override in event() makes Qt deliver the key as a normal key press, so a key
    // handled in teclaAvancada() or teclaBaixada() that a shortcut may use belongs in this list.
    const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
    const int key = e->key();
    if ((m & Qt::ControlModifier) && (key == Qt::Key_P || key == Qt::Key_O))
        return true;
    if (m == Qt::ControlModifier && (key == Qt::Key_Up || key == Qt::Key_Down))
        return true;
    if (key == Qt::Key_F2)
        return true;
    if (m != Qt::NoModifier)
        return false;
    return key == Qt::Key_Insert || key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Backspace
           || esEnter(key);
}

// Keys seen before anything else; true when the key was consumed.
bool tZ72Memo::teclaAvancada(QKeyEvent* e)
{
    const int key = e->key();
    const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
    if ((m & Qt::ControlModifier) && (key == Qt::Key_P || key == Qt::Key_O)) {
        if (!isReadOnly())
            demanaCorreccio(key == Qt::Key_P ? -1 : -3);
        return true;
    }
    // Not consumed: the key goes on to teclaBaixada() with the caret at 0 and no selection. Home
    // on a wholly selected text therefore gives back the text of entry with a single press.
    if ((key == Qt::Key_Insert || key == Qt::Key_Home) && m == Qt::NoModifier && totSeleccionat()) {
        posaCursorA(0);
        ArreglaCaret();
    }
    if (key == Qt::Key_End && m == Qt::NoModifier && !FFINDesactivat) {
        const QTextCursor c = textCursor();
        const QString text = toPlainText();
        // In "ab\ncd" this holds at position 5, and the line-end test below at position 2. An
        // empty text counts as being at its end. If no button takes the key, End keeps its
        // standard effect.
        const bool alFinal = c.selectionStart() >= text.size();
        const bool fiLinia = !c.hasSelection() && c.position() < text.size() && text.at(c.position()) == u'\n';
        if ((alFinal || fiLinia || totSeleccionat()) && ClicaBotoFiFormulari(this))
            return true;
    }
    if (key == Qt::Key_F2 && parentWidget()) {
        if (tZ72SpeedButton* b = primerBotoF2()) {
            // Shift+F2 only switches the button's accelerator handling off and leaves the key to
            // the later steps.
            const bool accelerador = !(m & Qt::ShiftModifier);
            b->SetTenirEnComptaAccelerador(accelerador);
            if (accelerador && b->isEnabled()) {
                clicaBotoF2(b);
                return true;
            }
        }
    }
    return false;
}

// Return, or Tab, on the whole of a non-blank text goes to the accept button when it follows
// the memo; true when the focus went there.
bool tZ72Memo::tabulaSiTotSeleccionat(bool tab)
{
    if (toPlainText().trimmed().isEmpty() || !totSeleccionat())
        return false;
    // Tab drops the selection even when the focus then stays here or goes on by the standard way;
    // Return leaves it untouched.
    if (tab)
        posaCursorA(int(toPlainText().size()));
    QWidget* seguent = DonaSeguentControlTabOrder(this, true);
    auto* boto = qobject_cast<tZ72Button*>(seguent);
    if (boto && boto->TipusBoto() == tZ72TB_INT) {
        boto->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

// The memo's own key-down steps; true when the key was consumed.
bool tZ72Memo::teclaBaixada(QKeyEvent* e)
{
    const int key = e->key();
    const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
    const QTextCursor c = textCursor();
    // Any selection that starts at 0 counts, not just a caret there: with the first three letters
    // selected, Backspace deletes nothing and leaves the field. The key is consumed even when
    // there is no previous control.
    if (key == Qt::Key_Backspace && m == Qt::NoModifier && (c.selectionStart() == 0 || totSeleccionat())) {
        posaCursorA(0);
        // Back to the previous field, never round to the last one.
        if (QWidget* anterior = DonaSeguentControlTabOrder(this, false))
            anterior->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    if (m == Qt::ControlModifier && key == Qt::Key_Up) {
        posaCursorA(0);
        return true;
    }
    if (m == Qt::ControlModifier && key == Qt::Key_Down) {
        posaCursorA(int(toPlainText().size()));
        return true;
    }
    if (key == Qt::Key_Home && m == Qt::NoModifier) {
        // Home works in two steps: with "ab" on entry and "abc" now, the first press moves the
        // caret to 0 and the second puts "ab" back. A partial selection starting at 0 meets
        // neither case and gets the standard Home.
        if (c.selectionStart() != 0) {
            posaCursorA(0);
            return true;
        }
        if (!c.hasSelection()) {
            // Home at the very start gives back the text of entry.
            if (toPlainText() != TexteInicial)
                setPlainText(TexteInicial);
            posaCursorA(0);
            return true;
        }
    }
    if (key == Qt::Key_Insert && m == Qt::NoModifier) {
        ModeSobreescriure = !ModeSobreescriure;
        ArreglaCaret();
        return true;
    }
    return false;
}

bool tZ72Memo::refusaNoGuardables(const QString& text, int idMissatge)
{
    QString noValids;
    // Going through UCS-4 keeps a character made of two UTF-16 units whole, so the message can
    // show it. "ñ" (241) passes, "€" (8364) is refused, and "€€" lists it once.
    for (char32_t c : text.toUcs4()) {
        const QString car = QString::fromUcs4(&c, 1);
        if (c > 255 && !noValids.contains(car))
            noValids += car;
    }
    if (noValids.isEmpty())
        return false;
    SonaAvis(TipusAvis::Avis);
    MostraInformacio(DonaTextIdioma(idMissatge) + QStringLiteral(" ") + noValids, DonaNomPrograma());
    return true;
}

void tZ72Memo::insertFromMimeData(const QMimeData* source)
{
    // The program's texts are ISO-8859-1: what they cannot hold is never put in (it could not
    // be saved, and the note would be lost with it).
    if (source && !isReadOnly() && refusaNoGuardables(source->text(), IdTextEnganxatNoValid))
        return;
    QPlainTextEdit::insertFromMimeData(source);
}

void tZ72Memo::keyPressEvent(QKeyEvent* e)
{
    // The order counts: teclaAvancada() may move the caret, and teclaBaixada() then reads the new
    // position. Both come before the owner's OnKeyDown, which therefore does not see the keys they
    // consume.
    if (teclaAvancada(e) || teclaBaixada(e)) {
        e->accept();
        ArreglaCaret();
        return;
    }
    if (!isReadOnly() && !(e->modifiers() & Qt::ControlModifier) && refusaNoGuardables(e->text(), IdTextTeclejatNoValid)) {
        e->accept();
        return;
    }
    // Worked out once for two uses: first to try the jump to the accept button and, if that fails
    // and OnKeyDown leaves the key, to swallow it.
    const bool returnSobreTot = esEnter(e->key()) && !toPlainText().trimmed().isEmpty() && totSeleccionat();
    if (returnSobreTot && tabulaSiTotSeleccionat(false)) {
        e->accept();
        return;
    }
    if (!ModeSobreescriure && OnKeyDown && OnKeyDown(this, e)) {
        e->accept();
        return;
    }
    // Return on the whole of a non-blank text never replaces it by a line break.
    if (returnSobreTot) {
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
    // The character after the caret may have changed, and with it the caret's width.
    ArreglaCaret();
}

bool tZ72Memo::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        if (teclaAccioMemo(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        // Tab has to be caught here: with setTabChangesFocus(true) the base class moves the focus
        // before keyPressEvent() would see the key.
        if (k->key() == Qt::Key_Tab && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
            && tabulaSiTotSeleccionat(true))
            return true;
        break;
    }
    case QEvent::Paint: {
        // This is the paint of the memo itself, while paintEvent() serves the viewport. The
        // coloured frame comes second, or the base class would draw its own frame over it.
        const bool fet = QPlainTextEdit::event(event);
        pintaMarc();
        return fet;
    }
    default:
        if (event->type() == tZ72MissatgeEvent::Tipus(WM_ArreglaCaretMemo)) {
            ArreglaCaret();
            return true;
        }
        break;
    }
    return QPlainTextEdit::event(event);
}

bool tZ72Memo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TapaMemo_NOSeleccionable) {
        // The cover keeps the mouse away from the text; the wheel still scrolls.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return true;
        case QEvent::Wheel:
            // The cover lies exactly over the viewport: the wheel goes on to it unchanged.
            QCoreApplication::sendEvent(viewport(), event);
            return true;
        default:
            return false;
        }
    }
    if (watched == fBotoF2.data()) {
        auto* b = fBotoF2.data();
        if (event->type() == QEvent::Shortcut) {
            if (b->isEnabled())
                clicaBotoF2(b);
            // Consumed even when the button is disabled, so that its own shortcut handling does
            // not run on top of the memo's.
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(event);
            // A press dragged off the button does not count as a click. The event is not consumed,
            // so the button still handles its release and comes up again.
            if (m->button() == Qt::LeftButton && b->isDown() && b->rect().contains(m->position().toPoint()))
                clicaBotoF2(b);
        }
    }
    return QPlainTextEdit::eventFilter(watched, event);
}

// ---- Mouse ----------------------------------------------------------------------------------

void tZ72Memo::wheelEvent(QWheelEvent* event)
{
    // Swallowed, so that the wheel with Alt does not scroll the text.
    if (event->modifiers() & Qt::AltModifier) {
        event->accept();
        return;
    }
    QPlainTextEdit::wheelEvent(event);
}

void tZ72Memo::contextMenuEvent(QContextMenuEvent* event)
{
    if (FNoSeleccionable) {
        // Accepted rather than ignored, or the request would go on to the parent's context menu.
        event->accept();
        return;
    }
    QPlainTextEdit::contextMenuEvent(event);
}

// ---- Painting -------------------------------------------------------------------------------

void tZ72Memo::aplicaColors()
{
    const TColor fons = UsarColorFonsEspecial ? ColorFonsEspecial : colorEdicioFons();
    const TColor font = (FNoSeleccionable || isReadOnly()) ? colorInactiuFont() : colorEdicioFont();
    QPalette p = palette();
    // All three groups get the same colours, so the text looks the same in an inactive window.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Base, QColorDeTColor(fons));
        p.setColor(g, QPalette::Text, QColorDeTColor(font));
    }
    // paintEvent() calls this each time; setting an equal palette again would ask for yet another
    // repaint.
    if (p != palette())
        setPalette(p);
}

void tZ72Memo::paintEvent(QPaintEvent* event)
{
    // The program's colours of the moment.
    aplicaColors();
    QPlainTextEdit::paintEvent(event);
}

// The coloured frame: with the focus two pixels of the selection colour; without it the
// frame colour outside and its pale tint inside at the left and top, the other way round at
// the right and bottom.
void tZ72Memo::pintaMarc()
{
    // A frame colour of 0 means no coloured frame, except with the focus, when the selection
    // colour is used.
    if (FNoSeleccionable || frameShape() == QFrame::NoFrame || (FColorMarc == 0 && !hasFocus()))
        return;
    QPainter p(this);
    const int w = width();
    const int h = height();
    const bool focus = hasFocus();
    QColor color = QColorDeTColor(focus ? DonaColorSeleccio() : FColorMarcClar);
    marc(p, 0, 0, w, h, color);
    marc(p, 1, 1, w - 1, h - 1, color);
    if (!focus)
        color = QColorDeTColor(FColorMarc);
    // For a width of 218, the first two frames fill columns 0, 1, 216 and 217 in the pale tint.
    // This one repaints columns 0 and 216, which gives the alternating sides; with the focus the
    // colour is the same for all.
    marc(p, 0, 0, w - 1, h - 1, color);
}

bool tZ72Memo::viewportEvent(QEvent* event)
{
    // The viewport can change size while the memo does not, as when the vertical scroll bar
    // appears, and the cover must still hide all the text from the mouse. The null test is for
    // events before the constructor has created it.
    if (event->type() == QEvent::Resize && TapaMemo_NOSeleccionable)
        TapaMemo_NOSeleccionable->setGeometry(viewport()->rect());
    return QPlainTextEdit::viewportEvent(event);
}

void tZ72Memo::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    TapaMemo_NOSeleccionable->setGeometry(viewport()->rect());
}
