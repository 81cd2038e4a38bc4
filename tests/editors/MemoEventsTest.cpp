/*
 * Checks what the memo editor reports through its hooks and what it keeps between calls. Tests
 * hang lambdas on the hooks that count calls or record arguments in locals, then drive a small
 * Memo through Command, ProcessKey, ProcessChar or direct calls. The scroll and kept-text tables
 * run on one memo, so each case starts from the state the one before left and their order matters.
 * PlainText gives CR LF after the last paragraph too, which is why expected texts end in it.
 */
#include "Z72.Controls.MemoEx.Editor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <Qt>
#include <gtest/gtest.h>

namespace {

// An editor with a view of 20 columns and 5 rows.
struct Memo : TCustomMemoExEditor {
    explicit Memo(const QString& text = QString())
    {
        SetVisibleCounts(20, 5);
        if (!text.isEmpty())
            SetPlainText(text);
    }
    void type(const QString& s)
    {
        for (QChar c : s)
            Command(c.unicode());
    }
};

// A row has 28 characters for a one-digit number and 29 for two digits, so the text is wider than
// the 20 columns and, with 30 lines, higher than the 5 rows: it can scroll both ways.
QString linies(int n)
{
    QString t;
    for (int i = 0; i < n; ++i)
        t += QStringLiteral("line %1 with some words in it\r\n").arg(i);
    return t;
}

TEST(MemoScroll, FiresOncePerChangeOfTheTopRowOrLeftColumn)
{
    Memo m{linies(30)};
    m.SetWordWrap(false);
    int scrolls = 0;
    m.OnScroll = [&] { ++scrolls; };
    struct Case {
        const char* what;
        std::function<void(Memo&)> action;
        int expected;
    };
    // From the top, rows 0 to 4 are in view: row 2 needs no scroll and row 10 does. Column 25 lies
    // past the 20 visible columns while row 10 is in view by then, so just the left column moves.
    // The last case sets column and row in one call and must count 1, not 2.
    const std::vector<Case> cases{
        {"a caret move inside the view", [](Memo& x) { x.MoveCaret(3, 2); }, 0},
        {"the caret below the view", [](Memo& x) { x.MoveCaret(3, 10); }, 1},
        {"the caret right of the view", [](Memo& x) { x.MoveCaret(25, 10); }, 1},
        {"scrolling a line down", [](Memo& x) { x.Command(mcScrollLineDown); }, 1},
        {"a page down", [](Memo& x) { x.Command(mcPageDown); }, 1},
        {"the view set where it already is", [](Memo& x) { x.SetLeftTop(x.FLeftCol, x.FTopRow); }, 0},
        {"the text's start", [](Memo& x) { x.Command(mcTextStart); }, 1},
        {"top and left set at once", [](Memo& x) { x.SetLeftTop(4, 6); }, 1},
    };
    for (const Case& c : cases) {
        scrolls = 0;
        c.action(m);
        EXPECT_EQ(scrolls, c.expected) << c.what;
    }
}

TEST(MemoKeyHooks, KeyDownAndKeyPressCanSwallowOrChangeAKey)
{
    Memo m{QStringLiteral("abc")};
    m.MoveCaret(3, 0);
    std::vector<int> keys;
    // Both arguments are references: the editor goes on with what the hook leaves in them, and a
    // key of 0 means there is nothing left to run.
    m.OnKeyDown = [&](int& key, quint16& shift) {
        keys.push_back(key);
        if (key == Qt::Key_Left)
            key = 0;  // swallowed
        if (key == Qt::Key_Home) {
            key = Qt::Key_End;  // changed
            shift = 0;
        }
    };
    // A null character drops the key press; another value is typed in place of the one that came
    // in.
    m.OnKeyPress = [](QChar& c) {
        if (c == u'x')
            c = QChar();
        else if (c == u'a')
            c = u'A';
    };
    EXPECT_TRUE(m.ProcessKey(Qt::Key_Left, 0));
    m.ProcessChar(QChar());  // the swallowed key's character is not typed
    EXPECT_EQ(m.CaretX(), 3);
    EXPECT_EQ(m.PlainText(), QStringLiteral("abc\r\n"));
    m.MoveCaret(1, 0);
    m.ProcessKey(Qt::Key_Home, 0);
    EXPECT_EQ(m.CaretX(), 3);
    EXPECT_EQ((std::vector<int>{Qt::Key_Left, Qt::Key_Home}), keys);
    m.IgnoreKeyPress = false;  // the End key ran a command and typed nothing
    // With the caret behind "abc", x is dropped, y and z pass and a becomes A, which leaves six
    // characters and the caret at 6.
    for (QChar c : QStringLiteral("xyza"))
        m.ProcessChar(c);
    EXPECT_EQ(m.PlainText(), QStringLiteral("abcyzA\r\n"));
    // Without hooks keys run as before.
    m.OnKeyDown = nullptr;
    m.OnKeyPress = nullptr;
    m.ProcessKey(Qt::Key_Left, 0);
    EXPECT_EQ(m.CaretX(), 5);
}

TEST(MemoWords, WordOnCaretIsLettersDigitsAndUnderscores)
{
    struct Case {
        QString text;
        QPoint caret;
        QString word;
    };
    // In the first text total_2 fills columns 5 to 11. Column 12 still touches its last character,
    // while at 13 neither the blank before nor the plus sign after is a word character, so the
    // result is empty.
    const std::vector<Case> cases{
        {QStringLiteral("x := total_2 + 1;"), {7, 0}, QStringLiteral("total_2")},
        {QStringLiteral("x := total_2 + 1;"), {5, 0}, QStringLiteral("total_2")},   // at its start
        {QStringLiteral("x := total_2 + 1;"), {12, 0}, QStringLiteral("total_2")},  // just after it
        {QStringLiteral("x := total_2 + 1;"), {13, 0}, QString()},                  // on the operator
        {QStringLiteral("año(größe)"), {5, 0}, QStringLiteral("größe")},
        {QStringLiteral("one\r\ntwo.three"), {5, 1}, QStringLiteral("three")},
        {QStringLiteral("ab"), {9, 0}, QStringLiteral("ab")},  // beyond the row's end
    };
    for (const Case& c : cases) {
        Memo m{c.text};
        m.MoveCaret(c.caret.x(), c.caret.y());
        EXPECT_EQ(m.GetWordOnCaret(), c.word) << c.text.toStdString() << " at " << c.caret.x();
    }
    // A word the wrap cut in two is found whole.
    Memo wrapped;
    // Set before the text, since rows are cut when the text goes in: 8 columns give "abcdefgh" and
    // "ijklmno".
    wrapped.FRealRightMargin = 8;
    wrapped.SetPlainText(QStringLiteral("abcdefghijklmno"));
    ASSERT_GT(wrapped.LinesEx().GetParaLineCount(), 1);
    // Column 2 of the second row is inside the tail, so the search has to go back over the row's
    // start to find where the word begins.
    wrapped.MoveCaret(2, 1);
    EXPECT_EQ(wrapped.GetWordOnCaret(), QStringLiteral("abcdefghijklmno"));
    Memo empty;
    EXPECT_EQ(empty.GetWordOnCaret(), QString());
}

TEST(MemoText, WholeTextIsKeptUntilTheNextChange)
{
    Memo m{QStringLiteral("one\r\ntwo")};
    // Holding this copy keeps its shared buffer alive, so a text built anew could not get the same
    // address, and equal constData pointers prove that the kept one came back.
    const QString first = m.GetText();
    EXPECT_EQ(first, m.PlainText());
    // Unchanged: the same kept text, not a new one.
    EXPECT_EQ(m.GetText().constData(), first.constData());
    m.MoveCaret(1, 1);
    EXPECT_EQ(m.GetText().constData(), first.constData());
    struct Case {
        const char* what;
        std::function<void(Memo&)> change;
    };
    // Each change must drop the kept text, whether it comes through a command, an editor method or
    // the paragraph store directly. The undo case takes back the typing before it.
    const std::vector<Case> cases{
        {"typing", [](Memo& x) { x.type(QStringLiteral("zz")); }},
        {"undo", [](Memo& x) { x.Undo(); }},
        {"a new line", [](Memo& x) { x.Command(mcNewLine); }},
        {"a deleted line", [](Memo& x) { x.Command(mcDeleteLine); }},
        {"a paragraph put", [](Memo& x) { x.LinesEx().Put(0, QStringLiteral("uno")); }},
        {"a paragraph added", [](Memo& x) { x.LinesEx().Add(QStringLiteral("tres")); }},
        {"the text set", [](Memo& x) { x.SetPlainText(QStringLiteral("new\r\ntext")); }},
        {"the selection replaced", [](Memo& x) {
             x.SelectAll();
             x.SetSelText(QStringLiteral("all"));
         }},
        {"cleared", [](Memo& x) { x.Clear(); }},
    };
    for (const Case& c : cases) {
        c.change(m);
        EXPECT_EQ(m.GetText(), m.PlainText()) << c.what;
    }
}

TEST(MemoClipboard, ChangeFiresOnlyWhenACopyOrCutPutsText)
{
    Memo m{QStringLiteral("hello world")};
    int changes = 0;
    m.OnClipboardChange = [&] { ++changes; };
    m.Command(mcCopy);  // nothing selected
    m.Command(mcCut);
    EXPECT_EQ(changes, 0);
    m.ExtendSelection(0, 0);
    m.ExtendSelection(5, 0);
    m.Command(mcCopy);
    EXPECT_EQ(changes, 1);
    m.Command(mcCut);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(m.PlainText(), QStringLiteral(" world\r\n"));
    m.Command(mcPaste);
    EXPECT_EQ(changes, 2);
    m.SelectAll();
    // Selected before the lock: a read-only memo refuses the cut but still copies, which raises
    // the count to 3.
    m.SetReadOnly(true);
    m.Command(mcCut);  // refused
    EXPECT_EQ(changes, 2);
    m.Command(mcCopy);
    EXPECT_EQ(changes, 3);
}

TEST(MemoMacros, RecorderExitFiresWhenRecordingStops)
{
    Memo m;
    int exits = 0;
    m.OnMacroRecorderExit = [&] { ++exits; };
    m.Command(mcRecordMacro);
    m.type(QStringLiteral("ab"));
    EXPECT_EQ(exits, 0);
    m.Command(mcRecordMacro);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(m.Recording());
    // The exit handler finds the macro already kept.
    QString kept;
    m.OnMacroRecorderExit = [&] { kept = m.DefMacro(); };
    m.Command(mcRecordMacro);
    m.type(QStringLiteral("c"));
    m.Command(mcRecordMacro);
    // An empty string here would mean that the handler ran before the macro was stored.
    EXPECT_EQ(kept.size(), 2);
    m.OnMacroRecorderExit = [&] { ++exits; };
    m.StartRecording();
    m.StopRecording();
    EXPECT_EQ(exits, 2);
    m.StopRecording();  // not recording: nothing stops
    EXPECT_EQ(exits, 2);
}

TEST(MemoFiles, SaveAndLoadRoundTripAndFireTheirEvents)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("memo.txt"));
    Memo m{QStringLiteral("first\r\nsegunda línea\r\n\r\nlast")};
    m.type(QStringLiteral("!"));
    ASSERT_TRUE(m.Modified());
    QStringList saved, loaded;
    m.OnSave = [&](const QString& p) { saved << p; };
    ASSERT_TRUE(m.SaveToFile(path));
    EXPECT_EQ(saved, QStringList{path});
    EXPECT_FALSE(m.Modified());
    QFile f{path};
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QStringLiteral("!first\r\nsegunda línea\r\n\r\nlast\r\n").toUtf8());
    f.close();

    Memo other{QStringLiteral("something else")};
    // The typed x leaves an undo step, a modified memo and a caret off the start, so the checks
    // after the load show that each was reset.
    other.type(QStringLiteral("x"));
    other.OnLoad = [&](const QString& p) { loaded << p; };
    ASSERT_TRUE(other.LoadFromFile(path));
    EXPECT_EQ(loaded, QStringList{path});
    EXPECT_EQ(other.PlainText(), m.PlainText());
    EXPECT_FALSE(other.Modified());
    EXPECT_TRUE(other.IsUndoEmpty());
    EXPECT_EQ(other.CaretX(), 0);
    EXPECT_EQ(other.CaretY(), 0);

    // Latin-1 and a UTF-8 byte order mark are read too; lone LF breaks lines.
    struct Case {
        QByteArray bytes;
        QString text;
    };
    // In the first bytes e9 is followed by a line feed, which is not valid UTF-8, so they are read
    // as Latin-1. The second literal is split after bf because the hex escape would otherwise take
    // in the c, a and f as more digits.
    for (const Case& c : {Case{QByteArray("caf\xe9\nna\xefve"), QStringLiteral("café\r\nnaïve\r\n")},
                          Case{QByteArray("\xef\xbb\xbf" "caf\xc3\xa9"), QStringLiteral("café\r\n")}}) {
        QFile w{dir.filePath(QStringLiteral("other.txt"))};
        ASSERT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
        w.write(c.bytes);
        w.close();
        ASSERT_TRUE(other.LoadFromFile(w.fileName()));
        EXPECT_EQ(other.PlainText(), c.text);
    }
}

TEST(MemoFiles, FailuresReturnFalseChangeNothingAndFireNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Memo m{QStringLiteral("keep me")};
    // Makes the memo modified, so the check at the end can tell that a failed save did not clear
    // the flag.
    m.type(QStringLiteral("!"));
    int events = 0;
    m.OnLoad = [&](const QString&) { ++events; };
    m.OnSave = [&](const QString&) { ++events; };
    EXPECT_FALSE(m.LoadFromFile(dir.filePath(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(m.LoadFromFile(dir.path()));  // a folder
    EXPECT_FALSE(m.SaveToFile(dir.filePath(QStringLiteral("no/such/folder/memo.txt"))));
    EXPECT_FALSE(m.SaveToFile(dir.path()));
    EXPECT_EQ(events, 0);
    EXPECT_EQ(m.PlainText(), QStringLiteral("!keep me\r\n"));
    EXPECT_TRUE(m.Modified());
    EXPECT_FALSE(QDir(dir.path()).exists(QStringLiteral("no")));
}

TEST(MemoCompletion, OwnerDrawnListAsksEachItemsHeight)
{
    Memo m;
    TCompletion& c = m.Completion();
    c.ItemHeight = 13;
    std::vector<int> asked;
    // The height comes in as ItemHeight and goes out as the handler leaves it; index 2 answers 0
    // to reach the lower limit of one pixel.
    c.OnMeasureItem = [&](int index, int& height) {
        asked.push_back(index);
        EXPECT_EQ(height, 13);
        height = index == 2 ? 0 : 10 + index;
    };
    // Standard: the settings' height, and nobody is asked.
    EXPECT_EQ(c.ListBoxStyle, lbStandard);
    EXPECT_EQ(c.ItemHeightOf(1), 13);
    EXPECT_TRUE(asked.empty());
    c.ListBoxStyle = lbOwnerDraw;
    EXPECT_EQ(c.ItemHeightOf(0), 10);
    EXPECT_EQ(c.ItemHeightOf(1), 11);
    EXPECT_EQ(c.ItemHeightOf(2), 1);  // never less than a pixel
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2}));
    c.OnMeasureItem = nullptr;
    EXPECT_EQ(c.ItemHeightOf(3), 13);
}

}  // namespace
