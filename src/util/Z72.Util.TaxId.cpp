/*
 * Checks Spanish tax identifiers and the VAT numbers of other European countries, works out the
 * right check characters and runs the dialogue that offers them to the user. ValidateVatNumber
 * takes off the country prefix, finds a rule through ruleOf and gets back a VatCheck; Spain goes
 * to CalculaLletraNIF instead. A rule reads the number by position and has to test length and
 * digits before it computes with them. ValidaNIFCamp and ValidaNIFPais put questions on top of
 * those checks: their return value says whether the field may be left, *valid whether its final
 * content passes.
 */
#include "Z72.Util.TaxId.h"

#include "Z72.Util.Hooks.h"
#include "Z72.Util.ReferenceData.h"
#include "Z72.Util.Text.h"

#include <QDate>
#include <QStringList>
#include <initializer_list>

namespace {

// Accepts the ASCII digits alone, unlike QChar::isDigit, because digitAt and mod97 get a
// character's value by subtracting '0'.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isUpperLetter(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

// Upper-cases the letters a to z only (a Ñ or an accented letter stays as it is and fails).
QString asciiUpper(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    }
    return result;
}

// --- Positions are 1-based, as the rules are written --------------------------------------------

// Whether every position from..to exists and holds a digit.
bool digitsAt(const QString& n, int from, int to)
{
    // Testing the length first lets a rule probe a place the text may not have: digitsAt(n, 9, 9)
    // on eight characters is false instead of a read past the end.
    if (to > n.size())
        return false;
    for (int i = from; i <= to; ++i) {
        if (!isDigit(n.at(i - 1)))
            return false;
    }
    return true;
}

// Unguarded: the position must already have passed digitsAt, often earlier in the same condition,
// so the order of those tests matters.
int digitAt(const QString& n, int pos)
{
    return n.at(pos - 1).unicode() - '0';
}

// Both ends are included: on "0123456749", positions 1 to 8 give 1234567. The longest span read
// here is nine digits, which still fits a 32-bit int.
int numberAt(const QString& n, int from, int to)
{
    return TextAEnter(n.mid(from - 1, to - from + 1));
}

// Reads without a length check, so it has to stand after a digitsAt that covers the same
// positions.
bool allZero(const QString& n, int from, int to)
{
    for (int i = from; i <= to; ++i) {
        if (n.at(i - 1) != QLatin1Char('0'))
            return false;
    }
    return true;
}

// The count of weights decides how many positions are read, and they must all be known digits.
// "123" with {8, 7, 6} gives 8 + 14 + 18 = 40.
int weightedSum(const QString& n, int from, std::initializer_list<int> weights)
{
    int sum = 0;
    int pos = from;
    for (int w : weights)
        sum += digitAt(n, pos++) * w;
    return sum;
}

QString digitText(int value)
{
    return QString::number(value);
}

// The padding matters because compareCheck compares as many characters as the computed text has: a
// check of 7 must be sought as "07".
QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

// The outcome of one country rule on a number without its prefix.
struct VatCheck {
    // When this is false and both letter and check are empty, the number is rejected with no
    // correction to offer.
    bool valid = false;
    QString letter;     // a missing fixed letter (AT "U", NL "B")
    QString check;      // the right check digits or letter
    QString corrected;  // the number in its corrected form when letter or check is set
};

// A bare verdict, for malformed numbers and for rules that do not name the right check.
VatCheck validIf(bool ok)
{
    VatCheck r;
    r.valid = ok;
    return r;
}

// The usual shape: |base| characters, then a check of the computed value's width at
// position base + 1, corrected as base followed by the check.
VatCheck compareCheck(const QString& n, int base, const QString& computed,
                      const QString& tail = QString())
{
    VatCheck r;
    // mid() past the end gives an empty text, so a number typed without its check counts as a
    // mismatch and gets the computed check as its correction. That is why many rules also accept
    // the length without the check.
    if (n.mid(base, computed.size()) == computed) {
        r.valid = true;
        return r;
    }
    r.check = computed;
    r.corrected = n.left(base) + computed + tail;
    return r;
}

// Days of the month by the two-digit year; months 51 to 62 stand for 1 to 12.
bool validDay(int day, int month, int year)
{
    // A month outside the known ranges falls through to 31 days, so callers have to test
    // validMonth as well.
    const int m = month > 50 ? month - 50 : month;
    int last = 31;
    if (m == 2)
        last = year % 4 == 0 ? 29 : 28;
    else if (m == 4 || m == 6 || m == 9 || m == 11)
        last = 30;
    return day >= 1 && day <= last;
}

// With plus50, months 51 to 62 pass too; validDay folds them back to 1 to 12 in the same way.
bool validMonth(int month, bool plus50)
{
    return (month >= 1 && month <= 12) || (plus50 && month >= 51 && month <= 62);
}

// The remainder of 23 picks the letter: 12345678 % 23 = 14, which is "Z". The number must not be
// negative.
QChar nifLetter(int number)
{
    static const QString kLetters = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKET");
    return kLetters.at(number % 23);
}

// --- Country rules ---------------------------------------------------------------------------

VatCheck ruleAT(const QString& n)
{
    if ((n.size() != 8 && n.size() != 9) || !digitsAt(n, 2, 8))
        return validIf(false);
    // Digits in even places are doubled and their own digits added. For U1234567 the sum is 1 + 4
    // + 3 + 8 + 5 + 3 + 7 = 31; 31 + 4 ends in 5, so the check is 10 - 5 = 5.
    int sum = 0;
    for (int place = 1; place <= 7; ++place) {
        const int d = digitAt(n, place + 1);
        sum += place % 2 == 1 ? d : SumaDigits(QString::number(2 * d));
    }
    const int c = (10 - (sum + 4) % 10) % 10;
    VatCheck r;
    // Letter and check are tested apart, so that the question can name the one that is missing or
    // wrong, or both.
    if (n.at(0) != QLatin1Char('U'))
        r.letter = QStringLiteral("U");
    if (n.mid(8, 1) != digitText(c))
        r.check = digitText(c);
    r.valid = r.letter.isEmpty() && r.check.isEmpty();
    if (!r.valid)
        r.corrected = QStringLiteral("U") + n.mid(1, 7) + digitText(c);
    return r;
}

// The ISO 7064 MOD 97-10 remainder of a text of digits and upper-case letters (A = 10 ... Z = 35).
int mod97(const QString& text)
{
    // Taking the remainder at each character keeps the value small however long the text is. A
    // letter stands for two digits, hence the factor 100. Any character that is not a digit is
    // taken as an upper-case letter, so callers must not pass others.
    int remainder = 0;
    for (QChar c : text) {
        if (isDigit(c))
            remainder = (remainder * 10 + (c.unicode() - '0')) % 97;
        else
            remainder = (remainder * 100 + (c.unicode() - 'A' + 10)) % 97;
    }
    return remainder;
}

// Enterprise numbers have ten digits and begin with 0 or 1.
VatCheck ruleBE(const QString& n)
{
    // The length and digit tests come first because digitAt and allZero read the positions without
    // checking them.
    if (n.size() < 8 || n.size() > 10 || !digitsAt(n, 1, 8) || digitAt(n, 1) > 1 || allZero(n, 1, 8))
        return validIf(false);
    // 01234567 leaves 48 on division by 97, so its check is 97 - 48 = 49. The result runs from 1
    // to 97 and is never 00.
    return compareCheck(n, 8, twoDigits(97 - numberAt(n, 1, 8) % 97));
}

// Nine digits for a company (its check digit offered as a correction); ten for a person's
// civil number (a birth date inside), a foreigner's number or another body's number.
VatCheck ruleBG(const QString& n)
{
    if (n.size() == 9) {
        if (!digitsAt(n, 1, 9))
            return validIf(false);
        // A remainder of 10 does not fit one digit, so a second set of weights is tried; if that
        // gives 10 too, the check is 0. For 12345678 the first sum is 204, remainder 6, check 6.
        int r = weightedSum(n, 1, {1, 2, 3, 4, 5, 6, 7, 8}) % 11;
        if (r == 10)
            r = weightedSum(n, 1, {3, 4, 5, 6, 7, 8, 9, 10}) % 11;
        return compareCheck(n, 8, digitText(r % 10));
    }
    if (n.size() != 10 || !digitsAt(n, 1, 10))
        return validIf(false);
    const int last = digitAt(n, 10);
    const int month = numberAt(n, 3, 4);
    // The century is coded in the month: 41 to 52 mean 2000 onwards, 21 to 32 the 1800s, 1 to 12
    // the 1900s. Month 45 is May of a year from 2000 on.
    const int birthMonth = month > 40 ? month - 40 : month > 20 ? month - 20 : month;
    const int birthYear = month > 40 ? 2000 : month > 20 ? 1800 : 1900;
    const bool person =
        validMonth(birthMonth, false) &&
        QDate::isValid(birthYear + numberAt(n, 1, 2), birthMonth, numberAt(n, 5, 6)) &&
        weightedSum(n, 1, {2, 4, 8, 5, 10, 9, 7, 3, 6}) % 11 % 10 == last;
    const bool foreigner = weightedSum(n, 1, {21, 19, 17, 13, 11, 9, 7, 3, 1}) % 10 == last;
    // A result of 10 equals no single digit, so such a number fails this test.
    const bool other = (11 - weightedSum(n, 1, {4, 3, 2, 7, 6, 5, 4, 3, 2}) % 11) % 11 == last;
    // The three kinds have different checks and the number does not say which it is, so one match
    // is enough and no single right digit can be offered.
    return validIf(person || foreigner || other);
}

VatCheck ruleCY(const QString& n)
{
    static const int kOdd[10] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21};
    if ((n.size() != 8 && n.size() != 9) || !digitsAt(n, 1, 8))
        return validIf(false);
    const int first = digitAt(n, 1);
    if (first != 0 && first != 1 && first != 3 && first != 4 && first != 5 && first != 9)
        return validIf(false);
    // Odd places go through the table, even places count as they are. 12345678 gives 0 + 7 + 13 +
    // 17 and 2 + 4 + 6 + 8, together 57; 57 % 26 = 5, the letter "F".
    int sum = 0;
    for (int place = 1; place <= 8; ++place)
        sum += place % 2 == 1 ? kOdd[digitAt(n, place)] : digitAt(n, place);
    return compareCheck(n, 8, QString(QChar(65 + sum % 26)));
}

VatCheck ruleCZ(const QString& n)
{
    if ((n.size() == 7 || n.size() == 8) && digitsAt(n, 1, 7) && digitAt(n, 1) <= 8) {
        // The subtraction yields 1 to 11, and the two values that need two digits are folded to 0
        // and 1. 1234567 sums to 112, remainder 2, so the check is 9.
        int c = 11 - weightedSum(n, 1, {8, 7, 6, 5, 4, 3, 2}) % 11;
        c = c == 10 ? 0 : c == 11 ? 1 : c;
        return compareCheck(n, 7, digitText(c));
    }
    if (n.size() == 9 && n.at(0) == QLatin1Char('6')) {
        if (!digitsAt(n, 1, 8))
            return validIf(false);
        // The leading 6 is left out of the sum. For 61234567 the other digits give 112, remainder
        // 2; 11 - 2 = 9, and 9 - 9 makes the check 0.
        const int sum = weightedSum(n, 2, {8, 7, 6, 5, 4, 3, 2});
        return compareCheck(n, 8, digitText(9 - (11 - sum % 11) % 10));
    }
    if (n.size() == 9) {
        if (!digitsAt(n, 1, 9))
            return validIf(false);
        const int year = numberAt(n, 1, 2);
        const int month = numberAt(n, 3, 4);
        return validIf((year < 54 || year > 79) && validMonth(month, true) &&
                       validDay(numberAt(n, 5, 6), month, year));
    }
    if (n.size() == 10) {
        if (!digitsAt(n, 1, 10))
            return validIf(false);
        const int year = numberAt(n, 1, 2);
        const int month = numberAt(n, 3, 4);
        // Since 100 leaves 1 on division by 11, the sum of the two-digit groups has the same
        // remainder as the whole ten-digit number. This tests divisibility without a 64-bit value.
        int groups = 0;
        for (int pos = 1; pos <= 9; pos += 2)
            groups += numberAt(n, pos, pos + 1);
        return validIf(year >= 54 && validMonth(month, true) &&
                       validDay(numberAt(n, 5, 6), month, year) && groups % 11 == 0);
    }
    return validIf(false);
}

VatCheck ruleDE(const QString& n)
{
    if ((n.size() != 8 && n.size() != 9) || !digitsAt(n, 1, 8) || allZero(n, 1, 8))
        return validIf(false);
    // The product lies between 1 and 10, so the difference does too, and 10 is written as 0.
    const int c = 11 - ProducteModul11_10(n, 8);
    return compareCheck(n, 8, digitText(c == 10 ? 0 : c));
}

VatCheck ruleDK(const QString& n)
{
    if (n.size() != 8 || !digitsAt(n, 1, 8) || digitAt(n, 1) == 0)
        return validIf(false);
    // The last weight, 1, falls on the check digit itself, so a right number sums to a multiple of
    // 11. The rule gives a verdict and offers no correction.
    return validIf(weightedSum(n, 1, {2, 7, 6, 5, 4, 3, 2, 1}) % 11 == 0);
}

VatCheck ruleEE(const QString& n)
{
    if ((n.size() != 8 && n.size() != 9) || !digitsAt(n, 1, 8))
        return validIf(false);
    const int c = (10 - weightedSum(n, 1, {3, 7, 1, 3, 7, 1, 3, 7}) % 10) % 10;
    return compareCheck(n, 8, digitText(c));
}

VatCheck ruleEL(const QString& n)
{
    if (n.size() != 9 || !digitsAt(n, 1, 8))
        return validIf(false);
    // The weights are powers of two. 12345678 sums to 1004, remainder 3, so the check is 3; a
    // remainder of 10 is written as 0.
    const int c = weightedSum(n, 1, {256, 128, 64, 32, 16, 8, 4, 2}) % 11;
    return compareCheck(n, 8, digitText(c == 10 ? 0 : c));
}

VatCheck ruleFI(const QString& n)
{
    if ((n.size() != 7 && n.size() != 8) || !digitsAt(n, 1, 7))
        return validIf(false);
    const int r = weightedSum(n, 1, {7, 9, 10, 5, 8, 4, 2}) % 11;
    // Remainder 1 would need a check of 10, which no digit can show, so such a number has no valid
    // form and no correction.
    if (r == 1)
        return validIf(false);
    return compareCheck(n, 7, digitText(r == 0 ? 0 : 11 - r));
}

// Value of a character of a French key with a letter: its place in the key alphabet of digits
// and letters without I and O; -1 when it may not stand there.
int frenchKeyValue(QChar c)
{
    static const QString kAlphabet = QStringLiteral("0123456789ABCDEFGHJKLMNPQRSTUVWXYZ");
    return int(kAlphabet.indexOf(c));
}

VatCheck ruleFR(const QString& n)
{
    if (n.size() != 11 || !digitsAt(n, 3, 11) || allZero(n, 3, 11))
        return validIf(false);
    // Held in 64 bits because the multiplication by 100 below can pass the 32-bit range.
    const qint64 number = numberAt(n, 3, 11);
    if (digitsAt(n, 1, 2)) {
        // This is the remainder of the nine digits with "12" written after them: 123456789 gives
        // 12345678912 % 97 = 32, so the full number is 32123456789.
        const int c = int((number * 100 + 12) % 97);
        VatCheck r;
        r.valid = n.left(2) == twoDigits(c);
        if (!r.valid) {
            r.check = twoDigits(c);
            r.corrected = twoDigits(c) + n.mid(2);
        }
        return r;
    }
    // Keys with a letter: no correction is offered.
    const int x = frenchKeyValue(n.at(0));
    const int y = frenchKeyValue(n.at(1));
    if (x < 0 || y < 0)
        return validIf(false);
    // Two digits were dealt with above, so when x is a digit y is a letter worth at least 10 and s
    // cannot fall below 0. The quotient s / 11 and the remainder s % 11 both enter the comparison
    // that follows.
    const int s = x < 10 ? 24 * x + y - 10 : 34 * x + y - 100;
    return validIf(s % 11 == int((number + s / 11 + 1) % 11));
}

// Whether the seven digits of a British number name a registration in the ranges given out.
bool britishRange(int value)
{
    return (value >= 1 && value <= 19999) || (value >= 1000000 && value <= 9999999);
}

VatCheck ruleGB(const QString& n)
{
    if (n.size() == 5) {
        // The five-character form is two letters and three digits: GD takes 000 to 499 and HA 500
        // to 999.
        if (!digitsAt(n, 3, 5))
            return validIf(false);
        const int number = numberAt(n, 3, 5);
        return validIf((n.startsWith(QLatin1String("GD")) && number < 500) ||
                       (n.startsWith(QLatin1String("HA")) && number >= 500));
    }
    // Nine digits, or twelve: the nine of the registration and three of a branch.
    if (n.size() != 9 && n.size() != 12)
        return validIf(false);
    if (!digitsAt(n, 1, int(n.size())) || !britishRange(numberAt(n, 1, 7)) || numberAt(n, 8, 9) > 96)
        return validIf(false);
    // Weights 10 and 1 add the last two digits as one two-digit number. The three digits of a
    // branch were tested as digits but take no part in the sum.
    const int r = weightedSum(n, 1, {8, 7, 6, 5, 4, 3, 2, 10, 1}) % 97;
    return validIf(r == 0 || (numberAt(n, 1, 3) > 99 && (r == 42 || r == 55)));
}

VatCheck ruleHR(const QString& n)
{
    if ((n.size() != 10 && n.size() != 11) || !digitsAt(n, 1, 10))
        return validIf(false);
    // The product is never 0, so 11 minus it lies between 1 and 10, and % 10 turns the 10 into 0.
    return compareCheck(n, 10, digitText((11 - ProducteModul11_10(n, 10)) % 10));
}

VatCheck ruleHU(const QString& n)
{
    if ((n.size() != 7 && n.size() != 8) || !digitsAt(n, 1, 7))
        return validIf(false);
    // 1234567 sums to 144, so the check is 6; the outer % 10 turns a 10 into 0.
    const int c = (10 - weightedSum(n, 1, {9, 7, 3, 1, 9, 7, 3}) % 10) % 10;
    return compareCheck(n, 7, digitText(c));
}

// Remainders 1 to 22 give "A" to "V" and 0 gives "W": a sum of 112 leaves 20, the letter "T".
QString irishLetter(int sum)
{
    const int r = sum % 23;
    return QString(r == 0 ? QLatin1Char('W') : QChar('A' + r - 1));
}

VatCheck ruleIE(const QString& n)
{
    if (n.size() == 9)
        return validIf(true);
    if (n.size() != 7 && n.size() != 8)
        return validIf(false);
    const QChar second = n.at(1);
    if (digitsAt(n, 1, 1) && digitAt(n, 1) >= 7 &&
        (isUpperLetter(second) || second == QLatin1Char('+'))) {
        // Older form: a digit, a letter or "+", five digits and the check letter.
        if (!digitsAt(n, 3, 7))
            return validIf(false);
        // The first digit is weighted as if it stood last and the second character is not counted.
        // 7A12345 gives 65 + 14 = 79, remainder 10, so the letter is "J".
        return compareCheck(n, 7, irishLetter(weightedSum(n, 3, {7, 6, 5, 4, 3}) + 2 * digitAt(n, 1)));
    }
    if (!digitsAt(n, 1, 7) || allZero(n, 1, 7))
        return validIf(false);
    return compareCheck(n, 7, irishLetter(weightedSum(n, 1, {8, 7, 6, 5, 4, 3, 2})));
}

VatCheck ruleIT(const QString& n)
{
    if ((n.size() != 10 && n.size() != 11) || !digitsAt(n, 1, 10) || allZero(n, 1, 7))
        return validIf(false);
    const int office = numberAt(n, 8, 10);
    if (!((office >= 1 && office <= 100) || office == 120 || office == 121))
        return validIf(false);
    int sum = 0;
    for (int place = 1; place <= 10; ++place) {
        const int d = digitAt(n, place);
        // ReduccioDigit takes 9 from a doubled digit of 10 or more, the same as adding its two
        // digits: 7 doubled is 14, which counts as 5.
        sum += place % 2 == 1 ? d : ReduccioDigit(QString::number(2 * d));
    }
    return compareCheck(n, 10, digitText((10 - sum % 10) % 10));
}

VatCheck ruleLT(const QString& n)
{
    // The fixed "1" before the check digit marks this form; testing the size first keeps at(7)
    // inside the text.
    if ((n.size() == 8 || n.size() == 9) && n.at(7) == QLatin1Char('1')) {
        if (!digitsAt(n, 1, 8))
            return validIf(false);
        // When the first weights leave 10 a second set is used, and a second 10 is written as 0.
        // 12345671 sums to 148, remainder 5, so the check is 5.
        int sum = weightedSum(n, 1, {1, 2, 3, 4, 5, 6, 7, 8});
        if (sum % 11 == 10)
            sum = weightedSum(n, 1, {3, 4, 5, 6, 7, 8, 9, 1});
        const int c = sum % 11;
        return compareCheck(n, 8, digitText(c == 10 ? 0 : c));
    }
    if (n.size() == 11 || n.size() == 12) {
        if (!digitsAt(n, 1, 11) || n.at(10) != QLatin1Char('1'))
            return validIf(false);
        int sum = weightedSum(n, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2});
        if (sum % 11 == 10)
            sum = weightedSum(n, 1, {3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4});
        const int c = sum % 11;
        return compareCheck(n, 11, digitText(c == 10 ? 0 : c));
    }
    return validIf(false);
}

VatCheck ruleLU(const QString& n)
{
    if (n.size() < 6 || n.size() > 8 || !digitsAt(n, 1, 6) || allZero(n, 1, 6))
        return validIf(false);
    // 123456 % 89 = 13 gives 12345613. The remainder may be below 10, so the check is padded to
    // two digits.
    return compareCheck(n, 6, twoDigits(numberAt(n, 1, 6) % 89));
}

VatCheck ruleLV(const QString& n)
{
    if ((n.size() == 10 || n.size() == 11) && digitsAt(n, 1, 1) && digitAt(n, 1) > 3) {
        if (!digitsAt(n, 1, 10))
            return validIf(false);
        int sum = weightedSum(n, 1, {9, 1, 4, 8, 3, 10, 2, 5, 7, 6});
        if (sum % 11 == 4 && digitAt(n, 1) == 9)
            sum -= 45;
        const int r = sum % 11;
        // Remainders 0 to 3 give 3 down to 0, 4 gives 0, and 5 to 10 give 9 down to 4, so the
        // check is a single digit in each case.
        const int c = r == 4 ? 0 : r < 4 ? 3 - r : 14 - r;
        return compareCheck(n, 10, digitText(c));
    }
    if (n.size() == 11 && digitsAt(n, 1, 11)) {
        const int month = numberAt(n, 3, 4);
        // A first digit of 3 or less marks a number that begins with a date as day, month and
        // year. The date is all that is tested, so there is no check digit to offer.
        return validIf(validMonth(month, false) &&
                       validDay(numberAt(n, 1, 2), month, numberAt(n, 5, 6)));
    }
    return validIf(false);
}

VatCheck ruleMT(const QString& n)
{
    if (n.size() < 6 || n.size() > 8 || !digitsAt(n, 1, 6) || numberAt(n, 1, 6) <= 100000)
        return validIf(false);
    // 123456 sums to 151, which leaves 3 on division by 37, so the check is 34. The range is 1 to
    // 37, padded to two digits.
    const int c = 37 - weightedSum(n, 1, {3, 4, 6, 7, 8, 9}) % 37;
    return compareCheck(n, 6, twoDigits(c));
}

VatCheck ruleNL(const QString& n)
{
    if (n.size() != 12 || !digitsAt(n, 1, 8) || allZero(n, 1, 8) || !digitsAt(n, 11, 12))
        return validIf(false);
    // Numbers given out since 2020 carry a MOD 97-10 check over the whole number with its
    // "NL" prefix; older ones the modulus-11 check of their first nine digits.
    if (digitsAt(n, 9, 9) && n.at(9) == QLatin1Char('B') && mod97(QStringLiteral("NL") + n) == 1)
        return validIf(true);
    // A number that fails the newer check is still tried here and can pass as an older one.
    // 12345678 sums to 156, remainder 2, as in 123456782B01; a remainder of 10 has no digit and is
    // rejected.
    const int r = weightedSum(n, 1, {9, 8, 7, 6, 5, 4, 3, 2}) % 11;
    if (r == 10)
        return validIf(false);
    VatCheck result;
    if (n.at(9) != QLatin1Char('B'))
        result.letter = QStringLiteral("B");
    if (n.mid(8, 1) != digitText(r))
        result.check = digitText(r);
    result.valid = result.letter.isEmpty() && result.check.isEmpty();
    // The correction rebuilds positions 9 and 10 and keeps the two closing digits as typed.
    if (!result.valid)
        result.corrected = n.left(8) + digitText(r) + QLatin1Char('B') + n.mid(10, 2);
    return result;
}

VatCheck rulePL(const QString& n)
{
    if ((n.size() != 9 && n.size() != 10) || !digitsAt(n, 1, 9))
        return validIf(false);
    const int r = weightedSum(n, 1, {6, 5, 7, 2, 3, 4, 5, 6, 7}) % 11;
    // 123456789 sums to 230, remainder 10: no check digit exists for it, so it is refused without
    // a correction.
    if (r == 10)
        return validIf(false);
    return compareCheck(n, 9, digitText(r));
}

VatCheck rulePT(const QString& n)
{
    if ((n.size() != 8 && n.size() != 9) || !digitsAt(n, 1, 8))
        return validIf(false);
    const int c = 11 - weightedSum(n, 1, {9, 8, 7, 6, 5, 4, 3, 2}) % 11;
    // Remainders 0 and 1 give 11 and 10, and both are written as 0. 12345678 sums to 156,
    // remainder 2, so the check is 9.
    return compareCheck(n, 8, digitText(c >= 10 ? 0 : c));
}

// Two to ten digits, the last of them the check digit of the others.
VatCheck ruleRO(const QString& n)
{
    const int size = int(n.size());
    if (size < 2 || size > 10 || !digitsAt(n, 1, size) || n.at(0) == QLatin1Char('0'))
        return validIf(false);
    // Padding on the left to nine digits lines up the weights whatever the length. For "19" the
    // body is 000000001, its sum is 2, and 20 % 11 = 9 matches the last digit.
    const QString body = n.left(size - 1).rightJustified(9, QLatin1Char('0'));
    const int c = 10 * weightedSum(body, 1, {7, 5, 3, 2, 1, 7, 5, 3, 2}) % 11 % 10;
    return compareCheck(n, size - 1, digitText(c));
}

VatCheck ruleSE(const QString& n)
{
    // Position 10 is left untested on purpose of the comparison below: whatever stands there is
    // replaced by the right check digit in the correction.
    if (n.size() != 12 || !digitsAt(n, 1, 9) || !digitsAt(n, 11, 12) || allZero(n, 11, 12))
        return validIf(false);
    int sum = 0;
    for (int place = 1; place <= 9; ++place) {
        const int d = digitAt(n, place);
        sum += place % 2 == 1 ? SumaDigits(QString::number(2 * d)) : d;
    }
    // The last two digits are passed as the tail, because compareCheck would otherwise cut them
    // off the corrected number.
    return compareCheck(n, 9, digitText((10 - sum % 10) % 10), n.mid(10, 2));
}

VatCheck ruleSI(const QString& n)
{
    if ((n.size() != 7 && n.size() != 8) || !digitsAt(n, 1, 7) || digitAt(n, 1) == 0)
        return validIf(false);
    int c = 11 - weightedSum(n, 1, {8, 7, 6, 5, 4, 3, 2}) % 11;
    c = c == 10 ? 0 : c == 11 ? 1 : c;
    return compareCheck(n, 7, digitText(c));
}

// Ten digits: a number divisible by 11 whose first digit is not 0 and whose third is 2, 3, 4,
// 7, 8 or 9, or a person's birth number (a date, then a check digit).
VatCheck ruleSK(const QString& n)
{
    if (n.size() != 10 || !digitsAt(n, 1, 10))
        return validIf(false);
    // Ten digits can pass the 32-bit range, hence the 64-bit value.
    const qint64 value = n.toLongLong();
    if (n.at(0) != QLatin1Char('0') && QStringLiteral("234789").contains(n.at(2)) && value % 11 == 0)
        return validIf(true);
    const int yy = numberAt(n, 1, 2);
    const int year = yy < 54 ? 2000 + yy : 1900 + yy;
    // Removes the 50 and the 20 that may be added to a month: 62 becomes 12, and 71 becomes 21 and
    // then 1. A result of 0 or above 12 fails the date test.
    const int month = numberAt(n, 3, 4) % 50 % 20;
    if (!QDate::isValid(year, month, numberAt(n, 5, 6)))
        return validIf(false);
    // Before 1985 a remainder of 10 was written as 0.
    const int check = int(value / 10 % 11);
    // value / 10 drops the last digit, so check is the remainder of the first nine. A remainder of
    // 10 passes only with a year before 1985 and a final 0.
    return validIf(check == digitAt(n, 10) || (year < 1985 && check == 10 && digitAt(n, 10) == 0));
}

using Rule = VatCheck (*)(const QString&);

// The rule of an EU VAT prefix; nullptr for a country without one.
Rule ruleOf(const QString& country)
{
    // The match is exact, so the code has to arrive upper-cased and without spaces. EL and GR
    // share one rule.
    static const struct {
        const char* prefix;
        Rule rule;
    } kRules[] = {
        {"AT", ruleAT}, {"BE", ruleBE}, {"BG", ruleBG}, {"CY", ruleCY}, {"CZ", ruleCZ},
        {"DE", ruleDE}, {"DK", ruleDK}, {"EE", ruleEE}, {"EL", ruleEL}, {"GR", ruleEL},
        {"FI", ruleFI}, {"FR", ruleFR}, {"GB", ruleGB}, {"HR", ruleHR}, {"HU", ruleHU},
        {"IE", ruleIE}, {"IT", ruleIT}, {"LT", ruleLT}, {"LU", ruleLU}, {"LV", ruleLV},
        {"MT", ruleMT}, {"NL", ruleNL}, {"PL", rulePL}, {"PT", rulePT}, {"RO", ruleRO},
        {"SE", ruleSE}, {"SI", ruleSI}, {"SK", ruleSK},
    };
    for (const auto& entry : kRules) {
        if (country == QLatin1String(entry.prefix))
            return entry.rule;
    }
    return nullptr;
}

// An empty country counts as Spain, so callers without a country get the Spanish rules.
bool isSpain(const QString& country)
{
    return country.isEmpty() || country == QLatin1String("ES");
}

// A number marked with a leading "-" (after any country prefix) is accepted unchecked.
bool markedUnchecked(const QString& number, const QString& country)
{
    // country must already be upper-cased, as the number is here, or its prefix would not be
    // recognised.
    QString n = TreuEspais(number).toUpper();
    if (!isSpain(country) && n.startsWith(country))
        n = n.mid(country.size());
    return n.startsWith(QLatin1Char('-'));
}

// --- Boxes ---------------------------------------------------------------------------------

QString caption()
{
    return DonaTextIdioma(6019) + QLatin1Char(' ') + DonaNomPrograma();
}

// A language text with its values: in place of %1, %2, %3, or appended when it has none.
QString textWith(int id, const QStringList& values)
{
    QString text = DonaTextIdioma(id);
    if (!text.contains(QLatin1String("%1"))) {
        for (const QString& v : values)
            text += QLatin1Char(' ') + v;
        return text;
    }
    switch (values.size()) {
    case 1:
        // The several values go in by one arg() call or a single one, so a "%2" inside a value is
        // not taken for a place to fill.
        return text.arg(values[0]);
    case 2:
        return text.arg(values[0], values[1]);
    case 3:
        return text.arg(values[0], values[1], values[2]);
    default:
        return text;
    }
}

// Anything but an explicit yes counts as a no, including a box closed without an answer. Language
// text 6016 is added on a line of its own.
bool askYes(const QString& text, int defaultButton)
{
    QuestionRequest request;
    request.text = text + QLatin1Char('\n') + DonaTextIdioma(6016);
    request.caption = caption();
    request.type = MessageType::Warning;
    request.defaultButton = defaultButton;
    return PreguntaSiNo(request) == mrYes;
}

void inform(const QString& text)
{
    MostraInformacio(text, caption());
}

// Stricter than the check itself: an empty field or one marked with "-" may be left but does not
// count as valid. It works on a copy because CalculaLletraNIF rewrites its argument.
bool holdsValidNif(const QString& field)
{
    if (field.isEmpty() || markedUnchecked(field, QString()))
        return false;
    QString copy = field;
    QString expected;
    return CalculaLletraNIF(copy, false, expected);
}

// The same distinction for any country: empty and marked numbers give false, and the copy keeps
// the field from being corrected by a mere test.
bool holdsValidVat(const QString& field, const QString& country)
{
    if (TreuEspais(field).isEmpty() || markedUnchecked(field, country))
        return false;
    QString copy = field;
    QString letter;
    QString check;
    return ValidateVatNumber(copy, country, false, letter, check);
}

}  // namespace

// Computes the control character of a Spanish identifier and compares it with the ninth character.
// nif is rewritten: upper-cased at once, then cut to eight characters on a mismatch or completed
// on success. expected is set only on a mismatch, so false with an empty expected means there is
// nothing to propose. With complete set, "12345678" becomes "12345678Z" and passes; without it the
// result is false and expected is "Z".
bool CalculaLletraNIF(QString& nif, bool complete, QString& expected)
{
    expected.clear();
    nif = asciiUpper(nif);
    if (nif.startsWith(QLatin1Char('-')))
        return true;

    // Letter positions are kept 1-based, with 0 for none. Any character other than a digit or an
    // unaccented capital ends the check.
    int letters = 0;
    int firstLetter = 0;
    int secondLetter = 0;
    for (int i = 0; i < nif.size(); ++i) {
        const QChar c = nif.at(i);
        if (isDigit(c))
            continue;
        if (!isUpperLetter(c))
            return false;
        ++letters;
        if (letters == 1)
            firstLetter = i + 1;
        else if (letters == 2)
            secondLetter = i + 1;
        else
            return false;
    }
    // Two letters are allowed only as an opening letter and a control letter after the seven
    // digits, so the second cannot come before position 9.
    if (letters == 2 && (firstLetter != 1 || secondLetter < 9))
        return false;
    if (nif.isEmpty() || !digitsAt(nif, 2, 8))
        return false;

    const QChar first = nif.at(0);
    QChar control;
    if (isDigit(first) || first == QLatin1Char('X') || first == QLatin1Char('Y') ||
        first == QLatin1Char('Z')) {
        // X, Y and Z stand for a leading 0, 1 and 2. Y1234567 is computed as 11234567, which
        // leaves 10 on division by 23, the letter "X".
        int number = 0;
        if (isDigit(first))
            number = TextAEnter(nif.left(8));
        else if (first == QLatin1Char('X'))
            number = TextAEnter(nif.mid(1, 7));
        else
            number = TextAEnter(QLatin1String(first == QLatin1Char('Y') ? "1" : "2") + nif.mid(1, 7));
        // Number 0 is no identifier at all.
        if (number == 0)
            return false;
        control = nifLetter(number);
    } else if (first == QLatin1Char('K') || first == QLatin1Char('L') || first == QLatin1Char('M')) {
        const int code = numberAt(nif, 2, 3);
        if (code < 1 || code > 56)
            return false;
        control = nifLetter(numberAt(nif, 2, 8));
    } else if (QStringLiteral("ABCDEFGHJNPQRSUVW").contains(first)) {
        // The table holds the digit sum of twice each digit: 7 doubled is 14, giving 5. For
        // A1234567 the sum is 2 + 2 + 6 + 4 + 1 + 6 + 5 = 26.
        static const int kDoubled[10] = {0, 2, 4, 6, 8, 1, 3, 5, 7, 9};
        int sum = 0;
        for (int place = 1; place <= 7; ++place) {
            const int d = digitAt(nif, place + 1);
            sum += place % 2 == 1 ? kDoubled[d] : d;
        }
        // The first letter decides whether the control is a digit or a letter. A sum of 26 gives
        // the digit 4, or 74 - 6 = 68, the letter "D", fourth in the alphabet; a sum ending in 0
        // gives "0" or "J".
        if (QStringLiteral("ABCDEFGHJUV").contains(first))
            control = QChar('0' + (10 - sum % 10) % 10);
        else
            control = QChar(74 - sum % 10);
    } else {
        return false;
    }

    // Test numbers the tax office refuses, whatever their letter.
    static const QStringList kRefused = {QStringLiteral("00000001R"), QStringLiteral("00000000T"),
                                         QStringLiteral("99999999R"), QStringLiteral("X0000000T")};
    // The computed control is used rather than the typed one, so these numbers are refused even
    // without their letter. Returning before expected is set keeps the correction from being
    // offered.
    if (kRefused.contains(nif.left(8) + control))
        return false;

    // With complete set and fewer than nine characters there is no control to compare, so the test
    // is skipped and the character is added below.
    if ((!complete || nif.size() >= 9) && nif.left(8) + control != nif.left(9)) {
        expected = control;
        nif = nif.left(8);
        return false;
    }
    nif = nif.left(8) + control;
    return true;
}

// Checks the field when the user leaves it. False means stay in it; typed is put back when the
// user answers no, which also undoes the upper-casing and cutting by CalculaLletraNIF. An empty
// field may be left.
bool ValidaNIFCamp(const QString& typed, QString& field, bool tellWhenRight, bool* valid)
{
    bool result = true;
    if (!field.isEmpty()) {
        QString expected;
        if (CalculaLletraNIF(field, false, expected)) {
            if (tellWhenRight)
                inform(DonaTextIdioma(6015));
        } else if (!expected.isEmpty()) {
            if (askYes(textWith(6000, {expected}), mrNone)) {
                // The failed check has cut the field to eight characters, so adding the control
                // makes the full nine.
                field += expected;
                result = false;  // stay, so that the corrected field is seen
            } else {
                field = typed;
            }
        } else if (askYes(DonaTextIdioma(6017), mrNone)) {
            result = false;
        } else {
            field = typed;
        }
    }
    // Worked out from the final content, after any correction or restoring, so it can differ from
    // the return value: a refused correction lets the user leave with *valid false.
    if (valid)
        *valid = holdsValidNif(field);
    return result;
}

// number is rewritten without spaces and in capitals, and takes the corrected form when one is
// known, even though the result is then false. A caller that wants the typed text must keep its
// own copy. A country without a rule leaves the result true.
bool ValidateVatNumber(QString& number, const QString& country, bool complete,
                       QString& expectedLetter, QString& expectedCheck)
{
    expectedLetter.clear();
    expectedCheck.clear();
    const QString c = TreuEspais(country).toUpper();
    number = TreuEspais(number).toUpper();

    QString prefix;
    // The rules count positions from the first character after the prefix, so it is taken off here
    // and put back before returning, and only if it was typed.
    if (!isSpain(c) && number.startsWith(c)) {
        prefix = c;
        number = number.mid(c.size());
    }

    bool result = true;
    if (number.startsWith(QLatin1Char('-'))) {
        result = true;
    } else if (isSpain(c)) {
        QString expected;
        result = CalculaLletraNIF(number, complete, expected);
        // CalculaLletraNIF has left the first eight characters, so the control is added here to
        // give the same corrected form as the other countries' rules.
        if (!result && !expected.isEmpty()) {
            number += expected;
            expectedCheck = expected;
        }
    } else if (Rule rule = ruleOf(c)) {
        const VatCheck check = rule(number);
        result = check.valid;
        // Without a letter or check to propose, corrected is empty; copying it would wipe out the
        // number.
        if (!check.valid && (!check.letter.isEmpty() || !check.check.isEmpty())) {
            expectedLetter = check.letter;
            expectedCheck = check.check;
            number = check.corrected;
        }
    }
    number = prefix + number;
    return result;
}

// kind sets how much is said: 1 asks when the number is wrong, 2 confirms when it is right, 3 does
// both, and other values stay silent. False means stay in the field. After a yes the field keeps
// the correction if there was one; after a no it goes back to typed and may be left.
bool ValidaNIFPais(const QString& typed, QString& field, const QString& country, int kind,
                   bool* valid)
{
    const QString c = TreuEspais(country).toUpper();
    if (TreuEspais(field).isEmpty()) {
        if (valid)
            *valid = false;
        return true;
    }

    QString name;
    // The name serves only the messages, so the list is searched just for the kinds that show one.
    // If it stays empty, some texts fall back to the wording without a country.
    if (kind >= 1 && kind <= 3 && !isSpain(c)) {
        for (const QString& entry : DonaLlistaPaisos(3)) {
            // Each entry is a code and a name parted by character 1. An entry with no separator,
            // or with nothing before it, is skipped.
            const qsizetype sep = entry.indexOf(QChar(1));
            if (sep > 0 && TreuEspais(entry.left(sep)) == c) {
                name = TreuEspais(entry.mid(sep + 1));
                break;
            }
        }
    }

    // Kept because ValidateVatNumber rewrites the field even when the number is wrong; the silent
    // kinds restore it from here.
    const QString original = field;
    QString letter;
    QString check;
    bool result = true;
    if (ValidateVatNumber(field, c, false, letter, check)) {
        if (kind == 2 || kind == 3)
            inform(name.isEmpty() ? DonaTextIdioma(6015) : textWith(6024, {name}));
    } else if (kind == 1 || kind == 3) {
        // The field holds the corrected form when the rule offers one.
        QString question;
        // The fullest case comes first, since a number may lack both its letter and its check. The
        // order of the values has to match the places in the language texts.
        if (!letter.isEmpty() && !check.isEmpty())
            question = textWith(6027, {name, letter, check});
        else if (!letter.isEmpty())
            question = textWith(6026, {name, letter});
        else if (!check.isEmpty())
            question = name.isEmpty() ? textWith(6000, {check}) : textWith(6028, {name, check});
        else
            question = name.isEmpty() ? DonaTextIdioma(6017) : textWith(6025, {name});
        if (askYes(question, mrYes))
            result = false;  // a correction accepted, or the user will correct it
        else
            field = typed;
    } else {
        field = original;
        result = false;
    }
    // The field is tested again because it may now hold the correction, the typed text or the
    // original.
    if (valid)
        *valid = holdsValidVat(field, c);
    return result;
}

// For 10 to 18, taking 9 away equals adding the two digits: 14 gives 5, 18 gives 9. Callers pass a
// doubled digit, so nothing larger arrives.
int ReduccioDigit(const QString& text)
{
    const int n = TextAEnter(text);
    return n < 10 ? n : n - 9;
}

// Characters that are not digits are ignored; "14" gives 5 and an empty text 0.
int SumaDigits(const QString& text)
{
    int sum = 0;
    for (QChar c : text) {
        if (isDigit(c))
            sum += c.unicode() - '0';
    }
    return sum;
}

// The running product that the DE and HR rules turn into a check digit. For "12": 10 + 1 leaves 1,
// doubled 2; 2 + 2 = 4, doubled 8, so the check would be 11 - 8 = 3. The characters must be
// digits, which the callers test first.
int ProducteModul11_10(const QString& digits, int n)
{
    int product = 10;
    // Stops after n digits, so the whole number can be passed with its check digit still on it.
    const int count = int(qMin<qsizetype>(n, digits.size()));
    for (int i = 0; i < count; ++i) {
        int s = (product + (digits.at(i).unicode() - '0')) % 10;
        // A 0 is replaced by 10, so the doubled value is never a multiple of 11 and the product
        // stays between 1 and 10.
        if (s == 0)
            s = 10;
        product = (2 * s) % 11;
    }
    return product;
}
