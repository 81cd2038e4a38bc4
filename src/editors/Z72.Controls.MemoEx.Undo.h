#pragma once
#include <QString>
#include <memory>
#include <vector>

class TCustomMemoExEditor;

// Kinds of undo record. A run is a sequence of adjacent records of exactly the same kind.
enum class TUndoKind {
    Caret,
    Insert,
    ReLine,
    InsertTab,
    Overwrite,
    Delete,
    Backspace,
    Replace,
    DeleteSelected,
    Select,
    Unselect,
    BeginCompound,
    EndCompound,
    Indent,
    Unindent,
};

// One change of the memo's text, caret or selection, as it can be taken back.
struct TUndo {
    TUndoKind Kind = TUndoKind::Caret;
    int FCaretX = 0, FCaretY = 0;
    QString FText;     // inserted, deleted or replaced text; old text of an overwrite
    QString FNewText;  // new text of an overwrite or replacement
    int FOffset = 0;   // plain-text offset taken when the record was made
    int FBeg = 0, FEnd = 0;  // replaced word (1-based)
    bool FSelBlock = false;
    int FSelBegX = 0, FSelBegY = 0, FSelEndX = 0, FSelEndY = 0, FSelOffs = 0;
    int FIndentY1 = 0, FIndentY2 = 0, FIndentSize = 0;
};

// The memo's undo history: records oldest first; one step takes back a compound group or a run
// of records of one kind. There is no redo.
class TUndoBuffer {
public:
    explicit TUndoBuffer(TCustomMemoExEditor* memo) : FMemoEx(memo) {}

    void Add(const TUndo& undo);
    void Undo();
    void Redo();
    void Clear();
    // Frees the last record and makes the new last one current.
    void Delete();
    int Count() const { return int(FList.size()); }
    int Ptr() const { return FPtr; }
    const TUndo& At(int i) const { return FList[size_t(i)]; }
    bool InUndo = false;

private:
    void undoRecord();
    int runStart() const;

    TCustomMemoExEditor* FMemoEx;
    std::vector<TUndo> FList;
    int FPtr = -1;
};
