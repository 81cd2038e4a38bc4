/*
 * Offers identifiers and templates for the word at the caret, and puts the chosen one in its
 * place. Typing reaches CharTyped, which starts a timer or steers an open list; TimerFired and
 * DoCompletion lead to DropDown, and CloseUp hides the list and may apply the chosen item through
 * replaceWord. Items are lines cut into fields by Separator: field 0 is the name, field 1 the
 * replacement of an automatic change and field 2 the body of a template. FMode selects the list
 * and the event in use, so it is set before either is consulted.
 */
#include "Z72.Controls.MemoEx.Editor.h"

#include <Qt>
#include <algorithm>

// Returns field n, counted from 0, or an empty string when the field is empty or does not exist.
// With "=" as separator, "a=b=c" and n = 1 start at offset 2, find the next separator at 3 and
// give "b".
QString CampCompletion(const QString& s, int n, const QString& separator)
{
    if (n < 0 || separator.isEmpty())
        return QString();
    if (n == 0 && s.startsWith(separator))
        return QString();
    qsizetype from = 0;
    for (int i = 0; i < n; ++i) {
        const qsizetype p = s.indexOf(separator, from);
        if (p < 0)
            return QString();
        from = p + separator.size();
    }
    if (s.mid(from).startsWith(separator, Qt::CaseInsensitive))
        return QString();
    const qsizetype next = s.indexOf(separator, from + 1);
    return next < 0 ? s.mid(from) : s.mid(from, next - from);
}

int TCompletion::ItemHeightOf(int index) const
{
    if (ListBoxStyle != lbOwnerDraw || !OnMeasureItem)
        return ItemHeight;
    int h = ItemHeight;
    OnMeasureItem(index, h);
    // A handler may set zero or a negative height; a row keeps at least one pixel.
    return std::max(1, h);
}

void TCompletion::SetAutoChange(const QStringList& l)
{
    FAutoChange = l;
    FAutoChangeList.clear();
    for (const QString& line : l) {
        const QString old = CampCompletion(line, 0, Separator);
        if (old.isEmpty())
            continue;
        FAutoChangeList.push_back({FMemoEx->ChangeCaseLower(old), CampCompletion(line, 1, Separator)});
    }
    // The lookup in the editor takes the shortest and longest word lengths from the two ends of
    // this list, so it must stay sorted by length. The stable sort keeps equal lengths in their
    // given order, and the first of two duplicates wins.
    std::stable_sort(FAutoChangeList.begin(), FAutoChangeList.end(),
                     [](const TAutoChangeWord& a, const TAutoChangeWord& b) {
                         return a.OldWord.size() < b.OldWord.size();
                     });
}

QString TCompletion::GetWordOnPos() const
{
    const TCustomMemoExEditor& m = *FMemoEx;
    if (m.FCaretY < 0 || m.FCaretY >= m.FLines.GetParaLineCount())
        return QString();
    const QString s = m.FLines.GetParaString(m.FCaretY);
    const int c = m.FCaretX;
    if (c == 0 || c > s.size())
        return QString();
    // Right after a separator the "word" is that separator itself. Otherwise the word spreads both
    // ways from the caret: in "foo bar" with the caret at 5, it runs from 4 to 7 and gives "bar".
    if (EsSeparadorMemo(s.at(c - 1)))
        return s.mid(c - 1, 1);
    int b = c - 1;
    while (b > 0 && !EsSeparadorMemo(s.at(b - 1)))
        --b;
    int e = c;
    while (e < s.size() && !EsSeparadorMemo(s.at(e)))
        ++e;
    return s.mid(b, e - b);
}

void TCompletion::fillItems()
{
    if (FMode == TCompletionList::cmIdentifiers) {
        FItems = FIdentifiers;
        return;
    }
    const QString w = FMemoEx->ChangeCaseLower(GetWordOnPos());
    FItems.clear();
    for (const QString& t : FTemplates)
        if (FMemoEx->ChangeCaseLower(t).startsWith(w, Qt::CaseInsensitive))
            FItems.append(t);
    // When no template begins with the word, all of them are offered rather than an empty list.
    if (FItems.isEmpty())
        FItems = FTemplates;
}

// Sets index to the first item that begins with the word, or -1, and returns true when the name
// field of that item is the whole word. It searches FItems, so fillItems has to run first.
bool TCompletion::chooseItem(int& index) const
{
    index = -1;
    const QString w = GetWordOnPos().trimmed();
    if (w.isEmpty())
        return false;
    const QString lw = FMemoEx->ChangeCaseLower(w);
    for (int i = 0; i < FItems.size(); ++i)
        if (FMemoEx->ChangeCaseLower(FItems.at(i)).startsWith(lw, Qt::CaseInsensitive)) {
            index = i;
            break;
        }
    if (index < 0)
        return false;
    return CampCompletion(FItems.at(index), 0, Separator).trimmed().compare(w, Qt::CaseInsensitive) == 0;
}

bool TCompletion::callEvent()
{
    bool cancel = false;
    if (FMode == TCompletionList::cmIdentifiers) {
        if (FMemoEx->OnCompletionIdentifier)
            FMemoEx->OnCompletionIdentifier(cancel);
    } else if (FMemoEx->OnCompletionTemplate)
        FMemoEx->OnCompletionTemplate(cancel);
    return cancel;
}

void TCompletion::DropDown(TCompletionList mode, bool showAlways)
{
    CloseUp(false);
    FMode = mode;
    // The event runs before fillItems, so changes its handler makes to the lists are already seen
    // there.
    const bool cancel = callEvent();
    fillItems();
    int index;
    const bool exact = chooseItem(index);
    FItemIndex = index;
    // The timer passes showAlways as false: the list then stays away when nothing matches or the
    // word is already complete.
    if (cancel || FItems.isEmpty() || (!showAlways && (index < 0 || exact)))
        return;
    FVisible = true;
    FMemoEx->ShowCompletionList();
}

void TCompletion::DoCompletion(TCompletionList mode)
{
    if (FMemoEx->FReadOnly)
        return;
    if (FVisible)
        CloseUp(false);
    FMode = mode;
    if (mode == TCompletionList::cmIdentifiers) {
        DropDown(mode, true);
        return;
    }
    if (callEvent() || FTemplates.isEmpty())
        return;
    fillItems();
    int index;
    const bool exact = chooseItem(index);
    FItemIndex = index;
    // A fully typed template name is expanded at once without a list. Otherwise DropDown takes
    // over, and it raises the event a second time.
    if (exact)
        replaceWord(CampCompletion(FItems.at(index), 2, Separator));
    else
        DropDown(mode, true);
}

void TCompletion::CloseUp(bool apply)
{
    // The selected row must be read while the list is still shown, before HideCompletionList.
    if (FVisible)
        FItemIndex = FMemoEx->CompletionListIndex();
    const bool was = FVisible;
    FVisible = false;
    FTimerRunning = false;
    if (was)
        FMemoEx->HideCompletionList();
    if (apply && FItemIndex >= 0 && FItemIndex < FItems.size())
        replaceWord(CampCompletion(FItems.at(FItemIndex), FMode == TCompletionList::cmIdentifiers ? 0 : 2,
                                   Separator));
}

void TCompletion::SelectItem()
{
    int index;
    chooseItem(index);
    FItemIndex = index;
    bool cancel = !FVisible && index < 0;
    // The event is raised even when cancel is already set, so its handler sees each call.
    bool c2 = callEvent();
    cancel = cancel || c2;
    const QStringList& source = FMode == TCompletionList::cmIdentifiers ? FIdentifiers : FTemplates;
    if (!cancel && !source.isEmpty())
        FMemoEx->ShowCompletionList();
    else
        CloseUp(false);
}

void TCompletion::CharTyped(QChar c)
{
    // With the list open, an identifier character moves the selection to the new match, while
    // another character accepts the selected item.
    if (FVisible) {
        if (EsCaracterIdentificador(c))
            SelectItem();
        else
            CloseUp(true);
    } else if (Enabled && !FMemoEx->FReadOnly) {
        FTimerRunning = true;
        FMemoEx->StartCompletionTimer();
    }
}

// Returns true when the key was used up by the list. FVisible is not tested here, so the caller
// decides when keys belong to the list.
bool TCompletion::KeyDown(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        CloseUp(true);
        return true;
    case Qt::Key_Escape:
        CloseUp(false);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
        FMemoEx->CompletionListKey(key);
        return true;
    default:
        return false;
    }
}

void TCompletion::TimerFired()
{
    FTimerRunning = false;
    DropDown(TCompletionList::cmIdentifiers, false);
}

// Replaces the word at the caret by an item's text (a name, or a template body laid out under
// the word with the caret at its caret mark).
void TCompletion::replaceWord(const QString& text)
{
    TCustomMemoExEditor& m = *FMemoEx;
    m.BeginUpdate();
    try {
        m.ExtendToCaret();
        const int pos = m.PosFromCaret(m.FCaretX, m.FCaretY);
        const QString all = m.PlainText();
        int b = 0, e = 0;
        const QString word = TCustomMemoExEditor::GetWordOnPosEx(all, pos, b, e);
        const QString id = word.trimmed();
        // b is a 1-based start and e the end after the word. With no word, b - 1 equals pos and
        // the length is clamped to 0, so the text is inserted at the caret.
        if (id.isEmpty()) {
            b = pos + 1;
            e = pos;
        }
        int x, y;
        m.CaretFromPos(b - 1, x, y);
        x += 1;
        if (x <= 0)
            x = m.FCaretX + 1;
        QString t = text;
        if (m.OnPreprocessCompletion)
            t = m.OnPreprocessCompletion(id, t);
        QString r;
        int k = 0, n = 0;
        if (FMode == TCompletionList::cmIdentifiers) {
            r = t;
            k = int(t.size());
        } else if (FMode == TCompletionList::cmTemplates) {
            // Later lines of a template are aligned under the start of the word: a word at column
            // 4 gives x = 5 and four blanks after each line break.
            const QString breakText = QStringLiteral("\r\n") + QString(std::max(0, x - 1), u' ');
            r = t;
            r.replace(CRLF, breakText);
            const qsizetype mark = r.indexOf(CaretChar);
            k = mark < 0 ? int(r.size()) : int(mark);
            n = 0;
            r.remove(CaretChar);
            // The caret offset already counts the blanks added on each line before the mark.
        } else
            throw EMemoExError(QStringLiteral("Invalid MemoEx Completion Mode"));
        // The replacement is not one the undo history can take back in step with the typing
        // around it, so the history starts again from here.
        m.ClearUndo();
        QString nou = all;
        nou.replace(b - 1, std::max(0, e - b), r);
        m.FLines.SetInternalText(nou);
        int cx, cy;
        // The caret is worked out after the new text is in place, because it may be split into
        // rows differently.
        m.CaretFromPos(b - 1 + k + n * (x - 1), cx, cy);
        m.MoveCaret(cx, cy);
        m.SetSelected(false);
        m.RecalcLayout();
        m.NotifyChange();
    } catch (...) {
        // BeginUpdate must be matched by EndUpdate on this path as well, or the editor would stay
        // in its updating state.
        m.EndUpdate();
        throw;
    }
    m.EndUpdate();
}
