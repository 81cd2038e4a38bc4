#pragma once
#include "Z72.Controls.Calendari.Suport.h"
#include "Z72.Controls.CalendariBandes.h"

#include <QDate>
#include <QFrame>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QFont;
class QMenu;
class QPainter;
class QTimer;

// Look of the current day.
enum TTrackStyle { tsOwnerDraw, tsButton, tsEllipse };
// The top button being held down.
enum TZ61CalendarButtons { cbtNone, cbtPrevYear, cbtPrevMonth, cbtNextMonth, cbtNextYear };

class tZ72Calendari;

using TNotifyEvent = std::function<void(tZ72Calendari* Sender)>;
using TNotifyDateClick = std::function<void(tZ72Calendari* Sender, int Index)>;
using TNotifyDateIntervalClick = std::function<void(tZ72Calendari* Sender, int IndexAnt, int IndexSeg)>;
// ParIndex: the day of the month.
using TObteFontDia = std::function<void(tZ72Calendari* Sender, int ParIndex, QFont& Font)>;
using TNewMonthEvent = std::function<void(tZ72Calendari* Sender, const QDate& FromDate, const QDate& TillDate)>;
using TDrawTrackEvent =
    std::function<void(tZ72Calendari* Sender, QPainter& Canvas, const QRect& TrackRect, bool IsUp)>;
// Fired first on every key press; setting key to 0 stops the calendar's own handling.
using TKeyEvent = std::function<void(tZ72Calendari* Sender, int& Key, Qt::KeyboardModifiers Shift)>;

// The framework's month calendar: one month as six weeks of seven days under the month name
// and the day names, with optional ISO week numbers, arrow buttons for month and year, today
// and cancel buttons. Keys and mouse move the current day; days can be limited to a list of
// valid dates, weekends and holidays show in their own colour, blocked days in grey, and the
// owner may paint bands behind each day and receive dragged intervals. The same painting can
// go to a printer canvas.
class tZ72Calendari : public QFrame {
    Q_OBJECT
public:
    enum TBevelCut { bvNone, bvLowered, bvRaised };
    enum TBorderStyle { bsNone, bsSingle };

    explicit tZ72Calendari(QWidget* parent = nullptr);
    ~tZ72Calendari() override;

    // --- Properties ---
    TZ61CalendarColors& Colors() { return *FColors; }
    // Takes the given object (and frees it with itself) and repaints everything.
    void SetColors(std::unique_ptr<TZ61CalendarColors> valor);
    // The current day; a null date is the zero date. Only whole days are kept.
    QDate Date() const { return FDate; }
    void SetDate(const QDate& valor);
    TDayName& DayNames() { return *FDayName; }
    TMonthName& MonthNames() { return *FMonthName; }
    int KeyRepeat() const { return FKeyRepeat; }
    void SetKeyRepeat(int valor);
    bool OnlyMonth() const { return FOnlyMonth; }
    void SetOnlyMonth(bool valor);
    bool OnlyValidDates() const { return FOnlyValidDates; }
    void SetOnlyValidDates(bool valor);
    bool ShowNumWeek() const { return FShowNumWeek; }
    void SetShowNumWeek(bool valor);
    bool ShowToday() const { return FShowToday; }
    void SetShowToday(bool valor);
    bool ShowCancel() const { return FShowCancel; }
    void SetShowCancel(bool valor);
    TDayOfWeek StartOfWeek() const { return FStartOfWeek; }
    void SetStartOfWeek(TDayOfWeek valor);
    TDayOfWeek StartOfWeekEnd() const { return FStartOfWeekEnd; }
    void SetStartOfWeekEnd(TDayOfWeek valor);
    int WeekEndDays() const { return FWeekendDays; }
    void SetWeekEndDays(int valor);
    TTrackStyle TrackStyle() const { return FTrackStyle; }
    void SetTrackStyle(TTrackStyle valor);
    int Correccio() const { return FCorreccio; }
    void SetCorreccio(int valor);
    TColor ColorMarc() const { return FColorMarc; }
    void SetColorMarc(TColor valor);
    TColor ColorMarcClar() const { return FColorMarcClar; }
    void SetColorMarcClar(TColor valor);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut valor);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut valor);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle valor);
    bool TabStop() const;
    void SetTabStop(bool valor);
    // The names actually drawn: the interface language's, else the stored ones.
    TDayArray DayArray() const;
    TMonthArray MonthArray() const;
    const QList<tDateObject>& ValidDates() const { return FValidDates; }

    // --- Events (empty: nothing happens) ---
    TNotifyEvent OnDateChange, OnKeyCancel, OnKeyEnter, OnKillFocus, OnDblClick, OnEnter;
    TNotifyDateClick OnDateClick, OnDateMouseDown;
    TNotifyDateIntervalClick OnDateMouseUp;
    TNewMonthEvent BeforeNewMonth, AfterNewMonth;
    TDrawTrackEvent OnDrawTrack;
    TObteColorFonsEvent OnObteColorFons;
    TObteFontDia OnObteFontDia;
    TKeyEvent OnKeyDown, OnKeyUp;
    std::function<void(tZ72Calendari* Sender, Qt::MouseButton Button, QPoint Pos)> OnMouseMove, OnMouseUp;
    // The owner's context menu; a right press on a day then fires no OnDateMouseDown.
    QPointer<QMenu> PopupMenu;

    // --- Public fields ---
    bool DeixaCanviarDeMes = true;
    bool MostraBotonsSuperiors = true;
    bool MostraBotonsCanviAny = true;
    bool MostraDiaQuanNoEnfocat = true;
    // Holidays, matched by day and month in every year.
    QList<QDate> DatesFestives;
    // Blocked days, matched exactly (by day and month in month-only mode).
    QList<QDate> DatesBloquejades;
    // The calendar is being painted to a printer or preview canvas.
    bool Print_or_Preview = false;

    // --- Methods ---
    // Reloads the stored month and day names from the interface language.
    void RefrescaIdioma();
    int GetMonthBegin() const;
    QRect GetCalendarRect() const;
    QRect GetRectFromIndex(int Index) const;
    // -1 outside the grid.
    int GetIndexFromPoint(int Left, int Top) const;
    // Edges count as inside; rectTest as left, top, right, bottom with right and bottom excluded.
    static bool PointInRect(const QRect& rectTest, int X, int Y);
    TColor ObteColorFonsDates() const;
    void EraseDateFrame(int Index);
    void DrawFocusFrame(int Index, bool IsUp);
    void CalRefresh(int Level);
    void SetIdealSize();
    void SetIdealSizeIntern(QPainter* fCanvas);
    // Valid dates: kept in date order; lookups compare whole dates.
    void AddValidDate(const QDate& aDate);
    void ClearValidDates();
    bool DateInList(const QDate& aDate) const;
    // Replaces the valid dates with a copy of another calendar's list.
    void CopiaValidDates(const QList<tDateObject>& origen);
    // Whether a date may be chosen (always, unless only valid dates may).
    bool EsSeleccionable(const QDate& aDate) const;

    // Printing: the calendar painted at (OrigenX, OrigenY) of another canvas.
    void PrintTo(QPainter& fCanvas, int OrigenX, int OrigenY);
    // Prepares the calendar for a page of Files x Columnes calendars in Amplada x Alcada, with
    // EspaiInterFiles between rows; puts it in print mode.
    void DimensionarSegonsEspaiDisponible(QPainter& fCanvas, int Files, int Columnes, int Amplada, int Alcada,
                                          int EspaiInterFiles);
    void DrawBackGroundCalendarTo(QPainter& fCanvas, int OrigenX, int OrigenY);
    void DrawMonthHeaderTo(QPainter& fCanvas, int OrigenX, int OrigenY);
    void DrawDaysHeaderTo(QPainter& fCanvas, int OrigenX, int OrigenY);
    void DrawDatesTo(QPainter& fCanvas, int OrigenX, int OrigenY);
    void DrawCalendarBorderTo(QPainter& fCanvas, int OrigenX, int OrigenY);
    void DrawZ61MarcTo(QPainter& fCanvas, int OrigenX, int OrigenY);
    // A rectangle of device pixels in the canvas's logical units.
    static QRect RectDispositiu(QPainter& fCanvas, const QRect& fRect);
    // Draws text in a rectangle of device pixels (silver on a transparent background when
    // Disabled), whatever transformation the canvas has.
    static void DrawTextDispositiu(QPainter& fCanvas, const QString& fTexte, const QRect& fRect, int fFormat,
                                   bool Disabled);

    // ISO 8601 week number; 0 when it cannot be computed.
    static int WeekNumber(const QDate& date);

    // --- State readers (the layout and the drag in progress) ---
    int FontWidth() const { return FFontWidth; }
    int FontHeight() const { return FFontHeight; }
    int ButtonWidth() const { return FButtonWidth; }
    int Border() const { return FBorder; }
    int IdealWidth() const { return FIdealWidth; }
    int IdealHeight() const { return FIdealHeight; }
    int CurrentDateIndex() const { return FCurrentDateIndex; }
    int IndexMouseMove() const { return FIndexMouseMove; }
    bool MouseIsDown() const { return FMouseIsDown; }
    // The grid text of cell 1..42: the day number, or two blanks for cells outside the month.
    QString DateArray(int Index) const;
    // The cell's date: Date moved by the distance to the current day's cell.
    QDate DataDeIndex(int Index) const;
    // The regions of the top and bottom buttons and of the month title.
    QRect RectBoto(TZ61CalendarButtons boto) const;
    QRect RectTitol() const;
    QRect RectAvui() const;
    QRect RectCancel() const;
    // The bands a day cell gets now (both "none" in the background without OnObteColorFons).
    tZ61TramatDia TramatDeIndex(int Index) const;
    QMenu* MenuMesos() const { return FMonthPopup; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ShiftDate(int n);
    void FillDateArray();
    void decodeDate();
    int pasTecla(int key, Qt::KeyboardModifiers shift);
    int pasMesAnterior() const;
    int pasMesSeguent() const;
    int pasAny(int anys) const;
    void accioBoto(TZ61CalendarButtons boto);
    void tickRepeticio();
    void triaMes(int mes);
    int primerSeleccionable(int desde, int pas, int limit) const;
    void acabaArrossegament(int q);
    bool esDiaDelMes(int Index) const;
    bool bloquejatPerDiaIMes(const QDate& d) const;
    bool esCapDeSetmana(const QDate& d) const;
    TColor DateColor(const QDate& d, QFont& font) const;
    void aplicaFontDia(int dia, QFont& font);
    void pintaCella(QPainter& p, int Index, int ox, int oy, bool focus, bool IsUp);
    void pintaTramat(QPainter& p, int Index, const QRect& r);
    void pintaNumero(QPainter& p, const QRect& r, const QString& text, TColor color, bool seleccionable);
    void pintaMarcExterior(QPainter& p);
    void pintaBotonsSuperiors(QPainter& p);
    void pintaBotonsInferiors(QPainter& p, int ox, int oy);
    void pintaBotoAixecat(QPainter& p, const QRect& r);
    void omple(QPainter& p, const QRect& r, TColor color);
    int amplePantalla() const;

    QPixmap FBmpToday;
    std::unique_ptr<TZ61CalendarColors> FColors;
    QDate FDate;
    std::unique_ptr<TDayName> FDayName;
    int FKeyRepeat = 200;
    std::unique_ptr<TMonthName> FMonthName;
    QMenu* FMonthPopup = nullptr;
    bool FOnlyMonth = false;
    bool FOnlyValidDates = false;
    TZ61CalendarButtons FRepeatBtn = cbtNone;
    TDayOfWeek FStartOfWeek = 1;
    TDayOfWeek FStartOfWeekEnd = 6;
    bool FShowCancel = false;
    bool FShowNumWeek = false;
    bool FShowToday = true;
    QTimer* FTimer = nullptr;
    TTrackStyle FTrackStyle = tsButton;
    QList<tDateObject> FValidDates;
    int FFontWidth = 0;
    int FFontHeight = 0;
    int FWeekendDays = 2;
    int FButtonWidth = 0;
    int FButtonHeight = 0;
    int FBorder = 0;
    int FTextIndent = 0;
    int CurrentDay = 0, CurrentYear = 0, CurrentMonth = 0;
    int PreviousDay = 0, PreviousYear = 0, PreviousMonth = 0;
    int FCorreccio = 0;
    std::array<QString, 42> FDateArray;
    int FCurrentDateIndex = 0;
    bool FMouseIsDown = false;
    int FIndexMouseMove = 0;
    int PreviousDateIndex = 0;
    int PreviousDateHighlight = 0;
    int NumWeekWidth = 0;
    int FIdealWidth = 0;
    int FIdealHeight = 0;
    TColor FColorMarc = 0;
    TColor FColorMarcClar = 0xC0C0C0;
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    TBorderStyle FBorderStyle = bsNone;
    bool fDataInicial = false;  // the zero date became today at the first show
};
