/*
 * Lets the user pick the working date with a calendar, a text field or a "today" box, and stores
 * it in GLOB on confirming. The calendar and the field follow each other: SetData pushes a date
 * into both, while the field's textChanged handler moves only the calendar. fCanviantText and the
 * comparison with fData stop each side from answering its own changes. fDataTriada remembers the
 * last date really chosen, to fall back on while the typed text is not a date.
 */
#include "Z72.Operacions.CanviData.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Calendari.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TipusDada.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.System.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr TColor kColorTitol = 0xEA7500;
constexpr int kOperacioCanviData = 1019;
// "Fecha incorrecta|La fecha escrita no es una fecha válida."
constexpr int kTextDataIncorrecta = 40731;

QString TextDataLlarga(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Sends press and release at once, without the event queue, so the calendar's OnKeyDown and
// OnKeyUp handlers both see the key as if it had been typed.
void EnviaTecla(QWidget* parDesti, int parTecla)
{
    QKeyEvent prem(QEvent::KeyPress, parTecla, Qt::NoModifier);
    QApplication::sendEvent(parDesti, &prem);
    QKeyEvent deixa(QEvent::KeyRelease, parTecla, Qt::NoModifier);
    QApplication::sendEvent(parDesti, &deixa);
}

}  // namespace

TZ72CanviDataF::TZ72CanviDataF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72CanviDataF"));
    const QColor color = QColorDeTColor(kColorTitol);

    PanelTitulo = new QLabel(this);
    PanelTitulo->setObjectName(QStringLiteral("PanelTitulo"));
    PanelTitulo->setAlignment(Qt::AlignCenter);
    PanelTitulo->setGeometry(16, 46, 220, 24);
    PanelTitulo->setStyleSheet(QStringLiteral("QLabel#PanelTitulo { color: white; background: %1; }").arg(color.name()));
    PeriodoBaja = new QToolButton(PanelTitulo);
    PeriodoBaja->setObjectName(QStringLiteral("PeriodoBaja"));
    PeriodoBaja->setArrowType(Qt::LeftArrow);
    PeriodoBaja->setGeometry(2, 2, 20, 20);
    // Taking no focus lets the arrows be clicked without first pulling it out of the date field.
    PeriodoBaja->setFocusPolicy(Qt::NoFocus);
    PeriodoSube = new QToolButton(PanelTitulo);
    PeriodoSube->setObjectName(QStringLiteral("PeriodoSube"));
    PeriodoSube->setArrowType(Qt::RightArrow);
    PeriodoSube->setGeometry(PanelTitulo->width() - 22, 2, 20, 20);
    PeriodoSube->setFocusPolicy(Qt::NoFocus);

    Calendario = new tZ72Calendari(this);
    Calendario->setObjectName(QStringLiteral("Calendario"));
    Calendario->setGeometry(16, 72, 220, 170);
    Calendario->MostraBotonsSuperiors = false;
    Calendario->SetColorMarc(kColorTitol);

    LFecha = new QLabel(this);
    LFecha->setObjectName(QStringLiteral("LFecha"));
    LFecha->setGeometry(16, 252, 110, 22);
    FechaTrabajo = new tZ72Edit(this);
    FechaTrabajo->setObjectName(QStringLiteral("FechaTrabajo"));
    // Four-digit years, so a far date never reads back in another century.
    FechaTrabajo->DataAmbAny4Digits = true;
    FechaTrabajo->SetTipus(tData);
    FechaTrabajo->setGeometry(130, 252, 106, 22);
    LFecha->setBuddy(FechaTrabajo);

    ShapeHoy = new QFrame(this);
    ShapeHoy->setObjectName(QStringLiteral("ShapeHoy"));
    ShapeHoy->setFrameShape(QFrame::Box);
    ShapeHoy->setGeometry(16, 282, 220, 26);
    LHoy = new QLabel(this);
    LHoy->setObjectName(QStringLiteral("LHoy"));
    LHoy->setGeometry(22, 284, 60, 22);
    LFechaHoy = new QLabel(this);
    LFechaHoy->setObjectName(QStringLiteral("LFechaHoy"));
    LFechaHoy->setGeometry(90, 284, 100, 22);
    // Frames and labels have no clicked signal, so eventFilter catches the mouse on these three.
    for (QWidget* w : {static_cast<QWidget*>(ShapeHoy), static_cast<QWidget*>(LHoy), static_cast<QWidget*>(LFechaHoy)})
        w->installEventFilter(this);

    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    connect(PeriodoBaja, &QToolButton::clicked, this, [this] { EnviaTecla(Calendario, Qt::Key_PageUp); });
    connect(PeriodoSube, &QToolButton::clicked, this, [this] { EnviaTecla(Calendario, Qt::Key_PageDown); });
    // The calendar's own arrows are hidden (the panel above holds them), so the month keys are
    // served here.
    Calendario->OnKeyDown = [this](tZ72Calendari*, int& Key, Qt::KeyboardModifiers) {
        if (Key != Qt::Key_PageUp && Key != Qt::Key_PageDown)
            return;
        // addMonths shortens the day when the new month lacks it: Page Down on 31/01/2024 gives
        // 29/02/2024, and Page Up from there gives 29/01/2024.
        const QDate d = Calendario->Date().addMonths(Key == Qt::Key_PageDown ? 1 : -1);
        Key = 0;
        SetData(QDateTime(d, QTime(0, 0)));
    };

    // Entering the calendar with an impossible date in the field leaves the field as typed, for
    // the user to mend (leaving the field says why).
    Calendario->OnEnter = [this](tZ72Calendari*) {
        if (DataEscritaValida())
            SetData(QDateTime(Calendario->Date(), QTime(0, 0)));
    };
    Calendario->OnDateChange = [this](tZ72Calendari*) {
        // SetData and the field's handler store fData before moving the calendar, so their own
        // moves compare equal here and do not start another round.
        if (Calendario->Date() != fData.date())
            SetData(QDateTime(Calendario->Date(), QTime(0, 0)));
    };
    Calendario->OnDateClick = [this](tZ72Calendari*, int) { EscriuDataCalendari(); };
    Calendario->OnKeyUp = [this](tZ72Calendari*, int&, Qt::KeyboardModifiers) { EscriuDataCalendari(); };
    Calendario->OnDblClick = [this](tZ72Calendari*) {
        if (BotoINT->isEnabled())
            BotoINTClick();
    };
    connect(FechaTrabajo, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (fCanviantText)
            return;
        // The calendar follows the field: today while it holds no digit at all, the date typed
        // once it reads as one; a date half typed or impossible (31/02) shows the date chosen
        // before, never another day.
        QDate d = fDataTriada.date();
        // A blank field shows today but leaves fDataTriada alone. With 05/03/2024 chosen, clearing
        // the field shows today, and typing a lone "3" that does not read as a date brings back
        // 05/03/2024.
        if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); })) {
            d = QDate::currentDate();
        } else if (DataEscritaValida()) {
            d = DataDeText(text.trimmed());
            fDataTriada = QDateTime(d, QTime(0, 0));
        }
        // Must be set before SetDate: otherwise OnDateChange would see a difference and call
        // SetData, which rewrites the text being typed and moves the focus to the calendar.
        fData = QDateTime(d, QTime(0, 0));
        if (Calendario->Date() != d)
            Calendario->SetDate(d);
        TitulaPanell();
    });
    // A wrong date stays as it was typed, for the user to mend.
    connect(FechaTrabajo, &QLineEdit::editingFinished, this, [this] {
        // Rewrites a valid date in the full dd/MM/yyyy form; a blank field receives the date the
        // calendar shows.
        if (DataEscritaValida())
            PosaTextData(Calendario->Date());
    });
}

void TZ72CanviDataF::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    setWindowTitle(DonaTextIdioma(1950));
    Titol->setText(DonaTextIdioma(1951));
    QPalette p = Titol->palette();
    p.setColor(QPalette::WindowText, QColorDeTColor(kColorTitol));
    Titol->setPalette(p);
    LFecha->setText(DonaTextIdioma(1952));
    // A label without a field to jump to shows no accelerator: the H key works anywhere.
    LHoy->setText(DonaTextIdioma(1953).remove(u'&'));
    LFechaHoy->setText(FormataDataCurta(QDate::currentDate()));
    resize(252, 360);
    setMinimumSize(252, 360);
    SetData(ExisteixGLOB() && GLOB().DataUsuari().isValid() ? GLOB().DataUsuari()
                                                             : QDateTime(QDate::currentDate(), QTime(0, 0)));
    // Has to come after SetData, which ends by giving the focus to the calendar.
    FechaTrabajo->setFocus();
}

void TZ72CanviDataF::TitulaPanell()
{
    const QDate d = Calendario->Date();
    if (!d.isValid())
        return;
    // Months count from 1 and the array from 0, so March reads entry 2. The year is padded to four
    // digits: 987 shows as 0987.
    PanelTitulo->setText(Calendario->MonthArray()[size_t(d.month() - 1)] + QStringLiteral(" de ")
                         + QString::number(d.year()).rightJustified(4, u'0'));
}

// Sets one date everywhere: both stored dates, the calendar, the panel and the field. It also
// moves the focus to the calendar, so a caller that wants it elsewhere must set it afterwards.
void TZ72CanviDataF::SetData(const QDateTime& parData)
{
    fData = parData;
    fDataTriada = parData;
    if (Calendario->Date() != parData.date())
        Calendario->SetDate(parData.date());
    TitulaPanell();
    PosaTextData(parData.date());
    Calendario->setFocus();
}

// Takes over the calendar's date after a click or a key release, and selects the field's text so
// that typing replaces it.
void TZ72CanviDataF::EscriuDataCalendari()
{
    fDataTriada = QDateTime(Calendario->Date(), QTime(0, 0));
    TitulaPanell();
    PosaTextData(Calendario->Date());
    FechaTrabajo->selectAll();
}

// setText emits textChanged before it returns; the flag makes that handler ignore texts written by
// the program.
void TZ72CanviDataF::PosaTextData(const QDate& parData)
{
    fCanviantText = true;
    FechaTrabajo->setText(TextDataLlarga(parData));
    fCanviantText = false;
}

void TZ72CanviDataF::PosaAvui()
{
    SetData(QDateTime(QDate::currentDate(), QTime(0, 0)));
}

bool TZ72CanviDataF::DataEscritaValida() const
{
    // A field without digits stands for the date the calendar shows.
    const QString text = FechaTrabajo->text().trimmed();
    if (!std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return true;
    // A text that cannot be read may raise an exception instead of giving an invalid date; both
    // count as not valid.
    try {
        return DataDeText(text).isValid();
    } catch (const std::exception&) {
        return false;
    }
}

void TZ72CanviDataF::AvisaDataIncorrecta()
{
    MostraAvis(FechaTrabajo->text().trimmed() + QStringLiteral(": ") + DonaHintIdioma(kTextDataIncorrecta),
               DonaTextIdioma(kTextDataIncorrecta));
}

void TZ72CanviDataF::BotoINTClick()
{
    if (!DataEscritaValida()) {
        // An impossible date (31/02) is refused in the field, never turned into another one.
        AvisaDataIncorrecta();
        FechaTrabajo->setFocus();
        FechaTrabajo->selectAll();
        return;
    }
    if (!ExisteixGLOB()) {
        done(mrCancel);
        return;
    }
    tZ72GLOB& glob = GLOB();
    // Reading the calendar is enough here: a valid typed date has already moved it, and a blank
    // field stands for the date it shows.
    glob.SetDataUsuari(QDateTime(Calendario->Date(), QTime(0, 0)));
    // Runs after the new date is stored, so the callback can read it from glob; it is optional.
    if (glob.OnSetDataPrograma)
        glob.OnSetDataPrograma(glob);
    done(mrOk);
}

void TZ72CanviDataF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    QWidget* enfocat = QApplication::focusWidget();
    // Either letter means today, even inside the date field, where letters have no use.
    // Combinations with Ctrl or Alt go on to the base class.
    if ((Key == Qt::Key_A || Key == Qt::Key_H) && !(Shift & (Qt::ControlModifier | Qt::AltModifier))) {
        Key = 0;
        PosaAvui();
        return;
    }
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        Key = 0;
        // Moving the focus first ends the editing of the field, and eventFilter stays quiet
        // because the focus is on the confirm button; a wrong date is then reported once, by
        // BotoINTClick.
        BotoINT->setFocus();
        if (BotoINT->isEnabled())
            BotoINTClick();
        return;
    }
    if (Key == Qt::Key_Backspace && enfocat == BotoINT) {
        Key = 0;
        FechaTrabajo->setFocus();
        return;
    }
    TZ72TRAREspecialF::FormKeyDown(Key, Shift);
}

bool TZ72CanviDataF::eventFilter(QObject* watched, QEvent* e)
{
    // Leaving the field with a date that does not exist is refused there and then (the confirm
    // button says it itself when it takes the focus).
    if (watched == FechaTrabajo && e->type() == QEvent::FocusOut) {
        const auto motiu = static_cast<QFocusEvent*>(e)->reason();
        // Switching windows or opening a popup menu also takes the focus but does not mean the
        // user has left the field, so neither brings up the message.
        if (motiu != Qt::ActiveWindowFocusReason && motiu != Qt::PopupFocusReason &&
            QApplication::focusWidget() != BotoINT && isVisible() && !DataEscritaValida()) {
            AvisaDataIncorrecta();
            // Delayed until the current focus change has finished; setting the focus back in the
            // middle of it could be undone by the widget that is receiving it.
            QTimer::singleShot(0, this, [this] {
                FechaTrabajo->setFocus();
                FechaTrabajo->selectAll();
            });
        }
    }
    if (watched == ShapeHoy || watched == LHoy || watched == LFechaHoy) {
        if (e->type() == QEvent::MouseButtonPress) {
            PosaAvui();
            return true;
        }
        // The first press of a double click has already chosen today; on the frame itself the
        // double click also confirms.
        if (e->type() == QEvent::MouseButtonDblClick && watched == ShapeHoy) {
            PosaAvui();
            if (BotoINT->isEnabled())
                BotoINTClick();
            return true;
        }
    }
    return TZ72TRAREspecialF::eventFilter(watched, e);
}

// True only when the date was confirmed; a refused right and a cancelled window both give false.
bool MostraCanviData()
{
    if (!ComprovaDretOperacio(kOperacioCanviData))
        return false;
    return MostraFinestraModal<TZ72CanviDataF>(kOperacioCanviData) == mrOk;
}
