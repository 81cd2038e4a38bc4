#pragma once
#include "Z72.Controls.MemoEx.Editor.h"
#include "Z72.Util.System.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QListWidget>
#include <functional>

class QLabel;
class QMenu;
class QPainter;
class QTimer;
class TCustomMemoEx;
class TMemoExCompletionList;

// The memo's posted command (message 1281): the command is the low 16 bits of its parameter.
inline constexpr int WM_MemoExCommand = 1281;
class TMemoExCommandEvent : public QEvent {
public:
    explicit TMemoExCommandEvent(quint32 parametre)
        : QEvent(QEvent::Type(QEvent::User + WM_MemoExCommand)), Parametre(parametre) {}
    quint32 Parametre;
};

// The framework's multi-line text editor drawn by its own code: a grid of equal character cells
// in a fixed-pitch font, with its own paragraph store and word wrap, gutter, margin line,
// caret, selection, undo, key commands and completion. Maintenance windows bind it to memo
// columns (CampTaula, VOriginal, PlainText); a disabled memo keeps scrolling but its text is
// covered, out of reach of the mouse.
// Which of the control's scroll bars show.
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TCustomMemoEx : public QAbstractScrollArea, public TCustomMemoExEditor {
    Q_OBJECT
public:
    explicit TCustomMemoEx(QWidget* parent = nullptr);
    ~TCustomMemoEx() override;

    // Drawing of the completion list's items, handed to the list when it drops down: the item's
    // index, the canvas and rectangle to draw in, and whether it is the chosen one. Unassigned, the
    // list fills the rectangle and writes the item's description (and a template's name in bold).
    std::function<void(QListWidget* list, int index, QPainter& canvas, const QRect& rect, bool chosen)>
        OnCompletionDrawItem;
    // Asked for an item's height after the completion's OnMeasureItem while the completion list is
    // owner-drawn (Completion().ListBoxStyle); a standard list keeps the fixed height of its
    // settings (ItemHeight) and never asks.
    std::function<void(QListWidget* list, int index, int& height)> OnCompletionMeasureItem;
    // The height the completion list gives an item.
    int CompletionItemHeight(int index);
    // The completion's pop-up list (for tests and descendants).
    TMemoExCompletionList* CompletionList() const { return fLlistaCompletion; }

    QString CampTaula;
    QString VOriginal;
    QString TexteInicial;

    bool Enabled() const { return !FNoSeleccionable; }
    void SetEnabled(bool value);

    TColor ColorMarc() const { return FColorMarc; }
    void SetColorMarc(TColor c);
    TColor ColorMarcClar() const { return FColorMarcClar; }
    void SetColorMarcClar(TColor c);
    int GutterWidth() const { return FGutterWidth; }
    void SetGutterWidth(int w);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle s);
    TColor GutterColor = clBtnFace;
    // The font of the gutter's line numbers (the memo's font to begin with), drawn when
    // GutterLineNumbers is on: each paragraph's number at its first row, right-aligned.
    QFont GutterFont;
    bool GutterLineNumbers = false;
    // Called after the gutter is painted, with the painter (its font the gutter's) and the gutter's
    // rectangle in the text area's pixels.
    std::function<void(QPainter& canvas, const QRect& rect)> OnPaintGutter;
    bool RightMarginVisible = true;
    TColor RightMarginColor = 0x00C0C0C0;
    TColor SelForeColor = clSystemColor | 14u;  // highlighted text
    TColor SelBackColor = clHighlight;
    void SetStripInvisible(bool v);
    void SetMemoFont(const QFont& f);
    QFont MemoFont() const { return FFont; }
    QSize CellRect() const { return {fCellW, fCellH}; }
    // Columns as wide as the font's widest character instead of its 'W'.
    bool UseMaxCharWidth() const { return FUseMaxCharWidth; }
    void SetUseMaxCharWidth(bool v);
    // The colour the text area is painted in now (the state's colour).
    TColor Color() const { return fColor; }

    // Pixels of the text area: it starts two pixels after the gutter.
    int EditorLeft() const { return FGutterWidth + 2; }
    QRect CalcCellRect(int x, int y) const;
    QPoint PixelToCell(int x, int y) const;
    QPoint PixelToCaret(int x, int y) const;
    // One tick of the drag's auto-scroll (run by its 100 ms timer).
    void ScrollTimerTick();
    bool AutoScrollActive() const;
    void MouseWheelScroll(int delta);
    void FindWordUnderCursor(int x, int y);
    QString WordUnderCursor() const { return FWordUnderCursor; }
    int WordStyleUnderCursor() const { return FWordStyleUnderCursor; }
    // The caret's rectangle in the text area (2 pixels wide, 8 in overwrite mode, 15 high).
    QRect CaretRect() const;
    void PostCommand(quint16 command) override;

    // Colours of a read-only or disabled memo, asked of the owner.
    std::function<void(TColor& fontColor, TColor& brushColor)> OnObteColors;
    std::function<void(const QString& line, int index, const TSelAttrs& sel, TLineAttrs& attrs)> OnGetLineAttr;
    std::function<void(const QString& word, int style)> OnWordClick;
    // Called before OnGetLineAttr (on the attributes filled with the memo's colours) and after it,
    // each able to change the paragraph's attributes.
    std::function<void(const QString& line, int index, TLineAttrs& attrs)> BeforeLineAttrs, AfterLineAttrs;
    // A double click, after the memo selected the word (or line) under the pointer.
    std::function<void()> OnDblClick;
    // The caret position under the pointer while it moves over the text; with MouseOverStep only
    // when that position changed.
    std::function<void(int x, int y)> OnMouseOver;
    bool MouseOverStep = true;
    // The context menu: Undo, Redo, Cut, Copy, Paste, Delete and Select All, each enabled when it
    // applies now (an action's data is its command). The caller owns the menu.
    QMenu* CreateContextMenu(QWidget* parent);

protected:
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool focusNextPrevChild(bool next) override;

    void Repaint() override;
    void LayoutChanged() override;
    void RepaintRows(int from, int to) override;
    void ErrorBeep() override;
    QString ClipboardText() const override;
    void SetClipboardText(const QString& text) override;
    void ShowCompletionList() override;
    void HideCompletionList() override;
    int CompletionListIndex() const override;
    void StartCompletionTimer() override;

private:
    TScrollStyle FScrollBars = ssBoth;
    void recalcCells();
    void aplicaColors();
    void drawLine(QPainter& p, int row);
    void computeLineAttrs(int para, const QString& paraText, int offset, int rowLen);
    int countInvisible(const TLineAttrs& attrs, int offset, int column) const;
    bool hidden(const TLineAttr& a) const;
    void paintFrame();
    void syncScrollBars();
    void paintGutter(QPainter& p);

    QFont FFont;
    int fCellW = 8;
    int fCellH = 16;
    int FGutterWidth = 0;
    TColor FColorMarc = 0;
    TColor FColorMarcClar = 0;
    TColor fColor = 0x00FFFFFF;
    TColor fFontColor = 0;
    bool FNoSeleccionable = false;
    QLabel* TapaMemo_NOSeleccionable = nullptr;
    QTimer* timerScroll = nullptr;
    QTimer* fTimerCompletion = nullptr;
    TMemoExCompletionList* fLlistaCompletion = nullptr;
    TSelAttrs SelAttrs;
    int MouseMoveX = 0, MouseMoveY = 0;
    bool mouse_down = false, mouse_dragged = false, double_clicked = false;
    bool fSincronitzant = false;
    QString FWordUnderCursor;
    int FWordStyleUnderCursor = 0;
    bool FUseMaxCharWidth = false;
    QPoint fMouseOverPos{-1, -1};
};

// The completion's pop-up list: a frameless tool window that never takes the focus, with items of a
// fixed height drawn by the memo's draw event when it has one. A press makes the item under the
// pointer current and holds the mouse; dragging moves the current item and, past the list's top or
// bottom, scrolls it a line per tick (every 50 ms more than an item away, else every 200 ms); the
// release closes the completion, applying the choice only for the left button released inside.
class TMemoExCompletionList : public QListWidget {
    Q_OBJECT
public:
    explicit TMemoExCompletionList(TCustomMemoEx* memo);
    QTimer* ScrollTimer() const { return FTimer; }
    // One tick of the scroll timer.
    void ScrollTimerTick();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    int filaSota(int y) const;
    TCustomMemoEx* FMemo;
    QTimer* FTimer = nullptr;
    int YY = 0;
};

// The memo editor placed on forms.
class tZ72MemoEx : public TCustomMemoEx {
    Q_OBJECT
public:
    using TCustomMemoEx::TCustomMemoEx;
};
