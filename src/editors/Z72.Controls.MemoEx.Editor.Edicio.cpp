// The memo editor: typing, automatic changes, new lines, deleting, tabs and block indents.
#include "Z72.Controls.MemoEx.Editor.h"

#include <Qt>
#include <algorithm>
#include <optional>
#include "Z72.Controls.MemoEx.Editor.Intern.h"

using namespace MemoExIntern;

// Types one character and returns the new caret in x and y. Control characters below 32 change no
// text. An automatic change is tried first for delimiters; otherwise the character is inserted or
// overwrites the one at the caret.
void TCustomMemoExEditor::typeChar(QChar c, int& x, int& y)
{
    ExtendToCaret();
    x = FCaretX;
    y = FCaretY;
    if (c.unicode() < 32)
        return;
    // A character that ends a word is reported before it enters the text, so an open completion
    // list can still replace the word in front of it. That can move the caret, which is why the
    // paragraph position is taken afterwards.
    if (!EsCaracterIdentificador(c))
        FCompletion.CharTyped(c);
    ClearSelection();
    FLines.CaretToPara(FCaretX, FCaretY, FParaX, FParaY);
    QString t = FLines.Strings(FParaY);
    const int l = FParaX;
    int s = 0;
    QString w, r;
    const int rowsBefore = FLines.GetParagraph(FParaY).FCount;
    if (EsDelimitadorAutoCanvi(c) && autoChange(c, t, l, s, w, r)) {
        // One compound holds the caret, the removed text and the new text, so they are undone
        // together. Example: with "teh" changed to "the", a blank typed after "teh" gives s = 0, w
        // = "teh" and r = "the ", and the caret ends at 4.
        BeginCompound();
        undoPush(caretRecord(TUndoKind::Caret, FCaretX, FCaretY));
        int x2, y2;
        FLines.ParaToCaret(FParaY, s, x2, y2);
        // ParaToCaret keeps a position at a row's end on that row; the offset is the same.
        QString removed = w;
        // In overwrite mode the character under the caret is replaced too, so it belongs to the
        // removed text.
        if (!FInsertMode && l < t.size())
            removed += t.at(l);
        if ((!w.isEmpty() || !FInsertMode) && !t.isEmpty() && !removed.isEmpty())
            undoPush(textRecord(TUndoKind::Delete, x2, y2, removed));
        if (!r.isEmpty())
            undoPush(textRecord(TUndoKind::Insert, x2, y2, r));
        EndCompound();
        t = t.left(s) + r + t.mid(s + removed.size());
        FParaX = s + int(r.size());
        FLines.SetInternal(FParaY, t);
    } else {
        // The paragraph is edited at the caret's paragraph position: after filling up to a
        // caret beyond a wrapped row's end, the row itself may have been wrapped again.
        if (t.size() < FParaX)
            t += spaces(FParaX - int(t.size()));
        if (FInsertMode) {
            undoPush(textRecord(TUndoKind::Insert, FCaretX, FCaretY, QString(c)));
            t.insert(FParaX, c);
        } else {
            QString old;
            if (t.size() < FParaX + 1)
                t += c;
            else {
                old = t.at(FParaX);
                t[FParaX] = c;
            }
            // The record carries both texts; the old one is empty when the character was added at
            // the paragraph's end.
            TUndo u = textRecord(TUndoKind::Overwrite, FCaretX, FCaretY, old);
            u.FNewText = QString(c);
            undoPush(u);
        }
        FLines.SetInternal(FParaY, t);
        ++FParaX;
    }
    // Only the typed paragraph's rows change, or every row below when it gained or lost a row.
    const int primeraFila = FLines.GetParagraph(FParaY).FPreCount;
    if (FLines.GetParagraph(FParaY).FCount != rowsBefore) {
        RecalcLayout();
        PaintLinesFrom(primeraFila);
    } else
        PaintParagraphOf(primeraFila);
    FLines.ParaToCaret(FParaY, FParaX, x, y);
    MoveCaret(x, y);
    NotifyChange();
    // Identifier characters are reported after insertion, so that the completion looks up the word
    // with the new character in it.
    if (EsCaracterIdentificador(c))
        FCompletion.CharTyped(c);
}

// Returns nullopt for an unknown word, which keeps it distinct from a word whose replacement is
// empty. The given text must already be in lower case, as the stored words are.
static std::optional<QString> lookupIn(const std::vector<TAutoChangeWord>& list, const QString& lower)
{
    for (const TAutoChangeWord& e : list)
        if (e.OldWord.size() == lower.size() && e.OldWord == lower)
            return e.NewWord;
    return std::nullopt;
}

QString TCustomMemoExEditor::lookupAutoChange(const QString& word) const
{
    const auto r = lookupIn(FCompletion.AutoChangeList(), ChangeCaseLower(word));
    return r ? *r : QString();
}

// Looks backwards from paragraph position l for a listed word that ends there, the shortest
// candidate first, and checks each one alone and then with c added. On success s is where the
// replacement starts, w the text to remove and r the text to put in, with c already accounted for.
bool TCustomMemoExEditor::autoChange(QChar c, const QString& t, int l, int& s, QString& w, QString& r) const
{
    const auto& list = FCompletion.AutoChangeList();
    if (list.empty())
        return false;
    const int m = int(list.front().OldWord.size());
    const int mm = int(list.back().OldWord.size());
    auto look = [&](const QString& word) { return lookupIn(list, ChangeCaseLower(word)); };
    for (int si = l - 1; si >= 0 && l - si <= mm; --si) {
        if (l - si < m)
            continue;
        const QString cand = t.mid(si, l - si);
        std::optional<QString> hit = look(cand);
        bool withC = false;
        if (!hit) {
            hit = look(cand + c);
            withC = hit.has_value();
        }
        // A hit counts just at the start of the paragraph or after a delimiter, so the tail of a
        // longer word is not changed.
        if (hit && (si == 0 || EsDelimitadorAutoCanvi(t.at(si - 1)))) {
            s = si;
            w = cand;
            // An entry that includes c already covers it; otherwise c is appended, or its own
            // replacement when the list has one.
            if (withC)
                r = *hit;
            else {
                const auto cc = look(QString(c));
                r = *hit + (cc ? *cc : QString(c));
            }
            return true;
        }
    }
    // The delimiter may have an entry of its own. No word is removed then, so the replacement
    // starts at the caret.
    if (const auto cc = look(QString(c))) {
        s = l;
        w.clear();
        r = *cc;
        return true;
    }
    return false;
}

QString TCustomMemoExEditor::ChangeCaseLower(const QString& text) const
{
    return OnCaseConversion ? OnCaseConversion(1, text) : text.toLower();
}

// Takes the indent of the nearest non-empty paragraph, from the current one upwards. A paragraph
// made of blanks alone is not empty and counts. The search is bounded by twice the visible rows,
// so a long empty stretch ends it with 0.
int TCustomMemoExEditor::smartIndent() const
{
    int para = FParaY;
    int n = 0;
    while (para >= 0 && n <= 2 * FVisibleRowCount) {
        const QString s = FLines.Strings(para);
        if (!s.isEmpty())
            return leadingBlanks(s);
        --para;
        ++n;
    }
    return 0;
}

void TCustomMemoExEditor::newLine(int& x, int& y)
{
    ClearSelection();
    ExtendToCaret();
    FLines.CaretToPara(FCaretX, FCaretY, FParaX, FParaY);
    const QString s = FLines.Strings(FParaY);
    const QString head = s.left(FParaX);
    QString tail = s.mid(FParaX);
    const QString before = tail;
    if (OnBreakLine)
        OnBreakLine(s, tail);
    const QString crlf = QStringLiteral("\r\n");
    // When the handler changed the second half, the undo history records the whole paragraph as
    // deleted and both new ones as inserted, since a plain line break would not restore the old
    // text.
    if (tail != before) {
        const int r = FLines.GetParagraph(FParaY).FPreCount;
        BeginCompound();
        undoPush(caretRecord(TUndoKind::Caret, FCaretX, FCaretY));
        undoPush(textRecord(TUndoKind::Delete, 0, r, s + crlf));
        undoPush(textRecord(TUndoKind::Insert, 0, r, head + crlf + tail + crlf));
        EndCompound();
        ++FUpdateLock;
        FLines.Put(FParaY, head);
        FLines.Insert(FParaY + 1, tail);
        --FUpdateLock;
        y = FLines.GetParagraph(FParaY + 1).FPreCount;
        x = 0;
    } else {
        int blanks = 0;
        if (FAutoIndent) {
            // The indent is read while the paragraph is still whole, before Put shortens it to its
            // head.
            x = FSmartIndent ? smartIndent() : FAutoIndentSize;
            const int b = leadingBlanks(tail);
            // Blanks are added just for a tail with text, and only as many as it lacks: with x = 4
            // and one leading blank, three are added. An empty tail stays empty and the caret
            // simply stands at x. The undo record must hold exactly the blanks inserted.
            if (!trimBlanks(tail).isEmpty() && x > b) {
                tail = spaces(x - b) + tail;
                blanks = x - b;
            }
        } else
            x = 0;
        BeginCompound();
        undoPush(textRecord(TUndoKind::Insert, FCaretX, FCaretY, crlf + spaces(blanks)));
        ++FUpdateLock;
        FLines.Put(FParaY, head);
        FLines.Insert(FParaY + 1, tail);
        --FUpdateLock;
        y = FLines.GetParagraph(FParaY + 1).FPreCount;
        EndCompound();
    }
    RecalcLayout();
    Repaint();
    NotifyChange();
}

// Returns the column down to which backspace deletes. It goes beyond one character when nothing
// but blanks precede the caret and none follows directly. Rows above are then searched for an
// indent at least two columns smaller: from column 8, with rows above indented by 8 and then 4,
// the result is 4. If none is found the result is 0.
int TCustomMemoExEditor::backspaceUnindentColumn(int x, int y) const
{
    const QString row = FLines.GetParaString(y);
    const QString before = trimRightBlanks(row.left(x));
    const bool onlyBlanks = before.isEmpty();
    const bool atNonBlank = x >= row.size() || row.at(x) != u' ';
    if (!(onlyBlanks && atNonBlank))
        return x - 1;
    int best = 0;
    int last = x;
    int n = 0;
    for (int r = y - 1; r >= 0 && n < 2 * std::max(1, FVisibleRowCount); --r, ++n) {
        const QString s = FLines.GetParaString(r);
        if (trimBlanks(s).isEmpty())
            continue;
        const int col = leadingBlanks(s);
        if (col <= x - 2 && col <= last) {
            best = std::max(best, col);
            last = col;
            if (col == 0)
                break;
        }
    }
    return std::min(best, x - 1) < 0 ? 0 : (best <= x ? best : x - 1);
}

void TCustomMemoExEditor::backspace(int& x, int& y)
{
    if (FSelected) {
        ClearSelection();
        x = FCaretX;
        y = FCaretY;
        NotifyChange();
        return;
    }
    ExtendToCaret();
    x = FCaretX;
    y = FCaretY;
    if (y < 0 || y >= FLines.GetParaLineCount())
        return;
    FLines.CaretToPara(x, y, FParaX, FParaY);
    const int rowsBefore = FLines.GetParagraph(FParaY).FCount;
    if (x > 0) {
        const int c = FBackspaceUnindents ? backspaceUnindentColumn(x, y) : x - 1;
        QString p = FLines.Strings(FParaY);
        const int n = std::min(x - c, FParaX);
        const QString d = p.mid(FParaX - n, n);
        p.remove(FParaX - n, n);
        FParaX -= n;
        FLines.SetInternal(FParaY, p);
        FLines.ParaToCaret(FParaY, FParaX, x, y);
        // A Backspace record stores the caret as it is after the deletion, so it is pushed once x
        // and y have been recalculated.
        undoPush(textRecord(TUndoKind::Backspace, x, y, d));
        if (FLines.GetParagraph(FParaY).FCount != rowsBefore)
            RecalcLayout();
        Repaint();
        NotifyChange();
        return;
    }
    if (y == 0)
        return;
    // Column 0 with a paragraph position above 0 is the start of a wrapped row: one character of
    // the same paragraph goes, and no paragraphs are joined.
    if (FParaX > 0) {
        QString p = FLines.Strings(FParaY);
        const QString d = p.mid(FParaX - 1, 1);
        p.remove(FParaX - 1, 1);
        --FParaX;
        FLines.SetInternal(FParaY, p);
        FLines.ParaToCaret(FParaY, FParaX, x, y);
        undoPush(textRecord(TUndoKind::Backspace, x, y, d));
    } else {
        if (FParaY == 0)
            throw EComplete();
        ++FUpdateLock;
        const QString p = FLines.Strings(FParaY - 1);
        QString c = FLines.Strings(FParaY);
        // The original text is saved before OnConcatLine may change the second paragraph, so undo
        // brings back what was really there.
        const QString stored = p + QStringLiteral("\r\n") + c + QStringLiteral("\r\n");
        if (OnConcatLine)
            OnConcatLine(p, c);
        const int r = FLines.GetParagraph(FParaY - 1).FPreCount;
        BeginCompound();
        undoPush(caretRecord(TUndoKind::Caret, x, y));
        undoPush(textRecord(TUndoKind::Delete, 0, r, stored));
        undoPush(textRecord(TUndoKind::Insert, 0, r, p + c + QStringLiteral("\r\n")));
        EndCompound();
        FLines.Put(FParaY - 1, p + c);
        FLines.Delete(FParaY);
        // The caret lands on the seam, right after the text of the former upper paragraph.
        FLines.ParaToCaret(FParaY - 1, int(p.size()), x, y);
        --FUpdateLock;
    }
    RecalcLayout();
    Repaint();
    NotifyChange();
}

void TCustomMemoExEditor::deleteChar(int& x, int& y)
{
    // An empty document gets one empty paragraph first, so the steps below have a row to work on.
    if (FLines.Count() == 0) {
        ++FUpdateLock;
        FLines.Add(QString());
        --FUpdateLock;
    }
    if (FSelected) {
        ClearSelection();
        x = FCaretX;
        y = FCaretY;
        NotifyChange();
        return;
    }
    ExtendToCaret();
    x = FCaretX;
    y = FCaretY;
    const int rows = FLines.GetParaLineCount();
    if (y < 0 || y >= rows)
        return;
    FLines.CaretToPara(x, y, FParaX, FParaY);
    QString row = FLines.GetParaString(y);
    if (x < row.size()) {
        const int rowsBefore = FLines.GetParagraph(FParaY).FCount;
        undoPush(textRecord(TUndoKind::Delete, FCaretX, FCaretY, row.mid(x, 1)));
        row.remove(x, 1);
        FLines.SetInternalParaStr(y, row);
        // The paragraph position does not change, but the row may have been wrapped again, so the
        // display caret is recalculated from it.
        FLines.ParaToCaret(FParaY, FParaX, x, y);
        if (FLines.GetParagraph(FParaY).FCount != rowsBefore)
            RecalcLayout();
        Repaint();
        NotifyChange();
        return;
    }
    if (y == rows - 1)
        return;
    const QString s = FLines.Strings(FParaY);
    // At a row's end with text left in the paragraph, the row is merely wrapped, so the next
    // character is deleted. At the paragraph's real end the following paragraph is joined on.
    if (FParaX < s.size()) {
        undoPush(textRecord(TUndoKind::Delete, FCaretX, FCaretY, s.mid(FParaX, 1)));
        FLines.SetInternal(FParaY, QString(s).remove(FParaX, 1));
        FLines.ParaToCaret(FParaY, FParaX, x, y);
    } else {
        ++FUpdateLock;
        QString n = FLines.Strings(FParaY + 1);
        const QString stored = s + QStringLiteral("\r\n") + n + QStringLiteral("\r\n");
        if (OnConcatLine)
            OnConcatLine(s, n);
        const int r = FLines.GetParagraph(FParaY).FPreCount;
        BeginCompound();
        undoPush(caretRecord(TUndoKind::Caret, x, y));
        undoPush(textRecord(TUndoKind::Delete, 0, r, stored));
        undoPush(textRecord(TUndoKind::Insert, 0, r, s + n + QStringLiteral("\r\n")));
        EndCompound();
        FLines.Put(FParaY, s + n);
        FLines.Delete(FParaY + 1);
        FLines.ParaToCaret(FParaY, int(s.size()), x, y);
        --FUpdateLock;
    }
    RecalcLayout();
    Repaint();
    NotifyChange();
}

// Returns the column where a tab from x ends, without touching the text. Backwards it is the
// previous multiple of FTabSize: with size 4, both 8 and 6 lead to 4, and 0 stays 0.
int TCustomMemoExEditor::tabStop(int x, int y, bool forward)
{
    if (!forward) {
        if (FTabSize <= 0)
            return x;
        return std::max(0, ((x - 1) / FTabSize) * FTabSize);
    }
    std::vector<bool> marks(size_t(Max_X) + 3, false);
    if (FSmartTab) {
        int j = 1;
        int n = 0;
        for (int r = y - 1; r >= 0 && n < 2 * std::max(1, FVisibleRowCount); --r, ++n) {
            const QString s = trimRightBlanks(FLines.GetParaString(r));
            if (!s.isEmpty() && size_t(s.size()) < marks.size())
                marks[size_t(s.size())] = true;
            bool beyond = false;
            // j goes on from row to row, so each column is judged by the nearest row above that
            // reaches it. Marks stand behind blanks and at row ends.
            for (; j <= s.size() && j < int(marks.size()); ++j)
                if (s.at(j - 1) == u' ') {
                    marks[size_t(j)] = true;
                    if (j >= x)
                        beyond = true;
                }
            if (beyond || j >= Max_X / 4)
                break;
        }
        // The stop is the last mark of a run, where a word begins. Below "ab  cd" the marks are 3,
        // 4 and 6, so a tab from 0 stops at 4 and the next one at 6.
        for (int c = x + 1; c + 1 < int(marks.size()); ++c)
            if (marks[size_t(c)] && !marks[size_t(c + 1)])
                return c;
    }
    if (FTabSize <= 0)
        return x;
    // Without a smart stop the next multiple is used: with size 4, 2 and 3 go to 4, 4 goes to 8
    // and 6 goes to 8.
    if (FTabSize > x)
        return FTabSize;
    if (x % FTabSize == 0)
        return x + FTabSize;
    return (x / FTabSize + 1) * FTabSize;
}

void TCustomMemoExEditor::tab(quint16 cmd, int& x, int& y)
{
    // With a selection the key turns into a block command that is posted, and the exception ends
    // this one before any text changes.
    if (FSelected) {
        PostCommand(cmd == mcTab ? mcIndentBlock : mcUnindentBlock);
        throw EComplete();
    }
    ExtendToCaret();
    y = FCaretY;
    x = tabStop(FCaretX, FCaretY, cmd == mcTab);
    // A back tab, or a tab in overwrite mode, just reports the new caret column; blanks are
    // inserted in insert mode alone.
    if (cmd == mcBackTab || !FInsertMode)
        return;
    const int p = x - FCaretX;
    if (p <= 0)
        return;
    FLines.CaretToPara(FCaretX, FCaretY, FParaX, FParaY);
    const QString blanks = spaces(p);
    undoPush(textRecord(TUndoKind::InsertTab, FCaretX, FCaretY, blanks));
    QString para = FLines.Strings(FParaY);
    para.insert(std::min(FParaX, int(para.size())), blanks);
    FLines.SetInternal(FParaY, para);
    FParaX += p;
    FLines.ParaToCaret(FParaY, FParaX, x, y);
    RecalcLayout();
    Repaint();
    NotifyChange();
    // The caret is moved here because the exception leaves the method without a normal return.
    MoveCaret(x, y);
    throw EComplete();
}

void TCustomMemoExEditor::blockIndent(quint16 cmd, int& x, int& y)
{
    if (!FSelected || FLines.GetParaLineCount() == 0)
        return;
    const int rows = FLines.GetParaLineCount();
    auto toPara = [&](int cx, int cy, int& px, int& py) {
        cy = std::clamp(cy, 0, rows - 1);
        FLines.CaretToPara(ClampColumn(cx, cy), cy, px, py);
    };
    int bx, b, ex, e, cx, cp;
    toPara(FSelBegX, FSelBegY, bx, b);
    toPara(FSelEndX, FSelEndY, ex, e);
    // The caret is compared with the selected paragraphs by its own paragraph, not its display
    // row, so that it moves with the text also while word wrap cuts paragraphs into rows.
    toPara(FCaretX, FCaretY, cx, cp);
    // A selection that ends at the very start of a paragraph does not include it: from paragraph 2
    // to the start of 5, paragraphs 2 to 4 are shifted.
    if (ex == 0 && e > b) {
        --e;
        ex = int(FLines.Strings(e).size());
    }
    BeginCompound();
    undoPush(selectRecord(TUndoKind::Select));
    const bool indent = cmd == mcIndentBlock;
    if (indent) {
        // One record is enough for indenting, as each paragraph gains the same blanks. Unindenting
        // pushes one per paragraph below, since the number removed can differ.
        TUndo u = caretRecord(TUndoKind::Indent, 0, 0);
        u.FIndentY1 = b;
        u.FIndentY2 = e;
        u.FIndentSize = FIndentSize;
        undoPush(u);
        EndCompound();
    }
    std::vector<int> delta(size_t(e - b + 1), 0);
    bool touched = false;
    ++FUpdateLock;
    if (indent) {
        for (int i = b; i <= e; ++i) {
            FLines.Put(i, spaces(FIndentSize) + FLines.Strings(i));
            delta[size_t(i - b)] = FIndentSize;
            touched = FIndentSize > 0;
        }
    } else if (FIndentSize > 0) {
        for (int i = b; i <= e; ++i) {
            const QString s = FLines.Strings(i);
            // A paragraph loses no more blanks than it has: with a size of 4 and one leading
            // blank, n is 1.
            const int n = std::min(leadingBlanks(s), FIndentSize);
            FLines.Put(i, s.mid(n));
            TUndo u = caretRecord(TUndoKind::Unindent, 0, 0);
            u.FIndentY1 = i;
            u.FIndentSize = n;
            undoPush(u);
            delta[size_t(i - b)] = -n;
            touched = touched || n > 0;
        }
    }
    --FUpdateLock;
    if (!indent) {
        if (FIndentSize > 0)
            EndCompound();
        else {
            // With no indent size nothing was unindented, so the last two undo entries are dropped
            // and the compound count is lowered here instead of calling EndCompound.
            FUndoBuffer.Delete();
            FUndoBuffer.Delete();
            if (FCompound > 0)
                --FCompound;
        }
    }
    if (touched) {
        // Both ends of the selection move with their own paragraph's shift and stop at column 0: a
        // start at column 2 in a paragraph that lost four blanks goes to 0.
        FLines.ParaToCaret(b, std::max(0, bx + delta.front()), FSelBegX, FSelBegY);
        FLines.ParaToCaret(e, std::max(0, ex + delta.back()), FSelEndX, FSelEndY);
        FSelStartX = FSelBegX;
        FSelStartY = FSelBegY;
        // The caret shifts just when its paragraph is among those changed; elsewhere it keeps its
        // paragraph position.
        if (cp >= b && cp <= e)
            cx = std::max(0, cx + delta[size_t(cp - b)]);
        FLines.ParaToCaret(cp, cx, x, y);
        RecalcLayout();
        Repaint();
        NotifyChange();
    }
    // The block stays selected, so the command can be repeated on it.
    FSelected = true;
}
