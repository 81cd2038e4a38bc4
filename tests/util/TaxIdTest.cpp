/*
 * Checks the validation of tax and bank identifiers on three levels. Table tests call the rule
 * functions directly and compare the verdict, the rewritten number and the reported correction.
 * The field checks run the same rules behind scripted dialogs: reset() loads the button answers,
 * the call consumes them, and the recorded questions and notices are compared afterwards. A
 * cross-check sends a list of values to python-stdnum in one run and compares its answers with
 * ours, and the last test feeds pseudo-random text to the rules to show that they do not throw.
 */
#include "ScriptedDialogs.h"
#include "TestSupport.h"
#include "Z72.Util.Bank.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.TaxId.h"
#include "Z72.Util.TextCatalogue.h"

#include <gtest/gtest.h>

namespace {

// Scripted dialogs; the boxes of these checks carry text 6019 and the product name.
class TaxIdChecks : public testsupport::ScriptedDialogsTest {
protected:
    QString caption() const { return DonaTextIdioma(6019) + " QUORVA"; }
};

}  // namespace

TEST(TaxId, SpanishIdentifiers)
{
    // The check rewrites the text in place: it raises it to capitals, cuts it after the ninth
    // character and removes a wrong control character. The right one goes to expected, and is
    // empty where no correction is known. With complete set, a missing control is appended and the
    // number is valid; a wrong one is still refused, as "12345678A" shows in both modes.
    struct Case {
        QString in;
        bool complete;
        bool valid;
        QString out;
        QString expected;
    } cases[] = {
        {"12345678Z", false, true, "12345678Z", ""},
        {"12345678", false, false, "12345678", "Z"},
        {"12345678", true, true, "12345678Z", ""},
        {"12345678A", false, false, "12345678", "Z"},
        {"12345678A", true, false, "12345678", "Z"},
        {"12345678Z99", false, true, "12345678Z", ""},
        {"x1234567l", false, true, "X1234567L", ""},
        {"Y1234567X", false, true, "Y1234567X", ""},
        {"Z1234567R", false, true, "Z1234567R", ""},
        {"B12345674", false, true, "B12345674", ""},
        {"B1234567", true, true, "B12345674", ""},
        {"Q1234567D", false, true, "Q1234567D", ""},
        {"Q12345674", false, false, "Q1234567", "D"},  // N P Q R S W take a letter
        {"A1234567D", false, false, "A1234567", "4"},  // the others a digit
        {"K0112345J", false, true, "K0112345J", ""},
        {"K9912345J", false, false, "K9912345J", ""},  // 99 is no province
        {"K0012345J", false, false, "K0012345J", ""},
        {"-abc 1", false, true, "-ABC 1", ""},
        // Number 0 and the refused test numbers are never identifiers, whatever the letter.
        {"00000000T", false, false, "00000000T", ""},
        {"00000000", false, false, "00000000", ""},
        {"00000000", true, false, "00000000", ""},
        {"0", false, false, "0", ""},
        {"X", false, false, "X", ""},
        {"X0000000", true, false, "X0000000", ""},
        {"X0000000T", false, false, "X0000000T", ""},
        {"00000001R", false, false, "00000001R", ""},
        {"00000001", true, false, "00000001", ""},
        {"00000001X", false, false, "00000001X", ""},
        {"99999999R", false, false, "99999999R", ""},
        // Malformed texts fail without a correction.
        {"1234 5678Z", false, false, "1234 5678Z", ""},
        {"1234-5678Z", false, false, "1234-5678Z", ""},
        {"1234567ÑZ", false, false, "1234567ÑZ", ""},
        {"1234567AB", false, false, "1234567AB", ""},
        {"X1234567LA", false, false, "X1234567LA", ""},
        {"I1234567", true, false, "I1234567", ""},
        {"1234567", true, false, "1234567", ""},
        {"", true, false, "", ""},
    };
    // Worked controls for the rows above: 12345678 mod 23 = 14 gives Z. X, Y and Z stand for a
    // leading 0, 1 and 2, so Y1234567 is 11234567, remainder 10, X. For B1234567 the even places
    // add up to 2 + 4 + 6 = 12, the odd ones doubled and reduced to 2 + 6 + 1 + 5 = 14; 26 needs 4
    // more to reach 30. Entities that take a letter turn that 4 into D. K0112345 uses the mod 23
    // letter: 112345 leaves 13, J.
    for (const Case& c : cases) {
        QString nif = c.in;
        // Starts as a marker, so a path that forgets to clear the output shows up as "?" instead
        // of passing as empty.
        QString expected = "?";
        EXPECT_EQ(CalculaLletraNIF(nif, c.complete, expected), c.valid) << c.in.toStdString();
        EXPECT_EQ(nif, c.out) << c.in.toStdString();
        EXPECT_EQ(expected, c.expected) << c.in.toStdString();
    }
}

TEST(TaxId, DigitHelpers)
{
    // Adds the two digits of a product, as the doubling step of the Luhn family needs: 18 becomes
    // 1 + 8 = 9.
    EXPECT_EQ(ReduccioDigit("0"), 0);
    EXPECT_EQ(ReduccioDigit("9"), 9);
    EXPECT_EQ(ReduccioDigit("10"), 1);
    EXPECT_EQ(ReduccioDigit("18"), 9);
    EXPECT_EQ(SumaDigits(""), 0);
    EXPECT_EQ(SumaDigits("18"), 9);
    EXPECT_EQ(SumaDigits("987"), 24);
    // The second argument is the number of digits to take in, and the running product starts at
    // 10, which is what zero digits return. A step adds the digit, reduces mod 10 with 0 read as
    // 10, doubles and reduces mod 11. The check digit then follows from 11 minus the product.
    EXPECT_EQ(ProducteModul11_10("12", 0), 10);
    EXPECT_EQ(ProducteModul11_10("12", 1), 2);   // S = 11 mod 10 = 1, 2 mod 11
    EXPECT_EQ(ProducteModul11_10("12", 2), 8);   // S = 4, 8 mod 11
    EXPECT_EQ(ProducteModul11_10("0", 1), 9);    // S = 0 taken as 10, 20 mod 11
    EXPECT_EQ(ProducteModul11_10("12", 5), 8);   // stops at the end of the text
}

TEST(TaxId, VatNumbersByCountry)
{
    // The number is rewritten even when the answer is false: out holds the corrected text, with
    // the country prefix kept if it was typed, while letter and check tell which parts were put
    // right. Both are empty when the rule has no correction to offer, and then out is the input
    // trimmed and in capitals. An unknown country has no rule, so its numbers pass, and an empty
    // country means Spain.
    struct Case {
        QString country;
        QString in;
        bool valid;
        QString out;
        QString letter;
        QString check;
    } cases[] = {
        {"AT", "ATU12345675", true, "ATU12345675", "", ""},
        {"at", " atu12345675 ", true, "ATU12345675", "", ""},
        {"AT", "U1234567", false, "U12345675", "", "5"},
        {"AT", "ATU12345670", false, "ATU12345675", "", "5"},
        {"AT", "X12345675", false, "U12345675", "U", ""},
        {"AT", "X1234567", false, "U12345675", "U", "5"},
        {"AT", "U123", false, "U123", "", ""},
        {"DK", "12345678", false, "12345678", "", ""},  // 114 mod 11 = 4, no correction
        {"DK", "13585628", true, "13585628", "", ""},
        {"RO", "703629934", true, "703629934", "", ""},
        {"RO", "703629935", false, "703629934", "", "4"},
        {"RO", "19", true, "19", "", ""},
        {"RO", "123456789012", false, "123456789012", "", ""},
        {"IE", "ABCDEFGHI", true, "ABCDEFGHI", "", ""},
        {"IE", "6433435", false, "6433435F", "", "F"},
        {"CH", "CHE-123.456.789", true, "CHE-123.456.789", "", ""},
        {"DE", "de 136695976", false, "DE 136695976", "", ""},
        {"DE", "DE136695976", true, "DE136695976", "", ""},
        {"DE", "13669597", false, "136695976", "", "6"},
        {"DE", "00000000", false, "00000000", "", ""},
        {"NL", "004495445X01", false, "004495445B01", "B", ""},
        {"NL", "004495441X01", false, "004495445B01", "B", "5"},
        {"SE", "123456789001", false, "123456789701", "", "7"},
        {"SE", "123456789700", false, "123456789700", "", ""},
        {"FR", "00334175221", false, "23334175221", "", "23"},
        {"BE", "04287594", false, "0428759497", "", "97"},
        {"MT", "116791", false, "11679112", "", "12"},
        {"LU", "150274", false, "15027442", "", "42"},
        {"EL", "EL094259210", false, "EL094259216", "", "6"},
        {"GR", "094259216", true, "094259216", "", ""},
        {"EL", "09425921", false, "09425921", "", ""},
        {"FI", "2077474", false, "20774740", "", "0"},
        {"GB", "GD001", true, "GD001", "", ""},
        {"GB", "GD500", false, "GD500", "", ""},
        {"GB", "HA500", true, "HA500", "", ""},
        {"CZ", "7103192745", true, "7103192745", "", ""},
        {"CZ", "7102302745", false, "7102302745", "", ""},  // 30 February
        {"CZ", "995101123", true, "995101123", "", ""},     // nine digits: a date, month 51 is January
        {"CZ", "705101123", false, "705101123", "", ""},    // but no year from 54 to 79
        {"SK", "5402291234", false, "5402291234", "", ""},  // 29 February of year 54
        {"SK", "5602291234", false, "5602291234", "", ""},  // a date, but not its check digit
        {"SK", "8001011007", true, "8001011007", "", ""},
        {"SK", "2022749619", true, "2022749619", "", ""},
        {"NL", "NL911148375B78", true, "NL911148375B78", "", ""},
        {"BG", "175074752", true, "175074752", "", ""},
        {"BG", "175074751", false, "175074752", "", "2"},
        {"BE", "1000000021", true, "1000000021", "", ""},
        {"GB", "980780684001", true, "980780684001", "", ""},
        {"LV", "16117519997", true, "16117519997", "", ""},
        {"LV", "31027519997", false, "31027519997", "", ""},
        {"AT", "AT-123", true, "AT-123", "", ""},
        {"", "12345678", false, "12345678Z", "", "Z"},
        {"ES", "12345678z", true, "12345678Z", "", ""},
        {"", "00000000", false, "00000000", "", ""},
    };
    // Some corrections traced: BE 04287594 mod 97 is 0, so the pair is 97, not 00. FR 334175221
    // mod 97 = 36, and 12 + 3 * 36 = 120 gives 23. MT 116791 has the weighted sum 173, mod 37 =
    // 25, and 37 - 25 = 12. LU 150274 mod 89 = 42. RO "19" is 1 * 2 * 10 = 20, mod 11 = 9. DE
    // 13669597 ends with product 5, so the digit is 11 - 5 = 6.
    for (const Case& c : cases) {
        QString number = c.in;
        // Both outputs start as markers, so a country rule that returns without setting them fails
        // its row.
        QString letter = "?";
        QString check = "?";
        const std::string label = (c.country + " " + c.in).toStdString();
        EXPECT_EQ(ValidateVatNumber(number, c.country, false, letter, check), c.valid) << label;
        EXPECT_EQ(number, c.out) << label;
        EXPECT_EQ(letter, c.letter) << label;
        EXPECT_EQ(check, c.check) << label;
    }
}

TEST(TaxId, VatNumberOfSpainIsCompletedOnRequest)
{
    QString number = "b1234567";
    QString letter;
    QString check;
    // With the completion flag set, the missing 4 is appended and the number counts as valid. The
    // same kind of input with the flag off is refused in the table above, though its corrected
    // text is written there too.
    EXPECT_TRUE(ValidateVatNumber(number, "ES", true, letter, check));
    EXPECT_EQ(number, "B12345674");
}

TEST_F(TaxIdChecks, SpanishFieldCheck)
{
    // Two answers are kept apart: result says whether the focus may leave the field, and valid
    // whether the field now holds a proper identifier. Accepting a correction gives false and
    // valid, so the user sees the new text; declining gives true and not valid. An empty field may
    // be left without a box but is not valid. The script lists the buttons the user presses, in
    // order.
    struct Case {
        const char* label;
        QString in;
        bool tell;
        QList<int> script;
        bool result;
        QString out;
        bool valid;
        int question;  // text id the question starts with, 0 for none
        int info;
    } cases[] = {
        {"empty", "", true, {}, true, "", false, 0, 0},
        {"right, quiet", "12345678z", false, {}, true, "12345678Z", true, 0, 0},
        {"right, told", "12345678Z", true, {}, true, "12345678Z", true, 0, 6015},
        // An accepted correction is written and the check still keeps the focus.
        {"letter missing, yes", "12345678", true, {mrYes}, false, "12345678Z", true, 6000, 0},
        {"wrong letter, yes", "12345678a", false, {mrYes}, false, "12345678Z", true, 6000, 0},
        // Declined: the typed text may leave the field but is not a valid identifier.
        {"wrong letter, no", "12345678a", false, {mrNo}, true, "12345678a", false, 6000, 0},
        {"malformed, yes", "1234 5678Z", false, {mrYes}, false, "1234 5678Z", false, 6017, 0},
        {"malformed, no", "1234 5678z", false, {mrNo}, true, "1234 5678z", false, 6017, 0},
        {"number 0, no", "00000000", false, {mrNo}, true, "00000000", false, 6017, 0},
        {"number 0 of a foreigner, yes", "x0000000", false, {mrYes}, false, "X0000000", false, 6017, 0},
        {"refused test number, no", "99999999R", false, {mrNo}, true, "99999999R", false, 6017, 0},
        {"marked unchecked", "-1234", true, {}, true, "-1234", false, 0, 6015},
    };
    for (const Case& c : cases) {
        // Clears what earlier rows recorded and loads this row's answers; without it the boxes of
        // one row would be counted in the next.
        reset(c.script);
        QString field = c.in;
        // Starts as the opposite of the expected value, so a call that leaves the flag unwritten
        // fails.
        bool valid = !c.valid;
        EXPECT_EQ(ValidaNIFCamp(c.in, field, c.tell, &valid), c.result) << c.label;
        EXPECT_EQ(field, c.out) << c.label;
        EXPECT_EQ(valid, c.valid) << c.label;
        if (c.question == 0) {
            EXPECT_TRUE(questions.isEmpty()) << c.label;
        } else if (questions.size() == 1) {
            // The list is indexed after its size is known to be 1, so another count is reported as
            // a failure and the remaining rows still run.
            const QuestionRequest& q = questions[0];
            // Compares the first 20 characters because the catalogue text may carry a placeholder
            // that the real question has filled in. The full text is checked in the next test.
            EXPECT_TRUE(q.text.startsWith(DonaTextIdioma(c.question).left(20))) << c.label;
            EXPECT_TRUE(q.text.endsWith("\n" + DonaTextIdioma(6016))) << c.label;
            EXPECT_EQ(q.caption, caption()) << c.label;
            EXPECT_EQ(q.type, MessageType::Warning) << c.label;
            // No button is preselected here, whereas the country check below preselects Yes.
            EXPECT_EQ(q.defaultButton, int(mrNone)) << c.label;
        } else {
            ADD_FAILURE() << c.label << ": " << questions.size() << " questions";
        }
        if (c.info == 0) {
            EXPECT_TRUE(infos.isEmpty()) << c.label;
        } else {
            EXPECT_EQ(infos, QStringList{DonaTextIdioma(c.info)}) << c.label;
            EXPECT_EQ(infoCaptions, QStringList{caption()}) << c.label;
        }
    }
}

TEST_F(TaxIdChecks, SpanishFieldQuestionNamesTheControlCharacter)
{
    reset({mrNo});
    QString field = "12345678";
    // The same object is passed as the typed text and as the field to write, so the check has to
    // cope with its input changing while it works.
    ValidaNIFCamp(field, field, false);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0].text, DonaTextIdioma(6000).arg("Z") + "\n" + DonaTextIdioma(6016));
    // The out flag is optional.
    reset({mrYes});
    field = "12345678";
    EXPECT_FALSE(ValidaNIFCamp(field, field, false));
}

TEST_F(TaxIdChecks, CountryFieldCheck)
{
    // The rows show kind acting as two bits: 1 asks about an invalid number, 2 confirms a valid
    // one, 3 does both and 0 neither. Without the question an invalid number keeps the focus and
    // the field stays as typed, even though the rule knows the correction.
    struct Case {
        const char* label;
        QString in;
        QString country;
        int kind;
        QList<int> script;
        bool result;
        QString out;
        bool valid;
        QString question;  // the question's first line, empty for none
        QString info;
    } cases[] = {
        {"blank", "  ", "AT", 3, {}, true, "  ", false, "", ""},
        {"valid, kind 0", "atu12345675", "AT", 0, {}, true, "ATU12345675", true, "", ""},
        {"valid, kind 1", "ATU12345675", "AT", 1, {}, true, "ATU12345675", true, "", ""},
        {"valid, kind 2", "ATU12345675", " at ", 2, {}, true, "ATU12345675", true, "", DonaTextIdioma(6024).arg("AUSTRIA")},
        {"valid without a name", "12345678Z", "", 3, {}, true, "12345678Z", true, "", DonaTextIdioma(6015)},
        {"invalid, kind 0, left as it was", "U1234567", "AT", 0, {mrYes}, false, "U1234567", false, "", ""},
        {"invalid, kind 2, no box", "u1234567", "AT", 2, {mrYes}, false, "u1234567", false, "", ""},
        {"check, yes", "U1234567", "AT", 1, {mrYes}, false, "U12345675", true, DonaTextIdioma(6028).arg("AUSTRIA", "5"), ""},
        {"check, no", "U1234567", "AT", 3, {mrNo}, true, "U1234567", false, DonaTextIdioma(6028).arg("AUSTRIA", "5"), ""},
        {"letter and check, yes", "X1234567", "AT", 1, {mrYes}, false, "U12345675", true, DonaTextIdioma(6027).arg("AUSTRIA", "U", "5"), ""},
        {"letter, no", "X12345675", "AT", 1, {mrNo}, true, "X12345675", false, DonaTextIdioma(6026).arg("AUSTRIA", "U"), ""},
        {"nothing known, yes", "12345678", "DK", 1, {mrYes}, false, "12345678", false, DonaTextIdioma(6025).arg("DINAMARCA"), ""},
        {"nothing known, no", "12345678", "DK", 3, {mrNo}, true, "12345678", false, DonaTextIdioma(6025).arg("DINAMARCA"), ""},
        {"Spain, yes", "12345678", "ES", 1, {mrYes}, false, "12345678Z", true, DonaTextIdioma(6000).arg("Z"), ""},
        {"Spain, nothing known", "00000000", "", 1, {mrNo}, true, "00000000", false, DonaTextIdioma(6017), ""},
        {"Greece by its ISO code: no name", "094259210", "GR", 1, {mrYes}, false, "094259216", true, DonaTextIdioma(6000).arg("6"), ""},
        {"no rule", "CHE-123", "CH", 3, {}, true, "CHE-123", true, "", DonaTextIdioma(6015)},
    };
    // The question text depends on what the rule could tell: check digit alone 6028, letter alone
    // 6026, both 6027, neither 6025, with the country name as the first value. Spain, and a
    // country without a name in the table such as GR, use the general texts 6000, with the control
    // character, and 6017. A valid number is confirmed with 6024 and the country name, or with
    // 6015 where there is no name.
    for (const Case& c : cases) {
        reset(c.script);
        QString field = c.in;
        // Set to the wrong value beforehand, as in the Spanish check, to catch a flag that is not
        // written.
        bool valid = !c.valid;
        EXPECT_EQ(ValidaNIFPais(c.in, field, c.country, c.kind, &valid), c.result) << c.label;
        EXPECT_EQ(field, c.out) << c.label;
        EXPECT_EQ(valid, c.valid) << c.label;
        if (c.question.isEmpty()) {
            EXPECT_TRUE(questions.isEmpty()) << c.label;
        } else if (questions.size() == 1) {
            const QuestionRequest& q = questions[0];
            // Here the whole text is compared, so the order of the filled-in values matters:
            // country, then letter, then check.
            EXPECT_EQ(q.text, c.question + "\n" + DonaTextIdioma(6016)) << c.label;
            EXPECT_EQ(q.caption, caption()) << c.label;
            EXPECT_EQ(q.type, MessageType::Warning) << c.label;
            // Yes is the preselected button, so pressing Enter accepts the correction.
            EXPECT_EQ(q.defaultButton, int(mrYes)) << c.label;
        } else {
            ADD_FAILURE() << c.label << ": " << questions.size() << " questions";
        }
        if (c.info.isEmpty())
            EXPECT_TRUE(infos.isEmpty()) << c.label;
        else
            EXPECT_EQ(infos, QStringList{c.info}) << c.label;
    }
}

TEST(TaxId, EveryTextIdOfTheChecksIsInTheCatalogueWithItsPlaceholders)
{
    TextCatalogue catalogue;
    ASSERT_TRUE(catalogue.Load(testsupport::DataFile("data/lang/VQLANG01.txt")));
    // The second number says how many placeholders the text must have. The code fills them with
    // arg(), so a translation that drops %2 would lose a value, and an extra one would be shown to
    // the user as it stands.
    struct Case { int id; int values; } cases[] = {
        {100, 0}, {6000, 1}, {6013, 0}, {6014, 0}, {6015, 0}, {6016, 0}, {6017, 0}, {6018, 0},
        {6019, 0}, {6024, 1}, {6025, 1}, {6026, 2}, {6027, 3}, {6028, 2}, {6029, 0}, {6030, 0},
        {6031, 0}, {6032, 0}, {6033, 0}, {6034, 0}, {6035, 1},
    };
    for (const Case& c : cases) {
        const QString text = catalogue.LlegeixTextiHint(c.id);
        EXPECT_FALSE(text.isEmpty()) << c.id;
        // In "%%1" the arg() call replaces just the %1 part, which leaves a literal "%" in front
        // of the number: n = 2 searches for "%2". A text with two values must contain %1 and %2
        // and must not contain %3.
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(text.contains(QString("%%1").arg(n)), n <= c.values) << c.id << " %" << n;
    }
}

namespace {

// Our answer for one row of the cross-check table.
bool ourAnswer(const QString& kind, const QString& country, const QString& value)
{
    // The checks may rewrite their argument, so they get a copy; the corrections in a and b are
    // dropped, as the comparison needs the verdict alone.
    QString text = value;
    QString a;
    QString b;
    // The kinds have to match the branches of the Python script below. A kind that is not named
    // here ends up in the VAT check, and the script does likewise.
    if (kind == "iban")
        return ValidaIBAN(text, false, false, true);
    if (kind == "ccc")
        return EsCompteValid(text);
    if (kind == "bic")
        return ExisteixBIC(text);
    // Completion is off, so a number without its letter is refused here, as it is by the library.
    if (kind == "nif")
        return CalculaLletraNIF(text, false, a);
    return ValidateVatNumber(text, country, false, a, b);
}

// Reads "kind<TAB>country<TAB>value" lines and answers 1 or 0 per line with python-stdnum.
const char* kStdnumScript = R"(
import sys
try:
    from stdnum import iban, bic
    from stdnum.es import ccc, nif
    from stdnum.eu import vat
    from stdnum.gb import vat as gbvat
except ImportError as e:
    print('missing', e)
    sys.exit(3)
answers = []
for line in sys.stdin.read().splitlines():
    kind, cc, value = line.split('\t')
    if kind == 'iban': ok = iban.is_valid(value)
    elif kind == 'ccc': ok = ccc.is_valid(value)
    elif kind == 'bic': ok = bic.is_valid(value)
    elif kind == 'nif': ok = nif.is_valid(value)
    elif cc == 'GB': ok = gbvat.is_valid(value)
    else: ok = vat.is_valid(cc + value)
    answers.append('1' if ok else '0')
print('\n'.join(answers))
)";

}  // namespace

// Our checks against python-stdnum (Debian's python3-stdnum), which nobody here wrote. Where
// our rules knowingly differ, the row says why, and the difference must still be there.
TEST(TaxIdCrossCheck, AgreesWithPythonStdnumExceptWhereNoted)
{
    // An empty knownDifference demands the same verdict from both sides. A filled one demands
    // opposite verdicts and gives the reason, so a change that removes the difference fails until
    // the note is taken out.
    struct Row {
        QString kind;
        QString country;
        QString value;
        QString knownDifference;
    };
    // Many values come next to a near copy with one character changed, so that both verdicts
    // occur: BE 1000000021 is right because 10000000 mod 97 = 76 and 97 - 76 = 21, and 1000000022
    // follows it. The zero account with ES82 is valid as well: E and S become 14 and 28, 142800
    // mod 97 = 16, and 98 - 16 = 82. The noted rows for A and P rest on one sum whose control is 4
    // as a digit and D as a letter.
    QList<Row> rows = {
        {"iban", "", "ES9121000418450200051332", ""},
        {"iban", "", "es9121000418450200051332", ""},
        {"iban", "", "ES8200000000000000000000", ""},
        {"iban", "", "ES6000491500051234567892", ""},
        {"iban", "", "ES0021000418450200051332", ""},
        {"iban", "", "ES9121000418460200051332", ""},
        {"iban", "", "ES912100041845020005133", ""},
        {"iban", "", "ES91 2100 0418 4502 0005 1332", "blanks are not taken out: the field holds the IBAN without separators"},
        {"iban", "", "FR1420041010050500013M02606", ""},
        {"iban", "", "DE89370400440532013000", ""},
        {"iban", "", "GB82WEST12345698765432", ""},
        {"iban", "", "NL91ABNA0417164300", ""},
        {"iban", "", "FR1420041010050500013M02607", ""},
        {"iban", "", "DE00370400440532013000", ""},
        {"iban", "", "NL08CKOR5435086953", ""},
        {"iban", "", "NL82CKOR5435086953", ""},
        {"iban", "", "NO9386011117947", ""},
        {"iban", "", "NO938601111794", ""},
        {"iban", "", "CH9300762011623852957", ""},
        {"iban", "", "XX9300762011623852957", ""},
        {"ccc", "", "21000418450200051332", ""},
        {"ccc", "", "00491500051234567892", ""},
        {"ccc", "", "21000418460200051332", ""},
        {"ccc", "", "21000418450200051333", ""},
        {"ccc", "", "2100041845020005133", ""},
        {"bic", "", "bschesmmxxx", ""},
        {"bic", "", "BSCHES", ""},
        {"bic", "", "BSCHESMM", "the table holds 11-character BICs and is searched by the whole text"},
        {"bic", "", "DEUTDEFFXXX", "the table holds Spanish banks only"},
        {"nif", "", "12345678Z", ""},
        {"nif", "", "12345678A", ""},
        {"nif", "", "12345678", ""},
        {"nif", "", "x1234567l", ""},
        {"nif", "", "Y1234567X", ""},
        {"nif", "", "Z1234567R", ""},
        {"nif", "", "X1234567A", ""},
        {"nif", "", "B12345674", ""},
        {"nif", "", "Q1234567D", ""},
        {"nif", "", "B1234567X", ""},
        {"nif", "", "K0112345J", ""},
        {"nif", "", "A1234567D", "one kind of control per entity letter (a digit for A), stdnum takes either"},
        {"nif", "", "P12345674", "one kind of control per entity letter (a letter for P), stdnum takes either"},
        {"nif", "", "K9912345N", "digits 2-3 of K, L, M identifiers must be 01 to 56"},
        {"nif", "", "00000000T", "number 0 is no identifier"},
        {"nif", "", "X0000000T", "number 0 is no identifier"},
        {"nif", "", "00000001R", "a test number the tax office refuses"},
        {"nif", "", "99999999R", "a test number the tax office refuses"},
        {"nif", "", "1234-5678Z", "separators are not taken out"},
        {"nif", "", "ES12345678Z", "a Spanish field holds no country prefix"},
        {"nif", "", "12345678Z99", "characters after the ninth are dropped"},
        {"nif", "", "-123", "a leading \"-\" marks a number accepted unchecked"},
        {"vat", "AT", "U13585627", ""},
        {"vat", "AT", "U12345675", ""},
        {"vat", "AT", "U13585628", ""},
        {"vat", "BE", "0428759497", ""},
        {"vat", "BE", "0431150351", ""},
        {"vat", "BE", "0431150352", ""},
        {"vat", "BE", "1000000021", ""},
        {"vat", "BE", "1000000022", ""},
        {"vat", "BE", "2000000041", ""},
        {"vat", "BE", "428759497", "the old nine-digit form is not padded with a leading 0"},
        {"vat", "BG", "175074751", ""},
        {"vat", "BG", "175074752", ""},
        {"vat", "BG", "7523169263", ""},
        {"vat", "BG", "7523169264", ""},
        {"vat", "BG", "7523169208", ""},
        {"vat", "BG", "7523169201", ""},
        {"vat", "CY", "10259033P", ""},
        {"vat", "CY", "10259033Z", ""},
        {"vat", "CZ", "25123891", ""},
        {"vat", "CZ", "25123890", ""},
        {"vat", "CZ", "7103192745", ""},
        {"vat", "CZ", "640903926", ""},
        {"vat", "DE", "136695976", ""},
        {"vat", "DE", "136695978", ""},
        {"vat", "DK", "13585628", ""},
        {"vat", "DK", "12345678", ""},
        {"vat", "EE", "100594102", ""},
        {"vat", "EE", "100594103", ""},
        {"vat", "EL", "094259216", ""},
        {"vat", "EL", "123456781", ""},
        {"vat", "FI", "20774740", ""},
        {"vat", "FI", "20774741", ""},
        {"vat", "FR", "23334175221", ""},
        {"vat", "FR", "84323140391", ""},
        {"vat", "FR", "84323140392", ""},
        {"vat", "FR", "A0123456782", ""},
        {"vat", "FR", "B1399859412", ""},
        {"vat", "FR", "AA123456782", ""},
        {"vat", "FR", "4Z123456782", ""},
        {"vat", "FR", "K7399859412", ""},
        {"vat", "FR", "0L123456782", ""},
        {"vat", "FR", "1M123456782", ""},
        {"vat", "FR", "1N123456782", ""},
        {"vat", "FR", "HK123456782", ""},
        {"vat", "FR", "1I123456782", ""},
        {"vat", "GB", "980780684", ""},
        {"vat", "GB", "802311781", ""},
        {"vat", "GB", "GD001", ""},
        {"vat", "GB", "HA500", ""},
        {"vat", "GB", "980780684001", ""},
        {"vat", "GB", "000980780684", ""},
        {"vat", "GB", "001980780684", ""},
        {"vat", "GB", "98078068400", ""},
        {"vat", "HR", "33392005961", ""},
        {"vat", "HR", "33392005962", ""},
        {"vat", "HU", "12892312", ""},
        {"vat", "HU", "12892313", ""},
        {"vat", "IE", "6433435F", ""},
        {"vat", "IE", "6433435E", ""},
        {"vat", "IE", "6433435OA", ""},
        {"vat", "IE", "8D79739I", ""},
        {"vat", "IE", "8D79739J", ""},
        {"vat", "IT", "00743110157", ""},
        {"vat", "IT", "00743110158", ""},
        {"vat", "LT", "119511515", ""},
        {"vat", "LT", "100001919017", ""},
        {"vat", "LT", "100004801610", ""},
        {"vat", "LT", "100001919018", ""},
        {"vat", "LU", "15027442", ""},
        {"vat", "LU", "15027443", ""},
        {"vat", "LV", "40003521600", ""},
        {"vat", "LV", "40003521601", ""},
        {"vat", "LV", "16117519997", ""},
        {"vat", "LV", "16137519997", ""},
        {"vat", "MT", "11679112", ""},
        {"vat", "MT", "11679113", ""},
        {"vat", "NL", "004495445B01", ""},
        {"vat", "NL", "004495446B01", ""},
        {"vat", "NL", "002455799B11", ""},
        {"vat", "NL", "911148375B78", ""},
        {"vat", "NL", "911148375B79", ""},
        {"vat", "PL", "8567346215", ""},
        {"vat", "PL", "8567346216", ""},
        {"vat", "PT", "501964843", ""},
        {"vat", "PT", "501964842", ""},
        {"vat", "RO", "18547290", ""},
        {"vat", "RO", "18547291", ""},
        {"vat", "RO", "703629934", ""},
        {"vat", "RO", "70362993", ""},
        {"vat", "RO", "19", ""},
        {"vat", "RO", "18", ""},
        {"vat", "RO", "123456", ""},
        {"vat", "RO", "12345678901", ""},
        {"vat", "SE", "123456789701", ""},
        {"vat", "SE", "123456789101", ""},
        {"vat", "SI", "50223054", ""},
        {"vat", "SI", "50223055", ""},
        {"vat", "SK", "2022749618", ""},
        {"vat", "SK", "2022749619", ""},
        {"vat", "SK", "2022749608", ""},
        {"vat", "SK", "8001011007", ""},
        {"vat", "SK", "8001011008", ""},
        {"vat", "SK", "5602291234", ""},
        {"vat", "SK", "0022749619", ""},
    };
    // Every BIC of the bank table is well formed.
    for (const QString& entry : DonaLlistaBancs())
        rows.append({"bic", "", entry.section(QChar(1), 0, 0), ""});

    // One line per row, sent in a single run so that Python starts once. The country field is
    // written even when empty, because the script splits a line into exactly three parts at the
    // tabs; blanks inside a value survive.
    QByteArray input;
    for (const Row& r : rows)
        input += (r.kind + "\t" + r.country + "\t" + r.value + "\n").toUtf8();
    // The script exits with 3 when the library cannot be imported and prints the reason, which
    // then appears in the message below.
    int exitCode = 0;
    const QString output = testsupport::RunProgram(testsupport::DebianPython(), {"-c", kStdnumScript},
                                                   &exitCode, input);
    if (exitCode != 0) {
        const std::string why = "python3-stdnum unavailable (" + output.trimmed().toStdString() + ")";
        // On a CI machine a missing library is a failure, so the cross-check cannot drop out
        // unnoticed; elsewhere the test is skipped. Both macros return from the test, so the
        // answers below are not read after a failed run.
        if (testsupport::UnderCI())
            FAIL() << why;
        GTEST_SKIP() << why;
    }
    const QStringList answers = output.trimmed().split('\n');
    // Answers are matched to rows by position. A different count would pair verdicts with the
    // wrong values or index past the end, so the test stops here.
    ASSERT_EQ(answers.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const bool ours = ourAnswer(r.kind, r.country, r.value);
        // Anything other than "1" counts as a refusal.
        const bool theirs = answers[i] == "1";
        const std::string label = (r.kind + " " + r.country + " " + r.value).toStdString();
        // Every row is compared even after a failure, so one run lists all the disagreements.
        if (r.knownDifference.isEmpty())
            EXPECT_EQ(ours, theirs) << label << ": ours " << ours << ", stdnum " << theirs;
        else
            EXPECT_NE(ours, theirs) << label << ": the noted difference is gone ("
                                    << r.knownDifference.toStdString() << ")";
    }
}

TEST(TaxId, ChecksNeverRaiseOnArbitraryText)
{
    // Digits dominate so that texts often get past the format checks; the letters, signs, blank
    // and the non-ASCII ñ reach the branches for prefixes, unchecked numbers and malformed input.
    const QString pool = "0123456789ABUEKXYZ+- *ñ";
    // Holds both forms for Spain, the two codes for Greece and CH, which has no rule, so the
    // fallback paths are run too.
    const QString countries[] = {"", "ES", "AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "EL",
                                 "GR", "FI", "FR", "GB", "HR", "HU", "IE", "IT", "LT", "LU", "LV",
                                 "MT", "NL", "PL", "PT", "RO", "SE", "SI", "SK", "CH"};
    // A fixed seed gives the same texts in each run, so a failure can be repeated.
    quint32 seed = 12345;
    auto next = [&seed]() {
        // Unsigned arithmetic wraps at 32 bits by definition, and the generator relies on it; a
        // signed type would overflow with undefined behaviour.
        seed = seed * 1103515245u + 12345u;
        // Takes bits 16 to 30, because the low bits of such a generator repeat after short cycles.
        // The result lies between 0 and 32767, so the remainder used as an index is not negative.
        return int((seed >> 16) & 0x7fff);
    };
    // Length 0 covers the empty text, and 14 goes beyond the nine characters of a Spanish
    // identifier and the twelve of the longest VAT numbers in the tables above.
    for (int length = 0; length <= 14; ++length) {
        for (int round = 0; round < 40; ++round) {
            QString text;
            for (int i = 0; i < length; ++i)
                text += pool.at(next() % pool.size());
            for (const QString& country : countries) {
                // The call rewrites its argument, so each country gets a new copy; otherwise a
                // later rule would see text that an earlier one had changed.
                QString number = text;
                QString letter;
                QString check;
                // Even rounds ask for completion and odd ones do not. Just the absence of an
                // exception is checked, the verdicts are ignored.
                EXPECT_NO_THROW(ValidateVatNumber(number, country, round % 2 == 0, letter, check));
            }
            QString nif = text;
            QString expected;
            EXPECT_NO_THROW(CalculaLletraNIF(nif, round % 2 == 0, expected));
            // Doubling the text gives lengths from 2 to 30. At length 11 it is 2 + 22 = 24, the
            // full length of a Spanish IBAN, so the checks behind the length test are reached as
            // well.
            QString iban = "ES" + text + text;
            EXPECT_NO_THROW(ValidaIBAN(iban, false, false, true));
        }
    }
}
