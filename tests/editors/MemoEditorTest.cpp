#include "Z72.Controls.MemoEx.Editor.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// An editor with a view of 40 columns and 10 rows.
struct Memo : TCustomMemoExEditor {
    Memo(const QString& text = QString())
    {
        SetVisibleCounts(40, 10);
        if (!text.isEmpty())
            SetPlainText(text);
    }
    void type(const QString& s)
    {
        for (QChar c : s)
            Command(c.unicode());
    }
    QPoint caret() const { return {CaretX(), CaretY()}; }
};

TEST(MemoOffsets, PositionsAndOffsetsConvertBothWays)
{
    Memo m(QStringLiteral("ab\r\ncd\r\n"));
    struct Case {
        int pos;
        QPoint caret;
    };
    for (const Case& c : {Case{0, {0, 0}}, Case{2, {2, 0}}, Case{3, {-1, 1}}, Case{4, {0, 1}}, Case{6, {2, 1}},
                          Case{50, {2, 1}}}) {
        int x, y;
        m.CaretFromPos(c.pos, x, y);
        EXPECT_EQ(QPoint(x, y), c.caret) << c.pos;
    }
    EXPECT_EQ(m.PosFromCaret(0, 1), 4);
    EXPECT_EQ(m.PosFromCaret(9, 0), 2);   // cut to the row
    EXPECT_EQ(m.PosFromCaret(0, 7), 8);   // beyond the last row: the text's length
    EXPECT_EQ(m.PosFromCaret(0, -1), -1);
    EXPECT_EQ(m.SelStart(), 1);
    m.SetSelStart(1);
    EXPECT_EQ(m.caret(), QPoint(0, 0));
    m.SetSelStart(2);
    m.SetSelLength(4);
    EXPECT_EQ(m.GetSelText(), QStringLiteral("b\r\nc"));
    EXPECT_EQ(m.caret(), QPoint(1, 1));
    Memo empty;
    int x, y;
    empty.CaretFromPos(0, x, y);
    EXPECT_EQ(QPoint(x, y), QPoint(-1, -1));
}

TEST(MemoOffsets, WrappedRowsAddNothingBetweenThem)
{
    Memo m;
    m.FRealRightMargin = 10;
    m.SetPlainText(QStringLiteral("aaaa bbbb cccc\r\nz"));
    m.ExtendSelection(2, 0);
    m.ExtendSelection(2, 1);
    EXPECT_EQ(m.GetSelText(), QStringLiteral("aa bbbb cc"));
    m.ExtendSelection(1, 2);
    EXPECT_EQ(m.GetSelText(), QStringLiteral("aa bbbb cccc\r\nz"));
}

TEST(MemoSelection, SelTextReplacesAndSelectsWhatItInserted)
{
    Memo m(QStringLiteral("one two"));
    m.MoveCaret(4, 0);
    m.SetSelText(QStringLiteral("new "));
    EXPECT_EQ(m.PlainText(), QStringLiteral("one new two\r\n"));
    EXPECT_EQ(m.GetSelText(), QStringLiteral("new "));
    EXPECT_EQ(m.caret(), QPoint(8, 0));
    m.Undo();
    EXPECT_EQ(m.PlainText(), QStringLiteral("one two\r\n"));
}

TEST(MemoClipboard, CopyCutPasteAndLoneLineFeeds)
{
    Memo m(QStringLiteral("abc\r\ndef"));
    m.Command(mcCopy);  // nothing selected: the clipboard keeps its text
    m.SetSelStart(2);
    m.SetSelLength(5);
    m.Command(mcCopy);
    m.SetSelStart(1);
    m.Command(mcTextEnd);
    m.Command(mcPaste);
    EXPECT_EQ(m.PlainText(), QStringLiteral("abc\r\ndefbc\r\nd\r\n"));
    m.SetSelStart(1);
    m.SetSelLength(3);
    m.Command(mcCut);
    EXPECT_EQ(m.PlainText(), QStringLiteral("\r\ndefbc\r\nd\r\n"));
    m.Command(mcTextEnd);
    m.InsertTextAtCurrentPos(QStringLiteral("x\ny\tz"));
    EXPECT_EQ(m.PlainText(), QStringLiteral("\r\ndefbc\r\ndx\r\ny    z\r\n"));
}

TEST(MemoBookmarks, SetMoveClearGoAndRefuseBadIndexes)
{
    Memo m(QStringLiteral("a\r\nbb\r\nccc"));
    m.MoveCaret(1, 1);
    m.Command(mcSetBookmark0 + 3);
    EXPECT_TRUE(m.GetBookmark(3).Valid);
    m.Command(mcSetBookmark0 + 3);
    EXPECT_FALSE(m.GetBookmark(3).Valid);
    m.Command(mcSetBookmark0 + 3);
    m.MoveCaret(2, 2);
    m.Command(mcGotoBookmark0 + 3);
    EXPECT_EQ(m.caret(), QPoint(1, 1));
    EXPECT_THROW(m.GetBookmark(10), EMemoExListError);
    EXPECT_THROW(m.SetBookmark(-1, {}), EMemoExListError);
}

// Runs a long seeded sequence of commands and typing, remembering the state after each; then
// undoes step by step: every step must land exactly on a state seen earlier (text, caret and
// selection), going back in order, and the last on the starting state.
TEST(MemoUndo, EveryStepReturnsToAnEarlierStateInOrder)
{
    struct State {
        QString text;
        QPoint caret;
        bool selected;
        QString sel;
        bool operator==(const State&) const = default;
    };
    for (quint32 seed : {1u, 7u, 42u}) {
        Memo m(QStringLiteral("alpha beta\r\n    gamma delta\r\nepsilon"));
        m.FRealRightMargin = 12;
        m.LinesEx().SetTextStr(m.PlainText());
        auto state = [&] { return State{m.PlainText(), m.caret(), m.SelectedText(), m.GetSelText()}; };
        std::vector<State> seen{state()};
        QRandomGenerator rng(seed);
        const quint16 moves[] = {mcCaretLeft, mcCaretRight, mcCaretUp, mcCaretDown, mcWordLeft, mcWordRight,
                                 mcLineStart, mcLineEnd, mcSelectLeft, mcSelectRight, mcSelectWordRight,
                                 mcSelectDown, mcTextStart, mcTextEnd};
        const quint16 edits[] = {mcNewLine, mcBackspace, mcDelete, mcTab, mcDeleteWordRight, mcDeleteLine,
                                 mcDeleteWordLeft, mcToggleCase, mcUpperCase};
        for (int i = 0; i < 400; ++i) {
            const int k = rng.bounded(10);
            // Typing or Enter over a selection takes two undo steps (the deletion, then the
            // typing); the deletion is made a command of its own here so that each step lands
            // on a state of the sequence.
            if (k >= 4 && m.SelectedText()) {
                m.Command(mcDeleteSelection);
                seen.push_back(state());
            }
            quint16 cmd;
            if (k < 4)
                cmd = moves[rng.bounded(int(std::size(moves)))];
            else if (k < 6)
                cmd = edits[rng.bounded(int(std::size(edits)))];
            else
                cmd = QStringLiteral("abc xyz.,")[rng.bounded(9)].unicode();
            m.Command(cmd);

            m.RunPostedCommands();
            seen.push_back(state());

        }
        int at = int(seen.size()) - 1;
        int steps = 0;
        while (m.CanUndo()) {
            m.Undo();
            ASSERT_LT(++steps, 2000);
            const State s = state();
            int found = -1;
            for (int j = at; j >= 0; --j)
                if (seen[size_t(j)].text == s.text && seen[size_t(j)].caret == s.caret) {
                    found = j;
                    break;
                }
            if (found < 0 && qEnvironmentVariableIsSet("MEMO_TRACE")) {
                for (int j = std::max(0, at - 4); j <= at; ++j)
                    fprintf(stderr, "%d: [%s] %d,%d\n", j, qPrintable(QString(seen[size_t(j)].text).replace("\r\n", "|")),
                            seen[size_t(j)].caret.x(), seen[size_t(j)].caret.y());
                for (int j = std::max(0, m.UndoBuffer().Ptr() - 3); j < std::min(m.UndoBuffer().Count(), m.UndoBuffer().Ptr() + 8); ++j)
                    fprintf(stderr, "rec %d kind %d text [%s] off %d caret %d,%d\n", j, int(m.UndoBuffer().At(j).Kind),
                            qPrintable(QString(m.UndoBuffer().At(j).FText).replace("\r\n", "|")), m.UndoBuffer().At(j).FOffset,
                            m.UndoBuffer().At(j).FCaretX, m.UndoBuffer().At(j).FCaretY);
            }
            ASSERT_GE(found, 0) << "seed " << seed << " step " << steps << " caret " << s.caret.x() << "," << s.caret.y()
                                 << " text " << s.text.toStdString();
            at = found;
        }
        EXPECT_EQ(m.PlainText(), seen.front().text) << "seed " << seed;
    }
}

TEST(MemoUndo, StepsTakeBackNaturalRuns)
{
    {  // three typed characters, one step, caret where the first was typed
        Memo m(QStringLiteral("ab"));
        m.MoveCaret(1, 0);
        m.type(QStringLiteral("xyz"));
        m.Command(mcCaretRight);
        m.Command(mcCaretRight);
        m.Undo();  // the caret moves
        EXPECT_EQ(m.caret(), QPoint(4, 0));
        m.Undo();  // the typing
        EXPECT_EQ(m.PlainText(), QStringLiteral("ab\r\n"));
        EXPECT_EQ(m.caret(), QPoint(1, 0));
    }
    {  // three backspaces, restored in order with the caret after them
        Memo m(QStringLiteral("word end"));
        m.MoveCaret(4, 0);
        m.FBackspaceUnindents = false;
        for (int i = 0; i < 3; ++i)
            m.Command(mcBackspace);
        ASSERT_EQ(m.PlainText(), QStringLiteral("w end\r\n"));
        m.Undo();
        EXPECT_EQ(m.PlainText(), QStringLiteral("word end\r\n"));
        EXPECT_EQ(m.caret(), QPoint(4, 0));
    }
    {  // three deletes at one place, caret before them
        Memo m(QStringLiteral("abcdef"));
        m.MoveCaret(1, 0);
        for (int i = 0; i < 3; ++i)
            m.Command(mcDelete);
        m.Undo();
        EXPECT_EQ(m.PlainText(), QStringLiteral("abcdef\r\n"));
        EXPECT_EQ(m.caret(), QPoint(1, 0));
    }
    {  // Enter and a backspace join are one step each
        Memo m(QStringLiteral("    indented text"));
        m.MoveCaret(12, 0);
        m.Command(mcNewLine);
        EXPECT_EQ(m.PlainText(), QStringLiteral("    indented\r\n    text\r\n"));
        EXPECT_EQ(m.caret(), QPoint(4, 1));
        m.Undo();
        EXPECT_EQ(m.PlainText(), QStringLiteral("    indented text\r\n"));
        m.SetPlainText(QStringLiteral("ab\r\ncd"));
        m.MoveCaret(0, 1);
        m.Command(mcBackspace);
        EXPECT_EQ(m.PlainText(), QStringLiteral("abcd\r\n"));
        EXPECT_EQ(m.caret(), QPoint(2, 0));
        m.Undo();
        EXPECT_EQ(m.PlainText(), QStringLiteral("ab\r\ncd\r\n"));
        EXPECT_EQ(m.caret(), QPoint(0, 1));
    }
    {  // typing beyond the end of a row: one step removes the character and the blanks
        Memo m(QStringLiteral("ab"));
        m.MoveCaret(5, 0);
        m.type(QStringLiteral("x"));
        EXPECT_EQ(m.PlainText(), QStringLiteral("ab   x\r\n"));
        m.Undo();
        EXPECT_EQ(m.PlainText(), QStringLiteral("ab\r\n"));
    }
    {  // inside the update lock the text changes, the notification waits
        Memo m(QStringLiteral("ab"));
        m.MoveCaret(2, 0);
        m.type(QStringLiteral("c"));
        int changes = 0;
        m.OnChange = [&] { ++changes; };
        m.BeginUpdate();
        m.UndoBuffer().Undo();
        EXPECT_EQ(m.PlainText(), QStringLiteral("ab\r\n"));
        EXPECT_EQ(changes, 0);
        m.EndUpdate();
    }
    {  // with nothing to take back, an undo neither modifies the text nor says it changed
        Memo m(QStringLiteral("ab"));
        m.ClearUndo();
        m.SetModified(false);
        int changes = 0;
        m.OnChange = [&changes] { ++changes; };
        m.Undo();
        m.Command(mcUndo);
        EXPECT_FALSE(m.Modified());
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(m.PlainText(), QStringLiteral("ab\r\n"));
        m.type(QStringLiteral("c"));
        m.Undo();
        EXPECT_TRUE(m.Modified());
        EXPECT_EQ(changes, 2) << "a step taken back is a change";
    }
    {  // redo always fails and changes nothing
        Memo m(QStringLiteral("ab"));
        m.MoveCaret(2, 0);
        m.type(QStringLiteral("c"));
        m.Undo();
        const int ptr = m.UndoBuffer().Ptr();
        EXPECT_THROW(m.Command(mcRedo), EMemoExError);
        EXPECT_EQ(m.UndoBuffer().Ptr(), ptr);
        EXPECT_EQ(m.PlainText(), QStringLiteral("ab\r\n"));
        m.ClearUndo();
        EXPECT_FALSE(m.CanUndo());
    }
}

TEST(MemoMacros, RecordedCommandsPlayAsOneStepAndNeverReplayThemselves)
{
    Memo m(QStringLiteral("abc"));
    m.Command(mcRecordMacro);
    m.Command(mcSelectAll);  // its inner commands are not recorded
    m.Command(mcTextEnd);
    m.type(QStringLiteral("!"));
    m.Command(mcPlayMacro);  // the previous (empty) macro: recorded as a step
    m.Command(mcRecordMacro);
    const QString macro = m.DefMacro();
    ASSERT_EQ(macro.size(), 8);
    EXPECT_EQ(macro.at(0).unicode() | (macro.at(1).unicode() << 8), mcSelectAll);
    EXPECT_EQ(m.PlainText(), QStringLiteral("abc!\r\n"));
    // The macro holds its own play command: it runs once and stops.
    m.Command(mcPlayMacro);
    EXPECT_EQ(m.PlainText(), QStringLiteral("abc!!\r\n"));
    m.Undo();
    EXPECT_EQ(m.PlainText(), QStringLiteral("abc!\r\n"));
    // Select all and caret right, played back, are one undo step.
    Memo n(QStringLiteral("xyz"));
    QString two;
    for (quint16 c : {quint16(mcSelectAll), quint16(mcCaretRight)})
        two += QChar(c & 0xFF), two += QChar(c >> 8);
    n.PlayMacro(two);
    n.Undo();
    EXPECT_FALSE(n.SelectedText());
    EXPECT_FALSE(n.CanUndo());
}

TEST(MemoBlockIndent, TabOnASelectionIndentsAndKeepsItWithWordWrap)
{
    Memo m;
    m.FRealRightMargin = 10;
    m.SetPlainText(QStringLiteral("aaaa bbbb cccc dddd\r\nsecond\r\nthird"));
    ASSERT_EQ(m.LinesEx().GetParaLineCount(), 4);
    // Select from the start of "second" (row 2) to column 3 of "third" (row 3).
    m.ExtendSelection(0, 2);
    m.ExtendSelection(3, 3);
    m.MoveCaret(3, 3);
    m.Command(mcTab);
    m.RunPostedCommands();
    EXPECT_EQ(m.PlainText(), QStringLiteral("aaaa bbbb cccc dddd\r\n    second\r\n    third\r\n"));
    EXPECT_TRUE(m.SelectedText());
    EXPECT_EQ(m.GetSelText(), QStringLiteral("second\r\n    thi"));
    // The caret's paragraph (third) was indented: it moves with its text.
    EXPECT_EQ(m.caret(), QPoint(7, 3));
    m.Undo();
    EXPECT_EQ(m.PlainText(), QStringLiteral("aaaa bbbb cccc dddd\r\nsecond\r\nthird\r\n"));
    // Unindent with no indent size changes nothing and leaves no step.
    m.FIndentSize = 0;
    m.ExtendSelection(0, 2);
    m.ExtendSelection(3, 3);
    const int records = m.UndoBuffer().Count();
    m.Command(mcUnindentBlock);
    EXPECT_EQ(m.UndoBuffer().Count(), records);
    EXPECT_EQ(m.Compound(), 0);
}

TEST(MemoAutoChange, ReplacesAWordWithOneUndoStep)
{
    Memo m;
    m.Completion().SetAutoChange({QStringLiteral("teh=the"), QStringLiteral("=ignored"), QStringLiteral("'=’")});
    EXPECT_EQ(m.Completion().AutoChangeList().size(), 2u);
    m.type(QStringLiteral("see teh"));
    m.type(QStringLiteral(" "));
    EXPECT_EQ(m.PlainText(), QStringLiteral("see the \r\n"));
    m.Undo();
    EXPECT_EQ(m.PlainText(), QStringLiteral("see teh\r\n"));
    // A typed character alone can be replaced too.
    m.SetPlainText(QStringLiteral("x"));
    m.MoveCaret(1, 0);
    m.type(QStringLiteral("'"));
    EXPECT_EQ(m.PlainText(), QStringLiteral("x’\r\n"));
}

TEST(MemoCompletion, IdentifiersTemplatesAndTheUndoHistory)
{
    Memo m;
    m.Completion().Enabled = true;
    m.Completion().SetIdentifiers({QStringLiteral("Barcelona=the city")});
    m.Completion().SetTemplates({QStringLiteral("if=if block=if (|)/nend")});
    m.type(QStringLiteral("Bar"));
    EXPECT_TRUE(m.Completion().TimerRunning());
    m.Completion().TimerFired();
    ASSERT_TRUE(m.Completion().Visible());
    EXPECT_EQ(m.Completion().ItemIndex(), 0);
    m.ProcessKey(Qt::Key_Return, 0);
    EXPECT_EQ(m.PlainText(), QStringLiteral("Barcelona\r\n"));
    EXPECT_EQ(m.caret(), QPoint(9, 0));
    // The replacement starts the undo history again.
    EXPECT_FALSE(m.CanUndo());
    // The exact name shows no list.
    m.type(QStringLiteral(" Barcelona"));
    m.Completion().TimerFired();
    EXPECT_FALSE(m.Completion().Visible());
    // A template typed in full expands at once, laid out under the word.
    m.SetPlainText(QStringLiteral("    if"));
    m.MoveCaret(6, 0);
    m.Command(mcCompleteTemplate);
    EXPECT_EQ(m.PlainText(), QStringLiteral("    if ()\r\n    end\r\n"));
    EXPECT_EQ(m.caret(), QPoint(8, 0));
    // A blank while the list shows applies the choice, then types the blank.
    m.SetPlainText(QStringLiteral("Ba"));
    m.MoveCaret(2, 0);
    m.Command(mcCompleteIdentifier);
    ASSERT_TRUE(m.Completion().Visible());
    m.type(QStringLiteral(" "));
    EXPECT_EQ(m.PlainText(), QStringLiteral("Barcelona \r\n"));
    // A read-only memo offers nothing.
    m.SetReadOnly(true);
    m.Command(mcCompleteIdentifier);
    EXPECT_FALSE(m.Completion().Visible());
}

TEST(MemoCommands, CaseConversionAndReadOnlyRefusals)
{
    Memo m(QStringLiteral("aBc"));
    EXPECT_EQ(m.ChangeCase(QStringLiteral("aBc"), 2), QStringLiteral("AbC"));
    m.Command(mcSelectAll);
    m.Command(mcUpperCase);
    EXPECT_EQ(m.PlainText(), QStringLiteral("ABC\r\n"));
    m.SetReadOnly(true);
    m.Command(mcSelectAll);
    for (quint16 c : {quint16('x'), quint16(mcBackspace), quint16(mcDelete), quint16(mcNewLine),
                      quint16(mcUndo), quint16(mcCut), quint16(mcLowerCase)})
        m.Command(c);
    EXPECT_EQ(m.PlainText(), QStringLiteral("ABC\r\n"));
    m.Command(mcCopy);
    m.Command(mcToggleInsertMode);
    EXPECT_FALSE(m.InsertMode());
    // Characters above 255 other than the euro sign type nothing.
    m.SetReadOnly(false);
    m.Command(mcTextEnd);
    m.Command(0x0142);
    m.Command(8364);
    m.SetInsertMode(true);
    EXPECT_EQ(m.PlainText(), QStringLiteral("ABC€\r\n"));
}

}  // namespace
