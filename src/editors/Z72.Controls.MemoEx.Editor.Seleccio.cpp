// The memo editor: the selection, the clipboard and the bookmarks.
#include "Z72.Controls.MemoEx.Editor.h"

#include <Qt>
#include <algorithm>
#include <optional>
#include "Z72.Controls.MemoEx.Editor.Intern.h"

using namespace MemoExIntern;

// ---------------------------------------------------------------- selection

void TCustomMemoExEditor::SetSelected(bool v)
{
    if (v == FSelected)
        return;
    FSelected = v;
    // The rows the selection covers gain or lose their highlight.
    if (FUpdateLock == 0)
        RepaintRows(std::min(FSelBegY, FSelEndY), std::max(FSelBegY, FSelEndY));
    NotifySelection();
}

// Turns both end points into offsets in the whole text and cuts out what lies between, so
// paragraph breaks come along as they stand there. Columns past a row's end are clamped first; an
// end row that does not exist gives a beep and an empty string.
QString TCustomMemoExEditor::GetSelText() const
{
    if (!FSelected)
        return QString();
    const int rows = FLines.GetParaLineCount();
    if (FSelBegY < 0 || FSelBegY >= rows || FSelEndY < 0 || FSelEndY >= rows) {
        const_cast<TCustomMemoExEditor*>(this)->ErrorBeep();
        return QString();
    }
    const int p1 = PosFromCaret(ClampColumn(FSelBegX, FSelBegY), FSelBegY);
    const int p2 = PosFromCaret(ClampColumn(FSelEndX, FSelEndY), FSelEndY);
    if (p2 <= p1)
        return QString();
    return PlainText().mid(p1, p2 - p1);
}

// Counts from 1, while PosFromCaret counts from 0. Without a selection the caret's position is
// given.
int TCustomMemoExEditor::SelStart() const
{
    if (FSelected)
        return 1 + PosFromCaret(ClampColumn(FSelBegX, FSelBegY), FSelBegY);
    return 1 + PosFromCaret(ClampColumn(FCaretX, FCaretY), FCaretY);
}

void TCustomMemoExEditor::SetSelStart(int value)
{
    // The flag has to be on before SetSelLength runs, which then measures from FSelBegX and
    // FSelBegY instead of the caret; its length of 0 turns the flag off again.
    SetSelected(true);
    CaretFromPos(value - 1, FSelBegX, FSelBegY);
    MoveCaret(FSelBegX, FSelBegY);
    SetSelLength(0);
    MakeRowVisible(FSelBegY);
}

void TCustomMemoExEditor::SetSelLength(int value)
{
    // Read before SetSelected changes the flag. Start 5 with length 3 puts the end at offset 7,
    // three characters on from offset 4.
    const int start = FSelected ? 1 + PosFromCaret(ClampColumn(FSelBegX, FSelBegY), FSelBegY) : SelStart();
    SetSelected(value > 0);
    CaretFromPos(value + start - 1, FSelEndX, FSelEndY);
    FUpdateSelBegY = FSelBegY;
    FUpdateSelEndY = FSelEndY;
    MoveCaret(FSelEndX, FSelEndY);
    Repaint();
}

// Moves the free end of the selection while FSelStartX and FSelStartY stay fixed. The first call
// only sets that anchor with an empty selection, without an undo record or an event, which is why
// selecting commands call this before the move and again after it.
void TCustomMemoExEditor::ExtendSelection(int x, int y)
{
    x = std::max(0, x);
    y = std::max(0, y);
    if (!FSelected) {
        FSelStartX = FSelBegX = FSelEndX = x;
        FSelStartY = FSelBegY = FSelEndY = y;
        FSelected = true;
        FUpdateSelBegY = FUpdateSelEndY = y;
    } else {
        undoPush(selectRecord(TUndoKind::Select));
        FUpdateSelBegY = std::min(FSelBegY, y);
        FUpdateSelEndY = std::max(FSelEndY, y);
        // Keeps begin at or before end. With the anchor at column 5 of row 2, moving to column 3
        // of row 1 makes that the begin and the anchor the end; moving to column 8 of row 2 makes
        // the anchor the begin.
        if (y < FSelStartY || (y == FSelStartY && x <= FSelStartX)) {
            FSelBegX = x;
            FSelBegY = y;
            FSelEndX = FSelStartX;
            FSelEndY = FSelStartY;
        } else {
            FSelBegX = FSelStartX;
            FSelBegY = FSelStartY;
            FSelEndX = x;
            FSelEndY = y;
        }
        FSelBegY = std::max(0, FSelBegY);
        FSelected = true;
        if (FCompound == 0 && FUpdateLock == 0) {
            Repaint();
            NotifySelection();
        }
    }
    // Together with the values taken from the old ends above, this spans old and new rows alike,
    // so PaintSelectionLines also reaches rows that have just lost their highlight.
    FUpdateSelBegY = std::min(FUpdateSelBegY, FSelBegY);
    FUpdateSelEndY = std::max(FUpdateSelEndY, FSelEndY);
}

void TCustomMemoExEditor::Unselect()
{
    if (!FSelected)
        return;
    SetSelected(false);
    // SetSelected leaves the end points alone, so the record still holds the range that was
    // selected.
    undoPush(selectRecord(TUndoKind::Unselect));
    Repaint();
}

void TCustomMemoExEditor::setWholeText(const QString& text)
{
    FLines.SetInternalText(text);
}

void TCustomMemoExEditor::ClearSelection()
{
    if (!FSelected || FReadOnly)
        return;
    // Must come before SetSelected(false), since GetSelText returns an empty string without a
    // selection.
    const QString t = GetSelText();
    SetSelected(false);
    if (t.isEmpty())
        return;
    const int p = PosFromCaret(ClampColumn(FSelBegX, FSelBegY), FSelBegY);
    TUndo u = textRecord(TUndoKind::DeleteSelected, FCaretX, FCaretY, t);
    u.FSelBlock = FSelBlock;
    u.FSelBegX = FSelBegX;
    u.FSelBegY = FSelBegY;
    u.FSelEndX = FSelEndX;
    u.FSelEndY = FSelEndY;
    u.FSelOffs = p;
    // Pushed before the text changes, because its offset and coordinates refer to the text that
    // still holds the removed part.
    undoPush(u);
    QString text = PlainText();
    text.remove(p, t.size());
    setWholeText(text);
    int x, y;
    CaretFromPos(p, x, y);
    MoveCaret(x, y);
    NotifyChange();
    RecalcLayout();
    if (FUpdateLock == 0)
        Repaint();
}

void TCustomMemoExEditor::SetSelText(const QString& value)
{
    BeginUpdate();
    BeginCompound();
    try {
        ClearSelection();
        if (!value.isEmpty()) {
            ExtendToCaret();
            const int p = PosFromCaret(FCaretX, FCaretY);
            InsertAtCaret(value);
            SetSelStart(1 + p);
            SetSelLength(int(value.size()));
        }
    } catch (...) {
        EndCompound();
        EndUpdate();
        throw;
    }
    EndCompound();
    EndUpdate();
}

// Finds the word at a 1-based position; start is 1-based and end is one past the last character.
// In "foo bar", position 5 gives "bar" with start 5 and end 8, while position 4, the blank, takes
// the word before it: "foo" with 1 and 4. A delimiter without a word before it comes back as a
// single character, and start is then not below end.
QString TCustomMemoExEditor::GetWordOnPosEx(const QString& text, int pos, int& start, int& end)
{
    const int len = int(text.size());
    start = end = pos;
    if (pos < 1 || pos > len)
        return QString();
    auto delim = [&](int i) { return i < 1 || i > len || EsDelimitadorParaula(text.at(i - 1)); };
    start = pos;
    if (pos > 1 && delim(pos))
        start = delim(pos - 1) ? pos + 1 : pos - 1;
    while (start > 0 && start <= len && !delim(start))
        --start;
    ++start;
    end = pos;
    while (end <= len && !delim(end))
        ++end;
    if (start < end)
        return text.mid(start - 1, end - start);
    return text.mid(pos - 1, 1);
}

void TCustomMemoExEditor::InsertAtCaret(const QString& text)
{
    if (text.isEmpty())
        return;
    ++FUpdateLock;
    try {
        ExtendToCaret();
        // PosFromCaret clamps the column to the row's length, so the offset is taken only after
        // ExtendToCaret has run.
        const int p = PosFromCaret(FCaretX, FCaretY);
        undoPush(textRecord(TUndoKind::Insert, FCaretX, FCaretY, text));
        QString all = PlainText();
        all.insert(p, text);
        setWholeText(all);
        int x, y;
        CaretFromPos(p + int(text.size()), x, y);
        MoveCaret(x, y);
        NotifyChange();
    } catch (...) {
        --FUpdateLock;
        throw;
    }
    EndUpdate();
}

void TCustomMemoExEditor::InsertTextAtCurrentPos(const QString& text)
{
    BeginUpdate();
    try {
        QString t = text;
        // CRLF is folded first so that the step for a lone CR does not turn it into two breaks.
        // All breaks then become CRLF, the two characters that CaretFromPos counts between
        // paragraphs.
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        t.replace(u'\r', u'\n');
        t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        t = ExpandTabs(t);
        if (OnTextInsert)
            OnTextInsert(t);
        ClearSelection();
        InsertAtCaret(t);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCustomMemoExEditor::ReplaceWord(const QString& newString)
{
    ++FUpdateLock;
    QString s = FLines.GetParaString(FCaretY);
    if (s.size() < FCaretX)
        s += spaces(FCaretX - int(s.size()));
    int start = 0, end = 0;
    QString word;
    if (FCaretX > 0)
        word = GetWordOnPosEx(s, FCaretX, start, end);
    // Without a word at the caret the range becomes empty: caret column 4 gives start 5 and end 4,
    // so nothing is removed and the new string goes in at column 4.
    if (trimBlanks(word).isEmpty()) {
        start = FCaretX + 1;
        end = FCaretX;
    }
    ClearUndo();
    s.remove(start - 1, std::max(0, end - start));
    s.insert(start - 1, newString);
    if (FCaretY >= 0 && FCaretY < FLines.GetParaLineCount())
        FLines.SetInternalParaStr(FCaretY, s);
    --FUpdateLock;
    Repaint();
    MoveCaret(start + int(newString.size()) - 1, FCaretY);
    NotifyChange();
}

// ---------------------------------------------------------------- clipboard

bool TCustomMemoExEditor::copySelection()
{
    const QString t = GetSelText();
    if (t.isEmpty())
        return false;
    SetClipboardText(t);
    return true;
}

void TCustomMemoExEditor::CopyToClipboard()
{
    if (copySelection() && OnClipboardChange)
        OnClipboardChange();
}

void TCustomMemoExEditor::CutToClipboard()
{
    if (FReadOnly)
        return;
    const bool copied = copySelection();
    ClearSelection();
    if (copied && OnClipboardChange)
        OnClipboardChange();
}

void TCustomMemoExEditor::PasteFromClipboard()
{
    if (FReadOnly)
        return;
    InsertTextAtCurrentPos(ClipboardText());
}

// ---------------------------------------------------------------- bookmarks

TMemeExBookmark TCustomMemoExEditor::GetBookmark(int index) const
{
    if (index < 0 || index > 9)
        throw EMemoExListError();
    return FBookmarks[index];
}

void TCustomMemoExEditor::SetBookmark(int index, const TMemeExBookmark& b)
{
    if (index < 0 || index > 9)
        throw EMemoExListError();
    FBookmarks[index] = b;
}

void TCustomMemoExEditor::DoBookmark(int number, bool set)
{
    TMemeExBookmark& b = FBookmarks[number];
    if (set) {
        if (!b.Valid || b.Y != FCaretY) {
            b.X = FCaretX;
            b.Y = FCaretY;
            b.Valid = true;
        } else
            b.Valid = false;
    } else if (b.Valid) {
        int top = FTopRow, left = FLeftCol;
        // A target outside the view is centred: with 20 visible rows, row 100 gives top row 90.
        if (b.Y < FTopRow || b.Y > FLastVisibleRow)
            top = b.Y - FVisibleRowCount / 2;
        if (b.X < FLeftCol || b.X > FLastVisibleCol)
            left = b.X - FVisibleColCount / 2;
        // The view moves first, so that the caret then lands inside it and MoveCaret need not
        // scroll by itself.
        SetLeftTop(left, top);
        SetCaret(b.X, b.Y);
    }
    Repaint();
}
