/*
 * Keeps the editing records and takes the newest step back. FPtr is the newest record still in
 * effect, -1 for none; records behind it stay in the list until Add cuts them off. Undo decides
 * how many records form one step, and undoRecord reverts each run of them, mostly by editing the
 * plain text and loading it again through SetInternalText. InUndo is set meanwhile, so changes
 * made by the undo are not recorded themselves.
 */
#include "Z72.Controls.MemoEx.Undo.h"

#include "Z72.Controls.MemoEx.Editor.h"

namespace {

bool esFamiliaCaret(TUndoKind k)
{
    return k != TUndoKind::BeginCompound && k != TUndoKind::EndCompound && k != TUndoKind::Indent &&
           k != TUndoKind::Unindent;
}

}  // namespace

void TUndoBuffer::Add(const TUndo& undo)
{
    if (InUndo)
        return;
    FMemoEx->NotifyStatus();
    // Drops the records already taken back: with five records and FPtr at 2, three remain and the
    // new one gets index 3.
    FList.resize(size_t(FPtr + 1));
    FList.push_back(undo);
    FPtr = int(FList.size()) - 1;
}

void TUndoBuffer::Clear()
{
    FList.clear();
    FPtr = -1;
    FMemoEx->NotifyStatus();
}

void TUndoBuffer::Delete()
{
    if (FList.empty())
        return;
    FList.pop_back();
    FPtr = int(FList.size()) - 1;
}

void TUndoBuffer::Redo()
{
    if (FPtr + 1 >= int(FList.size()))
        throw EMemoExError(QStringLiteral("Nothing to redo"));
    if (esFamiliaCaret(FList[size_t(FPtr + 1)].Kind))
        throw EMemoExError(QStringLiteral("Redo not yet implemented"));
    throw EMemoExError(QStringLiteral("Abstract error"));
}

// Finds the oldest of the neighbouring records that share the kind at FPtr, which must not be -1.
// For Caret, Insert, Insert with FPtr at 2 the result is 1, so both insertions go together.
int TUndoBuffer::runStart() const
{
    int i = FPtr;
    const TUndoKind k = FList[size_t(FPtr)].Kind;
    while (i > 0 && FList[size_t(i - 1)].Kind == k)
        --i;
    return i;
}

void TUndoBuffer::Undo()
{
    // Nothing to take back: the text is as it was, so neither modified nor changed.
    if (FPtr < 0)
        return;
    InUndo = true;
    try {
        if (FPtr >= 0) {
            // n is the number of compounds open on the way back: EndCompound raises it,
            // BeginCompound lowers it, and above zero any kind is taken. For Begin, Insert,
            // Delete, End the loop runs through all four; clearing teK at Begin then stops it from
            // going on to older records of the first kind.
            int n = 0;
            bool teK = true;
            TUndoKind k = FList[size_t(FPtr)].Kind;
            const int inici = FPtr;
            while (FPtr >= 0) {
                const TUndoKind actual = FList[size_t(FPtr)].Kind;
                if (!((teK && actual == k) || actual == TUndoKind::ReLine || n > 0))
                    break;
                if (actual == TUndoKind::BeginCompound) {
                    --n;
                    teK = false;
                } else if (actual == TUndoKind::EndCompound)
                    ++n;
                // Blanks and rows added to reach a caret placed beyond the text go with the
                // step that needed them; the caret stays where that step put it.
                const int cx = FMemoEx->FCaretX, cy = FMemoEx->FCaretY;
                const bool primer = FPtr == inici;
                undoRecord();
                if (actual == TUndoKind::ReLine && !primer)
                    FMemoEx->MoveCaret(cx, cy);
                // undoRecord has left FPtr at the oldest record it reverted, so one step more
                // reaches the next.
                --FPtr;
                // Padding is not a step of its own: if the newest record is ReLine, the kind
                // before it becomes the one to take back as well.
                if (teK && k == TUndoKind::ReLine) {
                    if (FPtr >= 0)
                        k = FList[size_t(FPtr)].Kind;
                    else
                        teK = false;
                }
            }
        }
    } catch (...) {
        // Left set, it would make Add ignore every later edit.
        InUndo = false;
        throw;
    }
    InUndo = false;
    // The texts were loaded silently, so layout, painting and the change notification follow once
    // for the whole step.
    if (FMemoEx->FUpdateLock == 0) {
        FMemoEx->RecalcLayout();
        FMemoEx->Repaint();
        FMemoEx->NotifyChange();
    }
}

// Takes back the current record (with the run it ends, where its kind merges runs) and leaves
// FPtr at the oldest record taken back.
void TUndoBuffer::undoRecord()
{
    TCustomMemoExEditor& m = *FMemoEx;
    const TUndo cur = FList[size_t(FPtr)];

    // Joins the texts of a run. Backspacing over "abc" records c, b, a, so that run has to be read
    // from the newest record to restore the order.
    auto joinRun = [&](int from, int to, bool newestFirst, bool newText) {
        QString t;
        if (newestFirst)
            for (int i = to; i >= from; --i)
                t += newText ? FList[size_t(i)].FNewText : FList[size_t(i)].FText;
        else
            for (int i = from; i <= to; ++i)
                t += newText ? FList[size_t(i)].FNewText : FList[size_t(i)].FText;
        return t;
    };
    switch (cur.Kind) {
    case TUndoKind::Caret: {
        FPtr = runStart();
        m.MoveCaret(FList[size_t(FPtr)].FCaretX, FList[size_t(FPtr)].FCaretY);
        break;
    }
    case TUndoKind::Insert:
    case TUndoKind::ReLine:
    case TUndoKind::InsertTab: {
        const int newest = FPtr;
        // The oldest record of the run has the offset where the text began and the caret from
        // before it.
        FPtr = runStart();
        const QString t = joinRun(FPtr, newest, false, false);
        const TUndo& old = FList[size_t(FPtr)];
        QString text = m.PlainText();
        text.remove(old.FOffset, t.size());
        m.FLines.SetInternalText(text);
        m.MoveCaret(old.FCaretX, old.FCaretY);
        break;
    }
    case TUndoKind::Overwrite: {
        const int newest = FPtr;
        FPtr = runStart();
        const QString oldT = joinRun(FPtr, newest, false, false);
        const QString newT = joinRun(FPtr, newest, false, true);
        const TUndo& old = FList[size_t(FPtr)];
        QString text = m.PlainText();
        // Removes as many characters as were written and puts back those they replaced; the two
        // lengths may differ.
        text.replace(old.FOffset, newT.size(), oldT);
        m.FLines.SetInternalText(text);
        m.MoveCaret(old.FCaretX, old.FCaretY);
        break;
    }
    case TUndoKind::Delete:
    case TUndoKind::Backspace: {
        const int newest = FPtr;
        FPtr = runStart();
        const bool back = cur.Kind == TUndoKind::Backspace;
        const QString t = joinRun(FPtr, newest, back, false);
        // The newest record has the right offset for both kinds. Backspacing "o" at 4 and then "l"
        // at 3 puts "lo" back at 3, and the caret goes to 5, behind it.
        const int offset = FList[size_t(newest)].FOffset;
        QString text = m.PlainText();
        text.insert(offset, t);
        m.FLines.SetInternalText(text);
        if (back) {
            int x, y;
            m.CaretFromPos(offset + int(t.size()), x, y);
            m.MoveCaret(x, y);
        } else  // the start of the text put back is where the deletions were made
            m.MoveCaret(FList[size_t(newest)].FCaretX, FList[size_t(newest)].FCaretY);
        break;
    }
    case TUndoKind::Replace: {
        QString text = m.PlainText();
        // FBeg counts from 1, unlike the zero-based offsets of the other kinds.
        text.replace(cur.FBeg - 1, cur.FNewText.size(), cur.FText);
        m.FLines.SetInternalText(text);
        m.MoveCaret(cur.FCaretX, cur.FCaretY);
        break;
    }
    case TUndoKind::DeleteSelected: {
        const int newest = FPtr;
        FPtr = runStart();
        const QString t = joinRun(FPtr, newest, false, false);
        QString text = m.PlainText();
        text.insert(cur.FSelOffs, t);
        m.FLines.SetInternalText(text);
        // Restored after the text is loaded, so that the coordinates refer to rows that exist
        // again.
        m.FSelBlock = cur.FSelBlock;
        m.FSelBegX = cur.FSelBegX;
        m.FSelBegY = cur.FSelBegY;
        m.FSelEndX = cur.FSelEndX;
        m.FSelEndY = cur.FSelEndY;
        m.SetSelected(!FList[size_t(FPtr)].FText.isEmpty());
        m.MoveCaret(FList[size_t(FPtr)].FCaretX, FList[size_t(FPtr)].FCaretY);
        break;
    }
    case TUndoKind::Select:
    case TUndoKind::Unselect: {
        // The record holds the selection to return to; equal ends mean there was none.
        m.SetSelected(cur.FSelBegX != cur.FSelEndX || cur.FSelBegY != cur.FSelEndY);
        m.FSelBegX = cur.FSelBegX;
        m.FSelBegY = cur.FSelBegY;
        m.FSelEndX = cur.FSelEndX;
        m.FSelEndY = cur.FSelEndY;
        m.FSelBlock = cur.FSelBlock;
        m.MoveCaret(cur.FCaretX, cur.FCaretY);
        break;
    }
    // These only mark the limits of a group; Undo's counter does the work.
    case TUndoKind::BeginCompound:
    case TUndoKind::EndCompound:
        break;
    case TUndoKind::Indent: {
        ++m.FUpdateLock;
        // Both ends are inclusive and count paragraphs, not display rows. The check against
        // Count() matters because Put throws past the end.
        for (int i = cur.FIndentY1; i <= cur.FIndentY2 && i < m.FLines.Count(); ++i)
            m.FLines.Put(i, m.FLines.Strings(i).mid(cur.FIndentSize));
        --m.FUpdateLock;
        break;
    }
    case TUndoKind::Unindent: {
        ++m.FUpdateLock;
        // Each record covers one paragraph; neighbouring records of this kind are taken back by
        // the loop in Undo.
        if (cur.FIndentY1 >= 0 && cur.FIndentY1 < m.FLines.Count())
            m.FLines.Put(cur.FIndentY1, QString(cur.FIndentSize, u' ') + m.FLines.Strings(cur.FIndentY1));
        --m.FUpdateLock;
        break;
    }
    }
}
