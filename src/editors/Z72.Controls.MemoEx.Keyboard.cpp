/*
 * Looks up key presses in a list of bindings and fills that list with the default layout. A single
 * key goes through Command; 65535 means a second key must follow, and Command2 then decides on the
 * pair. Both searches run from the front and stop at the first match, so the order in which
 * SetDefLayout appends entries settles conflicts.
 */
#include "Z72.Controls.MemoEx.Keyboard.h"

#include <Qt>

// Looks at the first key only, so the earliest entry with that key and shift decides. Ctrl+Left
// gives mcWordLeft, while Ctrl+K gives 65535 because its first entry has a second key. A
// single-key binding appended after a pair with the same first key would never be reached.
quint16 TKeyboard::Command(int key, quint16 shift) const
{
    for (const TEditKey& k : List)
        if (k.Key1 == key && k.Shift1 == shift)
            return k.Key2 == 0 ? k.Command : 65535;
    return 0;
}

// Both modifiers must match exactly: by default Ctrl+Q then plain R finds mcTextStart, but Ctrl+Q
// then Ctrl+R gives 0.
quint16 TKeyboard::Command2(int key1, quint16 shift1, int key2, quint16 shift2) const
{
    for (const TEditKey& k : List)
        if (k.Key1 == key1 && k.Shift1 == shift1 && k.Key2 == key2 && k.Shift2 == shift2)
            return k.Command;
    return 0;
}

void TKeyboard::SetDefLayout()
{
    // Without this a second call would append after the old bindings, and the old ones would win
    // every lookup.
    Clear();
    const quint16 s = ssShift, c = ssCtrl, cs = ssCtrl | ssShift;
    Add(mcCaretLeft, Qt::Key_Left, 0);
    Add(mcCaretRight, Qt::Key_Right, 0);
    Add(mcCaretUp, Qt::Key_Up, 0);
    Add(mcCaretDown, Qt::Key_Down, 0);
    Add(mcSelectLeft, Qt::Key_Left, s);
    Add(mcSelectRight, Qt::Key_Right, s);
    Add(mcSelectUp, Qt::Key_Up, s);
    Add(mcSelectDown, Qt::Key_Down, s);
    Add(mcLineStart, Qt::Key_Home, 0);
    Add(mcSelectLineStart, Qt::Key_Home, s);
    Add(mcTextStart, Qt::Key_PageUp, c);
    Add(mcSelectTextStart, Qt::Key_Home, cs);
    Add(mcLineEnd, Qt::Key_End, 0);
    Add(mcSelectLineEnd, Qt::Key_End, s);
    Add(mcTextEnd, Qt::Key_PageDown, c);
    Add(mcSelectTextEnd, Qt::Key_End, cs);
    Add(mcWordLeft, Qt::Key_Left, c);
    Add(mcWordRight, Qt::Key_Right, c);
    Add(mcSelectWordLeft, Qt::Key_Left, cs);
    Add(mcSelectWordRight, Qt::Key_Right, cs);
    Add(mcSelectAll, Qt::Key_A, cs);
    Add(mcWindowTop, Qt::Key_Home, c);
    Add(mcWindowBottom, Qt::Key_End, c);
    Add(mcPageUp, Qt::Key_PageUp, 0);
    Add(mcPageDown, Qt::Key_PageDown, 0);
    Add(mcSelectPageUp, Qt::Key_PageUp, s);
    Add(mcSelectPageDown, Qt::Key_PageDown, s);
    Add(mcScrollLineUp, Qt::Key_Up, c);
    Add(mcScrollLineDown, Qt::Key_Down, c);
    Add(mcToggleInsertMode, Qt::Key_Insert, 0);
    Add(mcNewLine, Qt::Key_Return, 0);
    Add(mcBackspace, Qt::Key_Backspace, 0);
    // Needs its own entry because lookups compare modifiers exactly; Shift is not ignored.
    Add(mcBackspace, Qt::Key_Backspace, s);
    Add(mcDeleteWordLeft, Qt::Key_Backspace, c);
    Add(mcDelete, Qt::Key_Delete, 0);
    Add(mcTab, Qt::Key_Tab, 0);
    // Qt reports Shift+Tab as Key_Backtab, with the Shift modifier still set.
    Add(mcBackTab, Qt::Key_Backtab, s);
    Add(mcDeleteSelection, Qt::Key_Delete, c);
    Add(mcCopy, Qt::Key_Insert, c);
    Add(mcCut, Qt::Key_Delete, s);
    Add(mcPaste, Qt::Key_Insert, s);
    Add(mcCopy, Qt::Key_C, c);
    Add(mcCut, Qt::Key_X, c);
    Add(mcPaste, Qt::Key_V, c);
    // Shifted digits arrive as their digit key with Shift here.
    for (int n = 0; n <= 9; ++n)
        Add(quint16(mcSetBookmark0 + n), Qt::Key_0 + n, cs);
    for (int n = 0; n <= 9; ++n)
        Add(quint16(mcGotoBookmark0 + n), Qt::Key_0 + n, c);
    // Two entries for each digit, so that Ctrl may be released or still held when the second key
    // is pressed.
    for (int n = 0; n <= 9; ++n) {
        Add2(quint16(mcSetBookmark0 + n), Qt::Key_K, c, Qt::Key_0 + n, 0);
        Add2(quint16(mcSetBookmark0 + n), Qt::Key_K, c, Qt::Key_0 + n, c);
    }
    for (int n = 0; n <= 9; ++n) {
        Add2(quint16(mcGotoBookmark0 + n), Qt::Key_Q, c, Qt::Key_0 + n, 0);
        Add2(quint16(mcGotoBookmark0 + n), Qt::Key_Q, c, Qt::Key_0 + n, c);
    }
    for (int n = 0; n <= 9; ++n) {
        Add2(quint16(mcInsertMacro0 + n), Qt::Key_S, c, Qt::Key_0 + n, 0);
        Add2(quint16(mcInsertMacro0 + n), Qt::Key_S, c, Qt::Key_0 + n, c);
    }
    // Letters continue the macro numbers after the ten digits: A is 410 + 10 = 420 and Z is 445,
    // the last code before mcBlockOperation0.
    for (int n = 0; n < 26; ++n) {
        Add2(quint16(mcInsertMacro0 + 10 + n), Qt::Key_S, c, Qt::Key_A + n, 0);
        Add2(quint16(mcInsertMacro0 + 10 + n), Qt::Key_S, c, Qt::Key_A + n, c);
    }
    Add(mcUndo, Qt::Key_Z, c);
    Add(mcUndo, Qt::Key_Backspace, ssAlt);
    Add(mcCompleteIdentifier, Qt::Key_Space, c);
    Add(mcCompleteTemplate, Qt::Key_J, c);
    Add2(mcTextStart, Qt::Key_Q, c, Qt::Key_R, 0);
    Add2(mcTextEnd, Qt::Key_Q, c, Qt::Key_C, 0);
    Add2(mcLineStart, Qt::Key_Q, c, Qt::Key_S, 0);
    Add2(mcLineEnd, Qt::Key_Q, c, Qt::Key_D, 0);
    Add2(mcWindowTop, Qt::Key_Q, c, Qt::Key_E, 0);
    Add2(mcWindowTop, Qt::Key_Q, c, Qt::Key_T, 0);
    Add2(mcWindowBottom, Qt::Key_Q, c, Qt::Key_X, 0);
    Add2(mcWindowBottom, Qt::Key_Q, c, Qt::Key_U, 0);
    Add(mcDeleteWordRight, Qt::Key_T, c);
    Add(mcNewLine, Qt::Key_N, c);
    Add(mcDeleteLine, Qt::Key_Y, c);
    // From here to mcSaveBlock the second key needs Ctrl as well; Ctrl+K then plain T finds
    // nothing.
    Add2(mcSelectWord, Qt::Key_K, c, Qt::Key_T, c);
    Add2(mcUpperCase, Qt::Key_K, c, Qt::Key_O, c);
    Add2(mcLowerCase, Qt::Key_K, c, Qt::Key_N, c);
    Add2(mcToggleCase, Qt::Key_O, c, Qt::Key_U, c);
    Add2(mcInsertBlock, Qt::Key_K, c, Qt::Key_R, c);
    Add2(mcSaveBlock, Qt::Key_K, c, Qt::Key_W, c);
    Add(mcRecordMacro, Qt::Key_R, cs);
    Add(mcPlayMacro, Qt::Key_P, cs);
    // Takes codes 446 to 471, right up to mcDeleteWordLeft at 472, so the range cannot grow
    // without renumbering.
    for (int n = 0; n < 26; ++n) {
        Add2(quint16(mcBlockOperation0 + n), Qt::Key_B, c, Qt::Key_A + n, 0);
        Add2(quint16(mcBlockOperation0 + n), Qt::Key_B, c, Qt::Key_A + n, c);
    }
}
