#pragma once
#include "Z72.Controls.MemoEx.Keyboard.h"
#include "Z72.Controls.MemoEx.Text.h"
#include "Z72.Controls.MemoEx.Undo.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

// A bookmark of the memo: a caret position that is valid or not.
struct TMemeExBookmark {
    int X = 0;
    int Y = 0;
    bool Valid = false;
};

enum class TCompletionList { cmIdentifiers, cmTemplates };

// How the completion list sizes its items: all of the settings' height, or each of the height
// its owner gives (OnMeasureItem). The control's draw event draws them in either style.
enum TListBoxStyle { lbStandard, lbOwnerDraw };

struct TAutoChangeWord {
    QString OldWord;
    QString NewWord;
};

// Word separators of the command layer (low 8 bits tested) and of the word lookup (codes above
// 255 never separate), the auto-change delimiters and the identifier characters.
bool EsSeparadorMemo(QChar c);
bool EsDelimitadorParaula(QChar c);
bool EsDelimitadorAutoCanvi(QChar c);
bool EsCaracterIdentificador(QChar c);

// Field n of an item text split at the separator (completion items, auto-change lines).
QString CampCompletion(const QString& s, int n, const QString& separator);

class TCustomMemoExEditor;

// The memo's completion: identifier and template lists offered next to the caret, and the
// auto-change list consulted while typing. The list window itself belongs to the control.
class TCompletion {
public:
    explicit TCompletion(TCustomMemoExEditor* memo) : FMemoEx(memo) {}

    QStringList Identifiers() const { return FIdentifiers; }
    void SetIdentifiers(const QStringList& l) { FIdentifiers = l; }
    QStringList Templates() const { return FTemplates; }
    void SetTemplates(const QStringList& l) { FTemplates = l; }
    QStringList AutoChange() const { return FAutoChange; }
    void SetAutoChange(const QStringList& l);
    const std::vector<TAutoChangeWord>& AutoChangeList() const { return FAutoChangeList; }

    bool Enabled = false;
    int Interval = 800;
    int DropDownCount = 6;
    int DropDownWidth = 300;
    int ItemHeight = 13;
    QChar CaretChar = u'|';
    QString CRLF = QStringLiteral("/n");
    QString Separator = QStringLiteral("=");
    TListBoxStyle ListBoxStyle = lbStandard;
    // Asked for an item's height (it starts as ItemHeight) while the list is owner-drawn.
    std::function<void(int index, int& height)> OnMeasureItem;
    // The height of an item of the list: ItemHeight, or what OnMeasureItem makes of it when
    // the list is owner-drawn (never less than one pixel).
    int ItemHeightOf(int index) const;

    TCompletionList Mode() const { return FMode; }
    const QStringList& Items() const { return FItems; }
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int i) { FItemIndex = i; }
    bool Visible() const { return FVisible; }

    void DropDown(TCompletionList mode, bool showAlways);
    void DoCompletion(TCompletionList mode);
    void CloseUp(bool apply);
    void SelectItem();
    // Told of a typed character (code 8 for a backspace).
    void CharTyped(QChar c);
    // Told of a key while the list shows; true when the list took it.
    bool KeyDown(int key);
    // The pop-up delay has passed.
    void TimerFired();
    bool TimerRunning() const { return FTimerRunning; }
    void StopTimer() { FTimerRunning = false; }
    // The word before the caret, as the matching sees it.
    QString GetWordOnPos() const;

private:
    void fillItems();
    // Chooses the item for the word at the caret; true when the match is exact.
    bool chooseItem(int& index) const;
    bool callEvent();
    void replaceWord(const QString& text);

    TCustomMemoExEditor* FMemoEx;
    QStringList FIdentifiers, FTemplates, FAutoChange, FItems;
    std::vector<TAutoChangeWord> FAutoChangeList;
    int FItemIndex = -1;
    TCompletionList FMode = TCompletionList::cmIdentifiers;
    bool FVisible = false;
    bool FTimerRunning = false;
};

// The memo editor without its window: text store, caret, selection, bookmarks, undo, commands,
// macros and completion. The control (a widget) derives from it, supplies the view (visible
// rows and columns, painting, clipboard, the completion list window) through the virtual hooks
// and turns keys and mouse events into these operations.
class TCustomMemoExEditor {
public:
    TCustomMemoExEditor();
    virtual ~TCustomMemoExEditor();
    TCustomMemoExEditor(const TCustomMemoExEditor&) = delete;
    TCustomMemoExEditor& operator=(const TCustomMemoExEditor&) = delete;

    // Text access.
    QString PlainText() const;
    void SetPlainText(const QString& value);
    TMemoExStrings& LinesEx() { return FLines; }
    const TMemoExStrings& LinesEx() const { return FLines; }
    void SetLines(const QStringList& lines);
    void Clear();
    int GetTextLen() const { return int(PlainText().size()); }
    bool Modified() const { return FModified; }
    void SetModified(bool v) { FModified = v; }
    // The whole text (every paragraph followed by CR LF), kept until the text changes again.
    QString GetText() const;
    // The word at the caret (letters, digits and underscores), or an empty text.
    QString GetWordOnCaret() const;
    // The text from a file (UTF-8, or Latin-1 when it is not valid UTF-8) or into one (UTF-8,
    // CR LF after every line, written whole or not at all). False when the file cannot be read or
    // written; then nothing changes and no event fires.
    bool LoadFromFile(const QString& path);
    bool SaveToFile(const QString& path);

    // Settings.
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool v);
    bool WordWrapAlternat = false;
    int FRealRightMargin = 80;
    int RightMargin() const { return FRightMargin; }
    void SetRightMargin(int v);
    bool InsertMode() const { return FInsertMode; }
    void SetInsertMode(bool v);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v);
    int TabSize() const { return FTabSize; }
    void SetTabSize(int v) { FTabSize = v; }
    int FIndentSize = 4;
    int FAutoIndentSize = 0;
    bool FSmartIndent = true;
    bool FSmartTab = true;
    bool FAutoIndent = true;
    bool FBackspaceUnindents = true;
    bool FKeepTrailingBlanks = false;
    bool FCursorBeyondEOF = false;
    bool FCursorBeyondEOL = true;
    bool FSimpleBeginLine = true;
    bool FWantTabs = true;
    bool FDoubleClickLine = false;
    bool FStripInvisible = false;
    int Max_X = 512;

    // Update lock.
    void BeginUpdate() { ++FUpdateLock; }
    void EndUpdate();
    int UpdateLock() const { return FUpdateLock; }

    // Caret and offsets.
    int CaretX() const { return FCaretX; }
    int CaretY() const { return FCaretY; }
    int TopRow() const { return FTopRow; }
    void MoveCaret(int x, int y);
    // Partial repaints of editing: the rows of the paragraph holding a row, within the visible rows
    // and one beyond each end (returns the last row it would paint; a row that does not exist is an
    // index error); every row from one before a row to one past the last visible; the rows the
    // selection spanned since it was last painted.
    int PaintParagraphOf(int row);
    void PaintLinesFrom(int row);
    void PaintSelectionLines();
    void SetCaret(int x, int y);
    void ExtendToCaret();
    int PosFromCaret(int x, int y) const;
    void CaretFromPos(int pos, int& x, int& y) const;
    int ClampColumn(int x, int row) const;

    // Selection.
    bool SelectedText() const { return FSelected; }
    int SelStart() const;
    void SetSelStart(int value);
    int SelLength() const { return int(GetSelText().size()); }
    void SetSelLength(int value);
    QString GetSelText() const;
    void SetSelText(const QString& value);
    void ExtendSelection(int x, int y);
    void Unselect();
    void ClearSelection();
    void SetSelected(bool v);
    void SelectAll() { Command(mcSelectAll); }
    int FSelBegX = 0, FSelBegY = 0, FSelEndX = 0, FSelEndY = 0;
    int FSelStartX = 0, FSelStartY = 0;
    int FUpdateSelBegY = 0, FUpdateSelEndY = 0;
    bool FSelBlock = false;

    static QString GetWordOnPosEx(const QString& text, int pos, int& start, int& end);
    void InsertAtCaret(const QString& text);
    void InsertTextAtCurrentPos(const QString& text);
    void ReplaceWord(const QString& newString);

    // Clipboard.
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();

    // Bookmarks.
    TMemeExBookmark GetBookmark(int index) const;
    void SetBookmark(int index, const TMemeExBookmark& b);
    void DoBookmark(int number, bool set);

    // Commands, keys and macros.
    virtual void Command(quint16 command);
    virtual void PostCommand(quint16 command);
    // Runs the commands posted while no window queue carries them.
    void RunPostedCommands();
    TKeyboard& Keyboard() { return FKeyboard; }
    bool Recording() const { return FRecording; }
    void StartRecording();
    QString StopRecording();
    void PlayMacro(const QString& macro);
    QString DefMacro() const { return FDefMacro; }
    // A key press turned into its command; true when it ran or started one, or OnKeyDown
    // swallowed it.
    bool ProcessKey(int key, quint16 shift);
    // A typed character; run unless the key already ran a command or OnKeyPress swallows it.
    void ProcessChar(QChar c);
    // OnKeyDown's say on a key: false when it swallowed it (set a key's code to 0), and then the
    // key's character is not typed either. A character without a key code is left to OnKeyPress.
    bool DoKeyDown(int& key, quint16& shift);
    // The key's command without asking OnKeyDown again.
    bool ExecuteKey(int key, quint16 shift);
    bool WaitSecondKey = false;
    bool IgnoreKeyPress = false;

    // Undo.
    TUndoBuffer& UndoBuffer() { return FUndoBuffer; }
    bool CanUndo() const { return FUndoBuffer.Ptr() >= 0; }
    bool IsUndoEmpty() const { return !CanUndo(); }
    void ClearUndo() { FUndoBuffer.Clear(); }
    void Undo() { Command(mcUndo); }
    void BeginCompound();
    void EndCompound();
    int Compound() const { return FCompound; }

    TCompletion& Completion() { return FCompletion; }
    const TCompletion& Completion() const { return FCompletion; }

    QString ChangeCase(const QString& text, int conversion) const;
    QString ExpandTabs(const QString& text) const;
    void CheckLineWidth(const QString& text);

    // View, kept by the control.
    int FLeftCol = 0, FTopRow = 0, FVisibleColCount = 1, FVisibleRowCount = 1;
    int FLastVisibleCol = 0, FLastVisibleRow = 0, FRows = 1, FCols = 1;
    void SetVisibleCounts(int cols, int rows);
    void SetLeftTop(int leftCol, int topRow);
    void MakeRowVisible(int row);

    // Notifications and events.
    void NotifyChange();
    virtual void NotifyTextReplaced();
    virtual void NotifyStatus();
    virtual void NotifySelection();
    std::function<void()> OnChange, OnChangeStatus, OnSelectionChange;
    std::function<QString(int conversion, const QString& text)> OnCaseConversion;
    std::function<void(const QString& original, QString& nova)> OnBreakLine, OnConcatLine;
    std::function<void(QString& text)> OnTextInsert;
    std::function<bool(QString& text)> OnInsertBlock;
    std::function<void(const QString& text)> OnSaveBlock;
    std::function<QString(int macroId)> OnInsertMacro;
    std::function<QString(int macroId, const QString& text)> OnBlockOperation;
    std::function<void(bool& cancel)> OnCompletionIdentifier, OnCompletionTemplate;
    std::function<QString(const QString& id, const QString& text)> OnPreprocessCompletion;
    // The top row or the left column changed (once per change, whoever moved it).
    std::function<void()> OnScroll;
    // Called before the memo handles a key or a typed character; setting the key to 0 (the
    // character to QChar()) swallows it, setting another changes it.
    std::function<void(int& key, quint16& shift)> OnKeyDown;
    std::function<void(QChar& key)> OnKeyPress;
    // The memo put text on the clipboard (a copy or a cut).
    std::function<void()> OnClipboardChange;
    // Keyboard macro recording stopped.
    std::function<void()> OnMacroRecorderExit;
    // A file was loaded or saved.
    std::function<void(const QString& path)> OnLoad, OnSave;

    int FCaretX = 0, FCaretY = 0;
    int FParaX = 0, FParaY = 0;

protected:
    // View hooks of the control.
    virtual void Repaint() {}
    virtual void LayoutChanged() {}
    // Repaints display rows from..to (both shown or not); a control without partial painting
    // repaints everything.
    virtual void RepaintRows(int from, int to) { Repaint(); }
    virtual void ErrorBeep() {}
    virtual QString ClipboardText() const { return fClipboard; }
    virtual void SetClipboardText(const QString& text) { fClipboard = text; }
    virtual void ShowCompletionList() {}
    virtual void HideCompletionList() {}
    virtual int CompletionListIndex() const { return FCompletion.ItemIndex(); }
    virtual void CompletionListKey(int key);
    virtual void StartCompletionTimer() {}

    void RecalcLayout();
    // Fires OnScroll when the top row or the left column differ from when it last looked.
    void NotifyScroll();

private:
    friend class TMemoExStrings;
    friend class TUndoBuffer;
    friend class TCompletion;

    void runCommand(quint16 cmd, int& x, int& y, bool& caretUndo);
    void typeChar(QChar c, int& x, int& y);
    void newLine(int& x, int& y);
    void backspace(int& x, int& y);
    void deleteChar(int& x, int& y);
    void tab(quint16 cmd, int& x, int& y);
    void blockIndent(quint16 cmd, int& x, int& y);
    void wordLeft(quint16 cmd, int& x, int& y);
    void wordRight(quint16 cmd, int& x, int& y);
    void pageMove(quint16 cmd, int& x, int& y);
    void scrollView(quint16 cmd, int& y);
    int rowLength(int row) const;
    int lineStart(int x, int y) const;
    int tabStop(int x, int y, bool forward);
    int smartIndent() const;
    int backspaceUnindentColumn(int x, int y) const;
    bool autoChange(QChar c, const QString& t, int l, int& s, QString& w, QString& r) const;
    QString lookupAutoChange(const QString& word) const;
    QString ChangeCaseLower(const QString& text) const;
    void anchorAt(int x, int y);
    bool copySelection();
    void setWholeText(const QString& text);
    void undoPush(const TUndo& u) { FUndoBuffer.Add(u); }
    TUndo caretRecord(TUndoKind kind, int x, int y) const;
    TUndo textRecord(TUndoKind kind, int x, int y, const QString& text) const;
    TUndo selectRecord(TUndoKind kind) const;

    TMemoExStrings FLines;
    TUndoBuffer FUndoBuffer;
    TKeyboard FKeyboard;
    TCompletion FCompletion;
    TMemeExBookmark FBookmarks[10];
    int FUpdateLock = 0;
    int FCompound = 0;
    bool FSelected = false;
    bool FWordWrap = true;
    bool FInsertMode = true;
    bool FReadOnly = false;
    bool FModified = false;
    bool FRecording = false;
    int FPlayingMacro = 0;
    int FCommandDepth = 0;
    int FTabSize = 4;
    int FRightMargin = 80;
    int Key1 = 0;
    quint16 Shift1 = 0;
    QString FMacro, FDefMacro;
    std::deque<quint16> fPosted;
    QString fClipboard;
    int fScrollTop = 0, fScrollLeft = 0;
    mutable QString fTextCache;
    mutable quint64 fTextCacheVersion = ~quint64(0);
};
