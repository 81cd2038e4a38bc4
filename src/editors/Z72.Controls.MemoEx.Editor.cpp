/*
 * Turns keys, typed characters, posted commands and macros into numbered commands and carries them
 * out on the wrapped text in FLines. Keys go through ProcessKey and ExecuteKey, characters through
 * ProcessChar, and both end in Command, which lets runCommand work on copies of the caret and then
 * places the caret. Positions exist in two forms, wrapped row and column or offset in the whole
 * text, and PosFromCaret and CaretFromPos convert between them. FUpdateLock holds back repainting
 * while work is nested, and FCompound counts the open brackets around undo records that belong
 * together.
 */
#include "Z72.Controls.MemoEx.Editor.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <Qt>
#include <algorithm>
#include <optional>
#include "Z72.Controls.MemoEx.Editor.Intern.h"

using namespace MemoExIntern;

bool EsSeparadorMemo(QChar c) { return separadorBaix(c.unicode() & 0xFF); }

// Codes above 255 are compared whole and never count as delimiters here.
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
    // The lock is lowered by hand below rather than through EndUpdate, because NotifyTextReplaced
    // does the layout and the repaint once the lines are in and the undo records are gone.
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

QString TCustomMemoExEditor::GetText() const
{
    // The joined text is rebuilt only when the version differs, so repeated calls are cheap. This
    // relies on FLines changing its version whenever its text changes.
    if (fTextCacheVersion != FLines.Version()) {
        fTextCache = FLines.Text();
        fTextCacheVersion = FLines.Version();
    }
    return fTextCache;
}

QString TCustomMemoExEditor::GetWordOnCaret() const
{
    if (FCaretY < 0 || FCaretY >= FLines.GetParaLineCount())
        return QString();
    // Looked up in the whole paragraph, so that a word cut by the wrap is found whole.
    int paraX = 0, paraY = 0;
    FLines.CaretToPara(ClampColumn(FCaretX, FCaretY), FCaretY, paraX, paraY);
    const QString s = FLines.Strings(paraY);
    const auto deParaula = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    // The search goes both ways from the caret, so a caret right behind a word still finds it: in
    // "foo_bar+1" column 7 gives "foo_bar".
    int b = std::clamp(paraX, 0, int(s.size()));
    int e = b;
    while (b > 0 && deParaula(s.at(b - 1)))
        --b;
    while (e < s.size() && deParaula(s.at(e)))
        ++e;
    return s.mid(b, e - b);
}

bool TCustomMemoExEditor::LoadFromFile(const QString& path)
{
    QFile f{path};
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    // A byte order mark chooses the encoding, with UTF-8 as the fallback. Bytes that do not decode
    // are read again as Latin-1, which maps each byte to a character and so cannot fail.
    QStringDecoder decoder{QStringConverter::encodingForData(data).value_or(QStringConverter::Utf8)};
    QString text = decoder.decode(data);
    if (decoder.hasError())
        text = QString::fromLatin1(data);
    FLines.SetTextStr(text);
    FModified = false;
    NotifyStatus();
    if (OnLoad)
        OnLoad(path);
    return true;
}

bool TCustomMemoExEditor::SaveToFile(const QString& path)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // write leaves the old file as it was. The text goes out as UTF-8 without a byte order mark,
    // whatever encoding it was loaded from.
    QSaveFile f{path};
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray data = GetText().toUtf8();
    if (f.write(data) != data.size() || !f.commit())
        return false;
    FModified = false;
    NotifyStatus();
    if (OnSave)
        OnSave(path);
    return true;
}

void TCustomMemoExEditor::SetWordWrap(bool v)
{
    if (v == FWordWrap)
        return;
    FWordWrap = v;
    FLines.WrapAll();
    // Undo records keep carets and selections by wrapped row, and those numbers mean other places
    // after a rewrap.
    ClearUndo();
}

void TCustomMemoExEditor::SetRightMargin(int v)
{
    // Checked before the assignment, so a rejected value leaves the margin unchanged.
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
    // An unmatched call is ignored, which keeps the counter from going below zero. Only the
    // outermost call recomputes the layout, and it does so before the repaint.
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
    // A tab becomes FTabSize blanks wherever it stands and is not filled up to a tab stop: with a
    // size of 4, a tab between a and b always gives four blanks.
    return r.replace(QStringLiteral("\t"), spaces(FTabSize));
}

void TCustomMemoExEditor::CheckLineWidth(const QString& text)
{
    if (text.size() > Max_X)
        Max_X = int(text.size()) + 1;
}

// A handler replaces the built-in conversions completely. Otherwise 0 gives upper case, 1 gives
// lower case and other values swap the case, so that "aB1" becomes "Ab1".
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
    // The end points still refer to the text before, so the selection is dropped before the layout
    // is taken anew.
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

// Derives the view's bounds from the scroll position and the text. The last visible values are
// inclusive: top row 10 with 20 visible rows gives 29. FRows is at least 1, so an empty text still
// has a row for the caret.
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
    // Negative values are accepted and become 0; mcTextEnd counts on that when the text is smaller
    // than the view.
    FLeftCol = std::max(0, leftCol);
    FTopRow = std::max(0, topRow);
    RecalcLayout();
    if (FUpdateLock == 0)
        Repaint();
    NotifyScroll();
}

void TCustomMemoExEditor::NotifyScroll()
{
    // Compared with the last position reported, so SetLeftTop and MoveCaret can both call this and
    // one scroll is still reported once.
    if (FTopRow == fScrollTop && FLeftCol == fScrollLeft)
        return;
    fScrollTop = FTopRow;
    fScrollLeft = FLeftCol;
    if (OnScroll)
        OnScroll();
}

void TCustomMemoExEditor::MakeRowVisible(int row)
{
    // A hidden row is brought to the middle of the view: row 50 with 20 visible rows gives top row
    // 40. A visible row leaves the view alone.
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
    // Limits the painting to the visible part of the paragraph and one row on either side:
    // paragraph rows 5 to 9 with top row 7 and last visible row 26 are painted from 6 to 9. The
    // returned row is worked out the same way under an update lock, when nothing is painted.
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

// Places the caret without an undo record; SetCaret is the form that adds one. The position is
// limited first, then the view follows, and only then is it decided how much to repaint.
void TCustomMemoExEditor::MoveCaret(int x, int y)
{
    if (x == FCaretX && y == FCaretY)
        return;
    const int topAbans = FTopRow, leftAbans = FLeftCol;
    const int rows = FLines.GetParaLineCount();
    // With no rows the upper limit is -1, so the lower limit of 0 has to be applied after it.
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
    // FTopRow and FLeftCol were set directly above and not through SetLeftTop, so the last visible
    // values must be brought up to date here.
    FLastVisibleCol = FLeftCol + FVisibleColCount - 1;
    FLastVisibleRow = FTopRow + FVisibleRowCount - 1;
    // Tested after the limits, because a request past the edge can end up where the caret already
    // was.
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
    NotifyScroll();
    if (changed)
        NotifyStatus();
}

void TCustomMemoExEditor::SetCaret(int x, int y)
{
    if (x == FCaretX && y == FCaretY)
        return;
    // Holds the position being left, so it has to be pushed before the move.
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

// Gives the offset from 0 in the whole text: the paragraph's offset, the paragraph's rows above
// this one, and the column. A paragraph at offset 10 wrapped into rows of 8 and 5 characters puts
// column 3 of its second row at 10 + 8 + 3 = 21. A row past the last gives the offset behind the
// last paragraph, a negative row gives -1.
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

// Reverse of PosFromCaret, walking the rows and adding up their lengths. With the paragraphs "ab"
// and "cd", offset 5 passes two characters and the break of two, which leaves column 1 of row 1.
// Without paragraphs both results are -1, which MoveCaret raises to 0.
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
            // The comparison includes the row's end, so an offset on a wrap goes to the end of the
            // upper row, not to the start of the lower one: after a first row of 8 characters,
            // offset 8 gives column 8 of that row.
            if (off + len >= pos) {
                y = p.FPreCount + r;
                x = pos - off;
                return;
            }
            off += len;
        }
        // A paragraph break counts as two characters, CR and LF, while a wrap between rows adds
        // none.
        off += 2;
    }
    // An offset past the text ends up behind the last character of the last row.
    y = FLines.GetParaLineCount() - 1;
    x = int(FLines.GetParaString(y).size());
}

// A row outside the text has no length to clamp to and gets its column back unchanged.
int TCustomMemoExEditor::ClampColumn(int x, int row) const
{
    if (row < 0 || row >= FLines.GetParaLineCount())
        return x;
    return std::clamp(x, 0, int(FLines.GetParaString(row).size()));
}

// Rows outside the text count as empty, so the caret commands can ask for a row below the last
// one.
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

// Adds the text and its offset to a caret record, with the offset found through the paragraph. A
// caret outside the rows takes the offset behind the last paragraph. The record has to be built
// before the text changes, as InsertAtCaret and ClearSelection do.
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

// Takes the caret along with the end points. ExtendSelection pushes this record before it moves
// them, so that it describes the selection being left.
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
    // Raised before the opening record and, in EndCompound, lowered after the closing one, so both
    // are pushed while FCompound is above 0.
    ++FCompound;
    undoPush(caretRecord(TUndoKind::BeginCompound, 0, 0));
}

void TCustomMemoExEditor::EndCompound()
{
    undoPush(caretRecord(TUndoKind::EndCompound, 0, 0));
    if (FCompound > 0)
        --FCompound;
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
    // Remembered because the exit event is sent only for a recording that was running. FMacro
    // keeps its content, so the macro can still be returned.
    const bool recording = FRecording;
    FRecording = false;
    NotifyStatus();
    if (recording && OnMacroRecorderExit)
        OnMacroRecorderExit();
    return FMacro;
}

void TCustomMemoExEditor::PlayMacro(const QString& macro)
{
    // A macro never plays from inside a played one: a recording that holds the play command
    // would otherwise start itself again without end.
    if (FPlayingMacro > 0)
        return;
    ++FPlayingMacro;
    // The lock and the compound bracket the whole run, and the handler below closes both when a
    // command throws. While FCompound is above 0, Command also keeps the played commands out of a
    // running recording.
    BeginUpdate();
    BeginCompound();
    try {
        // Each command takes two characters, low byte first, as Command records them: 471 is
        // stored as 215 and 1 and read back as 1 * 256 + 215. A single character left at the end
        // is skipped.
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
        // Taken off the queue before it runs, because Command calls this method again when it ends
        // and would otherwise find the same entry. Commands posted meanwhile join the end and
        // still get their turn.
        fPosted.pop_front();
        Command(c);
    }
}

bool TCustomMemoExEditor::DoKeyDown(int& key, quint16& shift)
{
    if (!OnKeyDown)
        return true;
    // A key without a code (a character no key gives) cannot be swallowed by its code.
    const int original = key;
    OnKeyDown(key, shift);
    return key != 0 || original == 0;
}

bool TCustomMemoExEditor::ProcessKey(int key, quint16 shift)
{
    if (!DoKeyDown(key, shift)) {
        // The character that follows a swallowed key has to be dropped too; ProcessChar reads this
        // flag.
        IgnoreKeyPress = true;
        return true;
    }
    return ExecuteKey(key, shift);
}

bool TCustomMemoExEditor::ExecuteKey(int key, quint16 shift)
{
    // An open completion list sees the key first and can use it up, in which case no command is
    // looked up.
    if (!FCompletion.Visible())
        FCompletion.StopTimer();
    else if (FCompletion.KeyDown(key))
        return true;
    quint16 cmd;
    if (WaitSecondKey) {
        // The second stroke is looked up together with the first, kept in Key1 and Shift1. Waiting
        // ends here whether or not the pair has a command, and the stroke's character is dropped
        // either way.
        cmd = FKeyboard.Command2(Key1, Shift1, key, shift);
        WaitSecondKey = false;
        IgnoreKeyPress = true;
    } else {
        Key1 = key;
        Shift1 = shift;
        cmd = FKeyboard.Command(key, shift);
        // The value 65535 is not run: it marks the first stroke of a two-key command, which the
        // next key completes. A command of 0 means the key has none, and its character may go on
        // to ProcessChar.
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
    // The flag lasts for a single character: it drops the one belonging to a key that was already
    // used and is then reset.
    if (IgnoreKeyPress) {
        IgnoreKeyPress = false;
        return;
    }
    if (OnKeyPress) {
        OnKeyPress(c);
        if (c.isNull())
            return;
    }
    if (!FReadOnly)
        Command(c.unicode());
}

// ---------------------------------------------------------------- commands

void TCustomMemoExEditor::Command(quint16 command)
{
    // The command works on these copies, and the caret is placed from them afterwards. A command
    // that moves the caret itself must read x and y again or end with EComplete, or the old
    // position would be put back.
    int x = FCaretX, y = FCaretY;
    bool caretUndo = true;
    // Commands that another command runs are left out: mcSelectAll is recorded as one entry
    // without its six steps, which playing it back runs again.
    if (FRecording && command != mcRecordMacro && command != mcBeginCompound && FCompound == 0 &&
        FCommandDepth == 0) {
        FMacro += QChar(command & 0xFF);
        FMacro += QChar(command >> 8);
    }
    ++FCommandDepth;
    try {
        runCommand(command, x, y, caretUndo);
        // SetCaret adds an undo record for the caret. Commands that push records of their own
        // clear caretUndo, so that no second one is added.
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
    // Held back until the outermost command is done, so this call never starts one in the middle
    // of another.
    if (FCommandDepth == 0)
        RunPostedCommands();
}

// Switches between the first non-blank character and column 0: in a row with 4 leading blanks,
// column 7 goes to 4, column 4 to 0, and column 0 back to 4. FSimpleBeginLine turns this off and
// always gives 0.
int TCustomMemoExEditor::lineStart(int x, int y) const
{
    if (FSimpleBeginLine || FLines.GetParaLineCount() == 0)
        return 0;
    const int n = leadingBlanks(FLines.GetParaString(y));
    return x == n ? 0 : n;
}

// Carries out one command. x and y come in as the caret and go out as the position Command will
// give it, and caretUndo tells Command whether to record the old one. Throwing EComplete skips
// that last step.
void TCustomMemoExEditor::runCommand(quint16 cmd, int& x, int& y, bool& caretUndo)
{
    const int rows = FLines.GetParaLineCount();
    // Fixes the start of a selection before the caret moves; an existing selection keeps its
    // anchor.
    auto anchor = [&](int ax, int ay) {
        if (!FSelected)
            ExtendSelection(ax, ay);
    };
    // For commands whose helpers have already moved the caret and pushed their own records.
    auto reread = [&] {
        x = FCaretX;
        y = FCaretY;
        caretUndo = false;
    };
    const bool editing = (cmd < 256 || cmd == 8364 || (cmd >= mcNewLine && cmd <= mcDeleteWordRight && cmd != mcToggleInsertMode && cmd != mcCopy) ||
                          (cmd >= mcUpperCase && cmd <= mcRedo) || cmd == mcCompleteIdentifier ||
                          cmd == mcCompleteTemplate || (cmd >= mcInsertBlock && cmd <= 471) || cmd == mcDeleteWordLeft);
    // Returns with x and y untouched, so Command then leaves the caret where it is.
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
        // Rows are crossed only when the caret may not go beyond a row's end: from column 0 of row
        // 3, left goes to the end of row 2. With FCursorBeyondEOL, right just keeps counting
        // columns.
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
        // ExtendSelection has pushed a select record that includes the old caret, so a caret
        // record is not needed.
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
        // Kept so that the outcome can be compared afterwards: only a real change of the selection
        // means that it was dealt with there.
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
            // The added blank makes the place behind the last character a valid position, and x +
            // 1 turns the column into a 1-based one. In "foo bar" column 7 becomes position 8,
            // which finds "bar" with s 5 and e 8, so columns 4 to 7 are selected.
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
        // The selecting commands are expected to lie 4 above their plain forms in the same order,
        // so these constants have to be renumbered together.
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
        // ExtendSelection sends no event while FCompound is above 0, so the change is announced
        // here, after the compound is closed.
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
            // Only the last wrapped row of a paragraph is followed by a paragraph break. After an
            // inner row the extra mcDelete would reach into the rest of the same paragraph, so it
            // is left out there.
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
        // An empty row holds no word to select, so the single-character command runs instead.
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
            // The distance from mcUpperCase serves as the conversion number of ChangeCase, where 0
            // is upper case and 1 is lower case, so the order of these constants matters.
            SetSelText(ChangeCase(GetSelText(), cmd - mcUpperCase));
            reread();
        }
        break;
    case mcUndo:
        FUndoBuffer.Undo();
        // Keeps Command from putting the caret back to the position read before the undo.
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
        // Command leaves mcRecordMacro out of the recording, so the stop is not part of the macro.
        // FDefMacro, which mcPlayMacro plays, is filled here on stopping.
        if (FRecording) {
            FRecording = false;
            FDefMacro = FMacro;
            NotifyStatus();
            if (OnMacroRecorderExit)
                OnMacroRecorderExit();
        } else {
            FMacro.clear();
            FRecording = true;
            NotifyStatus();
        }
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
        // Ten commands in a row stand for the ten bookmarks; the difference, from 0 to 9, is the
        // index DoBookmark uses directly.
        if (cmd >= mcSetBookmark0 && cmd < mcSetBookmark0 + 10) {
            DoBookmark(cmd - mcSetBookmark0, true);
        } else if (cmd >= mcGotoBookmark0 && cmd < mcGotoBookmark0 + 10) {
            DoBookmark(cmd - mcGotoBookmark0, false);
            // DoBookmark moves the caret through SetCaret, which records it. Reading the caret
            // back makes the final SetCaret do nothing.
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

// Goes left over separators and then over the word before them: in "foo bar" followed by two
// blanks, column 9 passes the blanks and "bar" and stops at column 4. From column 0 it only steps
// to the end of the row above.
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
    // Comes after the plain row step has returned, so that step does not begin a selection.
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

// Goes right over the rest of the word and then over the separators behind it: in "foo bar" column
// 1 leads to 3 and then to 4, the start of "bar". At a row's end it moves to the next row, and on
// the last row it stays.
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
                // A new selection begins at column 0 of the row just entered, not at the old caret
                // on the row above.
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
        // The lock keeps the two ExtendSelection calls from repainting one by one; EndUpdate
        // repaints at the end.
        BeginUpdate();
        ExtendSelection(x, y);
    }
    y += d * FVisibleRowCount;
    // Even with FCursorBeyondEOF, selecting a page down ends at the last row. With no rows the
    // limit is -1, which the next line raises to 0.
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
    // A page scroll is one row shorter than the view, so a row of the old page stays visible, but
    // it is never less than one row.
    const int large = std::max(1, FVisibleRowCount - 1);
    int delta = cmd == mcScrollLineUp ? -1 : cmd == mcScrollLineDown ? 1 : cmd == mcScrollPageUp ? -large : large;
    if (cmd == mcScrollLineDown && FCaretY == rows - 1 && FCaretY == FTopRow)
        delta = 0;
    // The top row stops where the last page still fills the view: 100 rows with 20 visible give 80
    // at most.
    const int maxTop = std::max(0, rows - FVisibleRowCount);
    SetLeftTop(FLeftCol, std::clamp(FTopRow + delta, 0, maxTop));
    // The caret is pulled along to the nearest visible row and keeps its column. Command then
    // places it with a caret record like any plain move.
    if (y < FTopRow)
        y = FTopRow;
    else if (y > FLastVisibleRow)
        y = FLastVisibleRow;
}

// Member form of the anchor step in runCommand, for wordLeft and wordRight.
void TCustomMemoExEditor::anchorAt(int x, int y)
{
    if (!FSelected)
        ExtendSelection(x, y);
}

// Moves the marked entry and stops at the ends of the list instead of going round: with 10 items
// and a DropDownCount of 6, page down from entry 7 gives min(9, 13) = 9. Other keys keep the
// index, and the list is shown again in either case.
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
