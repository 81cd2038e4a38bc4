/*
 * Converts dates and times between Qt values and fixed-layout text, completes half-typed fields
 * and rewrites date literals in SQL. The strict readers report bad text by throwing
 * ConversionError, and the OAvui and OZero variants catch it and fall back to now or to midnight.
 * The readers and the SQL rewriting widen two-digit years with one process-wide pivot, so a change
 * to it affects them together. CompletaData rests on the normalisers: they bring a text to fixed
 * character positions, and only then can its day, month and year be replaced one by one.
 */
#include "Z72.Util.Dates.h"

#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <algorithm>
#include <atomic>

namespace {

// Atomic so that any thread may read it while another sets it. Relaxed order is enough because no
// other data is published along with it.
std::atomic<int> gPivotAnys{80};

// Day 0 of the date-time numbering, written where a format has no empty form.
QDate dateOrDayZero(const QDate& date)
{
    return date.isNull() ? QDate(1899, 12, 30) : date;
}

QString twoDigits(int n)
{
    // The quick path builds the text from two characters; other values go through arg, where 2 is
    // a minimum width, so 100 comes out as "100" and not cut.
    if (n >= 0 && n <= 99) {
        const QChar d[2] = {QChar(u'0' + n / 10), QChar(u'0' + n % 10)};
        return QString(d, 2);
    }
    return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}

QString fourDigits(int n)
{
    // For 1899 the divisions give 1, 8, 9 and 9. A year above 9999 takes the path below and comes
    // out longer than four characters.
    if (n >= 0 && n <= 9999) {
        const QChar d[4] = {QChar(u'0' + n / 1000), QChar(u'0' + n / 100 % 10), QChar(u'0' + n / 10 % 10), QChar(u'0' + n % 10)};
        return QString(d, 4);
    }
    return QStringLiteral("%1").arg(n, 4, 10, QChar(u'0'));
}

int widenYear(int twoDigitYear)
{
    // Expects 0 to 99. With the pivot at 80, 81 gives 1981 while 80 gives 2080, the comparison
    // being strict.
    return twoDigitYear + (twoDigitYear > DonaPivotAnys() ? 1900 : 2000);
}

[[noreturn]] void invalidDate(const QString& text)
{
    throw ConversionError(QStringLiteral("'%1' no es una fecha válida").arg(text));
}

[[noreturn]] void invalidTime(const QString& text)
{
    throw ConversionError(QStringLiteral("'%1' no es una hora válida").arg(text));
}

// Reads day/month/year in that order; a year of one or two digits is widened with the pivot.
QDate readDayMonthYear(const QString& text)
{
    const QStringList parts = text.split(u'/');
    if (parts.size() != 3)
        return QDate();
    int values[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const QString part = TreuEspais(parts.at(i));
        // Four characters at most also keep toInt well inside the range of int.
        if (part.isEmpty() || part.size() > 4 || !NomesDigits(part))
            return QDate();
        values[i] = part.toInt();
    }
    // The length typed decides, not the value: "19" is widened to 2019 with the pivot at 80, while
    // "0019" stays the year 19.
    int year = values[2];
    if (TreuEspais(parts.at(2)).size() <= 2)
        year = widenYear(year);
    if (year < 1)
        return QDate();
    // QDate does not throw for a day the month lacks, such as 31/02; it becomes an invalid date,
    // which the caller has to test.
    return QDate(year, values[1], values[0]);
}

QString padWithBlanks(const QString& text, int width)
{
    return text.size() < width ? text.leftJustified(width, u' ') : text;
}

// A part of one significant character (a blank beside it) becomes "0" and that character.
void padPartWithZero(QString& text, int position)
{
    // A part that is wholly blank stays blank, which is how CompletaData later knows it must be
    // filled. Two characters replace two, so the positions after them do not move.
    const QString part = TreuEspais(text.mid(position, 2));
    if (part.size() == 1)
        text = text.left(position) + u'0' + part + text.mid(position + 2);
}

// The steps the short and long layouts share: blanks for what is missing, two slashes.
void normaliseDayAndMonth(QString& text, const QString& emptyLayout, int width)
{
    // Each step relies on the length the one before it guarantees. "5" grows to "5 ", "5 /", "5 /
    // ", "5 /  /" and, for width 8, "5 /  /  "; the last steps then turn the day into "05". The
    // text ends at least width characters long, so callers may index position 5.
    if (text.isEmpty())
        text = emptyLayout;
    // A one-digit day followed by its slash moves one place right, so "1/" becomes " 1/" and the
    // slash lands at position 2.
    if (text.size() > 1 && text.at(1) == u'/')
        text.prepend(u' ');
    text = padWithBlanks(text, 2);
    if (text.size() < 3)
        text += u'/';
    text = padWithBlanks(text, 5);
    if (text.size() < 6)
        text += u'/';
    text = padWithBlanks(text, width);
    padPartWithZero(text, 0);
    padPartWithZero(text, 3);
}

QString shortToday()
{
    return FormataDataCurta(QDate::currentDate());
}

QString longDate(const QDate& date)
{
    const QDate d = dateOrDayZero(date);
    return twoDigits(d.day()) + u'/' + twoDigits(d.month()) + u'/' + fourDigits(d.year());
}

} // namespace

void SetPivotAnys(int pivot)
{
    gPivotAnys.store(pivot, std::memory_order_relaxed);
}

int DonaPivotAnys()
{
    return gPivotAnys.load(std::memory_order_relaxed);
}

// --- Writing -------------------------------------------------------------------------------

QString FormataDataAAAAMMDD(const QDate& date)
{
    const QDate d = dateOrDayZero(date);
    // One calendar conversion and one string (reports format a date per row this way).
    int any = 0, mes = 0, dia = 0;
    d.getDate(&any, &mes, &dia);
    // A year outside four digits does not fit the eight-character buffer below, so it is joined
    // from the helpers instead.
    if (any < 0 || any > 9999)
        return fourDigits(any) + twoDigits(mes) + twoDigits(dia);
    const QChar text[8] = {QChar(u'0' + any / 1000), QChar(u'0' + any / 100 % 10), QChar(u'0' + any / 10 % 10),
                           QChar(u'0' + any % 10),   QChar(u'0' + mes / 10),       QChar(u'0' + mes % 10),
                           QChar(u'0' + dia / 10),   QChar(u'0' + dia % 10)};
    return QString(text, 8);
}

QString FormataDataISO(const QDate& date)
{
    const QDate d = dateOrDayZero(date);
    return fourDigits(d.year()) + u'-' + twoDigits(d.month()) + u'-' + twoDigits(d.day());
}

QString FormataDataCurta(const QDate& date)
{
    // Unlike the two formats above, a null date is written as empty text and not as day 0.
    if (date.isNull())
        return QString();
    // The century is lost: 1924 and 2024 both end in "24", and reading the text back depends on
    // the pivot.
    return twoDigits(date.day()) + u'/' + twoDigits(date.month()) + u'/' + twoDigits(date.year() % 100);
}

QString FormataHoraHHMMSS(const QTime& time)
{
    // Keeps the field six characters wide even when there is no time to write.
    if (time.isNull())
        return QStringLiteral("000000");
    return twoDigits(time.hour()) + twoDigits(time.minute()) + twoDigits(time.second());
}

QString FormataHoraHHMM(const QTime& time)
{
    // Midnight is not null in QTime, so it is written "00:00"; only an absent time gives empty
    // text.
    if (time.isNull())
        return QString();
    return twoDigits(time.hour()) + u':' + twoDigits(time.minute());
}

QString FormataHoraHHMMSSAmbSeparador(const QTime& time)
{
    if (time.isNull())
        return QString();
    return twoDigits(time.hour()) + u':' + twoDigits(time.minute()) + u':' + twoDigits(time.second());
}

// --- Reading and parts ---------------------------------------------------------------------

QDate DataDeAAAAMMDD(const QString& text)
{
    // Fixed positions: "20240131" is read as 2024, 1 and 31, and anything after the eighth
    // character is ignored. Parts that are not numbers count as 0, which QDate refuses as a month
    // or a day.
    const int year = TextAEnter(text.mid(0, 4));
    const QDate date = year < 1 ? QDate() : QDate(year, TextAEnter(text.mid(4, 2)), TextAEnter(text.mid(6, 2)));
    if (!date.isValid())
        invalidDate(text);
    return date;
}

QTime HoraDeHHMMSS(const QString& text)
{
    const QTime time(TextAEnter(text.mid(0, 2)), TextAEnter(text.mid(2, 2)), TextAEnter(text.mid(4, 2)));
    if (!time.isValid())
        invalidTime(text);
    return time;
}

QDate DataDeText(const QString& text)
{
    QString t = text;
    // The day must be padded before the month is looked at, since that shifts the month's slash to
    // position 4. "1/2/19" becomes "01/2/19", then "01/02/19".
    if (t.size() > 1 && t.at(1) == u'/')
        t.prepend(u'0');
    if (t.size() > 4 && t.at(4) == u'/')
        t = t.left(3) + u'0' + t.mid(3, 20);
    // Eight characters are taken as dd/mm/yy and only the century is inserted: "01/02/19" becomes
    // "01/02/2019" with the pivot at 80. Other lengths go on unchanged, and readDayMonthYear
    // widens a short year itself.
    if (t.size() == 8)
        t.insert(6, widenYear(TextAEnter(t.mid(6, 2))) >= 2000 ? QStringLiteral("20") : QStringLiteral("19"));
    const QDate date = readDayMonthYear(t);
    // The message quotes the text as it was given, not the padded copy.
    if (!date.isValid())
        invalidDate(text);
    return date;
}

QDateTime DataDeTextOAvui(const QString& text)
{
    if (!text.isEmpty()) {
        try {
            return QDateTime(DataDeText(text), QTime(0, 0));
        } catch (const ConversionError&) {
        }
    }
    return QDateTime::currentDateTime();
}

QTime HoraDeText(const QString& text)
{
    QString t = text;
    // After this the hour is at positions 0 and 1 and the minutes at 3 and 4, so "9:30" is read as
    // "09:30". Anything after the minutes, such as seconds, is ignored.
    if (t.size() > 1 && t.at(1) == u':')
        t.prepend(u'0');
    bool hoursOk = false;
    bool minutesOk = false;
    const int hours = t.mid(0, 2).toInt(&hoursOk);
    const int minutes = t.mid(3, 2).toInt(&minutesOk);
    // toInt accepts a minus sign, hence the lower bounds. 24:00 is refused, as QTime has no such
    // hour.
    if (!hoursOk || !minutesOk || hours < 0 || hours >= 24 || minutes < 0 || minutes >= 60)
        invalidTime(text);
    return QTime(hours, minutes);
}

QTime HoraDeTextOZero(const QString& text)
{
    try {
        return HoraDeText(text);
    } catch (const ConversionError&) {
        return QTime(0, 0);
    }
}

// For a null date this and the two functions below answer 30, 12 and 1899, the parts of day 0, so
// a caller that cares must test for null first.
int DonaDia(const QDate& date)
{
    return dateOrDayZero(date).day();
}

int DonaMes(const QDate& date)
{
    return dateOrDayZero(date).month();
}

int DonaAny(const QDate& date)
{
    return dateOrDayZero(date).year();
}

int DiesDelMes(int month, int year)
{
    switch (month) {
    case 2:
        // By the Gregorian rule 2000 has 29 days in February and 1900 has 28.
        return (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    // A number outside 1 to 12 also ends here, as the month is not checked.
    default:
        return 31;
    }
}

// --- Normalising what was typed ------------------------------------------------------------

void NormalitzaDataCurta(QString& text)
{
    normaliseDayAndMonth(text, QStringLiteral("  /  /  "), 8);
    // The year is only padded where it sits in its fixed position, after the second slash;
    // "1/2/19" keeps its "19" rather than becoming a three-digit year.
    if (text.at(5) == u'/')
        padPartWithZero(text, 6);
    // Ten characters mean a four-digit year, whose first two digits are dropped: "01/02/2019"
    // becomes "01/02/19".
    if (text.size() == 10)
        text = text.left(6) + text.mid(8, 2);
}

void NormalitzaDataLlarga(QString& text)
{
    normaliseDayAndMonth(text, QStringLiteral("  /  /    "), 10);
    // The array is indexed by how many digits the year has: "5" becomes "2005", and "19" and "019"
    // both become "2019". A blank year is left blank. The pivot plays no part here; CompletaData
    // applies it earlier, through DataDeText.
    const QString year = TreuEspais(text.mid(6, 4));
    static const QString centuries[] = {QString(), QStringLiteral("200"), QStringLiteral("20"), QStringLiteral("2")};
    if (text.at(5) == u'/' && year.size() >= 1 && year.size() <= 3)
        text = text.left(6) + centuries[year.size()] + year + text.mid(10);
}

QString CompletaData(const QString& text, const QString& reference, bool longYear)
{
    // Both texts are brought to the same layout, then missing parts are copied across by position.
    // In the short form, "5" with the reference "12/03/24" becomes "05/  /  " and ends as
    // "05/03/24". The result is not checked to be a real date.
    QString t = text;
    QString r = reference;
    // With no reference, today fills the gaps.
    if (r.isEmpty())
        r = longYear ? longDate(QDate::currentDate()) : shortToday();
    if (longYear) {
        // A text with no digit stands for today; one that reads as a date is written whole; one
        // with digits that is no date yet (half typed, or a day the month has not) keeps them,
        // its blanks filled from the reference, so an impossible date stays to be refused.
        const bool ambDigits = std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
        bool llegida = true;
        try {
            // Called only to learn whether it throws; the date itself is read again below.
            DataDeText(t);
        } catch (const ConversionError&) {
            llegida = false;
        }
        if (llegida || !ambDigits)
            t = longDate(DataDeTextOAvui(t).date());
        // A reference that cannot be read turns into today here.
        r = longDate(DataDeTextOAvui(r).date());
        NormalitzaDataLlarga(t);
        NormalitzaDataLlarga(r);
    } else {
        NormalitzaDataCurta(t);
        NormalitzaDataCurta(r);
    }
    // A day of "00" counts as missing just like a blank one, and so does such a month below.
    if (TextAEnter(t.mid(0, 2)) == 0)
        t = r.left(2) + t.mid(2);
    if (TextAEnter(t.mid(3, 2)) == 0)
        t = t.left(3) + r.mid(3, 2) + t.mid(5);
    const int yearWidth = longYear ? 4 : 2;
    // The year is tested for blanks and not for zero, because "00" is a real short year that must
    // be kept.
    if (t.mid(6, yearWidth) == QString(yearWidth, u' '))
        t = t.left(6) + r.mid(6, yearWidth) + t.mid(6 + yearWidth);
    return t;
}

QString NormalitzaHora(const QString& text, const QTime& defaultTime)
{
    const QString t = TreuEspais(text);
    QString hours;
    QString minutes;
    const qsizetype colon = t.indexOf(u':');
    // At most two characters after the colon are minutes, so "9:5" gives "09:05" and "9:30:15"
    // gives "09:30".
    if (colon >= 0) {
        hours = TreuEspais(t.left(colon));
        minutes = TreuEspais(t.mid(colon + 1, 2));
    } else if (t.size() <= 2) {
        // One or two characters are an hour alone: "7" gives "07:00". Empty text also comes this
        // way, which is why the validity test checks for it separately.
        hours = t;
        minutes = QStringLiteral("0");
    } else {
        hours = TreuEspais(t.mid(0, 2));
        minutes = TreuEspais(t.mid(2, 2));
    }
    // Parts must be digits: TextAEnter alone would let "ab" pass as hour 0.
    const bool valid = !t.isEmpty() && NomesDigits(hours) && NomesDigits(minutes)
                       && TextAEnter(hours) <= 23 && TextAEnter(minutes) < 60;
    if (!valid) {
        // A null default means no default and yields empty text; a default of midnight is not null
        // and yields "00:00".
        if (defaultTime.isNull())
            return QString();
        hours = QString::number(defaultTime.hour());
        minutes = QString::number(defaultTime.minute());
    }
    return OmpleEsquerra(hours, 2, QStringLiteral("0")) + u':' + OmpleEsquerra(minutes, 2, QStringLiteral("0"));
}

// --- SQL -----------------------------------------------------------------------------------

QString ConverteixDatesSQL(const QString& sql)
{
    // 'dd/mm/yy': quote, digit, digit, slash, digit, digit, slash, digit, digit, quote.
    static constexpr char16_t shape[] = u"'00/00/00'";
    // Counts both quotes but not the terminator of shape.
    constexpr qsizetype length = 10;
    auto isShortDateLiteral = [&sql](qsizetype at) {
        if (at + length > sql.size())
            return false;
        for (qsizetype k = 0; k < length; ++k) {
            const QChar c = sql.at(at + k);
            // A 0 in the shape stands for any ASCII digit and the other characters must match
            // exactly. Only the form is tested, not whether the day exists.
            const bool ok = shape[k] == u'0' ? (c >= u'0' && c <= u'9') : c == QChar(shape[k]);
            if (!ok)
                return false;
        }
        // '01/02/03''x' is a longer text whose quote is doubled.
        return at + length == sql.size() || sql.at(at + length) != u'\'';
    };
    QString result;
    result.reserve(sql.size());
    // Literals are consumed whole in both branches below, so a quote found at i opens a literal
    // and never closes one.
    for (qsizetype i = 0; i < sql.size();) {
        // A literal that is not a short date is copied whole: a date shape inside a longer
        // text stays text.
        if (sql.at(i) == u'\'' && !isShortDateLiteral(i)) {
            qsizetype j = i + 1;
            while (j < sql.size()) {
                if (sql.at(j) == u'\'') {
                    // A doubled quote is one character of the text, so the scan steps over both
                    // and goes on. Otherwise j stops just past the closing quote, or at the end of
                    // the SQL if the literal is never closed.
                    if (j + 1 < sql.size() && sql.at(j + 1) == u'\'') {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            result += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        if (sql.at(i) == u'\'' && isShortDateLiteral(i)) {
            const QStringView literal = QStringView(sql).mid(i, length);
            const QStringView yy = literal.mid(7, 2);
            // Offsets count the opening quote: day at 1, month at 4, year at 7. '01/02/19' comes
            // out as '2019-02-01' with the pivot at 80.
            const int year = widenYear(yy.toInt());
            result += u'\'';
            result += year >= 2000 ? u"20" : u"19";
            result += yy;
            result += u'-';
            result += literal.mid(4, 2);
            result += u'-';
            result += literal.mid(1, 2);
            result += u'\'';
            i += length;
        } else {
            result += sql.at(i);
            ++i;
        }
    }
    return result;
}
