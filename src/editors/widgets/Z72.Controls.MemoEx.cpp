/*
 * Draws a text memo as a grid of equal cells and turns keys, mouse, focus and scrolling into
 * changes of caret and selection. Pixels become cells and then text columns and rows, offset by
 * FLeftCol and FTopRow; recalcCells() has to run when font, gutter or size changes, as those
 * conversions use its cell size. Painting reads the caret, the selection and the attributes of
 * each character. These are cached per paragraph, so a new font or colour must invalidate them.
 * The completion list is a separate window whose choice goes back through Completion().
 */
#include "Z72.Controls.MemoEx.h"

#include "Z72.Core.Glob.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <cmath>

namespace {

// These four fall back to fixed colours without the global object, so a memo can be painted before
// it exists.
TColor colorEdicioFons() { return ExisteixGLOB() ? GLOB().EdicioFonsColor : 0x00FFFFFF; }
TColor colorEdicioFont() { return ExisteixGLOB() ? GLOB().EdicioFontColor : 0x00000000; }
TColor colorInactiuFons() { return ExisteixGLOB() ? GLOB().InactiuFonsColor : 0x00E1FFFF; }
TColor colorInactiuFont() { return ExisteixGLOB() ? GLOB().InactiuFontColor : 0x00000000; }

// Frames (l, t, r, b) on the pixels just inside it, right and bottom excluded.
void marc(QPainter& p, int l, int t, int r, int b, const QColor& color)
{
    // A rectangle without a pixel inside draws nothing; otherwise the lines at r - 1 and b - 1
    // would fall outside it.
    if (r - l < 1 || b - t < 1)
        return;
    p.fillRect(QRect(l, t, r - l, 1), color);
    p.fillRect(QRect(l, b - 1, r - l, 1), color);
    p.fillRect(QRect(l, t, 1, b - t), color);
    p.fillRect(QRect(r - 1, t, 1, b - t), color);
}

// The cover of a disabled memo: it takes the clicks so that the text cannot be reached, and
// lets the wheel through so that the memo still scrolls.
class TapaMemo : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // A mouse event left unaccepted goes on to the parent, here the viewport and through it the
    // memo; accepting it ends it here. The wheel has no handler in this class, so it does travel
    // on.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
};

quint16 shiftDe(Qt::KeyboardModifiers m)
{
    // Only these three modifiers reach the commands; others, such as the keypad flag, are dropped.
    quint16 s = 0;
    if (m & Qt::ShiftModifier)
        s |= ssShift;
    if (m & Qt::AltModifier)
        s |= ssAlt;
    if (m & Qt::ControlModifier)
        s |= ssCtrl;
    return s;
}

bool esModificador(int key)
{
    // A modifier pressed alone comes before the real key of a shortcut. Passed on, it would count
    // as a key of its own.
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

}  // namespace

TCustomMemoEx::TCustomMemoEx(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameStyle(QFrame::NoFrame);
    // Leaves two pixels around the viewport, where paintFrame() draws on the memo itself.
    setViewportMargins(2, 2, 2, 2);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    // Typed characters are taken from the text of key events in keyPressEvent(), not from
    // input-method events.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setCursor(Qt::IBeamCursor);
    // Without tracking, move events come only with a button held, and neither the pointer's shape
    // over the gutter nor OnMouseOver would follow the mouse.
    viewport()->setMouseTracking(true);
    resize(250, 150);
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSize(9);
    FFont = f;
    GutterFont = f;
    // A child of the viewport, so it covers the text but leaves the scroll bars within reach.
    TapaMemo_NOSeleccionable = new TapaMemo(viewport());
    TapaMemo_NOSeleccionable->setAutoFillBackground(false);
    TapaMemo_NOSeleccionable->hide();
    timerScroll = new QTimer(this);
    timerScroll->setInterval(100);
    connect(timerScroll, &QTimer::timeout, this, [this] { ScrollTimerTick(); });
    fTimerCompletion = new QTimer(this);
    fTimerCompletion->setSingleShot(true);
    connect(fTimerCompletion, &QTimer::timeout, this, [this] { Completion().TimerFired(); });
    fLlistaCompletion = new TMemoExCompletionList(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        // Set while syncScrollBars() adjusts the bars. Without the test its own setValue() would
        // come back here and announce a scroll that the user did not make.
        if (fSincronitzant)
            return;
        FTopRow = v;
        // The last row is included in the count: top row 10 with 20 visible rows gives 29.
        FLastVisibleRow = FTopRow + FVisibleRowCount - 1;
        viewport()->update();
        NotifyScroll();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (fSincronitzant)
            return;
        FLeftCol = v;
        FLastVisibleCol = FLeftCol + FVisibleColCount - 1;
        viewport()->update();
        NotifyScroll();
    });
    // Needs the font set above, from which it takes the first cell size and visible counts.
    recalcCells();
}

TCustomMemoEx::~TCustomMemoEx() = default;

void TCustomMemoEx::SetEnabled(bool value)
{
    // Qt's own enabled state is not touched: the memo becomes read-only, is covered and refuses
    // the focus, while its scroll bars and the wheel go on working.
    FNoSeleccionable = !value;
    SetReadOnly(!value);
    TapaMemo_NOSeleccionable->setVisible(!value);
    TapaMemo_NOSeleccionable->setGeometry(viewport()->rect());
    TapaMemo_NOSeleccionable->raise();
    setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus);
    // Comes after both flags are set, because the colours are chosen from them.
    aplicaColors();
    update();
    viewport()->update();
}

void TCustomMemoEx::SetColorMarc(TColor c)
{
    FColorMarc = c;
    update();
}

void TCustomMemoEx::SetColorMarcClar(TColor c)
{
    FColorMarcClar = c;
    update();
}

void TCustomMemoEx::SetGutterWidth(int w)
{
    // A negative width counts as no gutter. The gutter moves the left edge of the text, so the
    // visible columns are counted again.
    FGutterWidth = std::max(0, w);
    recalcCells();
}

void TCustomMemoEx::SetScrollBars(TScrollStyle s)
{
    FScrollBars = s;
    setHorizontalScrollBarPolicy(s == ssHorizontal || s == ssBoth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(s == ssVertical || s == ssBoth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    recalcCells();
}

void TCustomMemoEx::SetStripInvisible(bool v)
{
    if (v == FStripInvisible)
        return;
    FStripInvisible = v;
    // Characters are hidden only in a read-only memo, so an editable one looks the same after this
    // change and needs no new attributes.
    if (ReadOnly()) {
        LinesEx().InvalidateAttrs();
        viewport()->update();
    }
}

void TCustomMemoEx::SetMemoFont(const QFont& f)
{
    FFont = f;
    // The cached attributes carry the bold and italic of the base font and would go on showing the
    // old ones.
    LinesEx().InvalidateAttrs();
    recalcCells();
}

void TCustomMemoEx::SetUseMaxCharWidth(bool v)
{
    if (v == FUseMaxCharWidth)
        return;
    FUseMaxCharWidth = v;
    recalcCells();
}

void TCustomMemoEx::recalcCells()
{
    const QFontMetrics fm(FFont);
    // At least 1, because the cell size divides here, in PixelToCell() and in the painting. Using
    // the font's maximum width gives wider cells that also hold glyphs broader than a W.
    fCellW = std::max(1, FUseMaxCharWidth ? fm.maxWidth() : fm.horizontalAdvance(QLatin1Char('W')));
    fCellH = std::max(1, fm.height());
    const int w = std::max(0, viewport()->width() - EditorLeft());
    // Counts whole cells only: 405 pixels of text area with cells 8 wide make 50 columns, and the
    // 5 pixels left over belong to a column that is drawn but not counted.
    SetVisibleCounts(w / fCellW, viewport()->height() / fCellH);
    viewport()->update();
}

void TCustomMemoEx::LayoutChanged()
{
    syncScrollBars();
}

void TCustomMemoEx::syncScrollBars()
{
    // Silences the handlers connected in the constructor while ranges and values are set one after
    // another.
    fSincronitzant = true;
    QScrollBar* v = verticalScrollBar();
    // The largest top row is the one that leaves the view just full: 100 rows with 30 visible give
    // 70. When all rows fit it is 0, and the bar is disabled below.
    v->setRange(0, std::max(0, FRows - FVisibleRowCount));
    v->setPageStep(std::max(1, FVisibleRowCount));
    v->setSingleStep(1);
    // After the range, because a scroll bar clamps its value to the range it has at that moment.
    v->setValue(FTopRow);
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, std::max(0, FCols - FVisibleColCount));
    h->setPageStep(std::max(1, FVisibleColCount));
    h->setValue(FLeftCol);
    v->setEnabled(v->maximum() > 0);
    h->setEnabled(h->maximum() > 0);
    fSincronitzant = false;
}

void TCustomMemoEx::Repaint()
{
    // paintEvent() draws nothing under the same lock, so a request made now would be wasted.
    if (UpdateLock() == 0)
        viewport()->update();
}

void TCustomMemoEx::RepaintRows(int from, int to)
{
    if (UpdateLock() > 0)
        return;
    from = std::max(from, FTopRow);
    // The row at FTopRow + FVisibleRowCount is the one cut off by the bottom edge, and it is
    // included: with top row 10 and 20 visible rows, a request for rows 5 to 100 repaints 10 to
    // 30.
    to = std::min(to, FTopRow + FVisibleRowCount);
    if (from > to)
        return;
    viewport()->update(QRect(0, (from - FTopRow) * fCellH, viewport()->width(), (to - from + 1) * fCellH));
}

void TCustomMemoEx::ErrorBeep()
{
    QApplication::beep();
}

QString TCustomMemoEx::ClipboardText() const
{
    return QGuiApplication::clipboard()->text();
}

void TCustomMemoEx::SetClipboardText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

void TCustomMemoEx::PostCommand(quint16 command)
{
    // The event queue takes ownership of the event. The command runs from event(), after the
    // handler that posted it has returned to the event loop.
    QCoreApplication::postEvent(this, new TMemoExCommandEvent(command));
}

QRect TCustomMemoEx::CalcCellRect(int x, int y) const
{
    // The extra pixel is the same one drawLine() leaves before its characters; CaretRect() takes
    // it off again.
    return QRect(EditorLeft() + x * fCellW + 1, y * fCellH, fCellW, fCellH);
}

QPoint TCustomMemoEx::PixelToCell(int x, int y) const
{
    // Columns round to the nearest boundary between characters, so a click on the right half of
    // one lands after it: with cells 8 wide, 13 pixels from the edge are 1.625 cells, hence 2.
    // Rows round down, above the top as well: y = -1 gives row -1, where a plain division would
    // give 0.
    const double c = double(x - EditorLeft()) / fCellW;
    return QPoint(int(std::nearbyint(c)), y >= 0 ? y / fCellH : (y - fCellH + 1) / fCellH);
}

QPoint TCustomMemoEx::PixelToCaret(int x, int y) const
{
    QPoint c = PixelToCell(x, y);
    int col = std::max(0, c.x()) + FLeftCol;
    int row = std::max(0, c.y()) + FTopRow;
    // One column past the last visible one is allowed, so the caret can stand behind a character
    // at the right edge. The row is held to existing rows, and an empty memo gives 0; callers
    // compare it with the row count for that case.
    col = std::min(col, FLastVisibleCol + 1);
    row = std::min(row, std::max(0, LinesEx().GetParaLineCount() - 1));
    return QPoint(col, row);
}

QRect TCustomMemoEx::CaretRect() const
{
    const QRect cell = CalcCellRect(FCaretX - FLeftCol, FCaretY - FTopRow);
    // Starts on the boundary between two cells: a narrow bar when inserting, a block when
    // overwriting.
    return QRect(cell.left() - 1, cell.top(), InsertMode() ? 2 : 8, 15);
}

void TCustomMemoEx::aplicaColors()
{
    TColor fons, font;
    if (FNoSeleccionable || ReadOnly()) {
        fons = colorInactiuFons();
        font = colorInactiuFont();
        // The hook can replace the two colours of the read-only or disabled state; the colours for
        // editing do not pass through it.
        if (OnObteColors)
            OnObteColors(font, fons);
    } else {
        fons = colorEdicioFons();
        font = colorEdicioFont();
    }
    // This runs on every paint. Invalidating without a real change would throw the cache away each
    // time and call the attribute hooks again for every repaint.
    if (fons != fColor || font != fFontColor) {
        fColor = fons;
        fFontColor = font;
        LinesEx().InvalidateAttrs();
    }
}

bool TCustomMemoEx::hidden(const TLineAttr& a) const
{
    // Text in the colour of its own background counts as hidden. Such characters are drawn without
    // taking a cell, so screen columns and text columns part, and countInvisible() gives the
    // difference.
    return ReadOnly() && FStripInvisible && a.FC == a.BC;
}

void TCustomMemoEx::computeLineAttrs(int para, const QString& paraText, int offset, int rowLen)
{
    // One entry more than there are characters, for the position after the last one.
    const int size = int(paraText.size()) + 1;
    SelAttrs.fill(false, size);
    if (SelectedText()) {
        int row = -1;
        // Finds the row being drawn by adding up the lengths of the paragraph's rows until they
        // reach the offset: with rows of 10, 8 and 5 characters, offset 18 is the third row.
        for (int r = 0; r < LinesEx().GetParagraph(para).FCount; ++r) {
            int o = 0;
            const TParagraph& p = LinesEx().GetParagraph(para);
            for (int k = 0; k < r; ++k)
                o += int(p.FStrings.at(k).size());
            if (o == offset) {
                row = p.FPreCount + r;
                break;
            }
        }
        // A row outside the selection keeps -1 for both, and the marking loop below does not run.
        // The end column is excluded: a selection from column 3 to 7 in one row marks 3 to 6.
        int from = -1, to = -1;
        if (row == FSelBegY && row == FSelEndY) {
            from = FSelBegX;
            to = std::min(rowLen - 1, FSelEndX - 1);
        } else if (row == FSelBegY) {
            from = FSelBegX;
            to = rowLen - 1;
        } else if (row > FSelBegY && row < FSelEndY) {
            from = 0;
            to = rowLen - 1;
        } else if (row == FSelEndY) {
            from = 0;
            to = std::min(rowLen - 1, FSelEndX - 1);
        }
        for (int c = std::max(0, from); c <= to && offset + c < size; ++c)
            SelAttrs[offset + c] = true;
    }
    TParagraph& p = LinesEx().ParagraphRef(para);
    // The selection was worked out above on every call; the attributes are kept until the
    // paragraph is marked as changed or its length differs.
    if (!p.FChanged && p.FAttrs.size() == size)
        return;
    int style = 0;
    if (FFont.bold())
        style |= mfsBold;
    if (FFont.italic())
        style |= mfsItalic;
    // Every character starts with the base colours and style. The hooks then run in this order,
    // and a later one can overwrite what an earlier one set; OnGetLineAttr is left out for an
    // empty paragraph.
    p.FAttrs.fill(TLineAttr{fFontColor, fColor, style, 0}, size);
    if (BeforeLineAttrs)
        BeforeLineAttrs(paraText, para, p.FAttrs);
    if (!paraText.isEmpty() && OnGetLineAttr)
        OnGetLineAttr(paraText, para, SelAttrs, p.FAttrs);
    if (AfterLineAttrs)
        AfterLineAttrs(paraText, para, p.FAttrs);
    // A hook that resized the attributes would leave the painting without one per character.
    if (p.FAttrs.size() != size)
        p.FAttrs.resize(size, TLineAttr{fFontColor, fColor, style, 0});
    p.FChanged = false;
}

int TCustomMemoEx::countInvisible(const TLineAttrs& attrs, int offset, int column) const
{
    if (!(ReadOnly() && FStripInvisible))
        return 0;
    int n = 0, visibles = 0;
    // Walks on until column + 1 visible characters have passed and counts the hidden ones among
    // them. With "ab" hidden before "cdef" and column 1, it passes a, b, c and d and returns 2.
    for (int i = offset; i < attrs.size() && visibles < column + 1; ++i) {
        if (hidden(attrs.at(i)))
            ++n;
        else
            ++visibles;
    }
    return n;
}

void TCustomMemoEx::drawLine(QPainter& p, int row)
{
    const int y = (row - FTopRow) * fCellH;
    const int rows = LinesEx().GetParaLineCount();
    // The whole width is filled first, also for rows past the end of the text, which therefore
    // come out blank.
    p.fillRect(QRect(EditorLeft(), y, viewport()->width() - EditorLeft(), fCellH), QColorDeTColor(fColor));
    if (row >= 0 && row < rows) {
        int para, offset;
        QString paraText;
        LinesEx().LineInfo(row, para, offset, paraText);
        const QString s = LinesEx().GetParaString(row);
        computeLineAttrs(para, paraText, offset, int(s.size()));
        const TLineAttrs& attrs = LinesEx().GetParagraph(para).FAttrs;
        auto attrAt = [&](int col) {
            // The selection colours go on a copy, so the cached attributes stay free of them.
            TLineAttr a = attrs.value(offset + col);
            if (SelAttrs.value(offset + col)) {
                a.FC = SelForeColor;
                a.BC = SelBackColor;
            }
            return a;
        };
        // One column more than fits, for the character cut off at the right edge.
        const int colEnd = std::min(int(s.size()), FLeftCol + FVisibleColCount + 1);
        int hiddenCount = 0;
        if (ReadOnly() && FStripInvisible)
            for (int c = 0; c < FLeftCol && c < s.size(); ++c)
                if (hidden(attrs.value(offset + c)))
                    ++hiddenCount;
        int i = FLeftCol;
        while (i < colEnd) {
            const TLineAttr a = attrAt(i);
            int j = i + 1;
            // Neighbours that look the same form a run with one background and one font. The
            // comparison includes the selection colours, so a run ends where they begin or stop.
            while (j < colEnd && attrAt(j) == a)
                ++j;
            if (hidden(attrs.value(offset + i)) && !SelAttrs.value(offset + i)) {
                // A hidden run draws nothing and only adds to the shift, which moves what follows
                // to the left. When selected it is drawn like other text, in the selection
                // colours.
                hiddenCount += j - i;
            } else {
                const int x0 = EditorLeft() + (i - FLeftCol - hiddenCount) * fCellW + 1;
                const QRect runRect(x0, y, (j - i) * fCellW, fCellH);
                if (a.BC != fColor)
                    p.fillRect(runRect, QColorDeTColor(a.BC));
                QFont f = FFont;
                f.setBold(a.Style & mfsBold);
                f.setItalic(a.Style & mfsItalic);
                f.setUnderline(a.Style & mfsUnderline);
                f.setStrikeOut(a.Style & mfsStrikeOut);
                p.setFont(f);
                p.setPen(QColorDeTColor(a.FC));
                const QFontMetrics fm(f);
                // Each character is placed at its own cell. Drawn as one string, a font variant or
                // glyph with another advance would drift away from the grid the caret and mouse
                // use.
                for (int k = i; k < j; ++k)
                    p.drawText(x0 + (k - i) * fCellW, y + fm.ascent(), QString(s.at(k)));
            }
            i = j;
        }
    }
    const QColor margin = QColorDeTColor(RightMarginColor);
    // Rows count from 0, so the thin line above rows 2, 4, 6 and so on groups the rows in pairs.
    if (WordWrapAlternat && row % 2 == 0 && row >= 2) {
        const int x0 = EditorLeft() + (0 - FLeftCol) * fCellW + 1;
        const int x1 = EditorLeft() + (FRealRightMargin - FLeftCol) * fCellW + 1 + 3;
        p.fillRect(QRect(std::max(EditorLeft(), x0), y, std::max(0, x1 - std::max(EditorLeft(), x0)), 1), margin);
    }
    // The margin line is drawn only while its column lies within the view, or just past its right
    // edge.
    if (RightMarginVisible && FLeftCol < FRealRightMargin && FRealRightMargin < FLastVisibleCol + 3) {
        const int x = EditorLeft() + (FRealRightMargin - FLeftCol) * fCellW + 1;
        p.fillRect(QRect(x, y, 1, fCellH), margin);
    }
}

void TCustomMemoEx::paintEvent(QPaintEvent* e)
{
    if (UpdateLock() > 0)
        return;
    // Before any drawing, since a change of colours invalidates the attributes that drawLine() is
    // about to use.
    aplicaColors();
    QPainter p(viewport());
    // Only the rows the update asked for are composed again.
    const QRect zona = e->rect();
    p.fillRect(zona, QColorDeTColor(fColor));
    // Turns the area to repaint into view rows: with cells 15 high, y 30 to 59 gives rows 2 and 3.
    // The limit below lets in the partly visible row at the bottom.
    const int primera = std::max(0, zona.top() / std::max(1, fCellH));
    const int darrera = std::min(FVisibleRowCount, zona.bottom() / std::max(1, fCellH));
    for (int r = primera; r <= darrera; ++r)
        drawLine(p, FTopRow + r);
    // Gutter.
    if (FGutterWidth >= 1) {
        p.fillRect(QRect(0, 0, FGutterWidth + 2, viewport()->height()), QColorDeTColor(GutterColor));
        p.fillRect(QRect(FGutterWidth - 1, 0, 1, viewport()->height()), QColorDeTColor(fColor));
        p.fillRect(QRect(FGutterWidth + 1, 0, 1, viewport()->height()), Qt::gray);
        paintGutter(p);
    } else
        p.fillRect(QRect(0, 0, 2, viewport()->height()), QColorDeTColor(fColor));
    // Comes last, because the caret is a filled rectangle laid over the text and would be covered
    // by a row drawn later.
    if (hasFocus() && !FNoSeleccionable)
        p.fillRect(CaretRect(), QColorDeTColor(fFontColor));
}

void TCustomMemoEx::paintGutter(QPainter& p)
{
    const QRect rect{0, 0, FGutterWidth, viewport()->height()};
    if (GutterLineNumbers) {
        p.save();
        p.setFont(GutterFont);
        p.setPen(QColorDeTColor(fFontColor));
        const int rows = LinesEx().GetParaLineCount();
        for (int r = FTopRow; r <= FTopRow + FVisibleRowCount && r < rows; ++r) {
            int para = 0, inPara = 0;
            LinesEx().LineToPara(r, para, inPara);
            // Only the first row of a paragraph carries a number, the wrapped rows after it have
            // none. The number counts paragraphs from 1, so it does not depend on the wrapping.
            if (para < 0 || inPara != 0)
                continue;
            const QRect cell{0, (r - FTopRow) * fCellH, std::max(0, FGutterWidth - 3), fCellH};
            p.drawText(cell, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, QString::number(para + 1));
        }
        p.restore();
    }
    if (OnPaintGutter) {
        // Saved and restored around the hook, so that a pen, font or clip it sets does not reach
        // the caret drawn afterwards.
        p.save();
        p.setFont(GutterFont);
        OnPaintGutter(p, rect);
        p.restore();
    }
}

void TCustomMemoEx::paintFrame()
{
    // A frame colour of 0 means no frame without the focus; with the focus the selection colour is
    // used and the frame shows anyway.
    if (FNoSeleccionable || (FColorMarc == 0 && !hasFocus()) || !QApplication::activeWindow())
        return;
    QPainter p(this);
    const int w = width();
    const int h = height();
    const bool focus = hasFocus();
    QColor color = QColorDeTColor(focus ? DonaColorSeleccio() : FColorMarcClar);
    // With the focus all three rectangles have one colour. Without it the light colour goes down
    // first and the last call paints FColorMarc over the outer left and top lines and over those
    // one pixel in from the right and bottom, which leaves a light line beside each dark one.
    marc(p, 0, 0, w, h, color);
    marc(p, 1, 1, w - 1, h - 1, color);
    if (!focus)
        color = QColorDeTColor(FColorMarc);
    marc(p, 0, 0, w - 1, h - 1, color);
}

bool TCustomMemoEx::event(QEvent* e)
{
    if (e->type() == QEvent::User + WM_MemoExCommand) {
        // The command number takes the low 16 bits of the event's parameter.
        Command(quint16(static_cast<TMemoExCommandEvent*>(e)->Parametre & 0xFFFF));
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Taken before the base class, which would use Tab to move the focus without asking.
        // keyPressEvent() decides whether it is typed or moves on; Ctrl+Tab stays with the base
        // class.
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !(k->modifiers() & Qt::ControlModifier)) {
            keyPressEvent(k);
            return true;
        }
    }
    if (e->type() == QEvent::Paint) {
        // The base class handles the event first, so the frame is painted on top of its result.
        const bool r = QAbstractScrollArea::event(e);
        paintFrame();
        return r;
    }
    return QAbstractScrollArea::event(e);
}

bool TCustomMemoEx::viewportEvent(QEvent* e)
{
    // The cover has to follow the viewport's size. On leaving, the remembered cell becomes (-1,
    // -1), a row PixelToCaret() never returns, so coming back to the same cell is reported again.
    if (e->type() == QEvent::Resize)
        TapaMemo_NOSeleccionable->setGeometry(viewport()->rect());
    else if (e->type() == QEvent::Leave)
        fMouseOverPos = QPoint(-1, -1);
    return QAbstractScrollArea::viewportEvent(e);
}

void TCustomMemoEx::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    TapaMemo_NOSeleccionable->setGeometry(viewport()->rect());
    // After the base class has laid out the viewport, whose new size decides the visible counts.
    recalcCells();
}

bool TCustomMemoEx::focusNextPrevChild(bool next)
{
    return QAbstractScrollArea::focusNextPrevChild(next);
}

namespace {

// With Ctrl, the keys of the digit row count as their digit whatever the layout gives: X11 reports
// Ctrl+Shift+3 as the layout's shifted symbol ("#", "·", "£"...) and Ctrl+1 on some layouts as
// "&", while the key's code stays that of its place (codes 10 to 19 are the keys 1 to 9 and 0).
int TeclaDigitFisica(const QKeyEvent* e)
{
    const int key = e->key();
    // Without Ctrl the layout's own key stands, and a key that already is a digit needs no
    // translation.
    if (!(e->modifiers() & Qt::ControlModifier) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    const quint32 codi = e->nativeScanCode();
    // Code 12 gives 12 - 9 = 3; code 19 gives 10, which the remainder turns into 0.
    if (codi >= 10 && codi <= 19)
        return Qt::Key_0 + int(codi - 9) % 10;
    return key;
}

}  // namespace

void TCustomMemoEx::keyPressEvent(QKeyEvent* e)
{
    int key = TeclaDigitFisica(e);
    if (esModificador(key)) {
        e->ignore();
        return;
    }
    // The keypad's Enter is treated as Return, so the commands see one key for both.
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    quint16 shift = shiftDe(e->modifiers());
    // Shift+Tab arrives as a key of its own; setting the bit makes it look the same to the
    // commands whatever the modifiers say.
    if (key == Qt::Key_Backtab)
        shift |= ssShift;
    // A false answer ends the handling of this key. The event is still accepted, so it does not go
    // on to the parent widget.
    if (!DoKeyDown(key, shift)) {
        e->accept();
        return;
    }
    // Tab moves the focus when the memo cannot take it as text. Combined with Ctrl or Alt it goes
    // on to the commands.
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && (shift == 0 || shift == ssShift) &&
        (ReadOnly() || !FWantTabs)) {
        QAbstractScrollArea::focusNextPrevChild(key == Qt::Key_Tab && shift == 0);
        return;
    }
    ExecuteKey(key, shift);
    const QString text = e->text();
    // The command for the key has run by now; its text follows one character at a time, since one
    // event can carry several. Text that comes with Ctrl or Alt is part of a shortcut and is not
    // typed.
    if (!text.isEmpty() && !(shift & (ssCtrl | ssAlt)) ) {
        for (QChar c : text)
            ProcessChar(c);
    } else if (!text.isEmpty() && IgnoreKeyPress)
        IgnoreKeyPress = false;
    else if (text.isEmpty() && !WaitSecondKey)
        IgnoreKeyPress = false;
    // The commands repaint what they change.
    e->accept();
}

void TCustomMemoEx::mousePressEvent(QMouseEvent* e)
{
    // The second press of a double click arrives before the double click itself here, so
    // nothing is held back: the double click's selection is made after it.
    double_clicked = false;
    if (FNoSeleccionable)
        return;
    // A click elsewhere closes the completion list without taking its item.
    if (Completion().Visible())
        Completion().CloseUp(false);
    mouse_down = true;
    mouse_dragged = false;
    const QPoint pt = e->position().toPoint();
    const QPoint c = PixelToCaret(pt.x(), pt.y());
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    // Only a plain left click drops the selection. A right click keeps it, so that the context
    // menu can cut or copy it.
    if (e->button() == Qt::LeftButton && !shift)
        Unselect();
    setFocus(Qt::MouseFocusReason);
    if (c.y() < LinesEx().GetParaLineCount()) {
        int col = c.x();
        if (!FCursorBeyondEOL)
            col = ClampColumn(col, c.y());
        // With Shift and no selection yet, one is started at the old caret, so this has to come
        // before SetCaret() moves it; the call after that stretches it to the click.
        if (shift && !SelectedText())
            ExtendSelection(FCaretX, FCaretY);
        SetCaret(col, c.y());
        if (shift)
            ExtendSelection(col, c.y());
    }
    viewport()->update();
}

void TCustomMemoEx::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    // Kept for ScrollTimerTick(), which has no event to read the position from.
    MouseMoveX = pt.x();
    MouseMoveY = pt.y();
    viewport()->setCursor(pt.x() < FGutterWidth ? Qt::ArrowCursor : Qt::IBeamCursor);
    // PixelToCaret() holds the row to the last one, so the space below the text has to be ruled
    // out with the unclamped row first.
    if (OnMouseOver && pt.x() >= EditorLeft() && pt.y() >= 0 &&
        FTopRow + PixelToCell(pt.x(), pt.y()).y() < LinesEx().GetParaLineCount()) {
        const QPoint c = PixelToCaret(pt.x(), pt.y());
        // With MouseOverStep there is one call per cell entered, without it one per movement.
        if (!MouseOverStep || c != fMouseOverPos) {
            fMouseOverPos = c;
            OnMouseOver(c.x(), c.y());
        }
    }
    if (mouse_down && e->buttons() == Qt::LeftButton) {
        mouse_dragged = true;
        const QPoint c = PixelToCaret(pt.x(), pt.y());
        if (c.y() <= FLastVisibleRow) {
            int col = c.x();
            if (!FCursorBeyondEOL)
                col = c.y() < LinesEx().GetParaLineCount() ? ClampColumn(col, c.y()) : 0;
            ExtendSelection(col, c.y());
            SetCaret(col, c.y());
        }
        // A pointer resting outside the viewport sends no more move events; the timer then goes on
        // extending the selection.
        if (AutoScrollActive())
            timerScroll->start();
        else
            timerScroll->stop();
        viewport()->update();
    }
}

bool TCustomMemoEx::AutoScrollActive() const
{
    return MouseMoveY < 0 || MouseMoveY > viewport()->height() || MouseMoveX < 0 || MouseMoveX > viewport()->width();
}

void TCustomMemoEx::ScrollTimerTick()
{
    if (!AutoScrollActive())
        return;
    const QPoint c = PixelToCaret(std::clamp(MouseMoveX, 0, viewport()->width()),
                                  std::clamp(MouseMoveY, 0, viewport()->height()));
    int row = c.y(), col = c.x();
    const int h = viewport()->height();
    // Up to 20 pixels outside, each tick moves one row, and farther out a whole view. At 100 ms a
    // tick the near zone scrolls about ten rows a second. Columns work alike, with half a view as
    // the large step.
    if (MouseMoveY < 0)
        row = FCaretY - (MouseMoveY < -20 ? FVisibleRowCount : 1);
    else if (MouseMoveY > h)
        row = FCaretY + (MouseMoveY > h + 20 ? FVisibleRowCount : 1);
    if (MouseMoveX < 0)
        col = FCaretX - (MouseMoveX < -20 ? FVisibleColCount / 2 : 1);
    else if (MouseMoveX > viewport()->width())
        col = FCaretX + (MouseMoveX > viewport()->width() + 20 ? FVisibleColCount / 2 : 1);
    // The large steps can run past either end of the text, so the row is brought back to an
    // existing one.
    row = std::clamp(row, 0, std::max(0, LinesEx().GetParaLineCount() - 1));
    col = std::max(0, col);
    ExtendSelection(col, row);
    SetCaret(col, row);
    viewport()->update();
}

void TCustomMemoEx::mouseReleaseEvent(QMouseEvent* e)
{
    timerScroll->stop();
    mouse_down = false;
    // A release after dragging ends a selection and is not a click on a word. The word is looked
    // up here because the handler is called only for text that carries a tag.
    if (e->button() == Qt::LeftButton && !mouse_dragged && OnWordClick) {
        const QPoint pt = e->position().toPoint();
        FindWordUnderCursor(pt.x(), pt.y());
        if (!FWordUnderCursor.isEmpty())
            OnWordClick(FWordUnderCursor, FWordStyleUnderCursor);
    }
}

void TCustomMemoEx::mouseDoubleClickEvent(QMouseEvent*)
{
    if (FNoSeleccionable)
        return;
    double_clicked = true;
    const int rows = LinesEx().GetParaLineCount();
    // Selects the caret's row up to the start of the next one. The last row has no next one, so
    // there the selection ends after its last character.
    if (FDoubleClickLine) {
        ExtendSelection(0, FCaretY);
        if (FCaretY >= rows - 1) {
            const int len = int(LinesEx().GetParaString(FCaretY).size());
            ExtendSelection(len, FCaretY);
            SetCaret(len, FCaretY);
        } else {
            ExtendSelection(0, FCaretY + 1);
            SetCaret(0, FCaretY + 1);
        }
    } else if (FCaretY >= 0 && FCaretY < rows) {
        const QString s = LinesEx().GetParaString(FCaretY);
        if (!s.trimmed().isEmpty()) {
            int st, en;
            // Positions in this call count from 1 and the caret's columns from 0, hence + 1 on the
            // way in and - 1 on the way out.
            const QString w = GetWordOnPosEx(s + u' ', FCaretX + 1, st, en);
            if (!w.isEmpty()) {
                // ExtendSelection() carries an existing selection on, so the old one has to be
                // dropped for the word alone to be selected.
                if (SelectedText())
                    Unselect();
                ExtendSelection(st - 1, FCaretY);
                ExtendSelection(en - 1, FCaretY);
                SetCaret(en - 1, FCaretY);
            }
        }
    }
    viewport()->update();
    if (OnDblClick)
        OnDblClick();
}

QMenu* TCustomMemoEx::CreateContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    const bool editable = !ReadOnly() && !FNoSeleccionable;
    const bool seleccio = SelectedText();
    // The entries are enabled from the state at this moment, so a fresh menu is made each time.
    // Each action carries its command number as data, by which it can be found without its text.
    const auto afegeix = [&](const QString& text, quint16 command, bool enabled) {
        QAction* a = menu->addAction(text, this, [this, command] { Command(command); });
        a->setData(int(command));
        a->setEnabled(enabled);
    };
    afegeix(QStringLiteral("Deshacer"), mcUndo, editable && CanUndo());
    // The undo history keeps nothing to redo.
    afegeix(QStringLiteral("Rehacer"), mcRedo, false);
    menu->addSeparator();
    afegeix(QStringLiteral("Cortar"), mcCut, editable && seleccio);
    afegeix(QStringLiteral("Copiar"), mcCopy, seleccio);
    afegeix(QStringLiteral("Pegar"), mcPaste, editable && !ClipboardText().isEmpty());
    afegeix(QStringLiteral("Eliminar"), mcDeleteSelection, editable && seleccio);
    menu->addSeparator();
    // Every paragraph brings its line break: characters beyond those are text to select.
    afegeix(QStringLiteral("Seleccionar todo"), mcSelectAll,
            !FNoSeleccionable && GetText().size() > 2 * LinesEx().Count());
    return menu;
}

void TCustomMemoEx::contextMenuEvent(QContextMenuEvent* e)
{
    if (FNoSeleccionable)
        return;
    QMenu* menu = CreateContextMenu(this);
    // popup() returns at once, so the menu cannot live on the stack; it deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
    e->accept();
}

void TCustomMemoEx::MouseWheelScroll(int delta)
{
    const int lines = QApplication::wheelScrollLines();
    const int maxTop = std::max(0, FRows - FVisibleRowCount);
    // Only the sign of the movement counts: zero or less goes down, more goes up. With 3 lines a
    // step and top row 1, going up gives -2, which is held to 0.
    const int top = std::clamp(FTopRow + (delta <= 0 ? lines : -lines), 0, maxTop);
    SetLeftTop(FLeftCol, top);
}

void TCustomMemoEx::wheelEvent(QWheelEvent* e)
{
    MouseWheelScroll(e->angleDelta().y());
    e->accept();
}

void TCustomMemoEx::FindWordUnderCursor(int x, int y)
{
    FWordUnderCursor.clear();
    FWordStyleUnderCursor = 0;
    const QPoint c = PixelToCaret(x, y);
    if (c.y() < 0 || c.y() >= LinesEx().GetParaLineCount())
        return;
    int para, offset;
    QString paraText;
    LinesEx().LineInfo(c.y(), para, offset, paraText);
    // A paragraph that was not drawn since its last change has no current attributes, so they are
    // computed before being read.
    computeLineAttrs(para, paraText, offset, int(LinesEx().GetParaString(c.y()).size()));
    const TLineAttrs& a = LinesEx().GetParagraph(para).FAttrs;
    // Turns the screen column into a position in the whole paragraph: the start of the row, the
    // column and the hidden characters passed on the way.
    const int d = c.x() + offset + countInvisible(a, offset, c.x());
    if (d <= 0 || d >= a.size())
        return;
    // The position lies between two characters, and the one to its left decides. At the start of
    // the paragraph there is none, which the test above rules out.
    const int tag = a.at(d - 1).ex_style;
    FWordStyleUnderCursor = tag;
    if (tag == 0)
        return;
    int b = d - 1, e = d;
    // Widens in both directions over characters with the same tag, across wrapped rows, since the
    // attributes cover the paragraph. With the tag on 4 to 8 and d = 6, b stops at 4 and e at 9,
    // which gives 5 characters.
    while (b > 0 && a.at(b - 1).ex_style == tag)
        --b;
    while (e < paraText.size() && a.at(e).ex_style == tag)
        ++e;
    FWordUnderCursor = paraText.mid(b, e - b);
}

void TCustomMemoEx::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    TexteInicial = PlainText();
    // Closing a popup menu hands the focus back with this reason. Selecting everything then would
    // replace the selection the menu was opened for.
    if (!FNoSeleccionable && e->reason() != Qt::PopupFocusReason)
        SelectAll();
    update();
    viewport()->update();
}

void TCustomMemoEx::focusOutEvent(QFocusEvent* e)
{
    // Opening a popup menu takes the focus for a moment only, so the selection and the completion
    // list stay.
    if (e->reason() != Qt::PopupFocusReason) {
        if (Completion().Visible())
            Completion().CloseUp(false);
        SetSelected(false);
    }
    QAbstractScrollArea::focusOutEvent(e);
    update();
    viewport()->update();
}

void TCustomMemoEx::ShowCompletionList()
{
    TCompletion& c = Completion();
    fLlistaCompletion->clear();
    for (const QString& item : c.Items()) {
        auto* w = new QListWidgetItem(fLlistaCompletion);
        // The second field is the text to show and the first stands in when it is empty. The whole
        // item is stored as well, because the delegate reads the name from it.
        QString t = CampCompletion(item, 1, c.Separator);
        if (t.isEmpty())
            t = CampCompletion(item, 0, c.Separator);
        w->setText(t);
        w->setData(Qt::UserRole, item);
        // Creating the item with the list as parent has already added it, so its row is count() -
        // 1.
        w->setSizeHint(QSize(0, CompletionItemHeight(fLlistaCompletion->count() - 1)));
    }
    // With uniform sizes the list measures one item for all, which holds only for the standard
    // style.
    fLlistaCompletion->setUniformItemSizes(c.ListBoxStyle == lbStandard);
    fLlistaCompletion->setCurrentRow(c.ItemIndex());
    // Below the caret's cell, moved left by twice the border and up by one; above the caret's row
    // when it would run past the screen's bottom, unless that runs past its top.
    const int vora = fLlistaCompletion->frameWidth();
    const QRect cell = CalcCellRect(FCaretX - FLeftCol, FCaretY - FTopRow + 1);
    const QPoint at = viewport()->mapToGlobal(cell.topLeft()) - QPoint(2 * vora, vora);
    // Two pixels for the frame's top and bottom lines plus the items shown at once: 20 items of 16
    // pixels with at most 8 shown make 2 + 128 = 130.
    int height = 2;
    for (int i = 0; i < std::min(int(c.Items().size()), c.DropDownCount); ++i)
        height += fLlistaCompletion->item(i)->sizeHint().height();
    const int width = c.DropDownWidth > 0 ? c.DropDownWidth : this->width() + 2 * vora;
    int top = at.y();
    if (const QScreen* pantalla = screen()) {
        const QRect disponible = pantalla->geometry();
        if (top + height > disponible.bottom() + 1) {
            // Puts the list's lower end where the caret's row begins. With a border of 1 and that
            // row at y 700, 15 high, top is 714, and a height of 130 gives 714 - 130 - 15 + 1 =
            // 570, so it ends at 700.
            const int amunt = top - height - cell.height() + 1;
            if (amunt >= disponible.top())
                top = amunt;
        }
    }
    fLlistaCompletion->setGeometry(at.x(), top, width, height);
    fLlistaCompletion->show();
    if (fLlistaCompletion->currentRow() >= 0)
        fLlistaCompletion->scrollToItem(fLlistaCompletion->currentItem());
}

int TCustomMemoEx::CompletionItemHeight(int index)
{
    int h = Completion().ItemHeightOf(index);
    // The hook gets the usual height and may change it, for owner-drawn lists only. The result is
    // kept at 1 or more so that no item disappears.
    if (Completion().ListBoxStyle == lbOwnerDraw && OnCompletionMeasureItem) {
        OnCompletionMeasureItem(fLlistaCompletion, index, h);
        h = std::max(1, h);
    }
    return h;
}

void TCustomMemoEx::HideCompletionList()
{
    fLlistaCompletion->hide();
}

int TCustomMemoEx::CompletionListIndex() const
{
    // While the list is shown its current row is the choice; otherwise the index kept by the
    // completion object counts.
    return fLlistaCompletion->isVisible() ? fLlistaCompletion->currentRow() : Completion().ItemIndex();
}

void TCustomMemoEx::StartCompletionTimer()
{
    // Starting a timer that is already running begins its interval again, so a series of calls
    // fires it once, after the last.
    fTimerCompletion->start(Completion().Interval);
}

// --- Completion list -------------------------------------------------------------------------

namespace {

// Draws the completion items: the memo's draw event when assigned, else the filled rectangle with
// the description 3 pixels from the left and, for templates, the name in bold 6 pixels from the right.
class DelegatCompletion : public QStyledItemDelegate {
public:
    DelegatCompletion(TCustomMemoEx* memo, QListWidget* llista) : QStyledItemDelegate(llista), fMemo(memo), fLlista(llista) {}

    void paint(QPainter* p, const QStyleOptionViewItem& opcio, const QModelIndex& index) const override
    {
        const bool triat = opcio.state & QStyle::State_Selected;
        // The same painter serves the other items, so pen and font are put back on both ways out.
        p->save();
        if (fMemo->OnCompletionDrawItem) {
            fMemo->OnCompletionDrawItem(fLlista, index.row(), *p, opcio.rect, triat);
            p->restore();
            return;
        }
        const QPalette& pal = opcio.palette;
        p->fillRect(opcio.rect, triat ? pal.highlight() : pal.base());
        p->setPen(triat ? pal.highlightedText().color() : pal.text().color());
        p->setFont(fLlista->font());
        const QRect r = opcio.rect.adjusted(3, 0, -6, 0);
        p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
        if (fMemo->Completion().Mode() == TCompletionList::cmTemplates) {
            QFont negreta = fLlista->font();
            negreta.setBold(true);
            p->setFont(negreta);
            // The displayed text is the description, so the name is read from the full item kept
            // as user data.
            const QString nom = CampCompletion(index.data(Qt::UserRole).toString(), 0, fMemo->Completion().Separator);
            p->drawText(r, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, nom);
        }
        p->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& opcio, const QModelIndex& index) const override
    {
        // The height the list gave the item when it filled up (owner-drawn items differ).
        const QSize mida = index.data(Qt::SizeHintRole).toSize();
        // An item without a stored height falls back to the list's general one.
        return QSize(opcio.rect.width(), mida.height() > 0 ? mida.height() : fMemo->Completion().ItemHeight);
    }

private:
    // Neither pointer is owned: the delegate is a child of the list and the list a child of the
    // memo, so it goes when they go.
    TCustomMemoEx* fMemo;
    QListWidget* fLlista;
};

}  // namespace

TMemoExCompletionList::TMemoExCompletionList(TCustomMemoEx* memo) : QListWidget(memo), FMemo(memo)
{
    setObjectName(QStringLiteral("MemoExCompletionList"));
    // A window of its own can reach beyond the memo's edges. It must not take the focus: the keys
    // have to go on reaching the memo, whose focusOutEvent() would close the list.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setMouseTracking(false);
    setItemDelegate(new DelegatCompletion(memo, this));
    FTimer = new QTimer(this);
    FTimer->setInterval(200);
    connect(FTimer, &QTimer::timeout, this, [this] { ScrollTimerTick(); });
    move(-1000, 0);
    hide();
}

int TMemoExCompletionList::filaSota(int y) const
{
    if (count() == 0)
        return -1;
    // The height is held to the viewport, so a pointer dragged above or below finds the item at
    // that edge. Below the last item of a short list nothing is hit, and the last row is given. An
    // empty list has answered -1 before.
    const QModelIndex i = indexAt(QPoint(1, std::clamp(y, 0, viewport()->height() - 1)));
    if (i.isValid())
        return i.row();
    return y < 0 ? 0 : count() - 1;
}

void TMemoExCompletionList::mousePressEvent(QMouseEvent* e)
{
    // Keeps move and release events coming here when the pointer leaves the list;
    // mouseReleaseEvent() ends the grab.
    grabMouse();
    const int fila = filaSota(e->position().toPoint().y());
    if (fila >= 0)
        setCurrentRow(fila);
}

void TMemoExCompletionList::mouseMoveEvent(QMouseEvent* e)
{
    // Remembered also outside the viewport, where ScrollTimerTick() reads from it which way to
    // move.
    YY = e->position().toPoint().y();
    if (!(e->buttons() & Qt::LeftButton))
        return;
    const int alt = viewport()->height();
    if (YY >= 0 && YY < alt) {
        FTimer->stop();
        const int fila = filaSota(YY);
        if (fila >= 0)
            setCurrentRow(fila);
        return;
    }
    // Pixels beyond the edge: y = -5 gives 5, and y = 100 in a view 100 high gives 1. Farther out
    // than one item's height, the list scrolls four times as fast.
    const int fora = YY < 0 ? -YY : YY - alt + 1;
    FTimer->setInterval(fora > FMemo->Completion().ItemHeight ? 50 : 200);
    // Left alone when it runs already: a restart at each movement would keep putting off the next
    // tick.
    if (!FTimer->isActive())
        FTimer->start();
}

void TMemoExCompletionList::ScrollTimerTick()
{
    if (count() == 0)
        return;
    // Without a current item the row is -1, which counts here as the first.
    const int actual = std::max(currentRow(), 0);
    if (YY < 0)
        setCurrentRow(std::max(actual - 1, 0));
    else if (YY >= viewport()->height())
        setCurrentRow(std::min(actual + 1, count() - 1));
    else
        return;
    scrollToItem(currentItem());
}

void TMemoExCompletionList::mouseReleaseEvent(QMouseEvent* e)
{
    releaseMouse();
    FTimer->stop();
    const bool dins = e->button() == Qt::LeftButton && viewport()->rect().contains(e->position().toPoint());
    // The row is handed over before closing. Only a left release inside the list accepts it; one
    // outside closes the list without accepting.
    FMemo->Completion().SetItemIndex(currentRow());
    FMemo->Completion().CloseUp(dins);
}

bool TMemoExCompletionList::viewportEvent(QEvent* e)
{
    // Reported as handled, so the base class shows no tooltip over the list.
    if (e->type() == QEvent::ToolTip)
        return true;
    return QListWidget::viewportEvent(e);
}
