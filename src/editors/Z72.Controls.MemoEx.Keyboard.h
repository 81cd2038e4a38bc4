#pragma once
#include <QtGlobal>
#include <vector>

// Modifier bits of a key binding.
enum : quint16 { ssShift = 1, ssAlt = 2, ssCtrl = 4 };

// Command codes of the memo editor. 0 to 255 and 8364 type that character.
enum TMemoExCommand : quint16 {
    mcCaretLeft = 257, mcCaretUp, mcCaretRight, mcCaretDown,
    mcSelectLeft = 265, mcSelectUp, mcSelectRight, mcSelectDown,
    mcWordLeft = 269, mcWordRight, mcSelectWordLeft, mcSelectWordRight, mcSelectWord,
    mcWindowTop = 274, mcWindowBottom, mcPageUp, mcPageDown, mcSelectPageUp, mcSelectPageDown,
    mcLineStart = 280, mcLineEnd, mcTextStart, mcTextEnd,
    mcSelectLineStart = 284, mcSelectLineEnd, mcSelectTextStart, mcSelectTextEnd,
    mcSelectAll = 288, mcScrollLineUp, mcScrollLineDown,
    mcNewLine = 357, mcBackspace, mcDelete, mcToggleInsertMode, mcTab, mcBackTab,
    mcIndentBlock = 363, mcUnindentBlock,
    mcDeleteSelection = 367, mcCopy, mcCut, mcPaste, mcDeleteLine, mcDeleteWordRight,
    mcUpperCase = 373, mcLowerCase, mcToggleCase, mcUndo, mcRedo,
    mcBeginCompound = 378, mcEndCompound, mcBeginUpdate, mcEndUpdate,
    mcSetBookmark0 = 382, mcGotoBookmark0 = 392,
    mcCompleteIdentifier = 402, mcCompleteTemplate, mcRecordMacro, mcPlayMacro,
    mcSaveBlock = 408, mcInsertBlock, mcInsertMacro0 = 410, mcBlockOperation0 = 446,
    mcDeleteWordLeft = 472, mcScrollPageUp, mcScrollPageDown,
};

// One key binding: a key (Qt key code) with its modifiers, optionally followed by a second key.
struct TEditKey {
    quint16 Command = 0;
    int Key1 = 0;
    quint16 Shift1 = 0;
    int Key2 = 0;
    quint16 Shift2 = 0;
};

// The memo's key table; lookups take the first matching binding.
class TKeyboard {
public:
    void Add(quint16 command, int key1, quint16 shift1) { List.push_back({command, key1, shift1, 0, 0}); }
    void Add2(quint16 command, int key1, quint16 shift1, int key2, quint16 shift2)
    {
        List.push_back({command, key1, shift1, key2, shift2});
    }
    void Clear() { List.clear(); }
    // The command of a single key; 65535 when the key starts a two-key sequence; 0 for none.
    quint16 Command(int key, quint16 shift) const;
    quint16 Command2(int key1, quint16 shift1, int key2, quint16 shift2) const;
    void SetDefLayout();

    std::vector<TEditKey> List;
};
