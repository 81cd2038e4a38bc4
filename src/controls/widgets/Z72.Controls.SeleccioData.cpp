/*
 * Runs a pop-up for choosing the date of a date edit and writes the accepted date back as text.
 * Opening it clears the earlier restrictions, picks a starting date, lets the edit's
 * OnMostraCalendari adjust both, then lays out and shows the window. fData holds the current
 * choice: SetData copies it to the calendars and the title, and the calendars report their own
 * changes through calendariEnter. BotoINTClick checks the choice with dataPermesa before writing,
 * while cancelling or deactivation just hides the window. The check searches DatesBloquejades by
 * halves, so aplicaLimitsiBloquejades must have sorted that list first.
 */
#include "Z72.Controls.SeleccioData.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Calendari.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.PosaIdioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Hooks.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyleOption>
#include <QToolButton>
#include <algorithm>

namespace {

// Sizes of the two views.
constexpr int kAmpleMes = 203;
constexpr int kAltMes = 230;
constexpr int kAmpleAny = 748;
constexpr int kAltAny = 597;
// The calendar's design box in the one-month view.
constexpr int kAmpleCalendari = 185;
constexpr int kAltCalendari = 150;
constexpr int kAltTitol = 31;

// Numbers under which the language functions look up captions and hints; some also serve as
// control tags.
constexpr int kTextAvui = 6622;
constexpr int kTextPeriodeAnterior = 42620;
constexpr int kTextPeriodeSeguent = 42621;
constexpr int kTextVeureAny = 42623;
constexpr int kTextVeureMes = 42624;
constexpr int kTagBotoCalendari = 1983;

// The window is a child of the first edit's top-level window and is destroyed with it. The
// QPointer then turns null, and the next opening builds a new window.
QPointer<TZ72FinestraCalendari> gFinestra;

// The today marker: a small white box framed like the current day.
class tMarcaAvui : public QWidget {
public:
    using QWidget::QWidget;
    // A plain callback instead of a signal, so this local class needs no Q_OBJECT.
    std::function<void()> OnMouseDown;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(QColor(0x80, 0x80, 0x80));
        // A one-pixel pen draws drawRect's right and bottom lines one pixel outside the given
        // size, hence the -1: in a 24 x 18 marker they fall on column 23 and row 17.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void mousePressEvent(QMouseEvent*) override
    {
        if (OnMouseDown)
            OnMouseDown();
    }
};

// A 10 x 13 triangle pointing left or right, for the period buttons.
QIcon iconaTriangle(bool esquerra)
{
    QPixmap pm(10, 13);
    // A new QPixmap has undefined contents until it is filled.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    if (esquerra)
        p.drawPolygon(QPolygon({QPoint(8, 0), QPoint(8, 12), QPoint(2, 6)}));
    else
        p.drawPolygon(QPolygon({QPoint(1, 0), QPoint(1, 12), QPoint(7, 6)}));
    return QIcon(pm);
}

// The view button: its glyph above a small caption.
void pintaGlyphSobreText(tZ72Boto2Lin* b, QPainter& p)
{
    // The option carries neither text nor icon, so the style draws just the button's frame; the
    // glyph and the caption are painted over it below.
    QStyleOptionToolButton opt;
    opt.initFrom(b);
    opt.state |= b->isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    opt.subControls = QStyle::SC_ToolButton;
    opt.features = QStyleOptionToolButton::None;
    b->style()->drawComplexControl(QStyle::CC_ToolButton, &opt, &p, b);
    // A pressed button shifts its contents one pixel right and down. Released and 34 pixels wide,
    // it has its glyph at x = (34 - 16) / 2 = 9, y = 3, and its caption from y = 20.
    const int desp = b->isDown() ? 1 : 0;
    if (!b->icon().isNull())
        b->icon().paint(&p, QRect((b->width() - 16) / 2 + desp, 3 + desp, 16, 16), Qt::AlignCenter,
                        b->isEnabled() ? QIcon::Normal : QIcon::Disabled);
    QFont f = b->font();
    f.setPixelSize(9);
    p.setFont(f);
    p.setPen(b->palette().color(b->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(QRect(1 + desp, 20 + desp, b->width() - 2, b->height() - 21), Qt::AlignHCenter | Qt::AlignTop,
               b->Caption2Lin());
}

// Tahoma, or a condensed face of similar width where it is missing.
QFont tahoma(int pixels)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed")});
    f.setPixelSize(pixels);
    return f;
}

QString textAAAAMMDD(const QDate& d) { return FormataDataAAAAMMDD(d); }

// Text that cannot be read gives a null date instead of an exception, so callers test isValid().
QDate llegeixAAAAMMDD(const QString& text)
{
    try {
        return DataDeAAAAMMDD(text.trimmed());
    } catch (const std::exception&) {
        return QDate();
    }
}

// The screen of the program's main window, else that of w, else the primary one.
QRect zonaMonitor(const QWidget* w)
{
    QScreen* s = nullptr;
    if (w)
        s = w->screen();
    if (!s)
        s = QGuiApplication::primaryScreen();
    // The full screen area, with no space taken off for task bars or docks. The fixed size is the
    // fallback for when Qt reports no screen.
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

// ---- Opening -------------------------------------------------------------------------------

void TZ72FinestraCalendari::MostraCalendariPerEdit(QWidget* edit)
{
    // The cast also gives null for a null pointer, so that case ends here too.
    auto* e = qobject_cast<tZ72Edit*>(edit);
    if (!e || e->Tipus() != tData)
        return;
    if (!gFinestra)
        gFinestra = new TZ72FinestraCalendari(e);
    gFinestra->obrePerEdit(e);
}

TZ72FinestraCalendari* TZ72FinestraCalendari::FinestraActual() { return gFinestra.data(); }

// Builds the controls once; later openings reuse them. The date, limits and layout steps come last
// because they work on Calendari, the title and the buttons. A null editor is accepted: the window
// then has no parent and starts from today.
TZ72FinestraCalendari::TZ72FinestraCalendari(tZ72Edit* editor)
    : QWidget(editor ? editor->window() : nullptr, Qt::Popup | Qt::FramelessWindowHint)
{
    EditorOrigen = editor;
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    QFont fontForm = tahoma(11);
    // Replaces the pixel size given by tahoma(), so just the font families are kept from it.
    fontForm.setPointSize(8);
    setFont(fontForm);
    const QFont tahoma15 = tahoma(15);

    BevelCalendari = new tZ72Bevel(this);

    BotoCALENDARI = new tZ72Boto2Lin(this);
    PosaTag(BotoCALENDARI, kTagBotoCalendari);
    BotoCALENDARI->resize(34, 34);
    // The buttons refuse the focus so that it stays on the calendar when they are clicked;
    // calendariEnter ignores a calendar without focus.
    BotoCALENDARI->setFocusPolicy(Qt::NoFocus);
    BotoCALENDARI->OnPaint = [](tZ72Boto2Lin* b, QPainter& p) { pintaGlyphSobreText(b, p); };
    connect(BotoCALENDARI, &QToolButton::clicked, this, [this] { BotoCALENDARIClick(); });

    // Held as tMarcaAvui until its callback is set, since the Avui member is a plain QWidget
    // pointer.
    auto* avui = new tMarcaAvui(this);
    avui->resize(24, 18);
    avui->OnMouseDown = [this] { LAvuiClick(); };
    Avui = avui;

    BotoESC = new tZ72SpeedButton(this);
    BotoESC->SetTipusBoto(tZ72TSB_ESC);
    BotoESC->SetTipusImatge(tBoto_ESC_Salir);
    BotoESC->SetTenirEnComptaAccelerador(false);
    BotoESC->setFocusPolicy(Qt::NoFocus);
    connect(BotoESC, &QToolButton::clicked, this, [this] { BotoESCClick(); });

    LAvui = new tZ72Label(this);
    PosaTag(LAvui, kTextAvui);
    LAvui->setFont(tahoma15);
    LAvui->SetCaption(QStringLiteral("&Hoy :"));
    LDataAvui = new tZ72Label(this);
    LDataAvui->setFont(tahoma15);
    LDataAvui->SetCaption(QStringLiteral("DD/MM/AA"));
    // Clicks on the two labels are picked up in eventFilter.
    LAvui->installEventFilter(this);
    LDataAvui->installEventFilter(this);

    Calendari = new tZ72Calendari(this);
    Calendari->SetBevelOuter(tZ72Calendari::bvNone);
    Calendari->SetTabStop(false);
    Calendari->SetShowToday(false);
    Calendari->SetStartOfWeekEnd(7);
    Calendari->SetWeekEndDays(1);
    Calendari->SetKeyRepeat(200);
    Calendari->SetCorreccio(2);
    Calendari->Colors().SetColorValid(0xFF0000);
    // The largest font up to 15 pixels whose calendar fits the design box; the day names
    // start just under the title bar, which hides the calendar's own month header.
    for (int px = 15; px >= 8; --px) {
        // The size is measured again after each font change. If not even 8 pixels fits the box, 8
        // stays.
        Calendari->setFont(tahoma(px));
        if (Calendari->width() <= kAmpleCalendari && Calendari->height() <= kAltCalendari)
            break;
    }
    // Moves the calendar up by its border and one text line. With a font height of 15 and a border
    // of 2, y = 31 + 2 - 15 - 2 = 16, so the day names start at 16 + 2 + 15 = 33, just below the
    // 31-pixel title.
    Calendari->move(11, std::max(0, kAltTitol + 2 - Calendari->FontHeight() - Calendari->Border()));
    // Every day gets its bands, so that blocked days show their silver band.
    Calendari->OnObteColorFons = [](tZ72Calendari*, int, TZ61TipusTramat&, TZ61TipusTramat&, TColor&, TColor&) {};
    Calendari->OnEnter = [this](tZ72Calendari* c) { calendariEnter(c); };
    Calendari->OnDateChange = [this](tZ72Calendari* c) { calendariEnter(c); };
    // The clicked day is not passed on: BotoINTClick accepts fData, so the calendar's change must
    // already have come through calendariEnter.
    Calendari->OnDateClick = [this](tZ72Calendari*, int) { BotoINTClick(); };
    Calendari->installEventFilter(this);

    BotoINT = new tZ72Button(this);
    BotoINT->SetTipusBoto(tZ72TB_INT);
    BotoINT->SetTipusImatge(tBoto_INT_Aceptar);
    BotoINT->setFocusPolicy(Qt::NoFocus);
    connect(BotoINT, &QPushButton::clicked, this, [this] { BotoINTClick(); });

    // Created after Calendari and therefore stacked above it, which is what lets it cover the
    // month header.
    PanellTitol = new QLabel(this);
    PanellTitol->setAlignment(Qt::AlignCenter);
    PanellTitol->setAutoFillBackground(true);
    QPalette palTitol = PanellTitol->palette();
    palTitol.setColor(QPalette::Window, palTitol.color(QPalette::Highlight));
    palTitol.setColor(QPalette::WindowText, Qt::white);
    PanellTitol->setPalette(palTitol);
    QFont fontTitol = tahoma15;
    fontTitol.setBold(true);
    PanellTitol->setFont(fontTitol);
    PeriodeBaixa = new QToolButton(PanellTitol);
    PeriodeBaixa->setGeometry(4, 6, 18, 18);
    PeriodeBaixa->setIcon(iconaTriangle(true));
    PeriodeBaixa->setFocusPolicy(Qt::NoFocus);
    PeriodeBaixa->setAutoRaise(true);
    PosaTag(PeriodeBaixa, kTextPeriodeAnterior);
    connect(PeriodeBaixa, &QToolButton::clicked, this, [this] { PeriodeBaixaClick(); });
    PeriodePuja = new QToolButton(PanellTitol);
    // The same place colocaControls gives it in the one-month view: 203 - 22 = 181.
    PeriodePuja->setGeometry(181, 6, 18, 18);
    PeriodePuja->setIcon(iconaTriangle(false));
    PeriodePuja->setFocusPolicy(Qt::NoFocus);
    PeriodePuja->setAutoRaise(true);
    PosaTag(PeriodePuja, kTextPeriodeSeguent);
    connect(PeriodePuja, &QToolButton::clicked, this, [this] { PeriodePujaClick(); });

    PosaIdioma(this);
    PeriodeBaixa->setToolTip(DonaHintIdioma(kTextPeriodeAnterior));
    PeriodePuja->setToolTip(DonaHintIdioma(kTextPeriodeSeguent));

    dataInicial();
    aplicaLimitsiBloquejades();
    disposa();
    LDataAvui->SetCaption(FormataDataCurta(QDate::currentDate()));
}

// The controls and calendars are child widgets, so Qt deletes them with the window.
TZ72FinestraCalendari::~TZ72FinestraCalendari() = default;

// Every opening starts afresh from the requesting edit and its owner's settings.
void TZ72FinestraCalendari::obrePerEdit(tZ72Edit* edit)
{
    // Must come first, as dataInicial and disposa read EditorOrigen.
    EditorOrigen = edit;
    reiniciaRestriccions();
    SetMostrar12Mesos(false);
    // Sets the date before the owner's handler runs, so that the handler can read this edit's date
    // from Data().
    dataInicial();
    aplicaLimitsiBloquejades();
    if (edit->OnMostraCalendari)
        edit->OnMostraCalendari(edit);
    // EditorOrigen turns null if the handler destroyed the edit; there is then nothing to open
    // for.
    if (!EditorOrigen)
        return;
    // Repeated because the handler may have set a forced date, limits or blocked dates.
    dataInicial();
    aplicaLimitsiBloquejades();
    disposa();
    LDataAvui->SetCaption(FormataDataCurta(QDate::currentDate()));
    show();
    raise();
    activateWindow();
    // SetData gives the focus to visible calendars alone, so the call made by disposa while the
    // window was hidden could not do it.
    SetData(fData);
}

// Drops what the previous edit's owner had set. The limits are cleared directly, not through their
// setters, so that the valid days are recalculated once for both.
void TZ72FinestraCalendari::reiniciaRestriccions()
{
    DataForzada = QDate();
    DatesBloquejades.clear();
    fDataMin = QDate();
    fDataMax = QDate();
    recalculaDatesValides();
    Calendari->DatesBloquejades.clear();
    for (tZ72Calendari* c : Calendaris)
        if (c)
            c->DatesBloquejades.clear();
}

// The starting date: the forced one, else the edit's, else today.
void TZ72FinestraCalendari::dataInicial()
{
    QDate d = DataForzada;
    if (!d.isValid()) {
        // An empty or unreadable text, or an edit that no longer exists, leaves d null and the
        // start falls to today.
        const QString text = EditorOrigen ? EditorOrigen->TextSenseFormat().trimmed() : QString();
        if (!text.isEmpty()) {
            try {
                d = DataDeText(text);
            } catch (const std::exception&) {
                d = QDate();
            }
        }
    }
    SetData(d.isValid() ? d : QDate::currentDate());
}

// Brings fData within the limits, then sorts the blocked dates and hands them to the calendars.
// With limits 10/03/2024 to 20/03/2024, a start of 25/03/2024 becomes 20/03/2024. The date may
// still land on a blocked day, which BotoINTClick refuses.
void TZ72FinestraCalendari::aplicaLimitsiBloquejades()
{
    // recalculaDatesValides adds the days in ascending order, so the first and last entries are
    // the limits.
    const QList<tDateObject>& valides = Calendari->ValidDates();
    if (Calendari->OnlyValidDates() && !valides.isEmpty()) {
        if (fData < valides.first().Date)
            SetData(valides.first().Date);
        else if (fData > valides.last().Date)
            SetData(valides.last().Date);
    }
    // Owners may add dates in any order, but dataBloquejada needs them sorted. In yyyymmdd form,
    // text order is also date order.
    std::sort(DatesBloquejades.begin(), DatesBloquejades.end());
    aplicaBloquejades(Calendari);
    for (tZ72Calendari* c : Calendaris)
        if (c)
            aplicaBloquejades(c);
}

// Rebuilds one calendar's own list from the texts, skipping unreadable ones and, when limits
// apply, days outside them. It reads OnlyValidDates, so recalculaDatesValides has to run before
// it.
void TZ72FinestraCalendari::aplicaBloquejades(tZ72Calendari* c)
{
    c->DatesBloquejades.clear();
    if (DatesBloquejades.isEmpty())
        return;
    c->OnObteColorFons = [](tZ72Calendari*, int, TZ61TipusTramat&, TZ61TipusTramat&, TColor&, TColor&) {};
    const bool limitat = c->OnlyValidDates() && fDataMin.isValid() && fDataMax.isValid();
    for (const QString& text : std::as_const(DatesBloquejades)) {
        const QDate d = llegeixAAAAMMDD(text);
        if (d.isValid() && (!limitat || (d >= fDataMin && d <= fDataMax)))
            c->DatesBloquejades.append(d);
    }
}

// ---- Properties ---------------------------------------------------------------------------

void TZ72FinestraCalendari::SetMostrar12Mesos(bool valor)
{
    // Without a change of view there is no new layout, and the window is not moved.
    if (valor == fMostrar12Mesos)
        return;
    fMostrar12Mesos = valor;
    disposa();
}

// Rebuilds the valid days but leaves fData alone, even when it now lies outside;
// aplicaLimitsiBloquejades is the step that brings it back in.
void TZ72FinestraCalendari::SetDataMin(const QDate& valor)
{
    if (valor == fDataMin)
        return;
    fDataMin = valor;
    recalculaDatesValides();
}

void TZ72FinestraCalendari::SetDataMax(const QDate& valor)
{
    if (valor == fDataMax)
        return;
    fDataMax = valor;
    recalculaDatesValides();
}

// Turns the two limits into a list of selectable days for the calendars. The old list is cleared
// first, so removing either limit frees the choice again.
void TZ72FinestraCalendari::recalculaDatesValides()
{
    Calendari->ClearValidDates();
    Calendari->SetOnlyValidDates(false);
    for (tZ72Calendari* c : Calendaris) {
        if (c) {
            c->ClearValidDates();
            c->SetOnlyValidDates(false);
        }
    }
    if (!fDataMin.isValid() || !fDataMax.isValid())
        return;
    QList<tDateObject> dies;
    // Both ends count: 28/02/2024 to 02/03/2024 is daysTo 3, plus 1, so four days. Reversed limits
    // would make this negative; they give an empty list, and dataPermesa then refuses every date.
    if (fDataMax >= fDataMin)
        dies.reserve(int(fDataMin.daysTo(fDataMax)) + 1);
    for (QDate d = fDataMin; d <= fDataMax; d = d.addDays(1))
        dies.append(tDateObject{d});
    Calendari->CopiaValidDates(dies);
    Calendari->SetOnlyValidDates(true);
    for (tZ72Calendari* c : Calendaris) {
        if (c) {
            c->CopiaValidDates(dies);
            c->SetOnlyValidDates(true);
        }
    }
}

// The common route for changing the date. An invalid date is stored, but calendars and title keep
// what they show. Setting a date or the focus can lead back here through calendariEnter, so a
// calendar already on the wanted date is not set again.
void TZ72FinestraCalendari::SetData(const QDate& valor)
{
    fData = valor;
    if (!valor.isValid())
        return;
    if (fMostrar12Mesos && Calendaris[0]) {
        tZ72Calendari* focus = nullptr;
        for (int m = 1; m <= 12; ++m) {
            // For 15/04/2024 the April calendar gets that day and the other eleven go to day 1 of
            // their month in 2024.
            const QDate desti = m == valor.month() ? valor : QDate(valor.year(), m, 1);
            if (Calendaris[m - 1]->Date() != desti)
                Calendaris[m - 1]->SetDate(desti);
            if (m == valor.month())
                focus = Calendaris[m - 1];
        }
        PanellTitol->setText(QString::number(valor.year()));
        if (focus && focus->isVisible())
            focus->setFocus();
    } else {
        if (Calendari->Date() != valor)
            Calendari->SetDate(valor);
        // MonthArray counts from 0, so March is entry 2.
        PanellTitol->setText(Calendari->MonthArray()[valor.month() - 1] + QStringLiteral(" de ")
                             + QString::number(valor.year()));
        if (Calendari->isVisible())
            Calendari->setFocus();
    }
}

// ---- Layout -------------------------------------------------------------------------------

void TZ72FinestraCalendari::creaCalendarisAny()
{
    // The year view's calendars keep their month headers visible, so they start 19 pixels lower: a
    // Calendari at y = 16 puts them at 35, below the title.
    const QRect base(Calendari->x(), Calendari->y() + 19, Calendari->width(), Calendari->height());
    for (int m = 1; m <= 12; ++m) {
        auto* c = new tZ72Calendari(this);
        c->hide();
        c->SetShowToday(false);
        c->MostraBotonsSuperiors = false;
        c->SetBevelOuter(tZ72Calendari::bvNone);
        c->MostraDiaQuanNoEnfocat = false;
        // Arrow keys stay within the month here; FormKeyDown carries the date into the
        // neighbouring one.
        c->DeixaCanviarDeMes = false;
        c->SetTabStop(false);
        c->SetStartOfWeekEnd(Calendari->StartOfWeekEnd());
        c->SetWeekEndDays(Calendari->WeekEndDays());
        c->SetCorreccio(Calendari->Correccio());
        c->OnEnter = [this](tZ72Calendari* s) { calendariEnter(s); };
        c->OnDateChange = [this](tZ72Calendari* s) { calendariEnter(s); };
        c->OnDateClick = [this](tZ72Calendari*, int) { BotoINTClick(); };
        // Any change reported from here is ignored by calendariEnter, as the new calendar does not
        // have the focus.
        c->SetDate(QDate(Calendari->Date().year(), m, 1));
        c->setFont(Calendari->font());
        c->RefrescaIdioma();
        c->installEventFilter(this);
        Calendaris[m - 1] = c;
    }
    // Measured after the font is set. The grid has four columns, which overlap by 5 pixels, and
    // three rows: July (m = 7) is in column 2, row 1, counting from 0.
    const int ample = Calendaris[0]->width();
    const int alt = Calendaris[0]->height();
    for (int m = 1; m <= 12; ++m)
        Calendaris[m - 1]->move(base.left() + (ample - 5) * ((m - 1) % 4), base.top() + alt * ((m - 1) / 4));
    // Limits and blocked dates may have been set before these calendars existed. The limits go
    // first because aplicaBloquejades reads them.
    recalculaDatesValides();
    for (tZ72Calendari* c : Calendaris)
        aplicaBloquejades(c);
}

// The bottom controls follow the bottom edge, the right ones the right edge.
void TZ72FinestraCalendari::colocaControls()
{
    // Reads the window's size, so disposa calls it after setFixedSize. In the 203 x 230 view
    // BotoCALENDARI goes to y = 230 - 39 = 191 and, being 34 high, ends 5 pixels above the bottom
    // edge.
    const int w = width(), h = height();
    BevelCalendari->setGeometry(5, 5, w - 8, h - 47);
    BotoCALENDARI->move(4, h - 39);
    Avui->move(17, h - 67);
    LAvui->move(52, h - 66);
    LDataAvui->move(87, h - 66);
    BotoESC->move(w - 39, h - 39);
    BotoINT->move(w - 73, h - 39);
    PanellTitol->setGeometry(0, 0, w, kAltTitol);
    PeriodePuja->move(w - 22, 6);
}

// Applies the current view: shows its calendars, then sets the button, size, position and hints.
// It ends in SetData because the calendars of the view just left were the ones kept up to date,
// and the new ones still need the date.
void TZ72FinestraCalendari::disposa()
{
    if (fMostrar12Mesos) {
        if (!Calendaris[0])
            creaCalendarisAny();
        for (tZ72Calendari* c : Calendaris)
            c->show();
        Calendari->hide();
        BotoCALENDARI->SetCaption2Lin(DonaTextIdioma(kTextVeureMes));
        BotoCALENDARI->SetCaptionLlGran(QString());
        BotoCALENDARI->SetGlyphEspecial(tb2lg_Menys);
        setFixedSize(kAmpleAny, kAltAny);
        const QRect monitor = zonaMonitor(EditorOrigen ? static_cast<QWidget*>(EditorOrigen.data()) : this);
        // Centred on the screen: at 1920 x 1080 this gives x = (1920 - 748) / 2 = 586 and y =
        // (1080 - 597) / 2 = 241.
        move(monitor.left() + (monitor.width() - kAmpleAny) / 2, monitor.top() + (monitor.height() - kAltAny) / 2);
    } else {
        // The entries are null until the year view has been shown once.
        for (tZ72Calendari* c : Calendaris)
            if (c)
                c->hide();
        Calendari->RefrescaIdioma();
        Calendari->show();
        BotoCALENDARI->SetCaption2Lin(DonaTextIdioma(kTextVeureAny));
        BotoCALENDARI->SetCaptionLlGran(QString());
        BotoCALENDARI->SetGlyphEspecial(tb2lg_Mes);
        setFixedSize(kAmpleMes, kAltMes);
        if (EditorOrigen) {
            const QRect monitor = zonaMonitor(EditorOrigen);
            const QPoint editor = EditorOrigen->mapToGlobal(QPoint(0, 0));
            // Lines up the right edges, 2 pixels in, without passing the screen's left side: an
            // edit at x = 500, 100 wide, gives 500 + 100 - 203 - 2 = 395.
            const int x = std::max(editor.x() + EditorOrigen->width() - kAmpleMes - 2, monitor.left());
            // An edit in the lower half opens the window upwards: on a 1080-high screen starting
            // at 0, y = 700 gives 700 - 230 - 2 = 468. At y = 300 and 22 high it opens below, at
            // 320.
            const int y = editor.y() - monitor.top() > monitor.height() / 2
                ? editor.y() - kAltMes - 2
                : editor.y() + EditorOrigen->height() - 2;
            move(x, y);
        }
    }
    colocaControls();
    BotoCALENDARI->setToolTip(DonaHintIdioma(fMostrar12Mesos ? kTextVeureMes : kTextVeureAny));
    Avui->setToolTip(DonaHintIdioma(kTextAvui));
    LDataAvui->setToolTip(DonaHintIdioma(kTextAvui));
    SetData(fData);
}

// ---- Choosing -------------------------------------------------------------------------------

bool TZ72FinestraCalendari::dataBloquejada(const QDate& d) const
{
    return std::binary_search(DatesBloquejades.cbegin(), DatesBloquejades.cend(), textAAAAMMDD(d));
}

// A date inside the limits (when both are set) that is not blocked.
bool TZ72FinestraCalendari::dataPermesa(const QDate& d) const
{
    if (!d.isValid())
        return false;
    if (fDataMin.isValid() && fDataMax.isValid() && (d < fDataMin || d > fDataMax))
        return false;
    return !dataBloquejada(d);
}

// A date that is not allowed leaves the window open and the edit untouched. If the edit has been
// destroyed meanwhile, the window just closes.
void TZ72FinestraCalendari::BotoINTClick()
{
    if (!dataPermesa(fData))
        return;
    if (EditorOrigen) {
        // The four-digit year keeps the century; a two-digit edit shows it as "dd/MM/yy".
        const QString text = QStringLiteral("%1/%2/%3")
                                 .arg(fData.day(), 2, 10, QLatin1Char('0'))
                                 .arg(fData.month(), 2, 10, QLatin1Char('0'))
                                 .arg(fData.year(), 4, 10, QLatin1Char('0'));
        // Day and month are padded with zeros: 5 March 2024 is passed as 05/03/2024.
        EditorOrigen->SetTextSenseFormat(text);
    }
    hide();
}

// Leaves the edit's text as it was.
void TZ72FinestraCalendari::BotoESCClick() { hide(); }

// Chooses today and accepts it in one step. The check comes before SetData, so when today is not
// allowed the current choice stays.
void TZ72FinestraCalendari::LAvuiClick()
{
    const QDate avui = QDate::currentDate();
    if (!dataPermesa(avui))
        return;
    SetData(avui);
    BotoINTClick();
}

// The year view moves fData by twelve months, and addMonths shortens the day where needed:
// 29/02/2024 goes to 28/02/2023. The limits are not checked here but on accepting. The one-month
// view leaves the step to the calendar by posting it a key; the event must be on the heap, since
// Qt's queue deletes it.
void TZ72FinestraCalendari::PeriodeBaixaClick()
{
    if (fMostrar12Mesos)
        SetData(fData.addMonths(-12));
    else
        QCoreApplication::postEvent(Calendari, new QKeyEvent(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier));
}

void TZ72FinestraCalendari::PeriodePujaClick()
{
    if (fMostrar12Mesos)
        SetData(fData.addMonths(12));
    else
        QCoreApplication::postEvent(Calendari, new QKeyEvent(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier));
}

void TZ72FinestraCalendari::BotoCALENDARIClick() { SetMostrar12Mesos(!fMostrar12Mesos); }

// SetData moves the unfocused calendars to day 1 of their months. Without the focus test, their
// change reports would replace the user's date.
void TZ72FinestraCalendari::calendariEnter(tZ72Calendari* sender)
{
    if (sender && sender->hasFocus())
        SetData(sender->Date());
}

// ---- Keys ---------------------------------------------------------------------------------

bool TZ72FinestraCalendari::FormKeyDown(int key, Qt::KeyboardModifiers shift)
{
    switch (key) {
    case Qt::Key_Escape: BotoESCClick(); return true;
    case Qt::Key_Plus: SetMostrar12Mesos(true); return true;
    case Qt::Key_Minus: SetMostrar12Mesos(false); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: BotoINTClick(); return true;
    case Qt::Key_A:
    case Qt::Key_H:
        // Shift is let through, while combinations with Ctrl, Alt or Meta are left to other
        // handlers.
        if (shift & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        LAvuiClick();
        return true;
    default: break;
    }
    // In the one-month view the calendar itself handles the movement keys.
    if (!fMostrar12Mesos || !fData.isValid())
        return false;
    // The month calendars keep to their month: the window crosses the borders.
    const int dia = fData.day();
    const int dies = fData.daysInMonth();
    // Stays null when the key does not call for a move by the window.
    QDate desti;
    switch (key) {
    case Qt::Key_Left:
        if (dia == 1)
            desti = fData.addDays(-1);
        break;
    case Qt::Key_Right:
        if (dia == dies)
            desti = fData.addDays(1);
        break;
    case Qt::Key_Up:
        // The same weekday one week earlier: 05/03/2024 goes to 27/02/2024.
        if (dia <= 7)
            desti = fData.addDays(-7);
        break;
    case Qt::Key_Down:
        if (dia >= dies - 7)
            desti = fData.addDays(7);
        break;
    case Qt::Key_PageDown: desti = fData.addMonths(1); break;
    // addMonths keeps the day where it can: 31/03/2024 goes back to 29/02/2024.
    case Qt::Key_PageUp: desti = fData.addMonths(-1); break;
    default: break;
    }
    // Outside the limits the date stays where it is.
    if (desti.isValid() && (!(fDataMin.isValid() && fDataMax.isValid()) || (desti >= fDataMin && desti <= fDataMax)))
        SetData(desti);
    // Reported as not consumed even after a move, so the calendar that received the key still gets
    // it.
    return false;
}

// Installed on the calendars and the two today labels. Returning true keeps a consumed key or a
// label click from reaching the widget itself.
bool TZ72FinestraCalendari::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (FormKeyDown(k->key(), k->modifiers()))
            return true;
    } else if (event->type() == QEvent::MouseButtonPress && (watched == LAvui || watched == LDataAvui)) {
        LAvuiClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Keys delivered to the window itself follow the same rules as those caught on the calendars.
void TZ72FinestraCalendari::keyPressEvent(QKeyEvent* event)
{
    if (!FormKeyDown(event->key(), event->modifiers()))
        QWidget::keyPressEvent(event);
}

bool TZ72FinestraCalendari::event(QEvent* event)
{
    if (TractaCanviIdioma(this, event)) {
        // The view button's caption and hint depend on the current view, so disposa sets them
        // again in the new language.
        disposa();
        return true;
    }
    // Deactivation acts as a cancel: nothing is written to the edit.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        hide();
    return QWidget::event(event);
}
