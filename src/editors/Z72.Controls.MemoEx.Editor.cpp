#include "Z72.Controls.MemoEx.Editor.h"

#include <Qt>
#include <algorithm>
#include <optional>

namespace {

// Ends a command without the final caret placement.
struct EComplete {};

QString spaces(int n) { return n > 0 ? QString(n, u' ') : QString(); }

int leadingBlanks(const QString& s)
{
    int n = 0;
    while (n < s.size() && s.at(n) == u' ')
        ++n;
    return n;
}

QString trimRightBlanks(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    return s.left(n);
}

QString trimBlanks(const QString& s)
{
    const QString r = trimRightBlanks(s);
    return r.mid(leadingBlanks(r));
}

bool separadorBaix(int code)
{
    switch (code) {
    case 0: case 10: case 13: case 32: case 37: case 58: case 59: case 61: case 91: case 92: case 93:
    case 123: case 125:
        return true;
    default:
        return code >= 40 && code <= 47;
    }
}

}  // namespace

bool EsSeparadorMemo(QChar c) { return separadorBaix(c.unicode() & 0xFF); }

bool EsDelimitadorParaula(QChar c) { return c.unicode() <= 255 && separadorBaix(c.unicode()); }

bool EsDelimitadorAutoCanvi(QChar c)
{
    const int k = c.unicode() & 0xFF;
    return (k >= 32 && k <= 47) || (k >= 58 && k <= 64) || k == 91 || (k >= 93 && k <= 96) || k == 123 ||
           k == 125 || k == 126;
}

bool EsCaracterIdentificador(QChar c)
{
    const int k = c.unicode();
    return k == 8 || k == 95 || (k >= 48 && k <= 57) || (k >= 65 && k <= 90) || (k >= 97 && k <= 122) ||
           k == 168 || k == 184 || (k >= 192 && k <= 255);
}

TCustomMemoExEditor::TCustomMemoExEditor() : FLines(this), FUndoBuffer(this), FCompletion(this)
{
    FKeyboard.SetDefLayout();
}

TCustomMemoExEditor::~TCustomMemoExEditor() = default;

// ---------------------------------------------------------------- text and settings

QString TCustomMemoExEditor::PlainText() const { return FLines.Text(); }

void TCustomMemoExEditor::SetPlainText(const QString& value)
{
    if (value != PlainText())
        FLines.SetTextStr(value);
}

void TCustomMemoExEditor::SetLines(const QStringList& lines)
{
    ++FUpdateLock;
    FLines.Clear();
    for (const QString& l : lines)
        FLines.Add(l);
    --FUpdateLock;
    ClearUndo();
    NotifyTextReplaced();
}

void TCustomMemoExEditor::Clear()
{
    FLines.Clear();
    ClearUndo();
}

void TCustomMemoExEditor::SetWordWrap(bool v)
{
    if (v == FWordWrap)
        return;
    FWordWrap = v;
    FLines.WrapAll();
    ClearUndo();
}

void TCustomMemoExEditor::SetRightMargin(int v)
{
    if (v < 8)
        throw EInvalidRightMarginValue();
    FRightMargin = v;
}

void TCustomMemoExEditor::SetInsertMode(bool v)
{
    if (v == FInsertMode)
        return;
    FInsertMode = v;
    if (FUpdateLock == 0)
        RepaintRows(FCaretY, FCaretY);
    NotifyStatus();
}

void TCustomMemoExEditor::SetReadOnly(bool v)
{
    if (v == FReadOnly)
        return;
    FReadOnly = v;
    FLines.InvalidateAttrs();
    Repaint();
    NotifyStatus();
}

void TCustomMemoExEditor::EndUpdate()
{
    if (FUpdateLock == 0)
        return;
    if (--FUpdateLock == 0) {
        RecalcLayout();
        NotifyStatus();
        Repaint();
    }
}

QString TCustomMemoExEditor::ExpandTabs(const QString& text) const
{
    if (!text.contains(u'\t'))
        return text;
    QString r = text;
    return r.replace(QStringLiteral("\t"), spaces(FTabSize));
}

void TCustomMemoExEditor::CheckLineWidth(const QString& text)
{
    if (text.size() > Max_X)
        Max_X = int(text.size()) + 1;
}

QString TCustomMemoExEditor::ChangeCase(const QString& text, int conversion) const
{
    if (OnCaseConversion)
        return OnCaseConversion(conversion, text);
    if (conversion == 0)
        return text.toUpper();
    if (conversion == 1)
        return text.toLower();
    QString r = text;
    for (QChar& c : r)
        c = c.toUpper() == c ? c.toLower() : c.toUpper();
    return r;
}

// ---------------------------------------------------------------- notifications and view

void TCustomMemoExEditor::NotifyChange()
{
    FModified = true;
    if (OnChange)
        OnChange();
    NotifyStatus();
}

void TCustomMemoExEditor::NotifyTextReplaced()
{
    SetSelected(false);
    RecalcLayout();
    if (FUpdateLock == 0)
        Repaint();
}

void TCustomMemoExEditor::NotifyStatus()
{
    if (OnChangeStatus)
        OnChangeStatus();
}

void TCustomMemoExEditor::NotifySelection()
{
    if (OnSelectionChange)
        OnSelectionChange();
}

void TCustomMemoExEditor::SetVisibleCounts(int cols, int rows)
{
    FVisibleColCount = std::max(0, cols);
    FVisibleRowCount = std::max(0, rows);
    RecalcLayout();
}

void TCustomMemoExEditor::RecalcLayout()
{
    FLastVisibleCol = FLeftCol + FVisibleColCount - 1;
    FLastVisibleRow = FTopRow + FVisibleRowCount - 1;
    FRows = std::max(1, FLines.GetParaLineCount());
    FCols = FWordWrap ? FRealRightMargin : Max_X;
    LayoutChanged();
}

void TCustomMemoExEditor::SetLeftTop(int leftCol, int topRow)
{
    FLeftCol = std::max(0, leftCol);
    FTopRow = std::max(0, topRow);
    RecalcLayout();
    if (FUpdateLock == 0)
        Repaint();
}

void TCustomMemoExEditor::MakeRowVisible(int row)
{
    if (row < FTopRow || row > FLastVisibleRow)
        SetLeftTop(FLeftCol, std::max(0, row - FVisibleRowCount / 2));
}

// ---------------------------------------------------------------- caret and offsets

int TCustomMemoExEditor::PaintParagraphOf(int row)
{
    if (row < 0 || row >= FLines.GetParaLineCount())
        throw EMemoExListError();
    int para = 0, r = 0;
    FLines.LineToPara(row, para, r);
    const TParagraph& p = FLines.GetParagraph(para);
    const int from = std::max({p.FPreCount, FTopRow - 1, 0});
    const int to = std::min(p.FPreCount + p.FCount - 1, FLastVisibleRow + 1);
    if (from <= to && FUpdateLock == 0)
        RepaintRows(from, to);
    return to;
}

void TCustomMemoExEditor::PaintLinesFrom(int row)
{
    if (FUpdateLock == 0)
        RepaintRows(std::max(row - 1, 0), FLastVisibleRow + 1);
}

void TCustomMemoExEditor::PaintSelectionLines()
{
    if (FUpdateLock == 0 && FUpdateSelBegY <= FUpdateSelEndY)
        RepaintRows(FUpdateSelBegY, FUpdateSelEndY);
}

void TCustomMemoExEditor::MoveCaret(int x, int y)
{
    if (x == FCaretX && y == FCaretY)
        return;
    const int topAbans = FTopRow, leftAbans = FLeftCol;
    const int rows = FLines.GetParaLineCount();
    if (!FCursorBeyondEOF)
        y = std::min(y, rows - 1);
    y = std::max(y, 0);
    x = std::max(std::min(x, Max_X), 0);
    if (y < FTopRow)
        FTopRow = y;
    else if (y > std::max(FLastVisibleRow, 0))
        FTopRow = std::max(0, y - FVisibleRowCount + 1);
    if (x < FLeftCol)
        FLeftCol = x;
    else if (x > FLastVisibleCol)
        FLeftCol = std::max(0, x - FVisibleColCount);
    FLastVisibleCol = FLeftCol + FVisibleColCount - 1;
    FLastVisibleRow = FTopRow + FVisibleRowCount - 1;
    const bool changed = x != FCaretX || y != FCaretY;
    const int oldY = FCaretY;
    FCaretX = x;
    FCaretY = y;
    if (FUpdateLock == 0) {
        LayoutChanged();
        // Without scrolling only the rows the caret leaves and enters change.
        if (FTopRow == topAbans && FLeftCol == leftAbans) {
            RepaintRows(oldY, oldY);
            RepaintRows(y, y);
        } else
            Repaint();
    }
    if (changed)
        NotifyStatus();
}

void TCustomMemoExEditor::SetCaret(int x, int y)
{
    if (x == FCaretX && y == FCaretY)
        return;
    undoPush(caretRecord(TUndoKind::Caret, FCaretX, FCaretY));
    MoveCaret(x, y);
    if (FUpdateLock == 0)
        NotifyStatus();
}

void TCustomMemoExEditor::ExtendToCaret()
{
    FLines.PadToCaret();
    RecalcLayout();
}

int TCustomMemoExEditor::PosFromCaret(int x, int y) const
{
    const int rows = FLines.GetParaLineCount();
    if (y >= rows)
        return FLines.ParaTextOffset(FLines.Count());
    if (y < 0)
        return -1;
    int para, r;
    FLines.LineToPara(y, para, r);
    if (para < 0)
        return -1;
    const TParagraph& p = FLines.GetParagraph(para);
    int sum = FLines.ParaTextOffset(para);
    for (int i = 0; i < r; ++i)
        sum += int(p.FStrings.at(i).size());
    return sum + std::clamp(x, 0, int(p.FStrings.at(r).size()));
}

void TCustomMemoExEditor::CaretFromPos(int pos, int& x, int& y) const
{
    if (FLines.Count() == 0) {
        x = -1;
        y = -1;
        return;
    }
    int off = 0;
    for (int pi = 0; pi < FLines.Count(); ++pi) {
        const TParagraph& p = FLines.GetParagraph(pi);
        for (int r = 0; r < p.FCount; ++r) {
            const int len = int(p.FStrings.at(r).size());
            if (off + len >= pos) {
                y = p.FPreCount + r;
                x = pos - off;
                return;
            }
            off += len;
        }
        off += 2;
    }
    y = FLines.GetParaLineCount() - 1;
    x = int(FLines.GetParaString(y).size());
}

int TCustomMemoExEditor::ClampColumn(int x, int row) const
{
    if (row < 0 || row >= FLines.GetParaLineCount())
        return x;
    return std::clamp(x, 0, int(FLines.GetParaString(row).size()));
}

int TCustomMemoExEditor::rowLength(int row) const
{
    if (row < 0 || row >= FLines.GetParaLineCount())
        return 0;
    return int(FLines.GetParaString(row).size());
}

// ---------------------------------------------------------------- undo records

TUndo TCustomMemoExEditor::caretRecord(TUndoKind kind, int x, int y) const
{
    TUndo u;
    u.Kind = kind;
    u.FCaretX = x;
    u.FCaretY = y;
    return u;
}

TUndo TCustomMemoExEditor::textRecord(TUndoKind kind, int x, int y, const QString& text) const
{
    TUndo u = caretRecord(kind, x, y);
    u.FText = text;
    int paraX = x, paraY = 0;
    if (y >= 0 && y < FLines.GetParaLineCount()) {
        FLines.CaretToPara(x, y, paraX, paraY);
        u.FOffset = FLines.ParaTextOffset(paraY) + paraX;
    } else
        u.FOffset = FLines.ParaTextOffset(FLines.Count());
    return u;
}

TUndo TCustomMemoExEditor::selectRecord(TUndoKind kind) const
{
    TUndo u = caretRecord(kind, FCaretX, FCaretY);
    u.FSelBlock = FSelBlock;
    u.FSelBegX = FSelBegX;
    u.FSelBegY = FSelBegY;
    u.FSelEndX = FSelEndX;
    u.FSelEndY = FSelEndY;
    return u;
}

void TCustomMemoExEditor::BeginCompound()
{
    ++FCompound;
    undoPush(caretRecord(TUndoKind::BeginCompound, 0, 0));
}

void TCustomMemoExEditor::EndCompound()
{
    undoPush(caretRecord(TUndoKind::EndCompound, 0, 0));
    if (FCompound > 0)
        --FCompound;
}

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

int TCustomMemoExEditor::SelStart() const
{
    if (FSelected)
        return 1 + PosFromCaret(ClampColumn(FSelBegX, FSelBegY), FSelBegY);
    return 1 + PosFromCaret(ClampColumn(FCaretX, FCaretY), FCaretY);
}

void TCustomMemoExEditor::SetSelStart(int value)
{
    SetSelected(true);
    CaretFromPos(value - 1, FSelBegX, FSelBegY);
    MoveCaret(FSelBegX, FSelBegY);
    SetSelLength(0);
    MakeRowVisible(FSelBegY);
}

void TCustomMemoExEditor::SetSelLength(int value)
{
    const int start = FSelected ? 1 + PosFromCaret(ClampColumn(FSelBegX, FSelBegY), FSelBegY) : SelStart();
    SetSelected(value > 0);
    CaretFromPos(value + start - 1, FSelEndX, FSelEndY);
    FUpdateSelBegY = FSelBegY;
    FUpdateSelEndY = FSelEndY;
    MoveCaret(FSelEndX, FSelEndY);
    Repaint();
}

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
    FUpdateSelBegY = std::min(FUpdateSelBegY, FSelBegY);
    FUpdateSelEndY = std::max(FUpdateSelEndY, FSelEndY);
}

void TCustomMemoExEditor::Unselect()
{
    if (!FSelected)
        return;
    SetSelected(false);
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

void TCustomMemoExEditor::CopyToClipboard()
{
    const QString t = GetSelText();
    if (!t.isEmpty())
        SetClipboardText(t);
}

void TCustomMemoExEditor::CutToClipboard()
{
    if (FReadOnly)
        return;
    CopyToClipboard();
    ClearSelection();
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
        if (b.Y < FTopRow || b.Y > FLastVisibleRow)
            top = b.Y - FVisibleRowCount / 2;
        if (b.X < FLeftCol || b.X > FLastVisibleCol)
            left = b.X - FVisibleColCount / 2;
        SetLeftTop(left, top);
        SetCaret(b.X, b.Y);
    }
    Repaint();
}

// ---------------------------------------------------------------- macros and keys

void TCustomMemoExEditor::StartRecording()
{
    FMacro.clear();
    FRecording = true;
    NotifyStatus();
}

QString TCustomMemoExEditor::StopRecording()
{
    FRecording = false;
    NotifyStatus();
    return FMacro;
}

void TCustomMemoExEditor::PlayMacro(const QString& macro)
{
    // A macro never plays from inside a played one: a recording that holds the play command
    // would otherwise start itself again without end.
    if (FPlayingMacro > 0)
        return;
    ++FPlayingMacro;
    BeginUpdate();
    BeginCompound();
    try {
        for (int i = 0; i + 1 < macro.size(); i += 2)
            Command(quint16(((macro.at(i + 1).unicode() & 0xFF) << 8) | (macro.at(i).unicode() & 0xFF)));
    } catch (...) {
        EndCompound();
        EndUpdate();
        --FPlayingMacro;
        throw;
    }
    EndCompound();
    EndUpdate();
    --FPlayingMacro;
}

void TCustomMemoExEditor::PostCommand(quint16 command)
{
    fPosted.push_back(command);
}

void TCustomMemoExEditor::RunPostedCommands()
{
    while (!fPosted.empty()) {
        const quint16 c = fPosted.front();
        fPosted.pop_front();
        Command(c);
    }
}

bool TCustomMemoExEditor::ProcessKey(int key, quint16 shift)
{
    if (!FCompletion.Visible())
        FCompletion.StopTimer();
    else if (FCompletion.KeyDown(key))
        return true;
    quint16 cmd;
    if (WaitSecondKey) {
        cmd = FKeyboard.Command2(Key1, Shift1, key, shift);
        WaitSecondKey = false;
        IgnoreKeyPress = true;
    } else {
        Key1 = key;
        Shift1 = shift;
        cmd = FKeyboard.Command(key, shift);
        if (cmd == 65535)
            IgnoreKeyPress = WaitSecondKey = true;
        else
            IgnoreKeyPress = cmd != 0;
    }
    if (cmd != 0 && cmd != 65535) {
        Command(cmd);
        if (cmd == mcBackspace)
            FCompletion.CharTyped(QChar(8));
    }
    return IgnoreKeyPress;
}

void TCustomMemoExEditor::ProcessChar(QChar c)
{
    if (IgnoreKeyPress) {
        IgnoreKeyPress = false;
        return;
    }
    if (!FReadOnly)
        Command(c.unicode());
}

// ---------------------------------------------------------------- commands

void TCustomMemoExEditor::Command(quint16 command)
{
    int x = FCaretX, y = FCaretY;
    bool caretUndo = true;
    if (FRecording && command != mcRecordMacro && command != mcBeginCompound && FCompound == 0 &&
        FCommandDepth == 0) {
        FMacro += QChar(command & 0xFF);
        FMacro += QChar(command >> 8);
    }
    ++FCommandDepth;
    try {
        runCommand(command, x, y, caretUndo);
        if (caretUndo)
            SetCaret(x, y);
        else
            MoveCaret(x, y);
    } catch (const EComplete&) {
    } catch (...) {
        --FCommandDepth;
        throw;
    }
    --FCommandDepth;
    if (FCommandDepth == 0)
        RunPostedCommands();
}

int TCustomMemoExEditor::lineStart(int x, int y) const
{
    if (FSimpleBeginLine || FLines.GetParaLineCount() == 0)
        return 0;
    const int n = leadingBlanks(FLines.GetParaString(y));
    return x == n ? 0 : n;
}

void TCustomMemoExEditor::runCommand(quint16 cmd, int& x, int& y, bool& caretUndo)
{
    const int rows = FLines.GetParaLineCount();
    auto anchor = [&](int ax, int ay) {
        if (!FSelected)
            ExtendSelection(ax, ay);
    };
    auto reread = [&] {
        x = FCaretX;
        y = FCaretY;
        caretUndo = false;
    };
    const bool editing = (cmd < 256 || cmd == 8364 || (cmd >= mcNewLine && cmd <= mcDeleteWordRight && cmd != mcToggleInsertMode && cmd != mcCopy) ||
                          (cmd >= mcUpperCase && cmd <= mcRedo) || cmd == mcCompleteIdentifier ||
                          cmd == mcCompleteTemplate || (cmd >= mcInsertBlock && cmd <= 471) || cmd == mcDeleteWordLeft);
    if (editing && FReadOnly)
        return;
    if (cmd <= 255 || cmd == 8364) {
        typeChar(QChar(cmd), x, y);
        throw EComplete();
    }
    switch (cmd) {
    case mcCaretLeft:
    case mcSelectLeft:
    case mcCaretRight:
    case mcSelectRight: {
        const bool sel = cmd == mcSelectLeft || cmd == mcSelectRight;
        const bool left = cmd == mcCaretLeft || cmd == mcSelectLeft;
        if (sel)
            anchor(x, y);
        x += left ? -1 : 1;
        if (!FCursorBeyondEOL) {
            if (y >= 0 && y < rows) {
                if (left && x < 0 && y - 1 >= 0) {
                    --y;
                    x = rowLength(y);
                } else if (!left && x > rowLength(y) && y + 1 < rows) {
                    ++y;
                    x = 0;
                } else if (x > rowLength(y))
                    x = rowLength(y);
            } else
                x = 0;
        }
        if (sel) {
            ExtendSelection(x, y);
            caretUndo = false;
        } else
            Unselect();
        break;
    }
    case mcCaretUp:
    case mcSelectUp:
        if (y > 0) {
            if (cmd == mcSelectUp)
                anchor(x, y);
            --y;
            if (!FCursorBeyondEOL)
                x = std::min(x, rowLength(y));
            if (cmd == mcSelectUp) {
                ExtendSelection(x, y);
                caretUndo = false;
            } else
                Unselect();
        }
        break;
    case mcCaretDown:
    case mcSelectDown:
        if (y < FRows - 1 || (cmd == mcCaretDown && FCursorBeyondEOF)) {
            if (cmd == mcSelectDown)
                anchor(x, y);
            ++y;
            if (!FCursorBeyondEOL)
                x = std::min(x, rowLength(y));
            if (cmd == mcSelectDown) {
                ExtendSelection(x, y);
                caretUndo = false;
            } else
                Unselect();
        }
        break;
    case mcWordLeft:
    case mcSelectWordLeft:
    case mcWordRight:
    case mcSelectWordRight: {
        // A selecting move that only steps to another row leaves the selection alone: it is
        // then a plain caret move, taken back like one.
        const bool sel = FSelected;
        const int begX = FSelBegX, begY = FSelBegY, endX = FSelEndX, endY = FSelEndY;
        if (cmd == mcWordLeft || cmd == mcSelectWordLeft)
            wordLeft(cmd, x, y);
        else
            wordRight(cmd, x, y);
        if ((cmd == mcSelectWordLeft || cmd == mcSelectWordRight) &&
            (sel != FSelected || begX != FSelBegX || begY != FSelBegY || endX != FSelEndX || endY != FSelEndY))
            caretUndo = false;
        break;
    }
    case mcSelectWord:
        if (!FSelected && y >= 0 && y < rows) {
            int s, e;
            const QString w = GetWordOnPosEx(FLines.GetParaString(y) + u' ', x + 1, s, e);
            if (!w.isEmpty() && s < e) {
                ExtendSelection(s - 1, y);
                ExtendSelection(e - 1, y);
                x = e - 1;
                caretUndo = false;
            }
        }
        break;
    case mcWindowTop:
    case mcWindowBottom:
        y = cmd == mcWindowTop ? FTopRow : FTopRow + FVisibleRowCount - 1;
        if (!FCursorBeyondEOL)
            x = std::min(x, rowLength(y));
        Unselect();
        break;
    case mcPageUp:
    case mcPageDown:
    case mcSelectPageUp:
    case mcSelectPageDown:
        pageMove(cmd, x, y);
        if (cmd == mcSelectPageUp || cmd == mcSelectPageDown)
            caretUndo = false;
        break;
    case mcLineStart:
    case mcLineEnd:
    case mcTextStart:
    case mcTextEnd:
    case mcSelectLineStart:
    case mcSelectLineEnd:
    case mcSelectTextStart:
    case mcSelectTextEnd: {
        const bool sel = cmd >= mcSelectLineStart;
        const quint16 base = sel ? quint16(cmd - 4) : cmd;
        if (sel)
            anchor(FCaretX, y);
        if (base == mcLineStart)
            x = lineStart(x, y);
        else if (base == mcLineEnd)
            x = rows == 0 ? 0 : rowLength(y);
        else if (base == mcTextStart) {
            x = 0;
            y = 0;
            SetLeftTop(0, 0);
        } else if (rows > 0) {
            y = rows - 1;
            x = rowLength(y);
            SetLeftTop(x - FVisibleColCount, y - FVisibleRowCount + 1);
        }
        if (sel) {
            ExtendSelection(x, y);
            caretUndo = false;
        } else
            Unselect();
        break;
    }
    case mcSelectAll:
        Command(mcBeginCompound);
        Command(mcBeginUpdate);
        Command(mcTextStart);
        Command(mcSelectTextEnd);
        Command(mcEndUpdate);
        Command(mcEndCompound);
        NotifySelection();
        throw EComplete();
    case mcScrollLineUp:
    case mcScrollLineDown:
    case mcScrollPageUp:
    case mcScrollPageDown:
        scrollView(cmd, y);
        break;
    case mcNewLine:
        newLine(x, y);
        caretUndo = false;
        break;
    case mcBackspace:
        backspace(x, y);
        caretUndo = false;
        break;
    case mcDelete:
        deleteChar(x, y);
        caretUndo = false;
        break;
    case mcToggleInsertMode:
        FInsertMode = !FInsertMode;
        if (FUpdateLock == 0)
            RepaintRows(FCaretY, FCaretY);
        NotifyStatus();
        break;
    case mcTab:
    case mcBackTab:
        tab(cmd, x, y);
        break;
    case mcIndentBlock:
    case mcUnindentBlock:
        blockIndent(cmd, x, y);
        caretUndo = false;
        break;
    case mcDeleteSelection:
        if (FSelected) {
            ClearSelection();
            reread();
        }
        break;
    case mcCopy:
        CopyToClipboard();
        break;
    case mcCut:
        CutToClipboard();
        reread();
        break;
    case mcPaste:
        PasteFromClipboard();
        reread();
        break;
    case mcDeleteLine:
        if (y >= 0 && y < rows) {
            int para, r;
            FLines.LineToPara(y, para, r);
            const bool last = !FWordWrap || (para >= 0 && r == FLines.GetParagraph(para).FCount - 1);
            Command(mcBeginCompound);
            Command(mcBeginUpdate);
            Command(mcLineStart);
            Command(mcSelectLineEnd);
            Command(mcDeleteSelection);
            if (last)
                Command(mcDelete);
            Command(mcEndUpdate);
            Command(mcEndCompound);
            throw EComplete();
        }
        break;
    case mcDeleteWordRight:
        if (rowLength(y) == 0) {
            Command(mcDelete);
            reread();
            break;
        }
        Command(mcBeginCompound);
        Command(mcBeginUpdate);
        Command(mcSelectWordRight);
        Command(mcDeleteSelection);
        Command(mcEndUpdate);
        Command(mcEndCompound);
        throw EComplete();
    case mcDeleteWordLeft:
        if (rowLength(y) == 0)
            Command(mcBackspace);
        else {
            Command(mcBeginCompound);
            Command(mcBeginUpdate);
            Command(mcSelectWordLeft);
            Command(mcDeleteSelection);
            Command(mcEndUpdate);
            Command(mcEndCompound);
        }
        throw EComplete();
    case mcUpperCase:
    case mcLowerCase:
    case mcToggleCase:
        if (FSelected) {
            SetSelText(ChangeCase(GetSelText(), cmd - mcUpperCase));
            reread();
        }
        break;
    case mcUndo:
        FUndoBuffer.Undo();
        throw EComplete();
    case mcRedo:
        FUndoBuffer.Redo();
        throw EComplete();
    case mcBeginCompound:
        BeginCompound();
        break;
    case mcEndCompound:
        EndCompound();
        break;
    case mcBeginUpdate:
        BeginUpdate();
        break;
    case mcEndUpdate:
        EndUpdate();
        break;
    case mcCompleteIdentifier:
    case mcCompleteTemplate:
        if (FCompletion.Enabled)
            FCompletion.DoCompletion(cmd == mcCompleteIdentifier ? TCompletionList::cmIdentifiers
                                                                 : TCompletionList::cmTemplates);
        throw EComplete();
    case mcRecordMacro:
        if (FRecording) {
            FRecording = false;
            FDefMacro = FMacro;
        } else {
            FMacro.clear();
            FRecording = true;
        }
        NotifyStatus();
        break;
    case mcPlayMacro:
        PlayMacro(FDefMacro);
        throw EComplete();
    case mcSaveBlock:
        if (FSelected && OnSaveBlock)
            OnSaveBlock(GetSelText());
        break;
    case mcInsertBlock:
        if (OnInsertBlock) {
            QString t;
            if (OnInsertBlock(t))
                InsertTextAtCurrentPos(t);
        }
        throw EComplete();
    default:
        if (cmd >= mcSetBookmark0 && cmd < mcSetBookmark0 + 10) {
            DoBookmark(cmd - mcSetBookmark0, true);
        } else if (cmd >= mcGotoBookmark0 && cmd < mcGotoBookmark0 + 10) {
            DoBookmark(cmd - mcGotoBookmark0, false);
            x = FCaretX;
            y = FCaretY;
        } else if (cmd >= mcInsertMacro0 && cmd < mcInsertMacro0 + 36) {
            if (OnInsertMacro) {
                const QString t = OnInsertMacro(cmd - mcInsertMacro0);
                if (!t.isEmpty())
                    InsertTextAtCurrentPos(t);
                throw EComplete();
            }
        } else if (cmd >= mcBlockOperation0 && cmd < mcBlockOperation0 + 26) {
            if (OnBlockOperation && FSelected) {
                SetSelText(OnBlockOperation(cmd - mcBlockOperation0, GetSelText()));
                reread();
            }
        }
        break;
    }
}

void TCustomMemoExEditor::wordLeft(quint16 cmd, int& x, int& y)
{
    if (FLines.GetParaLineCount() == 0)
        return;
    x = std::min(x, rowLength(y));
    if (x == 0) {
        if (y > 0) {
            --y;
            x = rowLength(y);
        }
        return;
    }
    if (cmd == mcSelectWordLeft)
        anchorAt(FCaretX, FCaretY);
    const QString s = FLines.GetParaString(y);
    int i = x - 1;
    bool word = false;
    while (i >= 0 && EsSeparadorMemo(s.at(i)))
        --i;
    while (i >= 0 && !EsSeparadorMemo(s.at(i))) {
        --i;
        word = true;
    }
    if (i >= 0)
        x = i + 1;
    else if (x == FCaretX || !word)
        x = 0;
    // Only separators before the caret: straight on to the end of the previous row. Done here
    // rather than by running the command again from column 0, so that the caret's undo record
    // keeps the position the command started from.
    if (!word && x == 0 && y > 0) {
        --y;
        x = rowLength(y);
        return;
    }
    if (cmd == mcSelectWordLeft)
        ExtendSelection(x, y);
    else
        Unselect();
}

void TCustomMemoExEditor::wordRight(quint16 cmd, int& x, int& y)
{
    const int rows = FLines.GetParaLineCount();
    if (rows == 0)
        return;
    if (x >= rowLength(y)) {
        if (y >= rows - 1)
            return;
        ++y;
        x = 0;
        const QString s = FLines.GetParaString(y);
        if (!s.isEmpty() && s.at(0) == u' ') {
            // On to the first word of the row, past its leading blanks.
            int i = 0;
            while (i < s.size() && EsSeparadorMemo(s.at(i)))
                ++i;
            x = i;
            if (cmd == mcSelectWordRight) {
                anchorAt(0, y);
                ExtendSelection(x, y);
            } else
                Unselect();
        }
        return;
    }
    if (cmd == mcSelectWordRight)
        anchorAt(FCaretX, FCaretY);
    const QString s = FLines.GetParaString(y);
    int i = x;
    while (i < s.size() && !EsSeparadorMemo(s.at(i)))
        ++i;
    while (i < s.size() && EsSeparadorMemo(s.at(i)))
        ++i;
    x = i;
    if (cmd == mcSelectWordRight)
        ExtendSelection(x, y);
    else
        Unselect();
}

void TCustomMemoExEditor::pageMove(quint16 cmd, int& x, int& y)
{
    const int d = (cmd == mcPageUp || cmd == mcSelectPageUp) ? -1 : 1;
    const bool sel = cmd == mcSelectPageUp || cmd == mcSelectPageDown;
    const int rows = FLines.GetParaLineCount();
    if (sel) {
        BeginUpdate();
        ExtendSelection(x, y);
    }
    y += d * FVisibleRowCount;
    if (!(FCursorBeyondEOF && cmd != mcSelectPageDown))
        y = std::min(y, rows - 1);
    y = std::max(y, 0);
    // The view follows by one page, so the caret keeps its place on the screen.
    const int maxTop = std::max(0, rows - FVisibleRowCount);
    SetLeftTop(FLeftCol, std::clamp(FTopRow + d * std::max(1, FVisibleRowCount - 1), 0, maxTop));
    if (!FCursorBeyondEOL)
        x = std::min(x, rowLength(y));
    if (sel) {
        ExtendSelection(x, y);
        EndUpdate();
    } else
        Unselect();
}

void TCustomMemoExEditor::scrollView(quint16 cmd, int& y)
{
    const int rows = FLines.GetParaLineCount();
    const int large = std::max(1, FVisibleRowCount - 1);
    int delta = cmd == mcScrollLineUp ? -1 : cmd == mcScrollLineDown ? 1 : cmd == mcScrollPageUp ? -large : large;
    if (cmd == mcScrollLineDown && FCaretY == rows - 1 && FCaretY == FTopRow)
        delta = 0;
    const int maxTop = std::max(0, rows - FVisibleRowCount);
    SetLeftTop(FLeftCol, std::clamp(FTopRow + delta, 0, maxTop));
    if (y < FTopRow)
        y = FTopRow;
    else if (y > FLastVisibleRow)
        y = FLastVisibleRow;
}

void TCustomMemoExEditor::typeChar(QChar c, int& x, int& y)
{
    ExtendToCaret();
    x = FCaretX;
    y = FCaretY;
    if (c.unicode() < 32)
        return;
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
        BeginCompound();
        undoPush(caretRecord(TUndoKind::Caret, FCaretX, FCaretY));
        int x2, y2;
        FLines.ParaToCaret(FParaY, s, x2, y2);
        // ParaToCaret keeps a position at a row's end on that row; the offset is the same.
        QString removed = w;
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
    if (EsCaracterIdentificador(c))
        FCompletion.CharTyped(c);
}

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
        if (hit && (si == 0 || EsDelimitadorAutoCanvi(t.at(si - 1)))) {
            s = si;
            w = cand;
            if (withC)
                r = *hit;
            else {
                const auto cc = look(QString(c));
                r = *hit + (cc ? *cc : QString(c));
            }
            return true;
        }
    }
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
            x = FSmartIndent ? smartIndent() : FAutoIndentSize;
            const int b = leadingBlanks(tail);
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
        undoPush(textRecord(TUndoKind::Backspace, x, y, d));
        if (FLines.GetParagraph(FParaY).FCount != rowsBefore)
            RecalcLayout();
        Repaint();
        NotifyChange();
        return;
    }
    if (y == 0)
        return;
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
        FLines.ParaToCaret(FParaY - 1, int(p.size()), x, y);
        --FUpdateLock;
    }
    RecalcLayout();
    Repaint();
    NotifyChange();
}

void TCustomMemoExEditor::deleteChar(int& x, int& y)
{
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
            for (; j <= s.size() && j < int(marks.size()); ++j)
                if (s.at(j - 1) == u' ') {
                    marks[size_t(j)] = true;
                    if (j >= x)
                        beyond = true;
                }
            if (beyond || j >= Max_X / 4)
                break;
        }
        for (int c = x + 1; c + 1 < int(marks.size()); ++c)
            if (marks[size_t(c)] && !marks[size_t(c + 1)])
                return c;
    }
    if (FTabSize <= 0)
        return x;
    if (FTabSize > x)
        return FTabSize;
    if (x % FTabSize == 0)
        return x + FTabSize;
    return (x / FTabSize + 1) * FTabSize;
}

void TCustomMemoExEditor::tab(quint16 cmd, int& x, int& y)
{
    if (FSelected) {
        PostCommand(cmd == mcTab ? mcIndentBlock : mcUnindentBlock);
        throw EComplete();
    }
    ExtendToCaret();
    y = FCaretY;
    x = tabStop(FCaretX, FCaretY, cmd == mcTab);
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
    if (ex == 0 && e > b) {
        --e;
        ex = int(FLines.Strings(e).size());
    }
    BeginCompound();
    undoPush(selectRecord(TUndoKind::Select));
    const bool indent = cmd == mcIndentBlock;
    if (indent) {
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
            FUndoBuffer.Delete();
            FUndoBuffer.Delete();
            if (FCompound > 0)
                --FCompound;
        }
    }
    if (touched) {
        FLines.ParaToCaret(b, std::max(0, bx + delta.front()), FSelBegX, FSelBegY);
        FLines.ParaToCaret(e, std::max(0, ex + delta.back()), FSelEndX, FSelEndY);
        FSelStartX = FSelBegX;
        FSelStartY = FSelBegY;
        if (cp >= b && cp <= e)
            cx = std::max(0, cx + delta[size_t(cp - b)]);
        FLines.ParaToCaret(cp, cx, x, y);
        RecalcLayout();
        Repaint();
        NotifyChange();
    }
    FSelected = true;
}

void TCustomMemoExEditor::anchorAt(int x, int y)
{
    if (!FSelected)
        ExtendSelection(x, y);
}

void TCustomMemoExEditor::CompletionListKey(int key)
{
    const int n = int(FCompletion.Items().size());
    int i = FCompletion.ItemIndex();
    if (key == Qt::Key_Up)
        i = std::max(0, i - 1);
    else if (key == Qt::Key_Down)
        i = std::min(n - 1, i + 1);
    else if (key == Qt::Key_PageUp)
        i = std::max(0, i - FCompletion.DropDownCount);
    else if (key == Qt::Key_PageDown)
        i = std::min(n - 1, i + FCompletion.DropDownCount);
    FCompletion.SetItemIndex(i);
    ShowCompletionList();
}
