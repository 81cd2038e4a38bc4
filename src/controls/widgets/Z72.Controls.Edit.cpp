/*
 * Turns QLineEdit into a typed field for texts, numbers, dates, times and subaccounts: text()
 * holds what is shown, TextSenseFormat() what is stored. Keys pass through teclaAvancada, then
 * navigation between fields and the shortcuts, and finally teclaCaracter, which filters by kind
 * and edits the date and time masks. Leaving the field completes and validates its value; a
 * refusal brings the focus back once the focus change is over. Kind, length and decimals belong
 * before the value, since formatting depends on them. The overwrite mode is one global flag shared
 * by the edits.
 */
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Edit.Propietats.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Calculadora.h"
#include "Z72.Controls.Format.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QScopeGuard>
#include <QTimer>
#include <QToolTip>
#include <QToolButton>

// One flag for all edits: Insert pressed in one field also changes how the next one types.
// Entering a field with ReplaceModeAlEnfocar turns it on.
bool ModeSobreescriure = false;

namespace {

// Says, next to the field, why a typed character was refused, and keeps it on the field.
void AvisaCaracterRefusat(tZ72Edit* parEdit, const QString& parAvis)
{
    // The property is set even when the field is hidden; the tip needs a visible field, and stays
    // for 2.5 seconds under its lower left corner.
    SonaAvis(TipusAvis::Avis);
    parEdit->setProperty(PropietatDarrerAvisCaracter, parAvis);
    if (parEdit->isVisible())
        QToolTip::showText(parEdit->mapToGlobal(QPoint(0, parEdit->height())), parAvis, parEdit, QRect(), 2500);
}

}  // namespace
// Runs when a field is left, before its validation, and also from the destructor of an edit. It
// may be empty, so callers test it first.
std::function<void()> OnSortirControl;

namespace {

// Text ids of the edit's own refusals.
constexpr int IdTextCaractersNoValids = 31041;
constexpr int IdTextNumeroMassaLlarg = 31042;
constexpr int IdTextSenseDecimals = 31044;
constexpr int IdTextDecimalsComplets = 31045;

// These kinds are right-aligned and have their integer part measured by numeroCap.
bool esTipusNumero(tZ72TipusDada t) { return t == tNumeric || t == tNumericPositiu || t == tMoneda; }

// Character k (1-based) of s, a blank past the end.
QChar car(const QString& s, int k)
{
    return (k >= 1 && k <= s.size()) ? s.at(k - 1) : QChar(u' ');
}

// Sets character k (1-based), filling with blanks up to it.
void posaCar(QString& s, int k, QChar c)
{
    if (s.size() < k)
        s = s.leftJustified(k, u' ');
    s[k - 1] = c;
}

// Characters from..to (1-based, inclusive), clipped to the text.
QString tros(const QString& s, int from, int to)
{
    // from must be at least 1. tros("12/03/26", 7, 8) is "26"; on "12/" the same call gives an
    // empty text, which the masks read as a blank year.
    if (from > s.size() || to < from)
        return QString();
    return s.mid(from - 1, to - from + 1);
}

// Characters from..to, filled with blanks when the text is shorter.
QString trosPle(const QString& s, int from, int to)
{
    // trosPle("1", 1, 2) is "1 ", so a separator added after it lands in its fixed place.
    return tros(s, from, to).leftJustified(to - from + 1, u' ');
}

bool blanc(const QString& s) { return s.trimmed().isEmpty(); }

QString treuBlancsFinals(const QString& s)
{
    // Leading blanks stay, unlike with trimmed(): in a mask they hold a position, and removing
    // them would shift the digits.
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    return s.left(n);
}

QDateTime dataTreball()
{
    // The user's date comes first; the clock serves when there is no GLOB or its date is not
    // valid.
    if (ExisteixGLOB()) {
        const QDateTime d = GLOB().DataUsuari();
        if (d.isValid())
            return d;
    }
    return QDateTime::currentDateTime();
}

QChar mapaMajuscules(QChar k)
{
    const QString m = MajusculesSenseAccents(QString(k));
    // When the mapping yields nothing, the character is kept instead of being lost.
    return m.isEmpty() ? k : m.at(0).toUpper();
}

QChar mapaMinuscules(QChar k)
{
    // Only Ñ, Ç and A to Z are lowered; other capitals, such as É, stay as typed.
    if (k == u'Ñ')
        return u'ñ';
    if (k == u'Ç')
        return u'ç';
    if (k >= u'A' && k <= u'Z')
        return k.toLower();
    return k;
}

// Sign and integer digits of a plain number text (no thousands separators counted).
int llargadaEntera(const QString& text)
{
    // The sign counts as a place. With a decimal comma, "-1.234,56" gives 5: the minus and four
    // digits.
    const QChar sep = DonaSeparadorDecimal();
    const QChar mil = DonaSeparadorMilers();
    int n = 0;
    for (QChar c : text) {
        if (c == sep)
            break;
        if (c != mil && c != u' ')
            ++n;
    }
    return n;
}

}  // namespace

tZ72Edit::tZ72Edit(QWidget* parent) : QLineEdit(parent)
{
    if (ExisteixGLOB() && !GLOB().EdicioFontName.isEmpty()) {
        const QString substituta = FamiliaSubstituta(GLOB().EdicioFontName);
        QFont f(substituta.isEmpty() ? GLOB().EdicioFontName : substituta);
        f.setPointSize(GLOB().EdicioFontSize);
        setFont(f);
    }
    aplicaColors();
    // Fires for changes made by the program as well as by typing, so setText also tells the form
    // that the control was modified.
    connect(this, &QLineEdit::textChanged, this, [this] {
        postaAlFormulari(WM_ControlModificat);
        update();
    });
    // Any caret move clears the mark, which is why keyReleaseEvent sets it after moving the caret.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] { fCaretAlFinal = false; });
}

tZ72Edit::~tZ72Edit()
{
    // This also happens for the temporary edit in TexteInicialSenseFormat, so the handler must
    // cope with being called for a field that was never shown.
    if (OnSortirControl)
        OnSortirControl();
}

// ---- Kind, length, button ----------------------------------------------------------------

void tZ72Edit::SetTipus(tZ72TipusDada valor)
{
    fTipus = valor;
    if (valor == tHora)
        DataDefecte = QDateTime();
    // A date sets its own length, 10 with four-digit years and 8 otherwise. Length 5 is left
    // alone: it marks a field with day and month and no year.
    if (valor == tData && fMaxLength != 5) {
        const int llargada = DataAmbAny4Digits ? 10 : 8;
        if (fMaxLength != llargada) {
            SetMaxLength(llargada);
            RecalculaWidthSegonsMaxLen();
        }
    }
    aplicaAlineacio();
}

void tZ72Edit::SetSimulaMemo(bool valor)
{
    if (valor == fSimulaMemo)
        return;
    fSimulaMemo = valor;
    aplicaAlineacio();
    if (fSimulaMemo) {
        // Lifts the fixed height of the formula question, so that the field can grow like a memo.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    } else if (esPreguntaFormula()) {
        setFixedHeight(21);
    }
}

void tZ72Edit::RecalculaWidthSegonsMaxLen()
{
    if (fMaxLength <= 0)
        return;
    // Eight pixels a character plus seven: a length of 10 gives 87, to which a button adds the
    // width of a scroll bar.
    int ample = fMaxLength * 8 + 7;
    if (fTipusBoto != TbCapBoto)
        ample += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    resize(ample, height());
}

// The report preview's formula question, a descendant known only by its class name.
bool tZ72Edit::esPreguntaFormula() const
{
    return inherits("tPreguntaFormula");
}

void tZ72Edit::SetMaxLength(int valor)
{
    // Zero or a negative length means no limit, for which Qt's own default of 32767 is restored.
    fMaxLength = std::max(valor, 0);
    QLineEdit::setMaxLength(fMaxLength > 0 ? fMaxLength : 32767);
}

void tZ72Edit::SetTipusBoto(tZ72TipusBotoDinsEdit valor)
{
    fTipusBoto = valor;
    if (valor == TbCapBoto) {
        delete fBoto;
        // The pointer must be null once the button is deleted, as colocaBoto, changeEvent and the
        // painting test it.
        fBoto = nullptr;
        setTextMargins(0, 0, 0, 0);
        RecalculaWidthSegonsMaxLen();
        return;
    }
    // The button is created once and kept when the kind changes; only its icon is set again below.
    if (!fBoto) {
        fBoto = new QToolButton(this);
        fBoto->setAutoRaise(true);
        // Without this a click on the button would take the focus from the edit and start the
        // validation done on leaving.
        fBoto->setFocusPolicy(Qt::NoFocus);
        fBoto->setCursor(Qt::PointingHandCursor);
        connect(fBoto, &QToolButton::clicked, this, [this] { PulsaBotoDinsEdit(0); });
    }
    const bool verifica = valor == TbVerificar || valor == TbVerificarNif || valor == TbVerificarIBAN;
    fBoto->setIcon(style()->standardIcon(verifica ? QStyle::SP_DialogApplyButton : QStyle::SP_ArrowDown));
    fBoto->setEnabled(isEnabled());
    RecalculaWidthSegonsMaxLen();
    colocaBoto();
}

void tZ72Edit::colocaBoto()
{
    if (!fBoto)
        return;
    // The button lies inside the right border, and the text margin of the same width keeps the
    // text from running under it.
    const int w = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    fBoto->setGeometry(width() - w - 1, 1, w, height() - 2);
    setTextMargins(0, 0, w, 0);
}

void tZ72Edit::aplicaAlineacio()
{
    const Qt::Alignment vertical = fSimulaMemo ? Qt::AlignTop : Qt::AlignVCenter;
    setAlignment(((esTipusNumero(fTipus) || ObligaAlineacioDreta) ? Qt::AlignRight : Qt::AlignLeft) | vertical);
}

void tZ72Edit::DonaColors(TColor& font, TColor& fons) const
{
    // A focused edit paints as an enabled one.
    const bool actiu = isEnabled() || hasFocus();
    // The colours are settled in three steps, each overriding the one before: fixed defaults, the
    // program's settings, and last the owner's OnObteColors.
    font = 0x000000;
    fons = actiu ? 0xFFFFFF : 0xE1FFFF;
    if (ExisteixGLOB()) {
        font = actiu ? GLOB().EdicioFontColor : GLOB().InactiuFontColor;
        fons = actiu ? GLOB().EdicioFonsColor : GLOB().InactiuFonsColor;
    }
    if (OnObteColors)
        OnObteColors(const_cast<tZ72Edit*>(this), font, fons);
}

// Takes the current colours into the palette; called before painting, so that the program's
// colours and the owner's override are those of the moment.
void tZ72Edit::aplicaColors()
{
    TColor font = 0;
    TColor fons = 0;
    DonaColors(font, fons);
    // An enabled or focused field needs both the active and the inactive group, or its colours
    // would change when its window loses activation.
    QPalette p = palette();
    const bool actiu = isEnabled() || hasFocus();
    const QList<QPalette::ColorGroup> grups = actiu ? QList<QPalette::ColorGroup>{QPalette::Active, QPalette::Inactive}
                                                    : QList<QPalette::ColorGroup>{QPalette::Disabled};
    for (QPalette::ColorGroup g : grups) {
        // The formula question keeps its own background.
        if (!(actiu && esPreguntaFormula()))
            p.setColor(g, QPalette::Base, QColorDeTColor(fons));
        p.setColor(g, QPalette::Text, QColorDeTColor(font));
    }
    // This runs inside paintEvent. Setting an equal palette each time would ask for another
    // repaint, and painting would never settle.
    if (p != palette())
        setPalette(p);
}

int tZ72Edit::decimalsEfectius() const
{
    // An explicit LongitudDecimals wins. A money field that leaves it at 0 takes the program's
    // currency decimals, or 2 when there is no GLOB.
    if (fTipus == tMoneda && LongitudDecimals == 0) {
        if (!ExisteixGLOB())
            return 2;
        if (GLOB().EuroDades || GLOB().DecimalsMoneda != 0)
            return GLOB().DecimalsMoneda;
    }
    return LongitudDecimals;
}

// True when the sign and integer digits of the number fit the field beside its decimals, so
// that the value can be shown and stored as it is and never as the display mask.
bool tZ72Edit::numeroCap(const QString& text) const
{
    if (!esTipusNumero(fTipus) || fMaxLength <= 0)
        return true;
    // One place goes to the separator. With length 9 and 2 decimals, 6 places remain: "123456,78"
    // fits, while "-123456,78" needs 7 and does not.
    const int d = decimalsEfectius();
    const int lloc = d > 0 ? fMaxLength - d - 1 : fMaxLength;
    return llargadaEntera(text) <= lloc;
}

// ---- Value ---------------------------------------------------------------------------------

QString tZ72Edit::TextSenseFormat() const
{
    // Gives the value in its stored form: with Formatat off it is the text itself, otherwise the
    // text without its display formatting, adjusted below for each kind.
    const QString t = text();
    if (!Formatat)
        return t;
    QString r;
    // An empty numeric field stays empty and is not turned into a zero.
    if (!(EsTipusDadaNumeric(fTipus) && t.isEmpty()))
        FormataTextSegonsTipus(fTipus, t, fMaxLength, r, false, false, decimalsEfectius());
    if (esTipusNumero(fTipus) && !t.isEmpty() && !numeroCap(t)) {
        // An over-long number would come back as the display mask; give the digits typed so
        // that validation refuses it instead of storing the mask.
        r = t;
        r.remove(DonaSeparadorMilers());
        r = r.trimmed();
    }
    // With an asterisk the text is a pattern: its point is dropped and it is not expanded.
    // Otherwise ExpandeixSubcompte completes the code.
    if (fTipus == tSubcompte) {
        if (r.contains(u'*'))
            r.remove(u'.');
        else
            r = ExpandeixSubcompte(r);
    } else if (fTipus == tData && t.size() > 6) {
        if (t.size() == 10)
            r = t;
        else {
            // A two-digit year above the pivot belongs to 19xx, the others to 20xx. If the pivot
            // were 50, "12/03/26" would give "12/03/2026" and "12/03/85" would give "12/03/1985".
            // A single digit is filled up to "06" first.
            const QString any = ("00" + t.mid(6, 2).trimmed()).right(2);
            const QString segle = TextAEnter(any) > DonaPivotAnys() ? QStringLiteral("19") : QStringLiteral("20");
            r = t.left(6) + segle + any;
        }
    } else if (fTipus == tHora) {
        r = NormalitzaHora(t, horaDefecte());
    }
    return r;
}

void tZ72Edit::SetTextSenseFormat(const QString& valor)
{
    // Empty stays empty here too, so a value survives the way into the field and back.
    if (EsTipusDadaNumeric(fTipus) && valor.isEmpty()) {
        setText(QString());
        return;
    }
    // Dates are fitted to the field: "12/03/2026" becomes "12/03" at length 5 and "12/03/26" with
    // two-digit years.
    if (fTipus == tData) {
        if (fMaxLength == 5)
            setText(valor.left(5));
        else if (valor.size() == 10 && !DataAmbAny4Digits)
            setText(valor.left(6) + valor.mid(8, 2));
        else
            setText(valor);
        return;
    }
    QString r;
    FormataTextSegonsTipus(fTipus, valor, fMaxLength, r, true, Formatat, decimalsEfectius());
    // Reading the formatted text back and comparing amounts shows whether formatting has lost
    // digits.
    if (esTipusNumero(fTipus) && TextAMoneda(r) != TextAMoneda(valor)) {
        // The grouped text does not fit: show it ungrouped, and an over-long number as typed,
        // never as the mask of nines.
        FormataTextSegonsTipus(fTipus, valor, fMaxLength, r, true, false, decimalsEfectius());
        if (TextAMoneda(r) != TextAMoneda(valor))
            r = valor;
    }
    setText(r);
}

QString tZ72Edit::TexteInicialSenseFormat() const
{
    // Puts the initial text through a temporary edit with the same settings, so both values are
    // converted by the same rules and can be compared.
    tZ72Edit copia;
    copia.Formatat = Formatat;
    copia.LongitudDecimals = LongitudDecimals;
    copia.DataDefecte = DataDefecte;
    // SetTipus looks at the length and may change that of a date, so the length is given before
    // the call and restored after it.
    copia.SetMaxLength(fMaxLength);
    copia.SetTipus(fTipus);
    copia.SetMaxLength(fMaxLength);
    copia.setText(TexteInicial);
    return copia.TextSenseFormat();
}

int tZ72Edit::TextAsInteger() const { return TextAEnter(TextSenseFormat()); }

Money tZ72Edit::TextAsCurrency() const { return TextAMoneda(TextSenseFormat()); }

QDateTime tZ72Edit::Date() const { return DataDeTextOAvui(TextSenseFormat()); }

void tZ72Edit::SetDate(const QDateTime& valor)
{
    // An invalid date empties the field.
    setText(valor.isValid() ? FormataDataCurta(valor.date()) : QString());
}

QString tZ72Edit::referenciaData() const
{
    // CompletaData takes this date as its reference when the typed one is incomplete. DataDefecte
    // goes before the working date.
    const QDateTime d = DataDefecte.isValid() ? DataDefecte : dataTreball();
    return FormataDataCurta(d.date());
}

QTime tZ72Edit::horaDefecte() const
{
    const QDateTime d = DataDefecte.isValid() ? DataDefecte : dataTreball();
    return d.time();
}

// The checks run in a fixed order: date completion, limits, length, OnValida, OnValidaSegonsCamp;
// a later check runs only if the earlier ones passed. For dates and numeric kinds t is replaced by
// the field's own value before the handlers see it, while other kinds use the caller's text.
bool tZ72Edit::Valida(QString& t, bool parMostrarMissatges, bool parAplicarMaxMin)
{
    // An approval already given skips everything, including the update of the refusal property.
    // focusInEvent clears it on a new entry.
    if (JaValidatOK)
        return true;
    // The outcome stays on the field: a record window checks a field refused when it was left
    // again before it saves.
    bool resultat = false;
    // The guard writes the property on every way out, so each return must assign resultat first.
    // If a handler throws, resultat is still false and the field is marked as refused.
    const auto marca = qScopeGuard([this, &resultat] { setProperty(PropietatValorRefusat, !resultat); });
    bool valid = true;
    if (fTipus == tData) {
        // A date of blanks is reduced to an empty text when blanks are allowed.
        if (blanc(text()) && Opcions.testFlag(toe_AcceptaDataEnBlanc)) {
            setText(QString());
        } else if (!blanc(text())) {
            if (DataAcceptaDia0Mes0Any0 && text().trimmed() == QLatin1String("00/00/00")) {
                setText(QStringLiteral("00/00/00"));
            } else {
                // The completed date is put in the field before it is checked, so the user sees
                // the text that was refused.
                setText(CompletaData(text(), referenciaData(), DataAmbAny4Digits));
                try {
                    DataDeText(text());
                } catch (const ConversionError&) {
                    SonaAvis(TipusAvis::Avis);
                    return resultat = false;
                }
            }
        }
    }
    {
        QString correccio;
        if (fTipus == tData) {
            const QDate d = DataDeTextOAvui(text()).date();
            // Only a date-typed limit counts; an unset one or one of another type means there is
            // no limit on that side.
            if (Minim.typeId() == QMetaType::QDate || Minim.typeId() == QMetaType::QDateTime) {
                if (d < Minim.toDate())
                    correccio = FormataDataCurta(Minim.toDate());
            }
            if (Maxim.typeId() == QMetaType::QDate || Maxim.typeId() == QMetaType::QDateTime) {
                if (d > Maxim.toDate())
                    correccio = FormataDataCurta(Maxim.toDate());
            }
        } else if (EsTipusDadaNumeric(fTipus)) {
            const Money v = TextAMoneda(TextSenseFormat());
            // A Money limit is used as it is. Other numbers pass through their text with a decimal
            // point, which is how QVariant writes them whatever the separators of the program.
            auto comAMoneda = [](const QVariant& b) {
                return b.canConvert<Money>() && b.typeId() == qMetaTypeId<Money>() ? b.value<Money>()
                                                                                     : TextAMonedaAmbPunt(b.toString());
            };
            auto esNumeric = [](const QVariant& b) {
                return !b.isNull() && (b.typeId() == qMetaTypeId<Money>() || b.typeId() == QMetaType::Int
                                       || b.typeId() == QMetaType::LongLong || b.typeId() == QMetaType::Double);
            };
            if (esNumeric(Minim) && v < comAMoneda(Minim))
                correccio = MonedaAText(comAMoneda(Minim));
            if (esNumeric(Maxim) && v > comAMoneda(Maxim))
                correccio = MonedaAText(comAMoneda(Maxim));
        }
        // With parAplicarMaxMin the value is moved to the limit and accepted: a maximum of 100
        // turns 150 into 100. Without it the value is refused. The maximum is tested last, so its
        // correction replaces that of the minimum.
        if (!correccio.isEmpty()) {
            if (parAplicarMaxMin)
                SetTextSenseFormat(correccio);
            else
                valid = false;
        }
        // Read again, because the date completion or a limit may have changed the field after the
        // caller took t.
        if (fTipus == tData)
            t = text();
        else if (EsTipusDadaNumeric(fTipus))
            t = TextSenseFormat();
    }
    // Catches an integer part that leaves no room for the decimals, also when the value was set by
    // the program and not typed.
    if (valid && esTipusNumero(fTipus) && !numeroCap(t)) {
        SonaAvis(TipusAvis::Avis);
        if (parMostrarMissatges)
            MostraInformacio(DonaTextIdioma(IdTextNumeroMassaLlarg), DonaNomPrograma());
        valid = false;
    }
    if (valid && OnValida)
        valid = OnValida(this, t, parMostrarMissatges);
    // Runs only for an edit tied to a table field, and its answer is final.
    if (valid && OnValidaSegonsCamp && !CampTaula.isEmpty()) {
        QString expressio;
        return resultat = OnValidaSegonsCamp(CampTaula, false, expressio, t, parMostrarMissatges);
    }
    return resultat = valid;
}

bool tZ72Edit::Valida(bool parMostrarMissatges)
{
    // The value is written back, formatted again, only when accepted; a refused text is left for
    // the user to correct.
    QString t = TextSenseFormat();
    const bool ok = Valida(t, parMostrarMissatges, true);
    if (ok)
        SetTextSenseFormat(t);
    return ok;
}

// ---- Lists -----------------------------------------------------------------------------

void tZ72Edit::PosaItemsAEditCombo(const QString& parItems)
{
    fComboItems.clear();
    QString resta = parItems;
    while (!resta.isEmpty()) {
        // "General|Reducido" gives two entries. A bar at the end adds no empty entry, but two bars
        // in a row do.
        const qsizetype p = resta.indexOf(u'|');
        if (p < 0) {
            fComboItems.append(resta);
            break;
        }
        fComboItems.append(resta.left(p));
        resta = resta.mid(p + 1, 1000);
    }
}

// Gives -1 when the value is not in the list.
int tZ72Edit::ComboItemIndex() const { return int(fComboItems.indexOf(TextSenseFormat())); }

void tZ72Edit::SetComboItemIndex(int index)
{
    // An index out of range, such as that -1, leaves the text as it is.
    if (index >= 0 && index < fComboItems.size())
        SetTextSenseFormat(fComboItems.at(index));
}

// ---- Messages ----------------------------------------------------------------------------

void tZ72Edit::postaAlFormulari(int numero)
{
    QWidget* form = window();
    // An edit without a parent is its own window and posts nothing. The event queue takes
    // ownership of the event and delivers it later, after the current change is finished.
    if (form && form != this)
        QCoreApplication::postEvent(form, new tZ72MissatgeEvent(numero, 0, 0));
}

void tZ72Edit::postaAlPrincipal(int numero, const QVariant& wParam)
{
    if (ExisteixGLOB())
        GLOB().PostaMissatgePrincipal(numero, wParam);
}

void tZ72Edit::PulsaBotoDinsEdit(int)
{
    // A search handler takes precedence over the button's built-in IBAN check.
    if (OnPulsaBusca) {
        OnPulsaBusca(this);
    } else if (fTipusBoto == TbVerificarIBAN) {
        setFocus();
        if (ExisteixGLOB())
            GLOB().EnviaMissatgePrincipal(WM_VerificaIBAN);
        return;
    }
    setFocus();
    // The calendar is requested only if the edit really got the focus, since it is told to work on
    // this field.
    if (fTipusBoto == TbDesplegaCalendari && hasFocus())
        postaAlPrincipal(WM_MostraCalendari, QVariant::fromValue<QObject*>(this));
}

// ---- Caret ------------------------------------------------------------------------------

void tZ72Edit::ArreglaCaret()
{
    if (!hasFocus()) {
        fAmpleCaret = 0;
        update();
        return;
    }
    const int p = cursorPosition();
    const QString t = text();
    // Dates and times are masks typed over in place, so they show the block in either mode. The
    // other kinds need overwrite mode, and the comparison relies on the order of the tZ72TipusDada
    // values.
    bool bloc = fTipus == tData || fTipus == tHora || (fTipus <= tSubcompte && ModeSobreescriure);
    // With a selection, or past the last character, there is no single character to replace and
    // the thin caret remains. A tCaracter field keeps the block after its text until the maximum
    // length.
    if (hasSelectedText())
        bloc = false;
    else if (fTipus != tCaracter && p >= t.size())
        bloc = false;
    else if (fTipus == tCaracter && fMaxLength > 0 && p >= fMaxLength)
        bloc = false;
    if (!bloc) {
        fAmpleCaret = 0;
        update();
        return;
    }
    // After the end of the text the width of an M stands in for the missing character. The width
    // is at least 2, and paintEvent draws a block only above that.
    const QChar c = p < t.size() ? t.at(p) : QChar(u'M');
    fAmpleCaret = std::max(fontMetrics().horizontalAdvance(c), 2);
    update();
}

// ---- Keyboard ---------------------------------------------------------------------------

// Keys handled before everything else; true when the key was consumed.
bool tZ72Edit::teclaAvancada(QKeyEvent* e)
{
    const int key = e->key();
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (ctrl && (key == Qt::Key_P || key == Qt::Key_O)) {
        postaAlPrincipal(WM_CorreccioOrtografica, key == Qt::Key_P ? -1 : -3);
        return true;
    }
    // A key event without a key code is swallowed here.
    if (key == 0)
        return true;
    const QString t = text();
    const int p = cursorPosition();
    const bool totSeleccionat = hasSelectedText() && selectedText().size() == t.size();
    // Up and Down step the hours or the minutes without carrying over: at "23:59", Up on the hours
    // gives "00:59" and on the minutes "23:00". A fully selected time steps its minutes. On the
    // colon the key does nothing.
    if (fTipus == tHora && t.size() == 5 && t.contains(u':') && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        int h = TextAEnter(t.mid(0, 2));
        int m = TextAEnter(t.mid(3, 2));
        const int inici = hasSelectedText() ? selectionStart() : p;
        const bool hores = inici < 2 && !totSeleccionat;
        if (!hores && inici == 2)
            return true;
        if (key == Qt::Key_Up) {
            if (hores) {
                // A part out of range is put right while the other one is stepped, so the result
                // is a valid time.
                if (m > 59)
                    m = 0;
                h = h < 23 ? h + 1 : 0;
            } else {
                if (h > 23)
                    h = 0;
                m = m < 59 ? m + 1 : 0;
            }
        } else {
            if (hores) {
                if (m > 59)
                    m = 59;
                h = (h > 0 && h <= 23) ? h - 1 : 23;
            } else {
                if (h > 23)
                    h = 23;
                m = (m > 0 && m <= 59) ? m - 1 : 59;
            }
        }
        setText(QString::number(h).rightJustified(2, u'0') + u':' + QString::number(m).rightJustified(2, u'0'));
        // Keeps the stepped pair selected, so that the next arrow key works on the same part.
        setSelection(hores ? 0 : 3, 2);
        return true;
    }
    if (key == Qt::Key_F3 && OnPulsaBusca && !(e->modifiers() & Qt::ShiftModifier)) {
        OnPulsaBusca(this);
        return true;
    }
    // Home pressed when already at the start brings back the text the field had on entry.
    if (key == Qt::Key_Home && p == 0 && !hasSelectedText() && !TexteInicial.isEmpty() && t != TexteInicial) {
        setText(TexteInicial);
        setCursorPosition(0);
        return true;
    }
    if (key == Qt::Key_End && fSimulaMemo && !valorIncomplet()) {
        // The last character counts as the end as well, since overwrite mode rests the caret
        // there. End elsewhere just moves the caret.
        const bool alFinal = p >= t.size() || (p == t.size() - 1 && !hasSelectedText()) || totSeleccionat;
        if (alFinal && ClicaBotoFiFormulari(this))
            return true;
    }
    // On a fully selected text, Insert and Home drop the selection and go to the start. This comes
    // before the toggle below, so Insert does not change the mode in that case.
    if ((key == Qt::Key_Insert || key == Qt::Key_Home) && totSeleccionat && !t.isEmpty()
        && e->modifiers() == Qt::NoModifier) {
        deselect();
        setCursorPosition(0);
        ArreglaCaret();
        return true;
    }
    if (key == Qt::Key_Insert && e->modifiers() == Qt::NoModifier) {
        ModeSobreescriure = !ModeSobreescriure;
        ArreglaCaret();
        return true;
    }
    return false;
}

// A date or time not typed in full (End must not finish the form on it).
bool tZ72Edit::valorIncomplet() const
{
    const QString t = text();
    // An empty date or time does not count as incomplete; a half-filled mask, with blanks inside
    // or a short length, does.
    if ((fTipus != tHora && fTipus != tData) || blanc(t))
        return false;
    if (t.contains(u' '))
        return true;
    if (fTipus == tHora)
        return t.size() != 5;
    return t.size() != 8 && !(t.size() == 10 && DataAmbAny4Digits);
}

// Enter and Backspace at the start: completes a date or time and moves to the next or previous
// field; true when the key was consumed.
bool tZ72Edit::navegaCamp(QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    bool ok = true;
    if (fTipus == tData) {
        // Without a default date, a blank field is left blank instead of being completed.
        if (Opcions.testFlag(toe_AcceptaDataEnBlanc))
            DataDefecte = QDateTime();
        const QString v = TextSenseFormat();
        if (!blanc(v) || DataDefecte.isValid()) {
            const QString c = CompletaData(v, referenciaData(), DataAmbAny4Digits);
            SetTextSenseFormat(c);
            try {
                DataDeText(c);
            } catch (const ConversionError&) {
                ok = false;
            }
        } else {
            SetTextSenseFormat(QString());
        }
    } else if (fTipus == tHora && !blanc(text())) {
        setText(NormalitzaHora(text(), DataDefecte.isValid() ? DataDefecte.time() : QTime()));
        try {
            HoraDeText(text());
        } catch (const ConversionError&) {
            ok = false;
        }
    }
    // A wrong date or time keeps the focus here, and the key counts as consumed.
    if (!ok) {
        SonaAvis(TipusAvis::Avis);
        return true;
    }
    // The owner moves the focus itself. Enter is consumed in any case; Backspace is consumed only
    // if the handler took it, and otherwise goes on to delete as usual.
    if ((enter && ManualINTRO) || (!enter && ManualRETRO)) {
        const bool fet = OnKeyDown && OnKeyDown(this, e);
        return enter || fet;
    }
    setCursorPosition(0);
    deselect();
    // Forwards the search wraps to the first field; backwards it never wraps to the last.
    QWidget* seguent = DonaSeguentControlTabOrder(this, enter);
    // On the first field, Backspace selects the text instead of moving.
    if (!enter && !seguent) {
        selectAll();
        return true;
    }
    if (!seguent || seguent == this)
        return true;
    // A radio group takes the focus itself, and gives it to its selected item.
    for (QWidget* w = seguent; w; w = w->parentWidget()) {
        if (auto* grup = qobject_cast<tZ72RadioGroup*>(w)) {
            grup->SetFocus();
            return true;
        }
    }
    seguent->setFocus(enter ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void tZ72Edit::keyPressEvent(QKeyEvent* e)
{
    // The order of these tests matters: the shortcuts come first, then navigation and the owner's
    // handler, and what is left is treated as typing.
    if (teclaAvancada(e)) {
        e->accept();
        return;
    }
    const int key = e->key();
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && (fTipusBoto == TbDropDown || fTipusBoto == TbDropDownNoEditable)) {
        PulsaBotoDinsEdit(0);
        return;
    }
    const bool totSeleccionat = hasSelectedText() && selectedText().size() == text().size();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Backspace goes to the previous field at the start of the text, and also when the whole text
    // is selected, as it is after entering by keyboard with AutoSelect. Delete is the key that
    // clears a selected text.
    const bool retroInici =
        key == Qt::Key_Backspace && ((cursorPosition() == 0 && !hasSelectedText()) || totSeleccionat);
    // The owner's OnKeyDown is asked here only for other keys; for Enter and Backspace navegaCamp
    // asks it, so it does not see them twice.
    if (enter || retroInici) {
        if (navegaCamp(e))
            return;
    } else if (OnKeyDown && OnKeyDown(this, e)) {
        return;
    }
    if (fTipus == tData && (key == Qt::Key_Plus || (key == Qt::Key_Down && e->modifiers() == Qt::NoModifier))) {
        postaAlPrincipal(WM_MostraCalendari, QVariant::fromValue<QObject*>(this));
        return;
    }
    // Qt's own Delete would close the gap and shift the digits across the separators of the mask.
    if ((fTipus == tData || fTipus == tHora) && key == Qt::Key_Delete) {
        suprimeixMascara();
        ArreglaCaret();
        return;
    }
    // Pasting goes through Enganxa, which applies the rules of the kind; QLineEdit would insert
    // the raw clipboard text.
    if (e->matches(QKeySequence::Paste)) {
        Enganxa();
        ArreglaCaret();
        return;
    }
    const QString txt = e->text();
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    // Control characters and Ctrl combinations stay with QLineEdit, while printable characters and
    // Backspace, passed on as character 8, go through the filter.
    if (!ctrl && !txt.isEmpty() && (txt.at(0).unicode() >= 32 || key == Qt::Key_Backspace)
        && txt.at(0).unicode() != 127) {
        teclaCaracter(e, key == Qt::Key_Backspace ? QChar(8) : txt.at(0));
    } else {
        QLineEdit::keyPressEvent(e);
    }
    ArreglaCaret();
}

void tZ72Edit::keyReleaseEvent(QKeyEvent* e)
{
    QLineEdit::keyReleaseEvent(e);
    // Once a full field is typed to its end, the caret rests on the last character: with length 5
    // it goes from 5 to 4. fCaretAlFinal records that the field was full, so teclaCaracter refuses
    // the next key and does not overwrite that character.
    if (ModeSobreescriure && fMaxLength > 0 && cursorPosition() >= fMaxLength && !hasSelectedText()) {
        setCursorPosition(fMaxLength - 1);
        fCaretAlFinal = true;
        ArreglaCaret();
    }
}

void tZ72Edit::sobreescriuCaracterActual(QChar k)
{
    // Removes the character under the caret, so that the insertion following in the caller
    // replaces it. With a selection nothing is removed here, since insert() replaces the
    // selection.
    if (isReadOnly() || !ModeSobreescriure || k.unicode() <= 13 || hasSelectedText())
        return;
    const int p = cursorPosition();
    if (p >= text().size())
        return;
    QString t = text();
    t.remove(p, 1);
    setText(t);
    // setText moves the caret to the end, so its place is restored.
    setCursorPosition(p);
}

// The character step of a key: filters and maps it by kind and inserts what remains.
void tZ72Edit::teclaCaracter(QKeyEvent* e, QChar k)
{
    // Keeps the character as pressed, before any mapping.
    UltimKeyPressRealPolsat = k;
    const QChar sep = DonaSeparadorDecimal();
    // Lets the point of the numeric keypad serve as the decimal comma.
    if (esTipusNumero(fTipus) && k == u'.' && sep == u',')
        k = u',';
    if (Majuscules)
        k = mapaMajuscules(k);
    if (Minuscules)
        k = mapaMinuscules(k);
    // The refusal of decimals lasts through a run of digits; another character ends it.
    if (!k.isDigit() && k != sep)
        fDecimalsRefusats = false;
    if (!CaractersValids.isEmpty() && k.unicode() >= 32 && k.unicode() <= 255 && !CaractersValids.contains(k)) {
        if (hasFocus())
            SonaAvis(TipusAvis::Avis);
        return;
    }
    // The program's database texts are ISO-8859-1: what they cannot hold is never typed in.
    if (k.unicode() > 255) {
        SonaAvis(TipusAvis::Avis);
        return;
    }
    // QLineEdit deletes for the plain kinds; the masks handle Backspace themselves to keep their
    // separators in place.
    if (k == QChar(8) && fTipus != tData && fTipus != tHora) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (isReadOnly())
        return;
    const QString t = text();
    const int p = hasSelectedText() ? selectionStart() : cursorPosition();
    // The text as it will be once the selection is replaced. The tests for a second separator, a
    // second sign and the length look at this, so replacing "1,5" by another decimal number works.
    QString senseSeleccio = t;
    if (hasSelectedText())
        senseSeleccio.remove(selectionStart(), selectedText().size());
    // A full field takes no more characters: typing on past its end neither overwrites the last
    // one (where overwrite mode rests the caret) nor is dropped without a sign.
    if (fMaxLength > 0 && !hasSelectedText() && t.size() >= fMaxLength && fTipus != tData && fTipus != tHora
        && !esTipusNumero(fTipus)
        && (p >= t.size() || fCaretAlFinal || !ModeSobreescriure)) {
        SonaAvis(TipusAvis::Avis);
        return;
    }
    switch (fTipus) {
    case tCaracter:
        sobreescriuCaracterActual(k);
        insert(QString(k));
        return;
    case tNumeric:
    case tNumericPositiu:
    case tMoneda: {
        if (k == u'+') {
            obreCalculadora();
            return;
        }
        // A money field without decimals of its own still takes two typed ones.
        const int d = fTipus == tMoneda && decimalsEfectius() == 0 ? 2 : decimalsEfectius();
        bool accepta = false;
        // The digits typed after a decimal separator the field refused were meant as decimals:
        // they are refused too, so "0,5" never becomes 5.
        const bool decimalsRefusats = fDecimalsRefusats && k.isDigit() && !hasSelectedText() && p >= t.size();
        fDecimalsRefusats = decimalsRefusats;
        const auto senseDecimals = [this] {
            fDecimalsRefusats = true;
            AvisaCaracterRefusat(this, TextIdiomaOReserva(IdTextSenseDecimals,
                                                          QStringLiteral("Este campo no admite decimales: los de las "
                                                                         "cantidades y los precios se fijan en la "
                                                                         "configuración de la empresa.")));
        };
        if (k == sep) {
            const bool admet = decimalsEfectius() > 0 || fTipus == tMoneda;
            // One separator at most, and none that a selection about to be replaced still holds is
            // counted.
            accepta = admet && !senseSeleccio.contains(sep);
            if (!admet) {
                senseDecimals();
                return;
            }
        } else if (decimalsRefusats) {
            senseDecimals();
            return;
        } else if (k == u'-')
            accepta = p == 0 && fTipus != tNumericPositiu && !senseSeleccio.startsWith(u'-');
        else if (k == DonaSeparadorMilers() && fTipus == tMoneda)
            accepta = true;
        else if (k.isDigit() && k.unicode() < 128) {
            accepta = true;
            const qsizetype q = t.indexOf(sep);  // 0-based
            // Counts the decimals when the caret is after the separator. In "12,34" with 2
            // decimals, overwrite mode accepts a digit at positions 3 and 4 and refuses it at 5;
            // insert mode refuses it anywhere after the comma, as both places are taken.
            if (q >= 0 && cursorPosition() > q) {
                if (ModeSobreescriure)
                    accepta = cursorPosition() < q + 1 + d;
                else
                    accepta = t.mid(q + 1).trimmed().size() < d;
                // A decimal past those the field keeps is refused where the user sees it.
                if (!accepta) {
                    AvisaCaracterRefusat(this, TextIdiomaOReserva(IdTextDecimalsComplets,
                                                                  QStringLiteral("Este campo admite %1 decimales."))
                                                   .arg(d));
                    return;
                }
            }
            if (accepta) {
                // The integer part must keep room for the decimals (never the display mask).
                QString nou = senseSeleccio;
                if (ModeSobreescriure && !hasSelectedText() && p < nou.size())
                    nou[p] = k;
                else
                    nou.insert(p, k);
                // Refused only if the digit makes the integer part longer, so the digits of a
                // number already too long can still be typed over.
                if (!numeroCap(nou) && llargadaEntera(nou) > llargadaEntera(senseSeleccio)) {
                    SonaAvis(TipusAvis::Avis);
                    accepta = false;
                }
            }
        }
        if (!accepta) {
            // A letter or sign a number cannot hold is refused where the user sees it, not only
            // with a sound ("1e30" must not quietly become 130).
            if (k.isPrint() && !k.isDigit() && k != sep && k != u'-')
                AvisaCaracterRefusat(this, QStringLiteral("«%1» no es una cifra: este campo sólo admite números.").arg(k));
            return;
        }
        // The old character goes first, then the new one takes its place; in insert mode the first
        // call does nothing.
        sobreescriuCaracterActual(k);
        insert(QString(k));
        return;
    }
    case tSubcompte: {
        bool accepta;
        // A subaccount holds digits and either one point or one asterisk, not both. The asterisk
        // needs its option, goes at the end of the text, and accepts nothing after it.
        const bool asterisc = Opcions.testFlag(toe_SBCAceptaAsterisc);
        if (asterisc && t.contains(u'*') && cursorPosition() >= t.size())
            accepta = false;
        else if (k == u'.')
            accepta = !t.contains(u'.') && !t.contains(u'*');
        else if (k == u'*')
            accepta = asterisc && !t.contains(u'*') && !t.contains(u'.') && cursorPosition() == t.trimmed().size();
        else
            accepta = k.isDigit() && k.unicode() < 128;
        if (!accepta)
            return;
        sobreescriuCaracterActual(k);
        insert(QString(k));
        return;
    }
    case tData:
        mascaraData(k);
        return;
    case tHora:
        mascaraHora(k);
        return;
    default:
        insert(QString(k));
        return;
    }
}

void tZ72Edit::obreCalculadora()
{
    const int d = decimalsEfectius();
    const Money v = TextAMoneda(TextSenseFormat());
    // Money keeps four decimals, so the result is rounded to four at most.
    const Money r = ArrodoneixMoneda(std::min(d, 4), TZ72Calculadora::MostraCalculadora(d, QString(), v));
    QString s;
    FormataTextSegonsTipus(tMoneda, MonedaAText(r), 0, s, true, false, d);
    if (d == 0)
        s = MonedaAText(r);
    s = s.trimmed();
    // A result that does not fit the field is refused: the field keeps its value.
    if ((fMaxLength > 0 && s.size() > fMaxLength) || !numeroCap(s) || (fTipus == tNumericPositiu && r < Money())) {
        SonaAvis(TipusAvis::Avis);
        MostraInformacio(DonaTextIdioma(IdTextNumeroMassaLlarg), DonaNomPrograma());
        return;
    }
    setText(s);
    setCursorPosition(int(s.size()));
}

// Blanks the selected positions of a date or time mask, keeping its separators.
void tZ72Edit::buidaSeleccioMascara()
{
    if (!hasSelectedText())
        return;
    const int inici = selectionStart() + 1;  // 1-based
    // Positions count from 1, so in a date the separators are 3 and 6 and in a time 3.
    const int fi = inici + int(selectedText().size()) - 1;
    QString t = text();
    for (int k = inici; k <= fi && k <= t.size(); ++k) {
        const bool separador = fTipus == tData ? (k == 3 || k == 6) : k == 3;
        if (!separador)
            t[k - 1] = u' ';
    }
    // Cuts the parts left blank from the end. With "12/03/26" wholly selected the mask becomes "
    // /  /  ", then "  /  ", then two blanks, and ends empty. With just the month selected it
    // becomes "12/  /26" and the caret goes to 3.
    if (fTipus == tData) {
        if (inici < 6 && blanc(tros(t, 7, 8)))
            t = t.left(5);
        if (inici < 3 && blanc(tros(t, 4, 99)))
            t = t.left(2);
        t = treuBlancsFinals(t);
        if (inici > 3 && t.size() >= 3)
            t[2] = u'/';
        if (inici > 5 && t.size() >= 6)
            t[5] = u'/';
    } else {
        if (inici < 3 && blanc(tros(t, 4, 5)))
            t = t.left(2);
        t = treuBlancsFinals(t);
        if (inici > 2 && t.size() >= 3)
            t[2] = u':';
    }
    setText(t);
    setCursorPosition(inici - 1);
}

void tZ72Edit::suprimeixMascara()
{
    if (hasSelectedText()) {
        buidaSeleccioMascara();
        return;
    }
    const int p = cursorPosition();
    QString t = text();
    // Delete on a separator does nothing, nor does it at the end of the text.
    const bool res = fTipus == tData ? (p == 2 || p == 5) : p == 2;
    // The second place of a pair is just blanked. On the first one the second digit moves down:
    // Delete at the start of "12/03/26" gives "2 /03/26", and the other pairs stay where they are.
    const bool blanca = fTipus == tData ? (p == 1 || p == 4 || p == 7) : (p == 1 || p == 4);
    if (res || p >= t.size())
        return;
    if (blanca) {
        posaCar(t, p + 1, u' ');
    } else {
        posaCar(t, p + 1, car(t, p + 2));
        if (p + 2 <= t.size())
            posaCar(t, p + 2, u' ');
    }
    setText(treuBlancsFinals(t));
    setCursorPosition(std::min(p, int(text().size())));
}

// Typing into the fixed "dd/mm/yy" mask: digits overtype, separators are placed on their own.
void tZ72Edit::mascaraData(QChar k)
{
    const ushort b = k.unicode() & 0xFF;
    // In a date this key opens the calendar, from keyPressEvent, and is no part of the mask.
    if (k == u'+')
        return;
    if (b == 3 || b == 22 || b == 24)
        return;
    // The selected places are blanked first, so the key then works on a mask whose separators are
    // still in position.
    if (k.unicode() != 0 && k.unicode() != 13 && hasSelectedText())
        buidaSeleccioMascara();
    const bool llarg = DataAmbAny4Digits || fMaxLength == 10;
    auto ambAny = [&](const QString& s, int desde) { return tros(s, desde, llarg ? desde + 3 : desde + 1); };
    QString t = text();
    int p = cursorPosition();
    int cursor = p;
    if (k.unicode() == 8) {
        if (p > 0) {
            // Right after a separator, Backspace steps over it and clears the digit before it:
            // "12/" with the caret at 3 becomes "1" with the caret at 1, as the separator goes
            // when nothing follows it.
            int q = (p == 3 || p == 6) ? p - 1 : p;
            posaCar(t, q, u' ');
            q = q - 1;
            if (q < 6 && blanc(tros(t, 7, 8)))
                t = t.left(5);
            if (q < 3 && blanc(tros(t, 4, 99)))
                t = t.left(2);
            t = treuBlancsFinals(t);
            if (q > 2)
                t = trosPle(t, 1, 2) + u'/' + tros(t, 4, 8);
            if (q > 4)
                t = trosPle(t, 1, 5) + u'/' + ambAny(t, 7);
            cursor = q;
        }
    } else if (k == u'-' || k == u'/' || k == u'\\') {
        // A separator typed right after the automatic one, with the month still empty, is
        // ignored: taking it as the month's end would turn "12/03/26" typed in full into nonsense.
        const bool mesBuit = p == 3 && blanc(tros(t, 4, 5));
        if (!mesBuit && p > 2 && p < 6 && t.size() < 6 && fMaxLength != 5) {
            t = trosPle(t, 1, 5) + u'/';
            cursor = 6;
        } else if (p <= 2 && t.size() < 3) {
            t = trosPle(t, 1, 2) + u'/';
            cursor = 3;
        }
    } else if (k == u' ' || (k.isDigit() && k.unicode() < 128)) {
        // A digit typed on a separator goes to the place after it. Completing a pair puts the
        // caret behind the next separator: 2 typed after "1" gives "12/" with the caret at 3.
        const int q = (p == 2 || p == 5) ? p + 1 : p;
        posaCar(t, q + 1, k);
        int objectiu = (q == 1 || q == 4) ? q + 2 : q + 1;
        if (objectiu > 2)
            t = trosPle(t, 1, 2) + u'/' + (llarg ? tros(t, 4, 10) : tros(t, 4, 8));
        // A field without a year stops at "dd/mm" and gets no second separator.
        if (fMaxLength == 5) {
            t = t.left(5);
            objectiu = std::min(objectiu, 5);
        } else if (objectiu > 4) {
            // The year is cut to two or four digits, so digits typed beyond it are dropped.
            t = trosPle(t, 1, 5) + u'/' + ambAny(t, 7);
        }
        cursor = objectiu;
    }
    // A day of one digit is moved to the right of its pair: "1" followed by a slash becomes "1 /"
    // and then " 1/".
    if (cursor > 2 && car(t, 2) == u' ')
        t = QStringLiteral(" ") + car(t, 1) + t.mid(2);
    // A month is filled with a zero once the caret has left it: " 1/3" followed by a slash becomes
    // " 1/3 /" and then " 1/03/". While the caret is still in the month nothing is filled in, or
    // its second digit could not be typed.
    if ((cursor <= 2 && t.size() > 3) || cursor > 5) {
        if (car(t, 5) == u' ')
            t = tros(t, 1, 3) + u'0' + car(t, 4) + t.mid(5);
        if (car(t, 4) == u' ')
            t = tros(t, 1, 3) + u'0' + t.mid(4);
    }
    setText(t);
    // The shortened text may be shorter than the caret position worked out above.
    setCursorPosition(std::min(cursor, int(t.size())));
}

// Typing into the fixed "hh:mm" mask.
void tZ72Edit::mascaraHora(QChar k)
{
    const ushort b = k.unicode() & 0xFF;
    if (k == u'+')
        return;
    if (b == 3 || b == 22 || b == 24)
        return;
    if (k.unicode() != 0 && k.unicode() != 13 && hasSelectedText())
        buidaSeleccioMascara();
    QString t = text();
    const int p = cursorPosition();
    int cursor = p;
    if (k.unicode() == 8) {
        if (p > 0) {
            // After the colon, Backspace skips it and clears the second digit of the hour.
            int q = p == 3 ? 2 : p;
            posaCar(t, q, u' ');
            q = std::max(q - 1, 0);
            if (q < 3 && blanc(tros(t, 4, 5)))
                t = t.left(2);
            t = treuBlancsFinals(t);
            if (q > 2)
                t = trosPle(t, 1, 2) + u':' + tros(t, 4, 5);
            cursor = q;
        }
    } else if (k == u':') {
        if (p < 3 && t.size() < 3) {
            t = trosPle(t, 1, 2) + u':';
            cursor = 3;
        }
    } else if (k == u' ' || (k.isDigit() && k.unicode() < 128)) {
        const int q = p == 2 ? 3 : p;
        // Digits typed after the fifth place are ignored.
        if (q < 5) {
            posaCar(t, q + 1, k);
            const int objectiu = q == 1 ? 3 : q + 1;
            if (objectiu > 2)
                t = trosPle(t, 1, 2) + u':' + tros(t, 4, 5);
            cursor = objectiu;
        }
    }
    // Unlike the day of a date, an hour of one digit gets a zero: "9" followed by a colon becomes
    // "9 :" and then "09:".
    if (cursor > 2 && car(t, 2) == u' ')
        t = QStringLiteral("0") + car(t, 1) + tros(t, 3, 5);
    // Minutes are completed when the caret goes back into the hour: "09:5" becomes "09:05".
    if (cursor <= 2 && t.size() >= 4) {
        if (car(t, 5) == u' ')
            t = tros(t, 1, 3) + u'0' + car(t, 4);
        if (car(t, 4) == u' ')
            t = tros(t, 1, 3) + u'0' + car(t, 5);
    }
    setText(t);
    setCursorPosition(std::min(cursor, int(t.size())));
}

// ---- Clipboard --------------------------------------------------------------------------

bool tZ72Edit::NetejaTextEnganxat(const QString& entrada, QString& resultat, QString* motiu) const
{
    // False means a refusal with its reason in motiu. True with an empty resultat means that
    // nothing usable was left, which Enganxa reports itself for numbers. The field is only read
    // here.
    QString text = entrada;
    if (Majuscules)
        text = MajusculesSenseAccents(text).toUpper();
    if (Minuscules)
        text = PassaAMinuscules(text);
    QString net;
    QString noValids;
    for (QChar c : text) {
        if (c.unicode() > 255) {
            // The database texts are ISO-8859-1: the euro sign and the like would be stored as "?".
            if (!noValids.contains(c))
                noValids += c;
            continue;
        }
        // Line breaks, tabs and characters outside CaractersValids are dropped silently; only
        // those beyond 255 refuse the whole paste.
        if (c.unicode() < 32)
            continue;
        if (!CaractersValids.isEmpty() && !CaractersValids.contains(c))
            continue;
        net += c;
    }
    if (!noValids.isEmpty()) {
        if (motiu)
            *motiu = DonaTextIdioma(IdTextCaractersNoValids) + QStringLiteral(" ") + noValids;
        return false;
    }
    resultat = net;
    if (EsTipusDadaNumeric(fTipus)) {
        const QChar sep = DonaSeparadorDecimal();
        QString n = net.trimmed();
        n.remove(DonaSeparadorMilers());
        // When the field already has a separator that the paste will not replace, the decimals of
        // the pasted number are cut off, since two separators would make no number.
        const bool jaTeSeparador = this->text().contains(sep)
                                   && !(hasSelectedText() && selectedText().size() == this->text().size());
        const qsizetype q = n.indexOf(sep);
        // In a field without decimals, "1.234,50" pasted with a decimal comma is taken as "1234".
        if (q >= 0 && (decimalsEfectius() == 0 || jaTeSeparador))
            n = n.left(q);
        bool esNumero = !n.isEmpty();
        int separadors = 0;
        for (qsizetype i = 0; i < n.size() && esNumero; ++i) {
            const QChar c = n.at(i);
            if (c == sep)
                esNumero = ++separadors == 1;
            else if (c == u'-')
                esNumero = i == 0 && fTipus != tNumericPositiu;
            else
                esNumero = c.isDigit() && c.unicode() < 128;
        }
        resultat = esNumero ? MonedaAText(TextAMoneda(n)) : QString();
        if (esTipusNumero(fTipus) && !resultat.isEmpty()) {
            // Builds the text as it would be after the paste, selection replaced, so that the
            // length is judged on the whole number and not on the pasted piece.
            QString despres = this->text();
            const int p = hasSelectedText() ? selectionStart() : cursorPosition();
            if (hasSelectedText())
                despres.remove(p, selectedText().size());
            despres.insert(p, resultat);
            if (!numeroCap(despres) || (fMaxLength > 0 && despres.size() > fMaxLength)) {
                if (motiu)
                    *motiu = DonaTextIdioma(IdTextNumeroMassaLlarg);
                return false;
            }
        }
    } else if (fTipus == tData) {
        const QString c = CompletaData(net, referenciaData(), DataAmbAny4Digits);
        try {
            const QDate d = DataDeText(c);
            resultat = DataAmbAny4Digits ? d.toString(QStringLiteral("dd/MM/yyyy")) : FormataDataCurta(d);
        } catch (const ConversionError&) {
            // A text that is no date gives an empty result and not a refusal, so pasting it
            // empties the field.
            resultat.clear();
        }
    } else if (fTipus == tHora) {
        const QTime defecte = DataDefecte.isValid() ? DataDefecte.time() : QTime::currentTime();
        resultat = NormalitzaHora(net, defecte);
    }
    return true;
}

void tZ72Edit::Enganxa()
{
    if (isReadOnly())
        return;
    const QClipboard* clip = QApplication::clipboard();
    if (!clip)
        return;
    QString net;
    QString motiu;
    if (!NetejaTextEnganxat(clip->text(), net, &motiu)) {
        SonaAvis(TipusAvis::Avis);
        MostraInformacio(motiu, DonaNomPrograma());
        return;
    }
    if (EsTipusDadaNumeric(fTipus) && net.isEmpty() && !clip->text().trimmed().isEmpty()) {
        // Pasted text that is not a number is refused in the open, as a typed letter is.
        const QString avis =
            QStringLiteral("«%1» no es un número: este campo sólo admite números.").arg(clip->text().trimmed().left(40));
        setProperty(PropietatDarrerAvisCaracter, avis);
        SonaAvis(TipusAvis::Avis);
        MostraInformacio(avis, DonaNomPrograma());
        return;
    }
    if (fTipus == tData || fTipus == tHora) {
        // A pasted date or time replaces the mask as a whole.
        setText(net);
        setCursorPosition(int(net.size()));
        return;
    }
    // insert() replaces the selection and respects the maximum length.
    insert(net);
}

void tZ72Edit::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = createStandardContextMenu();
    // The action is found by the object name Qt gives it. Its own connection is cut, or the raw
    // text would be pasted besides the checked one.
    if (QAction* pega = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        disconnect(pega, &QAction::triggered, nullptr, nullptr);
        connect(pega, &QAction::triggered, this, &tZ72Edit::Enganxa);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

// ---- Focus and painting -------------------------------------------------------------------

void tZ72Edit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // Coming back from a menu or another window is no new entry into the field.
    const bool tornada = fDins && (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason);
    if (!tornada) {
        // A true entry starts afresh: an earlier approval no longer counts, and TexteInicial takes
        // the text that Home can restore.
        fDins = true;
        JaValidatOK = false;
        TexteInicial = text();
        // After a mouse click the text is not selected, so the caret stays where the user clicked.
        if (AutoSelect && e->reason() != Qt::MouseFocusReason)
            selectAll();
        postaAlFormulari(WM_ControlEnfocat);
    }
    if (ReplaceModeAlEnfocar && e->reason() != Qt::PopupFocusReason)
        ModeSobreescriure = true;
    ArreglaCaret();
}

void tZ72Edit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    fDecimalsRefusats = false;
    fAmpleCaret = 0;
        update();
    // A menu or another window taking the focus is no field change.
    if (fSortint || e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason)
        return;
    fDins = false;
    QWidget* principal = ExisteixGLOB() ? qobject_cast<QWidget*>(GLOB().FinestraPrincipal()) : nullptr;
    // A field disabled together with the main window is not validated.
    if (principal && !principal->isEnabled() && !isEnabled())
        return;
    QString v = TextSenseFormat();
    // TextSenseFormat has already turned the blank time into the default one, so a permitted blank
    // must be cleared again here.
    if (fTipus == tHora && blanc(text()) && Opcions.testFlag(toe_AcceptaHoraEnBlanc))
        v.clear();
    bool tornaAlCamp = false;
    if (fTipus == tData) {
        if (blanc(v) && Opcions.testFlag(toe_AcceptaDataEnBlanc)) {
            v.clear();
        } else if (DataAcceptaDia0Mes0Any0 && v == QLatin1String("00/00/2000")) {
            // TextSenseFormat gives the zero date a century, so "00/00/00" arrives as "00/00/2000"
            // and is put back before validation.
            v = QStringLiteral("00/00/00");
        } else {
            v = CompletaData(text(), referenciaData(), DataAmbAny4Digits);
            try {
                DataDeText(v);
            } catch (const ConversionError&) {
                SonaAvis(TipusAvis::Avis);
                tornaAlCamp = true;
            }
        }
    }
    if (!tornaAlCamp) {
        if (OnSortirControl)
            OnSortirControl();
        // While this is set, a focus loss during the validation returns early and does not
        // validate a second time.
        fSortint = true;
        bool ok = false;
        {
            // A validation that raises (a lost connection) leaves the field as it was.
            const auto fi = qScopeGuard([this] { fSortint = false; });
            ok = Valida(v, true, true);
        }
        if (ok) {
            // The accepted value goes in as it is and is then formatted for display.
            setText(v);
            if (Formatat)
                SetTextSenseFormat(text());
            return;
        }
        tornaAlCamp = true;
    }
    if (tornaAlCamp && isEnabled()) {
        // The focus is still changing hands, so the return waits until the event loop runs again.
        // With this as context the call is dropped if the edit is deleted meanwhile, and the state
        // is tested again because it may have changed.
        QTimer::singleShot(0, this, [this] {
            if (isEnabled() && isVisible()) {
                if (window() && !window()->isActiveWindow())
                    window()->activateWindow();
                setFocus(Qt::OtherFocusReason);
            }
        });
    }
}

void tZ72Edit::mouseReleaseEvent(QMouseEvent* e)
{
    QLineEdit::mouseReleaseEvent(e);
    // Unlike keyReleaseEvent this does not set fCaretAlFinal: after a click at the end of a full
    // text field, the next key replaces the last character.
    if (ModeSobreescriure && fMaxLength > 0 && cursorPosition() >= fMaxLength && !hasSelectedText())
        setCursorPosition(fMaxLength - 1);
    ArreglaCaret();
}

void tZ72Edit::paintEvent(QPaintEvent* e)
{
    // Must come before either way of painting, since both use the current colours.
    aplicaColors();
    // A search criterion is shown only while the field lacks the focus; during editing the normal
    // painting applies.
    if (!hasFocus() && !blanc(vBusca)) {
        QPainter pintor(this);
        PintaAmbCriteriBusca(pintor);
        return;
    }
    QLineEdit::paintEvent(e);
    QPainter pintor(this);
    if (hasFocus() && fAmpleCaret > 2) {
        // Overwrite mode: a block over the character that the next key replaces.
        const QRect c = cursorRect();
        const QRect bloc(c.center().x() - 1, c.top(), fAmpleCaret, c.height());
        // Combining white by exclusive or inverts the pixels, so the character under the block
        // stays readable.
        pintor.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        pintor.fillRect(bloc, Qt::white);
        pintor.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (hasFocus() && hasFrame()) {
        pintor.setPen(QColorDeTColor(isActiveWindow() ? DonaColorSeleccio() : TColor(15650491)));
        // Two nested rectangles make a focus frame two pixels thick.
        pintor.drawRect(rect().adjusted(0, 0, -1, -1));
        pintor.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void tZ72Edit::PecesCriteriBusca(QString& prefix, QString& coincidencia, QString& resta) const
{
    prefix.clear();
    coincidencia.clear();
    const QString s = displayText();
    // Without a match the whole text stays in resta and is painted in the normal colour.
    resta = s;
    if (blanc(vBusca))
        return;
    QString c = vBusca;
    // The criterion is brought to the form in which the field shows its values, here a two-digit
    // year, or the two could not be compared.
    if (fTipus == tData && c.size() == 10)
        c = c.left(6) + c.mid(8, 2);
    if (!(EsTipusDadaNumeric(fTipus) && c.isEmpty())) {
        QString f;
        FormataTextSegonsTipus(fTipus, c, fMaxLength, f, true, true, decimalsEfectius());
        c = esTipusNumero(fTipus) ? f.trimmed() : f;
    }
    // Case and accents are ignored.
    const QString sn = MajusculesSenseAccents(s).toUpper();
    auto normal = [](const QString& x) { return MajusculesSenseAccents(x).toUpper(); };
    // An asterisk at the front searches anywhere in the text: "*PLAZA" on "BAR LA PLAZA" gives the
    // prefix "BAR LA " and the match "PLAZA".
    if (c.contains(u'*')) {
        const qsizetype k = sn.indexOf(normal(c.mid(1)));
        if (k > 0)
            prefix = s.left(k);
        const QString b = vBusca.mid(1);
        const qsizetype m = b.isEmpty() ? -1 : sn.indexOf(normal(b));
        if (m >= 0)
            coincidencia = s.mid(m, vBusca.size() - 1);
    } else if (c.contains(u'?')) {
        coincidencia = s.left(c.size());
    } else if (sn.left(c.size()).contains(normal(c))) {
        // A plain criterion matches at the start only: "BAR" marks the first three letters of "Bar
        // Central".
        coincidencia = s.left(c.size());
    }
    resta = s.mid(prefix.size() + coincidencia.size());
}

// Paints an edit that shows a search criterion: the matching part of its text in red.
void tZ72Edit::PintaAmbCriteriBusca(QPainter& pintor)
{
    QStyleOptionFrame opcio;
    initStyleOption(&opcio);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opcio, &pintor, this);
    TColor colorFont = 0;
    TColor fons = 0;
    DonaColors(colorFont, fons);
    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &opcio, this);
    if (fBoto)
        area.setRight(fBoto->x() - 1);
    pintor.fillRect(area, QColorDeTColor(fons));
    area = area.marginsRemoved(textMargins());
    QString p, m, r;
    PecesCriteriBusca(p, m, r);
    QColor normal = QColorDeTColor(colorFont);
    // This painting replaces that of QLineEdit, so the red of negative numbers is chosen here.
    if (esTipusNumero(fTipus) && isEnabled() && displayText().startsWith(u'-'))
        normal = Qt::red;
    const QFontMetrics fm(font());
    // The width of the whole text gives the starting point of a right-aligned field.
    const int ample = fm.horizontalAdvance(p + m + r);
    // The three pieces are drawn one after the other, the whole right-aligned when the field is.
    int x = (esTipusNumero(fTipus) || ObligaAlineacioDreta) ? area.right() - ample - 1 : area.left() + 1;
    const Qt::Alignment vertical = fSimulaMemo ? Qt::AlignTop : Qt::AlignVCenter;
    pintor.setFont(font());
    for (const auto& [peca, color] : {std::pair{p, normal}, std::pair{m, QColor(Qt::red)}, std::pair{r, normal}}) {
        if (peca.isEmpty())
            continue;
        pintor.setPen(color);
        const int w = fm.horizontalAdvance(peca);
        pintor.drawText(QRect(x, area.top(), w + 1, area.height()), Qt::AlignLeft | vertical, peca);
        x += w;
    }
}

void tZ72Edit::resizeEvent(QResizeEvent* e)
{
    // The formula question is always one standard line high, unless it stands in for a memo.
    if (esPreguntaFormula() && !fSimulaMemo && (minimumHeight() != 21 || maximumHeight() != 21))
        setFixedHeight(21);
    QLineEdit::resizeEvent(e);
    // The button does not follow the edit by itself and has to be placed again for each size.
    colocaBoto();
}

void tZ72Edit::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) {
        // Keeps the button usable exactly when the edit is.
        if (fBoto)
            fBoto->setEnabled(isEnabled());
        aplicaColors();
        update();
    }
}
