/*
 * Draws and drives a month calendar on a grid of 42 cells numbered from 1. A cell becomes a date
 * by its distance from FCurrentDateIndex, the cell of FDate, so those two must change together.
 * Clicks on the calendar's buttons are turned into key presses; keyPressEvent gets a number of
 * days from pasTecla and passes it to ShiftDate, which moves the date, refills FDateArray when the
 * month changes and tells the listeners. The same drawing methods serve screen and paper, and
 * Print_or_Preview switches off automatic sizing and repaint requests.
 */
#include "Z72.Controls.Calendari.h"

#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Hooks.h"

#include <QBitmap>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyleOptionFocusRect>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

constexpr TColor kBlanc = 0xFFFFFF;
constexpr TColor kSilver = 0xC0C0C0;
constexpr TColor kGranat = 0x000080;
constexpr TColor kNegre = 0x000000;
// Shadow and light edges of raised and lowered buttons.
constexpr TColor clBtnShadow = clSystemColor | 16u;
constexpr TColor clBtnHighlight = clSystemColor | 20u;
// Text ids of the day and month names of the interface language (plus 38 in language 2).
constexpr int kTextPrimerMes = 6513;
constexpr int kTextDiumenge = 6525;
constexpr int kTextDilluns = 6526;

QColor qc(TColor color)
{
    // The two edge colours are fixed here, so button edges look the same whatever the system
    // palette; other values go through the general conversion.
    if (color == clBtnShadow)
        return QColor(0x80, 0x80, 0x80);
    if (color == clBtnHighlight)
        return QColor(0xFF, 0xFF, 0xFF);
    return QColorDeTColor(color);
}

// A rectangle given as left, top, right, bottom (right and bottom excluded).
QRect R(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }

// Rounds to nearest, ties to even.
int arrodoneix(double x) { return int(std::nearbyint(x)); }

// Order of the valid-date list.
bool abansQue(const tDateObject& a, const tDateObject& b) { return a.Date < b.Date; }

// Gives 0 for a month outside 1..12, so a calendar without a month gets no day cells.
int diesMes(int mes, int any) { return mes >= 1 && mes <= 12 ? DiesDelMes(mes, any) : 0; }

// The language text id, or alternatiu when the language has no such text.
QString textOAlternatiu(int id, const QString& alternatiu)
{
    const QString t = DonaTextIdioma(id);
    return t.isEmpty() || t == QString::number(id) ? alternatiu : t;
}

bool textIdiomaExisteix(int id)
{
    // A text equal to its own id counts as missing, as in textOAlternatiu.
    const QString t = DonaTextIdioma(id);
    return !t.isEmpty() && t != QString::number(id);
}

int desplacamentIdioma() { return Idioma().NumIdioma == 2 ? 38 : 0; }

// The "TODAY" glyph: a red ring on lime; lime (its top-left pixel) is transparent.
QPixmap glyphAvui()
{
    QImage img(22, 12, QImage::Format_RGB32);
    img.fill(QColor(0, 0xFF, 0));
    QPainter p(&img);
    // Smoothing would mix red and lime along the ring, and the mixed pixels would not match the
    // mask colour and would stay visible as a fringe.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(0xFF, 0, 0), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(4, 2, 14, 8));
    p.end();
    const QRgb transparent = img.pixel(0, 0);
    QPixmap pixmap = QPixmap::fromImage(img);
    pixmap.setMask(QBitmap::fromImage(img.createMaskFromColor(transparent, Qt::MaskInColor)));
    return pixmap;
}

}  // namespace

// ---- Creation ---------------------------------------------------------------------------

tZ72Calendari::tZ72Calendari(QWidget* parent) : QFrame(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Move events arrive without a pressed button too, so OnMouseMove also hears plain hovering.
    setMouseTracking(true);
    // Tells Qt not to clear the background first; paintEvent must therefore cover the whole
    // widget, which it does with its first fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
    FBmpToday = glyphAvui();
    FDayName = std::make_unique<TDayName>();
    FDayName->OnChange = [this] { CalRefresh(4); };
    FMonthName = std::make_unique<TMonthName>();
    FMonthName->OnChange = [this] { CalRefresh(3); };
    FMonthPopup = new QMenu(this);
    // MonthArray falls back on FMonthName, so the names have to exist before the menu is built.
    const TMonthArray noms = MonthArray();
    for (int m = 1; m <= 12; ++m) {
        QAction* a = FMonthPopup->addAction(noms[m - 1]);
        connect(a, &QAction::triggered, this, [this, m] { triaMes(m); });
    }
    FColors = std::make_unique<TZ61CalendarColors>();
    FColors->OnChange = [this] { CalRefresh(0); };
    // Two spaces mark a cell without a day. esDiaDelMes compares with exactly this text, so
    // FillDateArray must write the same.
    for (QString& t : FDateArray)
        t = QStringLiteral("  ");
    FTimer = new QTimer(this);
    FTimer->setInterval(FKeyRepeat);
    connect(FTimer, &QTimer::timeout, this, &tZ72Calendari::tickRepeticio);
    SetIdealSize();
}

tZ72Calendari::~tZ72Calendari() = default;

void tZ72Calendari::showEvent(QShowEvent* event)
{
    // Runs once, on the first show outside printing. A date set before then is kept, otherwise
    // today is chosen; a date cleared later is not filled in again.
    if (!fDataInicial && !Print_or_Preview) {
        fDataInicial = true;
        if (FDate.isNull())
            SetDate(QDate::currentDate());
        SetIdealSize();
    }
    QFrame::showEvent(event);
}

// ---- Properties ---------------------------------------------------------------------------

void tZ72Calendari::SetColors(std::unique_ptr<TZ61CalendarColors> valor)
{
    // A null set is ignored, so FColors can be used without a check. The new object brings its own
    // OnChange, which has to be connected again or later colour changes would not repaint.
    if (!valor)
        return;
    FColors = std::move(valor);
    FColors->OnChange = [this] { CalRefresh(0); };
    CalRefresh(0);
}

void tZ72Calendari::SetKeyRepeat(int valor)
{
    FKeyRepeat = valor;
    FTimer->setInterval(valor);
}

void tZ72Calendari::SetOnlyMonth(bool valor)
{
    FOnlyMonth = valor;
    // Sizing comes before the repaint because in this mode it also switches off the week numbers
    // and the today button.
    SetIdealSize();
    update();
}

void tZ72Calendari::SetOnlyValidDates(bool valor)
{
    FOnlyValidDates = valor;
    CalRefresh(2);
}

void tZ72Calendari::SetShowNumWeek(bool valor)
{
    FShowNumWeek = valor;
    SetIdealSize();
    CalRefresh(0);
}

void tZ72Calendari::SetShowToday(bool valor)
{
    FShowToday = valor;
    CalRefresh(2);
}

void tZ72Calendari::SetShowCancel(bool valor)
{
    FShowCancel = valor;
    CalRefresh(2);
}

void tZ72Calendari::SetStartOfWeek(TDayOfWeek valor)
{
    if (valor < 1 || valor > 7)
        return;
    // The column of the first day depends on the week start, so the current cell moves and must be
    // recalculated before anything turns a cell into a date. If the 1st is a Wednesday, it is in
    // cell 3 with weeks from Monday and in cell 4 with weeks from Sunday.
    FStartOfWeek = valor;
    if (FDate.isValid())
        FCurrentDateIndex = GetMonthBegin() + CurrentDay - 1;
    FillDateArray();
    CalRefresh(4);
}

void tZ72Calendari::SetStartOfWeekEnd(TDayOfWeek valor)
{
    FStartOfWeekEnd = valor;
    CalRefresh(2);
}

void tZ72Calendari::SetWeekEndDays(int valor)
{
    FWeekendDays = valor;
    CalRefresh(2);
}

void tZ72Calendari::SetTrackStyle(TTrackStyle valor)
{
    FTrackStyle = valor;
    CalRefresh(1);
}

void tZ72Calendari::SetCorreccio(int valor)
{
    FCorreccio = valor;
    SetIdealSize();
    CalRefresh(0);
}

void tZ72Calendari::SetColorMarc(TColor valor)
{
    FColorMarc = valor;
    update();
}

void tZ72Calendari::SetColorMarcClar(TColor valor)
{
    FColorMarcClar = valor;
    update();
}

void tZ72Calendari::SetBevelInner(TBevelCut valor)
{
    FBevelInner = valor;
    update();
}

void tZ72Calendari::SetBevelOuter(TBevelCut valor)
{
    FBevelOuter = valor;
    update();
}

void tZ72Calendari::SetBorderStyle(TBorderStyle valor)
{
    FBorderStyle = valor;
    update();
}

bool tZ72Calendari::TabStop() const { return focusPolicy() == Qt::StrongFocus; }

// Without the tab stop the calendar can still get the focus by a click. TabStop reads the policy
// back, so there is no separate flag to keep in step.
void tZ72Calendari::SetTabStop(bool valor) { setFocusPolicy(valor ? Qt::StrongFocus : Qt::ClickFocus); }

TDayArray tZ72Calendari::DayArray() const
{
    // Sunday's text comes just before Monday's, while the array runs from Monday to Sunday. With
    // no offset, ids 6526 to 6531 fill places 0 to 5, and 6525 goes to place 6.
    const int off = desplacamentIdioma();
    TDayArray a;
    for (int d = 1; d <= 6; ++d)
        a[d - 1] = textOAlternatiu(kTextDilluns + off + d - 1, FDayName->Nom(d));
    a[6] = textOAlternatiu(kTextDiumenge + off, FDayName->Nom(7));
    return a;
}

TMonthArray tZ72Calendari::MonthArray() const
{
    TMonthArray a;
    for (int m = 1; m <= 12; ++m) {
        QString t;
        DonaNomMesInterficie(m, false, false, t);
        // An empty answer, or one that is only the number 300 + m, counts as a missing name and
        // gives way to the stored one.
        a[m - 1] = t.isEmpty() || t == QString::number(300 + m) ? FMonthName->Nom(m) : t;
    }
    return a;
}

void tZ72Calendari::RefrescaIdioma()
{
    // The first month and Monday serve as a probe: if the language lacks either text, the names
    // already stored stay. The comparison that follows avoids a repaint when nothing differs.
    const int off = desplacamentIdioma();
    if (!textIdiomaExisteix(kTextPrimerMes + off) || !textIdiomaExisteix(kTextDilluns + off))
        return;
    bool diferent = false;
    for (int m = 1; m <= 12; ++m)
        diferent = diferent || FMonthName->Nom(m) != DonaTextIdioma(kTextPrimerMes + off + m - 1);
    for (int d = 1; d <= 6; ++d)
        diferent = diferent || FDayName->Nom(d) != DonaTextIdioma(kTextDilluns + off + d - 1);
    diferent = diferent || FDayName->Nom(7) != DonaTextIdioma(kTextDiumenge + off);
    if (!diferent)
        return;
    // Assign all nineteen quietly and repaint once.
    auto avisMesos = std::move(FMonthName->OnChange);
    auto avisDies = std::move(FDayName->OnChange);
    for (int m = 1; m <= 12; ++m)
        FMonthName->SetNom(m, DonaTextIdioma(kTextPrimerMes + off + m - 1));
    for (int d = 1; d <= 6; ++d)
        FDayName->SetNom(d, DonaTextIdioma(kTextDilluns + off + d - 1));
    FDayName->SetNom(7, DonaTextIdioma(kTextDiumenge + off));
    // The callbacks go back before the single refresh; without them a later SetNom would change a
    // name and leave the old one on screen.
    FMonthName->OnChange = std::move(avisMesos);
    FDayName->OnChange = std::move(avisDies);
    CalRefresh(0);
}

// ---- Layout ------------------------------------------------------------------------------

void tZ72Calendari::SetIdealSize()
{
    // While printing, the sizes come from the canvas. The setFont calls made there arrive here
    // through changeEvent and must not put screen sizes in their place.
    if (Print_or_Preview)
        return;
    SetIdealSizeIntern(nullptr);
}

void tZ72Calendari::SetIdealSizeIntern(QPainter* fCanvas)
{
    // These options are really switched off, not just hidden, so leaving the month-only mode does
    // not bring them back.
    if (FOnlyMonth) {
        FShowNumWeek = false;
        FShowToday = false;
    }
    const QFontMetrics fm = fCanvas && fCanvas->device() ? QFontMetrics(font(), fCanvas->device()) : fontMetrics();
    // FFontWidth is a third of a column, so seven columns take 21 of them, and the height holds
    // eight rows: title, day names and six weeks. With an average character of 6, a font height of
    // 15 and no correction, the width unit is 10, the row 20, the button 16 and the border 3. That
    // makes 21 * 10 + 4 * 3 = 222 by 8 * 20 + 2 * 3 = 166.
    FFontWidth = arrodoneix(1.6 * fm.averageCharWidth());
    FFontHeight = arrodoneix(4.0 / 3.0 * fm.height()) - FCorreccio;
    FButtonWidth = Print_or_Preview ? 0 : std::max(16, FFontWidth * 3 / 2);
    FButtonHeight = FButtonWidth;
    FBorder = FButtonWidth / 8 + 1;
    FTextIndent = FBorder;
    NumWeekWidth = 3 * FFontWidth;
    FIdealHeight = 8 * FFontHeight + 2 * FBorder;
    FIdealWidth = 21 * FFontWidth + 4 * FBorder + (FShowNumWeek ? NumWeekWidth : 0);
    setFixedSize(FIdealWidth + 5, FIdealHeight);
}

int tZ72Calendari::GetMonthBegin() const
{
    // The cell of the 1st, from 1 to 7. A Wednesday (3) with weeks from Monday (1) gives (3 - 1 +
    // 7) % 7 + 1 = 3. An impossible date, as before a month is set, gives 1.
    const QDate primer(CurrentYear, CurrentMonth, 1);
    if (!primer.isValid())
        return 1;
    return ((primer.dayOfWeek() - FStartOfWeek + 7) % 7) + 1;
}

QRect tZ72Calendari::GetCalendarRect() const
{
    // The six week rows only, below title and day names and right of any week numbers. With the
    // sizes worked out in SetIdealSizeIntern, this is x 6 to 216 and y 43 to 163.
    const int B = FBorder, T = FTextIndent;
    return R(B + T + (FShowNumWeek ? NumWeekWidth : 0), 2 * FFontHeight + B, FIdealWidth - B - T,
             FIdealHeight - B);
}

QRect tZ72Calendari::GetRectFromIndex(int Index) const
{
    // Cell 10 is in row 2, column 10 - 14 + 6 = 2 counted from 0. An index outside 1..42 gives the
    // rectangle of the first cell, so callers check the index themselves.
    const int r = Index >= 1 && Index <= 42 ? (Index - 1) / 7 + 1 : 1;
    const int c = Index >= 1 && Index <= 42 ? Index - 7 * r + 6 : 0;
    const QRect g = GetCalendarRect();
    return QRect(g.left() + 3 * FFontWidth * c, (r + 1) * FFontHeight + FBorder, 3 * FFontWidth, FFontHeight);
}

int tZ72Calendari::GetIndexFromPoint(int Left, int Top) const
{
    const QRect g = GetCalendarRect();
    // The first column and row past the grid; QRect::right() and bottom() would give one less.
    const int gr = g.left() + g.width(), gb = g.top() + g.height();
    if (!(g.left() < Left && Left < gr && g.top() < Top && Top < gb) || FFontWidth <= 0 || FFontHeight <= 0)
        return -1;
    // The reverse of GetRectFromIndex: with 30 by 20 cells from 6, 43, the point 70, 65 is in row
    // 1, column 2, which is 7 + 2 + 1 = 10. The cell may lie before or after the month's days, so
    // a positive answer is not yet a date.
    return ((Top - g.top()) / FFontHeight) * 7 + (Left - g.left()) / (3 * FFontWidth) + 1;
}

bool tZ72Calendari::PointInRect(const QRect& rectTest, int X, int Y)
{
    // Right and bottom edges count as inside, so neighbouring buttons share a line and the one
    // tested first gets it.
    return X >= rectTest.left() && X <= rectTest.left() + rectTest.width() && Y >= rectTest.top()
        && Y <= rectTest.top() + rectTest.height();
}

QRect tZ72Calendari::RectTitol() const
{
    const int B = FBorder, T = FTextIndent;
    // The space taken by the arrow buttons on each side: none, one or two button widths. The title
    // stays centred because both sides lose the same.
    const int K = !MostraBotonsSuperiors ? 0 : MostraBotonsCanviAny ? 2 * FButtonWidth : FButtonWidth;
    return R(B + T + K + 1, B, FIdealWidth - B - T - K - 1, FFontHeight);
}

QRect tZ72Calendari::RectBoto(TZ61CalendarButtons boto) const
{
    const int B = FBorder, T = FTextIndent, BW = FButtonWidth, BH = FButtonHeight, W = FIdealWidth;
    // Year buttons take the outer places and push the month buttons inwards. When they are off,
    // their rectangle is null and the month buttons move out to the border.
    const bool anys = MostraBotonsCanviAny;
    switch (boto) {
    case cbtPrevYear: return anys ? R(B + T, B, B + T + BW, B + BH) : QRect();
    case cbtPrevMonth: {
        const int l = B + T + (anys ? BW : 0);
        return R(l, B, l + BW, B + BH);
    }
    case cbtNextYear: return anys ? R(W - B - T - BW, B, W - B - T, B + BH) : QRect();
    case cbtNextMonth: {
        const int r = W - B - T - (anys ? BW : 0);
        return R(r - BW, B, r, B + BH);
    }
    case cbtNone: break;
    }
    return QRect();
}

QRect tZ72Calendari::RectCancel() const
{
    const int B = FBorder, T = FTextIndent, BW = FButtonWidth;
    // This button and the today button to its left lie over the bottom row of the grid, which is
    // why mousePressEvent tests them before it looks for a cell.
    const int top = FIdealHeight - BW - B + 2;
    return R(FIdealWidth - B - T - BW, top, FIdealWidth - B - T, top + FButtonHeight - 3);
}

QRect tZ72Calendari::RectAvui() const
{
    const QRect c = RectCancel();
    const int dreta = FIdealWidth - FBorder - FTextIndent - FButtonWidth;
    return R(dreta - FBmpToday.width() - 4, c.top(), dreta, c.top() + c.height());
}

TColor tZ72Calendari::ObteColorFonsDates() const
{
    if (!FOnlyMonth)
        return kBlanc;
    return ExisteixGLOB() ? GLOB().InactiuFonsColor : 0xE1FFFF;
}

QString tZ72Calendari::DateArray(int Index) const
{
    return Index >= 1 && Index <= 42 ? FDateArray[Index - 1] : QString();
}

bool tZ72Calendari::esDiaDelMes(int Index) const
{
    // True only for cells that FillDateArray gave a day number; any index outside 1..42 is false,
    // so callers may pass 0 or -1.
    return Index >= 1 && Index <= 42 && FDateArray[Index - 1] != QLatin1String("  ");
}

QDate tZ72Calendari::DataDeIndex(int Index) const
{
    // Counts days from the current date: with the 15th in cell 17, cell 20 is the 18th. Cells
    // outside the month give dates of the neighbouring months, so pair this with esDiaDelMes where
    // only this month counts.
    const QDate base = FDate.isValid() ? FDate : QDate(1899, 12, 30);
    return base.addDays(Index - FCurrentDateIndex);
}

// ---- Valid dates --------------------------------------------------------------------------

void tZ72Calendari::AddValidDate(const QDate& aDate)
{
    // After any entries of the same date.
    const auto it = std::upper_bound(FValidDates.begin(), FValidDates.end(), tDateObject{aDate}, abansQue);
    FValidDates.insert(it, tDateObject{aDate});
}

void tZ72Calendari::ClearValidDates() { FValidDates.clear(); }

bool tZ72Calendari::DateInList(const QDate& aDate) const
{
    // A binary search, which works only while FValidDates is sorted by date. AddValidDate inserts
    // in place and CopiaValidDates sorts for that reason.
    const auto it = std::lower_bound(FValidDates.cbegin(), FValidDates.cend(), tDateObject{aDate}, abansQue);
    return it != FValidDates.cend() && it->Date == aDate;
}

void tZ72Calendari::CopiaValidDates(const QList<tDateObject>& origen)
{
    FValidDates = origen;
    std::stable_sort(FValidDates.begin(), FValidDates.end(), abansQue);
}

bool tZ72Calendari::EsSeleccionable(const QDate& aDate) const { return !FOnlyValidDates || DateInList(aDate); }

// ---- Date changes -------------------------------------------------------------------------

void tZ72Calendari::decodeDate()
{
    // Splits FDate into the Current fields. Callers save the old ones in the Previous fields
    // first, since the comparison of the two is how a new month is noticed.
    CurrentDay = FDate.day();
    CurrentMonth = FDate.month();
    CurrentYear = FDate.year();
}

void tZ72Calendari::SetDate(const QDate& valor)
{
    if (valor == FDate)
        return;
    if (valor.isValid()) {
        PreviousYear = CurrentYear;
        PreviousMonth = CurrentMonth;
        PreviousDay = CurrentDay;
        FDate = valor;
        decodeDate();
        // Index and date are both updated before FillDateArray runs, so the month listeners it
        // calls already see the new date.
        FCurrentDateIndex = GetMonthBegin() + CurrentDay - 1;
        PreviousDateIndex = 0;
        PreviousDateHighlight = 0;
        if (CurrentMonth != PreviousMonth || CurrentYear != PreviousYear)
            FillDateArray();
    } else {
        FDate = QDate();
    }
    // OnDateChange is not called from here; ShiftDate, the path of keys and clicks, does that.
    if (!Print_or_Preview)
        CalRefresh(5);
}

void tZ72Calendari::ShiftDate(int n)
{
    // A move of 0 days ends here, so clicking the current day does not report a date change.
    if (n == 0)
        return;
    PreviousDateIndex = FCurrentDateIndex;
    PreviousDateHighlight = FCurrentDateIndex;
    PreviousYear = CurrentYear;
    PreviousMonth = CurrentMonth;
    PreviousDay = CurrentDay;
    FDate = DataDeIndex(FCurrentDateIndex).addDays(n);
    // In the month-only mode a move always lands on the 1st of the month it reaches.
    if (FOnlyMonth)
        FDate = QDate(FDate.year(), FDate.month(), 1);
    decodeDate();
    FCurrentDateIndex = GetMonthBegin() + CurrentDay - 1;
    if (CurrentMonth != PreviousMonth || CurrentYear != PreviousYear)
        FillDateArray();
    // Called last: on a change of month, BeforeNewMonth and AfterNewMonth have already run and the
    // cells hold the new days.
    if (OnDateChange)
        OnDateChange(this);
}

void tZ72Calendari::FillDateArray()
{
    const int b = GetMonthBegin();
    const int n = diesMes(CurrentMonth, CurrentYear);
    // A refill of the same month, for instance after a new week start, should not count as a new
    // month, so the listeners depend on the Previous fields.
    const bool mesNou = CurrentMonth != PreviousMonth || CurrentYear != PreviousYear;
    const QDate primer(CurrentYear, CurrentMonth, 1);
    const QDate darrer(CurrentYear, CurrentMonth, std::max(n, 1));
    // This listener runs before the cells are rewritten and AfterNewMonth after it; both get the
    // month's first and last dates.
    if (mesNou && BeforeNewMonth)
        BeforeNewMonth(this, primer, darrer);
    // With the 1st in cell 3 and 31 days, cells 3 to 33 get "1" to "31" and the others the blank
    // mark.
    for (int i = 1; i <= 42; ++i)
        FDateArray[i - 1] = i >= b && i < b + n ? QString::number(i - b + 1) : QStringLiteral("  ");
    CalRefresh(3);
    if (mesNou && AfterNewMonth)
        AfterNewMonth(this, primer, darrer);
}

void tZ72Calendari::triaMes(int mes)
{
    if (CurrentYear <= 0)
        return;
    // The day is cut to the length of the chosen month: the 31st becomes the 30th in April.
    SetDate(QDate(CurrentYear, mes, std::min(CurrentDay, diesMes(mes, CurrentYear))));
}

// ---- Keyboard -----------------------------------------------------------------------------

int tZ72Calendari::pasMesAnterior() const
{
    if (!DeixaCanviarDeMes)
        return 0;
    const int anterior = CurrentMonth == 1 ? 12 : CurrentMonth - 1;
    // Going back by the length of the previous month keeps the day number: 15 March less 28 is 15
    // February. If that month is shorter than the current day, going back by the day number
    // reaches its last day: 31 March less 31 is 28 February in a common year. December has 31 days
    // in any year, so January needs no change of year.
    return -std::max(diesMes(anterior, CurrentYear), CurrentDay);
}

int tZ72Calendari::pasMesSeguent() const
{
    if (!DeixaCanviarDeMes)
        return 0;
    const int seguent = CurrentMonth == 12 ? 1 : CurrentMonth + 1;
    const int dies = diesMes(CurrentMonth, CurrentYear);
    const int diesSeguent = diesMes(seguent, CurrentYear);
    // The current month's length keeps the day number; if the next month is too short, the step
    // ends on its last day. From 31 January in a common year it is 31 + 28 - 31 = 28 days, to 28
    // February.
    return diesSeguent >= CurrentDay ? dies : dies + diesSeguent - CurrentDay;
}

// The same day one year away (29 February becomes the 28th in a common year).
int tZ72Calendari::pasAny(int anys) const
{
    if (!DeixaCanviarDeMes || !FDate.isValid())
        return 0;
    return int(FDate.daysTo(FDate.addYears(anys)));
}

int tZ72Calendari::pasTecla(int key, Qt::KeyboardModifiers shift)
{
    // Works out how many days a key moves the date without moving it; 0 means stay. Enter and Esc
    // only call their listeners and return 0.
    const int dies = diesMes(CurrentMonth, CurrentYear);
    const QDate actual = DataDeIndex(FCurrentDateIndex);
    int n = 0;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (OnKeyEnter)
            OnKeyEnter(this);
        return 0;
    case Qt::Key_Escape:
        if (OnKeyCancel)
            OnKeyCancel(this);
        return 0;
    case Qt::Key_Space: n = int(actual.daysTo(QDate::currentDate())); break;
    // The keys follow the visibility of the arrow buttons, whose clicks arrive here as the same
    // keys: without the buttons these keys do nothing.
    case Qt::Key_PageUp: n = MostraBotonsSuperiors ? pasMesAnterior() : 0; break;
    case Qt::Key_PageDown: n = MostraBotonsSuperiors ? pasMesSeguent() : 0; break;
    case Qt::Key_Home: n = MostraBotonsCanviAny ? pasAny(-1) : 0; break;
    case Qt::Key_End: n = MostraBotonsCanviAny ? pasAny(1) : 0; break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool esquerra = key == Qt::Key_Left;
        if (FOnlyValidDates) {
            // Walk the list: the entry before, or the first one with a later date.
            const auto trobat =
                std::lower_bound(FValidDates.cbegin(), FValidDates.cend(), tDateObject{actual}, abansQue);
            // With the current date outside the list there is no entry to step from, so the arrows
            // stay put.
            if (trobat == FValidDates.cend() || trobat->Date != actual)
                return 0;
            if (esquerra) {
                if (trobat != FValidDates.cbegin())
                    n = int(actual.daysTo(std::prev(trobat)->Date));
            } else {
                // The list may hold a date more than once. Skipping past the equal entries avoids
                // a step of 0 days, and the lower bound used for going back stands on the first of
                // them for the same reason.
                const auto seguent =
                    std::upper_bound(trobat, FValidDates.cend(), tDateObject{actual}, abansQue);
                if (seguent != FValidDates.cend())
                    n = int(actual.daysTo(seguent->Date));
            }
        } else if (esquerra) {
            n = !DeixaCanviarDeMes && CurrentDay == 1 ? 0 : -1;
        } else {
            n = !DeixaCanviarDeMes && CurrentDay == dies ? 0 : 1;
        }
        break;
    }
    case Qt::Key_Up:
        // When the month is fixed, a week up from the first seven days goes to the 1st instead:
        // from the 5th, 1 - 5 = -4. Alt with Up or Down is left without a move.
        n = shift.testFlag(Qt::AltModifier) ? 0 : DeixaCanviarDeMes || CurrentDay > 7 ? -7 : 1 - CurrentDay;
        break;
    case Qt::Key_Down:
        // Down is cut at the month's end in the same way: on the 26th of a 30-day month the step
        // is 30 - 26 = 4.
        n = shift.testFlag(Qt::AltModifier) ? 0
            : DeixaCanviarDeMes             ? 7
            : dies < CurrentDay + 7         ? dies - CurrentDay
                                            : 7;
        break;
    default: return 0;
    }
    if (n == 0)
        return 0;
    // A calendar that keeps its month refuses any step out of it, and one limited to its valid
    // dates any step to another date.
    const QDate desti = actual.addDays(n);
    if (!DeixaCanviarDeMes && (desti.month() != CurrentMonth || desti.year() != CurrentYear))
        return 0;
    if (FOnlyValidDates && !DateInList(desti))
        return 0;
    return n;
}

void tZ72Calendari::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    if (OnKeyDown) {
        OnKeyDown(this, key, event->modifiers());
        // The listener can replace the key; a 0 means it has dealt with it, and nothing more
        // happens here.
        if (key == 0) {
            event->accept();
            return;
        }
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Left to the window when nobody here listens.
        if (!(key == Qt::Key_Escape ? bool(OnKeyCancel) : bool(OnKeyEnter))) {
            event->ignore();
            return;
        }
        break;
    case Qt::Key_Space:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: break;
    // Unused keys are ignored so that the parent widget gets a chance at them.
    default: event->ignore(); return;
    }
    const int n = pasTecla(key, event->modifiers());
    // pasTecla has already applied the limits on month and valid dates, and ShiftDate does not
    // check them again. Other callers must do so themselves.
    ShiftDate(n);
    PreviousDateHighlight = 0;
    CalRefresh(1);
    event->accept();
}

void tZ72Calendari::keyReleaseEvent(QKeyEvent* event)
{
    if (OnKeyUp) {
        int key = event->key();
        OnKeyUp(this, key, event->modifiers());
    }
    QFrame::keyReleaseEvent(event);
}

// ---- Mouse --------------------------------------------------------------------------------

void tZ72Calendari::accioBoto(TZ61CalendarButtons boto)
{
    // Sends the button as its key, so month limits, listeners and repainting follow one path for
    // mouse and keyboard, and OnKeyDown sees these clicks too.
    int key = 0;
    switch (boto) {
    case cbtPrevYear: key = Qt::Key_Home; break;
    case cbtPrevMonth: key = Qt::Key_PageUp; break;
    case cbtNextMonth: key = Qt::Key_PageDown; break;
    case cbtNextYear: key = Qt::Key_End; break;
    case cbtNone: return;
    }
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    keyPressEvent(&e);
}

void tZ72Calendari::tickRepeticio()
{
    // Repeats the held button until mouseReleaseEvent clears it; the timer stops itself if it
    // fires with no button held.
    if (FRepeatBtn == cbtNone)
        FTimer->stop();
    else
        accioBoto(FRepeatBtn);
}

int tZ72Calendari::primerSeleccionable(int desde, int pas, int limit) const
{
    // Looks from desde to limit, both included, in the direction of pas, for a day that may be
    // chosen. Cells start at 1, so 0 can stand for none found.
    for (int i = desde; pas > 0 ? i <= limit : i >= limit; i += pas)
        if (esDiaDelMes(i) && EsSeleccionable(DataDeIndex(i)))
            return i;
    return 0;
}

void tZ72Calendari::mousePressEvent(QMouseEvent* event)
{
    const int X = event->position().toPoint().x(), Y = event->position().toPoint().y();
    const bool botonsActius = DeixaCanviarDeMes && MostraBotonsSuperiors;
    if (botonsActius) {
        for (TZ61CalendarButtons b : {cbtPrevMonth, cbtNextMonth, cbtPrevYear, cbtNextYear}) {
            // The rectangle of a hidden year button is null, but PointInRect would still accept
            // the point 0, 0 for it.
            if ((b == cbtPrevYear || b == cbtNextYear) && !MostraBotonsCanviAny)
                continue;
            if (PointInRect(RectBoto(b), X, Y)) {
                // The button is noted and the timer started before the first step, so holding it
                // keeps stepping after this call returns.
                FRepeatBtn = b;
                FTimer->start(FKeyRepeat);
                accioBoto(b);
                return;
            }
        }
    }
    if (FShowCancel && PointInRect(RectCancel(), X, Y)) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        keyPressEvent(&e);
        return;
    }
    if (FShowToday && PointInRect(RectAvui(), X, Y)) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
        keyPressEvent(&e);
        return;
    }
    if (botonsActius && PointInRect(RectTitol(), X, Y)) {
        const TMonthArray noms = MonthArray();
        // The menu was filled at construction; its texts are renewed at each opening so that a
        // change of language shows.
        const QList<QAction*> accions = FMonthPopup->actions();
        for (int m = 0; m < 12 && m < accions.size(); ++m)
            accions[m]->setText(noms[m]);
        FMonthPopup->popup(event->globalPosition().toPoint());
        return;
    }
    const int i = GetIndexFromPoint(X, Y);
    if (i < 1 || FOnlyMonth)
        return;
    if (esDiaDelMes(i) && EsSeleccionable(DataDeIndex(i))) {
        // The chosen cell belongs to the shown month, so after the shift FCurrentDateIndex equals
        // i and a drag starts from there.
        ShiftDate(i - FCurrentDateIndex);
        // With a popup menu set, the right button still selects the day but is not reported as a
        // press; the menu opens from contextMenuEvent.
        if (!(event->button() == Qt::RightButton && PopupMenu) && OnDateMouseDown)
            OnDateMouseDown(this, i);
        DrawFocusFrame(i, false);
        FMouseIsDown = true;
        FIndexMouseMove = FCurrentDateIndex;
        update();
    }
}

void tZ72Calendari::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const int anterior = FIndexMouseMove;
    const int a = GetIndexFromPoint(p.x(), p.y());
    // Outside the grid the tracked cell is cleared. While a drag is on, the pointer is instead
    // tied to a day that may be chosen: left of the 1st it takes the first such day, past the end
    // the last one.
    if (a < 1) {
        FIndexMouseMove = 0;
    } else if (FMouseIsDown) {
        const int b = GetMonthBegin();
        const int darrer = b + diesMes(CurrentMonth, CurrentYear) - 1;
        int candidat = 0;
        if (a < b)
            candidat = primerSeleccionable(b, 1, darrer);
        else if (a > darrer)
            candidat = primerSeleccionable(darrer, -1, b);
        else if (a == FCurrentDateIndex)
            candidat = FCurrentDateIndex;
        else if (EsSeleccionable(DataDeIndex(a)))
            candidat = a;
        else if (a > anterior)
            candidat = primerSeleccionable(a, -1, b);
        else
            candidat = primerSeleccionable(a, 1, darrer);
        if (candidat > 0)
            FIndexMouseMove = candidat;
    }
    // Repainting only when the tracked cell changes avoids drawing the whole calendar for each
    // pixel of movement.
    if (FIndexMouseMove != anterior)
        CalRefresh(2);
    if (OnMouseMove)
        OnMouseMove(this, event->button(), p);
}

void tZ72Calendari::acabaArrossegament(int q)
{
    // The listener gets the start and end of the drag, so it has to run before ShiftDate moves
    // FCurrentDateIndex to the end.
    if (OnDateMouseUp)
        OnDateMouseUp(this, FCurrentDateIndex, q);
    ShiftDate(q - FCurrentDateIndex);
    EraseDateFrame(PreviousDateHighlight);
    DrawFocusFrame(q, false);
    PreviousDateHighlight = q;
}

void tZ72Calendari::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    // The drag state is copied and cleared first, so listeners called below already find the drag
    // finished.
    const bool premut = FMouseIsDown;
    FMouseIsDown = false;
    FIndexMouseMove = 0;
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    const int p = GetIndexFromPoint(pt.x(), pt.y());
    if (FShowToday && PointInRect(RectAvui(), pt.x(), pt.y())) {
        if (p >= 1 && EsSeleccionable(DataDeIndex(p)) && OnDateClick)
            OnDateClick(this, p);
    } else if (p >= 1) {
        const int b = GetMonthBegin();
        const int darrer = b + diesMes(CurrentMonth, CurrentYear) - 1;
        // A drag ends on another cell than it began and needs an OnDateMouseUp listener; without
        // one, releasing elsewhere leaves the date where the press put it.
        const bool arrossega = premut && p != FCurrentDateIndex && OnDateMouseUp;
        if (p < b) {
            if (arrossega)
                if (const int q = primerSeleccionable(b, 1, darrer))
                    acabaArrossegament(q);
        } else if (p > darrer) {
            if (arrossega)
                if (const int q = primerSeleccionable(darrer, -1, b))
                    acabaArrossegament(q);
        } else {
            if (arrossega) {
                int q = p;
                if (!EsSeleccionable(DataDeIndex(p)))
                    q = p > FCurrentDateIndex ? primerSeleccionable(p, -1, b) : primerSeleccionable(p, 1, darrer);
                if (q)
                    acabaArrossegament(q);
            }
            if (EsSeleccionable(DataDeIndex(p)) && OnDateClick)
                OnDateClick(this, p);
        }
    }
    // Runs for a release anywhere on the widget, so an arrow button stops repeating even if the
    // pointer has left it.
    FTimer->stop();
    FRepeatBtn = cbtNone;
    update();
    if (OnMouseUp)
        OnMouseUp(this, event->button(), pt);
}

void tZ72Calendari::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends a double click in place of the second press. Passing it on makes quick clicks on an
    // arrow button count one by one.
    mousePressEvent(event);
    if (OnDblClick)
        OnDblClick(this);
}

void tZ72Calendari::contextMenuEvent(QContextMenuEvent* event)
{
    if (PopupMenu)
        PopupMenu->popup(event->globalPos());
}

// ---- Focus and window messages ----------------------------------------------------------

void tZ72Calendari::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    CalRefresh(1);
    if (OnEnter)
        OnEnter(this);
}

void tZ72Calendari::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    CalRefresh(1);
    if (OnKillFocus)
        OnKillFocus(this);
}

void tZ72Calendari::changeEvent(QEvent* event)
{
    // Cell, button and border sizes all derive from the font, so a new font needs a new layout.
    if (event->type() == QEvent::FontChange)
        SetIdealSize();
    if (event->type() == QEvent::EnabledChange)
        update();
    QFrame::changeEvent(event);
}

// ---- Painting -----------------------------------------------------------------------------

void tZ72Calendari::CalRefresh(int Level)
{
    // The level is only checked for its range; any accepted one repaints the whole widget. Qt
    // joins several requests into one paint event, so calling this repeatedly is cheap.
    if (Print_or_Preview || Level < 0 || Level > 5)
        return;
    update();
}

void tZ72Calendari::EraseDateFrame(int Index)
{
    if (Index > 0)
        CalRefresh(1);
}

// Draws nothing itself and ignores its arguments: paintEvent puts the frame on the current cell.
void tZ72Calendari::DrawFocusFrame(int, bool) { CalRefresh(1); }

void tZ72Calendari::omple(QPainter& p, const QRect& r, TColor color)
{
    if (r.width() > 0 && r.height() > 0)
        p.fillRect(RectDispositiu(p, r), qc(color));
}

QRect tZ72Calendari::RectDispositiu(QPainter& fCanvas, const QRect& fRect)
{
    // The layout is in device pixels, while the painter may carry a transformation. Mapping back
    // through the inverse cancels it: under a scale of 2, a 20 by 20 rectangle at 10, 10 is passed
    // as 10 by 10 at 5, 5. If there is no inverse, the rectangle goes as it is.
    bool invertible = false;
    const QTransform inversa = fCanvas.combinedTransform().inverted(&invertible);
    return invertible ? inversa.mapRect(fRect) : fRect;
}

void tZ72Calendari::DrawTextDispositiu(QPainter& fCanvas, const QString& fTexte, const QRect& fRect, int fFormat,
                                       bool Disabled)
{
    // Text is drawn with the transformations off, since its rectangle is already in device pixels;
    // the saved state brings them back for the caller.
    fCanvas.save();
    fCanvas.setViewTransformEnabled(false);
    fCanvas.setWorldTransform(QTransform());
    fCanvas.setBackgroundMode(Qt::TransparentMode);
    if (Disabled)
        fCanvas.setPen(qc(kSilver));
    fCanvas.drawText(fRect, fFormat, fTexte);
    fCanvas.restore();
}

// On screen the widget is 5 pixels wider than the layout; on paper only the layout counts.
int tZ72Calendari::amplePantalla() const { return Print_or_Preview ? FIdealWidth : width(); }

bool tZ72Calendari::esCapDeSetmana(const QDate& d) const
{
    const int dia = d.dayOfWeek();
    int w = FStartOfWeekEnd;
    // Walks FWeekendDays days from FStartOfWeekEnd and goes from 7 back to 1: a start of 7 with
    // two days covers Sunday and Monday. The limit of 7 stops the walk after a full week.
    for (int k = 0; k < FWeekendDays && k < 7; ++k) {
        if (w >= 1 && w <= 7 && w == dia)
            return true;
        w = w >= 7 ? 1 : w + 1;
    }
    return false;
}

bool tZ72Calendari::bloquejatPerDiaIMes(const QDate& d) const
{
    // The year is not compared, so a blocked 25 December counts in any year. TramatDeIndex, which
    // serves the full calendar, compares complete dates instead.
    return std::any_of(DatesBloquejades.cbegin(), DatesBloquejades.cend(), [&](const QDate& b) {
        return b.isValid() && b.day() == d.day() && b.month() == d.month();
    });
}

TColor tZ72Calendari::DateColor(const QDate& d, QFont& font) const
{
    // Holidays match by day and month in any year and share the weekend colour.
    bool festiu = esCapDeSetmana(d);
    for (const QDate& f : DatesFestives)
        festiu = festiu || (f.isValid() && f.day() == d.day() && f.month() == d.month());
    // On paper the font carries the mark as well, and bold set earlier by the caller is
    // overwritten, so the font must go to the painter after this call.
    if (Print_or_Preview) {
        font.setBold(festiu);
        font.setUnderline(festiu);
    }
    return festiu ? FColors->ColorWeekEnd() : FColors->ColorDates();
}

void tZ72Calendari::aplicaFontDia(int dia, QFont& font)
{
    if (OnObteFontDia)
        OnObteFontDia(this, dia, font);
}

tZ61TramatDia tZ72Calendari::TramatDeIndex(int Index) const
{
    const TColor fons = ObteColorFonsDates();
    // The answer for cells without a fill: both halves in the background colour.
    const tZ61TramatDia buit{tZ19ttCale_Cap, tZ19ttCale_Cap, fons, fons};
    if (!OnObteColorFons || !esDiaDelMes(Index))
        return buit;
    tZ61EstatTramat estat;
    // Hands ObteTramat the drag state and a way to ask for the fill of a day by its number, so it
    // can look at days other than this one.
    estat.CurrentDateIndex = FCurrentDateIndex;
    estat.IndexMouseMove = FIndexMouseMove;
    estat.MouseIsDown = FMouseIsDown;
    estat.Printing = Print_or_Preview;
    estat.MonthBegin = GetMonthBegin();
    estat.DaysInMonth = diesMes(CurrentMonth, CurrentYear);
    // The listener's signature takes a non-const calendar, while this method is const.
    auto* jo = const_cast<tZ72Calendari*>(this);
    estat.Resposta = [jo, buit, this](int dia) {
        tZ61TramatDia r = buit;
        const QDate d(CurrentYear, CurrentMonth, dia);
        // Blocked dates get their grey without asking the listener, so it cannot recolour them.
        if (!FOnlyMonth && DatesBloquejades.contains(d)) {
            r.Sup = r.Inf = tZ19ttCale_Segueix;
            r.ColorSup = r.ColorInf = kSilver;
        } else if (OnObteColorFons) {
            OnObteColorFons(jo, dia, r.Sup, r.Inf, r.ColorSup, r.ColorInf);
        }
        return r;
    };
    return ObteTramat(estat, Index);
}

void tZ72Calendari::pintaTramat(QPainter& p, int Index, const QRect& r)
{
    if (!OnObteColorFons || !esDiaDelMes(Index))
        return;
    const tZ61TramatDia t = TramatDeIndex(Index);
    const QRect d = RectDispositiu(p, r);
    DibuixaTramat(p, d.left(), d.top(), d.left() + d.width(), d.top() + d.height(), t, ObteColorFonsDates());
}

void tZ72Calendari::pintaNumero(QPainter& p, const QRect& r, const QString& text, TColor color, bool seleccionable)
{
    const bool gris = !seleccionable || !isEnabled();
    // Days that cannot be chosen, and all days of a disabled calendar, lose bold, underline and
    // italic. The colour set below is then replaced by grey in DrawTextDispositiu.
    if (gris) {
        QFont f = p.font();
        f.setBold(false);
        f.setUnderline(false);
        f.setItalic(false);
        p.setFont(f);
    }
    p.setPen(qc(color));
    DrawTextDispositiu(p, text, r, Qt::AlignCenter | Qt::TextSingleLine, gris);
}

// One grid cell in its plain look (focus false) or as the current day.
void tZ72Calendari::pintaCella(QPainter& p, int Index, int ox, int oy, bool focus, bool IsUp)
{
    // DrawDatesTo calls this for the 42 cells in the plain look, and paintEvent then calls it once
    // more for the current cell, drawn over the first result.
    const QRect r = GetRectFromIndex(Index).translated(ox, oy);
    const bool dia = esDiaDelMes(Index);
    const QDate data = dia ? DataDeIndex(Index) : QDate();
    const int numDia = dia ? FDateArray[Index - 1].trimmed().toInt() : 0;
    const bool seleccionable = dia && EsSeleccionable(data);
    QFont f = font();
    if (!focus) {
        if (dia && FOnlyMonth && bloquejatPerDiaIMes(data))
            omple(p, R(r.left(), r.top() + 1, r.left() + r.width(), r.top() + r.height() - 2), kSilver);
        if (dia)
            pintaTramat(p, Index, r);
        if (!dia)
            return;
        // DateColor may change the font and the listener in aplicaFontDia may change it again, so
        // the painter gets it only after both.
        const TColor color = DateColor(data, f);
        aplicaFontDia(numDia, f);
        p.setFont(f);
        pintaNumero(p, r, FDateArray[Index - 1].trimmed(), color, seleccionable);
        return;
    }
    // The current day.
    if (!((MostraDiaQuanNoEnfocat || hasFocus()) && !FOnlyMonth && Index > 0 && Index < 42 && isEnabled() && dia))
        return;
    // Clears the plain number drawn before, as the bold one would not cover it exactly.
    omple(p, r, ObteColorFonsDates());
    f.setBold(true);
    const TColor color = DateColor(data, f);
    aplicaFontDia(numDia, f);
    switch (FTrackStyle) {
    case tsButton: {
        const TColor marc = IsUp ? kBlanc : FDate.isValid() ? clBtnShadow : clBtnFace;
        pintaTramat(p, Index, r);
        if (seleccionable) {
            // A font set in pixels has no point size and is converted: 12 pixels at 96 dpi are 12
            // * 72 / 96 = 9 points. Below 8 points the number is drawn without bold.
            const double punts = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 72.0 / logicalDpiY();
            if (punts < 8)
                f.setBold(false);
            p.setFont(f);
            pintaNumero(p, r, FDateArray[Index - 1].trimmed(), color, true);
        }
        // The frame is four strips one pixel thick, filled rather than stroked, so that omple can
        // place them on exact device pixels.
        const int L = r.left(), T = r.top(), Rr = r.left() + r.width(), Bt = r.top() + r.height();
        omple(p, R(L, T, Rr, T + 1), marc);
        omple(p, R(L, T, L + 1, Bt), marc);
        omple(p, R(Rr - 1, T, Rr, Bt), marc);
        omple(p, R(L, Bt - 1, Rr, Bt), marc);
        break;
    }
    case tsEllipse: {
        const TColor c = IsUp ? ObteColorFonsDates() : clHighlight;
        const QRect d = RectDispositiu(p, r);
        DibuixaTramat(p, d.left(), d.top(), d.left() + d.width(), d.top() + d.height(),
                      tZ61TramatDia{tZ19ttCale_Cap, tZ19ttCale_Cap, c, c}, ObteColorFonsDates());
        p.setFont(f);
        pintaNumero(p, r, FDateArray[Index - 1].trimmed(), color, seleccionable);
        break;
    }
    case tsOwnerDraw:
        if (OnDrawTrack)
            OnDrawTrack(this, p, r, IsUp);
        break;
    }
    // The focus rectangle shows only on a calendar reachable with Tab and lies 2 pixels inside the
    // cell, clear of the frame above.
    if (hasFocus() && TabStop() && !IsUp) {
        QStyleOptionFocusRect opt;
        opt.initFrom(this);
        opt.rect = r.adjusted(2, 2, -2, -2);
        opt.backgroundColor = qc(ObteColorFonsDates());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
    }
}

void tZ72Calendari::DrawBackGroundCalendarTo(QPainter& fCanvas, int OrigenX, int OrigenY)
{
    // Needed on paper only, since paintEvent fills the whole widget itself. The height comes down
    // to two rows, title and day names: 8 rows and 2 borders less 6 rows and 2 borders.
    if (!Print_or_Preview)
        return;
    omple(fCanvas,
          R(OrigenX, OrigenY, OrigenX + FIdealWidth,
            OrigenY + FIdealHeight - 6 * FFontHeight - 2 * FBorder),
          clBtnFace);
}

void tZ72Calendari::DrawMonthHeaderTo(QPainter& fCanvas, int OrigenX, int OrigenY)
{
    const QRect r = RectTitol().translated(OrigenX, OrigenY);
    omple(fCanvas, r, clBtnFace);
    // Before a month is set there is no name to look up; the filled strip stays empty and the
    // array is not read out of range.
    if (CurrentMonth < 1 || CurrentMonth > 12)
        return;
    QFont f = font();
    f.setBold(true);
    fCanvas.setFont(f);
    fCanvas.setPen(qc(FColors->ColorTitle()));
    DrawTextDispositiu(fCanvas, MonthArray()[CurrentMonth - 1], r, Qt::AlignCenter | Qt::TextSingleLine, false);
}

void tZ72Calendari::DrawDaysHeaderTo(QPainter& fCanvas, int OrigenX, int OrigenY)
{
    const int B = FBorder, T = FTextIndent, FW = FFontWidth, FH = FFontHeight;
    const QRect fila = R(B, FH + B, amplePantalla() - B, 2 * FH + B).translated(OrigenX, OrigenY);
    omple(fCanvas, fila, clBtnFace);
    fCanvas.setFont(font());
    fCanvas.setPen(qc(kNegre));
    const int alt = fila.top();
    if (FShowNumWeek)
        DrawTextDispositiu(fCanvas, QStringLiteral("N°"), QRect(OrigenX + B, alt, 3 * FW, FH), Qt::AlignCenter, false);
    const TDayArray dies = DayArray();
    const int x0 = OrigenX + B + T + (FShowNumWeek ? NumWeekWidth : 0);
    for (int k = 1; k <= 7; ++k) {
        // Turns a column into a weekday from the week start: with 7, column 1 gives (7 + 1 - 2) %
        // 7 + 1 = 7 and column 2 gives 1. GetMonthBegin uses the same start, so names and days
        // stay aligned.
        const int dia = ((FStartOfWeek + k - 2) % 7) + 1;
        DrawTextDispositiu(fCanvas, dies[dia - 1], QRect(x0 + 3 * FW * (k - 1), alt, 3 * FW, FH),
                           Qt::AlignCenter | Qt::TextSingleLine, false);
    }
    // A coloured line with a white one beside it runs under the names, and another pair beside the
    // week numbers when they are shown.
    const int x1 = OrigenX + B + 3, x2 = OrigenX + FIdealWidth - B - T;
    const int baix = OrigenY + 2 * FH + B;
    omple(fCanvas, R(x1, baix - 3, x2, baix - 2), FColors->ColorTitle());
    omple(fCanvas, R(x1, baix - 2, x2, baix - 1), kBlanc);
    if (FShowNumWeek) {
        const int x = OrigenX + B + 3 + NumWeekWidth;
        omple(fCanvas, R(x, alt + 2, x + 1, OrigenY + FIdealHeight - 4), FColors->ColorTitle());
        omple(fCanvas, R(x + 1, alt + 2, x + 2, OrigenY + FIdealHeight - 4), kBlanc);
    }
}

void tZ72Calendari::DrawDatesTo(QPainter& fCanvas, int OrigenX, int OrigenY)
{
    const TColor fons = ObteColorFonsDates();
    omple(fCanvas, GetCalendarRect().translated(OrigenX, OrigenY), fons);
    for (int fila = 0; fila < 6; ++fila) {
        // The week number is taken from the first cell of the row that holds a day, so the opening
        // row works even if the 1st is late in the week, and a row without days gets no number.
        bool setmanaPintada = !FShowNumWeek;
        for (int col = 0; col < 7; ++col) {
            const int index = fila * 7 + col + 1;
            if (!setmanaPintada) {
                const QRect cella = GetRectFromIndex(index).translated(OrigenX, OrigenY);
                const QRect setmana(OrigenX + FBorder, cella.top(), 3 * FFontWidth, FFontHeight);
                omple(fCanvas, setmana, fons);
                if (esDiaDelMes(index)) {
                    fCanvas.setFont(font());
                    fCanvas.setPen(qc(FColors->ColorTitle()));
                    DrawTextDispositiu(fCanvas, QString::number(WeekNumber(DataDeIndex(index))), setmana,
                                       Qt::AlignCenter | Qt::TextSingleLine, false);
                    setmanaPintada = true;
                }
            }
            pintaCella(fCanvas, index, OrigenX, OrigenY, false, false);
        }
    }
}

void tZ72Calendari::DrawCalendarBorderTo(QPainter& fCanvas, int OrigenX, int OrigenY)
{
    auto colors = [this](TBevelCut b, TColor& clar, TColor& fosc) {
        // Paper gets plain black lines; on screen a lowered edge is a raised one with light and
        // shadow exchanged.
        if (Print_or_Preview) {
            clar = fosc = kNegre;
            return;
        }
        switch (b) {
        case bvNone: clar = fosc = clBtnFace; break;
        case bvLowered:
            clar = clBtnShadow;
            fosc = clBtnHighlight;
            break;
        case bvRaised:
            clar = clBtnHighlight;
            fosc = clBtnShadow;
            break;
        }
    };
    // With a single border on screen, the right and bottom edges move in by 2 pixels, while left
    // and top stay.
    const int endins = FBorderStyle == bsSingle && !Print_or_Preview ? 2 : 0;
    auto marc = [&](int l, int t, int r, int b, TBevelCut bevel) {
        TColor clar, fosc;
        colors(bevel, clar, fosc);
        omple(fCanvas, R(l, t, r, t + 1), clar);
        omple(fCanvas, R(l, t, l + 1, b), clar);
        omple(fCanvas, R(r - 1 - endins, t, r - endins, b - endins), fosc);
        omple(fCanvas, R(l, b - 1 - endins, r - endins, b - endins), fosc);
    };
    const int l = OrigenX, t = OrigenY, r = OrigenX + FIdealWidth, b = OrigenY + FIdealHeight;
    // The inner bevel is one pixel inside the outer one, so the two lie side by side.
    marc(l + 1, t + 1, r - 1, b - 1, FBevelInner);
    marc(l, t, r, b, FBevelOuter);
}

void tZ72Calendari::DrawZ61MarcTo(QPainter&, int, int) {}

void tZ72Calendari::pintaMarcExterior(QPainter& p)
{
    // A frame colour of 0 means no frame, so pure black cannot be used as one.
    if (FBorderStyle == bsNone || FColorMarc == 0)
        return;
    const int w = width(), h = height();
    p.save();
    p.setBrush(Qt::NoBrush);
    // Two light rectangles come first and a dark one over them, one pixel smaller. The dark lines
    // cover the outer light at left and top and the inner light at right and bottom, which leaves
    // a light line beside each dark one, like a groove.
    p.setPen(qc(FColorMarcClar));
    p.drawRect(0, 0, w - 1, h - 1);
    p.drawRect(1, 1, w - 3, h - 3);
    p.setPen(qc(FColorMarc));
    p.drawRect(0, 0, w - 2, h - 2);
    p.restore();
}

void tZ72Calendari::pintaBotoAixecat(QPainter& p, const QRect& r)
{
    omple(p, r, clBtnFace);
    const int L = r.left(), T = r.top(), Rr = r.left() + r.width(), Bt = r.top() + r.height();
    omple(p, R(L, T, Rr, T + 1), clBtnHighlight);
    omple(p, R(L, T, L + 1, Bt), clBtnHighlight);
    omple(p, R(Rr - 1, T, Rr, Bt), clBtnShadow);
    omple(p, R(L, Bt - 1, Rr, Bt), clBtnShadow);
}

void tZ72Calendari::pintaBotonsSuperiors(QPainter& p)
{
    const int BW = FButtonWidth, BH = FButtonHeight;
    if (BW <= 0)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(qc(FColors->ColorArrow()));
    p.setBrush(qc(FColors->ColorArrow()));
    // The arrows keep a quarter of the button free around them, 4 pixels in a button of 16.
    // Previous month points up and next month down; the years have two triangles pointing left or
    // right.
    const int q = BW / 4, v = BH / 4;
    for (TZ61CalendarButtons b : {cbtPrevYear, cbtPrevMonth, cbtNextMonth, cbtNextYear}) {
        const QRect r = RectBoto(b);
        // Hidden year buttons have a null rectangle and are passed over, so the caller needs no
        // check of its own.
        if (r.isNull())
            continue;
        pintaBotoAixecat(p, r);
        const int L = r.left(), T = r.top(), Rr = r.left() + r.width(), Bt = r.top() + r.height();
        const int cx = L + BW / 2, cy = T + BH / 2;
        switch (b) {
        case cbtPrevMonth:
            p.drawPolygon(QPolygon({QPoint(Rr - q - 2, Bt - v - 1), QPoint(L + q, Bt - v - 1), QPoint(cx - 1, T + v)}));
            break;
        case cbtNextMonth:
            p.drawPolygon(QPolygon({QPoint(Rr - q - 2, T + v), QPoint(L + q, T + v), QPoint(cx - 1, Bt - v - 1)}));
            break;
        case cbtPrevYear:
            p.drawPolygon(QPolygon({QPoint(Rr - q, T + v), QPoint(Rr - q, Bt - v), QPoint(cx, cy)}));
            p.drawPolygon(QPolygon({QPoint(cx - 1, T + v), QPoint(cx - 1, Bt - v), QPoint(L + q - 1, cy)}));
            break;
        case cbtNextYear:
            p.drawPolygon(QPolygon({QPoint(cx, T + v), QPoint(cx, Bt - v), QPoint(Rr - q, cy)}));
            p.drawPolygon(QPolygon({QPoint(L + q - 1, T + v), QPoint(L + q - 1, Bt - v), QPoint(cx - 1, cy)}));
            break;
        case cbtNone: break;
        }
    }
    p.restore();
}

void tZ72Calendari::pintaBotonsInferiors(QPainter& p, int ox, int oy)
{
    const QRect cancel = RectCancel().translated(ox, oy);
    if (FShowCancel) {
        pintaBotoAixecat(p, cancel);
        const int L = cancel.left(), T = cancel.top(), Rr = cancel.left() + cancel.width(),
                  Bt = cancel.top() + cancel.height();
        p.save();
        p.setPen(QPen(qc(kGranat), 2));
        p.drawLine(L + 5, Bt - 4, Rr - 5, T + 4);
        p.drawLine(L + 5, T + 4, Rr - 5, Bt - 4);
        p.restore();
    } else {
        // A hidden button's place gets the dates' background, so it blends with the grid below it.
        omple(p, cancel, ObteColorFonsDates());
    }
    const QRect avui = RectAvui().translated(ox, oy);
    if (FShowToday) {
        pintaBotoAixecat(p, avui);
        p.drawPixmap(avui.left() + 2, avui.top() + 2, FBmpToday);
    } else {
        omple(p, avui, ObteColorFonsDates());
    }
}

void tZ72Calendari::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Later layers cover earlier ones, so the order counts: background, frame and bevels, title,
    // day names, dates, then the buttons over title and last row. The current day comes last
    // because it clears its cell and draws it again.
    omple(p, rect(), clBtnFace);
    pintaMarcExterior(p);
    DrawCalendarBorderTo(p, 0, 0);
    DrawMonthHeaderTo(p, 0, 0);
    DrawDaysHeaderTo(p, 0, 0);
    DrawDatesTo(p, 0, 0);
    if (MostraBotonsSuperiors)
        pintaBotonsSuperiors(p);
    pintaBotonsInferiors(p, 0, 0);
    pintaCella(p, FCurrentDateIndex, 0, 0, true, false);
}

// ---- Printing -----------------------------------------------------------------------------

void tZ72Calendari::PrintTo(QPainter& fCanvas, int OrigenX, int OrigenY)
{
    fCanvas.save();
    // The layout is in device pixels whatever transformation the canvas has.
    const QPoint origen = fCanvas.combinedTransform().map(QPoint(OrigenX, OrigenY));
    fCanvas.setViewTransformEnabled(false);
    fCanvas.setWorldTransform(QTransform());
    // Buttons and the current day's look are left out on paper. The sizes are those last
    // calculated, so DimensionarSegonsEspaiDisponible should have run for this canvas before.
    DrawBackGroundCalendarTo(fCanvas, origen.x(), origen.y());
    DrawMonthHeaderTo(fCanvas, origen.x(), origen.y());
    DrawDaysHeaderTo(fCanvas, origen.x(), origen.y());
    DrawDatesTo(fCanvas, origen.x(), origen.y());
    DrawCalendarBorderTo(fCanvas, origen.x(), origen.y());
    fCanvas.restore();
}

void tZ72Calendari::DimensionarSegonsEspaiDisponible(QPainter& fCanvas, int Files, int Columnes, int Amplada,
                                                     int Alcada, int EspaiInterFiles)
{
    // Set first, because the setFont calls below would otherwise lay the calendar out again with
    // screen metrics through changeEvent. Nothing here switches it off again.
    Print_or_Preview = true;
    Files = std::max(Files, 1);
    Columnes = std::max(Columnes, 1);
    QFont f = font();
    f.setFamily(fCanvas.font().family());
    if (fCanvas.font().pointSizeF() > 0)
        f.setPointSizeF(fCanvas.font().pointSizeF());
    setFont(f);
    SetIdealSizeIntern(&fCanvas);
    auto redueix = [&] {
        QFont g = font();
        // Also stops on a font set in pixels, whose point size is -1; the false answer ends the
        // loops below even if the space is still too small.
        if (g.pointSize() <= 1)
            return false;
        g.setPointSize(g.pointSize() - 1);
        setFont(g);
        SetIdealSizeIntern(&fCanvas);
        return true;
    };
    while (Columnes * width() > Amplada && redueix()) {
    }
    // The gap counts between rows only: three calendars 100 high with gaps of 10 need 3 * 110 - 10
    // = 320.
    while (Files * (height() + EspaiInterFiles) - EspaiInterFiles > Alcada && redueix()) {
    }
    auto ampleIdeal = [&] {
        // The width is rebuilt from the new FFontWidth alone, so the font and the row height stay
        // as the shrinking left them.
        NumWeekWidth = 3 * FFontWidth;
        FIdealWidth = 21 * FFontWidth + 2 * FBorder + 2 * FTextIndent + (FShowNumWeek ? NumWeekWidth : 0);
        setFixedSize(FIdealWidth + 5, FIdealHeight);
    };
    auto altIdeal = [&] {
        FIdealHeight = 8 * FFontHeight + 2 * FBorder;
        setFixedSize(FIdealWidth + 5, FIdealHeight);
    };
    // Widens the cells until the columns fill the space, and the check that follows takes back the
    // one step too many. For two columns in 500 with borders of 1 and no week numbers, a unit of
    // 11 gives 2 * 240 = 480 and 12 gives 522, so 11 stays.
    while (Columnes * width() < Amplada) {
        ++FFontWidth;
        ampleIdeal();
    }
    if (Columnes * width() > Amplada && FFontWidth > 1) {
        --FFontWidth;
        ampleIdeal();
    }
    // The row height grows in the same way, each step adding eight pixels per calendar, one for
    // each of its rows.
    while (Files * (height() + EspaiInterFiles) - EspaiInterFiles < Alcada) {
        ++FFontHeight;
        altIdeal();
    }
    if (Files * (height() + EspaiInterFiles) - EspaiInterFiles > Alcada && FFontHeight > 1) {
        --FFontHeight;
        altIdeal();
    }
}

// Weeks follow ISO 8601, so the first days of January can belong to the last week of the year
// before: 1 January 2021 gives 53.
int tZ72Calendari::WeekNumber(const QDate& date) { return date.isValid() ? date.weekNumber() : 0; }
