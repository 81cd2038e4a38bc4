/*
 * Checks how the memo's paragraph store cuts text into paragraphs and those into display rows, and
 * that its bookkeeping stays right as the text changes. LinesEx() is the store: Strings and Count
 * speak of paragraphs, GetParaString and GetParaLineCount of rows, and ParaToCaret and CaretToPara
 * turn a place in one into a place in the other. Tests set the wrap fields first and put the text
 * in afterwards, as the rows are cut while it is stored. FRealRightMargin is the column the wrap
 * uses.
 */
#include "Z72.Controls.MemoEx.Editor.h"

#include <gtest/gtest.h>

namespace {

QStringList rows(const TCustomMemoExEditor& m)
{
    QStringList r;
    for (int i = 0; i < m.LinesEx().GetParaLineCount(); ++i)
        r << m.LinesEx().GetParaString(i);
    return r;
}

QStringList paragraphs(const TCustomMemoExEditor& m)
{
    QStringList r;
    for (int i = 0; i < m.LinesEx().Count(); ++i)
        r << m.LinesEx().Strings(i);
    return r;
}

struct StoreCase {
    // GoogleTest gets it as part of the test's name, so it must be unique and without blanks.
    const char* name;
    bool wrap;
    bool alternat;
    int margin;
    std::function<void(TMemoExStrings&)> fill;
    QStringList paragraphs;
    QStringList rows;
};

class MemoStore : public ::testing::TestWithParam<StoreCase> {};

TEST_P(MemoStore, KeepsParagraphsAndDisplayRows)
{
    const StoreCase& c = GetParam();
    TCustomMemoExEditor m;
    m.SetWordWrap(c.wrap);
    m.WordWrapAlternat = c.alternat;
    m.FRealRightMargin = c.margin;
    c.fill(m.LinesEx());
    EXPECT_EQ(paragraphs(m), c.paragraphs);
    EXPECT_EQ(rows(m), c.rows);
    // First-row indices always add up.
    int pre = 0;
    // FCount is a paragraph's number of rows and FPreCount the rows before it, so the running sum
    // must match at each step and end at the total.
    for (int i = 0; i < m.LinesEx().Count(); ++i) {
        EXPECT_EQ(m.LinesEx().GetParagraph(i).FPreCount, pre);
        pre += m.LinesEx().GetParagraph(i).FCount;
    }
    EXPECT_EQ(pre, m.LinesEx().GetParaLineCount());
}

const QString kA14 = QStringLiteral("aaaa bbbb cccc");

// At margin 10, "aaaa bbbb cccc" is cut behind the second blank, which stays on its row. A blank
// in first place is no cutting point, so " abcdefghijklm" is cut hard after ten characters. In the
// alternate mode rows 0, 2 and 4 end at column 10 whatever stands there, and rows 1 and 3 at a
// blank: "aaaa bbbbb", then "bb ccc ".
INSTANTIATE_TEST_SUITE_P(
    Cases, MemoStore,
    ::testing::Values(
        StoreCase{"AddCollapsesBreakRuns", false, false, 80,
                  [](TMemoExStrings& s) { s.Add(QStringLiteral("a\r\n\r\nb")); }, {"a", "b"}, {"a", "b"}},
        StoreCase{"TextKeepsEmptyLines", false, false, 80,
                  [](TMemoExStrings& s) { s.SetTextStr(QStringLiteral("a\r\n\r\nb")); }, {"a", "", "b"},
                  {"a", "", "b"}},
        StoreCase{"TextCutsAtLoneCrAndLf", false, false, 80,
                  [](TMemoExStrings& s) { s.SetTextStr(QStringLiteral("a\rb\nc\r\n")); }, {"a", "b", "c"},
                  {"a", "b", "c"}},
        StoreCase{"AddExpandsTabs", false, false, 80, [](TMemoExStrings& s) { s.Add(QStringLiteral("x\ty")); },
                  {"x    y"}, {"x    y"}},
        StoreCase{"PutKeepsTabs", false, false, 80,
                  [](TMemoExStrings& s) {
                      // Put replaces a paragraph, so there has to be one at index 0 first.
                      s.Add(QString());
                      s.Put(0, QStringLiteral("x\ty"));
                  },
                  {"x\ty"}, {"x\ty"}},
        StoreCase{"WrapAtBlank", true, false, 10, [](TMemoExStrings& s) { s.Add(kA14); }, {kA14},
                  {"aaaa bbbb ", "cccc"}},
        StoreCase{"WrapLongWordHard", true, false, 10,
                  [](TMemoExStrings& s) { s.Add(QStringLiteral("abcdefghijklmno")); }, {"abcdefghijklmno"},
                  {"abcdefghij", "klmno"}},
        StoreCase{"FirstCharacterNotLookedAt", true, false, 10,
                  [](TMemoExStrings& s) { s.Add(QStringLiteral(" abcdefghijklm")); }, {" abcdefghijklm"},
                  {" abcdefghi", "jklm"}},
        StoreCase{"ExactWidthStaysOneRow", true, false, 10,
                  [](TMemoExStrings& s) { s.Add(QStringLiteral("abcdefghij")); }, {"abcdefghij"},
                  {"abcdefghij"}},
        StoreCase{"AlternateCutsEvenRowsAtColumn", true, true, 10,
                  [](TMemoExStrings& s) {
                      s.Add(QStringLiteral("aaaa bbbbbbb ccc dddddd eeee ffff gggg hhhh iiii"));
                  },
                  {"aaaa bbbbbbb ccc dddddd eeee ffff gggg hhhh iiii"},
                  {"aaaa bbbbb", "bb ccc ", "dddddd eee", "e ffff ", "gggg hhhh ", "iiii"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MemoStore, TextOffsetsAndErrors)
{
    TCustomMemoExEditor m;
    EXPECT_EQ(m.LinesEx().Text(), QString());
    m.LinesEx().Add(QStringLiteral("x"));
    EXPECT_EQ(m.LinesEx().Text(), QStringLiteral("x\r\n"));
    // Each paragraph counts its length plus 2 for CR LF: "ab" puts the next at 4 and "c" the one
    // after at 4 + 3 = 7.
    m.LinesEx().SetTextStr(QStringLiteral("ab\r\nc\r\nd"));
    EXPECT_EQ(m.LinesEx().ParaTextOffset(1), 4);
    EXPECT_EQ(m.LinesEx().ParaTextOffset(2), 7);
    // Reading past the end gives an empty string, unlike the calls below, which throw.
    EXPECT_EQ(m.LinesEx().Strings(5), QString());
    EXPECT_EQ(m.LinesEx().GetParaString(5), QString());
    const QString before = m.PlainText();
    for (const auto& bad : std::vector<std::function<void()>>{
             [&] { m.LinesEx().Delete(5); }, [&] { m.LinesEx().Put(3, QStringLiteral("z")); },
             [&] { m.LinesEx().Insert(4, QStringLiteral("z")); }, [&] { (void)m.LinesEx().GetParagraph(-1); },
             [&] { m.LinesEx().PutParaString(9, QStringLiteral("z")); }, [&] {
                 int a, b;
                 m.LinesEx().CaretToPara(0, 7, a, b);
             }}) {
        try {
            bad();
            ADD_FAILURE() << "no error";
        } catch (const EMemoExError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Lista fuera de índice"));
        }
    }
    EXPECT_EQ(m.PlainText(), before);
    EXPECT_THROW(m.SetRightMargin(7), EInvalidRightMarginValue);
    EXPECT_EQ(m.RightMargin(), 80);
    m.SetRightMargin(8);
    EXPECT_EQ(m.RightMargin(), 8);
    // The margin property and the wrap column are separate here: setting one to 8 leaves the other
    // at 80, so tests that need narrow rows set the field itself.
    EXPECT_EQ(m.FRealRightMargin, 80);
}

TEST(MemoStore, RowReplacementRewrapsTheParagraphAndRecountsOnlyWhenNeeded)
{
    TCustomMemoExEditor m;
    m.FRealRightMargin = 10;
    m.LinesEx().SetTextStr(QStringLiteral("aaaa bbbb cccc\r\nnext"));
    ASSERT_EQ(m.LinesEx().GetParagraph(1).FPreCount, 2);
    m.LinesEx().PutParaString(1, QStringLiteral("dddd"));
    EXPECT_EQ(m.LinesEx().GetParagraph(1).FPreCount, 2);
    // The new row is joined to the kept first one and the paragraph is cut again: "aaaa bbbb ",
    // "dddd eeee ", "ffff gggg". That is one row more, so the next paragraph starts at 3.
    m.LinesEx().PutParaString(1, QStringLiteral("dddd eeee ffff gggg"));
    EXPECT_EQ(m.LinesEx().Strings(0), QStringLiteral("aaaa bbbb dddd eeee ffff gggg"));
    EXPECT_EQ(m.LinesEx().GetParagraph(0).FCount, 3);
    EXPECT_EQ(m.LinesEx().GetParagraph(1).FPreCount, 3);
}

TEST(MemoStore, CaretConversions)
{
    TCustomMemoExEditor m;
    m.FRealRightMargin = 10;
    m.LinesEx().SetTextStr(QStringLiteral("aaaa bbbb cccc\r\nxy"));
    int x, y, px, py;
    // The end of a row stays on that row.
    m.LinesEx().ParaToCaret(0, 10, x, y);
    // Offset 10 could also be column 0 of row 1; offset 11 then is 11 - 10 = 1 on that row.
    EXPECT_EQ(QPoint(x, y), QPoint(10, 0));
    m.LinesEx().ParaToCaret(0, 11, x, y);
    EXPECT_EQ(QPoint(x, y), QPoint(1, 1));
    // Row 0 holds ten characters, so column 2 of row 1 is offset 12.
    m.LinesEx().CaretToPara(2, 1, px, py);
    EXPECT_EQ(QPoint(px, py), QPoint(12, 0));
    // Beyond the whole text: the end of the last row.
    m.LinesEx().ParaToCaret(5, 40, x, y);
    EXPECT_EQ(QPoint(x, y), QPoint(2, 2));
}

TEST(MemoStore, AssigningTextClearsUndoAndMovesTheCaretEvenWhenEqual)
{
    TCustomMemoExEditor m;
    m.SetVisibleCounts(40, 10);
    m.SetPlainText(QStringLiteral("abc\r\n"));
    m.MoveCaret(3, 0);
    m.Command(u'x');
    ASSERT_TRUE(m.CanUndo());
    const QString t = m.PlainText();
    m.SetPlainText(t);  // the same text through PlainText changes nothing
    EXPECT_TRUE(m.CanUndo());
    EXPECT_EQ(m.CaretX(), 4);
    m.LinesEx().SetTextStr(t);  // the store's assignment always starts again
    EXPECT_FALSE(m.CanUndo());
    EXPECT_EQ(QPoint(m.CaretX(), m.CaretY()), QPoint(0, 0));
    m.SetPlainText(QStringLiteral("abcx"));  // without the final CR LF it differs
    EXPECT_EQ(m.PlainText(), QStringLiteral("abcx\r\n"));
}

}  // namespace

// Paragraph offsets are remembered between calls: after every kind of change each one must still be
// where the whole text puts it.
TEST(MemoStore, ParagraphOffsetsFollowEveryChange)
{
    TCustomMemoExEditor m;
    m.SetWordWrap(true);
    // Narrow enough that paragraphs take several rows; those cuts must add nothing to the offsets.
    m.FRealRightMargin = 6;
    m.LinesEx().SetTextStr(QStringLiteral("alpha beta\r\n\r\ngamma\r\ndelta epsilon zeta\r\neta"));
    auto comprova = [&m](const char* pas) {
        const QString text = m.LinesEx().Text();
        int esperat = 0;
        // Runs one past the last paragraph, where the offset is the length of the whole text.
        // Asking for each offset also fills what is remembered, so the next change has something
        // to make stale.
        for (int i = 0; i <= m.LinesEx().Count(); ++i) {
            EXPECT_EQ(m.LinesEx().ParaTextOffset(i), esperat) << pas << " paragraph " << i;
            if (i < m.LinesEx().Count())
                esperat += int(m.LinesEx().Strings(i).size()) + 2;
        }
        EXPECT_EQ(m.LinesEx().ParaTextOffset(m.LinesEx().Count()), int(text.size())) << pas;
    };
    comprova("loaded");
    m.LinesEx().Put(1, QStringLiteral("a much longer second paragraph"));
    comprova("put");
    m.LinesEx().Insert(0, QStringLiteral("first"));
    comprova("insert");
    // Row 2 is "beta", the second row of paragraph 1, which becomes "alpha x"; paragraph 2 moves
    // from 19 to 16.
    m.LinesEx().PutParaString(2, QStringLiteral("x"));
    comprova("row replaced");
    m.LinesEx().Delete(3);
    comprova("delete");
    m.LinesEx().Add(QStringLiteral("last"));
    comprova("add");
    // With no paragraph left the loop still asks for index 0, which must be 0.
    m.LinesEx().Clear();
    comprova("clear");
    m.LinesEx().SetTextStr(QStringLiteral("one\r\ntwo"));
    comprova("reloaded");
}
