#include "Z72.Controls.MemoEx.h"
#include "Z72.Controls.MemoExDemo.h"
#include "ProcesFill.h"
#include "ServidorX.h"
#include "TestSupport.h"

#include <QApplication>
#include <memory>
#include <QClipboard>
#include <QImage>
#include <QLibrary>
#include <QProcess>
#include <QStandardPaths>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A shown memo with the focus, its text set and nothing selected.
struct MemoShown {
    tZ72MemoEx m;
    explicit MemoShown(const QString& text, QSize size = {400, 200})
    {
        m.resize(size);
        m.show();
        m.activateWindow();
        m.setFocus();
        QApplication::processEvents();
        m.SetPlainText(text);
        m.Unselect();
    }
    QPoint caret() const { return {m.CaretX(), m.CaretY()}; }
    // The centre of a cell, moved by a fraction of a cell to the right.
    QPoint cellPoint(int col, int row, double frac = 0.5) const
    {
        const QSize c = m.CellRect();
        return QPoint(m.EditorLeft() + int((col + frac) * c.width()), row * c.height() + c.height() / 2);
    }
};

struct Key {
    int key;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    QString text{};  // typed instead of a key when not empty
};

struct KeyCase {
    const char* name;
    QString text;
    QPoint caret;
    std::vector<Key> keys;
    QString expected;
    QPoint expectedCaret;
    QString selected;
    std::function<void(tZ72MemoEx&)> setup = nullptr;
};

class MemoKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MemoKeys, TypedSequenceGivesTextCaretAndSelection)
{
    const KeyCase& c = GetParam();
    MemoShown s(c.text);
    if (c.setup)
        c.setup(s.m);
    s.m.MoveCaret(c.caret.x(), c.caret.y());
    for (const Key& k : c.keys) {
        if (!k.text.isEmpty())
            for (QChar ch : k.text) {
                if (ch.unicode() < 128)
                    QTest::keyClicks(&s.m, QString(ch));
                else {  // a character no ASCII key gives
                    QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                    QApplication::sendEvent(&s.m, &e);
                }
            }
        else
            QTest::keyClick(&s.m, Qt::Key(k.key), k.mods);
    }
    QApplication::processEvents();
    EXPECT_EQ(s.m.PlainText(), c.expected);
    EXPECT_EQ(s.caret(), c.expectedCaret);
    EXPECT_EQ(s.m.GetSelText(), c.selected);
}

const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;

INSTANTIATE_TEST_SUITE_P(
    Cases, MemoKeys,
    ::testing::Values(
        KeyCase{"TypingInserts", "", {0, 0}, {{0, {}, "abc"}}, "abc\r\n", {3, 0}, ""},
        KeyCase{"CtrlKCtrlTSelectsTheWord", "hello world", {1, 0}, {{Qt::Key_K, kCtrl}, {Qt::Key_T, kCtrl}},
                "hello world\r\n", {5, 0}, "hello"},
        KeyCase{"CtrlKThenUnboundKeyDoesNothing", "hello", {1, 0}, {{Qt::Key_K, kCtrl}, {Qt::Key_X}},
                "hello\r\n", {1, 0}, ""},
        KeyCase{"CtrlQThenCGoesToTheEnd", "ab\r\ncd", {0, 0}, {{Qt::Key_Q, kCtrl}, {Qt::Key_C}}, "ab\r\ncd\r\n",
                {2, 1}, ""},
        KeyCase{"SmartHomeGoesToTheFirstNonBlank", "   text", {6, 0}, {{Qt::Key_Home}}, "   text\r\n", {3, 0}, "",
                [](tZ72MemoEx& m) { m.FSimpleBeginLine = false; }},
        KeyCase{"SmartHomeTwiceGoesToColumnZero", "   text", {6, 0}, {{Qt::Key_Home}, {Qt::Key_Home}},
                "   text\r\n", {0, 0}, "", [](tZ72MemoEx& m) { m.FSimpleBeginLine = false; }},
        KeyCase{"CtrlRightFromTheLastWordGoesToTheRowEnd", "ab cd\r\n   ef", {4, 0}, {{Qt::Key_Right, kCtrl}},
                "ab cd\r\n   ef\r\n", {5, 0}, ""},
        KeyCase{"CtrlRightTwiceSkipsTheLeadingBlanks", "ab cd\r\n   ef", {4, 0},
                {{Qt::Key_Right, kCtrl}, {Qt::Key_Right, kCtrl}}, "ab cd\r\n   ef\r\n", {3, 1}, ""},
        KeyCase{"CtrlLeftAfterBlanksGoesToThePreviousRowEnd", "abc\r\n   x", {3, 1}, {{Qt::Key_Left, kCtrl}},
                "abc\r\n   x\r\n", {3, 0}, ""},
        KeyCase{"EnterKeepsTheIndentation", "    abc def", {8, 0}, {{Qt::Key_Return}}, "    abc \r\n    def\r\n",
                {4, 1}, ""},
        KeyCase{"BackspaceJoinsParagraphs", "ab\r\ncd", {0, 1}, {{Qt::Key_Backspace}}, "abcd\r\n", {2, 0}, ""},
        KeyCase{"ShiftArrowsSelect", "abcdef", {1, 0}, {{Qt::Key_Right, kShift}, {Qt::Key_Right, kShift}},
                "abcdef\r\n", {3, 0}, "bc"},
        KeyCase{"TypingReplacesTheSelection", "abcdef", {1, 0},
                {{Qt::Key_Right, kShift}, {Qt::Key_Right, kShift}, {0, {}, "X"}}, "aXdef\r\n", {2, 0}, ""},
        KeyCase{"TabOnASelectionIndentsAndKeepsIt", "ab\r\ncd", {0, 0},
                {{Qt::Key_Down, kShift}, {Qt::Key_Tab}}, "    ab\r\ncd\r\n", {0, 1}, "ab"},
        KeyCase{"TabInsertsBlanksToTheNextStop", "ab", {2, 0}, {{Qt::Key_Tab}}, "ab  \r\n", {4, 0}, ""},
        KeyCase{"CtrlZUndoesTheTyping", "ab", {2, 0}, {{0, {}, "xyz"}, {Qt::Key_Z, kCtrl}}, "ab\r\n", {2, 0}, ""},
        KeyCase{"ReadOnlyRefusesEdits", "ab", {2, 0},
                {{0, {}, "x"}, {Qt::Key_Backspace}, {Qt::Key_Return}, {Qt::Key_V, kCtrl}}, "ab\r\n", {2, 0}, "",
                [](tZ72MemoEx& m) { m.SetReadOnly(true); }},
        KeyCase{"EuroSignIsTyped", "", {0, 0}, {{0, {}, QStringLiteral("5€")}}, "5€\r\n", {2, 0}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MemoExMouse, ClicksByHalfCharactersShiftClickAndDoubleClick)
{
    MemoShown s(QStringLiteral("one two three"));
    QWidget* v = s.m.viewport();
    QTest::mouseClick(v, Qt::LeftButton, {}, s.cellPoint(4, 0, 0.3));
    EXPECT_EQ(s.caret(), QPoint(4, 0));
    QTest::mouseClick(v, Qt::LeftButton, {}, s.cellPoint(4, 0, 0.7));
    EXPECT_EQ(s.caret(), QPoint(5, 0));
    QTest::mouseClick(v, Qt::LeftButton, Qt::ShiftModifier, s.cellPoint(8, 0, 0.2));
    EXPECT_EQ(s.m.GetSelText(), QStringLiteral("wo "));
    // A double click on the blank after a word selects the word; its own presses do not undo it.
    // The platform's order: press, release, press, double click, release.
    const QPoint p = s.cellPoint(7, 0, 0.2);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                           QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const bool premut = t != QEvent::MouseButtonRelease;
        QMouseEvent e(t, QPointF(p), v->mapToGlobal(QPointF(p)), Qt::LeftButton,
                      premut ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(v, &e);
    }
    EXPECT_EQ(s.m.GetSelText(), QStringLiteral("two"));
    EXPECT_EQ(s.caret(), QPoint(7, 0));
}

TEST(MemoExMouse, DragAutoScrollsByAPageOrARowPerTick)
{
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("line %1\r\n").arg(i);
    MemoShown s(text, {300, 150});
    QWidget* v = s.m.viewport();
    const int visible = s.m.FVisibleRowCount;
    ASSERT_GT(visible, 2);
    QTest::mousePress(v, Qt::LeftButton, {}, s.cellPoint(1, 1));
    auto move = [&](int y) {
        QMouseEvent e(QEvent::MouseMove, QPointF(20, y), v->mapToGlobal(QPointF(20, y)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(v, &e);
    };
    move(v->height() + 30);
    EXPECT_TRUE(s.m.AutoScrollActive());
    const int row0 = s.m.CaretY();
    s.m.ScrollTimerTick();
    EXPECT_EQ(s.m.CaretY(), row0 + visible);
    move(v->height() + 10);
    const int row1 = s.m.CaretY();
    s.m.ScrollTimerTick();
    EXPECT_EQ(s.m.CaretY(), row1 + 1);
    EXPECT_GE(s.m.FTopRow, s.m.CaretY() - visible + 1);
    EXPECT_TRUE(s.m.SelectedText());
    QTest::mouseRelease(v, Qt::LeftButton, {}, QPoint(20, 20));
}

TEST(MemoExState, DisabledMemoIsCoveredButScrollsAndEntryLeavingSelect)
{
    QString text;
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("row %1\r\n").arg(i);
    MemoShown s(text, {300, 150});
    s.m.SetEnabled(false);
    EXPECT_FALSE(s.m.Enabled());
    EXPECT_TRUE(s.m.ReadOnly());
    s.m.MoveCaret(0, 0);
    // The click goes to what lies under the pointer: the cover.
    QWidget* debaix = s.m.viewport()->childAt(s.cellPoint(3, 2));
    ASSERT_NE(debaix, nullptr);
    QTest::mouseClick(debaix, Qt::LeftButton, {}, debaix->mapFrom(s.m.viewport(), s.cellPoint(3, 2)));
    EXPECT_EQ(s.caret(), QPoint(0, 0));
    QWheelEvent w(QPointF(30, 30), s.m.viewport()->mapToGlobal(QPointF(30, 30)), QPoint(), QPoint(0, -120),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(s.m.viewport(), &w);
    EXPECT_EQ(s.m.FTopRow, QApplication::wheelScrollLines());
    EXPECT_EQ(s.m.verticalScrollBar()->value(), s.m.FTopRow);
    s.m.SetEnabled(true);
    EXPECT_FALSE(s.m.ReadOnly());
    // Entering selects everything and remembers the text; leaving drops the selection.
    s.m.clearFocus();
    s.m.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Everything up to the end of the last row (the final line break is no character of a row).
    EXPECT_EQ(s.m.GetSelText(), text.chopped(2));
    EXPECT_EQ(s.m.TexteInicial, text);
    s.m.clearFocus();
    QApplication::processEvents();
    EXPECT_FALSE(s.m.SelectedText());
}

TEST(MemoExState, PostedCommandsAndTheSystemClipboard)
{
    MemoShown s(QStringLiteral("abc"));
    s.m.MoveCaret(0, 0);
    TMemoExCommandEvent e(65536 + mcCaretRight);
    QApplication::sendEvent(&s.m, &e);
    EXPECT_EQ(s.caret(), QPoint(1, 0));
    s.m.PostCommand(mcLineEnd);
    QApplication::processEvents();
    EXPECT_EQ(s.caret(), QPoint(3, 0));
    QGuiApplication::clipboard()->setText(QStringLiteral("keep"));
    s.m.Command(mcCopy);  // nothing selected
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("keep"));
    QGuiApplication::clipboard()->setText(QStringLiteral("x\ny\tz"));
    QTest::keyClick(&s.m, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(s.m.PlainText(), QStringLiteral("abcx\r\ny    z\r\n"));
    s.m.Command(mcSelectAll);
    QTest::keyClick(&s.m, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("abcx\r\ny    z"));
}

TEST(MemoExKeys, BookmarksTakeTheDigitKeyWhateverTheLayoutGives)
{
    MemoShown s(QStringLiteral("uno\ndos\ntres\ncuatro"));
    // What X11 delivers: the layout's symbol with the key code of the digit row's key.
    const auto premsa = [&](int key, Qt::KeyboardModifiers mods, quint32 codi, const QString& text) {
        QKeyEvent e(QEvent::KeyPress, key, mods, codi, 0, 0, text);
        QApplication::sendEvent(&s.m, &e);
    };
    s.m.MoveCaret(1, 2);
    premsa(Qt::Key_NumberSign, Qt::ControlModifier | Qt::ShiftModifier, 12, QStringLiteral("#"));  // Shift+3, US
    ASSERT_TRUE(s.m.GetBookmark(3).Valid);
    EXPECT_EQ(s.m.GetBookmark(3).Y, 2);
    s.m.MoveCaret(0, 0);
    premsa(Qt::Key_periodcentered, Qt::ControlModifier | Qt::ShiftModifier, 19, QStringLiteral("="));  // Shift+0, ES
    ASSERT_TRUE(s.m.GetBookmark(0).Valid);
    s.m.MoveCaret(0, 3);
    premsa(Qt::Key_QuoteDbl, Qt::ControlModifier, 12, QStringLiteral("\""));  // Ctrl+3, AZERTY
    EXPECT_EQ(s.caret(), QPoint(1, 2));
    // A symbol key outside the digit row stays what it is; the text is unchanged throughout.
    premsa(Qt::Key_NumberSign, Qt::ControlModifier | Qt::ShiftModifier, 51, QStringLiteral("#"));
    EXPECT_EQ(s.caret(), QPoint(1, 2));
    EXPECT_EQ(s.m.PlainText(), QStringLiteral("uno\r\ndos\r\ntres\r\ncuatro\r\n"));
}

// Real key presses on an X display: the X server's own test extension (XTest) presses the keys,
// found by their symbols, as a keyboard would; the libraries are loaded at run time.
class TecladoX {
public:
    TecladoX()
    {
        fX11.setFileNameAndVersion(QStringLiteral("X11"), 6);
        fXtst.setFileNameAndVersion(QStringLiteral("Xtst"), 6);
        if (!fX11.load() || !fXtst.load())
            return;
        fObre = reinterpret_cast<void* (*)(const char*)>(fX11.resolve("XOpenDisplay"));
        fTanca = reinterpret_cast<int (*)(void*)>(fX11.resolve("XCloseDisplay"));
        fCodi = reinterpret_cast<unsigned char (*)(void*, unsigned long)>(fX11.resolve("XKeysymToKeycode"));
        fSync = reinterpret_cast<int (*)(void*, int)>(fX11.resolve("XSync"));
        fTecla = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(fXtst.resolve("XTestFakeKeyEvent"));
        fMou = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(fXtst.resolve("XTestFakeMotionEvent"));
        if (fObre && fTanca && fCodi && fSync && fTecla && fMou)
            fDisplay = fObre(nullptr);
    }
    ~TecladoX()
    {
        if (fDisplay)
            fTanca(fDisplay);
    }
    bool Ok() const { return fDisplay != nullptr; }
    // The physical key that carries a symbol (at any level of the layout).
    unsigned Codi(unsigned long keysym) const { return fCodi(fDisplay, keysym); }
    // Presses the keys in order and lets them go in reverse order.
    void Prem(const QList<unsigned>& codis)
    {
        for (unsigned c : codis)
            fTecla(fDisplay, c, 1, 0);
        for (qsizetype i = codis.size() - 1; i >= 0; --i)
            fTecla(fDisplay, codis[i], 0, 0);
        fSync(fDisplay, 0);
    }
    void MouPunter(QPoint global)
    {
        fMou(fDisplay, -1, global.x(), global.y(), 0);
        fSync(fDisplay, 0);
    }

private:
    QLibrary fX11, fXtst;
    void* fDisplay = nullptr;
    void* (*fObre)(const char*) = nullptr;
    int (*fTanca)(void*) = nullptr;
    unsigned char (*fCodi)(void*, unsigned long) = nullptr;
    int (*fSync)(void*, int) = nullptr;
    int (*fTecla)(void*, unsigned, int, unsigned long) = nullptr;
    int (*fMou)(void*, int, int, int, unsigned long) = nullptr;
};

TEST(MemoExKeys, BookmarkKeysOnARealX11DisplayWhateverTheLayout)
{
    // The offscreen platform has no keyboard layout: the test runs again in a child process on an
    // X server of its own (Xvfb), once per layout, the keys pressed through the server.
    if (QGuiApplication::platformName() != u"xcb") {
        testsupport::ServidorX x;
        const bool eines = !QStandardPaths::findExecutable(QStringLiteral("setxkbmap")).isEmpty() &&
                           QLibrary(QStringLiteral("Xtst"), 6).load();
        if (!eines || !x.Arrenca()) {
            if (testsupport::UnderCI())
                FAIL() << "Xvfb, setxkbmap and libXtst are needed";
            GTEST_SKIP() << "Xvfb, setxkbmap or libXtst is not installed";
        }
        for (const char* disposicio : {"us", "es", "fr", "de"}) {
            SCOPED_TRACE(disposicio);
            QProcess setxkbmap;
            QProcessEnvironment entorn = x.Entorn();
            setxkbmap.setProcessEnvironment(entorn);
            setxkbmap.start(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QString::fromLatin1(disposicio)});
            ASSERT_TRUE(setxkbmap.waitForFinished(30000));
            ASSERT_EQ(setxkbmap.exitCode(), 0) << setxkbmap.readAllStandardError().toStdString();
            entorn.insert(QStringLiteral("QUORVA_TEST_LAYOUT"), QString::fromLatin1(disposicio));
            testsupport::ProcesFill fill(testsupport::ProcesFill::TestActual{}, entorn);
            ASSERT_TRUE(fill.EsperaFi(120000)) << fill.Sortida().toStdString();
            EXPECT_EQ(fill.Estat(), QProcess::NormalExit) << fill.Sortida().toStdString();
            EXPECT_EQ(fill.Codi(), 0) << fill.Sortida().toStdString();
            // A child that ran nothing would also end with 0.
            EXPECT_TRUE(fill.Sortida().contains(QStringLiteral("[  PASSED  ] 1 test"))) << fill.Sortida().toStdString();
        }
        return;
    }
    TecladoX teclat;
    ASSERT_TRUE(teclat.Ok()) << "no XTest on the display";
    const QString disposicio = qEnvironmentVariable("QUORVA_TEST_LAYOUT");
    MemoShown s(QStringLiteral("uno\ndos\ntres\ncuatro"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.m));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.m.hasFocus(); }));
    teclat.MouPunter(s.m.mapToGlobal(s.m.rect().center()));
    // What Qt hands over for the digit key with Ctrl and Shift pressed.
    struct Vist : QObject {
        QList<int> Tecles;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress)
                Tecles << static_cast<QKeyEvent*>(e)->key();
            return false;
        }
    } vist;
    s.m.installEventFilter(&vist);
    const unsigned ctrl = teclat.Codi(0xffe3), majuscules = teclat.Codi(0xffe1);  // Control_L, Shift_L
    const auto digit = [&](int n) { return teclat.Codi(0x30 + unsigned(n)); };     // XK_0 + n
    ASSERT_NE(digit(3), 0u);
    // Ctrl+Shift+3 on line 3 sets bookmark 3 there, Ctrl+Shift+0 on line 1 bookmark 0.
    s.m.MoveCaret(1, 2);
    teclat.Prem({ctrl, majuscules, digit(3)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.m.GetBookmark(3).Valid; }, 5000)) << "keys seen: " << vist.Tecles.size();
    EXPECT_EQ(s.m.GetBookmark(3).Y, 2);
    if (disposicio == u"us" || disposicio == u"es") {
        // Here the layout gives the shifted symbol, not the digit: the key's place made it a bookmark.
        ASSERT_FALSE(vist.Tecles.isEmpty());
        EXPECT_NE(vist.Tecles.last(), int(Qt::Key_3));
    }
    s.m.MoveCaret(0, 0);
    teclat.Prem({ctrl, majuscules, digit(0)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.m.GetBookmark(0).Valid; }, 5000));
    EXPECT_EQ(s.m.GetBookmark(0).Y, 0);
    // Ctrl+3 goes back to bookmark 3 (on AZERTY the key alone gives a quote), Ctrl+0 to bookmark 0.
    s.m.MoveCaret(0, 3);
    teclat.Prem({ctrl, digit(3)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.caret() == QPoint(1, 2); }, 5000)) << s.caret().x() << "," << s.caret().y();
    teclat.Prem({ctrl, digit(0)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.caret() == QPoint(0, 0); }, 5000)) << s.caret().x() << "," << s.caret().y();
    // Nothing was typed into the text.
    EXPECT_EQ(s.m.PlainText(), QStringLiteral("uno\r\ndos\r\ntres\r\ncuatro\r\n"));
}

// Painting checked on the grabbed image.
TEST(MemoExPaint, RowsSelectionSeparatorsAndScrollRanges)
{
    MemoShown s(QString(), {400, 200});
    s.m.SetGutterWidth(0);
    s.m.RightMarginVisible = false;
    const QSize cell = s.m.CellRect();
    // A text area 10.5 cells wide shows 10 whole columns.
    const int frame = s.m.width() - s.m.viewport()->width();
    s.m.resize(frame + s.m.EditorLeft() + cell.width() * 21 / 2, 200);
    QApplication::processEvents();
    EXPECT_EQ(s.m.FVisibleColCount, 10);
    // Twenty rows with nine visible: range 0 to 11, page 9.
    s.m.resize(s.m.width(), (s.m.height() - s.m.viewport()->height()) + cell.height() * 9 + cell.height() / 2);
    QApplication::processEvents();
    QString twenty;
    for (int i = 0; i < 20; ++i)
        twenty += QStringLiteral("WWWW\r\n");
    s.m.SetPlainText(twenty);
    ASSERT_EQ(s.m.FVisibleRowCount, 9);
    EXPECT_EQ(s.m.verticalScrollBar()->maximum(), 11);
    EXPECT_EQ(s.m.verticalScrollBar()->pageStep(), 9);
    s.m.SetPlainText(QStringLiteral("WWWW\r\nWW"));
    EXPECT_EQ(s.m.verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(s.m.verticalScrollBar()->isEnabled());
    // Text starts 3 pixels from the left edge; selection only over characters.
    s.m.clearFocus();
    QApplication::processEvents();
    s.m.ExtendSelection(3, 0);
    s.m.ExtendSelection(1, 1);
    QApplication::processEvents();
    const QImage img = s.m.viewport()->grab().toImage();
    const QColor fons = QColorDeTColor(s.m.Color());
    const QColor sel = QColorDeTColor(s.m.SelBackColor);
    int first = -1;
    for (int x = 0; x < cell.width() * 2 && first < 0; ++x)
        for (int y = 0; y < cell.height(); ++y)
            if (img.pixelColor(x, y) != fons) {
                first = x;
                break;
            }
    EXPECT_GE(first, 3);
    auto centre = [&](int col, int row) {
        return img.pixelColor(s.m.EditorLeft() + 1 + col * cell.width() + 1, row * cell.height() + 1);
    };
    EXPECT_EQ(centre(3, 0), sel);
    EXPECT_NE(centre(2, 0), sel);
    EXPECT_EQ(centre(4, 0), fons);  // past the row's end
    EXPECT_EQ(centre(0, 1), sel);
    EXPECT_NE(centre(1, 1), sel);
    // Alternate wrap: a separator above rows 2 and 4, none above row 0 or 1.
    s.m.Unselect();
    s.m.WordWrapAlternat = true;
    s.m.FRealRightMargin = 8;
    s.m.SetPlainText(QStringLiteral("abcdefghijklmnopqrstuvwxyzabcdefghij"));
    QApplication::processEvents();
    const QImage alt = s.m.viewport()->grab().toImage();
    const QColor margin = QColorDeTColor(s.m.RightMarginColor);
    const int x = s.m.EditorLeft() + 1 + cell.width() * 2;
    EXPECT_EQ(alt.pixelColor(x, 2 * cell.height()), margin);
    EXPECT_EQ(alt.pixelColor(x, 4 * cell.height()), margin);
    EXPECT_NE(alt.pixelColor(x, 0), margin);
    EXPECT_NE(alt.pixelColor(x, cell.height()), margin);
    // The caret is 15 pixels high whatever the font.
    EXPECT_EQ(s.m.CaretRect().height(), 15);
    if (const QByteArray dir = qgetenv("QUORVA_SCREENSHOTS"); !dir.isEmpty()) {
        img.save(QString::fromLocal8Bit(dir) + QStringLiteral("/memo-selection.png"));
        alt.save(QString::fromLocal8Bit(dir) + QStringLiteral("/memo-alternate.png"));
    }
}

TEST(MemoExPaint, HiddenCharactersCloseUpOnlyWhenReadOnly)
{
    MemoShown s(QStringLiteral("abXXcd"));
    s.m.OnGetLineAttr = [](const QString&, int, const TSelAttrs&, TLineAttrs& a) {
        a[2].FC = a[2].BC;
        a[3].FC = a[3].BC;
    };
    s.m.LinesEx().InvalidateAttrs();
    s.m.SetStripInvisible(true);
    s.m.clearFocus();
    QApplication::processEvents();
    const QImage editable = s.m.viewport()->grab().toImage();
    s.m.SetReadOnly(true);
    QApplication::processEvents();
    const QImage readOnly = s.m.viewport()->grab().toImage();
    const QSize cell = s.m.CellRect();
    // Read-only, "cd" moves two cells left: the cells of columns 4 and 5 are now empty.
    auto ink = [&](const QImage& img, int col) {
        const QColor bg = img.pixelColor(img.width() - 2, 1);
        int n = 0;
        for (int x = s.m.EditorLeft() + 1 + col * cell.width(); x < s.m.EditorLeft() + 1 + (col + 1) * cell.width(); ++x)
            for (int y = 0; y < cell.height(); ++y)
                n += img.pixelColor(x, y) != bg;
        return n;
    };
    EXPECT_GT(ink(editable, 4), 0);
    EXPECT_EQ(ink(readOnly, 4), 0);
    EXPECT_GT(ink(readOnly, 2), 0);
}

}  // namespace

// The controls demo's memo page, as a user sees it in a window of ordinary size.
TEST(MemoExDemo, PageShowsTheSampleWrappedAtItsMargin)
{
    std::unique_ptr<QWidget> pagina(CreaPaginaDemoMemo(nullptr));
    pagina->resize(640, 360);
    pagina->show();
    QCoreApplication::processEvents();
    auto* memo = pagina->findChild<tZ72MemoEx*>(QStringLiteral("memoDemo"));
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->isVisible());
    // Wrapped text has nothing to scroll sideways: only the vertical bar shows.
    EXPECT_FALSE(memo->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(memo->verticalScrollBar()->isVisible());
    EXPECT_GT(memo->LinesEx().GetParaLineCount(), 3) << "the first paragraph wraps into several rows";
    for (int i = 0; i < memo->LinesEx().GetParaLineCount(); ++i)
        EXPECT_LE(memo->LinesEx().GetParaString(i).trimmed().size(), 40) << i;
    const QImage img = pagina->grab().toImage();
    EXPECT_FALSE(img.isNull());
    if (const QByteArray dir = qgetenv("QUORVA_SCREENSHOTS"); !dir.isEmpty())
        img.save(QString::fromLocal8Bit(dir) + QStringLiteral("/memo-demo.png"));
}

namespace {

// The colour of the list's pixels in an item's row, at a column of the grabbed list.
QColor PixelOfRow(QListWidget* l, int row, int x)
{
    QApplication::processEvents();
    const QRect r = l->visualItemRect(l->item(row));
    const QImage img = l->viewport()->grab().toImage();
    return img.pixelColor(x, r.center().y());
}

}  // namespace

TEST(MemoExCompletionList, DrawnByTheMemoOrByDefaultWithTheTemplateNameInBold)
{
    MemoShown s(QString(), {400, 200});
    s.m.Completion().Enabled = true;
    s.m.Completion().SetIdentifiers({QStringLiteral("Barcelona=the city"), QStringLiteral("Bilbao=the port")});
    s.m.Completion().SetTemplates({QStringLiteral("if=if block=if (|)/nend")});
    QTest::keyClicks(&s.m, QStringLiteral("B"));
    s.m.Command(mcCompleteIdentifier);
    QListWidget* l = s.m.CompletionList();
    ASSERT_TRUE(l->isVisible());
    ASSERT_EQ(l->count(), 2);
    // Items of the fixed height of the settings, the description shown, the chosen one highlighted.
    EXPECT_EQ(l->visualItemRect(l->item(0)).height(), s.m.Completion().ItemHeight);
    EXPECT_EQ(l->item(1)->text(), QStringLiteral("the port"));
    EXPECT_EQ(l->currentRow(), 0);
    EXPECT_EQ(PixelOfRow(l, 0, 1), l->palette().color(QPalette::Highlight));
    EXPECT_EQ(PixelOfRow(l, 1, 1), l->palette().color(QPalette::Base));
    s.m.Completion().CloseUp(false);

    // The memo's draw event draws every item instead.
    std::vector<std::pair<int, bool>> drawn;
    s.m.OnCompletionDrawItem = [&](QListWidget* list, int index, QPainter& p, const QRect& r, bool chosen) {
        EXPECT_EQ(list, l);
        drawn.emplace_back(index, chosen);
        p.fillRect(r, index == 0 ? Qt::red : Qt::green);
    };
    s.m.Command(mcCompleteIdentifier);
    ASSERT_TRUE(l->isVisible());
    EXPECT_EQ(PixelOfRow(l, 0, 10), QColor(Qt::red));
    EXPECT_EQ(PixelOfRow(l, 1, 10), QColor(Qt::green));
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), std::make_pair(0, true)), drawn.end());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), std::make_pair(1, false)), drawn.end());
    s.m.Completion().CloseUp(false);
    s.m.OnCompletionDrawItem = nullptr;

    // Templates: the name in bold at the right; a row with the name has dark pixels near the right edge.
    s.m.SetPlainText(QStringLiteral("x"));
    s.m.MoveCaret(1, 0);
    s.m.Command(mcCompleteTemplate);
    ASSERT_TRUE(l->isVisible());
    QApplication::processEvents();
    const QRect r = l->visualItemRect(l->item(0));
    const QImage img = l->viewport()->grab().toImage();
    int oscurs = 0;
    for (int x = r.right() - 30; x < r.right() - 5; ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (img.pixelColor(x, y).lightness() < 100)
                ++oscurs;
    EXPECT_GT(oscurs, 0);
    s.m.Completion().CloseUp(false);
}

TEST(MemoExCompletionList, ClickDragScrollAndReleaseInsideOrOutside)
{
    MemoShown s(QString(), {400, 200});
    s.m.Completion().Enabled = true;
    QStringList noms;
    for (int i = 0; i < 20; ++i)
        noms << QStringLiteral("Nom%1=item %1").arg(i, 2, 10, QLatin1Char('0'));
    s.m.Completion().SetIdentifiers(noms);
    QTest::keyClicks(&s.m, QStringLiteral("Nom0"));
    s.m.Command(mcCompleteIdentifier);
    TMemoExCompletionList* l = s.m.CompletionList();
    ASSERT_TRUE(l->isVisible());
    // Six items show (DropDownCount), each of ItemHeight, and two pixels of border.
    EXPECT_EQ(l->height(), 6 * s.m.Completion().ItemHeight + 2);
    QWidget* v = l->viewport();
    const int h = s.m.Completion().ItemHeight;

    // A press on the third item makes it current; dragging below the list starts the scroll timer,
    // faster more than an item away; each tick moves a line down.
    QTest::mousePress(v, Qt::LeftButton, {}, QPoint(5, 2 * h + h / 2));
    EXPECT_EQ(l->currentRow(), 2);
    QMouseEvent fora(QEvent::MouseMove, QPointF(5, v->height() + 2), v->mapToGlobal(QPointF(5, v->height() + 2)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v, &fora);
    ASSERT_TRUE(l->ScrollTimer()->isActive());
    EXPECT_EQ(l->ScrollTimer()->interval(), 200);
    QMouseEvent lluny(QEvent::MouseMove, QPointF(5, v->height() + 3 * h), v->mapToGlobal(QPointF(5, v->height() + 3 * h)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v, &lluny);
    EXPECT_EQ(l->ScrollTimer()->interval(), 50);
    const int abans = l->currentRow();
    l->ScrollTimerTick();
    l->ScrollTimerTick();
    EXPECT_EQ(l->currentRow(), abans + 2);
    // Released outside: the list closes and nothing is inserted.
    QTest::mouseRelease(v, Qt::LeftButton, {}, QPoint(5, v->height() + 3 * h));
    EXPECT_FALSE(l->isVisible());
    EXPECT_FALSE(l->ScrollTimer()->isActive());
    EXPECT_EQ(s.m.PlainText(), QStringLiteral("Nom0\r\n"));

    // Pressed and released inside on the second item: its name replaces the typed word.
    s.m.Command(mcCompleteIdentifier);
    ASSERT_TRUE(l->isVisible());
    QTest::mousePress(v, Qt::LeftButton, {}, QPoint(5, h + h / 2));
    QTest::mouseRelease(v, Qt::LeftButton, {}, QPoint(5, h + h / 2));
    EXPECT_FALSE(l->isVisible());
    EXPECT_EQ(s.m.PlainText(), QStringLiteral("Nom01\r\n"));
}

TEST(MemoExCompletionList, PlacedUnderTheCaretOrAboveItAtTheScreenBottom)
{
    MemoShown s(QString(), {400, 200});
    s.m.Completion().Enabled = true;
    s.m.Completion().SetIdentifiers({QStringLiteral("Barcelona=the city"), QStringLiteral("Bilbao=the port")});
    QTest::keyClicks(&s.m, QStringLiteral("B"));
    s.m.Command(mcCompleteIdentifier);
    QListWidget* l = s.m.CompletionList();
    ASSERT_TRUE(l->isVisible());
    const QSize c = s.m.CellRect();
    const QPoint filaSeguent = s.m.viewport()->mapToGlobal(QPoint(0, c.height()));
    EXPECT_EQ(l->y(), filaSeguent.y() - l->frameWidth());
    EXPECT_EQ(l->width(), s.m.Completion().DropDownWidth);
    s.m.Completion().CloseUp(false);

    // At the bottom of the screen the list opens above the caret's row.
    const QRect pantalla = s.m.screen()->geometry();
    s.m.window()->move(s.m.window()->x(), pantalla.bottom() - s.m.height() + 1);
    QApplication::processEvents();
    s.m.SetPlainText(QString(QStringLiteral("x\n")).repeated(30) + QStringLiteral("B"));
    s.m.MoveCaret(1, 30);
    QApplication::processEvents();
    s.m.Command(mcCompleteIdentifier);
    ASSERT_TRUE(l->isVisible());
    const int filaCaret = s.m.viewport()->mapToGlobal(QPoint(0, (s.m.CaretY() - s.m.TopRow()) * c.height())).y();
    EXPECT_LT(l->geometry().bottom(), filaCaret + 1);
    EXPECT_LE(l->geometry().bottom(), pantalla.bottom());
    s.m.Completion().CloseUp(false);
}

namespace {

// The rectangles the memo's text area was asked to paint, collected until read.
struct PaintsRecorded : QObject {
    QList<QRect> rects;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            rects << static_cast<QPaintEvent*>(e)->rect();
        return false;
    }
    QRect take()
    {
        QApplication::processEvents();
        QRect r;
        for (const QRect& x : rects)
            r |= x;
        rects.clear();
        return r;
    }
};

}  // namespace

TEST(MemoExPaint, EditingRepaintsOnlyTheRowsItChanges)
{
    MemoShown s(QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix"), {400, 200});
    const int h = s.m.CellRect().height();
    PaintsRecorded pintat;
    s.m.viewport()->installEventFilter(&pintat);
    pintat.take();

    // A character typed in the third row: that row only.
    s.m.MoveCaret(2, 2);
    pintat.take();
    QTest::keyClicks(&s.m, QStringLiteral("x"));
    EXPECT_EQ(s.m.PlainText(), QStringLiteral("one\r\ntwo\r\nthxree\r\nfour\r\nfive\r\nsix\r\n"));
    QRect r = pintat.take();
    EXPECT_EQ(r.top(), 2 * h);
    EXPECT_EQ(r.height(), h);

    // The caret moved down a row without scrolling: the row it left and the row it entered.
    QTest::keyClick(&s.m, Qt::Key_Down);
    r = pintat.take();
    EXPECT_EQ(r.top(), 2 * h);
    EXPECT_EQ(r.height(), 2 * h);

    // A paragraph that wraps into a new row: its rows and every row below.
    s.m.SetWordWrap(true);
    s.m.FRealRightMargin = 10;
    s.m.SetRightMargin(10);
    s.m.MoveCaret(4, 3);
    pintat.take();
    QTest::keyClicks(&s.m, QStringLiteral("abcdefgh"));
    r = pintat.take();
    EXPECT_LE(r.top(), 3 * h);
    EXPECT_GE(r.bottom(), s.m.viewport()->height() - 1 - h);

    // What is shown is what a whole repaint shows.
    const QImage partial = s.m.viewport()->grab().toImage();
    s.m.viewport()->update();
    QApplication::processEvents();
    EXPECT_EQ(partial, s.m.viewport()->grab().toImage());
}
