/*
 * Converts text to numbers, money and codes and back, on top of small string routines that cut,
 * pad, trim and search. Unreadable numeric input gives zero or a default Money instead of an
 * error, so a caller cannot tell it from a written "0". Money text goes through readDecimal, which
 * splits it into digits and a power of ten, then decimalToUnits, which scales it to
 * ten-thousandths in integer arithmetic; unitsToText is the way back, and no double takes part.
 * The two process-wide separators, with the default QLocale as fallback, steer both directions, so
 * text must be read under the setting it was written with, unless the AmbPunt pair is used.
 */
#include "Z72.Util.Text.h"

#include <QIODevice>
#include <QLocale>

#include <atomic>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Reads the integer of TextAEnter: blanks, an optional sign, blanks, a run of digits.
// Gives 0 when there are no digits or the value falls outside [minimum, maximum].
qint64 readInteger(const QString& text, qint64 minimum, qint64 maximum)
{
    // Only the first 999 characters are looked at. Whatever follows the digit run is ignored, so
    // "12abc" gives 12.
    const qsizetype end = std::min<qsizetype>(text.size(), 999);
    qsizetype i = 0;
    while (i < end && text.at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < end && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
        while (i < end && text.at(i) == u' ')
            ++i;
    }
    // Accumulate the magnitude unsigned so that the most negative value still fits.
    const quint64 limit = negative ? quint64(-(minimum + 1)) + 1 : quint64(maximum);
    quint64 value = 0;
    bool anyDigit = false;
    for (; i < end && isDigit(text.at(i)); ++i) {
        anyDigit = true;
        const quint64 digit = quint64(text.at(i).unicode() - u'0');
        // Tests for overflow before multiplying. With a limit of 2147483647, "2147483648" stops at
        // value 214748364 and digit 8, because (limit - 8) / 10 is 214748363. With a minus sign
        // the limit is one higher and the same digits pass.
        if (value > (limit - digit) / 10)
            return 0;
        value = value * 10 + digit;
    }
    if (!anyDigit)
        return 0;
    // The magnitude of the most negative value does not fit a signed integer, so one is taken off
    // before negating and again after.
    if (negative)
        return value == 0 ? 0 : -qint64(value - 1) - 1;
    return qint64(value);
}

} // namespace

// --- Texts ---------------------------------------------------------------------------------

QString DonaEsquerra(const QString& text, int n)
{
    // The guard matters for negative counts: QString::left would return the whole text for them,
    // not an empty one.
    return n <= 0 ? QString() : text.left(n);
}

QString DonaDreta(const QString& text, int n)
{
    return n <= 0 ? QString() : text.right(n);
}

QString OmpleEsquerra(const QString& text, int width, const QString& fill)
{
    // A text that is already too long loses its right end, even though the padding goes on the
    // left: "12345" at width 4 becomes "1234".
    if (text.size() >= width)
        return DonaEsquerra(text, width);
    const QString pad = fill.isEmpty() ? QStringLiteral(" ") : fill;
    QString result = text;
    while (result.size() < width)
        result.prepend(pad);
    return result;
}

QString OmpleDreta(const QString& text, int width, const QString& fill)
{
    if (text.size() >= width)
        return DonaEsquerra(text, width);
    const QString pad = fill.isEmpty() ? QStringLiteral(" ") : fill;
    QString result = text;
    while (result.size() < width)
        result.append(pad);
    return result;
}

// Strips every character up to code 32 at both ends, so tabs, line breaks and control characters
// go as well as blanks. A non-breaking space (0xA0) stays.
QString TreuEspais(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 32)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

// Fields count from 1, and a lower n is read as 1. In "a;b;c" with n = 2 the loop leaves start at
// 2, the next separator is at 3, and the result is "b". A field past the last one gives an empty
// text, just like a field that is present but empty.
QString DonaCampN(const QString& text, int n, const QString& separator)
{
    if (n < 1)
        n = 1;
    // Without a separator the whole text is the one and only field. Searching for an empty text
    // would match at every position.
    if (separator.isEmpty())
        return n == 1 ? text : QString();
    qsizetype start = 0;
    for (int field = 1; field < n; ++field) {
        const qsizetype next = text.indexOf(separator, start);
        if (next < 0)
            return QString();
        start = next + separator.size();
    }
    const qsizetype stop = text.indexOf(separator, start);
    return stop < 0 ? text.mid(start) : text.mid(start, stop - start);
}

// An empty text passes, so callers that need at least one digit must test for that themselves.
bool NomesDigits(const QString& text)
{
    for (QChar c : text)
        if (!isDigit(c))
            return false;
    return true;
}

int TextAEnter(const QString& text)
{
    // The cast loses nothing, because readInteger has already turned values outside 32 bits into
    // 0.
    return int(readInteger(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

qint64 TextAEnter64(const QString& text)
{
    return readInteger(text, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}

QString RepeteixText(const QString& text, int n)
{
    return n <= 0 ? QString() : text.repeated(n);
}

QString ReemplacaTot(const QString& text, const QString& sought, const QString& replacement,
                     bool ignoreCase)
{
    if (text.isEmpty() || sought.isEmpty() || sought == replacement)
        return text;
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString result;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(sought, 0, cs); at >= 0; at = text.indexOf(sought, from, cs)) {
        result += QStringView(text).mid(from, at - from);
        result += replacement;
        // The search resumes after the match in the original text, so inserted text is never
        // searched again. Replacing "a" with "aa" therefore ends, and gives two letters for each
        // one.
        from = at + sought.size();
    }
    result += QStringView(text).mid(from);
    return result;
}

int ComptaCaracter(const QString& text, QChar c)
{
    return int(text.count(c));
}

// Looks for a "key:" line, ignoring case, and the first match wins. The value is taken from the
// trimmed line, so blanks at its end are gone but those right after the colon remain: "Name: x"
// gives " x". When nothing matches, the value is cleared, not left as it was.
bool BuscaValorDeLinia(const QString& lines, const QString& key, QString& value)
{
    const QString wanted = key.toUpper() + u':';
    for (const QString& line : lines.split(QStringLiteral("\r\n"))) {
        const QString trimmed = TreuEspais(line);
        if (trimmed.toUpper().startsWith(wanted)) {
            value = trimmed.mid(wanted.size(), 1000);
            return true;
        }
    }
    value.clear();
    return false;
}

// Vowels in the table, and y, lose their accents, but ç and ñ are kept as the letters Ç and Ñ.
// Letters outside the table keep their accents and are only upper-cased by the final step.
QString MajusculesSenseAccents(const QString& text)
{
    static const struct {
        const char16_t* letters;
        char16_t plain;
    } table[] = {
        {u"áàäâÀÁÄÂ", u'A'}, {u"éèëêÈÉËÊ", u'E'}, {u"íìïîÍÌÏÎ", u'I'}, {u"óòöôÒÓÖÔ", u'O'},
        {u"úùüûÚÙÜÛ", u'U'}, {u"ýÿÝ", u'Y'},      {u"ç", u'Ç'},        {u"ñ", u'Ñ'},
    };
    QString result = text;
    for (QChar& c : result) {
        if (c.unicode() < 0xC0)
            continue;  // every accented letter of the table lies above
        for (const auto& row : table) {
            if (std::u16string_view(row.letters).find(c.unicode()) != std::u16string_view::npos) {
                c = QChar(row.plain);
                break;
            }
        }
    }
    return QLocale().toUpper(result);
}

QString PassaAMinuscules(const QString& text)
{
    return QLocale().toLower(text);
}

QString NetejaNomFullaCalcul(const QString& text)
{
    // The cut to 31 characters comes first, and replacements are one for one, so the name cannot
    // grow past it. The second trim is needed because a replaced character at either end leaves a
    // blank there. A name made up only of such characters ends up empty.
    QString name = TreuEspais(text.left(31));
    for (QChar& c : name)
        if (QStringView(u":/\\?*[]").contains(c))
            c = u' ';
    return TreuEspais(name);
}

bool ComencaAmbDigit(const QString& text)
{
    return !text.isEmpty() && isDigit(text.at(0));
}

bool EsSi(const QString& text)
{
    return text.toUpper() == u"S";
}

QString BooleaASN(bool flag)
{
    return flag ? QStringLiteral("S") : QStringLiteral("N");
}

QString FormataNumEmpresa(const QString& text)
{
    // A blank number stays empty instead of turning into "0000"; "7" becomes "0007".
    if (TreuEspais(text).isEmpty())
        return QString();
    return OmpleEsquerra(text, 4, QStringLiteral("0"));
}

QString FormataNumEmpresaEnter(int number)
{
    return FormataNumEmpresa(QString::number(number));
}

QString FormataExercici(const QString& text)
{
    return FormataNumEmpresa(text);
}

QString FormataExerciciEnter(int year)
{
    return FormataNumEmpresa(QString::number(year));
}

QString StreamAText(QIODevice* stream)
{
    if (!stream)
        return QString();
    // A random-access device is rewound and read from its start, whatever its current position. A
    // sequential one cannot seek, so only what is still to come is read. The stream is neither
    // closed nor deleted here.
    if (!stream->isSequential())
        stream->seek(0);
    // The 8-bit code page of the data.
    const QByteArray bytes = stream->readAll();
    return TextDeCp1252(bytes.constData(), bytes.size());
}

namespace {

// Bytes 0x80-0x9F of Windows-1252.
constexpr char16_t kCp1252[32] = {
    u'€', 0x81, u'‚', u'ƒ', u'„', u'…', u'†', u'‡', u'ˆ', u'‰', u'Š', u'‹', u'Œ', 0x8D, u'Ž', 0x8F,
    0x90, u'‘', u'’', u'“', u'”', u'•', u'–', u'—', u'˜', u'™', u'š', u'›', u'œ', 0x9D, u'ž', u'Ÿ',
};

}  // namespace

// The table entries that merely repeat their byte value, such as 0x81, let every byte survive a
// trip through this function and ByteCp1252.
QChar CaracterCp1252(uchar byte)
{
    return (byte >= 0x80 && byte < 0xA0) ? QChar(kCp1252[byte - 0x80]) : QChar(byte);
}

// Gives -1 for a character that has no byte in the code page; callers must test for it before
// narrowing the result to a byte.
int ByteCp1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kCp1252[i] == c)
            return 0x80 + i;
    return -1;
}

QString TextDeCp1252(const char* bytes, qsizetype n)
{
    // Latin-1 decoding yields exactly one UTF-16 unit per byte, so the 0x80-0x9F range can then be
    // corrected in place. The count n must be the real length, since the loop relies on it too.
    QString text = QString::fromLatin1(bytes, n);
    char16_t* p = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < n; ++i)
        if (p[i] >= 0x80 && p[i] < 0xA0)
            p[i] = kCp1252[p[i] - 0x80];
    return text;
}

// Being an ordinary function, it has both values evaluated before the call, unlike the ?:
// operator.
QVariant IIFVariant(bool condition, const QVariant& ifTrue, const QVariant& ifFalse)
{
    return condition ? ifTrue : ifFalse;
}

// Gives 1 for equal, 0 when a is greater and 2 when b is greater. The tolerance is absolute, so
// very small values that differ can still count as equal.
int ComparaReals(double a, double b)
{
    if (std::fabs(a - b) < 0.000000001)
        return 1;
    return a > b ? 0 : 2;
}

bool RetornaFals()
{
    return false;
}

// --- Codes ---------------------------------------------------------------------------------

void SeparaSigneLletraCodi(const QString& code, QString* sign, QString* letter, QString* rest)
{
    // Example: " -a12" gives sign "-", letter "A" and rest "12", while "12" gives sign "0", an
    // empty letter and rest "12". Any first character that is not a digit counts as the letter.
    // Each output pointer may be null.
    QString c = TreuEspais(code).toUpper();
    QString s = QStringLiteral("0");
    if (c.startsWith(u'-')) {
        s = QStringLiteral("-");
        c = c.mid(1, 100);
    }
    QString l;
    if (!c.isEmpty() && !isDigit(c.at(0))) {
        l = c.left(1);
        c = c.mid(1, 100);
    }
    if (sign)
        *sign = s;
    if (letter)
        *letter = l;
    if (rest)
        *rest = c;
}

QString NormalitzaCodiTipus(const QString& text)
{
    if (text.compare(u"V", Qt::CaseInsensitive) == 0)
        return QStringLiteral("A");
    if (TreuEspais(text).isEmpty())
        return QStringLiteral("Z");
    return text.toUpper();
}

int ValorCaracterSerie(QChar c, int mode)
{
    if (isDigit(c))
        return c.unicode() - u'0';
    if (c == u'N' || (c == u'I' && (mode == 1 || mode == 2)))
        return 0;
    return c.unicode() - 64;
}

// --- Local settings ------------------------------------------------------------------------

namespace {

// Zero means "not set": take the separator from the default QLocale.
std::atomic<char16_t> gDecimalSeparator{0};
std::atomic<char16_t> gThousandsSeparator{0};

QChar firstChar(const QString& text, QChar fallback)
{
    return text.isEmpty() ? fallback : text.at(0);
}

} // namespace

QChar DonaSeparadorDecimal()
{
    const char16_t set = gDecimalSeparator.load(std::memory_order_relaxed);
    return set ? QChar(set) : firstChar(QLocale().decimalPoint(), u'.');
}

QChar DonaSeparadorMilers()
{
    const char16_t set = gThousandsSeparator.load(std::memory_order_relaxed);
    return set ? QChar(set) : firstChar(QLocale().groupSeparator(), u',');
}

// A null QChar stores zero and so puts that separator back to the one of the default QLocale.
void SetLocalSeparators(QChar decimalSeparator, QChar thousandsSeparator)
{
    gDecimalSeparator.store(decimalSeparator.unicode(), std::memory_order_relaxed);
    gThousandsSeparator.store(thousandsSeparator.unicode(), std::memory_order_relaxed);
}

void ResetLocalSeparators()
{
    gDecimalSeparator.store(0, std::memory_order_relaxed);
    gThousandsSeparator.store(0, std::memory_order_relaxed);
}

// --- Numbers -------------------------------------------------------------------------------

namespace {

// A decimal number read from text: its significant digits and the power of ten they carry.
struct DecimalText {
    bool negative = false;
    QString digits;     // without leading zeros
    int exponent = 0;   // value = digits × 10^exponent
};

// Reads [sign] digits [separator digits] [e [sign] digits] with the given decimal separator.
// Any other character, or no digit at all, fails.
bool readDecimal(QStringView text, QChar decimalSeparator, DecimalText& out)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        out.negative = text[i] == u'-';
        ++i;
    }
    bool anyDigit = false;
    bool inFraction = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            anyDigit = true;
            // Leading zeros are dropped, yet those in the fraction still lower the exponent below;
            // otherwise "0.05" would read as 0.5.
            if (!(out.digits.isEmpty() && c == u'0'))
                out.digits += c;
            if (inFraction)
                --out.exponent;
        } else if (c == decimalSeparator && !inFraction) {
            inFraction = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            negativeExponent = text[i] == u'-';
            ++i;
        }
        if (i == n)
            return false;
        int e = 0;
        // The cap keeps a long run of exponent digits from overflowing the int, and still lies far
        // outside the range of money.
        for (; i < n && isDigit(text[i]); ++i)
            e = std::min(e * 10 + (text[i].unicode() - u'0'), 100000);
        out.exponent += negativeExponent ? -e : e;
    }
    return i == n;
}

// Money units of a decimal number: value × 10,000 rounded to the nearest unit, ties to even.
// False when the result does not fit 64 bits.
bool decimalToUnits(const DecimalText& d, qint64& units)
{
    if (d.digits.isEmpty()) {
        units = 0;
        return true;
    }
    // Digits before the unit position are kept, the rest decide the rounding.
    const qsizetype kept = d.digits.size() + d.exponent + 4;
    // The digits have no leading zeros, so 20 or more before the unit position always exceed 64
    // signed bits.
    if (kept > 19)
        return false;
    quint64 magnitude = 0;
    for (qsizetype i = 0; i < kept; ++i) {
        const quint64 digit = i < d.digits.size() ? quint64(d.digits[i].unicode() - u'0') : 0;
        if (magnitude > (std::numeric_limits<quint64>::max() - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    // Round on the first dropped digit; a tie (exactly 5 and nothing after) goes to even.
    if (kept >= 0 && kept < d.digits.size()) {
        const QChar roundDigit = d.digits[kept];
        bool restNonZero = false;
        for (qsizetype i = kept + 1; i < d.digits.size() && !restNonZero; ++i)
            restNonZero = d.digits[i] != u'0';
        // An odd magnitude moves a tie up to the even neighbour: "0.00015" gives 2 units, whereas
        // "0.00005" gives 0.
        if (roundDigit > u'5' || (roundDigit == u'5' && (restNonZero || (magnitude & 1))))
            ++magnitude;
    }
    const quint64 limit = d.negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                     : quint64(std::numeric_limits<qint64>::max());
    if (magnitude > limit)
        return false;
    if (magnitude == 0)
        units = 0;
    else
        units = d.negative ? -qint64(magnitude - 1) - 1 : qint64(magnitude);
    return true;
}

// Writes units / 10,000 with the shortest decimal text and the given separator.
QString unitsToText(qint64 units, QChar decimalSeparator)
{
    const bool negative = units < 0;
    const quint64 magnitude = negative ? quint64(-(units + 1)) + 1 : quint64(units);
    QString text = QString::number(magnitude / Money::Scale);
    quint64 fraction = magnitude % Money::Scale;
    if (fraction != 0) {
        // The padding restores zeros lost in the division: 50 units leave the fraction 50, which
        // becomes "0050" and then "005", so the text is "0.005".
        QString digits = QString::number(fraction).rightJustified(4, u'0');
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += decimalSeparator;
        text += digits;
    }
    if (negative)
        text.prepend(u'-');
    return text;
}

} // namespace

double TextAReal(const QString& text)
{
    const QString trimmed = TreuEspais(text);
    DecimalText d;
    // readDecimal serves only as a syntax check here, and its parsed value is not used. Thousands
    // separators are not removed first, so grouped text that TextAMoneda accepts gives 0.
    if (trimmed.isEmpty() || !readDecimal(trimmed, DonaSeparadorDecimal(), d))
        return 0;
    QString c = trimmed;
    c.replace(DonaSeparadorDecimal(), u'.');
    bool ok = false;
    const double value = c.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

QString FormataNumeroDigits(int integerDigits, int decimals, Money value)
{
    const Money rounded = ArrodoneixMoneda(decimals, value);
    const QChar separator = DonaSeparadorDecimal();
    const QString text = TreuEspais(MonedaAText(rounded));
    qsizetype cut = -1;
    for (qsizetype i = 0; i < text.size() && cut < 0; ++i)
        if (text.at(i) == u'.' || text.at(i) == u',')
            cut = i;
    const QString integerPart = cut < 0 ? text : text.left(cut);
    const QString fraction = cut < 0 ? QString() : text.mid(cut + 1);
    // The minus sign counts as one of the integer digits. With 3 integer digits and 2 decimals,
    // -123 does not fit and shows as "-99.99"; a positive overflow shows as "999.99". Numbers that
    // fit are not padded with zeros, so 12.5 stays "12.5".
    if (integerPart.size() > integerDigits) {
        QString mask = RepeteixText(QStringLiteral("9"), integerDigits) + separator
                       + RepeteixText(QStringLiteral("9"), decimals);
        if (value.units() < 0)
            mask[0] = u'-';
        return mask;
    }
    if (fraction.isEmpty())
        return integerPart;
    return integerPart + separator + fraction.left(std::max(decimals, 0));
}

// --- Money ---------------------------------------------------------------------------------

Money ArrodoneixMoneda(int decimals, Money amount)
{
    // The divisor is the number of units in one step of the last decimal kept. Any count other
    // than 0, 1, 2 or 4 rounds to three decimals.
    qint64 divisor = 10;
    switch (qint16(decimals)) {
    case 0: divisor = 10000; break;
    case 1: divisor = 1000; break;
    case 2: divisor = 100; break;
    case 4: return amount;
    default: break;
    }
    // Half away from zero, written as quotient and remainder so that no step can overflow.
    const qint64 r = amount.units();
    qint64 count = r / divisor;
    const qint64 remainder = r % divisor;
    // With 2 decimals, 123450 units give count 1234 and remainder 50, so the result is 123500, or
    // 12.35; the negative amount gives -12.35. Ties here differ from decimalToUnits, which sends
    // them to even.
    if (remainder >= divisor / 2)
        ++count;
    else if (remainder <= -(divisor / 2))
        --count;
    // Near the 64-bit limits the away-from-zero result does not fit: keep the truncated one.
    if (count > std::numeric_limits<qint64>::max() / divisor || count < std::numeric_limits<qint64>::min() / divisor)
        count = r / divisor;
    return Money::fromUnits(count * divisor);
}

Money ArrodoneixA2Decimals(Money amount)
{
    return ArrodoneixMoneda(2, amount);
}

Money TextAMoneda(const QString& text)
{
    QString trimmed = TreuEspais(text);
    if (trimmed.isEmpty())
        return Money();
    // Thousands separators are removed wherever they stand, without checking the grouping. With
    // "." for thousands and "," for decimals, "1.234,5" becomes "1234,5" and then 12345000 units.
    trimmed.remove(DonaSeparadorMilers());
    DecimalText d;
    qint64 units = 0;
    if (!readDecimal(trimmed, DonaSeparadorDecimal(), d) || !decimalToUnits(d, units))
        return Money();
    return Money::fromUnits(units);
}

Money TextAMonedaSenseMilers(const QString& text)
{
    return TextAMoneda(text);
}

QString MonedaAText(Money amount)
{
    return unitsToText(amount.units(), DonaSeparadorDecimal());
}

Money TextAMonedaAmbPunt(const QString& text)
{
    QString local = text;
    // The point must be swapped before TextAMoneda runs. Where "." is the thousands separator it
    // would be removed there, and "12.5" would be read as 125.
    local.replace(u'.', DonaSeparadorDecimal());
    return TextAMoneda(local);
}

QString MonedaATextAmbPunt(Money amount)
{
    // The fixed point makes this text independent of the local separators; TextAMonedaAmbPunt is
    // its reader.
    return unitsToText(amount.units(), u'.');
}
