/*
 * Runs a modal calculator that keeps the typed number as text in fStrDisplay and the running value
 * as fixed-point units in fResultat. Typed keys and most buttons pass through GestioCaracter,
 * which edits the text, applies an operator or closes the sum. Status tells how the next key is
 * read: 0 while a number is typed, 1 just after an operator, 2 once a result is shown.
 * FormatarDisplay copies the text, grouped, to the label. Tape lines are taken from that label, so
 * it has to be current before a line is added.
 */
#include "Z72.Controls.Calculadora.h"

#include "Z72.Core.Glob.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.System.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QToolButton>

#include <cmath>
#include <limits>

namespace {

constexpr int IdTextCalculadora = 122;
// Marks a place not chosen yet, which makes MostraCalculadora centre the window. Other values are
// ten-thousandths of the work area's height or width, not pixels.
constexpr int NoPosicionat = std::numeric_limits<int>::max();
constexpr qint64 Escala = Money::Scale;

// Remembered place when there is no global state (tools and tests).
int gPosicioTop = NoPosicionat;
int gPosicioLeft = NoPosicionat;

// Returning a reference lets the same call read and store the place, in the global state when
// there is one and in the variables above otherwise.
int& posicioTop() { return ExisteixGLOB() ? GLOB().PosicionamentCalculadoraTop : gPosicioTop; }
int& posicioLeft() { return ExisteixGLOB() ? GLOB().PosicionamentCalculadoraLeft : gPosicioLeft; }

// a x b / c rounded half away from zero; false when the result leaves 64 bits or c is 0.
bool multiplicaDivideix(qint64 a, qint64 b, qint64 c, qint64& resultat)
{
    if (c == 0)
        return false;
    // The product of two 64-bit factors fits in 128 bits, so it is exact and only the quotient
    // needs a range check.
    __int128 n = __int128(a) * b;
    const bool negatiu = (n < 0) != (c < 0);
    __int128 absN = n < 0 ? -n : n;
    const __int128 absC = c < 0 ? -__int128(c) : __int128(c);
    // Works on magnitudes because integer division truncates towards zero; the sign is put back
    // afterwards. 5 / 2 gives (5 + 1) / 2 = 3, and -5 / 2 gives -3.
    __int128 q = (absN + absC / 2) / absC;
    if (negatiu)
        q = -q;
    if (q > std::numeric_limits<qint64>::max() || q < std::numeric_limits<qint64>::min())
        return false;
    // Written only on success, so after a false the caller's variable still has its earlier value.
    resultat = qint64(q);
    return true;
}

QRect zonaTreball(const QWidget* w)
{
    // The active window's screen comes first, then the widget's own, then the primary one. The
    // fixed rectangle is used only when there is no screen at all.
    QScreen* s = nullptr;
    if (QWidget* actiu = QApplication::activeWindow())
        s = actiu->screen();
    if (!s && w)
        s = w->screen();
    if (!s)
        s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

TZ72Calculadora::TZ72Calculadora(QWidget* parent) : QDialog(parent)
{
    const QString familia = FamiliaSubstituta(QStringLiteral("QuenterbolixPR9"));
    if (!familia.isEmpty())
        setFont(QFont(familia, 9));
    setFixedSize(274, 415);
    setWindowTitle(DonaTextIdioma(IdTextCalculadora));
    SeparadorDecimal = DonaSeparadorDecimal();

    TListBoxPaper = new QListWidget(this);
    TListBoxPaper->setGeometry(12, 12, 250, 184);
    TListBoxPaper->setFocusPolicy(Qt::NoFocus);
    TListBoxPaper->setToolTip(QStringLiteral("Últimes operacions"));
    QFont mono(FamiliaSubstituta(QStringLiteral("QuenterbolixFX8")));
    mono.setStyleHint(QFont::Monospace);
    TListBoxPaper->setFont(mono);

    auto* bevel = new QFrame(this);
    bevel->setGeometry(12, 205, 250, 34);
    bevel->setFrameShape(QFrame::Panel);
    bevel->setFrameShadow(QFrame::Sunken);
    TLabelDisplay = new QLabel(this);
    TLabelDisplay->setGeometry(14, 207, 246, 30);
    TLabelDisplay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TLabelDisplay->setAutoFillBackground(true);
    TLabelDisplay->setToolTip(QStringLiteral("Pantalla"));
    QFont gran(FamiliaSubstituta(QStringLiteral("QuenterbolixPR9")));
    gran.setPixelSize(27);
    gran.setBold(true);
    TLabelDisplay->setFont(gran);

    // Keypad: caption, tag, column, row, width in keys.
    struct Tecla {
        const char* text;
        int tag;
        int col;
        int fila;
        int ample;
    };
    // Tags are the character codes passed to TBotoClick, not the captions. The minus key shows a
    // typographic sign but sends 45, the plain '-', which is the one GestioCaracter compares with.
    static const Tecla tecles[] = {
        {"7", 55, 0, 0, 1}, {"8", 56, 1, 0, 1}, {"9", 57, 2, 0, 1}, {"C", 67, 3, 0, 1}, {"AC", 65, 4, 0, 1},
        {"4", 52, 0, 1, 1}, {"5", 53, 1, 1, 1}, {"6", 54, 2, 1, 1}, {"/", 47, 3, 1, 1}, {"*", 42, 4, 1, 1},
        {"%", 37, 5, 1, 1}, {"1", 49, 0, 2, 1}, {"2", 50, 1, 2, 1}, {"3", 51, 2, 2, 1}, {"\u2212", 45, 3, 2, 1},
        {"+", 43, 4, 2, 2}, {"0", 48, 0, 3, 2}, {",", 46, 2, 3, 1}, {"= ", 61, 3, 3, 3},
    };
    for (const Tecla& t : tecles) {
        auto* b = new QToolButton(this);
        b->setText(QString::fromUtf8(t.text));
        // Keys sit 40 pixels apart and are 34 wide, which leaves a gap of 6. A double key also
        // covers the gap: 34 + 40 = 74.
        b->setGeometry(12 + t.col * 40, 250 + t.fila * 40, 34 + (t.ample - 1) * 40, 34);
        // Buttons that took the focus would receive the typed keys in place of the dialog's
        // keyPressEvent.
        b->setFocusPolicy(Qt::NoFocus);
        const int tag = t.tag;
        connect(b, &QToolButton::clicked, this, [this, tag] { TBotoClick(tag); });
    }
    auto* sortir = new QToolButton(this);
    sortir->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    sortir->setGeometry(12 + 5 * 40, 250, 34, 34);
    sortir->setFocusPolicy(Qt::NoFocus);
    connect(sortir, &QToolButton::clicked, this, &QDialog::reject);

    Operador = QChar();
    fResultat = 0;
    Status = 0;
    fStrDisplay = QStringLiteral("0");
    FormatarDisplay();
}

Money TZ72Calculadora::MostraCalculadora(int, const QString&, Money value, bool RetornaResultat)
{
    TZ72Calculadora f(QApplication::activeWindow());
    f.RetornaResultat = RetornaResultat;
    const QRect area = zonaTreball(&f);
    // Centres the window the first time. In a work area 1000 high that starts at 0, the top is
    // (1000 - 415) / 2 = 292, stored as 2920.
    if (posicioTop() == NoPosicionat && area.height() > 0 && area.width() > 0) {
        posicioTop() = int(qint64((area.height() - f.height()) / 2 + area.top()) * 10000 / area.height());
        posicioLeft() = int(qint64((area.width() - f.width()) / 2 + area.left()) * 10000 / area.width());
    }
    // Rounded both ways, so that opening and closing never moves it.
    f.move(int(std::lround(double(area.width()) * posicioLeft() / 10000)),
           int(std::lround(double(area.height()) * posicioTop() / 10000)));
    f.PosaValor(value);
    // Only accept() hands back the display; Esc, the exit button and closing the window end in a
    // rejection and return the value that came in.
    if (f.exec() == QDialog::Accepted)
        return f.ValorDisplay();
    return value;
}

void TZ72Calculadora::PosaValor(Money value)
{
    // Status is left alone. In a new calculator it is 0, so the value counts as a typed operand
    // and the next operator takes it.
    fStrDisplay = MonedaAText(value);
    FormatarDisplay();
}

QString TZ72Calculadora::TextDisplay() const { return TLabelDisplay->text(); }

QStringList TZ72Calculadora::Paper() const
{
    QStringList l;
    for (int i = 0; i < TListBoxPaper->count(); ++i)
        l.append(TListBoxPaper->item(i)->text());
    return l;
}

Money TZ72Calculadora::ValorDisplay() const { return TextAMoneda(fStrDisplay); }

void TZ72Calculadora::recordaPosicio()
{
    // The same area as the one it was placed on when it opened.
    const QRect area = zonaTreball(this);
    if (area.height() > 0 && area.width() > 0) {
        posicioTop() = int(std::lround(double(y()) * 10000 / area.height()));
        posicioLeft() = int(std::lround(double(x()) * 10000 / area.width()));
    }
}

void TZ72Calculadora::closeEvent(QCloseEvent* e)
{
    // QDialog's handler rejects a visible dialog, which leads to done() and stores the place once
    // more with the same result.
    recordaPosicio();
    QDialog::closeEvent(e);
}

void TZ72Calculadora::done(int r)
{
    // accept() and reject() both end here, so the place is read before the base class hides the
    // window.
    recordaPosicio();
    QDialog::done(r);
}

void TZ72Calculadora::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste) || (e->key() == Qt::Key_V && e->modifiers() == Qt::ControlModifier)) {
        const QClipboard* clip = QApplication::clipboard();
        const QString text = clip ? clip->text() : QString();
        // Pasting replaces the display and feeds the text through AfegirCarDisplay one character
        // at a time, so the typing limits hold for it too. Letters, spaces and digits of other
        // scripts are skipped.
        fStrDisplay = QStringLiteral("0");
        Status = 0;
        for (QChar c : text) {
            if ((c.isDigit() && c.unicode() < 128) || c == u'-')
                AfegirCarDisplay(c);
            else if (c == u'.' || c == u',')
                AfegirCarDisplay(SeparadorDecimal);
        }
        return;
    }
    switch (e->key()) {
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        GestioCaracter(QChar(13));
        return;
    case Qt::Key_Backspace:
        GestioCaracter(QChar(8));
        return;
    default:
        break;
    }
    // Ctrl combinations are left out, because their text may hold control characters that
    // GestioCaracter would take for Enter, Backspace or Esc.
    if (!e->text().isEmpty() && !(e->modifiers() & Qt::ControlModifier))
        GestioCaracter(e->text().at(0));
}

void TZ72Calculadora::TBotoClick(int tag)
{
    // 'A' and 'C' in either case clear, and both '.' and ',' become the configured separator;
    // other tags go on as characters.
    if (tag == 44 || tag == 46)
        GestioCaracter(SeparadorDecimal);
    else if (tag == 65 || tag == 97)
        ClearAll();
    else if (tag == 67 || tag == 99)
        ClearDisplay();
    else
        GestioCaracter(QChar(tag));
}

void TZ72Calculadora::GestioCaracter(QChar key)
{
    const char16_t k = key.unicode();
    if (key == SeparadorDecimal || k == u',' || k == u'.')
        AfegirCarDisplay(SeparadorDecimal);
    else if (k >= u'0' && k <= u'9')
        AfegirCarDisplay(key);
    else if (k == 8)
        TreureCarDisplay();
    else if (k == u'+' || k == u'-' || k == u'*' || k == u'/')
        TractarOperacio(key);
    else if (k == u'X' || k == u'x')
        TractarOperacio(QChar(u'*'));
    else if (k == u'%' || k == u'=' || k == 13)
        ResultatFinal(key);
    else if (k == u'A' || k == u'a')
        ClearAll();
    else if (k == u'C' || k == u'c')
        ClearDisplay();
    else if (k == 27)
        reject();
}

void TZ72Calculadora::AfegirCarDisplay(QChar c)
{
    // After an operator or a result, the next character starts a new number.
    if (Status != 0)
        fStrDisplay = QStringLiteral("0");
    const bool teSeparador = fStrDisplay.contains(SeparadorDecimal);
    if ((c == SeparadorDecimal && teSeparador) || (c == u'-' && fStrDisplay.contains(u'-'))) {
        SonaAvis(TipusAvis::Avis);
        return;
    }
    if (c != SeparadorDecimal && c != u'-') {
        if (teSeparador) {
            // At most four decimals: "1,2345" has 6 - 1 - 1 = 4 characters after the separator, so
            // a further digit only sounds the warning.
            if (fStrDisplay.size() - fStrDisplay.indexOf(SeparadorDecimal) - 1 >= 4) {
                SonaAvis(TipusAvis::Avis);
                return;
            }
        } else {
            // The sign does not count towards the limit of eleven whole digits.
            QString digits = fStrDisplay;
            digits.remove(u'-');
            if (digits.size() >= 11 && fStrDisplay != QLatin1String("0")) {
                SonaAvis(TipusAvis::Avis);
                return;
            }
        }
    }
    // The first character replaces the lone zero. A separator typed first is stored alone, and
    // FormatarDisplay puts the 0 before it on the label.
    if (fStrDisplay == QLatin1String("0") || fStrDisplay == QLatin1String("Error"))
        fStrDisplay = c;
    else
        fStrDisplay += c;
    FormatarDisplay();
    Status = 0;
}

void TZ72Calculadora::TreureCarDisplay()
{
    // Only a number being typed can be shortened; a result or an operand already taken stays
    // whole.
    if (Status != 0)
        return;
    if (fStrDisplay.size() <= 1) {
        fStrDisplay = QStringLiteral("0");
    } else {
        fStrDisplay.chop(1);
        // A separator left at the end goes together with the last decimal: "12,3" becomes "12"
        // with one key press, and "-5" becomes "0".
        if (fStrDisplay.endsWith(SeparadorDecimal))
            fStrDisplay.chop(1);
        if (fStrDisplay.isEmpty() || fStrDisplay == QLatin1String("-"))
            fStrDisplay = QStringLiteral("0");
    }
    FormatarDisplay();
}

void TZ72Calculadora::ClearDisplay()
{
    // Leaves Operador and fResultat untouched, so a wrong second operand can be typed again
    // without losing the sum.
    fStrDisplay = QStringLiteral("0");
    Status = 0;
    FormatarDisplay();
}

void TZ72Calculadora::ClearAll()
{
    ClearDisplay();
    TListBoxPaper->clear();
    Operador = QChar();
    fResultat = 0;
}

// Padding to 20 characters lines the numbers up on the right in the tape.
QString TZ72Calculadora::liniaDisplay() const { return TLabelDisplay->text().rightJustified(20, u' '); }

void TZ72Calculadora::afegeixPaper(const QString& linia)
{
    TListBoxPaper->addItem(linia);
    DispBoxInTop();
}

void TZ72Calculadora::DispBoxInTop() { TListBoxPaper->scrollToBottom(); }

void TZ72Calculadora::posaError()
{
    // The word in fStrDisplay is itself the error flag that the other methods test; fResultat goes
    // to 0 so that no partial value is carried on.
    fStrDisplay = QStringLiteral("Error");
    TLabelDisplay->setText(fStrDisplay);
    fResultat = 0;
}

void TZ72Calculadora::TractarOperacio(QChar op)
{
    const bool esError = fStrDisplay == QLatin1String("Error");
    if (Status == 0 || Status == 2) {
        // A minus on an untouched zero is the sign of a number about to be typed, not a
        // subtraction.
        if (Status == 0 && fStrDisplay == QLatin1String("0") && op == u'-') {
            fStrDisplay = QStringLiteral("-");
            FormatarDisplay();
            return;
        }
        if (fStrDisplay == QLatin1String("-")) {
            SonaAvis(TipusAvis::Avis);
            return;
        }
        FormatarDisplay();
        // After a result the display is the first operand. While typing, a running value other
        // than 0 first absorbs the pending operator, strictly from left to right: 2 + 3 * 4 =
        // gives (2 + 3) * 4 = 20.
        if (Status == 2)
            fResultat = esError ? 0 : ValorDisplay().units();
        else if (fResultat != 0)
            Calcular(Operador);
        else
            fResultat = esError ? 0 : ValorDisplay().units();
        Status = 1;
        Operador = op;
        // The label still shows the operand just typed, not the running value, so the tape lists
        // what was entered.
        afegeixPaper(liniaDisplay() + u' ' + op);
        return;
    }
    // Status 1: an operator was just pressed.
    if (op == u'-') {
        // Starts a negative operand and keeps the pending operator: 5 * - 3 multiplies by -3.
        fStrDisplay = QStringLiteral("-");
        Status = 0;
        FormatarDisplay();
    } else if (op == u'+') {
        // The display still holds the last operand, so a second plus applies the pending operator
        // with it again: 5 + + brings the running value to 10.
        Calcular(Operador);
        Operador = op;
        afegeixPaper(liniaDisplay() + u' ' + op);
    }
}

void TZ72Calculadora::Calcular(QChar op)
{
    // Values are counted in units of 1/Escala. With S for Escala, 2 * 3 is 2S * 3S / S = 6S, and 6
    // / 3 is 6S * S / 3S = 2S, so results stay in the same units.
    const qint64 d = ValorDisplay().units();
    qint64 r = fResultat;
    bool ok = true;
    switch (op.unicode()) {
    case u'%':
        ok = multiplicaDivideix(d, fResultat, 100 * Escala, r);
        break;
    case u'*':
        ok = multiplicaDivideix(d, fResultat, Escala, r);
        break;
    case u'+':
        ok = !__builtin_add_overflow(fResultat, d, &r);
        break;
    case u'-':
        ok = !__builtin_sub_overflow(fResultat, d, &r);
        break;
    case u'/':
        ok = d != 0 && multiplicaDivideix(fResultat, Escala, d, r);
        break;
    default:
        return;
    }
    // r is a local copy because the overflow builtins store a wrapped value even when they fail;
    // it reaches fResultat only when ok holds.
    if (!ok) {
        posaError();
        return;
    }
    fResultat = r;
}

void TZ72Calculadora::ResultatFinal(QChar key)
{
    auto mostraResultat = [this] {
        if (fStrDisplay != QLatin1String("Error")) {
            fStrDisplay = MonedaAText(Money::fromUnits(fResultat));
            FormatarDisplay();
        }
        // Clearing the running value makes the next operator load the result from the display
        // instead of combining with it.
        fResultat = 0;
    };
    if (Status == 1) {
        // No second operand was typed, so zero stands in for it: 5 + = gives 5.
        fStrDisplay = QStringLiteral("0");
        FormatarDisplay();
        afegeixPaper(QString(20, u' ') + QStringLiteral(" ="));
        Calcular(Operador);
        // Puts the total on the label, which the " T" line then copies. mostraResultat has to come
        // last because it clears fResultat.
        VerifOverflow();
        afegeixPaper(liniaDisplay() + QStringLiteral(" T"));
        afegeixPaper(QStringLiteral(" "));
        mostraResultat();
        Status = 2;
        return;
    }
    if (Status == 2) {
        if ((key == u'=' || key.unicode() == 13) && RetornaResultat) {
            // Leaving through reject() makes MostraCalculadora return the value it was given
            // rather than a zero or an error.
            if (fStrDisplay == QLatin1String("0") || fStrDisplay == QLatin1String("Error"))
                reject();
            else
                accept();
        }
        return;
    }
    if (!Operador.isNull()) {
        FormatarDisplay();
        if (key == u'%') {
            afegeixPaper(liniaDisplay() + QStringLiteral(" %"));
            // The percentage is taken of the running value: 200 + 10 % adds 10 * 200 / 100 = 20
            // and gives 220, and 200 * 10 % gives 20. For division it is the share: 50 / 200 %
            // gives 50 * 100 / 200 = 25.
            const qint64 d = ValorDisplay().units();
            qint64 r = fResultat;
            qint64 part = 0;
            bool ok = true;
            switch (Operador.unicode()) {
            case u'*':
                ok = multiplicaDivideix(d, fResultat, 100 * Escala, r);
                break;
            case u'+':
                ok = multiplicaDivideix(d, fResultat, 100 * Escala, part) && !__builtin_add_overflow(fResultat, part, &r);
                break;
            case u'-':
                ok = multiplicaDivideix(d, fResultat, 100 * Escala, part) && !__builtin_sub_overflow(fResultat, part, &r);
                break;
            case u'/':
                ok = d != 0 && multiplicaDivideix(fResultat, 100 * Escala, d, r);
                break;
            default:
                break;
            }
            if (ok)
                fResultat = r;
            else
                posaError();
        } else {
            afegeixPaper(liniaDisplay() + QStringLiteral(" ="));
            Calcular(Operador);
        }
        VerifOverflow();
        afegeixPaper(liniaDisplay() + QStringLiteral(" T"));
        afegeixPaper(QStringLiteral(" "));
        mostraResultat();
    } else {
        afegeixPaper(liniaDisplay() + QStringLiteral(" ="));
        afegeixPaper(liniaDisplay() + QStringLiteral(" T"));
        afegeixPaper(QStringLiteral(" "));
        fResultat = ValorDisplay().units();
    }
    Status = 2;
}

void TZ72Calculadora::VerifOverflow()
{
    // posaError has already set fResultat to 0, and going on would replace the word with that
    // zero.
    if (fStrDisplay == QLatin1String("Error"))
        return;
    fStrDisplay = MonedaAText(Money::fromUnits(fResultat));
    // Eleven whole digits fit, or ten after a minus sign, and each decimal shown takes one away.
    // With two decimals the upper limit is 999999999, so 1234567890,12 becomes an error.
    qint64 maxim = 99999999999LL;
    qint64 minim = -9999999999LL;
    const qsizetype sep = fStrDisplay.indexOf(SeparadorDecimal);
    if (sep >= 0) {
        for (qsizetype i = sep + 1; i < fStrDisplay.size(); ++i) {
            maxim /= 10;
            minim /= 10;
        }
    }
    const qint64 enters = fResultat / Escala;
    if (enters <= maxim && enters >= minim && !(enters == maxim && fResultat % Escala > 0)
        && !(enters == minim && fResultat % Escala < 0))
        FormatarDisplay();
    else
        posaError();
}

void TZ72Calculadora::FormatarDisplay()
{
    // Only the label gets the grouped text. fStrDisplay stays without group marks because
    // ValorDisplay parses it and the editing methods count its characters.
    const QString s = fStrDisplay;
    QString signe;
    QString cos = s;
    if (cos.startsWith(u'-')) {
        signe = QStringLiteral("-");
        cos.remove(0, 1);
    }
    const qsizetype sep = cos.indexOf(SeparadorDecimal);
    const QString enter = sep >= 0 ? cos.left(sep) : cos;
    const QString decimals = sep >= 0 ? cos.mid(sep + 1) : QString();
    bool esNumero = true;
    for (QChar c : enter + decimals)
        esNumero = esNumero && c.isDigit() && c.unicode() < 128;
    // Text that is not a plain number, such as "Error", is shown as it stands.
    if (!esNumero) {
        TLabelDisplay->setText(s);
        return;
    }
    QString agrupat = enter.isEmpty() ? QStringLiteral("0") : enter;
    // Inserting from the right keeps the positions still to come valid: 1234567 gets a mark at 4
    // and then at 1, giving groups of 1, 234 and 567.
    for (qsizetype i = agrupat.size() - 3; i > 0; i -= 3)
        agrupat.insert(i, DonaSeparadorMilers());
    QString r = signe + agrupat;
    if (sep >= 0)
        r += SeparadorDecimal + decimals;
    if (s == QLatin1String("-"))
        r = s;
    TLabelDisplay->setText(r);
}
