// The report function library: rounding, today's date and time, date parts and Spanish names, date
// texts and the text functions report designers expect.
#include "Llistats.Motor.Avaluador.h"

#include "Z72.Util.Dates.h"
#include "Z72.Util.Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace {

// Day 0 of the numeric dates used here: the whole part counts days from this one and the fraction
// is the time of day, so 1 January 1900 is 2. DiaANumero and NumeroADia both count from it, so
// changing it shifts every date number already stored or written into a formula.
const QDate DiaZero(1899, 12, 30);

double R(void* const* v, int i) { return *static_cast<const double*>(v[i]); }
qint32 I(void* const* v, int i) { return *static_cast<const qint32*>(v[i]); }
const QString& T(void* const* v, int i) { return *static_cast<const QString*>(v[i]); }

[[noreturn]] void Fail(const char* text) { throw EQexMathError(QString::fromLatin1(text)); }

// Rounds half away from zero on the shortest decimal text of the value (the digits a user sees), so
// 2.675 gives 2.68 although the stored real lies just below it.
double RoundDecimal(double value, int decimals) {
    // Zero and non-finite values have no digits to round, and "inf" or "nan" would break the
    // exponent search below.
    if (value == 0 || !std::isfinite(value)) return value;
    // Keeps the scaled value below 2^63, so the digits gathered in kept, plus the rounding carry,
    // fit in 64 bits.
    if (std::fabs(value * std::pow(10.0, double(decimals))) >= 9.223372036854775807e18)
        Fail("Invalid floating point operation");
    char buffer[64];
    // Without a precision, to_chars writes the shortest digits that read back as the same double:
    // 2.675 becomes "2.675e+00", hence digits "2675" and exponent 0. The sign is left out here and
    // restored at the end.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const char* e = std::find(static_cast<const char*>(buffer), static_cast<const char*>(written.ptr), 'e');
    std::string digits(1, buffer[0]);
    // Skips the decimal point at index 1. A single-digit mantissa such as "2e+00" has no point and
    // nothing to append.
    if (e - buffer > 2) digits.append(static_cast<const char*>(buffer) + 2, e);
    // The text is not terminated: read the exponent within its bounds ("e+03", "e-07").
    const char* exponentText = e + 1;
    // from_chars accepts a leading minus but rejects a plus.
    if (exponentText < written.ptr && *exponentText == '+') ++exponentText;
    int exponent = 0;
    std::from_chars(exponentText, written.ptr, exponent);
    // value = 0.d1d2d3... x 10^(exponent + 1): keep the digits down to the requested decimal.
    const long keep = long(exponent) + 1 + decimals;
    // The value already has no more decimals than requested: 2.5 to two decimals gives keep 3
    // against 2 digits.
    if (keep >= long(digits.size())) return value;
    // The first digit lies at least two places below the last kept one, so it can't round up:
    // 0.004 to one decimal gives keep -1. With keep 0 the first digit still decides, and 0.06 to
    // one decimal becomes 0.1.
    if (keep < 0) return 0.0;
    std::uint64_t kept = 0;
    for (long i = 0; i < keep; ++i) kept = kept * 10 + std::uint64_t(digits[size_t(i)] - '0');
    // Only the first dropped digit decides: 2.675 to two decimals keeps 267, sees the 5 and
    // becomes 268.
    if (digits[size_t(keep)] >= '5') ++kept;
    // Dividing by an exact power of ten gives the double nearest to 2.68; multiplying by 0.01,
    // which has no exact binary form, could miss it. Negative decimals round left of the point:
    // 1250 with -2 keeps 12, carries to 13 and returns 1300.
    const double magnitude = decimals >= 0 ? double(kept) / std::pow(10.0, double(decimals))
                                           : double(kept) * std::pow(10.0, double(-decimals));
    return value < 0 ? -magnitude : magnitude;
}

// Blanks and control characters at either end.
QString TrimControl(const QString& text, bool left, bool right) {
    // Strips code units U+0000 to U+0020 only, so a no-break space stays. If the left pass
    // consumes everything, the right pass stops at first and the result is empty.
    qsizetype first = 0, last = text.size();
    if (left)
        while (first < last && text.at(first).unicode() <= ' ') ++first;
    if (right)
        while (last > first && text.at(last - 1).unicode() <= ' ') --last;
    return text.mid(first, last - first);
}

// Sunday comes first because the index is DiaSetmana minus 1.
const char16_t* const DiesSetmana[] = {u"Domingo", u"Lunes", u"Martes", u"Miércoles", u"Jueves", u"Viernes", u"Sábado"};
const char16_t* const Mesos[] = {u"Enero", u"Febrero", u"Marzo",     u"Abril",   u"Mayo",      u"Junio",
                                 u"Julio", u"Agosto",  u"Setiembre", u"Octubre", u"Noviembre", u"Diciembre"};

// Qt numbers Monday 1 to Sunday 7; the remainder turns this into Sunday 1 to Saturday 7. Day 0, a
// Saturday, gives 6 % 7 + 1 = 7.
int DiaSetmana(double value) { return NumeroADia(value).dayOfWeek() % 7 + 1; }

// ---- Math ----
qint32 FnInt(void* const* v, int) {
    // Truncates toward zero before the range test, so -2.7 gives -2 and 2147483647.9 is still
    // accepted.
    const double t = std::trunc(R(v, 0));
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(t >= -2147483648.0 && t <= 2147483647.0)) Fail("Integer overflow");
    return qint32(t);
}
double FnRound(void* const* v, int) { return RoundDecimal(R(v, 0), I(v, 1)); }

// ---- Dates ----
double FnHoy(void* const*, int) { return DiaANumero(QDate::currentDate()); }
// Time of day as a fraction of its 86400000 milliseconds: 06:00 is 0.25.
double FnHora(void* const*, int) { return QTime(0, 0).msecsTo(QTime::currentTime()) / 86400000.0; }
qint32 FnYear(void* const* v, int) { return NumeroADia(R(v, 0)).year(); }
qint32 FnMonth(void* const* v, int) { return NumeroADia(R(v, 0)).month(); }
qint32 FnDay(void* const* v, int) { return NumeroADia(R(v, 0)).day(); }
qint32 FnDayOfWeek(void* const* v, int) { return DiaSetmana(R(v, 0)); }
void FnDiaSemana(void* const* v, int, QString& r) { r = QString::fromUtf16(DiesSetmana[DiaSetmana(R(v, 0)) - 1]); }
// NumeroADia returns a valid date for any number, so the month is 1 to 12 and the index stays
// inside the table.
void FnMes(void* const* v, int, QString& r) { r = QString::fromUtf16(Mesos[NumeroADia(R(v, 0)).month() - 1]); }
void FnDtoS(void* const* v, int, QString& r) { r = FormataDataAAAAMMDD(NumeroADia(R(v, 0))); }
// Reads year, month and day from fixed positions 0-3, 4-5 and 6-7 and ignores what follows. An
// impossible date such as 20230230 raises an error here, whereas FnCToD answers 0.
double FnStod(void* const* v, int) {
    const QString& t = T(v, 0);
    const QDate d(TextAEnter(t.mid(0, 4)), TextAEnter(t.mid(4, 2)), TextAEnter(t.mid(6, 2)));
    if (!d.isValid()) Fail("Invalid argument to date encode");
    return DiaANumero(d);
}
void FnDtoC(void* const* v, int, QString& r) {
    // Number 0 stands for the empty date and prints as nothing instead of 30/12/99.
    if (R(v, 0) == 0) {
        r.clear();
        return;
    }
    r = NumeroADia(R(v, 0)).toString(QStringLiteral("dd/MM/yy"));
}
// Unreadable text is the empty date, never today: a typo must not turn into a plausible date.
double FnCToD(void* const* v, int) {
    // The trimmed copy serves only to recognise blank text and an unfilled "/ /" mask; the
    // conversion receives the untrimmed argument.
    const QString trimmed = T(v, 0).trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("/ /")) return 0;
    try {
        return DiaANumero(DataDeText(T(v, 0)));
    } catch (const ConversionError&) {
        return 0;
    }
}

// ---- Text ----
bool FnEmpty(void* const* v, int) { return T(v, 0).isEmpty(); }
void FnStrTran(void* const* v, int, QString& r) { r = ReemplacaTot(T(v, 0), T(v, 1), T(v, 2), false); }
void FnTrim(void* const* v, int, QString& r) { r = TrimControl(T(v, 0), true, true); }
void FnLTrim(void* const* v, int, QString& r) { r = TrimControl(T(v, 0), true, false); }
void FnPad(void* const* v, int, QString& r) { r = OmpleDreta(T(v, 0), I(v, 1)); }
void FnPadL(void* const* v, int, QString& r) { r = OmpleEsquerra(T(v, 0), I(v, 1)); }
void FnStr(void* const* v, int, QString& r) {
    r = QString::number(I(v, 0));
    if (v[1] != nullptr) r = OmpleEsquerra(r, I(v, 1));
}
// Only the low 16 bits of the code count: 65 and 65601 both give "A".
void FnChr(void* const* v, int, QString& r) { r = QString(QChar(char16_t(quint16(I(v, 0))))); }
// Returns the first UTF-16 code unit, or 0 for empty text.
qint32 FnOrd(void* const* v, int) { return T(v, 0).isEmpty() ? 0 : T(v, 0).at(0).unicode(); }
double FnVal(void* const* v, int) { return TextAReal(T(v, 0)); }
qint32 FnLen(void* const* v, int) { return qint32(T(v, 0).size()); }
void FnLeft(void* const* v, int, QString& r) {
    // The count is registered as a real, so it is compared with the length before conversion;
    // casting a huge double to an integer would be undefined. Left('abc', 2.9) gives 'ab'.
    const double n = std::trunc(R(v, 1));
    r = n <= 0 ? QString() : T(v, 0).left(n >= double(T(v, 0).size()) ? T(v, 0).size() : qsizetype(n));
}
void FnRight(void* const* v, int, QString& r) { r = I(v, 1) <= 0 ? QString() : T(v, 0).right(I(v, 1)); }
void FnSubStr(void* const* v, int, QString& r) {
    const QString& t = T(v, 0);
    // Positions are 1-based, and a start below 1 counts as 1 without shortening the count:
    // SubStr('abcd', -1, 2) gives 'ab'.
    const qint64 start = std::max<qint64>(I(v, 1), 1);
    const qint32 count = I(v, 2);
    // A negative count must be caught here, because QString::mid would take it as "the rest of the
    // text".
    if (start > t.size() || count < 0) {
        r.clear();
        return;
    }
    r = t.mid(qsizetype(start - 1), count);
}
qint32 FnAt(void* const* v, int) {
    // indexOf finds empty text at index 0, which would report position 1. For other text, its -1
    // for "not found" plus 1 gives 0.
    if (T(v, 0).isEmpty()) return 0;
    return qint32(T(v, 1).indexOf(T(v, 0)) + 1);
}
qint32 FnRAt(void* const* v, int) {
    const QString& sought = T(v, 0);
    const QString& text = T(v, 1);
    // Last 1-based position where the sought text still fits: 'ab' in 'abab' starts at 4 - 2 + 1 =
    // 3. The loop walks down from there, so the first match is the rightmost.
    const qint64 from = qint64(text.size()) - sought.size() + 1;
    if (from < 1) return qint32(from);
    for (qint64 i = from; i >= 1; --i)
        if (QStringView(text).mid(qsizetype(i - 1), sought.size()) == sought) return qint32(i);
    return 0;
}
void FnUpper(void* const* v, int, QString& r) { r = MajusculesSenseAccents(T(v, 0)); }
void FnLower(void* const* v, int, QString& r) { r = PassaAMinuscules(T(v, 0)); }

// Derives ResultType and the callback member from F, so the two can't disagree. The casts in the
// registration table give F the exact type that is_same_v compares.
template <class F>
TFunctionRecord Record(const char* name, const char* category, std::vector<TQexDataType> inputs, F function) {
    TFunctionRecord r;
    tLLAvaluador::FunctionRecordPredefinit(r);
    r.Name = QString::fromLatin1(name);
    r.Prototype = QString::fromLatin1(category);
    r.InputDataTypes = std::move(inputs);
    if constexpr (std::is_same_v<F, TQexRealFunction>) {
        r.ResultType = rdtDouble;
        r.Function.R = function;
    } else if constexpr (std::is_same_v<F, TQexIntegerFunction>) {
        r.ResultType = rdtInteger;
        r.Function.I = function;
    } else if constexpr (std::is_same_v<F, TQexBooleanFunction>) {
        r.ResultType = rdtBoolean;
        r.Function.B = function;
    } else {
        r.ResultType = rdtString;
        r.Function.S = function;
    }
    return r;
}

}  // namespace

// An invalid date maps to 0, the same number as 30/12/1899, so the two can't be told apart
// afterwards.
double DiaANumero(const QDate& date) { return date.isValid() ? double(DiaZero.daysTo(date)) : 0.0; }

// Combines day number and day fraction: 2 January 1900 at 18:00 is 3.75.
double DiaHoraANumero(const QDateTime& dateTime) {
    if (!dateTime.isValid()) return 0.0;
    const double day = DiaANumero(dateTime.date());
    const double time = QTime(0, 0).msecsTo(dateTime.time()) / 86400000.0;
    // Before day 0 the fraction still counts forward from midnight (day -1.25 is 29/12/1899 06:00).
    return day < 0 ? day - time : day + time;
}

// Truncation, not floor, undoes the encoding of DiaHoraANumero: -1.25 must give day -1, while
// floor would give -2. Non-finite or huge numbers become day 0, which keeps the integer cast
// defined and the date valid.
QDate NumeroADia(double value) {
    if (!std::isfinite(value) || std::fabs(value) > 1e8) return DiaZero;
    return DiaZero.addDays(qint64(std::trunc(value)));
}

// The type list of each record fixes both the number of arguments and what each v[i] points to, so
// an entry and its function must change together. Trim and AllTrim share FnTrim and strip both
// ends.
void RegistraFuncionsInforme(TFunctionStringList& parFuncions) {
    constexpr TQexDataType Rl = rdtDouble, In = rdtInteger, Tx = rdtString;
    const TFunctionRecord records[] = {
        Record("Int", "Math", {Rl}, TQexIntegerFunction(FnInt)),
        Record("Round", "Math", {Rl, In}, TQexRealFunction(FnRound)),
        Record("Hoy", "Dates", {}, TQexRealFunction(FnHoy)),
        Record("Hora", "Dates", {}, TQexRealFunction(FnHora)),
        Record("Year", "Dates", {Rl}, TQexIntegerFunction(FnYear)),
        Record("Month", "Dates", {Rl}, TQexIntegerFunction(FnMonth)),
        Record("Day", "Dates", {Rl}, TQexIntegerFunction(FnDay)),
        Record("DayOfWeek", "Dates", {Rl}, TQexIntegerFunction(FnDayOfWeek)),
        Record("Dia_Semana", "Dates", {Rl}, TQexStringFunction(FnDiaSemana)),
        Record("Mes", "Dates", {Rl}, TQexStringFunction(FnMes)),
        Record("DtoS", "Dates", {Rl}, TQexStringFunction(FnDtoS)),
        Record("Stod", "Dates", {Tx}, TQexRealFunction(FnStod)),
        Record("DtoC", "Dates", {Rl}, TQexStringFunction(FnDtoC)),
        Record("CToD", "Dates", {Tx}, TQexRealFunction(FnCToD)),
        Record("Empty", "Text", {Tx}, TQexBooleanFunction(FnEmpty)),
        Record("StrTran", "Text", {Tx, Tx, Tx}, TQexStringFunction(FnStrTran)),
        Record("Trim", "Text", {Tx}, TQexStringFunction(FnTrim)),
        Record("LTrim", "Text", {Tx}, TQexStringFunction(FnLTrim)),
        Record("AllTrim", "Text", {Tx}, TQexStringFunction(FnTrim)),
        Record("Pad", "Text", {Tx, In}, TQexStringFunction(FnPad)),
        Record("PadL", "Text", {Tx, In}, TQexStringFunction(FnPadL)),
        Record("Str", "Text", {In, In}, TQexStringFunction(FnStr)),
        Record("Chr", "Text", {In}, TQexStringFunction(FnChr)),
        Record("ord", "Text", {Tx}, TQexIntegerFunction(FnOrd)),
        Record("Val", "Text", {Tx}, TQexRealFunction(FnVal)),
        Record("Len", "Text", {Tx}, TQexIntegerFunction(FnLen)),
        Record("Left", "Text", {Tx, Rl}, TQexStringFunction(FnLeft)),
        Record("Right", "Text", {Tx, In}, TQexStringFunction(FnRight)),
        Record("SubStr", "Text", {Tx, In, In}, TQexStringFunction(FnSubStr)),
        Record("At", "Text", {Tx, Tx}, TQexIntegerFunction(FnAt)),
        Record("RAt", "Text", {Tx, Tx}, TQexIntegerFunction(FnRAt)),
        Record("Upper", "Text", {Tx}, TQexStringFunction(FnUpper)),
        Record("Lower", "Text", {Tx}, TQexStringFunction(FnLower)),
    };
    // Iterates by copy, since the table is const and the record for Str is altered before it is
    // added.
    for (TFunctionRecord record : records) {
        if (record.Name == QLatin1String("Str")) record.OptionalArguments = 1;
        parFuncions.Add(record);
    }
}
