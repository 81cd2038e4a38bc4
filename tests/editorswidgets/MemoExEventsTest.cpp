/*
 * Drives a shown tZ72MemoEx with synthetic mouse, wheel and key events and checks what its hooks
 * receive, what it paints and how its menu and completion list behave. Shown builds the memo,
 * turns cells into viewport points, delivers mouse events and takes pictures; Ink then counts
 * pixels in those pictures. Hooks are lambdas that write into local lists and counters, which the
 * expectations read once the event has been handled. Several tests run tables of cases on one
 * memo, so a case starts from the state the previous one left.
 */
#include "Z72.Controls.MemoEx.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A shown memo with the focus, its text set and nothing selected.
struct Shown {
    tZ72MemoEx m;
    explicit Shown(const QString& text, QSize size = {400, 200})
    {
        m.resize(size);
        m.show();
        m.activateWindow();
        m.setFocus();
        // Lets the pending show and activation events arrive before the text goes in, so that
        // tests which send keys or take pictures start from a settled window.
        QApplication::processEvents();
        m.SetPlainText(text);
        m.Unselect();
    }
    QPoint cellPoint(int col, int row, double frac = 0.5) const
    {
        // Takes the gutter into account through EditorLeft but not scrolling, so row 0 is the
        // first visible row. frac is the place inside the cell: column 9 with 0.5 lies 9.5 cell
        // widths right of the text's left edge.
        const QSize c = m.CellRect();
        return QPoint(m.EditorLeft() + int((col + frac) * c.width()), row * c.height() + c.height() / 2);
    }
    void send(QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::NoButton,
              Qt::MouseButtons buttons = Qt::NoButton)
    {
        // The viewport is the widget that receives mouse input in a scroll area. sendEvent is
        // synchronous, so the hooks have already run when this returns, and a double click has to
        // be sent explicitly because nothing here derives it from timing.
        QWidget* v = m.viewport();
        QMouseEvent e(type, QPointF(p), v->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(v, &e);
    }
    QImage image() const
    {
        QApplication::processEvents();
        return m.viewport()->grab().toImage();
    }
};

// Pixels unlike the background in a rectangle of an image.
int Ink(const QImage& img, const QRect& r, const QColor& background)
{
    int n = 0;
    // right() and bottom() of a QRect are inclusive, hence the <= bounds. The comparison is exact,
    // so softened glyph edges count as ink too. The rectangle must lie inside the image: a pixel
    // outside it gives an invalid colour, which would be counted.
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            n += img.pixelColor(x, y) != background;
    return n;
}

TEST(MemoExGutter, PaintHookGetsThePainterInTheGutterFontAndTheRect)
{
    Shown s{QStringLiteral("one\r\ntwo")};
    s.m.SetGutterWidth(30);
    QFont gran = s.m.MemoFont();
    gran.setPointSize(14);
    s.m.GutterFont = gran;
    QList<QRect> rects;
    int pointSize = 0;
    s.m.OnPaintGutter = [&](QPainter& p, const QRect& r) {
        rects << r;
        pointSize = p.font().pointSize();
        // With the rectangle starting at (0, 0) this covers x and y from 2 to 5, so the pixel (3,
        // 3) read below is inside it.
        p.fillRect(QRect(r.left() + 2, r.top() + 2, 4, 4), Qt::red);
    };
    s.m.viewport()->update();
    const QImage img = s.image();
    ASSERT_FALSE(rects.isEmpty());
    // The last rectangle is compared because the hook may run for more than one paint.
    EXPECT_EQ(rects.last(), QRect(0, 0, 30, s.m.viewport()->height()));
    EXPECT_EQ(pointSize, 14);
    EXPECT_EQ(img.pixelColor(3, 3), QColor(Qt::red));
    // Drawn after the gutter's own paint, so what it draws stays; without a gutter it is not called.
    rects.clear();
    s.m.SetGutterWidth(0);
    s.image();
    EXPECT_TRUE(rects.isEmpty());
}

TEST(MemoExGutter, LineNumbersAtEachParagraphsFirstRowOnlyWhenAskedFor)
{
    Shown s{QString()};
    s.m.SetGutterWidth(30);
    // Set before the text so that the text is laid out with it: the second paragraph has 27
    // characters and cannot fit in one row. The assertion on FCount guards this, since the row
    // numbers used below depend on it.
    s.m.FRealRightMargin = 10;
    s.m.SetPlainText(QStringLiteral("first\r\nsecond paragraph that wraps\r\nthird"));
    ASSERT_GT(s.m.LinesEx().GetParagraph(1).FCount, 1);
    const int h = s.m.CellRect().height();
    const QColor gutter = QColorDeTColor(s.m.GutterColor);
    // Counts only the first 26 of the gutter's 30 pixels, over the height of one row.
    auto numberInk = [&](const QImage& img, int row) { return Ink(img, QRect(0, row * h, 26, h), gutter); };
    const QImage without = s.image();
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(numberInk(without, row), 0) << row;
    s.m.GutterLineNumbers = true;
    s.m.viewport()->update();
    const QImage with = s.image();
    // Paragraph 0 takes row 0 and paragraph 1 starts at row 1, so paragraph 2 starts at 1 +
    // wrapped; with three wrapped rows that is row 4. Row 2 is a continuation row whenever wrapped
    // is above 1.
    const int wrapped = s.m.LinesEx().GetParagraph(1).FCount;
    EXPECT_GT(numberInk(with, 0), 0);
    EXPECT_GT(numberInk(with, 1), 0);
    EXPECT_EQ(numberInk(with, 2), 0) << "a wrapped row has no number";
    EXPECT_GT(numberInk(with, 1 + wrapped), 0);
    // A larger gutter font draws larger numbers.
    QFont gran = s.m.GutterFont;
    gran.setPointSize(gran.pointSize() * 2);
    s.m.GutterFont = gran;
    s.m.viewport()->update();
    EXPECT_GT(numberInk(s.image(), 0), numberInk(with, 0));
}

TEST(MemoExFont, MaxCharWidthMakesTheColumnsAsWideAsTheWidestCharacter)
{
    Shown s{QStringLiteral("iiii WWWW")};
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(12);
    s.m.SetMemoFont(f);
    // The expected widths are measured from the same QFont, so they also hold where the system
    // substitutes another family.
    const QFontMetrics fm(f);
    EXPECT_FALSE(s.m.UseMaxCharWidth());
    EXPECT_EQ(s.m.CellRect().width(), fm.horizontalAdvance(QLatin1Char('W')));
    s.m.SetUseMaxCharWidth(true);
    EXPECT_EQ(s.m.CellRect().width(), fm.maxWidth());
    // Integer division: a column that is only partly visible is not counted.
    EXPECT_EQ(s.m.FVisibleColCount, (s.m.viewport()->width() - s.m.EditorLeft()) / fm.maxWidth());
    s.m.SetUseMaxCharWidth(false);
    EXPECT_EQ(s.m.CellRect().width(), fm.horizontalAdvance(QLatin1Char('W')));
}

TEST(MemoExScroll, ScrollBarsWheelAndKeysFireOncePerChange)
{
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("row %1\r\n").arg(i);
    // Sixty rows in a view 150 pixels high leave the vertical bar room to move, which the cases
    // need.
    Shown s{text, {300, 150}};
    int scrolls = 0;
    s.m.OnScroll = [&] { ++scrolls; };
    struct Case {
        const char* what;
        std::function<void(tZ72MemoEx&)> action;
        int expected;
    };
    // The order matters. The second case expects no call only because the first has already put
    // the bar at 5.
    const std::vector<Case> cases{
        {"the vertical bar dragged", [](tZ72MemoEx& m) { m.verticalScrollBar()->setValue(5); }, 1},
        {"the bar set where it is", [](tZ72MemoEx& m) { m.verticalScrollBar()->setValue(5); }, 0},
        {"the wheel",
         [](tZ72MemoEx& m) {
             // An angle delta of -120 is one notch downwards. One notch must give one call,
             // however many rows it moves.
             QWheelEvent w(QPointF(30, 30), m.viewport()->mapToGlobal(QPointF(30, 30)), QPoint(), QPoint(0, -120),
                           Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(m.viewport(), &w);
         },
         1},
        {"Down from the last visible row",
         [](tZ72MemoEx& m) {
             // The caret goes to the last visible row first, so that Down has to scroll. The
             // expected total of 1 also means that this MoveCaret causes no scroll of its own.
             m.MoveCaret(0, m.FLastVisibleRow);
             QTest::keyClick(&m, Qt::Key_Down);
         },
         1},
        {"an arrow inside the view", [](tZ72MemoEx& m) { QTest::keyClick(&m, Qt::Key_Up); }, 0},
    };
    for (const Case& c : cases) {
        scrolls = 0;
        c.action(s.m);
        EXPECT_EQ(scrolls, c.expected) << c.what;
        // Whatever caused the scroll, the bar's value and the top row have to agree afterwards.
        EXPECT_EQ(s.m.verticalScrollBar()->value(), s.m.FTopRow) << c.what;
    }
}

TEST(MemoExMouse, DoubleClickFiresAfterTheWordIsSelected)
{
    Shown s{QStringLiteral("one two three")};
    QStringList seen;
    // The selection is read at the moment the hook fires, so "three" shows that the word was
    // selected by then. Collecting into a list also reveals a second call.
    s.m.OnDblClick = [&] { seen << s.m.GetSelText(); };
    // "three" starts at column 8, so column 9 is its second letter.
    const QPoint p = s.cellPoint(9, 0);
    // The platform's order: press, release, press, double click, release.
    s.send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    s.send(QEvent::MouseButtonRelease, p, Qt::LeftButton);
    s.send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    s.send(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
    s.send(QEvent::MouseButtonRelease, p, Qt::LeftButton);
    EXPECT_EQ(seen, QStringList{QStringLiteral("three")});
}

TEST(MemoExMouse, MouseOverGivesTheTextPositionUnderThePointer)
{
    Shown s{QStringLiteral("abcdef\r\nghijkl")};
    s.m.SetGutterWidth(20);
    std::vector<QPoint> seen;
    s.m.OnMouseOver = [&](int x, int y) { seen.emplace_back(x, y); };
    const int h = s.m.CellRect().height();
    // Two moves inside the cell before column 2 (the caret position 2), then on to row 1.
    s.send(QEvent::MouseMove, s.cellPoint(1, 0, 0.6));
    s.send(QEvent::MouseMove, s.cellPoint(1, 0, 0.9));
    s.send(QEvent::MouseMove, s.cellPoint(3, 1, 0.2));
    s.send(QEvent::MouseMove, QPoint(5, 5));           // over the gutter
    s.send(QEvent::MouseMove, QPoint(s.cellPoint(1, 0).x(), 5 * h));  // below the text
    // 0.6 and 0.9 of cell 1 are both nearer its right edge and give position 2, reported once; 0.2
    // of cell 3 gives 3. The gutter and the empty area below the text add nothing.
    EXPECT_EQ(seen, (std::vector<QPoint>{{2, 0}, {3, 1}}));
    // Without the step every move over the text counts.
    seen.clear();
    s.m.MouseOverStep = false;
    s.send(QEvent::MouseMove, s.cellPoint(3, 1, 0.2));
    s.send(QEvent::MouseMove, s.cellPoint(3, 1, 0.3));
    EXPECT_EQ(seen, (std::vector<QPoint>{{3, 1}, {3, 1}}));
}

TEST(MemoExKeys, KeyDownAndKeyPressHooksComeFirstAndCanSwallow)
{
    Shown s{QStringLiteral("ab")};
    s.m.MoveCaret(2, 0);
    std::vector<int> downs;
    // The key comes by reference, and setting it to 0 swallows it before the memo acts. OnKeyPress
    // does the same for characters with a null QChar.
    s.m.OnKeyDown = [&](int& key, quint16&) {
        downs.push_back(key);
        if (key == Qt::Key_Tab || key == Qt::Key_Backspace)
            key = 0;
    };
    s.m.OnKeyPress = [&](QChar& c) {
        if (c == u'q')
            c = QChar();
    };
    QTest::keyClick(&s.m, Qt::Key_Tab);
    QTest::keyClick(&s.m, Qt::Key_Backspace);
    QTest::keyClicks(&s.m, QStringLiteral("xqy"));
    // From "ab" with the caret at the end, Backspace removes nothing, x and y are typed and q is
    // dropped. PlainText ends the last line with a line break as well.
    EXPECT_EQ(s.m.PlainText(), QStringLiteral("abxy\r\n"));
    // Q is still listed here because it is swallowed only later, in OnKeyPress.
    EXPECT_EQ((std::vector<int>{Qt::Key_Tab, Qt::Key_Backspace, Qt::Key_X, Qt::Key_Q, Qt::Key_Y}), downs);
    EXPECT_TRUE(s.m.hasFocus()) << "a swallowed Tab moves no focus";
}

TEST(MemoExPaint, AttributeHooksRunAroundTheLineColouring)
{
    Shown s{QStringLiteral("abc")};
    std::vector<std::string> order;
    int styleSeen = -1;
    // The three hooks work on the same attributes in turn: the bold style set here is visible to
    // the colouring, and the colour set there is visible to AfterLineAttrs, whose value is the one
    // that stays.
    s.m.BeforeLineAttrs = [&](const QString& line, int index, TLineAttrs& a) {
        order.push_back("before");
        EXPECT_EQ(line, QStringLiteral("abc"));
        EXPECT_EQ(index, 0);
        a[0].Style = mfsBold;
    };
    s.m.OnGetLineAttr = [&](const QString&, int, const TSelAttrs&, TLineAttrs& a) {
        order.push_back("colouring");
        styleSeen = a[0].Style;
        a[1].FC = 0x00FF0000;
    };
    s.m.AfterLineAttrs = [&](const QString&, int, TLineAttrs& a) {
        order.push_back("after");
        EXPECT_EQ(a[1].FC, TColor(0x00FF0000));
        a[1].FC = 0x000000FF;
    };
    // The attributes are kept with the paragraph, so they are discarded here to have the hooks run
    // on the next paint.
    s.m.LinesEx().InvalidateAttrs();
    s.m.viewport()->update();
    s.image();
    ASSERT_GE(order.size(), 3u);
    // Only the first three entries are compared, as further paints may add more.
    EXPECT_EQ((std::vector<std::string>(order.begin(), order.begin() + 3)),
              (std::vector<std::string>{"before", "colouring", "after"}));
    EXPECT_EQ(styleSeen, int(mfsBold));
    const TLineAttrs& a = s.m.LinesEx().GetParagraph(0).FAttrs;
    EXPECT_EQ(a[0].Style, int(mfsBold));
    EXPECT_EQ(a[1].FC, TColor(0x000000FF));
}

// The menu's action for a command.
QAction* ActionOf(QMenu* menu, quint16 command)
{
    // Separators are skipped because an action without data converts to 0 and could be taken for a
    // command of that number.
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->data().toInt() == command)
            return a;
    return nullptr;
}

TEST(MemoExContextMenu, ItemsEnabledAsTheyApplyAndRunTheirCommands)
{
    Shown s{QStringLiteral("hello world")};
    struct Case {
        const char* what;
        std::function<void(tZ72MemoEx&)> setup;
        // Undo, Redo, Cut, Copy, Paste, Delete, Select All
        std::array<bool, 7> enabled;
    };
    // The cases build on each other: "pasted", put on the clipboard by the second, is why Paste is
    // on after the edit and in the empty memo. Read-only turns Paste off despite that text,
    // leaving just Copy and Select All.
    const std::vector<Case> cases{
        {"nothing selected, empty clipboard",
         [](tZ72MemoEx& m) {
             m.Unselect();
             QGuiApplication::clipboard()->clear();
         },
         {false, false, false, false, false, false, true}},
        {"a selection (undoable like a caret move) and text to paste",
         [](tZ72MemoEx& m) {
             m.ExtendSelection(0, 0);
             m.ExtendSelection(5, 0);
             QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
         },
         {true, false, true, true, true, true, true}},
        {"after an edit", [](tZ72MemoEx& m) { m.Command(u'!'); }, {true, false, false, false, true, false, true}},
        {"read-only with a selection",
         [](tZ72MemoEx& m) {
             m.SetReadOnly(true);
             m.SelectAll();
         },
         {false, false, false, true, false, false, true}},
        {"an empty memo",
         [](tZ72MemoEx& m) {
             m.SetReadOnly(false);
             m.SetPlainText(QString());
         },
         {false, false, false, false, true, false, false}},
    };
    const quint16 commands[] = {mcUndo, mcRedo, mcCut, mcCopy, mcPaste, mcDeleteSelection, mcSelectAll};
    for (const Case& c : cases) {
        c.setup(s.m);
        // Made after the setup, because the states checked are those the menu gets when it is
        // created.
        std::unique_ptr<QMenu> menu{s.m.CreateContextMenu(nullptr)};
        for (size_t i = 0; i < 7; ++i) {
            QAction* a = ActionOf(menu.get(), commands[i]);
            ASSERT_NE(a, nullptr) << c.what << " " << i;
            EXPECT_EQ(a->isEnabled(), c.enabled[i]) << c.what << ": " << a->text().toStdString();
        }
    }
    // The actions run their commands: select all, copy (the clipboard change fires), delete.
    s.m.SetPlainText(QStringLiteral("some text"));
    int changes = 0;
    s.m.OnClipboardChange = [&] { ++changes; };
    std::unique_ptr<QMenu> menu{s.m.CreateContextMenu(nullptr)};
    ActionOf(menu.get(), mcSelectAll)->trigger();
    EXPECT_EQ(s.m.GetSelText(), QStringLiteral("some text"));
    // A new menu is needed: the first was created with nothing selected, so its Copy is disabled,
    // and trigger() does nothing on a disabled action. Delete can use this same menu because
    // copying keeps the selection.
    menu.reset(s.m.CreateContextMenu(nullptr));
    ActionOf(menu.get(), mcCopy)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("some text"));
    EXPECT_EQ(changes, 1);
    ActionOf(menu.get(), mcDeleteSelection)->trigger();
    EXPECT_EQ(s.m.PlainText(), QStringLiteral("\r\n"));
    // The right button's menu pops up over the text.
    const QPoint p = s.cellPoint(1, 0);
    QContextMenuEvent e(QContextMenuEvent::Mouse, p, s.m.viewport()->mapToGlobal(p));
    QApplication::sendEvent(s.m.viewport(), &e);
    auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(ActionOf(shown, mcPaste), nullptr);
    // Closed explicitly so that the open popup does not take the input of a later test.
    shown->close();
}

TEST(MemoExCompletionList, OwnerDrawnItemsTakeTheHeightsTheirOwnerGives)
{
    Shown s{QString()};
    TCompletion& c = s.m.Completion();
    c.Enabled = true;
    QStringList noms;
    for (int i = 0; i < 8; ++i)
        noms << QStringLiteral("Nom%1=item %1").arg(i);
    c.SetIdentifiers(noms);
    c.ListBoxStyle = lbOwnerDraw;
    // Item heights run from 10 for the first to 24 for the eighth, all different, so a height
    // given to the wrong item would show.
    c.OnMeasureItem = [](int index, int& height) { height = 10 + 2 * index; };
    std::vector<int> widgetAsked;
    s.m.OnCompletionMeasureItem = [&](QListWidget*, int index, int& height) {
        widgetAsked.push_back(index);
        // The memo's hook receives the height that OnMeasureItem has already set, so it runs
        // second and could still change it.
        EXPECT_EQ(height, 10 + 2 * index);
    };
    QTest::keyClicks(&s.m, QStringLiteral("Nom"));
    s.m.Command(mcCompleteIdentifier);
    QListWidget* l = s.m.CompletionList();
    ASSERT_TRUE(l->isVisible());
    QApplication::processEvents();
    // Starts at 2 for the same extra pixels that the standard list adds below. Only the first
    // DropDownCount items are summed: with six of them it would be 2 + 10 + 12 + 14 + 16 + 18 + 20
    // = 92.
    int six = 2;
    for (int i = 0; i < l->count(); ++i) {
        EXPECT_EQ(l->visualItemRect(l->item(i)).height(), 10 + 2 * i) << i;
        if (i < c.DropDownCount)
            six += 10 + 2 * i;
    }
    EXPECT_EQ(l->height(), six);
    EXPECT_EQ(widgetAsked.size(), size_t(l->count()));
    c.CloseUp(false);
    // Standard again: the fixed height, nobody asked.
    c.ListBoxStyle = lbStandard;
    // Emptied after the first opening, so that the later check sees only calls made for the
    // standard list.
    widgetAsked.clear();
    s.m.Command(mcCompleteIdentifier);
    ASSERT_TRUE(l->isVisible());
    EXPECT_EQ(l->visualItemRect(l->item(3)).height(), c.ItemHeight);
    EXPECT_EQ(l->height(), c.DropDownCount * c.ItemHeight + 2);
    EXPECT_TRUE(widgetAsked.empty());
    c.CloseUp(false);
}

}  // namespace
